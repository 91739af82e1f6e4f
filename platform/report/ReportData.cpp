/*
 * Looks values up by row number and field name in one result set, which the constructors fill and
 * which is const from then on. value() finds the column and returns the raw variant, while text()
 * and number() build on it to give a display text or a double. An unknown field or a row out of
 * range, such as the -1 of a band without a current row, gives an empty answer instead of an
 * error.
 */
#include "platform/report/ReportData.h"

#include "platform/db/SystemFormats.h"

namespace platform::report {

ReportData::ReportData() : m_result(std::make_shared<db::ResultSet>()) {}

ReportData::ReportData(db::ResultSet result)
    : m_result(std::make_shared<db::ResultSet>(std::move(result))) {}

ReportData::ReportData(const QStringList& fields, const QList<QStringList>& rows) {
    auto result = std::make_shared<db::ResultSet>();
    result->names = fields;
    result->kinds.assign(static_cast<size_t>(fields.size()), db::ColumnKind::Text);
    result->rows.reserve(static_cast<size_t>(rows.size()));
    for (const QStringList& row : rows) {
        std::vector<QVariant> values;
        values.reserve(static_cast<size_t>(fields.size()));
        for (int i = 0; i < fields.size(); ++i) {
            // QStringList::value() answers an empty string past the end, so with fields A and B
            // the row {"x"} is stored as "x" and "", and a third text in a row would be dropped.
            values.emplace_back(row.value(i));
        }
        result->rows.push_back(std::move(values));
    }
    m_result = std::move(result);
}

int ReportData::fieldIndex(const QString& field) const {
    // The first match wins when two columns differ only in letter case or share a name.
    for (int i = 0; i < m_result->names.size(); ++i) {
        if (m_result->names[i].compare(field, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

QVariant ReportData::value(int row, const QString& field) const {
    const int index = fieldIndex(field);
    if (row < 0 || row >= rowCount() || index < 0) {
        return QVariant();
    }
    const auto& values = m_result->rows[static_cast<size_t>(row)];
    return static_cast<size_t>(index) < values.size() ? values[static_cast<size_t>(index)]
                                                      : QVariant();
}

QString ReportData::text(int row, const QString& field) const {
    const int index = fieldIndex(field);
    if (row < 0 || row >= rowCount() || index < 0) {
        return QString();
    }
    const db::ColumnKind kind = static_cast<size_t>(index) < m_result->kinds.size()
                                    ? m_result->kinds[static_cast<size_t>(index)]
                                    : db::ColumnKind::Unknown;
    return db::textForm(value(row, field), kind);
}

bool ReportData::number(int row, const QString& field, double& result) const {
    const QVariant v = value(row, field);
    // On this path result keeps the caller's old value, so use it only after true.
    if (!v.isValid() || v.isNull()) {
        return false;
    }
    switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Double:
            result = v.toDouble();
            return true;
        default:
            return db::parseNumber(v.toString(), result, true);
    }
}

}  // namespace platform::report
