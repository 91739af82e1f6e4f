#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/files/WorkbookError.h"

namespace platform::files {

// Reads an .xlsx workbook (libzip and QXmlStreamReader): the names of its sheets and the
// cells of each, read in full when the reader is made. Formulas are read as their cached
// values. Every failure (no such file, not a workbook, broken XML) is a WorkbookError.
class WorkbookReader {
public:
    explicit WorkbookReader(const QString& path);

    QStringList sheetNames() const { return m_names; }
    // Index of a sheet found without regard to letter case, -1 when there is none.
    int sheetIndex(const QString& name) const;

    // Cells of a sheet by position: row 1 of the sheet is index 0, a row runs to its last
    // written cell, rows without cells are empty. A cell is a QString, a double, a QDate (a
    // date cell without time), a QDateTime, a bool, or an invalid QVariant when empty.
    const QList<QVariantList>& cells(int sheet) const;

    // The same cells as texts: numbers with the given decimal separator and no trailing
    // zeros, dates "yyyy-MM-dd" (with " HH:mm:ss" when they have a time), booleans
    // "True"/"False", empty cells "".
    QList<QStringList> rows(int sheet, QChar decimalSeparator = QLatin1Char(',')) const;

    // The text form of one cell, as rows() writes it.
    static QString CellText(const QVariant& cell, QChar decimalSeparator = QLatin1Char(','));

private:
    QString m_path;
    QStringList m_names;
    QList<QList<QVariantList>> m_sheets;
};

}  // namespace platform::files
