/*
 * Decides whether an action on the whole database file may go ahead while others might be using
 * it. FindOtherCopies gathers two kinds of evidence: running copies seen by their locks, and users
 * whose row still says they are logged in. MayChangeWholeDatabase weighs them in order of
 * certainty: a running copy refuses outright, an unreadable user list refuses or asks, and a mere
 * mark in the table asks. Nothing is cached, so each call looks afresh.
 */
#include "maintenance/OtherCopies.h"

#include <QSet>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/TxAccessUtils.h"
#include "core/UserSession.h"
#include "platform/db/Query.h"
#include "platform/files/LockedFiles.h"

namespace maintenance {

bool FindOtherCopies(const QString& databasePath, OtherCopies& found) {
    // Starts from an empty result, so a structure used for an earlier call carries nothing over.
    found = OtherCopies();
    QSet<QString> workingLogins;
    for (const platform::files::RunningCopy& copy : platform::files::RunningCopies(databasePath)) {
        // Remembered so that a user already listed as working is not listed again as marked: "jan"
        // running on stacja1 and flagged in the table appears once, in working.
        workingLogins.insert(copy.login);
        found.working << (copy.login.isEmpty()
                              ? QStringLiteral("komputer %1 (przed zalogowaniem)").arg(copy.host)
                              : QStringLiteral("%1 (komputer %2)").arg(copy.login, copy.host));
    }
    found.working.sort();

    bool ok = false;
    // When UserId is not a number, 0 takes its place below and the statement leaves out id 0
    // instead of this program's user. With UserId "7" the condition reads id_uzy <> 7.
    const int myId = core::UserSession().UserId.trimmed().toInt(&ok);
    // The guard's own read: a file it cannot read is the caller's to judge (a restore mends
    // it), so no box is shown here.
    try {
        platform::db::Connection* connection =
            core::DMMaszyny != nullptr ? core::DMMaszyny->SharedConnection() : nullptr;
        // A missing connection is thrown as a DbError so that it takes the same path as a failed
        // read.
        if (connection == nullptr)
            throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych"));
        platform::db::Query users(connection);
        users.setSql(
            QStringLiteral(" select login_uzy, ostatnie_logowanie_uzy from uzytkownicy where "
                           "zalogowany = true and id_uzy <> ") +
            QString::number(ok ? myId : 0) + QStringLiteral(" order by login_uzy "));
        users.open();
        for (; !users.eof(); users.next()) {
            const QString login = users.fieldByName(QStringLiteral("login_uzy")).asString();
            if (workingLogins.contains(login))
                continue;
            const QString last =
                users.fieldByName(QStringLiteral("ostatnie_logowanie_uzy")).asString().trimmed();
            found.marked << (last.isEmpty()
                                 ? login
                                 : QStringLiteral("%1 (ostatnie logowanie %2)").arg(login, last));
        }
    } catch (const platform::db::DbError& e) {
        core::LogDbError(e);
        // The read may have failed halfway; a partial list must not pass for the whole one.
        found.marked.clear();
        found.usersUnread = e;
        return false;
    }
    return true;
}

bool MayChangeWholeDatabase(const QString& databasePath, const ReplaceGuardTexts& texts,
                            bool* asked) {
    if (asked != nullptr)
        *asked = false;
    OtherCopies others;
    const bool usersRead = FindOtherCopies(databasePath, others);
    // Tested before usersRead, because the running copies are known even when the user list could
    // not be read.
    if (!others.working.isEmpty()) {
        core::ShowAlert(core::AlertWarning,
                        texts.refusal +
                            QStringLiteral(", dopóki pracują na niej inne kopie programu: ") +
                            others.working.join(QStringLiteral(", ")) + QStringLiteral(".\n") +
                            texts.refusalHint);
        return false;
    }
    if (!usersRead) {
        // Another workstation's lock passes: a restore anyway would only wait for it again.
        if (!texts.askWhenUsersUnread || core::IsDatabaseBusy(*others.usersUnread)) {
            core::ShowFailure(*others.usersUnread,
                              texts.refusal + QStringLiteral(": nie można odczytać listy "
                                                             "zalogowanych użytkowników."));
            return false;
        }
        // Set before the box appears, so a caller that gets false can tell the user's "no" (asked
        // is true) from a refusal by the guard (asked is false).
        if (asked != nullptr)
            *asked = true;
        const QString cause = core::DatabaseErrorMessage(*others.usersUnread, databasePath);
        // The cause gets a line of its own when there is a sentence for it; the raw database
        // message goes along as a separate argument. Any answer but yes counts as no.
        return core::ShowAlert(
                   core::AlertQuestion,
                   QStringLiteral("Nie można odczytać listy zalogowanych użytkowników.") +
                       (cause.isEmpty() ? QString() : QLatin1Char('\n') + cause) +
                       QStringLiteral("\nInnych kopii programu ten komputer nie widzi; jeśli "
                                      "ktoś pracuje na bazie danych w starszej wersji lub w "
                                      "folderze sieciowym, który nie przekazuje blokad, ") +
                       texts.consequence + QStringLiteral(".\n\n") + texts.question,
                   others.usersUnread->message()) == core::AlertYes;
    }
    // Users were read, no copy runs and nobody is marked: the action may start without a question.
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
