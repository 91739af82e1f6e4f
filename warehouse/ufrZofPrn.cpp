/*
 * Holds the request for quotation and the helpers that the purchase order print uses as well. The
 * layout helpers place the parties, remarks and footer while a print is constructed, before any
 * order is known, so they bind texts to field names, variables and named items. LoadOrder later
 * fills these from one order: it opens the main query and the details, copies the row into a map
 * and sets the variables from it. The names used in the layout and in the loading therefore have
 * to match. The map it returns lets each print read its own flags.
 */
#include "warehouse/ufrZofPrn.h"

#include "core/uLogApp.h"
#include "warehouse/ItemsPrint.h"

using namespace platform::report;

namespace warehouse {

namespace {

const QString kItems = QStringLiteral("PozZam");

// Trimming makes a column of blanks count as empty in the checks below.
QString trimmed(const core::TStringMap& order, const char* column) {
    return core::PeekMapValue(&order, QLatin1String(column)).trimmed();
}

// Reads a code that may arrive as a decimal, cutting the fraction: "2,00" gives 2. Empty or
// unreadable text gives 0, which the callers treat as no choice.
int wholeNumber(const QString& text) {
    bool ok = false;
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? static_cast<int>(value) : 0;
}

// A line of a block: the caption variable and the column's value.
TextFunction captionAndValue(TfrBazowyPrn& print, const QString& variable, const QString& field) {
    // The returned function keeps copies of the caption function and the field name, because it is
    // called at print time, long after these arguments are gone.
    const TextFunction caption = print.Variable(variable);
    return [caption, field](const BandContext& row) { return caption(row) + row.text(field); };
}

}  // namespace

// Accepts both forms a flag may take as text: "True" in any letter case, or a number other than 0.
// So "true", "1" and "-1" are set, while "0", an empty value and other words are not.
bool OrderFlag(const core::TStringMap& order, const char* column) {
    const QString value = trimmed(order, column);
    if (value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = QString(value).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok && number != 0;
}

// Turns the order's columns into ready texts for the variables placed by LayOutOrderParties. Each
// variable is set on every call, to an empty text if need be, so nothing remains from an order
// loaded before.
void SetOrderVariables(TfrBazowyPrn& print, const core::TStringMap& order) {
    // The caption goes in only together with a value, so an empty column leaves no bare caption on
    // the page.
    const auto prefixed = [&](const char* caption, const char* column) {
        const QString value = trimmed(order, column);
        return value.isEmpty() ? QString() : QString::fromUtf8(caption) + value;
    };
    print.SetVariable(QStringLiteral("DO_OFERTY_ZAM"), prefixed("Do oferty: ", "DO_OFERY_ZAM"));
    print.SetVariable(QStringLiteral("TERMIN_DOSTAWY_ZAM"),
                      prefixed("Termin dostawy: ", "TERMIN_DOSTAWY_ZAM"));
    const QString payments[] = {QString(), QStringLiteral("Forma płatności: Gotówka"),
                                QStringLiteral("Forma płatności: Przelew"),
                                QStringLiteral("Forma płatności: Przelew na podstawie Faktury "
                                               "Pro-Forma")};
    const int payment = wholeNumber(trimmed(order, "FORMA_PLATNOSCI_ZAM"));
    // The range check also guards the array index: 2 picks the transfer text, while 0, 4 or a
    // negative code gives an empty line.
    print.SetVariable(QStringLiteral("FORMA_PLATNOSCI_ZAM"),
                      payment >= 1 && payment <= 3 ? payments[payment] : QString());
    const int cost = wholeNumber(trimmed(order, "NA_KOSZT_ZAM"));
    print.SetVariable(QStringLiteral("NA_KOSZT_ZAM"),
                      cost == 1   ? QStringLiteral("Dostawa towaru na koszt: Dostawcy")
                      : cost == 2 ? QStringLiteral("Dostawa towaru na koszt: Odbiorcy")
                                  : QString());
    print.SetVariable(QStringLiteral("PLATNOSC_DNI_ZAM"),
                      prefixed("Termin płatności (dni): ", "PLATNOSC_DNI_ZAM"));
    // These variables hold the caption alone, because captionAndValue adds the column's value from
    // the row at print time. Putting the value in here too would print it twice. One name serves
    // as both variable and column.
    const std::pair<const char*, const char*> labels[] = {
        {"FIRMA_NIP_ZAM", "NIP: "},
        {"FIRMA_KRS_ZAM", "KRS: "},
        {"FIRMA_SAD_ZAM", "Sąd Rejonowy: "},
        {"FIRMA_KAPITAL_ZAM", "Kapiał zakładowy: "},
        {"DOSTAWCA_NIP_ZAM", "NIP: "},
        {"DOSTAWCA_KRS_ZAM", "KRS: "},
        {"DOSTAWCA_SAD_ZAM", "Sąd rejonowy: "},
        {"DOSTAWCA_KAPITAL_ZAM", "Kapitał zakładowy: "},
        {"DOSTAWCA_TEL_ZAM", "Telefon: "},
        {"DOSTAWCA_FAX_ZAM", "Fax: "},
        {"DOSTAWCA_OSOBA_ZAM", "Osoba kontaktowa: "}};
    for (const auto& [variable, caption] : labels)
        print.SetVariable(QLatin1String(variable), trimmed(order, variable).isEmpty()
                                                       ? QString()
                                                       : QString::fromUtf8(caption));
}

// Places four blocks in two columns, with the lower pair starting under the longer of the upper
// two. The variables and fields need no values yet, as they are read when the band prints.
void LayOutOrderParties(TfrBazowyPrn& print, Band& band, double top) {
    const double line = 5;
    QFont heading(QStringLiteral("Arial"), 10);
    heading.setBold(true);
    heading.setUnderline(true);
    band.text(QStringLiteral("Zamawiający"), 0, top, 95).font(heading);
    band.text(QStringLiteral("Dostawca"), 102, top, 88).font(heading);
    double y = top + 6;
    for (const char* field : {"firma_nazwa", "firma_adr_zam", "firma_miasto_zam"}) {
        band.field(QLatin1String(field), 0, y, 95).wrap().stretch();
        y += line;
    }
    for (const char* field :
         {"FIRMA_NIP_ZAM", "FIRMA_KRS_ZAM", "FIRMA_SAD_ZAM", "FIRMA_KAPITAL_ZAM"}) {
        band.function(captionAndValue(print, QLatin1String(field), QLatin1String(field)), 0, y, 95)
            .wrap()
            .stretch();
        y += line;
    }
    // The right column has its own position, since it has nine lines against seven on the left.
    double ys = top + 6;
    for (const char* field : {"dostawca_nazwa_zam", "dostawca_adres_zam"}) {
        band.field(QLatin1String(field), 102, ys, 88).wrap().stretch();
        ys += line;
    }
    for (const char* field :
         {"DOSTAWCA_NIP_ZAM", "DOSTAWCA_KRS_ZAM", "DOSTAWCA_SAD_ZAM", "DOSTAWCA_KAPITAL_ZAM",
          "DOSTAWCA_TEL_ZAM", "DOSTAWCA_FAX_ZAM", "DOSTAWCA_OSOBA_ZAM"}) {
        band.function(captionAndValue(print, QLatin1String(field), QLatin1String(field)), 102, ys,
                      88)
            .wrap()
            .stretch();
        ys += line;
    }
    // With top 16 both columns start at 22; the left ends at 57 and the right at 67, so the lower
    // headings stand at 70 and their lines begin at 76.
    double below = std::max(y, ys) + 3;
    band.text(QStringLiteral("Ares dostawy"), 0, below, 95).font(heading);
    band.text(QStringLiteral("Informacje dodatkowe"), 102, below, 88).font(heading);
    y = below + 6;
    for (const char* field : {"adrd_nazwa_zam", "adrd_adres_zam", "adrd_misato_zam"}) {
        band.field(QLatin1String(field), 0, y, 95).wrap().stretch();
        y += line;
    }
    ys = below + 6;
    for (const char* variable : {"DO_OFERTY_ZAM", "TERMIN_DOSTAWY_ZAM", "NA_KOSZT_ZAM",
                                 "FORMA_PLATNOSCI_ZAM", "PLATNOSC_DNI_ZAM"}) {
        // These variables already contain caption and value, so they are printed as they are.
        band.function(print.Variable(QLatin1String(variable)), 102, ys, 88).wrap().stretch();
        ys += line;
    }
}

// Adds the remarks as a further part of the report, so a caller that wants them last has to call
// this after adding its other parts. The names "uwagi" and "stopka" are how LoadOrder finds the
// two items again.
void LayOutOrderRemarksAndFooter(TfrBazowyPrn& print, const std::function<bool()>& visible) {
    Band& remarks = print.repMain.addPart(QStringLiteral("MasterUwg"));
    QFont heading(QStringLiteral("Arial"), 10);
    heading.setBold(true);
    heading.setUnderline(true);
    remarks.text(QStringLiteral("Uwagi"), 0, 3, 0).font(heading);
    remarks.text(QString(), 0, 9, 0).wrap().stretch().name(QStringLiteral("uwagi"));
    // The callback is kept by value and asked at print time, when the caller's flag has been
    // loaded.
    remarks.setBeforePrint([visible](BandContext&) { return visible(); });
    print.repMain.pageFooter()
        .pageNumber(0, 2, 0, QStringLiteral("str.%1 z %2"))
        .size(8)
        .right()
        .name(QStringLiteral("stopka"));
}

// Loads the order with the given id into the print and returns its row as a map, which stays empty
// when no row is found. The layout must exist by then, because the footer and remarks are looked
// up by name.
core::TStringMap LoadOrder(TfrBazowyPrn& print, const QString& id) {
    // An id that SqlId turns into nothing becomes 0, which keeps the where clause complete.
    const QString key = core::SqlId(id).isEmpty() ? QStringLiteral("0") : core::SqlId(id);
    core::DoSel(
        QStringLiteral(" select * from qZamowienia where id_zam = ") + key + QStringLiteral(" "),
        &print.qMain);
    // The items' query has the parameter :ID_ZAM, so the details are opened only once the main
    // query has run.
    print.OpenDetails();
    core::TStringMap order;
    if (print.qMain.isActive() && !print.qMain.eof())
        core::RecordToMap(print.qMain, &order);
    // The footer: "<number>  str.<page> z <pages>".
    if (Item* footer = print.repMain.pageFooter().item(QStringLiteral("stopka")))
        footer->text = core::PeekMapValue(&order, QStringLiteral("NUMER_ZAM")) +
                       QStringLiteral("  str.%1 z %2");
    const bool remarks = OrderFlag(order, "DRUKUJ_UWAGI_ZAM");
    print.SetMemoText(
        QStringLiteral("uwagi"),
        remarks ? core::PeekMapValue(&order, QStringLiteral("UWAGI_ZAM")).trimmed() : QString());
    SetOrderVariables(print, order);
    return order;
}

TfrZofPrn::TfrZofPrn(QWidget* owner, core::TStringMap* params) : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrZofPrn"));
    SetUpDocumentPage(repMain, QStringLiteral("Zapytanie ofertowe"));
    Band& master = repMain.detail();
    master.text(QStringLiteral("Zapytanie ofertowe "), 0, 0, 0)
        .size(16)
        .center()
        .name(QStringLiteral("Memo1"));
    master.field(QStringLiteral("data_zam"), 157, 10, 33).right();
    LayOutOrderParties(*this, master, 16);

    DetailSection& items = AddItemsSection(
        *this, kItems,
        QStringLiteral(" select pozycje_zam.*, czesci.jednostka_cze from pozycje_zam "
                       "left join czesci on pozycje_zam.id_cze_poz = czesci.id_cze "
                       "where id_zam_poz = :ID_ZAM "));
    items.header().text(QStringLiteral("Pozycje zapytania ofertowego"), 0, 4, 0).bold().center();
    struct Column {
        const char* title;
        double width;
    };
    // The widths add up to 189, the length of the line under the titles. The columns start at 0,
    // 26, 108, 137 and 149.
    const Column columns[] = {{"Kod części", 26},
                              {"Nazwa", 82},
                              {"Numer katalogowy", 29},
                              {"Ilość", 12},
                              {"Producent", 40}};
    double x = 0;
    for (const Column& c : columns) {
        items.header().text(QString::fromUtf8(c.title), x, 10, c.width).bold().center().wrap();
        x += c.width;
    }
    items.header().line(0, 15, 189, 15);
    x = 0;
    // Runs parallel to the columns above and must keep their order and number. The null entry
    // marks the quantity, which is no single field but is joined with the unit below.
    const char* fields[] = {"cze_kod_poz", "cze_nazwa_poz", "cze_numer_kat_poz", nullptr,
                            "pro_nazwa_poz"};
    for (int i = 0; i < 5; ++i) {
        if (fields[i])
            items.detail()
                .field(QLatin1String(fields[i]), x, 0, columns[i].width)
                .center()
                .wrap()
                .stretch();
        else
            items.detail()
                .function(
                    [](const BandContext& row) {
                        return row.text(QStringLiteral("sztuk_poz")) + QStringLiteral(" ") +
                               row.text(QStringLiteral("jednostka_cze"));
                    },
                    x, 0, columns[i].width)
                .center()
                .wrap()
                .stretch();
        x += columns[i].width;
    }

    Band& issuer = repMain.addPart(QStringLiteral("Wystawil"));
    issuer.text(QStringLiteral("........................................"), 120, 8, 70).center();
    issuer
        .function(
            [](const BandContext& row) {
                return QStringLiteral("Wystawił: ") + row.text(QStringLiteral("wystawil_zam"));
            },
            120, 12, 70)
        .size(8)
        .center()
        .wrap()
        .stretch();
    // The acceptance boxes never print on a request for quotation.
    LayOutOrderRemarksAndFooter(*this, [this] { return m_remarks; });
}

// Takes only the remarks flag from the order, as this layout has no acceptance band to switch. The
// flag has to be set before printing, when the remarks band asks for it.
void TfrZofPrn::LoadById(const QString& id) {
    const core::TStringMap order = LoadOrder(*this, id);
    m_remarks = OrderFlag(order, "DRUKUJ_UWAGI_ZAM");
}

}  // namespace warehouse
