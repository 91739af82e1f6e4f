#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "platform/report/ReportDocument.h"

namespace repairs {

// The one-page repair or inspection request form: for a stored request its data, leaving
// out the representative's and the maintenance service's parts while nobody filled them;
// for no request the empty form to be filled in by hand. A4 portrait, 10 mm margins.
class TfrPrintZNP : public QWidget {
    Q_OBJECT
public:
    explicit TfrPrintZNP(QWidget* owner = nullptr);

    // Shows the request in the preview: the empty form for an id that is no positive
    // integer, nothing for a request that does not exist.
    void PrintRequest(const QString& requestId);
    // Reads the request and decides its groups and kind word; false when it has no row.
    bool LoadRequest(const QString& requestId);
    platform::report::Document Layout() const;

    // The activity lines of the texts packed: each non-empty line 3 px under the bottom of
    // the previous one (tops in mm, -1 for a hidden line); the section's height goes to
    // height.
    static QList<double> PackActivityLines(const QStringList& texts, double* height);

    QString RequestIdText = QStringLiteral("0");
    bool RepresentativeGroup = true;
    bool MaintenanceGroup = true;
    QString KindText = QStringLiteral("naprawy / przeglądu *");

private:
    QStringList m_fields;
    QStringList m_row;
};

}  // namespace repairs
