// Times the Excel import: 10,000 rows of "Maszyny", "Pracownicy", "Kontrahenci" and
// "Magazyn" each, from the reading of the workbook to the committed run, into a database
// holding 1,000 and then 100,000 rows of the same kind; the first and the last 1,000 rows
// of "Magazyn" apart; and the reading of a 10,000-row .xlsx and .xls workbook alone.
// Prints the figures and fails (exit 1) when an import takes more than 5 s or more than
// twice its time over 1,000 rows, when the last 1,000 parts into 100,000 take more than
// 1.5 times the processor time of the first 1,000, or when a reading takes more than
// 1 s. A sheet name as the argument times that sheet alone. "--window FILE" instead
// imports the workbook through the window as a user does (its progress shown, offscreen)
// into an empty database, and prints the time from the click to the summary; run it under
// /usr/bin/time -v for the peak memory.
#include <sqlite3.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "maintenance/ufrImport.h"
#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ImportTemplate.h"
#include "warehouse/uLogMag.h"

namespace {

struct Kind {
    QString sheet;
    QStringList headers;
    // The cells of row n.
    std::function<QStringList(int n)> row;
    // Fills the database with count rows of the kind.
    QString fill;
    int countIndex;
};

QString writeWorkbook(const QString& path, const Kind& kind, int rows) {
    platform::files::WorkbookWriter writer(path);
    for (const QString& sheet : zelmtest::kImportSheets) {
        writer.addSheet(sheet);
        if (sheet != kind.sheet)
            continue;
        for (int c = 0; c < kind.headers.size(); ++c)
            writer.writeText(0, c, kind.headers[c]);
        for (int r = 1; r <= rows; ++r) {
            const QStringList cells = kind.row(r);
            for (int c = 0; c < cells.size(); ++c)
                if (!cells[c].isEmpty())
                    writer.writeText(r, c, cells[c]);
        }
    }
    writer.close();
    return path;
}

struct Timing {
    double seconds = 1e9;
    // The time from the first to the 1,000th receipt line, and from the 9,001st to the
    // last (parts only; 0 otherwise), on the wall clock and in processor time.
    double first = 0;
    double last = 0;
    double firstProcessor = 0;
    double lastProcessor = 0;
};

// The moments of the receipt lines' inserts, from SQLite's update hook: on the wall clock
// and in the thread's processor time (the windows are short, and on a shared machine the
// wall clock also counts the time other programs had the processor).
struct LineClock {
    const QElapsedTimer* timer = nullptr;
    std::vector<qint64> wall;
    std::vector<qint64> processor;
    static void inserted(void* self, int operation, const char*, const char* table, sqlite3_int64) {
        if (operation != SQLITE_INSERT || qstricmp(table, "POZYCJE_PZ") != 0)
            return;
        auto* clock = static_cast<LineClock*>(self);
        clock->wall.push_back(clock->timer->nsecsElapsed());
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        clock->processor.push_back(qint64(now.tv_sec) * 1000000000 + now.tv_nsec);
    }
    // Seconds from the 1st to the 1,000th line and from the 9,001st to the 10,000th.
    static QPair<double, double> windows(const std::vector<qint64>& at) {
        if (at.size() != 10000)
            return {0, 0};
        return {(at[999] - at[0]) / 1e9, (at[9999] - at[9000]) / 1e9};
    }
};

// One import of the workbook into a new database holding existing rows.
Timing importInto(const Kind& kind, int existing, const QString& workbook) {
    bench::BenchHome home;
    core::TDMMaszyny dm;
    core::DMMaszyny = &dm;
    dm.DataModuleCreate();
    dm.ADOConnection.execute(bench::Series(existing) + kind.fill);
    maintenance::TfrImport window(nullptr);
    QElapsedTimer timer;
    LineClock clock{&timer, {}, {}};
    clock.wall.reserve(10000);
    clock.processor.reserve(10000);
    sqlite3_update_hook(dm.ADOConnection.handle(), &LineClock::inserted, &clock);
    timer.start();
    int counts[5] = {0, 0, 0, 0, 0};
    const bool ok = window.ConnectWorkbook(workbook) && window.RunImport(counts);
    const double seconds = timer.nsecsElapsed() / 1e9;
    sqlite3_update_hook(dm.ADOConnection.handle(), nullptr, nullptr);
    if (!ok || counts[kind.countIndex] != 10000)
        std::printf("  %s: imported %d of 10000 (%s)\n", qPrintable(kind.sheet),
                    counts[kind.countIndex], ok ? "refused rows" : "failed");
    dm.DataModuleDestroy();
    core::DMMaszyny = nullptr;
    Timing timing;
    if (!ok || counts[kind.countIndex] != 10000)
        return timing;
    timing.seconds = seconds;
    timing.first = LineClock::windows(clock.wall).first;
    timing.last = LineClock::windows(clock.wall).second;
    timing.firstProcessor = LineClock::windows(clock.processor).first;
    timing.lastProcessor = LineClock::windows(clock.processor).second;
    return timing;
}

// Seconds of reading the workbook whole and its rows of "Maszyny" as texts; fails (1e9)
// unless that sheet holds rows rows below the header.
double reading(const QString& path, int rows) {
    QElapsedTimer timer;
    timer.start();
    try {
        platform::files::WorkbookReader reader(path);
        const int sheet = reader.sheetIndex(QStringLiteral("Maszyny"));
        const int read = sheet >= 0 ? reader.rows(sheet, QLatin1Char(',')).size() : 0;
        const double seconds = timer.nsecsElapsed() / 1e9;
        return read == rows + 1 ? seconds : 1e9;
    } catch (const platform::files::WorkbookError&) {
        return 1e9;
    }
}

// The workbook through the window: path set, "Importuj" clicked; seconds to the summary.
int throughWindow(const QString& workbook) {
    bench::BenchHome home;
    core::TDMMaszyny dm;
    core::DMMaszyny = &dm;
    dm.DataModuleCreate();
    int result = 1;
    {
        maintenance::TfrImport window(nullptr);
        window.show();
        window.edtExcelPath->setText(workbook);
        QElapsedTimer timer;
        timer.start();
        window.sbImport->click();
        const double seconds = timer.nsecsElapsed() / 1e9;
        std::printf("%s through the window: %.3f s\n", qPrintable(workbook), seconds);
        result = window.result() == 1 ? 0 : 1;
    }
    dm.DataModuleDestroy();
    core::DMMaszyny = nullptr;
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    // Offscreen unless a platform is named (xcb under xvfb-run, to watch the window).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    core::SetAlertHook([](int, const QString& text, const QString&) {
        std::printf("  message: %s\n", qPrintable(text));
        return int(core::AlertOk);
    });
    warehouse::RegisterDataServices();
    if (argc > 2 && qstrcmp(argv[1], "--window") == 0)
        return throughWindow(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    const QList<Kind> kinds{
        {QStringLiteral("Maszyny"), zelmtest::ImportTemplateHeaders(QStringLiteral("Maszyny")),
         [](int n) {
             QStringList row(23);
             row[0] = QStringLiteral("Maszyna %1").arg(n);
             row[18] = QStringLiteral("N-%1").arg(n);
             row[20] = QStringLiteral("2020-01-02");
             return row;
         },
         QStringLiteral("INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'B-' || n, 'Maszyna' "
                        "FROM s"),
         0},
        {QStringLiteral("Pracownicy"),
         zelmtest::ImportTemplateHeaders(QStringLiteral("Pracownicy")),
         [](int n) {
             QStringList row(16);
             row[0] = QStringLiteral("Jan");
             row[1] = QStringLiteral("Kowalski %1").arg(n);
             row[13] = QStringLiteral("P-%1").arg(n);
             return row;
         },
         QStringLiteral("INSERT INTO PRACOWNICY (kod_pra, imie_pra, nazwisko_pra) SELECT 'B-' || "
                        "n, 'Jan', 'Nowak' FROM s"),
         1},
        {QStringLiteral("Kontrahenci"),
         zelmtest::ImportTemplateHeaders(QStringLiteral("Kontrahenci")),
         [](int n) {
             return QStringList{QStringLiteral("Firma %1").arg(n), "", "", "", "", "", "",
                                QStringLiteral("K-%1").arg(n)};
         },
         QStringLiteral("INSERT INTO KONTRAHENCI (kod_knt, nazwa_knt) SELECT 'B-' || n, 'Firma' "
                        "FROM s"),
         2},
        {QStringLiteral("Magazyn"), zelmtest::ImportTemplateHeaders(QStringLiteral("Magazyn")),
         [](int n) {
             return QStringList{QStringLiteral("C-%1").arg(n),
                                QStringLiteral("Część %1").arg(n),
                                "",
                                "szt",
                                "5",
                                QStringLiteral("59%1").arg(n),
                                "1",
                                "2,5",
                                "0,5",
                                "23",
                                "",
                                QStringLiteral("D-%1").arg(n % 50),
                                "",
                                "Typ"};
         },
         QStringLiteral("INSERT INTO CZESCI (kod_cze, nazwa_cze) SELECT 'B-' || n, 'Część' FROM s"),
         4},
    };
    bool ok = true;
    // A sheet name as argument times that sheet alone.
    const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    for (const Kind& kind : kinds) {
        if (!only.isEmpty() && kind.sheet.compare(only, Qt::CaseInsensitive) != 0)
            continue;
        const QString workbook =
            writeWorkbook(dir.filePath(kind.sheet + QStringLiteral(".xlsx")), kind, 10000);
        if (kind.sheet == QLatin1String("Maszyny")) {
            const double xlsx = reading(workbook, 10000);
            const double xls = reading(QStringLiteral(ZELM_BENCH_IMPORT_XLS), 10000);
            std::printf("reading a 10,000-row .xlsx: %.3f s, .xls: %.3f s\n", xlsx, xls);
            ok = ok && xlsx <= 1.0 && xls <= 1.0;
        }
        const Timing small = importInto(kind, 1000, workbook);
        const Timing large = importInto(kind, 100000, workbook);
        std::printf("%s: 10,000 rows into 1,000: %.3f s, into 100,000: %.3f s (%.2fx)\n",
                    qPrintable(kind.sheet), small.seconds, large.seconds,
                    large.seconds / small.seconds);
        ok = ok && large.seconds <= 5.0 && large.seconds <= 2.0 * small.seconds;
        if (kind.countIndex == 4) {
            for (const auto& [into, t] : {qMakePair("1,000", small), qMakePair("100,000", large)})
                std::printf(
                    "%s into %s: first / last 1,000 rows %.3f s / %.3f s (%.2fx), in "
                    "processor time %.3f s / %.3f s (%.2fx)\n",
                    qPrintable(kind.sheet), into, t.first, t.last, t.last / t.first,
                    t.firstProcessor, t.lastProcessor, t.lastProcessor / t.firstProcessor);
            // Growth with the receipt's lines, in processor time.
            ok =
                ok && large.firstProcessor > 0 && large.lastProcessor <= 1.5 * large.firstProcessor;
        }
    }
    std::printf(ok ? "within bounds\n" : "OUT OF BOUNDS\n");
    return ok ? 0 : 1;
}
