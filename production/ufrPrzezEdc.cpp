/*
 * Edits one row of PRZEZBROJENIA, combining directly bound controls with values that have no
 * control of their own. The device, employee and kind are keys held in Values, while read-only
 * style lookups show their text; the pick buttons change both through the shared choosing helpers.
 * Duration and downtime are stored as minutes and split over three spin boxes each. AfterLoad
 * fills those boxes before it sets m_armed, and from then on seDChange carries their contents back
 * to Values. The device's kind, read from the database, decides the captions.
 */
#include "production/ufrPrzezEdc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/ModuleServices.h"
#include "core/NotReadText.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/EditorControls.h"
#include "framework/FormInput.h"
#include "framework/uInterface.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"
#include "production/ufmPrdLst.h"

namespace production {

namespace {

// The expression is used both when the lookup is registered and when an employee is picked, so the
// text looks the same after loading and after choosing: surname, blank, first name.
const QString kEmployeeDisplay = QStringLiteral(" NAZWISKO_PRA & ' ' & IMIE_PRA ");
const QString kDeviceCaption = QStringLiteral("Urządzenie: ");

// Adds one tab holding a single memo and returns the memo, so the caller can keep it for
// SetControls. The sheet is made without a parent because addTab hands it to the tab widget, which
// owns it from then on.
QPlainTextEdit* memo(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* sheet = new QWidget;
    auto* layout = new QVBoxLayout(sheet);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* edit = new LimitedMemo(24000, sheet);
    edit->setObjectName(QLatin1String(name));
    core::InstallKeyFilter(edit);
    layout->addWidget(edit);
    tabs->addTab(sheet, caption);
    return edit;
}

}  // namespace

TfrPrzezEdc::TfrPrzezEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrPrzezEdc"));
    // The period is checked again on the row as the save stores it.
    saveCheck.addRule(StoredPeriodRule(QStringLiteral("DATA_ZATRZYMANIA_PRZEZ"),
                                       QStringLiteral("DATA_WYK_PRZEZ")));
    Label17 = new QLabel(kDeviceCaption, paClient);
    Label17->setObjectName(QStringLiteral("Label17"));
    edMas = NewLookupEdit(paClient, "edMas");
    btMas = NewPickButton(paClient, "btMas", QStringLiteral("Wybierz urządzenie"));
    edPra = NewLookupEdit(paClient, "edPra");
    sbKnt = NewPickButton(paClient, "sbKnt", QStringLiteral("Wybierz pracownika"));
    edPrd = NewLookupEdit(paClient, "edPrd");
    sbPrd = NewPickButton(paClient, "sbPrd", QStringLiteral("Wybierz rodzaj zdarzenia"));
    lbtPrdUs = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("edit-clear")), paClient);
    lbtPrdUs->setObjectName(QStringLiteral("lbtPrdUs"));
    lbtPrdUs->setToolTip(QStringLiteral("Usuń powiązanie"));
    lbtPrdUs->setFixedSize(24, 22);
    dtpDataPlan = NewDatePicker(paClient, "dtpDataPlan", QStringLiteral("yyyy-MM-dd"), false);
    dtpDataWyk = NewDatePicker(paClient, "dtpDataWyk", QStringLiteral("yyyy-MM-dd"), true);
    dtDataZatrzymania =
        NewDatePicker(paClient, "dtDataZatrzymania", QStringLiteral("yyyy-MM-dd"), false);
    edPartia = new TXEdit(paClient);
    edPartia->setObjectName(QStringLiteral("edPartia"));
    edPartia->SetLengthLimit(255);
    // Hours and minutes take two digits without a limit of 23 or 59.
    seD = NewSpinEdit(paClient, "seD", 999);
    seG = NewSpinEdit(paClient, "seG", 99);
    seM = NewSpinEdit(paClient, "seM", 99);
    seDp = NewSpinEdit(paClient, "seDp", 999);
    seGp = NewSpinEdit(paClient, "seGp", 99);
    seMp = NewSpinEdit(paClient, "seMp", 99);

    auto* grid = new QGridLayout(paClient);
    int row = 0;
    // A caption and its controls in one row: the first control stretches, or all keep left.
    const auto line = [&](QWidget* caption, std::initializer_list<QWidget*> widgets, bool stretch) {
        grid->addWidget(caption, row, 0);
        auto* box = new QHBoxLayout;
        for (QWidget* widget : widgets)
            box->addWidget(widget);
        if (stretch)
            box->setStretch(0, 1);
        else
            box->addStretch(1);
        // The caption above was placed in the same row, so the increment has to wait for this last
        // use. As row is captured by reference, the next call continues one row further down.
        grid->addLayout(box, row++, 1);
    };
    const auto caption = [this](const QString& text) { return new QLabel(text, paClient); };
    line(Label17, {edMas, btMas}, true);
    line(caption(QStringLiteral("Pracownik: ")), {edPra, sbKnt}, true);
    line(caption(QStringLiteral("Rodzaj zdarzenia: ")), {edPrd, sbPrd, lbtPrdUs}, true);
    line(caption(QStringLiteral("Data planowana: ")), {dtpDataPlan}, false);
    line(caption(QStringLiteral("Wykonano dnia: ")), {dtpDataWyk}, false);
    line(caption(QStringLiteral("Data zatrzymania: ")), {dtDataZatrzymania}, false);
    line(caption(QStringLiteral("Partia produktu: ")), {edPartia}, true);
    line(caption(QStringLiteral("Czas trwania: ")),
         {seD, seG, seM, caption(QStringLiteral("(dób, godzin, minut)"))}, false);
    line(caption(QStringLiteral("Czas przestoju: ")),
         {seDp, seGp, seMp, caption(QStringLiteral("(dób, godzin, minut)"))}, false);
    pcOpis = new QTabWidget(paClient);
    pcOpis->setObjectName(QStringLiteral("pcOpis"));
    mePowod = memo(pcOpis, "mePowod", QStringLiteral("Powód zdarzenia"));
    meParametry = memo(pcOpis, "meParametry", QStringLiteral("Parametry zdarzenia"));
    meUwagi = memo(pcOpis, "meUwagi", QStringLiteral("Uwagi "));
    // The tabs span both columns. After the increment row points past them, so row - 1 in the next
    // line is the tabs' own row, and that row takes the spare height when the form grows.
    grid->addWidget(pcOpis, row++, 0, 1, 2);
    grid->setRowStretch(row - 1, 1);
    grid->setColumnStretch(1, 1);
    resize(720, 600);

    // These connections link each lookup to its key column and tell which table and expression
    // give the text to show. The same column names must appear in SetControls and in the pick
    // handlers, or text and key would part.
    RegisterControlConnection(edMas, QStringLiteral("FK_MAS_PRZEZ"), QStringLiteral("MASZYNY"),
                              QStringLiteral("KOD_MAS"), QStringLiteral("ID_MAS"), true);
    RegisterControlConnection(edPra, QStringLiteral("FK_PRA_PRZEZ"), QStringLiteral("PRACOWNICY"),
                              kEmployeeDisplay, QStringLiteral("ID_PRA"), true);
    RegisterControlConnection(edPrd, QStringLiteral("FK_PRD_PRZEZ"),
                              QStringLiteral("PRZEZBROJENIA_RODZAJE"), QStringLiteral("NAZWA_PRD"),
                              QStringLiteral("ID"), true);
    core::Connect(btMas, &QAbstractButton::clicked, this, &TfrPrzezEdc::btMasClick);
    core::Connect(sbKnt, &QAbstractButton::clicked, this, &TfrPrzezEdc::sbKntClick);
    core::Connect(sbPrd, &QAbstractButton::clicked, this, &TfrPrzezEdc::sbPrdClick);
    core::Connect(lbtPrdUs, &QAbstractButton::clicked, this, &TfrPrzezEdc::lbtPrdUsClick);
    // The six boxes share one handler. It does nothing until AfterLoad sets m_armed, so changes
    // made while the form is being built or loaded do not reach Values.
    for (StoredSpinBox* spin : {seD, seG, seM, seDp, seGp, seMp})
        core::Connect(spin, &QSpinBox::valueChanged, this, &TfrPrzezEdc::seDChange);
}

