#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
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

namespace warehouse {

// The older part picker: the whole catalogue, searchable by any column, with adding and
// editing parts on the way (right "G"). Its answer holds nine texts: id_cze, nazwa_cze,
// kod_cze, nr_kat_cze, stan_cze, nazwa_knt, adres_knt, kod_knt of the chosen part and "OK",
// or eight empty texts and "CANCEL".
class TfrListaCzesci : public QDialog {
    Q_OBJECT
public:
    explicit TfrListaCzesci(QWidget* owner = nullptr);

    // Refreshes the list, shows the dialog modally and answers the answer list.
    QStringList Execute();
    const QStringList& Answer() const { return m_answer; }
    // Empties the list's fixed conditions and requeries.
    void Refresh(bool keepPosition);

    void sbOKClick();
    void sbAnulujClick();
    void sbDodajClick();
    void sbEdytujClick();
    void sbUsunClick();

    QLabel* lblHeader = nullptr;
    TXComboBox* xcbSzukaj = nullptr;
    TXEdit* xeditSzukaj = nullptr;
    platform::ui::TFlatButton* sbPokazWszystko = nullptr;
    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    platform::grid::TXDBGrid* dbListaCzesci = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;
    TxDataSet* qListaCzesci = nullptr;
    TADORefreshData* adrdCze = nullptr;

private:
    bool checkRight() const;

    QStringList m_answer;
};

}  // namespace warehouse
