/*
 * Edits the header of one stock-taking and hosts the list of its items. The constructor builds the
 * controls and links the warehouse box to its foreign key, Prepare names the table and key, and
 * SetControls ties the fields to the controls. A new record gets its row from CreateNewId, so the
 * items tab has an Id to filter by. FK_MGZ has no control of its own: it lives in Values, is shown
 * through edMgz and is changed through sbDostClick, which also writes it to the table.
 */
#include "warehouse/ufrInwEdc.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "warehouse/ufmIwpLst.h"
#include "warehouse/ufmMgzLst.h"

namespace warehouse {

TfrInwEdc::TfrInwEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrInwEdc"));
    edMgz = new QLineEdit(paClient);
    edMgz->setObjectName(QStringLiteral("edMgz"));
    edMgz->setReadOnly(true);
    sbDost =
        new platform::ui::TFlatButton(QStringLiteral("Wybierz magazyn"),
                                      platform::ui::Icon(QStringLiteral("edit-find")), paClient);
    sbDost->setObjectName(QStringLiteral("sbDost"));
    edNazwa = new TXEdit(paClient);
    edNazwa->setObjectName(QStringLiteral("edNazwa"));
    edNazwa->SetLengthLimit(255);
    edNazwa->setMinimumWidth(360);
    dtpData = new TXDateTimePicker(paClient);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setShowCheckBox(false);
    dtpData->setDate(platform::clock::Today());
    ckZak = new QCheckBox(QStringLiteral("Zakończono"), paClient);
    ckZak->setObjectName(QStringLiteral("ckZak"));

