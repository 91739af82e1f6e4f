/*
 * Builds four printed machine checklists from a common set of layout helpers: for new, stationary
 * and mobile machines, and for the periodic state check. Each constructor sets the page up, puts
 * the machine's lines on the detail band, adds one or two question tables chosen by kind, and ends
 * with a summary to sign. LoadById then reads the machine into qMain and opens the question
 * sections. The periodic card also fills named memos from Params, so the names given in its
 * constructor and those used in its LoadById must agree.
 */
#include "inspections/ufrLKPrn.h"

#include <functional>

#include "core/uLogApp.h"

namespace inspections {

using namespace platform::report;

namespace {

// The width shared by all the layouts here. It goes with the margins of 10 set in setUpPage: a
// page 210 wide leaves 210 - 2 * 10 = 190.
constexpr double kWidth = 190;

// A fixed caption and the function that yields its value from the row being printed.
struct MachineLine {
    QString caption;
    TextFunction value;
};

// Joins the named fields of a row with the separator. The names and the separator are captured by
// value because the function is called at print time, long after the arguments are gone. An empty
// field keeps its separator: "123" and an empty text joined with "/" give "123/". With a single
// name the separator has no effect.
TextFunction fields(const QStringList& names, const QString& separator) {
    return [names, separator](const BandContext& row) {
        QStringList parts;
        for (const QString& name : names)
            parts << row.text(name);
        return parts.join(separator);
    };
}

// Sets the margins, the base font and the centred title lines. The first line is larger and takes
// 8, each later one 6, so three lines start at 0, 8 and 14. Whatever a caller adds to the title
// must start below the last of them.
void setUpPage(TfrBazowyPrn& print, const QString& jobTitle, const QStringList& titleLines) {
    print.repMain.setJobTitle(jobTitle).setMargins(10);
    print.repMain.setFont(QFont(QStringLiteral("Arial"), 9));
    Band& title = print.repMain.title();
    double top = 0;
    for (int i = 0; i < titleLines.size(); ++i) {
        title.text(titleLines.at(i), 0, top, kWidth)
            .center()
            .bold()
            .size(i == 0 ? 14 : 10)
            .wrap()
            .stretch();
        top += i == 0 ? 8 : 6;
    }
}

// "Dane ogólne" with the machine's lines on the band of qMain's row; answers the top
// after them.
double addMachineLines(Band& detail, const QList<MachineLine>& lines) {
    detail.text(QStringLiteral("Dane ogólne"), 0, 2, kWidth).bold().size(10);
    // The lines start at 9 and are 5 apart: four of them stand at 9, 14, 19 and 24, and 29 is
    // returned as the first free place.
    double top = 9;
    for (const MachineLine& line : lines) {
        // The caption grows with its value, so that the next line moves as a whole.
        detail.text(line.caption, 0, top, 70).wrap().stretch();
        detail.function(line.value, 72, top, kWidth - 72).wrap().stretch();
        top += 5;
    }
    return top;
}

// The questions of kinds as a table under the machine, with a caption over its header
// (repeated on each page the rows continue on).
void addQuestions(TfrBazowyPrn& print, const QString& name, int kind, const QString& caption,
                  const QString& questionTitle, const QString& legalTitle,
                  bool spanAnswers = true) {
    // The questions are selected by kind alone, not by machine, so each machine gets the same
    // list. ID settles the order of questions that share a number.
    DetailSection& section = print.AddDetail(
        name, QStringLiteral(" select * from v_listy_kontrolne_druk where rodzaj in ( %1 ) order "
                             "by LP, ID ")
                  .arg(kind));
    // Keeps the caption and the column headings on paper even when no question of this kind
    // exists.
    section.setPrintIfEmpty(true);
    // Tracks where the column headings begin: at 10 under a caption, at 2 without one.
    double top = 2;
    if (!caption.isEmpty()) {
        section.header().text(caption, 0, top, kWidth).bold().wrap().stretch();
        top += 8;
    }
    // The widths are relative and add up to 180 in both forms: 10 + 130 + 40 without the legal
    // basis, 10 + 80 + 50 + 40 with it. The heading over the answers relies on this sum and on the
    // answers taking the last 40, so a changed width must be matched there.
    QList<Column> columns{
        {QStringLiteral("Lp."), QStringLiteral("LP"), 10, Qt::AlignCenter},
        {questionTitle, QStringLiteral("PYTANIE"), legalTitle.isEmpty() ? 130.0 : 80.0}};
    if (!legalTitle.isEmpty())
        columns << Column(legalTitle, QStringLiteral("PODST_PRAW1"), 50);
    columns << Column(QStringLiteral("Tak"), QStringLiteral("ODP_TAK"), 12, Qt::AlignCenter)
            << Column(QStringLiteral("Nie"), QStringLiteral("ODP_NIE"), 12, Qt::AlignCenter)
            << Column(QStringLiteral("Nie dotyczy"), QStringLiteral("ODP_NIE_DOT"), 16,
                      Qt::AlignCenter);
    section.addColumns(columns, kWidth, 0, top);
    if (!spanAnswers)
        return;
    // "Odpowiedzi" over the three answer columns (the last 40 of 180 parts of the width).
    for (Item& item : section.header().items())
        if (item.rect.top() >= top)
            item.rect.translate(0, 5);
    // The answers start after 140 of the 180 parts: 190 * 140 / 180 is about 147.8, which leaves
    // about 42.2 for the heading.
    const double left = kWidth * 140 / 180;
    section.header().text(QStringLiteral("Odpowiedzi"), left, top, kWidth - left).center().bold();
}

// Paragraphs one under the other, each as tall as its text needs in its font (a taller one
// moves those below it down).
void addTexts(Band& band, double& top, const QStringList& texts, bool boldFirst = false) {
    constexpr double kLineHeight = 4.5;
    for (int i = 0; i < texts.size(); ++i) {
        auto item = band.text(texts.at(i), 0, top, kWidth, kLineHeight).wrap().stretch();
        if (boldFirst && i == 0)
            item.bold();
        top += kLineHeight + 2;
    }
}

// Puts the place and date on the left half and the signature on the right, 4 below the given top.
void addSignatures(Band& band, double top) {
    band.text(QStringLiteral("Miejscowość, data:"), 0, top + 4, 90);
    band.text(QStringLiteral("Podpis wystawiającego ocenę:"), 100, top + 4, 90);
}

void loadMachine(TfrBazowyPrn& print, const QString& id) {
    // The key is joined into the SQL text, so anything that is not a positive id is replaced by 0
    // and the statement stays well formed.
    const QString key = core::IsPositiveId(id) == 1 ? id : QStringLiteral("0");
    core::DoSel(
        QStringLiteral(" select * from qMasMaszyny where id_mas = ") + key + QStringLiteral(" "),
        &print.qMain);
    // The question sections are opened only after the machine's query has been run into qMain.
    print.OpenDetails();
}

const QString kCheckTitle = QStringLiteral("Lista kontrolna ");
// Ends with a space because the caller's reference to the journal of laws is appended directly to
// it.
const QString kMinimumLaw = QStringLiteral(
    "Rozporządzenie Ministra Gospodarki z dnia 30 października 2002 r. w sprawie minimalnych "
    "wymagań dotyczących bezpieczeństwa i higieny pracy w zakresie użytkowania maszyn przez "
    "pracowników podczas pracy ");
const QString kMinimumVerdict = QStringLiteral(
    "1) Oceniana maszyna/urządzenie spełnia/nie spełnia* minimalne wymagania określone w "
    "Dyrektywie UE nr 2009/104/WE i nr 95/63/WE oraz w krajowym odpowiedniku dyrektyw, tj. "
    "rozporządzeniu Ministra Gospodarki z 30 października 2002 r. w sprawie minimalnych wymagań "
    "dotyczących bezpieczeństwa i higieny pracy w zakresie użytkowania maszyn przez pracowników "
    "podczas pracy (po spełnieniu zaleceń pkt II).");
const QString kRegister = QStringLiteral(
    "2) Dla każdego ocenianego urządzenia należy założyć (w formie pisemnej lub elektronicznej) "
    "rejestr/książkę oceny urządzenia.");
const QString kFootnote = QStringLiteral("* niepotrzebne skreślić");

// The summary of the stationary and mobile machines' lists.
void addMinimumSummary(Band& summary, const QString& lawTail, const QString& thirdPoint,
                       bool footnote) {
    // Traced from 4: the legal basis takes two paragraphs and ends at 17, the recommendations
    // heading ends at 23.5, and the blank space brings the verdict to 37.5. Four verdict
    // paragraphs end at 63.5, and the footnote makes it 70; the signatures follow 4 lower.
    double top = 4;
    addTexts(summary, top, {QStringLiteral("Podstawa prawna"), kMinimumLaw + lawTail}, true);
    addTexts(summary, top, {QStringLiteral("Zalecenia")}, true);
    // Leaves 14 of empty space under the "Zalecenia" heading, which has no text of its own.
    top += 14;
    QStringList verdict{QStringLiteral("Ocena końcowa"), kMinimumVerdict, kRegister, thirdPoint};
    if (footnote)
        verdict << kFootnote;
    addTexts(summary, top, verdict, true);
    addSignatures(summary, top);
}

// Shared by the mobile machines' list and the periodic card, so a change here shows on both.
QList<MachineLine> mobileMachineLines() {
    return {
        {QStringLiteral("1) Nazwa i typ maszyny:"),
         fields({QStringLiteral("NAZWA_MAS"), QStringLiteral("NAZWA_TMA")}, QStringLiteral(" "))},
        {QStringLiteral("2) Nr seryjny:"), fields({QStringLiteral("NR_FABRYCZNY_MAS")}, {})},
        {QStringLiteral("3) Producent:"), fields({QStringLiteral("NAZWA_KNT")}, {})},
        {QStringLiteral("4) Rok produkcji:"), fields({QStringLiteral("ROK_PRODUKCJI_MAS")}, {})}};
}

}  // namespace

// The list for new machines has two question tables, kind 2 for the formal requirements and kind 3
// for the essential ones. Both show the legal basis and leave out the common heading over the
// answers. The section names differ because both belong to the same report.
TfrLKPrn::TfrLKPrn(QWidget* owner, core::TStringMap* params) : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrLKPrn"));
    setUpPage(*this, QStringLiteral("Lista kontrolna dla oceny nowych maszyn"),
              {kCheckTitle, QStringLiteral("dla oceny nowych maszyn"),
               QStringLiteral("(praktyczna ocena przez pracodawcę zasadniczych i innych wymagań "
                              "dla maszyn)")});
    addMachineLines(
        repMain.detail(),
        {{QStringLiteral("1) Nazwa i typ maszyny:"),
          fields({QStringLiteral("NAZWA_MAS"), QStringLiteral("nazwa_tma")}, QStringLiteral(" "))},
         {QStringLiteral("2) Nr seryjny:"), fields({QStringLiteral("nr_inwentarzowy_mas")}, {})},
         {QStringLiteral("3) Producent:"), fields({QStringLiteral("nazwa_knt")}, {})},
         {QStringLiteral("4) Rok produkcji:"), fields({QStringLiteral("rok_produkcji_mas")}, {})}});
    addQuestions(*this, QStringLiteral("frxOdpowiedzi1"), 2,
                 QStringLiteral("Wymagania inne (formalne) dla nowych maszyn wprowadzonych do "
                                "obrotu"),
                 QStringLiteral("Wyszczególnienie innych wymagań"),
                 QStringLiteral("Podstawa prawna"), false);
    addQuestions(*this, QStringLiteral("frxOdpowiedzi2"), 3,
                 QStringLiteral("Wymagania zasadnicze (merytoryczne) dla nowych maszyn "
                                "wprowadzonych do obrotu"),
                 QStringLiteral("Wyszczególnienie innych wymagań"),
                 QStringLiteral("Podstawa prawna"), false);
    // One top runs through both blocks: three paragraphs lead from 4 to 23.5, two more to 36.5,
    // and the signatures stand at 40.5.
    double top = 4;
    addTexts(repMain.summary(), top,
             {QStringLiteral("Ocena końcowa"),
              QStringLiteral("1. Oceniana maszyna/urządzenie spełnia/nie spełnia* zasadnicze i "
                             "inne wymagania określone w Dyrektywie Maszynowej UE nr 2006/42/WE "
                             "oraz w rozporządzeniu Ministra Gospodarki z 21 października 2008 r. "
                             "w sprawie zasadniczych wymagań dla maszyn (Dz. U. Nr 199, poz. "
                             "1228)."),
              QStringLiteral("* niepotrzebne skreślić ")},
             true);
    addTexts(repMain.summary(), top,
             {QStringLiteral("Podstawa prawna"),
              QStringLiteral("1. Rozprządzenie Ministra Gospodarki z 21 października 2008 r. w "
                             "sprawie zasadniczych wymagań dla maszyn  (dyrektywa nr "
                             "2006/42/WE).")},
             true);
    addSignatures(repMain.summary(), top);
}

