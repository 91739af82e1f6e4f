// The checklists, the machine control card and the daily inspection card driven as a user
// through the services the machines module calls, with their prints.
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "core/NotReadText.h"
#include "core/TextLines.h"
#include "framework/uInterface.h"
#include "inspections/tests/InspectionsGuiTest.h"
#include "inspections/ufmKartaCodziennegoPrzegladuMas.h"
#include "inspections/ufmLKMas.h"
#include "inspections/ufmLKOcenaMas.h"
#include "inspections/ufrKartaCodziennegoPrn.h"
#include "inspections/ufrLKOEdc.h"
#include "inspections/ufrLKPrn.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ListReads.h"

namespace inspectionsgui {
namespace {

using namespace inspections;

// Drives the checklists, the control card and the daily card through the same ModuleServices
// callbacks the program uses, then compares the open window, the print and the rows in a fresh
// database. Questions go in by SQL, a service opens its window, and a check passed to openList
// works the controls while that window is open; what is asserted after openList is what stayed in
// the database and on disk. The fixture's queues of dialogs and alert answers are shared by these
// steps, so a reply has to be queued before the click that needs it.
class ChecklistsTest : public InspectionsGuiTest {
protected:
    void SetUp() override {
        InspectionsGuiTest::SetUp();
        // Both numbers are set, and to different texts, so that the print tests can tell which of
        // the two a given checklist shows.
        db().execute(
            QStringLiteral(
                "update maszyny set nr_inwentarzowy_mas = 'INW-7', nr_fabryczny_mas = 'FAB-9' "
                "where id_mas = ") +
            QString::number(machine));
        // A machine pick is answered without a window: the id and name go straight into the
        // caller's map. The name here is the bare "Tokarka", while a card opened by MAS_ID shows
        // "T-1(Tokarka)".
        core::ModuleServices().machines.MachineList = [this](core::TStringMap* map, QWidget*) {
            (*map)[QStringLiteral("ID_MAS")] = QString::number(machine);
            (*map)[QStringLiteral("NAZWA_MAS")] = QStringLiteral("Tokarka");
            return 1;
        };
        // Hands back the id without a name, so a card that then shows "Jan Kowalski" has looked
        // the name up in the database itself. That lookup is what the PRACOWNICY fault case
        // further down breaks.
        core::ModuleServices().employees.EmployeeList = [this](core::TStringMap* map, QWidget*) {
            (*map)[QStringLiteral("ID_PRA")] = QString::number(employee);
            return 1;
        };
    }

    // The starting questions out of the way, for tests that number their own.
    void clearQuestions() { db().execute(QStringLiteral("delete from listy_kontrolne")); }

    // The parameters come as id, kind, lp, but the columns as id, lp, rodzaj, hence the order of
    // the arg calls: question(6, 3, 2, ...) stores lp 2 and rodzaj 3. The text is pasted between
    // SQL quotes, so it must not contain an apostrophe.
    void question(int id, int kind, int lp, const QString& text) {
        db().execute(QStringLiteral("insert into listy_kontrolne (id, lp, rodzaj, pytanie, "
                                    "podst_praw1) values (%1, %2, %3, '%4', 'Dz.U. %1')")
                         .arg(id)
                         .arg(lp)
                         .arg(kind)
                         .arg(text));
    }

    // Opens a list through its service in the pick-list window; check runs inside it.
    template <class T>
    void openList(const core::ListService& service, core::TStringMap map,
                  const std::function<void(T&)>& check) {
        // Queued before the service is called, because the window is shown and closed within that
        // call. The same nesting lets check capture the test's locals by reference.
        dialogs.next([&](QDialog* d) {
            d->resize(1200, 700);
            auto* frame = d->findChild<T*>();
            ASSERT_NE(frame, nullptr);
            check(*frame);
            // Closes the window without accepting it, so anything found in the database afterwards
            // was written by the buttons or answers used in check, not by closing.
            d->reject();
        });
        service(&map, nullptr);
    }

    // Record numbers run from 1 to RecordCount and leave out the group rows. The sort makes the
    // result independent of the grid's order, while duplicates stay: two questions of kind 3 give
    // "3" twice.
    static QStringList kinds(const TxfmLst& list) {
        QStringList result;
        for (int rec = 1; rec <= list.tvMain->RecordCount(); ++rec)
            result << list.tvMain->FieldText(rec, QStringLiteral("RODZAJ"));
        result.sort();
        return result;
    }

    // Joins the texts of the pages with line breaks, so a phrase looked up with contains must lie
    // within one printed text; two neighbouring texts do not match as one phrase.
    static QString pageText(const platform::report::Document& doc) {
        QStringList texts;
        for (int page = 0; page < doc.pageCount(); ++page)
            texts << doc.pageTexts(page);
        return texts.join(QLatin1Char('\n'));
    }

