// The costs module on a large database: 100,000 machines with their permanent locations,
// 1,000,000 repairs and 200,000 inspections; one employee worked on 25,000 of the repairs.
// Three runs each print: the module's construction to its first painted rows; the 18
// totals filled; a one-letter search to the first rows; a title-click sort to the first
// rows; the employee cost list narrowed to that employee, summary included; and the
// employee picker. The other
// repairs are spread over 200 further employees. COSTS_BENCH_DIV=n divides the row counts
// by n; COSTS_BENCH_SQL prints the employee list's statement.
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <cstdio>
#include <memory>

#include "analyses/ufmKoszty.h"
#include "analyses/ufmPraKosztyLst.h"
#include "bench/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/UserSession.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"

namespace {

// Unset, non-numeric, zero and negative values fall back to 1, so the divisions below never divide
// by zero. With COSTS_BENCH_DIV=10 there are 10,000 machines, 100,000 repairs and 20,000
// inspections. Keep the divisor at 100,000 or less: beyond that kMachines becomes 0, and it is the
// modulus that picks a machine for each repair and inspection.
const int kScale = qEnvironmentVariableIntValue("COSTS_BENCH_DIV") > 0
                       ? qEnvironmentVariableIntValue("COSTS_BENCH_DIV")
                       : 1;
const int kMachines = 100000 / kScale;
const int kRepairs = 1000000 / kScale;
const int kInspections = 200000 / kScale;
// Every 40th repair is the employee's: 25,000.
constexpr int kEmployeeEvery = 40;

// Reads nanoseconds so that fractions of a millisecond survive, and leaves the timer running.
double ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

// Fills a database through a short-lived connection, then opens the data module that all three
// runs share. What the process or the module keeps from run 1 is therefore there in runs 2 and 3,
// while the frames, the list and the picker are built anew each time.
int main(int argc, char** argv) {
    // Has to come before QApplication is constructed, which is when Qt picks its platform plugin;
    // no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::BenchHome home;
    {
        platform::db::Connection db;
        db.open(home.databasePath());
        // One transaction spares a commit per statement. Each .arg binds only to the literal
        // before it, and the space in "n % 300" keeps that from being read as a place marker.
        // Machine ids run from 1 to kMachines: with 100,000 machines, n = 100,000 wraps to id 1.
        // Every 40th repair goes to employee id 2, so n = 80 gives 2 and n = 81 gives 3 + 81 = 84.
        // Dividing by 4.0 keeps quarters in the costs.
        db.executeScript(
            QStringLiteral("BEGIN; ") + bench::Series(kMachines) +
            QStringLiteral("INSERT INTO MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) SELECT "
                           "printf('M%06d', n), 'Maszyna ' || n, n % 4 FROM s; ") +
            bench::Series(kMachines) +
            QStringLiteral("INSERT INTO LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok) SELECT "
                           "n, 'Hala ' || (n % 50), 'Tak' FROM s; "
                           "INSERT INTO PRACOWNICY (kod_pra, imie_pra, nazwisko_pra, "
                           "stawka_rbh_pra) VALUES ('P2', 'Jan', 'Nowak', 50); ") +
            bench::Series(200) +
            QStringLiteral("INSERT INTO PRACOWNICY (kod_pra, imie_pra, nazwisko_pra, "
                           "stawka_rbh_pra) SELECT 'X' || n, 'Imię', 'Nazwisko ' || n, 40 FROM "
                           "s; ") +
            bench::Series(kRepairs) +
            QStringLiteral("INSERT INTO NAPRAWY (id_mas_nap, data_naprawy_nap, koszt_nap, "
                           "koszt_czesci_nap, koszt_rob_nap, czas_nap, czas_pos_nap, "
                           "osoba_nap, ID_WYK1_NAP, czas_wykonawca1_nap) SELECT 1 + n % %1, "
                           "date('2015-01-01', '+' || (n % 3650) || ' days'), (n % 1000) / "
                           "4.0, 10, 20, n % 300, n % 100, 'Osoba ' || (n % 77), CASE WHEN n "
                           "% %2 = 0 THEN 2 ELSE 3 + n % 200 END, 60 FROM s; ")
                .arg(kMachines)
                .arg(kEmployeeEvery) +
            bench::Series(kInspections) +
            QStringLiteral("INSERT INTO PRZEGLADY (ID_MAS_PRZ, DATA_NASTEPNEGO_PRZ, KOSZT_PRZ, "
                           "KOSZT_CZESCI_PRZ, KOSZT_ROB_PRZ, CZAS_PRZ, CZAS_POS_PRZ, "
                           "WYKONAWCA_PRZ) SELECT 1 + n % %1, date('2015-01-01', '+' || (n % "
                           "3650) || ' days'), (n % 500) / 4.0, 5, 15, n % 200, n % 60, "
                           "'Wykonawca ' || (n % 31) FROM s; COMMIT;")
                .arg(kMachines));
        bench::AnalyzeIfAsked(db);
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    // The global only borrows the module; dm owns it and has to outlive every frame made below.
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();
    core::UserSession() = {QStringLiteral("BENCH"), QStringLiteral("1"), true};
    // The repairs above name id 2 outright, so the row with code P2 has to have that id for the
    // narrowed list to find its share.
    const QString employee =
        dm->ADOConnection
            .select(QStringLiteral("select id_pra from pracownicy where kod_pra = 'P2'"))
            .rows.at(0)
            .at(0)
            .toString();

    QElapsedTimer timer;
    for (int run = 1; run <= 3; ++run) {
        std::printf("Run %d\n", run);
        timer.start();
        auto frame = std::make_unique<analyses::TfmKoszty>(nullptr);
        // A fixed size keeps the painted area the same from run to run.
        frame->resize(1366, 740);
        frame->show();
        // No event loop runs here, so grab() forces the layout and painting at once and brings
        // them into the measured time.
        frame->grab();
        std::printf("  Init to the first painted rows: %.1f ms (%d rows read)\n", ms(timer),
                    frame->qKosKoszty->FetchedCount());

        timer.restart();
        frame->ComputeTotals();
        std::printf("  18 totals: %.1f ms (count %s, cost %s)\n", ms(timer),
                    qPrintable(frame->laSuma[12]->text()), qPrintable(frame->laSuma[13]->text()));

        // Set before the restart, so that changing the searched column is not counted. Setting the
        // text is then the only trigger for the search.
        frame->xcbSzukaj->setCurrentIndex(1);
        timer.restart();
        frame->xeditSzukaj->setText(QStringLiteral("m"));
        frame->grab();
        std::printf("  One-letter search to the first rows: %.1f ms (%d rows read)\n", ms(timer),
                    frame->qKosKoszty->FetchedCount());
        // Undoes the search outside the timing, so that the letter is not left in the box for the
        // sort.
        frame->xcbSzukaj->setCurrentIndex(-1);
        frame->xeditSzukaj->clear();

        frame->xdgrKosz->SetFieldName(QStringLiteral("data"));
        frame->xdgrKosz->SetAscendingSort(false);
        timer.restart();
        // Calls the click handler directly, after the field and direction have been set untimed.
        frame->xdgrKoszTitleClick(5);
        frame->grab();
        std::printf("  Title-click sort to the first rows: %.1f ms (first %s)\n", ms(timer),
                    qPrintable(frame->qKosKoszty->Text(0, QStringLiteral("data"))));
        frame.reset();

        core::TStringMap params{{QStringLiteral("_@TITLE#"), QString()}};
        // Made without a parent, so the delete at the end of the run is what frees it.
        auto* list = Interface::FrameSimple<analyses::TfmPraKosztyLst>(&params, nullptr);
        list->resize(1366, 700);
        list->show();
        list->pnlFiltrowanie2->ChangeState();
        list->setPerson(employee, QStringLiteral("Nowak Jan"));
        // Opening the panel and choosing the person stay outside the timing; only the button's
        // handler and the painting count.
        timer.restart();
        list->SpeedButton2Click();
        list->grab();
        std::printf("  Employee list of one employee, summary included: %.1f ms (%s repairs)\n",
                    ms(timer),
                    qPrintable(core::PeekMapValue(&list->totals(), QStringLiteral("ILE_NAP"))));
        // Being set is enough, even to an empty value, and the block then repeats in every run.
        if (qEnvironmentVariableIsSet("COSTS_BENCH_SQL")) {
            const QString sql = list->qMain->Sql();
            std::printf("%s\n", qPrintable(dm->ADOConnection.translate(sql)));
            timer.restart();
            dm->ADOConnection.select(sql);
            std::printf("  list statement: %.1f ms\n", ms(timer));
            timer.restart();
            // Wraps the list's statement as a subquery, which works only while that text has no
            // closing semicolon.
            dm->ADOConnection.select(QStringLiteral("select count(*), sum(koszt_all) from (") +
                                     sql + QStringLiteral(") where typ = 'N'"));
            std::printf("  one summary: %.1f ms\n", ms(timer));
        }
        delete list;

        timer.restart();
        {
            // Construction is timed too, but the picker is destroyed after the time has been
            // printed.
            employees::TListaPracownikowForm picker;
            picker.show();
            picker.grab();
            std::printf("  Employee picker to the first painted rows: %.1f ms (%d rows read)\n",
                        ms(timer), picker.qListaPracownikow->FetchedCount());
        }
    }
    // Released while the application and the bench home still exist; the global is cleared
    // afterwards so that it does not dangle.
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
