#pragma once

#include <QObject>

#include "platform/db/Query.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

class QWidget;

namespace warehouse {

// The print of one stock-taking on A4: its name, warehouse, date and state, then its items
// with book and counted quantity and their difference.
class TfrInwPrn : public QObject {
    Q_OBJECT
public:
    explicit TfrInwPrn(QWidget* owner);

    // The stock-taking in the preview.
    void ShowStockTaking(int id);
    // Reads the stock-taking and its items and lays them out.
    platform::report::Document Prepare(int id);

    platform::db::Query qInw;
    platform::db::Query qIwp;
    platform::report::Report repInw;

private:
    QWidget* m_owner = nullptr;
};

}  // namespace warehouse
