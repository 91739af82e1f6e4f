// The purchase-order item dialog, the order editor, the order for marked parts and the
// orders tab's add, edit and delete.
#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>
#include <string>

#include "core/ModuleServices.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppText.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagZamPoz.h"
#include "warehouse/ufrZamEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmMag;
using warehouse::TfrMagZamPoz;
using warehouse::TfrZamEdc;

// Drives the order windows without a user. A script is queued first, with dialogs.next for a
// dialog or editor for the order editor, and runs when the call or click that follows opens the
// window; it fills the boxes and ends by confirming or cancelling. Orders and items that have to
// exist beforehand are inserted directly, past the windows' own checks.
class OrderEditorTest : public WarehouseGuiTest {
protected:
    // The date, the sequence 1 and the issuer are the same for each order made here; just the
    // number text varies. The result is the new row's id as text, ready to be put into further
    // statements.
    QString order(const QString& number = QStringLiteral("ZAM 1/2024")) {
        return id(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM, "
                                 "WYSTAWIL_ZAM) values ('2024-05-01', '%1', 1, 2, 'Kowal')")
                      .arg(number));
    }
    // The net and VAT are for one piece, and the gross is stored as their sum without the
    // quantity: 2 pieces at 10 net and 2.3 VAT are stored with gross 12.3 and make an order total
    // of 24.60.
    QString item(const QString& orderId, const QString& partId, double quantity, double net,
                 const QString& rate, double vat) {
        return id(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                                 "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz) "
                                 "values (%1, %2, %3, %4, %5, '%6', %7)")
                      .arg(orderId, partId)
                      .arg(quantity)
                      .arg(net)
                      .arg(vat)
                      .arg(rate)
                      .arg(net + vat));
    }
    // What the part picker answers for the part.
    QStringList picked(const QString& partId) {
        // Nine texts in a fixed order. The id, name and code are read from the part's row; the
        // rest are constants, so the "2" in fifth place stays the same whatever stock a test has
        // received.
        return {partId,
                one("select NAZWA_CZE from CZESCI where ID_CZE = " + partId),
                one("select KOD_CZE from CZESCI where ID_CZE = " + partId),
                QStringLiteral("KAT"),
                QStringLiteral("2"),
                QStringLiteral("Producent"),
                QStringLiteral("Adres"),
                QStringLiteral("PRO"),
                QStringLiteral("OK")};
    }
    // The item dialog for a new item of the order, handed to script.
    int addItem(const QString& orderId, const std::function<void(TfrMagZamPoz&)>& script) {
        // Queued before ExecuteAdd, which returns only when the dialog is closed. A failed ASSERT
        // in here leaves this lambda, not the test that called addItem.
        dialogs.next([script](QDialog* d) {
            auto* dialog = qobject_cast<TfrMagZamPoz*>(d);
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
        });
        TfrMagZamPoz dialog;
        const int result = dialog.ExecuteAdd(orderId);
        // Taken over while the dialog still exists, so that the test can read the saved row after
        // this method has returned.
        m_lastItem = dialog.ItemId;
        return result;
    }
    int orders() { return count(QStringLiteral("ZAMOWIENIA"), QStringLiteral("1 = 1")); }
    int orderItems() { return count(QStringLiteral("POZYCJE_ZAM"), QStringLiteral("1 = 1")); }
    // The item id from the latest addItem, as text; the next addItem overwrites it, so a test has
    // to use it before adding again.
    QString m_lastItem;
};

TEST_F(OrderEditorTest, TheItemDialogProposesQuantitiesFromOrderQuantityOrShortage) {
    const QString o = order();
    struct Case {
        double orderQuantity;
        double minimum;
        double stock;
        QString typed;
        QString expected;
    };
    // An order quantity of 5 is proposed as it is, 2.5 as 2, and 0.5 gives way to the shortage 4 -
    // 1 = 3. A typed 3 stands against an order quantity of 5, but a typed 9 is replaced by the
    // shortage 7 - 2 = 5. With 9 in stock against a minimum of 7 there is no shortage: an empty
    // box gets 0 and a typed 4 stays.
    const Case cases[] = {{5, 0, 0, "", "5"},  {5, 0, 0, "3", "3"},  {0, 7, 2, "9", "5"},
                          {0, 7, 9, "", "0"},  {2.5, 0, 0, "", "2"}, {0.5, 4, 1, "", "3"},
                          {0, 7, 9, "4", "4"}, {0, 0, 0, "2", "2"}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        // The counter moves on after the trace has taken it, so the trace counts from 0 while the
        // part codes run from Q1. Each case gets a part of its own, free of the stock received for
        // another.
        const QString p = part(QStringLiteral("Q%1").arg(++n), QString(), c.minimum);
        exec(QStringLiteral("update CZESCI set ZAMAWIAC_PO = %1 where ID_CZE = %2")
                 .arg(c.orderQuantity)
                 .arg(p));
        // The shortage has to come from this received stock and not from the constant "2" among
        // the picked texts: with 9 received, the "2" would still give 5 instead of 0.
        if (c.stock > 0)
            receive(QStringLiteral("1"), p, c.stock);
        addItem(o, [&](TfrMagZamPoz& d) {
            // The text has to be in the box before the part is applied, because ApplyPart decides
            // there whether to keep or replace it.
            d.xedCzeSztuk->setText(c.typed);
            d.ApplyPart(picked(p));
            EXPECT_EQ(d.xedCzeSztuk->text(), c.expected);
            d.sbAnuluj->click();
        });
    }
    EXPECT_EQ(orderItems(), 0);
}

