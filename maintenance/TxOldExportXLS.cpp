/*
 * Writes the rows of a grid or of database tables as text into the sheets of one new workbook.
 * ExportFromGrid turns the grid's columns into captions, field names and exclusions kept in
 * members, switches grid mode on and calls Export; a table export sets its lists and dataset first
 * and calls Export directly. Export serves both modes in one loop and creates the writer at the
 * first source that has rows. Grid mode stays on for later calls of Export on the same object. A
 * failure returns no list and leaves WrittenFile empty.
 */
#include "maintenance/TxOldExportXLS.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <memory>

#include "maintenance/TxExportXLS.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/files/WorkbookError.h"
#include "platform/files/WorkbookReader.h"
#include "platform/files/WorkbookWriter.h"
#include "platform/grid/GridBase.h"

namespace maintenance {

using platform::db::ColumnKind;
using platform::files::WorkbookError;
using platform::files::WorkbookReader;
using platform::files::WorkbookWriter;

namespace {

// Field texts are cut to this length, the most an Excel cell holds.
constexpr int kMaxCellText = 32767;
constexpr int kSuffixLength = 16;

// Sheet names of the workbook the user chose, letter case aside; none when it is not a
// readable .xlsx workbook.
QSet<QString> existingSheets(const QString& chosen) {
    QSet<QString> names;
    // Both the chosen file and its ".xlsx" counterpart are looked at: "a.xls" gives "a.xls" and
    // "a.xlsx", "a" gives "a" and "a.xlsx".
    QStringList candidates{chosen};
    if (!chosen.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive)) {
        QString base = chosen;
        if (base.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive)) {
            base.chop(4);
        }
        candidates.append(base + QStringLiteral(".xlsx"));
    }
    for (const QString& file : candidates) {
        if (!QFileInfo(file).isFile()) {
            continue;
        }
        // A file that cannot be read as a workbook is passed over, so its sheets do not count as
        // taken and the export goes on.
        try {
            for (const QString& name : WorkbookReader(file).sheetNames()) {
                names.insert(name.toLower());
            }
        } catch (const WorkbookError&) {
        }
    }
    return names;
}

}  // namespace

TxOldExportXLS::TxOldExportXLS(QObject* owner)
    : QObject(owner), m_clock([] { return platform::clock::Now(); }) {}

// Null and an empty list differ: null makes Export read the tables without a clause, while an
// empty list makes a table export fail at its first table. The list is copied, so the caller keeps
// its own.
void TxOldExportXLS::SetMyWhereClause(const QStringList* clauses) {
    if (clauses == nullptr) {
        m_where.reset();
    } else {
        m_where = *clauses;
    }
}

// Checks the name and its folder without opening or creating a file, so a folder that refuses
// writing shows up later, inside Export.
bool TxOldExportXLS::ConnectToXLS() const {
    return !m_filePath.isEmpty() && QFileInfo(m_filePath).absoluteDir().exists();
}

bool TxOldExportXLS::IsNumeric(ColumnKind kind) {
    return TxExportXLS::IsNumeric(kind);
}

void TxOldExportXLS::ResetProgress(QProgressBar* bar) {
    TxExportXLS::ResetProgress(bar);
}

void TxOldExportXLS::MaxProgress(QProgressBar* bar, int count) {
    TxExportXLS::MaxProgress(bar, count);
}

void TxOldExportXLS::IncProgress(QProgressBar* bar) {
    TxExportXLS::IncProgress(bar);
}

QString TxOldExportXLS::TestFieldType(const QString& table, const QString& field,
                                      const QString& column) {
    // Without a dataset there is nothing to sample, so the column falls back to text: "NAZWA"
    // gives " `NAZWA` TEXT ".
    if (m_source == nullptr) {
        return QStringLiteral(" %1 TEXT ").arg(platform::db::quotedName(column, QLatin1Char('`')));
    }
    return TxExportXLS::TestFieldType(*m_source, table, field, column);
}