void TfrLKPrn::LoadById(const QString& id) {
    loadMachine(*this, id);
}

// The list for stationary machines uses the questions of kind 1. Its machine lines are its own,
// because the serial and inventory numbers, and the producer and the address, are printed as pairs
// parted by "/".
TfrLK2Prn::TfrLK2Prn(QWidget* owner, core::TStringMap* params) : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrLK2Prn"));
    setUpPage(*this, QStringLiteral("Lista kontrolna dla maszyn stacjonarnych"),
              {kCheckTitle, QStringLiteral("w zakresie minimalnych wymagań dla maszyn i urządzeń "
                                           "technicznych stacjonarnych")});
    addMachineLines(
        repMain.detail(),
        {{QStringLiteral("1) Nazwa i typ maszyny/urządzenia:"),
          fields({QStringLiteral("NAZWA_MAS"), QStringLiteral("nazwa_tma")}, QStringLiteral(" "))},
         {QStringLiteral("2) Nr seryjny/inwentarzowy:"),
          fields({QStringLiteral("nr_fabryczny_mas"), QStringLiteral("nr_inwentarzowy_mas")},
                 QStringLiteral("/"))},
         {QStringLiteral("3) Producent/adres:"),
          fields({QStringLiteral("nazwa_knt"), QStringLiteral("adres_knt")}, QStringLiteral("/"))},
         {QStringLiteral("4) Rok produkcji:"), fields({QStringLiteral("rok_produkcji_mas")}, {})}});
    addQuestions(*this, QStringLiteral("frxOdpowiedzi"), 1,
                 QStringLiteral("Minimalne wymagania BHP i ergonomiczne związane z konstrukcją i "
                                "budową urządzenia"),
                 QStringLiteral("Pytania dotyczące badanych problemów"),
                 QStringLiteral("Podstawy prawne"));
    addMinimumSummary(
        repMain.summary(), QStringLiteral("(Dz.U. Nr 191, poz. 1596 z późn. zm.)."),
        QStringLiteral("3) Niniejsza ocena jest oceną wstępną, zgodnie z § 26 rozporządzenia "
                       "Ministra Gospodarki z dnia 30 października 2002 r. w sprawie minimalnych "
                       "wymagań dotyczących bezpieczeństwa i higieny pracy w zakresie użytkowania "
                       "maszyn przez pracowników podczas pracy (Dz. U. Nr 191, poz. 1596). "),
        true);
}

