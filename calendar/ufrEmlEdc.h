#pragma once

#include "core/TStringMap.h"
#include "framework/uxfrEdc.h"

class QLabel;
class QPlainTextEdit;
class TXEdit;

namespace platform::ui {
class TFlatButton;
}

namespace calendar {

// The e-mail editor: one EMAILE row with at most one attached file. While the editor is
// open the attachment is a file (the one chosen, or a temporary copy of the stored one);
// the save copies it into the row. "Wyślij" sends the message through the configured mail
// server and, when the server took it, saves it as sent.
class TfrEmlEdc : public TxfrEdc {
    Q_OBJECT
public:
    // params may hold "ZALACZNIK", the full path of a new message's attachment.
    TfrEmlEdc(const QString& id, core::TStringMap* params, QWidget* owner);

    bool Validate() override;
    int SetControls() override;
    int AfterSave() override;
    int Prepare() override;
    int BeforeSave(core::TStringMap& values) override;
    int AfterLoad(core::TStringMap& values) override;

    // Shows "Dodaj" without an attachment file, else "Usuń", "Zapisz" and the file's name.
    void RefreshAttachmentButtons();
    // The full path of the attachment file; empty for none.
    const QString& AttachmentPath() const { return m_attachmentPath; }

    // Handlers.
    void sbDodajZalClick();
    void sbUsunClick();
    void sbZapiszClick();
    void LMDDockButton1Click();
    void SpeedButton1Click();

    TXEdit* edTemat = nullptr;
    QPlainTextEdit* meTresc = nullptr;
    TXEdit* edNadawca = nullptr;
    TXEdit* edNadawcaAdres = nullptr;
    TXEdit* edEmail = nullptr;
    QLabel* laZalacznik = nullptr;
    platform::ui::TFlatButton* LMDDockButton1 = nullptr;
    platform::ui::TFlatButton* sbDodajZal = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::ui::TFlatButton* sbZapisz = nullptr;
    platform::ui::TFlatButton* SpeedButton1 = nullptr;

private:
    bool attachmentExists() const;

    QString m_attachmentPath;
    // The stored attachment's name when it could not be written out: the row keeps it on
    // save until "Usuń" drops it.
    QString m_keptStoredName;
};

// Opens the editor on a new message prefilled from args: ADRES_EML (else, for a contractor
// above 1 in ID_KNT_EML, the contractor's address), TEMAT_EML, TRESC_EML, the sender from
// the mail settings, and ZALACZNIK when that file exists. 0 without a KONFIGURACJA row,
// else the editor's result (the saved id, 0 or less otherwise).
int ComposeEmail(core::TStringMap args);

}  // namespace calendar
