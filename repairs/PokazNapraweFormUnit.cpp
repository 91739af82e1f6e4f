/*
 * Runs the modal card on which one repair is entered or edited, from reading its data to handing
 * it over for saving, and previews the print of a stored repair. The constructor builds the
 * controls, applies the user's rights and ties database columns to the controls. Execute then
 * reads the firm and either the stored repair or the defaults of a new one, and shows the dialog
 * only after those reads succeed. Ids, picker rows and the loaded record are kept beside the
 * controls, which mostly show names, and confirming gathers both sides into one record for an
 * insert or an update.
 */
#include "repairs/PokazNapraweFormUnit.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/ContractorServices.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/DomainRules.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppDomain.h"
#include "core/uLogAppText.h"
#include "employees/uLogPracownicy.h"
#include "framework/CostTotal.h"
#include "framework/WorkCard.h"
#include "framework/uSlowniki.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"
#include "repairs/NaprawaPrintFormUnit.h"
#include "repairs/WarehouseServices.h"

namespace repairs {

namespace {

// Execute's answer when the card was not shown. It has to differ from 1 and 2, the results the
// confirm and cancel buttons pass to done().
constexpr int kRefused = -1099;
// An SQL expression, not a column name: SelectField takes it in the place of the field, so the
// database itself joins surname, a space and first name.
const QString kEmployeeName = QStringLiteral(" NAZWISKO_PRA & ' ' & IMIE_PRA ");

// For boxes whose text stands for an id kept elsewhere. Typing is barred because a name typed by
// hand would no longer belong to that id.
TXEdit* readOnlyEdit(QWidget* parent, const QString& name) {
    TXEdit* edit = NewTextEdit(parent, name);
    edit->setReadOnly(true);
    return edit;
}

platform::ui::TFlatButton* iconButton(QWidget* parent, const QString& name, const QString& hint,
                                      const char* icon) {
    return NewIconButton(parent, name, hint, platform::ui::Icon(QLatin1String(icon)));
}

platform::ui::TFlatButton* textButton(QWidget* parent, const QString& name, const QString& caption,
                                      const QString& hint = QString()) {
    return NewCaptionButton(parent, name, caption, hint, QSize(80, 26));
}

// Pickers made here have no check box, so the clerk cannot mark their date as absent. A date that
// may be missing needs a picker built another way, as dtpGwar is.
TXDateTimePicker* datePicker(QWidget* parent, const QString& name) {
    auto* picker = new TXDateTimePicker(parent);
    picker->setObjectName(name);
    picker->setShowCheckBox(false);
    picker->setMinimumWidth(110);
    return picker;
}

// Only the display is cut down to HH:mm. The control still carries a day of its own, which joined
// ignores.
TXDateTimePicker* timePicker(QWidget* parent, const QString& name) {
    TXDateTimePicker* picker = datePicker(parent, name);
    picker->setDisplayFormat(QStringLiteral("HH:mm"));
    picker->setMinimumWidth(70);
    return picker;
}

// Takes the day from one picker and the time from the other. A date box on the 3rd and a time box
// holding the 1st at 14:30 give the 3rd at 14:30.
QDateTime joined(const TXDateTimePicker* date, const TXDateTimePicker* time) {
    return QDateTime(date->pickerDate(), time->dateEdit()->value().time());
}

// The reverse of joined. The time picker gets the whole moment, but a later change of day in the
// date picker need not be copied to it, since only its time is read back.
void setPair(TXDateTimePicker* date, TXDateTimePicker* time, const QDateTime& moment) {
    date->setPickerDate(moment.date());
    time->dateEdit()->setDateTime(moment);
}

QString employeeName(const QString& id) {
    return core::SelectField(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"), id,
                             kEmployeeName);
}

// Surname, first name, position and employee type of the employee: 4 texts, empty when
// not found (an unknown reporter opens the card with the fields blank).
QStringList positionAndType(const QString& id, const QString& name, bool* found) {
    core::TStringMap row;
    // An id that is not positive runs no query and counts as 0 rows. The tables are joined by
    // equality, so an employee without a matching position or type row gives no row either, and is
    // reported as not found.
    const int count =
        core::IsPositiveId(id)
            ? core::SelectToMap(&row, QStringLiteral(" SELECT pra.nazwisko_pra, pra.imie_pra, "
                                                     "sta.nazwa_sta, tpr.nazwa_tpr FROM "
                                                     "pracownicy pra, stanowiska sta, "
                                                     "typpracownika tpr WHERE pra.id_pra = ") +
                                          id +
                                          QStringLiteral(" AND sta.id_sta = pra.id_sta_pra "
                                                         "AND tpr.id_tpr = pra.id_tpr_pra"))
            : 0;
    if (found)
        *found = count == 1;
    Q_UNUSED(name);
    return {core::PeekMapValue(&row, QStringLiteral("NAZWISKO_PRA")),
            core::PeekMapValue(&row, QStringLiteral("IMIE_PRA")),
            core::PeekMapValue(&row, QStringLiteral("NAZWA_STA")),
            core::PeekMapValue(&row, QStringLiteral("NAZWA_TPR"))};
}

}  // namespace

// The order of the calls matters: buildForm creates every control used afterwards, and the costs
// tab must be shown or hidden before bindColumns, which looks at that tab to decide whether the
// cost columns are bound.
TPokazNapraweForm::TPokazNapraweForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPokazNapraweForm"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(633, 620);
    buildForm();
    setCaption(QStringLiteral("Pokaż Naprawę"));
    // Without right "F" the damage moment is visible but fixed. LockLineRepairFields may disable
    // the same two pickers later, and it never enables them, so the stricter of the two rules
    // holds.
    dtpUszkodzenie->setEnabled(HasRight(QStringLiteral("F")));
    dtpUszkodzenieTime->setEnabled(dtpUszkodzenie->isEnabled());
    pcPrzeglad->setTabVisible(pcPrzeglad->indexOf(tsKoszty), HasRight(QStringLiteral("S")));
    // The costs page comes first but may be hidden, so the first visible page is made current:
    // index 0, the costs, with right "S", and index 1, the performers, without it.
    for (int i = 0; i < pcPrzeglad->count(); ++i)
        if (pcPrzeglad->isTabVisible(i)) {
            pcPrzeglad->setCurrentIndex(i);
            break;
        }
    dtpGwar->setPickerDate(platform::clock::Today());
    bindColumns();
    // This is the receiver a new repair starts with; LoadRepair replaces it by the stored one. A
    // constructor has no result to return, so the outcome of the read is kept in m_madeRead and
    // Execute refuses to open the card when it is false.
    m_madeRead = core::ReadWhole([this] { ReceiverId = core::SystemEmployeeId(); });
}

