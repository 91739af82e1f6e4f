/*
 * Builds the printed card of one inspection or overhaul and feeds it from the database. The
 * constructor lays out the bands once, mostly with functions that fetch their text from the data
 * when the band is printed. LoadInspection sets the variables, runs the main query and opens the
 * details. PrintInspection ties it together: it looks up the machine's location, loads the
 * inspection, sets the location and shows the report, so the data is in place before a band asks
 * for it.
 */
#include "inspections/ufrPrzegladPrint.h"

#include <memory>

#include "core/DomainRules.h"
#include "core/uLogApp.h"

namespace inspections {

using namespace platform::report;

namespace {

// The title and header bands print before the rows: they show the field of the first
// (the only) row.
TextFunction firstRow(const QString& field) {
    // The field name is captured by value because the function is called long after this one has
    // returned. Without a row it gives empty text instead of reading row 0.
    return [field](const BandContext& c) {
        return c.data().rowCount() > 0 ? c.data().text(0, field) : QString();
    };
}

// The flag is judged by its text: empty, "0" and "false" in any letter case mean an inspection,
// anything else, such as "1", "-1" or "True", an overhaul. A report without rows counts as an
// inspection.
bool isOverhaul(const BandContext& c) {
    if (c.data().rowCount() < 1)
        return false;
    const QString value = c.data().text(0, QStringLiteral("remont_prz")).trimmed();
    return !value.isEmpty() && value != QLatin1String("0") &&
           value.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
}

// An inspection's label, or the overhaul's one.
TextFunction kindLabel(const char* inspection, const char* overhaul) {
    // The captions are converted once, here; the choice between them waits until there is a row to
    // ask.
    const QString a = QString::fromUtf8(inspection);
    const QString b = QString::fromUtf8(overhaul);
    return [a, b](const BandContext& c) { return isOverhaul(c) ? b : a; };
}

// Without a UDT inspector (id 1) neither the label nor the name prints.
TextFunction unlessNoInspector(const QString& text, const QString& field) {
    // One function serves both cells of the line: with an empty field it gives the fixed text,
    // otherwise the value of the field. For id "1" both cells are empty; for id "7" they show
    // "Inspektor UDT:" and the name. It reads the band's own row, not row 0 as firstRow does,
    // because it stands in the detail band.
    return [text, field](const BandContext& c) {
        if (c.data().text(c.row(), QStringLiteral("id_udtknt_prz")).trimmed() == QLatin1String("1"))
            return QString();
        return field.isEmpty() ? text : c.data().text(c.row(), field);
    };
}

}  // namespace

// A4 is 210 mm wide and the two margins of 10 leave 190. The label and value widths are made to
// fill that: 47 + 143 in the title, 52 + 138 in the detail band. A wider label needs a narrower
// value and a new value offset.
TfrPrzegladPrint::TfrPrzegladPrint(QWidget* owner) : TfrBazowyPrn(owner, nullptr) {
    setObjectName(QStringLiteral("TfrPrzegladPrint"));
    repMain.setJobTitle(QStringLiteral("Naprawa"))
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(10);
    repMain.setFont(TahomaFont(8));

    Band& title = repMain.title();
    title.setFrame(Frame::bottomLine());
    double y = 1;
    // Adds one line at the running offset y and moves y on, so the order of the calls is the order
    // on paper. A big line takes 6, another one 5: y starts at 1, two big lines follow, and the
    // location stands at 1 + 6 + 6 = 13.
    const auto titled = [&](TextFunction label, TextFunction value, bool big) {
        // The label grows with its value, so that the lines below move as a whole.
        title.function(std::move(label), 0, y, 45).bold().wrap().stretch();
        ItemRef v = title.function(std::move(value), 47, y, 143).wrap().stretch();
        if (big)
            v.bold().size(10);
        y += big ? 6 : 5;
    };
    // Wraps a constant caption as a TextFunction, the form in which titled and pair take their
    // labels.
    const auto fixed = [](const char* text) {
        const QString t = QString::fromUtf8(text);
        return [t](const BandContext&) { return t; };
    };
    titled(fixed("Kod Maszyny:"), firstRow(QStringLiteral("kod_mas")), true);
    titled(fixed("Nazwa Maszyny:"), firstRow(QStringLiteral("nazwa_mas")), true);
    // Not a field of the row: SetLocation supplies this variable, and PrintInspection calls it
    // before the report is shown.
    titled(fixed("Lokalizacja:"), Variable(QStringLiteral("LOKALIZACJA")), false);
    titled(kindLabel("Typ Przeglądu:", "Typ remontu:"), firstRow(QStringLiteral("nazwa_tprz")),
           false);
    titled(fixed("Numer fabryczny:"), firstRow(QStringLiteral("nr_fabryczny_mas")), false);
    titled(fixed("Numer inwentarzowy:"), firstRow(QStringLiteral("nr_inwentarzowy_mas")), false);
    // For these two lines the label varies as well; LoadInspection fills both variables from
    // core::ExtraFieldName.
    titled(Variable(QStringLiteral("DOD_MAS1")), firstRow(QStringLiteral("dod_mas1")), true);
    titled(Variable(QStringLiteral("DOD_MAS2")), firstRow(QStringLiteral("dod_mas2")), true);

    Band& header = repMain.pageHeader();
    header.function(kindLabel("Przegląd nr:", "Remont nr:"), 0, 0, 45).bold().size(10);
    header.function(firstRow(QStringLiteral("id_prz")), 47, 0, 143).bold().size(10);

    Band& detail = repMain.detail();
    // The offset starts anew because positions count from the top of each band.
    y = 2;
    // Does for the detail band what titled does for the title, with a step of 5. With decimals
    // left at -1 the field's format is not touched; the costs pass 2.
    const auto pair = [&](TextFunction label, const char* field, int decimals = -1) {
        detail.function(std::move(label), 0, y, 50).bold().wrap().stretch();
        ItemRef v = detail.field(QString::fromLatin1(field), 52, y, 138).wrap().stretch();
        if (decimals >= 0)
            v.decimals(decimals);
        y += 5;
    };
    pair(fixed("Data ost. przeglądu/remontu:"), "data_max_prz");
    pair(fixed("Data poprz. przeglądu/remontu:"), "data_poprz_liczona");
    pair(kindLabel("Planowana data przeglądu:", "Planowana data remontu:"), "data_nastepnego_prz");
    pair(fixed("Data wykonania:"), "data_wyk_prz");
    pair(fixed("Dopuszczenie:"), "dopuszczenie_prz");
    pair(fixed("Firma Wykonująca: "), "nazwa_knt");
    pair(fixed("Wykonawcy:"), "wykonawcy_prz");
    // Written out instead of using pair, because here the value is a function too and not a plain
    // field. The line keeps its 5 of height even when both cells come out empty, so the lines
    // below do not move.
    detail.function(unlessNoInspector(QStringLiteral("Inspektor UDT:"), QString()), 0, y, 50)
        .bold()
        .wrap()
        .stretch();
    detail.function(unlessNoInspector(QString(), QStringLiteral("Nazwa_udtknt")), 52, y, 138)
        .wrap()
        .stretch();
    y += 5;
    pair(kindLabel("Czas przeglądu:", "Czas remontu:"), "czas_prz2");
    pair(fixed("Czas przestoju:"), "czas_pos_prz2");
    pair(kindLabel("Koszt przeglądu:", "Koszt remontu:"), "koszt_prz", 2);
    pair(fixed("Koszt części:"), "koszt_czesci_prz", 2);
    pair(fixed("Koszt robocizny:"), "koszt_rob_prz", 2);
    pair(fixed("Koszt mediów:"), "KOSZT_MED_PRZ", 2);
    // Fourteen lines of 5 from offset 2 bring y to 72, so the band is 74 high. A further pair
    // above enlarges it without a change here.
    detail.setHeight(y + 2);

    // The texts under the row, each as tall as it needs; empty sections keep the spacing.
    const auto text = [this](const char* caption, const char* field) {
        DetailSection& section = repMain.addDetail(QString::fromLatin1(field));
        const QString name = QString::fromLatin1(field);
        // Cuts a single field out of the master row as a data set of one column and one row, so
        // the section has exactly one row to print for each master row, even when the text is
        // empty.
        section.setRows([name](const ReportData& master, int row) {
            return ReportData(QStringList{name}, {QStringList{master.text(row, name)}});
        });
        Band& band = section.detail();
        if (caption) {
            band.text(QString::fromUtf8(caption), 0, 1, 50).bold().wrap().stretch();
            band.field(name, 52, 1, 138).wrap().stretch();
        } else {
            // Without a caption the section is only a spacer: a blank band 4 high that shows
            // nothing of its field.
            band.setHeight(4);
        }
    };
    text("Zakres:", "zakres_prz");
    text("Wykonane prace:", "wykonane_prace_prz");
    text(nullptr, "odstep1");
    text("Zalecenia:", "uwagi_prz");
    text(nullptr, "odstep2");
    text("Wymagane naprawy:", "wymagane_naprawy_prz");

    // Defines the parts table: reservations of kind 'P' that were issued (WYDANE_REZ = 'TAK')
    // under this inspection's number. The query is opened by OpenDetails in LoadInspection.
    DetailSection& parts = AddDetail(
        QStringLiteral("qSzc"), QStringLiteral("select * from qRezerwacje2 where typ_rez = 'P' AND "
                                               "WYDANE_REZ = 'TAK' and id_napprz_rez = :ID_PRZ "));
    // An inspection without parts still gets the caption and the section, instead of a gap the
    // reader would have to interpret.
    parts.setPrintIfEmpty(true);
    parts.header().text(QStringLiteral("Części użyte:"), 0, 2, 60).bold();
    // The widths add up to the 190 given below: 25 + 60 + 35 + 20 + 20 + 30. Widening one column
    // means narrowing another.
    parts.addColumns({{QStringLiteral("Kod części"), QStringLiteral("kod_cze"), 25},
                      {QStringLiteral("Nazwa części"), QStringLiteral("nazwa_cze"), 60},
                      {QStringLiteral("Numer katalogowy"), QStringLiteral("nr_kat_cze"), 35},
                      {QStringLiteral("Ilość"), QStringLiteral("sztuk_rez"), 20, Qt::AlignRight},
                      {QStringLiteral("Jednostka"), QStringLiteral("jednostka_cze"), 20},
                      {QStringLiteral("Wartość"), QStringLiteral("wart_netto_licz"), 30,
                       Qt::AlignRight, std::nullopt, 2}},
                     190, 0, 7);

    Band& footer = repMain.pageFooter();
    footer.setHeight(12);
    // Two signature places side by side, each a row of dots with its caption 3 below. The right
    // one starts at 120 and is 70 wide, so it ends at the edge of the 190.
    footer.text(QString(31, QLatin1Char('.')), 0, 2, 70).size(6);
    footer.text(QStringLiteral("Podpis osoby wykonującej przegląd"), 0, 5, 70).size(6);
    footer.text(QString(33, QLatin1Char('.')), 120, 2, 70).size(6);
    footer.text(QStringLiteral("Podpis osoby zatwierdzającej przegląd"), 120, 5, 70).size(6);
}

// The id reaches the statement only as a number: " 15 " becomes 15, and text that is no number
// becomes 0.
void TfrPrzegladPrint::LoadInspection(const QString& id) {
    SetVariable(QStringLiteral("DOD_MAS1"), core::ExtraFieldName(QStringLiteral("DOD_MAS1")));
    SetVariable(QStringLiteral("DOD_MAS2"), core::ExtraFieldName(QStringLiteral("DOD_MAS2")));
    // The five performers joined by two blanks, an empty one as empty text.
    core::DoSel(
        QStringLiteral("select qPrzPrzeglady.*, wykonawca_prz & '  ' & wykonawca2_prz & "
                       "'  ' & wykonawca3_prz & '  ' & wykonawca4_prz & '  ' & "
                       "wykonawca5_prz as wykonawcy_prz from qPrzPrzeglady where id_prz = ") +
            QString::number(id.trimmed().toLongLong()) + QLatin1Char(' '),
        &qMain);
    // Must follow the main query, since the details depend on its row: the text sections are cut
    // from it and the parts query asks for its ID_PRZ.
    OpenDetails();
}

void PrintInspection(const QString& id, QWidget* owner) {
    core::TStringMap row;
    // This read of the plain table serves the location only: it yields the machine's id, while the
    // card's own data comes from LoadInspection.
    core::SelectToMap(&row, QStringLiteral(" select * from przeglady where id_prz = ") +
                                QString::number(id.trimmed().toLongLong()) + QLatin1Char(' '));
    const QString location =
        core::CurrentLocationName(core::PeekMapValue(&row, QStringLiteral("ID_MAS_PRZ")));
    // Owned here although it is given an owner widget: the form is deleted when this function
    // ends, so ShowReport must not return while the preview still needs it.
    const auto print = std::make_unique<TfrPrzegladPrint>(owner);
    print->LoadInspection(id);
    print->SetLocation(location);
    print->ShowReport();
}

}  // namespace inspections
