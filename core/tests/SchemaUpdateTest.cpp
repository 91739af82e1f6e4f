#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include "core/NewDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "tests/support/TestHome.h"

using platform::db::Connection;

namespace {

// What a database made by an earlier build lacks or holds otherwise: the objects the
// schema scripts gained since, taken back, and the ones they dropped, put back.
const char* const kEarlierBuild = R"sql(
DROP TRIGGER TR_NAPRAWY_KNT_INS;
DROP TRIGGER TR_NAPRAWY_KNT_DEL;
DROP TRIGGER TR_NAPRAWY_KNT_UPD_KOSZT;
DROP TRIGGER TR_NAPRAWY_KNT_UPD_KNT;
DROP TRIGGER TR_PRZEGLADY_KNT_INS;
DROP TRIGGER TR_PRZEGLADY_KNT_DEL;
DROP TRIGGER TR_PRZEGLADY_KNT_UPD_KOSZT;
DROP TRIGGER TR_PRZEGLADY_KNT_UPD_KNT;
DROP TABLE KONTRAHENCI_NAPRAWY;
DROP TABLE KONTRAHENCI_PRZEGLADY;
DROP VIEW qKontrahenci;
CREATE VIEW qKontrahenci AS
SELECT k.ID_KNT AS id_knt, k.KOD_KNT AS kod_knt,
       (SELECT coalesce(SUM(n.KOSZT_NAP), 0) FROM NAPRAWY n
        WHERE n.FK_KNT = k.ID_KNT) AS KOSZT_NAPRAW,
       (SELECT COUNT(*) FROM NAPRAWY n WHERE n.FK_KNT = k.ID_KNT) AS LICZBA_NAPRAW
FROM KONTRAHENCI k;
CREATE INDEX IX_NAPRAWY_FK_KNT_KOSZT_NAP ON NAPRAWY(FK_KNT, KOSZT_NAP);
CREATE INDEX IX_PRZEGLADY_FK_KNT_KOSZT_PRZ ON PRZEGLADY(FK_KNT, KOSZT_PRZ);
DROP INDEX IX_ZADANIA_STATUS_DATA;
DROP INDEX IX_POZYCJE_WZ_ID_PPZ_PWZ;
CREATE INDEX IX_POZYCJE_WZ_ID_PPZ_PWZ ON POZYCJE_WZ(ID_PPZ_PWZ);
DROP INDEX IX_MASZYNY_KOD_MAS;
CREATE INDEX IX_MASZYNY_RODZAJ_MAS ON MASZYNY(rodzaj_mas);
DROP INDEX IX_NAPRAWY_ID_MAS_NAP;
CREATE INDEX IX_NAPRAWY_ID_MAS_NAP ON NAPRAWY(id_mas_nap);
DROP INDEX IX_LOKALIZACJE_ID_MAS_LOK;
CREATE INDEX IX_LOKALIZACJE_ID_MAS_LOK ON LOKALIZACJE(id_mas_lok);
DROP INDEX IX_KONTRAHENCI_KOD_KNT;
DROP VIEW qMasMaszyny;
CREATE VIEW qMasMaszyny AS SELECT m.*, g.nazwa_gru AS nazwa_gru FROM MASZYNY m
LEFT JOIN GRUPA g ON g.id_gru = m.id_gru_mas;
)sql";

// Repairs and inspections written by the earlier build, with no totals kept; a repair
// without a cost and one without a firm among them.
const char* const kEarlierRows = R"sql(
INSERT INTO KONTRAHENCI (ID_KNT, KOD_KNT, NAZWA_KNT) VALUES (501, 'SERWIS', 'Serwis'), (502, 'DOZOR', 'Dozór');
INSERT INTO NAPRAWY (id_mas_nap, fk_knt, koszt_nap) VALUES (NULL, 501, 10.5), (NULL, 501, 0.2), (NULL, 501, NULL), (NULL, 502, 3), (NULL, NULL, 7);
INSERT INTO PRZEGLADY (ID_MAS_PRZ, FK_KNT, KOSZT_PRZ) VALUES (NULL, 502, 100), (NULL, 502, 50.25);
)sql";

