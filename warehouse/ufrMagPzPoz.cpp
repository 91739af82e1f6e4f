/*
 * Runs the dialog for one item of a receipt: a part, its quantity, unit price and series. AddItem
 * and EditItem open it, SetControls ties the boxes to columns, and AfterLoad prepares it for a new
 * or an existing item. A part's data enters through partValues, both while loading and after
 * picking with the search button. That method also sets m_partId, which Validate checks,
 * BeforeSave stores and AfterSave uses to refresh the stock. Editing an amount or the rate
 * recalculates the others through xedNettoChange.
 */
#include "warehouse/ufrMagPzPoz.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <iterator>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "framework/FormInput.h"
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

// Also the table name that Prepare hands to the base class.
const QString kItems = QStringLiteral("POZYCJE_PZ");
// The amounts and the quantity, written in the database's decimal form.
const char* const kNumberFields[] = {"SZTUK_PPZ", "CENA_NETTO_PPZ", "KWOTA_VAT_PPZ",
                                     "CENA_BRUTTO_PPZ"};

// Pass enabled = false for boxes that merely display data copied from the part or its producer.
TXEdit* newEdit(QWidget* parent, const char* name, int length, bool enabled = true) {
    TXEdit* edit = NewReceiptEdit(parent, name, length);
    edit->setEnabled(enabled);
    return edit;
}

// A negative digits value leaves the decimal setting of the box untouched; the quantity uses this,
// while the three money boxes ask for 2 digits.
TXEdit* newAmount(QWidget* parent, const char* name, int length, int digits) {
    TXEdit* edit = newEdit(parent, name, length);
    edit->SetNumbersOnly(true);
    if (digits >= 0)
        edit->SetDigits(digits);
    edit->setMaximumWidth(140);
    return edit;
}

}  // namespace