// Ties each column to the controls that show it, so that the update can be given the columns that
// changed. One control may stand for two columns, as a performer's name box does for the name and
// the employee id. A control added to the card needs its entry here as well as its line in
// GatherRecord.
void TPokazNapraweForm::bindColumns() {
    m_columns = new core::CardColumns(this);
    const auto bind = [this](const QString& column, std::initializer_list<QWidget*> controls) {
        m_columns->bind(column, controls);
    };
    // An id comes with the name its picker shows; a moment with its day and its time (a time
    // changed on the same day is a change of the moment); a duration with its days, hours and
    // minutes.
    bind(QStringLiteral("id_mas_nap"), {editMaszyna});
    bind(QStringLiteral("id_pra_nap"), {editPracownik});
    bind(QStringLiteral("przyczyna_uszkodzenia_nap"), {memoPrzyczyna});
    bind(QStringLiteral("podjete_srodki_nap"), {memoSrodki});
    bind(QStringLiteral("uwagi_nap"), {memoUwagi});
    bind(QStringLiteral("data_uszkodzenia_nap"), {dtpUszkodzenie, dtpUszkodzenieTime});
    bind(QStringLiteral("data_naprawy_nap"), {dtpNaprawa, dtpNaprawaTime});
    bind(QStringLiteral("data_planowana_nap"), {dtpNaprawaPlan, dtpNaprawaTimePlan});
    bind(QStringLiteral("data_zatrzymania_nap"), {dtpZatrzymanie});
    bind(QStringLiteral("data_gwar_nap"), {dtpGwar});
    bind(QStringLiteral("fk_knt"), {edFirmaNap});
    bind(QStringLiteral("czas_nap"), {seD, seG, seM});
    bind(QStringLiteral("czas_pos_nap"), {seDp, seGp, seMp});
    bind(QStringLiteral("fk_urd_nap"), {edUrd});
    bind(QStringLiteral("ID_PRAODB_NAP"), {edOdebral});
    bind(QStringLiteral("wykonano_nap"), {ckWyk});
    bind(QStringLiteral("zatwierdzono_nap"), {ckZatwierdzono});
    // Without right "S" the costs tab is hidden and the save keeps the costs as stored, even
    // where a handler sets a hidden box (the labour cost of a performer ticked).
    if (pcPrzeglad->isTabVisible(pcPrzeglad->indexOf(tsKoszty))) {
        bind(QStringLiteral("koszt_czesci_nap"), {edKosztCzesci});
        bind(QStringLiteral("koszt_rob_nap"), {edKosztRobocizny});
        bind(QStringLiteral("koszt_fak_nap"), {edWartFak});
        bind(QStringLiteral("koszt_nap"), {xedKosztNap});
        bind(QStringLiteral("nr_faktury_nap"), {edNrFaktury});
        bind(QStringLiteral("koszt_waluta_nap"), {xedKosztWaluta});
        bind(QStringLiteral("waluta_nap"), {xcbWaluta});
    }
    bind(QStringLiteral("pracownicy_nap"), {memoFirmaZew});
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        // The first performer's name lies in osoba_nap, while the others follow the numbered
        // pattern: i = 1 gives n = "2" and so wykonawca2_nap. The id, time, tick and pay columns
        // are numbered from 1 for all five.
        bind(i == 0 ? QStringLiteral("osoba_nap") : "wykonawca" + n + "_nap", {edOsoba[i]});
        bind("ID_WYK" + n + "_NAP", {edOsoba[i]});
        bind("czas_wykonawca" + n + "_nap", {seDO[i], seGO[i], seMO[i]});
        bind("dolicz_czas_wykonawca" + n + "_nap", {ckCzPO[i]});
        bind("KWOTAPRA" + n + "_NAP", {edKwotaPra[i]});
    }
}

// Keeps the window title and the header label the same. It needs lblHeader, so it can be called
// only after buildForm.
void TPokazNapraweForm::setCaption(const QString& text) {
    setWindowTitle(text);
    lblHeader->setText(text);
}

