#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "core/MessageHooks.h"
#include "core/SaveCheck.h"
#include "core/TStringMap.h"
#include "core/WindowDocument.h"
#include "core/uLogApp.h"
#include "platform/controls/StoredValue.h"
#include "platform/ui/SaveOnce.h"

class QFrame;
class QLineEdit;
class QPainter;
class QRect;
class QTabWidget;
class TxfmLst;

namespace platform::ui {
class TButtonBar;
class TFlatButton;
class TGradientPanel;
}  // namespace platform::ui

// The base record editor: a modal window that edits one row of one table. A subclass
// names the table, key and titles (Prepare), registers its fields with their kinds and
// controls (SetControls), validates the input (Validate) and may add follow-up statements
// (AfterSave); the base loads the row, shows the values, reads them back, writes them as
// SQL literals by their kind, inserts or updates the row and answers the outcome in
// ResultId: the saved key, 0 when cancelled, negative when refused.
//
// Opened through Interface::EdcSimple: construct, Execute, show modally when Execute
// answered 0 or more, read ResultId. A subclass lays out its fields in paClient (and its
// detail pages in pcDetails, showing paDetIn and pcDetails); the window takes the size
// its content asks for, or the size the subclass gave it with resize(), and keeps it.
//
// Locks and cancel: SQLite locks the whole file for a writer, and a transaction that has
// read holds a shared lock that another workstation's commit waits for. So no transaction
// stays open while the user works: the editor reads and shows the record outside any, and
// every write commits at once in a short one of its own. "&Zatwierdź" opens one: the
// insert or update, the check that it hit a row, ConfirmSave and AfterSave run in it, and
// it is committed when the save is accepted and rolled back otherwise. An editor that
// needs its key before the user confirms (CreateNewId) has its new row inserted and
// committed at once. That the editor can still be cancelled as a whole is the work of its
// document session (core::WindowDocument: its own, or the one its opener lent it through
// Interface::EdcInDocument and LendSession), begun by Execute: it records the changes of every
// write made meanwhile (the row inserted for the key, the save, the lines saved or deleted in the
// detail tabs, the editors opened from it). A close without a result ("&Anuluj", Esc, closing the
// window, a save ConfirmSave refused) undoes them before the window closes, as one transaction that
// is refused when another workstation changed a value the document changed meanwhile; when the undo
// cannot be written (another workstation's lock) the cause is told and the editor stays open as it
// was. EndSession, called by Interface::RunEditor with the editor's result, keeps them for a
// positive result. Other workstations see the record while it is edited.
//
// Overwrites: the row as loaded is remembered in SaveCheck (also a row that CreateNewId
// inserted); the save of "&Zatwierdź" checks that the row is still there right after BeginSave
// took the write lock, and settles the row before its commit (core::SaveCheck): what it wrote
// again of another workstation's change is put back, a column both changed to different values
// rolls the save back and asks whether to save anyway, the editor's rules (saveCheck.addRule)
// run on the row as it will be stored. "Nie", a deleted row or a broken rule leave the editor
// open with what was typed. Nothing between BeginSave and the end of the save may wait for the
// user: the messages met there, ReportSaveError's and those of the follow-up statements alike,
// are shown after the commit or rollback.
class TxfrEdc : public QDialog {
    Q_OBJECT
public:
    // A linked lookup: the field's value is a key of table, whose display expression the
    // read-only edit box shows.
    struct Lookup {
        QString FieldName;
        QString Table;
        QString Display;
        QString KeyColumn;
        QPointer<QLineEdit> Edit;
        bool Optional = false;
    };

    static constexpr int MaxLookups = 10;
    static constexpr int MaxDetails = 21;

    // params is kept, never owned; owner is the parent window.
    TxfrEdc(const QString& id, core::TStringMap* params, QWidget* owner);
    ~TxfrEdc() override;

    // Virtual operations (see the class comment for the save and its transaction).

