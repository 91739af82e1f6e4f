/*
 * Shows, edits and saves one repair or inspection request in a dialog of five tabs. OpenRequest
 * checks the right and finds the machine, EditMachineRequest opens a document session around the
 * form, and Execute inserts a blank row or reads the stored one before showing it. From then on
 * RequestId names a row that exists, which lets parts be linked and the form be printed before the
 * final save. Saving gathers the controls into an array ordered by position and writes it in one
 * transaction, with a check against changes made elsewhere. Each way out of the shown dialog goes
 * through done, which closes the document as confirmed or cancelled.
 */
#include "repairs/ufrZgloszenieNP.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "calendar/uKalendarzSync.h"
#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DomainRules.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "core/ufrPobierzWartosc.h"
#include "framework/TxDBControl.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uSlowniki.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SystemFormats.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"
#include "repairs/RequestDispatch.h"
#include "repairs/ufrPrintZNP.h"

namespace repairs {

namespace {

// The access level the openers pass (every level but 0 saves).
constexpr int kAccessLevel = 500;
const QString kCaption = QStringLiteral("Zgłoszenie Naprawy / Przeglądu");
const QString kPickEmployee = QStringLiteral("Wybierz Pracownika");

// Without a main form no right is held. The constructor then leaves the tabs visible and the date
// and time disabled.
bool hasRight(const QString& code) {
    return core::MainForm && core::MainForm->HasModuleRight(code);
}

// Builds a box with a length limit whose typed characters pass through the key filter. Boxes made
// with enabled = false can't be typed in; their text comes from the opener, from loading or from a
// picker.
TXEdit* makeEdit(QWidget* parent, const QString& name, int maxLength, bool enabled = true) {
    auto* edit = new TXEdit(parent);
    edit->setObjectName(name);
    edit->SetLengthLimit(maxLength);
    edit->setEnabled(enabled);
    // The handler gets the key by reference and replaces it before the box uses it. The box is
    // also the context object, so the connection ends with it.
    core::Connect(edit, &TXEdit::OnKeyPress, edit, [](QChar& key) { key = core::FilterKey(key); });
    return edit;
}

QPlainTextEdit* makeMemo(QWidget* parent, const QString& name, int maxLength) {
    auto* memo = new LimitedMemo(maxLength, parent);
    memo->setObjectName(name);
    core::InstallKeyFilter(memo);
    return memo;
}

platform::ui::TFlatButton* pickButton(QWidget* parent, const QString& name, const QString& hint,
                                      const char* icon = "edit-find") {
    auto* button =
        new platform::ui::TFlatButton(QString(), platform::ui::Icon(QLatin1String(icon)), parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFixedSize(24, 22);
    return button;
}

// A picker with a tick box stands for an optional date, one without it for a date that is always
// given.
TXDateTimePicker* makeDate(QWidget* parent, const QString& name, bool tickBox) {
    auto* picker = new TXDateTimePicker(parent);
    picker->setObjectName(name);
    picker->setShowCheckBox(tickBox);
    picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    picker->setPickerDate(platform::clock::Today());
    picker->setMinimumWidth(120);
    // The tick is taken off after today's date is set, so an optional date starts as "no date"
    // while its calendar opens on today.
    if (tickBox)
        picker->setChecked(false);
    return picker;
}

// A picker's date as the value record takes it: the short date when ticked, else "NULL".
QString dateValue(const TXDateTimePicker* picker) {
    return picker->isChecked() ? picker->pickerDate().toString(platform::db::shortDateFormat())
                               : QStringLiteral("NULL");
}

// With stretchFirst the first widget takes the spare width, which suits a box followed by its
// button. Otherwise an empty stretch at the end keeps the widgets at the left in their own size.
QWidget* row(QWidget* parent, std::initializer_list<QWidget*> widgets, bool stretchFirst = true) {
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    bool first = true;
    for (QWidget* w : widgets) {
        layout->addWidget(w, first && stretchFirst ? 1 : 0);
        first = false;
    }
    if (!stretchFirst)
        layout->addStretch(1);
    return box;
}

// A yes/no column's text: "True", "-1" or "1" are true.
bool readsTrue(const QString& text) {
    const QString t = text.trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || t == QLatin1String("-1") ||
           t == QLatin1String("1");
}

}  // namespace

TfrZgloszenieNP::TfrZgloszenieNP(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrZgloszenieNP"));
    // The title bar is asked for without the system buttons, so closing is left to the form's own
    // buttons and keys.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(kCaption);
    resize(800, 620);
    // The controls must exist before createBindings and bindColumns, which store pointers to them.
    buildForm();
    dtpZglCzas->dateEdit()->setDateTime(platform::clock::Now());
    // The number is read before createBindings because it becomes the default text of edNrZgl
    // there. A failed read can't be reported from a constructor, so its outcome is kept for
    // Execute, which then refuses to open.
    m_madeRead = core::ReadWhole([this] { NextNumber = NextRequestNumber(); });
    createBindings();
    bindColumns();
    // Hiding only takes the tabs out of sight: their controls are still loaded, and GatherValues
    // still reads them for the save.
    if (hasRight(QStringLiteral("8"))) {
        // Such a user sees and fills only the reporter's tab.
        for (QWidget* page : {tsSUR, tsWykonawca, tsOdbierajacy, tsCze})
            pcZgloszenie->setTabVisible(pcZgloszenie->indexOf(page), false);
    }
    // Without this right the two controls keep the date and time given by the program or loaded
    // from the request.
    const bool dates = hasRight(QStringLiteral("Ax"));
    dtZgloszenie->setEnabled(dates);
    dtpZglCzas->setEnabled(dates);
}

TfrZgloszenieNP::~TfrZgloszenieNP() = default;

void TfrZgloszenieNP::buildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    lblHeader = new QLabel(kCaption, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblHeader->setFont(bold);
    layout->addWidget(lblHeader);

    pcZgloszenie = new QTabWidget(this);
    pcZgloszenie->setObjectName(QStringLiteral("pcZgloszenie"));
    // The chosen tab in the program's blue with white text, the others lighter.
    pcZgloszenie->setStyleSheet(QStringLiteral(
        "QTabBar::tab { background: rgb(198,208,232); color: black; padding: 4px 8px; }"
        "QTabBar::tab:selected { background: rgb(159,182,213); color: white; }"));
    // Each build method creates its page without a parent and fills the control members. The
    // addTab calls below hand the pages to the tab widget, which then owns them.
    tsZglaszajacy = buildReporterTab();
    tsSUR = buildMaintenanceTab();
    tsWykonawca = buildRepresentativeTab();
    tsOdbierajacy = buildReceiverTab();
    tsCze = buildPartsTab();
    pcZgloszenie->addTab(tsZglaszajacy, QStringLiteral("Zgłaszający"));
    pcZgloszenie->addTab(tsSUR, QStringLiteral("Służba Utrzymania Ruchu"));
    pcZgloszenie->addTab(tsWykonawca, QStringLiteral("Przedstawiciel Wykonawcy"));
    pcZgloszenie->addTab(tsOdbierajacy, QStringLiteral("Odbierający"));
    pcZgloszenie->addTab(tsCze, QStringLiteral("Zalecane części"));
    layout->addWidget(pcZgloszenie, 1);

    auto* bottom = new QHBoxLayout;
    const auto button = [this](const char* name, const QString& caption, const QString& hint) {
        auto* b = new platform::ui::TFlatButton(caption, QIcon(), this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        b->setMinimumSize(90, 26);
        return b;
    };
    sbDrukuj = button("sbDrukuj", QStringLiteral("&Drukuj"), QStringLiteral("Zapisz i drukuj"));
    sbPrzeglad = button("sbPrzeglad", QStringLiteral("&Naprawa/Przegląd"),
                        QStringLiteral("Zatwierdź zgłoszenie i przejdź do naprawy/przeglądu"));
    sbOK = button("sbOK", QStringLiteral("&Zatwierdź"), QString());
    sbAnuluj = button("sbAnuluj", QStringLiteral("&Anuluj"), QString());
    bottom->addWidget(sbDrukuj);
    bottom->addWidget(sbPrzeglad);
    bottom->addStretch(1);
    bottom->addWidget(sbOK);
    bottom->addWidget(sbAnuluj);
    layout->addLayout(bottom);
    core::Connect(sbOK, &QAbstractButton::clicked, this, &TfrZgloszenieNP::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TfrZgloszenieNP::sbAnulujClick);
    core::Connect(sbDrukuj, &QAbstractButton::clicked, this, &TfrZgloszenieNP::sbDrukujClick);
    core::Connect(sbPrzeglad, &QAbstractButton::clicked, this, &TfrZgloszenieNP::sbPrzegladClick);
}

QWidget* TfrZgloszenieNP::buildReporterTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsZglaszajacy"));
    auto* grid = new QGridLayout(page);
    int r = 0;
    // Puts a caption and its control in one grid row. r is advanced by the second call only, so
    // both land in the same row.
    const auto line = [&](const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, page), r, 0);
        grid->addWidget(w, r++, 1);
    };
    dtZgloszenie = makeDate(page, QStringLiteral("dtZgloszenie"), false);
    dtpZglCzas = makeDate(page, QStringLiteral("dtpZglCzas"), false);
    dtpZglCzas->setDisplayFormat(QStringLiteral("HH:mm"));
    dtpZglCzas->setMinimumWidth(70);
    line(QStringLiteral("Data Zgłoszenia: "), row(page, {dtZgloszenie, dtpZglCzas}, false));
    edMaszyna = makeEdit(page, QStringLiteral("edMaszyna"), 255, false);
    line(QStringLiteral("Nazwa urządzenia: "), edMaszyna);
    edKod = makeEdit(page, QStringLiteral("edKod"), 100, false);
    line(QStringLiteral("Kod urządzenia: "), edKod);
    edLokalizacja = makeEdit(page, QStringLiteral("edLokalizacja"), 255, false);
    sbLokalizacja =
        pickButton(page, QStringLiteral("sbLokalizacja"), QStringLiteral("Wybierz Lokalizację"));
    line(QStringLiteral("Lokalizacja urządzenia: "), row(page, {edLokalizacja, sbLokalizacja}));
    edNrZgl = makeEdit(page, QStringLiteral("edNrZgl"), 10);
    edNrZgl->SetNumbersOnly(true);
    // The number stays readable and can be copied, but not changed by hand: a new request shows
    // the one its inserted row was given.
    edNrZgl->setReadOnly(true);
    line(QStringLiteral("Nr Zgłoszenia: "), edNrZgl);
    edZglaszajacy = makeEdit(page, QStringLiteral("edZglaszajacy"), 512, false);
    sbSzukajZglaszajacy = pickButton(page, QStringLiteral("sbSzukajZglaszajacy"), kPickEmployee);
    line(QStringLiteral("Zgłaszający: "), row(page, {edZglaszajacy, sbSzukajZglaszajacy}));
    meOpis = makeMemo(page, QStringLiteral("meOpis"), 1024);
    grid->addWidget(new QLabel(QStringLiteral("   Treść Zgłoszenia: "), page), r++, 0, 1, 2);
    grid->addWidget(meOpis, r++, 0, 1, 2);
    grRodzaj = new QButtonGroup(page);
    rbNaprawa = new QRadioButton(QStringLiteral("Zgłoszenie naprawy"), page);
    rbNaprawa->setObjectName(QStringLiteral("rbNaprawa"));
    rbPrzeglad = new QRadioButton(QStringLiteral("Zgłoszenie przeglądu / remontu"), page);
    rbPrzeglad->setObjectName(QStringLiteral("rbPrzeglad"));
    // The group makes the two choices exclusive. Its ids 0 and 1 are the same codes that
    // RequestTypeCode returns for them.
    grRodzaj->addButton(rbNaprawa, 0);
    grRodzaj->addButton(rbPrzeglad, 1);
    rbNaprawa->setChecked(true);
    ckWyk = new QCheckBox(QStringLiteral("Wykonano"), page);
    ckWyk->setObjectName(QStringLiteral("ckWyk"));
    ckWyk->setToolTip(QStringLiteral("naprawę/przegląd wykonano"));
    grid->addWidget(row(page, {rbNaprawa, rbPrzeglad, ckWyk}, false), r++, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    // r already points past the last row. The row of choices is r - 1 and the description is r -
    // 2, here 9 - 2 = 7, so the description takes the spare height.
    grid->setRowStretch(r - 2, 1);
    core::Connect(sbLokalizacja, &QAbstractButton::clicked, this,
                  &TfrZgloszenieNP::sbLokalizacjaClick);
    // The picker fills the shown name and the id member together, so the two can't come from
    // different employees.
    core::Connect(sbSzukajZglaszajacy, &QAbstractButton::clicked, this,
                  [this] { pickEmployee(edZglaszajacy, &ReporterId); });
    return page;
}

QWidget* TfrZgloszenieNP::buildMaintenanceTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsSUR"));
    auto* grid = new QGridLayout(page);
    int r = 0;
    const auto line = [&](const QString& caption, QWidget* w) {
        grid->addWidget(new QLabel(caption, page), r, 0);
        grid->addWidget(w, r++, 1);
    };
    edPrzyjmujacy = makeEdit(page, QStringLiteral("edPrzyjmujacy"), 512, false);
    sbSzukajPrzyjmujacy = pickButton(page, QStringLiteral("sbSzukajPrzyjmujacy"), kPickEmployee);
    line(QStringLiteral("Przyjmujący: "), row(page, {edPrzyjmujacy, sbSzukajPrzyjmujacy}));
    dtPrzyjecie = makeDate(page, QStringLiteral("dtPrzyjecie"), true);
    line(QStringLiteral("Data Przyjęcia: "), row(page, {dtPrzyjecie}, false));
    edDecyzja = makeEdit(page, QStringLiteral("edDecyzja"), 255);
    line(QStringLiteral("Decyzja: "), edDecyzja);
    dtPlanowaneWykonanie = makeDate(page, QStringLiteral("dtPlanowaneWykonanie"), true);
    line(QStringLiteral("Planowane Wykonanie: "), row(page, {dtPlanowaneWykonanie}, false));
    grid->addWidget(new QLabel(QStringLiteral("    Naprawę / Przegląd Wykona: "), page), r++, 0, 1,
                    2);
    for (int i = 0; i < 3; ++i) {
        edPrac[i] = makeEdit(page, QStringLiteral("edPrac%1").arg(i + 1), 512, false);
        sbSzukajPrac[i] =
            pickButton(page, QStringLiteral("sbSzukajPrac%1").arg(i + 1), kPickEmployee);
        line(QStringLiteral("%1. ").arg(i + 1), row(page, {edPrac[i], sbSzukajPrac[i]}));
        // The box is copied into a local pointer for the lambda to capture by value, since the
        // loop index is gone by the time the button is clicked.
        TXEdit* edit = edPrac[i];
        core::Connect(sbSzukajPrac[i], &QAbstractButton::clicked, this,
                      [this, edit] { PickPerformerName(edit); });
    }
    edFirma = makeEdit(page, QStringLiteral("edFirma"), 255, false);
    sbFirma = pickButton(page, QStringLiteral("sbFirma"), kPickEmployee);
    line(QStringLiteral("  Firma zewnętrzna: "), row(page, {edFirma, sbFirma}));
    grid->addWidget(new QLabel(QStringLiteral("    Zakres działań (max 20 pozycji): "), page), r++,
                    0, 1, 2);
    // The list is created empty. ClearActions or LoadRequestDetails gives it its fixed number of
    // slots before the form is shown.
    lvZakresDzialan = new QListWidget(page);
    lvZakresDzialan->setObjectName(QStringLiteral("lvZakresDzialan"));
    lvZakresDzialan->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With editing in place off, slot texts are changed by AddAction and RemoveAction once the
    // form is open.
    lvZakresDzialan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The empty slots show as bands of their own.
    lvZakresDzialan->setAlternatingRowColors(true);
    sbDodajDzialanie = pickButton(page, QStringLiteral("sbDodajDzialanie"),
                                  QStringLiteral("Dodaj Działanie"), "list-add");
    sbUsunDzialanie = pickButton(page, QStringLiteral("sbUsunDzialanie"),
                                 QStringLiteral("Usuń Działanie"), "list-remove");
    auto* actionButtons = new QWidget(page);
    auto* column = new QVBoxLayout(actionButtons);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(sbDodajDzialanie);
    column->addWidget(sbUsunDzialanie);
    column->addStretch(1);
    // r isn't advanced here because the buttons share the row, in the third column. After the next
    // line the list is row r - 1, which is the one given the spare height.
    grid->addWidget(lvZakresDzialan, r, 0, 1, 2);
    grid->addWidget(actionButtons, r++, 2);
    grid->setRowStretch(r - 1, 1);
    meUwagi = makeMemo(page, QStringLiteral("meUwagi"), 255);
    meUwagi->setMaximumHeight(60);
    line(QStringLiteral("    Uwagi: "), meUwagi);
    grid->setColumnStretch(1, 1);
    core::Connect(sbSzukajPrzyjmujacy, &QAbstractButton::clicked, this,
                  [this] { pickEmployee(edPrzyjmujacy, &AcceptorId); });
    core::Connect(sbFirma, &QAbstractButton::clicked, this, &TfrZgloszenieNP::sbFirmaClick);
    core::Connect(sbDodajDzialanie, &QAbstractButton::clicked, this, &TfrZgloszenieNP::AddAction);
    core::Connect(sbUsunDzialanie, &QAbstractButton::clicked, this, &TfrZgloszenieNP::RemoveAction);
    // The remove button follows the selection, as RemoveAction works on the selected slot.
    core::Connect(lvZakresDzialan, &QListWidget::itemSelectionChanged, this, [this] {
        sbUsunDzialanie->setEnabled(!lvZakresDzialan->selectedItems().isEmpty());
    });
    // Lets eventFilter take Insert and Delete while the list has the focus.
    lvZakresDzialan->installEventFilter(this);
    return page;
}

