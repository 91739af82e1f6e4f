// The print services: the report options and print dialogs, the grid report and the list
// report rendered to PDF, the saved reports and their tree, and the base print form.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFontInfo>
#include <QProcess>
#include <QTableWidget>
#include <QTemporaryDir>
#include <thread>

#include "core/MainFormServices.h"
#include "core/TextLines.h"
#include "core/uConst.h"
#include "framework/TfmLogUztLst.h"
#include "framework/uPrintServices.h"
#include "framework/ufrBazowyPrn.h"
#include "framework/ufrPrintReport.h"
#include "framework/uxfmLst.h"
#include "framework/uxfrDialog.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/PrintCheck.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using core::TStringMap;

// Renders the document and reads its text back with the pdftotext program, which must be on the
// path. The layout switch keeps text that stands side by side in the same line, and "-" sends the
// result to standard output. If the program cannot start, the text is empty: checks for present
// text then fail, but checks for absent text pass.
QString pdfText(const platform::report::Document& document, const QString& path) {
    platform::report::SavePdf(document, path);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The same reading for a PDF that the code under test has already written, so its own file is
// checked and not a second rendering.
QString pdfFileText(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Gives each test contractors in the database, a grid showing two of their columns, and a preview
// that stores the document instead of opening a window.
class PrintReportTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // The names are bound as parameters. The code counts the rows before the insert, so the
        // codes differ: from a table with one row they become K1, K2 and K3.
        for (const char* name : {"Serwis Kowalski", "Łożyska Sp. z o.o.", "Zbyszko"}) {
            platform::db::Params p;
            p.insert(QStringLiteral(":N"), QString::fromUtf8(name));
            db().execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT, KOD_KNT) VALUES "
                                        "(:N, 'K' || (SELECT count(*) FROM KONTRAHENCI))"),
                         p);
        }
        // Created here and not as a plain member, because db() is ready for use after the base
        // SetUp.
        query = std::make_unique<platform::db::Query>(&db());
        query->setSql(QStringLiteral(
            "select KOD_KNT, NAZWA_KNT, ID_KNT from KONTRAHENCI where ID_KNT > 1 order by ID_KNT"));
        query->open();
        grid.SetQuery(*query);
        grid.AddColumn(QStringLiteral("KOD_KNT"), QStringLiteral("Kod"), 60);
        grid.AddColumn(QStringLiteral("NAZWA_KNT"), QStringLiteral("Nazwa kontrahenta"), 200);
        grid.AddColumn(QStringLiteral("ID_KNT"), QStringLiteral("Ukryta"), 40);
        // Column indexes start at 0, so this hides ID_KNT. Its heading serves the tests as text
        // that must not be printed.
        grid.SetColumnVisible(2, false);
        RegisterPrintServices();
        // Set after RegisterPrintServices, so that the recorder is what the slot holds in the end.
        // The document arrives by reference and is stored as a copy, to be examined after the
        // print call has returned.
        core::PrintServices().Preview = [this](const platform::report::Document& d, QWidget*) {
            previewed.push_back(d);
        };
        makeForm();
    }
    // The preview slot holds a lambda bound to this fixture, so the slots are put back to their
    // empty state before the fixture goes away.
    void TearDown() override {
        core::PrintServices() = core::PrintServiceSlots();
        ListServices() = ListServiceSlots();
        ShellTest::TearDown();
    }

    // Numbers the files t1.pdf, t2.pdf and so on, so several renderings in one test do not
    // overwrite each other.
    QString pdf(const platform::report::Document& d) {
        return pdfText(d, home.file(QStringLiteral("t%1.pdf").arg(++m_pdf)));
    }

    // Scripts the options dialog: title, switches, then "&Pokaż" (or "&Anuluj").
    void scriptOptions(const QString& title, bool addToReports, bool accept = true) {
        // Captures by value, because the handler runs after this method has returned. The blanks
        // around the procedure number are deliberate: the printed line is expected to read "Numer
        // procedury: P-7".
        dialogs.next([=](QDialog* d) {
            auto* dialog = qobject_cast<TfrNazwaRaportu*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->xedNazwaRap->setText(title);
            dialog->edProc->setText(QStringLiteral("  P-7 "));
            dialog->cbDokumentacja->setChecked(addToReports);
            (accept ? dialog->sbOK : dialog->sbAnuluj)->click();
        });
        // The hint follows an accepted dialog alone. The two entries are queued in the order in
        // which the dialogs appear.
        if (accept)
            dialogs.answer(2);  // the export hint, shown again next time
    }

    // Declared before the grid and so destroyed after it, since the grid was handed this query.
    std::unique_ptr<platform::db::Query> query;
    platform::grid::TXDBGrid grid;
    std::vector<platform::report::Document> previewed;

