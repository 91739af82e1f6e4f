// Two storekeepers on one database, each with a data module of its own: what one
// workstation's cancel undoes while the other issues, receives, reserves and counts the
// same part, and what the other may do with a document that is open.
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSysInfo>
#include <QTimer>
#include <functional>
#include <vector>

#include "core/DatabaseBusy.h"
#include "core/DocumentSession.h"
#include "core/WindowDocument.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/ChangeJournal.h"
#include "warehouse/tests/WarehouseTestFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uLogMagPz.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmMag.h"

namespace warehousetest {
namespace {

// Another workstation's statement committed at the moment this connection begins its next
// transaction (its BEGIN starts, before it takes the lock): what comes between a check
// made before the begin and the writes after it.
class AtNextBegin {
public:
    AtNextBegin(platform::db::Connection& connection, const QString& otherSql)
        : m_connection(connection), m_sql(otherSql) {
        m_other.open(connection.path());
        sqlite3_trace_v2(m_connection.handle(), SQLITE_TRACE_STMT, &AtNextBegin::trace, this);
    }
    ~AtNextBegin() { sqlite3_trace_v2(m_connection.handle(), 0, nullptr, nullptr); }
    bool done() const { return m_done; }

private:
    static int trace(unsigned, void* context, void*, void* text) {
        auto* self = static_cast<AtNextBegin*>(context);
        if (!self->m_done && qstrncmp(static_cast<const char*>(text), "BEGIN", 5) == 0) {
            self->m_done = true;
            self->m_other.executeScript(self->m_sql);
        }
        return 0;
    }

    platform::db::Connection& m_connection;
    platform::db::Connection m_other;
    QString m_sql;
    bool m_done = false;
};

class TwoStorekeepersTest : public WarehouseTest {
protected:
    void SetUp() override {
        WarehouseTest::SetUp();
        warehouse::RegisterDerivedValues();
        other = std::make_unique<core::TDMMaszyny>();
        other->DataModuleCreate();
        thePart = part(QStringLiteral("P"), 5);
        lotP = lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-10")), thePart, 10);
        otherPart = part(QStringLiteral("Q"));
        lot(receipt(QStringLiteral("1"), QStringLiteral("2024-01-11")), otherPart, 4);
        asA();
        warehouse::UpdatePartStockInfo(thePart);
    }
    void TearDown() override {
        asA();
        other.reset();
        WarehouseTest::TearDown();
    }

    // The workstation that acts next: its data module and its user.
    void asA() {
        core::DMMaszyny = dm.get();
        core::UserSession().Login = QStringLiteral("ADMINISTRATOR");
    }
    void asB() {
        core::DMMaszyny = other.get();
        core::UserSession().Login = QStringLiteral("MAGAZYNIER");
    }

    // A finished RW of the workstation acting now, issuing quantity of partId.
    QString finishedIssue(const QString& partId, double quantity) {
        const int id = warehouse::CreateRwDocument(QStringLiteral("1"));
        EXPECT_GT(id, 0);
        EXPECT_EQ(warehouse::AddIssueItem(QString::number(id),
                                          issueLine(partId, QString::number(quantity))),
                  1);
        return QString::number(id);
    }

    QString stockByRows(const QString& partId) {
        return one(
            QStringLiteral("select sum(pozostalo) from qPozPzPozostalo where id_cze_ppz = ") +
            partId);
    }
    QString stockCell(const QString& partId) {
        return one(QStringLiteral("select stan from STANY_CZESCI where id_cze = ") + partId);
    }
    // A receipt that A opened and cancelled while holder (opened here) held the database: its
    // mark's delete waits, holder's write lock stays.
    QString receiptWhoseMarkWaits(platform::db::Connection& holder) {
        const QString receiptId = receipt(QStringLiteral("1"), QStringLiteral("2024-02-01"));
        db().setBusyTimeout(100);
        asA();
        holder.open(db().path());
        core::DocumentSession session;
        EXPECT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
        holder.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_EQ(session.cancel(), core::UndoResult::Undone);
        return receiptId;
    }
    QString issued(const QString& lotId) {
        return one(QStringLiteral("select wydano_ppz from POZYCJE_PZ where id_ppz = ") + lotId);
    }

    std::unique_ptr<core::TDMMaszyny> other;
    QString thePart, lotP, otherPart;
};

TEST_F(TwoStorekeepersTest, ACancelUndoesItsDocumentWhateverTheOtherWorkstationDidMeanwhile) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;  // B's write
        double issuedFromLot;             // what B's write added to the lot's issued quantity
        double stock;                     // what it added to P's stock
    };
    const std::vector<Case> cases = {
        {"B issues P from the same lot", [this] { finishedIssue(thePart, 1); }, 1, -1},
        {"B issues another part", [this] { finishedIssue(otherPart, 1); }, 0, 0},
        {"B receives P",
         [this] {
             const int receipt =
                 warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ"));
             ASSERT_GT(receipt, 0);
             other->ADOConnection.execute(
                 QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                                "cena_netto_ppz) values (%1, %2, 3, 12)")
                     .arg(receipt)
                     .arg(thePart));
             EXPECT_TRUE(warehouse::UpdatePartStockInfo(thePart));
         },
         0, 3},
        {"B reserves P for a repair",
         [this] {
             other->ADOConnection.execute(
                 QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                                "ID_MGZ_REZ, SZTUK_REZ, WYDANE_REZ) values ('N', 1, %1, 1, 2, "
                                "'NIE')")
                     .arg(thePart));
             EXPECT_TRUE(warehouse::UpdatePartStockInfo(thePart));
         },
         0, 0},
        {"B counts P in a stock-taking",
         [this] {
             platform::db::Connection& b = other->ADOConnection;
             b.execute(
                 QStringLiteral("insert into INWENTARYZACJE (NAZWA, FK_MGZ) values ('I', 1)"));
             b.execute(QStringLiteral("insert into INWENTARYZACJE_POZYCJE (FK_INW, FK_CZE, ILOSC, "
                                      "ILOSC_RZECZYWISTA) values (%1, %2, 10, 9)")
                           .arg(b.lastInsertId())
                           .arg(thePart));
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on the same lot, from the stock the previous one left.
        const double before = stockByRows(thePart).toDouble();
        const QStringList otherDocuments = rows(QStringLiteral("select id_wz from WZ"));
        const int otherItems = count(QStringLiteral("from POZYCJE_WZ"));
        const double issuedBefore = issued(lotP).toDouble();

        asA();
        core::DocumentSession session;
        const int document = warehouse::CreateRwDocument(QStringLiteral("1"));
        ASSERT_GT(document, 0);
        ASSERT_EQ(warehouse::AddIssueItem(QString::number(document),
                                          issueLine(thePart, QStringLiteral("2"))),
                  1);
        asB();
        c.meanwhile();
        asA();
        messages.clear();
        EXPECT_EQ(session.cancel(), core::UndoResult::Undone);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();

        // A's document is gone with its item and its mark; B's documents and items stay.
        EXPECT_EQ(count(QStringLiteral("from WZ where id_wz = %1").arg(document)), 0);
        EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
        EXPECT_EQ(count(QStringLiteral("from POZYCJE_WZ where id_wz_pwz = %1").arg(document)), 0);
        EXPECT_GE(count(QStringLiteral("from POZYCJE_WZ")), otherItems);
        EXPECT_GE(rows(QStringLiteral("select id_wz from WZ")).size(), otherDocuments.size());
        EXPECT_DOUBLE_EQ(issued(lotP).toDouble(), issuedBefore + c.issuedFromLot);
        EXPECT_DOUBLE_EQ(stockByRows(thePart).toDouble(), before + c.stock);
        EXPECT_EQ(stockCell(thePart), stockByRows(thePart));
        // Who changed the part last stays as B wrote it (or as it was before A's document);
        // the part's figures follow the rows: the price of its newest lot.
        EXPECT_EQ(one(QStringLiteral("select login_zm from CZESCI where id_cze = ") + thePart),
                  QStringLiteral("MAGAZYNIER"));
        EXPECT_EQ(
            one(QStringLiteral("select cena_jednostkowa from CZESCI where id_cze = ") + thePart),
            one(QStringLiteral("select top 1 cena_netto_ppz from POZYCJE_PZ inner join PZ "
                               "on id_pz = id_pz_ppz where id_cze_ppz = %1 order by data_pz "
                               "desc, id_ppz desc")
                    .arg(thePart)));
    }
}

