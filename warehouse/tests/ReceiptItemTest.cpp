// The receipt item editor: the price arithmetic, the checks in their order, what an item
// copies and writes, the issued quantity of a changed item, and a failed stock refresh.
#include "core/uLogAppText.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufrMagPzPoz.h"

namespace warehouseguitest {
namespace {

using warehouse::TfrMagPzPoz;

// Each test begins with part FL-1, linked to a producer, and one empty receipt in warehouse 1. The
// tests open the real editor through AddItem or EditItem; the lambda handed to editor() beforehand
// drives the dialog while that call is still running, so results gathered inside it can be checked
// after the call returns.
class ReceiptItemTest : public WarehouseGuiTest {
protected:
    // The base SetUp goes first, then the rows in the order they refer to each other: the producer
    // has to exist before the part can hold its id in FK_KNT.
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        producer = id(QStringLiteral(
            "insert into KONTRAHENCI (KOD_KNT, NAZWA_KNT) values ('PRD', 'Producent Sp.')"));
        // The catalogue number, the unit and the producer set here are the values a saved item is
        // later expected to have copied from the part.
        partId = part(QStringLiteral("FL-1"));
        exec(QStringLiteral("update CZESCI set NR_KAT_CZE = 'K-77', JEDNOSTKA_CZE = 'kpl', "
                            "FK_KNT = ") +
             producer + QStringLiteral(" where ID_CZE = ") + partId);
        // The type 'PZ' matters: the quantity field is open on such a receipt and locked on 'MM+'.
        document =
            id(QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz) values "
                              "('2024-05-01', 'PZ', 1)"));
    }
    // The column text is pasted into the select, so a whole SQL expression works too. There is no
    // order or limit, so use it while the receipt holds a single item.
    QString item(const QString& column) {
        return one(QStringLiteral("select ") + column +
                   QStringLiteral(" from POZYCJE_PZ where id_pz_ppz = ") + document);
    }

    QString producer;
    QString partId;
    QString document;
};

// Each case opens a fresh editor, types the values, reads back the computed fields and cancels. In
// the rounded case 8 % of 10,01 is 0,8008, so the VAT shows 0,80 and the gross 10,81.
TEST_F(ReceiptItemTest, PricesFollowTheNetTheRateAndATypedVat) {
    struct Case {
        const char* what;
        QString net;
        QString rate;
        QString typedVat;  // empty: none typed
        QString vat;
        QString gross;
        QString rateShown;
    };
    const std::vector<Case> cases = {
        {"23 %", "100", "23", "", "23,00", "123,00", "23"},
        {"8 % rounded", "10,01", "8", "", "0,80", "10,81", "8"},
        {"typed VAT", "100", "23", "5", "5", "105,00", "Różne stawki"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editor<TfrMagPzPoz>([&](TfrMagPzPoz& e) {
            e.xcbStawkaVat->setCurrentText(c.rate);
            e.xedNetto->setText(c.net);
            // A Qt line edit emits textEdited for the user's typing and not for setText, so the
            // signal is sent by hand to start the recalculation.
            emit e.xedNetto->textEdited(c.net);
            if (!c.typedVat.isEmpty()) {
                // The focus moves to the VAT field first, as it would for a user who types there.
                e.xedKwotaVat->setFocus();
                e.xedKwotaVat->setText(c.typedVat);
                emit e.xedKwotaVat->textEdited(c.typedVat);
            }
            // A computed VAT has two decimals, while a typed one stays as entered: "5" is not
            // turned into "5,00". The typed 5 gives a gross of 105,00 and replaces the rate 23
            // with "Różne stawki".
            EXPECT_EQ(e.xedKwotaVat->text(), c.vat);
            EXPECT_EQ(e.xedBrutto->text(), c.gross);
            EXPECT_EQ(e.xcbStawkaVat->currentText(), c.rateShown);
            // A typed gross is recomputed at once.
            e.xedBrutto->setText(QStringLiteral("1"));
            // The gross follows from the net and the VAT, so the typed 1 gives way to the earlier
            // result, 123,00 in the first case.
            emit e.xedBrutto->textEdited(QStringLiteral("1"));
            EXPECT_EQ(e.xedBrutto->text(), c.gross);
            e.sbAnuluj->click();
        });
        // The result is 2 for a cancelled dialog and 1 for a saved one; the other tests here rely
        // on the same two values.
        EXPECT_EQ(TfrMagPzPoz::AddItem(document, partId, form.get()), 2);
    }
    EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("1 = 1")), 0);
}

