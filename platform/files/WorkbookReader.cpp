/*
 * Loads a whole .xlsx or .xls workbook into memory during construction: a list of sheet names and,
 * at the same index, each sheet's rows of QVariant cells. The file's leading bytes choose the way:
 * a zip package is read part by part through libzip and an XML stream, an OLE2 file through
 * freexl. Both ways charge a CellBudget that spans the workbook before the cells are allocated,
 * and report the failures they detect as WorkbookError. Afterwards the object is only queried:
 * sheetIndex finds a sheet, cells gives its values, and rows and cellText turn them into text.
 */
#include "platform/files/WorkbookReader.h"

#include <freexl.h>
#include <zip.h>

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <cmath>
#include <memory>
#include <vector>

namespace platform::files {

namespace {

// The size of an Excel 2007 and later worksheet, 2^20 rows by 2^14 columns; the last column is
// XFD. Row numbers and cell addresses beyond it are not accepted.
constexpr int kMaxRows = 1048576;
constexpr int kMaxColumns = 16384;
// Bounds against hostile workbooks, checked before anything is allocated for them.
constexpr qint64 kMaxPartBytes = 100LL * 1024 * 1024;
constexpr qint64 kMaxCells = 5000000;
constexpr qint64 kMaxCellSlots = 5000000;

// The archive is opened read-only, so it is discarded: that frees it without trying to write
// anything back.
struct ArchiveCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, ArchiveCloser>;

// An entry has to be closed before its archive. In Package::read the entry is a local and the
// archive a member, which gives that order.
struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryPtr = std::unique_ptr<zip_file_t, EntryCloser>;

// Never returns, so callers need no return or else after it. The two-argument arg() fills both
// places in one pass, so a "%2" inside the path is not taken for a placeholder.
[[noreturn]] void fail(const QString& path, const QString& why) {
    throw WorkbookError(QStringLiteral("Nie można odczytać skoroszytu '%1': %2").arg(path, why));
}

// One package of the workbook: its entries by name.
class Package {
public:
    explicit Package(const QString& path) : m_path(path) {
        int code = 0;
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
        if (archive == nullptr) {
            // libzip reports a failed open as a bare code. The text belongs to the error object,
            // so it is copied into a QString before zip_error_fini releases it.
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const QString text = QString::fromUtf8(zip_error_strerror(&error));
            zip_error_fini(&error);
            fail(path, text);
        }
        m_archive.reset(archive);
    }

    // Uses the same case-insensitive lookup as read, so a part found here is found there too.
    // Callers ask first when a part is optional, because read throws for a missing one.
    bool has(const QString& name) const {
        return zip_name_locate(m_archive.get(), name.toUtf8().constData(), ZIP_FL_NOCASE) >= 0;
    }

