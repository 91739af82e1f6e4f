/*
 * Builds SQL statements from maps and strings, runs them on queries shared through DMMaszyny, and
 * hands the results back as maps, lists, counts or new keys. Values meant for writing are turned
 * into literals first, by TextLiteral, SqlId, QuoteByType and their relatives, because InsertMap
 * and UpdateMap join them in unchanged. Many functions use the one shared select query, so a
 * nested call ends the result an outer one is still reading; OpenNewQuery and SaveBlobToFile bring
 * a query of their own. Failures surface in three ways: as messages with an error code, as a
 * silent code, or as a DbError that passes through, as in ReadFirstRow.
 */
#include "core/uLogApp.h"

#include <QFile>
#include <QRegularExpression>
#include <cmath>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/FileReplace.h"
#include "core/MessageHooks.h"
#include "core/RowsOnFile.h"
#include "platform/db/JetValue.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"

namespace core {

using platform::db::ColumnKind;
using platform::db::DbError;
using platform::db::Query;

namespace {

const QString kNoConnection = QStringLiteral("Brak połączenia z bazą danych");

// One query serves many callers: a result left open on it is lost at the next call. Without a
// query it throws DbError, so callers handle a missing connection in the same catch block as a
// failed statement.
Query& selectQuery() {
    Query* q = DMMaszyny ? DMMaszyny->SharedSelectQuery() : nullptr;
    if (!q)
        throw DbError(kNoConnection);
    return *q;
}

// The default of UpdateMap alone. InsertMap, and RunSql when given no query, execute on the select
// query instead and so end a select still open there.
Query& updateQuery() {
    Query* q = DMMaszyny ? DMMaszyny->SharedUpdateQuery() : nullptr;
    if (!q)
        throw DbError(kNoConnection);
    return *q;
}

platform::db::Connection* sharedConnection() {
    return DMMaszyny ? DMMaszyny->SharedConnection() : nullptr;
}

// Upper case of the letters a to z only, as the row maps' keys are written.
QString upperAscii(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 32);
    }
    return out;
}

// A field of the current record as a literal for copying it: NULL, integers and booleans
// bare, everything else as a text literal (the database converts it to the column type).
QString fieldSqlValue(const Query& q, int index) {
    const QVariant value = q.value(index);
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    const ColumnKind kind = q.fieldKind(index);
    if (kind == ColumnKind::Boolean)
        return q.text(index);
    // A date column goes on to the quoted form even when its value arrives as a 64-bit integer.
    if (kind != ColumnKind::Date && value.typeId() == QMetaType::LongLong)
        return q.text(index);
    return TextLiteral(q.text(index));
}

// The key column of the row that the connection inserted last, read on the select query
// under the given alias; -1 when nothing can be read. The table's largest key would be
// another workstation's row when it inserted meanwhile, or wrong for an explicit key.
int insertedKey(platform::db::Connection* connection, const QString& table,
                const QString& keyColumn, const QString& alias) {
    if (!connection)
        return -1;
    TStringMap row;
    // The row is found by its rowid, so keyColumn need not be the rowid itself. The read goes
    // through SelectToMap, which shows its own messages when it fails.
    const QString sql = QStringLiteral(" select ") + keyColumn + QStringLiteral(" as ") + alias +
                        QStringLiteral(" from ") + table + QStringLiteral(" where rowid = ") +
                        QString::number(connection->lastInsertId()) + QLatin1Char(' ');
    if (SelectToMap(&row, sql) <= 0)
        return -1;
    bool ok = false;
    // RecordToMap upper-cases the column names, so the alias must be passed in upper case to be
    // found again.
    const int key = PeekMapValue(&row, alias).toInt(&ok);
    return ok ? key : -1;
}

// Executes sql on q and answers the number of rows it changed; throws DbError.
int execute(Query& q, const QString& sql) {
    q.close();
    q.setSql(sql);
    return q.execSql();
}

// A column name cannot be passed as a quoted literal, so ReadConfigValue tests its name here
// before joining it into the statement. An empty name fails.
bool isSqlName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_]+$"));
    return pattern.match(name).hasMatch();
}

}  // namespace

