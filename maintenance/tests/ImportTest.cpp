// The Excel import: its window, and what the sheets of a workbook write.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>
#include <map>

#include "core/DatabaseBusy.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "framework/TxDataSet.h"
#include "maintenance/ImportServices.h"
#include "maintenance/MaintenanceServices.h"
#include "maintenance/ufrImport.h"
#include "maintenance/ufrImportPomoc.h"
#include "platform/clock/ProgramClock.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FindChild.h"
#include "tests/support/ImportTemplate.h"
#include "tests/support/ShellTestFixture.h"
#include "warehouse/WarehouseRegistration.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufmMag.h"

namespace {

using maintenance::TfrImport;
// A sheet: its header row, then its rows.
using Sheet = QList<QStringList>;

class ImportTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
        window = std::make_unique<TfrImport>(nullptr);
    }
    void TearDown() override {
        maintenance::ImportServices() = maintenance::ImportServiceSlots();
        window.reset();
        ShellTest::TearDown();
    }

    // The headers every sheet of the template has, less those a test leaves out.
    static QStringList allHeaders(const QString& sheet) {
        return zelmtest::ImportTemplateHeaders(sheet);
    }

    // A "Magazyn" sheet of rows given as header -> value.
    static Sheet partSheet(const QList<std::map<QString, QString>>& parts) {
        const QStringList headers = allHeaders(QStringLiteral("Magazyn"));
        Sheet sheet{headers};
        for (const auto& part : parts) {
            QStringList row(headers.size());
            for (const auto& [header, value] : part)
                row[headers.indexOf(header)] = value;
            sheet << row;
        }
        return sheet;
    }

    // Writes an .xlsx workbook: the sheets given, and every other sheet of the five with
    // its full header row only (unless left out).
    QString workbook(const std::map<QString, Sheet>& sheets, const QStringList& leftOut = {}) {
        const QString file = home.file(QStringLiteral("import%1.xlsx").arg(++m_files));
        platform::files::WorkbookWriter writer(file);
        for (const QString& name :
             {QStringLiteral("Maszyny"), QStringLiteral("Pracownicy"),
              QStringLiteral("Kontrahenci"), QStringLiteral("Grupy"), QStringLiteral("Magazyn")}) {
            if (leftOut.contains(name))
                continue;
            const auto given = sheets.find(name);
            const Sheet sheet = given != sheets.end() ? given->second : Sheet{allHeaders(name)};
            writer.addSheet(
                given != sheets.end() && name == QLatin1String("Maszyny") ? name.toUpper() : name);
            for (int r = 0; r < sheet.size(); ++r)
                for (int c = 0; c < sheet[r].size(); ++c)
                    if (!sheet[r][c].isEmpty())
                        writer.writeText(r, c, sheet[r][c]);
        }
        writer.close();
        return file;
    }

    // A machines sheet with every header, the rows giving the name and the code.
    static Sheet machineSheet(const QList<QPair<QString, QString>>& machines) {
        const QStringList headers = allHeaders(QStringLiteral("Maszyny"));
        Sheet sheet{headers};
        for (const auto& [name, code] : machines) {
            QStringList row(headers.size());
            row[headers.indexOf(QStringLiteral("nazwa maszyny"))] = name;
            row[headers.indexOf(QStringLiteral("kod maszyny"))] = code;
            sheet << row;
        }
        return sheet;
    }

    // Imports the workbook without the window; the five counts.
    std::vector<int> import(const QString& file) {
        EXPECT_TRUE(window->ConnectWorkbook(file));
        int counts[5] = {-1, -1, -1, -1, -1};
        EXPECT_TRUE(window->RunImport(counts));
        return std::vector<int>(counts, counts + 5);
    }

    QStringList rows(const QString& sql) {
        QStringList out;
        platform::db::Query q(&db());
        q.setSql(sql);
        q.open();
        for (; !q.eof(); q.next())
            out << q.text(0);
        return out;
    }

    std::unique_ptr<TfrImport> window;

private:
    int m_files = 0;
};

