// A receipt's and an order's totals to the grosz: the editor shows them, stores them, the
// print and the documents list show them, and a cancelled change of another item, which
// computes them again, leaves the very same figures, read from another workstation too.
#include <QTabWidget>

#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagPzPoz.h"
#include "warehouse/ufrMagPzPrint.h"
#include "warehouse/ufrMagZamPoz.h"
#include "warehouse/ufrZamEdc.h"
#include "warehouse/ufrZamPrn.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmMag;
using warehouse::TfrMagPZ;
using warehouse::TfrMagPzPoz;
using warehouse::TfrMagZamPoz;
using warehouse::TfrZamEdc;

// The texts as they are typed into the item dialog, with a decimal comma. The rate is the text
// shown in the VAT box, so "23" and not 0.23.
struct Item {
    QString quantity, net, rate;
};

// Net, VAT and gross as the screens show them.
struct Totals {
    QString net, vat, gross;
    // Compared as text, with no tolerance: a figure that is one grosz off, or has a third decimal,
    // is a difference.
    bool operator==(const Totals& o) const {
        return net == o.net && vat == o.vat && gross == o.gross;
    }
};
// Lets a failed EXPECT_EQ print both sets of totals in readable form.
std::ostream& operator<<(std::ostream& out, const Totals& t) {
    return out << t.net.toStdString() << " | " << t.vat.toStdString() << " | "
               << t.gross.toStdString();
}

// Gathers one document's totals from the editor's fields, a second connection, the printed text
// and the module's list, all brought to the same text form so that each can be compared with the
// expected literals.
class DocumentTotalsTest : public WarehouseGuiTest {
protected:
    // The totals as stored, read by another workstation's connection.
    Totals storedElsewhere(const QString& table, const QString& key, const QString& id,
                           const QString& suffix) {
        // A new connection sees only what has been committed, so totals still held in an open
        // transaction of the program would not pass for stored ones.
        platform::db::Connection other;
        other.open(db().path());
        // The suffix completes the three column names: "pz" gives cena_netto_pz, kwota_vat_pz and
        // cena_brutto_pz. The row must exist, as at(0) has no fallback.
        const auto row = other
                             .select(QStringLiteral("select cena_netto_%1, kwota_vat_%1, "
                                                    "cena_brutto_%1 from %2 where %3 = %4")
                                         .arg(suffix, table, key, id))
                             .rows.at(0);
        return {shown(row[0].toDouble()), shown(row[1].toDouble()), shown(row[2].toDouble())};
    }
    // An amount as the editors show it, exact to the last digit a double holds: a stored
    // amount off the grosz would show more than two decimals.
    static QString shown(double value) {
        QString text = platform::db::formatNumber(value);
        const int point = text.indexOf(platform::db::decimalSeparator());
        // A whole number gets ",00". Otherwise zeros fill up to two decimals: in "34500,5" the
        // separator is at 5, so the width is 8 and the result "34500,50". leftJustified does not
        // cut longer text, so surplus digits stay and make the comparison fail.
        if (point < 0)
            return text + QStringLiteral(",00");
        return text.leftJustified(point + 3, QLatin1Char('0'));
    }
    // The net and gross columns of the document's row in a tab of the warehouse module.
    QStringList listed(int tab, TfmMag::TabList TfmMag::*list, const QString& key,
                       const QString& id, const QString& suffix) {
        form->WczytajModul(1400);
        auto* frame = qobject_cast<TfmMag*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        // EXPECT does not leave the method, and ASSERT cannot be used in one that returns a value,
        // hence the return by hand. The empty list then fails the caller's comparison as well.
        if (!frame)
            return {};
        frame->pcMag->setCurrentIndex(tab);
        frame->RefreshTab(false);
        const TfmMag::TabList& l = frame->*list;
        l.query->FetchAll();
        // Locate also makes the document's row the current one, and RecNo below takes the cells
        // from that row.
        EXPECT_TRUE(l.query->Locate(key, id));
        QStringList cells;
        // The outer loop goes by field, so net comes before gross whatever the order of the grid's
        // columns. A column missing from the grid leaves the list short, which the caller's
        // comparison reports.
        for (const QString& field : {QStringLiteral("cena_netto_"), QStringLiteral("cena_brutto_")})
            for (int c = 0; c < l.grid->ColumnCount(); ++c)
                if (l.grid->gridModel()->columnFieldName(c).compare(field + suffix,
                                                                    Qt::CaseInsensitive) == 0)
                    cells << l.grid->CellText(l.query->RecNo(), c);
        return cells;
    }
    // The print's totals lines.
    static void expectPrinted(const QString& printed, const Totals& t) {
        // The label stands directly before the amount, so a net printed as gross, or 11,01 in
        // place of 1,01, does not match.
        for (const QString& line : {QStringLiteral("Netto: ") + t.net + QStringLiteral(" PLN"),
                                    QStringLiteral("Kwota VAT: ") + t.vat + QStringLiteral(" PLN"),
                                    QStringLiteral("Brutto: ") + t.gross + QStringLiteral(" PLN")})
            EXPECT_TRUE(printed.contains(line)) << line.toStdString() << "\n"
                                                << printed.toStdString();
    }
    static Totals totalsOf(TXEdit* net, TXEdit* vat, TXEdit* gross) {
        return {net->text(), vat->text(), gross->text()};
    }
};

