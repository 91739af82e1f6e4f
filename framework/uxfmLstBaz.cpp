/*
 * Builds and runs a list frame: title, tool bars, one of two grids, the query behind them and the
 * commands on its rows. A derived list configures view, columns and order, then Init reads the
 * rows, restores the layout and opens the details. RefreshList composes the conditions and reads
 * through rdMain into qMain, which feeds the attached grid. Buttons and keys share the handlers in
 * m_commands; the Add, Edit and Delete handlers check rights, call a hook and refresh when it
 * returns a positive id. RefreshEnabled holds reads back during configuration.
 */
#include "framework/uxfmLstBaz.h"

#include <cxxabi.h>

#include <QAction>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <cstdlib>
#include <exception>
#include <memory>
#include <typeinfo>

#include "core/Connect.h"
#include "core/DatabaseBusy.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WidokKolumnFormUnit.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "framework/FormInput.h"
#include "framework/TakenRows.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"

using platform::grid::TGridBase;
using platform::grid::TXDBGrid;
using platform::grid::TxGridView;
using platform::ui::TFlatButton;
using platform::ui::winColor;

// One set of slots serves the whole program, created on the first call. A slot may be empty, so
// the methods below test it before calling it.
ListServiceSlots& ListServices() {
    static ListServiceSlots services;
    return services;
}

namespace {

// The tool-bar pictures, from the program's icon set.
enum class Glyph { Add, Edit, Delete, Clone, Print, PrintDetails, Excel, ShowAll, Columns };

// The switch has no default, so a compiler can warn about a Glyph left out. The empty icon at the
// end answers a value outside the enumeration.
QIcon glyphIcon(Glyph glyph) {
    switch (glyph) {
        case Glyph::Add:
            return platform::ui::Icon(QStringLiteral("list-add"));
        case Glyph::Edit:
            return platform::ui::Icon(QStringLiteral("document-edit"));
        case Glyph::Delete:
            return platform::ui::Icon(QStringLiteral("edit-delete"));
        case Glyph::Clone:
            return platform::ui::Icon(QStringLiteral("edit-clone"));
        case Glyph::Print:
            return platform::ui::Icon(QStringLiteral("document-print"));
        case Glyph::PrintDetails:
            return platform::ui::Icon(QStringLiteral("document-preview"));
        case Glyph::Excel:
            return platform::ui::Icon(QStringLiteral("x-office-spreadsheet"));
        case Glyph::ShowAll:
            return platform::ui::Icon(QStringLiteral("view-filter"));
        case Glyph::Columns:
            return platform::ui::Icon(QStringLiteral("view-file-columns"));
    }
    return QIcon();
}

TFlatButton* toolButton(QWidget* parent, const QString& name, const QString& hint, Glyph glyph) {
    auto* button = new TFlatButton(QString(), glyphIcon(glyph), parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFixedSize(25, 25);
    return button;
}

QFrame* bar(QWidget* parent, const QString& name, quint32 color) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    platform::ui::setBackground(frame, winColor(color));
    return frame;
}

// Tells an id from a field name in LinkValue: "15" passes, while "0", "-3", "id_mas", empty text
// and a number too large for 64 bits do not.
bool isPositiveWholeNumber(const QString& text) {
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    return ok && value > 0;
}

// Values as comma text: separated by commas, a value with blanks, commas or double quotes
// enclosed in double quotes with inner ones doubled.
QString commaText(const QStringList& values) {
    QStringList parts;
    for (QString v : values) {
        if (v.contains(QLatin1Char(' ')) || v.contains(QLatin1Char(',')) ||
            v.contains(QLatin1Char('"'))) {
            // Inner quotes are doubled before the outer ones are added, or the outer ones would be
            // doubled as well. The values 7, a b and x"y give 7,"a b","x""y".
            v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            v = QLatin1Char('"') + v + QLatin1Char('"');
        }
        parts << v;
    }
    return parts.join(QLatin1Char(','));
}

}  // namespace

// The widgets must exist before the ticks and the buttons can be set from them. No rows are read
// here: that waits for Init, when the derived list has set its view and columns. Quick
// customisation needs a main window whose user holds right "1".
TxfmLstBaz::TxfmLstBaz(core::TStringMap* params, QWidget* owner) : QWidget(owner), Params(params) {
    setObjectName(QStringLiteral("TXFMLSTBAZ"));
    buildForm();
    takeViewTicks();
    tvMain->SetQuickCustomization(core::MainForm &&
                                  core::MainForm->HasModuleRight(QStringLiteral("1")));
    updateServiceButtons();
}

// Detail frames go first, while this frame's query and widgets still exist, rather than with the
// remaining children in the QObject destructor. A QPointer whose frame is already gone is null,
// and deleting null does nothing.
TxfmLstBaz::~TxfmLstBaz() {
    for (QPointer<TxfmLstBaz>& detail : Details)
        delete detail.data();
}

// The border between handlers and Qt's event loop, which must not meet an exception. Those derived
// from std::exception are shown to the user and end here; another type would pass through.
void TxfmLstBaz::RunGuarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        core::ShowFailure(e);
    }
}

// Replaces rather than adds: whatever this frame had connected to the click is dropped first, so
// one click runs one handler. Connections of other receivers stay.
void TxfmLstBaz::BindClick(QAbstractButton* button, std::function<void()> handler) {
    if (!button)
        return;
    disconnect(button, &QAbstractButton::clicked, this, nullptr);
    core::Connect(button, &QAbstractButton::clicked, this, std::move(handler));
}

// The handler is stored for the keyboard and bound to the button of both bars, so the three ways
// into a command stay in step. It is copied, not moved, because each place keeps its own.
void TxfmLstBaz::ReplaceCommand(ListCommand command, std::function<void()> handler) {
    m_commands[static_cast<size_t>(command)] = handler;
    switch (command) {
        case ListCommand::Add:
            BindClick(sbDodaj, handler);
            BindClick(lbDodaj, handler);
            break;
        case ListCommand::Edit:
            BindClick(sbEdytuj, handler);
            BindClick(lbEdytuj, handler);
            break;
        case ListCommand::Delete:
            BindClick(sbUsun, handler);
            BindClick(lbUsun, handler);
            break;
    }
}

// A later binding of the same key replaces the earlier one. These bindings come before the
// standard Insert, Enter and Delete, and runKey runs them without looking at buttons or rows.
void TxfmLstBaz::BindKey(int key, std::function<void()> handler) {
    m_keys[key] = std::move(handler);
}

