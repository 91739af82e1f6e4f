#pragma once

#include <QString>
#include <QStringList>

#include "core/DomainRules.h"

class QCheckBox;
class QWidget;
class TXComboBox;
class TXEdit;

// Business rules several screens share: VAT of the edit boxes, the performers' labour cost
// and controls, the downtime hint. The rules without windows are in core/DomainRules.h.
namespace core {

// Recalculates the VAT and gross edits from the net edit and the rate as VatFromNet does
// ("Różne stawki": gross = net + typed VAT, rounded to the grosz). The boxes are read as a save
// reads them (TXEdit::TextToSave): a net typed 12,509 counts as the 12,50 it is once left. Texts
// that are no number count as 0.
void RecalcVat(TXEdit* net, TXEdit* vat, TXComboBox* rate, TXEdit* gross);

// The labour cost of the performers (minutes × hourly rate / 60) plus their extra costs.
// A performer not found among the employees is asked for a rate; no answer skips the row.
// The first read that fails (told) ends it, asking nothing more: the caller's
// DatabaseFailureMark sees it, and the answer then is no cost.
double PerformersCost(const QStringList& days, const QStringList& hours, const QStringList& minutes,
                      const QStringList& names, const QStringList& extras, int count);

// Enables a performer row's time and cost controls when it has a name.
void EnablePerformerTime(TXEdit* name, TXEdit* days, TXEdit* hours, TXEdit* minutes,
                         QCheckBox* check, TXEdit* cost);
// Enables or disables them together; disabled ones show "0" (the check box keeps its state).
void SetPerformerTimeEnabled(bool enabled, TXEdit* days, TXEdit* hours, TXEdit* minutes,
                             QCheckBox* check, TXEdit* cost);
// Picks a performer with the employees subsystem's picker (ModuleServices).
void PickPerformer(TXEdit* name, TXEdit* days, TXEdit* hours, TXEdit* minutes, QCheckBox* check,
                   QString& employeeId, TXEdit* cost);

// How to enter a machine's downtime, in an information box.
void ShowDowntimeHint();

}  // namespace core