void TfrLK2Prn::LoadById(const QString& id) {
    loadMachine(*this, id);
}

// The list for mobile machines uses the questions of kind 0 and the shared machine lines. Its
// summary is built like the stationary one, but without the footnote paragraph.
TfrLK3Prn::TfrLK3Prn(QWidget* owner, core::TStringMap* params) : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrLK3Prn"));
    setUpPage(*this, QStringLiteral("Lista kontrolna dla maszyn przejezdnych"),
              {kCheckTitle, QStringLiteral("w zakresie minimalnych wymagań dla maszyn i urządzeń "
                                           "technicznych przejezdnych")});
    addMachineLines(repMain.detail(), mobileMachineLines());
    addQuestions(*this, QStringLiteral("frxOdpowiedzi"), 0,
                 QStringLiteral("Minimalne wymagania BHP i ergonomiczne związane z konstrukcją i "
                                "budową urządzenia"),
                 QStringLiteral("Pytania dotyczące badanych problemów"),
                 QStringLiteral("Podstawy prawne"));
    addMinimumSummary(
        repMain.summary(), QStringLiteral("(Dz. U. Nr 191, poz. 1596 z późn. zm.)."),
        QStringLiteral("3) Niniejsza ocena jest oceną wstępną zgodnie z § 26 rozporządzeniem "
                       "Ministra Gospodarki z dnia 30 października 2002 r. w sprawie minimalnych "
                       "wymagań dotyczących bezpieczeństwa i higieny pracy w zakresie użytkowania "
                       "maszyn przez pracowników podczas pracy (Dz.U. Nr 191, poz. 1596). "),
        false);
}

