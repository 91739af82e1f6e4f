#pragma once

#include "framework/uxfrEdc.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TXComboBox;
class TXEdit;
namespace platform::ui {
class TFlatButton;
}

// The editors of the small dictionaries and of the inspection types. Each names its
// table, key and titles (Prepare), registers its fields (SetControls) and checks its input
// (Validate); they are opened through Interface::EdcSimple.

// Locations. Saving renames the location in the machines' locations in the same
// transaction: both are saved or neither.
class TfrMieEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrMieEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int SetControls() override;
    int Prepare() override;
    bool Validate() override;
    int AfterSave() override;
    QLineEdit* edNazwa;
    QPlainTextEdit* meOpis;
};

// Machine states.
class TfrSmsEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrSmsEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int SetControls() override;
    int Prepare() override;
    bool Validate() override;
    QLineEdit* edNazwa;
    QPlainTextEdit* meOpis;
};

// Part types.
class TfrCztEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrCztEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int SetControls() override;
    int Prepare() override;
    bool Validate() override;
    QLineEdit* edNazwa;
    QPlainTextEdit* meOpis;
};

// Media kinds with their default unit of measure.
class TfrRmEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrRmEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int SetControls() override;
    int Prepare() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;
    // Chooses the default unit from the units list.
    void sbJmClick();
    QLineEdit* edNazwa;
    QPlainTextEdit* meOpis;
    QLineEdit* edJm;
    platform::ui::TFlatButton* sbJm;
};

// Employment types.
class TfrRztEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrRztEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int SetControls() override;
    int Prepare() override;
    bool Validate() override;
    TXEdit* edNazwa;
    QPlainTextEdit* meOpis;
};

// Defect types.
class TfrUrdEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrUrdEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int SetControls() override;
    int Prepare() override;
    bool Validate() override;
    TXEdit* edKod;
    TXEdit* edNazwa;
    QPlainTextEdit* meOpis;
};

// Inspection types with their default period and repetitions.
class TfrTprEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrTprEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int SetControls() override;
    int Prepare() override;
    bool Validate() override;
    int AfterLoad(core::TStringMap& values) override;
    int BeforeSave(core::TStringMap& values) override;
    QLineEdit* edNazwa;
    TXEdit* edOkres;
    TXComboBox* cbJednostka;
    TXEdit* edPowt;
    QPlainTextEdit* meOpis;
};

// Units of measure.
class TfrJmEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrJmEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    int SetControls() override;
    int Prepare() override;
    bool Validate() override;
    QLineEdit* edKod;
    QLineEdit* edNazwa;
};
