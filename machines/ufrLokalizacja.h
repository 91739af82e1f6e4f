#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class TXDateTimePicker;
class TXEdit;
namespace core {
class CardColumns;
}
namespace platform::ui {
class TFlatButton;
}

// The editor of one location of one machine (LOKALIZACJE): the place from the places
// dictionary and either the permanent location or a temporary one with its dates. A machine
// has at most one permanent location; the editor refuses a second one.
class TfrLokalizacja : public QDialog {
    Q_OBJECT
public:
    explicit TfrLokalizacja(QWidget* owner = nullptr);

    // Shows the editor for location locationId ("0": a new one) of machine machineId, with
    // the machine's label. 1 when closed through "&Zatwierdź" (saved, or not saved after
    // "Nie"), 2 when cancelled or when machineId is "0" or empty (nothing shown).
    int Execute(const QString& locationId, int accessLevel, const QString& machineId,
                const QString& machineLabel);
    // The edited row's id, or the new row's after an insert.
    QString LocationId() const { return m_locationId; }

    void sbLokalizacjaClick();
    void sbOKClick();
    void sbAnulujClick();
    void ckLokalizacjaClick();

    QLabel* lblHeader;
    QLabel* lblNazwaMaszyny;
    TXEdit* edMiejsce;
    platform::ui::TFlatButton* sbLokalizacja;
    QCheckBox* ckLokalizacja;
    QLabel* lblOd;
    QLabel* lblDo;
    TXDateTimePicker* dtOd;
    TXDateTimePicker* dtDo;
    QPushButton* sbOK;
    QPushButton* sbAnuluj;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadLocation();
    void setDatesEnabled(bool enabled);
    bool validate();
    // The three value literals of the dates and the permanent flag.
    QString permanentLiteral() const;
    QString fromLiteral() const;
    QString toLiteral() const;
    // The UPDATE's assignments of what the fields show.
    QStringList assignments() const;
    bool insertLocation();
    bool updateLocation();

    QString m_machineId = QStringLiteral("0");
    QString m_locationId = QStringLiteral("0");
    QString m_placeId = QStringLiteral("1");
    int m_accessLevel = 0;
    // The columns the clerk or a handler changed since the location was shown.
    core::CardColumns* m_columns;
};
