/*
 * Runs the editing of a stock document: its header row, its items and its number. Prepare supplies
 * the table, key and titles, CreateNewId has the subclass make the header row, and Execute loads
 * the items once the base editor has opened the header. The item actions pass RefuseTakenOver,
 * call a subclass's hook and go on to itemsChanged only when the hook returns 1. The builders
 * create controls and the data set that other methods use without a null check, so a subclass has
 * to call them before the document opens.
 */
#include "warehouse/StockDocumentEditor.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/UserSession.h"
#include "core/uLogAppCtl.h"
#include "framework/TxDataSet.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/StoredValue.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/ReceiptControls.h"
#include "warehouse/WarehouseSql.h"

namespace warehouse {

StockDocumentEditor::StockDocumentEditor(const QString& id, core::TStringMap* params,
                                         QWidget* owner, Kind kind)
    : TxfrEdc(id, params, owner), m_kind(std::move(kind)) {}

int StockDocumentEditor::Prepare() {
    TableName = m_kind.table;
    // The key column follows from the table's name: "PZ" gives "ID_PZ".
    KeyField = QStringLiteral("ID_") + m_kind.table;
    TitleNew = m_kind.titleNew;
    TitleEdit = m_kind.titleEdit;
    // A document open on another workstation is not edited here.
    if (!IsNew && !core::ClaimDocument(TableName, Id))
        return -1;
    return 1;
}

int StockDocumentEditor::CreateNewId() {
    // The preset is looked up under a name made from the table, such as ID_MGZ_PZ. When SqlId
    // leaves nothing of it, the document goes to warehouse 1.
    const QString warehouse = core::SqlId(PresetValue(QStringLiteral("ID_MGZ_") + m_kind.table));
    const NewDocumentTexts texts{
        QStringLiteral("Nie można dodać dokumentu. Prawdopodobnie trwa dodawanie dokumentu "
                       "na innym stanowisku. "),
        m_kind.numberFailure};
    const int id = createHeaderRow(warehouse.isEmpty() ? QStringLiteral("1") : warehouse, texts);
    // createHeaderRow has shown the failure by now, so the flag marks it as told. An id of 0 and a
    // negative one both become -1.
    NewIdFailureShown = id <= 0;
    return id > 0 ? id : -1;
}

void StockDocumentEditor::newNumberBox() {
    xedNumer = NewReceiptEdit(paClient, "xedNumer", 50);
    // Disabled because the number comes from the header row or from renumberAs and is not typed
    // in.
    xedNumer->setEnabled(false);
}

void StockDocumentEditor::newDateBox() {
    dtpData = new TXDateTimePicker(paClient);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    // Set before the handler is connected, so that filling in today's date does not call
    // dtpDataChange.
    dtpData->setDate(platform::clock::Today());
    core::Connect(dtpData, &TXDateTimePicker::dateChanged, this,
                  &StockDocumentEditor::dtpDataChange);
}

void StockDocumentEditor::newWarehouseLabel() {
    edMgz = new QLabel(paClient);
    edMgz->setObjectName(QStringLiteral("edMgz"));
}

void StockDocumentEditor::newRemarksBox() {
    meUwagi = new LimitedMemo(1024, paClient);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setFixedHeight(50);
    core::InstallKeyFilter(meUwagi);
}

void StockDocumentEditor::newBarcodePanel() {
    paKres = new QWidget(paClient);
    paKres->setObjectName(QStringLiteral("paKres"));
    auto* barcode = new QHBoxLayout(paKres);
    barcode->setContentsMargins(0, 4, 0, 4);
    barcode->addWidget(new QLabel(QStringLiteral("Kod kreskowy:"), paKres));
    edKodKres = NewReceiptEdit(paKres, "edKodKres", 50);
    barcode->addWidget(edKodKres);
    laKodInfo = new QLabel(paKres);
    laKodInfo->setObjectName(QStringLiteral("laKodInfo"));
    laKodInfo->setStyleSheet(QStringLiteral("color: red"));
    barcode->addWidget(laKodInfo, 1);
    core::Connect(edKodKres, &QLineEdit::returnPressed, this, &StockDocumentEditor::edKodKresEnter);
    // textEdited comes from the user's typing only, so the message stays when addItem clears the
    // box and goes at the next keystroke.
    core::Connect(edKodKres, &QLineEdit::textEdited, laKodInfo, &QLabel::clear);
}

void StockDocumentEditor::newItemsList(QWidget* parent, const char* name,
                                       const std::vector<DocumentItemColumn>& columns,
                                       const char* wideField, int wideWidth, const QString& key) {
    dbgPoz = NewItemsGrid(parent, name, columns, wideField, wideWidth);
    qPoz = new TxDataSet(this);
    qPoz->AddGrid(dbgPoz);
    // Editing, deleting, reloading and counting items all use this column name, so the list has to
    // be built before any of them runs.
    m_itemKey = key;
    core::Connect(dbgPoz, &QAbstractItemView::doubleClicked, this, &StockDocumentEditor::EditItem);
}

void StockDocumentEditor::newItemButtons(QWidget* parent) {
    sbDodaj =
        NewDocumentButton(parent, "sbDodaj", QStringLiteral("Dodaj"), QStringLiteral("list-add"));
    sbEdytuj = NewDocumentButton(parent, "sbEdytuj", QStringLiteral("Edytuj"),
                                 QStringLiteral("document-edit"));
    sbUsun =
        NewDocumentButton(parent, "sbUsun", QStringLiteral("Usuń"), QStringLiteral("list-remove"));
    // A lambda, because clicked carries a bool and AddItem wants a part id; the empty id opens the
    // item editor with no part chosen.
    core::Connect(sbDodaj, &QAbstractButton::clicked, this, [this] { AddItem(QString()); });
    core::Connect(sbEdytuj, &QAbstractButton::clicked, this, &StockDocumentEditor::EditItem);
    core::Connect(sbUsun, &QAbstractButton::clicked, this, &StockDocumentEditor::DeleteItem);
}

void StockDocumentEditor::reloadItemRows(const QString& sql) {
    ReloadItems(qPoz, sql, m_itemKey);
}

void StockDocumentEditor::loadNewHeader(core::TStringMap& values, const core::TStringMap& row,
                                        const QString& suffix, const QString& personField) {
    // With suffix "PZ" the columns are NUMER_PZ and DATA_PZ; NUMER has no suffix and is copied
    // beside them.
    const QString number = QStringLiteral("NUMER_") + suffix;
    values[number] = core::PeekMapValue(&row, number);
    values[QStringLiteral("NUMER")] = core::PeekMapValue(&row, QStringLiteral("NUMER"));
    values[QStringLiteral("DATA_") + suffix] =
        platform::clock::Today().toString(platform::db::shortDateFormat());
    values[personField] = core::UserSession().Login;
}

void StockDocumentEditor::freezeExisting(core::TStringMap& values) {
    dtpData->setEnabled(false);
    // showEvent and addItem test this panel, so hiding it also keeps them from moving the focus to
    // the bar-code box.
    paKres->hide();
    // A blank number is stored as 0; any whole number read (past 32 bits too) as read.
    bool ok = false;
    // Empty text fails to convert and becomes "0", and so does "000", which reads as zero; " 12 "
    // reads as 12 and keeps its text.
    const qlonglong sequence =
        core::PeekMapValue(&values, QStringLiteral("NUMER")).trimmed().toLongLong(&ok);
    if (!ok || sequence == 0)
        values[QStringLiteral("NUMER")] = QStringLiteral("0");
}

QString StockDocumentEditor::showWarehouse(const QString& warehouseId) {
    const QString id = core::SqlId(warehouseId);
    const QString warehouse = id.isEmpty() ? QStringLiteral("1") : id;
    edMgz->setText(WarehouseName(warehouse));
    // The id after the fallback is returned, so that the caller works with the same warehouse as
    // the label shows.
    return warehouse;
}

int StockDocumentEditor::Execute() {
    if (TxfrEdc::Execute() != 1)
        return -1;
    // The items (and what they make) over what the header row stored, before the window
    // shows: not shown either when their list was not read to its end. What they make is part
    // of the opening, no change of the clerk's.
    const StoredValue::LoadScope opening;
    // itemsChanged has to come first, as ReadCut is asked about the list it has just loaded.
    if (!core::ReadWhole([this] { itemsChanged(); }) || qPoz->ReadCut())
        return -1;
    return 1;
}

void StockDocumentEditor::showEvent(QShowEvent* event) {
    TxfrEdc::showEvent(event);
    if (!paKres->isHidden())
        edKodKres->setFocus();
}

void StockDocumentEditor::AddItem(const QString& partId) {
    // edKodKresEnter makes this check before it looks up the code and then calls addItem directly,
    // so that one scan is not checked twice.
    if (!RefuseTakenOver())
        addItem(partId);
}

void StockDocumentEditor::addItem(const QString& partId) {
    if (openNewItem(partId) == 1)
        itemsChanged();
    // Done after a cancelled item as well, so that the next scan starts in an empty, focused box.
    if (!paKres->isHidden()) {
        edKodKres->clear();
        edKodKres->setFocus();
    }
}

void StockDocumentEditor::EditItem() {
    // The row is tested first, so a double click or button press without a current item ends
    // before RefuseTakenOver is asked.
    if (qPoz->IsEmpty() || qPoz->CurrentRow() < 0 || RefuseTakenOver())
        return;
    if (openItem(qPoz->FieldText(m_itemKey)) == 1)
        itemsChanged();
}

bool StockDocumentEditor::DeleteItem() {
    // DeleteItem is public, so the button's state is tested here too: while it is disabled, a call
    // from elsewhere deletes nothing either.
    if (!sbUsun->isEnabled() || qPoz->IsEmpty() || qPoz->CurrentRow() < 0 || RefuseTakenOver())
        return false;
    if (!ConfirmItemDelete())
        return false;
    if (deleteItemRow(qPoz->FieldText(m_itemKey)) != 1)
        return false;
    itemsChanged();
    return true;
}

void StockDocumentEditor::edKodKresEnter() {
    if (RefuseTakenOver())
        return;
    const QString part = PartFromBarcodeBox(edKodKres, laKodInfo);
    if (!part.isEmpty())
        addItem(part);
}

bool StockDocumentEditor::takeNumber(const QString& kind, QString& number, QString& sequence) {
    // The picker gives a day only; with an empty QTime the moment passed on is that day's
    // midnight.
    return GetNextDocumentNumber(number, sequence, kind, Id, QDateTime(dtpData->date(), QTime())) ==
           1;
}

bool StockDocumentEditor::renumberAs(const QString& kind) {
    QString number, sequence;
    // A number not read (told) leaves the box empty: the save reads it again first.
    m_numberRead = takeNumber(kind, number, sequence);
    // Written whatever takeNumber returned, so that a number taken for the former date does not
    // stay beside the new one.
    Values[QStringLiteral("NUMER")] = sequence;
    xedNumer->setText(number);
    return m_numberRead;
}

bool StockDocumentEditor::checkNumberRead() {
    // When the last number was read this returns at once. Otherwise renumberAs tries again and
    // sets m_numberRead, so a second save after a successful retry does not take another number.
    return m_numberRead || renumberAs(documentKind());
}

// isVisible keeps a date set during loading from taking a number, and IsNew protects the number of
// an existing document. A change within the same month renumbers as well.
void StockDocumentEditor::dtpDataChange() {
    // A new document takes the next number of its date's month.
    if (isVisible() && IsNew)
        renumberAs(documentKind());
}

bool StockDocumentEditor::checkHasItems(const QString& itemsTable, const QString& linkColumn,
                                        const QString& message) {
    core::TStringMap items;
    const core::DatabaseFailureMark failures;
    if (SelectRowSilent(items, QStringLiteral(" select count(") + m_itemKey +
                                   QStringLiteral(") as N from ") + itemsTable +
                                   QStringLiteral(" where ") + linkColumn + QStringLiteral(" = ") +
                                   Id + QLatin1Char(' ')) < 0) {
        failures.tellIfFailed();
        // A failed count also stops the caller, but without the message about missing items, since
        // nothing is known about them.
        return false;
    }
    // A count returns a row even when nothing matches, so a document without items shows as "0"
    // and not as a missing row.
    if (core::PeekMapValue(&items, QStringLiteral("N")) == QStringLiteral("0")) {
        ShowFieldError(message, sbDodaj);
        return false;
    }
    return true;
}

}  // namespace warehouse