// Lays out the captioned rows, then the tabs, then the bottom buttons, and connects the handlers
// at the end, when all the senders exist. The costs and performers pages are wired inside their
// own builders.
void TPokazNapraweForm::buildForm() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont bold = lblHeader->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    lblHeader->setFont(bold);
    layout->addWidget(lblHeader);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    int row = 0;
    // Adds one captioned row and moves row on, which works because row is captured by reference.
    // Code that puts something into the grid without this helper, such as laZgl and the two ticks,
    // has to advance row itself or the next line would land on top of it.
    const auto line = [&](const QString& caption, std::initializer_list<QWidget*> widgets,
                          const QString& hint = QString()) {
        auto* label = new QLabel(caption, this);
        label->setToolTip(hint);
        grid->addWidget(label, row, 0);
        auto* box = new QHBoxLayout;
        // An edit takes the row's width; short controls stay packed at the left.
        const bool stretches =
            qobject_cast<TXEdit*>(*widgets.begin()) && (*widgets.begin())->maximumWidth() > 1000;
        // A widget's maximum width is 16777215 unless it is set, so the test against 1000 picks
        // out an edit with no width limit of its own. Only that first edit gets stretch 1; the
        // buttons after it get 0 and keep their size.
        bool first = true;
        for (QWidget* w : widgets) {
            box->addWidget(w, first && stretches ? 1 : 0);
            first = false;
        }
        if (!stretches)
            box->addStretch(1);
        grid->addLayout(box, row++, 1);
    };
    editMaszyna = readOnlyEdit(this, QStringLiteral("editMaszyna"));
    sbSzukajMaszyne =
        iconButton(this, QStringLiteral("sbSzukajMaszyne"), QStringLiteral("Szukaj"), "edit-find");
    sbInfoMaszyna = iconButton(this, QStringLiteral("sbInfoMaszyna"),
                               QStringLiteral("Informacje o Maszynie"), "dialog-information");
    line(QStringLiteral("Maszyna/Osprzęt:"), {editMaszyna, sbSzukajMaszyne, sbInfoMaszyna});
    editPracownik = readOnlyEdit(this, QStringLiteral("editPracownik"));
    sbSzukajPracownika = iconButton(this, QStringLiteral("sbSzukajPracownika"),
                                    QStringLiteral("Szukaj"), "edit-find");
    sbInfoPracownik = iconButton(this, QStringLiteral("sbInfoPracownik"),
                                 QStringLiteral("Informacje o Pracowniku"), "dialog-information");
    line(QStringLiteral("Zgłaszający Uszk.:"), {editPracownik, sbSzukajPracownika, sbInfoPracownik},
         QStringLiteral("Pracownik zgłaszający uszkodzenie"));
    // The label gets its place across both columns now but stays hidden until readOpening finds
    // the request the repair is based on.
    laZgl = new QLabel(this);
    laZgl->setObjectName(QStringLiteral("laZgl"));
    laZgl->setFont(bold);
    laZgl->hide();
    grid->addWidget(laZgl, row++, 0, 1, 2);
    dtpUszkodzenie = datePicker(this, QStringLiteral("dtpUszkodzenie"));
    dtpUszkodzenieTime = timePicker(this, QStringLiteral("dtpUszkodzenieTime"));
    line(QStringLiteral("Data uszkodzenia:"), {dtpUszkodzenie, dtpUszkodzenieTime});
    dtpNaprawaPlan = datePicker(this, QStringLiteral("dtpNaprawaPlan"));
    dtpNaprawaTimePlan = timePicker(this, QStringLiteral("dtpNaprawaTimePlan"));
    line(QStringLiteral("Planowana data naprawy:"), {dtpNaprawaPlan, dtpNaprawaTimePlan});
    dtpNaprawa = datePicker(this, QStringLiteral("dtpNaprawa"));
    dtpNaprawaTime = timePicker(this, QStringLiteral("dtpNaprawaTime"));
    line(QStringLiteral("Data naprawy:"), {dtpNaprawa, dtpNaprawaTime});
    dtpZatrzymanie = datePicker(this, QStringLiteral("dtpZatrzymanie"));
    line(QStringLiteral("Data zatrzymania:"), {dtpZatrzymanie});
    // Built by hand rather than with datePicker because it needs the check box: an unticked box
    // means no warranty date, and GatherRecord then passes nullopt.
    dtpGwar = new TXDateTimePicker(this);
    dtpGwar->setObjectName(QStringLiteral("dtpGwar"));
    dtpGwar->setShowCheckBox(true);
    line(QStringLiteral("Termin gwarancji:"), {dtpGwar});
    seD = NewTimeEdit(this, QStringLiteral("seD"), 3);
    seG = NewTimeEdit(this, QStringLiteral("seG"), 2);
    seM = NewTimeEdit(this, QStringLiteral("seM"), 2);
    auto* note = new QLabel(QStringLiteral("(dób, godzin, minut)"), this);
    line(QStringLiteral("Czas naprawy:"), {seD, seG, seM, note});
    seDp = NewTimeEdit(this, QStringLiteral("seDp"), 3);
    seGp = NewTimeEdit(this, QStringLiteral("seGp"), 2);
    seMp = NewTimeEdit(this, QStringLiteral("seMp"), 2);
    sbCzPInfo = iconButton(this, QStringLiteral("sbCzPInfo"),
                           QStringLiteral("Informacje o czasie przestoju"), "games-hint");
    auto* note2 = new QLabel(QStringLiteral("(dób, godzin, minut)"), this);
    line(QStringLiteral("Czas przestoju maszyny:"), {seDp, seGp, seMp, note2, sbCzPInfo});
    edUrd = readOnlyEdit(this, QStringLiteral("edUrd"));
    edUrd->SetLengthLimit(255);
    sbKnt = iconButton(this, QStringLiteral("sbKnt"), QStringLiteral("Wybierz rodzaj usterki"),
                       "edit-find");
    lbtPrzUs = iconButton(this, QStringLiteral("lbtPrzUs"), QStringLiteral("Usuń powiązanie"),
                          "edit-clear");
    line(QStringLiteral("Rodzaj usterki: "), {edUrd, sbKnt, lbtPrzUs});
    edOdebral = readOnlyEdit(this, QStringLiteral("edOdebral"));
    btOdebral = iconButton(this, QStringLiteral("btOdebral"), QStringLiteral("Wybierz pracownika"),
                           "edit-find");
    line(QStringLiteral("Pracownik odbierający: "), {edOdebral, btOdebral});
    ckWyk = new QCheckBox(QStringLiteral("Wykonano"), this);
    ckWyk->setObjectName(QStringLiteral("ckWyk"));
    ckZatwierdzono = new QCheckBox(QStringLiteral("Zatwierdzono"), this);
    ckZatwierdzono->setObjectName(QStringLiteral("ckZatwierdzono"));
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(ckWyk);
    ticks->addWidget(ckZatwierdzono);
    ticks->addStretch(1);
    grid->addLayout(ticks, row++, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    pcPrzeglad = new QTabWidget(this);
    pcPrzeglad->setObjectName(QStringLiteral("pcPrzeglad"));
    // The pages are created without a parent, and addTab makes the tab widget their owner.
    // tsKoszty is kept because its index is looked up later, both for the user's right and when
    // the costs are gathered. The order of the tabs decides which page the constructor opens on.
    tsKoszty = buildCostsTab();
    tsWykonawcy = buildPerformersTab();
    pcPrzeglad->addTab(tsKoszty, QStringLiteral("Koszty"));
    pcPrzeglad->addTab(tsWykonawcy, QStringLiteral("Wykonawcy"));
    memoPrzyczyna = NewLongTextEdit(QStringLiteral("memoPrzyczyna"), true);
    memoSrodki = NewLongTextEdit(QStringLiteral("memoSrodki"), true);
    memoUwagi = NewLongTextEdit(QStringLiteral("memoUwagi"), true);
    pcPrzeglad->addTab(memoPrzyczyna, QStringLiteral("Przyczyna/Okoliczności uszkodzenia"));
    pcPrzeglad->addTab(memoSrodki, QStringLiteral("Rodzaj naprawy"));
    pcPrzeglad->addTab(memoUwagi, QStringLiteral("Zalecenia"));
    auto* firm = new QWidget;
    firm->setObjectName(QStringLiteral("tsFirma"));
    auto* firmLayout = new QGridLayout(firm);
    edFirmaNap = readOnlyEdit(firm, QStringLiteral("edFirmaNap"));
    edFirmaNap->setText(QStringLiteral("(brak)"));
    sbWybierzFirme = iconButton(firm, QStringLiteral("sbWybierzFirme"),
                                QStringLiteral("Wybierz firmę serwisującą"), "edit-find");
    memoFirmaZew = NewLongTextEdit(QStringLiteral("memoFirmaZew"), true);
    firmLayout->addWidget(new QLabel(QStringLiteral("Firma Naprawiająca:"), firm), 0, 0);
    firmLayout->addWidget(edFirmaNap, 0, 1);
    firmLayout->addWidget(sbWybierzFirme, 0, 2);
    firmLayout->addWidget(new QLabel(QStringLiteral("Osoby Naprawiajce:"), firm), 1, 0);
    firmLayout->addWidget(memoFirmaZew, 2, 0, 1, 3);
    pcPrzeglad->addTab(firm, QStringLiteral("Firma Zewnętrzna"));
    layout->addWidget(pcPrzeglad, 1);

    auto* bottom = new QHBoxLayout;
    sbDrukujNaprawe = iconButton(this, QStringLiteral("sbDrukujNaprawe"), QStringLiteral("Drukuj"),
                                 "document-print");
    sbOK = textButton(this, QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"));
    sbAnuluj = textButton(this, QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"));
    bottom->addWidget(sbDrukujNaprawe);
    bottom->addStretch(1);
    bottom->addWidget(sbOK);
    bottom->addWidget(sbAnuluj);
    layout->addLayout(bottom);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TPokazNapraweForm::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TPokazNapraweForm::sbAnulujClick);
    core::Connect(sbSzukajMaszyne, &QAbstractButton::clicked, this,
                  &TPokazNapraweForm::sbSzukajMaszyneClick);
    core::Connect(sbInfoMaszyna, &QAbstractButton::clicked, this,
                  &TPokazNapraweForm::sbInfoMaszynaClick);
    core::Connect(sbSzukajPracownika, &QAbstractButton::clicked, this,
                  &TPokazNapraweForm::sbSzukajPracownikaClick);
    core::Connect(sbInfoPracownik, &QAbstractButton::clicked, this,
                  &TPokazNapraweForm::sbInfoPracownikClick);
    core::Connect(sbWybierzFirme, &QAbstractButton::clicked, this,
                  &TPokazNapraweForm::sbWybierzFirmeClick);
    core::Connect(sbKnt, &QAbstractButton::clicked, this, &TPokazNapraweForm::sbKntClick);
    core::Connect(lbtPrzUs, &QAbstractButton::clicked, this, &TPokazNapraweForm::lbtPrzUsClick);
    core::Connect(btOdebral, &QAbstractButton::clicked, this, &TPokazNapraweForm::btOdebralClick);
    // The only button here that needs nothing from the card, hence a lambda without a capture.
    core::Connect(sbCzPInfo, &QAbstractButton::clicked, this, [] { core::ShowDowntimeHint(); });
    core::Connect(sbDrukujNaprawe, &QAbstractButton::clicked, this,
                  &TPokazNapraweForm::sbDrukujNapraweClick);
    // clicked comes from the user and not from setChecked. LoadRepair can therefore set this box
    // from the record without the handler ticking the done box as well; with toggled it would.
    core::Connect(ckZatwierdzono, &QAbstractButton::clicked, this,
                  &TPokazNapraweForm::ckZatwierdzonoClick);
}

// Builds the page of amounts. The two buttons are created ahead of the boxes beside them because
// amount takes the button as the extra widget of its row.
QWidget* TPokazNapraweForm::buildCostsTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsKoszty"));
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    int row = 0;
    const auto amount = [&](const QString& caption, const QString& name, QWidget* extra) {
        TXEdit* edit = NewNumberEdit(page, name, 12, 2);
        AddAmountRow(grid, row, caption, edit, extra);
        return edit;
    };
    btKosztCzesci = textButton(page, QStringLiteral("btKosztCzesci"), QStringLiteral("Oblicz"),
                               QStringLiteral("Oblicz na podstawie użytych części"));
    edKosztCzesci =
        amount(QStringLiteral("Koszt Części:"), QStringLiteral("edKosztCzesci"), btKosztCzesci);
    edKosztRobocizny =
        amount(QStringLiteral("Koszt Robocizny:"), QStringLiteral("edKosztRobocizny"), nullptr);
    edWartFak =
        amount(QStringLiteral("Wartość faktury zewn.:"), QStringLiteral("edWartFak"), nullptr);
    // The media cost is a sum read by LoadRepair from the media rows. It is bound to no column and
    // GatherRecord does not pick it up, so it is read-only: it only counts towards the total.
    edMed = amount(QStringLiteral("Koszt mediów:"), QStringLiteral("edMed"), nullptr);
    edMed->setReadOnly(true);
    btSumaKoszt = textButton(page, QStringLiteral("btSumaKoszt"), QStringLiteral("Suma"),
                             QStringLiteral("Sumuj koszty części i robocizny"));
    xedKosztNap =
        amount(QStringLiteral("Łączny koszt naprawy:"), QStringLiteral("xedKosztNap"), btSumaKoszt);
    edNrFaktury = NewTextEdit(page, QStringLiteral("edNrFaktury"), 100);
    grid->addWidget(new QLabel(QStringLiteral("Numer Faktury:"), page), row, 0);
    grid->addWidget(edNrFaktury, row++, 1, 1, 2);
    xedKosztWaluta = NewNumberEdit(page, QStringLiteral("xedKosztWaluta"), 12, 2);
    xcbWaluta = AddForeignAmountRow(grid, row, xedKosztWaluta);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(4, 1);
    core::Connect(btKosztCzesci, &QAbstractButton::clicked, this,
                  &TPokazNapraweForm::btKosztCzesciClick);
    core::Connect(btSumaKoszt, &QAbstractButton::clicked, this,
                  &TPokazNapraweForm::btSumaKosztClick);
    // The boxes listed here must stay the same four that btSumaKosztClick adds. A cost box put
    // into only one of the lists would either not be followed or be left out of the total.
    FollowSum(this, xedKosztNap, {edKosztCzesci, edKosztRobocizny, edMed, edWartFak}, btSumaKoszt,
              [this] { btSumaKosztClick(); });
    return page;
}

