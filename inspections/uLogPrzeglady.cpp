/*
 * Saves, deletes and recomputes inspections and generates series of planned ones. Editor values
 * become SQL through the literal helpers and the two statement builders; the public operations run
 * that SQL in a core::WriteTransaction together with the calendar events, reminders, service
 * request and reservations that depend on it. An empty DATA_WYK_PRZ marks an inspection as still
 * open, and ID_PRZ_PRZ ties a copy to its source. Database reads that may fail quietly are
 * bracketed by core::DatabaseFailureMark, so that a failed read is not mistaken for an empty
 * result.
 */
#include "inspections/uLogPrzeglady.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "calendar/uKalendarzSync.h"
#include "calendar/uPowiadomienia.h"
#include "core/ColumnChanges.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/MessageHooks.h"
#include "core/SaveCheck.h"
#include "core/UndoneRecords.h"
#include "core/WriteTransaction.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "maintenance/uLogUstawienia.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/JetValue.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"

namespace inspections {

namespace {

using core::TStringMap;

// An invalid date gives an empty text. GenerateSeries parses the result back with the same format,
// so both sides must keep using shortDateFormat.
QString dateText(const QDate& date) {
    return date.toString(platform::db::shortDateFormat());
}

// The trimmed text when it is an integer, else the fallback: ids and counts written
// unquoted.
QString numberOr(const QString& text, const QString& fallback) {
    // For example " 7 " gives "7", while "1.5" and a blank give the fallback. Zero and negative
    // numbers pass, so a caller that needs a real record id has to test with isId as well.
    const QString trimmed = text.trimmed();
    bool ok = false;
    trimmed.toLongLong(&ok);
    return ok ? trimmed : fallback;
}

bool isId(const QString& text) {
    return core::IsPositiveId(text.trimmed()) == 1;
}

// The edit's number in the general number format, 0 when it is not a number.
QString num(const QString& text) {
    double value = 0;
    if (!platform::db::parseNumber(text, value, true))
        value = 0;
    // Formatting the parsed number again gives every amount the same form, however it was typed.
    return platform::db::formatNumber(value);
}

QString zeroIfEmpty(const QString& text) {
    // Only a blank text is replaced; any other text goes back as it came, spaces included.
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text;
}

// The counter edit as typed, every digit kept; -1 when it is not a number.
double counterValue(const QString& text) {
    return core::ParseFloatAnySeparator(text.trimmed(), -1.0);
}

QString counterLiteral(const QString& text) {
    const double value = counterValue(text);
    // Both an unreadable counter, which arrives as -1, and a typed negative one are stored as
    // NULL, while a typed 0 is kept as a real reading. ValidateInspection has asked the clerk
    // about such a value before it gets here.
    if (value < 0)
        return QStringLiteral("NULL");
    return core::NumberLiteral(value);
}

QString warrantyText(const QString& warranty) {
    // The comparison is exact, so a differently written or blank warranty is stored as "brak".
    if (warranty == QLatin1String("gwarancyjny") || warranty == QLatin1String("pogwarancyjny"))
        return warranty;
    return QStringLiteral("brak");
}

QString doneLiteral(const InspectionValues& v) {
    // The Done flag decides, and DoneDate is ignored without it. The NULL matters beyond this
    // column: the reminder, request and series code recognise an open inspection by it.
    return v.Done ? core::DateLiteral(v.DoneDate) : QStringLiteral("NULL");
}

QString receiverId(const InspectionValues& v) {
    // Only a text that is no integer falls back to the system employee; a "0" is kept. Finding
    // that employee may read the database, which is why both saves build their statement under a
    // failure mark.
    const QString id = numberOr(v.ReceiverId, QString());
    return id.isEmpty() ? numberOr(core::SystemEmployeeId(), QStringLiteral("0")) : id;
}

core::TDMMaszyny& dm() {
    // Requires core::DMMaszyny to be set, as it is dereferenced without a test.
    return *core::DMMaszyny;
}

QString insertStatement(const InspectionValues& v) {
    // columns and values are matched by position alone. A new column must be added at the same
    // place in both lists, or every later value lands in the wrong column.
    QStringList columns{QStringLiteral("id_mas_prz"),
                        QStringLiteral("data_prz"),
                        QStringLiteral("data_nastepnego_prz"),
                        QStringLiteral("wykonawca_prz"),
                        QStringLiteral("uwagi_prz"),
                        QStringLiteral("zakres_prz"),
                        QStringLiteral("wykonane_prace_prz"),
                        QStringLiteral("dopuszczenie_prz"),
                        QStringLiteral("wymagane_naprawy_prz"),
                        QStringLiteral("gwarancja_prz"),
                        QStringLiteral("id_tprz_prz"),
                        QStringLiteral("czas_prz"),
                        QStringLiteral("koszt_prz"),
                        QStringLiteral("nr_faktury_prz"),
                        QStringLiteral("koszt_waluta_prz"),
                        QStringLiteral("waluta_prz"),
                        QStringLiteral("fk_knt"),
                        QStringLiteral("koszt_czesci_prz"),
                        QStringLiteral("koszt_rob_prz"),
                        QStringLiteral("czas_pos_prz")};
    // Ids pass through numberOr and the minutes come from integers, so those may stand unquoted;
    // free text and typed amounts are written as text literals.
    QStringList values{
        core::TextLiteral(v.MachineId),
        core::DateLiteral(v.LastDoneDate),
        core::DateLiteral(v.PlannedDate),
        QStringLiteral("UCASE(") + core::TextLiteral(v.PerformerNames[0].trimmed().toUpper()) +
            QLatin1Char(')'),
        core::TextLiteral(v.Orders.trimmed()),
        core::TextLiteral(v.Scope.trimmed()),
        core::TextLiteral(v.WorkDone.trimmed()),
        core::TextLiteral(v.Admitted ? QStringLiteral("Tak") : QStringLiteral("Nie")),
        core::TextLiteral(v.RequiredRepairs.trimmed()),
        core::TextLiteral(warrantyText(v.Warranty)),
        numberOr(v.TypeId, QStringLiteral("1")),
        QString::number(v.DurationMinutes),
        core::TextLiteral(zeroIfEmpty(v.TotalCost)),
        core::TextLiteral(v.InvoiceNumber),
        core::TextLiteral(zeroIfEmpty(v.ForeignCost)),
        core::TextLiteral(v.Currency),
        numberOr(v.FirmId, QStringLiteral("1")),
        core::TextLiteral(zeroIfEmpty(v.PartsCost)),
        core::TextLiteral(zeroIfEmpty(v.LabourCost)),
        QString::number(v.DowntimeMinutes)};
    // The first performer's name is already in the fixed part, so this loop starts at index 1,
    // which writes wykonawca2_prz.
    for (int i = 1; i < 5; ++i) {
        columns << QStringLiteral("wykonawca%1_prz").arg(i + 1);
        values << core::TextLiteral(v.PerformerNames[i].trimmed());
    }
    for (int i = 0; i < 5; ++i) {
        columns << QStringLiteral("czas_wykonawca%1_prz").arg(i + 1);
        values << core::TextLiteral(QString::number(v.PerformerMinutes[i]));
    }
    for (int i = 0; i < 5; ++i) {
        columns << QStringLiteral("dolicz_czas_wykonawca%1_prz").arg(i + 1);
        values << core::TextLiteral(v.PerformerCounted[i] ? QStringLiteral("1")
                                                          : QStringLiteral("0"));
    }
    for (int i = 0; i < 5; ++i) {
        columns << QStringLiteral("id_wyk%1_prz").arg(i + 1);
        values << core::TextLiteral(numberOr(v.PerformerIds[i], QStringLiteral("0")));
    }
    columns << QStringLiteral("id_udtknt_prz") << QStringLiteral("id_zgl_prz")
            << QStringLiteral("data_wyk_prz") << QStringLiteral("data_zm")
            << QStringLiteral("login_zm") << QStringLiteral("remont_prz")
            << QStringLiteral("KOSZT_FAK_PRZ") << QStringLiteral("DATA_ZATRZYMANIA_PRZ")
            << QStringLiteral("ID_PRAODB_PRZ");
    // These values follow the nine columns just added, in the same order. The change stamp is
    // today's date and the login from the editor.
    values << core::TextLiteral(numberOr(v.InspectorId, QStringLiteral("1")))
           << core::TextLiteral(numberOr(v.RequestId, QStringLiteral("0"))) << doneLiteral(v)
           << core::DateLiteral(platform::clock::Today()) << core::TextLiteral(v.Login)
           << (v.Overhaul ? QStringLiteral("true") : QStringLiteral("false"))
           << core::TextLiteral(num(v.InvoiceCost)) << core::DateLiteral(v.StopDate)
           << receiverId(v);
    // Four amounts are written here and the fifth with the next group; the index is zero-based, so
    // PerformerAmounts[4] belongs to KWOTAPRA5_PRZ.
    for (int i = 0; i < 4; ++i) {
        columns << QStringLiteral("KWOTAPRA%1_PRZ").arg(i + 1);
        values << core::TextLiteral(num(v.PerformerAmounts[i]));
    }
    columns << QStringLiteral("ZATWIERDZONO_PRZ") << QStringLiteral("KWOTAPRA5_PRZ")
            << QStringLiteral("STAN_LICZNIKA_PRZ");
    values << (v.Approved ? QStringLiteral("-1") : QStringLiteral("0"))
           << core::TextLiteral(num(v.PerformerAmounts[4])) << counterLiteral(v.CounterReading);
    return QStringLiteral(" INSERT INTO przeglady ( ") + columns.join(QStringLiteral(", ")) +
           QStringLiteral(" ) VALUES ( ") + values.join(QStringLiteral(", ")) +
           QStringLiteral(" ) ");
}

// The update keeps the editor's forms: performers II to V untrimmed, the invoice number
// trimmed. Amounts go in quoted, since a decimal comma cannot stand unquoted.
// columns, when given, receives the names of the columns written.
// The update of an inspection; with changes, a column not among them is left out, but the
// change stamp.
QString updateStatement(const InspectionValues& v, const QString& recordId,
                        QStringList* columns = nullptr,
                        const core::ColumnChanges* changes = nullptr) {
    QStringList set;
    // Every column goes through this one filter, so a column added to the update respects the
    // clerk's list of changes without further code. The two stamp columns bypass it, and therefore
    // the SET list is never empty, even when nothing else changed.
    const auto add = [&](const QString& column, const QString& value) {
        // The comparison is case sensitive, so the stamp columns have to be passed to add in
        // exactly this lower-case spelling.
        const bool stamp =
            column == QLatin1String("data_zm") || column == QLatin1String("login_zm");
        if (!stamp && !core::Writes(changes, column))
            return;
        set << column + QStringLiteral(" = ") + value;
        if (columns)
            *columns << column;
    };
    add(QStringLiteral("zatwierdzono_prz"),
        v.Approved ? QStringLiteral("-1") : QStringLiteral("0"));
    add(QStringLiteral("id_mas_prz"), core::TextLiteral(v.MachineId));
    add(QStringLiteral("data_prz"), core::DateLiteral(v.LastDoneDate));
    add(QStringLiteral("data_nastepnego_prz"), core::DateLiteral(v.PlannedDate));
    add(QStringLiteral("wykonawca_prz"),
        QStringLiteral("UCASE(") + core::TextLiteral(v.PerformerNames[0].trimmed().toUpper()) +
            QLatin1Char(')'));
    add(QStringLiteral("uwagi_prz"), core::TextLiteral(v.Orders.trimmed()));
    add(QStringLiteral("zakres_prz"), core::TextLiteral(v.Scope.trimmed()));
    add(QStringLiteral("wykonane_prace_prz"), core::TextLiteral(v.WorkDone.trimmed()));
    add(QStringLiteral("dopuszczenie_prz"),
        core::TextLiteral(v.Admitted ? QStringLiteral("Tak") : QStringLiteral("Nie")));
    add(QStringLiteral("wymagane_naprawy_prz"), core::TextLiteral(v.RequiredRepairs.trimmed()));
    add(QStringLiteral("gwarancja_prz"), core::TextLiteral(warrantyText(v.Warranty)));
    add(QStringLiteral("id_tprz_prz"), core::TextLiteral(numberOr(v.TypeId, QStringLiteral("1"))));
    add(QStringLiteral("fk_knt"), numberOr(v.FirmId, QStringLiteral("1")));
    add(QStringLiteral("koszt_prz"), core::TextLiteral(v.TotalCost));
    add(QStringLiteral("czas_prz"), QString::number(v.DurationMinutes));
    add(QStringLiteral("nr_faktury_prz"), core::TextLiteral(v.InvoiceNumber.trimmed()));
    add(QStringLiteral("koszt_waluta_prz"), core::TextLiteral(v.ForeignCost));
    add(QStringLiteral("waluta_prz"), core::TextLiteral(v.Currency));
    add(QStringLiteral("koszt_czesci_prz"), core::TextLiteral(v.PartsCost));
    add(QStringLiteral("koszt_rob_prz"), core::TextLiteral(v.LabourCost));
    for (int i = 1; i < 5; ++i)
        add(QStringLiteral("wykonawca%1_prz").arg(i + 1), core::TextLiteral(v.PerformerNames[i]));
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("czas_wykonawca%1_prz").arg(i + 1),
            QString::number(v.PerformerMinutes[i]));
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("ID_WYK%1_PRZ").arg(i + 1),
            numberOr(v.PerformerIds[i], QStringLiteral("0")));
    add(QStringLiteral("ID_UDTKNT_PRZ"), numberOr(v.InspectorId, QStringLiteral("1")));
    add(QStringLiteral("ID_ZGL_PRZ"), numberOr(v.RequestId, QStringLiteral("0")));
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("dolicz_czas_wykonawca%1_prz").arg(i + 1),
            core::TextLiteral(v.PerformerCounted[i] ? QStringLiteral("1") : QStringLiteral("0")));
    add(QStringLiteral("czas_pos_prz"), QString::number(v.DowntimeMinutes));
    add(QStringLiteral("data_wyk_prz"), doneLiteral(v));
    add(QStringLiteral("data_zm"), core::DateLiteral(platform::clock::Today()));
    add(QStringLiteral("login_zm"), core::TextLiteral(v.Login));
    add(QStringLiteral("remont_prz"),
        v.Overhaul ? QStringLiteral("true") : QStringLiteral("false"));
    add(QStringLiteral("KOSZT_FAK_PRZ"), core::TextLiteral(num(v.InvoiceCost)));
    add(QStringLiteral("data_zatrzymania_prz"), core::DateLiteral(v.StopDate));
    add(QStringLiteral("ID_PRAODB_PRZ"), receiverId(v));
    // All five amounts fit one loop here, since an update names each column beside its value and
    // no order has to match.
    for (int i = 0; i < 5; ++i)
        add(QStringLiteral("KWOTAPRA%1_PRZ").arg(i + 1),
            core::TextLiteral(num(v.PerformerAmounts[i])));
    add(QStringLiteral("STAN_LICZNIKA_PRZ"), counterLiteral(v.CounterReading));
    // recordId is pasted in unquoted; the caller must have checked it as a positive id, as
    // UpdateInspection does.
    return QStringLiteral(" UPDATE przeglady ") + QStringLiteral(" SET ") +
           set.join(QStringLiteral(", ")) + QStringLiteral(" WHERE id_prz = ") + recordId +
           QLatin1Char(' ');
}