QWidget* TfrZgloszenieNP::buildRepresentativeTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsWykonawca"));
    auto* grid = new QGridLayout(page);
    int r = 0;
    grid->addWidget(new QLabel(QStringLiteral("    Wymienione Podzespoły: "), page), r++, 0, 1, 2);
    const char* buttons[] = {"sbKnt",          "LMDDockButton1", "LMDDockButton2",
                             "LMDDockButton3", "LMDDockButton4", "LMDDockButton5"};
    // These boxes accept typing as well as a pick, so a replaced part need not be in the parts
    // list. The numbers shown are the column numbers of PODZESPOL1_ZGL to PODZESPOL6_ZGL.
    for (int i = 0; i < 6; ++i) {
        edPodzespol[i] = makeEdit(page, QStringLiteral("edPodzespol%1").arg(i + 1), 255);
        sbPodzespol[i] =
            pickButton(page, QLatin1String(buttons[i]), QStringLiteral("Wybierz część"));
        grid->addWidget(new QLabel(QStringLiteral("%1. ").arg(i + 1), page), r, 0);
        grid->addWidget(row(page, {edPodzespol[i], sbPodzespol[i]}), r++, 1);
        TXEdit* edit = edPodzespol[i];
        core::Connect(sbPodzespol[i], &QAbstractButton::clicked, this,
                      [this, edit] { pickPart(edit); });
    }
    edPrzedstawiciel = makeEdit(page, QStringLiteral("edPrzedstawiciel"), 255);
    grid->addWidget(new QLabel(QStringLiteral("Imię i Nazwisko: "), page), r, 0);
    grid->addWidget(edPrzedstawiciel, r++, 1);
    dtPrzedstawiciel = makeDate(page, QStringLiteral("dtPrzedstawiciel"), true);
    grid->addWidget(new QLabel(QStringLiteral("Data: "), page), r, 0);
    grid->addWidget(row(page, {dtPrzedstawiciel}, false), r++, 1);
    // The empty row under the last control takes the spare height and keeps the fields together at
    // the top.
    grid->setRowStretch(r, 1);
    grid->setColumnStretch(1, 1);
    return page;
}

