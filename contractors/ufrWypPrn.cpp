/*
 * Lays out the print of a single issue or return as a one-table report and provides the font and
 * heading frame that the document print also uses. The public constructor passes the issue title
 * to the protected one, through which a derived print can reuse the layout under another title.
 * LoadById then fills qMain with the chosen row.
 */
#include "contractors/ufrWypPrn.h"

#include <QDate>

#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"

namespace contractors {

using namespace platform::report;

QFont RentalPrintFont(double points, bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void FrameHeadings(Band& header) {
    // The items are taken by reference so that the frame lands on the band's own items. Those
    // whose name does not begin with "head:" are left unframed.
    for (Item& item : header.items()) {
        if (item.name.startsWith(QLatin1String("head:")))
            ItemRef(item).frame(Frame::all());
    }
}

TfrWypPrn::TfrWypPrn(QWidget* owner) : TfrWypPrn(owner, QStringLiteral("Wypożyczenie")) {}

TfrWypPrn::TfrWypPrn(QWidget* owner, const QString& title) : TfrBazowyPrn(owner, nullptr) {
    setObjectName(QStringLiteral("TfrWypPrn"));
    repMain.setJobTitle(title).setMargins(10);
    repMain.setFont(RentalPrintFont(8));
    repMain.title()
        .text(title, 0, 0, 120)
        .font(RentalPrintFont(14, true))
        .name(QStringLiteral("title"));
    // The date is fixed when the print object is built, not when LoadById runs.
    repMain.title()
        .text(platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd")), 140, 0, 50)
        .font(RentalPrintFont(10, true))
        .right();
    repMain.title()
        .text(QStringLiteral("Pozycje:"), 0, 10, 0)
        .font(RentalPrintFont(10, true))
        .center();
    repMain.addColumns(
        {{QStringLiteral("Data Wydania"), QStringLiteral("DATA_WYD_WYP"), 17},
         {QStringLiteral("Data Zwrotu"), QStringLiteral("DATA_ZWR_WYP"), 17},
         {QStringLiteral("Wypożyczający/Zwracający"), QStringLiteral("wypozyczajacy_txt"), 22},
         {QStringLiteral("Lokalizacja:"), QStringLiteral("NAZWA_MIE"), 18},
         {QStringLiteral("Stan maszyny"), QStringLiteral("NAZWA_SMS"), 16},
         {QStringLiteral("Nazwa Maszyny"), QStringLiteral("nazwa_mas"), 22},
         {QStringLiteral("Wydanie do maszyny"), QStringLiteral("nazwa_mas_dot"), 20},
         {QStringLiteral("Uwagi"), QStringLiteral("OPIS_WYP"), 28}},
        190, 0);
    // Has to follow addColumns, as it frames headings already present on the band.
    FrameHeadings(repMain.columnHeader());
    repMain.detail().setFrame(Frame::bottomLine(0.2));
}

void TfrWypPrn::LoadById(const QString& id) {
    // An unusable id is replaced by 0 to keep the SQL complete. The kind of row is not tested, so
    // issues and returns load the same way.
    const QString key = core::SqlId(id);
    core::DoSel(QStringLiteral("select * from qWypozyczenia  where  id_wyp =") +
                    (key.isEmpty() ? QStringLiteral("0") : key),
                &qMain);
}

}  // namespace contractors
