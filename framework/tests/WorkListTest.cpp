#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <memory>

#include "framework/WorkCard.h"
#include "framework/WorkList.h"

namespace {

// A long-text box keeps at most 24000 characters; a filtered one also drops # ' * [ ^ as they
// come, an unfiltered one keeps them.
TEST(WorkCard, LongTextBoxCapsItsTextAndFiltersOnlyWhenAsked) {
    struct Case {
        bool filtered;
        QString typed;
        QString kept;
    };
    const QString longText(24010, QLatin1Char('a'));
    const Case cases[] = {
        {true, QStringLiteral("Wyciek #1 'oleju' [*^]"), QStringLiteral("Wyciek 1 oleju ]")},
        {false, QStringLiteral("Wyciek #1 'oleju' [*^]"), QStringLiteral("Wyciek #1 'oleju' [*^]")},
        {true, longText, longText.left(24000)},
        {false, longText + QStringLiteral("#"), longText.left(24000)},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<QPlainTextEdit> box(
            NewLongTextEdit(QStringLiteral("memo"), c.filtered));
        box->setPlainText(c.typed);
        EXPECT_EQ(box->toPlainText(), c.kept)
            << c.filtered << ' ' << c.typed.left(30).toStdString();
        EXPECT_EQ(box->objectName(), QStringLiteral("memo"));
    }
}

// The machine kind chosen on a filter's header adds its condition; "Wszystko" adds none.
TEST(WorkList, MachineKindAddsTheConditionOfTheChosenKind) {
    QWidget panel;
    QButtonGroup group;
    for (int i = 0; i < 4; ++i)
        group.addButton(new QRadioButton(&panel), i);
    const QString expected[] = {QString(), QStringLiteral(" rodzaj_mas = 0 "),
                                QStringLiteral(" rodzaj_mas = 1 "),
                                QStringLiteral(" rodzaj_mas = 3 ")};
    for (int i = 0; i < 4; ++i) {
        group.button(i)->setChecked(true);
        QStringList conditions{QStringLiteral("id_mas_nap in (1)")};
        AddMachineKindCondition(conditions, &group);
        QStringList wanted{QStringLiteral("id_mas_nap in (1)")};
        if (!expected[i].isEmpty())
            wanted << expected[i];
        EXPECT_EQ(conditions, wanted) << i;
    }
}

}  // namespace
