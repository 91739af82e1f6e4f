// The receipts tab of the warehouse module: a new receipt needs one active warehouse, the
// rights of editing and deleting, and marked receipts deleted each on its own.
#include <QTabWidget>

#include "core/uLogAppCtl.h"
#include "framework/TxDataSet.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmMag;
using warehouse::TfrMagPZ;

class ReceiptsTabTest : public WarehouseGuiTest {
protected:
    // Loads the module and turns to its receipts page. A failed cast is reported here but still
    // returns null, so each caller asserts the pointer before using it.
    TfmMag* openReceipts() {
        form->WczytajModul(1400);
        auto* frame = qobject_cast<TfmMag*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        if (frame)
            frame->pcMag->setCurrentIndex(2);
        return frame;
    }
    // Run this before counting the listed receipts or reading a field of the current one, and
    // again after a deletion.
    void receiptsShown(TfmMag* frame) { frame->Pz.query->FetchAll(); }
};

TEST_F(ReceiptsTabTest, ANewReceiptNeedsOneActiveWarehouse) {
    // A second warehouse makes the choice a real one; with "-1" selected no single warehouse is
    // active.
    warehouse(QStringLiteral("Drugi"));
    TfmMag* frame = openReceipts();
    ASSERT_NE(frame, nullptr);
    core::SelectByComboId(frame->cbMag, QStringLiteral("-1"));
    // The handler is called by hand after the combo is set, so that the tab takes over the new
    // choice.
    frame->cbMagSelect();
    frame->sbDodajPz->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Proszę wybrać magazyn!")});
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("1 = 1")), 0);

    // In one warehouse: the editor opens on a new receipt; cancelled, nothing is left.
    alerts.clear();
    core::SelectByComboId(frame->cbMag, QStringLiteral("1"));
    frame->cbMagSelect();
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        // The receipt row already exists while its editor is open, so cancelling has to remove it
        // again; the count goes from 1 here to 0 after the click returns.
        EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("id_mgz_pz = 1")), 1);
        e.sbAnuluj->click();
    });
    frame->sbDodajPz->click();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("1 = 1")), 0);
}

TEST_F(ReceiptsTabTest, EditingAndDeletingNeedTheirRightsAndEachMarkedReceiptGoesAlone) {
    receive(QStringLiteral("1"), part(QStringLiteral("A")), 1);
    receive(QStringLiteral("1"), part(QStringLiteral("B")), 2);
    const QString c = receive(QStringLiteral("1"), part(QStringLiteral("C")), 3);
    // receive() gives an item id, and the rights and deletion checks work on receipts, so this
    // looks up the receipt that owns the item.
    auto receiptOf = [&](const QString& item) {
        return one(QStringLiteral("select id_pz_ppz from POZYCJE_PZ where id_ppz = ") + item);
    };
    // The third is an MM+ whose MM- issue still exists.
    const QString issue = id(QStringLiteral(
        "insert into WZ (DATA_WZ, TYP_WZ, ID_MGZ_WZ) values ('2024-05-02', 'MM-', 1)"));
    exec(QStringLiteral("update PZ set typ_pz = 'MM+', id_wzmm_pz = ") + issue +
         QStringLiteral(" where id_pz = ") + receiptOf(c));
    TfmMag* frame = openReceipts();
    ASSERT_NE(frame, nullptr);
    receiptsShown(frame);
    ASSERT_EQ(frame->Pz.query->RecordCount(), 3);

    // These rights allow neither action: both clicks end in a notice, and the deletion is refused
    // before any question is asked.
    form->RightsText = QStringLiteral("G1");
    frame->sbEdytujPz->click();
    frame->sbUsunPz->click();
    EXPECT_EQ(alertTexts(),
              (QStringList{QStringLiteral("Brak uprawnień do edycji dokumentów magazynowych!"),
                           QStringLiteral("Brak uprawnień do usuwania dokumentów magazynowych!")}));
    EXPECT_EQ(alerts[0].kind, core::AlertInfo);

    alerts.clear();
    form->RightsText = QStringLiteral("GYI1");
    // All three receipts are marked, yet one question covers them all. The two plain receipts go,
    // and the third is refused without bringing the others back.
    frame->Pz.grid->SelectAllRecords();
    frame->sbUsunPz->click();
    EXPECT_EQ(alertTexts(),
              (QStringList{QStringLiteral(" Czy na pewno chcesz usunąć wybrany dokument?"),
                           QStringLiteral(" Nie można usunąć dokumentu, ponieważ jest powiązany "
                                          "z dokumentem MM- ")}));
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("1 = 1")), 1);
    // The survivor has to be the linked MM+ receipt; a count of one alone would not show which
    // receipt was kept.
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("id_pz = ") + receiptOf(c)), 1);
    receiptsShown(frame);
    EXPECT_EQ(frame->Pz.query->RecordCount(), 1);
}

// One piece issued out of five is enough to keep the whole receipt. DeleteReceipt is called
// directly, so no question comes before the refusal.
TEST_F(ReceiptsTabTest, AReceiptIssuedFromIsKept) {
    const QString lot = receive(QStringLiteral("1"), part(QStringLiteral("A")), 5);
    const QString issue = id(QStringLiteral(
        "insert into WZ (DATA_WZ, TYP_WZ, ID_MGZ_WZ) values ('2024-05-02', 'RW', 1)"));
    exec(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, SZTUK_PWZ) values "
                        "(%1, %2, 1)")
             .arg(issue, lot));
    TfmMag* frame = openReceipts();
    ASSERT_NE(frame, nullptr);
    receiptsShown(frame);
    EXPECT_FALSE(frame->DeleteReceipt(frame->Pz.query->FieldText(QStringLiteral("id_pz"))));
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral(" Nie można usunąć pozycji PZ")});
    // The level recorded with the alert is 0, so the transaction had already ended when the
    // message appeared and was not held open while the user read it.
    EXPECT_EQ(alerts[0].transactionLevel, 0);
    EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("1 = 1")), 1);
}

}  // namespace
}  // namespace warehouseguitest
