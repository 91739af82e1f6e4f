// The older grid: title clicks, sort marks and highlighted titles, ColumnNr across column
// moves, the stored layout, the wheel, the hint and the hidden diagnostic keys.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QWheelEvent>

#include "platform/files/IniFile.h"
#include "platform/grid/XDBGrid.h"
#include "platform/grid/tests/GridTestData.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestHome.h"

namespace {

using namespace platform::grid;
using platform::files::TIniFile;

// A grid with the design columns of a list frame: id, name, group, price.
class XDBGridTest : public ::testing::Test {
protected:
    // Each test gets a fresh grid with title formatting and sort marks switched on, filled but not
    // yet sorted. Tests of the plain behaviour switch these settings off again themselves.
    void SetUp() override {
        buildColumns(grid);
        grid.SetUniqueName(QStringLiteral("TfmTestLst"));
        grid.SetFormatColumnTitles(true);
        grid.SetShowSortDirection(true);
        grid.SetActiveColumnColor(QColor(255, 255, 0));
        grid.SetInactiveColumnColor(QColor(200, 200, 200));
        // The title font is a copy of the grid's own font that differs only in weight, so
        // titleBold can tell the sorted title by that alone.
        QFont bold = grid.font();
        bold.setBold(true);
        grid.SetActiveColumnFont(bold);
        // The second argument is the statement text that the diagnostic key sequence is expected
        // to show. It plays no part in how the rows are filled here.
        grid.SetResult(gridtest::machines(), QStringLiteral("SELECT * FROM qMaszyny"));
        grid.resize(500, 300);
    }

    // Static and given the grid as an argument, so that the layout test can build a second grid of
    // the same design. The field names and widths are repeated in expectations further down, for
    // instance 90 for grupa_mas and 60 for cena_mas, so a change here must be carried there.
    static void buildColumns(TXDBGrid& g) {
        g.AddColumn(QStringLiteral("ID"), QStringLiteral("Id"), 30);
        g.AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa"), 120);
        g.AddColumn(QStringLiteral("grupa_mas"), QStringLiteral("Grupa"), 90);
        g.AddColumn(QStringLiteral("cena_mas"), QStringLiteral("Cena"), 60);
    }

    // Titles are read by place from left to right, sort marks included, so one comparison shows
    // both which column is marked and that the others are not.
    QStringList titles() const {
        QStringList t;
        for (int i = 0; i < grid.ColumnCount(); ++i)
            t << grid.ColumnTitle(i);
        return t;
    }

    // Record numbers start at 1 and follow the current sort order. After a title click, first()
    // and last() are therefore the two ends of the sorted list.
    QStringList column(const QString& field) const {
        QStringList values;
        for (int recNo = 1; recNo <= grid.RecordCount(); ++recNo)
            values << grid.FieldText(recNo, field);
        return values;
    }

    // The key code is 0 and only the text is filled in, so what the grid does with these keys can
    // depend on the typed character alone, with its case. sendEvent delivers each key before it
    // returns, so all effects are in place when type() ends.
    void type(const QString& keys) {
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&grid, &press);
        }
    }

    // The tests count places on screen, but the model is addressed by logical columns. The two
    // differ once a column has been moved, so LogicalColumn has to translate first.
    QColor titleColor(int place) const {
        return grid.gridModel()->columnTitleColor(grid.LogicalColumn(place));
    }
    // The model may give no font for a title, which counts as not bold.
    bool titleBold(int place) const {
        const auto font = grid.gridModel()->columnTitleFont(grid.LogicalColumn(place));
        return font && font->bold();
    }

    // Declared before the grid, so the home is built first and destroyed last, and exists for the
    // grid's whole life.
    zelmtest::TestHome home;
    TXDBGrid grid;
};