    // Gives the whole decompressed part. A part that is missing, damaged or larger than
    // kMaxPartBytes ends in WorkbookError, never in a shortened result.
    QByteArray read(const QString& name) const {
        const zip_int64_t index =
            zip_name_locate(m_archive.get(), name.toUtf8().constData(), ZIP_FL_NOCASE);
        if (index < 0) {
            fail(m_path, QStringLiteral("brak części '%1'").arg(name));
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_archive.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0) {
            fail(m_path, QStringLiteral("uszkodzona część '%1'").arg(name));
        }
        EntryPtr entry(zip_fopen_index(m_archive.get(), static_cast<zip_uint64_t>(index), 0));
        if (!entry) {
            fail(m_path, QStringLiteral("uszkodzona część '%1'").arg(name));
        }
        // The stated size may lie: the bound holds for what is actually inflated too.
        if ((stat.valid & ZIP_STAT_SIZE) != 0 &&
            stat.size > static_cast<zip_uint64_t>(kMaxPartBytes)) {
            fail(m_path, QStringLiteral("część '%1' jest za duża").arg(name));
        }
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const zip_int64_t n = zip_fread(entry.get(), buffer, sizeof buffer);
            if (n < 0) {
                fail(m_path, QStringLiteral("uszkodzona część '%1'").arg(name));
            }
            if (n == 0) {
                break;
            }
            // Checked before the append, so the buffer never grows past the bound; n itself is at
            // most the 65536 bytes of the buffer.
            if (bytes.size() + n > kMaxPartBytes) {
                fail(m_path, QStringLiteral("część '%1' jest za duża").arg(name));
            }
            bytes.append(buffer, static_cast<int>(n));
        }
        return bytes;
    }

private:
    QString m_path;
    ArchivePtr m_archive;
};

// The target is stored already resolved, as a package name that can be passed straight to
// Package::has and Package::read.
struct Relationship {
    QString type;
    QString target;
};

// Has to follow every parsing loop: atEnd() is true after an error as well as at the real end, so
// without this call a truncated or malformed part would pass for a shorter one.
void checkXml(const QXmlStreamReader& xml, const QString& path, const QString& part) {
    if (xml.hasError()) {
        fail(path, QStringLiteral("błąd w części '%1': %2").arg(part, xml.errorString()));
    }
}

// The folder part of a package name ("xl/workbook.xml" -> "xl").
QString folderOf(const QString& name) {
    const int slash = name.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : name.left(slash);
}

// A relationship target resolved against the folder of its source part.
QString resolve(const QString& folder, const QString& target) {
    // A leading slash means the package root. Entry names in the zip carry no such slash, so it is
    // cut off.
    if (target.startsWith(QLatin1Char('/'))) {
        return target.mid(1);
    }
    const QString joined = folder.isEmpty() ? target : folder + QLatin1Char('/') + target;
    // With folder "xl", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml" and
    // "../docProps/app.xml" becomes "docProps/app.xml". Steps that would climb above the root are
    // dropped: "../../a.xml" is cleaned to "../a.xml" and ends as "a.xml".
    QString clean = QDir::cleanPath(joined);
    while (clean.startsWith(QLatin1String("../"))) {
        clean.remove(0, 3);
    }
    return clean;
}

// Maps relationship ids to their targets for one source part. The list lies beside the part:
// "xl/workbook.xml" has "xl/_rels/workbook.xml.rels", and an empty part name gives "_rels/.rels",
// the list of the package itself. A part without a list gives an empty map; a repeated id keeps
// the last entry.
QHash<QString, Relationship> readRelationships(const Package& package, const QString& path,
                                               const QString& part) {
    QHash<QString, Relationship> rels;
    const QString relsName = (folderOf(part).isEmpty() ? QString() : folderOf(part) + "/") +
                             QStringLiteral("_rels/") + part.mid(part.lastIndexOf('/') + 1) +
                             QStringLiteral(".rels");
    if (!package.has(relsName)) {
        return rels;
    }
    QXmlStreamReader xml(package.read(relsName));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const auto attrs = xml.attributes();
            rels.insert(attrs.value(QLatin1String("Id")).toString(),
                        {attrs.value(QLatin1String("Type")).toString(),
                         resolve(folderOf(part), attrs.value(QLatin1String("Target")).toString())});
        }
    }
    checkXml(xml, path, relsName);
    return rels;
}

// Only the end of the type is compared because the transitional and strict variants of the format
// use different URIs with the same last segment. The result is empty when nothing matches, which
// the readers of strings and styles take as "no such part".
QString targetOfType(const QHash<QString, Relationship>& rels, const QString& typeEnd) {
    for (const Relationship& rel : rels) {
        if (rel.type.endsWith(typeEnd)) {
            return rel.target;
        }
    }
    return QString();
}

