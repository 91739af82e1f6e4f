/*
 * Drives the media entry form and the media list through their widgets and checks what reaches the
 * database. Entries are opened by the module service with a script that fills the form and closes
 * it by OK or cancel, while pick lists are answered by handlers queued beforehand. The tests cover
 * the VAT arithmetic, the cost carried over to repairs and inspections, the refusals on saving,
 * and the list's filters and sums. Machine, repairs, inspection, employee and media kind come from
 * a setup shared by all tests.
 */
#include <QApplication>
#include <QButtonGroup>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <deque>

#include "contractors/tests/ContractorsShellTest.h"
#include "contractors/ufmMedMain.h"
#include "contractors/ufrMedEdc.h"
#include "core/DocumentSession.h"
#include "core/ModuleServices.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"

namespace mediaguitest {
namespace {

using contractors::TfmMedMain;
using contractors::TfrMedEdc;

class MediaGuiTest : public contractorstest::ContractorsShellTest {
protected:
    void SetUp() override {
        ContractorsShellTest::SetUp();
        setUpShell(QStringLiteral("C1"));
        // Stands in for the employee dialog: a click on the form's employee button gets this id
        // and "OK" at once. The lambda reads the employee field when it is called, so it may be
        // installed before the row is inserted below.
        core::ModuleServices().employees.EmployeePicker = [this](QWidget*) {
            return QStringList{QString::number(employee), QStringLiteral("OK")};
        };
        // The order of inserts follows the links: the kind needs the unit's id, and the repairs
        // and the inspection need the lathe's.
        unit = exec(QStringLiteral("insert into jednostki_miary (kod_jm) values ('kWh')"));
        kind = exec(QStringLiteral("insert into media_rodzaje (nazwa_mr, id_jm_mr) values "
                                   "('Prąd', %1)")
                        .arg(unit));
        employee =
            exec(QStringLiteral("insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) "
                                "values ('P1', 'Jan', 'Kowalski')"));
        lathe =
            exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('T-1', "
                                "'Tokarka')"));
        repairA = exec(QStringLiteral("insert into naprawy (id_mas_nap) values (%1)").arg(lathe));
        repairB = exec(QStringLiteral("insert into naprawy (id_mas_nap) values (%1)").arg(lathe));
        inspection =
            exec(QStringLiteral("insert into przeglady (id_mas_prz) values (%1)").arg(lathe));
    }
    double repairCost(qint64 id) {
        return one(QStringLiteral("select coalesce(koszt_nap, 0) from naprawy where id_nap = ") +
                   QString::number(id))
            .replace(QLatin1Char(','), QLatin1Char('.'))
            .toDouble();
    }
    double inspectionCost(qint64 id) {
        return one(QStringLiteral("select coalesce(koszt_prz, 0) from przeglady where id_prz = ") +
                   QString::number(id))
            .replace(QLatin1Char(','), QLatin1Char('.'))
            .toDouble();
    }
    // The next pick list chooses the row whose key column holds id.
    void choose(const char* key, qint64 id) {
        // This only queues the answer, so it has to be called before the click that opens the
        // list. Locate must find the row, otherwise OK would take whichever row happens to be
        // current.
        dialogs.next([key, id](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            ASSERT_TRUE(pick->List->qMain->Locate(QLatin1String(key), QString::number(id)));
            pick->sbOK->click();
        });
    }
    // Fills what every entry needs: the kind (with its unit), quantity, employee, net.
    void fill(TfrMedEdc& e, const QString& net) {
        // The unit is not set here: picking the kind brings it along, which the last check of the
        // refusal test relies on.
        choose("id_mr", kind);
        e.lbtRdz->click();
        e.edIlosc->setText(QStringLiteral("10"));
        e.LMDDockButton2->click();
        e.edNetto->setText(net);
    }
    // Opens the entry with the given id, "0" meaning a new one, and runs the script on the form.
    // The result is the entry's id after a save and 0 after a cancel. The script has to end with a
    // click on sbOK or sbAnuluj, and lists it opens are queued from inside it, after the form's
    // own handler has been taken.
    int edit(const QString& id, core::TStringMap* params,
             const std::function<void(TfrMedEdc&)>& script) {
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<TfrMedEdc*>(d);
            ASSERT_NE(e, nullptr);
            script(*e);
        });
        return core::CallModuleService(core::ModuleServices().contractors.EditMediaEntry, -9, id,
                                       params, static_cast<QWidget*>(form.get()));
    }

    // Row ids filled by SetUp. Both repairs and the inspection belong to the same lathe, so an
    // entry can move between them without changing its machine.
    qint64 unit = 0, kind = 0, employee = 0, lathe = 0, repairA = 0, repairB = 0, inspection = 0;
};