void TfrLK3Prn::LoadById(const QString& id) {
    loadMachine(*this, id);
}

// The periodic card uses the questions of kind 4, with neither a section caption nor a legal
// basis. The table headings therefore start at 2 and the question column takes the wider 130. The
// empty memos created here get their texts in LoadById.
TfrLK4Prn::TfrLK4Prn(QWidget* owner, core::TStringMap* params) : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrLK4Prn"));
    setUpPage(*this, QStringLiteral("Karta Kontrolna Maszyny"),
              {QStringLiteral("Karta Kontrolna Maszyny"),
               QStringLiteral("Okresowa ocena stanu maszyny")});
    // Two title lines stand at 0 and 8, and the second takes 6, so 16 is just clear of them.
    repMain.title().text(QString(), 0, 16, kWidth).wrap().stretch().name(QStringLiteral("meData"));
    // The returned top, 29 after four lines, places the mileage memo directly under the machine's
    // data.
    const double top = addMachineLines(repMain.detail(), mobileMachineLines());
    repMain.detail()
        .text(QString(), 0, top, kWidth)
        .wrap()
        .stretch()
        .name(QStringLiteral("meAktualnyPrzebieg"));
    addQuestions(*this, QStringLiteral("frxOdpowiedzi"), 4, QString(),
                 QStringLiteral("Pytania dotyczące badanych problemów"), QString());
    Band& summary = repMain.summary();
    summary.text(QString(), 0, 4, kWidth).wrap().stretch().name(QStringLiteral("mePracownik"));
    summary.text(QStringLiteral("Uwagi"), 0, 12, kWidth)
        .bold()
        .name(QStringLiteral("meUwagiLabel"));
    // The framed box stretches with the remarks; the signature line is laid out at 34, below its
    // starting place.
    summary.text(QString(), 0, 18, kWidth)
        .wrap()
        .stretch()
        .frame(Frame::all())
        .name(QStringLiteral("meUwagi"));
    summary.text(QStringLiteral("........................................"), 120, 34, 70).center();
    summary.text(QStringLiteral("data i podpis"), 120, 39, 70).center();
}

