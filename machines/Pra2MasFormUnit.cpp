/*
 * Edits one pra2mas row, which ties an employee to a machine with duties, remarks and a flag for
 * the responsible person. Execute stores the ids, loads the row or blanks the texts for a new one,
 * and runs the dialog modally. The OK handler decides whether a write is needed and calls save,
 * which inserts or updates and, when the flag is ticked, clears it on the machine's other rows.
 * The name field is display text: the employee id written comes from m_employee, set by the caller
 * or the picker. Change tracking starts once the fields are filled.
 */
#include "machines/Pra2MasFormUnit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/TStringMap.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "machines/MachineForms.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace {

// An empty id and "0" both mean a row not stored yet; Execute, save and the OK handler choose
// between insert and update by this test.
bool isNewId(const QString& id) {
    return id.isEmpty() || id == QLatin1String("0");
}

// Makes a text box that holds at most 255 characters, cutting the text after each change, so
// pasted text is limited as well as typed text.
QPlainTextEdit* memo(QWidget* parent, const char* name) {
    auto* edit = new QPlainTextEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setFixedHeight(60);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    machines::installKeyFilter(edit);
    core::Connect(edit, &QPlainTextEdit::textChanged, edit, [edit] {
        const QString text = edit->toPlainText();
        if (text.size() > 255) {
            // Setting the text emits textChanged again; that second pass sees 255 characters and
            // stops. With 300 pasted, the first 255 stay. The cursor is moved afterwards because
            // setPlainText puts it back at the start.
            edit->setPlainText(text.left(255));
            edit->moveCursor(QTextCursor::End);
        }
    });
    return edit;
}

}  // namespace

TPra2MasForm::TPra2MasForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPra2MasForm"));
    // With CustomizeWindowHint only the title is asked for, so the window has no close button and
    // is left through its own buttons or keys.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    machines::paintPanel(this, 15391696);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = machines::headerLabel(QString(), this);
    layout->addWidget(lblHeader);
    auto* body = new QGridLayout;
    body->setContentsMargins(8, 8, 8, 8);
    body->addWidget(new QLabel(QStringLiteral("Nazwisko i Imię Pracownika:"), this), 0, 0, 1, 2);
    editPracownik = new TXEdit(this);
    editPracownik->setObjectName(QStringLiteral("editPracownik"));
    // Read-only so that the name changes only together with m_employee; a typed name would have no
    // id behind it.
    editPracownik->setReadOnly(true);
    body->addWidget(editPracownik, 1, 0);
    sbSzukajPracownika = machines::toolButton(this, QStringLiteral("sbSzukajPracownika"),
                                              QStringLiteral("Szukaj Pracownika"),
                                              QStyle::SP_FileDialogContentsView);
    body->addWidget(sbSzukajPracownika, 1, 1);
    body->addWidget(new QLabel(QStringLiteral("Zakres Czynności:"), this), 2, 0, 1, 2);
    memoOpis = memo(this, "memoOpis");
    body->addWidget(memoOpis, 3, 0, 1, 2);
    body->addWidget(new QLabel(QStringLiteral("Uwagi:"), this), 4, 0, 1, 2);
    meUwagi = memo(this, "meUwagi");
    body->addWidget(meUwagi, 5, 0, 1, 2);
    ckOdp = new QCheckBox(QStringLiteral("Pracownik odpowiedzialny za maszynę"), this);
    ckOdp->setObjectName(QStringLiteral("ckOdp"));
    body->addWidget(ckOdp, 6, 0, 1, 2);
    layout->addLayout(body);
    // Fills in sbOK and sbAnuluj, so it has to run before the two are connected below.
    layout->addWidget(machines::okCancelBar(this, sbOK, sbAnuluj));

    // The employee's id comes with the name picked; the machine is the one the card was
    // opened for, never changed here.
    m_columns = new core::CardColumns(this);
    // The column names are the ones assignments() writes; keep both lists in step, since an update
    // picks its columns from that list by what changed.
    m_columns->bind(QStringLiteral("id_pra_p2m"), editPracownik);
    m_columns->bind(QStringLiteral("czynnosci_p2m"), memoOpis);
    m_columns->bind(QStringLiteral("uwagi_p2m"), meUwagi);
    m_columns->bind(QStringLiteral("odp_p2m"), ckOdp);
    core::Connect(sbSzukajPracownika, &QAbstractButton::clicked, this,
                  &TPra2MasForm::sbSzukajPracownikaClick);
    core::Connect(sbOK, &QPushButton::clicked, this, &TPra2MasForm::sbOKClick);
    core::Connect(sbAnuluj, &QPushButton::clicked, this, &TPra2MasForm::sbAnulujClick);
    resize(400, 330);
}