TEST_F(OrderEditorTest, TheItemDialogTakesTheNewestPricesAndKeepsVatConsistent) {
    const QString o = order();
    // Despite its name this order is created second, but its item is inserted first. The prices
    // expected are those of the item inserted last, 60 at 5 %, so the order with the higher id
    // does not win.
    const QString older = order(QStringLiteral("ZAM 2/2024"));
    const QString p = part(QStringLiteral("P1"));
    const QString fresh = part(QStringLiteral("P2"));
    item(older, p, 1, 50, QStringLiteral("8"), 4);
    item(o, p, 1, 60, QStringLiteral("5"), 3);
    addItem(o, [&](TfrMagZamPoz& d) {
        d.ApplyPart(picked(p));
        // The four boxes have to agree: 5 % of 60,00 is 3,00, and together they make 63,00.
        EXPECT_EQ(d.xedNetto->text(), QStringLiteral("60,00"));
        EXPECT_EQ(d.xcbStawkaVat->currentText(), QStringLiteral("5"));
        EXPECT_EQ(d.xedKwotaVat->text(), QStringLiteral("3,00"));
        EXPECT_EQ(d.xedBrutto->text(), QStringLiteral("63,00"));
        d.sbAnuluj->click();
    });
    addItem(o, [&](TfrMagZamPoz& d) {
        // Never ordered: the boxes stay as they were.
        d.xedNetto->setText(QStringLiteral("7"));
        d.ApplyPart(picked(fresh));
        EXPECT_EQ(d.xedNetto->text(), QStringLiteral("7"));
        // Rate 23: VAT and gross follow the net price.
        d.xcbStawkaVat->setCurrentText(QStringLiteral("23"));
        d.xedNetto->setText(QStringLiteral("100"));
        // The boxes are set by the program here, not typed into, so the test asks for the
        // calculation itself.
        d.CalculateVat();
        EXPECT_EQ(d.xedKwotaVat->text(), QStringLiteral("23,00"));
        EXPECT_EQ(d.xedBrutto->text(), QStringLiteral("123,00"));
        // "Różne stawki": the typed VAT stays, gross = net + VAT.
        d.xcbStawkaVat->setCurrentText(QStringLiteral("Różne stawki"));
        d.xedKwotaVat->setText(QStringLiteral("10"));
        d.CalculateVat();
        EXPECT_EQ(d.xedBrutto->text(), QStringLiteral("110,00"));
        d.sbAnuluj->click();
    });
}

// The gross is the net plus the VAT as shown: 13,50 at 23 % makes 3,105 of VAT, shown and
// stored as 3,11, so the gross is 16,61 (not 16,60 from the unrounded VAT).
TEST_F(OrderEditorTest, AnItemsGrossIsItsNetPlusTheVatRoundedToTheGrosz) {
    const QString o = order();
    const QString p = part(QStringLiteral("P1"));
    addItem(o, [&](TfrMagZamPoz& d) {
        d.ApplyPart(picked(p));
        d.xcbStawkaVat->setCurrentText(QStringLiteral("23"));
        d.xedCzeSztuk->setText(QStringLiteral("2"));
        // typeText adds to what the box holds, so the price that may already be there has to go
        // first.
        d.xedNetto->clear();
        typeText(d.xedNetto, QStringLiteral("13,50"));
        // Checked before the box is left: the VAT and gross already follow the typing, and the
        // confirm then stores the same amounts.
        EXPECT_EQ(d.xedKwotaVat->text(), QStringLiteral("3,11"));
        EXPECT_EQ(d.xedBrutto->text(), QStringLiteral("16,61"));
        d.sbOK->click();
    });
    // Joined inside SQLite, the numbers keep their decimal point; a number column read on its own
    // comes back with a decimal comma, as "12,5" does in the next test.
    EXPECT_EQ(one("select cena_netto_poz || '|' || kwota_vat_poz || '|' || cena_brutto_poz from "
                  "pozycje_zam where id_poz = " +
                  m_lastItem),
              QStringLiteral("13.5|3.11|16.61"));
}

// "Zatwierdź" clicked while the net price is still being typed: the check and the save read one
// text, the price as its box shows it once left (12,505 cut to 12,50), never the digits typed.
TEST_F(OrderEditorTest, AnItemConfirmedWhileItsPriceIsTypedIsSavedAsTheBoxShowsItOnceLeft) {
    const QString o = order();
    const QString p = part(QStringLiteral("P1"));
    addItem(o, [&](TfrMagZamPoz& d) {
        d.ApplyPart(picked(p));
        d.xedCzeSztuk->setText(QStringLiteral("5"));
        d.activateWindow();
        d.xedNetto->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
        // The test means something only if the price box really has the focus when the confirm
        // comes. Without an active window setFocus would not take effect, so this is asserted
        // before typing.
        ASSERT_EQ(QApplication::focusWidget(), d.xedNetto);
        d.xedNetto->clear();
        typeText(d.xedNetto, QStringLiteral("12,505"));
        // The box is not left first, so the confirm itself has to bring the text into its final
        // form before checking and saving it.
        d.sbOK->click();
    });
    EXPECT_EQ(one("select cena_netto_poz from pozycje_zam where id_poz = " + m_lastItem),
              QStringLiteral("12,5"));
}

// A net typed with more decimals than its box keeps is cut to the grosz once left, and VAT and
// gross follow that net, not the digits typed: whether the clerk leaves it with Tab or confirms
// while still in it. With "Różne stawki" the gross is the net plus the VAT as typed, cut too.
TEST_F(OrderEditorTest, AnItemsVatAndGrossFollowTheNetAsItIsOnceLeft) {
    const QString o = order();
    const QString p = part(QStringLiteral("P1"));
    struct Case {
        const char* rate;
        const char* net;
        const char* vat;  // typed after the net, where given
        bool tab;
        const char* stored;
    };
    // 12,509 tells the two ways of computing apart: cut to 12,50 it makes VAT 2,875, shown as
    // 2,88, and gross 15,38, while the digits as typed would make 12,509 + 2,877 = 15,386, so
    // 15,39. In the last case the typed VAT 2,889 is cut to 2,88, not rounded to 2,89, and 12,50 +
    // 2,88 is again 15,38.
    const Case cases[] = {
        {"23", "12,505", nullptr, true, "12.5|2.88|15.38"},
        {"23", "12,509", nullptr, true, "12.5|2.88|15.38"},
        {"23", "12,509", nullptr, false, "12.5|2.88|15.38"},
        {"Różne stawki", "12,509", "2,889", true, "12.5|2.88|15.38"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.net) + (c.tab ? " Tab " : " ") + c.rate);
        addItem(o, [&](TfrMagZamPoz& d) {
            d.ApplyPart(picked(p));
            d.xcbStawkaVat->setCurrentText(QString::fromUtf8(c.rate));
            d.xedCzeSztuk->setText(QStringLiteral("1"));
            d.activateWindow();
            // Gives the box the focus, replaces its text by typing over the selection and, where
            // asked, leaves it with a Tab key press. The focus is asserted first, because a box
            // that never had it could not be left.
            const auto typeInto = [&](TXEdit* box, const char* text, bool leave) {
                box->setFocus(Qt::ActiveWindowFocusReason);
                QApplication::processEvents();
                ASSERT_EQ(QApplication::focusWidget(), box);
                box->selectAll();
                typeText(box, QString::fromUtf8(text));
                if (leave) {
                    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                    QApplication::sendEvent(box, &tab);
                    QApplication::processEvents();
                }
            };
            // When a VAT is typed afterwards the net has to be left in any case; with neither a
            // Tab nor a VAT the clerk is still in the net box at the confirm.
            typeInto(d.xedNetto, c.net, c.tab || c.vat);
            if (c.vat)
                typeInto(d.xedKwotaVat, c.vat, c.tab);
            d.sbOK->click();
        });
        EXPECT_EQ(one("select cena_netto_poz || '|' || kwota_vat_poz || '|' || cena_brutto_poz "
                      "from pozycje_zam where id_poz = " +
                      m_lastItem),
                  QString::fromLatin1(c.stored));
    }
}

