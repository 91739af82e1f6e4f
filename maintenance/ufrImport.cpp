/*
 * Imports machines, employees, contractors, groups and stock parts from an Excel workbook, and can
 * first copy out a template to fill. btnOKClick opens the workbook and RunImport writes it all in
 * one transaction; the first four sheets go through ImportSheet, the last through ImportWarehouse,
 * and both hand their rows to rowLoop. A step refuses its row by throwing RowRefused, which costs
 * that row alone, while a DbError let through ends and undoes the run. The key and look-up caches
 * are shared by the steps, so an insert or an undo must also forget what it made stale.
 */
#include "maintenance/ufrImport.h"

#include <sqlite3.h>

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <vector>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/DatabaseStatistics.h"
#include "core/FileReplace.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "maintenance/ImportServices.h"
#include "maintenance/ufrImportPomoc.h"
#include "maintenance/ufrPostep.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/WorkbookReader.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

using platform::ui::winColor;

namespace maintenance {

namespace {

const QString kTemplate = QStringLiteral("data/zelm.xls");
// Rows of a simple sheet run under one savepoint.
constexpr int kBatchRows = 100;
// All five sheets must be in the workbook, even those with no rows, or RunImport stops before
// writing. The list serves that check only; the order of the import is set by the calls in
// RunImport.
const QStringList kSheets = {QStringLiteral("Maszyny"), QStringLiteral("Pracownicy"),
                             QStringLiteral("Kontrahenci"), QStringLiteral("Grupy"),
                             QStringLiteral("Magazyn")};

// The one connection used for the whole run. The transaction levels, the savepoints and
// lastInsertId belong to a connection, so statements of the import must not go through another
// one.
platform::db::Connection& connection() {
    return core::DMMaszyny->ADOConnection;
}

// A cell's text as a bound value: an empty cell is an empty text, never NULL.
QVariant textValue(const QString& value) {
    // A null QString in a QVariant counts as null and would be bound as NULL. Such strings do
    // occur: CellText returns one for a row that is shorter than the header row.
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

// The sheet columns behind the table columns of the tail of a sheet and of "Magazyn"'s
// rows, for the reasons of refused rows.
const QHash<QString, QString>& tailHeaders() {
    // The keys are in lower case because refusalReason lowers the column name before it looks it
    // up. One sheet column may stand behind several table columns: "stan" feeds both stan_cze of
    // the part and sztuk_ppz of the receipt line.
    static const QHash<QString, QString> headers{
        {"kod_mas", "kod maszyny"},
        {"udt_mas", "data udt maszyny"},
        {"data_udt_mas", "data udt maszyny"},
        {"data_zakupu_mas", "data zakupu maszyny"},
        {"data_odbioru_mas", "data odbioru maszyny"},
        {"data_zmiany_mas", "data zmiany ustawien maszyny"},
        {"kod_pra", "kod pracownika"},
        {"data_urodzenia_pra", "data urodzenia"},
        {"data_zatrudnienia_pra", "data zatrudnienia"},
        {"kod_knt", "kod kontrahenta"},
        {"nazwa_gru", "nazwa grupy"},
        {"nazwa_cze", "nazwa części"},
        {"kod_cze", "kod części"},
        {"nr_kat_cze", "numer katalogowy"},
        {"stan_cze", "stan"},
        {"jednostka_cze", "jednostka"},
        {"fk_knt", "producent"},
        {"id_czt_cze", "typ częsci"},
        {"id_dosknt_cze", "dostawca"},
        {"kod_kreskowy", "kod kreskowy"},
        {"stan_min_cze", "minimalny stan magazynowy"},
        {"cena_jednostkowa", "cena jednostkowa"},
        {"opis_cze", "uwagi"},
        {"cena_netto_ppz", "cena jednostkowa"},
        {"kwota_vat_ppz", "kwota VAT"},
        {"stawka_vat_ppz", "stawka VAT"},
        {"sztuk_ppz", "stan"},
        {"jednostka_ppz", "jednostka"},
        {"cze_nazwa_ppz", "nazwa części"},
        {"cze_kod_ppz", "kod części"},
        {"cze_nr_kat_ppz", "numer katalogowy"},
        {"uwagi_pz", "uwagi"},
        {"nazwa_czt", "typ częsci"},
    };
    return headers;
}

// The name of the placeholder of the index-th value, ":V0" and so on.
const QString& placeholder(int index) {
    // The names are built once and kept for later rows. A call with a higher index may make the
    // vector grow and so invalidate references returned earlier; callers copy the name at once and
    // must go on doing so.
    static std::vector<QString> names;
    while (names.size() <= static_cast<size_t>(index))
        names.push_back(QStringLiteral(":V%1").arg(names.size()));
    return names[static_cast<size_t>(index)];
}

// The placeholders :V0 to :V(count - 1), joined by commas.
QString placeholders(int count) {
    // A count of 3 gives ":V0, :V1, :V2". insertValues binds by the same index, so the n-th
    // column, placeholder and value belong together.
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << placeholder(i);
    return names.join(QStringLiteral(", "));
}

}  // namespace

TfrImport::TfrImport(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrImport"));
    setWindowTitle(QStringLiteral("Zelmaro"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, winColor(15391696));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    lblHeader = new platform::ui::THeaderLabel(QStringLiteral("Import danych z programu Excel"),
                                               winColor(12093025), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(10, 10, 10, 10);
    sbSave = new platform::ui::TFlatButton(
        QStringLiteral("Tworzenie szablonu importu"),
        platform::ui::Icon(QStringLiteral("x-office-spreadsheet")), this);
    sbSave->setObjectName(QStringLiteral("sbSave"));
    sbSave->setToolTip(QStringLiteral("Tworzenie formularza importu"));
    body->addWidget(sbSave, 0, Qt::AlignLeft);
    pnlImport = new QFrame(this);
    pnlImport->setObjectName(QStringLiteral("pnlImport"));
    auto* row = new QHBoxLayout(pnlImport);
    row->setContentsMargins(0, 8, 0, 0);
    edtExcelPath = new QLineEdit(pnlImport);
    edtExcelPath->setObjectName(QStringLiteral("edtExcelPath"));
    // Disabled for typing: the path comes only from the two file dialogs, sbSaveClick for a fresh
    // template and sbWybierzClick for an existing workbook.
    edtExcelPath->setEnabled(false);
    edtExcelPath->setMinimumWidth(380);
    sbWybierz = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("document-open")), pnlImport);
    sbWybierz->setObjectName(QStringLiteral("sbWybierz"));
    sbWybierz->setToolTip(QStringLiteral("Wybranie pliku Excel z danymi do importowania"));
    sbWybierz->setFixedSize(28, 26);
    row->addWidget(new QLabel(QStringLiteral("Ścieżka do pliku Excel:"), pnlImport));
    row->addWidget(edtExcelPath, 1);
    row->addWidget(sbWybierz);
    body->addWidget(pnlImport);
    layout->addLayout(body, 1);

    pnlOkAnuluj = new platform::ui::TButtonBar(winColor(9988927), 39, this);
    pnlOkAnuluj->setObjectName(QStringLiteral("pnlOkAnuluj"));
    sbPomoc = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("dialog-question")), pnlOkAnuluj);
    sbPomoc->setObjectName(QStringLiteral("sbPomoc"));
    sbPomoc->setToolTip(QStringLiteral("Pomoc"));
    sbPomoc->setFixedSize(30, 30);
    pnlOkAnuluj->addLeftWidget(sbPomoc);
    sbImport = pnlOkAnuluj->addButton(QStringLiteral("sbImport"), QStringLiteral("&Importuj"),
                                      platform::ui::Icon(QStringLiteral("dialog-ok")));
    sbImport->setToolTip(QStringLiteral("Import danych ze wskazanego pliku xls"));
    sbAnuluj = pnlOkAnuluj->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                                      platform::ui::Icon(QStringLiteral("dialog-cancel")));
    layout->addWidget(pnlOkAnuluj);

    core::Connect(sbSave, &QAbstractButton::clicked, this, &TfrImport::sbSaveClick);
    core::Connect(sbWybierz, &QAbstractButton::clicked, this, &TfrImport::sbWybierzClick);
    core::Connect(sbImport, &QAbstractButton::clicked, this, &TfrImport::btnOKClick);
    core::Connect(sbPomoc, &QAbstractButton::clicked, this, &TfrImport::sbPomocClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrImport::sbAnulujClick);
}

TfrImport::~TfrImport() = default;

// The version check needs the window on screen only for its message, and it may close the window
// again from within this very event.
void TfrImport::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    platform::ui::centerWindow(this);
    FormShow();
}

void TfrImport::FormShow() {
    // A version not read (told by SelectToMap) is no wrong version: the window closes and the
    // program goes on.
    const core::DatabaseFailureMark failures;
    // The failure mark above has to exist before this read, as it tells a failed read from a
    // version that is really different. The member function and the constant core::DatabaseVersion
    // share a name, hence the qualified comparison below.
    const QString version = DatabaseVersion();
    if (failures.failed()) {
        done(QDialog::Rejected);
        return;
    }
    if (version == core::DatabaseVersion)
        return;
    core::ShowAlert(core::AlertError, QStringLiteral("Nieprawidłowa wersja bazy danych!"));
    core::RequestTerminate();
    done(QDialog::Rejected);
}

