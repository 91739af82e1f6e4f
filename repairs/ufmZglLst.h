#pragma once

#include <QString>

#include "framework/uxfmLst.h"

class QCheckBox;
class QMenu;
class QAction;

namespace repairs {

// The requests of one machine or production line, as a detail list linked by
// "_@FK_FIELD" = "ID_MAS_ZGL" to the master's machine: add, edit, delete, "Tylko
// niewykonane", the work made for a request, the request form's print and sending a
// request by e-mail or as an internal message.
class TfmZglLst : public TxfmLst {
    Q_OBJECT
public:
    TfmZglLst(core::TStringMap* params, QWidget* owner);

    int AfterInit() override { return 0; }
    void CreateDetails() override {}
    int AddItem() override;
    int EditItem(int id) override;
    // Reads the list, then the master where a request was just added (AddItem).
    void RefreshList(int idToLocate) override;
    int DeleteItem(int id) override;
    void FillAddConditions(int idToLocate, QStringList& addConditions) override;

    void sbPokazNapPrzClick();
    void sbDrukujZNPClick();
    void sbMailClick();
    void miEmailClick();
    void miWiadomoscClick();

    QCheckBox* cbTylkoWykonane = nullptr;
    platform::ui::TFlatButton* sbPokazNapPrz = nullptr;
    platform::ui::TFlatButton* sbDrukujZNP = nullptr;
    platform::ui::TFlatButton* sbMail = nullptr;
    QMenu* pmWysliJako = nullptr;
    QAction* miWiadomosc = nullptr;
    QAction* miEmail = nullptr;

private:
    bool hasRows() const;
    // The master list frame refreshed on its current row (when this list is its detail).
    void refreshMaster();
    // A request was added: the master is read again once this list has made it current
    // (else the master's read takes this list back to the row current before).
    bool m_masterAfterRead = false;
};

// The operations both request lists share.

// A new request of the machine after the right "L": the new request's id, 0 when refused
// or cancelled, -1 for no machine.
int AddRequestForMachine(const QString& machineId);
// The stored request in its form after the right "L": the id when confirmed, 0 when
// refused or cancelled, -1 for no request.
int EditRequestById(const QString& requestId);
// After the right "9" (its own warning) and the question: deletes the request with its
// calendar event; the id, or 0.
int ConfirmAndDeleteRequest(int requestId);
// The request form's print of a request.
void PrintRequestForm(const QString& requestId);
// A new e-mail about the request in the e-mail editor (the user gives the address).
void SendRequestByEmail(const QString& requestId);
// A new internal message about the request from the logged-in user: the editor's result,
// 0 when the request cannot be read.
int SendRequestAsMessage(const QString& requestId);

}  // namespace repairs
