#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/Connection.h"

namespace platform::report {

// The rows a report walks: field names and one value per field and row, either a query
// result or plain texts. Copies share the rows.
class ReportData {
public:
    ReportData();
    // The rows of a query result; their texts are the program's text forms (dates
    // "yyyy-MM-dd", booleans "True"/"False", numbers with the system decimal separator).
    explicit ReportData(db::ResultSet result);
    // Rows of texts under field names; a row shorter than the fields reads "" for the rest.
    ReportData(const QStringList& fields, const QList<QStringList>& rows);

    int rowCount() const { return static_cast<int>(m_result->rows.size()); }
    QStringList fields() const { return m_result->names; }
    // Index of a field found without regard to letter case, -1 when there is none.
    int fieldIndex(const QString& field) const;

    QVariant value(int row, const QString& field) const;
    // "" for a row or field that does not exist.
    QString text(int row, const QString& field) const;
    // The value as a number: numbers as they are, texts read with either decimal
    // separator. False for an empty value or a text that is not a number.
    bool number(int row, const QString& field, double& result) const;

private:
    std::shared_ptr<const db::ResultSet> m_result;
};

}  // namespace platform::report
