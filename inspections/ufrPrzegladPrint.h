#pragma once

#include <QString>

#include "framework/ufrBazowyPrn.h"

class QWidget;

namespace inspections {

// The card of one inspection or overhaul: its machine with location and extra fields,
// dates, firm, performers, UDT inspector, times and costs, the texts, the parts issued to
// it and two signature places; A4 portrait, 10 mm margins. An overhaul's labels say
// "remont"; an inspection without a UDT inspector (id 1) prints no inspector line.
class TfrPrzegladPrint : public TfrBazowyPrn {
    Q_OBJECT
public:
    explicit TfrPrzegladPrint(QWidget* owner = nullptr);

    // Reads the inspection (with its performers joined) and its issued parts.
    void LoadInspection(const QString& id);
    void LoadById(const QString& id) override { LoadInspection(id); }
    void SetLocation(const QString& location) {
        SetVariable(QStringLiteral("LOKALIZACJA"), location);
    }
};

// The card's preview of the stored inspection, with its machine's current location.
void PrintInspection(const QString& id, QWidget* owner = nullptr);

}  // namespace inspections
