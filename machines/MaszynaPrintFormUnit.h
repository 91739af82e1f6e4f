#pragma once

#include <QString>
#include <QWidget>

#include "platform/report/ReportDocument.h"

// The one-machine print "Maszyna" of the machine card: the machine's data, its group,
// type, task, ten features under the group's feature names, description, manufacturer and
// the list of its certificates, on A4 portrait with 10 mm margins.
class TMaszynaPrintForm : public QWidget {
    Q_OBJECT
public:
    explicit TMaszynaPrintForm(QWidget* owner = nullptr);

    // Lays the print out for machine id and shows its preview. Database and layout errors
    // reach the caller.
    void PrintMachine(const QString& id);
    // The laid-out print (what PrintMachine previews).
    platform::report::Document Layout(const QString& id) const;
    // "- name" and a carriage return for every distinct certificate name, in name order.
    static QString CertificateText(const QString& id);
};
