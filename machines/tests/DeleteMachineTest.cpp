/*
 * Runs machines::DeleteMachine against a test database and checks what is gone, what stays and
 * what the user is told. A shared list of tables and conditions counts a machine's rows before and
 * after each delete, so the success, rollback and fault tests judge the cascade by the same
 * measure. Rows come from one filling helper that links two machines, which lets the tests see
 * whether a neighbour's data was touched. The last test calls the id-list delete on its own,
 * without the cascade around it.
 */
#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <string>

#include "machines/MaszynyFrameServices.h"
#include "machines/tests/MachinesTestFixture.h"
#include "platform/db/BusyFailures.h"
#include "tests/support/DatabaseFaults.h"

namespace {

// Each table of the cascade with the condition that selects the rows of machine %1.
struct Owned {
    const char* table;
    // A WHERE condition in which %1 stands for the machine id. It may occur twice, as for mas2mas,
    // because QString::arg replaces every occurrence of the marker.
    const char* condition;
};
// Tests keep their earlier counts in a vector with the same indexes as this array. Conditions that
// go through a parent table, such as rezerwacje through naprawy and przeglady, match nothing once
// the parents are gone, so a zero there does not prove that the child rows were deleted; total
// counts have to show that.
const Owned kOwned[] = {
    {"mas2cze", "id_mas_m2c = %1"},
    {"zadania", "id_mas_zad = %1"},
    {"mas2szk", "id_mas_m2s = %1"},
    {"rezerwacje",
     "(typ_rez = 'N' and id_napprz_rez in (select id_nap from naprawy where id_mas_nap = %1)) "
     "or (typ_rez = 'P' and id_napprz_rez in (select id_prz from przeglady where id_mas_prz = "
     "%1))"},
    {"przeglady", "id_mas_prz = %1"},
    {"mas2gma", "id_mas_m2g = %1"},
    {"mas2pow", "id_mas_m2p = %1"},
    {"lokalizacje", "id_mas_lok = %1"},
    {"certyfikaty", "id_mas_cer = %1"},
    {"naprawy", "id_mas_nap = %1"},
    {"wyp2pra", "id_wyp_w2p in (select id_wyp from wypadki where id_mas_wyp = %1)"},
    {"wypadki", "id_mas_wyp = %1"},
    {"pra2mas", "id_mas_p2m = %1"},
    {"dokumenty", "id_mas_dok = %1"},
    {"zgloszenie", "id_mas_zgl = %1"},
    {"dzialania", "id_mas_dzi = %1"},
    {"rejestr", "id_mas_rej = %1"},
    {"pomiary", "id_mas_pom = %1"},
    {"mas2mas", "id_mas_m2m = %1 or id_osp_m2m = %1"},
    {"wypozyczenia", "id_mas_wyp = %1"},
    {"media", "id_mas_med = %1"},
    {"maszyny", "id_mas = %1"},
};

class DeleteMachineTest : public machinestest::DataTest {
protected:
    // Returns the new machine's id as text. The code is pasted between single quotes, so it must
    // not contain one.
    QString addMachine(const QString& code, int kind = 0) {
        return insertId(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) "
                                       "values ('%1', 'Nazwa', %2)")
                            .arg(code)
                            .arg(kind));
    }

    // Rows of the machine in every table of the cascade, and in the tables it leaves.
    void fill(const QString& m, const QString& other) {
        // The repair, inspection and accident are inserted first because the reservations and
        // accident people below refer to their ids, not to the machine's.
        const QString nap =
            insertId(QStringLiteral("insert into naprawy (id_mas_nap) values (%1)").arg(m));
        const QString prz =
            insertId(QStringLiteral("insert into przeglady (id_mas_prz) values (%1)").arg(m));
        const QString wyp =
            insertId(QStringLiteral("insert into wypadki (id_mas_wyp) values (%1)").arg(m));
        // The markers are %1 the machine, %2 its repair, %3 its inspection, %4 its accident and %5
        // the other machine. Repair and inspection ids come from separate tables and can be equal,
        // so typ_rez tells which parent a reservation has. The two mas2mas rows put the machine on
        // either side of a link. The three typ_wyp values let a trigger refuse just one of the
        // loans.
        const QStringList statements = {
            "insert into mas2cze (id_mas_m2c, id_cze_m2c) values (%1, 7)",
            "insert into zadania (id_mas_zad, id_tpz_zad) values (%1, 1)",
            "insert into mas2szk (id_mas_m2s, id_szk_m2s) values (%1, 3)",
            "insert into rezerwacje (typ_rez, id_napprz_rez, wydane_rez) values ('N', %2, 'TAK')",
            "insert into rezerwacje (typ_rez, id_napprz_rez) values ('P', %3)",
            "insert into mas2gma (id_mas_m2g) values (%1)",
            "insert into mas2pow (id_mas_m2p, id_pow_m2p) values (%1, 5)",
            "insert into lokalizacje (id_mas_lok, stala_lok) values (%1, 'Tak')",
            "insert into certyfikaty (id_mas_cer, nazwa_cer) values (%1, 'CE')",
            "insert into wyp2pra (id_wyp_w2p, id_pra_w2p) values (%4, 1)",
            "insert into wyp2pra (id_wyp_w2p, id_pra_w2p) values (%4, 2)",
            "insert into pra2mas (id_mas_p2m, id_pra_p2m) values (%1, 1)",
            "insert into dokumenty (id_mas_dok, tytul_dok) values (%1, 'Instrukcja')",
            "insert into zgloszenie (id_mas_zgl, nr_zgloszenia_zgl) values (%1, 1)",
            "insert into dzialania (id_mas_dzi, nazwa_dzi) values (%1, 'Smarowanie')",
            "insert into rejestr (id_mas_rej, ilosc_rej) values (%1, 8)",
            "insert into pomiary (id_mas_pom, data_pom) values (%1, '2024-01-02')",
            "insert into mas2mas (id_mas_m2m, id_osp_m2m) values (%1, %5)",
            "insert into mas2mas (id_mas_m2m, id_osp_m2m) values (%5, %1)",
            "insert into wypozyczenia (id_mas_wyp, typ_wyp) values (%1, 'Z')",
            "insert into wypozyczenia (id_mas_wyp, typ_wyp) values (%1, 'W')",
            "insert into wypozyczenia (id_mas_wyp, typ_wyp) values (%1, 'R')",
            "insert into media (id_mas_med, wartosc_med) values (%1, 10)",
            "insert into ubezpieczenia (id_mas_ubz, numer_polisy_ubz) values (%1, 'P1')",
            "insert into maszyny_foto (id_mfo, foto) values (%1, :FOTO)",
            "insert into maszynyid (id_mid) values (%1)",
        };
        // The position decides the marker: values[0] replaces %1 and values[4] replaces %5.
        const QStringList values = {m, nap, prz, wyp, other};
        for (QString sql : statements) {
            // For i = 0, arg turns "%%1" into the literal text "%1", since the first percent sign
            // is left alone. The values are plain ids without percent signs, so an earlier
            // replacement cannot create a later marker.
            for (int i = 0; i < values.size(); ++i)
                sql.replace(QStringLiteral("%%1").arg(i + 1), values[i]);
            // FOTO is passed with each statement, although only the maszyny_foto insert names it.
            db().execute(sql, {{QStringLiteral("FOTO"), QByteArray("\xFF\xD8")}});
        }
    }

    int owned(const Owned& t, const QString& m) {
        return count(QString::fromLatin1(t.table) + QStringLiteral(" where ") +
                     QString::fromLatin1(t.condition).arg(m));
    }

    // Gives the newest history row as module/action/record/code, for example "1/2/7/A-1" for
    // machine 7. Without coalesce a null code would make the whole concatenation null.
    QString lastHistory() {
        return one(
            QStringLiteral("select modul || '/' || akcja || '/' || rec_id || '/' || "
                           "coalesce(kod, '') from historia order by id desc"));
    }
};