TEST_F(ImportTest, MachinesAreKeyedTrimmedUpperCasedAndDated) {
    const QString today = platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd"));
    const int machinesBefore = one(QStringLiteral("select count(*) from MASZYNY")).toInt();
    // Headers in another case and order; the sheet named in capitals.
    const Sheet machines{
        {"KOD MASZYNY",
         "Nazwa Maszyny",
         "opis",
         "data udt maszyny",
         "data zakupu maszyny",
         "DATA ODBIORU MASZYNY",
         "data zmiany ustawien maszyny",
         "numer inwentarzowy",
         "numer fabryczny",
         "organ odbierający maszynę",
         "rok produkcji maszyny",
         "osoba wprowadzająca zmiany",
         "cecha 1",
         "cecha 2",
         "cecha 3",
         "cecha 4",
         "cecha 5",
         "cecha 6",
         "cecha 7",
         "cecha 8",
         "cecha 9",
         "cecha 10",
         "deklaracja zgodności"},
        {" ab-1 ", "Tokarka O'Neil", "", "", "", "", ""},
        {"fr-2", "Frezarka", "stara", "2023-01-02", "2022-05-06", "", "2023-02-03"},
        {"Ab-1 ", "Powtórka"},
        {"", "Bez kodu"},
        {"zk-3", "Zła data", "", "", "abc"},
    };
    EXPECT_EQ(import(workbook({{QStringLiteral("Maszyny"), machines}})),
              (std::vector<int>{2, 0, 0, 0, 0}));
    EXPECT_EQ(rows(QStringLiteral(
                  "select kod_mas || '|' || nazwa_mas || '|' || opis_mas || '|' || udt_mas || "
                  "'|' || substr(data_udt_mas, 1, 10) || '|' || ifnull(data_zakupu_mas, "
                  "'NULL') || '|' || substr(data_zmiany_mas, 1, 10) from MASZYNY where kod_mas "
                  "in ('AB-1', 'FR-2') order by kod_mas")),
              (QStringList{QStringLiteral("AB-1|Tokarka O'Neil||Nie|") + today +
                               QStringLiteral("|NULL|") + today,
                           QStringLiteral("FR-2|Frezarka|stara|Tak|2023-01-02|2022-05-06|"
                                          "2023-02-03")}));
    EXPECT_EQ(one(QStringLiteral("select count(*) from MASZYNY")).toInt(), machinesBefore + 2);
    EXPECT_EQ(one(QStringLiteral("select count(*) from MASZYNY m join MASZYNYID i on i.ID_MID "
                                 "= m.id_mas where kod_mas in ('AB-1', 'FR-2')")),
              QStringLiteral("2"));
    EXPECT_EQ(window->Refused,
              (QStringList{QStringLiteral("Arkusz Maszyny, wiersz 4: Maszyna o tym kodzie już "
                                          "istnieje w bazie (wiersz 2 tego arkusza)"),
                           QStringLiteral("Arkusz Maszyny, wiersz 5: Kod maszyny o zerowej "
                                          "długości"),
                           QStringLiteral("Arkusz Maszyny, wiersz 6: nieprawidłowa data w "
                                          "kolumnie data zakupu maszyny: abc")}));

    // A later import refuses the stored code whatever its blanks and letter case.
    EXPECT_EQ(import(workbook({{QStringLiteral("Maszyny"), {machines[0], {" aB-1"}}}}))[0], 0);
    EXPECT_EQ(window->Refused,
              QStringList{QStringLiteral("Arkusz Maszyny, wiersz 2: Maszyna o tym kodzie już "
                                         "istnieje w bazie")});
}