TEST_F(TwoStorekeepersTest, ACancelComputesTheRecordsPartCostsAgain) {
    const QString machine = insert(QStringLiteral("insert into MASZYNY (kod_mas) values ('M1')"));
    struct Case {
        const char* what;
        QString kind, table, key, costs;
    };
    const std::vector<Case> cases = {
        {"B issues P for the same repair", QStringLiteral("N"), QStringLiteral("NAPRAWY"),
         QStringLiteral("id_nap"), QStringLiteral("koszt_czesci_nap, koszt_nap")},
        {"B issues P for the same inspection", QStringLiteral("P"), QStringLiteral("PRZEGLADY"),
         QStringLiteral("id_prz"), QStringLiteral("koszt_czesci_prz, koszt_prz")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString record =
            c.kind == QLatin1String("N")
                ? insert(QStringLiteral("insert into NAPRAWY (id_mas_nap, koszt_rob_nap) "
                                        "values (%1, 5)")
                             .arg(machine))
                : insert(QStringLiteral("insert into PRZEGLADY (id_mas_prz, koszt_rob_prz) "
                                        "values (%1, 5)")
                             .arg(machine));
        // An RW for the record saved as its editor saves it: the item, then the issued
        // reservation and the record's costs.
        const auto issueForRecord = [&](double quantity) {
            const QString document =
                QString::number(warehouse::CreateRwDocument(QStringLiteral("1")));
            core::TStringMap line = issueLine(thePart, QString::number(quantity));
            line[QStringLiteral("ID_MAS_PWZ")] = machine;
            line[QStringLiteral("ID_NAPPRZ_PWZ")] = record;
            line[QStringLiteral("TYP_NAP_PWZ")] = c.kind;
            ASSERT_EQ(warehouse::AddIssueItem(document, line), 1);
            ASSERT_EQ(warehouse::SyncReservationsFromIssue(document), 1);
        };
        const QString costs =
            QStringLiteral("select %1 from %2 where %3 = %4").arg(c.costs, c.table, c.key, record);
        asA();
        core::DocumentSession session;
        issueForRecord(2);
        EXPECT_EQ(one(costs), QStringLiteral("20|25"));
        asB();
        issueForRecord(1);
        EXPECT_EQ(one(costs), QStringLiteral("30|35"));
        asA();
        messages.clear();
        EXPECT_EQ(session.cancel(), core::UndoResult::Undone);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        // Only B's item counts now.
        EXPECT_EQ(one(costs), QStringLiteral("10|15"));
    }
}

TEST_F(TwoStorekeepersTest, ACancelComputesTheOrderTotalsAgain) {
    // B adds an item to the same order and saves it meanwhile: its totals count A's item
    // too. Whether A's document stored the totals or not, the cancel leaves them as the
    // items left: the first item and B's, at 10 % off.
    for (const bool storedByA : {false, true}) {
        SCOPED_TRACE(storedByA);
        const QString order = insert(QStringLiteral(
            "insert into ZAMOWIENIA (numer_zam, rabat_zam, cena_netto_zam, kwota_vat_zam, "
            "cena_brutto_zam, stawka_vat_zam) values ('ZAM 1/2024', 10, 90, 20.7, 110.7, '23')"));
        const auto item = [&](platform::db::Connection& connection, double quantity, double net) {
            connection.execute(
                QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                               "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz) "
                               "values (%1, %2, %3, %4, %5, '23', %6)")
                    .arg(order, thePart)
                    .arg(quantity)
                    .arg(net)
                    .arg(net * 0.23)
                    .arg(net * 1.23));
        };
        item(db(), 1, 100);
        asA();
        core::DocumentSession session;
        item(db(), 2, 100);
        if (storedByA)
            warehouse::RecomputeOrderTotals(db(), order);
        asB();
        item(other->ADOConnection, 1, 10);
        warehouse::RecomputeOrderTotals(other->ADOConnection, order);
        asA();
        messages.clear();
        EXPECT_EQ(session.cancel(), core::UndoResult::Undone);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(one(QStringLiteral("select cena_netto_zam, kwota_vat_zam, cena_brutto_zam, "
                                     "stawka_vat_zam from ZAMOWIENIA where id_zam = ") +
                      order),
                  QStringLiteral("99|22,77|121,77|23"));
    }
}

TEST_F(TwoStorekeepersTest, AChangeOfTheDocumentsOwnItemStillRefusesTheCancel) {
    asA();
    core::DocumentSession session;
    const int document = warehouse::CreateRwDocument(QStringLiteral("1"));
    ASSERT_GT(document, 0);
    ASSERT_EQ(
        warehouse::AddIssueItem(QString::number(document), issueLine(thePart, QStringLiteral("2"))),
        1);
    other->ADOConnection.execute(
        QStringLiteral("update POZYCJE_WZ set sztuk_pwz = 3 where id_wz_pwz = %1").arg(document));
    const QStringList before = rows(QStringLiteral("select * from POZYCJE_WZ")) +
                               rows(QStringLiteral("select * from WZ")) +
                               rows(QStringLiteral("select * from POZYCJE_PZ"));
    EXPECT_EQ(session.cancel(), core::UndoResult::Refused);
    // The document stays, finished: nobody holds it open any more.
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    EXPECT_EQ(rows(QStringLiteral("select * from POZYCJE_WZ")) +
                  rows(QStringLiteral("select * from WZ")) +
                  rows(QStringLiteral("select * from POZYCJE_PZ")),
              before);
}

