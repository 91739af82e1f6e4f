/*
 * Lays out a printable hours card with a row per item and a column per machine. The constructor
 * fixes the row labels and the page, then builds a card without employee or machines, so it can be
 * printed at once. SetEmployeeText and BuildColumns each replace their own band and may be called
 * again in either order. Prepare lays out whatever they last left in qRep.
 */
#include "analyses/ufrCzasDrukKarta.h"

#include <memory>

#include "core/DMMaszynyUnit.h"
#include "core/uLogApp.h"
#include "platform/db/Query.h"
#include "platform/report/ReportData.h"

namespace analyses {

namespace {

// The card's design in the band's pixels: 575 of them over the 190 mm of the page.
constexpr double kMm = 190.0 / 575.0;
// Nine cells end at 100 + 50 * 9 = 550 of the 575 pixels; a tenth would end at 600, off the page.
constexpr int kMaxMachines = 9;

}  // namespace

TfrCzasDrukKarta::TfrCzasDrukKarta() {
    Items << QStringLiteral("Nazwa maszyny") << QStringLiteral("Numer inwentarzowy")
          << QStringLiteral("Kod maszyny");
    // The three headings must stay first: BuildColumns fills rows 0 to 2 by position. With 31 days
    // and the sum the card has 35 rows.
    for (int d = 1; d <= 31; ++d)
        Items << QString::number(d);
    Items << QStringLiteral("Suma");
    qRep.setJobTitle(QStringLiteral("Karta roboczogodzin"));
    qRep.setPageSize(QPageSize::A4);
    qRep.setOrientation(QPageLayout::Portrait);
    qRep.setMargins(10);
    qRep.title().setFrame(platform::report::Frame::all());
    qRep.title().setHeight(14);
    qRep.summary().setHeight(5);
    SetEmployeeText(QString());
    BuildColumns({});
}

void TfrCzasDrukKarta::SetEmployeeText(const QString& text) {
    platform::report::Band& title = qRep.title();
    title.items().clear();
    title.text(text, 2, 2, 292 * kMm).name(QStringLiteral("qrlaPrac")).size(9).wrap().stretch();
}

void TfrCzasDrukKarta::BuildColumns(const QStringList& machineIds) {
    QStringList ids;
    for (const QString& id : machineIds) {
        // An id that SqlId turns into empty text gets no cell, and ids after the ninth are
        // dropped.
        const QString checked = core::SqlId(id);
        if (!checked.isEmpty() && ids.size() < kMaxMachines)
            ids << checked;
    }
    QStringList fields{QStringLiteral("ITEM")};
    for (int i = 0; i < ids.size(); ++i)
        fields << QStringLiteral("M%1").arg(i);
    QList<QStringList> rows;
    for (const QString& item : Items) {
        QStringList row{item};
        for (int i = 0; i < ids.size(); ++i)
            row << QString();
        rows << row;
    }
    if (!ids.isEmpty()) {
        // The headings: row i of the statement heads machine cell i. Read before anything of
        // the card changes, so that a failed read leaves it as it was.
        platform::db::Query q(&core::DMMaszyny->ADOConnection);
        // The first three columns must keep the order of the first three Items. Cells follow the
        // order of the rows returned, not of machineIds; with fewer rows than cells the last ones
        // have blank headings.
        q.setSql(QStringLiteral("select nazwa_mas, nr_inwentarzowy_mas, kod_mas, 'pracownik', "
                                "'kod_pracownika' from maszyny where id_mas in (") +
                 ids.join(QLatin1Char(',')) + QStringLiteral(") "));
        q.open();
        for (int i = 0; !q.eof() && i < ids.size(); ++i, q.next())
            for (int item = 0; item < 3; ++item)
                rows[item][1 + i] = q.text(item);
    }
    qRep.setData(platform::report::ReportData(fields, rows));

    platform::report::Band& band = qRep.detail();
    band.items().clear();
    // The row label, with the rule after it.
    band.field(QStringLiteral("ITEM"), 0, 0, 96 * kMm, 50 * kMm)
        .name(QStringLiteral("qrla1"))
        .size(7)
        .right()
        .wrap()
        .stretch()
        .frame({false, false, true, false});
    for (int i = 0; i < ids.size(); ++i)
        band.field(QStringLiteral("M%1").arg(i), (100 + 50 * i) * kMm, 0, 50 * kMm, 50 * kMm)
            .name(QStringLiteral("qrlMas%1").arg(i))
            .size(7)
            .wrap()
            .stretch()
            .frame(platform::report::Frame::all());
}

}  // namespace analyses
