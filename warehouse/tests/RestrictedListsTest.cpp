// The lists of the warehouse module restricted to the user's warehouses (and to the current
// part), read after a failure that lasted over more than one action: whatever the clerk clicks
// next, no list shows another warehouse's rows, and once the failure has ended the list shows
// what it shows without it.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QSet>
#include <QWidget>
#include <memory>
#include <tuple>

#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementFaults.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DamagedPages.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmMag.h"

namespace warehouseguitest {
namespace {

using platform::db::StatementFaults;
using warehouse::TfmMag;

const QString kAll = QStringLiteral("...WSZYSTKIE...");
const QString kByWarehouse = QStringLiteral("...WSZYSTKO Z PODZIAŁEM NA MAGAZYNY...");

// A user whose employee may work in "MAGAZYN GŁÓWNY" (1) only, beside "DRUGI" and an inactive
// "STARY", each with stock, receipts, issues and reservations of its own.
class RestrictedListsTest : public WarehouseGuiTest {
protected:
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        second = warehouse(QStringLiteral("DRUGI"));
        old = warehouse(QStringLiteral("STARY"));
        cz1 = part(QStringLiteral("CZ1"));
        cz2 = part(QStringLiteral("CZ2"));
        for (const QString& w : {QStringLiteral("1"), second, old}) {
            receive(w, cz1, 5);
            receive(w, cz2, 3);
            exec(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                                "ID_MGZ_REZ, SZTUK_REZ, WYDANE_REZ) values ('N', 0, %1, %2, 1, "
                                "'NIE')")
                     .arg(cz1, w));
            exec(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz) values "
                                "('2024-05-03', 'RW', %1)")
                     .arg(w));
        }
        exec(QStringLiteral("update MAGAZYNY set AKTYWNY_MGZ = 0 where ID_MGZ = ") + old);
        const QString employee = id(QStringLiteral(
            "insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) values ('E', 'Ewa', 'Ek')"));
        exec(QStringLiteral("update uzytkownicy set id_prc_uzt = ") + employee +
             QStringLiteral(" where id_uzy = 1"));
        core::UserSession().Employee = employee;
        exec(QStringLiteral("insert into prc_2_mgz (fk_prc, fk_mgz) values (%1, 1)").arg(employee));
        employeeId = employee;
        frame = new TfmMag(&owner);
        db().setStatementFaults(&faults);
    }
    void TearDown() override {
        db().setStatementFaults(nullptr);
        WarehouseGuiTest::TearDown();
    }

    void choose(const QString& text) {
        const int index = frame->cbMag->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        frame->cbMag->setCurrentIndex(index);
        emit frame->cbMag->activated(index);
    }
    // One action of the clerk: a new wait for another workstation's lock; a failure let out
    // of it (through Qt's signal code) is counted.
    void act(const std::function<void()>& action) {
        platform::db::forgetBusyWait();
        try {
            action();
        } catch (const std::exception&) {
            ++letOut;
        }
        QCoreApplication::processEvents();
    }
    // Every statement fails from the next one on, until cure.
    void fail(StatementFaults::Kind kind) { faults.failAt(faults.count() + 1, kind, true); }
    void cure() { faults.cure(); }

    // A column of a list's rows, as a set.
    static QSet<QString> values(const TxDataSet* list, const QString& field) {
        QSet<QString> set;
        zelmtest::WaitForLists({list});
        for (int row = 0; row < list->RecordCount(); ++row)
            set.insert(list->Text(row, field));
        return set;
    }

    QWidget owner;
    TfmMag* frame = nullptr;
    StatementFaults faults;
    QString second, old, cz1, cz2, employeeId;
    int letOut = 0;
};

const StatementFaults::Kind kKinds[] = {StatementFaults::Kind::Busy,
                                        StatementFaults::Kind::Damaged};