// Returns 1 when closed by OK, 2 when cancelled, and -1099 without showing the card when no
// machine is given or the assignment could not be read. The last argument is ignored.
int TPra2MasForm::Execute(const QString& assignmentId, const QString& machineId,
                          const QString& machineName, const QString& employeeId,
                          const QString& surname, const QString& firstName, int) {
    m_assignmentId = assignmentId;
    m_machineId = machineId;
    m_machineName = machineName;
    // Same order as the picker's answer: id, surname, first name. Only the id at index 0 is used
    // by the save.
    m_employee = {employeeId, surname, firstName};
    if (isNewId(machineId))
        return -1099;
    // Closed before the fields are filled and opened after, so that filling them does not count as
    // the user's change.
    m_columns->closed();
    if (isNewId(assignmentId)) {
        lblHeader->setText(QStringLiteral("Przypisz Pracownika"));
        editPracownik->clear();
        memoOpis->clear();
        meUwagi->clear();
    } else {
        lblHeader->setText(QStringLiteral("Szczegóły Przypisania"));
        if (!core::ReadWhole([this] { loadAssignment(); }))
            return -1099;
    }
    m_columns->opened(isNewId(assignmentId));
    setWindowTitle(lblHeader->text());
    platform::ui::centerWindow(this);
    return platform::ui::ShowModal(this);
}

void TPra2MasForm::loadAssignment() {
    m_columns->remember(QStringLiteral("pra2mas"), QStringLiteral("id_p2m"), m_assignmentId);
    core::TStringMap row;
    const QString id = core::SqlId(m_assignmentId);
    // Taken before the query, so that a failed read can be told apart from one that found no
    // matching row.
    const core::DatabaseFailureMark read;
    // Anything but a result of 1 counts as not found. The join needs both rows, so an assignment
    // whose employee is gone from pracownicy ends here too.
    if (id.isEmpty() ||
        core::SelectToMap(
            &row, QStringLiteral(" SELECT pra.nazwisko_pra, pra.imie_pra, p2m.czynnosci_p2m, "
                                 "pra.id_pra, p2m.uwagi_p2m, p2m.odp_p2m ") +
                      QStringLiteral(" FROM pra2mas p2m, pracownicy pra ") +
                      QStringLiteral(" WHERE p2m.id_p2m = ") + id + QStringLiteral(" ") +
                      QStringLiteral(" AND   pra.id_pra = p2m.id_pra_p2m ")) != 1) {
        // Not read (told) is not what this warning says; the form does not open then.
        if (read.failed())
            return;
        core::ShowAlert(
            core::AlertWarning,
            QStringLiteral("Nie mogę odczytać danych o przypisanym pracowniku z bazy!"));
        editPracownik->clear();
        memoOpis->clear();
        meUwagi->clear();
        return;
    }
    editPracownik->setText(core::PeekMapValue(&row, QStringLiteral("NAZWISKO_PRA")) +
                           QStringLiteral(" ") +
                           core::PeekMapValue(&row, QStringLiteral("IMIE_PRA")));
    memoOpis->setPlainText(core::PeekMapValue(&row, QStringLiteral("CZYNNOSCI_P2M")));
    meUwagi->setPlainText(core::PeekMapValue(&row, QStringLiteral("UWAGI_P2M")));
    ckOdp->setChecked(machines::readsTrue(core::PeekMapValue(&row, QStringLiteral("ODP_P2M"))));
}

void TPra2MasForm::sbSzukajPracownikaClick() {
    const QStringList answer =
        core::CallModuleService(core::ModuleServices().employees.EmployeePicker, QStringList(),
                                static_cast<QWidget*>(this));
    // The size test comes first and keeps at(1) and at(2) in range. Without a closing "OK" the
    // employee and texts stay as they were.
    if (answer.size() < 3 || answer.last() != QLatin1String("OK"))
        return;
    m_employee = answer;
    editPracownik->setText(answer.at(1) + QStringLiteral(" ") + answer.at(2));
    // The duties and remarks belonged to the previous employee, so a new pick starts with empty
    // ones.
    memoOpis->clear();
    meUwagi->clear();
}