// Text of a string item (<si> or <is>): its <t> runs, without phonetic runs.
QString readRichText(QXmlStreamReader& xml) {
    QString text;
    // The reader must stand on the opening element; its name is kept so that one loop serves both
    // <si> and <is>. On return it stands on the matching end element, and the caller's loop can go
    // straight on.
    const QString end = xml.name().toString();
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == end) {
            break;
        }
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh") || xml.name() == QLatin1String("phoneticPr")) {
                // Phonetic runs hold <t> elements of their own, which would otherwise be added to
                // the visible text.
                xml.skipCurrentElement();
            } else if (xml.name() == QLatin1String("t")) {
                text += xml.readElementText();
            }
        }
    }
    return text;
}

// Cells refer to these strings by position, so each <si> adds exactly one entry, even an empty
// one; leaving one out would shift all the later texts. A workbook without the part gives an empty
// list, and any cell that then refers to a shared string fails in readSheet.
QStringList readSharedStrings(const Package& package, const QString& path, const QString& part) {
    QStringList strings;
    if (part.isEmpty() || !package.has(part)) {
        return strings;
    }
    QXmlStreamReader xml(package.read(part));
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si")) {
            strings.append(readRichText(xml));
        }
    }
    checkXml(xml, path, part);
    return strings;
}

// Decides from the letters left after quoted text, escaped characters and bracketed sections are
// removed. "yyyy\-mm\-dd" leaves "yyyymmdd" and is a date; "[Red]0.00" leaves "0.00" and is not,
// though the "d" of "Red" would have matched.
bool isDateFormatCode(const QString& code) {
    QString plain;
    bool quoted = false;
    int bracket = 0;
    for (int i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != QLatin1Char('"');
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == QLatin1Char('\\')) {
            // Steps over the escaped character, which is literal text. A backslash at the very end
            // just ends the loop.
            ++i;
        } else if (c == QLatin1Char('[')) {
            ++bracket;
        } else if (c == QLatin1Char(']')) {
            // An unpaired "]" must not take the depth below zero, or the code after it would no
            // longer count as being outside brackets.
            bracket = qMax(0, bracket - 1);
        } else if (bracket == 0) {
            plain += c.toLower();
        }
    }
    for (const QChar c : plain) {
        if (QStringLiteral("dmyhs").contains(c)) {
            return true;
        }
    }
    return false;
}

// Formats with built-in ids need not be spelled out in the styles part, so they are recognised by
// number. The ranges include both ends: 14 and 22 are dates, 23 is not.
bool isBuiltInDateFormat(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// For each cell format (the "s" attribute of a cell): whether it shows a date.
std::vector<bool> readDateStyles(const Package& package, const QString& path, const QString& part) {
    std::vector<bool> dates;
    if (part.isEmpty() || !package.has(part)) {
        return dates;
    }
    QHash<int, bool> customDates;
    QXmlStreamReader xml(package.read(part));
    // <xf> elements also occur in cellStyleXfs. Counting those would shift the positions to which
    // the cells' "s" attribute refers.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("numFmt")) {
                const auto attrs = xml.attributes();
                customDates.insert(
                    attrs.value(QLatin1String("numFmtId")).toInt(),
                    isDateFormatCode(attrs.value(QLatin1String("formatCode")).toString()));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                // A format defined in the workbook takes precedence over the built-in ranges. The
                // lookup happens while reading, which works because the numFmts element comes
                // before cellXfs in a styles part.
                dates.push_back(customDates.contains(id) ? customDates.value(id)
                                                         : isBuiltInDateFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    checkXml(xml, path, part);
    return dates;
}

// "AB12" -> column 27 (from 0) and row 11 (from 0); false when it is not a reference.
bool parseReference(QStringView ref, int& row, int& column) {
    // The letters are a base-26 number without a zero digit: "AB" gives 1, then 1 * 26 + 2 = 28,
    // so column 27 counted from 0. The outputs are written only on success, and readSheet's
    // defaults survive a failed parse.
    int i = 0;
    int col = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        col = col * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Tested after each letter, so a long run of letters stops early instead of overflowing
        // the int.
        if (col > kMaxColumns) {
            return false;
        }
        ++i;
    }
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // Refuses a reference without letters ("12"), without a number ("AB"), or with a row outside 1
    // to kMaxRows ("A0").
    if (i == 0 || !ok || r < 1 || r > kMaxRows) {
        return false;
    }
    row = r - 1;
    column = col - 1;
    return true;
}

// The whole part of the serial counts days, the fraction is the time of day: 45292.75 in the 1900
// system is 2024-01-01 and 0.75 * 86400 = 64800 seconds, so 18:00.
QVariant serialToDate(double serial, bool date1904) {
    double days = std::floor(serial);
    qint64 seconds = std::llround((serial - days) * 86400.0);
    // Rounding can reach a full day: a fraction of 0.999999 gives 86399.91, rounded to 86400. That
    // is midnight of the next day; QTime::addSecs alone would wrap to midnight of the same day.
    if (seconds >= 86400) {
        days += 1;
        seconds -= 86400;
    }
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(static_cast<qint64>(days));
    } else if (days < 60) {
        // Excel counts a 29 February 1900 that never was; before it the epoch is one later.
        date = QDate(1899, 12, 31).addDays(static_cast<qint64>(days));
    } else {
        // Serial 61 gives 1 March 1900, while 59, from the branch above, gives 28 February. Serial
        // 60, the day that never was, also comes out as 28 February.
        date = QDate(1899, 12, 30).addDays(static_cast<qint64>(days));
    }
    // A midnight value is returned as a plain date, so cellText shows it without a time.
    if (seconds == 0) {
        return date;
    }
    return QDateTime(date, QTime(0, 0).addSecs(static_cast<int>(seconds)));
}

