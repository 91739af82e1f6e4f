// The old-grid helpers (painting, selection, rows and columns) and the column chooser of
// the old grids.
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>

#include "core/WidokKolumnFormUnit.h"
#include "core/uLogAppGrid.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XStatusBar.h"
#include "platform/files/IniFile.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using platform::grid::TGridDrawState;
using platform::grid::TXDBGrid;
using platform::ui::winColor;

// Rows of ids 1..count with a name, a text code with an apostrophe in row 2, and an amount.
platform::db::ResultSet rows(int count) {
    using platform::db::ColumnKind;
    // names, kinds and the values of a row are parallel lists of six, so a new field has to be
    // added to all three in the same position.
    platform::db::ResultSet r;
    r.names = {
        QStringLiteral("ID"),       QStringLiteral("nazwa_mas"),      QStringLiteral("kod_mas"),
        QStringLiteral("cena_mas"), QStringLiteral("STAWKA_RBH_PRA"), QStringLiteral("DOD_1")};
    r.kinds = {ColumnKind::Number, ColumnKind::Text,   ColumnKind::Text,
               ColumnKind::Number, ColumnKind::Number, ColumnKind::Text};
    // Row 2 comes out as 2, Maszyna 2, K'2, 3, 40 and an empty DOD_1. The price is 1.5 times the
    // row number, so even rows have whole prices and odd rows have a fraction, which the tests on
    // text and sums use.
    for (int i = 1; i <= count; ++i) {
        r.rows.push_back({QVariant(qlonglong(i)), QStringLiteral("Maszyna %1").arg(i),
                          i == 2 ? QStringLiteral("K'2") : QStringLiteral("K%1").arg(i),
                          QVariant(i * 1.5), QVariant(qlonglong(40)), QString()});
    }
    return r;
}

// Gives a test its own grid of ten rows, since gtest builds a new fixture object for each test;
// selections and titles changed in one test don't reach the next.
class GridHelpersTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        fill(grid, 10);
    }

    // Static and given the grid, so that tests can build a second one of any length. The order of
    // the AddColumn calls fixes the column indexes used in the tests: 0 is ID, 3 is the price, 4
    // the rate and 5 is DOD_1.
    static void fill(TXDBGrid& g, int count) {
        g.AddColumn(QStringLiteral("ID"), QStringLiteral("Id"), 30);
        g.AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa"), 120);
        g.AddColumn(QStringLiteral("kod_mas"), QStringLiteral("Kod"), 60);
        g.AddColumn(QStringLiteral("cena_mas"), QStringLiteral("Cena"), 60);
        g.AddColumn(QStringLiteral("STAWKA_RBH_PRA"), QStringLiteral("Stawka"), 60);
        g.AddColumn(QStringLiteral("DOD_1"), QStringLiteral("Dodatkowe"), 60);
        g.SetResult(rows(count), QStringLiteral("SELECT * FROM qMaszyny"));
        g.SetMultiSelect(true);
        g.resize(500, 300);
    }

    QStringList selectionOf(const QString& field) {
        QStringList list;
        core::GetGridSelection(&grid, field, &list);
        return list;
    }

    TXDBGrid grid;
};

