// The analyses module: opening for right "A", the machine choice kept in the profile
// between openings, the period warning, the summary and balance tabs, the work tables of
// the charts tab and the chart frames it makes, and what a chart shows when its read fails.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBarSeries>
#include <QBarSet>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPieSeries>
#include <QTabWidget>
#include <QXYSeries>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "analyses/AnalysesRegistration.h"
#include "analyses/uProfilAnalizy.h"
#include "analyses/ufmAnalizy.h"
#include "analyses/ufmMasZestLst.h"
#include "analyses/ufmWykresyUdzialu.h"
#include "analyses/uxfmAnlWkr.h"
#include "core/DatabaseBusy.h"
#include "core/MainFormUnit.h"
#include "core/tests/ShellTestFixture.h"
#include "core/uConst.h"
#include "framework/TxDataSet.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XPanel.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ListReads.h"

namespace {

using analyses::TfmAnalizy;
using analyses::TxfmAnlWkr;

// A chart whose refresh counts, or fails.
class CountingChart : public TxfmAnlWkr {
public:
    CountingChart(analyses::TProfilAnalizy* profile, QWidget* owner, const QString& caption, int id,
                  int* refreshes)
        : TxfmAnlWkr(profile, owner, caption, id), m_refreshes(refreshes) {}
    void RefreshChart() override {
        if (!m_refreshes)
            throw std::runtime_error("Błąd wykresu");
        ++*m_refreshes;
    }

private:
    int* m_refreshes;
};

class AnalysesModuleTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        analyses::RegisterAnalyses();
        for (const char* code : {"A-1", "B-2", "C-3"})
            ids << machine(code);
    }
    void TearDown() override {
        for (int id = 0; id < 10; ++id)
            analyses::SetChartFactory(id, {});
        for (int module : {1200, 1300, 1500})
            core::UnregisterModule(module);
        ShellTest::TearDown();
    }
    QString machine(const char* code) {
        db().execute(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('%1', "
                                    "'Maszyna')")
                         .arg(QLatin1String(code)));
        return QString::number(db().lastInsertId());
    }
    TfmAnalizy* openModule() {
        form->resize(1366, 740);
        form->WczytajModul(1500);
        return form->findChild<TfmAnalizy*>();
    }
    static QStringList codes(TxDataSet* list) {
        zelmtest::WaitForLists();
        QStringList out;
        for (int row = 0; row < list->RecordCount(); ++row)
            out << list->Text(row, QStringLiteral("kod_mas"));
        return out;
    }
    static QString day(const QDate& date) { return date.toString(platform::db::shortDateFormat()); }
    QStringList ids;
};

TEST_F(AnalysesModuleTest, WithoutRightANothingOpens) {
    addUser(QStringLiteral("ola"), QStringLiteral("Ola-1"), QStringLiteral("S"));
    ASSERT_TRUE(loginAs(QStringLiteral("ola"), QStringLiteral("Ola-1")));
    form->WczytajModul(1500);
    EXPECT_EQ(form->findChild<TfmAnalizy*>(), nullptr);
}

