#pragma once

#include <QDialog>
#include <QPrinter>

#include "platform/report/ReportDocument.h"

class QAction;
class QLabel;
class QLineEdit;
class QPrintPreviewWidget;

namespace platform::report {

// The preview of a laid-out report: its pages with moving between them and zooming, and
// the buttons that print it ("Drukuj", asking for a printer) and save it ("Zapisz raport",
// as PDF, CSV, HTM or TXT). Every dialog it opens goes through platform::ui::ShowModal.
// PreviewDocument (ReportOutput.h) shows it modally.
class TReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TReportPreview(const Document& document, QWidget* parent = nullptr);

    QPrintPreviewWidget* pvPodglad;
    QAction* actPierwsza;
    QAction* actPoprzednia;
    QLineEdit* edStrona;
    QLabel* laStron;
    QAction* actNastepna;
    QAction* actOstatnia;
    QAction* actPomniejsz;
    QAction* actPowieksz;
    QAction* actSzerokosc;
    QAction* actCalaStrona;
    QAction* actDrukuj;
    QAction* actZapiszRaport;
    QAction* actZamknij;

    void actDrukujClick();
    void actZapiszRaportClick();

private:
    void goToPage(int page);
    void previewChanged();
    void edStronaReturn();

    const Document& m_document;
    QPrinter m_printer;
};

}  // namespace platform::report
