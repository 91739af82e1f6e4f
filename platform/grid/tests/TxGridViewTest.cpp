// The newer grid: the filter row and its box, grouping from the title menu, footer and
// group footers, quick column customisation, automatic widths, the values of the
// selected rows and the stored layout of a view.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <cstdlib>

#include "platform/files/IniFile.h"
#include "platform/grid/FilterDialog.h"
#include "platform/grid/GridHeader.h"
#include "platform/grid/GridTexts.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/tests/GridTestData.h"
#include "tests/support/PixelChange.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestHome.h"

namespace {

using namespace platform::grid;

// Fixture with one shown view over the ten machines. It is really laid out, because many tests
// click at positions taken from the headers or ask whether a child widget is visible, and neither
// means anything before the view is shown.
class TxGridViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The columns come first, then the names that identify the view and then the data. The
        // events are processed last so that the sizes and the visibility are settled before a test
        // reads them.
        buildColumns(view);
        view.setObjectName(QStringLiteral("tvMain"));
        view.SetUniqueName(QStringLiteral("TfmTestLst"));
        view.SetResult(gridtest::machines());
        view.resize(640, 360);
        view.show();
        QApplication::processEvents();
    }

    // Static, so that tests can give a second view the same columns. Places 0 to 4 are Id, Nazwa,
    // Grupa, Cena and Aktywna. The date field gets no column, which the selection test relies on,
    // and columns can be moved, so positions are translated with LogicalColumn() before they go to
    // the header or the model.
    static void buildColumns(TxGridView& v) {
        v.AddColumn(QStringLiteral("ID"), QStringLiteral("Id"), 30);
        v.AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa"), 120);
        v.AddColumn(QStringLiteral("grupa_mas"), QStringLiteral("Grupa"), 90);
        v.AddColumn(QStringLiteral("cena_mas"), QStringLiteral("Cena"), 60);
        v.AddColumn(QStringLiteral("aktywna_mas"), QStringLiteral("Aktywna"), 50);
    }

    // Triggers the item of a popup menu that the view opened.
    static void choose(QMenu* menu, const QString& text) {
        // A fatal assertion leaves just this helper and not the test that called it. A missing
        // menu or item is therefore reported here while the caller runs on to its own checks.
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions()) {
            if (a->text() == text) {
                // The item is triggered while the menu is still open, as a user's click would do
                // it, and the helper returns at once because the action may have changed the view.
                a->trigger();
                menu->close();
                return;
            }
        }
        FAIL() << "no menu item " << text.toStdString();
    }

    QMenu* openedMenu(const QString& name) {
        // Pending events run first, so that a menu opened through the event queue is already there
        // to be found. The result is null when no menu of that name exists.
        QApplication::processEvents();
        return view.findChild<QMenu*>(name);
    }

    // Clicks the filter row under a column and types text there.
    void typeInFilterRow(int place, const QString& text) {
        auto* row = view.findChild<QWidget*>(QStringLiteral("FilterRow"));
        ASSERT_TRUE(row && row->isVisible());
        const int logical = view.LogicalColumn(place);
        // The filter row also spans the strip beside the rows, while section positions are counted
        // from the start of the titles. The header's width has to be added, and the 5 pixels land
        // inside the cell instead of on its border.
        const int x = view.verticalHeader()->width() +
                      view.horizontalHeader()->sectionViewportPosition(logical) + 5;
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 5), row->mapToGlobal(QPointF(x, 5)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &press);
        auto* editor = row->findChild<QLineEdit*>(QStringLiteral("FilterRowEditor"));
        ASSERT_TRUE(editor && editor->isVisible());
        for (const QChar c : text) {
            // Each character goes in as a key event of its own with key code 0. The line edit
            // takes the text of the event, so "*" and Polish letters work without a matching key,
            // and the filter is exercised at each keystroke.
            QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(editor, &key);
        }
    }

    // Declared before the view, so it is built first and destroyed last: the view lives entirely
    // within the lifetime of the test's home directory.
    zelmtest::TestHome home;
    TxGridView view;
};

