/*
 * Holds the one session of the logged-in user and derives from it which machines or warehouses a
 * list may show. SetLoginRestriction stores what the login read; ReadUserRestriction later
 * compares that with the user's current row, and UserMachinesCondition turns the answer into SQL.
 * UserEmployeeId reads the link independently of the stored one and reports a failure in its
 * result instead of throwing. The sites that run are recorded in function-local sets shared by the
 * whole program.
 */
#include "core/UserSession.h"

#include <QSet>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/NoRowCondition.h"
#include "core/uLogApp.h"
#include "platform/db/JetValue.h"

namespace core {

namespace {

QSet<QString>& sitesRun() {
    static QSet<QString> sites;
    return sites;
}

QSet<QString>& ruleSitesRun() {
    static QSet<QString> sites;
    return sites;
}

int& ruleAsks() {
    static int asks = 0;
    return asks;
}

QStringList sorted(const QSet<QString>& set) {
    QStringList sites(set.cbegin(), set.cend());
    sites.sort();
    return sites;
}

// The employee id of a stored value, empty when it is none.
QString employeeOf(const QString& value) {
    const QString id = value.trimmed();
    // Converting to a number and back gives one spelling, so a stored "007" and a later "7" would
    // compare as the same employee.
    return IsPositiveId(id) == 1 ? QString::number(id.toLongLong()) : QString();
}

}  // namespace

LoggedInUser& UserSession() {
    static LoggedInUser session;
    return session;
}

void ClearUserSession() {
    // Assigning a fresh value resets the fields in place, so references obtained from UserSession
    // stay valid.
    UserSession() = LoggedInUser();
}

void SetLoginRestriction(const TStringMap& row) {
    LoggedInUser& user = UserSession();
    user.RowRead = !row.empty();
    user.Employee = employeeOf(PeekMapValue(&row, QStringLiteral("ID_PRC_UZT")));
    user.OnlyMachines = platform::db::jetTruth(
        QVariant(PeekMapValue(&row, QStringLiteral("TYLKO_MASZYNY_PRA_UZT")).trimmed()));
}

QString UserChangedMessage(const QString& login) {
    return QStringLiteral(
               "Użytkownika %1 usunięto lub zmieniono na innym stanowisku: nie jest już "
               "powiązany z pracownikiem, z którym się zalogował. Do ponownego zalogowania "
               "listy ograniczone do maszyn i magazynów tego pracownika nie pokazują niczego.")
        .arg(login);
}

UserRestriction ReadUserRestriction(RestrictedTo what, const QString& site) {
    // Noted before any return, so a site counts as reached even when the user turns out not to be
    // restricted.
    NoteRestrictionSite(site);
    NoteRestrictionRuleSite(site);
    ++ruleAsks();
    const LoggedInUser& user = UserSession();
    if (user.UserId.trimmed().isEmpty())
        return {};
    const auto nothing = [&user] {
        ShowOncePerAction(AlertWarning, UserChangedMessage(user.Login));
        return UserRestriction{true, QString()};
    };
    // Nobody knows whom a user the login found no row of is limited to.
    if (!user.RowRead)
        return nothing();
    // The flag matters for machines only: a user with an employee but without the flag sees all
    // machines, yet is still limited in warehouses.
    if (user.Employee.isEmpty() || (what == RestrictedTo::Machines && !user.OnlyMachines))
        return {};
    const QString id = SqlId(user.UserId);
    if (id.isEmpty() || !DMMaszyny)
        return nothing();
    // Throws: a link that could not be read is a failure, never "none".
    const platform::db::ResultSet found = DMMaszyny->ADOConnection.select(
        QStringLiteral(" select ID_PRC_UZT from UZYTKOWNICY where ID_UZY = ") + id +
        QStringLiteral(" "));
    // The link must still be the login's employee. If the login read 5 and the row now says 8, the
    // list shows nothing rather than the rows of 8; a cleared link ends the same way.
    if (found.rows.empty() || found.rows.front().empty() ||
        employeeOf(found.rows.front().front().toString()) != user.Employee)
        return nothing();
    return {true, user.Employee};
}

QString UserMachinesCondition(const QString& site, const QString& field) {
    const UserRestriction restriction = ReadUserRestriction(RestrictedTo::Machines, site);
    if (!restriction.Applies)
        return QString();
    // Must come before the subquery is built, which would be left without a value to compare with.
    if (restriction.Employee.isEmpty())
        return NoRowCondition;
    return QStringLiteral(" ") + field +
           QStringLiteral(" IN ( select id_mas_p2m from pra2mas where id_pra_p2m = ") +
           restriction.Employee + QStringLiteral(" ) ");
}

void NoteRestrictionSite(const QString& site) {
    sitesRun().insert(site);
}

QStringList RestrictionSitesRun() {
    return sorted(sitesRun());
}

int RestrictionRuleAsks() {
    return ruleAsks();
}

void NoteRestrictionRuleSite(const QString& site) {
    ruleSitesRun().insert(site);
}

QStringList RestrictionRuleSitesRun() {
    return sorted(ruleSitesRun());
}

void ForgetRestrictionSites() {
    // The count of asks is not reset here, so a caller has to compare two readings of it.
    sitesRun().clear();
    ruleSitesRun().clear();
}

UserEmployee UserEmployeeId() {
    bool ok = false;
    const qlonglong id = UserSession().UserId.trimmed().toLongLong(&ok);
    if (!ok || id < 1 || !DMMaszyny)
        return {};
    // Created before the read and outside the try block, so that the handler can still ask it.
    const DatabaseFailureMark mark;
    try {
        const TStringMap row =
            ReadFirstRow(QStringLiteral(" select ID_PRC_UZT from UZYTKOWNICY where ID_UZY = ") +
                         QString::number(id) + QStringLiteral(" "));
        const QString employee = PeekMapValue(&row, QStringLiteral("ID_PRC_UZT")).trimmed();
        // The row was read but links nobody: an empty Id without a Failure, unlike the result of
        // the handler below.
        if (IsPositiveId(employee) != 1)
            return {};
        return {employee, std::nullopt};
    } catch (const platform::db::DbError& e) {
        UserEmployee notRead{QString(), e};
        // The order matters: each way of telling is tried only when the one before it answered
        // false, so the user sees one message, with the plain alert as the last resort.
        if (!mark.tellIfFailed() && !ShowDatabaseError(e))
            ShowAlert(AlertError, ReadFailedMessage, e.message());
        return notRead;
    }
}

}  // namespace core