TEST_F(MediaGuiTest, VatFollowsNetRateAndTypedAmount) {
    edit(QStringLiteral("0"), nullptr, [](TfrMedEdc& e) {
        // Shown first because edVat is given the focus further down, and a hidden widget does not
        // receive it.
        e.show();
        EXPECT_EQ(e.cbStawka->currentText(), QStringLiteral("23"));
        e.edNetto->setText(QStringLiteral("100,00"));
        EXPECT_EQ(e.edVat->text(), QStringLiteral("23,00"));
        EXPECT_EQ(e.edBrutto->text(), QStringLiteral("123,00"));
        // The gross adds the VAT rounded to the grosz (3,105 shown as 3,11).
        e.edNetto->setText(QStringLiteral("13,50"));
        EXPECT_EQ(e.edVat->text(), QStringLiteral("3,11"));
        EXPECT_EQ(e.edBrutto->text(), QStringLiteral("16,61"));
        e.edNetto->setText(QStringLiteral("100,00"));
        // Choosing a rate recomputes the VAT from the net amount, so rate 0 brings the gross back
        // to the net 100,00.
        e.cbStawka->setCurrentText(QStringLiteral("0"));
        EXPECT_EQ(e.edVat->text(), QStringLiteral("0,00"));
        EXPECT_EQ(e.edBrutto->text(), QStringLiteral("100,00"));
        e.edVat->setFocus();
        QApplication::processEvents();
        // Selecting the old text makes the typed "10" replace "0,00" instead of being inserted
        // into it.
        e.edVat->selectAll();
        shelltest::ShellTest::typeText(e.edVat, QStringLiteral("10"));
        // An amount typed by hand no longer follows from one rate, so the rate box switches to its
        // mixed entry and the gross becomes 100 + 10.
        EXPECT_EQ(e.cbStawka->currentText(), QStringLiteral("Różne stawki"));
        EXPECT_EQ(e.edBrutto->text(), QStringLiteral("110,00"));
        // With mixed rates a new net amount leaves the typed VAT alone and changes the gross only:
        // 200 + 10 = 210,00. At 23 percent the VAT would have become 46,00.
        e.edNetto->setText(QStringLiteral("200"));
        EXPECT_EQ(e.edVat->text(), QStringLiteral("10"));
        EXPECT_EQ(e.edBrutto->text(), QStringLiteral("210,00"));
        e.sbAnuluj->click();
    });
}

