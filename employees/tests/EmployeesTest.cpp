/*
 * Runs the employee save, delete, id registration and name look-up against a database prepared for
 * each test, then checks both the rows left behind and the messages shown. A test builds an
 * EmployeeValues record with employee(), stores it through add() or calls the function under test
 * directly, and reads the tables back with plain SQL. Messages accumulate in the shared alerts
 * list, so a test that has already caused some clears the list before the call it examines. Return
 * codes carry meaning: 1 is success, -1099 a save that was stopped, and for a delete 0 is a
 * refusal and -1 a step that failed and was rolled back. The last two tests run the same pair of
 * saves under database faults.
 */
#include <functional>
#include <utility>

#include "core/ColumnChanges.h"
#include "core/DatabaseBusy.h"
#include "employees/uLogPracownicy.h"
#include "platform/db/BusyFailures.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FreshDatabaseTest.h"
#include "tests/support/TwoWorkstations.h"

namespace employeestest {
namespace {

using employees::EmployeeValues;

// Fixture that adds two machines to the database of each test, because a save with machine rows is
// refused unless each row's code and name find exactly one machine.
class EmployeesTest : public zelmtest::FreshDatabaseTest {
protected:
    // The base set-up has to run first, since the inserts below need its database.
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        // The ids are kept as the database gave them, so expected rows are built from lathe and
        // mill instead of fixed numbers.
        lathe = insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('T-1', 'Tokarka')"));
        mill = insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('F-2', 'Frezarka')"));
    }

    // Builds a record that passes every check of a save. Employee type, position and unit stay
    // empty because ValidateRequired turns them into "(brak)", which the dictionaries must hold;
    // the voivodeship has no such default and must name a real entry.
    static EmployeeValues employee(const QString& code, const QString& firstName,
                                   const QString& surname) {
        EmployeeValues v;
        v.Code = code;
        v.FirstName = firstName;
        v.Surname = surname;
        v.BirthDate = QDate(1980, 5, 1);
        v.EmploymentDate = QDate(2020, 2, 3);
        v.Voivodeship = QStringLiteral("mazowieckie");
        v.Email = QStringLiteral(" jan.żak@firma.pl ");
        return v;
    }

    // Takes the record by value because InsertEmployee writes defaults into its argument, and the
    // caller's record must stay as it was. A failed insert does not end the test: the messages
    // shown are printed with the failure and the returned id is empty, as newId is set only after
    // the commit.
    QString add(EmployeeValues v) {
        QString id;
        EXPECT_EQ(employees::InsertEmployee(v, id), 1)
            << alertTexts().join(QLatin1Char('/')).toStdString();
        return id;
    }

    // A new employee with a machine, and the stored one changed with another machine.
    static std::vector<zelmtest::FaultedSave> newAndChangedSaves(const EmployeeValues& stored,
                                                                 const QString& id) {
        // The callables run after this function has returned, so the update captures its record
        // and id by copy.
        return {
            {"insert",
             [] {
                 // Code, first name and surname all differ from the stored employee "K-1 Jan
                 // Nowak", so the duplicate check cannot be what stops this save.
                 EmployeeValues v =
                     employee(QStringLiteral("K-2"), QStringLiteral("Anna"), QStringLiteral("Lis"));
                 v.Machines = {{QStringLiteral("T-1"), QStringLiteral("Tokarka"), QString()}};
                 QString newId;
                 return employees::InsertEmployee(v, newId);
             }},
            {"update",
             [stored, id] {
                 EmployeeValues v = stored;
                 v.Description = QStringLiteral("zmiana");
                 // The stored employee has no machines, so a single row in pra2mas after a refused
                 // save would show that part of it was kept.
                 v.Machines = {{QStringLiteral("F-2"), QStringLiteral("Frezarka"), QString()}};
                 return employees::UpdateEmployee(v, id, nullptr);
             }},
        };
    }

    // Reads one field of one employee. The name goes into the SQL as it stands, so it must be a
    // column name and not a value.
    QString column(const QString& id, const QString& name) {
        return one(QStringLiteral("select %1 from pracownicy where id_pra = %2").arg(name, id));
    }