TEST_F(GridHelpersTest, PaintGridCellZebraSelectionColourAndLines) {
    QImage image(100, 20, QImage::Format_RGB32);
    const QRect cell(0, 0, 100, 20);
    // Magenta is none of the expected colours, so a pixel the cell leaves unpainted fails the
    // comparison. The painter ends with the lambda, before the image is read.
    const auto paint = [&](int recNo, TGridDrawState state, QColor colour = QColor()) {
        image.fill(Qt::magenta);
        QPainter painter(&image);
        core::PaintGridCell(grid, painter, cell, recNo, 1, state, colour);
    };
    struct Case {
        int recNo;
        bool rowSelected;
        QColor colour;
        QColor background;
    };
    // The order of precedence shows in the table: a given colour beats the selection colour, and
    // the selection colour beats the zebra. For -3 the remainder by 2 is -1 in C++, so a test for
    // "equals 1" would wrongly take the row as even.
    const Case cases[] = {
        {1, false, QColor(), Qt::white},
        {2, false, QColor(), winColor(16379885)},
        {-3, false, QColor(), Qt::white},  // a negative odd number counts as odd
        {2, true, QColor(), winColor(14005919)},
        {2, true, winColor(8684799), winColor(8684799)},
        {1, false, winColor(8684799), winColor(8684799)},
    };
    for (const Case& c : cases) {
        TGridDrawState state;
        state.rowSelected = c.rowSelected;
        paint(c.recNo, state, c.colour);
        // x = 98 lies near the right edge, clear of the short text, so the pixel shows pure
        // background. y = 1 is where the current row's upper line would run.
        EXPECT_EQ(QColor(image.pixel(98, 10)), c.background) << c.recNo;
        EXPECT_EQ(QColor(image.pixel(98, 1)), c.background) << c.recNo;  // no line
    }
    // The selected row's text is white whatever the colour given.
    TGridDrawState selected;
    selected.rowSelected = true;
    paint(2, selected, winColor(8684799));
    bool whiteText = false;
    // The background here is the given colour and not white, so a white pixel in this area can
    // only come from the text.
    for (int x = 0; x < 60; ++x) {
        for (int y = 2; y < 18; ++y)
            whiteText = whiteText || QColor(image.pixel(x, y)) == QColor(Qt::white);
    }
    EXPECT_TRUE(whiteText);
    // The current row: black lines under the top and over the bottom of the cell.
    TGridDrawState current;
    // "selected" marks the current row and "rowSelected" a row of the multiple selection. They are
    // separate flags, and only the first brings the lines, at y = 1 and y = 18 of a cell 20 pixels
    // high.
    current.selected = true;
    paint(1, current);
    EXPECT_EQ(QColor(image.pixel(98, 1)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(98, 18)), QColor(Qt::black));

    TXDBGrid empty;
    empty.AddColumn(QStringLiteral("ID"), QStringLiteral("Id"));
    image.fill(Qt::magenta);
    {
        // The inner block ends the painter before the pixels are read. A grid without a result
        // gets a plain white cell, without lines even though the state says current.
        QPainter painter(&image);
        core::PaintGridCell(empty, painter, cell, 1, 0, current);
    }
    EXPECT_EQ(QColor(image.pixel(98, 1)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(50, 10)), QColor(Qt::white));
}

TEST_F(GridHelpersTest, NumbersStandAtTheRightWhetherWholeOrNot) {
    // A computed stock column: a whole 0 where nothing was received, 2.5 elsewhere, and a
    // text beside them.
    platform::db::ResultSet r;
    // With the kind Unknown the column says nothing about alignment, so it has to follow from the
    // value in the row.
    r.names = {QStringLiteral("stan")};
    r.kinds = {platform::db::ColumnKind::Unknown};
    r.rows.push_back({QVariant(qlonglong(0))});
    r.rows.push_back({QVariant(2.5)});
    r.rows.push_back({QVariant(QStringLiteral("0"))});
    TXDBGrid stock;
    stock.AddColumn(QStringLiteral("stan"), QStringLiteral("Stan"), 200);
    stock.SetResult(r);
    const QRect cell(0, 0, 200, 20);
    QImage image(cell.size(), QImage::Format_RGB32);
    // Whether any ink lies in the left half of the cell.
    const auto inkAtLeft = [&](int recNo) {
        image.fill(Qt::magenta);
        {
            QPainter painter(&image);
            core::PaintGridCell(stock, painter, cell, recNo, 0, TGridDrawState());
        }
        // Taking the background from the last pixel column avoids naming a colour, which differs
        // between odd and even rows. It relies on the text not reaching the very edge.
        const QColor background(image.pixel(199, 10));
        for (int x = 0; x < 100; ++x) {
            for (int y = 0; y < 20; ++y) {
                if (QColor(image.pixel(x, y)) != background)
                    return true;
            }
        }
        return false;
    };
    // Rows 1 and 3 both show "0", but the first is a number and stands at the right, while the
    // third is a text and starts at the left.
    EXPECT_FALSE(inkAtLeft(1));
    EXPECT_FALSE(inkAtLeft(2));
    EXPECT_TRUE(inkAtLeft(3));
}

