// The module frame builder's declared departures from the standard look: the bar's button
// size, commands after the search and right-hand panel, a filter body laid out in a grid that
// stays shown folded, and a details panel whose caption stays on the panel.
#include <gtest/gtest.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>

#include "framework/ModuleFrame.h"
#include "framework/TFrozenConditionsPanel.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"

namespace {

using platform::ui::TFlatButton;

// The names of the widgets in layout's items, in order (stretches and spacings left out).
QStringList itemNames(QLayout* layout) {
    QStringList names;
    for (int i = 0; i < layout->count(); ++i) {
        // widget() is null for a nested layout too, so widgets inside one are not listed. A widget
        // without an object name gives an empty string, the "" in the expected lists below.
        if (QWidget* widget = layout->itemAt(i)->widget())
            names << widget->objectName();
    }
    return names;
}

TEST(ModuleFrameBuilderTest, TopBarTakesTheButtonSizeCommandsAfterTheSearchAndARightPanel) {
    QWidget frame;
    ModuleFrameBuilder builder(&frame);
    TFlatButton* after = nullptr;
    TFlatButton* right = nullptr;
    TFlatButton* remarks = nullptr;
    // The two handlers add 1 and 10, so the final 11 shows that each button ran its own handler
    // exactly once.
    int clicks = 0;
    TopBarSpec bar;
    bar.commands = {AddCommand(nullptr, {})};
    bar.buttonSize = 28;
    // The builder stores the created button through the address in the first member, so after can
    // be used only once topBar has returned.
    bar.afterSearch = {{&after, "sbPo", "Po", "view-refresh", [&] { ++clicks; }}};
    // Without the standard end the bar has no sbPokazWszystko or sbKolumny, and sbWyslijUwagi
    // moves into the right panel, behind that panel's own commands.
    bar.standardEnd = false;
    bar.rightPanelName = "Panel21";
    bar.rightCommands = {{&right, "sbPrawy", "Prawy", "view-task", [&] { clicks += 10; }}};
    bar.remarks.slot = &remarks;
    QFrame* top = builder.topBar(bar);

    EXPECT_EQ(itemNames(top->layout()),
              QStringList({"sbDodaj", "", "xcbSzukaj", "xeditSzukaj", "sbPo", "Panel21"}));
    auto* panel = top->findChild<QWidget*>(QStringLiteral("Panel21"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(itemNames(panel->layout()), QStringList({"sbPrawy", "sbWyslijUwagi"}));
    EXPECT_EQ(panel->layout()->contentsMargins(), QMargins());
    // findChildren searches recursively, so the buttons inside Panel21 are measured along with
    // those directly on the bar.
    for (TFlatButton* button : top->findChildren<TFlatButton*>())
        EXPECT_EQ(button->size(), QSize(28, 28)) << button->objectName().toStdString();
    ASSERT_NE(remarks, nullptr);
    EXPECT_EQ(remarks->parentWidget(), panel);
    after->click();
    right->click();
    EXPECT_EQ(clicks, 11);
}

// The counterpart of the test above: buttonSize, standardEnd and the right panel are left at their
// defaults, which must give 30 pixel buttons and the three closing commands on the bar itself.
TEST(ModuleFrameBuilderTest, StandardTopBarKeepsItsEndAndThirtyPixelButtons) {
    QWidget frame;
    ModuleFrameBuilder builder(&frame);
    TopBarSpec bar;
    bar.commands = {AddCommand(nullptr, {})};
    QFrame* top = builder.topBar(bar);
    EXPECT_EQ(itemNames(top->layout()),
              QStringList({"sbDodaj", "", "xcbSzukaj", "xeditSzukaj", "sbPokazWszystko",
                           "sbKolumny", "sbWyslijUwagi"}));
    for (TFlatButton* button : top->findChildren<TFlatButton*>())
        EXPECT_EQ(button->size(), QSize(30, 30)) << button->objectName().toStdString();
}

TEST(ModuleFrameBuilderTest, GridFilterBodyHoldsTheConditionsInTheirCellAndStaysShownFolded) {
    for (const bool shownFolded : {false, true}) {
        QWidget frame;
        ModuleFrameBuilder builder(&frame);
        QWidget* body = nullptr;
        TXPanel* panel = nullptr;
        TFrozenConditionsPanel* conditions = nullptr;
        QLabel* after = nullptr;
        FilterPanelSpec filter;
        filter.panel = &panel;
        filter.body = &body;
        filter.conditions = &conditions;
        filter.rightMargin = 2;
        filter.shownFolded = shownFolded;
        // The callback creates the grid as the layout of the body and returns it; the builder then
        // puts the conditions panel into that grid, and fillGridAfter receives it to add more.
        filter.makeGrid = [](QWidget* into) {
            auto* grid = new QGridLayout(into);
            grid->addWidget(new QLabel(QStringLiteral("a"), into), 0, 0);
            return grid;
        };
        // The rectangle counts cells, not pixels: x is the column, y the row, width the column
        // span and height the row span. Here the conditions take column 6 over rows 0 to 2, beside
        // the label that fillGridAfter puts in row 2 over columns 0 to 5.
        filter.conditionsCell = QRect(6, 0, 1, 3);
        filter.fillGridAfter = [&](QWidget* into, QGridLayout* grid) {
            after = new QLabel(QStringLiteral("b"), into);
            grid->addWidget(after, 2, 0, 1, 6);
        };
        builder.filterPanel(filter);
        frame.resize(600, 400);
        // isVisible is false for a child of a window that is not shown, so the visibility checks
        // need this call.
        frame.show();

        auto* grid = qobject_cast<QGridLayout*>(body->layout());
        ASSERT_NE(grid, nullptr);
        // If the conditions were not in the grid, indexOf would give -1 and these values would
        // stay as set here, failing the comparison.
        int row = -1, column = -1, rows = 0, columns = 0;
        grid->getItemPosition(grid->indexOf(conditions), &row, &column, &rows, &columns);
        EXPECT_EQ(QRect(column, row, columns, rows), QRect(6, 0, 1, 3));
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(panel->layout()->contentsMargins().right(), 2);
        // Folded: no height, shown only when declared so; unfolded: the panel less its strip.
        for (const bool folded : {true, false, true}) {
            EXPECT_EQ(panel->Folded(), folded);
            // A body declared as shown folded counts as visible even while its maximum height is
            // 0.
            EXPECT_EQ(body->isVisible(), !folded || shownFolded) << shownFolded << folded;
            EXPECT_EQ(body->maximumHeight(), folded ? 0 : 105 - TXPanel::FoldedSize);
            // Toggles the panel for the next round, so it must follow the checks. The third round
            // shows that folding again after an unfold brings the height limit back to 0.
            panel->ChangeState();
        }
    }
}

TEST(ModuleFrameBuilderTest, DetailsCaptionOnThePanelStaysShownWhileTheScrollerFolds) {
    for (const bool onPanel : {false, true}) {
        QWidget frame;
        ModuleFrameBuilder builder(&frame);
        TXPanel* panel = nullptr;
        QScrollArea* scroller = nullptr;
        ListGridSpec grid;
        grid.name = "dbg";
        DetailsSpec details;
        details.panel = &panel;
        details.scroller = &scroller;
        details.detailsName = "dbd";
        // The other round leaves these three members alone, so it checks the defaults: margins of
        // 2, 26, 2, 2 and the name PageScroller1.
        if (onPanel) {
            details.margins = QMargins(0, 24, 0, 0);
            details.scrollerName = "pnlTabeli";
            details.captionOnPanel = true;
        }
        builder.listWithDetails(grid, details);
        frame.resize(600, 400);
        frame.show();

        EXPECT_EQ(panel->layout()->contentsMargins(),
                  onPanel ? QMargins(0, 24, 0, 0) : QMargins(2, 26, 2, 2));
        EXPECT_EQ(scroller->objectName(), onPanel ? "pnlTabeli" : "PageScroller1");
        // The search takes no name and goes through all levels, so it finds the caption whether it
        // sits on the panel or deeper inside.
        auto* caption = panel->findChild<QLabel*>();
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->parentWidget() == panel, onPanel);
        for (const bool folded : {true, false, true}) {
            EXPECT_EQ(scroller->isVisible(), !folded) << onPanel;
            // A caption on the panel stays visible in both states; otherwise it hides and returns
            // together with the scroller.
            EXPECT_EQ(caption->isVisible(), !folded || onPanel) << onPanel;
            // The standard content is fitted to the unfolded panel; the scroller on the panel
            // keeps its own width.
            if (!folded) {
                QWidget* fitted = onPanel ? scroller : scroller->parentWidget();
                // QWIDGETSIZE_MAX is Qt's default maximum, meaning that no width limit was set on
                // the scroller.
                EXPECT_EQ(fitted->maximumWidth(),
                          onPanel ? QWIDGETSIZE_MAX : 150 - TXPanel::FoldedSize);
            }
            panel->ChangeState();
        }
    }
}

}  // namespace
