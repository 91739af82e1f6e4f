/*
 * Holds the actions on repair requests that several windows share, and the list of one machine's
 * requests that uses them. The free functions check the user's right, look up the request and its
 * machine, and then open the editor, delete, print or send. TfmZglLst calls them with the id of
 * its current row or of its master row and then sees to it that the master list is read again.
 * After an add that second reading waits until this list has read its own rows, which AddItem and
 * RefreshList arrange through m_masterAfterRead.
 */
#include "repairs/ufmZglLst.h"

#include <QCheckBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>
#include <utility>

#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/RowsOnFile.h"
#include "core/UserSession.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "framework/TxRefreshData.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "repairs/RequestDispatch.h"
#include "repairs/ZgloszenieRecord.h"
#include "repairs/ufrPrintZNP.h"
#include "repairs/ufrZgloszenieNP.h"

namespace repairs {

namespace {

// Without a main window there is nobody to ask, and the right counts as missing.
bool checkRequestRight() {
    return core::MainForm && core::MainForm->CheckModuleRight(QStringLiteral("L"));
}

// The machine's name and code; false when it is not found.
bool machineOf(const QString& machineId, QString* name, QString* code) {
    // Exactly one row must match. On any other result name and code are left untouched, so callers
    // must not use them after false.
    core::TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral(" select * from maszyny where id_mas = ") +
                                    core::SqlId(machineId)) != 1)
        return false;
    *name = core::PeekMapValue(&row, QStringLiteral("NAZWA_MAS"));
    *code = core::PeekMapValue(&row, QStringLiteral("KOD_MAS"));
    return true;
}

// The button belongs to bar, which destroys it; the returned pointer is only for wiring up clicks.
platform::ui::TFlatButton* leftButton(QWidget* bar, const QString& name, const QString& hint,
                                      const char* icon) {
    auto* button =
        new platform::ui::TFlatButton(QString(), platform::ui::Icon(QLatin1String(icon)), bar);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFixedSize(26, 26);
    auto* column = static_cast<QVBoxLayout*>(bar->layout());
    // Inserts before the layout's last item, which therefore stays at the bottom while the buttons
    // line up above it in the order of the calls.
    column->insertWidget(column->count() - 1, button);
    return button;
}

}  // namespace

// Returns 0 when the right is missing and -1 when the id is not positive or the machine is not
// found; otherwise the result is the editor's. Callers treat only a result above 0 as a request
// added.
int AddRequestForMachine(const QString& machineId) {
    if (!checkRequestRight())
        return 0;
    if (!core::IsPositiveId(machineId.trimmed()))
        return -1;
    QString name;
    QString code;
    if (!machineOf(machineId.trimmed(), &name, &code))
        return -1;
    // The request id 0 asks the editor for a new request, where EditRequestById passes an existing
    // one.
    return EditMachineRequest(QStringLiteral("0"), core::SqlId(machineId.trimmed()), name, code);
}

// Uses the same 0 and -1 as AddRequestForMachine. The machine is taken from the request's own row,
// so a request whose machine is no longer on file gives -1 and is not opened.
int EditRequestById(const QString& requestId) {
    if (!checkRequestRight())
        return 0;
    const QString id = core::SqlId(requestId.trimmed());
    // The id goes into the SQL text below, so an empty or non-positive one is turned away first;
    // an empty one would leave the condition without a value.
    if (id.isEmpty() || id.toLongLong() <= 0)
        return -1;
    core::TStringMap request;
    if (core::SelectToMap(&request,
                          QStringLiteral(" select * from zgloszenie where id_zgl = ") + id) != 1)
        return -1;
    const QString machineId = core::PeekMapValue(&request, QStringLiteral("ID_MAS_ZGL"));
    QString name;
    QString code;
    if (!machineOf(machineId, &name, &code))
        return -1;
    return EditMachineRequest(id, machineId, name, code);
}

// Deleting needs its own right, 9, and not the L that adding and editing ask for. A missing right
// or a declined question gives 0, and nothing is deleted.
int ConfirmAndDeleteRequest(int requestId) {
    if (!core::MainForm ||
        !core::MainForm->CheckModuleRight(
            QStringLiteral("9"),
            QStringLiteral("Do wykonania tej operacji wymagane jest uprawnienie: \"Zezwól na "
                           "usuwanie rekordów i dokumentów\""),
            true))
        return 0;
    if (!core::ConfirmRowOnFile(QStringLiteral("Czy usunąć wybrane zgłoszenie?"),
                                QStringLiteral("ZGLOSZENIE"), QStringLiteral("ID_ZGL"),
                                QString::number(requestId)))
        return 0;
    DeleteRequest(QString::number(requestId));
    return requestId;
}

