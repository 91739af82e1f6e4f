/*
 * Lays out the printed card of one machine and hands it to the report preview. Layout reads the
 * machine's row from qPrintMaszyna, binds it to the report and places labels and fields by column
 * name, band after band. The certificates come from a second query in CertificateText and are set
 * as one block of text in the summary. Positions are in millimetres, and y starts afresh in each
 * band.
 */
#include "machines/MaszynaPrintFormUnit.h"

#include "core/DMMaszynyUnit.h"
#include "core/uLogApp.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"

using platform::report::Frame;

TMaszynaPrintForm::TMaszynaPrintForm(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TMaszynaPrintForm"));
    setWindowTitle(QStringLiteral("Wydruk: Maszyna"));
}

// Names "CE" and "ISO" give "- CE", carriage return, "- ISO", carriage return. An id that is no
// integer gives an empty text without asking the database.
QString TMaszynaPrintForm::CertificateText(const QString& id) {
    const QString n = core::SqlId(id);
    if (n.isEmpty())
        return QString();
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(QStringLiteral(" SELECT DISTINCT nazwa_cer FROM certyfikaty WHERE id_mas_cer = ") + n +
             QStringLiteral(" ORDER BY nazwa_cer "));
    q.open();
    QString text;
    for (; !q.eof(); q.next()) {
        // A NULL name is passed over, as it would otherwise print as a dash with nothing behind
        // it.
        if (!q.field(0).isNull())
            text += QStringLiteral("- ") + q.text(0) + QLatin1Char('\r');
    }
    return text;
}