TEST_F(ImportTest, EmployeesContractorsAndGroups) {
    QStringList employeeHeaders = allHeaders(QStringLiteral("Pracownicy"));
    const int code = employeeHeaders.indexOf(QStringLiteral("kod pracownika"));
    const auto employee = [&](const QString& first, const QString& last, const QString& key) {
        QStringList row(employeeHeaders.size());
        row[0] = first;
        row[1] = last;
        row[code] = key;
        return row;
    };
    const Sheet employees{
        employeeHeaders, employee(QString(), QStringLiteral("o'brien"), QStringLiteral("p-1")),
        employee(QStringLiteral("Łucja"), QStringLiteral("Nowak"), QStringLiteral(" P-1"))};
    QStringList groupHeaders = allHeaders(QStringLiteral("Grupy"));
    QStringList emptyGroup(groupHeaders.size());
    QStringList namedGroup = emptyGroup;
    namedGroup.last() = QStringLiteral("Prasy");
    const Sheet groups{groupHeaders, emptyGroup, emptyGroup, namedGroup};
    const Sheet contractors{allHeaders(QStringLiteral("Kontrahenci")),
                            {"Firma", "", "", "", "", "", "", "k1"}};
    EXPECT_EQ(import(workbook({{QStringLiteral("Pracownicy"), employees},
                               {QStringLiteral("Kontrahenci"), contractors},
                               {QStringLiteral("Grupy"), groups}})),
              (std::vector<int>{0, 1, 1, 2, 0}));
    EXPECT_EQ(one(QStringLiteral("select imie_pra || '|' || nazwisko_pra || '|' || ulica_pra "
                                 "from PRACOWNICY where kod_pra = 'P-1'")),
              QStringLiteral("(BRAK)|O'BRIEN|(brak)"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from KONTRAHENCI where kod_knt = 'K1'")),
              QStringLiteral("1"));
    EXPECT_EQ(rows(QStringLiteral("select nazwa_gru || '|' || opis_gru from GRUPA where "
                                  "nazwa_gru in ('', 'PRASY') order by nazwa_gru")),
              (QStringList{QStringLiteral("|(brak)"), QStringLiteral("PRASY|(brak)")}));
    EXPECT_EQ(window->Refused.size(), 2);

    // Without any position every employee row fails.
    db().execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
    db().execute(QStringLiteral("delete from STANOWISKA"));
    EXPECT_EQ(import(workbook({{QStringLiteral("Pracownicy"),
                                {employeeHeaders, employee("A", "B", "p-9")}}}))[1],
              0);
    EXPECT_EQ(window->Refused,
              QStringList{QStringLiteral("Arkusz Pracownicy, wiersz 2: brak wierszy w tabeli "
                                         "STANOWISKA")});
}

TEST_F(ImportTest, MissingSheetsHeadersAndFailingRows) {
    const QString count = QStringLiteral("select count(*) from MASZYNY");
    const QString before = one(count);
    // A workbook without "Grupy": the message, and not even the machines are written.
    const Sheet machines = machineSheet({{"Tokarka", "T-1"}});
    ASSERT_TRUE(window->ConnectWorkbook(
        workbook({{QStringLiteral("Maszyny"), machines}}, {QStringLiteral("Grupy")})));
    int counts[5];
    EXPECT_FALSE(window->RunImport(counts));
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak arkusza Grupy w pliku Excel!")});
    EXPECT_EQ(one(count), before);

    // A sheet without "kod maszyny": every row refused and listed.
    Sheet keyless = machineSheet({{"Tokarka", "T-1"}, {"Frezarka", "T-2"}});
    const int key = keyless[0].indexOf(QStringLiteral("kod maszyny"));
    for (QStringList& row : keyless)
        row.removeAt(key);
    EXPECT_EQ(import(workbook({{QStringLiteral("Maszyny"), keyless}}))[0], 0);
    EXPECT_EQ(window->Refused,
              (QStringList{QStringLiteral("Arkusz Maszyny, wiersz 2: brak kolumny kod maszyny"),
                           QStringLiteral("Arkusz Maszyny, wiersz 3: brak kolumny kod maszyny")}));

    // A row the database refuses is undone alone; a text too long for its column too.
    db().execute(QStringLiteral(
        "create temp trigger odmowa before insert on MASZYNY when new.kod_mas = 'T-3' begin "
        "select raise(abort, 'odmowa'); end"));
    EXPECT_EQ(import(workbook({{QStringLiteral("Maszyny"),
                                machineSheet({{"Tokarka", "T-1"},
                                              {QString(300, QLatin1Char('x')), "T-2"},
                                              {"Prasa", "T-3"}})}}))[0],
              1);
    EXPECT_EQ(rows(QStringLiteral("select kod_mas from MASZYNY where kod_mas like 'T-%'")),
              QStringList{QStringLiteral("T-1")});
    EXPECT_EQ(one(QStringLiteral("select count(*) from MASZYNYID where ID_MID not in (select "
                                 "id_mas from MASZYNY)")),
              QStringLiteral("0"));
    ASSERT_EQ(window->Refused.size(), 2);
    EXPECT_TRUE(window->Refused[0].startsWith(
        QStringLiteral("Arkusz Maszyny, wiersz 3: tekst dłuższy niż 255 znaków")));
    EXPECT_EQ(window->Refused[1], QStringLiteral("Arkusz Maszyny, wiersz 4: odmowa"));
}

TEST_F(ImportTest, TheWindowImportsAnXlsWorkbookAndReportsTheRefusedRows) {
    maintenance::RegisterMaintenance();
    window->show();
    // No file, and a file that is no workbook.
    window->sbImport->click();
    QFile text(home.file(QStringLiteral("dane.xls")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kod maszyny;nazwa maszyny\n");
    text.close();
    window->edtExcelPath->setText(text.fileName());
    window->sbImport->click();
    EXPECT_EQ(alertTexts(),
              (QStringList{
                  QStringLiteral("Nie wskazano pliku do importu lub wskazany plik nie istnieje!"),
                  QStringLiteral("Nie można nawiązać połączenia z plikiem Excel!")}));
    EXPECT_TRUE(window->isVisible());

    // The fixture of the template's script: two machines, one a repeated code, an employee.
    alerts.clear();
    window->edtExcelPath->setText(QStringLiteral(ZELM_IMPORT_FIXTURES "/import.xls"));
    window->sbImport->click();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].kind, core::AlertInfo);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Zaimportowano:\n\nmaszyn:2\npracowników:1\n"
                                             "kontrahentów:0\ngrup:0\nczęści:0 "));
    EXPECT_EQ(alerts[1].kind, core::AlertWarning);
    EXPECT_EQ(alerts[1].text, QStringLiteral("Pominięto wierszy: 1"));
    EXPECT_EQ(alerts[1].details, QStringLiteral("Arkusz Maszyny, wiersz 4: Maszyna o tym kodzie "
                                                "już istnieje w bazie (wiersz 2 tego arkusza)"));
    EXPECT_EQ(window->result(), 1);
    EXPECT_EQ(one(QStringLiteral("select nazwisko_pra from PRACOWNICY where kod_pra = 'P1'")),
              QStringLiteral("O'BRIEN"));
}

