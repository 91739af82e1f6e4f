// Every list of the modules with "Eksportuj do Excel": filled with a few rows, exported
// through the main window's save dialog and read back from the workbook. The file opens and
// holds, under the captions of the list's shown columns, the values the list shows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <cmath>
#include <functional>

#include "app/PrintExportServices.h"
#include "app/tests/ModuleRegistration.h"
#include "contractors/uLogKontrahenci.h"
#include "core/DatabaseBusy.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/UserSession.h"
#include "framework/uxfmLstBaz.h"
#include "maintenance/TxExportXLS.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/WorkbookReader.h"
#include "platform/grid/GridBase.h"
#include "platform/report/ReportDocument.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FindChild.h"
#include "tests/support/ListReads.h"
#include "tests/support/ShellTestFixture.h"
#include "warehouse/uLogMag.h"

namespace {

// A list's export: the module it lives in, the tab that shows it (-1: none), its button
// and its grid.
struct ListExport {
    // Labels the trace of a failure and, with ".xlsx" added, names the workbook, so it must be
    // unique within a table and usable as a file name.
    const char* what;
    int module;
    // An index into the tab widget "pcMag", so only a row whose module has that widget may give 0
    // or more.
    int tab;
    // Object names, looked up under the module's frame. "sbExcel" and "dbMain" recur in several
    // modules, so a name identifies a control only together with its module.
    const char* button;
    const char* grid;
};

// Each test starts with a prepared main window over a freshly filled database and with no module
// loaded. The tests load a module, press its export button and leave the comparison of workbook
// and grid to exportAndCompare.
class ListExportsTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterPrintAndExport();
        makeForm();
        form->PrepareWindow();
        form->RightsText = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        // A user who sees every machine.
        apptest::RegisterModuleSubsystems();
        // The rows go in before any test loads a module, so a list finds them at its first read.
        fill();
    }
    // The service slots are shared beyond one test. A test below stores in Preview a lambda that
    // refers to its own local vector, so the slots are emptied here to keep it from being called
    // by a later test.
    void TearDown() override {
        core::PrintServices() = core::PrintServiceSlots();
        ListServices() = ListServiceSlots();
        ShellTest::TearDown();
    }

    // Returns the id of the row just inserted, which fill passes on as the foreign key of
    // dependent rows. A statement that inserts several rows yields only the last id.
    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }
    // Two rows of everything the lists show: machines, a line, employees, an accident, a
    // notification, a lease, a rental, parts received, issued and ordered.
    void fill() {
        // The id is kept because the accident, the lease and the rental below all refer to this
        // machine.
        const qint64 lathe = insert(QStringLiteral(
            "insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values ('M-1', 'Tokarka', 0)"));
        insert(QStringLiteral(
            "insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values ('M-2', 'Frezarka', 0)"));
        insert(QStringLiteral(
            "insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values ('L-1', 'Linia A', 2)"));
        // The rows hold Polish letters in narrow strings, hence fromUtf8; reading them as Latin-1
        // would store "Łódź" garbled.
        for (const char* row : {"('K-1', 'Serwis Łódź', '123-45-67')", "('K-2', 'Hurtownia', '')"})
            insert(QStringLiteral("insert into KONTRAHENCI (KOD_KNT, NAZWA_KNT, NIP_KNT) values ") +
                   QString::fromUtf8(row));
        for (const char* row : {"('P1', 'Jan', 'Nowak')", "('P2', 'Ewa', 'Łęcka')"})
            insert(QStringLiteral("insert into PRACOWNICY (KOD_PRA, IMIE_PRA, NAZWISKO_PRA) "
                                  "values ") +
                   QString::fromUtf8(row));
        insert(QStringLiteral("insert into WYPADKI (ID_MAS_WYP, PRZYCZYNA_WYP, DATA_WYPADKU_WYP) "
                              "values (%1, 'Poślizg', '2024-05-02 10:30:00')")
                   .arg(lathe));
        insert(
            QStringLiteral("insert into POWIADOMIENIA (OPIS_POW, DATA_DODANIA_POW, "
                           "DATA_ZDARZENIA_POW, DATA_START_POW, ID_TPO_POW) values "
                           "('Przegląd gaśnic', '2024-05-01', '2024-06-01', '2024-05-20', 1)"));
        insert(QStringLiteral("insert into LEASINGI (ID_MID_LSN, NUMER_UMOWY_LSN, DATA_POCZ_LSN, "
                              "DATA_KON_LSN, KWOTA_CALKOWITA_LSN, ILOSC_RAT_LSN) values (%1, "
                              "'UL/1/2024', '2024-01-01', '2026-12-31', 12345.5, 36)")
                   .arg(lathe));
        insert(QStringLiteral("insert into WYPOZYCZENIA (TYP_WYP, ID_MAS_WYP, DATA_WYD_WYP, "
                              "OPIS_WYP) values ('W', %1, '2024-05-03', 'Na budowę')")
                   .arg(lathe));

        // No store is inserted here: the receipt and the issue name the same fixed id, so both
        // belong to one store.
        const qint64 store = 1;
        // Ids in the order of insertion: parts[0] is A-1 and parts[1] is B-2. The lots below
        // follow the same order, so lots[i] holds parts[i].
        QList<qint64> parts;
        for (const char* row : {"('A-1', 'Łożysko 6204', 2)", "('B-2', 'Pasek klinowy', 0)"})
            parts << insert(QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, "
                                           "STAN_MIN_CZE) values ") +
                            QString::fromUtf8(row));
        const qint64 receipt =
            insert(QStringLiteral("insert into PZ (data_pz, numer_pz, typ_pz, id_mgz_pz, "
                                  "cena_netto_pz) values ('2024-05-01', 'PZ 1/5/2024', 'PZ', "
                                  "%1, 127.5)")
                       .arg(store));
        QList<qint64> lots;
        // The quantity varies with the index: 5 pieces of A-1 and 6 of B-2, so the two lots can be
        // told apart in the lists.
        for (int i = 0; i < parts.size(); ++i)
            lots << insert(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, "
                                          "cze_kod_ppz, sztuk_ppz, cena_netto_ppz, "
                                          "stawka_vat_ppz) values (%1, %2, 'K', %3, 12.75, '23')")
                               .arg(receipt)
                               .arg(parts[i])
                               .arg(5 + i));
        const qint64 issue =
            insert(QStringLiteral("insert into WZ (data_wz, numer_wz, typ_wz, id_mgz_wz) values "
                                  "('2024-05-04', 'RW 1/5/2024', 'RW', %1)")
                       .arg(store));
        // Two pieces of A-1 leave its own lot; the part id must agree with the part of lots[0].
        insert(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, "
                              "SZTUK_PWZ) values (%1, %2, %3, 2)")
                   .arg(issue)
                   .arg(lots[0])
                   .arg(parts[0]));
        // The documents are written by plain SQL, so the issued quantity of the lot is set by hand
        // to match the issue above: of 5 pieces received 2 are issued, which leaves 3.
        db().execute(QStringLiteral("update POZYCJE_PZ set wydano_ppz = 2 where id_ppz = ") +
                     QString::number(lots[0]));
        const qint64 order =
            insert(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, "
                                  "CENA_NETTO_ZAM, WYSTAWIL_ZAM) values ('2024-05-05', "
                                  "'ZAM 1/2024', 1, 27, 'Kowal')"));
        // Two pieces at 13.5 make 27, the net price given to the order's own row above.
        insert(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                              "cena_netto_poz, stawka_vat_poz) values (%1, %2, 2, 13.5, '23')")
                   .arg(order)
                   .arg(parts[1]));
    }

    // Prepares the answer to the next dialog, so it must be called before the click that opens the
    // save dialog. The path is captured by value because the handler runs after this function has
    // returned.
    void chooseFile(const QString& path) {
        dialogs.next([path](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            // The folder and the name are set apart. "fileNameEdit" is the name field of Qt's own
            // file dialog; a native system dialog would have no such child.
            dialog->setDirectory(QFileInfo(path).absolutePath());
            zelmtest::child<QLineEdit>(dialog, "fileNameEdit")->setText(QFileInfo(path).fileName());
            // QFileDialog declares accept as protected, while in QDialog it is public. The call
            // through the base class compiles and still reaches the file dialog's override,
            // because accept is virtual.
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    // The value a cell holds is the one the grid shows: a number as the shown number (to
    // the shown decimals), a date or a time as the shown day, a text as it stands.
    static bool sameValue(const QVariant& cell, const QString& shown) {
        // An empty cell matches only a blank text in the grid; a value that was shown but not
        // written fails here.
        if (!cell.isValid())
            return shown.trimmed().isEmpty();
        switch (cell.typeId()) {
            // Plain spaces are dropped before parsing, so "12 345,50" is read as "12345,50". The
            // margin is half of the second decimal: a cell of 3.14159 matches a shown 3.14, since
            // they differ by 0.00159, while 3.15 does not.
            case QMetaType::Double: {
                QString text = shown;
                text.remove(QLatin1Char(' '));
                double value = 0;
                return platform::db::parseNumber(text, value, true) &&
                       std::abs(value - cell.toDouble()) < 0.005;
            }
            // A prefix is enough, so the grid may show a time after the day: a cell of 2024-05-02
            // matches "2024-05-02 10:30:00".
            case QMetaType::QDate:
                return shown.startsWith(cell.toDate().toString(QStringLiteral("yyyy-MM-dd")));
            case QMetaType::QDateTime:
                return shown.startsWith(
                    cell.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd")));
            // The wording for yes and no is left to the grid; only the presence of some text is
            // checked.
            case QMetaType::Bool:
                return !shown.isEmpty();
            default:
                return cell.toString() == shown;
        }
    }

    // Exports the grid with its button into a new workbook and compares the two.
    void exportAndCompare(const QString& name, QAbstractButton* button,
                          platform::grid::TGridBase* grid) {
        // A failed ASSERT leaves only this helper, not the test that called it, so a loop over
        // lists goes on with the next one.
        ASSERT_NE(button, nullptr);
        ASSERT_NE(grid, nullptr);
        // With no rows a workbook holding just the captions would pass, and the comparison would
        // prove nothing.
        ASSERT_GT(grid->RecordCount(), 0) << "the list shows no rows";
        const QString file = home.file(name + QStringLiteral(".xlsx"));
        chooseFile(file);
        // Cleared right before the click, so the check after it sees the alerts of this export
        // alone.
        alerts.clear();
        button->click();
        EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join(QLatin1Char('|')).toStdString();
        ASSERT_TRUE(QFile::exists(file));
        platform::files::WorkbookReader reader(file);
        const QList<QVariantList>& cells = reader.cells(0);
        QStringList titles;
        QList<int> columns;
        // Hidden columns are skipped, so positions in the workbook and in the grid drift apart. If
        // grid column 1 of 0 to 2 is hidden, columns becomes 0, 2 and workbook column 1 is
        // compared with grid column 2.
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            if (!grid->ColumnVisible(i))
                continue;
            // The captions are passed through TxExportXLS's own conversion, so the header is
            // expected in its converted form and not as the grid shows it.
            titles << maintenance::TxExportXLS::xUsunZnakiSpecjalne(grid->ColumnTitle(i));
            columns << i;
        }
        // One row more than the records, for the captions. It must be an ASSERT, since the loop
        // below indexes the rows up to this count. The count is taken after the click because an
        // export may first read the rest of a long list.
        ASSERT_EQ(cells.size(), grid->RecordCount() + 1);
        QStringList header;
        for (const QVariant& cell : cells[0])
            header << cell.toString();
        EXPECT_EQ(header, titles);
        // Records count from 1 and the captions take workbook row 0, so record n stands in row n.
        for (int recNo = 1; recNo <= grid->RecordCount(); ++recNo) {
            for (int c = 0; c < columns.size(); ++c) {
                const QString shown = grid->CellText(recNo, columns[c]);
                // value() gives an invalid QVariant past the end of a short row, so trailing cells
                // left out of the workbook pass if the grid shows them blank.
                const QVariant cell = cells[recNo].value(c);
                EXPECT_TRUE(sameValue(cell, shown))
                    << "row " << recNo << ", " << titles[c].toStdString() << ": shown \""
                    << shown.toStdString() << "\", written \""
                    << platform::files::WorkbookReader::cellText(cell).toStdString() << "\"";
            }
        }
    }
};

TEST_F(ListExportsTest, EveryModuleListExportsWhatItShows) {
    const ListExport lists[] = {
        {"stock", 1400, -1, "sbExcel", "dbgMag"},
        {"parts", 1400, 0, "sbExpCze", "dbgCzesci"},
        {"orders", 1400, 1, "sbExcelZam", "dbgZamowienia"},
        {"receipts", 1400, 2, "sbExcelPz", "dbgPZ"},
        {"issues", 1400, 3, "sbWzExcel", "dbgWZ"},
        {"movements", 1400, 7, "sbExcelPpz", "dbPpz"},
        {"machines", 100, -1, "sbExcel", "dbgMaszyny"},
        {"employees", 200, -1, "sbExcel", "dbgPracownicy"},
        {"accidents", 120, -1, "sbExcel", "dbgWypadki"},
        {"notifications", 400, -1, "sbExcel", "dbgPowiadomienia"},
        {"contractors", 1600, -1, "sbExcel", "dbMain"},
        {"rentals", 1700, -1, "sbExcel", "dbMain"},
        {"lines", 1900, -1, "sbExcel", "dbMain"},
        {"leases", 2000, -1, "sbExcel", "dbMain"},
    };
    for (const ListExport& list : lists) {
        SCOPED_TRACE(list.what);
        form->WczytajModul(list.module);
        QWidget* frame = form->CurrentModule;
        ASSERT_NE(frame, nullptr);
        // The other rows leave the module as it opens; "stock" shares module 1400 with the tabbed
        // lists but needs no tab chosen.
        if (list.tab >= 0)
            zelmtest::child<QTabWidget>(frame, "pcMag")->setCurrentIndex(list.tab);
        // Lets pending events run after the module or tab change, before the rows are counted.
        QApplication::processEvents();
        exportAndCompare(QString::fromLatin1(list.what),
                         zelmtest::child<QAbstractButton>(frame, list.button),
                         zelmtest::child<platform::grid::TGridBase>(frame, list.grid));
    }
}

// Under another program's lock an export that must read rows says that the database is busy
// and writes no workbook, never that the file may be in use elsewhere; once the lock is gone the
// same export works. A workbook that cannot be written keeps the file's warning.
TEST_F(ListExportsTest, AnExportThatCannotReadItsRowsTellsTheDatabasesCause) {
    const ListExport lists[] = {
        {"employees", 200, -1, "sbExcel", "dbgPracownicy"},
        {"accidents", 120, -1, "sbExcel", "dbgWypadki"},
        {"notifications", 400, -1, "sbExcel", "dbgPowiadomienia"},
        {"contractors", 1600, -1, "sbExcel", "dbMain"},
        {"leases", 2000, -1, "sbExcel", "dbMain"},
    };
    platform::db::Connection other;
    // Plays the other program. BEGIN EXCLUSIVE takes the lock at once, without waiting for a first
    // write, and the short busy timeout keeps each refused read from holding up the test.
    const auto lock = [&] {
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        db().setBusyTimeout(200);
        platform::db::forgetBusyWait();
        alerts.clear();
    };
    for (const ListExport& list : lists) {
        SCOPED_TRACE(list.what);
        form->WczytajModul(list.module);
        QWidget* frame = form->CurrentModule;
        ASSERT_NE(frame, nullptr);
        auto* button = zelmtest::child<QAbstractButton>(frame, list.button);
        // The same path that exportAndCompare builds from list.what, so the file found absent
        // under the lock is the one that must exist afterwards.
        const QString file = home.file(QString::fromLatin1(list.what) + QStringLiteral(".xlsx"));
        // The lock comes once the list has shown its rows.
        zelmtest::WaitForLists();
        lock();
        chooseFile(file);

        button->click();

        // Comparing whole lists demands exactly one alert: a second message about the file would
        // fail as well.
        EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
        EXPECT_FALSE(QFile::exists(file));
        // Closing the connection rolls back its open transaction, and that releases the lock.
        other.close();
        platform::db::forgetBusyWait();
        // The module is not loaded again: the same button and grid must work in place after the
        // refusal.
        exportAndCompare(QString::fromLatin1(list.what), button,
                         zelmtest::child<platform::grid::TGridBase>(frame, list.grid));
    }

    // A folder that does not exist: the file's own warning, for a table export and a list
    // exported from its rows alike.
    for (const int module : {200, 100}) {
        form->WczytajModul(module);
        // The folder "brak" is never created here, so the workbook cannot be opened for writing.
        const QString missing = home.file(QStringLiteral("brak/lista.xlsx"));
        // Two answers are queued in the order the dialogs appear: first the save dialog, then the
        // warning.
        dialogs.next([missing](QDialog* d) {
            zelmtest::child<QLineEdit>(d, "fileNameEdit")->setText(missing);
            d->accept();
        });
        dialogs.next([](QDialog* d) {
            EXPECT_TRUE(zelmtest::dialogTexts(d).contains(QStringLiteral("Sprawdź czy plik")))
                << zelmtest::dialogTexts(d).toStdString();
            d->accept();
        });
        alerts.clear();
        zelmtest::child<QAbstractButton>(form->CurrentModule, "sbExcel")->click();
        // The warning about the file comes as a dialog, answered above, so nothing may turn up
        // among the alerts.
        EXPECT_TRUE(alerts.empty());
    }
}

// A list cut short (the rest of its rows could not be read: another program held the
// database) is neither exported nor printed whole until it is read again: the export of its
// rows and the report of all of them say that the list is not whole (its cause was told when
// it was cut) and write no file; its marked rows print; read again, the list exports whole.
TEST_F(ListExportsTest, AListCutShortIsNeitherExportedNorPrintedWhole) {
    // More machines than a list reads at first; the export reads the rest first.
    db().executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1500) "
        "INSERT INTO MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) "
        "SELECT printf('G%04d', n), 'Szlifierka', 0 FROM s;"));
    form->WczytajModul(100);
    auto* machines = zelmtest::child<platform::grid::TGridBase>(form->CurrentModule, "dbgMaszyny");
    // The premise of the test: if the first read had already fetched all rows, the lock below
    // would have nothing to cut short.
    ASSERT_TRUE(machines->gridModel()->canFetchMore(QModelIndex())) << "the list was read whole";
    const QString file = home.file(QStringLiteral("maszyny.xlsx"));
    platform::db::Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    db().setBusyTimeout(200);
    platform::db::forgetBusyWait();
    alerts.clear();
    // The service takes the file name directly, so no save dialog has to be answered. Reading the
    // remaining rows meets the lock, and this is what cuts the list short.
    core::PrintServices().ExportGridDirect(*machines, file, QStringLiteral("Maszyny"));
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    other.close();
    EXPECT_FALSE(QFile::exists(file));
    platform::db::forgetBusyWait();
    QApplication::processEvents();
    // Kept because both refusals below must quote this text word for word between their own lead
    // and the advice to read the list again.
    const QString notice = machines->Notice();
    ASSERT_TRUE(notice.startsWith(QStringLiteral("Lista niepełna"))) << notice.toStdString();
    const QString readAgain = QStringLiteral("\nWczytaj listę ponownie i spróbuj jeszcze raz.");

    alerts.clear();
    // The lock is already gone, so this refusal comes from the state of the list and not from the
    // database.
    core::PrintServices().ExportGridDirect(*machines, file, QStringLiteral("Maszyny"));
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można wyeksportować danych.\n") +
                                        notice + readAgain});
    EXPECT_FALSE(QFile::exists(file));

    std::vector<platform::report::Document> previewed;
    // Collects the documents instead of showing them, so the test can count how many reports
    // reached the preview.
    core::PrintServices().Preview = [&](const platform::report::Document& d, QWidget*) {
        previewed.push_back(d);
    };
    // A missing folder would also list as empty; creating it makes the check for report files
    // below meaningful.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("reports")));
    const QString tree = home.file(QStringLiteral("db/raporty.txt"));
    const QByteArray treeBefore = zelmtest::FileBytes(tree);
    alerts.clear();
    // This call and the later one differ in the first and the last flag: with these values the
    // report covers all records, with the later ones only the marked records.
    form->PrintGridReport(machines, QStringLiteral("Maszyny"), QStringLiteral("Maszyny"),
                          QStringLiteral(" "), true, false, false, 1, true, nullptr, nullptr);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Nie można pokazać wydruku\n") + notice + readAgain});
    EXPECT_TRUE(previewed.empty());
    // A refused report must leave no trace: the report tree keeps its bytes and the folder gets no
    // file.
    EXPECT_EQ(zelmtest::FileBytes(tree), treeBefore);
    EXPECT_TRUE(QDir(home.file(QStringLiteral("reports"))).entryList(QDir::Files).isEmpty());
    // Marks two records that the list has already read, so printing them does not depend on the
    // missing rest.
    machines->SelectRecordRange(1, 2);
    alerts.clear();
    form->PrintGridReport(machines, QStringLiteral("Maszyny"), QStringLiteral("Maszyny"),
                          QStringLiteral(" "), false, false, false, 1, false, nullptr, nullptr);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
    // Nothing had been previewed before, so the one document is that of the marked records.
    EXPECT_EQ(previewed.size(), 1u);

    // Going to another module and back loads the list anew. The grid is then looked up again,
    // since the earlier pointer belongs to the module that was left.
    form->WczytajModul(200);
    form->WczytajModul(100);
    machines = zelmtest::child<platform::grid::TGridBase>(form->CurrentModule, "dbgMaszyny");
    alerts.clear();
    core::PrintServices().ExportGridDirect(*machines, file, QStringLiteral("Maszyny"));
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('|')).toStdString();
    // The 1500 added machines alone would not satisfy this, so the list must also hold at least
    // one machine from fill.
    EXPECT_GT(machines->RecordCount(), 1500);
    EXPECT_EQ(platform::files::WorkbookReader(file).cells(0).size(), machines->RecordCount() + 1);
}

// The stock value on a day, a list of its own opened from the warehouse module.
TEST_F(ListExportsTest, TheStockValueExportsWhatItShows) {
    form->WczytajModul(1400);
    QWidget* frame = form->CurrentModule;
    ASSERT_NE(frame, nullptr);
    // The whole comparison runs inside this handler, while the list's dialog is open. The export
    // there opens a save dialog of its own, for which exportAndCompare queues a further answer.
    dialogs.next([this](QDialog* d) {
        auto* list = d->findChild<TxfmLstBaz*>();
        ASSERT_NE(list, nullptr);
        exportAndCompare(QStringLiteral("wartosc"),
                         zelmtest::child<QAbstractButton>(list, "sbExcel"),
                         zelmtest::child<platform::grid::TGridBase>(list, "dbMain"));
        // Closes the list once it has been compared, so that the click below can return.
        d->reject();
    });
    // Comes last, because the handler must be waiting before the click opens the dialog.
    zelmtest::child<QAbstractButton>(frame, "LMDSpeedButton1")->click();
}

}  // namespace
