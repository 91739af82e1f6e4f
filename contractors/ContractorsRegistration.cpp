/*
 * Announces four modules to the loader under their numbers and fills four entries of
 * core::ModuleServices().contractors, through which other subsystems can open rentals, media
 * entries and lists without including the headers used here. Code that calls those entries needs
 * RegisterContractors to have run first.
 */
#include "contractors/ContractorsRegistration.h"

#include "contractors/ufmKntLst.h"
#include "contractors/ufmKntMain.h"
#include "contractors/ufmLsnMain.h"
#include "contractors/ufmMedMain.h"
#include "contractors/ufmWypLst.h"
#include "contractors/ufmWypMain.h"
#include "contractors/ufrMedEdc.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"

namespace contractors {

void RegisterContractors() {
    // Registering builds no window: the frame is created when the lambda is called with its panel.
    // The null first argument means the frame gets no parameters.
    core::RegisterModule(1600, QStringLiteral("Kontrahenci"), [](QWidget* panel) -> QWidget* {
        return Interface::FrameSimple<TfmKntMain>(nullptr, panel);
    });
    core::RegisterModule(1700, QStringLiteral("Wypożyczenia"), [](QWidget* panel) -> QWidget* {
        return Interface::FrameSimple<TfmWypMain>(nullptr, panel);
    });
    core::ModuleServices().contractors.EditRentalByType = [](const QString& id) {
        // The unqualified name is this namespace's function, not the entry being assigned, so the
        // call does not recurse.
        return EditRentalByType(id);
    };
    core::RegisterModule(1800, QStringLiteral("Media"), [](QWidget* panel) -> QWidget* {
        return Interface::FrameSimple<TfmMedMain>(nullptr, panel);
    });
    core::ModuleServices().contractors.EditMediaEntry =
        [](const QString& id, core::TStringMap* params, QWidget* owner) {
            return Interface::EdcSimple<TfrMedEdc>(id, params, owner);
        };
    core::RegisterModule(2000, QStringLiteral("Leasing"), [](QWidget* panel) -> QWidget* {
        return Interface::FrameSimple<TfmLsnMain>(nullptr, panel);
    });
    core::ModuleServices().contractors.RentalList = [](core::TStringMap* params, QWidget* owner) {
        // The result is reduced to exactly 1 or 0, so a caller can compare it with 1.
        return Interface::LstSimple<TfmWypLst>(params, owner) ? 1 : 0;
    };
    core::ModuleServices().contractors.ContractorList = [](core::TStringMap* params,
                                                           QWidget* owner) {
        return Interface::LstSimple<TfmKntLst>(params, owner) ? 1 : 0;
    };
}

}  // namespace contractors
