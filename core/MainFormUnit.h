#pragma once

#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/TStringMap.h"
#include "core/UserSession.h"
#include "platform/report/ReportDocument.h"

class QAction;
class QCloseEvent;
class QGridLayout;
class QLabel;
class QMenu;
class QScrollArea;
class QShowEvent;
class QTimer;
class TXStatusBar;
class TXEdit;
class TXComboBox;
class TXDateTimePicker;

namespace platform::files {
class TIniFile;
}
namespace platform::grid {
class TGridBase;
}
namespace platform::ui {
class TFlatButton;
class TGradientPanel;
class TSideButtonPanel;
}  // namespace platform::ui

namespace core {

// Module frames of the subsystems register with the module loader: the factory creates
// the frame with the module panel as its parent and does what the module needs right
// after construction (Init, CreateTabs, its unit's global). The loader then places the
// frame over the whole panel and gives it the focus (a frame whose grid should take the
// focus makes the grid its focus proxy); it deletes the frame when another module is
// loaded or the main window closes. A factory that throws or answers null is reported as
// "Nie można wczytać modułu!". Until a module number is registered, loading it reports
// the same. name is the module's name for the caption (" - " + name) and the status bar,
// used for numbers outside the main window's own module table, whose texts are fixed.
using ModuleFactory = std::function<QWidget*(QWidget* modulePanel)>;
void RegisterModule(int moduleNo, const QString& name, ModuleFactory factory);
void UnregisterModule(int moduleNo);
bool IsModuleRegistered(int moduleNo);

// Opens a list or dialog of another subsystem for a main-window menu item: params is the
// parameter map the main window prepared (title, options, conditions; empty for plain
// dialogs), owner the main window.
using MenuService = std::function<void(TStringMap& params, QWidget* owner)>;

// What loading the start-up messages came to: entries to show, none for today, or not read
// (the load told why; a list not read is never "none").
enum class StartupMessagesLoad { Entries, None, NotRead };

// What later subsystems lend the main window; each subsystem sets its members at start-up
// (app/main.cpp calls its registration). An unset member means the subsystem is not part
// of the program yet: a menu item whose service is unset stays disabled, and a start-up
// step that needs one is left out. (The database upgrade of the version check has its own
// hook, core/UpgradeHook.h.)
struct ShellServiceSlots {
    // Calendar and notifications: the start-up messages window (load fills it and answers
    // what it came to; show opens it modelessly) and the count of unread internal messages
    // of the logged-in user (-1 when the query failed).
    std::function<StartupMessagesLoad()> LoadStartupMessages;
    std::function<void()> ShowStartupMessages;
    std::function<int()> CountUnreadMessages;

    // Menu items. "Magazyny": the warehouses pick list (PickWarehouse); afterwards, when
    // the open module is the warehouse module (MainForm->CurrentModuleNo == 1400), the
    // service refills its warehouse selector.
    MenuService WarehousesList;
    MenuService StockList;            // "Stany magazynowe": PickStockPart
    MenuService StockTakingsList;     // "Inwentaryzacje": TfmInwLst in the pick-list dialog
    MenuService FieldDefinitions;     // "Definicje pól dodatkowych": EditFieldDefinitions
    MenuService BackupWindow;         // "Kopie zapasowe": TfrBackuper, modal
    MenuService CompanyData;          // "Dane firmy": TfrFirma, modal
    MenuService ExcelImport;          // "Import z programu Excel": TfrImport, modal
    MenuService HistoryList;          // "Historia": TfmHstLst in the pick-list dialog
    MenuService ConfigurationEditor;  // "Konfiguracja programu": TfrKnfEdc on record "1"
    MenuService LoggedInUsersList;    // "Zalogowani użytkownicy": TfmLogUztLst
    MenuService RequestsList;         // requests: TfmZgl2Lst in the pick-list dialog
};
ShellServiceSlots& ShellServices();

// The shell's "open" verb: a document or program file, a web address without a scheme, a
// "mailto:" link. False when nothing opened it; a file says so ("Nie można otworzyć
// pliku: " and the file). Tests replace what it does: the hook answers whether it opened.
bool ShellOpen(const QString& target);
void SetShellOpenHook(std::function<bool(const QString& target)> hook);

// Whether the grid says that its rows are not its whole list (a read cut short, a list not
// read); if so, the action refused (lead, "Nie można pokazać wydruku") is told with the
// grid's notice (its cause was told when the read stopped) and how to go on.
bool TellListNotWhole(const platform::grid::TGridBase* grid, const QString& lead);
// The lead of a refused export; an export tells a list that is not whole (TellListNotWhole)
// before it asks for the file name.
extern const QString ExportFailedMessage;

// The main window: side panel of module buttons, menus, the module panel that hosts one
// module at a time, the status bar; it holds the logged-in user and offers the rights
// checks and other services to every module through MainForm.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Start-up and shutdown.