// Builds the form and connects its signals. The part and producer boxes are disabled, since their
// contents change by picking a part and not by typing.
TfrMagPzPoz::TfrMagPzPoz(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrMagPzPoz"));
    // The unit saved is the current unit of the item's part.
    saveCheck.derive(
        QStringLiteral("JEDNOSTKA_PPZ"),
        QStringLiteral(
            "SELECT jednostka_cze FROM main.czesci WHERE id_cze = pozycje_pz.id_cze_ppz"));
    setWindowTitle(QStringLiteral("Pozycje PZ"));
    InsertFailedText = QStringLiteral("Nie mogę dodać pozycji PZ!");
    UpdateFailedText = QStringLiteral("Nie mogę zmienic pozycji PZ");
    auto* column = new QVBoxLayout(paClient);
    column->setContentsMargins(8, 8, 8, 8);

    auto* partBox = new QGroupBox(QStringLiteral("Część:"), paClient);
    auto* part = new QFormLayout(partBox);
    edCzeNazwa = newEdit(partBox, "edCzeNazwa", 255, false);
    edCzeNazwa->setMinimumWidth(360);
    sbSzukajCze = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("edit-find")), partBox);
    sbSzukajCze->setObjectName(QStringLiteral("sbSzukajCze"));
    sbSzukajCze->setToolTip(QStringLiteral("Wybierz część"));
    sbSzukajCze->setFixedSize(26, 26);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(edCzeNazwa, 1);
    nameRow->addWidget(sbSzukajCze);
    part->addRow(QStringLiteral("Nazwa:"), nameRow);
    edCzeKod = newEdit(partBox, "edCzeKod", 50, false);
    part->addRow(QStringLiteral("Kod Części:"), edCzeKod);
    xedNumerKat = newEdit(partBox, "xedNumerKat", 50, false);
    part->addRow(QStringLiteral("Numer katalogowy:"), xedNumerKat);
    auto* producerBox = new QGroupBox(QStringLiteral("Producent części:"), partBox);
    auto* producer = new QFormLayout(producerBox);
    xedProNazwa = newEdit(producerBox, "xedProNazwa", 255, false);
    producer->addRow(QStringLiteral("Nazwa Producenta:"), xedProNazwa);
    xedProKod = newEdit(producerBox, "xedProKod", 50, false);
    producer->addRow(QStringLiteral("Kod:"), xedProKod);
    part->addRow(producerBox);
    column->addWidget(partBox);

    auto* amounts = new QFormLayout;
    // The quantity is limited to 6 characters and gets no fixed number of decimals, so fractional
    // quantities are not ruled out by a digits setting here.
    xedCzeSztuk = newAmount(paClient, "xedCzeSztuk", 6, -1);
    laJednostka = new QLabel(paClient);
    laJednostka->setObjectName(QStringLiteral("laJednostka"));
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(xedCzeSztuk);
    quantityRow->addWidget(laJednostka);
    quantityRow->addStretch(1);
    amounts->addRow(QStringLiteral("Ilość:"), quantityRow);
    column->addLayout(amounts);

    auto* valueBox = new QGroupBox(QStringLiteral("Wartość jednostkowa (PLN)"), paClient);
    auto* value = new QFormLayout(valueBox);
    xedNetto = newAmount(valueBox, "xedNetto", 12, 2);
    value->addRow(QStringLiteral("Netto:"), xedNetto);
    // The same "23" is the default of STAWKA_VAT_PPZ in SetControls; change both together, or the
    // box and the registered default disagree.
    xcbStawkaVat = NewVatRateBox(valueBox, QStringLiteral("23"));
    value->addRow(QStringLiteral("Stawka VAT"), xcbStawkaVat);
    xedKwotaVat = newAmount(valueBox, "xedKwotaVat", 12, 2);
    value->addRow(QStringLiteral("Kwota VAT:"), xedKwotaVat);
    xedBrutto = newAmount(valueBox, "xedBrutto", 12, 2);
    value->addRow(QStringLiteral("Brutto:"), xedBrutto);
    column->addWidget(valueBox);

    auto* seriesRow = new QFormLayout;
    edSeria = newEdit(paClient, "edSeria", 20);
    // Takes focus by mouse click but not by Tab, so moving through the form with the keyboard
    // passes over the series.
    edSeria->setFocusPolicy(Qt::ClickFocus);
    seriesRow->addRow(QStringLiteral("Seria: "), edSeria);
    column->addLayout(seriesRow);

    core::Connect(sbSzukajCze, &QAbstractButton::clicked, this, &TfrMagPzPoz::sbSzukajCzeClick);
    // textEdited fires for typing but not for setText, so amounts written by code do not start a
    // recalculation through these three connections.
    core::Connect(xedNetto, &QLineEdit::textEdited, this, &TfrMagPzPoz::xedNettoChange);
    core::Connect(xedKwotaVat, &QLineEdit::textEdited, this, &TfrMagPzPoz::xedNettoChange);
    core::Connect(xedBrutto, &QLineEdit::textEdited, this, &TfrMagPzPoz::xedNettoChange);
    // Unlike textEdited, this signal also fires when code changes the selection, for example while
    // the stored rate is loaded. The guards in xedNettoChange are there for such calls.
    core::Connect(xcbStawkaVat, &QComboBox::currentIndexChanged, this,
                  &TfrMagPzPoz::xedNettoChange);
}

// The part of each key after "_@VAL#" is the column being preset. The document id is required to
// attach the item; the part id may be empty or "0", in which case the user picks the part in the
// dialog.
int TfrMagPzPoz::AddItem(const QString& documentId, const QString& partId, QWidget* owner) {
    core::TStringMap params{{QStringLiteral("_@VAL#ID_PZ_PPZ"), core::SqlId(documentId)},
                            {QStringLiteral("_@VAL#ID_CZE_PPZ"), partId.trimmed()}};
    return RunReceiptEditor<TfrMagPzPoz>(QStringLiteral("0"), &params, owner);
}

// Without presets: the stored row already names its document and its part, and AfterLoad takes
// both from there.
int TfrMagPzPoz::EditItem(const QString& itemId, QWidget* owner) {
    return RunReceiptEditor<TfrMagPzPoz>(core::SqlId(itemId), nullptr, owner);
}

// The table and key set here must match the column names registered in SetControls, which belong
// to the same table.
int TfrMagPzPoz::Prepare() {
    TableName = kItems;
    KeyField = QStringLiteral("ID_PPZ");
    TitleNew = QStringLiteral(" Nowa pozycja dok. przyjęcia");
    TitleEdit = QStringLiteral("Edycja pozycji dok. przyjęcia");
    return 1;
}

