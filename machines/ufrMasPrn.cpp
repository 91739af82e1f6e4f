/*
 * Builds the register print of machines: a master band with the register data and photo, followed
 * by list sections whose queries are tied to a machine through :ID_MAS. The constructor describes
 * the whole layout and registers the detail queries. LoadById then fills qMain and opens the
 * details, and ShowReport lays out the pages and previews them, so LoadById has to come first. The
 * report, the main query and the read-failure state are shared with the base class.
 */
#include "machines/ufrMasPrn.h"

#include "core/MainFormServices.h"
#include "core/uLogApp.h"

using namespace platform::report;

namespace {

// Pixels of the print's 96-dpi layout in millimetres.
constexpr double px(double pixels) {
    // For example, the photo's 382 x 193 px become about 101 x 51 mm.
    return pixels * 25.4 / 96.0;
}

// The printable width of A4 with 5 mm margins.
constexpr double kWidth = 200;

QFont headingFont() {
    QFont font(QStringLiteral("Arial"), 12);
    font.setBold(true);
    font.setUnderline(true);
    return font;
}

// A labelled value of the machine: the label right-aligned before the value, which grows
// downwards with its text; the label grows with it, so that the lines below move as a whole.
void labelled(Band& band, const QString& label, const QString& field, double left, double top,
              double labelWidth, double valueWidth) {
    // The value starts 1 mm after the label. In the right column, left 92 and label width 44 put
    // it at 137, and its width of 63 ends at 200, exactly kWidth.
    band.text(label, left, top, labelWidth).bold().right().wrap().stretch();
    // The item is named after its field, which lets the constructor find it again through item().
    band.field(field, left + labelWidth + 1, top, valueWidth).wrap().stretch().name(field);
}

}  // namespace

