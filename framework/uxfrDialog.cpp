/*
 * Builds a modal option dialog and carries its choices back to the caller through a parameter map.
 * The base constructor lays out header, Content and buttons; a derived constructor then fills
 * Content and calls LoadParams to show the incoming values. Confirming clears the map, has
 * StoreParams write the answer and closes the dialog; cancelling only closes it. The print dialog
 * also looks up a grid view in the object map to decide whether printing only the selected rows
 * can be offered.
 */
#include "framework/uxfrDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"

using platform::ui::winColor;

TxfrDialog::TxfrDialog(QWidget* owner, const core::TObjectMap* objects, core::TStringMap* params)
    : QDialog(owner), Params(params), Objects(objects) {
    setWindowTitle(core::ProductName + QStringLiteral(" ") + core::ProgramVersion);
    // CustomizeWindowHint drops the default title bar buttons, so only the caption remains. Esc
    // still ends a QDialog as rejected, and m_accepted then keeps its 0.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, winColor(15391696));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lblHeader =
        new platform::ui::THeaderLabel(QStringLiteral("Opcje wydruku"), winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);
    Content = new QVBoxLayout;
    Content->setContentsMargins(10, 8, 10, 8);
    Content->setSpacing(4);
    layout->addLayout(Content, 1);

    auto* bar = new platform::ui::TButtonBar(winColor(9988927), 35, this);
    pnlButtons = bar;
    pnlButtons->setObjectName(QStringLiteral("pnlButtons"));
    // As in every dialog: the button that acts first, the one that gives up last.
    sbZatwierdz = bar->addButton(QStringLiteral("sbZatwierdz"), QStringLiteral("&Zatwierdź"),
                                 platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(pnlButtons);

    core::Connect(sbZatwierdz, &QAbstractButton::clicked, this, &TxfrDialog::sbZatwierdzClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TxfrDialog::sbAnulujClick);
}

void TxfrDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::ui::centerWindow(this);
}

void TxfrDialog::sbZatwierdzClick() {
    // Emptied first, so the answer holds only what StoreParams writes; input keys such as "TYTUL"
    // must already have been read into the controls. StoreParams runs even without a map and has
    // to check for null itself.
    if (Params)
        Params->clear();
    StoreParams();
    m_accepted = 1;
    done(QDialog::Accepted);
}

void TxfrDialog::sbAnulujClick() {
    m_accepted = 0;
    done(QDialog::Rejected);
}

// Only a key missing from the map is reported. An empty key, a null map or an object of another
// class gives nullptr silently.
platform::grid::TxGridView* GridViewFromObjects(const core::TObjectMap* objects,
                                                const QString& key) {
    if (key.isEmpty() || !objects)
        return nullptr;
    const auto it = objects->find(key);
    if (it == objects->end()) {
        core::ShowSimpleMessage(QStringLiteral("nie znaleziono klucza w mapie obiektow") + key);
        return nullptr;
    }
    return qobject_cast<platform::grid::TxGridView*>(it->second);
}

TfrPrintDialog::TfrPrintDialog(QWidget* owner, const core::TObjectMap* objects,
                               core::TStringMap* params)
    : TxfrDialog(owner, objects, params) {
    setObjectName(QStringLiteral("frPrintDialog"));
    lblTytul = new QLabel(QStringLiteral("Tytuł raportu:"), this);
    lblTytul->setObjectName(QStringLiteral("lblTytul"));
    edTytul = new TXEdit(this);
    edTytul->setObjectName(QStringLiteral("edTytul"));
    edTytul->setMinimumWidth(300);
    cbTylkoZaznaczone = new QCheckBox(QStringLiteral("Tylko zaznaczone"), this);
    cbTylkoZaznaczone->setObjectName(QStringLiteral("cbTylkoZaznaczone"));
    Content->addWidget(lblTytul);
    Content->addWidget(edTytul);
    Content->addWidget(cbTylkoZaznaczone);
    Content->addStretch(1);
    // Must come last, since LoadParams uses the controls created above. The base constructor could
    // not make this call: there it would reach the base's own empty version.
    LoadParams();
}

void TfrPrintDialog::LoadParams() {
    if (platform::grid::TxGridView* view =
            GridViewFromObjects(Objects, QStringLiteral("GRIDVIEW"))) {
        // Without a view this is skipped and the box stays visible and unticked.
        cbTylkoZaznaczone->setVisible(view->MultiSelect());
        cbTylkoZaznaczone->setChecked(false);
    }
    edTytul->setText(core::PeekMapValue(Params, QStringLiteral("TYTUL")));
}

void TfrPrintDialog::StoreParams() {
    // isHidden reflects the box's own hiding, not whether the dialog is on screen. A ticked,
    // offered box stores "-1"; a hidden one stores "0".
    if (!Params)
        return;
    (*Params)[QStringLiteral("TYTUL")] = edTytul->text();
    (*Params)[QStringLiteral("TYLKOZAZNACZONE")] =
        !cbTylkoZaznaczone->isHidden() && cbTylkoZaznaczone->isChecked() ? QStringLiteral("-1")
                                                                         : QStringLiteral("0");
}
