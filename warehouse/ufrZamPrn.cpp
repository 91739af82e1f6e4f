/*
 * Lays out the printed purchase order once and then fills it for one order at a time. The
 * constructor builds the bands for the parties, items, totals, acceptances and remarks, taking the
 * blocks it shares with the request for quotation from that print's helpers. LoadById reads the
 * order through LoadOrder and sets the texts, variables and two flags that the bands use when they
 * print. It has to run before printing: until then both flags are false, which keeps the
 * acceptance and remarks bands out.
 */
#include "warehouse/ufrZamPrn.h"

#include "core/uLogApp.h"
#include "warehouse/DocumentColumns.h"
#include "warehouse/ItemsPrint.h"
#include "warehouse/ufrZofPrn.h"

using namespace platform::report;

namespace warehouse {

TfrZamPrn::TfrZamPrn(QWidget* owner, core::TStringMap* params) : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrZamPrn"));
    SetUpDocumentPage(repMain, QStringLiteral("Zamówienie"));
    Band& master = repMain.detail();
    master.text(QStringLiteral("Zamówienie nr "), 1, 0, 88)
        .size(16)
        .right()
        .name(QStringLiteral("Memo1"));
    master.field(QStringLiteral("numer_zam"), 90, 0, 66).size(16).wrap().stretch();
    master.field(QStringLiteral("data_zam"), 157, 2, 33).right();
    LayOutOrderParties(*this, master, 16);

    // The left join keeps an item on the print even when no row of czesci matches it; only its
    // unit is then without a value.
    DetailSection& items = AddItemsSection(
        *this, QStringLiteral("PozZam"),
        QStringLiteral(" select pozycje_zam.*, czesci.jednostka_cze from pozycje_zam left join "
                       "czesci on pozycje_zam.id_cze_poz = czesci.id_cze where id_zam_poz = "
                       ":ID_ZAM "));
    items.header().text(QStringLiteral("Pozycje zamówienia"), 0, 4, 0).size(10).bold();
    // The quantity comes from a function because it joins two columns: 3 with the unit szt prints
    // as "3 szt".
    LayOutItemColumns(items, ItemPrintColumns(kOrderItemColumns), [](const BandContext& row) {
        return row.text(QStringLiteral("sztuk_poz")) + QStringLiteral(" ") +
               row.text(QStringLiteral("jednostka_cze"));
    });

    // A function rather than a text, since no order is loaded while the constructor runs; the
    // amounts take the currency from the row being printed.
    const TextFunction currency = [](const BandContext& row) {
        return row.text(QStringLiteral("waluta_zam"));
    };
    Band& totals = repMain.addPart(QStringLiteral("Suma"));
    totals.setFont(QFont(QStringLiteral("Arial"), 10, QFont::Bold));
    QFont underlined(QStringLiteral("Arial"), 10, QFont::Bold);
    underlined.setUnderline(true);
    totals.text(QStringLiteral("Wartość całkowita"), 0, 4, 80).font(underlined);
    totals.text(QStringLiteral("Netto:"), 0, 10, 28);
    totals.function(AmountWithUnit("cena_netto_zam", currency), 28, 10, 40);
    // Blank unless LoadById found a discount above 0.
    totals.function(Variable(QStringLiteral("RABAT_ZAM")), 70, 10, 45);
    totals.text(QStringLiteral("Stawka VAT:"), 0, 15, 28);
    totals.function(
        [](const BandContext& row) {
            return row.text(QStringLiteral("stawka_vat_zam")) + QStringLiteral(" %");
        },
        28, 15, 40);
    totals.text(QStringLiteral("Kwota VAT:"), 0, 20, 28);
    totals.function(AmountWithUnit("kwota_vat_zam", currency), 28, 20, 40);
    totals.text(QStringLiteral("Brutto:"), 0, 25, 28);
    totals.function(AmountWithUnit("cena_brutto_zam", currency), 28, 25, 40);
    totals.text(QStringLiteral("........................................"), 120, 20, 70)
        .bold(false)
        .center();
    totals
        .function(
            [](const BandContext& row) {
                return QStringLiteral("Wystawił: ") + row.text(QStringLiteral("wystawil_zam"));
            },
            120, 24, 70)
        .size(8)
        .bold(false)
        .center()
        .wrap()
        .stretch();

