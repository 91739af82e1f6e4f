// The module frame builder's standard parts: the top bar's end and its 30-pixel buttons, the
// filter panel with its body in a row or in the frame's own layout, and the details panel.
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
        if (QWidget* widget = layout->itemAt(i)->widget())
            names << widget->objectName();
    }
    return names;
}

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

TEST(ModuleFrameBuilderTest, FilterBodyTakesTheFramesLayoutAndFoldsToNoHeight) {
    for (const bool ownLayout : {false, true}) {
        QWidget frame;
        ModuleFrameBuilder builder(&frame);
        QWidget* body = nullptr;
        TXPanel* panel = nullptr;
        TFrozenConditionsPanel* conditions = nullptr;
        TFrozenConditionsPanel* placed = nullptr;
        FilterPanelSpec filter;
        filter.panel = &panel;
        filter.body = &body;
        filter.conditions = &conditions;
        if (ownLayout) {
            filter.layoutBody = [&](QWidget* into) {
                auto* grid = new QGridLayout(into);
                grid->addWidget(new QLabel(QStringLiteral("a"), into), 0, 0);
                placed = new TFrozenConditionsPanel(into);
                grid->addWidget(placed, 0, 6, 3, 1);
                return placed;
            };
        }
        const FilterPanelParts parts = builder.filterPanel(filter);
        frame.resize(600, 400);
        frame.show();

        EXPECT_EQ(parts.panel, panel);
        EXPECT_EQ(parts.body, body);
        EXPECT_EQ(parts.caption->text(), QStringLiteral("F I L T R O W A N I E"));
        ASSERT_NE(conditions, nullptr);
        EXPECT_EQ(conditions->parentWidget(), body);
        if (ownLayout) {
            // The conditions the frame placed are the ones kept, where it placed them.
            EXPECT_EQ(conditions, placed);
            auto* grid = qobject_cast<QGridLayout*>(body->layout());
            ASSERT_NE(grid, nullptr);
            int row = -1, column = -1, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(conditions), &row, &column, &rows, &columns);
            EXPECT_EQ(QRect(column, row, columns, rows), QRect(6, 0, 1, 3));
        } else {
            EXPECT_EQ(itemNames(body->layout()).size(), 1);
        }
        EXPECT_EQ(panel->layout()->contentsMargins().right(), 4);
        // Folded: hidden with no height; unfolded: the panel less its strip.
        for (const bool folded : {true, false, true}) {
            EXPECT_EQ(panel->Folded(), folded);
            EXPECT_EQ(body->isVisible(), !folded) << ownLayout << folded;
            EXPECT_EQ(body->maximumHeight(), folded ? 0 : 105 - TXPanel::FoldedSize);
            panel->ChangeState();
        }
    }
}

TEST(ModuleFrameBuilderTest, DetailsPanelFoldsItsCaptionWithTheScroller) {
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
    builder.listWithDetails(grid, details);
    frame.resize(600, 400);
    frame.show();

    EXPECT_EQ(panel->layout()->contentsMargins(), QMargins(2, 26, 2, 2));
    EXPECT_EQ(scroller->objectName(), "PageScroller1");
    auto* caption = panel->findChild<QLabel*>();
    ASSERT_NE(caption, nullptr);
    EXPECT_NE(caption->parentWidget(), panel);
    for (const bool folded : {true, false, true}) {
        EXPECT_EQ(scroller->isVisible(), !folded);
        EXPECT_EQ(caption->isVisible(), !folded);
        // The content is fitted to the unfolded panel.
        if (!folded) {
            EXPECT_EQ(scroller->parentWidget()->maximumWidth(), 150 - TXPanel::FoldedSize);
        }
        panel->ChangeState();
    }
}

}  // namespace
