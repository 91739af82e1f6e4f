/*
 * Writes lists and tables into .xlsx workbooks, one sheet per source, with a header in row 0 and
 * typed cells below. There are two routes: ExportFromGridDirectly copies the visible columns from
 * the grid's own records, while ExportFromGrid turns the grid's columns, conditions and order into
 * member state and lets Export build and run a SELECT from it. Both routes name sheets with
 * TimeSuffix, pick the file with ExportWorkbookPath and write values with WriteTypedCell.
 * m_writtenFile is cleared at the start and set after the workbook has closed, so it names a
 * finished file or nothing.
 */
#include "maintenance/TxExportXLS.h"

#include <QDir>
#include <QFileInfo>

#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/WorkbookError.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/grid/GridBase.h"

namespace maintenance {

using platform::db::ColumnKind;
using platform::files::WorkbookError;
using platform::files::WorkbookWriter;

namespace {

// Counted in QString units (UTF-16); cellText cuts longer text without a notice.
constexpr int kMaxCellText = 32767;
// Length of "_yyyyMMdd_HHmmss", kept whole when a sheet name must be shortened.
constexpr int kSuffixLength = 16;

// Tells values that are already numbers from those that must be parsed. A bool or a number held as
// text answers false.
bool isNumericVariant(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            return true;
        default:
            return false;
    }
}

QString cellText(const QString& text) {
    return text.size() > kMaxCellText ? text.left(kMaxCellText) : text;
}

// Column widths that fit the header and the longest value, within reason.
class ColumnWidths {
public:
    // Starts from the title lengths, so a column of short or empty values still fits its header.
    explicit ColumnWidths(const QStringList& header) {
        for (const QString& title : header) {
            m_widths.append(title.size());
        }
    }
    void see(int column, const QString& text) {
        // Columns beyond the header have no width to update and are ignored.
        if (column < m_widths.size()) {
            m_widths[column] = qMax(m_widths[column], static_cast<int>(text.size()));
        }
    }
    void apply(WorkbookWriter& writer) const {
        for (int i = 0; i < m_widths.size(); ++i) {
            // Two characters of padding, then limits of 8 and 60: a longest text of 4 gives 6 and
            // so 8, one of 20 gives 22, one of 100 gives 60.
            writer.setColumnWidth(i, qBound(8, m_widths[i] + 2, 60));
        }
    }

private:
    QList<int> m_widths;
};

}  // namespace

// Returns a path at which no file exists at the time of the check, so an earlier export is kept.
// For "lista.xls" and sheet "A" it tries "lista.xlsx", then "lista_A.xlsx", "lista_A_2.xlsx",
// "lista_A_3.xlsx" and so on.
QString ExportWorkbookPath(const QString& chosen, const QString& sheetName) {
    QString base = chosen;
    if (base.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        base.chop(5);
    } else if (base.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) {
        base.chop(4);
    }
    QString candidate = base + QStringLiteral(".xlsx");
    if (!QFileInfo::exists(candidate)) {
        return candidate;
    }
    const QString stem = base + QLatin1Char('_') + sheetName;
    candidate = stem + QStringLiteral(".xlsx");
    for (int n = 2; QFileInfo::exists(candidate); ++n) {
        candidate = stem + QStringLiteral("_%1.xlsx").arg(n);
    }
    return candidate;
}

// Picks the cell type from the column's kind, but falls back to text where the value does not fit
// that kind, so unreadable numbers and dates still show up in the sheet.
void WriteTypedCell(WorkbookWriter& writer, int row, int column, const QVariant& value,
                    ColumnKind kind) {
    // A null leaves the cell unwritten, which keeps it distinct from 0, false or an empty text.
    if (!value.isValid() || value.isNull()) {
        return;
    }
    switch (kind) {
        case ColumnKind::Number: {
            double number = 0;
            // A value that is already numeric skips the parser; a number stored as text goes
            // through parseNumber, and text that does not parse is written as it is.
            if (isNumericVariant(value)) {
                writer.writeNumber(row, column, value.toDouble());
            } else if (platform::db::parseNumber(value.toString(), number, true)) {
                writer.writeNumber(row, column, number);
            } else {
                writer.writeText(row, column, cellText(value.toString()));
            }
            return;
        }
        case ColumnKind::Boolean:
            writer.writeBoolean(row, column, platform::db::jetTruth(value));
            return;
        case ColumnKind::Date: {
            const auto dateTime = platform::db::variantToDateTime(value);
            if (!dateTime) {
                writer.writeText(row, column, cellText(value.toString()));
            } else if (dateTime->time() == QTime(0, 0)) {
                writer.writeDate(row, column, dateTime->date());
            } else {
                writer.writeDateTime(row, column, *dateTime);
            }
            return;
        }
        // Binary content has no cell form; its column keeps the header and stays empty.
        case ColumnKind::Blob:
            return;
        case ColumnKind::Unknown:
            if (isNumericVariant(value)) {
                writer.writeNumber(row, column, value.toDouble());
                return;
            }
            break;
        case ColumnKind::Text:
            break;
    }
    writer.writeText(row, column, cellText(platform::db::textForm(value, kind)));
}

