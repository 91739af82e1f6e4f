#pragma once

#include <QString>
#include <QStringList>

#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

namespace analyses {

// The blank hours card: A4, the employee framed at the top, then one row per item ("Nazwa
// maszyny", "Numer inwentarzowy", "Kod maszyny", "1" to "31", "Suma") with a framed cell per
// machine; only the three heading rows are filled, the rest is written in by hand.
class TfrCzasDrukKarta {
public:
    TfrCzasDrukKarta();

    // The employee's text of the header (qrlaPrac).
    void SetEmployeeText(const QString& text);
    // One cell per machine (at most nine), headed by the machines' names, inventory numbers
    // and codes as the statement gives them. A failed read throws platform::db::DbError
    // (nothing shown) and leaves the card as it was.
    void BuildColumns(const QStringList& machineIds);
    platform::report::Document Prepare() const { return qRep.layout(); }

    platform::report::Report qRep;
    // The rows' labels in order.
    QStringList Items;
};

}  // namespace analyses