TEST_F(GridHelpersTest, TheCurrentRowsLinesLeaveAccentsAndDescendersWhole) {
    // A row as tall as the grid makes it, holding capitals with accents and an ogonek.
    platform::db::ResultSet r;
    r.names = {QStringLiteral("nazwa")};
    r.kinds = {platform::db::ColumnKind::Text};
    r.rows.push_back({QStringLiteral("ŻÓŁW ŚĆŹŃ Ąg")});
    TXDBGrid polish;
    polish.AddColumn(QStringLiteral("nazwa"), QStringLiteral("Nazwa"), 200);
    polish.SetResult(r);
    // The height comes from the grid and not from a fixed number, because whether lines and
    // letters meet depends on the real row height and font.
    const QRect cell(0, 0, 200, polish.rowHeight(0));
    QImage image(cell.size(), QImage::Format_RGB32);
    auto paint = [&](bool current) {
        image.fill(Qt::magenta);
        QPainter painter(&image);
        // A painter on an image starts with its own default font; the grid's font is the one that
        // belongs to the row height used above.
        painter.setFont(polish.font());
        TGridDrawState state;
        state.selected = current;
        core::PaintGridCell(polish, painter, cell, 1, 0, state);
    };
    // Rows of pixels holding ink of the text, and rows that the current row's lines fill
    // (seen at the right, where there is no text).
    paint(false);
    // The text is measured in a first painting without lines and the lines in a second one.
    // Measured together, black text and black lines could not be told apart.
    QList<int> inkRows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < 150; ++x) {
            // Record 1 is an odd row with a white background, so anything not white is ink. One
            // such pixel is enough to note the row, and the break keeps it from being noted twice.
            if (QColor(image.pixel(x, y)) != QColor(Qt::white)) {
                inkRows << y;
                break;
            }
        }
    }
    paint(true);
    QList<int> lineRows;
    for (int y = 0; y < image.height(); ++y) {
        if (QColor(image.pixel(195, y)) == QColor(Qt::black))
            lineRows << y;
    }
    // Without these two checks, a cell that painted no text or no lines would pass the loop below
    // with nothing compared.
    ASSERT_FALSE(inkRows.isEmpty());
    ASSERT_FALSE(lineRows.isEmpty());
    // Ink in the topmost pixel row would mean that the accents touch the edge of the cell and may
    // be cut.
    EXPECT_GT(inkRows.first(), 0);
    for (int y : lineRows)
        EXPECT_FALSE(inkRows.contains(y)) << "line over the text in pixel row " << y;
}

// Return values: -2 for a null grid, a null list or the field "0", with the list left alone; 0 for
// an empty selection and -3 for an unknown field, both with the list emptied; 1 when values were
// read.
TEST_F(GridHelpersTest, GetGridSelectionResults) {
    QStringList list{QStringLiteral("stale")};
    EXPECT_EQ(core::GetGridSelection(&grid, QStringLiteral("0"), &list), -2);
    EXPECT_EQ(core::GetGridSelection(nullptr, QStringLiteral("ID"), &list), -2);
    EXPECT_EQ(core::GetGridSelection(&grid, QStringLiteral("ID"), nullptr), -2);
    EXPECT_EQ(list, QStringList{QStringLiteral("stale")});
    EXPECT_EQ(core::GetGridSelection(&grid, QStringLiteral("ID"), &list), 0);
    EXPECT_TRUE(list.isEmpty());
    // Selected in the order 7, 3 but returned as 3, 7, so the result follows the record order and
    // not the order of selecting. The field name matches with letter case aside.
    grid.SelectRecord(7);
    grid.SelectRecord(3);
    EXPECT_EQ(core::GetGridSelection(&grid, QStringLiteral("brak"), &list), -3);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(core::GetGridSelection(&grid, QStringLiteral("id"), &list), 1);
    EXPECT_EQ(list, (QStringList{"3", "7"}));
    EXPECT_EQ(grid.RecNo(), 7);  // left on the last selected row
}

