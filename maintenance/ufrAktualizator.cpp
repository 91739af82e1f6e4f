/*
 * Brings the database up to the program's version. Upgrade stores the two versions and RunUpgrade
 * opens the script database and walks through the missing versions in rising order. For each,
 * runVersion reads the rows of SKRYPTY and either runs the text as SQL or, when it is a marker,
 * lets RunMarker call a conversion routine. A version is one transaction: a failure undoes it and
 * ends the run, while earlier versions stay. The functions at the end bring a receipt item and its
 * part up to date after an issue item is written. The patch hook must be set before its marker is
 * reached.
 */
#include "maintenance/ufrAktualizator.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QSet>
#include <QThread>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "maintenance/MigrationServices.h"
#include "platform/Error.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"
#include "platform/ui/FormStyle.h"

namespace maintenance {

using platform::db::DbError;

namespace {

// Both hooks are global and set from outside, so they outlast the upgrade window and serve every
// instance of it.
std::function<bool()> g_issueItemPatch;
std::function<void(platform::db::Connection&, int)> g_inspectionDatesRecompute;

const QColor kDarkBlue(63, 107, 152);
constexpr int kConnectAttempts = 10;

const QString kUpgradeFailed = QStringLiteral("Nie można zaktualizować bazy danych!");

// Throws instead of returning 0 for a text that is no whole number, since a version read as 0
// would make the run start again from the first script.
int versionNumber(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) {
        throw std::runtime_error(
            QStringLiteral("'%1' nie jest prawidłową wartością całkowitą").arg(text).toStdString());
    }
    return value;
}

bool isId(const QString& text) {
    bool ok = false;
    // Only whether the text converts matters, so " 12 " passes while an empty text or "12a" does
    // not.
    text.trimmed().toLongLong(&ok);
    return ok;
}

// A quantity read in the system's format; a text that is no number is an error of the
// migration: the version fails rather than store 0.
double quantity(const QString& text) {
    double value = 0;
    if (!platform::db::parseNumber(text, value)) {
        throw std::runtime_error(
            QStringLiteral("'%1' nie jest prawidłową wartością zmiennoprzecinkową")
                .arg(text)
                .toStdString());
    }
    return value;
}

core::TDMMaszyny& dataModule() {
    // Both are checked, so that callers get either a usable module or a DbError that stops the
    // version.
    if (core::DMMaszyny == nullptr || core::DMMaszyny->SharedConnection() == nullptr)
        throw DbError(QStringLiteral("Brak połączenia z bazą danych"));
    return *core::DMMaszyny;
}

// After the rollback: a fault of the database by its sentence (another workstation holding
// it said as such), any other failure as the upgrade's failure with its code and its text.
void showUpgradeFailure(const QString& detail, const std::exception& e) {
    // The general alert is only the fallback for an error that ShowDatabaseError did not take on
    // itself, so the user sees one box and not two.
    if (!core::ShowDatabaseError(e, kUpgradeFailed))
        core::ShowAlert(core::AlertError, kUpgradeFailed, detail + platform::ErrorText(e));
}

}  // namespace

QString UpgradeDatabasePassword() {
    const platform::files::TIniFile ini(core::ProgramPath(core::SettingsFile));
    return ini.ReadString(QStringLiteral("Baza"), QStringLiteral("haslo_aktualizacji"),
                          QStringLiteral("Jd6&Xp3*Ms9+Lb"));
}

void SetIssueItemPatch(std::function<bool()> patch) {
    g_issueItemPatch = std::move(patch);
}

// The recomputation gets one inspection id per machine and must cover that machine's other
// inspections too. It returns nothing, so it can report a failure only by throwing, which rolls
// the version back.
void SetInspectionDatesRecompute(
    std::function<void(platform::db::Connection& connection, int inspectionId)> recompute) {
    g_inspectionDatesRecompute = std::move(recompute);
}

