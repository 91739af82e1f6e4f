/*
 * Holds the rules of a grid's row filter: what each operator is called and how many values it
 * takes, whether a row passes a tree of conditions, how that tree reads as text, and how it is
 * kept in a JSON file. The operator table feeds the names, texts, arities and the file format
 * alike. A row is tested from the root group down: the group overload of FilterMatches asks the
 * condition overload for each condition, which gets the value and its kind from the caller's
 * reader and compares it in the terms of that kind. The caller hands in today's date, so a whole
 * pass over the rows can use the same day. Saving and loading walk the same tree recursively, and
 * loading gives either a complete filter or none.
 */
#include "platform/grid/GridFilter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include "platform/db/JetCollation.h"
#include "platform/db/JetValue.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/GridTexts.h"

namespace platform::grid {

namespace {

// One row of the operator table. The name is what filter files store, so renaming it makes files
// saved earlier fail to load; textId is the key given to GridText for the shown text. Arity is the
// number of values the operator takes, with -1 for a list of any length.
struct OperatorInfo {
    FilterOperator op;
    const char* name;
    const char* textId;
    int arity;
};

// The order here is the order AllFilterOperators gives its callers. A new operator needs a row
// here, and a date operator also needs a case in dateRange.
const OperatorInfo kOperators[] = {
    {FilterOperator::Equal, "equal", "cxSFilterOperatorEqual", 1},
    {FilterOperator::NotEqual, "notEqual", "cxSFilterOperatorNotEqual", 1},
    {FilterOperator::Less, "less", "cxSFilterOperatorLess", 1},
    {FilterOperator::LessEqual, "lessEqual", "cxSFilterOperatorLessEqual", 1},
    {FilterOperator::Greater, "greater", "cxSFilterOperatorGreater", 1},
    {FilterOperator::GreaterEqual, "greaterEqual", "cxSFilterOperatorGreaterEqual", 1},
    {FilterOperator::Like, "like", "cxSFilterOperatorLike", 1},
    {FilterOperator::NotLike, "notLike", "cxSFilterOperatorNotLike", 1},
    {FilterOperator::Between, "between", "cxSFilterOperatorBetween", 2},
    {FilterOperator::NotBetween, "notBetween", "cxSFilterOperatorNotBetween", 2},
    {FilterOperator::InList, "inList", "cxSFilterOperatorInList", -1},
    {FilterOperator::NotInList, "notInList", "cxSFilterOperatorNotInList", -1},
    {FilterOperator::IsNull, "isNull", "cxSFilterOperatorIsNull", 0},
    {FilterOperator::IsNotNull, "isNotNull", "cxSFilterOperatorIsNotNull", 0},
    {FilterOperator::BeginsWith, "beginsWith", "cxSFilterOperatorBeginsWith", 1},
    {FilterOperator::DoesNotBeginWith, "doesNotBeginWith", "cxSFilterOperatorDoesNotBeginWith", 1},
    {FilterOperator::EndsWith, "endsWith", "cxSFilterOperatorEndsWith", 1},
    {FilterOperator::DoesNotEndWith, "doesNotEndWith", "cxSFilterOperatorDoesNotEndWith", 1},
    {FilterOperator::Contains, "contains", "cxSFilterOperatorContains", 1},
    {FilterOperator::DoesNotContain, "doesNotContain", "cxSFilterOperatorDoesNotContain", 1},
    {FilterOperator::Yesterday, "yesterday", "cxSFilterOperatorYesterday", 0},
    {FilterOperator::Today, "today", "cxSFilterOperatorToday", 0},
    {FilterOperator::Tomorrow, "tomorrow", "cxSFilterOperatorTomorrow", 0},
    {FilterOperator::Last7Days, "last7Days", "cxSFilterOperatorLast7Days", 0},
    {FilterOperator::Last14Days, "last14Days", "cxSFilterOperatorLast14Days", 0},
    {FilterOperator::Last30Days, "last30Days", "cxSFilterOperatorLast30Days", 0},
    {FilterOperator::LastWeek, "lastWeek", "cxSFilterOperatorLastWeek", 0},
    {FilterOperator::LastTwoWeeks, "lastTwoWeeks", "cxSFilterOperatorLastTwoWeeks", 0},
    {FilterOperator::LastMonth, "lastMonth", "cxSFilterOperatorLastMonth", 0},
    {FilterOperator::LastYear, "lastYear", "cxSFilterOperatorLastYear", 0},
    {FilterOperator::ThisWeek, "thisWeek", "cxSFilterOperatorThisWeek", 0},
    {FilterOperator::ThisMonth, "thisMonth", "cxSFilterOperatorThisMonth", 0},
    {FilterOperator::ThisYear, "thisYear", "cxSFilterOperatorThisYear", 0},
    {FilterOperator::Next7Days, "next7Days", "cxSFilterOperatorNext7Days", 0},
    {FilterOperator::Next14Days, "next14Days", "cxSFilterOperatorNext14Days", 0},
    {FilterOperator::Next30Days, "next30Days", "cxSFilterOperatorNext30Days", 0},
    {FilterOperator::NextWeek, "nextWeek", "cxSFilterOperatorNextWeek", 0},
    {FilterOperator::NextTwoWeeks, "nextTwoWeeks", "cxSFilterOperatorNextTwoWeeks", 0},
    {FilterOperator::NextMonth, "nextMonth", "cxSFilterOperatorNextMonth", 0},
    {FilterOperator::NextYear, "nextYear", "cxSFilterOperatorNextYear", 0},
    {FilterOperator::Past, "past", "cxSFilterOperatorPast", 0},
    {FilterOperator::Future, "future", "cxSFilterOperatorFuture", 0},
};

// Falls back to the first row, Equal, for an operator the table lacks, so such an operator would
// be shown and saved as "equal" with no error.
const OperatorInfo& info(FilterOperator op) {
    for (const OperatorInfo& i : kOperators) {
        if (i.op == op)
            return i;
    }
    return kOperators[0];
}

// These names go into filter files and groupFromJson compares against them, so they must stay as
// they are for saved filters to load.
const char* boolName(FilterBoolOperator op) {
    switch (op) {
        case FilterBoolOperator::And:
            return "and";
        case FilterBoolOperator::Or:
            return "or";
        case FilterBoolOperator::NotAnd:
            return "notAnd";
        case FilterBoolOperator::NotOr:
            return "notOr";
    }
    return "and";
}

bool isNull(const QVariant& v) {
    return !v.isValid() || v.isNull();
}

// Drops the time of day, so a value of 10 May 23:59 belongs to 10 May both in comparisons and in
// the date ranges.
std::optional<QDate> dateOf(const QVariant& v) {
    if (isNull(v))
        return std::nullopt;
    const auto dt = db::variantToDateTime(v);
    return dt ? std::optional<QDate>(dt->date()) : std::nullopt;
}

std::optional<QDate> dateOfText(const QString& text) {
    const auto dt = db::parseJetDateTime(text.trimmed());
    return dt ? std::optional<QDate>(dt->date()) : std::nullopt;
}

// The value compared with a typed text in the field's own terms: numbers as numbers,
// dates as days, texts in Polish order without regard to case. Empty when the two cannot
// be compared (a text that is no number for a number field).
std::optional<int> compare(const QVariant& value, db::ColumnKind kind, const QString& text) {
    // A boolean takes part as a number, true as -1 and false as 0. A typed "-1" therefore equals
    // true, a typed "1" equals neither, and true sorts below false.
    if (kind == db::ColumnKind::Number || kind == db::ColumnKind::Boolean) {
        double typed = 0;
        if (!db::parseNumber(text.trimmed(), typed, true))
            return std::nullopt;
        const double v =
            kind == db::ColumnKind::Boolean ? (db::jetTruth(value) ? -1.0 : 0.0) : value.toDouble();
        return v < typed ? -1 : (v > typed ? 1 : 0);
    }
    if (kind == db::ColumnKind::Date) {
        const auto a = dateOf(value);
        const auto b = dateOfText(text);
        if (!a || !b)
            return std::nullopt;
        return *a < *b ? -1 : (*a > *b ? 1 : 0);
    }
    // Unlike the branches above, this one has an answer for whatever text was typed, so the result
    // is never empty for text fields.
    return db::polishCompare(db::textForm(value, kind), text);
}

// The first and last day of the range a date operator stands for.
std::pair<QDate, QDate> dateRange(FilterOperator op, const QDate& today) {
    // Qt numbers the days from Monday = 1 to Sunday = 7. For Wednesday 15 May this gives
    // addDays(-2), Monday 13 May; for a Sunday it goes back six days, so Sunday closes the week.
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const QDate firstOfMonth(today.year(), today.month(), 1);
    const QDate firstOfYear(today.year(), 1, 1);
    switch (op) {
        case FilterOperator::Yesterday:
            return {today.addDays(-1), today.addDays(-1)};
        case FilterOperator::Today:
            return {today, today};
        case FilterOperator::Tomorrow:
            return {today.addDays(1), today.addDays(1)};
        case FilterOperator::Last7Days:
            // The "last" day counts include today: six days back plus today make seven.
            return {today.addDays(-6), today};
        case FilterOperator::Last14Days:
            return {today.addDays(-13), today};
        case FilterOperator::Last30Days:
            return {today.addDays(-29), today};
        case FilterOperator::LastWeek:
            return {monday.addDays(-7), monday.addDays(-1)};
        case FilterOperator::LastTwoWeeks:
            return {monday.addDays(-14), monday.addDays(-1)};
        case FilterOperator::LastMonth:
            // Counting from the first of the month avoids trouble with month lengths. With today
            // 15 March 2024 the first is 1 March, so the range runs from 1 February to 29
            // February.
            return {firstOfMonth.addMonths(-1), firstOfMonth.addDays(-1)};
        case FilterOperator::LastYear:
            return {firstOfYear.addYears(-1), firstOfYear.addDays(-1)};
        case FilterOperator::ThisWeek:
            return {monday, monday.addDays(6)};
        case FilterOperator::ThisMonth:
            return {firstOfMonth, firstOfMonth.addMonths(1).addDays(-1)};
        case FilterOperator::ThisYear:
            return {firstOfYear, firstOfYear.addYears(1).addDays(-1)};
        case FilterOperator::Next7Days:
            // The "next" day counts also start with today, whereas the "next" weeks, months and
            // years start after the current one ends.
            return {today, today.addDays(6)};
        case FilterOperator::Next14Days:
            return {today, today.addDays(13)};
        case FilterOperator::Next30Days:
            return {today, today.addDays(29)};
        case FilterOperator::NextWeek:
            return {monday.addDays(7), monday.addDays(13)};
        case FilterOperator::NextTwoWeeks:
            // Fourteen days from next Monday: day 7 to day 20 counted from this week's Monday.
            return {monday.addDays(7), monday.addDays(20)};
        case FilterOperator::NextMonth:
            return {firstOfMonth.addMonths(1), firstOfMonth.addMonths(2).addDays(-1)};
        case FilterOperator::NextYear:
            return {firstOfYear.addYears(1), firstOfYear.addYears(2).addDays(-1)};
        case FilterOperator::Past:
            // Past and Future leave today out and use a far date as their open end, so the caller
            // can treat them as ordinary ranges.
            return {QDate(1, 1, 1), today.addDays(-1)};
        case FilterOperator::Future:
            return {today.addDays(1), QDate(9999, 12, 31)};
        default:
            // Two invalid dates mark an operator that is not a date range; IsDateOperator relies
            // on this.
            return {};
    }
}

// Writes the group and, by recursion, the groups within it. Values are stored as the texts that
// were typed, not converted to the field's kind, and empty lists are written as empty arrays.
QJsonObject groupToJson(const FilterGroup& group) {
    QJsonArray conditions;
    for (const FilterCondition& c : group.conditions) {
        conditions.append(
            QJsonObject{{QStringLiteral("field"), c.fieldName},
                        {QStringLiteral("operator"), FilterOperatorName(c.op)},
                        {QStringLiteral("values"), QJsonArray::fromStringList(c.values)}});
    }
    QJsonArray groups;
    for (const FilterGroup& g : group.groups)
        groups.append(groupToJson(g));
    return QJsonObject{{QStringLiteral("operator"), QString::fromLatin1(boolName(group.op))},
                       {QStringLiteral("conditions"), conditions},
                       {QStringLiteral("groups"), groups}};
}

// Reads what groupToJson wrote, all or nothing: an unknown operator, a condition without a field
// or a bad inner group at any depth rejects the whole filter, since dropping just one condition
// would change which rows pass. Missing "conditions" or "groups" count as empty. The number of
// values is not checked against the operator's arity.
std::optional<FilterGroup> groupFromJson(const QJsonObject& object) {
    FilterGroup group;
    const QString op = object.value(QStringLiteral("operator")).toString();
    bool known = false;
    for (FilterBoolOperator b : {FilterBoolOperator::And, FilterBoolOperator::Or,
                                 FilterBoolOperator::NotAnd, FilterBoolOperator::NotOr}) {
        if (op == QLatin1String(boolName(b))) {
            group.op = b;
            known = true;
        }
    }
    if (!known)
        return std::nullopt;
    for (const QJsonValue& value : object.value(QStringLiteral("conditions")).toArray()) {
        const QJsonObject c = value.toObject();
        const auto cop = FilterOperatorFromName(c.value(QStringLiteral("operator")).toString());
        const QString field = c.value(QStringLiteral("field")).toString();
        if (!cop || field.isEmpty())
            return std::nullopt;
        FilterCondition condition{field, *cop, {}};
        // Only JSON strings keep their content here; an unquoted number would come in as an empty
        // text.
        for (const QJsonValue& v : c.value(QStringLiteral("values")).toArray())
            condition.values << v.toString();
        group.conditions.push_back(condition);
    }
    for (const QJsonValue& value : object.value(QStringLiteral("groups")).toArray()) {
        auto inner = groupFromJson(value.toObject());
        if (!inner)
            return std::nullopt;
        group.groups.push_back(std::move(*inner));
    }
    return group;
}

const QString kFormat = QStringLiteral("zelm-filter");
// The newest version LoadFilterFile accepts; it takes everything from 1 up to this number.
constexpr int kVersion = 1;

}  // namespace

// The list is built from the table on the first call and kept for the life of the program, so the
// returned reference stays valid.
const std::vector<FilterOperator>& AllFilterOperators() {
    static const std::vector<FilterOperator> all = [] {
        std::vector<FilterOperator> ops;
        for (const OperatorInfo& i : kOperators)
            ops.push_back(i.op);
        return ops;
    }();
    return all;
}

QString FilterOperatorText(FilterOperator op) {
    return GridText(info(op).textId);
}

QString FilterOperatorName(FilterOperator op) {
    return QString::fromLatin1(info(op).name);
}

// The match is exact, including case: "notEqual" is found, "NotEqual" is not. An unknown name
// gives no value instead of the Equal that info falls back to.
std::optional<FilterOperator> FilterOperatorFromName(const QString& name) {
    for (const OperatorInfo& i : kOperators) {
        if (name == QLatin1String(i.name))
            return i.op;
    }
    return std::nullopt;
}

int FilterOperatorArity(FilterOperator op) {
    return info(op).arity;
}

// Asks dateRange whether it knows the operator. The date passed is just a probe, as the validity
// of the answer does not depend on the day.
bool IsDateOperator(FilterOperator op) {
    return dateRange(op, QDate(2000, 1, 1)).first.isValid();
}

QString FilterBoolOperatorText(FilterBoolOperator op) {
    switch (op) {
        case FilterBoolOperator::And:
            return GridText("cxSFilterBoolOperatorAnd");
        case FilterBoolOperator::Or:
            return GridText("cxSFilterBoolOperatorOr");
        case FilterBoolOperator::NotAnd:
            return GridText("cxSFilterBoolOperatorNotAnd");
        case FilterBoolOperator::NotOr:
            return GridText("cxSFilterBoolOperatorNotOr");
    }
    return QString();
}

// A group that holds nothing but empty groups, at any depth, is empty too. Matching and the
// description use this to pass over groups without a condition.
bool FilterGroup::isEmpty() const {
    if (!conditions.empty())
        return false;
    for (const FilterGroup& g : groups) {
        if (!g.isEmpty())
            return false;
    }
    return true;
}

// Tests one condition against the current row of the reader. Values missing from the condition are
// read as empty texts, because QList::value gives a default beyond the end.
bool FilterMatches(const FilterCondition& condition, const FilterFieldReader& field,
                   const QDate& today) {
    const auto [value, kind] = field(condition.fieldName);
    const QString first = condition.values.value(0);
    // A lambda, so the text form is built only for the operators that search within the text. They
    // ignore case by folding both sides, and do not use the Polish ordering that compare applies.
    const auto folded = [&] { return db::textForm(value, kind).toCaseFolded(); };
    switch (condition.op) {
        case FilterOperator::IsNull:
            // A value whose text form is empty counts as null too, so IsNull and IsNotNull split
            // the rows with none left over.
            return isNull(value) || db::textForm(value, kind).isEmpty();
        case FilterOperator::IsNotNull:
            return !isNull(value) && !db::textForm(value, kind).isEmpty();
        case FilterOperator::Equal:
        case FilterOperator::NotEqual: {
            // An empty result from compare is not equal to 0, so a null value or a typed text that
            // cannot be compared counts as not equal. For a number field and the text "abc", Equal
            // rejects the row and NotEqual accepts it.
            const bool equal = !isNull(value) && compare(value, kind, first) == 0;
            return (condition.op == FilterOperator::Equal) == equal;
        }
        case FilterOperator::Less:
        case FilterOperator::LessEqual:
        case FilterOperator::Greater:
        case FilterOperator::GreaterEqual: {
            // Nulls and values that cannot be compared fail all four order operators, so Less and
            // GreaterEqual are not complements of each other: such a row passes neither.
            if (isNull(value))
                return false;
            const auto c = compare(value, kind, first);
            if (!c)
                return false;
            switch (condition.op) {
                case FilterOperator::Less:
                    return *c < 0;
                case FilterOperator::LessEqual:
                    return *c <= 0;
                case FilterOperator::Greater:
                    return *c > 0;
                default:
                    return *c >= 0;
            }
        }
        case FilterOperator::Between:
        case FilterOperator::NotBetween: {
            const auto low = isNull(value) ? std::nullopt : compare(value, kind, first);
            const auto high =
                isNull(value) ? std::nullopt : compare(value, kind, condition.values.value(1));
            // Both ends belong to the range. For the value 7 between 5 and 10, low is 1 and high
            // is -1, so it is inside. With the ends swapped to 10 and 5 nothing is inside, and
            // NotBetween then accepts every row, nulls included.
            const bool inside = low && high && *low >= 0 && *high <= 0;
            return (condition.op == FilterOperator::Between) == inside;
        }
        case FilterOperator::InList:
        case FilterOperator::NotInList: {
            // An empty list finds nothing, so InList rejects each row and NotInList accepts it. A
            // null value is never found either, and passes NotInList.
            bool found = false;
            for (const QString& v : condition.values)
                found = found || (!isNull(value) && compare(value, kind, v) == 0);
            return (condition.op == FilterOperator::InList) == found;
        }
        case FilterOperator::Like:
            return db::jetLike(db::textForm(value, kind), first);
        case FilterOperator::NotLike:
            return !db::jetLike(db::textForm(value, kind), first);
        case FilterOperator::BeginsWith:
            // An empty typed text is a start, an end and a part of any non-empty text, so these
            // operators then accept such a row and their negations reject it.
            return folded().startsWith(first.toCaseFolded());
        case FilterOperator::DoesNotBeginWith:
            return !folded().startsWith(first.toCaseFolded());
        case FilterOperator::EndsWith:
            return folded().endsWith(first.toCaseFolded());
        case FilterOperator::DoesNotEndWith:
            return !folded().endsWith(first.toCaseFolded());
        case FilterOperator::Contains:
            return folded().contains(first.toCaseFolded());
        case FilterOperator::DoesNotContain:
            return !folded().contains(first.toCaseFolded());
        // The date operators end up here. The day must lie within the range, both ends included; a
        // value that gives no date fails, for Past and Future as well.
        default: {
            const auto day = dateOf(value);
            const auto [from, to] = dateRange(condition.op, today);
            return day && *day >= from && *day <= to;
        }
    }
}

// Combines the conditions and inner groups of one group. An empty group lets every row through,
// and this is settled before the negation, so an empty NotAnd or NotOr does not hide all rows.
bool FilterMatches(const FilterGroup& group, const FilterFieldReader& field, const QDate& today) {
    if (group.isEmpty())
        return true;
    const bool any = group.op == FilterBoolOperator::Or || group.op == FilterBoolOperator::NotOr;
    // Starts from the outcome that holds if nothing decides otherwise: true for And, false for Or.
    bool result = !any;
    for (const FilterCondition& c : group.conditions) {
        const bool m = FilterMatches(c, field, today);
        // One match decides an Or and one miss decides an And, so the loop stops there. With Or
        // and the answers no, yes, the second condition sets the result to true and later ones are
        // not read.
        if (any ? m : !m) {
            result = any;
            break;
        }
    }
    // The result still has its starting value only if no condition decided it; otherwise the inner
    // groups need no testing.
    if (result == !any) {
        for (const FilterGroup& g : group.groups) {
            // An empty group would answer true, and inside an Or that would let every row through,
            // so it is skipped and takes no part.
            if (g.isEmpty())
                continue;
            const bool m = FilterMatches(g, field, today);
            if (any ? m : !m) {
                result = any;
                break;
            }
        }
    }
    // The negation applies to the combined result, not to the single members: NotAnd with one
    // match and one miss gives true, NotOr with the same gives false.
    const bool negated =
        group.op == FilterBoolOperator::NotAnd || group.op == FilterBoolOperator::NotOr;
    return negated ? !result : result;
}

// Builds the text of a filter from the title of each field, the operator's text and the values, in
// the order conditions first, then inner groups. The title function turns a field name into what
// the user sees.
QString FilterDescription(const FilterGroup& group,
                          const std::function<QString(const QString&)>& title) {
    QStringList parts;
    for (const FilterCondition& c : group.conditions) {
        QString part = title(c.fieldName) + QLatin1Char(' ') + FilterOperatorText(c.op);
        const int arity = FilterOperatorArity(c.op);
        // The arity decides how values are shown: one in quotes, two in quotes joined by the "and"
        // caption, a list in parentheses without quotes. Operators with arity 0 add nothing.
        if (arity == 1) {
            part += QStringLiteral(" '") + c.values.value(0) + QLatin1Char('\'');
        } else if (arity == 2) {
            part += QStringLiteral(" '") + c.values.value(0) + QStringLiteral("' ") +
                    GridText("cxSFilterAndCaption") + QStringLiteral(" '") + c.values.value(1) +
                    QLatin1Char('\'');
        } else if (arity < 0) {
            part += QStringLiteral(" (") + c.values.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        parts << part;
    }
    for (const FilterGroup& g : group.groups) {
        // Parentheses keep the inner group's own and/or apart from the one that joins it here.
        // Empty groups are left out, which matches how FilterMatches skips them.
        if (!g.isEmpty())
            parts << QLatin1Char('(') + FilterDescription(g, title) + QLatin1Char(')');
    }
    const bool any = group.op == FilterBoolOperator::Or || group.op == FilterBoolOperator::NotOr;
    QString text =
        parts.join(QLatin1Char(' ') + GridText(any ? "cxSFilterOrCaption" : "cxSFilterAndCaption") +
                   QLatin1Char(' '));
    // The negated kinds were joined with the plain and/or caption above; the parentheses make the
    // "not" cover the whole of it.
    if (group.op == FilterBoolOperator::NotAnd || group.op == FilterBoolOperator::NotOr)
        text = GridText("cxSFilterNotCaption") + QStringLiteral(" (") + text + QLatin1Char(')');
    return text;
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed save
// leaves an earlier file as it was. A failed write also makes commit return false, which is why
// the result of write is not tested.
bool SaveFilterFile(const FilterGroup& filter, const QString& path) {
    const QJsonObject object{{QStringLiteral("format"), kFormat},
                             {QStringLiteral("version"), kVersion},
                             {QStringLiteral("root"), groupToJson(filter)}};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(object).toJson(QJsonDocument::Indented));
    return file.commit();
}

// Gives no value for a file that cannot be opened, is not valid JSON, has another format or
// version, or holds a bad filter; the caller cannot tell these apart. A saved filter without
// conditions is different: it loads as an empty group.
std::optional<FilterGroup> LoadFilterFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // A missing version reads as 0 and is refused, as is one above kVersion, whose content this
    // code may not understand.
    if (object.value(QStringLiteral("format")).toString() != kFormat ||
        object.value(QStringLiteral("version")).toInt() < 1 ||
        object.value(QStringLiteral("version")).toInt() > kVersion)
        return std::nullopt;
    // A missing "root" becomes an empty object, which groupFromJson refuses because it names no
    // operator.
    return groupFromJson(object.value(QStringLiteral("root")).toObject());
}

}  // namespace platform::grid