// The receipts and issues tabs chosen while the stock cannot be read, then "Dodaj" pressed
// once the failure has ended (under "...WSZYSTKIE..." no warehouse for a new document, under
// his warehouse its editor cancelled): the tab lists his warehouse's documents only.
TEST_F(RestrictedListsTest, DocumentTabsAfterAFailedFirstReadShowTheUsersWarehouseOnly) {
    for (const auto kind : kKinds) {
        for (const auto& [tabIndex, column] : {std::pair{2, QStringLiteral("id_mgz_pz")},
                                               std::pair{3, QStringLiteral("id_mgz_wz")}}) {
            for (const QString& chosen : {kAll, QStringLiteral("MAGAZYN GŁÓWNY")}) {
                SCOPED_TRACE(QStringLiteral("%1 tab %2 %3")
                                 .arg(kind == StatementFaults::Kind::Busy ? "busy" : "damaged")
                                 .arg(tabIndex)
                                 .arg(chosen)
                                 .toStdString());
                frame->pcMag->setCurrentIndex(0);
                choose(chosen);
                TfmMag::TabList& list = tabIndex == 2 ? frame->Pz : frame->Wz;
                fail(kind);
                act([&] { frame->sbPokazWszystko->click(); });
                act([&] { frame->pcMag->setCurrentIndex(tabIndex); });
                EXPECT_TRUE(list.query->NotRead());
                cure();
                act([&] { frame->sbPokazWszystko->click(); });
                alerts.clear();
                // In his warehouse the new document's editor opens: cancelled.
                if (chosen != kAll)
                    dialogs.answer(QDialog::Rejected);
                act([&] { (tabIndex == 2 ? frame->sbDodajPz : frame->sbDodajWz)->click(); });
                EXPECT_FALSE(list.query->NotRead());
                EXPECT_EQ(values(list.query, column), QSet<QString>{QStringLiteral("1")});
                EXPECT_EQ(letOut, 0);
            }
        }
    }
}

// "Rezerwacje" not read at its first choice, then its column title clicked: the current
// part's reservations in the user's warehouse only; "Stany w innych magazynach" chosen while
// the stock cannot be read, read with its part again when the stock moves (the stock filter
// clicked), never every row of its view.
TEST_F(RestrictedListsTest, DetailTabsReadAfterAFailureKeepTheirRestriction) {
    for (const auto kind : kKinds) {
        SCOPED_TRACE(kind == StatementFaults::Kind::Busy ? "busy" : "damaged");
        frame->pcMag->setCurrentIndex(0);
        choose(kAll);
        zelmtest::WaitForLists();
        ASSERT_TRUE(frame->qMag->Locate(QStringLiteral("id_cze"), cz1));
        fail(kind);
        act([&] { frame->pcMag->setCurrentIndex(4); });
        cure();
        act([&] { emit frame->Rez.grid->OnTitleClick(0); });
        EXPECT_FALSE(frame->Rez.query->NotRead());
        EXPECT_EQ(values(frame->Rez.query, QStringLiteral("id_mgz_rez")),
                  QSet<QString>{QStringLiteral("1")});

        // "Stany w innych magazynach" of CZ1 in "MAGAZYN GŁÓWNY": DRUGI's only.
        choose(QStringLiteral("MAGAZYN GŁÓWNY"));
        zelmtest::WaitForLists();
        ASSERT_TRUE(frame->qMag->Locate(QStringLiteral("id_cze"), cz1));
        fail(kind);
        act([&] { frame->sbPokazWszystko->click(); });
        act([&] { frame->pcMag->setCurrentIndex(6); });
        act([&] { choose(QStringLiteral("MAGAZYN GŁÓWNY")); });
        cure();
        act([&] { frame->rgMag->button(1)->click(); });
        EXPECT_FALSE(frame->Inne.query->NotRead());
        EXPECT_EQ(values(frame->Inne.query, QStringLiteral("id_mgz")), QSet<QString>{second});
        EXPECT_EQ(values(frame->Inne.query, QStringLiteral("id_cze")),
                  QSet<QString>{frame->qMag->FieldText(QStringLiteral("id_cze"))});
        EXPECT_EQ(letOut, 0);
    }
}

