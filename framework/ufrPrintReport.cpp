/*
 * Turns grids into printable reports and asks the user for the options of such a print.
 * BuildGridReport creates a TfrPrintReport, fills its heading texts, lets BuildFromGrid copy the
 * cells and lay out the columns, and returns the prepared pages. The constructors create named,
 * empty items that later calls find by name and fill, so the names on both sides have to agree.
 * TfrPrintStringGrid does similar work for a plain table widget, in portrait and with bold edges.
 * Both builders scale the grid's pixel widths to the printable width of the page.
 */
#include "framework/ufrPrintReport.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <numeric>

#include "core/Connect.h"
#include "core/MainFormUnit.h"
#include "core/uLogApp.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/GridBase.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

using platform::report::Frame;
using platform::ui::winColor;

namespace {

// The report's screen units (pixels at 100 % zoom) in millimetres.
constexpr double kUnit = 25.4 / 96.0;
const QString kDots = QStringLiteral("....................................");

// Line breaks of the printed texts (CR, LF CR, CR LF) as the layout's line feeds.
QString printedText(QString text) {
    // The pairs go before the single CR: replacing CR first would turn one CR LF into two line
    // feeds and print an empty line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n\r"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Trailing breaks would only add blank height to items that stretch. HeaderLinesText ends its
    // lines with a break, so its last one is dropped here.
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    return text;
}

QString columnCaption(QString title) {
    // Drops one mark with its space: "Nazwa +" prints as "Nazwa", while "A+" stays whole.
    if (title.endsWith(QStringLiteral(" +")) || title.endsWith(QStringLiteral(" -")))
        title.chop(2);
    return title;
}

}  // namespace

// Options dialog.

