#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "core/DatabaseBusy.h"
#include "core/DocumentSession.h"
#include "core/MessageHooks.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/ChangeJournal.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/TestHome.h"

using core::DocumentSession;
using core::UndoResult;
using platform::db::Connection;

namespace {

// Documents with lines that go with them, a dictionary whose rows others refer to, a view
// written through its trigger, and the row counter of AUTOINCREMENT.
const char* const kSchema = R"(
CREATE TABLE DOK (
    ID_DOK INTEGER PRIMARY KEY AUTOINCREMENT,
    NUMER TEXT COLLATE POLISH_NOCASE,
    UWAGI TEXT COLLATE POLISH_NOCASE
);
CREATE TABLE POZ (
    ID_POZ INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_DOK_POZ INTEGER REFERENCES DOK(ID_DOK) ON DELETE CASCADE,
    OPIS TEXT COLLATE POLISH_NOCASE
);
CREATE TABLE SLOWNIK (ID_SLO INTEGER PRIMARY KEY, NAZWA TEXT COLLATE POLISH_NOCASE);
CREATE TABLE MASZYNY (
    ID_MAS INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_SLO_MAS INTEGER REFERENCES SLOWNIK(ID_SLO)
);
CREATE VIEW V_POZ AS SELECT ID_POZ, OPIS FROM POZ;
CREATE TRIGGER TR_V_POZ_UPD INSTEAD OF UPDATE ON V_POZ
BEGIN
    UPDATE POZ SET OPIS = NEW.OPIS WHERE ID_POZ = OLD.ID_POZ;
END;
INSERT INTO DOK (ID_DOK, NUMER, UWAGI) VALUES (1, 'FV/1', 'stary'), (2, 'FV/2', NULL);
INSERT INTO POZ (ID_POZ, ID_DOK_POZ, OPIS) VALUES (1, 1, 'śruba'), (2, 1, 'nakrętka'), (3, 2, 'klin');
INSERT INTO SLOWNIK VALUES (1, 'szt'), (2, 'kg');
INSERT INTO MASZYNY (ID_MAS, ID_SLO_MAS) VALUES (1, 1);
)";

class DocumentSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::SetAlertHook([this](int, const QString& text, const QString&) {
            alerts << text;
            return 1;
        });
        create(db, path());
    }
    void TearDown() override {
        db.close();
        core::SetAlertHook(nullptr);
    }

    QString path() const { return home.file(QStringLiteral("db/maszyny.mdb")); }
    static void create(Connection& connection, const QString& file) {
        connection.open(file, true);
        connection.executeScript(QString::fromUtf8(kSchema));
    }

    // Every table but the row counter, row by row.
    QString dump() { return dump(db); }
    static QString dump(Connection& connection) {
        QString text;
        for (const auto& table :
             connection
                 .select(QStringLiteral("select name from sqlite_master where type = 'table' and "
                                        "name <> 'sqlite_sequence' order by name"))
                 .rows) {
            const QString name = table[0].toString();
            text += name + QLatin1Char(':');
            for (const auto& row :
                 connection.select(QStringLiteral("select * from ") + name + " order by 1").rows) {
                for (const QVariant& value : row)
                    text += QLatin1Char(' ') + (value.isNull() ? "<NULL>" : value.toString());
                text += QLatin1Char(';');
            }
            text += QLatin1Char('\n');
        }
        return text;
    }
    QString one(Connection& connection, const QString& sql) {
        const auto rows = connection.select(sql).rows;
        return rows.empty() ? QStringLiteral("<no row>") : rows[0][0].toString();
    }

    // Another workstation; it gives up on a lock after 300 ms, so a lock held shows.
    std::unique_ptr<Connection> otherWorkstation(const QString& file = QString()) {
        auto other = std::make_unique<Connection>();
        other->open(file.isEmpty() ? path() : file);
        sqlite3_busy_timeout(other->handle(), 300);
        return other;
    }

    QStringList undoFiles() const {
        return QDir(platform::db::undoFileFolder())
            .entryList({QStringLiteral("*.zmiany")}, QDir::Files);
    }

    zelmtest::TestHome home;
    Connection db;
    QStringList alerts;
};