QWidget* TfrZgloszenieNP::buildReceiverTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsOdbierajacy"));
    auto* grid = new QGridLayout(page);
    edOdbierajacy = makeEdit(page, QStringLiteral("edOdbierajacy"), 512, false);
    edOdbierajacy->setReadOnly(true);
    sbOdbierajacy = pickButton(page, QStringLiteral("sbOdbierajacy"), kPickEmployee);
    grid->addWidget(new QLabel(QStringLiteral("Odbierający: "), page), 0, 0);
    grid->addWidget(row(page, {edOdbierajacy, sbOdbierajacy}), 0, 1);
    dtOdbierajacy = makeDate(page, QStringLiteral("dtOdbierajacy"), true);
    grid->addWidget(new QLabel(QStringLiteral("Data: "), page), 1, 0);
    grid->addWidget(row(page, {dtOdbierajacy}, false), 1, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
    core::Connect(sbOdbierajacy, &QAbstractButton::clicked, this,
                  [this] { pickEmployee(edOdbierajacy, &ReceiverId); });
    return page;
}

QWidget* TfrZgloszenieNP::buildPartsTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsCze"));
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("Części zalecane"), page);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    sbDodajCze =
        pickButton(page, QStringLiteral("sbDodajCze"), QStringLiteral("Dodaj"), "list-add");
    sbUsunCze =
        pickButton(page, QStringLiteral("sbUsunCze"), QStringLiteral("Usuń"), "list-remove");
    layout->addWidget(row(page, {sbDodajCze, sbUsunCze}, false));
    dbMain = new platform::grid::TXDBGrid(page);
    dbMain->setObjectName(QStringLiteral("dbMain"));
    dbMain->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbMain->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbMain->AddColumn(QStringLiteral("kod_cze"), QStringLiteral("Kod części"), 100);
    dbMain->AddColumn(QStringLiteral("nazwa_cze"), QStringLiteral("Nazwa części"), 160);
    dbMain->AddColumn(QStringLiteral("nr_kat_cze"), QStringLiteral("Nr katalogowy"), 100);
    dbMain->AddColumn(QStringLiteral("opis_cze"), QStringLiteral("Opis"), 200);
    dbMain->SetFieldName(QStringLiteral("kod_cze"));
    // A local copy of the pointer lets the drawing callback capture the grid alone.
    platform::grid::TXDBGrid* grid = dbMain;
    grid->SetOnDrawColumnCell([grid](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*grid, painter, rect, recNo, column, state);
    });
    layout->addWidget(dbMain, 1);
    // The data runs from rdMain, which queries the view, through the data set qMain to the grid.
    // Nothing is read here: the first read comes from refreshParts in readOpening, when RequestId
    // is known.
    qMain = new TxDataSet(this);
    qMain->AddGrid(dbMain);
    rdMain = new TADORefreshData(this);
    rdMain->SetMainQuery(qMain);
    rdMain->SetViewName(QStringLiteral("qCze2Zgl"));
    rdMain->SetPrimaryKey(QStringLiteral("id_c2z"));
    rdMain->SetMainGrid(dbMain);
    core::Connect(grid, &platform::grid::TXDBGrid::OnTitleClick, this,
                  [this](int) { refreshParts(0); });
    core::Connect(sbDodajCze, &QAbstractButton::clicked, this, &TfrZgloszenieNP::sbDodajCzeClick);
    core::Connect(sbUsunCze, &QAbstractButton::clicked, this, &TfrZgloszenieNP::sbUsunCzeClick);
    return page;
}