    int documents() { return one(QStringLiteral("select count(*) from dokumenty")).toInt(); }
};

TEST_F(ChecklistsTest, ANewDatabaseHasQuestionsNumberedPerKindForTheThreeChecklists) {
    // Kinds 0 to 3 are the ones the three checklists show: K3 takes 0, K2 takes 1, and K1 takes 2
    // and 3 together.
    for (int kind = 0; kind <= 3; ++kind) {
        const QString where = QStringLiteral(" from listy_kontrolne where rodzaj = %1").arg(kind);
        const int count = one(QStringLiteral("select count(*)") + where).toInt();
        EXPECT_GE(count, 15) << kind;
        // Smallest, largest and distinct count together prove the numbers run from 1 without gaps
        // or repeats. With 15 questions the text must be "1-15-15"; a gap at 15 filled by 16 would
        // give "1-16-15", and a repeated 14 in place of 15 would give "1-14-14".
        EXPECT_EQ(one(QStringLiteral("select min(lp) || '-' || max(lp) || '-' || count(distinct "
                                     "lp)") +
                      where),
                  QStringLiteral("1-%1-%1").arg(count))
            << kind;
        // Counts the bad rows: a question or legal basis that is null, empty or blank, or an
        // answer already given. A null answer passes like an empty one, since null <> '' is not
        // true in SQL.
        EXPECT_EQ(one(QStringLiteral("select count(*)") + where +
                      QStringLiteral(" and (trim(coalesce(pytanie, '')) = '' or "
                                     "trim(coalesce(podst_praw1, '')) = '' or odpowiedz <> '')")),
                  QStringLiteral("0"))
            << kind;
    }
    // Kind 4 belongs to the machine control card, whose questions are added from the card itself,
    // so a new database holds none.
    EXPECT_EQ(one(QStringLiteral("select count(*) from listy_kontrolne where rodzaj = 4")),
              QStringLiteral("0"));
}

TEST_F(ChecklistsTest, EachChecklistListsItsKindsAndAnAnswerIsStoredAtOnce) {
    login(QStringLiteral("M"));
    clearQuestions();
    // The id is the kind plus one, so kinds 0 to 4 get ids 1 to 5. Question 6 below is then the
    // second of kind 3, which gives one group more than a single row.
    for (int kind = 0; kind <= 4; ++kind)
        question(kind + 1, kind, 1, QStringLiteral("Pytanie %1").arg(kind));
    question(6, 3, 2, QStringLiteral("Osłony"));
    // Kind 4 is in the table but in none of the expected lists, so a checklist that let the
    // control card's questions through would fail here.
    const std::pair<const char*, QStringList> cases[] = {
        {"K1", {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("3")}},
        {"K2", {QStringLiteral("1")}},
        {"K3", {QStringLiteral("0")}}};
    for (const auto& [key, expected] : cases) {
        openList<TfmLKMas>(core::ModuleServices().inspections.ChecklistList,
                           {{QStringLiteral("RODZAJ"), QLatin1String(key)}},
                           [&](TfmLKMas& list) { EXPECT_EQ(kinds(list), expected) << key; });
    }

    openList<TfmLKMas>(
        core::ModuleServices().inspections.ChecklistList, {{QStringLiteral("RODZAJ"), "K1"}},
        [&](TfmLKMas& list) {
            // Two groups, expanded: every question row is shown under its group row.
            QStringList shown;
            // Walks the rows as displayed, not the records. RecNoOfRow gives 0 for a group row,
            // which becomes "G", so three records in two groups must read as five rows with each
            // group row above its questions.
            for (int row = 0; row < list.tvMain->model()->rowCount(); ++row) {
                const int rec = list.tvMain->RecNoOfRow(row);
                shown << (rec ? list.tvMain->FieldText(rec, QStringLiteral("RODZAJ"))
                              : QStringLiteral("G"));
            }
            EXPECT_EQ(shown.join(QLatin1Char(',')), QStringLiteral("G,2,G,3,3")) << shown.size();
            // The group rows show the kind's caption alone, centred; groups closed by the user
            // open again with the next refresh.
            EXPECT_EQ(list.tvMain->gridModel()->groupText(0),
                      QStringLiteral("Wymagania inne (formalne) dla nowych maszyn wprowadzonych "
                                     "do obrotu"));
            EXPECT_TRUE(list.tvMain->GroupRowsCentred());
            EXPECT_FALSE(
                list.tvMain->ColumnVisible(list.tvMain->ColumnIndex(QStringLiteral("RODZAJ_TXT"))));
            // Collapsed, the grid shows just its two group rows; after the refresh it must be back
            // at 2 groups plus 3 questions, 5 rows.
            list.tvMain->FullCollapse();
            ASSERT_EQ(list.tvMain->model()->rowCount(), 2);
            list.RefreshList(0);
            // The refreshed rows arrive after RefreshList has returned, so the count is taken only
            // once the lists have finished loading.
            zelmtest::WaitForLists();
            EXPECT_EQ(list.tvMain->model()->rowCount(), 5);
            // No machine yet: preview and save only warn.
            list.SpeedButton1->click();
            list.SpeedButton2->click();
            // One warning from each button. The comparison takes in the whole list of alerts, so a
            // further message from either click would fail it too.
            EXPECT_EQ(alertTexts(), QStringList(2, QStringLiteral("Proszę wybrać maszynę!")));

            ASSERT_TRUE(list.tvMain->Locate(QStringLiteral("ID"), QStringLiteral("6")));
            // Choice 0 of the answer column is stored as the text "TAK". The database is read
            // while the window is still open and before any save, which shows that the click
            // itself writes the answer.
            EXPECT_TRUE(
                list.tvMain->ClickRadio(list.tvMain->RecNo(), QStringLiteral("ODPOWIEDZ"), 0));
            EXPECT_EQ(one(QStringLiteral("select odpowiedz from listy_kontrolne where id = 6")),
                      QStringLiteral("TAK"));

            list.sbMid->click();
            EXPECT_EQ(list.MachineId, QString::number(machine));
            EXPECT_EQ(list.edMid->text(), QStringLiteral("Tokarka"));
            // The reply for the preview window is queued first; this time a machine is chosen, so
            // the same button that only warned above opens the preview.
            dialogs.answer(0);  // the preview
            list.SpeedButton1->click();
            shoot(list.window(), QStringLiteral("checklist-k1"));

            // Refusing the confirmation must leave the documents table empty. The accepted save
            // after it is therefore the one that makes the single row read below.
            answers = {core::AlertNo};
            list.SpeedButton2->click();
            EXPECT_EQ(documents(), 0);
            answers = {core::AlertYes};
            list.SpeedButton2->click();
        });
    // The checklist has no employee to name, so the last part is empty. Without the coalesce a
    // null there would turn the whole concatenated text into null and hide the id and title as
    // well.
    EXPECT_EQ(
        one(QStringLiteral("select id_mas_dok || '|' || tytul_dok || '|' || "
                           "coalesce(dodal_dok, '') from dokumenty")),
        QString::number(machine) + QStringLiteral("|Lista kontrolna dla oceny nowych maszyn|"));
    // No condition is needed as there is one document. The row must point to a file that exists,
    // so saving has to write the file as well as the row.
    const QString path = one(QStringLiteral("select sciezka_dok from dokumenty"));
    EXPECT_TRUE(path.contains(QStringLiteral("lista_kontrolna"))) << path.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    // Answers belong to the database, not to a machine.
    EXPECT_EQ(one(QStringLiteral("select odpowiedz from listy_kontrolne where id = 6")),
              QStringLiteral("TAK"));
}

TEST_F(ChecklistsTest, ControlCardNumbersQuestionsAndKeepsAHandChosenEmployee) {
    clearQuestions();
    // With an empty table there is no highest value to continue from, and both the id and the
    // number start at 1.
    EXPECT_EQ(NextControlCardQuestion().id, QStringLiteral("1"));
    EXPECT_EQ(NextControlCardQuestion().lp, QStringLiteral("1"));
    // This row separates the two counters. Its id 40 pushes the next id to 41, because ids are
    // shared by all kinds, but its number 12 must not count: the next number follows the three
    // questions of kind 4 and is 4, not 13.
    question(40, 0, 12, QStringLiteral("Hamulce"));
    for (int lp = 1; lp <= 3; ++lp)
        question(10 + lp, 4, lp, QStringLiteral("Stan %1").arg(lp));
    EXPECT_EQ(NextControlCardQuestion().id, QStringLiteral("41"));
    EXPECT_EQ(NextControlCardQuestion().lp, QStringLiteral("4"));

    // The user gets an employee of her own, different from the one the pick returns, so the card's
    // first name and the hand-chosen one can be told apart.
    const int own = static_cast<int>(insert(QStringLiteral(
        "insert into pracownicy (imie_pra, nazwisko_pra) values ('Anna', 'Nowak')")));
    addUser(QStringLiteral("anna"), QStringLiteral("Anna-1"), QStringLiteral("M"), QString(), false,
            own);
    ASSERT_TRUE(loginAs(QStringLiteral("anna"), QStringLiteral("Anna-1")));

    openList<TfmLKOcenaMas>(
        core::ModuleServices().inspections.MachineControlCard,
        {{QStringLiteral("MAS_ID"), QString::number(machine)},
         {QStringLiteral("_@TITLE#"), QStringLiteral("Okresowa ocena stanu maszyny")}},
        [&](TfmLKOcenaMas& card) {
            EXPECT_EQ(card.edMid->text(), QStringLiteral("T-1(Tokarka)"));
            EXPECT_EQ(card.edAktualnyPrzebieg->text(), QStringLiteral("Aktualny przebieg: 0"));
            EXPECT_EQ(card.edPracownik->text(), QStringLiteral("Anna Nowak"));
            // Three rows of kind 4; the brakes question of kind 0 must not appear on this card.
            EXPECT_EQ(kinds(card), QStringList(3, QStringLiteral("4")));

            card.sbPra->click();
            EXPECT_EQ(card.edPracownik->text(), QStringLiteral("Jan Kowalski"));
            // The editor is opened by the add button and runs inside that click, so its handling
            // is queued beforehand. The number 4 is already filled in from
            // NextControlCardQuestion; only the text is typed.
            dialogs.next([](QDialog* d) {
                auto* editor = qobject_cast<TfrLKOEdc*>(d);
                ASSERT_NE(editor, nullptr);
                EXPECT_EQ(editor->edLp->text(), QStringLiteral("4"));
                editor->mePytanie->setPlainText(QStringLiteral("Czy osłony są kompletne?"));
                editor->sbOK->click();
            });
            card.sbDodaj->click();
            // The id and the kind were never typed: 41 and 4 come from the card, and a wrong kind
            // would put the new question on one of the checklists instead.
            EXPECT_EQ(one(QStringLiteral("select id || '|' || lp || '|' || rodzaj from "
                                         "listy_kontrolne where pytanie like 'Czy osłony%'")),
                      QStringLiteral("41|4|4"));
            zelmtest::WaitForLists();
            EXPECT_EQ(card.tvMain->RecordCount(), 4);
            // Adding a question reloads the list, and the reload must not put the logged-in user's
            // Anna Nowak back over the employee picked by hand.
            EXPECT_EQ(card.edPracownik->text(), QStringLiteral("Jan Kowalski"));

            ASSERT_TRUE(card.tvMain->Locate(QStringLiteral("ID"), QStringLiteral("41")));
            EXPECT_TRUE(
                card.tvMain->ClickRadio(card.tvMain->RecNo(), QStringLiteral("ODPOWIEDZ"), 1));
            card.meUwagi->setPlainText(QStringLiteral("Wyciek oleju"));
            card.dtpData->setDate(QDate(2026, 3, 4));
            core::TStringMap printed;
            // Collects what the print needs from the card's controls as they stand, here with the
            // date written year first. The whole map is compared, so a key added to or dropped
            // from the parameters has to be changed here as well.
            card.FillPrintParams(printed);
            EXPECT_EQ(printed,
                      (core::TStringMap{
                          {QStringLiteral("ID"), QString::number(machine)},
                          {QStringLiteral("FR_DATA"), QStringLiteral("2026-03-04")},
                          {QStringLiteral("FR_AKTUALNY_PRZEBIEG"),
                           QStringLiteral("Aktualny przebieg: 0")},
                          {QStringLiteral("FR_UWAGI"), QStringLiteral("Wyciek oleju")},
                          {QStringLiteral("FR_PRACOWNIK"), QStringLiteral("Jan Kowalski")}}));
            shoot(card.window(), QStringLiteral("control-card"));
            answers = {core::AlertYes};
            card.sbZapisz->click();

            // A question is deleted after its confirmation.
            ASSERT_TRUE(card.tvMain->Locate(QStringLiteral("ID"), QStringLiteral("11")));
            answers = {core::AlertYes};
            card.lbUsun->click();
            zelmtest::WaitForLists();
            EXPECT_EQ(card.tvMain->RecordCount(), 3);
            EXPECT_EQ(one(QStringLiteral("select count(*) from listy_kontrolne where id = 11")),
                      QStringLiteral("0"));
        });
    // Choice 1 is stored as "NIE", next to "TAK" for choice 0 in the checklist test.
    EXPECT_EQ(one(QStringLiteral("select odpowiedz from listy_kontrolne where id = 41")),
              QStringLiteral("NIE"));
    // The document is credited to the employee shown on the card, Jan Kowalski, although Anna is
    // the one logged in.
    EXPECT_EQ(
        one(QStringLiteral("select tytul_dok || '|' || dodal_dok from dokumenty")),
        QStringLiteral("Karta Kontrolna Maszyny - okresowa ocena stanu maszyny|Jan Kowalski"));
}

// What the control card reads after its opening, under another program's lock and over a
// damaged page: a question's number not read adds no question (no editor opens on blanks); a
// machine picked whose mileage is not read, the user's employee or a picked employee not read
// say so instead of a mileage of 0 or no one, and the card is then neither saved nor printed
// with "(nie odczytano)" for a value.
TEST_F(ChecklistsTest, ControlCardReadsNotReadAddNothingAndShowNoMileage) {
    ASSERT_TRUE(loginAs(QStringLiteral("ADMINISTRATOR"), shelltest::kAdminPassword));
    // Taken before any fault, as the count that must still hold after the add button has failed to
    // read a number.
    const int questions = one(QStringLiteral("select count(*) from listy_kontrolne")).toInt();
    platform::db::Connection other;
    const QString path = home.file(QStringLiteral("db/maszyny.mdb"));
    openList<TfmLKOcenaMas>(
        core::ModuleServices().inspections.MachineControlCard,
        {{QStringLiteral("MAS_ID"), QString::number(machine)}}, [&](TfmLKOcenaMas& card) {
            // One row of the table below: act runs while the table named here cannot be read,
            // check runs after the fault is cured. The add step sets notRead to false, because a
            // failed new question leaves the card's own values intact and saving is not refused
            // for it.
            struct Step {
                const char* what;
                const char* table;
                std::function<void()> act;
                std::function<void()> check;
                bool notRead = true;  // the card says so, and refuses its save and print
            };
            const QString refusal = QStringLiteral(
                "Część danych karty nie została odczytana z bazy danych. Proszę wybrać je "
                "ponownie.");
            // Presses save and print and expects the same refusal from both, with no new document.
            // "Yes" is prepared on purpose: if the card did ask and go on, the save would succeed
            // and be noticed. The answers are emptied at the end so that none is left for the next
            // case.
            const auto refused = [&](const std::string& what) {
                const int before = documents();
                alerts.clear();
                answers = {core::AlertYes};
                card.sbZapisz->click();
                card.sbPodglad->click();  // no preview comes
                answers.clear();
                EXPECT_EQ(documents(), before) << what;
                EXPECT_EQ(alertTexts(), QStringList(2, refusal)) << what;
            };
            const std::vector<Step> steps = {
                {"question added", "LISTY_KONTROLNE", [&] { card.sbDodaj->click(); },
                 [&] {
                     EXPECT_EQ(one(QStringLiteral("select count(*) from listy_kontrolne")).toInt(),
                               questions);
                 },
                 false},
                {"machine picked", "MASZYNY", [&] { card.sbMid->click(); },
                 [&] {
                     EXPECT_EQ(card.edAktualnyPrzebieg->text(),
                               QStringLiteral("Aktualny przebieg: (nie odczytano)"));
                     // The failed read must not reach the paper as a mileage either: the parameter
                     // may not end in ": 0", which a reader could not tell from a machine that has
                     // never run.
                     core::TStringMap printed;
                     card.FillPrintParams(printed);
                     EXPECT_FALSE(printed[QStringLiteral("FR_AKTUALNY_PRZEBIEG")].endsWith(
                         QStringLiteral(": 0")));
                 }},
                {"user's row", "UZYTKOWNICY", [&] { card.sbMid->click(); }, [] {}},
                {"employee picked", "PRACOWNICY", [&] { card.sbPra->click(); },
                 [&] { EXPECT_EQ(card.edPracownik->text(), core::NotReadText); }},
            };
            for (const Step& step : steps) {
                // Each step is repeated for every fault the helper returns for its table, on the
                // same open card, so a case starts from whatever the previous one left in the
                // fields.
                for (const zelmtest::DatabaseFault& c :
                     zelmtest::LockedAndDamagedFaults(db(), other, path, step.table)) {
                    const std::string what = std::string(step.what) + ", " + c.what;
                    alerts.clear();
                    platform::db::forgetBusyWait();
                    // The fault covers the action alone. It is cured before anything is checked,
                    // because check and refused read the same database and would otherwise fail
                    // for the wrong reason.
                    c.fault();
                    step.act();  // no editor comes (the fixture fails an unexpected dialog)
                    c.cure();
                    // Copied before refused runs, since that clears the alerts. The list must also
                    // be proved non-empty before back() is called on it.
                    const QStringList told = alertTexts();
                    ASSERT_FALSE(told.isEmpty()) << what;
                    EXPECT_TRUE(told.back().contains(c.phrase))
                        << what << ": " << told.join(" / ").toStdString();
                    step.check();
                    // By now the database can be read again, so the refusal shows that the card
                    // remembers the value it failed to get, and does not merely hit the fault a
                    // second time.
                    if (step.notRead)
                        refused(what);
                }
            }
        });
}

TEST_F(ChecklistsTest, AnEmptyQuestionNumberIsStoredAsNull) {
    login(QStringLiteral("M"));
    clearQuestions();
    // The _@VAL# entries preset columns of the new row: the editor is never given the kind or the
    // id by hand, yet the row ends up with rodzaj 4 and id 7.
    core::TStringMap map{{QStringLiteral("_@VAL#RODZAJ"), QStringLiteral("4")},
                         {QStringLiteral("_@VAL#ID"), QStringLiteral("7")}};
    dialogs.next([](QDialog* d) {
        auto* editor = qobject_cast<TfrLKOEdc*>(d);
        ASSERT_NE(editor, nullptr);
        editor->edLp->clear();
        editor->mePytanie->setPlainText(QStringLiteral("Bez numeru"));
        editor->sbOK->click();
    });
    // Opened on id "0", the editor adds a row, and the call hands back the id it was stored under,
    // the preset 7.
    EXPECT_EQ(Interface::EdcSimple<TfrLKOEdc>(QStringLiteral("0"), &map, nullptr), 7);
    // The coalesce makes the difference visible: a number stored as an empty text would give "|4",
    // a real null gives "NULL|4".
    EXPECT_EQ(one(QStringLiteral("select coalesce(lp, 'NULL') || '|' || rodzaj from "
                                 "listy_kontrolne where id = 7")),
              QStringLiteral("NULL|4"));
}

TEST_F(ChecklistsTest, DailyCardTakesOnlyMachineIdConditions) {
    // Two forms pass, a single id and a list of ids, and both come back in one spelling: " id_mas
    // in ( 3,4 , 5 ) " becomes "ID_MAS in ( 3, 4, 5 )". The whole text has to fit, so "ID_MAS = 1
    // or 1 = 1" gives an empty result despite its valid beginning, and one entry that is no number
    // drops the entire list.
    const std::pair<const char*, const char*> cases[] = {
        {"ID_MAS = 12", "ID_MAS = 12"},
        {" id_mas in ( 3,4 , 5 ) ", "ID_MAS in ( 3, 4, 5 )"},
        {"ID_MAS = 1 or 1 = 1", ""},
        {"ID_MAS in ( 1, x )", ""},
        {"1 = 1", ""},
        {"", ""}};
    for (const auto& [given, expected] : cases)
        EXPECT_EQ(DailyCardMachineCondition(QLatin1String(given)), QLatin1String(expected))
            << given;
}

TEST_F(ChecklistsTest, DailyCardMarksTheChosenMachinesAndSavesIntoMyDocuments) {
    login(QStringLiteral("M"));
    const qint64 third = insert(QStringLiteral(
        "insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas) values ('P-2', 'Prasa', 0)"));
    // A card left from an earlier opening.
    db().execute(QStringLiteral("insert into karta_codziennego_przegladu (id_mas_kcn) values (") +
                 QString::number(tool) + QStringLiteral(")"));
    // The documents tree must exist before the first save, because a line is only ever added to an
    // existing file.
    QFile docs(home.file(QStringLiteral("db/docs.txt")));
    ASSERT_TRUE(docs.open(QIODevice::WriteOnly));
    docs.write("Moje dokumenty\n");
    docs.close();

    openList<TfmKartaCodziennegoPrzegladuMas>(
        core::ModuleServices().inspections.DailyInspectionCard,
        {{QStringLiteral("ID"), QStringLiteral("ID_MAS in ( %1, %2 )").arg(machine).arg(third)},
         {QStringLiteral("_@TITLE#"), QStringLiteral("Karta codziennego przeglądu maszyn")}},
        [&](TfmKartaCodziennegoPrzegladuMas& card) {
            // Opening the card replaces the table's content: the row left for the other machine is
            // gone and the two ids of the condition are in. The inner select sorts them so they
            // can be compared as one text.
            EXPECT_EQ(one(QStringLiteral("select group_concat(id_mas_kcn) from (select id_mas_kcn "
                                         "from karta_codziennego_przegladu order by 1)")),
                      QStringLiteral("%1,%2").arg(machine).arg(third));
            ASSERT_EQ(card.tvMain->RecordCount(), 2);
            // The focus goes only to the marks and remarks: Tab from the last of them goes on to
            // the next machine's first.
            const auto focusedField = [&card] {
                return card.tvMain->gridModel()->columnFieldName(
                    card.tvMain->currentIndex().column());
            };
            card.tvMain->SetRecNo(1);
            EXPECT_EQ(focusedField(), QStringLiteral("STAN_TECH"));
            QStringList tabbed;
            // Starting at STAN_TECH of record 1, three presses go to DOPUSZCZENIE, to UWAGI and
            // then to STAN_TECH of record 2. sendEvent delivers the key before it returns, so the
            // focus can be read straight after it.
            for (int i = 0; i < 3; ++i) {
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QApplication::sendEvent(card.tvMain, &tab);
                tabbed << focusedField();
            }
            EXPECT_EQ(tabbed, (QStringList{QStringLiteral("DOPUSZCZENIE"), QStringLiteral("UWAGI"),
                                           QStringLiteral("STAN_TECH")}));
            EXPECT_EQ(card.tvMain->RecNo(), 2);
            // The Tab presses ended on the second record, so the machine to be marked is found
            // again by its code and its record number read anew.
            ASSERT_TRUE(card.tvMain->Locate(QStringLiteral("kod_mas"), QStringLiteral("T-1")));
            const int rec = card.tvMain->RecNo();
            // These two columns store the number of the choice, 1 and 2 here, unlike the checklist
            // answers, which are stored as words.
            EXPECT_TRUE(card.tvMain->ClickRadio(rec, QStringLiteral("STAN_TECH"), 1));
            EXPECT_TRUE(card.tvMain->ClickRadio(rec, QStringLiteral("DOPUSZCZENIE"), 2));
            // The remarks are typed into the cell; saving posts the open edit.
            const int row = card.tvMain->RowOfRecNo(rec);
            const int column = card.tvMain->gridModel()->columnOfField(QStringLiteral("UWAGI"));
            ASSERT_GE(column, 0);
            // The editor opened in a cell is a child of the grid's viewport, which is where it is
            // looked up. Setting its text does not close it, so "Luz" reaches the table only if
            // saving posts the open edit first.
            card.tvMain->edit(card.tvMain->gridModel()->index(row, column));
            auto* remarks = card.tvMain->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(remarks, nullptr);
            remarks->setText(QStringLiteral("Luz"));
            card.sbPra->click();
            EXPECT_EQ(card.edPracownik->text(), QStringLiteral("Jan Kowalski"));
            shoot(card.window(), QStringLiteral("daily-card"));

            answers = {core::AlertYes};
            card.sbZapisz->click();
            // Without the documents tree no line is written (and the file is not made).
            QFile::remove(home.file(QStringLiteral("db/docs.txt")));
            answers = {core::AlertYes};
            card.sbZapisz->click();
        });
    EXPECT_EQ(one(QStringLiteral("select stan_tech || '|' || dopuszczenie || '|' || uwagi from "
                                 "karta_codziennego_przegladu where id_mas_kcn = ") +
                  QString::number(machine)),
              QStringLiteral("1|2|Luz"));
    // A machine nobody marked keeps nulls. They must not become 0, because 0 is itself a choice
    // and would be printed as a mark.
    EXPECT_EQ(one(QStringLiteral("select coalesce(stan_tech, 'NULL') || coalesce(dopuszczenie, "
                                 "'NULL') from karta_codziennego_przegladu where id_mas_kcn = ") +
                  QString::number(third)),
              QStringLiteral("NULLNULL"));
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("db/docs.txt"))));
    // Exactly one error over two saves: the first found the tree and stayed quiet, the second
    // found it missing and named it without creating it.
    ASSERT_EQ(errorBoxes.size(), 1);
    EXPECT_TRUE(errorBoxes[0].contains(QStringLiteral("docs.txt")));
    const QStringList pdfs =
        QDir(home.file(QStringLiteral("reports")))
            .entryList({QStringLiteral("Karta_codziennego_przegadu_maszyn_*.pdf")});
    EXPECT_GE(pdfs.size(), 1);
}