// Finds the outer WHERE and ORDER BY in one pass that tracks quotes and bracket depth. In "SELECT
// a FROM t WHERE b IN (SELECT c FROM u WHERE d = 1) ORDER BY a" the inner WHERE sits at depth 1
// and is passed over, so the parts are "WHERE b IN (SELECT c FROM u WHERE d = 1)" and "ORDER BY
// a". A clause that is not found stays empty.
platform::grid::StatementParts SplitStatement(const QString& sql) {
    // Positions of the first WHERE and the first ORDER BY of the outer statement: words
    // outside text literals, bracketed names and parentheses.
    auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    auto wordAt = [&](int i, QLatin1String word) {
        // The length test comes first and keeps the later reads inside the text. The neighbouring
        // characters are tested too, so that names such as REORDER or ORDERS do not match ORDER.
        if (sql.size() - i < word.size() || (i > 0 && isWordChar(sql[i - 1]))) {
            return false;
        }
        if (QStringView(sql).mid(i, word.size()).compare(word, Qt::CaseInsensitive) != 0) {
            return false;
        }
        const int end = i + static_cast<int>(word.size());
        return end == sql.size() || !isWordChar(sql[end]);
    };
    int where = -1;
    int orderBy = -1;
    int depth = 0;
    QChar quote;
    for (int i = 0; i < sql.size() && orderBy < 0; ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            // A doubled quote inside a literal, as in 'a''b', closes it and opens it again at the
            // next character, so the scan is back inside the literal without a special case.
            if (c == quote) {
                quote = QChar();
            }
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('[')) {
            quote = QLatin1Char(']');
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && where < 0 && wordAt(i, QLatin1String("WHERE"))) {
            where = i;
        } else if (depth == 0 && wordAt(i, QLatin1String("ORDER"))) {
            int j = i + 5;
            while (j < sql.size() && sql[j].isSpace()) {
                ++j;
            }
            // ORDER counts when at least one blank and the whole word BY follow, over any run of
            // spaces or line breaks; the position kept is that of ORDER, and finding it ends the
            // loop.
            if (j > i + 5 && wordAt(j, QLatin1String("BY"))) {
                orderBy = i;
            }
        }
    }
    platform::grid::StatementParts parts;
    if (where >= 0) {
        // The condition runs up to ORDER BY, or to the end of the statement when there is none.
        // The keyword itself is kept, and Export relies on that when it appends the parts.
        parts.where = sql.mid(where, (orderBy >= 0 ? orderBy : sql.size()) - where).trimmed();
    }
    if (orderBy >= 0) {
        parts.orderBy = sql.mid(orderBy).trimmed();
    }
    return parts;
}

TxExportXLS::TxExportXLS(QObject* owner)
    : QObject(owner), m_clock([] { return platform::clock::Now(); }) {}

QString TxExportXLS::TimeSuffix() const {
    // Read once, so the date and the time belong to the same moment even around midnight.
    // 2026-01-02 03:04:05 gives "_20260102_030405", the 16 characters of kSuffixLength; a change
    // of format must change that constant too.
    const QDateTime now = m_clock();
    return QLatin1Char('_') + now.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('_') +
           now.toString(QStringLiteral("HHmmss"));
}

// Drops the five listed characters first and trims afterwards, because a removal can bare a blank
// at the edge: "- Cena" becomes " Cena" and then "Cena". Trimming takes spaces and control
// characters up to 0x20; blanks inside the text stay.
QString TxExportXLS::xUsunZnakiSpecjalne(const QString& caption) {
    QString text = caption;
    for (const QChar removed : {QLatin1Char('.'), QLatin1Char('+'), QLatin1Char('-'),
                                QLatin1Char(':'), QLatin1Char('\'')}) {
        text.remove(removed);
    }
    int begin = 0;
    int end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20) {
        ++begin;
    }
    while (end > begin && text[end - 1].unicode() <= 0x20) {
        --end;
    }
    return text.mid(begin, end - begin);
}

