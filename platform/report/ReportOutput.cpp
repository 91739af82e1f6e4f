/*
 * Sends a report Document to its outputs: pages painted onto a printer or into a PDF, or records
 * written as CSV, HTML or tab-separated text. Printer and PDF share one page layout and one
 * painting loop, while the three text formats are built in memory and share one file writer.
 * SaveDocumentAs picks the format from the path's suffix. Files go through QSaveFile, so whatever
 * already exists at the target path is replaced only when the commit succeeds, and a failure to
 * open or commit surfaces as ReportError.
 */
#include "platform/report/ReportOutput.h"

#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>

#include "platform/report/ReportError.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/ModalSeam.h"

namespace platform::report {

namespace {

// Takes only paper size and orientation from the document; its margins are replaced by zero, so
// painting starts at the paper's corner.
QPageLayout wholePage(const Document& document) {
    return QPageLayout(document.pageLayout().pageSize(), document.pageLayout().orientation(),
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

// Page numbers here are zero-based and both ends are included.
void paintAll(const Document& document, QPagedPaintDevice& device, int from, int to) {
    QPainter painter;
    if (!painter.begin(&device)) {
        throw ReportError(
            QStringLiteral("Nie można rozpocząć wydruku raportu \"%1\".").arg(document.title()));
    }
    for (int page = from; page <= to; ++page) {
        // Beginning the painter already opens the first page, so a break comes only before later
        // ones: pages 2 to 4 need two breaks, and one more would leave a blank sheet.
        if (page > from) {
            device.newPage();
        }
        document.paintPage(painter, page);
    }
    painter.end();
}

// Quotes a cell only if it holds a separator, a quote or a line break, doubling inner quotes:
// a"b;c becomes "a""b;c".
QString csvCell(const QString& cell) {
    if (!cell.contains(QLatin1Char(';')) && !cell.contains(QLatin1Char('"')) &&
        !cell.contains(QLatin1Char('\n')) && !cell.contains(QLatin1Char('\r'))) {
        return cell;
    }
    QString quoted = cell;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString textCell(const QString& cell) {
    QString plain = cell;
    // The pair must go first, or the loop below would turn one line break into two spaces.
    plain.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& c : plain) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) {
            c = QLatin1Char(' ');
        }
    }
    return plain;
}

void writeText(const QString& path, const QString& text, bool byteOrderMark) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw ReportError(
            QStringLiteral("Nie można zapisać pliku '%1': %2").arg(path, file.errorString()));
    }
    if (byteOrderMark) {
        file.write("\xEF\xBB\xBF");
    }
    file.write(text.toUtf8());
    // QSaveFile remembers a failed write and makes commit return false, so this one check covers
    // the writes above too.
    if (!file.commit()) {
        throw ReportError(
            QStringLiteral("Nie można zapisać pliku '%1': %2").arg(path, file.errorString()));
    }
}

}  // namespace

void SetupPrinter(QPrinter& printer, const Document& document) {
    printer.setFullPage(true);
    printer.setPageLayout(wholePage(document));
    printer.setDocName(document.title());
}

// The printer's page range is one-based and inclusive, with 0 meaning that none was chosen. For a
// 5-page document, a range of 4 to 9 is clamped to 4 to 5 and painted as indexes 3 to 4.
void PrintDocument(const Document& document, QPrinter& printer) {
    // Besides having nothing to print, an empty document would give qBound an upper limit below
    // its lower one.
    if (document.pageCount() == 0) {
        return;
    }
    int from = printer.fromPage();
    int to = printer.toPage();
    if (from <= 0 || to <= 0) {
        from = 1;
        to = document.pageCount();
    }
    from = qBound(1, from, document.pageCount());
    to = qBound(from, to, document.pageCount());
    paintAll(document, printer, from - 1, to - 1);
}

void PreviewDocument(const Document& document, QWidget* parent) {
    TReportPreview preview(document, parent);
    ui::ShowModal(&preview);
}

