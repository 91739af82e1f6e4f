// Times the recomputation of the last and previous inspection dates of one machine with
// 1,000 and with 4,000 inspections in the same run, and checks that the larger machine
// takes at most six times as long (the work should grow about linearly). Links only the
// data libraries of inspections and employees, so it also shows that they need no Widgets.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/NewDatabase.h"
#include "core/uConst.h"
#include "employees/uLogPracownicy.h"
#include "inspections/uLogPrzeglady.h"
#include "platform/db/Query.h"

namespace {

// Fills the machine with count inspections: every other one done, the rest planned, the
// dates spread over the years so that the previous dates differ.
void fillMachine(core::TDMMaszyny& dm, int machine, int count) {
    platform::db::Connection& db = dm.ADOConnection;
    db.beginTransaction();
    db.execute(QStringLiteral("delete from przeglady"));
    platform::db::Query insert(&db);
    insert.setSql(
        QStringLiteral("insert into przeglady (id_mas_prz, data_wyk_prz, data_nastepnego_prz) "
                       "values (:MAS, :WYK, :NAST)"));
    const QDate start(2000, 1, 1);
    for (int i = 0; i < count; ++i) {
        const QString date = start.addDays((i * 7919) % 9000).toString(Qt::ISODate);
        insert.setParam(QStringLiteral("MAS"), machine);
        insert.setParam(QStringLiteral("WYK"), i % 2 == 0 ? QVariant(date) : QVariant());
        insert.setParam(QStringLiteral("NAST"), date);
        insert.execSql();
    }
    db.commit();
}

// The best of five runs, in milliseconds (the least disturbed by other work on the machine).
double timeRecompute(core::TDMMaszyny& dm, int machine, int count) {
    fillMachine(dm, machine, count);
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        inspections::RecomputeMachineInspectionDates(machine);
        runs.push_back(timer.nsecsElapsed() / 1e6);
    }
    return *std::min_element(runs.begin(), runs.end());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("ZELM_HOME", QFile::encodeName(dir.path()));
    QDir(dir.path()).mkpath(QStringLiteral("db"));
    core::CreateNewDatabase(core::ProgramPath(core::DatabaseFile), QStringLiteral("haslo"));
    auto dm = std::make_unique<core::TDMMaszyny>();
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();
    dm->ADOConnection.execute(
        QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('B-1', 'Prasa')"));
    const int machine = static_cast<int>(dm->ADOConnection.lastInsertId());
    // The employees' library is linked too; one call keeps it in the program.
    employees::FindEmployeeIdByName(QStringLiteral("Nowak Jan"));

    const double small = timeRecompute(*dm, machine, 1000);
    const double large = timeRecompute(*dm, machine, 4000);
    const double ratio = large / small;
    std::printf(
        "RecomputeMachineInspectionDates: 1,000 inspections %.1f ms, 4,000 inspections "
        "%.1f ms, ratio %.2f (limit 6)\n",
        small, large, ratio);
    core::DMMaszyny = nullptr;
    return ratio <= 6.0 ? 0 : 1;
}
