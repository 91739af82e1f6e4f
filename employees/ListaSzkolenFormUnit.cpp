/*
 * Lets the user pick a training in a modal dialog and also add, edit, clone or delete trainings
 * from the same list. Execute prepares a four-text answer that sbOKClick and sbAnulujClick fill
 * in, and ChooseTraining reduces it to an id. The edit, clone and delete buttons act on the
 * current row once hasRows allows it, and read the list again when something was changed. Cloning
 * is the delicate path: the copy is stored first and then edited under a session shared with the
 * editor.
 */
#include "employees/ListaSzkolenFormUnit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WindowDocument.h"
#include "core/uLogApp.h"
#include "employees/PracownicyGui.h"
#include "employees/SzkolenieFormUnit.h"
#include "employees/uLogSzkolenia.h"
#include "framework/FormInput.h"
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace employees {

TListaSzkolenForm::TListaSzkolenForm(QWidget* owner) : QDialog(owner) {
    QVBoxLayout* layout = NewPickWindow(this, "TListaSzkolenForm", QStringLiteral("Lista Szkoleń"));
    platform::ui::setBackground(this, DialogColor());
    lblHeader =
        new platform::ui::THeaderLabel(QStringLiteral("Wybierz Szkolenie"), HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(8, 4, 8, 4);
    sbDodaj =
        NewToolButton(this, "sbDodaj", QStringLiteral("Dodaj"), QStyle::SP_FileDialogNewFolder);
    sbEdytuj = NewToolButton(this, "sbEdytuj", QStringLiteral("Edytuj"),
                             QStyle::SP_FileDialogDetailedView);
    sbKlonuj = NewToolButton(this, "sbKlonuj", QStringLiteral("Klonuj"), QStyle::SP_FileLinkIcon);
    sbUsun = NewToolButton(this, "sbUsun", QStringLiteral("Usuń"), QStyle::SP_TrashIcon);
    // A braced list in a loop needs a single element type, hence the casts. Its order is the order
    // of the buttons on the row.
    for (QWidget* w : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                       static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbUsun)})
        tools->addWidget(w);
    tools->addSpacing(12);
    PickSearchRow look;
    look.captionName = "Label1";
    look.buttonSize = 30;
    Label1 = AddPickSearch(this, this, tools, look);
    layout->addLayout(tools);

    PickListSpec spec = PickListOf("qListaSzkolen", "rdListaSzkolen", "id_szk");
    spec.columns = {{"data_szk", "Data", 80},
                    {"nazwa_szk", "Nazwa", 150},
                    {"prowadzacy_szk", "Prowadzący", 100},
                    {"opis_szk", "Opis", 350}};
    NewPickList(this, spec, xcbSzukaj, xeditSzukaj, dbgLista, qListaSzkolen, rdListaSzkolen);
    layout->addWidget(dbgLista, 1);
    layout->addWidget(NewPickBar(this, &sbOK, &sbAnuluj));

    ConnectPickDialog(this, dbgLista, [this] { rdListaSzkolen->Refresh(true); },
                      {rdListaSzkolen, [this](bool) { rdListaSzkolen->Refresh(false); }});
    // These four buttons belong to this dialog alone, so they are connected here, apart from the
    // shared wiring of ConnectPickDialog.
    core::Connect(sbDodaj, &QAbstractButton::clicked, this, &TListaSzkolenForm::sbDodajClick);
    core::Connect(sbEdytuj, &QAbstractButton::clicked, this, &TListaSzkolenForm::sbEdytujClick);
    core::Connect(sbKlonuj, &QAbstractButton::clicked, this, &TListaSzkolenForm::sbKlonujClick);
    core::Connect(sbUsun, &QAbstractButton::clicked, this, &TListaSzkolenForm::sbUsunClick);
    // A training's copy whose cancel had to wait is gone from the list once withdrawn.
    ReadAgainWhenDocumentsWithdrawn(this, [this] { rdListaSzkolen->Refresh(true); });

    xeditSzukaj->clear();
    rdListaSzkolen->Refresh(false);
    xcbSzukaj->FillFromGrid(dbgLista, true);
    SelectFirstSearchField(xcbSzukaj);
    resize(720, 420);
}

// Active is asked first, so IsEmpty is only reached on an open data set. A true answer does not
// promise a current row; sbOKClick checks that separately.
bool TListaSzkolenForm::hasRows() const {
    return qListaSzkolen->Active() && !qListaSzkolen->IsEmpty();
}

// Like the employee picker, this appends, so one form serves one Execute. The first three texts
// stay empty and the fourth stays "CANCEL" unless a row is taken.
QStringList TListaSzkolenForm::Execute() {
    m_answer << QString() << QString() << QString() << QStringLiteral("CANCEL");
    platform::ui::centerWindow(this, core::MainForm);
    platform::ui::ShowModal(this);
    return m_answer;
}

