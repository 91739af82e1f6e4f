// Every list restricted to a user's machines, read again after another workstation changed his
// user row or his employee's machines: a later read only narrows what the login allowed.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "app/tests/RestrictedUser.h"
#include "core/UserSession.h"

namespace restrictedtest {
namespace {

// Jan opens each list and sees his own rows; another workstation changes his row; the list read
// again never shows more. His user, or its employee link, gone or another: nothing, and the
// clerk is told why once; his flag cleared: the same rows until he logs in again; his
// employee's machines taken away: nothing, with nothing to tell.
TEST_F(RestrictedUserTest, ARestrictedListReadAgainAfterHisRowChangedOnlyNarrows) {
    const QString told = core::UserChangedMessage(QStringLiteral("JAN"));
    for (const RestrictedList& list : lists()) {
        for (const ChangeCase& c : kChanges) {
            SCOPED_TRACE((list.name + QStringLiteral(": ") + QLatin1String(c.what)).toStdString());
            restart();
            platform::db::forgetBusyWait();
            list.open();
            const ViewState before = list.view();
            ASSERT_FALSE(before.notRead);
            ASSERT_EQ(before.rows.size(), list.own)
                << before.rows.join(QLatin1Char('\n')).toStdString();
            change(c.change);
            platform::db::forgetBusyWait();
            alerts.clear();
            list.readAgain();
            const ViewState after = list.view();
            EXPECT_FALSE(after.notRead);
            if (c.nothing || c.change == Change::MachinesTaken)
                EXPECT_TRUE(after.rows.isEmpty())
                    << after.rows.join(QLatin1Char('\n')).toStdString();
            else
                EXPECT_EQ(after.rows, before.rows);
            EXPECT_EQ(alertTexts(), c.nothing ? QStringList{told} : QStringList());
        }
    }
}

// The places in the sources that restrict a list (a restriction declared, the rule of the
// user's restriction asked), each by the name it gives: file -> names. A call with no name of
// its own passes on its caller's (a parameter "site").
std::map<QString, QStringList> sitesInSources(QStringList& unnamed) {
    static const QRegularExpression call(QStringLiteral(
        R"(\b(SetRestriction|RestrictToUserMachines|ReadUserRestriction|UserMachinesCondition|)"
        R"(UserWarehousesConditions|UserNotificationsCondition)\s*\()"));
    static const QRegularExpression name(QStringLiteral(R"re(QStringLiteral\("([^"]+)"\))re"));
    std::map<QString, QStringList> sites;
    const QString root = QStringLiteral(ZELM_SOURCE_DIR);
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(root.size() + 1);
        if (relative.startsWith(QLatin1String("build")) ||
            relative.startsWith(QLatin1String("tests/")) ||
            relative.contains(QLatin1String("/tests/")) ||
            relative.contains(QLatin1String("bench/")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = call.globalMatch(text); m.hasNext();) {
            const QRegularExpressionMatch found = m.next();
            // The call's arguments: up to its closing bracket.
            int depth = 0;
            int end = static_cast<int>(found.capturedEnd());
            for (; end < text.size(); ++end) {
                if (text[end] == QLatin1Char('('))
                    ++depth;
                else if (text[end] == QLatin1Char(')') && depth-- == 0)
                    break;
            }
            const QString arguments = text.mid(found.capturedEnd(), end - found.capturedEnd());
            static const QRegularExpression passedOn(QStringLiteral(R"(\bsite\b)"));
            if (arguments.contains(passedOn))
                continue;
            const QRegularExpressionMatch literal = name.match(arguments);
            if (literal.hasMatch())
                sites[relative] << literal.captured(1);
            else
                unnamed << relative + QStringLiteral(": ") + arguments.simplified().left(80);
        }
    }
    return sites;
}

// Every restriction site of the sources is one a sweep reaches (each sweep's run without a
// fault checks it reaches the sites it names), and none of them is left without a name. A new
// restricted list is to be added to a sweep.
TEST(RestrictionSitesTest, EverySiteOfTheSourcesIsSwept) {
    QStringList unnamed;
    const std::map<QString, QStringList> found = sitesInSources(unnamed);
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
    QSet<QString> swept(kMachinesDaySites.cbegin(), kMachinesDaySites.cend());
    swept.unite(QSet<QString>(kWarehouseDaySites.cbegin(), kWarehouseDaySites.cend()));
    swept.unite(QSet<QString>(kListsSweepSites.cbegin(), kListsSweepSites.cend()));
    int sites = 0;
    for (const auto& [file, names] : found) {
        for (const QString& site : names) {
            ++sites;
            EXPECT_TRUE(swept.contains(site))
                << "no sweep reaches the restriction site \"" << site.toStdString() << "\" of "
                << file.toStdString();
        }
    }
    EXPECT_GT(sites, 20);
}

// Whom a list is restricted to is read from the user's row in one place, the rule of
// core/UserSession.cpp: no other source reads the restriction's columns (the user
// administration edits them).
TEST(RestrictionSitesTest, OnlyTheRuleReadsTheRestrictionFromTheUsersRow) {
    static const QRegularExpression columns(QStringLiteral("ID_PRC_UZT|TYLKO_MASZYNY_PRA_UZT"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString root = QStringLiteral(ZELM_SOURCE_DIR);
    QStringList elsewhere;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = path.mid(root.size() + 1);
        if (relative.startsWith(QLatin1String("build")) ||
            relative.startsWith(QLatin1String("tests/")) ||
            relative.contains(QLatin1String("/tests/")) ||
            relative.contains(QLatin1String("bench/")) ||
            relative.startsWith(QLatin1String("admin/")) ||
            relative.startsWith(QLatin1String("core/UserSession.")))
            continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            continue;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            if (!line.trimmed().startsWith(QLatin1String("//")) && line.contains(columns))
                elsewhere << relative + QStringLiteral(": ") + line.trimmed();
        }
    }
    EXPECT_TRUE(elsewhere.isEmpty()) << elsewhere.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
}  // namespace restrictedtest
