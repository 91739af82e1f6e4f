/*
 * Checks, stores and reads back accidents with the employees involved in them. Both saves pass
 * ValidateFields and then isDuplicate before a write starts. InsertAccident runs its own
 * transaction and needs the new accident's id before it can add the employee rows, while
 * UpdateAccident hands its statements to core::RunCardSave. The load methods fill the editor's
 * values, and the keys that LoadInvolvedEmployees collects come back through UpdateAccident, where
 * they tell a stored line from an added one. Accident and machine ids are joined into the SQL
 * unquoted, so they have to pass isId first.
 */
#include "employees/uLogWypadki.h"

#include <QDateTime>
#include <QStringList>
#include <algorithm>

#include "core/ColumnChanges.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/SaveCheck.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"

namespace employees {

namespace {

core::TDMMaszyny& dm() {
    return *core::DMMaszyny;
}

bool isId(const QString& text) {
    return core::IsPositiveId(text.trimmed()) == 1;
}

bool checkNotEmpty(const QString& text, const QString& fieldName) {
    if (!text.trimmed().isEmpty())
        return true;
    core::ShowAlert(core::AlertWarning,
                    QStringLiteral("Pole '") + fieldName + QStringLiteral("' nie może być puste!"));
    return false;
}

// The moment is written with the same format that LoadAccident tries first when it reads the
// column back, so the two have to change together.
QString dateTimeText(const AccidentValues& v) {
    return QDateTime(v.Date, v.Time).toString(platform::db::dateTimeFormat());
}

// The rows of sql as DoSelect gives them; {"-1"} when the read failed (a
// core::DatabaseFailureMark of the caller tells why).
QStringList selectRows(const QString& sql) {
    try {
        return dm().DoSelect(sql);
    } catch (const platform::db::DbError&) {
        // The one-element list keeps last() valid for the caller, and "-1" differs from the "0"
        // that isDuplicate takes for no match, so a failed read cannot pass as a free accident.
        return {QStringLiteral("-1")};
    }
}

// True when the same accident (date, texts, machine) is stored under another id; the
// error is shown then.
bool isDuplicate(const AccidentValues& v, const QString& accidentId) {
    // MachineId goes in without quotes, so ValidateFields must have accepted the values before
    // this runs, as both callers ensure. The time of day and the involved employees are not among
    // the values compared.
    QString sql = QStringLiteral("SELECT id_wyp FROM wypadki WHERE data_wypadku_wyp LIKE CDATE(") +
                  core::DateLiteral(v.Date) + QStringLiteral(") AND przyczyna_wyp LIKE ") +
                  core::LikeLiteral(v.Cause.trimmed()) +
                  QStringLiteral(" AND okolicznosci_wyp LIKE ") +
                  core::LikeLiteral(v.Circumstances.trimmed()) +
                  QStringLiteral(" AND uwagi_wyp LIKE ") + core::LikeLiteral(v.Remarks.trimmed()) +
                  QStringLiteral(" AND id_mas_wyp = ") + v.MachineId.trimmed();
    // An update has to leave out the accident being saved, otherwise its own stored row could be
    // found as its duplicate. An insert has no id yet and passes an empty text.
    if (!accidentId.isEmpty())
        sql += QStringLiteral(" AND id_wyp <> ") + accidentId;
    // The mark is set before the read, because selectRows swallows the exception and its "-1"
    // alone does not tell a failure from a found row.
    const core::DatabaseFailureMark failures;
    if (selectRows(sql).last() == QLatin1String("0"))
        return false;
    // Not read (the cause told) stops the save without a false reason.
    if (failures.tellIfFailed())
        return true;
    core::ShowAlert(core::AlertError, QStringLiteral("Podany wypadek istnieje już w bazie!"));
    return true;
}

QString involvementInsert(const InvolvedEmployee& employee, const QString& accidentId) {
    return QStringLiteral(" INSERT INTO wyp2pra ( id_pra_w2p, id_wyp_w2p, opis_w2p ) VALUES ( ") +
           core::TextLiteral(employee.EmployeeId.trimmed()) + QStringLiteral(", ") +
           core::TextLiteral(accidentId) + QStringLiteral(", ") +
           core::TextLiteral(employee.Note.trimmed()) + QStringLiteral(" ) ");
}

// Rolls the write back, then shows text (when not empty).
int rollBack(core::WriteTransaction& transaction, const QString& text) {
    // Cancelling before the alert keeps the transaction from staying open while the message is on
    // the screen.
    transaction.cancel();
    if (!text.isEmpty())
        core::ShowAlert(core::AlertError, text);
    return -1099;
}

// Writes the involved employees of the accident; false at the first that fails.
bool writeInvolved(const AccidentValues& v, const QString& accidentId) {
    for (const InvolvedEmployee& employee : v.Employees) {
        // Rows inserted before a refusal are not undone here; the caller has to roll its
        // transaction back. An empty list counts as written.
        if (!dm().DoInsert(involvementInsert(employee, accidentId)))
            return false;
    }
    return true;
}

}  // namespace

bool ValidateFields(const AccidentValues& v) {
    if (v.Editor == AccidentEditor::Module) {
        // The name counts only together with a chosen machine. A name left in the edit while
        // MachineId is blank is replaced by an empty text, so the clerk gets the "Nazwa Maszyny"
        // warning although the edit is not empty.
        if (!checkNotEmpty(isId(v.MachineId) ? v.MachineName : QString(),
                           QStringLiteral("Nazwa Maszyny")))
            return false;
        return checkNotEmpty(v.Cause, QStringLiteral("Przyczyna"));
    }
    // The machine editor is opened for a machine; without one it saves nothing.
    return checkNotEmpty(v.Cause, QStringLiteral("Przyczyna Wypadku")) && isId(v.MachineId);
}

int InsertAccident(const AccidentValues& v, QString& newId) {
    // The order matters: the duplicate query uses the machine id that ValidateFields has just
    // checked.
    if (!ValidateFields(v) || isDuplicate(v, QString()))
        return -1099;
    const QString sql = QStringLiteral(
                            " INSERT INTO wypadki ( id_mas_wyp, przyczyna_wyp, okolicznosci_wyp, "
                            "uwagi_wyp, data_wypadku_wyp ) VALUES ( ") +
                        v.MachineId.trimmed() + QStringLiteral(", ") +
                        core::TextLiteral(v.Cause.trimmed()) + QStringLiteral(", ") +
                        core::TextLiteral(v.Circumstances.trimmed()) + QStringLiteral(", ") +
                        core::TextLiteral(v.Remarks.trimmed()) + QStringLiteral(", ") +
                        core::TextLiteral(dateTimeText(v)) + QStringLiteral(" ) ");
    core::WriteTransaction transaction(QStringLiteral("Nie mogę dodać wypadku do bazy!"));
    if (!transaction.isOpen())
        return -1099;
    try {
        if (!dm().DoInsert(sql))
            return rollBack(transaction, QStringLiteral("Nie mogę dodać wypadku do bazy!"));
        // The id is read inside the transaction, straight after the accident's insert and before
        // writeInvolved adds further rows, which need it as their id_wyp_w2p.
        const int id = core::LastIdentity(QStringLiteral("WYPADKI"));
        if (id <= 0) {
            return rollBack(transaction, v.Editor == AccidentEditor::Module
                                             ? QStringLiteral("Nie mogę odnaleźć danych wypadku!")
                                             : QString());
        }
        if (!writeInvolved(v, QString::number(id)))
            return rollBack(transaction,
                            QStringLiteral("Nie mogę dodać pracownika z wypadku do bazy!"));
        if (!transaction.commit())
            return -1099;
        // Set after the commit, so the caller's newId stays untouched when the save was rolled
        // back.
        newId = QString::number(id);
    } catch (const platform::db::DbError&) {
        return rollBack(transaction, QString());
    }
    return 1;
}

// The two value columns, employee then note, stand in the order in which UpdateAccident fills its
// lines; changing one order without the other would write notes into the employee column. The last
// condition matches the join in LoadInvolvedEmployees: a row whose employee is no longer in
// pracownicy is not shown by the editor, and so must not be taken for a line the clerk removed.
core::DetailRows InvolvedEmployeeRows() {
    return core::DetailRows(QStringLiteral("wyp2pra"), QStringLiteral("id_w2p"),
                            QStringLiteral("id_wyp_w2p"),
                            {QStringLiteral("id_pra_w2p"), QStringLiteral("opis_w2p")}, 1,
                            // The editors list the employees on file only.
                            QStringLiteral("id_pra_w2p IN ( SELECT id_pra FROM pracownicy )"));
}

int UpdateAccident(const AccidentValues& v, const QString& accidentId,
                   const core::ColumnChanges* changes, core::DetailRows* involved) {
    const QString id = accidentId.trimmed();
    if (!ValidateFields(v))
        return -1099;
    if (!isId(id)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę aktualizować danych wypadku!"));
        return -1099;
    }
    if (isDuplicate(v, id))
        return -1099;
    // A column the clerk left alone keeps what is stored (a text with its spaces, a moment
    // with its seconds).
    QStringList assignments;
    // Collects "column = literal" pieces for the UPDATE. If przyczyna_wyp is the one accident
    // column among the changes, the list holds that single assignment and the other four columns
    // are not mentioned in the statement.
    const auto set = [&](const char* column, const QString& literal) {
        if (core::Writes(changes, QLatin1String(column)))
            assignments << QLatin1String(column) + QStringLiteral(" = ") + literal;
    };
    set("id_mas_wyp", v.MachineId.trimmed());
    set("przyczyna_wyp", core::TextLiteral(v.Cause.trimmed()));
    set("okolicznosci_wyp", core::TextLiteral(v.Circumstances.trimmed()));
    set("uwagi_wyp", core::TextLiteral(v.Remarks.trimmed()));
    set("data_wypadku_wyp", core::TextLiteral(dateTimeText(v)));
    // When the clerk changed just the list of employees, no column is left to set. Assigning the
    // id to itself keeps the UPDATE valid SQL without altering the row.
    if (assignments.isEmpty())
        assignments << QStringLiteral("id_wyp = id_wyp");
    const QString sql = QStringLiteral(" UPDATE wypadki SET ") +
                        assignments.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE id_wyp = ") + id;
    // The employees by difference from the editor's list as read: a line it read keeps its
    // note as stored, one added or edited there is trimmed. Without the editor's list the rows
    // become the list.
    const bool writesEmployees = core::Writes(changes, QStringLiteral("wyp2pra"));
    std::vector<core::DetailRows::Line> lines;
    for (const InvolvedEmployee& e : v.Employees)
        lines.push_back(
            {e.Keys, {e.EmployeeId.trimmed(), e.Keys.isEmpty() ? e.Note.trimmed() : e.Note}});
    core::DetailRows allEmployees = InvolvedEmployeeRows();
    // The write call inside the save below receives no lines, so the editor's current list has to
    // be handed over before it.
    if (writesEmployees && involved)
        involved->setShown(lines);
    // With the editor's check the write lock is taken first, and another workstation's change
    // since the editor loaded the accident, of what this clerk changed, stops the save.
    const QString failure = QStringLiteral("Nie mogę aktualizować danych wypadku!");
    // A false from the lambda means the accident's own UPDATE was refused; the employee rows are
    // then not attempted.
    const bool saved = core::RunCardSave(changes, failure, [&] {
        if (!dm().DoInsert(sql))
            return false;
        // With the editor's list the difference is written. The whole-list way is for a caller
        // that gives no changes, where the values alone decide which rows remain.
        if (writesEmployees && involved)
            involved->write(id, core::Overwriting(changes));
        else if (writesEmployees && !changes)
            allEmployees.writeAll(id, lines);
        return true;
    });
    return saved ? 1 : -1099;
}

bool LoadAccident(AccidentValues& v, const QString& accidentId) {
    const QString id = accidentId.trimmed();
    if (!isId(id))
        return true;
    QStringList row;
    const bool module = v.Editor == AccidentEditor::Module;
    if (module) {
        row = dm().DoSelect(
            QStringLiteral("SELECT wyp.id_mas_wyp, wyp.przyczyna_wyp, wyp.okolicznosci_wyp, "
                           "wyp.uwagi_wyp, wyp.data_wypadku_wyp, mas.nazwa_mas, mas.opis_mas, "
                           "wyp.id_mas_wyp FROM wypadki wyp, maszyny mas WHERE wyp.id_wyp = ") +
            id + QStringLiteral(" AND mas.id_mas = wyp.id_mas_wyp"));
    } else if (isId(v.MachineId)) {
        // The machine is part of the condition, so an accident stored for another machine is
        // reported as not found in this editor.
        row = dm().DoSelect(
            QStringLiteral("SELECT przyczyna_wyp, okolicznosci_wyp, uwagi_wyp, data_wypadku_wyp "
                           "FROM wypadki WHERE id_wyp = ") +
            id + QStringLiteral(" AND id_mas_wyp = ") + v.MachineId.trimmed());
    }
    // The last element is the row count, so a found accident ends in "1". The size is tested first
    // because row stays empty when the machine editor has no valid machine, and last() must not be
    // called on an empty list.
    if (row.size() < 2 || row.last() != QLatin1String("1")) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę znaleźć informacji o wypadku!"));
        v.Cause.clear();
        v.Circumstances.clear();
        v.Remarks.clear();
        // Date and time fall back to the program clock's present moment instead of becoming blank.
        v.Date = platform::clock::Today();
        v.Time = platform::clock::Now().time();
        v.Employees.clear();
        if (module) {
            v.MachineId.clear();
            v.MachineName.clear();
            v.MachineDescription.clear();
        }
        return false;
    }
    // The module's query puts the machine id in front, which shifts the shared columns by one: the
    // cause is row[1] and the date row[4], against row[0] and row[3] in the machine editor. A
    // column added to either query has to respect these positions.
    const int first = module ? 1 : 0;
    v.Cause = row[first];
    v.Circumstances = row[first + 1];
    v.Remarks = row[first + 2];
    const QString stored = row[first + 3];
    // A text that does not fit the full format is read again as a date from its first ten
    // characters, with midnight as the time. If that fails too, v.Date ends up invalid.
    QDateTime when = QDateTime::fromString(stored, platform::db::dateTimeFormat());
    if (!when.isValid())
        when = QDateTime(QDate::fromString(stored.left(10), platform::db::shortDateFormat()),
                         QTime(0, 0));
    v.Date = when.date();
    v.Time = when.time();
    if (module) {
        v.MachineName = row[5];
        v.MachineDescription = row[6];
        v.MachineId = row[7];
    }
    return true;
}

