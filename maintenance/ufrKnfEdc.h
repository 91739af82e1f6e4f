#pragma once

#include "framework/uxfrEdc.h"

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class TXComboBox;
class TXEdit;

namespace maintenance {

// "KONFIGURACJA PROGRAMU": the one row of KONFIGURACJA (opened on id "1" only) in three
// tabs: the captions of the three approval fields of purchase orders with their status
// lists, the mail server with its connection test and test message, and the free weekend
// days with the days-off list. The days off are edited in nested editors of the same
// document, so cancelling the configuration undoes them too.
class TfrKnfEdc : public TxfrEdc {
    Q_OBJECT
public:
    static constexpr int DaysOffTab = 2;

    TfrKnfEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int Prepare() override;
    // SMTP_SECURE_CONNECTION from the encryption choice's position.
    int BeforeSave(core::TStringMap& values) override;
    // The encryption choice at the stored position; an empty or unknown one is "Brak".
    int AfterLoad(core::TStringMap& values) override;
    // The days-off tab shows its list: created on the first visit, refreshed afterwards.
    void TabChanged(int tabIndex) override;

    // "Definicje statusów" of approval field 1, 2 or 3: the warehouse's status list.
    void DefinicjeStatusowClick(int field);
    // "Test połączenia" with the edits' current texts; the outcome in a box.
    void btTestClick();
    // "Wiadomość testowa" from the edits' current settings to an address asked for.
    void btWiadomoscClick();

    TXEdit* edZam1;
    TXEdit* edZam2;
    TXEdit* edZam3;
    TXEdit* edServer;
    TXEdit* edLogin;
    TXEdit* edPassword;
    TXEdit* edPort;
    TXComboBox* cbSzyfrowanie;
    TXEdit* edNadawca;
    TXEdit* edEmailNadawcy;
    QPlainTextEdit* meStopka;
    QCheckBox* cbWolnaSobota;
    QCheckBox* cbWolnaNiedziela;
    QWidget* btTest;
    QWidget* btWiadomosc;

private:
    // The server settings as the edits hold them now, under prefix + the column's name.
    core::TStringMap currentServerSettings(const QString& prefix) const;
};

}  // namespace maintenance