// The quantity is the box the dialog's window gives the focus as it opens: leaving it with Tab
// cuts "1,234" to two decimals and fires OnExit once, and 1,23 is stored.
TEST_F(OrderEditorTest, TheFirstBoxIsNormalisedWhenLeftAndStoredAsShown) {
    const QString o = order();
    const QString p = part(QStringLiteral("P1"));
    addItem(o, [&](TfrMagZamPoz& d) {
        d.ApplyPart(picked(p));
        // A price is needed, since a confirm without one is refused and nothing would be stored.
        d.xedNetto->setText(QStringLiteral("10"));
        d.xedCzeSztuk->clear();
        d.activateWindow();
        d.xedCzeSztuk->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), d.xedCzeSztuk);
        int exits = 0;
        // Connected only after the box has the focus, so the count covers just the one leaving by
        // Tab and none of the focus changes during the opening.
        QObject::connect(d.xedCzeSztuk, &TXEdit::OnExit, &d, [&] { ++exits; });
        typeText(d.xedCzeSztuk, QStringLiteral("1,234"));
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(d.xedCzeSztuk, &tab);
        QApplication::processEvents();
        // If the Tab had not moved the focus, a normalised text below would not prove that leaving
        // the box did it.
        EXPECT_NE(QApplication::focusWidget(), d.xedCzeSztuk);
        EXPECT_EQ(d.xedCzeSztuk->text(), QStringLiteral("1,23"));
        EXPECT_EQ(exits, 1);
        d.sbOK->click();
    });
    // Stored as the number 1.23 (read back as text, a number shows with a decimal comma).
    EXPECT_EQ(one("select typeof(sztuk_poz) || ':' || (sztuk_poz = 1.23) from pozycje_zam "
                  "where id_poz = " +
                  m_lastItem),
              QStringLiteral("real:1"));
}

TEST_F(OrderEditorTest, TheItemDialogWarnsInOrderAndOrdersANameWithAnApostrophe) {
    const QString o = order();
    const QString p = part(QStringLiteral("P1"));
    // In SQL a doubled apostrophe stands for one, so the name stored is Pasek 'klinowy'. Saving
    // the item copies that name into the order row, where an unescaped apostrophe would end the
    // text early.
    exec(QStringLiteral("update CZESCI set NAZWA_CZE = 'Pasek ''klinowy''' where ID_CZE = ") + p);
    EXPECT_EQ(addItem(o,
                      [&](TfrMagZamPoz& d) {
                          // Each confirm stops at the first thing wrong and leaves the dialog
                          // open, so the script mends one thing at a time: first no part, then a
                          // quantity that is no number, then a blank price. The fourth confirm
                          // succeeds.
                          d.xedNetto->clear();
                          d.sbOK->click();
                          d.ApplyPart(picked(p));
                          d.xedCzeSztuk->setText(QStringLiteral("abc"));
                          d.sbOK->click();
                          d.xedCzeSztuk->setText(QStringLiteral("4"));
                          d.xedNetto->setText(QStringLiteral(" "));
                          d.sbOK->click();
                          // One alert for each refused confirm, in this order. The quantity is
                          // quoted as "abc,00" because the box has already added its two decimals
                          // to the text by then.
                          EXPECT_EQ(
                              alertTexts(),
                              (QStringList{QStringLiteral("Nie wybrano części!"),
                                           core::NoNumberText(QStringLiteral("Ilość"),
                                                              QStringLiteral("abc,00")),
                                           QStringLiteral("Brak ceny jednostkowej części!")}));
                          d.xedNetto->setText(QStringLiteral("12,5"));
                          d.sbOK->click();
                      }),
              1);
    ASSERT_FALSE(m_lastItem.isEmpty());
    // The row carries its own copy of the part's name beside the part's id. Its cze_stan_poz is
    // 2.0, the same figure as the "2" among the picked texts, although the test receives no stock.
    EXPECT_EQ(one("select cze_nazwa_poz || '|' || sztuk_poz || '|' || cena_netto_poz || '|' || "
                  "cze_stan_poz || '|' || id_cze_poz from POZYCJE_ZAM where id_poz = " +
                  m_lastItem),
              QStringLiteral("Pasek 'klinowy'|4.0|12.5|2.0|") + p);

    // Editing: the part stays, the changes are written.
    dialogs.next([&](QDialog* d) {
        auto* dialog = qobject_cast<TfrMagZamPoz*>(d);
        ASSERT_NE(dialog, nullptr);
        // An edited item keeps its part, so the button that looks for another one is hidden.
        EXPECT_FALSE(dialog->sbSzukajCze->isVisible());
        EXPECT_EQ(dialog->xedNetto->text(), QStringLiteral("12,50"));
        dialog->xedCzeSztuk->setText(QStringLiteral("6"));
        dialog->sbOK->click();
    });
    TfrMagZamPoz dialog;
    EXPECT_EQ(dialog.ExecuteEdit(m_lastItem), 1);
    EXPECT_EQ(one("select sztuk_poz from POZYCJE_ZAM where id_poz = " + m_lastItem),
              QStringLiteral("6"));
}

