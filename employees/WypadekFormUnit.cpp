/*
 * Builds and runs the accident editor in two kinds: Machine, opened for a fixed machine, and
 * Module, where the machine is picked and the accident can be printed. An Execute method sets
 * AccidentId and calls run(), which reads the record or blanks the fields and then shows the
 * dialog modally. OK gathers the controls through collectValues and inserts or updates, depending
 * on isNew(). EmployeeIds runs parallel to the rows of lvPracownicy, so code that adds or removes
 * a row must do the same to the list. m_filling and Loading keep the program's own writes from
 * being taken for the clerk's.
 */
#include "employees/WypadekFormUnit.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>
#include <memory>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "employees/PraWypadekFormUnit.h"
#include "employees/PracownicyGui.h"
#include "employees/WypadekPrintFormUnit.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace employees {

namespace {

const QString kOk = QStringLiteral("OK");

// At least five entries ending in "OK" leave four values in front of it, so callers may index
// answer[0] to answer[3] without further tests.
bool isOk(const QStringList& answer) {
    return answer.size() >= 5 && answer.last() == kOk;
}

// Four entries match the layout of MachineData: id, name, description, status. The blank status is
// not "OK", so it does not pass for a picked machine.
QStringList noMachine() {
    return QStringList{QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "),
                       QStringLiteral(" ")};
}

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QPlainTextEdit* newMemo(const char* name, QWidget* parent) {
    auto* memo = new LimitedMemo(255, parent);
    memo->setObjectName(QLatin1String(name));
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFixedHeight(54);
    InstallKeyFilter(memo);
    return memo;
}

}  // namespace

// m_kind has to be set before buildForm runs, since it decides which controls are created.
AccidentForm::AccidentForm(AccidentEditor kind, QWidget* owner)
    : QDialog(owner),
      MachineData(noMachine()),
      m_kind(kind),
      m_involved(employees::InvolvedEmployeeRows()) {
    buildForm();
}

// InsertAccident stores the new id in AccidentId, so a successful insert turns this from true to
// false.
bool AccidentForm::isNew() const {
    return AccidentId.isEmpty() || AccidentId == QLatin1String("0");
}