// Lets DbError through and shows nothing, unlike SelectToMap. No row gives an empty map, so a
// caller cannot tell a missing row from the map alone unless it looks for a key.
TStringMap ReadFirstRow(const QString& sql) {
    Query& q = selectQuery();
    q.close();
    q.setSql(sql);
    q.open();
    TStringMap row;
    if (q.recordCount() > 0) {
        q.first();
        RecordToMap(q, &row);
    }
    return row;
}

// A missing key is told to the user, as it means that the select did not deliver that column or
// any row. Use PeekMapValue where absence is normal. An empty key or a null map gives an empty
// text without a message.
QString GetMapValue(const TStringMap* map, const QString& key) {
    if (key.isEmpty() || !map)
        return QString();
    const auto it = map->find(key);
    if (it != map->end())
        return it->second;
    ShowSimpleMessage(QStringLiteral("nie znaleziono klucza w mapie") + key);
    return QString();
}

QString PeekMapValue(const TStringMap* map, const QString& key) {
    if (key.isEmpty() || !map)
        return QString();
    const auto it = map->find(key);
    return it != map->end() ? it->second : QString();
}

// With the prefix "M_" the entry "M_KOD" arrives in target as "KOD". The comparison is
// case-sensitive. Other entries of target stay, those with the same key are overwritten, and the
// answer is 1 in every case.
int ExtractPrefixed(const TStringMap* source, TStringMap* target, const QString& prefix) {
    if (!source || !target || prefix.isEmpty())
        return 1;
    for (const auto& [key, value] : *source) {
        if (key.startsWith(prefix))
            (*target)[key.mid(prefix.size())] = value;
    }
    return 1;
}

// The word is the operator between the pairs: A = 1 and B = 2 with "and" give "A = 1  and B = 2 ".
// Values are written as they stand and must already be literals. An empty map gives an empty text,
// not a condition that is true.
QString MapToCondition(const TStringMap& map, const QString& word) {
    QStringList pieces;
    for (const auto& [key, value] : map)
        pieces << key + QStringLiteral(" = ") + value + QLatin1Char(' ');
    return pieces.join(QLatin1Char(' ') + word + QLatin1Char(' '));
}

// Must run once per map: abc becomes 'abc', and a second run would make it '''abc'''. The word
// NULL turns into the text 'NULL' as well.
void QuoteMapValues(TStringMap* map) {
    if (!map)
        return;
    for (auto& entry : *map)
        entry.second = TextLiteral(entry.second);
}

// Reads the record the dataset stands on and drops whatever the map held before. Two columns whose
// names differ only in case share one key, and the later one wins; give joined columns their own
// aliases.
int RecordToMap(const Query& dataset, TStringMap* map) {
    if (!map)
        return 1;
    map->clear();
    for (int i = 0; i < dataset.fieldCount(); ++i) {
        (*map)[upperAscii(dataset.fieldName(i))] = dataset.text(i);
    }
    return 1;
}

// Answers the number of rows, 0 for none and -1 after a failure that has already been shown. Only
// the first row reaches the map. Zero rows empty the map, but a failure leaves its old content, so
// test the result before reading it. A null map is allowed when just the count matters.
int SelectToMap(TStringMap* map, const QString& sql) {
    Query* q = nullptr;
    try {
        q = &selectQuery();
        q->close();
        q->setSql(sql);
        q->open();
    } catch (const DbError& e) {
        ShowSimpleMessage(QStringLiteral("Błąd zapytania :\n ") + sql);
        // A fault of the database is told by its cause, SQLite's own text in the details.
        if (!ShowDatabaseError(e))
            ShowSimpleMessage(e.message());
        NoteFailureTold();
        return -1;
    }
    if (map)
        map->clear();
    const int count = q->recordCount();
    if (count == 0)
        return 0;
    q->first();
    if (map)
        RecordToMap(*q, map);
    return count;
}