// Ties columns to controls for clearing and loading through m_table. Saving does not use these
// ties: it takes the controls in GatherValues, so a new field has to be added in both places and
// in bindColumns.
void TfrZgloszenieNP::createBindings() {
    const auto text = [this](const char* field, QWidget* control, const QString& def = QString()) {
        m_bindings.push_back(
            std::make_unique<TxDBTextControl>(QString::fromLatin1(field), control, def));
    };
    const auto date = [this](const char* field, TXDateTimePicker* control) {
        m_bindings.push_back(
            std::make_unique<TxDBDateControl>(QString::fromLatin1(field), control));
    };
    text("PRAC_ZGLASZAJACY_ZGL", edZglaszajacy);
    text("KOD_MAS_ZGL", edKod);
    text("NAZWA_MAS_ZGL", edMaszyna);
    text("LOKALIZACJA_MAS_ZGL", edLokalizacja);
    text("OPIS_ZGL", meOpis);
    date("DATA_BIEZACA_ZGL", dtZgloszenie);
    // Clearing the form puts this default in the box, which is why the number must already have
    // been read.
    text("NR_ZGLOSZENIA_ZGL", edNrZgl, NextNumber);
    text("PRAC_PRZYJMUJACY_ZGL", edPrzyjmujacy);
    text("DECYZJA_ZGL", edDecyzja);
    date("DATA_PRZYJECIA_ZGL", dtPrzyjecie);
    date("DATA_PLANOWANA_WYKONANIA_ZGL", dtPlanowaneWykonanie);
    text("WYKONUJACY1_ZGL", edPrac[0]);
    text("WYKONUJACY2_ZGL", edPrac[1]);
    text("WYKONUJACY3_ZGL", edPrac[2]);
    text("FIRMA_ZEWNETRZNA_ZGL", edFirma);
    text("UWAGI_ZGL", meUwagi);
    text("PRZEDSTAWICIEL_WYKONAWCY_ZGL", edPrzedstawiciel);
    date("DATA_PRZEDSTAWICIEL_WYKONAWCY_ZGL", dtPrzedstawiciel);
    text("PODZESPOL1_ZGL", edPodzespol[0]);
    text("PODZESPOL2_ZGL", edPodzespol[1]);
    text("PODZESPOL3_ZGL", edPodzespol[2]);
    text("PODZESPOL4_ZGL", edPodzespol[3]);
    text("PODZESPOL5_ZGL", edPodzespol[4]);
    text("PODZESPOL6_ZGL", edPodzespol[5]);
    text("PRAC_ODBIERAJACY_ZGL", edOdbierajacy);
    date("DATA_PRAC_ODBIERAJACY_ZGL", dtOdbierajacy);
    // m_bindings owns the objects and m_table is given bare pointers to them, so the bindings must
    // live as long as the table is used.
    std::vector<TxDBControl*> controls;
    for (const auto& binding : m_bindings)
        controls.push_back(binding.get());
    // Without the data module there is no connection to read through, and the table is given a
    // null query.
    if (core::DMMaszyny)
        m_loadQuery = std::make_unique<platform::db::Query>(&core::DMMaszyny->ADOConnection);
    m_table = std::make_unique<TxDBTable>(QStringLiteral("ZGLOSZENIE"), controls, m_loadQuery.get(),
                                          QStringLiteral("id_zgl"));
}