// Builds five equal rows whose controls sit in parallel arrays. Index i means the same performer
// in every array, in PerformerIds and in the record's Performers. The headings take grid row 0, so
// performer i is laid out in row i + 1.
QWidget* TPokazNapraweForm::buildPerformersTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsWykonawcy"));
    auto* grid = new QGridLayout(page);
    grid->setVerticalSpacing(3);
    grid->addWidget(new QLabel(QStringLiteral("WYKONAWCY"), page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("CZAS PRACY (dni, godziny, minuty)"), page), 0, 3, 1,
                    3);
    grid->addWidget(new QLabel(QStringLiteral("Stawka wynagodzenia"), page), 0, 7);
    const QString labels[5] = {QStringLiteral("I: "), QStringLiteral("II:"), QStringLiteral("III:"),
                               QStringLiteral(" IV:"), QStringLiteral(" V:")};
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        edOsoba[i] = NewTextEdit(page, i == 0 ? QStringLiteral("edOsoba") : "edOsoba" + n, 50);
        edOsoba[i]->setEnabled(false);
        edOsoba[i]->setMinimumWidth(200);
        sbPrac[i] = iconButton(page, i == 0 ? QStringLiteral("sbWybPracownik") : "sbPrac" + n,
                               QStringLiteral("Wybierz Pracownika"), "system-users");
        seDO[i] = NewTimeEdit(page, "seDO" + n, 3);
        seGO[i] = NewTimeEdit(page, "seGO" + n, 2);
        seMO[i] = NewTimeEdit(page, "seMO" + n, 2);
        ckCzPO[i] = NewLabourBox(page, n);
        edKwotaPra[i] = NewNumberEdit(page, "edKwotaPra" + n, 12, 2);
        // performer copies the row's seven pointers, so it may be called only after the last of
        // them has been assigned.
        LayOutPerformerRow(grid, i + 1, labels[i], performer(i));
        // The index is captured by value because the handler runs long after the loop variable has
        // gone.
        core::Connect(sbPrac[i], &QAbstractButton::clicked, this,
                      [this, i] { PerformerPicked(i); });
        // toggled also fires when code sets the box, for instance while a stored repair is loaded.
        // PerformerBoxClicked filters out that case by the Loading flag.
        core::Connect(ckCzPO[i], &QCheckBox::toggled, this, [this, i] { PerformerBoxClicked(i); });
        core::Connect(edOsoba[i], &TXEdit::OnKeyPress, this,
                      [](QChar& key) { key = core::FilterKey(key); });
    }
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    return page;
}

// A blank id and "0" both mean a repair that is not stored yet. RepairId must be set before this
// is asked, which is why Execute assigns it ahead of the reads.
bool TPokazNapraweForm::isNew() const {
    return RepairId.trimmed().isEmpty() || RepairId.trimmed() == QLatin1String("0");
}

// Opens the card and returns the dialog's result, or kRefused when it was not shown. The name of
// the firm is read from the database by firmId instead of being taken from the caller.
int TPokazNapraweForm::Execute(const QString& repairId, int accessLevel, const QString& machineId,
                               const QString& machineName, const QString& employeeId,
                               const QString& surname, const QString& firstName,
                               const QString& person, const QString& firmId,
                               const QString& firmName, core::TStringMap* params) {
    Q_UNUSED(person);
    Q_UNUSED(firmName);
    // Held by a unique_ptr so that it can be destroyed as soon as the reads are done, before an
    // alert or the card appears, and also goes away on the early return.
    auto wait = std::make_unique<core::TWaitForm>(nullptr);
    wait->show();
    RepairId = repairId;
    AccessLevel = accessLevel;
    MachineRow[0] = machineId;
    MachineRow[1] = machineName;
    ReporterRow[0] = employeeId;
    ReporterRow[1] = surname;
    ReporterRow[2] = firstName;
    // The card opens only on what it read: the first read the database refuses ends the
    // opening (its cause told once) and leaves the card closed rather than open on blanks
    // that a save would write over the repair.
    if (!m_madeRead)
        return kRefused;
    bool firmFound = false;
    bool shown = false;
    // Both steps run inside one ReadWhole, and three flags keep the outcomes apart: read for a
    // refused query, firmFound for a missing firm, shown for an opening that was turned down.
    // Without a firm the && keeps readOpening from running at all.
    const bool read = core::ReadWhole([&] {
        firmFound = readFirm(firmId);
        shown = firmFound && readOpening(machineId, employeeId, params);
    });
    wait.reset();
    // Tested before the other two flags, because after a refused read a false firmFound does not
    // prove that the firm is missing, and the alert below would be misleading.
    if (!read)
        return kRefused;
    if (!firmFound) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie mogę znaleźć informacji o firmie naprawiającej!"));
        edFirmaNap->clear();
        return kRefused;
    }
    if (!shown)
        return kRefused;
    // From here on, what a control is given is a change of its column.
    m_columns->opened(isNew());
    return platform::ui::ShowModal(this);
}