TfrNazwaRaportu::TfrNazwaRaportu(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frNazwaRaportu"));
    setWindowTitle(QStringLiteral("Raport"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, winColor(15391696));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header =
        new platform::ui::THeaderLabel(QStringLiteral("Raport"), winColor(12093025), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(header);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setVerticalSpacing(4);
    int row = 0;
    // The helpers share the row counter by reference, so the order of the calls is the order on
    // screen. The label uses the current row and the edit, added last, moves the counter on.
    auto addEdit = [&](const QString& caption, const QString& name) {
        grid->addWidget(new QLabel(caption, this), row, 0);
        auto* edit = new TXEdit(this);
        edit->setObjectName(name);
        edit->setMinimumWidth(280);
        grid->addWidget(edit, row++, 1);
        return edit;
    };
    xedNazwaRap = addEdit(QStringLiteral("Tytuł raportu:"), QStringLiteral("xedNazwaRap"));
    edProc = addEdit(QStringLiteral("Numer procedury:"), QStringLiteral("edProc"));
    edForm = addEdit(QStringLiteral("Numer formularza:"), QStringLiteral("edForm"));
    grid->addWidget(new QLabel(QStringLiteral("Data:"), this), row, 0);
    dtpData = new TXDateTimePicker(this);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    // The tick tells whether the date is wanted; it is handed on apart from the date itself, which
    // is filled in either way.
    dtpData->setShowCheckBox(true);
    dtpData->setDisplayFormat(platform::db::shortDateFormat());
    dtpData->setDateTime(platform::clock::Now());
    dtpData->setChecked(true);
    grid->addWidget(dtpData, row++, 1, Qt::AlignLeft);
    auto addCheck = [&](const QString& caption, const QString& name) {
        auto* check = new QCheckBox(caption, this);
        check->setObjectName(name);
        grid->addWidget(check, row++, 0, 1, 2);
        return check;
    };
    cbDrukFirmy =
        addCheck(QStringLiteral("Umieść na wydruku dane firmy"), QStringLiteral("cbDrukFirmy"));
    cbWybrane =
        addCheck(QStringLiteral("Drukuj tylko zaznaczone wiersze"), QStringLiteral("cbWybrane"));
    cbUwagi = addCheck(QStringLiteral("Drukuj kolumnę \"uwagi\" "), QStringLiteral("cbUwagi"));
    cbPodpis = addCheck(QStringLiteral("Drukuj miejsce na podpis"), QStringLiteral("cbPodpis"));
    cbDokumentacja = addCheck(QStringLiteral("Dodaj raport do drzewka raportów"),
                              QStringLiteral("cbDokumentacja"));
    layout->addLayout(grid, 1);

    auto* bar = new platform::ui::TButtonBar(winColor(9988927), 35, this);
    bar->setObjectName(QStringLiteral("pnlButtons"));
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Pokaż"),
                          platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(bar);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrNazwaRaportu::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrNazwaRaportu::sbAnulujClick);
}

QStringList TfrNazwaRaportu::ExportHintLines() {
    return {
        QStringLiteral("Eksport raportu do programu MS Excel"),
        QString(),
        QStringLiteral("Aby wyeksportować raport do programu Excel należy na podglądzie wydruku "
                       "nacisnąć ikonkę \"Zapisz raport\". Następnie w okienku zapisu jako typ "
                       "pliku wybrać jeden z formatów: CSV, HTM, TXT i zapisać plik pod żądaną "
                       "nazwą."),
        QString(),
        QStringLiteral("Pliki zapisane w postaci *.txt, *.csv lub *.htm można otworzyć i "
                       "przetwarzać w programie MS Excel."),
        QString(),
        QStringLiteral("Np. aby wyeksportowany plik .CSV otworzyć w programie MS Excel należy "
                       "uruchomić program MS Excel, otworzyć nowy arkusz i w zależności od "
                       "wersji programu:"),
        QString(),
        QStringLiteral("1. MS Office 2000:"),
        QStringLiteral("- z menu górnego wybrać Dane > Pobierz dane zewnętrzne > Importuj plik "
                       "tekstowy"),
        QStringLiteral("- następnie należy wybrać opcję plik z separatorami"),
        QStringLiteral("- wybrać separator: tabulator."),
        QString(),
        QStringLiteral("2. MS Office 2003:"),
        QStringLiteral("- z menu górnego wybrać Dane > Importuj dane zewnętrzne > Importuj dane"),
        QStringLiteral("- następnie wybrać opcję plik rozdzielany"),
        QStringLiteral("- wybrać ograniczniki: tabulator."),
    };
}

void TfrNazwaRaportu::sbOKClick() {
    // The hint depends on the main form; without one, OK just accepts the dialog.
    if (core::MainForm)
        core::MainForm->ShowInfoOnce(QStringLiteral("excel_raport"), ExportHintLines());
    done(QDialog::Accepted);
}

void TfrNazwaRaportu::sbAnulujClick() {
    done(QDialog::Rejected);
}

bool AskReportOptionsDialog(core::ReportOptionsDialogData& data, QWidget* owner) {
    TfrNazwaRaportu dialog(owner);
    // Only the title is taken from the caller; the other fields start as the dialog's constructor
    // sets them.
    dialog.xedNazwaRap->setText(data.title);
    const bool ok = platform::ui::ShowModal(&dialog) == QDialog::Accepted;
    // Written before the result is tested, so this field changes even when the dialog is
    // cancelled. The others keep the caller's values then.
    data.selectedOnly = dialog.cbWybrane->isChecked();
    if (!ok)
        return false;
    data.title = dialog.xedNazwaRap->text();
    data.procedureNo = dialog.edProc->text();
    data.formNo = dialog.edForm->text();
    data.dateTicked = dialog.dtpData->isChecked();
    data.date = dialog.dtpData->date();
    data.companyData = dialog.cbDrukFirmy->isChecked();
    data.remarksColumn = dialog.cbUwagi->isChecked();
    data.signature = dialog.cbPodpis->isChecked();
    data.addToReports = dialog.cbDokumentacja->isChecked();
    return true;
}

// Grid report.

TfrPrintReport::TfrPrintReport() {
    QuickRep1.setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Landscape)
        .setMargins(10)
        .setFont(QFont(QStringLiteral("Arial"), 8));
    // Read only after size, orientation and margins are set, since the printable width follows
    // from them. The positions below that are fractions of 1047 scale a layout 1047 units wide to
    // it.
    const double width = QuickRep1.printableSize().width();
    auto& ph = QuickRep1.pageHeader();
    ph.setPrintOnFirstPage(true);
    // Widths in screen units become millimetres through kUnit: 448 units are about 118.5 mm. The
    // text stays empty until BuildFromGrid fills it with the header lines.
    ph.text(QString(), 0, 0, 448 * kUnit)
        .name(QStringLiteral("qrlaProc"))
        .size(8)
        .bold()
        .wrap()
        .stretch();
    ph.text(QString(), 832 * width / 1047, 0, 209 * kUnit)
        .name(QStringLiteral("qlaFirma"))
        .size(8)
        .bold()
        .wrap()
        .stretch();
    auto& title = QuickRep1.title();
    title.setFrame(Frame::bottomLine());
    title.text(QString(), 0, 1, 600 * kUnit)
        .name(QStringLiteral("qlaTitle"))
        .size(10)
        .bold()
        .wrap()
        .stretch()
        .center();
    // Begins 8 units to the right of where the title ends (600) and reaches to 1041 units, so the
    // two texts can stretch downwards side by side without overlapping.
    title.text(QString(), 608 * kUnit, 1, 433 * kUnit)
        .name(QStringLiteral("qrlaKoszty"))
        .size(8)
        .bold()
        .wrap()
        .stretch();
    QuickRep1.columnHeader().setHeight(21 * kUnit).setFrame(Frame::bottomLine(2 * kUnit));
    QuickRep1.detail().setHeight(19 * kUnit).setFrame(Frame::bottomLine());
    QuickRep1.summary().setHeight(104 * kUnit);
}

