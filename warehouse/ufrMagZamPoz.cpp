#include "warehouse/ufrMagZamPoz.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>
#include <utility>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppDomain.h"
#include "framework/EditorControls.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"
#include "warehouse/ReceiptControls.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufrListaCzesci.h"

namespace warehouse {

namespace {

TXEdit* box(QWidget* parent, const char* name, int length, bool readOnly) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetLengthLimit(length);
    edit->setReadOnly(readOnly);
    return edit;
}

TXEdit* amount(QWidget* parent, const char* name) {
    TXEdit* edit = box(parent, name, 12, false);
    edit->setMaximumWidth(140);
    edit->SetNumbersOnly(true);
    edit->SetDigits(2);
    edit->setText(QStringLiteral("0"));
    return edit;
}

// A number typed in a box: the value, or none for an empty or unreadable text.
bool readNumber(const QString& text, double& value) {
    return platform::db::parseNumber(text.trimmed(), value, true);
}

}  // namespace

TfrMagZamPoz::TfrMagZamPoz(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrMagZamPoz"));
    setWindowTitle(QStringLiteral("Pozycja zamówienia"));
    // Laid out as the record editors are: their title band and button bar, the fields
    // between them in margins, each caption beside its box.
    SetEditorBackground(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    lblHeader = NewEditorTitle(this, QStringLiteral("Nowa pozycja zamówienia"));
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    outer->addWidget(lblHeader);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("paClient"));
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(8, 8, 8, 8);
    outer->addWidget(client, 1);

    auto* quantity = new QFormLayout;
    xedCzeSztuk = box(this, "xedCzeSztuk", 10, false);
    xedCzeSztuk->SetNumbersOnly(true);
    xedCzeSztuk->SetDigits(2);
    xedCzeSztuk->setMaximumWidth(140);
    laJednostka = new QLabel(this);
    laJednostka->setObjectName(QStringLiteral("laJednostka"));
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(xedCzeSztuk);
    quantityRow->addWidget(laJednostka);
    quantityRow->addStretch(1);
    quantity->addRow(QStringLiteral("Ilość:"), quantityRow);
    column->addLayout(quantity);

    auto* partGroup = new QGroupBox(QStringLiteral("Część:"), this);
    auto* part = new QFormLayout(partGroup);
    edCzeKod = box(partGroup, "edCzeKod", 50, true);
    edCzeKod->setEnabled(false);
    sbSzukajCze =
        new platform::ui::TFlatButton(QStringLiteral("Wybierz część"),
                                      platform::ui::Icon(QStringLiteral("edit-find")), partGroup);
    sbSzukajCze->setObjectName(QStringLiteral("sbSzukajCze"));
    auto* codeRow = new QHBoxLayout;
    codeRow->addWidget(edCzeKod, 1);
    codeRow->addWidget(sbSzukajCze);
    part->addRow(QStringLiteral("Kod:"), codeRow);
    edCzeNazwa = box(partGroup, "edCzeNazwa", 255, true);
    edCzeNazwa->setMinimumWidth(360);
    part->addRow(QStringLiteral("Nazwa:"), edCzeNazwa);
    xedNumerKat = box(partGroup, "xedNumerKat", 50, true);
    part->addRow(QStringLiteral("Numer katalogowy:"), xedNumerKat);
    xedCzeStan = box(partGroup, "xedCzeStan", 20, true);
    part->addRow(QStringLiteral("Stan:"), xedCzeStan);
    column->addWidget(partGroup);

    auto* producerGroup = new QGroupBox(QStringLiteral("Producent części:"), this);
    auto* producer = new QFormLayout(producerGroup);
    xedProNazwa = box(producerGroup, "xedProNazwa", 255, true);
    producer->addRow(QStringLiteral("Nazwa:"), xedProNazwa);
    xedProAdres = box(producerGroup, "xedProAdres", 255, true);
    producer->addRow(QStringLiteral("Adres:"), xedProAdres);
    xedProKod = box(producerGroup, "xedProKod", 50, true);
    producer->addRow(QStringLiteral("Kod:"), xedProKod);
    column->addWidget(producerGroup);

    auto* priceGroup = new QGroupBox(QStringLiteral("Wartość jednostkowa:"), this);
    auto* price = new QFormLayout(priceGroup);
    xedNetto = amount(priceGroup, "xedNetto");
    price->addRow(QStringLiteral("Netto:"), xedNetto);
    xcbStawkaVat = NewVatRateBox(priceGroup, QStringLiteral("23"));
    price->addRow(QStringLiteral("Stawka VAT"), xcbStawkaVat);
    xedKwotaVat = amount(priceGroup, "xedKwotaVat");
    price->addRow(QStringLiteral("Kwota VAT:"), xedKwotaVat);
    xedBrutto = amount(priceGroup, "xedBrutto");
    price->addRow(QStringLiteral("Brutto:"), xedBrutto);
    column->addWidget(priceGroup);
    column->addStretch(1);

    outer->addWidget(NewEditorButtonBar(this, &sbOK, &sbAnuluj));

    core::Connect(sbSzukajCze, &QAbstractButton::clicked, this, &TfrMagZamPoz::sbSzukajCzeClick);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrMagZamPoz::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, [this] { done(2); });
    for (TXEdit* edit : {xedNetto, xedKwotaVat}) {
        core::Connect(edit, &QLineEdit::textEdited, this, &TfrMagZamPoz::CalculateVat);
        // What the clerk typed, cut to the grosz on leaving, is what VAT and gross follow.
        core::Connect(edit, &TXEdit::OnExit, this, [this, edit] {
            if (!edit->ShowsStoredValue() && edit->isModified())
                CalculateVat();
        });
    }
    core::Connect(xcbStawkaVat, &QComboBox::currentTextChanged, this, &TfrMagZamPoz::CalculateVat);

    m_columns = new core::CardColumns(this);
    m_columns->bind(QStringLiteral("sztuk_poz"), xedCzeSztuk);
    m_columns->bind(QStringLiteral("cena_netto_poz"), xedNetto);
    m_columns->bind(QStringLiteral("kwota_vat_poz"), xedKwotaVat);
    m_columns->bind(QStringLiteral("stawka_vat_poz"), xcbStawkaVat);
    // The gross is saved from the net and VAT whenever either changed, even where it shows
    // what it showed before (a net stored with more decimals than shown, a gross stored as
    // none).
    for (TXEdit* edit : {xedNetto, xedKwotaVat, xedBrutto})
        m_columns->bind(QStringLiteral("cena_brutto_poz"), edit);
    m_columns->bind(QStringLiteral("cze_nazwa_poz"), edCzeNazwa);
    m_columns->bind(QStringLiteral("cze_kod_poz"), edCzeKod);
    m_columns->bind(QStringLiteral("cze_numer_kat_poz"), xedNumerKat);
    m_columns->bind(QStringLiteral("cze_stan_poz"), xedCzeStan);
    m_columns->bind(QStringLiteral("pro_nazwa_poz"), xedProNazwa);
    m_columns->bind(QStringLiteral("pro_adres_poz"), xedProAdres);
    m_columns->bind(QStringLiteral("pro_kod_poz"), xedProKod);
}

