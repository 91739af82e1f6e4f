#include "core/UserSession.h"

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/uLogApp.h"

namespace core {

LoggedInUser& UserSession() {
    static LoggedInUser session;
    return session;
}

void ClearUserSession() {
    UserSession() = LoggedInUser();
}

UserEmployee UserEmployeeId() {
    bool ok = false;
    const qlonglong id = UserSession().UserId.trimmed().toLongLong(&ok);
    if (!ok || id < 1 || !DMMaszyny)
        return {};
    const DatabaseFailureMark mark;
    try {
        const TStringMap row =
            ReadFirstRow(QStringLiteral(" select ID_PRC_UZT from UZYTKOWNICY where ID_UZY = ") +
                         QString::number(id) + QStringLiteral(" "));
        const QString employee = PeekMapValue(&row, QStringLiteral("ID_PRC_UZT")).trimmed();
        if (IsPositiveId(employee) != 1)
            return {};
        return {employee, std::nullopt};
    } catch (const platform::db::DbError& e) {
        UserEmployee notRead{QString(), e};
        if (!mark.tellIfFailed() && !ShowDatabaseError(e))
            ShowAlert(AlertError, ReadFailedMessage, e.message());
        return notRead;
    }
}

}  // namespace core