// A frameless window of fixed size, so the user gets no title bar to close or move it with while
// the upgrade runs.
TfrAktualizator::TfrAktualizator(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frAktualizator"));
    setWindowTitle(QStringLiteral("Aktualizacja"));
    platform::ui::setBackground(this, QColor(208, 219, 234));
    setFixedSize(310, 120);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(6);

    laNrWersji = new QLabel(frame);
    laNrWersji->setObjectName(QStringLiteral("laNrWersji"));
    laNrWersji->setFixedHeight(21);
    laNrWersji->setAlignment(Qt::AlignCenter);
    QFont bold = laNrWersji->font();
    bold.setBold(true);
    laNrWersji->setFont(bold);
    platform::ui::setBackground(laNrWersji, kDarkBlue);
    platform::ui::setTextColor(laNrWersji, Qt::white);
    layout->addWidget(laNrWersji);

    auto* gauges = new QVBoxLayout;
    gauges->setContentsMargins(10, 0, 10, 0);
    gauges->setSpacing(4);
    gaWersja = new QProgressBar(frame);
    gaWersja->setObjectName(QStringLiteral("gaWersja"));
    // With minimum and maximum both 0 a QProgressBar shows a busy indicator; RunUpgrade and
    // runVersion set real ranges once they know their counts.
    gaWersja->setRange(0, 0);
    gaWersja->setValue(0);
    gaWersja->setFixedHeight(18);
    gauges->addWidget(gaWersja);
    gaPostep = new QProgressBar(frame);
    gaPostep->setObjectName(QStringLiteral("gaPostep"));
    gaPostep->setRange(0, 0);
    gaPostep->setValue(0);
    gaPostep->setFixedHeight(18);
    gaPostep->setStyleSheet(
        QStringLiteral("QProgressBar { border: 1px solid gray; background: white; "
                       "text-align: center; } QProgressBar::chunk { background: rgb(63, 107, "
                       "152); }"));
    gauges->addWidget(gaPostep);
    layout->addLayout(gauges);

    Label1 = new QLabel(QStringLiteral("Trwa konwersja bazy danych. Proszę czekać..."), frame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    Label1->setFont(bold);
    layout->addWidget(Label1, 1);
}

TfrAktualizator::~TfrAktualizator() = default;

bool TfrAktualizator::Upgrade(const QString& currentVersion, const QString& targetVersion) {
    m_currentVersion = currentVersion;
    m_targetVersion = targetVersion;
    // Reset here, so that a second call on the same window counts only its own versions.
    m_committed = 0;
    laNrWersji->setText(QStringLiteral("Aktualizacja do wersji ") + targetVersion);
    m_result = RunUpgrade();
    return m_result;
}

bool TfrAktualizator::ConnectUpgradeDb(const QString& fileName,
                                       platform::db::Connection& connection,
                                       const QString& password) {
    // The SQLite file has no password; the setting is read but not used.
    Q_UNUSED(password);
    // A connection left open by an earlier run is closed first, so that the file is opened afresh.
    if (connection.isOpen())
        connection.close();
    const QString path = core::ProgramPath(fileName);
    // A missing file is reported at once, as waiting through the retries would not bring it back.
    if (!QFileInfo::exists(path)) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można znaleźć pliku bazy danych '") +
                                              fileName + QStringLiteral("'!"));
        return false;
    }
    // A failed open is tried again, up to ten times, with a pause after each failure. The pause
    // blocks the calling thread, so the longest wait is ten pauses plus the attempts themselves.
    // Only DbError is retried; any other exception leaves the method.
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        try {
            connection.open(path, false, true);
            return true;
        } catch (const DbError&) {
            QThread::msleep(static_cast<unsigned long>(m_retryDelayMs));
        }
    }
    core::ShowAlert(core::AlertError, QStringLiteral("Nie można połączyć się z bazą!"));
    return false;
}

bool TfrAktualizator::DisconnectUpgradeDb(platform::db::Connection& connection) {
    // False here means there was nothing to close and shows no box, unlike a failed close.
    if (!connection.isOpen())
        return false;
    try {
        connection.close();
        return true;
    } catch (const std::exception& e) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można odłączyć się od bazy danych!"),
                        QStringLiteral("[ZELM0007] ") + platform::ErrorText(e));
        return false;
    }
}

// Tells runVersion what became of a step: 1 when a marker's routine succeeded, -1 when it failed
// and 0 when the text is no marker and has to run as SQL. The comparison is exact, so a marker
// with a stray space or other letter case would be sent to the database as a statement.
int TfrAktualizator::RunMarker(const QString& step) {
    if (step == QLatin1String("ZN16CONVERTWZ"))
        return ConvertIssueItems() ? 1 : -1;
    // The conditional covers the whole "and", so a hook that was never set gives -1 and fails the
    // version instead of skipping the patch.
    if (step == QLatin1String("PATCH171"))
        return g_issueItemPatch && g_issueItemPatch() ? 1 : -1;
    if (step == QLatin1String("ZNCZEAKTCJ"))
        return RecalcPartPrices() ? 1 : -1;
    if (step == QLatin1String("DATYPRZ115"))
        return RecalcInspectionDates() ? 1 : -1;
    return 0;
}

