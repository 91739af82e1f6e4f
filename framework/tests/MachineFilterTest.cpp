// The machine date and place filter shared by the machines, inspections and analyses lists.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QWidget>

#include "framework/MachineFilter.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "tests/support/FreshDatabaseTest.h"

namespace {

// Builds one machine filter over a fresh database, sets its widgets step by step and compares the
// SQL conditions that addConditions appends to a string list. The place condition is also run as a
// query, which shows that its quoting works in the database as well as in the text. All steps
// share the same filter, so each starts from the widget state the step before it left.
class MachineFilterTest : public zelmtest::FreshDatabaseTest {};

TEST_F(MachineFilterTest, PlacesAnyPlaceFirstAndConditionsOfTheTickedDates) {
    // Ids 1 and 2 share 'Hala A', so three rows give two places, and the any-place entry makes the
    // count 3.
    exec(
        QStringLiteral("insert into lokalizacje (id_mas_lok, miejsce_lok) values (1, 'Hala A'), "
                       "(2, 'Hala A'), (3, 'Plac O''Neill')"));
    QWidget panel;
    const MachineDateFilter filter = NewMachineDateFilter(&panel);
    FillLocationChoice(filter.location);
    ASSERT_EQ(filter.location->count(), 3);
    EXPECT_EQ(filter.location->itemText(0), QStringLiteral("...Dowolna..."));
    EXPECT_EQ(filter.location->currentIndex(), 0);

    filter.from->setPickerDate(QDate(2024, 3, 1));
    filter.to->setPickerDate(QDate(2024, 3, 31));
    QStringList conditions;
    // Dates alone add nothing: with no kind of date ticked and any place chosen, the call still
    // returns true.
    ASSERT_TRUE(filter.addConditions(conditions));
    EXPECT_TRUE(conditions.isEmpty());

    filter.acceptance->setChecked(true);
    filter.location->setCurrentIndex(filter.location->findText(QStringLiteral("Plac O'Neill")));
    ASSERT_TRUE(filter.addConditions(conditions));
    EXPECT_EQ(conditions,
              QStringList({QStringLiteral("data_odbioru_mas BETWEEN CDATE('2024-03-01') AND "
                                          "CDATE('2024-03-31')"),
                           QStringLiteral(" id_mas in (select id_mas_lok from lokalizacje where "
                                          "miejsce_lok ='Plac O''Neill') ")}));
    // The quoted place reaches its machine only.
    EXPECT_EQ(rows(QStringLiteral("select id_mas_lok from lokalizacje where") +
                   LocationCondition(filter.location, QStringLiteral("id_mas_lok"))),
              QStringList({QStringLiteral("3")}));
    EXPECT_TRUE(alerts.empty());

    // A reversed period: the warning, nothing appended.
    filter.from->setPickerDate(QDate(2024, 4, 1));
    // addConditions appends, so the two earlier conditions must go before the list can be expected
    // empty.
    conditions.clear();
    EXPECT_FALSE(filter.addConditions(conditions));
    EXPECT_TRUE(conditions.isEmpty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text,
              QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!"));
}

}  // namespace