    qint64 lathe = 0;
    qint64 mill = 0;
};

TEST_F(EmployeesTest, InsertStoresTheRecordItsMachinesAndItsRegisteredId) {
    EmployeeValues v =
        employee(QStringLiteral(" k-7 "), QStringLiteral("jan"), QStringLiteral("żak"));
    // Rows without a machine id are looked up by code and name, and lower case must still find
    // "T-1" and "Tokarka". The blanks around the duties are there to be trimmed.
    v.Machines = {{QStringLiteral("t-1"), QStringLiteral("tokarka"), QStringLiteral(" toczenie ")},
                  {QStringLiteral("F-2"), QStringLiteral("Frezarka"), QString()}};
    const QString id = add(v);

    // Fields the record leaves empty get stored defaults: the rate becomes 0, the employment type
    // 1, the place of birth an empty text and the voivodeship of birth 0. The 7 is the id found
    // for "mazowieckie" and the 1 after it the id of the type "(brak)". The last field is empty
    // because an employee not dismissed gets NULL there.
    EXPECT_EQ(rows(QStringLiteral("select kod_pra, imie_pra, nazwisko_pra, email_pra, "
                                  "stawka_rbh_pra, fk_rzt, miejsce_urodzenia_pra, "
                                  "id_woj_urodzenia_pra, id_woj_pra, id_tpr_pra, "
                                  "data_zwolnienia_pra, data_zwolnienia from pracownicy "
                                  "where id_pra = ") +
                   id),
              QStringList{QStringLiteral("K-7|JAN|ŻAK|JAN.żAK@FIRMA.PL|0|1||0|7|1|2020-02-03|")});
    EXPECT_EQ(count(QStringLiteral("pracownicyid"), QStringLiteral("id_pid = ") + id), 1);
    const int registered = count(QStringLiteral("pracownicyid"));
    // Ordering by id_p2m gives the order of insertion, which is the order of the record's machine
    // list.
    EXPECT_EQ(
        rows(QStringLiteral("select id_mas_p2m, czynnosci_p2m from pra2mas where "
                            "id_pra_p2m = %1 order by id_p2m")
                 .arg(id)),
        (QStringList{QStringLiteral("%1|toczenie").arg(lathe), QStringLiteral("%1|").arg(mill)}));
}

TEST_F(EmployeesTest, SameCodeAndNamesInAnyLetterCaseAreRefusedButWildcardsMatchThemselves) {
    const QString id =
        add(employee(QStringLiteral("k1"), QStringLiteral("jan"), QStringLiteral("żak")));
    const int before = count(QStringLiteral("pracownicy"));

    EmployeeValues twin =
        employee(QStringLiteral("K1"), QStringLiteral("JAN"), QStringLiteral("ŻAK"));
    QString newId;
    // The duplicate check compares code, surname and first name together, and it runs before the
    // transaction opens, so nothing has to be rolled back.
    EXPECT_EQ(employees::InsertEmployee(twin, newId), -1099);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Podany pracownik istnieje już w bazie!")});
    EXPECT_EQ(count(QStringLiteral("pracownicy")), before);

    // The employee's own row does not count when he is saved again.
    alerts.clear();
    // An update passes its own id to the duplicate check, which adds "AND id_pra <> id" to the
    // query; without it no employee could be saved under an unchanged code and name.
    EXPECT_EQ(employees::UpdateEmployee(twin, id), 1);
    EXPECT_TRUE(alerts.empty());

    // "%" and "_" are letters of the code, not patterns that match "K1".
    add(employee(QStringLiteral("K%"), QStringLiteral("jan"), QStringLiteral("żak")));
    add(employee(QStringLiteral("_1"), QStringLiteral("jan"), QStringLiteral("żak")));
}

// Each case spoils one field of a valid record, so the messages can only come from that field. The
// checks run in a fixed order (required fields, duplicate, dictionaries, machines) and stop at the
// first failure.
TEST_F(EmployeesTest, RefusalsNameTheFieldOrDictionaryAndWriteNothing) {
    const struct {
        const char* label;
        std::function<void(EmployeeValues&)> change;
        QStringList expected;
    } cases[] = {
        {"code blank",
         [](EmployeeValues& v) { v.Code = QStringLiteral("  "); },
         {QStringLiteral("Pole 'Kod Pracownika' nie może być puste!")}},
        {"first name blank",
         [](EmployeeValues& v) { v.FirstName.clear(); },
         {QStringLiteral("Pole 'Imię' nie może być puste!")}},
        {"unknown voivodeship",
         [](EmployeeValues& v) { v.Voivodeship = QStringLiteral("Atlantyda"); },
         {QStringLiteral("Nie mogę odnaleźć danych o województwie!")}},
        {"unknown position",
         [](EmployeeValues& v) { v.Position = QStringLiteral("Kapitan"); },
         {QStringLiteral("Nie mogę odnaleźć danych o stanowisku!")}},
        {"unknown machine in the second row",
         [](EmployeeValues& v) {
             // The first row is valid and the second is not. All machines are looked up before the
             // first write, so even the valid row leaves nothing in pra2mas. Two messages are
             // expected: one from the look-up itself and one from the loop over the rows.
             v.Machines = {{QStringLiteral("T-1"), QStringLiteral("Tokarka"), QString()},
                           {QStringLiteral("X-9"), QStringLiteral("Prasa"), QString()}};
         },
         {QStringLiteral("Nie mogę odnaleźć maszyny!"),
          QStringLiteral("Nie mogę znaleźć maszyny w bazie!")}},
    };
    const int employeesBefore = count(QStringLiteral("pracownicy"));
    for (const auto& c : cases) {
        // Without this the expected list would also have to hold the messages of the earlier
        // cases.
        alerts.clear();
        EmployeeValues v =
            employee(QStringLiteral("N1"), QStringLiteral("Anna"), QStringLiteral("Nowak"));
        c.change(v);
        QString id;
        EXPECT_EQ(employees::InsertEmployee(v, id), -1099) << c.label;
        EXPECT_EQ(alertTexts(), c.expected) << c.label;
        EXPECT_EQ(count(QStringLiteral("pracownicy")), employeesBefore) << c.label;
        EXPECT_EQ(count(QStringLiteral("pra2mas")), 0) << c.label;
    }
}

TEST_F(EmployeesTest, UpdateRewritesMachinesKeepingRemarksAndLeavesImportedFieldsAlone) {
    EmployeeValues v = employee(QStringLiteral("P1"), QStringLiteral("Ewa"), QStringLiteral("Lis"));
    v.Machines = {{QStringLiteral("T-1"), QStringLiteral("Tokarka"), QStringLiteral("stare")}};
    const QString id = add(v);
    // Fills columns that UpdateEmployee does not write, in both tables, so that the later reads
    // can show they survived. The -1 in odp_p2m reads back as "True".
    exec(QStringLiteral("update pra2mas set uwagi_p2m = 'pilnować smarowania', odp_p2m = -1; "
                        "update pracownicy set miejsce_urodzenia_pra = 'Kraków', "
                        "id_woj_urodzenia_pra = 6, przyczyna_zwolnienia_pra = 'wypowiedzenie' "
                        "where id_pra = ") +
         id);

    // The new machine is listed before the old one on purpose. The rows read back still have T-1
    // first by id_p2m and with its remark, so its stored row must be kept and changed, not deleted
    // and inserted again.
    v.Machines = {{QStringLiteral("F-2"), QStringLiteral("Frezarka"), QStringLiteral("frez")},
                  {QStringLiteral("T-1"), QStringLiteral("Tokarka"), QStringLiteral("nowe")}};
    // An update stores the address trimmed but in the letter case given, unlike an insert.
    v.Email = QStringLiteral("ewa.lis@firma.pl");
    // An empty employment type falls back to 1, which is the fk_rzt expected below.
    v.EmploymentTypeId.clear();
    // The dismissal date is written only while this flag is set; otherwise the column becomes
    // NULL.
    v.Dismissed = true;
    v.DismissalDate = QDate(2024, 6, 30);
    EXPECT_EQ(employees::UpdateEmployee(v, id), 1);

    EXPECT_EQ(rows(QStringLiteral("select id_mas_p2m, czynnosci_p2m, uwagi_p2m, odp_p2m from "
                                  "pra2mas where id_pra_p2m = %1 order by id_p2m")
                       .arg(id)),
              (QStringList{QStringLiteral("%1|nowe|pilnować smarowania|True").arg(lathe),
                           QStringLiteral("%1|frez||False").arg(mill)}));
    EXPECT_EQ(rows(QStringLiteral("select miejsce_urodzenia_pra, id_woj_urodzenia_pra, "
                                  "przyczyna_zwolnienia_pra, email_pra, fk_rzt, data_zwolnienia "
                                  "from pracownicy where id_pra = ") +
                   id),
              QStringList{QStringLiteral("Kraków|6|wypowiedzenie|ewa.lis@firma.pl|1|2024-06-30")});

    // An emptied list leaves no assignment.
    v.Machines.clear();
    EXPECT_EQ(employees::UpdateEmployee(v, id), 1);
    EXPECT_EQ(count(QStringLiteral("pra2mas")), 0);
}

TEST_F(EmployeesTest, DeleteKeepsTheRepairsWithTheSystemEmployeeAsPerformer) {
    const QString id =
        add(employee(QStringLiteral("D1"), QStringLiteral("Adam"), QStringLiteral("Kos")));
    // One row in each table that the delete empties for the employee. The link to an accident,
    // wyp2pra, is left out because it makes the delete refuse; the second half of the test covers
    // it.
    const QStringList dependants{
        QStringLiteral("insert into uprawnienia (nazwa_upr, id_pra_upr) values ('SEP', %1)"),
        QStringLiteral("insert into pra2szk (id_pra_p2s, id_szk_p2s) values (%1, 1)"),
        QStringLiteral("insert into pra2pow (id_pra_p2p, id_pow_p2p) values (%1, 1)"),
        QStringLiteral("insert into pra2mas (id_pra_p2m, id_mas_p2m) values (%1, 1)"),
        QStringLiteral("insert into rejestr (id_pra_rej, id_mas_rej) values (%1, 1)")};
    for (const QString& sql : dependants)
        exec(sql.arg(id));
    const qint64 repair =
        insert(QStringLiteral("insert into naprawy (id_mas_nap, id_pra_nap) values (%1, %2)")
                   .arg(lathe)
                   .arg(id));

    EXPECT_EQ(employees::DeleteEmployee(id), 1);
    // The repair must survive with the system employee, id 1, in place of the deleted one.
    EXPECT_EQ(one(QStringLiteral("select id_pra_nap from naprawy where id_nap = %1").arg(repair)),
              QStringLiteral("1"));
    EXPECT_EQ(count(QStringLiteral("pracownicy"), QStringLiteral("id_pra = ") + id), 0);
    for (const char* table : {"uprawnienia", "pra2szk", "pra2pow", "pra2mas", "rejestr"})
        EXPECT_EQ(count(QString::fromLatin1(table)), 0) << table;
    // The register keeps the ids of deleted employees.
    EXPECT_EQ(count(QStringLiteral("pracownicyid"), QStringLiteral("id_pid = ") + id), 1);
    const int registered = count(QStringLiteral("pracownicyid"));

    // One named in an accident stays, and so does the accident's link to him.
    const QString injured =
        add(employee(QStringLiteral("D3"), QStringLiteral("Ewa"), QStringLiteral("Lis")));
    exec(
        QStringLiteral("insert into wyp2pra (id_pra_w2p, id_wyp_w2p) values (%1, 1)").arg(injured));
    alerts.clear();
    // A refusal gives 0, not -1: the accident is found before the transaction opens.
    EXPECT_EQ(employees::DeleteEmployee(injured), 0);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Nie można usunąć pracownika, który jest powiązany z "
                                         "wypadkiem. Można go oznaczyć jako nieaktywnego.")});
    EXPECT_EQ(count(QStringLiteral("pracownicy"), QStringLiteral("id_pra = ") + injured), 1);
    EXPECT_EQ(count(QStringLiteral("wyp2pra"), QStringLiteral("id_pra_w2p = ") + injured), 1);
}