TEST_F(AnalysesModuleTest, ChosenMachinesPeriodAndChartComeBackNextTime) {
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->pcAnalizy->count(), 4);
    EXPECT_EQ(module->pcAnalizy->tabText(3), QStringLiteral("  Ustawienia  "));
    EXPECT_EQ(module->cbWykresy->count(), 10);
    EXPECT_EQ(module->cbWykresy->currentIndex(), -1);
    ASSERT_NE(module->SummaryList(), nullptr);
    EXPECT_EQ(module->SummaryList()->parentWidget(), module->paZest);

    module->pcAnalizy->setCurrentIndex(3);
    EXPECT_EQ(codes(module->qMainSrc), QStringList({"A-1", "B-2", "C-3"}));
    EXPECT_TRUE(codes(module->qMasDest).isEmpty());
    // ">>" moves the marked rows, twice the same machine stays once.
    module->dbgMaszynySrc->SelectRecordRange(1, 2);
    module->btnDodajMaszyne->click();
    EXPECT_EQ(codes(module->qMainSrc), QStringList({"C-3"}));
    EXPECT_EQ(codes(module->qMasDest), QStringList({"A-1", "B-2"}));
    EXPECT_EQ(module->Profile()->CountMachines(), 2);
    module->Profile()->AddMachine(ids[0]);
    EXPECT_EQ(module->Profile()->CountMachines(), 2);
    // "<<" moves one back.
    module->dgrMaszynyDest->SelectRecord(2);
    module->btnUsunMaszyne->click();
    EXPECT_EQ(codes(module->qMasDest), QStringList({"A-1"}));
    module->dbgMaszynySrc->SelectRecordRange(1, 2);
    module->btnDodajMaszyne->click();
    EXPECT_EQ(codes(module->qMasDest), QStringList({"A-1", "B-2", "C-3"}));

    module->dtZakresOd->setPickerDate(QDate(2024, 3, 1));
    module->dtZakresDo->setPickerDate(QDate(2024, 3, 5));
    module->cbWykresy->setCurrentIndex(8);
    module->StoreState();
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    QDir().mkpath(dir);
    module->pnlFiltrowanie->ChangeState();  // unfolded: the places are read
    EXPECT_EQ(module->xcbLok->itemText(0), QStringLiteral("...Dowolna..."));
    QApplication::processEvents();
    EXPECT_TRUE(module->grab().save(dir + QStringLiteral("/analyses-settings.png")));

    // Leaving the module writes the profile; a machine deleted meanwhile drops out.
    form->WczytajModul(1200);
    db().execute(QStringLiteral("delete from maszyny where id_mas = ") + ids[1]);
    module = openModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->dtZakresOd->pickerDate(), QDate(2024, 3, 1));
    EXPECT_EQ(module->dtZakresDo->pickerDate(), QDate(2024, 3, 5));
    EXPECT_EQ(module->cbWykresy->currentIndex(), 8);
    EXPECT_EQ(codes(module->qMasDest), QStringList({"A-1", "C-3"}));
    EXPECT_EQ(module->Profile()->MachineIds(), QStringList({"0", "0", ids[0], ids[2]}));
}

