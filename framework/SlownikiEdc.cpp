/*
 * Holds the edit forms of eight small dictionary tables, all built on TxfrEdc. Each constructor
 * lays its controls out in paClient, Prepare names the table and key, SetControls ties columns to
 * controls, and Validate can refuse the input. A column registered with a null control has no
 * control to carry it, so the editor moves it by hand through the Values map or in AfterLoad and
 * BeforeSave: the default unit of media kinds and the period type of inspection types work this
 * way. Locations also write to a second table in AfterSave.
 */
#include "framework/SlownikiEdc.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/FormInput.h"
#include "framework/SlownikiLst.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace {

// Call it once for each editor: the layout is installed on paClient, and a widget holds only one.
// The base constructor must have made paClient already, which is so in the body of a derived
// constructor.
QFormLayout* formOf(TxfrEdc* editor) {
    auto* form = new QFormLayout(editor->paClient);
    form->setLabelAlignment(Qt::AlignLeft);
    return form;
}

// The limit holds for text set by code as well as for typed text: QLineEdit cuts what is longer.
QLineEdit* lineEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// The counterpart of lineEdit for TXEdit, which takes its limit through a setter of its own. A
// TXEdit is still a QLineEdit, so blank() accepts it too.
TXEdit* xEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetLengthLimit(maxLength);
    return edit;
}

// The object name is fixed, so an editor should have one memo. The callers use two forms: 255
// characters without the filter, and 24000 characters with it, where the scroll bar is always
// shown.
QPlainTextEdit* memo(QWidget* parent, int maxLength, bool filter) {
    auto* m = new LimitedMemo(maxLength, parent);
    m->setObjectName(QStringLiteral("meOpis"));
    m->setMinimumHeight(90);
    if (filter) {
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        core::InstallKeyFilter(m);
    }
    return m;
}

// A warning box, then the focus; false for Validate.
bool refuse(TxfrEdc* editor, const QString& text, QWidget* control) {
    core::ShowAlert(core::AlertWarning, text);
    // Null leaves the focus alone, for a field whose control cannot take it.
    if (control)
        editor->FocusControl(control);
    return false;
}

// Text of spaces only counts as blank. The edit itself is not changed by the trimming.
bool blank(const QLineEdit* edit) {
    return edit->text().trimmed().isEmpty();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Locations

TfrMieEdc::TfrMieEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrMieEdc"));
    auto* form = formOf(this);
    edNazwa = lineEdit(paClient, "edNazwa", 50);
    meOpis = memo(paClient, 255, false);
    form->addRow(QStringLiteral("Nazwa:"), edNazwa);
    form->addRow(QStringLiteral("Opis:"), meOpis);
}

