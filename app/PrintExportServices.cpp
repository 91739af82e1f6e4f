/*
 * Fills the print, list and upgrader service slots with functions that run the Excel exporter or
 * call the main window, so that those who use the slots need not know either; the functions
 * capture nothing and look up the global forms at each call.
 */
#include "app/PrintExportServices.h"

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "framework/uPrintServices.h"
#include "framework/uxfmLstBaz.h"
#include "maintenance/TxExportXLS.h"
#include "maintenance/ufrAktualizator.h"
#include "platform/grid/TxGridView.h"

void RegisterPrintAndExport() {
    RegisterPrintServices();
    core::PrintServiceSlots& print = core::PrintServices();
    print.ExportGridTable = [](platform::grid::TGridBase& grid, const QString& fileName,
                               const QString& name) {
        maintenance::TxExportXLS exporter;
        exporter.SetFilePath(fileName);
        // Looked up when the export runs; without a data module the exporter gets a null
        // connection.
        exporter.SetSourceConnection(core::DMMaszyny ? &core::DMMaszyny->ADOConnection : nullptr);
        return exporter.ExportFromGrid(&grid, name, false);
    };
    print.ExportGridDirect = [](platform::grid::TGridBase& grid, const QString& fileName,
                                const QString& sheetPrefix) {
        maintenance::TxExportXLS exporter;
        // Taken before the export starts, then passed on with the failure. Only a negative result
        // counts as failed.
        const core::DatabaseFailureMark failures;
        if (exporter.ExportFromGridDirectly(&grid, fileName, sheetPrefix, false) < 0)
            core::ShowExportFailed(fileName, core::MainForm, failures, &grid);
    };
    ListServices().ExportGrid = [](platform::grid::TGridBase& grid, const QString& fileName) {
        maintenance::TxExportXLS exporter;
        const core::DatabaseFailureMark failures;
        if (exporter.ExportFromGridDirectly(&grid, fileName, QStringLiteral("Lista"), false) < 0)
            core::ShowExportFailed(fileName, core::MainForm, failures, &grid);
    };
    // Answers false while there is no main window.
    maintenance::SetIssueItemPatch(
        [] { return core::MainForm != nullptr && core::MainForm->PatchIssueItemMachines(); });
}