private:
    int m_pdf = 0;
};

// The signature is switched on in all the cases, so what differs in the output comes from the kind
// alone.
TEST_F(PrintReportTest, TheGridReportPrintsTitleColumnsHeaderLinesAndSignaturesByKind) {
    struct Case {
        int kind;
        QStringList present;
        QStringList absent;
    };
    // Longer captions are looked up word by word, since they may be broken over lines in the PDF.
    // "(Podpis" without a closing bracket rules out both "(Podpis)" and "(Podpis osoby". Kind 7
    // prints neither a caption nor the dotted line.
    const QList<Case> cases = {
        {1, {"(Podpis)", "...................................."}, {"naprawę"}},
        {3,
         {"(Podpis osoby", "zatwierdzającej", "wykonującej",
          "...................................."},
         {"(Podpis)"}},
        {8, {"(sporządził)"}, {"(Podpis"}},
        {7, {}, {"(Podpis", "(sporządził)", "....."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        core::GridReportRequest r;
        r.grid = &grid;
        r.reportTitle = QStringLiteral("Kontrahenci");
        r.titleText = QStringLiteral("Wykaz kontrahentów");
        // The carriage return splits the company text into two lines, which are looked up
        // separately below.
        r.companyText = QStringLiteral("Firma Testowa\rul. Długa 1");
        r.signature = true;
        r.kind = c.kind;
        // The empty entry in the middle checks that a blank header line does not stop the one
        // after it from being printed.
        r.headerLines = {QStringLiteral("Numer procedury: P-7"), QString(),
                         QStringLiteral("Data: 2026-01-02")};
        const QString text = pdf(BuildGridReport(r));
        for (const char* s :
             {"Wykaz kontrahentów", "Kod", "Nazwa kontrahenta", "Łożyska Sp. z o.o.",
              "Numer procedury: P-7", "Data: 2026-01-02", "Firma Testowa", "ul. Długa 1"})
            EXPECT_TRUE(text.contains(QString::fromUtf8(s))) << s;
        EXPECT_FALSE(text.contains(QStringLiteral("Ukryta")));
        EXPECT_FALSE(text.contains(QStringLiteral("Dodatkowe uwagi")));
        for (const QString& s : c.present)
            EXPECT_TRUE(text.contains(s)) << s.toStdString();
        for (const QString& s : c.absent)
            EXPECT_FALSE(text.contains(s)) << s.toStdString();
    }
}

TEST_F(PrintReportTest, RemarksColumnSelectedRowsAndExtraText) {
    TfrPrintReport report;
    TStringMap options{{QStringLiteral("ADD_PRINT_TEXT"), QStringLiteral("Razem: 3 pozycje")}};
    // Record 2 is the one selected, so its contractor must be in the text and Zbyszko must not.
    grid.SetMultiSelect(true);
    grid.SelectRecord(2);
    // The flags are the reverse of those in the tests below: here the report takes the selected
    // rows and adds the remarks column, there it takes the whole list without remarks.
    report.BuildFromGrid(&grid, false, true, false, 0, nullptr, &options);
    // Neither the hidden column nor the remarks column is counted, though the remarks do have a
    // heading, the third one checked below.
    EXPECT_EQ(report.ColumnCount, 2);
    const QString text = pdf(report.Prepare());
    EXPECT_TRUE(text.contains(QStringLiteral("Dodatkowe uwagi")));
    EXPECT_TRUE(text.contains(QStringLiteral("Razem: 3 pozycje")));
    EXPECT_TRUE(text.contains(QStringLiteral("Łożyska")));
    EXPECT_FALSE(text.contains(QStringLiteral("Zbyszko")));
    // The printed columns take five sixths of the width; the remarks heading the rest.
    const auto& heads = report.QuickRep1.columnHeader().items();
    ASSERT_EQ(heads.size(), 3u);
    const double width = report.QuickRep1.printableSize().width();
    // With a printable width of 312, five sixths are 260, which the grid widths 60 and 200 fill
    // exactly. In general the two headings keep the ratio 60 to 200.
    EXPECT_NEAR(heads.at(1).rect.right(), width * 5 / 6, 0.5);
    EXPECT_NEAR(heads.at(0).rect.width() * 200 / 60, heads.at(1).rect.width(), 0.1);

    // The blank second entry adds nothing, not even a line break, and the fourth entry D does not
    // appear in the expected text.
    const QStringList lines{QStringLiteral("A"), QString(), QStringLiteral("C"),
                            QStringLiteral("D")};
    EXPECT_EQ(TfrPrintReport::HeaderLinesText(&lines), QStringLiteral("A\n\rC\n\r"));
}

TEST_F(PrintReportTest, AmountsPrintAsTheGridShowsThem) {
    platform::db::Query amounts(&db());
    // Needs no table. The query delivers BRUTTO before NETTO while the grid shows them the other
    // way round, so a report that followed the query's order would be noticed by nothing but the
    // grid's own indexes.
    amounts.setSql(QStringLiteral("select 'PZ 1' as NUMER, 399.8 as BRUTTO, 325 as NETTO"));
    amounts.open();
    platform::grid::TXDBGrid list;
    list.SetQuery(amounts);
    list.AddColumn(QStringLiteral("NUMER"), QStringLiteral("Numer"), 60);
    list.AddColumn(QStringLiteral("NETTO"), QStringLiteral("Netto"), 60);
    list.AddColumn(QStringLiteral("BRUTTO"), QStringLiteral("Brutto"), 60);
    for (const char* field : {"NETTO", "BRUTTO"})
        list.SetDisplayFormat(QLatin1String(field), QStringLiteral("0.00"));
    TfrPrintReport report;
    report.BuildFromGrid(&list, true, false, false, 0, nullptr, nullptr);
    const QString text = pdf(report.Prepare());
    // Compared first with the grid's text and then with fixed text. The first pair shows that
    // report and grid agree, the second that both are right: 399.8 becomes 399,80 and 325 becomes
    // 325,00.
    EXPECT_TRUE(text.contains(list.CellText(1, 1))) << text.toStdString();
    EXPECT_TRUE(text.contains(list.CellText(1, 2))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("399,80"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("325,00"))) << text.toStdString();
}

TEST_F(PrintReportTest, NarrowColumnsKeepTheirWordsWhole) {
    platform::db::Query users(&db());
    users.setSql(QStringLiteral(
        "select 'jkowalski' as LOGIN, 'ADMINISTRATOR' as ROLA, 'Kierownik działu utrzymania "
        "ruchu' as OPIS union all select 'anowak', 'UŻYTKOWNIK', 'Magazynier'"));
    users.open();
    platform::grid::TXDBGrid list;
    list.SetQuery(users);
    // By plain proportion the role column would get 12 of 612 parts, about 2 percent of the width,
    // which is too little for ADMINISTRATOR. The report has to widen it at the cost of the other
    // two.
    list.AddColumn(QStringLiteral("LOGIN"), QStringLiteral("Login"), 200);
    list.AddColumn(QStringLiteral("ROLA"), QStringLiteral("Uprawnienia"), 12);
    list.AddColumn(QStringLiteral("OPIS"), QStringLiteral("Opis"), 400);
    TfrPrintReport report;
    report.BuildFromGrid(&list, true, false, false, 0, nullptr, nullptr);
    const platform::report::Document document = report.Prepare();
    EXPECT_TRUE(zelmtest::ShowsWhole(document, {"ADMINISTRATOR", "UŻYTKOWNIK", "Uprawnienia"}));
    // The wide columns keep the grid's proportion between them and the table its width.
    const auto& heads = report.QuickRep1.columnHeader().items();
    ASSERT_EQ(heads.size(), 3u);
    // The first and last columns are 200 and 400 wide in the grid, so twice the first must equal
    // the last even after both have given up some width.
    EXPECT_NEAR(heads.at(0).rect.width() * 2, heads.at(2).rect.width(), 0.1);
    // Without a remarks column the headings fill the full printable width, not five sixths of it.
    EXPECT_NEAR(heads.at(2).rect.right(), report.QuickRep1.printableSize().width(), 0.5);
}

TEST_F(PrintReportTest, ManyColumnsKeepTheirDatesAndAmountsWhole) {
    // Ninety machines in a list of fourteen columns, the dates and the amount narrow on the
    // screen beside long descriptions.
    QString descriptions;
    // Two different counters meet here: %1 is this loop's and makes the names OPIS0 to OPIS9,
    // while the i inside the SQL text is the row number of the recursive query.
    for (int i = 0; i < 10; ++i)
        descriptions +=
            QStringLiteral(", 'Tokarka uniwersalna ' || i || ' z osprzętem' as OPIS%1").arg(i);
    platform::db::Query machines(&db());
    // For i = 1 the row is M-1, 2026-02-11, 2027-02-12 and 14815.72. substr with -2 pads the month
    // to two digits; the days need no padding, as they run from 10 or 11 to 27.
    machines.setSql(
        QStringLiteral(
            "with recursive n(i) as (select 1 union all select i + 1 from n where i < 90) "
            "select 'M-' || i as KOD, '2026-' || substr('0' || (1 + i % 12), -2) || '-' || "
            "(10 + i % 18) as ZAKUP, '2027-' || substr('0' || (1 + i % 9), -2) || '-' || "
            "(11 + i % 17) as PRZEGLAD, 14814.72 + i as WARTOSC") +
        descriptions + QStringLiteral(" from n"));
    machines.open();
    platform::grid::TXDBGrid list;
    list.SetQuery(machines);
    // The widths add up to 1330, so each column of 30 would get little more than 2 percent of the
    // page if shared out in plain proportion.
    list.AddColumn(QStringLiteral("KOD"), QStringLiteral("Kod"), 40);
    list.AddColumn(QStringLiteral("ZAKUP"), QStringLiteral("Data zakupu"), 30);
    list.AddColumn(QStringLiteral("PRZEGLAD"), QStringLiteral("Następny przegląd"), 30);
    list.AddColumn(QStringLiteral("WARTOSC"), QStringLiteral("Wartość"), 30);
    list.SetDisplayFormat(QStringLiteral("WARTOSC"), QStringLiteral("0.00"));
    for (int i = 0; i < 10; ++i)
        list.AddColumn(QStringLiteral("OPIS%1").arg(i), QStringLiteral("Opis %1").arg(i), 120);
    TfrPrintReport report;
    report.BuildFromGrid(&list, true, false, false, 0, nullptr, nullptr);
    const QString text = pdf(report.Prepare());
    // Checks the first four columns; the descriptions may wrap. Records count from 1 and columns
    // from 0. The ASSERT stops at the first cell that is broken instead of reporting up to 360 of
    // them.
    for (int recNo = 1; recNo <= list.RecordCount(); ++recNo)
        for (int column = 0; column < 4; ++column)
            ASSERT_TRUE(text.contains(list.CellText(recNo, column)))
                << list.CellText(recNo, column).toStdString();
}

TEST_F(PrintReportTest, PrintGridSavesTheReportAsPdfAndAddsItToTheTree) {
    // The folder has to be there before the print; the test with a missing folder below shows what
    // happens without it.
    QDir().mkpath(home.file(QStringLiteral("reports")));
    scriptOptions(QStringLiteral("Dostawcy na dziś"), true);
    form->PrintGrid(&grid, QStringLiteral("Kontrahenci"), 0, nullptr);
    ASSERT_EQ(previewed.size(), 1u);
    // The document keeps the title passed by the program. The typed one goes into the printed text
    // and into the tree.
    EXPECT_EQ(previewed[0].title(), QStringLiteral("Kontrahenci"));
    // Reads the tree file as lines. Skipping empty parts drops the piece after the last line
    // break, so the size is the number of entries.
    const QStringList tree = [&] {
        QFile f(home.file(QStringLiteral("db/raporty.txt")));
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }();
    ASSERT_EQ(tree.size(), 2);
    // An entry is written as title, ###, path, @@@ and image number. The root line has no path, so
    // the two marks stand together.
    EXPECT_EQ(tree[0], QStringLiteral("Raporty###@@@2"));
    ASSERT_TRUE(tree[1].startsWith(QStringLiteral("Dostawcy na dziś###") + core::ProgramFolder() +
                                   QStringLiteral("reports/raport")));
    ASSERT_TRUE(tree[1].endsWith(QStringLiteral(".pdf@@@6")));
    // Takes what follows the first ### and then what precedes the @@@, which leaves the path
    // alone.
    const QString saved =
        tree[1].section(QStringLiteral("###"), 1).section(QStringLiteral("@@@"), 0, 0);
    const QString text = pdfFileText(saved);
    EXPECT_TRUE(text.contains(QStringLiteral("Dostawcy na dziś")));
    EXPECT_TRUE(text.contains(QStringLiteral("Numer procedury: P-7")));

    // Opening it from the tree hands the PDF to the system's viewer.
    TfrReportPreview().LoadAndShow(saved);
    EXPECT_EQ(opened, QStringList{saved});
}

TEST_F(PrintReportTest, ATypedTitleWithTheTreesMarksCannotBreakTheTree) {
    QDir().mkpath(home.file(QStringLiteral("reports")));
    // Left as typed, the title would be cut at its own first ###, and "na" would be read as the
    // path.
    scriptOptions(QStringLiteral("Stan###na@@@dziś"), true);
    form->PrintGrid(&grid, QStringLiteral("Kontrahenci"), 0, nullptr);
    const QStringList tree = core::ReadTextLines(home.file(QStringLiteral("db/raporty.txt")));
    ASSERT_EQ(tree.size(), 2);
    // The marks shrink in the title, so the path and the image read back whole.
    EXPECT_TRUE(tree[1].startsWith(QStringLiteral("Stan##na@@dziś###") + core::ProgramFolder() +
                                   QStringLiteral("reports/raport")))
        << tree[1].toStdString();
    EXPECT_TRUE(tree[1].endsWith(QStringLiteral(".pdf@@@6")));
}

TEST_F(PrintReportTest, CancellingTheOptionsPrintsAndSavesNothing) {
    QDir().mkpath(home.file(QStringLiteral("reports")));
    // The box for adding to the reports is ticked on purpose: the cancel must win over it. No
    // answer for the export hint is queued, as that dialog is not expected.
    scriptOptions(QStringLiteral("X"), true, false);
    EXPECT_EQ(form->PrintGrid(&grid, QStringLiteral("Kontrahenci"), 1, nullptr), 0);
    EXPECT_TRUE(previewed.empty());
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("db/raporty.txt"))));
    EXPECT_TRUE(QDir(home.file(QStringLiteral("reports"))).entryList(QDir::Files).isEmpty());
}

