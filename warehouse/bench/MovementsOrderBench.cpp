// "Przyjęcia/Wydania" of the warehouse module on the generated warehouse data (1,000,000
// movements), every part ("Wszystkie części") of every warehouse, while another workstation
// writes every 2 s: a title click on "Ilość", an order no index gives, beside the one statement
// of that order read on the window's thread as it was read before (in the same run); the list
// read again in its own order, beside one statement of it. For each: the writer's longest wait,
// the longest time the window's thread stayed away from its event loop, when the first rows
// were shown and when the whole list was read. Then the module's "+" while the list is still
// being read in an order no index gives ("Jednostka", then "Cena netto", then "+", each click
// an event of its own right after the last): when the editor "NOWY MAGAZYN" appeared after
// the click, the window's longest stretch meanwhile and the writer's longest wait. Before the
// title clicks, with the writer going: a search typed as a clerk types it ("PZ 5" under "Szukaj
// wg: Data dokumentu", four key events one right after the other), which no movement matches,
// and the search emptied again. The statistics are those the program's start takes;
// "--no-analyze" leaves the file without them, "--plain-analyze" takes them by a plain ANALYZE.
// "--few-large-documents": the 600,000 issue items on 20 documents over 10 dates
// (bench::WarehouseData::Shape::FewLargeIssues). "--every-column": a title click on every
// column, each ascending and then descending, in place of those on "Ilość". Each case prints
// its figures side by side, with the process's peak memory so far. A measurement, not a test:
//   zelm_bench_movements_order [--no-analyze | --plain-analyze] [--few-large-documents]
//                              [--every-column]
// Run with QT_QPA_PLATFORM=offscreen.
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

