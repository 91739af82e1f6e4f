// The period summary and balance laid out on a fresh database: the report elements acting
// on pages, bands and memos, the memo expressions and the balance's counts.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/MainFormServices.h"
#include "core/ReportElement.h"
#include "core/uConst.h"
#include "documents/ufrPrints.h"
#include "platform/report/ReportOutput.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

using documents::TfrPrints;

// Holds two machines and three repairs, all on the first machine, with parameters that cover both
// machines for May 2024. The second machine has no repairs, so the totals come from the first one
// alone.
class PeriodSummaryTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        // The name is long on purpose and ends in KONIEC. The layout test looks for that last
        // word, so a name cut off in its column would be noticed.
        a =
            insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('K-1', "
                                  "'Koparka gąsienicowa z bardzo długim wysięgnikiem KONIEC')"));
        b =
            insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('K-2', "
                                  "'Dźwig')"));
        // The first item fixes the element type as a tuple and the shorter braces convert to it.
        // The minutes add up to 90 + 30 + 0 = 120 and the costs to 10.5 + 4 + 0 = 14.5, with two
        // repairs done and one not. The tests below rely on these totals.
        for (const auto& [minutes, cost, done] :
             {std::tuple{90, "10.5", "TAK"}, {30, "4", "TAK"}, {0, "0", "NIE"}})
            insert(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, czas_nap, "
                                  "koszt_nap, wykonano_nap) values (%1, '2024-05-10', %2, %3, "
                                  "'%4')")
                       .arg(a)
                       .arg(minutes)
                       .arg(QLatin1String(cost), QLatin1String(done)));
        params = {{QStringLiteral("DATA_OD"), QStringLiteral("2024-05-01")},
                  {QStringLiteral("DATA_DO"), QStringLiteral("2024-05-31")},
                  {QStringLiteral("IN_MAS"), QStringLiteral("%1,%2").arg(a).arg(b)}};
    }
    // Joins the texts page by page, so a position in the result follows the order of the pages.
    // Neighbouring texts are parted by a line break, which a searched text has to contain if it
    // spans two of them.
    static QString allText(const platform::report::Document& document) {
        QStringList texts;
        for (int page = 0; page < document.pageCount(); ++page)
            texts << document.pageTexts(page);
        return texts.join(QLatin1Char('\n'));
    }
    // Builds one element of the report tree. With append set, a ticked memo adds its text as a new
    // line; without it, the text replaces the memo's own, and an empty text leaves that as it is.
    static TFrView element(const char* name, const char* kind, bool checked, bool append = false,
                           const QString& text = QString()) {
        TFrView e;
        e.ObjectName = QLatin1String(name);
        e.Kind = QLatin1String(kind);
        e.Checked = checked;
        e.Append = append;
        e.Text = text;
        return e;
    }
    // ElementTree borrows the caller's list, which must live until the build returns. A list
    // written directly in the call does, since a temporary lasts to the end of the full
    // expression.
    platform::report::Document summary(const QList<TFrView>& elements) {
        TfrPrints prints(nullptr);
        prints.ElementTree = &elements;
        return prints.BuildPeriodSummary(params);
    }
    qint64 a = 0;
    qint64 b = 0;
    core::TStringMap params;
};

