#pragma once

#include <QDialog>
#include <QList>

class QListWidget;
class QShowEvent;

namespace platform::grid {
class TXDBGrid;
}
namespace platform::ui {
class THeaderLabel;
class TButtonBar;
class TFlatButton;
}  // namespace platform::ui

namespace core {

// The column chooser of the old grids: which columns of a grid are visible, applied with
// "&OK", applied and stored as the grid's layout with "&Zapisz". Needs right "1"; the
// hourly-rate column is offered only with right "E".
class TWidokKolumnForm : public QDialog {
    Q_OBJECT
public:
    explicit TWidokKolumnForm(QWidget* owner = nullptr);

    // With right "1": fills the list from the grid and shows the window modally; without
    // it: the information "Brak uprawnień do edycji wyboru kolumn!".
    void ChooseColumns(platform::grid::TXDBGrid* grid);

    void FormShow();
    void sbOKClick();
    void sbZapiszClick();
    void sbAnulujClick();

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QListWidget* clbKolumny = nullptr;
    platform::ui::TButtonBar* pnlOkAnuluj = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbZapisz = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillColumnList();
    // Shows or hides every listed column as its line is ticked.
    void applyChoice();

    platform::grid::TXDBGrid* m_grid = nullptr;
    // The grid column (place at filling) of every line.
    QList<int> m_columns;
};

}  // namespace core
