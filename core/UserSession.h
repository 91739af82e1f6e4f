#pragma once

#include <QString>
#include <optional>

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

// ID_PRC_UZT of the logged-in user, read afresh from the database (an administrator may
// have changed the link meanwhile); none when nobody is logged in or no employee is linked.
std::optional<QString> UserEmployeeId();

}  // namespace core