// Writes of every kind, on their own and in explicit transactions; cancelling leaves every
// table as it was.
TEST_F(DocumentSessionTest, CancelLeavesEveryTableAsBefore) {
    struct Case {
        const char* what;
        std::function<void(Connection&)> work;
    };
    std::unique_ptr<DocumentSession> leftOpen;
    const std::vector<Case> cases = {
        {"insert, update and delete",
         [](Connection& c) {
             c.execute(QStringLiteral("insert into DOK (NUMER) values ('FV/3')"));
             c.execute(
                 QStringLiteral("update DOK set NUMER = 'FV/1a', UWAGI = NULL "
                                "where ID_DOK = 1"));
             c.execute(QStringLiteral("delete from POZ where ID_POZ = 3"));
             c.beginTransaction();
             c.execute(QStringLiteral("insert into SLOWNIK values (3, 'm')"));
             c.execute(QStringLiteral("update SLOWNIK set NAZWA = 'mb' where ID_SLO = 3"));
             c.commit();
         }},
        {"new document with its lines",
         [](Connection& c) {
             c.execute(QStringLiteral("insert into DOK (NUMER) values ('FV/9')"));
             const qint64 id = c.lastInsertId();
             for (int i = 0; i < 3; ++i) {
                 c.execute(
                     QStringLiteral("insert into POZ (ID_DOK_POZ, OPIS) values (%1, 'x')").arg(id));
             }
         }},
        {"cascaded delete",
         [](Connection& c) { c.execute(QStringLiteral("delete from DOK where ID_DOK = 1")); }},
        {"write through the trigger of a view",
         [](Connection& c) {
             c.execute(QStringLiteral("update V_POZ set OPIS = 'podkładka' where ID_POZ = 2"));
         }},
        {"a row changed twice, deleted and written again",
         [](Connection& c) {
             c.execute(QStringLiteral("update SLOWNIK set NAZWA = 'a' where ID_SLO = 2"));
             c.execute(QStringLiteral("update SLOWNIK set NAZWA = 'b' where ID_SLO = 2"));
             c.execute(QStringLiteral("delete from SLOWNIK where ID_SLO = 2"));
             c.execute(QStringLiteral("insert into SLOWNIK values (2, 'c')"));
         }},
        {"a rolled-back part of a write",
         [](Connection& c) {
             c.beginTransaction();
             c.execute(QStringLiteral("update DOK set UWAGI = 'zapisane' where ID_DOK = 2"));
             c.beginTransaction();
             c.execute(QStringLiteral("delete from DOK where ID_DOK = 2"));
             c.rollback();
             c.commit();
         }},
        {"inner session committed, then the outer cancelled",
         [](Connection& c) {
             c.execute(QStringLiteral("update DOK set NUMER = 'zewn' where ID_DOK = 2"));
             DocumentSession inner(&c);
             c.execute(QStringLiteral("insert into POZ (ID_DOK_POZ, OPIS) values (2, 'wewn')"));
             c.execute(QStringLiteral("update DOK set NUMER = 'wewn' where ID_DOK = 2"));
             inner.commit();
         }},
        {"inner session left open when the outer is cancelled",
         [&leftOpen](Connection& c) {
             leftOpen = std::make_unique<DocumentSession>(&c);
             c.execute(QStringLiteral("delete from POZ where ID_POZ = 1"));
         }},
    };
    for (const Case& c : cases) {
        const QString before = dump();
        {
            DocumentSession session(&db);
            c.work(db);
            EXPECT_NE(dump(), before) << c.what;
            EXPECT_EQ(db.transactionLevel(), 0) << c.what;
            EXPECT_EQ(session.cancel(), UndoResult::Undone) << c.what;
        }
        // An inner session left open ended with the outer one.
        leftOpen.reset();
        EXPECT_EQ(dump(), before) << c.what;
        EXPECT_TRUE(undoFiles().isEmpty()) << c.what;
        EXPECT_TRUE(alerts.isEmpty()) << c.what;
    }
}