QString notificationText(const QString& machineCode, const QString& machineName) {
    return QStringLiteral("Przegląd maszyny: (") + machineCode + QStringLiteral(") ") +
           machineName + QStringLiteral(". Powiadomienie dodane automatycznie.");
}

// The reminder statement, added on the given day and marked the day before; typeId may be
// empty, which makes the statement fail. sourceId, when given, links it to its inspection. An
// invalid event or start day stores no day.
QString notificationInsert(const QString& text, const QDate& added, const QDate& eventDate,
                           const QDate& startDate, const QString& typeId, const QString& sourceId) {
    // The column and value texts grow in step, and the optional id_typ_pow is inserted at the same
    // point of both. Each part ends with a comma, so the last piece has to be the one without.
    QString columns = QStringLiteral(
        "opis_pow, data_dodania_pow, data_zdarzenia_pow, data_start_pow, id_tpo_pow, ");
    QString values = core::TextLiteral(text) + QStringLiteral(", ") + core::DateLiteral(added) +
                     QStringLiteral(", ") + core::DateLiteral(eventDate) + QStringLiteral(", ") +
                     core::DateLiteral(startDate) + QStringLiteral(", ") + typeId +
                     QStringLiteral(", ");
    // CloseInspectionNotification and DeleteInspection find a reminder by this id together with
    // its type, so a reminder added without it is not reached by them.
    if (!sourceId.isEmpty()) {
        columns += QStringLiteral("id_typ_pow, ");
        values += sourceId + QStringLiteral(", ");
    }
    columns += QStringLiteral(
        "id_spo_pow, czestotliwosc_pow, id_cpo_pow, zawsze_pow, data_zaznaczenia_pow");
    // A reminder added on 10 March is marked 9 March. It starts with id_spo_pow 1, which closing
    // the inspection's reminder later changes to 2.
    values += QStringLiteral("'1', '1', 1, 1, ") + core::DateLiteral(added.addDays(-1));
    return QStringLiteral(" INSERT INTO powiadomienia ( ") + columns +
           QStringLiteral(" ) VALUES ( ") + values + QStringLiteral(" ) ");
}