TEST_F(TwoStorekeepersTest, AnOpenDocumentIsNobodyElsesToDelete) {
    // B's finished RW first, then A's open RW and open PZ.
    asB();
    const QString finished = finishedIssue(thePart, 1);
    asA();
    auto session = std::make_unique<core::DocumentSession>();
    const QString openIssue = QString::number(warehouse::CreateRwDocument(QStringLiteral("1")));
    ASSERT_EQ(warehouse::AddIssueItem(openIssue, issueLine(thePart, QStringLiteral("2"))), 1);
    const QString openReceipt = QString::number(
        warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ")));
    const QString openOrder = QString::number(warehouse::CreateOrderHeader());
    const auto deleteOrder = [](const QString& id) {
        return warehouse::TfmMag::DeleteOrder(id) ? 1 : 0;
    };
    EXPECT_EQ(one(QStringLiteral("select login_dot from DOKUMENTY_OTWARTE where tabela_dot = "
                                 "'WZ' and id_dot = ") +
                  openIssue),
              QStringLiteral("ADMINISTRATOR"));

    asB();
    struct Case {
        const char* what;
        std::function<int()> remove;
        QString table, key, id;
        // The document the message names: the one open at A.
        QString open;
    };
    const std::vector<Case> cases = {
        {"A's open RW", [&] { return warehouse::DeleteIssue(openIssue); }, "WZ", "id_wz", openIssue,
         openIssue},
        {"A's open PZ", [&] { return warehouse::DeleteReceipt(openReceipt); }, "PZ", "id_pz",
         openReceipt, openReceipt},
        {"B's own RW while A's open one is the newest",
         [&] { return warehouse::DeleteIssue(finished); }, "WZ", "id_wz", finished, openIssue},
        {"A's open order", [&] { return deleteOrder(openOrder); }, "ZAMOWIENIA", "id_zam",
         openOrder, openOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        EXPECT_EQ(c.remove(), 0);
        // The message names the document that is open (for B's own RW: A's newer one), the
        // computer and the user that have it.
        const QString number = core::DocumentTitle(c.table, c.open);
        EXPECT_FALSE(number.isEmpty());
        EXPECT_EQ(messages, QStringList{QStringLiteral("Dokument %1 jest otwarty do edycji na "
                                                       "stanowisku %2 (ADMINISTRATOR).")
                                            .arg(number, QSysInfo::machineHostName())});
        EXPECT_EQ(count(QStringLiteral("from %1 where %2 = %3").arg(c.table, c.key, c.id)), 1);
    }
    EXPECT_EQ(count(QStringLiteral("from POZYCJE_WZ")), 2);
    EXPECT_EQ(core::DocumentOpenElsewhere(QStringLiteral("WZ"), openIssue),
              core::DocumentOpen::Open);
    // A's own editor may go on with it.
    asA();
    EXPECT_EQ(core::DocumentOpenElsewhere(QStringLiteral("WZ"), openIssue),
              core::DocumentOpen::Free);

    // Committed, A's RW is the newest and B may delete it; its mark is gone.
    session->commit();
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    asB();
    messages.clear();
    EXPECT_EQ(warehouse::DeleteIssue(openIssue), 1);
    EXPECT_EQ(count(QStringLiteral("from WZ where id_wz = ") + openIssue), 0);
    EXPECT_EQ(deleteOrder(openOrder), 1);
    EXPECT_EQ(count(QStringLiteral("from ZAMOWIENIA where id_zam = ") + openOrder), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TwoStorekeepersTest, AMarkLeftForADayIsTakenOverAfterTheQuestion) {
    struct Kind {
        const char* what;
        std::function<int()> create;
        std::function<int(const QString&)> remove;
        QString table, key;
    };
    const std::vector<Kind> kinds = {
        {"RW", [] { return warehouse::CreateRwDocument(QStringLiteral("1")); },
         [](const QString& id) { return warehouse::DeleteIssue(id); }, "WZ", "id_wz"},
        {"order", [] { return warehouse::CreateOrderHeader(); },
         [](const QString& id) { return warehouse::TfmMag::DeleteOrder(id) ? 1 : 0; }, "ZAMOWIENIA",
         "id_zam"},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.what);
        asA();
        auto session = std::make_unique<core::DocumentSession>();
        const QString document = QString::number(k.create());
        exec(QStringLiteral("update DOKUMENTY_OTWARTE set data_dot = '2024-01-02 08:30:00'"));
        asB();
        struct Case {
            int answer;
            int deleted;
        };
        for (const Case c : {Case{core::AlertNo, 0}, Case{core::AlertYes, 1}}) {
            SCOPED_TRACE(c.answer);
            messages.clear();
            answer = c.answer;
            EXPECT_EQ(k.remove(document), c.deleted);
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages[0].contains(QStringLiteral("ADMINISTRATOR")));
            EXPECT_TRUE(messages[0].contains(QStringLiteral("2024-01-02 08:30")));
            EXPECT_EQ(count(QStringLiteral("from %1 where %2 = %3").arg(k.table, k.key, document)),
                      1 - c.deleted);
        }
        asA();
        session.reset();
    }
}

TEST_F(TwoStorekeepersTest, TheNextStartRemovesTheMarksOfACrashedRun) {
    asA();
    {
        // A copy of the program that ends with a document open: its connection goes without
        // the session's end.
        core::TDMMaszyny crashed;
        crashed.DataModuleCreate();
        core::DMMaszyny = &crashed;
        auto session = std::make_unique<core::DocumentSession>();
        ASSERT_GT(warehouse::CreateRwDocument(QStringLiteral("1")), 0);
        crashed.ADOConnection.close();
        session.reset();
        asA();
    }
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 1);
    EXPECT_EQ(core::RecoverDocumentSessions(&db()), core::UndoResult::Undone);
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    EXPECT_EQ(count(QStringLiteral("from WZ")), 0);
}

