/*
 * Edits one MASZYNY row and stores with it a receiver name that is looked up from two ids. Fields
 * without a widget are kept in Values and changed by the pick buttons, while the state buttons are
 * translated by AfterLoad and BeforeSave. Validate has to run before BeforeSave, because it reads
 * the system employee and the receiver's name that BeforeSave writes. AfterSave then registers the
 * id and adds the history row, or returns -1 to refuse the save.
 */
#include "production/ufrLprEdc.h"

#include <QAction>
#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QToolButton>
#include <algorithm>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/ModuleServices.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/EditorControls.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "machines/MaszynyFrameServices.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"

namespace production {

namespace {

// Shared by both ways in which AfterSave can report a failed registration.
const QString kLineNotSaved = QStringLiteral("Nie udało się zapisać rekordu!");

TXEdit* textEdit(QWidget* parent, const char* name, int maxLength) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->SetLengthLimit(maxLength);
    return edit;
}

}  // namespace

TfrLprEdc::TfrLprEdc(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrLprEdc"));
    // The receiver's name saved is that of the receiver the row names: an employee other than
    // the system one, else a contractor other than the first.
    saveCheck.derive(
        QStringLiteral("ORGAN_ODBIERAJACY_MAS"),
        QStringLiteral(
            "SELECT coalesce((SELECT coalesce(p.nazwisko_pra, '') || ' ' || coalesce(p.imie_pra, "
            "'') FROM main.pracownicy p WHERE p.id_pra = maszyny.id_pra_odebral_mas AND "
            "coalesce(p.systemowy, 0) = 0), (SELECT k.nazwa_knt FROM main.kontrahenci k WHERE "
            "k.id_knt = maszyny.id_knt_odebral_mas AND k.id_knt > 1))"));
    edKod = textEdit(paClient, "edKod", 32);
    edNazwa = textEdit(paClient, "edNazwa", 255);
    edNrInw = textEdit(paClient, "edNrInw", 32);
    dtpUr = new TXDateTimePicker(paClient);
    dtpUr->setObjectName(QStringLiteral("dtpUr"));
    dtpUr->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpUr->setShowCheckBox(true);
    edGru = NewLookupEdit(paClient, "edGru");
    sbGru = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("edit-find")), paClient);
    sbGru->setObjectName(QStringLiteral("sbGru"));
    sbGru->setToolTip(QStringLiteral("Wybierz grupę"));
    sbGru->setFixedSize(24, 22);
    edOdb = NewLookupEdit(paClient, "edOdb");
    // Typing is off because the name has to belong to one of the two receiver ids. BeforeSave
    // stores the name found by id, not the text of this box.
    edOdb->setEnabled(false);
    edOdb->setMaxLength(255);
    // The button chooses an employee; its menu offers both kinds of receiver.
    sbPrcKnt = new QToolButton(paClient);
    sbPrcKnt->setObjectName(QStringLiteral("sbPrcKnt"));
    sbPrcKnt->setIcon(platform::ui::Icon(QStringLiteral("edit-find")));
    sbPrcKnt->setToolTip(QStringLiteral("Wybierz pracownika/kontrahenta"));
    // This mode splits the button: its main part still emits clicked, and only the arrow opens the
    // menu. With an instant popup the click would open the menu instead of choosing an employee.
    sbPrcKnt->setPopupMode(QToolButton::MenuButtonPopup);
    auto* receivers = new QMenu(sbPrcKnt);
    miPracownik = receivers->addAction(QStringLiteral("Wybierz pracownika"));
    miPracownik->setObjectName(QStringLiteral("miPracownik"));
    miKontrahent = receivers->addAction(QStringLiteral("Wybierz kontrahenta"));
    miKontrahent->setObjectName(QStringLiteral("miKontrahent"));
    sbPrcKnt->setMenu(receivers);
    rgRuch = new QGroupBox(paClient);
    rgRuch->setObjectName(QStringLiteral("rgRuch"));
    auto* service = new QHBoxLayout(rgRuch);
    rgRuchButtons = new QButtonGroup(this);
    const QString captions[] = {QStringLiteral("W ruchu"), QStringLiteral("Wyłączona z ruchu")};
    // The index becomes the button's id, and BeforeSave stores that id as RUCH_MAS: 0 for in
    // service, 1 for out of service. Changing the order of the captions would reverse the meaning
    // of stored rows.
    for (int index = 0; index < 2; ++index) {
        auto* radio = new QRadioButton(captions[index], rgRuch);
        radio->setObjectName(QStringLiteral("rgRuch%1").arg(index));
        rgRuchButtons->addButton(radio, index);
        service->addWidget(radio);
    }
    // One button is checked from the start, so the exclusive group has a valid checked id even
    // before a row is loaded.
    rgRuchButtons->button(0)->setChecked(true);
    service->addStretch(1);
    meOpis = new LimitedMemo(24000, paClient);
    meOpis->setObjectName(QStringLiteral("meOpis"));
    core::InstallKeyFilter(meOpis);

    auto* form = new QFormLayout(paClient);
    form->addRow(QStringLiteral("Kod: "), edKod);
    form->addRow(QStringLiteral("Nazwa: "), edNazwa);
    form->addRow(QStringLiteral("Nr inwentarzowy: "), edNrInw);
    form->addRow(QStringLiteral("Data uruchomienia: "), dtpUr);
    form->addRow(QStringLiteral("Grupa: "), NewLookupRow(edGru, sbGru));
    form->addRow(QStringLiteral("Odbierający:"), NewLookupRow(edOdb, sbPrcKnt));
    form->addRow(rgRuch);
    form->addRow(QStringLiteral("Opis:"), meOpis);
    resize(560, 460);

    RegisterControlConnection(edGru, QStringLiteral("ID_GRU_MAS"), QStringLiteral("GRUPA"),
                              QStringLiteral("NAZWA_GRU"), QStringLiteral("ID_GRU"), true);
    core::Connect(sbGru, &QAbstractButton::clicked, this, &TfrLprEdc::sbGruClick);
    // The lambdas supply the tag. Connected directly, the signals would pass their checked flag, a
    // bool, as the tag.
    core::Connect(sbPrcKnt, &QToolButton::clicked, this, [this] { sbPrcKntClick(0); });
    core::Connect(miPracownik, &QAction::triggered, this, [this] { sbPrcKntClick(0); });
    core::Connect(miKontrahent, &QAction::triggered, this, [this] { sbPrcKntClick(1); });
}

