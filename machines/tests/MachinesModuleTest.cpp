// The machines module as a user meets it: opening it, the colours, the filter and the
// search, the tabs, the card opened from it and the delete of the bookmarked machines.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <functional>

#include "core/DatabaseBusy.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "machines/MachineForms.h"
#include "machines/MaszynyFrameUnit.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "machines/tests/MachinesGuiFixture.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/BusyFailures.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/ListReads.h"

namespace {

// The tests insert rows with machine(), open the module and drive the frame's own widgets, then
// read the outcome from the dataset, the grid or the database. The order of inserting and opening
// matters: a row inserted after open() is missing from the list held until a refresh runs, and
// several tests use that to tell whether a query took place. Messages and dialogs are collected or
// answered through the fixture's alerts, answers and dialogs.
class MachinesModuleTest : public machinestest::GuiTest {
protected:
    // Opens the module with its side-panel button.
    TMaszynyFrame* open() { return openModule(); }
    // Reads the records held by the dataset, not the rows of the grid. The result says which
    // machines are listed but nothing of their order; a test of the order has to read the grid's
    // model.
    static QStringList codes(TMaszynyFrame* f) {
        QStringList list;
        for (int row = 0; row < f->qMasMaszyny->RecordCount(); ++row)
            list << f->qMasMaszyny->Text(row, QStringLiteral("kod_mas"));
        // Sorted so that expected lists can be written alphabetically, whatever order the list was
        // read in.
        list.sort();
        return list;
    }
    // The combo keeps the field name as item data, so the column is found by field and not by its
    // caption. It is chosen before the text is set, because setting the text already narrows the
    // list by the column chosen at that moment.
    static void searchBy(TMaszynyFrame* f, const QString& field, const QString& text) {
        f->xcbSzukaj->setCurrentIndex(f->xcbSzukaj->findData(field));
        f->xeditSzukaj->setText(text);
    }
    // The background painted in the middle of the right edge of a cell of the main list.
    static QColor cellColour(TMaszynyFrame* f, const QString& code) {
        auto* grid = f->dbgMaszyny;
        int row = -1;
        // Record numbers run from 1 to RecordCount() inclusive, while the model's rows are a
        // separate numbering; RowOfRecNo() translates between them.
        for (int recNo = 1; recNo <= grid->RecordCount(); ++recNo) {
            if (grid->FieldText(recNo, QStringLiteral("kod_mas")) == code)
                row = grid->RowOfRecNo(recNo);
        }
        const QRect cell = grid->visualRect(grid->model()->index(row, 2));
        // Grabbing the viewport paints it, so the colour is the one really drawn, with the current
        // row's shade included. visualRect() answers in viewport coordinates, which is why the
        // viewport is grabbed and not the whole grid.
        const QImage image = grid->viewport()->grab().toImage();
        // QRect::right() is the last pixel inside the cell, so the sample lies two pixels further
        // in.
        return image.pixelColor(cell.right() - 2, cell.center().y());
    }
};

TEST_F(MachinesModuleTest, OpensWithColouredRowsTheDetailsAndTheMachinesTabs) {
    // Each machine stands for one case of the list: ZGL has a request not done, NAP a repair not
    // done, ZWYKLA only a location. WYC has a withdrawal date and LINIA is of kind 2, and both
    // must be missing from the opened list; OSP, of kind 1, must be in it.
    const QString requested = machine(QStringLiteral("ZGL"));
    db().execute("insert into ZGLOSZENIE (ID_MAS_ZGL, WYKONANO_ZGL) values (" + requested + ", 0)");
    const QString repaired = machine(QStringLiteral("NAP"));
    db().execute("insert into NAPRAWY (id_mas_nap, wykonano_nap, data_uszkodzenia_nap) values (" +
                 repaired + ", 'NIE', '2024-01-02')");
    const QString plain = machine(QStringLiteral("ZWYKLA"));
    db().execute("insert into LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok) values (" + plain +
                 ", 'Hala A', 'Tak')");
    machine(QStringLiteral("WYC"), 0, QStringLiteral("data_wyc_mas"),
            QStringLiteral("'2024-01-01'"));
    machine(QStringLiteral("LINIA"), 2);
    machine(QStringLiteral("OSP"), 1);

    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    // Shown as a window of its own: the main window's first show would start the program.
    f->setParent(nullptr);
    f->resize(1280, 760);
    f->show();
    // The cells have to be laid out and painted before colours can be sampled, so the pending show
    // and resize events are handled first.
    QApplication::processEvents();

    EXPECT_EQ(codes(f), QStringList({"NAP", "OSP", "ZGL", "ZWYKLA"}));
    // The current row is painted in a shade of its own, so OSP is made current to keep the three
    // measured rows in their ordinary colours. ZGL shows the difference: (220, 90, 94) here and
    // (220, 74, 78) once it is the current row.
    ASSERT_TRUE(f->dbgMaszyny->Locate(QStringLiteral("kod_mas"), QStringLiteral("OSP")));
    EXPECT_EQ(cellColour(f, QStringLiteral("NAP")), QColor(255, 255, 0));
    EXPECT_EQ(cellColour(f, QStringLiteral("ZGL")), QColor(220, 90, 94));
    // Two backgrounds are accepted for a machine without a request or repair, so the check does
    // not depend on which of them its row gets.
    const QColor plainColour = cellColour(f, QStringLiteral("ZWYKLA"));
    EXPECT_TRUE(plainColour == Qt::white || plainColour == QColor(237, 239, 249))
        << plainColour.name().toStdString();
    ASSERT_TRUE(f->dbgMaszyny->Locate(QStringLiteral("kod_mas"), QStringLiteral("ZGL")));
    EXPECT_EQ(cellColour(f, QStringLiteral("ZGL")), QColor(220, 74, 78)) << "current row";
    // The first tab follows the machine.
    auto* locations = f->findChild<platform::grid::TXDBGrid*>(QStringLiteral("dbgLokalizacja"));
    ASSERT_TRUE(f->dbgMaszyny->Locate(QStringLiteral("kod_mas"), QStringLiteral("ZWYKLA")));
    // The detail lists are read after the move to another machine, not within it, so a count is
    // meaningful only after this wait.
    zelmtest::WaitForLists();
    EXPECT_EQ(locations->RecordCount(), 1);
    ASSERT_TRUE(f->dbgMaszyny->Locate(QStringLiteral("kod_mas"), QStringLiteral("NAP")));
    zelmtest::WaitForLists();
    // NAP has no location; a 1 here would mean that the rows of ZWYKLA had stayed in the list.
    EXPECT_EQ(locations->RecordCount(), 0);
    // Only the active tab's list is open.
    f->pcMaszyny->setCurrentWidget(f->Sheet(QStringLiteral("tsNaprawy")));
    auto* repairs = f->findChild<platform::grid::TXDBGrid*>(QStringLiteral("dbgNaprawy"));
    zelmtest::WaitForLists();
    EXPECT_EQ(repairs->RecordCount(), 1);
    EXPECT_FALSE(f->Tabs.first().query->Active());
    EXPECT_FALSE(f->pcMaszyny->isTabVisible(17));
    // Every tab's list opens on its own, following the current machine.
    for (int i = 0; i < f->Tabs.size(); ++i) {
        // The index in Tabs is used as the page index too, so the two must keep the same order.
        // For each page all the queries are checked, which catches one left open by the page
        // before as well as one that failed to open. Entries without a query are skipped.
        f->pcMaszyny->setCurrentIndex(i);
        for (int j = 0; j < f->Tabs.size(); ++j) {
            if (f->Tabs[j].query) {
                EXPECT_EQ(f->Tabs[j].query->Active(), i == j) << i << " " << j;
            }
        }
    }
    // The events tab's list is production's: without it, said once on the first visit.
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można wczytać modułu!")});

    // A picture is saved only when the variable names a folder. Both panels are unfolded for it
    // after the checks, so it has no effect on what the test proves.
    const QByteArray shots = qgetenv("ZELM_SCREENSHOTS");
    if (!shots.isEmpty()) {
        f->pnlSzczegoly->ChangeState();
        f->pnlFiltrowanie->ChangeState();
        QApplication::processEvents();
        f->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("machines_module.png"));
    }
}

