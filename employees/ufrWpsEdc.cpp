/*
 * Edits one item of equipment issued to an employee, including the reminder before its
 * usable-until date. Product and issuer are chosen from pick lists: their ids live in Values, and
 * the read-only boxes merely show the matching text. AfterLoad derives the reminder tick from the
 * stored days, and BeforeSave turns the tick and the spin box back into days or NULL. Once the row
 * is saved, AfterSave has SyncEquipmentReminder create or update the notification from it.
 */
#include "employees/ufrWpsEdc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "employees/PracownicyGui.h"
#include "employees/uLogWyposazenie.h"
#include "employees/ufmPraLst.h"
#include "framework/EditorControls.h"
#include "framework/uInterface.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace employees {

namespace {

// Used both to fill the unit box and to pick a product's default unit, so that the two work on the
// same units.
const QString kUnitsSql = QStringLiteral("select id_jm, kod_jm from jednostki_miary ");
// An expression over the product's row, not a column: KOD "A1" and NAZWA "Kask" show as "A1 (Kask)
// ". The constructor registers the same expression for edProd, so both have to change together, or
// the text would differ between a loaded and a freshly picked product.
const QString kProductDisplay = QStringLiteral(" KOD & ' (' & NAZWA  & ') '  ");
const QString kIssuerDisplay = QStringLiteral("IMIE_PRA & ' ' & NAZWISKO_PRA");

// Used for the captions of product, quantity and unit, three entries that Validate requires.
QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

// An icon-only button to stand beside a read-only box and open its pick list. The caller places it
// and connects its click.
platform::ui::TFlatButton* pickButton(QWidget* parent, const char* name) {
    auto* button = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStyle::SP_FileDialogContentsView), parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(24, 24);
    return button;
}

}  // namespace

