#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QFrame;
class QLabel;
class TXEdit;

namespace platform::ui {
class TFlatButton;
class THeaderLabel;
}  // namespace platform::ui

namespace core {

// Asks the user for one text or number. Create it, set NumberMode when a number is asked,
// call GetValue once and delete it:
//   TfrPobierzWartosc dialog;
//   dialog.NumberMode = 0;
//   const QString count = dialog.GetValue(caption, prompt, 0, "10");
// GetValue answers the edit's text as typed after "&Zatwierdź" or Enter, and an empty
// text after "&Anuluj", Esc or closing the window. Tests reach the controls by their
// object names: "edNazwa", "sbOK", "sbAnuluj", "lblNazwa", "lblHeader".
class TfrPobierzWartosc : public QDialog {
    Q_OBJECT
public:
    explicit TfrPobierzWartosc(QWidget* parent = nullptr);

    // caption: window caption and header; prompt: the text above the edit; filter: when
    // non-zero the edit also refuses the characters of the shared key filter (# ' * [ ^).
    QString GetValue(const QString& caption, const QString& prompt, int filter,
                     const QString& initialText);

    // How the edit accepts input: negative values leave it a text field; 0 whole or
    // decimal numbers without sign; 1 with sign; 3 with sign and exactly 10 decimals;
    // 2 and values above 3 leave it as it is.
    int NumberMode = -1;

    QFrame* Panel1;
    platform::ui::THeaderLabel* lblHeader;
    QLabel* Image1;
    QLabel* lblNazwa;
    TXEdit* edNazwa;
    QFrame* pnlOkAnuluj;
    platform::ui::TFlatButton* sbOK;
    platform::ui::TFlatButton* sbAnuluj;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void edNazwaKeyPress(QChar& key);
    void sbOKClick();
    void sbAnulujClick();

    int m_keyFilter = 0;
    QPointer<QWidget> m_centreOver;
};

}  // namespace core
