// The machine summary list: the marked machines and the period handed to the summary or the
// balance, and the ticks of the report elements.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "analyses/ufmMasZestLst.h"
#include "core/ModuleServices.h"
#include "core/tests/ShellTestFixture.h"
#include "core/uLogApp.h"
#include "framework/uInterface.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"

namespace {

using analyses::TfmMasZestLst;

// Replaces the two services that would show a summary or a balance by recorders, so a test clicks
// the list's button and then reads which machines, parameters and elements were handed over.
class SummaryListTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        core::ModuleServices().documents.ShowPeriodSummary =
            [this](const core::TStringMap& params, const QList<TFrView>& elements, QWidget*) {
                summaries << core::PeekMapValue(&params, QStringLiteral("IN_MAS"));
                lastElements = elements;
                lastParams = params;
            };
        core::ModuleServices().documents.ShowPeriodBalance = [this](const core::TStringMap& params,
                                                                    QWidget*) {
            balances << core::PeekMapValue(&params, QStringLiteral("IN_MAS"));
        };
    }
    TfmMasZestLst* open(const QString& balance = QString()) {
        core::TStringMap params;
        // The key is left out altogether for the ordinary list, so that mode is tested with a
        // missing parameter, not an empty one.
        if (!balance.isEmpty())
            params[QStringLiteral("BILANS")] = balance;
        auto* list = Interface::FrameSimple<TfmMasZestLst>(&params, nullptr);
        list->resize(1300, 700);
        // The list has no parent, so the fixture owns it and deletes it after the test.
        frames.emplace_back(list);
        return list;
    }
    qint64 machine(const char* code) {
        db().execute(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('%1', "
                                    "'Maszyna')")
                         .arg(QLatin1String(code)));
        return db().lastInsertId();
    }
    QStringList summaries;
    QStringList balances;
    QList<TFrView> lastElements;
    core::TStringMap lastParams;
    // Declared last and therefore destroyed first, while the members the recorders write to still
    // exist.
    std::vector<std::unique_ptr<TfmMasZestLst>> frames;
};

TEST_F(SummaryListTest, MarkedMachinesOrTheCurrentOneGoToTheSummary) {
    const qint64 a = machine("A");
    const qint64 b = machine("B");
    const qint64 c = machine("C");
    TfmMasZestLst* list = open();
    EXPECT_EQ(list->dtZakresOd->pickerDate().day(), 1);
    EXPECT_EQ(list->Elements().size(), 44);
    EXPECT_EQ(list->tv->topLevelItemCount(), 11);
    // Every caption is shown whole, the longest ones included.
    list->show();
    // The tree gets its column widths and item positions during layout, so the events must run
    // before anything is measured.
    QCoreApplication::processEvents();
    for (QTreeWidgetItemIterator it(list->tv); *it; ++it) {
        const QRect rect = list->tv->visualItemRect(*it);
        EXPECT_LE(rect.right(), list->tv->viewport()->width()) << (*it)->text(0).toStdString();
        // The text has to fit beside the indentation, taken twice to cover a child's depth. The
        // check above makes sure that the widened column does not run past the visible area.
        EXPECT_GE(
            list->tv->columnWidth(0),
            list->tv->fontMetrics().horizontalAdvance((*it)->text(0)) + list->tv->indentation() * 2)
            << (*it)->text(0).toStdString();
    }
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    QDir().mkpath(dir);
    EXPECT_TRUE(list->grab().save(dir + QStringLiteral("/summary-list.png")));

    // None marked: the current row alone.
    list->sbRapZest->click();
    ASSERT_EQ(summaries.size(), 1);
    EXPECT_EQ(summaries[0], QString::number(a));
    EXPECT_EQ(lastParams[QStringLiteral("DATA_OD")],
              list->dtZakresOd->pickerDate().toString(QStringLiteral("yyyy-MM-dd")));

    // Record numbers start at 1.
    for (int recNo = 1; recNo <= 3; ++recNo)
        list->tvMain->SelectRecord(recNo);
    list->sbRapZest->click();
    ASSERT_EQ(summaries.size(), 2);
    // The ids go out joined by commas in list order, without the leading zeros the chart profiles
    // use.
    EXPECT_EQ(summaries[1], QStringLiteral("%1,%2,%3").arg(a).arg(b).arg(c));

    // Unticking "Naprawy" unticks its page only; its children stay ticked.
    QTreeWidgetItem* repairs = list->tv->topLevelItem(2);
    ASSERT_EQ(repairs->text(0), QStringLiteral("Naprawy"));
    repairs->setCheckState(0, Qt::Unchecked);
    // The tick of a page does not spread to its children, so each keeps its own state when the
    // page is ticked again.
    EXPECT_EQ(repairs->child(0)->checkState(0), Qt::Checked);
    list->sbRapZest->click();
    // Unticked elements are handed over as well, with Checked false. The list keeps its 44
    // entries, and the receiver has to look at the flag.
    ASSERT_EQ(lastElements.size(), 44);
    EXPECT_EQ(lastElements[2].ObjectName, QStringLiteral("pageNap"));
    EXPECT_FALSE(lastElements[2].Checked);
    EXPECT_TRUE(lastElements[3].Checked);
    EXPECT_TRUE(balances.isEmpty());
}

TEST_F(SummaryListTest, BalanceModeHasNoOptionsAndAnEmptyListPrintsNothing) {
    TfmMasZestLst* list = open(QStringLiteral("1"));
    // isHidden() tells whether the panel itself was hidden. isVisible() would be false here in
    // either case, since the list has not been shown.
    EXPECT_TRUE(list->Panel1->isHidden());
    list->sbRapZest->click();
    // With no row there is neither a marked nor a current machine, so the click ends in one
    // message and calls neither service.
    EXPECT_TRUE(balances.isEmpty());
    EXPECT_TRUE(summaries.isEmpty());
    ASSERT_EQ(errorBoxes.size(), 1);
    EXPECT_TRUE(errorBoxes[0].endsWith(QStringLiteral(
        "Proszę zaznaczyć maszyny do zestawienia ( CTRL/SHIFT + lewy przycisk myszy )!")));

    const qint64 a = machine("A");
    // The list was opened before this machine was added and has to be read again. Its one row then
    // becomes the current one, and the balance receives it without marking.
    list->RefreshList(0);
    list->sbRapZest->click();
    EXPECT_EQ(balances, QStringList({QString::number(a)}));
}

}  // namespace
