/*
 * Creates, saves, links and deletes request rows and composes the message text about one. A new
 * request starts as a blank row from InsertBlankRequest, which fixes its number, date and place;
 * SaveRequestRecord later turns the form's values into SQL text and hands them to
 * UpdateRequestRecord. Both rely on the order of RequestColumns(), where the column at index i
 * belongs to position i + 1 of the value record. Ids pass through core::SqlId before they are
 * joined into a statement here.
 */
#include "repairs/ZgloszenieRecord.h"

#include <QDate>

#include "calendar/uKalendarzSync.h"
#include "core/ColumnChanges.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"

namespace repairs {

using core::TStringMap;

const QStringList& RequestColumns() {
    // Built once, at the first call. The order is a contract with TRequestValues: 16 columns, 20
    // dzialanie, uwagi_zgl, 6 podzespol and 10 closing ones make 53, which with the id at position
    // 0 fill the array of 54. A column added or moved also shifts the date positions and
    // kLocationName.
    static const QStringList columns = [] {
        QStringList c = {
            QStringLiteral("id_mas_zgl"),           QStringLiteral("nazwa_mas_zgl"),
            QStringLiteral("kod_mas_zgl"),          QStringLiteral("lokalizacja_mas_zgl"),
            QStringLiteral("data_biezaca_zgl"),     QStringLiteral("nr_zgloszenia_zgl"),
            QStringLiteral("prac_zglaszajacy_zgl"), QStringLiteral("opis_zgl"),
            QStringLiteral("prac_przyjmujacy_zgl"), QStringLiteral("data_przyjecia_zgl"),
            QStringLiteral("decyzja_zgl"),          QStringLiteral("data_planowana_wykonania_zgl"),
            QStringLiteral("wykonujacy1_zgl"),      QStringLiteral("wykonujacy2_zgl"),
            QStringLiteral("wykonujacy3_zgl"),      QStringLiteral("firma_zewnetrzna_zgl"),
        };
        // Padded to two digits, so 3 gives dzialanie03_zgl; the podzespol columns below are not
        // padded and 3 gives podzespol3_zgl.
        for (int i = 1; i <= 20; ++i)
            c << QStringLiteral("dzialanie%1_zgl").arg(i, 2, 10, QLatin1Char('0'));
        c << QStringLiteral("uwagi_zgl");
        for (int i = 1; i <= 6; ++i)
            c << QStringLiteral("podzespol%1_zgl").arg(i);
        c << QStringLiteral("data_przedstawiciel_wykonawcy_zgl")
          << QStringLiteral("przedstawiciel_wykonawcy_zgl")
          << QStringLiteral("data_prac_odbierajacy_zgl") << QStringLiteral("prac_odbierajacy_zgl")
          << QStringLiteral("id_prac_zglaszajacy_zgl") << QStringLiteral("id_prac_przyjmujacy_zgl")
          << QStringLiteral("id_prac_odbierajacy_zgl") << QStringLiteral("id_mie_zgl")
          << QStringLiteral("typ_zgl") << QStringLiteral("wykonano_zgl");
        return c;
    }();
    return columns;
}

bool IsRequestDatePosition(int position) {
    // Positions count from 1 because 0 is the id: data_przyjecia_zgl has index 9 in
    // RequestColumns() and so position 10.
    return position == 5 || position == 10 || position == 12 || position == 44 || position == 46;
}

QString NextRequestNumber() {
    TStringMap row;
    // An aggregate without grouping returns one row even for an empty table, where the maximum is
    // NULL and iif gives 1. Any count other than 1 is therefore a failure, not an empty table.
    if (core::SelectToMap(&row, QStringLiteral(" select iif( max( NR_ZGLOSZENIA_ZGL ) IS NULL, 1, "
                                               "max( NR_ZGLOSZENIA_ZGL ) + 1 ) as MAXZGL from "
                                               "zgloszenie ")) != 1) {
        return QString();
    }
    // The largest number stored in any numeric form, plus one; none read gives no number.
    qlonglong number = 0;
    return core::ReadStoredCounter(core::PeekMapValue(&row, QStringLiteral("MAXZGL")), number)
               ? QString::number(number)
               : QString();
}

int InsertBlankRequest(const QString& machineId) {
    if (!core::DMMaszyny)
        return -1;
    // The write lock is taken before the number is read, so that no other workstation
    // inserts the same number in between. Refused (another workstation kept the lock for the
    // whole wait, or the file refused), the cause is told: nothing was written.
    core::WriteTransaction transaction{QString()};
    if (!transaction.isOpen())
        return -1;
    int id = -1;
    try {
        const QString number = NextRequestNumber();
        // The machine's location not read (told) is not the default one: nothing is written.
        const core::DatabaseFailureMark failures;
        const QString location = number.isEmpty() ? QString() : core::CurrentLocationId(machineId);
        if (!number.isEmpty() && !failures.failed()) {
            TStringMap values;
            values[QStringLiteral("DATA_BIEZACA_ZGL")] =
                core::DateLiteral(platform::clock::Today());
            // A place that is no integer, an empty one included, is replaced by place 1.
            values[QStringLiteral("ID_MIE_ZGL")] =
                core::SqlId(location).isEmpty() ? QStringLiteral("1") : core::SqlId(location);
            values[QStringLiteral("NR_ZGLOSZENIA_ZGL")] = number;
            id = core::InsertMapGetId(values, QStringLiteral("ZGLOSZENIE"),
                                      QStringLiteral("ID_ZGL"));
        }
        // The row counts only once the commit succeeds. No number, a failed location look-up, a
        // refused insert and an exception all fall through to the shared failure path below.
        if (id > 0)
            return transaction.commit() ? id : -1;
    } catch (...) {
    }
    // After the rollback: why the number or the row could not be written.
    transaction.fail();
    return -1;
}

// The record is taken by value because it is rewritten in place, from plain values into pieces of
// SQL, while the caller's copy stays as it was. The machine check comes first, so a record lacking
// both machine and valid id gives -201, not -1.
int SaveRequestRecord(TRequestValues values, const core::ColumnChanges* changes) {
    if (values[1].isEmpty() || values[3].isEmpty())
        return -201;
    const QString id = core::SqlId(values[0]);
    if (id.isEmpty())
        return -1;
    values[0] = id;
    // The location's current name replaces the stored copy at every save.
    constexpr int kLocationName = 4;
    // Position 8 shows the three outcomes: a changed text such as it's becomes 'it''s', while an
    // unchanged one becomes the bare name opis_zgl, giving opis_zgl = opis_zgl. In a date position
    // the word NULL stays unquoted, since in quotes it would be stored as text; in any other
    // position it is quoted like ordinary text.
    for (int i = 1; i < static_cast<int>(values.size()); ++i) {
        // Set to itself, a column nobody changed keeps what is stored (none, a blank, a
        // number or a code the form cannot show).
        if (i != kLocationName && !core::Writes(changes, RequestColumns().at(i - 1)))
            values[i] = RequestColumns().at(i - 1);
        else if (!(IsRequestDatePosition(i) && values[i] == QLatin1String("NULL")))
            values[i] = core::TextLiteral(values[i]);
    }
    return UpdateRequestRecord(values) ? id.toInt() : -1;
}

// Apart from the id, the values go into the statement exactly as given, so they must already be
// literals, column names or NULL, as SaveRequestRecord prepares them. Plain form values must not
// be passed here.
bool UpdateRequestRecord(const TRequestValues& quotedValues) {
    const QString id = core::SqlId(quotedValues[0]);
    if (id.isEmpty() || !core::DMMaszyny)
        return false;
    const QStringList& columns = RequestColumns();
    QStringList assignments;
    // The value index runs one ahead of the column index, so columns[0], id_mas_zgl, takes
    // quotedValues[1].
    for (int i = 0; i < columns.size(); ++i)
        assignments << columns[i] + QStringLiteral(" = ") + quotedValues[i + 1];
    return core::DMMaszyny->auZELM.ExecSQL(
               core::TxAccessUtils::iSQL_UPDATE, assignments.join(QStringLiteral(", ")),
               QStringLiteral("ZGLOSZENIE"), QStringLiteral("id_zgl = ") + id) == 1;
}

int LinkPartToRequest(const QString& partId, const QString& requestId) {
    const QString part = core::SqlId(partId);
    const QString request = core::SqlId(requestId);
    if (part.isEmpty() || request.isEmpty())
        return 0;
    TStringMap row;
    // Comparing with 0 covers two cases at once: a link found, and a query that failed. Either way
    // nothing is inserted, so a failed test cannot lead to a duplicate link.
    if (core::SelectToMap(&row, QStringLiteral("select * from cze2zgl where id_cze_c2z = ") + part +
                                    QStringLiteral(" and id_zgl_c2z = ") + request +
                                    QLatin1Char(' ')) != 0) {
        return 0;
    }
    TStringMap values;
    values[QStringLiteral("ID_CZE_C2Z")] = part;
    values[QStringLiteral("ID_ZGL_C2Z")] = request;
    return core::InsertMapGetId(values, QStringLiteral("CZE2ZGL"), QStringLiteral("ID_C2Z"));
}

int UnlinkPartFromRequest(const QString& linkId) {
    return core::DeleteRecord(QStringLiteral("CZE2ZGL"), QStringLiteral("ID_C2Z"), linkId, true);
}

int DeleteRequest(const QString& requestId) {
    const QString id = core::SqlId(requestId);
    if (id.isEmpty())
        return -1;
    // A delete the database refused is told by its cause.
    const core::DatabaseFailureMark failures;
    if (core::RunSql(QStringLiteral(" delete from zgloszenie where id_zgl =  ") + id) != 1) {
        failures.tell();
        return -1;
    }
    // The event goes last: removed first, it would be lost even when the database then refuses to
    // delete the request.
    calendar::DeleteRequestEvent(id);
    return id.toInt();
}

QString RequestMessageText(const QString& requestId) {
    const QString id = core::SqlId(requestId);
    if (id.isEmpty())
        return QString();
    TStringMap row;
    // Read from qzgloszenia and not from the table because the text needs TYP_TXT, which is not
    // among the columns of RequestColumns().
    if (core::SelectToMap(&row, QStringLiteral(" select * from qzgloszenia where id_zgl = ") + id +
                                    QLatin1Char(' ')) < 1) {
        return QString();
    }
    const QString br = QStringLiteral("\r\n");
    auto value = [&](const char* key) { return core::GetMapValue(&row, QString::fromLatin1(key)); };
    // The text begins with a line break, so it can follow other text directly. The description
    // starts on a line of its own, after its label.
    return br + QStringLiteral("Zgłoszenie: ") + value("TYP_TXT") + br +
           QStringLiteral("Data zgłoszenia: ") + value("DATA_BIEZACA_ZGL") + br +
           QStringLiteral("Numer zgłoszenia: ") + value("NR_ZGLOSZENIA_ZGL") + br +
           QStringLiteral("Zgłaszający: ") + value("PRAC_ZGLASZAJACY_ZGL") + br +
           QStringLiteral("Kod urządzenia: ") + value("KOD_MAS_ZGL") + br +
           QStringLiteral("Nazwa urządzenia: ") + value("NAZWA_MAS_ZGL") + br +
           QStringLiteral("Lokalizacja: ") + value("LOKALIZACJA_MAS_ZGL") + br +
           QStringLiteral("Opis zgłoszenia:") + br + value("OPIS_ZGL");
}

}  // namespace repairs