// A command counts as offered when its button shows in the top bar or in the left one, so hiding
// both buttons also switches off the key. Visibility is asked relative to this frame, which gives
// the right answer even while the frame itself is not on screen.
bool TxfmLstBaz::commandOffered(ListCommand command) const {
    const QWidget* top = nullptr;
    const QWidget* left = nullptr;
    switch (command) {
        case ListCommand::Add:
            top = sbDodaj;
            left = lbDodaj;
            break;
        case ListCommand::Edit:
            top = sbEdytuj;
            left = lbEdytuj;
            break;
        case ListCommand::Delete:
            top = sbUsun;
            left = lbUsun;
            break;
    }
    return (top->isVisibleTo(this) && paSearch->isVisibleTo(this)) ||
           (left->isVisibleTo(this) && paLeft->isVisibleTo(this));
}

// The answer tells eventFilter whether the key is used up. A command that is not offered leaves
// the key to the grid. Edit or Delete on an empty or closed list is used up without doing
// anything, so the grid does not act on it either.
bool TxfmLstBaz::runKey(int key) {
    const auto own = m_keys.find(key);
    if (own != m_keys.end()) {
        RunGuarded(own->second);
        return true;
    }
    ListCommand command;
    switch (key) {
        case Qt::Key_Insert:
            command = ListCommand::Add;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            command = ListCommand::Edit;
            break;
        case Qt::Key_Delete:
            command = ListCommand::Delete;
            break;
        default:
            return false;
    }
    if (!commandOffered(command))
        return false;
    // Editing and deleting need a row.
    if (command != ListCommand::Add && (!qMain->Active() || qMain->IsEmpty()))
        return true;
    RunGuarded(m_commands[static_cast<size_t>(command)]);
    return true;
}

