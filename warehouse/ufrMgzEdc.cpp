/*
 * Edits one MAGAZYNY row on top of the general record editor TxfrEdc. The constructor builds the
 * controls, Prepare names the table, key and titles, and SetControls ties three columns to those
 * controls. Validate then decides whether the record may be saved, and for a stored warehouse with
 * the flag off it queries the stock first.
 */
#include "warehouse/ufrMgzEdc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogAppCtl.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XEdit.h"
#include "warehouse/uMagStan.h"

namespace warehouse {

TfrMgzEdc::TfrMgzEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrMgzEdc"));
    auto* grid = new QGridLayout(paClient);
    auto* laNazwa = new QLabel(QStringLiteral("Nazwa:"), paClient);
    QFont bold = laNazwa->font();
    bold.setBold(true);
    laNazwa->setFont(bold);
    grid->addWidget(laNazwa, 0, 0, Qt::AlignRight);
    edNazwa = new TXEdit(paClient);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->SetLengthLimit(50);
    edNazwa->setMinimumWidth(320);
    grid->addWidget(edNazwa, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Opis:"), paClient), 1, 0,
                    Qt::AlignRight | Qt::AlignTop);
    meOpis = new LimitedMemo(255, paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    meOpis->setFixedHeight(80);
    core::InstallKeyFilter(meOpis);
    grid->addWidget(meOpis, 1, 1);
    ckAktywny = new QCheckBox(QStringLiteral("Aktywny"), paClient);
    ckAktywny->setObjectName(QStringLiteral("ckAktywny"));
    grid->addWidget(ckAktywny, 2, 1);
}

int TfrMgzEdc::Prepare() {
    TableName = QStringLiteral("MAGAZYNY");
    KeyField = QStringLiteral("ID_MGZ");
    TitleNew = QStringLiteral("NOWY MAGAZYN");
    TitleEdit = QStringLiteral("EDYCJA MAGAZYNU");
    return 1;
}

int TfrMgzEdc::SetControls() {
    RegisterControl(QStringLiteral("OPIS_MGZ"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("NAZWA_MGZ"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("AKTYWNY_MGZ"), QStringLiteral("-1"), core::TD_LOGICZNY,
                    ckAktywny);
    return 1;
}

// Checks run from cheap to costly: the name needs no database, so a blank or all-space name is
// refused before a query is made.
bool TfrMgzEdc::Validate() {
    if (edNazwa->text().trimmed().isEmpty()) {
        ShowFieldError(QStringLiteral("Brak nazwy magazynu!"), edNazwa);
        return false;
    }
    // Only an active warehouse being deactivated is asked about, and only with stock or
    // waiting reservations left in it.
    const int id = Id.toInt();
    // A warehouse not read (the cause told) is neither inactive nor empty.
    const core::DatabaseFailureMark failures;
    // The failure mark is set before this line so that it covers both queries. The chain stops at
    // the first false term: a new record or a ticked box runs no query, and an already inactive
    // warehouse is not asked for its stock.
    const bool stocked = HasRecord && id > 0 && !ckAktywny->isChecked() && IsWarehouseActive(id) &&
                         !IsWarehouseEmpty(id);
    // This test comes before the answer is used, because after a failed read neither value of
    // stocked can be relied on.
    if (failures.tellIfFailed())
        return false;
    if (stocked) {
        // Yes alone lets the save go on; any other answer keeps the editor open with the flag as
        // the clerk left it.
        return core::ShowAlert(core::AlertQuestion,
                               QStringLiteral(" Uwaga! Magazyn nie jest pusty! Czy mimo to ma "
                                              "być deaktywowany ?")) == core::AlertYes;
    }
    return true;
}

}  // namespace warehouse