QString machineLinkInsert(const QString& machineId, const QString& notificationId) {
    // Both ids stand unquoted, so callers pass only numbers they have already checked.
    return QStringLiteral(" INSERT INTO mas2pow (id_mas_m2p, id_pow_m2p) VALUES ( ") + machineId +
           QStringLiteral(", ") + notificationId + QStringLiteral(" ) ");
}

QString inspectionNotificationTypeId() {
    return calendar::GetNotificationTypeId(InspectionNotificationType);
}

bool readInspection(const QString& id, TStringMap& row) {
    // An id that is not positive, a missing row and a failed read all give false. Callers for whom
    // the difference matters keep a DatabaseFailureMark around the call. The row map is filled
    // only from a query for exactly one key.
    if (!isId(id))
        return false;
    return core::SelectToMap(&row, QStringLiteral(" select * from przeglady where id_prz = ") +
                                       id.trimmed() + QLatin1Char(' ')) == 1;
}

}  // namespace

WarehouseServiceSlots& WarehouseServices() {
    // One set of slots serves the whole program and is created at the first call. A slot may be
    // empty, so each use in this file tests it before calling.
    static WarehouseServiceSlots services;
    return services;
}

// Returns false when the save must not go on. A missing machine is refused outright, while the
// other two findings are questions that the clerk can answer with yes to continue.
bool ValidateInspection(const InspectionValues& v) {
    const QString machine = v.MachineId.trimmed();
    if (v.MachineName.trimmed().isEmpty() || machine.isEmpty() || machine == QLatin1String("0")) {
        core::ShowAlert(
            core::AlertWarning,
            QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste! Proszę wskazać maszynę"));
        return false;
    }
    // The conditions run from left to right, so the question appears only when it applies. A
    // downtime of 30 against a duration of 60 asks, equal times do not, and an inspection with a
    // positive LineInspectionId is not asked about at all.
    if (v.DowntimeMinutes < v.DurationMinutes && !isId(v.LineInspectionId) &&
        core::ShowAlert(
            core::AlertQuestion,
            QStringLiteral(
                "Czas przestoju jest krótszy niż czas przeglądu! Czy chcesz kontynuować?")) !=
            core::AlertYes) {
        return false;
    }
    // A blank counter passes without a question. After a yes the unreadable or negative reading is
    // stored as NULL by counterLiteral.
    if (!v.CounterReading.trimmed().isEmpty() && counterValue(v.CounterReading) < 0 &&
        core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Niepoprawna wartość pola stan licznika!")) !=
            core::AlertYes) {
        return false;
    }
    return true;
}

// Returns 1 when saved, -7099 when validation stopped it and -1099 for other failures. resultId is
// set as soon as the row has its id, before the later steps, so a caller should go by the return
// code and not by resultId.
int InsertInspection(const InspectionValues& values, QString& resultId) {
    if (!ValidateInspection(values))
        return -7099;
    // Validation rejects only a blank or "0" machine; a text such as "abc" gets through it and is
    // stopped here, before it can reach the unquoted id in the statements below.
    if (!isId(values.MachineId)) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można dodać przeglądu do bazy danych!"));
        return -1099;
    }
    const QString machineId = values.MachineId.trimmed();
    // The receiver the statement names for no one chosen is the system employee: not read
    // (told), nothing is written.
    const core::DatabaseFailureMark reads;
    // Built before the transaction opens, so a failed read of the receiver ends the call without
    // anything to roll back.
    const QString insert = insertStatement(values);
    if (reads.failed())
        return -1099;
    core::WriteTransaction transaction(QStringLiteral("Nie można dodać przeglądu do bazy danych!"));
    if (!transaction.isOpen())
        return -1099;
    // The transaction is cancelled before the box opens, so no write waits for the clerk to
    // answer. The returned code lets each step leave with a single return.
    const auto fail = [&transaction](const QString& text) {
        transaction.cancel();
        core::ShowAlert(core::AlertError, text);
        return -1099;
    };
    try {
        if (!dm().DoInsert(insert))
            return fail(QStringLiteral("Nie można dodać przeglądu do bazy danych!"));
        // The id is needed by every later step: the events, the reminder, the request and the
        // history. Without a positive one the inserted row is rolled back.
        const int newId = core::LastIdentity(QStringLiteral("PRZEGLADY"));
        resultId = newId > 0 ? QString::number(newId) : QString();
        if (newId <= 0)
            return fail(QStringLiteral("Nie można dodać przeglądu!"));
        calendar::SyncInspectionEvents(resultId);

        const QString typeId = inspectionNotificationTypeId();
        // Checked for done inspections as well, although only open ones get a reminder: without
        // the type the add is rolled back either way.
        if (typeId.isEmpty())
            return fail(QStringLiteral("Nie można dodać przeglądu!"));
        // The inspection's own follow-ups read before they write: a read that failed (told) is
        // no blank code, no request to leave open; the add is rolled back.
        const core::DatabaseFailureMark ownReads;
        // Only an open inspection gets a reminder, as a done one has nothing left to announce. The
        // reminder and its machine link are two inserts, and a failure of either rolls back the
        // inspection too.
        if (!values.Done) {
            const QString code =
                core::SelectField(QStringLiteral("maszyny"), QStringLiteral("id_mas"), machineId,
                                  QStringLiteral("kod_mas"));
            if (ownReads.failed())
                return fail(QStringLiteral("Nie można dodać przeglądu!"));
            if (!dm().DoInsert(notificationInsert(notificationText(code, values.MachineName),
                                                  platform::clock::Today(), values.PlannedDate,
                                                  values.ReminderDate, typeId, resultId))) {
                return fail(QStringLiteral("Nie można dodać przeglądu!"));
            }
            const int notificationId = core::LastIdentity(QStringLiteral("POWIADOMIENIA"));
            if (notificationId <= 0 ||
                !dm().DoInsert(machineLinkInsert(machineId, QString::number(notificationId)))) {
                return fail(QStringLiteral("Nie można dodać przeglądu!"));
            }
        }
        // It reads the stored row for the done date and request, so it has to follow the insert;
        // for an open inspection it changes nothing.
        MarkRequestDone(resultId);
        if (ownReads.failed())
            return fail(QStringLiteral("Nie można dodać przeglądu!"));
        core::AddHistory(core::HA_ADDED, core::HM_INSPECTION, resultId, resultId);
        if (!transaction.commit())
            return -1099;
    } catch (const platform::db::DbError&) {
        return fail(QStringLiteral("Nie można dodać przeglądu!"));
    }
    // Told only after the commit, when the reminder really is in the database.
    if (!values.Done)
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral("Zostało ustawione powiadomienie o następnym przeglądzie."));
    return 1;
}

