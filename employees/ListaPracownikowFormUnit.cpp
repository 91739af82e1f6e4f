/*
 * Lets the user search a list of employees and pick one in a modal dialog. The constructor builds
 * the window and does the first read; Execute then prepares a six-text answer, shows the dialog
 * and returns that answer. sbOKClick and sbAnulujClick, reached by button or key, write into the
 * same m_answer and close the dialog, so the texts and not the dialog's result code tell what
 * happened.
 */
#include "employees/ListaPracownikowFormUnit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "employees/PracownicyGui.h"
#include "framework/FormInput.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/ModalSeam.h"

namespace employees {

TListaPracownikowForm::TListaPracownikowForm(QWidget* owner) : QDialog(owner) {
    QVBoxLayout* layout =
        NewPickWindow(this, "TListaPracownikowForm", QStringLiteral("Lista Pracowników"));
    platform::ui::setBackground(this, DialogColor());
    lblHeader =
        new platform::ui::THeaderLabel(QStringLiteral("Wybierz Pracownika"), HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* search = new QHBoxLayout;
    search->setContentsMargins(8, 4, 8, 4);
    PickSearchRow look;
    look.captionName = "Label1";
    Label1 = AddPickSearch(this, this, search, look);
    layout->addLayout(search);

    PickListSpec spec = PickListOf("qListaPracownikow", "rdListaPracownikow", "id_pra");
    spec.columns = {{"nazwisko_pra", "Nazwisko", 130},
                    {"imie_pra", "Imię", 100},
                    {"nazwa_sta", "Stanowisko", 120},
                    {"nazwa_tpr", "Typ", 100},
                    {"nazwa_kor", "Komórka", 120}};
    // The rest of the constructor works on dbgLista and rdListaPracownikow, which start out null,
    // so the list has to be made before it.
    NewPickList(this, spec, xcbSzukaj, xeditSzukaj, dbgLista, qListaPracownikow,
                rdListaPracownikow);
    layout->addWidget(dbgLista, 1);
    layout->addWidget(NewPickBar(this, &sbOK, &sbAnuluj));
    // Inactive employees are never offered, "Pokaż Wszystko" included.
    rdListaPracownikow->SetUserConditions({QStringLiteral("nieaktywny = false")});

    ConnectPickDialog(this, dbgLista, [this] { rdListaPracownikow->Refresh(true); },
                      {rdListaPracownikow, [this](bool) { rdListaPracownikow->Refresh(false); }});

    // The search is emptied before the first read. The cleared combo gets its entries from the
    // grid's columns, and only then is there a first field to select.
    xcbSzukaj->clear();
    xeditSzukaj->clear();
    rdListaPracownikow->Refresh(false);
    xcbSzukaj->FillFromGrid(dbgLista, true);
    SelectFirstSearchField(xcbSzukaj);
    resize(600, 420);
}

// Appends to m_answer and does not clear it, so a form serves one Execute: a second would return
// twelve texts. "CANCEL" stands from the start and holds unless a row is taken.
QStringList TListaPracownikowForm::Execute() {
    m_answer << QString() << QString() << QString() << QString() << QString()
             << QStringLiteral("CANCEL");
    platform::ui::centerWindow(this, core::MainForm);
    platform::ui::ShowModal(this);
    return m_answer;
}

// Before Execute the answer has no slots to write to, so the click does nothing and the dialog
// stays open.
void TListaPracownikowForm::sbOKClick() {
    if (m_answer.size() < 6)
        return;
    if (qListaPracownikow->Active() && !qListaPracownikow->IsEmpty() &&
        qListaPracownikow->CurrentRow() >= 0) {
        int i = 0;
        // The order of the fields is the order callers read: id_pra goes to index 0 and nazwa_tpr
        // to index 4, which leaves index 5 for "OK".
        for (const char* field : {"id_pra", "nazwisko_pra", "imie_pra", "nazwa_sta", "nazwa_tpr"})
            m_answer[i++] = qListaPracownikow->FieldText(QLatin1String(field));
        m_answer[5] = QStringLiteral("OK");
    } else {
        // Confirming with no current row, as in an empty list, still closes with code 1 but
        // answers "CANCEL".
        m_answer[5] = QStringLiteral("CANCEL");
    }
    done(1);
}

void TListaPracownikowForm::sbAnulujClick() {
    if (m_answer.size() >= 6)
        m_answer[5] = QStringLiteral("CANCEL");
    done(-1);
}

void TListaPracownikowForm::keyPressEvent(QKeyEvent* event) {
    // Enter in the search box searches; elsewhere it takes the current row.
    if (xeditSzukaj->hasFocus() &&
        (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        rdListaPracownikow->Refresh(false);
        // Leaving here keeps the event accepted and stops Enter from going on to the OK handling
        // below.
        return;
    }
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

}  // namespace employees