TEST_F(AnalysesModuleTest, OnlyWholeNumbersOfTheProfilesMachineListReachTheLists) {
    // A hand-edited profile: text meant to change the statements, a number, a word.
    QFile file(core::ProgramPath(QStringLiteral("data/pa.ini")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[OSTATNI]\nMASZYNY=0) OR (1=1, " + ids[1].toUtf8() + ", x\n");
    file.close();
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    module->pcAnalizy->setCurrentIndex(3);
    EXPECT_EQ(module->Profile()->MachineIds(), QStringList({"0", "0", ids[1]}));
    EXPECT_EQ(codes(module->qMasDest), QStringList({"B-2"}));
    EXPECT_EQ(codes(module->qMainSrc), QStringList({"A-1", "C-3"}));
}

TEST_F(AnalysesModuleTest, AReversedFilterPeriodWarnsAndChangesNothing) {
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    module->Profile()->AddMachine(ids[0]);
    module->dtOd->setPickerDate(QDate(2024, 5, 2));
    module->dtDo->setPickerDate(QDate(2024, 5, 1));
    alerts.clear();
    module->sbFiltruj->click();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text,
              QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!"));
    // Not refreshed: the machine just added is still offered and not yet chosen.
    EXPECT_EQ(codes(module->qMainSrc), QStringList({"A-1", "B-2", "C-3"}));
    EXPECT_EQ(module->Profile()->CountMachines(), 1);
}

TEST_F(AnalysesModuleTest, SummaryAndBalanceTabsHoldOneListAtATime) {
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    module->pcAnalizy->setCurrentIndex(1);
    EXPECT_EQ(module->SummaryList(), nullptr);
    ASSERT_NE(module->BalanceList(), nullptr);
    EXPECT_TRUE(module->BalanceList()->Panel1->isHidden());
    module->pcAnalizy->setCurrentIndex(0);
    EXPECT_EQ(module->BalanceList(), nullptr);
    ASSERT_NE(module->SummaryList(), nullptr);
    EXPECT_FALSE(module->SummaryList()->Panel1->isHidden());
}

TEST_F(AnalysesModuleTest, ChartsTabFillsThisConnectionsWorkTablesAndMakesTheChart) {
    db().execute(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) "
                                "values (%1, '2024-03-06 10:00:00', 12.5)")
                     .arg(ids[0]));
    int made = 0;
    int refreshes = 0;
    analyses::SetChartFactory(
        1,
        [&made, &refreshes](analyses::TProfilAnalizy* profile, QWidget* owner,
                            const QString& caption, int id) -> TxfmAnlWkr* {
            ++made;
            EXPECT_EQ(id, 1);
            EXPECT_EQ(caption, QStringLiteral(
                                   "Udział napraw poszczególnych maszyn w ogólnej liczbie napraw"));
            return new CountingChart(profile, owner, caption, id, &refreshes);
        });
    analyses::SetChartFactory(2,
                              [](analyses::TProfilAnalizy* profile, QWidget* owner,
                                 const QString& caption, int id) -> TxfmAnlWkr* {
                                  return new CountingChart(profile, owner, caption, id, nullptr);
                              });
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    module->Profile()->AddMachine(ids[0]);
    module->dtZakresOd->setPickerDate(QDate(2024, 3, 7));
    module->dtZakresDo->setPickerDate(QDate(2024, 3, 5));
    module->cbWykresy->setCurrentIndex(1);
    module->pcAnalizy->setCurrentIndex(2);

    // Backward period: the same three days; the database's own tables stay empty.
    EXPECT_EQ(one(QStringLiteral("select count(*) from temp.ANALIZY_DATY")), QStringLiteral("3"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from main.ANALIZY_DATY")), QStringLiteral("0"));
    EXPECT_EQ(one(QStringLiteral("select koszt_ask from temp.ANALIZY_SUMA_KOSZTOW")),
              QStringLiteral("12,5"));
    EXPECT_EQ(one(QStringLiteral("select count(*) from main.ANALIZY_SUMA_KOSZTOW")),
              QStringLiteral("0"));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(refreshes, 1);
    ASSERT_NE(module->Chart(), nullptr);
    EXPECT_EQ(module->Chart()->parentWidget(), module->paRodzic);

    // Pages 0 and 1 keep the chart; page 3 deletes it.
    module->pcAnalizy->setCurrentIndex(0);
    EXPECT_NE(module->Chart(), nullptr);
    module->pcAnalizy->setCurrentIndex(3);
    EXPECT_EQ(module->Chart(), nullptr);

    // A chart that cannot be drawn: its error, no frame, and not opened again next time.
    alerts.clear();
    module->CreateChart(2);
    EXPECT_EQ(module->Chart(), nullptr);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Błąd wykresu"));
    EXPECT_EQ(module->Profile()->GetLastChart(), -1);
    // Ids outside 0 to 9 do nothing.
    module->CreateChart(1);
    module->CreateChart(10);
    EXPECT_NE(module->Chart(), nullptr);
}

// Entered while the machine lists still read their rows: the work tables are filled and the
// chart made without reading the lists' rest first.
TEST_F(AnalysesModuleTest, TheChartsTabDoesNotWaitForTheMachineListsRest) {
    db().executeScript(QStringLiteral(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 20000) "
        "INSERT INTO MASZYNY (kod_mas, nazwa_mas) SELECT 'L-' || n, 'Maszyna' FROM s;"));
    db().execute(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) "
                                "values (%1, '2024-03-06 10:00:00', 7)")
                     .arg(ids[1]));
    int refreshes = 0;
    analyses::SetChartFactory(1,
                              [&refreshes](analyses::TProfilAnalizy* profile, QWidget* owner,
                                           const QString& caption, int id) -> TxfmAnlWkr* {
                                  return new CountingChart(profile, owner, caption, id, &refreshes);
                              });
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    module->Profile()->AddMachine(ids[1]);
    module->dtZakresOd->setPickerDate(QDate(2024, 3, 1));
    module->dtZakresDo->setPickerDate(QDate(2024, 3, 31));
    module->cbWykresy->setCurrentIndex(1);
    ASSERT_TRUE(module->qMainSrc->Fetching());

    module->pcAnalizy->setCurrentIndex(2);
    EXPECT_TRUE(module->qMainSrc->Fetching());
    EXPECT_LT(module->qMainSrc->FetchedCount(), 20000);
    EXPECT_EQ(one(QStringLiteral("select count(*) from temp.ANALIZY_DATY")), QStringLiteral("31"));
    EXPECT_EQ(one(QStringLiteral("select koszt_ask from temp.ANALIZY_SUMA_KOSZTOW")),
              QStringLiteral("7"));
    EXPECT_EQ(refreshes, 1);
    // The list then reads its rest as before.
    while (module->qMainSrc->Fetching())
        QApplication::processEvents();
    EXPECT_EQ(module->qMainSrc->RecordCount(), 20000 + 3);
}

