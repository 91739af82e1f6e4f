#include "core/UserSession.h"

#include "core/uLogApp.h"

namespace core {

LoggedInUser& UserSession() {
    static LoggedInUser session;
    return session;
}

void ClearUserSession() {
    UserSession() = LoggedInUser();
}

std::optional<QString> UserEmployeeId() {
    bool ok = false;
    const qlonglong id = UserSession().UserId.trimmed().toLongLong(&ok);
    if (!ok || id < 1)
        return std::nullopt;
    const QString employee = SelectField(QStringLiteral("UZYTKOWNICY"), QStringLiteral("ID_UZY"),
                                         QString::number(id), QStringLiteral("ID_PRC_UZT"));
    if (IsPositiveId(employee.trimmed()) != 1)
        return std::nullopt;
    return employee.trimmed();
}

}  // namespace core