int TfrLprEdc::Prepare() {
    TableName = QStringLiteral("MASZYNY");
    KeyField = QStringLiteral("ID_MAS");
    TitleNew = QStringLiteral("NOWA LINIA PRODUKCYJNA");
    TitleEdit = QStringLiteral("EDYCJA LINI PRODUKCYJNEJ");
    return 1;
}

// Fields registered with nullptr have no widget of their own, so what the user picks for them
// reaches the row only through Values or BeforeSave.
int TfrLprEdc::SetControls() {
    RegisterControl(QStringLiteral("KOD_MAS"), QString(), core::TD_TEKST, edKod);
    RegisterControl(QStringLiteral("NAZWA_MAS"), QString(), core::TD_TEKST, edNazwa);
    RegisterControl(QStringLiteral("NR_INWENTARZOWY_MAS"), QString(), core::TD_TEKST, edNrInw);
    RegisterControl(QStringLiteral("DATA_UR_MAS"), QString(), core::TD_DATA, dtpUr);
    // The system employee together with contractor 1 means that no receiver is chosen: Validate
    // then matches neither of its cases and the stored name is empty.
    RegisterControl(QStringLiteral("ID_PRA_ODEBRAL_MAS"), core::SystemEmployeeId(), core::TD_ID,
                    nullptr);
    RegisterControl(QStringLiteral("ID_KNT_ODEBRAL_MAS"), QStringLiteral("1"), core::TD_ID,
                    nullptr);
    RegisterControl(QStringLiteral("ORGAN_ODBIERAJACY_MAS"), QString(), core::TD_TEKST, edOdb);
    RegisterControl(QStringLiteral("ID_GRU_MAS"), QStringLiteral("1"), core::TD_ID, nullptr);
    // The kind has no widget and no other method of this class writes it, so 2 is the only value
    // given here.
    RegisterControl(QStringLiteral("RODZAJ_MAS"), QStringLiteral("2"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("RUCH_MAS"), QStringLiteral("0"), core::TD_CALKOWITA, nullptr);
    RegisterControl(QStringLiteral("OPIS_MAS"), QString(), core::TD_TEKST, meOpis);
    return 1;
}

// Only "0", with blanks around it ignored, checks the in-service button. A blank or any other
// value checks the second one.
int TfrLprEdc::AfterLoad(core::TStringMap& values) {
    const bool inService =
        core::PeekMapValue(&values, QStringLiteral("RUCH_MAS")).trimmed() == QLatin1String("0");
    rgRuchButtons->button(inService ? 0 : 1)->setChecked(true);
    // Remembered so that BeforeSave can tell a change by the user from a value the buttons cannot
    // show. A stored "5" checks button 1; if button 1 is still checked at the save, the "5" is
    // kept.
    m_stateAtOpening = rgRuchButtons->checkedId();
    return 1;
}

bool TfrLprEdc::Validate() {
    // Tested before uniqueness, so that a missing code gets its own message and is not looked up
    // as a value.
    if (FieldEmpty(QStringLiteral("KOD_MAS"))) {
        ShowFieldError(QStringLiteral("Brak kodu części!"), edKod);
        return false;
    }
    if (const int unique = IsFieldUnique(QStringLiteral("KOD_MAS")); unique != 1) {
        // A check that could not read told why; only a row found is a taken value.
        if (unique == 0)
            ShowFieldError(QStringLiteral("Kod musi być unikalny!"), edKod);
        return false;
    }
    if (FieldEmpty(QStringLiteral("NAZWA_MAS"))) {
        ShowFieldError(QStringLiteral("Pole nazwa jest wymagane!"), edNazwa);
        return false;
    }
    // The receiver's name is stored with the line: read before the save, whose first failed
    // read (told once) stops it rather than store a blank name.
    return core::ReadWhole([this] {
        // Read in the same guarded block as the name, because the choice below and the one in
        // BeforeSave must compare with the same system employee.
        m_systemEmployee = core::SystemEmployeeId();
        // Cleared first, since neither case below may apply and a name from an earlier check would
        // then be stored.
        m_receiverName.clear();
        // The employee has precedence over the contractor. If the system employee is 1, then
        // employee 7 with contractor 4 gives the name of employee 7, while employee 0 or 1 with
        // contractor 4 gives the name of contractor 4.
        const QString employee = FieldValue(QStringLiteral("ID_PRA_ODEBRAL_MAS")).trimmed();
        if (FieldGreaterThan(QStringLiteral("ID_PRA_ODEBRAL_MAS"), 0) &&
            employee != m_systemEmployee)
            m_receiverName =
                core::SelectField(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"), employee,
                                  QStringLiteral("NAZWISKO_PRA & ' ' & IMIE_PRA"));
        else if (FieldGreaterThan(QStringLiteral("ID_KNT_ODEBRAL_MAS"), 1))
            m_receiverName = core::SelectField(
                QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"),
                FieldValue(QStringLiteral("ID_KNT_ODEBRAL_MAS")), QStringLiteral("NAZWA_KNT"));
    });
}

// Makes the two receiver ids exclusive, writes the name read by Validate and settles the service
// state. With no button checked, checkedId is -1, which the maximum turns into 0, the in-service
// value.
int TfrLprEdc::BeforeSave(core::TStringMap& values) {
    // The cases follow the same order as in Validate, so the ids agree with the name already read.
    // Employee 7 forces contractor 1; employee 0 with contractor 4 becomes the system employee
    // with contractor 4. If neither case applies, both ids stay as they are.
    const QString employee = FieldValue(QStringLiteral("ID_PRA_ODEBRAL_MAS")).trimmed();
    if (FieldGreaterThan(QStringLiteral("ID_PRA_ODEBRAL_MAS"), 0) && employee != m_systemEmployee)
        values[QStringLiteral("ID_KNT_ODEBRAL_MAS")] = QStringLiteral("1");
    else if (FieldGreaterThan(QStringLiteral("ID_KNT_ODEBRAL_MAS"), 1))
        values[QStringLiteral("ID_PRA_ODEBRAL_MAS")] = m_systemEmployee;
    // Written even when empty, so that a line whose receiver was taken away does not keep the old
    // name.
    values[QStringLiteral("ORGAN_ODBIERAJACY_MAS")] = m_receiverName;
    // A state nobody changed stays as stored (also one neither button names).
    if (IsNew || rgRuchButtons->checkedId() != m_stateAtOpening)
        values[QStringLiteral("RUCH_MAS")] =
            QString::number(std::max(0, rgRuchButtons->checkedId()));
    // The production year is registered and set only for a new row; nothing here writes it for a
    // line that already exists.
    if (IsNew) {
        // Written as text, as the column of a machine card holds it.
        RegisterControl(QStringLiteral("ROK_PRODUKCJI_MAS"), QStringLiteral("0"), core::TD_TEKST,
                        nullptr);
        values[QStringLiteral("ROK_PRODUKCJI_MAS")] = QStringLiteral("0");
    }
    return 1;
}

int TfrLprEdc::AfterSave() {
    // A line not registered is not saved: the save is rolled back and its cause told once,
    // after the rollback.
    const core::DatabaseFailureMark failures;
    // The failure mark above has to exist before this call in order to cover the failures that
    // happen inside it.
    if (machines::RegisterMachineId(Id) != 1) {
        // ReportSaveError is the fallback for when tell returns false, so a refused registration
        // does not pass without a message.
        if (!failures.tell(kLineNotSaved))
            ReportSaveError(kLineNotSaved);
        return -1;
    }
    // Added only after the registration succeeded; the action is 0 for a new line and 1 for an
    // edited one.
    core::AddHistory(IsNew ? 0 : 1, core::HM_PRODUCTION_LINE, FieldValue(QStringLiteral("KOD_MAS")),
                     Id);
    return 1;
}

void TfrLprEdc::sbGruClick() {
    const QStringList answer =
        core::CallModuleService(core::ModuleServices().machines.MachineGroupPicker, QStringList(),
                                static_cast<QWidget*>(this));
    // The answer carries the id, the name and a closing "OK", for example {"5", "Prasy", "OK"}.
    // The size is tested first, because last() must not be called on an empty list and at(1) needs
    // two entries.
    if (answer.size() < 2 || answer.last() != QLatin1String("OK"))
        return;
    // The id goes straight into Values because ID_GRU_MAS has no widget; edGru only shows the
    // name.
    Values[QStringLiteral("ID_GRU_MAS")] = answer.at(0);
    edGru->setText(answer.at(1));
}

// Changes only Values and the text shown. The final pairing of the ids is made by BeforeSave, and
// the stored name is read again by Validate.
void TfrLprEdc::sbPrcKntClick(int tag) {
    if (tag == 0) {
        core::TStringMap row;
        // Without a chosen employee the previous receiver stays, both in Values and on screen.
        if (PickEmployee(&row, this) <= 0)
            return;
        Values[QStringLiteral("ID_PRA_ODEBRAL_MAS")] =
            core::PeekMapValue(&row, QStringLiteral("ID_PRA"));
        edOdb->setText(core::PeekMapValue(&row, QStringLiteral("NAZWISKO_PRA")) + QLatin1Char(' ') +
                       core::PeekMapValue(&row, QStringLiteral("IMIE_PRA")));
        // Contractor 1 stands for none, so a contractor chosen earlier does not remain beside the
        // employee.
        Values[QStringLiteral("ID_KNT_ODEBRAL_MAS")] = QStringLiteral("1");
        return;
    }
    // The contractors' list through the seam: this library does not link their screens.
    core::TStringMap params{
        {QStringLiteral("_@LOCATE#"), FieldValue(QStringLiteral("ID_KNT_ODEBRAL_MAS"))},
        {QStringLiteral("_@TITLE#"), QStringLiteral("Wybierz kontrahenta")}};
    // The map works in both directions: it takes the current contractor to the list as the row to
    // locate, and ApplyChosenKey then takes the choice from it. Any result but 1 leaves the
    // receiver alone.
    if (core::CallModuleService(core::ModuleServices().contractors.ContractorList, 0, &params,
                                static_cast<QWidget*>(this)) != 1)
        return;
    // The returned id decides whether the employee is dropped. Contractor 4 sets employee 0, which
    // fails the employee test in Validate, so the name is read for contractor 4. Contractor 1 is
    // no real receiver and leaves the employee in place.
    const int contractor = Interface::ApplyChosenKey(
        params, edOdb, &Values, QStringLiteral("ID_KNT_ODEBRAL_MAS"), QStringLiteral("KONTRAHENCI"),
        QStringLiteral("NAZWA_KNT"), QStringLiteral("ID_KNT"));
    // A contractor leaves no employee: the save writes the system employee for him (BeforeSave),
    // read before it, so that no read here can leave a blank or an employee beside him.
    if (contractor > 1)
        Values[QStringLiteral("ID_PRA_ODEBRAL_MAS")] = QStringLiteral("0");
}

}  // namespace production
