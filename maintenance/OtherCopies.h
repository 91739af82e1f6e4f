#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/db/DbError.h"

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
    // Why the users could not be read (a damaged or busy file, no connection); empty when
    // they were.
    std::optional<platform::db::DbError> usersUnread;
};

// Finds the running copies, then reads the users quietly: false, with usersUnread, when
// they cannot be read (nothing shown; the running copies are found all the same).
bool FindOtherCopies(const QString& databasePath, OtherCopies& found);

// What the guard says for one action.
struct ReplaceGuardTexts {
    QString refusal;      // "Nie można przywrócić bazy danych"
    QString refusalHint;  // "Poproś o zamknięcie programu."
    QString consequence;  // "przywrócenie zastąpi bazę danych pod nim"
    QString question;     // "Czy mimo to przywrócić bazę danych?"
    // When the users cannot be read: ask question (an action that mends the file, as a
    // restore does) instead of refusing with the cause.
    bool askWhenUsersUnread = false;
};

// Refuses (a warning; false) while other copies run; asks when only users marked as
// logged in stand in the way (true on "Tak"); true at once when nothing does. Users that
// cannot be read make it ask (askWhenUsersUnread: saying that the list of logged-in users
// could not be read, and why) or refuse with the cause; another workstation's lock always
// refuses (the busy sentence). asked tells whether a question was put. Call it with no
// transaction open: it may ask.
bool MayChangeWholeDatabase(const QString& databasePath, const ReplaceGuardTexts& texts,
                            bool* asked = nullptr);

}  // namespace maintenance