bool TfrAktualizator::RunUpgrade() {
    // Done before the window is shown, so a failed connection leaves only its alert on screen.
    if (!ConnectUpgradeDb(core::UpgradeDatabaseFile, adoConnUpgrade, UpgradeDatabasePassword()))
        return false;
    platform::ui::centerWindow(this);
    show();
    QCoreApplication::processEvents();

    bool failed = false;
    try {
        // Converted inside the try, so a version text that is no number ends in the alert below
        // and still passes the clean-up after it.
        const int current = versionNumber(m_currentVersion);
        const int target = versionNumber(m_targetVersion);
        // A database newer than the program is not something this program can run on.
        if (target < current) {
            throw std::runtime_error(
                QStringLiteral("Baza danych ma wersję %1, nowszą niż wersja programu %2. Do "
                               "pracy z nią potrzebna jest nowsza wersja programu.")
                    .arg(current)
                    .arg(target)
                    .toStdString());
        }
        // From version 170 to 173 the range is 0 to 3 and the loop runs 171, 172 and 173. With
        // equal versions the loop does not run and the upgrade succeeds; the maximum of 1 then
        // keeps the bar from turning into a busy indicator.
        gaWersja->setRange(0, qMax(1, target - current));
        gaWersja->setValue(0);
        // Versions must go up one at a time without gaps, because a later script may build on what
        // an earlier one changed. If 172 fails, 171 stays committed and 173 is not tried.
        for (int version = current + 1; version <= target; ++version) {
            if (!runVersion(version)) {
                failed = true;
                break;
            }
            // Counted only after runVersion returned true, that is, after the version's commit.
            ++m_committed;
            gaWersja->setValue(gaWersja->value() + 1);
        }
    } catch (const std::exception& e) {
        showUpgradeFailure(QStringLiteral("[ZELM0009] "), e);
        failed = true;
    }

    // Reached on success and failure alike. The result is ignored: a failed close shows its own
    // alert but does not turn a finished upgrade into a failed one.
    DisconnectUpgradeDb(adoConnUpgrade);
    hide();
    return !failed;
}

bool TfrAktualizator::runVersion(int version) {
    QCoreApplication::processEvents();
    // Taken outside the try, so a missing connection is reported by RunUpgrade's handler and not
    // by the one below.
    core::TDMMaszyny& dm = dataModule();
    try {
        // The version's scripts are one write; its progress moves on inside it.
        core::WriteTransaction transaction(core::ThrowFailures);
        // The same query object serves every version, so the result of the one before is closed
        // before new SQL is set.
        qUpgrade.close();
        qUpgrade.setSql(
            QStringLiteral(" SELECT id, wersja, kolejnosc, zapytanie, naglowek FROM skrypty WHERE "
                           "wersja = ") +
            QString::number(version) + QStringLiteral(" ORDER BY kolejnosc "));
        qUpgrade.open();
        // The bar counts steps of this version. A version without scripts gets a range of 0 to 1,
        // commits nothing of its own and still counts as done.
        gaPostep->setRange(0, qMax(1, qUpgrade.recordCount()));
        gaPostep->setValue(0);

        for (qUpgrade.first(); !qUpgrade.eof(); qUpgrade.next()) {
            const QString step = qUpgrade.fieldByName(QStringLiteral("zapytanie")).asString();
            const QString heading = qUpgrade.fieldByName(QStringLiteral("naglowek")).asString();
            // Conversion routines may also throw, for instance on a quantity that is no number;
            // that goes to the outer handler, while -1 is handled here.
            const int marker = RunMarker(step);
            if (marker == 0) {
                // Nested in the version's transaction: when the statement throws, this one stays
                // uncommitted and cancelling the outer one undoes the steps before it as well.
                core::WriteTransaction statement(core::ThrowFailures);
                try {
                    dm.qDynamicUpdate.close();
                    dm.qDynamicUpdate.setSql(step);
                    dm.qDynamicUpdate.execSql();
                } catch (const std::exception& e) {
                    // Undone before the box, so that no write lock waits for the user.
                    transaction.cancel();
                    showUpgradeFailure(QStringLiteral("[ZELM0011] Błąd w zapytaniu: ") + heading +
                                           QStringLiteral("        Wyjatek zgłoszony przez bazę "
                                                          "danych: "),
                                       e);
                    return false;
                }
                // Ends only this step; the version becomes final with the outer commit after the
                // last row.
                statement.commit();
            } else if (marker < 0) {
                // Cancelled before the alert for the same reason as above: the box may stay open
                // for long.
                transaction.cancel();
                core::ShowAlert(
                    core::AlertError, kUpgradeFailed,
                    QStringLiteral("[ZELM0011] Błąd wykonania proceduty aktualizaujacej: ") +
                        heading);
                return false;
            }
            gaPostep->setValue(gaPostep->value() + 1);
            QCoreApplication::processEvents();
        }
        // A refused commit throws into the handler below, so true is returned only for a version
        // that was really stored.
        transaction.commit();
        return true;
    } catch (const std::exception& e) {
        // Rolled back, also after a refused commit.
        showUpgradeFailure(QStringLiteral("[ZELM0010] "), e);
        return false;
    }
}

