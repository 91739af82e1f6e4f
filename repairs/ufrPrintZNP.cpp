/*
 * Prints the repair or inspection request form. PrintRequest runs two steps in a fixed order:
 * LoadRequest fills the field names, the single row of texts, the two group flags and the kind
 * word, and Layout then turns that state into report bands from top to bottom. Layout reads
 * nothing from the database itself, so it shows whatever the last load left behind. An id that is
 * no positive integer loads no row and yields the blank form, with each group printed and twenty
 * activity lines.
 */
#include "repairs/ufrPrintZNP.h"

#include <QDateTime>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace repairs {

namespace {

using platform::report::Band;

// The designed sizes of the activity lines, in screen pixels at 96 dpi, as millimetres.
constexpr double kPixel = 25.4 / 96;
// 16 pixels give 4.23 mm, and the 19.5 pixel step below gives 5.16 mm.
constexpr double kLineHeight = 16 * kPixel;
constexpr double kLineStep = 19.5 * kPixel;
// The 210 mm of an A4 page less the 10 mm margin on each side that Layout sets.
constexpr double kWidth = 190;

// Takes the number counted from 1 and pads it to two digits: 1 gives DZIALANIE01_ZGL and 20 gives
// DZIALANIE20_ZGL. Callers that loop from 0 must add 1.
QString activityField(int i) {
    return QStringLiteral("DZIALANIE%1_ZGL").arg(i, 2, 10, QLatin1Char('0'));
}

// A heading under a rule line.
void heading(Band& band, const QString& text) {
    // Rule and text stay within the first 7 mm of the band. Callers place their own content from 7
    // mm down, so a larger heading here would run into it.
    band.line(0, 1.5, kWidth, 1.5);
    QFont font = platform::report::TahomaFont(8, true);
    font.setItalic(true);
    font.setUnderline(true);
    band.text(text, 0, 2.5, kWidth).font(font);
}

// A row of equal cells of fields with their captions under them.
void cells(Band& band, double top, const QStringList& fields, const QStringList& captions) {
    // The cells share the full width: four fields get 47.5 mm each. The list of fields must not be
    // empty.
    const double width = kWidth / fields.size();
    for (int i = 0; i < fields.size(); ++i) {
        band.field(fields[i], i * width, top, width).center().wrap().stretch();
        // The caption sits 6 mm under the top of its value. A caption list shorter than the field
        // list leaves the remaining captions empty.
        band.text(captions.value(i), i * width, top + 6, width)
            .center()
            .italic()
            .size(7)
            .wrap()
            .stretch();
    }
}

}  // namespace

TfrPrintZNP::TfrPrintZNP(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TfrPrintZNP"));
    setWindowTitle(QStringLiteral("Zgłoszenie Naprawy / Przeglądu"));
}

// Works in one pass, with position holding the bottom of the last placed line. For "A", "", "B"
// the tops are 3 px, hidden and 22 px, that is 0.79 mm, -1 and 5.82 mm. The result has 20 entries
// whatever the length of texts, because Layout indexes it by slot.
QList<double> TfrPrintZNP::PackActivityLines(const QStringList& texts, double* height) {
    QList<double> tops;
    double position = 0;
    double last = -1;
    for (int i = 0; i < 20; ++i) {
        // A text of blanks counts as empty, and so does a slot past the end of the list, for which
        // value() gives an empty string.
        if (texts.value(i).trimmed().isEmpty()) {
            tops << -1;
            continue;
        }
        last = position + 3 * kPixel;
        tops << last;
        position = last + kLineHeight;
    }
    // One spare line and 5 px follow the last line: with bottoms at 19 and 38 px the height is 38
    // + 16 + 5 = 59 px, or 15.61 mm. With no line placed, last is still -1 and the height is 21
    // px, or 5.56 mm.
    if (height)
        *height = last < 0 ? kLineHeight + 5 * kPixel : position + kLineHeight + 5 * kPixel;
    return tops;
}