TEST_F(ImportTest, TemplateHelpAndVersionCheck) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZELM_IMPORT_TEMPLATE),
                            home.file(QStringLiteral("data/zelm.xls"))));
    const QString target = home.file(QStringLiteral("szablon.xls"));
    dialogs.next([&](QDialog* d) {
        auto* chooser = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->windowTitle(),
                  QStringLiteral("Zelm - miejsce gdzie będzie utworzony plik xls "));
        chooser->setDirectory(QFileInfo(target).absolutePath());
        auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(QFileInfo(target).fileName());
        d->accept();
    });
    window->sbSaveClick();
    EXPECT_EQ(opened, QStringList{target});
    EXPECT_EQ(window->edtExcelPath->text(), target);
    // The template holds the five sheets with their headers and nothing else.
    ASSERT_TRUE(window->ConnectWorkbook(target));
    int counts[5];
    EXPECT_TRUE(window->RunImport(counts));
    EXPECT_EQ(TfrImport::SummaryText(counts),
              QStringLiteral("Zaimportowano:\n\nmaszyn:0\npracowników:0\nkontrahentów:0\n"
                             "grup:0\nczęści:0 "));
    EXPECT_TRUE(window->Refused.isEmpty());

    dialogs.next([](QDialog* d) {
        auto* help = qobject_cast<maintenance::TfrImportPomoc*>(d);
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(maintenance::TfrImportPomoc::HelpLines().size(), 21);
        help->sbAnuluj->click();
    });
    window->sbPomoc->click();

    // A database at another version ends the program after the error box.
    setOption(QStringLiteral("db_wersja"), QStringLiteral("27"));
    window->FormShow();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nieprawidłowa wersja bazy danych!")});
    EXPECT_EQ(terminations, 1);
}

using Part = std::map<QString, QString>;

TEST_F(ImportTest, PartsComeInWithOneNumberedReceipt) {
    warehouse::RegisterDataServices();
    const QDate today = platform::clock::Today();
    db().execute(QStringLiteral("insert into PZ (numer_pz, numer, data_pz, typ_pz) values "
                                "('PZ 7', 7, '") +
                 today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("', 'PZ')"));
    db().execute(
        QStringLiteral("insert into KONTRAHENCI (kod_knt, nazwa_knt) values (' Abc ', "
                       "'Stary')"));
    const QString abc =
        one(QStringLiteral("select id_knt from KONTRAHENCI where kod_knt = ' Abc '"));
    const QString lowest = one(QStringLiteral("select min(id_knt) from KONTRAHENCI"));
    const Sheet parts = partSheet({
        Part{{"nazwa części", "Bez kodu"}, {"uwagi", "zerowa"}},
        Part{{"kod części", "c-1"},
             {"nazwa części", "Śruba"},
             {"stan", "10"},
             {"cena jednostkowa", "5"},
             {"kwota VAT", "1"},
             {"stawka VAT", "23"},
             {"uwagi", "pierwsza"},
             {"dostawca", "Nowy'Dost"},
             {"producent", "NOWY'DOST"},
             {"typ częsci", "Łożyska 100%"},
             {"kod kreskowy", "123"}},
        Part{{"kod części", "c-2"},
             {"stan", "2,5"},
             {"kwota VAT", "3"},
             {"stawka VAT", "8"},
             {"dostawca", "abc"},
             {"kod kreskowy", "  "}},
        Part{{"kod części", "c-3"},
             {"stan", "-3"},
             {"stawka VAT", "19"},
             {"cena jednostkowa", "-2"}},
        Part{{"kod części", "C-1 "}},
        Part{{"kod części", "c-4"}, {"kod kreskowy", "123"}},
        Part{{"kod części", "c-5"}, {"cena jednostkowa", "x"}},
    });
    EXPECT_EQ(import(workbook({{QStringLiteral("Magazyn"), parts}})),
              (std::vector<int>{0, 0, 0, 0, 3}));
    EXPECT_EQ(
        window->Refused,
        (QStringList{QStringLiteral("Arkusz Magazyn, wiersz 2: Kod części o zerowej długości"),
                     QStringLiteral("Arkusz Magazyn, wiersz 6: Część o tym kodzie już istnieje w "
                                    "bazie (wiersz 3 tego arkusza)"),
                     QStringLiteral("Arkusz Magazyn, wiersz 7: Część częśc o tym kodzie "
                                    "kreskowym już istnieje w bazie"),
                     QStringLiteral("Arkusz Magazyn, wiersz 8: cena jednostkowa lub kwota VAT nie "
                                    "jest liczbą")}));
    // One receipt, numbered after the month's last, with the first imported row's notes,
    // its totals in full precision and the rate of its lines.
    const QString month = today.toString(QStringLiteral("M/yyyy"));
    EXPECT_EQ(rows(QStringLiteral("select numer_pz || '|' || numer || '|' || uwagi_pz || '|' || "
                                  "cena_netto_pz || '|' || cena_brutto_pz || '|' || "
                                  "kwota_vat_pz || '|' || stawka_vat_pz || '|' || "
                                  "ifnull(id_mgz_pz, 'NULL') from PZ where numer = 8")),
              QStringList{QStringLiteral("PZ 8/") + month +
                          QStringLiteral("|8|pierwsza|50.0|60.0|10.0|Różne stawki|1")});
    const QString receipt = one(QStringLiteral("select id_pz from PZ where numer = 8"));
    EXPECT_EQ(rows(QStringLiteral("select cze_kod_ppz || '|' || sztuk_ppz || '|' || "
                                  "cena_netto_ppz || '|' || kwota_vat_ppz || '|' || "
                                  "cena_brutto_ppz || '|' || stawka_vat_ppz from POZYCJE_PZ "
                                  "where id_pz_ppz = ") +
                   receipt + QStringLiteral(" order by id_ppz")),
              (QStringList{QStringLiteral("c-1|10.0|5.0|1.0|6.0|23"),
                           QStringLiteral("c-2|0.0|0.0|0.0|3.0|8"),
                           QStringLiteral("c-3|0.0|0.0|0.0|0.0|Różne stawki")}));
    // The supplier named twice is one new contractor, supplier and producer of c-1; " Abc "
    // is found by "abc"; the defaults elsewhere.
    const QString created =
        one(QStringLiteral("select id_knt from KONTRAHENCI where kod_knt = 'Nowy''Dost'"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from KONTRAHENCI where upper(kod_knt) = "
                                 "'NOWY''DOST'")),
              QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("select TYP_DOS_KNT from KONTRAHENCI where id_knt = ") + created),
              QStringLiteral("True"));
    EXPECT_EQ(rows(QStringLiteral("select kod_cze || '|' || id_dosknt_cze || '|' || fk_knt || "
                                  "'|' || ifnull(kod_kreskowy, 'NULL') || '|' || stan_cze || '|' "
                                  "|| cena_jednostkowa from CZESCI where kod_cze like 'C-%' "
                                  "order by kod_cze")),
              (QStringList{QStringLiteral("C-1|") + created + QStringLiteral("|") + created +
                               QStringLiteral("|123|10.0|5.0"),
                           QStringLiteral("C-2|") + abc + QStringLiteral("|") + lowest +
                               QStringLiteral("|NULL|0.0|0.0"),
                           QStringLiteral("C-3|1|") + lowest + QStringLiteral("|NULL|0.0|-2.0")}));
    EXPECT_EQ(one(QStringLiteral("select t.NAZWA_CZT from CZESCI c join CZESCI_TYPY t on t.ID_CZT "
                                 "= c.id_czt_cze where c.kod_cze = 'C-1'")),
              QStringLiteral("Łożyska 100%"));
    // Empty cells are empty texts, not NULL.
    EXPECT_EQ(one(QStringLiteral("select ifnull(nr_kat_cze, 'NULL') || '|' || ifnull(opis_cze, "
                                 "'NULL') || '|' || ifnull(nazwa_cze, 'NULL') from CZESCI where "
                                 "kod_cze = 'C-2'")),
              QStringLiteral("||"));
}