QString TxOldExportXLS::InsertData(const QString& table, const QString& field,
                                   const QString& value) {
    // An unconfigured query stands in when no dataset is set, because the shared version takes a
    // reference.
    platform::db::Query none;
    return TxExportXLS::InsertData(m_source != nullptr ? *m_source : none, table, field, value);
}

std::optional<QStringList> TxOldExportXLS::ExportFromGrid(platform::grid::TGridBase* grid,
                                                          const QString& name, bool selectedOnly) {
    // Returns before a member changes, so a refused call leaves the lists of the previous setup as
    // they were.
    if (grid == nullptr || name.isEmpty()) {
        return std::nullopt;
    }
    // The selection applies to this export only, and only while the grid lives.
    m_grid = grid;
    m_selectedOnly = selectedOnly;
    m_exportTables = QStringList{name};
    m_captions.clear();
    m_fields.clear();
    QString excluded;
    // Hidden columns are recorded too, so that one index fits the grid column, m_captions and
    // m_fields; they are dropped later through the exclusions.
    for (int i = 0; i < grid->ColumnCount(); ++i) {
        QString caption = grid->ColumnTitle(i);
        // "Nr kat.: A-1" becomes "Nr kat A1"; blanks inside and around the caption stay.
        for (const QChar removed : {QLatin1Char('.'), QLatin1Char('+'), QLatin1Char('-'),
                                    QLatin1Char(':'), QLatin1Char('\'')}) {
            caption.remove(removed);
        }
        m_captions.append(caption);
        m_fields.append(grid->ColumnFieldName(i));
        if (!grid->ColumnVisible(i)) {
            // The marks on both sides keep names whole: hiding ID_MAS adds "#ID_MAS#", which does
            // not match "#ID#".
            excluded += QLatin1Char('#') + grid->ColumnFieldName(i) + QLatin1Char('#');
        }
    }
    m_excludeFields = QStringList{excluded};
    m_gridMode = true;
    return Export();
}