TEST_F(PrintReportTest, AMissingReportsFolderReportsTheSaveAndStillPreviews) {
    // The reports folder is deliberately not created. The failed save gives one alert, the preview
    // still comes, and no tree entry is written that would point to a file that is not there.
    scriptOptions(QStringLiteral("Y"), true);
    form->PrintGrid(&grid, QStringLiteral("Kontrahenci"), 1, nullptr);
    EXPECT_EQ(previewed.size(), 1u);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można zapisać raportu wydruku"));
    EXPECT_TRUE(alerts[0].details.startsWith(QStringLiteral("[ZELM0002] ")));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("db/raporty.txt"))));
}

TEST_F(PrintReportTest, AnOldFormTreeIsConvertedAndTwoWritersKeepEveryLine) {
    const QString tree = home.file(QStringLiteral("db/raporty.txt"));
    {
        // The inner block closes the file, so its content is on disk before the conversion reads
        // it.
        QFile f(tree);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The old form has one # between title and path and shows depth by leading blanks. The
        // three cases are a root, an indented entry, and a line without any #.
        f.write("Raporty\n   Maszyny#reports/a.qrp\nbez krzyzyka\n");
    }
    form->ConvertReportList(tree);
    const auto lines = [&] {
        QFile f(tree);
        f.open(QIODevice::ReadOnly);
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    const QString folder = core::ProgramFolder();
    // The indented entry gets a tab and the program folder before its path. The line without a #
    // is taken as a path with an empty title and is put under the root as well.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("Raporty###@@@2"),
                                    "\tMaszyny###" + folder + "reports/a.qrp@@@6",
                                    "\t###" + folder + "bez krzyzyka@@@6"}));

    // The second argument equals the line the file already starts with. It must not be added
    // again, or the count below would be higher.
    auto writer = [&](QChar who) {
        for (int i = 0; i < 40; ++i)
            core::AppendLineLocked(tree, QStringLiteral("Raporty###@@@2"),
                                   QString(who) + QString::number(i));
    };
    // Both threads use tree by reference, which is fine because they are joined before it goes out
    // of scope.
    std::thread a(writer, QChar('a')), b(writer, QChar('b'));
    a.join();
    b.join();
    // Three converted lines plus 40 from each writer. The order is left unchecked, since it
    // depends on how the threads take turns.
    EXPECT_EQ(lines().size(), 3 + 80);
}

