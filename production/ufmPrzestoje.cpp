#include "production/ufmPrzestoje.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "framework/uInterface.h"
#include "production/ufmPrzestojeMain.h"
#include "production/ufmPrzezMain.h"

namespace production {

TfmPrzestoje::TfmPrzestoje(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TfmPrzestoje"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    apcMain = new QTabWidget(this);
    apcMain->setObjectName(QStringLiteral("apcMain"));
    tsPrzestoje = new QWidget;
    tsPrzestoje->setObjectName(QStringLiteral("tsPrzestoje"));
    tsZdarzenia = new QWidget;
    tsZdarzenia->setObjectName(QStringLiteral("tsZdarzenia"));
    apcMain->addTab(tsPrzestoje, QStringLiteral("Przestoje"));
    apcMain->addTab(tsZdarzenia, QStringLiteral("Zdarzenia"));
    apcMain->setCurrentIndex(0);
    layout->addWidget(apcMain);
}

void TfmPrzestoje::CreateTabs() {
    core::TStringMap params;
    fmPrzestoje = Interface::FrameSimple<TfmPrzestojeMain>(&params, this);
    Interface::PlaceOnPage(fmPrzestoje, tsPrzestoje);
    fmZdarzenia = Interface::FrameSimple<TfmPrzezMain>(&params, this);
    Interface::PlaceOnPage(fmZdarzenia, tsZdarzenia);
    apcMain->setCurrentIndex(0);
}

}  // namespace production
