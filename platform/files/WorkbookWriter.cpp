/*
 * Collects typed cells in memory through libxlsxwriter and turns them into a file only in close().
 * The constructor picks a temporary name, opens the workbook and makes the formats which later
 * cells share. addSheet() sets the current sheet. The write methods first pass their position
 * through current(), which throws for a closed writer, a missing sheet or a cell out of range, and
 * hand the library's result to check(), which turns an error code into a WorkbookError. close()
 * ends the workbook's life, after which only the temporary name tells the destructor what is left
 * to do.
 */
#include "platform/files/WorkbookWriter.h"

#include <xlsxwriter.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>

namespace platform::files {

namespace {

// The limits of an .xlsx sheet: 2^20 rows, 2^14 columns (the last is XFD) and 31 characters in a
// name.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
constexpr int kMaxSheetName = 31;

// Takes an int because the header declares the library's structs but not its error enum; the cast
// brings the code back to that type.
QString libraryError(int error) {
    return QString::fromUtf8(lxw_strerror(static_cast<lxw_error>(error)));
}

lxw_datetime toLxw(const QDate& date, const QTime& time) {
    lxw_datetime value{};
    value.year = date.year();
    value.month = date.month();
    value.day = date.day();
    value.hour = time.hour();
    value.min = time.minute();
    // The seconds field is a double, so milliseconds travel as its fraction: 30 s and 250 ms give
    // 30.25.
    value.sec = time.second() + time.msec() / 1000.0;
    return value;
}

}  // namespace

// An exception here means the destructor never runs, so each check that throws comes before there
// is a workbook to free.
WorkbookWriter::WorkbookWriter(const QString& path) : m_path(path) {
    const QFileInfo target(path);
    if (path.isEmpty() || !target.absoluteDir().exists()) {
        throw WorkbookError(
            QStringLiteral("Nie można utworzyć skoroszytu '%1': brak folderu.").arg(path));
    }
    // A unique name beside the target; libxlsxwriter writes it only on close.
    QTemporaryFile reserve(target.absoluteFilePath() + QStringLiteral(".XXXXXX.tmp"));
    if (!reserve.open()) {
        throw WorkbookError(QStringLiteral("Nie można utworzyć skoroszytu '%1': %2")
                                .arg(path, reserve.errorString()));
    }
    // Only the name is kept. QTemporaryFile deletes its own file when reserve is destroyed at the
    // end of the constructor, and close() creates the file again under this name.
    m_tempPath = reserve.fileName();
    reserve.close();

    // Zeroed options leave the library's constant memory mode off, so cells may be written in any
    // order of rows.
    lxw_workbook_options options{};
    m_workbook = workbook_new_opt(QFile::encodeName(m_tempPath).constData(), &options);
    if (m_workbook == nullptr) {
        throw WorkbookError(QStringLiteral("Nie można utworzyć skoroszytu '%1'.").arg(path));
    }
    // Formats belong to the workbook and are freed with it; they must not be freed here or used
    // after close().
    m_headerFormat = workbook_add_format(m_workbook);
    format_set_bold(m_headerFormat);
    format_set_pattern(m_headerFormat, LXW_PATTERN_SOLID);
    format_set_bg_color(m_headerFormat, 0xD9D9D9);
    format_set_bottom(m_headerFormat, LXW_BORDER_THIN);
    m_dateFormat = workbook_add_format(m_workbook);
    format_set_num_format(m_dateFormat, "yyyy-mm-dd");
    m_dateTimeFormat = workbook_add_format(m_workbook);
    // In an Excel format "mm" means minutes next to "hh" or "ss" and months elsewhere, so both
    // uses can stand in one code.
    format_set_num_format(m_dateTimeFormat, "yyyy-mm-dd hh:mm:ss");
}

// A workbook still held was never written, and freeing it writes nothing. A temporary name still
// held means that close() did not finish, so a file it may have left is removed; after a
// successful close() the name is empty.
WorkbookWriter::~WorkbookWriter() {
    if (m_workbook != nullptr) {
        lxw_workbook_free(m_workbook);
    }
    if (!m_tempPath.isEmpty()) {
        QFile::remove(m_tempPath);
    }
}

// The text in what names the step that failed. Cell writers pass the row counted from 1, so row
// index 4 is reported as "wiersz 5".
void WorkbookWriter::check(int error, const QString& what) const {
    if (error != LXW_NO_ERROR) {
        throw WorkbookError(QStringLiteral("Nie można zapisać skoroszytu '%1' (%2): %3")
                                .arg(m_path, what, libraryError(error)));
    }
}

// Excel treats names that differ only in letter case as the same, so "Dane" blocks "DANE".
bool WorkbookWriter::hasSheet(const QString& name) const {
    return m_sheetNames.contains(name, Qt::CaseInsensitive);
}

// The current sheet and the list of names change only after the library has accepted the sheet, so
// a refused name leaves the previous sheet current.
void WorkbookWriter::addSheet(const QString& name) {
    if (m_workbook == nullptr) {
        throw WorkbookError(QStringLiteral("Skoroszyt '%1' jest już zamknięty.").arg(m_path));
    }
    if (name.isEmpty()) {
        throw WorkbookError(QStringLiteral("Arkusz skoroszytu '%1' musi mieć nazwę.").arg(m_path));
    }
    if (hasSheet(name)) {
        throw WorkbookError(QStringLiteral("Skoroszyt '%1' ma już arkusz '%2'.").arg(m_path, name));
    }
    const QByteArray utf8 = name.toUtf8();
    check(workbook_validate_sheet_name(m_workbook, utf8.constData()),
          QStringLiteral("arkusz '%1'").arg(name));
    lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, utf8.constData());
    if (sheet == nullptr) {
        throw WorkbookError(
            QStringLiteral("Nie można dodać arkusza '%1' do '%2'.").arg(name, m_path));
    }
    m_sheet = sheet;
    m_sheetNames.append(name);
}

