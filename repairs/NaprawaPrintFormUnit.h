#pragma once

#include <QString>
#include <QWidget>

#include "platform/report/ReportDocument.h"

namespace repairs {

// The print of one repair: machine, request, dates, fault, what was done and by whom, times,
// costs and the parts issued to it, with the two signature lines; A4 portrait, 10 mm
// margins.
class TNaprawaPrintForm : public QWidget {
    Q_OBJECT
public:
    explicit TNaprawaPrintForm(QWidget* owner = nullptr);

    // Reads repair id and its issued parts ('N' reservations marked issued).
    void LoadRepair(const QString& id);
    void SetLocation(const QString& location) { m_location = location; }
    // The laid-out print of the loaded repair.
    platform::report::Document Layout() const;

    // The five executors joined by two blanks, an empty name (NULL) as empty text.
    static QString JoinExecutors(const QStringList& names);
    // A stored moment as "yyyy-MM-dd  HH:mm"; an unreadable text as it stands.
    static QString MomentText(const QString& stored);

private:
    QString m_location;
    QString m_extra1;
    QString m_extra2;
    QStringList m_fields;
    QStringList m_row;
    QStringList m_partFields;
    QList<QStringList> m_parts;
};

}  // namespace repairs
