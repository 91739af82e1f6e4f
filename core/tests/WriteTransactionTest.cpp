// A screen's own write transaction: whatever the database refuses (a statement, the begin,
// the commit, a quiet write), everything is rolled back, the connection is left outside any
// transaction, and the Polish message (the busy one for a busy database) comes after the
// rollback; the next write commits on its own.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDialog>
#include <functional>
#include <memory>
#include <vector>

#include "core/AlertFormUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DetailRows.h"
#include "core/SaveCheck.h"
#include "core/WriteTransaction.h"
#include "platform/ui/ModalSeam.h"
#include "tests/support/FreshDatabaseTest.h"
#include "tests/support/ScriptedDialogs.h"

namespace writetransactiontest {
namespace {

const QString kFailure = QStringLiteral("Nie można zapisać historii!");

class WriteTransactionTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        // This workstation gives up on another's lock quickly.
        sqlite3_busy_timeout(db().handle(), 100);
    }
    std::unique_ptr<platform::db::Connection> otherWorkstation() {
        auto other = std::make_unique<platform::db::Connection>();
        other->open(db().path());
        return other;
    }
    int historyRows(const QString& code) {
        return rows(QStringLiteral("select id from historia where kod = '") + code +
                    QLatin1Char('\''))
            .size();
    }
    // Two rows of one save; the second fails when the case makes it.
    bool writeTwo(const QString& code) {
        db().execute(
            QStringLiteral("insert into historia (modul, kod) values (1, '%1')").arg(code));
        db().execute(
            QStringLiteral("insert into historia (modul, kod) values (2, '%1')").arg(code));
        return true;
    }
    // The next write outside any transaction is committed at once: another connection
    // sees it.
    void expectNextWriteCommitsAlone(const char* what) {
        EXPECT_EQ(db().transactionLevel(), 0) << what;
        db().execute(QStringLiteral("insert into historia (modul, kod) values (9, 'po')"));
        auto reader = otherWorkstation();
        EXPECT_EQ(reader->select(QStringLiteral("select count(*) from historia where kod = 'po'"))
                      .rows[0][0]
                      .toInt(),
                  1)
            << what;
        db().execute(QStringLiteral("delete from historia where kod = 'po'"));
    }
};

// Every kind of box and a dialog shown while the connection holds the write lock are logged
// as a program fault naming them, recorded or not (the program's own check, which fails the
// test), and pass outside any transaction and inside one that only reads.
TEST_F(WriteTransactionTest, ABoxOrDialogWhileTheWriteLockIsHeldIsAProgramFault) {
    core::InstallWriteLockCheck();
    zelmtest::ScriptedDialogs dialogs;
    const std::vector<std::pair<const char*, std::function<void()>>> shows = {
        {"message", [] { core::ShowSimpleMessage(QStringLiteral("Komunikat")); }},
        {"warning", [] { core::ShowAlert(core::AlertWarning, QStringLiteral("Ostrzeżenie")); }},
        {"question", [] { core::ShowAlert(core::AlertQuestion, QStringLiteral("Pytanie?")); }},
        {"error box", [] { core::ShowErrorBox(QStringLiteral("Błąd"), QStringLiteral("Błąd")); }},
        {"dialog",
         [&dialogs] {
             dialogs.answer(QDialog::Rejected);
             QDialog dialog;
             dialog.setWindowTitle(QStringLiteral("Okno"));
             platform::ui::ShowModal(&dialog);
         }},
    };
    for (const bool recorded : {true, false}) {
        if (!recorded)
            stopRecording();
        for (const auto& [what, show] : shows) {
            SCOPED_TRACE(std::string(what) + (recorded ? ", recorded" : ", not recorded"));
            show();
            db().beginTransaction(platform::db::TransactionMode::ReadsOnly);
            show();
            db().commit();
            db().beginTransaction();
            EXPECT_NONFATAL_FAILURE(show(), "Okno pokazane w trakcie transakcji zapisu:");
            db().rollback();
        }
    }
    recordMessages();
    // The box's own text names it in the log.
    db().beginTransaction();
    EXPECT_NONFATAL_FAILURE(core::ShowAlert(core::AlertQuestion, QStringLiteral("Usunąć?")),
                            "transakcji zapisu: Usunąć?");
    db().rollback();
}