bool TfrPrintZNP::LoadRequest(const QString& requestId) {
    RequestIdText = requestId;
    const QString id = core::SqlId(requestId.trimmed());
    // State of an earlier load is dropped before anything can return, so a reused object does not
    // mix two requests. The flags and the kind word start with the values the blank form needs.
    m_fields.clear();
    m_row.clear();
    RepresentativeGroup = true;
    MaintenanceGroup = true;
    KindText = QStringLiteral("naprawy / przeglądu *");
    // Layout recognises the blank form by the text "0", so other unusable ids, such as an empty
    // one or "-5", are brought to it here. This is a success, not a missing request.
    if (id.isEmpty() || id.toLongLong() <= 0) {
        RequestIdText = QStringLiteral("0");
        return true;
    }
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(QStringLiteral(" SELECT * FROM ZGLOSZENIE WHERE ID_ZGL = ") + id);
    q.open();
    if (q.eof())
        return false;
    for (int i = 0; i < q.fieldCount(); ++i) {
        // Names are kept in upper case because the lookups here and in Layout search for upper
        // case names. m_fields and m_row run in parallel: the same index gives a column and its
        // text.
        m_fields << q.fieldName(i).toUpper();
        m_row << (q.field(i).isNull() ? QString() : q.text(i));
    }
    // The time of the request prints as its time of day under the date.
    const int time = m_fields.indexOf(QStringLiteral("CZAS_ZGL"));
    if (time >= 0) {
        // The first 19 characters hold the date and the time down to seconds, so a fraction is cut
        // off: "2024-05-06T13:45:00.000" prints as "13:45". A text that cannot be parsed stays as
        // it was read.
        const QDateTime moment = QDateTime::fromString(m_row[time].left(19), Qt::ISODate);
        if (moment.isValid())
            m_row[time] = moment.toString(QStringLiteral("HH:mm"));
    }
    // A column the table does not have gives index -1, for which value() returns an empty string,
    // so it counts as not filled.
    const auto text = [this](const QString& field) {
        return m_row.value(m_fields.indexOf(field.toUpper())).trimmed();
    };
    RepresentativeGroup = false;
    // One filled field of these eight is enough to print the whole part of the representative.
    QStringList representative = {QStringLiteral("PRZEDSTAWICIEL_WYKONAWCY_ZGL"),
                                  QStringLiteral("DATA_PRZEDSTAWICIEL_WYKONAWCY_ZGL")};
    for (int i = 1; i <= 6; ++i)
        representative << QStringLiteral("PODZESPOL%1_ZGL").arg(i);
    for (const QString& field : representative)
        RepresentativeGroup = RepresentativeGroup || !text(field).isEmpty();
    // The accepting employee counts from id 2 on: 1 is the program's own placeholder.
    MaintenanceGroup = text(QStringLiteral("ID_PRAC_PRZYJMUJACY_ZGL")).toInt() > 1;
    // These columns add to the test of the accepting employee: either one turns the part on. The
    // date of acceptance and the planned date are not looked at here.
    QStringList maintenance = {
        QStringLiteral("WYKONUJACY1_ZGL"),      QStringLiteral("WYKONUJACY2_ZGL"),
        QStringLiteral("WYKONUJACY3_ZGL"),      QStringLiteral("DECYZJA_ZGL"),
        QStringLiteral("FIRMA_ZEWNETRZNA_ZGL"), QStringLiteral("UWAGI_ZGL")};
    for (int i = 1; i <= 20; ++i)
        maintenance << activityField(i);
    for (const QString& field : maintenance)
        MaintenanceGroup = MaintenanceGroup || !text(field).isEmpty();
    // Text that is no number, an empty one included, counts as a repair just like 0. A number
    // other than 0 and 1 keeps the wording "naprawy / przeglądu *", whose asterisk leads to the
    // footnote about crossing out.
    bool number = false;
    const int kind = text(QStringLiteral("TYP_ZGL")).toInt(&number);
    if (!number || kind == 0)
        KindText = QStringLiteral("naprawy");
    else if (kind == 1)
        KindText = QStringLiteral("przeglądu/remontu");
    return true;
}