// Machine c is there so that b has links of its own that must survive the delete of a.
TEST_F(DeleteMachineTest, DeletesEveryRowOfTheMachineAndNothingOfAnother) {
    const QString a = addMachine(QStringLiteral("A-1"));
    const QString b = addMachine(QStringLiteral("B-1"));
    const QString c = addMachine(QStringLiteral("C-1"));
    fill(a, b);
    fill(b, c);
    std::vector<int> before;
    for (const Owned& t : kOwned) {
        // Stops the test if fill leaves a table empty for a; a later count of zero would then
        // prove nothing.
        ASSERT_GT(owned(t, a), 0) << t.table;
        before.push_back(owned(t, b));
    }

    EXPECT_EQ(machines::DeleteMachine(a), 1);

    for (size_t i = 0; i < std::size(kOwned); ++i) {
        EXPECT_EQ(owned(kOwned[i], a), 0) << kOwned[i].table;
        // The links between a and b went with a; everything else of b stays.
        const int expected =
            QLatin1String(kOwned[i].table) == QLatin1String("mas2mas") ? before[i] - 2 : before[i];
        // For mas2mas, b starts with four rows: (a,b) and (b,a) from the first fill, (b,c) and
        // (c,b) from the second. The delete of a takes the first two, so 4 - 2 = 2 remain.
        EXPECT_EQ(owned(kOwned[i], b), expected) << kOwned[i].table;
    }
    // The reservations and accident people of a, found through its deleted rows above.
    EXPECT_EQ(count(QStringLiteral("rezerwacje")), 2);
    // Each fill adds two people to its accident, so four rows shrink to the two of b.
    EXPECT_EQ(count(QStringLiteral("wyp2pra")), 2);
    // Insurance, photo and the id register are left.
    EXPECT_EQ(count("ubezpieczenia where id_mas_ubz = " + a), 1);
    EXPECT_EQ(count("maszyny_foto where id_mfo = " + a), 1);
    EXPECT_EQ(count("maszynyid where id_mid = " + a), 1);
    EXPECT_EQ(lastHistory(), "1/2/" + a + "/A-1");
    EXPECT_TRUE(alerts.empty());
    // The delete must end its transaction; a level above zero would leave later work inside it.
    EXPECT_EQ(db().transactionLevel(), 0);
}

