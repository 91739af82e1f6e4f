#include "inspections/ufrKartaCodziennegoPrn.h"

#include "core/uLogApp.h"

namespace inspections {

using namespace platform::report;

TfrKartaCodziennegoPrn::TfrKartaCodziennegoPrn(QWidget* owner, core::TStringMap* params)
    : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrKartaCodziennegoPrn"));
    repMain.setJobTitle(QStringLiteral("Karta codziennego przeglądu maszyn")).setMargins(10);
    repMain.setFont(QFont(QStringLiteral("Arial"), 8));
    Band& title = repMain.title();
    title.text(QStringLiteral("KARTA CODZIENNEGO PRZEGLĄDU "), 0, 0, 190).center().bold().size(13);
    title.text(QStringLiteral("MASZYN I URZĄDZEŃ TECHNICZNYCH"), 0, 7, 190)
        .center()
        .bold()
        .size(11);
    title.text(QString(), 0, 15, 190).name(QStringLiteral("meData"));
    title.text(QString(), 0, 21, 190).wrap().stretch().name(QStringLiteral("meDaneFirmy"));
    // Widths in millimetres (they fill the printable width, so they are not scaled): the
    // spanning captions of the mark columns stand over them.
    repMain.addColumns(
        {{QStringLiteral("Kod"), QStringLiteral("kod_mas"), 18},
         {QStringLiteral("Nazwa/oznaczenie"), QStringLiteral("nazwa_mas"), 30},
         {QStringLiteral("Numer inwentarzowy"), QStringLiteral("nr_inwentarzowy_mas"), 20},
         {QStringLiteral("Lokalizacja"), QStringLiteral("ostatnia_lok"), 20},
         {QStringLiteral("Pracownik odpowiedzialny"), QStringLiteral("pra_odp_text"), 22},
         {QStringLiteral("OK"), QStringLiteral("ST_OK"), 10, Qt::AlignCenter},
         {QStringLiteral("NOK"), QStringLiteral("ST_NOK"), 10, Qt::AlignCenter},
         {QStringLiteral("Uwagi"), QStringLiteral("UWAGI"), 25},
         {QStringLiteral("Tak"), QStringLiteral("ST_TAK"), 11, Qt::AlignCenter},
         {QStringLiteral("Nie"), QStringLiteral("ST_NIE"), 11, Qt::AlignCenter},
         {QStringLiteral("Warunkowo"), QStringLiteral("ST_WAR"), 13, Qt::AlignCenter}},
        190);
    Band& header = repMain.columnHeader();
    for (Item& item : header.items())
        item.rect.translate(0, 8);
    header.text(QStringLiteral("Stan techniczny"), 110, 0, 20, 8).center().bold().wrap();
    header.text(QStringLiteral("Dopuszczenie do eksploatacji"), 155, 0, 35, 8)
        .center()
        .bold()
        .wrap();
    Band& summary = repMain.summary();
    summary.text(QString(), 0, 6, 120).name(QStringLiteral("mePracownik"));
    summary.text(QStringLiteral("........................................"), 120, 14, 70).center();
    summary.text(QStringLiteral("data i podpis"), 120, 19, 70).center();
}

void TfrKartaCodziennegoPrn::LoadById(const QString&) {
    core::DoSel(QStringLiteral(" select * from V_KARTA_CODZIENNEGO_PRZEGLADU order by kod_mas "),
                &qMain);
    SetMemoText(QStringLiteral("meData"),
                QStringLiteral("Data: ") + core::GetMapValue(Params, QStringLiteral("FR_DATA")));
    const QString company = core::GetMapValue(Params, QStringLiteral("FR_DANE_FIRMY"));
    if (company.isEmpty()) {
        if (Item* item = repMain.title().item(QStringLiteral("meDaneFirmy")))
            item->visible = false;
    } else {
        SetMemoText(QStringLiteral("meDaneFirmy"), QStringLiteral("Dane firmy:\n") + company);
    }
    SetMemoText(
        QStringLiteral("mePracownik"),
        QStringLiteral("WYKONAŁ: ") + core::GetMapValue(Params, QStringLiteral("FR_PRACOWNIK")));
}

}  // namespace inspections
