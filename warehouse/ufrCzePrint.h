#pragma once

#include <QObject>
#include <QStringList>

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

class QWidget;

namespace warehouse {

// The part card on A4: a page per part with its data, the Code 39 symbol of its bar code,
// its stock and its storage places.
class TfrCzePrint : public QObject {
    Q_OBJECT
public:
    // Reads the parts of ids; ids that are not integers are left out.
    TfrCzePrint(const QStringList& ids, QWidget* owner);

    // Lays the cards out.
    platform::report::Document Prepare();
    // The cards in the preview.
    void ShowReport();

    platform::db::Query qCze;
    platform::db::Query qMag;
    platform::db::Query qLkl;
    platform::report::Report frCzesci;

private:
    QWidget* m_owner = nullptr;
};

}  // namespace warehouse
