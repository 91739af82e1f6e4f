/*
 * Builds two printed reports for a period, a summary and a balance, from database queries. Each
 * has its own Set, which holds the pages with their reports, the sections by band name and the
 * memos by name. The Show methods run the Build methods through build(), which stops on database
 * failures. A Build method first creates the pages, then fills the memo texts, and last calls
 * layOut, which works out the memos and joins the visible pages into one document. This order must
 * be kept, since a memo can be set only once its page exists and takes effect only if set before
 * layOut. For the summary, the choices in ElementTree are applied just before the layout.
 */
#include "documents/ufrPrints.h"

#include <QDateTime>
#include <QRegularExpression>

#include "core/CompanyData.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/report/ReportOutput.h"

namespace documents {

namespace {

using platform::report::Band;
using platform::report::Column;
using platform::report::Report;

// The fields shown as dates ("dd.MM.yyyy") in the columns.
const QStringList kDateFields = {QStringLiteral("data_naprawy_nap"), QStringLiteral("data_wyk_prz"),
                                 QStringLiteral("data_wypadku_wyp"), QStringLiteral("data")};

// Runs a query and rewrites the columns named in kDateFields as text, so "2024-03-05 10:00"
// becomes "05.03.2024". The pattern is tied only to the start of the value, which drops a time
// part; a value that does not match, such as an empty one, stays as it was.
platform::db::ResultSet read(const QString& sql) {
    platform::db::ResultSet rows = core::DMMaszyny->ADOConnection.select(sql);
    static const QRegularExpression isoDate(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    for (int c = 0; c < rows.names.size(); ++c) {
        if (!kDateFields.contains(rows.names.at(c), Qt::CaseInsensitive))
            continue;
        // The column now holds text, so its kind and declared type must stop saying otherwise.
        // Both lists are checked for length, as they may be shorter than the list of names.
        if (static_cast<size_t>(c) < rows.kinds.size())
            rows.kinds[static_cast<size_t>(c)] = platform::db::ColumnKind::Text;
        if (static_cast<size_t>(c) < static_cast<size_t>(rows.declaredTypes.size()))
            rows.declaredTypes[c] = QString();
        for (auto& row : rows.rows) {
            const auto m = isoDate.match(row.at(static_cast<size_t>(c)).toString());
            if (m.hasMatch())
                row.set(static_cast<size_t>(c), m.captured(3) + QLatin1Char('.') + m.captured(2) +
                                                    QLatin1Char('.') + m.captured(1));
        }
    }
    return rows;
}

// Costs and values print with two decimals.
Column money(const char* title, const char* field) {
    // The empty optional leaves the column without a total; the "summed" columns further down are
    // the counterpart with one.
    return Column(QString::fromUtf8(title), QLatin1String(field), 14, Qt::AlignRight, std::nullopt,
                  2);
}
Column text(const char* title, const char* field, double width = 16) {
    return Column(QString::fromUtf8(title), QLatin1String(field), width);
}

// Three lines for the memo "meFirma": the name, the street, and KOD with MIASTO on the last one.
QString companyBlock() {
    core::TStringMap map;
    core::FillCompanyMap(map);
    const QChar lf(QLatin1Char('\n'));
    return map[QStringLiteral("NAZWA")] + lf + map[QStringLiteral("ULICA")] + lf +
           map[QStringLiteral("KOD")] + QLatin1Char(' ') + map[QStringLiteral("MIASTO")];
}

// Reads one value of a one-row query as text; the key must be the name the query gives to its
// column. A failed read is not reported here: build() notices it and drops the whole document.
QString countOf(const QString& sql, const QString& key) {
    core::TStringMap row;
    core::SelectToMap(&row, sql);
    return core::PeekMapValue(&row, key);
}

}  // namespace

TfrPrints::TfrPrints(QWidget* owner) : m_owner(owner) {}

// Adds one report to the page and registers its detail band in the set under bandName. The rows go
// to two places: into the report, which prints them, and into the section, where layOut needs them
// to work out the memos. An empty title adds no heading, which lets the caller arrange the title
// band itself.
Report& TfrPrints::addReport(Set& set, Page& page, const QString& title, const QString& bandName,
                             const QString& dataSet, const platform::db::ResultSet& rows,
                             const QList<Column>& columns) {
    Report& report = page.reports.emplace_back();
    report.setJobTitle(QStringLiteral("Zestawienie"))
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(10);
    report.setData(platform::report::ReportData(rows));
    if (!title.isEmpty())
        report.title().text(title, 0, 4, 0).size(12).bold().name(QStringLiteral("title"));
    report.addColumns(columns);
    report.pageFooter().pageNumber(0, 2, 0).center();
    Section& section = set.bands[bandName];
    section.dataSet = dataSet;
    section.rows = rows;
    // The set keeps a plain pointer into the page's report and uses it until layOut, so reports
    // must keep their addresses while further pages and reports are added.
    section.band = &report.detail();
    return report;
}

// Places an empty text in the band and records it in the set under its name. The text itself comes
// later through setMemo and is worked out only in layOut. Names must be unique within a set, as a
// second memo of the same name would take over the entry of the first.
void TfrPrints::addMemo(Set& set, Band& band, const QString& name, double top, bool centred) {
    platform::report::ItemRef item = band.text(QString(), 0, top, 0);
    item.name(name).wrap().stretch().size(10);
    if (centred)
        item.center().bold().size(12);
    set.memos[name].item = band.item(name);
}

// Starts from an empty set, so a second summary does not add to the pages of the first or keep its
// hidden bands. The queries run while the pages are being added, and the pages print in the order
// in which they are added here.
void TfrPrints::buildSummaryPages(const PeriodParams& p) {
    m_main = Set();
    const auto page = [this](const char* name) -> Page& {
        Page& added = m_main.pages.emplace_back();
        added.name = QLatin1String(name);
        return added;
    };
    // Turns a query name into the statement for the period and reads it at once.
    const auto rows = [&p](const char* query) {
        return read(SummaryStatement(QLatin1String(query), p));
    };

    Page& mas = page("pageMas");
    Report& masReport = addReport(
        m_main, mas, QString(), QStringLiteral("bMas"), QStringLiteral("fdsMas"), rows("qMas"),
        // Wide enough for "inwentarzowy" and "produkcji" to stay whole in the headers.
        {text("Kod", "kod_mas", 14), text("Nazwa", "nazwa_mas", 24), text("Grupa", "nazwa_gru", 14),
         text("Typ", "nazwa_tma", 14), text("Numer fabryczny", "nr_fabryczny_mas"),
         text("Numer inwentarzowy", "nr_inwentarzowy_mas", 20),
         text("Rok produkcji", "rok_produkcji_mas", 14), text("Producent", "kod_knt"),
         text("Zadania", "nazwa_cma", 14)});
    // The title band is laid out by hand, which is why addReport got an empty title: the period at
    // 0, the company's lines from 10 and the heading at 30.
    addMemo(m_main, masReport.title(), QStringLiteral("meOkres"), 0, true);
    addMemo(m_main, masReport.title(), QStringLiteral("meFirma"), 10);
    masReport.title().text(QStringLiteral("Maszyny"), 0, 30, 0).size(12).bold();

    Report& nap =
        addReport(m_main, page("pageNap"), QStringLiteral("Naprawy"), QStringLiteral("bNap"),
                  QStringLiteral("fdsNapNaprawy"), rows("qNapNaprawy"),
                  {text("Numer", "id_nap", 8), text("Data", "data_naprawy_nap", 12),
                   text("Maszyna", "kod_mas"), money("Koszt części", "koszt_czesci_nap"),
                   money("Koszt robocizny", "koszt_rob_nap"), money("Łączny koszt", "koszt_nap"),
                   text("Czas postoju", "czas_pos_nap2", 12), text("Czas naprawy", "czas_nap2", 12),
                   text("Uwagi", "podjete_srodki_nap", 24)});
    // Stays empty unless an element of ElementTree supplies a text; the other memos named
    // "meSum..." work in the same way.
    addMemo(m_main, nap.summary(), QStringLiteral("meSumNap"), 4);

    Report& prz =
        addReport(m_main, page("pagePrz"), QStringLiteral("Przeglądy"), QStringLiteral("bPrz"),
                  QStringLiteral("fdsPrz"), rows("qPrz"),
                  {text("Numer", "id_prz", 8), text("Data wyk.", "data_wyk_prz", 12),
                   text("Maszyna", "kod_mas"), money("Koszt części", "koszt_czesci_prz"),
                   money("Koszt robocizny", "koszt_rob_prz"), money("Łączny koszt", "koszt_prz"),
                   text("Czas postoju", "czas_pos_prz2", 12), text("Czas naprawy", "czas_prz2", 12),
                   text("Uwagi", "zakres_prz", 24)});
    addMemo(m_main, prz.summary(), QStringLiteral("meSumPrz"), 4);

    Report& wyp = addReport(
        m_main, page("pageWyp"), QStringLiteral("Wypadki"), QStringLiteral("bWyp"),
        QStringLiteral("fdsWyp"), rows("qWyp"),
        {text("Data", "data_wypadku_wyp", 12), text("Kod pracownika", "kod_pra"),
         text("Pracownik", "PRACOWNIK_TXT", 20), text("Maszyna", "kod_mas"),
         text("Okoliczności wypadku", "okolicznosci_wyp", 30), text("Uwagi", "opis_w2p", 20)});
    addMemo(m_main, wyp.summary(), QStringLiteral("meSumWyp"), 4);
    addMemo(m_main, wyp.summary(), QStringLiteral("meWypLiczbaWyp"), 10);
    addMemo(m_main, wyp.summary(), QStringLiteral("meWypLiczbaPra"), 16);

    Report& med = addReport(m_main, page("pageMed"), QStringLiteral("Media"),
                            QStringLiteral("bMed"), QStringLiteral("fdsMed"), rows("qMed"),
                            {text("Nazwa", "NAZWA_MR", 24), text("Jednostka miary", "KOD_JM"),
                             text("Ilość", "ILOSC", 12), money("Wartość netto", "SUM_WARTOSC_MED"),
                             money("Wartość brutto", "SUM_WARTOSC_BRUTTO_MED")});
    addMemo(m_main, med.summary(), QStringLiteral("meSumMed"), 4);

    // Two reports share this page, so hiding "pageRej" leaves out both, while their bands "bRej"
    // and "bRejPrac" can still be switched off separately.
    Page& rej = page("pageRej");
    addReport(m_main, rej, QStringLiteral("Rejestr "), QStringLiteral("bRej"),
              QStringLiteral("fdsRej"), rows("qRej"),
              {text("Kod maszyny", "kod_mas"), text("Nazwa maszyny", "nazwa_mas", 30),
               text("Ilość roboczogodzin", "liczba_rbh")});
    addReport(m_main, rej, QStringLiteral("Pracownicy"), QStringLiteral("bRejPrac"),
              QStringLiteral("fdsRejPra"), rows("qRejPra"),
              {text("Pracownik", "pracownik", 30), text("Ilość roboczogodzin", "suma_godzin")});

    Report& wpr = addReport(m_main, page("pageWpr"), QStringLiteral("Wypożyczenia"),
                            QStringLiteral("bWpr"), QStringLiteral("fdsWpr"), rows("qWpr"),
                            {text("Kod maszyny", "kod_mas"), text("Nazwa", "nazwa_mas", 24),
                             text("Typ wypożyczeń", "typ_wypozycznia_txt"),
                             text("Ilość wypozyczeń", "ile", 10), money("Wartość", "wartosc")});
    // A memo despite its leading "b": it is registered among the memos, so an element must address
    // it with kind "m".
    addMemo(m_main, wpr.summary(), QStringLiteral("bSumWpr"), 4);

    // Like money(), but narrower and with a total of the column.
    const auto summed = [](const char* title, const char* field) {
        return Column(QString::fromUtf8(title), QLatin1String(field), 12, Qt::AlignRight,
                      platform::report::Summary::Sum, 2);
    };
    Report& cze = addReport(
        m_main, page("pageCze"), QStringLiteral("Części wydane"), QStringLiteral("bCze"),
        QStringLiteral("fdsCze"), rows("qCze"),
        {text("Kod części", "kod_cze", 12), text("Nazwa części", "nazwa_cze", 20),
         text("Ilość w naprawach", "ilosc_npr", 10), text("Ilość w przeglądach", "ilosc_prz", 10),
         text("Ilość pozostałych", "ilosc_poz", 10), text("Łączna ilość", "ilosc", 10),
         summed("Wartość w naprawach", "wart_npr"), summed("Wartość w przeglądach", "wart_prz"),
         summed("Wartość pozostałych", "wart_poz"), summed("Łączna wartość ", "wart")});
    cze.summary().text(QStringLiteral("Podsumowanie: "), 0, 0, 40).bold();

    platform::db::ResultSet ordered = rows("qCzeZam");
    // The columns below ask for "ilosc_zam", "wartosc_netto" and "wartosc_brutto", so the result's
    // names are brought to these spellings, whatever their letter case. This has to happen before
    // addReport, which passes the names on to both the report and the section.
    for (QString& name : ordered.names) {
        if (name.compare(QLatin1String("ILE"), Qt::CaseInsensitive) == 0)
            name = QStringLiteral("ilosc_zam");
        else if (name.compare(QLatin1String("WARTOSC_NETTO"), Qt::CaseInsensitive) == 0)
            name = QStringLiteral("wartosc_netto");
        else if (name.compare(QLatin1String("WARTOSC_BRUTTO"), Qt::CaseInsensitive) == 0)
            name = QStringLiteral("wartosc_brutto");
    }
    Report& zam =
        addReport(m_main, page("pageCzeZam"), QStringLiteral("Części zamówione"),
                  QStringLiteral("bCzeZam"), QStringLiteral("fdsCzeZam"), ordered,
                  {text("Kod części", "kod_cze", 12), text("Nazwa części", "nazwa_cze", 24),
                   text("Nr. katalogowy", "nr_kat_cze", 14), text("Ilość", "ilosc_zam", 10),
                   summed("Wartość zamówień netto", "wartosc_netto"),
                   summed("Wartość zamówień brutto", "wartosc_brutto")});
    zam.summary().text(QStringLiteral("Podsumowanie: "), 0, 0, 40).bold();

    Report& przes =
        addReport(m_main, page("pagePrzes"), QStringLiteral("Przestoje"), QStringLiteral("bPrzes"),
                  QStringLiteral("fdsPrzestoje"), rows("qPrzestoje"),
                  {text("Numer", "numer", 8), text("Rodzaj", "rodzaj"), text("Data", "data", 12),
                   text("Kod maszyny", "kod_mas"), text("Nazwa maszyny", "nazwa_mas", 24),
                   text("Czas przestoju", "czas_postoju_txt")});
    addMemo(m_main, przes.summary(), QStringLiteral("meSumPrzes"), 4);
}

// Works out the memos first and lays out the pages after that, because a memo's final text decides
// how much room it takes. The result goes into the item while memo.text keeps its expression, so
// the source text is not lost by a layout.
platform::report::Document TfrPrints::layOut(Set& set) {
    // The memos' expressions are worked out over the rows of their sections.
    std::map<QString, SectionRows> bands;
    // Every section takes part, also one on a hidden page or with a switched-off band, so a memo
    // can still refer to its rows.
    for (const auto& [name, section] : set.bands)
        bands[name] = SectionRows{section.dataSet, &section.rows};
    // SectionRows points into the set, so sections must not be added or removed during this loop.
    for (auto& [name, memo] : set.memos)
        if (memo.item)
            memo.item->text = EvaluateMemoText(memo.text, bands);
    platform::report::Document document;
    for (const Page& page : set.pages) {
        if (!page.visible)
            continue;
        // Each report is laid out on its own and appended, so the reports of one page follow one
        // another in the order they were added.
        for (const Report& report : page.reports)
            document.append(report.layout());
    }
    return document;
}

// Replaces the memo's text. An unknown name gives false and creates nothing, as an entry without
// an item would never print.
bool TfrPrints::setMemo(Set& set, const QString& name, const QString& text) {
    const auto memo = set.memos.find(name);
    if (memo == set.memos.end())
        return false;
    memo->second.text = text;
    return true;
}

bool TfrPrints::SetSummaryMemo(const QString& name, const QString& text) {
    return setMemo(m_main, name, text);
}

bool TfrPrints::SetBalanceMemo(const QString& name, const QString& text) {
    return setMemo(m_balance, name, text);
}

// Adds to the text instead of replacing it, with a line break only between lines: "A" and then "B"
// give "A\nB", with no empty first line. It works on the summary's memos only.
bool TfrPrints::AddMemoLine(const QString& name, const QString& text) {
    const auto memo = m_main.memos.find(name);
    if (memo == m_main.memos.end())
        return false;
    QString& lines = memo->second.text;
    lines += (lines.isEmpty() ? QString() : QStringLiteral("\n")) + text;
    return true;
}

// Applies one choice of the user to the summary: kind "p" shows or hides a page, "b" switches off
// a band and "m" changes a memo. Other kinds are ignored. An unknown page name passes silently,
// while an unknown band or memo brings up a message.
void TfrPrints::ApplyElement(const TFrView& element) {
    if (element.Kind == QLatin1String("p")) {
        for (Page& page : m_main.pages)
            if (page.name == element.ObjectName)
                page.visible = element.Checked;
        return;
    }
    if (element.Kind == QLatin1String("b")) {
        const auto band = m_main.bands.find(element.ObjectName);
        if (band == m_main.bands.end()) {
            core::ShowSimpleMessage(QStringLiteral("invalid band name"));
            return;
        }
        // The hook refuses each printing of the detail band, so the rows disappear but the
        // report's title and summary stay. A checked element installs nothing, because a band
        // prints unless told otherwise.
        if (!element.Checked)
            band->second.band->setBeforePrint([](platform::report::BandContext&) { return false; });
        return;
    }
    if (element.Kind != QLatin1String("m"))
        return;
    const auto memo = m_main.memos.find(element.ObjectName);
    if (memo == m_main.memos.end()) {
        core::ShowSimpleMessage(QStringLiteral("invalid memo view"));
        return;
    }
    // A checked element with a text either adds a line or replaces the text, depending on Append.
    // An unchecked one hides the memo only when Append is off, since an appended line shares its
    // memo with others and is simply left out. A checked element with an empty text leaves the
    // memo as it is.
    if (element.Append && element.Checked && !element.Text.isEmpty())
        AddMemoLine(element.ObjectName, element.Text);
    else if (!element.Append && element.Checked && !element.Text.isEmpty())
        memo->second.text = element.Text;
    else if (!element.Append && !element.Checked && memo->second.item)
        memo->second.item->visible = false;
}

// Makes the pages, fills in the default memo texts and then applies ElementTree. The tree comes
// last so that its texts can replace the defaults or add lines to them; run earlier, its changes
// would be overwritten.
platform::report::Document TfrPrints::BuildPeriodSummary(const core::TStringMap& params) {
    const PeriodParams p = PeriodParamsFromMap(params);
    buildSummaryPages(p);
    SetSummaryMemo(QStringLiteral("meOkres"),
                   QStringLiteral("Zestawenie za okres: ") + p.From + QStringLiteral(" - ") + p.To);
    SetSummaryMemo(QStringLiteral("meFirma"), companyBlock());
    for (const char* memo : {"meSumNap", "meSumPrz", "meSumWyp"})
        SetSummaryMemo(QLatin1String(memo), QString());
    SetSummaryMemo(QStringLiteral("meWypLiczbaWyp"),
                   QStringLiteral("Liczba wypadków: ") +
                       countOf(AccidentCountStatement(p), QStringLiteral("ILE_WYP")));
    SetSummaryMemo(QStringLiteral("meWypLiczbaPra"),
                   QStringLiteral("Liczba pracowników: ") +
                       countOf(InjuredCountStatement(p), QStringLiteral("ILE_PRA")));
    // Without a tree the summary prints with the defaults alone.
    if (ElementTree)
        for (const TFrView& element : *ElementTree)
            ApplyElement(element);
    return layOut(m_main);
}

// Builds a fresh set like buildSummaryPages, but with only a title page, repairs and inspections.
// The two lists use the same queries as the summary; the data set names differ, and the counts of
// planned and finished items are added below each list.
void TfrPrints::buildBalancePages(const PeriodParams& p) {
    m_balance = Set();
    Page& first = m_balance.pages.emplace_back();
    first.name = QStringLiteral("pageMas");
    // Made without addReport, as this page has no rows, columns or section, only the two memos in
    // its title band.
    Report& title = first.reports.emplace_back();
    title.setJobTitle(QStringLiteral("Bilans")).setPageSize(QPageSize::A4).setMargins(10);
    addMemo(m_balance, title.title(), QStringLiteral("meOkres"), 0, true);
    addMemo(m_balance, title.title(), QStringLiteral("meFirma"), 10);

    Page& nap = m_balance.pages.emplace_back();
    nap.name = QStringLiteral("pageNap");
    Report& napReport =
        addReport(m_balance, nap, QStringLiteral("Naprawy"), QStringLiteral("bNap"),
                  QStringLiteral("fdsNapNaprawyBilans"),
                  read(SummaryStatement(QStringLiteral("qNapNaprawy"), p)),
                  {text("Numer", "id_nap", 8), text("Data", "data_naprawy_nap", 12),
                   text("Maszyna", "kod_mas"), money("Koszt części", "koszt_czesci_nap"),
                   money("Koszt robocizny", "koszt_rob_nap"), money("Łączny koszt", "koszt_nap"),
                   text("Czas postoju", "czas_pos_nap2", 12), text("Czas naprawy", "czas_nap2", 12),
                   text("Uwagi", "podjete_srodki_nap", 24)});
    napReport.summary().text(QStringLiteral("Ilość napraw zaplanowanych:"), 0, 4, 60).bold();
    addMemo(m_balance, napReport.summary(), QStringLiteral("meNapZap"), 4);
    // addMemo places a memo at the left edge, where the caption already takes up 60 mm. Moving it
    // to 62 puts the count beside the caption with a gap of 2; the inspections below follow the
    // same pattern.
    napReport.summary().item(QStringLiteral("meNapZap"))->rect.moveLeft(62);
    napReport.summary().text(QStringLiteral("Ilość napraw zakończonych:"), 0, 10, 60).bold();
    addMemo(m_balance, napReport.summary(), QStringLiteral("meNapZak"), 10);
    napReport.summary().item(QStringLiteral("meNapZak"))->rect.moveLeft(62);

    Page& prz = m_balance.pages.emplace_back();
    prz.name = QStringLiteral("pagePrz");
    Report& przReport = addReport(
        m_balance, prz, QStringLiteral("Przeglądy"), QStringLiteral("bPrz"),
        QStringLiteral("fdsPrzPrzegladyBilans"), read(SummaryStatement(QStringLiteral("qPrz"), p)),
        {text("Numer", "id_prz", 8), text("Data wyk.", "data_wyk_prz", 12),
         text("Maszyna", "kod_mas"), money("Koszt części", "koszt_czesci_prz"),
         money("Koszt robocizny", "koszt_rob_prz"), money("Łączny koszt", "koszt_prz"),
         text("Czas postoju", "czas_pos_prz2", 12), text("Czas naprawy", "czas_prz2", 12),
         text("Uwagi", "zakres_prz", 24)});
    przReport.summary().text(QStringLiteral("Ilość przeglądów zaplanowanych:"), 0, 4, 60).bold();
    addMemo(m_balance, przReport.summary(), QStringLiteral("mePrzZap"), 4);
    przReport.summary().item(QStringLiteral("mePrzZap"))->rect.moveLeft(62);
    przReport.summary().text(QStringLiteral("Ilość przeglądów zakończonych:"), 0, 10, 60).bold();
    addMemo(m_balance, przReport.summary(), QStringLiteral("mePrzZak"), 10);
    przReport.summary().item(QStringLiteral("mePrzZak"))->rect.moveLeft(62);
}

// Follows the order of the summary, but ElementTree plays no part here, so the balance prints with
// all its pages.
platform::report::Document TfrPrints::BuildPeriodBalance(const core::TStringMap& params) {
    const PeriodParams p = PeriodParamsFromMap(params);
    buildBalancePages(p);
    SetBalanceMemo(QStringLiteral("meOkres"),
                   QStringLiteral("Bilans za okres: ") + p.From + QStringLiteral(" - ") + p.To);
    SetBalanceMemo(QStringLiteral("meFirma"), companyBlock());
    // Each key serves three times: it selects the statement, names the column to read and gives
    // the memo's name. "ILE_NAP_ZAK" becomes "meNap" and "Zak", so "meNapZak"; "ILE_PRZ_ZAP"
    // becomes "mePrzZap". The results must match the names in buildBalancePages, because a memo
    // that is not found is skipped without a message.
    for (const char* key : {"ILE_NAP_ZAK", "ILE_NAP_ZAP", "ILE_PRZ_ZAK", "ILE_PRZ_ZAP"}) {
        const QString k = QLatin1String(key);
        const QString memo =
            (k.startsWith(QLatin1String("ILE_NAP")) ? QStringLiteral("meNap")
                                                    : QStringLiteral("mePrz")) +
            (k.endsWith(QLatin1String("ZAK")) ? QStringLiteral("Zak") : QStringLiteral("Zap"));
        SetBalanceMemo(memo, countOf(BalanceCountStatement(k, p), k));
    }
    return layOut(m_balance);
}

// Shows the summary and then offers to keep it among the reports. Nothing is asked or saved if the
// build failed, and any answer but yes ends here.
void TfrPrints::ShowPeriodSummary(const core::TStringMap& params) {
    platform::report::Document document;
    if (!build(document, [&] { return BuildPeriodSummary(params); }))
        return;
    core::ShowPrintPreview(document, m_owner);
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy dodać dokument do raportów?")) !=
        core::AlertYes)
        return;
    // SaveSummary chooses the path and calls back to have the file written, so the PDF comes from
    // the very document that was previewed, without reading the database again. An empty result
    // means success; otherwise it is the cause to show.
    const QString failure = SaveSummary(platform::clock::Now(), [&](const QString& path) {
        platform::report::SavePdf(document, path);
    });
    if (!failure.isEmpty())
        core::ShowAlert(core::AlertError, QStringLiteral("Nie można zapisać raportu wydruku"),
                        QStringLiteral("[ZELM0002] ") + failure);
}

// Only previews the balance; unlike the summary, it is not offered for saving.
void TfrPrints::ShowPeriodBalance(const core::TStringMap& params) {
    platform::report::Document document;
    if (build(document, [&] { return BuildPeriodBalance(params); }))
        core::ShowPrintPreview(document, m_owner);
}

// Runs one of the Build methods and tells whether its document may be used. On false the caller
// must leave the document alone: it can already be filled, with a count missing. Only
// platform::Error is caught here, so other exceptions go on to the caller.
bool TfrPrints::build(platform::report::Document& document,
                      const std::function<platform::report::Document()>& layOutReport) {
    // A count not read would print as empty, a list not read would stop the print: either
    // way it is neither shown nor saved, and the cause is told.
    const core::DatabaseFailureMark failures;
    try {
        document = layOutReport();
    } catch (const platform::Error& e) {
        core::ShowFailure(e, QStringLiteral("Nie można pokazać wydruku"));
        return false;
    }
    // Reached when nothing was thrown, yet a read may still have failed quietly; the mark, set
    // before the first query, covers those too.
    return !failures.tellIfFailed();
}

}  // namespace documents