class UpdateSchemaTest : public ::testing::Test {
protected:
    // A new database, open.
    std::unique_ptr<Connection> newDatabase(const QString& name) {
        const QString path = home.file(QStringLiteral("db/") + name);
        core::CreateNewDatabase(path, QStringLiteral("Tajne hasło 1"));
        auto db = std::make_unique<Connection>();
        db->open(path);
        return db;
    }

    // The rows of a statement run as it stands, fields joined by "|".
    static QStringList column(Connection& db, const QString& sql) {
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db.handle(), sql.toUtf8().constData(), -1, &stmt, nullptr),
                  SQLITE_OK)
            << sql.toStdString();
        QStringList out;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                fields << QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
            out << fields.join(QLatin1Char('|'));
        }
        sqlite3_finalize(stmt);
        return out;
    }
    static QStringList schema(Connection& db) {
        return column(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                         "ORDER BY type, name"));
    }
    static QString schemaVersion(Connection& db) {
        return column(db, QStringLiteral("PRAGMA schema_version")).value(0);
    }
    static QStringList totals(Connection& db) {
        return column(db, QStringLiteral("SELECT id_knt, printf('%.2f', KOSZT_NAPRAW), "
                                         "LICZBA_NAPRAW, printf('%.2f', KOSZT_PRZEGLADOW), "
                                         "LICZBA_PRZEGLADOW FROM qKontrahenci "
                                         "WHERE id_knt IN (501, 502) ORDER BY id_knt"));
    }

    zelmtest::TestHome home;
};

TEST_F(UpdateSchemaTest, ANewDatabaseIsLeftAsItIs) {
    auto db = newDatabase(QStringLiteral("nowa.mdb"));
    const QStringList before = schema(*db);
    const QString version = schemaVersion(*db);
    EXPECT_FALSE(core::UpdateSchema(*db));
    EXPECT_EQ(schema(*db), before);
    EXPECT_EQ(schemaVersion(*db), version);
}

// A table an earlier build made without a column the scripts gained since gets it, as the
// scripts define it, its rows kept with the column's default; a second run changes nothing.
TEST_F(UpdateSchemaTest, AnEarlierTableGetsTheColumnsTheScriptsAddedWithItsRowsKept) {
    auto db = newDatabase(QStringLiteral("stara.mdb"));
    db->executeScript(QStringLiteral(
        "DROP TABLE DOKUMENTY_OTWARTE; CREATE TABLE DOKUMENTY_OTWARTE (TABELA_DOT TEXT(50) "
        "COLLATE POLISH_NOCASE NOT NULL, ID_DOT INTEGER NOT NULL, STANOWISKO_DOT TEXT(255) "
        "COLLATE POLISH_NOCASE, LOGIN_DOT TEXT(50) COLLATE POLISH_NOCASE, DATA_DOT DATETIME); "
        "INSERT INTO DOKUMENTY_OTWARTE VALUES ('PZ', 3, 'KOMPUTER-A#x#1', 'ADAM', "
        "'2026-12-01 08:00:00');"));

    EXPECT_TRUE(core::UpdateSchema(*db));
    EXPECT_EQ(column(*db, QStringLiteral("SELECT TABELA_DOT, ID_DOT, LOGIN_DOT, ZAPISANO_DOT "
                                         "FROM DOKUMENTY_OTWARTE")),
              QStringList{QStringLiteral("PZ|3|ADAM|0")});
    EXPECT_EQ(column(*db, QStringLiteral("SELECT \"notnull\", dflt_value FROM "
                                         "pragma_table_info('DOKUMENTY_OTWARTE') WHERE name = "
                                         "'ZAPISANO_DOT'")),
              QStringList{QStringLiteral("1|0")});
    EXPECT_FALSE(core::UpdateSchema(*db));
}

