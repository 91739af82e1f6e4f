#pragma once

#include <QString>
#include <QStringList>

// The guard of the actions that replace or change the whole database file (a restore, the
// upgrade at start): other copies of the program must not work on the file meanwhile.
namespace maintenance {

struct OtherCopies {
    // The other running copies on the database, seen by the locks on their marks beside
    // it (platform::files::InstanceFile), the same login as this program's included: "jan (komputer
    // stacja1)". A copy that died holds no lock and is not among them.
    QStringList working;
    // The users marked as logged in (UZYTKOWNICY.ZALOGOWANY), other than this program's
    // user, with no running copy seen: "ewa (ostatnie logowanie 2026-12-12)". Their
    // program ended without a logout (a crash), or runs where its lock cannot be seen (an
    // earlier version, a network folder that does not pass locks on).
    QStringList marked;
};

// false when the users cannot be read (reported).
bool FindOtherCopies(const QString& databasePath, OtherCopies& found);

// What the guard says for one action.
struct ReplaceGuardTexts {
    QString refusal;      // "Nie można przywrócić bazy danych"
    QString refusalHint;  // "Poproś o zamknięcie programu."
    QString consequence;  // "przywrócenie zastąpi bazę danych pod nim"
    QString question;     // "Czy mimo to przywrócić bazę danych?"
};

// Refuses (a warning; false) while other copies run; asks when only users marked as
// logged in stand in the way (true on "Tak"); true at once when nothing does. asked tells
// whether the question was put.
bool MayChangeWholeDatabase(const QString& databasePath, const ReplaceGuardTexts& texts,
                            bool* asked = nullptr);

}  // namespace maintenance
