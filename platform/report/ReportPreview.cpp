/*
 * Shows a laid-out report in a dialog: a tool bar above a QPrintPreviewWidget whose pages
 * PrintDocument paints onto a member printer set to the document's paper. Page moves from the
 * buttons and the number field pass through goToPage, which clamps them, and previewChanged then
 * copies the widget's state back to the field, the label and the buttons. Printing and saving
 * start again from the same document, not from the preview's pages, and a ReportError from either
 * becomes a warning box. The dialog holds the document by reference, so the document must outlive
 * it.
 */
#include "platform/report/ReportPreview.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/report/ReportError.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace platform::report {

namespace {

// The box lives on this function's stack, so ShowModal has to return only after the user has
// closed it. The details, here a ReportError's message, stand as informative text under the main
// sentence.
void showFailure(QWidget* parent, const QString& caption, const QString& text,
                 const QString& details) {
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    box.setInformativeText(details);
    ui::ShowModal(&box);
}

}  // namespace

TReportPreview::TReportPreview(const Document& document, QWidget* parent)
    : QDialog(parent), m_document(document), m_printer(QPrinter::HighResolution) {
    setObjectName(QStringLiteral("TReportPreview"));
    setWindowTitle(document.title().isEmpty() ? QStringLiteral("Podgląd wydruku")
                                              : document.title());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // A page readable at once within the smallest screen less its task bar (1366×768 less
    // 40, less the title bar); ShowModal bounds it to a smaller screen's available area.
    resize(1000, 680);
    // Has to precede the preview widget's first painting: the widget takes paper size and
    // orientation from this printer.
    SetupPrinter(m_printer, document);

    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbPodglad"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    const auto action = [this, bar](const char* name, const QString& text, const char* icon,
                                    bool withIcon) {
        auto* a = withIcon ? bar->addAction(platform::ui::Icon(QLatin1String(icon)), text)
                           : bar->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // The text serves as the tool tip too, so the four page buttons, whose text is cleared
        // further down, still tell what they do.
        a->setToolTip(text);
        return a;
    };
    actPierwsza = action("actPierwsza", QStringLiteral("Pierwsza strona"), "go-first", true);
    actPoprzednia =
        action("actPoprzednia", QStringLiteral("Poprzednia strona"), "go-previous", true);
    edStrona = new QLineEdit(bar);
    edStrona->setObjectName(QStringLiteral("edStrona"));
    // QLineEdit emits returnPressed only for input its validator accepts, so Enter on an empty
    // field or on 0 does nothing. qMax keeps the range valid (1 to 1) for a document without
    // pages.
    edStrona->setValidator(new QIntValidator(1, qMax(1, document.pageCount()), edStrona));
    edStrona->setAlignment(Qt::AlignRight);
    edStrona->setMaximumWidth(50);
    bar->addWidget(edStrona);
    laStron = new QLabel(bar);
    laStron->setObjectName(QStringLiteral("laStron"));
    bar->addWidget(laStron);
    actNastepna = action("actNastepna", QStringLiteral("Następna strona"), "go-next", true);
    actOstatnia = action("actOstatnia", QStringLiteral("Ostatnia strona"), "go-last", true);
    for (QAction* a : {actPierwsza, actPoprzednia, actNastepna, actOstatnia}) {
        // Moving between pages needs no words beside the arrows.
        a->setText(QString());
    }
    bar->addSeparator();
    actPomniejsz = action("actPomniejsz", QStringLiteral("Pomniejsz"), "zoom-out", false);
    actPowieksz = action("actPowieksz", QStringLiteral("Powiększ"), "zoom-in", false);
    actSzerokosc =
        action("actSzerokosc", QStringLiteral("Dopasuj do szerokości"), "zoom-original", false);
    actCalaStrona = action("actCalaStrona", QStringLiteral("Cała strona"), "zoom-fit-page", false);
    bar->addSeparator();
    actDrukuj = action("actDrukuj", QStringLiteral("Drukuj"), "document-print", false);
    actZapiszRaport =
        action("actZapiszRaport", QStringLiteral("Zapisz raport"), "document-save", true);
    bar->addSeparator();
    actZamknij = action("actZamknij", QStringLiteral("Zamknij"), "window-close", true);

    pvPodglad = new QPrintPreviewWidget(&m_printer, this);
    pvPodglad->setObjectName(QStringLiteral("pvPodglad"));
    pvPodglad->setZoomMode(QPrintPreviewWidget::FitToWidth);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(pvPodglad, 1);

    // The widget emits this whenever it needs the pages anew. The exception is caught inside the
    // lambda because Qt does not support exceptions passing through its signal code; the failure
    // goes to the log only.
    connect(pvPodglad, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        try {
            PrintDocument(m_document, *printer);
        } catch (const ReportError& error) {
            qWarning("%s", qPrintable(error.message()));
        }
    });
    connect(pvPodglad, &QPrintPreviewWidget::previewChanged, this, &TReportPreview::previewChanged);
    connect(actPierwsza, &QAction::triggered, this, [this] { goToPage(1); });
    connect(actPoprzednia, &QAction::triggered, this,
            [this] { goToPage(pvPodglad->currentPage() - 1); });
    connect(actNastepna, &QAction::triggered, this,
            [this] { goToPage(pvPodglad->currentPage() + 1); });
    connect(actOstatnia, &QAction::triggered, this, [this] { goToPage(pvPodglad->pageCount()); });
    connect(edStrona, &QLineEdit::returnPressed, this, &TReportPreview::edStronaReturn);
    connect(actPomniejsz, &QAction::triggered, this, [this] { pvPodglad->zoomOut(); });
    connect(actPowieksz, &QAction::triggered, this, [this] { pvPodglad->zoomIn(); });
    connect(actSzerokosc, &QAction::triggered, this, [this] { pvPodglad->fitToWidth(); });
    connect(actCalaStrona, &QAction::triggered, this, [this] { pvPodglad->fitInView(); });
    connect(actDrukuj, &QAction::triggered, this, &TReportPreview::actDrukujClick);
    connect(actZapiszRaport, &QAction::triggered, this, &TReportPreview::actZapiszRaportClick);
    connect(actZamknij, &QAction::triggered, this, &QDialog::reject);

    // Comes after the connections: it obtains the pages by emitting paintRequested, and the
    // previewChanged that follows gives the page field, the label and the buttons their first
    // state.
    pvPodglad->updatePreview();
}