TEST_F(ChecklistsTest, DailyCardLineIsAppendedToTheDocumentsTree) {
    const QString file = home.file(QStringLiteral("db/docs.txt"));
    // A missing tree is an error for the caller, and the attempt must not leave a new file behind.
    EXPECT_THROW(AddDailyCardToDocuments(file, QStringLiteral("s"), QStringLiteral("p")),
                 std::runtime_error);
    EXPECT_FALSE(QFile::exists(file));
    core::WriteTextLines(file, {QStringLiteral("Moje dokumenty"), QStringLiteral("\tstary")});
    AddDailyCardToDocuments(file, QStringLiteral("2026_01_02_03_04_05"),
                            QStringLiteral("C:/zelm/reports/Karta_codziennego_przegadu_maszyn_"
                                           "2026_01_02_03_04_05.pdf"));
    const QStringList lines = core::ReadTextLines(file);
    // The two earlier lines stay and the new one goes to the end.
    ASSERT_EQ(lines.size(), 3);
    // The first argument is the time stamp, which completes the title before "###"; the path
    // follows up to "@@@". The stamp is passed separately and not taken from the path, so the
    // caller must give the same one in both.
    EXPECT_EQ(
        lines.last(),
        QStringLiteral("Karta_codziennego_przegadu_maszyn_2026_01_02_03_04_05###C:/zelm/"
                       "reports/Karta_codziennego_przegadu_maszyn_2026_01_02_03_04_05.pdf@@@6"));
}