TEST_F(EmployeesTest, DeleteRefusesTheSystemEmployeeAndRollsBackAFailedStatement) {
    // Employee 1 is the system employee, to whom the repairs of deleted employees are handed, so
    // deleting him must be refused.
    EXPECT_EQ(employees::DeleteEmployee(QStringLiteral("1")), 0);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można usunąć wybranego rekordu!")});

    const QString id =
        add(employee(QStringLiteral("D2"), QStringLiteral("Ola"), QStringLiteral("Kot")));
    // The trigger aborts the fifth of the eight statements. By then the repair has been handed
    // over and the entitlement deleted, so finding both unchanged afterwards proves the rollback.
    exec(QStringLiteral("insert into uprawnienia (nazwa_upr, id_pra_upr) values ('SEP', %1);"
                        "insert into pra2pow (id_pra_p2p, id_pow_p2p) values (%1, 1);"
                        "insert into naprawy (id_mas_nap, id_pra_nap) values (1, %1);"
                        "CREATE TEMP TRIGGER blokada BEFORE DELETE ON pra2pow BEGIN "
                        "SELECT RAISE(ABORT, 'blokada'); END")
             .arg(id));
    alerts.clear();
    EXPECT_EQ(employees::DeleteEmployee(id), -1);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Pracownik nie zostal poprawnie usunięty")});
    EXPECT_EQ(count(QStringLiteral("naprawy"), QStringLiteral("id_pra_nap = ") + id), 1);
    EXPECT_EQ(count(QStringLiteral("uprawnienia")), 1);
    EXPECT_EQ(count(QStringLiteral("pracownicy"), QStringLiteral("id_pra = ") + id), 1);

    // The last statement has its own spelling.
    exec(
        QStringLiteral("DROP TRIGGER blokada; CREATE TEMP TRIGGER blokada BEFORE DELETE ON "
                       "pracownicy BEGIN SELECT RAISE(ABORT, 'blokada'); END"));
    alerts.clear();
    // Now the first seven statements succeed and the eighth, on pracownicy itself, fails, so the
    // rollback has the most to restore.
    EXPECT_EQ(employees::DeleteEmployee(id), -1);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Pracownik nie został poprawnie usunięty")});
    EXPECT_EQ(count(QStringLiteral("uprawnienia")), 1);
}

