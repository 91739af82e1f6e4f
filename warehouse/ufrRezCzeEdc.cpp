/*
 * Edits one REZERWACJE row, which reserves a quantity of a part in a warehouse for a repair or an
 * inspection. The Values map holds the keys that have no control of their own, and the two pickers
 * work on it while the edits beside them show readable names. AfterLoad fills the warehouse list,
 * selects the stored warehouse and then calls ShowStock, which reads the part from Values and the
 * warehouse from the combo, so both must be set before it runs. A newly picked part goes through
 * the same ShowStock and brings its own price. Validate checks quantity, part, warehouse and the
 * link to the repair or inspection, and BeforeSave rewrites typed numbers into their stored form.
 */
#include "warehouse/ufrRezCzeEdc.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppText.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "warehouse/WarehouseSql.h"
#include "warehouse/uLogMag.h"

namespace warehouse {

namespace {

// An SQL expression rather than a column name, joining first name and surname with a space. The
// constructor and the employee picker share it, so a loaded person and a newly chosen one are
// shown alike.
const QString kPersonDisplay = QStringLiteral(" IMIE_PRA & ' ' & NAZWISKO_PRA ");

QLabel* figure(QWidget* parent, const char* name) {
    auto* label = new QLabel(QStringLiteral("0"), parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Read-only because the text merely shows the record whose key is kept in Values; typing another
// name here would not change that key.
QLineEdit* lookupEdit(QWidget* parent, const char* name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setMinimumWidth(300);
    return edit;
}

platform::ui::TFlatButton* pickButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new platform::ui::TFlatButton(
        caption, platform::ui::Icon(QStringLiteral("edit-find")), parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

// Text that is no number converts to 0, so blank, "0" and negative ids all count as nothing
// chosen.
bool positive(const QString& id) {
    return core::SqlId(id).toLongLong() > 0;
}

}  // namespace

// Lays the controls out in a two-column grid. The caption of a line uses row as it stands and the
// field beside it uses row++, so a new line must keep that order or its caption and field end up
// on different rows.
TfrRezCzeEdc::TfrRezCzeEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrRezCzeEdc"));
    setWindowTitle(QStringLiteral("Rezerwacja części"));
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 8, 8, 8);
    int row = 0;
    laDotyczy = new QLabel(QStringLiteral("Dotyczy przeglądu/naprawy "), paClient);
    laDotyczy->setObjectName(QStringLiteral("laDotyczy"));
    QFont heading = laDotyczy->font();
    heading.setBold(true);
    laDotyczy->setFont(heading);
    grid->addWidget(laDotyczy, row++, 0, 1, 2);

    edNazwaCze = lookupEdit(paClient, "edNazwaCze");
    sbCzesc = pickButton(paClient, "sbCzesc", QStringLiteral("Wybierz część"));
    auto* partRow = new QHBoxLayout;
    partRow->addWidget(edNazwaCze, 1);
    partRow->addWidget(sbCzesc);
    grid->addWidget(new QLabel(QStringLiteral("Część: "), paClient), row, 0, Qt::AlignRight);
    grid->addLayout(partRow, row++, 1);

    cbMagazyn = new TXComboBox(paClient);
    cbMagazyn->setObjectName(QStringLiteral("cbMagazyn"));
    grid->addWidget(new QLabel(QStringLiteral("Magazyn:"), paClient), row, 0, Qt::AlignRight);
    grid->addWidget(cbMagazyn, row++, 1);

    laStan = figure(paClient, "laStan");
    grid->addWidget(new QLabel(QStringLiteral("Stan magazynu:"), paClient), row, 0, Qt::AlignRight);
    grid->addWidget(laStan, row++, 1);
    laZarezerwowanych = figure(paClient, "laZarezerwowanych");
    grid->addWidget(new QLabel(QStringLiteral("Zarezerwowanych:"), paClient), row, 0,
                    Qt::AlignRight);
    grid->addWidget(laZarezerwowanych, row++, 1);
    // The available figure and its caption share the bold heading font, which sets them apart from
    // the two figures they are worked out from.
    laDostepnych = figure(paClient, "laDostepnych");
    laDostepnych->setFont(heading);
    auto* availableCaption = new QLabel(QStringLiteral("Dostępnych:"), paClient);
    availableCaption->setFont(heading);
    grid->addWidget(availableCaption, row, 0, Qt::AlignRight);
    grid->addWidget(laDostepnych, row++, 1);

    edPra = lookupEdit(paClient, "edPra");
    edPra->setEnabled(false);
    sbPracownik = pickButton(paClient, "sbPracownik", QStringLiteral("Wybierz pracownika"));
    auto* personRow = new QHBoxLayout;
    personRow->addWidget(edPra, 1);
    personRow->addWidget(sbPracownik);
    grid->addWidget(new QLabel(QStringLiteral("Pracownik: "), paClient), row, 0, Qt::AlignRight);
    grid->addLayout(personRow, row++, 1);

    edIlosc = new TXEdit(paClient);
    edIlosc->setObjectName(QStringLiteral("edIlosc"));
    edIlosc->SetLengthLimit(6);
    edIlosc->SetNumbersOnly(true);
    edIlosc->SetDigits(-1);
    edIlosc->setMaximumWidth(120);
    laJednostka = new QLabel(paClient);
    laJednostka->setObjectName(QStringLiteral("laJednostka"));
    laJednostka->setMinimumWidth(80);
    auto* quantityRow = new QHBoxLayout;
    quantityRow->addWidget(edIlosc);
    quantityRow->addWidget(laJednostka);
    quantityRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Ilość: "), paClient), row, 0, Qt::AlignRight);
    grid->addLayout(quantityRow, row++, 1);

    edCena = new TXEdit(paClient);
    edCena->setObjectName(QStringLiteral("edCena"));
    edCena->SetLengthLimit(12);
    edCena->SetNumbersOnly(true);
    edCena->SetDigits(2);
    edCena->SetFillIfEmpty(true);
    edCena->SetFillWith(QStringLiteral("0"));
    edCena->setMaximumWidth(120);
    grid->addWidget(new QLabel(QStringLiteral("Cena jednostkowa: "), paClient), row, 0,
                    Qt::AlignRight);
    grid->addWidget(edCena, row++, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    // Ties each name edit to its key column, giving the table, the text to show and the key to
    // look it up by. SetControls registers the same two columns without a control, since the edits
    // hold names and not ids.
    RegisterControlConnection(edNazwaCze, QStringLiteral("ID_CZE_REZ"), QStringLiteral("CZESCI"),
                              QStringLiteral("NAZWA_CZE"), QStringLiteral("ID_CZE"), false);
    RegisterControlConnection(edPra, QStringLiteral("ID_OS_REZ"), QStringLiteral("PRACOWNICY"),
                              kPersonDisplay, QStringLiteral("ID_PRA"), false);

    core::Connect(sbCzesc, &QAbstractButton::clicked, this, &TfrRezCzeEdc::sbCzescClick);
    core::Connect(sbPracownik, &QAbstractButton::clicked, this, &TfrRezCzeEdc::sbPracownikClick);
    // Filling the combo and selecting the stored warehouse in AfterLoad also change its index.
    // While the editor is not yet visible those changes are ignored, which spares a set of queries
    // for each; AfterLoad calls ShowStock itself once the selection is final.
    core::Connect(cbMagazyn, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        if (isVisible())
            ShowStock();
    });
}

int TfrRezCzeEdc::Prepare() {
    TableName = QStringLiteral("REZERWACJE");
    KeyField = QStringLiteral("ID_REZ");
    TitleNew = QStringLiteral("NOWA REZERWACJA CZĘŚCI");
    TitleEdit = QStringLiteral("EDYCJA REZERWACJI CZĘŚCI");
    return 1;
}

// A column registered with nullptr has no control to take its value from; the part and the person,
// for example, are set through the pickers. The link to the repair or inspection, ID_NAPPRZ_REZ
// with TYP_REZ, cannot be changed by the clerk here.
int TfrRezCzeEdc::SetControls() {
    RegisterControl(QStringLiteral("ID_CZE_REZ"), QStringLiteral("0"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ID_MGZ_REZ"), QStringLiteral("0"), core::TD_ID, cbMagazyn);
    RegisterControl(QStringLiteral("ID_OS_REZ"), core::SystemEmployeeId(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("SZTUK_REZ"), QStringLiteral("0"), core::TD_ILOSC, edIlosc);
    RegisterControl(QStringLiteral("CENA_JED_REZ"), QStringLiteral("0"), core::TD_KWOTA, edCena);
    // ShowStock counts a stored reservation as still waiting when this column reads NIE, so TAK is
    // not a waiting state.
    RegisterControl(QStringLiteral("WYDANE_REZ"), QStringLiteral("TAK"), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("ID_NAPPRZ_REZ"), QStringLiteral("0"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("TYP_REZ"), QString(), core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("ZRODLO_REZ"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    return 1;
}

// The steps depend on their order: the combo must have its rows before a warehouse can be
// selected, and the stored quantity and issue state must be remembered before ShowStock uses them.
int TfrRezCzeEdc::AfterLoad(core::TStringMap& values) {
    core::FillComboWithIds(
        cbMagazyn,
        QStringLiteral(" select ID_MGZ, NAZWA_MGZ from MAGAZYNY WHERE AKTYWNY_MGZ = true "), 1,
        QString());
    bool ok = false;
    // A blank or non-numeric id leaves ok false and an id of 0 means no warehouse; in both cases
    // the selection stays as the fill left it.
    const int warehouseId =
        core::PeekMapValue(&values, QStringLiteral("ID_MGZ_REZ")).trimmed().toInt(&ok);
    if (ok && warehouseId > 0)
        core::SelectById(cbMagazyn, warehouseId);
    // Kept apart from the edit, because ShowStock must take off the quantity that the database
    // total contains, not the one being typed.
    m_storedQuantity = core::PeekMapValue(&values, QStringLiteral("SZTUK_REZ"));
    m_storedIssued = core::PeekMapValue(&values, QStringLiteral("WYDANE_REZ")).trimmed();
    if (IsNew) {
        // The parts are for the reporter of the request behind the repair or inspection.
        const QString record =
            IdLiteral(core::SqlId(core::PeekMapValue(&values, QStringLiteral("ID_NAPPRZ_REZ"))));
        // N leads to NAPRAWY and any other value to PRZEGLADY; Validate later lets nothing but N
        // and P be saved.
        const bool repair =
            core::PeekMapValue(&values, QStringLiteral("TYP_REZ")).trimmed() == QStringLiteral("N");
        // The inner select goes from the repair or inspection to its request, the outer one from
        // the request to the employee who reported it.
        const QString sql =
            repair ? QStringLiteral(
                         " SELECT ID_PRAC_ZGLASZAJACY_ZGL from ZGLOSZENIE where "
                         "ZGLOSZENIE.id_zgl = ( select id_zgl_nap from NAPRAWY where "
                         "id_nap = ") +
                         record + QStringLiteral(" ) ")
                   : QStringLiteral(
                         " SELECT ID_PRAC_ZGLASZAJACY_ZGL from ZGLOSZENIE where "
                         "ZGLOSZENIE.id_zgl = ( select id_zgl_prz from PRZEGLADY where "
                         "id_prz = ") +
                         record + QStringLiteral(" ) ");
        core::TStringMap reporter;
        // Without exactly this result, whether there was no row or the read failed, the person set
        // before stays in place.
        if (core::SelectToMap(&reporter, sql) == 1) {
            const QString person = core::SqlId(
                core::PeekMapValue(&reporter, QStringLiteral("ID_PRAC_ZGLASZAJACY_ZGL")));
            // A system employee as reporter does not replace the person already set.
            if (core::IsNotSystemEmployeeId(person) == 1)
                values[QStringLiteral("ID_OS_REZ")] = person;
        }
    } else {
        // Part and warehouse stay as reserved.
        sbCzesc->setEnabled(false);
        // The lock also matters to ShowStock: it takes the stored quantity off the reserved total
        // without checking that the part and warehouse shown are still the stored ones.
        cbMagazyn->setEnabled(false);
    }
    ShowStock();
    return 1;
}

// Shows stock, reserved and available quantity, where available is stock less what others have
// reserved. With a stock of 10, a reserved total of 4 and this stored reservation waiting with 3,
// reserved becomes 4 - 3 = 1 and available 10 - 1 = 9. Blank labels mean a failed read, while
// zeros appear when no part or warehouse is chosen.
void TfrRezCzeEdc::ShowStock() {
    const QString warehouse = QString::number(core::SelectedId(cbMagazyn));
    const QString part = core::SqlId(core::PeekMapValue(&Values, QStringLiteral("ID_CZE_REZ")));
    double stock = 0;
    double reserved = 0;
    QString unit;
    // A stock not read (told) shows nothing: never 0, nor the figures of the part before.
    for (QLabel* label : {laJednostka, laStan, laZarezerwowanych, laDostepnych})
        label->clear();
    // Set before the first query, so that the test further down covers the stock and the unit
    // together.
    const core::DatabaseFailureMark failures;
    if (positive(part) && warehouse.toInt() > 0) {
        core::TStringMap row;
        const int found = core::SelectToMap(
            &row, QStringLiteral("select * from qMagazyn where id_cze = ") + part +
                      QStringLiteral(" and ID_MGZ = ") + warehouse + QLatin1Char(' '));
        // A negative result is a failed read and leaves the labels cleared; 0 is a part without a
        // row in this warehouse, whose stock stays 0.
        if (found < 0)
            return;
        if (found == 1) {
            stock = ToNumber(core::PeekMapValue(&row, QStringLiteral("STAN")));
            reserved = ToNumber(core::PeekMapValue(&row, QStringLiteral("ZAREZERWOWANO")));
        }
        // The reserved total already holds this reservation while it waits.
        if (!IsNew && m_storedIssued == QStringLiteral("NIE"))
            reserved -= ToNumber(m_storedQuantity);
        // The unit comes from the receipt items of the part, sorted so that the highest id_ppz is
        // first, and coalesce turns a missing unit into empty text. Without the data module the
        // unit is simply left blank.
        unit = core::DMMaszyny ? core::DMMaszyny->auZELM.SelectSimpleSQL(
                                     QStringLiteral(" coalesce(jednostka_ppz,'')"),
                                     QStringLiteral("pozycje_pz"),
                                     QStringLiteral("id_cze_ppz = ") + part +
                                         QStringLiteral(" order by id_ppz desc"))
                               : QString();
        // The unit arrives as plain text, in which a failure would look like a part without a
        // unit; the mark tells the two apart.
        if (failures.tellIfFailed())
            return;
    }
    // The labels are written together after the last read, so figures of two different parts never
    // stand side by side.
    laJednostka->setText(unit);
    laStan->setText(core::FormatNumberText(platform::db::formatNumber(stock)));
    laZarezerwowanych->setText(core::FormatNumberText(platform::db::formatNumber(reserved)));
    laDostepnych->setText(core::FormatNumberText(platform::db::formatNumber(stock - reserved)));
}

// Picks a part for the machine under repair or inspection. All reads that can fail come before
// anything is changed, so leaving early at any of them keeps the part, its figures and the price
// as they were.
void TfrRezCzeEdc::sbCzescClick() {
    const QString record =
        core::SqlId(core::PeekMapValue(&Values, QStringLiteral("ID_NAPPRZ_REZ")));
    // P is looked up in PRZEGLADY and any other kind in NAPRAWY, each with its own key and machine
    // column.
    const bool inspection =
        core::PeekMapValue(&Values, QStringLiteral("TYP_REZ")).trimmed() == QStringLiteral("P");
    // The machine not read (told) opens no picker without its filter.
    QString machine;
    if (!core::ReadWhole([&] {
            machine = inspection
                          ? core::SelectField(QStringLiteral("PRZEGLADY"), QStringLiteral("ID_PRZ"),
                                              record, QStringLiteral("ID_MAS_PRZ"))
                          : core::SelectField(QStringLiteral("NAPRAWY"), QStringLiteral("ID_NAP"),
                                              record, QStringLiteral("ID_MAS_NAP"));
        }))
        return;
    // Hands the picker the machine, a condition on the selected warehouse (for warehouse 3 it
    // reads ID_MGZ = 3) and the present part as the row to locate.
    core::TStringMap map{
        {QStringLiteral("ID_MAS"), core::SqlId(machine)},
        {QStringLiteral("_@WARUNEK#1"), QStringLiteral(" ID_MGZ = ") +
                                            QString::number(core::SelectedId(cbMagazyn)) +
                                            QLatin1Char(' ')},
        {QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz część")},
        {QStringLiteral("_@LOCATE#"), core::PeekMapValue(&Values, QStringLiteral("ID_CZE_REZ"))}};
    if (PickStockPart(&map, this) < 1)
        return;
    // The chosen part's price is read before the part is taken: not read (told), the
    // reservation keeps its part and price rather than a blank price to save.
    QString price;
    if (!core::ReadWhole([&] {
            price =
                core::SelectField(QStringLiteral("CZESCI"), QStringLiteral("ID_CZE"),
                                  core::SqlId(core::PeekMapValue(&map, QStringLiteral("ID_CZE"))),
                                  QStringLiteral("CENA_JEDNOSTKOWA"));
        }))
        return;
    // Takes the chosen part over into Values and its name into the edit. A result of 0 or less
    // means no part was taken, and then the figures and the price must not change either.
    const int part = Interface::ApplyChosenKey(
        map, edNazwaCze, &Values, QStringLiteral("ID_CZE_REZ"), QStringLiteral("CZESCI"),
        QStringLiteral("NAZWA_CZE"), QStringLiteral("ID_CZE"));
    if (part <= 0)
        return;
    // Has to follow the step above, because ShowStock reads the part from Values.
    ShowStock();
    // The price of the new part replaces whatever stood in the box, including a price typed by
    // hand for the part before.
    edCena->setText(core::FormatAmountText(price));
}

// Opens the employee list at the present person. Any result but 1 leaves both the name and the
// stored key unchanged.
void TfrRezCzeEdc::sbPracownikClick() {
    core::TStringMap map{
        {QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz pracownika")},
        {QStringLiteral("_@LOCATE#"), core::PeekMapValue(&Values, QStringLiteral("ID_OS_REZ"))}};
    if (core::CallModuleService(core::ModuleServices().employees.EmployeeList, 0, &map,
                                static_cast<QWidget*>(this)) != 1)
        return;
    // Uses the same table, expression and key as the connection made in the constructor; a change
    // to one of them has to be made in both places.
    Interface::ApplyChosenKey(map, edPra, &Values, QStringLiteral("ID_OS_REZ"),
                              QStringLiteral("PRACOWNICY"), kPersonDisplay,
                              QStringLiteral("ID_PRA"));
}

// Stops at the first failed check, so one message is shown at a time, together with the control to
// correct. The quantity must be above 0: 0 and -1 are refused, 0.5 passes.
bool TfrRezCzeEdc::Validate() {
    if (ToNumber(FieldValue(QStringLiteral("SZTUK_REZ"))) <= 0) {
        ShowFieldError(QStringLiteral("Nie określono ilości!"), edIlosc);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("ID_CZE_REZ"), 0)) {
        // The button is named here instead of the name edit, which is read-only and cannot be
        // corrected by typing.
        ShowFieldError(QStringLiteral("Nie wybrano części!"), sbCzesc);
        return false;
    }
    if (!FieldGreaterThan(QStringLiteral("ID_MGZ_REZ"), 0)) {
        ShowFieldError(QStringLiteral("Nie wybrano magazynu!"), cbMagazyn);
        return false;
    }
    const QString kind = FieldValue(QStringLiteral("TYP_REZ")).trimmed();
    // Needs both a positive record id and a kind of N or P, since the id alone does not say
    // whether it belongs to NAPRAWY or PRZEGLADY. No control is named with the message because
    // neither column has one in this editor.
    if (!FieldGreaterThan(QStringLiteral("ID_NAPPRZ_REZ"), 0) ||
        (kind != QStringLiteral("N") && kind != QStringLiteral("P"))) {
        ShowFieldError(QStringLiteral("Blad wewnetrzny! Brak powiazania z naprawa!"), nullptr);
        return false;
    }
    return true;
}

// Works on the map about to be saved and leaves the text in the boxes alone. Quantity and price
// are judged separately: changing the quantity from 2 to 3 rewrites SZTUK_REZ and leaves an
// untouched price exactly as it was read.
int TfrRezCzeEdc::BeforeSave(core::TStringMap& values) {
    // Stored as numbers, whichever decimal separator was typed; a value read and not changed
    // is saved as read.
    if (!edIlosc->ShowsStoredValue())
        values[QStringLiteral("SZTUK_REZ")] = platform::db::formatNumber(
            ToNumber(core::PeekMapValue(&values, QStringLiteral("SZTUK_REZ"))));
    if (!edCena->ShowsStoredValue())
        values[QStringLiteral("CENA_JED_REZ")] = platform::db::formatNumber(
            ToNumber(core::PeekMapValue(&values, QStringLiteral("CENA_JED_REZ"))));
    return 1;
}

int TfrRezCzeEdc::AfterSave() {
    return 1;
}

}  // namespace warehouse
