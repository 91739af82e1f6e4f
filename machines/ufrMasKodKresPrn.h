#pragma once

#include <QObject>
#include <QString>

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

class QWidget;

// Bar-code labels of machines on A4: one label per machine stacked down the page, its
// "(code)  name" over a Code 39 bar code of KOD_KRESKOWY_MAS. A machine without a bar code
// still gets its label with the code and name.
class TfrMasKodKresPrn : public QObject {
    Q_OBJECT
public:
    explicit TfrMasKodKresPrn(QWidget* owner);

    // The labels of the machines of condition (a WHERE part) in the preview.
    void PrintLabels(const QString& condition);
    // Reads the machines of condition and lays their labels out.
    platform::report::Document Prepare(const QString& condition);

    platform::db::Query qMas;
    platform::report::Report repMas;

private:
    QWidget* m_owner = nullptr;
};