TEST_F(XDBGridTest, FirstClickSortsAscendingSecondDescending) {
    // The places reported by OnTitleClick are gathered over the whole test and compared at the
    // end, which shows one signal per click in the order of the clicks.
    QList<int> clicks;
    QObject::connect(&grid, &TXDBGrid::OnTitleClick, [&clicks](int c) { clicks << c; });
    grid.TitleClick(1);
    EXPECT_EQ(grid.FieldName(), QStringLiteral("nazwa_mas"));
    EXPECT_EQ(grid.ColumnNr(), 1);
    EXPECT_TRUE(grid.AscendingSort());
    EXPECT_EQ(titles(), (QStringList{"Id", "Nazwa +", "Grupa", "Cena"}));
    EXPECT_EQ(titleColor(1), QColor(255, 255, 0));
    EXPECT_TRUE(titleBold(1));
    EXPECT_EQ(column(QStringLiteral("nazwa_mas")).first(), QStringLiteral("ala"));

    // A click on the column that is already sorted turns the direction round. The mark changes
    // from plus to minus instead of a second one being added.
    grid.TitleClick(1);
    EXPECT_FALSE(grid.AscendingSort());
    EXPECT_EQ(grid.ColumnTitle(1), QStringLiteral("Nazwa -"));
    EXPECT_EQ(column(QStringLiteral("nazwa_mas")).first(), QStringLiteral("żuraw"));

    // Another column starts ascending again, although the last sort was descending. The column
    // left behind loses its mark and bold font and takes the inactive colour.
    grid.TitleClick(3);
    EXPECT_EQ(titles(), (QStringList{"Id", "Nazwa", "Grupa", "Cena +"}));
    EXPECT_EQ(titleColor(1), QColor(200, 200, 200));
    EXPECT_FALSE(titleBold(1));
    EXPECT_EQ(column(QStringLiteral("cena_mas")).last(), QStringLiteral("15000"));
    EXPECT_EQ(clicks, (QList<int>{1, 1, 3}));
}

TEST_F(XDBGridTest, AClickOnTheFirstColumnBeforeAnySortSortsItAscending) {
    // ColumnNr starts at 0 with no sort field: the first column is not yet sorted on.
    grid.TitleClick(0);
    EXPECT_EQ(grid.FieldName(), QStringLiteral("ID"));
    EXPECT_TRUE(grid.AscendingSort());
    EXPECT_EQ(grid.ColumnTitle(0), QStringLiteral("Id +"));
}

TEST_F(XDBGridTest, WithoutFormatColumnTitlesClicksOnlyReport) {
    // Sort marks are still switched on from SetUp, yet no mark appears, because without title
    // formatting the click sets no sort field.
    grid.SetFormatColumnTitles(false);
    QList<int> clicks;
    QObject::connect(&grid, &TXDBGrid::OnTitleClick, [&clicks](int c) { clicks << c; });
    grid.TitleClick(2);
    EXPECT_EQ(grid.FieldName(), QString());
    EXPECT_EQ(grid.ColumnTitle(2), QStringLiteral("Grupa"));
    EXPECT_EQ(clicks, QList<int>{2});
}

// All four numbers are places. sortColumn and from count before the move, to and expected after
// it.
struct MoveCase {
    int sortColumn;
    int from;
    int to;
    int expected;
};

class ColumnNrTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(ColumnNrTest, FollowsTheSortColumn) {
    const MoveCase& c = GetParam();
    TXDBGrid grid;
    // Each field name carries the place it was created at. The test can thus tell that ColumnNr
    // still points to the same field after a move, and not just that the number looks right.
    for (int i = 0; i < 6; ++i)
        grid.AddColumn(QStringLiteral("f%1").arg(i), QStringLiteral("T%1").arg(i));
    grid.SetFormatColumnTitles(true);
    grid.TitleClick(c.sortColumn);
    QList<QPair<int, int>> moves;
    QObject::connect(&grid, &TXDBGrid::OnColumnMoved,
                     [&moves](int from, int to) { moves << qMakePair(from, to); });
    // With the sort on f2, moving place 0 to place 4 takes f0 out from the left, f1 to f4 each
    // slide one place down, and f2 ends at 1. Moving 5 to 0 pushes it up to 3 instead.
    grid.MoveColumn(c.from, c.to);
    EXPECT_EQ(grid.ColumnNr(), c.expected);
    EXPECT_EQ(grid.ColumnFieldName(grid.ColumnNr()), QStringLiteral("f%1").arg(c.sortColumn));
    // One move reports exactly one signal, with the places as they were passed in.
    EXPECT_EQ(moves, (QList<QPair<int, int>>{qMakePair(c.from, c.to)}));
}

