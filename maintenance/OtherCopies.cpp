#include "maintenance/OtherCopies.h"

#include <QSet>

#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "platform/db/Query.h"
#include "platform/files/LockedFiles.h"

namespace maintenance {

bool FindOtherCopies(const QString& databasePath, OtherCopies& found) {
    found = OtherCopies();
    QSet<QString> workingLogins;
    for (const platform::files::RunningCopy& copy : platform::files::RunningCopies(databasePath)) {
        workingLogins.insert(copy.login);
        found.working << (copy.login.isEmpty()
                              ? QStringLiteral("komputer %1 (przed zalogowaniem)").arg(copy.host)
                              : QStringLiteral("%1 (komputer %2)").arg(copy.login, copy.host));
    }
    found.working.sort();

    bool ok = false;
    const int myId = core::UserSession().UserId.trimmed().toInt(&ok);
    const auto users = core::OpenNewQuery(
        QStringLiteral(" select login_uzy, ostatnie_logowanie_uzy from uzytkownicy where "
                       "zalogowany = true and id_uzy <> ") +
        QString::number(ok ? myId : 0) + QStringLiteral(" order by login_uzy "));
    if (!users)
        return false;
    for (; !users->eof(); users->next()) {
        const QString login = users->fieldByName(QStringLiteral("login_uzy")).asString();
        if (workingLogins.contains(login))
            continue;
        const QString last =
            users->fieldByName(QStringLiteral("ostatnie_logowanie_uzy")).asString().trimmed();
        found.marked << (last.isEmpty()
                             ? login
                             : QStringLiteral("%1 (ostatnie logowanie %2)").arg(login, last));
    }
    return true;
}

bool MayChangeWholeDatabase(const QString& databasePath, const ReplaceGuardTexts& texts,
                            bool* asked) {
    if (asked != nullptr)
        *asked = false;
    OtherCopies others;
    if (!FindOtherCopies(databasePath, others))
        return false;
    if (!others.working.isEmpty()) {
        core::ShowAlert(core::AlertWarning,
                        texts.refusal +
                            QStringLiteral(", dopóki pracują na niej inne kopie programu: ") +
                            others.working.join(QStringLiteral(", ")) + QStringLiteral(".\n") +
                            texts.refusalHint);
        return false;
    }
    if (others.marked.isEmpty())
        return true;
    if (asked != nullptr)
        *asked = true;
    return core::ShowAlert(
               core::AlertQuestion,
               QStringLiteral("Jako zalogowani są oznaczeni: ") +
                   others.marked.join(QStringLiteral(", ")) +
                   QStringLiteral(".\nTen komputer nie widzi ich programu: mógł zakończyć się "
                                  "awarią albo pracuje w starszej wersji lub w folderze "
                                  "sieciowym, który nie przekazuje blokad. Jeśli ktoś z nich "
                                  "pracuje, ") +
                   texts.consequence + QStringLiteral(".\n\n") + texts.question) == core::AlertYes;
}

}  // namespace maintenance
