/*
 * Lays out three fixed-form documents from positional lists of texts and shows them in the print
 * preview. Each Build creates a ConformityReport, adds texts with band() called between the
 * groups, and ends with layout(), which turns the groups into rows of a single detail band. The
 * order of calls matters, as a text belongs to the band open at the moment it is added.
 * ShowPreview hands Build to show() as a callback, so that a failure while building ends in an
 * alert as well.
 */
#include "documents/ufrPodgladDeklaracji.h"

#include "core/MainFormServices.h"
#include "core/MessageHooks.h"
#include "platform/report/Report.h"

namespace documents {

namespace {

using platform::report::ItemRef;

// A conformity document laid out on A4 portrait with 10 mm margins as a run of bands, each
// printed once in order. The bands are one detail band over one row per band: each
// printing shows only the items of its own band. Every text wraps and grows, pushing what
// stands under it down, so long names and lists show whole.
class ConformityReport {
public:
    explicit ConformityReport(const QString& jobTitle) {
        m_report.setJobTitle(jobTitle)
            .setPageSize(QPageSize::A4)
            .setOrientation(QPageLayout::Portrait);
        m_report.setMargins(10);
        m_report.setFont(platform::report::TahomaFont(10));
    }

    // Starts the next band.
    void band() { ++m_band; }

    // A text of the current band, top millimetres from the band's top.
    ItemRef text(const QString& text, double top, double left = 0, double width = kWidth) {
        // The name ties the item to its band: "b3_" and a running item count that keeps names
        // apart. layout() later picks the items by this prefix, so an item renamed by a caller
        // would no longer print.
        return m_report.detail()
            .text(text, left, top, width)
            .name(QStringLiteral("b%1_%2").arg(m_band).arg(m_report.detail().items().size()))
            .wrap()
            .stretch();
    }
    // A caption under a line to be filled or signed: small italics.
    ItemRef caption(const QString& text, double top, double left = 0, double width = kWidth) {
        // The parameter hides the method of the same name, hence "this->".
        return this->text(text, top, left, width).size(7).italic();
    }

    platform::report::Document layout() {
        // One row for each band, from 0 to m_band: three calls of band() give four rows. The hook
        // below goes by the row's number, not by the value in the BANDA column.
        QList<QStringList> rows;
        for (int i = 0; i <= m_band; ++i)
            rows << QStringList{QString::number(i)};
        m_report.setData(platform::report::ReportData({QStringLiteral("BANDA")}, rows));
        m_report.detail().setBeforePrint([](platform::report::BandContext& context) {
            // The underscore ends the number, so row 1 looks for "b1_" and does not also match the
            // items of band 10, "b10_".
            const QString own = QStringLiteral("b%1_").arg(context.row());
            // Visibility is set both ways on each row, because the same items serve all rows and
            // were hidden or shown for the previous one.
            for (platform::report::Item& item : context.items())
                item.visible = item.name.startsWith(own);
            return true;
        });
        return m_report.layout();
    }

    // Millimetres: the 210 of an A4 portrait page less two margins of 10.
    static constexpr double kWidth = 190;

private:
    platform::report::Report m_report;
    // Band 0 is open from the start, so the first texts need no call of band().
    int m_band = 0;
};

// QStringList::value gives an empty string for an index outside the list, so a list that is too
// short leaves gaps in the document instead of failing.
QString at(const QStringList& texts, int index) {
    return texts.value(index);
}

// The document is built inside the try block, which is why a callback is passed and not a finished
// document. The callbacks capture by reference, which holds because they run before show()
// returns.
void show(const std::function<platform::report::Document()>& build, QWidget* parent) {
    try {
        core::ShowPrintPreview(build(), parent);
    } catch (const std::exception& e) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę utworzyć podglądu dokumentu."),
                        QStringLiteral("[DEK0006] ") + QString::fromUtf8(e.what()));
    }
}

}  // namespace

