/*
 * Edits one assignment of an employee to a machine in a modal dialog and saves it to the pra2mas
 * table. Execute either blanks the fields or loads the stored row, and sbOKClick hands ConfirmEdit
 * both the insert and the update. m_machine carries the machine id that is saved, while the box
 * only shows its name. m_columns follows which fields were changed, so that an update leaves the
 * other columns as stored.
 */
#include "employees/PokazMaszynePraFormUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DialogKeys.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "employees/PracownicyGui.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace employees {

TPokazMaszynePraForm::TPokazMaszynePraForm(QWidget* owner) : QDialog(owner) {
    const EditDialogFrame frame = NewEditDialogFrame(this, QStringLiteral("TPokazMaszynePraForm"));
    lblHeader = frame.header;
    QGridLayout* grid = frame.grid;
    AddDialogPicture(this, grid, 5);
    lblPracownik = AddEmployeeCaption(this, grid, 3);
    // Sets editMaszyna and sbSzukajMaszyny, which the connections and the column bindings further
    // down use.
    AddMachineSearch(this, grid, 2, &editMaszyna, &sbSzukajMaszyny);
    grid->addWidget(new QLabel(QStringLiteral("Zakres Obowiązków:"), this), 3, 1, Qt::AlignTop);
    memoOpis = NewDialogMemo(this, QStringLiteral("memoOpis"), 60);
    grid->addWidget(memoOpis, 3, 2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Uwagi:"), this), 4, 1, Qt::AlignTop);
    meUwagi = NewDialogMemo(this, QStringLiteral("meUwagi"), 60);
    grid->addWidget(meUwagi, 4, 2, 1, 2);
    grid->setColumnStretch(2, 1);
    AddConfirmBar(
        this, frame.layout, &sbOK, &sbAnuluj, [this] { sbOKClick(); }, [this] { sbAnulujClick(); });

    core::Connect(sbSzukajMaszyny, &QAbstractButton::clicked, this,
                  &TPokazMaszynePraForm::sbSzukajClick);
    core::Connect(editMaszyna, &QLineEdit::textChanged, this, &TPokazMaszynePraForm::Zmiany);
    core::Connect(memoOpis, &QPlainTextEdit::textChanged, this, &TPokazMaszynePraForm::Zmiany);
    core::Connect(meUwagi, &QPlainTextEdit::textChanged, this, &TPokazMaszynePraForm::Zmiany);
    // The machine is picked with its button: its name's box shows the pick.
    m_columns = new core::CardColumns(this);
    // The column names bound here are the ones that begin the assignments in UpdateAssignment; the
    // two places have to be changed together.
    m_columns->bind(QStringLiteral("id_mas_p2m"), editMaszyna);
    m_columns->bind(QStringLiteral("czynnosci_p2m"), memoOpis);
    m_columns->bind(QStringLiteral("uwagi_p2m"), meUwagi);
    resize(480, 300);
}

int TPokazMaszynePraForm::Execute(const QString& assignmentId, int accessLevel,
                                  const QString& employeeId, const QString& surname,
                                  const QString& firstName) {
    m_assignmentId = assignmentId;
    m_employeeId = employeeId;
    m_accessLevel = accessLevel;
    lblPracownik->setText(surname + QStringLiteral(" ") + firstName);
    // The same test picks the caption, the way the fields are filled and, in sbOKClick, the kind
    // of save. Id "0" therefore opens as a new assignment and "15" as a stored one.
    const bool adding = IsNewId(assignmentId);
    m_columns->closed();
    return RunEditDialog(
        this, lblHeader,
        adding ? QStringLiteral("Przypisz Maszynę") : QStringLiteral("Szczegóły Przypisania"),
        [this, adding] {
            if (adding) {
                editMaszyna->clear();
                memoOpis->clear();
            } else {
                load();
            }
            // Comes after the fields are filled, because changes are counted from the values shown
            // at this point.
            m_columns->opened(adding);
        });
}

void TPokazMaszynePraForm::load() {
    // Both ids are joined into the SQL text; one that is not a number becomes 0.
    const QString employee = NumberOr(m_employeeId, QStringLiteral("0"));
    const QString assignment = NumberOr(m_assignmentId, QStringLiteral("0"));
    // Done before the select, so the tracker knows the table, key and id even when the row cannot
    // be read and the method returns early.
    m_columns->remember(QStringLiteral("pra2mas"), QStringLiteral("id_p2m"), assignment);
    // No condition ties pracownicy to the other tables, so the join repeats the assignment once
    // for each employee. DISTINCT folds these copies into one row, which the test for a closing
    // "1" depends on.
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT DISTINCT p2m.czynnosci_p2m, mas.id_mas, p2m.id_mas_p2m, "
                       "mas.nazwa_mas, mas.kod_mas, p2m.uwagi_p2m ") +
        QStringLiteral(" FROM pra2mas p2m, maszyny mas, pracownicy pra ") +
        QStringLiteral(" WHERE p2m.id_pra_p2m = ") + employee + QStringLiteral(" ") +
        QStringLiteral(" AND   p2m.id_p2m = ") + assignment + QStringLiteral(" ") +
        QStringLiteral(" AND   mas.id_mas = p2m.id_mas_p2m "));
    // Six columns and the closing count make seven elements. Adding a column to the select means
    // changing this number and checking the indexes below.
    if (row.size() != 7 || row.last() != QLatin1String("1")) {
        core::ShowAlert(
            core::AlertWarning,
            QStringLiteral("Nie mogę odczytać danych o przypisanych maszynach z bazy!"));
        editMaszyna->clear();
        memoOpis->clear();
        return;
    }
    // Built in the order of the picker's answer: id, name, description, "OK". The select brings no
    // description, so that place stays empty.
    m_machine = QStringList{row[1], row[3], QString(), QStringLiteral("OK")};
    memoOpis->setPlainText(row[0]);
    meUwagi->setPlainText(row[5]);
    editMaszyna->setText(row[3]);
}