// Receipts: 1 x 150 000,01 zł, fractional quantities, half groszes; each total is the sum of
// unit amount times quantity, rounded once.
TEST_F(DocumentTotalsTest, AReceiptsTotalsAgreeInTheEditorPrintListAndAfterACancelledChange) {
    const QString code = QStringLiteral("555");
    part(QStringLiteral("K1"), code);
    // The gross is a sum of its own and not net plus VAT as rounded. For 1,5 x 0,67 the unit gross
    // is 0,82 and the total 1,23, while 1,01 + 0,23 would give 1,24. For 2,5 x 13,33 it is 2,5 x
    // 14,40 = 36,00, not 36,01.
    const struct {
        const char* what;
        std::vector<Item> items;
        Totals expected;
    } cases[] = {
        {"one at 150 000,01", {{"1", "150000,01", "23"}}, {"150000,01", "34500,00", "184500,01"}},
        {"above single precision",
         {{"1", "1234567,89", "0"}, {"1", "131072,01", "0"}},
         {"1365639,90", "0,00", "1365639,90"}},
        // 1,5 x 0,67 is 1,005; its VAT 1,5 x 0,15 is 0,225: each a half grosz.
        {"half a grosz", {{"1,5", "0,67", "23"}}, {"1,01", "0,23", "1,23"}},
        // 2,5 x 13,33 is 33,325; VAT 2,5 x 1,07 is 2,675.
        {"fractional quantity", {{"2,5", "13,33", "8"}}, {"33,33", "2,68", "36,00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Totals edited;
        // The handler is only set up here. It runs when NewDocument below opens the editor, and
        // that is when edited gets its values.
        editor<TfrMagPZ>([&](TfrMagPZ& e) {
            for (const Item& item : c.items) {
                editor<TfrMagPzPoz>([&](TfrMagPzPoz& i) {
                    // The rate goes in first, so that it is in place when the net's signal is
                    // sent.
                    i.xcbStawkaVat->setCurrentText(item.rate);
                    i.xedNetto->setText(item.net);
                    // setText does not emit textEdited, which typing would, so the signal is sent
                    // by hand.
                    emit i.xedNetto->textEdited(item.net);
                    i.xedCzeSztuk->setText(item.quantity);
                    i.sbOK->click();
                });
                e.edKodKres->setText(code);
                // Enter on the part's code opens the item dialog, so its handler has to be set
                // before this.
                emit e.edKodKres->returnPressed();
            }
            edited = totalsOf(e.xedNetto, e.xedKwotaVat, e.xedBrutto);
            e.sbOK->click();
        });
        ASSERT_GT(TfrMagPZ::NewDocument(QStringLiteral("1"), form.get()), 0);
        // Every case adds its receipt to the same database, so the highest id is the one just
        // saved.
        const QString id = one(QStringLiteral("select max(id_pz) from PZ"));
        EXPECT_EQ(edited, c.expected);
        EXPECT_EQ(storedElsewhere(QStringLiteral("PZ"), QStringLiteral("id_pz"), id,
                                  QStringLiteral("pz")),
                  c.expected);
        expectPrinted(printedText<warehouse::TfrMagPzPrint>(id), c.expected);
        EXPECT_EQ(listed(2, &TfmMag::Pz, QStringLiteral("id_pz"), id, QStringLiteral("pz")),
                  (QStringList{c.expected.net, c.expected.gross}));

        // Another item added and cancelled: the undo computes the totals again.
        editor<TfrMagPZ>([&](TfrMagPZ& e) {
            EXPECT_EQ(totalsOf(e.xedNetto, e.xedKwotaVat, e.xedBrutto), c.expected);
            editor<TfrMagPzPoz>([&](TfrMagPzPoz& i) {
                i.xedNetto->setText(QStringLiteral("3,33"));
                emit i.xedNetto->textEdited(QStringLiteral("3,33"));
                i.xedCzeSztuk->setText(QStringLiteral("0,5"));
                i.sbOK->click();
            });
            e.edKodKres->setText(code);
            emit e.edKodKres->returnPressed();
            // Shows that the added item (0,5 x 3,33 = 1,665 net) did reach the totals. Without
            // that, the cancel below would have nothing to undo and the checks after it would
            // prove nothing.
            EXPECT_NE(e.xedNetto->text(), c.expected.net);
            e.sbAnuluj->click();
        });
        TfrMagPZ::EditDocument(id, form.get());
        EXPECT_EQ(storedElsewhere(QStringLiteral("PZ"), QStringLiteral("id_pz"), id,
                                  QStringLiteral("pz")),
                  c.expected);
        // Opened once more, because the figures must also come back into the editor and not only
        // stay in the table.
        editor<TfrMagPZ>([&](TfrMagPZ& e) {
            EXPECT_EQ(totalsOf(e.xedNetto, e.xedKwotaVat, e.xedBrutto), c.expected);
            e.sbAnuluj->click();
        });
        TfrMagPZ::EditDocument(id, form.get());
    }
}

// Orders: the discount off the net and gross sums, each rounded once on its decimal value
// (1,15 less 10 % is 1,035 and shows 1,04), the VAT between them.
TEST_F(DocumentTotalsTest, AnOrdersDiscountedTotalsAgreeInTheEditorPrintListAndAfterACancel) {
    const QString p = part(QStringLiteral("K1"));
    struct Line {
        double quantity, net, vat;
    };
    // The VAT is the rounded gross less the rounded net: 1,27 - 1,04 = 0,23, where the discounted
    // VAT sum, 0,265 less 10 %, would round to 0,24. Likewise 2,45 - 2,00 = 0,45, and not 0,46.
    // Each case has two items, as the cancelled change below looks for the second, K1.
    const struct {
        const char* what;
        QString discount;
        std::vector<Line> items;
        Totals expected;
    } cases[] = {
        // 1,15 less 10 %: net 1,035; gross (1,23 + 0,5 x 0,37) less 10 %: 1,2735
        {"1,15 at 10 %", "10", {{1, 1, 0.23}, {0.5, 0.3, 0.07}}, {"1,04", "0,23", "1,27"}},
        // 2,10 less 5 %: 1,995; gross 3 x 0,86 less 5 %: 2,451
        {"2,10 at 5 %", "5", {{3, 0.7, 0.16}, {1, 0, 0}}, {"2,00", "0,45", "2,45"}},
        {"150 000,01",
         "0",
         {{1, 150000.01, 34500}, {1, 0, 0}},
         {"150000,01", "34500,00", "184500,01"}},
    };
    // Fixed notation with six decimals: the default format of QString::number keeps six
    // significant digits and would turn 150000.01 into 150000.
    const auto sql = [](double v) { return QString::number(v, 'f', 6); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The order is stored with no discount and no totals; both come from the editor's save.
        const QString o =
            id(QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, "
                              "FK_ZTP_ZAM, WYSTAWIL_ZAM, RABAT_ZAM, WALUTA_ZAM) "
                              "values ('2024-05-01', 'ZAM 1/2024', 1, 2, "
                              "'Kowal', 0, 'PLN')"));
        // The item's place in the list gives its code, K0 or K1, which tells the two apart
        // although both use the same part.
        for (const Line& l : c.items)
            exec(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                                "cena_netto_poz, kwota_vat_poz, stawka_vat_poz, cena_brutto_poz, "
                                "cze_kod_poz) values (%1, %2, %3, %4, %5, '23', %6, 'K%7')")
                     .arg(o, p, sql(l.quantity), sql(l.net), sql(l.vat), sql(l.net + l.vat))
                     .arg(&l - c.items.data()));
        Totals edited;
        editor<TfrZamEdc>([&](TfrZamEdc& e) {
            e.edRabat->setText(c.discount);
            // Read right after the discount is entered, before the save, so the editor must have
            // computed the totals again by itself.
            edited = totalsOf(e.xedNetto, e.xedKwotaVat, e.xedBrutto);
            e.sbOK->click();
        });
        ASSERT_EQ(Interface::EdcSimple<TfrZamEdc>(o, nullptr, nullptr), o.toInt());
        EXPECT_EQ(edited, c.expected);
        EXPECT_EQ(storedElsewhere(QStringLiteral("ZAMOWIENIA"), QStringLiteral("id_zam"), o,
                                  QStringLiteral("zam")),
                  c.expected);
        {
            warehouse::TfrZamPrn print(nullptr, nullptr);
            print.LoadById(o);
            QTemporaryDir dir;
            const QString file = dir.path() + QStringLiteral("/zam.pdf");
            print.SavePdf(file);
            // simplified() turns line and page breaks into single spaces, so that a label and its
            // amount can be matched as one text.
            expectPrinted(reporttest::pdfPages(file).join(QStringLiteral("\f")).simplified(),
                          c.expected);
        }
        EXPECT_EQ(listed(1, &TfmMag::Zam, QStringLiteral("id_zam"), o, QStringLiteral("zam")),
                  (QStringList{c.expected.net, c.expected.gross}));

        // The last item's quantity changed, then the whole change cancelled.
        editor<TfrZamEdc>([&](TfrZamEdc& e) {
            EXPECT_EQ(totalsOf(e.xedNetto, e.xedKwotaVat, e.xedBrutto), c.expected);
            ASSERT_TRUE(e.qZamPoz->Locate(QStringLiteral("cze_kod_poz"), QStringLiteral("K1")));
            // Set before the edit click, which opens the item's dialog. Quantity 7 is accepted in
            // the item, and only the order's own cancel takes it back.
            dialogs.next([](QDialog* d) {
                auto* item = qobject_cast<TfrMagZamPoz*>(d);
                ASSERT_NE(item, nullptr);
                item->xedCzeSztuk->setText(QStringLiteral("7"));
                item->sbOK->click();
            });
            e.sbEdytujClick();
            e.sbAnuluj->click();
        });
        Interface::EdcSimple<TfrZamEdc>(o, nullptr, nullptr);
        EXPECT_EQ(storedElsewhere(QStringLiteral("ZAMOWIENIA"), QStringLiteral("id_zam"), o,
                                  QStringLiteral("zam")),
                  c.expected);
        // The third opening checks that the editor computes the same totals from the items as they
        // were before the cancelled change.
        editor<TfrZamEdc>([&](TfrZamEdc& e) {
            EXPECT_EQ(totalsOf(e.xedNetto, e.xedKwotaVat, e.xedBrutto), c.expected);
            e.sbAnuluj->click();
        });
        Interface::EdcSimple<TfrZamEdc>(o, nullptr, nullptr);
    }
}

}  // namespace
}  // namespace warehouseguitest
