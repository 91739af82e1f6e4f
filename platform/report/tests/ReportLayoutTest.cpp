/*
 * Lays out small reports built in code and checks the result in three forms: the elements placed
 * on each page in millimetres, the export records, and the text or pixels of the rendered pages.
 * Most expectations follow from the positions and values given in the test, so a changed fixture
 * value usually changes an expected string too. The tests cover sums, page breaks, stretching and
 * pushed-down items, column widths, page options and saving. The checker ShowsWhole, on which
 * several tests rely, has a test of its own.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>
#include <functional>
#include <numeric>

#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportError.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "tests/support/PrintCheck.h"

using namespace platform::report;
using reporttest::PdfFixture;

namespace {

// The sums expected in the tests come from these values: 10,5 + 2 = 12,50 for the first
// department, 7,00 for the second and 19,50 in total. The rows of a department stand next to each
// other.
ReportData machines() {
    return ReportData({"DZIAL", "NR_INW", "NAZWA", "WARTOSC"},
                      {{"Narzędziownia", "M-001", "Tokarka", "10,5"},
                       {"Narzędziownia", "M-002", "Frezarka", "2"},
                       {"Produkcja", "M-003", "Prasa", "7"}});
}

// Machines grouped by department, with sums per department and in total.
Report machineReport() {
    // Only labels are put into the group footer and the summary here; the amounts beside them come
    // from the Summary::Sum of the last column, printed with its 2 decimals. addColumns also makes
    // the detail cells, which a test below looks up by the name "cell:NAZWA".
    Report report;
    report.setJobTitle(QStringLiteral("Maszyny")).setData(machines());
    report.title().text(QStringLiteral("Wykaz maszyn"), 0, 0, 0).size(14).bold().center();
    Group& department = report.addGroup(QStringLiteral("DZIAL"));
    department.header().field(QStringLiteral("DZIAL"), 0, 1, 80).bold();
    department.footer().text(QStringLiteral("Razem działu:"), 0, 0, 60);
    report.addColumns({{QStringLiteral("Nr inw."), QStringLiteral("NR_INW"), 25},
                       {QStringLiteral("Nazwa"), QStringLiteral("NAZWA"), 80},
                       {QStringLiteral("Wartość"), QStringLiteral("WARTOSC"), 25, Qt::AlignRight,
                        Summary::Sum, 2}});
    report.summary().text(QStringLiteral("Ogółem:"), 0, 0, 60);
    report.pageFooter().pageNumber(0, 2, 0).center();
    return report;
}

// Returns copies in document order, so a caller may pass a temporary document. Callers that read
// value(0) get an empty record when none is found, and their comparison fails instead of crashing.
QList<ExportRecord> recordsOf(const Document& document, BandKind kind) {
    QList<ExportRecord> found;
    for (const ExportRecord& record : document.records()) {
        if (record.band == kind) {
            found.append(record);
        }
    }
    return found;
}

// The text element holding a line, or none.
const Element* textElement(const Document& document, int page, const QString& line) {
    // Matches a whole printed line, not a part of one, and gives the first such element. The
    // pointer leads into the document, which therefore has to stay alive while it is used.
    for (const Element& element : document.elements(page)) {
        if (element.type == Element::Type::Text && element.lines.contains(line)) {
            return &element;
        }
    }
    return nullptr;
}

TEST_F(PdfFixture, GroupedReportPrintsTitleColumnsGroupsAndSums) {
    const Document document = machineReport().layout();
    const QStringList pages = pdfOf(document);
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0];
    for (const char* expected : {"Wykaz maszyn", "Nr inw.", "Nazwa", "Wartość", "Narzędziownia",
                                 "Tokarka", "10,50", "Produkcja", "Prasa", "Strona 1 z 1"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    // Each department's sum follows its last row and comes before the next department.
    const int firstSum = text.indexOf(QStringLiteral("12,50"));
    // Positions in the page's text stand for the printing order: Frezarka, then 12,50, then
    // Produkcja.
    EXPECT_GT(firstSum, text.indexOf(QStringLiteral("Frezarka")));
    EXPECT_LT(firstSum, text.indexOf(QStringLiteral("Produkcja")));
    EXPECT_GT(text.indexOf(QStringLiteral("Ogółem:")), text.indexOf(QStringLiteral("Prasa")));
    EXPECT_TRUE(text.contains(QStringLiteral("19,50")));

    // The records show the same sums cell by cell: each footer holds its label and its amount, and
    // the amounts start anew for the second department.
    const QList<ExportRecord> footers = recordsOf(document, BandKind::GroupFooter);
    ASSERT_EQ(footers.size(), 2);
    EXPECT_EQ(footers[0].cells, (QStringList{"Razem działu:", "12,50"}));
    EXPECT_EQ(footers[1].cells, (QStringList{"Razem działu:", "7,00"}));
    EXPECT_EQ(recordsOf(document, BandKind::Summary).value(0).cells,
              (QStringList{"Ogółem:", "19,50"}));
}

// The numbers among the five values are 10,5, 2 and 7. An empty text and "x" add nothing to the
// sum, the smallest, the largest or the average, but Count still takes in all five rows.
TEST(ReportLayout, SummariesSkipValuesThatAreNotNumbers) {
    const ReportData data({"WARTOSC"}, {{"10,5"}, {"2"}, {""}, {"x"}, {"7"}});
    struct Case {
        Summary kind;
        int decimals;
        QString expected;
    };
    // The average is 19,5 / 3 = 6,5, so the two other rows do not enter the divisor. With -1
    // decimals the value is printed with the digits it has; with 3 it is filled up to 6,500.
    const Case cases[] = {{Summary::Sum, -1, "19,5"},    {Summary::Count, -1, "5"},
                          {Summary::Min, -1, "2"},       {Summary::Max, -1, "10,5"},
                          {Summary::Average, -1, "6,5"}, {Summary::Average, 3, "6,500"}};
    for (const Case& c : cases) {
        Report report;
        report.setData(data);
        report.summary().summary(c.kind, QStringLiteral("WARTOSC"), 0, 0, 30).decimals(c.decimals);
        const QList<ExportRecord> summary = recordsOf(report.layout(), BandKind::Summary);
        ASSERT_EQ(summary.size(), 1);
        EXPECT_EQ(summary[0].cells, QStringList{c.expected}) << static_cast<int>(c.kind);
    }

    // With no number at all the largest value is empty, since there is none to show, while the sum
    // is 0.
    Report empty;
    empty.setData(ReportData({"WARTOSC"}, {{"x"}}));
    empty.summary().summary(Summary::Max, QStringLiteral("WARTOSC"), 0, 0, 30);
    empty.summary().summary(Summary::Sum, QStringLiteral("WARTOSC"), 40, 0, 30);
    EXPECT_EQ(recordsOf(empty.layout(), BandKind::Summary).value(0).cells, (QStringList{"", "0"}));
}

// Follows 150 numbered rows over at least three pages, to see that none is lost or repeated at a
// page break and that the headings and the footer appear where they should.
TEST_F(PdfFixture, LongReportRepeatsHeadingsAndNumbersEveryPage) {
    QList<QStringList> rows;
    for (int i = 1; i <= 150; ++i) {
        rows.append({QString::number(i), QStringLiteral("Wiersz %1").arg(i)});
    }
    Report report;
    report.setData(ReportData({"NR", "OPIS"}, rows));
    report.title().text(QStringLiteral("Raport długi"), 0, 0, 0);
    report.addColumns({{QStringLiteral("Lp."), QStringLiteral("NR"), 10},
                       {QStringLiteral("Opis"), QStringLiteral("OPIS"), 90}});
    report.pageFooter().pageNumber(0, 1, 0).right();
    const Document document = report.layout();
    ASSERT_GE(document.pageCount(), 3);

    const QStringList pages = pdfOf(document);
    ASSERT_EQ(pages.size(), document.pageCount());
    // Collects the row numbers over all pages. A number met twice fails at once; the final size of
    // 150 shows that none is missing.
    QSet<int> printed;
    static const QRegularExpression rowText(QStringLiteral("Wiersz (\\d+)\\b"));
    for (int p = 0; p < pages.size(); ++p) {
        const QString expected =
            QStringLiteral("Strona %1 z %2").arg(p + 1).arg(document.pageCount());
        EXPECT_TRUE(pages[p].contains(expected)) << expected.toStdString();
        // The rows read "Wiersz n", so "Opis" on a page can only come from the repeated column
        // header. The title, in contrast, belongs to the first page alone.
        EXPECT_TRUE(pages[p].contains(QStringLiteral("Opis"))) << "page " << p + 1;
        EXPECT_EQ(pages[p].contains(QStringLiteral("Raport długi")), p == 0) << "page " << p + 1;
        for (auto it = rowText.globalMatch(pages[p]); it.hasNext();) {
            const int number = it.next().captured(1).toInt();
            EXPECT_FALSE(printed.contains(number)) << "row " << number << " twice";
            printed.insert(number);
        }
    }
    EXPECT_EQ(printed.size(), 150);
    // The column header goes to the exports once.
    EXPECT_EQ(recordsOf(document, BandKind::ColumnHeader).size(), 1);
    EXPECT_EQ(recordsOf(document, BandKind::Detail).size(), 150);
}

// One narrow column makes its text wrap to several lines. The whole row has to take that height,
// and the next row has to begin below it.
TEST_F(PdfFixture, WrappedCellStretchesItsRow) {
    const QString longText = QStringLiteral(
        "Wymiana łożysk wrzeciona, regulacja luzów prowadnic oraz kontrola szczelności "
        "układu hydraulicznego po długim postoju");
    Report report;
    report.setData(ReportData({"NR", "OPIS"}, {{"1", longText}, {"2", "Krótki"}}));
    report.addColumns({{QStringLiteral("Nr"), QStringLiteral("NR"), 10},
                       {QStringLiteral("Opis"), QStringLiteral("OPIS"), 30}},
                      60);
    report.detail().setFrame(Frame::bottomLine());
    const Document document = report.layout();

    // There is no page number in this report, so the line "1" can only be the number cell of the
    // first row.
    const Element* first = textElement(document, 0, QStringLiteral("1"));
    ASSERT_NE(first, nullptr);
    const Element* wrapped = nullptr;
    for (const Element& element : document.elements(0)) {
        if (element.type == Element::Type::Text && element.lines.size() > 2) {
            wrapped = &element;
        }
    }
    ASSERT_NE(wrapped, nullptr);
    // Joining the lines with single blanks gives back the exact text, which shows that it was
    // broken only at blanks and that no word was lost.
    EXPECT_EQ(wrapped->lines.join(QLatin1Char(' ')), longText);
    // The number cell of the same row reaches as low as the wrapped one.
    EXPECT_DOUBLE_EQ(first->rect.bottom(), wrapped->rect.bottom());
    const Element* next = textElement(document, 0, QStringLiteral("Krótki"));
    ASSERT_NE(next, nullptr);
    // The small allowance absorbs rounding in the sums of millimetres; the rows may touch but not
    // overlap.
    EXPECT_GE(next->rect.top(), wrapped->rect.bottom() - 1e-6);

    const QString text = pdfOf(document).value(0).simplified();
    for (const QString& word : longText.split(QLatin1Char(' '))) {
        EXPECT_TRUE(text.contains(word)) << word.toStdString();
    }
}

// Pushing down depends on where items stand: those that start below the growing value and share
// its width move with it, while an item beside it keeps its place.
TEST(ReportLayout, StretchingItemPushesDownWhatStandsBelowIt) {
    // Label and value rows at fixed 5 mm steps, the first value long; a note in a column of
    // its own beside them, and a rule under the rows.
    const QString cause = zelmtest::LongText(QStringLiteral("KONIECPRZYCZYNY"));
    Report report;
    report.setData(ReportData(
        {"PRZYCZYNA", "SRODKI", "UWAGI"},
        {{cause, QStringLiteral("Wymiana KONIECSRODKOW"), QStringLiteral("KONIECUWAG")}}));
    Band& d = report.detail();
    d.text(QStringLiteral("Przyczyna:"), 0, 0, 40).stretch();
    d.field(QStringLiteral("PRZYCZYNA"), 40, 0, 100).wrap().stretch();
    d.text(QStringLiteral("Rodzaj Naprawy:"), 0, 5, 40).stretch();
    d.field(QStringLiteral("SRODKI"), 40, 5, 100).wrap().stretch();
    d.text(QStringLiteral("Uwagi:"), 0, 10, 40);
    // The rule is laid 6 mm below the top of the "Uwagi:" row (16 - 10), the distance checked at
    // the end, after both have moved.
    d.field(QStringLiteral("UWAGI"), 40, 10, 100);
    d.text(QStringLiteral("Notatka"), 150, 5, 40);
    d.line(0, 16, 140, 16);
    const Document document = report.layout();

    EXPECT_TRUE(zelmtest::ShowsWhole(document, {"KONIECPRZYCZYNY", "KONIECSRODKOW", "KONIECUWAG"}));
    const Element* first = textElement(document, 0, QStringLiteral("Przyczyna:"));
    const Element* label = textElement(document, 0, QStringLiteral("Rodzaj Naprawy:"));
    const Element* value = textElement(document, 0, QStringLiteral("Wymiana KONIECSRODKOW"));
    const Element* last = textElement(document, 0, QStringLiteral("Uwagi:"));
    const Element* note = textElement(document, 0, QStringLiteral("Notatka"));
    ASSERT_TRUE(first && label && value && last && note);
    const Element* wrapped = nullptr;
    for (const Element& element : document.elements(0)) {
        if (element.type == Element::Type::Text && element.lines.size() > 3) {
            wrapped = &element;
        }
    }
    ASSERT_NE(wrapped, nullptr);
    // The growth is what the long value takes beyond a row of one line. If the label is 5 mm high
    // and the value 25 mm, the growth is 20 and the second row begins 5 + 20 = 25 mm below the
    // first.
    const double growth = wrapped->rect.height() - (label->rect.height());
    EXPECT_GT(growth, 10);
    // The rows below keep their order and their 5 mm spacing, label and value level.
    EXPECT_NEAR(label->rect.top() - first->rect.top(), 5 + growth, 0.01);
    EXPECT_NEAR(value->rect.top(), label->rect.top(), 0.01);
    EXPECT_NEAR(last->rect.top() - label->rect.top(), 5, 0.01);
    // The label of the long value ends with it.
    EXPECT_NEAR(first->rect.bottom(), wrapped->rect.bottom(), 0.01);
    // What stands beside the long value stays where it was; the rule moves with the rows.
    EXPECT_NEAR(note->rect.top() - first->rect.top(), 5, 0.01);
    for (const Element& element : document.elements(0)) {
        if (element.type == Element::Type::Line) {
            EXPECT_NEAR(element.rect.top() - last->rect.top(), 6, 0.01);
        }
    }
}

// Here the items overlap because of their face, not because of a long text alone: the positions
// leave 5 mm for lines that need more. The second row must be moved just as far as the printed
// text requires.
TEST(ReportLayout, ATextTallerThanItsRoomPushesDownWhatStartsBelowIt) {
    // Rows laid out at 5 mm steps for a smaller face: the face that draws them needs more,
    // one line of 14 points is over 6 mm high. A value of one line, a growing value with
    // its label, and a dotted line over a caption, as the prints lay them out.
    const QString code = zelmtest::LongText(QStringLiteral("KONIECKODU"), 150);
    struct Case {
        const char* name;
        std::function<void(Band&)> build;
        QStringList words;
    };
    const Case cases[] = {
        {"one line",
         [](Band& d) {
             d.text(QStringLiteral("....................."), 0, 0, 80).size(14);
             d.text(QStringLiteral("Wystawił: KONIECPODPISU"), 0, 5, 80).size(8).wrap().stretch();
         },
         {"KONIECPODPISU"}},
        {"growing value",
         [](Band& d) {
             // Two pushes add up: the long code moves the "Nazwa:" row, and that row, in 14 points
             // as well, moves "Uwagi:" further. Labels and values of a row are both set to
             // stretch.
             d.text(QStringLiteral("Kod:"), 0, 10, 30).bold().right().wrap().stretch();
             d.field(QStringLiteral("KOD"), 31, 10, 100).size(14).wrap().stretch();
             d.text(QStringLiteral("Nazwa:"), 0, 15, 30).bold().right().wrap().stretch();
             d.text(QStringLiteral("Prasa KONIECNAZWY"), 31, 15, 100).size(14).wrap().stretch();
             d.text(QStringLiteral("Uwagi: KONIECUWAG"), 0, 20, 131);
         },
         {"KONIECKODU", "KONIECNAZWY", "KONIECUWAG"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        report.setData(ReportData({"KOD"}, {{code}}));
        c.build(report.detail());
        const Document document = report.layout();
        // Fails on a missing or cut word and also on overlapping texts, so it covers both the
        // growth and the push.
        EXPECT_TRUE(zelmtest::ShowsWhole(document, c.words));
    }

    // A box of fixed height keeps what its designer placed inside it where it was.
    Report boxed;
    // The inner text starts at 10 mm, within the 20 mm height of the framed box, so it is not
    // below the box and must stay at the top margin plus 10 mm.
    boxed.setData(ReportData({"A"}, {{QStringLiteral("x")}}));
    boxed.detail().text(QStringLiteral("Ramka"), 0, 0, 80, 20).frame(Frame::all());
    boxed.detail().text(QStringLiteral("Wewnątrz"), 40, 10, 30);
    const Document laidOut = boxed.layout();
    const Element* inside = textElement(laidOut, 0, QStringLiteral("Wewnątrz"));
    ASSERT_NE(inside, nullptr);
    EXPECT_NEAR(inside->rect.top(), boxed.pageLayout().margins().top() + 10, 0.01);
}

// Checks how FitListColumns divides a given width: dates and amounts, which have no blank to break
// at, come before columns of words, and the words share what remains.
TEST(ReportLayout, ListColumnsKeepValuesWithoutBlanksWholeWhileTheWrappingColumnsGiveRoom) {
    const QFont cell(QStringLiteral("Arial"), 8);
    QFont head = cell;
    head.setBold(true);
    const QStringList dates{QStringLiteral("2026-12-13"), QStringLiteral("2026-01-02")};
    const QStringList amounts{QStringLiteral("14814,72"), QStringLiteral("7,00")};
    const QStringList words{QStringLiteral("Konserwacjaokresowa wrzecionowej tokarki"),
                            QStringLiteral("Przegląd gwarancyjny")};
    // The expected limits are measured with the same face that is passed to FitListColumns, so the
    // test does not depend on the width of the font installed. For the words only the longest
    // single word counts, since the text may wrap at blanks.
    const double date = TextWidth(dates.first(), cell);
    const double amount = TextWidth(amounts.first(), cell);
    const double word = LongestWordWidth(words, cell);
    struct Case {
        const char* name;
        int wrapping;  // columns of words beside the date and the amount
        double total;
        bool wordsWhole;
        bool valuesWhole;
    };
    // In the second case six word columns share at most the width of three longest words, so each
    // gets no more than half a word while the values stay whole. In the third the total is 80
    // percent of what the two values need, so nothing can fit.
    const Case cases[] = {
        {"room for every word", 2, 2 * word + date + amount + 20, true, true},
        {"the words give room", 6, 3 * word + date + amount, false, true},
        {"not even the values fit", 2, (date + amount) * 0.8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen gives the date and the amount little room and the texts much.
        QList<ListColumn> columns{{QStringLiteral("Data"), 5, dates},
                                  {QStringLiteral("Kwota"), 5, amounts}};
        for (int i = 0; i < c.wrapping; ++i)
            columns.append({QStringLiteral("Opis"), 60, words});
        const QVector<double> widths = FitListColumns(columns, head, cell, c.total);
        ASSERT_EQ(widths.size(), columns.size());
        // The widths fill the total exactly in every case, also when the contents do not fit, so
        // the table never runs past its edge.
        EXPECT_NEAR(std::accumulate(widths.begin(), widths.end(), 0.0), c.total, 0.01);
        EXPECT_EQ(widths[0] >= date && widths[1] >= amount, c.valuesWhole);
        EXPECT_EQ(widths[2] >= word, c.wordsWhole);
        // The texts share what the values leave in the screen's proportion.
        for (int i = 3; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], widths[2], 0.01);
    }
}

// Tests the checker itself, with reports that are wrong on purpose: it has to tell a missing word,
// a cut one and an overprinted one apart. If it let these pass, the tests that rely on it would
// prove nothing.
TEST(ReportLayout, ShowsWholeFindsCutAndOverprintedTexts) {
    Report report;
    report.setData(ReportData({"A"}, {{zelmtest::LongText(QStringLiteral("KONIECA"))}}));
    // A wrapped text in a box of one line, another text printed over it, and a long
    // line cut at its box's edge.
    report.detail().field(QStringLiteral("A"), 0, 0, 60).wrap();
    report.detail().text(QStringLiteral("Nad"), 10, 0, 20);
    report.detail().text(QStringLiteral("Bardzo długi tekst KONIECB"), 0, 10, 15);
    // A text in the left margin, where a printer prints nothing.
    report.detail().text(QStringLiteral("KONIECC"), -8, 20, 30);
    // The three words stand at the end of their texts, so each is found only if its text is shown
    // to the end. The third text begins 8 mm left of the margin, which counts as cut although its
    // box is wide enough for it.
    const ::testing::AssertionResult result =
        zelmtest::ShowsWhole(report.layout(), {"KONIECA", "KONIECB", "KONIECC"});
    ASSERT_FALSE(result);
    const QString message = QString::fromUtf8(result.message());
    EXPECT_TRUE(message.contains(QStringLiteral("missing: \"KONIECA\""))) << result.message();
    EXPECT_TRUE(message.contains(QStringLiteral("cut: \"KONIECB\""))) << result.message();
    EXPECT_TRUE(message.contains(QStringLiteral("cut: \"KONIECC\""))) << result.message();
    EXPECT_TRUE(message.contains(QStringLiteral("overlaps \"Nad\""))) << result.message();

    // A text longer than a page in a box of fixed height: its start is there, the rest not.
    const QString longer = zelmtest::LongText(QStringLiteral("KONIECD"), 10000);
    // The box is 100 mm high and does not stretch, so ShowsWholeText must fail with a message that
    // begins with "printed ", unlike one about a text that is wholly absent.
    Report fixed;
    fixed.setData(ReportData({"A"}, {{longer}}));
    fixed.detail().field(QStringLiteral("A"), 0, 0, 60, 100).wrap();
    const ::testing::AssertionResult partly = zelmtest::ShowsWholeText(fixed.layout(), longer);
    ASSERT_FALSE(partly);
    EXPECT_TRUE(QString::fromUtf8(partly.message()).startsWith(QStringLiteral("printed ")))
        << partly.message();
    // The same report is laid out again with only this flag changed, so the difference in the
    // result comes from stretching alone.
    fixed.detail().items().front().stretch = true;
    EXPECT_TRUE(zelmtest::ShowsWholeText(fixed.layout(), longer));
}

// Whether every element of every page stands within the page's margins.
::testing::AssertionResult WithinMargins(const Document& document) {
    // The area is the page less its margins, widened by 0.01 mm on each side so that rounding does
    // not count as a breach.
    const QRectF printable = QRectF(QPointF(0, 0), document.pageSize())
                                 .marginsRemoved(document.pageLayout().margins())
                                 .adjusted(-0.01, -0.01, 0.01, 0.01);
    for (int page = 0; page < document.pageCount(); ++page) {
        for (const Element& element : document.elements(page)) {
            // Stops at the first element outside and names its page, the first 40 characters of
            // its text and its vertical extent, which is enough to find it in the layout.
            if (!printable.contains(element.rect.normalized())) {
                return ::testing::AssertionFailure()
                       << "page " << page + 1 << ": "
                       << element.lines.join(' ').left(40).toStdString() << " at "
                       << element.rect.top() << ".." << element.rect.bottom();
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// One remark longer than a page is laid out in three kinds of band. Each time the band has to be
// split over pages with its text whole, inside the margins, and still exported as a single row.
TEST_F(PdfFixture, BandTallerThanAPageContinuesOnTheNextPages) {
    // Longer than a page in any sans-serif face of 8 points.
    const QString remark = zelmtest::LongText(QStringLiteral("KONIECUWAG"), 16000);
    struct Case {
        const char* name;
        std::function<void(Report&)> build;
    };
    const Case cases[] = {
        // A table row: the long cell beside short ones, a rule under the row.
        {"table row",
         [](Report& report) {
             report.title().text(QStringLiteral("Wypożyczenie"), 0, 0, 0).size(14).bold();
             report.addColumns({{QStringLiteral("Data"), QStringLiteral("DATA"), 20},
                                {QStringLiteral("Maszyna"), QStringLiteral("NAZWA"), 30},
                                {QStringLiteral("Uwagi"), QStringLiteral("UWAGI"), 40}},
                               190);
             report.detail().setFrame(Frame::bottomLine());
         }},
        // A form: captions and values, then the remark in a framed box under its caption.
        {"framed box",
         [](Report& report) {
             Band& d = report.detail();
             d.text(QStringLiteral("ZLECENIE"), 0, 0, 100).size(14).bold();
             d.text(QStringLiteral("Maszyna:"), 0, 10, 40).bold();
             d.field(QStringLiteral("NAZWA"), 40, 10, 100).wrap().stretch();
             d.text(QStringLiteral("Uwagi:"), 0, 18, 40).bold();
             // The box runs from 24 to 54 mm before it grows, and "Podpis" starts at 56, so the
             // caption has to follow the end of the box onto a later page.
             d.field(QStringLiteral("UWAGI"), 0, 24, 190, 30).wrap().stretch().frame(Frame::all());
             d.text(QStringLiteral("Podpis"), 0, 56, 40);
         }},
        // A section: its heading stays with the start of its first row on the first page.
        {"section",
         [](Report& report) {
             report.detail().field(QStringLiteral("NAZWA"), 0, 0, 100).size(14).bold();
             DetailSection& positions = report.addDetail(QStringLiteral("Pozycje"));
             // Called with the master data and a row number, it returns the rows of the section
             // for that row: here one row, carrying over the date and the long remark.
             positions.setRows([](const ReportData& master, int row) {
                 return ReportData({"DATA", "UWAGI"},
                                   {{master.text(row, QStringLiteral("DATA")),
                                     master.text(row, QStringLiteral("UWAGI"))}});
             });
             positions.header().text(QStringLiteral("Pozycje:"), 0, 2, 0).bold();
             positions.addColumns({{QStringLiteral("Data"), QStringLiteral("DATA"), 20},
                                   {QStringLiteral("Uwagi"), QStringLiteral("UWAGI"), 60}},
                                  190, 0, 8);
             positions.detail().setFrame(Frame::bottomLine());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Report report;
        report.setData(ReportData({"DATA", "NAZWA", "UWAGI"},
                                  {{"2026-03-01", "Tokarka KONIECNAZWY", remark}}));
        report.pageFooter().pageNumber(0, 1, 0).right();
        c.build(report);
        const Document document = report.layout();
        // An aid for looking at the result: with ZELM_PRINT_DIR set, each page is written there as
        // a PNG named after the case and page number, such as "table row-1.png". The checks do not
        // depend on it.
        if (!qEnvironmentVariableIsEmpty("ZELM_PRINT_DIR")) {
            for (int page = 0; page < document.pageCount(); ++page)
                document.pageImage(page, 60).save(
                    QStringLiteral("%1/%2-%3.png")
                        .arg(qEnvironmentVariable("ZELM_PRINT_DIR"), QLatin1String(c.name))
                        .arg(page + 1));
        }
        ASSERT_GE(document.pageCount(), 2);
        EXPECT_TRUE(zelmtest::ShowsWhole(document, {"KONIECUWAG", "KONIECNAZWY"}));
        EXPECT_TRUE(zelmtest::ShowsWholeText(document, remark));
        EXPECT_TRUE(WithinMargins(document));
        // The first page holds the start of the remark, not only what stands above it.
        EXPECT_TRUE(document.pageTexts(0).join(' ').contains(remark.left(30)));
        // Each page made by the split has its own footer, and the total in it is the final page
        // count, which is known only once the whole band has been laid out.
        for (int page = 0; page < document.pageCount(); ++page) {
            EXPECT_TRUE(document.pageTexts(page).contains(
                QStringLiteral("Strona %1 z %2").arg(page + 1).arg(document.pageCount())));
        }
        // The exports have the row once, whole.
        int whole = 0;
        // Compares whole cells: a remark exported in pieces, one per page, would give 0, and one
        // repeated on every page would give more than 1.
        for (const ExportRecord& record : document.records()) {
            whole += record.cells.contains(remark) ? 1 : 0;
        }
        EXPECT_EQ(whole, 1);
        // The PDF holds the text too.
        const QString printed = pdfOf(document).join(' ').simplified();
        // The word closes the remark, so finding it shows that the PDF reaches the end of the
        // text. Line breaks were folded into blanks before the search.
        EXPECT_TRUE(printed.contains(QStringLiteral("KONIECUWAG")));
    }
}

// Two ways of choosing rows: the filter decides which data rows take part at all, while the
// function run before a band prints can change its items or leave the band out.
TEST(ReportLayout, RowFilterAndBeforePrintChooseWhatPrints) {
    Report report = machineReport();
    // Only machines worth more than 5 count, in the rows and in the sums.
    report.setRowFilter([](const ReportData& data, int row) {
        // A value that cannot be read as a number also drops its row, since number() then returns
        // false. Of 10,5, 2 and 7 the first and the last remain.
        double value = 0;
        return data.number(row, QStringLiteral("WARTOSC"), value) && value > 5;
    });
    report.detail().setBeforePrint([](BandContext& context) {
        // Setting the source to Fixed makes the cell print the text given here instead of its
        // field. The item is looked up by name and the pointer tested, as the name may not be
        // found.
        if (Item* name = context.item(QStringLiteral("cell:NAZWA"))) {
            name->source = TextSource::Fixed;
            name->text = QStringLiteral("%1. %2")
                             .arg(context.line())
                             .arg(context.text(QStringLiteral("NAZWA")));
        }
        return true;
    });
    const Document document = report.layout();
    QStringList names;
    for (const ExportRecord& record : recordsOf(document, BandKind::Detail)) {
        names.append(record.cells.value(1));
    }
    // line() counts the rows that passed the filter: Prasa is the third data row but gets number
    // 2. The total is 10,5 + 7 = 17,50, without the dropped machine.
    EXPECT_EQ(names, (QStringList{"1. Tokarka", "2. Prasa"}));
    EXPECT_EQ(recordsOf(document, BandKind::Summary).value(0).cells.value(1), "17,50");

    // Returning false leaves out the band of this row: it is missing from the page and from the
    // export records alike.
    Report hidden = machineReport();
    hidden.detail().setBeforePrint([](BandContext& context) {
        return context.text(QStringLiteral("NAZWA")) != QStringLiteral("Frezarka");
    });
    const Document withoutRow = hidden.layout();
    EXPECT_EQ(recordsOf(withoutRow, BandKind::Detail).size(), 2);
    EXPECT_EQ(textElement(withoutRow, 0, QStringLiteral("Frezarka")), nullptr);
}

// With a new page for each group the two departments give exactly two pages, so one page serves as
// the first and the other as the last for the page header and footer options.
TEST(ReportLayout, PageBandsAndGroupsFollowTheirPageOptions) {
    Report report = machineReport();
    report.groups().front().setNewPage(true);
    report.pageHeader().text(QStringLiteral("Nagłówek strony"), 0, 0, 0);
    report.pageHeader().setPrintOnFirstPage(false);
    report.pageFooter().setPrintOnLastPage(false);
    const Document document = report.layout();
    ASSERT_EQ(document.pageCount(), 2);
    EXPECT_TRUE(document.pageTexts(0).contains(QStringLiteral("Tokarka")));
    EXPECT_FALSE(document.pageTexts(0).contains(QStringLiteral("Prasa")));
    EXPECT_TRUE(document.pageTexts(1).contains(QStringLiteral("Prasa")));
    EXPECT_FALSE(document.pageTexts(0).contains(QStringLiteral("Nagłówek strony")));
    EXPECT_TRUE(document.pageTexts(1).contains(QStringLiteral("Nagłówek strony")));
    EXPECT_TRUE(document.pageTexts(0).contains(QStringLiteral("Strona 1 z 2")));
    // The footer is left out on the last page, yet page 1 still counts it in "z 2". The filter is
    // case-sensitive, so "strony" in the page header does not match "Strona".
    EXPECT_TRUE(document.pageTexts(1).filter(QStringLiteral("Strona")).isEmpty());
}

TEST(ReportLayout, LandscapePageKeepsItsMargins) {
    Report report = machineReport();
    report.setOrientation(QPageLayout::Landscape).setMargins(15, 12, 15, 12);
    const Document document = report.layout();
    EXPECT_NEAR(document.pageSize().width(), 297, 0.5);
    EXPECT_NEAR(document.pageSize().height(), 210, 0.5);
    // The limits are the turned page, 297 by 210 mm, less 15 mm at the sides and 12 mm above and
    // below. Positions count from the page's edge, not from the margin.
    for (const Element& element : document.elements(0)) {
        EXPECT_GE(element.rect.left(), 15 - 1e-6);
        EXPECT_LE(element.rect.right(), 297 - 15 + 1e-6);
        EXPECT_GE(element.rect.top(), 12 - 1e-6);
        EXPECT_LE(element.rect.bottom(), 210 - 12 + 1e-6);
    }
    const QImage page = document.pageImage(0, 50);
    EXPECT_GT(page.width(), page.height());
}

// Columns of the page image, between two x positions in millimetres, that hold dark pixels.
QPair<double, double> inkSpan(const QImage& image, int dpi) {
    // Scans column by column and leaves a column at its first dark pixel, because one is enough to
    // mark it. The first such column is kept and the last one moves on with x.
    int first = -1;
    int last = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (qGray(image.pixel(x, y)) < 128) {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    // Pixels become millimetres: at 100 dpi column 118 is 29.97 mm. An image without ink gives two
    // negative values, which fail the lower limit in the test below.
    return {first * 25.4 / dpi, last * 25.4 / dpi};
}

// Places a short text in a 180 mm box in three ways and measures where its ink lies, so it tests
// the drawing itself and not just the stored alignment. The limits are wide enough to hold for
// different fonts.
TEST(ReportLayout, AlignmentPlacesTextInItsBox) {
    struct Case {
        Qt::Alignment alignment;
        double low;   // where the ink may begin, mm from the page's left edge
        double high;  // where it may end
    };
    // A box from 10 to 190 mm; a short text near its left end, middle or right end.
    const Case cases[] = {
        {Qt::AlignLeft, 10, 60}, {Qt::AlignHCenter, 70, 130}, {Qt::AlignRight, 140, 190}};
    for (const Case& c : cases) {
        Report report;
        report.setMargins(10);
        report.title().text(QStringLiteral("Zelm"), 0, 0, 180).size(12).align(c.alignment);
        const int dpi = 100;
        const auto [from, to] = inkSpan(report.layout().pageImage(0, dpi), dpi);
        EXPECT_GE(from, c.low) << static_cast<int>(c.alignment);
        EXPECT_LE(to, c.high) << static_cast<int>(c.alignment);
        EXPECT_GT(to, from);
    }
}

// Samples single pixels inside and outside each shape, with positions worked out from the 10 mm
// margin plus the place given to the item.
TEST(ReportLayout, ImagesAndLinesAreDrawnWhereTheyArePlaced) {
    QImage red(20, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    Report report;
    report.setMargins(10);
    report.title().image(red, 0, 0, 40, 20).keepAspect(false);
    report.title().line(0, 30, 100, 30, 1.0);
    const int dpi = 100;
    const QImage page = report.layout().pageImage(0, dpi);
    // Takes millimetres from the page's edge, so the margin has to be added to an item's own
    // position.
    const auto at = [&](double xMm, double yMm) {
        return QColor(page.pixel(qRound(xMm * dpi / 25.4), qRound(yMm * dpi / 25.4)));
    };
    // The image covers 10 to 50 mm across and 10 to 30 mm down: (30, 20) is its middle and (80,
    // 20) lies to its right. The line, placed at 30, is found at 40 mm, and 5 mm below it the page
    // is white.
    EXPECT_EQ(at(30, 20), QColor(Qt::red));
    EXPECT_EQ(at(80, 20), QColor(Qt::white));
    EXPECT_LT(qGray(at(50, 40).rgb()), 128);
    EXPECT_EQ(at(50, 45), QColor(Qt::white));
}

// Saves a document, loads it and compares title, pages, texts, exported cells and drawn pixels, so
// whatever the file does not keep shows up as a difference in one of them.
TEST_F(PdfFixture, SavedDocumentLoadsAgain) {
    const Document document = machineReport().layout();
    const QString file = path(QStringLiteral("raport.qrp"));
    document.save(file);
    const Document loaded = Document::load(file);
    EXPECT_EQ(loaded.title(), QStringLiteral("Maszyny"));
    ASSERT_EQ(loaded.pageCount(), document.pageCount());
    EXPECT_EQ(loaded.pageTexts(0), document.pageTexts(0));
    EXPECT_EQ(ExportCsv(loaded), ExportCsv(document));
    EXPECT_EQ(loaded.pageImage(0, 40), document.pageImage(0, 40));

    // A file with other contents and a file that does not exist must both end in a ReportError, so
    // a caller has one kind of failure to handle.
    const QString other = path(QStringLiteral("inny.qrp"));
    QFile garbage(other);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("To nie jest raport.");
    // Closed before loading, so that the written bytes are on disk when Document::load opens the
    // same file.
    garbage.close();
    EXPECT_THROW(Document::load(other), ReportError);
    EXPECT_THROW(Document::load(path(QStringLiteral("brak.qrp"))), ReportError);
}

}  // namespace
