/*
 * Checks that workbooks written by WorkbookWriter come back through WorkbookReader with the same
 * sheets, values and texts, and that both classes throw WorkbookError for what they cannot accept.
 * Each fixture test works in its own temporary folder. Some tests write a workbook, close it and
 * read it back; others build a package part by part with libzip, so that the reader meets layouts
 * and damage the writer would not produce. The order matters throughout: the target file gets its
 * new content at close, so a reader is opened on a written file after that call.
 */
#include <gtest/gtest.h>
#include <zip.h>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "tests/support/QtPrinters.h"

using platform::files::WorkbookError;
using platform::files::WorkbookReader;
using platform::files::WorkbookWriter;

namespace {

class WorkbookTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // A package of the given parts, written by libzip directly.
    QString package(const QString& name, const QList<QPair<QByteArray, QByteArray>>& parts) {
        int code = 0;
        // ZIP_TRUNCATE discards an archive already under this name, so the package holds the given
        // parts alone.
        zip_t* archive =
            zip_open(QFile::encodeName(path(name)).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        EXPECT_NE(archive, nullptr);
        for (const auto& [part, content] : parts) {
            // libzip neither copies nor frees the bytes given with a last argument of 0, and reads
            // them when zip_close writes the archive. The list holds a reference to each part, so
            // the pointer taken from it stays valid until then, even when the list itself grows.
            buffers.append(content);
            zip_source_t* source =
                zip_source_buffer(archive, buffers.last().constData(), buffers.last().size(), 0);
            // With ZIP_FL_OVERWRITE a part name given twice replaces the earlier entry instead of
            // failing.
            EXPECT_GE(zip_file_add(archive, part.constData(), source, ZIP_FL_OVERWRITE), 0);
        }
        EXPECT_EQ(zip_close(archive), 0);
        return path(name);
    }

    // One part of a written package.
    QByteArray part(const QString& file, const char* name) {
        int code = 0;
        zip_t* archive = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &code);
        if (archive == nullptr) {
            // An archive that does not open and a part that is not in it both give empty bytes, so
            // a check on the content fails instead of crashing.
            return {};
        }
        QByteArray bytes;
        if (zip_file_t* entry = zip_fopen(archive, name, 0)) {
            char buffer[4096];
            zip_int64_t n = 0;
            // zip_fread returns 0 at the end of the entry and a negative value on an error; either
            // one ends the loop.
            while ((n = zip_fread(entry, buffer, sizeof buffer)) > 0) {
                bytes.append(buffer, static_cast<int>(n));
            }
            zip_fclose(entry);
        }
        // The archive was only read, so it is discarded, which frees it without writing anything
        // back.
        zip_discard(archive);
        return bytes;
    }

    QTemporaryDir dir;
    QList<QByteArray> buffers;
};