// "1999" searched in the receipts, then the issues chosen while every read fails (left not
// read with their notice, the cause told once), then the receipts chosen again once the failure
// has ended: their search box is empty and they list the user's receipts, as without the
// failure.
TEST_F(RestrictedListsTest, ATabChosenAgainAfterAFailureReadsWithTheSearchItShows) {
    choose(QStringLiteral("MAGAZYN GŁÓWNY"));
    act([&] { frame->pcMag->setCurrentIndex(2); });
    const QSet<QString> receipts = values(frame->Pz.query, QStringLiteral("id_pz"));
    ASSERT_FALSE(receipts.isEmpty());
    for (const auto kind : kKinds) {
        SCOPED_TRACE(kind == StatementFaults::Kind::Busy ? "busy" : "damaged");
        act([&] { frame->Pz.edit->setText(QStringLiteral("1999")); });
        ASSERT_EQ(frame->Pz.query->RecordCount(), 0);
        fail(kind);
        alerts.clear();
        act([&] { frame->pcMag->setCurrentIndex(3); });
        cure();
        EXPECT_TRUE(frame->Wz.query->NotRead());
        EXPECT_TRUE(frame->Wz.grid->Notice().contains(QStringLiteral("nie została odczytana")))
            << frame->Wz.grid->Notice().toStdString();
        EXPECT_EQ(alerts.size(), 1u) << alertTexts().join(QLatin1Char('|')).toStdString();
        act([&] { frame->pcMag->setCurrentIndex(2); });
        EXPECT_EQ(frame->Pz.edit->text(), QString());
        EXPECT_FALSE(frame->Pz.query->NotRead());
        EXPECT_EQ(values(frame->Pz.query, QStringLiteral("id_pz")), receipts);
        EXPECT_EQ(letOut, 0);
    }
}

// Another workstation changes the user while his module is open: whom his lists are restricted
// to is what the login read, and a later read only narrows it. His user, or its employee link,
// gone or another: no warehouse's stock, receipts or issues, told once, and the module opened
// again offers no warehouse of his ("...WSZYSTKIE..." shows every warehouse's stock together
// as ever); his employee's warehouses taken away: none either, with nothing to tell.
TEST_F(RestrictedListsTest, AnotherWorkstationsChangeOfTheUserOnlyNarrowsHisWarehouses) {
    db().setStatementFaults(nullptr);
    const QByteArray start = zelmtest::FileBytes(db().path());
    const QString told = core::UserChangedMessage(QStringLiteral("ADMINISTRATOR"));
    struct Case {
        const char* what;
        QString statement;
        bool nothing;
    };
    const Case cases[] = {
        {"his user deleted", QStringLiteral("delete from uzytkownicy where id_uzy = 1"), true},
        {"his employee taken off his user",
         QStringLiteral("update uzytkownicy set id_prc_uzt = NULL where id_uzy = 1"), true},
        {"another employee linked to his user",
         QStringLiteral("update uzytkownicy set id_prc_uzt = %1 + 100 where id_uzy = 1")
             .arg(employeeId),
         true},
        {"his employee's warehouses taken away",
         QStringLiteral("delete from prc_2_mgz where fk_prc = ") + employeeId, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        delete frame;
        zelmtest::RewriteFile(db(), start);
        frame = new TfmMag(&owner);
        EXPECT_EQ(frame->cbMag->currentText(), QStringLiteral("MAGAZYN GŁÓWNY"));
        act([&] { frame->pcMag->setCurrentIndex(2); });
        ASSERT_EQ(values(frame->Pz.query, QStringLiteral("id_mgz_pz")),
                  QSet<QString>{QStringLiteral("1")});
        {
            platform::db::Connection other;
            other.open(db().path());
            other.execute(c.statement);
        }
        // Each action tells it once.
        const QStringList once = c.nothing ? QStringList{told} : QStringList();
        alerts.clear();
        act([&] { frame->sbPokazWszystko->click(); });
        EXPECT_EQ(alertTexts(), once);
        alerts.clear();
        act([&] { emit frame->Pz.grid->OnTitleClick(0); });
        EXPECT_EQ(alertTexts(), once);
        EXPECT_FALSE(frame->qMag->NotRead());
        EXPECT_EQ(frame->qMag->RecordCount(), 0);
        EXPECT_FALSE(frame->Pz.query->NotRead());
        EXPECT_EQ(frame->Pz.query->RecordCount(), 0);

        alerts.clear();
        delete frame;
        act([&] { frame = new TfmMag(&owner); });
        QStringList offered;
        for (int i = 0; i < frame->cbMag->count(); ++i)
            offered << frame->cbMag->itemText(i);
        EXPECT_EQ(offered, (QStringList{kAll, kByWarehouse}));
        EXPECT_EQ(alertTexts(), once);
        choose(kAll);
        EXPECT_EQ(values(frame->qMag, QStringLiteral("id_cze")), (QSet<QString>{cz1, cz2}));
        EXPECT_EQ(letOut, 0);
    }
}

}  // namespace
}  // namespace warehouseguitest
