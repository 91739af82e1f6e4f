/*
 * Reads one repair and its issued parts as tables of text and turns them into a report document.
 * LoadRepair fills the member lists, each row list running parallel to its list of column names,
 * and reshapes the dates and executors for print. Layout reads only those members and never the
 * database, so LoadRepair and SetLocation have to be called before it. Values are looked up by
 * upper-case column name, and a column that is not there prints as empty text.
 */
#include "repairs/NaprawaPrintFormUnit.h"

#include <QDateTime>

#include "core/DMMaszynyUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "platform/db/Query.h"
#include "platform/report/Report.h"

namespace repairs {

namespace {

// Every row of sql as texts, with the column names in fields.
QList<QStringList> readRows(const QString& sql, QStringList* fields) {
    // Runs on the application's shared connection. A NULL becomes an empty text, so the callers
    // need no NULL handling of their own.
    platform::db::Query q(&core::DMMaszyny->ADOConnection);
    q.setSql(sql);
    q.open();
    fields->clear();
    // indexOf compares exactly, so the names are put in upper case here and the lookups must use
    // upper case too.
    for (int i = 0; i < q.fieldCount(); ++i)
        *fields << q.fieldName(i).toUpper();
    QList<QStringList> rows;
    for (; !q.eof(); q.next()) {
        QStringList row;
        for (int i = 0; i < q.fieldCount(); ++i)
            row << (q.field(i).isNull() ? QString() : q.text(i));
        rows << row;
    }
    return rows;
}

}  // namespace

TNaprawaPrintForm::TNaprawaPrintForm(QWidget* owner) : QWidget(owner) {
    setObjectName(QStringLiteral("TNaprawaPrintForm"));
    setWindowTitle(QStringLiteral("Wydruk: Naprawa"));
}

// Names after the fifth are dropped and missing ones are filled up, so there are always four
// separators: "A" and "B" give "A  B" followed by six blanks.
QString TNaprawaPrintForm::JoinExecutors(const QStringList& names) {
    QStringList five = names.mid(0, 5);
    while (five.size() < 5)
        five << QString();
    return five.join(QStringLiteral("  "));
}

QString TNaprawaPrintForm::MomentText(const QString& stored) {
    // ISO text is tried first, then the first 19 characters as date and time, which cuts off
    // whatever follows the seconds. "2024-03-05T14:07:00" becomes "2024-03-05  14:07"; an empty
    // text fits neither and stays empty.
    QDateTime moment = QDateTime::fromString(stored.trimmed(), Qt::ISODate);
    if (!moment.isValid())
        moment =
            QDateTime::fromString(stored.trimmed().left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return moment.isValid() ? moment.toString(QStringLiteral("yyyy-MM-dd  HH:mm")) : stored;
}

void TNaprawaPrintForm::LoadRepair(const QString& id) {
    // The captions of the two extra machine fields come from the application's settings of field
    // names, and Layout prints them before a colon.
    m_extra1 = core::ExtraFieldName(QStringLiteral("DOD_MAS1"));
    m_extra2 = core::ExtraFieldName(QStringLiteral("DOD_MAS2"));
    // A text that is no id becomes 0, which keeps both statements below valid SQL.
    const QString key = core::SqlId(id).isEmpty() ? QStringLiteral("0") : core::SqlId(id);
    const QList<QStringList> rows = readRows(
        QStringLiteral("select * from qNapNaprawy where id_nap = ") + key + QLatin1Char(' '),
        &m_fields);
    // value(0) gives an empty list when no row came back; an empty m_row is how the rest of the
    // class knows that there is no repair.
    m_row = rows.value(0);
    const auto at = [this](const char* name) {
        return m_row.value(m_fields.indexOf(QString::fromLatin1(name).toUpper()));
    };
    if (!m_row.isEmpty()) {
        QStringList names;
        for (const char* name :
             {"osoba_nap", "wykonawca2_nap", "wykonawca3_nap", "wykonawca4_nap", "wykonawca5_nap"})
            names << at(name);
        const QString executors = JoinExecutors(names);
        // An alias of m_row: the dates are replaced in place, so Layout prints them already
        // formatted.
        QStringList& row = m_row;
        for (const char* name :
             {"data_naprawy_nap", "data_uszkodzenia_nap", "data_planowana_nap"}) {
            const int i = m_fields.indexOf(QString::fromLatin1(name).toUpper());
            if (i >= 0)
                row[i] = MomentText(row[i]);
        }
        // Name and value are appended together; one without the other would break the match of
        // positions between m_fields and m_row. Layout prints this column as "wykonawcy_nap".
        m_fields << QStringLiteral("WYKONAWCY_NAP");
        row << executors;
    }
    m_parts = readRows(QStringLiteral("select * from qRezerwacje2 where typ_rez = 'N' AND "
                                      "WYDANE_REZ = 'TAK' and id_napprz_rez = ") +
                           key + QLatin1Char(' '),
                       &m_partFields);
}

platform::report::Document TNaprawaPrintForm::Layout() const {
    using platform::report::Report;
    using platform::report::ReportData;
    Report report;
    report.setJobTitle(QStringLiteral("Naprawa")).setMargins(10);
    // Without a loaded repair the data still has one row, filled up with blanks to the number of
    // columns, so names and values match in length in either case.
    QList<QStringList> rows;
    if (!m_row.isEmpty())
        rows << m_row;
    else
        rows << QStringList();
    QStringList fields = m_fields;
    if (fields.isEmpty())
        fields << QStringLiteral("ID_NAP");
    if (rows.first().size() < fields.size())
        while (rows.first().size() < fields.size())
            rows.first() << QString();
    report.setData(ReportData(fields, rows));

    auto& h = report.pageHeader();
    h.text(QStringLiteral("Naprawa nr:"), 0, 0, 35).bold().size(12);
    // The header and title bands print no row: their values are written as texts.
    const auto value = [this](const QString& field) {
        // A name not found gives index -1, for which QStringList::value returns an empty text.
        return m_row.value(m_fields.indexOf(field));
    };
    h.text(value(QStringLiteral("ID_NAP")), 35, 0, 40).bold().size(12);
    h.text(QStringLiteral("Zgłoszenie nr:"), 0, 7, 35).bold();
    h.text(value(QStringLiteral("NR_ZGLOSZENIA_ZGL")), 35, 7, 155).bold().wrap().stretch();

    auto& t = report.title();
    double y = 0;
    // An empty field name selects the given text instead of a column. Only the location needs
    // this, as it comes from SetLocation and not from the row.
    const auto titled = [&](const QString& label, const QString& field, const QString& text) {
        t.text(label, 0, y, 50).bold().wrap().stretch();
        t.text(field.isEmpty() ? text : value(field), 50, y, 140).bold().wrap().stretch();
        y += 5;
    };
    titled(QStringLiteral("Kod Maszyny:"), QStringLiteral("KOD_MAS"), QString());
    titled(QStringLiteral("Nazwa Maszyny:"), QStringLiteral("NAZWA_MAS"), QString());
    titled(QStringLiteral("Lokalizacja Maszyny:"), QString(), m_location);
    titled(QStringLiteral("Numer fabryczny:"), QStringLiteral("NR_FABRYCZNY_MAS"), QString());
    titled(QStringLiteral("Numer inwenarzowy:"), QStringLiteral("NR_INWENTARZOWY_MAS"), QString());
    titled(m_extra1 + QLatin1Char(':'), QStringLiteral("DOD_MAS1"), QString());
    titled(m_extra2 + QLatin1Char(':'), QStringLiteral("DOD_MAS2"), QString());

    auto& d = report.detail();
    // y is shared by reference with titled and pair, so it has to be set back after the title rows
    // have moved it to 35.
    y = 2;
    // Each call takes 5 of height: the four pairs below start at 2, 7, 12 and 17, and the
    // underlined heading follows at 22.
    const auto pair = [&](const char* label, const char* field, double width = 140) {
        // The label stretches with its value, so that the rows below move together.
        d.text(QString::fromUtf8(label), 0, y, 50).bold().wrap().stretch();
        d.field(QString::fromLatin1(field).toUpper(), 50, y, width).wrap().stretch();
        y += 5;
    };
    pair("Data Uszkodzenia:", "data_uszkodzenia_nap");
    pair("Planowana Data Naprawy:", "data_planowana_nap");
    pair("Data Naprawy:", "data_naprawy_nap");
    pair("Rodzaj Usterki:", "NAZWA_URD");
    QFont underlined = platform::report::TahomaFont(8, true);
    underlined.setUnderline(true);
    d.text(QStringLiteral("Pracownik zgłaszający uszkodzenie:"), 0, y, 190).font(underlined);
    y += 5;
    pair("Nazwisko:", "nazwisko_pra");
    pair("Imię:", "imie_pra");
    y += 2;
    pair("Przyczyna/Okoliczności Uszkodzenia:", "przyczyna_uszkodzenia_nap");
    pair("Rodzaj Naprawy:", "podjete_srodki_nap");
    pair("Zalecenia:", "uwagi_nap");
    pair("Firma Naprawiąjca:", "nazwa_knt");
    pair("Wykonawcy:", "wykonawcy_nap");
    pair("Osoby Naprawiające:", "pracownicy_nap");
    y += 2;
    pair("Czas naprawy:", "czas_nap2");
    pair("Czas przestoju:", "czas_pos_nap2");
    pair("Czas pracy pracowników:", "suma_czas_wykonawca_txt");
    y += 2;
    // Costs get a narrower field with two decimals and neither wrap nor stretch, unlike the rows
    // of pair.
    for (const auto& [label, field] :
         {std::pair{"Koszt naprawy:", "KOSZT_NAP"}, std::pair{"Koszt części:", "KOSZT_CZESCI_NAP"},
          std::pair{"Koszt roboczogodzin:", "KOSZT_ROB_NAP"},
          std::pair{"Koszt mediów:", "MED_NAP_NETTO"}}) {
        d.text(QString::fromUtf8(label), 0, y, 50).bold();
        d.field(QString::fromLatin1(field), 50, y, 40).decimals(2);
        y += 5;
    }

    // This repair's issued parts under its detail band.
    auto& parts = report.addDetail(QStringLiteral("qSzc"));
    QStringList partFields = m_partFields;
    if (partFields.isEmpty())
        partFields << QStringLiteral("ID_NAPPRZ_REZ");
    QList<QStringList> partRows = m_parts;
    // The parts are tied to the main row by equal values of ID_NAP and ID_NAP_LINK. The link
    // column is therefore added to the names and the repair's id to each part row: three parts of
    // repair 12 all get 12.
    partFields << QStringLiteral("ID_NAP_LINK");
    for (QStringList& row : partRows)
        row << m_row.value(m_fields.indexOf(QStringLiteral("ID_NAP")));
    parts.setData(ReportData(partFields, partRows), QStringLiteral("ID_NAP"),
                  QStringLiteral("ID_NAP_LINK"));
    parts.header().text(QStringLiteral("Części użyte:"), 0, 1, 60).bold();
    // The widths 25, 60, 35, 20, 20 and 30 add up to the 190 passed below, the A4 width less two
    // margins of 10. Widening a column means narrowing another.
    parts.addColumns({{QStringLiteral("Kod części"), QStringLiteral("KOD_CZE"), 25},
                      {QStringLiteral("Nazwa części"), QStringLiteral("NAZWA_CZE"), 60},
                      {QStringLiteral("Numer katalogowy"), QStringLiteral("NR_KAT_CZE"), 35},
                      {QStringLiteral("Ilość"), QStringLiteral("SZTUK_REZ"), 20, Qt::AlignRight},
                      {QStringLiteral("Jednostka"), QStringLiteral("JEDNOSTKA_CZE"), 20},
                      {QStringLiteral("Wartość"), QStringLiteral("WART_NETTO_LICZ"), 30,
                       Qt::AlignRight, std::nullopt, 2}},
                     190, 0, 6);

    auto& s = report.summary();
    s.text(QStringLiteral("Uwagi:"), 0, 2, 40).bold();
    // The dotted lines stand 5 above their captions and share their left edges and widths, so a
    // line and its caption have to be moved together.
    s.text(QString(31, QLatin1Char('.')), 10, 40, 70);
    s.text(QString(33, QLatin1Char('.')), 110, 40, 70);
    s.text(QStringLiteral("Podpis osoby wykonującej naprawę"), 10, 45, 70);
    s.text(QStringLiteral("Podpis osoby zatwierdzającej naprawę"), 110, 45, 70);
    return report.layout();
}

}  // namespace repairs
