#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

#include "platform/clock/ProgramClock.h"

namespace core {
class ColumnChanges;
class SaveCheck;
}  // namespace core

// The repair record: the 51 columns of NAPRAWY that the repair card writes, as the card's
// controls hold them. InsertRepair and UpdateRepair validate, write the row with one
// statement (a transaction of its own) and then, in this order, bring the repair's calendar
// events in step, write a history row and mark the request of a done repair done. The
// follow-ups report nothing: the row stays saved whatever they do. Texts are written as
// quoted literals with apostrophes doubled; ids only after they were read as integers.
namespace repairs {

// One of the five performer rows I to V.
struct RepairPerformer {
    QString Name;                              // osoba_nap, wykonawca2_nap .. wykonawca5_nap
    QString EmployeeId = QStringLiteral("0");  // ID_WYK1_NAP ..; 0 none
    int Minutes = 0;                           // czas_wykonawca1_nap ..
    bool AddedToLabour = false;                // dolicz_czas_wykonawca1_nap .. '1' / '0'
    QString PayAmount = QStringLiteral("0");   // KWOTAPRA1_NAP ..
};

struct RepairRecord {
    QString Id = QStringLiteral("0");  // "0" for a new repair
    QString MachineId;                 // 1
    QString MachineName;               // shown; required
    QString ReporterId;                // 2
    QString ReporterName;              // shown; required unless a line repair's member
    bool LineRepairMember = false;     // ID_NGR_NAP positive
    QString Cause;                     // 3, 4, 5 (trimmed when written)
    QString Measures;
    QString Recommendations;
    QDateTime DamageAt = platform::clock::Now();   // 6
    QDateTime RepairAt = platform::clock::Now();   // 7
    QString FirmId;                                // 9; blank: the first contractor
    std::optional<QDate> WarrantyUntil;            // 10; none: NULL
    int RepairMinutes = 0;                         // 11
    QString TotalCost = QStringLiteral("0");       // 12
    QString InvoiceNumber;                         // 13
    QString CurrencyCost = QStringLiteral("0");    // 14
    QString Currency = QStringLiteral("EUR");      // 15
    QString PartsCost = QStringLiteral("0");       // 16
    QString LabourCost = QStringLiteral("0");      // 17
    int DowntimeMinutes = 0;                       // 18
    bool Done = false;                             // 19 'TAK' / 'NIE'
    bool Approved = false;                         // 20
    std::array<RepairPerformer, 5> Performers;     // 8, 21-39, 47-51
    QString RequestId = QStringLiteral("0");       // 40
    QString OutsidePeople;                         // 41 (trimmed)
    QString DefectTypeId;                          // 42; below 1: NULL
    QString InvoiceValue = QStringLiteral("0");    // 43
    QDate StoppedOn = platform::clock::Today();    // 44
    QDateTime PlannedAt = platform::clock::Now();  // 45
    QString ReceiverId;  // 46; blank: the system employee (new repair) or NULL
};

// 1 when a stored repair equals the record in damage day, repair day, the three memos,
// machine, reporter and outside people, 0 when none does, -1 when the query failed (told).
int IsDuplicateRepair(const RepairRecord& record);

// Saves a new repair: 1 (newId set), or -1099 after the card's message.
int InsertRepair(const RepairRecord& record, QString* newId = nullptr);
// Rewrites repair record.Id: 1, or -1099 after the card's message.
// changes, when given, names the columns the card's clerk changed: every other column is left
// out, so that it keeps what is stored (a none, a blank, a value no control can show). Their
// check (the repair as the card loaded it) rolls the save back when another workstation changed
// one of them to another value since, and asks after the rollback whether to save anyway.
int UpdateRepair(const RepairRecord& record, const core::ColumnChanges* changes = nullptr);
// Reads stored repair id into record (Id included); false when it is not found exactly once.
// Empty columns (rows written by other modules) keep the record's defaults, so a later save
// writes back what was stored.
bool LoadRepairRecord(const QString& id, RepairRecord* record);
// Marks the request of the repair done when the stored repair is done and came from a
// request, and brings the request's event in step. Never marks a request not done.
void CloseRequestOfDoneRepair(const QString& repairId);

}  // namespace repairs
