/*
 * Shows the internal messages and the e-mails on two pages of one window: the constructor makes
 * the pages, and Init then creates the two lists and places each on its page.
 */
#include "calendar/ufmWiadomosci.h"

#include "calendar/ufmEmlLst.h"
#include "calendar/ufmWdmMain.h"
#include "framework/ModuleFrame.h"
#include "framework/uInterface.h"

namespace calendar {

TfmWiadomosci::TfmWiadomosci(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TfmWiadomosci"));
    apcMain = NewFramePages(this, {{&tsWdm, "tsWdm", "Wiadomości"}, {&tsEml, "tsEml", "E-maile"}});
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