TEST_F(TxGridViewTest, FilterRowFiltersAsTypedAndTheFilterBoxDescribesIt) {
    auto* box = view.findChild<QWidget*>(QStringLiteral("FilterBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isVisible());
    // "pi" has no wildcard and so means a beginning, which fits the three rows of "Piły". "*NA"
    // has one and must cover the whole name: of "ćwiartownica", "lina" and "śruba" just "lina"
    // ends that way.
    typeInFilterRow(2, QStringLiteral("pi"));
    EXPECT_EQ(view.RecordCount(), 3);
    EXPECT_EQ(view.FilterText(QStringLiteral("grupa_mas")), QStringLiteral("pi"));
    typeInFilterRow(1, QStringLiteral("*NA"));
    EXPECT_EQ(view.RecordCount(), 1);  // lina
    EXPECT_TRUE(box->isVisible());
    // The wording follows the pattern: a plain text reads as "begins with" and one with a wildcard
    // as "matches". The condition on Grupa comes first although Nazwa stands to its left.
    EXPECT_EQ(view.FilterDescription(),
              QStringLiteral("Grupa rozpoczyna się od 'pi' oraz Nazwa pasuje do '*NA'"));
    // Switching the filter off keeps its patterns, while clearing drops them. After clearing, the
    // box must be gone and the description must be the text for an empty filter.
    view.SetFilterActive(false);
    EXPECT_EQ(view.RecordCount(), 10);
    view.SetFilterActive(true);
    view.ClearFilter();
    EXPECT_EQ(view.RecordCount(), 10);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(view.FilterDescription(), GridText("scxGridFilterIsEmpty"));
}

TEST_F(TxGridViewTest, TitleMenuGroupsAndTheGroupByBoxShowsIt) {
    view.SetGroupByBoxVisible(true);
    auto* header = view.horizontalHeader();
    // The signal is emitted directly, in place of a real right click, with a point inside the
    // title of Grupa. The same point serves again for ungrouping, so the column must keep its
    // place while the view is grouped by it.
    const QPoint onGroup(header->sectionViewportPosition(view.LogicalColumn(2)) + 5, 5);
    emit header->customContextMenuRequested(onGroup);
    choose(openedMenu(QStringLiteral("HeaderMenu")), texts::GroupByThisColumn);
    EXPECT_EQ(view.GroupFields(), QStringList{QStringLiteral("grupa_mas")});
    EXPECT_EQ(view.gridModel()->rowKind(0), RowKind::Group);
    EXPECT_EQ(view.gridModel()->groupText(0), QStringLiteral("Grupa : Dźwigi"));
    // Expanding makes the records visible below their group rows. RecordCount() counts the ten
    // records without the group rows, although the model now shows more rows than that.
    view.FullExpand();
    EXPECT_EQ(view.RecordCount(), 10);
    EXPECT_EQ(view.gridModel()->rowKind(1), RowKind::Data);

    emit header->customContextMenuRequested(onGroup);
    choose(openedMenu(QStringLiteral("HeaderMenu")), texts::Ungroup);
    EXPECT_TRUE(view.GroupFields().isEmpty());
}

TEST_F(TxGridViewTest, TitleClicksSortShiftAddsControlRemoves) {
    // The group is the first key and the name is added as the second. Record 1 is therefore the
    // first name of "Dźwigi": "Ąż" out of "Ąż", "Ładowarka" and "żuraw". Turning the second key
    // round makes it "żuraw" and leaves the group order alone.
    view.TitleClick(2);
    view.TitleClick(1, Qt::ShiftModifier);
    ASSERT_EQ(view.SortKeys().size(), 2);
    EXPECT_EQ(view.FieldText(1, QStringLiteral("nazwa_mas")), QStringLiteral("Ąż"));
    view.TitleClick(1, Qt::ShiftModifier);  // the added column the other way
    EXPECT_EQ(view.FieldText(1, QStringLiteral("nazwa_mas")), QStringLiteral("żuraw"));
    // Control takes the clicked column out of the keys. The name remains with the descending
    // direction it had as second key.
    view.TitleClick(2, Qt::ControlModifier);
    ASSERT_EQ(view.SortKeys().size(), 1);
    EXPECT_FALSE(view.SortKeys()[0].ascending);
    // The one remaining key is already descending, so an even number of plain clicks has to end at
    // the same key. Without a modifier no second key may appear.
    view.TitleClick(1);
    view.TitleClick(1);
    EXPECT_EQ(view.SortKeys(), (QVector<GridSortKey>{{QStringLiteral("nazwa_mas"), false}}));
}

TEST_F(TxGridViewTest, FooterAndGroupFootersSummarise) {
    view.SetFooterSummary(QStringLiteral("cena_mas"), SummaryKind::Sum, 2);
    view.SetFooterSummary(QStringLiteral("nazwa_mas"), SummaryKind::Count);
    EXPECT_EQ(view.FooterText(3), QStringLiteral("Suma=22552,25"));
    EXPECT_EQ(view.FooterText(1), QStringLiteral("Ilość=10"));
    // The filter leaves the three machines of "Dźwigi", and both footers must follow without being
    // set again: 1200.5 + 5000 + 9 = 6209.5, and a count of 3.
    view.SetFilterText(QStringLiteral("grupa_mas"), QStringLiteral("Dź"));
    EXPECT_EQ(view.FooterText(3), QStringLiteral("Suma=6209,50"));
    EXPECT_EQ(view.FooterText(1), QStringLiteral("Ilość=3"));

    // The footer's menu changes the summary of its column.
    auto* footer = view.findChild<QWidget*>(QStringLiteral("Footer"));
    ASSERT_TRUE(footer && footer->isVisible());
    const int x = view.verticalHeader()->width() +
                  view.horizontalHeader()->sectionViewportPosition(view.LogicalColumn(3)) + 5;
    // The menu belongs to the column under the pointer, so the press is aimed at the footer cell
    // of Cena. It has to be a right press, and no release is needed.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 5), footer->mapToGlobal(QPointF(x, 5)),
                      Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(footer, &press);
    choose(openedMenu(QStringLiteral("FooterMenu")), texts::SummaryMax);
    // The filter is still on, so the maximum comes from "Dźwigi". Over the whole list it would be
    // 15000.
    EXPECT_EQ(view.FooterText(3), QStringLiteral("Max=5000"));

    // The filter is cleared before grouping so that each group covers all of its machines. The
    // groups start closed, which puts the footer of "Dźwigi" at row 1; its average is 6209.5 / 3 =
    // 2069.83, shown with one decimal.
    view.ClearFilter();
    view.SetGroupSummary(QStringLiteral("cena_mas"), SummaryKind::Average, 1);
    view.GroupBy(QStringLiteral("grupa_mas"));
    ASSERT_EQ(view.GroupFooters(), GroupFooterMode::Always);
    ASSERT_EQ(view.gridModel()->rowKind(1), RowKind::GroupFooter);
    EXPECT_EQ(view.gridModel()->index(1, view.LogicalColumn(3)).data().toString(),
              QStringLiteral("Średnia=2069,8"));
}

TEST_F(TxGridViewTest, SelectedValuesFollowTheSelectionAndSkipGroupRows) {
    // The records are selected out of order on purpose. The values come back in the order of
    // selection, 4, 2, 9, and not in the order of the rows.
    view.SelectRecord(4);
    view.SelectRecord(2);
    view.SelectRecord(9);
    EXPECT_EQ(view.SelectedValues(QStringLiteral("NAZWA_MAS")),
              (QStringList{"Ładowarka", "Zbiornik", "ala"}));
    EXPECT_TRUE(view.SelectedValues(QStringLiteral("data_rej")).isEmpty());  // no column
    view.GroupBy(QStringLiteral("grupa_mas"));
    view.FullExpand();
    // Selecting everything in the open grouping takes in the four group rows too. They have no ID
    // of their own, so ten values come back and not fourteen.
    view.SelectAllRecords();
    EXPECT_EQ(view.SelectedValues(QStringLiteral("ID")).size(), 10);
    view.ClearSelectedRecords();
    EXPECT_TRUE(view.SelectedValues(QStringLiteral("ID")).isEmpty());
}

TEST_F(TxGridViewTest, QuickCustomizationHidesAndShowsColumns) {
    auto* button = view.findChild<QToolButton*>(QStringLiteral("QuickCustomizationButton"));
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_EQ(button->toolTip(), QStringLiteral("Dostosuj widok"));
    // The chooser lists the columns by title in the order of their places. Ticking acts on the
    // view at once, while the menu is still open, and a column shown again must come back with its
    // former width of 120.
    button->click();
    QMenu* menu = openedMenu(QStringLiteral("ColumnChooser"));
    ASSERT_NE(menu, nullptr);
    auto* list = menu->findChild<QListWidget*>(QStringLiteral("ColumnList"));
    ASSERT_EQ(list->count(), 5);
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Nazwa"));
    list->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(view.ColumnVisible(1));
    list->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(view.ColumnVisible(1));
    EXPECT_EQ(view.ColumnWidth(1), 120);
    menu->close();
    view.SetQuickCustomization(false);
    EXPECT_FALSE(button->isVisible());
}

// The corner button "…" is a stop of the Tab key and shows its focus plainly: a pixel of it
// changes by 300 at least, its three colours' differences summed, as the highlight's colour
// drawn whole over the button's light face does (the platform's own faint outline, the
// highlight at a third of its strength, changes one by about 200).
TEST_F(TxGridViewTest, TheCornerButtonShowsItsFocusPlainly) {
    auto* button = view.findChild<QToolButton*>(QStringLiteral("QuickCustomizationButton"));
    ASSERT_TRUE(button && button->isVisible());
    EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus);
    // A style may draw the focus just when it was reached by keyboard. Setting this attribute and
    // giving the reason as Tab puts the window into that state without real key presses.
    view.setAttribute(Qt::WA_KeyboardFocusChange);
    view.activateWindow();
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    // The two pictures must differ in nothing but the focus. It moves from the button to the view
    // in between, and the events are processed each time so that the change has taken effect
    // before the button is drawn.
    const QImage focused = button->grab().toImage();
    view.setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    const QImage plain = button->grab().toImage();
    const int largest = zelmtest::LargestPixelChange(focused, plain);
    EXPECT_GE(largest, 300);
}

TEST_F(TxGridViewTest, AutomaticWidthsFillTheView) {
    view.SetColumnAutoWidth(true);
    QApplication::processEvents();
    // Hidden columns count as zero, whatever width they keep for later. The sum must equal the
    // viewport's width exactly: rounding each column by itself could leave a gap or a scroll bar
    // of a few pixels.
    const auto total = [&] {
        int sum = 0;
        for (int i = 0; i < view.ColumnCount(); ++i)
            sum += view.ColumnVisible(i) ? view.ColumnWidth(i) : 0;
        return sum;
    };
    EXPECT_EQ(total(), view.viewport()->width());
    // The width of the hidden column has to be shared out among those still visible, and the same
    // must happen after the view itself is resized.
    view.SetColumnVisible(2, false);
    EXPECT_EQ(total(), view.viewport()->width());
    view.resize(800, 360);
    QApplication::processEvents();
    EXPECT_EQ(total(), view.viewport()->width());
    // The columns keep their proportions.
    EXPECT_GT(view.ColumnWidth(1), 3 * view.ColumnWidth(0));
}

TEST_F(TxGridViewTest, WheelTowardsTheUserOrStillMovesToTheNextRow) {
    view.SetRecNo(3);
    // Both deltas are zero, the boundary case between the two directions. It counts as a turn
    // towards the user, so the current record goes from 3 to 4.
    QWheelEvent still(QPointF(10, 30), QPointF(10, 30), QPoint(), QPoint(0, 0), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &still);
    EXPECT_EQ(view.RecNo(), 4);
}

TEST_F(TxGridViewTest, StoredLayoutRoundTrip) {
    const QString path = home.file(QStringLiteral("data/gridy.ini"));
    // The move comes first and renumbers the places: the order is now cena_mas, ID, nazwa_mas,
    // grupa_mas, aktywna_mas. Width 99 therefore goes to nazwa_mas at place 2, and place 4 is
    // aktywna_mas. The title clicks look up the place by field name for the same reason.
    view.MoveColumn(3, 0);
    view.SetColumnWidth(2, 99);
    view.SetColumnVisible(4, false);
    view.GroupBy(QStringLiteral("grupa_mas"));
    view.TitleClick(view.ColumnIndex(QStringLiteral("nazwa_mas")));
    view.TitleClick(view.ColumnIndex(QStringLiteral("nazwa_mas")));
    view.SetFilterText(QStringLiteral("nazwa_mas"), QStringLiteral("*a*"));
    view.SetFooterSummary(QStringLiteral("cena_mas"), SummaryKind::Sum);
    ASSERT_TRUE(view.StoreToIniFile(path));

    // The second view shares the unique name, by which the stored section is found, and starts
    // with the standard columns, so each difference checked below must come from the file. A
    // missing file answers false.
    TxGridView other;
    other.SetUniqueName(QStringLiteral("TfmTestLst"));
    buildColumns(other);
    other.SetResult(gridtest::machines());
    EXPECT_FALSE(other.RestoreFromIniFile(home.file(QStringLiteral("data/brak.ini"))));
    ASSERT_TRUE(other.RestoreFromIniFile(path));
    QStringList fields;
    for (int i = 0; i < other.ColumnCount(); ++i)
        fields << other.ColumnFieldName(i);
    EXPECT_EQ(fields, (QStringList{"cena_mas", "ID", "nazwa_mas", "grupa_mas", "aktywna_mas"}));
    EXPECT_EQ(other.ColumnWidth(2), 99);
    EXPECT_FALSE(other.ColumnVisible(4));
    EXPECT_EQ(other.GroupFields(), QStringList{QStringLiteral("grupa_mas")});
    EXPECT_EQ(other.SortKeys(), (QVector<GridSortKey>{{QStringLiteral("nazwa_mas"), false}}));
    // Neither the filter nor the summaries are stored unless asked for.
    EXPECT_EQ(other.FilterText(QStringLiteral("nazwa_mas")), QString());
    EXPECT_EQ(other.FooterSummary(QStringLiteral("cena_mas")), SummaryKind::None);

    // With both options set the filter and the summaries are stored as well, under the same name
    // and in the same file as before.
    ASSERT_TRUE(view.StoreToIniFile(path, {true, true}));
    TxGridView third;
    third.SetUniqueName(QStringLiteral("TfmTestLst"));
    third.AddColumn(QStringLiteral("ID"), QStringLiteral("Id"));  // fewer columns
    third.SetResult(gridtest::machines());
    // This view begins with one column and no sort, filter or summary. The restore has to add the
    // four columns it lacks before their stored settings can apply to them.
    ASSERT_TRUE(third.RestoreFromIniFile(path));
    EXPECT_EQ(third.ColumnCount(), 5);  // stored columns are created
    EXPECT_EQ(third.FilterText(QStringLiteral("nazwa_mas")), QStringLiteral("*a*"));
    EXPECT_EQ(third.FooterSummary(QStringLiteral("cena_mas")), SummaryKind::Sum);
    // Other views' sections are left alone.
    platform::files::TIniFile ini(path);
    // A section of another view is added between two stores. The second store may replace its own
    // section but must leave this one in the file.
    ini.WriteString(QStringLiteral("TfmInnyLst"), QStringLiteral("ColumnCount"), "1");
    ASSERT_TRUE(view.StoreToIniFile(path));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("TfmInnyLst")));
}