TEST_F(GridHelpersTest, SelectionAsConditionAndAsCommaText) {
    // With no row selected, the condition falls back to the current row, while the comma text
    // stays empty. Callers of the two can't treat "nothing selected" alike.
    grid.SetRecNo(3);
    EXPECT_EQ(core::GridSelectionInList(&grid, QStringLiteral("ID")),
              QStringLiteral(" ID in ( 3 ) "));
    EXPECT_EQ(core::GridSelectionText(&grid, QStringLiteral("ID")), QString());
    // Row 2 has the apostrophe in its code, which must be doubled in SQL. Its price is 2 * 1.5 =
    // 3, and that of row 5 is 5 * 1.5 = 7.5, written 7,5; unquoted, that would read as two
    // entries.
    grid.SelectRecord(2);
    grid.SelectRecord(5);
    EXPECT_EQ(core::GridSelectionInList(&grid, QStringLiteral("ID")),
              QStringLiteral(" ID in ( 2,5 ) "));
    // Values that are not numbers are written as text literals.
    EXPECT_EQ(core::GridSelectionInList(&grid, QStringLiteral("kod_mas")),
              QStringLiteral(" kod_mas in ( 'K''2','K5' ) "));
    EXPECT_EQ(core::GridSelectionText(&grid, QStringLiteral("nazwa_mas")),
              QStringLiteral("\"Maszyna 2\",\"Maszyna 5\""));
    // A decimal comma makes a value that needs quotes.
    EXPECT_EQ(core::GridSelectionText(&grid, QStringLiteral("cena_mas")),
              QStringLiteral("3,\"7,5\""));

    TXDBGrid empty;
    empty.AddColumn(QStringLiteral("ID"), QStringLiteral("Id"));
    // Without rows there is no current row to fall back on. The result is an empty text and not a
    // condition with an empty list, so a caller that joins it into a statement has to allow for
    // that.
    empty.SetResult(rows(0));
    EXPECT_EQ(core::GridSelectionInList(&empty, QStringLiteral("ID")), QString());
}

TEST_F(GridHelpersTest, CtrlASelectsAllCtrlRInvertsAndTheRowStays) {
    TXDBGrid big;
    fill(big, 500);
    // A row in the middle shows that the current row is kept, as a walk over the records would
    // otherwise end at the first or last one.
    big.SetRecNo(37);
    core::GridSelectionKeyUp(Qt::Key_A, Qt::ControlModifier, &big);
    EXPECT_EQ(big.SelectedCount(), 500);
    EXPECT_EQ(big.RecNo(), 37);
    // Inverting a full selection leaves nothing selected.
    core::GridSelectionKeyUp(Qt::Key_R, Qt::ControlModifier, &big);
    EXPECT_EQ(big.SelectedCount(), 0);
    EXPECT_EQ(big.RecNo(), 37);
    // The key alone, without Ctrl, must not select anything.
    core::GridSelectionKeyUp(Qt::Key_A, Qt::NoModifier, &big);
    EXPECT_EQ(big.SelectedCount(), 0);
    big.SelectRecord(5);
    // One selected row out of 500 turns into the other 499.
    core::GridInvertSelection(&big);
    EXPECT_EQ(big.SelectedCount(), 499);
    EXPECT_FALSE(big.IsRecordSelected(5));
}

// The anchor is remembered between calls, together with its grid. A click without Shift sets it,
// and a Shift click selects from it to the current row. The steps depend on one another and must
// stay in this order.
TEST_F(GridHelpersTest, ShiftClickSelectsFromTheAnchor) {
    grid.SetRecNo(6);
    core::GridShiftClick(&grid, Qt::NoModifier);  // the anchor
    core::GridShiftClick(&grid, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelectedCount(), 0);  // on the anchor row itself: nothing
    // From anchor 6 to row 3 the range runs upwards and takes in both ends. The current row
    // afterwards is 6, not the row that was clicked.
    grid.SetRecNo(3);
    core::GridShiftClick(&grid, Qt::ShiftModifier);
    EXPECT_EQ(grid.SelectedRecNos(), (QList<int>{3, 4, 5, 6}));
    EXPECT_EQ(grid.RecNo(), 6);

    TXDBGrid other;
    fill(other, 10);
    // The anchor still belongs to the first grid, so this Shift click selects nothing and only
    // makes row 2 of the new grid the anchor. The click on row 4 then selects 2 to 4.
    other.SetRecNo(2);
    core::GridShiftClick(&other, Qt::ShiftModifier);  // another grid: only the anchor moves
    EXPECT_EQ(other.SelectedCount(), 0);
    other.SetRecNo(4);
    core::GridShiftClick(&other, Qt::ShiftModifier);
    EXPECT_EQ(other.SelectedRecNos(), (QList<int>{2, 3, 4}));
}