void TfrAktualizator::showCount(int done, int total) {
    Label1->setText(QString::number(done) + QStringLiteral(" z ") + QString::number(total));
    // Lets the window repaint, as these loops run on its own thread.
    QCoreApplication::processEvents();
}

// Writes the last purchase price into each part. The first failed read or update ends the work
// with false, which RunMarker turns into -1, so the prices already written go back with the
// version.
bool TfrAktualizator::RecalcPartPrices() {
    const auto parts = core::OpenNewQuery(QStringLiteral(" select * from CZESCI"));
    if (!parts)
        return false;
    for (parts->first(); !parts->eof(); parts->next()) {
        const QString id = parts->fieldByName(QStringLiteral("ID_CZE")).asString();
        bool ok = false;
        const QString price = services::GetLastPurchasePrice(id, &ok);
        // The flag tells a failed lookup apart from a price, so a failure is not stored as the
        // part's price.
        if (!ok)
            return false;
        const core::TStringMap values{
            {QStringLiteral("cena_jednostkowa"), core::TextLiteral(price)}};
        if (core::UpdateMap(values, QStringLiteral("CZESCI"),
                            QStringLiteral(" where id_cze = ") + id) != 0) {
            return false;
        }
    }
    return true;
}

bool TfrAktualizator::RecalcInspectionDates() {
    // Read and recomputed inside the version's write: a failed read or write is thrown, so
    // that the version is rolled back and runs again next time, never advanced over dates
    // left as they were.
    platform::db::Connection& connection = dataModule().ADOConnection;
    platform::db::Query inspections(&connection);
    inspections.setSql(QStringLiteral(" select * from przeglady"));
    inspections.open();
    const int total = inspections.recordCount();
    int done = 0;
    // One recomputation covers every inspection of a machine, so each machine is done once.
    QSet<QString> machines;
    for (inspections.first(); !inspections.eof(); inspections.next()) {
        // Counted per inspection, also for machines already done, so the display reaches the
        // total.
        showCount(++done, total);
        const QString machine = inspections.fieldByName(QStringLiteral("ID_MAS_PRZ")).asString();
        // With inspections 1 and 2 on machine 7 and inspection 3 on machine 8, the hook runs for 1
        // and 3 only.
        if (g_inspectionDatesRecompute && !machines.contains(machine)) {
            machines.insert(machine);
            g_inspectionDatesRecompute(
                connection, inspections.fieldByName(QStringLiteral("ID_PRZ")).asInteger());
        }
    }
    // The count would otherwise stay in the label during the version's next steps.
    Label1->clear();
    return true;
}