// The module's own look: 28-pixel buttons with commands right after the search and a
// right-hand panel, a filter body in a grid that stays shown folded, and a details caption that
// stays on its panel while the scroller folds.
// On a file whose machine pages are damaged the module opens with the machines read before
// the damage, marked as not the whole list, and tells the damage once the reading stops,
// each time it is opened; the program goes on.
TEST_F(MachinesModuleTest, ADamagedListKeepsItsRowsAndIsToldEachTimeTheModuleOpens) {
    // Has to equal the 1500 written in the statement below, because the upper bound on the records
    // read is compared with it.
    constexpr int kMachines = 1500;
    db().executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 1500) "
        "INSERT INTO MASZYNY (kod_mas, nazwa_mas, id_tma_mas, id_cma_mas, rodzaj_mas) "
        "SELECT printf('G%04d', n), 'Maszyna ' || n, (SELECT min(id_tma) FROM typmaszyny), "
        "(SELECT min(id_cma) FROM czynnoscimaszyny), 0 FROM s;"));
    // Keeps the bytes needed to put the database file back at the end of the test.
    const QByteArray sound = zelmtest::DamageTableMiddle(db(), QStringLiteral("MASZYNY"));
    // Another module to leave the machines for.
    core::RegisterModule(200, QStringLiteral("Pracownicy"),
                         [](QWidget* panel) { return new QWidget(panel); });
    // Looks for the side-panel button of module 200 by its number, since the position depends on
    // the modules registered. The limit of 30 ends the search when no button answers 200.
    int employees = 0;
    while (core::TMainForm::ModuleNumberOfButton(employees) != 200 && employees < 30)
        ++employees;
    // The second pass shows that the message is not held back after it was told once. Clearing the
    // alerts at the end of a pass lets each opening be counted alone.
    for (int opening = 1; opening <= 2; ++opening) {
        SCOPED_TRACE(opening);
        // Each opening is an action of the clerk's own.
        platform::db::forgetBusyWait();
        TMaszynyFrame* f = open();
        ASSERT_NE(f, nullptr);
        f->setParent(nullptr);
        f->resize(1280, 760);
        f->show();
        // The reading goes on while events are handled. The message, the cut mark and the final
        // record count can be checked only when it has stopped.
        while (f->qMasMaszyny->Fetching())
            QApplication::processEvents();
        // Painting the frame and handling the events that follow lets a further message appear
        // before the alerts are counted, so the check for exactly one covers it.
        f->grab();
        QApplication::processEvents();
        const QStringList shown = alertTexts();
        ASSERT_EQ(shown.size(), 1) << shown.join(" / ").toStdString();
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Lista jest niepełna")) &&
                    shown[0].contains(QStringLiteral("uszkodzony")))
            << shown[0].toStdString();
        EXPECT_TRUE(f->qMasMaszyny->ReadCut());
        // The two bounds together mean that a good part of the list was kept and that some of the
        // 1500 machines are missing. The exact number is left open, as it depends on where the
        // damage falls among the rows.
        EXPECT_GT(f->qMasMaszyny->RecordCount(), 200);
        EXPECT_LT(f->qMasMaszyny->RecordCount(), kMachines);
        EXPECT_FALSE(f->dbgMaszyny->Notice().isEmpty());
        alerts.clear();
        // Going to another module makes the next open() a real opening and not a click on the
        // module already shown.
        form->bpMenuButtonClick(employees);
        EXPECT_EQ(form->CurrentModuleNo, 200);
    }
    // The fixture's TearDown() removes only module 100, so the module registered here has to be
    // removed here.
    core::UnregisterModule(200);
    zelmtest::RewriteFile(db(), sound);
}

