#pragma once

#include "framework/ufrBazowyPrn.h"

namespace employees {

// The detailed employee report: a page for each employee with his data, permissions,
// trainings, machines, notifications, rentals and medical examinations (each section
// printed also when empty, in framed cells that grow to the tallest of their row). The
// hourly rate is not printed.
class TfrPraPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    explicit TfrPraPrn(QWidget* owner = nullptr);

    // Reads the employees of condition (a WHERE part over qPraPracownicy) and their
    // details.
    void LoadForEmployees(const QString& condition);
    // LoadForEmployees, then the preview.
    void ShowForEmployees(const QString& condition);
};

}  // namespace employees