QString TfrImport::DatabaseVersion() {
    core::TStringMap row;
    // No row and a failed read both give an empty text here. FormShow separates them: a failure
    // only closes the window, while a missing row counts as a wrong version and ends the program.
    if (core::SelectToMap(&row, QStringLiteral("select * from OPCJE where nazwa_opcji = "
                                               "'db_wersja' ")) < 1)
        return QString();
    return core::PeekMapValue(&row, QStringLiteral("WARTOSC_OPCJI"));
}

void TfrImport::sbSaveClick() {
    QFileDialog dialog(this, QStringLiteral("Zelm - miejsce gdzie będzie utworzony plik xls "));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("plik programu Excel (*.xls)"));
    dialog.setDefaultSuffix(QStringLiteral("xls"));
    dialog.selectFile(QStringLiteral("zelm"));
    if (platform::ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString target = dialog.selectedFiles().constFirst();
    if (!CopyTemplate(target)) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można zapisać pliku w wybranym miejscu!"));
        return;
    }
    // The new template becomes the file to import, so the user can fill it in, save it and press
    // import without choosing it again.
    edtExcelPath->setText(target);
    core::ShellOpen(target);
}

// Returns true when target holds the template afterwards. The source is found relative to the
// program's own path, not the current directory, and a missing source is reported like a failed
// copy.
bool TfrImport::CopyTemplate(const QString& target) {
    const QString source = core::ProgramPath(kTemplate);
    if (!QFile::exists(source))
        return false;
    // The user may pick the template itself as the target. There is nothing to copy then, and
    // replacing a file with itself is avoided.
    if (QFileInfo(target).absoluteFilePath() == QFileInfo(source).absoluteFilePath())
        return true;
    // A file of that name is replaced only by a whole copy; a copy that failed leaves it.
    if (!core::CopyFileOver(source, target))
        return false;
    // The copy of a read-only installed template must be the user's to fill.
    QFile(target).setPermissions(QFile(target).permissions() | QFileDevice::WriteOwner);
    return true;
}

void TfrImport::sbWybierzClick() {
    QFileDialog dialog(this,
                       QStringLiteral("Zelm - Proszę wskazać plik xls z danymi do zaimportowania"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("pliki programu Excel (*.xls *.xlsx)"));
    if (platform::ui::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    edtExcelPath->setText(dialog.selectedFiles().constFirst());
}

void TfrImport::sbPomocClick() {
    TfrImportPomoc help(this);
    platform::ui::ShowModal(&help);
}

void TfrImport::sbAnulujClick() {
    // The result 2 is neither QDialog::Accepted (1) nor QDialog::Rejected (0).
    done(2);
}

bool TfrImport::ConnectWorkbook(const QString& path) {
    // The old workbook is dropped first, so a file that fails to open leaves m_workbook empty and
    // cannot lead to an import of the one chosen before.
    m_workbook.reset();
    try {
        m_workbook = std::make_unique<platform::files::WorkbookReader>(path);
    } catch (const platform::files::WorkbookError&) {
        return false;
    }
    return true;
}

void TfrImport::btnOKClick() {
    // The file may have been moved or deleted since it was chosen, so its existence is checked at
    // the moment of import.
    const QString path = edtExcelPath->text();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        core::ShowAlert(
            core::AlertError,
            QStringLiteral("Nie wskazano pliku do importu lub wskazany plik nie istnieje!"));
        return;
    }
    if (!ConnectWorkbook(path)) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można nawiązać połączenia z plikiem Excel!"));
        return;
    }
    TfrPostep progress;
    // m_progress points at a local object and is valid only until RunImport returns, after which
    // it is set back to null. The import methods test it for null, so they also work without a
    // progress window.
    m_progress = &progress;
    progress.ResetGauge(progress.gaPostepCalosc);
    // The overall gauge has three steps: one is taken here for the opened workbook, the other two
    // in RunImport after the machines and after the employees. The progress inside a sheet is
    // shown by the second gauge, which rowLoop drives.
    progress.SetMaximum(progress.gaPostepCalosc, 3);
    progress.show();
    progress.StepGauge(progress.gaPostepCalosc);
    int counts[5] = {0, 0, 0, 0, 0};
    const bool done = RunImport(counts);
    m_progress = nullptr;
    progress.hide();
    // RunImport has already told the user why it failed. The window stays open, so another file
    // can be chosen or the same one tried again.
    if (!done)
        return;
    core::ShowAlert(core::AlertInfo, SummaryText(counts, ReceiptWarehouse));
    if (!Refused.isEmpty())
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Pominięto wierszy: ") + QString::number(Refused.size()),
                        Refused.join(QLatin1Char('\n')));
    // The local flag done hides QDialog::done, so the call needs this->. The value 1 is
    // QDialog::Accepted.
    this->done(1);
}

QString TfrImport::SummaryText(const int counts[5], const QString& warehouse) {
    // The counts come in the order RunImport fills them: machines, employees, contractors, groups,
    // parts. The warehouse line appears only when a receipt was made; an empty name leaves it out.
    return QStringLiteral("Zaimportowano:\n\nmaszyn:") + QString::number(counts[0]) +
           QStringLiteral("\npracowników:") + QString::number(counts[1]) +
           QStringLiteral("\nkontrahentów:") + QString::number(counts[2]) +
           QStringLiteral("\ngrup:") + QString::number(counts[3]) + QStringLiteral("\nczęści:") +
           QString::number(counts[4]) + QStringLiteral(" ") +
           (warehouse.isEmpty() ? QString()
                                : QStringLiteral("\nPrzyjęto do magazynu: ") + warehouse);
}

int TfrImport::ReceivingWarehouse(QString& name) {
    // Returns the warehouse's id and puts its name into name, or returns 0 with an empty name when
    // there is none. RunImport treats 0 as a reason to write nothing at all.
    name.clear();
    // The user's warehouses not read: no warehouse rather than any one; the run ends (thrown).
    const core::UserRestriction user = core::ReadUserRestriction(
        core::RestrictedTo::Warehouses, QStringLiteral("Import: magazyn przyjęcia"));
    const QString active =
        QStringLiteral("select top 1 ID_MGZ, NAZWA_MGZ from MAGAZYNY where AKTYWNY_MGZ = true ");
    // The statements are tried in turn and the first one that finds a row decides. With an
    // employee there are two: an active warehouse linked to him, then any active one. A user
    // without a restriction and without an employee gets only the second. A restricted user
    // without an employee gets no statement, so the result is 0.
    QStringList statements;
    if (!user.Employee.isEmpty())
        statements << active +
                          QStringLiteral(
                              "and ID_MGZ in ( select FK_MGZ from PRC_2_MGZ where "
                              "FK_PRC = ") +
                          user.Employee + QStringLiteral(" ) order by ID_MGZ");
    // A user the rule leaves no warehouse (his row or employee gone since the login) receives
    // into none, never into another's.
    if (!user.Applies || !user.Employee.isEmpty())
        statements << active + QStringLiteral("order by ID_MGZ");
    for (const QString& sql : statements) {
        const platform::db::ResultSet found = connection().select(sql);
        if (found.rows.empty())
            continue;
        name = found.rows.front()[1].toString();
        return found.rows.front()[0].toInt();
    }
    return 0;
}

