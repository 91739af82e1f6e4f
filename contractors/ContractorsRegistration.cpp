#include "contractors/ContractorsRegistration.h"

#include "contractors/ufmKntLst.h"
#include "contractors/ufmKntMain.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"

namespace contractors {

void RegisterContractors() {
    core::RegisterModule(1600, QStringLiteral("Kontrahenci"), [](QWidget* panel) -> QWidget* {
        return Interface::FrameSimple<TfmKntMain>(nullptr, panel);
    });
    core::ModuleServices().contractors.ContractorList = [](core::TStringMap* params,
                                                           QWidget* owner) {
        return Interface::LstSimple<TfmKntLst>(params, owner) ? 1 : 0;
    };
}

}  // namespace contractors