void TfrPrintReport::SetTitle(const QString& title) {
    // The item is used without a null test, so the constructor has to go on creating one of
    // exactly this name in the title band.
    QuickRep1.title().item(QStringLiteral("qlaTitle"))->text = title;
}

void TfrPrintReport::SetCompany(const QString& company) {
    QuickRep1.pageHeader().item(QStringLiteral("qlaFirma"))->text = printedText(company);
}

// Joins up to the first three lines and leaves out empty ones: "A", "", "C", "D" gives A and C, as
// D is the fourth. A missing list gives an empty text.
QString TfrPrintReport::HeaderLinesText(const QStringList* lines) {
    QString text;
    if (!lines)
        return text;
    for (int i = 0; i < qMin(3, static_cast<int>(lines->size())); ++i)
        if (!lines->at(i).isEmpty())
            text += lines->at(i) + QStringLiteral("\n\r");
    return text;
}

// The four places are fixed: caption on the right, caption on the left, dots on the left, dots on
// the right. BuildFromGrid reads all four by index, so a kind without signatures still has to
// return four empty texts. Only kind 3 fills both sides.
QStringList TfrPrintReport::SignatureTexts(int kind) {
    switch (kind) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
            return {QStringLiteral("(Podpis)"), QString(), QString(), kDots};
        case 3:
            return {QStringLiteral("(Podpis osoby zatwierdzającej naprawę)"),
                    QStringLiteral("(Podpis osoby wykonującej naprawę)"), kDots, kDots};
        case 8:
            return {QStringLiteral("(sporządził)"), QString(), QString(), kDots};
        default:
            return {QString(), QString(), QString(), QString()};
    }
}