int TfrPrzezEdc::Prepare() {
    TableName = QStringLiteral("PRZEZBROJENIA");
    KeyField = QStringLiteral("ID");
    TitleNew = QStringLiteral("NOWE ZDARZENIE");
    TitleEdit = QStringLiteral("EDYCJA ZDARZENIA");
    return 1;
}

// Columns registered with nullptr have no bound control: the three keys are set by the pick
// buttons and the two minute counts by seDChange. A new handler for one of them must write to
// Values itself, as changing the visible box alone would not alter the column.
int TfrPrzezEdc::SetControls() {
    RegisterControl(QStringLiteral("FK_MAS_PRZEZ"), QStringLiteral("0"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("FK_PRA_PRZEZ"), core::SystemEmployeeId(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("DATA_PLAN_PRZEZ"), QString(), core::TD_DATA, dtpDataPlan);
    RegisterControl(QStringLiteral("DATA_WYK_PRZEZ"), QString(), core::TD_DATA, dtpDataWyk);
    RegisterControl(QStringLiteral("POWOD_PRZEZ"), QString(), core::TD_TEKST, mePowod);
    RegisterControl(QStringLiteral("PARTIA_PRODUKTU_PRZEZ"), QString(), core::TD_TEKST, edPartia);
    RegisterControl(QStringLiteral("PARAMETRY_PRZEZ"), QString(), core::TD_TEKST, meParametry);
    RegisterControl(QStringLiteral("UWAGI_PRZEZ"), QString(), core::TD_TEKST, meUwagi);
    RegisterControl(QStringLiteral("CZAS_PRZEZ"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("CZAS_PRZESTOJU_PRZEZ"), QStringLiteral("0"), core::TD_CALKOWITA,
                    nullptr);
    RegisterControl(QStringLiteral("FK_PRD_PRZEZ"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("DATA_ZATRZYMANIA_PRZEZ"), QString(), core::TD_DATA,
                    dtDataZatrzymania);
    return 1;
}

// The device is the one required field; employee, kind and planned date are not checked. The date
// check reads the pickers, while the rule added in the constructor names the columns of the stored
// row, so a change to the pair of dates has to be made in both places.
bool TfrPrzezEdc::Validate() {
    if (!FieldGreaterThan(QStringLiteral("FK_MAS_PRZEZ"), 0)) {
        ShowFieldError(QStringLiteral("Nie wybrano urządzenia!"), edMas);
        return false;
    }
    // The event stops the device and is done after that (an event not done yet passes).
    return CheckPeriod(dtDataZatrzymania->date(), dtpDataWyk->date(), dtpDataWyk);
}

int TfrPrzezEdc::AfterLoad(core::TStringMap& values) {
    // A new event has no stored minutes to split, so its boxes keep their starting values. For an
    // existing one, 1500 minutes stand for 1 day, 1 hour and 0 minutes.
    if (!IsNew) {
        MinutesToSpinEdits(seD, seG, seM,
                           core::PeekMapValue(&values, QStringLiteral("CZAS_PRZEZ")));
        MinutesToSpinEdits(seDp, seGp, seMp,
                           core::PeekMapValue(&values, QStringLiteral("CZAS_PRZESTOJU_PRZEZ")));
    }
    // This must follow both splits. Were it set earlier, filling the duration boxes could run
    // seDChange while the downtime boxes are still empty, and the loaded downtime in Values would
    // be overwritten with zero.
    m_armed = true;
    if (FieldGreaterThan(QStringLiteral("FK_MAS_PRZEZ"), 0))
        ShowDeviceKind();
    return 1;
}

// Both durations are computed again whichever box changed, so the handler need not know its
// sender. Because the boxes accept up to 99, an entry of 0 days, 30 hours and 90 minutes is valid
// and means 1890 minutes, the same span as 1 day, 7 hours and 30 minutes. If no box is touched,
// Values keeps the loaded numbers.
void TfrPrzezEdc::seDChange() {
    if (!m_armed)
        return;
    Values[QStringLiteral("CZAS_PRZEZ")] = SpinEditsToMinutes(seD, seG, seM);
    Values[QStringLiteral("CZAS_PRZESTOJU_PRZEZ")] = SpinEditsToMinutes(seDp, seGp, seMp);
}

void TfrPrzezEdc::btMasClick() {
    // The map works in both directions: it takes the current key and the title to the list, and
    // the choice is read from it afterwards. Any result but 1 leaves the device as it was.
    core::TStringMap map{{QStringLiteral("_@LOCATE#"), FieldValue(QStringLiteral("FK_MAS_PRZEZ"))},
                         {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz urządzenie ")}};
    if (core::CallModuleService(core::ModuleServices().machines.MachineList, 0, &map,
                                static_cast<QWidget*>(this)) != 1)
        return;
    // ShowDeviceKind reads the key from Values, so it can run only after the choice has been
    // applied there; a result of 0 or less means there is no new device to describe.
    if (Interface::ApplyChosenKey(map, edMas, &Values, QStringLiteral("FK_MAS_PRZEZ"),
                                  QStringLiteral("MASZYNY"), QStringLiteral("KOD_MAS"),
                                  QStringLiteral("ID_MAS")) > 0)
        ShowDeviceKind();
}

void TfrPrzezEdc::sbKntClick() {
    core::TStringMap map{{QStringLiteral("_@LOCATE#"), FieldValue(QStringLiteral("FK_PRA_PRZEZ"))},
                         {QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz pracownika")}};
    if (core::CallModuleService(core::ModuleServices().employees.EmployeeList, 0, &map,
                                static_cast<QWidget*>(this)) != 1)
        return;
    // The result is not needed here, since no caption or other field depends on the employee.
    Interface::ApplyChosenKey(map, edPra, &Values, QStringLiteral("FK_PRA_PRZEZ"),
                              QStringLiteral("PRACOWNICY"), kEmployeeDisplay,
                              QStringLiteral("ID_PRA"));
}

void TfrPrzezEdc::sbPrdClick() {
    core::TStringMap map{{QStringLiteral("_@LOCATE#"), FieldValue(QStringLiteral("FK_PRD_PRZEZ"))},
                         {QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz rodzaj zdarzenia")}};
    // The kinds are listed by a form of this module, so the helper is given its class and both
    // opens it and applies the choice, where the device and employee lists go through module
    // services.
    Interface::EdcChooseSimple<TfmPrdLst>(
        this, &map, edPrd, &Values, QStringLiteral("FK_PRD_PRZEZ"),
        QStringLiteral("PRZEZBROJENIA_RODZAJE"), QStringLiteral("NAZWA_PRD"), QStringLiteral("ID"));
}

// The kind is optional, so it can be taken off again; the lookup and its column are passed
// together to keep the shown text and the key in step.
void TfrPrzezEdc::lbtPrdUsClick() {
    ClearLink(edPrd, QStringLiteral("FK_PRD_PRZEZ"), false);
}

void TfrPrzezEdc::ShowDeviceKind() {
    QString kind;
    // A kind not read (the cause told once; in the opening, which it ends too) is no
    // machine's: the caption says so.
    if (!core::ReadWhole([&] {
            const QStringList row = core::DMMaszyny->DoSelect(
                QStringLiteral(" select rodzaj_mas from maszyny where id_mas = ") +
                core::SqlId(FieldValue(QStringLiteral("FK_MAS_PRZEZ"))));
            // Anything but a result of exactly two entries leaves the kind empty. An empty kind is
            // not "2", so such a device gets the machine captions below.
            kind = row.size() == 2 ? row.first().trimmed() : QString();
        })) {
        // Leaving here keeps the title and tab captions as they are. The text also serves as a
        // mark, which the branch for lines looks for on a later call.
        Label17->setText(core::NotReadText);
        return;
    }
    if (kind == QLatin1String("2")) {
        // A line keeps the caption it has; only one that said "not read" is put back.
        if (Label17->text() == core::NotReadText)
            Label17->setText(kDeviceCaption);
        return;
    }
    Label17->setText(QStringLiteral("Maszyna/Osprzęt"));
    paTitle->setCaption(IsNew ? TitleNew : TitleEdit);
    // The indexes follow the order in which the constructor added the tabs. A tab inserted before
    // these two would make the captions land on the wrong sheets.
    pcOpis->setTabText(0, QStringLiteral("Powód zdarzenia"));
    pcOpis->setTabText(1, QStringLiteral("Parametry zdarzenia"));
}

}  // namespace production
