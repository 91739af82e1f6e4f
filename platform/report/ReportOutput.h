#pragma once

#include <QString>

#include "platform/report/ReportDocument.h"

class QPrinter;
class QWidget;

// Where a laid-out report goes: the preview, a printer, a PDF file, and the text exports.
namespace platform::report {

// Sets a printer to the document's paper and orientation, whole page (the document keeps
// its own margins), with the document's title as the job name.
void SetupPrinter(QPrinter& printer, const Document& document);
// Paints the pages of the printer's page range (all when it has none).
void PrintDocument(const Document& document, QPrinter& printer);

// The modal preview (TReportPreview, through platform::ui::ShowModal), which also prints
// and saves the report as PDF, CSV, HTM or TXT.
void PreviewDocument(const Document& document, QWidget* parent = nullptr);
// Asks for a printer (QPrintDialog, through ShowModal) and prints; false when cancelled.
bool PrintWithDialog(const Document& document, QWidget* parent = nullptr);

// Writes a PDF file with no dialog. Throws ReportError when it cannot be written.
void SavePdf(const Document& document, const QString& path);

// The exported records (ExportRecord): CSV with ";" between cells (cells holding ";",
// quotes or line breaks quoted, quotes doubled); an HTML page with one table, the column
// headers as <th>; plain text with a TAB between cells and line breaks inside cells
// written as blanks. Lines end in CR LF.
QString ExportCsv(const Document& document);
QString ExportHtml(const Document& document);
QString ExportText(const Document& document);

// Saves by the file's extension: ".pdf", ".csv", ".htm"/".html", ".txt" (texts in UTF-8;
// CSV and TXT with a byte order mark, which spreadsheet programs need to read UTF-8).
// Throws ReportError on an unknown extension or a failed write.
void SaveDocumentAs(const Document& document, const QString& path);

}  // namespace platform::report