TEST_F(WorkbookTest, WrittenCellsReadBackWithTheirTypes) {
    const QString file = path(QStringLiteral("maszyny.xlsx"));
    {
        // The writer lives in its own block, so it is closed and destroyed before the reader opens
        // the file.
        WorkbookWriter writer(file);
        writer.addSheet(QStringLiteral("Maszyny"));
        writer.writeHeader(0, {"Nazwa", "Wartość", "Zakup", "Przegląd", "Sprawna", "Uwagi"});
        writer.setColumnWidth(0, 30);
        writer.writeText(1, 0, QStringLiteral("Tokarka \"TUR\" <50>"));
        writer.writeNumber(1, 1, 12.5);
        writer.writeDate(1, 2, QDate(2024, 3, 5));
        writer.writeDateTime(1, 3, QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
        writer.writeBoolean(1, 4, true);
        writer.writeValue(2, 0, QStringLiteral("Prasa"));
        writer.writeValue(2, 1, 1234567.25);
        // This date and the null below are the edge cases of writeValue: the date must come back
        // as text, and the null must not lengthen the row. Column 3 is skipped on purpose, to
        // leave a gap between filled cells.
        writer.writeValue(2, 2, QDate(1899, 6, 1));
        writer.writeValue(2, 4, false);
        writer.writeValue(2, 5, QVariant());
        writer.addSheet(QStringLiteral("Części"));
        // The fourth argument must not change the text read back: the cell is still expected as
        // "3" further down, without decimals.
        writer.writeNumber(0, 0, 3, 2);
        EXPECT_FALSE(QFile::exists(file));
        writer.close();
    }

    const WorkbookReader reader(file);
    EXPECT_EQ(reader.sheetNames(), (QStringList{"Maszyny", "Części"}));
    // Sheets are found without regard to case, and an unknown name gives -1 instead of an
    // exception.
    EXPECT_EQ(reader.sheetIndex(QStringLiteral("części")), 1);
    EXPECT_EQ(reader.sheetIndex(QStringLiteral("Brak")), -1);
    const QList<QVariantList>& cells = reader.cells(0);
    ASSERT_EQ(cells.size(), 3);
    // QList::value gives an invalid QVariant for a column past the end, so a row that is too short
    // fails the comparison instead of stopping the whole run.
    EXPECT_EQ(cells[1].value(1).typeId(), QMetaType::Double);
    EXPECT_EQ(cells[1].value(2), QVariant(QDate(2024, 3, 5)));
    EXPECT_EQ(cells[1].value(3), QVariant(QDateTime(QDate(2024, 3, 5), QTime(14, 30))));
    EXPECT_EQ(cells[1].value(4), QVariant(true));

    const QList<QStringList> rows = reader.rows(0);
    // rows() turns the typed cells into text: 12.5 gets a decimal comma by default, dates take the
    // ISO order, and booleans become "True" or "False".
    EXPECT_EQ(rows[0], (QStringList{"Nazwa", "Wartość", "Zakup", "Przegląd", "Sprawna", "Uwagi"}));
    EXPECT_EQ(rows[1], (QStringList{"Tokarka \"TUR\" <50>", "12,5", "2024-03-05",
                                    "2024-03-05 14:30:00", "True"}));
    // Excel has no dates before 1900: that one is kept as its text; nothing for a null.
    EXPECT_EQ(rows[2], (QStringList{"Prasa", "1234567,25", "1899-06-01", "", "False"}));
    // The second argument replaces the default comma as the decimal separator; a whole number
    // shows none.
    EXPECT_EQ(reader.rows(1, QLatin1Char('.')), (QList<QStringList>{{"3"}}));

    const QString sheet = QString::fromUtf8(part(file, "xl/worksheets/sheet1.xml"));
    // Column 0 of the writer is column 1 in the file. The pattern leaves out the closing quote, so
    // a width stored with a fraction, such as 30.7, matches too.
    static const QRegularExpression width(QStringLiteral("<col min=\"1\" max=\"1\" width=\"30"));
    EXPECT_TRUE(sheet.contains(width)) << sheet.toStdString();
}

TEST_F(WorkbookTest, WriterRefusesWhatExcelCannotHold) {
    WorkbookWriter writer(path(QStringLiteral("zle.xlsx")));
    EXPECT_THROW(writer.writeText(0, 0, QStringLiteral("x")), WorkbookError);  // no sheet yet
    writer.addSheet(QStringLiteral("Dane"));
    // Each name breaks one rule: "dane" equals the existing "Dane" when case is ignored, two hold
    // forbidden characters, one has 32 characters where 31 is the limit, one starts with an
    // apostrophe and one is empty.
    const QString names[] = {"dane", "A[1]", "Raport:1", QString(32, QLatin1Char('x')), "'Ala", ""};
    for (const QString& name : names) {
        EXPECT_THROW(writer.addSheet(name), WorkbookError) << name.toStdString();
    }
    // Rows and columns count from 0, so the last valid ones are 1048575 and 16383; both calls here
    // go one past the end.
    EXPECT_THROW(writer.writeText(1048576, 0, QStringLiteral("x")), WorkbookError);
    EXPECT_THROW(writer.writeNumber(0, 16384, 1), WorkbookError);
    EXPECT_THROW(writer.writeText(0, 0, QString(32768, QLatin1Char('a'))), WorkbookError);
    // The refused names must leave no trace in the list of sheets.
    EXPECT_EQ(writer.sheetNames(), QStringList{"Dane"});
    // 32767 characters is the longest text a cell takes. Together with the refusal of 32768 above,
    // this pins the limit from both sides.
    writer.writeText(0, 0, QString(32767, QLatin1Char('a')));
    writer.close();
    // Closing is final: neither a new sheet nor a second close is accepted afterwards.
    EXPECT_THROW(writer.addSheet(QStringLiteral("Po")), WorkbookError);
    EXPECT_THROW(writer.close(), WorkbookError);
}

TEST_F(WorkbookTest, FileAppearsOnlyWhenClosed) {
    const QString file = path(QStringLiteral("raport.xlsx"));
    {
        // The block ends the life of this QFile, which flushes and closes it before a writer is
        // given the same path.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stary plik");
    }
    {
        WorkbookWriter writer(file);
        writer.addSheet(QStringLiteral("Porzucony"));
        writer.writeText(0, 0, QStringLiteral("x"));
    }
    // A writer dropped without close leaves the old file and nothing beside it.
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("stary plik"));
    old.close();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"raport.xlsx"});

    {
        WorkbookWriter writer(file);
        EXPECT_THROW(writer.close(), WorkbookError);  // a workbook needs a sheet
    }
    WorkbookWriter writer(file);
    writer.addSheet(QStringLiteral("Nowy"));
    writer.close();
    EXPECT_EQ(WorkbookReader(file).sheetNames(), QStringList{"Nowy"});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"raport.xlsx"});

    // A missing folder is reported by the constructor already, not later at close, so a caller
    // learns of it before writing any cells.
    EXPECT_THROW(WorkbookWriter(path(QStringLiteral("brak/raport.xlsx"))), WorkbookError);
}