int UpdateInspection(const InspectionValues& values, const QString& recordId,
                     const core::TStringMap& openedRow, const core::ColumnChanges* changes) {
    // Returns 1 when saved, -7099 when validation stopped it and otherwise a negative failure
    // code. With changes given, only the changed columns and the stamp are written.
    if (!ValidateInspection(values))
        return -7099;
    const QString id = recordId.trimmed();
    const auto failed = [] {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można aktualizować danych przeglądu!"));
        return -1099;
    };
    // Both ids must be positive: the record id ends up unquoted in the WHERE clause and in each
    // follow-up.
    if (!isId(id) || !isId(values.MachineId))
        return failed();
    // The offer reads the inspection, its reservations and the next one of its series: not
    // read (told) is no offer declined, and the save stops.
    const core::DatabaseFailureMark reads;
    // The question is asked before the save opens its transaction, so the write lock is not held
    // while the clerk decides. An empty answer means that no copy is wanted.
    const QString copyTarget = OfferReservationsCopy(id, openedRow, values.Done);
    if (reads.failed())
        return -1099;
    QStringList copiedParts;
    // The same failure mark is tested a second time because building the statement may read the
    // system employee.
    const QString sql = updateStatement(values, id, nullptr, changes);
    if (reads.failed())
        return -1099;
    // With the editor's check, the write lock is taken first and another workstation's change
    // since the editor loaded the inspection, of what this clerk changed, stops the save.
    core::SaveCheck* check = changes ? changes->check() : nullptr;
    // Kept as a function so that RunCheckedSave can run it. It returns 1 when saved, 0 when the
    // check stopped the save and a negative code when it failed.
    const auto save = [&] {
        core::WriteTransaction transaction(changes, QString());
        if (!transaction.isOpen())
            return transaction.stopped() ? 0 : failed();
        try {
            // The update comes first, because the steps after it read the inspection back from the
            // database and act on the done date it now holds.
            if (!dm().DoUpdate(sql)) {
                transaction.cancel();
                return failed();
            }
            calendar::SyncInspectionEvents(id);
            // Its own follow-ups read before they write: a read that failed (told) is no
            // reminder or request to leave open; the save rolls back.
            const core::DatabaseFailureMark ownReads;
            // Both calls do nothing while the stored inspection is open, so they can follow each
            // save without a test here.
            CloseInspectionNotification(id);
            MarkRequestDone(id);
            if (ownReads.failed()) {
                transaction.cancel();
                return failed();
            }
            // The copy the clerk asked for is part of the save: not made (told by the copy),
            // nothing is saved.
            if (!copyTarget.isEmpty() &&
                CopyInspectionReservations(id, copyTarget, &copiedParts) < 0) {
                transaction.cancel();
                return -1099;
            }
            core::AddHistory(core::HA_CHANGED, core::HM_INSPECTION, id, id);
            // Stopped by the check: told or asked next.
            if (!transaction.commit())
                return transaction.stopped() ? 0 : failed();
        } catch (const platform::db::DbError&) {
            transaction.cancel();
            return failed();
        }
        return 1;
    };
    // A save that still ends as stopped is reported to the caller as -1099, so the 0 does not
    // leave this method.
    const int saved = core::RunCheckedSave(check, save);
    if (saved != 1)
        return saved == 0 ? -1099 : saved;
    // The stock checks wait until the save is committed, which is why the copy handed its parts
    // back through copiedParts instead of checking them itself.
    if (const auto& stockCheck = WarehouseServices().CheckReservedAgainstStock) {
        for (const QString& part : copiedParts)
            stockCheck(part);
    }
    return 1;
}

// Finds the machine's latest done date strictly before limit, or the latest of all when limit is
// empty. With none found it returns limit itself, or today when there is no limit, so the caller
// always gets a date text to show.
QString LastDoneDateBefore(const QString& machineId, const QString& limit) {
    const QString machine = numberOr(machineId, QStringLiteral("0"));
    QString sql =
        QStringLiteral(" select max( data_wyk_prz ) as DATAP from przeglady where id_mas_prz = ") +
        machine + QStringLiteral(" and data_wyk_prz is not null ");
    // The iif keeps CDATE away from rows without a done date. The comparison excludes the limit
    // day itself, so an inspection done on that day is not its own predecessor.
    if (!limit.isEmpty()) {
        sql += QStringLiteral(
                   " and iif ( data_wyk_prz is null , false  , CDATE ( data_wyk_prz ) < CDATE( ") +
               core::TextLiteral(limit) + QStringLiteral(" ) ) ");
    }
    TStringMap row;
    core::SelectToMap(&row, sql);
    const QString found = core::PeekMapValue(&row, QStringLiteral("DATAP"));
    if (found.isEmpty())
        return limit.isEmpty() ? dateText(platform::clock::Today()) : limit;
    // Ten characters hold an ISO day, so "2024-01-31 00:00:00" becomes "2024-01-31".
    return found.left(10);
}

// Returns 0 when the inspection is not found or still open, -1 when the reminder type has no
// number, and otherwise what RunSql returns. It reads the stored done date, so it must run after
// the inspection has been saved.
int CloseInspectionNotification(const QString& inspectionId) {
    TStringMap row;
    if (!readInspection(inspectionId, row))
        return 0;
    const QString done = core::PeekMapValue(&row, QStringLiteral("DATA_WYK_PRZ"));
    if (done.isEmpty())
        return 0;
    const QString typeId = numberOr(inspectionNotificationTypeId(), QString());
    if (typeId.isEmpty())
        return -1;
    // The reminder's mark day becomes the day the inspection was done, not today. It is matched by
    // type as well as by inspection id, because id_typ_pow alone could belong to a reminder of
    // another kind.
    return core::RunSql(
        QStringLiteral("update powiadomienia set data_zaznaczenia_pow = ") +
        core::TextLiteral(done) + QStringLiteral(", id_spo_pow = 2 where id_tpo_pow =") + typeId +
        QStringLiteral(" and id_typ_pow = ") + inspectionId.trimmed() + QLatin1Char(' '));
}

void MarkRequestDone(const QString& inspectionId) {
    TStringMap row;
    if (!readInspection(inspectionId, row))
        return;
    const QString request = core::PeekMapValue(&row, QStringLiteral("ID_ZGL_PRZ"));
    // Nothing happens unless the inspection is done and came from a request; an ID_ZGL_PRZ of 0
    // fails the id test.
    if (core::PeekMapValue(&row, QStringLiteral("DATA_WYK_PRZ")).isEmpty() || !isId(request))
        return;
    dm().DoUpdate(QStringLiteral(" update zgloszenie set wykonano_zgl = true where id_zgl = ") +
                  request.trimmed());
    // The event is brought up to date after the request, so it is built from the new state.
    calendar::SyncRequestEvent(request.trimmed());
}

// Returns the id of the inspection that should receive the reservations, or an empty text for no
// copy. It changes nothing itself; UpdateInspection makes the copy inside its own save.
QString OfferReservationsCopy(const QString& inspectionId, const core::TStringMap& openedRow,
                              bool savedAsDone) {
    TStringMap row;
    // Asks only when this save turns an open inspection into a done one. openedRow holds the state
    // from when the editor loaded it, so saving an already done inspection again does not repeat
    // the question.
    if (!savedAsDone || !readInspection(inspectionId, row) ||
        !core::PeekMapValue(&openedRow, QStringLiteral("DATA_WYK_PRZ")).isEmpty()) {
        return QString();
    }
    const QString id = inspectionId.trimmed();
    // Only the number of rows matters here, so no map is passed for them.
    if (core::SelectToMap(nullptr, QStringLiteral(" select * from rezerwacje where "
                                                  "id_napprz_rez = ") +
                                       id + QStringLiteral(" and typ_rez = 'P' ")) < 1) {
        return QString();
    }
    // With nothing planned this is "0", which readInspection refuses, and the offer ends without a
    // question.
    const QString next = NextPlannedInspectionInSeries(id);
    TStringMap nextRow;
    if (!readInspection(next, nextRow))
        return QString();
    const QString question =
        QStringLiteral("Czy chcesz skopiować rezerwacje do następnego przeglądu nr ") +
        core::PeekMapValue(&nextRow, QStringLiteral("ID_PRZ")) +
        QStringLiteral(" zaplanowanego na ") +
        core::PeekMapValue(&nextRow, QStringLiteral("DATA_NASTEPNEGO_PRZ")) + QStringLiteral(" ?");
    return core::ShowAlert(core::AlertQuestion, question) == core::AlertYes ? next : QString();
}

