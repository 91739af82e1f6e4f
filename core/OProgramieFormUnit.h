#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class QLabel;
class QMouseEvent;

namespace platform::ui {
class TFlatButton;
}

namespace core {

// The maker's web address (the help menu and the about box open it).
inline const QString MakerSite = QStringLiteral("www.quorv.pl");

// The about box: the product picture, the version, the publisher's and the maker's names,
// logos and contact links (clicking a link hands it to the shell), and "&Zamknij".
class TOProgramieForm : public QDialog {
    Q_OBJECT
public:
    explicit TOProgramieForm(QWidget* parent = nullptr);

    void Label6Click();
    void Label7Click();
    void Label11Click();
    void sbOKClick();

    QLabel* Image1 = nullptr;
    QLabel* laWersja = nullptr;
    QLabel* Label6 = nullptr;   // the publisher's web address
    QLabel* Label7 = nullptr;   // the publisher's support address
    QLabel* Label11 = nullptr;  // the maker's web address
    platform::ui::TFlatButton* sbOK = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The product picture of the about box, drawn at the given size.
QPixmap ProductPicture(const QSize& size);

}  // namespace core