// Kind 2 is logged under module 5 and the other three kinds under module 1, so the machine K2
// gives "5/2/<id>/K2". The kind has to be known before the machine's row is deleted.
TEST_F(DeleteMachineTest, HistoryModuleFollowsTheKind) {
    for (const auto& [kind, module] : {std::pair{0, 1}, {1, 1}, {2, 5}, {3, 1}}) {
        const QString m = addMachine(QStringLiteral("K%1").arg(kind), kind);
        EXPECT_EQ(machines::DeleteMachine(m), 1);
        EXPECT_EQ(lastHistory(), QStringLiteral("%1/2/%2/K%3").arg(module).arg(m).arg(kind));
    }
}

// All cases delete the same machine, so each one also depends on the rollback of the case before
// it.
TEST_F(DeleteMachineTest, AFailingStepLeavesEveryRowAndIsShownAfterTheRollback) {
    struct Case {
        const char* trigger;
        const char* message;
    };
    // Each trigger makes a different step fail, and the expected texts differ in wording and even
    // in the spaces inside the brackets. The first two fire for one row type only, so other rows
    // of the same table can still be deleted before or after the failure.
    const Case cases[] = {
        {"create trigger t before delete on wypozyczenia when old.typ_wyp = 'W' "
         "begin select raise(abort, 'no'); end",
         "Maszyna nie została poprawnie usunięta ( wypożyczenia )"},
        {"create trigger t before delete on rezerwacje when old.typ_rez = 'P' "
         "begin select raise(abort, 'no'); end",
         "Maszyna nie została poprawnie usunięta (rezerwacje)"},
        {"create trigger t before delete on media begin select raise(abort, 'no'); end",
         "Maszyna nie została poprawnie usunięta"},
    };
    const QString a = addMachine(QStringLiteral("A-1"));
    const QString b = addMachine(QStringLiteral("B-1"));
    fill(a, b);
    std::vector<int> before;
    for (const Owned& t : kOwned)
        before.push_back(owned(t, a));
    const int history = count(QStringLiteral("historia"));
    for (const Case& c : cases) {
        exec(QString::fromUtf8(c.trigger));
        db().invalidateSchema();
        alerts.clear();

        EXPECT_EQ(machines::DeleteMachine(a), -1) << c.message;

        for (size_t i = 0; i < std::size(kOwned); ++i)
            EXPECT_EQ(owned(kOwned[i], a), before[i]) << c.message << " " << kOwned[i].table;
        EXPECT_EQ(count(QStringLiteral("historia")), history);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].kind, core::AlertError);
        EXPECT_EQ(alerts[0].text, QString::fromUtf8(c.message));
        // The level recorded with the alert is zero, which shows that the transaction had ended
        // before the message appeared.
        EXPECT_EQ(alerts[0].transactionLevel, 0);
        // The next case creates a trigger of the same name, so this one has to go first.
        exec(QStringLiteral("drop trigger t"));
        db().invalidateSchema();
    }
}

// Deleting an id that has no row counts as success: both missing values are reported, and the
// history row gets module 1 and an empty code.
TEST_F(DeleteMachineTest, AMissingMachineReportsItsValuesAndStillSucceeds) {
    EXPECT_EQ(machines::DeleteMachine(QStringLiteral("999")), 1);
    EXPECT_EQ(messages, QStringList({QStringLiteral("nie znaleziono klucza w mapieRODZAJ_MAS"),
                                     QStringLiteral("nie znaleziono klucza w mapieKOD_MAS")}));
    EXPECT_EQ(lastHistory(), QStringLiteral("1/2/999/"));
}

// Refuses the reading of one column of MASZYNY, as a statement that cannot run: "select *"
// of a machine fails while the deletes of the cascade still run.
int refuseMachineCode(void*, int action, const char* table, const char* column, const char*,
                      const char*) {
    // SQLite passes null names for some actions, so the pointers are tested before the comparison.
    // The comparison ignores case because SQL names do. SQLITE_DENY makes preparing the statement
    // fail, while deletes that select by id never read KOD_MAS.
    return action == SQLITE_READ && table && column && sqlite3_stricmp(table, "MASZYNY") == 0 &&
                   sqlite3_stricmp(column, "KOD_MAS") == 0
               ? SQLITE_DENY
               : SQLITE_OK;
}