TEST_F(MachinesModuleTest, OwnBarFilterAndDetailsLayout) {
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    f->setParent(nullptr);
    f->resize(1280, 760);
    f->show();
    QApplication::processEvents();

    // The bar's widgets in order, nested rows included, stretches and spacings left out.
    std::function<void(QLayout*, QStringList&)> names = [&](QLayout* layout, QStringList& out) {
        // A widget is noted by name and not entered, even when it has a layout of its own. That is
        // why Panel21 comes out as one name in the bar and its buttons are collected by a separate
        // call. Only layouts placed directly in a layout are followed down.
        for (int i = 0; i < layout->count(); ++i) {
            if (QWidget* widget = layout->itemAt(i)->widget())
                out << widget->objectName();
            else if (QLayout* nested = layout->itemAt(i)->layout())
                names(nested, out);
        }
    };
    QStringList bar;
    names(f->pnlAction->layout(), bar);
    // The empty string is a widget without an object name between the request button and the
    // search combo; it counts as a place in the order.
    EXPECT_EQ(
        bar, QStringList({"sbDodaj", "sbEdytuj", "sbKlonuj", "sbUsun", "sbZglosz", "", "xcbSzukaj",
                          "xeditSzukaj", "sbPokazWszystko", "sbDrukujMaszyny", "sbDrukujMaszynaRep",
                          "sbExcel", "sbKodKresDrukuj", "sbKolumny", "Panel21"}));
    auto* panel21 = f->pnlAction->findChild<QWidget*>(QStringLiteral("Panel21"));
    ASSERT_NE(panel21, nullptr);
    QStringList right;
    names(panel21->layout(), right);
    EXPECT_EQ(right, QStringList({"sbStanMaszyny", "SpeedButton8", "sbWyslijUwagi"}));
    EXPECT_EQ(panel21->layout()->contentsMargins(), QMargins());
    EXPECT_EQ(f->sbWyslijUwagi->parentWidget(), panel21);
    for (auto* button : f->pnlAction->findChildren<platform::ui::TFlatButton*>())
        EXPECT_EQ(button->size(), QSize(28, 28)) << button->objectName().toStdString();
    EXPECT_EQ(f->xcbSzukaj->minimumWidth(), 150);

    // The frozen conditions in the filter grid's last column over three rows.
    auto* grid = qobject_cast<QGridLayout*>(f->pnlFiltr->layout());
    ASSERT_NE(grid, nullptr);
    int row = -1, column = -1, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(f->paMrozenieFiltracji), &row, &column, &rows, &columns);
    // The rectangle only packs four numbers into one comparison: x is the column, y the row, width
    // the columns spanned and height the rows spanned. (6, 0, 1, 3) therefore means column 6 from
    // row 0, one column wide and three rows high.
    EXPECT_EQ(QRect(column, row, columns, rows), QRect(6, 0, 1, 3));
    EXPECT_EQ(f->pnlFiltrowanie->layout()->contentsMargins().right(), 2);
    // Folded: no height but shown; unfolded: the panel less its strip.
    for (const bool folded : {true, false, true}) {
        // The panel starts folded, and the ChangeState() closing each pass prepares the state the
        // next one expects. The third pass proves that folding again restores the first state.
        // isVisible() needs the whole frame to be shown, which was done above.
        EXPECT_EQ(f->pnlFiltrowanie->Folded(), folded);
        EXPECT_TRUE(f->pnlFiltr->isVisible()) << folded;
        EXPECT_EQ(f->pnlFiltr->maximumHeight(),
                  folded ? 0 : f->pnlFiltrowanie->UnfoldedSize() - TXPanel::FoldedSize);
        f->pnlFiltrowanie->ChangeState();
    }

    // The details: the caption on the panel stays; the scroller folds and keeps its width.
    EXPECT_EQ(f->pnlSzczegoly->layout()->contentsMargins(), QMargins(0, 24, 0, 0));
    auto* scroller = f->pnlSzczegoly->findChild<QScrollArea*>(QStringLiteral("pnlSzczegolyTabeli"));
    ASSERT_NE(scroller, nullptr);
    auto* caption = f->pnlSzczegoly->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->parentWidget(), f->pnlSzczegoly);
    for (const bool folded : {true, false, true}) {
        EXPECT_EQ(f->pnlSzczegoly->Folded(), folded);
        // The details fold differently from the filter: the scroller is really hidden, while the
        // filter body stays visible with a maximum height of 0.
        EXPECT_EQ(scroller->isVisible(), !folded);
        EXPECT_TRUE(caption->isVisible());
        if (!folded) {
            // QWIDGETSIZE_MAX is Qt's value for no limit, so no width cap may remain on the
            // scroller once it is unfolded.
            EXPECT_EQ(scroller->maximumWidth(), QWIDGETSIZE_MAX);
        }
        f->pnlSzczegoly->ChangeState();
    }
}

