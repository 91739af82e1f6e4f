/*
 * Supplies the base editor TxfrEdc with what is particular to a DNI_WOLNE record: two edits, the
 * table and key names and the window titles. The constructor makes the edits on paClient, so they
 * exist before SetControls hands them over under the columns NAZWA and DATA.
 */
#include "maintenance/ufrDwlEdc.h"

#include <QFormLayout>

#include "platform/clock/ProgramClock.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/DateEdit.h"

namespace maintenance {

TfrDwlEdc::TfrDwlEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrDwlEdc"));
    auto* form = new QFormLayout(paClient);
    form->setContentsMargins(10, 10, 10, 10);
    edNazwa = new TXEdit(paClient);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    // The length is limited in the edit itself, since Validate accepts whatever the edits hold.
    edNazwa->SetLengthLimit(255);
    edNazwa->setMinimumWidth(300);
    // The date starts at the program clock's today.
    dtpData = new platform::ui::DateEdit(platform::clock::Today(), paClient);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setDisplayFormat(platform::db::shortDateFormat());
    dtpData->setCalendarPopup(true);
    form->addRow(QStringLiteral("Nazwa:"), edNazwa);
    form->addRow(QStringLiteral("Data:"), dtpData);
}

bool TfrDwlEdc::Validate() {
    return true;
}

int TfrDwlEdc::SetControls() {
    RegisterControl(QStringLiteral("NAZWA"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("DATA"), QString(), core::TD_DATA, dtpData);
    return 1;
}

int TfrDwlEdc::Prepare() {
    TableName = QStringLiteral("DNI_WOLNE");
    KeyField = QStringLiteral("ID_DWL");
    TitleNew = QStringLiteral("NOWY DZIEŃ WOLNY");
    TitleEdit = QStringLiteral("EDYCJA DNIA WOLNEGO");
    return 1;
}

}  // namespace maintenance
