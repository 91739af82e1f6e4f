// The warehouse module: its selector, the conditions of the stock view and of the tabs, and
// the stock value on a day.
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QTabWidget>

#include "core/WaitFormUnit.h"
#include "framework/DBDetails.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/BusyFailures.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "tests/support/DatabaseFaults.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufmWarLst.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrMgzEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmMag;
using warehouse::TfmWarLst;

class WarehouseModuleTest : public WarehouseGuiTest {
protected:
    TfmMag* openModule() {
        form->WczytajModul(1400);
        auto* frame = qobject_cast<TfmMag*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // Links the logged-in user to a new employee who may work in the warehouses given.
    void linkEmployee(const QStringList& warehouses) {
        const QString employee = id(QStringLiteral(
            "insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) values ('E', 'Ewa', 'Ek')"));
        exec(QStringLiteral("update uzytkownicy set id_prc_uzt = ") + employee +
             QStringLiteral(" where id_uzy = 1"));
        core::UserSession().Employee = employee;
        for (const QString& w : warehouses)
            exec(QStringLiteral("insert into prc_2_mgz (fk_prc, fk_mgz) values (%1, %2)")
                     .arg(employee, w));
        employeeId = employee;
    }
    static QStringList items(const QComboBox* combo) {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }
    static void choose(TfmMag* frame, const QString& text) {
        const int index = frame->cbMag->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        frame->cbMag->setCurrentIndex(index);
        emit frame->cbMag->activated(index);
    }
    QString employeeId;
};

const QString kAll = QStringLiteral("...WSZYSTKIE...");
const QString kByWarehouse = QStringLiteral("...WSZYSTKO Z PODZIAŁEM NA MAGAZYNY...");

TEST_F(WarehouseModuleTest, SelectorOffersTheUsersActiveWarehouses) {
    const QString beta = warehouse(QStringLiteral("Beta"));
    const QString alfa = warehouse(QStringLiteral("Alfa"));
    warehouse(QStringLiteral("Zamknięty"), false);
    {
        // No employee: every active warehouse, by name, "...WSZYSTKIE..." chosen.
        TfmMag* frame = openModule();
        EXPECT_EQ(items(frame->cbMag),
                  (QStringList{kAll, kByWarehouse, QStringLiteral("Alfa"), QStringLiteral("Beta"),
                               QStringLiteral("MAGAZYN GŁÓWNY")}));
        EXPECT_EQ(frame->cbMag->currentText(), kAll);
        EXPECT_TRUE(frame->GetSelectedWarehouseId().isEmpty());
        frame->FillWarehouseSelector(beta.toInt());
        EXPECT_EQ(frame->GetSelectedWarehouseId(), beta);
    }
    // One warehouse of the employee: that one; several: "...WSZYSTKIE...".
    linkEmployee({alfa});
    QWidget owner;
    auto* frame = new TfmMag(&owner);
    EXPECT_EQ(items(frame->cbMag), (QStringList{kAll, kByWarehouse, QStringLiteral("Alfa")}));
    EXPECT_EQ(frame->GetSelectedWarehouseId(), alfa);
    exec(QStringLiteral("insert into prc_2_mgz (fk_prc, fk_mgz) values (%1, %2)")
             .arg(employeeId, beta));
    frame->FillWarehouseSelector(0);
    EXPECT_EQ(items(frame->cbMag),
              (QStringList{kAll, kByWarehouse, QStringLiteral("Alfa"), QStringLiteral("Beta")}));
    EXPECT_EQ(frame->cbMag->currentText(), kAll);
}

// The stock view's stock per row, in order.
QStringList stockColumn(const TfmMag* frame) {
    QStringList stock;
    for (int row = 0; row < frame->qMag->RecordCount(); ++row)
        stock << QString::number(frame->qMag->Text(row, QStringLiteral("stan")).toDouble());
    return stock;
}

// A user limited to one warehouse whose row cannot be read (another program's lock, a damaged
// page) sees none of another warehouse's rows: the lists read again say they were not read,
// the cause told once; the module opened meanwhile offers no warehouse and reads its
// restricted lists to nothing, until "Pokaż Wszystko" reads the user's warehouses again.
TEST_F(WarehouseModuleTest, AUserWhoseRowIsNotReadSeesNoOtherWarehousesRows) {
    const QString second = warehouse(QStringLiteral("DRUGI"));
    const QString cz = part(QStringLiteral("CZ020"));
    receive(QStringLiteral("1"), cz, 10);
    receive(second, cz, 7);
    linkEmployee({QStringLiteral("1")});
    const QStringList own{kAll, kByWarehouse, QStringLiteral("MAGAZYN GŁÓWNY")};
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(items(frame->cbMag), own);
    ASSERT_EQ(stockColumn(frame), QStringList{QStringLiteral("10")});

    platform::db::Connection other;
    for (const zelmtest::DatabaseFault& c : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "UZYTKOWNICY")) {
        SCOPED_TRACE(c.what);
        zelmtest::BringOn(c, *this);
        choose(frame, kByWarehouse);
        const QStringList shown = alertTexts();
        c.cure();
        EXPECT_TRUE(frame->qMag->NotRead());
        EXPECT_EQ(frame->dbgMag->Notice(), TxDataSet::NotReadNotice());
        EXPECT_TRUE(stockColumn(frame).isEmpty());
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown[0].contains(c.phrase)) << shown[0].toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    }

    const zelmtest::DatabaseFault damaged = zelmtest::DamagedInPlaceFault(db(), "UZYTKOWNICY");
    zelmtest::BringOn(damaged, *this);
    QWidget owner;
    auto* opened = new TfmMag(&owner);
    EXPECT_TRUE(items(opened->cbMag).isEmpty()) << items(opened->cbMag).join('|').toStdString();
    EXPECT_TRUE(opened->qMag->NotRead());
    EXPECT_EQ(opened->dbgMag->Notice(), TxDataSet::NotReadNotice());
    // The receipts tab, which holds the other warehouse's receipt, is not read either; a search
    // reads the stock to nothing; the failure was told once.
    opened->pcMag->setCurrentIndex(2);
    EXPECT_TRUE(opened->Pz.query->NotRead());
    opened->xeditSzukaj->setText(QStringLiteral("CZ"));
    EXPECT_TRUE(stockColumn(opened).isEmpty());
    const QStringList shown = alertTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].contains(damaged.phrase)) << shown[0].toStdString();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    damaged.cure();
    opened->xeditSzukaj->clear();
    opened->sbPokazWszystkoClick();
    EXPECT_EQ(items(opened->cbMag), own);
    EXPECT_EQ(stockColumn(opened), QStringList{QStringLiteral("10")});
}