TEST_F(MachinesModuleTest, FilterPanelBuildsTheConditionsInTheirOrder) {
    machine(QStringLiteral("A"));
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    f->pnlFiltrowanie->ChangeState();  // unfolding fills the location combo
    ASSERT_EQ(f->xcbLok->itemText(0), QStringLiteral("...Dowolna..."));
    // No location is stored in this test, so one is added to the combo by hand and becomes its
    // last item. Its quotes must be doubled in the condition, 'Hala ''B''', or they would end the
    // SQL text early.
    f->xcbLok->addItem(QStringLiteral("Hala 'B'"));
    f->dtOd->setPickerDate(QDate(2024, 1, 1));
    f->dtDo->setPickerDate(QDate(2024, 12, 31));
    // The conditions are compared as exact strings, spaces included: this one has a space before
    // the closing bracket and the one named active below has not.
    const QString rest = QStringLiteral(" rodzaj_mas in ( 0, 1, 3 ) ");
    const QString between = QStringLiteral(" BETWEEN CDATE('2024-01-01') AND CDATE('2024-12-31')");
    const QString place = QStringLiteral(
        " id_mas in (select id_mas_lok from lokalizacje where miejsce_lok ='Hala "
        "''B''') ");
    struct Case {
        int kind;
        bool purchase, acceptance, location, requests;
        QStringList expected;
    };
    const QString active = QStringLiteral(" rodzaj_mas in ( 0, 1, 3) and wycofana = false ");
    // The order is the general kind condition, purchase date, acceptance date, location, requests,
    // then what the chosen kind adds. Kind 2 of the table, with acceptance and location ticked,
    // gives five entries: rest, data_odbioru_mas, place, rodzaj_mas = 1 and active. Choices 1 and
    // 2 add their own kind and active, 3 only its own kind, and 4 turns the condition to wycofana
    // = true.
    const Case cases[] = {
        {0, false, false, false, false, {rest, active}},
        {1,
         true,
         false,
         false,
         false,
         {rest, "data_zakupu_mas" + between, " rodzaj_mas = 0 and wycofana = false ", active}},
        {2,
         false,
         true,
         true,
         false,
         {rest, "data_odbioru_mas" + between, place, " rodzaj_mas = 1 and wycofana = false ",
          active}},
        {3,
         true,
         true,
         false,
         true,
         {rest, "data_zakupu_mas" + between, "data_odbioru_mas" + between, " koloruj = true ",
          " rodzaj_mas = 3 and wycofana = false "}},
        {4,
         false,
         false,
         true,
         true,
         {rest, place, " koloruj = true ", " rodzaj_mas in ( 0, 1, 3) and wycofana = true "}},
    };
    // The widgets keep their state from one case to the next, so every one of them is set in each
    // pass, the unticked ones too.
    for (const Case& c : cases) {
        f->grRodzaj->button(c.kind)->setChecked(true);
        f->ckDataZakupu->setChecked(c.purchase);
        f->ckDataOdbioru->setChecked(c.acceptance);
        // Item 0 is the "any" entry and adds no condition; the last item is the location added
        // above.
        f->xcbLok->setCurrentIndex(c.location ? f->xcbLok->count() - 1 : 0);
        f->ckTylkoZgloszenia->setChecked(c.requests);
        f->sbFiltruj->click();
        EXPECT_EQ(f->rdMaszyny->AddConditions(), c.expected) << "kind " << c.kind;
    }
    EXPECT_TRUE(alerts.empty());
}

