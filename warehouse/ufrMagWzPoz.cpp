/*
 * Edits one item of an issue document: the part, its quantity and series, and what it was used
 * for, a machine and a repair or inspection. The choices live in id fields beside boxes that only
 * display them, and BeforeSave writes those ids. Reads that belong together are finished before
 * the window changes, so a failed read leaves the earlier choice whole. A new item is stored
 * through the stock issue routine, which can still refuse it for lack of stock, while an existing
 * one keeps its part, quantity and link. After either save the costs of the linked record and the
 * part's stock are refreshed within the same save.
 */
#include "warehouse/ufrMagWzPoz.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "warehouse/ReceiptControls.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"

namespace warehouse {

namespace {

// Carries the document's kind from AddItem and EditItem to Prepare; it is no column of the item.
const QString kKindKey = QStringLiteral("_@RODZAJ#");

// A box of the receipt editors' kind, enabled or not.
TXEdit* newEdit(QWidget* parent, const char* name, int length, bool enabled) {
    TXEdit* edit = NewReceiptEdit(parent, name, length);
    edit->setEnabled(enabled);
    return edit;
}

platform::ui::TFlatButton* pickButton(QWidget* parent, const char* name, const QString& hint) {
    auto* button = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("edit-find")), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFixedSize(26, 26);
    return button;
}

QLabel* figure(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Ids come as text, and both a blank one and "0" mean that nothing is chosen. Testing for only one
// of them would send the other into a query as a real key.
bool isNone(const QString& id) {
    return id.trimmed().isEmpty() || id.trimmed() == QStringLiteral("0");
}

// The series received of the part, as the series combo offers them; -1 when not read (told).
int readSeries(const QString& partId, QStringList& rows) {
    // The series come from the part's receipt items in whatever warehouse, and each is listed
    // once. The list says nothing about how much of a series is left.
    return core::SelectToVector(rows, QStringLiteral(" select distinct seria_ppz from pozycje_pz "
                                                     "where id_cze_ppz = ") +
                                          IdLiteral(core::SqlId(partId)) + QLatin1Char(' '));
}

// Offers rows in combo with series chosen (none for an empty one).
void showSeries(QComboBox* combo, const QStringList& rows, const QString& series) {
    // Adding rows to an empty combo selects the first one, so index -1 is needed to show no
    // series. In an editable combo setCurrentText also keeps a series that is not among the rows.
    combo->clear();
    combo->addItems(rows);
    if (!series.isEmpty())
        combo->setCurrentText(series);
    else
        combo->setCurrentIndex(-1);
}

}  // namespace

int FillSeriesCombo(const QString& partId, QComboBox* combo, const QString& series) {
    QStringList rows;
    // The combo is touched only after a successful read, so on -1 it still shows its earlier rows
    // and choice.
    if (readSeries(partId, rows) < 0)
        return -1;
    showSeries(combo, rows, series);
    return 0;
}

// Builds the window as for a new item. AfterLoad later hides or disables what an existing item
// must keep.
TfrMagWzPoz::TfrMagWzPoz(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrMagWzPoz"));
    setWindowTitle(QStringLiteral("Wydanie części"));
    UpdateFailedText = QStringLiteral("Nie mogę zmienic pozycji WZ");
    // Ends only through its two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* column = new QVBoxLayout(paClient);
    column->setContentsMargins(8, 8, 8, 8);

    auto* quantity = new QFormLayout;
    xedCzeSztuk = newEdit(paClient, "xedCzeSztuk", 6, true);
    xedCzeSztuk->SetNumbersOnly(true);
    xedCzeSztuk->setMaximumWidth(140);
    laJednostka = figure(paClient, "laJednostka");
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(xedCzeSztuk);
    quantityRow->addWidget(laJednostka);
    quantityRow->addStretch(1);
    quantity->addRow(QStringLiteral("Ilość:"), quantityRow);
    column->addLayout(quantity);

    auto* partBox = new QGroupBox(QStringLiteral("Część"), paClient);
    auto* part = new QFormLayout(partBox);
    // Code and name are disabled and only display the part. It is changed through the picker, so
    // the texts cannot drift from m_partId.
    edCzeKod = newEdit(partBox, "edCzeKod", 50, false);
    sbSzukajCze = pickButton(partBox, "sbSzukajCze", QStringLiteral("Wybierz część"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(edCzeKod, 1);
    codeRow->addWidget(sbSzukajCze);
    part->addRow(QStringLiteral("Kod:"), codeRow);
    edCzeNazwa = newEdit(partBox, "edCzeNazwa", 255, false);
    edCzeNazwa->setMinimumWidth(360);
    part->addRow(QStringLiteral("Nazwa:"), edCzeNazwa);
    laStan = figure(partBox, "laStan");
    part->addRow(QStringLiteral("Stan magazynu:"), laStan);
    laZarezerwowanych = figure(partBox, "laZarezerwowanych");
    part->addRow(QStringLiteral("Zarezerwowanych:"), laZarezerwowanych);
    laDostepnych = figure(partBox, "laDostepnych");
    part->addRow(QStringLiteral("Dostępnych:"), laDostepnych);
    column->addWidget(partBox);

    auto* links = new QFormLayout;
    // Display only, like the part: the machine is kept by id in m_machineId.
    edMas = newEdit(paClient, "edMas", 255, false);
    sbMas = pickButton(paClient, "sbMas", QStringLiteral("Wybierz urządzenie"));
    auto* machineRow = new QHBoxLayout;
    machineRow->addWidget(edMas, 1);
    machineRow->addWidget(sbMas);
    links->addRow(QStringLiteral("Dotyczy urządzenia:"), machineRow);
    cbSeria = new TXComboBox(paClient);
    cbSeria->setObjectName(QStringLiteral("cbSeria"));
    // A series may be typed as well as chosen, up to 20 characters; BeforeSave takes whatever text
    // stands in the box.
    cbSeria->setEditable(true);
    cbSeria->lineEdit()->setMaxLength(20);
    links->addRow(QStringLiteral("Seria: "), cbSeria);
    edNapPrz = newEdit(paClient, "edNapPrz", 255, false);
    sbNapPrz = pickButton(paClient, "sbNapPrz", QStringLiteral("Wybierz naprawę"));
    pmWMO = new QMenu(sbNapPrz);
    pmWMO->setObjectName(QStringLiteral("pmWMO"));
    QAction* n11 = pmWMO->addAction(QStringLiteral("Wybierz naprawę"));
    n11->setObjectName(QStringLiteral("N11"));
    QAction* n21 = pmWMO->addAction(QStringLiteral("Wybierz przegląd"));
    n21->setObjectName(QStringLiteral("N21"));
    auto* linkRow = new QHBoxLayout;
    linkRow->addWidget(edNapPrz, 1);
    linkRow->addWidget(sbNapPrz);
    // The main button goes straight to repairs; this narrow one opens the menu, which offers
    // inspections too.
    auto* menuButton = new platform::ui::TFlatButton(QStringLiteral("▾"), QIcon(), paClient);
    // AfterLoad finds the button by this name in order to hide it, so both places must use the
    // same text.
    menuButton->setObjectName(QStringLiteral("sbNapPrzMenu"));
    menuButton->setFixedSize(16, 26);
    linkRow->addWidget(menuButton);
    links->addRow(QStringLiteral("Dotyczy naprawy/przeglądu:"), linkRow);
    column->addLayout(links);
    ckDolicz = new QCheckBox(QStringLiteral("Dolicz do kosztów części wydanych"), paClient);
    ckDolicz->setObjectName(QStringLiteral("ckDolicz"));
    // Checked and locked at first: the choice opens only once a machine is set. A new item without
    // a machine is therefore saved as counted.
    ckDolicz->setChecked(true);
    ckDolicz->setEnabled(false);
    column->addWidget(ckDolicz);

    core::Connect(sbSzukajCze, &QAbstractButton::clicked, this, &TfrMagWzPoz::sbSzukajCzeClick);
    core::Connect(sbMas, &QAbstractButton::clicked, this, &TfrMagWzPoz::sbMasClick);
    // The argument chooses the list: 0 for repairs, 1 for inspections.
    core::Connect(sbNapPrz, &QAbstractButton::clicked, this, [this] { N11Click(0); });
    core::Connect(n11, &QAction::triggered, this, [this] { N11Click(0); });
    core::Connect(n21, &QAction::triggered, this, [this] { N11Click(1); });
    core::Connect(menuButton, &QAbstractButton::clicked, this, [this, menuButton] {
        // Opens the menu at the button's lower left corner; popup returns at once, and the chosen
        // action calls N11Click.
        pmWMO->popup(menuButton->mapToGlobal(QPoint(0, menuButton->height())));
    });
}

int TfrMagWzPoz::AddItem(const QString& documentId, const QString& partId, int documentKind,
                         QWidget* owner) {
    // The document and the part are preset values for the new row, and key "0" asks for a new
    // item. The part may be empty or "0", in which case the user has to pick one.
    core::TStringMap params{{QStringLiteral("_@VAL#ID_WZ_PWZ"), core::SqlId(documentId)},
                            {QStringLiteral("_@VAL#ID_CZE_PWZ"), partId.trimmed()},
                            {kKindKey, QString::number(documentKind)}};
    return RunReceiptEditor<TfrMagWzPoz>(QStringLiteral("0"), &params, owner);
}

int TfrMagWzPoz::EditItem(const QString& itemId, int documentKind, QWidget* owner) {
    // An existing item brings its document and part from its own row, so only the kind is passed.
    core::TStringMap params{{kKindKey, QString::number(documentKind)}};
    return RunReceiptEditor<TfrMagWzPoz>(core::SqlId(itemId), &params, owner);
}

// Names the table, its key and the titles, and takes the document's kind from the parameters. A
// missing kind reads as 0.
int TfrMagWzPoz::Prepare() {
    TableName = QStringLiteral("POZYCJE_WZ");
    KeyField = QStringLiteral("ID_PWZ");
    TitleNew = QStringLiteral("Wydanie części");
    TitleEdit = QStringLiteral("Edycja wydania części");
    DocumentKind = core::PeekMapValue(Params, kKindKey).toInt();
    return 1;
}

// Only the quantity is bound to a box. The other columns have none here because their values are
// ids or depend on reads; AfterLoad and ShowPart show them and BeforeSave writes them back.
int TfrMagWzPoz::SetControls() {
    RegisterControl(QStringLiteral("ID_WZ_PWZ"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ID_CZE_PWZ"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("SZTUK_PWZ"), QString(), core::TD_ILOSC, xedCzeSztuk);
    // Filled from the part when it is shown, not from the stored copies.
    RegisterControl(QStringLiteral("CZE_NAZWA_PWZ"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("CZE_KOD_PWZ"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("ID_MAS_PWZ"), QStringLiteral("0"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("SERIA_PWZ"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("ID_NAPPRZ_PWZ"), QStringLiteral("0"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("TYP_NAP_PWZ"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("DOLICZ"), QString(), core::TD_LOGICZNY, nullptr);
    return 1;
}

// Sets the ids before anything is shown: the document gives the warehouse, and ShowPart needs the
// part and the warehouse to find the stock.
int TfrMagWzPoz::AfterLoad(core::TStringMap& values) {
    m_documentId = core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_WZ_PWZ")));
    // The item does not hold its warehouse; it is read from the document header, whose source
    // warehouse the stock is counted in.
    m_warehouseId = core::SqlId(core::SelectField(QStringLiteral("WZ"), QStringLiteral("ID_WZ"),
                                                  m_documentId, QStringLiteral("ID_MGZ_WZ")));
    const QString part = core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_CZE_PWZ")));
    m_partId = part.isEmpty() ? QStringLiteral("0") : part;
    if (!IsNew) {
        // Part, quantity and the repair or inspection link stay as issued.
        sbSzukajCze->hide();
        sbNapPrz->hide();
        if (auto* menu = findChild<QWidget*>(QStringLiteral("sbNapPrzMenu")))
            menu->hide();
        xedCzeSztuk->setEnabled(false);
        const QString machine =
            core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_MAS_PWZ")));
        m_machineId = machine.isEmpty() ? QStringLiteral("0") : machine;
        if (!isNone(m_machineId)) {
            core::TStringMap row;
            // Only a row that was found fills the box; otherwise the name stays blank while the id
            // is kept for the save.
            if (core::SelectToMap(&row, QStringLiteral("select * from maszyny where id_mas = ") +
                                            m_machineId + QLatin1Char(' ')) == 1)
                edMas->setText(core::PeekMapValue(&row, QStringLiteral("NAZWA_MAS")));
        }
        bool ok = false;
        // The flag can arrive as a number or as a word: "1" converts and is checked, "0" is
        // unchecked, and "true" does not convert and is compared as text. An empty value counts as
        // unchecked.
        const QString stored = core::PeekMapValue(&values, QStringLiteral("DOLICZ")).trimmed();
        const int flag = stored.toInt(&ok);
        ckDolicz->setChecked(ok ? flag != 0
                                : stored.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0);
        // Comes after the machine is set, because ShowLink takes over the record's machine only
        // while none is chosen.
        ShowLink(core::PeekMapValue(&values, QStringLiteral("TYP_NAP_PWZ")).trimmed(),
                 core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_NAPPRZ_PWZ"))));
        // Last of these steps, since the link may just have supplied the machine that opens the
        // choice.
        updateDolicz();
    }
    ShowPart();
    return 1;
}

// Shows the part in m_partId with its unit, series and stock. False means that a read failed and
// the window was left as it was, which sbSzukajCzeClick uses to undo a choice.
bool TfrMagWzPoz::ShowPart() {
    if (isNone(m_partId)) {
        // Without a part there is nothing to read, so this counts as success. The figures are
        // blanked rather than set to 0, and no machine stays chosen.
        for (QLabel* label : {laStan, laZarezerwowanych, laDostepnych, laJednostka})
            label->clear();
        m_machineId = QStringLiteral("0");
        return true;
    }
    // Everything the item shows of the part is read before any of it shows: the first read
    // that fails ends them (told once) and the item stays as it was.
    core::TStringMap part;
    // Stays empty for a new item, so its combo opens with no series chosen; an existing one gets
    // its stored series.
    QString series;
    QStringList seriesList;
    core::TStringMap stock;
    int stockFound = 0;
    if (!core::ReadWhole([&] {
            core::SelectToMap(&part, QStringLiteral(" select nazwa_cze, kod_cze, jednostka_cze "
                                                    "from czesci where id_cze = ") +
                                         m_partId + QLatin1Char(' '));
            if (!IsNew)
                series = core::SelectField(QStringLiteral("POZYCJE_WZ"), QStringLiteral("ID_PWZ"),
                                           Id, QStringLiteral("SERIA_PWZ"));
            // The result is not checked here because ReadWhole answers for all the reads together.
            readSeries(m_partId, seriesList);
            stockFound = readStock(stock);
        }))
        return false;
    // The item shows, and is saved with, the part's current name and code.
    edCzeNazwa->setText(core::PeekMapValue(&part, QStringLiteral("NAZWA_CZE")));
    edCzeKod->setText(core::PeekMapValue(&part, QStringLiteral("KOD_CZE")));
    laJednostka->setText(core::PeekMapValue(&part, QStringLiteral("JEDNOSTKA_CZE")));
    showSeries(cbSeria, seriesList, series);
    showStock(stock, stockFound);
    return true;
}

// Finds the part's row for the document's warehouse. It does not handle failures itself, so both
// callers run it inside ReadWhole.
int TfrMagWzPoz::readStock(core::TStringMap& row) {
    return core::SelectToMap(
        &row, QStringLiteral(" select * from qStanyMgzRez where id_cze_ppz = ") + m_partId +
                  QStringLiteral("  and id_mgz_pz = ") + IdLiteral(m_warehouseId) +
                  QLatin1Char(' '));
}

// Tells three cases apart by found: 1 shows the row's figures, 0 means the part has no stock row
// there and shows "0", and a negative value blanks the figures.
void TfrMagWzPoz::showStock(const core::TStringMap& row, int found) {
    // Not read shows nothing, never 0: no answer of a read that failed.
    if (found < 1) {
        for (QLabel* label : {laStan, laZarezerwowanych, laDostepnych})
            label->setText(found < 0 ? QString() : QStringLiteral("0"));
        return;
    }
    // Validate reads this label back as the stock limit for a new item, so it must hold the plain
    // figure and no unit.
    laStan->setText(core::FormatNumberText(core::PeekMapValue(&row, QStringLiteral("STAN"))));
    laZarezerwowanych->setText(
        core::FormatNumberText(core::PeekMapValue(&row, QStringLiteral("ZAREZERWOWANYCH"))));
    laDostepnych->setText(
        core::FormatNumberText(core::PeekMapValue(&row, QStringLiteral("DOSTEPNYCH"))));
}

bool TfrMagWzPoz::ShowStock() {
    core::TStringMap row;
    // Starts as not read, so the figures turn blank if the read ends before it gives an answer.
    int found = -1;
    const bool read = core::ReadWhole([&] { found = readStock(row); });
    showStock(row, read ? found : -1);
    return read;
}

// Links the item to a repair ("N") or an inspection ("P") and shows it. Kind and record id change
// together, so AfterSave can choose the right cost routine from them.
void TfrMagWzPoz::ShowLink(const QString& kind, const QString& recordId) {
    // A kind other than the two removes the link. AfterLoad gets here for an item that was stored
    // without one.
    if (kind.isEmpty() || (kind != QStringLiteral("N") && kind != QStringLiteral("P"))) {
        m_linkKind.clear();
        m_recordId = QStringLiteral("0");
        edNapPrz->clear();
        return;
    }
    const bool repair = kind == QStringLiteral("N");
    const QString record = recordId.isEmpty() ? QStringLiteral("0") : recordId;
    // The record and its machine are read before the link changes: not read (told once),
    // the item keeps its link rather than lose it as "no such record".
    core::TStringMap row;
    core::TStringMap found;
    int rowFound = 0;
    int machineFound = 0;
    QString machine = QStringLiteral("0");
    if (!core::ReadWhole([&] {
            rowFound = core::SelectToMap(
                &row, (repair ? QStringLiteral(" select * from naprawy where id_nap = ")
                              : QStringLiteral(" select * from przeglady where id_prz = ")) +
                          record + QLatin1Char(' '));
            // The two tables name their machine column differently, so the kind decides which one
            // is read.
            if (rowFound == 1)
                machine = core::SqlId(core::PeekMapValue(
                    &row, repair ? QStringLiteral("ID_MAS_NAP") : QStringLiteral("ID_MAS_PRZ")));
            // A machine chosen earlier is never replaced.
            if (isNone(m_machineId) && !isNone(machine))
                machineFound = core::SelectToMap(
                    &found, QStringLiteral(" select * from maszyny where id_mas = ") + machine +
                                QLatin1Char(' '));
        }))
        return;
    QString text;
    // For repair 15 the box shows "Naprawa nr 15 ". A record that no longer exists drops the link,
    // and the box is cleared with it.
    if (rowFound == 1) {
        m_linkKind = kind;
        m_recordId = record;
        text = (repair ? QStringLiteral("Naprawa nr ") : QStringLiteral("Przeglad nr ")) +
               m_recordId + QLatin1Char(' ');
    } else {
        m_linkKind.clear();
        m_recordId = QStringLiteral("0");
    }
    edNapPrz->setText(text);
    // Stays 0 when a machine was already chosen or the record names none, so the present machine
    // is left alone in both cases.
    if (machineFound == 1) {
        m_machineId = machine;
        edMas->setText(core::PeekMapValue(&found, QStringLiteral("NAZWA_MAS")));
    }
}

void TfrMagWzPoz::updateDolicz() {
    // Whether the cost counts can be chosen only for an item tied to a machine. Handlers that may
    // change the machine call this at their end.
    ckDolicz->setEnabled(!isNone(m_machineId));
}

void TfrMagWzPoz::sbSzukajCzeClick() {
    // Offers only parts with stock above 0 in the document's own warehouse, as nothing else could
    // be issued from it.
    core::TStringMap map{
        {QStringLiteral("_@WARUNEK#1"),
         QStringLiteral(" id_mgz = ") + IdLiteral(m_warehouseId) + QLatin1Char(' ')},
        {QStringLiteral("_@WARUNEK#2"), QStringLiteral(" stan > 0 ")},
        {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz Część ")}};
    if (PickStockPart(&map, this) < 1)
        return;
    const QString part = core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_CZE")));
    if (isNone(part))
        return;
    // ShowPart reads the part from m_partId, so the new id has to be set before the call, and the
    // old one is kept to put back.
    const QString before = m_partId;
    m_partId = part;
    // The part not read (told) is not taken.
    if (!ShowPart())
        m_partId = before;
}

void TfrMagWzPoz::sbMasClick() {
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("MOLN")}};
    if (PickMachineByKind(&map, this) >= 1) {
        const QString machine = core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_MAS")));
        // A pick without a usable id leaves the present machine. Unlike ShowLink, this handler
        // replaces a machine chosen earlier, because the user asked for it directly.
        if (!isNone(machine)) {
            m_machineId = machine;
            edMas->setText(core::PeekMapValue(&map, QStringLiteral("KOD_MAS")));
        }
    }
    updateDolicz();
}

void TfrMagWzPoz::N11Click(int tag) {
    core::TStringMap map;
    // Tag 0 picks a repair; another tag picks an inspection. A cancelled pick leaves the link as
    // it is.
    if (tag == 0) {
        if (PickRepair(&map, this) >= 1)
            ShowLink(QStringLiteral("N"),
                     core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_NAP"))));
    } else if (PickInspection(&map, this) >= 1) {
        ShowLink(QStringLiteral("P"),
                 core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_PRZ"))));
    }
    updateDolicz();
}

// Checks in the order quantity given, part chosen, stock sufficient, quantity above zero, and
// stops at the first fault. It sees the stock as last read, so AddIssueItem can still refuse the
// item later.
bool TfrMagWzPoz::Validate() {
    const QString quantity = xedCzeSztuk->text().trimmed();
    if (quantity.isEmpty()) {
        ShowFieldError(QStringLiteral("Nie wpisano ilości części!"), xedCzeSztuk);
        return false;
    }
    if (isNone(m_partId)) {
        ShowFieldError(QStringLiteral("Proszę wybrać część"), sbSzukajCze);
        return false;
    }
    const double pieces = ToNumber(quantity);
    // An existing item is not compared with the stock: its quantity is fixed and has already been
    // issued.
    if (IsNew) {
        // Reservations do not lower what the warehouse holds.
        const double stock = ToNumber(laStan->text());
        // The small margin keeps rounding in the conversion from refusing the whole stock: with 3
        // in stock, 3 passes and 3.5 is refused.
        if (pieces > stock + 1e-9) {
            ShowFieldError(QStringLiteral("W magazynie jest ") +
                               core::FormatNumberText(laStan->text()) + QStringLiteral(" części!"),
                           xedCzeSztuk);
            return false;
        }
    }
    // Zero and negative quantities pass the stock check above and are caught here.
    if (pieces <= 0) {
        ShowFieldError(QStringLiteral("Ilość części powinna być większa 0!"), xedCzeSztuk);
        return false;
    }
    return true;
}

int TfrMagWzPoz::BeforeSave(core::TStringMap& values) {
    // Turns the typed text into the database's number form, so the user's way of writing decimals
    // does not reach the SQL.
    values[QStringLiteral("SZTUK_PWZ")] = platform::db::formatNumber(ToNumber(xedCzeSztuk->text()));
    values[QStringLiteral("ID_CZE_PWZ")] = m_partId;
    // Name and code are those ShowPart read, so saving an existing item also renews its copies.
    values[QStringLiteral("CZE_NAZWA_PWZ")] = edCzeNazwa->text();
    values[QStringLiteral("CZE_KOD_PWZ")] = edCzeKod->text();
    values[QStringLiteral("ID_MAS_PWZ")] = m_machineId;
    values[QStringLiteral("SERIA_PWZ")] = cbSeria->currentText();
    values[QStringLiteral("ID_NAPPRZ_PWZ")] = m_recordId;
    values[QStringLiteral("TYP_NAP_PWZ")] = m_linkKind;
    // A new item counts as the box shows it; an existing one without a machine keeps what
    // it stored.
    if (IsNew || ckDolicz->isEnabled())
        values[QStringLiteral("DOLICZ")] =
            ckDolicz->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    return 1;
}

// Stores a new item through AddIssueItem instead of a plain insert. The controls are read, checked
// and completed before the save begins, so refused input opens none. It returns a positive number
// when saved and -1 when not.
int TfrMagWzPoz::SaveNew() {
    ReadControls();
    if (!Validate())
        return -1;
    BeforeSave(Values);
    core::TStringMap line;
    // The issue routine gets just these columns; the document's id goes to it as a separate
    // argument.
    for (const char* field : {"SZTUK_PWZ", "ID_CZE_PWZ", "ID_MAS_PWZ", "SERIA_PWZ", "CZE_KOD_PWZ",
                              "CZE_NAZWA_PWZ", "ID_NAPPRZ_PWZ", "TYP_NAP_PWZ", "DOLICZ"})
        line[QLatin1String(field)] = core::PeekMapValue(&Values, QLatin1String(field));
    if (!BeginSave())
        return -1;
    const int issued = AddIssueItem(m_documentId, line);
    // Here -5 means too little stock. The figures are read again first, so the message and the
    // window show what is left now and the user can correct the quantity.
    if (issued == -5) {
        // Another workstation issued meanwhile: the stock as it is now (not read: told).
        if (!ShowStock())
            return -1;
        ReportSaveError(QStringLiteral("W magazynie jest ") + laStan->text() +
                        QStringLiteral(" części!"));
        return -1;
    }
    if (issued < 1)
        return -1;
    // The new item's key not read (told) is no key.
    const core::DatabaseFailureMark failures;
    // Keys are taken to grow, so the document's highest one belongs to the item just added.
    const QString last =
        core::SelectField(QStringLiteral("POZYCJE_WZ"), QStringLiteral("ID_WZ_PWZ"), m_documentId,
                          QStringLiteral("max(ID_PWZ)"));
    if (failures.failed())
        return -1;
    // Without a usable key the item is still saved, and 1 reports that as a positive result.
    return last.toInt() > 0 ? last.toInt() : 1;
}

// Runs after the item is stored, so that the recalculated costs include it. A link of "0" has no
// costs to refresh.
int TfrMagWzPoz::AfterSave() {
    if (m_recordId.toInt() > 0) {
        if (m_linkKind == QStringLiteral("N"))
            UpdateRepairPartsCost(m_recordId);
        else if (m_linkKind == QStringLiteral("P"))
            UpdateInspectionPartsCost(m_recordId);
    }
    // Inside the save: a failed refresh undoes the item too.
    return UpdatePartStockInfo(m_partId, m_warehouseId) ? 1 : -1;
}

void TfrMagWzPoz::OkClicked() {
    // The base class carries out the save and must come first, because ResultId tells whether it
    // succeeded.
    TxfrEdc::OkClicked();
    // Asked after the save's transaction has ended; an MM- only moves the parts.
    if (ResultId > 0 && DocumentKind != 2)
        CheckMinimumStock(m_partId);
}

}  // namespace warehouse