// A tab of the current part left not read while the user's row cannot be read is never read by
// a move of the stock's row without the user's warehouses: it stays not read, and once the row
// can be read the next part shows its own reservations. "Wartość" of a module whose selector was
// not read reads it again and shows nothing while it cannot.
TEST_F(WarehouseModuleTest, ListsLeftNotReadAreReadAgainOnlyWithTheUsersWarehouses) {
    const QString second = warehouse(QStringLiteral("DRUGI"));
    const QString p1 = part(QStringLiteral("CZ1"));
    const QString p2 = part(QStringLiteral("CZ2"));
    for (const QString& p : {p1, p2}) {
        receive(QStringLiteral("1"), p, 5);
        for (const QString& w : {QStringLiteral("1"), second})
            exec(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_CZE_REZ, ID_MGZ_REZ, "
                                "SZTUK_REZ, WYDANE_REZ) values ('N', %1, %2, 1, 'NIE')")
                     .arg(p, w));
    }
    linkEmployee({QStringLiteral("1")});
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    const auto reservations = [frame] {
        QApplication::processEvents();
        QStringList rows;
        for (int row = 0; row < frame->Rez.query->RecordCount(); ++row)
            rows << frame->Rez.query->Text(row, QStringLiteral("id_cze_rez")) + QLatin1Char('@') +
                        frame->Rez.query->Text(row, QStringLiteral("id_mgz_rez"));
        return rows;
    };
    const zelmtest::DatabaseFault damaged = zelmtest::DamagedInPlaceFault(db(), "UZYTKOWNICY");
    zelmtest::BringOn(damaged, *this);
    frame->pcMag->setCurrentIndex(4);
    EXPECT_TRUE(frame->Rez.query->NotRead());
    ASSERT_TRUE(frame->qMag->Locate(QStringLiteral("id_cze"), p2));
    EXPECT_TRUE(reservations().isEmpty()) << reservations().join(' ').toStdString();
    EXPECT_TRUE(frame->Rez.query->NotRead());
    damaged.cure();
    ASSERT_TRUE(frame->qMag->Locate(QStringLiteral("id_cze"), p1));
    EXPECT_EQ(reservations(), QStringList{p1 + QStringLiteral("@1")});

    QStringList titles;
    core::ModuleServices().warehouse.StockValueList = [&](core::TStringMap* map, QWidget*) {
        titles << core::PeekMapValue(map, QStringLiteral("_@TITLE#")) + QLatin1Char('|') +
                      core::PeekMapValue(map, QStringLiteral("_@WARUNEK#1"));
        return 0;
    };
    zelmtest::BringOn(damaged, *this);
    QWidget owner;
    auto* opened = new TfmMag(&owner);
    ASSERT_TRUE(items(opened->cbMag).isEmpty());
    QApplication::processEvents();
    opened->LMDSpeedButton1->click();
    EXPECT_TRUE(titles.isEmpty()) << titles.join(' ').toStdString();
    damaged.cure();
    opened->LMDSpeedButton1->click();
    EXPECT_EQ(titles,
              QStringList{QStringLiteral("Wartość magazynu MAGAZYN GŁÓWNY| id_mgz_pz = 1 ")});
    EXPECT_EQ(items(opened->cbMag),
              (QStringList{kAll, kByWarehouse, QStringLiteral("MAGAZYN GŁÓWNY")}));
}

