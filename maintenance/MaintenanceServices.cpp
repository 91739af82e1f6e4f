#include "maintenance/MaintenanceServices.h"

#include "core/DMMaszynyUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/UpgradeHook.h"
#include "core/uConst.h"
#include "framework/uInterface.h"
#include "maintenance/OtherCopies.h"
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
    // Other copies would go on working on the database the upgrade changes and, when it
    // fails, puts back.
    if (!MayChangeWholeDatabase(
            database, {QStringLiteral("Nie można zaktualizować bazy danych"),
                       QStringLiteral("Poproś o zamknięcie programu i uruchom go ponownie."),
                       QStringLiteral("aktualizacja zmieni bazę danych pod nim"),
                       QStringLiteral("Czy mimo to zaktualizować bazę danych?")})) {
        return false;
    }
    const QString copy = TfrBackuper::ReadDirSetting(QStringLiteral("backupdir")) +
                         QLatin1Char('/') + kSafetyCopyName;
    if (backuper.ZipFiles(database, copy, false) != 0) {
        backuper.TellLastFailure(
            QStringLiteral("Nie można dokonać konwersji bazy!"),
            QStringLiteral("Nie można wykonać kopii bazy danych przed aktualizacją: "));
        return false;
    }

    bool upgraded = false;
    {
        TfrAktualizator upgrader;
        upgraded = upgrader.Upgrade(fromVersion, toVersion);
    }
    if (upgraded)
        return true;

    // The copy, checked, is written back into the database file itself (the file is not
    // replaced), with the connection closed meanwhile and opened again afterwards.
    if (core::DMMaszyny != nullptr)
        core::DMMaszyny->DataModuleDestroy();
    if (backuper.PutBackDatabase(copy, database) != 0) {
        backuper.TellLastFailure(QStringLiteral("Nie można przywrócić bazy danych!"),
                                 QStringLiteral("Kopia '%1': ").arg(copy));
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
