#include "maintenance/MaintenanceServices.h"

#include <QFileInfo>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/UpgradeHook.h"
#include "core/uConst.h"
#include "framework/uInterface.h"
#include "maintenance/ufrAktualizator.h"
#include "maintenance/ufrBackuper.h"
#include "maintenance/ufrDefinicje.h"
#include "maintenance/ufrFirma.h"
#include "maintenance/ufrImport.h"
#include "maintenance/ufrKnfEdc.h"
#include "platform/ui/ModalSeam.h"

namespace maintenance {

namespace {
const QString kSafetyCopyName = QStringLiteral("maszyny_kopia.mdb");
}  // namespace

bool UpgradeWithSafetyCopy(const QString& fromVersion, const QString& toVersion) {
    TfrBackuper backuper;
    const QString database = core::ProgramPath(core::DatabaseFile);
    const QString copy = TfrBackuper::ReadDirSetting(QStringLiteral("backupdir")) +
                         QLatin1Char('/') + kSafetyCopyName;
    if (backuper.ZipFiles(database, copy, false) != 0) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można dokonać konwersji bazy!"),
                        QStringLiteral("Nie można wykonać kopii bazy danych przed aktualizacją: ") +
                            backuper.LastError());
        return false;
    }

    bool upgraded = false;
    {
        TfrAktualizator upgrader;
        upgraded = upgrader.Upgrade(fromVersion, toVersion);
    }
    if (upgraded)
        return true;

    // The connection is closed while its file is replaced, and opened again on the copy.
    if (core::DMMaszyny != nullptr)
        core::DMMaszyny->DataModuleDestroy();
    if (backuper.UnzipFiles(copy, QFileInfo(database).absolutePath(), false,
                            QFileInfo(database).fileName()) != 0) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można przywrócić bazy danych!"),
                        QStringLiteral("Kopia '%1': %2").arg(copy, backuper.LastError()));
    }
    if (core::DMMaszyny != nullptr)
        core::DMMaszyny->DataModuleCreate();
    return false;
}

void ShowBackupWindow(QWidget* owner) {
    TfrBackuper window(owner);
    frBackuper = &window;
    platform::ui::ShowModal(&window);
    frBackuper = nullptr;
}

void RegisterMaintenance() {
    core::setDatabaseUpgradeHook(&UpgradeWithSafetyCopy);
    core::TShellServices& services = core::ShellServices();
    services.BackupWindow = [](core::TStringMap&, QWidget* owner) { ShowBackupWindow(owner); };
    services.ConfigurationEditor = [](core::TStringMap& params, QWidget* owner) {
        Interface::EdcSimple<TfrKnfEdc>(QStringLiteral("1"), &params, owner);
    };
    services.CompanyData = [](core::TStringMap&, QWidget* owner) { ShowCompanyData(owner); };
    services.FieldDefinitions = [](core::TStringMap&, QWidget* owner) {
        EditFieldDefinitions(owner);
    };
    services.ExcelImport = [](core::TStringMap&, QWidget* owner) { ShowExcelImport(owner); };
}

}  // namespace maintenance
