/*
 * Prints one stock-taking as a header block followed by a table of its items. The constructor
 * fixes the page, the header lines and the columns once; Prepare then runs both queries for an id,
 * hands their rows to the report and lays it out. ShowStockTaking passes that document to the
 * preview. The two queries and the report are members reused by later calls.
 */
#include "warehouse/ufrInwPrn.h"

#include <QWidget>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormServices.h"

using namespace platform::report;

namespace warehouse {

TfrInwPrn::TfrInwPrn(QWidget* owner) : QObject(owner), m_owner(owner) {
    setObjectName(QStringLiteral("TfrInwPrn"));
    // The connection is set here and nowhere later, so the data module has to exist before this
    // object is made.
    if (core::DMMaszyny) {
        qInw.setConnection(&core::DMMaszyny->ADOConnection);
        qIwp.setConnection(&core::DMMaszyny->ADOConnection);
    }
    repInw.setJobTitle(QStringLiteral("Inwentaryzacja"))
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(5);
    repInw.setFont(QFont(QStringLiteral("Arial"), 10));

    // The header: a caption and its value per line. Each caption spans the line, under the
    // values above it too, so that a long value pushes the next lines down.
    Band& master = repInw.detail();
    master.text(QStringLiteral("Inwentaryzacja:"), 0, 0, 0).size(14).bold();
    const std::pair<const char*, const char*> pairs[] = {{"Nazwa:", "NAZWA"},
                                                         {"Magazyn:", "NAZWA_MGZ"},
                                                         {"Data:", "DATA"},
                                                         {"Zakończona:", "STAN_ZAK"}};
    // The lines start at 9 and step by 6, so the four captions stand at 9, 15, 21 and 27, with the
    // values 32 from the left.
    double top = 9;
    for (const auto& [caption, field] : pairs) {
        master.text(QString::fromUtf8(caption), 0, top, 0).bold();
        master.field(QLatin1String(field), 32, top, 0).wrap().stretch();
        top += 6;
    }

    DetailSection& items = repInw.addDetail(QStringLiteral("dsIwp"));
    // A stock-taking without items still prints this section with its heading.
    items.setPrintIfEmpty(true);
    items.header().setHeight(6);
    items.header().text(QStringLiteral("Pozycje inwentaryzacji:"), 0, 2, 0).size(12).bold();
    // The widths add up to 195 (70 + 35 + 30 + 30 + 30), so a wider column has to take its room
    // from another. The difference is a field of the query and is not worked out here.
    items.addColumns(
        {{QStringLiteral("nazwa części"), QStringLiteral("nazwa_cze"), 70},
         {QStringLiteral("kod części"), QStringLiteral("kod_cze"), 35},
         {QStringLiteral("stan magazynowy"), QStringLiteral("ILOSC"), 30, Qt::AlignRight},
         {QStringLiteral("stan rzeczywisty"), QStringLiteral("ILOSC_RZECZYWISTA"), 30,
          Qt::AlignRight},
         {QStringLiteral("różnica"), QStringLiteral("ROZNICA"), 30, Qt::AlignRight}},
        200, 0, 9);
}

Document TfrInwPrn::Prepare(int id) {
    const QString key = QString::number(id);
    // Closed first because the query may still be open from an earlier call. The key comes from an
    // int, so it can go into the SQL text without quoting.
    qInw.close();
    qInw.setSql(QStringLiteral(" select * from qInwentaryzacje where ID_INW = ") + key +
                QStringLiteral("  "));
    qInw.open();
    qIwp.close();
    qIwp.setSql(QStringLiteral("select * from qInwentaryzacjePozycje where FK_INW = ") + key +
                QStringLiteral(" order by ID_IWP"));
    qIwp.open();
    repInw.setData(ReportData(qInw.data()));
    // The front section is the item table added in the constructor; a section added before it
    // would receive these rows. Items are matched to the header by FK_INW equal to ID_INW.
    repInw.sections().front().setData(ReportData(qIwp.data()), QStringLiteral("ID_INW"),
                                      QStringLiteral("FK_INW"));
    return repInw.layout();
}

void TfrInwPrn::ShowStockTaking(int id) {
    core::ShowPrintPreview(Prepare(id), m_owner);
}

}  // namespace warehouse