// Builds the SET items for an update from the current fields. An id that SqlId returns empty would
// leave an item without a value; save() checks for that before it runs the statement.
QStringList TPra2MasForm::assignments() const {
    return {
        QStringLiteral("id_pra_p2m = ") + core::SqlId(m_employee.value(0)),
        QStringLiteral("id_mas_p2m = ") + core::SqlId(m_machineId),
        QStringLiteral("odp_p2m = ") +
            (ckOdp->isChecked() ? QStringLiteral("-1") : QStringLiteral("0")),
        QStringLiteral("czynnosci_p2m = ") + core::TextLiteral(memoOpis->toPlainText().trimmed()),
        QStringLiteral("uwagi_p2m = ") + core::TextLiteral(meUwagi->toPlainText().trimmed())};
}

// Returns 1 when the row was written, -7099 when no employee is shown and -1099 when the write was
// refused or failed. Each failure leaves the card open through sbOKClick.
int TPra2MasForm::save() {
    if (editPracownik->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Pole 'Nazwisko i Imię Pracownika' nie może być puste"));
        return -7099;
    }
    const QString employee = core::SqlId(m_employee.value(0));
    const QString machine = core::SqlId(m_machineId);
    const QString responsible = ckOdp->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
    const QString duties = core::TextLiteral(memoOpis->toPlainText().trimmed());
    const QString remarks = core::TextLiteral(meUwagi->toPlainText().trimmed());
    if (isNewId(m_assignmentId)) {
        // An unusable employee or machine id gives -1 without touching the database and so shares
        // the error message of a failed insert.
        const int id =
            employee.isEmpty() || machine.isEmpty()
                ? -1
                : core::InsertGetMaxId(
                      QStringLiteral(" INSERT INTO pra2mas ( id_pra_p2m, id_mas_p2m, "
                                     "czynnosci_p2m, uwagi_p2m, odp_p2m ) ") +
                          QStringLiteral(" VALUES ( ") + employee + QStringLiteral(", ") + machine +
                          QStringLiteral(", ") + duties + QStringLiteral(", ") + remarks +
                          QStringLiteral(", ") + responsible + QStringLiteral(" ) "),
                      QStringLiteral("PRA2MAS"), QStringLiteral("ID_P2M"));
        if (id <= 0) {
            core::ShowAlert(core::AlertError,
                            QStringLiteral("Nie mogę przypisać pracownika do maszyny!"));
            return -1099;
        }
        // Kept before the flag step below, which excludes this row by its id: with new id 57, the
        // machine's other rows lose the flag and 57 keeps it.
        m_assignmentId = QString::number(id);
    } else {
        const QString id = core::SqlId(m_assignmentId);
        // A column whose field nobody changed since the opening keeps what is stored (a
        // flag the tick reads as one of two, a text with its spaces).
        const QStringList assignments =
            m_columns->changes().assignmentsOf(this->assignments(), QStringLiteral("id_p2m"));
        const QString failure =
            QStringLiteral("Nie mogę aktualizować przypisania pracownika do maszyny!");
        if (employee.isEmpty() || machine.isEmpty() || id.isEmpty()) {
            core::ShowAlert(core::AlertError, failure);
            return -1099;
        }
        if (!core::RunCardSave(&m_columns->changes(), failure, [&] {
                return core::DMMaszyny->DoUpdate(QStringLiteral(" UPDATE pra2mas SET ") +
                                                 assignments.join(QStringLiteral(", ")) +
                                                 QStringLiteral(" WHERE id_p2m = ") + id +
                                                 QStringLiteral(" "));
            }))
            return -1099;
    }
    // One responsible employee per machine; a failure here is not reported.
    if (ckOdp->isChecked())
        core::RunSql(QStringLiteral(" update pra2mas set odp_p2m = false where id_mas_p2m = ") +
                     machine + QStringLiteral(" and id_p2m <> ") + m_assignmentId +
                     QStringLiteral(" "));
    return 1;
}

// A new assignment is saved without a question. A stored one is written only if changed and
// confirmed; otherwise the card closes with the same result 1, so 1 alone does not prove a write.
void TPra2MasForm::sbOKClick() {
    const bool changed = m_columns->anyChanged();
    if (!isNewId(m_assignmentId) && changed &&
        core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) !=
            core::AlertYes) {
        done(1);
        return;
    }
    // A failed save returns here without closing, so the entered values remain for another try.
    if ((isNewId(m_assignmentId) || changed) && save() != 1)
        return;
    done(1);
}

void TPra2MasForm::sbAnulujClick() {
    // Closes with 2 explicitly, since QDialog's own reject() would give 0.
    done(2);
}

void TPra2MasForm::keyPressEvent(QKeyEvent* event) {
    // Keys the helper does not handle go on to QDialog, which keeps its default behaviour for
    // them.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}