TEST_F(MediaGuiTest, CostsOfRepairsAndInspectionsFollowEverySave) {
    // The parameter presets the entry's repair link, as when the form is opened from a repair. The
    // form then shows the repair's number, takes the machine T-1 from it and starts as a local
    // entry, button 0.
    core::TStringMap fromRepair{{QStringLiteral("_@VAL#ID_NAP_MED"), QString::number(repairA)}};
    const double before = repairCost(repairA);
    const int id = edit(QStringLiteral("0"), &fromRepair, [&](TfrMedEdc& e) {
        EXPECT_EQ(e.edPrz->text(), QString::number(repairA));
        EXPECT_EQ(e.edMas->text(), QStringLiteral("T-1"));
        EXPECT_EQ(e.rgRodzaj->checkedId(), 0);
        fill(e, QStringLiteral("120,50"));
        e.sbOK->click();
    });
    ASSERT_GT(id, 0);
    // The repair's cost grows by the entry's net value, 120,50, and not by the gross.
    EXPECT_DOUBLE_EQ(repairCost(repairA), before + 120.5);

    // Moved to repair B in one save.
    edit(QString::number(id), nullptr, [&](TfrMedEdc& e) {
        // The second action of the button's menu opens the list of repairs, while a plain click on
        // the button, used further down, opens the inspections.
        choose("id_nap", repairB);
        e.sbNapPrz->menu()->actions().at(1)->trigger();
        e.sbOK->click();
    });
    // One save has to correct both sides: the old repair loses the 120,50 and the new one gains
    // it. Updating only the new link would count the cost twice.
    EXPECT_DOUBLE_EQ(repairCost(repairA), before);
    EXPECT_DOUBLE_EQ(repairCost(repairB), 120.5);

    // Moved to the inspection: the repair link goes.
    edit(QString::number(id), nullptr, [&](TfrMedEdc& e) {
        choose("id_prz", inspection);
        e.sbNapPrz->click();
        e.sbOK->click();
    });
    EXPECT_DOUBLE_EQ(repairCost(repairB), 0);
    EXPECT_DOUBLE_EQ(inspectionCost(inspection), 120.5);
    // The 'x' stands for NULL, so the test can tell a cleared link from an empty result.
    EXPECT_EQ(one(QStringLiteral("select coalesce(id_nap_med, 'x') from media")),
              QStringLiteral("x"));

    // A cancelled outer document restores the costs with the entry.
    {
        // The form's save runs inside this session, so it becomes final only with the outer
        // document. The block ends the session before the last checks read the database.
        core::DocumentSession outer;
        edit(QString::number(id), nullptr, [&](TfrMedEdc& e) {
            // Turning the entry global hides the machine panel and, on saving, clears both the
            // machine and the inspection link, so the inspection's cost falls to 0. isVisibleTo
            // asks about the panel's own state, whether or not the form is on screen.
            e.rgRodzaj->button(1)->click();
            EXPECT_FALSE(e.paMaszyna->isVisibleTo(&e));
            e.sbOK->click();
        });
        EXPECT_DOUBLE_EQ(inspectionCost(inspection), 0);
        EXPECT_EQ(one(QStringLiteral("select coalesce(id_mas_med, 'x') || coalesce(id_prz_med, "
                                     "'x') from media")),
                  QStringLiteral("xx"));
        // Takes back the entry and the inspection's cost together, so neither can be left
        // disagreeing with the other.
        outer.cancel();
    }
    EXPECT_DOUBLE_EQ(inspectionCost(inspection), 120.5);
    EXPECT_EQ(one(QStringLiteral("select id_prz_med from media")), QString::number(inspection));
}