TfrMasPrn::TfrMasPrn(QWidget* owner, core::TStringMap* params) : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrMasPrn"));
    repMain.setJobTitle(QStringLiteral("Rejestr maszyny"));
    // The default for the whole print; the heading, the machine's code and name and the section
    // titles set larger sizes of their own.
    repMain.setFont(QFont(QStringLiteral("Arial"), 8));
    // Every machine starts a page of its own.
    repMain.addGroup(QStringLiteral("id_mas")).setNewPage(true);

    Band& master = repMain.detail();
    master.text(QStringLiteral("REJESTR MASZYNY"), 0, 0, kWidth).font(headingFont()).center();
    labelled(master, QStringLiteral("Kod maszyny:"), QStringLiteral("kod_mas"), 0, 10, 30, 160);
    labelled(master, QStringLiteral("Nazwa:"), QStringLiteral("nazwa_mas"), 0, 15, 30, 160);
    // Looked up by the name that labelled() gave, so these lines must follow the two calls above,
    // and renaming a field there means renaming it here.
    master.item(QStringLiteral("kod_mas"))->pointSize = 10;
    master.item(QStringLiteral("kod_mas"))->bold = true;
    master.item(QStringLiteral("nazwa_mas"))->pointSize = 10;
    master.item(QStringLiteral("nazwa_mas"))->bold = true;

    // One row of a two-column table: the label, the field of the main query and the distance from
    // the top of the band in millimetres.
    struct PrintLine {
        const char* label;
        const char* field;
        double top;
    };
    // Rows stand 5 mm apart. An empty label marks text that continues the line above, as opis_tma
    // does under nazwa_tma; after each such description the next row comes 10 mm lower, for
    // example 49 to 59, leaving it a second line before anything has to move.
    const PrintLine leftColumn[] = {{"Nr fabryczny:", "nr_fabryczny_mas", 24},
                                    {"Nr inwentarzowy:", "nr_inwentarzowy_mas", 29},
                                    {"Rok produkcji:", "rok_produkcji_mas", 34},
                                    {"Nazwa grupy:", "nazwa_gru", 39},
                                    {"Typ:", "nazwa_tma", 44},
                                    {"", "opis_tma", 49},
                                    {"Zadania:", "nazwa_cma", 59},
                                    {"", "opis_cma", 64},
                                    {"Uwagi:", "opis_mas", 74}};
    // The left column ends at 0 + 30 + 1 + 60 = 91 mm, 1 mm before the right column starts at 92.
    // Widening either one makes them overlap.
    for (const PrintLine& line : leftColumn)
        labelled(master, QString::fromUtf8(line.label), QLatin1String(line.field), 0, line.top, 30,
                 60);
    const PrintLine rightColumn[] = {{"Data odbioru:", "data_odbioru_mas", 24},
                                     {"Data zakupu:", "data_zakupu_mas", 29},
                                     {"Organ/osoba odbierająca:", "organ_odbierajacy_mas", 34},
                                     {"Wytwórca:", "nazwa_knt", 39},
                                     {"", "adres_knt", 44}};
    // The labels contain Polish letters and need fromUtf8; the field names are plain ASCII, for
    // which QLatin1String is enough.
    for (const PrintLine& line : rightColumn)
        labelled(master, QString::fromUtf8(line.label), QLatin1String(line.field), 92, line.top, 44,
                 63);
    // The photo under the right column; an empty area when the machine has none.
    AddDetailQuery(QStringLiteral("fdbImage"),
                   QStringLiteral("SELECT * FROM maszyny_foto where id_mfo = :ID_MAS"));
    // The name fdbImage must match the query registered just above. The picture spans 98 to about
    // 199 mm, so it stays within kWidth, and its top at 52 leaves room for the address line at 44.
    master
        .imageFunction(DetailImage(QStringLiteral("fdbImage"), QStringLiteral("FOTO")), 98, 52,
                       px(382), px(193))
        .name(QStringLiteral("FOTO"));
    // Before any text stretches, the photo is the lowest item: 52 + about 51 + 3 gives a band of
    // about 106 mm.
    master.setHeight(52 + px(193) + 3);

    // The machine's lists, each a bold title with its bold column heads and a row per record.
    const auto section = [this](const char* name, const QString& sql, const char* title,
                                const QList<Column>& columns) -> DetailSection& {
        // The section is returned by reference, so a caller can go on to shape its bands, as the
        // features section does.
        DetailSection& s = AddDetail(QLatin1String(name), sql);
        s.header()
            .text(QString::fromUtf8(title), 0, 3, kWidth)
            .bold()
            .size(10)
            .name(QString::fromUtf8(title));
        s.header().setHeight(9);
        // An empty column list means no column heads; the caller then has to fill the detail band
        // itself.
        if (!columns.isEmpty())
            s.addColumns(columns, kWidth, 0, 9);
        return s;
    };
    // Widths are in millimetres, and each column list below adds up to kWidth, for example 40 +
    // 160 for the certificates or 20 + 100 + 40 + 40 for the locations. A widened column has to
    // take its space from its neighbours.
    const auto col = [](const char* title, const char* field, double width) {
        return Column(QString::fromUtf8(title), QLatin1String(field), width);
    };

    // Only features marked as present are listed, in the order of kolejnosc. They are printed as
    // name and value pairs instead of a table, hence the empty column list.
    DetailSection& features = section(
        "fdbCechy",
        QStringLiteral("select * from qMasCechy where id_mas = :ID_MAS AND JEST_CECHA = TRUE order "
                       "by kolejnosc"),
        "CECHY", {});
    features.detail()
        .field(QStringLiteral("CECHA_NAZWA"), 0, 0, 60)
        .right()
        .bold()
        .wrap()
        .stretch();
    // The value begins 2 mm after the 60 mm name and fills the rest of the width: 62 + 138 = 200.
    features.detail().field(QStringLiteral("CECHA"), 62, 0, 138).wrap().stretch();
    section("fdbCertyfikaty",
            QStringLiteral("SELECT * FROM qMasCertyfikaty WHERE id_mas_cer = :id_mas"),
            "CERTYFIKATY", {col("Numer", "numer_cer", 40), col("Nazwa", "nazwa_cer", 160)});
    // Newest training first.
    section("fdbSzkolenia",
            QStringLiteral("select * from qMasSzkolenia where id_mas_m2s = :ID_MAS order by "
                           "data_szk desc "),
            "SZKOLENIA",
            {col("Numer", "data_szk", 25), col("", "data_koniec_szk", 25), col("", "nazwa_szk", 60),
             col("", "prowadzacy_szk", 40), col("", "opis_szk", 50)});
    section("fdbLokalizacje",
            QStringLiteral("select * from qMasLokalizacje where id_mas_lok = :ID_MAS "),
            "LOKALIZACJE",
            {col("Stała", "stala_lok", 20), col("Miejsce", "miejsce_lok", 100),
             col("Od", "data_od_lok", 40), col("Do", "data_do_lok", 40)});
    section("fdbPomiary", QStringLiteral("select * from pomiary where id_mas_pom = :ID_MAS "),
            "POMIARY",
            {col("Data pomiaru", "data_pom", 30), col("Data następnego", "data_nast_pom", 30),
             col("Numer protokołu", "nr_protokolu_pom", 40), col("Uwagi", "uwagi_pom", 100)});
    section("fdbPracownicy",
            QStringLiteral("select * from qMasPracownicy where id_mas_p2m = :ID_MAS"), "PRACOWNICY",
            {col("Kod", "kod_pra", 20), col("Nazwisko", "nazwisko_pra", 40),
             col("Imię", "imie_pra", 30), col("Stanowisko", "nazwa_sta", 40),
             col("Obowiązki", "czynnosci_p2m", 70)});
    section("fdbWypadki", QStringLiteral("select * from qMasWypadki where id_mas_wyp = :ID_MAS"),
            "WYPADKI",
            {col("Data", "data_wypadku_wyp", 30), col("Przyczyna", "przyczyna_wyp", 85),
             col("Uwagi", "uwagi_wyp", 85)});
    // The latest planned date comes first, so upcoming inspections stand above past ones.
    section("fdbPrzeglady",
            QStringLiteral("select * from qPrzPrzeglady where id_mas_prz = :ID_MAS order by "
                           "data_nastepnego_prz desc"),
            "PRZEGLĄDY",
            {col("Data oststniego przeglądu", "data_poprz_liczona", 30),
             col("Data planowana", "data_nastepnego_prz", 30),
             col("Wykonawca", "wykonane_prace_prz", 50), col("Firma", "nazwa_knt", 40),
             col("Uwagi", "uwagi_prz", 50)});
    section("fdbNaprawy", QStringLiteral("select * from qMasNaprawy where id_mas_nap = :ID_MAS "),
            "NAPRAWY",
            {col("Data naprawy", "data_naprawy_nap", 24),
             col("Data uszkodzenia", "data_uszkodzenia_nap", 24),
             col("Przyczyny / okolicznosci uszkodzenia", "przyczyna_uszkodzenia_nap", 40),
             col("Rodzaj naprawy", "podjete_srodki_nap", 34), col("Uwagi", "uwagi_nap", 34),
             col("Nazwisko", "nazwisko_pra", 24), col("Imię", "imie_pra", 20)});
    section("fdbCzeWyd", QStringLiteral("select * from qMasWz where  id_mas_pwz = :ID_MAS "),
            "CZĘŚCI WYDANE",
            {col("Kod", "cze_kod_pwz", 22), col("Nazwa", "cze_nazwa_pwz", 40),
             col("Seria", "seria_pwz", 20), col("Wydana ilość", "sztuk_pwz", 20),
             col("Wartość", "wart_netto", 22), col("Data wydania", "data_wz", 26),
             col("Typ wydania", "typ_wz", 20), col("Numer wydania", "numer", 30)});
    section("fdbCzePrzyp", QStringLiteral("SELECT * FROM qMasCzesci WHERE id_mas_m2c = :ID_MAS "),
            "CZĘŚCI PRZYPISANE",
            {col("Kod", "kod_cze", 30), col("Nazwa", "nazwa_cze", 80),
             col("Numer katalogowy", "nr_kat_cze", 40), col("Producent", "nazwa_knt", 50)});
}

// The condition becomes part of the SQL text, so it must be a complete boolean expression on
// columns of qMasMaszyny. The details are opened last because their :ID_MAS comes from the
// machines just read into qMain.
void TfrMasPrn::LoadById(const QString& condition) {
    core::DoSel(
        QStringLiteral("select * from qMasMaszyny where ") + condition + QStringLiteral(" "),
        &qMain);
    OpenDetails();
}

void TfrMasPrn::ShowReport() {
    // After a failed read no preview opens, so a register with lists missing is not presented as a
    // complete one.
    if (!ReadFailed())
        core::ShowPrintPreview(Prepare(), Owner());
}
