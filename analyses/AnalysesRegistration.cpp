/*
 * Ties the module numbers and chart numbers of the analyses to the classes that show them.
 * RegisterAnalyses stores factories and creates no window itself, so a frame or chart comes into
 * being when its factory is called. It has to run before a module is opened by its number or a
 * chart is asked for. The order of the calls inside it does not matter, as each number is
 * registered once.
 */
#include "analyses/AnalysesRegistration.h"

#include "analyses/ufmAnalizy.h"
#include "analyses/ufmCzas.h"
#include "analyses/ufmKoszty.h"
#include "analyses/ufmWykresINPO.h"
#include "analyses/ufmWykresOM.h"
#include "analyses/ufmWykresWAM.h"
#include "analyses/ufmWykresWWM.h"
#include "analyses/ufmWykresyKosztow.h"
#include "analyses/ufmWykresyUdzialu.h"
#include "analyses/ufrCksEdc.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "framework/uInterface.h"

namespace analyses {

void RegisterAnalyses() {
    // The panel passed in goes to the frame's constructor. The return type is spelled out so that
    // the lambda yields a QWidget* and not the type of the frame itself.
    core::RegisterModule(1200, QStringLiteral("Koszty"),
                         [](QWidget* panel) -> QWidget* { return new TfmKoszty(panel); });
    core::RegisterModule(1300, QStringLiteral("Rejestr roboczogodzin"),
                         [](QWidget* panel) -> QWidget* { return new TfmCzas(panel); });
    core::RegisterModule(1500, QStringLiteral("Analizy"),
                         [](QWidget* panel) -> QWidget* { return new TfmAnalizy(panel); });
    // The chart numbers run from 0 to 9 without a gap, though they are registered out of order
    // here: 1, 2, 8, 9, then 4, 5, then 0, 3, 6, 7. A new chart needs a number outside that range.
    // The factories capture nothing, so they depend on no object that could be gone when they are
    // called.
    SetChartFactory(
        1,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresUNWOLN(profile, owner, caption, id);
        });
    SetChartFactory(
        2,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresUPWOLP(profile, owner, caption, id);
        });
    SetChartFactory(
        8,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresSCTAM(profile, owner, caption, id);
        });
    SetChartFactory(
        9,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresPUN(profile, owner, caption, id);
        });
    // The cost charts.
    SetChartFactory(
        4,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresWKNPO(profile, owner, caption, id);
        });
    SetChartFactory(
        5,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresUKNPWOW(profile, owner, caption, id);
        });
    // The time-series charts of operating hours, coefficients and counts.
    SetChartFactory(
        0,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresWAM(profile, owner, caption, id);
        });
    SetChartFactory(
        3,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresINPO(profile, owner, caption, id);
        });
    SetChartFactory(
        6,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresWWM(profile, owner, caption, id);
        });
    SetChartFactory(
        7,
        [](TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id) -> TxfmAnlWkr* {
            return new TfmWykresOM(profile, owner, caption, id);
        });
    // The editor is handed over as a plain function, the EdcSimple template instantiated for
    // TfrCksEdc, so its callers need not know that class.
    core::ModuleServices().analyses.CostCentreEditor = Interface::EdcSimple<TfrCksEdc>;
}

}  // namespace analyses
