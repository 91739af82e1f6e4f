// Every list restricted to a user's machines, read again after another workstation changed his
// user row or his employee's machines: a later read only narrows what the login allowed.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include "app/tests/RestrictedUser.h"
#include "calendar/uPowiadomienia.h"
#include "core/UserSession.h"
#include "maintenance/ufrImport.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagWz.h"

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

// The restriction sites that declare a restriction of their own, not the user's: they never ask
// the rule, and what they show is not narrowed by his row.
const std::map<QString, const char*> kOwnRestrictions = {
    {QStringLiteral("Koszty: lista osoby"),
     "the costs of the person the clerk filtered for, whoever he is: no user's restriction"},
    {QStringLiteral("Magazyn: maszyny części"),
     "the machines that use the current part of his stock: narrowed with the stock"},
    {QStringLiteral("Magazyn: stany w innych magazynach"),
     "the current part of his stock in every other active warehouse: narrowed with the stock"},
};

// Jan's employee works in "MAGAZYN GŁÓWNY" and "BOCZNY", Ewa's in "DRUGI": a part with stock, an
// issue and a reservation in each, used on Jan's machine.
class RestrictedSitesTest : public RestrictedUserTest {
protected:
    void SetUp() override {
        RestrictedUserTest::SetUp();
        if (HasFatalFailure())
            return;
        const qint64 side =
            exec(QStringLiteral("insert into MAGAZYNY (NAZWA_MGZ) values ('BOCZNY')"));
        const qint64 other =
            exec(QStringLiteral("insert into MAGAZYNY (NAZWA_MGZ) values ('DRUGI')"));
        const qint64 part = exec(
            QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE) values ('CZ1', 'Łożysko')"));
        for (const auto& [employee, w] :
             {std::pair{jan, qint64(1)}, std::pair{jan, side}, std::pair{ewa, other}})
            exec(QStringLiteral("insert into PRC_2_MGZ (FK_PRC, FK_MGZ) values (%1, %2)")
                     .arg(employee)
                     .arg(w));
        for (const qint64 w : {qint64(1), side, other}) {
            const qint64 receipt = exec(QStringLiteral("insert into PZ (data_pz, typ_pz, "
                                                       "id_mgz_pz) values ('2024-05-01', 'PZ', "
                                                       "%1)")
                                            .arg(w));
            exec(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                                "cena_netto_ppz, stawka_vat_ppz) values (%1, %2, 5, 10, '23')")
                     .arg(receipt)
                     .arg(part));
            const qint64 issue = exec(QStringLiteral("insert into WZ (data_wz, typ_wz, "
                                                     "id_mgz_wz) values ('2024-05-03', 'RW', %1)")
                                          .arg(w));
            if (w == 1)
                mainIssue = QString::number(issue);
            exec(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                                "ID_MGZ_REZ, SZTUK_REZ, WYDANE_REZ) values ('N', 0, %1, %2, 1, "
                                "'NIE')")
                     .arg(part)
                     .arg(w));
        }
        exec(QStringLiteral("insert into MAS2CZE (ID_MAS_M2C, ID_CZE_M2C) select id_mas, %1 "
                            "from MASZYNY where kod_mas = 'M-1'")
                 .arg(part));
        // The notifications not marked today are due today.
        exec(QStringLiteral("update POWIADOMIENIA set data_zaznaczenia_pow = '2000-01-01'"));
        workbook = home.file(QStringLiteral("import.xlsx"));
        WriteImportWorkbook(workbook);
        start = zelmtest::FileBytes(db().path());
    }

    warehouse::TfmMag* mag() { return qobject_cast<warehouse::TfmMag*>(form->CurrentModule); }

    // The warehouse module's lists with Jan's warehouse "MAGAZYN GŁÓWNY" chosen: the stock and
    // each tab of its current part in turn.
    std::map<QString, QStringList> warehouseLists() {
        std::map<QString, QStringList> shown;
        warehouse::TfmMag* frame = mag();
        if (!frame)
            return shown;
        const int index = frame->cbMag->findText(QStringLiteral("MAGAZYN GŁÓWNY"));
        if (index >= 0) {
            frame->cbMag->setCurrentIndex(index);
            emit frame->cbMag->activated(index);
        }
        shown[QStringLiteral("stan")] = zelmtest::ListView(frame->qMag).rows;
        using Tab = warehouse::TfmMag::TabList warehouse::TfmMag::*;
        const std::tuple<int, const char*, Tab> tabs[] = {
            {2, "PZ", &warehouse::TfmMag::Pz},
            {3, "WZ", &warehouse::TfmMag::Wz},
            {4, "rezerwacje", &warehouse::TfmMag::Rez},
            {5, "maszyny części", &warehouse::TfmMag::Mas},
            {6, "stany w innych magazynach", &warehouse::TfmMag::Inne},
            {7, "ruchy", &warehouse::TfmMag::Ppz}};
        for (const auto& [tab, name, list] : tabs) {
            frame->pcMag->setCurrentIndex(tab);
            shown[QLatin1String(name)] = zelmtest::ListView((frame->*list).query).rows;
        }
        frame->pcMag->setCurrentIndex(0);
        return shown;
    }
    // The warehouses the module's selector offers (the two choices of all of them aside).
    QStringList warehousesOffered() {
        QStringList offered;
        if (warehouse::TfmMag* frame = mag()) {
            for (int i = 0; i < frame->cbMag->count(); ++i)
                if (!frame->cbMag->itemText(i).startsWith(QLatin1String("...")))
                    offered << frame->cbMag->itemText(i);
        }
        return offered;
    }
    // The targets of an MM- the editor of his issue in "MAGAZYN GŁÓWNY" offers.
    QStringList transferTargets() {
        QStringList offered;
        platform::ui::pushModalHandler([&offered](QDialog* dialog) {
            if (auto* editor = qobject_cast<warehouse::TfrMagWz*>(dialog)) {
                for (int i = 0; i < editor->cbMagazyn->count(); ++i)
                    offered << editor->cbMagazyn->itemText(i);
            }
            dialog->reject();
        });
        warehouse::TfrMagWz::ExecuteEdit(mainIssue, form->CurrentModule);
        platform::ui::clearModalHandlers();
        return offered;
    }
    // The warehouses the import received its part into.
    QStringList importedInto() {
        maintenance::TfrImport window(nullptr);
        int counts[5] = {0, 0, 0, 0, 0};
        const QString lastReceipt =
            db().select(QStringLiteral("select coalesce(max(id_pz), 0) from PZ"))
                .rows.front()
                .front()
                .toString();
        if (window.ConnectWorkbook(workbook))
            window.RunImport(counts);
        QStringList into;
        for (const auto& row : db().select(QStringLiteral("select m.nazwa_mgz from PZ z join "
                                                          "MAGAZYNY m on m.id_mgz = z.id_mgz_pz "
                                                          "where z.id_pz > ") +
                                           lastReceipt)
                                   .rows)
            into << row.front().toString();
        return into;
    }
    // The rows the import writes, counted.
    QString tally() {
        return db()
            .select(QStringLiteral("select (select count(*) from CZESCI) || '/' || (select "
                                   "count(*) from PZ) || '/' || (select count(*) from "
                                   "POZYCJE_PZ) || '/' || (select count(*) from MASZYNY)"))
            .rows.front()
            .front()
            .toString();
    }

    QString mainIssue;
    QString workbook;
};

