/*
 * Hooks two screens into the shell through callbacks: one builds and initialises the users list
 * inside the panel it is given for module 600, the other opens the history list when the menu asks
 * for it.
 */
#include "admin/AdminRegistration.h"

#include "admin/TfmHstLst.h"
#include "admin/TfmUztLst.h"
#include "core/MainFormUnit.h"
#include "core/uHistoria.h"
#include "framework/uInterface.h"

namespace core::admin {

void RegisterAdministration() {
    core::RegisterModule(600, QStringLiteral("Opcje"), [](QWidget* panel) -> QWidget* {
        core::TStringMap params;
        auto* frame = new TfmUztLst(&params, panel);
        frame->Init();
        return frame;
    });
    core::ShellServices().HistoryList = [](core::TStringMap& params, QWidget* owner) {
        Interface::LstSimple<TfmHstLst>(&params, owner);
    };
}

}  // namespace core::admin
