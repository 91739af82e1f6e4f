/*
 * Lays out small reports and checks what comes out of them: CSV, text and HTML strings, files
 * saved by extension, the preview window, the print dialog and PDF pages. The expected strings
 * spell out separators, quoting and line ends exactly. Handlers for modal dialogs are queued in
 * ScriptedDialogs before the call that opens the dialog, and they work on it while that call is
 * still waiting. Tests that write files keep them in the fixture's folder through path() and judge
 * the result by reading it back.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>

#include "platform/report/Report.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportOutput.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "tests/support/ScriptedDialogs.h"

using namespace platform::report;
using reporttest::PdfFixture;

namespace {

// A small list with the characters each export must treat: a separator, quotes, a line
// break and markup.
Document partsList() {
    Report report;
    // The job title reaches only the HTML title element in these tests. The first line of the CSV
    // and text exports is the title band, "Stan części".
    report.setJobTitle(QStringLiteral("Części <magazyn>"));
    report.setData(ReportData({"KOD", "NAZWA", "ILOSC"}, {{"C-1", "Śruba M6; ocynk", "120"},
                                                          {"C-2", "Uszczelka \"O\"", "4"},
                                                          {"C-3", "Pasek\nklinowy <A>", "2"}}));
    report.title().text(QStringLiteral("Stan części"), 0, 0, 0);
    // The summed column adds 120 + 4 + 2, which gives the closing 126 in every expected export.
    report.addColumns(
        {{QStringLiteral("Kod"), QStringLiteral("KOD"), 20},
         {QStringLiteral("Nazwa"), QStringLiteral("NAZWA"), 60},
         {QStringLiteral("Ilość"), QStringLiteral("ILOSC"), 20, Qt::AlignRight, Summary::Sum}});
    // The page header and footer are filled so that the HTML test can prove they stay out of the
    // exported data.
    report.pageHeader().text(QStringLiteral("Firma"), 0, 0, 0);
    report.pageFooter().pageNumber(0, 0, 0);
    return report.layout();
}

// A file that cannot be opened gives an empty array, so a missing file fails the caller's content
// check with an ordinary test failure.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Dark pixels of an image between two heights (pixels).
int inkBetween(const QImage& image, int top, int bottom) {
    int ink = 0;
    // The range is half-open and clamped to the image: neighbouring bands never count a row twice,
    // and a null image gives 0, which the caller's check for more than zero ink then reports.
    for (int y = qMax(0, top); y < qMin(image.height(), bottom); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return ink;
}

// A cell is quoted when it holds the separator, a quote or a line break, and inner quotes are
// doubled: Uszczelka "O" becomes "Uszczelka ""O""". The break inside a quoted cell stays a bare
// \n, while records end with \r\n.
TEST(ReportExport, CsvQuotesWhatWouldBreakItsCells) {
    const QString csv = ExportCsv(partsList());
    EXPECT_EQ(csv, QStringLiteral("Stan części\r\n"
                                  "Kod;Nazwa;Ilość\r\n"
                                  "C-1;\"Śruba M6; ocynk\";120\r\n"
                                  "C-2;\"Uszczelka \"\"O\"\"\";4\r\n"
                                  "C-3;\"Pasek\nklinowy <A>\";2\r\n"
                                  "126\r\n"));
}

// Nothing is quoted here, so semicolons and quotes pass unchanged, but a line break inside a cell
// becomes a space; otherwise row C-3 would split into two lines.
TEST(ReportExport, TextSeparatesCellsByTabs) {
    const QString text = ExportText(partsList());
    EXPECT_EQ(text, QStringLiteral("Stan części\r\n"
                                   "Kod\tNazwa\tIlość\r\n"
                                   "C-1\tŚruba M6; ocynk\t120\r\n"
                                   "C-2\tUszczelka \"O\"\t4\r\n"
                                   "C-3\tPasek klinowy <A>\t2\r\n"
                                   "126\r\n"));
}

TEST(ReportExport, HtmlEscapesAndHeadsTheColumns) {
    const QString html = ExportHtml(partsList());
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Części &lt;magazyn&gt;</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><th>Kod</th><th>Nazwa</th><th>Ilość</th></tr>")));
    EXPECT_TRUE(html.contains(
        QStringLiteral("<tr><td>C-3</td><td>Pasek<br>klinowy &lt;A&gt;</td><td>2</td></tr>")));
    // The summary row holds just the cell that was printed, with no empty cells to move it under
    // its column; the CSV and text exports do the same.
    EXPECT_TRUE(html.contains(QStringLiteral("<tr><td>126</td></tr>")));
    // Page headers and footers are not part of the exported data.
    EXPECT_FALSE(html.contains(QStringLiteral("Firma")));
    EXPECT_FALSE(html.contains(QStringLiteral("Strona")));
}

// The extension picks the format regardless of case, as raport.TXT shows. CSV and text files must
// start with the UTF-8 byte order mark, EF BB BF, directly followed by the title.
TEST_F(PdfFixture, SavesByExtension) {
    const Document document = partsList();
    struct Case {
        QString name;
        QByteArray start;
    };
    const Case cases[] = {{"raport.csv",
                           "\xEF\xBB\xBF"
                           "Stan części"},
                          {"raport.TXT",
                           "\xEF\xBB\xBF"
                           "Stan części"},
                          {"raport.htm", "<!DOCTYPE html>"},
                          {"raport.pdf", "%PDF-"}};
    for (const Case& c : cases) {
        SaveDocumentAs(document, path(c.name));
        EXPECT_TRUE(readFile(path(c.name)).startsWith(c.start)) << c.name.toStdString();
    }
    // An unknown extension is refused before anything is written, hence the check below that no
    // raport.doc exists. A PDF aimed at a subfolder this test never creates must throw as well.
    EXPECT_THROW(SaveDocumentAs(document, path(QStringLiteral("raport.doc"))), ReportError);
    EXPECT_THROW(SavePdf(document, path(QStringLiteral("brak/raport.pdf"))), ReportError);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("raport.doc"))));
}

TEST_F(PdfFixture, PreviewShowsEveryPageAndSavesAndPrintsThroughItsButtons) {
    QList<QStringList> rows;
    for (int i = 1; i <= 120; ++i) {
        rows.append({QStringLiteral("Pozycja %1").arg(i)});
    }
    Report report;
    report.setJobTitle(QStringLiteral("Podgląd próbny"));
    report.setData(ReportData({"OPIS"}, rows));
    report.detail().field(QStringLiteral("OPIS"), 0, 0, 0);
    const Document document = report.layout();
    // With a single page the first and last page would coincide, and the navigation checks below
    // would prove nothing.
    ASSERT_GT(document.pageCount(), 1);

    const QString printed = path(QStringLiteral("z_podgladu.pdf"));
    zelmtest::ScriptedDialogs dialogs;
    // Queued now, run inside PreviewDocument below. The inner handlers are queued one at a time,
    // each just before the action that opens its dialog, so the order of these blocks matters.
    dialogs.next([&](QDialog* dialog) {
        auto* preview = qobject_cast<TReportPreview*>(dialog);
        // A failed ASSERT leaves only this handler, not the test body, which goes on after
        // PreviewDocument.
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Podgląd próbny"));
        EXPECT_EQ(preview->pvPodglad->pageCount(), document.pageCount());
        EXPECT_EQ(preview->edStrona->text(), QStringLiteral("1"));
        EXPECT_FALSE(preview->actPoprzednia->isEnabled());
        preview->actOstatnia->trigger();
        EXPECT_EQ(preview->pvPodglad->currentPage(), document.pageCount());
        EXPECT_EQ(preview->edStrona->text(), QString::number(document.pageCount()));
        EXPECT_FALSE(preview->actNastepna->isEnabled());
        preview->edStrona->setText(QStringLiteral("1"));
        // setText does not emit returnPressed, so the signal is sent by hand to stand for the
        // Enter key.
        emit preview->edStrona->returnPressed();
        EXPECT_EQ(preview->pvPodglad->currentPage(), 1);

        dialogs.next([&](QDialog* files) {
            ASSERT_NE(qobject_cast<QFileDialog*>(files), nullptr);
            qobject_cast<QFileDialog*>(files)->setDirectory(dir.path());
            qobject_cast<QFileDialog*>(files)->selectNameFilter(QStringLiteral("CSV (*.csv)"));
            // Typed by the user, without an extension: the chosen kind adds it.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The name belongs to the line edit in Qt's own file dialog; a native dialog has no
            // such child and the handler would stop here.
            ASSERT_NE(name, nullptr);
            name->setText(QStringLiteral("zapisany"));
            files->accept();
        });
        preview->actZapiszRaport->trigger();

        dialogs.next([&](QDialog* print) {
            ASSERT_NE(qobject_cast<QPrintDialog*>(print), nullptr);
            // done() ends the dialog, but the printing code resumes only after this handler
            // returns, so the PDF format and file name set below still apply to the job.
            print->done(QDialog::Accepted);
            QPrinter* printer = qobject_cast<QPrintDialog*>(print)->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(printed);
        });
        preview->actDrukuj->trigger();
        preview->actZamknij->trigger();
    });
    PreviewDocument(document);

    const QByteArray csv = readFile(path(QStringLiteral("zapisany.csv")));
    // The line end is part of the search, otherwise "Pozycja 10" would also satisfy the check for
    // row 1.
    EXPECT_TRUE(csv.contains("Pozycja 1\r\n"));
    EXPECT_TRUE(csv.contains("Pozycja 120\r\n"));
    const QStringList pages = reporttest::pdfPages(printed);
    ASSERT_EQ(pages.size(), document.pageCount());
    EXPECT_TRUE(pages.last().contains(QStringLiteral("Pozycja 120")));
}

TEST_F(PdfFixture, PrintDialogPrintsOnlyWhenAccepted) {
    const Document document = partsList();
    {
        // The inner scope destroys this ScriptedDialogs before the second one is created.
        zelmtest::ScriptedDialogs dialogs;
        dialogs.answer(QDialog::Rejected);
        EXPECT_FALSE(PrintWithDialog(document));
    }
    const QString target = path(QStringLiteral("wydruk.pdf"));
    zelmtest::ScriptedDialogs dialogs;
    dialogs.next([&](QDialog* dialog) {
        auto* print = qobject_cast<QPrintDialog*>(dialog);
        ASSERT_NE(print, nullptr);
        print->done(QDialog::Accepted);
        print->printer()->setOutputFormat(QPrinter::PdfFormat);
        print->printer()->setOutputFileName(target);
    });
    EXPECT_TRUE(PrintWithDialog(document));
    const QStringList pages = reporttest::pdfPages(target);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Uszczelka \"O\"")));
}

TEST_F(PdfFixture, BoldTextPrintsBoldOnThePageAndInThePdf) {
    // The same line in the print face, regular and bold, 10 mm apart.
    const QString line = QStringLiteral("Zakład Mechaniczny KRS: 0000123456");
    Report report;
    report.setMargins(10);
    report.setFont(TahomaFont(10));
    // With 10 mm margins the regular line falls in the strip from 10 to 20 mm of the page and the
    // bold one in the strip from 20 to 30 mm.
    report.title().text(line, 0, 0, 150);
    report.title().text(line, 0, 10, 150).bold();
    const Document document = report.layout();
    constexpr int dpi = 150;
    // At 150 dpi the strip borders at 10, 20 and 30 mm become pixel rows 59, 118 and 177.
    const auto px = [](double mm) { return qRound(mm * dpi / 25.4); };
    const auto compare = [&](const QImage& page, const char* where) {
        const int regular = inkBetween(page, px(10), px(20));
        const int bold = inkBetween(page, px(20), px(30));
        EXPECT_GT(regular, 0) << where;
        EXPECT_GT(bold, regular * 1.2) << where << ": regular " << regular << ", bold " << bold;
    };
    compare(document.pageImage(0, dpi), "page image");
    // The preview: the text lines are the first two runs of rows with much ink on its page
    // (the page's edge and shadow have little).
    TReportPreview preview(document);
    preview.resize(1000, 1400);
    preview.show();
    preview.pvPodglad->setZoomFactor(2);
    // The pages are rebuilt at the new zoom, and pending events must be processed before grab() so
    // that the picture shows them.
    preview.pvPodglad->updatePreview();
    QCoreApplication::processEvents();
    const QImage shown = preview.pvPodglad->grab().toImage();
    QVector<int> runs;
    // Adds up the ink of consecutive text rows; a blank or edge row closes the run. Rows with 0,
    // 90, 150, 0 dark pixels give one run of 240, which is kept, while 0, 40, 60, 0 gives 100,
    // which is dropped.
    int run = 0;
    for (int y = 0; y < shown.height(); ++y) {
        int ink = 0;
        for (int x = 0; x < shown.width(); ++x) {
            ink += qGray(shown.pixel(x, y)) < 110 ? 1 : 0;
        }
        // Rows dark across half the width are the page's edges and shadows, not text.
        if (ink > 0 && ink < shown.width() / 2) {
            run += ink;
        } else if (run > 0) {
            if (run > 200) {
                runs << run;
            }
            run = 0;
        }
    }
    ASSERT_GE(runs.size(), 2);
    // Rows are scanned from the top, so the first run is the regular line and the second the bold
    // one.
    EXPECT_GT(runs[1], runs[0] * 1.2) << "preview: regular " << runs[0] << ", bold " << runs[1];

    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    ASSERT_FALSE(tool.isEmpty()) << "pdftoppm is missing (poppler-utils)";
    SavePdf(document, path(QStringLiteral("gruby.pdf")));
    QProcess process;
    // The resolution must equal dpi, or the strips in compare would miss the lines. With
    // -singlefile the output is named exactly gruby.png, without a page number.
    process.start(tool, {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                         QStringLiteral("-singlefile"), path(QStringLiteral("gruby.pdf")),
                         path(QStringLiteral("gruby"))});
    ASSERT_TRUE(process.waitForFinished(30000));
    compare(QImage(path(QStringLiteral("gruby.png"))), "PDF");
}

}  // namespace