// Decides by the fourth text, not by the id: an answer of "42", name, description and "OK" gives
// "42", while three empty texts and "CANCEL" give "-1".
QString TListaSzkolenForm::ChooseTraining() {
    const QStringList answer = Execute();
    return answer.size() >= 4 && answer[3] == QLatin1String("OK") ? answer[0]
                                                                  : QStringLiteral("-1");
}

// Does nothing until Execute has made the four slots. With no current row it closes all the same,
// but the answer says "CANCEL".
void TListaSzkolenForm::sbOKClick() {
    if (m_answer.size() < 4)
        return;
    if (hasRows() && qListaSzkolen->CurrentRow() >= 0) {
        m_answer[0] = qListaSzkolen->FieldText(QStringLiteral("id_szk"));
        m_answer[1] = qListaSzkolen->FieldText(QStringLiteral("nazwa_szk"));
        m_answer[2] = qListaSzkolen->FieldText(QStringLiteral("opis_szk"));
        m_answer[3] = QStringLiteral("OK");
    } else {
        m_answer[3] = QStringLiteral("CANCEL");
    }
    done(1);
}

void TListaSzkolenForm::sbAnulujClick() {
    if (m_answer.size() >= 4)
        m_answer[3] = QStringLiteral("CANCEL");
    // Execute does not look at this code; the "CANCEL" in the answer is what callers see.
    done(2);
}

// The editor is opened with id "0", so the id of a new record has to come from SavedId. Without a
// saved id the list is simply read again, after a cancel too.
void TListaSzkolenForm::sbDodajClick() {
    TSzkolenieForm editor;
    // The new training current after the read, where it was saved.
    if (editor.Execute(QStringLiteral("0"), 200) == 1 && !editor.SavedId().isEmpty())
        RefreshAndLocate(rdListaSzkolen, editor.SavedId());
    else
        rdListaSzkolen->Refresh(false);
}

void TListaSzkolenForm::sbEdytujClick() {
    if (!hasRows())
        return;
    TSzkolenieForm editor;
    // An empty name means there is nothing new to show, so the list is read again only when the
    // editor returns one.
    if (!editor.EditAndGetName(qListaSzkolen->FieldText(QStringLiteral("id_szk")), 200).isEmpty())
        rdListaSzkolen->Refresh(false);
}

void TListaSzkolenForm::sbKlonujClick() {
    if (!hasRows())
        return;
    // A failed copy and an abandoned one both answer -1, and then the list is not read again here.
    const int id = CloneTraining(qListaSzkolen->FieldText(QStringLiteral("id_szk")));
    if (id > 0)
        RefreshAndLocate(rdListaSzkolen, QString::number(id));
}

// Copies the training, opens the copy in the editor and answers its id only if the editor returned
// a name. If cloning 17 creates 42, the answer is 42 after saving and -1 after cancelling.
int TListaSzkolenForm::CloneTraining(const QString& trainingId) {
    // Turns away anything that is not a positive id before a session is opened or a record copied.
    if (core::IsPositiveId(trainingId.trimmed()) != 1)
        return -1;
    // The copy commits at once, so no transaction waits on the editor; the editor's cancel
    // undoes it before the editor closes.
    core::DocumentSession session;
    // The trip through a number leaves plain digits for CopyRecord, so " 17 " is passed as "17".
    const int id = core::CopyRecord(QString::number(trainingId.trimmed().toLongLong()),
                                    QStringLiteral("ID_SZK"), QStringLiteral("SZKOLENIA"));
    // No record was made, so there is nothing to edit; the session is ended before leaving.
    if (id < 1) {
        session.cancelOrLeave();
        return -1;
    }
    // Declared outside the block because it is needed after the editor is gone. The block destroys
    // the editor, which was lent a pointer to session, before EndLentSession deals with that
    // session; the two must not be swapped.
    bool saved = false;
    {
        TSzkolenieForm editor;
        saved = !editor.EditAndGetName(QString::number(id), 200, &session).isEmpty();
    }
    core::EndLentSession(session, saved);
    return saved ? id : -1;
}

void TListaSzkolenForm::sbUsunClick() {
    if (!hasRows())
        return;
    // The name and id are taken together before the question is shown. The training named in the
    // question is then the one deleted, since the id comes from row and is not read from the grid
    // again afterwards.
    TakenRows row =
        TakenRows::Current(rdListaSzkolen, {QStringLiteral("nazwa_szk"), QStringLiteral("id_szk")});
    if (!row.Confirm(QStringLiteral("Czy na pewno chcesz usunąć Szkolenie:\n") +
                     row.value(QStringLiteral("nazwa_szk")) + QStringLiteral("?")))
        return;
    // Only an answer of 1 counts as deleted; with any other the list stays as it is.
    if (DeleteTraining(row.value(QStringLiteral("id_szk"))) == 1)
        rdListaSzkolen->Refresh(false);
}

// QDialog's own handler is not called, so Enter and Esc act only through the two lambdas, which
// keep m_answer in step with the closing. A key that is not handled is marked ignored.
void TListaSzkolenForm::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

}  // namespace employees