TEST_F(ImportTest, ARefusedRowLeavesNothingInTheReceiptOrTheLookUps) {
    warehouse::RegisterDataServices();
    // y-2 creates the contractor "Inny" (and finds it as its producer), then fails at its
    // line: the contractor goes with it, and y-3 must create it again rather than reuse its
    // key; the receipt's totals and rate are those of the rows kept.
    db().execute(QStringLiteral(
        "create temp trigger odmowa before insert on POZYCJE_PZ when new.cze_kod_ppz = 'y-2' "
        "begin select raise(abort, 'odmowa'); end"));
    const Sheet parts = partSheet({
        Part{{"kod części", "y-1"},
             {"stan", "2"},
             {"cena jednostkowa", "5"},
             {"kwota VAT", "1"},
             {"stawka VAT", "23"}},
        Part{{"kod części", "y-2"},
             {"stan", "100"},
             {"cena jednostkowa", "7"},
             {"stawka VAT", "8"},
             {"dostawca", "Inny"},
             {"producent", "Inny"}},
        Part{{"kod części", "y-3"},
             {"stan", "3"},
             {"cena jednostkowa", "2,5"},
             {"kwota VAT", "0,5"},
             {"stawka VAT", "23"},
             {"dostawca", "inny"}},
        Part{{"nazwa części", "bez kodu"}},
    });
    EXPECT_EQ(import(workbook({{QStringLiteral("Magazyn"), parts}}))[4], 2);
    EXPECT_EQ(window->Refused,
              (QStringList{QStringLiteral("Arkusz Magazyn, wiersz 3: odmowa"),
                           QStringLiteral("Arkusz Magazyn, wiersz 5: Kod części o zerowej "
                                          "długości")}));
    EXPECT_EQ(one(QStringLiteral("select count(*) from KONTRAHENCI where kod_knt = 'Inny'")),
              QStringLiteral("1"));
    EXPECT_EQ(one(QStringLiteral("select k.kod_knt from CZESCI c join KONTRAHENCI k on k.id_knt = "
                                 "c.id_dosknt_cze where c.kod_cze = 'Y-3'")),
              QStringLiteral("inny"));
    EXPECT_EQ(one(QStringLiteral("select cena_netto_pz || '|' || cena_brutto_pz || '|' || "
                                 "kwota_vat_pz || '|' || stawka_vat_pz from PZ order by id_pz "
                                 "desc")),
              QStringLiteral("17.5|21.0|3.5|23"));

    // The totals are written after the last row: when that fails, the run fails whole.
    db().execute(QStringLiteral("drop trigger odmowa"));
    db().execute(
        QStringLiteral("create temp trigger zamkniety before update on PZ begin select "
                       "raise(abort, 'zamknięty'); end"));
    alerts.clear();
    const QString receipts = one(QStringLiteral("select count(*) from PZ"));
    ASSERT_TRUE(window->ConnectWorkbook(
        workbook({{QStringLiteral("Maszyny"), machineSheet({{"Tokarka", "Z-1"}})},
                  {QStringLiteral("Magazyn"), partSheet({Part{{"kod części", "z-1"}}})}})));
    int counts[5];
    EXPECT_FALSE(window->RunImport(counts));
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można zapisać importu: zamknięty")});
    EXPECT_EQ(one(QStringLiteral("select count(*) from CZESCI where kod_cze = 'Z-1'")) +
                  one(QStringLiteral("select count(*) from MASZYNY where kod_mas = 'Z-1'")),
              QStringLiteral("00"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from PZ")), receipts);
}

TEST_F(ImportTest, TheReceiptFollowsItsRowsRollbackAndItsLinesRate) {
    warehouse::RegisterDataServices();
    // The row that creates the receipt fails at its line: the receipt goes with it and the
    // next row makes one.
    db().execute(QStringLiteral(
        "create temp trigger odmowa before insert on POZYCJE_PZ when new.cze_kod_ppz = 'x-1' "
        "begin select raise(abort, 'odmowa'); end"));
    const QString receipts = QStringLiteral("select count(*) from PZ");
    const QString before = one(receipts);
    EXPECT_EQ(
        import(workbook(
            {{QStringLiteral("Magazyn"),
              partSheet({Part{{"kod części", "x-1"}, {"uwagi", "pierwsza"}, {"stawka VAT", "23"}},
                         Part{{"kod części", "x-2"}, {"uwagi", "druga"}, {"stawka VAT", "23"}},
                         Part{{"kod części", "x-3"}, {"stawka VAT", "23"}}})}}))[4],
        2);
    EXPECT_EQ(one(receipts).toInt(), before.toInt() + 1);
    EXPECT_EQ(one(QStringLiteral("select uwagi_pz || '|' || stawka_vat_pz from PZ order by "
                                 "id_pz desc")),
              QStringLiteral("druga|23"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from CZESCI where kod_cze = 'X-1'")),
              QStringLiteral("0"));

    // Without the warehouse's numbering nothing of the workbook is written.
    maintenance::ImportServices() = maintenance::ImportServiceSlots();
    alerts.clear();
    ASSERT_TRUE(window->ConnectWorkbook(
        workbook({{QStringLiteral("Maszyny"), machineSheet({{"Tokarka", "W-1"}})},
                  {QStringLiteral("Magazyn"), partSheet({Part{{"kod części", "w-1"}}})}})));
    int counts[5];
    EXPECT_FALSE(window->RunImport(counts));
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można wczytać modułu!")});
    EXPECT_EQ(one(QStringLiteral("select count(*) from MASZYNY where kod_mas = 'W-1'")),
              QStringLiteral("0"));
}

TEST_F(ImportTest, PartsGoIntoTheUsersWarehouseAreListedThereAndCanBeIssued) {
    warehouse::RegisterDataServices();
    const auto insert = [&](const QString& sql) {
        db().execute(sql);
        return QString::number(db().lastInsertId());
    };
    // Warehouse 1 is the main one; a closed one with a lower id than the employee's own.
    const QString closed = insert(
        QStringLiteral("insert into MAGAZYNY (NAZWA_MGZ, AKTYWNY_MGZ) values ('Zamknięty', 0)"));
    const QString own = insert(QStringLiteral(
        "insert into MAGAZYNY (NAZWA_MGZ, AKTYWNY_MGZ) values ('Narzędziownia', -1)"));
    const QString employee = insert(QStringLiteral(
        "insert into PRACOWNICY (kod_pra, imie_pra, nazwisko_pra) values ('MG', 'Jan', 'Mag')"));
    db().execute(QStringLiteral("update UZYTKOWNICY set ID_PRC_UZT = ") + employee +
                 QStringLiteral(" where LOGIN_UZY = 'ADMINISTRATOR'"));
    // As the login reads it.
    core::UserSession().Employee = employee;
    const auto link = [&](const QString& warehouseId) {
        db().execute(QStringLiteral("insert into PRC_2_MGZ (FK_PRC, FK_MGZ) values (%1, %2)")
                         .arg(employee, warehouseId));
    };
    struct Case {
        QStringList links;  // the employee's warehouses
        QString code;
        QString warehouse;
        QString name;
    };
    const Case cases[] = {
        // Only a closed warehouse of the employee's: the lowest active one.
        {{closed}, QStringLiteral("m-1"), QStringLiteral("1"), QStringLiteral("MAGAZYN GŁÓWNY")},
        // The employee's active warehouse, though another active one has a lower id.
        {{own}, QStringLiteral("m-2"), own, QStringLiteral("Narzędziownia")},
    };
    QString receipt;
    for (const Case& c : cases) {
        for (const QString& w : c.links)
            link(w);
        int counts[5] = {0, 0, 0, 0, 0};
        ASSERT_TRUE(window->ConnectWorkbook(workbook(
            {{QStringLiteral("Magazyn"),
              partSheet(
                  {Part{{"kod części", c.code}, {"stan", "10"}, {"cena jednostkowa", "4"}}})}})));
        ASSERT_TRUE(window->RunImport(counts));
        receipt = one(QStringLiteral("select max(id_pz) from PZ"));
        EXPECT_EQ(one(QStringLiteral("select id_mgz_pz from PZ where id_pz = ") + receipt),
                  c.warehouse)
            << c.code.toStdString();
        EXPECT_EQ(window->ReceiptWarehouse, c.name);
        EXPECT_TRUE(TfrImport::SummaryText(counts, window->ReceiptWarehouse)
                        .endsWith(QStringLiteral("części:1 \nPrzyjęto do magazynu: ") + c.name));
    }
    // A workbook without parts names no warehouse.
    int counts[5];
    ASSERT_TRUE(window->ConnectWorkbook(
        workbook({{QStringLiteral("Maszyny"), machineSheet({{"Tokarka", "MG-1"}})}})));
    ASSERT_TRUE(window->RunImport(counts));
    EXPECT_TRUE(window->ReceiptWarehouse.isEmpty());

    // The warehouse module lists the last receipt among the employee's warehouse's ones.
    warehouse::RegisterWarehouse();
    form->WczytajModul(1400);
    auto* module = qobject_cast<warehouse::TfmMag*>(form->CurrentModule);
    ASSERT_NE(module, nullptr);
    module->pcMag->setCurrentIndex(2);
    EXPECT_TRUE(module->Pz.query->Locate(QStringLiteral("id_pz"), receipt));
    // Its lot can be issued from that warehouse.
    const int issue = warehouse::CreateRwDocument(own);
    ASSERT_GT(issue, 0);
    const QString part = one(QStringLiteral("select id_cze from CZESCI where kod_cze = 'M-2'"));
    EXPECT_EQ(warehouse::AddIssueItem(QString::number(issue),
                                      {{QStringLiteral("SZTUK_PWZ"), QStringLiteral("4")},
                                       {QStringLiteral("ID_CZE_PWZ"), part},
                                       {QStringLiteral("ID_MAS_PWZ"), QStringLiteral("0")},
                                       {QStringLiteral("ID_NAPPRZ_PWZ"), QStringLiteral("0")},
                                       {QStringLiteral("SERIA_PWZ"), QString()},
                                       {QStringLiteral("CZE_KOD_PWZ"), QStringLiteral("M-2")},
                                       {QStringLiteral("CZE_NAZWA_PWZ"), QString()},
                                       {QStringLiteral("TYP_NAP_PWZ"), QString()}}),
              1);
    EXPECT_EQ(
        one(QStringLiteral("select pozostalo from qPozPzPozostalo where id_pz_ppz = ") + receipt),
        QStringLiteral("6"));
}

// An import that makes a table large refreshes the planner's statistics of it once its
// transaction has ended.
TEST_F(ImportTest, AnImportRefreshesThePlannersStatisticsAfterItsTransaction) {
    db().executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 995) "
        "INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'S-' || n, 'Maszyna' FROM s;"));
    const auto analysed = [this] {
        return one(QStringLiteral("select count(*) from sqlite_master where name = "
                                  "'sqlite_stat1'")) == QLatin1String("1") &&
               one(QStringLiteral("select count(*) from sqlite_stat1 where upper(tbl) = "
                                  "'MASZYNY'")) != QLatin1String("0");
    };
    ASSERT_FALSE(analysed());
    QList<QPair<QString, QString>> machines;
    for (int i = 1; i <= 10; ++i)
        machines << qMakePair(QStringLiteral("Tokarka"), QStringLiteral("IMP-%1").arg(i));
    EXPECT_EQ(import(workbook({{QStringLiteral("Maszyny"), machineSheet(machines)}}))[0], 10);
    EXPECT_EQ(db().transactionLevel(), 0);
    EXPECT_TRUE(analysed());
}