// An undo that cannot be written leaves the session open as it was (its changes, its level
// and its mark): the next cancel undoes the document. Given up with no window to keep it,
// the document waits to be withdrawn, which the next try does once the undo can be written,
// its mark removed with it.
TEST_F(TwoStorekeepersTest, AnUndoThatCannotWriteKeepsTheSessionOpenForTheNextCancel) {
    asA();
    const auto snapshot = [this] {
        return rows(QStringLiteral("select * from WZ")) +
               rows(QStringLiteral("select * from POZYCJE_WZ")) +
               rows(QStringLiteral("select * from POZYCJE_PZ")) +
               rows(QStringLiteral("select * from DOKUMENTY_OTWARTE"));
    };
    const QStringList untouched = snapshot();
    const auto refuseUndo = [this](bool on) {
        // The recompute of the part's figures fails inside the undo.
        exec(on ? QStringLiteral("create trigger test_refuse before update of "
                                 "cena_jednostkowa on CZESCI begin select raise(abort, "
                                 "'test'); end")
                : QStringLiteral("drop trigger test_refuse"));
        db().invalidateSchema();
    };
    for (const bool givenUp : {false, true}) {
        SCOPED_TRACE(givenUp ? "given up" : "cancelled again");
        auto session = std::make_unique<core::DocumentSession>();
        const QString document = QString::number(warehouse::CreateRwDocument(QStringLiteral("1")));
        ASSERT_EQ(warehouse::AddIssueItem(document, issueLine(thePart, QStringLiteral("2"))), 1);
        refuseUndo(true);
        const QStringList before = snapshot();
        QString reason;
        EXPECT_EQ(session->cancel(&reason), core::UndoResult::Failed);
        EXPECT_FALSE(reason.isEmpty());
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(session->active());
        EXPECT_EQ(session->marks().size(), 1u);
        if (givenUp) {
            const QString number =
                one(QStringLiteral("select numer_wz from WZ where id_wz = ") + document);
            messages.clear();
            session.reset();
            EXPECT_EQ(messages,
                      (QStringList{QStringLiteral("Nie udało się anulować zmian dokumentu!"),
                                   QStringLiteral("Dokument %1 zostanie wycofany, gdy tylko baza "
                                                  "danych pozwoli na zapis.")
                                       .arg(number.trimmed())}));
            EXPECT_EQ(snapshot(), before);
            core::TryPendingWithdrawals();
            EXPECT_EQ(snapshot(), before);
            refuseUndo(false);
            core::TryPendingWithdrawals();
            EXPECT_FALSE(core::WithdrawalsPending());
            EXPECT_EQ(messages.size(), 2);
        } else {
            refuseUndo(false);
            EXPECT_EQ(session->cancel(), core::UndoResult::Undone);
            EXPECT_FALSE(session->active());
        }
        EXPECT_EQ(snapshot(), untouched);
        EXPECT_EQ(issued(lotP), QStringLiteral("0"));
    }
}

// A receipt whose cancel met another workstation's lock waits to be withdrawn; meanwhile the
// other workstation issues from its lot. The withdrawal is refused then: the receipt stays,
// free for everyone, with the totals of its items, and the clerk is told once, naming it,
// when no box is shown.
TEST_F(TwoStorekeepersTest, AWithdrawalRefusedMeanwhileIsToldOnceNamingTheDocument) {
    const QString fresh = part(QStringLiteral("R"));
    db().setBusyTimeout(100);
    asA();
    auto session = std::make_unique<core::DocumentSession>();
    const QString receiptId = QString::number(
        warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ")));
    const QString number =
        one(QStringLiteral("select numer_pz from PZ where id_pz = ") + receiptId);
    exec(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, cena_netto_ppz, "
                        "kwota_vat_ppz, stawka_vat_ppz, cena_brutto_ppz) values (%1, %2, 10, 7, "
                        "1.61, '23', 8.61)")
             .arg(receiptId, fresh));
    {
        platform::db::Connection holder;
        holder.open(db().path());
        holder.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_EQ(session->cancelOrLeave(), core::UndoResult::Failed);
    }
    session.reset();
    asB();
    finishedIssue(fresh, 3);
    asA();
    messages.clear();

    // While a box is shown nothing is tried, nor told.
    core::SetAlertHook([this](int, const QString& text, const QString&) {
        core::TryPendingWithdrawals();
        messages << text;
        return 1;
    });
    core::ShowAlert(core::AlertInfo, QStringLiteral("okno"));
    EXPECT_TRUE(core::WithdrawalsPending());
    core::SetAlertHook([this](int, const QString& text, const QString&) {
        messages << text;
        return 1;
    });

    core::TryPendingWithdrawals();
    EXPECT_FALSE(core::WithdrawalsPending());
    core::TryPendingWithdrawals();
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("okno"),
                           QStringLiteral("Nie można wycofać dokumentu %1, którego anulowania nie "
                                          "udało się dokończyć: dane zmieniono na innym "
                                          "stanowisku.")
                               .arg(number)}));
    EXPECT_EQ(one(QStringLiteral("select cena_netto_pz || '|' || cena_brutto_pz from PZ where "
                                 "id_pz = ") +
                  receiptId),
              QStringLiteral("70.0|86.1"));
    EXPECT_EQ(count(QStringLiteral("from POZYCJE_PZ where id_pz_ppz = ") + receiptId), 1);
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    EXPECT_EQ(stockCell(fresh), QStringLiteral("7"));
}

// A receipt waiting to be withdrawn that another workstation took over meanwhile (its mark a
// day old) and kept is the other's: the withdrawal leaves it, its line and the stock alone,
// as the next start would, and tells the clerk so once, naming it.
TEST_F(TwoStorekeepersTest, AWithdrawalLeavesADocumentTakenOverMeanwhileAlone) {
    db().setBusyTimeout(100);
    asA();
    auto session = std::make_unique<core::DocumentSession>();
    const QString receiptId = QString::number(
        warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ")));
    lot(receiptId, thePart, 2);
    {
        platform::db::Connection holder;
        holder.open(db().path());
        holder.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
        EXPECT_EQ(session->cancelOrLeave(), core::UndoResult::Failed);
    }
    session.reset();
    ASSERT_TRUE(core::WithdrawalsPending());
    exec(QStringLiteral("update DOKUMENTY_OTWARTE set data_dot = '2024-01-02 08:30:00'"));
    asB();
    answer = core::AlertYes;
    {
        core::DocumentSession taken;
        ASSERT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
        taken.commit();
    }
    const QString stock = stockCell(thePart);
    asA();
    messages.clear();
    core::TryPendingWithdrawals();
    EXPECT_FALSE(core::WithdrawalsPending());
    EXPECT_EQ(count(QStringLiteral("from PZ where id_pz = ") + receiptId), 1);
    EXPECT_EQ(count(QStringLiteral("from POZYCJE_PZ where id_pz_ppz = ") + receiptId), 1);
    EXPECT_EQ(stockCell(thePart), stock);
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    const QString number =
        one(QStringLiteral("select numer_pz from PZ where id_pz = ") + receiptId);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Dokument %1 nie został wycofany: przejęto go "
                                                   "na innym stanowisku i pozostaje taki, jak go "
                                                   "tam zapisano.")
                                        .arg(number.trimmed())});
    messages.clear();
    core::TryPendingWithdrawals();
    EXPECT_TRUE(messages.isEmpty());
}

