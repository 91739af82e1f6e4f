// The main window's print, export, company-data, mail and small helper services.
#include "core/MainFormServices.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>
#include <stdexcept>

#include "core/CompanyData.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/TextLines.h"
#include "core/WaitFormUnit.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "core/ufrPopup.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"
#include "platform/grid/GridBase.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/ModalSeam.h"

namespace core {

// One instance, built on the first call and handed out by reference, so a slot set at start-up is
// seen by all the services below.
PrintServiceSlots& PrintServices() {
    static PrintServiceSlots services;
    return services;
}

void ShowPrintPreview(const platform::report::Document& document, QWidget* parent) {
    if (PrintServices().Preview)
        PrintServices().Preview(document, parent);
    else
        platform::report::PreviewDocument(document, parent);
}

QString ReportTimeStamp(const QDateTime& time) {
    return time.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"));
}

namespace {

const QString kReportTree = QStringLiteral("db/raporty.txt");
const QString kRootLine = QStringLiteral("Raporty###@@@2");
const QString kVatMixed = QStringLiteral("Różne stawki");

platform::files::TIniFile settings() {
    return platform::files::TIniFile(ProgramPath(SettingsFile));
}

// A number typed with the system decimal separator; throws on a text that is no number.
double toDouble(const QString& text) {
    QString t = text.trimmed();
    t.replace(platform::db::decimalSeparator(), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        throw std::invalid_argument(
            QStringLiteral("'%1' nie jest poprawną wartością liczbową").arg(text).toStdString());
    return value;
}

QString systemNumber(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    text.replace(QLatin1Char('.'), platform::db::decimalSeparator());
    return text;
}

}  // namespace

const QString ExportFailedMessage = QStringLiteral("Nie można wyeksportować danych.");

// A non-empty Notice marks a list that was cut short or not read. The result true means the user
// has been told and the caller must stop; a null grid or a whole list gives false without a
// message.
bool TellListNotWhole(const platform::grid::TGridBase* grid, const QString& lead) {
    if (!grid || grid->Notice().isEmpty())
        return false;
    ShowAlert(AlertError, lead + QLatin1Char('\n') + grid->Notice() +
                              QStringLiteral("\nWczytaj listę ponownie i spróbuj jeszcze raz."));
    return true;
}

// Grid report.

int TMainForm::PrintGrid(platform::grid::TGridBase* grid, const QString& title, int kind,
                         TStringMap* options) {
    // The last argument puts the title into the options map, from where the options dialog takes
    // its start text.
    return AskAndPrintGrid(grid, title, kind, options, true);
}

// Asks for the options, lets the caller add its values through beforePrint, then hands over to
// PrintGridReport. The result is 0 on every path, so it tells nothing about success or cancelling.
int TMainForm::AskAndPrintGrid(platform::grid::TGridBase* grid, const QString& reportTitle,
                               int kind, TStringMap* options, bool titleAsOption,
                               const std::function<void(bool, TStringMap&)>& beforePrint) {
    try {
        QStringList headerLines;
        TStringMap local;
        // Without a caller's map a local one stands in, so the title, the extra text and
        // beforePrint have somewhere to write. It lives until PrintGridReport has returned, which
        // the pointer kept in the request relies on.
        TStringMap* map = options ? options : &local;
        // Must be set before the dialog is asked for, because AskReportOptions lets a non-empty
        // TYTUL replace the title chosen by kind.
        if (titleAsOption)
            (*map)[QStringLiteral("TYTUL")] = reportTitle;
        bool companyData = false, allRows = true, remarks = false, signature = false,
             addToReports = false;
        const QString titleText = AskReportOptions(companyData, allRows, remarks, signature, kind,
                                                   addToReports, &headerLines, map);
        // Cancelling is recognised by this special title alone; the flags are not usable as an
        // answer then, as some keep the values they had before the call.
        if (titleText == ReportCancelled)
            return 0;
        const QString companyText = companyData ? GetCompanyHeader() : QStringLiteral(" ");
        const QString selText = PeekMapValue(map, QStringLiteral("ADD_PRINT_TEXT_SEL"));
        // The caller may supply a second text for a print of marked rows; it replaces the ordinary
        // one only when it is not empty.
        if (!allRows && !selText.isEmpty())
            (*map)[QStringLiteral("ADD_PRINT_TEXT")] = selText;
        if (beforePrint) {
            // What it reads for the report (the totals under a list) not read (told): no
            // report with zeros or blanks in their place.
            const DatabaseFailureMark failures;
            beforePrint(allRows, *map);
            if (failures.failed())
                return 0;
        }
        PrintGridReport(grid, reportTitle, titleText, companyText, allRows, remarks, signature,
                        kind, addToReports, &headerLines, map);
    } catch (const std::exception& e) {
        // ShowDatabaseError returns false for an error it does not handle as the database's; only
        // then is the general message with its code shown, so the user gets one message and not
        // two.
        const QString lead = QStringLiteral("Wystąpił błąd - nie można pokazać podglądu wydruku!");
        if (!ShowDatabaseError(e, lead))
            ShowAlert(AlertError, lead, QStringLiteral("[PRZ0001] ") + QString::fromUtf8(e.what()));
    }
    return 0;
}

// Fills the dialog data, shows the dialog through its slot and copies the answers out. The return
// value is the edited title, or ReportCancelled. On cancel remarksColumn, signature, addToReports
// and headerLines are left untouched.
QString TMainForm::AskReportOptions(bool& companyData, bool& allRows, bool& remarksColumn,
                                    bool& signature, int kind, bool& addToReports,
                                    QStringList* headerLines, TStringMap* options) {
    ReportOptionsDialogData data;
    data.date = platform::clock::Today();
    static const QStringList titles = {
        QString(),
        QStringLiteral("Maszyny"),
        QStringLiteral("Pracownicy"),
        QStringLiteral("Naprawy"),
        QStringLiteral("Wypadki"),
        QStringLiteral("Przeglądy"),
        QStringLiteral("Powiadomienia"),
        QStringLiteral("Koszty"),
    };
    // The kind is the index into the list: 3 starts with "Naprawy", 0 with a blank title. Kind 8
    // lies just past the end and gets a title with today's date, and other values leave it blank.
    if (kind >= 0 && kind < titles.size())
        data.title = titles.at(kind);
    else if (kind == 8)
        data.title = QStringLiteral("Stan magazynu na dzień ") +
                     platform::clock::Today().toString(platform::db::shortDateFormat());
    const QString preset = PeekMapValue(options, QStringLiteral("TYTUL"));
    if (options && !preset.isEmpty())
        data.title = preset;

    // An unset slot counts as a cancelled dialog, so nothing is printed.
    const bool ok =
        PrintServices().AskReportOptions && PrintServices().AskReportOptions(data, this);
    // Set before the cancel check, so allRows is written on both paths, unlike most of the other
    // flags.
    allRows = !data.selectedOnly;
    if (!ok) {
        companyData = false;
        return ReportCancelled;
    }
    companyData = data.companyData;
    remarksColumn = data.remarksColumn;
    signature = data.signature;
    addToReports = data.addToReports;
    // Three lines are appended each time, in the order procedure, form, date. A missing entry
    // becomes an empty line instead of being left out, so the other two keep their positions.
    if (headerLines) {
        const QString proc = data.procedureNo.trimmed();
        const QString form = data.formNo.trimmed();
        *headerLines << (proc.isEmpty() ? QString() : QStringLiteral("Numer procedury: ") + proc);
        *headerLines << (form.isEmpty() ? QString() : QStringLiteral("Numer formularza: ") + form);
        *headerLines << (data.dateTicked ? QStringLiteral("Data: ") +
                                               data.date.toString(platform::db::shortDateFormat())
                                         : QString());
    }
    return data.title;
}

void TMainForm::PrintGridReport(platform::grid::TGridBase* grid, const QString& reportTitle,
                                const QString& titleText, const QString& companyText, bool allRows,
                                bool remarksColumn, bool signature, int kind, bool addToReports,
                                QStringList* headerLines, TStringMap* options) {
    // A report of the whole list is not made of a list cut short or not read (its cause was
    // told then); the marked rows of one are whole rows and may be printed.
    if (allRows && TellListNotWhole(grid, QStringLiteral("Nie można pokazać wydruku")))
        return;
    // Paired with EnableControls at the end. The method has no return between the two, and
    // standard exceptions are caught on the way, so the grid gets its controls back after a failed
    // report as well.
    if (grid)
        grid->DisableControls();
    try {
        // Thrown inside the try so that a missing report builder is told by the same message as a
        // report that failed to build.
        if (!PrintServices().BuildGridReport)
            throw std::runtime_error("Brak modułu wydruków");
        GridReportRequest request;
        request.grid = grid;
        request.reportTitle = reportTitle;
        request.titleText = titleText;
        request.companyText = companyText;
        request.allRows = allRows;
        request.remarksColumn = remarksColumn;
        request.signature = signature;
        request.kind = kind;
        if (headerLines)
            request.headerLines = *headerLines;
        request.options = options;
        // The report reads the rest of the grid's list: a list that could not be read to its
        // end is neither saved nor shown as if it were whole (the cause told).
        const DatabaseFailureMark failures;
        // The failure mark has to exist before this call, since it is the building that reads the
        // remaining rows; a mark set afterwards would miss their failure.
        const platform::report::Document document = PrintServices().BuildGridReport(request);
        // tellIfFailed both shows the cause and answers true on a failure, so whole is false
        // exactly when the user has already been told.
        const bool whole = !failures.tellIfFailed();

        if (whole && addToReports && titleText != ReportCancelled) {
            const QString tree = ProgramPath(kReportTree);
            // Brings an old tree file into the new form before a line is added. A new-style line
            // appended to an old file would later be converted as if it were old and come out
            // damaged.
            ConvertReportList(tree);
            const QString saved = QStringLiteral("reports/raport") +
                                  ReportTimeStamp(platform::clock::Now()) + QStringLiteral(".pdf");
            // This try has its own handler, so a PDF or tree file that cannot be written is told
            // but the preview still follows. The PDF comes first: if saving it throws, no line
            // pointing to it is added.
            try {
                platform::report::SavePdf(document, ProgramFolder() + saved);
                // The typed title is encoded, so that marks in it cannot break the tree.
                AppendLineLocked(tree, kRootLine,
                                 EncodeTreeNode(titleText, ProgramFolder() + saved, 6));
            } catch (const std::exception& e) {
                ShowAlert(AlertError, QStringLiteral("Nie można zapisać raportu wydruku"),
                          QStringLiteral("[ZELM0002] ") + QString::fromUtf8(e.what()));
            }
        }
        if (whole)
            ShowPrintPreview(document, this);
    } catch (const std::exception& e) {
        const QString lead = QStringLiteral("Nie można pokazać wydruku");
        if (!ShowDatabaseError(e, lead))
            ShowAlert(AlertError, lead,
                      QStringLiteral("[ZELM0001] ") + QString::fromUtf8(e.what()));
    }
    if (grid)
        grid->EnableControls();
}

// Rewrites an old report list once. The new root line contains "###", which makes the next call
// stop at the check on the first line, so paths are not prefixed twice. A missing or empty file is
// left alone, and the result is 1 on every path.
int TMainForm::ConvertReportList(const QString& fileName) {
    if (!QFileInfo::exists(fileName))
        return 1;
    QStringList lines = ReadTextLines(fileName);
    if (lines.isEmpty() || lines.first().contains(QStringLiteral("###")))
        return 1;
    lines[0] = kRootLine;
    for (int i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        int start = 0;
        // Only the leading white space is dropped; the single tab put in front later makes each
        // entry a direct child of the root, however deep it stood before.
        while (start < line.size() && line.at(start).isSpace())
            ++start;
        line = line.mid(start);
        // The first "#" parts name from path: "  Naprawy#reports/a.pdf" becomes a tab, then
        // "Naprawy###", the program folder, "reports/a.pdf" and "@@@6". A line without "#" is
        // taken as a path with an empty name.
        const int hash = line.indexOf(QLatin1Char('#'));
        const QString name = hash < 0 ? QString() : line.left(hash);
        const QString path = hash < 0 ? line : line.mid(hash + 1);
        lines[i] = QStringLiteral("\t") + name + QStringLiteral("###") + ProgramFolder() + path +
                   QStringLiteral("@@@6");
    }
    try {
        WriteTextLines(fileName, lines);
    } catch (const std::exception&) {
        // Left as it was; the caller's save reports the tree file.
    }
    return 1;
}

void TMainForm::PreviewSavedReport(const QString& fileName) {
    QString path = fileName;
    // Lines written before reports were PDF files name the engine's ".qrp".
    if (path.endsWith(QStringLiteral(".qrp"), Qt::CaseInsensitive))
        path = path.left(path.size() - 4) + QStringLiteral(".pdf");
    ShellOpen(path);
}

// List-grid print and Excel exports.

int TMainForm::AskPrintOptions(QWidget* owner, TStringMap* params,
                               const std::map<QString, QObject*>* objects) {
    // Gives the same 0 as a cancelled dialog, so callers need no separate case for an unset slot
    // or a null map.
    if (!PrintServices().AskPrintOptions || !params)
        return 0;
    // The slot takes the objects by reference, so an empty map stands in when the caller passes
    // none.
    const TObjectMap empty;
    return PrintServices().AskPrintOptions(owner, *params, objects ? *objects : empty);
}

// Returns an empty string when the dialog is cancelled or names no file, and the export methods
// then stop.
QString TMainForm::AskExcelFile() {
    QFileDialog sdExcel(this);
    sdExcel.setObjectName(QStringLiteral("sdExcel"));
    sdExcel.setAcceptMode(QFileDialog::AcceptSave);
    sdExcel.setNameFilter(QStringLiteral("xls (*.xlsx *.xls)"));
    // With this option the dialog does not ask before an existing file is chosen, so the name
    // returned may belong to a file already on disk.
    sdExcel.setOption(QFileDialog::DontConfirmOverwrite);
    sdExcel.setOption(QFileDialog::DontUseNativeDialog);
    if (platform::ui::ShowModal(&sdExcel) != QDialog::Accepted || sdExcel.selectedFiles().isEmpty())
        return QString();
    return sdExcel.selectedFiles().first();
}

void ShowExportFailed(const QString& fileName, QWidget* owner, const DatabaseFailureMark& failures,
                      const platform::grid::TGridBase* grid) {
    // The causes are tried from the most exact to the most general, and the first that applies
    // ends the method, so only one message appears.
    if (failures.tellIfFailed())
        return;
    if (TellListNotWhole(grid, ExportFailedMessage))
        return;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Eksport do pliku Excel"),
                    QStringLiteral("Nie można wyeksportować danych.\nSprawdź czy plik ") +
                        fileName + QStringLiteral(" nie jest używany przez inną aplikację"),
                    QMessageBox::Ok, owner);
    platform::ui::ShowModal(&box);
}

void TMainForm::ExportGridToExcel(platform::grid::TGridBase* grid, const QString& name) {
    ExportGridToExcelFile(grid, name);
}

void TMainForm::ExportGridToExcelFile(platform::grid::TGridBase* grid, const QString& name) {
    if (!grid || !PrintServices().ExportGridTable)
        return;
    // A list not read or cut short is refused before a file name is asked for.
    if (TellListNotWhole(grid, ExportFailedMessage))
        return;
    const QString fileName = AskExcelFile();
    if (fileName.isEmpty())
        return;
    // Marked before the export starts, so that ShowExportFailed can tell a failed read of the rows
    // from a workbook that could not be written.
    const DatabaseFailureMark failures;
    if (!PrintServices().ExportGridTable(*grid, fileName, name))
        ShowExportFailed(fileName, this, failures);
    QCoreApplication::processEvents();
}

void TMainForm::ExportGridToExcelDirect(platform::grid::TGridBase* grid,
                                        const QString& sheetPrefix) {
    if (!grid || !PrintServices().ExportGridDirect)
        return;
    if (TellListNotWhole(grid, ExportFailedMessage))
        return;
    const QString fileName = AskExcelFile();
    if (fileName.isEmpty())
        return;
    // This slot returns nothing, so unlike the table export there is no result here from which to
    // call ShowExportFailed.
    PrintServices().ExportGridDirect(*grid, fileName, sheetPrefix);
    QCoreApplication::processEvents();
}

void TMainForm::ShowInfoOnce(const QString& key, const QStringList& lines) {
    // A key not yet in the settings reads as true, so the text is shown the first time.
    if (!settings().ReadBool(QStringLiteral("ZELM"), key, true))
        return;
    TfrPopup popup(this);
    popup.meText->setPlainText(lines.join(QLatin1Char('\n')));
    // Only the modal result 1 stores false under the key and ends the showing; closing the popup
    // with another result lets it appear again next time.
    if (platform::ui::ShowModal(&popup) == 1)
        settings().WriteBool(QStringLiteral("ZELM"), key, false);
}

bool TMainForm::SetTopMargin(int value) {
    platform::files::TIniFile ini = settings();
    // The old key is deleted before the new value is written, both through the same ini object.
    // GetTopMargin reads this section and key, so the names must stay alike in both methods.
    ini.DeleteKey(QStringLiteral("MarginesGorny"), QStringLiteral("marginesgorny"));
    ini.WriteInteger(QStringLiteral("MarginesGorny"), QStringLiteral("marginesgorny"), value);
    return true;
}

// Gives 25 when no margin has been stored yet.
int TMainForm::GetTopMargin() {
    return settings().ReadInteger(QStringLiteral("MarginesGorny"), QStringLiteral("marginesgorny"),
                                  25);
}

int TMainForm::SaveReportAsMachineDocument(int machineId, const QString& filePrefix,
                                           const QString& title,
                                           const platform::report::Document& report,
                                           const QString& author) {
    // An empty setting falls back to the "docmas/" folder of the program.
    QString folder = MachineDocumentsPath;
    if (folder.isEmpty())
        folder = ProgramPath(QStringLiteral("docmas/"));
    // The path is built by plain joining, so without the closing slash the file prefix would run
    // into the folder's name.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path =
        folder + filePrefix + ReportTimeStamp(platform::clock::Now()) + QStringLiteral(".pdf");
    try {
        // Creates missing parent folders too; its result is not looked at, because a folder that
        // is still missing makes the save that follows fail.
        QDir().mkpath(folder);
        platform::report::SavePdf(report, path);
    } catch (const std::exception&) {
        // No document row for a file that was not written.
        return -1;
    }
    TStringMap row;
    // The texts go through TextLiteral while the machine number is put in as bare digits, since
    // the map's values are already SQL literals.
    row[QStringLiteral("ID_MAS_DOK")] = QString::number(machineId);
    row[QStringLiteral("TYTUL_DOK")] = TextLiteral(title);
    row[QStringLiteral("SCIEZKA_DOK")] = TextLiteral(path);
    row[QStringLiteral("DODAL_DOK")] = TextLiteral(author);
    // Set after the file is written and just before the insert, so the cause told below belongs to
    // this insert. The method returns the new row's ID_DOK, or a negative number when the file or
    // the row could not be made.
    const DatabaseFailureMark failures;
    const int id = InsertMapGetId(row, QStringLiteral("DOKUMENTY"), QStringLiteral("ID_DOK"));
    if (id < 0) {
        // No file left without its row; a database that refused the row is told by its cause.
        QFile::remove(path);
        failures.tell();
    }
    return id;
}

// Company data and mail.

QString TMainForm::GetCompanyHeader() {
    return CompanyHeader(QStringLiteral("\r"));
}

QString TMainForm::GetCompanyHeaderCrLf() {
    return CompanyHeader(QStringLiteral("\r\n"));
}

QStringList TMainForm::GetCompanyData() {
    return CompanyDataList();
}

void TMainForm::RemoveApostrophesInList(QStringList& list) {
    for (QString& line : list)
        line = RemoveApostrophes(line);
}

// Removes each apostrophe without putting anything in its place, so "rock'n'roll" becomes
// "rocknroll"; the caller's text stays as it was.
QString TMainForm::RemoveApostrophes(const QString& text) {
    QString result = text;
    result.remove(QLatin1Char('\''));
    return result;
}

// A null map is accepted and still gives true, so the result does not show whether anything was
// filled.
bool TMainForm::GetCompanyMap(TStringMap* map) {
    if (map)
        FillCompanyMap(*map);
    return true;
}

bool TMainForm::SendMail(const QString& address, const QString& subject, const QString& body) {
    // Subject and body are percent-encoded, so "&", "?", "#" and letters outside ASCII
    // reach the mail program as typed.
    auto encode = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    // The encoding also turns the "@" of the address into "%40"; it is put back so that the
    // address stays readable to the mail program. Subject and body keep their full encoding, as a
    // bare "&" there would start a new field of the link.
    ShellOpen(QStringLiteral("mailto:") + encode(address).replace(QStringLiteral("%40"), "@") +
              QStringLiteral("?subject=") + encode(subject) + QStringLiteral("&body=") +
              encode(body));
    return true;
}

void TMainForm::SendRemarks() {
    SendMail(
        SupportMailAddress,
        QStringLiteral("Uwagi do programu ") + ProductName + QStringLiteral(" ") + ProgramVersion,
        QString());
}

// VAT, amounts, dates, combos.

void TMainForm::CalculateVat(TXEdit* net, TXComboBox* rate, TXEdit* vat, TXEdit* gross) {
    if (!net || !rate || !vat || !gross)
        return;
    // Focus in the VAT box means the amount is being typed by hand, so the rate moves to the mixed
    // entry, or to index 7 if the list lacks that text. Otherwise the typed amount would be
    // overwritten from the rate.
    if (vat->hasFocus()) {
        const int mixed = rate->findText(kVatMixed);
        rate->setCurrentIndex(mixed >= 0 ? mixed : 7);
    }
    const QString netText = net->text().isEmpty() ? QStringLiteral("0") : net->text();
    const QString vatText = vat->text().isEmpty() ? QStringLiteral("0") : vat->text();
    // With mixed rates the VAT is taken as entered and only the gross is worked out: net 100 and
    // VAT 15.5 give 115.50. The VAT text is written back as typed, without forcing two decimals.
    if (rate->currentText() == kVatMixed) {
        const QString grossText =
            systemNumber(RoundToGrosz(toDouble(netText) + toDouble(vatText)), 2);
        vat->setText(vatText);
        gross->setText(grossText);
        return;
    }
    // The rate is parsed from the shown text, so an entry that is not a plain number throws
    // std::invalid_argument to the caller, as does a net amount that is no number.
    const VatAndGross amounts = VatFromNet(toDouble(netText), toDouble(rate->currentText()));
    vat->setText(systemNumber(amounts.vat, 2));
    gross->setText(systemNumber(amounts.gross, 2));
}

QString TMainForm::FormatAmountStrict(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("0");
    return core::FormatAmount(toDouble(text));
}

QString TMainForm::DateToSql(const TXDateTimePicker* picker) {
    // The result is meant to be set into an SQL statement, so a missing or unticked picker gives
    // the bare word NULL and not a quoted text.
    if (!picker || !picker->isChecked())
        return QStringLiteral("NULL");
    return DateLiteral(picker->date());
}

QString TMainForm::FormatAmountText(const QString& text) {
    return core::FormatAmountText(text);
}

QString TMainForm::FormatAmount(double value) {
    return core::FormatAmount(value);
}

QString TMainForm::JoinDateTime(const TXDateTimePicker* date, const TXDateTimePicker* time) {
    // Starts from the current moment, so a part whose picker is null keeps today's date or the
    // present time. Each picker gives only its own half: the date shown by the time picker is
    // ignored, and the other way round.
    QDateTime result = platform::clock::Now();
    if (time)
        result.setTime(time->dateTime().time());
    if (date)
        result.setDate(date->dateTime().date());
    return result.toString(platform::db::shortDateFormat() + QStringLiteral(" HH:mm:ss"));
}

void TMainForm::SetDatePickers(TXDateTimePicker* a, TXDateTimePicker* b, const QDateTime& value) {
    if (a)
        a->setDateTime(value);
    if (b)
        b->setDateTime(value);
}

void TMainForm::SelectComboItem(TXComboBox* combo, const QString& text) {
    // A text not in the list makes findText return -1, which clears the selection instead of
    // leaving the earlier item chosen.
    if (combo)
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
}

QString TMainForm::GetNextNumber(const QString& field, const QString& table) {
    return core::GetNextNumber(field, table);
}

// The issue-item patch of the upgrade step "PATCH171".

bool TMainForm::PatchIssueItemMachines() {
    TWaitForm wait(this);
    wait.show();
    // Hides the wait window on each way out, the early returns included. It is declared after the
    // form, so it is destroyed first and its reference is still valid then.
    struct Hide {
        TWaitForm& w;
        ~Hide() { w.hide(); }
    } hide{wait};
    // Picks issue items with neither a reservation nor a machine whose remark has the fixed
    // wording of a reservation. An item that gets its machine below no longer meets ID_MAS_PWZ =
    // 0, so a repeated run takes only the remaining ones.
    std::unique_ptr<platform::db::Query> q = OpenNewQuery(
        QStringLiteral(" select ID_PWZ, UWAGI_WZ  from POZYCJE_WZ, WZ where ID_WZ_PWZ = ID_WZ "
                       "AND ID_REZ_PWZ = 0 AND ID_MAS_PWZ = 0 AND UWAGI_WZ LIKE 'Na podstawie "
                       "rezerwacji % dla % nr %' "));
    if (!q)
        return false;
    // The rows are read first: the lookups and updates below use the shared queries.
    QList<QPair<QString, QString>> rows;
    for (q->first(); !q->eof(); q->next())
        rows.append({q->fieldByName(QStringLiteral("ID_PWZ")).asString(),
                     q->fieldByName(QStringLiteral("UWAGI_WZ")).asString()});
    // A record not read (told) is no remark without a machine: the patch stops unapplied.
    const DatabaseFailureMark failures;
    for (const auto& [id, remark] : rows) {
        const QString machine = MachineFromIssueRemark(remark);
        // Has to come before the test for "0": a lookup that failed on the database can return "0"
        // as well, and would otherwise be skipped as a remark without a machine.
        if (failures.failed())
            return false;
        if (machine == QStringLiteral("0"))
            continue;
        // Both values are joined into the statement as text, so rows where either is not a
        // positive number are passed over and the rest go on.
        if (IsPositiveId(id) != 1 || IsPositiveId(machine) != 1)
            continue;
        // A result other than 1 ends the patch at this item; the items after it are not tried.
        if (RunSql(QStringLiteral(" update pozycje_wz set id_mas_pwz = ") + machine +
                   QStringLiteral(" where id_pwz = ") + id + QStringLiteral(" ")) != 1)
            return false;
    }
    return true;
}

// Finds the machine behind the review or repair named in a remark, and gives "0" when there is
// none. "Na podstawie rezerwacji 4 dla naprawy nr 17" contains "napr", so the number 17 is looked
// up as id_nap in naprawy and id_mas_nap is returned. The words are matched in lower case only.
QString TMainForm::MachineFromIssueRemark(const QString& remark) {
    QString table, key, column;
    if (remark.contains(QStringLiteral("przegl"))) {
        table = QStringLiteral(" przeglady ");
        key = QStringLiteral(" id_prz ");
        column = QStringLiteral(" id_mas_prz ");
    } else if (remark.contains(QStringLiteral("napr"))) {
        table = QStringLiteral(" naprawy ");
        key = QStringLiteral(" id_nap ");
        column = QStringLiteral(" id_mas_nap ");
    } else {
        return QStringLiteral("0");
    }
    // The number is what follows the last blank; the cut keeps that blank, which is trimmed before
    // the conversion. A remark ending in a blank or in "17a" therefore yields no number and gives
    // "0".
    const int blank = remark.lastIndexOf(QLatin1Char(' '));
    const QString numberText = blank < 0 ? remark : remark.mid(blank);
    bool ok = false;
    const int number = numberText.trimmed().toInt(&ok);
    if (!ok || number == 0)
        return QStringLiteral("0");
    TStringMap row;
    const int count =
        SelectToMap(&row, QStringLiteral(" select ") + column + QStringLiteral(" as IDMAS from ") +
                              table + QStringLiteral(" where ") + key + QStringLiteral(" = ") +
                              QString::number(number) + QStringLiteral(" "));
    // Anything but exactly one row, a failed read included, gives "0"; PatchIssueItemMachines
    // tells the failure apart by its own mark.
    if (count != 1)
        return QStringLiteral("0");
    const QString machine = PeekMapValue(&row, QStringLiteral("IDMAS"));
    return machine.isEmpty() ? QStringLiteral("0") : machine;
}

}  // namespace core
