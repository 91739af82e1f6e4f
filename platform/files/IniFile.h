#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

namespace platform::files {

namespace detail {
// One line of an ini file as read.
struct IniLine {
    enum class Kind { Other, Section, Key };  // Other: blank, comment, text outside the syntax
    Kind kind = Kind::Other;
    QString text;   // the line as it is in the file
    QString name;   // section or key name, trimmed
    QString value;  // key value, trimmed, quotes kept
};
}  // namespace detail

// An ini file read and written as the Windows profile functions did:
// - sections and keys are found without regard to letter case (Polish letters included);
//   the spelling first written stays in the file;
// - a value is the text after the first "=", blanks around it removed, and one pair of
//   enclosing double or single quotes removed;
// - every write goes to the file at once, replacing it atomically; every read sees the
//   file's current content, also when another program or workstation changed it;
// - comments (";"), blank lines and the layout of untouched lines are kept; a new key goes
//   after the last key of its section, a new section at the end of the file;
// - UTF-8 text with "\n" line ends is written; a BOM, "\r\n" and files in the Windows
//   code page windows-1250 (files written by Windows programs) are read.
// Sections of the same name appearing more than once are treated as one.
//
// The write methods return false when the file cannot be written (its folder missing, no
// permission, a file that exists but cannot be read) or when a name or value cannot be
// stored in an ini line (empty name, a line break, "=" in a key, a key starting with ";"
// or "["). The file is then left as it was. No exception is thrown: callers check the
// result. Not thread-safe; use one object per thread.
class TIniFile {
public:
    // The file need not exist; it is created at the first write.
    explicit TIniFile(const QString& fileName);

    QString FileName() const { return m_fileName; }

    QString ReadString(const QString& section, const QString& ident,
                       const QString& defaultValue) const;
    // Decimal, or hexadecimal as "0x1F" or "$1F" (eight hex digits wrap as a 32-bit value).
    // A value that is not an integer in range gives the default.
    int ReadInteger(const QString& section, const QString& ident, int defaultValue) const;
    // "0" is false, any other integer true; a value that is not an integer gives the default.
    bool ReadBool(const QString& section, const QString& ident, bool defaultValue) const;
    // Accepts "," or "." as the decimal separator and an exponent ("1,5E3").
    double ReadFloat(const QString& section, const QString& ident, double defaultValue) const;
    // "yyyy-MM-dd"; any other text gives the default.
    QDate ReadDate(const QString& section, const QString& ident, const QDate& defaultValue) const;

    bool WriteString(const QString& section, const QString& ident, const QString& value);
    bool WriteInteger(const QString& section, const QString& ident, int value);
    // Writes "1" or "0".
    bool WriteBool(const QString& section, const QString& ident, bool value);
    // Up to 15 significant digits with a decimal comma, exponent form outside
    // 0,00001 .. 1E15 ("1,5E20"), as the settings files hold them.
    bool WriteFloat(const QString& section, const QString& ident, double value);
    // "yyyy-MM-dd"; an invalid date writes an empty value.
    bool WriteDate(const QString& section, const QString& ident, const QDate& value);

    // Key names of the section in file order, each once.
    QStringList ReadSection(const QString& section) const;
    // Section names in file order, each once.
    QStringList ReadSections() const;
    // "key=value" for every key of the section, with the values as ReadString gives them.
    QStringList ReadSectionValues(const QString& section) const;

    // True when the section has at least one key (an empty section counts as missing:
    // the fixed code reads it so).
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;

    // Removes every line of the key; the section header stays. Nothing to remove is no error.
    bool DeleteKey(const QString& section, const QString& ident);
    // Removes the section header and all its lines. Nothing to remove is no error.
    bool EraseSection(const QString& section);

    // Writes are never buffered; kept for the fixed code that calls it.
    void UpdateFile() {}

private:
    using Lines = std::vector<detail::IniLine>;

    // The parsed current content; empty when the file is missing or unreadable.
    const Lines& current() const;
    // The current content for a write. False when the file exists but cannot be read.
    bool loadForWrite(Lines& lines) const;
    void refresh(const QByteArray& bytes) const;
    bool save(const Lines& lines);

    QString m_fileName;
    // The file's bytes as last read or written, and their parse, so that an unchanged
    // file is not parsed again.
    mutable QByteArray m_cachedBytes;
    mutable Lines m_cachedLines;
};

}  // namespace platform::files
