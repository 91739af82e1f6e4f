#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Stateless helpers shared by the modules: numbers and amounts for display, durations in
// minutes, small text operations, the command line and file queries. Numbers are read and
// written with the system decimal separator (platform::db::decimalSeparator()); amounts are
// rounded half away from zero on the value's 15-digit decimal form, so 1.005 shows as 1.01.
namespace core {

// The text read as a double (0 when it is not a number), with up to two decimals and no
// trailing zeros: "2,5", "2", "3,14".
QString FormatNumberText(const QString& numberText);

// The number with up to four decimals and no trailing zeros.
QString FormatNumber4(double value);

// The text read as a double (0 when it is not a number), rounded to the grosz by
// RoundToGrosz and shown with exactly two decimals: "150000,01", "1,01" for "1,005".
QString FormatAmountText(const QString& numberText);

// The amount rounded to the grosz by RoundToGrosz, with exactly two decimals: "12,50".
QString FormatAmount(double value);

// The one rounding of money: an amount to the grosz, half away from zero on the value's
// 15-digit decimal form, so 1,005 gives 1,01 although its double lies a hair below, and
// 1,15 less 10 % (1,035) gives 1,04. Every amount shown, printed or stored is rounded so.
double RoundToGrosz(double amount);

// The VAT of a net amount at a rate in percent, rounded to the grosz, and the gross: the
// net plus that rounded VAT, rounded to the grosz. Every editor that keeps net, VAT and
// gross together computes them so, in double precision, so the gross shown is always the
// net shown plus the VAT shown.
struct VatAndGross {
    double vat = 0;
    double gross = 0;
};
VatAndGross VatFromNet(double net, double ratePercent);

// Reads a number typed with either "," or "." as the decimal separator, in double precision
// (a counter of nine digits keeps all of them); the default when the text is not a number.
double ParseFloatAnySeparator(const QString& text, double defaultValue);

// The warning of a save refused because a number box holds a text that is no number: the box
// named (the label before it, "Cena wypożyczenia"; none when it has no label) and its text
// shown, and nothing saved. Every such refusal says this one sentence; a box that holds a
// whole number or nothing (whole) asks for a whole number. A value asked for no save (a
// print's parameter) is refused without the "nothing saved" (nothingSaved false).
QString NoNumberText(const QString& boxName, const QString& text, bool whole = false,
                     bool nothingSaved = true);
// The same warning for a negative number in a box whose keys cannot type a minus sign (a time
// pasted as "-3").
QString NegativeNumberText(const QString& boxName, const QString& text, bool nothingSaved = true);

// days * 1440 + hours * 60 + minutes; each text that is not an integer counts as 0.
qint32 ToMinutes(const QString& daysText, const QString& hoursText, const QString& minutesText);

// Splits a count of minutes (0 when the text is not an integer) into days, hours and
// minutes, each as a decimal text; division cuts toward zero, so negative counts give
// negative parts. The data half of the screens' MinutesToEdits.
void MinutesToParts(const QString& minutesText, QString& days, QString& hours, QString& minutes);

// A duration for lists: "1 dni  1 godz  " for 1500, "1 godz  1 min" for 61, "" for 0.
// The hours part is shown whenever there are days.
QString MinutesToText(qint32 minutes);

// A sum of minutes as the list prints show it under their rows: "1dni 1godz 0min ",
// "45min ", and "0 dni 0 godzin 0 minut" for none.
QString MinutesTotalText(qint64 minutes);

// The columns summed under a list print of repairs or inspections.
struct WorkTotalsColumns {
    QString cost, parts, labour, media, minutes, downtime;
};
// The totals text of such a print: the columns summed over fromPart (" from ..."), as
// "Koszt <work>: 1 234,50", the part, labour and media costs, "Czas <work>: " and
// "Czas przestojów: ", each line ending in LF CR. Zeros when the sums cannot be read.
QString WorkTotalsText(const QString& work, const WorkTotalsColumns& columns,
                       const QString& fromPart);
// The same text with every sum zero.
QString ZeroWorkTotalsText(const QString& work);

// True when the texts are equal, letter case included.
bool TextsEqual(const QString& a, const QString& b);

// Puts the prefix before the text unless the text is empty or blank.
void PrefixIfNotEmpty(const QString& prefix, QString& text);

// Replaces each character a file name may not hold (\ / : * ? " < > |) by the given one.
QString ReplaceFileNameChars(const QString& text, QChar replacement);

// length characters drawn from letters and digits. The generator is seeded with the current
// time in seconds, so two calls within the same second give the same text. Empty for a
// length of 0 or less.
QString RandomText(int length);

// The parameter that follows the first "-name" switch (the switch trimmed, its name
// compared without regard to letter case); the parameter is returned untrimmed and may
// itself start with "-". Empty when no matching switch is followed by a parameter.
// Without a list, the parameters are QCoreApplication::arguments(), the program first.
QString CommandLineValue(const QString& switchName);
QString CommandLineValue(const QString& switchName, const QStringList& parameters);

// Whether a "-name" switch is given, compared as in CommandLineValue.
bool HasCommandLineSwitch(const QString& switchName);
bool HasCommandLineSwitch(const QString& switchName, const QStringList& parameters);

// The system folder for temporary files, with a closing "/".
QString TempPath();

// Size in bytes of the first entry (by name) that matches the path, whose file name may
// hold the wildcards * and ?; 0 when nothing matches or the first match is a folder.
// Sizes above the 32-bit range are given as its maximum.
qint32 FileSize(const QString& path);

}  // namespace core
