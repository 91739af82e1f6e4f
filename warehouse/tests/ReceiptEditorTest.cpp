// The receipt document editor: a new receipt made, filled and confirmed or cancelled as a
// whole, the totals and the common rate, the checks of "&Zatwierdź", the bar-code box, the
// item delete refused while issues draw on it, and an MM+ document fixed in its items.
#include <QDate>
#include <QDateTime>
#include <QLabel>

#include "core/DocumentSession.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrZamEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfrMagPZ;
using warehouse::TfrMagPzPoz;

class ReceiptEditorTest : public WarehouseGuiTest {
protected:
    // The next item editor saves quantity pieces at net price and rate.
    void nextItem(const QString& quantity, const QString& net, const QString& rate) {
        editor<TfrMagPzPoz>([=](TfrMagPzPoz& e) {
            e.xcbStawkaVat->setCurrentText(rate);
            e.xedNetto->setText(net);
            emit e.xedNetto->textEdited(net);
            e.xedCzeSztuk->setText(quantity);
            e.sbOK->click();
        });
    }
    // The next item editor picks nothing: the part comes from the caller.
    QString addViaBarcode(TfrMagPZ& e, const QString& code) {
        e.edKodKres->setText(code);
        emit e.edKodKres->returnPressed();
        return e.laKodInfo->text();
    }
    int rows(const QString& table) { return count(table, QStringLiteral("1 = 1")); }
};

TEST_F(ReceiptEditorTest, ANewReceiptIsSavedWithItsTotalsOrLeavesNothingWhenCancelled) {
    const QString first = part(QStringLiteral("A1"), QStringLiteral("111"));
    const QString second = part(QStringLiteral("B2"), QStringLiteral("222"));
    QStringList refused;
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        EXPECT_EQ(e.edPrzyjal->text(), QStringLiteral("ADMINISTRATOR"));
        EXPECT_EQ(e.xedNumer->text(), QStringLiteral("PZ 1/%1/%2")
                                          .arg(QDate::currentDate().month())
                                          .arg(QDate::currentDate().year()));
        EXPECT_EQ(e.edMgz->text(), QStringLiteral("MAGAZYN GŁÓWNY"));
        e.sbOK->click();  // no items
        EXPECT_EQ(addViaBarcode(e, QStringLiteral("999")),
                  QStringLiteral("Nie znaleziono części o podanym kodzie kreskowym!"));
        EXPECT_EQ(e.edKodKres->selectedText(), QStringLiteral("999"));
        nextItem(QStringLiteral("2"), QStringLiteral("10"), QStringLiteral("23"));
        EXPECT_TRUE(addViaBarcode(e, QStringLiteral(" 111 ")).isEmpty());
        EXPECT_EQ(e.xcbStawkaVat->currentText(), QStringLiteral("23"));
        nextItem(QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("8"));
        addViaBarcode(e, QStringLiteral("222"));
        EXPECT_EQ(e.xedNetto->text(), QStringLiteral("35,00"));
        EXPECT_EQ(e.xcbStawkaVat->currentText(), QStringLiteral("Różne stawki"));
        e.edPrzyjal->clear();
        e.sbOK->click();  // no receiver
        refused = alertTexts();
        e.edPrzyjal->setText(QStringLiteral("Nowak Jan"));
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 1);
    EXPECT_EQ(refused, (QStringList{QStringLiteral("Brak pozycji w PZ"),
                                    QStringLiteral("Brak osoby przyjmującej")}));
    EXPECT_EQ(one(QStringLiteral("select typ_pz || '|' || cena_netto_pz || '|' || stawka_vat_pz "
                                 "|| '|' || przyjal_pz || '|' || id_knt_pz from PZ")),
              QStringLiteral("PZ|35.0|Różne stawki|Nowak Jan|1"));
    EXPECT_EQ(
        count(QStringLiteral("qListaCzesci"), QStringLiteral("stan_cze = 2 and id_cze = ") + first),
        1);

    // A second receipt with an item, cancelled: nothing of it is left.
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        nextItem(QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("23"));
        addViaBarcode(e, QStringLiteral("222"));
        EXPECT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 3);
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 2);
    EXPECT_EQ(rows(QStringLiteral("PZ")), 1);
    EXPECT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 2);
    EXPECT_EQ(count(QStringLiteral("qListaCzesci"),
                    QStringLiteral("stan_cze = 3 and id_cze = ") + second),
              1);
}