// The targets of an MM- are the user's warehouses; his row not read, the issue editor does not
// open rather than offer every warehouse.
TEST_F(WarehouseModuleTest, TransferTargetsAreTheUsersWarehousesAndNoneWhenNotRead) {
    const QString second = warehouse(QStringLiteral("DRUGI"));
    warehouse(QStringLiteral("TRZECI"));
    linkEmployee({QStringLiteral("1"), second});
    QStringList targets;
    dialogs.next([&](QDialog* d) {
        auto* e = qobject_cast<warehouse::TfrMagWz*>(d);
        ASSERT_NE(e, nullptr);
        targets = items(e->cbMagazyn);
        e->sbAnuluj->click();
    });
    EXPECT_EQ(warehouse::TfrMagWz::ExecuteNew(QStringLiteral("1"), form.get()), 2);
    EXPECT_EQ(targets, QStringList{QStringLiteral("DRUGI")});

    const zelmtest::DatabaseFault damaged = zelmtest::DamagedInPlaceFault(db(), "UZYTKOWNICY");
    zelmtest::BringOn(damaged, *this);
    // No dialog is queued: an editor that opened would fail the test.
    EXPECT_EQ(warehouse::TfrMagWz::ExecuteNew(QStringLiteral("1"), form.get()), 2);
    damaged.cure();
    const QStringList shown = alertTexts();
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].contains(damaged.phrase)) << shown[0].toStdString();
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 0);
}

// The module opens on the stock view read and searched by its first column, the details
// labelled, and the parts tab's list open (only the shown tab's), without the wait window.
TEST_F(WarehouseModuleTest, OpensOnTheStockViewAndThePartsTabWithoutTheWaitWindow) {
    struct WaitShown : QObject {
        int shown = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Show && qobject_cast<core::TWaitForm*>(watched))
                ++shown;
            return false;
        }
    } wait;
    qApp->installEventFilter(&wait);
    TfmMag* frame = openModule();
    qApp->removeEventFilter(&wait);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(wait.shown, 0);

    EXPECT_TRUE(frame->qMag->Active());
    EXPECT_EQ(frame->xcbSzukaj->currentIndex(), 0);
    EXPECT_EQ(frame->xcbSzukaj->count(), frame->dbgMag->ColumnCount());
    EXPECT_TRUE(frame->xeditSzukaj->text().isEmpty());
    EXPECT_NE(frame->dbdMagazyn->ValueLabel(QStringLiteral("kod_cze")), nullptr);
    EXPECT_EQ(frame->pcMag->currentIndex(), 0);
    EXPECT_TRUE(frame->Czesci.query->Active());
    for (TfmMag::TabList* list : {&frame->Zam, &frame->Pz, &frame->Wz, &frame->Ppz}) {
        EXPECT_FALSE(list->query->Active());
        EXPECT_EQ(list->combo->currentIndex(), 0);
    }
}