QString TxExportXLS::xFieldTypeToString(ColumnKind kind) {
    switch (kind) {
        case ColumnKind::Number:
            return QStringLiteral("NUMERIC");
        case ColumnKind::Date:
            return QStringLiteral("DATETIME");
        case ColumnKind::Boolean:
            return QStringLiteral("YESNO");
        default:
            return QStringLiteral("Text");
    }
}

// Yes/no fields count as numeric here, so TestFieldType gives them a NUMERIC column and InsertData
// tries to write their values as numbers.
bool TxExportXLS::IsNumeric(ColumnKind kind) {
    return kind == ColumnKind::Number || kind == ColumnKind::Boolean;
}

// The bar is optional in all three progress helpers. This one leaves the maximum as it was, so
// MaxProgress has to follow before the steps are counted.
void TxExportXLS::ResetProgress(QProgressBar* bar) {
    if (bar != nullptr) {
        bar->setMinimum(0);
        bar->setValue(0);
    }
}

void TxExportXLS::MaxProgress(QProgressBar* bar, int count) {
    if (bar != nullptr) {
        bar->setMaximum(count);
    }
}

void TxExportXLS::IncProgress(QProgressBar* bar) {
    if (bar != nullptr) {
        bar->setValue(bar->value() + 1);
    }
}

// Opens nothing: it checks that a path is set and that its folder exists, so that Export can give
// up before it runs a query.
bool TxExportXLS::ConnectToXLS() const {
    return !m_filePath.isEmpty() && QFileInfo(m_filePath).absoluteDir().exists();
}

// Returns 0 when the workbook was written, -1 without a grid or when writing fails, and -2 when
// the list could not be read whole.
int TxExportXLS::ExportFromGridDirectly(platform::grid::TGridBase* grid, const QString& fileName,
                                        const QString& sheetPrefix, bool selectedOnly) {
    m_writtenFile.clear();
    if (grid == nullptr) {
        return -1;
    }
    // The time suffix survives shortening, so what gets cut from a long name is the prefix.
    const QString sheet = WorkbookWriter::validSheetName(sheetPrefix + TimeSuffix(), kSuffixLength);
    QStringList captions;
    QStringList fields;
    QList<ColumnKind> kinds;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        if (!grid->ColumnVisible(i)) {
            continue;
        }
        const QString field = grid->ColumnFieldName(i);
        captions.append(xUsunZnakiSpecjalne(grid->ColumnTitle(i)));
        fields.append(field);
        // A column without a field behind it has no kind to ask for and is written as text.
        kinds.append(grid->HasField(field) ? grid->FieldKind(field) : ColumnKind::Text);
    }
    // The rest of the list is read before the workbook is begun: a list that could not be
    // read to its end, now or before (its grid says so), is not written as if it were whole;
    // the marked rows of one are whole rows.
    const int failures = platform::db::failuresOnThisThread();
    const int records = grid->RecordCount();
    if (platform::db::failuresOnThisThread() != failures ||
        (!selectedOnly && !grid->Notice().isEmpty())) {
        return -2;
    }
    try {
        WorkbookWriter writer(ExportWorkbookPath(fileName, sheet));
        writer.addSheet(sheet);
        writer.writeHeader(0, captions);
        ColumnWidths widths(captions);
        // Counts sheet rows apart from records, so skipped records leave no gaps: with records 2
        // and 5 selected, they land in rows 1 and 2 below the header.
        int out = 1;
        for (int recNo = 1; recNo <= records; ++recNo) {
            if (selectedOnly && !grid->IsRecordSelected(recNo)) {
                continue;
            }
            for (int c = 0; c < fields.size(); ++c) {
                WriteTypedCell(writer, out, c, grid->FieldValue(recNo, fields[c]), kinds[c]);
                // The width follows the text the grid shows, while the cell gets the typed value.
                widths.see(c, grid->FieldText(recNo, fields[c]));
            }
            ++out;
        }
        widths.apply(writer);
        writer.close();
        m_writtenFile = writer.path();
        return 0;
    } catch (const WorkbookError&) {
        return -1;
    }
}

