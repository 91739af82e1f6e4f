#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "core/DetailRows.h"
#include "platform/clock/ProgramClock.h"

namespace core {
class ColumnChanges;
}  // namespace core

// The machine record: one row of MASZYNY as the machine card edits it, with its
// certificates, a pending photo file and, for a new machine, its last inspection and
// measurement. InsertMachine and UpdateMachine run every check first (uniqueness of code and
// bar code, the dictionary names), then write the row and its companions in one
// transaction of their own; every message is shown before the transaction or after its
// rollback or commit. Texts are written as quoted literals with apostrophes doubled.
namespace machines {

struct Certificate {
    QString Name;
    QString Number;
    QString Id;  // id_cer of a stored certificate; empty for one added on the card

    bool operator==(const Certificate& o) const { return Name == o.Name && Number == o.Number; }
};

// The name under which a card's changes tell a changed list of certificates (a table of
// its own, written by difference).
inline const QString kCertificatesColumn = QStringLiteral("certyfikaty");

struct MachineRecord {
    QString Id = QStringLiteral("0");  // "0" for a new machine
    QString Code;
    QString Name;
    QString InventoryNumber;
    QString FactoryNumber;
    // Dates with a tick box: none stands for unticked (NULL).
    std::optional<QDate> PurchaseDate = platform::clock::Today();
    std::optional<QDate> AcceptanceDate = platform::clock::Today();
    QString AcceptingBody;  // stored upper-cased
    QString TypeName;       // dictionary names; blank stands for "(brak)"
    QString TaskName;
    QString GroupName;
    bool YearUnknown = false;  // stores "0"
    int ProductionYear = platform::clock::Today().year();
    // The year as read (a year the card cannot show among them: none, 1850, a text), which
    // a save that leaves the year's column out keeps.
    QString YearAsRead;
    QString Description;
    QStringList Features = QStringList(QList<QString>(10));  // cecha1_mas .. cecha10_mas
    QString DeclarationNumber;
    bool UdtAdmitted = false;
    QDate UdtDate = platform::clock::Today();  // written only when admitted, else today
    QString UdtNumber;
    QString ManufacturerId;    // fk_knt; empty: the lowest contractor
    QString ManufacturerName;  // shown only
    int Kind = 0;              // rodzaj_mas: 0 machine, 1 equipment, 3 tool
    std::optional<QDate> WithdrawalDate;
    QString RentalPrice = QStringLiteral("0");  // as read, or as typed; blank for 0
    QString Extra1;                             // dod_mas1, dod_mas2: written untrimmed
    QString Extra2;
    QString BarCode;  // blank stores NULL
    QList<Certificate> Certificates;
    QString PendingPhotoFile;  // JPEG file chosen since the card opened; empty: none
    // A new machine only: the last done inspection and the last measurement, when given.
    std::optional<QDate> LastInspectionDate = platform::clock::Today();
    std::optional<QDate> LastMeasurementDate;
    QString MeasurementProtocol;
    // Read by LoadMachine: the group's feature names ("Cecha I".. for an unnamed one or no
    // group) and the change stamp.
    QStringList FeatureNames;
    QString ChangedOn;
    QString ChangedBy;
};

// The object name of the card's control that a refused save concerns ("edKodKreskowy" for
// a bar code taken), else empty; the card puts the focus there.
struct MachineSaveFault {
    QString Control;
};

// Inserts a new machine: 1 saved (newId set), -1099 refused or failed, with the card's
// messages. Leaves the machine's id in MASZYNYID, its certificates and photo, a done
// inspection and a measurement when their dates are given, and a history row.
int InsertMachine(const MachineRecord& record, QString* newId = nullptr,
                  MachineSaveFault* fault = nullptr);
// Rewrites machine record.Id: 1 saved, -1099 refused or failed. A changed kind deletes the
// machine's equipment links after asking (when it has links and was a machine or
// equipment), inside the save's transaction, so a refused save keeps them.
// changes, when given, are the columns the card's fields changed since it opened the machine:
// every other column is left out (the change stamp is always written), so that it keeps what
// is stored. With their check (the card's: the machine's row and certificates remembered as it
// read them), another's change of a column or certificate this clerk changed to another value
// rolls the save back and asks after the rollback whether to save anyway; the machine deleted
// meanwhile is told. The certificates are written (by difference from certificates, the card's
// list as read, core::DetailRows) only when kCertificatesColumn is among the changes.
// Without changes every column is written, and the certificates as record gives them.
int UpdateMachine(const MachineRecord& record, MachineSaveFault* fault = nullptr,
                  const core::ColumnChanges* changes = nullptr,
                  core::DetailRows* certificates = nullptr);
// The list of a machine's certificates as a card shows and stores it: key, name and number.
core::DetailRows CertificateRows();
// The certificates as lines of CertificateRows().
std::vector<core::DetailRows::Line> CertificateLines(const QList<Certificate>& certificates);
// Reads machine id with its names, certificates and last inspection and measurement. 1, or
// 0 when there is no such machine, -1 when a read failed (record untouched both times; the
// first failed read ends the reads, its cause told once: core::ReadWhole). A missing
// dictionary name is shown as an error and left empty.
int LoadMachine(const QString& id, MachineRecord& record);

// The row of MASZYNY_FOTO of the machine replaced by the bytes of the file; nothing when
// the file does not exist. False when writing failed. No transaction of its own.
bool SavePhoto(const QString& machineId, const QString& fileName);

}  // namespace machines