TEST_F(DocumentSessionTest, CommitKeepsAndInnerCancelUndoesOnlyItsOwn) {
    for (const bool crash : {false, true}) {
        DocumentSession outer(&db);
        db.execute(QStringLiteral("update DOK set NUMER = 'zewn' where ID_DOK = 1"));
        {
            DocumentSession inner(&db);
            db.execute(
                QStringLiteral("update DOK set NUMER = 'wewn', UWAGI = 'w' "
                               "where ID_DOK = 1"));
            db.execute(QStringLiteral("insert into POZ (ID_DOK_POZ, OPIS) values (1, 'wewn')"));
            EXPECT_EQ(inner.cancel(), UndoResult::Undone);
        }
        EXPECT_EQ(one(db, QStringLiteral("select NUMER || '/' || UWAGI from DOK where ID_DOK = 1")),
                  QStringLiteral("zewn/stary"));
        EXPECT_EQ(one(db, QStringLiteral("select count(*) from POZ")), QStringLiteral("3"));
        // The file of the open document holds the outer change only.
        EXPECT_EQ(undoFiles().size(), 1);
        if (crash) {
            db.close();
            db.open(path());
            EXPECT_EQ(core::RecoverDocumentSessions(&db), UndoResult::Undone);
            EXPECT_EQ(one(db, QStringLiteral("select NUMER || '/' || UWAGI || '/' || count(*) "
                                             "from DOK, POZ where ID_DOK = 1")),
                      QStringLiteral("FV/1/stary/3"));
        } else {
            outer.commit();
            EXPECT_EQ(one(db, QStringLiteral("select NUMER from DOK where ID_DOK = 1")),
                      QStringLiteral("zewn"));
            db.execute(QStringLiteral("update DOK set NUMER = 'FV/1' where ID_DOK = 1"));
        }
        EXPECT_TRUE(undoFiles().isEmpty());
    }
}

// A document begun inside another whose cancel meets another workstation's lock waits apart
// from the enclosing one, which neither keeps nor undoes it: kept or cancelled, or the program
// ending first, the enclosing document goes its own way, and the inner one is withdrawn once
// the lock is gone. A try while the lock lasts leaves no trace in the action around it.
TEST_F(DocumentSessionTest, AnInnerCancelThatMeetsALockWaitsApartFromTheEnclosingDocument) {
    enum class End { Kept, Cancelled, ProgramEnded };
    struct Case {
        const char* what;
        End end;
        QString number;  // of the enclosing document's row after
    };
    const std::vector<Case> cases = {
        {"kept", End::Kept, QStringLiteral("zewn")},
        {"cancelled", End::Cancelled, QStringLiteral("FV/1")},
        {"the program ended", End::ProgramEnded, QStringLiteral("zewn")},
    };
    db.setBusyTimeout(100);
    const QString lines = QStringLiteral("select group_concat(OPIS) from POZ");
    const QString before = one(db, lines);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        platform::db::forgetBusyWait();
        auto outer = std::make_unique<DocumentSession>(&db);
        db.execute(QStringLiteral("update DOK set NUMER = 'zewn' where ID_DOK = 1"));
        auto other = otherWorkstation();
        {
            DocumentSession inner(&db);
            db.execute(QStringLiteral("insert into POZ (ID_DOK_POZ, OPIS) values (1, 'wewn')"));
            other->executeScript(QStringLiteral("BEGIN IMMEDIATE"));
            EXPECT_EQ(inner.cancelOrLeave(), UndoResult::Failed);
            EXPECT_FALSE(inner.active());
        }
        EXPECT_EQ(alerts, (QStringList{core::DatabaseBusyMessage,
                                       QStringLiteral("Zmiany dokumentu zostaną wycofane, gdy "
                                                      "tylko baza danych pozwoli na zapis.")}));
        EXPECT_TRUE(outer->active());
        if (c.end == End::Cancelled) {
            other.reset();
            EXPECT_EQ(outer->cancel(), UndoResult::Undone);
        } else {
            outer->commit();
            // A new document tries first; the lock still there, nothing changes, nothing is
            // told, and the action's own failures and wait are as they were.
            platform::db::forgetBusyWait();
            const int failures = platform::db::failuresOnThisThread();
            DocumentSession next(&db);
            EXPECT_EQ(platform::db::failuresOnThisThread(), failures);
            EXPECT_FALSE(platform::db::busyWaitedOut());
            EXPECT_EQ(one(db, lines), before + QStringLiteral(",wewn"));
            next.commit();
            other.reset();
            if (c.end == End::ProgramEnded) {
                db.close();
                db.open(path());
                EXPECT_EQ(core::RecoverDocumentSessions(&db), UndoResult::Undone);
            } else {
                DocumentSession afterTheLock(&db);
                afterTheLock.commit();
            }
        }
        outer.reset();
        EXPECT_EQ(one(db, lines), before);
        EXPECT_EQ(one(db, QStringLiteral("select NUMER from DOK where ID_DOK = 1")), c.number);
        EXPECT_TRUE(undoFiles().isEmpty());
        EXPECT_EQ(alerts.size(), 2);
        db.execute(QStringLiteral("update DOK set NUMER = 'FV/1' where ID_DOK = 1"));
    }
}

