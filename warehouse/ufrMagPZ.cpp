/*
 * Runs the dialog in which one receipt, its items and its totals are edited. The constructor lays
 * out the boxes, SetControls ties them to columns, and AfterLoad finishes the form differently for
 * a new and an existing document. Items are saved to pozycje_pz by the item editor, after which
 * itemsChanged takes the list and the totals from that table again. Saving relies on Validate and
 * BeforeSave, while a cancel goes through done, which may refuse it. Id ties the queries to the
 * document, and m_savingAsItStands lets a forced save pass both done and most of Validate.
 */
#include "warehouse/ufrMagPZ.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/ReceiptControls.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uLogMagPz.h"
#include "warehouse/ufrMagPzPoz.h"

namespace warehouse {

// Builds the form from top to bottom: header grid, bar code panel, item buttons, item list,
// totals. xedNumer, dtpData, edMgz, meUwagi, paKres, the item buttons and dbgPoz are inherited, so
// each base helper has to run before the line that puts its widget into a layout.
TfrMagPZ::TfrMagPZ(const QString& id, core::TStringMap* params, QWidget* owner)
    : StockDocumentEditor(id, params, owner,
                          {QStringLiteral("PZ"), QStringLiteral("Nowe Przyjęcie Zewnętrzne"),
                           QStringLiteral("Edycja Przyjęcia Zewnętrznego"),
                           QStringLiteral("Błąd przy tworzeniu ID nowegoPZ")}) {
    setObjectName(QStringLiteral("TfrMagPZ"));
    setWindowTitle(QStringLiteral("Przyjęcie Zewnętrzne"));
    UpdateFailedText = QStringLiteral("Nie mogę zapisać PZ!");
    auto* column = new QVBoxLayout(paClient);
    column->setContentsMargins(8, 8, 8, 8);

    auto* header = new QGridLayout;
    // Advanced by the last widget of each grid line (row++), so a new line must end the same way
    // or it lands on top of the next one.
    int row = 0;
    Label3 = new QLabel(QStringLiteral("Dokument PZ numer:"), paClient);
    newNumberBox();
    header->addWidget(Label3, row, 0);
    header->addWidget(xedNumer, row, 1);
    newDateBox();
    header->addWidget(new QLabel(QStringLiteral("Data:"), paClient), row, 2);
    header->addWidget(dtpData, row++, 3);
    newWarehouseLabel();
    header->addWidget(new QLabel(QStringLiteral("Magazyn:"), paClient), row, 0);
    header->addWidget(edMgz, row++, 1, 1, 3);
    edKontrahent = NewReceiptEdit(paClient, "edKontrahent", 255);
    // Read-only because the name stands for an id: sbKntClick changes the text and ID_KNT_PZ
    // together, while a typed name would leave the old id in place. The receiver below is stored
    // as plain text, so that box may be typed in.
    edKontrahent->setReadOnly(true);
    sbKnt = NewDocumentButton(paClient, "sbKnt", QString(), QStringLiteral("edit-find"));
    sbKnt->setToolTip(QStringLiteral("Wybierz kontrahenta"));
    auto* contractor = new QHBoxLayout;
    contractor->addWidget(edKontrahent, 1);
    contractor->addWidget(sbKnt);
    header->addWidget(new QLabel(QStringLiteral("Kontrahent:"), paClient), row, 0);
    header->addLayout(contractor, row++, 1, 1, 3);
    edPrzyjal = NewReceiptEdit(paClient, "edPrzyjal", 255);
    sbPrc = NewDocumentButton(paClient, "sbPrc", QString(), QStringLiteral("edit-find"));
    sbPrc->setToolTip(QStringLiteral("Wybierz Pracownika"));
    auto* receiver = new QHBoxLayout;
    receiver->addWidget(edPrzyjal, 1);
    receiver->addWidget(sbPrc);
    header->addWidget(new QLabel(QStringLiteral("Przyjął:"), paClient), row, 0);
    header->addLayout(receiver, row++, 1, 1, 3);
    xedNumerDok = NewReceiptEdit(paClient, "xedNumerDok", 50);
    header->addWidget(new QLabel(QStringLiteral("Dokument źródłowy:"), paClient), row, 0);
    header->addWidget(xedNumerDok, row++, 1, 1, 3);
    newRemarksBox();
    header->addWidget(new QLabel(QStringLiteral("Uwagi:"), paClient), row, 0,
                      Qt::AlignTop | Qt::AlignLeft);
    header->addWidget(meUwagi, row++, 1, 1, 3);
    header->setColumnStretch(1, 1);
    header->setColumnStretch(3, 1);
    column->addLayout(header);

    newBarcodePanel();
    column->addWidget(paKres);

    auto* buttons = new QHBoxLayout;
    newItemButtons(paClient);
    for (QWidget* button : {sbDodaj, sbEdytuj, sbUsun})
        buttons->addWidget(button);
    buttons->addStretch(1);
    column->addLayout(buttons);

    newItemsList(paClient, "dbgPozPz", kReceiptItemColumns, "cze_nazwa_ppz", 220,
                 QStringLiteral("id_ppz"));
    column->addWidget(dbgPoz, 1);

    auto* totals = new QGridLayout;
    xedNetto = NewReceiptEdit(paClient, "xedNetto", 20);
    xedKwotaVat = NewReceiptEdit(paClient, "xedKwotaVat", 20);
    xedBrutto = NewReceiptEdit(paClient, "xedBrutto", 20);
    xcbStawkaVat = NewVatRateBox(paClient, kMixedRates);
    int place = 0;
    // Each pass takes two columns of the single grid row: captions land in 0, 2, 4 and 6, boxes in
    // 1, 3, 5 and 7. The boxes are disabled because RecalcTotals fills them from the items.
    for (auto [caption, box] : {std::pair<const char*, QWidget*>{"Wartość netto:", xedNetto},
                                {"Stawka VAT", xcbStawkaVat},
                                {"Kwota VAT:", xedKwotaVat},
                                {"Wartość brutto:", xedBrutto}}) {
        box->setEnabled(false);
        totals->addWidget(new QLabel(QString::fromUtf8(caption), paClient), 0, place++);
        totals->addWidget(box, 0, place++);
    }
    column->addLayout(totals);
    resize(900, 640);

    // The key arrives by reference, so assigning the filtered character changes what the box
    // receives.
    for (TXEdit* edit : {edPrzyjal, edKontrahent})
        core::Connect(edit, &TXEdit::OnKeyPress, this,
                      [](QChar& key) { key = core::FilterKey(key); });
    core::Connect(sbKnt, &QAbstractButton::clicked, this, &TfrMagPZ::sbKntClick);
    core::Connect(sbPrc, &QAbstractButton::clicked, this, &TfrMagPZ::sbPrcClick);
}

// Id "0" marks a document that does not exist yet. SqlId is applied before the test for empty, so
// an id it reduces to nothing also falls back to warehouse "1". The contractor starts as "1" until
// one is picked.
int TfrMagPZ::NewDocument(const QString& warehouseId, QWidget* owner) {
    const QString warehouse = core::SqlId(warehouseId);
    core::TStringMap params{
        {QStringLiteral("_@VAL#ID_MGZ_PZ"), warehouse.isEmpty() ? QStringLiteral("1") : warehouse},
        {QStringLiteral("_@VAL#ID_KNT_PZ"), QStringLiteral("1")}};
    return RunReceiptEditor<TfrMagPZ>(QStringLiteral("0"), &params, owner);
}

// No preset values are passed: an existing row has its own warehouse and contractor.
int TfrMagPZ::EditDocument(const QString& documentId, QWidget* owner, core::DocumentSession* lent) {
    return RunReceiptEditor<TfrMagPZ>(core::SqlId(documentId), nullptr, owner, lent);
}

// Columns registered with a null box (NUMER, ID_MGZ_PZ, ID_KNT_PZ) have nothing on the form to
// read them from; they live in the value map, and code that changes them must write there.
int TfrMagPZ::SetControls() {
    RegisterControl(QStringLiteral("NUMER_PZ"), QString(), core::TD_TEKST, xedNumer);
    RegisterControl(QStringLiteral("NUMER"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("DATA_PZ"), QString(), core::TD_DATA, dtpData);
    RegisterControl(QStringLiteral("CENA_NETTO_PZ"), QStringLiteral("0"), core::TD_KWOTA, xedNetto);
    RegisterControl(QStringLiteral("KWOTA_VAT_PZ"), QStringLiteral("0"), core::TD_KWOTA,
                    xedKwotaVat);
    RegisterControl(QStringLiteral("STAWKA_VAT_PZ"), kMixedRates, core::TD_TEKST, xcbStawkaVat);
    RegisterControl(QStringLiteral("CENA_BRUTTO_PZ"), QStringLiteral("0"), core::TD_KWOTA,
                    xedBrutto);
    RegisterControl(QStringLiteral("PRZYJAL_PZ"), QString(), core::TD_TEKST, edPrzyjal);
    RegisterControl(QStringLiteral("UWAGI_PZ"), QString(), core::TD_TEKST, meUwagi);
    RegisterControl(QStringLiteral("DOK_ZR_PZ"), QString(), core::TD_TEKST, xedNumerDok);
    RegisterControl(QStringLiteral("ID_MGZ_PZ"), QStringLiteral("1"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ID_KNT_PZ"), QStringLiteral("1"), core::TD_ID, nullptr);
    // The box shows NAZWA_KNT looked up through ID_KNT_PZ; the name itself is not registered as a
    // column of the receipt.
    RegisterControlConnection(edKontrahent, QStringLiteral("ID_KNT_PZ"),
                              QStringLiteral("KONTRAHENCI"), QStringLiteral("NAZWA_KNT"),
                              QStringLiteral("ID_KNT"), true);
    return 1;
}

// The kind is fixed to PZ here, which is why the MM+ handling in AfterLoad sits in the branch for
// existing documents.
int TfrMagPZ::createHeaderRow(const QString& warehouseId, const NewDocumentTexts& texts) {
    return CreateReceiptDocument(warehouseId, QStringLiteral("PZ"), QString(), &texts);
}

// A new document takes its number from the header row already in the database. An existing one is
// frozen by the base class and has its lots and its type read. Both then share the warehouse step
// at the end.
int TfrMagPZ::AfterLoad(core::TStringMap& values) {
    if (IsNew) {
        // The row CreateNewId made: its number; the receiver is the user.
        core::TStringMap row;
        SelectRowSilent(row, QStringLiteral(" select numer_pz, numer from PZ where id_pz = ") + Id +
                                 QLatin1Char(' '));
        loadNewHeader(values, row, QStringLiteral("PZ"), QStringLiteral("PRZYJAL_PZ"));
    } else {
        freezeExisting(values);
        // Must be read before the user can add items: done compares against this list to tell lots
        // added in this session from older ones.
        m_lotsAtOpen = GetReceiptItemIds(Id);
        m_type = core::SelectField(QStringLiteral("PZ"), QStringLiteral("ID_PZ"), Id,
                                   QStringLiteral("TYP_PZ"))
                     .trimmed();
        // The set of items of a transfer is fixed, so adding and deleting are switched off;
        // editing an item stays possible, with its quantity locked by the item editor.
        if (m_type == QStringLiteral("MM+")) {
            Label3->setText(QStringLiteral("Dokument MM+ numer:"));
            sbDodaj->setEnabled(false);
            sbUsun->setEnabled(false);
        }
    }
    // The id goes through SetWarehouse and back into the map, so the warehouse saved is the one
    // showWarehouse returned and not the raw value loaded.
    SetWarehouse(core::PeekMapValue(&values, QStringLiteral("ID_MGZ_PZ")));
    values[QStringLiteral("ID_MGZ_PZ")] = m_warehouseId;
    return 1;
}

// Keeps the id returned by showWarehouse, which need not equal the argument. Callers that save the
// id must take it from m_warehouseId afterwards, as AfterLoad does.
void TfrMagPZ::SetWarehouse(const QString& warehouseId) {
    m_warehouseId = showWarehouse(warehouseId);
}

void TfrMagPZ::RecalcTotals() {
    // These four strings work both ways: they go in as column names of pozycje_pz and come back
    // holding the sums and the common rate. They therefore cannot be constants or be reused for a
    // second call.
    QString net = QStringLiteral("cena_netto_ppz");
    QString vat = QStringLiteral("kwota_vat_ppz");
    QString rate = QStringLiteral("STAWKA_VAT_PPZ");
    QString gross = QStringLiteral("cena_brutto_ppz");
    const int result =
        core::DocumentTotals(net, vat, rate, gross, QStringLiteral("sztuk_ppz"), Id,
                             QStringLiteral("id_pz_ppz"), QStringLiteral("pozycje_pz"));
    // Both error codes return before a box is touched, so the four boxes change together or keep
    // their former contents.
    if (result == -1) {
        core::ShowSimpleMessage(QStringLiteral("błąd przy obliczaniu stawki vat PZ "));
        return;
    }
    if (result == -2) {
        core::ShowSimpleMessage(QStringLiteral("błąd przy obliczaniu kwot zamowienia "));
        return;
    }
    xedNetto->setText(core::TMainForm::FormatAmountText(net));
    xedBrutto->setText(core::TMainForm::FormatAmountText(gross));
    xedKwotaVat->setText(core::TMainForm::FormatAmountText(vat));
    // A rate missing from the list gives index -1, which leaves the box with nothing selected.
    xcbStawkaVat->setCurrentIndex(xcbStawkaVat->findText(rate));
}

// Rereads the rows of this document in order of part code, so an added or renamed item appears at
// its sorted place and not at the end.
void TfrMagPZ::RefreshItems() {
    reloadItemRows(QStringLiteral("select * from POZYCJE_PZ where id_pz_ppz = ") + Id +
                   QStringLiteral(" order by cze_kod_ppz"));
}

// Stays "PZ" for a new document; for an existing one it is the trimmed TYP_PZ read in AfterLoad.
QString TfrMagPZ::documentKind() const {
    return m_type;
}

// The new item refers to the header row through Id, so that row has to exist first;
// createHeaderRow supplies it for a new receipt. A partId of "0" or empty opens the item editor
// with no part chosen.
int TfrMagPZ::openNewItem(const QString& partId) {
    return TfrMagPzPoz::AddItem(Id, partId, this);
}

int TfrMagPZ::openItem(const QString& itemId) {
    return TfrMagPzPoz::EditItem(itemId, this);
}

int TfrMagPZ::deleteItemRow(const QString& itemId) {
    return DeleteReceiptItem(itemId);
}

// Both steps depend on the item change being in the table already, since neither takes anything
// from the item editor itself.
void TfrMagPZ::itemsChanged() {
    RefreshItems();
    RecalcTotals();
}

// A result below 1 leaves the contractor as it was. Otherwise the name goes to the box and the id
// to Values; the two must change together, because the id is what identifies the contractor in the
// saved row.
void TfrMagPZ::sbKntClick() {
    core::TStringMap map;
    if (PickContractor(&map, this) < 1)
        return;
    edKontrahent->setText(core::PeekMapValue(&map, QStringLiteral("NAZWA_KNT")));
    Values[QStringLiteral("ID_KNT_PZ")] =
        core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_KNT")));
}

// The picker answers with a list whose last element is "OK" on success; an empty list or another
// ending changes nothing. Elements 1 and 2 form the receiver: {"5", "A", "B", "OK"} gives "A B".
void TfrMagPZ::sbPrcClick() {
    const QStringList answer = core::CallModuleService(
        core::ModuleServices().employees.EmployeePicker, QStringList(), this);
    if (answer.isEmpty() || answer.last() != QLatin1String("OK"))
        return;
    edPrzyjal->setText(answer.value(1) + QLatin1Char(' ') + answer.value(2));
}

// Checks run from the number, through the presence of items and a receiver, to the prices, and
// stop at the first failure, so one message is shown at a time.
bool TfrMagPZ::Validate() {
    if (!checkNumberRead())
        return false;
    // A forced save skips the checks on content, but the number check above still applies to it.
    if (m_savingAsItStands)
        return true;
    if (!checkHasItems(QStringLiteral("pozycje_pz"), QStringLiteral("id_pz_ppz"),
                       QStringLiteral("Brak pozycji w PZ")))
        return false;
    if (edPrzyjal->text().trimmed().isEmpty()) {
        ShowFieldError(QStringLiteral("Brak osoby przyjmującej"), edPrzyjal);
        return false;
    }
    core::TStringMap row;
    const core::DatabaseFailureMark failures;
    // Three outcomes: negative means the query failed, 0 means no item lacks a price, and anything
    // else means at least one does. A net price of exactly 0 counts as missing.
    const int unpriced =
        SelectRowSilent(row, QStringLiteral(" select id_ppz from pozycje_pz where id_pz_ppz = ") +
                                 Id + QStringLiteral(" and cena_netto_ppz <= 0 "));
    // Not read (the cause told) is not "a price missing".
    if (unpriced < 0) {
        failures.tellIfFailed();
        return false;
    }
    if (unpriced != 0) {
        ShowFieldError(
            QStringLiteral("Proszę określić ceny dla wszystkich pozycji dokumentu przyjęcia!"),
            dbgPoz);
        return false;
    }
    return true;
}

// Decides whether a cancel may close the dialog. Returning without calling the base done keeps the
// editor open with nothing undone; calling it lets the cancel proceed.
void TfrMagPZ::done(int result) {
    // Passed straight on: any result but a cancel, the closing caused by the forced save below,
    // and a document that already has a ResultId.
    if (result != QDialog::Rejected || m_savingAsItStands || ResultId > 0) {
        StockDocumentEditor::done(result);
        return;
    }
    const core::DatabaseFailureMark failures;
    // Lots present at opening are left out because a cancel does not remove them. If the receipt
    // opened with lots 11 and 12 and lot 13 was added, an issue from 13 blocks the cancel and one
    // from 11 does not. For a new receipt the list is empty, so each of its lots counts.
    const QStringList issues = IssuesDrawingOnReceipt(Id, m_lotsAtOpen);
    // Not read (the cause told) is not "no issue draws on it": the receipt stays open and
    // nothing is undone yet.
    if (failures.tellIfFailed())
        return;
    if (issues.isEmpty()) {
        StockDocumentEditor::done(result);
        return;
    }
    const QString listed = issues.join(QStringLiteral(", "));
    // The flag is not reset, so after the first refusal each further blocked cancel asks the
    // question instead. The issues are still queried anew each time, and once none is left the
    // cancel goes through.
    if (!m_cancelRefused) {
        m_cancelRefused = true;
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Nie można anulować przyjęcia: z jego pozycji wydano już "
                                       "części na innym stanowisku (%1). Uzupełnij dokument i "
                                       "zatwierdź go.")
                            .arg(listed));
        return;
    }
    // Any answer other than Yes leaves the editor open for the user to complete the document.
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Przyjęcia nie można anulować: z jego pozycji wydano już "
                                       "części na innym stanowisku (%1). Czy zamknąć okno i "
                                       "zapisać przyjęcie tak, jak jest?")
                            .arg(listed)) != core::AlertYes)
        return;
    // The forced save bypasses the receiver check in Validate, so an empty receiver is filled with
    // the login of the current user here.
    if (edPrzyjal->text().trimmed().isEmpty())
        edPrzyjal->setText(core::UserSession().Login);
    // Saved as "&Zatwierdź" saves, which closes the editor; a save that failed leaves it open.
    m_savingAsItStands = true;
    OkClicked();
    // Cleared once the attempt is over: if the save failed and the editor is still open, the next
    // ordinary save gets the full checks and the next cancel is examined again.
    m_savingAsItStands = false;
}

// Overwrites the collected values of the totals, the rate and the number from the boxes. The
// amounts are displayed as formatted text, so they are parsed with ToNumber and written out again
// by formatNumber.
int TfrMagPZ::BeforeSave(core::TStringMap& values) {
    // The totals stored are those of the items, in the database's decimal form.
    RecalcTotals();
    for (auto [field, box] : {std::pair<const char*, TXEdit*>{"CENA_NETTO_PZ", xedNetto},
                              {"KWOTA_VAT_PZ", xedKwotaVat},
                              {"CENA_BRUTTO_PZ", xedBrutto}})
        values[QLatin1String(field)] = platform::db::formatNumber(ToNumber(box->text()));
    // Saved as text because the box can hold the mixed-rates entry, which is not a single rate.
    values[QStringLiteral("STAWKA_VAT_PZ")] = xcbStawkaVat->currentText();
    values[QStringLiteral("NUMER_PZ")] = xedNumer->text();
    return 1;
}

}  // namespace warehouse