// Returns the number of reservations copied, 0 when an id is not positive or no warehouse service
// is registered, and -1 on failure. A caller that passes copiedParts takes over the stock checks,
// to be run once its own write is committed.
int CopyInspectionReservations(const QString& sourceId, const QString& targetId,
                               QStringList* copiedParts) {
    const WarehouseServiceSlots& warehouse = WarehouseServices();
    if (!isId(sourceId) || !isId(targetId) || !warehouse.IsWarehouseActive)
        return 0;
    // Whole or nothing: a reservation, the reserver or a warehouse's state not read stops the
    // copy as a failed insert does, told once after the rollback.
    const QString copyFailed =
        QStringLiteral("Nie można skopiować rezerwacji do przeglądu nr ") + targetId.trimmed();
    core::WriteTransaction transaction(copyFailed);
    if (!transaction.isOpen())
        return -1;
    QStringList parts;
    try {
        platform::db::Query reservations(&dm().ADOConnection);
        reservations.setSql(QStringLiteral(" select * from  REZERWACJE where id_NAPPRZ_rez = ") +
                            sourceId.trimmed() + QStringLiteral(" and TYP_REZ = 'P' "));
        reservations.open();
        // All source rows are gathered before the first insert, so the reading is finished when
        // new rows enter the same table.
        std::vector<TStringMap> rows;
        for (; !reservations.eof(); reservations.next()) {
            TStringMap row;
            core::RecordToMap(reservations, &row);
            rows.push_back(std::move(row));
        }
        const QString reserver = numberOr(core::ReadSystemEmployeeId(), QStringLiteral("0"));
        for (const TStringMap& row : rows) {
            const QString warehouseId = core::PeekMapValue(&row, QStringLiteral("ID_MGZ_REZ"));
            // The warehouse's own check is quiet: not read is no inactive warehouse.
            const core::DatabaseFailureMark stateRead;
            const bool active = warehouse.IsWarehouseActive(warehouseId);
            if (stateRead.failed()) {
                transaction.fail();
                return -1;
            }
            // Reservations in an inactive warehouse are passed over without a word, so fewer rows
            // than the source has can still be a success.
            if (!active)
                continue;
            const QString part = core::PeekMapValue(&row, QStringLiteral("ID_CZE_REZ"));
            // The values are finished SQL, hence the inner quotes. WYDANE_REZ is 'NIE' whatever
            // the source row holds, and the reserver is the system employee rather than the one
            // who made the original reservation.
            const TStringMap values{
                {QStringLiteral("TYP_REZ"), QStringLiteral("'P'")},
                {QStringLiteral("ID_NAPPRZ_REZ"), targetId.trimmed()},
                {QStringLiteral("SZTUK_REZ"),
                 core::TextLiteral(core::PeekMapValue(&row, QStringLiteral("SZTUK_REZ")))},
                {QStringLiteral("WYDANE_REZ"), QStringLiteral("'NIE'")},
                {QStringLiteral("ID_CZE_REZ"), numberOr(part, QStringLiteral("0"))},
                {QStringLiteral("ID_MGZ_REZ"), numberOr(warehouseId, QStringLiteral("0"))},
                {QStringLiteral("ID_OS_REZ"), reserver}};
            if (core::InsertMapGetId(values, QStringLiteral("REZERWACJE"),
                                     QStringLiteral("ID_REZ")) <= 0) {
                transaction.fail();
                return -1;
            }
            // One entry per inserted row, so a part reserved twice appears twice and the size
            // equals the number of copies.
            parts << part;
        }
    } catch (const platform::db::DbError& e) {
        transaction.fail(e);
        return -1;
    }
    if (!transaction.commit())
        return -1;
    // The parts are appended, leaving what the caller's list already holds. Without a list, the
    // checks run here after this method's own commit.
    if (copiedParts)
        *copiedParts << parts;
    else if (warehouse.CheckReservedAgainstStock) {
        for (const QString& part : parts)
            warehouse.CheckReservedAgainstStock(part);
    }
    return static_cast<int>(parts.size());
}

// Returns the deleted id on success, -1 when the reservations or the linked pozycje_wz rows could
// not be handled, and -2 for the other failures.
int DeleteInspection(const QString& inspectionId) {
    const QString id = inspectionId.trimmed();
    if (!isId(id)) {
        core::ShowAlert(core::AlertWarning, QStringLiteral(" Nie można usunąć przeglądu"));
        return -2;
    }
    // Warnings come after the rollback, so no message box waits while the write lock is held;
    // with the database's cause when the database refused a read or write.
    core::WriteTransaction transaction(QStringLiteral(" Nie można usunąć przeglądu"));
    if (!transaction.isOpen())
        return -2;
    const auto fail = [&transaction](const QString& text, int result) {
        transaction.fail(text, core::AlertWarning);
        return result;
    };
    try {
        // The parts whose reservations go. Not read, the delete stops: their stock could not
        // be brought up to date after it.
        QStringList parts;
        // Read before the delete below, since afterwards nothing would say which parts were
        // affected.
        try {
            for (const platform::db::Row& row :
                 dm().ADOConnection
                     .select(QStringLiteral("select distinct id_cze_rez from rezerwacje where "
                                            "id_napprz_rez = ") +
                             id + QStringLiteral(" and typ_rez = 'P' "))
                     .rows)
                parts << row[0].toString();
        } catch (const platform::db::DbError&) {
            return fail(QStringLiteral(" Nie można usunąć rezerwacji powiązanych z przeglądem"),
                        -1);
        }
        if (!dm().DoUpdate(QStringLiteral(" delete from rezerwacje where id_napprz_rez = ") + id +
                           QStringLiteral(" and typ_rez = 'P' "))) {
            return fail(QStringLiteral(" Nie można usunąć rezerwacji powiązanych z przeglądem"),
                        -1);
        }
        // These rows stay and only lose their tie to the inspection. The type is matched too,
        // because the same id column is used with other type codes.
        if (!dm().DoUpdate(QStringLiteral(" update pozycje_wz set id_napprz_pwz = 0, typ_nap_pwz "
                                          "= '' where id_napprz_pwz = ") +
                           id + QStringLiteral(" and typ_nap_pwz = 'P' "))) {
            return fail(QStringLiteral(" Usuwanie przegądu nie powiodło się ( przeglady )"), -1);
        }
        // Called after the reservations are gone, so each part is looked at without them, and
        // before the commit, so what it writes is part of the same transaction.
        if (const auto& changed = WarehouseServices().OnPartReservationsChanged) {
            for (const QString& part : parts)
                changed(part);
        }
        if (!dm().DoUpdate(QStringLiteral(" delete from przeglady where id_prz = ") + id +
                           QLatin1Char(' '))) {
            return fail(QStringLiteral(" Nie można usunąć przeglądu"), -2);
        }
        // The inspection's own reminder goes with it, with its links to the machine.
        const QString typeId = numberOr(inspectionNotificationTypeId(), QString());
        if (!typeId.isEmpty()) {
            // The links are found through a select on the reminders, so they have to be deleted
            // first; with the reminders gone that select would be empty and the links would stay.
            const QString own = QStringLiteral(
                                    " select id_pow from powiadomienia where "
                                    "id_tpo_pow = ") +
                                typeId + QStringLiteral(" and id_typ_pow = ") + id;
            if (!dm().DoUpdate(QStringLiteral(" delete from mas2pow where id_pow_m2p in (") + own +
                               QStringLiteral(") ")) ||
                !dm().DoUpdate(QStringLiteral(" delete from powiadomienia where id_tpo_pow = ") +
                               typeId + QStringLiteral(" and id_typ_pow = ") + id)) {
                return fail(QStringLiteral(" Nie można usunąć przeglądu"), -2);
            }
        }
        calendar::DeleteInspectionEvents(id);
        core::AddHistory(core::HA_DELETED, core::HM_INSPECTION, id, id);
        if (!transaction.commit())
            return -2;
    } catch (const platform::db::DbError&) {
        return fail(QStringLiteral(" Nie można usunąć przeglądu"), -2);
    }
    return id.toInt();
}

