#pragma once

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/db/Query.h"

namespace platform::grid {
class TGridBase;
}

namespace maintenance {

// The earlier Excel export: writes a grid's rows as they stand (its order, its selection
// when asked), or the rows of database tables read through SourceDataSet, into a new
// .xlsx workbook (see ExportWorkbookPath), one sheet per source that has rows, every
// column text. A sheet is named after its table; when the chosen workbook or this export
// has a sheet of that name already, "_yyyyMMdd_HHmmss" is appended.
class TxOldExportXLS : public QObject {
    Q_OBJECT
public:
    explicit TxOldExportXLS(QObject* owner = nullptr);

    QString FilePath() const { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }
    // Table mode: the dataset whose statement becomes " SELECT * FROM " + table (+ the
    // table's WHERE clause) for each table in turn.
    platform::db::Query* SourceDataSet() const { return m_source; }
    void SetSourceDataSet(platform::db::Query* query) { m_source = query; }
    QStringList ExportTables() const { return m_exportTables; }
    void SetExportTables(const QStringList& tables) { m_exportTables = tables; }
    QStringList ExcludeFields() const { return m_excludeFields; }
    void SetExcludeFields(const QStringList& fields) { m_excludeFields = fields; }
    // One WHERE clause (or an empty line) per table. The list exists from the start, empty,
    // so a table export needs it set; SetMyWhereClause(nullptr) removes it, and then no
    // clause is used.
    const std::optional<QStringList>& MyWhereClause() const { return m_where; }
    void SetMyWhereClause(const QStringList* clauses);
    QProgressBar* TableProgress() const { return m_tableProgress; }
    void SetTableProgress(QProgressBar* bar) { m_tableProgress = bar; }
    QProgressBar* RecordProgress() const { return m_recordProgress; }
    void SetRecordProgress(QProgressBar* bar) { m_recordProgress = bar; }
    // When on, booleans are written as BooleanTrue or BooleanFalse (false for NULL).
    bool ChangeBoolean() const { return m_changeBoolean; }
    void SetChangeBoolean(bool on) { m_changeBoolean = on; }
    QString BooleanTrue() const { return m_booleanTrue; }
    void SetBooleanTrue(const QString& text) { m_booleanTrue = text; }
    QString BooleanFalse() const { return m_booleanFalse; }
    void SetBooleanFalse(const QString& text) { m_booleanFalse = text; }

    // The workbook the last export wrote; empty when it wrote none.
    QString WrittenFile() const { return m_writtenFile; }

    // Exports the grid's rows (only its selected rows when asked) under the captions of
    // its visible columns into a sheet named after name. The row-count list, or none.
    std::optional<QStringList> ExportFromGrid(platform::grid::TGridBase* grid, const QString& name,
                                              bool selectedOnly);
    // One line per table that had rows: the number of rows written; none on a failure
    // (nothing is written then).
    std::optional<QStringList> Export();
    // Whether a workbook can be written at FilePath.
    bool ConnectToXLS() const;

    static bool IsNumeric(platform::db::ColumnKind kind);
    static void ResetProgress(QProgressBar* bar);
    static void MaxProgress(QProgressBar* bar, int count);
    static void IncProgress(QProgressBar* bar);
    // As TxExportXLS's, sampling through SourceDataSet. Kept as part of the component's
    // interface; nothing in the program calls them.
    QString TestFieldType(const QString& table, const QString& field, const QString& column);
    QString InsertData(const QString& table, const QString& field, const QString& value);

    void SetClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

private:
    QString m_filePath;
    platform::db::Query* m_source = nullptr;
    QStringList m_exportTables;
    QStringList m_excludeFields;
    std::optional<QStringList> m_where = QStringList();
    QPointer<QProgressBar> m_tableProgress;
    QPointer<QProgressBar> m_recordProgress;
    bool m_changeBoolean = false;
    QString m_booleanTrue;
    QString m_booleanFalse;
    QString m_writtenFile;
    std::function<QDateTime()> m_clock;

    // Grid mode, set by ExportFromGrid.
    bool m_gridMode = false;
    QPointer<platform::grid::TGridBase> m_grid;
    bool m_selectedOnly = false;
    QStringList m_captions;
    QStringList m_fields;
    QStringList m_rowCounts;
};

}  // namespace maintenance