// The card does not open without a firm: a blank or zero id, no data module, or an answer that
// does not end in "1" gives false. The FirmRow it fills holds id, name, description and "OK", and
// GatherRecord uses the id only while that mark stands at index 3.
bool TPokazNapraweForm::readFirm(const QString& firmId) {
    const QString firm = core::IsPositiveId(firmId.trimmed()) ? firmId.trimmed() : QString();
    if (firm.isEmpty() || !core::DMMaszyny)
        return false;
    const QStringList answer = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT id_knt, nazwa_knt, opis_knt FROM kontrahenci WHERE id_knt = ") +
        firm + QLatin1Char(' '));
    // For an empty answer the index is -1, and value() then returns an empty text instead of
    // reading outside the list, so that case also ends in false.
    if (answer.value(answer.size() - 1) != QLatin1String("1"))
        return false;
    FirmRow = {answer.value(0), answer.value(1), answer.value(2), QStringLiteral("OK")};
    edFirmaNap->setText(answer.value(1));
    return true;
}

// Fills the controls for a new or a stored repair and then shows the request behind it. RequestId
// is first taken from params, but LoadRepair overwrites it with the record's own, so the request
// block has to follow both branches. The answer is false only for a stored repair opened with
// neither a machine nor an employee id.
bool TPokazNapraweForm::readOpening(const QString& machineId, const QString& employeeId,
                                    core::TStringMap* params) {
    const auto blankId = [](const QString& id) {
        return id.trimmed().isEmpty() || id.trimmed() == QLatin1String("0");
    };
    if (!isNew() && blankId(machineId) && blankId(employeeId))
        return false;
    if (params) {
        RequestId = core::PeekMapValue(params, QStringLiteral("ID_ZGL"));
        // A blank value becomes "0" because the tests below compare with that text alone; an empty
        // RequestId would pass for a real request.
        if (RequestId.trimmed().isEmpty())
            RequestId = QStringLiteral("0");
    }
    if (isNew()) {
        sbDrukujNaprawe->hide();
        setCaption(QStringLiteral("Dodaj Naprawę"));
        // The clearing comes first, so that the machine and the request values filled in below are
        // not wiped.
        ClearForNewRepair();
        if (core::IsPositiveId(machineId.trimmed()) && core::DMMaszyny) {
            QStringList machine = core::DMMaszyny->DoSelect(
                QStringLiteral(" select id_mas, nazwa_mas, opis_mas from maszyny where id_mas = ") +
                machineId.trimmed() + QLatin1Char(' '));
            if (machine.value(machine.size() - 1) == QLatin1String("1")) {
                // The trailing "1" is replaced by "OK", which gives the row the shape a picked
                // machine has: id, name, description, mark.
                machine.last() = QStringLiteral("OK");
                MachineRow = machine;
                editMaszyna->setText(machine.value(1));
            }
        }
        // Runs after the caller's machine was looked up, so a request that is found puts its own
        // machine in its place.
        if (RequestId != QLatin1String("0"))
            FillFromRequest(RequestId);
    } else {
        sbDrukujNaprawe->show();
        setCaption(QStringLiteral("Szczegóły Naprawy"));
        LoadRepair();
    }
    // The stored request may have been deleted in the meantime. In that case RequestId falls back
    // to "0", the repair is treated as having no request, and GatherRecord passes that "0" on. The
    // id goes through toLongLong, so a text that is no number enters the statement as 0.
    if (RequestId != QLatin1String("0")) {
        RequestRow.clear();
        if (core::SelectToMap(&RequestRow,
                              QStringLiteral(" select * from ZGLOSZENIE where ID_ZGL = ") +
                                  QString::number(RequestId.toLongLong()) + QLatin1Char(' ')) < 1) {
            RequestId = QStringLiteral("0");
        } else {
            // With the search button hidden, the machine cannot be exchanged for another while the
            // repair is based on a request.
            sbSzukajMaszyne->hide();
            laZgl->setText(QStringLiteral(" Na podstawie zgłoszenia nr ") +
                           core::GetMapValue(&RequestRow, QStringLiteral("NR_ZGLOSZENIA_ZGL")));
            laZgl->show();
        }
    }
    // Comes last because whether the repair belongs to a line repair is known only from the record
    // LoadRepair has read.
    LockLineRepairFields();
    return true;
}

// Empties the controls for a new repair; LoadRepair also uses it when the record is not found. The
// clock is read once, so all the dates agree even if midnight passes while they are being filled.
void TPokazNapraweForm::ClearForNewRepair() {
    editMaszyna->clear();
    editPracownik->clear();
    memoPrzyczyna->clear();
    memoSrodki->clear();
    memoUwagi->clear();
    edFirmaNap->clear();
    edOsoba[0]->clear();
    const QDateTime now = platform::clock::Now();
    setPair(dtpUszkodzenie, dtpUszkodzenieTime, now);
    setPair(dtpNaprawa, dtpNaprawaTime, now);
    setPair(dtpNaprawaPlan, dtpNaprawaTimePlan, now);
    dtpZatrzymanie->setPickerDate(now.date());
    dtpGwar->setPickerDate(now.date());
    // The day is preset but left unticked, so a new repair has no warranty date until the clerk
    // ticks the box.
    dtpGwar->setChecked(false);
}

