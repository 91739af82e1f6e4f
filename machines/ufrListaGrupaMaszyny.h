#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QLabel;
class QPushButton;
class TADORefreshData;
class TXComboBox;
class TXEdit;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class TFlatButton;
}

// The group picker: lists the machine groups, adds, edits and deletes them, and answers
// the chosen one as 14 texts: id_gru, nazwa_gru, opis_gru, the ten feature names (a NULL
// name as its default "Cecha I".., an empty one empty) and "OK" or "CANCEL". The group
// "(brak)" is never edited; only "(brak)" and "(BRAK)" are refused deletion.
class TfrListaGrupaMaszyny : public QDialog {
    Q_OBJECT
public:
    explicit TfrListaGrupaMaszyny(QWidget* owner = nullptr);

    // Shows the picker; the answer (by value, so it outlives the window).
    QStringList Execute();
    const QStringList& Result() const { return m_result; }

    void sbOKClick();
    void sbAnulujClick();
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();

    QLabel* lblHeader;
    TXComboBox* xcbSzukaj;
    TXEdit* xeditSzukaj;
    platform::ui::TFlatButton* sbPokazWszystko;
    platform::ui::TFlatButton* sbDodaj;
    platform::ui::TFlatButton* sbEdytuj;
    platform::ui::TFlatButton* sbUsun;
    platform::grid::TXDBGrid* grid;
    QPushButton* sbOK;
    QPushButton* sbAnuluj;
    TxDataSet* qListaGrupaMaszyny;
    TADORefreshData* rd;

private:
    void requery();

    QStringList m_result;
};