// Closing the connection ends its sessions: their changes wait in the undo file for the
// next start, and a session begun on the connection afterwards is not theirs.
TEST_F(DocumentSessionTest, ClosingTheConnectionEndsItsSessions) {
    auto closed = std::make_unique<DocumentSession>(&db);
    db.execute(QStringLiteral("update DOK set NUMER = 'przed' where ID_DOK = 1"));
    db.close();
    db.open(path());
    DocumentSession fresh(&db);
    db.execute(QStringLiteral("update DOK set NUMER = 'po' where ID_DOK = 2"));
    EXPECT_FALSE(closed->active());
    EXPECT_EQ(closed->cancel(), UndoResult::Undone);
    closed.reset();
    EXPECT_TRUE(fresh.active());
    fresh.commit();
    EXPECT_EQ(one(db, QStringLiteral("select group_concat(NUMER) from DOK")),
              QStringLiteral("przed,po"));
    EXPECT_EQ(core::RecoverDocumentSessions(&db), UndoResult::Undone);
    EXPECT_EQ(one(db, QStringLiteral("select group_concat(NUMER) from DOK")),
              QStringLiteral("FV/1,po"));
    // A session that outlives its connection object ends quietly.
    auto gone = std::make_unique<Connection>();
    gone->open(path());
    DocumentSession orphan(gone.get());
    gone.reset();
    EXPECT_FALSE(orphan.active());
}

// Another workstation works on while the document is open: it never waits, and its edits
// are never undone.
TEST_F(DocumentSessionTest, AnotherWorkstationsEditsAreKept) {
    auto other = otherWorkstation();
    {
        // Other rows, and columns the document did not write, are left as the other made them.
        DocumentSession session(&db);
        db.execute(QStringLiteral("update DOK set NUMER = 'moje' where ID_DOK = 1"));
        EXPECT_NO_THROW(
            other->execute(QStringLiteral("update DOK set UWAGI = 'obce' where "
                                          "ID_DOK = 1")));
        EXPECT_NO_THROW(other->execute(QStringLiteral("insert into SLOWNIK values (9, 'obcy')")));
        EXPECT_EQ(session.cancel(), UndoResult::Undone);
        EXPECT_EQ(one(db, QStringLiteral("select NUMER || '/' || UWAGI from DOK where ID_DOK = 1")),
                  QStringLiteral("FV/1/obce"));
        EXPECT_EQ(one(db, QStringLiteral("select NAZWA from SLOWNIK where ID_SLO = 9")),
                  QStringLiteral("obcy"));
    }
    struct Case {
        const char* what;
        QString mine;
        QString theirs;
    };
    const std::vector<Case> cases = {
        {"the same column of the same row",
         QStringLiteral("update DOK set NUMER = 'moje' where ID_DOK = 2"),
         QStringLiteral("update DOK set NUMER = 'obce' where ID_DOK = 2")},
        {"a row the document inserted", QStringLiteral("insert into SLOWNIK values (5, 'moje')"),
         QStringLiteral("update SLOWNIK set NAZWA = 'obce' where ID_SLO = 5")},
        {"a row the document deleted, written again",
         QStringLiteral("delete from POZ where ID_POZ = 3"),
         QStringLiteral("insert into POZ (ID_POZ, ID_DOK_POZ, OPIS) values (3, 2, 'obce')")},
        {"a new row that another's row refers to",
         QStringLiteral("insert into SLOWNIK values (6, 'moje')"),
         QStringLiteral("insert into MASZYNY (ID_SLO_MAS) values (6)")},
        {"a line added to the document's new parent",
         QStringLiteral("insert into DOK (ID_DOK, NUMER) values (7, 'moje')"),
         QStringLiteral("insert into POZ (ID_DOK_POZ, OPIS) values (7, 'obce')")},
        {"a changed reference whose former parent another deleted",
         QStringLiteral("update MASZYNY set ID_SLO_MAS = 2 where ID_MAS = 1"),
         QStringLiteral("delete from SLOWNIK where ID_SLO = 1")},
        // The machine refers to 2 since the refusal above.
        {"a deleted row whose parent another deleted",
         QStringLiteral("delete from MASZYNY where ID_MAS = 1"),
         QStringLiteral("delete from SLOWNIK where ID_SLO = 2")},
    };
    for (const Case& c : cases) {
        alerts.clear();
        QString after;
        {
            DocumentSession session(&db);
            db.execute(QStringLiteral("update DOK set UWAGI = 'też moje' where ID_DOK = 1"));
            db.execute(c.mine);
            EXPECT_NO_THROW(other->execute(c.theirs)) << c.what;
            after = dump();
            // Ended without Commit: the destructor cancels and reports the refusal.
        }
        EXPECT_EQ(dump(), after) << c.what;
        EXPECT_EQ(alerts, QStringList{core::DocumentUndoRefusedText}) << c.what;
        EXPECT_TRUE(undoFiles().isEmpty()) << c.what;
    }
}