TEST_F(GridHelpersTest, RowsAndColumns) {
    grid.SetRecNo(2);
    // DOD_1 is empty in this row and gets no line, so the text has five lines for six columns.
    EXPECT_EQ(core::GridRowText(&grid),
              QStringLiteral("Id: 2\r\nNazwa: Maszyna 2\r\nKod: K'2\r\nCena: 3\r\nStawka: 40\r\n"));
    EXPECT_EQ(core::GridColumnIndex(&grid, QStringLiteral("KOD_MAS")), 2);
    EXPECT_EQ(core::GridColumnIndex(&grid, QStringLiteral("brak")), -1);
    // 1.5 * (1 + 2 + ... + 10) = 1.5 * 55 = 82.5. A column of texts such as K1 adds up to 0 and
    // raises no error.
    EXPECT_DOUBLE_EQ(core::SumGridColumn(&grid, QStringLiteral("cena_mas")), 82.5);
    EXPECT_DOUBLE_EQ(core::SumGridColumn(&grid, QStringLiteral("kod_mas")), 0);

    // A key is a prefix followed by the field name in upper case. The grid's field is nazwa_mas
    // and the key NAZWA_MAS reaches it, but a key written in lower case is not found. An empty
    // value counts as not given, so ID keeps its title and stays visible.
    core::TStringMap params{{QStringLiteral("_@CHANGETITLE#NAZWA_MAS"), QStringLiteral("Maszyna")},
                            {QStringLiteral("_@CHANGETITLE#kod_mas"), QStringLiteral("nie")},
                            {QStringLiteral("_@CHANGETITLE#ID"), QString()},
                            {QStringLiteral("_@HIDEFIELD#CENA_MAS"), QStringLiteral("1")},
                            {QStringLiteral("_@HIDEFIELD#ID"), QString()}};
    core::ApplyGridParams(&params, &grid);
    EXPECT_EQ(grid.ColumnTitle(1), QStringLiteral("Maszyna"));
    EXPECT_EQ(grid.ColumnTitle(2), QStringLiteral("Kod"));  // lower-case field name
    EXPECT_EQ(grid.ColumnTitle(0), QStringLiteral("Id"));   // empty value
    EXPECT_FALSE(grid.ColumnVisible(3));
    EXPECT_TRUE(grid.ColumnVisible(0));

    QStringList labels;
    // The labels follow the fields of the result. ID now has two columns and gives two labels,
    // "Id" and "Dodatkowe"; DOD_1 has lost its column and gives its name behind "##". The hidden
    // price column is still listed.
    grid.SetColumnFieldName(5, QStringLiteral("ID"));  // two columns of one field
    EXPECT_EQ(core::FillDetailsLabels(labels, &grid), 1);
    EXPECT_EQ(labels,
              (QStringList{"Id", "Dodatkowe", "Maszyna", "Kod", "Cena", "Stawka", "##DOD_1"}));
}

TEST_F(GridHelpersTest, DetailLabelsLeaveMemoFieldsOut) {
    // opis_mas is a memo (a text without a size), kod_mas and nazwa_mas are not.
    const QString sql = QStringLiteral("select id_mas, kod_mas, opis_mas, nazwa_mas from MASZYNY");
    TXDBGrid details;
    details.AddColumn(QStringLiteral("kod_mas"), QStringLiteral("Kod"), 60);
    details.AddColumn(QStringLiteral("opis_mas"), QStringLiteral("Opis"), 200);
    details.AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa"), 120);
    // The result is read from the real table, since the memo property comes from the database's
    // description of the column and not from the values.
    details.SetResult(db().select(sql), sql);
    QStringList labels;
    EXPECT_EQ(core::FillDetailsLabels(labels, &details), 1);
    // opis_mas has a grid column, yet it is written with "##" just like id_mas, which has none.
    // The order is that of the select, not that of the columns.
    EXPECT_EQ(labels, (QStringList{"##id_mas", "Kod", "##opis_mas", "Nazwa"}));
}

TEST_F(GridHelpersTest, ExtraFieldTitlesComeFromTheFieldDictionary) {
    // Clears the code first, so that the row inserted next is the only one with it and its title
    // is the one found.
    db().execute(QStringLiteral("DELETE FROM SLOWNIK_POL WHERE kod_spl = 'DOD_1'"));
    db().execute(QStringLiteral(
        "INSERT INTO SLOWNIK_POL (kod_spl, nazwa_spl) VALUES ('DOD_1', 'Kolor obudowy')"));
    EXPECT_EQ(core::SetExtraFieldTitles(&grid), 1);
    EXPECT_EQ(grid.ColumnTitle(5), QStringLiteral("Kolor obudowy"));
    // A field without a dictionary row keeps the title given in fill.
    EXPECT_EQ(grid.ColumnTitle(1), QStringLiteral("Nazwa"));
}