// Tells the change check which columns each control stands for. With these ties a save of a stored
// request can tell the columns changed in this form from those it only loaded.
void TfrZgloszenieNP::bindColumns() {
    m_columns = new core::CardColumns(this);
    const auto bind = [this](std::initializer_list<QString> columns, QWidget* control) {
        m_columns->bind(QStringList(columns), control);
    };
    // An id comes with the name shown for it: the machine's, the place's and the employees'
    // (their boxes take only what the pickers give).
    bind({QStringLiteral("id_mas_zgl"), QStringLiteral("nazwa_mas_zgl")}, edMaszyna);
    bind({QStringLiteral("kod_mas_zgl")}, edKod);
    // The picker sets the place's name and LocationId in one go, so a change of this box stands
    // for both columns.
    bind({QStringLiteral("lokalizacja_mas_zgl"), QStringLiteral("id_mie_zgl")}, edLokalizacja);
    // The location's name is the current name of the location the saved row points to: also
    // of one another workstation set meanwhile.
    m_columns->check().derive(
        QStringLiteral("lokalizacja_mas_zgl"),
        QStringLiteral("SELECT nazwa_mie FROM main.miejsca WHERE id_mie = zgloszenie.id_mie_zgl"));
    bind({QStringLiteral("data_biezaca_zgl")}, dtZgloszenie);
    bind({QStringLiteral("nr_zgloszenia_zgl")}, edNrZgl);
    bind({QStringLiteral("prac_zglaszajacy_zgl"), QStringLiteral("id_prac_zglaszajacy_zgl")},
         edZglaszajacy);
    bind({QStringLiteral("opis_zgl")}, meOpis);
    bind({QStringLiteral("prac_przyjmujacy_zgl"), QStringLiteral("id_prac_przyjmujacy_zgl")},
         edPrzyjmujacy);
    bind({QStringLiteral("data_przyjecia_zgl")}, dtPrzyjecie);
    bind({QStringLiteral("decyzja_zgl")}, edDecyzja);
    bind({QStringLiteral("data_planowana_wykonania_zgl")}, dtPlanowaneWykonanie);
    for (int i = 0; i < 3; ++i)
        bind({QStringLiteral("wykonujacy%1_zgl").arg(i + 1)}, edPrac[i]);
    bind({QStringLiteral("firma_zewnetrzna_zgl")}, edFirma);
    bind({QStringLiteral("uwagi_zgl")}, meUwagi);
    for (int i = 0; i < 6; ++i)
        bind({QStringLiteral("podzespol%1_zgl").arg(i + 1)}, edPodzespol[i]);
    bind({QStringLiteral("data_przedstawiciel_wykonawcy_zgl")}, dtPrzedstawiciel);
    bind({QStringLiteral("przedstawiciel_wykonawcy_zgl")}, edPrzedstawiciel);
    bind({QStringLiteral("data_prac_odbierajacy_zgl")}, dtOdbierajacy);
    bind({QStringLiteral("prac_odbierajacy_zgl"), QStringLiteral("id_prac_odbierajacy_zgl")},
         edOdbierajacy);
    // Both buttons stand for the same column, so a switch in either direction counts as a change
    // of the type.
    bind({QStringLiteral("typ_zgl")}, rbNaprawa);
    bind({QStringLiteral("typ_zgl")}, rbPrzeglad);
    bind({QStringLiteral("wykonano_zgl")}, ckWyk);
    // Each action slot is a column of its own: a slot filled or emptied (by the buttons or
    // the keys) changes that slot's column alone, the others keep what is stored.
    core::Connect(
        lvZakresDzialan->model(), &QAbstractItemModel::dataChanged, this,
        [this](const QModelIndex& from, const QModelIndex& to) {
            // A single signal can cover several rows. Rows count from 0 and columns from 1: row 0
            // marks dzialanie01_zgl and row 19 marks dzialanie20_zgl.
            for (int row = from.row(); row <= to.row(); ++row)
                m_columns->markChanged(
                    QStringLiteral("dzialanie%1_zgl").arg(row + 1, 2, 10, QLatin1Char('0')));
        });
}

// Returns the dialog's result: 1 when confirmed, 2 when cancelled or when the opening was refused.
// An empty id or "0" asks for a new request. Access level 0 opens a stored request without saving;
// a new one can be saved at any level.
int TfrZgloszenieNP::Execute(const QString& requestId, int accessLevel, const QString& machineId,
                             const QString& machineName, const QString& machineCode,
                             core::DocumentSession* lent) {
    RequestId = requestId;
    MachineId = machineId;
    Editable = accessLevel != 0;
    // The document begins before the blank row is inserted, so that a cancel can take the row back
    // with everything written later.
    m_document.begin(lent, false);
    // The form opens only on what it read, in its making too: the first read the database
    // refuses ends the opening (its cause told once) and leaves the form closed rather than
    // open on blanks that "Zatwierdź" would write over the request.
    const auto refused = [this] {
        // The dialog has not been shown yet, so the result is set directly instead of through
        // done(). The opener still ends the session it lent.
        setResult(2);
        return 2;
    };
    if (!m_madeRead)
        return refused();
    const bool isNew = requestId.trimmed().isEmpty() || requestId.trimmed() == QLatin1String("0");
    if (isNew) {
        // A new request starts at the current location of its machine. When that gives no usable
        // id, the location with id 1 is used.
        if (!core::ReadWhole([&] { LocationId = core::CurrentLocationId(machineId); }))
            return refused();
        if (core::SqlId(LocationId).isEmpty())
            LocationId = QStringLiteral("1");
        // The row is written before the form appears, so that part links, the print and the move
        // to a repair have an id to work with. An id below 1 means no row was made, and the form
        // does not open.
        const int id = InsertBlankRequest(machineId);
        if (id < 1)
            return refused();
        RequestId = QString::number(id);
        Editable = true;
        // Clearing comes first because the machine's name and code are bound controls too: done
        // later, it would wipe the two texts set below.
        m_table->Clear();
        ClearActions();
        edMaszyna->setText(machineName);
        edKod->setText(machineCode);
        // Unticked dates go to the save as "NULL", so a new request doesn't store today's date in
        // these four fields. The request's own date has no tick box and isn't in the list.
        for (TXDateTimePicker* picker :
             {dtPrzyjecie, dtPlanowaneWykonanie, dtPrzedstawiciel, dtOdbierajacy})
            picker->setChecked(false);
    }
    // The remaining reads are made as a whole, so a refusal in any of them stops the opening
    // before the user sees a half-filled form.
    if (!core::ReadWhole([&] { readOpening(isNew); }))
        return refused();
    return platform::ui::ShowModal(this);
}