INSTANTIATE_TEST_SUITE_P(Moves, ColumnNrTest,
                         ::testing::Values(MoveCase{3, 3, 1, 1},  // the sort column itself
                                           MoveCase{2, 0, 4, 1},  // past it to the right
                                           MoveCase{2, 5, 0, 3},  // past it to the left
                                           MoveCase{2, 0, 1, 2},  // not past it
                                           MoveCase{2, 4, 5, 2}));

TEST_F(XDBGridTest, TheClickThatEndsAColumnMoveDoesNotSort) {
    grid.TitleClick(1);
    // The order becomes Cena, Id, Nazwa, Grupa, so place 3 in the clicks below is Grupa and no
    // longer Cena. The move holds back the sort of one click only.
    grid.MoveColumn(3, 0);
    int clicks = 0;
    QObject::connect(&grid, &TXDBGrid::OnTitleClick, [&clicks](int) { ++clicks; });
    grid.TitleClick(3);
    EXPECT_EQ(grid.FieldName(), QStringLiteral("nazwa_mas"));
    EXPECT_TRUE(grid.AscendingSort());
    EXPECT_EQ(clicks, 1);  // the list is still refreshed
    grid.TitleClick(3);    // the next click sorts again
    EXPECT_EQ(grid.FieldName(), QStringLiteral("grupa_mas"));
}

TEST_F(XDBGridTest, LayoutRoundTripThroughTheLayoutFile) {
    const QString path = home.file(QStringLiteral("data/gridy.ini"));
    // Set on the base class, not on one grid, so SaveLayout here and the LoadLayout of the second
    // grid, both called without a file, meet in the same place.
    TGridBase::SetLayoutFile(path);
    grid.TitleClick(2);
    grid.TitleClick(2);  // descending on grupa_mas
    // The order is now Grupa, Id, Nazwa, Cena. The two calls below count places after this move:
    // place 3 hides Cena and place 1 widens Id.
    grid.MoveColumn(2, 0);
    grid.SetColumnVisible(3, false);
    grid.SetColumnWidth(1, 77);
    grid.SaveLayout();
    EXPECT_EQ(grid.ColumnTitle(0), QStringLiteral("Grupa -"));  // the mark is put back

    // The file is read with an object of its own, so the values come from what SaveLayout stored.
    // The grid's unique name is the section, the column keys are numbered by place after the move,
    // and flags are written as 1 or 0.
    TIniFile ini(path);
    const QString s = QStringLiteral("TfmTestLst");
    EXPECT_EQ(ini.ReadString(s, "Column0_FieldName", ""), QStringLiteral("grupa_mas"));
    EXPECT_EQ(ini.ReadString(s, "Column1_FieldName", ""), QStringLiteral("ID"));
    EXPECT_EQ(ini.ReadString(s, "Column1_Width", ""), QStringLiteral("77"));
    EXPECT_EQ(ini.ReadString(s, "Column3_Visible", ""), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(s, "Column2_Visible", ""), QStringLiteral("1"));
    EXPECT_EQ(ini.ReadString(s, "FieldName", ""), QStringLiteral("grupa_mas"));
    // The sorted column was clicked at place 2 but is stored as 0, the place it was moved to.
    EXPECT_EQ(ini.ReadString(s, "ColumnNr", ""), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadString(s, "AscendingSort", ""), QStringLiteral("0"));

    // A grid built from the same design re-binds its columns in the stored order, each
    // with the title its field had at design time.
    TXDBGrid restored;
    buildColumns(restored);
    // The unique name must be set before LoadLayout, since it picks the section to read.
    restored.SetUniqueName(s);
    // SetFormatColumnTitles is not called on this grid. The stored sort and its mark still come
    // back, so restoring does not depend on titles being clickable for sorting.
    restored.SetShowSortDirection(true);
    restored.SetResult(gridtest::machines());
    restored.LoadLayout();
    QStringList fields, shownTitles;
    for (int i = 0; i < restored.ColumnCount(); ++i) {
        fields << restored.ColumnFieldName(i);
        shownTitles << restored.ColumnTitle(i);
    }
    EXPECT_EQ(fields, (QStringList{"grupa_mas", "ID", "nazwa_mas", "cena_mas"}));
    EXPECT_EQ(shownTitles, (QStringList{"Grupa -", "Id", "Nazwa", "Cena"}));
    EXPECT_EQ(restored.ColumnWidth(1), 77);
    EXPECT_FALSE(restored.ColumnVisible(3));
    // A hidden column still answers with its own width, not with 0, so it has a width to return to
    // when it is shown again.
    EXPECT_EQ(restored.ColumnWidth(3), 60);
    EXPECT_EQ(restored.FieldName(), QStringLiteral("grupa_mas"));
    EXPECT_FALSE(restored.AscendingSort());
    // Loading sorts the rows as well as marking the title: the first record is the last group by
    // alphabet, as the descending order asks.
    EXPECT_EQ(restored.FieldText(1, QStringLiteral("grupa_mas")), QStringLiteral("Zbiorniki"));
}