// Copies the stored repair into the controls and into the ids behind them. The whole record is
// also kept in m_record, from which GatherRecord starts, so that values the card does not show
// survive a save. Names are looked up separately, because the record holds only the ids of the
// machine, reporter, receiver and defect type.
void TPokazNapraweForm::LoadRepair() {
    // What the record's reading sets in the controls is no change.
    const StoredValue::LoadScope load;
    RepairRecord record;
    // The row the save compares with, read before the card's own read.
    m_columns->remember(QStringLiteral("naprawy"), QStringLiteral("id_nap"), RepairId);
    if (!LoadRepairRecord(RepairId, &record)) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie mogę znaleźć informacji o naprawie!"));
        ClearForNewRepair();
        return;
    }
    m_record = record;
    MachineRow[0] = record.MachineId;
    ReporterRow[0] = record.ReporterId;
    setPair(dtpNaprawa, dtpNaprawaTime, record.RepairAt);
    setPair(dtpUszkodzenie, dtpUszkodzenieTime, record.DamageAt);
    setPair(dtpNaprawaPlan, dtpNaprawaTimePlan, record.PlannedAt);
    dtpZatrzymanie->setPickerDate(record.StoppedOn);
    memoPrzyczyna->setPlainText(record.Cause);
    memoSrodki->setPlainText(record.Measures);
    memoUwagi->setPlainText(record.Recommendations);
    memoFirmaZew->setPlainText(record.OutsidePeople);
    // A record without a firm leaves FirmRow as readFirm set it when the card was opened.
    if (core::IsPositiveId(record.FirmId.trimmed()))
        FirmRow[0] = record.FirmId;
    if (record.WarrantyUntil) {
        dtpGwar->setPickerDate(*record.WarrantyUntil);
        dtpGwar->setChecked(true);
    } else {
        dtpGwar->setChecked(false);
    }
    // A duration is a single number of minutes in the record and three boxes on the card.
    // GatherRecord joins the boxes again with ToMinutes, so the order days, hours, minutes must be
    // the same in both places.
    core::MinutesToEdits(seD, seG, seM, QString::number(record.RepairMinutes));
    core::MinutesToEdits(seDp, seGp, seMp, QString::number(record.DowntimeMinutes));
    // The amounts are saved as read until the clerk changes them.
    for (const auto& [box, value] :
         {std::pair{xedKosztNap, record.TotalCost}, std::pair{xedKosztWaluta, record.CurrencyCost},
          std::pair{edKosztCzesci, record.PartsCost},
          std::pair{edKosztRobocizny, record.LabourCost},
          std::pair{edWartFak, record.InvoiceValue}})
        box->ShowStoredValue(value, core::FormatAmountText(value));
    edNrFaktury->setText(record.InvoiceNumber);
    xcbWaluta->setCurrentText(record.Currency);
    ckWyk->setChecked(record.Done);
    ckZatwierdzono->setChecked(record.Approved);
    // Setting a tick below fires toggled, whose handler works on the labour cost box. That box
    // already shows the stored cost, so the handler is muted until all five rows are filled.
    Loading = true;
    for (int i = 0; i < 5; ++i) {
        const RepairPerformer& p = record.Performers[i];
        PerformerIds[i] = p.EmployeeId;
        edOsoba[i]->setText(p.Name);
        core::MinutesToEdits(seDO[i], seGO[i], seMO[i], QString::number(p.Minutes));
        ckCzPO[i]->setChecked(p.AddedToLabour);
    }
    Loading = false;
    // Both helpers are handed the boxes themselves, so they run in a pass of their own after
    // names, times and ticks are in place. The pay amounts follow after them, so the stored amount
    // is what remains in the box.
    for (int i = 0; i < 5; ++i) {
        core::DisableWhenChecked(seDO[i], seGO[i], seMO[i], ckCzPO[i], edKwotaPra[i]);
        core::EnablePerformerTime(edOsoba[i], seDO[i], seGO[i], seMO[i], ckCzPO[i], edKwotaPra[i]);
    }
    for (int i = 0; i < 5; ++i)
        edKwotaPra[i]->ShowStoredValue(record.Performers[i].PayAmount);
    // The record decides which request the repair belongs to, replacing any id that came in
    // through params. Blank is again turned into "0" for the comparison in readOpening.
    RequestId = record.RequestId.trimmed().isEmpty() ? QStringLiteral("0") : record.RequestId;
    DefectTypeId = record.DefectTypeId;
    if (core::IsPositiveId(DefectTypeId.trimmed()))
        edUrd->setText(core::SelectField(QStringLiteral("USTERKI_RODZAJE"), QStringLiteral("ID"),
                                         DefectTypeId, QStringLiteral("NAZWA_URD")));
    // A repair without a receiver keeps none (the box stays empty and the save writes NULL).
    ReceiverId = record.ReceiverId.trimmed();
    edOdebral->setText(ReceiverId.isEmpty() ? QString() : employeeName(ReceiverId));

    // Machine and reporter.
    core::TStringMap machine;
    const int machines = core::SelectToMap(
        &machine, QStringLiteral(" SELECT nazwa_mas, opis_mas FROM maszyny WHERE id_mas = ") +
                      QString::number(record.MachineId.toLongLong()) + QLatin1Char(' '));
    // A machine that cannot be found does not stop the loading. The user is told and the box is
    // emptied, but the id stays in MachineRow[0], so a save passes the same machine id on.
    if (machines != 1) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie mogę znaleźć informacji o maszynie!"));
        editMaszyna->clear();
    } else {
        MachineRow[1] = core::GetMapValue(&machine, QStringLiteral("NAZWA_MAS"));
        MachineRow[2] = core::GetMapValue(&machine, QStringLiteral("OPIS_MAS"));
        editMaszyna->setText(MachineRow[1]);
    }
    bool found = false;
    const QStringList reporter = positionAndType(record.ReporterId, QString(), &found);
    if (!found) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie mogę znaleźć informacji o pracowniku!"));
        editPracownik->clear();
    } else {
        // The reporter's id occupies index 0, so text i moves to i + 1: surname at 1, first name
        // at 2, position at 3 and employee type at 4. ReporterRow must already have those five
        // places, since indexing does not lengthen a QStringList.
        for (int i = 0; i < 4; ++i)
            ReporterRow[i + 1] = reporter[i];
        showReporter();
    }
    core::TStringMap media;
    // In SQL a sum over no rows is Null; the iif turns it into 0, so a repair without media shows
    // an amount of zero instead of a blank.
    if (core::SelectToMap(&media, QStringLiteral("select iif ( sum ( WARTOSC_MED ) IS NULL, 0, sum "
                                                 "( WARTOSC_MED ) ) AS WARTOSC from media where "
                                                 "id_nap_med = ") +
                                      m_record.Id + QLatin1Char(' ')) > 0)
        edMed->setText(
            core::FormatAmountText(core::GetMapValue(&media, QStringLiteral("WARTOSC"))));
}

// Relies on surname at index 1 and first name at index 2, the layout shared by the rows built here
// and the employee picker's answer. value() gives an empty text where a row is shorter.
void TPokazNapraweForm::showReporter() {
    editPracownik->setText(ReporterRow.value(1) + QLatin1Char(' ') + ReporterRow.value(2));
}

// Takes over from a request its machine, reporter, first three performers, outside firm, damage
// moment and texts. Nothing on the card is touched unless exactly one request has the id.
void TPokazNapraweForm::FillFromRequest(const QString& requestId) {
    core::TStringMap row;
    if (core::SelectToMap(&row, QStringLiteral("select * from zgloszenie where id_zgl = ") +
                                    QString::number(requestId.toLongLong()) + QLatin1Char(' ')) !=
        1)
        return;
    const auto value = [&row](const QString& key) { return core::GetMapValue(&row, key); };
    const QString machineId = value(QStringLiteral("ID_MAS_ZGL"));
    core::RecordToPickList(
        MachineRow,
        {QStringLiteral("ID_MAS"), QStringLiteral("NAZWA_MAS"), QStringLiteral("OPIS_MAS")},
        QStringLiteral("MASZYNY"), machineId, QStringLiteral("ID_MAS"));
    editMaszyna->setText(core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                           machineId, QStringLiteral("NAZWA_MAS")));
    const QString reporterId = value(QStringLiteral("ID_PRAC_ZGLASZAJACY_ZGL"));
    bool found = false;
    const QStringList reporter = positionAndType(reporterId, QString(), &found);
    // The same layout as an employee picked by hand: id, four texts, mark. When the reporter is
    // not found the four texts are empty, but the id is still kept.
    ReporterRow = {reporterId,  reporter[0], reporter[1],
                   reporter[2], reporter[3], QStringLiteral("OK")};
    editPracownik->setText(employeeName(reporterId));
    // The request names its performers by text, in WYKONUJACY1_ZGL to WYKONUJACY3_ZGL, so each
    // name is looked up for its id. A name without a match gives id "0" and an empty box. Rows
    // four and five are left alone.
    for (int i = 0; i < 3; ++i) {
        QString id =
            employees::FindEmployeeIdByName(value(QStringLiteral("WYKONUJACY%1_ZGL").arg(i + 1)));
        if (!core::IsPositiveId(id))
            id = QStringLiteral("0");
        PerformerIds[i] = id;
        edOsoba[i]->setText(id == QLatin1String("0") ? QString() : employeeName(id));
    }
    const QString firm = core::GetContractorIdByName(value(QStringLiteral("FIRMA_ZEWNETRZNA_ZGL")));
    // Id "1" leaves the firm the card was opened with; any other id loads its row into FirmRow, so
    // that the id to be saved and the name shown change together.
    if (firm != QLatin1String("1")) {
        core::RecordToPickList(
            FirmRow,
            {QStringLiteral("ID_KNT"), QStringLiteral("NAZWA_KNT"), QStringLiteral("OPIS_KNT")},
            QStringLiteral("KONTRAHENCI"), firm, QStringLiteral("ID_KNT"));
        edFirmaNap->setText(FirmRow.value(1));
    }
    // The first ten characters of an ISO date and time are its yyyy-MM-dd part. A date that cannot
    // be read gives today.
    QDate day = QDate::fromString(value(QStringLiteral("DATA_BIEZACA_ZGL")).left(10), Qt::ISODate);
    if (!day.isValid())
        day = platform::clock::Today();
    // Only the time of this value is used, the day being set already from the field above. A text
    // that is not a full ISO date and time gives the present time.
    QDateTime time = QDateTime::fromString(value(QStringLiteral("CZAS_ZGL")), Qt::ISODate);
    if (!time.isValid())
        time = platform::clock::Now();
    dtpUszkodzenie->setPickerDate(day);
    dtpUszkodzenieTime->dateEdit()->setTime(time.time());
    QString actions;
    // The field number is padded to two digits, so i = 3 reads DZIALANIE03_ZGL and the loop covers
    // 01 to 20. Empty fields are skipped, so they leave no blank lines in the text.
    for (int i = 1; i <= 20; ++i) {
        const QString action =
            value(QStringLiteral("DZIALANIE%1_ZGL").arg(i, 2, 10, QLatin1Char('0')));
        if (!action.isEmpty())
            actions += action + QStringLiteral("\r\n");
    }
    memoSrodki->setPlainText(actions);
    memoPrzyczyna->setPlainText(value(QStringLiteral("OPIS_ZGL")));
}

