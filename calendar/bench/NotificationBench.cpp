// Measures the start-up window's work on notifications: the due candidates statement and
// the due test over every candidate, on 100,000 notifications (60 % never ending, half of
// them linked to one of 1,000 machines), for a user restricted to the 200 machines of the
// employee and for an unrestricted user.
#include <benchmark/benchmark.h>

#include <QDate>
#include <QDir>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

#include "calendar/uPowiadomienia.h"
#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"

namespace {

constexpr int kNotifications = 100000;
constexpr int kMachines = 1000;
constexpr int kUserMachines = 200;

// Members are destroyed in reverse order, so dm goes before dir removes the folder that holds its
// database.
struct Fixture {
    QTemporaryDir dir;
    std::unique_ptr<core::TDMMaszyny> dm;
    QString employee;
    QString restrictedUser;
    QString plainUser;

    Fixture() {
        // The home folder is named in the environment before ProgramPath is asked for the
        // database's path.
        qputenv("ZELM_HOME", QFile::encodeName(dir.path()));
        QDir(dir.path()).mkpath(QStringLiteral("db"));
        const QString path = core::ProgramPath(core::DatabaseFile);
        core::CreateNewDatabase(path, QStringLiteral("haslo"));
        platform::db::Connection db;
        db.open(path);
        // One transaction spans about 150,000 inserts; otherwise SQLite would commit them one by
        // one and the fill would take far longer.
        db.beginTransaction();
        db.execute(QStringLiteral("insert into pracownicy (nazwisko_pra) values ('Nowak')"));
        // Read straight after the insert, because the next insert on this connection replaces the
        // value.
        employee = QString::number(db.lastInsertId());
        db.execute(QStringLiteral("insert into uzytkownicy (login_uzy, id_prc_uzt, "
                                  "tylko_maszyny_pra_uzt) values ('NOWAK', %1, true)")
                       .arg(employee));
        restrictedUser = QString::number(db.lastInsertId());
        // Both users belong to the same employee and differ in the restriction flag, so the two
        // cases compare the same data.
        db.execute(QStringLiteral("insert into uzytkownicy (login_uzy, id_prc_uzt, "
                                  "tylko_maszyny_pra_uzt) values ('KOWAL', %1, false)")
                       .arg(employee));
        plainUser = QString::number(db.lastInsertId());

        // The fixed seed repeats the same draws in every run. Adding, removing or reordering a
        // draw in the loop below changes the rows after it, and so the figures.
        QRandomGenerator random(7);
        platform::db::Query link(&db);
        link.setSql(
            QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (:PRA, :MAS)"));
        for (int machine = 1; machine <= kUserMachines; ++machine) {
            link.setParam(QStringLiteral("PRA"), employee);
            // The step is 1000 / 200 = 5, which gives the employee machines 5, 10, up to 1000.
            // About a fifth of the linked notifications therefore fall on one of them.
            link.setParam(QStringLiteral("MAS"), machine * (kMachines / kUserMachines));
            link.execSql();
        }

        const QDate today = QDate::currentDate();
        const QString format = QStringLiteral("yyyy-MM-dd");
        platform::db::Query insert(&db);
        insert.setSql(QStringLiteral(
            "insert into powiadomienia (opis_pow, data_dodania_pow, data_start_pow, "
            "data_zdarzenia_pow, czestotliwosc_pow, id_cpo_pow, zawsze_pow, "
            "data_zaznaczenia_pow, id_spo_pow, id_tpo_pow) values (:OPIS, :DODANIA, :START, "
            ":ZDARZENIA, :N, :CPO, :ZAWSZE, :ZAZNACZENIA, :SPO, 23)"));
        platform::db::Query machineLink(&db);
        machineLink.setSql(
            QStringLiteral("insert into mas2pow (id_mas_m2p, id_pow_m2p) values (:MAS, :POW)"));
        for (int i = 0; i < kNotifications; ++i) {
            // Events lie from 365 days before today to 364 after, the first reminder 0 to 59 days
            // before the event. Draws of 400 and 10 give an event in 35 days, a first reminder in
            // 25 and an adding date in 24.
            const QDate event = today.addDays(static_cast<int>(random.bounded(730)) - 365);
            const QDate first = event.addDays(-static_cast<int>(random.bounded(60)));
            const int every = static_cast<int>(random.bounded(4));
            insert.setParam(QStringLiteral("OPIS"), QStringLiteral("Powiadomienie %1").arg(i));
            insert.setParam(QStringLiteral("DODANIA"), first.addDays(-1).toString(format));
            insert.setParam(QStringLiteral("START"), first.toString(format));
            insert.setParam(QStringLiteral("ZDARZENIA"), event.toString(format));
            insert.setParam(QStringLiteral("N"), every);
            // Frequency 0 goes with code 4, frequencies 1 to 3 with a random code from 1 to 3. The
            // second draw is made just for the latter.
            insert.setParam(QStringLiteral("CPO"),
                            every == 0 ? 4 : 1 + static_cast<int>(random.bounded(3)));
            insert.setParam(QStringLiteral("ZAWSZE"), random.bounded(10) < 6 ? 1 : 0);
            // Marked yesterday, so that no row counts as acknowledged today and drops out of the
            // due ones for that reason.
            insert.setParam(QStringLiteral("ZAZNACZENIA"), today.addDays(-1).toString(format));
            // Nine in ten rows get status 1, the rest status 2.
            insert.setParam(QStringLiteral("SPO"), random.bounded(10) < 9 ? 1 : 2);
            insert.execSql();
            if (i % 2 == 0) {
                machineLink.setParam(QStringLiteral("MAS"),
                                     1 + static_cast<int>(random.bounded(kMachines)));
                // This is still the notification's ID, since the link row is inserted after it is
                // read.
                machineLink.setParam(QStringLiteral("POW"), db.lastInsertId());
                machineLink.execSql();
            }
        }
        // The rows are committed and the filling connection closed before the data module starts
        // on the same database.
        db.commit();
        db.close();
        dm = std::make_unique<core::TDMMaszyny>();
        // The global pointer is set before DataModuleCreate runs; dm remains the owner.
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
    }
};

Fixture& fixture() {
    // Built at the first call and kept until the program ends. The library may call a benchmark
    // function several times to settle its iteration count, and the fill is not repeated then. The
    // callers reach it before their timed loops, so its cost stays out of the figures.
    static Fixture f;
    return f;
}

// The statement for today, then the due test of every candidate, as the start-up window does,
// for a user logged in with the restriction flag or without it.
void runDueNotifications(benchmark::State& state, const QString& userId, bool onlyMachines) {
    // DueNotifications receives just the day, so the user and the restriction have to be in the
    // session before the loop starts.
    core::UserSession() = {QStringLiteral("NOWAK"), userId, false, fixture().employee,
                           onlyMachines};
    const QDate today = QDate::currentDate();
    // The counter is overwritten in each round and reports the last round's number of due
    // notifications, not a sum.
    for (auto _ : state)
        state.counters["due"] = static_cast<double>(calendar::DueNotifications(today).size());
    core::ClearUserSession();
}

void BM_DueNotifications_Restricted(benchmark::State& s) {
    runDueNotifications(s, fixture().restrictedUser, true);
}
void BM_DueNotifications_Unrestricted(benchmark::State& s) {
    runDueNotifications(s, fixture().plainUser, false);
}

// The candidates statement alone, read whole as one statement (as the read before its
// ranges of IDs did): the share of the database layer in the figures above.
void runStatementOnly(benchmark::State& state, const QString& userId, bool onlyMachines) {
    // Fetched before the loop, so that a first call's fill is not timed.
    Fixture& f = fixture();
    core::UserSession() = {QStringLiteral("NOWAK"), userId, false, f.employee, onlyMachines};
    const QDate today = QDate::currentDate();
    for (auto _ : state) {
        platform::db::Query q(&f.dm->ADOConnection);
        // Building the SQL text and creating the query are inside the timed loop, so they count
        // towards the figure.
        q.setSql(calendar::DueNotificationsSql(today));
        q.open();
        int candidates = 0;
        // Stepping to the end makes the database produce all the rows; no column is read and no
        // due test applied.
        for (; !q.eof(); q.next())
            ++candidates;
        state.counters["candidates"] = candidates;
    }
    // Leaves no user or restriction behind for the benchmark that runs next.
    core::ClearUserSession();
}

// Uses the same user and flag as BM_DueNotifications_Unrestricted, so the two times can be set
// side by side.
void BM_DueStatementOnly(benchmark::State& s) {
    runStatementOnly(s, fixture().plainUser, false);
}
void BM_DueStatementOnly_Restricted(benchmark::State& s) {
    runStatementOnly(s, fixture().restrictedUser, true);
}

}  // namespace

// The unit affects how times are reported, not how they are taken. A run filtered to one benchmark
// still fills the whole database first.
BENCHMARK(BM_DueNotifications_Restricted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueNotifications_Unrestricted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueStatementOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DueStatementOnly_Restricted)->Unit(benchmark::kMillisecond);