TEST_F(PrintReportTest, ThePrintDialogAnswersThroughTheParameterMap) {
    platform::grid::TxGridView multi, single;
    multi.SetMultiSelect(true);
    single.SetMultiSelect(false);
    struct Case {
        platform::grid::TxGridView* view;
        bool tick;
        bool accept;
        TStringMap expected;
    };
    // INNE is a key the dialog does not know. After a confirmation the expected maps no longer
    // hold it, so the answer replaces the map; after a cancel the map must be exactly this one.
    const TStringMap start{{QStringLiteral("TYTUL"), QStringLiteral("Lista")},
                           {QStringLiteral("INNE"), QStringLiteral("x")}};
    // A tick is answered as -1. In the grid without multiple selection the box is hidden, so the
    // answer is 0 although the test ticks it.
    const QList<Case> cases = {
        {&multi,
         true,
         true,
         {{QStringLiteral("TYTUL"), QStringLiteral("Lista 2")},
          {QStringLiteral("TYLKOZAZNACZONE"), QStringLiteral("-1")}}},
        {&single,
         true,
         true,
         {{QStringLiteral("TYTUL"), QStringLiteral("Lista 2")},
          {QStringLiteral("TYLKOZAZNACZONE"), QStringLiteral("0")}}},
        {&multi, true, false, start},
    };
    for (const Case& c : cases) {
        TStringMap params = start;
        core::TObjectMap objects{{QStringLiteral("GRIDVIEW"), c.view}};
        TfrPrintDialog dialog(nullptr, &objects, &params);
        EXPECT_EQ(dialog.edTytul->text(), QStringLiteral("Lista"));
        // isHidden() works here although the dialog is not shown: it is true for a widget hidden
        // explicitly, while isVisible() would be false for both grids.
        EXPECT_EQ(dialog.cbTylkoZaznaczone->isHidden(), c.view == &single);
        dialog.edTytul->setText(QStringLiteral("Lista 2"));
        dialog.cbTylkoZaznaczone->setChecked(c.tick);
        (c.accept ? dialog.sbZatwierdz : dialog.sbAnuluj)->click();
        EXPECT_EQ(dialog.Accepted(), c.accept ? 1 : 0);
        EXPECT_EQ(params, c.expected);
    }
    // Without a title the box is empty and the map stays empty. The missing grid is reported in
    // messages, and the one entry expected there also shows that the three cases before reported
    // nothing.
    TStringMap empty;
    core::TObjectMap none;
    TfrPrintDialog dialog(nullptr, &none, &empty);
    EXPECT_TRUE(dialog.edTytul->text().isEmpty());
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("nie znaleziono klucza w mapie obiektowGRIDVIEW")});
}