// Goes through the issue documents from the oldest to the newest and converts their items one by
// one. Since each conversion takes from the oldest receipts that still have stock, the document
// order decides which issue gets which receipt; another order would spread the stock differently.
bool TfrAktualizator::ConvertIssueItems() {
    const auto documents = core::OpenNewQuery(QStringLiteral(" select * from WZ order by data_wz"));
    if (!documents)
        return false;
    const int total = documents->recordCount();
    int done = 0;
    for (documents->first(); !documents->eof(); documents->next()) {
        const QString documentId = documents->fieldByName(QStringLiteral("ID_WZ")).asString();
        const auto items =
            core::OpenNewQuery(QStringLiteral(" select * from  POZYCJE_WZ where id_wz_pwz = ") +
                               documentId + QLatin1Char(' '));
        if (!items)
            return false;
        for (items->first(); !items->eof(); items->next()) {
            // The values are copied out of the row first, so ConvertIssueItem works on plain texts
            // and not on the open query.
            IssueItemValues item;
            item.quantity = items->fieldByName(QStringLiteral("SZTUK_PWZ")).asString();
            item.machineId = items->fieldByName(QStringLiteral("ID_MAS_PWZ")).asString();
            item.partId = items->fieldByName(QStringLiteral("ID_CZE_PWZ")).asString();
            item.series = items->fieldByName(QStringLiteral("SERIA_PWZ")).asString();
            item.partCode = items->fieldByName(QStringLiteral("CZE_KOD_PWZ")).asString();
            item.partName = items->fieldByName(QStringLiteral("CZE_NAZWA_PWZ")).asString();
            // Only the sign matters here; the different negative codes just mark the step at which
            // the item failed.
            if (ConvertIssueItem(documentId, item) < 0)
                return false;
        }
        showCount(++done, total);
    }
    return true;
}

// Splits one issue item over the receipt items that still have stock of its part in the document's
// warehouse, oldest first, and writes one POZYCJE_WZ row for each receipt item used. Returns 1
// when done and a negative code when a read, an id or a write fails. A quantity that is no number
// throws instead, which also fails the version.
int TfrAktualizator::ConvertIssueItem(const QString& documentId, const IssueItemValues& item) {
    // Ids go into the statements only as numbers; an item without one cannot be written
    // and fails the version.
    if (!isId(documentId) || !isId(item.partId))
        return -1;
    core::TStringMap document;
    core::SelectToMap(&document, QStringLiteral(" select * from wz where id_wz = ") + documentId +
                                     QLatin1Char(' '));
    const QString warehouse = core::PeekMapValue(&document, QStringLiteral("ID_MGZ_WZ"));
    if (!isId(warehouse))
        return -1;

    // Shared by the sum and the list below, so both look at the same receipt items: the same
    // warehouse and part, with something left.
    const QString stockFilter = QStringLiteral(
                                    " from qPozPzPozostalo where pozostalo > 0 and "
                                    "id_mgz_pz = ") +
                                warehouse + QStringLiteral(" and id_cze_ppz = ") + item.partId;
    core::TStringMap stock;
    if (core::SelectToMap(&stock, QStringLiteral(" select iif ( sum ( pozostalo ) is null , 0 , "
                                                 "sum ( pozostalo ) ) as POZ ") +
                                      stockFilter) != 1) {
        return -1;
    }

    double need = quantity(item.quantity);
    // The id settles the order of receipts with the same date, so the split is the same on each
    // run over the same data.
    const auto receipts =
        core::OpenNewQuery(QStringLiteral(" select pozostalo as POZ, ID_PPZ") + stockFilter +
                           QStringLiteral("  order by data_pz, id_ppz "));
    if (!receipts)
        return -3;
    for (receipts->first(); !receipts->eof(); receipts->next()) {
        const double left = quantity(receipts->fieldByName(QStringLiteral("POZ")).asString());
        double take = need;
        // For a need of 5 and receipts with 3 and 4 left, the first row takes 3 and leaves a need
        // of 2, the second takes 2 and leaves 0. A receipt holding exactly the need goes to the
        // else branch and ends the split.
        if (need > left) {
            take = left;
            need -= left;
        } else {
            need = 0;
        }
        const QString receiptItem = receipts->fieldByName(QStringLiteral("ID_PPZ")).asString();
        if (!isId(item.machineId))
            return -4;
        const core::TStringMap values{
            {QStringLiteral("ID_WZ_PWZ"), documentId},
            {QStringLiteral("ID_PPZ_PWZ"), receiptItem},
            {QStringLiteral("SZTUK_PWZ"), core::NumberLiteral(take)},
            {QStringLiteral("SERIA_PWZ"), core::TextLiteral(item.series)},
            {QStringLiteral("CZE_NAZWA_PWZ"), core::TextLiteral(item.partName)},
            {QStringLiteral("CZE_KOD_PWZ"), core::TextLiteral(item.partCode)},
            {QStringLiteral("ID_MAS_PWZ"), item.machineId.trimmed()},
            {QStringLiteral("ID_CZE_PWZ"), item.partId.trimmed()},
        };
        if (core::InsertMap(values, QStringLiteral("POZYCJE_WZ")) != 0)
            return -4;
        // Must follow the insert, as the issued quantity is read back from the database and has to
        // include the new row.
        if (!AfterReceiptItemUsed(receiptItem))
            return -5;
        // Stops before the next receipt, which would otherwise get a row with quantity 0.
        if (need <= 0)
            return 1;
    }
    return 1;
}

