#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "platform/files/WorkbookError.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace platform::files {

// Writes a new .xlsx workbook (libxlsxwriter): named sheets, typed cells, a formatted
// header row and column widths. Cells go to the sheet added last; rows and columns count
// from 0. Nothing reaches the target path before close(): the workbook is written to a
// temporary file beside it, which then replaces the target in one step. A writer dropped
// without close() leaves no file. Every failure is a WorkbookError.
class WorkbookWriter {
public:
    explicit WorkbookWriter(const QString& path);
    ~WorkbookWriter();
    WorkbookWriter(const WorkbookWriter&) = delete;
    WorkbookWriter& operator=(const WorkbookWriter&) = delete;

    const QString& path() const { return m_path; }

    // Adds a sheet and makes it the current one. Refused: a name Excel does not accept
    // (see validSheetName) or one the workbook has already (letter case aside).
    void addSheet(const QString& name);
    QStringList sheetNames() const { return m_sheetNames; }
    bool hasSheet(const QString& name) const;

    // Width of a column of the current sheet, in characters of the default font.
    void setColumnWidth(int column, double width);
    // Texts of a header row: bold on a grey ground with a rule below.
    void writeHeader(int row, const QStringList& titles);

    void writeText(int row, int column, const QString& text);
    // decimals -1: Excel's general number form; otherwise that many places.
    void writeNumber(int row, int column, double value, int decimals = -1);
    // Dates shown "yyyy-mm-dd", dates with a time "yyyy-mm-dd hh:mm:ss". Excel knows no
    // date before 1900: such a date is written as its text.
    void writeDate(int row, int column, const QDate& date);
    void writeDateTime(int row, int column, const QDateTime& dateTime);
    void writeBoolean(int row, int column, bool value);
    // By the value's type: nothing for a null or invalid value, a boolean, a date, a date
    // and time, a number, or else the value's text.
    void writeValue(int row, int column, const QVariant& value);

    // Writes the file. Afterwards the writer takes no more cells.
    void close();

    // The nearest name Excel accepts: the characters []:*?/\ become "_", apostrophes at
    // either end are dropped, at most 31 characters; an empty result becomes "Arkusz".
    // When the name must be shortened, keepEnd characters at its end are kept whole (a
    // date and time suffix, for instance) and the beginning is cut.
    static QString validSheetName(const QString& wanted, int keepEnd = 0);

private:
    lxw_worksheet* current(int row, int column) const;
    lxw_format* numberFormat(int decimals);
    void check(int error, const QString& what) const;

    QString m_path;
    QString m_tempPath;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QStringList m_sheetNames;
    lxw_format* m_headerFormat = nullptr;
    lxw_format* m_dateFormat = nullptr;
    lxw_format* m_dateTimeFormat = nullptr;
    QHash<int, lxw_format*> m_numberFormats;
};

}  // namespace platform::files