int TfrMieEdc::SetControls() {
    RegisterControl(QStringLiteral("OPIS_MIE"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("NAZWA_MIE"), QString(), core::TD_TEKST, edNazwa);
    return 1;
}

// MIEJSCA is the dictionary itself; AfterSave writes the copies of the name, which are in
// lokalizacje.
int TfrMieEdc::Prepare() {
    TableName = QStringLiteral("MIEJSCA");
    KeyField = QStringLiteral("ID_MIE");
    TitleNew = QStringLiteral("NOWA LOKALIZACJA");
    TitleEdit = QStringLiteral("EDYCJA LOKALIZACJI");
    return 1;
}

// Only the name is required; the description may stay empty.
bool TfrMieEdc::Validate() {
    if (blank(edNazwa))
        return refuse(this, QStringLiteral("Brak nazwy lokalizacji!"), edNazwa);
    return true;
}

int TfrMieEdc::AfterSave() {
    // The machines' locations keep a copy of the name; renamed in the save's transaction,
    // and a failure refuses the save, so both change or neither.
    bool ok = false;
    // Id must hold a whole number by now. Otherwise the save is refused with 0, and no message is
    // reported from here.
    const qlonglong key = Id.toLongLong(&ok);
    if (!ok)
        return 0;
    // The key is written back from the parsed number, so the condition can hold nothing but digits
    // and a sign: Id "7" ends the statement with where id_mie_lok = 7. The name is free text and
    // therefore goes through TextLiteral.
    const QString sql = QStringLiteral(" update lokalizacje set miejsce_lok = ") +
                        core::TextLiteral(Values[QStringLiteral("NAZWA_MIE")]) +
                        QStringLiteral(" where id_mie_lok = ") + QString::number(key) +
                        QStringLiteral(" ");
    // Any result but 1 counts as a failure. The error is reported before 0 is returned, so that
    // the user learns which of the two tables could not be changed.
    if (core::RunSql(sql) != 1) {
        ReportSaveError(QStringLiteral("Nie można zmienić nazwy lokalizacji maszyn!"));
        return 0;
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Machine states

TfrSmsEdc::TfrSmsEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrSmsEdc"));
    auto* form = formOf(this);
    edNazwa = lineEdit(paClient, "edNazwa", 50);
    meOpis = memo(paClient, 255, false);
    form->addRow(QStringLiteral("Nazwa:"), edNazwa);
    form->addRow(QStringLiteral("Opis:"), meOpis);
}

// Both columns have a control, so this editor needs no load or save step of its own. The column
// names must be those of the table named in Prepare.
int TfrSmsEdc::SetControls() {
    RegisterControl(QStringLiteral("OPIS_SMS"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("NAZWA_SMS"), QString(), core::TD_TEKST, edNazwa);
    return 1;
}

int TfrSmsEdc::Prepare() {
    TableName = QStringLiteral("STANY_MASZYN");
    KeyField = QStringLiteral("ID_SMS");
    TitleNew = QStringLiteral("NOWY STAN MASZYNY");
    TitleEdit = QStringLiteral("EDYCJA STANU MASZYNY");
    return 1;
}

// Tests the control's text directly, not the registered column as the editors with FieldEmpty do.
bool TfrSmsEdc::Validate() {
    if (blank(edNazwa))
        return refuse(this, QStringLiteral("Brak nazwy stanu maszyny!"), edNazwa);
    return true;
}

// ---------------------------------------------------------------------------------------
// Part types

TfrCztEdc::TfrCztEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrCztEdc"));
    auto* form = formOf(this);
    edNazwa = lineEdit(paClient, "edNazwa", 50);
    meOpis = memo(paClient, 255, false);
    form->addRow(QStringLiteral("Nazwa:"), edNazwa);
    form->addRow(QStringLiteral("Opis:"), meOpis);
}

int TfrCztEdc::SetControls() {
    RegisterControl(QStringLiteral("OPIS_CZT"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("NAZWA_CZT"), QString(), core::TD_TEKST, edNazwa);
    return 1;
}

int TfrCztEdc::Prepare() {
    TableName = QStringLiteral("CZESCI_TYPY");
    KeyField = QStringLiteral("ID_CZT");
    TitleNew = QStringLiteral("NOWY TYP CZĘŚCI");
    TitleEdit = QStringLiteral("EDYCJA TYPU CZĘŚCI");
    return 1;
}

// A name of three spaces, for example, is trimmed to nothing, so it is refused and the focus goes
// to edNazwa.
bool TfrCztEdc::Validate() {
    if (blank(edNazwa))
        return refuse(this, QStringLiteral("Brak nazwy typu części!"), edNazwa);
    return true;
}

// ---------------------------------------------------------------------------------------
// Media kinds

TfrRmEdc::TfrRmEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrRmEdc"));
    auto* form = formOf(this);
    edNazwa = lineEdit(paClient, "edNazwa", 50);
    meOpis = memo(paClient, 255, false);
    edJm = lineEdit(paClient, "edJm", 30);
    // The field only shows the unit's code, while the unit's id is what the row stores. Typing is
    // disabled because a typed code would not change that id; a unit is chosen with the button.
    edJm->setEnabled(false);
    sbJm = new platform::ui::TFlatButton(QString(), platform::ui::Icon(QStringLiteral("edit-find")),
                                         paClient);
    sbJm->setObjectName(QStringLiteral("sbJm"));
    sbJm->setFixedSize(24, 24);
    // Made without a parent: addRow below hands the layout to the form, which then owns it and
    // puts its widgets under paClient.
    auto* unit = new QHBoxLayout;
    unit->addWidget(edJm, 1);
    unit->addWidget(sbJm);
    form->addRow(QStringLiteral("Nazwa:"), edNazwa);
    form->addRow(QStringLiteral("Opis:"), meOpis);
    form->addRow(QStringLiteral("Jednostka domyślna: "), unit);
    core::Connect(sbJm, &QAbstractButton::clicked, this, &TfrRmEdc::sbJmClick);
}

int TfrRmEdc::SetControls() {
    RegisterControl(QStringLiteral("OPIS_MR"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("NAZWA_MR"), QString(), core::TD_TEKST, edNazwa);
    // No control carries the id of the unit. sbJmClick puts it into Values, and AfterLoad turns
    // the loaded one into the code shown.
    RegisterControl(QStringLiteral("ID_JM_MR"), QString(), core::TD_CALKOWITA, nullptr);
    return 1;
}

int TfrRmEdc::Prepare() {
    TableName = QStringLiteral("MEDIA_RODZAJE");
    KeyField = QStringLiteral("ID_MR");
    TitleNew = QStringLiteral("NOWY RODZAJ MEDIÓW");
    TitleEdit = QStringLiteral("EDYCJA RODZAJU MEDIÓW");
    return 1;
}

// The name is checked first, so when both are missing only the name is reported. An id of 0 does
// not count as a unit. The focus is not moved for a missing unit, because edJm is disabled.
bool TfrRmEdc::Validate() {
    if (FieldValue(QStringLiteral("NAZWA_MR")).isEmpty())
        return refuse(this, QStringLiteral("Proszę wpisać nazwę rodzaju mediów!"), edNazwa);
    if (!FieldGreaterThan(QStringLiteral("ID_JM_MR"), 0))
        return refuse(this, QStringLiteral("Proszę wybrać domyślną jednostkę miary!"), nullptr);
    return true;
}

// A new kind has no unit yet, so its field stays empty. For a stored one the code is looked up by
// id: with ID_JM_MR 3 the field shows KOD_JM of the row in JEDNOSTKI_MIARY whose ID_JM is 3.
int TfrRmEdc::AfterLoad(core::TStringMap& values) {
    if (IsNew)
        return 1;
    edJm->setText(core::SelectField(QStringLiteral("JEDNOSTKI_MIARY"), QStringLiteral("ID_JM"),
                                    core::PeekMapValue(&values, QStringLiteral("ID_JM_MR")),
                                    QStringLiteral("KOD_JM")));
    return 1;
}

void TfrRmEdc::sbJmClick() {
    core::TStringMap map;
    // Any answer but 1 leaves both the code shown and the stored id as they were.
    if (PickUnit(&map, this) != 1)
        return;
    edJm->setText(core::GetMapValue(&map, QStringLiteral("KOD_JM")));
    // Must change together with the text above: without this line the form would show the new unit
    // while Values still held the id of the former one.
    Values[QStringLiteral("ID_JM_MR")] = core::GetMapValue(&map, QStringLiteral("ID_JM"));
}

// ---------------------------------------------------------------------------------------
// Employment types

TfrRztEdc::TfrRztEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrRztEdc"));
    auto* form = formOf(this);
    edNazwa = xEdit(paClient, "edNazwa", 255);
    meOpis = memo(paClient, 24000, true);
    form->addRow(QStringLiteral("Nazwa: "), edNazwa);
    form->addRow(QStringLiteral("Opis: "), meOpis);
    // Focus given to the editor as a whole goes to the name, its first field.
    setFocusProxy(edNazwa);
}

int TfrRztEdc::SetControls() {
    RegisterControl(QStringLiteral("NAZWA_RZT"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("OPIS_RZT"), QString(), core::TD_TEKST, meOpis);
    return 1;
}

int TfrRztEdc::Prepare() {
    TableName = QStringLiteral("RODZAJE_ZATRUDNIENIA");
    KeyField = QStringLiteral("ID_RZT");
    TitleNew = QStringLiteral("NOWY RODZAJ ZATRUDNIENIA");
    TitleEdit = QStringLiteral("EDYCJA RODZAJU ZATRUDNIENIA");
    return 1;
}

// FieldEmpty asks by column name, so the name here must match the one registered in SetControls.
// The control is passed separately, for the error.
bool TfrRztEdc::Validate() {
    if (FieldEmpty(QStringLiteral("NAZWA_RZT"))) {
        ShowFieldError(QStringLiteral("Pole nazwa nie może być puste!"), edNazwa);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Defect types

TfrUrdEdc::TfrUrdEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrUrdEdc"));
    auto* form = formOf(this);
    edKod = xEdit(paClient, "edKod", 255);
    edNazwa = xEdit(paClient, "edNazwa", 255);
    meOpis = memo(paClient, 24000, true);
    form->addRow(QStringLiteral("Kod"), edKod);
    form->addRow(QStringLiteral("Nazwa: "), edNazwa);
    form->addRow(QStringLiteral("Opis: "), meOpis);
    // The code is the first field here, so it takes the focus given to the editor.
    setFocusProxy(edKod);
}

int TfrUrdEdc::SetControls() {
    RegisterControl(QStringLiteral("KOD_URD"), QString(), core::TD_TEKST, edKod);
    RegisterControl(QStringLiteral("NAZWA_URD"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("OPIS_URD"), QString(), core::TD_TEKST, meOpis);
    return 1;
}

int TfrUrdEdc::Prepare() {
    TableName = QStringLiteral("USTERKI_RODZAJE");
    // The key column is plain ID, without the table's suffix that the other columns carry.
    KeyField = QStringLiteral("ID");
    TitleNew = QStringLiteral("NOWY RODZAJ USTERKI");
    TitleEdit = QStringLiteral("EDYCJA RODZAJU USTERKI");
    return 1;
}

// The checks follow the order of the form and stop at the first failure: with both fields empty
// only the code is reported.
bool TfrUrdEdc::Validate() {
    if (FieldEmpty(QStringLiteral("KOD_URD"))) {
        ShowFieldError(QStringLiteral("Pole kod nie może być puste!"), edKod);
        return false;
    }
    if (FieldEmpty(QStringLiteral("NAZWA_URD"))) {
        ShowFieldError(QStringLiteral("Pole nazwa nie może być puste!"), edNazwa);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------
// Inspection types

TfrTprEdc::TfrTprEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrTprEdc"));
    auto* form = formOf(this);
    edNazwa = lineEdit(paClient, "edNazwa", 255);
    // Three characters keep the period to 999 at most; the same limit holds for the repetitions
    // below.
    edOkres = xEdit(paClient, "edOkres", 3);
    edOkres->SetNumbersOnly(true);
    cbJednostka = new TXComboBox(paClient);
    cbJednostka->setObjectName(QStringLiteral("cbJednostka"));
    cbJednostka->setEditable(false);
    // The position of the chosen item is saved, not its text. Reordering the items or inserting
    // one before the end would change the meaning of rows already stored.
    cbJednostka->addItems({QStringLiteral("dzień"), QStringLiteral("tydzień"),
                           QStringLiteral("miesiąc"), QStringLiteral("rok")});
    // Positions count from 0, so 2 is "miesiąc". A new type starts with it, since AfterLoad leaves
    // the box alone when IsNew is set.
    cbJednostka->setCurrentIndex(2);
    edPowt = xEdit(paClient, "edPowt", 3);
    edPowt->SetNumbersOnly(true);
    meOpis = memo(paClient, 255, false);
    auto* period = new QHBoxLayout;
    period->addWidget(edOkres);
    period->addWidget(cbJednostka, 1);
    form->addRow(QStringLiteral("Nazwa:"), edNazwa);
    form->addRow(QStringLiteral("Domyślny okres:"), period);
    form->addRow(QStringLiteral("Domyślna liczba powtórzeń: "), edPowt);
    form->addRow(QStringLiteral("Opis:"), meOpis);
}

int TfrTprEdc::SetControls() {
    RegisterControl(QStringLiteral("OPIS_TPRZ"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("NAZWA_TPRZ"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("ILE_OKRESOW_TPR"), QStringLiteral("1"), core::TD_CALKOWITA,
                    edOkres);
    // Registered without a control because the row holds a position, not the text of the box;
    // AfterLoad shows it and BeforeSave writes it.
    RegisterControl(QStringLiteral("TYP_OKRESU_TPR"), QString(), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("POWTORZEN_TPR"), QStringLiteral("1"), core::TD_CALKOWITA,
                    edPowt);
    return 1;
}

int TfrTprEdc::Prepare() {
    TableName = QStringLiteral("TYPPRZEGLADU");
    KeyField = QStringLiteral("ID_TPRZ");
    TitleNew = QStringLiteral("NOWY TYP PRZEGLĄDU");
    TitleEdit = QStringLiteral("EDYCJA TYPU PRZEGLĄDU");
    return 1;
}

// The period must be filled in, but an empty number of repetitions is not refused here: BeforeSave
// replaces it with 1.
bool TfrTprEdc::Validate() {
    if (blank(edNazwa))
        return refuse(this, QStringLiteral("Brak nazwy typu!"), edNazwa);
    if (blank(edOkres))
        return refuse(this, QStringLiteral("Nie wpisano okresu!"), edOkres);
    return true;
}

// Returning early for a new type keeps the period chosen in the constructor; a stored one replaces
// it.
int TfrTprEdc::AfterLoad(core::TStringMap& values) {
    if (IsNew)
        return 1;
    cbJednostka->showStoredPosition(core::PeekMapValue(&values, QStringLiteral("TYP_OKRESU_TPR")),
                                    1);
    return 1;
}

int TfrTprEdc::BeforeSave(core::TStringMap& values) {
    // Set at every save, changed or not, as no control does it for this column.
    values[QStringLiteral("TYP_OKRESU_TPR")] = cbJednostka->positionToSave();
    // A count read is written as read until the clerk changes it; one typed that is no whole
    // number counts 1.
    if (!edPowt->ShowsStoredValue()) {
        const QString repetitions = EditedText(edPowt).trimmed();
        // Only ok is used from the conversion; what is written is the trimmed text. " 12 " is
        // saved as 12, while an empty field or "abc" gives 1.
        bool ok = false;
        repetitions.toLongLong(&ok);
        values[QStringLiteral("POWTORZEN_TPR")] = ok ? repetitions : QStringLiteral("1");
    }
    return 1;
}

// ---------------------------------------------------------------------------------------
// Units of measure

TfrJmEdc::TfrJmEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrJmEdc"));
    auto* form = formOf(this);
    // The same limit of 30 as the unit field of the media kinds, so a code entered here fits there
    // uncut.
    edKod = lineEdit(paClient, "edKod", 30);
    edNazwa = lineEdit(paClient, "edNazwa", 50);
    form->addRow(QStringLiteral("Kod: "), edKod);
    form->addRow(QStringLiteral("Nazwa: "), edNazwa);
}

int TfrJmEdc::SetControls() {
    RegisterControl(QStringLiteral("KOD_JM"), QString(), core::TD_TEKST, edKod);
    RegisterControl(QStringLiteral("NAZWA_JM"), QString(), core::TD_TEKST, edNazwa);
    return 1;
}

// TfrRmEdc::AfterLoad reads this table by the same names, ID_JM and KOD_JM; a change of them has
// to be made in both places.
int TfrJmEdc::Prepare() {
    TableName = QStringLiteral("JEDNOSTKI_MIARY");
    KeyField = QStringLiteral("ID_JM");
    TitleNew = QStringLiteral("NOWA JEDNOSTKA MIARY");
    TitleEdit = QStringLiteral("EDYCJA JEDNOTSKI MIARY");
    return 1;
}

// Only the code is required, as it is what the media kinds show for a unit; the name may stay
// empty.
bool TfrJmEdc::Validate() {
    if (blank(edKod))
        return refuse(this, QStringLiteral("Brak kodu!"), edKod);
    return true;
}