// A header that cannot be made says so once, in the receipt's own words, and opens
// nothing; a header that cannot be saved keeps the editor open.
TEST_F(ReceiptEditorTest, AHeaderThatCannotBeMadeOrSavedSaysItsOwnText) {
    struct Case {
        const char* trigger;
        QStringList alerts;
        QStringList messages;
    };
    const Case cases[] = {
        {"before insert on PZ",
         {QStringLiteral("Nie można dodać dokumentu. Prawdopodobnie trwa dodawanie dokumentu na "
                         "innym stanowisku. ")},
         {}},
        {"before update on PZ", {}, {QStringLiteral("Błąd przy tworzeniu ID nowegoPZ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        alerts.clear();
        messages.clear();
        exec(QStringLiteral("create trigger test_refuse %1 begin select raise(abort, 'no'); end")
                 .arg(QLatin1String(c.trigger)));
        EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 2);
        EXPECT_EQ(alertTexts(), c.alerts);
        EXPECT_EQ(messages, c.messages);
        EXPECT_EQ(rows(QStringLiteral("PZ")), 0);
        exec(QStringLiteral("drop trigger test_refuse"));
    }

    part(QStringLiteral("A1"), QStringLiteral("111"));
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        nextItem(QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("23"));
        addViaBarcode(e, QStringLiteral("111"));
        exec(
            QStringLiteral("create trigger test_refuse before update of przyjal_pz on PZ begin "
                           "select raise(abort, 'no'); end"));
        alerts.clear();
        e.sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie mogę zapisać PZ!")});
        EXPECT_TRUE(e.isVisible());
        exec(QStringLiteral("drop trigger test_refuse"));
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 1);
    EXPECT_EQ(rows(QStringLiteral("PZ")), 1);
}

TEST_F(ReceiptEditorTest, ANewDateRenumbersTheReceiptInItsMonth) {
    // Another receipt already holds number 1 of the coming month.
    const QDate next = QDate::currentDate().addMonths(1);
    exec(QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz, numer) values ('%1', 'PZ', "
                        "1, 1)")
             .arg(next.toString(QStringLiteral("yyyy-MM-dd"))));
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        e.dtpData->setDate(next);
        EXPECT_EQ(e.xedNumer->text(),
                  QStringLiteral("PZ 2/%1/%2").arg(next.month()).arg(next.year()));
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 2);
}

TEST_F(ReceiptEditorTest, AnItemDrawnOnStaysAndAnMmPlusKeepsItsItems) {
    const QString item = receive(QStringLiteral("1"), part(QStringLiteral("C3")), 10);
    const QString free = receive(QStringLiteral("1"), part(QStringLiteral("D4")), 1);
    const QString document =
        one(QStringLiteral("select id_pz_ppz from POZYCJE_PZ where id_ppz = ") + item);
    exec(QStringLiteral("update POZYCJE_PZ set id_pz_ppz = ") + document +
         QStringLiteral(" where id_ppz = ") + free);
    exec(QStringLiteral("update PZ set przyjal_pz = 'Jan' where id_pz = ") + document);
    const QString issue = id(QStringLiteral(
        "insert into WZ (DATA_WZ, TYP_WZ, ID_MGZ_WZ) values ('2024-05-02', 'RW', 1)"));
    exec(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, SZTUK_PWZ) values "
                        "(%1, %2, 1)")
             .arg(issue, item));
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        EXPECT_TRUE(e.paKres->isHidden());
        EXPECT_FALSE(e.dtpData->isEnabled());
        ASSERT_TRUE(e.qPoz->Locate(QStringLiteral("id_ppz"), item));
        EXPECT_FALSE(e.DeleteItem());
        ASSERT_TRUE(e.qPoz->Locate(QStringLiteral("id_ppz"), free));
        EXPECT_TRUE(e.DeleteItem());
        EXPECT_EQ(e.qPoz->RecordCount(), 1);
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagPZ::EditDocument(document, form.get()), 1);
    ASSERT_GE(alerts.size(), 3u);
    EXPECT_EQ(alerts[1].text, QStringLiteral(" Nie można usunąć rekordu! Pozycja PZ powiązana z "
                                             "dokumentami wydań."));
    EXPECT_EQ(alerts[1].transactionLevel, 0);
    EXPECT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 1);

    exec(QStringLiteral("update PZ set typ_pz = 'MM+' where id_pz = ") + document);
    editor<TfrMagPZ>([&](TfrMagPZ& e) {
        EXPECT_EQ(e.Label3->text(), QStringLiteral("Dokument MM+ numer:"));
        EXPECT_FALSE(e.sbDodaj->isEnabled());
        EXPECT_FALSE(e.sbUsun->isEnabled());
        EXPECT_FALSE(e.DeleteItem());
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagPZ::EditDocument(document, form.get()), 2);
    EXPECT_EQ(rows(QStringLiteral("POZYCJE_PZ")), 1);
}