platform::report::Document TMaszynaPrintForm::Layout(const QString& id) const {
    const QString n = core::SqlId(id);
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    // An unusable id becomes 0, which keeps the statement complete instead of ending it at the
    // equals sign.
    q.setSql(QStringLiteral("SELECT * FROM qPrintMaszyna WHERE id_mas = ") +
             (n.isEmpty() ? QStringLiteral("0") : n) + QStringLiteral(" "));
    q.open();

    platform::report::Report report;
    report.setJobTitle(QStringLiteral("Maszyna")).setMargins(10);
    // The query must be open by now, because the report takes its rows from q.data().
    report.setData(platform::report::ReportData(q.data()));
    report.pageHeader().text(QStringLiteral("Maszyna"), 0, 0, 40).size(6);

    auto& d = report.detail();
    double y = 0;
    // Labels stretch with their values, so that each row moves as a whole below a value
    // that grows.
    d.text(QStringLiteral("Nazwa:"), 0, y, 30).bold().stretch();
    d.field(QStringLiteral("nazwa_mas"), 30, y, 95).bold().size(12).wrap().stretch();
    d.text(QStringLiteral("Kod:"), 130, y, 15).bold().stretch();
    d.field(QStringLiteral("kod_mas"), 145, y, 45).bold().size(12).wrap().stretch();
    // The first row gets 8 mm for its larger type. The three pairs below follow 5 mm apart, at 8,
    // 13 and 18.
    y += 8;
    const std::pair<const char*, const char*> pairs[][2] = {
        {{"Nr Fabryczny:", "nr_fabryczny_mas"}, {"Data Odbioru:", "data_odbioru_mas"}},
        {{"Nr Inwentarzowy:", "nr_inwentarzowy_mas"}, {"Data Zakupu:", "data_zakupu_mas"}},
        {{"Rok Produkcji:", "rok_produkcji_mas"},
         {"Organ/Osoba Odbierająca:", "organ_odbierajacy_mas"}},
    };
    // Each pair fills one row: the left label and value start at 0 and 30, the right ones at 95
    // and 135. The last field ends at 190, the width an A4 page keeps between two 10 mm margins.
    for (const auto& row : pairs) {
        d.text(QString::fromUtf8(row[0].first), 0, y, 30).bold().wrap().stretch();
        d.field(QString::fromLatin1(row[0].second), 30, y, 60).wrap().stretch();
        d.text(QString::fromUtf8(row[1].first), 95, y, 40).bold().wrap().stretch();
        d.field(QString::fromLatin1(row[1].second), 135, y, 55).wrap().stretch();
        y += 5;
    }
    // The parts below are bands of their own, so that a long machine card may break
    // between them onto the next page.
    auto& dictionaries = report.addPart(QStringLiteral("Slowniki"));
    y = 2;
    const std::pair<const char*, std::pair<const char*, const char*>> described[] = {
        {"Grupa:", {"nazwa_gru", "opis_gru"}},
        {"Typ:", {"nazwa_tma", "opis_tma"}},
        {"Zadania:", {"nazwa_cma", "opis_cma"}},
    };
    // The name stands at y and the description 4.5 mm lower, so the three entries start at 2, 12
    // and 22 and their descriptions at 6.5, 16.5 and 26.5.
    for (const auto& [label, fields] : described) {
        dictionaries.text(QString::fromUtf8(label), 0, y, 30).bold().stretch();
        dictionaries.field(QString::fromLatin1(fields.first), 30, y, 160).wrap().stretch();
        // An empty label beside the description carries its growth to the next label.
        dictionaries.text(QString(), 0, y + 4.5, 30).stretch();
        dictionaries.field(QString::fromLatin1(fields.second), 30, y + 4.5, 160).wrap().stretch();
        y += 10;
    }
    auto& features = report.addPart(QStringLiteral("Cechy"));
    y = 0;
    // The group's column supplies the label and the machine's column of the same number the value:
    // cecha1_gru stands beside cecha1_mas. The tenth row lies at 40.5 mm.
    for (int i = 1; i <= 10; ++i) {
        features.field(QStringLiteral("cecha%1_gru").arg(i), 0, y, 45).bold().wrap().stretch();
        features.field(QStringLiteral("cecha%1_mas").arg(i), 45, y, 145).wrap().stretch();
        y += 4.5;
    }
    auto& description = report.addPart(QStringLiteral("Opis"));
    description.text(QStringLiteral("Opis:"), 0, 2, 30).bold().stretch();
    description.field(QStringLiteral("opis_mas"), 30, 2, 160).wrap().stretch();
    auto& maker = report.addPart(QStringLiteral("Wytworca"));
    y = 3;
    // Also used for the certificates' heading in the summary.
    QFont underlined = platform::report::TahomaFont(8, true);
    underlined.setUnderline(true);
    maker.text(QStringLiteral("Wytwórca:"), 0, y, 40).font(underlined);
    y += 5;
    const std::pair<const char*, const char*> makerLines[] = {
        {"Nazwa:", "nazwa_knt"},     {"Adres:", "adres_knt"}, {"Osoba Kontaktowa:", "osoba_knt"},
        {"Telefon:", "telefon_knt"}, {"NIP:", "nip_knt"},     {"E-mail:", "email_knt"},
        {"Opis:", "opis_knt"},
    };
    for (const auto& [label, field] : makerLines) {
        maker.text(QString::fromUtf8(label), 0, y, 35).bold().stretch();
        maker.field(QString::fromLatin1(field), 35, y, 155).wrap().stretch();
        y += 4.5;
    }

    // The certificates once, after the machine.
    const QString certificates = CertificateText(id);
    auto& s = report.summary();
    s.text(QStringLiteral("Certyfikaty:"), 0, 2, 40).font(underlined);
    QString lines = certificates;
    // The carriage returns become line feeds to break the lines, and trimmed() drops the last one
    // so that no blank line follows. With no certificates the heading stands above an empty text.
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    s.text(lines.trimmed(), 0, 7, 190).name(QStringLiteral("qlaCertyfikaty")).wrap().stretch();
    return report.layout();
}

// Layout finishes its queries before the preview is called, so an error thrown there leaves no
// preview open.
void TMaszynaPrintForm::PrintMachine(const QString& id) {
    platform::report::PreviewDocument(Layout(id), this);
}
