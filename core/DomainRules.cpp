/*
 * Answers shared questions about machines, the logged-in user, document sums and next numbers by
 * assembling SQL text and running it against the database. Most answers pass through SelectToMap,
 * which fills a map with a row and returns a count; a negative count means the read failed. The
 * two location functions share one helper, so id and name follow the same precedence. Field and
 * table names are concatenated as given, so they must be names from the program itself, while
 * document keys are quoted and machine ids rebuilt as numbers first.
 */
#include "core/DomainRules.h"

#include "core/DMMaszynyUnit.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"

namespace core {

namespace {

const QString kVatMixed = QStringLiteral("Różne stawki");

// The current location's row, selected by the precedence of temporary dated, temporary
// open-ended and permanent locations.
TStringMap currentLocation(const QString& machineId, int& count) {
    TStringMap row;
    // Set before the id check, so a rejected id reaches both callers as a count of 0, the same as
    // a machine without a location.
    count = 0;
    if (IsPositiveId(machineId.trimmed()) != 1)
        return row;
    // Going through a number and back means that only digits enter the SQL: " 12 " becomes "12".
    const QString id = QString::number(machineId.trimmed().toLongLong());
    const QString dated = QStringLiteral(
        "stala_lok = 'Nie' and data_od_lok <= Date() and data_do_lok >= Date() and not "
        "data_do_lok is null");
    const QString open =
        QStringLiteral("stala_lok = 'Nie' and data_od_lok <= Date() and data_do_lok is null");
    const QString fixed = QStringLiteral("stala_lok = 'Tak'");
    // Counts over all the machine's rows, not just the row being filtered, so the choice between
    // the three kinds comes out the same for each row.
    auto exists = [&](const QString& condition) {
        return QStringLiteral("(select count(id_lok) from LOKALIZACJE where id_mas_lok = ") + id +
               QStringLiteral(" and ") + condition + QStringLiteral(") > 0");
    };
    // The nested iif picks one condition for the whole machine. With a permanent row and a begun
    // open-ended one, the dated count is 0 and the open count is 1, so the filter is the open
    // condition and the permanent row drops out. With no kind present, 1 = 0 lets no row through.
    const QString sql = QStringLiteral(
                            " SELECT TOP 1 miejsce_lok AS LOKALIZACJA_MAS, ID_MIE_LOK AS IDMIELOK "
                            "FROM LOKALIZACJE WHERE id_mas_lok = ") +
                        id + QStringLiteral(" AND iif(") + exists(dated) + QStringLiteral(", ") +
                        dated + QStringLiteral(", iif(") + exists(open) + QStringLiteral(", ") +
                        open + QStringLiteral(", iif(") + exists(fixed) + QStringLiteral(", ") +
                        fixed + QStringLiteral(", 1 = 0))) ");
    count = SelectToMap(&row, sql);
    return row;
}

}  // namespace

QString CurrentLocationId(const QString& machineId) {
    int count = 0;
    const TStringMap row = currentLocation(machineId, count);
    const QString id = PeekMapValue(&row, QStringLiteral("IDMIELOK"));
    // An unreadable location, a missing one and a row with an empty place id all end in the
    // default place.
    return count > 0 && !id.isEmpty() ? id : QStringLiteral("1");
}

QString CurrentLocationName(const QString& machineId) {
    int count = 0;
    const TStringMap row = currentLocation(machineId, count);
    return count > 0 ? PeekMapValue(&row, QStringLiteral("LOKALIZACJA_MAS")) : QString();
}

int CurrentUserEmployee(QString& name) {
    // Cleared first, so that each early return leaves no name from an earlier call.
    name.clear();
    const UserEmployee found = UserEmployeeId();
    if (found.notRead())
        return -1;
    if (!found.linked())
        return 0;
    TStringMap row;
    // Not read: told by SelectToMap.
    if (SelectToMap(&row, QStringLiteral(" select IMIE_PRA & ' ' & NAZWISKO_PRA AS NAZWA from "
                                         "pracownicy where id_pra = ") +
                              found.Id + QStringLiteral(" ")) < 0)
        return -1;
    name = GetMapValue(&row, QStringLiteral("NAZWA"));
    return found.Id.toInt();
}

// The stored kind is not the item index minus one throughout: item 3 selects 3, not 2. Other
// indexes give a condition that is true for every row, so the caller can join the result with
// "and" without a special case.
QString MachineKindCondition(int itemIndex) {
    switch (itemIndex) {
        case 1:
            return QStringLiteral(" rodzaj_mas = 0 ");
        case 2:
            return QStringLiteral(" rodzaj_mas = 1 ");
        case 3:
            return QStringLiteral(" rodzaj_mas = 3 ");
        default:
            return QStringLiteral(" 1 = 1 ");
    }
}

// The four reference parameters carry field names in and values out, so the caller must pass
// copies and not reuse them as names after a successful call.
int DocumentTotals(QString& netField, QString& vatField, QString& rateField, QString& grossField,
                   const QString& quantityField, const QString& keyValue, const QString& keyField,
                   const QString& table) {
    const QString key = TextLiteral(keyValue);
    TStringMap rates;
    // Grouping returns one row per distinct rate, so the count tells how many rates there are.
    // Rates 23, 23 and empty give one group and the result 23; 23 and 8 give two and the mixed
    // text.
    const int rateCount = SelectToMap(
        &rates, QStringLiteral(" select ") + rateField + QStringLiteral(" from ") + table +
                    QStringLiteral(" where not ") + rateField + QStringLiteral(" is null and ") +
                    rateField + QStringLiteral(" <> '' and ") + keyField + QStringLiteral(" = ") +
                    key + QStringLiteral(" group by ") + rateField);
    if (rateCount < 0)
        return -1;
    // The map is read under the field's name, so this must run before rateField is overwritten
    // with the result.
    const QString rate = rateCount == 1 ? PeekMapValue(&rates, rateField) : kVatMixed;
    // A sum over no rows is Null in SQL; the iif turns it into 0. Prices 10 and 5 with quantities
    // 2 and 3 give 10 * 2 + 5 * 3 = 35.
    auto sum = [&](const QString& field, const QString& alias) {
        const QString s = QStringLiteral("sum(") + field + QStringLiteral(" * ") + quantityField +
                          QStringLiteral(")");
        return QStringLiteral("iif(IsNull(") + s + QStringLiteral("), 0, ") + s +
               QStringLiteral(") as ") + alias;
    };
    TStringMap sums;
    if (SelectToMap(&sums, QStringLiteral(" select ") + sum(netField, QStringLiteral("NETTO")) +
                               QStringLiteral(", ") + sum(grossField, QStringLiteral("BRUTTO")) +
                               QStringLiteral(", ") + sum(vatField, QStringLiteral("KW_VAT")) +
                               QStringLiteral(" from ") + table + QStringLiteral(" where ") +
                               keyField + QStringLiteral(" = ") + key) < 0)
        return -2;
    // Assigned only after both queries have succeeded, which keeps the caller's names intact on -1
    // and -2.
    rateField = rate;
    netField = PeekMapValue(&sums, QStringLiteral("NETTO"));
    vatField = PeekMapValue(&sums, QStringLiteral("KW_VAT"));
    grossField = PeekMapValue(&sums, QStringLiteral("BRUTTO"));
    return 0;
}

// Only reads the maximum and reserves nothing: the number counts as taken once a row holding it is
// stored.
QString GetNextNumber(const QString& field, const QString& table) {
    if (!DMMaszyny)
        return QString();
    const QString next = DMMaszyny->auZELM.SelectSimpleSQL(
        QStringLiteral("iif(max(") + field + QStringLiteral(") is null, 1 ,max(") + field +
            QStringLiteral(") + 1  )"),
        table, QString());
    // A largest number stored in any numeric form goes on from its next whole number.
    qlonglong number = 0;
    return ReadStoredCounter(next, number) ? QString::number(number) : next;
}

}  // namespace core