// An item stored with more decimals than it shows (net 10.003, VAT 2.3, gross 12.304): the clerk
// types the net 10,00; the VAT and gross recomputed show as before, yet the gross is saved from
// the net and VAT as they stand, so that the stored row adds up.
TEST_F(OrderEditorTest, ANetTypedSavesTheGrossComputedFromItEvenWhenItShowsTheSame) {
    const QString o = order();
    const QString p = part(QStringLiteral("P1"));
    // Inserted with gross 12.303, the sum of its net and VAT; the update after it makes the gross
    // 12.304, so that the stored row does not add up to begin with.
    const QString i = item(o, p, 1, 10.003, QStringLiteral("23"), 2.3);
    exec(QStringLiteral("update POZYCJE_ZAM set cena_brutto_poz = 12.304 where id_poz = ") + i);
    dialogs.next([&](QDialog* d) {
        auto* dialog = qobject_cast<TfrMagZamPoz*>(d);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->xedBrutto->text(), QStringLiteral("12,30"));
        dialog->xedNetto->setFocus();
        dialog->xedNetto->selectAll();
        typeText(dialog->xedNetto, QStringLiteral("10,00"));
        // 23 % of 10,00 is 2,30 and the gross 12,30, the very texts shown at the opening. A save
        // that compared the texts alone would see no change and leave 12.304 in the row.
        EXPECT_EQ(dialog->xedKwotaVat->text(), QStringLiteral("2,30"));
        EXPECT_EQ(dialog->xedBrutto->text(), QStringLiteral("12,30"));
        dialog->sbOK->click();
    });
    TfrMagZamPoz dialog;
    EXPECT_EQ(dialog.ExecuteEdit(i), 1);
    EXPECT_EQ(one("select cena_netto_poz || '|' || kwota_vat_poz || '|' || cena_brutto_poz from "
                  "POZYCJE_ZAM where id_poz = " +
                  i),
              QStringLiteral("10.0|2.3|12.3"));
}

// An item whose VAT and gross are stored as none (written by another program) shows them as
// 0,00. The clerk types the net 0: the VAT and gross recomputed show 0,00 as before, yet they
// are the program's sets after the opening, and are saved with the net.
TEST_F(OrderEditorTest, AVatAndGrossRecomputedToTheTextTheyShowedAreSaved) {
    const QString o = order();
    const QString p = part(QStringLiteral("P1"));
    const QString i = item(o, p, 1, 10, QStringLiteral("23"), 2.3);
    // Both are set to NULL after the insert, since the helper can write only numbers. The net
    // stays 10, so typing 0 is a real change of the net alone.
    exec(QStringLiteral("update POZYCJE_ZAM set kwota_vat_poz = NULL, cena_brutto_poz = NULL "
                        "where id_poz = ") +
         i);
    dialogs.next([&](QDialog* d) {
        auto* dialog = qobject_cast<TfrMagZamPoz*>(d);
        ASSERT_NE(dialog, nullptr);
        // Remembered before typing, to show that the recomputed boxes look the same as at the
        // opening; a change in them cannot be told by their text.
        const QString vat = dialog->xedKwotaVat->text();
        const QString gross = dialog->xedBrutto->text();
        dialog->xedNetto->setFocus();
        dialog->xedNetto->selectAll();
        typeText(dialog->xedNetto, QStringLiteral("0"));
        EXPECT_EQ(dialog->xedKwotaVat->text(), vat);
        EXPECT_EQ(dialog->xedBrutto->text(), gross);
        dialog->sbOK->click();
    });
    TfrMagZamPoz dialog;
    EXPECT_EQ(dialog.ExecuteEdit(i), 1);
    // In SQLite a NULL joined with || makes the whole result NULL. quote turns it into the word
    // NULL instead, so a column left unsaved would show which one it is.
    EXPECT_EQ(one("select quote(cena_netto_poz) || '|' || quote(kwota_vat_poz) || '|' || "
                  "quote(cena_brutto_poz) from POZYCJE_ZAM where id_poz = " +
                  i),
              QStringLiteral("0.0|0.0|0.0"));
}

TEST_F(OrderEditorTest, ACancelledNewOrderLeavesNothingAndTheNumberIsUsedAgain) {
    const QString p = part(QStringLiteral("P1"));
    QString number;
    // The first round remembers the proposed number and the second must be offered the same one,
    // which shows that the cancelled order has not used it up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        editor<TfrZamEdc>([&](TfrZamEdc& e) {
            if (attempt == 0)
                number = e.xedNumer->text();
            else
                EXPECT_EQ(e.xedNumer->text(), number);
            EXPECT_TRUE(number.startsWith(QStringLiteral("ZAM 1/")));
            // The new order is already a row in the table while its editor is open, and so is its
            // item further down. Cancelling therefore has to delete both, not merely close the
            // window.
            EXPECT_EQ(orders(), 1);
            // Queued inside the editor's script, because the item dialog opens during the click on
            // sbDodaj, while the editor itself is still open.
            dialogs.next([&](QDialog* d) {
                auto* dialog = qobject_cast<TfrMagZamPoz*>(d);
                ASSERT_NE(dialog, nullptr);
                dialog->ApplyPart(picked(p));
                dialog->xedCzeSztuk->setText(QStringLiteral("1"));
                dialog->xedNetto->setText(QStringLiteral("10"));
                dialog->sbOK->click();
            });
            e.sbDodaj->click();
            EXPECT_EQ(orderItems(), 1);
            EXPECT_EQ(e.dbgZamPoz->RecordCount(), 1);
            e.sbAnuluj->click();
        });
        // The id "0" asks for a new order. This call opens the editor and runs the script queued
        // above; after a cancel the result is not positive.
        EXPECT_LE(Interface::EdcSimple<TfrZamEdc>(QStringLiteral("0"), nullptr, nullptr), 0);
        EXPECT_EQ(orders(), 0);
        EXPECT_EQ(orderItems(), 0);
    }
}

// Another workstation changed an item's price while the editor was open (its totals shown as
// they were): the confirm stores the totals of the items as they stand, with the discount, the
// VAT the gross less the net, and the editor shows them.
TEST_F(OrderEditorTest, AConfirmStoresTheTotalsOfTheItemsAsTheyStandAndShowsThem) {
    const QString p = part(QStringLiteral("P1"));
    const QString o = order();
    const QString i = item(o, p, 2, 50, QStringLiteral("23"), 11.5);
    // Lives outside the script, since it is filled when the editor closes and compared after the
    // call has returned.
    QStringList shown;
    editor<TfrZamEdc>([&](TfrZamEdc& e) {
        // Two pieces at 50 make 100, less 10 % gives 90,00. This is what the editor shows before
        // the price is changed behind its back.
        e.edRabat->setText(QStringLiteral("10"));
        EXPECT_EQ(e.xedNetto->text(), QStringLiteral("90,00"));
        // A second connection to the same file stands for the other workstation. The open editor
        // gets no word of its update, so the totals it shows are out of date when the confirm
        // comes.
        platform::db::Connection other;
        other.open(db().path());
        other.execute(QStringLiteral("update POZYCJE_ZAM set cena_netto_poz = 75, kwota_vat_poz "
                                     "= 17.25, cena_brutto_poz = 92.25 where id_poz = ") +
                      i);
        // QDialog emits finished when the confirm closes the editor, so the boxes are read after
        // the totals were stored and not at the click.
        QObject::connect(&e, &QDialog::finished, [&] {
            shown = {e.xedNetto->text(), e.xedKwotaVat->text(), e.xedBrutto->text()};
        });
        e.sbOK->click();
    });
    EXPECT_EQ(Interface::EdcSimple<TfrZamEdc>(o, nullptr, nullptr), o.toInt());
    // Two pieces now make 150 net and 184.50 gross; less 10 % that is 135 and 166.05, and the VAT
    // is their difference, 31.05.
    EXPECT_EQ(one("select CENA_NETTO_ZAM || '|' || KWOTA_VAT_ZAM || '|' || CENA_BRUTTO_ZAM from "
                  "ZAMOWIENIA where ID_ZAM = " +
                  o),
              QStringLiteral("135.0|31.05|166.05"));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("135,00"), QStringLiteral("31,05"),
                                  QStringLiteral("166,05")}));
}