// One failing table fails the whole export: the function returns without closing the writer, and
// the counts gathered so far are not returned.
std::optional<QStringList> TxOldExportXLS::Export() {
    m_writtenFile.clear();
    if (!ConnectToXLS()) {
        return std::nullopt;
    }
    m_rowCounts.clear();
    ResetProgress(m_tableProgress);
    MaxProgress(m_tableProgress, m_exportTables.size());
    // Read once, before the new workbook exists; sheets added during this export are checked
    // through the writer instead.
    const QSet<QString> taken = existingSheets(m_filePath);
    std::unique_ptr<WorkbookWriter> writer;
    try {
        for (int t = 0; t < m_exportTables.size(); ++t) {
            IncProgress(m_tableProgress);
            const QString table = m_exportTables[t];
            // A table beyond the end of the list gets an empty text here and so loses no fields.
            // Both sides are put in upper case to compare names without regard to case.
            const QString exclusions = m_excludeFields.value(t).toUpper();
            const auto excluded = [&](const QString& field) {
                return !m_excludeFields.isEmpty() &&
                       exclusions.contains(QLatin1Char('#') + field.toUpper() + QLatin1Char('#'));
            };

            // The columns written and, per row, their texts.
            QStringList header;
            // Positions in m_fields in grid mode, positions in the dataset's fields in table mode.
            QList<int> columns;
            int rowCount = 0;
            if (m_gridMode) {
                // The guarded pointer turns null when the grid is destroyed, which can happen
                // before a later direct call of Export.
                if (m_grid.isNull()) {
                    return std::nullopt;
                }
                rowCount = m_grid->RecordCount();
                for (int i = 0; i < m_fields.size(); ++i) {
                    if (!excluded(m_fields[i])) {
                        header.append(m_captions[i]);
                        columns.append(i);
                    }
                }
            } else {
                if (m_source == nullptr) {
                    return std::nullopt;
                }
                QString sql = QStringLiteral(" SELECT * FROM ") + table;
                if (m_where) {
                    // Once a clause list exists, each table reached needs its own line, even an
                    // empty one. "CZESCI" with "WHERE ID = 1" gives " SELECT * FROM CZESCI WHERE
                    // ID = 1".
                    if (t >= m_where->size()) {
                        return std::nullopt;
                    }
                    sql += QLatin1Char(' ') + m_where->at(t);
                }
                m_source->close();
                m_source->setSql(sql);
                m_source->open();
                rowCount = m_source->recordCount();
                for (int i = 0; i < m_source->fieldCount(); ++i) {
                    if (!excluded(m_source->fieldName(i))) {
                        header.append(m_source->fieldName(i));
                        columns.append(i);
                    }
                }
            }
            // A source without rows gets neither a sheet nor a count line, so counts cannot be
            // matched to tables by position: tables with 5, 0 and 2 rows return "5", "2". Tested
            // before the columns, so an empty source with all its fields excluded is no failure.
            if (rowCount == 0) {
                continue;
            }
            if (columns.isEmpty()) {
                return std::nullopt;
            }

            // The second test catches a table listed twice in one export. A clash at 14:07:09 on 5
            // March 2024 turns "CZESCI" into "CZESCI_20240305_140709".
            const bool nameTaken =
                taken.contains(table.toLower()) || (writer && writer->hasSheet(table));
            const QString suffix =
                nameTaken ? QLatin1Char('_') + m_clock().toString(QStringLiteral("yyyyMMdd_HHmmss"))
                          : QString();
            const QString sheet = WorkbookWriter::validSheetName(table + suffix, suffix.size());
            // The first sheet written supplies the name used when the chosen file already exists;
            // later sheets join the same workbook.
            if (!writer) {
                writer = std::make_unique<WorkbookWriter>(ExportWorkbookPath(m_filePath, sheet));
            }
            writer->addSheet(sheet);
            writer->writeHeader(0, header);

            ResetProgress(m_recordProgress);
            MaxProgress(m_recordProgress, rowCount);
            int written = 0;
            // Booleans are judged by their raw value, since the replacement must not depend on how
            // the field displays it; other values use the display text.
            const auto text = [this](const QVariant& value, ColumnKind kind, const QString& form) {
                if (kind == ColumnKind::Boolean && m_changeBoolean) {
                    return platform::db::jetTruth(value) ? m_booleanTrue : m_booleanFalse;
                }
                return form.left(kMaxCellText);
            };
            if (!m_gridMode) {
                m_source->first();
            }
            for (int r = 0; r < rowCount; ++r) {
                IncProgress(m_recordProgress);
                QStringList values;
                if (m_gridMode) {
                    // The grid counts its records from 1, the loop from 0.
                    const int recNo = r + 1;
                    // Skipped rows still move the progress bar but are not counted. With nothing
                    // selected the sheet keeps its header alone and the count is "0".
                    if (m_selectedOnly && !m_grid->IsRecordSelected(recNo)) {
                        continue;
                    }
                    for (int i : columns) {
                        const QString& field = m_fields[i];
                        // A column whose field the grid lacks is treated as text, so the boolean
                        // replacement does not touch it.
                        const ColumnKind kind =
                            m_grid->HasField(field) ? m_grid->FieldKind(field) : ColumnKind::Text;
                        values.append(text(m_grid->FieldValue(recNo, field), kind,
                                           m_grid->FieldText(recNo, field)));
                    }
                } else {
                    for (int i : columns) {
                        const platform::db::Field field = m_source->field(i);
                        values.append(text(field.value(), field.kind(), field.asString()));
                    }
                    m_source->next();
                }
                for (int c = 0; c < values.size(); ++c) {
                    // Row 0 holds the header, and counting written rows instead of r leaves no
                    // gaps: selected records 2 and 5 land in rows 1 and 2.
                    writer->writeText(written + 1, c, values[c]);
                }
                ++written;
            }
            m_rowCounts.append(QString::number(written));
        }
        if (writer) {
            writer->close();
            // Set after close() has returned, so a failure while closing leaves WrittenFile empty.
            m_writtenFile = writer->path();
        }
    } catch (const platform::db::DbError&) {
        return std::nullopt;
    } catch (const WorkbookError&) {
        return std::nullopt;
    }
    return m_rowCounts;
}

}  // namespace maintenance