// The ids and the unit have no edit box. The part id and the unit are put into the values by
// BeforeSave from m_partId and the label, so changing the map alone would not alter what is saved
// for them.
int TfrMagPzPoz::SetControls() {
    RegisterControl(QStringLiteral("ID_PZ_PPZ"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ID_CZE_PPZ"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("JEDNOSTKA_PPZ"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("SZTUK_PPZ"), QString(), core::TD_ILOSC, xedCzeSztuk);
    RegisterControl(QStringLiteral("CENA_NETTO_PPZ"), QString(), core::TD_KWOTA, xedNetto);
    RegisterControl(QStringLiteral("KWOTA_VAT_PPZ"), QString(), core::TD_KWOTA, xedKwotaVat);
    RegisterControl(QStringLiteral("STAWKA_VAT_PPZ"), QStringLiteral("23"), core::TD_TEKST,
                    xcbStawkaVat);
    RegisterControl(QStringLiteral("CENA_BRUTTO_PPZ"), QString(), core::TD_KWOTA, xedBrutto);
    RegisterControl(QStringLiteral("CZE_NAZWA_PPZ"), QString(), core::TD_TEKST, edCzeNazwa);
    RegisterControl(QStringLiteral("CZE_KOD_PPZ"), QString(), core::TD_TEKST, edCzeKod);
    RegisterControl(QStringLiteral("CZE_NR_KAT_PPZ"), QString(), core::TD_TEKST, xedNumerKat);
    RegisterControl(QStringLiteral("PRO_NAZWA_PPZ"), QString(), core::TD_TEKST, xedProNazwa);
    RegisterControl(QStringLiteral("PRO_KOD_PPZ"), QString(), core::TD_TEKST, xedProKod);
    RegisterControl(QStringLiteral("SERIA_PPZ"), QString(), core::TD_TEKST, edSeria);
    // Registered for a new item alone, with an empty default; when an existing item is edited the
    // column is not among the registered ones.
    if (IsNew)
        RegisterControl(QStringLiteral("PRO_ADRES_PPZ"), QString(), core::TD_TEKST, nullptr);
    return 1;
}

// A new item learns its warehouse from the parent document, because the part picker filters by it,
// and is filled in at once if a part was given. An existing item hides the picker, so it needs no
// warehouse.
int TfrMagPzPoz::AfterLoad(core::TStringMap& values) {
    const QString document = core::PeekMapValue(&values, QStringLiteral("ID_PZ_PPZ"));
    const QString part = core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_CZE_PPZ")));
    if (IsNew) {
        m_warehouseId =
            core::SqlId(core::SelectField(QStringLiteral("PZ"), QStringLiteral("ID_PZ"),
                                          core::SqlId(document), QStringLiteral("ID_MGZ_PZ")));
        // Empty and "0" both mean that no part was given. If the part cannot be read, partValues
        // changes nothing and the user can still pick one.
        if (!part.isEmpty() && part != QStringLiteral("0"))
            partValues(part, values);
    } else {
        // An item keeps its part; on an MM+ document its quantity too.
        m_partId = part.isEmpty() ? QStringLiteral("0") : part;
        sbSzukajCze->hide();
        // The type belongs to the document and not to the item, so it is fetched from PZ. It is
        // trimmed before the comparison, otherwise padding around "MM+" would leave the quantity
        // editable.
        const QString type = core::SelectField(QStringLiteral("PZ"), QStringLiteral("ID_PZ"),
                                               core::SqlId(document), QStringLiteral("TYP_PZ"));
        xedCzeSztuk->setEnabled(type.trimmed() != QStringLiteral("MM+"));
    }
    // The part's current unit is shown, and saved.
    laJednostka->setText(m_partId == QStringLiteral("0")
                             ? QString()
                             : core::SelectField(QStringLiteral("CZESCI"), QStringLiteral("ID_CZE"),
                                                 m_partId, QStringLiteral("JEDNOSTKA_CZE")));
    return 1;
}

// Copies a part's name, codes and unit, with its producer's name and code, into the given values
// and makes it the current part. Both reads come before the first write, so a false result leaves
// values and m_partId as they were. AfterLoad passes the map being loaded, FillPart the live
// Values.
bool TfrMagPzPoz::partValues(const QString& partId, core::TStringMap& values) {
    core::TStringMap row;
    const QString id = core::SqlId(partId);
    if (id.isEmpty() || core::SelectToMap(&row, QStringLiteral(" select * from czesci where "
                                                               "id_cze = ") +
                                                    id + QLatin1Char(' ')) < 1)
        return false;
    core::TStringMap producer;
    const QString producerId = core::SqlId(core::PeekMapValue(&row, QStringLiteral("FK_KNT")));
    // Three outcomes are kept apart: negative is a failed read, 0 is no producer (no id on the
    // part, or no such row), and 1 or more is a producer found. With an empty id the query is not
    // sent, since its condition would lack a value.
    const int producers =
        producerId.isEmpty()
            ? 0
            : core::SelectToMap(&producer,
                                QStringLiteral(" select * from kontrahenci where id_knt = ") +
                                    producerId + QLatin1Char(' '));
    // The producer not read (told by SelectToMap) is no producer to save blank: the item
    // keeps its part.
    if (producers < 0)
        return false;
    // Having no producer is allowed: the item then gets an empty producer name and code, which
    // also replaces those of a part chosen before.
    if (producers < 1)
        producer.clear();
    const std::pair<const char*, QString> copies[] = {
        {"CZE_NAZWA_PPZ", core::PeekMapValue(&row, QStringLiteral("NAZWA_CZE"))},
        {"CZE_KOD_PPZ", core::PeekMapValue(&row, QStringLiteral("KOD_CZE"))},
        {"CZE_NR_KAT_PPZ", core::PeekMapValue(&row, QStringLiteral("NR_KAT_CZE"))},
        {"JEDNOSTKA_PPZ", core::PeekMapValue(&row, QStringLiteral("JEDNOSTKA_CZE"))},
        {"PRO_NAZWA_PPZ", core::PeekMapValue(&producer, QStringLiteral("NAZWA_KNT"))},
        {"PRO_KOD_PPZ", core::PeekMapValue(&producer, QStringLiteral("KOD_KNT"))}};
    for (const auto& [field, value] : copies)
        values[QLatin1String(field)] = value;
    // Set together with the copied fields so that the id saved and the name shown belong to the
    // same part.
    m_partId = id;
    return true;
}

// Replaces the part of an open item. The new data goes into Values first and is then pushed to the
// boxes; if the part cannot be read, the form keeps showing the former one.
void TfrMagPzPoz::FillPart(const QString& partId) {
    if (!partValues(partId, Values))
        return;
    // Must list the fields that partValues changes and that have a box. The unit is missing here
    // because it is shown in a label, set separately below.
    for (const char* field :
         {"CZE_NAZWA_PPZ", "CZE_KOD_PPZ", "CZE_NR_KAT_PPZ", "PRO_NAZWA_PPZ", "PRO_KOD_PPZ"})
        WriteControl(QLatin1String(field));
    laJednostka->setText(core::PeekMapValue(&Values, QStringLiteral("JEDNOSTKA_PPZ")));
}

// The picker gets an SQL condition limiting it to the document's warehouse: for warehouse "3" it
// is " id_mgz = 3 ". An empty id becomes 0, since a condition with nothing after the equals sign
// would not be valid SQL. Any result but 1 leaves the item unchanged.
void TfrMagPzPoz::sbSzukajCzeClick() {
    core::TStringMap map{
        {QStringLiteral("_@WARUNEK#1"),
         QStringLiteral(" id_mgz = ") +
             (m_warehouseId.isEmpty() ? QStringLiteral("0") : m_warehouseId) + QLatin1Char(' ')},
        {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz Część ")}};
    if (PickStockPart(&map, this) == 1)
        FillPart(core::PeekMapValue(&map, QStringLiteral("ID_CZE")));
}

// One handler serves all three amounts and the rate, and CalculateVat gets all four boxes. As it
// may change them, m_recalculating stops a signal raised by those changes from starting a second
// calculation inside the first. While the dialog is not yet visible, nothing is recalculated.
void TfrMagPzPoz::xedNettoChange() {
    // Loading shows the stored amounts as they are.
    if (m_recalculating || !core::MainForm || !isVisible())
        return;
    m_recalculating = true;
    core::MainForm->CalculateVat(xedNetto, xcbStawkaVat, xedKwotaVat, xedBrutto);
    m_recalculating = false;
}

// Checks the part, the net price, the quantity and then the quantity already issued, stopping at
// the first failure. The cheap checks on the form come before the one that needs the database.
bool TfrMagPzPoz::Validate() {
    if (m_partId.isEmpty() || m_partId == QStringLiteral("0")) {
        ShowFieldError(QStringLiteral("Proszę wybrać część"), sbSzukajCze);
        return false;
    }
    // Checked as saved: a value read is checked as read, not as its box rounds it.
    if (ToNumber(EditedText(xedNetto)) <= 0) {
        ShowFieldError(QStringLiteral("Brak kwoty netto!"), xedNetto);
        return false;
    }
    // An empty quantity is caught before conversion so that it gets its own message instead of the
    // one for a number not greater than 0.
    const QString quantity = EditedText(xedCzeSztuk).trimmed();
    if (quantity.isEmpty()) {
        ShowFieldError(QStringLiteral("Nie wpisano ilości części!"), xedCzeSztuk);
        return false;
    }
    const double pieces = ToNumber(quantity);
    if (pieces <= 0) {
        ShowFieldError(QStringLiteral("Ilość części powinna być większa od 0!"), xedCzeSztuk);
        return false;
    }
    // A new item is skipped because nothing can have been issued from it before it is saved.
    if (!IsNew) {
        // Issue items draw on this item: it cannot hold less than they took. Not read (the
        // cause told) is not "none issued".
        const core::DatabaseFailureMark failures;
        const double issued = GetReceiptItemIssuedQuantity(Id.toInt());
        if (failures.tellIfFailed())
            return false;
        // Equality is allowed: with 4 pieces issued, a quantity of 4 passes and 3 is refused. The
        // message shows the issued quantity with up to 4 decimals, so a fractional limit is not
        // hidden.
        if (pieces < issued) {
            ShowFieldError(QStringLiteral("Ze względu na isniejące dokumenty wydania, ilość musi "
                                          "być większa lub równa ") +
                               platform::db::formatDecimal(issued, 0, 4) + QLatin1Char(' '),
                           xedCzeSztuk);
            return false;
        }
    }
    return true;
}

// Puts the part and its unit into the values and turns edited numbers into the database's form.
// The unit comes from the label, which holds the part's current unit and not the one stored
// earlier with the item.
int TfrMagPzPoz::BeforeSave(core::TStringMap& values) {
    values[QStringLiteral("ID_CZE_PPZ")] = m_partId;
    values[QStringLiteral("JEDNOSTKA_PPZ")] = laJednostka->text();
    // Stored as numbers; a value read and not changed is saved as read.
    const TXEdit* const boxes[] = {xedCzeSztuk, xedNetto, xedKwotaVat, xedBrutto};
    // Boxes and column names are matched by index (SZTUK_PPZ with xedCzeSztuk, CENA_NETTO_PPZ with
    // xedNetto, and so on), so both arrays must keep the same order and length.
    for (size_t i = 0; i < std::size(kNumberFields); ++i) {
        const QString name = QLatin1String(kNumberFields[i]);
        // Skipping keeps precision: a stored 12.3456 shown with 2 decimals stays 12.3456 unless
        // the user edits the box.
        if (boxes[i]->ShowsStoredValue())
            continue;
        values[name] = platform::db::formatNumber(ToNumber(core::PeekMapValue(&values, name)));
    }
    return 1;
}

// Refreshing one part is enough, because an existing item cannot change its part. The result -1
// reports the failure to the save in progress.
int TfrMagPzPoz::AfterSave() {
    // Inside the save: a failed refresh undoes the item too, so a second "&Zatwierdź"
    // cannot write it twice.
    return UpdatePartStockInfo(m_partId) ? 1 : -1;
}

}  // namespace warehouse
