/*
 * Builds the form for one ZADANIA row and carries data between its widgets and the row's columns.
 * The constructor creates and wires the widgets, and SetControls pairs each column with its
 * default and, where there is one, its widget. Machine, employees and type are held as ids in
 * Values, while their boxes show only names, so code that changes one has to change the other.
 * AfterLoad turns stored ids into names, the pick handlers write id and name together, and
 * BeforeSave derives the status from the approval date picker.
 */
#include "calendar/ufrZadEdc.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "calendar/PowiadomieniaGui.h"
#include "core/Connect.h"
#include "core/uLogApp.h"
#include "framework/EditorControls.h"
#include "framework/uSlowniki.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/ui/FlatButton.h"

namespace calendar {

namespace {

// The name of a machine, employee or type by its id; empty when there is none.
QString lookup(const QString& sql, const QString& id, const QStringList& columns) {
    // Unset references are stored as "0", so they end here with an empty text and no query.
    if (core::IsPositiveId(id) != 1)
        return QString();
    // The id is turned into a number before it joins the statement, so only digits reach the SQL:
    // " 7 " becomes "7". A result other than 1 gives the same empty text as an unset id.
    core::TStringMap row;
    if (core::SelectToMap(
            &row, sql + QString::number(id.trimmed().toLongLong()) + QStringLiteral(" ")) != 1)
        return QString();
    // The order of columns is the order of the words shown. The blank is put between parts even
    // when one is empty, so a surname without a first name ends in a blank.
    QStringList parts;
    for (const QString& column : columns)
        parts << core::PeekMapValue(&row, column);
    return parts.join(QLatin1Char(' '));
}

// Surname first, the same order pickEmployee writes, so a box reads the same after a pick and
// after reopening the event.
QString employeeName(const QString& id) {
    return lookup(QStringLiteral(" select * from pracownicy where id_pra = "), id,
                  {QStringLiteral("NAZWISKO_PRA"), QStringLiteral("IMIE_PRA")});
}

}  // namespace

TfrZadEdc::TfrZadEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrZadEdc"));
    dtpData_od = new TXDateTimePicker(paClient);
    dtpData_od->setObjectName(QStringLiteral("dtpData_od"));
    dtpData_od->setShowCheckBox(false);
    ckStatus = new QCheckBox(QStringLiteral("Zatwierdzone"), paClient);
    ckStatus->setObjectName(QStringLiteral("ckStatus"));
    // Hidden because the clerk never ticks it directly: it is only the registered control of
    // STATUS_ZAD, whose value BeforeSave works out from dtpData_Zat.
    ckStatus->hide();
    edMas = NewLookupEdit(paClient, "edMas", true);
    sbMas = NewPickButton(paClient, "sbMas", QStringLiteral("Wybierz Maszynę"));
    edPracZgl = NewLookupEdit(paClient, "edPracZgl", true);
    sbPracZgl = NewPickButton(paClient, "sbPracZgl", QStringLiteral("Wybierz Pracownika"));
    edPrac = NewLookupEdit(paClient, "edPrac", true);
    sbPrac = NewPickButton(paClient, "sbPrac", QStringLiteral("Wybierz Pracownika"));
    edTpz = NewLookupEdit(paClient, "edTpz", true);
    sbTpz = NewPickButton(paClient, "sbTpz", QStringLiteral("Pokaż typy zadań"));
    dtpData_Zat = new TXDateTimePicker(paClient);
    dtpData_Zat->setObjectName(QStringLiteral("dtpData_Zat"));
    // The tick in this picker means "approved", which is why it has a check box and dtpData_od has
    // none. It starts unticked so that a new event is not approved by default.
    dtpData_Zat->setShowCheckBox(true);
    dtpData_Zat->setChecked(false);
    edPracWyk = NewLookupEdit(paClient, "edPracWyk", true);
    sbPracZatw = NewPickButton(paClient, "sbPracZatw", QStringLiteral("Wybierz Pracownika"));
    meOpis = new LimitedMemo(24000, paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    InstallKeyFilter(meOpis);

    auto* form = new QFormLayout(paClient);
    form->addRow(QStringLiteral("Data:"), dtpData_od);
    form->addRow(QStringLiteral("Maszyna: "), NewLookupRow(edMas, sbMas));
    form->addRow(QStringLiteral("Zgłaszający"), NewLookupRow(edPracZgl, sbPracZgl));
    form->addRow(QStringLiteral("Odbierający:"), NewLookupRow(edPrac, sbPrac));
    form->addRow(QStringLiteral("Typ Zadania:"), NewLookupRow(edTpz, sbTpz));
    auto* approval = new QHBoxLayout;
    approval->addWidget(dtpData_Zat);
    approval->addWidget(new QLabel(QStringLiteral("Przez: "), paClient));
    approval->addLayout(NewLookupRow(edPracWyk, sbPracZatw), 1);
    form->addRow(QStringLiteral("Zatwierdzone:"), approval);
    // Added without a caption, so the description spans both columns of the form.
    form->addRow(meOpis);
    resize(520, 420);

    core::Connect(sbMas, &QAbstractButton::clicked, this, &TfrZadEdc::sbMasClick);
    core::Connect(sbTpz, &QAbstractButton::clicked, this, &TfrZadEdc::sbTpzClick);
    // The three employee buttons share one handler and differ only in the column and box they
    // pass. Each column must stay with its own box, or the id would be stored for one role and the
    // name shown for another.
    core::Connect(sbPrac, &QAbstractButton::clicked, this,
                  [this] { pickEmployee(QStringLiteral("ID_PRA_ZAD"), edPrac); });
    core::Connect(sbPracZgl, &QAbstractButton::clicked, this,
                  [this] { pickEmployee(QStringLiteral("ID_PRA_ZGL_ZAD"), edPracZgl); });
    core::Connect(sbPracZatw, &QAbstractButton::clicked, this,
                  [this] { pickEmployee(QStringLiteral("ID_PRA_WYK_ZAD"), edPracWyk); });
}

// This override turns nothing down: an event with no machine or employee passes, and those ids
// keep their default "0".
bool TfrZadEdc::Validate() {
    return true;
}

int TfrZadEdc::SetControls() {
    RegisterControl(QStringLiteral("DATA_OD_ZAD"), QString(), core::TD_DATA, dtpData_od);
    RegisterControl(QStringLiteral("STATUS_ZAD"), QStringLiteral("0"), core::TD_LOGICZNY, ckStatus);
    RegisterControl(QStringLiteral("OPIS_ZAD"), QString(), core::TD_TEKST, meOpis);
    // The id columns have no widget of their own (nullptr). Their values change through Values in
    // the pick handlers, under exactly these column names, so renaming one here means renaming it
    // there and in AfterLoad.
    RegisterControl(QStringLiteral("ID_MAS_ZAD"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("ID_PRA_ZAD"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    // The only id that defaults to "1" instead of "0"; AfterLoad falls back to the same type when
    // the value is blank, so the two must agree.
    RegisterControl(QStringLiteral("ID_TPZ_ZAD"), QStringLiteral("1"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("ID_PRA_WYK_ZAD"), QStringLiteral("0"), core::TD_CALKOWITA,
                    nullptr);
    RegisterControl(QStringLiteral("ID_PRA_ZGL_ZAD"), QStringLiteral("0"), core::TD_CALKOWITA,
                    nullptr);
    RegisterControl(QStringLiteral("DATA_DO_ZAD"), QString(), core::TD_DATA, dtpData_Zat);
    return 1;
}

int TfrZadEdc::AfterSave() {
    return 1;
}

int TfrZadEdc::Prepare() {
    TableName = QStringLiteral("ZADANIA");
    KeyField = QStringLiteral("ID_ZAD");
    TitleNew = QStringLiteral("NOWE ZDARZENIE");
    TitleEdit = QStringLiteral("EDYCJA ZADANIA");
    return 1;
}

int TfrZadEdc::AfterLoad(core::TStringMap& values) {
    // Names are looked up only for an existing event. In a new one the machine and employee boxes
    // stay as built until a pick fills them.
    if (!IsNew) {
        // The type of an existing event stays.
        sbTpz->hide();
        edMas->setText(lookup(QStringLiteral(" select * from maszyny where id_mas = "),
                              core::PeekMapValue(&values, QStringLiteral("ID_MAS_ZAD")),
                              {QStringLiteral("NAZWA_MAS")}));
        edPrac->setText(employeeName(core::PeekMapValue(&values, QStringLiteral("ID_PRA_ZAD"))));
        edPracWyk->setText(
            employeeName(core::PeekMapValue(&values, QStringLiteral("ID_PRA_WYK_ZAD"))));
        edPracZgl->setText(
            employeeName(core::PeekMapValue(&values, QStringLiteral("ID_PRA_ZGL_ZAD"))));
    }
    // The type is shown for new and existing events alike. The fallback to "1" affects only the
    // name displayed here; values is not changed.
    QString type = core::PeekMapValue(&values, QStringLiteral("ID_TPZ_ZAD"));
    if (type.trimmed().isEmpty())
        type = QStringLiteral("1");
    edTpz->setText(lookup(QStringLiteral(" select * from typy_zadan where id_tpz = "), type,
                          {QStringLiteral("NAZWA_TPZ")}));
    // An event without a closing date has to open unticked, because BeforeSave reads the tick as
    // approval.
    if (core::PeekMapValue(&values, QStringLiteral("DATA_DO_ZAD")).trimmed().isEmpty())
        dtpData_Zat->setChecked(false);
    return 1;
}

int TfrZadEdc::BeforeSave(core::TStringMap& values) {
    // The status follows the closing day the clerk sets or clears; left as it opened, the
    // stored status and performer stay as read.
    if (!IsNew && ShowsAsLoaded(QStringLiteral("DATA_DO_ZAD")))
        return 1;
    // From here on the event is new or its closing date was changed. Ticked gives status "1" and
    // leaves the performer as picked.
    if (dtpData_Zat->isChecked()) {
        values[QStringLiteral("STATUS_ZAD")] = QStringLiteral("1");
    } else {
        // Unticked clears both columns: an approved event with performer 5 whose date is removed
        // is saved with status "0" and performer "0". A performer picked for a new event without a
        // date is dropped the same way.
        values[QStringLiteral("STATUS_ZAD")] = QStringLiteral("0");
        values[QStringLiteral("ID_PRA_WYK_ZAD")] = QStringLiteral("0");
    }
    return 1;
}

// A result other than 1 leaves both the stored id and the box as they were; otherwise both come
// from the same chosen row.
void TfrZadEdc::sbMasClick() {
    core::TStringMap row;
    if (PickMachine(&row, this) != 1)
        return;
    Values[QStringLiteral("ID_MAS_ZAD")] = core::PeekMapValue(&row, QStringLiteral("ID_MAS"));
    edMas->setText(core::PeekMapValue(&row, QStringLiteral("NAZWA_MAS")));
}

// Meant for new events, since AfterLoad hides the button of an existing one. Id and name are
// replaced together, as in sbMasClick.
void TfrZadEdc::sbTpzClick() {
    core::TStringMap row;
    if (PickTaskType(&row, this) != 1)
        return;
    Values[QStringLiteral("ID_TPZ_ZAD")] = core::PeekMapValue(&row, QStringLiteral("ID_TPZ"));
    edTpz->setText(core::PeekMapValue(&row, QStringLiteral("NAZWA_TPZ")));
}

void TfrZadEdc::pickEmployee(const QString& field, QLineEdit* edit) {
    core::TStringMap row;
    if (PickEmployee(&row, this) != 1)
        return;
    // field is one of the ID_PRA columns registered in SetControls, whereas the chosen row always
    // carries its key as ID_PRA.
    Values[field] = core::PeekMapValue(&row, QStringLiteral("ID_PRA"));
    edit->setText(core::PeekMapValue(&row, QStringLiteral("NAZWISKO_PRA")) + QLatin1Char(' ') +
                  core::PeekMapValue(&row, QStringLiteral("IMIE_PRA")));
}

}  // namespace calendar