// The keypad flag is removed so that the keypad's Enter counts as a plain key. Real modifiers, as
// in Ctrl+Delete, go on to the grid. Auto-repeat is left out too: holding Delete down asks once,
// not many times.
bool TxfmLstBaz::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == dbMain || watched == tvMain)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (!key->isAutoRepeat() && modifiers == Qt::NoModifier && runKey(key->key()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Widgets are stacked from top to bottom: title, search bar, filter bar, then a body with the left
// bar beside the grids. The query and its refresher follow because they take the grid and the
// search fields, and the signals come last because they connect what was built before. Both grids
// are made here, with the newer one hidden until UseNewGrid.
void TxfmLstBaz::buildForm() {
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);

    paTitle =
        new platform::ui::THeaderLabel(QStringLiteral("TYTUŁ LISTY"), winColor(12093025), this);
    paTitle->setObjectName(QStringLiteral("paTitle"));
    m_layout->addWidget(paTitle);

    paSearch = bar(this, QStringLiteral("paSearch"), 14005919);
    auto* searchLayout = new QHBoxLayout(paSearch);
    searchLayout->setContentsMargins(4, 2, 4, 2);
    searchLayout->setSpacing(2);
    sbDodaj = toolButton(paSearch, QStringLiteral("sbDodaj"), QStringLiteral("Dodaj"), Glyph::Add);
    sbEdytuj =
        toolButton(paSearch, QStringLiteral("sbEdytuj"), QStringLiteral("Edytuj"), Glyph::Edit);
    sbUsun = toolButton(paSearch, QStringLiteral("sbUsun"), QStringLiteral("Usuń"), Glyph::Delete);
    sbKlonuj =
        toolButton(paSearch, QStringLiteral("sbKlonuj"), QStringLiteral("Klonuj"), Glyph::Clone);
    sbDrukujMaszyny = toolButton(paSearch, QStringLiteral("sbDrukujMaszyny"),
                                 QStringLiteral("Drukuj"), Glyph::Print);
    sbDrukujMaszynaRep = toolButton(paSearch, QStringLiteral("sbDrukujMaszynaRep"),
                                    QStringLiteral("Drukuj szczegóły"), Glyph::PrintDetails);
    sbExcel = toolButton(paSearch, QStringLiteral("sbExcel"), QStringLiteral("Eksportuj do Excel"),
                         Glyph::Excel);
    sbPokazWszystko = toolButton(paSearch, QStringLiteral("sbPokazWszystko"),
                                 QStringLiteral("Pokaż Wszystko"), Glyph::ShowAll);
    sbKolumny = toolButton(paSearch, QStringLiteral("sbKolumny"), QStringLiteral("Wybierz Kolumny"),
                           Glyph::Columns);
    for (QWidget* w : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                       static_cast<QWidget*>(sbUsun), static_cast<QWidget*>(sbKlonuj),
                       static_cast<QWidget*>(sbDrukujMaszyny),
                       static_cast<QWidget*>(sbDrukujMaszynaRep), static_cast<QWidget*>(sbExcel),
                       static_cast<QWidget*>(sbPokazWszystko), static_cast<QWidget*>(sbKolumny)})
        searchLayout->addWidget(w);
    // Clone and the two prints are the list frames' own: hidden until a frame binds them.
    sbKlonuj->hide();
    sbDrukujMaszyny->hide();
    sbDrukujMaszynaRep->hide();
    searchLayout->addSpacing(8);
    cbFiltr = new TXComboBox(paSearch);
    cbFiltr->setObjectName(QStringLiteral("cbFiltr"));
    cbFiltr->setToolTip(QStringLiteral("Szukaj według"));
    cbFiltr->setMinimumWidth(140);
    searchLayout->addWidget(cbFiltr);
    edFiltr = new TXEdit(paSearch);
    edFiltr->setObjectName(QStringLiteral("edFiltr"));
    edFiltr->setToolTip(QStringLiteral("Szukany tekst"));
    edFiltr->setMinimumWidth(160);
    searchLayout->addWidget(edFiltr, 1);
    // The spare width of a bar whose frame hides the search edit: the buttons stay packed
    // at the left and those a frame adds at the end stand at the right. While the edit
    // shows, its stretch takes all the width and this none.
    searchLayout->addStretch(0);
    m_layout->addWidget(paSearch);

    paFilters = bar(this, QStringLiteral("paFilters"), 15257798);
    paFiltersLayout = new QHBoxLayout(paFilters);
    paFiltersLayout->setContentsMargins(4, 2, 4, 2);
    laFilter = new QLabel(QStringLiteral("Filtr"), paFilters);
    laFilter->setObjectName(QStringLiteral("laFilter"));
    paFiltersLayout->addWidget(laFilter);
    paFiltersLayout->addStretch(1);
    paFilters->hide();
    m_layout->addWidget(paFilters);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("paBody"));
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);

    paLeft = bar(body, QStringLiteral("paLeft"), 14005919);
    auto* leftLayout = new QVBoxLayout(paLeft);
    leftLayout->setContentsMargins(2, 4, 2, 4);
    lbDodaj = toolButton(paLeft, QStringLiteral("lbDodaj"), QStringLiteral("Dodaj"), Glyph::Add);
    lbEdytuj =
        toolButton(paLeft, QStringLiteral("lbEdytuj"), QStringLiteral("Edytuj"), Glyph::Edit);
    lbKlonuj =
        toolButton(paLeft, QStringLiteral("lbKlonuj"), QStringLiteral("Klonuj"), Glyph::Clone);
    lbUsun = toolButton(paLeft, QStringLiteral("lbUsun"), QStringLiteral("Usuń"), Glyph::Delete);
    sbDrukuj =
        toolButton(paLeft, QStringLiteral("sbDrukuj"), QStringLiteral("Drukuj"), Glyph::Print);
    for (QWidget* w : {static_cast<QWidget*>(lbDodaj), static_cast<QWidget*>(lbEdytuj),
                       static_cast<QWidget*>(lbKlonuj), static_cast<QWidget*>(lbUsun),
                       static_cast<QWidget*>(sbDrukuj)})
        leftLayout->addWidget(w);
    leftLayout->addStretch(1);
    lbKlonuj->hide();
    sbDrukuj->hide();
    paLeft->hide();
    bodyLayout->addWidget(paLeft);

    paBaz = new QWidget(body);
    paBaz->setObjectName(QStringLiteral("paBaz"));
    auto* bazLayout = new QVBoxLayout(paBaz);
    bazLayout->setContentsMargins(0, 0, 0, 0);
    bazLayout->setSpacing(0);
    dbMain = new TXDBGrid(paBaz);
    dbMain->setObjectName(QStringLiteral("dbMain"));
    // The rows come ordered by rdMain's statement; a title click sorts the rows the grid
    // holds without running the statement again.
    dbMain->SetSortRows(true);
    dbMain->SetFormatColumnTitles(true);
    dbMain->SetShowSortDirection(true);
    dbMain->SetTitleColor(winColor(15644046));
    // The sort column's title stands out in a pale colour and bold type.
    QFont activeFont = dbMain->font();
    activeFont.setBold(true);
    dbMain->SetActiveColumnFont(activeFont);
    dbMain->SetActiveColumnColor(winColor(16379885));
    dbMain->SetInactiveColumnFont(dbMain->font());
    dbMain->SetInactiveColumnColor(winColor(15644046));
    // The old grid hands the drawing of its cells to the shared painter, which gets the grid
    // itself along with the cell's position and state.
    dbMain->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo, int column,
                                       const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*dbMain, painter, rect, recNo, column, state);
    });
    bazLayout->addWidget(dbMain, 1);
    cxgrMain = new QWidget(paBaz);
    cxgrMain->setObjectName(QStringLiteral("cxgrMain"));
    auto* gridLayout = new QVBoxLayout(cxgrMain);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    tvMain = new TxGridView(cxgrMain);
    tvMain->setObjectName(QStringLiteral("tvMain"));
    tvMain->SetStyles(platform::grid::DefaultGridViewStyles());
    tvMain->SetFilterBoxVisible(true);
    tvMain->SetFilterRowVisible(true);
    tvMain->SetFooterVisible(true);
    tvMain->SetGroupFooters(platform::grid::GroupFooterMode::Always);
    tvMain->SetIndicatorVisible(true);
    tvMain->gridModel()->setBooleanChecks(true);
    // Edits in place go to the list's view at once; a refused one shows its reason.
    tvMain->SetValueWriter([this](int row, const QString& field, const QVariant& value) {
        // The answer tells the view whether the value was stored. It turns true only after
        // PostValue has returned, so a failure on the way leaves it false.
        bool written = false;
        RunGuarded([&] {
            // The first edit names the table to write to, taken from the list's view and key. A
            // list that has set its own update table keeps it.
            if (qMain->UpdateTable().isEmpty())
                qMain->SetUpdateTable(rdMain->ViewName(), rdMain->PrimaryKey());
            try {
                qMain->PostValue(row, field, value);
                written = true;
            } catch (const platform::db::DbError& e) {
                // Rolled back already. A refusal says its own reason (the error box below);
                // a busy database is said as such.
                if (!core::IsDatabaseBusy(e))
                    throw;
                core::ShowWriteFailure(QString(), e);
            }
        });
        return written;
    });
    gridLayout->addWidget(tvMain);
    cxgrMain->hide();
    bazLayout->addWidget(cxgrMain, 1);
    paInfo = bar(paBaz, QStringLiteral("paInfo"), 14005919);
    paInfo->hide();
    bazLayout->addWidget(paInfo);
    bodyLayout->addWidget(paBaz, 1);
    m_layout->addWidget(body, 1);

    qMain = new TxDataSet(this);
    qMain->setObjectName(QStringLiteral("qMain"));
    // dsMain and qMain are two names for one object, not a copy.
    dsMain = qMain;
    // Only the old grid is attached at first; UseNewGrid exchanges it for the newer one.
    qMain->AddGrid(dbMain);

    rdMain = new TADORefreshData(this);
    // The refresher is given the query it fills, the grid that holds the sort field and the two
    // search fields. Later calls therefore need no more than Refresh.
    rdMain->setObjectName(QStringLiteral("rdMain"));
    rdMain->SetMainQuery(qMain);
    rdMain->SetMainGrid(dbMain);
    rdMain->SetMainCombo(cbFiltr);
    rdMain->SetMainEdit(edFiltr);
    rdMain->SetActive(true);
    rdMain->SetSortData(true);
    rdMain->SetUseFilters(true);
    // The key stays "id" until SetView names another.
    rdMain->SetPrimaryKey(QStringLiteral("id"));
    // A typed percent sign stays a wildcard in the lists.
    rdMain->SetSpecialChars(QStringLiteral("[]-_^"));
    rdMain->SetCharsToDouble(QStringLiteral("'"));
    rdMain->SetConversionSequence(QStringLiteral("[a]"));

    puMain = new QMenu(this);
    puMain->setObjectName(QStringLiteral("puMain"));
    core::SetGridMenuLook(puMain);
    eddf1 = puMain->addAction(QStringLiteral("Zaznacz wszystko"));
    eddf1->setObjectName(QStringLiteral("eddf1"));
    puMain->addSeparator();
    dfd1 = puMain->addAction(QStringLiteral("Odwróć zaznaczenie"));
    dfd1->setObjectName(QStringLiteral("dfd1"));
    core::Connect(eddf1, &QAction::triggered, this, &TxfmLstBaz::eddf1Click);
    core::Connect(dfd1, &QAction::triggered, this, &TxfmLstBaz::dfd1Click);

    pmWidok = new QMenu(this);
    pmWidok->setObjectName(QStringLiteral("pmWidok"));
    auto item = [this](const QString& name, const QString& caption, const QKeySequence& key,
                       bool checkable) {
        // Besides the menu, the action is added to the frame, since a shortcut must work while the
        // menu is closed. Its context confines it to the focus being inside this frame, so two
        // lists on screen do not answer the same key. An empty key sequence gives no shortcut.
        QAction* action = pmWidok->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setCheckable(checkable);
        addAction(action);
        return action;
    };
    miZaznaczWszystkie =
        item(QStringLiteral("miZaznaczWszystkie"), QStringLiteral("Zaznacz wszystkie"),
             QKeySequence(Qt::CTRL | Qt::Key_A), false);
    miUsunZaznaczenie = item(QStringLiteral("miUsunZaznaczenie"),
                             QStringLiteral("Usuń zaznaczenie"), QKeySequence(), false);
    miWyszukiwarka = item(QStringLiteral("miWyszukiwarka"), QStringLiteral("Wyszukiwarka"),
                          QKeySequence(Qt::Key_F3), true);
    miPodsumowania = item(QStringLiteral("miPodsumowania"), QStringLiteral("Podsumowania"),
                          QKeySequence(Qt::Key_F12), true);
    miGrupowanie = item(QStringLiteral("miGrupowanie"), QStringLiteral("Panel grupowania"),
                        QKeySequence(Qt::CTRL | Qt::Key_G), true);
    miDostosujSzerokosc =
        item(QStringLiteral("miDostosujSzerokosc"), QStringLiteral("Dostosuj szerokość kolumn"),
             QKeySequence(Qt::CTRL | Qt::Key_K), true);
    miZapiszUklad =
        item(QStringLiteral("miZapiszUklad"), QStringLiteral("Zapisz układ jako domyślny"),
             QKeySequence(Qt::Key_F9), false);
    miFiltry = item(QStringLiteral("miFiltry"), QStringLiteral("Filtry"), QKeySequence(), false);
    miFiltry->setVisible(false);
    core::Connect(miZaznaczWszystkie, &QAction::triggered, this, &TxfmLstBaz::eddf1Click);
    core::Connect(miUsunZaznaczenie, &QAction::triggered, this, &TxfmLstBaz::dfd1Click);
    // The tick items change their tick in their handlers (which tests call directly), so
    // the tick Qt has already toggled is put back first.
    auto tickItem = [this](QAction* action, void (TxfmLstBaz::*handler)()) {
        core::Connect(action, &QAction::triggered, this, [this, action, handler](bool checked) {
            action->setChecked(!checked);
            (this->*handler)();
        });
    };
    // The newer grid's items answer their keys only in that grid: held by the frame, they
    // would meet the same keys of the detail lists inside it, and Qt runs neither.
    for (QAction* action : {miWyszukiwarka, miPodsumowania, miGrupowanie, miDostosujSzerokosc}) {
        removeAction(action);
        tvMain->addAction(action);
    }
    // The view's own title menu switches the same parts: the ticks follow it.
    core::Connect(tvMain, &TxGridView::OptionsChanged, this, [this] {
        // setChecked does not emit triggered, so following the view here does not run the click
        // handlers and cannot loop back into the view.
        miGrupowanie->setChecked(tvMain->GroupByBoxVisible());
        miPodsumowania->setChecked(tvMain->FooterVisible());
        miWyszukiwarka->setChecked(tvMain->FilterRowVisible());
    });
    tickItem(miWyszukiwarka, &TxfmLstBaz::miWyszukiwarkaClick);
    tickItem(miPodsumowania, &TxfmLstBaz::miPodsumowaniaClick);
    tickItem(miGrupowanie, &TxfmLstBaz::miGrupowanieClick);
    tickItem(miDostosujSzerokosc, &TxfmLstBaz::miDostosujSzerokoscClick);
    core::Connect(miZapiszUklad, &QAction::triggered, this, &TxfmLstBaz::sbWidokClick);

    // The defaults go in the same way as a list's replacements, which fills m_commands before the
    // event filters below can pass it a key.
    ReplaceCommand(ListCommand::Add, [this] { sbDodajClick(); });
    ReplaceCommand(ListCommand::Edit, [this] { sbEdytujClick(); });
    ReplaceCommand(ListCommand::Delete, [this] { sbUsunClick(); });
    dbMain->installEventFilter(this);
    tvMain->installEventFilter(this);
    core::Connect(sbDrukujMaszynaRep, &QAbstractButton::clicked, this,
                  &TxfmLstBaz::sbDrukujMaszynaRepClick);
    core::Connect(sbExcel, &QAbstractButton::clicked, this, &TxfmLstBaz::sbExcelClick);
    core::Connect(sbPokazWszystko, &QAbstractButton::clicked, this,
                  &TxfmLstBaz::sbPokazWszystkoClick);
    core::Connect(sbKolumny, &QAbstractButton::clicked, this, &TxfmLstBaz::sbWidokClick);
    // The user's choice of a search field (not the program's) and every change of the
    // search text run the search.
    core::Connect(cbFiltr, &QComboBox::activated, this, &TxfmLstBaz::cbFiltrChange);
    core::Connect(edFiltr, &QLineEdit::textChanged, this, &TxfmLstBaz::cbFiltrChange);
    core::Connect(edFiltr, &TXEdit::OnKeyPress, this, &TxfmLstBaz::edFiltrKeyPress);
    // Leaving the text as it is emits no textChanged, so a search that was not read or was cut
    // short needs another way to be run again. The first function reports that state and the
    // second repeats the search.
    SearchAgainOnEnter(
        edFiltr, [this] { return qMain->NotRead() || qMain->ReadCut(); },
        [this] { cbFiltrChange(); });

    core::Connect(dbMain, &TXDBGrid::OnCellClick, this, &TxfmLstBaz::dbMainCellClick);
    core::Connect(dbMain, &TXDBGrid::OnKeyUp, this, &TxfmLstBaz::dbMainKeyUp);
    core::Connect(dbMain, &TXDBGrid::OnMouseUp, this, &TxfmLstBaz::dbMainMouseUp);
    core::Connect(dbMain, &TXDBGrid::OnTitleClick, this, &TxfmLstBaz::dbMainTitleClick);
    core::Connect(tvMain, &TxGridView::OnDblClick, this, &TxfmLstBaz::tvMainDblClick);
    // This signal comes only under the custom menu policy, which SetMultiSelect switches on. Qt
    // gives the position of a scroll area in viewport coordinates, hence the mapping through the
    // viewport.
    core::Connect(dbMain, &QWidget::customContextMenuRequested, puMain, [this](const QPoint& pos) {
        puMain->popup(dbMain->viewport()->mapToGlobal(pos));
    });
}

