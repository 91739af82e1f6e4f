/*
 * Edits one NAPRAWY_GRUPY row, adding the reporter, the done flag and two moments to what
 * LineGroupEditor provides. Each moment is one text field in the row but a date picker and a time
 * picker on screen; AfterLoad splits it and BeforeSave joins it again. CreateNewId inserts the row
 * before it is edited, and AfterSave hands the stored row to PropagateLineRepair. The functions at
 * the end open the editor for a repair, a line or a request.
 */
#include "production/ufrNgrEdc.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLineEdit>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "framework/EditorControls.h"
#include "framework/FormInput.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/ui/FlatButton.h"
#include "production/LineRepairs.h"
#include "production/ufmNgrNapLst.h"

namespace production {

namespace {

// Used both for the connection of edPra and after a pick, so the reporter's name reads the same
// either way.
const QString kEmployeeDisplay = QStringLiteral(" NAZWISKO_PRA & ' ' & IMIE_PRA ");

// The format is the first one readMoment tries, so text made here is read back to the second.
QString nowText() {
    return platform::clock::Now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Reads a stored moment and falls back in two steps: "2024-03-05 14:30:00" is taken whole,
// "2024-03-05" becomes midnight of that day, and text without a readable date becomes the current
// time. The pickers therefore get a valid moment whatever the row holds.
QDateTime readMoment(const QString& text) {
    QDateTime moment = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd")),
                           QTime(0, 0));
    return moment.isValid() ? moment : platform::clock::Now();
}

}  // namespace

TfrNgrEdc::TfrNgrEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : LineGroupEditor(
          id, params, owner,
          {QStringLiteral("NGR"), QStringLiteral("ID_NGR_NAP"), QStringLiteral("Czas Przestoju:"),
           QStringLiteral("Całkowity koszt naprawy: "), QStringLiteral("tsNap"),
           QStringLiteral("Naprawy urządzeń")}) {
    setObjectName(QStringLiteral("TfrNgrEdc"));
    // The period is checked again on the row as the save stores it.
    saveCheck.addRule(StoredPeriodRule(QStringLiteral("DATA_USZKODZENIA_NGR"),
                                       QStringLiteral("DATA_NAPRAWY_NGR"), true));
    newLineBox();
    sbGru = NewPickButton(paClient, "sbGru", QStringLiteral("Wybierz linię produkcyjną"));
    sbGru->hide();
    edPra = NewLookupEdit(paClient, "edPra");
    sbTpr = NewPickButton(paClient, "sbTpr", QStringLiteral("Wybierz pracownika"));
    dtpDataUsz = NewDatePicker(paClient, "dtpDataUsz", QStringLiteral("yyyy-MM-dd"), false);
    dtpCzasUsz = NewDatePicker(paClient, "dtpCzasUsz", QStringLiteral("HH:mm"), false);
    dtpDataNap = NewDatePicker(paClient, "dtpDataNap", QStringLiteral("yyyy-MM-dd"), false);
    dtpCzasNap = NewDatePicker(paClient, "dtpCzasNap", QStringLiteral("HH:mm"), false);
    newDowntimeBoxes();
    ckWyk = new QCheckBox(QStringLiteral("Wykonano"), paClient);
    ckWyk->setObjectName(QStringLiteral("ckWyk"));
    newCostAndDescription();

    // Laid out last, because the rows use the member pointers assigned above, which are null until
    // then.
    tsNap = layOut(NewLookupRow(edLpr, sbGru),
                   [this] {
                       addRow(QStringLiteral("Zgłaszający:"), NewLookupRow(edPra, sbTpr));
                       addRow(QStringLiteral("Data uszkodzenia:"), {dtpDataUsz, dtpCzasUsz});
                       addRow(QStringLiteral("Data naprawy:"), {dtpDataNap, dtpCzasNap});
                   },
                   {ckWyk});
    RegisterControlConnection(edPra, QStringLiteral("ID_PRC_NGR"), QStringLiteral("PRACOWNICY"),
                              kEmployeeDisplay, QStringLiteral("ID_PRA"), true);
    core::Connect(sbTpr, &QAbstractButton::clicked, this, &TfrNgrEdc::sbTprClick);
}

int TfrNgrEdc::Prepare() {
    TableName = QStringLiteral("NAPRAWY_GRUPY");
    KeyField = QStringLiteral("ID_NGR");
    TitleNew = QStringLiteral("NOWA NAPRAWA LINII PRODUKCYJNEJ ");
    TitleEdit = QStringLiteral("EDYCJA NAPRAWY LINII PRODUKCYJNEJ");
    return 1;
}

void TfrNgrEdc::registerOwnControls() {
    // Taken once, so that both moments of a new repair start from the same text.
    const QString now = nowText();
    RegisterControl(QStringLiteral("ID_PRC_NGR"), core::SystemEmployeeId(), core::TD_ID, nullptr);
    // Neither moment is bound to a widget, as two pickers share each field; AfterLoad and
    // BeforeSave carry the values across.
    RegisterControl(QStringLiteral("DATA_USZKODZENIA_NGR"), now, core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("DATA_NAPRAWY_NGR"), now, core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("WYKONANO_NGR"), QString(), core::TD_LOGICZNY, ckWyk);
}

// Inserts the row from the preset line and request ids. The reporter and moment come back through
// the two pointers and are copied into Values, so that the editor starts from them.
int TfrNgrEdc::CreateNewId() {
    QString reporter;
    QString moment;
    const int id = InsertLineRepair(PresetValue(QStringLiteral("ID_MID_NGR")),
                                    PresetValue(QStringLiteral("ID_ZGL_NGR")), &reporter, &moment);
    if (id < 0) {
        core::ShowSimpleMessage(QStringLiteral("Błąd przy tworzeniu nowej naprawy lini!"));
        return -1;
    }
    Values[QStringLiteral("ID_PRC_NGR")] = reporter;
    // A blank moment leaves the damage date at the value it already has in Values.
    if (!moment.isEmpty())
        Values[QStringLiteral("DATA_USZKODZENIA_NGR")] = moment;
    return id;
}

bool TfrNgrEdc::Validate() {
    // The repair ends after the damage began, to the minute shown.
    const auto moment = [](const TXDateTimePicker* date, const TXDateTimePicker* time) {
        // Each picker holds a full date and time, so the date is taken from one and the hour and
        // minute from the other. Seconds are dropped because the user cannot see them: 14:30:45
        // counts as 14:30:00.
        return QDateTime(date->dateTime().date(),
                         QTime(time->dateTime().time().hour(), time->dateTime().time().minute()));
    };
    return CheckPeriod(moment(dtpDataUsz, dtpCzasUsz), moment(dtpDataNap, dtpCzasNap), dtpDataNap);
}

int TfrNgrEdc::AfterLoad(core::TStringMap& values) {
    LineGroupEditor::AfterLoad(values);
    // One reading serves both fields. If both are blank they show the same moment, which two
    // separate clock readings would not ensure.
    const QString now = nowText();
    const auto moment = [&](const char* field) {
        const QString text = core::PeekMapValue(&values, QLatin1String(field));
        return readMoment(text.trimmed().isEmpty() ? now : text);
    };
    core::TMainForm::SetDatePickers(dtpDataNap, dtpCzasNap, moment("DATA_NAPRAWY_NGR"));
    core::TMainForm::SetDatePickers(dtpDataUsz, dtpCzasUsz, moment("DATA_USZKODZENIA_NGR"));
    return 1;
}

int TfrNgrEdc::BeforeSave(core::TStringMap& values) {
    LineGroupEditor::BeforeSave(values);
    // The pickers are the only place where the user's changes to the moments exist. Without these
    // two assignments the values loaded earlier would be saved again.
    values[QStringLiteral("DATA_USZKODZENIA_NGR")] =
        core::TMainForm::JoinDateTime(dtpDataUsz, dtpCzasUsz);
    values[QStringLiteral("DATA_NAPRAWY_NGR")] =
        core::TMainForm::JoinDateTime(dtpDataNap, dtpCzasNap);
    return 1;
}

int TfrNgrEdc::AfterSave() {
    // The result of the propagation is returned as that of the save step, so a failure there is
    // not hidden.
    return PropagateLineRepair(Id.toInt());
}

void TfrNgrEdc::openMembers(core::TStringMap* map) {
    Interface::EdcDetListSimple<TfmNgrNapLst>(map, this, 0);
}

void TfrNgrEdc::sbTprClick() {
    core::TStringMap map{{QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz pracownika")}};
    // Any result but 1 leaves the reporter as it was.
    if (core::CallModuleService(core::ModuleServices().employees.EmployeeList, 0, &map,
                                static_cast<QWidget*>(this)) != 1)
        return;
    Interface::ApplyChosenKey(map, edPra, &Values, QStringLiteral("ID_PRC_NGR"),
                              QStringLiteral("PRACOWNICY"), kEmployeeDisplay,
                              QStringLiteral("ID_PRA"));
}

int EditLineRepair(int id) {
    return EditLineGroup<TfrNgrEdc>(id);
}

// The field name must be the one CreateNewId reads as a preset, or the new repair would not get
// its line.
int NewLineRepairForLine(int lineId) {
    return NewLineGroupForLine<TfrNgrEdc>(QStringLiteral("ID_MID_NGR"), lineId);
}

// The repair already linked to the request is looked up first and passed along with the request's
// id. The two field names are the presets that CreateNewId reads.
int NewLineRepairForRequest(int requestId) {
    return NewLineGroupForRequest<TfrNgrEdc>(LineRepairOfRequest(requestId), requestId,
                                             QStringLiteral("ID_MID_NGR"),
                                             QStringLiteral("ID_ZGL_NGR"));
}

int EditLineRepairOfRequest(int requestId) {
    const int lineRepair = LineRepairOfRequest(requestId);
    // Zero and negative ids both give -1, and no editor is opened for them.
    return lineRepair > 0 ? EditLineRepair(lineRepair) : -1;
}

}  // namespace production