// What a workbook may still take: cells with a value, and the slots the rows and cells
// need in memory (every row up to the last one used, every cell up to a row's last one).
struct CellBudget {
    qint64 cells = 0;
    qint64 cellSlots = 0;

    // Must be called before the memory is taken. A lone value in XFD1048576 costs 1048576 row
    // slots and 16384 cell slots, 1064960 together: four sheets like that fit into kMaxCellSlots,
    // a fifth throws.
    void take(const QString& path, qint64 newCells, qint64 newSlots) {
        cells += newCells;
        cellSlots += newSlots;
        if (cells > kMaxCells || cellSlots > kMaxCellSlots) {
            fail(path, QStringLiteral("skoroszyt ma za dużo komórek"));
        }
    }
};

// Streams one sheet into rows indexed from 0. Rows have different lengths: each ends at its last
// value, gaps hold invalid QVariants, and skipped rows are empty lists. Cells are placed by
// address, so they may come in any order, and a repeated address keeps the last value.
QList<QVariantList> readSheet(const Package& package, const QString& path, const QString& part,
                              const QStringList& strings, const std::vector<bool>& dateStyles,
                              bool date1904, CellBudget& budget) {
    QList<QVariantList> rows;
    QXmlStreamReader xml(package.read(part));
    int nextRow = 0;
    // The index just after the latest <row>: after r="5" it is 5, so a following row without a
    // number becomes row 6.
    int rowsSeen = 0;
    int nextColumn = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("row")) {
            const QStringView r = xml.attributes().value(QLatin1String("r"));
            bool ok = false;
            const int number = r.toInt(&ok);
            // A row without its number follows the one before.
            nextRow = ok && number >= 1 && number <= kMaxRows ? number - 1 : rowsSeen;
            rowsSeen = nextRow + 1;
            nextColumn = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c")) {
            continue;
        }
        const auto attrs = xml.attributes();
        // The expected position is the default for a cell without an address; parseReference
        // overwrites it when there is one. A malformed address is an error, since a guess would
        // put the value into the wrong cell.
        int row = nextRow;
        int column = nextColumn;
        const QStringView ref = attrs.value(QLatin1String("r"));
        if (!ref.isEmpty() && !parseReference(ref, row, column)) {
            fail(path, QStringLiteral("błędny adres komórki '%1'").arg(ref.toString()));
        }
        const QString type = attrs.value(QLatin1String("t")).toString();
        const int style = attrs.value(QLatin1String("s")).toInt();
        QString raw;
        QString inlineText;
        bool hasValue = false;
        // Reads the cell's children up to its end tag. Elements other than <v> and <is> are
        // skipped whole, so a formula's text is passed over and its stored result in <v> is what
        // counts.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("c")) {
                break;
            }
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    raw = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("is")) {
                    inlineText = readRichText(xml);
                    hasValue = true;
                } else {
                    xml.skipCurrentElement();
                }
            }
        }
        QVariant value;
        if (hasValue) {
            if (type == QLatin1String("s")) {
                bool ok = false;
                const int index = raw.trimmed().toInt(&ok);
                // A number outside the shared strings stops the reading instead of leaving a blank
                // cell that would look like real data.
                if (!ok || index < 0 || index >= strings.size()) {
                    fail(path, QStringLiteral("błędny numer tekstu '%1'").arg(raw));
                }
                value = strings[index];
            } else if (type == QLatin1String("inlineStr")) {
                value = inlineText;
            } else if (type == QLatin1String("str") || type == QLatin1String("e")) {
                // "str" is the text result of a formula and "e" an error value; both are kept as
                // text, so "#N/A" stays "#N/A".
                value = raw;
            } else if (type == QLatin1String("b")) {
                value = raw.trimmed() == QLatin1String("1");
            } else if (type == QLatin1String("d")) {
                const QDateTime dt = QDateTime::fromString(raw, Qt::ISODate);
                value =
                    dt.isValid() && dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
            } else {
                // Everything else is treated as a number, and content that doesn't parse is kept
                // as text. It becomes a date only if the cell's style is a known date style and
                // the number is not negative; a style index outside the list leaves it a number.
                bool ok = false;
                const double number = raw.toDouble(&ok);
                if (!ok) {
                    value = raw;
                } else if (style >= 0 && static_cast<size_t>(style) < dateStyles.size() &&
                           dateStyles[static_cast<size_t>(style)] && number >= 0) {
                    value = serialToDate(number, date1904);
                } else {
                    value = number;
                }
            }
        }
        // Empty texts are not stored, so they neither lengthen a row nor use the budget; the
        // position after the cell still moves on below.
        if (value.isValid() &&
            !(value.typeId() == QMetaType::QString && value.toString().isEmpty())) {
            // With 2 rows present, a value at row index 4 and column index 3 needs 3 new rows and
            // 4 new cells, so 7 slots. A position that already exists needs none. The charge comes
            // before the two loops that allocate.
            const qint64 newRows = qMax(0, row + 1 - static_cast<int>(rows.size()));
            const qint64 rowLength = row < rows.size() ? rows[row].size() : 0;
            budget.take(path, 1, newRows + qMax<qint64>(0, column + 1 - rowLength));
            while (rows.size() <= row) {
                rows.append(QVariantList());
            }
            QVariantList& cells = rows[row];
            while (cells.size() <= column) {
                cells.append(QVariant());
            }
            cells[column] = value;
        }
        // Continues from the actual address, so a cell without one that follows C5 is D5.
        nextRow = row;
        nextColumn = column + 1;
    }
    checkXml(xml, path, part);
    // Rows grown a cell at a time hold up to twice the room they need.
    for (QVariantList& cells : rows)
        cells.squeeze();
    return rows;
}

