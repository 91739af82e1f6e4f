/*
 * Lets the user tick which columns of a grid are visible. ChooseColumns checks the right,
 * remembers the grid and has FillColumnList build the check list together with m_columns, which
 * maps each line to its grid column. The OK and save buttons both write the ticks back through
 * applyChoice; saving also stores the grid's layout and leaves the dialog open. The grid pointer
 * is kept without ownership, so the grid must outlive its use here.
 */
#include "core/WidokKolumnFormUnit.h"

#include <QListWidget>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "platform/files/IniFile.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace core {

using platform::ui::winColor;

TWidokKolumnForm::TWidokKolumnForm(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("WidokKolumnForm"));
    setWindowTitle(QStringLiteral("Wybierz Kolumny"));
    platform::ui::setBackground(this, winColor(15391696));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    lblHeader = new platform::ui::THeaderLabel(QStringLiteral("Widoczne Kolumny"),
                                               winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    clbKolumny = new QListWidget(this);
    clbKolumny->setObjectName(QStringLiteral("clbKolumny"));
    layout->addWidget(clbKolumny, 1);

    pnlOkAnuluj = new platform::ui::TButtonBar(winColor(9988927), 29, this);
    pnlOkAnuluj->setObjectName(QStringLiteral("pnlOkAnuluj"));
    const QSize buttonSize(66, 25);
    sbOK = pnlOkAnuluj->addButton(QStringLiteral("sbOK"), QStringLiteral("&OK"),
                                  platform::ui::Icon(QStringLiteral("dialog-ok")), buttonSize);
    sbZapisz =
        pnlOkAnuluj->addButton(QStringLiteral("sbZapisz"), QStringLiteral("&Zapisz"),
                               platform::ui::Icon(QStringLiteral("document-save")), buttonSize);
    sbAnuluj =
        pnlOkAnuluj->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                               platform::ui::Icon(QStringLiteral("dialog-cancel")), buttonSize);
    layout->addWidget(pnlOkAnuluj);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TWidokKolumnForm::sbOKClick);
    core::Connect(sbZapisz, &QAbstractButton::clicked, this, &TWidokKolumnForm::sbZapiszClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TWidokKolumnForm::sbAnulujClick);
    resize(220, 275);
}

void TWidokKolumnForm::ChooseColumns(platform::grid::TXDBGrid* grid) {
    if (!MainForm || !MainForm->HasModuleRight(QStringLiteral("1"))) {
        ShowAlert(AlertInfo, QStringLiteral("Brak uprawnień do edycji wyboru kolumn!"));
        return;
    }
    if (!grid)
        return;
    // Set before the list is filled, because FillColumnList reads the columns through m_grid
    // without a null check.
    m_grid = grid;
    FillColumnList();
    platform::ui::centerWindow(this, MainForm);
    platform::ui::ShowModal(this);
}

void TWidokKolumnForm::FillColumnList() {
    clbKolumny->clear();
    // Cleared together with the list: line n of clbKolumny must always belong to m_columns[n].
    m_columns.clear();
    const bool seesRate = MainForm && MainForm->HasModuleRight(QStringLiteral("E"));
    for (int i = 0; i < m_grid->ColumnCount(); ++i) {
        // The rate column is left out for users without right "E". As it gets no line, applyChoice
        // never changes its visibility either.
        if (m_grid->ColumnFieldName(i).toUpper() == QLatin1String("STAWKA_RBH_PRA") && !seesRate)
            continue;
        // Columns their list keeps from customisation are never offered.
        if (!m_grid->ColumnCustomizable(i))
            continue;
        QString title = m_grid->ColumnTitle(i);
        // Drops a trailing plus or minus and the character before it, so "Nazwa +" is listed as
        // "Nazwa".
        if (title.endsWith(QLatin1Char('+')) || title.endsWith(QLatin1Char('-')))
            title.chop(2);
        // Passing the list as parent appends the item and gives the list ownership of it.
        auto* item = new QListWidgetItem(title, clbKolumny);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_grid->ColumnVisible(i) ? Qt::Checked : Qt::Unchecked);
        m_columns << i;
    }
}

void TWidokKolumnForm::FormShow() {
    // An empty list has no row to select; this happens when every column was skipped.
    if (clbKolumny->count() > 0)
        clbKolumny->setCurrentRow(0);
    clbKolumny->setFocus();
}

void TWidokKolumnForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TWidokKolumnForm::applyChoice() {
    if (!m_grid)
        return;
    // Goes by list line, not by grid column, so columns that were not offered keep their present
    // visibility.
    for (int line = 0; line < m_columns.size(); ++line)
        m_grid->SetColumnVisible(m_columns[line],
                                 clbKolumny->item(line)->checkState() == Qt::Checked);
}

void TWidokKolumnForm::sbOKClick() {
    applyChoice();
    accept();
}

void TWidokKolumnForm::sbZapiszClick() {
    // The ticks take effect in the grid even when the layout cannot be stored below.
    applyChoice();
    // A grid without a unique name gets no stored layout; its columns are changed for now only.
    if (!m_grid || m_grid->UniqueName().isEmpty())
        return;
    // The main window's layout file; before it exists, the grids' own setting.
    if (MainForm && MainForm->GridLayoutIni) {
        m_grid->SaveLayout(MainForm->GridLayoutIni.get());
    } else {
        m_grid->SaveLayout();
    }
}

void TWidokKolumnForm::sbAnulujClick() {
    // Ticks not yet applied are dropped, but what an earlier click on save has put into the grid
    // stays.
    reject();
}

}  // namespace core