TEST_F(XDBGridTest, LoadLayoutEdgeCases) {
    const QString path = home.file(QStringLiteral("data/gridy.ini"));
    TIniFile ini(path);
    // No section: the design stays.
    grid.LoadLayout(&ini);
    EXPECT_EQ(titles(), (QStringList{"Id", "Nazwa", "Grupa", "Cena"}));
    EXPECT_EQ(grid.FieldName(), QString());

    // A section of a grid with two columns and a sort column it never had.
    ini.WriteString(QStringLiteral("TfmTestLst"), QStringLiteral("Column0_FieldName"),
                    QStringLiteral("cena_mas"));
    ini.WriteString(QStringLiteral("TfmTestLst"), QStringLiteral("Column1_FieldName"),
                    QStringLiteral("brak_pola"));
    // Place 9 lies outside the grid's four columns, and neither a sort field nor a direction is
    // stored. The load must end on a usable column and does so with column 0, ascending.
    ini.WriteInteger(QStringLiteral("TfmTestLst"), QStringLiteral("ColumnNr"), 9);
    grid.LoadLayout(&ini);
    EXPECT_EQ(grid.ColumnFieldName(0), QStringLiteral("cena_mas"));
    EXPECT_EQ(grid.ColumnTitle(0), QStringLiteral("Cena +"));  // sort falls back to column 0
    EXPECT_EQ(grid.ColumnWidth(0), 10);                        // the default width
    EXPECT_EQ(grid.ColumnTitle(1), QString());  // a field with no design column: no title
    EXPECT_EQ(grid.FieldText(1, QStringLiteral("brak_pola")), QString());
    // Only places 0 and 1 have stored keys. A place without one keeps its design field and width,
    // while a stored place without a width gets the default: cena_mas drops from 60 to 10.
    EXPECT_EQ(grid.ColumnFieldName(2), QStringLiteral("grupa_mas"));  // later ones as designed
    EXPECT_EQ(grid.ColumnWidth(2), 90);
    EXPECT_EQ(grid.ColumnNr(), 0);
}

TEST_F(XDBGridTest, CapturedTitlesLoseATrailingPlusOrMinus) {
    // Capturing cuts the last two characters of a title that ends in a sign, which is the length
    // of a mark such as " +". "Nazwa +" would give "Nazwa", but here the C goes with the plus and
    // the space before it stays.
    grid.SetColumnTitle(2, QStringLiteral("Grupa C+"));
    // A column with an empty title is captured under its field name in capitals, the same form
    // that the keys of the map use.
    grid.SetColumnTitle(3, QString());
    grid.CaptureTitles();
    const auto captured = grid.CapturedTitles();
    EXPECT_EQ(captured.value(QStringLiteral("GRUPA_MAS")), QStringLiteral("Grupa "));
    EXPECT_EQ(captured.value(QStringLiteral("CENA_MAS")), QStringLiteral("CENA_MAS"));
}