// Fills the controls for both kinds of opening and switches on change tracking as its last step.
// It needs RequestId to name an existing row.
void TfrZgloszenieNP::readOpening(bool isNew) {
    // The row the save compares with, read before the form's own reads.
    m_columns->closed();
    // With this order a change that another workstation makes between the two reads shows up as a
    // difference when saving. A new request has no earlier state to compare with and is not
    // remembered.
    if (!isNew)
        m_columns->remember(QStringLiteral("zgloszenie"), QStringLiteral("id_zgl"), RequestId);
    if (isNew) {
        // The number is the one the new row was given.
        edNrZgl->setText(core::SelectField(QStringLiteral("ZGLOSZENIE"), QStringLiteral("ID_ZGL"),
                                           RequestId, QStringLiteral("NR_ZGLOSZENIA_ZGL")));
    } else {
        m_table->LoadById(RequestId.toInt());
        // Adds what the table bindings don't cover: the twenty action slots and the ids behind the
        // employee names.
        LoadRequestDetails();
        core::TStringMap row;
        core::SelectToMap(&row, QStringLiteral(" select * from zgloszenie where id_zgl = ") +
                                    core::SqlId(RequestId) + QLatin1Char(' '));
        // The time is tried as ISO text first. The second attempt cuts the text to 19 characters,
        // so "2024-03-05 07:30:00.000" is read without its fraction. If both fail, the current
        // time is shown.
        QDateTime moment = QDateTime::fromString(
            core::PeekMapValue(&row, QStringLiteral("CZAS_ZGL")).trimmed(), Qt::ISODate);
        if (!moment.isValid())
            moment = QDateTime::fromString(
                core::PeekMapValue(&row, QStringLiteral("CZAS_ZGL")).trimmed().left(19),
                QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        dtpZglCzas->dateEdit()->setDateTime(moment.isValid() ? moment : platform::clock::Now());
        LocationId = core::GetMapValue(&row, QStringLiteral("ID_MIE_ZGL"));
        TypeText = core::PeekMapValue(&row, QStringLiteral("TYP_ZGL"));
        bool number = false;
        // Text that is no number counts as a repair, like 0; other numbers select the inspection.
        // The two buttons are disabled after this, so the type of a stored request can't be
        // switched.
        const int type = TypeText.trimmed().toInt(&number);
        (number && type != 0 ? rbPrzeglad : rbNaprawa)->setChecked(true);
        rbNaprawa->setEnabled(false);
        rbPrzeglad->setEnabled(false);
        ckWyk->setChecked(readsTrue(core::PeekMapValue(&row, QStringLiteral("WYKONANO_ZGL"))));
    }
    // The location's current name replaces the stored copy.
    core::TStringMap place;
    // An empty location id is replaced by 0, since the statement would otherwise end after the
    // equals sign and be refused.
    core::SelectToMap(&place, QStringLiteral(" select * from miejsca where id_mie = ") +
                                  (core::SqlId(LocationId).isEmpty() ? QStringLiteral("0")
                                                                     : core::SqlId(LocationId)) +
                                  QLatin1Char(' '));
    edLokalizacja->setText(core::GetMapValue(&place, QStringLiteral("NAZWA_MIE")));
    sbUsunDzialanie->setEnabled(true);
    pcZgloszenie->setCurrentIndex(0);
    refreshParts(-1);
    // From here on, what a control is given is a change of its column.
    m_isNew = isNew;
    m_columns->opened(isNew);
}

// Reads the linked parts of this request; locate is passed on to the query, and after adding a
// part it is the id of the new link. The old condition is cleared first, as the list would
// otherwise gain one more on each refresh.
void TfrZgloszenieNP::refreshParts(int locate) {
    rdMain->AddConditions().clear();
    rdMain->AddConditions() << QStringLiteral("id_zgl_c2z = ") + core::SqlId(RequestId) +
                                   QLatin1Char(' ');
    rdMain->RequeryOrTell(locate);
}

void TfrZgloszenieNP::LoadRequestDetails() {
    QStringList columns;
    // The columns are named in slot order, so answer i belongs to slot i and no lookup by name is
    // needed.
    for (int i = 1; i <= ActionCount; ++i)
        columns << QStringLiteral("dzialanie%1_zgl").arg(i, 2, 10, QLatin1Char('0'));
    const QStringList answer =
        core::DMMaszyny ? core::DMMaszyny->DoSelect(QStringLiteral(" SELECT ") +
                                                    columns.join(QStringLiteral(", ")) +
                                                    QStringLiteral(" FROM ZGLOSZENIE WHERE "
                                                                   "ID_ZGL = ") +
                                                    core::SqlId(RequestId))
                        : QStringList();
    // The last entry of the answer is read as the number of rows found. For an empty answer the
    // index is -1, value() gives an empty string and the request counts as not found.
    const bool found = answer.value(answer.size() - 1) == QLatin1String("1");
    lvZakresDzialan->clear();
    // The list gets its full number of slots whether or not the row was found. Row positions stand
    // for columns, so there must be no fewer.
    for (int i = 0; i < ActionCount; ++i)
        lvZakresDzialan->addItem(found ? answer.value(i) : QString());
    core::TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral(" select * from zgloszenie where id_zgl = ") +
                                    core::SqlId(RequestId) + QLatin1Char(' ')) == 1) {
        // A missing or unusable id becomes "0", so the members hold a number for the save.
        const auto id = [&row](const char* key) {
            const QString value = core::PeekMapValue(&row, QLatin1String(key));
            return core::SqlId(value).isEmpty() ? QStringLiteral("0") : core::SqlId(value);
        };
        ReporterId = id("ID_PRAC_ZGLASZAJACY_ZGL");
        AcceptorId = id("ID_PRAC_PRZYJMUJACY_ZGL");
        ReceiverId = id("ID_PRAC_ODBIERAJACY_ZGL");
        if (core::PeekMapValue(&row, QStringLiteral("TYP_ZGL")).trimmed() == QLatin1String("1"))
            rbPrzeglad->setChecked(true);
    }
}

// Slots are emptied by making new blank items, not by leaving the list empty: FirstFreeAction
// looks for a blank item, and with none it would report the list as full.
void TfrZgloszenieNP::ClearActions() {
    lvZakresDzialan->clear();
    for (int i = 0; i < ActionCount; ++i)
        lvZakresDzialan->addItem(QString());
}

// Gives the first blank slot counted from 0, or -1 when each one is filled. A gap is used again
// first: with slots 1 and 3 filled it returns 1, the second slot. A text of spaces counts as
// blank.
int TfrZgloszenieNP::FirstFreeAction() const {
    for (int i = 0; i < lvZakresDzialan->count(); ++i)
        if (lvZakresDzialan->item(i)->text().trimmed().isEmpty())
            return i;
    return -1;
}

