/*
 * Builds the SQL, the computed texts and the saved file of a summary for chosen machines over a
 * span of days. PeriodParamsFromMap reads the caller's map into PeriodParams, and where() turns
 * them into the filter that the sections and count statements share, so their figures cover the
 * same rows; qMas alone filters by machine only. The statement functions return text and run
 * nothing. EvaluateMemoText works on rows already fetched, found by band name. SaveSummary writes
 * the PDF through the caller's function and then lists it in the report tree.
 */
#include "documents/uPeriodReport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "core/uConst.h"
#include "core/uLogApp.h"
#include "documents/uDocTree.h"
#include "platform/db/SystemFormats.h"

namespace documents {

namespace {

// The blanks on both sides let conditions be joined without blanks of their own.
const QString kAnd = QStringLiteral(" AND ");

// The result is a chain of ANDs without outer brackets, so a caller may add further AND
// conditions, as BalanceCountStatement does, but an OR would need brackets around it.
QString where(const PeriodParams& p, const QString& machineField, const QString& dateField) {
    return InCondition(p, machineField) + kAnd + PeriodCondition(p, dateField);
}

// The sum of the field over the section's rows; false when the field is not among them.
bool sumField(const SectionRows& section, const QString& field, double& sum) {
    if (!section.Rows)
        return false;
    // The field name is escaped and anchored, so it matches a whole column name in any letter case
    // and its special characters have no pattern meaning.
    const int column = static_cast<int>(section.Rows->names.indexOf(QRegularExpression(
        QStringLiteral("^") + QRegularExpression::escape(field) + QStringLiteral("$"),
        QRegularExpression::CaseInsensitiveOption)));
    if (column < 0)
        return false;
    // A section with no rows, or with only null cells, gives 0 and counts as success; on failure
    // sum is left untouched.
    sum = 0;
    for (const auto& row : section.Rows->rows) {
        double value = 0;
        const QVariant& cell = row.at(static_cast<size_t>(column));
        if (cell.isNull())
            continue;
        bool ok = false;
        value = cell.toDouble(&ok);
        // Text that QVariant does not convert, such as "2,5", gets a second try with parseNumber.
        // If that fails too the cell counts as 0, so one bad cell does not spoil the whole sum.
        if (!ok && !platform::db::parseNumber(cell.toString(), value, true))
            value = 0;
        sum += value;
    }
    return true;
}

// One expression inside brackets; false when it cannot be worked out.
bool evaluate(const QString& expression, const std::map<QString, SectionRows>& bands,
              QString& value) {
    // The text `SUM(<qRej."liczba_rbh">,Band1,2)/60` gives data set qRej, field liczba_rbh, band
    // Band1 and the division. The last number in the brackets must be there but is not used, and
    // 60 is the only divisor accepted.
    static const QRegularExpression sumPattern(
        QStringLiteral(
            "^\\s*SUM\\s*\\(\\s*<([^.>]+)\\.\"([^\"]+)\">\\s*,\\s*([^,\\s]+)\\s*,\\s*\\d+"
            "\\s*\\)\\s*(/\\s*60)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression countPattern(
        QStringLiteral("^\\s*COUNT\\s*\\(\\s*([^,\\s]+)\\s*,\\s*\\d+\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = sumPattern.match(expression); m.hasMatch()) {
        // The band name must match in letter case, the data set name need not. A band tied to
        // another data set is refused, so a sum is not taken from the wrong rows.
        const auto band = bands.find(m.captured(3));
        if (band == bands.end() ||
            band->second.DataSet.compare(m.captured(1), Qt::CaseInsensitive) != 0)
            return false;
        double sum = 0;
        if (!sumField(band->second, m.captured(2), sum))
            return false;
        // Group 4 is filled only when the expression ends in "/60": a sum of 150 then becomes 2.5
        // before it is formatted.
        if (!m.captured(4).isEmpty())
            sum /= 60;
        value = platform::db::formatDecimal(sum, 0, 2);
        return true;
    }
    // COUNT names just the band, so `COUNT(Band1,2)` over three rows gives 3, null cells or not. A
    // band without fetched rows is a failure, not 0.
    if (const auto m = countPattern.match(expression); m.hasMatch()) {
        const auto band = bands.find(m.captured(1));
        if (band == bands.end() || !band->second.Rows)
            return false;
        value = QString::number(band->second.Rows->rows.size());
        return true;
    }
    return false;
}

}  // namespace

// The two dates stay text and reach SQL only through TextLiteral in PeriodCondition. The machine
// ids are split at commas, and one for which SqlId answers empty text is left out, so the list may
// end up empty.
PeriodParams PeriodParamsFromMap(const core::TStringMap& params) {
    PeriodParams p;
    p.From = core::PeekMapValue(&params, QStringLiteral("DATA_OD"));
    p.To = core::PeekMapValue(&params, QStringLiteral("DATA_DO"));
    for (const QString& id :
         core::PeekMapValue(&params, QStringLiteral("IN_MAS")).split(QLatin1Char(','))) {
        const QString checked = core::SqlId(id);
        if (!checked.isEmpty())
            p.MachineIds << checked;
    }
    return p;
}

// The ids 3 and 7 on ID_MAS give " ID_MAS IN ( 3,7 )". An empty list is written as 0, because "IN
// ( )" is not valid SQL; the condition then matches only a row with id 0. The ids go in as they
// are, so they must have passed SqlId.
QString InCondition(const PeriodParams& params, const QString& field) {
    const QString ids = params.MachineIds.isEmpty() ? QStringLiteral("0")
                                                    : params.MachineIds.join(QLatin1Char(','));
    return QLatin1Char(' ') + field + QStringLiteral(" IN ( ") + ids + QStringLiteral(" )");
}

// DateValue drops the time of day, so both end days count in full: a row at 15:30 on the last day
// is still included. A null date stays null through the iif, both comparisons are then unknown,
// and the row is left out.
QString PeriodCondition(const PeriodParams& params, const QString& field) {
    return QStringLiteral(" iif( ") + field + QStringLiteral(" is null, null,  DateValue(") +
           field + QStringLiteral(")) >=  DateValue( ") + core::TextLiteral(params.From) +
           QStringLiteral(" )") + kAnd + QStringLiteral("  iif( ") + field +
           QStringLiteral(" is null, null,  DateValue(") + field +
           QStringLiteral(") ) <=  DateValue( ") + core::TextLiteral(params.To) +
           QStringLiteral(" )");
}

// The name is compared exactly and an unknown one gives empty text, which callers must expect.
// Where rows are grouped, the filter stands before GROUP BY and so picks single records, not
// finished sums. The pieces are joined as text, so the blanks at their ends are needed.
QString SummaryStatement(const QString& query, const PeriodParams& p) {
    if (query == QLatin1String("qMas"))
        return QStringLiteral(" select * from qMasMaszyny where ") +
               InCondition(p, QStringLiteral("ID_MAS"));
    if (query == QLatin1String("qNapNaprawy"))
        return QStringLiteral(" select * from qNapNaprawy where ") +
               where(p, QStringLiteral("ID_MAS_NAP"), QStringLiteral("DATA_NAPRAWY_NAP"));
    if (query == QLatin1String("qPrz"))
        return QStringLiteral(" select * from qPrzPrzeglady where ") +
               where(p, QStringLiteral("ID_MAS_PRZ"), QStringLiteral("DATA_NASTEPNEGO_PRZ"));
    if (query == QLatin1String("qWyp"))
        return QStringLiteral(" select * from qPra2Wyp where ") +
               where(p, QStringLiteral("ID_MAS_WYP"), QStringLiteral("DATA_WYPADKU_WYP"));
    // The unit is part of the grouping, so amounts of one medium recorded in two units give two
    // rows and are not added together.
    if (query == QLatin1String("qMed"))
        return QStringLiteral(
                   "  SELECT MEDIA_RODZAJE.ID_MR, MEDIA_RODZAJE.NAZWA_MR, JEDNOSTKI_MIARY.KOD_JM, "
                   "SUM( MEDIA.ILOSC_MED ) AS ILOSC, SUM ( MEDIA.WARTOSC_MED ) AS "
                   "SUM_WARTOSC_MED, SUM ( MEDIA.WARTOSC_BRUTTO_MED ) AS SUM_WARTOSC_BRUTTO_MED "
                   " FROM JEDNOSTKI_MIARY INNER JOIN (MEDIA_RODZAJE INNER JOIN MEDIA ON "
                   "MEDIA_RODZAJE.ID_MR = MEDIA.ID_MR_MED) ON JEDNOSTKI_MIARY.ID_JM = "
                   "MEDIA.ID_JM_MED WHERE ") +
               where(p, QStringLiteral("ID_MAS_MED"), QStringLiteral("DATA_WPROWADZENIA_MED")) +
               QStringLiteral(
                   " GROUP BY MEDIA_RODZAJE.ID_MR, MEDIA_RODZAJE.NAZWA_MR, "
                   "JEDNOSTKI_MIARY.KOD_JM ");
    if (query == QLatin1String("qRej"))
        return QStringLiteral(
                   " SELECT id_mas, kod_mas, nazwa_mas, sum( rej.ilosc_godzin ) as "
                   "liczba_rbh from qRejestrMasIlosc as rej where ") +
               where(p, QStringLiteral("ID_MAS"), QStringLiteral("DATA")) +
               QStringLiteral(" group by kod_mas, nazwa_mas, id_mas ");
    // The worker's id is grouped along with the name, which keeps two people of the same name
    // apart. The name expression is repeated in GROUP BY and must stay the same as in the select
    // list.
    if (query == QLatin1String("qRejPra"))
        return QStringLiteral(
                   " select id_pra_rej , imie_pra & ' ' & nazwisko_pra as pracownik, "
                   "sum( ilosc_rej ) as suma_godzin from rejestr inner join pracownicy "
                   "on pracownicy.id_pra = rejestr.id_pra_rej WHERE ") +
               where(p, QStringLiteral("ID_MAS_REJ"), QStringLiteral("DATA_REJ")) +
               QStringLiteral(" group by id_pra_rej,  imie_pra & ' ' & nazwisko_pra ");
    // One row for each machine and kind of rental; the iif turns the sum of a group that has only
    // null values into 0.
    if (query == QLatin1String("qWpr"))
        return QStringLiteral(
                   " select id_mas_wyp,   kod_mas, nazwa_mas,  count(*) as ile , iif ( "
                   "sum( wartosc_wyp ) is null , 0, sum( wartosc_wyp )  ) as wartosc , "
                   "typ_wypozycznia_txt  from qWypPraKnt where  ") +
               where(p, QStringLiteral("id_mas_wyp"), QStringLiteral("data_wyd_wyp")) +
               QStringLiteral(" group by id_mas_wyp, kod_mas, nazwa_mas, typ_wypozycznia_txt ");
    if (query == QLatin1String("qCze")) {
        // Adds a column with the pieces of one kind: rows of another kind add 0, so a single pass
        // over the group fills all the kinds side by side. The text begins with a comma because it
        // continues the select list.
        const auto byKind = [](const QString& kind, const QString& name) {
            const QString literal = core::TextLiteral(kind);
            return QStringLiteral(", iif ( sum( iif( typ_nap_pwz = ") + literal +
                   QStringLiteral(", sztuk_pwz, 0 ) ) is null , 0, sum( iif( typ_nap_pwz = ") +
                   literal + QStringLiteral(", sztuk_pwz, 0 ) ) ) as ") + name;
        };
        // Values count only rows where dolicz is true, while the pieces from byKind count
        // regardless of it. A part can therefore show pieces with a value of 0.
        const auto valueByKind = [](const QString& kind, const QString& name) {
            return QStringLiteral(
                       ", iif ( sum( sztuk_pwz ) is null , 0, sum( iif( dolicz and "
                       "typ_nap_pwz = ") +
                   core::TextLiteral(kind) + QStringLiteral(", wart_cze_netto, 0 ) ) ) as ") + name;
        };
        return QStringLiteral(
                   " select kod_cze, nazwa_cze, iif ( sum( sztuk_pwz ) is null , 0, "
                   "sum( sztuk_pwz ) ) as ilosc") +
               byKind(QStringLiteral("N"), QStringLiteral("ilosc_npr")) +
               byKind(QStringLiteral("P"), QStringLiteral("ilosc_prz")) +
               byKind(QString(), QStringLiteral("ilosc_poz")) +
               QStringLiteral(
                   ", iif ( sum( sztuk_pwz ) is null , 0, sum( iif( dolicz, "
                   "wart_cze_netto, 0 ) ) ) as wart") +
               valueByKind(QStringLiteral("N"), QStringLiteral("wart_npr")) +
               valueByKind(QStringLiteral("P"), QStringLiteral("wart_prz")) +
               valueByKind(QString(), QStringLiteral("wart_poz")) +
               QStringLiteral(" from qWzMasRaport where ") +
               where(p, QStringLiteral("ID_MAS_PWZ"), QStringLiteral("data_wz")) +
               QStringLiteral(" group by kod_cze, nazwa_cze ");
    }
    // The value is worked out line by line before summing: 2 pieces at 10 and 3 at 5 give 35,
    // whatever the average price is.
    if (query == QLatin1String("qCzeZam"))
        return QStringLiteral(
                   "SELECT CZESCI.id_cze, CZESCI.nazwa_cze, CZESCI.kod_cze, CZESCI.nr_kat_cze, "
                   "Sum(POZYCJE_ZAM.sztuk_poz) AS ILE, Sum(POZYCJE_ZAM.sztuk_poz * "
                   "POZYCJE_ZAM.cena_netto_poz) AS WARTOSC_NETTO, Sum(POZYCJE_ZAM.sztuk_poz * "
                   "POZYCJE_ZAM.cena_brutto_poz) AS WARTOSC_BRUTTO FROM ZAMOWIENIA INNER JOIN "
                   "(POZYCJE_ZAM INNER JOIN CZESCI ON POZYCJE_ZAM.id_cze_poz = CZESCI.id_cze) ON "
                   "ZAMOWIENIA.id_zam = POZYCJE_ZAM.id_zam_poz WHERE ") +
               where(p, QStringLiteral("ZAMOWIENIA.FK_MAS_ZAM"),
                     QStringLiteral("ZAMOWIENIA.DATA_ZAM")) +
               QStringLiteral(
                   " GROUP BY  CZESCI.id_cze, CZESCI.nazwa_cze, CZESCI.kod_cze, "
                   "CZESCI.nr_kat_cze");
    if (query == QLatin1String("qPrzestoje"))
        return QStringLiteral(" select * from qPrzestoje where ") +
               where(p, QStringLiteral("ID_MAS"), QStringLiteral("data"));
    return QString();
}

// The section's own statement is wrapped, so the count follows the same machines and days.
// DISTINCT counts an accident once even when qPra2Wyp returns several rows for it; the inner
// statement must keep returning id_wyp.
QString AccidentCountStatement(const PeriodParams& params) {
    return QStringLiteral(" select count(id_wyp) AS ILE_WYP from ( select distinct id_wyp from (") +
           SummaryStatement(QStringLiteral("qWyp"), params) + QStringLiteral("))  ");
}

// Counts different people, not rows: someone with two accidents in the period adds 1.
QString InjuredCountStatement(const PeriodParams& params) {
    return QStringLiteral(
               " select count(id_pra_w2p) AS ILE_PRA from ( select distinct id_pra_w2p from (") +
           SummaryStatement(QStringLiteral("qWyp"), params) + QStringLiteral("))  ");
}

// The key both chooses the statement and names its result column. "ILE_NAP_ZAK" counts repairs
// with WYKONANO_NAP = 'TAK'; another start means inspections and another ending means 'NIE'. The
// key enters the SQL unchecked, so it must be a fixed name from the program.
QString BalanceCountStatement(const QString& key, const PeriodParams& p) {
    const bool repairs = key.startsWith(QLatin1String("ILE_NAP"));
    const bool done = key.endsWith(QLatin1String("ZAK"));
    const QString state = done ? QStringLiteral("'TAK' ") : QStringLiteral("'NIE' ");
    if (repairs)
        return QStringLiteral(" select count( id_nap ) as ") + key +
               QStringLiteral("  from qNapNaprawy where ") +
               where(p, QStringLiteral("ID_MAS_NAP"), QStringLiteral("DATA_NAPRAWY_NAP")) + kAnd +
               QStringLiteral(" WYKONANO_NAP = ") + state;
    return QStringLiteral(" select count( id_prz ) as ") + key +
           QStringLiteral("  from qPrzPrzeglady where ") +
           where(p, QStringLiteral("ID_MAS_PRZ"), QStringLiteral("DATA_NASTEPNEGO_PRZ")) + kAnd +
           QStringLiteral(" WYKONANO_TEXT = ") + state;
}

// With three rows in Band1, "Razem: [COUNT(Band1,2)] szt" becomes "Razem: 3 szt". An expression
// that cannot be worked out disappears together with its brackets.
QString EvaluateMemoText(const QString& text, const std::map<QString, SectionRows>& bands) {
    QString out;
    int at = 0;
    while (at < text.size()) {
        const int open = text.indexOf(QLatin1Char('['), at);
        if (open < 0) {
            out += text.mid(at);
            break;
        }
        const int close = text.indexOf(QLatin1Char(']'), open + 1);
        // Without a closing bracket nothing more can be evaluated, so the rest is copied from at,
        // including the text before the bracket.
        if (close < 0) {
            out += text.mid(at);
            break;
        }
        out += text.mid(at, open - at);
        QString value;
        if (evaluate(text.mid(open + 1, close - open - 1), bands, value))
            out += value;
        // The scan continues behind the bracket, so an inserted value is not evaluated again.
        at = close + 1;
    }
    return out;
}

// Returns empty text on success and otherwise a message for the user. The steps run in this order
// so that the tree gets an entry only for a file that exists.
QString SaveSummary(const QDateTime& when, const std::function<void(const QString& path)>& writePdf,
                    QString* savedName) {
    const QString base =
        QStringLiteral("Zestawienie_") + when.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
    if (!QDir().mkpath(core::ProgramPath(QStringLiteral("reports"))))
        return QStringLiteral("Nie można utworzyć folderu reports");
    // A summary saved in the same second gets the next free number.
    QString name = base;
    // Tries the base name, then base_2, base_3 and so on until no such PDF exists, so an earlier
    // report is not overwritten.
    for (int n = 2; QFileInfo::exists(
             core::ProgramPath(QStringLiteral("reports/") + name + QStringLiteral(".pdf")));
         ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    const QString relative = QStringLiteral("reports/") + name + QStringLiteral(".pdf");
    try {
        // The function gets the full path, while the tree entry below takes the relative one. An
        // exception derived from std::exception becomes the returned message; others pass through
        // to the caller.
        writePdf(core::ProgramPath(relative));
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    }
    // writePdf returns nothing, so a failure it did not throw shows only as a missing file.
    if (!QFileInfo::exists(core::ProgramPath(relative)))
        return QStringLiteral("Nie można zapisać pliku ") + relative;
    if (!AppendTreeEntry(QStringLiteral("db/raporty.txt"), name, relative))
        return QStringLiteral("Nie można zapisać pliku db/raporty.txt");
    // Set only after the file and its tree entry are both written; on failure the caller's text
    // stays unchanged. The name has neither folder nor extension and is also the entry's title.
    if (savedName)
        *savedName = name;
    return QString();
}

}  // namespace documents