// Copies the visible columns as text, then rebuilds the heading, detail and summary items to
// match. It can be called again, because the old items are cleared first. The grid is kept by
// pointer for the row filter and has to live until the report is prepared. Without a grid there
// are no columns and no rows.
void TfrPrintReport::BuildFromGrid(platform::grid::TGridBase* grid, bool allRows,
                                   bool remarksColumn, bool signature, int kind,
                                   const QStringList* headerLines,
                                   const core::TStringMap* options) {
    m_allRows = allRows;
    m_grid = grid;
    // Grid positions of the visible columns. The index in this list names the field: with
    // positions 0, 2 and 3 visible, F1 is the grid's column 2.
    QList<int> places;
    int sum = 0;
    if (grid) {
        for (int place = 0; place < grid->ColumnCount(); ++place) {
            if (!grid->ColumnVisible(place))
                continue;
            places << place;
            sum += grid->ColumnWidth(place);
        }
    }
    ColumnCount = static_cast<int>(places.size());
    // Widens the total by a fifth to make room for the remarks: widths adding up to 1000 count as
    // 1200, so the grid's columns ask for five sixths of the band and a sixth is left.
    if (remarksColumn)
        sum = static_cast<int>(sum + sum * 0.2);
    const double bandWidth = QuickRep1.printableSize().width();
    // With no visible width the scale is 0, which avoids a division by zero.
    const float scale = sum > 0 ? static_cast<float>(bandWidth / sum) : 0.0f;

    QStringList fields;
    for (int i = 0; i < places.size(); ++i)
        fields << QStringLiteral("F%1").arg(i);
    QList<QStringList> rows;
    if (grid) {
        // The grid counts its records from 1, the report its rows from 0.
        for (int recNo = 1; recNo <= grid->RecordCount(); ++recNo) {
            QStringList row;
            // As the grid shows it: amounts keep their display format ("0.00").
            for (int place : places)
                row << grid->CellText(recNo, place);
            rows << row;
        }
    }
    QuickRep1.setData(platform::report::ReportData(fields, rows));
    // All records go into the data and unselected ones are held back only here. Row and record
    // number thus stay one apart; copying just the selected rows would make the filter ask about
    // the wrong records.
    QuickRep1.setRowFilter([this](const platform::report::ReportData&, int row) {
        return DetailBand1BeforePrint(row + 1);
    });

    auto& heads = QuickRep1.columnHeader();
    auto& detail = QuickRep1.detail();
    // Without this a second build would print its columns over those of the first.
    heads.items().clear();
    detail.items().clear();
    // The grid's widths in proportion, the words and values whole where the page has room.
    QFont cellFont = QuickRep1.font();
    // Has to match the size given to the heading and detail items below, otherwise the widths
    // would be measured for another font.
    cellFont.setPointSizeF(8);
    QFont headFont = cellFont;
    headFont.setBold(true);
    QList<platform::report::ListColumn> columns;
    for (int i = 0; i < places.size(); ++i) {
        platform::report::ListColumn column;
        column.title = columnCaption(grid->ColumnTitle(places.at(i)));
        column.asked = grid->ColumnWidth(places.at(i)) * static_cast<double>(scale);
        for (const QStringList& row : rows)
            column.cells << row.at(i);
        columns << column;
    }
    // The room to share out is the sum of the asked widths, not the whole band, so the part kept
    // for the remarks is not given to the other columns.
    double columnsWidth = 0;
    for (const platform::report::ListColumn& column : columns)
        columnsWidth += column.asked;
    const QVector<double> widths =
        platform::report::FitListColumns(columns, headFont, cellFont, columnsWidth);
    double x = 0;
    for (int i = 0; i < places.size(); ++i) {
        // Cut to hundredths for the item only, so 12.3456 becomes 12.34. The running x keeps its
        // full value, so the cuts do not add up across the columns.
        const double left = static_cast<int>(x * 100) / 100.0;
        const double width = static_cast<int>(widths[i] * 100) / 100.0;
        heads.text(columnCaption(grid->ColumnTitle(places.at(i))), left, 0, width)
            .name(QStringLiteral("head%1").arg(i))
            .size(8)
            .bold()
            .wrap()
            .stretch();
        // Uses the same left edge and width as the heading above, which keeps values and captions
        // aligned.
        detail.field(fields.at(i), left, 0, width)
            .name(QStringLiteral("field%1").arg(i))
            .size(8)
            .wrap()
            .stretch();
        x += widths[i];
    }
    // Takes what the columns have left of the band. Only the heading gets an item; the rows have
    // no field there, so that space stays blank.
    if (remarksColumn)
        heads.text(QStringLiteral("Dodatkowe uwagi"), x, 0, bandWidth - x)
            .name(QStringLiteral("qlaDodUwagi"))
            .size(8)
            .bold();

    QuickRep1.pageHeader().item(QStringLiteral("qrlaProc"))->text =
        printedText(HeaderLinesText(headerLines));

    auto& summary = QuickRep1.summary();
    // Cleared even when no signature is wanted, so one from an earlier build does not remain. The
    // band's height comes from the constructor and does not change.
    summary.items().clear();
    if (signature) {
        const QStringList s = SignatureTexts(kind);
        // Both sides are fractions of the band. On a 277 mm band the right block starts at about
        // 209.5 mm and the left one at about 19 mm, each 32 mm wide. The dots stand 20 units down
        // and their captions 40, so each caption is under its line.
        const double right = 792 * bandWidth / 1047;
        const double left = 72 * bandWidth / 1047;
        summary.text(s.at(2), left, 20 * kUnit, 121 * kUnit)
            .name(QStringLiteral("QRLabel1"))
            .size(10)
            .center();
        summary.text(s.at(3), right, 20 * kUnit, 121 * kUnit)
            .name(QStringLiteral("QRLabel2"))
            .size(10)
            .center();
        summary.text(s.at(1), left, 40 * kUnit, 121 * kUnit, 25 * kUnit)
            .name(QStringLiteral("qlaPodpis1"))
            .size(6)
            .center()
            .wrap();
        summary.text(s.at(0), right, 40 * kUnit, 121 * kUnit, 25 * kUnit)
            .name(QStringLiteral("qlaPodpis2"))
            .size(6)
            .center()
            .wrap();
    }

    QString costs = kind == 7 && core::MainForm ? core::MainForm->CostsPrintText : QString();
    const QString extra = core::PeekMapValue(options, QStringLiteral("ADD_PRINT_TEXT"));
    // An extra text replaces the costs text rather than adding to it, and does so for any kind,
    // not just 7.
    if (options && !extra.isEmpty())
        costs = extra;
    // Assigned even when empty, so that a text from an earlier build is cleared.
    QuickRep1.title().item(QStringLiteral("qrlaKoszty"))->text = printedText(costs);
}

