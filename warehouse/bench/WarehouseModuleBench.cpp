// Times the warehouse module on the generated warehouse data (20,000 parts, 3 warehouses,
// 1,000,000 movements): opening it to the first painted stock rows, switching the selector
// to "...WSZYSTKIE...", the stock value of today with its footer sums (and its statement
// alone, read whole), a write on the connection (one issue line, rolled back) right after
// opening, with how long another workstation's write waits meanwhile, the parts tab, the
// parts-in-stock list and a one-letter search in it and the part picker to their first rows;
// a stock-taking's items and a scanned bar code, part cards and part labels; the issues tab
// and the receipts/issues tab; the receipts tab (100,000 receipts) to its first rows, its list
// print's sums, a receipt of 200 items to its editor and one receipt item saved with the
// part's stock refresh. Best of three runs each; at the end, the process's peak memory.
// Run with QT_QPA_PLATFORM=offscreen.
#include <sqlite3.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <thread>

#include "bench/support/BenchHome.h"
#include "bench/support/PeakMemory.h"
#include "bench/support/WarehouseData.h"
#include "core/DMMaszynyUnit.h"
#include "core/DocumentSession.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"
#include "warehouse/WarehouseRegistration.h"
#include "warehouse/bench/WarehouseModuleHost.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmCzeMagLst.h"
#include "warehouse/ufmIwpLst.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufmWarLst.h"
#include "warehouse/ufrCzeKodKresPrn.h"
#include "warehouse/ufrCzePrint.h"
#include "warehouse/ufrIwpEdc.h"
#include "warehouse/ufrListaCzesci.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"
#include "warehouse/ufrZamEdc.h"

