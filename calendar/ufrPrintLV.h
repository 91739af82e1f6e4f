#pragma once

#include <QObject>
#include <map>

#include "core/TStringMap.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDocument.h"

class QWidget;

namespace calendar {

// The print of the start-up window's two lists: the title "Powiadomienia", the column
// titles "Data", "Typ", "Opis" and one line per row ("DATA", "TYP", "OPIS").
class TfrPrintLV : public QObject {
    Q_OBJECT
public:
    explicit TfrPrintLV(QWidget* owner = nullptr);

    // The rows numbered 0 to count - 1.
    void SetRows(const std::map<int, core::TStringMap>& rows, int count);
    platform::report::Document Prepare() const;
    // The modal preview.
    void ShowPreview();

    platform::report::Report QuickRep1;

private:
    QWidget* m_owner = nullptr;
};

}  // namespace calendar
