#pragma once

#include <QObject>
#include <QString>

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

class QWidget;

namespace warehouse {

// Bar-code labels of parts on A4: one 30 mm label per part down the page, its
// "(code)  name" over a Code 39 symbol of KOD_KRESKOWY with the code under the bars. A part
// without a bar code still gets its label text.
class TfrCzeKodKresPrn : public QObject {
    Q_OBJECT
public:
    explicit TfrCzeKodKresPrn(QWidget* owner);

    // The labels of the parts of condition (a WHERE part) in the preview.
    void ShowLabels(const QString& condition);
    // Reads the parts of condition and lays their labels out.
    platform::report::Document Prepare(const QString& condition);

    platform::db::Query qCze;
    platform::report::Report repCze;

private:
    QWidget* m_owner = nullptr;
};

}  // namespace warehouse
