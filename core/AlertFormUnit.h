#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QScrollArea;
class QFrame;

namespace platform::ui {
class TButtonBar;
class TFlatButton;
}  // namespace platform::ui

namespace core {

// The program's one message box. ShowAlert shows a text in one of four kinds and answers
// the button chosen:
//   kind 0 (and any value but 1 to 3) information, caption "Informacja", button "Zamknij";
//   kind 1 warning, "Ostrzeżenie", "Zamknij";
//   kind 2 error, "Błąd", "Zamknij";
//   kind 3 question, "Pytanie", "Tak" and "Nie".
// Every kind shows "więcej..." when details are given, which unfolds them under the text.
// The answer is 1 for the first button or Enter, 2 for "Nie", Esc or closing the window.
// The box is shown through platform::ui::ShowModal, so tests answer it with the scripted
// dialogs: find "sbOK", "sbAnuluj" or "sbWiecej" by object name and click, or send Enter
// or Esc to the dialog, or close it.
class TAlertForm : public QDialog {
    Q_OBJECT
public:
    explicit TAlertForm(QWidget* parent = nullptr);

    int ShowAlert(const QString& text, int kind, const QString& details = QString());

    // The details of the box being shown (empty when there are none).
    const QString& Details() const { return m_details; }

    QFrame* Panel1;  // the button bar
    QFrame* Panel2;  // the body
    platform::ui::TFlatButton* sbOK;
    platform::ui::TFlatButton* sbAnuluj;
    QFrame* Panel3;  // the picture area
    QLabel* imgBlad;
    QLabel* imgInfo;
    QLabel* imgOstrzezenie;
    QScrollArea* ScrollBox1;
    QLabel* lblTekst;
    QLabel* imgPytanie;
    platform::ui::TFlatButton* sbWiecej;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void FormHide();
    void FormKeyPress(QChar key);
    void sbOKClick();
    void sbAnulujClick();
    void sbWiecejClick();

    QString m_details;
};

// The message box of the run, created at start-up.
extern TAlertForm* AlertForm;

// Routes the core's message hooks to the program's boxes, all shown through
// platform::ui::ShowModal: ShowAlert to AlertForm (created when missing), the simple
// message to a box with one OK button under the program's caption, the error box to a box
// with the given caption and an error symbol.
void InstallMessageHooks();

// Puts every dialog platform::ui::ShowModal shows to CheckShownOutsideWrite: a dialog opened
// while a write transaction holds the database is logged as a fault of the program.
void InstallWriteLockCheck();

// The program's last-resort display: an exception that escapes an event handler is shown
// in the error box (ShowErrorBox under the program's caption) and the program goes on.
// Needs the application object to be a platform::ui::TApplication.
void InstallExceptionDisplay();

}  // namespace core
