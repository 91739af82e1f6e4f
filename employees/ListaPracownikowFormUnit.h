#pragma once

#include <QDialog>
#include <QStringList>

class QLabel;
class QKeyEvent;
class TADORefreshData;
class TXComboBox;
class TXEdit;
class TxDataSet;
namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class THeaderLabel;
class TFlatButton;
}  // namespace platform::ui

namespace employees {

// The older employee picker: a searchable list of the active employees. Its answer holds
// six texts: id_pra, nazwisko_pra, imie_pra, nazwa_sta, nazwa_tpr of the chosen row and
// "OK", or five empty texts and "CANCEL".
class TListaPracownikowForm : public QDialog {
    Q_OBJECT
public:
    explicit TListaPracownikowForm(QWidget* owner = nullptr);

    // Shows the dialog modally (once) and answers the answer list, whatever the result.
    QStringList Execute();
    const QStringList& Answer() const { return m_answer; }

    void sbOKClick();
    void sbAnulujClick();

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QLabel* Label1 = nullptr;
    TXComboBox* xcbSzukaj = nullptr;
    TXEdit* xeditSzukaj = nullptr;
    platform::ui::TFlatButton* sbPokazWszystko = nullptr;
    platform::grid::TXDBGrid* dbgLista = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;
    TxDataSet* qListaPracownikow = nullptr;
    TADORefreshData* rdListaPracownikow = nullptr;

protected:
    // FormKeyPress: Enter chooses, Esc cancels, only while the form itself has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringList m_answer;
};

}  // namespace employees
