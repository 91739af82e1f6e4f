#pragma once

#include "framework/uxfrEdc.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TXDateTimePicker;

namespace contractors {

// A reservation (a WYPOZYCZENIA row of kind "R"): the reserved item (fixed by the opener),
// the reserving employee, the planned issue and return dates, the location and the machine
// the item is reserved for. Its save keeps the reservation's calendar event (type 10). No
// check against other reservations or rentals: overlapping periods are accepted.
class TfrRezEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrRezEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int AfterSave() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    QLineEdit* edMas = nullptr;
    QLineEdit* edRez = nullptr;
    QToolButton* sbWyd = nullptr;
    TXDateTimePicker* dtpDataWyp = nullptr;
    TXDateTimePicker* dtpDataZwr = nullptr;
    QLineEdit* edMie = nullptr;
    QToolButton* sbMie = nullptr;
    QLineEdit* edMasDo = nullptr;
    QToolButton* LMDSpeedButton1 = nullptr;
    QPlainTextEdit* meOpis = nullptr;
};

}  // namespace contractors