    // ReadControls; Validate false gives -1; BeforeSave(Values); BuildSqlValues;
    // InsertRecord (SaveNew) or UpdateRecord (SaveExisting).
    virtual int SaveNew();
    virtual int SaveExisting();
    // false in the base: an editor that does not override it can never save.
    virtual bool Validate();
    // Inserts SqlValues into TableName inside the save transaction; the new row's key
    // (read as the row this connection inserted), -1 on failure (reported).
    virtual int InsertRecord();
    // Updates the row Id of TableName with SqlValues inside the save transaction; Id as a
    // number, -1 on failure or when no row was changed (the row was deleted meanwhile);
    // both are reported.
    virtual int UpdateRecord();
    // 0: the row is inserted when the user confirms. An editor that needs the key at once
    // inserts the row here (link columns from PresetValue) and answers its key; the base
    // commits it at once.
    virtual int CreateNewId();
    // WriteControl for every registered field, in field-name order.
    virtual void WriteControls();
    // Every editor registers its fields here; the base reports that it was not done.
    virtual int SetControls();
    // Loads the row (not for a new record), applies the "_@VAL#" presets and copies Values
    // into SavedValues; the row count (1 when nothing was loaded, -1 when the read failed).
    virtual int LoadRecord();
    // Follow-up statements after the insert or update, inside the save transaction; a
    // result above 0 accepts the save, 0 or less refuses it: rolled back, the editor stays
    // open with what was typed.
    virtual int AfterSave();
    // Sets TableName, KeyField, TitleNew, TitleEdit; any result but 1 stops the opening.
    virtual int Prepare();
    // Called with Values after the controls were read, before the literals are built.
    virtual int BeforeSave(core::TStringMap& values);
    // Called with Values after loading, before the controls are filled.
    virtual int AfterLoad(core::TStringMap& values);
    // Called after a successful insert or update; false refuses the save.
    virtual bool ConfirmSave(const core::TStringMap& savedValues,
                             const core::TStringMap& currentValues);
    // The opening sequence: 1, or -1 when the editor must not be shown (also when a read of
    // the opening failed: the cause told, nothing shown to save over the record). It begins
    // the editor's document: the one lent by LendSession, else one of its own.
    virtual int Execute();
    // Before Execute: the editor works in the document its opener lent it (an opener that
    // wrote before it opened the editor: core::EndLentSession), so that its cancel undoes the
    // opener's writes too. Every opening runs the one Execute, a subclass's included.
    void LendSession(core::DocumentSession* lent);
    // The user leaves detail tab tabIndex (never vetoed) / tab tabIndex became current
    // (also called with 0 at the end of Execute when pcDetails is shown).
    virtual void TabChanging(int tabIndex);
    virtual void TabChanged(int tabIndex);
    // "&Zatwierdź": saves, and closes the editor unless the save failed.
    virtual void OkClicked();
    // The user's "&Zatwierdź" (its button, Enter, a double click): OkClicked, unless it is
    // still running or already saved the record (ResultId above 0); then nothing.
    void Confirm();
    // Before an action of the editor that writes (its confirm, a line added or deleted, a print
    // that saves first): true when its document was taken over by another workstation, told
    // ("… przejęto na innym stanowisku; nic nie zapisano.") and the editor closing; the action
    // then does nothing, asks and checks nothing. The save's own transaction checks it again.
    bool RefuseTakenOver();
    // Ends the document session that Execute began: a result above 0 keeps the changes; any
    // other undoes what a close without a result has not undone yet (an editor never shown),
    // told when refused or failed (core::DocumentSession::cancelOrLeave). The destructor ends
    // a session still open by ResultId.
    void EndSession(int result);

    // Operations for subclasses.

    // A field with its default (taken when Values holds no value or an empty one), kind
    // and control (may be null); a second registration replaces kind and control. 1.
    int RegisterControl(const QString& fieldName, const QString& defaultValue,
                        core::E_TYP_DANYCH kind, QWidget* control);
    // A linked lookup (at most MaxLookups; further ones are ignored).
    void RegisterControlConnection(QLineEdit* edit, const QString& fieldName, const QString& table,
                                   const QString& display, const QString& keyColumn, bool optional);
    // The field's value; a field Values lacks is reported and reads as empty.
    QString FieldValue(const QString& fieldName) const;
    // The value read as an integer (0 when it is not one) is greater than n.
    bool FieldGreaterThan(const QString& fieldName, int n) const;
    // The value with surrounding blanks removed is empty.
    bool FieldEmpty(const QString& fieldName) const;
    // The control of a field of a loaded record still shows what it showed for the stored
    // value: nobody changed it (a value a save derives from it is then kept as stored too).
    bool ShowsAsLoaded(const QString& fieldName) const;
    // The message box as a warning, then the focus to control.
    void ShowFieldError(const QString& message, QWidget* control);
    void FocusControl(QWidget* control);
    // 1 when no other row of TableName holds the field's value (trimmed, any letter case),
    // 0 when one does, -1 when the check could not read (told; the save stops). The edited
    // row itself, also one that CreateNewId inserted, is not counted.
    int IsFieldUnique(const QString& fieldName) const;
    // The parameter "_@VAL#" + the field name (trimmed, upper case); empty when absent.
    QString PresetValue(const QString& fieldName) const;
    // Removes a link: after the question when ask ("Tak" required, else 0), the value
    // becomes "NULL" and the edit box empty; 1.
    int ClearLink(QLineEdit* edit, const QString& fieldName, bool ask);
    // Closes the list query of the detail frame of that tab, when there is one.
    void CloseDetailQuery(int tabIndex);
    // Fills the edit boxes of the linked lookups; 1, or 0 when a lookup had no edit box.
    int SetFieldFromControlConnection();