TEST_F(PrintReportTest, TheListPrintPreviewsWithTitleSummaryAndPageNumbersAndNotAfterCancel) {
    addUser(QStringLiteral("jan"), QStringLiteral("Haslo-1"), QStringLiteral("1"));
    // A real login, so that the list of logged-in users has at least one row to print; the row
    // count is checked before going on.
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Haslo-1")));
    TStringMap params;
    TfmLogUztLst list(&params, nullptr);
    list.Init();
    ASSERT_GT(list.tvMain->RecordCount(), 0);
    // Counts the rows in the footer of the first column. The number is looked for in the printed
    // text at the end.
    list.tvMain->SetFooterSummary(list.tvMain->ColumnFieldName(0),
                                  platform::grid::SummaryKind::Count);

    // The cancelled print runs first, while previewed is still empty, so a document slipping
    // through could not be mistaken for that of the second print.
    dialogs.next([](QDialog* d) { qobject_cast<TfrPrintDialog*>(d)->sbAnuluj->click(); });
    list.PrintList(nullptr);
    EXPECT_TRUE(previewed.empty());

    dialogs.next([](QDialog* d) {
        auto* dialog = qobject_cast<TfrPrintDialog*>(d);
        dialog->edTytul->setText(QStringLiteral("Zalogowani dziś"));
        dialog->sbZatwierdz->click();
    });
    list.PrintList(nullptr);
    ASSERT_EQ(previewed.size(), 1u);
    const QString text = pdf(previewed[0]);
    EXPECT_TRUE(text.contains(QStringLiteral("Zalogowani dziś")));
    EXPECT_TRUE(text.contains(list.tvMain->ColumnTitle(0)));
    EXPECT_TRUE(text.contains(QStringLiteral("Strona 1 z 1")));
    EXPECT_TRUE(text.contains(QString::number(list.tvMain->RecordCount())));
}

