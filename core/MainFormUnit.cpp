/*
 * Builds the application's main window and runs its life from start-up and login to closing. The
 * first show event queues FormShow, which checks the database, prepares the window, logs the user
 * in and then applies the rights, in that order. A side button or an item of the module menu is
 * turned into a module number for WczytajModul, which makes the module with its registered factory
 * and keeps it as the single open one. Other windows are reached through the ShellServices slots,
 * and updateServiceItems enables menu items according to which slots are filled. Handlers run
 * inside guarded or a try block of their own, so that exceptions end as messages and do not reach
 * Qt's event loop.
 */
#include "core/MainFormUnit.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <map>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DatabaseStatistics.h"
#include "core/MessageHooks.h"
#include "core/NewDatabase.h"
#include "core/OProgramieFormUnit.h"
#include "core/OpenDocument.h"
#include "core/ProgramDatabase.h"
#include "core/UpgradeHook.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "core/ufrCoNowego.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XStatusBar.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"
#include "platform/grid/GridBase.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/ProgramFonts.h"
#include "platform/ui/SideButtonPanel.h"

namespace core {

// The first TMainForm constructed puts itself here and its destructor sets the pointer back to
// null, so code that may run without a main window has to test it, as OpenDocumentFile does.
TMainForm* MainForm = nullptr;

namespace {

using platform::ui::winColor;

// The address carries no scheme; ShellOpen passes it through QUrl::fromUserInput, which supplies
// one.
const QString kPublisherSite = QStringLiteral("www.pellam.pl");
// Index of the last row of kSideButtons. The rows before it, 0 to 20, are modules, and loops over
// the modules stop below this value, so a new module row has to go before the exit row and raise
// this constant.
const int kExitButton = 21;

// The name is used for the title and status only when moduleTexts does not know the number. The
// factory may be empty; loading such a module ends in the "not installed" message.
struct Registration {
    QString name;
    ModuleFactory factory;
};

// A static inside the function is created on first use, so a module may register itself during
// static initialisation of another source file without depending on the order of initialisation.
std::map<int, Registration>& registry() {
    static std::map<int, Registration> modules;
    return modules;
}

// While the hook is empty, ShellOpen hands targets to the desktop.
std::function<bool(const QString&)>& shellOpenHook() {
    static std::function<bool(const QString&)> hook;
    return hook;
}

// The side buttons: caption as in the form, module number, rights letter and picture
// (SP_CustomBase: drawn here).
struct SideButton {
    // UTF-8 text, converted with fromUtf8 when the button is made; a line feed inside it breaks
    // the caption over two lines.
    const char* caption;
    int number;
    const char* letter;
    const char* icon;  // of platform/ui/icons
};

// The position of a row is the button index used throughout this code: kModuleItems, the handler
// list in buildMenu, the indices passed by the click handlers and the hint and caption calls for
// buttons 7, 10 and 12 all count on it. For example, row 11 is the warehouse with number 1400.
// Inserting a row in the middle means changing all of these together.
const SideButton kSideButtons[] = {
    {"Maszyny", 100, "M", "configure"},
    {"Pracownicy", 200, "P", "system-users"},
    {"Naprawy", 110, "N", "tools"},
    {"Wypadki", 120, "W", "dialog-warning"},
    {"Przeglądy", 1100, "R", "view-task"},
    {"Kalendarz", 300, "K", "view-calendar"},
    {"Powiadomienia", 400, "O", "knotes_alarm"},
    {"Deklaracja zgodności", 1000, "Z", "view-certificate"},
    {"Dokumenty", 500, "D", "document-multiple"},
    {"Koszty", 1200, "S", "wallet-open"},
    {"Rejestr Roboczogodzin", 1300, "J", "chronometer"},
    {"Magazyn", 1400, "G", "package"},
    {"Analizy\ni Zestawienia", 1500, "A", "view-statistics"},
    {"Kontrahenci", 1600, "T", "view-pim-contacts"},
    {"Wypożyczenia", 1700, "X", "transform-move"},
    {"Media", 1800, "C", "games-hint"},
    {"Linie \nprodukcyjne", 1900, "U", "run-build"},
    {"Leasing", 2000, "V", "document-sign"},
    {"Przestoje", 2100, "2", "media-playback-pause"},
    {"Produkcja", 2200, "6", "media-playback-start"},
    {"Wiadomości", 2300, "7", "mail-message"},
    {"Wyjście", 800, "", "application-exit"},
};

// Captions of the 21 items of "Moduły" and their object names, in button order.
const char* const kModuleItems[][2] = {
    {"miMaszyny", "Maszyny"},
    {"miPracownicy", "Pracownicy"},
    {"miNaprawy", "Naprawy"},
    {"miWypadki", "Wypadki"},
    {"miPrzeglady", "Przeglądy"},
    {"miKalendarz", "Kalendarz"},
    {"miPowiadomienia", "Powiadomienia"},
    {"miDeklaracjaZgodnosci", "Deklaracja Zgodności"},
    {"miDokumenty", "Dokumenty"},
    {"miKoszty", "Koszty"},
    {"miRejestrRoboczogodzin", "Rejestr Roboczogodzin"},
    {"miMagazyn", "Magazyn"},
    {"miAnalizy", "Analizy"},
    {"miKontrahenci", "Kontrahenci"},
    {"miWypozyczenia", "Wypożyczenia"},
    {"miMedia", "Media"},
    {"miLpr", "Linie produkcyjne"},
    {"miLsn", "Leasing"},
    {"miPrze", "Przestoje"},
    {"miProd", "Produkcja"},
    {"miWdm", "Wiadomości"},
};

// The caption suffix and status text of a module of the program's module table; false
// for any other number.
bool moduleTexts(int n, QString& suffix, QString& status) {
    // The number is the key; the suffix goes after the product name and version in the window
    // title, and the status goes into the last status bar panel.
    struct Entry {
        int number;
        const char* suffix;
        const char* status;
    };
    // An empty status is allowed: WczytajModul then leaves the panel blank, as it cleared it
    // before the load. Number 600 is listed although it has no side button, because it is opened
    // from the options menu.
    static const Entry kTable[] = {
        {100, " - Maszyny", "Maszyny"},
        {110, " - Naprawy", "Naprawy"},
        {120, " - Wypadki", "Wypadki"},
        {200, " - Pracownicy", "Pracownicy"},
        {300, " - Kalendarz", "Kalendarz"},
        {400, " - Powiadomienia", "Powiadomienia"},
        {500, " - Dokumenty", "Dokumenty"},
        {600, " - Opcje", "Opcje"},
        {1000, " - Deklaracja Zgodności", "Deklaracja Zgodności"},
        {1100, " - Przeglądy", "Przeglądy"},
        {1200, " - Koszty", "Koszty"},
        {1300, " - Rejestr roboczogodzin", "Rejestr roboczogodzin"},
        {1400, " - Magazyn", "Magazyn"},
        {1500, " - Analizy", "Analizy"},
        {1600, " - Kontrahenci", ""},
        {1700, " - Wypożyczenia", ""},
        {1800, " - Media", ""},
        {1900, " - Linie produkcyjne", ""},
        {2000, " - Leasing", ""},
        {2100, " - Przestoje", ""},
        {2200, " - Produckja", ""},
        {2300, " - Wiadomości", ""},
    };
    // When no row matches, both output strings keep what the caller put in them, and WczytajModul
    // fills them from the registration.
    for (const Entry& e : kTable) {
        if (e.number == n) {
            suffix = QString::fromUtf8(e.suffix);
            status = QString::fromUtf8(e.status);
            return true;
        }
    }
    return false;
}

// Gives the data module or throws, so callers need no null test of their own. They must run where
// the exception is caught, that is inside guarded or a try block.
TDMMaszyny& dataModule() {
    if (DMMaszyny == nullptr)
        throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych."));
    return *DMMaszyny;
}

// The id of the first active warehouse (the lowest id among the active ones), 0 when
// there is none: the warehouse module opens only over an active warehouse.
int firstActiveWarehouseId() {
    // The last element of the answer is read as the number of rows and the values stand before it.
    // With active warehouses 3 and 7 the answer is "3", "7", "2", and the result is 3.
    const QStringList answer = dataModule().DoSelect(
        QStringLiteral(" SELECT id_mgz FROM magazyny WHERE aktywny_mgz = true ORDER BY id_mgz "));
    // A lone element is only a count with no value before it, so at least two are needed before
    // the first one can be taken as an id.
    if (answer.size() < 2 || answer.last().toInt() < 1)
        return 0;
    return answer.first().toInt();
}

// The picture of the module panel while no module is open.
QPixmap backgroundPicture() {
    // A new QPixmap has undefined contents, so it is made transparent before painting; the panel's
    // background then shows around the letters.
    QPixmap pixmap(420, 160);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(64);
    font.setBold(true);
    painter.setFont(font);
    // The large product name is drawn 15 percent lighter than the line below it, which uses the
    // plain colour.
    painter.setPen(winColor(12093025).lighter(115));
    painter.drawText(QRect(0, 0, 420, 100), Qt::AlignCenter, ProductName);
    font.setPixelSize(16);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(winColor(12093025));
    painter.drawText(QRect(0, 96, 420, 30), Qt::AlignCenter,
                     QStringLiteral("Ewidencja maszyn i urządzeń"));
    return pixmap;
}

}  // namespace

// Registering a number a second time replaces the earlier entry. A module already open is not
// touched; the new factory is used at the next load.
void RegisterModule(int moduleNo, const QString& name, ModuleFactory factory) {
    registry()[moduleNo] = Registration{name, std::move(factory)};
}

// An unknown number is ignored. An open module made by the removed factory stays open.
void UnregisterModule(int moduleNo) {
    registry().erase(moduleNo);
}

// Tells only that an entry exists; the entry's factory may still be empty.
bool IsModuleRegistered(int moduleNo) {
    return registry().count(moduleNo) > 0;
}

// One shared set of slots, handed out by reference so that other units can fill it. Menu items do
// not follow a change by themselves: updateServiceItems has to run afterwards.
ShellServiceSlots& ShellServices() {
    static ShellServiceSlots services;
    return services;
}

// Accepts web addresses as well as file paths: fromUserInput makes a local file URL of an absolute
// path and adds a scheme to a bare host name.
bool ShellOpen(const QString& target) {
    const QUrl url = QUrl::fromUserInput(target);
    // A hook replaces the desktop completely and receives the text as the caller gave it, not the
    // parsed URL. Its result is treated like the desktop's, so a false for a local file also
    // brings up the message.
    const bool opened = shellOpenHook() ? shellOpenHook()(target) : QDesktopServices::openUrl(url);
    // A file with no program to open it would otherwise do nothing at all.
    if (!opened && url.isLocalFile())
        ShowAlert(AlertError, QStringLiteral("Nie można otworzyć pliku: ") + target);
    return opened;
}

// Passing an empty function brings back opening through the desktop.
void SetShellOpenHook(std::function<bool(const QString& target)> hook) {
    shellOpenHook() = std::move(hook);
}

// Returns true when opening may go on: at once for an ordinary document, and for a program only
// after the user answers yes.
bool ConfirmOpenProgram(const QString& path) {
    const QFileInfo file(path);
    // The isFile test keeps directories out, since these usually carry the execute permission too.
    // A "desktop" launcher can start a program without being executable itself, so it is
    // recognised by its suffix in any letter case.
    const bool program = (file.isFile() && file.isExecutable()) ||
                         file.suffix().compare(QLatin1String("desktop"), Qt::CaseInsensitive) == 0;
    return !program ||
           ShowAlert(AlertQuestion, QStringLiteral("Wybrany plik jest programem. Czy na pewno "
                                                   "chcesz go uruchomić?")) == AlertYes;
}

// True means that the document was handed on, not that a program showed it: if ShellOpen then
// fails for a file, it has already told the user. False means a missing file, no main window for a
// report, or a refusal by the user.
bool OpenDocumentFile(const QString& storedPath, const QString& missingMessage) {
    // A path stored relative to the program folder is found there.
    const QString path = storedPath.trimmed().isEmpty() ? QString() : ProgramPath(storedPath);
    const QFileInfo file(path);
    // A blank stored path is kept empty instead of being joined to the program folder, and gets
    // the same message as a file that is not there.
    if (path.isEmpty() || !file.isFile()) {
        ShowAlert(AlertError, missingMessage);
        return false;
    }
    // Saved reports are shown by the program's own preview and never reach the question about
    // programs or the desktop.
    if (file.suffix() == QLatin1String("qrp")) {
        if (!MainForm)
            return false;
        MainForm->PreviewSavedReport(path);
        return true;
    }
    if (!ConfirmOpenProgram(path))
        return false;
    ShellOpen(path);
    return true;
}

// The order matters: the build methods create the panels that are then put into the layout, the
// version label that gets its text, and the actions that updateServiceItems enables or disables at
// the end.
TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MainForm"));
    if (MainForm == nullptr)
        MainForm = this;
    // Kept for FormShow, which looks for the "nopopups" switch in it after login.
    m_commandLine = QCoreApplication::arguments();
    // A new main window starts with nobody logged in.
    ClearUserSession();
    setWindowTitle(ProductName);
    platform::ui::setBackground(this, winColor(15391696));
    // Tahoma 8: the program's own Tahoma, registered before this window was built.
    setFont(platform::ui::ProgramFont(QStringLiteral("Tahoma"), 8));
    setMinimumSize(652, 492);
    setWindowState(Qt::WindowMaximized);

    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    buildMenu();
    buildSidePanel();
    buildModulePanel();
    buildStatusBar();
    layout->addWidget(pnlMenu);
    layout->addWidget(pnlModuly, 1);