// A closed writer is tested first: close() clears the sheet pointer too, and the other order would
// report a missing sheet instead.
lxw_worksheet* WorkbookWriter::current(int row, int column) const {
    if (m_workbook == nullptr) {
        throw WorkbookError(QStringLiteral("Skoroszyt '%1' jest już zamknięty.").arg(m_path));
    }
    if (m_sheet == nullptr) {
        throw WorkbookError(QStringLiteral("Skoroszyt '%1' nie ma arkusza.").arg(m_path));
    }
    // Must come before the callers' casts. The library's column type has 16 bits, so column 65536
    // would turn into 0 and overwrite the first column.
    if (row < 0 || row >= kMaxRows || column < 0 || column >= kMaxColumns) {
        throw WorkbookError(
            QStringLiteral("Komórka (%1, %2) leży poza arkuszem.").arg(row + 1).arg(column + 1));
    }
    return m_sheet;
}

// Null stands for the general number form. Needs an open workbook, which writeNumber() ensures by
// calling current() first.
lxw_format* WorkbookWriter::numberFormat(int decimals) {
    if (decimals < 0) {
        return nullptr;
    }
    // Limited before the lookup, so 15 and 20 decimals share one cached format. Without the cache
    // each number cell would add a format to the workbook.
    decimals = qMin(decimals, 15);
    auto found = m_numberFormats.constFind(decimals);
    if (found != m_numberFormats.constEnd()) {
        return found.value();
    }
    // 0 decimals give "0", 2 give "0.00".
    QByteArray code = "0";
    if (decimals > 0) {
        code += '.' + QByteArray(decimals, '0');
    }
    lxw_format* format = workbook_add_format(m_workbook);
    format_set_num_format(format, code.constData());
    m_numberFormats.insert(decimals, format);
    return format;
}

void WorkbookWriter::setColumnWidth(int column, double width) {
    // Row 0 is just a row within range; the call is there to check the writer's state and the
    // column.
    lxw_worksheet* sheet = current(0, column);
    check(worksheet_set_column(sheet, static_cast<lxw_col_t>(column),
                               static_cast<lxw_col_t>(column), width, nullptr),
          QStringLiteral("szerokość kolumny"));
}

// Titles fill the row from column 0. An empty title is not skipped: the library then writes a
// blank cell with the header format, so the grey band has no gap. If a title fails, those before
// it stay written.
void WorkbookWriter::writeHeader(int row, const QStringList& titles) {
    for (int column = 0; column < titles.size(); ++column) {
        lxw_worksheet* sheet = current(row, column);
        check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row),
                                     static_cast<lxw_col_t>(column),
                                     titles[column].toUtf8().constData(), m_headerFormat),
              QStringLiteral("nagłówek"));
    }
}

void WorkbookWriter::writeText(int row, int column, const QString& text) {
    // Comes before the test for empty text, so a wrong position throws even when there is nothing
    // to write. A text over Excel's limit of 32,767 characters is refused by the library and
    // thrown by check().
    lxw_worksheet* sheet = current(row, column);
    if (text.isEmpty()) {
        return;
    }
    check(worksheet_write_string(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 text.toUtf8().constData(), nullptr),
          QStringLiteral("wiersz %1").arg(row + 1));
}

void WorkbookWriter::writeNumber(int row, int column, double value, int decimals) {
    lxw_worksheet* sheet = current(row, column);
    check(worksheet_write_number(sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                 value, numberFormat(decimals)),
          QStringLiteral("wiersz %1").arg(row + 1));
}