// A document whose mark could not be deleted (its editor closed while another workstation
// held the lock) is not left closed to others until the next start: the mark goes once the
// lock is gone. Meanwhile this workstation may open it again only once its new mark is
// written (under the lock it is told the busy sentence), and the delete that waited leaves
// that new mark alone.
TEST_F(TwoStorekeepersTest, AMarkWhoseDeleteMetALockIsDeletedOnceTheLockIsGone) {
    platform::db::Connection holder;
    const QString receiptId = receiptWhoseMarkWaits(holder);
    EXPECT_TRUE(core::WithdrawalsPending());
    {
        core::DocumentSession session;
        platform::db::forgetBusyWait();
        EXPECT_FALSE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
        EXPECT_EQ(messages, QStringList{core::DatabaseBusyMessage});
        messages.clear();
    }
    holder.close();
    asB();
    EXPECT_EQ(core::DocumentOpenElsewhere(QStringLiteral("PZ"), receiptId),
              core::DocumentOpen::Open);
    asA();
    {
        core::DocumentSession session;
        EXPECT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
        core::TryPendingWithdrawals();
        EXPECT_FALSE(core::WithdrawalsPending());
        asB();
        EXPECT_EQ(core::DocumentOpenElsewhere(QStringLiteral("PZ"), receiptId),
                  core::DocumentOpen::Open);
        asA();
        session.commit();
    }
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    asB();
    EXPECT_EQ(core::DocumentOpenElsewhere(QStringLiteral("PZ"), receiptId),
              core::DocumentOpen::Free);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('/')).toStdString();
}

// A crashed workstation's open receipt whose lot another workstation issued from stays at
// the next start: the start says so, and writes the receipt's totals as its items stand (as
// "Zatwierdź" would), so that the list does not show it as 0,00.
TEST_F(TwoStorekeepersTest, ACrashedReceiptThatStaysGetsTheTotalsOfItsItems) {
    const QString fresh = part(QStringLiteral("R"));
    QString receiptId;
    {
        core::TDMMaszyny crashed;
        crashed.DataModuleCreate();
        core::DMMaszyny = &crashed;
        auto session = std::make_unique<core::DocumentSession>();
        receiptId = QString::number(
            warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ")));
        crashed.ADOConnection.execute(
            QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, sztuk_ppz, "
                           "cena_netto_ppz, kwota_vat_ppz, stawka_vat_ppz, cena_brutto_ppz) "
                           "values (%1, %2, 10, 7, 1.61, '23', 8.61)")
                .arg(receiptId, fresh));
        crashed.ADOConnection.close();
        session.reset();
        asA();
    }
    const QString totals = QStringLiteral(
        "select cena_netto_pz || '|' || kwota_vat_pz || '|' || stawka_vat_pz || '|' || "
        "cena_brutto_pz from PZ where id_pz = ");
    ASSERT_EQ(one(totals + receiptId), QStringLiteral("0.0|0.0|23|0.0"));
    asB();
    finishedIssue(fresh, 3);

    asA();
    EXPECT_EQ(core::RecoverDocumentSessions(&db()), core::UndoResult::Refused);
    EXPECT_EQ(one(totals + receiptId), QStringLiteral("70.0|16.1|23|86.1"));
    EXPECT_EQ(count(QStringLiteral("from POZYCJE_PZ where id_pz_ppz = ") + receiptId), 1);
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    EXPECT_EQ(stockCell(fresh), QStringLiteral("7"));
    EXPECT_EQ(core::TakeDocumentRecoveryReport(),
              QStringLiteral("Po awarii programu nie można wycofać dokumentów: %1 (dane "
                             "zmieniono na innym stanowisku).")
                  .arg(one(QStringLiteral("select numer_pz from PZ where id_pz = ") + receiptId)));
}