TEST_F(UpdateSchemaTest, AnEarlierDatabaseGetsWhatANewOneHasOnceWithItsTotals) {
    auto fresh = newDatabase(QStringLiteral("nowa.mdb"));
    auto db = newDatabase(QStringLiteral("stara.mdb"));
    db->executeScript(QString::fromUtf8(kEarlierBuild));
    db->executeScript(QString::fromUtf8(kEarlierRows));
    ASSERT_NE(schema(*db), schema(*fresh));

    EXPECT_TRUE(core::UpdateSchema(*db));
    EXPECT_EQ(schema(*db), schema(*fresh));
    const QStringList expected = {QStringLiteral("501|10.70|3|0.00|0"),
                                  QStringLiteral("502|3.00|1|150.25|2")};
    EXPECT_EQ(totals(*db), expected);
    EXPECT_EQ(column(*db, QStringLiteral("SELECT wartosc_opcji FROM opcje "
                                         "WHERE nazwa_opcji = 'db_wersja'")),
              column(*fresh, QStringLiteral("SELECT wartosc_opcji FROM opcje "
                                            "WHERE nazwa_opcji = 'db_wersja'")));

    // Opened again: nothing is written, the totals are not added a second time.
    const QString version = schemaVersion(*db);
    EXPECT_FALSE(core::UpdateSchema(*db));
    EXPECT_EQ(schemaVersion(*db), version);
    EXPECT_EQ(totals(*db), expected);

    // The triggers keep the totals from now on.
    db->execute(QStringLiteral("UPDATE NAPRAWY SET fk_knt = 502 WHERE koszt_nap = 10.5"));
    EXPECT_EQ(totals(*db), (QStringList{QStringLiteral("501|0.20|2|0.00|0"),
                                        QStringLiteral("502|13.50|2|150.25|2")}));
}

TEST_F(UpdateSchemaTest, AFailureLeavesTheDatabaseAsItWas) {
    auto db = newDatabase(QStringLiteral("stara.mdb"));
    db->executeScript(QString::fromUtf8(kEarlierBuild));
    // A view of the user's own under the name of a totals table: its index cannot be made,
    // after the other table was already created and filled.
    db->executeScript(QStringLiteral("CREATE VIEW KONTRAHENCI_NAPRAWY AS SELECT 1 AS FK_KNT"));
    const QStringList before = schema(*db);
    EXPECT_THROW(core::UpdateSchema(*db), platform::db::DbError);
    EXPECT_EQ(schema(*db), before);
    EXPECT_EQ(db->transactionLevel(), 0);
}