void TfrLK4Prn::LoadById(const QString& id) {
    // Reads the machine and opens the questions; the texts set below come from Params and not from
    // the query.
    loadMachine(*this, id);
    SetMemoText(QStringLiteral("meData"),
                QStringLiteral("Data: ") + core::GetMapValue(Params, QStringLiteral("FR_DATA")));
    SetMemoText(QStringLiteral("meAktualnyPrzebieg"),
                core::GetMapValue(Params, QStringLiteral("FR_AKTUALNY_PRZEBIEG")));
    const QString remarks = core::GetMapValue(Params, QStringLiteral("FR_UWAGI"));
    // Without remarks both the heading and the framed box are hidden, so that no empty frame is
    // left above the signature. The item is tested before use because the lookup by name may find
    // nothing.
    if (remarks.isEmpty()) {
        for (const char* name : {"meUwagiLabel", "meUwagi"})
            if (Item* item = repMain.summary().item(QLatin1String(name)))
                item->visible = false;
    } else {
        SetMemoText(QStringLiteral("meUwagi"), remarks);
    }
    SetMemoText(QStringLiteral("mePracownik"),
                QStringLiteral("Oględziny przeprowadził ") +
                    core::GetMapValue(Params, QStringLiteral("FR_PRACOWNIK")));
}

}  // namespace inspections
