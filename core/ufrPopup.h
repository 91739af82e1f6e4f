#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QPlainTextEdit;

namespace platform::ui {
class TFlatButton;
class THeaderLabel;
}  // namespace platform::ui

namespace core {

// A long information text with a box "Nie pokazuj więcej tej informacji". The caller puts
// the lines into meText and shows it through platform::ui::ShowModal; "&Zatwierdź" ends
// it with 1 when the box is ticked and 2 when it is not. Esc does nothing; closing the
// window answers 2.
class TfrPopup : public QDialog {
    Q_OBJECT
public:
    explicit TfrPopup(QWidget* owner = nullptr);

    platform::ui::THeaderLabel* lblHeader;
    QPlainTextEdit* meText;
    QCheckBox* ckDontShow;
    QFrame* pnlOkAnuluj;
    platform::ui::TFlatButton* sbOK;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void sbOKClick();
};

}  // namespace core