// The fixed alias FIELD lets the value be found whatever the expression is. An empty text can mean
// a key that is not an integer, no row, a failed read or an empty field.
QString SelectField(const QString& table, const QString& keyColumn, const QString& keyValue,
                    const QString& expression) {
    const QString key = SqlId(keyValue);
    if (key.isEmpty())
        return QString();
    TStringMap row;
    const QString sql = QStringLiteral(" select ") + expression +
                        QStringLiteral(" as FIELD  from ") + table + QStringLiteral(" where ") +
                        keyColumn + QStringLiteral(" = ") + key + QLatin1Char(' ');
    if (SelectToMap(&row, sql) <= 0)
        return QString();
    return PeekMapValue(&row, QStringLiteral("FIELD"));
}

// Collects the first column of each row. Here 0 means success, also when no row was found, so the
// count is the size of the vector. The vector is emptied before the query and stays empty after a
// failure.
int SelectToVector(QStringList& vector, const QString& sql) {
    vector.clear();
    Query* q = DMMaszyny ? DMMaszyny->SharedSelectQuery() : nullptr;
    const DatabaseFailureMark failures;
    if (!q || DMMaszyny->auZELM.DoQuery(sql, q) != 0) {
        ShowSimpleMessage(QStringLiteral("Błąd zapytania: \n ") + sql);
        failures.tell();
        return -1;
    }
    for (q->first(); !q->eof(); q->next())
        vector << q->text(0);
    return 0;
}

// Copies the named fields into list and puts "OK" into its last slot as the sign of success. There
// must be at least as many names as slots: three of each fill two fields and then "OK", while two
// names for three slots end without it and give 0.
int RecordToPickList(QStringList& list, const QStringList& fieldNames, const QString& table,
                     const QString& keyValue, const QString& keyColumn) {
    const QString key = SqlId(keyValue);
    if (key.isEmpty())
        return 0;
    TStringMap row;
    const QString sql = QStringLiteral(" select * from ") + table + QStringLiteral(" where ") +
                        keyColumn + QStringLiteral(" = ") + key + QLatin1Char(' ');
    // Exactly one row must match; several are treated like none.
    if (SelectToMap(&row, sql) != 1)
        return 0;
    for (int i = 0; i < fieldNames.size() && i < list.size(); ++i) {
        if (i == list.size() - 1) {
            list[i] = QStringLiteral("OK");
            return 1;
        }
        list[i] = GetMapValue(&row, fieldNames[i]);
    }
    return 0;
}

// The result lives on a query of its own, so it survives later calls that reuse the shared select
// query. The caller owns it and must check for null, which follows a failure already shown.
std::unique_ptr<Query> OpenNewQuery(const QString& sql) {
    auto q = std::make_unique<Query>(sharedConnection());
    try {
        q->setSql(sql);
        q->open();
    } catch (const DbError& e) {
        ShowSimpleMessage(QStringLiteral("Błąd zapytania__ :\n ") + sql);
        ShowDatabaseError(e);
        return nullptr;
    }
    return q;
}

// Leaves the result open for the caller to read, as ExtraFieldName does. Without a query of the
// caller's own, the next use of the shared one ends it.
int DoSel(const QString& sql, Query* query) {
    try {
        Query& q = query ? *query : selectQuery();
        q.close();
        q.setSql(sql);
        q.open();
        return q.recordCount();
    } catch (const DbError& e) {
        ShowSimpleMessage(QStringLiteral("(DoSel)Błąd zapytania:\n ") + sql);
        ShowDatabaseError(e);
        return -1;
    }
}

// Gives 1 when the statement ran, even if it changed no row, and -1 on failure. Nothing is shown,
// so the caller has to tell the user, as DeleteRecord does.
int RunSql(const QString& sql, Query* query) {
    try {
        execute(query ? *query : selectQuery(), sql);
        return 1;
    } catch (const DbError&) {
        return -1;
    }
}

// Success is 0 here, not 1 as in RunSql, and a failure is silent. One pass fills both lists, which
// keeps each value at the position of its column: A = 1 and B = 'x' give "insert into T( A,B)
// values(1,'x') ".
int InsertMap(const TStringMap& map, const QString& table) {
    QStringList keys;
    QStringList values;
    for (const auto& [key, value] : map) {
        keys << key;
        values << value;
    }
    const QString sql = QStringLiteral("insert into ") + table + QStringLiteral("( ") +
                        keys.join(QLatin1Char(',')) + QStringLiteral(") values(") +
                        values.join(QLatin1Char(',')) + QStringLiteral(") ");
    try {
        execute(selectQuery(), sql);
        return 0;
    } catch (const DbError&) {
        return -1;
    }
}

