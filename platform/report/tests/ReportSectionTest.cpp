// Detail sections and sub-reports under the rows of a report, and pictures per row.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/tests/ReportTestSupport.h"

using namespace platform::report;
using reporttest::PdfFixture;

namespace {

// Machine 2 has no features, which makes it the case of a master row with an empty section.
ReportData machines() {
    return ReportData({"ID_MAS", "KOD_MAS"}, {{"1", "TOK-1"}, {"2", "FRE-2"}, {"3", "PRA-3"}});
}

// Features of machines 1 and 3, in an order that is not the machines'.
ReportData features() {
    // The row with an empty key must never be printed under a machine. Machine 1 has quantities 2
    // and 3, so its footer shows 5.
    return ReportData({"ID_MAS", "CECHA", "ILOSC"}, {{"3", "Nacisk 40 t", "1"},
                                                     {"1", "Rozstaw kłów 1000", "2"},
                                                     {"", "Bez maszyny", "7"},
                                                     {"1", "Moc 5,5 kW", "3"}});
}

// The band and texts of every record, as "Kind: cell | cell".
QStringList recordLines(const Document& document) {
    // Indexed by the numeric value of the record's band, so the order must follow that
    // enumeration, and a new band needs its name added here.
    static const char* names[] = {"PageHeader",   "Title",       "ColumnHeader", "GroupHeader",
                                  "Detail",       "GroupFooter", "Summary",      "PageFooter",
                                  "DetailHeader", "DetailFooter"};
    QStringList lines;
    for (const ExportRecord& record : document.records()) {
        lines << QString::fromLatin1(names[static_cast<int>(record.band)]) + QStringLiteral(": ") +
                     record.cells.join(QStringLiteral(" | "));
    }
    return lines;
}

Report machineReport() {
    Report report;
    report.setData(machines());
    report.detail().field(QStringLiteral("KOD_MAS"), 0, 0, 40);
    // addDetail returns a reference to the section held by the report, so everything set through
    // it below travels with the returned report.
    DetailSection& section = report.addDetail(QStringLiteral("fdbCechy"));
    section.setData(features(), QStringLiteral("ID_MAS"), QStringLiteral("ID_MAS"));
    section.header().text(QStringLiteral("CECHY"), 0, 0, 30).bold();
    // Evaluated for each master row: context.master() is the machines' data and masterRow() the
    // current row in it, so the header names the machine it stands under.
    section.header().function(
        [](const BandContext& context) {
            return context.master()->text(context.masterRow(), QStringLiteral("KOD_MAS"));
        },
        30, 0, 30);
    // The column titles join the section's header band, which is why the header exports as one
    // record, "CECHY | TOK-1 | Cecha | Ilość". The sum goes to the section's footer and covers
    // only the rows of the current machine.
    section.addColumns(
        {{QStringLiteral("Cecha"), QStringLiteral("CECHA"), 60},
         {QStringLiteral("Ilość"), QStringLiteral("ILOSC"), 20, Qt::AlignRight, Summary::Sum}},
        100, 10, 5);
    return report;
}

TEST(ReportSections, LinkedRowsPrintUnderTheirMasterRowWithHeaderAndFooter) {
    Report report = machineReport();
    // Linked rows keep the order of the detail data, so Rozstaw comes before Moc. FRE-2 has no
    // linked rows and prints neither header nor footer.
    EXPECT_EQ(recordLines(report.layout()),
              (QStringList{"Detail: TOK-1", "DetailHeader: CECHY | TOK-1 | Cecha | Ilość",
                           "Detail: Rozstaw kłów 1000 | 2", "Detail: Moc 5,5 kW | 3",
                           "DetailFooter: 5", "Detail: FRE-2", "Detail: PRA-3",
                           "DetailHeader: CECHY | PRA-3 | Cecha | Ilość", "Detail: Nacisk 40 t | 1",
                           "DetailFooter: 1"}));

    // A section that prints when empty, and one computed per master row, nested under a
    // section row.
    report.sections().front().setPrintIfEmpty(true);
    DetailSection& nested = report.sections().front().addDetail(QStringLiteral("fdbUwagi"));
    // The master here is the feature data of the enclosing section, not the machines. An empty
    // ReportData prints nothing, so only the "Moc" row gets a line below it.
    nested.setRows([](const ReportData& master, int row) {
        const QString feature = master.text(row, QStringLiteral("CECHA"));
        return feature.startsWith(QStringLiteral("Moc"))
                   ? ReportData({"UWAGA"}, {{QStringLiteral("sprawdzić ") + feature}})
                   : ReportData();
    });
    nested.detail().field(QStringLiteral("UWAGA"), 20, 0, 60);
    const QStringList lines = recordLines(report.layout());
    // Skips TOK-1, its section header and the Rozstaw row. The nested line follows its parent row
    // directly, before the footer, and FRE-2 now shows a header and a footer with the sum 0.
    EXPECT_EQ(lines.mid(3, 6),
              (QStringList{"Detail: Moc 5,5 kW | 3", "Detail: sprawdzić Moc 5,5 kW",
                           "DetailFooter: 5", "Detail: FRE-2",
                           "DetailHeader: CECHY | FRE-2 | Cecha | Ilość", "DetailFooter: 0"}));
}

TEST(ReportSections, RowsForLinksByKeyText) {
    DetailSection section;
    section.setData(features(), QStringLiteral("ID_MAS"), QStringLiteral("ID_MAS"));
    // The result holds zero-based row numbers in the detail data: key "1" is found in rows 1 and 3
    // of features().
    EXPECT_EQ(section.rowsFor(machines(), 0).rows, (QVector<int>{1, 3}));
    EXPECT_TRUE(section.rowsFor(machines(), 1).rows.isEmpty());
    // An empty master key links nothing, not the detail rows without a key.
    EXPECT_TRUE(section.rowsFor(ReportData({"ID_MAS"}, {{""}}), 0).rows.isEmpty());
    // A section that was given no data has no rows for any master row, and asking for them is not
    // an error.
    EXPECT_TRUE(DetailSection().rowsFor(machines(), 0).rows.isEmpty());
}

// Inside a master row the sub-report's title and column titles export as DetailHeader and its
// grand total as DetailFooter, while its groups keep their own header and footer records.
TEST(ReportSections, SubReportLaysOutItsOwnBandsForTheLinkedRows) {
    Report sub;
    sub.title().text(QStringLiteral("NAPRAWY"), 0, 0, 40).bold();
    sub.addGroup(QStringLiteral("ROK")).header().field(QStringLiteral("ROK"), 0, 0, 20);
    sub.addColumns(
        {{QStringLiteral("Opis"), QStringLiteral("OPIS"), 60},
         {QStringLiteral("Koszt"), QStringLiteral("KOSZT"), 20, Qt::AlignRight, Summary::Sum, 2}},
        120);
    // The filter acts before grouping and summing: the cancelled row with 99 appears neither in
    // the 2024 footer, 2,50, nor in the total, 10 + 2,5 = 12,50.
    sub.setRowFilter([](const ReportData& data, int row) {
        return data.text(row, QStringLiteral("OPIS")) != QStringLiteral("anulowana");
    });
    Report report;
    report.setData(machines());
    report.detail().field(QStringLiteral("KOD_MAS"), 0, 0, 40);
    // The two link columns may have different names: the first is looked up in the master data,
    // the second in the rows given here.
    report.addSubReport(QStringLiteral("fdbNaprawy"), sub)
        .setData(
            ReportData({"ID_MAS_NAP", "ROK", "OPIS", "KOSZT"}, {{"2", "2023", "Pasek", "10"},
                                                                {"2", "2024", "anulowana", "99"},
                                                                {"2", "2024", "Łożysko", "2,5"},
                                                                {"3", "2024", "Zawór", "4"}}),
            QStringLiteral("ID_MAS"), QStringLiteral("ID_MAS_NAP"));
    const QStringList lines = recordLines(report.layout());
    // TOK-1 has no repairs, so its line is followed at once by FRE-2, without a sub-report title.
    EXPECT_EQ(lines.mid(0, 10),
              (QStringList{"Detail: TOK-1", "Detail: FRE-2", "DetailHeader: NAPRAWY",
                           "DetailHeader: Opis | Koszt", "GroupHeader: 2023",
                           "Detail: Pasek | 10,00", "GroupFooter: 10,00", "GroupHeader: 2024",
                           "Detail: Łożysko | 2,50", "GroupFooter: 2,50"}));
    // Record 11 is the line of PRA-3, so its sub-report starts at record 12, with a total that
    // begins again from zero.
    EXPECT_EQ(lines.value(10), QStringLiteral("DetailFooter: 12,50"));
    EXPECT_EQ(lines.value(12), QStringLiteral("DetailHeader: NAPRAWY"));
    EXPECT_EQ(lines.last(), QStringLiteral("DetailFooter: 4,00"));
}

TEST_F(PdfFixture, LongSectionRepeatsItsHeaderAndKeepsItWithTheFirstRow) {
    QList<QStringList> rows;
    for (int i = 1; i <= 90; ++i) {
        rows.append({"1", QStringLiteral("Pozycja %1").arg(i)});
    }
    Report report;
    report.setData(ReportData({"ID_MAS", "KOD_MAS"}, {{"1", "TOK-1"}}));
    // The master row fills the first page up to a few millimetres above its bottom.
    report.detail().field(QStringLiteral("KOD_MAS"), 0, 0, 40);
    // This leaves 8 mm on the page. The 6 mm header alone would fit, but not together with the
    // first row, so both have to move to the next page.
    report.detail().setHeight(report.printableSize().height() - 8);
    DetailSection& section = report.addDetail(QStringLiteral("fdbPozycje"));
    section.setData(ReportData({"ID_MAS", "OPIS"}, rows), QStringLiteral("ID_MAS"),
                    QStringLiteral("ID_MAS"));
    section.header().text(QStringLiteral("POZYCJE"), 0, 0, 40).bold();
    section.header().setHeight(6);
    section.detail().field(QStringLiteral("OPIS"), 0, 0, 60);
    const Document document = report.layout();
    ASSERT_EQ(document.pageCount(), 3);
    // Pages count from 0: the master row is alone on page 0, and the 90 section rows run over
    // pages 1 and 2, each of which must open with the header.
    EXPECT_FALSE(document.pageTexts(0).contains(QStringLiteral("POZYCJE")));
    for (int page = 1; page < 3; ++page) {
        EXPECT_EQ(document.pageTexts(page).value(0), QStringLiteral("POZYCJE")) << page;
    }
    EXPECT_EQ(document.pageTexts(1).value(1), QStringLiteral("Pozycja 1"));
    // The exports have the header once.
    EXPECT_EQ(recordLines(document).count(QStringLiteral("DetailHeader: POZYCJE")), 1);

    // The reference still points into the report after layout(), so the change takes effect in the
    // next layout, while the earlier document stays as it was.
    section.setRepeatHeader(false);
    const Document once = report.layout();
    ASSERT_EQ(once.pageCount(), 3);
    EXPECT_NE(once.pageTexts(2).value(0), QStringLiteral("POZYCJE"));
    // The search is case-sensitive, so the rows' "Pozycja" texts are not counted, only the
    // heading.
    EXPECT_EQ(pdfOf(once).join(QString()).count(QStringLiteral("POZYCJE")), 1);
}

// Encodes a plain picture of the given size in memory. The buffer writes straight into bytes,
// which is declared first and so outlives it.
QByteArray png(const QColor& color, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Returns the pictures placed on one page, in element order; a page without pictures gives an
// empty list.
QVector<QImage> imagesOf(const Document& document, int page) {
    QVector<QImage> images;
    for (const Element& element : document.elements(page)) {
        if (element.type == Element::Type::Image) {
            images.append(element.image);
        }
    }
    return images;
}

TEST_F(PdfFixture, PicturePerRowFromBlobOrFile) {
    // The file's 30 by 20 size differs from the 40 by 10 blob, so the size alone tells which
    // source a page used.
    ASSERT_TRUE(QImage::fromData(png(Qt::blue, 30, 20)).save(path(QStringLiteral("plik.png"))));
    platform::db::ResultSet rows;
    rows.names = QStringList{"KOD_MAS", "FOTO"};
    rows.kinds = {platform::db::ColumnKind::Text, platform::db::ColumnKind::Blob};
    // Four kinds of value in one column: PNG bytes, the name of an existing file, null, and the
    // name of a file that does not exist. Names are resolved against the image folder set below.
    rows.rows = {{QVariant(QStringLiteral("A")), QVariant(png(Qt::red, 40, 10))},
                 {QVariant(QStringLiteral("B")), QVariant(QStringLiteral("plik.png"))},
                 {QVariant(QStringLiteral("C")), QVariant()},
                 {QVariant(QStringLiteral("D")), QVariant(QStringLiteral("brak.png"))}};
    Report report;
    report.setData(ReportData(rows)).setImageFolder(dir.path());
    // Each row has its own key and each group starts a page, so page n shows row n and the
    // pictures can be checked row by row.
    report.addGroup(QStringLiteral("KOD_MAS")).setNewPage(true);
    report.detail().field(QStringLiteral("KOD_MAS"), 0, 0, 20);
    report.detail().imageField(QStringLiteral("FOTO"), 30, 0, 80, 40);
    const Document document = report.layout();
    ASSERT_EQ(document.pageCount(), 4);
    ASSERT_EQ(imagesOf(document, 0).size(), 1);
    // The element keeps the picture at its own pixel size; the 80 by 40 field does not change the
    // stored image.
    EXPECT_EQ(imagesOf(document, 0)[0].size(), QSize(40, 10));
    ASSERT_EQ(imagesOf(document, 1).size(), 1);
    EXPECT_EQ(imagesOf(document, 1)[0].size(), QSize(30, 20));
    // No picture, or a file that is not there: the page prints without one.
    EXPECT_TRUE(imagesOf(document, 2).isEmpty());
    EXPECT_TRUE(imagesOf(document, 3).isEmpty());
    EXPECT_EQ(document.pageTexts(3), QStringList{"D"});
}

}  // namespace