TEST_F(WarehouseModuleTest, StockViewConditionsFollowSelectorEmployeeAndUnfoldedFilters) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    linkEmployee({QStringLiteral("1"), second});
    const QString worker = QStringLiteral(
                               " id_mgz in ( select p2m.fk_mgz from prc_2_mgz p2m "
                               "where p2m.fk_prc = ") +
                           employeeId + QStringLiteral(" ) ");
    const QString active = QStringLiteral(" AKTYWNY_MGZ = true ");
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->rdMag->ViewName(), QStringLiteral("qMagazynGr"));
    EXPECT_TRUE(frame->rdMag->RestrictionConditions().isEmpty());
    EXPECT_TRUE(frame->rdMag->AddConditions().isEmpty());

    choose(frame, kByWarehouse);
    EXPECT_EQ(frame->rdMag->ViewName(), QStringLiteral("qMagazyn"));
    EXPECT_EQ(frame->rdMag->RestrictionConditions(), (QStringList{worker, active}));
    choose(frame, QStringLiteral("Drugi"));
    EXPECT_EQ(frame->rdMag->RestrictionConditions(),
              (QStringList{QStringLiteral(" ID_MGZ = ") + second, worker, active}));

    // A filter chosen while folded counts only once the panel is unfolded.
    frame->rgMag->button(3)->click();
    EXPECT_TRUE(frame->rdMag->AddConditions().isEmpty());
    frame->pnlFiltrowanie->ChangeState();  // unfold
    frame->rgMag->button(3)->click();
    EXPECT_EQ(frame->rdMag->AddConditions(), QStringList{QStringLiteral(" stan < stan_min_cze ")});
    const QString statement = frame->rdMag->MainStatement();
    frame->RefreshStock(false);
    EXPECT_EQ(frame->rdMag->MainStatement(), statement);
    // Folding again forgets the choice, and the list shows it at once.
    frame->pnlFiltrowanie->ChangeState();
    EXPECT_TRUE(frame->rgMag->button(0)->isChecked());
    EXPECT_TRUE(frame->rdMag->AddConditions().isEmpty());
    EXPECT_FALSE(frame->rdMag->MainStatement().contains(QStringLiteral("stan_min_cze")));
    frame->RefreshStock(false);
    EXPECT_EQ(frame->rdMag->RestrictionConditions().size(), 3);
}

// The unfolded details show the current row's values whole, a long code too.
TEST_F(WarehouseModuleTest, UnfoldedDetailsAreAsWideAsTheirValues) {
    const QString p = part(QStringLiteral("KOD0123456789ABCDEFGHIJKLMN"));
    receive(QStringLiteral("1"), p, 1);
    QWidget owner;
    auto* frame = new TfmMag(&owner);
    frame->resize(1300, 700);
    owner.resize(1300, 700);
    owner.show();
    ASSERT_TRUE(frame->qMag->Locate(QStringLiteral("id_cze"), p));
    frame->xpnlSzczegoly->ChangeState();  // unfold
    QApplication::processEvents();
    for (const char* field : {"kod_cze", "NAZWA_MGZ"}) {
        SCOPED_TRACE(field);
        const QLabel* value = frame->dbdMagazyn->ValueLabel(QLatin1String(field));
        ASSERT_NE(value, nullptr);
        EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(value->text()));
    }
    // The stock list shows the part's long code whole.
    const QFontMetrics metrics(frame->dbgMag->font());
    int checked = 0;
    for (int column = 0; column < frame->dbgMag->ColumnCount(); ++column) {
        if (frame->dbgMag->ColumnFieldName(column).compare(QLatin1String("kod_cze"),
                                                           Qt::CaseInsensitive) != 0)
            continue;
        const QString text = frame->dbgMag->CellText(1, column);
        EXPECT_EQ(text, QStringLiteral("KOD0123456789ABCDEFGHIJKLMN"));
        EXPECT_GE(frame->dbgMag->ColumnWidth(column), metrics.horizontalAdvance(text));
        ++checked;
    }
    EXPECT_EQ(checked, 1);
}