// To be called after an issue item was written against the receipt item. It refreshes the receipt
// item's issued quantity and then the date on which its part fell below the minimum.
bool AfterReceiptItemUsed(const QString& receiptItemId) {
    if (!isId(receiptItemId))
        return false;
    const bool issued = UpdateReceiptItemIssued(receiptItemId);
    core::TStringMap row;
    core::SelectToMap(&row, QStringLiteral(" select id_cze_ppz from pozycje_pz where id_ppz = ") +
                                receiptItemId + QLatin1Char(' '));
    // Runs even if the first update failed, since both results are kept and joined only at the
    // end. If no part id was found, the check refuses it with a warning and the result is false.
    const bool stockDate =
        RecheckMinimumStockDate(core::PeekMapValue(&row, QStringLiteral("ID_CZE_PPZ")));
    return issued && stockDate;
}

// Stores the issued quantity as the query qPozPzPozostalo works it out, not by adding to the old
// value, so calling it twice leaves the same figure.
bool UpdateReceiptItemIssued(const QString& receiptItemId) {
    if (!isId(receiptItemId))
        return false;
    core::TStringMap row;
    if (core::SelectToMap(&row,
                          QStringLiteral(" select WYDANO from qPozPzPozostalo where id_ppz = ") +
                              receiptItemId + QLatin1Char(' ')) != 1) {
        return false;
    }
    return core::RunSql(QStringLiteral(" update pozycje_pz set wydano_ppz = ") +
                        core::TextLiteral(core::PeekMapValue(&row, QStringLiteral("WYDANO"))) +
                        QStringLiteral(" where id_ppz = ") + receiptItemId) == 1;
}

// Keeps DATA_PRZEKROCZENIA, the day since which the part's stock has been below its minimum. The
// date is set when the stock falls short, kept while it stays so and cleared to NULL otherwise.
bool RecheckMinimumStockDate(const QString& partId) {
    const auto warn = [] {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral(" Wystąpił błąd podczas aktualizowania stanu magazynu! "));
        return false;
    };
    if (!isId(partId))
        return warn();
    // A stock or part not read (told) writes no date of its own: the step fails.
    const core::DatabaseFailureMark failures;
    const double remaining = services::GetRemainingReceiptQuantity(partId, QString());
    const bool held = services::HasRemainingReceiptItems(partId);
    core::TStringMap part;
    if (core::SelectToMap(&part, QStringLiteral(" select * from czesci where id_cze = ") + partId +
                                     QLatin1Char(' ')) < 0 ||
        failures.failed())
        return false;
    double minimum = 0;
    // A part without a readable minimum counts as having a minimum of 0, unlike the quantities of
    // the conversion, where such a text is an error.
    if (!platform::db::parseNumber(core::PeekMapValue(&part, QStringLiteral("STAN_MIN_CZE")),
                                   minimum)) {
        minimum = 0;
    }
    QString value = QStringLiteral("NULL");
    // With a minimum of 10 and 4 remaining the part is short; with 10 remaining it is not, as the
    // comparison is strict. A part with no receipt items left gets NULL whatever its minimum.
    if (held && minimum > remaining) {
        const QString since = core::PeekMapValue(&part, QStringLiteral("DATA_PRZEKROCZENIA"));
        // An existing date is written back unchanged, so the column tells when the shortage began
        // and not when it was last checked.
        value = core::TextLiteral(
            since.isEmpty() ? platform::clock::Today().toString(platform::db::shortDateFormat())
                            : since);
    }
    if (!dataModule().DoUpdate(QStringLiteral(" update czesci set data_przekroczenia = ") + value +
                               QStringLiteral(" ") + QStringLiteral(" where id_cze = ") + partId +
                               QLatin1Char(' '))) {
        return warn();
    }
    return true;
}

}  // namespace maintenance