// Owns a freexl handle and closes it on every way out, including the exceptions thrown by fail. It
// can't be copied, because two owners would close the same handle twice.
struct XlsHandle {
    explicit XlsHandle(const void* handle) : m_handle(handle) {}
    ~XlsHandle() {
        if (m_handle != nullptr) {
            freexl_close(m_handle);
        }
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    const void* m_handle;
};

// One .xls cell as the .xlsx reader gives it: text, number, date, date and time; an
// empty text or an empty cell is no value.
QVariant xlsCellValue(const FreeXL_CellValue& cell) {
    switch (cell.type) {
        case FREEXL_CELL_INT:
            // Integers become doubles because the .xlsx reader gives every number as a double, and
            // cellText formats that type.
            return static_cast<double>(cell.value.int_value);
        case FREEXL_CELL_DOUBLE:
            return cell.value.double_value;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: {
            const QString text = QString::fromUtf8(cell.value.text_value);
            return text.isEmpty() ? QVariant() : QVariant(text);
        }
        case FREEXL_CELL_DATE:
            // freexl delivers dates as text, so they are parsed back to get the same QDate and
            // QDateTime types as from .xlsx.
            return QDate::fromString(QString::fromLatin1(cell.value.text_value),
                                     QStringLiteral("yyyy-MM-dd"));
        case FREEXL_CELL_DATETIME: {
            const QDateTime dt = QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            return dt.isValid() && dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
        }
        case FREEXL_CELL_TIME:
            // A time without a date stays the text that freexl gives.
            return QString::fromLatin1(cell.value.text_value);
        default:
            return QVariant();
    }
}

// Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is written as "0.3".
QString numberText(double value, QChar separator) {
    // Negative zero compares equal too, so it is written without a sign.
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        const double magnitude = std::fabs(value);
        // The 'g' format already switches to an exponent below 0.0001. For this range the number
        // is written out instead: 0.00001234 comes as "1.234e-05", is rewritten as
        // "0.000012340000000" and trimmed to "0.00001234". Outside it the exponent stays, with a
        // capital letter: "1E+15".
        if (magnitude >= 1e-5 && magnitude < 1e15) {
            text = QString::number(value, 'f', 15);
            while (text.contains(QLatin1Char('.')) && text.endsWith(QLatin1Char('0'))) {
                text.chop(1);
            }
            if (text.endsWith(QLatin1Char('.'))) {
                text.chop(1);
            }
        } else {
            text = text.toUpper();
        }
    }
    // Replaced last, because the trimming above looks for a dot.
    text.replace(QLatin1Char('.'), separator);
    return text;
}

}  // namespace