// Creates the controls of one kind and leaves the other kind's pointers unset. Module gets
// editMaszyna, its two buttons and the print button; Machine gets lblNazwaMaszyny. Code shared by
// both kinds has to test m_kind or the pointer before using one of these.
void AccidentForm::buildForm() {
    const bool module = m_kind == AccidentEditor::Module;
    // CustomizeWindowHint drops the default window buttons and WindowTitleHint brings back just
    // the title bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, DialogColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = new platform::ui::THeaderLabel(QString(), HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setVerticalSpacing(4);
    imgWypadki = new QLabel(this);
    imgWypadki->setObjectName(QStringLiteral("imgWypadki"));
    imgWypadki->setPixmap(platform::ui::Icon(QStyle::SP_MessageBoxWarning).pixmap(48, 48));
    grid->addWidget(imgWypadki, 0, 0, 3, 1, Qt::AlignTop);
    // Counts the grid rows as they are filled: machine 0, date and time 1, memos 2 to 4, list
    // caption 5, list 6. A row added in between shifts the later ones by itself.
    int row = 0;
    if (module) {
        grid->addWidget(boldLabel(QStringLiteral("Nazwa Maszyny:"), this), row, 1);
        auto* machine = new QHBoxLayout;
        editMaszyna = new TXEdit(this);
        editMaszyna->setObjectName(QStringLiteral("editMaszyna"));
        editMaszyna->setReadOnly(true);
        machine->addWidget(editMaszyna, 1);
        sbSzukajMaszyny = new platform::ui::TFlatButton(
            QStringLiteral("Szukaj"), platform::ui::Icon(QStyle::SP_FileDialogContentsView), this);
        sbSzukajMaszyny->setObjectName(QStringLiteral("sbSzukajMaszyny"));
        machine->addWidget(sbSzukajMaszyny);
        sbInfoMaszyna = new platform::ui::TFlatButton(
            QString(), platform::ui::Icon(QStyle::SP_MessageBoxInformation), this);
        sbInfoMaszyna->setObjectName(QStringLiteral("sbInfoMaszyna"));
        sbInfoMaszyna->setToolTip(QStringLiteral("Informacje o Maszynie"));
        sbInfoMaszyna->setFixedSize(26, 26);
        machine->addWidget(sbInfoMaszyna);
        grid->addLayout(machine, row++, 2, 1, 2);
    } else {
        grid->addWidget(new QLabel(QStringLiteral(" Nazwa Maszyny:"), this), row, 1);
        lblNazwaMaszyny = boldLabel(QString(), this);
        lblNazwaMaszyny->setObjectName(QStringLiteral("lblNazwaMaszyny"));
        grid->addWidget(lblNazwaMaszyny, row++, 2, 1, 2);
    }

    grid->addWidget(
        new QLabel(module ? QStringLiteral("Data:") : QStringLiteral("Data Wypadku:"), this), row,
        1);
    auto* when = new QHBoxLayout;
    dtpWypadek = new TXDateTimePicker(this);
    dtpWypadek->setObjectName(QStringLiteral("dtpWypadek"));
    dtpWypadek->setShowCheckBox(false);
    dtpWypadek->setDisplayFormat(module ? platform::db::shortDateFormat()
                                        : QStringLiteral("yyyy-MM-dd"));
    dtpWypadek->dateEdit()->setCalendarPopup(true);
    when->addWidget(dtpWypadek);
    dtpWypadekTime = new TXDateTimePicker(this);
    dtpWypadekTime->setObjectName(QStringLiteral("dtpWypadekTime"));
    dtpWypadekTime->setShowCheckBox(false);
    dtpWypadekTime->setDisplayFormat(QStringLiteral("HH:mm"));
    when->addWidget(dtpWypadekTime);
    when->addStretch(1);
    grid->addLayout(when, row++, 2, 1, 2);

    // Captures row by reference. The caption uses the current row and the memo then advances it,
    // so the two calls must keep this order to stay side by side.
    const auto memoRow = [&](const QString& caption, bool bold, QPlainTextEdit* memo) {
        grid->addWidget(bold ? boldLabel(caption, this) : new QLabel(caption, this), row, 1,
                        Qt::AlignTop);
        grid->addWidget(memo, row++, 2, 1, 2);
    };
    memoPrzyczyna = newMemo("memoPrzyczyna", this);
    memoOkolicznosci = newMemo("memoOkolicznosci", this);
    memoUwagi = newMemo("memoUwagi", this);
    memoRow(module ? QStringLiteral("Przyczyna:") : QStringLiteral("Przyczyna Wypadku:"), true,
            memoPrzyczyna);
    memoRow(module ? QStringLiteral("Okoliczności:") : QStringLiteral("Okoliczności Wypadku:"),
            false, memoOkolicznosci);
    memoRow(QStringLiteral("Uwagi:"), false, memoUwagi);

    grid->addWidget(new QLabel(QStringLiteral("Pracownicy, którzy ulegli wypadkowi:"), this), row++,
                    1, 1, 2);
    lvPracownicy = new QTreeWidget(this);
    lvPracownicy->setObjectName(QStringLiteral("lvPracownicy"));
    lvPracownicy->setRootIsDecorated(false);
    lvPracownicy->setAllColumnsShowFocus(true);
    lvPracownicy->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvPracownicy->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvPracownicy->setHeaderLabels(
        {QStringLiteral("Nazwisko"), QStringLiteral("Imię"), QStringLiteral("Uwagi")});
    lvPracownicy->setColumnWidth(0, 100);
    lvPracownicy->setColumnWidth(1, 80);
    lvPracownicy->setColumnWidth(2, 240);
    lvPracownicy->setMinimumHeight(110);
    // QTreeWidget has no grid lines of its own, so item borders draw them.
    lvPracownicy->setStyleSheet(
        QStringLiteral("QTreeView::item { border: 1px solid #d0d0d0; border-top: none; "
                       "border-left: none; }"));
    grid->addWidget(lvPracownicy, row, 1, 1, 2);
    auto* listButtons = new QVBoxLayout;
    const auto listButton = [&](const char* name, const QString& caption,
                                QStyle::StandardPixmap icon) {
        auto* button = new platform::ui::TFlatButton(caption, platform::ui::Icon(icon), this);
        button->setObjectName(QLatin1String(name));
        listButtons->addWidget(button);
        return button;
    };
    sbSzukajPracownika =
        listButton("sbSzukajPracownika", QStringLiteral("Szukaj"), QStyle::SP_FileDialogNewFolder);
    sbEdytuj = listButton("sbEdytuj", QStringLiteral("Edytuj"), QStyle::SP_FileDialogDetailedView);
    sbInfoPracownik = listButton("sbInfoPracownik", QStringLiteral("Informacje o Pracowniku"),
                                 QStyle::SP_MessageBoxInformation);
    listButtons->addStretch(1);
    // Uses the same row value as the list, which was added without advancing it, so the buttons
    // stand beside the list in column 3.
    grid->addLayout(listButtons, row, 3);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid, 1);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    if (module) {
        sbDrukujWypadek =
            bar->addButton(QStringLiteral("sbDrukujWypadek"), QStringLiteral("Drukuj"),
                           platform::ui::Icon(QStyle::SP_FileIcon), QSize(100, 30));
    }
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton), QSize(100, 30));
    layout->addWidget(bar);

    // editMaszyna is null in the Machine kind. The loop skips it and the chain then starts at
    // dtpWypadek; otherwise setTabOrder would be handed a null widget.
    QWidget* order[] = {editMaszyna,      dtpWypadek, dtpWypadekTime, memoPrzyczyna,
                        memoOkolicznosci, memoUwagi,  lvPracownicy};
    QWidget* previous = nullptr;
    for (QWidget* control : order) {
        if (!control)
            continue;
        if (previous)
            setTabOrder(previous, control);
        previous = control;
    }

    core::Connect(sbOK, &QAbstractButton::clicked, this, &AccidentForm::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &AccidentForm::sbAnulujClick);
    for (QPlainTextEdit* memo : {memoPrzyczyna, memoOkolicznosci, memoUwagi})
        core::Connect(memo, &QPlainTextEdit::textChanged, this, &AccidentForm::Zmiany);
    for (TXDateTimePicker* picker : {dtpWypadek, dtpWypadekTime})
        core::Connect(picker->dateEdit(), &QDateTimeEdit::dateTimeChanged, this,
                      &AccidentForm::Zmiany);
    // itemChanged is emitted for text and data changes as well as ticks, by code as well as by the
    // clerk. Code that alters rows therefore raises Loading first, and lvPracownicyChange ignores
    // the signal while it is set.
    core::Connect(lvPracownicy, &QTreeWidget::itemChanged, this,
                  [this](QTreeWidgetItem* item, int) { lvPracownicyChange(item); });
    // A double click passes false and does nothing when no row is selected; the button passes true
    // and warns.
    core::Connect(lvPracownicy, &QTreeWidget::itemDoubleClicked, this,
                  [this](QTreeWidgetItem*, int) { EditInvolvedEmployee(false); });
    core::Connect(sbSzukajPracownika, &QAbstractButton::clicked, this,
                  &AccidentForm::sbSzukajPracownikaClick);
    core::Connect(sbEdytuj, &QAbstractButton::clicked, this,
                  [this] { EditInvolvedEmployee(true); });
    core::Connect(sbInfoPracownik, &QAbstractButton::clicked, this,
                  &AccidentForm::sbInfoPracownikClick);
    if (module) {
        core::Connect(editMaszyna, &QLineEdit::textChanged, this, &AccidentForm::Zmiany);
        core::Connect(sbSzukajMaszyny, &QAbstractButton::clicked, this,
                      &AccidentForm::sbSzukajMaszynyClick);
        core::Connect(sbInfoMaszyna, &QAbstractButton::clicked, this,
                      &AccidentForm::sbInfoMaszynaClick);
        core::Connect(sbDrukujWypadek, &QAbstractButton::clicked, this,
                      &AccidentForm::sbDrukujWypadekClick);
    }

    m_columns = new core::CardColumns(this);
    // The machine editor's machine is the one it was opened for: no control changes it.
    if (module)
        m_columns->bind(QStringLiteral("id_mas_wyp"), editMaszyna);
    m_columns->bind(QStringLiteral("przyczyna_wyp"), memoPrzyczyna);
    m_columns->bind(QStringLiteral("okolicznosci_wyp"), memoOkolicznosci);
    m_columns->bind(QStringLiteral("uwagi_wyp"), memoUwagi);
    // Date and time are two controls over one column, so both are bound to data_wypadku_wyp and an
    // edit of either concerns the whole value.
    for (TXDateTimePicker* picker : {dtpWypadek, dtpWypadekTime})
        m_columns->bind(QStringLiteral("data_wypadku_wyp"), picker);
    // The list of employees ("wyp2pra") is changed by its buttons and its ticks
    // (markEmployeesChanged): a tick answered "Nie" changes nothing.
    resize(600, 540);
}