    // The control of one field, written from or read into Values. A control of a loaded record
    // that still shows what it showed for the value written gives that value back as it was,
    // whatever it could show of it (a code its combo box does not list, a flag of no checkbox,
    // a text that is no date).
    void WriteControl(const QString& fieldName);
    void ReadControl(const QString& fieldName);
    void ReadControls();
    // SqlValues of one field / of every entry of Values, by core::EditorLiteral (a blank
    // integer NULL, a blank amount '').
    void BuildSqlValue(const QString& fieldName);
    void BuildSqlValues();
    // The kind of a field (TD_DATA for one never registered).
    core::E_TYP_DANYCH FieldKind(const QString& fieldName) const;

    // Save transaction. BeginSave opens it (once per save; false when it cannot be begun,
    // reported): InsertRecord and UpdateRecord call it right before their write, and a
    // subclass that writes in its own SaveNew or SaveExisting calls it before its first
    // write. CreateNewId runs in a transaction of its own, committed at once. Nothing run
    // inside either may wait for the user: ReportSaveError, like every message that asks
    // nothing, shows its error box after the transaction has ended (at once when none is
    // open).
    bool BeginSave();
    void ReportSaveError(const QString& text, const QString& details = QString());

    // Fields.
    QVector<Lookup> Lookups;
    int LookupCount = 0;
    bool HasRecord = false;
    // Set by a CreateNewId that failed and said why itself: the base's own message is
    // not shown then.
    bool NewIdFailureShown = false;
    // The error box of an insert (InsertRecord) or an update (UpdateRecord) that the
    // database refused, for an editor that names its own; the database's reason and the
    // statement go into its details. Empty: the framework's messages.
    QString InsertFailedText;
    QString UpdateFailedText;
    bool IsNew = false;
    QString Id;
    QString TableName;
    QString KeyField;
    QString TitleNew;
    QString TitleEdit;
    core::TStringMap* Params;
    core::TStringMap Values;
    core::TStringMap SqlValues;
    std::map<QString, core::E_TYP_DANYCH> FieldKinds;
    std::map<QString, QPointer<QWidget>> FieldControls;
    core::TStringMap SavedValues;
    // The stored row as the editor loaded it, compared at the save (see the class comment).
    core::SaveCheck saveCheck;
    qint32 ResultId = 0;
    // Detail frames by tab index of pcDetails, owned by the editor (set by EdcDetListSimple).
    std::array<QPointer<TxfmLst>, MaxDetails> Details;

    // Components.
    platform::ui::TGradientPanel* paTitle;
    // The area between the title and the detail tabs where a subclass lays out its fields.
    QWidget* paClient;
    QFrame* paDetIn;
    QTabWidget* pcDetails;
    platform::ui::TButtonBar* pnlOkAnuluj;
    platform::ui::TFlatButton* sbOK;
    platform::ui::TFlatButton* sbAnuluj;

protected:
    void showEvent(QShowEvent* event) override;
    // Without a result (ResultId 0 or less) the document is undone first; the editor stays
    // open when that cannot be written.
    void done(int result) override;

    void btOKClick();
    void btAnulujClick();
    void pcDetailsChange(int index);

public:
    // Paints one tab of pcDetails: the active one white on the list colour, the others
    // black on a paler blue.
    void pcDetailsDrawTab(QPainter& painter, int tabIndex, const QRect& rect, bool active);

protected:
private:
    int openRecord();
    // SetControls, LoadRecord, AfterLoad, WriteControls and the lookups; false, told, when a
    // read of them failed.
    bool loadRecordWhole();
    bool endSave(bool commit);
    // The columns the save's check compares with the stored row: those of SqlValues whose
    // field's control was given a value since the load.
    QStringList changedColumns() const;
    // The field holds the value its column was loaded with, and its literal is the one built
    // from it: an update leaves the column out, so that it keeps what is stored (none, blank,
    // a number of any size, its type).
    bool keptAsRead(const QString& fieldName) const;
    // What the control of a field gives now; known false for a control of no kind read.
    QString controlValue(const QString& fieldName, QWidget* control, bool& known) const;
    // Marks the field changed whenever its control is given a value after the load.
    void watch(const QString& fieldName, QWidget* control);
    void save();

    int m_saveLevel = 0;
    platform::ui::SaveOnce m_confirm;
    bool m_takenOver = false;  // the last save was refused: its document was taken over
    // Set while "&Zatwierdź" saves: BeginSave then runs the check.
    bool m_checkOnBegin = false;
    std::optional<core::DeferredMessages> m_deferred;
    core::WindowDocument m_document;
    core::DocumentSession* m_lent = nullptr;
    int m_currentTab = -1;
    bool m_shownOnce = false;
    bool m_executed = false;
    // Per field of a loaded record: the value written into its control and what the control
    // gave for it then.
    std::map<QString, StoredValue> m_written;
    std::set<QString> m_watched;  // the fields whose control is watched
    // Per field: the value its column held when the record was loaded.
    core::TStringMap m_asLoaded;
};
