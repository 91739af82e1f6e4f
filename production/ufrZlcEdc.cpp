/*
 * Edits one production order in ZLECENIA. Text, quantity, date and unit are bound to controls,
 * while the product and the machine are keys in Values whose text is shown in lookup boxes.
 * Choosing a product also leads to a choice of unit, based on that product's row and the unit now
 * selected. Validate runs over the code, product, quantity and unit in that order and stops at the
 * first one it refuses; the machine may be left out.
 */
#include "production/ufrZlcEdc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/Connect.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/EditorControls.h"
#include "framework/uInterface.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "production/ufmProdLst.h"

namespace production {

namespace {

// Gives the code followed by the name in parentheses: code A1 and name Rama are shown as A1
// (Rama). The connection in the constructor uses the same form apart from blanks, so a change of
// format belongs in both.
const QString kProductDisplay = QStringLiteral(" KOD & ' (' & NAZWA  & ') '  ");
const QString kUnitsSql = QStringLiteral("select id_jm, kod_jm from jednostki_miary ");

double decimalValue(const QString& text) {
    bool ok = false;
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? value : 0;
}

}  // namespace

TfrZlcEdc::TfrZlcEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrZlcEdc"));
    edKod_Zamowienia = new TXEdit(paClient);
    edKod_Zamowienia->setObjectName(QStringLiteral("edKod_Zamowienia"));
    edKod_Zamowienia->SetLengthLimit(50);
    edProd = NewLookupEdit(paClient, "edProd");
    btProd = NewPickButton(paClient, "btProd", QStringLiteral("Wybierz wyrób"));
    edIlosc = new TXEdit(paClient);
    edIlosc->setObjectName(QStringLiteral("edIlosc"));
    edIlosc->SetNumbersOnly(true);
    edIlosc->SetLengthLimit(8);
    cbJm = new TXComboBox(paClient);
    cbJm->setObjectName(QStringLiteral("cbJm"));
    cbJm->setMinimumWidth(120);
    dtpData_Rozpoczecia =
        NewDatePicker(paClient, "dtpData_Rozpoczecia", QStringLiteral("yyyy-MM-dd"), false);
    edMas = NewLookupEdit(paClient, "edMas");
    sbMas = NewPickButton(paClient, "sbMas", QStringLiteral("Wybierz maszynę"));
    lbtPrzUs = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("edit-clear")), paClient);
    lbtPrzUs->setObjectName(QStringLiteral("lbtPrzUs"));
    lbtPrzUs->setToolTip(QStringLiteral("Usuń powiązanie"));
    lbtPrzUs->setFixedSize(24, 22);
    meUwagi = new LimitedMemo(24000, paClient);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    core::InstallKeyFilter(meUwagi);

    auto* grid = new QGridLayout(paClient);
    int row = 0;
    const auto add = [&](const QString& caption, QLayout* layout) {
        grid->addWidget(new QLabel(caption, paClient), row, 0);
        // The row moves on only after both the caption and the layout have been placed in it.
        grid->addLayout(layout, row++, 1);
    };
    const auto left = [](std::initializer_list<QWidget*> widgets) {
        auto* box = new QHBoxLayout;
        for (QWidget* widget : widgets)
            box->addWidget(widget);
        box->addStretch(1);
        return box;
    };
    add(QStringLiteral("Kod zamówienia: "), left({edKod_Zamowienia}));
    add(QStringLiteral("Wyrób: "), NewLookupRow(edProd, btProd));
    add(QStringLiteral("Ilość: "), left({edIlosc}));
    add(QStringLiteral("Jednostka: "), left({cbJm}));
    add(QStringLiteral("Data rozpoczęcia produkcji: "), left({dtpData_Rozpoczecia}));
    // The row is kept in a variable so that the clearing button can be appended behind the pick
    // button before the row goes into the grid.
    auto* machine = NewLookupRow(edMas, sbMas);
    machine->addWidget(lbtPrzUs);
    add(QStringLiteral("Maszyna: "), machine);
    // The remarks do not go through add, because their caption is aligned to the top of a tall
    // field and the memo is placed as a widget, not as a layout.
    grid->addWidget(new QLabel(QStringLiteral("Uwagi: "), paClient), row, 0, Qt::AlignTop);
    grid->addWidget(meUwagi, row++, 1);
    grid->setColumnStretch(1, 1);
    resize(600, 440);

    RegisterControlConnection(edProd, QStringLiteral("FK_PRD"), QStringLiteral("PRODUKTY"),
                              QStringLiteral("KOD & ' (' & NAZWA  & ') ' "), QStringLiteral("ID"),
                              true);
    RegisterControlConnection(edMas, QStringLiteral("ID_MAS_ZLC"), QStringLiteral("MASZYNY"),
                              QStringLiteral("KOD_MAS"), QStringLiteral("ID_MAS"), true);
    core::Connect(btProd, &QAbstractButton::clicked, this, &TfrZlcEdc::btProdClick);
    core::Connect(sbMas, &QAbstractButton::clicked, this, &TfrZlcEdc::sbMasClick);
    core::Connect(lbtPrzUs, &QAbstractButton::clicked, this, &TfrZlcEdc::lbtPrzUsClick);
}

