// Reads made after an editor opened that meet another workstation's lock or a damaged page:
// told once by their cause, never taken for an answer ("has items"), never a blank number a
// save writes.
#include <QDate>

#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufmInwLst.h"
#include "warehouse/ufrInwEdc.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"

namespace warehouseguitest {
namespace {

using warehouse::TfrInwEdc;
using warehouse::TfrMagPZ;
using warehouse::TfrMagPzPoz;

class FailedReadsTest : public WarehouseGuiTest {
protected:
    std::vector<zelmtest::DatabaseFault> faults(const char* table) {
        return zelmtest::LockedAndDamagedFaults(db(), other,
                                                home.file(QStringLiteral("db/maszyny.mdb")), table);
    }
    void bring(const zelmtest::DatabaseFault& fault) {
        platform::db::forgetBusyWait();
        fault.fault();
        alerts.clear();
    }
    void cure(const zelmtest::DatabaseFault& fault) {
        fault.cure();
        platform::db::forgetBusyWait();
    }
    // One failure: its cause told once, nothing else said in a box.
    void expectToldOnly(const zelmtest::DatabaseFault& fault) {
        ASSERT_EQ(alertTexts().size(), 1) << alertTexts().join('|').toStdString();
        EXPECT_TRUE(alertTexts()[0].contains(fault.phrase)) << alertTexts()[0].toStdString();
    }
    platform::db::Connection other;
};

// A new receipt's date changed while its number cannot be read: the number box is left empty
// rather than hold a number without its sequence, and "Zatwierdź" reads the number again, so
// the receipt is stored with the month's next number.
TEST_F(FailedReadsTest, AReceiptNumberNotReadIsReadAgainBeforeTheSave) {
    part(QStringLiteral("A1"), QStringLiteral("111"));
    const QDate next = platform::clock::Today().addMonths(1);
    int saved = 0;
    for (const zelmtest::DatabaseFault& fault : faults("PZ")) {
        SCOPED_TRACE(fault.what);
        editor<TfrMagPZ>([&](TfrMagPZ& e) {
            editor<TfrMagPzPoz>([](TfrMagPzPoz& item) {
                item.xedNetto->setText(QStringLiteral("10"));
                emit item.xedNetto->textEdited(QStringLiteral("10"));
                item.xedCzeSztuk->setText(QStringLiteral("1"));
                item.sbOK->click();
            });
            e.edKodKres->setText(QStringLiteral("111"));
            emit e.edKodKres->returnPressed();
            bring(fault);
            e.dtpData->setDate(next);
            expectToldOnly(fault);
            EXPECT_TRUE(e.xedNumer->text().isEmpty()) << e.xedNumer->text().toStdString();
            cure(fault);
            alerts.clear();
            e.sbOK->click();
            EXPECT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
        });
        EXPECT_GT(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 0);
        ++saved;
        EXPECT_EQ(
            one(QStringLiteral("select numer_pz || '|' || numer from PZ where id_pz = (select "
                               "max(id_pz) from PZ)")),
            QStringLiteral("PZ %1/%2/%3|%1").arg(saved).arg(next.month()).arg(next.year()));
    }
}

// A read that fails is no answer: the stock-taking's items not read are not "has items", and
// the next number not read is none.
TEST_F(FailedReadsTest, AFailedReadGivesNoAnswer) {
    const QString stockTaking = id(QStringLiteral(
        "insert into INWENTARYZACJE (NAZWA, DATA, FK_MGZ) values ('Maj', '2024-06-01', 1)"));
    auto* list = Interface::FrameSimple<warehouse::TfmInwLst>(nullptr, form.get());
    ASSERT_NE(list, nullptr);
    locate(list, QStringLiteral("ID_INW"), stockTaking);
    for (const zelmtest::DatabaseFault& fault : faults("INWENTARYZACJE_POZYCJE")) {
        SCOPED_TRACE(fault.what);
        editor<TfrInwEdc>([&](TfrInwEdc& e) {
            bring(fault);
            e.sbDost->click();
            expectToldOnly(fault);
            cure(fault);
            e.sbAnuluj->click();
        });
        list->sbEdytuj->click();
        EXPECT_EQ(
            one(QStringLiteral("select FK_MGZ from INWENTARYZACJE where ID_INW = ") + stockTaking),
            QStringLiteral("1"));
    }
    for (const zelmtest::DatabaseFault& fault : faults("PZ")) {
        SCOPED_TRACE(fault.what);
        bring(fault);
        QString number = QStringLiteral("?");
        QString sequence = QStringLiteral("?");
        EXPECT_EQ(warehouse::GetNextDocumentNumber(number, sequence, QStringLiteral("PZ"),
                                                   QString(), platform::clock::Now()),
                  -1);
        EXPECT_TRUE(number.isEmpty()) << number.toStdString();
        EXPECT_TRUE(sequence.isEmpty()) << sequence.toStdString();
        expectToldOnly(fault);
        cure(fault);
    }
}

}  // namespace
}  // namespace warehouseguitest