    // The start-up sequence; runs once, when the window is first shown (later calls do
    // nothing). Any failure closes the window without the exit question.
    void FormShow();
    // True when the database has, or was brought to, the current version.
    bool CheckDatabaseVersion();
    // One column of one row; "" unless the query answers exactly one row.
    QString SelectValue(const QString& field, const QString& table, const QString& condition);
    void PrepareWindow();
    void zegarStatusTimer();
    // The parameters the switches are read from (the program's own by default).
    void setCommandLine(const QStringList& parameters) { m_commandLine = parameters; }

    // Login and session.

    // The login loop; true when a user is logged in.
    bool Login();
    // Writes ZALOGOWANY of the user (the logged-in user when userId is empty).
    void SetLoggedIn(bool flag, const QString& userId = QString());
    void AfterLogin();
    // A file "debug.txt" in the current working directory pre-fills the login dialog.
    static bool IsDebugMode();
    // The logged-in user's employee, as core::UserEmployeeId answers it: linked, none, or not
    // read (told).
    UserEmployee GetUserEmployeeId();
    // Requests dated today; -1 when they could not be read (the cause told).
    int CountTodaysRequests();
    void ShowTodaysRequests();
    // The unread messages count on the messages button (unchanged when it cannot be read).
    void UpdateMessagesButton();
    void miZalogowaniUztClick();

    // Rights.

    // Silent test of a change right or single permission ("Ax": "A" of RightsText2).
    bool HasModuleRight(const QString& code) const;
    // HasModuleRight with a warning naming the module (or, with useMessage, message).
    bool CheckModuleRight(const QString& code, const QString& message = QString(),
                          bool useMessage = false);
    // Read or change right of a module letter.
    bool CanSeeModule(const QString& letter) const;
    // The access level handed to the older editors: always the full level, at which they
    // restrict nothing.
    static constexpr int GetAccessLevel() { return 500; }
    void ApplyRights();
    bool IsAdmin(bool showMessage);
    bool AskAdminPassword();
    // The module name that the rights warning shows for a code ("" when it has none).
    static QString RightsModuleName(const QString& code);

    // Main window and module loader.

    void bpMenuButtonClick(int index);
    void miMaszynyClick();
    void miPracownicyClick();
    void miNaprawyClick();
    void miWypadkiClick();
    void miPrzegladyClick();
    void miKalendarzClick();
    void miPowiadomieniaClick();
    void miDeklaracjaZgodnosciClick();
    void miDokumentyClick();
    void miKosztyClick();
    void miRejestrRoboczogodzinClick();
    void miMagazynClick();
    void miAnalizyClick();
    void miKontrahenciClick();
    void miWypozyczeniaClick();
    void miMediaClick();
    void miLprClick();
    void miLsnClick();
    void miPrzeClick();
    void miProdClick();
    void miWdmClick();
    // The module loader: replaces the open module by module n.
    void WczytajModul(int n);
    void SetModuleStatus(const QString& text);
    void Magazyny1Click();
    void Stanymagazynowe1Click();
    void Inwentaryzacje1Click();
    void Nadzi1Click();
    void Definicjepldodatkowych1Click();
    void Kopiezapasowe1Click();
    void Danefirmy1Click();
    void ImportzExcelClick();
    void Historia1Click();
    void Konfiguracjaprogramu1Click();
    void Prezentacja1Click();
    void OProgramie2Click();
    void WydawnictwoPellam1Click();
    void ProducentOprogramowania1Click();
    void Wszystkie1Click();
    void Nadzi2Click();