// Checks the whole summary at once. The 120 minutes must print as 2 hours, the costs as 14,5 and
// the count as 3, because the repair with zero time and cost is still a row.
TEST_F(PeriodSummaryTest, TenSectionsInOrderWithPeriodMachinesAndSums) {
    // The three elements share one memo name and are all appended, so each must add a line of its
    // own and not replace the one before.
    const QList<TFrView> elements{
        element("meSumNap", "m", true, true,
                QStringLiteral("Łączny czas naprawy: [SUM(<fdsNapNaprawy.\"czas_nap\">,bNap,2)/60] "
                               "godz.")),
        element("meSumNap", "m", true, true,
                QStringLiteral("Łączny Koszt: [SUM(<fdsNapNaprawy.\"koszt_nap\">,bNap,2)] zł")),
        element("meSumNap", "m", true, true, QStringLiteral("Liczba napraw:[COUNT(bNap,1)]"))};
    const platform::report::Document document = summary(elements);
    // Ten pages, the register's two tables each on a sheet of its own.
    EXPECT_EQ(document.pageCount(), 11);
    const QString text = allText(document);
    EXPECT_TRUE(text.contains(QStringLiteral("Zestawenie za okres: 2024-05-01 - 2024-05-31")));
    EXPECT_TRUE(text.contains(QStringLiteral("KONIEC")));
    // The stored date 2024-05-10 is printed day first, unlike the period in the heading, which
    // keeps the form of the parameters.
    EXPECT_TRUE(text.contains(QStringLiteral("10.05.2024")));
    EXPECT_TRUE(text.contains(QStringLiteral("Łączny czas naprawy: 2 godz.")));
    EXPECT_TRUE(text.contains(QStringLiteral("Łączny Koszt: 14,5 zł")));
    EXPECT_TRUE(text.contains(QStringLiteral("Liczba napraw:3")));
    EXPECT_TRUE(text.contains(QStringLiteral("Liczba wypadków: 0")));
    // The machines' column headers break between words, not inside one.
    const QStringList firstPage = document.pageTexts(0);
    // A text line that ends with the complete word shows that the header was not split inside it.
    for (const char* word : {"inwentarzowy", "produkcji", "fabryczny"})
        EXPECT_TRUE(std::any_of(firstPage.begin(), firstPage.end(), [word](const QString& line) {
            return line.endsWith(QString::fromUtf8(word));
        })) << word;
    // Each title is searched for after the place of the one before, which proves the order and not
    // just the presence. Starting at -1 makes the first search begin at 0, and a missing title
    // also fails, since -1 is not greater than previous.
    int previous = -1;
    for (const char* title : {"Maszyny", "Naprawy", "Przeglądy", "Wypadki", "Media", "Rejestr",
                              "Wypożyczenia", "Części wydane", "Części zamówione", "Przestoje"}) {
        const int at = text.indexOf(QString::fromUtf8(title), previous + 1);
        EXPECT_GT(at, previous) << title;
        previous = at;
    }
    // The PDF stays in the temporary folder to be looked at by eye; no check depends on its
    // content.
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    QDir().mkpath(dir);
    platform::report::SavePdf(document, dir + QStringLiteral("/period-summary.pdf"));
}

// Each case builds a summary with one element and names a text that must appear, one that must
// not, or both. For an unticked band the page title has to stay while its dated rows vanish.
TEST_F(PeriodSummaryTest, ElementsActOnPagesBandsAndMemosByName) {
    struct Case {
        const char* name;
        QList<TFrView> elements;
        const char* present;
        const char* absent;
    };
    const QString line = QStringLiteral("Dodana linia");
    const Case cases[] = {
        {"page unticked", {element("pageNap", "p", false)}, "Przeglądy", "Koszt robocizny\nŁączny"},
        {"band unticked", {element("bNap", "b", false)}, "Naprawy", "10.05.2024"},
        {"appended and ticked", {element("meSumNap", "m", true, true, line)}, "Dodana linia", ""},
        {"appended and unticked",
         {element("meSumNap", "m", false, true, line)},
         "",
         "Dodana linia"},
        {"replaced",
         {element("meOkres", "m", true, false, QStringLiteral("Nowy okres"))},
         "Nowy okres",
         "Zestawenie za okres"},
        {"hidden", {element("meOkres", "m", false)}, "", "Zestawenie za okres"},
        {"ticked without text keeps it",
         {element("meOkres", "m", true)},
         "Zestawenie za okres",
         ""},
    };
    for (const Case& c : cases) {
        const QString text = allText(summary(c.elements));
        // An empty text means that this side is not checked. The guard matters most for absent,
        // because contains is true for an empty string and the check would then fail for any
        // document.
        if (*c.present) {
            EXPECT_TRUE(text.contains(QString::fromUtf8(c.present))) << c.name;
        }
        if (*c.absent) {
            EXPECT_FALSE(text.contains(QString::fromUtf8(c.absent))) << c.name;
        }
    }
    // An unticked repairs page leaves nine pages of the ten (eleven sheets less one).
    EXPECT_EQ(summary({element("pageNap", "p", false)}).pageCount(), 10);
    // Unknown names say so and change nothing.
    summary({element("bBrak", "b", false), element("meBrak", "m", true, false, line)});
    // The test never clears the messages, so comparing the whole list also shows that the known
    // names used above reported nothing.
    EXPECT_EQ(messages, QStringList({QStringLiteral("invalid band name"),
                                     QStringLiteral("invalid memo view")}));
}