TEST_F(GridHelpersTest, SearchFieldsComeFromTheGridAndOneCanBeRemoved) {
    TXComboBox combo;
    grid.TitleClick(1);  // the mark does not reach the search titles
    combo.FillFromGrid(&grid, true);
    ASSERT_EQ(combo.count(), 6);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Nazwa"));
    // The entry is found by its field name, letter case aside, and not by the title shown. An
    // unknown field removes nothing.
    core::RemoveSearchField(&combo, QStringLiteral("NAZWA_MAS"));
    EXPECT_EQ(combo.count(), 5);
    EXPECT_EQ(combo.findText(QStringLiteral("Nazwa")), -1);
    core::RemoveSearchField(&combo, QStringLiteral("brak"));
    EXPECT_EQ(combo.count(), 5);
}

TEST_F(GridHelpersTest, HintGoesToThePanelOrTheSimpleTextOfTheStatusBar) {
    TXStatusBar bar;
    bar.AddPanel(100);
    bar.AddPanel(100);
    grid.SetStatusBar(&bar);
    grid.SetPanelNr(1);
    grid.SetXHint(QStringLiteral("Lista maszyn"));
    // The focus events are sent by hand, so the test does not depend on a visible, active window
    // receiving real focus.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&grid, &in);
    EXPECT_EQ(bar.PanelText(1), QStringLiteral("Lista maszyn"));
    EXPECT_EQ(bar.PanelText(0), QString());
    QApplication::sendEvent(&grid, &out);
    EXPECT_EQ(bar.PanelText(1), QString());
    // In simple mode the hint goes to the simple text and the panel stays empty.
    bar.SetSimplePanel(true);
    QApplication::sendEvent(&grid, &in);
    EXPECT_EQ(bar.SimpleText(), QStringLiteral("Lista maszyn"));
    EXPECT_EQ(bar.PanelText(1), QString());
    // Leaving the grid clears the simple text, which must happen before the last check, as that
    // one expects all the texts to be empty.
    QApplication::sendEvent(&grid, &out);
    bar.SetSimplePanel(false);
    grid.SetPanelNr(5);  // no such panel: no text anywhere
    QApplication::sendEvent(&grid, &in);
    // The joined text is empty only if both panels and the simple text are.
    EXPECT_EQ(bar.PanelText(0) + bar.PanelText(1) + bar.SimpleText(), QString());
}

// Adds what the column chooser works with: a form holding the rights and the layout file, and a
// grid with a section name and a sorted column. A test sets RightsText, queues the dialog's
// script, and only then calls ChooseColumns, because the script has to be waiting when the dialog
// opens.
class ColumnChooserTest : public GridHelpersTest {
protected:
    void SetUp() override {
        GridHelpersTest::SetUp();
        // The form has to exist before the layout file can be hung on it.
        makeForm();
        form->GridLayoutIni = std::make_unique<platform::files::TIniFile>(layoutPath());
        grid.SetUniqueName(QStringLiteral("TfmPraLst"));
        grid.SetFormatColumnTitles(true);
        grid.SetShowSortDirection(true);
        // Sorts by the second column, so its title carries a sort mark. The tests can then check
        // that the chooser lists it without the mark and that the sort field is stored.
        grid.TitleClick(1);
    }
    QString layoutPath() const { return home.file(QStringLiteral("data/gridy.ini")); }
    QString stored(const QString& key) {
        return platform::files::TIniFile(layoutPath())
            .ReadString(QStringLiteral("TfmPraLst"), key, QStringLiteral("<none>"));
    }
    // Scripts the chooser: unticks the line of a title, then presses the buttons named.
    void script(const QString& untick, const QStringList& buttons, QStringList* lines = nullptr) {
        // The lambda runs after script has returned, so it captures copies. For lines only the
        // pointer is copied, and the caller's list must live until the dialog has closed.
        dialogs.next([=](QDialog* d) {
            auto* list = zelmtest::child<QListWidget>(d, "clbKolumny");
            EXPECT_EQ(list->currentRow(), 0);
            for (int i = 0; i < list->count(); ++i) {
                if (lines)
                    *lines << list->item(i)->text();
                if (list->item(i)->text() == untick)
                    list->item(i)->setCheckState(Qt::Unchecked);
            }
            d->grab().save(QStringLiteral("/tmp/WidokKolumnForm.png"));
            // The buttons are pressed in the order given, after the ticks are set. sbZapisz may be
            // followed by another button because it leaves the dialog open.
            for (const QString& b : buttons)
                zelmtest::child<QAbstractButton>(d, b)->click();
        });
    }
};

