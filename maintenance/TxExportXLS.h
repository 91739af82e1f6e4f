#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/grid/StatementParts.h"

namespace platform::files {
class WorkbookWriter;
}

namespace platform::grid {
class TGridBase;
}

namespace maintenance {

// The workbook an export writes for the file the user chose: the chosen name with ".xlsx"
// (in place of ".xls" or ".xlsx", or added). An existing file is never replaced: when that
// name is taken the export goes beside it, as the name + "_" + sheet + ".xlsx" (then with
// "_2", "_3", ... when that is taken too).
QString ExportWorkbookPath(const QString& chosen, const QString& sheetName);

// The WHERE and ORDER BY clauses of a statement given whole: the first of each in the outer
// statement (not inside text literals, bracketed names or parentheses), each up to the
// next or the end, trimmed; empty where there is none.
platform::grid::StatementParts SplitStatement(const QString& sql);

// Writes one value into a cell as the column kind says: numbers, dates (with their time
// when they have one) and booleans typed, everything else as text; nothing for NULL.
// Texts longer than a cell holds (32767 characters) are cut there.
void WriteTypedCell(platform::files::WorkbookWriter& writer, int row, int column,
                    const QVariant& value, platform::db::ColumnKind kind);

// The Excel export: writes the rows of an older grid, or of tables and saved queries of
// the database, into a new .xlsx workbook (one per export, see ExportWorkbookPath), one
// sheet per exported source, named prefix + "_" + "yyyyMMdd" + "_" + "HHmmss", a header
// row of cleaned captions (or field names) and typed columns. It shows nothing; its
// results tell the callers.
class TxExportXLS : public QObject {
    Q_OBJECT
public:
    explicit TxExportXLS(QObject* owner = nullptr);

    // The workbook the user chose for Export (ExportFromGrid uses it too).
    QString FilePath() const { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }
    // The database whose tables and saved queries Export reads (the program gives the data
    // module's connection).
    platform::db::Connection* SourceConnection() const { return m_connection; }
    void SetSourceConnection(platform::db::Connection* connection) { m_connection = connection; }
    // One line per exported table or saved query, and for each the same line of the lists
    // below: the fields left out ("#ID_MAS##UWAGI#"), a "WHERE ..." and an "ORDER BY ..."
    // clause.
    QStringList ExportTables() const { return m_exportTables; }
    void SetExportTables(const QStringList& tables) { m_exportTables = tables; }
    QStringList ExcludeFields() const { return m_excludeFields; }
    void SetExcludeFields(const QStringList& fields) { m_excludeFields = fields; }
    QStringList MyWhereClause() const { return m_where; }
    void SetMyWhereClause(const QStringList& clauses) { m_where = clauses; }
    QStringList MyOrderByClause() const { return m_orderBy; }
    void SetMyOrderByClause(const QStringList& clauses) { m_orderBy = clauses; }
    // Stepped once per exported table.
    QProgressBar* TableProgress() const { return m_tableProgress; }
    void SetTableProgress(QProgressBar* bar) { m_tableProgress = bar; }
    // When not empty, the sheet-name prefix used instead of the table name.
    QString NazwaArkusza() const { return m_sheetPrefix; }
    void SetNazwaArkusza(const QString& prefix) { m_sheetPrefix = prefix; }

    // The workbook the last export wrote; empty when it wrote none.
    QString WrittenFile() const { return m_writtenFile; }

    // Writes the grid's visible columns and its rows (only the selected ones when asked)
    // into a new sheet named after the prefix, once the grid has read the rest of its list.
    // 0; -1 when the workbook could not be written; -2 when the list could not be read to
    // its end (a statement failed meanwhile, or, for all its rows, the grid's notice says
    // its rows are not the whole list): no workbook then.
    int ExportFromGridDirectly(platform::grid::TGridBase* grid, const QString& fileName,
                               const QString& sheetPrefix, bool selectedOnly);
    // Exports the rows of the table or saved query the grid shows, restricted and ordered
    // by the WHERE and ORDER BY of the grid's statement (the parts its list query gives, or
    // SplitStatement of a statement given whole), under the captions of the grid's
    // visible columns. The row-count list, or none when no grid or name is given or the
    // export failed. Only selected rows are not supported: the argument is accepted and
    // all rows are exported.
    std::optional<QStringList> ExportFromGrid(platform::grid::TGridBase* grid,
                                              const QString& sourceName, bool selectedOnly);
    // Exports the tables of ExportTables (in grid mode, after an ExportFromGrid, with the
    // grid's columns). One line per table, the number of rows written; none on a failure
    // (nothing is written then); an empty list and no workbook when there is no table.
    std::optional<QStringList> Export();
    // Whether a workbook can be written at FilePath (a name in an existing folder).
    bool ConnectToXLS() const;

    // A caption cleaned for use as a column name: ".", "+", "-", ":" and "'" removed,
    // blanks and control characters trimmed from both ends.
    static QString xUsunZnakiSpecjalne(const QString& caption);
    // The Jet column type of a field kind: "NUMERIC", "DATETIME", "YESNO" or "Text".
    static QString xFieldTypeToString(platform::db::ColumnKind kind);
    static bool IsNumeric(platform::db::ColumnKind kind);
    static void ResetProgress(QProgressBar* bar);
    static void MaxProgress(QProgressBar* bar, int count);
    static void IncProgress(QProgressBar* bar);

    // Kept as part of the component's interface (with InsertData); nothing in the program
    // calls them.
    // A Jet column definition for the column, chosen by sampling the table's field: a
    // numeric field " `column` NUMERIC(15,4) ", anything else (or a failure) " `column` TEXT "
    // (a grave accent in the name doubled).
    QString TestFieldType(const QString& table, const QString& field, const QString& column);
    // The value as an SQL literal for the table's field: a number (written with a point)
    // when the field is numeric and the value is a number, else a quoted text with its
    // apostrophes doubled.
    QString InsertData(const QString& table, const QString& field, const QString& value);
    // The same, sampling through a given dataset (which is left open on the sample).
    static QString TestFieldType(platform::db::Query& sample, const QString& table,
                                 const QString& field, const QString& column);
    static QString InsertData(platform::db::Query& sample, const QString& table,
                              const QString& field, const QString& value);

    // The clock of the sheet names (tests set one).
    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // "_yyyyMMdd_HHmmss" of the clock's time.
    QString TimeSuffix() const;

private:
    QString m_filePath;
    platform::db::Connection* m_connection = nullptr;
    QStringList m_exportTables;
    QStringList m_excludeFields;
    QStringList m_where;
    QStringList m_orderBy;
    QPointer<QProgressBar> m_tableProgress;
    QString m_sheetPrefix;
    QString m_writtenFile;
    std::function<QDateTime()> m_clock;

    // Grid mode, set by ExportFromGrid: every grid column's cleaned caption, field name and
    // kind, in the grid's column order.
    bool m_gridMode = false;
    // Grid mode: the values of the grid's statement parameters (a detail list's ":ID_MAS").
    platform::db::Params m_gridParams;
    QStringList m_captions;
    QStringList m_fields;
    QList<platform::db::ColumnKind> m_kinds;
    QStringList m_rowCounts;
};

}  // namespace maintenance
