/*
 * Checks periods, reads edit boxes and drives the search box of a list. The form's check and the
 * save's rule share one message text, so the user meets the same words from both.
 */
#include "framework/FormInput.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QWidget>

#include "core/Connect.h"
#include "core/MessageHooks.h"
#include "platform/controls/XEdit.h"

namespace {

const QString kPeriodText =
    QStringLiteral("Data końcowa nie może być wcześniejsza niż data początkowa!");

}  // namespace

bool CheckPeriod(const QDateTime& start, const QDateTime& end, QWidget* control) {
    // Equal ends pass, so a period may be a single day or moment.
    if (!start.isValid() || !end.isValid() || end >= start)
        return true;
    core::ShowAlert(core::AlertWarning, kPeriodText);
    // A hidden or disabled control could not take the focus usefully.
    if (control && control->isVisible() && control->isEnabled())
        control->setFocus();
    return false;
}

bool CheckPeriod(const QDate& start, const QDate& end, QWidget* control) {
    // Days compare by their first moments; a null date becomes an invalid moment and so passes.
    return CheckPeriod(start.startOfDay(), end.startOfDay(), control);
}

core::SaveCheck::Rule StoredPeriodRule(const QString& start, const QString& end, bool byMoment) {
    return core::PeriodRule(start, end, kPeriodText, byMoment);
}

QString EditedText(const QLineEdit* edit) {
    if (!edit)
        return QString();
    const auto* box = qobject_cast<const TXEdit*>(edit);
    return box ? box->TextToSave() : edit->text();
}

void SelectFirstSearchField(QComboBox* combo) {
    if (!combo)
        return;
    for (int i = 0; i < combo->count(); ++i) {
        if (!combo->itemData(i).toString().trimmed().isEmpty()) {
            combo->setCurrentIndex(i);
            return;
        }
    }
    combo->setCurrentIndex(-1);
}

void ClearListSearch(QComboBox* combo, QLineEdit* text) {
    SelectFirstSearchField(combo);
    // The block covers the text box alone; signals of the combo box have already gone out by now.
    const QSignalBlocker block(text);
    text->clear();
}

void SearchAgainOnEnter(QLineEdit* text, std::function<bool()> notWhole,
                        std::function<void()> search) {
    core::Connect(text, &QLineEdit::returnPressed, text,
                  [notWhole = std::move(notWhole), search = std::move(search)] {
                      if (notWhole())
                          search();
                  });
}
