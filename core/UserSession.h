#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "core/TStringMap.h"
#include "platform/db/DbError.h"

// The logged-in user, for code without windows as much as for the screens: the login sets
// it, the logout clears it, tests set it. The main window's user fields are views of it.
namespace core {

struct LoggedInUser {
    QString Login;   // LOGIN_UZY; empty when nobody is logged in
    QString UserId;  // ID_UZY
    bool IsAdmin = false;
    // Whom his lists are restricted to, as the login read his row: the employee linked to him
    // (ID_PRC_UZT; empty: none) and whether he sees only that employee's machines
    // (TYLKO_MASZYNY_PRA_UZT). RowRead false: the login found no row of his.
    QString Employee;
    bool OnlyMachines = false;
    bool RowRead = true;
};
LoggedInUser& UserSession();

// Forgets the logged-in user.
void ClearUserSession();

// Takes whom the user's lists are restricted to from his row as the login read it (empty: no
// row found).
void SetLoginRestriction(const TStringMap& row);

// What a list of the logged-in user is restricted to: the machines assigned to his employee
// (for a user who logged in with the flag set and an employee linked), or the warehouses of
// his employee (for a user who logged in with an employee linked).
enum class RestrictedTo { Machines, Warehouses };

struct UserRestriction {
    // Whether the list is restricted at all (by what the login read).
    bool Applies = false;
    // Where it applies, the employee whose machines or warehouses the list shows; empty: none,
    // the list shows nothing (core::NoRowCondition).
    QString Employee;
};

// The one rule of whom a list is restricted to, asked by every restricted list at each of its
// reads; site names the list (NoteRestrictionSite). Whether it applies, and through which
// employee, is what the login read. Where it applies, the user's row is read again and may
// only narrow it: a row gone, or an employee link gone or other than the login's, leaves the
// list nothing, told once per action (UserChangedMessage); so does a row the login did not
// find. A flag cleared meanwhile changes nothing until the next login. A read that fails
// throws platform::db::DbError (nothing told): the list is then not read.
UserRestriction ReadUserRestriction(RestrictedTo what, const QString& site);

// The condition that keeps the user's machines in field (machine ids): empty for a user not
// restricted to them, else the machines of his employee or, where the rule leaves none,
// core::NoRowCondition. Throws as ReadUserRestriction.
QString UserMachinesCondition(const QString& site, const QString& field);

// What the clerk is told when his row or its employee link is gone or changed.
QString UserChangedMessage(const QString& login);

// Each restriction site marks itself by its name when it runs (a list's restriction read,
// the rule asked): what a test reads to know it has reached every restricted list.
void NoteRestrictionSite(const QString& site);
QStringList RestrictionSitesRun();
// The sites among them that asked the rule (ReadUserRestriction, themselves or through a site
// their restriction reads), not only declared a restriction of their own.
QStringList RestrictionRuleSitesRun();
// How many times the rule was asked so far, and a site noted as one that asked it: for a
// declared restriction whose reading asked the rule under another site's name.
int RestrictionRuleAsks();
void NoteRestrictionRuleSite(const QString& site);
void ForgetRestrictionSites();

// The employee linked to the logged-in user (ID_PRC_UZT of the user's row).
struct UserEmployee {
    // The employee's id; empty when nobody is logged in, no employee is linked or the user's
    // row could not be read.
    QString Id;
    // Why the user's row could not be read (told); none when it was read.
    std::optional<platform::db::DbError> Failure;

    bool linked() const { return !Id.isEmpty(); }
    bool notRead() const { return Failure.has_value(); }
};

// The logged-in user's employee, read afresh from the database (an administrator may have
// changed the link meanwhile), for what names him (never for a restriction: ReadUserRestriction). A
// read that fails is told once by its cause (inside core::ReadWhole it ends the reads there) and
// answers "not read", never "no employee": a caller that restricts by the employee restricts to
// nothing then.
UserEmployee UserEmployeeId();

}  // namespace core
