#pragma once

#include "framework/uxfrEdc.h"

class QCheckBox;
class QPlainTextEdit;
class TXEdit;

namespace contractors {

// The contractor editor: the thirteen texts and the seven type flags of a KONTRAHENCI row.
// A new contractor starts with every type ticked. The code and the name are required and
// the code is unique (letter case and surrounding blanks aside).
class TfrKntEdc : public TxfrEdc {
    Q_OBJECT
public:
    TfrKntEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    int Prepare() override;
    int SetControls() override;
    bool Validate() override;

    TXEdit* edKod = nullptr;
    TXEdit* editNazwa = nullptr;
    TXEdit* editAdres = nullptr;
    TXEdit* editTelefon = nullptr;
    TXEdit* edFax = nullptr;
    TXEdit* editNIP = nullptr;
    TXEdit* edRegon = nullptr;
    TXEdit* edKRS = nullptr;
    TXEdit* edSadRejonowy = nullptr;
    TXEdit* edKapitalZakladowy = nullptr;
    TXEdit* editEmail = nullptr;
    TXEdit* editOsoba = nullptr;
    QPlainTextEdit* memoOpis = nullptr;
    QCheckBox* ckProducent = nullptr;
    QCheckBox* ckSprzedawca = nullptr;
    QCheckBox* ckSerwisant = nullptr;
    QCheckBox* ckUdt = nullptr;
    QCheckBox* ckDys = nullptr;
    QCheckBox* ckUb = nullptr;
    QCheckBox* ckFirmaLeasing = nullptr;

protected:
    // The memo drops the characters the shared key filter refuses.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace contractors