void AccidentForm::setCaption(const QString& caption) {
    lblHeader->setText(caption);
    setWindowTitle(caption);
}

// Expects AccidentId to be set by the caller. Returns the code given to done(), 1 or 2, or
// QDialog::Rejected when the record could not be read and the dialog was not shown.
int AccidentForm::run() {
    const bool module = m_kind == AccidentEditor::Module;
    m_columns->closed();
    // Reset on each run, so that a value left from an earlier record cannot make UpdateAccident
    // rely on changes of a row that was not loaded this time.
    m_loaded = false;
    // The editor opens only on what it read: the employees involved are rewritten whole at
    // "Zatwierdź", so the first read the database refuses ends the opening (its cause told
    // once) and leaves it closed.
    std::unique_ptr<core::TWaitForm> wait;
    if (module) {
        wait = std::make_unique<core::TWaitForm>(this);
        wait->show();
    }
    if (isNew()) {
        if (sbDrukujWypadek)
            sbDrukujWypadek->hide();
        setCaption(QStringLiteral("Dodaj Wypadek"));
        ClearFields();
    } else {
        if (sbDrukujWypadek)
            sbDrukujWypadek->show();
        setCaption(QStringLiteral("Szczegóły Wypadku"));
        const bool read = core::ReadWhole([this] {
            LoadAccident();
            // Appending and ticking the rows emits itemChanged; without the flag,
            // lvPracownicyChange would handle it as the clerk's own action.
            Loading = true;
            LoadInvolvedEmployees();
        });
        // Lowered outside the lambda so that it is cleared after a failed read too; left set, it
        // would make the list ignore ticks.
        Loading = false;
        if (!read)
            return QDialog::Rejected;
    }
    // Opened after the fields are filled, so that changes are counted from the values the clerk
    // first sees.
    m_columns->opened(isNew());
    // The wait window must go before ShowModal, which does not return until the editor is closed.
    // On the early return above, the unique_ptr removes it.
    wait.reset();
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

void AccidentForm::ClearFields() {
    // Clearing the controls emits the same signals as typing. With m_filling set, Zmiany ignores
    // them and Changed stays as it was.
    m_filling = true;
    // Read once, so that the date and the time come from the same moment even around midnight.
    const QDateTime now = platform::clock::Now();
    if (m_kind == AccidentEditor::Module) {
        editMaszyna->clear();
        core::TMainForm::SetDatePickers(dtpWypadek, dtpWypadekTime, now);
    } else {
        dtpWypadek->setPickerDate(now.date());
        dtpWypadekTime->setDateTime(now);
    }
    for (QPlainTextEdit* memo : {memoPrzyczyna, memoOkolicznosci, memoUwagi})
        memo->clear();
    m_filling = false;
}

void AccidentForm::fill(const AccidentValues& v) {
    m_filling = true;
    memoPrzyczyna->setPlainText(v.Cause);
    memoOkolicznosci->setPlainText(v.Circumstances);
    memoUwagi->setPlainText(v.Remarks);
    const QDateTime when(v.Date, v.Time);
    core::TMainForm::SetDatePickers(dtpWypadek, dtpWypadekTime, when);
    if (m_kind == AccidentEditor::Module) {
        editMaszyna->setText(v.MachineName);
        // Rebuilt in the picker's layout, id, name, description and "OK", because collectValues
        // takes the id from index 0 and the description from index 2 whether the machine was
        // loaded or picked.
        MachineData = QStringList{v.MachineId, v.MachineName, v.MachineDescription, kOk};
    }
    m_filling = false;
}

// Fills the form from the stored record and sets m_loaded only if that worked; otherwise the
// fields are blanked and UpdateAccident passes no column changes.
void AccidentForm::LoadAccident() {
    AccidentValues values;
    values.Editor = m_kind;
    values.MachineId = MachineId;
    // The row and employees the save compares with, read before the editor's own reads.
    m_columns->remember(QStringLiteral("wypadki"), QStringLiteral("id_wyp"), AccidentId);
    m_columns->rememberList(m_involved, AccidentId);
    // The namespace prefix is needed: inside the class, the bare name would find this member and
    // not the free function.
    if (employees::LoadAccident(values, AccidentId)) {
        fill(values);
        m_loaded = true;
    } else
        ClearFields();
}

// Rebuilds the rows and EmployeeIds together, in the order read. The caller has to raise Loading,
// as run() does, because this method does not do it itself.
void AccidentForm::LoadInvolvedEmployees() {
    if (isNew())
        return;
    lvPracownicy->clear();
    EmployeeIds.clear();
    for (const InvolvedEmployee& e : employees::LoadInvolvedEmployees(AccidentId)) {
        // The row's stored keys travel in a data role of column 0 and come back out in
        // collectValues. A row the clerk adds has no such data, so its key list is empty.
        appendRow(e.Surname, e.FirstName, e.Note)->setData(0, core::DetailRows::KeysRole, e.Keys);
        EmployeeIds << e.EmployeeId;
    }
}

QTreeWidgetItem* AccidentForm::appendRow(const QString& surname, const QString& firstName,
                                         const QString& note) {
    // Passing the tree as parent appends the item at the end, which matches the append to
    // EmployeeIds made by the callers.
    auto* item = new QTreeWidgetItem(lvPracownicy, {surname, firstName, note});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    // A ticked box means the employee stays on the list; unticking it is how the clerk asks for
    // removal.
    item->setCheckState(0, Qt::Checked);
    return item;
}

// Gathers the controls into one value for both insert and update. The machine comes from
// MachineData in the Module kind and from the MachineId given to Execute in the Machine kind.
AccidentValues AccidentForm::collectValues() const {
    AccidentValues v;
    v.Editor = m_kind;
    if (m_kind == AccidentEditor::Module) {
        v.MachineId = MachineData.value(0);
        v.MachineName = editMaszyna->text();
        v.MachineDescription = MachineData.value(2);
    } else {
        v.MachineId = MachineId;
        v.MachineName = lblNazwaMaszyny->text();
    }
    v.Cause = memoPrzyczyna->toPlainText();
    v.Circumstances = memoOkolicznosci->toPlainText();
    v.Remarks = memoUwagi->toPlainText();
    // The joined text is parsed with dateTimeFormat(), not with the pickers' display formats. Text
    // that does not match it would give an invalid QDateTime, and so an invalid date and time.
    const QDateTime when = QDateTime::fromString(
        core::TMainForm::JoinDateTime(dtpWypadek, dtpWypadekTime), platform::db::dateTimeFormat());
    v.Date = when.date();
    v.Time = when.time();
    for (int i = 0; i < lvPracownicy->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvPracownicy->topLevelItem(i);
        // Row i belongs to EmployeeIds[i]: with ids {"12", "7"}, row 1 is saved as employee "7".
        // This is why the list and the tree have to change in step.
        v.Employees.push_back({EmployeeIds.value(i), item->text(0), item->text(1), item->text(2),
                               item->data(0, core::DetailRows::KeysRole).toStringList()});
    }
    return v;
}

int AccidentForm::InsertAccident() {
    QString newId;
    const int result = employees::InsertAccident(collectValues(), newId);
    // The id is taken over on success only, so after a failed insert the form still counts as new
    // and OK tries the insert again.
    if (result == 1)
        AccidentId = newId;
    return result;
}

int AccidentForm::UpdateAccident() {
    // The column changes are passed only when the record was loaded; otherwise a null pointer says
    // there is no stored row to compare with.
    return employees::UpdateAccident(collectValues(), AccidentId,
                                     m_loaded ? &m_columns->changes() : nullptr, &m_involved);
}

// A new accident leaves Changed false, as sbOKClick inserts it without looking at the flag.
void AccidentForm::markChanged() {
    if (!isNew())
        Changed = true;
}

// No control is bound to "wyp2pra", so list changes have to be reported to m_columns by hand, next
// to the general flag.
void AccidentForm::markEmployeesChanged() {
    m_columns->markChanged(QStringLiteral("wyp2pra"));
    markChanged();
}

void AccidentForm::Zmiany() {
    if (!m_filling)
        markChanged();
}

// A new accident closes the dialog only after a successful insert. For an existing one, answering
// no to the question skips the save and still ends with 1, so 1 means confirmed, not necessarily
// saved. After a yes, a failed update keeps the dialog open with the clerk's input.
void AccidentForm::sbOKClick() {
    if (isNew()) {
        if (InsertAccident() == 1)
            done(1);
        return;
    }
    if (Changed || m_columns->anyChanged()) {
        if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) ==
                core::AlertYes &&
            UpdateAccident() != 1)
            return;
    }
    done(1);
}