TEST_F(ImportTest, WithoutAnActiveWarehouseAWorkbookWithPartsWritesNothing) {
    warehouse::RegisterDataServices();
    db().execute(QStringLiteral("update MAGAZYNY set AKTYWNY_MGZ = 0"));
    const QString written = QStringLiteral(
        "select (select count(*) from MASZYNY) || '|' || (select count(*) from CZESCI) || '|' "
        "|| (select count(*) from PZ)");
    const QString before = one(written);
    int counts[5];
    ASSERT_TRUE(window->ConnectWorkbook(
        workbook({{QStringLiteral("Maszyny"), machineSheet({{"Tokarka", "B-1"}})},
                  {QStringLiteral("Magazyn"), partSheet({Part{{"kod części", "b-1"}}})}})));
    EXPECT_FALSE(window->RunImport(counts));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie ma aktywnego magazynu, do którego można przyjąć "
                                             "części z arkusza Magazyn. Nic nie zostało "
                                             "zaimportowane."));
    EXPECT_EQ(alerts[0].transactionLevel, 0);
    EXPECT_EQ(one(written), before);
    // Without parts the warehouses do not matter.
    ASSERT_TRUE(window->ConnectWorkbook(
        workbook({{QStringLiteral("Maszyny"), machineSheet({{"Tokarka", "B-1"}})}})));
    EXPECT_TRUE(window->RunImport(counts));
    EXPECT_EQ(counts[0], 1);
}

