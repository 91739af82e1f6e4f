#pragma once

#include "framework/uxfrEdc.h"

class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class TXDateTimePicker;

namespace contractors {

// An issue (a rental, a WYPOZYCZENIA row of kind "W"): which item is lent, to which
// employee or contractor, by whom, to which machine, where, in which state, when, and when
// it is to come back. The item is fixed by the opener. Its save writes the calendar events
// of the issue (type 8) and of its planned return (type 12), and closes the event of the
// reservation it was made from; a new issue is refused when the item was lent meanwhile.
class TfrWypEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrWypEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int AfterSave() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    QLineEdit* edMas = nullptr;
    QLineEdit* edMasDo = nullptr;
    QToolButton* sbMasDo = nullptr;
    QLineEdit* edWyd = nullptr;
    QToolButton* sbWyd = nullptr;
    QLineEdit* edOdb = nullptr;
    QToolButton* sbPrcKnt = nullptr;
    QLineEdit* edMie = nullptr;
    QToolButton* sbMie = nullptr;
    QLineEdit* edSms = nullptr;
    QToolButton* sbStan = nullptr;
    TXDateTimePicker* dtpDataWyd = nullptr;
    TXDateTimePicker* dtpDataZwr = nullptr;
    QPlainTextEdit* meOpis = nullptr;
};

}  // namespace contractors