    // The publisher's web address, a host name without a scheme.
    QString GetPublisherSite() const;

    // Print, export and small services of the modules (MainFormServices.cpp).

    // The grid report: options dialog, layout, optional saved copy, preview; answers 0.
    int PrintGrid(platform::grid::TGridBase* grid, const QString& title, int kind,
                  TStringMap* options = nullptr);
    // The grid report as the modules print their lists, PrintGrid's steps: the options of
    // the report kind (their title preset to reportTitle when titleAsOption, else the kind's
    // own), then, unless cancelled, beforePrint with the "all rows" choice and the option
    // map (where a list puts the text under its report), the report with the procedure
    // text reportTitle and its preview. An error shows "Wystąpił błąd - nie można pokazać
    // podglądu wydruku!" with "[PRZ0001] " and its message. Answers 0.
    int AskAndPrintGrid(
        platform::grid::TGridBase* grid, const QString& reportTitle, int kind, TStringMap* options,
        bool titleAsOption,
        const std::function<void(bool allRows, TStringMap& options)>& beforePrint = {});
    // The title, or "Anulowano___" when cancelled; header lines are appended.
    QString AskReportOptions(bool& companyData, bool& allRows, bool& remarksColumn, bool& signature,
                             int kind, bool& addToReports, QStringList* headerLines,
                             TStringMap* options);
    void PrintGridReport(platform::grid::TGridBase* grid, const QString& reportTitle,
                         const QString& titleText, const QString& companyText, bool allRows,
                         bool remarksColumn, bool signature, int kind, bool addToReports,
                         QStringList* headerLines, TStringMap* options);
    int ConvertReportList(const QString& fileName);
    // Saved reports are PDF files: the system's viewer opens them.
    void PreviewSavedReport(const QString& fileName);
    // 1 when the print dialog was accepted (params then hold its results), else 0.
    int AskPrintOptions(QWidget* owner, TStringMap* params,
                        const std::map<QString, QObject*>* objects);
    // The workbook file chosen in the save dialog sdExcel; empty when cancelled.
    QString AskExcelFile();
    void ExportGridToExcel(platform::grid::TGridBase* grid, const QString& name);
    void ExportGridToExcelFile(platform::grid::TGridBase* grid, const QString& name);
    void ExportGridToExcelDirect(platform::grid::TGridBase* grid, const QString& sheetPrefix);
    void ShowInfoOnce(const QString& key, const QStringList& lines);
    bool SetTopMargin(int value);
    int GetTopMargin();
    // Writes the document as a PDF machine document and adds its DOKUMENTY row; the new
    // ID_DOK, or -1 (no row when the PDF could not be written, no PDF when the row could
    // not be: the database's cause told).
    int SaveReportAsMachineDocument(int machineId, const QString& filePrefix, const QString& title,
                                    const platform::report::Document& report,
                                    const QString& author);
    QString GetCompanyHeader();
    QString GetCompanyHeaderCrLf();
    QStringList GetCompanyData();
    // Kept as part of the public interface; nothing else in the program calls them.
    static void RemoveApostrophesInList(QStringList& list);
    static QString RemoveApostrophes(const QString& text);
    bool GetCompanyMap(TStringMap* map);
    bool SendMail(const QString& address, const QString& subject, const QString& body);
    void SendRemarks();
    void CalculateVat(TXEdit* net, TXComboBox* rate, TXEdit* vat, TXEdit* gross);
    // Throws std::invalid_argument on a text that is no number.
    static QString FormatAmountStrict(const QString& text);
    static QString DateToSql(const TXDateTimePicker* picker);
    static QString FormatAmountText(const QString& text);
    static QString FormatAmount(double value);
    static QString JoinDateTime(const TXDateTimePicker* date, const TXDateTimePicker* time);
    static void SetDatePickers(TXDateTimePicker* a, TXDateTimePicker* b, const QDateTime& value);
    static void SelectComboItem(TXComboBox* combo, const QString& text);
    QString GetNextNumber(const QString& field, const QString& table);
    // Kept as part of the public interface; nothing in the program calls it.
    QString GetLogin() const { return UserLogin; }
    bool PatchIssueItemMachines();
    QString MachineFromIssueRemark(const QString& remark);