// One dialog session walks through four refusals. Each refused click leaves the editor open, so
// mending one field lets the next click reach the next check.
TEST_F(ReceiptItemTest, ChecksComeInOrderAndTheItemCopiesThePart) {
    QStringList refused;
    editor<TfrMagPzPoz>([&](TfrMagPzPoz& e) {
        EXPECT_TRUE(e.edCzeNazwa->text().isEmpty());
        e.sbOK->click();  // no part
        // The part is put in directly, without going through the picker.
        e.FillPart(partId);
        EXPECT_EQ(e.edCzeKod->text(), QStringLiteral("FL-1"));
        // The quantity is still empty at this point, so an alert about the net proves that the net
        // is checked before the quantity.
        e.xedNetto->setText(QStringLiteral("abc"));
        e.sbOK->click();
        e.xedNetto->setText(QStringLiteral("12,50"));
        e.sbOK->click();  // no quantity
        e.xedCzeSztuk->setText(QStringLiteral("0"));
        e.sbOK->click();
        // The alerts are taken before the click that succeeds, so the expected list holds the four
        // refusals and nothing the save might add.
        refused = alertTexts();
        EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("1 = 1")), 0);
        // The quantity is typed with a decimal comma and has to reach the table as the number 2.5.
        e.xedCzeSztuk->setText(QStringLiteral("2,5"));
        // An apostrophe would end an SQL text literal if it were pasted in raw; the serial must
        // arrive in the table unchanged.
        e.edSeria->setText(QStringLiteral("S'1"));
        e.sbOK->click();
    });
    // Part id "0" opens the editor with no part chosen, which the first check needs.
    EXPECT_EQ(TfrMagPzPoz::AddItem(document, QStringLiteral("0"), form.get()), 1);
    EXPECT_EQ(refused,
              (QStringList{QStringLiteral("Proszę wybrać część"),
                           core::NoNumberText(QStringLiteral("Netto"), QStringLiteral("abc")),
                           QStringLiteral("Nie wpisano ilości części!"),
                           QStringLiteral("Ilość części powinna być większa od 0!")}));
    // Joining with || gives NULL as soon as one column is NULL, so this single comparison also
    // proves that every listed column was filled.
    EXPECT_EQ(item(QStringLiteral("sztuk_ppz || '|' || cena_netto_ppz || '|' || "
                                  "id_cze_ppz || '|' || jednostka_ppz || '|' || cze_kod_ppz || "
                                  "'|' || cze_nr_kat_ppz || '|' || pro_nazwa_ppz || '|' || "
                                  "pro_kod_ppz || '|' || seria_ppz")),
              QStringLiteral("2.5|12.5|") + partId +
                  QStringLiteral("|kpl|FL-1|K-77|Producent Sp.|PRD|S'1"));
    // The part's stock was refreshed with the item.
    EXPECT_EQ(count(QStringLiteral("qListaCzesci"),
                    QStringLiteral("stan_cze = 2.5 and id_cze = ") + partId),
              1);
}