TEST_F(WarehouseModuleTest, StockViewListsTheRowsOfTheChoiceAndFindsLiteralSearchTexts) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    const QString closed = warehouse(QStringLiteral("Zamknięty"));
    const QString odd = part(QStringLiteral("A%_[b]"));
    const QString plain = part(QStringLiteral("AX"));
    receive(QStringLiteral("1"), odd, 2);
    receive(second, odd, 3);
    receive(closed, plain, 4);
    exec(QStringLiteral("update magazyny set aktywny_mgz = 0 where id_mgz = ") + closed);
    exec(QStringLiteral("insert into mas2cze (id_mas_m2c, id_cze_m2c) values (1, ") + plain +
         QStringLiteral(")"));
    linkEmployee({second});
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // The employee's only warehouse: its rows only, one per part.
    auto warehouses = [frame] {
        QStringList names = column(nullptr, QString());
        for (int row = 0; row < frame->qMag->RecordCount(); ++row)
            names << frame->qMag->Text(row, QStringLiteral("NAZWA_MGZ"));
        names.removeDuplicates();
        return names;
    };
    EXPECT_EQ(warehouses(), QStringList{QStringLiteral("Drugi")});
    EXPECT_EQ(frame->qMag->RecordCount(), 2);
    choose(frame, kByWarehouse);
    EXPECT_EQ(warehouses(), QStringList{QStringLiteral("Drugi")});
    // Every part once, with its stock over all warehouses.
    choose(frame, kAll);
    ASSERT_EQ(frame->qMag->RecordCount(), 2);
    ASSERT_TRUE(frame->qMag->Locate(QStringLiteral("id_cze"), odd));
    EXPECT_EQ(frame->qMag->FieldText(QStringLiteral("stan")), QStringLiteral("5"));
    // The search finds the literal text.
    frame->xcbSzukaj->setCurrentIndex(frame->xcbSzukaj->findText(QStringLiteral("Kod Czesci")));
    frame->xeditSzukaj->setText(QStringLiteral("A%_[b]"));
    ASSERT_EQ(frame->qMag->RecordCount(), 1);
    EXPECT_EQ(frame->qMag->FieldText(QStringLiteral("id_cze")), odd);
    frame->sbPokazWszystko->click();
    EXPECT_EQ(frame->qMag->RecordCount(), 2);
    EXPECT_FALSE(frame->xcbSzukaj->currentData().toString().isEmpty()) << "a column to search";
}

TEST_F(WarehouseModuleTest, TabConditionsApplyWarehouseAndEmployeeWhereTheyBelong) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    linkEmployee({second});
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetSelectedWarehouseId(), second);
    const QString in = QStringLiteral(
                           " in ( select p2m.fk_mgz from prc_2_mgz p2m where "
                           "p2m.fk_prc = ") +
                       employeeId + QStringLiteral(" ) ");

    frame->pcMag->setCurrentIndex(2);
    EXPECT_EQ(
        frame->Pz.rd->RestrictionConditions(),
        (QStringList{QStringLiteral(" id_mgz_pz") + in, QStringLiteral(" AKTYWNY_MGZ = true "),
                     QStringLiteral(" ID_MGZ_PZ = ") + second + QStringLiteral(" ")}));
    EXPECT_TRUE(frame->Pz.rd->UserConditions().isEmpty());
    // Dates count only while the panel is unfolded and the picker ticked.
    frame->dtPzDo->setChecked(true);
    EXPECT_TRUE(frame->Pz.rd->UserConditions().isEmpty());
    frame->paPz->ChangeState();
    frame->dtPzDo->setPickerDate(QDate(2024, 5, 31));
    EXPECT_EQ(frame->Pz.rd->UserConditions(),
              QStringList{QStringLiteral(" CDATE ( DATA_PZ ) <=  CDATE ( '2024-05-31' ) ")});
    const QString statement = frame->Pz.rd->MainStatement();
    frame->RefreshTab(false);
    frame->RefreshTab(true);
    EXPECT_EQ(frame->Pz.rd->MainStatement(), statement);
    // Leaving a tab closes its list.
    frame->pcMag->setCurrentIndex(1);
    EXPECT_FALSE(frame->Pz.query->Active());
    EXPECT_TRUE(frame->Zam.rd->UserConditions().isEmpty());
    EXPECT_TRUE(frame->Zam.rd->AddConditions().isEmpty());

    // Reservations: the employee, never the warehouse.
    frame->pcMag->setCurrentIndex(4);
    EXPECT_EQ(
        frame->Rez.rd->RestrictionConditions(),
        (QStringList{QStringLiteral("id_cze_rez = :ID_CZE"), QStringLiteral(" id_mgz_rez") + in}));
    // Movements: the current part unless "Wszystkie części" is ticked on the unfolded panel.
    frame->pcMag->setCurrentIndex(7);
    EXPECT_TRUE(frame->Ppz.rd->UserConditions().contains(QStringLiteral(" ID_CZE = :ID_CZE ")));
    frame->paPzWz->ChangeState();
    frame->ckPowiazane->click();
    EXPECT_FALSE(frame->Ppz.rd->UserConditions().contains(QStringLiteral(" ID_CZE = :ID_CZE ")));
    EXPECT_EQ(frame->Ppz.query->MasterSource(), nullptr);
    // Storage places: made once.
    frame->pcMag->setCurrentIndex(8);
    ASSERT_NE(frame->Lokalizacje, nullptr);
    auto* first = frame->Lokalizacje;
    frame->pcMag->setCurrentIndex(0);
    frame->pcMag->setCurrentIndex(8);
    EXPECT_EQ(frame->Lokalizacje, first);
}

