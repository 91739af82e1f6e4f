/*
 * Connects the repairs library to the rest of the program: the frame is registered under module
 * number 110, and the library's functions are stored in shared slots through which other code
 * calls them. OpenRequestRepairOrInspection, itself stored here, reaches EditRepair and AddRepair
 * by the same slots, so they must be filled before it is used.
 */
#include "repairs/RepairsRegistration.h"

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"
#include "repairs/NaprawyFrameServices.h"
#include "repairs/NaprawyFrameUnit.h"
#include "repairs/PokazNapraweFormUnit.h"
#include "repairs/RequestDispatch.h"
#include "repairs/ufmZgl2Lst.h"
#include "repairs/ufmZglLst.h"
#include "repairs/ufrZgloszenieNP.h"

namespace repairs {

void RegisterRepairs() {
    RegisterDerivedValues();
    core::RegisterModule(110, QStringLiteral("Naprawy"),
                         [](QWidget* panel) -> QWidget* { return new TNaprawyFrame(panel); });
    auto& services = core::ModuleServices().repairs;
    services.AddRepair = AddRepair;
    services.EditRepair = EditRepair;
    services.OpenRepairCard = OpenRepairCard;
    services.ShowRepairCard = ShowRepairCard;
    services.PrintRepairDetails = PrintRepairDetails;
    // The slot takes a number while OpenRequest is given text, so id 15 is passed on as "15".
    services.OpenRequest = [](int requestId) { return OpenRequest(QString::number(requestId)); };
    services.EditMachineRequest = EditMachineRequest;
    services.OpenRequestRepairOrInspection = OpenRequestRepairOrInspection;
    services.RequestsDetailList = [](core::TStringMap* params, QWidget* tabSheet,
                                     TxDataSet* master) -> TxfmLst* {
        return Interface::DetListSimple<TfmZglLst>(params, tabSheet, master);
    };
    core::ShellServices().RequestsList = ShowRequestsList;
}

}  // namespace repairs
