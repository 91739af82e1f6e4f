/*
 * Prints bar-code labels for the machines that a WHERE condition selects. The constructor fixes
 * the page and the label band once; Prepare then runs the query, hands its rows to the report and
 * lays them out, and PrintLabels passes the finished document to the preview.
 */
#include "machines/ufrMasKodKresPrn.h"

#include <QWidget>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormServices.h"

using namespace platform::report;

namespace {

// Pixels of the print's 96-dpi layout in millimetres.
constexpr double px(double pixels) {
    // An inch is 25.4 mm, so the band height of 105.8 px becomes about 28 mm.
    return pixels * 25.4 / 96.0;
}

}  // namespace

TfrMasKodKresPrn::TfrMasKodKresPrn(QWidget* owner) : QObject(owner), m_owner(owner) {
    setObjectName(QStringLiteral("TfrMasKodKresPrn"));
    if (core::DMMaszyny)
        qMas.setConnection(&core::DMMaszyny->ADOConnection);
    repMas.setJobTitle(QStringLiteral("Kody kreskowe maszyn"))
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(5);
    repMas.setFont(QFont(QStringLiteral("Arial"), 8));
    Band& label = repMas.detail();
    label.setHeight(px(105.8));
    label
        .function(
            [](const BandContext& row) {
                return QStringLiteral("(") + row.text(QStringLiteral("kod_mas")) +
                       QStringLiteral(")  ") + row.text(QStringLiteral("nazwa_mas"));
            },
            0, 0, px(128.5), px(30))
        .center()
        .wrap()
        .stretch()
        .name(QStringLiteral("Memo1"));
    label
        .barcodeField(BarcodeType::Code39, QStringLiteral("KOD_KRESKOWY_MAS"), 0, px(32), px(129),
                      px(68))
        .name(QStringLiteral("BarCode1"));
}

Document TfrMasKodKresPrn::Prepare(const QString& condition) {
    qMas.close();
    // The condition is pasted in as SQL, so it must be a complete boolean expression; an empty one
    // would leave a bare WHERE, which is a syntax error.
    qMas.setSql(QStringLiteral(" select * from maszyny where ") + condition + QStringLiteral("  "));
    qMas.open();
    repMas.setData(ReportData(qMas.data()));
    return repMas.layout();
}

void TfrMasKodKresPrn::PrintLabels(const QString& condition) {
    core::ShowPrintPreview(Prepare(condition), m_owner);
}