// Shows the summary twice, answering first No and then Yes to the question about keeping it. The
// preview comes up even when the answer is No, but then no tree file may exist.
TEST_F(PeriodSummaryTest, TakKeepsThePdfInTheReportTreeAndNieKeepsNothing) {
    int previews = 0;
    // The hook is shared by the program and refers to a local counter, so it has to be reset
    // before the test ends.
    core::PrintServices().Preview = [&](const platform::report::Document&, QWidget*) {
        ++previews;
    };
    const QList<TFrView> none;
    alertAnswer = core::AlertNo;
    TfrPrints first(nullptr);
    first.ElementTree = &none;
    first.ShowPeriodSummary(params);
    EXPECT_EQ(previews, 1);
    EXPECT_FALSE(QFileInfo::exists(core::ProgramPath(QStringLiteral("db/raporty.txt"))));

    alertAnswer = core::AlertYes;
    TfrPrints second(nullptr);
    second.ElementTree = &none;
    second.ShowPeriodSummary(params);
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Czy dodać dokument do raportów?"));
    const QStringList pdfs = QDir(core::ProgramPath(QStringLiteral("reports")))
                                 .entryList({QStringLiteral("Zestawienie_*.pdf")});
    // One file after two runs proves that the run answered with No left no PDF behind.
    ASSERT_EQ(pdfs.size(), 1);
    QFile tree(core::ProgramPath(QStringLiteral("db/raporty.txt")));
    ASSERT_TRUE(tree.open(QIODevice::ReadOnly));
    // The file name contains the time of saving and is not known beforehand, so the tree is
    // checked against the name found on disk.
    EXPECT_TRUE(QString::fromUtf8(tree.readAll()).contains(pdfs[0] + QStringLiteral("@@@6")));
    core::PrintServices().Preview = nullptr;
}

// Covers two failures: a PDF that cannot be stored and a statement that cannot run. The order
// matters, since the first part needs a summary that still builds and the view is dropped only
// afterwards.
TEST_F(PeriodSummaryTest, FailuresShowTheAlertWithTheirDetails) {
    int previews = 0;
    core::PrintServices().Preview = [&](const platform::report::Document&, QWidget*) {
        ++previews;
    };
    const QList<TFrView> none;
    // The reports folder cannot be made: a file stands in its place.
    QFile blocker(core::ProgramPath(QStringLiteral("reports")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    alertAnswer = core::AlertYes;
    TfrPrints saving(nullptr);
    saving.ElementTree = &none;
    saving.ShowPeriodSummary(params);
    // Guards the calls to back() below, which are undefined on an empty list.
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().kind, core::AlertError);
    EXPECT_EQ(alerts.back().text, QStringLiteral("Nie można zapisać raportu wydruku"));
    EXPECT_TRUE(alerts.back().details.startsWith(QStringLiteral("[ZELM0002] ")))
        << alerts.back().details.toStdString();

    // A statement the database refuses: the Polish message, the database's text as details.
    db().execute(QStringLiteral("DROP VIEW qNapNaprawy"));
    for (const bool balance : {false, true}) {
        // Clearing here makes the count of one apply to this run alone and removes the alert left
        // by the saving failure.
        alerts.clear();
        TfrPrints prints(nullptr);
        prints.ElementTree = &none;
        balance ? prints.ShowPeriodBalance(params) : prints.ShowPeriodSummary(params);
        ASSERT_EQ(alerts.size(), 1u) << balance;
        EXPECT_EQ(alerts[0].kind, core::AlertError);
        EXPECT_EQ(alerts[0].text, QStringLiteral("Nie można pokazać wydruku"));
        EXPECT_TRUE(alerts[0].details.contains(QStringLiteral("qNapNaprawy"), Qt::CaseInsensitive))
            << alerts[0].details.toStdString();
    }
    EXPECT_TRUE(errorBoxes.isEmpty());
    // The single preview belongs to the run that failed while saving. The two runs with the
    // refused statement must stop before anything is shown.
    EXPECT_EQ(previews, 1);
    core::PrintServices().Preview = nullptr;
}

TEST_F(PeriodSummaryTest, BalanceCountsPlannedAndCompletedRepairs) {
    TfrPrints prints(nullptr);
    const QString text = allText(prints.BuildPeriodBalance(params));
    EXPECT_TRUE(text.contains(QStringLiteral("Bilans za okres: 2024-05-01 - 2024-05-31")));
    const int done = text.indexOf(QStringLiteral("Ilość napraw zakończonych:"));
    const int planned = text.indexOf(QStringLiteral("Ilość napraw zaplanowanych:"));
    ASSERT_GE(done, 0);
    ASSERT_GE(planned, 0);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Contains on a list compares whole lines, so a digit inside the period's dates cannot satisfy
    // these checks.
    EXPECT_TRUE(lines.contains(QStringLiteral("2")));
    EXPECT_TRUE(lines.contains(QStringLiteral("1")));
}

}  // namespace