// The key is found through the connection's last insert, so no other insert may run on that
// connection between the two steps. A -1 can also mean that the row was written but its key could
// not be read.
int InsertMapGetId(const TStringMap& map, const QString& table, const QString& keyColumn) {
    if (InsertMap(map, table) != 0)
        return -1;
    return insertedKey(sharedConnection(), table, keyColumn, QStringLiteral("MAXID"));
}

int InsertGetMaxId(const QString& insertSql, const QString& table, const QString& keyColumn,
                   Query* query) {
    platform::db::Connection* connection = nullptr;
    try {
        Query& q = query ? *query : selectQuery();
        // The last id must come from the connection that did the insert, and a query passed in
        // brings its own.
        connection = q.connection();
        // No row inserted leaves the connection's last id at an older row.
        if (execute(q, insertSql) <= 0)
            return -1;
    } catch (const DbError&) {
        return -1;
    }
    return insertedKey(connection, table, keyColumn, QStringLiteral("MAX_ID"));
}

// The where text is the whole clause including the keyword; an empty one changes every row of the
// table. An update that matches no row still gives 0.
int UpdateMap(const TStringMap& map, const QString& table, const QString& where, Query* query) {
    QStringList assignments;
    for (const auto& [key, value] : map)
        assignments << key + QStringLiteral(" = ") + value;
    const QString sql = QStringLiteral("update ") + table + QStringLiteral(" set ") +
                        assignments.join(QStringLiteral(", ")) + QLatin1Char(' ') + where +
                        QLatin1Char(' ');
    try {
        execute(query ? *query : updateQuery(), sql);
        return 0;
    } catch (const DbError& e) {
        ShowSimpleMessage(QStringLiteral("Błąd zapytania:\n ") + sql);
        ShowDatabaseError(e);
        return -1;
    }
}

// Duplicates a row by reading it, turning its fields into literals and inserting them without the
// key, which the database then assigns. Gives the new key, or -1 for an id that is not an integer,
// a missing row or a failure.
int CopyRecord(const QString& id, const QString& keyColumn, const QString& table) {
    const QString key = SqlId(id);
    if (key.isEmpty())
        return -1;
    const QString sql = QStringLiteral(" select * from ") + table + QStringLiteral(" where ") +
                        keyColumn + QStringLiteral(" = ") + key + QLatin1Char(' ');
    TStringMap values;
    try {
        Query& q = selectQuery();
        q.close();
        q.setSql(sql);
        q.open();
        if (q.isEmpty())
            return -1;
        q.first();
        // Both names are compared in upper case; otherwise a key column spelled differently by the
        // caller would be copied along and clash with the original row.
        const QString upperKey = upperAscii(keyColumn);
        for (int i = 0; i < q.fieldCount(); ++i) {
            const QString name = upperAscii(q.fieldName(i));
            if (name != upperKey)
                values[name] = fieldSqlValue(q, i);
        }
    } catch (const DbError& e) {
        ShowSimpleMessage(QStringLiteral("Błąd zapytania :\n ") + sql);
        ShowDatabaseError(e);
        return -1;
    }
    // All values are collected by now, which matters because InsertMap runs on the same select
    // query and ends the result they came from.
    if (InsertMap(values, table) != 0)
        return -1;
    return insertedKey(sharedConnection(), table, keyColumn, QStringLiteral("MAX_ID"));
}

// A declined question, an id that is not an integer and a failed delete all give 0. Without
// askFirst, a row that is already gone gives 1, since the statement itself succeeds.
int DeleteRecord(const QString& table, const QString& keyColumn, const QString& id, bool askFirst) {
    const QString key = SqlId(id);
    if (key.isEmpty())
        return 0;
    // The row asked about is the one the clerk chose: gone meanwhile, it is told, not deleted.
    if (askFirst && !ConfirmRowOnFile(QStringLiteral("Czy na pewno chcesz usunąć wybrany rekord?"),
                                      table, keyColumn, key))
        return 0;
    const QString sql = QStringLiteral("delete from ") + table + QStringLiteral(" where ") +
                        keyColumn + QStringLiteral(" = ") + key;
    const DatabaseFailureMark failures;
    if (RunSql(sql) != 1) {
        // A database that refused the write (busy, read-only, damaged) is told by its cause,
        // not as a link from another table.
        if (!failures.tell())
            ShowSimpleMessage(QStringLiteral(
                "Nie można usunąć rekordu, ponieważ jest powiązany z rekordami w innej tabeli."));
        return 0;
    }
    return 1;
}