void TfrZgloszenieNP::AddAction() {
    const int slot = FirstFreeAction();
    if (slot < 0) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Można dodać maksymalnie 20 wpisów."));
        return;
    }
    core::TfrPobierzWartosc dialog(this);
    // The chosen slot was blank, so an empty answer leaves it free for the next action.
    lvZakresDzialan->item(slot)->setText(dialog.GetValue(
        QStringLiteral("Zakres Działań"), QStringLiteral("Działanie:"), 1, QString()));
}

void TfrZgloszenieNP::RemoveAction() {
    const QList<QListWidgetItem*> selected = lvZakresDzialan->selectedItems();
    if (selected.isEmpty())
        return;
    // The text is emptied and the item stays. Taking the item out would move the later actions up
    // by one and store them in other columns.
    selected.first()->setText(QString());
}

QString TfrZgloszenieNP::RequestTypeCode() const {
    return rbNaprawa->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
}

// The array is read by position, so the order here must match what SaveRequestRecord expects. The
// 54 values are the row's own fields at 0 to 47, the ids at 48 to 51, then the type and the done
// mark.
TRequestValues TfrZgloszenieNP::GatherValues() const {
    TRequestValues v;
    v[0] = RequestId;
    v[1] = MachineId;
    v[2] = edMaszyna->text();
    v[3] = edKod->text();
    v[4] = edLokalizacja->text();
    // This date has no tick box, so it goes out as a date and never as "NULL".
    v[5] = dtZgloszenie->pickerDate().toString(platform::db::shortDateFormat());
    v[6] = edNrZgl->text();
    v[7] = edZglaszajacy->text();
    v[8] = meOpis->toPlainText();
    v[9] = edPrzyjmujacy->text();
    v[10] = dateValue(dtPrzyjecie);
    v[11] = edDecyzja->text();
    v[12] = dateValue(dtPlanowaneWykonanie);
    for (int i = 0; i < 3; ++i)
        v[13 + i] = edPrac[i]->text();
    v[16] = edFirma->text();
    // The actions take places 17 to 36: the fourth one, i = 3, goes to 20. A slot the list doesn't
    // have is stored as an empty text.
    for (int i = 0; i < ActionCount; ++i)
        v[17 + i] = i < lvZakresDzialan->count() ? lvZakresDzialan->item(i)->text() : QString();
    v[37] = meUwagi->toPlainText();
    for (int i = 0; i < 6; ++i)
        v[38 + i] = edPodzespol[i]->text();
    v[44] = dateValue(dtPrzedstawiciel);
    v[45] = edPrzedstawiciel->text();
    v[46] = dateValue(dtOdbierajacy);
    v[47] = edOdbierajacy->text();
    v[48] = ReporterId;
    v[49] = AcceptorId;
    v[50] = ReceiverId;
    v[51] = LocationId;
    v[52] = RequestTypeCode();
    // Done is written as -1, one of the forms that readsTrue accepts when the request is opened
    // again.
    v[53] = ckWyk->isChecked() ? QStringLiteral("-1") : QStringLiteral("0");
    return v;
}

// Returns true only after a commit. On false the caller keeps the form open, so what the user
// entered is still there to correct or to save again.
bool TfrZgloszenieNP::SaveRequest() {
    if (!core::DMMaszyny)
        return false;
    // The values are taken once, outside the save function, so each run of it writes the same
    // data.
    const TRequestValues values = GatherValues();
    // The write lock is taken first, so that the check compares what the save overwrites:
    // another workstation's change since the form loaded the request stops it before it
    // writes, and the question comes after the rollback.
    const core::ColumnChanges* changes = m_isNew ? nullptr : &m_columns->changes();
    const auto save = [&] {
        core::WriteTransaction transaction(changes,
                                           QStringLiteral("Nie można zapisać danych do bazy!"));
        // If the transaction can't be opened, nothing has been written and there is nothing to
        // roll back.
        if (!transaction.isOpen())
            return 0;
        try {
            const int result = SaveRequestRecord(values, changes);
            // A negative result means the record was not saved, so the transaction is cancelled.
            // The code -201 stands for a missing machine and gets a message that says so.
            if (result < 0) {
                transaction.cancel();
                if (result == -201)
                    core::ShowAlert(core::AlertError,
                                    QStringLiteral("Nie można zapisać danych do bazy! Należy "
                                                   "wskazać maszynę!"));
                return 0;
            }
            // The calendar event is brought up to date before the commit, so an exception raised
            // here also takes back the request, and the two don't drift apart.
            calendar::SyncRequestEvent(RequestId);
            return transaction.commit() ? 1 : 0;
        } catch (const platform::db::DbError& error) {
            // A database error is handed to the transaction, which ends with its cause. The
            // handler below deals with other exceptions by rolling back and showing their text.
            transaction.fail(error);
            return 0;
        } catch (const std::exception& error) {
            transaction.cancel();
            core::ShowAlert(core::AlertError, QStringLiteral("Nie można zapisać danych do bazy!"),
                            QString::fromUtf8(error.what()));
            return 0;
        }
    };
    // A new request has no check object, so its save runs without the comparison.
    return core::RunCheckedSave(changes ? changes->check() : nullptr, save) > 0;
}

void TfrZgloszenieNP::sbOKClick() {
    // A form opened for reading closes as confirmed without writing anything.
    if (!Editable) {
        done(1);
        return;
    }
    // The number boxes are checked before the save starts, so a refused entry costs no transaction
    // and leaves the form open.
    if (!core::CheckNumberBoxes(this))
        return;
    if (SaveRequest())
        done(1);
}

void TfrZgloszenieNP::sbAnulujClick() {
    done(2);
}

// Result 1 closes the document as confirmed and any other result as cancelled. The dialog itself
// is closed by the function handed over, so the document decides when that happens.
void TfrZgloszenieNP::done(int result) {
    m_document.close(result == 1, [this, result] { QDialog::done(result); });
}

// The print reads the stored row and not the controls, so the form is saved first. It closes only
// when that save succeeded; a form opened for reading prints and stays open.
void TfrZgloszenieNP::sbDrukujClick() {
    const bool saved = Editable && SaveRequest();
    TfrPrintZNP print;
    print.PrintRequest(RequestId);
    if (saved)
        done(1);
}

// Works like printing: the repair or inspection is opened by id and sees only stored data, hence
// the save before it.
void TfrZgloszenieNP::sbPrzegladClick() {
    const bool saved = Editable && SaveRequest();
    OpenRequestRepairOrInspection(RequestId);
    if (saved)
        done(1);
}

