#pragma once

#include "framework/ufrBazowyPrn.h"

namespace inspections {

// The checklist prints of one machine (LoadById: the machine's id): the machine from
// qMasMaszyny and the questions of their kinds from v_listy_kontrolne_druk, with a mark in
// the column of each answer.

// "K1", new machines: the formal requirements (kind 2), then the essential ones (kind 3).
class TfrLKPrn : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrLKPrn(QWidget* owner, core::TStringMap* params);
    void LoadById(const QString& id) override;
};

// "K2", the minimum requirements for stationary machines (kind 1).
class TfrLK2Prn : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrLK2Prn(QWidget* owner, core::TStringMap* params);
    void LoadById(const QString& id) override;
};

// "K3", the minimum requirements for mobile machines (kind 0).
class TfrLK3Prn : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrLK3Prn(QWidget* owner, core::TStringMap* params);
    void LoadById(const QString& id) override;
};

// The periodic control card (kind 4) with the date, mileage, employee and remarks of the
// map ("FR_DATA", "FR_AKTUALNY_PRZEBIEG", "FR_PRACOWNIK", "FR_UWAGI").
class TfrLK4Prn : public TfrBazowyPrn {
    Q_OBJECT
public:
    TfrLK4Prn(QWidget* owner, core::TStringMap* params);
    void LoadById(const QString& id) override;
};

}  // namespace inspections
