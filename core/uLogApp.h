#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

#include "core/TStringMap.h"
#include "platform/db/Query.h"

// Row maps and SQL helpers. The routines run on the data module's shared queries
// (DMMaszyny): "the select query" is qDynamicSelect, "the update query" qDynamicUpdate;
// running anything on a query replaces what it held. Before the data module has
// connected, every query fails. Results: counts and ids as integers, -1 for a failed
// query, -2 for bad arguments, 1 and 0 for yes and no, an empty text for a missing value.
namespace core {

// Field kinds of the record editor and of QuoteByType.
enum E_TYP_DANYCH {
    TD_DATA = 0,
    TD_CALKOWITA = 1,
    TD_KWOTA = 2,
    TD_TEKST = 3,
    TD_ILOSC = 4,
    TD_LOGICZNY = 5,
    TD_ID = 6
};

// Map routines (no database access).

// The value under key; empty for an empty key or a null map. An absent key is reported
// ("nie znaleziono klucza w mapie" + key). Adds no key.
QString GetMapValue(const TStringMap* map, const QString& key);
// GetMapValue without the message.
QString PeekMapValue(const TStringMap* map, const QString& key);
// Copies every source entry whose key begins with prefix into target under the rest of
// the key; other target entries stay. An empty prefix copies nothing. Answers 1.
int ExtractPrefixed(const TStringMap* source, TStringMap* target, const QString& prefix);
// "key = value " for every entry in map order, joined by " " + word + " ".
QString MapToCondition(const TStringMap& map, const QString& word);
// Turns every value into an SQL text literal.
void QuoteMapValues(TStringMap* map);
// Replaces the map's content by the current record: upper-cased field name -> text.
int RecordToMap(const platform::db::Query& dataset, TStringMap* map);

// Row readers.

// Opens sql on the select query and puts the first row into map (emptied first).
// Answers the record count; on a query error reports it and answers -1, map untouched.
int SelectToMap(TStringMap* map, const QString& sql);
// The first row of sql on the select query, as SelectToMap gives it (empty for none); a failed
// read throws DbError, nothing shown.
TStringMap ReadFirstRow(const QString& sql);
// The value of expression in the row of table whose keyColumn equals keyValue (a number);
// empty when there is no such row, the query fails or keyValue is not a number.
QString SelectField(const QString& table, const QString& keyColumn, const QString& keyValue,
                    const QString& expression);
// The first column of every row of sql, in order. 0, or -1 (reported; vector emptied).
int SelectToVector(QStringList& vector, const QString& sql);
// Fills the answer list of the older pickers: the values of fieldNames (upper case, in
// order) of the row of table whose keyColumn equals keyValue, "OK" in the last position.
// 1 when "OK" was written; 0 when there is not exactly one row, the names run out first
// or keyValue is not a number.
int RecordToPickList(QStringList& list, const QStringList& fieldNames, const QString& table,
                     const QString& keyValue, const QString& keyColumn);
// sql opened on a new query of the connection, on its first row; null (reported) on error.
std::unique_ptr<platform::db::Query> OpenNewQuery(const QString& sql);
// Opens sql on query (null: the select query); the record count, or -1 (reported).
int DoSel(const QString& sql, platform::db::Query* query = nullptr);
// Executes sql on query (null: the select query); 1, or -1.
int RunSql(const QString& sql, platform::db::Query* query = nullptr);

// Writers: no transaction of their own. Values of value maps are ready SQL literals.

// Inserts one row, columns in map order. 0, or -1.
int InsertMap(const TStringMap& map, const QString& table);
// InsertMap, then the keyColumn of the row this connection inserted; -1 on failure.
int InsertMapGetId(const TStringMap& map, const QString& table, const QString& keyColumn);
// Runs insertSql on query (null: the select query), then reads keyColumn of the row the
// query's connection inserted; -1 when the insert inserted nothing or failed.
int InsertGetMaxId(const QString& insertSql, const QString& table, const QString& keyColumn,
                   platform::db::Query* query = nullptr);
// "update table set key = value, ... where" on query (null: the update query). 0, or -1
// (reported with the statement).
int UpdateMap(const TStringMap& map, const QString& table, const QString& where,
              platform::db::Query* query = nullptr);
// Duplicates the row of table whose keyColumn equals id (a number) but for its key, and
// answers the new row's key; -1 when there is no such row or on failure.
int CopyRecord(const QString& id, const QString& keyColumn, const QString& table);
// Deletes the row of table whose keyColumn equals id (a number), after the question when
// askFirst (a row another workstation deleted meanwhile is told, see core::ConfirmRowOnFile).
// 1 deleted, 0 not (a refused delete is reported: as a link from another table, or by the
// database's cause when the database refused the write).
int DeleteRecord(const QString& table, const QString& keyColumn, const QString& id, bool askFirst);

// Ids and checks.

// 1 when no row of table holds value in field (compared trimmed and upper-cased), not
// counting the row whose keyColumn is id (none for id "0"); 0 when taken; -2 when id is
// not a number; -1 when the query failed (reported with the database's reason), which
// callers take as "not known to be unique".
int IsUniqueValue(const QString& field, const QString& value, const QString& table,
                  const QString& keyColumn, const QString& id);
// The statement of the table's lowest key, as MIN_ID.
QString MinIdSql(const QString& table, const QString& keyColumn);
// 1 when id is the table's lowest key (compared as text), 0 when not, -1 for an empty
// table or a failed query.
int IsMinId(const QString& table, const QString& keyColumn, const QString& id);
// The table's lowest key; -1 for an empty table or a failed query.
int MinId(const QString& table, const QString& keyColumn);
// The connection's last generated key, read through table; -1 when the query fails or
// the table has no rows.
int LastIdentity(const QString& table);
// 1 when text is an integer above 0.
int IsPositiveId(const QString& text);
// The integer in text (blanks around it allowed) as the decimal text to write into SQL;
// empty when text is no integer, so that no other text reaches a statement as a key.
QString SqlId(const QString& text);
// A counter stored as text (an option's value, a running number read back): the whole number
// it reads as in any numeric form the database holds ("150000", " 150000", "150000.0",
// "150000,0", "1e5"), a fraction taken up to the next whole number so that the counter never
// goes back. False, value untouched, when text is no number or past a 64-bit whole number:
// the caller's own rule for a counter that is none applies then.
bool ReadStoredCounter(const QString& text, qlonglong& value);
// ID_PRA of the system employee (pracownicy.systemowy); reported and empty when none, empty
// also when the read failed (its cause told): a caller that acts on the answer takes a
// DatabaseFailureMark to tell the two apart.
QString SystemEmployeeId();
// The same read for a caller that must stop at its failure: a failed read throws
// platform::db::DbError (nothing shown), never an empty answer; none is reported and empty.
QString ReadSystemEmployeeId();
// 1 when id is a positive integer whose text differs from ReadSystemEmployeeId(); a failed
// read of the system employee throws, as there.
int IsNotSystemEmployee(const QString& id);
// 1 when id is a positive integer whose number differs from ReadSystemEmployeeId()'s; every
// positive id when there is no system employee. A failed read throws, as there.
int IsNotSystemEmployeeId(const QString& id);

// Quoting. Every text a statement takes as a value goes in through TextLiteral (or, for
// a value of an editor field kind, QuoteByType), every LIKE pattern that must match only
// itself through LikeLiteral; no caller doubles apostrophes itself.

// The text as an SQL text literal: between apostrophes, every apostrophe doubled
// ("O'Brien" gives 'O''Brien'; an empty or null text gives '').
QString TextLiteral(const QString& text);
// A day as a text literal in the short date form ('2024-03-05'), which a date column
// stores as that day and CDATE reads; a null date gives NULL (a date column stores no day
// for '' either).
QString DateLiteral(const QDate& day);
// The day that many days before day (after it when days is negative), held within the days a
// date column can hold: a stored lead longer than the calendar gives its first day, so that a
// reminder made from it starts at once and its write never fails. A null day gives a null day.
QDate DaysBefore(const QDate& day, qint64 days);
// A number as a bare SQL literal, stored as a number: a decimal point whatever the system
// separator, up to 15 significant digits, no trailing zeros (12.5, -3, 0.1). A number a
// column keeps as its text in the system form ('12,5') is TextLiteral(formatNumber(value)).
QString NumberLiteral(double value);
// The SQL literal of value for a field kind: TD_TEKST its TextLiteral; TD_CALKOWITA "0"
// when blank; TD_KWOTA and TD_ILOSC "'0'" when blank, else a text literal; TD_DATA and
// other kinds unchanged (ready literals). A TD_CALKOWITA, TD_LOGICZNY or TD_ID value that
// is neither a number nor NULL/TRUE/FALSE is written as a text literal.
QString QuoteByType(const QString& value, int kind);
// The record editor's literal of a field's value; its blanks differ from QuoteByType's on
// purpose, a blank number field being "no value", not zero: TD_CALKOWITA, TD_LOGICZNY and
// TD_ID blank give NULL, a number or NULL/TRUE/FALSE goes in trimmed, anything else as a
// text literal; TD_DATA "NULL" stays NULL; every other value (TD_KWOTA and TD_ILOSC blank
// too, giving '') is a text literal.
QString EditorLiteral(const QString& value, int kind);
// The record editor's rule: false for TD_CALKOWITA, TD_LOGICZNY, TD_ID and for TD_DATA
// with the value "NULL"; true otherwise.
bool NeedsQuotes(int kind, const QString& value);
// Doubles every apostrophe, for writing text between apostrophes.
QString EscapeQuotes(const QString& text);
// The text as a LIKE pattern that matches only itself (letter case aside), for the caller
// to write between apostrophes: "%", "_" and "[" in brackets ("[%]", "[_]", "[[]"),
// apostrophes doubled. The apostrophes around it are not added.
QString EscapeLike(const QString& text);
// EscapeLike's pattern between apostrophes: a LIKE literal that matches only the text itself
// (letter case aside).
QString LikeLiteral(const QString& text);

// Settings and display.

// KONFIGURACJA's first row into row (emptied; left empty when there is none). A failed read
// throws platform::db::DbError (nothing shown), never an empty row.
void ReadConfigValues(TStringMap* row);
// One column of KONFIGURACJA's first row; the name in upper case, as stored in the row map.
// Empty when there is no row or the name is no SQL name (nothing is read then); a failed read
// (the column missing too) throws platform::db::DbError, nothing shown.
QString ReadConfigValue(const QString& column);
// The display name of an extra field from slownik_pol; "(brak definicji pola)" unless
// exactly one row defines code.
QString ExtraFieldName(const QString& code);
// The text of the last-change label for a row map with LOGIN_ZM and DATA_ZM: empty for a
// null map or an empty DATA_ZM, else "Ostatnie zmiany: login (date) ".
QString LastChangeText(const TStringMap* map);
// Writes the field fieldName of sql's first row into fileName (replaced). 1, or 0 when
// the file cannot be written; a failing query or a missing field throws DbError.
int SaveBlobToFile(const QString& sql, const QString& fieldName, const QString& fileName);
// Hook handed SQL texts before they run; records nothing. Answers 1.
// Kept as part of the public interface; nothing in the program calls it.
int TraceSql(const QString& sql);

}  // namespace core