// Returns false only when the dialog is not accepted; an accepted dialog gives true even for a
// document without pages.
bool PrintWithDialog(const Document& document, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    SetupPrinter(printer, document);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("DrukujRaport"));
    // The upper limit is kept at 1 or more so that the range stays valid for an empty document.
    dialog.setMinMax(1, qMax(1, document.pageCount()));
    if (ui::ShowModal(&dialog) != QDialog::Accepted) {
        return false;
    }
    PrintDocument(document, printer);
    return true;
}

// If painting throws, commit is never reached and QSaveFile discards the partial output.
void SavePdf(const Document& document, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        throw ReportError(
            QStringLiteral("Nie można zapisać pliku '%1': %2").arg(path, file.errorString()));
    }
    {
        // The inner block destroys the writer before the commit, so the PDF is finished while its
        // device is still open.
        QPdfWriter writer(&file);
        writer.setTitle(document.title());
        writer.setCreator(QStringLiteral("Zelm"));
        writer.setPageLayout(wholePage(document));
        if (document.pageCount() > 0) {
            paintAll(document, writer, 0, document.pageCount() - 1);
        } else {
            // Starting and ending a painter without drawing gives an empty document a valid PDF
            // with one blank page.
            QPainter painter(&writer);
        }
    }
    if (!file.commit()) {
        throw ReportError(
            QStringLiteral("Nie można zapisać pliku '%1': %2").arg(path, file.errorString()));
    }
}

QString ExportCsv(const Document& document) {
    QString out;
    for (const ExportRecord& record : document.records()) {
        QStringList cells;
        for (const QString& cell : record.cells) {
            cells.append(csvCell(cell));
        }
        out += cells.join(QLatin1Char(';')) + QLatin1String("\r\n");
    }
    return out;
}

QString ExportHtml(const Document& document) {
    QString out = QStringLiteral(
                      "<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                      "<title>%1</title>\r\n</head>\r\n<body>\r\n"
                      "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n")
                      .arg(document.title().toHtmlEscaped());
    for (const ExportRecord& record : document.records()) {
        const QLatin1String tag(record.band == BandKind::ColumnHeader ? "th" : "td");
        out += QLatin1String("<tr>");
        for (const QString& cell : record.cells) {
            // Escaping has to precede the break tags, or they would be escaped as well: a<b, CRLF,
            // c becomes a&lt;b<br>c.
            QString html = cell.toHtmlEscaped();
            html.replace(QLatin1String("\r\n"), QLatin1String("<br>"));
            html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
            out += QLatin1Char('<') + tag + QLatin1Char('>') + html + QLatin1String("</") + tag +
                   QLatin1Char('>');
        }
        out += QLatin1String("</tr>\r\n");
    }
    out += QLatin1String("</table>\r\n</body>\r\n</html>\r\n");
    return out;
}

// Tabs and line breaks inside cells become spaces, so each record stays on one line with its
// columns intact.
QString ExportText(const Document& document) {
    QString out;
    for (const ExportRecord& record : document.records()) {
        QStringList cells;
        for (const QString& cell : record.cells) {
            cells.append(textCell(cell));
        }
        out += cells.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    }
    return out;
}

// The suffix is what follows the last dot, compared without regard to case. An unknown or absent
// one throws before any file is opened. CSV and text get a byte order mark to signal UTF-8; HTML
// declares its charset in a meta tag instead.
void SaveDocumentAs(const Document& document, const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("pdf")) {
        SavePdf(document, path);
    } else if (suffix == QLatin1String("csv")) {
        writeText(path, ExportCsv(document), true);
    } else if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
        writeText(path, ExportHtml(document), false);
    } else if (suffix == QLatin1String("txt")) {
        writeText(path, ExportText(document), true);
    } else {
        throw ReportError(
            QStringLiteral("Nie można zapisać raportu jako '%1': nieznany rodzaj pliku.")
                .arg(path));
    }
}

}  // namespace platform::report
