/*
 * Checks that accidents are stored, changed and read back correctly, by calling the storage
 * functions on a fresh database and looking at the rows they leave. The fixture seeds two machines
 * and two employees and offers a complete set of values that the tests alter field by field. An
 * insert hands back the new id through its second argument, and the updates and loads then take
 * that id. A refused write shows as -1099 together with the alert text gathered by the base
 * fixture.
 */
#include "employees/uLogWypadki.h"
#include "tests/support/FreshDatabaseTest.h"

namespace employeestest {
namespace {

using employees::AccidentEditor;
using employees::AccidentValues;

class AccidentsTest : public zelmtest::FreshDatabaseTest {
protected:
    // The base set-up runs first because the inserts need its database. The ids are kept as text,
    // since they are joined into SQL and compared with the text that rows() returns.
    void SetUp() override {
        FreshDatabaseTest::SetUp();
        press =
            QString::number(insert(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, "
                                                  "opis_mas) values ('P-1', 'Prasa', 'hala A')")));
        saw = QString::number(insert(
            QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('S-2', 'Piła')")));
        nowak =
            QString::number(insert(QStringLiteral("insert into pracownicy (kod_pra, imie_pra, "
                                                  "nazwisko_pra) values ('A', 'JAN', 'NOWAK')")));
        adamska = QString::number(insert(QStringLiteral(
            "insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) values ('B', 'EWA', "
            "'ADAMSKA')")));
    }

    // The values are valid as they stand, so a caller changes just what its case is about. Cause,
    // circumstances and the first note carry outer spaces, so that a test can see ' poślizg '
    // stored as 'poślizg'.
    AccidentValues accident(AccidentEditor editor = AccidentEditor::Machine) {
        AccidentValues v;
        v.Editor = editor;
        v.MachineId = press;
        v.MachineName = QStringLiteral("Prasa");
        v.Cause = QStringLiteral(" poślizg ");
        v.Circumstances = QStringLiteral("mokra posadzka ");
        v.Remarks = QString();
        v.Date = QDate(2024, 3, 5);
        v.Time = QTime(14, 30);
        v.Employees = {{nowak, QString(), QString(), QStringLiteral(" stłuczenie ")},
                       {adamska, QString(), QString(), QStringLiteral("świadek")}};
        return v;
    }

    // Ordering by the link row's own id gives the order of insertion, so expectations can list
    // people in the order of Employees.
    QStringList involved(const QString& id) {
        return rows(QStringLiteral("select id_pra_w2p, opis_w2p from wyp2pra where id_wyp_w2p = "
                                   "%1 order by id_w2p")
                        .arg(id));
    }

    QString press, saw, nowak, adamska;
};

TEST_F(AccidentsTest, InsertStoresTheAccidentTrimmedWithItsEmployees) {
    QString id;
    EXPECT_EQ(employees::InsertAccident(accident(), id), 1);
    // The null remarks come back as nothing between two bars, and date and time are stored as one
    // text with the seconds added: 14:30 becomes '14:30:00'.
    EXPECT_EQ(rows(QStringLiteral("select id_mas_wyp, przyczyna_wyp, okolicznosci_wyp, uwagi_wyp, "
                                  "data_wypadku_wyp from wypadki where id_wyp = ") +
                   id),
              QStringList{press + QStringLiteral("|poślizg|mokra posadzka||2024-03-05 14:30:00")});
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(involved(id), (QStringList{nowak + QStringLiteral("|stłuczenie"),
                                         adamska + QStringLiteral("|świadek")}));

    // Without employees only the accident is stored.
    AccidentValues alone = accident();
    // Another cause keeps this accident from being taken for a repeat of the first one.
    alone.Cause = QStringLiteral("upadek");
    alone.Employees.clear();
    QString second;
    EXPECT_EQ(employees::InsertAccident(alone, second), 1);
    EXPECT_TRUE(involved(second).isEmpty());
}

TEST_F(AccidentsTest, TheEditorsNameTheirOwnRequiredFields) {
    // The two editors name the same blank field differently: 'Przyczyna Wypadku' and 'Przyczyna'.
    // The second case lacks both machine and cause yet expects a single alert, so checking stops
    // at the machine.
    const struct {
        const char* label;
        AccidentEditor editor;
        QString machine;
        QString cause;
        QStringList expected;
    } cases[] = {
        {"machine editor, blank cause",
         AccidentEditor::Machine,
         QStringLiteral("1"),
         QStringLiteral("   "),
         {QStringLiteral("Pole 'Przyczyna Wypadku' nie może być puste!")}},
        {"module editor, no machine and no cause",
         AccidentEditor::Module,
         QString(),
         QString(),
         {QStringLiteral("Pole 'Nazwa Maszyny' nie może być puste!")}},
        {"module editor, blank cause",
         AccidentEditor::Module,
         QStringLiteral("1"),
         QStringLiteral(" "),
         {QStringLiteral("Pole 'Przyczyna' nie może być puste!")}},
    };
    for (const auto& c : cases) {
        alerts.clear();
        AccidentValues v = accident(c.editor);
        // The machine column only says whether there is one: a filled value is replaced by the
        // real id of the press.
        v.MachineId = c.machine.isEmpty() ? QString() : press;
        v.Cause = c.cause;
        QString id;
        EXPECT_EQ(employees::InsertAccident(v, id), -1099) << c.label;
        EXPECT_EQ(alertTexts(), c.expected) << c.label;
    }
    EXPECT_EQ(count(QStringLiteral("wypadki")), 0);
}

TEST_F(AccidentsTest, TheSameAccidentTwiceIsRefusedAndPatternsInTextsMatchThemselves) {
    QString id;
    AccidentValues v = accident();
    // Midnight is the edge value of the time: the repeat must be recognised with it too.
    v.Time = QTime(0, 0);
    EXPECT_EQ(employees::InsertAccident(v, id), 1);
    QString again;
    EXPECT_EQ(employees::InsertAccident(v, again), -1099);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Podany wypadek istnieje już w bazie!")});
    // Saving the stored accident does not count itself.
    EXPECT_EQ(employees::UpdateAccident(v, id), 1);

    // '%' is a wildcard in SQL LIKE. Used as a pattern, 'pośl%' would match the stored 'poślizg'
    // and the insert would be refused as a repeat.
    v.Cause = QStringLiteral("pośl%");
    EXPECT_EQ(employees::InsertAccident(v, again), 1);
}

TEST_F(AccidentsTest, UpdateMovesTheAccidentAndRewritesItsEmployees) {
    QString id;
    EXPECT_EQ(employees::InsertAccident(accident(AccidentEditor::Module), id), 1);
    AccidentValues v = accident(AccidentEditor::Module);
    v.MachineId = saw;
    v.MachineName = QStringLiteral("Piła");
    // The list given to an update is the whole new set: nowak is left out and must lose the link,
    // while adamska's note is replaced.
    v.Employees = {{adamska, QString(), QString(), QStringLiteral("poszkodowana")}};
    EXPECT_EQ(employees::UpdateAccident(v, id), 1);
    EXPECT_EQ(one(QStringLiteral("select id_mas_wyp from wypadki where id_wyp = ") + id), saw);
    EXPECT_EQ(involved(id), QStringList{adamska + QStringLiteral("|poszkodowana")});

    v.Employees.clear();
    EXPECT_EQ(employees::UpdateAccident(v, id), 1);
    EXPECT_TRUE(involved(id).isEmpty());
}

TEST_F(AccidentsTest, AFailedEmployeeRowLeavesNothing) {
    // The trigger stops only adamska, the second employee, so the failure comes after the first
    // one's turn. Empty tables afterwards show that the accident and its links are stored together
    // or not at all.
    exec(QStringLiteral("CREATE TEMP TRIGGER blokada BEFORE INSERT ON wyp2pra WHEN NEW.id_pra_w2p "
                        "= %1 BEGIN SELECT RAISE(ABORT, 'blokada'); END")
             .arg(adamska));
    QString id;
    EXPECT_EQ(employees::InsertAccident(accident(), id), -1099);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Nie mogę dodać pracownika z wypadku do bazy!")});
    EXPECT_EQ(count(QStringLiteral("wypadki")), 0);
    EXPECT_EQ(count(QStringLiteral("wyp2pra")), 0);
}

TEST_F(AccidentsTest, LoadReadsTheAccidentForEachEditor) {
    QString id;
    AccidentValues stored = accident();
    // Once trimmed, this entry repeats the first one, which the check of the involved employees
    // below relies on.
    stored.Employees.push_back({nowak, QString(), QString(), QStringLiteral("stłuczenie")});
    EXPECT_EQ(employees::InsertAccident(stored, id), 1);

    // No machine is given here: the load has to fill in its id, name and description itself.
    AccidentValues module;
    module.Editor = AccidentEditor::Module;
    EXPECT_TRUE(employees::LoadAccident(module, id));
    EXPECT_EQ(module.MachineId, press);
    EXPECT_EQ(module.MachineName, QStringLiteral("Prasa"));
    EXPECT_EQ(module.MachineDescription, QStringLiteral("hala A"));
    EXPECT_EQ(module.Cause, QStringLiteral("poślizg"));
    EXPECT_EQ(module.Date, QDate(2024, 3, 5));
    EXPECT_EQ(module.Time, QTime(14, 30));

    // The machine editor finds the accident only at its own machine.
    AccidentValues other;
    other.MachineId = saw;
    // The old text is there to show that a failed load empties the values instead of leaving them
    // as they were.
    other.Cause = QStringLiteral("stare");
    EXPECT_FALSE(employees::LoadAccident(other, id));
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie mogę znaleźć informacji o wypadku!")});
    EXPECT_TRUE(other.Cause.isEmpty());

    // The same employee with the same note is listed once, ordered by surname.
    const auto people = employees::LoadInvolvedEmployees(id);
    // The size is asserted, not just expected, because the lines below index both elements.
    ASSERT_EQ(people.size(), 2u);
    EXPECT_EQ(people[0].Surname, QStringLiteral("ADAMSKA"));
    EXPECT_EQ(people[1].EmployeeId, nowak);
    EXPECT_EQ(people[1].FirstName, QStringLiteral("JAN"));
    EXPECT_EQ(people[1].Note, QStringLiteral("stłuczenie"));
}

}  // namespace
}  // namespace employeestest
