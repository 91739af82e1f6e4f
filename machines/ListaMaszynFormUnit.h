#pragma once

#include <QDialog>
#include <QStringList>

class QButtonGroup;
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

// The older machine picker "Wybierz Urządzenie": machines, equipment and tools that are
// not withdrawn (never production lines), for a restricted user only those of his
// employee. Its answer is four texts: id_mas, nazwa_mas, opis_mas and "OK" or "CANCEL";
// Execute hands it over by value, so it can be read after the window is gone.
class TListaMaszynForm : public QDialog {
    Q_OBJECT
public:
    explicit TListaMaszynForm(QWidget* owner = nullptr);

    QStringList Execute();
    // Rebuilds the list's conditions and refreshes it (keeping the current row or not).
    void ApplyFilter(bool keepPosition);

    void sbOKClick();
    void sbAnulujClick();

    QLabel* lblHeader;
    TXComboBox* xcbSzukaj;
    TXEdit* xeditSzukaj;
    platform::ui::TFlatButton* sbPokazWszystko;
    QButtonGroup* grRodzaj;
    platform::grid::TXDBGrid* dbgLista;
    QPushButton* sbOK;
    QPushButton* sbAnuluj;
    TxDataSet* qListaMaszyn;
    TADORefreshData* rdListaMaszyn;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList m_result;
};
