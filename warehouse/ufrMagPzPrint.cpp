/*
 * Lays out one receipt on paper and fills it from the database. The constructor only describes the
 * page: a title band, an items section with its own query, and a totals part, all naming columns
 * rather than values. LoadById then runs the header query, opens the items and puts the document's
 * stored kind into the title, so the same layout serves each kind.
 */
#include "warehouse/ufrMagPzPrint.h"

#include "core/uLogApp.h"
#include "warehouse/DocumentColumns.h"
#include "warehouse/ItemsPrint.h"
#include "warehouse/ReceiptControls.h"

using namespace platform::report;

namespace warehouse {

TfrMagPzPrint::TfrMagPzPrint(QWidget* owner, core::TStringMap* params)
    : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrMagPzPrint"));
    SetUpDocumentPage(repMain, QStringLiteral("PZ"));
    Band& master = repMain.detail();
    LayOutDocumentTitle(master, QStringLiteral(" Dokument PZ numer: "),
                        QStringLiteral("laNaglowek"), QStringLiteral("numer_pz"),
                        QStringLiteral("data_pz"));
    master.text(QStringLiteral("Magazyn:"), 0, 10, 40).bold();
    master.field(QStringLiteral("nazwa_mgz"), 40, 10, 150).wrap().stretch();
    master.text(QStringLiteral("Dokument źródłowy:"), 0, 16, 44).bold();
    master.field(QStringLiteral("dok_zr_pz"), 46, 16, 144).wrap().stretch();

    // The items come from their own query by document key and are not joined to the header, so a
    // document without items still has its title and totals.
    DetailSection& items =
        AddItemsSection(*this, QStringLiteral("PzPoz"),
                        QStringLiteral("select * from pozycje_pz where id_pz_ppz = :ID_PZ "));
    items.header().text(QStringLiteral(" Pozycje "), 0, 4, 190).size(10).bold().center();
    // Quantity and unit share one column: 5 and "szt" print as "5 szt".
    LayOutItemColumns(items, ItemPrintColumns(kReceiptItemColumns), [](const BandContext& row) {
        return row.text(QStringLiteral("sztuk_ppz")) + QStringLiteral(" ") +
               row.text(QStringLiteral("jednostka_ppz"));
    });

    const TextFunction inPln = [](const BandContext&) { return QStringLiteral("PLN"); };
    Band& totals = repMain.addPart(QStringLiteral("Suma"));
    totals.setFont(QFont(QStringLiteral("Arial"), 10));
    QFont underlined(QStringLiteral("Arial"), 10, QFont::Bold);
    underlined.setUnderline(true);
    totals.text(QStringLiteral("Wartość całkowita:"), 0, 4, 70).font(underlined);
    totals.text(QStringLiteral("Netto:"), 0, 10, 25);
    totals.function(AmountWithUnit("cena_netto_pz", inPln), 25, 10, 40);
    totals.text(QStringLiteral("Stawka VAT:"), 0, 15, 25);
    // A plain rate gets a percent sign, so "23" prints as "23%". The text for several rates is no
    // number and prints as it stands.
    totals.function(
        [](const BandContext& row) {
            const QString rate = row.text(QStringLiteral("stawka_vat_pz"));
            return rate == kMixedRates ? rate : rate + QStringLiteral("%");
        },
        25, 15, 40);
    totals.text(QStringLiteral("Kwota VAT:"), 0, 20, 25);
    totals.function(AmountWithUnit("kwota_vat_pz", inPln), 25, 20, 40);
    totals.text(QStringLiteral("Brutto:"), 0, 25, 25);
    totals.function(AmountWithUnit("cena_brutto_pz", inPln), 25, 25, 40);
    totals.text(QStringLiteral("Uwagi:"), 70, 4, 50).font(underlined);
    totals.field(QStringLiteral("uwagi_pz"), 70, 10, 55).wrap().stretch();
    LayOutSignature(totals, QStringLiteral("Przyjął: "), QStringLiteral("przyjal_pz"), 130, 20, 60);
}

void TfrMagPzPrint::LoadById(const QString& id) {
    // An id that SqlId leaves empty becomes 0, because the SQL text would otherwise end after the
    // equals sign.
    const QString key = core::SqlId(id).isEmpty() ? QStringLiteral("0") : core::SqlId(id);
    // The warehouse is an inner join, so a receipt whose id_mgz_pz matches no warehouse gives no
    // row.
    core::DoSel(QStringLiteral("select pz.*, magazyny.nazwa_mgz from pz, magazyny where "
                               "pz.id_mgz_pz = magazyny.id_mgz and pz.id_pz = ") +
                    key + QStringLiteral(" "),
                &qMain);
    // Comes after the header query, as the items belong to the row just read.
    OpenDetails();
    core::TStringMap document;
    core::SelectToMap(&document,
                      QStringLiteral(" select * from PZ where id_pz = ") + key + QLatin1Char(' '));
    // The constructor's title says PZ; a stored TYP_PZ of "MM+" turns it into " Dokument MM+
    // numer: ".
    SetMemoText(QStringLiteral("laNaglowek"),
                QStringLiteral(" Dokument ") +
                    core::PeekMapValue(&document, QStringLiteral("TYP_PZ")).trimmed() +
                    QStringLiteral(" numer: "));
}

}  // namespace warehouse
