#pragma once

#include <QDialog>
#include <QStringList>

class QKeyEvent;
class QLabel;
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

// The training list and picker: search, add, edit, clone and delete trainings, and choose
// one. Its answer holds id_szk, nazwa_szk, opis_szk of the chosen training and "OK", or
// three empty texts and "CANCEL". No rights are asked.
class TListaSzkolenForm : public QDialog {
    Q_OBJECT
public:
    explicit TListaSzkolenForm(QWidget* owner = nullptr);

    // Shows the list modally (once) and answers the answer list.
    QStringList Execute();
    // The chosen training's id, or "-1".
    QString ChooseTraining();
    // A copy of the training opened in the editor; the copy's id, or -1 when it could not
    // be made or the editor was cancelled (the copy is then undone).
    int CloneTraining(const QString& trainingId);

    void sbOKClick();
    void sbAnulujClick();
    void sbDodajClick();
    void sbEdytujClick();
    void sbKlonujClick();
    void sbUsunClick();

    platform::ui::THeaderLabel* lblHeader = nullptr;
    platform::ui::TFlatButton* sbDodaj = nullptr;
    platform::ui::TFlatButton* sbEdytuj = nullptr;
    platform::ui::TFlatButton* sbKlonuj = nullptr;
    platform::ui::TFlatButton* sbUsun = nullptr;
    QLabel* Label1 = nullptr;
    TXComboBox* xcbSzukaj = nullptr;
    TXEdit* xeditSzukaj = nullptr;
    platform::ui::TFlatButton* sbPokazWszystko = nullptr;
    platform::grid::TXDBGrid* dbgLista = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;
    TxDataSet* qListaSzkolen = nullptr;
    TADORefreshData* rdListaSzkolen = nullptr;

protected:
    // Enter chooses, Esc cancels, only while the form itself has the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool hasRows() const;

    QStringList m_answer;
};

}  // namespace employees
