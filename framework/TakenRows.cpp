/*
 * Copies the key and field texts of list rows when an action starts, so that the action can later
 * work from the copies and not from the grid. The static makers set up the columns through of()
 * and add rows through take(). Confirm, Ask and KeepOnFile then thin the rows out, and value and
 * values read what is left.
 */
#include "framework/TakenRows.h"

#include "core/MessageHooks.h"
#include "core/RowsOnFile.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/grid/GridBase.h"

namespace {

// A column named with its table ("m.id_mas") by its own name.
QString bareName(const QString& column) {
    // For "m.id_mas" the dot is at 1 and the text from 2 on is "id_mas"; with no dot, lastIndexOf
    // gives -1 and the whole name is kept.
    return column.mid(column.lastIndexOf(QLatin1Char('.')) + 1).trimmed();
}

// The caller's grid comes first, then the list's main grid, then the first grid on its query; null
// when there is none.
platform::grid::TGridBase* gridOf(TxRefreshData* list, platform::grid::TGridBase* grid) {
    if (grid || !list)
        return grid;
    if (list->MainGrid())
        return list->MainGrid();
    TxDataSet* rows = list->MainQuery();
    return rows && !rows->Grids().isEmpty() ? rows->Grids().front() : nullptr;
}

bool hasRows(TxRefreshData* list) {
    TxDataSet* rows = list ? list->MainQuery() : nullptr;
    return rows && rows->Active() && !rows->IsEmpty();
}

}  // namespace

TakenRows TakenRows::of(TxRefreshData* list, const QStringList& fields) {
    TakenRows rows;
    if (!list)
        return rows;
    rows.m_view = list->ViewName().trimmed();
    // The primary key stands in when the list has no row key. Blank names are skipped, so the key
    // columns can end up empty, a case onFile allows for.
    for (const QString& column :
         list->RowKey().isEmpty() ? QStringList{list->PrimaryKey()} : list->RowKey()) {
        if (!bareName(column).isEmpty())
            rows.m_keyColumns << bareName(column);
    }
    rows.m_fields = fields;
    return rows;
}

// Texts are stored in the order of m_keyColumns and m_fields, because value() finds them by
// position.
void TakenRows::take(const std::function<QString(const QString&)>& text) {
    Row row;
    for (const QString& column : m_keyColumns)
        row.key << text(column);
    for (const QString& field : m_fields)
        row.fields << text(field);
    m_rows.push_back(std::move(row));
}

TakenRows TakenRows::Current(TxRefreshData* list, const QStringList& fields) {
    TakenRows rows = of(list, fields);
    if (hasRows(list)) {
        TxDataSet* query = list->MainQuery();
        rows.take([query](const QString& field) { return query->FieldText(field); });
    }
    return rows;
}

TakenRows TakenRows::Marked(TxRefreshData* list, const QStringList& fields,
                            platform::grid::TGridBase* grid) {
    TakenRows rows = of(list, fields);
    grid = gridOf(list, grid);
    if (!hasRows(list) || !grid)
        return rows;
    for (const int recNo : grid->SelectedRecNos())
        rows.take([grid, recNo](const QString& field) { return grid->FieldText(recNo, field); });
    return rows;
}

TakenRows TakenRows::MarkedOrCurrent(TxRefreshData* list, const QStringList& fields,
                                     platform::grid::TGridBase* grid) {
    TakenRows rows = Marked(list, fields, grid);
    return rows.isEmpty() ? Current(list, fields) : rows;
}

TakenRows TakenRows::Keys(TxRefreshData* list, const QStringList& keys) {
    TakenRows rows = of(list, {});
    // Each key given is a single text, so a row key of several columns is replaced by the primary
    // key alone.
    if (list)
        rows.m_keyColumns = QStringList{bareName(list->PrimaryKey())};
    for (const QString& key : keys)
        rows.take([&key](const QString&) { return key; });
    return rows;
}

QString TakenRows::value(const QString& field, int row) const {
    if (row < 0 || row >= count())
        return QString();
    const Row& taken = m_rows[static_cast<size_t>(row)];
    // Fields are searched before key columns and must match the name as given, apart from case.
    // Key columns are compared by bare name, so "m.id_mas" finds the key "id_mas".
    for (qsizetype i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].compare(field, Qt::CaseInsensitive) == 0)
            return taken.fields[i];
    }
    for (qsizetype i = 0; i < m_keyColumns.size(); ++i) {
        if (m_keyColumns[i].compare(bareName(field), Qt::CaseInsensitive) == 0)
            return taken.key[i];
    }
    return QString();
}

QStringList TakenRows::values(const QString& field) const {
    QStringList texts;
    for (int row = 0; row < count(); ++row)
        texts << value(field, row);
    return texts;
}

bool TakenRows::Confirm(const QString& question) {
    // After any answer but yes, the database is not asked.
    return Ask(question) && KeepOnFile();
}

bool TakenRows::Ask(const QString& question) {
    if (core::ShowAlert(core::AlertQuestion, question) == core::AlertYes)
        return true;
    m_rows.clear();
    return false;
}

int TakenRows::onFile(const Row& row) const {
    // A list that names no view or key cannot be asked: its rows are taken as they are.
    if (m_view.isEmpty() || m_keyColumns.isEmpty())
        return 1;
    return core::RowOnFile(m_view, m_keyColumns, row.key);
}

bool TakenRows::KeepOnFile() {
    std::vector<Row> kept;
    bool gone = false;
    // With answers 1, 0, 1 for three rows, two are kept, the loss is told once after the loop, and
    // the result is true.
    for (Row& row : m_rows) {
        const int found = onFile(row);
        // Not read (the cause told): nothing is done, for this row or the others.
        if (found < 0) {
            m_rows.clear();
            return false;
        }
        if (found == 0)
            gone = true;
        else
            kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
    if (gone)
        core::TellRowGone();
    return !m_rows.empty();
}

bool TakenRows::OnFile(int row) const {
    if (row < 0 || row >= count())
        return false;
    // Unlike KeepOnFile this drops nothing: a missing row keeps its place and the row numbers stay
    // valid. An answer of -1 gives false without the message that the row is gone.
    const int found = onFile(m_rows[static_cast<size_t>(row)]);
    if (found == 0)
        core::TellRowGone();
    return found == 1;
}
