/*
 * Lays out and fills a landscape of machine rows with blank or marked state and admission columns,
 * printed as a daily card. The constructor measures the headings, shares the page width out among
 * the columns and sets two captions over groups of them. It also leaves named empty memos in the
 * title and the summary. LoadById then runs the query into qMain and fills those memos by name
 * from Params, so a name changed in one place must be changed in the other.
 */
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
    title.text(QString(), 0, 15, 190).wrap().stretch().name(QStringLiteral("meData"));
    title.text(QString(), 0, 21, 190).wrap().stretch().name(QStringLiteral("meDaneFirmy"));
    // Widths in millimetres that fill the printable width. Each heading's words fit its
    // column in the bold font it prints in, "Stan techniczny" fits over the two mark
    // columns on one line, and the remarks take what is left.
    QFont headFont = repMain.font();
    headFont.setBold(true);
    // Gives the width of the longest single word of the heading, but not less than the given
    // minimum. A heading of several words may wrap between them, so "Numer inwentarzowy" needs
    // only the room of its wider word.
    const auto fit = [&headFont](const QString& title, double least) {
        double width = least;
        for (const QString& word : title.split(QLatin1Char(' ')))
            width = qMax(width, TextWidth(word, headFont));
        return width;
    };
    const QString stateTitle = QStringLiteral("Stan techniczny");
    const QString admissionTitle = QStringLiteral("Dopuszczenie do eksploatacji");
    // Both mark columns get this same width, so two of them together are at least as wide as the
    // unbroken state caption.
    const double mark = qMax(fit(QStringLiteral("NOK"), 10), TextWidth(stateTitle, headFont) / 2);
    const double yes = fit(QStringLiteral("Tak"), 10);
    const double no = fit(QStringLiteral("Nie"), 10);
    const double conditional = fit(QStringLiteral("Warunkowo"), 13);
    QList<Column> columns{
        {QStringLiteral("Kod"), QStringLiteral("kod_mas"), fit(QStringLiteral("Kod"), 14)},
        {QStringLiteral("Nazwa/oznaczenie"), QStringLiteral("nazwa_mas"),
         fit(QStringLiteral("Nazwa/oznaczenie"), 24)},
        {QStringLiteral("Numer inwentarzowy"), QStringLiteral("nr_inwentarzowy_mas"),
         fit(QStringLiteral("Numer inwentarzowy"), 18)},
        {QStringLiteral("Lokalizacja"), QStringLiteral("ostatnia_lok"),
         fit(QStringLiteral("Lokalizacja"), 16)},
        {QStringLiteral("Pracownik odpowiedzialny"), QStringLiteral("pra_odp_text"),
         fit(QStringLiteral("Pracownik odpowiedzialny"), 20)},
        {QStringLiteral("OK"), QStringLiteral("ST_OK"), mark, Qt::AlignCenter},
        {QStringLiteral("NOK"), QStringLiteral("ST_NOK"), mark, Qt::AlignCenter},
        {QStringLiteral("Uwagi"), QStringLiteral("UWAGI"), 0},
        {QStringLiteral("Tak"), QStringLiteral("ST_TAK"), yes, Qt::AlignCenter},
        {QStringLiteral("Nie"), QStringLiteral("ST_NIE"), no, Qt::AlignCenter},
        {QStringLiteral("Warunkowo"), QStringLiteral("ST_WAR"), conditional, Qt::AlignCenter}};
    double used = 0;
    for (const Column& column : columns)
        used += column.width;
    // Index 7 is the remarks column, entered with width 0 so that it adds nothing to the sum. If
    // every other column kept its minimum, they would take 145 and the remarks would get 190 - 145
    // = 45. When the others leave too little, the remarks still keep at least 10 and the total
    // passes 190.
    columns[7].width = qMax(fit(QStringLiteral("Uwagi"), 10), 190 - used);
    double total = 0;
    double stateLeft = 0;
    for (int i = 0; i < columns.size(); ++i) {
        // Index 5 is the "OK" column, the first of the two marks; the widths before it give the
        // caption's left edge. Indexes 5 and 7 must follow any change in the order of the columns.
        if (i == 5)
            stateLeft = total;
        total += columns[i].width;
    }
    // The columns are scaled to the printable width; so are the captions' places.
    const double scale = 190 / total;
    repMain.addColumns(columns, 190);
    const double admissionWidth = (yes + no + conditional) * scale;
    Band& header = repMain.columnHeader();
    // Frees the top 8 for the captions. This has to come before they are added, or they would be
    // moved down as well.
    for (Item& item : header.items())
        item.rect.translate(0, 8);
    // The captions grow with their text and push the column headings down.
    header.text(stateTitle, stateLeft * scale, 0, 2 * mark * scale, 8)
        .center()
        .bold()
        .wrap()
        .stretch();
    header.text(admissionTitle, 190 - admissionWidth, 0, admissionWidth, 8)
        .center()
        .bold()
        .wrap()
        .stretch();
    Band& summary = repMain.summary();
    // The width of 118 keeps the employee's text clear of the signature block, which starts at
    // 120.
    summary.text(QString(), 0, 6, 118).wrap().stretch().name(QStringLiteral("mePracownik"));
    summary.text(QStringLiteral("........................................"), 120, 14, 70).center();
    summary.text(QStringLiteral("data i podpis"), 120, 19, 70).center();
}

void TfrKartaCodziennegoPrn::LoadById(const QString&) {
    core::DoSel(QStringLiteral(" select * from V_KARTA_CODZIENNEGO_PRZEGLADU order by kod_mas "),
                &qMain);
    SetMemoText(QStringLiteral("meData"),
                QStringLiteral("Data: ") + core::GetMapValue(Params, QStringLiteral("FR_DATA")));
    const QString company = core::GetMapValue(Params, QStringLiteral("FR_DANE_FIRMY"));
    // An empty company hides the whole memo, so its "Dane firmy:" label is not printed alone.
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