TEST_F(MachinesModuleTest, ReversedDatesWarnAndBlockEveryRefreshEvenUnticked) {
    machine(QStringLiteral("A1"));
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    // The range ends a day before it starts, and neither date box is ticked: the check of the
    // dates does not depend on their being used.
    f->dtOd->setPickerDate(QDate(2024, 5, 2));
    f->dtDo->setPickerDate(QDate(2024, 5, 1));
    // Inserted behind the open list and matching the search for "A", so it would show up as soon
    // as any refresh ran.
    machine(QStringLiteral("A2"));

    searchBy(f, QStringLiteral("kod_mas"), QStringLiteral("A"));
    f->sbFiltruj->click();

    // One warning comes from the typed search and one from the filter button.
    ASSERT_EQ(alertTexts().size(), 2);
    EXPECT_EQ(alertTexts().first(),
              QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!"));
    EXPECT_EQ(codes(f), QStringList({"A1"})) << "no query ran";
    // With the default kind the filter button would have added the wycofana = false condition.
    // Only the condition from the opening is there, so the refusal comes before the conditions are
    // built anew.
    EXPECT_EQ(f->rdMaszyny->AddConditions(), QStringList({" rodzaj_mas in ( 0, 1, 3 ) "}));
}

TEST_F(MachinesModuleTest, SearchNarrowsAsTypedAndFrozenConditionsOutliveShowAll) {
    for (const char* code : {"TOK-1", "TOK-2", "FREZ-1", "PRASA"})
        machine(QString::fromLatin1(code));
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    // The search starts on the first column, the code: typing narrows at once.
    EXPECT_EQ(f->xcbSzukaj->currentData().toString().toLower(), QStringLiteral("kod_mas"));
    // The capital T here and the small t further on must find the same two machines, so the search
    // ignores case.
    f->xeditSzukaj->setText(QStringLiteral("T"));
    EXPECT_EQ(codes(f), QStringList({"TOK-1", "TOK-2"}));
    f->xeditSzukaj->clear();
    EXPECT_EQ(codes(f).size(), 4);

    searchBy(f, QStringLiteral("kod_mas"), QStringLiteral("t"));
    EXPECT_EQ(codes(f), QStringList({"TOK-1", "TOK-2"}));
    // Freezing moves the typed search into the list of frozen conditions and empties the edit. The
    // next show-all therefore has nothing but the frozen condition to narrow by, and still gives
    // two machines.
    f->paMrozenieFiltracji->tbMF_DodajClick();
    EXPECT_EQ(f->paMrozenieFiltracji->lstMF_Warunki->count(), 1);
    EXPECT_TRUE(f->xeditSzukaj->text().isEmpty());
    f->sbPokazWszystko->click();
    EXPECT_EQ(codes(f), QStringList({"TOK-1", "TOK-2"}));
    // Clearing the frozen conditions refreshes by itself; all four machines are back without
    // another click.
    f->paMrozenieFiltracji->tbMF_CzyscClick();
    EXPECT_EQ(codes(f).size(), 4);
}

TEST_F(MachinesModuleTest, RestrictedUserSeesOnlyHisMachinesInEveryKindAndAfterShowAll) {
    const QString mine = machine(QStringLiteral("MOJA"));
    const QString tool = machine(QStringLiteral("NARZ"), 3);
    machine(QStringLiteral("OBCA"));
    // This drops the form and logs in again, so it has to come before open(), and after the
    // machines whose ids it links to the employee.
    loginRestricted({mine, tool});
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(codes(f), QStringList({"MOJA", "NARZ"}));
    f->grRodzaj->button(3)->click();
    EXPECT_EQ(codes(f), QStringList({"NARZ"}));
    // Show-all leaves the chosen kind as it is, so MOJA stays out as being of another kind, and
    // OBCA as not assigned to this user.
    f->sbPokazWszystko->click();
    EXPECT_EQ(codes(f), QStringList({"NARZ"}));
}

TEST_F(MachinesModuleTest, KindTabsFollowTheKindAndWithdrawnKeepsThem) {
    machine(QStringLiteral("A"));
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    // A hidden page keeps its index in a QTabWidget, so the two indexes can be looked up once and
    // used through all the steps.
    const int equipment = f->pcMaszyny->indexOf(f->Sheet(QStringLiteral("tsOsp")));
    const int carriers = f->pcMaszyny->indexOf(f->Sheet(QStringLiteral("tsMas")));
    // Each step is the kind clicked and then whether the equipment and the carriers tab must be
    // visible. Kind 4 comes once after 1 and once after 2 with different expectations, which shows
    // that it takes over the state it finds.
    const std::pair<int, std::pair<bool, bool>> steps[] = {{1, {true, false}}, {4, {true, false}},
                                                           {2, {false, true}}, {4, {false, true}},
                                                           {3, {true, true}},  {0, {true, true}}};
    for (const auto& [kind, visible] : steps) {
        // Starting from another page makes the return to the first one visible in every step.
        f->pcMaszyny->setCurrentIndex(3);
        f->grRodzaj->button(kind)->click();
        EXPECT_EQ(f->pcMaszyny->isTabVisible(equipment), visible.first) << kind;
        EXPECT_EQ(f->pcMaszyny->isTabVisible(carriers), visible.second) << kind;
        EXPECT_EQ(f->pcMaszyny->currentIndex(), 0);
    }
}

// A title click reads the list again in the column's order; the location, which the
// statement cannot order by, orders the rows held, and the code the next refresh.
TEST_F(MachinesModuleTest, TitleClickOnTheLocationOrdersTheNextRefreshByCode) {
    // The data give each order a recognisable result. By code it is A,B; by location B,A, as B is
    // in Hala 1 and A in Hala 2; by name B,A too, as Alfa comes before Maszyna A.
    const QString b = machine(QStringLiteral("B"));
    const QString a = machine(QStringLiteral("A"));
    db().execute(QStringLiteral("update MASZYNY set nazwa_mas = 'Alfa' where id_mas = ") + b);
    db().execute(QStringLiteral("insert into LOKALIZACJE (id_mas_lok, miejsce_lok, stala_lok) "
                                "values (%1, 'Hala 2', 'Tak'), (%2, 'Hala 1', 'Tak')")
                     .arg(a, b));
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    // Reads the codes from column 0 of the grid's model in the order displayed, unsorted, after
    // the lists have been read.
    const auto shown = [f] {
        zelmtest::WaitForLists();
        QStringList codes;
        for (int row = 0; row < f->dbgMaszyny->gridModel()->rowCount(); ++row)
            codes << f->dbgMaszyny->gridModel()->index(row, 0).data().toString();
        return codes.join(QLatin1Char(','));
    };
    EXPECT_EQ(shown(), QStringLiteral("A,B"));
    const int column =
        f->dbgMaszyny->AddColumn(QStringLiteral("lokalizacja_mas"), QStringLiteral("Lokalizacja"));
    f->dbgMaszyny->TitleClick(column);
    // The field used for ordering the statement stays on the code although the rows held have just
    // been arranged by location.
    EXPECT_EQ(f->dbgMaszyny->FieldName(), QStringLiteral("kod_mas"));
    EXPECT_EQ(shown(), QStringLiteral("B,A"));
    f->sbFiltruj->click();
    EXPECT_TRUE(f->rdMaszyny->OrderPart().contains(QStringLiteral("kod_mas")));

    f->dbgMaszyny->TitleClick(1);
    EXPECT_EQ(f->dbgMaszyny->FieldName(), QStringLiteral("nazwa_mas"));
    EXPECT_TRUE(f->rdMaszyny->OrderPart().contains(QStringLiteral("nazwa_mas")));
    // No sort of the held rows may be left over from the location click, otherwise it would
    // override the order of the statement. The row order alone cannot show this, since name and
    // location both give B,A.
    EXPECT_TRUE(f->dbgMaszyny->gridModel()->sortKeys().isEmpty());
    EXPECT_EQ(shown(), QStringLiteral("B,A"));
    // A second click on the same title reverses the order, so Maszyna A comes before Alfa.
    f->dbgMaszyny->TitleClick(1);
    EXPECT_EQ(shown(), QStringLiteral("A,B"));
}

TEST_F(MachinesModuleTest, AddingThroughTheCardLocatesTheNewMachine) {
    machine(QStringLiteral("ZZZ"));
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    // The handler has to be waiting before the button is clicked, because the click is what opens
    // the card. It fills the code and the name and confirms, as a user would.
    dialogs.next([](QDialog* d) {
        auto* card = qobject_cast<TPokazMaszyneForm*>(d);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->windowTitle(), QStringLiteral("Dodaj Maszynę/Osprzęt/Narzędzia"));
        card->editKod->setText(QStringLiteral("NOWA"));
        card->editNazwa->setText(QStringLiteral("Wiertarka"));
        card->sbOK->click();
    });
    f->sbDodaj->click();
    // Without a row number FieldText() reads the current record, so this checks where the list
    // stands after the card is closed.
    EXPECT_EQ(f->qMasMaszyny->FieldText(QStringLiteral("kod_mas")), QStringLiteral("NOWA"));
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 2);
}