void PrintRequestForm(const QString& requestId) {
    TfrPrintZNP print;
    print.PrintRequest(requestId);
}

// Composes the mail only when both the request text and the author's login could be read.
void SendRequestByEmail(const QString& requestId) {
    const QString text = RequestMessageText(requestId);
    if (text.isEmpty())
        return;
    // The author not read (told) is no message without one.
    const core::DatabaseFailureMark failures;
    const QString login =
        core::SelectField(QStringLiteral("UZYTKOWNICY"), QStringLiteral("ID_UZY"),
                          core::UserSession().UserId, QStringLiteral("LOGIN_UZY"));
    if (failures.failed())
        return;
    // The request text begins with its own line break, so joining it straight to the login still
    // puts it on a new line.
    core::TStringMap args{{QStringLiteral("ID_KNT_EML"), QStringLiteral("1")},
                          {QStringLiteral("TEMAT_EML"),
                           QStringLiteral("Wiadomosc wyslana z programu ") + core::ProductName},
                          {QStringLiteral("TRESC_EML"),
                           QStringLiteral("\r\nWiadomośc utworzona przez: ") + login + text}};
    core::CallModuleService(core::ModuleServices().calendar.ComposeEmail, 0, args);
}

// Opens the message editor with the current user as sender and the request text filled in. Returns
// 0 without opening it when the request gives no text, otherwise whatever the editor returns.
int SendRequestAsMessage(const QString& requestId) {
    const QString text = RequestMessageText(requestId);
    if (text.isEmpty())
        return 0;
    core::TStringMap params{{QStringLiteral("_@VAL#FK_UZT_NAD"), core::UserSession().UserId},
                            {QStringLiteral("_@VAL#TYTUL"), QStringLiteral("Zgłoszenie: naprawa")},
                            {QStringLiteral("_@VAL#TRESC"), text}};
    return core::CallModuleService(core::ModuleServices().calendar.MessageEditor, 0,
                                   QStringLiteral("0"), &params,
                                   static_cast<QWidget*>(core::MainForm));
}

TfmZglLst::TfmZglLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmZglLst"));
    TableName = QStringLiteral("ZGLOSZENIE");
    KeyField = QStringLiteral("ID_ZGL");
    // The same letter that checkRequestRight asks for, so the base list and the functions above go
    // by one right.
    RightsLetter = QStringLiteral("L");
    SetView(QStringLiteral("zgloszenie"), QStringLiteral("id_zgl"));
    // A request whose cancel had to wait is gone from the list once withdrawn.
    ReadAgainWhenDocumentsWithdrawn(this, [this] { RefreshList(0); });
    AddColumn(QStringLiteral("data_biezaca_zgl"), QStringLiteral("Data zgłoszenia"), 100);
    AddColumn(QStringLiteral("nr_zgloszenia_zgl"), QStringLiteral("Numer zgłoszenia"), 110);
    AddColumn(QStringLiteral("prac_przyjmujacy_zgl"), QStringLiteral("Pracownik przyjmujący"), 154);
    AddColumn(QStringLiteral("uwagi_zgl"), QStringLiteral("Uwagi"), 339);
    AddColumn(QStringLiteral("prac_zglaszajacy_zgl"), QStringLiteral("Pracownik zgłaszający"), 154);
    AddColumn(QStringLiteral("opis_zgl"), QStringLiteral("Treść zgłoszenia"), 500);
    SetSortField(QStringLiteral("nr_zgloszenia_zgl"));
    paTitle->hide();
    paSearch->hide();
    laFilter->hide();
    // Goes in at position 0, ahead of whatever the filter bar already holds.
    cbTylkoWykonane = new QCheckBox(QStringLiteral("Tylko niewykonane"), paFilters);
    cbTylkoWykonane->setObjectName(QStringLiteral("cbTylkoWykonane"));
    cbTylkoWykonane->setStyleSheet(QStringLiteral("font-weight: bold"));
    paFiltersLayout->insertWidget(0, cbTylkoWykonane);
    paFilters->show();
    // The clicked signal comes from the user's click and not from setChecked, so code that sets
    // the box has to refresh the list itself.
    core::Connect(cbTylkoWykonane, &QCheckBox::clicked, this, [this] { RefreshList(0); });

    paLeft->show();
    sbPokazNapPrz =
        leftButton(paLeft, QStringLiteral("sbPokazNapPrz"), QStringLiteral("Dodaj"), "tools");
    sbDrukujZNP = leftButton(paLeft, QStringLiteral("sbDrukujZNP"),
                             QStringLiteral("Drukuj formularz zgłoszenia naprawy/przeglądu"),
                             "document-print");
    sbMail = leftButton(paLeft, QStringLiteral("sbMail"),
                        QStringLiteral("Wyślij zgłoszenie e-mailem"), "mail-message");
    // The mail button sends nothing itself; it opens this menu, and the two actions do the
    // sending.
    pmWysliJako = new QMenu(this);
    pmWysliJako->setObjectName(QStringLiteral("pmWysliJako"));
    miWiadomosc = pmWysliJako->addAction(QStringLiteral("Wyślij jako wiadomość"));
    miWiadomosc->setObjectName(QStringLiteral("miWiadomosc"));
    miEmail = pmWysliJako->addAction(QStringLiteral("Wyślij jako email"));
    miEmail->setObjectName(QStringLiteral("miEmail"));
    BindClick(sbPokazNapPrz, [this] { sbPokazNapPrzClick(); });
    BindClick(sbDrukujZNP, [this] { sbDrukujZNPClick(); });
    BindClick(sbMail, [this] { sbMailClick(); });
    core::Connect(miEmail, &QAction::triggered, this, [this] { miEmailClick(); });
    core::Connect(miWiadomosc, &QAction::triggered, this, [this] { miWiadomoscClick(); });
}