TEST_F(WriteTransactionTest, EveryRefusalRollsBackAndTellsAfterwards) {
    struct Case {
        const char* what;
        // Sets up the refusal; answers what has to live while the save runs.
        std::function<std::unique_ptr<platform::db::Connection>()> arrange;
        // The save's work: true when it means to keep its writes.
        std::function<bool(const QString& code)> work;
        QString message;
        int kind;
    };
    const std::vector<Case> cases = {
        {"a statement refused by a trigger",
         [&] {
             exec(
                 QStringLiteral("create temp trigger refuse before insert on historia when "
                                "new.modul = 2 begin select raise(abort, 'zablokowane'); end;"));
             return nullptr;
         },
         [&](const QString& code) { return writeTwo(code); }, kFailure, core::AlertError},
        {"a quiet write that answered false",
         [&] {
             exec(
                 QStringLiteral("create temp trigger refuse before insert on historia when "
                                "new.modul = 2 begin select raise(abort, 'zablokowane'); end;"));
             return nullptr;
         },
         [&](const QString& code) {
             return dm->DoInsert(
                        QStringLiteral("insert into historia (modul, kod) values (1, '%1')")
                            .arg(code)) &&
                    dm->DoInsert(
                        QStringLiteral("insert into historia (modul, kod) values (2, '%1')")
                            .arg(code));
         },
         kFailure, core::AlertError},
        {"the lock held elsewhere at the begin",
         [&] {
             auto other = otherWorkstation();
             other->beginTransaction();
             return other;
         },
         [&](const QString& code) { return writeTwo(code); }, core::DatabaseBusyMessage,
         core::AlertWarning},
        {"the lock held elsewhere at a quiet write",
         [&] {
             auto other = otherWorkstation();
             other->beginTransaction();
             return other;
         },
         [&](const QString& code) {
             return dm->DoInsert(
                 QStringLiteral("insert into historia (modul, kod) values (1, '%1')").arg(code));
         },
         core::DatabaseBusyMessage, core::AlertWarning},
        {"a reader elsewhere holding up the commit",
         [&] {
             auto other = otherWorkstation();
             other->beginTransaction(platform::db::TransactionMode::ReadsOnly);
             other->select(QStringLiteral("select count(*) from historia"));
             return other;
         },
         [&](const QString& code) { return writeTwo(code); }, core::DatabaseBusyMessage,
         core::AlertWarning},
    };
    for (const Case& c : cases) {
        alerts.clear();
        const QString code = QString::fromLatin1(c.what);
        std::unique_ptr<platform::db::Connection> other = c.arrange();
        EXPECT_FALSE(core::RunWriteTransaction(kFailure, [&] { return c.work(code); })) << c.what;
        if (other && other->transactionLevel() > 0)
            other->rollback();
        other.reset();
        exec(QStringLiteral("drop trigger if exists refuse;"));
        EXPECT_EQ(historyRows(code), 0) << c.what;
        ASSERT_EQ(alerts.size(), 1u) << c.what;
        EXPECT_EQ(alerts[0].text, c.message) << c.what;
        EXPECT_EQ(alerts[0].kind, c.kind) << c.what;
        EXPECT_EQ(alerts[0].transactionLevel, 0) << c.what;
        expectNextWriteCommitsAlone(c.what);
    }
}

TEST_F(WriteTransactionTest, AnEmptyFailureTextTellsOnlyABusyDatabase) {
    exec(
        QStringLiteral("create temp trigger refuse before insert on historia begin select "
                       "raise(abort, 'zablokowane'); end;"));
    EXPECT_FALSE(
        core::RunWriteTransaction(QString(), [&] { return writeTwo(QStringLiteral("cichy")); }));
    EXPECT_TRUE(alerts.empty());
    exec(QStringLiteral("drop trigger refuse;"));

    auto other = otherWorkstation();
    other->beginTransaction();
    EXPECT_FALSE(
        core::RunWriteTransaction(QString(), [&] { return writeTwo(QStringLiteral("zajety")); }));
    other->rollback();
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
    EXPECT_EQ(db().transactionLevel(), 0);
}

TEST_F(WriteTransactionTest, MessagesOfTheWorkWaitAndACommitKeepsTheWrites) {
    EXPECT_TRUE(core::RunWriteTransaction(kFailure, [&] {
        core::ShowAlert(core::AlertInfo, QStringLiteral("W trakcie"));
        return writeTwo(QStringLiteral("zapis"));
    }));
    EXPECT_EQ(historyRows(QStringLiteral("zapis")), 2);
    ASSERT_EQ(alertTexts(), QStringList{QStringLiteral("W trakcie")});
    EXPECT_EQ(alerts[0].transactionLevel, 0);

    // Nested in a caller's transaction: only its own writes are undone, the caller's stay
    // open for the caller to decide.
    db().beginTransaction();
    db().execute(QStringLiteral("insert into historia (modul, kod) values (1, 'zewn')"));
    {
        core::WriteTransaction inner(kFailure);
        ASSERT_TRUE(inner.isOpen());
        writeTwo(QStringLiteral("wewn"));
        inner.cancel();
    }
    EXPECT_EQ(db().transactionLevel(), 1);
    db().commit();
    EXPECT_EQ(historyRows(QStringLiteral("zewn")), 1);
    EXPECT_EQ(historyRows(QStringLiteral("wewn")), 0);
}