// Does all the reading, so a constructed reader is complete and doesn't need the file any more;
// any failure leaves by exception and no object exists.
WorkbookReader::WorkbookReader(const QString& path) : m_path(path) {
    QFile file(path);
    if (!file.exists()) {
        fail(path, QStringLiteral("brak pliku"));
    }
    if (!file.open(QIODevice::ReadOnly)) {
        fail(path, file.errorString());
    }
    // The format by the file's first bytes: a zip package or an OLE2 compound file.
    const QByteArray magic = file.read(8);
    // Closed before libzip or freexl opens the same file by its name. The extension plays no part:
    // a zip package named .xls is still read as .xlsx.
    file.close();
    if (magic.startsWith(QByteArray("PK\x03\x04", 4))) {
        readXlsx();
    } else if (magic == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)) {
        readXls();
    } else {
        fail(path, QStringLiteral("to nie jest skoroszyt .xls ani .xlsx"));
    }
}

// Follows the package's links: the root relationships lead to the workbook part, whose own
// relationships lead to the strings, the styles and the sheets. Strings, styles and the date
// system must be known before the first sheet is read, since its cells are only indices and serial
// numbers.
void WorkbookReader::readXlsx() {
    const QString& path = m_path;
    const Package package(path);
    QString workbookPart = targetOfType(readRelationships(package, path, QString()),
                                        QStringLiteral("/officeDocument"));
    if (workbookPart.isEmpty()) {
        // The usual name is tried when the root relationships name no workbook.
        workbookPart = QStringLiteral("xl/workbook.xml");
    }
    if (!package.has(workbookPart)) {
        fail(path, QStringLiteral("to nie jest skoroszyt .xlsx"));
    }
    const QHash<QString, Relationship> rels = readRelationships(package, path, workbookPart);

    struct SheetEntry {
        QString name;
        QString part;
    };
    std::vector<SheetEntry> entries;
    bool date1904 = false;
    QXmlStreamReader xml(package.read(workbookPart));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == QLatin1String("workbookPr")) {
            const QStringView flag = xml.attributes().value(QLatin1String("date1904"));
            date1904 = flag == QLatin1String("1") || flag == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            QString name;
            QString id;
            // Attributes are matched by local name, so the relationship id is found whatever
            // namespace prefix it has; the separate sheetId attribute doesn't match.
            for (const QXmlStreamAttribute& attr : xml.attributes()) {
                if (attr.name() == QLatin1String("name")) {
                    name = attr.value().toString();
                } else if (attr.name() == QLatin1String("id")) {
                    id = attr.value().toString();
                }
            }
            // An unknown id gives an empty part name. The sheet is still listed, and gets no cells
            // below.
            entries.push_back({name, rels.value(id).target});
        }
    }
    checkXml(xml, path, workbookPart);

    const QStringList strings =
        readSharedStrings(package, path, targetOfType(rels, QStringLiteral("/sharedStrings")));
    const std::vector<bool> dateStyles =
        readDateStyles(package, path, targetOfType(rels, QStringLiteral("/styles")));
    // Shared by all the sheets, so the limits hold for the workbook and not for each sheet anew.
    CellBudget budget;
    for (const SheetEntry& entry : entries) {
        // A name and a list of cells are added for every entry, empty or not, because m_names and
        // m_sheets are matched by index.
        m_names.append(entry.name);
        if (entry.part.isEmpty() || !package.has(entry.part)) {
            // A chart sheet or a sheet without its part has no cells.
            m_sheets.append(QList<QVariantList>());
        } else {
            m_sheets.append(
                readSheet(package, path, entry.part, strings, dateStyles, date1904, budget));
        }
    }
}

