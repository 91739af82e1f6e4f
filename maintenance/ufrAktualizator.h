#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"

class QLabel;
class QProgressBar;

namespace maintenance {

// The upgrade database's password: setting "haslo_aktualizacji" of section "Baza" in
// "data/zelm.ini", with the built-in value as default. The SQLite file has no password,
// so opening it does not need it.
QString UpgradeDatabasePassword();

// The main window's issue-item patch run for the step "PATCH171" (true: success). The
// program installs it; without it the step fails.
void SetIssueItemPatch(std::function<bool()> patch);

// The inspections' recomputation of the last and previous dates of every inspection of an
// inspection's machine, run for the step "DATYPRZ115" inside the version's write on the
// data module's connection. It throws DbError when a read or a write fails, which fails the
// step: the version is rolled back and told once. The program installs it (the upgrade
// does not link the inspections); without it the step recomputes nothing.
void SetInspectionDatesRecompute(
    std::function<void(platform::db::Connection& connection, int inspectionId)> recompute);

// The values of one issue item that the conversion splits, as text.
struct IssueItemValues {
    QString quantity;   // SZTUK_PWZ
    QString machineId;  // ID_MAS_PWZ
    QString partId;     // ID_CZE_PWZ
    QString series;     // SERIA_PWZ
    QString partCode;   // CZE_KOD_PWZ
    QString partName;   // CZE_NAZWA_PWZ
};

// The upgrade window: brings the main database from the stored version to the program's
// by running the steps of every version from the upgrade database "data/zelmupg.mdb", one
// transaction per version, stopping at the first failure (which it reports). It shows
// itself while it works; the caller creates and deletes it.
class TfrAktualizator : public QWidget {
    Q_OBJECT
public:
    explicit TfrAktualizator(QWidget* owner = nullptr);
    ~TfrAktualizator() override;

    // Runs the steps of every version after currentVersion up to targetVersion; true
    // when all of them ran.
    bool Upgrade(const QString& currentVersion, const QString& targetVersion);
    bool RunUpgrade();
    // Opens the upgrade database (fileName relative to the program folder) read-only, in
    // up to ten attempts; reports a missing file or ten failed attempts.
    bool ConnectUpgradeDb(const QString& fileName, platform::db::Connection& connection,
                          const QString& password);
    bool DisconnectUpgradeDb(platform::db::Connection& connection);
    // 1 when step names a built-in migration that succeeded, -1 when it names one that
    // failed, 0 when it is no migration name (exact comparison) and runs as SQL.
    int RunMarker(const QString& step);

    // The built-in migrations; each answers whether it succeeded. Errors of the database
    // other than a failed statement (a quantity that is not a number) are thrown, and so is
    // every failed read or write of RecalcInspectionDates.
    bool ConvertIssueItems();
    // 1 converted; -1 the stock sum could not be read, -3 the receipt items could not be
    // read, -4 an insert failed, -5 the issued quantity or stock date could not be kept.
    int ConvertIssueItem(const QString& documentId, const IssueItemValues& item);
    bool RecalcPartPrices();
    bool RecalcInspectionDates();

    bool Result() const { return m_result; }
    // How many versions the last Upgrade committed (before its failure, if it failed): none
    // leaves the database as it was.
    int CommittedVersions() const { return m_committed; }
    QString CurrentVersion() const { return m_currentVersion; }
    QString TargetVersion() const { return m_targetVersion; }
    // The wait after a failed connection attempt (1000 ms).
    void setConnectRetryDelay(int milliseconds) { m_retryDelayMs = milliseconds; }

    QLabel* laNrWersji;
    QProgressBar* gaWersja;
    QProgressBar* gaPostep;
    QLabel* Label1;
    platform::db::Connection adoConnUpgrade;
    platform::db::Query qUpgrade{&adoConnUpgrade};

private:
    // Runs the steps of one version inside its transaction; false after a reported
    // failure (the version then rolled back).
    bool runVersion(int version);
    // Shows progress in Label1 and lets the window repaint.
    void showCount(int done, int total);

    QString m_currentVersion;
    QString m_targetVersion;
    bool m_result = false;
    int m_committed = 0;
    int m_retryDelayMs = 1000;
};

// Issued-quantity and minimum-stock upkeep after a receipt item was drawn from; false
// when either could not be written.
bool AfterReceiptItemUsed(const QString& receiptItemId);
// Stores the quantity issued from the receipt item (from qPozPzPozostalo).
bool UpdateReceiptItemIssued(const QString& receiptItemId);
// Sets or clears the date the part's stock fell below its minimum; warns on failure.
bool RecheckMinimumStockDate(const QString& partId);

}  // namespace maintenance