// Gives 1 when no other row holds the value, 0 when one does, -1 after a failed read and -2 for an
// id that is not an integer. Case and outer blanks are ignored, so " abc" meets "ABC". The row
// with the given id is left out of the search, so an edited record does not collide with itself;
// the id "0" searches all rows.
int IsUniqueValue(const QString& field, const QString& value, const QString& table,
                  const QString& keyColumn, const QString& id) {
    QString sql = QStringLiteral(" SELECT ") + field + QStringLiteral(" AS WYNIK FROM ") + table +
                  QStringLiteral(" ") + QStringLiteral(" WHERE TRIM( UCASE( ") + field +
                  QStringLiteral(" )) = TRIM( UCASE(") + TextLiteral(value) + QStringLiteral(")) ");
    if (id != QLatin1String("0")) {
        const QString key = SqlId(id);
        if (key.isEmpty())
            return -2;
        sql +=
            QStringLiteral(" AND ") + keyColumn + QStringLiteral(" <> ") + key + QLatin1Char(' ');
    }
    TStringMap row;
    const int found = SelectToMap(&row, sql);
    if (found < 0)
        return -1;
    return found > 0 ? 0 : 1;
}

// An aggregate without grouping yields one row even for an empty table, holding NULL, so callers
// must test the value and not the row count.
QString MinIdSql(const QString& table, const QString& keyColumn) {
    return QStringLiteral(" select min( ") + keyColumn + QStringLiteral(" ) as MIN_ID from ") +
           table + QLatin1Char(' ');
}

int IsMinId(const QString& table, const QString& keyColumn, const QString& id) {
    TStringMap row;
    if (SelectToMap(&row, MinIdSql(table, keyColumn)) < 0)
        return -1;
    const QString minId = PeekMapValue(&row, QStringLiteral("MIN_ID"));
    if (minId.isEmpty())
        return -1;
    // Compared as text, so the id must be spelled as the database returns it: "05" is not "5".
    return minId == id ? 1 : 0;
}

// An empty table and a failed read both give -1; only the latter shows a message.
int MinId(const QString& table, const QString& keyColumn) {
    TStringMap row;
    if (SelectToMap(&row, MinIdSql(table, keyColumn)) < 0)
        return -1;
    bool ok = false;
    const int minId = PeekMapValue(&row, QStringLiteral("MIN_ID")).toInt(&ok);
    return ok ? minId : -1;
}

int LastIdentity(const QString& table) {
    TStringMap row;
    const QString sql =
        QStringLiteral("select @@identity as MAXID from ") + table + QLatin1Char(' ');
    if (SelectToMap(&row, sql) < 0)
        return -1;
    // No row leaves the map empty, and the empty text fails the conversion, so that case ends in
    // -1 too.
    bool ok = false;
    const int id = PeekMapValue(&row, QStringLiteral("MAXID")).toInt(&ok);
    return ok ? id : -1;
}

// Zero, negative numbers and numbers beyond 64 bits give 0, like text that is no number.
int IsPositiveId(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok && value > 0 ? 1 : 0;
}

// Parses the text and writes the number anew, so only digits and a sign can reach a statement: "
// 12 " gives "12", while "12 or 1=1" gives an empty text. Callers must check for that before
// joining it in. Zero and negative numbers pass.
QString SqlId(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? QString::number(value) : QString();
}

namespace {

const QString kSystemEmployeeSql =
    QStringLiteral(" select ID_PRA from pracownicy where systemowy = true ");

}  // namespace