// A document that another workstation has open is not edited here: the editor does not open
// and says why; a mark left for over a day is taken over after the question.
TEST_F(ReceiptEditorTest, ADocumentOpenElsewhereOpensNoEditorUnlessAbandonedAndTakenOver) {
    const QString receipt =
        id(QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz, numer_pz) values "
                          "('2024-05-01', 'PZ', 1, 'PZ 1/5/2024')"));
    const QString issue =
        id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz, numer_wz) values "
                          "('2024-05-01', 'RW', 1, 'RW 1/5/2024')"));
    const QString order =
        id(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM) "
                          "values ('2024-05-01', 'ZAM 1/2024', 1, 2)"));
    struct Case {
        const char* what;
        QString table, key;
        std::function<void()> open;
        std::function<void()> editorScript;  // the editor expected, or none
    };
    const auto cancelPz = [this] { editor<TfrMagPZ>([](TfrMagPZ& e) { e.sbAnuluj->click(); }); };
    const auto cancelWz = [this] {
        editor<warehouse::TfrMagWz>([](warehouse::TfrMagWz& e) { e.sbAnuluj->click(); });
    };
    const auto cancelOrder = [this] {
        editor<warehouse::TfrZamEdc>([](warehouse::TfrZamEdc& e) { e.sbAnuluj->click(); });
    };
    const std::vector<Case> cases = {
        {"receipt", QStringLiteral("PZ"), receipt,
         [&] { TfrMagPZ::EditDocument(receipt, nullptr); }, cancelPz},
        {"issue", QStringLiteral("WZ"), issue,
         [&] { warehouse::TfrMagWz::ExecuteEdit(issue, nullptr); }, cancelWz},
        {"order", QStringLiteral("ZAMOWIENIA"), order,
         [&] { Interface::EdcSimple<warehouse::TfrZamEdc>(order, nullptr, nullptr); }, cancelOrder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto markedBy = [&](const QString& when) {
            exec(QStringLiteral("delete from DOKUMENTY_OTWARTE"));
            exec(QStringLiteral("insert into DOKUMENTY_OTWARTE (TABELA_DOT, ID_DOT, "
                                "STANOWISKO_DOT, LOGIN_DOT, DATA_DOT) values ('%1', %2, "
                                "'inny#1', 'MAGAZYNIER', '%3')")
                     .arg(c.table, c.key, when));
        };
        // Open there now: the information, no editor, the mark as it was.
        markedBy(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        alerts.clear();
        c.open();
        EXPECT_EQ(alertTexts(), QStringList{core::DocumentOpenElsewhereText});
        EXPECT_EQ(one(QStringLiteral("select STANOWISKO_DOT from DOKUMENTY_OTWARTE")),
                  QStringLiteral("inny#1"));
        // Untouched since the day before: "Nie" leaves it, "Tak" opens the editor with the
        // mark its own until it closes.
        markedBy(QStringLiteral("2024-01-02 08:30:00"));
        for (const int answer : {core::AlertNo, core::AlertYes}) {
            alerts.clear();
            answers = {answer};
            if (answer == core::AlertYes)
                c.editorScript();
            c.open();
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("MAGAZYNIER")));
            EXPECT_TRUE(alerts[0].text.contains(QStringLiteral("2024-01-02 08:30")));
            EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), QStringLiteral("1 = 1")),
                      answer == core::AlertYes ? 0 : 1);
        }
    }
}

}  // namespace
}  // namespace warehouseguitest