TEST_F(MachinesModuleTest, ThreeBookmarkedMachinesTheSecondFailingDeleteTwo) {
    const QString a = machine(QStringLiteral("M1"));
    machine(QStringLiteral("M2"));
    const QString c = machine(QStringLiteral("M3"));
    // Gives M1 a dependent row, so that the count of locations at the end shows whether deleting a
    // machine takes its locations along.
    db().execute(QStringLiteral("insert into LOKALIZACJE (id_mas_lok, miejsce_lok) values (") + a +
                 QStringLiteral(", 'Hala')"));
    // The trigger refuses only M2, the middle one of three, so the test sees both a delete before
    // the failure and one after it.
    db().execute(QStringLiteral(
        "CREATE TRIGGER keep_m2 BEFORE DELETE ON MASZYNY WHEN old.kod_mas = 'M2' BEGIN SELECT "
        "RAISE(ABORT, 'zablokowana'); END"));
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    f->dbgMaszyny->SelectAllRecords();

    f->sbUsun->click();

    // No answer is queued, so the question gets the fixture's default, which lets the delete go
    // ahead. The failure is told once, for the one machine it concerns.
    EXPECT_EQ(alertTexts(), QStringList({"Czy na pewno chcesz usunąć wybraną(e) maszynę(y)?",
                                         "Maszyna nie została poprawnie usunięta"}));
    EXPECT_EQ(codes(f), QStringList({"M2"}));
    EXPECT_EQ(count(QStringLiteral("LOKALIZACJE")), 0);
    // The history has one entry for each machine really deleted and none for M2.
    EXPECT_EQ(count(QStringLiteral("HISTORIA where MODUL = 1 and AKCJA = 2")), 2);
}

