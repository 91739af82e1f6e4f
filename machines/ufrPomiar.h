#pragma once

#include <QDialog>
#include <QString>

#include "machines/MachineMeasurements.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class TXDateTimePicker;
class TXEdit;
namespace core {
class CardColumns;
}

// The dialog of one electrical measurement of a machine: its date, the next one, the
// protocol number and remarks. A new measurement with a reminder date also gets its
// notification of the next measurement; editing never touches notifications.
class TfrPomiar : public QDialog {
    Q_OBJECT
public:
    explicit TfrPomiar(QWidget* owner = nullptr);

    // A new measurement of the machine / the stored one: 1 saved, 2 cancelled.
    int ExecuteNew(const QString& machineId);
    int ExecuteEdit(const QString& measurementId);

    void sbOKClick();
    void sbAnulujClick();

    QLabel* lblHeader;
    TXDateTimePicker* dtData;
    TXDateTimePicker* dtNast;
    QLabel* laPom;
    TXDateTimePicker* dtpPow;
    TXEdit* edNumerProt;
    QPlainTextEdit* meUwagi;
    QPushButton* sbOK;
    QPushButton* sbAnuluj;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int show(const QString& title);
    // The measurement as the fields show it.
    machines::Measurement shown() const;
    void loadMeasurement();

    QString m_machineId = QStringLiteral("0");
    QString m_measurementId = QStringLiteral("0");
    bool m_new = true;
    // The columns the clerk or a handler changed since the stored measurement was shown.
    core::CardColumns* m_columns;
};