TEST_F(ChecklistsTest, PrintsShowTheirMachineNumbersAndHideEmptyBlocks) {
    login(QStringLiteral("M"));
    clearQuestions();
    // A question of kind 0, so it can appear on the K3 print but on neither of the other two.
    question(1, 0, 1, QStringLiteral("Pytanie K3"));
    db().execute(QStringLiteral("update listy_kontrolne set odpowiedz = 'NIE DOTYCZY'"));
    core::TStringMap none;
    const QString id = QString::number(machine);
    // Loads the machine first and prepares the pages after, as the report is built from the loaded
    // data. It also leaves a picture of the first page in the temp folder, named after the print's
    // object name, for looking at by eye.
    const auto text = [&](TfrBazowyPrn& print) {
        print.LoadById(id);
        const platform::report::Document doc = print.Prepare();
        const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
        QDir().mkpath(dir);
        doc.pageImage(0).save(dir + QLatin1Char('/') + print.objectName() + QStringLiteral(".png"));
        return pageText(doc);
    };
    TfrLKPrn k1(nullptr, &none);
    const QString t1 = text(k1);
    // The three checklists differ in the machine number they show: K1 the inventory number alone,
    // K2 both as "FAB-9/INW-7", K3 the factory number alone. The negative checks catch a print
    // that simply shows both.
    EXPECT_TRUE(t1.contains(QStringLiteral("INW-7")));
    EXPECT_FALSE(t1.contains(QStringLiteral("FAB-9")));
    TfrLK2Prn k2(nullptr, &none);
    EXPECT_TRUE(text(k2).contains(QStringLiteral("FAB-9/INW-7")));
    TfrLK3Prn k3(nullptr, &none);
    const QString t3 = text(k3);
    EXPECT_TRUE(t3.contains(QStringLiteral("FAB-9")));
    EXPECT_FALSE(t3.contains(QStringLiteral("INW-7")));
    EXPECT_TRUE(t3.contains(QStringLiteral("Pytanie K3")));

    // The remarks are empty here, so the heading "Uwagi" has to vanish along with its text. The
    // second print is built from the same map once the remarks are filled in and must show both.
    core::TStringMap card{
        {QStringLiteral("FR_DATA"), QStringLiteral("2026-01-02")},
        {QStringLiteral("FR_AKTUALNY_PRZEBIEG"), QStringLiteral("Aktualny przebieg: 120")},
        {QStringLiteral("FR_UWAGI"), QString()},
        {QStringLiteral("FR_PRACOWNIK"), QString()}};
    TfrLK4Prn k4(nullptr, &card);
    const QString t4 = text(k4);
    EXPECT_TRUE(t4.contains(QStringLiteral("FAB-9")));
    EXPECT_TRUE(t4.contains(QStringLiteral("Aktualny przebieg: 120")));
    EXPECT_TRUE(t4.contains(QStringLiteral("Data: 2026-01-02")));
    EXPECT_FALSE(t4.contains(QStringLiteral("Uwagi")));
    card[QStringLiteral("FR_UWAGI")] = QStringLiteral("Luz na wrzecionie");
    TfrLK4Prn withRemarks(nullptr, &card);
    const QString t4r = text(withRemarks);
    EXPECT_TRUE(t4r.contains(QStringLiteral("Uwagi")));
    EXPECT_TRUE(t4r.contains(QStringLiteral("Luz na wrzecionie")));

    core::TStringMap daily{{QStringLiteral("FR_DATA"), QStringLiteral("2026-01-02")},
                           {QStringLiteral("FR_DANE_FIRMY"), QString()},
                           {QStringLiteral("FR_PRACOWNIK"), QString()}};
    // The state is choice 0 and the permission choice 2, so the print must treat 0 as a mark and
    // not as nothing chosen.
    db().execute(QStringLiteral("insert into karta_codziennego_przegladu (id_mas_kcn, stan_tech, "
                                "dopuszczenie, uwagi) values (%1, 0, 2, 'Wyciek')")
                     .arg(machine));
    TfrKartaCodziennegoPrn dailyPrint(nullptr, &daily);
    const QString td = text(dailyPrint);
    // The two empty values are treated differently: the signature line stays, ready to be filled
    // in by hand, while the company block goes away with its heading.
    EXPECT_TRUE(td.contains(QStringLiteral("WYKONAŁ: ")));
    EXPECT_FALSE(td.contains(QStringLiteral("Dane firmy:")));
    EXPECT_TRUE(td.contains(QStringLiteral("Wyciek")));
    // One X for each of the two marks. The count runs over the whole text, so a capital X in any
    // caption, machine name or remark would upset it.
    EXPECT_EQ(td.count(QStringLiteral("X")), 2);
}

}  // namespace
}  // namespace inspectionsgui
