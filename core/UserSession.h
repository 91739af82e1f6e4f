#pragma once

#include <QString>
#include <optional>

#include "platform/db/DbError.h"

// The logged-in user, for code without windows as much as for the screens: the login sets
// it, the logout clears it, tests set it. The main window's user fields are views of it.
namespace core {

struct LoggedInUser {
    QString Login;   // LOGIN_UZY; empty when nobody is logged in
    QString UserId;  // ID_UZY
    bool IsAdmin = false;
};
LoggedInUser& UserSession();

// Forgets the logged-in user.
void ClearUserSession();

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
// changed the link meanwhile). A read that fails is told once by its cause (inside
// core::ReadWhole it ends the reads there) and answers "not read", never "no employee": a
// caller that restricts by the employee restricts to nothing then.
UserEmployee UserEmployeeId();

}  // namespace core