// Reads texts 0 to 8; the points come separately and get a band of their own, so a long list moves
// the later bands down.
platform::report::Document TfrPodgladPZ::Build(const QStringList& texts, const QString& points) {
    const auto t = [&](int i) { return at(texts, i); };
    ConformityReport r(QStringLiteral("Poświadczenie Zgodności"));
    r.text(QStringLiteral("Poświadczenie Zgodności"), 0).size(16).bold().center();
    r.text(QStringLiteral("Oświadczając niniejszym"), 14);
    // Name and address are one item of two lines, so a name that wraps moves the address down with
    // it.
    r.text(t(0) + QLatin1Char('\n') + t(1), 21).bold();  // the company's name and address
    r.caption(QStringLiteral("(nazwa i dokładny adres zakładu)"), 31);
    r.band();
    r.text(QStringLiteral("Poświadcza, że przeprowadzono weryfikację urządzenia:"), 6);
    r.text(QStringLiteral("Urządzenie ") + t(2) + QLatin1Char(' ') + t(3) +
               QStringLiteral(", nr fabryczny ") + t(4) + QStringLiteral(",  rok produkcji ") +
               t(5) +
               QStringLiteral(", do którego odnosi się niniejsza deklaracja, jest zgodne z "
                              "normą(ami) lub innym(i) dokumentem(ami) normatywnym(i):"),
           12);
    r.band();
    r.text(points, 4);
    r.band();
    r.text(QStringLiteral("Wyrób spełnia przepisy europejskie"), 2).bold();
    r.band();
    // Two columns of 90 mm at 0 and 100 leave a gap of 10 within the 190 mm width; the captions at
    // 22 repeat the same columns.
    r.text(t(6) + QStringLiteral(", ") + t(7), 16, 0, 90).center();
    r.caption(QStringLiteral("(miejscowość i data)"), 22, 0, 90).center();
    r.text(t(8), 16, 100, 90).center();
    r.caption(QStringLiteral("(podpis osoby wystawiającej)"), 22, 100, 90).center();
    return r.layout();
}

// qrlaPunkt has to be set before this call, as it is the only source of the points here.
void TfrPodgladPZ::ShowPreview(const QStringList& texts, QWidget* parent) const {
    show([&] { return Build(texts, qrlaPunkt); }, parent);
}

// Reads texts 0 to 13 by position, so a change in their order has to be made both here and where
// the list is built. Texts 2 and 3 are used twice, in the declaration and above "(nazwa i typ)".
platform::report::Document TfrPodgladDZ::Build(const QStringList& texts) {
    const auto t = [&](int i) { return at(texts, i); };
    ConformityReport r(QStringLiteral("Deklaracja Zgodności WE dla Maszyn"));
    r.text(QStringLiteral("DEKLARACJA ZGODNOŚCI WE DLA MASZYN"), 0).size(14).bold().center();
    r.text(QStringLiteral("1. My:"), 12);
    r.text(t(0), 18).bold();
    r.text(t(1), 24);
    r.caption(QStringLiteral("(nazwa i adres producenta lub jego upoważnionego przedstawiciela)"),
              30);
    r.band();
    r.text(QStringLiteral("2. Deklarujemy z pełną odpowiedzialnością, że maszyna:"), 3);
    r.text(t(2) + QLatin1Char(' ') + t(3) + QStringLiteral(", o numerze fabrycznym ") + t(4), 9)
        .bold();
    r.caption(QStringLiteral("(opis urządzenia: nazwa, typ, nr fabryczny, seria itp.)"), 15);
    r.band();
    r.text(QStringLiteral("której dotyczy niniejsza deklaracja, spełnia wymagania określone w:"),
           2);
    // A dotted line to write on; no text from the list goes here.
    r.text(QString(95, QLatin1Char('.')), 10);
    r.caption(QStringLiteral("(podać dokładną i pełną nazwę: norm zharmonizowanych oraz przepisu "
                             "(ów) określających wymagania zasadnicze)"),
              16);
    r.band();
    r.text(t(5), 3);  // the user's own text
    r.band();
    r.text(QStringLiteral("3. Jednostka notyfikowana:"), 4);
    r.text(t(6), 10).bold();
    r.caption(QStringLiteral("(nazwa i adres jednostki notyfikowanej, która dokonała oceny "
                             "zgodności)"),
              16);
    r.band();
    r.text(QStringLiteral("a) potwierdziła przyjęcie dokumentacji technicznej maszyny;"), 3);
    r.text(QStringLiteral("b) wydała świadectwo nr ") + t(7) + QStringLiteral(" z dnia ") + t(8) +
               QStringLiteral(" potwierdzające, że dokumentacja jest odpowiednia dla maszyny:"),
           9);
    r.band();
    r.text(t(2) + QLatin1Char(' ') + t(3), 2).bold();
    r.caption(QStringLiteral("(nazwa i typ)"), 8);
    r.band();
    r.text(QStringLiteral("c) przeprowadziła badanie typu maszyny i wydała świadectwo badania "
                          "typu WE nr ") +
               t(9) + QStringLiteral(" z dnia ") + t(10),
           3);
    r.band();
    r.text(t(11), 12, 0, 120);
    r.caption(QStringLiteral("(imię i nazwisko osoby upoważnionej)"), 18, 0, 120);
    r.caption(QStringLiteral("(podpis)"), 18, 140, 50).center();
    r.band();
    r.text(t(12), 6, 0, 90);
    r.caption(QStringLiteral("(miejscowość)"), 12, 0, 90);
    r.text(t(13), 6, 100, 90);
    r.caption(QStringLiteral("(data wystawienia)"), 12, 100, 90);
    return r.layout();
}