// Puts an employee's surname and first name in the box and the id in the given member. A cancelled
// pick changes neither, so name and id stay a pair.
void TfrZgloszenieNP::pickEmployee(TXEdit* edit, QString* idMember) {
    core::TStringMap map;
    if (PickEmployee(&map, this) < 1)
        return;
    *idMember = core::GetMapValue(&map, QStringLiteral("ID_PRA"));
    edit->setText(core::GetMapValue(&map, QStringLiteral("NAZWISKO_PRA")) + QLatin1Char(' ') +
                  core::GetMapValue(&map, QStringLiteral("IMIE_PRA")));
}

// Unlike pickEmployee, this keeps no id, because the performers are stored by name alone. The
// answer counts only when its last entry is "OK"; entries 1 and 2 then form the name. Otherwise
// the box is left alone and an empty string returned.
QString TfrZgloszenieNP::PickPerformerName(TXEdit* edit) {
    const QStringList answer = core::CallModuleService(
        core::ModuleServices().employees.EmployeePicker, QStringList(), this);
    if (answer.isEmpty() || answer.last() != QLatin1String("OK"))
        return QString();
    edit->setText(answer.value(1) + QLatin1Char(' ') + answer.value(2));
    return edit->text();
}

void TfrZgloszenieNP::pickPart(TXEdit* edit) {
    core::TStringMap map;
    if (PickPart(&map, this) < 1)
        return;
    // Only the part's code goes into the box, replacing what was typed there. The link list on the
    // parts tab is separate from these boxes.
    edit->setText(core::GetMapValue(&map, QStringLiteral("KOD_CZE")));
}

void TfrZgloszenieNP::sbLokalizacjaClick() {
    core::TStringMap map;
    if (PickLocation(&map, this) < 1)
        return;
    // The id and the name must change together: the save takes the id from this member and the
    // name from the box.
    LocationId = core::GetMapValue(&map, QStringLiteral("ID_MIE"));
    edLokalizacja->setText(core::PeekMapValue(&map, QStringLiteral("NAZWA_MIE")));
}

void TfrZgloszenieNP::sbFirmaClick() {
    core::TStringMap map;
    if (PickContractor(&map, this) < 1)
        return;
    // The company is kept as a name only, so no id is remembered here.
    edFirma->setText(core::GetMapValue(&map, QStringLiteral("NAZWA_KNT")));
}

// The link is written at once and not with the final save, which works for a new request too
// because its row already exists. Within the opener's document a cancel of the form takes the link
// back.
void TfrZgloszenieNP::sbDodajCzeClick() {
    core::TStringMap map;
    if (PickPart(&map, this) < 1)
        return;
    // A link not read or not written (told) is no link that exists.
    const core::DatabaseFailureMark failures;
    const int link =
        LinkPartToRequest(core::GetMapValue(&map, QStringLiteral("ID_CZE")), RequestId);
    if (link > 0) {
        refreshParts(link);
        return;
    }
    if (failures.tellIfFailed())
        return;
    core::ShowAlert(core::AlertWarning,
                    QStringLiteral(" Powiązanie wybranej części ze zgłoszeniem już instenieje !"));
}

void TfrZgloszenieNP::sbUsunCzeClick() {
    // Without an open, non-empty list there is no current link to remove.
    if (!qMain->Active() || qMain->IsEmpty())
        return;
    // The list is read again only when one link was really removed; otherwise it still shows the
    // stored state.
    if (UnlinkPartFromRequest(qMain->FieldText(QStringLiteral("ID_C2Z"))) == 1)
        refreshParts(-1);
}

void TfrZgloszenieNP::keyPressEvent(QKeyEvent* event) {
    // Esc cancels from any control; Enter confirms only when it reaches the form itself.
    if (platform::ui::formHasFocus(this) || event->key() == Qt::Key_Escape) {
        if (event->key() == Qt::Key_Escape) {
            // Clicking the button instead of calling the handler keeps the key and the button on
            // one path.
            sbAnuluj->click();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            sbOK->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

// Insert and Delete on the action list do the same as its two buttons. Returning true stops the
// list from handling the key as well; other keys and other objects go on to the dialog.
bool TfrZgloszenieNP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lvZakresDzialan && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            AddAction();
            return true;
        }
        if (key == Qt::Key_Delete) {
            RemoveAction();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns the request's id when the form was confirmed and 0 when it was cancelled or could not
// open. For a new request the id is the one of the row Execute inserted.
int EditMachineRequest(const QString& requestId, const QString& machineId,
                       const QString& machineName, const QString& machineCode) {
    // The blank row of a new request and every save of the form are one document, which
    // the form's cancel undoes before it closes.
    core::DocumentSession session;
    QString id;
    bool saved = false;
    {
        // The inner block destroys the form before the session is ended, so the form no longer
        // holds it at that point. The id is copied out first because it is a member of the form.
        TfrZgloszenieNP form(nullptr);
        saved = form.Execute(requestId, kAccessLevel, machineId, machineName, machineCode,
                             &session) == 1;
        id = form.RequestId;
    }
    core::EndLentSession(session, saved);
    return saved ? id.toInt() : 0;
}

// Returns 1 when the request was confirmed and 0 when the right is missing. If no machine is
// picked, the picker's own result of 0 or less comes back. A request or machine that can't be
// read, and a form that was cancelled, give -1.
int OpenRequest(const QString& requestId) {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("L")))
        return 0;
    QString machineId;
    // Only "0" starts a new request here. An empty id, which Execute would take as new, fails the
    // check below and gives -1.
    if (requestId.trimmed() == QLatin1String("0")) {
        core::TStringMap chosen;
        const int picked = PickMachine(&chosen, nullptr);
        if (picked <= 0)
            return picked;
        machineId = core::PeekMapValue(&chosen, QStringLiteral("ID_MAS"));
    } else {
        core::TStringMap request;
        // The id is checked before it is put in the statement, and exactly one row must come back.
        // The machine is then taken from the request, not asked for.
        if (core::SqlId(requestId).isEmpty() ||
            core::SelectToMap(&request,
                              QStringLiteral(" select * from Zgloszenie where id_zgl = ") +
                                  core::SqlId(requestId) + QLatin1Char(' ')) != 1)
            return -1;
        machineId = core::PeekMapValue(&request, QStringLiteral("ID_MAS_ZGL"));
    }
    core::TStringMap machine;
    // Both paths meet here: the machine, picked or stored, is read from the view for the name and
    // code shown in the form. Without exactly one row the form isn't opened.
    if (core::SqlId(machineId).isEmpty() ||
        core::SelectToMap(&machine, QStringLiteral(" select * from qMasMaszyny where id_mas = ") +
                                        core::SqlId(machineId) + QLatin1Char(' ')) != 1)
        return -1;
    return EditMachineRequest(requestId.trimmed(), machineId,
                              core::PeekMapValue(&machine, QStringLiteral("NAZWA_MAS")),
                              core::PeekMapValue(&machine, QStringLiteral("KOD_MAS"))) > 0
               ? 1
               : -1;
}

}  // namespace repairs