// A crashed workstation's open document that another one took over (a day later) and
// deleted is the other's: when a new document took its key and number, the crashed
// workstation's next start leaves that one alone, withdraws the documents it still held and
// names them after the login.
TEST_F(TwoStorekeepersTest, ATakeoverEndsTheCrashedWorkstationsUndoOfThatDocument) {
    // Two copies of the program end with a document open each: an RW and a PZ.
    const auto crash = [this](const std::function<int()>& create) {
        auto crashed = std::make_unique<core::TDMMaszyny>();
        crashed->DataModuleCreate();
        core::DMMaszyny = crashed.get();
        auto session = std::make_unique<core::DocumentSession>();
        const QString id = QString::number(create());
        crashed->ADOConnection.close();
        session.reset();
        asA();
        return std::make_pair(std::move(crashed), id);
    };
    auto [first, takenOver] = crash([this] {
        const int id = warehouse::CreateRwDocument(QStringLiteral("1"));
        EXPECT_EQ(
            warehouse::AddIssueItem(QString::number(id), issueLine(thePart, QStringLiteral("2"))),
            1);
        return id;
    });
    auto [second, kept] = crash(
        [] { return warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ")); });
    const QString oldNumber =
        one(QStringLiteral("select numer_wz from WZ where id_wz = ") + takenOver);
    const QString keptNumber = one(QStringLiteral("select numer_pz from PZ where id_pz = ") + kept);
    ASSERT_FALSE(keptNumber.isEmpty());
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 2);

    // A day later B takes the RW over, deletes it and issues again: the same key and number.
    exec(QStringLiteral("update DOKUMENTY_OTWARTE set data_dot = '2024-01-02 08:30:00'"));
    asB();
    answer = core::AlertYes;
    ASSERT_EQ(warehouse::DeleteIssue(takenOver), 1);
    {
        core::DocumentSession session;
        EXPECT_EQ(finishedIssue(thePart, 1), takenOver);
        session.commit();
    }
    EXPECT_EQ(one(QStringLiteral("select numer_wz from WZ where id_wz = ") + takenOver), oldNumber);
    const QStringList before =
        rows(QStringLiteral("select * from WZ")) + rows(QStringLiteral("select * from POZYCJE_WZ"));

    // The crashed workstation starts again.
    asA();
    EXPECT_EQ(core::RecoverDocumentSessions(&db()), core::UndoResult::Undone);
    EXPECT_EQ(
        rows(QStringLiteral("select * from WZ")) + rows(QStringLiteral("select * from POZYCJE_WZ")),
        before);
    EXPECT_EQ(count(QStringLiteral("from PZ where id_pz = ") + kept), 0);
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    EXPECT_EQ(stockCell(thePart), stockByRows(thePart));
    EXPECT_EQ(core::TakeDocumentRecoveryReport(),
              QStringLiteral("Po awarii programu wycofano otwarte dokumenty: %1.\nPo awarii "
                             "programu nie wycofano dokumentów przejętych na innym stanowisku: %2 "
                             "(pozostają takie, jak je tam zapisano; niezatwierdzone zmiany "
                             "wprowadzone w nich na tym stanowisku przed awarią nie zostały "
                             "wycofane).")
                  .arg(keptNumber, oldNumber.trimmed()));
    EXPECT_TRUE(core::TakeDocumentRecoveryReport().isEmpty());
}

// Two accounts on one computer (a terminal server) each run the program with a data folder of
// their own: each copy has a workstation name of its own, sees the other's document as open
// on another workstation (its editor and its delete refused), and neither's start removes
// the other's marks.
TEST_F(TwoStorekeepersTest, TwoAccountsOnOneComputerKeepEachOthersDocuments) {
    const QByteArray folderA = qgetenv("XDG_DATA_HOME");
    const QByteArray folderB = QFile::encodeName(home.file(QStringLiteral("konto-b")));
    struct Restore {
        QByteArray folder;
        ~Restore() { qputenv("XDG_DATA_HOME", folder); }
    } restore{folderA};
    const auto accountA = [&] {
        asA();
        qputenv("XDG_DATA_HOME", folderA);
    };
    const auto accountB = [&] {
        asB();
        qputenv("XDG_DATA_HOME", folderB);
    };
    const QString receiptId = receipt(QStringLiteral("1"), QStringLiteral("2024-02-01"));
    exec(QStringLiteral("update PZ set numer_pz = 'PZ 9/2/2024' where id_pz = ") + receiptId);
    const QString mark =
        QStringLiteral("from DOKUMENTY_OTWARTE where tabela_dot = 'PZ' and id_dot = ") + receiptId;

    accountA();
    auto sessionA = std::make_unique<core::DocumentSession>();
    ASSERT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
    const QString nameA = core::ThisWorkstation();

    // B's account starts while A's receipt is open.
    accountB();
    EXPECT_EQ(core::RecoverDocumentSessions(&other->ADOConnection), core::UndoResult::Undone);
    EXPECT_EQ(count(mark), 1);
    core::DocumentSession sessionB;
    EXPECT_NE(core::ThisWorkstation(), nameA);
    EXPECT_EQ(core::DocumentOpenElsewhere(QStringLiteral("PZ"), receiptId),
              core::DocumentOpen::Open);
    messages.clear();
    EXPECT_FALSE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
    EXPECT_EQ(warehouse::DeleteReceipt(receiptId), 0);
    const QString open = QStringLiteral(
                             "Dokument %1 jest otwarty do edycji na stanowisku %2 "
                             "(ADMINISTRATOR).")
                             .arg(QStringLiteral("PZ 9/2/2024"), QSysInfo::machineHostName());
    EXPECT_EQ(messages, (QStringList{open, open}));
    EXPECT_EQ(count(QStringLiteral("from PZ where id_pz = ") + receiptId), 1);
    EXPECT_EQ(one(QStringLiteral("select stanowisko_dot ") + mark), nameA);
    const QString issueB = QString::number(warehouse::CreateRwDocument(QStringLiteral("1")));

    // A's copy ends its receipt and A's account starts again while B's RW is open.
    accountA();
    sessionA->commit();
    sessionA.reset();
    {
        core::TDMMaszyny again;
        again.DataModuleCreate();
        EXPECT_EQ(core::RecoverDocumentSessions(&again.ADOConnection), core::UndoResult::Undone);
    }
    asA();
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 1);
    EXPECT_EQ(core::DocumentOpenElsewhere(QStringLiteral("WZ"), issueB), core::DocumentOpen::Open);
    accountB();
    sessionB.commit();
}