// Every column a table's script holds that databases of the last release lack (the list kept
// beside this test) is added to such a table at the start by ALTER TABLE ... ADD COLUMN: each
// is added so to a table of one row, with its type, NOT NULL, default, key, uniqueness and
// reference as the script declares them, and a column that cannot be is named.
TEST_F(UpdateSchemaTest, EveryColumnGainedSinceTheLastReleaseCanBeAddedAtTheStart) {
    QFile list(QStringLiteral(ZELM_SOURCE_DIR "/core/tests/last-release-columns.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    QHash<QString, QSet<QString>> released;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const QStringList words = line.simplified().split(QLatin1Char(' '));
        if (words.size() == 2 && !line.startsWith(QLatin1Char('#')))
            released[words[0].toUpper()].insert(words[1].toUpper());
    }
    ASSERT_TRUE(released.contains(QStringLiteral("DOKUMENTY_OTWARTE")));

    auto db = newDatabase(QStringLiteral("nowa.mdb"));
    // Why a column of definition cannot be added to a table of one row; empty when it can.
    const auto addRefused = [&db](const QString& definition) {
        QString why;
        try {
            db->executeScript(QStringLiteral("CREATE TABLE ZZ_WYDANIE (ZZ_KLUCZ INTEGER); "
                                             "INSERT INTO ZZ_WYDANIE VALUES (1); "
                                             "ALTER TABLE ZZ_WYDANIE ADD COLUMN ") +
                              definition);
        } catch (const platform::db::DbError& e) {
            why = e.message();
        }
        db->executeScript(QStringLiteral("DROP TABLE IF EXISTS ZZ_WYDANIE"));
        return why;
    };
    QStringList refused;
    for (const QString& table : column(*db, QStringLiteral("SELECT name FROM sqlite_master WHERE "
                                                           "type = 'table' AND name NOT LIKE "
                                                           "'sqlite%' ORDER BY name"))) {
        // A table the release did not have is made whole.
        const auto known = released.constFind(table.toUpper());
        if (known == released.cend())
            continue;
        const QStringList unique =
            column(*db, QStringLiteral("SELECT ii.name FROM pragma_index_list('%1') il, "
                                       "pragma_index_info(il.name) ii WHERE il.\"unique\" AND "
                                       "(SELECT count(*) FROM pragma_index_info(il.name)) = 1")
                            .arg(table));
        for (const QString& info :
             column(*db, QStringLiteral("SELECT name, type, \"notnull\", coalesce(dflt_value, "
                                        "''), pk FROM pragma_table_info('%1')")
                             .arg(table))) {
            const QStringList field = info.split(QLatin1Char('|'));
            if (known->contains(field[0].toUpper()))
                continue;
            QString definition = field[0] + QLatin1Char(' ') + field[1];
            if (field[2] == QLatin1String("1"))
                definition += QStringLiteral(" NOT NULL");
            if (!field[3].isEmpty())
                definition += QStringLiteral(" DEFAULT ") + field[3];
            if (field[4] != QLatin1String("0"))
                definition += QStringLiteral(" PRIMARY KEY");
            if (unique.contains(field[0], Qt::CaseInsensitive))
                definition += QStringLiteral(" UNIQUE");
            const QStringList reference = column(
                *db, QStringLiteral("SELECT \"table\", \"to\" FROM pragma_foreign_key_list('%1') "
                                    "WHERE \"from\" = '%2'")
                         .arg(table, field[0]));
            if (!reference.isEmpty()) {
                const QStringList to = reference[0].split(QLatin1Char('|'));
                definition += QStringLiteral(" REFERENCES %1(%2)").arg(to[0], to[1]);
            }
            const QString why = addRefused(definition);
            if (!why.isEmpty())
                refused << QStringLiteral("%1.%2 (%3): %4").arg(table, field[0], definition, why);
        }
    }
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    // What the start cannot add is told so.
    for (const char* definition :
         {"X INTEGER NOT NULL", "X INTEGER UNIQUE", "X INTEGER PRIMARY KEY",
          "X DATETIME DEFAULT CURRENT_TIMESTAMP", "X INTEGER DEFAULT (1 + 1)",
          "X INTEGER DEFAULT 1 REFERENCES MAGAZYNY(ID_MGZ)"})
        EXPECT_FALSE(addRefused(QString::fromLatin1(definition)).isEmpty()) << definition;
}

// Every index of the last release (the list kept beside this test) stays as the release made
// it: a copy of the release's build on the same folder would make a dropped or changed one
// again at each start, and this build's start drop it again.
TEST_F(UpdateSchemaTest, EveryIndexOfTheLastReleaseIsKeptAsItWas) {
    QFile list(QStringLiteral(ZELM_SOURCE_DIR "/core/tests/last-release-indexes.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly | QIODevice::Text));
    auto db = newDatabase(QStringLiteral("nowa.mdb"));
    static const QRegularExpression named(QStringLiteral(R"(\bINDEX\s+(\w+))"));
    int indexes = 0;
    for (const QString& line : QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = named.match(line);
        if (line.startsWith(QLatin1Char('#')) || !m.hasMatch())
            continue;
        ++indexes;
        EXPECT_EQ(column(*db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' "
                                             "AND name = '%1'")
                                  .arg(m.captured(1))),
                  QStringList{line})
            << m.captured(1).toStdString();
    }
    EXPECT_GT(indexes, 0);
}

}  // namespace
