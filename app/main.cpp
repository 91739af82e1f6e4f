// The program's entry point: the application object, the application-wide forms and the
// data module, then the message loop. Showing the main window starts its start-up sequence
// (database version, login, rights).
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>
#include <exception>
#include <memory>
#include <optional>

#include "admin/AdminRegistration.h"
#include "analyses/AnalysesRegistration.h"
#include "app/PrintExportServices.h"
#include "calendar/CalendarRegistration.h"
#include "calendar/KomunikatyFormUnit.h"
#include "contractors/ContractorsRegistration.h"
#include "contractors/uLogKontrahenci.h"
#include "core/ActionBoundaries.h"
#include "core/AlertFormUnit.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/LoginFormUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/WaitFormUnit.h"
#include "core/uConst.h"
#include "documents/DocumentsRegistration.h"
#include "employees/EmployeesRegistration.h"
#include "framework/TfmLogUztLst.h"
#include "inspections/InspectionsRegistration.h"
#include "inspections/uLogPrzeglady.h"
#include "machines/MachinesRegistration.h"
#include "maintenance/MaintenanceServices.h"
#include "maintenance/ufrAktualizator.h"
#include "maintenance/ufrBackuper.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/LockedFiles.h"
#include "platform/ui/Application.h"
#include "production/ProductionRegistration.h"
#include "repairs/RepairsRegistration.h"
#include "warehouse/WarehouseRegistration.h"
#include "warehouse/uLogMag.h"

namespace {

// The application's last-resort display of an error that escaped everything else.
void showException(const std::exception& e) {
    const auto* db = dynamic_cast<const platform::db::DbError*>(&e);
    core::ShowErrorBox(core::ProductName,
                       db != nullptr ? db->message() : QString::fromUtf8(e.what()));
}

}  // namespace

int main(int argc, char** argv) {
    platform::ui::TApplication app(argc, argv);
    QApplication::setApplicationName(core::ProductName);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    // The edit boxes read and normalise numbers with the system decimal separator.
    TXEditRules::SetDecimalSeparator(platform::db::decimalSeparator());

    // Qt's own dialogs and texts in Polish.
    QTranslator qtTranslator;
    if (qtTranslator.load(QLocale(QLocale::Polish), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTranslator);
    }

    // The forms of the run, in the order the program creates them; each is reachable
    // through its global for the whole run.
    std::unique_ptr<core::TMainForm> mainForm;
    std::unique_ptr<core::TLoginForm> loginForm;
    std::unique_ptr<calendar::TKomunikatyForm> komunikatyForm;
    std::unique_ptr<core::TAlertForm> alertForm;
    std::unique_ptr<core::TDMMaszyny> dataModule;
    // A run that could not open its database ends with a non-zero exit code.
    bool noDatabase = false;
    try {
        mainForm = std::make_unique<core::TMainForm>();
        core::MainForm = mainForm.get();
        loginForm = std::make_unique<core::TLoginForm>();
        core::LoginForm = loginForm.get();
        komunikatyForm = std::make_unique<calendar::TKomunikatyForm>();
        calendar::KomunikatyForm = komunikatyForm.get();
        alertForm = std::make_unique<core::TAlertForm>();
        core::AlertForm = alertForm.get();
        core::InstallMessageHooks();
        // A box or dialog shown while a write holds the database's lock is logged as a fault.
        core::InstallWriteLockCheck();
        // An exception that escapes an event handler is shown and the program goes on.
        core::InstallExceptionDisplay();
        // Each of the clerk's inputs begins an action that waits at most once for a database
        // another workstation holds; what is queued meanwhile waits no more.
        core::InstallActionBoundaries();
        // A statement waiting for another workstation's lock shows the wait cursor.
        core::InstallBusyWaitCursor();

        // A missing database or a failed connection asks the application to end; the main
        // window is still shown once and its start-up stops at the version check.
        bool terminating = false;
        // Later (the database file replaced under the program) it ends the event loops.
        core::SetTerminateHook([&terminating] {
            terminating = true;
            QCoreApplication::exit(0);
        });
        dataModule = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dataModule.get();
        dataModule->DataModuleCreate();
        noDatabase = dataModule->SharedConnection() == nullptr;

        // The subsystems register their module frames (core::RegisterModule) and the
        // lists and dialogs they lend the main window (core::ShellServices()) here.
        maintenance::RegisterMaintenance();
        maintenance::SetInspectionDatesRecompute(
            [](platform::db::Connection& connection, int inspectionId) {
                inspections::RecomputeInspectionDates(connection, inspectionId);
            });
        RegisterPrintAndExport();
        RegisterLoggedInUsersList();
        core::admin::RegisterAdministration();
        warehouse::RegisterDataServices();
        warehouse::RegisterWarehouse();
        contractors::RegisterDataServices();
        documents::RegisterDocuments();
        analyses::RegisterAnalyses();
        employees::RegisterEmployees();
        machines::RegisterMachines();
        calendar::RegisterCalendar();
        inspections::RegisterInspections();
        contractors::RegisterContractors();
        repairs::RegisterRepairs();
        production::RegisterProduction();

        // This copy's mark beside the database: by its lock the restore and the upgrade of
        // other copies see that it works on the file, and no longer once it ended, however
        // it ended. It tells them who is logged in.
        platform::files::InstanceFile instance;
        QTimer loginWatch;
        if (!terminating) {
            QString why;
            if (!instance.acquire(core::ProgramPath(core::DatabaseFile), &why))
                qWarning("%s", qUtf8Printable(why));
            core::Connect(&loginWatch, &QTimer::timeout, [&instance] {
                if (instance.isHeld() && instance.login() != core::UserSession().Login)
                    instance.setLogin(core::UserSession().Login);
            });
            loginWatch.start(1000);
            // What backups and the start's check of the database file left behind when a
            // crash interrupted them (their scratch folders).
            maintenance::TfrBackuper::RemoveLeftovers();
            // A file that still names the Polish collation NOCASE (an earlier build's, or an
            // old backup restored) takes the collation's own name before anything reads it.
            maintenance::MovePolishCollation();
        }

        // Documents that a run of the program ended without closing (a crash) are undone
        // before anyone logs in, once the subsystems registered what an undo recomputes;
        // the login names them (core::TakeDocumentRecoveryReport).
        if (!terminating) {
            // A failed recovery is told by its cause (the busy sentence alone for another
            // workstation's lock); the undo files wait for the next start.
            std::optional<platform::db::DbError> failure;
            const core::UndoResult undone =
                core::RecoverDocumentSessions(dataModule->SharedConnection(), &failure);
            if (undone == core::UndoResult::Failed && failure)
                core::ShowFailure(*failure, core::UndoFailedText);
            // A cancel that meets another workstation's lock is finished as soon as the
            // lock is gone, tried every two seconds meanwhile.
            core::RetryPendingWithdrawals(2000);
        }

        mainForm->show();
        if (terminating)
            QCoreApplication::processEvents();
        else
            QApplication::exec();
    } catch (const std::exception& e) {
        showException(e);
    } catch (...) {
        core::ShowErrorBox(core::ProductName, QString());
    }

    core::SetTerminateHook(nullptr);
    core::MainForm = nullptr;
    mainForm.reset();
    calendar::KomunikatyForm = nullptr;
    komunikatyForm.reset();
    core::LoginForm = nullptr;
    loginForm.reset();
    core::AlertForm = nullptr;
    alertForm.reset();
    if (dataModule)
        dataModule->DataModuleDestroy();
    core::DMMaszyny = nullptr;
    dataModule.reset();
    return noDatabase ? 1 : 0;
}