bool TPokazNapraweForm::IsLineRepairMember() const {
    return m_record.LineRepairMember;
}

// Fixes the downtime, machine, reporter, the damage, repair and planned moments and the done tick
// for a member of a line repair. Disabling a control keeps its content, so GatherRecord still
// reads these values as they were loaded. The stop date, the warranty and the texts stay open to
// changes.
void TPokazNapraweForm::LockLineRepairFields() {
    if (!IsLineRepairMember())
        return;
    for (QWidget* w :
         std::initializer_list<QWidget*>{seDp, seGp, seMp, sbSzukajMaszyne, sbSzukajPracownika,
                                         dtpUszkodzenie, dtpUszkodzenieTime, dtpNaprawa,
                                         dtpNaprawaTime, dtpNaprawaPlan, dtpNaprawaTimePlan, ckWyk})
        w->setEnabled(false);
}

// Starts from a copy of the loaded record and overwrites what the card edits, so a field without a
// control is carried over unchanged. Ids are taken from the picker rows and members, not from the
// boxes, which show only names.
RepairRecord TPokazNapraweForm::GatherRecord() const {
    RepairRecord r = m_record;
    r.Id = isNew() ? QStringLiteral("0") : RepairId;
    r.MachineId = MachineRow.value(0);
    r.MachineName = editMaszyna->text();
    r.ReporterId = ReporterRow.value(0);
    r.ReporterName = editPracownik->text();
    r.Cause = memoPrzyczyna->toPlainText();
    r.Measures = memoSrodki->toPlainText();
    r.Recommendations = memoUwagi->toPlainText();
    r.DamageAt = joined(dtpUszkodzenie, dtpUszkodzenieTime);
    r.RepairAt = joined(dtpNaprawa, dtpNaprawaTime);
    r.PlannedAt = joined(dtpNaprawaPlan, dtpNaprawaTimePlan);
    r.StoppedOn = dtpZatrzymanie->pickerDate();
    r.WarrantyUntil =
        dtpGwar->isChecked() ? std::optional<QDate>(dtpGwar->pickerDate()) : std::nullopt;
    // The id counts only while the row carries its "OK" mark; without it the firm is handed over
    // as an empty id.
    r.FirmId = FirmRow.value(3) == QLatin1String("OK") ? FirmRow.value(0) : QString();
    r.RepairMinutes = core::ToMinutes(seD->text(), seG->text(), seM->text());
    r.DowntimeMinutes = core::ToMinutes(seDp->text(), seGp->text(), seMp->text());
    // The costs tab is hidden without right "S": the loaded costs are written back.
    if (pcPrzeglad->isTabVisible(pcPrzeglad->indexOf(tsKoszty))) {
        r.TotalCost = xedKosztNap->TextToSave();
        r.InvoiceNumber = edNrFaktury->text();
        r.CurrencyCost = xedKosztWaluta->TextToSave();
        r.Currency = xcbWaluta->currentText();
        r.PartsCost = edKosztCzesci->TextToSave();
        r.LabourCost = edKosztRobocizny->TextToSave();
        r.InvoiceValue = edWartFak->TextToSave();
    }
    r.Done = ckWyk->isChecked();
    r.Approved = ckZatwierdzono->isChecked();
    for (int i = 0; i < 5; ++i) {
        // A reference into the copy r, so the assignments reach the returned record and m_record
        // stays as loaded.
        RepairPerformer& p = r.Performers[i];
        p.Name = edOsoba[i]->text();
        p.EmployeeId = PerformerIds[i];
        p.Minutes = core::ToMinutes(seDO[i]->text(), seGO[i]->text(), seMO[i]->text());
        p.AddedToLabour = ckCzPO[i]->isChecked();
        p.PayAmount = edKwotaPra[i]->TextToSave();
    }
    r.RequestId = RequestId;
    r.OutsidePeople = memoFirmaZew->toPlainText();
    r.DefectTypeId = DefectTypeId;
    r.ReceiverId = ReceiverId;
    return r;
}

// Returns the library's result, where 1 means inserted, and only then takes over the new id as
// SavedId. The repairs:: prefix is needed: inside the class the bare name would find this method
// instead of the free function.
int TPokazNapraweForm::InsertRepair() {
    QString id;
    const int result = repairs::InsertRepair(GatherRecord(), &id);
    if (result == 1)
        SavedId = id;
    return result;
}

// Besides the gathered record it hands over the changes noted since the card was opened, compared
// with the row remembered in LoadRepair. SavedId is set only when the result is 1.
int TPokazNapraweForm::UpdateRepair() {
    const int result = repairs::UpdateRepair(GatherRecord(), &m_columns->changes());
    if (result == 1)
        SavedId = RepairId;
    return result;
}

// The number boxes are checked before anything is asked or written. When that check, the insert or
// the update fails, the step returns before done is reached, so the card stays open with what was
// typed. The question is put only for a stored repair; a new one is inserted at once.
void TPokazNapraweForm::sbOKClick() {
    m_confirm.run([this] {
        if (!core::CheckNumberBoxes(this))
            return false;
        if (!isNew()) {
            if (core::ShowAlert(core::AlertQuestion,
                                QStringLiteral("Czy chcesz zapisać zmiany?")) != core::AlertYes) {
                done(1);
                return true;
            }
            if (UpdateRepair() != 1)
                return false;
        } else if (InsertRepair() != 1) {
            return false;
        }
        done(1);
        return true;
    });
}

// Sets SavedId to "0", so that no saved repair can be read from a cancelled card, and closes it
// with result 2.
void TPokazNapraweForm::sbAnulujClick() {
    SavedId = QStringLiteral("0");
    done(2);
}

// The keys go through click() and not straight to the handlers, so a disabled button also blocks
// its key. Keys that are not handled here keep QDialog's own behaviour.
void TPokazNapraweForm::keyPressEvent(QKeyEvent* event) {
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOK->click(); }, [this] { sbAnuluj->click(); }))
        QDialog::keyPressEvent(event);
}

