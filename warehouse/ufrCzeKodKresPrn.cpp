/*
 * Prints labels in two stages: the constructor fixes the layout once, and Prepare fills it with
 * the parts of a condition. ShowLabels sends the result to the preview. The query and the report
 * are reused, so a new call replaces the rows of the last one.
 */
#include "warehouse/ufrCzeKodKresPrn.h"

#include <QWidget>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormServices.h"

using namespace platform::report;

namespace warehouse {

TfrCzeKodKresPrn::TfrCzeKodKresPrn(QWidget* owner) : QObject(owner), m_owner(owner) {
    setObjectName(QStringLiteral("TfrCzeKodKresPrn"));
    if (core::DMMaszyny)
        qCze.setConnection(&core::DMMaszyny->ADOConnection);
    repCze.setJobTitle(QStringLiteral("Kody kreskowe części"))
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(5);
    repCze.setFont(QFont(QStringLiteral("Arial"), 8));
    Band& label = repCze.detail();
    // In the 30 mm label the text starts at 0 and the bars run from 5 to 23, which leaves 7 mm
    // before the next label.
    label.setHeight(30);
    label
        .function(
            [](const BandContext& row) {
                return QStringLiteral("(") + row.text(QStringLiteral("kod_cze")) +
                       QStringLiteral(")  ") + row.text(QStringLiteral("nazwa_cze"));
            },
            0, 0, 34, 4)
        .center()
        .wrap()
        .stretch()
        .name(QStringLiteral("Memo1"));
    label.barcodeField(BarcodeType::Code39, QStringLiteral("kod_kreskowy"), 2, 5, 34, 18)
        .name(QStringLiteral("BarCode1"));
}

Document TfrCzeKodKresPrn::Prepare(const QString& condition) {
    // The query may still be open from an earlier call, so it is closed before its SQL changes.
    qCze.close();
    // The condition is inserted as it stands and must be a complete expression over czesci:
    // "id_cze IN (3,7)" selects two parts.
    qCze.setSql(QStringLiteral(" select * from czesci where ") + condition + QStringLiteral("  "));
    qCze.open();
    repCze.setData(ReportData(qCze.data()));
    return repCze.layout();
}

void TfrCzeKodKresPrn::ShowLabels(const QString& condition) {
    core::ShowPrintPreview(Prepare(condition), m_owner);
}

}  // namespace warehouse
