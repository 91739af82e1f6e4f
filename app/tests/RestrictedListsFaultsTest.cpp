// Every list restricted to a user's machines that the machines day does not open, and the
// costs of one employee, each opened, searched and read again, then read once more after
// another workstation changed the user's row: each run once for every statement it runs with
// that statement failing (another workstation's lock, a damaged page). No failure shows a row
// the run without it does not show, and the next read after it shows what that run shows.
#include <QSet>
#include <iostream>

#include "app/tests/RestrictedUser.h"

namespace restrictedtest {
namespace {

// One share of the sweep's runs (zelmtest::ShareNamed) over every list, so that ctest runs the
// shares side by side.
class RestrictedListsFaultsTest : public RestrictedUserTest,
                                  public ::testing::WithParamInterface<std::string> {
protected:
    // The sweep of one list's steps from the login on. Its views: the lists of the window
    // shown (the open module unless given), each marked read when it was read in the step, and
    // the pickers' lists captured.
    zelmtest::SweepResult sweep(const QString& name, const QStringList& sites,
                                std::vector<zelmtest::FaultSweep::Step> steps,
                                const std::function<QObject*()>& window = {}) {
        zelmtest::FaultSweep sweep;
        zelmtest::ReadsSeen reads;
        QSet<TxDataSet*> watched;
        sweep.start = [&] {
            restart();
            reads = zelmtest::ReadsSeen();
            watched.clear();
        };
        sweep.steps = std::move(steps);
        sweep.views = [&] {
            QObject* root = window ? window() : form->CurrentModule;
            Views views;
            AddLists(views, name, root, false);
            reads.mark(views);
            // A list made in the step was read in it, and is watched from now on.
            for (const auto& [key, list] : ListsByName(name, root)) {
                if (!watched.contains(list)) {
                    watched.insert(list);
                    reads.watch(key, list);
                    views[key].read = true;
                }
            }
            for (const auto& [key, view] : captured)
                views[key] = view;
            captured.clear();
            return views;
        };
        sweep.told = [this] {
            const QStringList texts = alertTexts();
            alerts.clear();
            return texts;
        };
        sweep.finish = [this] { unload(); };
        sweep.sites = sites;
        return zelmtest::RunFaultSweep(db(), sweep, zelmtest::ShareNamed(GetParam()));
    }
};

TEST_P(RestrictedListsFaultsTest, NoRestrictedListShowsMoreUnderAnyFailedStatement) {
    // Each list ends with one of the changes that leave it nothing.
    const Change changes[] = {Change::RowDeleted, Change::LinkRemoved, Change::OtherEmployee};
    std::vector<std::pair<QString, zelmtest::SweepResult>> results;
    int n = 0;
    for (const RestrictedList& list : lists()) {
        if (kMachinesDaySites.contains(list.name))
            continue;
        const ChangeCase& c = kChanges[static_cast<int>(changes[n++ % 3])];
        const auto changed = [this, &list, c] {
            change(c.change);
            list.readAgain();
        };
        const QString changedStep = list.name + QStringLiteral(": ") + QLatin1String(c.what);
        std::vector<zelmtest::FaultSweep::Step> steps{{list.name, list.open}};
        if (list.search) {
            // A module a failure kept from opening is opened again by the clerk first.
            const auto reopened = [this, &list](const std::function<void()>& act) {
                return [this, &list, act] {
                    if (!form->CurrentModule)
                        list.open();
                    act();
                };
            };
            steps.push_back({list.name + QStringLiteral(": szukaj"), reopened(list.search)});
            steps.push_back(
                {list.name + QStringLiteral(": Pokaż Wszystko"), reopened(list.readAgain)});
            steps.push_back({changedStep, reopened(changed)});
        } else {
            steps.push_back({changedStep, changed});
        }
        results.emplace_back(list.name, sweep(list.name, list.sites, steps));
    }
    const QString costsSite = QStringLiteral("Koszty: lista osoby");
    const auto filterAgain = [this] {
        if (analyses::CostListFrame* list = costList())
            list->SpeedButton2->click();
        else
            costsOfJan();
    };
    results.emplace_back(QStringLiteral("Koszty"),
                         sweep(QStringLiteral("Koszty"), {costsSite},
                               {{QStringLiteral("koszty Jana"), [this] { costsOfJan(); }},
                                {QStringLiteral("koszty Jana: Filtruj"), filterAgain}},
                               [this] { return costList(); }));

    // What the sweeps above reached without a fault (the sites the program noted as it ran)
    // against the sites RestrictionSitesTest counts swept: a site of theirs no longer reached,
    // or reached under a name no sweep names (renamed, or new), fails here.
    QSet<QString> reached;
    for (const auto& [name, result] : results)
        reached.unite(QSet<QString>(result.sitesReached.cbegin(), result.sitesReached.cend()));
    for (const QString& site : kListsSweepSites)
        EXPECT_TRUE(reached.contains(site)) << "not reached: " << site.toStdString();
    QSet<QString> named(kListsSweepSites.cbegin(), kListsSweepSites.cend());
    named.unite(QSet<QString>(kMachinesDaySites.cbegin(), kMachinesDaySites.cend()));
    named.unite(QSet<QString>(kWarehouseDaySites.cbegin(), kWarehouseDaySites.cend()));
    for (const QString& site : reached)
        EXPECT_TRUE(named.contains(site)) << "reached, named by no sweep: " << site.toStdString();

    for (const auto& [name, result] : results) {
        SCOPED_TRACE(name.toStdString());
        std::cout << "restricted list " << name.toStdString() << " " << GetParam() << ": "
                  << result.statements << " statements, " << result.runs
                  << " runs with a failed statement, " << result.ms << " ms" << std::endl;
        EXPECT_GT(result.statements, 2);
        EXPECT_EQ(result.letOut, 0) << result.letOutAt.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(result.broken.isEmpty())
            << result.broken.size() << " breaks:\n"
            << result.broken.mid(0, 40).join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Share, RestrictedListsFaultsTest,
                         ::testing::Values("busy_single_0of1", "damaged_single_0of1",
                                           "busy_lasting_0of1", "damaged_lasting_0of1"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
}  // namespace restrictedtest