// As a user would: three machines over a year, a share chart as a pie with its legend,
// exported and printed in landscape; after the program closes, the module comes back with
// the same period, machines, chart and chart settings.
TEST_F(AnalysesModuleTest, ShareChartSettingsComeBackWithTheModule) {
    for (int i = 0; i < 3; ++i)
        db().execute(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap) values "
                                    "(%1, '2024-0%2-10')")
                         .arg(ids[i])
                         .arg(i + 2));
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    module->pcAnalizy->setCurrentIndex(3);
    module->dtZakresOd->setPickerDate(QDate(2024, 1, 1));
    module->dtZakresDo->setPickerDate(QDate(2024, 12, 31));
    module->dbgMaszynySrc->SelectRecordRange(1, 3);
    module->btnDodajMaszyne->click();
    ASSERT_EQ(codes(module->qMasDest), QStringList({"A-1", "B-2", "C-3"}));
    module->pcAnalizy->setCurrentIndex(2);
    module->cbWykresy->setCurrentIndex(1);
    emit module->cbWykresy->activated(1);
    auto* chart = qobject_cast<analyses::ShareChartFrame*>(module->Chart());
    ASSERT_NE(chart, nullptr);
    chart->cbTypWykresu->setCurrentIndex(chart->cbTypWykresu->findData(2));
    emit chart->cbTypWykresu->activated(chart->cbTypWykresu->currentIndex());
    chart->ckLegenda->click();
    EXPECT_TRUE(chart->Series3->isVisible());
    EXPECT_EQ(chart->Series3->count(), 3);
    EXPECT_EQ(chart->titleLines().value(1), QStringLiteral("za okres od 2024-01-01 do 2024-12-31"));
    const QString file = home.file(QStringLiteral("udzial.csv"));
    ASSERT_TRUE(chart->ExportCsv(file));
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll().count("\r\n"), 4);  // the header and a line per machine
    const platform::report::Document print = chart->PrintDocument(true);
    EXPECT_EQ(print.pageCount(), 1);
    EXPECT_GT(print.pageSize().width(), print.pageSize().height());

    // The program closes (the module goes) and opens again.
    form->WczytajModul(1200);
    module = openModule();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(day(module->dtZakresOd->pickerDate()), QStringLiteral("2024-01-01"));
    EXPECT_EQ(day(module->dtZakresDo->pickerDate()), QStringLiteral("2024-12-31"));
    EXPECT_EQ(module->cbWykresy->currentIndex(), 1);
    module->pcAnalizy->setCurrentIndex(3);
    EXPECT_EQ(codes(module->qMasDest), QStringList({"A-1", "B-2", "C-3"}));
    module->pcAnalizy->setCurrentIndex(2);
    chart = qobject_cast<analyses::ShareChartFrame*>(module->Chart());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->cbTypWykresu->currentData().toInt(), 2);
    EXPECT_TRUE(chart->Series3->isVisible());
    EXPECT_FALSE(chart->Series2->isVisible());
    EXPECT_TRUE(chart->ckLegenda->isChecked());
    EXPECT_EQ(chart->Series3->count(), 3);
}