int TfrMagZamPoz::ExecuteAdd(const QString& orderId) {
    EditMode = false;
    OrderId = orderId;
    setWindowTitle(QStringLiteral("Nowa pozycja zamówienia"));
    const int result = platform::ui::ShowModal(this);
    return result == 1 ? 1 : 2;
}

int TfrMagZamPoz::ExecuteEdit(const QString& itemId) {
    EditMode = true;
    ItemId = core::SqlId(itemId);
    setWindowTitle(QStringLiteral("Edycja pozycji zamówienia"));
    lblHeader->setCaption(QStringLiteral("Edycja pozycji zamówienia"));
    if (ItemId.isEmpty())
        return 2;
    // Shown only on what was read: the first read that fails ends the opening, told once.
    bool found = false;
    const bool read = core::ReadWhole([&] { found = loadItem(); });
    m_filling = false;
    if (!read || !found)
        return 2;
    // From here on, what a box is given is a change of its column.
    m_columns->opened(false);
    const int result = platform::ui::ShowModal(this);
    return result == 1 ? 1 : 2;
}

bool TfrMagZamPoz::loadItem() {
    // What the record's reading sets in the controls is no change.
    const StoredValue::LoadScope load;
    core::TStringMap item;
    m_columns->closed();
    if (core::SelectToMap(&item, QStringLiteral("select * from pozycje_zam where id_poz = ") +
                                     ItemId + QStringLiteral(" ")) != 1)
        return false;
    // The row as read is what the save compares with.
    m_columns->remember(QStringLiteral("pozycje_zam"), QStringLiteral("id_poz"), ItemId, item);
    m_filling = true;
    const auto value = [&item](const char* key) {
        return core::PeekMapValue(&item, QLatin1String(key));
    };
    xedCzeSztuk->ShowStoredValue(value("SZTUK_POZ"));
    edCzeKod->setText(value("CZE_KOD_POZ"));
    edCzeNazwa->setText(value("CZE_NAZWA_POZ"));
    xedNumerKat->setText(value("CZE_NUMER_KAT_POZ"));
    xedCzeStan->setText(value("CZE_STAN_POZ"));
    xedProNazwa->setText(value("PRO_NAZWA_POZ"));
    xedProAdres->setText(value("PRO_ADRES_POZ"));
    xedProKod->setText(value("PRO_KOD_POZ"));
    // The amounts are saved as read until the clerk changes them.
    for (const auto& [box, key] :
         {std::pair{xedNetto, "CENA_NETTO_POZ"}, std::pair{xedKwotaVat, "KWOTA_VAT_POZ"},
          std::pair{xedBrutto, "CENA_BRUTTO_POZ"}})
        box->ShowStoredValue(value(key), core::TMainForm::FormatAmountText(value(key)));
    xcbStawkaVat->setCurrentText(value("STAWKA_VAT_POZ"));
    m_filling = false;
    // The part of an item stays.
    sbSzukajCze->hide();
    PartId = core::SqlId(value("ID_CZE_POZ"));
    if (PartId.isEmpty())
        PartId = QStringLiteral("0");
    showUnit();
    return true;
}