// The cost is parts plus labour plus invoice plus the media of the inspection, with blanks counted
// as 0. Parts 100, labour 50, no invoice and media of 20 and 5.50 give 175.50. It returns false
// for a bad id or a missing row; database errors go on to the caller.
bool RecomputeInspectionCost(platform::db::Connection& connection, const QString& inspectionId) {
    const QString id = inspectionId.trimmed();
    if (!isId(id))
        return false;
    const platform::db::Params key{{QStringLiteral(":K"), id.toLongLong()}};
    const platform::db::ResultSet own = connection.select(
        QStringLiteral("select iif ( KOSZT_CZESCI_PRZ IS NULL, 0 , KOSZT_CZESCI_PRZ ) + iif ( "
                       "KOSZT_ROB_PRZ IS NULL, 0 , KOSZT_ROB_PRZ ) + iif ( KOSZT_FAK_PRZ IS "
                       "NULL, 0 , KOSZT_FAK_PRZ ) from przeglady where id_prz = :K"),
        key);
    if (own.rows.empty())
        return false;
    // A sum over no rows is NULL, so iif turns an inspection without media into 0.
    const platform::db::ResultSet media = connection.select(
        QStringLiteral("select iif ( sum ( WARTOSC_MED ) IS NULL, 0, sum ( WARTOSC_MED ) ) from "
                       "media where id_prz_med = :K"),
        key);
    // The key is copied because the update needs both it and the new cost.
    platform::db::Params values = key;
    values.insert(QStringLiteral(":C"),
                  core::RoundToGrosz(own.rows[0][0].toDouble() +
                                     (media.rows.empty() ? 0.0 : media.rows[0][0].toDouble())));
    connection.execute(QStringLiteral("update przeglady set koszt_prz = :C where id_prz = :K"),
                       values);
    return true;
}

// The form for callers without a connection. It opens no transaction of its own and turns a
// database error into false, so the caller needs no handler.
bool RecomputeInspectionCost(const QString& inspectionId) {
    if (!core::DMMaszyny)
        return false;
    try {
        return RecomputeInspectionCost(dm().ADOConnection, inspectionId);
    } catch (const platform::db::DbError&) {
        return false;
    }
}

void RegisterDerivedValues() {
    // The flag lets this be called more than once; a second registration would otherwise run the
    // recompute twice for each undo.
    static bool registered = false;
    if (registered)
        return;
    registered = true;
    core::RegisterDerivedColumns(QStringLiteral("PRZEGLADY"), {QStringLiteral("KOSZT_PRZ")});
    // An undo may bring back a cost part or a media row while KOSZT_PRZ keeps the later total, so
    // the total is worked out again from the restored parts. The columns listed are those the sum
    // in RecomputeInspectionCost depends on, and a new part of the cost has to be added in both
    // places.
    core::RegisterDerivedRecompute(
        [](platform::db::Connection& connection, const std::vector<platform::db::UndoneRow>& rows) {
            const QStringList inspections = core::RecordsTouchedByUndo(
                connection, rows,
                {QStringLiteral("PRZEGLADY"),
                 QStringLiteral("ID_PRZ"),
                 {QStringLiteral("KOSZT_PRZ"), QStringLiteral("KOSZT_CZESCI_PRZ"),
                  QStringLiteral("KOSZT_ROB_PRZ"), QStringLiteral("KOSZT_FAK_PRZ")},
                 QStringLiteral("MEDIA"),
                 QStringLiteral("ID_MED"),
                 QStringLiteral("ID_PRZ_MED"),
                 {QStringLiteral("ID_PRZ_MED"), QStringLiteral("WARTOSC_MED")}});
            // The overload taking the connection is used, so the work runs on the undo's
            // connection and an error reaches the undo instead of becoming false.
            for (const QString& inspection : inspections)
                RecomputeInspectionCost(connection, inspection);
        });
}

namespace {

const QString datesFailed = QStringLiteral("Nie można przeliczyć dat przeglądów!");

// Runs recompute in a write of its own: whole or nothing, a failure told after the rollback.
bool recomputeInWrite(const std::function<void(platform::db::Connection&)>& recompute) {
    core::WriteTransaction transaction(datesFailed);
    if (!transaction.isOpen())
        return false;
    try {
        recompute(dm().ADOConnection);
    } catch (const platform::db::DbError& e) {
        transaction.fail(e);
        return false;
    }
    return transaction.commit();
}

QString dateLiteral(const QString& value) {
    // Takes a stored text, unlike core::DateLiteral, which the rest of the code gives a QDate.
    return value.isEmpty() ? QStringLiteral("NULL") : core::TextLiteral(value);
}

}  // namespace

void RecomputeInspectionDates(platform::db::Connection& connection, int inspectionId) {
    // Leads from one inspection to its machine and recomputes all of that machine's inspections,
    // because a changed done date can alter the previous date of others. A missing inspection or
    // one without a machine number is left alone.
    const platform::db::ResultSet row =
        connection.select(QStringLiteral("select id_mas_prz from przeglady where id_prz = :K"),
                          {{QStringLiteral(":K"), inspectionId}});
    if (row.rows.empty())
        return;
    bool ok = false;
    const int machineId = row.rows[0][0].toString().toInt(&ok);
    if (ok)
        RecomputeMachineInspectionDates(connection, machineId);
}

// True means that the write was committed, which includes the case where the inspection was not
// found and nothing had to change.
bool RecomputeInspectionDates(int inspectionId) {
    return recomputeInWrite([inspectionId](platform::db::Connection& connection) {
        RecomputeInspectionDates(connection, inspectionId);
    });
}

// Only reads. On success both outputs are finished SQL literals, either a quoted text or NULL,
// ready to be placed in a statement; on false they keep their former content.
bool ComputeInspectionDates(int inspectionId, QString& lastDate, QString& previousDate) {
    TStringMap row;
    // The reference day is the done date, or the planned date while the inspection is open. The
    // previous date looks at other inspections of the machine up to that day, whereas the last
    // date takes in every done one, this one included.
    const QString sql =
        QStringLiteral(
            "  SELECT p.id_prz AS id_przegladu, ( select max( CDATE (l.data_wyk_prz )) from "
            "przeglady l  where l.data_wyk_prz is not null  and  l.id_mas_prz = p.id_mas_prz  "
            "and  iif ( p.data_wyk_prz is null,  l.data_wyk_prz  <= p.data_nastepnego_prz ,  "
            "l.data_wyk_prz <= p.data_wyk_prz  )  and  p.id_prz <> l.id_prz  ) AS "
            "DATA_POPRZ_LICZONA, ( select max( CDATE (m.data_wyk_prz )) from przeglady m where  "
            "m.id_mas_prz = p.id_mas_prz  and m.data_wyk_prz is not null  ) AS DATA_MAX_PRZ  "
            "FROM przeglady AS p  WHERE p.id_prz = ") +
        QString::number(inspectionId) + QLatin1Char(' ');
    if (core::SelectToMap(&row, sql) != 1)
        return false;
    lastDate = dateLiteral(core::PeekMapValue(&row, QStringLiteral("DATA_MAX_PRZ")));
    previousDate = dateLiteral(core::PeekMapValue(&row, QStringLiteral("DATA_POPRZ_LICZONA")));
    return true;
}

