#include "maintenance/MaintenanceServices.h"

#include <sqlite3.h>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/UpgradeHook.h"
#include "core/WaitFormUnit.h"
#include "core/uConst.h"
#include "framework/uInterface.h"
#include "maintenance/OtherCopies.h"
#include "maintenance/ufrAktualizator.h"
#include "maintenance/ufrBackuper.h"
#include "maintenance/ufrDefinicje.h"
#include "maintenance/ufrFirma.h"
#include "maintenance/ufrImport.h"
#include "maintenance/ufrKnfEdc.h"
#include "platform/Error.h"
#include "platform/db/SchemaCollation.h"
#include "platform/ui/ModalSeam.h"

namespace maintenance {

namespace {

const QString kSafetyCopyName = QStringLiteral("maszyny_kopia.mdb");
const QString kCollationCopyName = QStringLiteral("maszyny_kopia_indeksy.mdb");

// What comes before an action that changes the whole database at start: the guard against
// other copies of the program, then the database packed into copyName in the backup
// folder, with the copy window when showProgress. False when either refuses (reported: the
// guard's own messages, or the copy's failure after failure, copyFailure leading its
// details). copy gets the copy's path.
bool guardAndCopy(TfrBackuper& backuper, const ReplaceGuardTexts& texts, const QString& copyName,
                  bool showProgress, const QString& failure, const QString& copyFailure,
                  QString& copy) {
    const QString database = core::ProgramPath(core::DatabaseFile);
    // Other copies would go on working on the database the action changes.
    if (!MayChangeWholeDatabase(database, texts))
        return false;
    copy = TfrBackuper::ReadDirSetting(QStringLiteral("backupdir")) + QLatin1Char('/') + copyName;
    if (backuper.ZipFiles(database, copy, showProgress) != 0) {
        backuper.TellLastFailure(failure, copyFailure);
        return false;
    }
    return true;
}

}  // namespace

bool UpgradeWithSafetyCopy(const QString& fromVersion, const QString& toVersion) {
    TfrBackuper backuper;
    QString copy;
    if (!guardAndCopy(backuper,
                      {QStringLiteral("Nie można zaktualizować bazy danych"),
                       QStringLiteral("Poproś o zamknięcie programu i uruchom go ponownie."),
                       QStringLiteral("aktualizacja zmieni bazę danych pod nim"),
                       QStringLiteral("Czy mimo to zaktualizować bazę danych?")},
                      kSafetyCopyName, false, QStringLiteral("Nie można dokonać konwersji bazy!"),
                      QStringLiteral("Nie można wykonać kopii bazy danych przed aktualizacją: "),
                      copy)) {
        return false;
    }

    bool upgraded = false;
    int committed = 0;
    {
        TfrAktualizator upgrader;
        upgraded = upgrader.Upgrade(fromVersion, toVersion);
        committed = upgrader.CommittedVersions();
    }
    if (upgraded)
        return true;
    // Nothing was committed (a version the upgrade cannot start from, the first version
    // failed): the file is as it was and stays so.
    if (committed == 0)
        return false;

    // The copy, checked, is written back into the database file itself (the file is not
    // replaced), with the connection closed meanwhile and opened again afterwards. It is
    // the copy of this very file, taken moments ago: whatever version it holds goes back.
    const QString database = core::ProgramPath(core::DatabaseFile);
    if (core::DMMaszyny != nullptr)
        core::DMMaszyny->DataModuleDestroy();
    if (backuper.PutBackDatabase(copy, database, false, true) != 0) {
        backuper.TellLastFailure(QStringLiteral("Nie można przywrócić bazy danych!"),
                                 QStringLiteral("Kopia '%1': ").arg(copy));
    }
    if (core::DMMaszyny != nullptr)
        core::DMMaszyny->DataModuleCreate();
    return false;
}

bool MovePolishCollation() {
    if (core::DMMaszyny == nullptr || core::DMMaszyny->SharedConnection() == nullptr)
        return false;
    platform::db::Connection& db = *core::DMMaszyny->SharedConnection();
    const QString failure = QStringLiteral("Nie można przebudować indeksów bazy danych!");
    const QString caseOnly = QStringLiteral(
        "\nIndeks unikalny zawiera dwie wartości różniące się tylko wielkością liter, zapisane "
        "innym programem.");
    try {
        // A file that takes no writes (no right to the file or to its folder) is read as it is.
        if (!core::DatabaseReadOnlyCause(db).isEmpty() || !platform::db::usesOldCollationName(db))
            return false;
        // Two values that the rebuild of a unique index would take for one: neither the copy
        // nor the move is made, and the box says which values to mend.
        if (const std::optional<platform::db::CaseDuplicate> duplicate =
                platform::db::findCaseDuplicate(db)) {
            core::ShowAlert(
                core::AlertError,
                failure + caseOnly +
                    QStringLiteral(" Tabela %1, kolumna %2: '%3' i '%4'. Zmień albo usuń jedną "
                                   "z tych wartości narzędziem SQLite z wczytanym rozszerzeniem "
                                   "polish_nocase (zob. README). Program pracuje na bazie "
                                   "dalej jak dotąd.")
                        .arg(duplicate->table, duplicate->column, duplicate->first,
                             duplicate->second));
            return false;
        }
    } catch (const platform::db::DbError& e) {
        core::ShowFailure(e, failure);
        return false;
    }
    // Nothing else is on the screen yet and the copy of a large file takes a while: the copy
    // window shows it runs.
    TfrBackuper backuper;
    QString copy;
    if (!guardAndCopy(backuper,
                      {QStringLiteral("Nie można przebudować indeksów bazy danych"),
                       QStringLiteral("Program pracuje na niej dalej jak dotąd; indeksy zostaną "
                                      "przebudowane przy jego następnym uruchomieniu."),
                       QStringLiteral("przebudowa indeksów zmieni bazę danych pod nim"),
                       QStringLiteral("Czy mimo to przebudować indeksy bazy danych teraz?")},
                      kCollationCopyName, true, failure,
                      QStringLiteral("Nie można wykonać kopii bazy danych przed przebudową "
                                     "indeksów: "),
                      copy)) {
        return false;
    }
    try {
        core::TWaitForm wait;
        wait.show();
        platform::db::moveToPolishCollationName(db);
    } catch (const platform::db::DbError& e) {
        // Rolled back: the file is as it was. A unique index that another program wrote two
        // values into that the Polish order takes for one cannot be rebuilt.
        if ((e.code() & 0xff) == SQLITE_CONSTRAINT) {
            core::ShowAlert(core::AlertError, failure + caseOnly, platform::ErrorText(e));
        } else {
            core::ShowFailure(e, failure);
        }
        return false;
    }
    return true;
}

void ShowBackupWindow(QWidget* owner) {
    TfrBackuper window(owner);
    frBackuper = &window;
    platform::ui::ShowModal(&window);
    frBackuper = nullptr;
}

void RegisterMaintenance() {
    core::SetDatabaseUpgradeHook(&UpgradeWithSafetyCopy);
    core::ShellServiceSlots& services = core::ShellServices();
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