// Takes the grid's record number, counted from 1. With all rows wanted the grid is not asked;
// otherwise a missing grid or an unselected record keeps the row out.
bool TfrPrintReport::DetailBand1BeforePrint(int recNo) const {
    return m_allRows || (m_grid && m_grid->IsRecordSelected(recNo));
}

platform::report::Document BuildGridReport(const core::GridReportRequest& request) {
    TfrPrintReport report;
    report.SetReportTitle(request.reportTitle);
    report.SetTitle(request.titleText);
    report.SetCompany(request.companyText);
    report.BuildFromGrid(request.grid, request.allRows, request.remarksColumn, request.signature,
                         request.kind, &request.headerLines, request.options);
    // Prepared while the report still exists: its row filter points to this local object and asks
    // the request's grid which records are selected.
    return report.Prepare();
}

void TfrReportPreview::LoadAndShow(const QString& fileName) {
    if (core::MainForm)
        core::MainForm->PreviewSavedReport(fileName);
    else
        core::ShellOpen(fileName);
}

// String grid.

TfrPrintStringGrid::TfrPrintStringGrid() {
    qRep.setJobTitle(QStringLiteral("Podgląd wydruku"))
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(10)
        .setFont(QFont(QStringLiteral("Arial"), 7));
    qRep.title().text(QString(), 0, 0, 0).name(QStringLiteral("qrlaTytul")).size(10);
    qRep.detail().setHeight(12 * kUnit).setFrame(Frame::topLine());
    qRep.pageFooter()
        .pageNumber(0, 0, 0, QStringLiteral("Strona %1"))
        .name(QStringLiteral("qrlaStrona"))
        .size(6)
        .center();
}

