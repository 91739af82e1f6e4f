#include "calendar/ufmWiadomosci.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "calendar/ufmEmlLst.h"
#include "calendar/ufmWdmMain.h"
#include "framework/uInterface.h"

namespace calendar {

TfmWiadomosci::TfmWiadomosci(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TfmWiadomosci"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    apcMain = new QTabWidget(this);
    apcMain->setObjectName(QStringLiteral("apcMain"));
    tsWdm = new QWidget;
    tsWdm->setObjectName(QStringLiteral("tsWdm"));
    tsEml = new QWidget;
    tsEml->setObjectName(QStringLiteral("tsEml"));
    apcMain->addTab(tsWdm, QStringLiteral("Wiadomości"));
    apcMain->addTab(tsEml, QStringLiteral("E-maile"));
    apcMain->setCurrentIndex(0);
    layout->addWidget(apcMain);
}

void TfmWiadomosci::Init() {
    core::TStringMap messages;
    fmWdm = Interface::FrameSimple<TfmWdmMain>(&messages, this);
    Interface::PlaceOnPage(fmWdm, tsWdm);
    core::TStringMap mails;
    fmEml = Interface::FrameSimple<TfmEmlLst>(&mails, this);
    Interface::PlaceOnPage(fmEml, tsEml);
}

}  // namespace calendar
