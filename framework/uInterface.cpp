/*
 * Carries the shared, non-template half of opening editors, pick lists and detail frames.
 * RunEditor and RunPickList wrap a modal run and collect its result before the objects go away;
 * the editor is left for the caller to delete, while the pick list's frame and dialog are deleted
 * here. The other functions prepare a frame before its Init or bring a chosen key back into an
 * edit box. Widgets that live through a modal loop are held in QPointer, since events handled
 * there may destroy them.
 */
#include "framework/uInterface.h"

#include <QLineEdit>
#include <QVBoxLayout>

#include "core/uLogAppCtl.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/ModalSeam.h"

namespace Interface {

// The session is lent before Execute, and a negative answer from Execute skips the modal part.
// Every path on which the editor still exists ends in EndSession: with -1 when something throws,
// otherwise with the result.
int RunEditor(TxfrEdc* editor, core::DocumentSession* lent) {
    QPointer<TxfrEdc> guard(editor);
    int result = -1;
    try {
        editor->LendSession(lent);
        result = editor->Execute();
        if (result >= 0) {
            platform::ui::ShowModal(editor);
            if (guard)
                result = editor->ResultId;
        }
    } catch (...) {
        if (guard)
            editor->EndSession(-1);
        throw;
    }
    if (guard)
        editor->EndSession(result);
    return result;
}

int RunPickList(TxfmLst* frame, core::TStringMap* map, QWidget* owner, const QString& multiKey,
                PickResult what) {
    QPointer<TxfmLst> list(frame);
    auto* dialog = new TxfrListaWyboru(owner, frame, map);
    QPointer<TxfrListaWyboru> guard(dialog);
    const bool ok = platform::ui::ShowModal(dialog) == QDialog::Accepted;
    int result = 0;
    // The selection and current key are read here because the frame is deleted below.
    if (list) {
        if (!multiKey.isEmpty())
            (*map)[QStringLiteral("_@ID_LIST#")] = list->SelectedValues(multiKey);
        if (what == PickResult::CurrentId)
            result = ok ? list->CurrentId() : 0;
        else
            result = ok ? 1 : 0;
    }
    // Both deletes go through the guards, so an object already destroyed along with its parent
    // reads as null and is not deleted twice.
    delete list.data();
    delete guard.data();
    return result;
}

void EnableMultiSelect(TxfmLst* frame) {
    if (frame->tvMain)
        frame->tvMain->SetMultiSelect(true);
    frame->SetMultiSelect(true);
}

// Call it before Init and before testing LinkValue with IsLinkId, as the templates do.
void SetDetailLink(TxfmLst* frame, const core::TStringMap* map) {
    frame->LinkField = core::PeekMapValue(map, QStringLiteral("_@FK_FIELD"));
    frame->LinkValue = core::PeekMapValue(map, QStringLiteral("_@FK_VALUE"));
}

// " 15 " is an id; "0", an empty text and a field name such as "id_mas" are not.
bool IsLinkId(const QString& linkValue) {
    bool ok = false;
    const qlonglong value = linkValue.trimmed().toLongLong(&ok);
    return ok && value != 0;
}

void PlaceOnPage(QWidget* frame, QWidget* page) {
    if (!page)
        return;
    // setParent hides a widget, so the callers show the frame themselves after Init.
    frame->setParent(page);
    auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
    // A layout is created only when the page has none; one of another type is kept and used
    // through the plain QLayout interface below.
    if (!layout && !page->layout()) {
        layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    if (layout)
        layout->addWidget(frame);
    else
        page->layout()->addWidget(frame);
}

int ApplyChosenKey(const core::TStringMap& chosen, QLineEdit* edit, core::TStringMap* values,
                   const QString& fieldName, const QString& table, const QString& display,
                   const QString& keyColumn) {
    // The chosen row carries its columns under upper-case names.
    QString keyText = core::PeekMapValue(&chosen, keyColumn);
    if (keyText.isEmpty())
        keyText = core::PeekMapValue(&chosen, keyColumn.toUpper());
    // Text that is empty, not a number or outside the int range becomes key 0, and the lookup
    // still runs with it.
    bool ok = false;
    int key = keyText.trimmed().toInt(&ok);
    if (!ok)
        key = 0;
    core::TStringMap row;
    // The display text is read before anything is written, so a failed select leaves both values
    // and the edit box untouched.
    if (core::SelectToMap(&row, QStringLiteral(" select ") + display +
                                    QStringLiteral(" as FIELD from ") + table +
                                    QStringLiteral(" where ") + keyColumn + QStringLiteral(" = ") +
                                    QString::number(key) + QLatin1Char(' ')) < 0)
        return -1;
    if (values)
        (*values)[fieldName] = QString::number(key);
    core::SetControlValue(edit, core::GetMapValue(&row, QStringLiteral("FIELD")), core::TD_TEKST);
    return key;
}

}  // namespace Interface