void AccidentForm::sbAnulujClick() {
    // 2 tells a cancel from the QDialog::Rejected that run() returns when reading failed.
    done(2);
}

QTreeWidgetItem* AccidentForm::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = lvPracownicy->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Expects an answer that passed isOk: employee id, surname, first name, note. An id already in
// EmployeeIds is refused with a warning, so an employee appears once on the list.
void AccidentForm::AddInvolvedEmployee(const QStringList& answer) {
    Loading = true;
    if (lvPracownicy->topLevelItemCount() > 0 && EmployeeIds.contains(answer[0])) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pracownik ") + answer[1] +
                                                QLatin1Char(' ') + answer[2] +
                                                QStringLiteral(" jest już wpisany na listę!"));
    } else {
        appendRow(answer[1], answer[2], answer[3]);
        EmployeeIds << answer[0];
        markEmployeesChanged();
    }
    Loading = false;
}

void AccidentForm::sbSzukajPracownikaClick() {
    TPraWypadekForm dialog;
    const QStringList answer = dialog.Execute();
    if (isOk(answer))
        AddInvolvedEmployee(answer);
}

// Replaces the selected row's texts and employee id in place. The row keeps its position and the
// keys stored in its data role, so collectValues still sends those keys along with the new
// employee id.
void AccidentForm::EditInvolvedEmployee(bool fromButton) {
    QTreeWidgetItem* item = selectedRow();
    if (!item) {
        if (fromButton)
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral("Nie wybrano pracownika do edycji!"));
        return;
    }
    const int index = lvPracownicy->indexOfTopLevelItem(item);
    TPraWypadekForm dialog;
    const QStringList answer =
        dialog.ExecuteEdit(EmployeeIds.value(index), item->text(0), item->text(1), item->text(2));
    if (!isOk(answer))
        return;
    // Another row's employee is refused as adding him would be.
    for (int i = 0; i < EmployeeIds.size(); ++i) {
        // The edited row itself is left out of the test. With ids {"12", "7"} and row 1 being
        // edited, "7" is accepted again, while "12" is refused at i = 0.
        if (i != index && EmployeeIds[i] == answer[0]) {
            core::ShowAlert(core::AlertWarning, QStringLiteral("Pracownik ") + answer[1] +
                                                    QLatin1Char(' ') + answer[2] +
                                                    QStringLiteral(" jest już wpisany na listę!"));
            return;
        }
    }
    // The setText calls below emit itemChanged, so the handler is muted until the row and its id
    // agree again.
    Loading = true;
    item->setText(0, answer[1]);
    item->setText(1, answer[2]);
    item->setText(2, answer[3].trimmed());
    EmployeeIds[index] = answer[0];
    markEmployeesChanged();
    Loading = false;
}

