/*
 * Holds the downtime module's two pages: the constructor makes only the empty pages, and
 * CreateTabs, called after it, fills them with their lists.
 */
#include "production/ufmPrzestoje.h"

#include "framework/ModuleFrame.h"
#include "framework/uInterface.h"
#include "production/ufmPrzestojeMain.h"
#include "production/ufmPrzezMain.h"

namespace production {

TfmPrzestoje::TfmPrzestoje(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TfmPrzestoje"));
    apcMain = NewFramePages(this, {{&tsPrzestoje, "tsPrzestoje", "Przestoje"},
                                   {&tsZdarzenia, "tsZdarzenia", "Zdarzenia"}});
}

void TfmPrzestoje::CreateTabs() {
    // Both frames get this one map, which starts empty and ends with the method.
    core::TStringMap params;
    fmPrzestoje = Interface::FrameSimple<TfmPrzestojeMain>(&params, this);
    Interface::PlaceOnPage(fmPrzestoje, tsPrzestoje);
    fmZdarzenia = Interface::FrameSimple<TfmPrzezMain>(&params, this);
    Interface::PlaceOnPage(fmZdarzenia, tsZdarzenia);
    apcMain->setCurrentIndex(0);
}

}  // namespace production