TEST_F(TxGridViewTest, EmptyViewSaysSo) {
    // The result keeps the names and kinds of the fields and just has no rows, which is what a
    // query without matches looks like. The texts are then checked by their keys.
    view.SetResult(
        platform::db::ResultSet{gridtest::machines().names, gridtest::machines().kinds, {}, {}});
    EXPECT_EQ(view.RecordCount(), 0);
    EXPECT_EQ(GridText("scxGridNoDataInfoText"), QStringLiteral("Brak danych"));
    EXPECT_EQ(GridText("scxGridGroupByBoxCaption"), QStringLiteral("Panel grupowania"));
    EXPECT_EQ(GridText("scxGridFilterRowInfoText"), QStringLiteral("kliknij aby dodać filtr"));
}

}  // namespace

namespace {

// Sends one mouse event straight to a widget. Qt reports no causing button for a move, which is
// why the button argument depends on the type, while the buttons parameter says what is held down:
// the left button during the drag and nothing at the release.
void mouse(QWidget* target, QEvent::Type type, const QPoint& pos, Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(pos), target->mapToGlobal(QPointF(pos)),
                  type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

TEST_F(TxGridViewTest, ATitleDraggedOntoTheGroupByBoxGroupsWithoutMovingTheColumn) {
    view.SetGroupByBoxVisible(true);
    QApplication::processEvents();
    QWidget* titles = view.horizontalHeader()->viewport();
    auto* box = view.findChild<QWidget*>(QStringLiteral("GroupByBox"));
    ASSERT_TRUE(box && box->isVisible());
    const QPoint start(view.horizontalHeader()->sectionViewportPosition(view.LogicalColumn(2)) + 10,
                       5);
    // During a drag the widget that took the press goes on receiving the events, even when the
    // pointer has left it. The target point over the box is therefore expressed in the coordinates
    // of the titles, where it lies outside their own area.
    const QPoint overBox = titles->mapFromGlobal(box->mapToGlobal(QPoint(20, box->height() / 2)));
    mouse(titles, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The first move goes 30 pixels sideways to start the drag within the titles, where it could
    // still become a column move. Dropping on the box must then group and leave Grupa at place 2.
    mouse(titles, QEvent::MouseMove, start + QPoint(30, 0), Qt::LeftButton);
    mouse(titles, QEvent::MouseMove, overBox, Qt::LeftButton);
    mouse(titles, QEvent::MouseButtonRelease, overBox, Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(view.GroupFields(), QStringList{QStringLiteral("grupa_mas")});
    EXPECT_EQ(view.ColumnFieldName(2), QStringLiteral("grupa_mas"));
}

}  // namespace

TEST_F(TxGridViewTest, GroupRowsAndGroupFootersShowTheirOwnSummaryTexts) {
    // The footer summary and the two group row summaries are separate settings. Both use a pattern
    // of their own, so the usual "Suma=" label does not appear. The texts of the group row are
    // joined with two spaces in the order they were added.
    view.SetGroupSummary(GridSummary{QStringLiteral("cena_mas"), SummaryKind::Sum, -1,
                                     QStringLiteral("Netto: 0.00")});
    view.AddGroupRowSummary(GridSummary{QStringLiteral("cena_mas"), SummaryKind::Sum, -1,
                                        QStringLiteral("Netto: 0.00")});
    view.AddGroupRowSummary(
        GridSummary{QStringLiteral("ID"), SummaryKind::Count, -1, QStringLiteral("Ilość: 0")});
    view.GroupBy(QStringLiteral("grupa_mas"));
    // "Piły": 80.25 + NULL + 2.5 over three rows; the groups come in Polish order.
    int piły = -1;
    // The row is searched for by its text, because its number depends on the footers between the
    // closed groups. If it is not found the index stays -1 and the assertion below stops the test
    // before the index is used.
    for (int row = 0; row < view.gridModel()->rowCount(); ++row) {
        if (view.gridModel()->rowKind(row) == RowKind::Group &&
            view.gridModel()->groupText(row).endsWith(QStringLiteral("Piły")))
            piły = row;
    }
    ASSERT_GE(piły, 0);
    // The missing price of "lina" adds nothing to the sum, 80.25 + 2.5 = 82.75, but its row still
    // counts: the count is taken on ID, which has a value in all three rows.
    EXPECT_EQ(view.gridModel()->groupRowSummaryText(piły),
              QStringLiteral("Netto: 82,75  Ilość: 3"));
    ASSERT_EQ(view.gridModel()->rowKind(piły + 1), RowKind::GroupFooter);
    EXPECT_EQ(view.gridModel()->index(piły + 1, view.LogicalColumn(3)).data().toString(),
              QStringLiteral("Netto: 82,75"));
}

TEST(GridSummaryFormat, ThePatternTakesTheValue) {
    // A "0" is a digit that is shown in any case and a "#" one that appears when it is needed. So
    // "0.00" turns 12.5 into "12,50", while "0.####" gives "2,5" and drops the comma altogether
    // for 3. Text around the pattern stays, a null value leaves that text alone, and a format
    // without a digit pattern is returned unchanged.
    const struct {
        const char* format;
        QVariant value;
        const char* text;
    } cases[] = {
        {"Netto: 0.00", 12.5, "Netto: 12,50"},
        {"Ilość: 0", 4, "Ilość: 4"},
        {"Brutto: 0.00 zł", 3.0, "Brutto: 3,00 zł"},
        {"Razem #,##0.0", 7.25, "Razem 7,3"},
        {"Netto: 0.00", QVariant(), "Netto: "},
        {"Bez wzoru", 5, "Bez wzoru"},
        {"0.####", 2.5, "2,5"},
        {"0.####", 3.0, "3"},
        {"0.0#", 1.2, "1,2"},
        {"0.####", 0.12345, "0,1235"},
    };
    // All cases run even if one fails, and the format in the message tells which one it was.
    for (const auto& c : cases)
        EXPECT_EQ(FormatSummary(QString::fromUtf8(c.format), c.value), QString::fromUtf8(c.text))
            << c.format;
}

TEST_F(TxGridViewTest, AColumnKeptFromCustomisationIsNeverOffered) {
    // The column stays visible in the grid; what goes is the offer to change it. The chooser
    // therefore lists four of the five columns.
    view.SetColumnCustomizable(2, false);
    view.findChild<QToolButton*>(QStringLiteral("QuickCustomizationButton"))->click();
    QMenu* menu = openedMenu(QStringLiteral("ColumnChooser"));
    ASSERT_NE(menu, nullptr);
    auto* list = menu->findChild<QListWidget*>(QStringLiteral("ColumnList"));
    ASSERT_EQ(list->count(), 4);
    for (int i = 0; i < list->count(); ++i)
        EXPECT_NE(list->item(i)->text(), QStringLiteral("Grupa"));
    menu->close();
    // Nor does the title menu offer to hide it.
    const int x = view.horizontalHeader()->sectionViewportPosition(view.LogicalColumn(2)) + 5;
    emit view.horizontalHeader()->customContextMenuRequested(QPoint(x, 5));
    QMenu* title = openedMenu(QStringLiteral("HeaderMenu"));
    ASSERT_NE(title, nullptr);
    for (QAction* a : title->actions())
        EXPECT_NE(a->text(), texts::HideColumn);
    title->close();
}

TEST_F(TxGridViewTest, ASavedFilterLoadedIntoAFreshViewGivesTheSameRows) {
    const zelmtest::TestHome home;
    const QString file = home.file(QStringLiteral("maszyny.flt"));
    // Each script must be queued before the call that opens its dialog, since the queued step is
    // what operates the dialog and closes it. An assertion inside a script leaves just that
    // script.
    zelmtest::ScriptedDialogs dialogs;
    // "Własny filtr" from the title menu of the name: a group of two conditions, and an
    // inner OR group, saved, then OK.
    dialogs.next([&](QDialog* dialog) {
        auto* filter = qobject_cast<TFilterDialog*>(dialog);
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->windowTitle(), QStringLiteral("Własny filtr"));
        EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("btDodajWarunek"))->text(),
                  QStringLiteral("Dodaj Warunek"));
        auto* ops = dialog->findChild<QComboBox*>(QStringLiteral("cbOperator"));
        ASSERT_NE(ops, nullptr);  // the one condition on the column clicked
        EXPECT_GE(ops->findText(QStringLiteral("pasuje do")), 0);
        EXPECT_GE(ops->findText(QStringLiteral("jest równe")), 0);
        // The dialog opens with one condition on the clicked column. It is removed so that the
        // filter consists solely of what the script adds.
        filter->ClearAll();
        filter->AddCondition({QStringLiteral("cena_mas"), FilterOperator::Less, {"1000"}});
        // The root is selected first so that the new group goes beneath it. The two conditions
        // added after the group belong inside it: directly under the root they would both have to
        // hold, and a machine like 2, whose name does not begin with "ś", would be lost.
        filter->Tree()->setCurrentItem(filter->Tree()->topLevelItem(0));
        filter->AddGroup(FilterBoolOperator::Or);
        filter->AddCondition({QStringLiteral("nazwa_mas"), FilterOperator::BeginsWith, {"ś"}});
        filter->AddCondition(
            {QStringLiteral("grupa_mas"), FilterOperator::InList, {"Zbiorniki", "Dźwigi"}});
        ASSERT_TRUE(filter->SaveToFile(file));
        dialog->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
    });
    view.ShowFilterDialog(QStringLiteral("nazwa_mas"));
    // Below 1000 and (starting with "ś" or in the two groups): ids 2, 6, 7, 10 (1 and 4 cost
    // more, 5 has no price).
    QList<int> rows;
    // Records are numbered from 1. The ids are sorted because the test is about which rows pass
    // and not about their order. Machines 3 and 9 are cheap enough but meet neither of the inner
    // conditions, so they drop out as well.
    for (int recNo = 1; recNo <= view.RecordCount(); ++recNo)
        rows << view.FieldText(recNo, QStringLiteral("ID")).toInt();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (QList<int>{2, 6, 7, 10}));
    EXPECT_TRUE(view.FilterDescription().contains(QStringLiteral("jest mniejsze od '1000'")))
        << view.FilterDescription().toStdString();

    // This view has the same columns and data but no filter, so the rows it ends up with can come
    // from nothing but the loaded file. The filters are compared as wholes too, because two
    // different filters could pick the same rows.
    TxGridView fresh;
    buildColumns(fresh);
    fresh.SetResult(gridtest::machines());
    dialogs.next([&](QDialog* dialog) {
        auto* filter = qobject_cast<TFilterDialog*>(dialog);
        ASSERT_TRUE(filter->LoadFromFile(file));
        dialog->findChild<QPushButton*>(QStringLiteral("btOK"))->click();
    });
    fresh.ShowFilterDialog();
    EXPECT_EQ(fresh.CustomFilter(), view.CustomFilter());
    QList<int> again;
    for (int recNo = 1; recNo <= fresh.RecordCount(); ++recNo)
        again << fresh.FieldText(recNo, QStringLiteral("ID")).toInt();
    std::sort(again.begin(), again.end());
    EXPECT_EQ(again, rows);

    // A file that is no filter of ours says so and changes nothing.
    QFile bad(home.file(QStringLiteral("zly.flt")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The content is readable JSON with a foreign format name, so the refusal has to come from
    // checking that name and not from a parse error. The file is closed first so that the bytes
    // are written before it is loaded.
    bad.write("{\"format\": \"cos\"}");
    bad.close();
    TFilterDialog dialog({{QStringLiteral("ID"), QStringLiteral("Id")}});
    // Loading reports the refusal in a message, so its answer must be queued beforehand.
    dialogs.answer(QDialog::Accepted);
    EXPECT_FALSE(dialog.LoadFromFile(bad.fileName()));
    EXPECT_TRUE(
        dialogs.lastTexts().contains(QStringLiteral("Nie można utworzyć filtru ze źródła")));
}

TEST_F(TxGridViewTest, ARadioColumnWritesAtOnceAndARefusalKeepsTheOldValue) {
    // Each choice is a pair of texts, equal here. Choices are addressed by their index: 0 is
    // "Piły" and 1 is "Dźwigi".
    view.SetColumnEditor(QStringLiteral("grupa_mas"),
                         ColumnEditor{ColumnEditorKind::RadioGroup,
                                      {{QStringLiteral("Piły"), QStringLiteral("Piły")},
                                       {QStringLiteral("Dźwigi"), QStringLiteral("Dźwigi")}}});
    QStringList writes;
    bool refuse = false;
    // The writer notes each attempt before it answers, so refused writes are counted too. It gets
    // the source row, counted from 0, which is why record 2 appears as 1 in the texts.
    view.SetValueWriter([&](int source, const QString& field, const QVariant& value) {
        writes << QStringLiteral("%1 %2 %3").arg(source).arg(field, value.toString());
        return !refuse;
    });
    // Record 2 is "Zbiornik" of "Zbiorniki".
    EXPECT_TRUE(view.ClickRadio(2, QStringLiteral("grupa_mas"), 1));
    EXPECT_EQ(writes, (QStringList{QStringLiteral("1 grupa_mas Dźwigi")}));
    refuse = true;
    // The call answers true although the writer refuses, so its result does not say whether the
    // value was written. Nor did the accepted write before it change the grid's own data: the
    // record still reads "Zbiorniki" after both.
    EXPECT_TRUE(view.ClickRadio(2, QStringLiteral("grupa_mas"), 0));
    EXPECT_EQ(writes.size(), 2);
    EXPECT_EQ(view.FieldText(2, QStringLiteral("grupa_mas")), QStringLiteral("Zbiorniki"));

    // A check box writes the opposite truth; a text column takes what its editor commits.
    refuse = false;
    writes.clear();
    view.SetColumnEditor(QStringLiteral("aktywna_mas"), {ColumnEditorKind::Check, {}});
    view.SetColumnEditor(QStringLiteral("nazwa_mas"), {ColumnEditorKind::Text, {}});
    const int row = view.RowOfRecNo(2);
    const QModelIndex check = view.gridModel()->index(row, view.LogicalColumn(4));
    // A single press in the middle of the cell is enough for a check box. Record 2 is inactive,
    // stored as 0, so the value handed to the writer is -1.
    QMouseEvent click(QEvent::MouseButtonPress, view.visualRect(check).center(),
                      view.viewport()->mapToGlobal(view.visualRect(check).center()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &click);
    const QModelIndex name = view.gridModel()->index(row, view.LogicalColumn(1));
    // A cell can be edited when its column has a text editor. Cena was given none, so its cell
    // lacks the flag. Committing through setData() takes the same path to the writer as the other
    // editors.
    EXPECT_TRUE(name.flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(view.gridModel()->index(row, view.LogicalColumn(3)).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(view.gridModel()->setData(name, QStringLiteral("Zbiornik 2")));
    EXPECT_EQ(writes, (QStringList{QStringLiteral("1 aktywna_mas -1"),
                                   QStringLiteral("1 nazwa_mas Zbiornik 2")}));
}

namespace {

using platform::grid::TxGridView;

// Presses a key in the view and answers the place of the current cell's column.
int press(TxGridView& view, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    // The event goes to the view itself and is handled before the call returns, so the current
    // cell can be read straight away. The place is returned instead of the model's column, because
    // the places are what the tests count in.
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&view, &event);
    return view.ColumnPlace(view.currentIndex().column());
}

TEST_F(TxGridViewTest, ColumnsWithoutFocusArePassedOverByKeysAndClicks) {
    // Places: 0 Id, 1 Nazwa, 2 Grupa, 3 Cena, 4 Aktywna.
    view.setTabKeyNavigation(true);
    view.setFocus();
    view.SetRecNo(1);
    view.SetColumnFocusable(QStringLiteral("nazwa_mas"), false);
    view.SetColumnFocusable(QStringLiteral("GRUPA_MAS"), false);
    EXPECT_FALSE(view.ColumnFocusable(QStringLiteral("nazwa_mas")));
    ASSERT_EQ(view.ColumnPlace(view.currentIndex().column()), 0);

    // From place 0 the key passes over 1 and 2 and stops at 3; the way back passes over them too.
    EXPECT_EQ(press(view, Qt::Key_Right), 3);
    EXPECT_EQ(press(view, Qt::Key_Left), 0);
    EXPECT_EQ(press(view, Qt::Key_Left), 0);  // nothing to the left: it stays
    EXPECT_EQ(press(view, Qt::Key_Tab), 3);
    EXPECT_EQ(press(view, Qt::Key_Tab), 4);
    // Past the last column Tab goes on to the next row's first, Shift+Tab comes back.
    EXPECT_EQ(press(view, Qt::Key_Tab), 0);
    EXPECT_EQ(view.RecNo(), 2);
    EXPECT_EQ(press(view, Qt::Key_Backtab, Qt::ShiftModifier), 4);
    EXPECT_EQ(view.RecNo(), 1);

    // The first column losing the focus hands it on; code moving the row keeps it off.
    view.SetColumnFocusable(QStringLiteral("ID"), false);
    EXPECT_EQ(view.ColumnPlace(view.currentIndex().column()), 4);
    view.SetRecNo(5);
    EXPECT_EQ(view.ColumnPlace(view.currentIndex().column()), 3);
    EXPECT_EQ(press(view, Qt::Key_Down), 3);

    // A click on a cell without focus makes its row current in the focused column.
    const QModelIndex name = view.gridModel()->index(view.RowOfRecNo(8), view.LogicalColumn(1));
    // The press is aimed at Nazwa in record 8. The row must follow the click while the column
    // stays at place 3.
    const QPoint at = view.visualRect(name).center();
    QMouseEvent click(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &click);
    EXPECT_EQ(view.RecNo(), 8);
    EXPECT_EQ(view.ColumnPlace(view.currentIndex().column()), 3);

    // Nor is such a cell edited, even where its column has an editor; a focusable one is.
    view.SetColumnEditor(QStringLiteral("nazwa_mas"), {ColumnEditorKind::Text, {}});
    view.SetColumnEditor(QStringLiteral("cena_mas"), {ColumnEditorKind::Text, {}});
    QStringList written;
    view.SetValueWriter([&written](int, const QString& field, const QVariant& value) {
        written << field + QLatin1Char(' ') + value.toString();
        return true;
    });
    // Counts the visible line edits inside the viewport. A closed editor may exist for a while
    // before it is deleted, so hidden ones are left out.
    const auto editors = [this] {
        int shown = 0;
        for (QLineEdit* e : view.viewport()->findChildren<QLineEdit*>())
            shown += e->isVisible() ? 1 : 0;
        return shown;
    };
    // Both columns have a text editor by now, so the focus setting alone decides: the first call
    // opens nothing and the second one opens the editor in Cena of the same row.
    view.edit(name);
    EXPECT_EQ(editors(), 0);
    view.edit(view.gridModel()->index(name.row(), view.LogicalColumn(3)));
    ASSERT_EQ(editors(), 1);
    // What the open editor holds is written when the edit is posted.
    view.viewport()->findChild<QLineEdit*>()->setText(QStringLiteral("12"));
    view.PostEdit();
    EXPECT_EQ(editors(), 0);
    EXPECT_EQ(written, (QStringList{QStringLiteral("cena_mas 12")}));
}

// The horizontal extent of the dark ink of a group row's text.
std::pair<int, int> groupTextInk(TxGridView& view, int row) {
    // The picture is scanned within the text rectangle of the row, clipped to the image, and
    // pixels with a grey value below 96 count as text. If there are none, the result is the image
    // width and -1, a left edge beyond the right one, which the caller checks for before using it.
    const QImage image = view.viewport()->grab().toImage();
    const QRect text = view.GroupRowTextRect(row);
    int left = image.width();
    int right = -1;
    for (int y = text.top(); y <= text.bottom() && y < image.height(); ++y) {
        for (int x = text.left(); x <= text.right() && x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 96) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return {left, right};
}

TEST_F(TxGridViewTest, GroupRowsCentredAndOpenedAgainByEachRefresh) {
    // With automatic widths the columns fill the viewport, so the middle of the viewport is also
    // the middle of the group row.
    view.SetColumnAutoWidth(true);
    view.GroupBy(QStringLiteral("grupa_mas"));
    view.FullExpand();
    QApplication::processEvents();
    ASSERT_EQ(view.gridModel()->rowKind(0), RowKind::Group);

    const auto [leftBefore, rightBefore] = groupTextInk(view, 0);
    const int width = view.viewport()->width();
    EXPECT_LT(leftBefore, width / 4);  // at the left by default
    view.SetGroupRowsCentred(true);
    QApplication::processEvents();
    const auto [left, right] = groupTextInk(view, 0);
    ASSERT_LT(left, right);
    // The middle of the ink may be off by 4 pixels, as letters do not fill their advance widths
    // evenly. The extent of the ink must stay the same, which shows that the text was moved and
    // not cut off or stretched.
    EXPECT_NEAR((left + right) / 2.0, width / 2.0, 4.0);
    EXPECT_NEAR(right - left, rightBefore - leftBefore, 2);

    // Without the option closed groups stay closed over a refresh; with it all open again.
    const auto allShown = [this] {
        for (int source = 0; source < view.gridModel()->sourceRowCount(); ++source) {
            if (view.gridModel()->rowOfSource(source) < 0)
                return false;
        }
        return true;
    };
    // Just the first group is closed. A new result with the same groups must remember that, so
    // some records stay hidden.
    view.gridModel()->setGroupExpanded(0, false);
    view.SetResult(gridtest::machines());
    EXPECT_FALSE(allShown());
    view.SetExpandGroupsOnRefresh(true);
    // Closing everything with the option already on shows that the option does not hold groups
    // open by itself. They open when the next result is set.
    view.FullCollapse();
    EXPECT_FALSE(allShown());
    view.SetResult(gridtest::machines());
    EXPECT_TRUE(allShown());
}

}  // namespace