void TfrMagZamPoz::showUnit() {
    laJednostka->setText(core::SelectField(QStringLiteral("CZESCI"), QStringLiteral("ID_CZE"),
                                           PartId, QStringLiteral("jednostka_cze")));
}

void TfrMagZamPoz::sbSzukajCzeClick() {
    if (EditMode)
        return;
    TfrListaCzesci picker(this);
    ApplyPart(picker.Execute());
}

void TfrMagZamPoz::ApplyPart(const QStringList& answer) {
    if (answer.isEmpty() || answer.last() != QLatin1String("OK") || answer.size() < 9)
        return;
    const QString part = core::SqlId(answer.value(0));
    if (part.isEmpty())
        return;
    // What the item takes from the part is read whole before anything changes: the first
    // read that fails (told once) leaves the item as it was, never a quantity or unit of a
    // read that did not happen.
    QString unit;
    QString orderText;
    double shortage = 0;
    core::TStringMap last;
    int lastFound = 0;
    if (!core::ReadWhole([&] {
            unit = core::SelectField(QStringLiteral("CZESCI"), QStringLiteral("ID_CZE"), part,
                                     QStringLiteral("jednostka_cze"));
            orderText = core::SelectField(QStringLiteral("CZESCI"), QStringLiteral("ID_CZE"), part,
                                          QStringLiteral("ZAMAWIAC_PO"));
            shortage = GetShortageBelowMinimum(part);
            lastFound = core::SelectToMap(
                &last, QStringLiteral(" SELECT top 1 id_poz, cena_netto_poz , "
                                      "kwota_vat_poz ,cena_brutto_poz,stawka_vat_poz  "
                                      "from POZYCJE_ZAM  where id_cze_poz = ") +
                           part + QStringLiteral(" order by id_poz desc "));
        }))
        return;
    PartId = part;
    edCzeNazwa->setText(answer.value(1));
    edCzeKod->setText(answer.value(2));
    xedNumerKat->setText(answer.value(3));
    xedCzeStan->setText(answer.value(4));
    xedProNazwa->setText(answer.value(5));
    xedProAdres->setText(answer.value(6));
    xedProKod->setText(answer.value(7));
    laJednostka->setText(unit);

    // The order quantity read as a whole number (2,5 gives 2; unreadable counts 0).
    double orderQuantity = 0;
    if (!readNumber(orderText, orderQuantity))
        orderQuantity = 0;
    const long long whole = static_cast<long long>(std::trunc(orderQuantity));
    if (whole < 1) {
        // The shortage below the minimum; no shortage keeps a quantity already typed.
        if (shortage > 0 || xedCzeSztuk->text().trimmed().isEmpty())
            xedCzeSztuk->setText(platform::db::formatDecimal(shortage, 0, 2));
    } else if (xedCzeSztuk->text().trimmed().isEmpty())
        xedCzeSztuk->setText(QString::number(whole));

    if (lastFound == 1) {
        m_filling = true;
        xedNetto->setText(core::TMainForm::FormatAmountText(
            core::PeekMapValue(&last, QStringLiteral("CENA_NETTO_POZ"))));
        core::TMainForm::SelectComboItem(
            xcbStawkaVat, core::PeekMapValue(&last, QStringLiteral("STAWKA_VAT_POZ")));
        xedKwotaVat->setText(core::TMainForm::FormatAmountText(
            core::PeekMapValue(&last, QStringLiteral("KWOTA_VAT_POZ"))));
        xedBrutto->setText(core::TMainForm::FormatAmountText(
            core::PeekMapValue(&last, QStringLiteral("CENA_BRUTTO_POZ"))));
        m_filling = false;
    }
}