void AccidentForm::lvPracownicyChange(QTreeWidgetItem* item) {
    if (Loading || !item)
        return;
    // Held during the question and the re-ticking below, since setCheckState emits itemChanged
    // again and would re-enter this handler.
    Loading = true;
    if (item->checkState(0) == Qt::Unchecked && !item->text(0).isEmpty()) {
        const QString question = QStringLiteral("Czy na pewno chesz usunąć wpis pracownika:\n") +
                                 item->text(0) + QLatin1Char(' ') + item->text(1) +
                                 QStringLiteral(" ?");
        if (core::ShowAlert(core::AlertQuestion, question) == core::AlertYes) {
            // The index has to be looked up while the item is still in the tree. Deleting the item
            // takes it out, after which the position is lost and the pointer is no longer valid.
            EmployeeIds.removeAt(lvPracownicy->indexOfTopLevelItem(item));
            delete item;
            markEmployeesChanged();
        } else {
            // Puts the tick back after a refusal, so that the box again agrees with the employee
            // still being listed.
            item->setCheckState(0, Qt::Checked);
        }
    }
    Loading = false;
}

void AccidentForm::sbInfoPracownikClick() {
    QTreeWidgetItem* item = selectedRow();
    if (!item) {
        core::ShowAlert(core::AlertWarning,
                        m_kind == AccidentEditor::Module
                            ? QStringLiteral("Nie wybrano pracownika do edycji!")
                            : QStringLiteral("Nie wybrano pracownika!"));
        return;
    }
    const QString id =
        NumberOr(EmployeeIds.value(lvPracownicy->indexOfTopLevelItem(item)), QStringLiteral("0"));
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral("SELECT pra.kod_pra, pra.nazwisko_pra, pra.imie_pra, sta.nazwa_sta, "
                       "kom.nazwa_kor FROM pracownicy pra, stanowiska sta, komorkiorganizacyjne "
                       "kom WHERE sta.id_sta = pra.id_sta_pra AND kom.id_kor = pra.id_kor_pra "
                       "AND pra.id_pra = ") +
        id);
    // Five columns and the trailing row count make six entries, so the test covers row[0] to
    // row[4]. The joins need a matching position and unit; an employee lacking either gives no
    // row, and nothing is shown.
    if (row.size() < 6 || row.last() == QLatin1String("0"))
        return;
    core::ShowAlert(core::AlertInfo, QStringLiteral("Informacje o pracowniku: ") + row[1] +
                                         QLatin1Char(' ') + row[2] + QStringLiteral(":\nKod: ") +
                                         row[0] + QStringLiteral("\nStanowisko: ") + row[3] +
                                         QStringLiteral("\nKomórka Organizacyjna: ") + row[4]);
}