TfrWpsEdc::TfrWpsEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrWpsEdc"));
    auto* grid = new QGridLayout(paClient);
    grid->addWidget(boldLabel(QStringLiteral("Asortyment: "), paClient), 0, 0, Qt::AlignRight);
    edProd = new QLineEdit(paClient);
    edProd->setObjectName(QStringLiteral("edProd"));
    // The text only mirrors ID_PROD_WPS; typing here could not change the product, so the button
    // is the way to choose one.
    edProd->setReadOnly(true);
    edProd->setMinimumWidth(300);
    btProd = pickButton(paClient, "btProd");
    auto* product = new QHBoxLayout;
    product->addWidget(edProd, 1);
    product->addWidget(btProd);
    grid->addLayout(product, 0, 1);
    grid->addWidget(boldLabel(QStringLiteral("Ilość: "), paClient), 1, 0, Qt::AlignRight);
    edIlosc = new TXEdit(paClient);
    edIlosc->setObjectName(QStringLiteral("edIlosc"));
    edIlosc->SetNumbersOnly(true);
    edIlosc->SetLengthLimit(8);
    grid->addWidget(edIlosc, 1, 1, Qt::AlignLeft);
    grid->addWidget(boldLabel(QStringLiteral("Jednostka: "), paClient), 2, 0, Qt::AlignRight);
    cbJm = new TXComboBox(paClient);
    cbJm->setObjectName(QStringLiteral("cbJm"));
    grid->addWidget(cbJm, 2, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Data wydania:"), paClient), 3, 0, Qt::AlignRight);
    dtDataWydania = new TXDateTimePicker(paClient);
    dtDataWydania->setObjectName(QStringLiteral("dtDataWydania"));
    grid->addWidget(dtDataWydania, 3, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Data używalności: "), paClient), 4, 0,
                    Qt::AlignRight);
    dtDataUzywalnosci = new TXDateTimePicker(paClient);
    dtDataUzywalnosci->setObjectName(QStringLiteral("dtDataUzywalnosci"));
    // Neither picker has a box to untick, so the clerk cannot leave out the issue date or the
    // usable-until date.
    for (TXDateTimePicker* picker : {dtDataWydania, dtDataUzywalnosci}) {
        picker->setShowCheckBox(false);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    ckPrzypomnienie = new QCheckBox(QStringLiteral("Powiadomienie"), paClient);
    ckPrzypomnienie->setObjectName(QStringLiteral("ckPrzypomnienie"));
    // Only a starting state: toggled is not connected yet, and AfterLoad sets the tick to suit the
    // item.
    ckPrzypomnienie->setChecked(true);
    // A StoredSpinBox rather than a plain spin box, because BeforeSave must ask whether it still
    // shows the value that was stored.
    spDni = new StoredSpinBox(paClient);
    spDni->setObjectName(QStringLiteral("spDni"));
    spDni->setRange(0, 999);
    la4 = new QLabel(QStringLiteral("dni wcześniej "), paClient);
    la4->setObjectName(QStringLiteral("la4"));
    auto* usable = new QHBoxLayout;
    usable->addWidget(dtDataUzywalnosci);
    usable->addWidget(ckPrzypomnienie);
    usable->addWidget(spDni);
    usable->addWidget(la4);
    usable->addStretch(1);
    grid->addLayout(usable, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Wydał: "), paClient), 5, 0, Qt::AlignRight);
    edPraWydal = new QLineEdit(paClient);
    edPraWydal->setObjectName(QStringLiteral("edPraWydal"));
    edPraWydal->setReadOnly(true);
    sbMas = pickButton(paClient, "sbMas");
    auto* issuer = new QHBoxLayout;
    issuer->addWidget(edPraWydal, 1);
    issuer->addWidget(sbMas);
    grid->addLayout(issuer, 5, 1);
    grid->addWidget(new QLabel(QStringLiteral("Uwagi: "), paClient), 6, 0,
                    Qt::AlignRight | Qt::AlignTop);
    meUwagi = new LimitedMemo(24000, paClient);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(meUwagi, 6, 1);

    // Ties each read-only box to its id column, and names the table, display expression and key by
    // which the id becomes readable text.
    RegisterControlConnection(edProd, QStringLiteral("ID_PROD_WPS"), QStringLiteral("PRODUKTY"),
                              QStringLiteral("KOD & ' (' & NAZWA  & ') ' "), QStringLiteral("ID"),
                              false);
    RegisterControlConnection(
        edPraWydal, QStringLiteral("ID_PRA_WYDAL_WPS"), QStringLiteral("PRACOWNICY"),
        QStringLiteral(" IMIE_PRA & ' ' & NAZWISKO_PRA "), QStringLiteral("ID_PRA"), true);
    core::Connect(btProd, &QAbstractButton::clicked, this, &TfrWpsEdc::btProdClick);
    core::Connect(sbMas, &QAbstractButton::clicked, this, &TfrWpsEdc::sbMasClick);
    core::Connect(ckPrzypomnienie, &QAbstractButton::toggled, this,
                  &TfrWpsEdc::ckPrzypomnienieClick);
}

int TfrWpsEdc::Prepare() {
    // Rows are edited in this table, while the list reads them through the view qWyposazenie.
    TableName = QStringLiteral("WYPOSAZENIE2");
    KeyField = QStringLiteral("ID_WPS");
    TitleNew = QStringLiteral("NOWE WYPOSAŻENIE");
    TitleEdit = QStringLiteral("EDYCJA WYPOSAŻENIA");
    return 1;
}

// Registers each column with its default and control. The proposed issuer follows from the user's
// employee: 7 gives "7", 0 gives "1", and a negative result gives an empty text. Whether the
// issuer counts as a real employee is decided later, in Validate.
int TfrWpsEdc::SetControls() {
    QString name;
    const int employee = core::CurrentUserEmployee(name);
    // The user's employee not read (told) gives no issuer, never the first employee.
    const QString issuer = employee > 0    ? QString::number(employee)
                           : employee == 0 ? QStringLiteral("1")
                                           : QString();
    // The default "NULL" stands for no product, which Validate refuses until one is picked. The
    // column has no control of its own, since edProd shows a text and not the id.
    RegisterControl(QStringLiteral("ID_PROD_WPS"), QStringLiteral("NULL"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ILOSC_WPS"), QStringLiteral("0"), core::TD_ILOSC, edIlosc);
    RegisterControl(QStringLiteral("ID_JM_WPS"), QString(), core::TD_ID, cbJm);
    RegisterControl(QStringLiteral("DATA_WYDANIA_WPS"), QString(), core::TD_DATA, dtDataWydania);
    RegisterControl(QStringLiteral("DATA_UZYWALNOSCI_WPS"), QString(), core::TD_DATA,
                    dtDataUzywalnosci);
    // The holder is not shown on the form; for a new item the equipment list passes him in.
    RegisterControl(QStringLiteral("ID_PRA_WPS"), QStringLiteral("0"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ID_PRA_WYDAL_WPS"), issuer, core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("UWAGI_WPS"), QString(), core::TD_TEKST, meUwagi);
    RegisterControl(QStringLiteral("PRZYPOMNIENIE_DNI_WPS"), QStringLiteral("1"),
                    core::TD_CALKOWITA, spDni);
    return 1;
}

int TfrWpsEdc::AfterLoad(core::TStringMap& values) {
    core::FillComboWithIds(cbJm, kUnitsSql, -1, QString());
    // Clears the choice after filling, so that the first unit of the list does not pass for one
    // the clerk has chosen.
    cbJm->setCurrentIndex(-1);
    // An existing item is ticked when its days are not blank: "14" and also "0" give a tick, a
    // blank gives none. A new item starts unticked even though the registered default is "1".
    const bool reminder =
        Id != QLatin1String("0") &&
        !core::PeekMapValue(&values, QStringLiteral("PRZYPOMNIENIE_DNI_WPS")).trimmed().isEmpty();
    ckPrzypomnienie->setChecked(reminder);
    // setChecked emits toggled only when the state changes. The box starts ticked, so for an item
    // with a reminder no signal comes, and the direct call makes sure the days match the tick.
    ckPrzypomnienieClick();
    // Remembered for BeforeSave, which treats such an item differently. It stays false for a new
    // item, so saving one unticked writes NULL.
    m_openedWithoutReminder = Id != QLatin1String("0") && !reminder;
    return 1;
}

// Hides the days and their caption without touching the number, so it is still there when the box
// is ticked again.
void TfrWpsEdc::ckPrzypomnienieClick() {
    spDni->setVisible(ckPrzypomnienie->isChecked());
    la4->setVisible(ckPrzypomnienie->isChecked());
}

// Lets the clerk pick a product and then proposes its unit. The current product goes along as the
// row to locate.
void TfrWpsEdc::btProdClick() {
    core::TStringMap params{
        {QStringLiteral("_@LOCATE#"), core::PeekMapValue(&Values, QStringLiteral("ID_PROD_WPS"))},
        {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz wyposażenie pracownika ")},
        {QStringLiteral("ZALEZNA"), QStringLiteral("1")},
        {QStringLiteral("GRUPA_PROD"), QStringLiteral("1")}};
    // Any result but 1 leaves product and unit as they were.
    if (core::CallModuleService(core::ModuleServices().production.ProductPickList, 0, &params,
                                static_cast<QWidget*>(this)) != 1)
        return;
    if (Interface::ApplyChosenKey(params, edProd, &Values, QStringLiteral("ID_PROD_WPS"),
                                  QStringLiteral("PRODUKTY"), kProductDisplay,
                                  QStringLiteral("ID")) <= 0)
        return;
    // Must follow ApplyChosenKey, because the new product's id is read from Values. The unit held
    // so far goes along too, as -1 when ID_JM_WPS holds no number.
    SelectDefaultUnit(
        cbJm, kUnitsSql,
        NumberOr(core::PeekMapValue(&Values, QStringLiteral("ID_JM_WPS")), QStringLiteral("-1"))
            .toInt(),
        QStringLiteral("PRODUKTY"), QStringLiteral("ID"),
        core::PeekMapValue(&Values, QStringLiteral("ID_PROD_WPS")));
}

void TfrWpsEdc::sbMasClick() {
    core::TStringMap params{{QStringLiteral("_@LOCATE#"),
                             core::PeekMapValue(&Values, QStringLiteral("ID_PRA_WYDAL_WPS"))},
                            {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz pracownika ")},
                            {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
    // The list offers active employees only. The chosen id goes under ID_PRA_WYDAL_WPS in Values
    // and the name, first name before surname, into edPraWydal.
    Interface::EdcChooseSimple<TfmPraLst>(
        this, &params, edPraWydal, &Values, QStringLiteral("ID_PRA_WYDAL_WPS"),
        QStringLiteral("PRACOWNICY"), kIssuerDisplay, QStringLiteral("ID_PRA"));
}

// Checks product, quantity, unit and issuer in that order and stops at the first failure, so one
// message is shown at a time.
bool TfrWpsEdc::Validate() {
    if (!FieldGreaterThan(QStringLiteral("ID_PROD_WPS"), 0)) {
        ShowFieldError(QStringLiteral("Nie wybrano asortymentu!"), edProd);
        return false;
    }
    bool ok = false;
    const double quantity = FieldValue(QStringLiteral("ILOSC_WPS"))
                                .trimmed()
                                .replace(QLatin1Char(','), QLatin1Char('.'))
                                .toDouble(&ok);
    if (!ok || quantity <= 0) {
        ShowFieldError(QStringLiteral("Nie określono ilości asortymentu!"), edIlosc);
        return false;
    }
    // toInt gives 0 for an empty text, so a missing unit fails here just as an id below 1 does.
    if (FieldValue(QStringLiteral("ID_JM_WPS")).trimmed().toInt() < 1) {
        ShowFieldError(QStringLiteral("Proszę wybrać jednostkę miary!"), cbJm);
        return false;
    }
    // A real employee: not the placeholder of no choice, not the system employee. The system
    // employee not read (told once) refuses the save rather than taking any employee for real.
    int real = 0;
    // The lambda fills real by reference, so its value counts only after ReadWhole has returned
    // true.
    if (!core::ReadWhole([&] {
            real =
                core::IsNotSystemEmployee(FieldValue(QStringLiteral("ID_PRA_WYDAL_WPS")).trimmed());
        }))
        return false;
    if (real != 1) {
        ShowFieldError(QStringLiteral("Proszę wskazać pracownika!"), edPraWydal);
        return false;
    }
    return true;
}

int TfrWpsEdc::BeforeSave(core::TStringMap& values) {
    // The days as the box gives them: as read while the clerk left them, past its range too;
    // an item opened unticked keeps its stored days while the clerk changes neither.
    const QString days = QStringLiteral("PRZYPOMNIENIE_DNI_WPS");
    // An item opened with 14 days and then unticked gets NULL, which ends its reminder setting.
    // One opened without days and left alone skips this branch, and its value stays as it was
    // read.
    if (!ckPrzypomnienie->isChecked() && !(m_openedWithoutReminder && spDni->showsStoredValue()))
        values[days] = QStringLiteral("NULL");
    // A reminder ticked over an item stored without days has the days the box shows: the
    // box still holds the stored blank, which would save no reminder.
    if (ckPrzypomnienie->isChecked() && core::PeekMapValue(&values, days).trimmed().isEmpty())
        values[days] = QString::number(spDni->value());
    return 1;
}

// Runs on the saved row, since SyncEquipmentReminder reads the item by its Id. An item without
// reminder days also gives 1 and passes. On -1 the message is shown and 0 hands the failure to the
// caller; nothing is rolled back here.
int TfrWpsEdc::AfterSave() {
    if (SyncEquipmentReminder(Id) == 1)
        return 1;
    ReportSaveError(QStringLiteral("Nie można dodać powiadomienia!"));
    return 0;
}

}  // namespace employees