// A routine that tells its failures itself in one catch: a refused begin and a refused commit
// reach it thrown, everything rolled back and nothing told, and the messages of its work have
// waited until then.
TEST_F(WriteTransactionTest, ThrownFailuresReachTheCatchRolledBack) {
    auto other = otherWorkstation();
    other->beginTransaction();
    EXPECT_THROW(core::WriteTransaction refused(core::ThrowFailures), platform::db::DbError);
    other->rollback();
    EXPECT_EQ(db().transactionLevel(), 0);
    EXPECT_TRUE(alerts.empty());

    other->beginTransaction(platform::db::TransactionMode::ReadsOnly);
    other->select(QStringLiteral("select count(*) from historia"));
    try {
        core::WriteTransaction transaction(core::ThrowFailures);
        writeTwo(QStringLiteral("rzucony"));
        core::ShowAlert(core::AlertInfo, QStringLiteral("W trakcie"));
        transaction.commit();
        ADD_FAILURE() << "the refused commit was not thrown";
    } catch (const platform::db::DbError& error) {
        EXPECT_TRUE(core::IsDatabaseBusy(error));
        EXPECT_EQ(db().transactionLevel(), 0);
        ASSERT_EQ(alertTexts(), QStringList{QStringLiteral("W trakcie")});
        EXPECT_EQ(alerts[0].transactionLevel, 0);
    }
    other->rollback();
    EXPECT_EQ(historyRows(QStringLiteral("rzucony")), 0);
}

// A save that checks what it overwrites: open over a row no other workstation changed and
// committed; stopped at its commit over another's change of what it writes, or at its begin
// over a row deleted, rolled back with nothing told (the question is the caller's, after it); a
// check that could not read is told as the save's failure, after the rollback.
TEST_F(WriteTransactionTest, ASavesCheckLetsItWriteStopsItOrTellsWhatItCouldNotRead) {
    const QString id = QString::number(
        insert(QStringLiteral("insert into historia (modul, kod) values (1, 'spr')")));
    const QStringList columns{QStringLiteral("KOD")};
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
        bool open;
        bool committed;
        bool stopped;
        QStringList shown;
        QString kod;
    };
    const auto otherSets = [&](const char* kod) {
        return [=] {
            otherWorkstation()->execute(
                QStringLiteral("update historia set kod = '%1' where id = %2").arg(kod, id));
        };
    };
    const std::vector<Case> cases = {
        {"untouched", [] {}, true, true, false, {}, "moje"},
        {"changed elsewhere", otherSets("inny"), true, false, true, {}, "inny"},
        {"changed elsewhere the same way", otherSets("moje"), true, true, false, {}, "moje"},
        {"deleted elsewhere",
         [&] {
             otherWorkstation()->execute(QStringLiteral("delete from historia where id = ") + id);
         },
         false,
         false,
         true,
         {},
         "<no row>"},
        {"a list it could not read",
         [&] { exec(QStringLiteral("drop table temp.lista;")); },
         false,
         false,
         false,
         {kFailure},
         "spr"},
    };
    for (const Case& c : cases) {
        exec(QStringLiteral("delete from historia where id = %1; insert into historia (id, modul, "
                            "kod) values (%1, 1, 'spr');")
                 .arg(id));
        exec(
            QStringLiteral("create temp table lista (id integer primary key, rodzic integer, x "
                           "integer); insert into lista values (1, 1, 1);"));
        core::SaveCheck check;
        check.remember(QStringLiteral("HISTORIA"), QStringLiteral("ID"), id);
        // A detail list whose row this clerk changed: the check reads it.
        core::DetailRows list(QStringLiteral("lista"), QStringLiteral("id"),
                              QStringLiteral("rodzic"), {QStringLiteral("x")});
        list.remember(QStringLiteral("1"));
        list.setShown({{{QStringLiteral("1")}, {QStringLiteral("2")}}});
        check.addList(&list);
        c.meanwhile();
        alerts.clear();
        {
            core::WriteTransaction save(&check, columns, kFailure);
            EXPECT_EQ(save.isOpen(), c.open) << c.what;
            EXPECT_EQ(db().transactionLevel(), c.open ? 1 : 0) << c.what;
            if (save.isOpen()) {
                db().execute(QStringLiteral("update historia set kod = 'moje' where id = ") + id);
                EXPECT_EQ(save.commit(), c.committed) << c.what;
            }
            EXPECT_EQ(save.stopped(), c.stopped) << c.what;
            EXPECT_EQ(db().transactionLevel(), 0) << c.what;
        }
        EXPECT_EQ(alertTexts(), c.shown) << c.what;
        for (const auto& alert : alerts)
            EXPECT_EQ(alert.transactionLevel, 0) << c.what;
        EXPECT_EQ(one(QStringLiteral("select kod from historia where id = ") + id), c.kod)
            << c.what;
        exec(QStringLiteral("drop table if exists temp.lista;"));
    }
}

}  // namespace
}  // namespace writetransactiontest
