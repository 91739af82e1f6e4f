/*
 * Puts the calendar's screens into the module and service tables of core. The modules are
 * registered as factories that build a widget under the panel they are given, and the services are
 * stored as callbacks, so no window is built during registration. The start-up hooks read the
 * global KomunikatyForm when they are called, which lets registration run before that window
 * exists.
 */
#include "calendar/CalendarRegistration.h"

#include "calendar/DodajPowiadomienieFormUnit.h"
#include "calendar/KomunikatyFormUnit.h"
#include "calendar/PokazPowiadomienieFormUnit.h"
#include "calendar/PowiadomieniaFrameUnit.h"
#include "calendar/ufmKalendarz.h"
#include "calendar/ufmTpzLst.h"
#include "calendar/ufmWdmMain.h"
#include "calendar/ufmWiadomosci.h"
#include "calendar/ufrEmlEdc.h"
#include "calendar/ufrPowPrn.h"
#include "calendar/ufrWdmEdc.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"

namespace calendar {

void RegisterCalendar() {
    core::RegisterModule(300, QStringLiteral("Kalendarz"), [](QWidget* panel) -> QWidget* {
        auto* frame = new TfmKalendarz(panel);
        frame->Init();
        return frame;
    });
    core::RegisterModule(400, QStringLiteral("Powiadomienia"),
                         [](QWidget* panel) -> QWidget* { return new TPowiadomieniaFrame(panel); });
    core::ShellServiceSlots& shell = core::ShellServices();
    // The pointer is tested at call time: without the window the load reports None, as if nothing
    // were due, and ShowStartupMessages does nothing.
    shell.LoadStartupMessages = [] {
        return KomunikatyForm ? KomunikatyForm->LoadEntries() : core::StartupMessagesLoad::None;
    };
    shell.ShowStartupMessages = [] {
        if (KomunikatyForm)
            KomunikatyForm->ShowWindow();
    };
    auto& services = core::ModuleServices().calendar;
    services.QuickNotification = [](const QString& moduleKey, const QString& ownerId, int ownerKind,
                                    QWidget* owner) {
        // The dialog lives on the stack for one modal run, and a null owner is replaced by the
        // main form. Execute's result goes back to the caller unchanged, with 400 passed as its
        // access level.
        TDodajPowiadomienieForm dialog(owner ? owner : core::MainForm);
        return dialog.Execute(moduleKey, ownerId, 400, ownerKind);
    };
    services.EditNotification = &EditNotification;
    services.TaskTypeList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmTpzLst>(params, owner) ? 1 : 0;
    };
    services.PrintNotification = [](const QString& id, QWidget* owner) {
        PrintNotification(id, owner);
    };

    core::RegisterModule(2300, QStringLiteral("Wiadomości"), [](QWidget* panel) -> QWidget* {
        auto* module = new TfmWiadomosci(panel);
        module->Init();
        return module;
    });
    shell.CountUnreadMessages = &CountUnreadMessages;
    services.ComposeEmail = &ComposeEmail;
    services.MessageEditor = [](const QString& id, core::TStringMap* params, QWidget* owner) {
        return Interface::EdcSimple<TfrWdmEdc>(id, params, owner);
    };
}

}  // namespace calendar
