#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/Connection.h"

// The custom filter of the newer grid: a tree of groups, each joining its conditions and
// its inner groups with one boolean operator, each condition a field, an operator and the
// values it needs. The filter dialog and the filter builder edit it; the grid applies it
// beside its filter row.
//
// Filters are saved in ".flt" files of our own: a UTF-8 JSON object
//
//     {"format": "zelm-filter", "version": 1,
//      "root": {"operator": "and",
//               "conditions": [{"field": "NAZWA", "operator": "beginsWith", "values": ["Ab"]}],
//               "groups": [ ...groups of the same shape... ]}}
//
// operator names are those of FilterOperatorName; a reader refuses another format or a
// newer version.
namespace platform::grid {

enum class FilterOperator {
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Like,
    NotLike,
    Between,
    NotBetween,
    InList,
    NotInList,
    IsNull,
    IsNotNull,
    BeginsWith,
    DoesNotBeginWith,
    EndsWith,
    DoesNotEndWith,
    Contains,
    DoesNotContain,
    Yesterday,
    Today,
    Tomorrow,
    Last7Days,
    Last14Days,
    Last30Days,
    LastWeek,
    LastTwoWeeks,
    LastMonth,
    LastYear,
    ThisWeek,
    ThisMonth,
    ThisYear,
    Next7Days,
    Next14Days,
    Next30Days,
    NextWeek,
    NextTwoWeeks,
    NextMonth,
    NextYear,
    Past,
    Future,
};

enum class FilterBoolOperator { And, Or, NotAnd, NotOr };

// Every operator, in the order the dialog offers them.
const std::vector<FilterOperator>& AllFilterOperators();
// The operator's caption ("jest równe") and its name in .flt files ("equal").
QString FilterOperatorText(FilterOperator op);
QString FilterOperatorName(FilterOperator op);
std::optional<FilterOperator> FilterOperatorFromName(const QString& name);
// How many values the operator takes: 0, 1, 2 (between) or -1 (a list).
int FilterOperatorArity(FilterOperator op);
// The operators that test dates against today.
bool IsDateOperator(FilterOperator op);
QString FilterBoolOperatorText(FilterBoolOperator op);

struct FilterCondition {
    QString fieldName;
    FilterOperator op = FilterOperator::Equal;
    QStringList values;
    bool operator==(const FilterCondition& o) const {
        return fieldName == o.fieldName && op == o.op && values == o.values;
    }
};

struct FilterGroup {
    FilterBoolOperator op = FilterBoolOperator::And;
    std::vector<FilterCondition> conditions;
    std::vector<FilterGroup> groups;
    bool isEmpty() const;
    bool operator==(const FilterGroup& o) const {
        return op == o.op && conditions == o.conditions && groups == o.groups;
    }
};

// One row's field as a condition sees it: its value and kind.
using FilterFieldReader =
    std::function<std::pair<QVariant, db::ColumnKind>(const QString& fieldName)>;

// Whether a row passes a condition or a group (an empty group passes every row); today is
// the day the date operators count from.
bool FilterMatches(const FilterCondition& condition, const FilterFieldReader& field,
                   const QDate& today);
bool FilterMatches(const FilterGroup& group, const FilterFieldReader& field, const QDate& today);

// "Nazwa rozpoczyna się od 'Ab' oraz (...)"; title gives a field's column title.
QString FilterDescription(const FilterGroup& group,
                          const std::function<QString(const QString&)>& title);

// The .flt file (format above). Saving answers false when the file cannot be written;
// loading answers nothing when it cannot be read or is not a filter of ours.
bool SaveFilterFile(const FilterGroup& filter, const QString& path);
std::optional<FilterGroup> LoadFilterFile(const QString& path);

}  // namespace platform::grid