QString SystemEmployeeId() {
    TStringMap row;
    // A read that failed is told by its cause, not as a missing key: only a read that found
    // no row is one.
    if (SelectToMap(&row, kSystemEmployeeSql) < 0)
        return QString();
    return GetMapValue(&row, QStringLiteral("ID_PRA"));
}

// Lets DbError through, where SystemEmployeeId shows the failure and returns an empty text. When
// no row is found, GetMapValue still shows its message.
QString ReadSystemEmployeeId() {
    const TStringMap row = ReadFirstRow(kSystemEmployeeSql);
    return GetMapValue(&row, QStringLiteral("ID_PRA"));
}

// 0 covers the system employee and also an id that is not positive. The ids are compared as text,
// so "07" and "7" differ; IsNotSystemEmployeeId compares them as numbers.
int IsNotSystemEmployee(const QString& id) {
    if (!IsPositiveId(id))
        return 0;
    return id == ReadSystemEmployeeId() ? 0 : 1;
}

int IsNotSystemEmployeeId(const QString& id) {
    if (!IsPositiveId(id))
        return 0;
    bool ok = false;
    const qlonglong system = ReadSystemEmployeeId().toLongLong(&ok);
    // With no readable system employee id, a positive id cannot be matched to it and counts as an
    // ordinary employee.
    if (!ok)
        return 1;
    return id.toLongLong() != system ? 1 : 0;
}

namespace {

// Values written bare must be numbers (or keywords), so that no text changes what the
// statement does.
bool isBareValue(const QString& value) {
    // Accepts 5, -3.25 and null, also with blanks around them, but not "1,5", ".5" or "1e3".
    static const QRegularExpression bare(
        QStringLiteral("^\\s*([-+]?\\d+(\\.\\d+)?|NULL|TRUE|FALSE)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return bare.match(value).hasMatch();
}

}  // namespace

QString DateLiteral(const QDate& day) {
    // NULL is returned bare, so an invalid day becomes a missing value and not an empty text.
    if (!day.isValid())
        return QStringLiteral("NULL");
    return TextLiteral(day.toString(platform::db::shortDateFormat()));
}

// Steps back by days, or forward when days is negative, and stays within the range the database
// can store. If the first stored day lies 10 days before day, then 3 gives the day three days
// earlier, and 10 or more gives the first stored day.
QDate DaysBefore(const QDate& day, qint64 days) {
    if (!day.isValid())
        return QDate();
    const QDate first = platform::db::firstStoredDay();
    const QDate last = platform::db::lastStoredDay();
    // Compared as counts, so that no count overflows the calendar.
    if (days >= first.daysTo(day))
        return first;
    // The same limit for negative counts: with 20 days left to the last stored day, -19 is still
    // added and -20 or less gives the last day.
    if (days <= -day.daysTo(last))
        return last;
    return day.addDays(-days);
}

// Fifteen significant digits hide the binary remainder, so 0.1 stays "0.1". From 1e+15 upwards the
// text takes the exponent form, which isBareValue does not accept.
QString NumberLiteral(double value) {
    return QString::number(value, 'g', 15);
}

// Kinds without a case here, TD_DATA among them, are returned as they stand, so the caller must
// bring a finished literal for them.
QString QuoteByType(const QString& value, int kind) {
    switch (kind) {
        case TD_TEKST:
            return TextLiteral(value);
        case TD_CALKOWITA:
            // An empty whole number is stored as 0, whereas EditorLiteral makes it NULL.
            if (value.trimmed().isEmpty())
                return QStringLiteral("0");
            return isBareValue(value) ? value : TextLiteral(value);
        case TD_KWOTA:
        case TD_ILOSC:
            return value.trimmed().isEmpty() ? QStringLiteral("'0'") : TextLiteral(value);
        case TD_LOGICZNY:
        case TD_ID:
            // An empty text is not replaced for these kinds; it fails isBareValue and becomes ''.
            return isBareValue(value) ? value : TextLiteral(value);
        default:
            return value;
    }
}

// For TD_ID, " 7 " gives 7, an empty text gives NULL and "7a" gives '7a', so odd input ends up as
// a quoted text and never as part of the statement. For quoted kinds an empty text stays ''.
QString EditorLiteral(const QString& value, int kind) {
    if (NeedsQuotes(kind, value))
        return TextLiteral(value);
    if (value.trimmed().isEmpty())
        return QStringLiteral("NULL");
    return isBareValue(value) ? value.trimmed() : TextLiteral(value);
}

bool NeedsQuotes(int kind, const QString& value) {
    switch (kind) {
        case TD_CALKOWITA:
        case TD_LOGICZNY:
        case TD_ID:
            return false;
        case TD_DATA:
            // Only this exact spelling is left bare; "null" in lower case would be quoted.
            return value != QLatin1String("NULL");
        default:
            return true;
    }
}

// Doubles the apostrophes but adds no outer ones: "it's" becomes "it''s". TextLiteral does both.
QString EscapeQuotes(const QString& text) {
    QString out = text;
    out.replace(QLatin1Char('\''), QLatin1String("''"));
    return out;
}

// Works character by character, so the brackets it adds are not escaped again, as successive
// replacements could do: "5%_a" gives "5[%][_]a". Apostrophes are doubled here, so the result must
// not go through EscapeQuotes or TextLiteral afterwards.
QString EscapeLike(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('[')) {
            out += QLatin1Char('[');
            out += c;
            out += QLatin1Char(']');
        } else if (c == QLatin1Char('\'')) {
            out += QLatin1String("''");
        } else {
            out += c;
        }
    }
    return out;
}