TEST_F(XDBGridTest, WheelMovesTheCurrentRow) {
    grid.SetRecNo(5);
    // The event goes to the viewport, where a scroll area receives its wheel input. A delta of 120
    // is one notch, negative towards the user. The current row goes from 5 to 6, then back over 5
    // to 4. Being accepted, the event does not travel on to a parent widget.
    const auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(10, 30), QPointF(10, 30), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &e);
        return e.isAccepted();
    };
    EXPECT_TRUE(wheel(-120));
    EXPECT_EQ(grid.RecNo(), 6);
    wheel(120);
    wheel(120);
    EXPECT_EQ(grid.RecNo(), 4);
}

TEST_F(XDBGridTest, FocusColoursAndHintInAPlainStatusBar) {
    QStatusBar bar;
    grid.SetStatusBar(&bar);
    grid.SetXHint(QStringLiteral("Lista maszyn"));
    grid.SetColorFocused(QColor(255, 255, 200));
    grid.SetColorUnfocused(QColor(240, 240, 240));
    int entered = 0;
    QObject::connect(&grid, &TXDBGrid::OnEnter, [&entered] { ++entered; });
    // The grid is never shown in this test, so the focus events are sent by hand and the colour
    // has to follow from them.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&grid, &in);
    EXPECT_EQ(bar.currentMessage(), QStringLiteral("Lista maszyn"));
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Lista maszyn"));
    EXPECT_EQ(grid.Color(), QColor(255, 255, 200));
    EXPECT_EQ(entered, 1);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&grid, &out);
    // Leaving the grid clears the message but not the tool tip, which keeps the hint.
    EXPECT_EQ(bar.currentMessage(), QString());
    EXPECT_EQ(bar.toolTip(), QStringLiteral("Lista maszyn"));
    EXPECT_EQ(grid.Color(), QColor(240, 240, 240));
}

TEST_F(XDBGridTest, DiagnosticSequenceShowsTheStatementOrTheId) {
    zelmtest::ScriptedDialogs dialogs;
    QString shown;
    // Accepting the box closes it, so the key that opened it can finish and type() can go on.
    const auto record = [&shown](QDialog* d) {
        shown = qobject_cast<QMessageBox*>(d)->text();
        d->accept();
    };
    QList<QChar> seen;
    QObject::connect(&grid, &TXDBGrid::OnKeyPress, [&seen](QChar& key) { seen << key; });
    // The handler has to be queued before the keys are typed, because the box opens while the last
    // key is being handled.
    dialogs.next(record);
    type(QStringLiteral("zElS"));
    EXPECT_EQ(shown, QStringLiteral("SELECT * FROM qMaszyny"));
    EXPECT_EQ(seen.size(), 4);  // every key still reaches OnKeyPress

    grid.SetRecNo(3);
    dialogs.next(record);
    type(QStringLiteral("zzElI"));  // a repeated first letter starts again
    EXPECT_EQ(shown, QStringLiteral("3"));

    // Cleared so that the earlier "3" cannot hide a box that fails to stay away. No handler is
    // queued for these three sequences, as none of them may open a dialog.
    shown.clear();
    type(QStringLiteral("zxElS"));  // broken sequence
    type(QStringLiteral("ZEls"));   // letters are case-sensitive
    type(QStringLiteral("zElxS"));  // any other key disarms
    EXPECT_EQ(shown, QString());
}

TEST_F(XDBGridTest, SelectionOfSeveralRows) {
    EXPECT_TRUE(grid.SelectedRecNos().isEmpty());  // one row at a time: no selection list
    grid.SetMultiSelect(true);
    // The ends may come in either order and both belong to the range. Inverting then selects the
    // other five of the ten records.
    grid.SelectRecordRange(7, 3);
    EXPECT_EQ(grid.SelectedRecNos(), (QList<int>{3, 4, 5, 6, 7}));
    grid.InvertSelection();
    EXPECT_EQ(grid.SelectedRecNos(), (QList<int>{1, 2, 8, 9, 10}));
    // The selection belongs to the rows, not to their numbers. After the sort SelectedRecNos
    // returns the new numbers of the same five rows.
    grid.TitleClick(1);  // a new order keeps the selected rows
    QStringList names;
    for (int recNo : grid.SelectedRecNos())
        names << grid.FieldText(recNo, QStringLiteral("nazwa_mas"));
    // The names come in sorted order because the record numbers do. The order ignores case and
    // puts Polish letters in their place in the alphabet: by plain character codes "Tokarka" would
    // stand before "ala".
    EXPECT_EQ(names, (QStringList{"ala", "Ąż", "Tokarka", "Zbiornik", "żuraw"}));
    // Record numbers of the old result mean nothing in a new one, so the selection is emptied and
    // the current row returns to the first record.
    grid.SetResult(gridtest::machines());
    EXPECT_TRUE(grid.SelectedRecNos().isEmpty());
    EXPECT_EQ(grid.RecNo(), 1);
}

}  // namespace