// Another workstation takes a document over just as this one begins the undo that withdraws
// it (its take-over committed when this one's BEGIN starts). The marks are read inside the
// undo's transaction, under its write lock: the document, its line and the other's mark stay
// as the other saved them, and the clerk is told once, naming it: while the program runs, and
// at the next start after a crash.
TEST_F(TwoStorekeepersTest, ADocumentTakenOverAsItsWithdrawalBeginsIsLeftAndNamed) {
    db().setBusyTimeout(100);
    struct Case {
        const char* what;
        // Leaves the receipt it makes to be withdrawn; its key.
        std::function<QString()> leave;
        // Withdraws it; what the clerk is told.
        std::function<QStringList()> withdraw;
        const char* told;
    };
    const std::vector<Case> cases = {
        {"a cancel that met a lock",
         [this] {
             auto session = std::make_unique<core::DocumentSession>();
             const QString id = QString::number(
                 warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ")));
             lot(id, thePart, 2);
             platform::db::Connection holder;
             holder.open(db().path());
             holder.executeScript(QStringLiteral("BEGIN IMMEDIATE"));
             EXPECT_EQ(session->cancelOrLeave(), core::UndoResult::Failed);
             return id;
         },
         [this] {
             messages.clear();
             core::TryPendingWithdrawals();
             EXPECT_FALSE(core::WithdrawalsPending());
             return messages;
         },
         "Dokument %1 nie został wycofany: przejęto go na innym stanowisku i pozostaje taki, "
         "jak go tam zapisano."},
        {"a crash",
         [this] {
             core::TDMMaszyny crashed;
             crashed.DataModuleCreate();
             core::DMMaszyny = &crashed;
             auto session = std::make_unique<core::DocumentSession>();
             const QString id = QString::number(
                 warehouse::CreateReceiptDocument(QStringLiteral("1"), QStringLiteral("PZ")));
             lot(id, thePart, 2);
             crashed.ADOConnection.close();
             session.reset();
             asA();
             return id;
         },
         [this] {
             EXPECT_EQ(core::RecoverDocumentSessions(&db()), core::UndoResult::Undone);
             return core::TakeDocumentRecoveryReport().split(QLatin1Char('\n'));
         },
         "Po awarii programu nie wycofano dokumentów przejętych na innym stanowisku: %1 "
         "(pozostają takie, jak je tam zapisano; niezatwierdzone zmiany wprowadzone w nich na "
         "tym stanowisku przed awarią nie zostały wycofane)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        asA();
        messages.clear();
        const QString id = c.leave();
        const QString number = one(QStringLiteral("select numer_pz from PZ where id_pz = ") + id);
        const QString stock = stockCell(thePart);
        QStringList told;
        {
            const AtNextBegin takeOver(
                db(), QStringLiteral("UPDATE DOKUMENTY_OTWARTE SET STANOWISKO_DOT = 'inny#1', "
                                     "DATA_DOT = datetime('now', 'localtime') WHERE "
                                     "TABELA_DOT = 'PZ' AND ID_DOT = ") +
                          id);
            told = c.withdraw();
            EXPECT_TRUE(takeOver.done());
        }
        EXPECT_EQ(count(QStringLiteral("from PZ where id_pz = ") + id), 1);
        EXPECT_EQ(count(QStringLiteral("from POZYCJE_PZ where id_pz_ppz = ") + id), 1);
        EXPECT_EQ(stockCell(thePart), stock);
        EXPECT_EQ(
            one(QStringLiteral("select stanowisko_dot from DOKUMENTY_OTWARTE where id_dot = ") +
                id),
            QStringLiteral("inny#1"));
        EXPECT_EQ(told, QStringList{QString::fromUtf8(c.told).arg(number.trimmed())});
        exec(QStringLiteral("delete from DOKUMENTY_OTWARTE"));
    }
}

// A receipt another workstation took over (A's mark a day old: an editor left open overnight)
// and confirmed is that workstation's. The editor still open on it writes nothing more into
// it: each write is refused inside its own transaction and told, and the window closes. Its
// cancel leaves the receipt, its lines and the stock as the other confirmed them, told once.
TEST_F(TwoStorekeepersTest, AReceiptTakenOverIsNeitherWrittenNorUndoneByTheEditorLeftOpen) {
    // A wrote a line before: it stays in the receipt, which the clerk is told (B confirmed it:
    // it belongs to nobody now).
    const QString stays = QStringLiteral(
        " Niezatwierdzone zmiany wprowadzone wcześniej na tym stanowisku pozostają w dokumencie "
        "PZ 1/12/2026.");
    const QString refused =
        QStringLiteral("Dokument PZ 1/12/2026 przejęto na innym stanowisku; nic nie zapisano.") +
        stays;
    const QString leftAlone =
        QStringLiteral(
            "Dokument PZ 1/12/2026 nie został wycofany: przejęto go na innym stanowisku i "
            "pozostaje taki, jak go tam zapisano.") +
        stays;
    struct Case {
        const char* what;
        bool writesFirst;  // A deletes its line and adds another before its cancel
    };
    for (const Case c : {Case{"later writes, then the cancel", true}, Case{"the cancel", false}}) {
        SCOPED_TRACE(c.what);
        const QString fresh = part(QStringLiteral("F%1").arg(c.writesFirst));
        const QString receiptId = receipt(QStringLiteral("1"), QStringLiteral("2024-02-01"));
        exec(QStringLiteral("update PZ set numer_pz = 'PZ 1/12/2026' where id_pz = ") + receiptId);
        lot(receiptId, fresh, 8);

        asA();
        int closes = 0;
        core::WindowDocument editor;
        editor.begin(nullptr, true, [&closes] { ++closes; });
        ASSERT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
        const QString line = lot(receiptId, fresh, 7, 3);
        exec(QStringLiteral("update DOKUMENTY_OTWARTE set data_dot = '2024-01-02 08:30:00'"));
        asB();
        answer = core::AlertYes;
        {
            core::DocumentSession taken;
            ASSERT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
            other->ADOConnection.execute(
                QStringLiteral("update PZ set uwagi_pz = 'sprawdzone' where id_pz = ") + receiptId);
            taken.commit();
        }
        const auto snapshot = [&] {
            return rows(QStringLiteral("select * from PZ where id_pz = ") + receiptId) +
                   rows(QStringLiteral("select * from POZYCJE_PZ where id_pz_ppz = ") + receiptId) +
                   QStringList{stockCell(fresh)};
        };
        const QStringList confirmed = snapshot();
        EXPECT_EQ(stockCell(fresh), QStringLiteral("15"));

        asA();
        messages.clear();
        QStringList told;
        if (c.writesFirst) {
            EXPECT_EQ(warehouse::DeleteReceiptItem(line), 0);
            try {
                lot(receiptId, fresh, 2);
                ADD_FAILURE() << "a line written into a document taken over";
            } catch (const platform::db::DbError& e) {
                EXPECT_EQ(e.code(), platform::db::DocumentTakenOverCode);
                EXPECT_EQ(e.message(), refused);
            }
            EXPECT_EQ(snapshot(), confirmed);
            ASSERT_FALSE(messages.isEmpty());
            EXPECT_TRUE(messages.last().endsWith(refused)) << messages.last().toStdString();
            told = messages;
            QCoreApplication::processEvents();
            EXPECT_EQ(closes, 1);
        } else {
            told << leftAlone;
        }
        bool closed = false;
        editor.close(false, [&closed] { closed = true; });
        EXPECT_TRUE(closed);
        EXPECT_EQ(snapshot(), confirmed);
        EXPECT_EQ(messages, told);
        // B's confirm ended its mark; A's cancel wrote none.
        EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    }
}

// A receipt's lines touch its mark and note that it holds writes nobody confirmed. The
// take-over's question says so (and not for a receipt opened and left untouched); the taker's
// cancel tells once that those writes stay, naming the workstation and user it took it from.
TEST_F(TwoStorekeepersTest, ATakeOverTellsBothClerksWhatStaysInTheDocument) {
    struct Case {
        const char* what;
        bool writes;
    };
    for (const Case c : {Case{"a line written", true}, Case{"nothing written", false}}) {
        SCOPED_TRACE(c.what);
        const QString fresh = part(QStringLiteral("W%1").arg(c.writes));
        const QString receiptId = receipt(QStringLiteral("1"), QStringLiteral("2024-02-01"));
        exec(QStringLiteral("update PZ set numer_pz = 'PZ 2/12/2026' where id_pz = ") + receiptId);
        const QString mark = QStringLiteral("from DOKUMENTY_OTWARTE where id_dot = ") + receiptId;

        asA();
        core::DocumentSession editorA;
        ASSERT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
        exec(QStringLiteral("update DOKUMENTY_OTWARTE set data_dot = '2024-01-02 08:30:00'"));
        if (c.writes) {
            lot(receiptId, fresh, 6, 3);
            // The line touched the mark: the receipt is in use, not abandoned.
            EXPECT_EQ(one(QStringLiteral("select zapisano_dot ") + mark), QStringLiteral("1"));
            EXPECT_EQ(
                QDateTime::fromString(one(QStringLiteral("select data_dot ") + mark), Qt::ISODate)
                    .date(),
                platform::clock::Today());
            exec(QStringLiteral("update DOKUMENTY_OTWARTE set data_dot = '2024-01-02 08:30:00'"));
        } else {
            EXPECT_EQ(one(QStringLiteral("select zapisano_dot ") + mark), QStringLiteral("0"));
        }

        asB();
        messages.clear();
        answer = core::AlertYes;
        {
            core::DocumentSession taken;
            ASSERT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0].contains(QStringLiteral(
                          "Zmiany wprowadzone na tamtym stanowisku i niezatwierdzone pozostaną w "
                          "dokumencie. Czy przejąć dokument?")),
                      c.writes)
                << messages[0].toStdString();
            EXPECT_EQ(one(QStringLiteral("select zapisano_dot ") + mark),
                      c.writes ? QStringLiteral("1") : QStringLiteral("0"));
            messages.clear();
            EXPECT_EQ(taken.cancel(), core::UndoResult::Undone);
        }
        const QStringList kept = {
            QStringLiteral(
                "Dokument PZ 2/12/2026 zachowuje zmiany wprowadzone na stanowisku %1 przez "
                "użytkownika ADMINISTRATOR przed przejęciem dokumentu: nikt ich nie zatwierdził "
                "ani "
                "nie wycofał.")
                .arg(QSysInfo::machineHostName())};
        EXPECT_EQ(messages, c.writes ? kept : QStringList());
        EXPECT_EQ(count(QStringLiteral("from POZYCJE_PZ where id_pz_ppz = ") + receiptId),
                  c.writes ? 1 : 0);
        asA();
        messages.clear();
        editorA.cancel();
        EXPECT_EQ(count(QStringLiteral("from POZYCJE_PZ where id_pz_ppz = ") + receiptId),
                  c.writes ? 1 : 0);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].contains(QStringLiteral("pozostają w dokumencie PZ 2/12/2026")),
                  c.writes);
    }
}