TEST_F(AnalysesModuleTest, CostChartsDrawInEveryTypeAndUnitTheyOffer) {
    for (const QString& id : ids) {
        db().execute(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) "
                                    "values (%1, '2024-02-10 10:00:00', 100), (%1, '2024-06-03', "
                                    "50)")
                         .arg(id));
        db().execute(QStringLiteral("insert into przeglady (id_mas_prz, data_prz, "
                                    "data_nastepnego_prz, koszt_prz) values (%1, '2024-09-09', "
                                    "'2024-09-09', 30)")
                         .arg(id));
    }
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    module->dtZakresOd->setPickerDate(QDate(2024, 1, 1));
    module->dtZakresDo->setPickerDate(QDate(2024, 12, 31));
    for (const QString& id : ids)
        module->Profile()->AddMachine(id);
    const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
    QDir().mkpath(dir);
    for (int chartId : {4, 5}) {
        module->pcAnalizy->setCurrentIndex(3);
        module->cbWykresy->setCurrentIndex(chartId);
        module->pcAnalizy->setCurrentIndex(2);
        TxfmAnlWkr* chart = module->Chart();
        ASSERT_NE(chart, nullptr);
        // Each type and unit as the user picks them from the boxes.
        for (int type = 0; type < chart->cbTypWykresu->count(); ++type) {
            chart->cbTypWykresu->setCurrentIndex(type);
            emit chart->cbTypWykresu->activated(type);
            for (int unit = 0; unit < chart->cbJednostka->count(); ++unit) {
                chart->cbJednostka->setCurrentIndex(unit);
                emit chart->cbJednostka->activated(unit);
                EXPECT_FALSE(chart->Chart->series().isEmpty());
                EXPECT_TRUE(chart->Chart->title().contains(
                    QStringLiteral("za okres od 2024-01-01 do 2024-12-31")))
                    << chartId << " " << type << " " << unit;
            }
        }
        EXPECT_TRUE(alerts.empty());
        chart->cbTypWykresu->setCurrentIndex(1);
        emit chart->cbTypWykresu->activated(1);
        chart->cbJednostka->setCurrentIndex(2);
        emit chart->cbJednostka->activated(2);
        EXPECT_TRUE(form->grab().save(dir + QStringLiteral("/analyses-chart-%1.png").arg(chartId)));
    }
}

// A fill of the work tables that fails (another workstation's lock, a damaged page) is told
// once, and no chart draws the earlier fill the tables still hold: the tab shows that the data
// was not read, the program holds no lock afterwards, and the next entry of the tab fills the
// tables again and draws the figures of now.
TEST_F(AnalysesModuleTest, AChartNeverDrawsAnEarlierFill) {
    const auto repair = [this](const char* cost) {
        db().execute(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, koszt_nap) "
                                    "values (%1, '2024-03-06 10:00:00', %2)")
                         .arg(ids[0], QLatin1String(cost)));
    };
    repair("100");
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    module->Profile()->AddMachine(ids[0]);
    module->dtZakresOd->setPickerDate(QDate(2024, 3, 1));
    module->dtZakresDo->setPickerDate(QDate(2024, 3, 31));
    module->cbWykresy->setCurrentIndex(5);
    const auto enterCharts = [module] {
        module->pcAnalizy->setCurrentIndex(0);
        module->pcAnalizy->setCurrentIndex(2);
    };
    const auto drawn = [module] {
        return module->Chart() ? module->Chart()->Chart->title() : QString();
    };
    auto* notice = module->paRodzic->findChild<QLabel*>(QStringLiteral("chartNotRead"),
                                                        Qt::FindDirectChildrenOnly);
    ASSERT_NE(notice, nullptr);
    enterCharts();
    // The module's lists read to their end: none holds the file meanwhile.
    for (TxDataSet* list : module->findChildren<TxDataSet*>())
        list->FetchAll();
    ASSERT_TRUE(drawn().contains(QStringLiteral("Łączny koszt za okres: 100,00")))
        << drawn().toStdString();
    EXPECT_TRUE(notice->isHidden());

    // Another workstation takes the whole file at once: the program holds no lock, also none
    // left from a failed fill.
    const auto takenAtOnce = [this] {
        platform::db::Connection third;
        third.open(home.file(QStringLiteral("db/maszyny.mdb")));
        third.setBusyTimeout(0);
        EXPECT_NO_THROW(third.executeScript(QStringLiteral("BEGIN EXCLUSIVE; ROLLBACK;")));
    };
    platform::db::Connection other;
    const std::vector<zelmtest::DatabaseFault> faults = zelmtest::LockedAndDamagedFaults(
        db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "NAPRAWY");
    const char* costs[] = {"1000", "10"};
    const char* totals[] = {"Łączny koszt za okres: 1100,00", "Łączny koszt za okres: 1110,00"};
    for (size_t i = 0; i < faults.size(); ++i) {
        const zelmtest::DatabaseFault& fault = faults[i];
        SCOPED_TRACE(fault.what);
        const QString before = drawn();
        repair(costs[i]);
        platform::db::forgetBusyWait();
        fault.fault();
        alerts.clear();
        enterCharts();
        EXPECT_EQ(module->Chart(), nullptr);
        EXPECT_TRUE(module->ChartsNotRead());
        EXPECT_FALSE(notice->isHidden());
        EXPECT_EQ(notice->text(),
                  QStringLiteral("Dane wykresu nie zostały odczytane z bazy danych."));
        for (auto* chart : module->paRodzic->findChildren<TxfmAnlWkr*>())
            EXPECT_FALSE(chart->isVisible()) << chart->Chart->title().toStdString();
        ASSERT_EQ(alertTexts().size(), 1) << alertTexts().join(QLatin1Char('/')).toStdString();
        EXPECT_TRUE(alertTexts()[0].contains(fault.phrase)) << alertTexts()[0].toStdString();
        // Another chart chosen meanwhile is not drawn either.
        module->CreateChart(4);
        EXPECT_EQ(module->Chart(), nullptr);
        fault.cure();

        // The program holds no lock: another workstation takes the whole file at once.
        takenAtOnce();

        platform::db::forgetBusyWait();
        alerts.clear();
        enterCharts();
        takenAtOnce();
        EXPECT_TRUE(drawn().contains(QString::fromUtf8(totals[i]))) << drawn().toStdString();
        EXPECT_NE(drawn(), before);
        EXPECT_FALSE(module->ChartsNotRead());
        EXPECT_TRUE(notice->isHidden());
        EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('/')).toStdString();
    }
}

