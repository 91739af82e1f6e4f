/*
 * Writes repairs to the table naprawy and reads them back, translating between a RepairRecord and
 * SQL literals. InsertRepair and UpdateRepair both validate first and take their columns from
 * repairColumns, so the mapping of fields to columns for writing is kept in one place. After a
 * successful write followUps brings the calendar, the history and the linked request into line.
 * LoadRepairRecord is the way back and has to understand each form that repairColumns writes, so a
 * change to one calls for a look at the other.
 */
#include "repairs/NaprawaRecord.h"

#include <QStringList>
#include <utility>
#include <vector>

#include "calendar/uKalendarzSync.h"
#include "core/ColumnChanges.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/SaveCheck.h"
#include "core/TStringMap.h"
#include "core/WriteTransaction.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"
#include "platform/db/SystemFormats.h"

namespace repairs {

using core::TStringMap;

namespace {

// The result of InsertRepair and UpdateRepair whenever nothing was saved, whether through
// validation, a duplicate, a failed read or a failed write. The number does not tell which.
constexpr int kRefused = -1099;

// Written in the system's date-time format, which readMoment also tries when it reads the column
// back.
QString dateTimeLiteral(const QDateTime& moment) {
    return core::TextLiteral(moment.toString(platform::db::dateTimeFormat()));
}

// A cost edit's text: "0" when empty.
QString amountText(const QString& text) {
    // Text that is not blank passes on as typed, without being parsed; numberLiteral is the one
    // that reads a number.
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text;
}

// The number read from the text (0 when it is none) as a literal.
QString numberLiteral(const QString& text) {
    double value = 0;
    if (!platform::db::parseNumber(text, value, true))
        value = 0;
    return core::NumberLiteral(value);
}

// The result goes into the statement unquoted: "17" stays 17, and a text that SqlId turns down
// becomes the keyword NULL.
QString idOrNull(const QString& text) {
    const QString id = core::SqlId(text);
    return id.isEmpty() ? QStringLiteral("NULL") : id;
}

bool requireFilled(const QString& text, const QString& field) {
    if (!text.trimmed().isEmpty())
        return true;
    core::ShowAlert(core::AlertWarning,
                    QStringLiteral("Pole '") + field + QStringLiteral("' nie może być puste!"));
    return false;
}

// Stops at the first empty field, so the user gets one alert at a time. A machine name counts only
// together with a positive machine id; a name without one is treated as empty. A line repair's
// member may lack a reporter, for whom reporterId then puts in the system employee.
bool validate(const RepairRecord& r) {
    const QString machine = core::IsPositiveId(r.MachineId.trimmed()) ? r.MachineName : QString();
    if (!requireFilled(machine, QStringLiteral("Nazwa Maszyny")))
        return false;
    return r.LineRepairMember ||
           requireFilled(r.ReporterName, QStringLiteral("Zgłaszający Uszkodzenie"));
}

// The reporter written: the chosen employee, or the system employee when none is (a line
// repair's member).
QString reporterId(const RepairRecord& r) {
    if (core::IsPositiveId(r.ReporterId.trimmed()))
        return core::SqlId(r.ReporterId);
    // If the system employee cannot be read this may end up as NULL, which is why the callers
    // check their DatabaseFailureMark after building the columns and before writing.
    return idOrNull(core::SystemEmployeeId());
}

// Columns 1 to 51 with their literals, in the order of the table. A blank receiver is the
// system employee in a new repair and NULL in a stored one.
std::vector<std::pair<QString, QString>> repairColumns(const RepairRecord& r, const QString& firm,
                                                       bool insert) {
    const auto& p = r.Performers;
    const QString receiver =
        r.ReceiverId.trimmed().isEmpty() && insert ? core::SystemEmployeeId() : r.ReceiverId;
    // The pairs serve both statements: InsertRepair splits them into a name list and a value list,
    // and UpdateRepair joins each into an assignment. Each value must therefore be a finished SQL
    // literal, with quotes where it needs them.
    std::vector<std::pair<QString, QString>> c = {
        {QStringLiteral("id_mas_nap"), idOrNull(r.MachineId)},
        {QStringLiteral("id_pra_nap"), reporterId(r)},
        {QStringLiteral("przyczyna_uszkodzenia_nap"), core::TextLiteral(r.Cause.trimmed())},
        {QStringLiteral("podjete_srodki_nap"), core::TextLiteral(r.Measures.trimmed())},
        {QStringLiteral("uwagi_nap"), core::TextLiteral(r.Recommendations.trimmed())},
        {QStringLiteral("data_uszkodzenia_nap"), dateTimeLiteral(r.DamageAt)},
        {QStringLiteral("data_naprawy_nap"), dateTimeLiteral(r.RepairAt)},
        {QStringLiteral("osoba_nap"), core::TextLiteral(p[0].Name)},
        {QStringLiteral("fk_knt"), idOrNull(firm)},
        {QStringLiteral("data_gwar_nap"),
         r.WarrantyUntil ? core::DateLiteral(*r.WarrantyUntil) : QStringLiteral("NULL")},
        {QStringLiteral("czas_nap"), QString::number(r.RepairMinutes)},
        {QStringLiteral("koszt_nap"), core::TextLiteral(amountText(r.TotalCost))},
        {QStringLiteral("nr_faktury_nap"), core::TextLiteral(r.InvoiceNumber)},
        {QStringLiteral("koszt_waluta_nap"), core::TextLiteral(amountText(r.CurrencyCost))},
        {QStringLiteral("waluta_nap"), core::TextLiteral(r.Currency)},
        {QStringLiteral("koszt_czesci_nap"), core::TextLiteral(amountText(r.PartsCost))},
        {QStringLiteral("koszt_rob_nap"), core::TextLiteral(amountText(r.LabourCost))},
        {QStringLiteral("czas_pos_nap"), QString::number(r.DowntimeMinutes)},
        {QStringLiteral("wykonano_nap"),
         r.Done ? QStringLiteral("'TAK'") : QStringLiteral("'NIE'")},
        {QStringLiteral("zatwierdzono_nap"),
         r.Approved ? QStringLiteral("-1") : QStringLiteral("0")},
    };
    // Starts at 1 because the first performer's name is already in osoba_nap: p[1] goes to
    // wykonawca2_nap and p[4] to wykonawca5_nap. The loops below have a numbered column for all
    // five, so there p[0] goes to number 1.
    for (int i = 1; i < 5; ++i)
        c.emplace_back(QStringLiteral("wykonawca%1_nap").arg(i + 1), core::TextLiteral(p[i].Name));
    for (int i = 0; i < 5; ++i)
        c.emplace_back(QStringLiteral("czas_wykonawca%1_nap").arg(i + 1),
                       QString::number(p[i].Minutes));
    for (int i = 0; i < 5; ++i)
        c.emplace_back(QStringLiteral("dolicz_czas_wykonawca%1_nap").arg(i + 1),
                       p[i].AddedToLabour ? QStringLiteral("'1'") : QStringLiteral("'0'"));
    // No employee is stored as 0 here, not as NULL as idOrNull would do; the same holds for the
    // request below.
    for (int i = 0; i < 5; ++i) {
        const QString id = core::SqlId(p[i].EmployeeId);
        c.emplace_back(QStringLiteral("ID_WYK%1_NAP").arg(i + 1),
                       id.isEmpty() ? QStringLiteral("0") : id);
    }
    const QString request = core::SqlId(r.RequestId);
    c.emplace_back(QStringLiteral("ID_ZGL_NAP"), request.isEmpty() ? QStringLiteral("0") : request);
    c.emplace_back(QStringLiteral("pracownicy_nap"), core::TextLiteral(r.OutsidePeople.trimmed()));
    // Stricter than idOrNull: an id that is not positive is written as NULL as well.
    c.emplace_back(QStringLiteral("fk_urd_nap"), core::IsPositiveId(r.DefectTypeId.trimmed())
                                                     ? core::SqlId(r.DefectTypeId)
                                                     : QStringLiteral("NULL"));
    // The invoice value and the performers' pay are parsed and written as numbers, while the cost
    // columns above are written as text.
    c.emplace_back(QStringLiteral("koszt_fak_nap"), numberLiteral(r.InvoiceValue));
    c.emplace_back(QStringLiteral("data_zatrzymania_nap"), core::DateLiteral(r.StoppedOn));
    c.emplace_back(QStringLiteral("data_planowana_nap"), dateTimeLiteral(r.PlannedAt));
    c.emplace_back(QStringLiteral("ID_PRAODB_NAP"), idOrNull(receiver));
    for (int i = 0; i < 5; ++i)
        c.emplace_back(QStringLiteral("KWOTAPRA%1_NAP").arg(i + 1), numberLiteral(p[i].PayAmount));
    return c;
}

// Calendar, history and the request, after the row was written; the row stays saved
// whatever they do.
void followUps(const QString& id, int action) {
    // An exception from the calendar ends here, so that the history entry and the closing of the
    // request still take place.
    try {
        calendar::SyncRepairEvents(id);
    } catch (...) {
    }
    core::AddHistory(action, core::HM_REPAIR, id, id);
    // Reads the repair from the database again, so it has to run after the write.
    CloseRequestOfDoneRepair(id);
}

}  // namespace

// Returns 1 for a match, 0 for none and -1 when the query failed. Dates are compared by day only:
// repairs of the same day at 08:00 and 15:30 match if the cause, measures, recommendations,
// machine, reporter and outside people match too. A NULL machine or reporter finds nothing, since
// "= NULL" is not true for any row in SQL; a 0 therefore means little if the system employee could
// not be read.
int IsDuplicateRepair(const RepairRecord& r) {
    const QString sql =
        QStringLiteral(
            " SELECT id_nap FROM naprawy   WHERE DATEVALUE(data_uszkodzenia_nap) = "
            "CDATE(") +
        core::DateLiteral(r.DamageAt.date()) +
        QStringLiteral(")   AND DATEVALUE(data_naprawy_nap) = CDATE(") +
        core::DateLiteral(r.RepairAt.date()) +
        QStringLiteral(")   AND przyczyna_uszkodzenia_nap LIKE ") +
        core::LikeLiteral(r.Cause.trimmed()) + QStringLiteral("   AND podjete_srodki_nap LIKE ") +
        core::LikeLiteral(r.Measures.trimmed()) + QStringLiteral("   AND uwagi_nap LIKE ") +
        core::LikeLiteral(r.Recommendations.trimmed()) + QStringLiteral("   AND id_mas_nap = ") +
        idOrNull(r.MachineId) + QStringLiteral("   AND id_pra_nap = ") + reporterId(r) +
        QStringLiteral("   AND pracownicy_nap LIKE ") +
        core::LikeLiteral(r.OutsidePeople.trimmed());
    TStringMap row;
    const int found = core::SelectToMap(&row, sql);
    return found < 0 ? -1 : (found > 0 ? 1 : 0);
}

// Nothing is written until the record is valid, no duplicate is found, a service firm is known and
// the reads have succeeded. Returns 1 once the row is stored, even if its new id could not be
// found; newId is then left as the caller passed it.
int InsertRepair(const RepairRecord& r, QString* newId) {
    if (!core::DMMaszyny || !validate(r))
        return kRefused;
    // Not read (told by SelectToMap) is no duplicate; neither is a system employee not read.
    const core::DatabaseFailureMark reads;
    const int duplicate = IsDuplicateRepair(r);
    if (duplicate < 0 || reads.failed())
        return kRefused;
    if (duplicate > 0) {
        core::ShowAlert(core::AlertError, QStringLiteral("Podana naprawa istnieje już w bazie!"));
        return kRefused;
    }
    QString firm = core::SqlId(r.FirmId);
    // With no firm chosen, the one with the lowest id is taken: of 3, 5 and 9 it is 3. A negative
    // count means that the query failed, and 0 that the table has no firm, which gets an alert of
    // its own.
    if (!core::IsPositiveId(firm)) {
        TStringMap first;
        const int firms =
            core::SelectToMap(&first, QStringLiteral("select id_knt, nazwa_knt, opis_knt from "
                                                     "kontrahenci where id_knt = (select "
                                                     "min(id_knt) from kontrahenci) "));
        if (firms < 0)
            return kRefused;
        if (firms != 1) {
            core::ShowAlert(core::AlertError,
                            QStringLiteral("Brak pierwszej firmy serwisującej w bazie!"));
            return kRefused;
        }
        firm = core::PeekMapValue(&first, QStringLiteral("ID_KNT"));
    }
    // Both lists are filled in one loop, so the n-th value belongs to the n-th column of the
    // INSERT.
    QStringList names;
    QStringList values;
    for (const auto& [name, value] : repairColumns(r, firm, true)) {
        names << name;
        values << value;
    }
    // The system employee the columns name for no one chosen, not read (told): nothing written.
    if (reads.failed())
        return kRefused;
    // A second mark, begun only now, so that it covers the INSERT and not the reads before it.
    const core::DatabaseFailureMark failures;
    if (!core::DMMaszyny->DoInsert(QStringLiteral(" INSERT INTO naprawy ( ") +
                                   names.join(QStringLiteral(", ")) +
                                   QStringLiteral(" )  VALUES ( ") +
                                   values.join(QStringLiteral(", ")) + QStringLiteral(" ) "))) {
        // A fault of the database is told with its cause.
        const QString text = QStringLiteral("Nie mogę dodać naprawy do bazy!");
        failures.tellOr(text);
        return kRefused;
    }
    // Without the new id the follow-ups have nothing to work on; the repair is saved.
    const int id = core::LastIdentity(QStringLiteral("NAPRAWY"));
    if (id > 0) {
        followUps(QString::number(id), core::HA_ADDED);
        if (newId)
            *newId = QString::number(id);
    }
    return 1;
}

// Writes only the columns that core::Writes lets through for the given changes. Unlike an insert
// it looks for no duplicate and puts in no default firm: a blank FirmId becomes NULL, and so does
// a blank receiver.
int UpdateRepair(const RepairRecord& r, const core::ColumnChanges* changes) {
    const QString id = core::SqlId(r.Id);
    if (!core::DMMaszyny || !core::IsPositiveId(id) || !validate(r))
        return kRefused;
    QStringList assignments;
    const core::DatabaseFailureMark reads;
    // If only the remarks pass, the statement sets uwagi_nap alone and leaves the other columns to
    // whoever else may have changed them.
    for (const auto& [name, value] : repairColumns(r, r.FirmId, false)) {
        if (!core::Writes(changes, name))
            continue;
        assignments << QStringLiteral("  ") + name + QStringLiteral(" = ") + value;
    }
    // Nothing changed: the statement still tells whether the row is there.
    if (assignments.isEmpty())
        assignments << QStringLiteral("id_nap = id_nap");
    // The system employee the columns name for no one chosen, not read (told): nothing written.
    if (reads.failed())
        return kRefused;
    const QString sql = QStringLiteral(" UPDATE naprawy  SET  ") +
                        assignments.join(QStringLiteral(", ")) +
                        QStringLiteral("  WHERE id_nap = ") + id + QLatin1Char(' ');
    // The write lock is taken first, so that the values the check compares are the ones
    // overwritten; another workstation's change of what this clerk changed stops the save
    // before it writes. A write the database refused is told with its cause.
    if (!core::RunCardSave(changes, QStringLiteral("Nie mogę aktualizować naprawy w bazie!"),
                           [&] { return core::DMMaszyny->DoUpdate(sql); }))
        return kRefused;
    // Reached only when RunCardSave reported success, so a refused save leaves no history entry
    // and does not touch the request.
    followUps(id, core::HA_CHANGED);
    return 1;
}

namespace {

// A column missing from the row reads the same as an empty one. Keys are looked up in upper case
// throughout, though repairColumns writes some names in lower case.
QString valueOf(const TStringMap& row, const QString& key) {
    const auto found = row.find(key);
    return found == row.end() ? QString() : found->second;
}

// A stored moment: ISO text or the system's date-time text; invalid when neither.
QDateTime readMoment(const QString& text) {
    const QString t = text.trimmed();
    QDateTime moment = QDateTime::fromString(t, Qt::ISODate);
    if (!moment.isValid())
        moment = QDateTime::fromString(t, platform::db::dateTimeFormat());
    // Cuts off whatever follows the seconds, for texts that the two formats above did not accept.
    if (!moment.isValid())
        moment = QDateTime::fromString(t.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!moment.isValid()) {
        // Last resort: if only the first ten characters can be read, the day counts from its
        // start.
        const QDate day = QDate::fromString(t.left(10), Qt::ISODate);
        if (day.isValid())
            moment = day.startOfDay();
    }
    return moment;
}

// An empty or unreadable column leaves the target as it was, so the value the record came with
// remains. A record used for a second load would keep the previous repair's moment here.
void readMomentInto(const TStringMap& row, const char* key, QDateTime& target) {
    const QDateTime moment = readMoment(valueOf(row, QLatin1String(key)));
    if (moment.isValid())
        target = moment;
}

// Keeps the target's value when the column is empty, just as readMomentInto does; used where a
// record's own default should survive a NULL.
void readTextInto(const TStringMap& row, const QString& key, QString& target) {
    const QString value = valueOf(row, key);
    if (!value.isEmpty())
        target = value;
}

// toInt gives 0 for a text that is no whole number, so an empty column counts as no minutes.
int minutesOf(const TStringMap& row, const QString& key) {
    return valueOf(row, key).trimmed().toInt();
}

// Accepts the forms repairColumns writes, -1 for the approval and '1' for the labour flags, and
// also "true" and "tak" in either case. Other texts, the empty one included, are false.
bool isTrue(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("true") ||
           t == QLatin1String("tak");
}

}  // namespace

// The checks all come before the first assignment, so a false result leaves the record untouched.
// MachineName and ReporterName are not set from this row, yet validate asks for the first and,
// outside a line repair, for the second; they have to be filled in before the record goes to
// UpdateRepair.
bool LoadRepairRecord(const QString& id, RepairRecord* record) {
    const QString key = core::SqlId(id);
    if (key.isEmpty() || !record)
        return false;
    TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral(" select * from naprawy where id_nap = ") + key +
                                    QLatin1Char(' ')) != 1)
        return false;
    RepairRecord& r = *record;
    r.Id = key;
    const auto text = [&row](const char* name) { return valueOf(row, QLatin1String(name)); };
    r.MachineId = text("ID_MAS_NAP");
    r.ReporterId = text("ID_PRA_NAP");
    r.Cause = text("PRZYCZYNA_USZKODZENIA_NAP");
    r.Measures = text("PODJETE_SRODKI_NAP");
    r.Recommendations = text("UWAGI_NAP");
    readMomentInto(row, "DATA_USZKODZENIA_NAP", r.DamageAt);
    readMomentInto(row, "DATA_NAPRAWY_NAP", r.RepairAt);
    readMomentInto(row, "DATA_PLANOWANA_NAP", r.PlannedAt);
    // Only the day is kept, and an unreadable value leaves StoppedOn as it was.
    const QDateTime stopped = readMoment(text("DATA_ZATRZYMANIA_NAP"));
    if (stopped.isValid())
        r.StoppedOn = stopped.date();
    const QDateTime warranty = readMoment(text("DATA_GWAR_NAP"));
    // Here an empty column does clear the field, since no warranty is a value of its own, which
    // repairColumns writes as NULL.
    r.WarrantyUntil = warranty.isValid() ? std::optional<QDate>(warranty.date()) : std::nullopt;
    r.FirmId = text("FK_KNT");
    r.RepairMinutes = minutesOf(row, QStringLiteral("CZAS_NAP"));
    r.DowntimeMinutes = minutesOf(row, QStringLiteral("CZAS_POS_NAP"));
    readTextInto(row, QStringLiteral("KOSZT_NAP"), r.TotalCost);
    r.InvoiceNumber = text("NR_FAKTURY_NAP");
    readTextInto(row, QStringLiteral("KOSZT_WALUTA_NAP"), r.CurrencyCost);
    readTextInto(row, QStringLiteral("WALUTA_NAP"), r.Currency);
    readTextInto(row, QStringLiteral("KOSZT_CZESCI_NAP"), r.PartsCost);
    readTextInto(row, QStringLiteral("KOSZT_ROB_NAP"), r.LabourCost);
    // Compares with 'TAK', the text repairColumns writes for a finished repair; everything else
    // counts as not done.
    r.Done = text("WYKONANO_NAP").trimmed().toUpper() == QLatin1String("TAK");
    r.Approved = isTrue(text("ZATWIERDZONO_NAP"));
    for (int i = 0; i < 5; ++i) {
        RepairPerformer& p = r.Performers[i];
        const QString n = QString::number(i + 1);
        // Mirrors the columns written: index 0 reads OSOBA_NAP and index 1 reads WYKONAWCA2_NAP,
        // while the other columns of a performer are numbered from 1.
        p.Name = valueOf(row, i == 0 ? QStringLiteral("OSOBA_NAP")
                                     : QStringLiteral("WYKONAWCA") + n + QStringLiteral("_NAP"));
        readTextInto(row, QStringLiteral("ID_WYK") + n + QStringLiteral("_NAP"), p.EmployeeId);
        p.Minutes = minutesOf(row, QStringLiteral("CZAS_WYKONAWCA") + n + QStringLiteral("_NAP"));
        p.AddedToLabour = isTrue(
            valueOf(row, QStringLiteral("DOLICZ_CZAS_WYKONAWCA") + n + QStringLiteral("_NAP")));
        readTextInto(row, QStringLiteral("KWOTAPRA") + n + QStringLiteral("_NAP"), p.PayAmount);
    }
    readTextInto(row, QStringLiteral("ID_ZGL_NAP"), r.RequestId);
    r.OutsidePeople = text("PRACOWNICY_NAP");
    r.DefectTypeId = text("FK_URD_NAP");
    // Derived from ID_NGR_NAP, which repairColumns does not write, so saving the record leaves
    // that link alone. A set flag lets validate accept a repair without a reporter.
    r.LineRepairMember = core::IsPositiveId(text("ID_NGR_NAP").trimmed());
    readTextInto(row, QStringLiteral("KOSZT_FAK_NAP"), r.InvoiceValue);
    r.ReceiverId = text("ID_PRAODB_NAP");
    return true;
}

// Works from the stored row, not from a record, so it sees what was last written. It acts only
// when the repair is marked 'TAK' and names a positive request id; the 0 stored for no request
// ends it. It only ever closes: a repair set back to not done leaves its request as it is.
void CloseRequestOfDoneRepair(const QString& repairId) {
    const QString id = core::SqlId(repairId);
    if (id.isEmpty() || !core::DMMaszyny)
        return;
    TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral(" select * from naprawy where id_nap = ") + id +
                                    QLatin1Char(' ')) <= 0) {
        return;
    }
    const QString request = core::GetMapValue(&row, QStringLiteral("ID_ZGL_NAP"));
    if (core::GetMapValue(&row, QStringLiteral("WYKONANO_NAP")) != QLatin1String("TAK") ||
        !core::IsPositiveId(request)) {
        return;
    }
    core::DMMaszyny->DoUpdate(QStringLiteral(" update zgloszenie set wykonano_zgl = true where "
                                             "id_zgl = ") +
                              request);
    // The calendar follows the update of the request, and an exception from it is kept from the
    // caller, whose repair is already stored.
    try {
        calendar::SyncRequestEvent(request);
    } catch (...) {
    }
}

}  // namespace repairs