// A valid answer has "OK" at index 3. On anything shorter value() returns an empty text, so a
// cancelled pick leaves the machine as it was.
void TPokazNapraweForm::sbSzukajMaszyneClick() {
    const QStringList answer =
        core::CallModuleService(core::ModuleServices().machines.MachinePicker, QStringList(), this);
    if (answer.value(3) != QLatin1String("OK"))
        return;
    MachineRow = answer.mid(0, 4);
    editMaszyna->setText(answer.value(1));
}

void TPokazNapraweForm::sbInfoMaszynaClick() {
    if (editMaszyna->text().trimmed().isEmpty())
        return;
    core::ShowAlert(core::AlertInfo, QStringLiteral("Informacje o maszynie: ") +
                                         MachineRow.value(1) + QStringLiteral(" Opis: ") +
                                         MachineRow.value(2));
}

// Here the mark is looked for at the end of the answer. The test for an empty list must come
// first, because last() may not be called on one.
void TPokazNapraweForm::sbSzukajPracownikaClick() {
    const QStringList answer = core::CallModuleService(
        core::ModuleServices().employees.EmployeePicker, QStringList(), this);
    if (answer.isEmpty() || answer.last() != QLatin1String("OK"))
        return;
    ReporterRow = answer;
    showReporter();
}

void TPokazNapraweForm::sbInfoPracownikClick() {
    if (editPracownik->text().trimmed().isEmpty())
        return;
    core::ShowAlert(core::AlertInfo, QStringLiteral("Informacje o pracowniku: ") +
                                         ReporterRow.value(1) + QLatin1Char(' ') +
                                         ReporterRow.value(2) + QStringLiteral(":\nStanowisko: ") +
                                         ReporterRow.value(3) + QStringLiteral("\nTyp: ") +
                                         ReporterRow.value(4) + QLatin1Char(' '));
}

// The map carries no mark, so "OK" is added by hand at index 3; without it GatherRecord would hand
// over an empty firm id.
void TPokazNapraweForm::sbWybierzFirmeClick() {
    core::TStringMap map;
    if (PickContractor(&map, this) <= 0)
        return;
    FirmRow = {core::GetMapValue(&map, QStringLiteral("ID_KNT")),
               core::GetMapValue(&map, QStringLiteral("NAZWA_KNT")),
               core::GetMapValue(&map, QStringLiteral("OPIS_KNT")), QStringLiteral("OK")};
    edFirmaNap->setText(FirmRow[1]);
}

// The current defect type goes into the map before the picker opens. A result of 0 or less leaves
// both the name and the id untouched.
void TPokazNapraweForm::sbKntClick() {
    core::TStringMap map;
    map[QStringLiteral("_@LOCATE#")] = DefectTypeId;
    if (PickDefectType(&map, this) <= 0)
        return;
    edUrd->setText(core::GetMapValue(&map, QStringLiteral("NAZWA_URD")));
    DefectTypeId = core::GetMapValue(&map, QStringLiteral("ID"));
}

// The id has to be cleared together with the box, since GatherRecord takes the id and never the
// text shown.
void TPokazNapraweForm::lbtPrzUsClick() {
    edUrd->clear();
    DefectTypeId.clear();
    // The link is removed even where the box showed no name for it.
    m_columns->markChanged(QStringLiteral("fk_urd_nap"));
}

// The same map serves both ways: title, current receiver and list setting go in, and the chosen
// ID_PRA comes out. The card changes only after a result of 1 with a positive id.
void TPokazNapraweForm::btOdebralClick() {
    core::TStringMap map;
    map[QStringLiteral("_@TITLE#")] = QStringLiteral(" Wybierz pracownika ");
    map[QStringLiteral("_@LOCATE#")] = ReceiverId;
    map[QStringLiteral("ZALEZNA")] = QStringLiteral("1");
    if (core::CallModuleService(core::ModuleServices().employees.EmployeeList, 0, &map, this) != 1)
        return;
    const QString id = core::GetMapValue(&map, QStringLiteral("ID_PRA"));
    if (!core::IsPositiveId(id))
        return;
    // A name not read (told): the receiver stays as it was rather than a blank box.
    const core::DatabaseFailureMark failures;
    const QString name = employeeName(id);
    if (failures.failed())
        return;
    // Id and name are replaced together, once both are known, so the box cannot show one employee
    // while another is saved.
    ReceiverId = id;
    edOdebral->setText(name);
}

// Only the id is passed on and the print reads the stored repair, so changes not yet saved do not
// appear on it. The button is hidden on the card of a new repair.
void TPokazNapraweForm::sbDrukujNapraweClick() {
    PrintRepairDetails(RepairId);
}

// The rule works one way: approving also marks the repair as done, while taking the approval back
// leaves the done tick alone.
void TPokazNapraweForm::ckZatwierdzonoClick() {
    if (ckZatwierdzono->isChecked())
        ckWyk->setChecked(true);
}

// The braces fill PerformerRow by position. The day, hour and minute boxes come from the same
// factory, so a swapped pair would still compile; keep this order in step with the struct.
PerformerRow TPokazNapraweForm::performer(int row) const {
    return {edOsoba[row], sbPrac[row], seDO[row],      seGO[row],
            seMO[row],    ckCzPO[row], edKwotaPra[row]};
}

// The id slot travels together with the row's boxes, because the name shown and the id saved for a
// performer have to change as a pair.
void TPokazNapraweForm::PerformerPicked(int row) {
    core::PickPerformer(edOsoba[row], seDO[row], seGO[row], seMO[row], ckCzPO[row],
                        PerformerIds[row], edKwotaPra[row]);
}

// Runs on ticking and unticking alike. The Loading test keeps a record being loaded from altering
// the labour cost just read from it.
void TPokazNapraweForm::PerformerBoxClicked(int row) {
    if (!Loading)
        PerformerTicked(performer(row), edKosztRobocizny);
}

// Fills the parts cost from the parts issued to the repair; a new repair has no id yet, so the
// lookup runs with "0". The failure mark must be created before the lookup, as it has to cover
// that call.
void TPokazNapraweForm::btKosztCzesciClick() {
    const QString id = isNew() ? QStringLiteral("0") : RepairId;
    // A cost not read (told) is no cost of 0: the box keeps what it showed.
    const core::DatabaseFailureMark failures;
    const QString cost = repairs::GetIssuedPartsCost(id, QStringLiteral("N"));
    if (failures.tellIfFailed())
        return;
    edKosztCzesci->setText(core::FormatAmountText(cost));
}

// Works on the current content of the boxes, the read-only media cost among them, and puts the
// result into the total. The list must match the one given to FollowSum in buildCostsTab.
void TPokazNapraweForm::btSumaKosztClick() {
    SumCosts(xedKosztNap, {edKosztCzesci, edKosztRobocizny, edMed, edWartFak});
}

// Previews a stored repair by its id and needs no open card. The row is read here only for the
// machine id, which gives the location to print; the print form loads the rest itself. Both the
// repair and the location have to be set before Layout is asked for.
void PrintRepairDetails(const QString& repairId) {
    core::TStringMap row;
    core::SelectToMap(&row, QStringLiteral(" select * from naprawy where id_nap = ") +
                                QString::number(repairId.toLongLong()) + QLatin1Char(' '));
    TNaprawaPrintForm print;
    print.LoadRepair(repairId);
    print.SetLocation(
        core::CurrentLocationName(core::GetMapValue(&row, QStringLiteral("ID_MAS_NAP"))));
    platform::report::PreviewDocument(print.Layout(), nullptr);
}

}  // namespace repairs