// The view is the source and the ticks follow it, with the group footers then set by the summaries
// tick. Called once the widgets are built and again when the newer grid takes over.
void TxfmLstBaz::takeViewTicks() {
    miGrupowanie->setChecked(tvMain->GroupByBoxVisible());
    miPodsumowania->setChecked(tvMain->FooterVisible());
    miWyszukiwarka->setChecked(tvMain->FilterRowVisible());
    tvMain->SetGroupFooters(miPodsumowania->isChecked() ? platform::grid::GroupFooterMode::Always
                                                        : platform::grid::GroupFooterMode::Hidden);
}

// A list's own test decides alone when there is one. Otherwise the button needs both services:
// asking for a file name and writing the grid.
void TxfmLstBaz::updateServiceButtons() {
    if (m_exportAvailable) {
        sbExcel->setEnabled(m_exportAvailable());
        return;
    }
    const ListServiceSlots& s = ListServices();
    sbExcel->setEnabled(static_cast<bool>(s.AskExcelFile) && static_cast<bool>(s.ExportGrid));
}

void TxfmLstBaz::setExportAvailable(std::function<bool()> available) {
    // Stored only; the button changes when updateServiceButtons next runs, as it does at the end
    // of Init. A list sets its test before that.
    m_exportAvailable = std::move(available);
}