#include "bench/support/PeakMemory.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseStatistics.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/uLogAppCtl.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/bench/OrderBench.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/Connection.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/ModalSeam.h"
#include "warehouse/WarehouseRegistration.h"
#include "warehouse/bench/WarehouseModuleHost.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMgzEdc.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool analyze = !app.arguments().contains(QStringLiteral("--no-analyze"));
    const bool plain = app.arguments().contains(QStringLiteral("--plain-analyze"));
    const bool fewLarge = app.arguments().contains(QStringLiteral("--few-large-documents"));
    const bool everyColumn = app.arguments().contains(QStringLiteral("--every-column"));
    using Statistics = bench::WarehouseModuleHost::Statistics;
    bench::WarehouseModuleHost module(plain     ? Statistics::PlainAnalyze
                                      : analyze ? Statistics::Taken
                                                : Statistics::Left,
                                      fewLarge ? bench::WarehouseData::Shape::FewLargeIssues
                                               : bench::WarehouseData::Shape::DocumentADay);
    std::printf("statistics %s; %s\n",
                plain     ? "taken by a plain ANALYZE"
                : analyze ? "taken as the program's start takes them"
                          : "none",
                fewLarge ? "600,000 issue items on 20 documents over 10 dates"
                         : "one issue document per warehouse and day");
    int boxes = 0;
    core::SetAlertHook([&boxes](int, const QString&, const QString&) {
        ++boxes;
        return core::AlertOk;
    });
    core::TDMMaszyny& dm = module.dm;
    const auto waitFor = [](const std::function<bool()>& done) {
        while (!done())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    auto frame = module.openModule();
    waitFor([&] { return !frame->qMag->Fetching(); });
    core::SelectByComboId(frame->cbMag, QStringLiteral("-1"));
    frame->cbMagSelect();
    frame->pcMag->setCurrentIndex(7);
    frame->paPzWz->ChangeState();
    frame->ckPowiazane->setChecked(true);
    TxDataSet* list = frame->Ppz.query;
    {
        const bench::Figures f = bench::Measure(list, [&] { frame->RefreshTab(false); });
        bench::Print("\"Wszystkie części\" in the list's own order", f, 0);
    }
    std::printf("%d movements listed\n", list->FetchedCount());
    if (!list->PagedSelect()) {
        std::printf("the list is not read in pages\n");
        return 1;
    }
    {
        bench::Figures f =
            bench::MeasureOneStatement(dm.ADOConnection, list->PagedSelect()->statement());
        bench::Print("one statement in the list's own order", f, 0);
    }

    bench::Writer writer(
        module.home.databasePath(),
        "UPDATE POZYCJE_PZ SET cena_netto_ppz = 25 - cena_netto_ppz WHERE ID_PPZ = 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    writer.takeLongest();
    {
        platform::db::PagedSelect bySztuk = *list->PagedSelect();
        bySztuk.keys = {platform::db::PagedSelect::Key{QStringLiteral("SZTUK"), true}};
        const bench::Figures f = bench::MeasureOneStatement(dm.ADOConnection, bySztuk.statement());
        bench::Print("before: Ilość as one statement on the window's thread", f,
                     writer.takeLongest());
    }
    {
        const bench::Figures f = bench::Measure(list, [&] { frame->RefreshTab(false); });
        bench::Print("the list's own order again, the writer going", f, writer.takeLongest());
    }
    // "PZ 5" typed under "Data dokumentu", a key event each, then the search emptied.
    {
        warehouse::TfmMag::TabList& tab = frame->Ppz;
        tab.combo->setCurrentIndex(tab.combo->findData(QStringLiteral("DATA")));
        std::printf("search under \"%s\"\n", qPrintable(tab.combo->currentText()));
        const QString typed = QStringLiteral("PZ 5");
        std::function<void(int)> type = [&](int i) {
            tab.edit->setText(typed.left(i + 1));
            if (i + 1 < typed.size())
                QTimer::singleShot(0, frame.get(), [&type, i] { type(i + 1); });
        };
        const bench::Figures f = bench::Measure(list, [&] { type(0); });
        bench::Print("\"PZ 5\" typed (no movement matches)", f, writer.takeLongest());
        std::printf("  %d movements listed\n", list->FetchedCount());
        const bench::Figures back = bench::Measure(list, [&] { tab.edit->clear(); });
        bench::Print("the search emptied", back, writer.takeLongest());
    }
    const int data = frame->Ppz.grid->ColumnIndex(QStringLiteral("DATA"));
    for (const char* what :
         {"title click on Data dokumentu", "title click on Data dokumentu again"}) {
        const bench::Figures f = bench::Measure(list, [&] { frame->Ppz.grid->TitleClick(data); });
        bench::Print(what, f, writer.takeLongest());
    }
    const int sztuk = frame->Ppz.grid->ColumnIndex(QStringLiteral("SZTUK"));
    if (everyColumn) {
        // Every column of the list, each clicked twice (ascending, then descending).
        for (const char* field : {"TYP_DOK", "NUMER_DOK", "KOD_CZESCI", "NAZWA_CZESCI", "SZTUK",
                                  "JEDNOSTKA", "CENA_NETTO", "STAWKA_VAT", "CENA_BRUTTO",
                                  "WARTOSC_NETTO", "WARTOSC_BRUTTO", "PRZYJAL_ODEBRAL", "UWAGI"}) {
            const int column = frame->Ppz.grid->ColumnIndex(QLatin1String(field));
            if (column < 0)
                continue;
            for (const char* way : {"", " again (descending)"}) {
                const bench::Figures f =
                    bench::Measure(list, [&] { frame->Ppz.grid->TitleClick(column); });
                bench::Print(qPrintable(QStringLiteral("title click on %1%2")
                                            .arg(QLatin1String(field), QLatin1String(way))),
                             f, writer.takeLongest());
            }
        }
    } else {
        {
            const bench::Figures f =
                bench::Measure(list, [&] { frame->Ppz.grid->TitleClick(sztuk); });
            bench::Print("title click on Ilość", f, writer.takeLongest());
        }
        {
            const bench::Figures f =
                bench::Measure(list, [&] { frame->Ppz.grid->TitleClick(sztuk); });
            bench::Print("title click on Ilość again (descending)", f, writer.takeLongest());
        }
    }
    // "+" while the list is read in an order no index gives: the editor is answered (cancelled)
    // as soon as it appears.
    {
        const int jednostka = frame->Ppz.grid->ColumnIndex(QStringLiteral("JEDNOSTKA"));
        const int cena = frame->Ppz.grid->ColumnIndex(QStringLiteral("CENA_NETTO"));
        platform::ui::setModalScripting(true);
        QElapsedTimer sincePlus;
        double editorAtMs = -1;
        bool readingAtEditor = false;
        QString caption;
        platform::ui::pushModalHandler([&](QDialog* dialog) {
            editorAtMs = static_cast<double>(sincePlus.nsecsElapsed()) / 1e6;
            caption = dialog->windowTitle();
            readingAtEditor = list->Fetching();
            dialog->reject();
        });
        // Each click is an event of its own, as the clerk's are, the next one posted at once.
        const bench::Figures f = bench::Measure(list, [&] {
            frame->Ppz.grid->TitleClick(jednostka);
            QTimer::singleShot(0, frame.get(), [&] {
                frame->Ppz.grid->TitleClick(cena);
                QTimer::singleShot(0, frame.get(), [&] {
                    sincePlus.start();
                    // What "+" runs once the user's right is checked (the bench has no main
                    // window).
                    Interface::EdcSimple<warehouse::TfrMgzEdc>(QStringLiteral("0"), nullptr,
                                                               frame.get());
                });
            });
        });
        bench::Print("Jednostka, Cena netto, \"+\" during the read", f, writer.takeLongest());
        std::printf("  the editor appeared %.1f ms after \"+\" (%s), the list then %s\n",
                    editorAtMs, qPrintable(caption),
                    readingAtEditor ? "still reading" : "read whole");
        platform::ui::setModalScripting(false);
    }
    std::printf("writes that failed: %d, boxes: %d, peak memory %.0f MB\n", writer.failed(), boxes,
                bench::PeakMemoryMb());
    frame.reset();
    return 0;
}