TEST(WorkbookSheetName, BecomesAcceptable) {
    // keepEnd is the number of characters at the end of the name that must survive when it is
    // shortened to 31. The long sample has 33 characters: with keepEnd 16 the first 15 are joined
    // to the last 16, so the whole "_20240305_143000" stays; with 0 the first 31 are kept and the
    // time loses its last two digits.
    struct Case {
        QString wanted;
        int keepEnd;
        QString expected;
    };
    const Case cases[] = {
        {"Koszty", 0, "Koszty"},
        {"Raport: 1/2 [x]*?", 0, "Raport_ 1_2 _x___"},
        {"'Magazyn'", 0, "Magazyn"},
        {"", 0, "Arkusz"},
        {"qPowPowiadomienia_20240305_143000", 16, "qPowPowiadomien_20240305_143000"},
        {"qPowPowiadomienia_20240305_143000", 0, "qPowPowiadomienia_20240305_1430"},
    };
    for (const Case& c : cases) {
        const QString name = WorkbookWriter::validSheetName(c.wanted, c.keepEnd);
        EXPECT_EQ(name, c.expected);
        EXPECT_LE(name.size(), 31);
    }
}

const QByteArray kContentTypes =
    "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/"
    "content-types\"/>";
// The first step the reader takes in a package: this relationship leads to xl/workbook.xml. The
// handmade packages below share it, so they must put their workbook part at that path.
const QByteArray kRootRels =
    "<?xml version=\"1.0\"?><Relationships "
    "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
    "relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";

