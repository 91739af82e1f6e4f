#pragma once

#include <QDialog>
#include <QStringList>

#include "core/MainFormServices.h"
#include "core/TStringMap.h"
#include "platform/report/Report.h"

class QCheckBox;
class QTableWidget;
class TXDateTimePicker;
class TXEdit;

namespace platform::grid {
class TGridBase;
}
namespace platform::ui {
class TFlatButton;
}

// The options dialog of a grid report: title, procedure and form numbers, date and the
// five switches. "&Pokaż" shows the export hint once per settings file (ShowInfoOnce with
// "excel_raport") and accepts; "&Anuluj" rejects.
class TfrNazwaRaportu : public QDialog {
    Q_OBJECT
public:
    explicit TfrNazwaRaportu(QWidget* owner = nullptr);

    TXEdit* xedNazwaRap = nullptr;
    TXEdit* edProc = nullptr;
    TXEdit* edForm = nullptr;
    TXDateTimePicker* dtpData = nullptr;
    QCheckBox* cbDrukFirmy = nullptr;
    QCheckBox* cbWybrane = nullptr;
    QCheckBox* cbUwagi = nullptr;
    QCheckBox* cbPodpis = nullptr;
    QCheckBox* cbDokumentacja = nullptr;
    platform::ui::TFlatButton* sbOK = nullptr;
    platform::ui::TFlatButton* sbAnuluj = nullptr;

    void sbOKClick();
    void sbAnulujClick();

    // The 17 lines of the export hint.
    static QStringList ExportHintLines();
};

// Fills data from a TfrNazwaRaportu shown modally; true when confirmed.
bool AskReportOptionsDialog(core::ReportOptionsDialogData& data, QWidget* owner);

// A report laid out at run time from the visible columns of a grid: page header with the
// header lines and the company text, title with the costs or extra text, one heading and
// one field per visible column (widths in the grid's proportions), an optional remarks
// column and signature places by report kind. Landscape A4, 10 mm margins, Arial.
class TfrPrintReport {
public:
    TfrPrintReport();

    void BuildFromGrid(platform::grid::TGridBase* grid, bool allRows, bool remarksColumn,
                       bool signature, int kind, const QStringList* headerLines,
                       const core::TStringMap* options);
    // Whether the row (a record number from 1) prints.
    bool DetailBand1BeforePrint(int recNo) const;

    // Header lines joined as the report prints them: each non-empty one of the first three
    // followed by LF CR.
    static QString HeaderLinesText(const QStringList* lines);
    // Signature texts of a kind: right caption, left caption, left and right dotted line.
    static QStringList SignatureTexts(int kind);

    void SetReportTitle(const QString& title) { QuickRep1.setJobTitle(title); }
    void SetTitle(const QString& title);
    void SetCompany(const QString& company);
    platform::report::Document Prepare() const { return QuickRep1.layout(); }

    platform::report::Report QuickRep1;
    int ColumnCount = 0;

private:
    platform::grid::TGridBase* m_grid = nullptr;
    bool m_allRows = true;
};

// Builds the grid report of a request (the main window's layout service).
platform::report::Document BuildGridReport(const core::GridReportRequest& request);

// Shows a saved report: saved reports are PDF files, opened in the system's viewer.
class TfrReportPreview {
public:
    void LoadAndShow(const QString& fileName);
};

// Prints a string grid one row per band: column 0 and columnCount columns from firstColumn,
// bold top rows, bottom rows and left columns, "Strona " + page number at the bottom.
class TfrPrintStringGrid {
public:
    TfrPrintStringGrid();

    void BuildFromGrid(const QTableWidget* grid, int boldTopRows, int bottomRows,
                       int boldLeftColumns, int firstColumn, int columnCount);
    platform::report::Document Prepare() const { return qRep.layout(); }
    // The grid columns printed, in order.
    const QList<int>& PrintedColumns() const { return m_columns; }

    platform::report::Report qRep;

private:
    QList<int> m_columns;
    int m_boldTop = 0;
    int m_bottomRows = 0;
    int m_boldLeft = 0;
};