// Prints column 0 followed by a run of columns from firstColumn. The bold settings are stored in
// members because they are applied later, row by row, while the report is laid out.
void TfrPrintStringGrid::BuildFromGrid(const QTableWidget* grid, int boldTopRows, int bottomRows,
                                       int boldLeftColumns, int firstColumn, int columnCount) {
    m_boldTop = boldTopRows;
    m_bottomRows = bottomRows;
    m_boldLeft = boldLeftColumns;
    m_columns.clear();
    if (!grid)
        return;
    // Column 0 is already placed first, so a start of 0 or less moves to 1 and does not print it
    // twice.
    const int first = firstColumn <= 0 ? 1 : firstColumn;
    // The one added is for column 0. With firstColumn 4 and columnCount 3 on a table of ten
    // columns the list becomes 0, 4, 5, 6; the table's last column ends the run early.
    const int printed = columnCount > 0 ? columnCount + 1 : grid->columnCount();
    m_columns << 0;
    for (int c = first; c < grid->columnCount() && m_columns.size() < printed; ++c)
        m_columns << c;

    int total = 0;
    // A range given by both start and count is stretched to fill the band. Otherwise the whole
    // table sets the scale: of ten equal columns, a range of three from column 4 gives each
    // printed column a quarter of the band, while a count of three alone gives each a tenth.
    if (columnCount > 0 && firstColumn > 0) {
        for (int c : m_columns)
            total += grid->columnWidth(c);
    } else {
        for (int c = 0; c < grid->columnCount(); ++c)
            total += grid->columnWidth(c);
    }
    const double bandWidth = qRep.printableSize().width();
    const float scale = total > 0 ? static_cast<float>(bandWidth / total) : 0.0f;

    QStringList fields;
    for (int j = 0; j < m_columns.size(); ++j)
        fields << QStringLiteral("C%1").arg(j);
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c : m_columns) {
            const QTableWidgetItem* item = grid->item(r, c);
            // A table widget has no item for a cell that was never set; such a cell prints empty,
            // and the row keeps its full number of values.
            row << (item ? item->text() : QString());
        }
        rows << row;
    }
    qRep.setData(platform::report::ReportData(fields, rows));
    auto& band = qRep.detail();
    band.items().clear();
    double x = 0;
    for (int j = 0; j < m_columns.size(); ++j) {
        const int w = grid->columnWidth(m_columns.at(j));
        // The offset x is summed in the grid's pixels and scaled only here, so cutting to
        // hundredths does not shift the later columns further and further.
        band.field(fields.at(j), static_cast<int>(x * scale * 100) / 100.0, 0,
                   static_cast<int>(w * scale * 100) / 100.0)
            .name(QStringLiteral("cell%1").arg(j))
            .size(7)
            .wrap()
            .stretch();
        x += w;
    }
    const int rowCount = static_cast<int>(rows.size());
    // The row count is captured by value because the rows are local to this method. The members
    // are read through this, so the object has to outlive the layout.
    band.setBeforePrint([this, rowCount](platform::report::BandContext& ctx) {
        const int r = ctx.row();
        for (int j = 0; j < m_columns.size(); ++j) {
            // The flag is assigned for every cell, also when false, because the same items serve
            // the next row. Rows count from 0, so boldTopRows 2 marks rows 0 and 1. The left limit
            // counts printed places, not table columns: with 0, 4, 5 printed, a limit of 2 marks 0
            // and 4.
            if (platform::report::Item* item = ctx.item(QStringLiteral("cell%1").arg(j)))
                item->bold = r < m_boldTop || r > rowCount - m_bottomRows || j < m_boldLeft;
        }
        return true;
    });
}
