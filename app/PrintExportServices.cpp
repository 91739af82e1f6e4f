#include "app/PrintExportServices.h"

#include "core/DMMaszynyUnit.h"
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
        exporter.SetSourceConnection(core::DMMaszyny ? &core::DMMaszyny->ADOConnection : nullptr);
        return exporter.ExportFromGrid(&grid, name, false);
    };
    print.ExportGridDirect = [](platform::grid::TGridBase& grid, const QString& fileName,
                                const QString& sheetPrefix) {
        maintenance::TxExportXLS exporter;
        if (exporter.ExportFromGridDirectly(&grid, fileName, sheetPrefix, false) < 0)
            core::ShowExportFailed(fileName, core::MainForm);
    };
    ListServices().ExportGrid = [](platform::grid::TGridBase& grid, const QString& fileName) {
        maintenance::TxExportXLS exporter;
        if (exporter.ExportFromGridDirectly(&grid, fileName, QStringLiteral("Lista"), false) < 0)
            core::ShowExportFailed(fileName, core::MainForm);
    };
    maintenance::SetIssueItemPatch(
        [] { return core::MainForm != nullptr && core::MainForm->PatchIssueItemMachines(); });
}