TEST_F(MediaGuiTest, ChecksRefuseWithTheirTextsAndAGlobalEntrySavesWithoutMachine) {
    struct Case {
        const char* name;
        std::function<void(TfrMedEdc&)> spoil;
        QString expected;
    };
    // Each case spoils one thing in an otherwise complete entry, so the text that appears can be
    // put down to that one check.
    const Case cases[] = {
        {"quantity 0", [](TfrMedEdc& e) { e.edIlosc->setText(QStringLiteral("0")); },
         QStringLiteral("Proszę wprowadzić ilość!")},
        {"value 0", [](TfrMedEdc& e) { e.edNetto->setText(QStringLiteral("0")); },
         QStringLiteral("Proszę określić wartość!")},
        {"no unit", [](TfrMedEdc& e) { e.cbJm->setCurrentIndex(-1); },
         QStringLiteral("Proszę wybrać jednostkę miary!")},
        {"no employee", [](TfrMedEdc& e) { e.Values[QStringLiteral("ID_PRA_MED")] = QString(); },
         QStringLiteral("Proszę wybrać pracownika wprowadzającego!")},
        {"local without machine", [](TfrMedEdc& e) { e.rgRodzaj->button(0)->click(); },
         QStringLiteral("Proszę wybrać maszynę/osprzęt!")},
        {"end before start",
         [](TfrMedEdc& e) {
             e.dtpDataOd->setDate(QDate(2024, 5, 2));
             e.dtpDataDo->setDate(QDate(2024, 5, 1));
         },
         QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        EXPECT_EQ(edit(QStringLiteral("0"), nullptr,
                       [&](TfrMedEdc& e) {
                           fill(e, QStringLiteral("50"));
                           // The spoiling comes after fill, which would otherwise overwrite the
                           // quantity, value, unit or employee again.
                           c.spoil(e);
                           e.sbOK->click();
                           // A refused save keeps the form open with what was entered, so the
                           // script has to cancel it, and that gives the result 0.
                           EXPECT_TRUE(e.isVisible());
                           e.sbAnuluj->click();
                       }),
                  0);
        EXPECT_EQ(alertTexts(), QStringList{c.expected});
        EXPECT_EQ(one(QStringLiteral("select count(*) from media")), QStringLiteral("0"));
    }
    const int id = edit(QStringLiteral("0"), nullptr, [&](TfrMedEdc& e) {
        // A new entry of the module starts as "Media globalne".
        EXPECT_EQ(e.rgRodzaj->checkedId(), 1);
        fill(e, QStringLiteral("50"));
        e.sbOK->click();
    });
    EXPECT_GT(id, 0);
    // The machine is NULL, shown as 'x', and the unit is the one that came with the kind.
    EXPECT_EQ(one(QStringLiteral("select coalesce(id_mas_med, 'x') || id_jm_med from media")),
              QStringLiteral("x") + QString::number(unit));
}

TEST_F(MediaGuiTest, ModuleListsByKindAndEntryDateWithSums) {
    const QDate today = platform::clock::Today();
    // The first day of the program's current month, which is also the date the list's "from"
    // filter starts with. Taking it from the program's clock keeps the test independent of the day
    // it runs on.
    const QDate first(today.year(), today.month(), 1);
    // Writes a row directly, without the form. The machine is passed as SQL text so that "NULL"
    // stays unquoted, and %3 appears twice, giving the net and gross columns the same amount.
    const auto entry = [&](const QString& machine, const QDate& day, const char* net) {
        exec(QStringLiteral("insert into media (id_mr_med, id_jm_med, ilosc_med, wartosc_med, "
                            "wartosc_brutto_med, id_pra_med, id_mas_med, "
                            "data_wprowadzenia_med) values (%1, %2, 2, %3, %3, %4, %5, '%6')")
                 .arg(kind)
                 .arg(unit)
                 .arg(QLatin1String(net))
                 .arg(employee)
                 .arg(machine, day.toString(Qt::ISODate)));
    };
    entry(QStringLiteral("NULL"), first, "10");
    entry(QString::number(lathe), first, "20.5");
    // A day before the first falls in the previous month, so this is the one row the date filter
    // should drop.
    entry(QString::number(lathe), first.addDays(-1), "30");
    form->WczytajModul(1800);
    auto* frame = qobject_cast<TfmMedMain*>(form->CurrentModule);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->qMain->RecordCount(), 3);
    // The footer sums all three rows: 10 + 20,5 + 30 = 60,50.
    EXPECT_TRUE(frame->tvMain->FooterText(6).endsWith(QStringLiteral("60,50")));
    // Button 1 keeps global entries, meaning the one row without a machine. Button 0 below brings
    // back both sorts.
    frame->rgTyp->button(1)->click();
    EXPECT_EQ(frame->qMain->RecordCount(), 1);
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("GLOBALNE_TXT")), QStringLiteral("Globalne"));
    frame->rgTyp->button(0)->click();

    frame->pnlFiltrowanie->ChangeState();
    frame->dtpOd->setChecked(true);
    EXPECT_EQ(frame->dtpOd->date(), first);
    // The date filter takes effect with this button, and the two rows dated on the first remain,
    // so the starting day itself is included.
    frame->SpeedButton2->click();
    EXPECT_EQ(frame->qMain->RecordCount(), 2);
    // Toggling the panel back and applying again drops the date limit, although the test leaves
    // dtpOd checked: the date counts only while the panel is switched on.
    frame->pnlFiltrowanie->ChangeState();
    frame->SpeedButton2->click();
    EXPECT_EQ(frame->qMain->RecordCount(), 3);

    // Grouping splits the rows under headings but must not change the grand total. Pending events
    // are handled first, so that the grid has settled before its footer is read.
    frame->tvMain->GroupBy(QStringLiteral("GLOBALNE_TXT"));
    QApplication::processEvents();
    EXPECT_TRUE(frame->tvMain->FooterText(6).endsWith(QStringLiteral("60,50")));
}

}  // namespace
}  // namespace mediaguitest
