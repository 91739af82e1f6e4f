// The inspection editor: labour cost of the performers, the sum and the downtime, a request
// as the source, rights over the done date and the costs, saving new and existing
// inspections with their follow-ups.
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>

#include "inspections/tests/InspectionsGuiTest.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"

namespace inspectionsgui {
namespace {

using inspections::TfrPrzeglad;

// Works the inspection editor as a user would: openEditor with "0" starts a new inspection and
// with an id loads a stored one, then boxes are filled, buttons clicked, and the result read from
// the controls or the database. The letters passed to login are the user's rights and decide what
// the editor lets him change, so they come before the editor is opened. Prepared answers and
// dialog replies belong to the fixture and must be set before the click that raises the question.
class InspectionEditorTest : public InspectionsGuiTest {};

// Fills the days, hours and minutes of one performer's row. Rows count from 0, and the boxes take
// text, as if typed.
void setTimes(TfrPrzeglad& e, int row, const QString& d, const QString& h, const QString& m) {
    e.seDO[row]->setText(d);
    e.seGO[row]->setText(h);
    e.seMO[row]->setText(m);
}

TEST_F(InspectionEditorTest, TickingAPerformerAddsHisCostAndUntickingNeverGoesBelowZero) {
    login(QStringLiteral("RS"));
    auto e = openEditor(QStringLiteral("0"));
    e->sbWyk[0]->click();
    ASSERT_EQ(e->edWyk[0]->text(), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(e->PerformerIds[0], QString::number(employee));
    setTimes(*e, 0, QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("30"));
    e->edKwotaPra[0]->setText(QStringLiteral("10"));
    // The labour is set to 0 so that the sums below are due to this row alone.
    e->edKosztRobocizny->setText(QStringLiteral("0"));

    e->ckCzPO[0]->click();
    // The amount 10 is included in the 1070. The other 1060 is for 1 day, 2 hours and 30 minutes:
    // 26.5 hours at 40, with a day of 24 hours.
    EXPECT_DOUBLE_EQ(amount(e->edKosztRobocizny->text()), 1070.0);
    // A ticked row is locked, so unticking takes off the same 1070 that ticking added. If the
    // times could change in between, the labour would no longer return to 0.
    EXPECT_FALSE(e->seDO[0]->isEnabled());
    EXPECT_FALSE(e->edKwotaPra[0]->isEnabled());
    e->ckCzPO[0]->click();
    EXPECT_DOUBLE_EQ(amount(e->edKosztRobocizny->text()), 0.0);
    EXPECT_TRUE(e->seDO[0]->isEnabled());

    // A row worth 1070 taken off a labour of 500 leaves 0, not a negative labour.
    e->Loading = true;
    // With Loading set, the box becomes ticked without the row's cost being added, as when a
    // stored inspection is loaded. The next click therefore unticks it and takes 1070 from the
    // 500.
    e->ckCzPO[0]->setChecked(true);
    e->Loading = false;
    e->edKosztRobocizny->setText(QStringLiteral("500"));
    e->ckCzPO[0]->click();
    EXPECT_DOUBLE_EQ(amount(e->edKosztRobocizny->text()), 0.0);

    // A negative labour stays as it is.
    e->edKosztRobocizny->setText(QStringLiteral("-5"));
    // This click ticks the row and the next one unticks it again; the labour stays at -5 both
    // times, and the box is left unticked for the last case.
    e->ckCzPO[0]->click();
    EXPECT_DOUBLE_EQ(amount(e->edKosztRobocizny->text()), -5.0);
    e->ckCzPO[0]->click();

    // Without times the row adds its amount.
    e->edKosztRobocizny->setText(QStringLiteral("0"));
    setTimes(*e, 0, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"));
    e->edKwotaPra[0]->setText(QStringLiteral("25"));
    e->ckCzPO[0]->click();
    EXPECT_DOUBLE_EQ(amount(e->edKosztRobocizny->text()), 25.0);
}

TEST_F(InspectionEditorTest, AnUnknownPerformerIsAskedForARateAndCancellingAddsNothing) {
    login(QStringLiteral("RS"));
    auto e = openEditor(QStringLiteral("0"));
    // The name is typed and not picked, so no employee stands behind it whose rate could be used.
    e->edWyk[1]->setText(QStringLiteral("Obcy Ktoś"));
    setTimes(*e, 1, QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("0"));
    e->edKwotaPra[1]->setText(QStringLiteral("15"));
    QString asked;
    // The question comes up inside the click on the box, so its reply is queued first. The texts
    // are copied out while the dialog exists and are checked once it has closed.
    dialogs.next([&](QDialog* d) {
        asked = zelmtest::dialogTexts(d);
        d->done(QDialog::Rejected);
    });
    e->ckCzPO[1]->click();
    EXPECT_TRUE(asked.contains(QStringLiteral("Wpisz stawkę za roboczogodzinę dla: Obcy Ktoś")))
        << asked.toStdString();
    // Cancelling the rate drops the whole row: the amount of 15, which needs no rate, is not added
    // either.
    EXPECT_DOUBLE_EQ(amount(e->edKosztRobocizny->text()), 0.0);
}

// A new inspection's amounts start at zero as every amount of the program is written: with
// the system's decimal separator.
TEST_F(InspectionEditorTest, ANewInspectionsAmountsStartAsZeroWithTheSystemSeparator) {
    login(QStringLiteral("RS"));
    auto e = openEditor(QStringLiteral("0"));
    const QString zero =
        QStringLiteral("0") + platform::db::decimalSeparator() + QStringLiteral("00");
    // The texts are compared and not the amounts, because "0", "0.00" and "0,00" would all pass as
    // the number zero.
    for (TXEdit* box :
         {e->edKosztCzesci, e->edKosztRobocizny, e->edWartFak, e->edMed, e->xedKosztWaluta}) {
        EXPECT_EQ(box->text(), zero) << box->objectName().toStdString();
    }
}

TEST_F(InspectionEditorTest, SumLeavesOutTheForeignCostAndTheDowntimeFollowsTheInspectionTime) {
    login(QStringLiteral("RS"));
    auto e = openEditor(QStringLiteral("0"));
    e->edKosztCzesci->setText(QStringLiteral("100"));
    e->edKosztRobocizny->setText(QStringLiteral("50.5"));
    e->edMed->setText(QStringLiteral("20"));
    e->edWartFak->setText(QStringLiteral("0"));
    e->xedKosztWaluta->setText(QStringLiteral("999"));
    e->sbKosztSuma->click();
    // Parts 100, labour 50.5, the third cost 20 and the invoice 0 make 170.5; the 999 in foreign
    // currency is left out.
    EXPECT_DOUBLE_EQ(amount(e->xedKosztPrz->text()), 170.5);

    // The downtime is first given a value of its own, 1 hour, to show that a change of the
    // inspection time overwrites it with 3.
    e->seGp->setText(QStringLiteral("1"));
    e->seG->setText(QStringLiteral("3"));
    EXPECT_EQ(QStringList({e->seDp->text(), e->seGp->text(), e->seMp->text()}),
              QStringList({QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0")}));

    // Once the inspection belongs to a line inspection, the downtime stops following: the time
    // goes to 5 hours and the downtime keeps its 3.
    e->LineInspectionId = QStringLiteral("4");
    e->seG->setText(QStringLiteral("5"));
    EXPECT_EQ(e->seGp->text(), QStringLiteral("3"));
}

TEST_F(InspectionEditorTest, ARequestPresetsMachineAndPerformersAndAnUnknownOneIsNone) {
    login(QStringLiteral("RS"));
    // The request names two performers, and only the first is a known employee. The second must
    // leave an empty name, the id "0" and locked time boxes, not a name without an employee behind
    // it.
    const qint64 request = insert(
        QStringLiteral("insert into zgloszenie (id_mas_zgl, nr_zgloszenia_zgl, wykonujacy1_zgl, "
                       "wykonujacy2_zgl) values (%1, 17, 'Kowalski Jan', 'Nikt Taki')")
            .arg(machine));
    core::TStringMap params{{QStringLiteral("ID_ZGL"), QString::number(request)}};
    auto e = openEditor(QStringLiteral("0"), &params);
    EXPECT_EQ(e->laZgl->text(), QStringLiteral(" Na podstawie zgłoszenia nr 17"));
    EXPECT_FALSE(e->laZgl->isHidden());
    // The machine is given by the request, so the button for choosing another one is hidden.
    EXPECT_TRUE(e->sbSzukajMaszyny->isHidden());
    EXPECT_EQ(e->edMaszyna->text(), QStringLiteral("Tokarka"));
    EXPECT_EQ(e->MachineRow.value(0), QString::number(machine));
    EXPECT_EQ(e->edWyk[0]->text(), QStringLiteral("Kowalski Jan"));
    EXPECT_EQ(e->PerformerIds[0], QString::number(employee));
    EXPECT_EQ(e->edWyk[1]->text(), QString());
    EXPECT_EQ(e->PerformerIds[1], QStringLiteral("0"));
    EXPECT_FALSE(e->seDO[1]->isEnabled());

    // A request that does not exist is treated as none: the label is hidden, the machine can be
    // chosen again, and RequestId falls back to "0" so that 999 is not kept as a source.
    core::TStringMap unknown{{QStringLiteral("ID_ZGL"), QStringLiteral("999")}};
    auto none = openEditor(QStringLiteral("0"), &unknown);
    EXPECT_TRUE(none->laZgl->isHidden());
    EXPECT_FALSE(none->sbSzukajMaszyny->isHidden());
    EXPECT_EQ(none->RequestId, QStringLiteral("0"));
    EXPECT_TRUE(none->edMaszyna->text().isEmpty());
}

TEST_F(InspectionEditorTest, WithoutRightsHAndSTheDoneDateIsFixedAndTheCostsAreKept) {
    login(QStringLiteral("R"));
    const int id = inspection(QStringLiteral("'2024-03-01'"), QStringLiteral("'2024-03-02'"));
    auto e = openEditor(QString::number(id));
    EXPECT_TRUE(e->ckWyk->isChecked());
    EXPECT_FALSE(e->ckWyk->isEnabled());
    EXPECT_FALSE(e->dtpDataWyk->isEnabled());
    // This user cannot see the costs, yet saving must not blank them. The query after the save
    // checks that the stored 12.5 and 300.0 came through unchanged.
    EXPECT_FALSE(e->pcDetails->isTabVisible(e->pcDetails->indexOf(e->tsKoszty)));
    EXPECT_TRUE(e->spDni->isHidden());
    e->sbOK->click();  // "Czy chcesz zapisać zmiany?" answered "Tak"
    EXPECT_EQ(e->ResultId, id);
    EXPECT_EQ(one(QStringLiteral("select koszt_czesci_prz || '|' || koszt_rob_prz from przeglady")),
              QStringLiteral("12.5|300.0"));
    EXPECT_EQ(dateOf(one(QStringLiteral("select data_wyk_prz from przeglady"))), QDate(2024, 3, 2));

    // A planned one: ticking the box fixes the done date at today.
    const int planned = inspection(QStringLiteral("'2030-01-01'"));
    auto p = openEditor(QString::number(planned));
    p->ckWyk->click();
    EXPECT_FALSE(p->dtpDataWyk->isHidden());
    EXPECT_FALSE(p->dtpDataWyk->isEnabled());
}

TEST_F(InspectionEditorTest, SavingAsDoneClosesTheReminderAndNoKeepsTheRow) {
    login(QStringLiteral("RSH"));
    // Counted from the program's own clock, so the planned date stays ahead of the day the editor
    // works with.
    const QDate planned = platform::clock::Today().addDays(30);
    auto e = openEditor(QStringLiteral("0"));
    e->sbSzukajMaszyny->click();
    ASSERT_EQ(e->edMaszyna->text(), QStringLiteral("Tokarka"));
    e->dtpNastepnyPrzeglad->setPickerDate(planned);
    e->spDni->setValue(7);
    e->sbOK->click();
    ASSERT_GT(e->ResultId, 0) << alertTexts().join(QLatin1Char('/')).toStdString();
    const QString id = QString::number(e->ResultId);
    // A warning of 7 days puts the reminder's start 7 days before the planned date, which is 23
    // days from today here.
    EXPECT_EQ(dateOf(one(QStringLiteral("select data_start_pow from powiadomienia where "
                                        "id_typ_pow = ") +
                         id)),
              planned.addDays(-7));

    // "Nie" closes without saving and hands back no id.
    auto no = openEditor(id);
    no->ckWyk->click();
    answers = {2};
    no->sbOK->click();
    EXPECT_EQ(no->ResultId, 0);
    // The box was ticked before "Nie" was chosen, so the row still having no done date proves that
    // nothing was written.
    EXPECT_EQ(one(QStringLiteral("select count(*) from przeglady where data_wyk_prz is null")),
              QStringLiteral("1"));

    auto done = openEditor(id);
    done->ckWyk->click();
    // Set after the tick, since ticking puts in today's date. With right H the date can be
    // changed, and it is this one, not today's, that the reminder gets as its closing date.
    done->dtpDataWyk->setPickerDate(QDate(2024, 5, 6));
    done->sbOK->click();
    EXPECT_EQ(done->ResultId, id.toInt());
    EXPECT_EQ(one(QStringLiteral("select id_spo_pow from powiadomienia where id_typ_pow = ") + id),
              QStringLiteral("2"));
    EXPECT_EQ(dateOf(one(QStringLiteral("select data_zaznaczenia_pow from powiadomienia where "
                                        "id_typ_pow = ") +
                         id)),
              QDate(2024, 5, 6));
}

TEST_F(InspectionEditorTest, AMissingTypeStopsTheLoadingWithItsMessage) {
    login(QStringLiteral("RS"));
    const int id = inspection(QStringLiteral("'2024-03-01'"));
    // Foreign keys are switched off for the one update, as the database would otherwise refuse a
    // type 77 that does not exist. Switching them on again does not check rows already stored, so
    // the broken row stays for the editor to meet.
    db().execute(QStringLiteral("pragma foreign_keys = off"));
    db().execute(QStringLiteral("update przeglady set id_tprz_prz = 77"));
    db().execute(QStringLiteral("pragma foreign_keys = on"));
    auto e = openEditor(QString::number(id));
    EXPECT_TRUE(alertTexts().contains(QStringLiteral("Nie mogę odnaleźć typu przeglądu!")));
    // The empty machine box shows that loading ended at the missing type and did not go on to fill
    // in the rest.
    EXPECT_TRUE(e->edMaszyna->text().isEmpty());
}

}  // namespace
}  // namespace inspectionsgui