TEST_F(WorkbookTest, ReaderFollowsTheWorkbooksOwnParts) {
    // As other programs write workbooks: relationships with absolute targets, rich and
    // phonetic shared strings, inline strings, gaps, a custom date format, 1904 dates.
    const QByteArray workbook =
        "<?xml version=\"1.0\"?><workbook "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<workbookPr date1904=\"1\"/><sheets><sheet name=\"Import\" sheetId=\"1\" r:id=\"rId7\"/>"
        "<sheet name=\"Pusty\" sheetId=\"2\" r:id=\"rId8\"/></sheets></workbook>";
    // A target with a leading slash counts from the root of the package, one without it from the
    // folder of the workbook part. Thus "worksheets/pusty.xml" means xl/worksheets/pusty.xml.
    const QByteArray rels =
        "<?xml version=\"1.0\"?><Relationships "
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"/xl/worksheets/dane.xml\"/>"
        "<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/worksheet\" Target=\"worksheets/pusty.xml\"/>"
        "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/sharedStrings\" Target=\"napisy.xml\"/>"
        "<Relationship Id=\"rId10\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
        "relationships/styles\" Target=\"style.xml\"/></Relationships>";
    // Cells refer to these strings by position from 0. The second is made of two runs that join to
    // "Śruba M6 " with its trailing space kept, while the phonetic text "x" in rPh must not be
    // added.
    const QByteArray strings =
        "<?xml version=\"1.0\"?><sst><si><t>kod części</t></si>"
        "<si><r><t>Śruba </t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">M6 </t></r>"
        "<rPh><t>x</t></rPh></si></sst>";
    // The s attribute of a cell is an index into cellXfs. The xf inside cellStyleXfs must not be
    // counted, or each index would be off by one. So s="1" is the custom date, s="2" a number with
    // a quoted currency text, and s="3" the built-in format 22, a date with time.
    const QByteArray styles =
        "<?xml version=\"1.0\"?><styleSheet><numFmts><numFmt numFmtId=\"164\" "
        "formatCode=\"dd&quot;.&quot;mm&quot;.&quot;yyyy\"/><numFmt numFmtId=\"165\" "
        "formatCode=\"#,##0.00&quot; zł&quot;\"/></numFmts>"
        "<cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs>"
        "<cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"165\"/>"
        "<xf numFmtId=\"22\"/></cellXfs></styleSheet>";
    // B1 and the whole second row are missing, and the last row and its cells carry no addresses,
    // so their places follow from what came before: row 4, columns A and B. The formula cell in F3
    // is read by its stored value, and the error in G3 by its text.
    const QByteArray sheet =
        "<?xml version=\"1.0\"?><worksheet><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"inlineStr\"><is><t>ilość"
        "</t></is></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>1</v></c><c r=\"B3\" s=\"2\"><v>12.5</v></c>"
        "<c r=\"C3\" s=\"1\"><v>0</v></c><c r=\"D3\" s=\"3\"><v>1.5</v></c>"
        "<c r=\"E3\" t=\"b\"><v>1</v></c><c r=\"F3\" t=\"str\"><f>A1</f><v>kod części</v></c>"
        "<c r=\"G3\" t=\"e\"><v>#DIV/0!</v></c></row>"
        "<row><c><v>7</v></c><c><v>8</v></c></row>"
        "</sheetData></worksheet>";
    const QString file =
        package(QStringLiteral("obcy.xlsx"),
                {{"[Content_Types].xml", kContentTypes},
                 {"_rels/.rels", kRootRels},
                 {"xl/workbook.xml", workbook},
                 {"xl/_rels/workbook.xml.rels", rels},
                 {"xl/worksheets/dane.xml", sheet},
                 {"xl/worksheets/pusty.xml", "<worksheet><sheetData/></worksheet>"},
                 {"xl/napisy.xml", strings},
                 {"xl/style.xml", styles}});
    const WorkbookReader reader(file);
    EXPECT_EQ(reader.sheetNames(), (QStringList{"Import", "Pusty"}));
    const QList<QStringList> rows = reader.rows(0);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"kod części", "", "ilość"}));
    EXPECT_TRUE(rows[1].isEmpty());
    // In the 1904 system day 0 is 1904-01-01, so C3 with 0 gives that date, and D3 with 1.5 gives
    // noon on the next day. The quoted currency text in the format of B3 does not become part of
    // the value.
    EXPECT_EQ(rows[2], (QStringList{"Śruba M6 ", "12,5", "1904-01-01", "1904-01-02 12:00:00",
                                    "True", "kod części", "#DIV/0!"}));
    EXPECT_EQ(rows[3], (QStringList{"7", "8"}));
    EXPECT_TRUE(reader.rows(1).isEmpty());
    // Index 2 is one past the last sheet and is refused, whereas the empty sheet at index 1 gives
    // an empty list.
    EXPECT_THROW(reader.cells(2), WorkbookError);
}

