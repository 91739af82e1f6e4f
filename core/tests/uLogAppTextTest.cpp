/*
 * Checks the number, duration, text, command-line and file helpers of core/uLogAppText.h against
 * literal expected results. Most tests walk a table of cases with EXPECT checks, so one bad row is
 * reported with its input and the remaining rows still run. The display formats depend on a
 * decimal separator kept outside the helpers, so those tests set it through SeparatorScope before
 * the first call. Other tests rely on real surroundings: the machine clock, the program's own
 * arguments, TMPDIR and files in temporary folders.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

#include "core/uLogAppText.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"

using namespace core;

namespace {

// Switches the system decimal separator for one scope and puts the previous one back.
class SeparatorScope {
public:
    // The initializer list runs before the body, so the old separator is saved before it is
    // overwritten.
    explicit SeparatorScope(QChar separator) : m_previous(platform::db::decimalSeparator()) {
        platform::db::setDecimalSeparator(separator);
    }
    // Runs on every way out of the scope, including the early return of a failed ASSERT, so later
    // tests see the separator they started with.
    ~SeparatorScope() { platform::db::setDecimalSeparator(m_previous); }

private:
    QChar m_previous;
};

struct TextCase {
    QString input;
    QString expected;
};

}  // namespace

// Display formats

TEST(FormatTextTest, NumberTextWithCommaSeparator) {
    // The object needs a name: an unnamed temporary would die at the end of this statement and put
    // the old separator back before the first case ran.
    const SeparatorScope comma(QLatin1Char(','));
    // At most two decimals are shown and trailing zeros go, so 1,999 rounds to 2,00 and reads "2".
    // Text that is not a number gives "0", and -0,001 rounds to zero without keeping its minus
    // sign.
    const std::vector<TextCase> cases = {
        {"2,5", "2,5"},
        {"2", "2"},
        {"abc", "0"},
        {"", "0"},
        {"2.5", "0"},  // the dot is not the separator here
        {"0,1", "0,1"},
        {"1,999", "2"},
        {"99,995", "100"},
        {"1,005", "1,01"},  // rounds the decimal form, not the double just below it
        {"2,675", "2,68"},
        {"0,125", "0,13"},
        {"-0,125", "-0,13"},
        {"-3,14159", "-3,14"},
        {"-0,001", "0"},
        {"1234567,891", "1234567,89"},
        {"1e3", "1000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumberText(c.input), c.expected) << c.input.toStdString();
    }
}

TEST(FormatTextTest, NumberTextWithDotSeparator) {
    const SeparatorScope dot(QLatin1Char('.'));
    // The mirror of the comma test: now "2,5" is the text that cannot be read and falls to "0".
    const std::vector<TextCase> cases = {
        {"2.5", "2.5"},
        {"2,5", "0"},
        {"0.125", "0.13"},
        {"7", "7"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumberText(c.input), c.expected) << c.input.toStdString();
    }
}

TEST(FormatTextTest, NumberWithUpToFourDecimals) {
    const SeparatorScope comma(QLatin1Char(','));
    // Four decimals at most, with halves going up in size: 0.00005 becomes 0,0001 while 0.00004
    // vanishes. The 1e20 row demands plain digits without an exponent, and it lies beyond a 64-bit
    // integer, so scaling through one would break it.
    const struct {
        double value;
        QString expected;
    } cases[] = {
        {0.0, "0"},
        {2.5, "2,5"},
        {10.0, "10"},
        {3.14159265, "3,1416"},
        {-1.23456, "-1,2346"},
        {12345.67891, "12345,6789"},
        {0.99996, "1"},
        {0.00005, "0,0001"},
        {0.00004, "0"},
        {-0.00004, "0"},
        {1e20, "100000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber4(c.value), c.expected) << c.value;
    }
}

TEST(FormatTextTest, AmountWithTwoDecimals) {
    const SeparatorScope comma(QLatin1Char(','));
    // Unlike the number format, both decimals always stay, so 2.5 reads 2,50. An amount that
    // rounds to zero loses its minus sign.
    const struct {
        double value;
        QString expected;
    } cases[] = {
        {0.0, "0,00"},
        {2.5, "2,50"},
        {0.125, "0,13"},
        {-0.125, "-0,13"},
        {0.001, "0,00"},
        {-0.001, "0,00"},
        {1.005, "1,01"},  // the double lies a hair below the half; its decimal value does not
        {1234567.5, "1234567,50"},
        {150000.01, "150000,01"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAmount(c.value), c.expected) << c.value;
    }
}

// Amounts of every size keep their grosz: none is read through single precision.
TEST(FormatTextTest, AmountTextIsExactToTheGrosz) {
    const SeparatorScope comma(QLatin1Char(','));
    // The larger rows are picked to expose a float on the way: 16777217 is 2^24 + 1, the first
    // whole number a float cannot hold, and at 131072 neighbouring floats are 1/64 apart, too
    // coarse for 0,01.
    const std::vector<TextCase> cases = {
        {"150000,01", "150000,01"},
        {"1234567,89", "1234567,89"},
        {"131072,01", "131072,01"},
        {"99999999,99", "99999999,99"},
        {"13,5", "13,50"},
        {"0,1", "0,10"},
        {"1,005", "1,01"},
        {"-1,005", "-1,01"},
        {"16777217", "16777217,00"},
        {"2,5", "2,50"},
        {"x", "0,00"},
        {"", "0,00"},
        {"1e400", "0,00"},  // beyond a double's range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAmountText(c.input), c.expected) << c.input.toStdString();
    }
}

// Sums and discounts as computed, each rounded once on its decimal value.
TEST(FormatTextTest, RoundToGroszRoundsTheDecimalValueHalfAwayFromZero) {
    // The comparison is exact, so a result must be the very double that the expected literal
    // denotes. The last row accepts either sign of zero, because -0.0 equals 0.0.
    const struct {
        double value;
        double expected;
    } cases[] = {
        {1.15 - 1.15 * 0.1, 1.04},  // 1,15 less 10 %: 1,035, held as 1,03499999...
        {2.675, 2.68},
        {0.1 + 0.2, 0.3},
        {1.005, 1.01},
        {-1.005, -1.01},
        {0.285 * 3, 0.86},  // 0,855
        {150000.01 * 1, 150000.01},
        {1234567.88 + 0.005, 1234567.89},
        {99999999.994, 99999999.99},
        {-0.004, 0.0},
    };
    for (const auto& c : cases) {
        // Seventeen digits are enough to tell any two doubles apart, so a failure shows the value
        // that was really passed in.
        EXPECT_EQ(RoundToGrosz(c.value), c.expected) << std::setprecision(17) << c.value;
    }
    // NaN is unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(RoundToGrosz(std::numeric_limits<double>::quiet_NaN())));
    // Doubles near 1e15 are 0.125 apart, so the added 0.5 is held exactly and has to come back
    // unchanged.
    EXPECT_EQ(RoundToGrosz(1e15 + 0.5), 1e15 + 0.5);  // no grosz left to round
}

TEST(FormatTextTest, ParseFloatAcceptsEitherSeparatorUnderEitherSystemSeparator) {
    // No row parses to -7, so a fallback result cannot be mistaken for a parsed one.
    const double fallback = -7.0;
    for (const QChar separator : {QLatin1Char(','), QLatin1Char('.')}) {
        const SeparatorScope scope(separator);
        // One separator of either kind is accepted, but two in one text, as in "1,2.3", give the
        // fallback. The 1e39 row is above the largest float, so it passes only if the value stays
        // a double throughout.
        const struct {
            QString text;
            double expected;
        } cases[] = {
            {"12.5", 12.5},
            {"12,5", 12.5},
            {"-0.25", -0.25},
            {"3", 3.0},
            {"", fallback},
            {"abc", fallback},
            {"1.2.3", fallback},
            {"1,2.3", fallback},
            {"1e400", fallback},
            // Every digit of a nine-digit counter and of a fraction is kept.
            {"123456789", 123456789.0},
            {"16777217,25", 16777217.25},
            {"1e39", 1e39},
        };
        for (const auto& c : cases) {
            EXPECT_EQ(ParseFloatAnySeparator(c.text, fallback), c.expected)
                << c.text.toStdString() << " with separator " << separator.toLatin1();
        }
    }
}

// Durations

TEST(MinutesTest, ToMinutesCountsEachTextThatIsAnInteger) {
    // Each field is read by itself and adds nothing if it is not an integer: "1", "2", "x" gives
    // 1440 + 120 + 0 = 1560, and "1,5" days drop out entirely, leaving 60 + 1 = 61. Spaces around
    // a number are allowed.
    const struct {
        QString days, hours, minutes;
        qint32 expected;
    } cases[] = {
        {"1", "2", "x", 1560},   {"", "", "", 0},         {"0", "0", "90", 90},
        {"2", "", "30", 2910},   {"-1", "0", "0", -1440}, {"1,5", "1", "1", 61},
        {" 1 ", "0", "0", 1440},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToMinutes(c.days, c.hours, c.minutes), c.expected)
            << c.days.toStdString() << "/" << c.hours.toStdString() << "/"
            << c.minutes.toStdString();
    }
}

TEST(MinutesTest, PartsCutTowardZero) {
    // Division cuts toward zero, so -61 splits into 0 days, -1 hour and -1 minute, and each
    // nonzero part carries the sign of the total.
    const struct {
        QString minutes;
        QString days, hours, rest;
    } cases[] = {
        {"1500", "1", "1", "0"}, {"61", "0", "1", "1"},    {"59", "0", "0", "59"},
        {"1440", "1", "0", "0"}, {"2881", "2", "0", "1"},  {"x", "0", "0", "0"},
        {"", "0", "0", "0"},     {"-61", "0", "-1", "-1"},
    };
    for (const auto& c : cases) {
        // Fresh strings for each row, so a part that was not written shows up as empty instead of
        // passing on the previous row's value.
        QString days, hours, rest;
        MinutesToParts(c.minutes, days, hours, rest);
        EXPECT_EQ(days, c.days) << c.minutes.toStdString();
        EXPECT_EQ(hours, c.hours) << c.minutes.toStdString();
        EXPECT_EQ(rest, c.rest) << c.minutes.toStdString();
    }
}

TEST(MinutesTest, PartsAddUpToTheCountAgain) {
    // The two limits guard against overflow. The maximum, 2147483647, splits into 1491308 days, 2
    // hours and 7 minutes; the minimum has no positive counterpart in qint32, so it cannot be
    // negated first. As the parts share one sign, adding them up never goes past the count itself.
    const qint32 counts[] = {0,
                             1,
                             59,
                             60,
                             1439,
                             1440,
                             1441,
                             100000,
                             -1,
                             -1441,
                             std::numeric_limits<qint32>::max(),
                             std::numeric_limits<qint32>::min()};
    for (const qint32 n : counts) {
        QString days, hours, minutes;
        MinutesToParts(QString::number(n), days, hours, minutes);
        EXPECT_EQ(ToMinutes(days, hours, minutes), n);
    }
}

TEST(MinutesTest, TextShowsHoursWheneverThereAreDays) {
    // Zero minutes are left out, but zero hours stay once there are days: 1440 reads "1 dni  0
    // godz  ". The double spaces, including those at the end, are part of the expected text.
    const struct {
        qint32 minutes;
        QString expected;
    } cases[] = {
        {0, ""},
        {59, "59 min"},
        {120, "2 godz  "},
        {61, "1 godz  1 min"},
        {1440, "1 dni  0 godz  "},
        {1441, "1 dni  0 godz  1 min"},
        {1500, "1 dni  1 godz  "},
        {-61, "-1 godz  -1 min"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MinutesToText(c.minutes), c.expected) << c.minutes;
    }
}

TEST(NumberHelpersTest, MinutesTotalTextLeavesOutLeadingZeroUnits) {
    // Here the smaller units stay even when zero, so 60 gives "1godz 0min ", and a total of zero
    // has a wording of its own. The trailing space belongs to the result.
    const struct {
        qint64 minutes;
        const char* expected;
    } cases[] = {
        {0, "0 dni 0 godzin 0 minut"}, {59, "59min "},
        {60, "1godz 0min "},           {1440, "1dni 0godz 0min "},
        {1500, "1dni 1godz 0min "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MinutesTotalText(c.minutes), QString::fromUtf8(c.expected)) << c.minutes;
}

// Texts

TEST(TextHelpersTest, TextsEqualRegardsLetterCase) {
    // Nothing is trimmed or folded: a trailing space makes two texts differ, and so does the case
    // of a Polish letter.
    const struct {
        QString a, b;
        bool expected;
    } cases[] = {
        {"abc", "abc", true}, {"abc", "ABC", false}, {"", "", true},
        {"ą", "Ą", false},    {"a", "a ", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextsEqual(c.a, c.b), c.expected)
            << c.a.toStdString() << "|" << c.b.toStdString();
    }
}

TEST(TextHelpersTest, PrefixOnlyBeforeText) {
    // Text made only of white space counts as empty and comes back untouched. Otherwise the text
    // keeps its own spaces, hence the two blanks in "Tel:  1 ".
    const std::vector<TextCase> cases = {
        {"123", "Tel: 123"}, {" 1 ", "Tel:  1 "}, {"", ""}, {"   ", "   "}, {"\t\n", "\t\n"},
    };
    for (const auto& c : cases) {
        // The helper changes its argument in place, so each row works on a copy.
        QString text = c.input;
        PrefixIfNotEmpty(QStringLiteral("Tel: "), text);
        EXPECT_EQ(text, c.expected) << c.input.toStdString();
    }
}

TEST(TextHelpersTest, ReplaceFileNameCharsReplacesOnlyForbiddenOnes) {
    EXPECT_EQ(ReplaceFileNameChars(QStringLiteral("a\\b/c:d*e?f\"g<h>i|j"), QLatin1Char('_')),
              QStringLiteral("a_b_c_d_e_f_g_h_i_j"));
    // Characters are replaced one for one; a run of forbidden ones is not merged into a single
    // dash.
    EXPECT_EQ(ReplaceFileNameChars(QStringLiteral("<>"), QLatin1Char('-')), QStringLiteral("--"));
    const QString allowed = QStringLiteral("Umowa nr 5.2024 (kopia) [A]; zażółć");
    EXPECT_EQ(ReplaceFileNameChars(allowed, QLatin1Char('_')), allowed);
    EXPECT_EQ(ReplaceFileNameChars(QString(), QLatin1Char('_')), QString());
}

TEST(TextHelpersTest, RandomTextIsEmptyForNoLength) {
    EXPECT_TRUE(RandomText(0).isEmpty());
    // A negative length is treated like zero.
    EXPECT_TRUE(RandomText(-5).isEmpty());
}

TEST(TextHelpersTest, RandomTextUsesLettersAndDigitsOnly) {
    const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    const QString text = RandomText(1000);
    ASSERT_EQ(text.size(), 1000);
    for (const QChar c : text) {
        EXPECT_TRUE(alphabet.contains(c)) << QString(c).toStdString();
    }
}

TEST(TextHelpersTest, RandomTextRepeatsWithinOneSecond) {
    // Retried when the second changes between the calls.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const qint64 before = platform::clock::MachineNow().toSecsSinceEpoch();
        const QString first = RandomText(10);
        const QString second = RandomText(10);
        const QString shorter = RandomText(4);
        // Reading the clock before and after the three calls shows whether they shared one second;
        // only then do the comparisons below apply.
        if (platform::clock::MachineNow().toSecsSinceEpoch() != before) {
            continue;
        }
        EXPECT_EQ(first, second);
        // The length does not influence the sequence, so a shorter text is the beginning of a
        // longer one from the same second.
        EXPECT_EQ(shorter, first.left(4));
        return;
    }
    FAIL() << "the second changed during every attempt";
}

// Command line

TEST(CommandLineTest, ValueFollowsTheFirstMatchingSwitch) {
    const QStringList line = {"/opt/zelm/zelm", "-U", "admin", "-p"};
    // Matching ignores letter case and outer spaces but needs one dash and the whole name, so
    // "-user" and "--u" are not "u". The next parameter is returned as it stands, spaces included,
    // even when it looks like a switch itself, as with "-u", "-p".
    const struct {
        QStringList parameters;
        QString name;
        QString expected;
    } cases[] = {
        {line, "u", "admin"},
        {line, "U", "admin"},
        {line, "p", ""},  // the last parameter has nothing after it
        {line, "x", ""},
        {{"zelm", "  -u  ", " admin "}, "u", " admin "},
        {{"zelm", "-u", "-p", "secret"}, "u", "-p"},
        {{"zelm", "-u", "a", "-u", "b"}, "u", "a"},
        {{"zelm", "u", "admin"}, "u", ""},
        {{"zelm", "-user", "admin"}, "u", ""},
        {{"zelm", "--u", "x"}, "u", ""},
        {{"zelm", "-ą", "x"}, "Ą", "x"},
        {{}, "u", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandLineValue(c.name, c.parameters), c.expected)
            << c.parameters.join(QLatin1Char(' ')).toStdString() << " / " << c.name.toStdString();
    }
}

TEST(CommandLineTest, SwitchIsGiven) {
    const QStringList line = {"/opt/zelm/zelm", "-U", "admin", "-p"};
    // A bare word such as "admin" is no switch, and an empty name does not match an empty
    // parameter.
    const struct {
        QStringList parameters;
        QString name;
        bool expected;
    } cases[] = {
        {line, "P", true},
        {line, "u", true},
        {line, "admin", false},
        {line, "x", false},
        {{"zelm", " -p "}, "p", true},
        {{"zelm", ""}, "", false},
        {{}, "p", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasCommandLineSwitch(c.name, c.parameters), c.expected)
            << c.parameters.join(QLatin1Char(' ')).toStdString() << " / " << c.name.toStdString();
    }
}

TEST(CommandLineTest, ReadsTheApplicationArguments) {
    // The test program's own arguments (gtest passes at least its filter under ctest).
    const QStringList args = QCoreApplication::arguments();
    // Index 0 is the program itself. With no further arguments the loop checks nothing and only
    // the last expectation counts.
    for (int i = 1; i < args.size(); ++i) {
        const QString arg = args[i].trimmed();
        if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            EXPECT_TRUE(HasCommandLineSwitch(arg.mid(1).toLower())) << arg.toStdString();
            // Leaving out the list must give the same answer as passing the application's
            // arguments explicitly.
            EXPECT_EQ(CommandLineValue(arg.mid(1)), CommandLineValue(arg.mid(1), args));
        }
    }
    EXPECT_FALSE(HasCommandLineSwitch(QStringLiteral("no-such-switch-anywhere")));
}

// Files

TEST(FileSizeTest, TempPathEndsWithOneSlash) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray previous = qgetenv("TMPDIR");
    // qgetenv returns an empty array both for an unset and for an empty variable, so this flag
    // decides whether to restore or to unset it at the end.
    const bool hadPrevious = qEnvironmentVariableIsSet("TMPDIR");
    for (const QString& value : {folder.path(), folder.path() + QLatin1Char('/')}) {
        qputenv("TMPDIR", QFile::encodeName(value));
        // EXPECT rather than ASSERT, because an early return would skip restoring TMPDIR below.
        EXPECT_EQ(TempPath(), folder.path() + QLatin1Char('/')) << value.toStdString();
    }
    if (hadPrevious) {
        qputenv("TMPDIR", previous);
    } else {
        qunsetenv("TMPDIR");
    }
}

TEST(FileSizeTest, SizeOfTheFirstMatch) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto write = [&](const QString& name, int size) {
        QFile file(folder.filePath(name));
        // A failed ASSERT leaves only this lambda, not the test, so the size checks further down
        // would then fail as well.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file is closed and flushed when the lambda ends, so the full size is on disk before
        // it is queried.
        file.write(QByteArray(size, 'x'));
    };
    write(QStringLiteral("a.txt"), 10);
    write(QStringLiteral("b.txt"), 20);
    write(QStringLiteral("empty.dat"), 0);
    write(QStringLiteral("r[1].pdf"), 7);
    write(QStringLiteral(".hidden"), 5);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder")));

    // With several matches the first by name counts: "*.txt" gives the 10 bytes of a.txt, not the
    // 20 of b.txt. Brackets are ordinary characters, since as a wildcard set "r[1].pdf" would look
    // for r1.pdf. Hidden files are found, while folders and missing paths give 0.
    const struct {
        QString name;
        qint32 expected;
    } cases[] = {
        {"a.txt", 10},    {"b.txt", 20}, {"missing.txt", 0}, {"*.txt", 10}, {"b.*", 20},
        {"?.txt", 10},    {"c*", 0},     {"r[1].pdf", 7},    {"r[1]*", 7},  {"*.pdf", 7},
        {"empty.dat", 0}, {".hid*", 5},  {"folder", 0},      {"fold*", 0},  {"nope/a.txt", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileSize(folder.filePath(c.name)), c.expected) << c.name.toStdString();
    }
    EXPECT_EQ(FileSize(QString()), 0);
}

TEST(FileSizeTest, SizeBeyondThirtyTwoBitsIsClamped) {
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile file(folder.filePath(QStringLiteral("big.bin")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The cast comes before the shift because 3 << 30 does not fit in an int. Growing the file by
    // resize writes no data, so a file system with sparse files needs hardly any space for it.
    if (!file.resize(qint64(3) << 30)) {
        GTEST_SKIP() << "the file system cannot hold a sparse 3 GiB file";
    }
    file.close();
    // The size, 3221225472, must stop at 2147483647; plain truncation to 32 bits would give
    // -1073741824.
    EXPECT_EQ(FileSize(file.fileName()), std::numeric_limits<qint32>::max());
}