// Contractors in the newer grid.
class NewContractorList : public TxfmLst {
public:
    // Sets up the view, its key, two columns and the sort field. The rows are loaded when the
    // caller calls Init().
    NewContractorList(TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        UseNewGrid();
        SetView(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"));
        AddColumn(QStringLiteral("KOD_KNT"), QStringLiteral("Kod"), 60);
        AddColumn(QStringLiteral("NAZWA_KNT"), QStringLiteral("Nazwa"), 200);
        SetSortField(QStringLiteral("ID_KNT"));
    }
};

TEST_F(PrintReportTest, TheListPrintHasTheGridPrintersPageAndFonts) {
    // Enough rows for a second page: between the margins 184.6 mm are left, while 80 lines of 8
    // point type, each about 2.8 mm high, need over 220 mm.
    for (int i = 0; i < 80; ++i)
        db().execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT, KOD_KNT) VALUES "
                                    "('Żuraw %1', 'Ś%1')")
                         .arg(i));
    TStringMap params;
    NewContractorList list(&params, nullptr);
    list.Init();
    dialogs.next([](QDialog* d) {
        auto* dialog = qobject_cast<TfrPrintDialog*>(d);
        dialog->edTytul->setText(QStringLiteral("Kontrahenci"));
        dialog->sbZatwierdz->click();
    });
    list.PrintList(nullptr);
    ASSERT_EQ(previewed.size(), 1u);
    const platform::report::Document& doc = previewed[0];
    // A4 landscape.
    EXPECT_EQ(doc.pageSize(), QSizeF(297, 210));
    ASSERT_GE(doc.pageCount(), 2);
    // Millimetres: half an inch for the page margins and a quarter of an inch below the footer.
    // eps absorbs rounding.
    constexpr double margin = 12.7, footer = 6.35, eps = 0.01;
    int titles = 0;
    for (int page = 0; page < doc.pageCount(); ++page) {
        for (const platform::report::Element& e : doc.elements(page)) {
            // Lines, frames and empty texts have no font or wording to check.
            if (e.type != platform::report::Element::Type::Text || e.lines.isEmpty())
                continue;
            const QString text = e.lines.join(QLatin1Char(' '));
            EXPECT_GE(e.rect.left(), margin - eps) << text.toStdString();
            EXPECT_LE(e.rect.right(), 297 - margin + eps) << text.toStdString();
            EXPECT_GE(e.rect.top(), margin - eps) << text.toStdString();
            // QFontInfo tells the font really used and not the one asked for, so the test needs
            // Tahoma, or a font answering to that name, on the machine.
            EXPECT_EQ(QFontInfo(e.font).family(), QStringLiteral("Tahoma"));
            if (text.startsWith(QStringLiteral("Strona"))) {
                // The page number in the footer, within the bottom margin.
                EXPECT_GE(e.rect.top(), 210 - margin - eps);
                EXPECT_LE(e.rect.bottom(), 210 - footer + eps);
            } else if (text == QStringLiteral("Kontrahenci")) {
                // Counted, because the checks in this branch would pass unnoticed if the title
                // were not printed at all. It belongs on the first page, in bold 14 point.
                ++titles;
                EXPECT_EQ(page, 0);
                EXPECT_TRUE(e.font.bold());
                EXPECT_EQ(e.font.pointSizeF(), 14);
            } else {
                // Headings, rows and any other text must end at 197.3 mm, which leaves the strip
                // below to the page number.
                EXPECT_LE(e.rect.bottom(), 210 - margin + eps) << text.toStdString();
                EXPECT_EQ(e.font.pointSizeF(), 8) << text.toStdString();
            }
        }
    }
    EXPECT_EQ(titles, 1);
}