// A delete whose row cannot be read, or whose writes the database refuses, stops there:
// the cause told once (no missing-value messages), nothing deleted, no history row without
// the code; the same delete works once the cause is gone. The last case: the row's read
// fails as a statement while the deletes would still run.
TEST_F(DeleteMachineTest, ADatabaseFaultStopsTheDeleteAndTellsItsCause) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    const QString a = addMachine(QStringLiteral("A-1"));
    fill(a, addMachine(QStringLiteral("B-1")));
    std::vector<int> before;
    for (const Owned& t : kOwned)
        before.push_back(owned(t, a));
    const int history = count(QStringLiteral("historia"));
    // Has to run when the database can be read again, because it counts rows itself. The messages
    // are compared by their beginning since the column name is attached to the end.
    const auto unchanged = [&](const std::string& what) {
        for (const QString& message : messages)
            EXPECT_FALSE(message.startsWith(QStringLiteral("nie znaleziono klucza"))) << what;
        for (size_t i = 0; i < std::size(kOwned); ++i)
            EXPECT_EQ(owned(kOwned[i], a), before[i]) << what << " " << kOwned[i].table;
        EXPECT_EQ(count(QStringLiteral("historia")), history) << what;
    };
    // Clears the messages first, so that unchanged sees those of the latest attempt alone.
    const auto remove = [&] {
        messages.clear();
        return machines::DeleteMachine(a);
    };
    // Declared before the faults that receive it, so it is destroyed after them.
    platform::db::Connection other;
    std::vector<zelmtest::DatabaseFault> faults =
        zelmtest::LockedAndReadOnlyFaults(db(), other, path);
    faults.push_back(zelmtest::DamagedTableFault(db(), path, "MASZYNY"));
    zelmtest::ExpectEachSaveRefusedWithItsCause(faults, {{"delete", remove}}, -1, *this, unchanged);

    // No sentence for a refused statement: the read's own messages tell it.
    sqlite3_set_authorizer(db().handle(), refuseMachineCode, nullptr);
    alerts.clear();
    EXPECT_EQ(remove(), -1);
    // The authorizer is removed before unchanged runs, so the counting is not subject to it.
    sqlite3_set_authorizer(db().handle(), nullptr, nullptr);
    EXPECT_TRUE(alerts.empty());
    unchanged("read refused");

    platform::db::forgetBusyWait();
    alerts.clear();
    EXPECT_EQ(machines::DeleteMachine(a), 1);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(lastHistory(), "1/2/" + a + "/A-1");
}

// Pasted into a condition, this id would match every row. It is refused with -1 and even the
// machine whose number it starts with stays.
TEST_F(DeleteMachineTest, AnIdThatIsNoNumberDeletesNothing) {
    const QString a = addMachine(QStringLiteral("A-1"));
    EXPECT_EQ(machines::DeleteMachine(a + QStringLiteral(" or 1=1")), -1);
    EXPECT_EQ(count(QStringLiteral("maszyny")), 1);
}

TEST_F(DeleteMachineTest, AccidentPeopleGoInOneStatementOnlyForTheMachinesAccidents) {
    const QString a = addMachine(QStringLiteral("A-1"));
    const QString w1 = insertId("insert into wypadki (id_mas_wyp) values (" + a + ")");
    const QString w2 = insertId("insert into wypadki (id_mas_wyp) values (" + a + ")");
    // This accident belongs to machine 0, not to a, so its person must remain.
    const QString other = insertId(QStringLiteral("insert into wypadki (id_mas_wyp) values (0)"));
    for (const QString& w : {w1, w2, other})
        exec("insert into wyp2pra (id_wyp_w2p, id_pra_w2p) values (" + w + ", 1)");

    // The first argument selects the ids under the alias id; the second is a DELETE that ends in
    // IN, ready for the list. In the second call the list is empty and the table does not exist,
    // so a result of 1 shows that no DELETE was run.
    EXPECT_EQ(
        machines::DeleteByIdList(" SELECT id_wyp AS id FROM wypadki WHERE id_mas_wyp = " + a + " ",
                                 QStringLiteral(" DELETE FROM wyp2pra WHERE id_wyp_w2p IN ")),
        1);
    EXPECT_EQ(column(QStringLiteral("select id_wyp_w2p from wyp2pra")), QStringList{other});
    // No accident: nothing to delete, success.
    EXPECT_EQ(machines::DeleteByIdList(
                  QStringLiteral(" SELECT id_wyp AS id FROM wypadki WHERE id_mas_wyp = 12345 "),
                  QStringLiteral(" DELETE FROM nosuchtable WHERE x IN ")),
              1);
}

}  // namespace