void TfrMagZamPoz::CalculateVat() {
    if (m_filling)
        return;
    core::RecalcVat(xedNetto, xedKwotaVat, xcbStawkaVat, xedBrutto);
}

void TfrMagZamPoz::sbOKClick() {
    if (!core::CheckNumberBoxes(this))
        return;
    double number = 0;
    if (PartId == QLatin1String("0")) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Nie wybrano części!"));
        return;
    }
    // A quantity or price with letters counts as missing.
    // Read as the save reads them, and as the check above read them.
    if (!readNumber(xedCzeSztuk->TextToSave(), number)) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Nie wpisano liczby zamawianych części!"));
        return;
    }
    if (!readNumber(xedNetto->TextToSave(), number)) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Brak ceny jednostkowej części!"));
        return;
    }
    const bool saved = EditMode ? UpdateItem() : InsertItem();
    // "Nie" to another workstation's change of the same value, or a rule of the item the row
    // broke: nothing was written, and the dialog stays open with what was typed. Any other
    // save that wrote nothing (the item deleted meanwhile) closes it as failed.
    const core::SaveCheck& check = m_columns->check();
    if (!saved && (check.declined() || (check.refused() && !check.rowGone())))
        return;
    done(saved ? 1 : 2);
}

namespace {

// The amount box as a checked number literal, read as its check read it (TXEdit::TextToSave);
// 0 when empty or unreadable.
QString amountLiteral(const TXEdit* edit) {
    double value = 0;
    if (!readNumber(edit->TextToSave(), value))
        value = 0;
    return core::NumberLiteral(value);
}

}  // namespace