// Of a lot of 10, 5 have been issued, so 5 is the lowest quantity allowed: 4 is refused and
// exactly 5 is saved.
TEST_F(ReceiptItemTest, AChangedItemKeepsItsPartAndWhatWasIssued) {
    // receive() returns the id of the receipt item, not of the receipt, so it can go straight to
    // EditItem and into ID_PPZ_PWZ.
    const QString lot = receive(QStringLiteral("1"), partId, 10);
    const QString issue =
        id(QStringLiteral("insert into WZ (DATA_WZ, TYP_WZ, ID_MGZ_WZ) values "
                          "('2024-05-02', 'RW', 1)"));
    // ID_PPZ_PWZ ties the issued 5 to this very lot; that link is what sets the lower limit.
    exec(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_PPZ_PWZ, ID_CZE_PWZ, SZTUK_PWZ) "
                        "values (%1, %2, %3, 5)")
             .arg(issue, lot, partId));
    QStringList refused;
    editor<TfrMagPzPoz>([&](TfrMagPzPoz& e) {
        // The button for choosing a part is hidden for an existing item, so its part cannot be
        // swapped.
        EXPECT_TRUE(e.sbSzukajCze->isHidden());
        EXPECT_TRUE(e.xedCzeSztuk->isEnabled());
        e.xedCzeSztuk->setText(QStringLiteral("4"));
        e.sbOK->click();
        refused = alertTexts();
        e.xedCzeSztuk->setText(QStringLiteral("5"));
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagPzPoz::EditItem(lot, form.get()), 1);
    EXPECT_EQ(refused, QStringList{QStringLiteral("Ze względu na isniejące dokumenty wydania, "
                                                  "ilość musi być większa lub równa 5 ")});
    EXPECT_EQ(
        count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("sztuk_ppz = 5 and id_ppz = ") + lot),
        1);

    // On an MM+ document the quantity is fixed.
    exec(QStringLiteral("update PZ set typ_pz = 'MM+' where id_pz = (select id_pz_ppz from "
                        "POZYCJE_PZ where id_ppz = ") +
         lot + QStringLiteral(")"));
    editor<TfrMagPzPoz>([&](TfrMagPzPoz& e) {
        EXPECT_FALSE(e.xedCzeSztuk->isEnabled());
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagPzPoz::EditItem(lot, form.get()), 2);
}

// The trigger makes any update of CZESCI fail, and the part's stock is kept there. It is created
// after SetUp, whose own update of the part has to succeed.
TEST_F(ReceiptItemTest, AFailedStockRefreshWritesNothing) {
    exec(
        QStringLiteral("create trigger refuse_stock before update on CZESCI begin "
                       "select raise(abort, 'refused'); end"));
    editor<TfrMagPzPoz>([&](TfrMagPzPoz& e) {
        e.xedNetto->setText(QStringLiteral("10"));
        e.xedCzeSztuk->setText(QStringLiteral("1"));
        e.sbOK->click();
        // The count is taken while the dialog is still open, so the empty table is the result of
        // the refused save and not of the cancel that follows.
        EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("1 = 1")), 0);
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagPzPoz::AddItem(document, partId, form.get()), 2);
    EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("1 = 1")), 0);
}

// A new or changed item the database refuses says the editor's own text; the dialog stays
// open and a second "&Zatwierdź" saves once the cause has gone.
TEST_F(ReceiptItemTest, ARefusedItemSaysSoAndKeepsTheDialogOpen) {
    // The lot for the editing case is received before any trigger exists, since the insert trigger
    // would refuse it.
    const QString lot = receive(QStringLiteral("1"), partId, 10);
    struct Case {
        const char* trigger;
        QString text;
    };
    const Case cases[] = {
        {"before insert on POZYCJE_PZ", QStringLiteral("Nie mogę dodać pozycji PZ!")},
        {"before update on POZYCJE_PZ", QStringLiteral("Nie mogę zmienic pozycji PZ")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trigger);
        // The trigger's event picks the call: "before insert" goes through AddItem, "before
        // update" through EditItem on the lot.
        const bool adding = QLatin1String(c.trigger).contains(QLatin1String("insert"));
        exec(QStringLiteral("create trigger test_refuse %1 begin select raise(abort, 'no'); end")
                 .arg(QLatin1String(c.trigger)));
        editor<TfrMagPzPoz>([&](TfrMagPzPoz& e) {
            e.xedNetto->setText(QStringLiteral("10"));
            e.xedCzeSztuk->setText(QStringLiteral("7"));
            alerts.clear();
            e.sbOK->click();
            EXPECT_EQ(alertTexts(), QStringList{c.text});
            EXPECT_EQ(alerts.at(0).kind, core::AlertError);
            EXPECT_TRUE(e.isVisible());
            // Dropping the trigger between the two clicks removes the cause of the refusal, and it
            // also frees the name test_refuse for the next case.
            exec(QStringLiteral("drop trigger test_refuse"));
            e.sbOK->click();
        });
        EXPECT_EQ(adding ? TfrMagPzPoz::AddItem(document, partId, form.get())
                         : TfrMagPzPoz::EditItem(lot, form.get()),
                  1);
    }
    // Two rows hold 7: the item added in the first case and the lot changed from 10 to 7 in the
    // second.
    EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("sztuk_ppz = 7")), 2);
}

}  // namespace
}  // namespace warehouseguitest
