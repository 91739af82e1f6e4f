/*
 * Builds the SQL for adding, changing and deleting rows of POMIARY and runs it through core's
 * statement helpers. Adding can also create a reminder and link it to the machine, so its inserts
 * share one write transaction, and a single ok flag decides whether that transaction commits.
 * Changing goes through core::RunCardSave with the columns the card reports as changed, while
 * deleting is one plain statement. Ids pass through core::SqlId before they are joined into a
 * statement, and an empty result means that no write is attempted.
 */
#include "machines/MachineMeasurements.h"

#include <QStringList>

#include "calendar/uPowiadomienia.h"
#include "core/ColumnChanges.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/DbError.h"

namespace machines {

namespace {

// Precondition for every statement sent through here: core::DMMaszyny is set, because the pointer
// is dereferenced without a test.
core::TDMMaszyny& dm() {
    return *core::DMMaszyny;
}

}  // namespace

// Code "A1" and name "Prasa" give "Pomiar maszyny: (A1) Prasa. Powiadomienie dodane
// automatycznie."
QString MeasurementNotificationText(const QString& code, const QString& name) {
    return QStringLiteral("Pomiar maszyny: (") + code + QStringLiteral(") ") + name +
           QStringLiteral(". Powiadomienie dodane automatycznie.");
}

int AddMeasurement(const QString& machineId, const Measurement& m, const QDate& reminder,
                   const QDate& eventDate) {
    const QString machine = core::SqlId(machineId);
    // Reassigned as the work moves on, so that the alert at the end names the step that was
    // reached.
    QString error = QStringLiteral("Nie mogę dodać pomiaru do bazy!");
    int id = -1;
    bool ok = false;
    {
        // The reports of failed statements wait until the transaction has ended.
        core::WriteTransaction transaction(error);
        if (!transaction.isOpen())
            return -1;
        try {
            // Without a usable machine id no insert runs and id stays -1, so the test below turns
            // this case and a failed insert into the same failure.
            if (!machine.isEmpty())
                id = core::InsertGetMaxId(
                    QStringLiteral(" INSERT INTO pomiary ") +
                        QStringLiteral(" (  id_mas_pom, data_pom, data_nast_pom, nr_protokolu_pom, "
                                       "uwagi_pom) ") +
                        QStringLiteral(" VALUES ( ") + machine + QStringLiteral(", ") +
                        core::DateLiteral(m.Date) + QStringLiteral(", ") +
                        core::DateLiteral(m.Next) + QStringLiteral(", ") +
                        core::TextLiteral(m.Protocol) + QStringLiteral(", ") +
                        core::TextLiteral(m.Remarks) + QStringLiteral(" ) "),
                    QStringLiteral("POMIARY"), QStringLiteral("ID_POM"));
            ok = id > 0;
            // An invalid reminder date is how a caller asks for the measurement alone: ok stays
            // true and the commit follows.
            if (ok && reminder.isValid()) {
                const QString type = calendar::GetNotificationTypeId(QStringLiteral("POMIARY"));
                // The type goes into VALUES unquoted, so an empty one would leave a gap between
                // two commas. Stopping here also gives up the measurement inserted above, since
                // the commit is skipped.
                if (type.isEmpty()) {
                    error = QStringLiteral("Nie można dodać powiadomienia do pomiaru!");
                    ok = false;
                } else {
                    error = QStringLiteral("Nie można dodać pomiaru!");
                    // The machine's code and name not read (told) are no blanks in the
                    // reminder's text: nothing is written.
                    const core::DatabaseFailureMark reads;
                    const QString code =
                        core::SelectField(QStringLiteral("maszyny"), QStringLiteral("id_mas"),
                                          machine, QStringLiteral("kod_mas"));
                    // Skipped once the first read has failed; the mark then ends the work below in
                    // either case.
                    const QString name =
                        reads.failed()
                            ? QString()
                            : core::SelectField(QStringLiteral("maszyny"), QStringLiteral("id_mas"),
                                                machine, QStringLiteral("nazwa_mas"));
                    if (reads.failed()) {
                        ok = false;
                    } else {
                        // Today is the date added, eventDate the event and reminder the start. The
                        // last value lies one day back: a reminder added on 10 May is marked 9
                        // May.
                        const int notification = core::InsertGetMaxId(
                            QStringLiteral(" INSERT INTO powiadomienia ") +
                                QStringLiteral(" (   opis_pow,  data_dodania_pow,  "
                                               "data_zdarzenia_pow, "
                                               "data_start_pow, id_tpo_pow, id_spo_pow, "
                                               "czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
                                               "data_zaznaczenia_pow ) ") +
                                QStringLiteral(" VALUES ( ") +
                                core::TextLiteral(MeasurementNotificationText(code, name)) +
                                QStringLiteral(", ") + core::DateLiteral(platform::clock::Today()) +
                                QStringLiteral(", ") + core::DateLiteral(eventDate) +
                                QStringLiteral(", ") + core::DateLiteral(reminder) +
                                QStringLiteral(", ") + type + QStringLiteral(", '1', '1', 1, 1, ") +
                                core::DateLiteral(platform::clock::Today().addDays(-1)) +
                                QStringLiteral(" ) "),
                            QStringLiteral("POWIADOMIENIA"), QStringLiteral("ID_POW"));
                        // The link insert runs only with a real notification id, and both must
                        // succeed for ok to stay true.
                        ok = notification > 0 &&
                             dm().DoInsert(
                                 QStringLiteral(" INSERT INTO mas2pow (id_mas_m2p, id_pow_m2p) "
                                                "VALUES ( ") +
                                 machine + QStringLiteral(", ") + QString::number(notification) +
                                 QStringLiteral(" ) "));
                    }
                }
            }
        } catch (const platform::db::DbError&) {
            // Only the flag is set here, so that a database error takes the same way out as a
            // refused statement.
            ok = false;
        }
        // With ok false the commit is skipped and the block's end closes the transaction before
        // the alert below is shown. A commit that fails returns -1 without that alert.
        if (ok && !transaction.commit())
            return -1;
    }
    if (ok)
        return id;
    core::ShowAlert(core::AlertError, error);
    return -1;
}

bool UpdateMeasurement(const QString& measurementId, const Measurement& m,
                       const core::ColumnChanges* changes) {
    const QString id = core::SqlId(measurementId);
    // A column whose field nobody changed keeps what is stored (a date with its time, none).
    const QStringList all = {
        QStringLiteral("data_pom = ") + core::DateLiteral(m.Date),
        QStringLiteral("data_nast_pom = ") + core::DateLiteral(m.Next),
        QStringLiteral("nr_protokolu_pom = ") + core::TextLiteral(m.Protocol),
        QStringLiteral("uwagi_pom = ") + core::TextLiteral(m.Remarks),
    };
    // A null changes means that all four assignments are written.
    const QStringList assignments =
        changes ? changes->assignmentsOf(all, QStringLiteral("id_pom")) : all;
    const QString failure = QStringLiteral("Nie mogę zapisać zmian pomiaru!");
    // A text that is no integer is told with the same message as a failed save, and RunCardSave is
    // never entered.
    if (id.isEmpty()) {
        core::ShowAlert(core::AlertError, failure);
        return false;
    }
    // The card's check: another workstation's change of what this clerk changed asks first.
    return core::RunCardSave(changes, failure, [&] {
        // The statement is put together only when RunCardSave calls this function, and the answer
        // tells it whether the update went through.
        return dm().DoUpdate(QStringLiteral(" UPDATE POMIARY SET ") +
                             assignments.join(QStringLiteral(", ")) +
                             QStringLiteral(" where id_pom = ") + id + QStringLiteral(" "));
    });
}

bool DeleteMeasurement(const QString& measurementId) {
    const QString id = core::SqlId(measurementId);
    // The empty id is tested first: without it the statement would end in a bare "id_pom =". This
    // case returns false with no message from here.
    return !id.isEmpty() && dm().DoUpdate(QStringLiteral(" delete from pomiary where id_pom = ") +
                                          id + QStringLiteral(" "));
}

}  // namespace machines