// Another program holding the database: the delete stops at its first read with the busy
// sentence, once for all bookmarked machines, and deletes them all once the lock is gone.
TEST_F(MachinesModuleTest, BookmarkedMachinesUnderAnotherProgramsLockAreToldOnceAndKept) {
    for (const char* code : {"M1", "M2", "M3"})
        machine(QString::fromLatin1(code));
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    // The current row stays where it is (on the last bookmark): no detail list is read again.
    f->dbgMaszyny->SetRecNo(3);
    f->dbgMaszyny->SelectAllRecords();
    platform::db::Connection other;
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    // An exclusive SQLite transaction shuts out the program's connection until it ends, here when
    // the second connection is closed.
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    // A short busy timeout keeps the test from waiting long for a lock that will not be released
    // meanwhile.
    db().setBusyTimeout(200);
    platform::db::forgetBusyWait();

    f->sbUsun->click();

    EXPECT_EQ(alertTexts(), QStringList({"Czy na pewno chcesz usunąć wybraną(e) maszynę(y)?",
                                         core::DatabaseBusyMessage}));
    for (const QString& message : messages)
        EXPECT_FALSE(message.startsWith(QStringLiteral("nie znaleziono klucza")));
    other.close();
    // The tables can be counted only after the other connection is closed, as these reads would
    // meet the same lock.
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 3);
    EXPECT_EQ(count(QStringLiteral("HISTORIA")), 0);

    platform::db::forgetBusyWait();
    // The list is read again and the bookmarks are set anew, so the second attempt does not depend
    // on what the first one left selected.
    f->RefreshMachineList(0);
    f->dbgMaszyny->SelectAllRecords();
    f->sbUsun->click();
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 0);
    // Three entries and not more: the attempt stopped by the lock left nothing behind in the
    // history.
    EXPECT_EQ(count(QStringLiteral("HISTORIA where MODUL = 1 and AKCJA = 2")), 3);
}

TEST_F(MachinesModuleTest, DeleteAnsweredNoOrWithoutRight9DeletesNothing) {
    machine(QStringLiteral("M1"));
    TMaszynyFrame* f = open();
    ASSERT_NE(f, nullptr);
    f->dbgMaszyny->SelectAllRecords();
    // Queues the answer "no" for the next question only; the second click below gets the default
    // again.
    answers.push_back(2);
    f->sbUsun->click();
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 1);

    // Tak without a bookmark: nothing deleted, the list refreshed.
    f->dbgMaszyny->ClearSelectedRecords();
    // Inserted behind the open list, so its appearance in the codes proves the refresh, while the
    // count of 2 proves that nothing was deleted.
    machine(QStringLiteral("M2"));
    f->sbUsun->click();
    EXPECT_EQ(count(QStringLiteral("MASZYNY")), 2);
    EXPECT_EQ(codes(f), QStringList({"M1", "M2"}));
}

}  // namespace