bool TfrImport::RunImport(int counts[5]) {
    // The state of an earlier run is cleared here, since the window stays open after a failure and
    // import can be pressed again. Keys kept from a run that was rolled back could name rows that
    // no longer exist.
    Refused.clear();
    ReceiptWarehouse.clear();
    m_warehouseId.clear();
    m_keys.clear();
    m_systemEmployee.reset();
    // Read once: the clock's time zone conversion would cost more than a row.
    m_today = platform::clock::Today().toString(platform::db::shortDateFormat());
    for (const QString& sheet : kSheets) {
        // The sheets are checked before the transaction starts, so a workbook that lacks one is
        // turned down without any write.
        if (!m_workbook || m_workbook->sheetIndex(sheet) < 0) {
            core::ShowAlert(core::AlertError, QStringLiteral("Brak arkusza ") + sheet +
                                                  QStringLiteral(" w pliku Excel!"));
            return false;
        }
    }
    // The first row holds the headers, so a size of 1 or 0 means no parts. Only a sheet with parts
    // needs document numbering and a warehouse; the other four sheets can be imported without
    // them.
    const bool parts =
        m_workbook->cells(m_workbook->sheetIndex(QStringLiteral("Magazyn"))).size() > 1;
    // The parts' receipt is numbered by the warehouse: without it nothing is written.
    if (!ImportServices().GetNextDocumentNumber && parts) {
        core::ReportMissingModule();
        return false;
    }
    platform::db::Connection& db = connection();
    QString warehouse;
    try {
        // One transaction for the run, holding the write lock from its start: every message
        // met during the run waits until it has ended.
        core::WriteTransaction run(core::ThrowFailures);
        if (parts) {
            // Read inside the transaction, so the warehouse chosen here cannot be changed by
            // another writer before the receipt is written.
            m_warehouseId = QString::number(ReceivingWarehouse(warehouse));
            if (m_warehouseId == QLatin1String("0")) {
                // The cancel comes before the alert, because a message box waits for the user and
                // the write lock must not be held all that time.
                run.cancel();
                core::ShowAlert(
                    core::AlertError,
                    QStringLiteral("Nie ma aktywnego magazynu, do którego można przyjąć "
                                   "części z arkusza Magazyn. Nic nie zostało "
                                   "zaimportowane."));
                return false;
            }
        }
        // The contractors are written before "Magazyn", so a supplier or producer code used there
        // finds the contractor that the same workbook brought. Contractors created by
        // lookupOrCreate would otherwise take those codes first and the rows of "Kontrahenci"
        // would be refused as duplicates.
        counts[0] = ImportMachines();
        if (m_progress)
            m_progress->StepGauge(m_progress->gaPostepCalosc);
        counts[1] = ImportEmployees();
        if (m_progress)
            m_progress->StepGauge(m_progress->gaPostepCalosc);
        counts[2] = ImportContractors();
        counts[3] = ImportGroups();
        counts[4] = ImportWarehouse();
        run.commit();
    } catch (const platform::db::DbError& e) {
        // Rolled back: none of the boxes opens while the write lock is held.
        Refused.clear();
        if (!core::ShowDatabaseError(e, QStringLiteral("Nie można zapisać importu.")))
            core::ShowAlert(core::AlertError,
                            QStringLiteral("Nie można zapisać importu: ") + e.message());
        return false;
    }
    // The id is still empty when the sheet had no parts or all of them were refused. The summary
    // then names no warehouse, even though one was found.
    if (!m_receipt.id.isEmpty())
        ReceiptWarehouse = warehouse;
    // A quiet moment, once the run's transaction has ended: the planner's statistics of the
    // tables whose size the import changed much.
    if (db.transactionLevel() == 0) {
        try {
            core::RefreshStatistics(db);
        } catch (const platform::db::DbError&) {
            // Statistics only make statements faster; the import is made.
        }
    }
    return true;
}

int TfrImport::ImportMachines() {
    // Headers and columns are parallel lists: the text under headers[i] goes into columns[i], so
    // entries are added to both at the same place. Here there are 6 fixed pairs, 10 numbered ones
    // and 2 more, 18 in all; SheetExtraColumns adds 11, which makes 29 values for each machine.
    QStringList headers{
        QStringLiteral("nazwa maszyny"),         QStringLiteral("numer inwentarzowy"),
        QStringLiteral("numer fabryczny"),       QStringLiteral("organ odbierający maszynę"),
        QStringLiteral("rok produkcji maszyny"), QStringLiteral("osoba wprowadzająca zmiany")};
    QStringList columns{
        QStringLiteral("nazwa_mas"),         QStringLiteral("nr_inwentarzowy_mas"),
        QStringLiteral("nr_fabryczny_mas"),  QStringLiteral("organ_odbierajacy_mas"),
        QStringLiteral("rok_produkcji_mas"), QStringLiteral("nazwisko_zmiany_mas")};
    for (int i = 1; i <= 10; ++i) {
        headers << QStringLiteral("cecha %1").arg(i);
        columns << QStringLiteral("cecha%1_mas").arg(i);
    }
    headers << QStringLiteral("opis") << QStringLiteral("deklaracja zgodności");
    columns << QStringLiteral("opis_mas") << QStringLiteral("deklaracja_zgodnosci_mas");
    return ImportSheet(QStringLiteral("Maszyny"), headers, QStringLiteral("MASZYNY"), columns);
}

int TfrImport::ImportEmployees() {
    // Thirteen columns are taken over as text. The code, the dates and the references to other
    // tables are not listed here, since SheetExtraValues has to check or derive them.
    const QStringList headers{QStringLiteral("imię"),
                              QStringLiteral("nazwisko"),
                              QStringLiteral("miejsce urodzenia"),
                              QStringLiteral("ulica"),
                              QStringLiteral("kod pocztowy"),
                              QStringLiteral("miejscowość"),
                              QStringLiteral("nip"),
                              QStringLiteral("pesel"),
                              QStringLiteral("numer dowodu"),
                              QStringLiteral("telefon stacjonarny"),
                              QStringLiteral("telefon komórkowy"),
                              QStringLiteral("opis"),
                              QStringLiteral("mail")};
    const QStringList columns{QStringLiteral("imie_pra"),
                              QStringLiteral("nazwisko_pra"),
                              QStringLiteral("miejsce_urodzenia_pra"),
                              QStringLiteral("ulica_pra"),
                              QStringLiteral("kod_pocztowy_pra"),
                              QStringLiteral("miejscowosc_pra"),
                              QStringLiteral("nip_pra"),
                              QStringLiteral("pesel_pra"),
                              QStringLiteral("nr_dowodu_pra"),
                              QStringLiteral("telefon_stacjonarny_pra"),
                              QStringLiteral("telefon_komorkowy_pra"),
                              QStringLiteral("opis_pra"),
                              QStringLiteral("email_pra")};
    return ImportSheet(QStringLiteral("Pracownicy"), headers, QStringLiteral("PRACOWNICY"),
                       columns);
}

int TfrImport::ImportContractors() {
    // The contractor's code is absent from these lists because it is the key: SheetExtraValues
    // checks it for emptiness and duplicates and adds it as the one extra value.
    const QStringList headers{QStringLiteral("nazwa kontrahenta"),
                              QStringLiteral("adres"),
                              QStringLiteral("NIP"),
                              QStringLiteral("e-mail"),
                              QStringLiteral("osoba"),
                              QStringLiteral("opis"),
                              QStringLiteral("telefon")};
    const QStringList columns{QStringLiteral("nazwa_knt"),  QStringLiteral("adres_knt"),
                              QStringLiteral("nip_knt"),    QStringLiteral("email_knt"),
                              QStringLiteral("osoba_knt"),  QStringLiteral("opis_knt"),
                              QStringLiteral("telefon_knt")};
    return ImportSheet(QStringLiteral("Kontrahenci"), headers, QStringLiteral("KONTRAHENCI"),
                       columns);
}

int TfrImport::ImportGroups() {
    // The group's name is likewise left to SheetExtraValues. An empty description or feature is
    // stored as "(brak)", because ImportSheet treats "Grupy" as a sheet without blanks.
    QStringList headers{QStringLiteral("opis grupy")};
    QStringList columns{QStringLiteral("opis_gru")};
    for (int i = 1; i <= 10; ++i) {
        headers << QStringLiteral("cecha %1").arg(i);
        columns << QStringLiteral("cecha%1_gru").arg(i);
    }
    return ImportSheet(QStringLiteral("Grupy"), headers, QStringLiteral("GRUPA"), columns);
}

int TfrImport::ImportSheet(const QString& sheet, const QStringList& headers, const QString& table,
                           const QStringList& columns) {
    // The form with the dollar sign, "MASZYNY$" for "Maszyny", is only the key by which
    // SheetExtraColumns and SheetExtraValues choose their branch. The workbook itself is read by
    // the plain sheet name.
    const QString sheetTable = (sheet + QLatin1Char('$')).toUpper();
    const bool noneForEmpty =
        sheet == QLatin1String("Pracownicy") || sheet == QLatin1String("Grupy");
    // The tail begins with a comma, so it can be appended to the column list as it stands.
    // Splitting it gives the same names one by one, which keeps allColumns in step with the SQL
    // text and gives the number of placeholders.
    const QString tail = SheetExtraColumns(sheetTable);
    QStringList allColumns = columns;
    for (const QString& column : tail.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!column.trimmed().isEmpty())
            allColumns << column.trimmed();
    // These names serve the messages: refusalReason turns a table column back into the header the
    // user knows. The sheet's own pairs are laid over the common ones.
    m_headers = tailHeaders();
    for (int c = 0; c < headers.size() && c < columns.size(); ++c)
        m_headers.insert(columns[c].toLower(), headers[c]);
    // The same statement for every row, its values bound: prepared once for the sheet.
    const QString sql = QStringLiteral("insert into ") + table + QStringLiteral(" ( ") +
                        columns.join(QStringLiteral(", ")) + tail + QStringLiteral(" ) VALUES ( ") +
                        placeholders(allColumns.size()) + QStringLiteral(" ) ");
    const QString afterTable = table.trimmed().toUpper();
    return rowLoop(sheet, [&](const SheetRow& row) {
        QVariantList values;
        values.reserve(allColumns.size());
        for (int c = 0; c < headers.size(); ++c) {
            QString value =
                noneForEmpty ? CellTextOrNone(row, headers[c]) : CellText(row, headers[c]);
            // Names of employees are kept in capitals. The conversion comes after the replacement
            // of blanks, so an empty "imię" becomes first "(brak)" and then "(BRAK)".
            if (columns[c] == QLatin1String("imie_pra") ||
                columns[c] == QLatin1String("nazwisko_pra"))
                value = value.toUpper();
            checkWidth(table, columns[c], value);
            values << textValue(value);
        }
        // The extra values come last, as their columns do in allColumns. They are worked out
        // before the insert, so a duplicate code or a bad date refuses the row while nothing has
        // been written and the batch can carry on.
        values << SheetExtraValues(sheetTable, row);
        insertValues(sql, table, allColumns, values);
        // Called directly after the insert, because it relies on lastInsertId still being the key
        // of this row.
        AfterRowInsert(afterTable);
    });
}