void TPokazMaszynePraForm::sbSzukajClick() {
    const QStringList picked = core::CallModuleService(
        core::ModuleServices().machines.MachinePicker, QStringList(), static_cast<QWidget*>(this));
    // A cancelled pick keeps the machine shown.
    if (picked.size() < 2 || picked.last() != QLatin1String("OK"))
        return;
    m_machine = picked;
    editMaszyna->setText(picked[1]);
    // The duties belong to the machine shown before, so a pick drops them, even when the same
    // machine is picked again; the remarks are kept.
    memoOpis->clear();
}

// For the id "0" the flag is left as it is, since there is no stored row to differ from.
void TPokazMaszynePraForm::Zmiany() {
    if (m_assignmentId != QLatin1String("0"))
        m_changed = true;
}

// Callers must go by the returned bool and not by machineId: when the box is empty but m_machine
// still has an id, the result is false although machineId is filled.
bool TPokazMaszynePraForm::validate(QString& machineId) {
    machineId = m_machine.isEmpty() ? QString() : NumberOr(m_machine[0], QString());
    if (editMaszyna->text().trimmed().isEmpty() || machineId.isEmpty()) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste"));
        return false;
    }
    return true;
}

int TPokazMaszynePraForm::InsertAssignment() {
    QString machine;
    // Refused before any SQL is built, so -7099 means that nothing was sent to the database.
    if (!validate(machine))
        return -7099;
    // The two ids go in as bare numbers and the two texts through TextLiteral. For employee 12 and
    // machine 5 the values begin with 12, 5, followed by the trimmed duties and remarks, in the
    // order of the column list.
    const QString sql =
        QStringLiteral(
            " INSERT INTO pra2mas ( id_pra_p2m, id_mas_p2m, czynnosci_p2m, uwagi_p2m )  ") +
        QStringLiteral(" VALUES ( ") + QStringLiteral(" ") +
        NumberOr(m_employeeId, QStringLiteral("0")) + QStringLiteral(", ") + QStringLiteral(" ") +
        machine + QStringLiteral(", ") + QStringLiteral(" ") +
        core::TextLiteral(memoOpis->toPlainText().trimmed()) + QStringLiteral(", ") +
        QStringLiteral(" ") + core::TextLiteral(meUwagi->toPlainText().trimmed()) +
        QStringLiteral(" ") + QStringLiteral(" ) ");
    if (core::DMMaszyny->DoInsert(sql))
        return 1;
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać danych do bazy!"));
    return -1099;
}

int TPokazMaszynePraForm::UpdateAssignment() {
    QString machine;
    // Checked on an update as well, because the machine may have been replaced since the row was
    // loaded.
    if (!validate(machine))
        return -7099;
    // A field the clerk left alone keeps what is stored (a text with its spaces); the employee
    // is the one the form was opened for.
    const QStringList assignments = m_columns->changes().assignmentsOf(
        {QStringLiteral("id_mas_p2m = ") + machine,
         QStringLiteral("czynnosci_p2m = ") + core::TextLiteral(memoOpis->toPlainText().trimmed()),
         QStringLiteral("uwagi_p2m = ") + core::TextLiteral(meUwagi->toPlainText().trimmed())},
        QStringLiteral("id_p2m"));
    // With only the remarks changed, the SET part holds uwagi_p2m and leaves the machine and the
    // duties out.
    const QString sql = QStringLiteral(" UPDATE pra2mas SET ") +
                        assignments.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE id_p2m = ") +
                        NumberOr(m_assignmentId, QStringLiteral("0")) + QStringLiteral(" ");
    // The failure text is passed to RunCardSave, so no alert is raised here, unlike in
    // InsertAssignment. Its yes or no becomes 1 or -1099.
    return core::RunCardSave(&m_columns->changes(),
                             QStringLiteral("Nie mogę zapisać danych do bazy!"),
                             [&] { return core::DMMaszyny->DoUpdate(sql); })
               ? 1
               : -1099;
}

// The change flag joins two sources: m_changed, set by the text signals, and the tracker's
// comparison of the bound fields.
void TPokazMaszynePraForm::sbOKClick() {
    ConfirmEdit(
        this, IsNewId(m_assignmentId), m_changed || m_columns->anyChanged(),
        [this] { return InsertAssignment(); }, [this] { return UpdateAssignment(); });
}

void TPokazMaszynePraForm::sbAnulujClick() {
    done(2);
}

// Enter and Esc run the same handlers as the two buttons, so a keyboard confirmation passes the
// same validation.
void TPokazMaszynePraForm::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

}  // namespace employees