void TfrPodgladDZ::ShowPreview(const QStringList& texts, QWidget* parent) const {
    show([&] { return Build(texts); }, parent);
}

// Reads texts 0 to 10. Text 10 is not printed but gives the number of signature lines: "3" adds
// "1. ", "2. " and "3. ", while an empty or non-numeric text converts to 0 and leaves only the
// heading.
platform::report::Document TfrPodgladPOT::Build(const QStringList& texts) {
    const auto t = [&](int i) { return at(texts, i); };
    QString signatures = QStringLiteral("Podpisy członków zespołu: \n\n");
    const int members = t(10).toInt();
    for (int i = 1; i <= members; ++i)
        signatures += QString::number(i) + QStringLiteral(". \n");
    const QString machine = t(3) + QLatin1Char(' ') + t(4);
    ConformityReport r(QStringLiteral("Protokół z odbioru technicznego"));
    r.text(QStringLiteral("Protokół"), 0).size(20).bold().center();
    r.text(QStringLiteral("z odbioru technicznego"), 12).size(12).center();
    r.text(QStringLiteral("nr: ") + t(0), 19).center();
    r.text(QStringLiteral("W dniu ") + t(1) + QStringLiteral(" zespół w składzie:"), 29);
    r.band();
    r.text(t(2), 2);  // the committee
    r.band();
    r.text(QStringLiteral("dokonał przeglądu technicznego urządzenia: ") + machine +
               QStringLiteral(", nr fabryczny ") + t(5) + QStringLiteral(", rok produkcji ") +
               t(6) + QStringLiteral(", zakupionej od ") + t(7) + QLatin1Char('.'),
           3);
    r.band();
    r.text(QStringLiteral("Stwierdzono, iż urządzenie ") + machine + QLatin1Char(':'), 2);
    r.band();
    r.text(t(8), 2);  // the points
    r.band();
    // Text 9 stands in the middle of the sentence, so it must read on from the machine's name to
    // "sprawne technicznie".
    r.text(QStringLiteral("Zespół w w/w składzie stwierdza, że urządzenie: ") + machine +
               QLatin1Char(' ') + t(9) + QStringLiteral(" sprawne technicznie."),
           4);
    r.band();
    // Starts at 6, above the approval text at 14, so that each further signature line can push
    // that text down.
    r.text(signatures, 6, 0, 120);
    // Under the signatures, at the right.
    r.text(QStringLiteral("Zatwierdzam do użytku"), 14).right();
    return r.layout();
}

void TfrPodgladPOT::ShowPreview(const QStringList& texts, QWidget* parent) const {
    show([&] { return Build(texts); }, parent);
}

}  // namespace documents
