#include <gtest/gtest.h>
#include <sqlite3.h>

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

}  // namespace
