#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/files/WorkbookError.h"

namespace platform::files {

// Reads a workbook, .xlsx (libzip and QXmlStreamReader) or .xls (freexl), told apart by the
// file's first bytes: the names of its sheets and the cells of each, read in full when the
// reader is made. Formulas are read as their cached values, never evaluated. Every failure
// (no such file, not a workbook, broken XML, a truncated file, a text index out of range)
// is a WorkbookError. Hostile files are refused before their content is allocated: a part
// of the package larger than 100 MB unpacked (an .xls file larger than that), more than
// 5,000,000 cells with a value, or sheets that would need more than 5,000,000 cell slots.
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
    static QString cellText(const QVariant& cell, QChar decimalSeparator = QLatin1Char(','));

private:
    void readXlsx();
    void readXls();

    QString m_path;
    QStringList m_names;
    QList<QList<QVariantList>> m_sheets;
};

}  // namespace platform::files
