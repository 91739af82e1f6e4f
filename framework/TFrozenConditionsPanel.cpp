/*
 * Builds the box of frozen search conditions and ties its three buttons to a TxRefreshData
 * component. The panel keeps no conditions itself: each handler changes them in the component,
 * which fills the list widget it was given, and then refreshes the data. Until SetRefreshData has
 * supplied a component, the buttons do nothing.
 */
#include "framework/TFrozenConditionsPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "platform/ui/Icons.h"

TFrozenConditionsPanel::TFrozenConditionsPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("paMrozenieFiltracji"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);

    tbMF = new QToolBar(this);
    tbMF->setObjectName(QStringLiteral("tbMF"));
    tbMF->setIconSize(QSize(16, 16));
    auto addButton = [this](const char* name, const QString& hint) {
        auto* button = new QToolButton(tbMF);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        button->setAutoRaise(true);
        tbMF->addWidget(button);
        return button;
    };
    tbMF_Dodaj = addButton("tbMF_Dodaj", QStringLiteral("Dodaj warunek filtrowania"));
    tbMF_Dodaj->setText(QStringLiteral("+"));
    tbMF_Usun = addButton("tbMF_Usun", QStringLiteral("Usuń warunek filtrowania"));
    tbMF_Usun->setIcon(platform::ui::Icon(QStringLiteral("list-remove")));
    tbMF->addSeparator();
    tbMF_Czysc = addButton("tbMF_Czysc", QStringLiteral("Wyczyść filtr"));
    tbMF_Czysc->setIcon(platform::ui::Icon(QStringLiteral("edit-clear-all")));
    layout->addWidget(tbMF);

    lstMF_Warunki = new QListWidget(this);
    lstMF_Warunki->setObjectName(QStringLiteral("lstMF_Warunki"));
    lstMF_Warunki->setToolTip(QStringLiteral("Warunki filtrowania danych"));
    lstMF_Warunki->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(lstMF_Warunki, 1);

    // The handlers are virtual, so a click runs the override of a derived panel where there is
    // one.
    core::Connect(tbMF_Dodaj, &QToolButton::clicked, this,
                  &TFrozenConditionsPanel::tbMF_DodajClick);
    core::Connect(tbMF_Usun, &QToolButton::clicked, this, &TFrozenConditionsPanel::tbMF_UsunClick);
    core::Connect(tbMF_Czysc, &QToolButton::clicked, this,
                  &TFrozenConditionsPanel::tbMF_CzyscClick);
}

void TFrozenConditionsPanel::SetRefreshData(TxRefreshData* component) {
    m_component = component;
    if (component)
        component->SetConditionsList(lstMF_Warunki);
}

// A callback from SetRefresh replaces the component's own refresh; the two never both run.
void TFrozenConditionsPanel::refresh() {
    if (m_refresh)
        m_refresh();
    else if (m_component)
        m_component->Refresh(false);
}

void TFrozenConditionsPanel::tbMF_DodajClick() {
    if (!m_component)
        return;
    // Must come before the fields are cleared, since the condition is made from the search they
    // hold.
    m_component->AddCondition();
    if (QLineEdit* edit = m_component->MainEdit())
        edit->clear();
    // Index -1 leaves the combo box with nothing chosen.
    if (QComboBox* combo = m_component->MainCombo())
        combo->setCurrentIndex(-1);
    refresh();
}

void TFrozenConditionsPanel::tbMF_UsunClick() {
    // A list can have a current item that is not selected, so both are tested; otherwise a row not
    // shown as chosen could be removed.
    const QListWidgetItem* chosen = lstMF_Warunki->currentItem();
    if (!m_component || !chosen || !chosen->isSelected())
        return;
    // The row number in the widget serves as the condition's number, so both must keep the same
    // order.
    m_component->DeleteCondition(lstMF_Warunki->row(chosen));
    refresh();
}

void TFrozenConditionsPanel::tbMF_CzyscClick() {
    if (!m_component)
        return;
    m_component->ClearConditions();
    refresh();
}