// Guards the button and menu handlers, which would otherwise ask for the id of a row that is not
// there.
bool TfmZglLst::hasRows() const {
    return qMain && qMain->Active() && !qMain->IsEmpty();
}

// Does nothing when the list stands alone without a master.
void TfmZglLst::refreshMaster() {
    if (MasterFrame)
        MasterFrame->RefreshList(0);
}

// After a successful add the master is not read at once but marked for the next RefreshList, so
// the new row appears here first. When nothing was added, no such refresh need follow, so the
// master is read right away.
int TfmZglLst::AddItem() {
    if (!checkRequestRight())
        return 0;
    const int result = AddRequestForMachine(QString::number(MasterId()));
    if (result > 0 && MasterFrame)
        m_masterAfterRead = true;
    else
        refreshMaster();
    return result;
}

void TfmZglLst::RefreshList(int idToLocate) {
    // The flag is taken and cleared before the read, so one add brings one reading of the master.
    // For example, AddItem returning 12 sets it, the next RefreshList reads this list and then the
    // master, and the one after that reads this list alone.
    const bool master = std::exchange(m_masterAfterRead, false);
    TxfmLst::RefreshList(idToLocate);
    if (master)
        refreshMaster();
}

// The master is read again whatever the editor returned, even 0 or -1; only a missing right skips
// it.
int TfmZglLst::EditItem(int id) {
    if (!checkRequestRight())
        return 0;
    const int result = EditRequestById(QString::number(id));
    refreshMaster();
    return result;
}

int TfmZglLst::DeleteItem(int id) {
    const int result = ConfirmAndDeleteRequest(id);
    // A refused or declined delete changed nothing, so the master is left as it is.
    if (result > 0)
        refreshMaster();
    return result;
}

// The base conditions stay in force and the checkbox only narrows them further to requests not yet
// done.
void TfmZglLst::FillAddConditions(int idToLocate, QStringList& addConditions) {
    TxfmLst::FillAddConditions(idToLocate, addConditions);
    // The checkbox does not exist until the constructor is past SetView and SetSortField, so the
    // pointer is tested before it is used.
    if (cbTylkoWykonane && cbTylkoWykonane->isChecked())
        addConditions << QStringLiteral("wykonano_zgl = False");
}

void TfmZglLst::sbPokazNapPrzClick() {
    if (hasRows())
        OpenRequestRepairOrInspection(qMain->FieldText(QStringLiteral("ID_ZGL")));
}

void TfmZglLst::sbDrukujZNPClick() {
    if (hasRows())
        PrintRequestForm(qMain->FieldText(QStringLiteral("id_zgl")));
}

void TfmZglLst::sbMailClick() {
    // The popup call returns at once; miEmailClick or miWiadomoscClick follows only if the user
    // picks an entry, and each checks for a row itself.
    pmWysliJako->popup(QCursor::pos());
}

void TfmZglLst::miEmailClick() {
    if (hasRows())
        SendRequestByEmail(qMain->FieldText(QStringLiteral("id_zgl")));
}

void TfmZglLst::miWiadomoscClick() {
    if (!hasRows())
        return;
    // The editor's result is not needed, because the main window's message button is brought up to
    // date whether or not a message was sent.
    SendRequestAsMessage(qMain->FieldText(QStringLiteral("id_zgl")));
    if (core::MainForm)
        core::MainForm->UpdateMessagesButton();
}

}  // namespace repairs