    zegarStatus = new QTimer(this);
    zegarStatus->setObjectName(QStringLiteral("zegarStatus"));
    // The timer is only set up here; PrepareWindow starts it and closeEvent stops it.
    zegarStatus->setInterval(1000);
    core::Connect(zegarStatus, &QTimer::timeout, this, &TMainForm::zegarStatusTimer);

    imEdc << QIcon(platform::ui::Icon(QStringLiteral("edit-find")).pixmap(32, 32))
          << QIcon(platform::ui::Icon(QStringLiteral("edit-clear")).pixmap(32, 32));

    laWersja->setText(ProgramVersion);
    updateServiceItems();
}

// The module is deleted while this object is still whole. Left to Qt's deletion of child widgets,
// it would go only after the members of TMainForm had been destroyed.
TMainForm::~TMainForm() {
    deleteCurrentModule();
    // A second main window must not clear the pointer that belongs to the first.
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::buildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuGlowne"));

    // Makes an action whose handler runs inside guarded, so an exception thrown by a menu command
    // becomes a message. The object name is set apart from the caption, so the item can be found
    // whatever text it shows.
    auto item = [this](QMenu* menu, const QString& name, const QString& caption,
                       void (TMainForm::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        core::Connect(action, &QAction::triggered, this,
                      [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
        return action;
    };
    // Makes an action that passes a fixed module number to WczytajModul. It needs no guarded,
    // because the loader reports failures of the load itself.
    auto moduleItem = [this](QMenu* menu, const QString& name, const QString& caption, int n) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        core::Connect(action, &QAction::triggered, this, [this, n] { WczytajModul(n); });
        return action;
    };

    QMenu* moduly = bar->addMenu(QStringLiteral("&Moduły"));
    moduly->setObjectName(QStringLiteral("Moduly1"));
    // The same order as kModuleItems and kSideButtons: entry i gets name and caption i and opens
    // the module of button i. A swapped pair would put one module's caption on another module's
    // command.
    void (TMainForm::*const moduleHandlers[])() = {
        &TMainForm::miMaszynyClick,
        &TMainForm::miPracownicyClick,
        &TMainForm::miNaprawyClick,
        &TMainForm::miWypadkiClick,
        &TMainForm::miPrzegladyClick,
        &TMainForm::miKalendarzClick,
        &TMainForm::miPowiadomieniaClick,
        &TMainForm::miDeklaracjaZgodnosciClick,
        &TMainForm::miDokumentyClick,
        &TMainForm::miKosztyClick,
        &TMainForm::miRejestrRoboczogodzinClick,
        &TMainForm::miMagazynClick,
        &TMainForm::miAnalizyClick,
        &TMainForm::miKontrahenciClick,
        &TMainForm::miWypozyczeniaClick,
        &TMainForm::miMediaClick,
        &TMainForm::miLprClick,
        &TMainForm::miLsnClick,
        &TMainForm::miPrzeClick,
        &TMainForm::miProdClick,
        &TMainForm::miWdmClick,
    };
    // The limit equals the length of both lists. ModuleMenuItems is filled in this order, so its
    // index is the button index as well.
    for (int i = 0; i < 21; ++i) {
        ModuleMenuItems << item(moduly, QString::fromUtf8(kModuleItems[i][0]),
                                QString::fromUtf8(kModuleItems[i][1]), moduleHandlers[i]);
    }

    QMenu* magazyn = bar->addMenu(QStringLiteral("&Magazyn"));
    magazyn->setObjectName(QStringLiteral("Magazyn1"));
    Magazyny1 = item(magazyn, QStringLiteral("Magazyny1"), QStringLiteral("Magazyny"),
                     &TMainForm::Magazyny1Click);
    Stanymagazynowe1 = item(magazyn, QStringLiteral("Stanymagazynowe1"),
                            QStringLiteral("Stany magazynowe"), &TMainForm::Stanymagazynowe1Click);
    Inwentaryzacje1 = item(magazyn, QStringLiteral("Inwentaryzacje1"),
                           QStringLiteral("Inwentaryzacje"), &TMainForm::Inwentaryzacje1Click);

    QMenu* powiadomienia = bar->addMenu(QStringLiteral("P&owiadomienia"));
    powiadomienia->setObjectName(QStringLiteral("Powiadomienia1"));
    // Opens the same module as the notifications side button; the loader checks right "O" for
    // number 400 whichever way it is reached.
    miPowWszystkie = moduleItem(powiadomienia, QStringLiteral("miPowWszystkie"),
                                QStringLiteral("&Wszystkie"), 400);
    Nadzi1 = item(powiadomienia, QStringLiteral("Nadzi1"), QStringLiteral("Na dziś"),
                  &TMainForm::Nadzi1Click);

    QMenu* opcje = bar->addMenu(QStringLiteral("Op&cje"));
    opcje->setObjectName(QStringLiteral("Opcje1"));
    miZalogowaniUzt =
        item(opcje, QStringLiteral("miZalogowaniUzt"), QStringLiteral("Zalogowani użytkownicy"),
             &TMainForm::miZalogowaniUztClick);
    // Number 600 has no side button, and the loader asks for the administrator password before
    // opening it.
    miZarzadzanieUzytkownikami = moduleItem(opcje, QStringLiteral("miZarzadzanieUzytkownikami"),
                                            QStringLiteral("Zarządzanie Użytkownikami"), 600);
    Definicjepldodatkowych1 =
        item(opcje, QStringLiteral("Definicjepldodatkowych1"),
             QStringLiteral("Definicje pól dodatkowych"), &TMainForm::Definicjepldodatkowych1Click);
    opcje->addSeparator();
    Kopiezapasowe1 = item(opcje, QStringLiteral("Kopiezapasowe1"), QStringLiteral("Kopie zapasowe"),
                          &TMainForm::Kopiezapasowe1Click);
    opcje->addSeparator();
    Danefirmy1 = item(opcje, QStringLiteral("Danefirmy1"), QStringLiteral("Dane firmy"),
                      &TMainForm::Danefirmy1Click);
    ImportzExcel = item(opcje, QStringLiteral("ImportzExcel"),
                        QStringLiteral("Import z programu Excel"), &TMainForm::ImportzExcelClick);
    Historia1 = item(opcje, QStringLiteral("Historia1"), QStringLiteral("Historia"),
                     &TMainForm::Historia1Click);
    Konfiguracjaprogramu1 =
        item(opcje, QStringLiteral("Konfiguracjaprogramu1"),
             QStringLiteral("Konfiguracja programu"), &TMainForm::Konfiguracjaprogramu1Click);

    QMenu* pomoc = bar->addMenu(QStringLiteral("Po&moc"));
    pomoc->setObjectName(QStringLiteral("Pomoc1"));
    miPomocProgramu =
        moduleItem(pomoc, QStringLiteral("miPomocProgramu"), QStringLiteral("Pomoc Programu"), 900);
    miPomocProgramu->setShortcut(QKeySequence(Qt::Key_F1));
    Prezentacja1 = item(pomoc, QStringLiteral("Prezentacja1"), QStringLiteral("Prezentacja"),
                        &TMainForm::Prezentacja1Click);
    pomoc->addSeparator();
    OProgramie2 = item(pomoc, QStringLiteral("OProgramie2"), QStringLiteral("O Programie"),
                       &TMainForm::OProgramie2Click);
    pomoc->addSeparator();
    WydawnictwoPellam1 =
        item(pomoc, QStringLiteral("WydawnictwoPellam1"), QStringLiteral("Wydawnictwo Pellam"),
             &TMainForm::WydawnictwoPellam1Click);
    ProducentOprogramowania1 = item(pomoc, QStringLiteral("ProducentOprogramowania1"),
                                    QStringLiteral("Producent: Quorv Software"),
                                    &TMainForm::ProducentOprogramowania1Click);

    QMenu* zgloszenia = bar->addMenu(QStringLiteral("Zgłoszenia"));
    zgloszenia->setObjectName(QStringLiteral("Zgloszenia1"));
    Wszystkie1 = item(zgloszenia, QStringLiteral("Wszystkie1"), QStringLiteral("Wszystkie"),
                      &TMainForm::Wszystkie1Click);
    Nadzi2 = item(zgloszenia, QStringLiteral("Nadzi2"), QStringLiteral("Na dziś"),
                  &TMainForm::Nadzi2Click);

    // "Wyjście" has no sub-items: the item itself is the exit (module number 800).
    miWyjscie = bar->addAction(QStringLiteral("Wyjści&e"));
    miWyjscie->setObjectName(QStringLiteral("miWyjscie"));
    // Goes through the loader to close(), so the question in closeEvent is asked here as well.
    core::Connect(miWyjscie, &QAction::triggered, this, [this] { WczytajModul(800); });
}

// From the outside in: pnlMenu, the gradient fill, the scroll area, a transparent fill and the
// button panel. The gradient lies outside the scroll area, so it stays still while the buttons
// scroll over it.
void TMainForm::buildSidePanel() {
    pnlMenu = new QWidget(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    auto* menuLayout = new QVBoxLayout(pnlMenu);
    menuLayout->setContentsMargins(0, 0, 0, 0);

    const QColor fillEnd = winColor(14005919);
    LMDPanelFill1 = new platform::ui::TGradientPanel(Qt::white, fillEnd, pnlMenu);
    LMDPanelFill1->setObjectName(QStringLiteral("LMDPanelFill1"));
    menuLayout->addWidget(LMDPanelFill1);
    auto* fillLayout = new QVBoxLayout(LMDPanelFill1);
    fillLayout->setContentsMargins(0, 0, 0, 0);

    psMenuScroll = new QScrollArea(LMDPanelFill1);
    psMenuScroll->setObjectName(QStringLiteral("psMenuScroll"));
    psMenuScroll->setFrameShape(QFrame::NoFrame);
    // No horizontal bar is needed, as the panel's width is fixed below to fit the buttons and the
    // vertical bar together.
    psMenuScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    psMenuScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the inner fill grow with the viewport when the window is taller than the buttons need.
    psMenuScroll->setWidgetResizable(true);
    // A viewport that filled its own background would hide the gradient behind it.
    psMenuScroll->viewport()->setAutoFillBackground(false);
    fillLayout->addWidget(psMenuScroll);

    // The inner fill lets the outer one show through, so the panel's gradient is one.
    LMDPanelFill2 = new platform::ui::TGradientPanel(Qt::transparent, Qt::transparent);
    // Tells Qt that this widget does not cover its whole area, so what lies beneath is painted
    // first and can show through.
    LMDPanelFill2->setAttribute(Qt::WA_OpaquePaintEvent, false);
    LMDPanelFill2->setObjectName(QStringLiteral("LMDPanelFill2"));
    auto* innerLayout = new QVBoxLayout(LMDPanelFill2);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    bpMenu = new platform::ui::TSideButtonPanel(LMDPanelFill2);
    bpMenu->setObjectName(QStringLiteral("bpMenu"));
    innerLayout->addWidget(bpMenu);
    // The scroll area takes ownership of the fill, which is why the fill was created without a
    // parent.
    psMenuScroll->setWidget(LMDPanelFill2);
    // The scroll area makes its widget fill its background; this one shows the fill below.
    LMDPanelFill2->setAutoFillBackground(false);

    for (const SideButton& b : kSideButtons) {
        const QIcon icon = platform::ui::Icon(QLatin1String(b.icon));
        // The exit button never stays pressed; the others show the open module.
        const int index =
            bpMenu->addButton(QString::fromUtf8(b.caption), icon, b.number == 800 ? 0 : 1);
        // The names run from bpMenuButton0 to bpMenuButton21 and follow the rows of kSideButtons.
        bpMenu->button(index)->setObjectName(QStringLiteral("bpMenuButton%1").arg(index));
    }
    // As wide as the widest caption needs (at least the form's 112 pixels), with room
    // for the scroll bar that appears when the window is too low for all buttons.
    pnlMenu->setFixedWidth(qMax(
        112, bpMenu->sizeHint().width() + psMenuScroll->verticalScrollBar()->sizeHint().width()));
    bpMenu->setButtonHint(12, QStringLiteral("Analizy"));
    bpMenu->setButtonHint(kExitButton, QStringLiteral("Wyjście z programu"));
    // The signal carries the index returned by addButton, which is used directly as a row of
    // kSideButtons.
    core::Connect(bpMenu, &platform::ui::TSideButtonPanel::clicked, this,
                  [this](int index) { guarded([this, index] { bpMenuButtonClick(index); }); });
}

// The picture, the version label's holder and later the module frame all share grid cell 0, 0 and
// lie on top of each other. An open module covers the picture because placeModule raises it.
void TMainForm::buildModulePanel() {
    pnlModuly = new QWidget(this);
    pnlModuly->setObjectName(QStringLiteral("pnlModuly"));
    m_moduleLayout = new QGridLayout(pnlModuly);
    m_moduleLayout->setContentsMargins(0, 0, 0, 0);

    Image1 = new QLabel(pnlModuly);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(backgroundPicture());
    m_moduleLayout->addWidget(Image1, 0, 0);

    // The version sits under the middle of the picture, engraved into the background.
    laWersja = new QLabel(pnlModuly);
    laWersja->setObjectName(QStringLiteral("laWersja"));
    laWersja->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    laWersja->setContentsMargins(0, 0, 0, 0);
    QFont versionFont(QStringLiteral("Tahoma"), 14, QFont::Bold);
    laWersja->setFont(versionFont);
    platform::ui::setTextColor(laWersja, winColor(12093025).darker(130));
    // A white shadow with no blur, one pixel to the right and below, forms the light edge that
    // makes the dark text look engraved.
    auto* sunken = new QGraphicsDropShadowEffect(laWersja);
    sunken->setBlurRadius(0);
    sunken->setOffset(1, 1);
    sunken->setColor(Qt::white);
    laWersja->setGraphicsEffect(sunken);
    // The two equal stretches centre the 110 pixel gap and the label as one block, which brings
    // the label below the middle. In a panel 500 pixels high with a label of 24, 366 are left
    // over, so the label starts at about 183 + 110 = 293. The picture starts at 170 and its second
    // line ends at 296, so the version follows directly under it.
    auto* versionHolder = new QWidget(pnlModuly);
    auto* holderLayout = new QVBoxLayout(versionHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addStretch(1);
    holderLayout->addSpacing(110);
    holderLayout->addWidget(laWersja);
    holderLayout->addStretch(1);
    // The holder covers the whole panel, so mouse events are let through to what lies beneath.
    versionHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_moduleLayout->addWidget(versionHolder, 0, 0);
}

// The panels are addressed by position: 0 is the time, 1 the user, 2 the last login, and 3 the
// text of the open module. The first three are rewritten by zegarStatusTimer, the last by
// SetModuleStatus.
void TMainForm::buildStatusBar() {
    status = new TXStatusBar(this);
    status->setObjectName(QStringLiteral("status"));
    status->AddPanel(70, QString(), Qt::AlignCenter);
    status->AddPanel(160, QStringLiteral("Użytkownik:"));
    status->AddPanel(180, QStringLiteral("Ostatnio Zalogowany:"));
    status->AddPanel(0);
    setStatusBar(status);
}

// Runs a handler and turns any std::exception into a message. Qt does not support exceptions that
// leave a slot, so handlers that may touch the database are started through here.
void TMainForm::guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        ShowFailure(e);
    }
}

// Start-up and shutdown.

void TMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow is put off until the show event has been handled, because it opens dialogs and may
    // close the window. Show events also come later, for instance after the window was hidden, and
    // m_started keeps those from starting it again.
    if (!m_started)
        core::SingleShot(0, this, [this] { FormShow(); });
}

void TMainForm::FormShow() {
    // Two show events could each queue a call before the first one runs, so the flag is tested
    // here too.
    if (m_started)
        return;
    // Set before any work, because the dialogs below run their own event loops in which another
    // show event may arrive.
    m_started = true;
    // The grid components' Polish texts come with Qt's translation, loaded by the entry point.
    SkipExitQuestion = false;
    try {
        // Without its database the data module has told why and asked the program to end.
        if (DMMaszyny == nullptr || DMMaszyny->SharedConnection() == nullptr) {
            // Without this flag closeEvent could ask whether to leave a program that cannot go on
            // anyway.
            SkipExitQuestion = true;
            close();
            return;
        }
        // Comes before the schema update and every other query of the start-up, so these run only
        // on a database whose version was accepted.
        if (!CheckDatabaseVersion()) {
            SkipExitQuestion = true;
            close();
            return;
        }
        // What the schema scripts gained since an earlier build made the database.
        UpdateSchema(dataModule().ADOConnection);
        // The planner's statistics, once a day, before the lists are opened.
        RefreshStatisticsOncePerDay(dataModule().ADOConnection);
        // Number of program starts. If the option has no row, the result is empty and nothing is
        // written, so the row is not created here.
        const QString counter =
            SelectValue(QStringLiteral("wartosc_opcji"), QStringLiteral("opcje"),
                        QStringLiteral(" nazwa_opcji LIKE 'ilosc_uruchomien' "));
        if (!counter.isEmpty()) {
            // A stored 41 becomes 42; a value that cannot be read as a counter starts again at 1
            // instead of stopping the start-up.
            qlonglong runs = 0;
            const bool ok = ReadStoredCounter(counter, runs);
            dataModule().DoUpdate(QStringLiteral(" UPDATE opcje SET wartosc_opcji = ") +
                                  TextLiteral(QString::number(ok ? runs + 1 : 1)) +
                                  QStringLiteral(" WHERE nazwa_opcji LIKE 'ilosc_uruchomien'  "));
        }
        const QString whatsNew =
            SelectValue(QStringLiteral("wartosc_opcji"), QStringLiteral("opcje"),
                        QStringLiteral(" nazwa_opcji LIKE 'popup_co_nowego' "));
        // Has to come before Login: it clears the user session, so a later call would log the user
        // out again.
        PrepareWindow();
        // A login that was given up closes the window. Nobody is logged in at that point, so
        // closeEvent has no logged-in state to take back.
        if (!Login()) {
            SkipExitQuestion = true;
            close();
            return;
        }
        ApplyRights();
        if (whatsNew == QLatin1String("TAK") &&
            !HasCommandLineSwitch(QStringLiteral("nopopups"), m_commandLine)) {
            // The window can live on the stack, because ShowModal returns only after it has been
            // closed.
            TfrCoNowego whatsNewWindow(this);
            platform::ui::ShowModal(&whatsNewWindow);
        }
        // The start-up messages window loads its entries whatever the rights; it shows
        // itself only to users who hold the change right of the notifications.
        const ShellServiceSlots& services = ShellServices();
        // The slot may be empty, and then this step is left out. Loading and showing are separate
        // calls, so the entries are read even for a user who will not see them.
        if (services.LoadStartupMessages) {
            const bool entries = services.LoadStartupMessages() == StartupMessagesLoad::Entries;
            if (entries && HasModuleRight(QStringLiteral("O")) && services.ShowStartupMessages)
                services.ShowStartupMessages();
        }
    } catch (const std::exception& e) {
        // The rest of the program relies on a finished start-up: a failed step ends it.
        ShowFailure(e);
        SkipExitQuestion = true;
        close();
    }
}

// Returns false when the program must not go on; the user has been told by then, or the upgrade
// has reported its own result, and FormShow only closes the window.
bool TMainForm::CheckDatabaseVersion() {
    const QStringList answer = dataModule().DoSelect(
        QStringLiteral(" SELECT wartosc_opcji FROM opcje WHERE nazwa_opcji LIKE 'db_wersja' "));
    // The last element is the row count, so anything but exactly one version row, whether none or
    // several, counts as a missing version.
    if (answer.isEmpty() || answer.last() != QLatin1String("1")) {
        TellMissingDatabaseVersion();
        return false;
    }
    // The current version passes; another is upgraded by the settings and maintenance
    // subsystem (safety copy, upgrade, copy put back on failure) through its hook.
    return UpgradeStoredVersion(answer.first());
}

// Reads a single value. The result is empty when no row or more than one matches, and also when
// the stored value is empty, so a caller cannot tell these apart. An answer of "15", "1" gives
// "15", while "15", "16", "2" gives an empty string.
QString TMainForm::SelectValue(const QString& field, const QString& table,
                               const QString& condition) {
    // The parts are joined as plain SQL, so a caller has to pass values inside the condition
    // already quoted, for example with TextLiteral.
    QString sql = QStringLiteral(" SELECT ") + field + QStringLiteral(" FROM ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition;
    const QStringList answer = dataModule().DoSelect(sql);
    if (answer.size() >= 2 && answer.last() == QLatin1String("1"))
        return answer.first();
    return QString();
}

// Brings the window to the state before login: no user, no module, plain title. It also sets the
// file paths that the modules use, so it has to run before the first module is opened.
void TMainForm::PrepareWindow() {
    ClearUserSession();
    LastLogin.clear();
    deleteCurrentModule();
    setWindowTitle(ProductName);
    zegarStatus->start();
    // The window's own ini object and the grids get the same file path, so both work on one set of
    // stored layouts.
    GridLayoutPath = ProgramPath(GridLayoutsFile);
    GridLayoutIni = std::make_unique<platform::files::TIniFile>(GridLayoutPath);
    platform::grid::TGridBase::SetLayoutFile(GridLayoutPath);
    MachineDocumentsPath = ProgramFolder() + MachineDocumentsFolder;
    // Replaces the captions from kSideButtons for buttons 7 and 10 with ones broken over two
    // lines.
    bpMenu->setButtonCaption(7, QStringLiteral("Deklaracja\nZgodności"));
    bpMenu->setButtonCaption(10, QStringLiteral("Rejestr\nRoboczogodzin"));
    // The panel keeps its buttons at the top, so buttons hidden by the rights leave no gap.
    updateServiceItems();
}

// Runs once a second and rewrites the user names along with the time, so a login or logout appears
// within a second without any signal.
void TMainForm::zegarStatusTimer() {
    status->SetPanelText(0, platform::clock::Now().time().toString(platform::db::timeFormat()));
    status->SetPanelText(1, QStringLiteral("Użytkownik: ") + UserLogin);
    status->SetPanelText(2, QStringLiteral("Ostatnio zalogowany: ") + LastLogin);
}

// Nothing is changed until the user has agreed to leave. After that the timer stops, the module is
// deleted and the user is marked as logged out, in that order.
void TMainForm::closeEvent(QCloseEvent* event) {
    // A window that has already closed can receive another close event; it is accepted without
    // asking again or logging out a second time.
    if (m_closed) {
        event->accept();
        return;
    }
    // The question is asked only when a user is logged in and the start-up did not fail; the
    // message box does not appear if one of the first two tests is false.
    if (!UserLogin.isEmpty() && !SkipExitQuestion &&
        ShowAlert(AlertQuestion, QStringLiteral("Czy na pewno chcesz opuścić program?")) !=
            AlertYes) {
        event->ignore();
        return;
    }
    zegarStatus->stop();
    deleteCurrentModule();
    // A failure to store the logout is shown as a message, and the window still closes.
    if (!UserLogin.isEmpty())
        guarded([this] { SetLoggedIn(false); });
    m_closed = true;
    event->accept();
}

// Main window and module loader.

int TMainForm::ModuleNumberOfButton(int index) {
    // An index outside the table gives 0, which WczytajModul ignores. Index 11 gives 1400, 21
    // gives 800 and 22 gives 0.
    if (index < 0 || index > kExitButton)
        return 0;
    return kSideButtons[index].number;
}

QString TMainForm::RightsLetterOfButton(int index) {
    // The exit button is left out here, unlike in ModuleNumberOfButton, since it has no rights
    // letter.
    if (index < 0 || index >= kExitButton)
        return QString();
    return QString::fromLatin1(kSideButtons[index].letter);
}

void TMainForm::bpMenuButtonClick(int index) {
    const int n = ModuleNumberOfButton(index);
    // The panel is disabled while the module loads, so a second click cannot start a
    // second load meanwhile. It keeps painting: a message or the administrator password
    // dialog may stand over it during the load.
    bpMenu->setEnabled(false);
    // Failures of the load are reported inside the loader, so control comes back here and the
    // panel is enabled again.
    WczytajModul(n);
    bpMenu->setEnabled(true);
}

void TMainForm::moduleMenuClick(int index) {
    // The loader marks the button of the module that opened as pressed.
    bpMenuButtonClick(index);
}

// Sets the label and the pressed button from CurrentModule and CurrentModuleNo, whatever was
// clicked. A click that was refused therefore does not leave its button pressed.
void TMainForm::showOpenModule() {
    laWersja->setVisible(CurrentModule == nullptr);
    // The exit button is not looked at. A module without a button, such as number 600, matches no
    // row and leaves all buttons released.
    for (int i = 0; i < kExitButton; ++i) {
        if (CurrentModule != nullptr && kSideButtons[i].number == CurrentModuleNo) {
            bpMenu->setPressed(i);
            return;
        }
    }
    bpMenu->clearPressed();
}

// This and the following handlers give the row of kSideButtons they stand for: 0 is module 100, 1
// is module 200, 2 is module 110. The index follows the order of the buttons and not that of the
// numbers.
void TMainForm::miMaszynyClick() {
    moduleMenuClick(0);
}
void TMainForm::miPracownicyClick() {
    moduleMenuClick(1);
}
void TMainForm::miNaprawyClick() {
    moduleMenuClick(2);
}
void TMainForm::miWypadkiClick() {
    moduleMenuClick(3);
}
void TMainForm::miPrzegladyClick() {
    moduleMenuClick(4);
}
void TMainForm::miKalendarzClick() {
    moduleMenuClick(5);
}
void TMainForm::miPowiadomieniaClick() {
    moduleMenuClick(6);
}
void TMainForm::miDeklaracjaZgodnosciClick() {
    moduleMenuClick(7);
}
void TMainForm::miDokumentyClick() {
    moduleMenuClick(8);
}
void TMainForm::miKosztyClick() {
    moduleMenuClick(9);
}
void TMainForm::miRejestrRoboczogodzinClick() {
    moduleMenuClick(10);
}
// Row 11 leads to number 1400, for which the loader first looks for an active warehouse.
void TMainForm::miMagazynClick() {
    moduleMenuClick(11);
}
void TMainForm::miAnalizyClick() {
    moduleMenuClick(12);
}
void TMainForm::miKontrahenciClick() {
    moduleMenuClick(13);
}
void TMainForm::miWypozyczeniaClick() {
    moduleMenuClick(14);
}
void TMainForm::miMediaClick() {
    moduleMenuClick(15);
}
void TMainForm::miLprClick() {
    moduleMenuClick(16);
}
void TMainForm::miLsnClick() {
    moduleMenuClick(17);
}
void TMainForm::miPrzeClick() {
    moduleMenuClick(18);
}
void TMainForm::miProdClick() {
    moduleMenuClick(19);
}
// Row 20 is the last module, directly before the exit button.
void TMainForm::miWdmClick() {
    moduleMenuClick(20);
}

// The widget is deleted at once and not through the event loop, so a call from the module's own
// code would return into a destroyed object. Resetting both fields lets closeEvent and the
// destructor each call this without deleting twice.
void TMainForm::deleteCurrentModule() {
    delete CurrentModule;
    CurrentModule = nullptr;
    CurrentModuleNo = 0;
}

void TMainForm::placeModule(QWidget* frame) {
    // The factory is given this panel as parent, but a frame that was built with another one is
    // moved here, so that the panel's layout can hold it.
    if (frame->parentWidget() != pnlModuly)
        frame->setParent(pnlModuly);
    // Without a filled background the picture in the same grid cell would show through the module.
    frame->setAutoFillBackground(true);
    m_moduleLayout->addWidget(frame, 0, 0);
    // A widget added to a parent that is already visible stays hidden until it is shown, and
    // setParent hides it as well.
    frame->show();
    frame->raise();
    frame->setFocus();
}

// Replaces the open module with module n. The old module is deleted before the right or the
// password is checked, so a refusal leaves the panel empty and does not bring the old one back.
void TMainForm::WczytajModul(int n) {
    if (n == 0)
        return;
    // However the load ends, the version label and the pressed side button follow the
    // module left open: a refused or failed load leaves the empty panel with its version.
    struct AfterLoad {
        // The object is declared before the try block, so its destructor runs on each return below
        // it and also after the catch block has shown its message.
        TMainForm* form;
        ~AfterLoad() { form->showOpenModule(); }
    } afterLoad{this};
    // If the user decides to stay, AfterLoad puts the pressed state back to the module that is
    // still open.
    if (n == 800) {
        close();
        return;
    }
    if (n == 900) {
        ShowAlert(AlertInfo, QStringLiteral("Pomoc programu (plik pomocy systemu Windows) nie jest "
                                            "częścią tego systemu."));
        return;
    }
    try {
        if (CurrentModule != nullptr) {
            // Choosing the open module again leaves it as it is, together with whatever the user
            // was doing in it.
            if (CurrentModuleNo == n)
                return;
            deleteCurrentModule();
            setWindowTitle(ProductName);
        }
        SetModuleStatus(QString());
        const QString versionCaption = ProductName + QLatin1Char(' ') + ProgramVersion;
        setWindowTitle(versionCaption);

        // Looked up before the checks but judged after them, so a user without the right sees the
        // refusal and not the message about a module that is not installed.
        const auto registered = registry().find(n);
        QString suffix;
        QString statusText;
        // A number missing from both the table and the registry ends here without a message. One
        // that is only registered, say under the name "Test", gets the suffix " - Test" and the
        // status "Test".
        if (!moduleTexts(n, suffix, statusText)) {
            if (registered == registry().end())
                return;
            suffix = QStringLiteral(" - ") + registered->second.name;
            statusText = registered->second.name;
        }

        switch (n) {
            case 400:
                if (!CheckModuleRight(QStringLiteral("O")))
                    return;
                break;
            case 600:
                if (!AskAdminPassword())
                    return;
                break;
            case 1400:
                // The id itself is not passed on; it only shows whether an active warehouse
                // exists.
                if (firstActiveWarehouseId() <= 0) {
                    ShowAlert(AlertError,
                              QStringLiteral("Nie można wczytać modułu magazyn! Nie znaleziono "
                                             "żadnego aktywnego magazynu! "));
                    return;
                }
                break;
            case 1500:
                // The analyses caption shows even when the right is then refused.
                setWindowTitle(versionCaption + suffix);
                SetModuleStatus(statusText);
                if (!CheckModuleRight(QStringLiteral("A")))
                    return;
                break;
            default:
                break;
        }

        // Covers both a number without a registration and a registration with an empty factory.
        // The exception is caught below and shown to the user.
        if (registered == registry().end() || !registered->second.factory) {
            throw std::runtime_error(
                QStringLiteral("Moduł nr %1 nie jest zainstalowany.").arg(n).toStdString());
        }
        QWidget* frame = registered->second.factory(pnlModuly);
        if (frame == nullptr) {
            throw std::runtime_error(
                QStringLiteral("Moduł nr %1 nie został utworzony.").arg(n).toStdString());
        }
        // The frame is stored before it is placed and the number only afterwards. If placing
        // fails, the number is still 0, so choosing the module again deletes this frame and makes
        // a new one.
        CurrentModule = frame;
        placeModule(frame);
        CurrentModuleNo = n;
        setWindowTitle(versionCaption + suffix);
        // For a module with an empty status text the panel stays blank, as it was cleared above.
        if (!statusText.isEmpty())
            SetModuleStatus(statusText);
    } catch (const std::exception& e) {
        ShowFailure(e, n == 1000 ? QStringLiteral("Nie można wczytać modułu Deklaracja Zgodności!")
                                 : QStringLiteral("Nie można wczytać modułu!"));
    }
}

void TMainForm::SetModuleStatus(const QString& text) {
    status->SetPanelText(3, text);
}

// Has to be called again whenever a slot or the administrator flag changes, since the items keep
// the state set here. All the actions must exist, so it can run only after buildMenu.
void TMainForm::updateServiceItems() {
    const ShellServiceSlots& s = ShellServices();
    const bool admin = IsAdminUser;
    // The three administrator items need both the flag and a filled slot; the others depend on
    // their slots alone. Their handlers ask IsAdmin again when clicked.
    Magazyny1->setEnabled(admin && s.WarehousesList);
    Historia1->setEnabled(admin && s.HistoryList);
    Konfiguracjaprogramu1->setEnabled(admin && s.ConfigurationEditor);
    Stanymagazynowe1->setEnabled(static_cast<bool>(s.StockList));
    Inwentaryzacje1->setEnabled(static_cast<bool>(s.StockTakingsList));
    // Both slots are needed, because the command first loads the entries and then shows them.
    Nadzi1->setEnabled(s.LoadStartupMessages && s.ShowStartupMessages);
    miZalogowaniUzt->setEnabled(static_cast<bool>(s.LoggedInUsersList));
    Definicjepldodatkowych1->setEnabled(static_cast<bool>(s.FieldDefinitions));
    Kopiezapasowe1->setEnabled(static_cast<bool>(s.BackupWindow));
    Danefirmy1->setEnabled(static_cast<bool>(s.CompanyData));
    ImportzExcel->setEnabled(static_cast<bool>(s.ExcelImport));
    Wszystkie1->setEnabled(static_cast<bool>(s.RequestsList));
    Nadzi2->setEnabled(static_cast<bool>(s.RequestsList));
}

// An empty slot makes this do nothing. The parameters are passed by reference, so a service may
// write into them; the handlers here drop the map afterwards.
void TMainForm::runMenuService(const MenuService& service, TStringMap& params) {
    if (service)
        service(params, this);
}

void TMainForm::Magazyny1Click() {
    if (!IsAdmin(true))
        return;
    TStringMap params{{QStringLiteral("_@TITLE#"), QStringLiteral(" MAGAZYNY ")},
                      {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")}};
    runMenuService(ShellServices().WarehousesList, params);
}

void TMainForm::Stanymagazynowe1Click() {
    TStringMap params{{QStringLiteral("_@TITLE#"), QStringLiteral(" STANY MAGAZYNOWE ")},
                      {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")}};
    runMenuService(ShellServices().StockList, params);
}

void TMainForm::Inwentaryzacje1Click() {
    TStringMap params{{QStringLiteral("_@TITLE#"), QStringLiteral(" INWENTARYZACJE ")},
                      {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")}};
    runMenuService(ShellServices().StockTakingsList, params);
}

// Unlike at start-up, an empty list is reported, because here the user asked for it.
void TMainForm::Nadzi1Click() {
    if (!CheckModuleRight(QStringLiteral("O")))
        return;
    const ShellServiceSlots& s = ShellServices();
    if (!s.LoadStartupMessages || !s.ShowStartupMessages)
        return;
    // Loading has to come before showing, and its result decides what the user sees.
    switch (s.LoadStartupMessages()) {
        case StartupMessagesLoad::Entries:
            s.ShowStartupMessages();
            break;
        case StartupMessagesLoad::None:
            ShowAlert(AlertInfo, QStringLiteral("Nie ma powiadomień na dzień dzisiejszy!"));
            break;
        case StartupMessagesLoad::NotRead:
            // The load told why; what was not read is not "none".
            break;
    }
}

void TMainForm::Definicjepldodatkowych1Click() {
    TStringMap params;
    runMenuService(ShellServices().FieldDefinitions, params);
}

void TMainForm::Kopiezapasowe1Click() {
    // The caller's text is handed over but, as the flag is not set, not shown.
    if (!CheckModuleRight(QStringLiteral("B"),
                          QStringLiteral("Nie masz uprawnień do kopii zapasowych!"), false))
        return;
    TStringMap params;
    runMenuService(ShellServices().BackupWindow, params);
}

void TMainForm::Danefirmy1Click() {
    TStringMap params;
    runMenuService(ShellServices().CompanyData, params);
}

void TMainForm::ImportzExcelClick() {
    TStringMap params;
    runMenuService(ShellServices().ExcelImport, params);
}

// The administrator check comes first, so nothing is prepared or opened for other users.
void TMainForm::Historia1Click() {
    if (!IsAdmin(true))
        return;
    TStringMap params{{QStringLiteral("_@TITLE#"), QStringLiteral(" HISTORIA ")},
                      {QStringLiteral("_@FULLSCREEN#"), QStringLiteral("1")},
                      {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")}};
    runMenuService(ShellServices().HistoryList, params);
}

void TMainForm::Konfiguracjaprogramu1Click() {
    if (!IsAdmin(true))
        return;
    TStringMap params;
    runMenuService(ShellServices().ConfigurationEditor, params);
}

void TMainForm::Prezentacja1Click() {
    ShowAlert(AlertInfo,
              QStringLiteral("Prezentacja programu (program dla systemu Windows) nie jest "
                             "częścią tego systemu."));
}

void TMainForm::OProgramie2Click() {
    // Lives on the stack for the length of the modal call and is destroyed when the handler
    // returns.
    TOProgramieForm about(this);
    platform::ui::ShowModal(&about);
}

void TMainForm::WydawnictwoPellam1Click() {
    ShellOpen(GetPublisherSite());
}

void TMainForm::ProducentOprogramowania1Click() {
    ShellOpen(MakerSite);
}

// Right "L" belongs to no side button; it is used for the requests menu only, here and in
// Nadzi2Click.
void TMainForm::Wszystkie1Click() {
    if (!CheckModuleRight(QStringLiteral("L")))
        return;
    TStringMap params{{QStringLiteral("_@TITLE#"), QStringLiteral(" ZGŁOSZENIA ")},
                      {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")}};
    runMenuService(ShellServices().RequestsList, params);
}

void TMainForm::Nadzi2Click() {
    if (!CheckModuleRight(QStringLiteral("L")))
        return;
    // A positive number opens the list, 0 gives the message that there are none, and a negative
    // number means that the count could not be read.
    const int requests = CountTodaysRequests();
    if (requests > 0)
        ShowTodaysRequests();
    else if (requests == 0)
        ShowAlert(AlertInfo, QStringLiteral("Brak zgłoszeń na dzień dzisiejszy!"));
    // Not read: the count told why; that is not "none".
}

QString TMainForm::GetPublisherSite() const {
    return kPublisherSite;
}

}  // namespace core
