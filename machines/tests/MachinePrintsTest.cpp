// The full register report (a page per machine with its own lists and photo) and the
// bar-code labels, read back from what they print.
#include <QBuffer>
#include <QImage>
#include <algorithm>

#include "machines/tests/MachinesGuiFixture.h"
#include "machines/ufrMasKodKresPrn.h"
#include "machines/ufrMasPrn.h"
#include "platform/db/Query.h"
#include "platform/report/tests/ReportTestSupport.h"

namespace {

using platform::report::Document;
using platform::report::Element;

// Runs two machine print forms on rows inserted through the fixture's database and reads the
// result back. The register report goes through SavePdf and is compared as text page by page, then
// through Prepare, whose image elements are counted. The labels go through Prepare alone: black
// boxes on the page are taken as bars, sorted from left to right and passed to decodeCode39, which
// turns widths and gaps back into characters. The forms get their machines as an SQL condition
// built from the new ids, so the rows have to exist before a form loads them.
class MachinePrintsTest : public machinestest::GuiTest {};

TEST_F(MachinePrintsTest, FullReportPrintsEachMachineOnItsPageWithOnlyItsOwnLists) {
    db().execute(
        "insert into GRUPA (nazwa_gru, cecha1_gru, cecha2_gru) values ('Tokarki', "
        "'Moc', 'Masa')");
    const QString group = QString::number(db().lastInsertId());
    // The column list and the value list have to keep the same order. The second feature gets a
    // single space, not NULL, and the first page is still expected to leave "Masa" out.
    const QString a =
        machine("REJ-A", 0, "id_gru_mas, cecha1_mas, cecha2_mas", group + ", '5 kW', ' '");
    const QString b = machine("REJ-B");
    // The rows are spread so that a leak shows up: a certificate only for the first machine, a
    // repair only for the second, and a location with a different place for both. A list loaded
    // without its machine's condition would put one of the absent texts on a page.
    db().execute(
        "insert into CERTYFIKATY (nazwa_cer, numer_cer, id_mas_cer) values ('CE', "
        "'ISO-9', " +
        a + ")");
    db().execute("insert into LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok) values (" + a +
                 ", 'Hala A', 'Tak'), (" + b + ", 'Hala B', 'Tak')");
    db().execute("insert into NAPRAWY (id_mas_nap, przyczyna_uszkodzenia_nap) values (" + b +
                 ", 'Zatarcie')");
    QImage photo(40, 20, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPG");
    // The JPEG bytes are bound as a parameter because binary data cannot be pasted into the
    // statement text the way the ids are.
    platform::db::Params p;
    p.insert(QStringLiteral(":F"), jpeg);
    db().execute("insert into MASZYNY_FOTO (ID_MFO, FOTO) values (" + a + ", :F)", p);

    TfrMasPrn print(nullptr, nullptr);
    print.LoadById(" ID_MAS in ( " + a + "," + b + " ) ");
    const QString pdf = home.file(QStringLiteral("rejestr.pdf"));
    print.SavePdf(pdf);
    const QStringList pages = reporttest::pdfPages(pdf);
    // This has to stop the test, since the loop below indexes pages 0 and 1 directly.
    ASSERT_EQ(pages.size(), 2) << pages.join("\n----\n").toStdString();
    struct Expect {
        QStringList present;
        QStringList absent;
    };
    // Features only where the machine has a value ("Masa" is blank), in their order.
    const Expect expect[] = {
        {{"REJESTR MASZYNY", "REJ-A", "CECHY", "Moc", "5 kW", "CERTYFIKATY", "ISO-9", "LOKALIZACJE",
          "Hala A"},
         {"Masa", "Hala B", "NAPRAWY", "Zatarcie", "REJ-B"}},
        {{"REJESTR MASZYNY", "REJ-B", "LOKALIZACJE", "Hala B", "NAPRAWY", "Zatarcie", "Przyczyny"},
         {"Hala A", "CECHY", "CERTYFIKATY", "REJ-A"}}};
    for (int page = 0; page < 2; ++page) {
        for (const QString& text : expect[page].present)
            EXPECT_TRUE(pages[page].contains(text)) << page << " " << text.toStdString();
        for (const QString& text : expect[page].absent)
            EXPECT_FALSE(pages[page].contains(text)) << page << " " << text.toStdString();
    }

    // The photo on the first machine's page only.
    const Document document = print.Prepare();
    // Counts only image elements that hold a picture, so an image element with a null image does
    // not pass for a printed photo.
    const auto photos = [&](int page) {
        const QVector<Element>& elements = document.elements(page);
        return std::count_if(elements.begin(), elements.end(), [](const Element& e) {
            return e.type == Element::Type::Image && !e.image.isNull();
        });
    };
    EXPECT_EQ(photos(0), 1);
    EXPECT_EQ(photos(1), 0);
}

// Code 39 of a label read back from its bars: each character nine elements (bars and
// spaces alternating, three wide) and a narrow gap; wide is twice narrow.
QString decodeCode39(const QVector<QRectF>& bars, double* ratio) {
    // In each pattern '1' is a wide element and '0' a narrow one, read from left to right. Even
    // positions are bars and odd positions are spaces, the order in which the widths are collected
    // below.
    static const std::pair<char, const char*> table[] = {
        {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
        {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
        {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
        {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
        {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
        {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
        {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
        {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
        {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
        {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'*', "010010100"},
        {'$', "010101000"}, {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}};
    QVector<double> widths;
    // Bars and the gaps between them go into one list, so n bars give 2n - 1 widths with the bars
    // at even indices. The label *M-001* has 7 characters of 5 bars, so 35 bars and 69 widths. The
    // bars must arrive sorted by their left edge, or the gaps come out wrong.
    for (int i = 0; i < bars.size(); ++i) {
        if (i > 0)
            widths << bars[i].left() - bars[i - 1].right();
        widths << bars[i].width();
    }
    // Without bars there is no smallest width to dereference. The ratio is then left as the caller
    // set it.
    if (widths.isEmpty())
        return QString();
    // The narrowest element serves as the unit, so the decoding does not depend on the printed
    // scale. The cut at 1.5 units lies halfway between narrow (1) and wide (2).
    const double narrow = *std::min_element(widths.begin(), widths.end());
    *ratio = *std::max_element(widths.begin(), widths.end()) / narrow;
    QString text;
    // Nine widths make a character and the tenth is the gap after it, hence the step of 10. The
    // last character has no gap: with 69 widths the last start is 60, and 60 + 9 still fits.
    for (int start = 0; start + 9 <= widths.size(); start += 10) {
        QByteArray pattern;
        for (int k = start; k < start + 9; ++k)
            pattern += widths[k] > 1.5 * narrow ? '1' : '0';
        // A pattern missing from the table stays '?', so a misprinted character shows in the
        // compared text and is not dropped.
        char decoded = '?';
        for (const auto& [c, code] : table) {
            if (pattern == code)
                decoded = c;
        }
        text += QLatin1Char(decoded);
    }
    return text;
}

TEST_F(MachinePrintsTest, LabelsCarryTheCodeAndNameOverACode39OfTheBarCode) {
    struct Case {
        QString barCode;
        QString bars;         // the symbol read back, start and stop included; empty: none
        QString textInstead;  // printed in place of the bars
    };
    // The last two cases print no bars: an empty code is stored as NULL, and a code with letters
    // outside the table above is printed as plain text.
    const Case cases[] = {{"M-001", "*M-001*", ""},
                          {"AB CD.$/+%", "*AB CD.$/+%*", ""},
                          {"7390", "*7390*", ""},
                          {"", "", ""},
                          {"ŁÓDŹ", "", "ŁÓDŹ"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barCode.toStdString());
        // Each case adds a machine under a new code and none is removed, so n is also the number
        // of labels expected in the last check.
        const QString code = QStringLiteral("ETK-%1").arg(++n);
        const QString id = machine(code, 0, "kod_kreskowy_mas",
                                   c.barCode.isEmpty() ? "NULL" : "'" + c.barCode + "'");
        TfrMasKodKresPrn labels(nullptr);
        const Document document = labels.Prepare(" ID_MAS IN ( " + id + " ) ");
        ASSERT_EQ(document.pageCount(), 1);
        QVector<QRectF> bars;
        for (const Element& e : document.elements(0)) {
            if (e.type == Element::Type::Box && e.background == QColor(Qt::black))
                bars << e.rect;
        }
        // The document's elements are not assumed to come in reading order, and decodeCode39 needs
        // neighbouring bars next to each other.
        std::sort(bars.begin(), bars.end(),
                  [](const QRectF& l, const QRectF& r) { return l.left() < r.left(); });
        double ratio = 0;
        EXPECT_EQ(decodeCode39(bars, &ratio), c.bars);
        if (!c.bars.isEmpty()) {
            EXPECT_NEAR(ratio, 2.0, 0.05);
            // 129 x 68 pixels under the 28 mm label's caption.
            const double right = std::max_element(bars.begin(), bars.end(), [](auto& l, auto& r) {
                                     return l.right() < r.right();
                                 })->right();
            // At 96 pixels to the inch, 129 pixels are 129 * 25.4 / 96 = 34.13 mm; the 0.01
            // absorbs rounding. The bars are sorted by left edge, so the first one marks the start
            // of the symbol.
            EXPECT_LE(right - bars.first().left(), 129 * 25.4 / 96 + 0.01);
        }
        const QStringList texts = document.pageTexts(0);
        EXPECT_TRUE(texts.join(' ').contains("(" + code + ")  Maszyna " + code))
            << texts.join('|').toStdString();
        if (!c.textInstead.isEmpty()) {
            EXPECT_TRUE(texts.contains(c.textInstead)) << texts.join('|').toStdString();
        }
    }

    // Several machines: one label each, stacked down one page.
    TfrMasKodKresPrn labels(nullptr);
    // The condition matches the machines of all five cases, including those without bars, which
    // still get a caption.
    const Document all = labels.Prepare(" ID_MAS > 0 ");
    ASSERT_EQ(all.pageCount(), 1);
    const QString texts = all.pageTexts(0).join(' ');
    for (int i = 1; i <= n; ++i)
        EXPECT_TRUE(texts.contains(QStringLiteral("(ETK-%1)").arg(i))) << texts.toStdString();
}

}  // namespace