TEST_F(WarehouseModuleTest, AddWarehouseNeedsTheRightAndRefillsTheSelector) {
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    editor<warehouse::TfrMgzEdc>([](warehouse::TfrMgzEdc& e) {
        e.edNazwa->setText(QStringLiteral("Nowy"));
        e.sbOK->click();
    });
    frame->sbDodaj->click();
    EXPECT_GE(frame->cbMag->findText(QStringLiteral("Nowy")), 0);
    form->RightsText = QStringLiteral("1");
    frame->sbDodaj->click();
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(WarehouseModuleTest, StockValueCountsWhatWasLeftOnTheDayAtTheLotsPrices) {
    const QString second = warehouse(QStringLiteral("Drugi"));
    const QString a = part(QStringLiteral("A"));
    const QString b = part(QStringLiteral("B"));
    // A: two lots at 10 and 12, one of each issued before the day, one more after it.
    const QString lot1 = receive(QStringLiteral("1"), a, 2, QStringLiteral("2024-05-01"));
    exec(QStringLiteral("update pozycje_pz set cena_netto_ppz = 12 where id_ppz = ") +
         receive(QStringLiteral("1"), a, 1, QStringLiteral("2024-05-02")));
    const QString early =
        id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz) values "
                          "('2024-05-10', 'RW', 1)"));
    const QString late =
        id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz) values "
                          "('2024-07-01', 'RW', 1)"));
    exec(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, SZTUK_PWZ) "
                        "values (%1, %2, %3, 1)")
             .arg(early, lot1, a));
    exec(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, SZTUK_PWZ) "
                        "values (%1, %2, %3, 1)")
             .arg(late, lot1, a));
    // B: fully issued in the second warehouse; a receipt after the day does not count.
    const QString lotB = receive(second, b, 1, QStringLiteral("2024-05-01"));
    const QString rwB = id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz) values "
                                          "('2024-05-03', 'RW', ") +
                           second + QStringLiteral(")"));
    exec(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, SZTUK_PWZ) "
                        "values (%1, %2, %3, 1)")
             .arg(rwB, lotB, b));
    receive(second, b, 5, QStringLiteral("2024-08-01"));

    QWidget owner;
    TfmWarLst* list = Interface::FrameSimple<TfmWarLst>(nullptr, &owner);
    owner.show();
    list->dtData->setPickerDate(QDate(2024, 6, 1));
    list->RefreshList(0);
    EXPECT_EQ(column(list, QStringLiteral("kod_cze")), (QStringList{"A", "B"}));
    EXPECT_EQ(column(list, QStringLiteral("ilosc")), (QStringList{"2", "0"}));
    EXPECT_EQ(list->laNetto->text(), QStringLiteral("22,00"));
    // Marking B's row changes the sum of the marked rows.
    list->dbMain->SelectRecord(2, true);
    EXPECT_EQ(list->laNettoZaz->text(), QStringLiteral("0,00"));
    list->dbMain->SelectRecord(1, true);
    EXPECT_EQ(list->laNettoZaz->text(), QStringLiteral("22,00"));
    // Before the first receipt: nothing, and the sums are 0.
    list->dtData->setPickerDate(QDate(2024, 1, 1));
    EXPECT_EQ(list->qMain->RecordCount(), 0);
    EXPECT_EQ(list->laNetto->text(), QStringLiteral("0,00"));

    // " Wartość " with one warehouse chosen: its title and its receipts only.
    TfmMag* frame = openModule();
    ASSERT_NE(frame, nullptr);
    choose(frame, QStringLiteral("Drugi"));
    core::TStringMap asked;
    core::ModuleServices().warehouse.StockValueList = [&](core::TStringMap* map, QWidget*) {
        asked = *map;
        return 0;
    };
    frame->LMDSpeedButton1->click();
    EXPECT_EQ(core::PeekMapValue(&asked, QStringLiteral("_@TITLE#")),
              QStringLiteral("Wartość magazynu Drugi"));
    EXPECT_EQ(core::PeekMapValue(&asked, QStringLiteral("_@WARUNEK#1")),
              QStringLiteral(" id_mgz_pz = ") + second + QStringLiteral(" "));
}

}  // namespace
}  // namespace warehouseguitest