namespace {

TEST_F(XDBGridTest, DraggingATitleEndsWithAClickThatDoesNotSort) {
    // The header needs a real layout before the section positions read below can be used as mouse
    // coordinates.
    grid.show();
    QApplication::processEvents();
    grid.TitleClick(1);
    QList<int> clicks;
    QObject::connect(&grid, &TXDBGrid::OnTitleClick, [&clicks](int c) { clicks << c; });
    QWidget* titles = grid.horizontalHeader()->viewport();
    // Qt keeps the button that caused an event apart from the buttons held down. A move has no
    // causing button but the left one held, and a release is caused by the left button with none
    // held any more.
    const auto send = [&](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        const QPointF pos(x, 5);
        QMouseEvent e(type, pos, titles->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(titles, &e);
    };
    const int from = grid.horizontalHeader()->sectionViewportPosition(grid.LogicalColumn(0)) + 5;
    // The target lies inside the third title. Where exactly the header drops the column is left
    // open, so the test looks up the new place by field name.
    const int to = grid.horizontalHeader()->sectionViewportPosition(grid.LogicalColumn(2)) + 40;
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    // A header begins to move a section only once the mouse has passed the drag distance, so a
    // short step comes before the jump to the target.
    send(QEvent::MouseMove, from + 20, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QApplication::processEvents();
    const int moved = grid.ColumnIndex(QStringLiteral("ID"));
    // A failed drag stops the test here, since the checks below mean nothing if the column stayed
    // at place 0.
    ASSERT_GT(moved, 0);
    // The sort column moved left past the dragged one.
    EXPECT_EQ(grid.ColumnNr(), 0);
    EXPECT_EQ(grid.ColumnFieldName(0), QStringLiteral("nazwa_mas"));
    EXPECT_EQ(grid.FieldName(), QStringLiteral("nazwa_mas"));
    // The release clicked the title under the mouse, without sorting.
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(grid.FieldName(), QStringLiteral("nazwa_mas"));
    grid.TitleClick(moved);  // the next click sorts
    EXPECT_EQ(grid.FieldName(), QStringLiteral("ID"));
}

}  // namespace

namespace {

TEST(GridDisplayFormat, ValuesTakeTheFormsTheirFormatsGive) {
    using platform::db::ColumnKind;
    // Each row gives a format, the raw value, the kind of its column and the expected text.
    // Missing values give an empty text and values that cannot be read as the format needs come
    // back unchanged. In the row with 45047.4375 the fraction is 0.4375 * 24 = 10.5 hours, hence
    // 10:30.
    const struct {
        const char* format;
        QVariant value;
        ColumnKind kind;
        const char* text;
    } cases[] = {
        // Numbers: read from numbers or from texts with either separator.
        {"0.00", 1200.5, ColumnKind::Number, "1200,50"},
        {"0.00", QVariant(qlonglong(3)), ColumnKind::Number, "3,00"},
        {"0.00", QStringLiteral("12,5"), ColumnKind::Text, "12,50"},
        {"0.00", QStringLiteral("7.126"), ColumnKind::Text, "7,13"},
        {"0.00", QVariant(), ColumnKind::Number, ""},
        {"0.00", QStringLiteral("brak"), ColumnKind::Text, "brak"},
        // Dates: m after an hour is minutes, letters in either case.
        {"YYYY-MM-dd  HH:mm", QStringLiteral("2023-05-01 10:30:00"), ColumnKind::Date,
         "2023-05-01  10:30"},
        {"YYYY-MM-dd  HH:mm", QStringLiteral("2023-05-01"), ColumnKind::Date, "2023-05-01  00:00"},
        {"yyyy-mm-dd hh:nn", QStringLiteral("2024-02-29 07:05:09"), ColumnKind::Date,
         "2024-02-29 07:05"},
        {"YYYY-MM-dd", QStringLiteral("2024-02-29 07:05:09"), ColumnKind::Date, "2024-02-29"},
        {"d.m.yy h:nn:ss", QStringLiteral("2024-02-09 07:05:09"), ColumnKind::Date,
         "9.2.24 7:05:09"},
        // Jet's numeric date: days since 1899-12-30 and the time as the fraction.
        {"YYYY-MM-dd  HH:mm", 45047.4375, ColumnKind::Date, "2023-05-01  10:30"},
        {"YYYY-MM-dd  HH:mm", QVariant(), ColumnKind::Date, ""},
        {"YYYY-MM-dd  HH:mm", QStringLiteral("jutro"), ColumnKind::Text, "jutro"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDisplay(QString::fromUtf8(c.format), c.value, c.kind),
                  QString::fromUtf8(c.text))
            << c.format << " " << c.value.toString().toStdString();
}

TEST(GridDisplayFormat, TheColumnsOfAFieldShowItsFormatTheFieldKeepsItsText) {
    TXDBGrid grid;
    grid.AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa"), 120);
    grid.AddColumn(QStringLiteral("cena_mas"), QStringLiteral("Cena"), 60);
    grid.AddColumn(QStringLiteral("data_rej"), QStringLiteral("Data"), 60);
    // The format is tied to the field and found whatever the case of its name. It therefore
    // follows the column when it moves, and a second call for the same field replaces it.
    grid.SetDisplayFormat(QStringLiteral("CENA_MAS"), QStringLiteral("0.00"));
    grid.SetDisplayFormat(QStringLiteral("data_rej"), QStringLiteral("YYYY-MM-dd  HH:mm"));
    grid.SetResult(gridtest::machines());
    // Row 1 "żuraw" 1200,5 on 2023-05-01; row 6 "Sprężarka" at 10:30 that day.
    EXPECT_EQ(grid.CellText(1, 1), QStringLiteral("1200,50"));
    // CellText is what the cell shows, FieldText the field's own text. A format changes only the
    // first.
    EXPECT_EQ(grid.FieldText(1, QStringLiteral("cena_mas")), QStringLiteral("1200,5"));
    EXPECT_EQ(grid.CellText(6, 2), QStringLiteral("2023-05-01  10:30"));
    EXPECT_EQ(grid.CellText(6, 0), QStringLiteral("Sprężarka"));
    // The cell shows the same text, also after the columns were moved.
    grid.MoveColumn(1, 0);
    EXPECT_EQ(grid.CellText(1, 0), QStringLiteral("1200,50"));
    // The model counts rows from 0 and uses logical columns, while CellText takes a record number
    // and a place, so both have to be translated before the two can be compared.
    EXPECT_EQ(grid.gridModel()->index(0, grid.LogicalColumn(0)).data().toString(),
              grid.CellText(grid.RecNoOfRow(0), 0));
    // An empty format gives the field's own text form back.
    grid.SetDisplayFormat(QStringLiteral("cena_mas"), QString());
    EXPECT_EQ(grid.CellText(1, 0), QStringLiteral("1200,5"));
}

}  // namespace

namespace {

// Enter that confirmed a dialog closing over the list is released on the list: its key-up
// is none of the list's. A key pressed and released on the list reports its key-up once.
TEST_F(XDBGridTest, AKeyUpWithoutItsPressOnTheGridIsIgnored) {
    QList<int> keyUps;
    QObject::connect(&grid, &TXDBGrid::OnKeyUp,
                     [&keyUps](int key, Qt::KeyboardModifiers) { keyUps << key; });
    // No press has reached the grid yet, so this release has nothing to pair with.
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&grid, &release);
    EXPECT_TRUE(keyUps.isEmpty());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&grid, &press);
    QApplication::sendEvent(&grid, &release);
    // The first release used up the press, so this second one is dropped and the list holds a
    // single entry.
    QApplication::sendEvent(&grid, &release);
    EXPECT_EQ(keyUps, QList<int>{Qt::Key_Return});
}

}  // namespace