void AccidentForm::sbSzukajMaszynyClick() {
    if (!core::ModuleServices().machines.MachinePicker) {
        core::ReportMissingModule();
        return;
    }
    QStringList picked = core::ModuleServices().machines.MachinePicker(this);
    // Pads a short answer so that index 3 exists: {"5", "X"} becomes {"5", "X", "", ""}, which
    // lacks "OK" and clears the field.
    while (picked.size() < 4)
        picked << QString();
    MachineData = picked.mid(0, 4);
    // Setting or clearing the text emits textChanged, which is how a new machine reaches Zmiany;
    // no explicit mark is needed here.
    if (MachineData[3] == kOk)
        editMaszyna->setText(MachineData[1]);
    else
        editMaszyna->clear();
}

void AccidentForm::sbInfoMaszynaClick() {
    if (editMaszyna->text().trimmed().isEmpty())
        return;
    core::ShowAlert(core::AlertInfo, QStringLiteral("Informacje o Maszynie ") +
                                         MachineData.value(1) + QStringLiteral(":\n") +
                                         MachineData.value(2));
}

void AccidentForm::sbDrukujWypadekClick() {
    try {
        TWypadekPrintForm print;
        // The print gets just the id and loads the accident by itself, so edits not yet saved in
        // the form do not appear on it.
        print.LoadById(AccidentId);
        // Rows that could not be read (told) are not shown as an empty print.
        if (!print.ReadFailed())
            ShowPrintPreview(print.Prepare(), this);
    } catch (const std::exception& e) {
        const QString lead = QStringLiteral("Wystąpił błąd - nie można pokazać podglądu wydruku!");
        // ShowDatabaseError returns false when it did not report the exception, and the general
        // message is shown instead, so the clerk gets one message either way.
        if (!core::ShowDatabaseError(e, lead))
            core::ShowAlert(core::AlertError, lead);
    }
}