    Band& acceptances = repMain.addPart(QStringLiteral("MasterAkc"));
    for (int i = 0; i < 3; ++i) {
        // The boxes start 16 apart, at 4, 20 and 36, so the second has its dotted lines at 27 and
        // their captions at 30.
        const double top = 4 + i * 16;
        acceptances.text(QStringLiteral("Akceptacja %1").arg(i + 1), 0, top, 0)
            .font(underlined)
            .wrap()
            .stretch()
            .name(QStringLiteral("akc%1").arg(i + 1));
        acceptances.text(QStringLiteral("........................................"), 0, top + 7,
                         70);
        acceptances.text(QStringLiteral("Data"), 0, top + 10, 70).size(8).center();
        acceptances.text(QStringLiteral("........................................"), 120, top + 7,
                         70);
        acceptances.text(QStringLiteral("Podpis"), 120, top + 10, 70).size(8).center();
    }
    // Reads the member at print time, so the flag of the latest LoadById decides and not the value
    // it has here.
    acceptances.setBeforePrint([this](BandContext&) { return m_acceptances; });
    LayOutOrderRemarksAndFooter(*this, [this] { return m_remarks; });
}

void TfrZamPrn::LoadById(const QString& id) {
    const core::TStringMap order = LoadOrder(*this, id);
    m_remarks = OrderFlag(order, "DRUKUJ_UWAGI_ZAM");
    m_acceptances = OrderFlag(order, "DRUKUJ_AKCEPTACJE_ZAM");
    // Without this, texts of an earlier load would stay when the next order has no acceptances.
    for (QString& text : Acceptance)
        text.clear();
    SetMemoText(QStringLiteral("Memo1"), m_acceptances ? QStringLiteral("Zapotrzebowanie nr")
                                                       : QStringLiteral("Zamówienie nr "));
    if (m_acceptances) {
        core::TStringMap configuration;
        core::SelectToMap(&configuration, QStringLiteral(" SELECT * FROM KONFIGURACJA "));
        for (int i = 0; i < 3; ++i) {
            const QString n = QString::number(i + 1);
            const QString person = core::PeekMapValue(&order, QStringLiteral("PRA") + n).trimmed();
            // With the caption Kier in ZAM1_KNF, the status OK in KOD_ZST1 and AB in PRA1 the
            // first text is "Kier:  OK   (AB) "; with no person the brackets are left out.
            Acceptance[i] =
                core::PeekMapValue(&configuration,
                                   QStringLiteral("ZAM") + n + QStringLiteral("_KNF")) +
                QStringLiteral(":  ") + core::PeekMapValue(&order, QStringLiteral("KOD_ZST") + n) +
                QStringLiteral("  ") +
                (person.isEmpty() ? QString()
                                  : QStringLiteral(" (") + person + QStringLiteral(") "));
        }
    }
    // Runs without acceptances as well, so that the boxes then hold empty texts.
    for (int i = 0; i < 3; ++i)
        SetMemoText(QStringLiteral("akc%1").arg(i + 1), Acceptance[i]);
    // The discount: "( Rabat:5% )" above 0, else nothing.
    const QString discount = core::PeekMapValue(&order, QStringLiteral("RABAT_ZAM")).trimmed();
    bool ok = false;
    // Only the copy being parsed gets a decimal point: "5,5" is read as 5.5 but printed as "(
    // Rabat:5,5% )". Text that is no number gives no discount note.
    const double value =
        QString(discount).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    SetVariable(QStringLiteral("RABAT_ZAM"),
                ok && value > 0 ? QStringLiteral("( Rabat:") + discount + QStringLiteral("% )")
                                : QString());
}

}  // namespace warehouse
