// Times the media module on 100,000 media entries over 10,000 machines with 200,000 repairs
// and 100,000 inspections: opening it (first rows shown), grouping by kind with the group
// and footer sums (every row read), and the save of an entry moved from one repair to
// another (the write and both cost recomputations in one transaction). Run with
// QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <memory>

#include "bench/support/BenchHome.h"
#include "contractors/uLogKontrahenci.h"
#include "contractors/ufmMedMain.h"
#include "core/DMMaszynyUnit.h"
#include "core/uLogApp.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/db/Connection.h"
#include "platform/grid/TxGridView.h"

namespace {

// The caller works out the rows argument before the elapsed time is read here, so that call is
// part of the figure. The timer keeps running, and main restarts it between steps.
void report(const char* what, const QElapsedTimer& timer, int rows) {
    std::printf("%-40s %8lld ms  (%d rows)\n", what, static_cast<long long>(timer.elapsed()), rows);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::BenchHome home;
    {
        // This connection lives only in the inner block, so it is gone before the data module
        // below is created.
        platform::db::Connection db;
        db.open(home.databasePath());
        QElapsedTimer fill;
        fill.start();
        // One BEGIN and COMMIT span the whole script, which spares a commit per statement. n % 3
        // deals the entries out: 1 gives a repair, 2 an inspection, 0 neither, and n % 10 = 0
        // leaves the machine empty. Entry n = 1 therefore gets repair 2, machine 2 and WARTOSC_MED
        // 11, and no other entry has repair 2, as n never reaches 200,001. MIN(ID_MR) + n % 8
        // needs kind ids without gaps.
        db.executeScript(
            QStringLiteral("BEGIN;") + bench::Series(10000) +
            QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'K' || n, "
                           "'Maszyna ' || n FROM s;") +
            QStringLiteral("INSERT INTO JEDNOSTKI_MIARY (KOD_JM) VALUES ('kWh');") +
            bench::Series(8) +
            QStringLiteral("INSERT INTO MEDIA_RODZAJE (NAZWA_MR, ID_JM_MR) SELECT 'Rodzaj ' || "
                           "n, (SELECT MAX(ID_JM) FROM JEDNOSTKI_MIARY) FROM s;") +
            bench::Series(200000) +
            QStringLiteral("INSERT INTO NAPRAWY (id_mas_nap, wykonano_nap) SELECT 1 + n % 10000, "
                           "'TAK' FROM s;") +
            bench::Series(100000) +
            QStringLiteral("INSERT INTO PRZEGLADY (ID_MAS_PRZ) SELECT 1 + n % 10000 FROM s;") +
            bench::Series(100000) +
            QStringLiteral("INSERT INTO MEDIA (ID_MR_MED, ID_JM_MED, ILOSC_MED, WARTOSC_MED, "
                           "WARTOSC_BRUTTO_MED, ID_PRA_MED, ID_MAS_MED, ID_NAP_MED, ID_PRZ_MED, "
                           "DATA_WPROWADZENIA_MED) SELECT (SELECT MIN(ID_MR) FROM MEDIA_RODZAJE) "
                           "+ n % 8, (SELECT MAX(ID_JM) FROM JEDNOSTKI_MIARY), 1 + n % 7, "
                           "10 + n % 100, 12.3 + n % 100, 1, CASE WHEN n % 10 = 0 THEN NULL "
                           "ELSE 1 + n % 10000 END, CASE WHEN n % 3 = 1 THEN 1 + n % 200000 END, "
                           "CASE WHEN n % 3 = 2 THEN 1 + n % 100000 END, '2024-03-01' FROM s;") +
            QStringLiteral("COMMIT;"));
        bench::AnalyzeIfAsked(db);
        std::printf("database filled in %lld ms\n", static_cast<long long>(fill.elapsed()));
    }
    auto dm = std::make_unique<core::TDMMaszyny>();
    // The global is a bare pointer; dm owns the module, which is why the end of main resets dm and
    // then clears the global.
    core::DMMaszyny = dm.get();
    dm->DataModuleCreate();

    QWidget panel;
    panel.resize(1280, 800);
    QElapsedTimer timer;
    timer.start();
    auto* frame = Interface::FrameSimple<contractors::TfmMedMain>(nullptr, &panel);
    report("Init (first rows)", timer, frame->qMain->FetchedCount());

    timer.restart();
    frame->tvMain->GroupBy(QStringLiteral("NAZWA_MR"));
    // The footer is asked for before the report, so working it out counts in the grouping time.
    const QString footer = frame->tvMain->FooterText(6);
    report("grouped by kind with sums (all rows)", timer, frame->qMain->FetchedCount());
    std::printf("  footer: %s\n", qPrintable(footer));

    // An entry of repair 2 moved to repair 4.
    core::TStringMap before;
    core::SelectToMap(&before, QStringLiteral("select * from media where id_nap_med = 2"));
    const QString entry = core::GetMapValue(&before, QStringLiteral("ID_MED"));
    // Both maps hold the whole row and differ only in ID_NAP_MED, so the recomputation is told of
    // both repairs: 2, which loses the entry, and 4, which gains it.
    core::TStringMap after = before;
    after[QStringLiteral("ID_NAP_MED")] = QStringLiteral("4");
    timer.restart();
    dm->DoStartTransaction();
    core::RunSql(QStringLiteral("update media set id_nap_med = 4 where id_med = ") + entry);
    const bool ok = contractors::RecomputeMediaCosts(before, after);
    dm->DoStopTransaction();
    report(ok ? "save moving an entry between repairs" : "save moving an entry (FAILED)", timer, 1);
    // The frame goes while the data module still exists. A destroyed QObject leaves its parent's
    // child list, so panel does not delete it again.
    delete frame;
    dm.reset();
    core::DMMaszyny = nullptr;
    return 0;
}