// The text before the first blank is the surname and all the rest is the first name. The row
// without a surname is inserted by SQL because InsertEmployee refuses a blank one.
TEST_F(EmployeesTest, FindEmployeeIdByNameSplitsAtTheFirstBlankAndTakesNoPatterns) {
    const QString twoNames =
        add(employee(QStringLiteral("N1"), QStringLiteral("Jan Maria"), QStringLiteral("Nowak")));
    // A near match: a look-up that cut "Nowak Jan Maria" at the second blank, or took "J%" as a
    // pattern, would find this row.
    add(employee(QStringLiteral("N2"), QStringLiteral("Jan"), QStringLiteral("Nowak")));
    // Only a row without a surname answers a name without a blank.
    const QString single = QString::number(insert(QStringLiteral(
        "insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) values ('N3', 'NOWAK', '')")));
    // "Nowak Jan Maria" splits into "Nowak" and "Jan Maria". "Nowak" alone gives an empty surname,
    // so only N3 answers. The empty name returns "0" before any query.
    const struct {
        const char* name;
        QString expected;
    } cases[] = {
        {"Nowak Jan Maria", twoNames},
        {"nowak jan maria", twoNames},
        {"Nowak", single},  // no blank: the whole text is the first name
        {"%", QStringLiteral("0")},
        {"Nowak J%", QStringLiteral("0")},
        {"Kowalski Jan", QStringLiteral("0")},
        {"", QStringLiteral("0")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(employees::FindEmployeeIdByName(QString::fromUtf8(c.name)), c.expected) << c.name;
}

TEST_F(EmployeesTest, SaveOverAnotherWorkstationsChangeAsksFirst) {
    // Numbers the added employees, so that a second one does not meet the duplicate check with the
    // same code and surname.
    int n = 0;
    zelmtest::CheckedRecord person;
    person.add = [&] {
        ++n;
        return add(employee(QStringLiteral("W%1").arg(n), QStringLiteral("Jan"),
                            QStringLiteral("Nowak%1").arg(n)));
    };
    // Notes the row as loaded, so that the save can tell whether another workstation has changed
    // it since.
    person.load = [](const QString& id, core::SaveCheck& check) {
        check.remember(QStringLiteral("pracownicy"), QStringLiteral("id_pra"), id);
    };
    // The code and surname contain the id, which keeps them unique. They are needed to pass the
    // checks but are not written, as only opis_pra is named as changed; the dictionary id columns
    // are written regardless.
    person.save = [&](const QString& id, core::SaveCheck& check) {
        EmployeeValues v = employee(QStringLiteral("X") + id, QStringLiteral("Jan"),
                                    QStringLiteral("Zmiana") + id);
        v.Description = QStringLiteral("B");
        core::ColumnChanges changes;
        // The save gets its check through the changes; UpdateEmployee has no parameter of its own
        // for it.
        changes.setCheck(&check);
        changes.add(QStringLiteral("opis_pra"));
        return employees::UpdateEmployee(v, id, &changes);
    };
    person.valueSql = QStringLiteral("select opis_pra from pracownicy where id_pra = %1");
    person.otherUpdate = QStringLiteral("update pracownicy set opis_pra = 'A' where id_pra = %1");
    person.otherDelete = QStringLiteral("delete from pracownicy where id_pra = %1");
    // Must equal the text that save writes above, just as theirs must equal the one in
    // otherUpdate.
    person.mine = QStringLiteral("B");
    person.theirs = QStringLiteral("A");
    zelmtest::ExpectSaveAsksOverAnotherWorkstation(
        *this, db(), home.file(QStringLiteral("db/maszyny.mdb")), person);
}

// A save that meets another program's lock or a read-only file tells that cause once, never a
// false reason (a duplicate, a dictionary row or a machine not found), and writes nothing.
TEST_F(EmployeesTest, ADatabaseFaultIsToldByItsCauseAndWritesNothing) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    EmployeeValues stored =
        employee(QStringLiteral("K-1"), QStringLiteral("Jan"), QStringLiteral("Nowak"));
    const QString id = add(stored);
    const int people = count(QStringLiteral("pracownicy"));
    platform::db::Connection other;
    const std::vector<zelmtest::DatabaseFault> cases =
        zelmtest::LockedAndReadOnlyFaults(db(), other, path);
    const std::vector<zelmtest::FaultedSave> saves = newAndChangedSaves(stored, id);
    // Both saves must return -1099 under each fault. The callback then checks that no employee was
    // added, no machine assigned and the description "zmiana" not stored.
    zelmtest::ExpectEachSaveRefusedWithItsCause(
        cases, saves, -1099, *this, [&](const std::string& what) {
            EXPECT_EQ(count(QStringLiteral("pracownicy")), people) << what;
            EXPECT_EQ(count(QStringLiteral("pra2mas")), 0) << what;
            EXPECT_EQ(column(id, QStringLiteral("opis_pra")), QString()) << what;
        });
}

// The register of the employees' ids is written by one statement that keeps an id there
// already: under another program's lock or over a damaged page of the register it answers a
// failure with nothing shown (never "not registered"), and a save that meets it writes
// nothing and tells the cause once.
TEST_F(EmployeesTest, ARegisterNotWrittenIsAFailureAndStopsTheSave) {
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    EmployeeValues stored =
        employee(QStringLiteral("K-1"), QStringLiteral("Jan"), QStringLiteral("Nowak"));
    const QString id = add(stored);
    const int people = count(QStringLiteral("pracownicy"));
    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& c :
         zelmtest::LockedAndDamagedFaults(db(), other, path, "PRACOWNICYID")) {
        platform::db::forgetBusyWait();
        // Only messages from this position on belong to the current case, so earlier ones need not
        // be cleared.
        const qsizetype before = shown().size();
        // The fault is lifted before the messages are compared, and a failed EXPECT_EQ does not
        // leave the loop, so cure() is reached either way.
        c.fault();
        EXPECT_EQ(employees::RegisterEmployeeId(id), -1) << c.what;
        c.cure();
        EXPECT_EQ(shown().mid(before), QStringList()) << c.what;
    }
    platform::db::forgetBusyWait();
    // The id is registered already, so the statement finds nothing to insert; that still counts as
    // success, returns the id and leaves one row.
    EXPECT_EQ(employees::RegisterEmployeeId(id), id.toInt());
    EXPECT_EQ(count(QStringLiteral("pracownicyid"), QStringLiteral("id_pid = ") + id), 1);
    const int registered = count(QStringLiteral("pracownicyid"));

    const std::vector<zelmtest::FaultedSave> saves = newAndChangedSaves(stored, id);
    // Registration comes late in both saves: the insert has already added the employee, and the
    // update has written its columns and machines. The unchanged counts and the empty description
    // therefore show that this earlier work was rolled back.
    zelmtest::ExpectEachSaveRefusedWithItsCause(
        {zelmtest::DamagedInPlaceFault(db(), "PRACOWNICYID")}, saves, -1099, *this,
        [&](const std::string& what) {
            EXPECT_EQ(count(QStringLiteral("pracownicy")), people) << what;
            EXPECT_EQ(count(QStringLiteral("pracownicyid")), registered) << what;
            EXPECT_EQ(count(QStringLiteral("pra2mas")), 0) << what;
            EXPECT_EQ(column(id, QStringLiteral("opis_pra")), QString()) << what;
        });
}

}  // namespace
}  // namespace employeestest