// After a restore the marks the backup copy held refuse nobody: a receipt's header counts the
// lines the copy holds, and the first clerk to open it and the workstation its mark named (at
// its next start) are each told once what it holds that nobody confirmed.
TEST_F(TwoStorekeepersTest, ARestoredMarkRefusesNobodyAndIsToldOnceToEach) {
    const QString receiptId = receipt(QStringLiteral("1"), QStringLiteral("2024-02-01"));
    lot(receiptId, thePart, 3);
    exec(QStringLiteral("update PZ set numer_pz = 'PZ 1/12/2026', cena_netto_pz = 30, "
                        "kwota_vat_pz = 6.9, cena_brutto_pz = 36.9 where id_pz = ") +
         receiptId);
    // The copy holds A's mark of the receipt, opened a minute ago, and a line nobody confirmed.
    lot(receiptId, thePart, 2);
    const auto markOf = [&](const QString& workstation, int written) {
        exec(QStringLiteral("insert into DOKUMENTY_OTWARTE (TABELA_DOT, ID_DOT, STANOWISKO_DOT, "
                            "LOGIN_DOT, DATA_DOT, ZAPISANO_DOT) values ('PZ', %1, '%2', "
                            "'KIEROWNIK', datetime('now', 'localtime'), %3)")
                 .arg(receiptId, workstation)
                 .arg(written));
    };
    asA();
    // This workstation's name as its marks have it (while a session holds its undo slot).
    QString here;
    {
        core::DocumentSession session;
        here = core::ThisWorkstation();
    }
    markOf(here, 1);
    const QString totals =
        QStringLiteral("select printf('%.2f', cena_netto_pz) from PZ where id_pz = ");
    EXPECT_EQ(one(totals + receiptId), QStringLiteral("30.00"));
    core::ReleaseRestoredMarks(db());
    EXPECT_EQ(one(totals + receiptId), QStringLiteral("50.00"));

    const QString told =
        QStringLiteral(
            "Dokument PZ 1/12/2026 zawiera zmiany wprowadzone na stanowisku %1 przez "
            "użytkownika KIEROWNIK przed wykonaniem kopii zapasowej: nikt ich nie "
            "zatwierdził ani nie wycofał.")
            .arg(QSysInfo::machineHostName());
    asB();
    for (const QStringList& expected : {QStringList{told}, QStringList()}) {
        messages.clear();
        core::DocumentSession session;
        EXPECT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
        EXPECT_EQ(messages, expected);
        EXPECT_EQ(session.cancel(), core::UndoResult::Undone);
    }
    asA();
    for (const QString& expected : {told, QString()}) {
        EXPECT_EQ(core::RecoverDocumentSessions(&db()), core::UndoResult::Undone);
        EXPECT_EQ(core::TakeDocumentRecoveryReport(), expected);
    }
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);

    // A mark of another computer is told to its own start, not to this one's; one that noted
    // no writes tells nobody.
    for (const auto& [workstation, written] :
         {std::pair<QString, int>{QStringLiteral("KOMPUTER-B#abc#1"), 1},
          std::pair<QString, int>{here, 0}}) {
        SCOPED_TRACE(workstation.toStdString());
        markOf(workstation, written);
        core::ReleaseRestoredMarks(db());
        EXPECT_EQ(core::RecoverDocumentSessions(&db()), core::UndoResult::Undone);
        EXPECT_TRUE(core::TakeDocumentRecoveryReport().isEmpty());
        asB();
        messages.clear();
        core::DocumentSession session;
        EXPECT_TRUE(core::ClaimDocument(QStringLiteral("PZ"), receiptId));
        EXPECT_EQ(messages.size(), written);
        EXPECT_EQ(session.cancel(), core::UndoResult::Undone);
        asA();
        exec(QStringLiteral("delete from DOKUMENTY_OTWARTE"));
    }
}

// A copy whose mark's delete waits (its cancel met another workstation's lock) keeps its undo
// slot until the delete is done: a second copy of the same account started meanwhile, another
// process, has another workstation's name and sees the document open elsewhere.
TEST_F(TwoStorekeepersTest, ASecondCopyOfTheAccountNeverTakesTheNameOfAMarkWaitingToGo) {
    GTEST_FLAG_SET(death_test_style, "fast");
    QString receiptId;
    {
        platform::db::Connection holder;
        receiptId = receiptWhoseMarkWaits(holder);
    }
    ASSERT_TRUE(core::WithdrawalsPending());
    const QString first = one(QStringLiteral("select stanowisko_dot from DOKUMENTY_OTWARTE"));
    const int slot = first.section(QLatin1Char('#'), -1).toInt();
    ASSERT_GT(slot, 0);
    EXPECT_EXIT(
        {
            core::TDMMaszyny second;
            second.DataModuleCreate();
            core::DMMaszyny = &second;
            core::DocumentSession session;
            const bool apart = core::ThisWorkstation() != first &&
                               core::DocumentOpenElsewhere(QStringLiteral("PZ"), receiptId) ==
                                   core::DocumentOpen::Open;
            std::_Exit(apart ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(platform::db::undoSlotHeld(db().path(), slot));
    core::TryPendingWithdrawals();
    EXPECT_FALSE(core::WithdrawalsPending());
    EXPECT_EQ(count(QStringLiteral("from DOKUMENTY_OTWARTE")), 0);
    EXPECT_FALSE(platform::db::undoSlotHeld(db().path(), slot));
}

}  // namespace
}  // namespace warehousetest