int TfrImport::rowLoop(const QString& sheet, const std::function<void(const SheetRow&)>& step,
                       const std::function<void()>& mark, const std::function<void()>& undo) {
    // The cells are turned into texts a row at a time: the sheet is not copied whole.
    const QList<QVariantList>& rows = m_workbook->cells(m_workbook->sheetIndex(sheet));
    // Cells holding numbers become text with the database layer's decimal separator, for the
    // headers and the data rows alike.
    const QChar separator = platform::db::decimalSeparator();
    // Headers are trimmed and put in lower case, and CellText lowers the header it is asked for. "
    // Kod Maszyny " in the sheet therefore matches "kod maszyny". If a header occurs twice, the
    // first column is used.
    QStringList headerRow;
    if (!rows.isEmpty())
        for (const QVariant& header : rows.first())
            headerRow
                << platform::files::WorkbookReader::cellText(header, separator).trimmed().toLower();
    m_sheet = sheet;
    // The kept values are row numbers of one sheet, so they mean nothing in the next.
    m_seenKeys.clear();
    if (m_progress) {
        m_progress->ResetGauge(m_progress->gaPostepGrupa);
        // A sheet without even a header row would give -1, so the maximum is held at 0.
        m_progress->SetMaximum(m_progress->gaPostepGrupa, qMax(0, rows.size() - 1));
    }
    platform::db::Connection& db = connection();
    // The depth before this loop opens any savepoint. rolledBack compares with it to find out
    // whether the database ended more than the savepoint, and the final handler unwinds down to
    // it.
    const int level = db.transactionLevel();
    int stepped = 0;
    const auto sheetRow = [&](int i) {
        // A batch may be run a second time. The gauge moves only for a row beyond the furthest one
        // reached, so repeated rows are not counted twice.
        if (m_progress && i > stepped) {
            m_progress->StepGauge(m_progress->gaPostepGrupa);
            stepped = i;
        }
        // Index 0 is the header, row 1 of the sheet, so index 1 is reported as row 2. The row
        // points at the local headerRow and must not be kept after the loop has ended.
        SheetRow row{&headerRow, {}, i + 1};
        row.cells.reserve(rows[i].size());
        for (const QVariant& cell : rows[i])
            row.cells << platform::files::WorkbookReader::cellText(cell, separator);
        return row;
    };
    // A failure that made the database end the whole transaction (a full disk, an I/O
    // error) fails the run rather than letting the next rows commit one by one.
    const auto rolledBack = [&](core::WriteTransaction& savepoint) {
        // The savepoint is cancelled first, and only then is the depth comparable with level. A
        // lower depth means that the surrounding transaction is gone as well.
        savepoint.cancel();
        if (db.transactionLevel() != level)
            throw platform::db::DbError(
                QStringLiteral("Transakcja została wycofana przez bazę danych"));
    };
    const auto refuse = [&](const SheetRow& row, const RowRefused& refused) {
        Refused << QStringLiteral("Arkusz ") + sheet + QStringLiteral(", wiersz ") +
                       QString::number(row.number) + QStringLiteral(": ") + refused.Reason;
    };
    // Each row in a savepoint of its own; the count of rows kept.
    const auto oneByOne = [&](int from, int to) {
        int kept = 0;
        for (int i = from; i < to; ++i) {
            const SheetRow row = sheetRow(i);
            // The caller's state is saved before each row, so that undo returns to the state after
            // the last row kept, not to the start of the batch.
            if (mark)
                mark();
            core::WriteTransaction savepoint(core::ThrowFailures);
            try {
                step(row);
                savepoint.commit();
                ++kept;
            } catch (const RowRefused& refused) {
                rolledBack(savepoint);
                // A kept key may be one the undone row wrote.
                forgetKeys();
                if (undo)
                    undo();
                refuse(row, refused);
            }
        }
        return kept;
    };
    // Rows run in batches under one savepoint: a savepoint copies every page a row
    // changes, which costs more than the row itself. A row refused before it wrote
    // anything is simply left out; one refused once it had written undoes the batch,
    // which then runs again a row per savepoint.
    int count = 0;
    try {
        // Index 0 is skipped as the header and to is exclusive. With 250 data rows rows.size() is
        // 251 and the batches are 1 to 100, 101 to 200 and 201 to 250.
        for (int from = 1; from < rows.size(); from += kBatchRows) {
            const int to = qMin(int(rows.size()), from + kBatchRows);
            // The length of the list before the batch, so that the refusals noted in a first pass
            // can be cut off if the batch has to be repeated.
            const qsizetype refusedBefore = Refused.size();
            if (mark)
                mark();
            int kept = 0;
            bool again = false;
            core::WriteTransaction batch(core::ThrowFailures);
            for (int i = from; i < to && !again; ++i) {
                const SheetRow row = sheetRow(i);
                // Cleared for each row and set by insertValues and InsertRow. It tells whether a
                // refused row may have left something in the batch's savepoint.
                m_wrote = false;
                try {
                    step(row);
                    ++kept;
                } catch (const RowRefused& refused) {
                    // A missing code is refused before any write, so the row is noted and the loop
                    // goes on. A VAT amount that is no number in "Magazyn" is found only after the
                    // part was inserted; then again becomes true, the batch stops and its rows are
                    // redone singly. The reason is not noted here in that case, as the second pass
                    // will do it.
                    again = m_wrote;
                    if (!again)
                        refuse(row, refused);
                }
            }
            if (!again) {
                batch.commit();
                // Rows are counted only after the commit; the kept rows of a batch that is undone
                // are counted by oneByOne instead.
                count += kept;
                continue;
            }
            rolledBack(batch);
            // Everything the batch wrote is gone, so kept minimum and maximum keys may name rows
            // that no longer exist. The caller's own state is put back right after.
            forgetKeys();
            if (undo)
                undo();
            // The second pass meets the same bad rows again and reports them itself. Without this
            // cut they would stand in the list twice.
            Refused.resize(refusedBefore);
            count += oneByOne(from, to);
        }
    } catch (...) {
        // Only RowRefused is handled inside the loop, so whatever arrives here ends the run. The
        // levels opened by this loop are closed, and the transaction of the caller is left for the
        // caller to end.
        while (db.transactionLevel() > level)
            db.rollback();
        throw;
    }
    return count;
}

QString TfrImport::SheetExtraColumns(const QString& sheetTable) const {
    // The order of the names is a contract with SheetExtraValues, which returns its values in the
    // same order; a change to one needs the same change in the other. Each list starts with a
    // comma so that it can follow the fixed columns.
    if (sheetTable == QLatin1String("MASZYNY$"))
        return QStringLiteral(
            ", fk_knt, id_tma_mas, id_cma_mas, id_gru_mas, udt_mas, data_udt_mas, "
            "data_zakupu_mas, data_odbioru_mas, data_zmiany_mas, kod_mas, id_pra_odebral_mas");
    if (sheetTable == QLatin1String("PRACOWNICY$"))
        return QStringLiteral(
            ", kod_pra, data_urodzenia_pra, id_woj_urodzenia_pra, id_woj_pra, id_tpr_pra, "
            "data_zatrudnienia_pra, id_kor_pra, id_sta_pra");
    if (sheetTable == QLatin1String("KONTRAHENCI$"))
        return QStringLiteral(", kod_knt");
    if (sheetTable == QLatin1String("GRUPY$"))
        return QStringLiteral(", nazwa_gru");
    return QString();
}