int TfrZlcEdc::Prepare() {
    TableName = QStringLiteral("ZLECENIA");
    KeyField = QStringLiteral("ID");
    TitleNew = QStringLiteral("NOWE ZLECENIE PRODUKCYJNE");
    TitleEdit = QStringLiteral("EDYCJA ZLECENIA PRODUKCYJNEGO");
    return 1;
}

// The product and the quantity are registered with "0", which Validate refuses, so a new order
// cannot pass until both are given. The machine is registered with "NULL" instead, as an order may
// have none. Both keys lack a bound control and are changed by the button handlers.
int TfrZlcEdc::SetControls() {
    RegisterControl(QStringLiteral("KOD_ZAMOWIENIA"), QString(), core::TD_TEKST, edKod_Zamowienia);
    RegisterControl(QStringLiteral("FK_PRD"), QStringLiteral("0"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("FK_JM"), QString(), core::TD_ID, cbJm);
    RegisterControl(QStringLiteral("ILOSC"), QStringLiteral("0"), core::TD_ILOSC, edIlosc);
    RegisterControl(QStringLiteral("DATA_ROZPOCZECIA"), QString(), core::TD_DATA,
                    dtpData_Rozpoczecia);
    RegisterControl(QStringLiteral("OPIS"), QString(), core::TD_TEKST, meUwagi);
    RegisterControl(QStringLiteral("ID_MAS_ZLC"), QStringLiteral("NULL"), core::TD_ID, nullptr);
    return 1;
}

// The list of units is read here with -1 in place of a unit id. btProdClick uses the same query
// text for its own call, so the box goes on showing codes after a product is chosen.
int TfrZlcEdc::AfterLoad(core::TStringMap&) {
    core::FillComboWithIds(cbJm, QStringLiteral("select id_jm, kod_jm from jednostki_miary"), -1,
                           QString());
    return 1;
}

bool TfrZlcEdc::Validate() {
    // The save goes on only with 1. A failed look-up is refused too, but without a second message.
    if (const int unique = IsFieldUnique(QStringLiteral("KOD_ZAMOWIENIA")); unique != 1) {
        // A check that could not read told why; only a row found is a taken value.
        if (unique == 0)
            ShowFieldError(QStringLiteral("Zlecenie z kodem ") +
                               FieldValue(QStringLiteral("KOD_ZAMOWIENIA")) +
                               QStringLiteral(" już istnieje w bazie  !"),
                           edKod_Zamowienia);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("FK_PRD"), 0)) {
        ShowFieldError(QStringLiteral("Nie wybrano wyrobu do produkcji!"), edProd);
        return false;
    }
    // Written as a negated comparison, the test refuses zero, negative numbers, unreadable text,
    // which decimalValue turns into 0, and also a value that is not a number, for which every
    // comparison is false.
    if (!(decimalValue(FieldValue(QStringLiteral("ILOSC"))) > 0)) {
        ShowFieldError(QStringLiteral("Nie określono ilości wyrobu do produkcji!"), edIlosc);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("FK_JM"), 0)) {
        ShowFieldError(QStringLiteral("Proszę wybrać jednostkę miary!"), cbJm);
        return false;
    }
    return true;
}

void TfrZlcEdc::btProdClick() {
    // Besides the current key and the title, the map carries a group of 0, the same value that
    // TfrProdEdc registers for a product.
    core::TStringMap map{
        {QStringLiteral("_@LOCATE#"), FieldValue(QStringLiteral("FK_PRD"))},
        {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz asortyment do produkcji ")},
        {QStringLiteral("ZALEZNA"), QStringLiteral("1")},
        {QStringLiteral("GRUPA_PROD"), QStringLiteral("0")}};
    if (Interface::EdcChooseSimple<TfmProdLst>(this, &map, edProd, &Values,
                                               QStringLiteral("FK_PRD"), QStringLiteral("PRODUKTY"),
                                               kProductDisplay, QStringLiteral("ID")) <= 0)
        return;
    // This runs only after a successful choice, because it reads the new product's key back from
    // Values. The unit selected so far is handed over as well, so it has to be read before the box
    // is changed.
    SelectDefaultUnit(cbJm, kUnitsSql, core::SelectedId(cbJm), QStringLiteral("PRODUKTY"),
                      QStringLiteral("ID"), FieldValue(QStringLiteral("FK_PRD")));
}

void TfrZlcEdc::sbMasClick() {
    core::TStringMap map{{QStringLiteral("_@LOCATE#"), FieldValue(QStringLiteral("ID_MAS_ZLC"))},
                         {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz maszynę ")},
                         {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
    if (core::CallModuleService(core::ModuleServices().machines.MachineList, 0, &map,
                                static_cast<QWidget*>(this)) != 1)
        return;
    // The chosen machine's key goes to Values and its code to the lookup. Nothing else on the form
    // depends on the machine, so the result is not used.
    Interface::ApplyChosenKey(map, edMas, &Values, QStringLiteral("ID_MAS_ZLC"),
                              QStringLiteral("MASZYNY"), QStringLiteral("KOD_MAS"),
                              QStringLiteral("ID_MAS"));
}

// Removes the machine from the order. Validate does not ask for one, so the order can still be
// saved afterwards.
void TfrZlcEdc::lbtPrzUsClick() {
    ClearLink(edMas, QStringLiteral("ID_MAS_ZLC"), false);
}

}  // namespace production