namespace {

// Runs the event loop until done answers true (the rows arrive from it).
void waitFor(const std::function<bool()>& done) {
    while (!done())
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Counts the paint events of a grid's viewport, so that a timing can end at the first
// painting of its rows rather than after every row was read.
class PaintCounter : public QObject {
public:
    int painted = 0;
    void watch(QTableView* grid) {
        painted = 0;
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++painted;
        return false;
    }
};

// Runs the event loop until the dataset has rows and the grid painted them.
void waitForPaintedRows(TxDataSet* rows, QTableView* grid, PaintCounter& counter) {
    counter.watch(grid);
    grid->viewport()->update();
    waitFor([&] { return rows->FetchedCount() > 0 && counter.painted > 0; });
}

// The process's processor time (every thread's), in milliseconds.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The processor time of what a run measured, where the run measures it (-1: it does not), and
// the least of the last best().
double runCpuMs = -1;
double leastCpuMs = -1;

qint64 best(const std::function<qint64()>& run) {
    qint64 least = -1;
    leastCpuMs = -1;
    for (int i = 0; i < 3; ++i) {
        runCpuMs = -1;
        const qint64 ms = run();
        least = least < 0 ? ms : std::min(least, ms);
        if (runCpuMs >= 0)
            leastCpuMs = leastCpuMs < 0 ? runCpuMs : std::min(leastCpuMs, runCpuMs);
    }
    return least;
}

void report(const char* what, qint64 ms, double cpuMs = -1) {
    if (cpuMs >= 0)
        std::printf("%-52s %6lld ms  (cpu %.1f ms)\n", what, static_cast<long long>(ms), cpuMs);
    else
        std::printf("%-52s %6lld ms\n", what, static_cast<long long>(ms));
    std::fflush(stdout);
}

// Another workstation's write: its own connection on a thread of its own, as another
// process would be, while this thread keeps its event loop running so that the module's
// lists go on reading and give up their read lock. Answers how long the write took,
// waiting included. (Made on this thread, the write would stop the very reading it waits
// for and fail after the busy timeout with "database is locked".)
qint64 otherWorkstationWrite(const QString& path) {
    std::atomic<bool> done{false};
    qint64 ms = -1;
    std::thread writer([&] {
        try {
            platform::db::Connection other;
            other.open(path);
            QElapsedTimer wait;
            wait.start();
            other.execute(QStringLiteral("update MAGAZYNY set OPIS_MGZ = 'x' where ID_MGZ = 1"));
            ms = wait.elapsed();
        } catch (const std::exception& error) {
            std::printf("another workstation's write failed: %s\n", error.what());
        }
        done = true;
    });
    waitFor([&] { return done.load(); });
    writer.join();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::WarehouseModuleHost module(bench::WarehouseModuleHost::Statistics::Left);
    const bench::BenchHome& home = module.home;
    const QString bigPart = module.bigPart;
    core::TDMMaszyny& dm = module.dm;
    PaintCounter paints;
    std::unique_ptr<warehouse::TfmMag> frame;
    const auto open = [&] {
        frame.reset();
        QElapsedTimer timer;
        timer.start();
        frame = module.openModule();
        waitForPaintedRows(frame->qMag, frame->dbgMag, paints);
        return timer.elapsed();
    };
    report("module opened to its first stock rows", best(open));

    report("selector to \"...WSZYSTKIE...\" to the first rows", best([&] {
               core::SelectByComboId(frame->cbMag, QStringLiteral("1"));
               frame->cbMagSelect();
               waitFor([&] { return !frame->qMag->Fetching(); });
               QElapsedTimer timer;
               timer.start();
               core::SelectByComboId(frame->cbMag, QStringLiteral("-1"));
               frame->cbMagSelect();
               waitForPaintedRows(frame->qMag, frame->dbgMag, paints);
               return timer.elapsed();
           }));

    QString valueSql;
    int valueRows = 0;
    report("\" Wartość \" to the list with its footer sums", best([&] {
               QElapsedTimer timer;
               timer.start();
               core::TStringMap params;
               std::unique_ptr<warehouse::TfmWarLst> list(
                   Interface::FrameSimple<warehouse::TfmWarLst>(&params, nullptr));
               waitFor([&] { return !list->qMain->Fetching(); });
               const bool summed = !list->laNetto->text().isEmpty();
               const qint64 ms = timer.elapsed();
               valueSql = list->qMain->Sql();
               valueRows = list->qMain->RecordCount();
               return summed ? ms : -1;
           }));
    // How that splits: the list's statement alone, read whole; the rest is the list's own
    // work (its grid, its rows' texts and the footer sums).
    report("  of which the list's statement read whole", best([&] {
               QElapsedTimer timer;
               timer.start();
               const size_t rows = dm.ADOConnection.select(valueSql).rows.size();
               const qint64 ms = timer.elapsed();
               return rows == static_cast<size_t>(valueRows) ? ms : -1;
           }));
    std::printf("(%d rows)\n", valueRows);
    // The yardstick of the value and of the figures below: one pass over every receipt item,
    // in the same run. It measures the machine, not the program: a connection of its own
    // with SQLite's own settings (its 2 MB page cache), so the program's connection settings
    // do not move it.
    sqlite3* plain = nullptr;
    sqlite3_open_v2(QFile::encodeName(home.databasePath()).constData(), &plain,
                    SQLITE_OPEN_READONLY, nullptr);
    report("the plain sum over every receipt item", best([&] {
               QElapsedTimer timer;
               timer.start();
               sqlite3_stmt* sum = nullptr;
               const bool read =
                   sqlite3_prepare_v2(plain,
                                      "SELECT sum(sztuk_ppz * cena_netto_ppz) FROM POZYCJE_PZ", -1,
                                      &sum, nullptr) == SQLITE_OK &&
                   sqlite3_step(sum) == SQLITE_ROW;
               sqlite3_finalize(sum);
               const qint64 ms = timer.elapsed();
               return read ? ms : -1;
           }));
    sqlite3_close(plain);

    // Stock-taking: every part gets a bar code; one stock-taking of 5,000 items and an empty
    // one that the scans go to.
    frame.reset();
    dm.ADOConnection.executeScript(
        QStringLiteral("update CZESCI set KOD_KRESKOWY = 'B' || ID_CZE"));
    dm.ADOConnection.executeScript(
        QStringLiteral("insert into INWENTARYZACJE (NAZWA, FK_MGZ) values ('Duża', 1)"));
    const QString full = QString::number(dm.ADOConnection.lastInsertId());
    dm.ADOConnection.executeScript(
        QStringLiteral("insert into INWENTARYZACJE_POZYCJE (FK_INW, FK_CZE, ILOSC, "
                       "ILOSC_RZECZYWISTA) select %1, ID_CZE, 1, 2 from CZESCI order by ID_CZE "
                       "limit 5000")
            .arg(full));
    dm.ADOConnection.executeScript(
        QStringLiteral("insert into INWENTARYZACJE (NAZWA, FK_MGZ) values ('Pusta', 1)"));
    const QString empty = QString::number(dm.ADOConnection.lastInsertId());
    const auto itemsOf = [](const QString& stockTaking) {
        core::TStringMap params{{QStringLiteral("_@FK_FIELD"), QStringLiteral("FK_INW")},
                                {QStringLiteral("_@FK_VALUE"), stockTaking},
                                {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
        auto list = std::make_unique<warehouse::TfmIwpLst>(&params, nullptr);
        Interface::SetDetailLink(list.get(), &params);
        // No main window here to hold the rights.
        list->RightsLetter.clear();
        list->Init();
        return list;
    };
    report("a stock-taking of 5,000 items to its first rows", best([&] {
               QElapsedTimer timer;
               timer.start();
               const auto list = itemsOf(full);
               waitFor([&] { return list->qMain->FetchedCount() > 0; });
               QApplication::processEvents();
               return timer.elapsed();
           }));
    platform::ui::setModalScripting(true);
    const auto scanList = itemsOf(empty);
    report("a scanned bar code to the item with its book quantity", best([&] {
               qint64 ms = -1;
               QElapsedTimer timer;
               platform::ui::pushModalHandler([&](QDialog* d) {
                   auto* item = qobject_cast<warehouse::TfrIwpEdc*>(d);
                   if (item && !item->edStan->text().isEmpty())
                       ms = timer.elapsed();
                   d->reject();
               });
               scanList->edKodKres->setText(QStringLiteral("B") + bigPart);
               timer.start();
               scanList->edKodKresKeyDown(Qt::Key_Return);
               return ms;
           }));
    platform::ui::setModalScripting(false);

    const auto cards = [](int parts) {
        return best([parts] {
            QStringList ids;
            for (int i = 1; i <= parts; ++i)
                ids << QString::number(i);
            QElapsedTimer timer;
            timer.start();
            warehouse::TfrCzePrint print(ids, nullptr);
            const int pages = print.Prepare().pageCount();
            return pages == parts ? timer.elapsed() : -1;
        });
    };
    report("cards of 100 parts to the prepared document", cards(100));
    report("cards of 500 parts to the prepared document", cards(500));
    report("labels of 1,000 parts to the prepared document", best([] {
               QElapsedTimer timer;
               timer.start();
               warehouse::TfrCzeKodKresPrn labels(nullptr);
               const int pages = labels.Prepare(QStringLiteral(" ID_CZE <= 1000 ")).pageCount();
               return pages > 0 ? timer.elapsed() : -1;
           }));

    // Orders: 100,000 documents of 5 items each; the orders tab to its first painted rows
    // (the overdue cells among them), and an order for 50 marked parts to its editor.
    dm.ADOConnection.executeScript(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
        "INSERT INTO ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM, WYSTAWIL_ZAM, "
        "TERMIN_DOSTAWY_ZAM, CENA_NETTO_ZAM, CENA_BRUTTO_ZAM, STAWKA_VAT_ZAM) SELECT "
        "date('2020-01-01', '+' || (i % 1500) || ' days'), 'ZAM ' || i || '/2024', i, 2, "
        "'Kowal', date('2020-02-01', '+' || (i % 1500) || ' days'), 100, 123, '23' FROM n;"
        "INSERT INTO POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, cena_netto_poz, "
        "kwota_vat_poz, stawka_vat_poz, cena_brutto_poz, cze_kod_poz, cze_nazwa_poz) SELECT "
        "z.ID_ZAM, 1 + (z.ID_ZAM * 5 + k.j) % 20000, 1, 20, 4.6, '23', 24.6, 'K', 'N' FROM "
        "ZAMOWIENIA z, (SELECT 0 AS j UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 "
        "UNION ALL SELECT 4) k;"));
    frame = module.openModule();
    waitFor([&] { return frame->qMag->FetchedCount() > 0; });
    report("the orders tab to its first painted rows", best([&] {
               frame->pcMag->setCurrentIndex(0);
               QApplication::processEvents();
               QElapsedTimer timer;
               timer.start();
               frame->pcMag->setCurrentIndex(1);
               waitFor([&] { return frame->Zam.query->FetchedCount() > 0; });
               frame->Zam.grid->repaint();
               return timer.elapsed();
           }));
    frame.reset();
    platform::ui::setModalScripting(true);
    report("an order for 50 parts to its editor shown", best([&] {
               QStringList parts;
               for (int i = 1; i <= 50; ++i)
                   parts << QString::number(i);
               qint64 ms = -1;
               QElapsedTimer timer;
               platform::ui::pushModalHandler([&](QDialog* d) {
                   if (qobject_cast<warehouse::TfrZamEdc*>(d))
                       ms = timer.elapsed();
                   d->reject();
               });
               timer.start();
               warehouse::GenerateOrderForParts(parts.join(QLatin1Char(',')), nullptr);
               return ms;
           }));
    platform::ui::setModalScripting(false);

    const core::TStringMap line = {{QStringLiteral("SZTUK_PWZ"), QStringLiteral("25")},
                                   {QStringLiteral("ID_CZE_PWZ"), bigPart},
                                   {QStringLiteral("ID_MAS_PWZ"), QStringLiteral("0")},
                                   {QStringLiteral("ID_NAPPRZ_PWZ"), QStringLiteral("0")},
                                   {QStringLiteral("SERIA_PWZ"), QString()},
                                   {QStringLiteral("CZE_KOD_PWZ"), QStringLiteral("K")},
                                   {QStringLiteral("CZE_NAZWA_PWZ"), QStringLiteral("N")},
                                   {QStringLiteral("TYP_NAP_PWZ"), QString()}};
    qint64 otherWait = 0;
    report("a write right after opening (reading included)", best([&] {
               frame.reset();
               frame = module.openModule();
               QElapsedTimer timer;
               timer.start();
               dm.DoStartTransaction();
               const int result = warehouse::AddIssueItem(QStringLiteral("1"), line);
               dm.DoBackTransaction();
               const qint64 ms = timer.elapsed();
               // Another workstation's write while the module's lists read.
               frame.reset();
               frame = module.openModule();
               otherWait = std::max(otherWait, otherWorkstationWrite(home.databasePath()));
               return result == 1 ? ms : -1;
           }));
    report("another workstation's write meanwhile (longest)", otherWait);

    report("parts tab to its first rows", best([&] {
               frame->pcMag->setCurrentIndex(1);
               waitFor([&] { return !frame->Zam.query->Fetching(); });
               QElapsedTimer timer;
               timer.start();
               frame->pcMag->setCurrentIndex(0);
               waitForPaintedRows(frame->Czesci.query, frame->Czesci.grid, paints);
               return timer.elapsed();
           }));
    frame.reset();

    std::unique_ptr<warehouse::TfmCzeMagLst> stock;
    report("parts-in-stock list to its first rows", best([&] {
               stock.reset();
               QElapsedTimer timer;
               timer.start();
               stock.reset(Interface::FrameSimple<warehouse::TfmCzeMagLst>(nullptr, nullptr));
               stock->resize(1000, 600);
               stock->show();
               waitForPaintedRows(stock->qMain, stock->dbMain, paints);
               return timer.elapsed();
           }));
    report("one-letter search in it to its first rows", best([&] {
               stock->edFiltr->clear();
               waitFor([&] { return !stock->qMain->Fetching(); });
               QElapsedTimer timer;
               timer.start();
               stock->edFiltr->setText(QStringLiteral("5"));
               waitForPaintedRows(stock->qMain, stock->dbMain, paints);
               return timer.elapsed();
           }));
    std::printf("(search on %s)\n", qPrintable(stock->cbFiltr->currentText()));
    stock.reset();
    report("part picker to its first rows", best([&] {
               QElapsedTimer timer;
               timer.start();
               warehouse::TfrListaCzesci picker;
               picker.resize(1000, 600);
               picker.show();
               // As Execute does before the dialog runs.
               picker.Refresh(false);
               waitForPaintedRows(picker.qListaCzesci, picker.dbListaCzesci, paints);
               return timer.elapsed();
           }));
    frame.reset();

    // The RW generator over a repair's 20 reservations in warehouse 1 (each run cancelled,
    // so it leaves nothing): opened with its document created and both grids filled, and
    // one ">" move (the issue and both grids refreshed).
    dm.ADOConnection.executeScript(
        QStringLiteral("insert into MASZYNY (KOD_MAS, NAZWA_MAS) values ('B1', 'Ławka')"));
    dm.ADOConnection.executeScript(QStringLiteral("insert into NAPRAWY (id_mas_nap) values (%1)")
                                       .arg(dm.ADOConnection.lastInsertId()));
    const QString repair = QString::number(dm.ADOConnection.lastInsertId());
    dm.ADOConnection.executeScript(
        QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, ID_MGZ_REZ, "
                       "SZTUK_REZ, CENA_JED_REZ, WYDANE_REZ, ZRODLO_REZ) select 'N', %1, "
                       "id_cze_ppz, 1, 1, 0, 'NIE', 0 from (select id_cze_ppz from "
                       "qPozPzPozostalo where id_mgz_pz = 1 group by id_cze_ppz having "
                       "sum(pozostalo) >= 1 limit 20)")
            .arg(repair));
    qint64 moved = 0;
    int reservations = 0;
    const bool scripting = platform::ui::modalScripting();
    platform::ui::setModalScripting(true);
    // The least processor time is read after best() has run (an argument of the same call
    // may be read before it).
    const qint64 generatorOpened = best([&] {
        QElapsedTimer timer;
        qint64 opened = -1;
        double cpuAtStart = 0;
        platform::ui::pushModalHandler([&](QDialog* d) {
            opened = timer.elapsed();
            runCpuMs = processCpuMs() - cpuAtStart;
            auto* generator = qobject_cast<warehouse::TfrMagGenRW*>(d);
            reservations = generator->qCzesci->RecordCount();
            QElapsedTimer move;
            move.start();
            generator->sbPrawo->click();
            const qint64 ms = move.elapsed();
            moved = moved == 0 || ms < moved ? ms : moved;
            generator->sbAnuluj->click();
        });
        timer.start();
        cpuAtStart = processCpuMs();
        warehouse::GenerateRwFromReservations(repair, QStringLiteral("N"), QStringLiteral("1"));
        return opened;
    });
    report("RW generator opened (20 reservations)", generatorOpened, leastCpuMs);
    report("one \">\" move (issue, both grids refreshed)", moved);
    std::printf("(%d reservations listed)\n", reservations);
    platform::ui::setModalScripting(scripting);

    // The reservation editor's stock figures: qMagazyn for one part in one warehouse, read the
    // program's way and raw through sqlite3 on the same statement (best of 20, microseconds).
    const QString stockSql = QStringLiteral("select * from qMagazyn where id_cze = ") + bigPart +
                             QStringLiteral(" and ID_MGZ = 1 ");
    const auto leastMicros = [](const std::function<void()>& run) {
        qint64 least = -1;
        for (int i = 0; i < 20; ++i) {
            QElapsedTimer timer;
            timer.start();
            run();
            const qint64 us = timer.nsecsElapsed() / 1000;
            least = least < 0 ? us : std::min(least, us);
        }
        return least;
    };
    QString stockShown;
    const qint64 program = leastMicros([&] {
        core::TStringMap row;
        core::SelectToMap(&row, stockSql);
        stockShown = core::PeekMapValue(&row, QStringLiteral("STAN"));
    });
    const QByteArray rawSql = stockSql.toUtf8();
    const qint64 raw = leastMicros([&] {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(dm.ADOConnection.handle(), rawSql.constData(), -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
    });
    std::printf("%-52s %6lld us (raw sqlite3 %lld us, ratio %.2f; stock %s)\n",
                "reservation stock figures (qMagazyn, one part)", static_cast<long long>(program),
                static_cast<long long>(raw), raw > 0 ? double(program) / double(raw) : 0.0,
                qPrintable(stockShown));

    // The issues tab and the receipts/issues tab to their first painted rows: the current
    // part's items, then every item ("Wszystkie części" on the unfolded panel, all
    // warehouses), how long the rest of those takes to read, and how long another
    // workstation's write waits while they are read.
    frame = module.openModule();
    waitFor([&] { return !frame->qMag->Fetching(); });
    const auto toTab = [&](int tab, warehouse::TfmMag::TabList& list) {
        return best([&] {
            frame->pcMag->setCurrentIndex(0);
            waitFor([&] { return !frame->Czesci.query->Fetching(); });
            QElapsedTimer timer;
            timer.start();
            frame->pcMag->setCurrentIndex(tab);
            waitForPaintedRows(list.query, list.grid, paints);
            return timer.elapsed();
        });
    };
    report("issues tab to its first painted rows", toTab(3, frame->Wz));
    frame->qMag->Locate(QStringLiteral("id_cze"), bigPart);
    report("receipts/issues, current part, to its first rows", toTab(7, frame->Ppz));
    std::printf("(%d items of the part)\n", frame->Ppz.query->RecordCount());
    core::SelectByComboId(frame->cbMag, QStringLiteral("-1"));
    frame->cbMagSelect();
    frame->paPzWz->ChangeState();
    waitFor([&] { return !frame->Ppz.query->Fetching(); });
    // Read in pages (as the program does), then in one piece (for the ratio of the two).
    for (const bool paged : {true, false}) {
        frame->Ppz.rd->SetPagedRead(paged);
        const char* how = paged ? "in pages" : "in one piece";
        qint64 rest = -1;
        qint64 writeWait = -1;
        int items = 0;
        report(paged ? "receipts/issues, \"Wszystkie części\", first rows"
                     : "the same read in one piece, first rows",
               best([&] {
                   frame->ckPowiazane->setChecked(false);
                   frame->RefreshTab(false);
                   waitFor([&] { return !frame->Ppz.query->Fetching(); });
                   QElapsedTimer timer;
                   timer.start();
                   frame->ckPowiazane->setChecked(true);
                   frame->RefreshTab(false);
                   waitForPaintedRows(frame->Ppz.query, frame->Ppz.grid, paints);
                   const qint64 first = timer.elapsed();
                   waitFor([&] { return !frame->Ppz.query->Fetching(); });
                   const qint64 all = timer.elapsed();
                   rest = rest < 0 ? all - first : std::min(rest, all - first);
                   items = frame->Ppz.query->RecordCount();
                   return first;
               }));
        report((QByteArray("  the rest of \"Wszystkie części\" read ") + how).constData(), rest);
        std::printf("(%d items)\n", items);
        for (int i = 0; i < 3; ++i) {
            frame->ckPowiazane->setChecked(false);
            frame->RefreshTab(false);
            waitFor([&] { return !frame->Ppz.query->Fetching(); });
            frame->ckPowiazane->setChecked(true);
            frame->RefreshTab(false);
            waitForPaintedRows(frame->Ppz.query, frame->Ppz.grid, paints);
            const qint64 ms = otherWorkstationWrite(home.databasePath());
            writeWait = writeWait < 0 ? ms : std::min(writeWait, ms);
        }
        report((QByteArray("  another workstation's write meanwhile, ") + how).constData(),
               writeWait);
    }
    frame->Ppz.rd->SetPagedRead(true);
    // Receipts: the receipts tab to its first rows (as the module opens, then warehouse 1),
    // the list print's sums over all its rows under "...WSZYSTKIE...", a receipt of 200 items to
    // its editor (cancelled) and one item of it saved with the part's stock refresh (the
    // part with 100 lots; rolled back after each run).
    frame = module.openModule();
    waitFor([&] { return frame->qMag->FetchedCount() > 0; });
    const QString opensOn = frame->cbMag->currentText();
    const auto receiptsTab = [&] {
        frame->pcMag->setCurrentIndex(0);
        waitFor([&] { return !frame->Czesci.query->Fetching(); });
        QElapsedTimer timer;
        timer.start();
        frame->pcMag->setCurrentIndex(2);
        waitForPaintedRows(frame->Pz.query, frame->Pz.grid, paints);
        return timer.elapsed();
    };
    report("receipts tab to its first rows", best(receiptsTab));
    std::printf("(selector on %s)\n", qPrintable(opensOn));
    core::SelectByComboId(frame->cbMag, QStringLiteral("1"));
    frame->cbMagSelect();
    report("receipts tab, warehouse 1, to its first rows", best(receiptsTab));
    // The list print's sums over every receipt.
    core::SelectByComboId(frame->cbMag, QStringLiteral("-1"));
    frame->cbMagSelect();
    int receiptRows = 0;
    report("receipts list read to its end (the grid print)", best([&] {
               frame->Pz.rd->Refresh(false);
               QElapsedTimer timer;
               timer.start();
               frame->Pz.query->FetchAll();
               receiptRows = frame->Pz.query->RecordCount();
               return timer.elapsed();
           }));
    QString receiptSums;
    report("receipts list print's sums (all rows)", best([&] {
               QElapsedTimer timer;
               timer.start();
               receiptSums = warehouse::TfmMag::ReceiptListTotals(
                   QStringLiteral("from (") + frame->Pz.query->Sql() + QStringLiteral(" )"));
               return timer.elapsed();
           }));
    std::printf("(%d receipts; %s)\n", receiptRows, qPrintable(receiptSums.simplified()));

    const QString receipt = QString::number(bench::WarehouseData::kReceipts + 1);
    dm.ADOConnection.executeScript(
        QStringLiteral("insert into PZ (ID_PZ, data_pz, typ_pz, id_mgz_pz, numer, numer_pz, "
                       "stawka_vat_pz, przyjal_pz) values (%1, date('now'), 'PZ', 1, %1, "
                       "'DOK %1', '23', 'Kowal');"
                       "insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                       "cena_netto_ppz, kwota_vat_ppz, stawka_vat_ppz, cena_brutto_ppz, "
                       "jednostka_ppz, wydano_ppz, cze_kod_ppz, cze_nazwa_ppz) select %1, "
                       "ID_CZE, 10, 5, 1.15, '23', 6.15, 'szt', 0, KOD_CZE, NAZWA_CZE from "
                       "CZESCI where ID_CZE <= 200")
            .arg(receipt));
    platform::ui::setModalScripting(true);
    int receiptItems = 0;
    report("a receipt of 200 items to its editor shown", best([&] {
               qint64 ms = -1;
               QElapsedTimer timer;
               platform::ui::pushModalHandler([&](QDialog* d) {
                   auto* editor = qobject_cast<warehouse::TfrMagPZ*>(d);
                   if (!editor) {
                       d->reject();
                       return;
                   }
                   waitFor([&] { return editor->qPoz->FetchedCount() > 0; });
                   ms = timer.elapsed();
                   waitFor([&] { return !editor->qPoz->Fetching(); });
                   receiptItems = editor->qPoz->RecordCount();
                   editor->sbAnuluj->click();
               });
               timer.start();
               frame->EditReceipt(receipt);
               return ms;
           }));
    std::printf("(%d items shown)\n", receiptItems);
    // Timed in microseconds: from "&Zatwierdź" to the item and the part's stock written.
    QString lots;
    QString itemsAfter;
    const qint64 itemSaved = best([&] {
        qint64 us = -1;
        platform::ui::pushModalHandler([&](QDialog* d) {
            auto* item = qobject_cast<warehouse::TfrMagPzPoz*>(d);
            if (!item) {
                d->reject();
                return;
            }
            item->xedCzeSztuk->setText(QStringLiteral("4"));
            item->xedNetto->setText(QStringLiteral("12,50"));
            emit item->xedNetto->textEdited(QStringLiteral("12,50"));
            QElapsedTimer timer;
            timer.start();
            item->sbOK->click();
            us = timer.nsecsElapsed() / 1000;
            itemsAfter = core::SelectField(
                QStringLiteral("PZ"), QStringLiteral("ID_PZ"), receipt,
                QStringLiteral("(select count(*) from POZYCJE_PZ where id_pz_ppz = ID_PZ)"));
        });
        dm.DoStartTransaction();
        const int saved = warehouse::TfrMagPzPoz::AddItem(receipt, bigPart, nullptr);
        lots = core::SelectField(QStringLiteral("qListaCzesci"), QStringLiteral("id_cze"), bigPart,
                                 QStringLiteral("stan_cze"));
        dm.DoBackTransaction();
        return saved == 1 ? us : -1;
    });
    std::printf("%-52s %6lld us (items then %s; the part's stock %s)\n",
                "one receipt item saved with its stock refresh", static_cast<long long>(itemSaved),
                qPrintable(itemsAfter), qPrintable(lots));
    platform::ui::setModalScripting(false);
    frame.reset();

    // The undo of an RW of 50 items, alone and after another workstation (a data module of
    // its own, as another copy of the program) issued one of each of the same parts from
    // the same lots: the derived values both wrote must cost the undo no refusal and little
    // time.
    warehouse::RegisterDerivedValues();
    core::TDMMaszyny otherDm;
    otherDm.DataModuleCreate();
    QStringList issuedParts;
    for (const auto& row :
         dm.ADOConnection
             .select(QStringLiteral("select top 50 id_cze from STANY_MAGAZYNOWE where id_mgz = 1 "
                                    "and stan >= 20 order by id_cze"))
             .rows)
        issuedParts << row[0].toString();
    const auto issueEach = [&](const QString& document) {
        for (const QString& part : issuedParts) {
            core::TStringMap one = line;
            one[QStringLiteral("ID_CZE_PWZ")] = part;
            one[QStringLiteral("SZTUK_PWZ")] = QStringLiteral("1");
            if (warehouse::AddIssueItem(document, one) != 1)
                return false;
        }
        return true;
    };
    const auto undoOfIssue = [&](bool otherIssues) {
        return best([&] {
            core::DocumentSession session(&dm.ADOConnection);
            const int document = warehouse::CreateRwDocument(QStringLiteral("1"));
            if (document <= 0 || !issueEach(QString::number(document)))
                return qint64(-1);
            if (otherIssues) {
                core::DMMaszyny = &otherDm;
                core::UserSession().Login = QStringLiteral("MAGAZYNIER");
                const int theirs = warehouse::CreateRwDocument(QStringLiteral("1"));
                const bool issued = theirs > 0 && issueEach(QString::number(theirs));
                core::DMMaszyny = &dm;
                core::UserSession().Login = QStringLiteral("ADMINISTRATOR");
                if (!issued)
                    return qint64(-1);
            }
            QElapsedTimer timer;
            timer.start();
            const double cpuAtStart = processCpuMs();
            const core::UndoResult undone = session.cancel();
            const qint64 ms = timer.elapsed();
            runCpuMs = processCpuMs() - cpuAtStart;
            return undone == core::UndoResult::Undone ? ms : qint64(-1);
        });
    };
    const qint64 alone = undoOfIssue(false);
    const double aloneCpu = leastCpuMs;
    const qint64 meanwhile = undoOfIssue(true);
    report("undo of an RW of 50 items", alone, aloneCpu);
    report("the same, another workstation issued the parts", meanwhile, leastCpuMs);
    std::printf("(%d parts; ratio %.2f)\n", static_cast<int>(issuedParts.size()),
                alone > 0 ? double(meanwhile) / double(alone) : 0.0);
    std::printf("%-52s %6.0f MB\n", "peak memory", bench::PeakMemoryMb());

    return 0;
}
