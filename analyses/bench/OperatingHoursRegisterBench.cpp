// The operating-hours register module on a large register: 100,000 machines, 5,000 of
// them in the register, 1,000,000 REJESTR rows over 1,000 of those (1,000 each). One run
// prints: the module's construction to the first painted rows of its machine list; the
// register grid (day kind, 12 months) for 50 machines; each machine's period statement
// against raw sqlite3 running the same translated text (the ratio should stay within 1.2);
// and the hours card opened on a machine with 10,000 rows and a 31-day month saved.
#include <sqlite3.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "analyses/uLogCzas.h"
#include "analyses/ufmCzas.h"
#include "analyses/ufrCzasRejestr.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/UserSession.h"
#include "framework/TxDataSet.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"

namespace {

constexpr int kMachines = 100000;
constexpr int kInRegister = 5000;
constexpr int kWithRows = 1000;
constexpr int kRowsEach = 1000;
constexpr int kCardRows = 10000;

double ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Prepares, steps through every row reading each column as text, finalizes.
void rawQuery(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            sqlite3_column_text(stmt, i);
    sqlite3_finalize(stmt);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ZELM_HOME", dir.path().toUtf8());
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const QString file = dir.filePath(QStringLiteral("db/maszyny.mdb"));
    core::CreateNewDatabase(file, QStringLiteral("Bench-Haslo1"));
    {
        platform::db::Connection db;
        db.open(file);
        // Machines 1..5,000 are in the register; 1..1,000 have 1,000 days each (from
        // 2022-01-01); machine 1 has 10,000 more rows of ten employees for the card.
        db.executeScript(
            QStringLiteral(
                "BEGIN; WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                "%1) INSERT INTO MASZYNY (KOD_MAS, NAZWA_MAS, REJCZAS_MAS) SELECT printf('M%06d', "
                "i), 'Maszyna ' || i, CASE WHEN i <= %2 THEN -1 ELSE 0 END FROM n; "
                "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %3) "
                "INSERT INTO REJESTR (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) SELECT 1 + i "
                "% %4, 1, date('2022-01-01', '+' || (i / %4) || ' days'), 0.5 + (i % 7) FROM s; "
                "WITH RECURSIVE c(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM c WHERE i < %5) "
                "INSERT INTO REJESTR (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) SELECT 1, 2 + "
                "i % 10, date('2010-01-01', '+' || (i / 10) || ' days'), 1 FROM c; COMMIT; "
                "ANALYZE;")
                .arg(kMachines)
                .arg(kInRegister)
                .arg(kWithRows * kRowsEach - 1)
                .arg(kWithRows)
                .arg(kCardRows - 1));
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();
    core::UserSession() = {QStringLiteral("BENCH"), QStringLiteral("1"), true};

    QElapsedTimer timer;
    timer.start();
    auto frame = std::make_unique<analyses::TfmCzas>(nullptr);
    frame->resize(1280, 760);
    frame->show();
    frame->grab();
    QCoreApplication::processEvents();
    const double init = ms(timer);
    std::printf("Init to the first painted rows (%d register machines): %.1f ms (%d rows read)\n",
                kInRegister, init, frame->qCzasMaszyny->FetchedCount());

    // 50 machines with rows marked; day kind over 12 months.
    frame->rbZaznaczone->setChecked(true);
    for (int recNo = 1; recNo <= 50; ++recNo)
        frame->dbgCzasMaszyny->SelectRecord(recNo, true);
    frame->cbbPrzedzial->setCurrentIndex(analyses::PeriodDay);
    frame->dtpCzas->setPickerDate(QDate(2022, 1, 1));
    frame->xedLiczJedn->setText(QStringLiteral("12"));
    timer.restart();
    frame->sbFiltrujClick();
    std::printf("sbFiltrujClick, 50 machines, day kind, 12 months: %.1f ms (%d rows, %d columns)\n",
                ms(timer), frame->sgCzas->rowCount(), frame->sgCzas->columnCount());

    // Each machine's period statement against raw sqlite3 on the same translated text.
    sqlite3* raw = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    double ours = 0;
    double theirs = 0;
    for (const QString& id : frame->MachineIds) {
        const QString sql = analyses::PeriodStatement(frame->Periods, id);
        const QByteArray translated = dm->ADOConnection.translate(sql).toUtf8();
        timer.restart();
        analyses::PeriodSums(frame->Periods, id);
        ours += ms(timer);
        timer.restart();
        rawQuery(raw, translated);
        theirs += ms(timer);
    }
    std::printf("Period statements of %d machines: %.1f ms, raw sqlite3 %.1f ms, ratio %.2f\n",
                static_cast<int>(frame->MachineIds.size()), ours, theirs,
                theirs > 0 ? ours / theirs : 0.0);
    sqlite3_close(raw);

    // The hours card on machine 1 (11,000 rows), a 31-day month typed and saved.
    timer.restart();
    analyses::TfrCzasRejestr card(nullptr);
    card.OpenFor(QStringLiteral("1"), QDate(2013, 3, 1));
    const double open = ms(timer);
    analyses::HoursMonth month = card.Month();
    for (int d = 0; d < month.days(); ++d)
        analyses::SetDayUnits(month, d + 1, QString::number(d % 5 + 1));
    timer.restart();
    const bool saved = analyses::SaveHoursMonth(month);
    std::printf("Hours card opened on %d rows: %.1f ms; 31-day month saved (%s): %.1f ms\n",
                kCardRows + kRowsEach, open, saved ? "ok" : "FAILED", ms(timer));
    frame.reset();
    dm.reset();
    core::DMMaszyny = nullptr;
    return saved ? 0 : 1;
}