// A print as a module writes one: a named memo, a variable, the rows of qMain, a picture.
class ContractorPrint : public TfrBazowyPrn {
public:
    using TfrBazowyPrn::TfrBazowyPrn;
    // Lays out the elements and opens the rows; the caller sets memos and variables afterwards. id
    // is put into the statement as it stands, so it must be a number.
    void LoadById(const QString& id) override {
        repMain.title().text(QString(), 0, 0, 0).name(QStringLiteral("memoTytul"));
        // The variable is tied to its name here and read when the page is made, so a value set
        // after this call is still printed.
        repMain.title().function(Variable(QStringLiteral("OSOBA")), 0, 8, 0);
        repMain.title().function(Variable(QStringLiteral("NIEUSTAWIONA")), 0, 16, 0);
        // Has a name but is no text, for checking that SetMemoText refuses it.
        repMain.title().line(0, 24, 100, 24).name(QStringLiteral("linia"));
        repMain.detail().field(QStringLiteral("NAZWA_KNT"), 0, 0, 0);
        qMain.setSql(QStringLiteral("select NAZWA_KNT from KONTRAHENCI where ID_KNT >= ") + id);
        qMain.open();
    }
};

TEST_F(PrintReportTest, TheBasePrintFormFillsMemosVariablesAndRows) {
    ContractorPrint print(nullptr, nullptr);
    print.LoadById(QStringLiteral("3"));
    EXPECT_TRUE(
        print.SetMemoText(QStringLiteral("memoTytul"), QStringLiteral("Karta kontrahenta")));
    // An element of the wrong type and a name that does not exist are both answered with false.
    EXPECT_FALSE(print.SetMemoText(QStringLiteral("linia"), QStringLiteral("x")));
    EXPECT_FALSE(print.SetMemoText(QStringLiteral("brak"), QStringLiteral("x")));
    print.SetVariable(QStringLiteral("OSOBA"), QStringLiteral("pierwsza"));
    // Set twice: the later value is the one printed, and the first must not appear.
    print.SetVariable(QStringLiteral("OSOBA"), QStringLiteral("Anna Nowak"));
    const QString path = home.file(QStringLiteral("karta.pdf"));
    print.SavePdf(path);
    const QString text = pdfFileText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Karta kontrahenta")));
    EXPECT_TRUE(text.contains(QStringLiteral("Anna Nowak")));
    EXPECT_FALSE(text.contains(QStringLiteral("pierwsza")));
    EXPECT_TRUE(text.contains(QStringLiteral("Zbyszko")));
    EXPECT_FALSE(text.contains(QStringLiteral("Serwis Kowalski")));
    // Asking for a variable in the layout is enough to register it; until it is set its value is
    // an empty string.
    EXPECT_EQ(print.Variables().at(QStringLiteral("NIEUSTAWIONA")), QString());
}