// The same dates as ComputeInspectionDates gives each inspection, worked out from one read
// of the machine's inspections: per inspection the latest other done date not after its
// reference date, over the done dates sorted once. Stored dates are ISO texts, so text
// order is date order.
void RecomputeMachineInspectionDates(platform::db::Connection& connection, int machineId) {
    platform::db::Query list(&connection);
    list.setSql(
        QStringLiteral("select id_prz, data_wyk_prz, data_nastepnego_prz from przeglady where "
                       "id_mas_prz = ") +
        QString::number(machineId));
    list.open();
    struct Inspection {
        QString id, done, planned;
    };
    std::vector<Inspection> inspections;
    std::vector<QString> doneDates;
    for (; !list.eof(); list.next()) {
        Inspection item{list.text(0), list.text(1), list.text(2)};
        // Only done inspections supply dates, but open ones are kept in the list as they receive
        // both results too.
        if (!item.done.isEmpty())
            doneDates.push_back(item.done);
        inspections.push_back(std::move(item));
    }
    std::sort(doneDates.begin(), doneDates.end());
    // An empty QVariant is stored as NULL, so a machine with nothing done has its last date
    // cleared.
    const QVariant last = doneDates.empty() ? QVariant() : QVariant(doneDates.back());

    // One statement with parameters for every row: translated once.
    platform::db::Query update(&connection);
    update.setSql(
        QStringLiteral("update PRZEGLADY set DATA_OSTATNIA_PRZ = :OST, "
                       "DATA_POPRZEDNIA_PRZ = :POP where id_prz = :ID"));
    for (const Inspection& item : inspections) {
        const QString& reference = item.done.isEmpty() ? item.planned : item.done;
        QVariant previous;
        // An open inspection without a planned date has no reference day, and its previous date is
        // cleared.
        if (!reference.isEmpty()) {
            // Done dates not after the reference; a done inspection leaves out its own date.
            auto end = std::upper_bound(doneDates.begin(), doneDates.end(), reference);
            // With done dates 10 January, 10 February twice and 10 March, an inspection done on 10
            // February gets an end after both February dates. Stepping back once drops its own
            // date and leaves the other 10 February as the previous one. An open inspection
            // planned for 15 February drops none and also gets 10 February.
            if (!item.done.isEmpty() && end != doneDates.begin())
                --end;
            if (end != doneDates.begin())
                previous = *(end - 1);
        }
        // Both dates are set for each row, empty ones too, so a value from the preceding
        // inspection cannot remain in the reused statement.
        update.setParam(QStringLiteral("OST"), last);
        update.setParam(QStringLiteral("POP"), previous);
        update.setParam(QStringLiteral("ID"), item.id.toLongLong());
        update.execSql();
    }
}

bool RecomputeMachineInspectionDates(int machineId) {
    return recomputeInWrite([machineId](platform::db::Connection& connection) {
        RecomputeMachineInspectionDates(connection, machineId);
    });
}

// Returns the id of the copy with the earliest done date, or "0" when the inspection is not found,
// belongs to no series or none of its copies is done.
QString FirstDoneInspectionInSeries(const QString& inspectionId) {
    TStringMap row;
    if (!readInspection(inspectionId, row))
        return QStringLiteral("0");
    const QString root =
        numberOr(core::PeekMapValue(&row, QStringLiteral("ID_PRZ_PRZ")), QString());
    if (root.isEmpty())
        return QStringLiteral("0");
    TStringMap first;
    // The condition id_prz_prz > 0 leaves out a source that is no copy itself, although the id_prz
    // part would match it. It also makes a root of 0 find nothing instead of every inspection
    // outside a series.
    if (core::SelectToMap(&first, QStringLiteral(" select * from przeglady where ( id_prz_prz = ") +
                                      root + QStringLiteral(" or id_prz = ") + root +
                                      QStringLiteral(") and  id_prz_prz > 0  and data_wyk_prz is "
                                                     "not null order by data_wyk_prz  ")) < 1) {
        return QStringLiteral("0");
    }
    return core::PeekMapValue(&first, QStringLiteral("ID_PRZ"));
}

// Returns the open inspection of the series with the earliest planned date, or "0" when there is
// none.
QString NextPlannedInspectionInSeries(const QString& inspectionId) {
    TStringMap row;
    if (!readInspection(inspectionId, row))
        return QStringLiteral("0");
    const QString root = core::PeekMapValue(&row, QStringLiteral("ID_PRZ_PRZ"));
    // A copy finds the series through its ID_PRZ_PRZ. An inspection without a positive one is
    // taken as a source, and the copies pointing to its own id are searched.
    const QString sql =
        isId(root)
            ? QStringLiteral(" select * from przeglady where id_prz_prz = ") + root.trimmed() +
                  QStringLiteral(
                      "  and id_prz_prz > 0 and data_wyk_prz is null order by "
                      "data_nastepnego_prz ")
            : QStringLiteral(" select * from przeglady where id_prz_prz = ") +
                  inspectionId.trimmed() +
                  QStringLiteral("  and data_wyk_prz is null order by data_nastepnego_prz ");
    TStringMap next;
    if (core::SelectToMap(&next, sql) < 1)
        return QStringLiteral("0");
    return core::PeekMapValue(&next, QStringLiteral("ID_PRZ"));
}

QString ShiftDateByUnit(int unit, qint64 period, int multiplier, const QDate& base) {
    // An unknown unit gives the base day back unchanged, so GenerateSeries refuses such a unit
    // before it makes any copy.
    if (unit < PU_DAY || unit > PU_YEAR)
        return dateText(base);
    // No count this large moves a stored day to another the calendar holds.
    constexpr qint64 kLongest = 4000000;
    // The period is tested alone first: at most 4000000 times an int fits into 64 bits, so the
    // product in the second test cannot overflow. The same limit makes the casts to int below
    // lossless.
    if (std::llabs(period) > kLongest || std::llabs(period * multiplier) > kLongest)
        return QString();
    // The whole distance is applied to the base in one go, so a month end shortened for one copy
    // does not shorten the next.
    const qint64 steps = period * multiplier;
    QDate shifted = base;
    switch (unit) {
        case PU_DAY:
            shifted = base.addDays(steps);
            break;
        case PU_WEEK:
            shifted = base.addDays(7 * steps);
            break;
        case PU_MONTH:
            shifted = base.addMonths(static_cast<int>(steps));  // clamps to the month's last day
            break;
        case PU_YEAR:
            shifted = base.addYears(static_cast<int>(steps));  // 29 February clamps to the 28th
            break;
        default:
            break;
    }
    // A count within the limit can still leave the calendar: 1000000 months from 2024 is a valid
    // QDate far past the last stored day. An invalid base skips this test and gives an empty text
    // as well, so the caller has to check the base to tell the two apart.
    if (shifted.isValid() &&
        (shifted < platform::db::firstStoredDay() || shifted > platform::db::lastStoredDay()))
        return QString();
    return dateText(shifted);
}

// Returns an empty text on success and otherwise the message to show. It neither opens nor cancels
// a transaction, so the caller must hold one and roll back when a text comes back.
QString AddSeriesNotification(const SeriesReminder& reminder, const QDate& eventDate) {
    // The event day is the day after any move to a working one, and the start is counted back from
    // it: 30 April with 5 days gives 25 April.
    if (!dm().DoInsert(notificationInsert(reminder.Text, platform::clock::Today(), eventDate,
                                          core::DaysBefore(eventDate, reminder.ReminderDays),
                                          reminder.TypeId, QString())))
        return QStringLiteral("Nie można dodać powiadomienia!");
    const int notificationId = core::LastIdentity(QStringLiteral("POWIADOMIENIA"));
    if (notificationId <= 0 ||
        !dm().DoInsert(machineLinkInsert(reminder.MachineId, QString::number(notificationId)))) {
        return QStringLiteral("Nie można dodać maszyny do powiadomienia!");
    }
    return QString();
}