// A new order takes the delivery address of the newest order, but not of one open on another
// workstation: that one is not finished.
TEST_F(OrderEditorTest, ANewOrderTakesTheDeliveryAddressOfTheNewestOrderNotOpenElsewhere) {
    const QString older = order(QStringLiteral("ZAM 1/2024"));
    const QString newer = order(QStringLiteral("ZAM 2/2024"));
    // Gives each order an address made of its own id, so the address found in the new order tells
    // which one it was copied from.
    exec(QStringLiteral("update ZAMOWIENIA set ADRD_NAZWA_ZAM = 'Hala ' || ID_ZAM"));
    struct Case {
        const char* what;
        QString markedBy;  // the workstation that has the newer order open, or none
        QString address;
    };
    const std::vector<Case> cases = {
        {"open elsewhere", QStringLiteral("inny#1"), QStringLiteral("Hala ") + older},
        {"open nowhere", QString(), QStringLiteral("Hala ") + newer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The mark of the first case has to go, or the newer order would still count as open
        // elsewhere in the second.
        exec(QStringLiteral("delete from DOKUMENTY_OTWARTE"));
        // The mark carries another workstation's name and the machine's present time, so it reads
        // as a document opened just now.
        if (!c.markedBy.isEmpty())
            exec(QStringLiteral("insert into DOKUMENTY_OTWARTE (TABELA_DOT, ID_DOT, "
                                "STANOWISKO_DOT, LOGIN_DOT, DATA_DOT) values ('ZAMOWIENIA', %1, "
                                "'%2', 'MAGAZYNIER', '%3')")
                     .arg(newer, c.markedBy,
                          platform::clock::MachineNow().toString(
                              QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
        editor<TfrZamEdc>([&](TfrZamEdc& e) {
            // Read from the new order's row while the editor is still open: the address is already
            // stored there at the opening, not just shown in a box.
            EXPECT_EQ(one("select ADRD_NAZWA_ZAM from ZAMOWIENIA where ID_ZAM = " + e.Id),
                      c.address);
            // Cancelled so that this new order is gone before the next case, where it would
            // otherwise be the newest one itself.
            e.sbAnuluj->click();
        });
        EXPECT_LE(Interface::EdcSimple<TfrZamEdc>(QStringLiteral("0"), nullptr, nullptr), 0);
    }
}

// A statement of the totals that fails is said and leaves the boxes as they were: the
// items are read through a view that lacks the column the statement needs.
TEST_F(OrderEditorTest, TotalsThatCannotBeReadAreSaidAndChangeNothing) {
    const QString p = part(QStringLiteral("P1"));
    const QString o = order();
    item(o, p, 2, 10, QStringLiteral("23"), 2.3);
    struct Case {
        const char* missing;
        QString message;
    };
    const Case cases[] = {
        {"stawka_vat_poz", QStringLiteral("błąd przy obliczaniu stawki vat zamowienia ")},
        {"cena_netto_poz", QStringLiteral("błąd przy obliczaniu kwot zamowienia ")}};
    editor<TfrZamEdc>([&](TfrZamEdc& e) {
        // Setting the discount makes the editor compute its totals: 2 pieces at 12.30 gross are
        // 24,60. These are the values that have to survive the failures below.
        e.edRabat->setText(QStringLiteral("0"));
        ASSERT_EQ(e.xedBrutto->text(), QStringLiteral("24,60"));
        // The real table steps aside under another name, and a view takes the name the statements
        // use. The items stay untouched, and a column can be left out of the view for each case.
        exec(QStringLiteral("alter table POZYCJE_ZAM rename to POZYCJE_ZAM_WSZYSTKIE"));
        for (const Case& c : cases) {
            SCOPED_TRACE(c.missing);
            // The columns the totals are computed from, with the ids; taking out just one makes
            // one particular statement fail, which the message then names: the rate or the
            // amounts.
            QStringList columns{"id_poz",        "id_zam_poz",      "sztuk_poz",
                                "kwota_vat_poz", "cena_brutto_poz", "stawka_vat_poz",
                                "cena_netto_poz"};
            columns.removeAll(QLatin1String(c.missing));
            // The first case finds no view to drop, the second has to remove the one of the first.
            exec(QStringLiteral("drop view if exists POZYCJE_ZAM"));
            exec(QStringLiteral("create view POZYCJE_ZAM as select ") +
                 columns.join(QStringLiteral(", ")) +
                 QStringLiteral(" from POZYCJE_ZAM_WSZYSTKIE"));
            messages.clear();
            EXPECT_FALSE(e.RecalcTotals());
            EXPECT_EQ(messages, QStringList{c.message});
            // All three boxes are checked in both cases: a failure in either statement must not
            // leave a new rate beside old amounts or the other way round.
            EXPECT_EQ(e.xedNetto->text(), QStringLiteral("20,00"));
            EXPECT_EQ(e.xedBrutto->text(), QStringLiteral("24,60"));
            EXPECT_EQ(e.xcbStawkaVat->currentText(), QStringLiteral("23"));
        }
        // The table gets its name back before the editor is cancelled, and RecalcTotals succeeding
        // again shows that the failures left nothing behind in the editor.
        exec(QStringLiteral("drop view POZYCJE_ZAM"));
        exec(QStringLiteral("alter table POZYCJE_ZAM_WSZYSTKIE rename to POZYCJE_ZAM"));
        EXPECT_TRUE(e.RecalcTotals());
        e.sbAnuluj->click();
    });
    EXPECT_LE(Interface::EdcSimple<TfrZamEdc>(o, nullptr, nullptr), 0);
}

TEST_F(OrderEditorTest, TotalsFollowTheItemsAndTheDiscountAndBadDiscountsAreRefused) {
    const QString p = part(QStringLiteral("P1"));
    const QString o = order();
    // The two items make 2 x 10 + 5 = 25 net and 2 x 2.3 + 0.4 = 5 VAT. Their rates, 23 and 8,
    // differ, so the order shows "Różne stawki" instead of a rate.
    item(o, p, 2, 10, QStringLiteral("23"), 2.3);
    item(o, p, 1, 5, QStringLiteral("8"), 0.4);
    struct Case {
        QString discount;
        QString net, vat, gross;
    };
    // The discount lowers net, VAT and gross alike: 10 % leaves 22,50, 4,50 and 27,00. Both ends
    // of the range, 0 and 100, are allowed.
    const Case cases[] = {{"0", "25,00", "5,00", "30,00"},
                          {"10", "22,50", "4,50", "27,00"},
                          {"100", "0,00", "0,00", "0,00"}};
    editor<TfrZamEdc>([&](TfrZamEdc& e) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.discount.toStdString());
            e.edRabat->setText(c.discount);
            EXPECT_EQ(e.xedNetto->text(), c.net);
            EXPECT_EQ(e.xedKwotaVat->text(), c.vat);
            EXPECT_EQ(e.xedBrutto->text(), c.gross);
            EXPECT_EQ(e.xcbStawkaVat->currentText(), QStringLiteral("Różne stawki"));
        }
        for (const QString& bad :
             {QStringLiteral("-1"), QStringLiteral("101"), QStringLiteral("abc")}) {
            // Emptied for each text, so that the comparison also proves that one confirm gives one
            // alert and not a second about the range.
            alerts.clear();
            e.edRabat->setText(bad);
            e.sbOK->click();
            // A text that is no number is told as such, before the range is checked.
            EXPECT_EQ(alertTexts(),
                      QStringList{bad == QLatin1String("abc")
                                      ? core::NoNumberText(QStringLiteral("Rabat"),
                                                           QStringLiteral("abc,00"))
                                      : QStringLiteral("Rabat musi się zawierać w przedziale "
                                                       "0...100%")});
            // A refused confirm keeps the editor open, which is what lets the script go on with
            // the next text in the same window.
            EXPECT_TRUE(e.isVisible());
        }
        alerts.clear();
        // The discount is mended first, since it would be refused again otherwise; the blank
        // issuer is then the one thing wrong. A single space counts as no issuer.
        e.edRabat->setText(QStringLiteral("10"));
        e.edWystawil->setText(QStringLiteral(" "));
        e.sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak osoby wystawiającej!")});
        e.edWystawil->setText(QStringLiteral("Nowak"));
        e.sbOK->click();
    });
    EXPECT_EQ(Interface::EdcSimple<TfrZamEdc>(o, nullptr, nullptr), o.toInt());
    EXPECT_EQ(one("select CENA_NETTO_ZAM || '|' || KWOTA_VAT_ZAM || '|' || CENA_BRUTTO_ZAM || '|' "
                  "|| RABAT_ZAM from ZAMOWIENIA where ID_ZAM = " +
                  o),
              QStringLiteral("22.5|4.5|27.0|10.0"));

    // Without items: refused.
    const QString empty = order(QStringLiteral("ZAM 3/2024"));
    // The order has an issuer from the helper, so the missing items are what the confirm refuses.
    // The editor then has to be cancelled, as the refusal leaves it open.
    editor<TfrZamEdc>([&](TfrZamEdc& e) {
        alerts.clear();
        e.sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak pozycji na zamówieniu!")});
        e.sbAnuluj->click();
    });
    Interface::EdcSimple<TfrZamEdc>(empty, nullptr, nullptr);
}

TEST_F(OrderEditorTest, ChoosingAStatusRecordsTheUsersEmployeeAndChoosingTheStoredOneRestoresIt) {
    // Three parties matter here: the employee stored with the order's status (Jan Nowak), the one
    // linked to the user with id 1 (Ewa Lis), and the status that is chosen, which decides between
    // them.
    const QString stored =
        id(QStringLiteral("insert into PRACOWNICY (IMIE_PRA, NAZWISKO_PRA) "
                          "values ('Jan', 'Nowak')"));
    const QString mine =
        id(QStringLiteral("insert into PRACOWNICY (IMIE_PRA, NAZWISKO_PRA) "
                          "values ('Ewa', 'Lis')"));
    exec(QStringLiteral("update UZYTKOWNICY set ID_PRC_UZT = ") + mine +
         QStringLiteral(" where ID_UZY = 1"));
    const QString ok =
        id(QStringLiteral("insert into ZAMOWIENIA_STATUSY (KOD_ZST, NUMER_ZST) "
                          "values ('OK', 1)"));
    const QString no =
        id(QStringLiteral("insert into ZAMOWIENIA_STATUSY (KOD_ZST, NUMER_ZST) "
                          "values ('NIE', 1)"));
    const QString o = order();
    exec(QStringLiteral("update ZAMOWIENIA set FK_ZST1 = %1, FK_PRA1 = %2 where ID_ZAM = %3")
             .arg(ok, stored, o));
    // With this rights text the first status box can be changed and the second cannot.
    form->RightsText = QStringLiteral("G1Q3");
    editor<TfrZamEdc>([&](TfrZamEdc& e) {
        EXPECT_TRUE(e.cbZst[0]->isEnabled());
        EXPECT_FALSE(e.cbZst[1]->isEnabled());
        EXPECT_EQ(e.laPra[0]->text(), QStringLiteral("Jan Nowak"));
        // Selects the status in the box and then calls the handler directly, as a user's choice
        // would. The boxes and labels are counted from 0 but StatusSelected from 1, so cbZst[0]
        // goes with StatusSelected(1) and FK_PRA1.
        const auto choose = [&](const QString& status) {
            core::SelectById(e.cbZst[0], status.toInt());
            e.StatusSelected(1);
        };
        // A status other than the stored one puts down the user's own employee, both in the label
        // and as the id in Values.
        choose(no);
        EXPECT_EQ(e.laPra[0]->text(), QStringLiteral("Ewa Lis"));
        EXPECT_EQ(e.Values[QStringLiteral("FK_PRA1")], mine);
        // Going back to the stored status brings back the employee stored with it, so that a
        // choice taken back does not sign the order with another name.
        choose(ok);
        EXPECT_EQ(e.laPra[0]->text(), QStringLiteral("Jan Nowak"));
        EXPECT_EQ(e.Values[QStringLiteral("FK_PRA1")], stored);
        e.sbAnuluj->click();
    });
    Interface::EdcSimple<TfrZamEdc>(o, nullptr, nullptr);
}

TEST_F(OrderEditorTest, AnOrderForPartsCopiesACommonSupplierAndACancelLeavesNothing) {
    const QString supplier =
        id(QStringLiteral("insert into KONTRAHENCI (KOD_KNT, NAZWA_KNT, "
                          "NIP_KNT) values ('D1', 'Dostawca ''A''', '123')"));
    const QString other =
        id(QStringLiteral("insert into KONTRAHENCI (KOD_KNT, NAZWA_KNT) values "
                          "('D2', 'Inny')"));
    QStringList ids;
    // The order quantity equals the part's place, 1 to 4, which makes each item recognisable by
    // its quantity. Parts 1 to 3 share a supplier and part 4 has another one.
    for (int i = 1; i <= 4; ++i) {
        ids << part(QStringLiteral("P%1").arg(i));
        exec(QStringLiteral("update CZESCI set ZAMAWIAC_PO = %1, ID_DOSKNT_CZE = %2, FK_KNT = "
                            "NULL where ID_CZE = %3")
                 .arg(i)
                 .arg(i < 4 ? supplier : other)
                 .arg(ids.last()));
    }
    // Three parts of one supplier: the supplier is copied, one item per part.
    editor<TfrZamEdc>([&](TfrZamEdc& e) {
        EXPECT_EQ(e.xedDostawcaFirma->text(), QStringLiteral("Dostawca 'A'"));
        EXPECT_EQ(e.xedDostawcaNip->text(), QStringLiteral("123"));
        EXPECT_EQ(e.dbgZamPoz->RecordCount(), 3);
        e.sbOK->click();
    });
    // The parts go in as ids joined by commas. The call opens the editor on the new order, runs
    // the script queued above and returns the id of the order once confirmed.
    const int saved =
        core::ModuleServices().warehouse.GenerateOrderForParts(ids.mid(0, 3).join(','), nullptr);
    ASSERT_GT(saved, 0);
    // group_concat joins the rows as they reach it, so the inner select puts them in the order of
    // their ids first: one item for each part, in the order the parts were given.
    EXPECT_EQ(one("select group_concat(sztuk_poz, '|') from (select sztuk_poz from POZYCJE_ZAM "
                  "where id_zam_poz = " +
                  QString::number(saved) + " order by id_poz)"),
              QStringLiteral("1.0|2.0|3.0"));
    EXPECT_EQ(one("select ID_KNT_ZAM from ZAMOWIENIA where ID_ZAM = " + QString::number(saved)),
              supplier);

    // A fourth part of another supplier: no supplier; the editor cancelled leaves nothing.
    const int before = orders();
    const int beforeItems = orderItems();
    editor<TfrZamEdc>([&](TfrZamEdc& e) {
        EXPECT_TRUE(e.xedDostawcaFirma->text().isEmpty());
        EXPECT_EQ(e.dbgZamPoz->RecordCount(), 4);
        e.sbAnuluj->click();
    });
    // Part 4 breaks the common supplier, so the supplier's box stays empty although three of the
    // four parts agree. The order and its four items exist while the editor is open and are gone
    // after the cancel.
    EXPECT_LE(core::ModuleServices().warehouse.GenerateOrderForParts(ids.join(','), nullptr), 0);
    EXPECT_EQ(orders(), before);
    EXPECT_EQ(orderItems(), beforeItems);
}

TEST_F(OrderEditorTest, ARefusedCommitRollsBackAndReportsAfterTheRollback) {
    // A test trigger leaves a deferred reference pointing nowhere: the COMMIT is refused.
    exec(
        QStringLiteral("create table test_refuse (x integer references MAGAZYNY(ID_MGZ) "
                       "deferrable initially deferred)"));
    // Arms the refusal for one kind of write. The trigger inserts a reference to a warehouse 999
    // that does not exist; being deferred, it is checked only at the COMMIT, so the statements
    // before it succeed and the commit is what fails. The earlier trigger is dropped first, so
    // that just the event asked for is armed.
    const auto refuseOn = [this](const QString& event) {
        exec(QStringLiteral("drop trigger if exists test_refuse_commit"));
        exec(QStringLiteral("create trigger test_refuse_commit after %1 begin insert into "
                            "test_refuse values (999); end")
                 .arg(event));
        db().invalidateSchema();
    };
    const QString p = part(QStringLiteral("P1"));
    // The order quantity gives the generated order an item to insert, and this insert is what sets
    // off the trigger in the second case.
    exec(QStringLiteral("update CZESCI set ZAMAWIAC_PO = 2 where ID_CZE = ") + p);
    struct Case {
        const char* what;
        QString trigger;
        std::function<bool()> run;  // true when it reported success
        QString message;
    };
    const QString o = order();
    item(o, p, 1, 10, QStringLiteral("23"), 2.3);
    const std::vector<Case> cases = {
        {"delete of an order", QStringLiteral("delete on ZAMOWIENIA"),
         [&] { return TfmMag::DeleteOrder(o); }, QStringLiteral(" Nie można usunąć zamówienia!")},
        {"order for parts", QStringLiteral("insert on POZYCJE_ZAM"),
         [&] { return core::ModuleServices().warehouse.GenerateOrderForParts(p, nullptr) > 0; },
         QStringLiteral("Nie można utworzyć zamówienia!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refuseOn(c.trigger);
        const int before = orders();
        const int beforeItems = orderItems();
        alerts.clear();
        EXPECT_FALSE(c.run());
        // Unchanged counts show that the rollback took back everything, the order and its items,
        // and not just the statement that failed.
        EXPECT_EQ(orders(), before);
        EXPECT_EQ(orderItems(), beforeItems);
        ASSERT_EQ(alertTexts(), QStringList{c.message});
        // The level was recorded when the alert appeared. It must be 0 by then: an open
        // transaction would keep the database locked for the other workstations for as long as the
        // clerk leaves the message on the screen.
        EXPECT_EQ(alerts[0].transactionLevel, 0);
        EXPECT_EQ(db().transactionLevel(), 0);
        // The next write commits on its own: another workstation sees it at once.
        exec(QStringLiteral("drop trigger test_refuse_commit"));
        db().invalidateSchema();
        // The order is there to be updated because its refused delete was rolled back in the first
        // case.
        db().execute(QStringLiteral("update ZAMOWIENIA set UWAGI_ZAM = 'dalej' where ID_ZAM = ") +
                     o);
        // Another connection sees only what has been committed. If a transaction had been left
        // open, this update would be part of it and the old text would be read here.
        platform::db::Connection other;
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        EXPECT_EQ(
            other.select(QStringLiteral("select UWAGI_ZAM from ZAMOWIENIA where ID_ZAM = ") + o)
                .rows[0][0]
                .toString(),
            QStringLiteral("dalej"));
    }
}

TEST_F(OrderEditorTest, TheOrdersTabAddsWithGAndQButEditsOnlyWithY) {
    // The minimum of 5 with nothing in stock makes the dialog propose 5. The script types no
    // quantity, so the 5 stored further down is the proposed one.
    const QString p = part(QStringLiteral("P1"), QString(), 5);
    form->WczytajModul(1400);
    auto* frame = qobject_cast<TfmMag*>(form->CurrentModule);
    ASSERT_NE(frame, nullptr);
    form->RightsText = QStringLiteral("G1Q");
    editor<TfrZamEdc>([&](TfrZamEdc& e) {
        // The dialog's script is queued before sbDodaj is clicked, and the whole editor script
        // before sbDodZam, because each window opens within its click.
        dialogs.next([&](QDialog* d) {
            auto* dialog = qobject_cast<TfrMagZamPoz*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->ApplyPart(picked(p));
            dialog->xedNetto->setText(QStringLiteral("10"));
            dialog->sbOK->click();
        });
        e.sbDodaj->click();
        e.sbOK->click();
    });
    frame->sbDodZam->click();
    EXPECT_EQ(orders(), 1);
    EXPECT_EQ(one("select sztuk_poz from POZYCJE_ZAM"), QStringLiteral("5"));
    frame->pcMag->setCurrentIndex(1);
    ASSERT_EQ(frame->Zam.grid->RecordCount(), 1);
    // No editor script is queued for this click: the rights that were enough to add an order are
    // refused here before an editor opens.
    frame->sbEdZam->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral("Brak uprawnień do edycji dokumentów magazynowych!")});

    // "Pokaż Wszystko" empties the search and lists the document again.
    frame->Zam.edit->setText(QStringLiteral("nic takiego"));
    EXPECT_EQ(frame->Zam.grid->RecordCount(), 0);
    frame->sbZamWszystko->click();
    EXPECT_TRUE(frame->Zam.edit->text().isEmpty());
    EXPECT_EQ(frame->Zam.grid->RecordCount(), 1);

    // Deleting needs "9"; a marked document goes with its items.
    alerts.clear();
    form->RightsText = QStringLiteral("G1Q9");
    frame->Zam.grid->SelectAllRecords();
    // The delete asks for a confirmation, so the answer has to be ready before the click.
    answers = {core::AlertYes};
    frame->sbUsZam->click();
    EXPECT_EQ(orders(), 0);
    EXPECT_EQ(orderItems(), 0);

    // The stock view's order for marked parts needs "Q" only.
    form->RightsText = QStringLiteral("Q");
    frame->dbgMag->SelectAllRecords();
    // The script cancels the editor, so the order made for the marked parts has to be gone again
    // when the click returns.
    editor<TfrZamEdc>([](TfrZamEdc& e) { e.sbAnuluj->click(); });
    frame->sbZam->click();
    EXPECT_EQ(orders(), 0);
}

TEST_F(OrderEditorTest, AReceiptFromAnOrderNeedsAWarehouseAndACancelledEditorLeavesNone) {
    const QString p = part(QStringLiteral("P1"));
    const QString o = order();
    item(o, p, 4, 10, QStringLiteral("23"), 2.3);
    form->WczytajModul(1400);
    auto* frame = qobject_cast<TfmMag*>(form->CurrentModule);
    ASSERT_NE(frame, nullptr);
    frame->pcMag->setCurrentIndex(1);
    ASSERT_EQ(frame->Zam.grid->RecordCount(), 1);
    // QComboBox emits activated only when a user chooses an entry, not on setCurrentIndex, so the
    // signal is sent by hand to make the frame react as to a click.
    const auto choose = [&](const QString& text) {
        const int index = frame->cbMag->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        frame->cbMag->setCurrentIndex(index);
        emit frame->cbMag->activated(index);
    };
    bool save = false;
    int edited = 0;
    // Takes the place of the receipt's editor: it notes the receipt's id, checks that the order's
    // item has already been copied to it, and answers save as if the clerk had confirmed or
    // cancelled. It holds references to this test's variables, so it must be taken out again at
    // the end.
    TfmMag::ReceiptEditor() = [&](TfmMag&, int receipt, core::DocumentSession*) {
        edited = receipt;
        EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"),
                        QStringLiteral("id_pz_ppz = ") + QString::number(receipt)),
                  1);
        return save;
    };
    // With all warehouses shown there is none to receive into, so the click is refused before the
    // editor is called and edited stays 0.
    choose(QStringLiteral("...WSZYSTKIE..."));
    frame->sbGenPzFromZam->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Proszę wybrać magazyn!")});
    EXPECT_EQ(edited, 0);

    choose(QStringLiteral("MAGAZYN GŁÓWNY"));
    frame->sbGenPzFromZam->click();
    // The editor did run this time, so a receipt existed for a while; the count of 0 after it
    // shows that the cancel removed it and not that none was made.
    EXPECT_GT(edited, 0);
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("1 = 1")), 0);
    // The same order can still be received after the cancel. The sum of 4 is the ordered quantity
    // once, so nothing of the first attempt is left in the items.
    save = true;
    frame->sbGenPzFromZam->click();
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(one("select sum(sztuk_ppz) from POZYCJE_PZ"), QStringLiteral("4"));
    // The function set above refers to local variables and must not outlive them.
    TfmMag::ReceiptEditor() = nullptr;
}

TEST_F(OrderEditorTest, OnlyAnOpenDocumentDueBeforeTodayIsOverdue) {
    const QDate today(2024, 6, 10);
    struct Case {
        const char* delivery;
        const char* fulfilled;
        bool overdue;
    };
    // The day itself still counts as in time: due on 9 June is overdue on the 10th, due on the
    // 10th is not. A time after the date makes no difference, a fulfilment date ends the matter,
    // and a document without a delivery date is never overdue.
    const Case cases[] = {{"2024-06-09", "", true},
                          {"2024-06-09 00:00:00", "", true},
                          {"2024-06-10", "", false},
                          {"2024-06-09", "2024-06-09", false},
                          {"", "", false}};
    for (const Case& c : cases)
        EXPECT_EQ(
            TfmMag::IsDeliveryOverdue(QLatin1String(c.delivery), QLatin1String(c.fulfilled), today),
            c.overdue)
            << c.delivery << " " << c.fulfilled;
}

}  // namespace
}  // namespace warehouseguitest