TEST_F(PrintReportTest, TheStringGridPrintsPagesOfColumnsWithBoldRowsAndPageNumbers) {
    // The cells carry their row and column, so a text such as r3c0 shows which part of the table
    // was printed. The table takes ownership of the items.
    QTableWidget table(4, 26);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 26; ++c)
            table.setItem(r, c, new QTableWidgetItem(QStringLiteral("r%1c%2").arg(r).arg(c)));
    // Column 0 is repeated in front of up to ten others. The parts start at columns 1, 11 and 21;
    // the last has just 21 to 25 left, which makes 5 + 1 = 6.
    const QList<int> expected = {11, 11, 6};
    for (int k = 0; k < 3; ++k) {
        // A new object for each part, so the page numbers begin at 1 again.
        TfrPrintStringGrid print;
        print.BuildFromGrid(&table, 2, 2, 1, k * 10 + 1, 10);
        EXPECT_EQ(print.PrintedColumns().size(), expected[k]);
        EXPECT_EQ(print.PrintedColumns().first(), 0);
        const QString text = pdf(print.Prepare());
        EXPECT_TRUE(text.contains(QStringLiteral("r3c0")));
        EXPECT_TRUE(text.contains(QStringLiteral("r0c%1").arg(k * 10 + 1)));
        EXPECT_TRUE(text.contains(QStringLiteral("Strona 1")));
    }
}

}  // namespace
