/*
 * Connects the production screens to the rest of the program: three modules are registered under
 * their numbers with functions that build the screen in a given panel, and the production entries
 * of the shared services record are filled with the line repair, inspection, events and product
 * calls. No screen is built here; the lambdas do that when they are called.
 */
#include "production/ProductionRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"
#include "production/ufmLprMain.h"
#include "production/ufmProdLst.h"
#include "production/ufmPrzestoje.h"
#include "production/ufmPrzezLst.h"
#include "production/ufmZlcMain.h"
#include "production/ufrNgrEdc.h"
#include "production/ufrPgrEdc.h"

namespace production {

void RegisterProduction() {
    core::RegisterModule(1900, QStringLiteral("Linie produkcyjne"), [](QWidget* panel) -> QWidget* {
        return Interface::FrameSimple<TfmLprMain>(nullptr, panel);
    });
    core::RegisterModule(2100, QStringLiteral("Przestoje"), [](QWidget* panel) -> QWidget* {
        auto* module = new TfmPrzestoje(panel);
        // This module is created directly, not through FrameSimple, so its tabs are created before
        // it is handed over.
        module->CreateTabs();
        return module;
    });
    core::RegisterModule(2200, QStringLiteral("Produkcja"), [](QWidget* panel) -> QWidget* {
        return Interface::FrameSimple<TfmZlcMain>(nullptr, panel);
    });
    // Taken by reference: a copy would leave the shared record unfilled.
    auto& services = core::ModuleServices().production;
    services.NewLineRepairForRequest = NewLineRepairForRequest;
    services.EditLineRepairOfRequest = EditLineRepairOfRequest;
    services.NewLineInspectionForRequest = NewLineInspectionForRequest;
    services.EditLineInspectionOfRequest = EditLineInspectionOfRequest;
    services.EventsDetailList = [](core::TStringMap* params, QWidget* tabSheet,
                                   TxDataSet* master) -> TxfmLst* {
        return Interface::DetListSimple<TfmPrzezLst>(params, tabSheet, master);
    };
    services.ProductPickList = [](core::TStringMap* params, QWidget* owner) {
        return Interface::LstSimple<TfmProdLst>(params, owner) ? 1 : 0;
    };
}

}  // namespace production