// Prepares one table's worth of state and hands over to Export, which reads the rows from the
// database again instead of taking them from the grid. sourceName is placed after FROM as it
// stands. Returns what Export returns: the row counts, or nullopt on failure.
std::optional<QStringList> TxExportXLS::ExportFromGrid(platform::grid::TGridBase* grid,
                                                       const QString& sourceName,
                                                       bool selectedOnly) {
    Q_UNUSED(selectedOnly);
    if (grid == nullptr || sourceName.isEmpty()) {
        return std::nullopt;
    }
    m_exportTables = QStringList{sourceName};

    // The WHERE and ORDER BY of the grid's statement: as the list query that wrote it keeps
    // them, else split off a statement given whole.
    m_where.clear();
    m_orderBy.clear();
    // Parts kept by the grid win over splitting its SQL, which is the fallback for statements that
    // came without them.
    const platform::grid::StatementParts parts =
        grid->statementParts() ? *grid->statementParts() : SplitStatement(grid->Sql());
    if (!parts.where.isEmpty()) {
        m_where.append(parts.where);
    }
    if (!parts.orderBy.isEmpty()) {
        m_orderBy.append(parts.orderBy);
    }

    m_captions.clear();
    m_fields.clear();
    m_kinds.clear();
    QString excluded;
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        const QString field = grid->ColumnFieldName(i);
        m_captions.append(xUsunZnakiSpecjalne(grid->ColumnTitle(i)));
        m_fields.append(field);
        m_kinds.append(grid->HasField(field) ? grid->FieldKind(field) : ColumnKind::Text);
        if (!grid->ColumnVisible(i)) {
            // Hidden columns are collected in one string with a # on both sides of each name, such
            // as "#cena##opis#". The marks keep a hidden "cena_netto" from excluding "cena" too.
            excluded += QLatin1Char('#') + field + QLatin1Char('#');
        }
    }
    m_excludeFields = QStringList{excluded};
    m_gridMode = true;
    // The conditions taken over above may hold parameters, so the values bound to the grid's
    // statement travel with them into the new SELECT.
    m_gridParams = grid->StatementParams();
    return Export();
}

// Exports the tables in m_exportTables into one workbook. The lists m_where, m_orderBy and
// m_excludeFields are matched to the tables by position and may be shorter. Returns one row count
// per table, or nullopt on failure.
std::optional<QStringList> TxExportXLS::Export() {
    m_rowCounts.clear();
    m_writtenFile.clear();
    ResetProgress(m_tableProgress);
    MaxProgress(m_tableProgress, m_exportTables.size());
    // No tables is a success with an empty list, decided before the connection and the path are
    // looked at.
    if (m_exportTables.isEmpty()) {
        return m_rowCounts;
    }
    if (m_connection == nullptr || !ConnectToXLS()) {
        return std::nullopt;
    }
    std::unique_ptr<WorkbookWriter> writer;
    try {
        for (int t = 0; t < m_exportTables.size(); ++t) {
            IncProgress(m_tableProgress);
            const QString table = m_exportTables[t];
            const QString sheet = WorkbookWriter::validSheetName(
                (m_sheetPrefix.isEmpty() ? table : m_sheetPrefix) + TimeSuffix(), kSuffixLength);

            QStringList header;
            QList<ColumnKind> kinds;
            QString sql;
            if (m_gridMode) {
                // Both sides are put in upper case, so the names match whatever their case; a
                // table without an entry gets an empty string and excludes nothing.
                const QString exclusions = m_excludeFields.value(t).toUpper();
                QStringList selected;
                for (int i = 0; i < m_fields.size(); ++i) {
                    const QString mark =
                        QLatin1Char('#') + m_fields[i].toUpper() + QLatin1Char('#');
                    if (!m_excludeFields.isEmpty() && exclusions.contains(mark)) {
                        continue;
                    }
                    selected.append(QLatin1Char('[') + m_fields[i] + QLatin1Char(']'));
                    header.append(m_captions[i]);
                    kinds.append(m_kinds[i]);
                }
                // With every column hidden there is nothing to select, and the export fails rather
                // than run a SELECT without fields.
                if (selected.isEmpty()) {
                    return std::nullopt;
                }
                sql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(" , "));
            } else {
                sql = QStringLiteral("SELECT *");
            }
            sql += QStringLiteral(" FROM ") + table;
            if (t < m_where.size() && !m_where[t].isEmpty()) {
                // The entry must bring its own WHERE keyword, since just a blank is put before it;
                // the same holds for ORDER BY below.
                sql += QLatin1Char(' ') + m_where[t];
            }
            if (t < m_orderBy.size() && !m_orderBy[t].isEmpty()) {
                sql += QLatin1Char(' ') + m_orderBy[t];
            }
            const platform::db::ResultSet result =
                m_connection->select(sql, m_gridMode ? m_gridParams : platform::db::Params());
            // SELECT * leaves the columns to the database, so names and kinds are known once the
            // result is there.
            if (!m_gridMode) {
                header = result.names;
                kinds = QList<ColumnKind>(result.kinds.begin(), result.kinds.end());
            }

            // Created after the first query has succeeded, so a failing first table does not begin
            // a workbook. The later tables add their sheets to this same file.
            if (!writer) {
                writer = std::make_unique<WorkbookWriter>(ExportWorkbookPath(m_filePath, sheet));
            }
            writer->addSheet(sheet);
            writer->writeHeader(0, header);
            ColumnWidths widths(header);
            int out = 1;
            for (const auto& row : result.rows) {
                // Bounded by the header and by the row itself, so a row with fewer values leaves
                // its last cells empty.
                for (int c = 0; c < header.size() && static_cast<size_t>(c) < row.size(); ++c) {
                    const QVariant& value = row[static_cast<size_t>(c)];
                    WriteTypedCell(*writer, out, c, value, kinds.value(c));
                    widths.see(c, platform::db::textForm(value, kinds.value(c)));
                }
                ++out;
            }
            widths.apply(*writer);
            // Data rows without the header, kept as text.
            m_rowCounts.append(QString::number(result.rows.size()));
        }
        writer->close();
        m_writtenFile = writer->path();
    } catch (const platform::db::DbError&) {
        return std::nullopt;
    } catch (const WorkbookError&) {
        return std::nullopt;
    }
    return m_rowCounts;
}

