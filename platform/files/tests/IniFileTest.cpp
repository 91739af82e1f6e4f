/*
 * Pins down how TIniFile reads, rewrites and refuses INI text, largely by comparing the exact
 * bytes left on disk. A test either lays down raw bytes with writeBytes and reads them through a
 * TIniFile, or writes through the object and looks at the file with readBytes, so encoding and
 * line ends are checked independently of the class. Every test runs on a fixture of its own, and
 * the INI file does not exist until the test writes it. Setters report success as a bool, which
 * has to be checked before the result means anything.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <optional>
#include <ostream>

#include "platform/files/IniFile.h"
#include "tests/support/TestHome.h"

namespace {

using platform::files::TIniFile;

// ASSERT_TRUE needs a function returning void and leaves only this helper when it fails; the
// calling test carries on. The file is opened without QIODevice::Text, so CR LF in the test data
// reaches the disk unchanged, and it is closed before the caller's next step.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives an empty array both for a file that cannot be opened and for an empty one, so a test that
// cares about the difference has to ask QFile::exists.
QByteArray readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class IniFileTest : public ::testing::Test {
protected:
    // Has to stay ahead of path, whose initialiser calls home.file: members are initialised in the
    // order of their declaration.
    zelmtest::TestHome home;
    QString path = home.file("data/zelm.ini");
};

TEST_F(IniFileTest, ReadsValuesAsWindowsDid) {
    // Only the first equals sign of a line divides key from value, so "Równanie=a=b=c" yields
    // "a=b=c". Quotes are dropped only as a pair, which keeps the blanks inside them; the lone one
    // in "Jeden" stays.
    writeBytes(path,
               "\xEF\xBB\xBF; ustawienia\r\n"
               "Poza=sekcją\r\n"
               "[Ogólne]\r\n"
               "  Ścieżka =  C:\\dane\\  \r\n"
               "Pusty=\r\n"
               "Cytat=\"  w cudzysłowie  \"\r\n"
               "Apostrof='x'\r\n"
               "Jeden=\"x\r\n"
               "Równanie=a=b=c\r\n"
               "Goły\r\n"
               "[ŁÓDŹ]\r\n"
               "Miasto=Łódź\r\n");
    const TIniFile ini(path);
    // Occurs nowhere in the file, so a missing key can be told from an empty value: "Pusty" and
    // "goły" give "", whereas "Poza", standing before the first section, gives this default.
    const QString none = "<brak>";
    const struct {
        const char* section;
        const char* key;
        QString expected;
    } cases[] = {
        {"ogólne", "ŚCIEŻKA", "C:\\dane\\"},
        {" OGÓLNE ", " ścieżka ", "C:\\dane\\"},
        {"Ogólne", "Pusty", ""},
        {"Ogólne", "Cytat", "  w cudzysłowie  "},
        {"Ogólne", "Apostrof", "x"},
        {"Ogólne", "Jeden", "\"x"},
        {"Ogólne", "Równanie", "a=b=c"},
        {"Ogólne", "goły", ""},
        {"łódź", "MIASTO", "Łódź"},
        {"Ogólne", "Poza", none},
        {"Ogólne", "Miasto", none},
        {"Brak", "Miasto", none},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadString(c.section, c.key, none), c.expected) << c.section << "/" << c.key;
    }
}

TEST_F(IniFileTest, ReadsIntegersBoolsAndFloats) {
    TIniFile ini(path);
    // An empty optional means that the reader has to return its default. Hexadecimal is read as 32
    // bits, so 0xFFFFFFFF comes out as -1 while 0x100000000 no longer fits; a decimal must fit a
    // signed int, which leaves 2147483648 to ReadFloat. Floats take a comma or a point, but not
    // both.
    const struct {
        const char* text;
        std::optional<int> integer;
        std::optional<double> number;
    } cases[] = {
        {"42", 42, 42.0},
        {" -7 ", -7, -7.0},
        {"+5", 5, 5.0},
        {"0", 0, 0.0},
        {"0x1F", 31, std::nullopt},
        {"0XfF", 255, std::nullopt},
        {"$10", 16, std::nullopt},
        {"0xFFFFFFFF", -1, std::nullopt},
        {"0x100000000", std::nullopt, std::nullopt},
        {"0x", std::nullopt, std::nullopt},
        {"2147483647", 2147483647, 2147483647.0},
        {"2147483648", std::nullopt, 2147483648.0},
        {"12abc", std::nullopt, std::nullopt},
        {"1 2", std::nullopt, std::nullopt},
        {"True", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"1,5", std::nullopt, 1.5},
        {"-1.25", std::nullopt, -1.25},
        {"2,5E3", std::nullopt, 2500.0},
        {"1.234,5", std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ini.WriteString("S", "v", c.text));
        // -99 is the value of none of the cases, so getting it back can only mean that the default
        // was used.
        EXPECT_EQ(ini.ReadInteger("S", "v", -99), c.integer.value_or(-99)) << c.text;
        EXPECT_EQ(ini.ReadFloat("S", "v", -99.0), c.number.value_or(-99.0)) << c.text;
        // A bool is the integer compared with zero. "-7" is true whichever default is passed,
        // while "True" is no integer and gives back the default, so both defaults are tried.
        for (bool defaultValue : {false, true}) {
            const bool expected = c.integer ? *c.integer != 0 : defaultValue;
            EXPECT_EQ(ini.ReadBool("S", "v", defaultValue), expected) << c.text;
        }
    }
}

TEST_F(IniFileTest, WritesFloatsInTheSettingsFilesForm) {
    TIniFile ini(path);
    // Values are rounded to 15 significant digits and lose trailing zeros, which turns 0.1 + 0.2
    // into "0,3". The exponent form takes over at 1e15 for large numbers, and 0.000001 already has
    // it at the small end.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1.5, "1,5"},
        {100.0, "100"},
        {-2.5, "-2,5"},
        {0.1 + 0.2, "0,3"},
        {1.0 / 3.0, "0,333333333333333"},
        {0.00001, "0,00001"},
        {0.000001, "1E-6"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {-1.5e20, "-1,5E20"},
        {123456789012345678.0, "1,23456789012346E17"},
        {0.0, "0"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ini.WriteFloat("S", "f", c.value));
        EXPECT_EQ(ini.ReadString("S", "f", ""), c.text) << c.value;
        // Rounding to 15 digits loses a little: for 1/3 the error is about 3e-16, within the 3e-15
        // allowed. For 0.0 the tolerance is zero and the match must be exact.
        EXPECT_NEAR(ini.ReadFloat("S", "f", -1.0), c.value, std::abs(c.value) * 1e-14) << c.text;
    }
}

TEST_F(IniFileTest, WritesTypedValues) {
    TIniFile ini(path);
    ASSERT_TRUE(ini.WriteInteger("S", "i", -12));
    ASSERT_TRUE(ini.WriteBool("S", "t", true));
    ASSERT_TRUE(ini.WriteBool("S", "f", false));
    ASSERT_TRUE(ini.WriteDate("S", "d", QDate(2024, 3, 5)));
    // WriteString takes the text as it is; the impossible month shows only when ReadDate parses it
    // and falls back to its default.
    ASSERT_TRUE(ini.WriteString("S", "bad", "2024-13-01"));
    EXPECT_EQ(readBytes(path), "[S]\ni=-12\nt=1\nf=0\nd=2024-03-05\nbad=2024-13-01\n");
    EXPECT_EQ(ini.ReadDate("S", "d", QDate()), QDate(2024, 3, 5));
    EXPECT_EQ(ini.ReadDate("S", "bad", QDate(2000, 1, 1)), QDate(2000, 1, 1));
}

TEST_F(IniFileTest, RewriteKeepsLayoutAndFirstSpelling) {
    // The input has a byte order mark and CR LF ends. The first rewrite drops the mark and turns
    // all line ends into LF, also on lines that no write touches.
    writeBytes(path,
               "\xEF\xBB\xBF; Ustawienia\r\n"
               "[Okno]\r\n"
               "  Lewo = 10\r\n"
               "Góra=20 ; bez zmian\r\n"
               "; koniec okna\r\n"
               "\r\n"
               "[Pusta]\r\n"
               "\r\n"
               "[Baza]\r\n"
               "Ścieżka=db\r\n");
    TIniFile ini(path);
    // Finds "  Lewo = 10" regardless of case and rebuilds the line: the file's spelling of the key
    // stays, the blanks around it go.
    ASSERT_TRUE(ini.WriteString("OKNO", "lewo", "15"));
    // A new key goes below the last key of its section, ahead of the closing comment and the blank
    // line.
    ASSERT_TRUE(ini.WriteString("okno", "Szerokość", "800"));
    // With no key to follow, the new line goes directly below the section header.
    ASSERT_TRUE(ini.WriteString("PUSTA", "a", "1"));
    // An unknown section is appended, parted by a blank line from what is already there.
    ASSERT_TRUE(ini.WriteString("Nowa", "Klucz", "wartość"));
    EXPECT_EQ(QString::fromUtf8(readBytes(path)), QString("; Ustawienia\n"
                                                          "[Okno]\n"
                                                          "Lewo=15\n"
                                                          "Góra=20 ; bez zmian\n"
                                                          "Szerokość=800\n"
                                                          "; koniec okna\n"
                                                          "\n"
                                                          "[Pusta]\n"
                                                          "a=1\n"
                                                          "\n"
                                                          "[Baza]\n"
                                                          "Ścieżka=db\n"
                                                          "\n"
                                                          "[Nowa]\n"
                                                          "Klucz=wartość\n"));
}

TEST_F(IniFileTest, ListsAndRemovesSectionsAndKeys) {
    // "[A]" and "[a]" count as one section, and "x" and "X" as one key. The listings keep the
    // spelling and the value met first, so "X=3" shows up in none of them.
    writeBytes(path,
               "[A]\n"
               "x=1\n"
               "Y=\"2\"\n"
               "X=3\n"
               "[Pusta]\n"
               "; tylko komentarz\n"
               "[a]\n"
               "z=4\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadSections(), QStringList({"A", "Pusta"}));
    EXPECT_EQ(ini.ReadSection("a"), QStringList({"x", "Y", "z"}));
    EXPECT_EQ(ini.ReadSectionValues("A"), QStringList({"x=1", "Y=2", "z=4"}));
    EXPECT_TRUE(ini.ReadSection("Brak").isEmpty());
    EXPECT_TRUE(ini.SectionExists("a"));
    // ReadSections lists this section, yet SectionExists denies it: it holds a comment but no key.
    EXPECT_FALSE(ini.SectionExists("PUSTA"));
    EXPECT_TRUE(ini.ValueExists("A", "Z"));
    EXPECT_FALSE(ini.ValueExists("Pusta", "x"));

    // Takes out both "x=1" and "X=3"; if the second stayed, the key would come back with the value
    // that the first one hid.
    ASSERT_TRUE(ini.DeleteKey("a", "X"));
    EXPECT_EQ(readBytes(path), "[A]\nY=\"2\"\n[Pusta]\n; tylko komentarz\n[a]\nz=4\n");
    ASSERT_TRUE(ini.EraseSection("A"));
    EXPECT_EQ(readBytes(path), "[Pusta]\n; tylko komentarz\n");
    // Removing what is not there counts as success and leaves the bytes alone.
    EXPECT_TRUE(ini.DeleteKey("Pusta", "brak"));
    EXPECT_TRUE(ini.EraseSection("Brak"));
    EXPECT_EQ(readBytes(path), "[Pusta]\n; tylko komentarz\n");
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedByAWrite) {
    TIniFile ini(path);
    EXPECT_EQ(ini.FileName(), path);
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d");
    EXPECT_EQ(ini.ReadInteger("S", "k", 7), 7);
    EXPECT_TRUE(ini.ReadSections().isEmpty());
    // Neither removal may create the file as a side effect.
    EXPECT_TRUE(ini.DeleteKey("S", "k"));
    EXPECT_TRUE(ini.EraseSection("S"));
    EXPECT_FALSE(QFile::exists(path));

    ASSERT_TRUE(ini.WriteString("S", "k", "v"));
    EXPECT_EQ(readBytes(path), "[S]\nk=v\n");
}

TEST_F(IniFileTest, RefusesWritesItCannotStore) {
    // Writes do not create folders: with "brak" missing they return false.
    TIniFile missingFolder(home.file("brak/zelm.ini"));
    EXPECT_FALSE(missingFolder.WriteString("S", "k", "v"));
    EXPECT_FALSE(missingFolder.WriteInteger("S", "k", 1));
    EXPECT_FALSE(QFile::exists(home.file("brak")));

    writeBytes(path, "[S]\nk=v\n");
    TIniFile ini(path);
    // Besides empty names, these are texts the format would read back differently: "a=b" would
    // split at its equals sign, ";k" become a comment, "[k]" a section header, and a CR or LF
    // would end the line early.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"", "k", "v"},    {"S", "", "v"},     {"S", "a=b", "v"}, {"S", ";k", "v"},
        {"S", "[k]", "v"}, {"S", "k", "a\nb"}, {"S", "k", "a\r"}, {"a\nb", "k", "v"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key;
    }
    EXPECT_EQ(readBytes(path), "[S]\nk=v\n");
}

TEST_F(IniFileTest, SeesChangesMadeByOthers) {
    TIniFile first(path);
    TIniFile second(path);
    ASSERT_TRUE(first.WriteString("S", "a", "1"));
    EXPECT_EQ(second.ReadString("S", "a", ""), "1");

    // Changed behind its back, to content of the same size.
    writeBytes(path, "[S]\na=2\n");
    // Two writes this close together may carry the same time stamp as well, so a kept copy checked
    // by size and time alone could still answer "1".
    EXPECT_EQ(first.ReadString("S", "a", ""), "2");

    ASSERT_TRUE(second.WriteString("S", "b", "3"));
    // Has to start from the file as it is now; writing from what first read earlier would lose
    // "b=3".
    ASSERT_TRUE(first.WriteString("S", "c", "4"));
    EXPECT_EQ(readBytes(path), "[S]\na=2\nb=3\nc=4\n");
}

TEST_F(IniFileTest, ReadsFilesInTheOldWindowsCodePage) {
    if (!QStringDecoder("windows-1250").isValid()) {
        GTEST_SKIP() << "no windows-1250 decoder in this Qt";
    }
    // F3 followed by a plain letter is not valid UTF-8, so the file is read as windows-1250, where
    // F3 is ó and B3 is ł. The a and d after B3 are escaped too, because a C++ hex escape takes in
    // every hex digit that follows.
    writeBytes(path, "[Og\xF3lne]\r\nNazwa=Zak\xB3\x61\x64\r\n");
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("ogólne", "nazwa", ""), QString("Zakład"));
    // Converts the whole file to UTF-8, not just the added line; a mix of both encodings could not
    // be decoded as one text.
    ASSERT_TRUE(ini.WriteString("Ogólne", "Miasto", "Łódź"));
    EXPECT_EQ(readBytes(path),
              "[Og\xC3\xB3lne]\nNazwa=Zak\xC5\x82\x61\x64\nMiasto=\xC5\x81\xC3\xB3\x64\xC5\xBA\n");
}

}  // namespace