TEST_F(WorkbookTest, ReaderRefusesWhatIsNoWorkbook) {
    QFile text(path(QStringLiteral("tekst.xlsx")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("To nie jest skoroszyt.");
    text.close();
    const QString noWorkbook = package(QStringLiteral("archiwum.xlsx"), {{"dane.txt", "nic"}});
    // The sheet and sheets elements are never closed, so the package opens and its relationship
    // resolves, but parsing the workbook part fails.
    const QString brokenXml = package(
        QStringLiteral("zepsuty.xlsx"),
        {{"_rels/.rels", kRootRels},
         {"xl/workbook.xml", "<workbook><sheets><sheet name=\"A\" r:id=\"rId1\"></workbook>"}});
    for (const QString& file :
         {text.fileName(), noWorkbook, brokenXml, path(QStringLiteral("brak.xlsx"))}) {
        // The exception is expected from the constructor itself, so no reader object ever exists
        // for such a file.
        EXPECT_THROW(WorkbookReader reader(file), WorkbookError) << file.toStdString();
    }
}

// The fixture written once as .xls (by the template's script) and once as .xlsx reads the
// same texts.
TEST_F(WorkbookTest, XlsAndXlsxReadTheSameTexts) {
    // ZELM_FILES_FIXTURES must be defined as a string literal, because it is joined to the file
    // name at compile time.
    const QString xls = QStringLiteral(ZELM_FILES_FIXTURES "/odczyt.xls");
    const QString xlsx = path(QStringLiteral("odczyt.xlsx"));
    {
        WorkbookWriter writer(xlsx);
        writer.addSheet(QStringLiteral("Dane"));
        writer.writeText(0, 0, QStringLiteral("Zażółć gęślą jaźń"));
        writer.writeNumber(0, 1, 12.5);
        writer.writeNumber(0, 2, 3);
        writer.writeDate(0, 3, QDate(2024, 3, 5));
        // Row 1 and cell A3 are left unwritten, so both formats must show an empty row in the
        // middle and an empty text before "trzeci".
        writer.writeText(2, 1, QStringLiteral("trzeci"));
        writer.addSheet(QStringLiteral("Pusty"));
        writer.close();
    }
    for (const QString& file : {xls, xlsx}) {
        const WorkbookReader reader(file);
        EXPECT_EQ(reader.sheetNames(), (QStringList{"Dane", "Pusty"})) << file.toStdString();
        EXPECT_EQ(reader.sheetIndex(QStringLiteral("PUSTY")), 1);
        const QList<QStringList> rows = reader.rows(0);
        ASSERT_EQ(rows.size(), 3) << file.toStdString();
        EXPECT_EQ(rows[0], (QStringList{"Zażółć gęślą jaźń", "12,5", "3", "2024-03-05"}));
        EXPECT_TRUE(rows[1].isEmpty());
        EXPECT_EQ(rows[2], (QStringList{"", "trzeci"}));
        EXPECT_TRUE(reader.rows(1).isEmpty());
    }
}

TEST_F(WorkbookTest, ReaderRefusesDamagedAndHostileWorkbooks) {
    // Builds a package with one sheet and one table of shared strings from the two contents given.
    // It leaves out [Content_Types].xml and uses shortened relationship types, and the reader is
    // still expected to find both parts, as the first case below shows.
    const auto sheetPackage = [this](const QString& name, const QByteArray& sheet,
                                     const QByteArray& strings) {
        const QByteArray workbook =
            "<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" r:id=\"rId1\"/></sheets>"
            "</workbook>";
        const QByteArray rels =
            "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
            "Target=\"s.xml\"/><Relationship Id=\"rId2\" Type=\"x/sharedStrings\" "
            "Target=\"t.xml\"/></Relationships>";
        return package(name, {{"_rels/.rels", kRootRels},
                              {"xl/workbook.xml", workbook},
                              {"xl/_rels/workbook.xml.rels", rels},
                              {"xl/s.xml", sheet},
                              {"xl/t.xml", strings}});
    };
    const QByteArray oneString = "<sst><si><t>a</t></si></sst>";
    // A cell at the last address of a small sheet is read: the rows up to it fit the bound.
    const QString farCell =
        sheetPackage(QStringLiteral("daleko.xlsx"),
                     "<worksheet><sheetData><row r=\"1048576\"><c r=\"XFD1048576\" t=\"s\"><v>0</v>"
                     "</c></row></sheetData></worksheet>",
                     oneString);
    {
        const WorkbookReader reader(farCell);
        ASSERT_EQ(reader.cells(0).size(), 1048576);
        // XFD is column 24·676 + 6·26 + 4 = 16384, so its index from 0 is 16383.
        EXPECT_EQ(reader.rows(0).last().value(16383), QStringLiteral("a"));
    }
    // Far cells in many rows would need more slots than the bound allows.
    QByteArray wide = "<worksheet><sheetData>";
    // Each of the 400 rows holds one value in the last column, so rows filled up to it would take
    // 400 · 16384 = 6,553,600 slots.
    for (int r = 1; r <= 400; ++r)
        wide += QStringLiteral("<row r=\"%1\"><c r=\"XFD%1\"><v>1</v></c></row>").arg(r).toLatin1();
    wide += "</sheetData></worksheet>";
    const QString tooWide = sheetPackage(QStringLiteral("szeroki.xlsx"), wide, oneString);
    // The cell asks for shared string 5 while the table holds a single one, at index 0.
    const QString badIndex =
        sheetPackage(QStringLiteral("indeks.xlsx"),
                     "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>5</v></c></row>"
                     "</sheetData></worksheet>",
                     oneString);
    // A part that inflates past 100 MB (it packs to a few hundred kilobytes).
    const QString bomb = sheetPackage(
        QStringLiteral("bomba.xlsx"),
        "<worksheet><sheetData>" + QByteArray(101 * 1024 * 1024, ' ') + "</sheetData></worksheet>",
        oneString);
    // Drops the references to the part contents, among them the one of 101 MB. This is possible
    // only because package() has closed each archive, after which libzip no longer reads from
    // them.
    buffers.clear();
    // A text file under an .xlsx name, and the .xls fixture cut short.
    QFile text(path(QStringLiteral("tekst.xlsx")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("kod maszyny;nazwa maszyny\n");
    text.close();
    QFile xls(QStringLiteral(ZELM_FILES_FIXTURES "/odczyt.xls"));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    const QByteArray whole = xls.readAll();
    QFile cut(path(QStringLiteral("uciety.xls")));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // The first half keeps the start of the real .xls file, so the file still begins like one and
    // the damage lies in what is missing after it.
    cut.write(whole.left(whole.size() / 2));
    cut.close();
    for (const QString& file : {tooWide, badIndex, bomb, text.fileName(), cut.fileName()}) {
        EXPECT_THROW(WorkbookReader reader(file), WorkbookError) << file.toStdString();
    }
}

}  // namespace
