/*
 * Prints a list frame's grid and fills the service slots through which printing is reached.
 * PrintListGrid asks for the options, has BuildListGridReport turn the grid's visible columns and
 * records into a laid-out document, and passes that to a preview. RegisterPrintServices has to run
 * before anything calls the slots it sets.
 */
#include "framework/uPrintServices.h"

#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "framework/ufrPrintReport.h"
#include "framework/uxfmLstBaz.h"
#include "framework/uxfrDialog.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/TxGridView.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/ModalSeam.h"

namespace {

// Translates the grid's footer summary into the report's. Any other kind gives nullopt, so that
// column is built without a summary.
std::optional<platform::report::Summary> reportSummary(platform::grid::SummaryKind kind) {
    using platform::grid::SummaryKind;
    using platform::report::Summary;
    switch (kind) {
        case SummaryKind::Sum:
            return Summary::Sum;
        case SummaryKind::Min:
            return Summary::Min;
        case SummaryKind::Max:
            return Summary::Max;
        case SummaryKind::Count:
            return Summary::Count;
        case SummaryKind::Average:
            return Summary::Average;
        default:
            return std::nullopt;
    }
}

// Accepts "True" in any letter case or any non-zero number: "true", "1" and "-1" are true, while
// "0", an empty text and "yes" are false.
bool readBoolean(const QString& text) {
    if (text.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && value != 0;
}

}  // namespace

// Builds parallel lists that share one index: places, fields, columns, the cells of each row and
// later the widths. Hidden columns are left out of all of them, so a change to one list must be
// made to the others too.
platform::report::Document BuildListGridReport(platform::grid::TxGridView& view,
                                               const QString& title, bool onlySelected) {
    // A4 landscape with margins of 12.7 mm; the page footer lies in the bottom margin, down
    // to 6.35 mm from the paper's edge. Tahoma 8 pt, the title bold 14 pt on the first page.
    constexpr double kMargin = 12.7;
    constexpr double kFooter = 6.35;
    platform::report::Report report;
    report.setJobTitle(title)
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Landscape)
        .setMargins(kMargin, kMargin, kMargin, kFooter)
        .setFont(platform::report::TahomaFont(8));
    QStringList fields;
    QList<platform::report::Column> columns;
    QList<int> places;
    for (int place = 0; place < view.ColumnCount(); ++place) {
        if (!view.ColumnVisible(place))
            continue;
        // Remembers the grid position behind each printed column. With three columns and the
        // middle one hidden, places holds 0 and 2, and printed column 1 reads grid column 2.
        places << place;
        const QString field = view.ColumnFieldName(place);
        // Generated keys F0, F1 and so on stay unique even when two grid columns show the same
        // field.
        const QString key = QStringLiteral("F%1").arg(fields.size());
        fields << key;
        // The width is kept at 1 or more so that no column enters the proportional fitting with
        // nothing. The footer summary is looked up by the grid's own field name, not by the
        // generated key.
        columns.append(platform::report::Column(view.ColumnTitle(place), key,
                                                qMax(1, view.ColumnWidth(place)), Qt::AlignLeft,
                                                reportSummary(view.FooterSummary(field))));
    }
    QList<QStringList> rows;
    // Record numbers start at 1, unlike column places, which start at 0.
    for (int recNo = 1; recNo <= view.RecordCount(); ++recNo) {
        if (onlySelected && !view.IsRecordSelected(recNo))
            continue;
        QStringList row;
        for (int place : places)
            row << view.FieldText(recNo, view.ColumnFieldName(place));
        rows << row;
    }
    report.setData(platform::report::ReportData(fields, rows));
    report.title().text(title, 0, 0, 0).font(platform::report::TahomaFont(14, true)).center();
    // The view's widths in proportion, the words and values whole where the page has room.
    QList<platform::report::ListColumn> texts;
    // Gathers title, grid width and every printed value of each column, so the fitting sees the
    // same rows that will be printed.
    for (int i = 0; i < columns.size(); ++i) {
        platform::report::ListColumn column{columns[i].title, columns[i].width, {}};
        for (const QStringList& row : rows)
            column.cells << row.at(i);
        texts << column;
    }
    // Read after page size, orientation and margins are set, because the printable width depends
    // on them.
    const double width = report.printableSize().width();
    const QVector<double> widths = platform::report::FitListColumns(
        texts, platform::report::TahomaFont(8, true), platform::report::TahomaFont(8), width);
    // Relies on one fitted width per column, in the same order.
    for (int i = 0; i < columns.size(); ++i)
        columns[i].width = widths[i];
    report.addColumns(columns, width);
    // The height is 12.7 - 6.35 = 6.35 mm, which fills the band between the end of the body and
    // the footer's lower edge.
    report.pageFooter().setHeight(kMargin - kFooter).pageNumber(0, 2, 0).center();
    return report.layout();
}

// Does nothing for a frame without a main grid. The caller's params go to the options dialog and
// are read back afterwards, so the title and the selection flag must not be fetched any earlier.
void PrintListGrid(TxfmLstBaz& frame, core::TStringMap& params) {
    if (!frame.tvMain)
        return;
    core::TObjectMap objects;
    objects[QStringLiteral("GRIDVIEW")] = frame.tvMain;
    // A cancelled dialog ends the print: no preview of all rows follows.
    if (!core::MainForm || core::MainForm->AskPrintOptions(frame.tvMain, &params, &objects) <= 0)
        return;
    const QString title = core::GetMapValue(&params, QStringLiteral("TYTUL"));
    const bool onlySelected =
        readBoolean(core::GetMapValue(&params, QStringLiteral("TYLKOZAZNACZONE")));
    const platform::report::Document document =
        BuildListGridReport(*frame.tvMain, title, onlySelected);
    // A registered Preview slot takes precedence; without one the platform's own preview is
    // opened.
    if (core::PrintServices().Preview)
        core::PrintServices().Preview(document, &frame);
    else
        platform::report::PreviewDocument(document, &frame);
}

void RegisterPrintServices() {
    core::PrintServiceSlots& services = core::PrintServices();
    services.AskReportOptions = &AskReportOptionsDialog;
    services.BuildGridReport = &BuildGridReport;
    // The dialog works on the caller's maps by pointer, which is sound because it is modal and
    // gone before the call returns. StoreParams runs only after acceptance, and the raw Accepted
    // value goes back, where 0 or less means cancelled.
    services.AskPrintOptions = [](QWidget* owner, core::TStringMap& params,
                                  const core::TObjectMap& objects) {
        TfrPrintDialog dialog(owner, &objects, &params);
        platform::ui::ShowModal(&dialog);
        if (dialog.Accepted() > 0)
            dialog.StoreParams();
        return dialog.Accepted();
    };
    ListServiceSlots& list = ListServices();
    list.PrintListGrid = &PrintListGrid;
    // The main form is looked up at each call, not at registration, so the slot can be set before
    // the form exists. Without a form the answer is an empty file name.
    list.AskExcelFile = [] { return core::MainForm ? core::MainForm->AskExcelFile() : QString(); };
}