TEST_F(ImportTest, AnotherWorkstationsWriteLockIsToldInPolishAfterTheRollback) {
    sqlite3_busy_timeout(db().handle(), 100);
    platform::db::Connection other;
    other.open(home.file(core::DatabaseFile));
    other.beginTransaction();
    const QString file =
        workbook({{QStringLiteral("Maszyny"), machineSheet({{"Tokarka", "L-1"}})}});
    int counts[5];
    ASSERT_TRUE(window->ConnectWorkbook(file));
    EXPECT_FALSE(window->RunImport(counts));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, core::DatabaseBusyMessage);
    EXPECT_EQ(alerts[0].transactionLevel, 0);
    // Once the lock is free the same workbook goes in.
    other.rollback();
    ASSERT_TRUE(window->ConnectWorkbook(file));
    EXPECT_TRUE(window->RunImport(counts));
    EXPECT_EQ(counts[0], 1);
}

// The system employee a machine is received by, not read (a damaged page of the employees),
// ends the run with its cause: nothing written, no row refused as if there were none.
TEST_F(ImportTest, ASystemEmployeeNotReadEndsTheRunWritingNothing) {
    const QString file = workbook(
        {{QStringLiteral("Maszyny"), machineSheet({{"Tokarka", "S-1"}, {"Prasa", "S-2"}})}});
    const QString machines = QStringLiteral("select count(*) from MASZYNY");
    const QString before = one(machines);
    const zelmtest::DatabaseFault damaged = zelmtest::DamagedInPlaceFault(db(), "PRACOWNICY");
    int counts[5];
    ASSERT_TRUE(window->ConnectWorkbook(file));
    damaged.fault();
    const qsizetype shownBefore = shown().size();
    EXPECT_FALSE(window->RunImport(counts));
    const QStringList told = shown().mid(shownBefore);
    damaged.cure();
    EXPECT_TRUE(window->Refused.isEmpty()) << window->Refused.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told[0].contains(damaged.phrase)) << told[0].toStdString();
    EXPECT_EQ(one(machines), before);
    // Read again, the same workbook goes in.
    ASSERT_TRUE(window->ConnectWorkbook(file));
    EXPECT_TRUE(window->RunImport(counts));
    EXPECT_EQ(counts[0], 2);
}

