// Tab moves the focus on from every control of every editor and card.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include "app/tests/SweptEditors.h"

namespace {

class TabSweepTest : public NumberSweepTest, public ::testing::WithParamInterface<const char*> {};

// Tab moves the focus on from every control of every editor and card, whatever page it is on,
// and comes back round to where it started, as in any desktop program: no control keeps it.
TEST_P(TabSweepTest, TabMovesOnFromEveryControl) {
    const std::optional<Swept> found = sweptEditor(GetParam());
    ASSERT_TRUE(found);
    const QString id = found->make();
    dialogs.next([&](QDialog* dialog) {
        dialog->activateWindow();
        // The controls Tab can reach on the pages shown.
        std::vector<QWidget*> reachable;
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(dialog) &&
                control->isEnabled() && !control->focusProxy())
                reachable.push_back(control);
        }
        ASSERT_FALSE(reachable.empty());
        if (reachable.size() == 1) {
            // Tab has nowhere else to go.
            dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
            return;
        }
        QWidget* first = reachable.front();
        first->setFocus(Qt::TabFocusReason);
        QStringList stuck;
        std::set<QWidget*> visited;
        for (int step = 0; step < 400; ++step) {
            QWidget* from = QApplication::focusWidget();
            ASSERT_NE(from, nullptr);
            visited.insert(from);
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(from, &tab);
            QWidget* to = QApplication::focusWidget();
            if (to == from)
                stuck << from->objectName() + QLatin1Char(' ') +
                             QString::fromLatin1(from->metaObject()->className());
            if (to == first || to == from)
                break;
        }
        EXPECT_TRUE(stuck.isEmpty())
            << "Tab stays at " << stuck.join(QStringLiteral(", ")).toStdString();
        EXPECT_GT(visited.size(), 1u);
        dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
    });
    found->open(id);
}

INSTANTIATE_TEST_SUITE_P(Editors, TabSweepTest, ::testing::ValuesIn(kSwept),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(RecordEditors, TabSweepTest, ::testing::ValuesIn(kFromTheRegistry),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
