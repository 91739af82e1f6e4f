#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class TXEdit;

// The small dialog in which the machine card adds or changes one certificate line (a name
// and a number). Nothing reaches the database here: the card saves its lines.
class TfrCertyfikat : public QDialog {
    Q_OBJECT
public:
    explicit TfrCertyfikat(QWidget* owner = nullptr);

    // Shows the dialog (a new certificate when name is empty); the answer: the trimmed
    // name, the trimmed number and "OK", or "", "" and "CANCEL".
    QStringList Execute(const QString& name, const QString& number);

    void sbOKClick();
    void sbAnulujClick();

    QLabel* laHeader;
    TXEdit* edNazwa;
    TXEdit* edNumer;
    QPushButton* sbOK;
    QPushButton* sbAnuluj;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QStringList m_result;
};