TEST_F(ImportTest, ARowTheDatabaseRefusesIsToldInPolishWithItsColumn) {
    db().execute(
        QStringLiteral("create unique index test_inwentarz on MASZYNY (nr_inwentarzowy_mas)"));
    Sheet machines = machineSheet({{"Tokarka", "R-1"}, {"Frezarka", "R-2"}, {"Prasa", "R-3"}});
    const QStringList& headers = machines[0];
    machines[1][headers.indexOf(QStringLiteral("numer inwentarzowy"))] = QStringLiteral("INW-1");
    machines[2][headers.indexOf(QStringLiteral("numer inwentarzowy"))] = QStringLiteral("INW-1");
    machines[3][headers.indexOf(QStringLiteral("data udt maszyny"))] = QStringLiteral("wczoraj");
    EXPECT_EQ(import(workbook({{QStringLiteral("Maszyny"), machines}}))[0], 1);
    ASSERT_EQ(window->Refused.size(), 2);
    EXPECT_EQ(window->Refused[0],
              QStringLiteral("Arkusz Maszyny, wiersz 3: kolumna „numer inwentarzowy”: taka "
                             "wartość już istnieje w bazie (UNIQUE constraint failed: "
                             "MASZYNY.nr_inwentarzowy_mas)"));
    EXPECT_TRUE(window->Refused[1].startsWith(
        QStringLiteral("Arkusz Maszyny, wiersz 4: kolumna „data udt maszyny”: wartość "
                       "niezgodna z typem kolumny (")))
        << window->Refused[1].toStdString();
    EXPECT_EQ(one(QStringLiteral("select count(*) from MASZYNY where kod_mas like 'R-%'")),
              QStringLiteral("1"));
}

}  // namespace
