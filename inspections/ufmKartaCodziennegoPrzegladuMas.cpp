/*
 * Fills a work table with the chosen machines, lets the user mark their state in a grid, and
 * previews the result or stores it as a PDF. The constructor lays out the grid and the header
 * fields, then hands the "ID" entry of its map to RefillDailyCard, which lets only a recognised
 * machine condition into the SQL. Preview and save share one path: the open cell is posted,
 * FillPrintParams gathers the header fields into a map, and TfrKartaCodziennegoPrn loads its rows
 * and renders the card. A saved card also gets a line in the documents tree, once its PDF is
 * written.
 */
#include "inspections/ufmKartaCodziennegoPrzegladuMas.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <stdexcept>

#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/TextLines.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "inspections/uLKWspolne.h"
#include "inspections/ufrKartaCodziennegoPrn.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/FlatButton.h"

namespace inspections {

namespace {

// Used both for the PDF's name and for its title in the documents tree. A change of spelling
// affects new cards only; lines already in the tree keep the old one.
const QString kFilePrefix = QStringLiteral("Karta_codziennego_przegadu_maszyn_");

}  // namespace

// Builds the condition anew from the captured digits instead of passing the text on, so nothing
// but ID_MAS, numbers and commas reaches the SQL. Both patterns cover the whole text and ignore
// case: "id_mas in (3,7 , 12)" comes back as "ID_MAS in ( 3, 7, 12 )", while "ID_MAS = 5 OR 1=1"
// matches neither and gives an empty string.
QString DailyCardMachineCondition(const QString& condition) {
    static const QRegularExpression single(QStringLiteral("^\\s*ID_MAS\\s*=\\s*(\\d+)\\s*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression list(
        QStringLiteral("^\\s*ID_MAS\\s+in\\s*\\(\\s*(\\d+(?:\\s*,\\s*\\d+)*)\\s*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    QRegularExpressionMatch match = single.match(condition);
    if (match.hasMatch())
        return QStringLiteral("ID_MAS = ") + match.captured(1);
    match = list.match(condition);
    if (!match.hasMatch())
        return QString();
    // The pattern allows spaces around the commas, hence the trimming. It also demands at least
    // one number, so "ID_MAS in ()" is refused before this point.
    QStringList ids = match.captured(1).split(QLatin1Char(','));
    for (QString& id : ids)
        id = id.trimmed();
    return QStringLiteral("ID_MAS in ( ") + ids.join(QStringLiteral(", ")) + QStringLiteral(" )");
}

// The table is emptied before the condition is examined, so a refused condition leaves an empty
// card and not the rows of the previous one. The insert writes the machine's id alone; marks and
// remarks are left to the user.
void RefillDailyCard(const QString& condition) {
    core::RunSql(QStringLiteral("DELETE FROM KARTA_CODZIENNEGO_PRZEGLADU"));
    const QString machines = DailyCardMachineCondition(condition);
    if (machines.isEmpty())
        return;
    core::RunSql(QStringLiteral("INSERT INTO KARTA_CODZIENNEGO_PRZEGLADU ( ID_MAS_KCN ) SELECT "
                                "ID_MAS FROM MASZYNY WHERE ") +
                 machines);
}

// The line is the title, "###", the PDF's path and "@@@6". The stamp has to be the one in the
// PDF's name, or the title no longer matches the file.
void AddDailyCardToDocuments(const QString& docsFile, const QString& stamp,
                             const QString& pdfPath) {
    if (!QFile::exists(docsFile))
        throw std::runtime_error(QStringLiteral("Nie można otworzyć pliku %1")
                                     .arg(QDir::toNativeSeparators(docsFile))
                                     .toStdString());
    core::AppendLineLocked(
        docsFile, QString(),
        kFilePrefix + stamp + QStringLiteral("###") + pdfPath + QStringLiteral("@@@6"));
}

TfmKartaCodziennegoPrzegladuMas::TfmKartaCodziennegoPrzegladuMas(core::TStringMap* params,
                                                                 QWidget* owner)
    : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmKartaCodziennegoPrzegladuMas"));
    TableName = QStringLiteral("V_KARTA_CODZIENNEGO_PRZEGLADU");
    UseNewGrid();
    SetView(QStringLiteral("V_KARTA_CODZIENNEGO_PRZEGLADU"), QStringLiteral("ID_KCN"));
    KeyField = QStringLiteral("ID_KCN");
    // AddColumn answers the column's place, which SetColumnVisible takes; the machine's id is thus
    // in the grid but not shown.
    tvMain->SetColumnVisible(
        AddColumn(QStringLiteral("ID_MAS_KCN"), QStringLiteral("ID_MAS_KCN"), 60), false);
    AddColumn(QStringLiteral("kod_mas"), QStringLiteral("Kod"), 80);
    AddColumn(QStringLiteral("nazwa_mas"), QStringLiteral("Nazwa/Oznaczenie"), 200);
    AddColumn(QStringLiteral("nr_inwentarzowy_mas"), QStringLiteral("Nr inwentarzowy"), 100);
    AddColumn(QStringLiteral("pra_odp_text"), QStringLiteral("Pracownik odpowiedzialny"), 150);
    AddColumn(QStringLiteral("ostatnia_lok"), QStringLiteral("Lokalizacja"), 120);
    AddColumn(QStringLiteral("STAN_TECH"), QStringLiteral("Stan techniczny"), 130);
    AddColumn(QStringLiteral("DOPUSZCZENIE"), QStringLiteral("Dopuszczenie do eksploatacji"), 220);
    AddColumn(QStringLiteral("UWAGI"), QStringLiteral("Uwagi"), 220);
    SetSortField(QStringLiteral("kod_mas"));
    using platform::grid::ColumnEditorKind;
    // Each caption carries a number: OK 0 and NOK 1 here, Tak 0, Nie 1 and Warunkowo 2 in the next
    // column. When captions are reordered, each must keep its number.
    SetColumnEditor(
        QStringLiteral("STAN_TECH"),
        {ColumnEditorKind::RadioGroup, {{QStringLiteral("OK"), 0}, {QStringLiteral("NOK"), 1}}});
    SetColumnEditor(QStringLiteral("DOPUSZCZENIE"), {ColumnEditorKind::RadioGroup,
                                                     {{QStringLiteral("Tak"), 0},
                                                      {QStringLiteral("Nie"), 1},
                                                      {QStringLiteral("Warunkowo"), 2}}});
    SetColumnEditor(QStringLiteral("UWAGI"), {ColumnEditorKind::Text, {}});
    // Only the marks and remarks take the focus: Tab and the arrows go from one to the next.
    for (const char* field :
         {"kod_mas", "nazwa_mas", "nr_inwentarzowy_mas", "pra_odp_text", "ostatnia_lok"})
        tvMain->SetColumnFocusable(QString::fromLatin1(field), false);
    tvMain->setTabKeyNavigation(true);
    // Cells are selected, several at once.
    tvMain->SetMultiSelect(true);
    tvMain->setSelectionBehavior(QAbstractItemView::SelectItems);
    tvMain->SetExpandGroupsOnRefresh(true);
    paSearch->hide();
    tvMain->SetGroupByBoxVisible(false);
    tvMain->SetFooterVisible(false);
    tvMain->SetFilterRowVisible(false);
    tvMain->SetFilterBoxVisible(false);

    laFilter->hide();
    auto* header = new QWidget(paFilters);
    auto* grid = new QGridLayout(header);
    grid->setContentsMargins(0, 0, 0, 0);
    meFirma = new QPlainTextEdit(header);
    meFirma->setObjectName(QStringLiteral("meFirma"));
    meFirma->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    meFirma->setMaximumHeight(70);
    // Starts as today by the program's clock and can be changed by the user. The stamp in the
    // file's name comes from the moment of saving instead, so the two dates may differ.
    dtpData = new platform::ui::DateEdit(platform::clock::Today(), header);
    dtpData->setObjectName(QStringLiteral("dtpData"));
    dtpData->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpData->setCalendarPopup(true);
    edPracownik = ReadOnlyEdit(header, "edPracownik");
    sbPra = DockButton(header, "sbPra", QStringLiteral("system-users"),
                       QStringLiteral("Wybierz pracownika"));
    LMDDockButton1 = DockButton(header, "LMDDockButton1", QStringLiteral("edit-clear"),
                                QStringLiteral("Wyczyść"));
    grid->addWidget(new QLabel(QStringLiteral("Firma"), header), 0, 0);
    // Spans three columns to be as wide as the employee's row below: the name and its two buttons.
    grid->addWidget(meFirma, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Data:"), header), 1, 0);
    grid->addWidget(dtpData, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Pracownik:"), header), 2, 0);
    grid->addWidget(edPracownik, 2, 1);
    grid->addWidget(sbPra, 2, 2);
    grid->addWidget(LMDDockButton1, 2, 3);
    paFiltersLayout->insertWidget(1, header, 1);
    paFilters->show();
    BindClick(sbPra, [this] { sbPraClick(); });
    BindClick(LMDDockButton1, [this] { LMDDockButton1Click(); });
    // The rows come from RefillDailyCard alone and the marks are entered in the cells, so the
    // list's own add, edit and delete have no use here.
    for (QWidget* button : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                            static_cast<QWidget*>(sbUsun)})
        button->hide();
    // Both button pointers are null until this call, so their clicks can be bound only after it.
    AddPreviewSaveBar(*this, sbPodglad, sbZapisz);
    BindClick(sbPodglad, [this] { sbPodgladClick(); });
    BindClick(sbZapisz, [this] { sbZapiszClick(); });

    // "ID" holds a condition such as "ID_MAS in ( 3, 7 )" here, not a single number.
    RefillDailyCard(core::GetMapValue(params, QStringLiteral("ID")));
    // Without a main form the company field starts blank and can still be typed in.
    if (core::MainForm)
        meFirma->setPlainText(core::MainForm->GetCompanyHeaderCrLf());
}

// The print takes the name from this field and not from EmployeeId, so a change of EmployeeId has
// to be followed by this call.
void TfmKartaCodziennegoPrzegladuMas::LoadEmployee() {
    edPracownik->setText(EmployeeNameText(EmployeeId));
}

// Takes the header fields as they stand at the moment of the call, including a company text the
// user has edited. "ID" is a fixed "0", which both callers then pass to LoadById.
void TfmKartaCodziennegoPrzegladuMas::FillPrintParams(core::TStringMap& map) const {
    map[QStringLiteral("ID")] = QStringLiteral("0");
    // The print gets the date in the short date format, although the field itself shows
    // yyyy-MM-dd.
    map[QStringLiteral("FR_DATA")] = dtpData->valueDate().toString(platform::db::shortDateFormat());
    map[QStringLiteral("FR_DANE_FIRMY")] = meFirma->toPlainText();
    map[QStringLiteral("FR_PRACOWNIK")] = edPracownik->text();
}

// An empty answer from the chooser leaves both the employee and the shown name as they were.
void TfmKartaCodziennegoPrzegladuMas::sbPraClick() {
    const QString id = ChooseEmployeeId(EmployeeId, this);
    if (id.isEmpty())
        return;
    EmployeeId = id;
    LoadEmployee();
}

void TfmKartaCodziennegoPrzegladuMas::LMDDockButton1Click() {
    edPracownik->clear();
}

void TfmKartaCodziennegoPrzegladuMas::sbPodgladClick() {
    if (CardNotRead({edPracownik}))
        return;
    // Posted before the print loads its rows; a mark still open in its cell would otherwise be
    // missing from the card.
    tvMain->PostEdit();
    core::TStringMap map;
    FillPrintParams(map);
    // The print is given the map's address, so the map is declared first and is destroyed after
    // it.
    TfrKartaCodziennegoPrn print(this, &map);
    print.LoadById(core::PeekMapValue(&map, QStringLiteral("ID")));
    print.ShowReport();
}

void TfmKartaCodziennegoPrzegladuMas::sbZapiszClick() {
    if (CardNotRead({edPracownik}))
        return;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Czy zapisać kartę w \"Moich Dokumentach\"? ")) !=
        core::AlertYes)
        return;
    // Taken once and passed on, so that the file's name and the tree line agree even when the
    // rendering runs into the next moment.
    const QString stamp = core::ReportTimeStamp(platform::clock::Now());
    // The folder is joined to the relative paths without a separator, so it has to end with one:
    // "C:/app/" gives "C:/app/reports/" and "C:/app/db/docs.txt".
    const QString folder = core::ProgramFolder();
    const QString relative =
        QStringLiteral("reports/") + kFilePrefix + stamp + QStringLiteral(".pdf");
    tvMain->PostEdit();
    core::TStringMap map;
    FillPrintParams(map);
    TfrKartaCodziennegoPrn print(this, &map);
    print.LoadById(core::PeekMapValue(&map, QStringLiteral("ID")));
    // Creates the folder at the first save; an existing one is left as it is.
    QDir().mkpath(folder + QStringLiteral("reports"));
    // A card whose rows could not be read (told) is neither written nor listed.
    if (!print.SavePdf(folder + relative))
        return;
    AddDailyCardToDocuments(folder + QStringLiteral("db/docs.txt"), stamp, folder + relative);
}

}  // namespace inspections