    // Module number of a side-panel button (21 is the exit, 800).
    static int ModuleNumberOfButton(int index);
    // Rights letter of a side-panel button and of the module menu item of the same index.
    static QString RightsLetterOfButton(int index);

    // State (the user's fields are set by the login). Login, id and administrator flag are
    // the user session's (core/UserSession.h), which code without windows reads too.
    QWidget* CurrentModule = nullptr;
    int CurrentModuleNo = 0;
    bool SkipExitQuestion = false;
    QString& UserLogin = UserSession().Login;
    QString& UserId = UserSession().UserId;
    QString LastLogin;
    bool& IsAdminUser = UserSession().IsAdmin;
    std::unique_ptr<platform::files::TIniFile> GridLayoutIni;
    QString RightsText;
    QString RightsText2;
    QString GridLayoutPath;
    TStringMap UserRow;
    platform::ui::TFlatButton* MessagesButton = nullptr;
    QString MachineDocumentsPath;
    QString CostsPrintText;

    // Controls.
    QWidget* pnlMenu = nullptr;
    platform::ui::TGradientPanel* LMDPanelFill1 = nullptr;
    QScrollArea* psMenuScroll = nullptr;
    platform::ui::TGradientPanel* LMDPanelFill2 = nullptr;
    platform::ui::TSideButtonPanel* bpMenu = nullptr;
    QWidget* pnlModuly = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* laWersja = nullptr;
    TXStatusBar* status = nullptr;
    QTimer* zegarStatus = nullptr;
    // The 32-pixel glyphs of the editors' pick buttons: 0 choose, 1 remove the link.
    QList<QIcon> imEdc;
    // The 21 items of "Moduły", in the order of the side buttons.
    QList<QAction*> ModuleMenuItems;
    QAction* Magazyny1 = nullptr;
    QAction* Stanymagazynowe1 = nullptr;
    QAction* Inwentaryzacje1 = nullptr;
    QAction* miPowWszystkie = nullptr;
    QAction* Nadzi1 = nullptr;
    QAction* miZalogowaniUzt = nullptr;
    QAction* miZarzadzanieUzytkownikami = nullptr;
    QAction* Definicjepldodatkowych1 = nullptr;
    QAction* Kopiezapasowe1 = nullptr;
    QAction* Danefirmy1 = nullptr;
    QAction* ImportzExcel = nullptr;
    QAction* Historia1 = nullptr;
    QAction* Konfiguracjaprogramu1 = nullptr;
    QAction* miPomocProgramu = nullptr;
    QAction* Prezentacja1 = nullptr;
    QAction* OProgramie2 = nullptr;
    QAction* WydawnictwoPellam1 = nullptr;
    QAction* ProducentOprogramowania1 = nullptr;
    QAction* Wszystkie1 = nullptr;
    QAction* Nadzi2 = nullptr;
    QAction* miWyjscie = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    // The exit question and the clean-up (FormClose).
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenu();
    void buildSidePanel();
    void buildModulePanel();
    void buildStatusBar();
    void moduleMenuClick(int index);
    // Enables the menu items whose list or dialog another subsystem provides, and the
    // administrators' items only for an administrator.
    void updateServiceItems();
    void runMenuService(const MenuService& service, TStringMap& params);
    void deleteCurrentModule();
    // The version label shows while no module is open; the side button of the open module
    // shows pressed, none when no module is open.
    void showOpenModule();
    void placeModule(QWidget* frame);
    // A value read as a boolean: "True"/"False" or a number, non-zero being true.
    static bool readBoolean(const QString& text);
    // Runs an event handler, showing what escapes it as the program's last resort.
    void guarded(const std::function<void()>& handler);

    QStringList m_commandLine;
    bool m_started = false;
    bool m_closed = false;
    QGridLayout* m_moduleLayout = nullptr;
};

extern TMainForm* MainForm;

}  // namespace core