// The program ends while documents are open: the next start undoes them before anyone
// logs in, unless another workstation changed the same rows since.
TEST_F(DocumentSessionTest, TheNextStartUndoesWhatACrashLeftOpen) {
    // The crashing run is a child process that shares this one's state up to the fork.
    GTEST_FLAG_SET(death_test_style, "fast");
    struct Case {
        const char* what;
        QString changedSince;
        bool cutShort;
        UndoResult result;
        bool undone;
        QString report;  // after the login
    };
    const std::vector<Case> cases = {
        {"nothing changed since", QString(), false, UndoResult::Undone, true, QString()},
        {"the same row changed since",
         QStringLiteral("update DOK set NUMER = 'obce' where ID_DOK = 1"), false,
         UndoResult::Refused, false,
         QStringLiteral("Po awarii programu nie można wycofać zmian otwartego dokumentu: dane "
                        "zmieniono na innym stanowisku.")},
        // A damaged file is not applied in part: it goes, and the clerk is told.
        {"the file cut short", QString(), true, UndoResult::Undone, false,
         QStringLiteral("Nie można wycofać zmian dokumentów otwartych podczas poprzedniej pracy "
                        "programu: zapis zmian jest uszkodzony.")},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString file = home.file(QStringLiteral("db/awaria%1.mdb").arg(++n));
        Connection start;
        create(start, file);
        const QString before = dump(start);
        // A run of the program that dies with a document and an inner one open.
        EXPECT_EXIT(
            {
                Connection crashing;
                crashing.open(file);
                DocumentSession document(&crashing);
                crashing.execute(QStringLiteral("insert into DOK (NUMER) values ('FV/3')"));
                crashing.execute(QStringLiteral("update DOK set NUMER = 'moje' where ID_DOK = 1"));
                DocumentSession line(&crashing);
                crashing.execute(QStringLiteral("delete from DOK where ID_DOK = 2"));
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        EXPECT_NE(dump(start), before) << c.what;
        ASSERT_EQ(undoFiles().size(), 1) << c.what;
        if (!c.changedSince.isEmpty())
            otherWorkstation(file)->execute(c.changedSince);
        if (c.cutShort) {
            QFile undo(QDir(platform::db::undoFileFolder()).filePath(undoFiles().value(0)));
            ASSERT_TRUE(undo.open(QIODevice::ReadWrite));
            undo.resize(undo.size() - 5);
        }
        const QString changed = dump(start);

        EXPECT_EQ(core::RecoverDocumentSessions(&start), c.result) << c.what;
        EXPECT_EQ(dump(start), c.undone ? before : changed) << c.what;
        EXPECT_TRUE(undoFiles().isEmpty()) << c.what;
        EXPECT_EQ(core::TakeDocumentRecoveryReport(), c.report) << c.what;
        // Nothing is left for a later start, nor told again.
        EXPECT_EQ(core::RecoverDocumentSessions(&start), UndoResult::Undone) << c.what;
        EXPECT_EQ(core::TakeDocumentRecoveryReport(), QString()) << c.what;
    }
}

// A running copy of the program keeps its open document: another copy that starts meanwhile
// leaves it alone, and each copy keeps a file of its own.
TEST_F(DocumentSessionTest, AnotherRunningCopysDocumentIsNotUndoneAtStart) {
    DocumentSession mine(&db);
    db.execute(QStringLiteral("update DOK set NUMER = 'moje' where ID_DOK = 1"));
    Connection second;
    second.open(path());
    EXPECT_EQ(core::RecoverDocumentSessions(&second), UndoResult::Undone);
    EXPECT_EQ(one(second, QStringLiteral("select NUMER from DOK where ID_DOK = 1")),
              QStringLiteral("moje"));
    {
        DocumentSession theirs(&second);
        second.execute(QStringLiteral("update DOK set NUMER = 'obce' where ID_DOK = 2"));
        EXPECT_EQ(undoFiles().size(), 2);
        EXPECT_EQ(theirs.cancel(), UndoResult::Undone);
    }
    EXPECT_EQ(mine.cancel(), UndoResult::Undone);
    EXPECT_EQ(one(db, QStringLiteral("select group_concat(NUMER) from DOK")),
              QStringLiteral("FV/1,FV/2"));
}

// A damaged undo file is not applied, and the start names every document whose tag it can
// still read: also those of a damaged record, the first one included.
TEST_F(DocumentSessionTest, ADamagedUndoFileNamesEveryDocumentItCanStillRead) {
    GTEST_FLAG_SET(death_test_style, "fast");
    core::RegisterDocumentTitle(QStringLiteral("DOK"), QStringLiteral("ID_DOK"),
                                QStringLiteral("NUMER"));
    for (const int damaged : {0, 1}) {
        SCOPED_TRACE(damaged);
        const QString file = home.file(QStringLiteral("db/uszkodzony%1.mdb").arg(damaged));
        Connection start;
        create(start, file);
        // A run that dies with two documents open, one inside the other: a record each.
        EXPECT_EXIT(
            {
                Connection crashing;
                crashing.open(file);
                DocumentSession document(&crashing);
                crashing.journal().tagLevel(1, QStringLiteral("DOK:1"));
                crashing.execute(QStringLiteral("update DOK set UWAGI = 'a' where ID_DOK = 1"));
                DocumentSession inner(&crashing);
                crashing.journal().tagLevel(2, QStringLiteral("DOK:2"));
                crashing.execute(QStringLiteral("update DOK set UWAGI = 'b' where ID_DOK = 2"));
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(0), "");
        ASSERT_EQ(undoFiles().size(), 1);
        // The last byte of the record's changes: its hash no longer matches.
        QFile undo(QDir(platform::db::undoFileFolder()).filePath(undoFiles().value(0)));
        ASSERT_TRUE(undo.open(QIODevice::ReadWrite));
        QByteArray bytes = undo.readAll();
        qsizetype at = 0;
        qsizetype end = 0;
        for (int record = 0; record <= damaged; ++record) {
            quint64 length = 0;
            for (int i = 0; i < 8; ++i)
                length |= quint64(uchar(bytes[at + 8 + i])) << (8 * i);
            end = at + 8 + 8 + 20 + qsizetype(length);
            if (record < damaged)
                at = end;
        }
        ASSERT_LE(end, bytes.size());
        bytes[end - 1] = char(bytes[end - 1] ^ 0x5a);
        undo.resize(0);
        undo.write(bytes);
        undo.close();
        const QString changed = dump(start);

        EXPECT_EQ(core::RecoverDocumentSessions(&start), UndoResult::Undone);
        EXPECT_EQ(dump(start), changed);
        EXPECT_TRUE(undoFiles().isEmpty());
        EXPECT_EQ(core::TakeDocumentRecoveryReport(),
                  QStringLiteral("Nie można wycofać dokumentów FV/1, FV/2 otwartych podczas "
                                 "poprzedniej pracy programu: zapis zmian jest uszkodzony."));
    }
}

// An undo that leaves out the writes of a document another workstation took over (a line
// written while that document was open inside this one) and applies the rest would delete a
// header whose line stays. A link the schema does not declare but that is registered
// refuses it as a declared key does; without it the line is left without its header.
TEST_F(DocumentSessionTest, AnUndoLeavingADocumentOutKeepsTheHeaderOfItsRegisteredLines) {
    db.executeScript(
        QStringLiteral("CREATE TABLE NAG (ID_NAG INTEGER PRIMARY KEY, NUMER TEXT);"
                       "CREATE TABLE LIN (ID_LIN INTEGER PRIMARY KEY, ID_NAG_LIN INTEGER);"
                       "CREATE TABLE NAG2 (ID_NAG INTEGER PRIMARY KEY, NUMER TEXT);"
                       "CREATE TABLE LIN2 (ID_LIN INTEGER PRIMARY KEY, ID_NAG_LIN INTEGER);"));
    platform::db::registerUndeclaredReference(QStringLiteral("LIN"), {QStringLiteral("id_nag_lin")},
                                              QStringLiteral("NAG"), {QStringLiteral("id_nag")});
    struct Case {
        const char* what;
        QString header;
        QString line;
        platform::db::UndoOutcome outcome;
        int headers;
    };
    const std::vector<Case> cases = {
        {"registered", QStringLiteral("NAG"), QStringLiteral("LIN"),
         platform::db::UndoOutcome::Refused, 1},
        {"not registered", QStringLiteral("NAG2"), QStringLiteral("LIN2"),
         platform::db::UndoOutcome::Undone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::db::ChangeJournal& journal = db.journal();
        journal.begin();
        journal.tagLevel(1, QStringLiteral("NAG:7"));
        db.execute(QStringLiteral("insert into %1 values (7, 'N/7')").arg(c.header));
        journal.begin();
        journal.tagLevel(2, QStringLiteral("LIN:1"));
        db.execute(QStringLiteral("insert into %1 values (1, 7)").arg(c.line));
        journal.keep();
        QStringList skipped;
        const auto held = [](int, const QString& tag) { return tag != QLatin1String("LIN:1"); };
        EXPECT_EQ(journal.undo({}, held, &skipped), c.outcome);
        while (journal.depth() > 0)
            journal.keep();
        EXPECT_EQ(one(db, QStringLiteral("select count(*) from ") + c.header),
                  QString::number(c.headers));
        EXPECT_EQ(one(db, QStringLiteral("select count(*) from ") + c.line), QStringLiteral("1"));
    }
}

// The undo folder's key, part of the workstation's name, is of the folder as it is on disk:
// a HOME reached through a symlink, or named relative to the working folder, gives the key of
// the folder itself. The key its spelling gave an earlier version is known as this account's.
TEST(UndoFolderKeyTest, IsTheKeyOfTheFolderOnDisk) {
    zelmtest::TestHome home;
    struct Restore {
        QByteArray xdg = qgetenv("XDG_DATA_HOME");
        QByteArray homeVar = qgetenv("HOME");
        QString folder = QDir::currentPath();
        ~Restore() {
            qputenv("XDG_DATA_HOME", xdg);
            qputenv("HOME", homeVar);
            QDir::setCurrent(folder);
        }
    } restore;
    qunsetenv("XDG_DATA_HOME");
    const QString root = home.file(QStringLiteral("konta"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/jan")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/praca/dzis")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/jan"), root + QStringLiteral("/skrot")));
    const auto keyWith = [&](const QString& homeFolder, const QString& working) {
        qputenv("HOME", QFile::encodeName(homeFolder));
        EXPECT_TRUE(QDir::setCurrent(working));
        return platform::db::undoFolderKey();
    };
    const QString key = keyWith(root + QStringLiteral("/jan"), root);
    EXPECT_TRUE(platform::db::earlierUndoFolderKey().isEmpty());
    struct Case {
        const char* what;
        QString home, working;
    };
    const std::vector<Case> cases = {
        {"a symlink", root + QStringLiteral("/skrot"), root},
        {"relative", QStringLiteral("jan"), root},
        {"relative from another folder", QStringLiteral("../../jan"),
         root + QStringLiteral("/praca/dzis")},
        {"relative through the symlink", QStringLiteral("../../skrot"),
         root + QStringLiteral("/praca/dzis")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyWith(c.home, c.working), key) << c.what;
    }
    keyWith(root + QStringLiteral("/skrot"), root);
    EXPECT_FALSE(platform::db::earlierUndoFolderKey().isEmpty());
    EXPECT_NE(platform::db::earlierUndoFolderKey(), key);
}

}  // namespace