QVariantList TfrImport::SheetExtraValues(const QString& sheetTable, const SheetRow& row) {
    // A key already imported from this sheet names the row that brought it.
    const auto refuseExisting = [&](const QString& text, const QString& key) {
        // Suppose "m-1" was imported from row 2 and "M-1" stands in row 5. Both give the key
        // "M-1", RecordExists finds the row just written, and seenAt returns 2, so the reason for
        // row 5 ends in "(wiersz 2 tego arkusza)".
        const int first = seenAt(key, row.number);
        throw RowRefused(first > 0 ? text + QStringLiteral(" (wiersz ") + QString::number(first) +
                                         QStringLiteral(" tego arkusza)")
                                   : text);
    };
    // Keys are bound as numbers, not as texts, so that they match the type of the columns they
    // refer to.
    const auto number = [](const QString& key) { return QVariant(key.toLongLong()); };
    if (sheetTable == QLatin1String("MASZYNY$")) {
        // The code is trimmed and put in capitals before every use, so the check for duplicates,
        // the width check and the stored value all see the same text.
        const QString key = CellText(row, QStringLiteral("kod maszyny")).trimmed().toUpper();
        if (key.isEmpty())
            throw RowRefused(QStringLiteral("Kod maszyny o zerowej długości"));
        if (RecordExists(QStringLiteral("maszyny"), QStringLiteral("kod_mas"), key))
            refuseExisting(QStringLiteral("Maszyna o tym kodzie już istnieje w bazie"), key);
        checkWidth(QStringLiteral("MASZYNY"), QStringLiteral("kod_mas"), key);
        QString udt;
        // An empty cell gives udt_mas "Nie" and today's date, a filled one gives "Tak" and the
        // text of the cell. For the date of change the same method is used only for its date, and
        // the flag is dropped.
        const QString udtDate = DateOrToday(row, QStringLiteral("data udt maszyny"), udt);
        QString changed;
        const QString changeDate =
            DateOrToday(row, QStringLiteral("data zmiany ustawien maszyny"), changed);
        // Unlike the two dates above, these may stay unknown: an empty cell is stored as NULL and
        // not replaced by today.
        const QVariant bought = OptionalDate(row, QStringLiteral("data zakupu maszyny"));
        const QVariant received = OptionalDate(row, QStringLiteral("data odbioru maszyny"));
        // Read once per run: the run holds the write lock, so it cannot change meanwhile. A
        // read that fails throws: the run ends, never "no system employee" for every row.
        if (!m_systemEmployee)
            m_systemEmployee = core::ReadSystemEmployeeId();
        const QString employee = *m_systemEmployee;
        // Without a valid system employee the reference id_pra_odebral_mas could not be filled, so
        // the machine is refused with that reason before it is written.
        if (core::IsPositiveId(employee) != 1)
            throw RowRefused(QStringLiteral("brak pracownika systemowego"));
        seenAt(key, row.number);
        // The sheet has no columns for these references, so every machine gets the lowest key of
        // each table. A table without rows makes MinKey refuse the machine.
        return {number(MinKey(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"))),
                number(MinKey(QStringLiteral("TYPMASZYNY"), QStringLiteral("id_tma"))),
                number(MinKey(QStringLiteral("CZYNNOSCIMASZYNY"), QStringLiteral("id_cma"))),
                number(MinKey(QStringLiteral("GRUPA"), QStringLiteral("id_gru"))),
                textValue(udt),
                textValue(udtDate),
                bought,
                received,
                textValue(changeDate),
                textValue(key),
                number(employee)};
    }
    if (sheetTable == QLatin1String("PRACOWNICY$")) {
        const QString key = CellText(row, QStringLiteral("kod pracownika")).trimmed().toUpper();
        if (key.isEmpty())
            throw RowRefused(QStringLiteral("Kod pracownika o zerowej długości!"));
        if (RecordExists(QStringLiteral("pracownicy"), QStringLiteral("kod_pra"), key))
            refuseExisting(QStringLiteral("Pracownik o tym kodzie już istnieje w bazie"), key);
        checkWidth(QStringLiteral("PRACOWNICY"), QStringLiteral("kod_pra"), key);
        QString flag;
        const QString born = DateOrToday(row, QStringLiteral("data urodzenia"), flag);
        const QString hired = DateOrToday(row, QStringLiteral("data zatrudnienia"), flag);
        // The highest region key serves twice in the list below, for the region of birth and for
        // that of residence.
        const QVariant region =
            number(MaxKey(QStringLiteral("WOJEWODZTWA"), QStringLiteral("id_woj")));
        seenAt(key, row.number);
        return {textValue(key),
                textValue(born),
                region,
                region,
                number(MinKey(QStringLiteral("TYPPRACOWNIKA"), QStringLiteral("id_tpr"))),
                textValue(hired),
                number(MinKey(QStringLiteral("KOMORKIORGANIZACYJNE"), QStringLiteral("id_kor"))),
                number(MinKey(QStringLiteral("STANOWISKA"), QStringLiteral("id_sta")))};
    }
    if (sheetTable == QLatin1String("KONTRAHENCI$")) {
        const QString key = CellText(row, QStringLiteral("kod kontrahenta")).trimmed().toUpper();
        if (key.isEmpty())
            throw RowRefused(QStringLiteral("Kod kontrahenta o zerowej długości"));
        if (RecordExists(QStringLiteral("kontrahenci"), QStringLiteral("kod_knt"), key))
            refuseExisting(QStringLiteral("Kontrahent o tym kodzie już istnieje w bazie"), key);
        checkWidth(QStringLiteral("KONTRAHENCI"), QStringLiteral("kod_knt"), key);
        seenAt(key, row.number);
        return {textValue(key)};
    }
    if (sheetTable == QLatin1String("GRUPY$")) {
        // The name is looked for as it was typed and stored in capitals. The seen-row key is in
        // capitals too, so it is the same for each spelling of a name.
        const QString name = CellText(row, QStringLiteral("nazwa grupy"));
        if (RecordExists(QStringLiteral("grupa"), QStringLiteral("nazwa_gru"), name))
            refuseExisting(QStringLiteral("Grupa o tym kodzie już istnieje w bazie"),
                           name.toUpper());
        checkWidth(QStringLiteral("GRUPA"), QStringLiteral("nazwa_gru"), name);
        seenAt(name.toUpper(), row.number);
        return {textValue(name.toUpper())};
    }
    // A sheet unknown here adds nothing, which agrees with the empty text that SheetExtraColumns
    // returns for it.
    return {};
}

int TfrImport::seenAt(const QString& key, int rowNumber) {
    const auto found = m_seenKeys.constFind(key);
    // Returns the earlier row that used the key, or 0 after noting this one. The same row number
    // counts as no repetition, which matters when a batch is run again: the row then meets its own
    // entry from the first pass and must not be taken for its own duplicate.
    if (found != m_seenKeys.constEnd() && found.value() != rowNumber)
        return found.value();
    m_seenKeys.insert(key, rowNumber);
    return 0;
}

QString TfrImport::CellText(const SheetRow& row, const QString& header) const {
    // A column the sheet lacks refuses the row with the header's name. A row that ends before the
    // column is no error: value() gives a null string for it, which callers treat as an empty
    // cell.
    const int column = row.headers ? row.headers->indexOf(header.toLower()) : -1;
    if (column < 0)
        throw RowRefused(QStringLiteral("brak kolumny ") + header);
    return row.cells.value(column);
}

QString TfrImport::CellTextOrNone(const SheetRow& row, const QString& header) const {
    // The replacement is for cells that are quite empty; a cell holding only blanks is returned as
    // it is. A missing column is still refused by CellText.
    const QString text = CellText(row, header);
    return text.isEmpty() ? QStringLiteral("(brak)") : text;
}

bool TfrImport::RecordExists(const QString& table, const QString& column, const QString& value) {
    // Bound, so the check is prepared once for the run.
    platform::db::Params params;
    // The value must not be bound as NULL, since a comparison with NULL is never true in SQL. The
    // names of the table and the column go into the statement's text, so they have to be fixed
    // names from the code and never cell contents.
    params.insert(QStringLiteral(":WARTOSC"), value.isNull() ? QString(QLatin1String("")) : value);
    const platform::db::ResultSet rows = connection().select(
        QStringLiteral("select top 1 ") + column + QStringLiteral(" from ") + table +
            QStringLiteral(" where ") + column + QStringLiteral(" = :WARTOSC "),
        params);
    return !rows.rows.empty();
}

QString TfrImport::MinKey(const QString& table, const QString& column) {
    // The lowest key serves as the default for references the sheet does not give.
    return extremeKey(QStringLiteral("min"), table, column);
}

QString TfrImport::MaxKey(const QString& table, const QString& column) {
    return extremeKey(QStringLiteral("max"), table, column);
}

QString TfrImport::extremeKey(const QString& function, const QString& table,
                              const QString& column) {
    // The key of the cache looks like "min(KONTRAHENCI.ID_KNT)". Capitals make "kontrahenci", as
    // ImportPart writes it, share the entry with "KONTRAHENCI" from the other sheets. forgetKeys
    // searches for exactly this form.
    const QString name = function + QLatin1Char('(') + table.toUpper() + QLatin1Char('.') +
                         column.toUpper() + QLatin1Char(')');
    auto kept = m_keys.constFind(name);
    if (kept == m_keys.constEnd()) {
        // A read that fails throws: the run ends, never "no rows in the table".
        const platform::db::ResultSet row =
            connection().select(QStringLiteral("select ") + function + QLatin1Char('(') + column +
                                QStringLiteral(") from ") + table);
        const QString key =
            row.rows.empty() || row.rows.front().empty() || row.rows.front().front().isNull()
                ? QString()
                : row.rows.front().front().toString();
        // An empty table is remembered as well, as an empty text, so the query is not repeated for
        // each row. An insert into that table forgets the entry, after which the next row finds
        // the new key.
        kept = m_keys.insert(name, key.isEmpty() ? QString() : QString::number(key.toLongLong()));
    }
    // The row is refused rather than written without the reference, because callers use the result
    // directly as a key.
    if (kept.value().isEmpty())
        throw RowRefused(QStringLiteral("brak wierszy w tabeli ") + table);
    return kept.value();
}

void TfrImport::forgetKeys(const QString& table) {
    if (table.isEmpty()) {
        m_keys.clear();
        return;
    }
    // The bracket and the dot enclose the whole table name. "(CZESCI." therefore does not match
    // "min(CZESCI_TYPY.ID_CZT)", and an insert into one of these tables leaves the keys of the
    // other in place.
    const QString infix = QLatin1Char('(') + table.toUpper() + QLatin1Char('.');
    for (auto it = m_keys.begin(); it != m_keys.end();)
        it = it.key().contains(infix) ? m_keys.erase(it) : std::next(it);
}

QString TfrImport::DateOrToday(const SheetRow& row, const QString& header, QString& flag) const {
    const QString text = CellText(row, header);
    // flag tells the caller whether the date came from the sheet. A filled cell is passed on
    // unparsed, so a text that is no date shows up only when the row is inserted. m_today is set
    // by RunImport; the clock is asked only when that has not been done.
    if (text.isEmpty()) {
        flag = QStringLiteral("Nie");
        return m_today.isEmpty()
                   ? platform::clock::Today().toString(platform::db::shortDateFormat())
                   : m_today;
    }
    flag = QStringLiteral("Tak");
    return text;
}

QVariant TfrImport::OptionalDate(const SheetRow& row, const QString& header) const {
    const QString text = CellText(row, header).trimmed();
    if (text.isEmpty())
        return QVariant();
    // The text has to fit the short date format exactly, otherwise the row is refused with the
    // header and the text the user typed. Blanks around the date are allowed.
    const QDate date = QDate::fromString(text, platform::db::shortDateFormat());
    if (!date.isValid())
        throw RowRefused(QStringLiteral("nieprawidłowa data w kolumnie ") + header +
                         QStringLiteral(": ") + text);
    return date.toString(platform::db::shortDateFormat());
}

void TfrImport::AfterRowInsert(const QString& table) {
    // Only a machine has a companion row. It is written under the same savepoint as the machine,
    // so the two are kept or undone together.
    if (table != QLatin1String("MASZYNY"))
        return;
    // The key the connection itself just inserted, never the table's highest.
    static const QString sql = QStringLiteral("insert into MASZYNYID ( ID_MID ) values ( ") +
                               placeholders(1) + QStringLiteral(" )");
    insertValues(sql, QStringLiteral("MASZYNYID"), {QStringLiteral("ID_MID")},
                 {QVariant(connection().lastInsertId())});
}

void TfrImport::insertValues(const QString& sql, const QString& table, const QStringList& columns,
                             const QVariantList& values) {
    // Set before the statement runs, so a failed insert counts as a write too. The row may have
    // succeeded with an earlier insert, and repeating the batch is then the way to remove it. This
    // method opens no savepoint of its own and relies on those of rowLoop.
    m_wrote = true;
    platform::db::Params params;
    params.reserve(values.size());
    for (int i = 0; i < values.size(); ++i)
        params.insert(placeholder(i), values[i]);
    try {
        connection().execute(sql, params);
    } catch (const platform::db::DbError& e) {
        // The database's error becomes the refusal of one row, with a reason in the user's terms.
        // If the error also ended the transaction, rolledBack notices it afterwards and fails the
        // run.
        throw RowRefused(refusalReason(table, columns, values, e.message(), e.code()));
    }
    // The new row may be the lowest or highest of its table, so keys kept for that table are read
    // again when next needed.
    forgetKeys(table);
}

QString TfrImport::refusalReason(const QString& table, const QStringList& columns,
                                 const QVariantList& values, const QString& message, int code) {
    // SQLite names the column of a constraint as "TABLE.column".
    static const QRegularExpression named(QStringLiteral(":\\s*\\w+\\.(\\w+)"));
    QString column;
    if (const QRegularExpressionMatch match = named.match(message); match.hasMatch())
        column = match.captured(1);
    QString what;
    // The constraint cases compare the extended result code. The default branch masks with 0xff to
    // get the primary code, so that each variant of a busy or full database is recognised as such.
    switch (code) {
        case SQLITE_CONSTRAINT_NOTNULL:
            what = QStringLiteral("brak wymaganej wartości");
            break;
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
            what = QStringLiteral("taka wartość już istnieje w bazie");
            break;
        case SQLITE_CONSTRAINT_FOREIGNKEY:
            what = QStringLiteral("wartość wskazuje wiersz, którego nie ma w bazie");
            break;
        case SQLITE_CONSTRAINT_CHECK:
            what = QStringLiteral("wartość niedozwolona");
            break;
        case SQLITE_CONSTRAINT_TRIGGER:
            // The schema's own words.
            return message;
        default:
            // A busy database is no fault of a column or value, so the common message is returned
            // without either.
            if ((code & 0xff) == SQLITE_BUSY)
                return core::DatabaseBusyMessage;
            if ((code & 0xff) == SQLITE_ERROR || (code & 0xff) == SQLITE_MISMATCH) {
                // A value the column's type cannot take: which one is told by trying them.
                column = mismatchedColumn(table, columns, values);
                what = column.isEmpty() ? QStringLiteral("baza danych odrzuciła wiersz")
                                        : QStringLiteral("wartość niezgodna z typem kolumny");
            } else if ((code & 0xff) == SQLITE_FULL) {
                // This is still a refusal of the row. m_wrote is set by now, so the batch is
                // cancelled, and if the full disk ended the transaction too, the run stops there.
                what = QStringLiteral("brak miejsca na dysku");
            } else if ((code & 0xff) == SQLITE_READONLY) {
                what = QStringLiteral("baza danych jest tylko do odczytu");
            } else {
                what = QStringLiteral("baza danych odrzuciła wiersz");
            }
    }
    QString where;
    if (!column.isEmpty()) {
        // A column with a known header is shown by the name in the sheet, any other by its name in
        // the table. With no column found, the reason starts directly with its cause.
        const QString header = m_headers.value(column.toLower());
        where = header.isEmpty()
                    ? QStringLiteral("pole ") + column + QStringLiteral(": ")
                    : QStringLiteral("kolumna \u201E") + header + QStringLiteral("\u201D: ");
    }
    return where + what + QStringLiteral(" (") + message + QLatin1Char(')');
}

QString TfrImport::mismatchedColumn(const QString& table, const QStringList& columns,
                                    const QVariantList& values) {
    platform::db::Connection& db = connection();
    for (int i = 0; i < columns.size() && i < values.size(); ++i) {
        const QVariant& value = values[i];
        // NULL and values already bound as numbers are not candidates; only a text can fail to
        // convert.
        if (value.isNull() || value.typeId() != QMetaType::QString)
            continue;
        const char* convert = nullptr;
        // The kind of the column decides which conversion to try. Text and other kinds have none,
        // and the continue in the default branch goes on with the next value of the loop.
        switch (db.columnKind(table, columns[i])) {
            case platform::db::ColumnKind::Number:
                convert = "jet_tonum";
                break;
            case platform::db::ColumnKind::Date:
                convert = "jet_todate";
                break;
            case platform::db::ColumnKind::Boolean:
                convert = "jet_tobool";
                break;
            default:
                continue;
        }
        try {
            // Runs the conversion alone, without touching a table. With "abc" meant for a number
            // column the select fails and that column is named. The first failure ends the search,
            // so a row with two bad values is told about the one that comes first.
            db.select(
                QStringLiteral("select ") + QLatin1String(convert) + QStringLiteral("( :V ) as X"),
                {{QStringLiteral(":V"), value}});
        } catch (const platform::db::DbError&) {
            return columns[i];
        }
    }
    return QString();
}

const QHash<QString, int>& TfrImport::widths(const QString& table) {
    const QString name = table.toUpper();
    // The widths are read once for each table and kept as long as the window lives, as the import
    // does not change the schema. The reference returned points into m_widths and has to be used
    // before another table is looked up; checkWidth does so at once.
    auto found = m_widths.find(name);
    if (found != m_widths.end())
        return found.value();
    QHash<QString, int> widths;
    // "TEXT(255)" gives 255 and "varchar (50)" gives 50. A type without a length in brackets
    // matches nothing and gets no entry, which checkWidth takes as no limit.
    static const QRegularExpression kText(QStringLiteral("^\\s*(?:TEXT|VARCHAR)\\s*\\((\\d+)\\)"),
                                          QRegularExpression::CaseInsensitiveOption);
    const platform::db::ResultSet info =
        connection().select(QStringLiteral("pragma table_info(") + name + QStringLiteral(")"));
    const int nameColumn = info.names.indexOf(QStringLiteral("name"));
    const int typeColumn = info.names.indexOf(QStringLiteral("type"));
    if (nameColumn >= 0 && typeColumn >= 0) {
        for (const auto& column : info.rows) {
            const QRegularExpressionMatch match =
                kText.match(column[static_cast<size_t>(typeColumn)].toString());
            if (match.hasMatch())
                widths.insert(column[static_cast<size_t>(nameColumn)].toString().toLower(),
                              match.captured(1).toInt());
        }
    }
    return m_widths.insert(name, widths).value();
}

void TfrImport::checkWidth(const QString& table, const QString& column, const QString& value) {
    // SQLite does not enforce a length declared for a text column, so the limit has to be checked
    // here. The limit itself is allowed: with a width of 50 a text of 50 characters passes and one
    // of 51 is refused. The check runs before the insert, so a long text alone does not force the
    // batch to be repeated.
    const int width = widths(table).value(column.toLower(), -1);
    if (width >= 0 && value.size() > width)
        throw RowRefused(QStringLiteral("tekst dłuższy niż %1 znaków w kolumnie ").arg(width) +
                         column);
}

int TfrImport::ImportWarehouse() {
    // All parts of the sheet go onto one receipt, whose id and running totals are held in
    // m_receipt. It starts empty, and the look-ups of an earlier run are dropped with it.
    m_receipt = Receipt();
    m_lookups.clear();
    m_headers = tailHeaders();
    // The copy to return to. rowLoop has it taken before a batch, and before each row when rows
    // run singly, and restores it after an undo.
    Receipt saved;
    const int count = rowLoop(
        QStringLiteral("Magazyn"),
        [&](const SheetRow& row) {
            // The part comes first, because the receipt line refers to it and because a part
            // refused before any write then creates no receipt. The first row that gets this far
            // creates the receipt and later rows reuse its id.
            const QString part = ImportPart(row);
            if (m_receipt.id.isEmpty())
                m_receipt.id = CreateReceipt(row);
            AddReceiptLine(row, m_receipt.id, part, m_receipt.net, m_receipt.gross, m_receipt.vat);
        },
        [&] { saved = m_receipt; },
        [&] {
            // If the undone rows created the receipt, this empties its id again, so the next good
            // row makes a new one instead of adding lines to a receipt that no longer exists.
            m_receipt = saved;
            // A look-up may have found a contractor or type the refused row created.
            m_lookups.clear();
        });
    // With no row kept there is no receipt and so nothing to total.
    if (m_receipt.id.isEmpty())
        return count;
    // The totals of the lines the run kept, written once: the run is one transaction, so
    // no one reads the receipt before they are there.
    SetReceiptField(m_receipt.id, QStringLiteral("cena_netto_pz"),
                    core::NumberLiteral(m_receipt.net));
    SetReceiptField(m_receipt.id, QStringLiteral("cena_brutto_pz"),
                    core::NumberLiteral(m_receipt.gross));
    SetReceiptField(m_receipt.id, QStringLiteral("kwota_vat_pz"),
                    core::NumberLiteral(m_receipt.vat));
    // The common rate of the receipt's lines, as the receipt editor keeps it.
    const QString rate = m_receipt.rates.size() == 1 ? m_receipt.rates.constBegin().key()
                                                     : QStringLiteral("Różne stawki");
    // Only the number of different rates counts, not how often each occurs: lines at 23 and 23
    // give "23", lines at 23 and 8 give "Różne stawki". This replaces the provisional text that
    // CreateReceipt wrote.
    SetReceiptField(m_receipt.id, QStringLiteral("stawka_vat_pz"), core::TextLiteral(rate));
    return count;
}

QString TfrImport::ImportPart(const SheetRow& row) {
    // Inserts the part of one row and returns its key as text. The code and the barcode are
    // checked before the supplier, producer or type is looked up, since those look-ups may already
    // insert rows.
    const QString key = CellText(row, QStringLiteral("kod części")).trimmed().toUpper();
    if (key.isEmpty())
        throw RowRefused(QStringLiteral("Kod części o zerowej długości"));
    if (RecordExists(QStringLiteral("czesci"), QStringLiteral("kod_cze"), key)) {
        const int first = seenAt(key, row.number);
        throw RowRefused(
            QStringLiteral("Część o tym kodzie już istnieje w bazie") +
            (first > 0 ? QStringLiteral(" (wiersz %1 tego arkusza)").arg(first) : QString()));
    }
    seenAt(key, row.number);
    const QString name = CellText(row, QStringLiteral("nazwa części"));
    const QString catalogue = CellText(row, QStringLiteral("numer katalogowy"));
    const QString unit = CellText(row, QStringLiteral("jednostka"));
    const QString stock = CellText(row, QStringLiteral("stan"));
    // These are the values for empty cells. Each is replaced further down when its cell names a
    // supplier, producer or type, which lookupOrCreate finds or adds.
    QString producer = MinKey(QStringLiteral("kontrahenci"), QStringLiteral("ID_KNT"));
    QString type = MinKey(QStringLiteral("CZESCI_TYPY"), QStringLiteral("id_czt"));
    QString supplier = QStringLiteral("1");
    QString barcode = CellText(row, QStringLiteral("kod kreskowy"));
    // The barcode is compared as typed. A blank one is stored as NULL instead of an empty text, so
    // parts without a barcode do not count as duplicates of each other.
    if (RecordExists(QStringLiteral("czesci"), QStringLiteral("kod_kreskowy"), barcode))
        throw RowRefused(QStringLiteral("Część częśc o tym kodzie kreskowym już istnieje w bazie"));
    if (barcode.trimmed().isEmpty())
        barcode = QStringLiteral("@NULL");
    const auto number = [&](const QString& header) {
        // A text that is no number counts as 0 for the part. For the price this does not hide an
        // error: AddReceiptLine reads the same cell again and refuses the row, which takes the
        // part back too.
        double value = 0;
        if (!platform::db::parseNumber(CellText(row, header), value))
            value = 0;
        return platform::db::formatNumber(value);
    };
    const QString minimum = number(QStringLiteral("minimalny stan magazynowy"));
    const QString price = number(QStringLiteral("cena jednostkowa"));
    const QString notes = CellText(row, QStringLiteral("uwagi"));
    const QString supplierCell = CellText(row, QStringLiteral("dostawca"));
    // A result of 0 means an empty cell, and the default stays. An unknown code creates a
    // contractor that has the cell's text as both code and name.
    if (const int id = lookupOrCreate(
            supplierCell, QStringLiteral("KOD_KNT"), QStringLiteral("KONTRAHENCI"),
            QStringLiteral("ID_KNT"),
            {QStringLiteral("KOD_KNT"), QStringLiteral("NAZWA_KNT"), QStringLiteral("TYP_DOS_KNT")},
            {supplierCell, supplierCell, QStringLiteral("-1")});
        id > 0)
        supplier = QString::number(id);
    const QString producerCell = CellText(row, QStringLiteral("producent"));
    // Looked up after the supplier, so when both cells hold the same new code, the contractor just
    // created for the supplier is found again and not added twice.
    if (const int id = lookupOrCreate(
            producerCell, QStringLiteral("KOD_KNT"), QStringLiteral("KONTRAHENCI"),
            QStringLiteral("ID_KNT"),
            {QStringLiteral("KOD_KNT"), QStringLiteral("NAZWA_KNT"), QStringLiteral("TYP_PRO_KNT")},
            {producerCell, producerCell, QStringLiteral("-1")});
        id > 0)
        producer = QString::number(id);
    const QString typeCell = CellText(row, QStringLiteral("typ częsci"));
    if (const int id =
            lookupOrCreate(typeCell, QStringLiteral("NAZWA_CZT"), QStringLiteral("CZESCI_TYPY"),
                           QStringLiteral("ID_CZT"), {QStringLiteral("NAZWA_CZT")}, {typeCell});
        id > 0)
        type = QString::number(id);
    bool whole = false;
    // Only a whole number above 0 is taken as stock: "12" gives 12, while "2,5", "-3" and an empty
    // cell give 0. AddReceiptLine applies the same rule, so the stock of the part and the quantity
    // received agree.
    const qlonglong quantity = stock.trimmed().toLongLong(&whole);
    const QString count = whole && quantity > 0 ? QString::number(quantity) : QStringLiteral("0");
    return InsertRow(
        QStringLiteral("czesci"), QStringLiteral("id_cze"),
        {QStringLiteral("nazwa_cze"), QStringLiteral("kod_cze"), QStringLiteral("nr_kat_cze"),
         QStringLiteral("stan_cze"), QStringLiteral("jest_cze"), QStringLiteral("jednostka_cze"),
         QStringLiteral("fk_knt"), QStringLiteral("id_czt_cze"), QStringLiteral("id_dosknt_cze"),
         QStringLiteral("kod_kreskowy"), QStringLiteral("stan_min_cze"),
         QStringLiteral("cena_jednostkowa"), QStringLiteral("opis_cze")},
        {name, key, catalogue, count, QStringLiteral("-1"), unit, producer, type, supplier, barcode,
         minimum, price, notes});
}

int TfrImport::lookupOrCreate(const QString& value, const QString& nameColumn, const QString& table,
                              const QString& keyColumn, const QStringList& columns,
                              const QStringList& values) {
    // 0 is never a found key here; it tells the caller to keep its default.
    if (value.isEmpty())
        return 0;
    // Found keys are kept for the run: rows are only added meanwhile, and each addition
    // forgets what was found in its table, since the new row may match too.
    QHash<QString, int>& found =
        m_lookups[table.toUpper() + QLatin1Char('.') + nameColumn.toUpper()];
    // Capitals make different spellings of a code share one entry, in line with LookupId, which
    // compares in capitals too.
    const QString key = value.toUpper();
    if (const auto kept = found.constFind(key); kept != found.constEnd())
        return kept.value();
    // Only keys from 1 upwards count as found. Anything lower leads to a new row.
    if (const int id = LookupId(value, nameColumn, table, keyColumn); id >= 1) {
        found.insert(key, id);
        return id;
    }
    // The insert sets m_wrote, so a later refusal of the same row undoes this addition with it,
    // and ImportWarehouse then clears the look-ups.
    const int id = InsertRow(table, keyColumn, columns, values).toInt();
    // The entries are grouped by table and column, so each group of this table is emptied. The dot
    // ends the table name, which keeps tables whose names merely begin alike apart. The new key is
    // not stored; the next use reads it from the database.
    const QString prefix = table.toUpper() + QLatin1Char('.');
    for (auto it = m_lookups.begin(); it != m_lookups.end(); ++it)
        if (it.key().startsWith(prefix))
            it.value().clear();
    return id;
}

QString TfrImport::CreateReceipt(const SheetRow& row) {
    const auto& numbering = ImportServices().GetNextDocumentNumber;
    // RunImport has already turned down a sheet with parts when there is no numbering, so this
    // protects the call itself.
    if (!numbering)
        throw RowRefused(QStringLiteral("Nie można wczytać modułu!"));
    QString number;
    QString sequence;
    // Fills number and sequence through its first two arguments. The receipt stores both, and an
    // empty number refuses the row before a receipt without one can be written.
    numbering(number, sequence, QStringLiteral("PZ"), QString(), platform::clock::Now());
    if (number.isEmpty())
        throw RowRefused(QStringLiteral("brak numeru dokumentu PZ"));
    // Into the run's warehouse, so that the receipt is listed and its lots can be issued.
    return InsertRow(
        QStringLiteral("pz"), QStringLiteral("id_pz"),
        {QStringLiteral("numer_pz"), QStringLiteral("stawka_vat_pz"), QStringLiteral("data_pz"),
         QStringLiteral("uwagi_pz"), QStringLiteral("numer"), QStringLiteral("id_mgz_pz")},
        {number, QStringLiteral("Różne stawki"),
         platform::clock::Today().toString(platform::db::shortDateFormat()),
         CellText(row, QStringLiteral("uwagi")), sequence,
         m_warehouseId.isEmpty() ? QStringLiteral("@NULL") : m_warehouseId});
}

void TfrImport::AddReceiptLine(const SheetRow& row, const QString& receiptId, const QString& partId,
                               double& net, double& gross, double& vat) {
    // Adds the line for one part and raises the totals passed by reference, which are the fields
    // of m_receipt. An empty price or VAT amount counts as 0.
    QString netText = CellText(row, QStringLiteral("cena jednostkowa"));
    if (netText.isEmpty())
        netText = QStringLiteral("0");
    QString vatText = CellText(row, QStringLiteral("kwota VAT"));
    if (vatText.isEmpty())
        vatText = QStringLiteral("0");
    const QString cellRate = CellText(row, QStringLiteral("stawka VAT"));
    // Only these texts are kept as a rate. "23" is stored as it is, while anything else, such as
    // "23%", is recorded as "Różne stawki".
    static const QStringList kRates{"0", "3", "5", "7", "8", "22", "23"};
    const QString rate = kRates.contains(cellRate) ? cellRate : QStringLiteral("Różne stawki");
    double netValue = 0;
    double vatValue = 0;
    // A filled cell that is no number refuses the row. The part, and perhaps the receipt, have
    // been written by now, so this is a refusal that makes rowLoop repeat the batch.
    if (!platform::db::parseNumber(netText, netValue) ||
        !platform::db::parseNumber(vatText, vatValue))
        throw RowRefused(QStringLiteral("cena jednostkowa lub kwota VAT nie jest liczbą"));
    double grossValue = netValue + vatValue;
    const QString stock = CellText(row, QStringLiteral("stan"));
    const QString unit = CellText(row, QStringLiteral("jednostka"));
    const QString name = CellText(row, QStringLiteral("nazwa części"));
    const QString code = CellText(row, QStringLiteral("kod części"));
    const QString catalogue = CellText(row, QStringLiteral("numer katalogowy"));
    if (netValue < 0)
        netValue = 0;
    if (grossValue < 0)
        grossValue = 0;
    if (vatValue < 0 || netText == QLatin1String("0"))
        vatValue = 0;
    bool whole = false;
    const qlonglong parsed = stock.trimmed().toLongLong(&whole);
    const qlonglong quantity = whole && parsed > 0 ? parsed : 0;
    InsertRow(
        QStringLiteral("pozycje_pz"), QStringLiteral("id_ppz"),
        {QStringLiteral("cena_netto_ppz"), QStringLiteral("kwota_vat_ppz"),
         QStringLiteral("stawka_vat_ppz"), QStringLiteral("cena_brutto_ppz"),
         QStringLiteral("id_pz_ppz"), QStringLiteral("sztuk_ppz"), QStringLiteral("jednostka_ppz"),
         QStringLiteral("cze_nazwa_ppz"), QStringLiteral("cze_kod_ppz"),
         QStringLiteral("cze_nr_kat_ppz"), QStringLiteral("id_cze_ppz")},
        {platform::db::formatNumber(netValue), platform::db::formatNumber(vatValue), rate,
         platform::db::formatNumber(grossValue), receiptId, QString::number(quantity), unit, name,
         code, catalogue, partId});
    // Price and VAT are amounts per piece, so they are multiplied by the quantity. A net price of
    // 10, VAT of 2.3 and 4 pieces add 40 to net, 9.2 to vat and 49.2 to gross. The totals change
    // only after the insert has succeeded, so a line the database refuses adds nothing.
    net += netValue * quantity;
    gross += grossValue * quantity;
    vat += vatValue * quantity;
    m_receipt.rates[rate] += 1;
}

void TfrImport::SetReceiptField(const QString& receiptId, const QString& column,
                                const QString& value) {
    // Written after the rows: a failure fails the run (DbError), not one row.
    connection().execute(QStringLiteral("update pz set ") + column + QStringLiteral(" = ") + value +
                         QStringLiteral(" where id_pz = ") +
                         QString::number(receiptId.toLongLong()));
}

QString TfrImport::InsertRow(const QString& table, const QString& keyColumn,
                             const QStringList& columns, const QStringList& values) {
    // The values are bound, so the statement is the same for every row of the run and is
    // prepared once; the layer converts them to their columns' types as it does literals.
    platform::db::Params params;
    QStringList placeholders;
    for (int i = 0; i < values.size(); ++i) {
        // "@NULL" marks a value to be written as NULL. It takes no placeholder, but the numbering
        // keeps its gap: for a part without a barcode, the value at index 9, the list runs ":V8,
        // NULL , :V10".
        if (values[i] == QLatin1String("@NULL")) {
            placeholders << QStringLiteral(" NULL ");
            continue;
        }
        checkWidth(table, columns.value(i), values[i]);
        const QString name = QStringLiteral(":V%1").arg(i);
        placeholders << name;
        // An empty cell is written as an empty text, never as NULL.
        params.insert(name, values[i].isNull() ? QString(QLatin1String("")) : values[i]);
    }
    // Set before the attempt, as in insertValues, so that a refusal from here on undoes the batch.
    m_wrote = true;
    // A savepoint for this one insert. A failure is rolled back to here before the refusal travels
    // on to rowLoop, which then undoes the rest of the row.
    core::WriteTransaction savepoint(core::ThrowFailures);
    try {
        connection().execute(QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                                 columns.join(QStringLiteral(", ")) +
                                 QStringLiteral(" ) VALUES ( ") +
                                 placeholders.join(QLatin1Char(',')) + QStringLiteral(" ) "),
                             params);
        savepoint.commit();
    } catch (const platform::db::DbError& e) {
        savepoint.cancel();
        // The values are rebuilt with one entry for each column, because mismatchedColumn pairs
        // them by index. Marked values become null and are skipped there.
        QVariantList bound;
        for (const QString& value : values)
            bound << (value == QLatin1String("@NULL") ? QVariant() : textValue(value));
        throw RowRefused(refusalReason(table, columns, bound, e.message(), e.code()));
    }
    forgetKeys(table);
    // The key this connection inserted, never the table's highest.
    Q_UNUSED(keyColumn);
    // Nothing may be inserted between the statement above and this call, or the caller would get
    // the key of another row.
    return QString::number(connection().lastInsertId());
}

int TfrImport::LookupId(const QString& value, const QString& nameColumn, const QString& table,
                        const QString& keyColumn) {
    // A read that fails throws: the run ends rather than add a second row of the name.
    const platform::db::ResultSet found = connection().select(
        QStringLiteral(" select ") + keyColumn + QStringLiteral(" as ID_REC from ") + table +
        QStringLiteral(" where UCASE( TRIM( ") + nameColumn + QStringLiteral(" ) ) = ") +
        core::TextLiteral(value.toUpper()));
    if (found.rows.empty() || found.rows.front().empty())
        return 0;
    return found.rows.front().front().toInt();
}

void ShowExcelImport(QWidget* owner) {
    // The window lives only for this call, and with it the workbook, the caches and the list of
    // refused rows. The call returns when the window is closed.
    TfrImport window(owner);
    platform::ui::ShowModal(&window);
}

}  // namespace maintenance