// The points a chart holds in all its series: line points, bar values, pie slices.
int chartPoints(const TxfmAnlWkr* chart) {
    int points = 0;
    for (QAbstractSeries* series : chart->Chart->series()) {
        if (auto* pie = qobject_cast<QPieSeries*>(series)) {
            points += pie->count();
        } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
            points += static_cast<int>(xy->count());
        } else if (auto* bars = qobject_cast<QAbstractBarSeries*>(series)) {
            for (const QBarSet* set : bars->barSets())
                points += static_cast<int>(set->count());
        }
    }
    return points;
}

// Every chart of the module and each option that reads its data, taken under another
// workstation's lock after two workstations changed the data: the notice stands in the
// chart's place, no point of the earlier drawing stays, and the clerk gets the busy sentence
// once; after the lock the same option draws again. A chart that reads only the work tables
// filled as the tab was entered (not held by the lock) draws that fill without a box.
TEST_F(AnalysesModuleTest, AChartOptionUnderALockShowsTheNoticeAndNothingOfAnEarlierRead) {
    int day = 1;
    // A repair, an inspection and an hour of work of each machine on the next day of March.
    const auto change = [this, &day] {
        for (const QString& id : ids) {
            const QString date = QStringLiteral("2024-03-%1").arg(day, 2, 10, QLatin1Char('0'));
            db().execute(QStringLiteral("insert into naprawy (id_mas_nap, data_naprawy_nap, "
                                        "koszt_nap, czas_pos_nap, czas_nap) values (%1, '%2 "
                                        "10:00:00', 100, 30, 45)")
                             .arg(id, date));
            db().execute(QStringLiteral("insert into przeglady (id_mas_prz, data_prz, "
                                        "data_nastepnego_prz, data_wyk_prz, koszt_prz) values "
                                        "(%1, '%2', '%2', '%2', 40)")
                             .arg(id, date));
            db().execute(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, "
                                        "ilosc_rej) values (%1, 1, '%2', 8)")
                             .arg(id, date));
        }
        day = day % 28 + 1;
    };
    change();
    addUser(QStringLiteral("jan"), QStringLiteral("Jan-1"), QStringLiteral("A"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    TfmAnalizy* module = openModule();
    ASSERT_NE(module, nullptr);
    for (const QString& id : ids)
        module->Profile()->AddMachine(id);
    module->dtZakresOd->setPickerDate(QDate(2024, 3, 1));
    module->dtZakresDo->setPickerDate(QDate(2024, 3, 31));
    auto* tabNotice = module->paRodzic->findChild<QLabel*>(QStringLiteral("chartNotRead"),
                                                           Qt::FindDirectChildrenOnly);
    ASSERT_NE(tabNotice, nullptr);
    const auto enterCharts = [module] {
        module->pcAnalizy->setCurrentIndex(0);
        module->pcAnalizy->setCurrentIndex(2);
    };
    // The options as the clerk takes them; false where the chart offers none such.
    const auto choose = [](QComboBox* box, int index) {
        box->setCurrentIndex(index);
        emit box->activated(index);
    };
    using Option = std::function<bool(TfmAnalizy*)>;
    const std::vector<std::pair<std::string, Option>> options = {
        {"chart",
         [&choose](TfmAnalizy* m) {
             choose(m->cbWykresy, m->cbWykresy->currentIndex());
             return true;
         }},
        {"tab",
         [&enterCharts](TfmAnalizy*) {
             enterCharts();
             return true;
         }},
        {"period",
         [](TfmAnalizy* m) {
             m->pcAnalizy->setCurrentIndex(3);
             const QDate to = m->dtZakresDo->pickerDate();
             m->dtZakresDo->setPickerDate(to.day() == 31 ? QDate(2024, 3, 30) : QDate(2024, 3, 31));
             m->pcAnalizy->setCurrentIndex(2);
             return true;
         }},
        // A pie, or bars after a pie.
        {"type",
         [&choose](TfmAnalizy* m) {
             QComboBox* box = m->Chart()->cbTypWykresu;
             choose(box, box->findData(box->currentData().toInt() == 2 ? 1 : 2));
             return true;
         }},
        {"unit",
         [&choose](TfmAnalizy* m) {
             QComboBox* box = m->Chart()->cbJednostka;
             if (box->isHidden())
                 return false;
             choose(box, (box->currentIndex() + 1) % box->count());
             return true;
         }},
        {"series",
         [](TfmAnalizy* m) {
             auto* kinds = m->Chart()->findChild<QButtonGroup*>();
             if (!kinds)
                 return false;
             const QList<QAbstractButton*> buttons = kinds->buttons();
             buttons[(kinds->checkedId() + 1) % buttons.size()]->click();
             return true;
         }},
    };
    // The share of costs reads only the cost work table, which the lock does not hold (the
    // table's columns known from the value of costs as a pie, which read them first).
    const std::set<std::pair<int, std::string>> workTablesOnly = {
        {5, "chart"}, {5, "type"}, {5, "unit"}, {5, "series"}};
    const auto drawn = [module, tabNotice](const std::string& what) {
        TxfmAnlWkr* chart = module->Chart();
        ASSERT_NE(chart, nullptr) << what;
        EXPECT_TRUE(chart->ChartRead()) << what;
        EXPECT_FALSE(chart->ChartView->isHidden()) << what;
        EXPECT_TRUE(chart->laNotRead->isHidden()) << what;
        EXPECT_TRUE(tabNotice->isHidden()) << what;
        EXPECT_GT(chartPoints(chart), 0) << what;
    };

    platform::db::Connection other;
    const zelmtest::DatabaseFault lock =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    int cases = 0;
    for (int id = 0; id < 10; ++id) {
        module->cbWykresy->setCurrentIndex(id);
        module->StoreState();
        enterCharts();
        for (const auto& [name, option] : options) {
            const std::string what = std::to_string(id) + " " + name;
            // The chart drawn, then the data changed on another workstation, which holds it.
            drawn(what + " before");
            change();
            lock.fault();
            platform::db::forgetBusyWait();
            alerts.clear();
            if (!option(module)) {
                lock.cure();
                continue;
            }
            ++cases;
            if (workTablesOnly.count({id, name})) {
                drawn(what + " under the lock");
                EXPECT_TRUE(alerts.empty()) << what;
            } else {
                ASSERT_EQ(alertTexts(), QStringList({core::DatabaseBusyMessage}))
                    << what << ": " << alertTexts().join(QLatin1Char('/')).toStdString();
                EXPECT_EQ(alerts[0].kind, int(core::AlertWarning)) << what;
                if (TxfmAnlWkr* chart = module->Chart()) {
                    EXPECT_FALSE(chart->ChartRead()) << what;
                    EXPECT_FALSE(chart->laNotRead->isHidden()) << what;
                    EXPECT_TRUE(chart->ChartView->isHidden()) << what;
                    EXPECT_EQ(chartPoints(chart), 0) << what;
                } else {
                    EXPECT_FALSE(tabNotice->isHidden()) << what;
                }
            }
            lock.cure();

            // Free again: the next change draws; after a failed fill of the tables the chart
            // chosen again fills them.
            platform::db::forgetBusyWait();
            alerts.clear();
            (module->Chart() ? option : options[0].second)(module);
            drawn(what + " after");
            EXPECT_TRUE(alerts.empty()) << what;
        }
    }
    // Each chart's choice, tab, period and type, the units of six, the kinds of three.
    EXPECT_EQ(cases, 10 * 4 + 6 + 3);
}

}  // namespace
