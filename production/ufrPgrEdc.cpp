#include "production/ufrPgrEdc.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "core/ModuleServices.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/EditorControls.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "production/LineGroups.h"
#include "production/LineInspections.h"
#include "production/ufmPgrPrzLst.h"

namespace production {

TfrPgrEdc::TfrPgrEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrPgrEdc"));
    edLpr = NewLookupEdit(paClient, "edLpr");
    edTpr = NewLookupEdit(paClient, "edTpr");
    sbTpr = NewPickButton(paClient, "sbTpr", QStringLiteral("Wybierz typ przeglądu"));
    dtpDataPlan = NewDatePicker(paClient, "dtpDataPlan", QStringLiteral("yyyy-MM-dd"), false);
    dtpDataWyk = NewDatePicker(paClient, "dtpDataWyk", QStringLiteral("yyyy-MM-dd"), true);
    seDp = NewSpinEdit(paClient, "seDp", 999);
    seGp = NewSpinEdit(paClient, "seGp", 23);
    seMp = NewSpinEdit(paClient, "seMp", 59);
    edKoszt = new TXEdit(paClient);
    edKoszt->setObjectName(QStringLiteral("edKoszt"));
    edKoszt->SetNumbersOnly(true);
    edKoszt->SetDigits(2);
    edKoszt->setMaxLength(12);
    meOpis = new QPlainTextEdit(paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    core::LimitLength(meOpis, 24000);
    core::InstallKeyFilter(meOpis);
    Label7 = new QLabel(QStringLiteral("Przypomnij: "), paClient);
    Label7->setObjectName(QStringLiteral("Label7"));
    spDni = NewSpinEdit(paClient, "spDni", 999);
    spDni->setValue(1);
    laDni = new QLabel(QStringLiteral("dni wcześniej"), paClient);
    laDni->setObjectName(QStringLiteral("laDni"));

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
    grid->addWidget(edLpr, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Typ przeglądu:"), paClient), row, 0);
    grid->addLayout(NewLookupRow(edTpr, sbTpr), row++, 1);
    line(QStringLiteral("Data planowana:"), {dtpDataPlan, Label7, spDni, laDni});
    line(QStringLiteral("Data wykonania:"), {dtpDataWyk});
    auto* note = new QLabel(QStringLiteral("(dób, godzin, minut)"), paClient);
    line(QStringLiteral("Czas Przestoju: "), {seDp, seGp, seMp, note});
    auto* pln = new QLabel(QStringLiteral("PLN"), paClient);
    line(QStringLiteral("Całkowity koszt przeglądu: "), {edKoszt, pln});
    grid->addWidget(new QLabel(QStringLiteral("Opis:"), paClient), row, 0, Qt::AlignTop);
    grid->addWidget(meOpis, row++, 1);
    grid->setColumnStretch(1, 1);

    tsPrz = new QWidget;
    tsPrz->setObjectName(QStringLiteral("tsPrz"));
    pcDetails->addTab(tsPrz, QStringLiteral("Przeglądy urządzeń"));
    pcDetails->show();
    paDetIn->show();
    resize(760, 640);

    RegisterControlConnection(edLpr, QStringLiteral("ID_MID_PGR"), QStringLiteral("MASZYNY"),
                              QStringLiteral("KOD_MAS"), QStringLiteral("ID_MAS"), true);
    RegisterControlConnection(edTpr, QStringLiteral("ID_TPR_PGR"), QStringLiteral("TYPPRZEGLADU"),
                              QStringLiteral("NAZWA_TPRZ"), QStringLiteral("ID_TPRZ"), true);
    connect(sbTpr, &QAbstractButton::clicked, this, &TfrPgrEdc::sbTprClick);
}

int TfrPgrEdc::Prepare() {
    TableName = QStringLiteral("PRZEGLADY_GRUPY");
    KeyField = QStringLiteral("ID_PGR");
    TitleNew = QStringLiteral("NOWY PRZEGLĄD LINI PRODUKCYJNEJ ");
    TitleEdit = QStringLiteral("EDYCJA PRZEGLĄDU LINI PRODUKCYJNEJ");
    return 1;
}

int TfrPgrEdc::SetControls() {
    RegisterControl(QStringLiteral("ID_MID_PGR"), QString(), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("ID_TPR_PGR"), QStringLiteral("1"), core::TD_ID, nullptr);
    RegisterControl(QStringLiteral("DATA_PLAN_PGR"), QString(), core::TD_DATA, dtpDataPlan);
    RegisterControl(QStringLiteral("DATA_WYK_PGR"), QString(), core::TD_DATA, dtpDataWyk);
    RegisterControl(QStringLiteral("OPIS_PGR"), QString(), core::TD_TEKST, meOpis);
    RegisterControl(QStringLiteral("CZAS_PRZESTOJU_PGR"), QStringLiteral("0"), core::TD_CALKOWITA,
                    nullptr);
    RegisterControl(QStringLiteral("KOSZT_CALKOWITY"), QStringLiteral("0,00"), core::TD_ILOSC,
                    edKoszt);
    return 1;
}

int TfrPgrEdc::CreateNewId() {
    const int id = InsertLineInspection(PresetValue(QStringLiteral("ID_MID_PGR")),
                                        PresetValue(QStringLiteral("ID_ZGL_PGR")));
    if (id < 0) {
        core::ShowSimpleMessage(QStringLiteral("Błąd przy tworzeniu nowego przeglądu lini!"));
        return -1;
    }
    return id;
}

bool TfrPgrEdc::Validate() {
    return true;
}

int TfrPgrEdc::AfterLoad(core::TStringMap& values) {
    // The lead days count only for the reminder of a new line inspection.
    if (!IsNew) {
        Label7->hide();
        spDni->hide();
        laDni->hide();
    }
    MinutesToSpinEdits(seDp, seGp, seMp,
                       core::PeekMapValue(&values, QStringLiteral("CZAS_PRZESTOJU_PGR")));
    return 1;
}

int TfrPgrEdc::BeforeSave(core::TStringMap& values) {
    values[QStringLiteral("CZAS_PRZESTOJU_PGR")] =
        QString::number(SpinEditsToMinutes(seDp, seGp, seMp));
    return 1;
}

int TfrPgrEdc::AfterSave() {
    if (PropagateLineInspection(Id.toInt()) < 0)
        return -1;
    // A reminder that cannot be written with its link to the line takes the save back with
    // it; the message comes after the rollback.
    if (SyncReminder(Id) == -2) {
        ReportSaveError(
            QStringLiteral("Nie można dodać powiadomienia o przeglądzie linii "
                           "produkcyjnej. Przegląd nie został zapisany."));
        return -1;
    }
    return 1;
}

int TfrPgrEdc::SyncReminder(const QString& id) {
    return SyncLineInspectionReminder(core::SqlId(id).toInt(), spDni->value());
}

void TfrPgrEdc::TabChanging(int tabIndex) {
    CloseDetailQuery(tabIndex);
}

void TfrPgrEdc::TabChanged(int tabIndex) {
    if (tabIndex != 0)
        return;
    core::TStringMap map{{QStringLiteral("_@FK_FIELD"), QStringLiteral("ID_PGR_PRZ")},
                         {QStringLiteral("_@FK_VALUE"), Id}};
    Interface::EdcDetListSimple<TfmPgrPrzLst>(&map, this, 0);
}

void TfrPgrEdc::sbTprClick() {
    core::TStringMap map;
    if (PickInspectionType(&map, this) != 1)
        return;
    Interface::ApplyChosenKey(map, edTpr, &Values, QStringLiteral("ID_TPR_PGR"),
                              QStringLiteral("TYPPRZEGLADU"), QStringLiteral("NAZWA_TPRZ"),
                              QStringLiteral("ID_TPRZ"));
}

int EditLineInspection(int id) {
    return Interface::EdcSimple<TfrPgrEdc>(QString::number(id), nullptr, nullptr);
}

int NewLineInspectionForLine(int lineId) {
    core::TStringMap map{{QStringLiteral("_@VAL#ID_MID_PGR"), QString::number(lineId)}};
    return Interface::EdcSimple<TfrPgrEdc>(QStringLiteral("0"), &map, nullptr);
}

int NewLineInspectionForRequest(int requestId) {
    core::TStringMap map;
    const int ready =
        LineGroupRequestPresets(LineInspectionOfRequest(requestId), requestId,
                                QStringLiteral("ID_MID_PGR"), QStringLiteral("ID_ZGL_PGR"), &map);
    if (ready != 1)
        return ready;
    return Interface::EdcSimple<TfrPgrEdc>(QStringLiteral("0"), &map, nullptr);
}

int EditLineInspectionOfRequest(int requestId) {
    const int lineInspection = LineInspectionOfRequest(requestId);
    return lineInspection > 0 ? EditLineInspection(lineInspection) : -1;
}

}  // namespace production
