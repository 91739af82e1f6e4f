// Line inspections: the member inspections and the reminder written without a window, the
// editor with its tab, the line inspection of a request and the lines module's tab.
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "core/uConst.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/ui/GradientPanel.h"
#include "production/LineInspections.h"
#include "production/tests/ProductionTest.h"
#include "production/ufmPgrLst.h"
#include "production/ufmPgrPrzLst.h"
#include "production/ufrPgrEdc.h"
#include "repairs/RequestDispatch.h"

namespace lineinspectionstest {
namespace {

using production::TfrPgrEdc;

// Gives dates in the form in which the database keeps them, so the result can be pasted into SQL
// and compared with text read back.
QString day(const QDate& date) {
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Fixture around the line L-1 and its components: a machine P-1, a device W-1 of kind 1 and N-1 of
// kind 3. X-1 is a machine outside the line. A script set with editor() runs when a call opens the
// line inspection's editor, while reminders() and memberState() read back from the tables what a
// save wrote.
class LineInspectionsTest : public productiontest::ProductionTest {
protected:
    LineInspectionsTest() : ProductionTest(QStringLiteral("URM")) {}

    void SetUp() override {
        ProductionTest::SetUp();
        line = machine(QStringLiteral("L-1"), 2);
        press = machine(QStringLiteral("P-1"), 0);
        cart = machine(QStringLiteral("W-1"), 1);
        tool = machine(QStringLiteral("N-1"), 3);
        other = machine(QStringLiteral("X-1"), 0);
        // X-1 is left out so that the machine picker has something to hide: a machine that is not
        // part of the line.
        for (const QString& component : {press, cart, tool})
            addComponent(line, component);
    }
    void editor(const std::function<void(TfrPgrEdc&)>& script) { scriptEditor(script); }
    static production::TfmPgrPrzLst* members(TfrPgrEdc& e) {
        // The first detail tab holds the member inspections. The pointer is null if the tab has
        // another type, and it may be used only while the editor is open.
        return qobject_cast<production::TfmPgrPrzLst*>(e.Details[0].data());
    }
    // Reminders of the line inspection: "status|event|start|marked" each, in id order.
    QStringList reminders(int group) {
        QStringList rows;
        platform::db::Query q(&db());
        // In SQL, joining text with a null gives null for the whole row. The columns read here are
        // therefore expected to be filled, whereas memberState() replaces the done date, which may
        // be null, with the text NULL.
        q.setSql(QStringLiteral("select id_spo_pow || '|' || data_zdarzenia_pow || '|' || "
                                "data_start_pow || '|' || data_zaznaczenia_pow from powiadomienia "
                                "where id_tpo_pow = 22 and id_typ_pow = %1 order by id_pow")
                     .arg(group));
        q.open();
        while (!q.eof()) {
            rows << q.text(0);
            q.next();
        }
        return rows;
    }
    // The parts are type, planned date, done date and downtime in minutes: the values that a
    // member takes over from its line inspection.
    QString memberState(const QString& id) {
        return one(QStringLiteral("select id_tprz_prz || '|' || data_nastepnego_prz || '|' || "
                                  "coalesce(data_wyk_prz, 'NULL') || '|' || czas_pos_prz from "
                                  "przeglady where id_prz = ") +
                   id);
    }

    QString line, press, cart, tool, other;
};

TEST_F(LineInspectionsTest, NewLineInspectionReachesItsMembersAndKeepsOneReminder) {
    const QString type =
        exec(QStringLiteral("insert into typprzegladu (nazwa_tprz) values ('Roczny')"));
    QString pickerTitle;
    // Stands in for the list of inspection types. It notes the title it was called with, puts the
    // new type's id into the map and returns 1, which the editor takes as a choice made.
    core::ModuleServices().inspections.InspectionTypeList = [&](core::TStringMap* map, QWidget*) {
        pickerTitle = (*map)[QStringLiteral("_@TITLE#")];
        (*map)[QStringLiteral("ID_TPRZ")] = type;
        return 1;
    };
    // Today comes from the program's own clock, the same source as the dates the program fills in,
    // so that the comparisons do not depend on the system date.
    const QDate today = platform::clock::Today();
    const QDate planned = today.addDays(7);
    QStringList offered;
    QString shownLine, shownType, memberWhileOpen;
    int group = 0;
    editor([&](TfrPgrEdc& e) {
        EXPECT_EQ(e.paTitle->caption(), QStringLiteral("NOWY PRZEGLĄD LINI PRODUKCYJNEJ "));
        // A new line inspection already has its id while the editor is open. The members added
        // from the tab need it, as their rows point to it through id_pgr_prz.
        group = e.Id.toInt();
        shownLine = e.edLpr->text();
        shownType = e.edTpr->text();
        EXPECT_EQ(e.dtpDataPlan->date(), today);
        EXPECT_FALSE(e.dtpDataWyk->isChecked());
        EXPECT_EQ(e.seDp->value() + e.seGp->value() + e.seMp->value(), 0);
        EXPECT_EQ(e.spDni->value(), 1);
        EXPECT_FALSE(e.spDni->isHidden());
        ASSERT_NE(members(e), nullptr);
        // Machines and equipment of the line only; a cancelled pick adds nothing.
        pickMachine(QStringLiteral("P-1"), &offered);
        members(e)->lbDodaj->click();
        pickMachine(QStringLiteral("W-1"));
        members(e)->lbDodaj->click();
        // An empty code makes the picker end without a choice, so the third click on lbDodaj
        // leaves the list at two members.
        pickMachine(QString());
        members(e)->lbDodaj->click();
        EXPECT_EQ(members(e)->qMain->RecordCount(), 2);
        // The id of one member is kept so that the same row can be read again after each later
        // save.
        memberWhileOpen = members(e)->qMain->Text(0, QStringLiteral("id_prz"));
        e.sbTpr->click();
        EXPECT_EQ(pickerTitle.trimmed(), QStringLiteral("TYPY PRZEGLĄDÓW"));
        e.dtpDataPlan->setDate(planned);
        // 1 day, 2 hours and 3 minutes make 1440 + 120 + 3 = 1563 minutes, the downtime expected
        // in each member after the save.
        e.seDp->setValue(1);
        e.seGp->setValue(2);
        e.seMp->setValue(3);
        e.spDni->setValue(3);
        e.sbOK->click();
    });
    ASSERT_EQ(production::NewLineInspectionForLine(line.toInt()), group);
    EXPECT_EQ(shownLine, QStringLiteral("L-1"));
    // The name was read before the type was picked, so it shows the default, type 1, and not the
    // new "Roczny".
    EXPECT_EQ(shownType,
              one(QStringLiteral("select nazwa_tprz from typprzegladu where id_tprz = 1")));
    // N-1 belongs to the line but is of kind 3, and X-1 is a machine outside the line. Neither may
    // be offered.
    EXPECT_EQ(offered, (QStringList{"P-1", "W-1"}));
    // Added with today's dates, type 1 and contractor 1; after OK the line inspection's values.
    EXPECT_EQ(count(QStringLiteral("przeglady"),
                    QStringLiteral("id_pgr_prz = %1 and data_prz = '%2' and fk_knt = 1 and "
                                   "czas_prz = 0 and koszt_prz = 0")
                        .arg(group)
                        .arg(day(today))),
              2);
    // The save moves data_nastepnego_prz to the planned day, while data_prz, checked above, stays
    // on the day the member was added.
    EXPECT_EQ(memberState(memberWhileOpen),
              type + QLatin1Char('|') + day(planned) + QStringLiteral("|NULL|1563"));
    // Status 1 is an open reminder. Its event falls on the planned day, today + 7, its start 3
    // days earlier on today + 4, and its mark is set to yesterday.
    EXPECT_EQ(
        reminders(group),
        (QStringList{QStringLiteral("1|%1|%2|%3")
                         .arg(day(planned), day(planned.addDays(-3)), day(today.addDays(-1)))}));
    // The reminder is linked to the line itself and not to the machines inspected with it, and its
    // text carries the line's code and name.
    EXPECT_EQ(
        one(QStringLiteral("select opis_pow || '|' || m.id_mas_m2p from powiadomienia p "
                           "join mas2pow m on m.id_pow_m2p = p.id_pow where id_tpo_pow = 22")),
        QStringLiteral("Przegląd lini produkcyjnej (L-1) Nazwa L-1 Powiadomienie dodane "
                       "automatycznie.|") +
            line);

    // Done: the members get the done date and the reminder closes; undone: it opens again.
    const QDate done = today.addDays(8);
    editor([&](TfrPgrEdc& e) {
        EXPECT_EQ(e.paTitle->caption(), QStringLiteral("EDYCJA PRZEGLĄDU LINI PRODUKCYJNEJ"));
        // The lead in days can be chosen only for a new line inspection. Later saves must leave
        // the start of the existing reminder alone, which the shared event text below checks.
        EXPECT_TRUE(e.spDni->isHidden());
        EXPECT_TRUE(e.Label7->isHidden());
        EXPECT_EQ(e.seDp->value(), 1);
        EXPECT_EQ(e.seGp->value(), 2);
        EXPECT_EQ(e.seMp->value(), 3);
        e.dtpDataWyk->setChecked(true);
        e.dtpDataWyk->setDate(done);
        e.sbOK->click();
    });
    EXPECT_EQ(production::EditLineInspection(group), group);
    EXPECT_EQ(memberState(memberWhileOpen), type + QLatin1Char('|') + day(planned) +
                                                QLatin1Char('|') + day(done) +
                                                QStringLiteral("|1563"));
    const QString event = day(planned) + QLatin1Char('|') + day(planned.addDays(-3));
    // Closing changes the status to 2 and the mark to the planned day. The event and its start
    // keep their dates.
    EXPECT_EQ(reminders(group),
              (QStringList{QStringLiteral("2|") + event + QLatin1Char('|') + day(planned)}));
    editor([](TfrPgrEdc& e) {
        e.dtpDataWyk->setChecked(false);
        e.sbOK->click();
    });
    EXPECT_EQ(production::EditLineInspection(group), group);
    EXPECT_EQ(memberState(memberWhileOpen),
              type + QLatin1Char('|') + day(planned) + QStringLiteral("|NULL|1563"));
    // Opening the reminder again sets only the status back to 1. The mark stays on the planned day
    // and does not return to yesterday's date.
    EXPECT_EQ(reminders(group),
              (QStringList{QStringLiteral("1|") + event + QLatin1Char('|') + day(planned)}));
}

TEST_F(LineInspectionsTest, TheReminderIsMadeOnlyWhenNoneExistsAndTheInspectionIsNotDone) {
    const QDate plan(2030, 6, 10);
    // Inserts the line inspection directly, so it starts without the reminder that a save in the
    // editor would add. The planned day is 10 June 2030 and the done day, if wanted, 11 June.
    const auto group = [&](bool done) {
        return exec(QStringLiteral("insert into przeglady_grupy (id_mid_pgr, data_plan_pgr, "
                                   "data_wyk_pgr) values (%1, '%2', %3)")
                        .arg(line, day(plan),
                             done ? QStringLiteral("'2030-06-11'") : QStringLiteral("NULL")))
            .toInt();
    };
    // The three dates are deliberately far from anything computed for a plan in June, so a
    // reminder that was touched can be told from one left alone.
    const auto reminder = [&](int id) {
        exec(QStringLiteral("insert into powiadomienia (id_tpo_pow, id_typ_pow, id_spo_pow, "
                            "data_zdarzenia_pow, data_start_pow, data_zaznaczenia_pow) values "
                            "(22, %1, 1, '2030-01-01', '2030-01-01', '2030-01-01')")
                 .arg(id));
    };
    const QString untouched = QStringLiteral("1|2030-01-01|2030-01-01|2030-01-01");

    // Done and no reminder: none is made.
    const int doneWithout = group(true);
    // The result says what happened: 0 when no reminder was made, 1 when one was made, and -2 in
    // the next test when writing failed.
    EXPECT_EQ(production::SyncLineInspectionReminder(doneWithout, 1), 0);
    EXPECT_TRUE(reminders(doneWithout).isEmpty());

    // Two reminders of the same line inspection: neither changes, no third.
    const int twice = group(true);
    reminder(twice);
    reminder(twice);
    // The line inspection is done, which would close a single open reminder. With two of them it
    // is not clear which one is meant, and both stay as they were.
    EXPECT_EQ(production::SyncLineInspectionReminder(twice, 1), 0);
    EXPECT_EQ(reminders(twice), (QStringList{untouched, untouched}));

    // Another type's notification with the same record id does not count.
    const int foreign = group(false);
    exec(QStringLiteral("insert into powiadomienia (id_tpo_pow, id_typ_pow) values (1, %1)")
             .arg(foreign));
    // The other notification has type 1, not 22, so it is not taken for this line inspection's
    // reminder and a new one is made.
    EXPECT_EQ(production::SyncLineInspectionReminder(foreign, 2), 1);
    EXPECT_EQ(reminders(foreign).size(), 1);

    // An existing line inspection without one gets it on save, with a lead of 1 day.
    const int existing = group(false);
    editor([](TfrPgrEdc& e) {
        EXPECT_EQ(e.spDni->value(), 1);
        e.sbOK->click();
    });
    EXPECT_EQ(production::EditLineInspection(existing), existing);
    // Fatal, because the next line reads the first element and must not run on an empty list.
    ASSERT_EQ(reminders(existing).size(), 1);
    // Only the beginning is compared: a start on 9 June is the plan of 10 June less one day. The
    // last part depends on the day the test runs.
    EXPECT_TRUE(reminders(existing)[0].startsWith(QStringLiteral("1|2030-06-10|2030-06-09|")));
}

TEST_F(LineInspectionsTest, AReminderWhoseLinkCannotBeWrittenTakesTheSaveBack) {
    const int group = exec(QStringLiteral("insert into przeglady_grupy (id_mid_pgr, "
                                          "data_plan_pgr, czas_przestoju_pgr) values (%1, "
                                          "'2030-06-10', 15)")
                               .arg(line))
                          .toInt();
    // Lets the reminder itself be inserted and refuses the row in mas2pow that links it to the
    // line. The failure thus comes halfway, when there is already something to take back.
    exec(
        QStringLiteral("create temp trigger refuse_link before insert on mas2pow begin select "
                       "raise(abort, 'zablokowane'); end"));
    // Alone: neither the reminder nor its link.
    EXPECT_EQ(production::SyncLineInspectionReminder(group, 1), -2);
    EXPECT_TRUE(reminders(group).isEmpty());
    // In the editor's save: the line inspection keeps its values, the message comes after the
    // rollback.
    editor([](TfrPgrEdc& e) {
        // 45 replaces the stored 15 minutes in the editor. Reading 15 afterwards shows that the
        // line inspection's own update was rolled back together with the reminder.
        typeValue(e.seMp, 45);
        e.sbOK->click();
    });
    EXPECT_LE(production::EditLineInspection(group), 0);
    EXPECT_TRUE(reminders(group).isEmpty());
    EXPECT_EQ(one(QStringLiteral("select czas_przestoju_pgr from przeglady_grupy where id_pgr = ") +
                  QString::number(group)),
              QStringLiteral("15"));
    ASSERT_EQ(alertTexts(), QStringList{QStringLiteral(
                                "Nie można dodać powiadomienia o przeglądzie linii produkcyjnej. "
                                "Przegląd nie został zapisany.")});
    // The level is the one noted when the message appeared. It must be 0, since a message waiting
    // for the user inside a transaction would hold it open for as long as it is shown.
    EXPECT_EQ(alerts[0].transactionLevel, 0);
}

TEST_F(LineInspectionsTest, CancellingANewLineInspectionLeavesNothingBehind) {
    const int groups = count(QStringLiteral("przeglady_grupy"), QStringLiteral("1 = 1"));
    const int inspections = count(QStringLiteral("przeglady"), QStringLiteral("1 = 1"));
    // The inspection editor stands in as a save of a member's cost.
    int edited = 0;
    // Writes through the same database while the line inspection's editor is still open.
    // Cancelling must therefore take back changes made by an editor called from it as well as its
    // own.
    core::ModuleServices().inspections.EditInspection = [&](const QString& id, core::TStringMap*,
                                                            QWidget*) {
        ++edited;
        db().execute(QStringLiteral("update przeglady set koszt_prz = 50 where id_prz = ") + id);
        return id.toInt();
    };
    int openRows = 0;
    editor([&](TfrPgrEdc& e) {
        for (const char* code : {"P-1", "W-1"}) {
            pickMachine(QLatin1String(code));
            members(e)->lbDodaj->click();
        }
        members(e)->lbEdytuj->click();
        // Counted while the editor is open: the two members are really in the table before Cancel.
        // Equal counts afterwards then mean that rows were removed, not that they were never
        // written.
        openRows = count(QStringLiteral("przeglady"), QStringLiteral("id_pgr_prz = ") + e.Id);
        e.sbAnuluj->click();
    });
    // A cancelled editor returns no id, so the result is zero or less.
    EXPECT_LE(production::NewLineInspectionForLine(line.toInt()), 0);
    EXPECT_EQ(openRows, 2);
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(count(QStringLiteral("przeglady_grupy"), QStringLiteral("1 = 1")), groups);
    EXPECT_EQ(count(QStringLiteral("przeglady"), QStringLiteral("1 = 1")), inspections);
    EXPECT_EQ(count(QStringLiteral("powiadomienia"), QStringLiteral("id_tpo_pow = 22")), 0);
}

TEST_F(LineInspectionsTest, TheTabDeletesMembersReminderAndLinkOrNothingAtAll) {
    const int group = production::InsertLineInspection(line, QString());
    ASSERT_GT(group, 0);
    QStringList ids;
    // P-1 is added twice on purpose. The same machine may be a member more than once, and the tab
    // has to count inspections, giving 3, and not different machines.
    for (const QString& m : {press, cart, press})
        ids << QString::number(production::AddLineMachineInspection(group, m.toInt()));
    ASSERT_EQ(production::SyncLineInspectionReminder(group, 1), 1);
    // The reminder's id is noted before the deletion, so that its row and its link in mas2pow can
    // be looked for by number afterwards.
    const QString reminder =
        one(QStringLiteral("select id_pow from powiadomienia where id_tpo_pow = 22"));

    production::TfmLprMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->pcDetails->setCurrentIndex(production::TfmLprMain::TabInspections);
    // The tab is made current first, and only then is its list taken from Details.
    auto* list = qobject_cast<production::TfmPgrLst*>(
        frame->Details[production::TfmLprMain::TabInspections].data());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->qMain->RecordCount(), 1);
    EXPECT_EQ(list->qMain->Text(0, QStringLiteral("ILE_PRZ_SUM")), QStringLiteral("3"));

    // One member refused: its message after the rollback, nothing deleted.
    db().execute(
        QStringLiteral("create trigger keep before delete on przeglady when old.id_prz = ") +
        ids[2] + QStringLiteral(" begin select raise(abort, 'zablokowany'); end"));
    alerts.clear();
    list->lbUsun->click();
    ASSERT_GE(alerts.size(), 2u);
    EXPECT_EQ(alertTexts().value(0), QStringLiteral("Czy usunąć wybrany przegląd?"));
    // Starts at 1 because the first message is the question asked before the deletion begins.
    // Those after it report the refusal and must come when no transaction is open.
    for (std::size_t i = 1; i < alerts.size(); ++i)
        EXPECT_EQ(alerts[i].transactionLevel, 0) << alerts[i].text.toStdString();
    EXPECT_EQ(count(QStringLiteral("przeglady"), QStringLiteral("id_pgr_prz = %1").arg(group)), 3);
    // The link is still there as well: the refused member keeps the reminder's side of the
    // deletion from taking effect, not only the other members.
    EXPECT_EQ(count(QStringLiteral("mas2pow"), QStringLiteral("id_pow_m2p = ") + reminder), 1);
    EXPECT_EQ(list->qMain->RecordCount(), 1);

    db().execute(QStringLiteral("drop trigger keep"));
    // The same click now goes through, since only the trigger stood in the way. The line
    // inspection, its three members, the reminder and the link must all be gone together.
    list->lbUsun->click();
    EXPECT_EQ(list->qMain->RecordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("przeglady"), QStringLiteral("id_pgr_prz = %1").arg(group)), 0);
    EXPECT_EQ(count(QStringLiteral("przeglady_grupy"), QStringLiteral("id_pgr = %1").arg(group)),
              0);
    EXPECT_EQ(count(QStringLiteral("powiadomienia"), QStringLiteral("id_pow = ") + reminder), 0);
    EXPECT_EQ(count(QStringLiteral("mas2pow"), QStringLiteral("id_pow_m2p = ") + reminder), 0);
}

TEST_F(LineInspectionsTest, AnInspectionRequestOfALineOpensItsLineInspectionOnce) {
    const QString request =
        exec(QStringLiteral("insert into zgloszenie (id_mas_zgl, typ_zgl, data_biezaca_zgl) "
                            "values (%1, 1, '2024-03-04')")
                 .arg(line));
    int opened = 0;
    editor([&](TfrPgrEdc& e) {
        ++opened;
        EXPECT_EQ(e.edLpr->text(), QStringLiteral("L-1"));
        e.sbOK->click();
    });
    // The request concerns a line, so this opens the editor of a line inspection. None exists for
    // the request yet, so a new one is made and saved by the script.
    repairs::OpenRequestRepairOrInspection(request);
    EXPECT_EQ(opened, 1);
    const QString group =
        one(QStringLiteral("select id_pgr from przeglady_grupy where id_zgl_pgr = ") + request);
    // This text is what one() gives when the query finds nothing. The test stops here, because the
    // next query pastes the value in as an id.
    ASSERT_NE(group, QStringLiteral("<no row>"));
    EXPECT_EQ(one(QStringLiteral("select id_mid_pgr from przeglady_grupy where id_pgr = ") + group),
              line);

    // The second time the same one opens; asked directly for a new one: -1; no request: -2.
    QString edited;
    editor([&](TfrPgrEdc& e) {
        edited = e.Id;
        e.sbAnuluj->click();
    });
    // The request now has its line inspection, so the call opens that one for editing. Cancelling
    // it leaves the row in place.
    repairs::OpenRequestRepairOrInspection(request);
    EXPECT_EQ(edited, group);
    EXPECT_EQ(production::NewLineInspectionForRequest(request.toInt()), -1);
    // 100 more than the only request's id is a number that no request has. A missing request gives
    // -2, so the caller can tell it from one whose line inspection already exists, which gives -1.
    EXPECT_EQ(production::NewLineInspectionForRequest(request.toInt() + 100), -2);
    EXPECT_EQ(production::EditLineInspectionOfRequest(request.toInt() + 100), -1);
    // After both openings and the refused calls there is still a single line inspection for the
    // request.
    EXPECT_EQ(count(QStringLiteral("przeglady_grupy"), QStringLiteral("1 = 1")), 1);
}

}  // namespace
}  // namespace lineinspectionstest
