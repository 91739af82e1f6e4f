#include "production/ufrNgrEdc.h"

#include <QCheckBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/EditorControls.h"
#include "framework/FormInput.h"
#include "framework/uInterface.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "production/LineGroups.h"
#include "production/LineRepairs.h"
#include "production/ufmNgrNapLst.h"

namespace production {

namespace {

const QString kEmployeeDisplay = QStringLiteral(" NAZWISKO_PRA & ' ' & IMIE_PRA ");

QString nowText() {
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime readMoment(const QString& text) {
    QDateTime moment = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid())
        moment = QDateTime(QDate::fromString(text.trimmed().left(10), QStringLiteral("yyyy-MM-dd")),
                           QTime(0, 0));
    return moment.isValid() ? moment : QDateTime::currentDateTime();
}

}  // namespace

TfrNgrEdc::TfrNgrEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrNgrEdc"));
    edLpr = NewLookupEdit(paClient, "edLpr");
    sbGru = NewPickButton(paClient, "sbGru", QStringLiteral("Wybierz linię produkcyjną"));
    sbGru->hide();
    edPra = NewLookupEdit(paClient, "edPra");
    sbTpr = NewPickButton(paClient, "sbTpr", QStringLiteral("Wybierz pracownika"));
    dtpDataUsz = NewDatePicker(paClient, "dtpDataUsz", QStringLiteral("yyyy-MM-dd"), false);
    dtpCzasUsz = NewDatePicker(paClient, "dtpCzasUsz", QStringLiteral("HH:mm"), false);
    dtpDataNap = NewDatePicker(paClient, "dtpDataNap", QStringLiteral("yyyy-MM-dd"), false);
    dtpCzasNap = NewDatePicker(paClient, "dtpCzasNap", QStringLiteral("HH:mm"), false);
    seDp = NewSpinEdit(paClient, "seDp", 999);
    seGp = NewSpinEdit(paClient, "seGp", 23);
    seMp = NewSpinEdit(paClient, "seMp", 59);
    ckWyk = new QCheckBox(QStringLiteral("Wykonano"), paClient);
    ckWyk->setObjectName(QStringLiteral("ckWyk"));
    edKoszt = new TXEdit(paClient);
    edKoszt->setObjectName(QStringLiteral("edKoszt"));
    edKoszt->SetNumbersOnly(true);
    edKoszt->SetDigits(2);
    edKoszt->setMaxLength(12);
    meOpis = new QPlainTextEdit(paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    core::LimitLength(meOpis, 24000);
    core::InstallKeyFilter(meOpis);

    auto* grid = new QGridLayout(paClient);
    int row = 0;
    // A caption and its controls in one row, left-aligned.
    const auto line = [&](const QString& caption, std::initializer_list<QWidget*> widgets) {
        grid->addWidget(new QLabel(caption, paClient), row, 0);
        auto* box = new QHBoxLayout;
        for (QWidget* widget : widgets)
            box->addWidget(widget);
        box->addStretch(1);
        grid->addLayout(box, row++, 1);
    };
    grid->addWidget(new QLabel(QStringLiteral("Linia produkcyjna:"), paClient), row, 0);
    auto* lineBox = new QHBoxLayout;
    lineBox->addWidget(edLpr, 1);
    lineBox->addWidget(sbGru);
    grid->addLayout(lineBox, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Zgłaszający:"), paClient), row, 0);
    auto* reporter = new QHBoxLayout;
    reporter->addWidget(edPra, 1);
    reporter->addWidget(sbTpr);
    grid->addLayout(reporter, row++, 1);
    line(QStringLiteral("Data uszkodzenia:"), {dtpDataUsz, dtpCzasUsz});
    line(QStringLiteral("Data naprawy:"), {dtpDataNap, dtpCzasNap});
    auto* note = new QLabel(QStringLiteral("(dób, godzin, minut)"), paClient);
    line(QStringLiteral("Czas Przestoju:"), {seDp, seGp, seMp, note});
    auto* pln = new QLabel(QStringLiteral("PLN"), paClient);
    line(QStringLiteral("Całkowity koszt naprawy: "), {edKoszt, pln, ckWyk});
    grid->addWidget(new QLabel(QStringLiteral("Opis:"), paClient), row, 0, Qt::AlignTop);
    grid->addWidget(meOpis, row++, 1);
    grid->setColumnStretch(1, 1);

    tsNap = new QWidget;
    tsNap->setObjectName(QStringLiteral("tsNap"));
    pcDetails->addTab(tsNap, QStringLiteral("Naprawy urządzeń"));
    pcDetails->show();
    paDetIn->show();
    resize(760, 640);

    RegisterControlConnection(edLpr, QStringLiteral("ID_MID_NGR"), QStringLiteral("MASZYNY"),
                              QStringLiteral("KOD_MAS"), QStringLiteral("ID_MAS"), true);
    RegisterControlConnection(edPra, QStringLiteral("ID_PRC_NGR"), QStringLiteral("PRACOWNICY"),
                              kEmployeeDisplay, QStringLiteral("ID_PRA"), true);
    connect(sbTpr, &QAbstractButton::clicked, this, &TfrNgrEdc::sbTprClick);
}

int TfrNgrEdc::Prepare() {
    TableName = QStringLiteral("NAPRAWY_GRUPY");
    KeyField = QStringLiteral("ID_NGR");
    TitleNew = QStringLiteral("NOWA NAPRAWA LINII PRODUKCYJNEJ ");
    TitleEdit = QStringLiteral("EDYCJA NAPRAWY LINII PRODUKCYJNEJ");
    return 1;
}

int TfrNgrEdc::SetControls() {
    const QString now = nowText();
    RegisterControl(QStringLiteral("ID_MID_NGR"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ID_PRC_NGR"), core::SystemEmployeeId(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("DATA_USZKODZENIA_NGR"), now, core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("DATA_NAPRAWY_NGR"), now, core::TD_TEKST, nullptr);
    RegisterControl(QStringLiteral("OPIS_NGR"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("CZAS_PRZESTOJU_NGR"), QStringLiteral("0"), core::TD_CALKOWITA,
                    nullptr);
    RegisterControl(QStringLiteral("WYKONANO_NGR"), QString(), core::TD_LOGICZNY, ckWyk);
    RegisterControl(QStringLiteral("KOSZT_CALKOWITY"), QStringLiteral("0,00"), core::TD_ILOSC,
                    edKoszt);
    return 1;
}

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
    if (!moment.isEmpty())
        Values[QStringLiteral("DATA_USZKODZENIA_NGR")] = moment;
    return id;
}

bool TfrNgrEdc::Validate() {
    // The repair ends after the damage began, to the minute shown.
    const auto moment = [](const TXDateTimePicker* date, const TXDateTimePicker* time) {
        return QDateTime(date->dateTime().date(),
                         QTime(time->dateTime().time().hour(), time->dateTime().time().minute()));
    };
    return CheckPeriod(moment(dtpDataUsz, dtpCzasUsz), moment(dtpDataNap, dtpCzasNap), dtpDataNap);
}

int TfrNgrEdc::AfterLoad(core::TStringMap& values) {
    MinutesToSpinEdits(seDp, seGp, seMp,
                       core::PeekMapValue(&values, QStringLiteral("CZAS_PRZESTOJU_NGR")));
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
    values[QStringLiteral("CZAS_PRZESTOJU_NGR")] =
        QString::number(SpinEditsToMinutes(seDp, seGp, seMp));
    values[QStringLiteral("DATA_USZKODZENIA_NGR")] =
        core::TMainForm::JoinDateTime(dtpDataUsz, dtpCzasUsz);
    values[QStringLiteral("DATA_NAPRAWY_NGR")] =
        core::TMainForm::JoinDateTime(dtpDataNap, dtpCzasNap);
    return 1;
}

int TfrNgrEdc::AfterSave() {
    return PropagateLineRepair(Id.toInt());
}

void TfrNgrEdc::TabChanging(int tabIndex) {
    CloseDetailQuery(tabIndex);
}

void TfrNgrEdc::TabChanged(int tabIndex) {
    if (tabIndex != 0)
        return;
    core::TStringMap map{{QStringLiteral("_@FK_FIELD"), QStringLiteral("ID_NGR_NAP")},
                         {QStringLiteral("_@FK_VALUE"), Id}};
    Interface::EdcDetListSimple<TfmNgrNapLst>(&map, this, 0);
}

void TfrNgrEdc::sbTprClick() {
    core::TStringMap map{{QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz pracownika")}};
    if (core::CallModuleService(core::ModuleServices().employees.EmployeeList, 0, &map,
                                static_cast<QWidget*>(this)) != 1)
        return;
    Interface::ApplyChosenKey(map, edPra, &Values, QStringLiteral("ID_PRC_NGR"),
                              QStringLiteral("PRACOWNICY"), kEmployeeDisplay,
                              QStringLiteral("ID_PRA"));
}

int EditLineRepair(int id) {
    return Interface::EdcSimple<TfrNgrEdc>(QString::number(id), nullptr, nullptr);
}

int NewLineRepairForLine(int lineId) {
    core::TStringMap map{{QStringLiteral("_@VAL#ID_MID_NGR"), QString::number(lineId)}};
    return Interface::EdcSimple<TfrNgrEdc>(QStringLiteral("0"), &map, nullptr);
}

int NewLineRepairForRequest(int requestId) {
    core::TStringMap map;
    const int ready =
        LineGroupRequestPresets(LineRepairOfRequest(requestId), requestId,
                                QStringLiteral("ID_MID_NGR"), QStringLiteral("ID_ZGL_NGR"), &map);
    if (ready != 1)
        return ready;
    return Interface::EdcSimple<TfrNgrEdc>(QStringLiteral("0"), &map, nullptr);
}

int EditLineRepairOfRequest(int requestId) {
    const int lineRepair = LineRepairOfRequest(requestId);
    return lineRepair > 0 ? EditLineRepair(lineRepair) : -1;
}

}  // namespace production
