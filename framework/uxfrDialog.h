#pragma once

#include <QDialog>

#include "core/MainFormServices.h"
#include "core/TStringMap.h"

class QCheckBox;
class QFrame;
class QLabel;
class QVBoxLayout;
class TXEdit;

namespace platform::grid {
class TxGridView;
}
namespace platform::ui {
class TFlatButton;
class THeaderLabel;
}  // namespace platform::ui

// The base of the small modal option dialogs: a header line, the subclass's controls in
// Content, "&Anuluj" and "&Zatwierdź". It reads a parameter map and an object map (both
// owned by the caller) and answers through the parameter map: "&Zatwierdź" empties it and
// lets the subclass store its results (StoreParams), "&Anuluj" leaves it untouched. The
// subclass calls LoadParams at the end of its constructor.
class TxfrDialog : public QDialog {
    Q_OBJECT
public:
    TxfrDialog(QWidget* owner, const core::TObjectMap* objects, core::TStringMap* params);

    // 1 after "&Zatwierdź", 0 otherwise.
    int Accepted() const { return m_accepted; }

    virtual void LoadParams() {}
    virtual void StoreParams() {}

    platform::ui::THeaderLabel* lblHeader = nullptr;
    QVBoxLayout* Content = nullptr;
    QFrame* pnlButtons = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;
    platform::ui::TFlatButton* sbZatwierdz = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void sbZatwierdzClick();
    void sbAnulujClick();

    core::TStringMap* Params = nullptr;
    const core::TObjectMap* Objects = nullptr;

private:
    int m_accepted = 0;
};

// The grid view stored under key, or none (a key missing from the map is reported).
platform::grid::TxGridView* GridViewFromObjects(const core::TObjectMap* objects,
                                                const QString& key);

// The options of a list print: title ("TYTUL") and "Tylko zaznaczone" ("TYLKOZAZNACZONE"
// "-1"/"0"), offered only when the grid view under "GRIDVIEW" selects several rows.
class TfrPrintDialog : public TxfrDialog {
    Q_OBJECT
public:
    TfrPrintDialog(QWidget* owner, const core::TObjectMap* objects, core::TStringMap* params);

    void LoadParams() override;
    void StoreParams() override;

    QLabel* lblTytul = nullptr;
    TXEdit* edTytul = nullptr;
    QCheckBox* cbTylkoZaznaczone = nullptr;
};