// Builds a column definition by looking at the real field: numeric when the table has a record and
// the field's kind is numeric, for example " `cena` NUMERIC(15,4) ". The table and field names
// enter the SELECT as they stand, while column is quoted.
QString TxExportXLS::TestFieldType(platform::db::Query& sample, const QString& table,
                                   const QString& field, const QString& column) {
    try {
        // The caller's query object is used again for each probe, so what it held before is closed
        // first.
        sample.close();
        sample.setSql(QStringLiteral(" SELECT ") + field + QStringLiteral(" FROM ") + table);
        sample.open();
        if (sample.recordCount() > 0 && sample.fieldCount() > 0 && IsNumeric(sample.fieldKind(0))) {
            return QStringLiteral(" %1 NUMERIC(15,4) ")
                .arg(platform::db::quotedName(column, QLatin1Char('`')));
        }
    } catch (const platform::db::DbError&) {
    }
    // Also reached when the table is empty or the probe fails, so a database error here leads to a
    // text column and not to an exception.
    return QStringLiteral(" %1 TEXT ").arg(platform::db::quotedName(column, QLatin1Char('`')));
}

// Turns one value into an SQL literal with a blank on each side. It is written as a number when
// the probed field is numeric and the value parses; in the other cases, a failed probe included,
// it becomes a text literal.
QString TxExportXLS::InsertData(platform::db::Query& sample, const QString& table,
                                const QString& field, const QString& value) {
    try {
        sample.close();
        sample.setSql(QStringLiteral(" SELECT ") + field + QStringLiteral(" FROM ") + table);
        sample.open();
        double number = 0;
        if (sample.recordCount() > 0 && sample.fieldCount() > 0 && IsNumeric(sample.fieldKind(0)) &&
            platform::db::parseNumber(value, number, true)) {
            return QLatin1Char(' ') + core::NumberLiteral(number) + QLatin1Char(' ');
        }
    } catch (const platform::db::DbError&) {
    }
    return QLatin1Char(' ') + core::TextLiteral(value) + QLatin1Char(' ');
}

// For a single call: it makes its own query on m_connection. A caller with many fields can pass
// one query to the other overload instead.
QString TxExportXLS::TestFieldType(const QString& table, const QString& field,
                                   const QString& column) {
    platform::db::Query sample(m_connection);
    return TestFieldType(sample, table, field, column);
}

QString TxExportXLS::InsertData(const QString& table, const QString& field, const QString& value) {
    platform::db::Query sample(m_connection);
    return InsertData(sample, table, field, value);
}

}  // namespace maintenance