// Opens the file twice: first for the sheet sizes alone, to check them against the budget, then in
// full to copy the cells.
void WorkbookReader::readXls() {
    const QString& path = m_path;
    // The workbook stream lies inside the file, so the file's size bounds it.
    if (QFileInfo(path).size() > kMaxPartBytes) {
        fail(path, QStringLiteral("plik jest za duży"));
    }
    const QByteArray name = QFile::encodeName(path);
    // freexl allocates every sheet's cells by the sizes the file states: they are checked
    // first on a handle that reads no cells.
    {
        const void* info = nullptr;
        const int rc = freexl_open_info(name.constData(), &info);
        // The guard is made before the result is checked, so a handle set by an open that failed
        // is closed as well.
        XlsHandle guard(info);
        if (rc != FREEXL_OK) {
            fail(path, QStringLiteral("to nie jest skoroszyt .xls (%1)").arg(rc));
        }
        unsigned int sheets = 0;
        if (freexl_get_info(info, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
            fail(path, QStringLiteral("uszkodzony skoroszyt .xls"));
        }
        CellBudget budget;
        for (unsigned int i = 0; i < sheets; ++i) {
            unsigned int rows = 0;
            unsigned short columns = 0;
            if (freexl_select_active_worksheet(info, static_cast<unsigned short>(i)) != FREEXL_OK ||
                freexl_worksheet_dimensions(info, &rows, &columns) != FREEXL_OK) {
                fail(path, QStringLiteral("uszkodzony arkusz %1").arg(i + 1));
            }
            // Only the slots are known at this point, so no cells are charged. A sheet of 50000
            // rows by 100 columns uses the whole allowance of 5000000; anything more in the
            // workbook throws.
            budget.take(path, 0, static_cast<qint64>(rows) * columns);
        }
    }
    const void* handle = nullptr;
    const int rc = freexl_open(name.constData(), &handle);
    XlsHandle guard(handle);
    if (rc != FREEXL_OK) {
        fail(path, QStringLiteral("uszkodzony skoroszyt .xls (%1)").arg(rc));
    }
    unsigned int sheets = 0;
    if (freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
        fail(path, QStringLiteral("uszkodzony skoroszyt .xls"));
    }
    for (unsigned int i = 0; i < sheets; ++i) {
        const char* sheetName = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        // freexl works on one active sheet per handle, so the sheet must be selected before its
        // dimensions and cells are asked for.
        if (freexl_get_worksheet_name(handle, static_cast<unsigned short>(i), &sheetName) !=
                FREEXL_OK ||
            freexl_select_active_worksheet(handle, static_cast<unsigned short>(i)) != FREEXL_OK ||
            freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
            fail(path, QStringLiteral("uszkodzony arkusz %1").arg(i + 1));
        }
        m_names.append(QString::fromUtf8(sheetName ? sheetName : ""));
        QList<QVariantList> cells;
        // A row is gathered in one list reused for every row and kept as an exact copy: a
        // list grown a cell at a time holds up to twice the room it needs, and a large
        // workbook's cells are most of what the reading costs in memory.
        QVariantList row;
        for (unsigned int r = 0; r < rows; ++r) {
            row.clear();
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue cell;
                if (freexl_get_cell_value(handle, r, c, &cell) != FREEXL_OK) {
                    fail(path, QStringLiteral("uszkodzona komórka %1:%2").arg(r + 1).arg(c + 1));
                }
                const QVariant value = xlsCellValue(cell);
                if (!value.isValid()) {
                    continue;
                }
                // Pads the gap with invalid values: after a value in column 0, one in column 3
                // first gets two fillers and then lands at index 3. Columns come in rising order,
                // so the row is never longer than c here.
                while (row.size() < c) {
                    row.append(QVariant());
                }
                row.append(value);
            }
            // Rows without values are filled in only when a later row has one, so empty rows at
            // the end of a sheet are dropped, as in readSheet.
            if (!row.isEmpty()) {
                while (cells.size() < static_cast<int>(r)) {
                    cells.append(QVariantList());
                }
                cells.append(QVariantList(row.cbegin(), row.cend()));
            }
        }
        m_sheets.append(cells);
    }
}

