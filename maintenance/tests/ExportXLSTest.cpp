/*
 * Runs two grid-to-workbook exporters, a newer and an older one, against a small database and
 * reads the written .xlsx files back to compare sheets, headers and cells. The fixture builds the
 * database, a grid over its view and both exporters in one temporary folder. A test sets the grid
 * or exporter up, exports, then opens whatever WrittenFile names. That path changes with later
 * exports, so it has to be read before the next one. The clock is fixed because the time ends up
 * in sheet and file names.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "maintenance/TxExportXLS.h"
#include "maintenance/TxOldExportXLS.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/files/WorkbookReader.h"
#include "platform/grid/XDBGrid.h"
#include "tests/support/QtPrinters.h"

using maintenance::ExportWorkbookPath;
using maintenance::TxExportXLS;
using maintenance::TxOldExportXLS;
using platform::db::ColumnKind;
using platform::files::WorkbookReader;

namespace {

// Dated names below end in this moment written as 20240305_143000. It never advances, so repeated
// exports in one test meet the same name, which the collision checks rely on.
const QDateTime kNow(QDate(2024, 3, 5), QTime(14, 30, 0));

// A database with repairs and their saved query, an older grid showing them, and a folder
// for the workbooks.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        db.open(dir.filePath(QStringLiteral("maszyny.mdb")), true);
        // The three rows differ where exports can go wrong: row 1 has an apostrophe and a comma in
        // its text, row 2 a NULL cost, a NULL remark and a date with a time, row 3 an empty
        // remark. The flag -1 is read back as true and 0 as false. PUSTA stays empty for the cases
        // without rows.
        db.executeScript(QStringLiteral(
            "CREATE TABLE NAPRAWY (ID_NAP INTEGER PRIMARY KEY, OPIS TEXT, KOSZT REAL, "
            "DATA_NAP DATETIME, ZAKONCZONA BOOLEAN, UWAGI TEXT);"
            "CREATE TABLE PUSTA (ID INTEGER PRIMARY KEY, NAZWA TEXT);"
            "CREATE VIEW qNapNaprawy AS SELECT ID_NAP, OPIS, KOSZT, DATA_NAP, ZAKONCZONA, UWAGI "
            "FROM NAPRAWY;"
            "INSERT INTO NAPRAWY VALUES (1, 'Wymiana łożyska', 120.5, '2024-03-05', -1, "
            "'Pilne, '' w opisie');"
            "INSERT INTO NAPRAWY VALUES (2, 'Regulacja', NULL, '2024-03-06 14:30:00', 0, NULL);"
            "INSERT INTO NAPRAWY VALUES (3, 'Smarowanie', 15, '2024-02-01', -1, '');"));
        gridQuery(QStringLiteral("SELECT * FROM qNapNaprawy ORDER BY ID_NAP\n"));
        grid.AddColumn(QStringLiteral("ID_NAP"), QStringLiteral("Nr."));
        grid.AddColumn(QStringLiteral("OPIS"), QStringLiteral("Opis naprawy"));
        grid.AddColumn(QStringLiteral("KOSZT"), QStringLiteral(" Koszt: zł "));
        grid.AddColumn(QStringLiteral("DATA_NAP"), QStringLiteral("Data"));
        grid.AddColumn(QStringLiteral("ZAKONCZONA"), QStringLiteral("Zakończona"));
        grid.AddColumn(QStringLiteral("UWAGI"), QStringLiteral("Uwagi"));
        // ID_NAP is hidden so that exports from the grid have a column to leave out; five captions
        // remain.
        grid.SetColumnVisible(0, false);
        exporter.SetClock([] { return kNow; });
        exporter.SetSourceConnection(&db);
        // The older exporter gets a clock but no source, so it works from the grid alone until a
        // test gives it a data set.
        old.SetClock([] { return kNow; });
    }

    // Gives the grid both rows and statement text; the newer exporter later takes its WHERE and
    // ORDER BY from that text. The query is local and gone on return, while the tests go on using
    // the grid.
    void gridQuery(const QString& sql) {
        platform::db::Query query(&db);
        query.setSql(sql);
        query.open();
        grid.SetQuery(query);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // The pattern matches .xls and .xlsx but not maszyny.mdb in the same folder, so an empty list
    // means that no workbook was left behind.
    QStringList files() const { return QDir(dir.path()).entryList({"*.xls*"}, QDir::Files); }

    // Members are destroyed in reverse order: the exporter that points to db goes first, then the
    // grid, then db, and the folder holding the database file last. Keep this order when adding
    // members.
    QTemporaryDir dir;
    platform::db::Connection db;
    platform::grid::TXDBGrid grid;
    TxExportXLS exporter;
    TxOldExportXLS old;
};

TEST(ExportXLS, CaptionsBecomeColumnNames) {
    struct Case {
        QString caption;
        QString cleaned;     // TxExportXLS: removed and trimmed
        QString oldCleaned;  // the older component does not trim
    };
    // The characters + - . : and the apostrophe are dropped, while brackets, %, / and _ stay. "
    // Koszt: zł " loses its colon in both components, but only the newer one also strips the outer
    // spaces, giving "Koszt zł".
    const Case cases[] = {{"Nr Inw.", "Nr Inw", "Nr Inw"},
                          {"E-mail", "Email", "Email"},
                          {" Koszt: zł ", "Koszt zł", " Koszt zł "},
                          {"\tNazwa'\n", "Nazwa", "\tNazwa\n"},
                          {"+-.:'", "", ""},
                          {"Ilość [%] / h_1", "Ilość [%] / h_1", "Ilość [%] / h_1"}};
    for (const Case& c : cases) {
        EXPECT_EQ(TxExportXLS::xUsunZnakiSpecjalne(c.caption), c.cleaned);
    }
    // The older component's header, through an export.
    QTemporaryDir dir;
    platform::grid::TXDBGrid grid;
    platform::db::ResultSet rows;
    // One row with one field is enough: every grid column added below reads field A, so each
    // caption gets its own column holding the same "x".
    rows.names = {"A"};
    rows.kinds = {ColumnKind::Text};
    rows.rows = {{QStringLiteral("x")}};
    grid.SetResult(rows);
    for (const Case& c : cases) {
        grid.AddColumn(QStringLiteral("A"), c.caption);
    }
    TxOldExportXLS old;
    old.SetFilePath(dir.filePath(QStringLiteral("naglowki.xlsx")));
    ASSERT_TRUE(old.ExportFromGrid(&grid, QStringLiteral("Arkusz"), false));
    QStringList expected;
    for (const Case& c : cases) {
        expected.append(c.oldCleaned);
    }
    EXPECT_EQ(WorkbookReader(old.WrittenFile()).rows(0).value(0), expected);

    // A caption made only of removed characters leaves its header cell empty; the column's
    // values are written all the same.
    TxExportXLS exporter;
    ASSERT_EQ(exporter.ExportFromGridDirectly(&grid, dir.filePath(QStringLiteral("nowe.xlsx")),
                                              QStringLiteral("Arkusz"), false),
              0);
    const QList<QStringList> rowsWritten = WorkbookReader(exporter.WrittenFile()).rows(0);
    // One header row and one data row. The assertion also guards the indexing below.
    ASSERT_EQ(rowsWritten.size(), 2);
    QStringList cleaned;
    for (const Case& c : cases) {
        cleaned.append(c.cleaned);
    }
    EXPECT_EQ(rowsWritten[0], cleaned);
    EXPECT_EQ(rowsWritten[1], QStringList(cleaned.size(), QStringLiteral("x")));

    // Number, Date and Boolean have type names of their own; Unknown and Blob share "Text" with
    // real text.
    const QPair<ColumnKind, QString> types[] = {
        {ColumnKind::Number, "NUMERIC"}, {ColumnKind::Date, "DATETIME"},
        {ColumnKind::Boolean, "YESNO"},  {ColumnKind::Text, "Text"},
        {ColumnKind::Unknown, "Text"},   {ColumnKind::Blob, "Text"}};
    for (const auto& [kind, type] : types) {
        EXPECT_EQ(TxExportXLS::xFieldTypeToString(kind), type);
    }
}

// The path is only computed, not created: the first three calls give the same answer, which they
// could not if one of them left a file behind. The extension is replaced by .xlsx whatever its
// case.
TEST(ExportXLS, WorkbookGoesBesideAnExistingFile) {
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("raport"));
    EXPECT_EQ(ExportWorkbookPath(base, "S_1"), base + ".xlsx");
    EXPECT_EQ(ExportWorkbookPath(base + ".xls", "S_1"), base + ".xlsx");
    EXPECT_EQ(ExportWorkbookPath(base + ".XLSX", "S_1"), base + ".xlsx");
    // Occupies both the plain name and the one with S_1 added, leaving S_1 only a numbered name.
    for (const QString& name : {base + ".xlsx", base + "_S_1.xlsx"}) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // raport.xlsx is taken, then raport_S_1.xlsx, so the number 2 is appended. For S_2 the second
    // choice is still free and needs no number.
    EXPECT_EQ(ExportWorkbookPath(base + ".xls", "S_1"), base + "_S_1_2.xlsx");
    EXPECT_EQ(ExportWorkbookPath(base, "S_2"), base + "_S_2.xlsx");
}

TEST_F(ExportTest, DirectExportWritesVisibleColumnsTyped) {
    const QString chosen = path(QStringLiteral("naprawy.xls"));
    EXPECT_EQ(exporter.ExportFromGridDirectly(&grid, chosen, QStringLiteral("Naprawy"), false), 0);
    // A name chosen with .xls is written as .xlsx, so callers should take the real path from
    // WrittenFile.
    EXPECT_EQ(exporter.WrittenFile(), path(QStringLiteral("naprawy.xlsx")));

    const WorkbookReader reader(exporter.WrittenFile());
    EXPECT_EQ(reader.sheetNames(), QStringList{"Naprawy_20240305_143000"});
    const QList<QVariantList>& cells = reader.cells(0);
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(reader.rows(0)[0],
              (QStringList{"Opis naprawy", "Koszt zł", "Data", "Zakończona", "Uwagi"}));
    // A text with an apostrophe is written like any other.
    EXPECT_EQ(cells[1], (QVariantList{"Wymiana łożyska", 120.5, QDate(2024, 3, 5), true,
                                      "Pilne, ' w opisie"}));
    // The NULL cost keeps its place as an invalid QVariant, so later values stay under their
    // captions. The NULL remark is at the end of the row and simply missing, which leaves four
    // values. A date with a time comes back as QDateTime, one without as QDate.
    EXPECT_EQ(cells[2], (QVariantList{"Regulacja", QVariant(),
                                      QDateTime(QDate(2024, 3, 6), QTime(14, 30)), false}));
    EXPECT_EQ(cells[3], (QVariantList{"Smarowanie", 15.0, QDate(2024, 2, 1), true}));

    // Only the selected rows; the earlier workbook stays and the new one goes beside it.
    const QByteArray first = [&] {
        QFile f(exporter.WrittenFile());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    grid.SetMultiSelect(true);
    grid.SelectRecord(3);
    EXPECT_EQ(exporter.ExportFromGridDirectly(&grid, chosen, QStringLiteral("Naprawy"), true), 0);
    // The new file name joins the chosen base name and the dated sheet name. Two rows in it are
    // the header and the one selected record.
    EXPECT_EQ(exporter.WrittenFile(), path(QStringLiteral("naprawy_Naprawy_20240305_143000.xlsx")));
    EXPECT_EQ(WorkbookReader(exporter.WrittenFile()).rows(0).size(), 2);
    QFile kept(path(QStringLiteral("naprawy.xlsx")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), first);

    // The folder brak does not exist. This method reports failure as -1 and success as 0, unlike
    // ExportFromGrid, whose result is tested for being present.
    EXPECT_EQ(exporter.ExportFromGridDirectly(&grid, path(QStringLiteral("brak/x.xls")),
                                              QStringLiteral("Naprawy"), false),
              -1);
}

TEST_F(ExportTest, GridExportReadsTheSourceWithTheGridsConditions) {
    // KOSZT > 10 keeps 120.5 and 15, and the NULL cost fails the comparison, so two rows remain.
    // Descending by date, the repair of 5 March comes before that of 1 February.
    gridQuery(
        QStringLiteral("SELECT * FROM qNapNaprawy\nWHERE KOSZT > 10 ORDER BY DATA_NAP DESC\n"));
    exporter.SetFilePath(path(QStringLiteral("naprawy.xls")));
    const auto counts = exporter.ExportFromGrid(&grid, QStringLiteral("qNapNaprawy"), false);
    ASSERT_TRUE(counts);
    EXPECT_EQ(*counts, QStringList{"2"});
    // The clauses are cut out of the grid's statement without the line break that ends it and
    // applied to the named source.
    EXPECT_EQ(exporter.MyWhereClause(), QStringList{"WHERE KOSZT > 10"});
    EXPECT_EQ(exporter.MyOrderByClause(), QStringList{"ORDER BY DATA_NAP DESC"});
    // A hidden column turns into its field name between # marks; this is how ID_NAP stays out of
    // the header checked below.
    EXPECT_EQ(exporter.ExcludeFields(), QStringList{"#ID_NAP#"});

    const WorkbookReader reader(exporter.WrittenFile());
    EXPECT_EQ(reader.sheetNames(), QStringList{"qNapNaprawy_20240305_143000"});
    const QList<QStringList> rows = reader.rows(0);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"Opis naprawy", "Koszt zł", "Data", "Zakończona", "Uwagi"}));
    EXPECT_EQ(rows[1].value(0), QStringLiteral("Wymiana łożyska"));
    EXPECT_EQ(rows[2].value(0), QStringLiteral("Smarowanie"));
    EXPECT_EQ(reader.cells(0)[1].value(1), QVariant(120.5));

    // A detail grid's statement runs with the parameters its rows were read with.
    const QString detailSql = QStringLiteral("SELECT * FROM qNapNaprawy WHERE KOSZT > :PROG");
    // With 100 as the limit only the repair costing 120.5 passes, hence the count of 1. The
    // parameters are handed to the grid separately, since the statement text holds just the
    // placeholder.
    const platform::db::Params detailParams{{QStringLiteral(":PROG"), 100}};
    grid.SetResult(db.select(detailSql, detailParams), detailSql);
    grid.SetStatementParams(detailParams);
    exporter.SetFilePath(path(QStringLiteral("szczegoly.xls")));
    const auto detail = exporter.ExportFromGrid(&grid, QStringLiteral("qNapNaprawy"), false);
    ASSERT_TRUE(detail);
    EXPECT_EQ(*detail, QStringList{"1"});
}

TEST(SplitStatementTest, FindsTheOuterClausesOnly) {
    struct Case {
        const char* sql;
        const char* where;
        const char* orderBy;
    };
    // Clauses come back as written, in their own case and spacing, so "order  by b desc" keeps
    // both spaces, while the final line break is dropped. A doubled quote, as in 'it''s ORDER BY',
    // does not end the literal.
    const Case cases[] = {
        {"SELECT * FROM q\nWHERE A = 1 ORDER BY B\r\n", "WHERE A = 1", "ORDER BY B"},
        {"SELECT * FROM q", "", ""},
        {"select * from q order  by b desc", "", "order  by b desc"},
        // Words inside literals, bracketed names, subqueries and other names do not count.
        {"SELECT * FROM q WHERE (UCASE(n) LIKE 'ORDER BY%') AND x = 'where'",
         "WHERE (UCASE(n) LIKE 'ORDER BY%') AND x = 'where'", ""},
        {"SELECT [order by], nowhere FROM q WHERE id IN (SELECT id FROM r WHERE a = 1 ORDER BY "
         "a) ORDER BY [where]",
         "WHERE id IN (SELECT id FROM r WHERE a = 1 ORDER BY a)", "ORDER BY [where]"},
        {"SELECT * FROM q WHERE n = 'it''s ORDER BY' ORDER BY n", "WHERE n = 'it''s ORDER BY'",
         "ORDER BY n"},
    };
    for (const Case& c : cases) {
        const platform::grid::StatementParts parts =
            maintenance::SplitStatement(QString::fromUtf8(c.sql));
        // QString treats null and empty as equal, so a statement without the clause matches ""
        // either way.
        EXPECT_EQ(parts.where, QString::fromUtf8(c.where)) << c.sql;
        EXPECT_EQ(parts.orderBy, QString::fromUtf8(c.orderBy)) << c.sql;
    }
}

// Goes through a null grid, an empty source name, a source that does not exist and a grid with
// every column hidden. Each gives no result, and the checks at the end cover all four at once.
TEST_F(ExportTest, GridExportFailuresWriteNothing) {
    exporter.SetFilePath(path(QStringLiteral("naprawy.xlsx")));
    EXPECT_FALSE(exporter.ExportFromGrid(nullptr, QStringLiteral("qNapNaprawy"), false));
    EXPECT_FALSE(exporter.ExportFromGrid(&grid, QString(), false));
    EXPECT_FALSE(exporter.ExportFromGrid(&grid, QStringLiteral("qBrak"), false));
    for (int i = 0; i < grid.ColumnCount(); ++i) {
        grid.SetColumnVisible(i, false);
    }
    EXPECT_FALSE(exporter.ExportFromGrid(&grid, QStringLiteral("qNapNaprawy"), false));
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(exporter.WrittenFile().isEmpty());
}

TEST_F(ExportTest, TableExportWritesOneSheetPerTable) {
    exporter.SetFilePath(path(QStringLiteral("tabele.xls")));
    exporter.SetExportTables({"NAPRAWY", "PUSTA", "qPowPowiadomieniaNaprawy"});
    // Clause lists go by position with the tables. The single entry belongs to NAPRAWY; PUSTA has
    // neither of the named columns and is exported without a condition.
    exporter.SetMyWhereClause({"WHERE ZAKONCZONA = TRUE"});
    exporter.SetMyOrderByClause({"ORDER BY KOSZT"});
    // One bad source fails the whole export: the two tables before it leave no file either.
    EXPECT_FALSE(exporter.Export());  // the third source does not exist
    EXPECT_TRUE(files().isEmpty());

    exporter.SetExportTables({"NAPRAWY", "PUSTA"});
    const auto counts = exporter.Export();
    ASSERT_TRUE(counts);
    // Repairs 1 and 3 are finished, so NAPRAWY counts 2; by cost, 15 comes before 120.5. The empty
    // table still gets a sheet with its field names and counts 0.
    EXPECT_EQ(*counts, (QStringList{"2", "0"}));
    const WorkbookReader reader(exporter.WrittenFile());
    EXPECT_EQ(reader.sheetNames(),
              (QStringList{"NAPRAWY_20240305_143000", "PUSTA_20240305_143000"}));
    const QList<QStringList> rows = reader.rows(0);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], (QStringList{"ID_NAP", "OPIS", "KOSZT", "DATA_NAP", "ZAKONCZONA", "UWAGI"}));
    EXPECT_EQ(rows[1].value(1), QStringLiteral("Smarowanie"));
    EXPECT_EQ(reader.rows(1), (QList<QStringList>{{"ID", "NAZWA"}}));

    // One prefix for two tables within one second names two sheets alike.
    exporter.SetNazwaArkusza(QStringLiteral("Dane"));
    // A workbook cannot hold two sheets of the same name, and with the fixed clock both would be
    // Dane_20240305_143000.
    EXPECT_FALSE(exporter.Export());
    // A long name keeps its time and is cut before it.
    exporter.SetNazwaArkusza(QStringLiteral("qPowPowiadomieniaPracownikow"));
    exporter.SetExportTables({"NAPRAWY"});
    ASSERT_TRUE(exporter.Export());
    // Excel allows 31 characters in a sheet name. The underscore, date and time take 16 of them,
    // so the first 15 of the given name are kept.
    EXPECT_EQ(WorkbookReader(exporter.WrittenFile()).sheetNames(),
              QStringList{"qPowPowiadomien_20240305_143000"});

    exporter.SetExportTables({});
    // An optional equals a plain value only when it holds one, so this checks for success with no
    // counts, not for failure. The path of the previous export is cleared as well.
    EXPECT_EQ(exporter.Export(), QStringList());
    EXPECT_TRUE(exporter.WrittenFile().isEmpty());
}

// The column type follows from a value found in the table, not from its declaration: ID in PUSTA
// is an integer key, yet without a row it becomes TEXT. A table that does not exist gives TEXT
// too. A backtick inside a name is doubled.
TEST_F(ExportTest, FieldSamplingChoosesNumericOrText) {
    EXPECT_EQ(exporter.TestFieldType("NAPRAWY", "KOSZT", "Koszt"), " `Koszt` NUMERIC(15,4) ");
    EXPECT_EQ(exporter.TestFieldType("NAPRAWY", "OPIS", "Opis"), " `Opis` TEXT ");
    EXPECT_EQ(exporter.TestFieldType("PUSTA", "ID", "Id"), " `Id` TEXT ");  // no row to sample
    EXPECT_EQ(exporter.TestFieldType("BRAK", "X", "X"), " `X` TEXT ");
    EXPECT_EQ(exporter.TestFieldType("NAPRAWY", "OPIS", "a`b"), " `a``b` TEXT ");
    // The older component without a source names its column the same way.
    EXPECT_EQ(old.TestFieldType("NAPRAWY", "OPIS", "a`b"), " `a``b` TEXT ");
    // In a numeric field a decimal comma becomes a point and the number goes unquoted. A value
    // that is not a number is quoted as text even there, and an apostrophe within quotes is
    // doubled.
    EXPECT_EQ(exporter.InsertData("NAPRAWY", "KOSZT", "12,5"), " 12.5 ");
    EXPECT_EQ(exporter.InsertData("NAPRAWY", "KOSZT", "1; DROP TABLE NAPRAWY"),
              " '1; DROP TABLE NAPRAWY' ");
    EXPECT_EQ(exporter.InsertData("NAPRAWY", "OPIS", "O'Brien"), " 'O''Brien' ");
}

TEST_F(ExportTest, OlderExportWritesTheGridAsTextInItsOrder) {
    // Descending order puts repair 3 first, so the sheet must start with Smarowanie although
    // record 1 of the data is Wymiana łożyska.
    gridQuery(QStringLiteral("SELECT * FROM qNapNaprawy ORDER BY ID_NAP DESC\n"));
    grid.SetMultiSelect(true);
    grid.SelectRecord(1);
    grid.SelectRecord(3);
    old.SetFilePath(path(QStringLiteral("stary.xls")));
    old.SetChangeBoolean(true);
    old.SetBooleanTrue(QStringLiteral("Tak"));
    old.SetBooleanFalse(QStringLiteral("Nie"));
    // QProgressBar is a widget, so the test program needs a QApplication before this test runs.
    QProgressBar records;
    old.SetRecordProgress(&records);

    const auto counts = old.ExportFromGrid(&grid, QStringLiteral("Naprawy"), true);
    ASSERT_TRUE(counts);
    EXPECT_EQ(*counts, QStringList{"2"});
    EXPECT_EQ(records.value(), 3);  // every row walked, selected or not
    const WorkbookReader reader(old.WrittenFile());
    EXPECT_EQ(reader.sheetNames(), QStringList{"Naprawy"});
    // Each value arrives as text: numbers with a decimal comma, dates in ISO form, flags in the
    // words set above. The empty remark at the end of the row is missing here as well.
    EXPECT_EQ(reader.cells(0).value(1), (QVariantList{"Smarowanie", "15", "2024-02-01", "Tak"}));
    EXPECT_EQ(reader.cells(0).value(2),
              (QVariantList{"Wymiana łożyska", "120,5", "2024-03-05", "Tak", "Pilne, ' w opisie"}));

    // The chosen workbook has that sheet now: the next one is dated, in a file beside.
    const auto again = old.ExportFromGrid(&grid, QStringLiteral("Naprawy"), false);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, QStringList{"3"});
    EXPECT_EQ(old.WrittenFile(), path(QStringLiteral("stary_Naprawy_20240305_143000.xlsx")));
    EXPECT_EQ(WorkbookReader(old.WrittenFile()).sheetNames(),
              QStringList{"Naprawy_20240305_143000"});
    // Row 2 is Regulacja, the one unfinished repair. Its flag is found at index 3 only because the
    // NULL cost before it still takes up a cell.
    EXPECT_EQ(WorkbookReader(old.WrittenFile()).rows(0).value(2).value(3), QStringLiteral("Nie"));
}

TEST_F(ExportTest, OlderTableExportNeedsItsWhereLines) {
    platform::db::Query source(&db);
    old.SetSourceDataSet(&source);
    old.SetFilePath(path(QStringLiteral("tabele.xlsx")));
    old.SetExportTables({"NAPRAWY", "PUSTA"});
    // One entry for each table, in the same order; an entry may name several fields, each between
    // its own # marks.
    old.SetExcludeFields({"#UWAGI##DATA_NAP#", ""});
    EXPECT_FALSE(old.Export());  // the WHERE list exists and has no lines

    // One line for each table again, the empty one standing for PUSTA without a condition. The
    // exporter is given the list's address, so the list has to outlive the exports that use it.
    const QStringList where{"WHERE KOSZT > 100", ""};
    old.SetMyWhereClause(&where);
    auto counts = old.Export();
    ASSERT_TRUE(counts);
    EXPECT_EQ(*counts, QStringList{"1"});  // the empty table gives no sheet and no line
    WorkbookReader reader(old.WrittenFile());
    EXPECT_EQ(reader.sheetNames(), QStringList{"NAPRAWY"});
    // Without SetChangeBoolean the flag is written as "True". The two excluded fields are gone
    // from header and row alike.
    EXPECT_EQ(reader.rows(0), (QList<QStringList>{{"ID_NAP", "OPIS", "KOSZT", "ZAKONCZONA"},
                                                  {"1", "Wymiana łożyska", "120,5", "True"}}));

    // Null means that there are no conditions at all and is accepted, unlike the list without
    // lines that made the first export fail.
    old.SetMyWhereClause(nullptr);
    old.SetExportTables({"PUSTA"});
    counts = old.Export();
    // Having nothing to write counts as success: the result is present but empty, and no file is
    // named.
    ASSERT_TRUE(counts);
    EXPECT_TRUE(counts->isEmpty());
    EXPECT_TRUE(old.WrittenFile().isEmpty());

    old.SetExportTables({"NAPRAWY"});
    old.SetExcludeFields({"#ID_NAP##OPIS##KOSZT##DATA_NAP##ZAKONCZONA##UWAGI#"});
    EXPECT_FALSE(old.Export());  // no column left
    old.SetFilePath(path(QStringLiteral("brak/tabele.xlsx")));
    EXPECT_FALSE(old.ConnectToXLS());
    EXPECT_FALSE(old.Export());
    // Only the one export that had rows left a workbook; the empty and failed ones after it added
    // none.
    EXPECT_EQ(files(), QStringList{"tabele.xlsx"});
}

}  // namespace
