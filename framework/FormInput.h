#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>

#include "core/SaveCheck.h"

class QComboBox;
class QLineEdit;
class QWidget;

// Helpers of the program's forms for what the user types and chooses.

// False, after the warning "Data końcowa nie może być wcześniejsza niż data początkowa!"
// and the focus to control, when end is before start; a missing start or end passes.
bool CheckPeriod(const QDateTime& start, const QDateTime& end, QWidget* control);
bool CheckPeriod(const QDate& start, const QDate& end, QWidget* control);
// The same check of a record's stored period (columns start and end, by the day or to the
// second with byMoment): a rule of its save's check (core::SaveCheck::addRule), so that the
// row the save stores, another workstation's change included, keeps it.
core::SaveCheck::Rule StoredPeriodRule(const QString& start, const QString& end,
                                       bool byMoment = false);

// The text of an edit box as a save reads it (TXEdit::TextToSave): a program's edit box that
// still shows the value read for it gives that value as read; one that still has the focus
// gives its text normalised as on leaving, so that an amount typed 40,159 and saved without
// leaving its box reads 40,16, as the box then shows it and its check read it.
QString EditedText(const QLineEdit* edit);

// Chooses the first item of a list's search column chooser that names a field (item
// data), so that its search box searches from the start; none when no item names one.
void SelectFirstSearchField(QComboBox* combo);
// SelectFirstSearchField, then empties the searched text without running its search.
void ClearListSearch(QComboBox* combo, QLineEdit* text);

// Enter in a list's search text searches again while the list is not whole (notWhole: not
// read, or cut short): a list whose read failed is read again from its search once the
// database is free. Over a list read whole Enter does nothing more: its search ran as the text
// was typed, and Enter may belong to the window.
void SearchAgainOnEnter(QLineEdit* text, std::function<bool()> notWhole,
                        std::function<void()> search);