// Configuration helpers.

void TxfmLstBaz::SetView(const QString& viewName, const QString& primaryKey) {
    // The key named here identifies rows everywhere in the frame: for CurrentId, for locating a
    // row, for writing edits and for the fallback order. It has to be set before Init reads the
    // list.
    rdMain->SetViewName(viewName);
    rdMain->SetPrimaryKey(primaryKey);
}

// The column goes to the grid in use at this moment, so a list that wants the newer grid calls
// UseNewGrid before adding columns.
int TxfmLstBaz::AddColumn(const QString& fieldName, const QString& title, int width) {
    if (NewGridVisible())
        return tvMain->AddColumn(fieldName, title, width);
    return dbMain->AddColumn(fieldName, title, width);
}

// The order is set by imitating title clicks, which keeps the sort field, the marked title and the
// direction consistent. The refresh switch and the title formatting are changed for the time of
// the clicks and put back at the end.
void TxfmLstBaz::SetSortField(const QString& fieldName, bool ascending) {
    const int column = dbMain->ColumnIndex(fieldName);
    if (column < 0) {
        // A field the old grid does not show (the newer grid's lists order by it all the same).
        dbMain->SetFieldName(fieldName);
        dbMain->SetAscendingSort(ascending);
        return;
    }
    // As the user's clicks on the title would: the title marked and highlighted. The list
    // is not refreshed here.
    const bool refreshEnabled = RefreshEnabled;
    const bool formatTitles = dbMain->FormatColumnTitles();
    RefreshEnabled = false;
    dbMain->SetFormatColumnTitles(true);
    // A title already chosen is not clicked again, because that would turn its direction round.
    if (dbMain->FieldName().compare(fieldName, Qt::CaseInsensitive) != 0 ||
        dbMain->ColumnNr() != column) {
        // Without a sort field the click chooses the column (ascending).
        dbMain->SetFieldName(QString());
        dbMain->TitleClick(column);
    }
    // The first click sorts ascending, so descending takes a second one. For "nazwa" descending,
    // the first click gives ascending, the test finds the difference and the second click reverses
    // it.
    if (dbMain->AscendingSort() != ascending)
        dbMain->TitleClick(column);
    dbMain->SetFormatColumnTitles(formatTitles);
    RefreshEnabled = refreshEnabled;
}

// The old grid is hidden and detached from the query, and the newer one takes its place. The
// hidden grid still holds the sort field. From here on NewGridVisible is true, which steers
// columns, layouts, exports and printing to the newer grid.
void TxfmLstBaz::UseNewGrid() {
    dbMain->hide();
    qMain->RemoveGrid(dbMain);
    cxgrMain->show();
    qMain->AddGrid(tvMain);
    // The newer grid searches with its filter row.
    cbFiltr->hide();
    edFiltr->hide();
    takeViewTicks();
}

void TxfmLstBaz::SetColumnEditor(const QString& fieldName,
                                 const platform::grid::ColumnEditor& editor) {
    tvMain->SetColumnEditor(fieldName, editor);
}

// Both grids are searched, so the call works whichever is in use. Names match without regard to
// case, each matching column is set, and an unknown field changes nothing.
void TxfmLstBaz::SetColumnCustomizable(const QString& fieldName, bool on) {
    for (TGridBase* grid : {static_cast<TGridBase*>(dbMain), static_cast<TGridBase*>(tvMain)}) {
        for (int i = 0; i < grid->ColumnCount(); ++i) {
            if (grid->ColumnFieldName(i).compare(fieldName, Qt::CaseInsensitive) == 0)
                grid->SetColumnCustomizable(i, on);
        }
    }
}

void TxfmLstBaz::SetDisplayFormat(const QString& fieldName, const QString& format) {
    dbMain->SetDisplayFormat(fieldName, format);
    tvMain->SetDisplayFormat(fieldName, format);
}