// Callers may pass a page out of range: Previous on page 1 asks for 0 and gets 1, and page 9 of 5
// becomes 5. The inner qMax keeps the bounds in order while the widget has no pages. The explicit
// previewChanged rewrites the field even when the page stays the same and the widget has nothing
// to report.
void TReportPreview::goToPage(int page) {
    pvPodglad->setCurrentPage(qBound(1, page, qMax(1, pvPodglad->pageCount())));
    previewChanged();
}

// Runs both on the widget's signal and from goToPage. It only reads the widget and never sets its
// page, so the two cannot call each other endlessly. On page 1 of 1 all four page buttons are
// disabled.
void TReportPreview::previewChanged() {
    const int page = pvPodglad->currentPage();
    const int count = pvPodglad->pageCount();
    edStrona->setText(QString::number(page));
    laStron->setText(QStringLiteral(" / %1 ").arg(count));
    actPierwsza->setEnabled(page > 1);
    actPoprzednia->setEnabled(page > 1);
    actNastepna->setEnabled(page < count);
    actOstatnia->setEnabled(page < count);
}

// toInt gives 0 for text that is no number; the current page is then used, which puts its number
// back into the field.
void TReportPreview::edStronaReturn() {
    const int page = edStrona->text().toInt();
    goToPage(page >= 1 ? page : pvPodglad->currentPage());
}

// A cancelled printer dialog returns false, which needs no message; only a ReportError is shown.
void TReportPreview::actDrukujClick() {
    try {
        PrintWithDialog(m_document, this);
    } catch (const ReportError& error) {
        showFailure(this, QStringLiteral("Drukuj"), QStringLiteral("Nie można wydrukować raportu."),
                    error.message());
    }
}

void TReportPreview::actZapiszRaportClick() {
    // This list and suffixes run in parallel: the position of the chosen filter picks the
    // extension, so an entry added to one needs its partner at the same place in the other.
    static const QStringList filters{QStringLiteral("PDF (*.pdf)"), QStringLiteral("CSV (*.csv)"),
                                     QStringLiteral("HTM (*.htm *.html)"),
                                     QStringLiteral("TXT (*.txt)")};
    static const QStringList suffixes{QStringLiteral("pdf"), QStringLiteral("csv"),
                                      QStringLiteral("htm"), QStringLiteral("txt")};
    QFileDialog dialog(this, QStringLiteral("Zapisz raport"));
    dialog.setObjectName(QStringLiteral("sdZapiszRaport"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    QString path = dialog.selectedFiles().constFirst();
    if (QFileInfo(path).suffix().isEmpty()) {
        // A name typed without an extension gets that of the chosen filter: "raport" with the CSV
        // filter becomes "raport.csv". A filter not found gives -1, raised to 0, hence PDF. A name
        // with an extension stays as typed, and SaveDocumentAs chooses the format from it.
        const int kind = qMax(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
        path += QLatin1Char('.') + suffixes[kind];
    }
    try {
        SaveDocumentAs(m_document, path);
    } catch (const ReportError& error) {
        showFailure(this, QStringLiteral("Zapisz raport"),
                    QStringLiteral("Nie można zapisać raportu."), error.message());
    }
}

}  // namespace platform::report
