#include "production/ProductionRegistration.h"

#include "core/MainFormUnit.h"
#include "framework/uInterface.h"
#include "production/ufmLprMain.h"

namespace production {

void RegisterProduction() {
    core::RegisterModule(1900, QStringLiteral("Linie produkcyjne"), [](QWidget* panel) -> QWidget* {
        return Interface::FrameSimple<TfmLprMain>(nullptr, panel);
    });
}

}  // namespace production