    auto* grid = new QGridLayout(paClient);
    grid->addWidget(new QLabel(QStringLiteral("Magazyn:"), paClient), 0, 0, Qt::AlignRight);
    auto* warehouseRow = new QHBoxLayout;
    warehouseRow->addWidget(edMgz, 1);
    warehouseRow->addWidget(sbDost);
    grid->addLayout(warehouseRow, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Nazwa:"), paClient), 1, 0, Qt::AlignRight);
    grid->addWidget(edNazwa, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Data:"), paClient), 2, 0, Qt::AlignRight);
    grid->addWidget(dtpData, 2, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Status inwentaryzacji:"), paClient), 3, 0,
                    Qt::AlignRight);
    grid->addWidget(ckZak, 3, 1);
    grid->setColumnStretch(1, 1);

    // TabChanged loads the items for index 0, so this tab has to stay the first one in pcDetails;
    // a tab put before it would get the item list instead.
    tsPozycje = new QWidget;
    tsPozycje->setObjectName(QStringLiteral("tsPozycje"));
    pcDetails->addTab(tsPozycje, QStringLiteral("Pozycje inwentaryzacji"));
    pcDetails->show();
    paDetIn->show();
    resize(760, 600);

    // The box shows NAZWA_MGZ of the MAGAZYNY row whose ID_MGZ equals FK_MGZ. That is why
    // SetControls can register FK_MGZ with a null control: the user sees the name while the number
    // is what gets stored.
    RegisterControlConnection(edMgz, QStringLiteral("FK_MGZ"), QStringLiteral("MAGAZYNY"),
                              QStringLiteral("NAZWA_MGZ"), QStringLiteral("ID_MGZ"), true);
    core::Connect(sbDost, &QAbstractButton::clicked, this, &TfrInwEdc::sbDostClick);
}

// CreateNewId and sbDostClick spell out the same table and key in their own statements, so a
// change of either name has to be made there too.
int TfrInwEdc::Prepare() {
    TableName = QStringLiteral("INWENTARYZACJE");
    KeyField = QStringLiteral("ID_INW");
    TitleNew = QStringLiteral("NOWA INWENTARYZACJA");
    TitleEdit = QStringLiteral("EDYCJA INWENTARYZACJI");
    return 1;
}

int TfrInwEdc::SetControls() {
    RegisterControl(QStringLiteral("NAZWA"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("DATA"), QString(), core::TD_DATA, dtpData);
    // The default warehouse "1" matches the fallback in CreateNewId; keep the two equal, or the
    // field and the freshly inserted row could name different warehouses.
    RegisterControl(QStringLiteral("FK_MGZ"), QStringLiteral("1"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ZAKONCZONO"), QString(), core::TD_LOGICZNY, ckZak);
    return 1;
}

// Inserts the row with its warehouse alone and answers the new ID_INW. A preset FK_MGZ of "4"
// gives a row with warehouse 4; a preset that is missing or no number comes out of SqlId empty and
// falls back to 1.
int TfrInwEdc::CreateNewId() {
    QString warehouseId = core::SqlId(PresetValue(QStringLiteral("FK_MGZ")));
    if (warehouseId.isEmpty())
        warehouseId = QStringLiteral("1");
    const core::TStringMap row{{QStringLiteral("FK_MGZ"), warehouseId}};
    return core::InsertMapGetId(row, QStringLiteral("INWENTARYZACJE"), QStringLiteral("ID_INW"));
}

bool TfrInwEdc::Validate() {
    // A name of spaces alone counts as empty. The trimming is done on a copy for the test, so the
    // text in the box stays as typed.
    if (edNazwa->text().trimmed().isEmpty()) {
        ShowFieldError(QStringLiteral("Pole nazwa nie może być puste!"), edNazwa);
        return false;
    }
    return true;
}

int TfrInwEdc::AfterLoad(core::TStringMap&) {
    return 1;
}

int TfrInwEdc::BeforeSave(core::TStringMap&) {
    return 1;
}

int TfrInwEdc::AfterSave() {
    return 1;
}

void TfrInwEdc::TabChanging(int tabIndex) {
    CloseDetailQuery(tabIndex);
}

void TfrInwEdc::TabChanged(int tabIndex) {
    if (tabIndex != 0)
        return;
    // The list is bound to its parent by field and value: with Id 7 it holds the items whose
    // FK_INW is 7.
    core::TStringMap map{{QStringLiteral("_@FK_FIELD"), QStringLiteral("FK_INW")},
                         {QStringLiteral("_@FK_VALUE"), Id},
                         {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
    Interface::EdcDetListSimple<TfmIwpLst>(&map, this, 0);
}

// The item check runs before the list of warehouses opens, because each item's book quantity was
// read for the warehouse set at that time; another warehouse would leave those figures belonging
// to the old one. An Id that is no number ends the method before it can reach the SQL text.
void TfrInwEdc::sbDostClick() {
    const QString id = core::SqlId(Id);
    if (id.isEmpty())
        return;
    core::TStringMap items;
    const int found =
        core::SelectToMap(&items, QStringLiteral(" select * from INWENTARYZACJE_POZYCJE where "
                                                 "fk_inw = ") +
                                      id + QStringLiteral(" "));
    // Not read (told by SelectToMap) is not "has items".
    if (found < 0)
        return;
    if (found != 0) {
        core::ShowAlert(core::AlertInfo, QStringLiteral("Nie można zmienić magazynu dla "
                                                        "inwentaryzacji z dodanymi pozycjami."));
        return;
    }
    core::TStringMap params{
        {QStringLiteral("_@LOCATE#"), FieldValue(QStringLiteral("FK_MGZ"))},
        {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz magazyn do inwentaryzacji ")}};
    // The chosen id arrives in Values under FK_MGZ and the name in edMgz, so FieldValue below
    // already gives the new warehouse. A result of zero or less leaves the table untouched.
    if (Interface::EdcChooseSimple<TfmMgzLst>(
            this, &params, edMgz, &Values, QStringLiteral("FK_MGZ"), QStringLiteral("MAGAZYNY"),
            QStringLiteral("NAZWA_MGZ"), QStringLiteral("ID_MGZ")) <= 0)
        return;
    // Written at once, so that item editors opened afterwards read the new warehouse.
    const QString warehouseId = core::SqlId(FieldValue(QStringLiteral("FK_MGZ")));
    if (warehouseId.isEmpty())
        return;
    core::UpdateMap({{QStringLiteral("FK_MGZ"), warehouseId}}, QStringLiteral("INWENTARYZACJE"),
                    QStringLiteral(" where id_inw = ") + id + QStringLiteral(" "));
}

}  // namespace warehouse
