/*
 * Edits one row of PRODUKTY, with the default unit chosen either straight from the combo box or
 * through a separate unit list. SetControls ties the columns to the controls, and AfterLoad fills
 * the unit box from the database. The pick button writes its choice into Values under FK_JM and
 * rebuilds the box around it. Validate refuses a product without a code or name, or with a code
 * that is not confirmed as unique.
 */
#include "production/ufrProdEdc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/Connect.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/EditorControls.h"
#include "framework/uSlowniki.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"

namespace production {

TfrProdEdc::TfrProdEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrProdEdc"));
    edKod = new TXEdit(paClient);
    edKod->setObjectName(QStringLiteral("edKod"));
    edKod->SetLengthLimit(255);
    edNazwa = new TXEdit(paClient);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->SetLengthLimit(255);
    cbJm = new TXComboBox(paClient);
    cbJm->setObjectName(QStringLiteral("cbJm"));
    cbJm->setMinimumWidth(160);
    sbJm = NewPickButton(paClient, "sbJm", QStringLiteral("Wybierz jednostkę miary"));
    meUwagi = new LimitedMemo(24000, paClient);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    core::InstallKeyFilter(meUwagi);

    auto* grid = new QGridLayout(paClient);
    grid->addWidget(new QLabel(QStringLiteral("Kod: "), paClient), 0, 0);
    grid->addWidget(edKod, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nazwa: "), paClient), 1, 0);
    grid->addWidget(edNazwa, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Domyślna jednostka miary: "), paClient), 2, 0);
    auto* unit = new QHBoxLayout;
    unit->addWidget(cbJm);
    unit->addWidget(sbJm);
    unit->addStretch(1);
    grid->addLayout(unit, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Uwagi: "), paClient), 3, 0, Qt::AlignTop);
    grid->addWidget(meUwagi, 3, 1);
    grid->setColumnStretch(1, 1);
    resize(560, 360);
    core::Connect(sbJm, &QAbstractButton::clicked, this, &TfrProdEdc::sbJmClick);
}

int TfrProdEdc::Prepare() {
    TableName = QStringLiteral("PRODUKTY");
    KeyField = QStringLiteral("ID");
    TitleNew = QStringLiteral("NOWY PRODUKT");
    TitleEdit = QStringLiteral("EDYCJA PRODUKTU");
    return 1;
}

int TfrProdEdc::SetControls() {
    RegisterControl(QStringLiteral("KOD"), QString(), core::TD_TEKST, edKod);
    RegisterControl(QStringLiteral("NAZWA"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("FK_JM"), QStringLiteral("15"), core::TD_ID, cbJm);
    RegisterControl(QStringLiteral("OPIS"), QString(), core::TD_TEKST, meUwagi);
    // The group has no control, so nothing on this form can change it; it is registered here to be
    // carried with the other columns.
    RegisterControl(QStringLiteral("GRUPA_PROD"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    return 1;
}

// The box is filled with unit codes here. The -1 stands where sbJmClick passes the id of the
// chosen unit, so this call asks for no particular unit.
int TfrProdEdc::AfterLoad(core::TStringMap&) {
    core::FillComboWithIds(cbJm, QStringLiteral("select id_jm, kod_jm from jednostki_miary"), -1,
                           QString());
    return 1;
}

bool TfrProdEdc::Validate() {
    // The empty code is refused before the uniqueness check, so that check runs on a filled code
    // and the user gets the simpler message first.
    if (FieldEmpty(QStringLiteral("KOD"))) {
        ShowFieldError(QStringLiteral("Nie wypełniono pola kod!"), edKod);
        return false;
    }
    // Any result but 1 stops the save, so a code whose uniqueness could not be read is refused
    // just like a taken one.
    if (const int unique = IsFieldUnique(QStringLiteral("KOD")); unique != 1) {
        // A check that could not read told why; only a row found is a taken value.
        if (unique == 0)
            ShowFieldError(QStringLiteral("Produkt z kodem ") + FieldValue(QStringLiteral("KOD")) +
                               QStringLiteral(" już istnieje w bazie  !"),
                           edKod);
        return false;
    }
    if (FieldEmpty(QStringLiteral("NAZWA"))) {
        ShowFieldError(QStringLiteral("Nie wypełniono pola nazwa!"), edNazwa);
        return false;
    }
    return true;
}

void TfrProdEdc::sbJmClick() {
    core::TStringMap map;
    if (PickUnit(&map, this) != 1)
        return;
    // A pick that gives no usable id ends here, before Values or the box is touched, so the former
    // unit stays.
    const QString unit = core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_JM")));
    if (unit.isEmpty())
        return;
    // The key is stored and the same id is then passed to the refill, which keeps the stored unit
    // and the one shown in step.
    Values[QStringLiteral("FK_JM")] = unit;
    // The box lists the units' names from now on, as the program always did.
    core::FillComboWithIds(cbJm, QStringLiteral("select id_jm, nazwa_jm from jednostki_miary"),
                           unit.toInt(), QString());
}

}  // namespace production