void WorkbookWriter::writeDate(int row, int column, const QDate& date) {
    lxw_worksheet* sheet = current(row, column);
    if (!date.isValid()) {
        return;
    }
    // Such a date has no Excel serial number; 1899-12-31 goes in as that text, without the date
    // format.
    if (date.year() < 1900 || date.year() > 9999) {
        writeText(row, column, date.toString(Qt::ISODate));
        return;
    }
    // Midnight keeps the serial number whole: 2024-01-01 is stored as 45292.
    lxw_datetime value = toLxw(date, QTime(0, 0));
    check(worksheet_write_datetime(sheet, static_cast<lxw_row_t>(row),
                                   static_cast<lxw_col_t>(column), &value, m_dateFormat),
          QStringLiteral("wiersz %1").arg(row + 1));
}

void WorkbookWriter::writeDateTime(int row, int column, const QDateTime& dateTime) {
    lxw_worksheet* sheet = current(row, column);
    if (!dateTime.isValid()) {
        return;
    }
    if (dateTime.date().year() < 1900 || dateTime.date().year() > 9999) {
        writeText(row, column, dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        return;
    }
    // The date and time are taken as the value shows them, with no change of time zone.
    // Milliseconds are stored although the format does not display them.
    lxw_datetime value = toLxw(dateTime.date(), dateTime.time());
    check(worksheet_write_datetime(sheet, static_cast<lxw_row_t>(row),
                                   static_cast<lxw_col_t>(column), &value, m_dateTimeFormat),
          QStringLiteral("wiersz %1").arg(row + 1));
}

void WorkbookWriter::writeBoolean(int row, int column, bool value) {
    lxw_worksheet* sheet = current(row, column);
    check(worksheet_write_boolean(sheet, static_cast<lxw_row_t>(row),
                                  static_cast<lxw_col_t>(column), value ? 1 : 0, nullptr),
          QStringLiteral("wiersz %1").arg(row + 1));
}

void WorkbookWriter::writeValue(int row, int column, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        // Called only for its checks: an empty value writes no cell, but its position must still
        // be valid.
        current(row, column);
        return;
    }
    switch (value.typeId()) {
        case QMetaType::Bool:
            writeBoolean(row, column, value.toBool());
            return;
        case QMetaType::QDate:
            writeDate(row, column, value.toDate());
            return;
        case QMetaType::QDateTime:
            writeDateTime(row, column, value.toDateTime());
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Double:
        case QMetaType::Float:
            // Excel stores numbers as doubles, so integers are exact up to 2^53; 9007199254740993
            // becomes 9007199254740992.
            writeNumber(row, column, value.toDouble());
            return;
        default:
            writeText(row, column, value.toString());
    }
}

void WorkbookWriter::close() {
    if (m_workbook == nullptr) {
        throw WorkbookError(QStringLiteral("Skoroszyt '%1' jest już zamknięty.").arg(m_path));
    }
    // Tested while the workbook is still open, so the caller can add a sheet and call close()
    // again.
    if (m_sheetNames.isEmpty()) {
        throw WorkbookError(QStringLiteral("Skoroszyt '%1' nie ma arkusza.").arg(m_path));
    }
    // Frees the workbook whether or not the write succeeds. The pointers are cleared before
    // check() can throw, or the destructor would free it a second time.
    const lxw_error error = workbook_close(m_workbook);
    m_workbook = nullptr;
    m_sheet = nullptr;
    check(error, QStringLiteral("zapis pliku"));
    // Needs both names on one file system, which is why the temporary file lies beside the target.
    // If this fails, the cells are gone and close() cannot be repeated; the destructor removes the
    // temporary file.
    if (std::rename(QFile::encodeName(m_tempPath).constData(),
                    QFile::encodeName(m_path).constData()) != 0) {
        throw WorkbookError(
            QStringLiteral("Nie można zapisać skoroszytu '%1': plik jest niedostępny.")
                .arg(m_path));
    }
    m_tempPath.clear();
}

// Does not look for duplicates: two long names may be cut to the same result, which addSheet()
// then refuses.
QString WorkbookWriter::validSheetName(const QString& wanted, int keepEnd) {
    QString name = wanted;
    static const QString forbidden = QStringLiteral("[]:*?/\\");
    for (QChar& c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20) {
            c = QLatin1Char('_');
        }
    }
    if (name.size() > kMaxSheetName) {
        // With 40 characters and keepEnd 16 the name becomes its first 15 and last 16. The bound
        // matters because left() with a negative count returns the whole string.
        keepEnd = qBound(0, keepEnd, kMaxSheetName);
        name = name.left(kMaxSheetName - keepEnd) + name.right(keepEnd);
    }
    // Runs after the cut, which can itself leave an apostrophe at the end.
    while (name.startsWith(QLatin1Char('\''))) {
        name.remove(0, 1);
    }
    while (name.endsWith(QLatin1Char('\''))) {
        name.chop(1);
    }
    if (name.isEmpty()) {
        name = QStringLiteral("Arkusz");
    }
    return name;
}

}  // namespace platform::files
