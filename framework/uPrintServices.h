#pragma once

#include <QString>

#include "core/TStringMap.h"
#include "platform/report/ReportDocument.h"

class TxfmLstBaz;

namespace platform::grid {
class TxGridView;
}

// The list print of a newer grid: the print options dialog (TfrPrintDialog) over the
// frame's grid, then the grid's visible columns, footer summaries and page numbers in the
// preview, where it can be printed or saved as PDF. A cancelled dialog prints nothing.
void PrintListGrid(TxfmLstBaz& frame, core::TStringMap& params);

// The list report of a grid view: title, a heading and a column per visible grid column
// (widths in the grid's proportions), the footer summaries, "Strona n z m" on every page.
platform::report::Document BuildListGridReport(platform::grid::TxGridView& view,
                                               const QString& title, bool onlySelected);

// Connects the main window's print services and the list frames' print to the
// framework's dialogs and reports (the Excel export is the maintenance subsystem's).
void RegisterPrintServices();
