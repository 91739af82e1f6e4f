#pragma once

#include "framework/ufrBazowyPrn.h"

namespace employees {

// The printout of one stored accident: its machine, date, cause, circumstances and
// remarks, then the employees involved with their notes (the heading prints also when
// there are none).
class TWypadekPrintForm : public TfrBazowyPrn {
    Q_OBJECT
public:
    explicit TWypadekPrintForm(QWidget* owner = nullptr);

    // Reads the accident (qPrintWypadek) and its employees (qPrintWypadekPracownicy).
    void LoadById(const QString& id) override;
};

}  // namespace employees