void AccidentForm::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

TMasWypadekForm::TMasWypadekForm(QWidget* owner) : AccidentForm(AccidentEditor::Machine, owner) {
    setObjectName(QStringLiteral("TMasWypadekForm"));
}

int TMasWypadekForm::Execute(const QString& accidentId, int accessLevel, const QString& machineId,
                             const QString& machineName) {
    AccidentId = accidentId;
    AccessLevel = accessLevel;
    MachineId = machineId;
    lblNazwaMaszyny->setText(machineName);
    // An accident of this kind must belong to a machine, so an empty id or "0" is refused with
    // -1099 before anything is read or shown.
    if (machineId.trimmed().isEmpty() || machineId.trimmed() == QLatin1String("0"))
        return -1099;
    return run();
}

TPokazWypadekForm::TPokazWypadekForm(QWidget* owner) : AccidentForm(AccidentEditor::Module, owner) {
    setObjectName(QStringLiteral("TPokazWypadekForm"));
}

// Takes no machine: it comes from the loaded record through fill, or from the picker. AccidentId
// has to be set before run(), which branches on isNew().
int TPokazWypadekForm::Execute(const QString& accidentId, int accessLevel) {
    AccidentId = accidentId;
    AccessLevel = accessLevel;
    return run();
}

}  // namespace employees