void TxfmLstBaz::SetMultiSelect(bool on) {
    dbMain->SetMultiSelect(on);
    // The selection menu (connected in buildForm) opens only while several rows may be
    // selected; otherwise the frame's own menu does.
    dbMain->setContextMenuPolicy(on ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
}

void TxfmLstBaz::EditOnDoubleClick() {
    // The kept connection shows that a double click is already bound; a second one would open the
    // editor twice.
    if (m_editOnDoubleClick)
        return;
    m_editOnDoubleClick =
        core::Connect(dbMain, &TXDBGrid::OnDblClick, this, [this] { sbEdytujClick(); });
}

// Asks whether the grid was hidden on purpose, not whether it is on screen. The answer is
// therefore right during construction and Init, before the frame is first shown.
bool TxfmLstBaz::OldGridVisible() const {
    return !dbMain->isHidden();
}

bool TxfmLstBaz::NewGridVisible() const {
    return !cxgrMain->isHidden() && !tvMain->isHidden();
}

// Names the layout after the most derived class: app::TfmNapLst gives "TfmNapLst". During a base
// constructor typeid would still answer the base class, so the name is taken in Init, when the
// object is complete.
QString TxfmLstBaz::LayoutName() const {
    // The class name of the list frame, without namespaces.
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler returns memory from malloc, so it is released with free, not delete. When
    // demangling fails the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
    const int colons = name.lastIndexOf(QStringLiteral("::"));
    if (colons >= 0)
        name = name.mid(colons + 2);
    return name;
}

QString TxfmLstBaz::layoutFilePath() const {
    if (core::MainForm && !core::MainForm->GridLayoutPath.isEmpty())
        return core::MainForm->GridLayoutPath;
    return TGridBase::LayoutFile();
}

// Operations.

void TxfmLstBaz::Init() {
    // Names under which the layouts are stored. A name the list chose itself is kept; otherwise
    // the class name serves.
    if (dbMain->UniqueName().isEmpty())
        dbMain->SetUniqueName(LayoutName());
    // A unique name equal to the object name means that none was set. The newer grid then gets one
    // built from the old grid's, such as "TfmNapLst.tvMain".
    if (tvMain->UniqueName() == tvMain->objectName())
        tvMain->SetUniqueName(dbMain->UniqueName() + QStringLiteral(".tvMain"));
    // Conditions given by the opener go to UserConditions, which later refreshes leave alone.
    // RefreshList rebuilds AddConditions on each read, so they would be lost there.
    core::TStringMap conditions;
    core::ExtractPrefixed(Params, &conditions, QStringLiteral("_@WARUNEK#"));
    for (const auto& entry : conditions) {
        // An empty condition would leave empty parentheses in the statement.
        if (!entry.second.trimmed().isEmpty())
            rdMain->UserConditions() << entry.second;
    }
    core::ApplyGridParams(Params, dbMain);

    // BeforeInit may change the view, the columns or the order. With refreshing off, a RefreshList
    // called from it does nothing, and the first read comes once the settings are complete.
    RefreshEnabled = false;
    BeforeInit();
    RefreshEnabled = true;

    defaultOrder();
    // A first read that fails leaves the frame whole, its grid saying that the list was not
    // read (its own refresh reads it again); the failure reaches the opener once the frame
    // is built, and what the rest of the building meets of the same fault is not told again.
    std::exception_ptr firstRead;
    try {
        RefreshList(0);
    } catch (const std::exception&) {
        // Kept, not handled: the steps below ask whether it is set, and it is thrown again at the
        // end.
        firstRead = std::current_exception();
    }
    // The search fields come from the old grid's columns. Choosing the first one by program does
    // not emit activated, so no extra search runs.
    if (OldGridVisible()) {
        cbFiltr->FillFromGrid(dbMain, true);
        if (cbFiltr->count() > 0)
            cbFiltr->setCurrentIndex(0);
    }
    const QString title = core::PeekMapValue(Params, QStringLiteral("_@TITLE#"));
    if (!title.isEmpty())
        paTitle->setText(title);
    // A stored layout may order the list differently from the first refresh.
    const QString sortField = dbMain->FieldName();
    // Field and direction are noted before the layout is restored. Comparing them afterwards saves
    // a second read when the layout left the order alone.
    const bool ascending = dbMain->AscendingSort();
    RestoreLayout();
    if (!firstRead && OldGridVisible() &&
        (dbMain->FieldName() != sortField || dbMain->AscendingSort() != ascending))
        RefreshList(0);
    // The search row, the summaries, the grouping panel and the automatic widths are the
    // newer grid's.
    for (QAction* action : {miWyszukiwarka, miPodsumowania, miGrupowanie, miDostosujSzerokosc})
        action->setVisible(NewGridVisible());
    // Any text under this key marks a list that hangs on another one, and its search row,
    // summaries and grouping panel are switched off. This follows RestoreLayout so that a stored
    // layout does not bring them back.
    if (!core::PeekMapValue(Params, QStringLiteral("ZALEZNA")).isEmpty()) {
        tvMain->SetFilterRowVisible(false);
        miWyszukiwarka->setChecked(false);
        tvMain->SetGroupFooters(platform::grid::GroupFooterMode::Hidden);
        miGrupowanie->setChecked(false);
        tvMain->SetFooterVisible(false);
        miPodsumowania->setVisible(false);
        tvMain->SetGroupByBoxVisible(false);
    }
    // Comes after the possible second read, which would move the current row again.
    LocateFromParams();
    updateServiceButtons();
    // After a good read both steps run unprotected, so their failures reach the opener directly.
    if (!firstRead) {
        AfterInit();
        CreateDetails();
        return;
    }
    // Each step on its own: one that meets the database's fault again stops neither the other
    // nor the telling of the first failure.
    try {
        AfterInit();
    } catch (const platform::db::DbError&) {
    }
    try {
        CreateDetails();
    } catch (const platform::db::DbError&) {
    }
    std::rethrow_exception(firstRead);
}

// Gives a list that still has the unchanged sort field an order its view can carry out. The field
// is kept if the view has such a column, if there is no connection to ask, or if asking fails.
// Otherwise the primary key takes its place, ascending.
void TxfmLstBaz::defaultOrder() {
    // The design's sort field, which the lists replace with their own.
    static const QString designField = QStringLiteral("numer");
    if (dbMain->FieldName().compare(designField, Qt::CaseInsensitive) != 0 ||
        rdMain->ViewName().isEmpty() || rdMain->PrimaryKey().isEmpty())
        return;
    platform::db::Connection* connection = qMain->Connection();
    try {
        if (!connection ||
            connection->columns(rdMain->ViewName()).contains(designField, Qt::CaseInsensitive))
            return;
    } catch (const platform::db::DbError&) {
        // The view not described now: the order stays, and the list's read tells the cause.
        return;
    }
    // No column is the sort column until a title is clicked.
    dbMain->SetFieldName(rdMain->PrimaryKey());
    // With -1 no title is marked as the sorted one, since the key need not be a column of the
    // grid.
    dbMain->SetColumnNr(-1);
    dbMain->SetAscendingSort(true);
}

// Zero stands for no row, and the edit and delete handlers treat it as nothing to do.
int TxfmLstBaz::CurrentId() const {
    if (!qMain->Active() || qMain->IsEmpty())
        return 0;
    return qMain->FieldAsInteger(rdMain->PrimaryKey());
}

// Adds up one field from the rows held in the grid's model, without asking the database. With
// selectedOnly the selected rows alone count, so no selection gives 0.
long double TxfmLstBaz::ColumnSum(TGridBase* grid, const QString& field, bool selectedOnly) const {
    if (!grid)
        return 0;
    const platform::grid::GridModel* model = grid->gridModel();
    const int f = model->fieldIndex(field);
    if (model->sourceRowCount() == 0)
        return 0;
    const int recNo = qMain->RecNo();
    // The early returns stand above this line, so disabling the controls is matched by
    // EnableControls below.
    grid->DisableControls();
    long double sum = 0;
    auto add = [&](int row) {
        double value = 0;
        // Text that is not a number, such as an empty cell, adds nothing and does not stop the
        // sum.
        if (platform::db::parseNumber(model->sourceText(row, f), value))
            sum += value;
    };
    if (selectedOnly) {
        for (int row : grid->SelectedSourceRows())
            add(row);
    } else {
        for (int row = 0; row < model->sourceRowCount(); ++row)
            add(row);
    }
    // Puts the current row back where it was; a record number of 0 means there was none to return
    // to.
    if (recNo > 0)
        qMain->SetRecNo(recNo);
    grid->EnableControls();
    return sum;
}

QString TxfmLstBaz::ColumnSumText(TGridBase* grid, const QString& field, bool selectedOnly) const {
    return core::FormatAmount(static_cast<double>(ColumnSum(grid, field, selectedOnly)));
}

// Hooks.

void TxfmLstBaz::RefreshList(int idToLocate) {
    if (!RefreshEnabled)
        return;
    // The list is emptied and built anew on each read. Without this the link condition would pile
    // up with every refresh.
    rdMain->AddConditions().clear();
    FillAddConditions(idToLocate, rdMain->AddConditions());
    // Ties a detail list to its master. Link field "id_mas_nap" with value "id_mas" gives
    // "id_mas_nap = :id_mas", and with value "15" it gives "id_mas_nap = 15". A blank link field
    // adds no condition.
    if (!LinkField.trimmed().isEmpty()) {
        // A field name becomes a parameter that the master's current row fills; a
        // positive id is compared as a literal.
        rdMain->AddConditions() << LinkField + QStringLiteral(" = ") +
                                       (isPositiveWholeNumber(LinkValue)
                                            ? LinkValue
                                            : QLatin1Char(':') + LinkValue);
    }
    RefreshAndLocate(rdMain, QString::number(idToLocate));
    // AfterRefresh comes first, so what it prepares is ready when RowChanged looks at the current
    // row. RowChanged runs even if the same row is current, because its values may be new.
    AfterRefresh();
    RowChanged();
}

// The old grid loads from the settings the main window holds open, or from its own default place
// without them. The newer one reads a file by path and keeps its present layout when there is no
// path.
void TxfmLstBaz::RestoreLayout() {
    if (OldGridVisible()) {
        if (core::MainForm && core::MainForm->GridLayoutIni)
            dbMain->LoadLayout(core::MainForm->GridLayoutIni.get());
        else
            dbMain->LoadLayout();
        return;
    }
    const QString path = layoutFilePath();
    if (!path.isEmpty())
        tvMain->RestoreFromIniFile(path);
}

// Stores the old grid's layout, in the same place RestoreLayout reads it from. The newer grid's
// layout is stored by sbWidokClick.
void TxfmLstBaz::SaveLayout() {
    if (core::MainForm && core::MainForm->GridLayoutIni)
        dbMain->SaveLayout(core::MainForm->GridLayoutIni.get());
    else
        dbMain->SaveLayout();
}

void TxfmLstBaz::FillAddConditions(int, QStringList&) {}

void TxfmLstBaz::AfterRefresh() {}

// The three item hooks share one contract: a positive answer is the id to stand on after a
// refresh, and 0 leaves the list as it is. A list overrides those it supports.
int TxfmLstBaz::AddItem() {
    return 0;
}

int TxfmLstBaz::EditItem(int) {
    return 0;
}

int TxfmLstBaz::DeleteItem(int) {
    return 0;
}

bool TxfmLstBaz::ConfirmRow(const QString& question, int id) {
    return TakenRows::Keys(rdMain, {QString::number(id)}).Confirm(question);
}

bool TxfmLstBaz::RowStillOnFile(int id) {
    return TakenRows::Keys(rdMain, {QString::number(id)}).KeepOnFile();
}

// A list without a rights letter is open to everyone. With a letter, the main window decides.
bool TxfmLstBaz::CanModify() {
    if (RightsLetter.isEmpty())
        return true;
    // Without a main window nobody is logged in, so nobody holds the right.
    return core::MainForm && core::MainForm->CheckModuleRight(RightsLetter);
}

// The key is looked for among the rows just read; an empty or absent parameter leaves the current
// row alone.
void TxfmLstBaz::LocateFromParams() {
    const QString key = core::PeekMapValue(Params, QStringLiteral("_@LOCATE#"));
    if (!key.isEmpty())
        qMain->Locate(rdMain->PrimaryKey(), key);
}

void TxfmLstBaz::ResetFilters() {}

void TxfmLstBaz::FocusGrid() {
    if (!isVisible())
        return;
    if (OldGridVisible())
        dbMain->setFocus();
    else if (NewGridVisible())
        tvMain->setFocus();
}

void TxfmLstBaz::PrintList(core::TStringMap* options) {
    // Printing works from the newer grid alone. A list showing the old one, or a program without
    // the print service, does nothing here.
    if (!NewGridVisible() || !ListServices().PrintListGrid)
        return;
    core::TStringMap empty;
    ListServices().PrintListGrid(*this, options ? *options : empty);
}

// Answers the field's values over the selected rows as comma text, for example 3,5,9. Without a
// selection it is the current row's value, not put in quotes. With the old grid the field may be
// one that is not shown, as long as the query has it.
QString TxfmLstBaz::SelectedValues(const QString& field) {
    QStringList values;
    if (OldGridVisible()) {
        const QList<int> rows = dbMain->SelectedSourceRows();
        if (rows.isEmpty())
            return qMain->FieldText(field);
        if (!qMain->HasField(field))
            return QString();
        for (int row : rows)
            values << qMain->Text(row, field);
        // The last selected row becomes the current one. Callers that need the earlier current row
        // must read it beforehand.
        qMain->SetCurrentRow(rows.last());
        return commaText(values);
    }
    if (NewGridVisible()) {
        // The newer grid answers only for a field among its columns; another field gives empty
        // text, even when a row is current.
        bool shown = false;
        for (int i = 0; i < tvMain->ColumnCount(); ++i)
            shown = shown || tvMain->ColumnFieldName(i).compare(field, Qt::CaseInsensitive) == 0;
        if (!shown)
            return QString();
        values = tvMain->SelectedValues(field);
        if (values.isEmpty())
            return qMain->FieldText(field);
        return commaText(values);
    }
    return QString();
}

void TxfmLstBaz::ExportToExcel(const QString& fileName) {
    if (!ListServices().ExportGrid)
        return;
    if (NewGridVisible())
        ListServices().ExportGrid(*tvMain, fileName);
    else if (OldGridVisible())
        ListServices().ExportGrid(*dbMain, fileName);
}

void TxfmLstBaz::ExportWithDialog() {
    if (!ListServices().AskExcelFile)
        return;
    // A list not read or cut short is refused before a file name is asked for.
    platform::grid::TGridBase* shown = NewGridVisible()   ? static_cast<TGridBase*>(tvMain)
                                       : OldGridVisible() ? static_cast<TGridBase*>(dbMain)
                                                          : nullptr;
    // A list that is not whole ends the export here, after the user has been told.
    if (core::TellListNotWhole(shown, core::ExportFailedMessage))
        return;
    const QString fileName = ListServices().AskExcelFile();
    // An empty name means that no file was chosen, and nothing is written.
    if (!fileName.isEmpty())
        ExportToExcel(fileName);
}

void TxfmLstBaz::RowChanged() {}

void TxfmLstBaz::BeforeInit() {}

// A double click edits only where an Edit button shows, in either bar. It calls sbEdytujClick
// itself, not the handler stored by ReplaceCommand.
void TxfmLstBaz::GridDoubleClick() {
    if ((sbEdytuj->isVisibleTo(this) && paSearch->isVisibleTo(this)) ||
        (lbEdytuj->isVisibleTo(this) && paLeft->isVisibleTo(this)))
        sbEdytujClick();
}

void TxfmLstBaz::PrintDetails(const QString&, const QString&) {}

// Handlers.

void TxfmLstBaz::sbDodajClick() {
    // Rights are checked before the item form opens. A positive id from AddItem makes the list
    // read again and stand on the new row; 0 skips the read.
    if (!CanModify())
        return;
    const int id = AddItem();
    if (id > 0)
        RefreshList(id);
}

// The row is looked for first, so an empty list ends quietly without asking about rights. The id
// located afterwards is the one EditItem returns, which need not be the one it was given.
void TxfmLstBaz::sbEdytujClick() {
    const int id = CurrentId();
    if (id <= 0 || !CanModify())
        return;
    const int result = EditItem(id);
    if (result > 0)
        RefreshList(result);
}

// Works as editing does. The deleted row is gone after the read, so the id DeleteItem returns is
// the one to stand on next.
void TxfmLstBaz::sbUsunClick() {
    const int id = CurrentId();
    if (id <= 0 || !CanModify())
        return;
    const int result = DeleteItem(id);
    if (result > 0)
        RefreshList(result);
}

void TxfmLstBaz::sbDrukujMaszynaRepClick() {
    // The current id is read before SelectedValues, which can move the current row to the last
    // selected one. When no values come back, the current id stands in for the selection, and both
    // are empty if there is no row.
    const int id = CurrentId();
    const QString current = id > 0 ? QString::number(id) : QString();
    QString selected = SelectedValues(KeyField);
    if (selected.isEmpty())
        selected = current;
    PrintDetails(current, selected);
}

void TxfmLstBaz::sbExcelClick() {
    ExportWithDialog();
}

// The list's own filters and the search fields are cleared before the final read, so that it runs
// without them. Clearing a non-empty text emits textChanged and so runs a search as well;
// RefreshList then rebuilds the conditions and calls the hooks.
void TxfmLstBaz::sbPokazWszystkoClick() {
    ResetFilters();
    if (cbFiltr->count() > 0)
        cbFiltr->setCurrentIndex(0);
    edFiltr->clear();
    RefreshList(0);
}

// One command with two meanings. For the old grid it opens the column choice, open to everyone.
// For the newer one it stores the present layout, which needs right "1"; without it the user gets
// a message. F9 comes here too.
void TxfmLstBaz::sbWidokClick() {
    if (OldGridVisible()) {
        core::TWidokKolumnForm chooser(this);
        chooser.ChooseColumns(dbMain);
        return;
    }
    if (!NewGridVisible())
        return;
    if (core::MainForm && core::MainForm->HasModuleRight(QStringLiteral("1"))) {
        const QString path = layoutFilePath();
        if (!path.isEmpty())
            tvMain->StoreToIniFile(path);
    } else {
        core::ShowAlert(core::AlertInfo, QStringLiteral("Brak uprawnień do edycji wyboru kolumn!"));
    }
}

// Goes straight to the refresher: the conditions stay as the last RefreshList built them, and
// AfterRefresh and RowChanged are not called.
void TxfmLstBaz::cbFiltrChange() {
    rdMain->Refresh(true);
}

// The character comes by reference, so assigning it changes what the edit receives.
void TxfmLstBaz::edFiltrKeyPress(QChar& key) {
    key = core::FilterKey(key);
}

void TxfmLstBaz::dbMainCellClick(int) {
    RowChanged();
}

// Acting on the release means the grid has already moved its row when RowChanged looks at it.
void TxfmLstBaz::dbMainKeyUp(int key, Qt::KeyboardModifiers modifiers) {
    if (dbMain->MultiSelect())
        core::GridSelectionKeyUp(key, modifiers, dbMain);
    // Keys move the current row as well as the selection.
    RowChanged();
}

// With single selection the cell click handler already reports the row. Here the Shift range has
// to be completed first, so that RowChanged sees the final selection.
void TxfmLstBaz::dbMainMouseUp(Qt::MouseButton, Qt::KeyboardModifiers modifiers) {
    if (!dbMain->MultiSelect())
        return;
    core::GridShiftClick(dbMain, modifiers);
    RowChanged();
}

void TxfmLstBaz::dbMainTitleClick(int) {
    // The grid has sorted its rows (the current row stays current); exports of the same
    // rows read them in the new order.
    if (qMain->statementParts())
        qMain->SetStatementParts({rdMain->WherePart().trimmed(), rdMain->OrderPart().trimmed()});
    RowChanged();
}

void TxfmLstBaz::tvMainDblClick() {
    GridDoubleClick();
}

void TxfmLstBaz::eddf1Click() {
    if (OldGridVisible())
        core::GridSelectAll(dbMain);
    else if (NewGridVisible())
        tvMain->SelectAllRecords();
}

// One command, two effects: the old grid inverts its selection, while the newer one clears it. The
// two menus name the item accordingly.
void TxfmLstBaz::dfd1Click() {
    if (OldGridVisible())
        core::GridInvertSelection(dbMain);
    else if (NewGridVisible())
        tvMain->ClearSelectedRecords();
}

// The tick is turned first and the view then set from it, so the two cannot drift apart. This
// handler does the turning itself and can be called without the menu.
void TxfmLstBaz::miWyszukiwarkaClick() {
    miWyszukiwarka->setChecked(!miWyszukiwarka->isChecked());
    tvMain->SetFilterRowVisible(miWyszukiwarka->isChecked());
}

// Grid footer and group footers go together: ticked shows both, unticked hides both.
void TxfmLstBaz::miPodsumowaniaClick() {
    miPodsumowania->setChecked(!miPodsumowania->isChecked());
    tvMain->SetFooterVisible(miPodsumowania->isChecked());
    tvMain->SetGroupFooters(miPodsumowania->isChecked() ? platform::grid::GroupFooterMode::Always
                                                        : platform::grid::GroupFooterMode::Hidden);
}

void TxfmLstBaz::miGrupowanieClick() {
    miGrupowanie->setChecked(!miGrupowanie->isChecked());
    tvMain->SetGroupByBoxVisible(miGrupowanie->isChecked());
}

// Automatic widths belong to the newer grid, so with the old one even the tick stays as it was.
void TxfmLstBaz::miDostosujSzerokoscClick() {
    if (OldGridVisible() || !NewGridVisible())
        return;
    miDostosujSzerokosc->setChecked(!miDostosujSzerokosc->isChecked());
    tvMain->SetColumnAutoWidth(miDostosujSzerokosc->isChecked());
}

// Accepting the event keeps it from going on to the parent. A detail list sits inside another
// list, whose menu would otherwise open as well.
void TxfmLstBaz::contextMenuEvent(QContextMenuEvent* event) {
    pmWidok->popup(event->globalPos());
    event->accept();
}