int InsertOrderItemRow(const QStringList& values) {
    return core::InsertGetMaxId(
        QStringLiteral(" INSERT INTO pozycje_zam  (  id_zam_poz, sztuk_poz, cena_netto_poz, "
                       "kwota_vat_poz, stawka_vat_poz, cena_brutto_poz, cze_nazwa_poz, "
                       "cze_kod_poz, cze_numer_kat_poz, cze_stan_poz, id_cze_poz, pro_nazwa_poz, "
                       "pro_adres_poz, pro_kod_poz)  VALUES ( ") +
            values.join(QStringLiteral(", ")) + QStringLiteral(" ) "),
        QStringLiteral("POZYCJE_ZAM"), QStringLiteral("id_poz"));
}

bool TfrMagZamPoz::InsertItem() {
    const QString order = core::SqlId(OrderId);
    const QStringList values = {order.isEmpty() ? QStringLiteral("0") : order,
                                amountLiteral(xedCzeSztuk),
                                amountLiteral(xedNetto),
                                amountLiteral(xedKwotaVat),
                                core::TextLiteral(xcbStawkaVat->currentText()),
                                amountLiteral(xedBrutto),
                                core::TextLiteral(edCzeNazwa->text()),
                                core::TextLiteral(edCzeKod->text()),
                                core::TextLiteral(xedNumerKat->text()),
                                amountLiteral(xedCzeStan),
                                PartId,
                                core::TextLiteral(xedProNazwa->text()),
                                core::TextLiteral(xedProAdres->text()),
                                core::TextLiteral(xedProKod->text())};
    const int id = InsertOrderItemRow(values);
    if (id <= 0) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę dodać pozycji zamówienia!"));
        return false;
    }
    ItemId = QString::number(id);
    return true;
}

std::vector<std::pair<QString, QString>> TfrMagZamPoz::itemColumns() const {
    return {{QStringLiteral("sztuk_poz"), amountLiteral(xedCzeSztuk)},
            {QStringLiteral("cena_netto_poz"), amountLiteral(xedNetto)},
            {QStringLiteral("kwota_vat_poz"), amountLiteral(xedKwotaVat)},
            {QStringLiteral("stawka_vat_poz"), core::TextLiteral(xcbStawkaVat->currentText())},
            {QStringLiteral("cena_brutto_poz"), amountLiteral(xedBrutto)},
            {QStringLiteral("cze_nazwa_poz"), core::TextLiteral(edCzeNazwa->text())},
            {QStringLiteral("cze_kod_poz"), core::TextLiteral(edCzeKod->text())},
            {QStringLiteral("cze_numer_kat_poz"), core::TextLiteral(xedNumerKat->text())},
            {QStringLiteral("cze_stan_poz"), amountLiteral(xedCzeStan)},
            {QStringLiteral("pro_nazwa_poz"), core::TextLiteral(xedProNazwa->text())},
            {QStringLiteral("pro_adres_poz"), core::TextLiteral(xedProAdres->text())},
            {QStringLiteral("pro_kod_poz"), core::TextLiteral(xedProKod->text())}};
}

bool TfrMagZamPoz::UpdateItem() {
    // A column no box changed since the editor opened keeps what is stored.
    QStringList assignments;
    for (const auto& [column, literal] : itemColumns())
        assignments << column + QStringLiteral(" = ") + literal;
    const QStringList set =
        m_columns->changes().assignmentsOf(assignments, QStringLiteral("id_poz"));
    const QString sql = QStringLiteral(" UPDATE POZYCJE_ZAM SET ") +
                        set.join(QStringLiteral(", ")) + QStringLiteral(" where id_poz = ") +
                        (ItemId.isEmpty() ? QStringLiteral("0") : ItemId) + QStringLiteral(" ");
    // The editor's check: another workstation's change of what this clerk changed asks first.
    return core::RunCardSave(&m_columns->changes(),
                             QStringLiteral("Nie mogę zmienić pozycji zamówienia!"),
                             [&] { return core::RunSql(sql) >= 0; });
}

}  // namespace warehouse
