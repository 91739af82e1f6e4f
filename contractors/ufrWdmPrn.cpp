/*
 * Lays out the print of a rental document and fills it from the database. The constructor fixes
 * the bands: title and date from the main row, then a detail section with the table of positions
 * and the remarks in its footer. LoadById reads the document into qMain and opens the details
 * afterwards, because the positions are selected by the ID_WDK of that main row.
 */
#include "contractors/ufrWdmPrn.h"

#include "contractors/ufrWypPrn.h"
#include "core/uLogApp.h"

namespace contractors {

using namespace platform::report;

TfrWdmPrn::TfrWdmPrn(QWidget* owner) : TfrBazowyPrn(owner, nullptr) {
    setObjectName(QStringLiteral("TfrWdmPrn"));
    repMain.setJobTitle(QStringLiteral("Dokument wydania")).setMargins(10);
    repMain.setFont(RentalPrintFont(8));
    Band& document = repMain.detail();
    // The title spans 0 to 140 and the date 145 to 190, so a long title wraps and grows downwards
    // without running into the date.
    document.field(QStringLiteral("TYTUL_WDK"), 0, 0, 140)
        .font(RentalPrintFont(14, true))
        .wrap()
        .stretch();
    document.field(QStringLiteral("DATA_WDK"), 145, 0, 45).font(RentalPrintFont(10, true)).right();

    DetailSection& positions =
        AddDetail(QStringLiteral("qry2"),
                  QStringLiteral("select * from qWypDokPoz  where id_wdk_wdp =:ID_WDK"));
    // The remarks are in this section's footer, so the section has to print for a document without
    // positions too.
    positions.setPrintIfEmpty(true);
    positions.header()
        .text(QStringLiteral("Pozycje:"), 0, 3, 0)
        .font(RentalPrintFont(10, true))
        .center();
    positions.addColumns(
        {{QStringLiteral("Rodzaj"), QStringLiteral("typ_wyp_txt"), 19},
         {QStringLiteral("Data Wydania"), QStringLiteral("DATA_WYD_WYP"), 17},
         {QStringLiteral("Data Zwrotu"), QStringLiteral("DATA_ZWR_WYP"), 17},
         {QStringLiteral("Wypożyczający/Zwracający"), QStringLiteral("wypozyczajacy_txt"), 20},
         {QStringLiteral("Wydał/Odebrał"), QStringLiteral("wydajacy_txt"), 17},
         {QStringLiteral("Nazwa Maszyny"), QStringLiteral("nazwa_mas"), 20},
         {QStringLiteral("Kod Maszyny Wypożyczanej"), QStringLiteral("kod_mas"), 15},
         {QStringLiteral("Wydanie Do Maszyny"), QStringLiteral("kod_mas_dot"), 15},
         {QStringLiteral("Wydanie Do Maszyny"), QStringLiteral("nazwa_mas_dot"), 16},
         {QStringLiteral("Lokalizacja"), QStringLiteral("NAZWA_MIE"), 15},
         {QStringLiteral("Stan"), QStringLiteral("NAZWA_SMS"), 12},
         {QStringLiteral("Uwagi"), QStringLiteral("OPIS_WYP"), 28}},
        190, 0, 10);
    // Works on the items the header holds at this moment, so it has to follow addColumns.
    FrameHeadings(positions.header());
    positions.detail().setFrame(Frame::bottomLine(0.2));

    QFont underlined = RentalPrintFont(9, true);
    underlined.setUnderline(true);
    positions.footer().text(QStringLiteral("Uwagi:"), 0, 4, 30).font(underlined);
    positions.footer()
        .function(
            [](const BandContext& context) {
                // The remarks belong to the document and not to a position, hence the read from
                // the master row; without a master the text is empty.
                return context.master() ? context.master()->text(context.masterRow(),
                                                                 QStringLiteral("UWAGI_WDK"))
                                        : QString();
            },
            0, 10, 190)
        .name(QStringLiteral("UWAGI_WDK"))
        .wrap()
        .stretch();
}

void TfrWdmPrn::LoadById(const QString& id) {
    const QString key = core::SqlId(id);
    // An unusable id becomes 0, which keeps the statement complete instead of ending it at the
    // equals sign.
    core::DoSel(QStringLiteral("select * from WYP_DOK where ID_WDK =") +
                    (key.isEmpty() ? QStringLiteral("0") : key),
                &qMain);
    OpenDetails();
}

}  // namespace contractors
