/*
 * Edits one stock issue in its three kinds: an internal issue, an external issue and a transfer to
 * another warehouse. A new document already has a header row while it is edited, so its kind,
 * number, date, target and issuer are written there as they change, whereas the receiver, cost
 * centre and remarks wait for the save. The kind, held by the radio buttons, decides the number,
 * the visible boxes and the checks. On saving, Validate and BeforeSave prepare the values, and
 * AfterSave settles a clash of numbers and then either makes the transfer receipt or brings the
 * reservations in line.
 */
#include "warehouse/ufrMagWz.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/TxDataSet.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/ReceiptControls.h"
#include "warehouse/WarehouseModuleSql.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uLogMagPz.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrMagWzPoz.h"

namespace warehouse {

namespace {

// Indexed by the radio button ids, so the order must match the captions in the constructor: 0 is
// RW, 1 is WZ, 2 is MM-. The texts are also what TYP_WZ stores and what the number check compares.
const QString kKinds[] = {QStringLiteral("RW"), QStringLiteral("WZ"), QStringLiteral("MM-")};

}  // namespace

// Builds the window in the state of a new RW, with the first kind checked and the target warehouse
// hidden. The signals are connected last, so building the boxes sets off no handler.
TfrMagWz::TfrMagWz(const QString& id, core::TStringMap* params, QWidget* owner)
    : StockDocumentEditor(id, params, owner,
                          {QStringLiteral("WZ"), QStringLiteral("Wydanie części"),
                           QStringLiteral("Edycja wydania części"),
                           QStringLiteral("Błąd przy tworzeniu ID nowego WZ")}) {
    setObjectName(QStringLiteral("TfrMagWz"));
    setWindowTitle(QStringLiteral("Wydanie"));
    auto* column = new QVBoxLayout(paClient);
    column->setContentsMargins(8, 8, 8, 8);

    auto* top = new QHBoxLayout;
    rgTypWz = new QGroupBox(QStringLiteral("Dokument rozchodu"), paClient);
    rgTypWz->setObjectName(QStringLiteral("rgTypWz"));
    rgTypWzButtons = new QButtonGroup(rgTypWz);
    auto* kinds = new QVBoxLayout(rgTypWz);
    int index = 0;
    for (const char* caption : {"wewnetrzny", "zewnętrzny", "MM-"}) {
        auto* radio = new QRadioButton(QString::fromUtf8(caption), rgTypWz);
        // The button ids run from 0 in the order of the captions; KindIndex returns them and the
        // code tests 2 for a transfer.
        rgTypWzButtons->addButton(radio, index++);
        kinds->addWidget(radio);
    }
    rgTypWzButtons->button(0)->setChecked(true);
    top->addWidget(rgTypWz);

    auto* header = new QGridLayout;
    int row = 0;
    newNumberBox();
    header->addWidget(new QLabel(QStringLiteral(" Numer:"), paClient), row, 0);
    header->addWidget(xedNumer, row++, 1);
    newDateBox();
    header->addWidget(new QLabel(QStringLiteral(" Data wydania:"), paClient), row, 0);
    header->addWidget(dtpData, row++, 1, Qt::AlignLeft);
    newWarehouseLabel();
    header->addWidget(new QLabel(QStringLiteral("Magazyn:"), paClient), row, 0);
    header->addWidget(edMgz, row++, 1);
    laMagazyn = new QLabel(QStringLiteral("Magazyn docelowy:"), paClient);
    cbMagazyn = new TXComboBox(paClient);
    cbMagazyn->setObjectName(QStringLiteral("cbMagazyn"));
    header->addWidget(laMagazyn, row, 0);
    header->addWidget(cbMagazyn, row++, 1);
    header->setColumnStretch(1, 1);
    top->addLayout(header, 1);
    column->addLayout(top);

    newBarcodePanel();
    column->addWidget(paKres);

    auto* items = new QGroupBox(QStringLiteral("Pozycje"), paClient);
    auto* itemsRow = new QHBoxLayout(items);
    newItemsList(items, "dbgPozWz", kIssueItemColumns, "cze_nazwa_pwz", 200,
                 QStringLiteral("id_pwz"));
    itemsRow->addWidget(dbgPoz, 1);
    auto* itemButtons = new QVBoxLayout;
    newItemButtons(items);
    for (QWidget* button : {sbDodaj, sbEdytuj, sbUsun})
        itemButtons->addWidget(button);
    itemButtons->addStretch(1);
    itemsRow->addLayout(itemButtons);
    column->addWidget(items, 1);

    auto* people = new QGridLayout;
    row = 0;
    edWystawil = NewReceiptEdit(paClient, "edWystawil", 255);
    SpeedButton1 =
        NewDocumentButton(paClient, "SpeedButton1", QString(), QStringLiteral("edit-find"),
                          QStringLiteral("Wybierz Pracownika"));
    auto* issuerRow = new QHBoxLayout;
    issuerRow->addWidget(edWystawil, 1);
    issuerRow->addWidget(SpeedButton1);
    people->addWidget(new QLabel(QStringLiteral("Wystawił:"), paClient), row, 0);
    people->addLayout(issuerRow, row++, 1);
    laOdebral = new QLabel(QStringLiteral("Odebrał:"), paClient);
    edOdebral = NewReceiptEdit(paClient, "edOdebral", 255);
    sbSzukajOdebral =
        NewDocumentButton(paClient, "sbSzukajOdebral", QString(), QStringLiteral("edit-find"),
                          QStringLiteral("Wybierz Pracownika"));
    auto* receiverRow = new QHBoxLayout;
    receiverRow->addWidget(edOdebral, 1);
    receiverRow->addWidget(sbSzukajOdebral);
    people->addWidget(laOdebral, row, 0);
    people->addLayout(receiverRow, row++, 1);
    edCks = NewReceiptEdit(paClient, "edCks", 50);
    // Read-only because the save takes the id in m_costCentre and not this text; only the two
    // buttons beside it change both together.
    edCks->setReadOnly(true);
    sbCks = NewDocumentButton(paClient, "sbCks", QString(), QStringLiteral("edit-find"),
                              QStringLiteral("Wybierz centrum kosztów"));
    lbtCksUs = NewDocumentButton(paClient, "lbtCksUs", QStringLiteral("Usuń powiązanie"),
                                 QStringLiteral("edit-clear"));
    auto* centreRow = new QHBoxLayout;
    centreRow->addWidget(edCks, 1);
    centreRow->addWidget(sbCks);
    centreRow->addWidget(lbtCksUs);
    people->addWidget(new QLabel(QStringLiteral("Centrum kosztów"), paClient), row, 0);
    people->addLayout(centreRow, row++, 1);
    newRemarksBox();
    meUwagi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    people->addWidget(new QLabel(QStringLiteral("Uwagi:"), paClient), row, 0, Qt::AlignTop);
    people->addWidget(meUwagi, row++, 1);
    people->setColumnStretch(1, 1);
    column->addLayout(people);
    ShowTargetWarehouse(false);
    resize(900, 660);

    // Each typed character of the issuer and receiver passes through FilterKey before it reaches
    // the box.
    for (TXEdit* edit : {edWystawil, edOdebral})
        core::Connect(edit, &TXEdit::OnKeyPress, this,
                      [](QChar& key) { key = core::FilterKey(key); });
    // idClicked is emitted for the user's clicks only. When setKind checks a button from code, no
    // handler runs, so loading a document does not renumber it and rgTypWzChange does not call
    // itself.
    core::Connect(rgTypWzButtons, &QButtonGroup::idClicked, this, [this] { rgTypWzChange(); });
    // activated reports only the user's choice, so filling the list or preselecting an entry
    // writes nothing into the header.
    core::Connect(cbMagazyn, &QComboBox::activated, this, [this] { storeTarget(); });
    core::Connect(edWystawil, &QLineEdit::editingFinished, this, [this] { storeIssuer(); });
    // Text set by code does not emit editingFinished, so a picked issuer has to be stored
    // explicitly. Storing it again after a cancelled pick does nothing, as the text is unchanged.
    core::Connect(SpeedButton1, &QAbstractButton::clicked, this, [this] {
        PickEmployeeIntoEdit(edWystawil, this);
        storeIssuer();
    });
    // The receiver is not written into the header at once; it goes with the save through its
    // registered control.
    core::Connect(sbSzukajOdebral, &QAbstractButton::clicked, this,
                  [this] { PickEmployeeIntoEdit(edOdebral, this); });
    core::Connect(sbCks, &QAbstractButton::clicked, this, &TfrMagWz::sbCksClick);
    core::Connect(lbtCksUs, &QAbstractButton::clicked, this, &TfrMagWz::lbtCksUsClick);
}

int TfrMagWz::ExecuteNew(const QString& warehouseId, QWidget* owner) {
    const QString warehouse = core::SqlId(warehouseId);
    // The warehouse travels as a preset value for ID_MGZ_WZ; an id that SqlId leaves empty becomes
    // warehouse 1.
    core::TStringMap params{
        {QStringLiteral("_@VAL#ID_MGZ_WZ"), warehouse.isEmpty() ? QStringLiteral("1") : warehouse}};
    return RunReceiptEditor<TfrMagWz>(QStringLiteral("0"), &params, owner);
}

int TfrMagWz::ExecuteEdit(const QString& documentId, QWidget* owner) {
    return RunReceiptEditor<TfrMagWz>(core::SqlId(documentId), nullptr, owner);
}

// Binds the columns of WZ to the boxes. Those registered without a box have no widget to be read
// from: AfterLoad, the numbering and BeforeSave supply their values.
int TfrMagWz::SetControls() {
    RegisterControl(QStringLiteral("NUMER_WZ"), QString(), core::TD_TEKST, xedNumer);
    // The bare sequence number behind the printed NUMER_WZ; AfterSave compares this one to find a
    // clash.
    RegisterControl(QStringLiteral("NUMER"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("DATA_WZ"), QString(), core::TD_DATA, dtpData);
    RegisterControl(QStringLiteral("WYSTAWIL_WZ"), QString(), core::TD_TEKST, edWystawil);
    RegisterControl(QStringLiteral("UWAGI_WZ"), QString(), core::TD_TEKST, meUwagi);
    RegisterControl(QStringLiteral("ODEBRAL_WZ"), QString(), core::TD_TEKST, edOdebral);
    RegisterControl(QStringLiteral("ID_MGZ_WZ"), QStringLiteral("1"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("TYP_WZ"), QStringLiteral("RW"), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("ID_MGZDOC_WZ"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("FK_CKS_WZ"), QString(), core::TD_ID, nullptr);
    return 1;
}

// The header row starts as an RW whatever the user picks later, which is why AfterLoad sets kind 0
// for a new document.
int TfrMagWz::createHeaderRow(const QString& warehouseId, const NewDocumentTexts& texts) {
    return CreateRwDocument(warehouseId, &texts);
}

bool TfrMagWz::takeNumber(const QString& kind, QString& number, QString& sequence) {
    // An existing document has no header row in the making, so the base class alone answers.
    if (!IsNew)
        return StockDocumentEditor::takeNumber(kind, number, sequence);
    // Nothing is written into a document another workstation took over.
    if (RefuseTakenOver())
        return false;
    // Number, kind, date and target go into the header in one call, so the row does not carry the
    // number of one kind with the text of another. Only a result of 1 counts as a number taken.
    return StoreIssueKind(Id, kind, dtpData->date(), targetId(), number, sequence) == 1;
}

QString TfrMagWz::targetId() const {
    // A transfer goes to the chosen warehouse; an RW or WZ names its own warehouse as target, the
    // same rule that BeforeSave follows.
    return KindIndex() == 2 ? core::SelectedComboId(cbMagazyn) : m_sourceId;
}

void TfrMagWz::storeTarget() {
    // An existing document's target is fixed, so only a new one is written, and only while this
    // workstation still holds it.
    if (IsNew && !RefuseTakenOver())
        StoreIssueTarget(Id, targetId());
}

void TfrMagWz::storeIssuer() {
    const QString issuer = edWystawil->text();
    // editingFinished comes on Enter and again when the box loses focus, so an unchanged name is
    // left out before the database is asked about a takeover.
    if (!IsNew || issuer == m_storedIssuer || RefuseTakenOver())
        return;
    // Remembered only after a successful write, so a name that failed to be stored is tried again
    // the next time the box is left.
    if (StoreIssueIssuer(Id, issuer) == 1)
        m_storedIssuer = issuer;
}

// Brings the window in line with the header row. The source warehouse comes first because it fills
// the target list, in which an existing transfer's target is then selected.
int TfrMagWz::AfterLoad(core::TStringMap& values) {
    core::TStringMap row;
    SelectRowSilent(row,
                    QStringLiteral(" select * from WZ where id_wz = ") + Id + QLatin1Char(' '));
    SetSourceWarehouse(core::PeekMapValue(&row, QStringLiteral("ID_MGZ_WZ")));
    values[QStringLiteral("ID_MGZ_WZ")] = m_sourceId;
    if (IsNew) {
        // Runs before the issuer is stored below, which takes WYSTAWIL_WZ from the same values.
        loadNewHeader(values, row, QStringLiteral("WZ"), QStringLiteral("WYSTAWIL_WZ"));
        setKind(0);
        // The issuer the window shows is the header's from the start.
        if (StoreIssueIssuer(Id, values[QStringLiteral("WYSTAWIL_WZ")]) == 1)
            m_storedIssuer = values[QStringLiteral("WYSTAWIL_WZ")];
    } else {
        // The kind and the set of items of an existing document are fixed: nothing is added or
        // deleted. The edit button is left alone, since an item still has details that can change.
        freezeExisting(values);
        sbDodaj->setEnabled(false);
        sbUsun->setEnabled(false);
        rgTypWz->setEnabled(false);
        const QString kind = core::PeekMapValue(&row, QStringLiteral("TYP_WZ")).trimmed();
        // A stored kind other than "WZ" or "MM-", a blank one included, shows as RW.
        setKind(kind == QLatin1String("WZ") ? 1 : kind == QLatin1String("MM-") ? 2 : 0);
        // Only a transfer has a target to select. The other kinds store their own warehouse there,
        // and the list leaves that one out.
        if (KindIndex() == 2)
            core::SelectByComboId(
                cbMagazyn, core::SqlId(core::PeekMapValue(&row, QStringLiteral("ID_MGZDOC_WZ"))));
        const QString centre = core::SqlId(core::PeekMapValue(&row, QStringLiteral("FK_CKS_WZ")));
        // The word NULL stands for no cost centre and is what BeforeSave passes on; the box stays
        // blank then.
        m_costCentre = centre.isEmpty() ? QStringLiteral("NULL") : centre;
        if (!centre.isEmpty())
            edCks->setText(core::SelectField(QStringLiteral("CENTRUM_KOSZTOW"),
                                             QStringLiteral("ID"), centre, QStringLiteral("KOD")));
    }
    return 1;
}

// Keeps the id that showWarehouse returns, not the one passed in, so the label, the saved
// ID_MGZ_WZ and the target list agree.
void TfrMagWz::SetSourceWarehouse(const QString& warehouseId) {
    m_sourceId = showWarehouse(warehouseId);
    FillTargetWarehouses(m_sourceId);
}

void TfrMagWz::FillTargetWarehouses(const QString& sourceId) {
    QString source = core::SqlId(sourceId);
    if (source.isEmpty())
        source = QStringLiteral("1");
    // The source itself is left out in both cases, as a transfer needs another warehouse. For an
    // existing document inactive warehouses are listed too, because its target may have been
    // switched off since.
    QString sql =
        IsNew ? QStringLiteral(
                    "select id_mgz, nazwa_mgz from magazyny where "
                    "aktywny_mgz = true and id_mgz <> ") +
                    source
              : QStringLiteral("select id_mgz, nazwa_mgz from magazyny where id_mgz <> ") + source;
    // The user's warehouses not read (told): no target rather than every warehouse.
    try {
        // Each condition narrows the list further with "and". Asking for them can itself read the
        // database, hence the loop inside the try.
        for (const QString& condition : UserWarehousesConditions(
                 QStringLiteral("Magazyn: cele MM-"), QStringLiteral("id_mgz")))
            sql += QStringLiteral(" and ") + condition;
    } catch (const platform::db::DbError& e) {
        core::ShowReadFailure(e);
        // An empty list also bars the transfer: rgTypWzChange falls back to RW when it finds no
        // entry, and Validate accepts no blank target.
        cbMagazyn->clear();
        return;
    }
    core::FillComboWithComboIds(cbMagazyn, sql, QStringLiteral("1"), QString(), QString());
}

void TfrMagWz::ShowTargetWarehouse(bool show) {
    laMagazyn->setVisible(show);
    cbMagazyn->setVisible(show);
    // An existing transfer shows its target but cannot change it.
    cbMagazyn->setEnabled(show && IsNew);
}

int TfrMagWz::KindIndex() const {
    const int id = rgTypWzButtons->checkedId();
    // checkedId gives -1 when no button is checked. That counts as RW, which also keeps KindText
    // inside its array.
    return id < 0 ? 0 : id;
}

QString TfrMagWz::KindText() const {
    return kKinds[KindIndex()];
}

// Checks the button and shows the boxes that belong to the kind: a transfer has a target warehouse
// and no receiver, the other two the reverse. It neither renumbers nor writes anything, so
// AfterLoad can use it.
void TfrMagWz::setKind(int index) {
    rgTypWzButtons->button(index)->setChecked(true);
    ShowTargetWarehouse(index == 2);
    for (QWidget* receiver : {static_cast<QWidget*>(laOdebral), static_cast<QWidget*>(edOdebral),
                              static_cast<QWidget*>(sbSzukajOdebral)})
        receiver->setVisible(index != 2);
}

void TfrMagWz::rgTypWzChange() {
    // The list leaves out the source, so it is empty when there is no second warehouse to send to.
    // The choice then goes back to RW, even if WZ was chosen before.
    if (KindIndex() == 2 && cbMagazyn->count() == 0) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Do utworzenia dokumentu MM potrzebny jest więcej niż "
                                       "jeden magazyn."));
        setKind(0);
    } else {
        // The button is already checked by the click; this call is needed for showing and hiding
        // the boxes.
        setKind(KindIndex());
    }
    // Needed in the refused case too, as the kind may have gone from WZ to RW and the number
    // depends on the kind.
    Renumber();
}

void TfrMagWz::Renumber() {
    renumberAs(KindText());
}

QString TfrMagWz::documentKind() const {
    return KindText();
}

void TfrMagWz::RefreshItems() {
    // Ordered by key, so that reloading after a change leaves the rows in the same order.
    reloadItemRows(QStringLiteral("select * from qPozycjeWz where id_wz_pwz = ") + Id +
                   QStringLiteral(" order by id_pwz"));
}

int TfrMagWz::openNewItem(const QString& partId) {
    // The kind goes along because the item editor asks about minimum stock for issues but not for
    // transfers.
    return TfrMagWzPoz::AddItem(Id, partId, KindIndex(), this);
}

int TfrMagWz::openItem(const QString& itemId) {
    return TfrMagWzPoz::EditItem(itemId, KindIndex(), this);
}

int TfrMagWz::deleteItemRow(const QString& itemId) {
    return DeleteIssueItem(itemId);
}

void TfrMagWz::itemsChanged() {
    RefreshItems();
}

void TfrMagWz::sbCksClick() {
    core::TStringMap map;
    // A result of 0 or less means nothing was picked, and the present cost centre stays.
    const int id = PickCostCentre(&map, this);
    if (id <= 0)
        return;
    // Not read (told), the document keeps its cost centre rather than show a blank one.
    QString code;
    if (!core::ReadWhole([&] {
            code = core::SelectField(QStringLiteral("CENTRUM_KOSZTOW"), QStringLiteral("ID"),
                                     QString::number(id), QStringLiteral("KOD"));
        }))
        return;
    // The id and the shown code change together, and only after the code was read.
    m_costCentre = QString::number(id);
    edCks->setText(code);
}

void TfrMagWz::lbtCksUsClick() {
    edCks->clear();
    // Clearing the box alone would still save the old link, since the save reads this field.
    m_costCentre = QStringLiteral("NULL");
}

// Stops at the first fault and shows only that one. The number comes first, then the target, the
// items and the people, which follows the window from top to bottom.
bool TfrMagWz::Validate() {
    if (!checkNumberRead())
        return false;
    const int kind = KindIndex();
    // An empty combo gives no id, which converts to 0 and is refused like a missing choice.
    if (kind == 2 && core::SelectedComboId(cbMagazyn).toLongLong() <= 0) {
        ShowFieldError(QStringLiteral("Proszę wybrać magazyn docelowy!"), cbMagazyn);
        return false;
    }
    if (!checkHasItems(QStringLiteral("pozycje_wz"), QStringLiteral("id_wz_pwz"),
                       QStringLiteral("Brak pozycji w WZ")))
        return false;
    if (edWystawil->text().trimmed().isEmpty()) {
        ShowFieldError(QStringLiteral("Brak osoby wystawiającej!"), edWystawil);
        return false;
    }
    // A transfer has no receiver and its box is hidden, so a message there would point at nothing
    // visible.
    if (kind != 2 && edOdebral->text().trimmed().isEmpty()) {
        ShowFieldError(QStringLiteral("Brak osoby odbierającej!"), edOdebral);
        return false;
    }
    return true;
}

// Fills the columns that have no box of their own from the window's state.
int TfrMagWz::BeforeSave(core::TStringMap& values) {
    values[QStringLiteral("TYP_WZ")] = KindText();
    values[QStringLiteral("NUMER_WZ")] = xedNumer->text();
    // An RW or WZ stores its own warehouse as the target.
    values[QStringLiteral("ID_MGZDOC_WZ")] =
        KindIndex() == 2 ? core::SelectedComboId(cbMagazyn) : m_sourceId;
    values[QStringLiteral("FK_CKS_WZ")] = m_costCentre;
    return 1;
}

// Runs inside the save: returning 0 stops it and 1 lets it end. The number is settled first,
// because the transfer receipt and the reservations should follow a document that has its final
// number.
int TfrMagWz::AfterSave() {
    // Another workstation may have taken this number meanwhile: the next one is stored.
    const QString kind = KindText();
    const QDate day = dtpData->date();
    // A read the database refused is no answer ("number free", "no reservations"): the save
    // stops and is rolled back, its cause told once after the rollback.
    const core::DatabaseFailureMark failures;
    // Numbers run per kind and month. For an RW with sequence 12 dated in March, only another RW
    // of that March with 12 clashes; a WZ with 12 or an RW of April does not. The document itself
    // is left out by its id.
    core::TStringMap taken;
    if (SelectRowSilent(
            taken, QStringLiteral(" select count(*) as N from wz where typ_wz = ") +
                       core::TextLiteral(kind) + QStringLiteral(" and year( data_wz ) = ") +
                       QString::number(day.year()) + QStringLiteral(" and month( data_wz ) = ") +
                       QString::number(day.month()) + QStringLiteral(" and numer = ") +
                       IdLiteral(core::SqlId(Values[QStringLiteral("NUMER")])) +
                       QStringLiteral(" and id_wz <> ") + Id + QLatin1Char(' ')) < 0) {
        failures.tellIfFailed();
        return 0;
    }
    if (core::PeekMapValue(&taken, QStringLiteral("N")).toInt() > 0) {
        QString number, sequence;
        // A number not read (told) is not stored blank: the save stops.
        if (GetNextDocumentNumber(number, sequence, kind, Id, QDateTime(day, QTime())) != 1)
            return 0;
        // The printed number and its sequence are written together, as the check above compares
        // only the sequence.
        if (!ExecQuery(QStringLiteral(" update WZ set numer_wz = ") + core::TextLiteral(number) +
                       QStringLiteral(", numer = ") + IdLiteral(sequence) +
                       QStringLiteral(" where id_wz = ") + Id + QLatin1Char(' '))) {
            ReportSaveError(QStringLiteral("Nie mogę zapisać WZ!"));
            return 0;
        }
        // The window and the values follow the row, so they show the number really stored and not
        // the one that was taken.
        Values[QStringLiteral("NUMER")] = sequence;
        xedNumer->setText(number);
    }
    // A transfer ends here: it makes its receipt and does not go on to the reservations.
    if (KindIndex() == 2) {
        // The MM+ is made once; 0 means it exists already.
        if (CreateTransferReceipt(Id) < 0) {
            if (!failures.tell())
                ReportSaveError(QStringLiteral("Nieudane generowanie dokumentu MM+ !"));
            return 0;
        }
        return 1;
    }
    // A negative result is a failure. Unless the database caused it, the message carries the code,
    // for example "-2", to tell the cases apart.
    const int synced = SyncReservationsFromIssue(Id);
    if (synced < 0) {
        // A fault of the database is told by its cause alone.
        if (!failures.tell())
            ReportSaveError(QStringLiteral("Nie mogę zapisać WZ!"), QString::number(synced));
        return 0;
    }
    return 1;
}

}  // namespace warehouse
