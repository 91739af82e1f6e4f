/*
 * Lays out and previews a printed report on employees. The constructor describes the layout once:
 * a master band with a table of personal data, then six detail sections, each with its own query
 * bound to the employee through :ID_PRA. LoadForEmployees reads the chosen employees into qMain
 * and then opens the sections' queries. ShowForEmployees does the same and goes on to the preview
 * if the reading succeeded.
 */
#include "employees/ufrPraPrn.h"

#include "core/uLogApp.h"
#include "employees/PracownicyGui.h"
#include "platform/report/ReportDocument.h"

namespace employees {

using namespace platform::report;

namespace {

// A section's title over framed, centred column captions and framed cells that grow to
// the tallest of their row.
void layOutSection(DetailSection& section, const QString& title, const QList<Column>& columns) {
    // An employee without rows here still gets the title and the captions, which shows that there
    // is nothing to list.
    section.setPrintIfEmpty(true);
    section.header().text(title, 0, 3, 0).bold().size(10);
    section.addColumns(columns, 200, 0, 9);
    // The title lies in the same header as the captions, so the "head:" prefix picks out the
    // captions and leaves the title unframed. The loop must follow addColumns, as it only reaches
    // items that already exist.
    for (Item& item : section.header().items()) {
        if (item.name.startsWith(QLatin1String("head:"))) {
            item.frame = Frame::all();
            item.alignment = Qt::AlignHCenter | Qt::AlignTop;
        }
    }
    // Long text wraps and makes its cell taller; stretch lets the other cells of the row follow,
    // so their frames end at one height.
    for (Item& item : section.detail().items()) {
        item.frame = Frame::all();
        item.stretch = true;
        item.wordWrap = true;
    }
}

}  // namespace

TfrPraPrn::TfrPraPrn(QWidget* owner) : TfrBazowyPrn(owner, nullptr) {
    setObjectName(QStringLiteral("TfrPraPrn"));
    repMain.setJobTitle(QStringLiteral("Pracownicy")).setMargins(5);
    repMain.setFont(QFont(QStringLiteral("Arial"), 8));
    // Every employee starts a new page.
    repMain.addGroup(QStringLiteral("id_pra")).setNewPage(true);

    Band& master = repMain.detail();
    master.text(QStringLiteral("Dane pracownika:"), 0, 0, 0).bold().size(11);
    // Rows start at 8, under the heading, and step by 5: the ten rows begin at 8, 13 and so on up
    // to 53. A row added to the table needs no other change.
    double top = 8;
    // Each pair is a caption and the field it shows. Captions hold Polish letters and are read as
    // UTF-8, field names as Latin-1, so a field name has to stay plain ASCII.
    const std::pair<const char*, const char*> rows[] = {
        {"Kod pracownika", "kod_pra"},
        {"Imię pracownika", "imie_pra"},
        {"Nazwisko pracownika", "nazwisko_pra"},
        {"Stanowisko", "nazwa_sta"},
        {"Typ pracownika", "nazwa_tpr"},
        {"Komórka", "nazwa_kor"},
        {"Data zatrudnienia", "data_zatrudnienia_pra"},
        {"Status", "status_txt"},
        {"Rodzaj zatrudnienia", "NAZWA_RZT"},
        {"Data ustania stosunku pracy", "DATA_ZWOLNIENIA"}};
    for (const auto& [caption, field] : rows) {
        // The caption's cell grows with its value's, so that both end level.
        master.text(QString::fromUtf8(caption), 0, top, 50)
            .bold()
            .frame(Frame::all())
            .wrap()
            .stretch();
        // The value begins at 50, where the caption's width ends, so the two frames meet and form
        // a table 150 wide.
        master.field(QString::fromLatin1(field), 50, top, 100).frame(Frame::all()).wrap().stretch();
        top += 5;
    }

    // The column widths of a section add up to between 180 and 190, here 25 + 60 + 100 = 185.
    // Widening one column means narrowing another to keep the sections about equally wide.
    layOutSection(
        AddDetail(QStringLiteral("fdbUpr"),
                  QStringLiteral("select * from qPraUprawnienia where id_pra_upr = :ID_PRA")),
        QStringLiteral("Uprawnienia:"),
        {{QStringLiteral("Data wygaśnięcia"), QStringLiteral("data_wygasniecia_upr"), 25,
          Qt::AlignHCenter},
         {QStringLiteral("Nazwa uprawnienia"), QStringLiteral("nazwa_upr"), 60},
         {QStringLiteral("Opis"), QStringLiteral("opis_upr"), 100}});
    // Trainings, like the notifications further down, are sorted by date with the oldest first;
    // the other sections' queries name no order.
    layOutSection(AddDetail(QStringLiteral("fdbSzk"),
                            QStringLiteral("select * from qPraSzkolenia WHERE id_pra_p2s = "
                                           ":ID_PRA order by data_szk")),
                  QStringLiteral("Szkolenia:"),
                  {{QStringLiteral("Data"), QStringLiteral("data_szk"), 20},
                   {QStringLiteral("Prowadzący"), QStringLiteral("prowadzacy_szk"), 40},
                   {QStringLiteral("Nazwa"), QStringLiteral("nazwa_szk"), 50},
                   {QStringLiteral("Opis"), QStringLiteral("opis_szk"), 80}});
    layOutSection(AddDetail(QStringLiteral("fdbMasz"),
                            QStringLiteral("select * From qPraMaszyny Where id_pra_p2m = :ID_PRA")),
                  QStringLiteral("Maszyny:"),
                  {{QStringLiteral("Kod"), QStringLiteral("kod_mas"), 25},
                   {QStringLiteral("Nazwa"), QStringLiteral("nazwa_mas"), 55},
                   {QStringLiteral("Obowiązki"), QStringLiteral("czynnosci_p2m"), 55},
                   {QStringLiteral("Uwagi"), QStringLiteral("uwagi_p2m"), 55}});
    layOutSection(AddDetail(QStringLiteral("fdbPow"),
                            QStringLiteral("select * from qPraPowiadomienia where id_pra_p2p = "
                                           ":ID_PRA order by data_zdarzenia_pow")),
                  QStringLiteral("Powiadomienia:"),
                  {{QStringLiteral("Data"), QStringLiteral("data_zdarzenia_pow"), 25},
                   {QStringLiteral("Opis"), QStringLiteral("opis_pow"), 120},
                   {QStringLiteral("Status"), QStringLiteral("nazwa_spo"), 40}});
    layOutSection(
        AddDetail(QStringLiteral("fdbWyp"),
                  QStringLiteral("select * from qWypPraKnt  where  id_pra_wyp = :ID_PRA ")),
        QStringLiteral("Wypożyczenia:"),
        {{QStringLiteral("Data wypożyczenia"), QStringLiteral("DATA_WYD_WYP"), 30},
         {QStringLiteral("Kod maszyny"), QStringLiteral("kod_mas"), 35},
         {QStringLiteral("Nazwa maszyny"), QStringLiteral("nazwa_mas"), 70},
         {QStringLiteral("Lokalizacja"), QStringLiteral("NAZWA_MIE"), 50}});
    // Uses the view that the examinations list shows as well, so a change to its columns, such as
    // zdolny_txt, affects both. The employee is linked by FK_PRC here.
    layOutSection(
        AddDetail(QStringLiteral("fdbBad"),
                  QStringLiteral("select * from qBadania  where FK_PRC = :ID_PRA ")),
        QStringLiteral("Badania:"),
        {{QStringLiteral("Nazwa"), QStringLiteral("NAZWA"), 40},
         {QStringLiteral("Opis"), QStringLiteral("OPIS"), 60},
         {QStringLiteral("Data badania"), QStringLiteral("DATA"), 25},
         {QStringLiteral("Data następnego badania"), QStringLiteral("DATA_NASTEPNEGO"), 30},
         {QStringLiteral("Zdolny do pracy"), QStringLiteral("zdolny_txt"), 25}});
}

// The condition is put after "where" as it stands, so it must be a complete expression and not
// empty: "id_pra = 7" gives a query for that one employee.
void TfrPraPrn::LoadForEmployees(const QString& condition) {
    core::DoSel(
        QStringLiteral(" select * from qPraPracownicy where  ") + condition + QStringLiteral("  "),
        &qMain);
    // Comes after the employees are read, because the sections' queries depend on the ID_PRA of an
    // employee in qMain.
    OpenDetails();
}

// Only a failed read stops the preview; a condition that matches no employee still reaches it.
void TfrPraPrn::ShowForEmployees(const QString& condition) {
    LoadForEmployees(condition);
    // Rows that could not be read (told) are not shown as an empty print.
    if (!ReadFailed())
        ShowPrintPreview(Prepare(), Owner());
}

}  // namespace employees