QString TextLiteral(const QString& text) {
    return QLatin1Char('\'') + EscapeQuotes(text) + QLatin1Char('\'');
}

// Adds no wildcards, so "50%" gives '50[%]' and matches as a whole. For a partial match the caller
// joins its own "%" around EscapeLike.
QString LikeLiteral(const QString& text) {
    return QLatin1Char('\'') + EscapeLike(text) + QLatin1Char('\'');
}

// The row must not be null. DbError passes through, and the row then keeps its old content.
void ReadConfigValues(TStringMap* row) {
    *row = ReadFirstRow(QStringLiteral("SELECT * FROM KONFIGURACJA"));
}

QString ReadConfigValue(const QString& column) {
    if (!isSqlName(column))
        return QString();
    const TStringMap row =
        ReadFirstRow(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM KONFIGURACJA"));
    // The keys are in upper case and the look-up uses the name as given, so column has to be
    // passed in upper case.
    return PeekMapValue(&row, column);
}

QString ExtraFieldName(const QString& code) {
    const QString sql = QStringLiteral("select nazwa_spl from slownik_pol where kod_spl = ") +
                        TextLiteral(code) + QLatin1Char(' ');
    // Relies on DoSel leaving its result open on the shared select query, so no other call may
    // come between these two lines. No row, several rows and a failure all end in the fallback
    // text.
    if (DoSel(sql) == 1)
        return selectQuery().fieldByName(QStringLiteral("nazwa_spl")).asString();
    return QStringLiteral("(brak definicji pola)");
}

// The map needs both LOGIN_ZM and DATA_ZM, because GetMapValue reports a missing key to the user.
// Without a date the result is empty, even when a login is there.
QString LastChangeText(const TStringMap* map) {
    if (!map)
        return QString();
    const QString login = GetMapValue(map, QStringLiteral("LOGIN_ZM"));
    const QString date = GetMapValue(map, QStringLiteral("DATA_ZM"));
    if (date.isEmpty())
        return QString();
    return QStringLiteral("Ostatnie zmiany: ") + login + QStringLiteral(" (") + date +
           QStringLiteral(") ");
}

// DbError from the select passes to the caller; 0 means that writing the file failed.
int SaveBlobToFile(const QString& sql, const QString& fieldName, const QString& fileName) {
    Query q(sharedConnection());
    q.setSql(sql);
    q.open();
    const platform::db::Field field = q.fieldByName(fieldName);
    // Bytes are written unchanged, while a value of another type is saved as its text in UTF-8.
    const QByteArray content = field.value().typeId() == QMetaType::QByteArray
                                   ? field.value().toByteArray()
                                   : field.asString().toUtf8();
    return WriteFileOver(fileName, content) ? 1 : 0;
}

int TraceSql(const QString&) {
    return 1;
}

}  // namespace core