// Makes count planned copies of an inspection, the k-th one k periods after its planned date.
// Returns 0 when all are written, -2 for an unknown unit and -1 for any other failure, in which
// case no copy remains.
int GenerateSeries(const QString& inspectionId, qint64 period, int count, int unit,
                   int reminderDays) {
    if (!isId(inspectionId))
        return -1;
    const QString id = inspectionId.trimmed();
    // The column list and the SELECT are matched by position, so both have to change together. The
    // literals at the end clear what belongs to the finished work: performers, work done, orders,
    // costs and times. The dates copied from the source are placeholders that the update in the
    // loop replaces.
    const QString copy =
        QStringLiteral(
            "INSERT INTO PRZEGLADY ( id_mas_prz, data_prz, data_nastepnego_prz, "
            "data_zatrzymania_prz, zakres_prz, gwarancja_prz, id_tprz_prz, waluta_prz, fk_knt, "
            "wykonawca_prz, wykonane_prace_prz, dopuszczenie_prz, wykonawca2_prz, wykonawca3_prz, "
            "wykonawca4_prz, wykonawca5_prz, UWAGI_PRZ, koszt_waluta_prz, czas_pos_prz, "
            "koszt_czesci_prz, koszt_rob_prz, czas_wykonawca1_prz, czas_wykonawca2_prz, "
            "czas_wykonawca3_prz, czas_wykonawca4_prz, czas_wykonawca5_prz, id_wyk1_prz, "
            "id_wyk2_prz, id_wyk3_prz, id_wyk4_prz, id_wyk5_prz, data_wyk_prz ) SELECT id_mas_prz, "
            "data_prz, data_nastepnego_prz, data_zatrzymania_prz, zakres_prz, gwarancja_prz, "
            "id_tprz_prz, waluta_prz, fk_knt, '', '', '', '', '', '', '', '', '0', '0', '0', '0', "
            "'0', '0', '0', '0', '0', 0, 0, 0, 0, 0, NULL FROM PRZEGLADY WHERE ID_PRZ = ") +
        id;

    const QString generateFailed = QStringLiteral(" Nie udało się wygenerować przeglądu! ");
    // Every box comes after the rollback: a failure with the database's cause when a read or
    // a write met one, else the step's own text.
    core::WriteTransaction transaction(generateFailed);
    if (!transaction.isOpen())
        return -1;
    // Rolls back and tells in one step, and returns -1 so that each failing step can leave with
    // it.
    const auto fail = [&transaction](const QString& text, core::AlertKind kind) {
        transaction.fail(text, kind);
        return -1;
    };
    try {
        // What the copies are made of is read inside their write, before anything is
        // written: the source inspection, its machine and the reminders' type.
        const TStringMap source =
            core::ReadFirstRow(QStringLiteral(" select * from przeglady where id_prz = ") + id);
        if (source.empty())
            return fail(generateFailed, core::AlertWarning);
        if (unit < PU_DAY || unit > PU_YEAR) {
            // Every copy would fall on the planned date itself.
            TStringMap type;
            const QString typeId =
                core::SqlId(core::PeekMapValue(&source, QStringLiteral("ID_TPRZ_PRZ")));
            if (!typeId.isEmpty())
                type = core::ReadFirstRow(
                    QStringLiteral("select nazwa_tprz from typprzegladu where id_tprz = ") +
                    typeId);
            // Cancelled before the box opens, so the write is not held while the message waits.
            // The -2 lets a caller tell this correctable choice from a failed write.
            transaction.cancel();
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral("Typ przeglądu \"") +
                                core::PeekMapValue(&type, QStringLiteral("NAZWA_TPRZ")) +
                                QStringLiteral("\" ma nieprawidłową jednostkę okresu. Wybierz "
                                               "jednostkę okresu, aby wygenerować przeglądy."));
            return -2;
        }
        // What all reminders of the series have in common is collected once before the loop; only
        // the event day differs from copy to copy.
        SeriesReminder reminder;
        reminder.ReminderDays = reminderDays;
        reminder.MachineId =
            numberOr(core::PeekMapValue(&source, QStringLiteral("ID_MAS_PRZ")), QString());
        // The machine id is later placed unquoted in the link insert, so a source without a
        // numeric one stops the series here.
        if (reminder.MachineId.isEmpty())
            return fail(generateFailed, core::AlertWarning);
        const TStringMap machine = core::ReadFirstRow(
            QStringLiteral(" select kod_mas, nazwa_mas from maszyny where id_mas = ") +
            reminder.MachineId);
        if (machine.empty())
            return fail(generateFailed, core::AlertWarning);
        reminder.Text = notificationText(core::PeekMapValue(&machine, QStringLiteral("KOD_MAS")),
                                         core::PeekMapValue(&machine, QStringLiteral("NAZWA_MAS")));
        // The type is read (or added) quietly: not read, the series stops at it.
        reminder.TypeId = numberOr(inspectionNotificationTypeId(), QString());
        if (reminder.TypeId.isEmpty())
            return fail(generateFailed, core::AlertWarning);

        // The base day read as a day: a blank one leaves the copies' days blank (NULL).
        const QDate base = QDate::fromString(
            core::PeekMapValue(&source, QStringLiteral("DATA_NASTEPNEGO_PRZ")).left(10),
            platform::db::shortDateFormat());
        const QString overhaul = core::PeekMapValue(&source, QStringLiteral("REMONT_PRZ"));
        // Starts as the source's planned day, which therefore becomes DATA_PRZ of the first copy.
        QDate previous = base;
        // A count of 0 or less skips the loop and still ends as a success. k starts at 1, as 0
        // would repeat the source's own day.
        for (int k = 1; k <= count; ++k) {
            const int newId = core::InsertGetMaxId(copy, QStringLiteral(" PRZEGLADY "),
                                                   QStringLiteral(" ID_PRZ "));
            if (newId < 1)
                return fail(generateFailed, core::AlertWarning);
            // Without a base day there is no day to move to a working one.
            const QDate shifted = QDate::fromString(ShiftDateByUnit(unit, period, k, base),
                                                    platform::db::shortDateFormat());
            // A period that moves the day past the calendar gives no day to plan on.
            if (base.isValid() && !shifted.isValid())
                return fail(QStringLiteral("Okres przeglądów jest zbyt długi: data kolejnego "
                                           "przeglądu wypada poza kalendarz."),
                            core::AlertWarning);
            // The move applies to this copy only. The next one is shifted from base again, so a
            // day moved from Friday the 12th to Monday the 15th does not push the following week's
            // copy past the 19th.
            const QDate planned =
                shifted.isValid() ? maintenance::GetNextWorkingDay(shifted) : QDate();
            const QString newIdText = QString::number(newId);
            // Values are finished SQL. ID_PRZ_PRZ takes the id of the inspection the series was
            // generated from, even when that one is a copy with a source of its own. The overhaul
            // flag is pasted as it was read, with false for a blank.
            const TStringMap values{
                {QStringLiteral("DATA_PRZ"), core::DateLiteral(previous)},
                {QStringLiteral("DATA_NASTEPNEGO_PRZ"), core::DateLiteral(planned)},
                {QStringLiteral("DATA_ZATRZYMANIA_PRZ"), core::DateLiteral(planned)},
                {QStringLiteral("DATA_WYK_PRZ"), QStringLiteral("NULL")},
                {QStringLiteral("ID_ZGL_PRZ"), QStringLiteral("0")},
                {QStringLiteral("ID_PRZ_PRZ"), id},
                {QStringLiteral("REMONT_PRZ"),
                 overhaul.isEmpty() ? QStringLiteral("false") : overhaul}};
            QStringList set;
            for (const auto& [column, value] : values)
                set << column + QStringLiteral(" = ") + value;
            if (!dm().DoUpdate(QStringLiteral("update PRZEGLADY set ") +
                               set.join(QStringLiteral(", ")) + QStringLiteral(" where id_prz = ") +
                               newIdText))
                return fail(generateFailed, core::AlertWarning);
            // The chain uses the moved day, so each copy's DATA_PRZ equals the planned date
            // actually stored for the copy before it.
            previous = planned;
            // Its events are read before they are written: not read, the series stops.
            if (calendar::SyncInspectionEvents(newIdText) != 1)
                return fail(generateFailed, core::AlertWarning);
            // The reminder comes last, once the planned day is stored and the events are written.
            // Its message says which of the two inserts failed.
            const QString failure = AddSeriesNotification(reminder, planned);
            if (!failure.isEmpty())
                return fail(failure, core::AlertError);
        }
        // A single commit covers every copy, so a failure at the last one leaves none of the
        // earlier ones behind.
        if (!transaction.commit())
            return -1;
    } catch (const platform::db::DbError&) {
        return fail(generateFailed, core::AlertWarning);
    }
    return 0;
}

}  // namespace inspections