// Every place that asks the rule whom a list is restricted to offers nothing once another
// workstation deleted Jan's user, took his employee off it or linked another: each list of his
// machines, the notifications due today, the warehouse module's stock and tabs, its selector,
// the targets of an MM- and the warehouse the import receives into (the import refuses and
// writes nothing). The sites these reach are every site of the sources; those that never ask
// the rule are the stated ones.
TEST_F(RestrictedSitesTest, EverySiteAskingTheRuleOffersNothingOnceHisRowIsGone) {
    const QString told = core::UserChangedMessage(QStringLiteral("JAN"));
    core::ForgetRestrictionSites();
    QSet<QString> reached;
    QSet<QString> asked;
    const auto noteSites = [&] {
        for (const QString& site : core::RestrictionSitesRun())
            reached.insert(site);
        for (const QString& site : core::RestrictionRuleSitesRun())
            asked.insert(site);
    };
    struct Site {
        QString name;
        std::function<void()> open;
        std::function<void()> readAgain;
        // What the site offers Jan, by its parts.
        std::function<std::map<QString, QStringList>()> offered;
    };
    std::vector<Site> sites;
    for (const RestrictedList& list : lists())
        sites.push_back(
            {list.name, list.open, list.readAgain, [view = list.view, name = list.name] {
                 return std::map<QString, QStringList>{{name, view().rows}};
             }});
    sites.push_back({QStringLiteral("Powiadomienia na dziś"), [] {}, [] {},
                     [] {
                         QStringList due;
                         for (const core::TStringMap& row :
                              calendar::DueNotifications(platform::clock::Today()))
                             due << core::PeekMapValue(&row, QStringLiteral("OPIS"));
                         return std::map<QString, QStringList>{{QStringLiteral("na dziś"), due}};
                     }});
    sites.push_back({QStringLiteral("Magazyn"), [this] { module(1400); }, [] {},
                     [this] { return warehouseLists(); }});
    sites.push_back({QStringLiteral("Magazyn: wybór magazynu"), [this] { module(1400); },
                     [this] {
                         unload();
                         module(1400);
                     },
                     [this] {
                         return std::map<QString, QStringList>{
                             {QStringLiteral("magazyny"), warehousesOffered()}};
                     }});
    sites.push_back(
        {QStringLiteral("Magazyn: cele MM-"), [this] { module(1400); }, [] {},
         [this] {
             return std::map<QString, QStringList>{{QStringLiteral("cele MM-"), transferTargets()}};
         }});
    for (const Site& site : sites) {
        for (const Change change :
             {Change::RowDeleted, Change::LinkRemoved, Change::OtherEmployee}) {
            const ChangeCase& c = kChanges[static_cast<int>(change)];
            SCOPED_TRACE((site.name + QStringLiteral(": ") + QLatin1String(c.what)).toStdString());
            restart();
            platform::db::forgetBusyWait();
            site.open();
            for (const auto& [part, rows] : site.offered())
                ASSERT_FALSE(rows.isEmpty()) << part.toStdString() << ": nothing before";
            this->change(change);
            platform::db::forgetBusyWait();
            alerts.clear();
            site.readAgain();
            for (const auto& [part, rows] : site.offered())
                EXPECT_TRUE(rows.isEmpty()) << part.toStdString() << ":\n"
                                            << rows.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(alertTexts().contains(told));
            noteSites();
        }
    }
    // His own MM- targets and the warehouse the import receives into, before any change.
    restart();
    module(1400);
    EXPECT_EQ(transferTargets(), QStringList{QStringLiteral("BOCZNY")});
    EXPECT_EQ(importedInto(), QStringList{QStringLiteral("MAGAZYN GŁÓWNY")});
    const QString refused = QStringLiteral(
        "Nie ma aktywnego magazynu, do którego można przyjąć części z arkusza Magazyn. Nic nie "
        "zostało zaimportowane.");
    for (const Change change : {Change::RowDeleted, Change::LinkRemoved, Change::OtherEmployee}) {
        SCOPED_TRACE(kChanges[static_cast<int>(change)].what);
        restart();
        const QString before = tally();
        this->change(change);
        platform::db::forgetBusyWait();
        alerts.clear();
        EXPECT_EQ(importedInto(), QStringList());
        EXPECT_EQ(tally(), before) << "the refused import wrote";
        EXPECT_TRUE(alertTexts().contains(refused)) << alertTexts().join('\n').toStdString();
        noteSites();
    }
    // The costs of a person, which ask no rule, reached too.
    restart();
    costsOfJan();
    noteSites();

    QStringList unnamed;
    QSet<QString> declared;
    for (const auto& [file, names] : sitesInSources(unnamed))
        declared.unite(QSet<QString>(names.cbegin(), names.cend()));
    EXPECT_TRUE(unnamed.isEmpty()) << unnamed.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(declared.size(), 20);
    for (const QString& site : declared)
        EXPECT_TRUE(reached.contains(site)) << "not reached: " << site.toStdString();
    for (const QString& site : reached) {
        EXPECT_TRUE(declared.contains(site)) << "not in the sources: " << site.toStdString();
        EXPECT_EQ(!asked.contains(site), kOwnRestrictions.count(site) == 1)
            << site.toStdString() << (asked.contains(site) ? " asks the rule" : " asks no rule");
    }
}

}  // namespace
}  // namespace restrictedtest