// The order in which the sections are added is their order on paper. LoadRequest must have
// succeeded before, since the fields, the row and the flags come from it.
platform::report::Document TfrPrintZNP::Layout() const {
    using platform::report::Report;
    using platform::report::ReportData;
    Report report;
    report.setJobTitle(QStringLiteral("Zgłoszenie Naprawy / Przeglądu")).setMargins(10);
    report.setFont(platform::report::TahomaFont(8));
    // The blank form has no columns, so one name stands in to give the report data a column. Its
    // row is present but empty.
    QStringList fields = m_fields;
    if (fields.isEmpty())
        fields << QStringLiteral("ID_ZGL");
    const QList<QStringList> rows{m_row};
    const ReportData data(fields, rows);
    report.setData(data);
    // Each part of the form is a band of its own under the request's one row, so that a
    // part whose texts grow pushes the next ones down and the page may break between them.
    const auto section = [&report](const QString& name) -> Band& { return report.addPart(name); };

    Band& title = report.detail();
    title.text(QStringLiteral("Zgłoszenie"), 50, 0, 30).bold().size(12).right();
    title.text(KindText, 82, 0, 80).bold().size(12);

    Band& reporter = section(QStringLiteral("qrsbZglaszajacy"));
    heading(reporter, QStringLiteral("Wypełnia zgłaszający:"));
    // Six columns of 31.67 mm, used both by the values and by their captions in the next band.
    const double w = kWidth / 6;
    const QStringList reporterFields = {QStringLiteral("NAZWA_MAS_ZGL"),
                                        QStringLiteral("KOD_MAS_ZGL"),
                                        QStringLiteral("LOKALIZACJA_MAS_ZGL")};
    for (int i = 0; i < 3; ++i)
        reporter.field(reporterFields[i], i * w, 7, w).center().wrap().stretch();
    reporter.field(QStringLiteral("DATA_BIEZACA_ZGL"), 3 * w, 7, w).center();
    // The time shares the fourth column with the date, 4 mm under it, so one caption serves both.
    reporter.field(QStringLiteral("CZAS_ZGL"), 3 * w, 11, w).center();
    reporter.field(QStringLiteral("NR_ZGLOSZENIA_ZGL"), 4 * w, 7, w).center().wrap().stretch();
    reporter.field(QStringLiteral("PRAC_ZGLASZAJACY_ZGL"), 5 * w, 7, w).center().wrap().stretch();
    const QStringList reporterCaptions = {QStringLiteral("Nazwa maszyny / urządzenia"),
                                          QStringLiteral("Kod"),
                                          QStringLiteral("Lokalizacja"),
                                          QStringLiteral("Data"),
                                          QStringLiteral("Nr zgłoszenia"),
                                          QStringLiteral("Imię i nazwisko zgłaszającego")};
    // A separate band keeps the captions under the values even when a long machine name wraps and
    // makes the band above grow.
    Band& captions = section(QStringLiteral("qrsbZglaszajacyOpisy"));
    for (int i = 0; i < 6; ++i)
        captions.text(reporterCaptions[i], i * w, 0, w).center().italic().size(7).wrap().stretch();
    Band& description = section(QStringLiteral("qrsbOpis"));
    description
        .text(QStringLiteral("Tytuł zgłoszenia / opis nieprawidłowości działania:"), 0, 1, kWidth)
        .bold();
    description.field(QStringLiteral("OPIS_ZGL"), 0, 6, kWidth).wrap().stretch();

    if (MaintenanceGroup) {
        Band& maintenance = section(QStringLiteral("qrsbSUR"));
        heading(maintenance, QStringLiteral("Wypełnia pracownik służby utrzymania ruchu:"));
        cells(maintenance, 7,
              {QStringLiteral("PRAC_PRZYJMUJACY_ZGL"), QStringLiteral("DATA_PRZYJECIA_ZGL"),
               QStringLiteral("DECYZJA_ZGL"), QStringLiteral("DATA_PLANOWANA_WYKONANIA_ZGL")},
              {QStringLiteral("Imię i nazwisko przyjmującego zgłoszenie"),
               QStringLiteral("Data przyjęcia zgłoszenia"), QStringLiteral("Decyzja"),
               QStringLiteral("Planowana data wykonania")});
        Band& executors = section(QStringLiteral("qrsbWykonawcy"));
        executors.text(QStringLiteral("Naprawę / przegląd*  wykona:"), 0, 1, kWidth).bold();
        cells(
            executors, 6,
            {QStringLiteral("WYKONUJACY1_ZGL"), QStringLiteral("WYKONUJACY2_ZGL"),
             QStringLiteral("WYKONUJACY3_ZGL"), QStringLiteral("FIRMA_ZEWNETRZNA_ZGL")},
            {QStringLiteral("Imię i nazwisko ( 1 )"), QStringLiteral("Imię i nazwisko ( 2 )"),
             QStringLiteral("Imię i nazwisko ( 3 )"), QStringLiteral("Firma zewnętrzna (nazwa)")});
        Band& activitiesHeading = section(QStringLiteral("qrsbDzialaniaTytul"));
        activitiesHeading.text(QStringLiteral("Zakres dzaiałań:"), 0, 1, kWidth).bold();
    }
    // This band is added even without the maintenance part. A filled activity would have turned
    // that part on, so in that case no line is placed and the band only takes its minimum height.
    Band& activities = section(QStringLiteral("qrsbDzialania"));
    // The blank form needs all the lines for handwriting, so they stand at a fixed step and take
    // 20 × 19.5 px, about 103 mm, instead of being packed.
    if (RequestIdText == QLatin1String("0")) {
        for (int i = 1; i <= 20; ++i)
            activities.field(activityField(i), 0, (i - 1) * kLineStep, kWidth, kLineHeight)
                .wrap()
                .stretch();
        activities.setHeight(20 * kLineStep);
    } else {
        QStringList texts;
        for (int i = 1; i <= 20; ++i)
            texts << m_row.value(m_fields.indexOf(activityField(i)));
        double height = 0;
        const QList<double> tops = PackActivityLines(texts, &height);
        // Slot i counts from 0 and the column number from 1. A top of -1 marks an empty activity,
        // which gets no field and so leaves no gap.
        for (int i = 0; i < 20; ++i)
            if (tops[i] >= 0)
                activities.field(activityField(i + 1), 0, tops[i], kWidth, kLineHeight)
                    .wrap()
                    .stretch();
        activities.setHeight(height);
    }
    if (MaintenanceGroup) {
        Band& remarks = section(QStringLiteral("qrsbUwagi"));
        remarks.text(QStringLiteral("Uwagi:"), 0, 1, kWidth).bold();
        remarks.field(QStringLiteral("UWAGI_ZGL"), 0, 6, kWidth).wrap().stretch();
    }
    if (RepresentativeGroup) {
        Band& representative = section(QStringLiteral("qrsbWykonawca"));
        heading(representative, QStringLiteral("Wypełnia przedstawiciel wykonawcy :"));
        representative.text(QStringLiteral("Wymienione podzespoły:"), 0, 7, kWidth).bold();
        for (int r = 0; r < 3; ++r) {
            for (int c = 0; c < 2; ++c) {
                // Numbers run down the columns: the left one holds 1 to 3 and the right one 4 to
                // 6. Row 0 of the right column gives 0 + 1 + 3 = 4.
                const int n = r + 1 + 3 * c;
                const double left = c * kWidth / 2;
                representative.text(QStringLiteral("%1.").arg(n), left, 12 + r * 5, 6)
                    .italic()
                    .stretch();
                representative
                    .field(QStringLiteral("PODZESPOL%1_ZGL").arg(n), left + 6, 12 + r * 5,
                           kWidth / 2 - 8)
                    .wrap()
                    .stretch();
            }
        }
        Band& signature = section(QStringLiteral("qrsbWykonawcaPodpis"));
        signature.field(QStringLiteral("DATA_PRZEDSTAWICIEL_WYKONAWCY_ZGL"), 100, 2, 40).center();
        signature.field(QStringLiteral("PRZEDSTAWICIEL_WYKONAWCY_ZGL"), 140, 2, 50)
            .center()
            .wrap()
            .stretch();
        signature.line(100, 7, kWidth, 7);
        signature.text(QStringLiteral("Data i podpis przedstawiciela wykonawcy"), 100, 8, 90)
            .center()
            .italic()
            .size(7);
    }
    // The acceptance part does not depend on the flags, so a stored request also leaves room for
    // the signature.
    Band& acceptance = section(QStringLiteral("qrsbOdbior"));
    heading(acceptance, QStringLiteral("Wypełnia pracownik dokonujący odbioru:"));
    acceptance.text(QStringLiteral("Potwierdzam odbiór sprawnej maszyny / urządzenia:"), 0, 7, 100)
        .italic();
    acceptance.field(QStringLiteral("DATA_PRAC_ODBIERAJACY_ZGL"), 100, 9, 40).center();
    acceptance.field(QStringLiteral("PRAC_ODBIERAJACY_ZGL"), 140, 9, 50).center().wrap().stretch();
    acceptance.line(100, 14, kWidth, 14);
    acceptance.text(QStringLiteral("Data i podpis pracownika dokonującego odbioru"), 100, 15, 90)
        .center()
        .italic()
        .size(7);
    acceptance.text(QStringLiteral("*) niepotrzebne skreślić"), 0, 22, 60).size(7);
    return report.layout();
}

// A request without a row ends quietly. Exceptions from reading, laying out or previewing are told
// here and go no further, so callers carry on after a failed print.
void TfrPrintZNP::PrintRequest(const QString& requestId) {
    try {
        if (!LoadRequest(requestId))
            return;
        core::ShowPrintPreview(Layout(), nullptr);
    } catch (const std::exception& error) {
        core::ShowFailure(error, QStringLiteral("Nie można wykonać wydruku!"));
    }
}

}  // namespace repairs