TEST_F(ColumnChooserTest, WithoutRightOneOnlyTheRefusal) {
    // The rights text is looked at by single characters, and "1" is the one that opens the
    // chooser. No script is queued, as only the alert is expected.
    form->RightsText = QStringLiteral("ME");
    core::TWidokKolumnForm chooser;
    chooser.ChooseColumns(&grid);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertInfo);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Brak uprawnień do edycji wyboru kolumn!"));
}

TEST_F(ColumnChooserTest, OkAppliesWithoutStoringAndTheRateNeedsRightE) {
    form->RightsText = QStringLiteral("M1");
    // Hidden beforehand to show that OK does not switch on a column the user was not offered.
    grid.SetColumnVisible(4, false);
    QStringList lines;
    script(QStringLiteral("Kod"), {QStringLiteral("sbOK")}, &lines);
    core::TWidokKolumnForm chooser;
    chooser.ChooseColumns(&grid);
    // "Stawka" is missing from the lines because the rights lack E, and "Nazwa" comes without its
    // sort mark.
    EXPECT_EQ(lines, (QStringList{"Id", "Nazwa", "Kod", "Cena", "Dodatkowe"}));
    EXPECT_FALSE(grid.ColumnVisible(2));
    EXPECT_TRUE(grid.ColumnVisible(1));
    EXPECT_FALSE(grid.ColumnVisible(4));  // the rate column keeps its visibility
    // OK changes only the grid. The file is not there at all, so opening the TIniFile in SetUp did
    // not create it either.
    EXPECT_FALSE(QFile::exists(layoutPath()));

    form->RightsText = QStringLiteral("M1E");
    lines.clear();
    // Unticks nothing and cancels; this run is only about which lines are offered once E is
    // present.
    script(QString(), {QStringLiteral("sbAnuluj")}, &lines);
    core::TWidokKolumnForm second;
    second.ChooseColumns(&grid);
    EXPECT_TRUE(lines.contains(QStringLiteral("Stawka")));
}

TEST_F(ColumnChooserTest, SaveStoresTheLayoutAndCancelDoesNotUndoIt) {
    form->RightsText = QStringLiteral("1");
    // Saving applies the choice to the grid and writes it at once, so the cancel that follows has
    // nothing left to take back.
    script(QStringLiteral("Cena"), {QStringLiteral("sbZapisz"), QStringLiteral("sbAnuluj")});
    core::TWidokKolumnForm chooser;
    chooser.ChooseColumns(&grid);
    EXPECT_FALSE(grid.ColumnVisible(3));
    EXPECT_EQ(stored(QStringLiteral("Column3_Visible")), QStringLiteral("0"));
    // FieldName holds the sort column, nazwa_mas from the title click in SetUp. The title in the
    // grid keeps its mark through the save.
    EXPECT_EQ(stored(QStringLiteral("FieldName")), QStringLiteral("nazwa_mas"));
    EXPECT_EQ(grid.ColumnTitle(1), QStringLiteral("Nazwa +"));

    // A grid without a section name applies the choice and stores nothing.
    grid.SetUniqueName(QString());
    script(QStringLiteral("Id"), {QStringLiteral("sbZapisz"), QStringLiteral("sbOK")});
    core::TWidokKolumnForm second;
    second.ChooseColumns(&grid);
    EXPECT_FALSE(grid.ColumnVisible(0));
    // The grid now hides column 0, but the file still has the "1" from the first save, which
    // proves that the second save wrote nothing to the old section.
    EXPECT_EQ(stored(QStringLiteral("Column0_Visible")), QStringLiteral("1"));
}

}  // namespace
