/*
 * Lays out the printed employee card and fills it from the database. The constructor fixes the
 * layout once: a page header, a band of captions and values placed down a running offset, and a
 * section with the machines. Values are bound to column names, so LoadById has to supply rows that
 * carry those names: it reads the employee first and opens the machine section after that. The
 * hourly rate is worked out by RateText instead of being bound, because it depends on the user's
 * right.
 */
#include "employees/PracownikPrintFormUnit.h"

#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "employees/PracownicyGui.h"
#include "platform/db/SystemFormats.h"

namespace employees {

using namespace platform::report;

TPracownikPrintForm::TPracownikPrintForm(QWidget* owner) : TfrBazowyPrn(owner, nullptr) {
    setObjectName(QStringLiteral("TPracownikPrintForm"));
    repMain.setJobTitle(QStringLiteral("Pracownik")).setMargins(10);
    repMain.setFont(QFont(QStringLiteral("Arial"), 9));
    repMain.pageHeader().text(QStringLiteral("Pracownik"), 0, 0, 60).size(8);
    repMain.pageHeader().setHeight(8);

    // Labels right-aligned in bold up to 72 mm, values from 74 mm.
    Band& detail = repMain.detail();
    // Running vertical offset in millimetres. Three lines of 6 give 18, the gap makes 22, the
    // fourteen rows end at 106, where the rate goes, and the description starts at 112. A row
    // added to the table shifts everything after it.
    double top = 0;
    // A label grows with its value, so that the lines below move as a whole.
    const auto line = [&](const QString& caption, const QString& field, bool boldValue) {
        detail.text(caption, 0, top, 72).bold().right().wrap().stretch();
        auto value = detail.field(field, 74, top, 0).wrap().stretch();
        if (boldValue)
            value.bold();
        top += 6;
    };
    line(QStringLiteral("Kod Pracownika:"), QStringLiteral("kod_pra"), true);
    line(QStringLiteral("Nazwisko:"), QStringLiteral("nazwisko_pra"), true);
    line(QStringLiteral("Imię:"), QStringLiteral("imie_pra"), true);
    top += 4;
    const std::pair<const char*, const char*> rows[] = {
        {"Stanowisko:", "nazwa_sta"},
        {"Komórka Organizacyjna:", "nazwa_kor"},
        {"Typ:", "nazwa_tpr"},
        {"Data Zatrudnienia:", "data_zatrudnienia_pra"},
        {"Ulica i Nr Domu:", "ulica_pra"},
        {"Kod Pocztowy:", "kod_pocztowy_pra"},
        {"Miejscowość:", "miejscowosc_pra"},
        {"Województwo:", "nazwa_woj"},
        {"Telefon Stacjonarny:", "telefon_stacjonarny_pra"},
        {"Telefon Komórkowy:", "telefon_komorkowy_pra"},
        {"E-mail:", "email_pra"},
        {"NIP:", "nip_pra"},
        {"PESEL:", "pesel_pra"},
        {"Nr Dowodu:", "nr_dowodu_pra"}};
    // Captions hold Polish letters, so they are decoded as UTF-8; the column names are plain
    // ASCII.
    for (const auto& [caption, field] : rows)
        line(QString::fromUtf8(caption), QString::fromLatin1(field), false);
    detail.text(QStringLiteral("Stawka za roboczogodzinę (zł/godz.):"), 0, top, 72)
        .bold()
        .right()
        .wrap()
        .stretch();
    // A function instead of a bound field, so the right is checked for each printed rate and the
    // stored amount is not put on paper without it.
    detail.function([](const BandContext& c) { return RateText(c.data(), c.row()); }, 74, top, 40)
        .name(QStringLiteral("QRDBText18"))
        .right();
    top += 6;
    detail.text(QStringLiteral("Opis:"), 0, top, 72).bold().right();
    detail.field(QStringLiteral("opis_pra"), 74, top, 0, 12).wrap().stretch();

    // DISTINCT prints a machine once when the same machine and activities are assigned twice;
    // different activities give separate rows. The name given here is the key by which setRows
    // fetches the rows below.
    DetailSection& machines =
        AddDetail(QStringLiteral("qPrintPracownikMaszyny"),
                  QStringLiteral("SELECT DISTINCT mas.kod_mas, mas.nazwa_mas, p2m.czynnosci_p2m  "
                                 "FROM maszyny mas, pracownicy pra, pra2mas p2m "
                                 "WHERE mas.id_mas = p2m.id_mas_p2m "
                                 "AND pra.id_pra = p2m.id_pra_p2m "
                                 "AND p2m.id_pra_p2m = :ID_PRA "
                                 "ORDER BY mas.kod_mas"));
    // An employee without machines still gets the heading and one empty row.
    machines.setPrintIfEmpty(true);
    machines.setRows([this](const ReportData&, int row) {
        const ReportData rows = DetailRows(QStringLiteral("qPrintPracownikMaszyny"), row);
        if (rows.rowCount() > 0)
            return rows;
        // One row without cells, under the same column names as the query, so the table columns
        // still find their fields.
        return ReportData({QStringLiteral("kod_mas"), QStringLiteral("nazwa_mas"),
                           QStringLiteral("czynnosci_p2m")},
                          {QStringList()});
    });
    machines.header().setHeight(14);
    machines.header()
        .text(QStringLiteral("Obługiwane maszyny:"), 0, 4, 80)
        .bold()
        .name(QStringLiteral("laMaszyny"))
        .font([] {
            QFont f(QStringLiteral("Arial"), 9);
            f.setUnderline(true);
            return f;
        }());
    // The widths 30 + 70 + 90 add up to the table's 190; change them together.
    machines.addColumns({{QStringLiteral("Kod"), QStringLiteral("kod_mas"), 30},
                         {QStringLiteral("Nazwa"), QStringLiteral("nazwa_mas"), 70},
                         {QStringLiteral("Czynności"), QStringLiteral("czynnosci_p2m"), 90}},
                        190, 0, 10);
}

void TPracownikPrintForm::LoadById(const QString& id) {
    // An id that is no number becomes 0, which keeps the SQL text valid.
    core::DoSel(QStringLiteral("SELECT * FROM qPrintPracownik WHERE id_pra = ") +
                    NumberOr(id, QStringLiteral("0")) + QStringLiteral(" "),
                &qMain);
    OpenDetails();
}

QString TPracownikPrintForm::RateText(const ReportData& data, int row) {
    // Without a main form there is nobody to ask for the right, so the rate is withheld then too.
    if (!core::MainForm || !core::MainForm->HasModuleRight(QStringLiteral("E")))
        return QStringLiteral("(brak uprawnień)");
    double rate = 0;
    data.number(row, QStringLiteral("stawka_rbh_pra"), rate);
    return core::FormatAmount(rate);
}

}  // namespace employees
