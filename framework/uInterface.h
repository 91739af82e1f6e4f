#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "core/uLogApp.h"
#include "framework/uxfmLst.h"
#include "framework/uxfrEdc.h"

class QLineEdit;

// How every module opens the framework's record editors, pick lists and list frames:
// each template is instantiated with the class it opens, takes the caller's parameter
// map (null: an empty map of the template's own, which lives until the template returns)
// and answers a plain result.
namespace Interface {

// Helpers behind the templates (they take the constructed object).

// Execute, then the modal editor when Execute answered 0 or more; the editor's ResultId,
// or Execute's negative result. The editor's document session keeps its changes for a
// result above 0; the editor's close without one has undone them (an editor never shown:
// undone here). lent: the document of an opener that wrote before it opened the editor
// (TxfrEdc::LendSession, before the editor's own Execute), which that opener ends.
int RunEditor(TxfrEdc* editor, core::DocumentSession* lent = nullptr);

// What a pick list answers.
enum class PickResult { Accepted, CurrentId };
// Shows the frame in the pick-list dialog; multiKey non-empty writes "_@ID_LIST#" (the
// selected rows' values of that column) into the map whatever the outcome. Deletes the
// frame and then the dialog. Accepted: 1 when the dialog closed with OK, else 0;
// CurrentId: the frame's current key when OK, else 0.
int RunPickList(TxfmLst* frame, core::TStringMap* map, QWidget* owner, const QString& multiKey,
                PickResult what);
// Switches both grids of the frame to selecting several rows.
void EnableMultiSelect(TxfmLst* frame);
// Sets the detail link of a new detail frame from "_@FK_FIELD" and "_@FK_VALUE".
void SetDetailLink(TxfmLst* frame, const core::TStringMap* map);
// True when the link value reads as a non-zero integer (a record id, not a master field).
bool IsLinkId(const QString& linkValue);
// Puts the frame over the whole page, shows it.
void PlaceOnPage(QWidget* frame, QWidget* page);
// After a key was chosen: its display text into the edit box and the key into values; the key.
// Its display text not read (told): box and values stay as they were, and the answer is -1.
int ApplyChosenKey(const core::TStringMap& chosen, QLineEdit* edit, core::TStringMap* values,
                   const QString& fieldName, const QString& table, const QString& display,
                   const QString& keyColumn);

// Opens the editor T on record id ("0": a new record) in the document session lent (null:
// one of the editor's own). The saved record's key, 0 when cancelled, negative when refused
// or not opened. The editor is parented to owner while it is shown and deleted before the
// template returns. A lent session is that of an opener that wrote before it opened the
// editor: the editor's cancel undoes those writes too, and the opener ends it
// (core::EndLentSession).
template <class T>
int EdcInDocument(const QString& id, core::TStringMap* params, QWidget* owner,
                  core::DocumentSession* lent) {
    core::TStringMap own;
    QPointer<TxfrEdc> editor = new T(id, params ? params : &own, owner);
    int result = -1;
    try {
        result = RunEditor(editor, lent);
    } catch (...) {
        delete editor.data();
        throw;
    }
    delete editor.data();
    return result;
}

// The editor T on record id in a document session of its own (EdcInDocument).
template <class T>
int EdcSimple(const QString& id, core::TStringMap* params, QWidget* owner) {
    return EdcInDocument<T>(id, params, owner, nullptr);
}

// The list frame T in the pick-list dialog: true when it closed with OK; the chosen row
// is then in the map (which "&Wybierz" empties first).
template <class T>
bool LstSimple(core::TStringMap* params, QWidget* owner) {
    core::TStringMap own;
    core::TStringMap* map = params ? params : &own;
    auto* frame = new T(map, owner);
    frame->Init();
    return RunPickList(frame, map, owner, QString(), PickResult::Accepted) == 1;
}

// As LstSimple; the key of the frame's current row when it closed with OK, else 0.
template <class T>
int LstIdSimple(core::TStringMap* params, QWidget* owner) {
    core::TStringMap own;
    core::TStringMap* map = params ? params : &own;
    auto* frame = new T(map, owner);
    frame->Init();
    return RunPickList(frame, map, owner, QString(), PickResult::CurrentId);
}

// As LstIdSimple with several rows selectable; "_@MULTISELECT#" names the key column
// whose values of the selected rows come back joined by commas under "_@ID_LIST#" (also
// when the dialog is cancelled).
template <class T>
int LstMultiSimple(core::TStringMap* params, QWidget* owner) {
    core::TStringMap own;
    core::TStringMap* map = params ? params : &own;
    const QString key = core::PeekMapValue(map, QStringLiteral("_@MULTISELECT#"));
    auto* frame = new T(map, owner);
    frame->Init();
    EnableMultiSelect(frame);
    return RunPickList(frame, map, owner, key, PickResult::CurrentId);
}

// The list frame T, constructed and initialised; the caller parents and shows it. It
// belongs to owner.
template <class T>
T* FrameSimple(core::TStringMap* params, QWidget* owner) {
    core::TStringMap own;
    auto* frame = new T(params ? params : &own, owner);
    frame->Init();
    return frame;
}

// The detail list T in a tab sheet of a module form, linked by "_@FK_FIELD" to
// "_@FK_VALUE" (a record id, or the master field that masterSource's current row gives).
// The sheet owns it.
template <class T>
T* DetListSimple(core::TStringMap* params, QWidget* tabSheet, TxDataSet* masterSource) {
    core::TStringMap own;
    core::TStringMap* map = params ? params : &own;
    if (core::PeekMapValue(map, QStringLiteral("_@FK_FIELD")).isEmpty())
        core::ShowSimpleMessage(QStringLiteral("Interface::DetListSimple - brak _@FK_FIELD"));
    if (core::PeekMapValue(map, QStringLiteral("_@FK_VALUE")).isEmpty())
        core::ShowSimpleMessage(QStringLiteral("Interface::DetListSimple - brak _@FK_VALUE"));
    auto* frame = new T(map, nullptr);
    PlaceOnPage(frame, tabSheet);
    SetDetailLink(frame, map);
    if (!IsLinkId(frame->LinkValue) && frame->qMain)
        frame->qMain->SetMasterSource(masterSource);
    frame->Init();
    frame->show();
    return frame;
}

// The detail list T on tab tabIndex of a record editor: created on the first call, only
// refreshed afterwards. 1.
template <class T>
int EdcDetListSimple(core::TStringMap* params, TxfrEdc* editor, int tabIndex) {
    if (tabIndex < 0 || tabIndex >= TxfrEdc::MaxDetails)
        return 0;
    if (editor->Details[tabIndex]) {
        editor->Details[tabIndex]->RefreshList(0);
        return 1;
    }
    core::TStringMap own;
    core::TStringMap* map = params ? params : &own;
    auto* frame = new T(map, editor);
    PlaceOnPage(frame, editor->pcDetails->widget(tabIndex));
    SetDetailLink(frame, map);
    editor->Details[tabIndex] = frame;
    frame->MasterEditor = editor;
    frame->Init();
    frame->show();
    return 1;
}

// The detail list T on tab tabIndex of a list frame: created on the first call, only
// refreshed afterwards. 1.
template <class T>
int LstDetListSimple(core::TStringMap* params, TxfmLst* master, int tabIndex) {
    if (tabIndex < 0 || tabIndex >= TxfmLstBaz::DetailCount)
        return 0;
    if (master->Details[tabIndex]) {
        master->Details[tabIndex]->RefreshList(0);
        return 1;
    }
    core::TStringMap own;
    core::TStringMap* map = params ? params : &own;
    auto* frame = new T(map, master);
    PlaceOnPage(frame, master->DetailPage(tabIndex));
    SetDetailLink(frame, map);
    if (!IsLinkId(frame->LinkValue) && frame->qMain)
        frame->qMain->SetMasterSource(master->dsMain);
    master->Details[tabIndex] = frame;
    frame->MasterFrame = master;
    frame->Init();
    frame->show();
    return 1;
}

// A link field of a record editor chosen from the list T: the chosen key goes into
// values[fieldName] and display (of table's row whose keyColumn is the key) into the edit
// box. The key, or 0 when nothing was chosen.
template <class T>
int EdcChooseSimple(TxfrEdc* editor, core::TStringMap* params, QLineEdit* edit,
                    core::TStringMap* values, const QString& fieldName, const QString& table,
                    const QString& display, const QString& keyColumn) {
    core::TStringMap own;
    core::TStringMap* map = params ? params : &own;
    if (!LstSimple<T>(map, editor))
        return 0;
    return ApplyChosenKey(*map, edit, values, fieldName, table, display, keyColumn);
}

}  // namespace Interface