// Compares without regard to case and gives the first match, or -1, which cells rejects with an
// exception.
int WorkbookReader::sheetIndex(const QString& name) const {
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(name, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

// Takes an index from 0, while the message counts from 1. The reference points into the reader and
// is valid only as long as the reader lives.
const QList<QVariantList>& WorkbookReader::cells(int sheet) const {
    if (sheet < 0 || sheet >= m_sheets.size()) {
        throw WorkbookError(
            QStringLiteral("Skoroszyt '%1' nie ma arkusza numer %2.").arg(m_path).arg(sheet + 1));
    }
    return m_sheets[sheet];
}

// Keeps the shape of the sheet: rows stay of unequal length, gaps become empty strings, and a
// wrong sheet index throws through cells.
QList<QStringList> WorkbookReader::rows(int sheet, QChar decimalSeparator) const {
    QList<QStringList> result;
    for (const QVariantList& row : cells(sheet)) {
        QStringList texts;
        texts.reserve(row.size());
        for (const QVariant& cell : row) {
            texts.append(cellText(cell, decimalSeparator));
        }
        result.append(texts);
    }
    return result;
}

// The texts don't depend on the system's locale; only the decimal separator is the caller's
// choice, so 1.5 with a comma gives "1,5". An invalid QVariant, the filler for gaps, gives an
// empty text.
QString WorkbookReader::cellText(const QVariant& cell, QChar decimalSeparator) {
    switch (cell.typeId()) {
        case QMetaType::UnknownType:
            return QString();
        case QMetaType::Double:
            return numberText(cell.toDouble(), decimalSeparator);
        case QMetaType::Bool:
            return cell.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QDate:
            return cell.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        case QMetaType::QDateTime:
            return cell.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        default:
            return cell.toString();
    }
}

}  // namespace platform::files