std::vector<InvolvedEmployee> LoadInvolvedEmployees(const QString& accidentId) {
    std::vector<InvolvedEmployee> employees;
    const QString id = accidentId.trimmed();
    if (!isId(id))
        return employees;
    const auto rows = core::OpenNewQuery(
        QStringLiteral("SELECT pra.id_pra, pra.nazwisko_pra, pra.imie_pra, w2p.opis_w2p, "
                       "w2p.id_w2p FROM pracownicy pra, wyp2pra w2p WHERE pra.id_pra = "
                       "w2p.id_pra_w2p AND w2p.id_wyp_w2p = ") +
        id + QStringLiteral(" ORDER BY pra.nazwisko_pra, w2p.id_w2p"));
    // Rows of one employee with the same note are one line, with the keys of them all.
    for (; rows && !rows->eof(); rows->next()) {
        const InvolvedEmployee row{
            rows->text(0), rows->text(1), rows->text(2), rows->text(3), {rows->text(4)}};
        // The whole list is searched, not just its last line, because rows are ordered by surname
        // and then by id_w2p, so two people sharing a surname can alternate. Rows 4 and 9 of one
        // employee with equal notes become one line with the keys 4 and 9; with different notes
        // they stay two lines.
        const auto same = std::find_if(employees.begin(), employees.end(), [&](const auto& e) {
            return e.EmployeeId == row.EmployeeId && e.Surname == row.Surname &&
                   e.FirstName == row.FirstName && e.Note == row.Note;
        });
        if (same == employees.end())
            employees.push_back(row);
        else
            same->Keys << row.Keys;
    }
    return employees;
}

}  // namespace employees
