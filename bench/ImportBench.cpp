// Times the Excel import: 10,000 rows of "Maszyny", "Pracownicy", "Kontrahenci" and
// "Magazyn" each, from the reading of the workbook to the committed run, into a database
// holding 1,000 and then 100,000 rows of the same kind; and the reading of a 10,000-row
// workbook alone. Prints the figures and fails (exit 1) when an import takes more than
// 5 s or more than twice its time over 1,000 rows, or when the reading takes more than
// 1 s.
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <functional>
#include <memory>

#include "bench/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "maintenance/ufrImport.h"
#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "warehouse/uLogMag.h"

namespace {

// Every workbook gets all five sheets, in this order, even though one is filled. The order also
// matches Kind::countIndex: "Maszyny" 0, "Pracownicy" 1, "Kontrahenci" 2, "Magazyn" 4. "Grupy"
// sits at 3 and stays an empty sheet in every run.
const QStringList kSheets{QStringLiteral("Maszyny"), QStringLiteral("Pracownicy"),
                          QStringLiteral("Kontrahenci"), QStringLiteral("Grupy"),
                          QStringLiteral("Magazyn")};

// One kind of data to import. The cells that row(n) returns are matched to the headers by position
// alone, so both lists need the same length and order.
struct Kind {
    QString sheet;
    QStringList headers;
    // The cells of row n.
    std::function<QStringList(int n)> row;
    // Fills the database with count rows of the kind.
    QString fill;
    // Index of this kind's figure among the five counts that RunImport fills; a wrong index makes
    // a good import look like one of 0 rows.
    int countIndex;
};

// Gives 23 headers: 6 fixed ones, "cecha 1" to "cecha 10" at 6 to 15, then 7 more from 16. So "kod
// maszyny" is column 18 and "data zakupu maszyny" column 20, the indexes that the machine row in
// main fills.
QStringList machineHeaders() {
    QStringList h{"nazwa maszyny",         "numer inwentarzowy",
                  "numer fabryczny",       "organ odbierający maszynę",
                  "rok produkcji maszyny", "osoba wprowadzająca zmiany"};
    for (int i = 1; i <= 10; ++i)
        h << QStringLiteral("cecha %1").arg(i);
    return h + QStringList{"opis",
                           "deklaracja zgodności",
                           "kod maszyny",
                           "data udt maszyny",
                           "data zakupu maszyny",
                           "data odbioru maszyny",
                           "data zmiany ustawien maszyny"};
}

// Writes the headers to row 0 of the kind's own sheet and the data to rows 1 to rows, so the sheet
// row number is also the n given to kind.row.
QString writeWorkbook(const QString& path, const Kind& kind, int rows) {
    platform::files::WorkbookWriter writer(path);
    for (const QString& sheet : kSheets) {
        writer.addSheet(sheet);
        if (sheet != kind.sheet)
            continue;
        for (int c = 0; c < kind.headers.size(); ++c)
            writer.writeText(0, c, kind.headers[c]);
        for (int r = 1; r <= rows; ++r) {
            const QStringList cells = kind.row(r);
            // Empty cells are skipped, not written as empty text: a machine row puts 3 of its 23
            // cells into the file.
            for (int c = 0; c < cells.size(); ++c)
                if (!cells[c].isEmpty())
                    writer.writeText(r, c, cells[c]);
        }
    }
    writer.close();
    return path;
}

// Seconds of one import of the workbook into a new database holding existing rows.
double importInto(const Kind& kind, int existing, const QString& workbook) {
    // A new home for each call, so the only rows of the kind beforehand are those of the fill. It
    // is declared before dm and therefore outlives it.
    bench::BenchHome home;
    core::TDMMaszyny dm;
    core::DMMaszyny = &dm;
    dm.DataModuleCreate();
    // The fill statements select n from s, which the Series text put in front has to define. Their
    // codes start with 'B-', while the workbooks use "N-", "P-", "K-" and "C-", so no imported
    // code meets an existing one.
    dm.ADOConnection.execute(bench::Series(existing) + kind.fill);
    // Built before the timer starts, so that creating the window does not count as import time.
    maintenance::TfrImport window(nullptr);
    QElapsedTimer timer;
    timer.start();
    int counts[5] = {0, 0, 0, 0, 0};
    // RunImport is not called when the workbook cannot be connected; the counts then stay 0 and
    // the line below reports "failed".
    const bool ok = window.ConnectWorkbook(workbook) && window.RunImport(counts);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!ok || counts[kind.countIndex] != 10000)
        std::printf("  %s: imported %d of 10000 (%s)\n", qPrintable(kind.sheet),
                    counts[kind.countIndex], ok ? "refused rows" : "failed");
    dm.DataModuleDestroy();
    // The global pointer refers to a local of this function, so it is cleared before dm goes out
    // of scope.
    core::DMMaszyny = nullptr;
    return ok && counts[kind.countIndex] == 10000 ? seconds : 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin; no display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Messages are printed and answered with OK, so that an import raising one does not wait for a
    // user.
    core::setAlertHook([](int, const QString& text, const QString&) {
        std::printf("  message: %s\n", qPrintable(text));
        return int(core::AlertOk);
    });
    warehouse::RegisterDataServices();
    QTemporaryDir dir;
    const QList<Kind> kinds{
        {QStringLiteral("Maszyny"), machineHeaders(),
         [](int n) {
             // Starts as 23 empty strings; only the name (0), the code (18) and the purchase date
             // (20) get a value.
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
         {"imię", "nazwisko", "miejsce urodzenia", "ulica", "kod pocztowy", "miejscowość", "nip",
          "pesel", "numer dowodu", "telefon stacjonarny", "telefon komórkowy", "opis", "mail",
          "kod pracownika", "data urodzenia", "data zatrudnienia"},
         [](int n) {
             // One cell for each of the 16 headers above; index 13 is "kod pracownika".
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
         {"nazwa kontrahenta", "adres", "NIP", "e-mail", "osoba", "opis", "telefon",
          "kod kontrahenta"},
         [](int n) {
             return QStringList{QStringLiteral("Firma %1").arg(n), "", "", "", "", "", "",
                                QStringLiteral("K-%1").arg(n)};
         },
         QStringLiteral("INSERT INTO KONTRAHENCI (kod_knt, nazwa_knt) SELECT 'B-' || n, 'Firma' "
                        "FROM s"),
         2},
        {QStringLiteral("Magazyn"),
         {"kod części", "nazwa części", "numer katalogowy", "jednostka", "stan", "kod kreskowy",
          "minimalny stan magazynowy", "cena jednostkowa", "kwota VAT", "stawka VAT", "uwagi",
          "dostawca", "producent", "typ częsci"},
         [](int n) {
             // The supplier in column 11 repeats: n % 50 gives "D-0" to "D-49", each on 200 of the
             // 10,000 rows. Prices are text with a decimal comma.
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
    for (const Kind& kind : kinds) {
        const QString workbook =
            writeWorkbook(dir.filePath(kind.sheet + QStringLiteral(".xlsx")), kind, 10000);
        // The reading is measured once, on the machine workbook, and the time covers just the
        // construction of the reader.
        if (kind.sheet == QLatin1String("Maszyny")) {
            QElapsedTimer timer;
            timer.start();
            platform::files::WorkbookReader reader(workbook);
            const double reading = timer.nsecsElapsed() / 1e9;
            std::printf("reading a 10,000-row .xlsx: %.3f s\n", reading);
            ok = ok && reading <= 1.0;
        }
        // The same workbook goes into both databases, so the two times differ by the rows already
        // there, and the smaller run is the base of the ratio.
        const double small = importInto(kind, 1000, workbook);
        const double large = importInto(kind, 100000, workbook);
        std::printf("%s: 10,000 rows into 1,000: %.3f s, into 100,000: %.3f s (%.2fx)\n",
                    qPrintable(kind.sheet), small, large, large / small);
        // Both limits must hold: 3.2 s after a small run of 1.5 s is under 5 s but over 2 x 1.5 =
        // 3.0 s, and fails. An earlier failure stays in ok while the remaining kinds still run.
        ok = ok && large <= 5.0 && large <= 2.0 * small;
    }
    std::printf(ok ? "within bounds\n" : "OUT OF BOUNDS\n");
    return ok ? 0 : 1;
}
