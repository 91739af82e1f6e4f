#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>

#include "framework/TxRefreshData.h"

class QListWidget;
class QToolBar;
class QToolButton;

// The box of frozen search conditions (paMrozenieFiltracji) that list frames put in their
// filter panel: the list lstMF_Warunki of the searches frozen into a list query
// component's conditions, each shown as "<column title> zaczyna się od <text>", and its
// tool buttons "+" (tbMF_Dodaj) freezing the current search, tbMF_Usun removing the
// condition chosen in the list and tbMF_Czysc removing them all. After each button the
// list is refreshed (by default without keeping its row). The conditions live in the
// component, as long as the frame does.
//
//     paMrozenieFiltracji = new TFrozenConditionsPanel(pnlFiltr);
//     paMrozenieFiltracji->SetRefreshData(rdMain);
//     paMrozenieFiltracji->SetRefresh([this] { RefreshList(0); });
//
// A frame that keeps conditions of its own overrides the three handlers.
class TFrozenConditionsPanel : public QFrame {
    Q_OBJECT
public:
    explicit TFrozenConditionsPanel(QWidget* parent = nullptr);

    // The list query component whose frozen conditions the panel shows; lstMF_Warunki
    // becomes its conditions list.
    void SetRefreshData(TxRefreshData* component);
    TxRefreshData* RefreshData() const { return m_component; }
    // What refreshes the list after a change; unset, the component's Refresh(false).
    void SetRefresh(std::function<void()> refresh) { m_refresh = std::move(refresh); }

    QToolBar* tbMF = nullptr;
    QToolButton* tbMF_Dodaj = nullptr;
    QToolButton* tbMF_Usun = nullptr;
    QToolButton* tbMF_Czysc = nullptr;
    QListWidget* lstMF_Warunki = nullptr;

    // Freezes the current search (nothing is frozen from an empty search text or without
    // a column), empties the search text, chooses no search column and refreshes.
    virtual void tbMF_DodajClick();
    // With a condition chosen in the list: removes it and refreshes; else nothing.
    virtual void tbMF_UsunClick();
    // Removes every frozen condition and refreshes.
    virtual void tbMF_CzyscClick();

protected:
    void refresh();

private:
    QPointer<TxRefreshData> m_component;
    std::function<void()> m_refresh;
};
