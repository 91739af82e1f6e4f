#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

#include "core/TStringMap.h"
#include "core/TextLines.h"
#include "platform/report/ReportDocument.h"

class QWidget;

namespace platform::grid {
class TGridBase;
}

namespace core {

class DatabaseFailureMark;

// Named objects handed to the framework dialogs; the map does not own them.
using TObjectMap = std::map<QString, QObject*>;

// The title result of the report options dialog when the user cancelled.
inline const QString ReportCancelled = QStringLiteral("Anulowano___");

// What the report options dialog (TfrNazwaRaportu) shows and answers.
struct ReportOptionsDialogData {
    QString title;           // in: the title box's start text; out: as edited
    QString procedureNo;     // out: "Numer procedury:"
    QString formNo;          // out: "Numer formularza:"
    bool dateTicked = true;  // out: the date box's tick
    QDate date;              // out
    bool companyData = false;
    bool selectedOnly = false;
    bool remarksColumn = false;
    bool signature = false;
    bool addToReports = false;
};

// What the grid report lays out (TfrPrintReport::BuildFromGrid).
struct GridReportRequest {
    platform::grid::TGridBase* grid = nullptr;
    QString reportTitle;  // the print job's title
    QString titleText;    // the printed title
    QString companyText;
    bool allRows = true;
    bool remarksColumn = false;
    bool signature = false;
    int kind = 0;
    QStringList headerLines;
    const TStringMap* options = nullptr;
};

// What the framework and the maintenance subsystem lend the main window's print and export
// services; app/main.cpp sets them. Unset members make their services do nothing.
struct PrintServiceSlots {
    // Shows TfrNazwaRaportu modally; true when confirmed with "&Pokaż".
    std::function<bool(ReportOptionsDialogData& data, QWidget* owner)> AskReportOptions;
    // Lays a grid report out.
    std::function<platform::report::Document(const GridReportRequest& request)> BuildGridReport;
    // Shows TfrPrintDialog over params and objects; 1 accepted, 0 cancelled.
    std::function<int(QWidget* owner, TStringMap& params, const TObjectMap& objects)>
        AskPrintOptions;
    // The table export of a grid (TxExportXLS::ExportFromGrid) into the chosen file: the
    // row-count list, none on failure.
    std::function<std::optional<QStringList>(platform::grid::TGridBase& grid,
                                             const QString& fileName, const QString& name)>
        ExportGridTable;
    // The direct export of a grid's visible columns into a new sheet.
    std::function<void(platform::grid::TGridBase& grid, const QString& fileName,
                       const QString& sheetPrefix)>
        ExportGridDirect;
    // Shows a laid-out report modally (the preview by default; tests replace it).
    std::function<void(const platform::report::Document& document, QWidget* parent)> Preview;
};
PrintServiceSlots& PrintServices();
// Shows a laid-out report modally in the preview (PrintServices().Preview when set).
void ShowPrintPreview(const platform::report::Document& document, QWidget* parent);
// Why an Excel export wrote nothing: the database's cause when a read of its rows failed
// since failures was marked (the export read them first), that the list is not whole when
// grid (the exported one, if given) says so (its cause was told when it was cut), else the
// warning of a workbook that could not be written.
void ShowExportFailed(const QString& fileName, QWidget* owner, const DatabaseFailureMark& failures,
                      const platform::grid::TGridBase* grid = nullptr);

// "yyyy_MM_dd_hh_mm_ss" of the time: the stamp of saved reports and machine documents.
QString ReportTimeStamp(const QDateTime& time);

}  // namespace core
