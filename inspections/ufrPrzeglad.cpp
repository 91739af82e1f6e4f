/*
 * Shows, fills and saves one inspection or overhaul of a machine, a row of the table przeglady.
 * The constructor builds the controls, ties them to columns and sets defaults; LoadRecord then
 * reads a stored row, copies one or starts a blank one, and last tells m_columns that the form is
 * open, so that later edits count as changes. Names shown in read-only boxes have their ids in
 * members (TypeId, MachineRow, FirmRow, PerformerIds, InspectorId, RowMap), and whatever sets a
 * box must set its id too. GatherValues joins controls and members into one set of values, which
 * SaveInspection inserts or updates. Two functions at the end open the dialog for other modules
 * once the module right is checked.
 */
#include "inspections/ufrPrzeglad.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/ContractorServices.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/NotReadText.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppDomain.h"
#include "core/uLogAppText.h"
#include "employees/uLogPracownicy.h"
#include "framework/CostTotal.h"
#include "framework/FormInput.h"
#include "framework/WorkCard.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "inspections/ufrPrzegladCyklEdc.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "platform/ui/Icons.h"

namespace inspections {

namespace {

// These words are button captions and also the stored values of gwarancja_prz. LoadInspection
// compares the column with them exactly, so a new wording would leave rows saved earlier with
// neither button checked. The third word is saved when neither button is checked.
const QString kGwarancyjny = QStringLiteral("gwarancyjny");
const QString kPogwarancyjny = QStringLiteral("pogwarancyjny");
const QString kBrak = QStringLiteral("brak");
// An SQL expression handed to SelectField where other calls give a column name; it joins surname
// and first name with the & operator of the Access dialect.
const QString kEmployeeName = QStringLiteral(" NAZWISKO_PRA & ' ' & IMIE_PRA ");

// Starts with a formatted zero, so a new record has a readable amount in the box before anybody
// types one.
TXEdit* amountEdit(QWidget* parent, const QString& name, int maxLength) {
    TXEdit* edit = NewNumberEdit(parent, name, maxLength, 2);
    edit->setText(core::FormatAmountText(QStringLiteral("0")));
    return edit;
}

platform::ui::TFlatButton* pickButton(QWidget* parent, const QString& name, const QString& hint) {
    return NewIconButton(parent, name, hint,
                         platform::ui::Icon(QStringLiteral("view-list-details")));
}

platform::ui::TFlatButton* textButton(QWidget* parent, const QString& name, const QString& caption,
                                      const QString& hint) {
    return NewCaptionButton(parent, name, caption, hint, QSize(60, 22));
}

// A yes/no column as read: "1", "-1", "True" are true.
bool readsTrue(const QString& text) {
    const QString t = text.trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    // A number other than 0 counts as true: "-1" converts to -1 and gives true, "0" gives false.
    // Empty text and other words fail the conversion, leave ok false and so read as false.
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok && value != 0;
}

QString shortDate(const QDate& date) {
    return date.toString(platform::db::shortDateFormat());
}

// A stored date value as short date text; anything unreadable as it stands.
QString displayDate(const QString& value) {
    // The first ten characters hold year, month and day in ISO form, so a time part behind them is
    // dropped. An empty value is no valid date and comes back empty, which leaves a label blank.
    const QDate date = QDate::fromString(value.left(10), Qt::ISODate);
    return date.isValid() ? shortDate(date) : value;
}

// Tries the short format on the whole text, then ISO on the first ten characters. Text that fits
// neither gives an invalid QDate, not today, and the callers put that into LastDoneDate as it is.
QDate readDate(const QString& text) {
    QDate date = QDate::fromString(text.trimmed(), platform::db::shortDateFormat());
    if (!date.isValid())
        date = QDate::fromString(text.trimmed().left(10), Qt::ISODate);
    return date;
}

}  // namespace

// Leaves the form usable before any record is read. buildForm has to run before bindColumns, which
// takes the control pointers it creates, and the defaults come after both. The record itself is
// read later, in LoadRecord.
TfrPrzeglad::TfrPrzeglad(const QString& id, core::TStringMap* params, QWidget* owner)
    : TxfrEdc(id, params, owner) {
    setObjectName(QStringLiteral("TfrPrzeglad"));
    setWindowTitle(QStringLiteral("Przegląd"));
    buildForm();
    bindColumns();
    // "0" stands for no employee in a row, the same value FillFromRequest writes for a name it
    // can't match.
    PerformerIds.fill(QStringLiteral("0"));

    const QDate today = platform::clock::Today();
    dtpNastepnyPrzeglad->setPickerDate(today);
    dtpZatrzymanie->setPickerDate(today);
    LastDoneDate = today;

    // The contractor with the lowest id is the default firm. The answer holds the selected columns
    // in their order, and its last entry tells whether the row was read.
    const QStringList firm = core::DMMaszyny->DoSelect(
        QStringLiteral("select id_knt, nazwa_knt, opis_knt from kontrahenci where id_knt = "
                       "(select min(id_knt) from kontrahenci) "));
    FirmRow = firm;
    // value() gives an empty string for an index out of range, so an empty answer, asked for entry
    // -1, lands in the error branch instead of failing.
    if (firm.value(firm.size() - 1) != QLatin1String("1")) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie mogę odnaleźć firmy wykonujacej przeglad!"));
        // FirmRow keeps one shape throughout: id, name, description, status. Without a firm the id
        // stays empty, and GatherValues takes the firm's id from that first entry.
        FirmRow = {QString(), QString(), QString(), QStringLiteral("CANCEL")};
    } else {
        FirmRow = {firm.value(0), firm.value(1), firm.value(2), QStringLiteral("OK")};
        edFirma->setText(firm.value(1));
    }
    // The defaults below hold also without a contractor row.
    dtpDataWyk->setPickerDate(today);
    dtpDataWyk->hide();
    // "0" means no request; LoadRecord tests for exactly this text before it looks for one.
    RequestId = QStringLiteral("0");
    // The system employee not read throws, as the firm's read above: no editor on a blank.
    RowMap[QStringLiteral("ID_PRAODB_PRZ")] = core::ReadSystemEmployeeId();
    // The box shows only the name. The id that gets saved stays in RowMap, where GatherValues
    // reads it and btOdebralClick replaces it.
    edOdebral->setText(core::SelectField(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"),
                                         RowMap[QStringLiteral("ID_PRAODB_PRZ")], kEmployeeName));
    core::ShowLastChange(paZmiany, nullptr);
    // The prefix goes in front of whatever text the call above left in the label, so the two
    // statements can't change places.
    paZmiany->setText(QStringLiteral("Ostatnie zmiany: ") + paZmiany->text());
    const int costs = pcDetails->indexOf(tsKoszty);
    // Without the right "S" the tab is hidden, but its controls still exist: LoadInspection fills
    // them and GatherValues reads them as for any other user.
    pcDetails->setTabVisible(costs, HasRight(QStringLiteral("S")));
    pcDetails->setCurrentWidget(tsWykonawcy);
}

// Lays the upper part out on one grid with a running row counter, then builds the tabs, and
// connects the signals of the upper part last, when the controls their handlers touch exist. A
// field put in between needs its own step of the row counter, or it shares cells with the next
// one.
void TfrPrzeglad::buildForm() {
    auto* grid = new QGridLayout(paClient);
    grid->setContentsMargins(8, 6, 8, 4);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    int row = 0;
    const auto caption = [this](const QString& text) { return new QLabel(text, paClient); };
    // Adds one caption with its field and moves to the next row. With a second widget, usually a
    // pick button, the two share a box in which the first one takes the spare width.
    const auto line = [&](const QString& text, QWidget* a, QWidget* b = nullptr) {
        grid->addWidget(caption(text), row, 0);
        if (b) {
            auto* box = new QHBoxLayout;
            box->addWidget(a, 1);
            box->addWidget(b);
            grid->addLayout(box, row, 1, 1, 3);
        } else {
            grid->addWidget(a, row, 1, 1, 3);
        }
        ++row;
    };

    edTypPrzegladu = NewTextEdit(paClient, QStringLiteral("edTypPrzegladu"), 0);
    edTypPrzegladu->setReadOnly(true);
    sbSzukajTypuPrzegladu = pickButton(paClient, QStringLiteral("sbSzukajTypuPrzegladu"),
                                       QStringLiteral("Szukaj Typu Przegladu"));
    line(QStringLiteral("Typ: "), edTypPrzegladu, sbSzukajTypuPrzegladu);
    edMaszyna = NewTextEdit(paClient, QStringLiteral("edMaszyna"), 0);
    edMaszyna->setReadOnly(true);
    edMaszyna->setMinimumWidth(320);
    sbSzukajMaszyny =
        pickButton(paClient, QStringLiteral("sbSzukajMaszyny"), QStringLiteral("Szukaj Maszyny"));
    line(QStringLiteral("Maszyna/Osprzęt:"), edMaszyna, sbSzukajMaszyny);

    auto* kind = new QHBoxLayout;
    rbPrzeglad = new QRadioButton(QStringLiteral("Przegląd"), paClient);
    rbPrzeglad->setObjectName(QStringLiteral("rbPrzeglad"));
    rbRemont = new QRadioButton(QStringLiteral("Remont"), paClient);
    rbRemont->setObjectName(QStringLiteral("rbRemont"));
    // The four radio buttons of the form share paClient as parent, and Qt makes ungrouped buttons
    // of one parent exclude each other. This group takes the inspection/overhaul pair out of that,
    // so choosing a warranty button doesn't clear the kind. The warranty pair is left to exclude
    // each other through the parent.
    auto* kindGroup = new QButtonGroup(this);
    kindGroup->addButton(rbPrzeglad);
    kindGroup->addButton(rbRemont);
    // A new record starts as an inspection. ClearFields doesn't touch this pair, so the choice
    // made here stands until a row is read or the user changes it.
    rbPrzeglad->setChecked(true);
    kind->addWidget(rbPrzeglad);
    kind->addWidget(rbRemont);
    kind->addStretch(1);
    grid->addLayout(kind, row++, 1, 1, 3);
    laZgl = new QLabel(paClient);
    laZgl->setObjectName(QStringLiteral("laZgl"));
    laZgl->hide();
    laCykl = new QLabel(paClient);
    laCykl->setObjectName(QStringLiteral("laCykl"));
    laCykl->hide();
    // Each note has a full row of its own. A hidden widget takes no height in a Qt layout, so the
    // rows stay closed until LoadRecord shows the request note or ShowSeriesSource the series
    // note.
    for (QLabel* note : {laZgl, laCykl}) {
        QFont bold = note->font();
        bold.setBold(true);
        note->setFont(bold);
        grid->addWidget(note, row++, 0, 1, 4);
    }
    laDataOst = new QLabel(paClient);
    laDataOst->setObjectName(QStringLiteral("laDataOst"));
    line(QStringLiteral("Data ostatniego przeglądu/remontu:"), laDataOst);
    laDataPoprz = new QLabel(paClient);
    laDataPoprz->setObjectName(QStringLiteral("laDataPoprz"));
    line(QStringLiteral("Data poprzedniego przeglądu/remontu:"), laDataPoprz);
    dtpNastepnyPrzeglad = new TXDateTimePicker(paClient);
    dtpNastepnyPrzeglad->setObjectName(QStringLiteral("dtpNastepnyPrzeglad"));
    line(QStringLiteral("Planowana data przeglądu/remontu:"), dtpNastepnyPrzeglad);

    laPrzypomnij = caption(QStringLiteral("Przypomnij: "));
    spDni = new StoredSpinBox(paClient);
    spDni->setObjectName(QStringLiteral("spDni"));
    spDni->setRange(0, 999);
    laDniWczesniej = new QLabel(QStringLiteral("dni wcześniej"), paClient);
    grid->addWidget(laPrzypomnij, row, 0);
    auto* reminder = new QHBoxLayout;
    reminder->addWidget(spDni);
    reminder->addWidget(laDniWczesniej);
    reminder->addStretch(1);
    grid->addLayout(reminder, row++, 1, 1, 3);

    dtpZatrzymanie = new TXDateTimePicker(paClient);
    dtpZatrzymanie->setObjectName(QStringLiteral("dtpZatrzymanie"));
    line(QStringLiteral("Data zatrzymania: "), dtpZatrzymanie);
    ckDopuszczenie = new QCheckBox(QStringLiteral("Tak"), paClient);
    ckDopuszczenie->setObjectName(QStringLiteral("ckDopuszczenie"));
    line(QStringLiteral("Dopuszczenie do dalszej eksploatacji:"), ckDopuszczenie);

    rbGwarancyjny = new QRadioButton(kGwarancyjny, paClient);
    rbGwarancyjny->setObjectName(QStringLiteral("rbGwarancyjny"));
    rbPogwarancyjny = new QRadioButton(kPogwarancyjny, paClient);
    rbPogwarancyjny->setObjectName(QStringLiteral("rbPogwarancyjny"));
    auto* warranty = new QHBoxLayout;
    warranty->addWidget(rbGwarancyjny);
    warranty->addWidget(rbPogwarancyjny);
    warranty->addStretch(1);
    grid->addWidget(caption(QStringLiteral("Przegląd: ")), row, 0);
    grid->addLayout(warranty, row++, 1, 1, 3);

    ckWyk = new QCheckBox(paClient);
    ckWyk->setObjectName(QStringLiteral("ckWyk"));
    dtpDataWyk = new TXDateTimePicker(paClient);
    dtpDataWyk->setObjectName(QStringLiteral("dtpDataWyk"));
    ckZatwierdzono = new QCheckBox(QStringLiteral("Zatwierdzono"), paClient);
    ckZatwierdzono->setObjectName(QStringLiteral("ckZatwierdzono"));
    auto* done = new QHBoxLayout;
    done->addWidget(ckWyk);
    done->addWidget(dtpDataWyk);
    done->addStretch(1);
    done->addWidget(ckZatwierdzono);
    grid->addWidget(caption(QStringLiteral("Wykonano:")), row, 0);
    grid->addLayout(done, row++, 1, 1, 3);

    edOdebral = NewTextEdit(paClient, QStringLiteral("edOdebral"), 0);
    edOdebral->setReadOnly(true);
    btOdebral =
        pickButton(paClient, QStringLiteral("btOdebral"), QStringLiteral("Wybierz pracownika"));
    line(QStringLiteral("Pracownik odbierający: "), edOdebral, btOdebral);
    edStanLicznika = NewTextEdit(paClient, QStringLiteral("edStanLicznika"), 9);
    edStanLicznika->SetNumbersOnly(true);
    line(QStringLiteral("Stan licznika: "), edStanLicznika);
    grid->setColumnStretch(1, 1);

    // The tabs below.
    tsKoszty = buildCostsTab();
    // Comes after the costs tab on purpose: the performers' time boxes are connected to
    // TimesChanged, which reads the duration and downtime boxes of the costs tab, and a
    // performer's tick is handed the labour cost box there.
    tsWykonawcy = buildPerformersTab();
    pcDetails->addTab(tsKoszty, QStringLiteral("Koszty"));
    pcDetails->addTab(tsWykonawcy, QStringLiteral("Wykonawcy"));
    meZakres = NewLongTextEdit(QStringLiteral("meZakres"), false);
    mePrace = NewLongTextEdit(QStringLiteral("mePrace"), false);
    memoUwagi = NewLongTextEdit(QStringLiteral("memoUwagi"), false);
    meNaprawy = NewLongTextEdit(QStringLiteral("meNaprawy"), false);
    for (QPlainTextEdit* text : {meZakres, mePrace, memoUwagi, meNaprawy})
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pcDetails->addTab(meZakres, QStringLiteral("Zakres"));
    pcDetails->addTab(mePrace, QStringLiteral("Wykonane prace"));
    pcDetails->addTab(memoUwagi, QStringLiteral("Zlecenia"));
    pcDetails->addTab(meNaprawy, QStringLiteral("Wymagane naprawy"));
    pcDetails->show();
    paDetIn->show();

    paZmiany = new QLabel(this);
    paZmiany->setObjectName(QStringLiteral("paZmiany"));
    paZmiany->setContentsMargins(6, 2, 6, 2);
    // Places the label just before the last item of the form's own layout. With another kind of
    // layout the cast gives null, and the label would remain a child of the form that no layout
    // positions.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(box->count() - 1, paZmiany);

    sbCyklicznie = pnlOkAnuluj->addButton(QStringLiteral("sbCyklicznie"),
                                          QStringLiteral("&Zatwierdź jako cykliczne"), QIcon(),
                                          QSize(170, 30));
    sbCyklicznie->setFont(sbOK->font());
    sbCyklicznie->setTextColor(Qt::white);

    // Key filters of the free texts.
    for (TXEdit* edit : {edFirma, edUdt, edNrFaktury})
        core::Connect(edit, &TXEdit::OnKeyPress, this,
                      [](QChar& key) { key = core::FilterKey(key); });

    core::Connect(sbSzukajTypuPrzegladu, &QAbstractButton::clicked, this,
                  &TfrPrzeglad::sbSzukajTypuPrzegladuClick);
    core::Connect(sbSzukajMaszyny, &QAbstractButton::clicked, this,
                  &TfrPrzeglad::sbSzukajMaszynyClick);
    core::Connect(btOdebral, &QAbstractButton::clicked, this, &TfrPrzeglad::btOdebralClick);
    core::Connect(ckWyk, &QCheckBox::toggled, this, &TfrPrzeglad::ckWykClick);
    // The signal is toggled, not clicked, so setChecked from code runs the handler as well.
    // LoadInspection has to reckon with that: ticking this box for an approved row also ticks
    // ckWyk.
    core::Connect(ckZatwierdzono, &QCheckBox::toggled, this, &TfrPrzeglad::ckZatwierdzonoClick);
    core::Connect(sbCyklicznie, &QAbstractButton::clicked, this, &TfrPrzeglad::sbCyklicznieClick);
    // The planned date is the upper limit for the "previous inspection" label, so the label has to
    // be read again when it changes.
    core::Connect(dtpNastepnyPrzeglad, &TXDateTimePicker::dateChanged, this,
                  &TfrPrzeglad::ReminderChanged);
    core::Connect(spDni, qOverload<int>(&QSpinBox::valueChanged), this,
                  &TfrPrzeglad::ReminderChanged);
    core::Connect(dtpZatrzymanie, &TXDateTimePicker::dateChanged, this,
                  &TfrPrzeglad::ReminderChanged);
    // Within the smallest screen less its task bar; the long texts' boxes take what is left.
    resize(640, 680);
}

// Tells m_columns which controls stand for which column; its changes() go to UpdateInspection at
// saving. A new control for a stored column needs a line here, one in LoadInspection and one in
// GatherValues. The media cost has no line because it isn't saved with the inspection.
void TfrPrzeglad::bindColumns() {
    m_columns = new core::CardColumns(this);
    const auto bind = [this](const QString& column, std::initializer_list<QWidget*> controls) {
        m_columns->bind(column, controls);
    };
    // An id comes with the name its picker shows; a duration with its days, hours and minutes;
    // the done date with its tick; a choice of two with both its buttons.
    bind(QStringLiteral("id_mas_prz"), {edMaszyna});
    bind(QStringLiteral("id_tprz_prz"), {edTypPrzegladu});
    bind(QStringLiteral("fk_knt"), {edFirma});
    bind(QStringLiteral("ID_UDTKNT_PRZ"), {edUdt});
    bind(QStringLiteral("ID_PRAODB_PRZ"), {edOdebral});
    bind(QStringLiteral("data_nastepnego_prz"), {dtpNastepnyPrzeglad});
    bind(QStringLiteral("data_zatrzymania_prz"), {dtpZatrzymanie});
    bind(QStringLiteral("data_wyk_prz"), {ckWyk, dtpDataWyk});
    bind(QStringLiteral("zatwierdzono_prz"), {ckZatwierdzono});
    bind(QStringLiteral("dopuszczenie_prz"), {ckDopuszczenie});
    bind(QStringLiteral("gwarancja_prz"), {rbGwarancyjny, rbPogwarancyjny});
    bind(QStringLiteral("remont_prz"), {rbPrzeglad, rbRemont});
    bind(QStringLiteral("STAN_LICZNIKA_PRZ"), {edStanLicznika});
    bind(QStringLiteral("uwagi_prz"), {memoUwagi});
    bind(QStringLiteral("zakres_prz"), {meZakres});
    bind(QStringLiteral("wykonane_prace_prz"), {mePrace});
    bind(QStringLiteral("wymagane_naprawy_prz"), {meNaprawy});
    bind(QStringLiteral("czas_prz"), {seD, seG, seM});
    bind(QStringLiteral("czas_pos_prz"), {seDp, seGp, seMp});
    bind(QStringLiteral("koszt_czesci_prz"), {edKosztCzesci});
    bind(QStringLiteral("koszt_rob_prz"), {edKosztRobocizny});
    bind(QStringLiteral("KOSZT_FAK_PRZ"), {edWartFak});
    bind(QStringLiteral("koszt_prz"), {xedKosztPrz});
    bind(QStringLiteral("koszt_waluta_prz"), {xedKosztWaluta});
    bind(QStringLiteral("waluta_prz"), {xcbWaluta});
    bind(QStringLiteral("nr_faktury_prz"), {edNrFaktury});
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        // Only the first name column lacks a number. For i = 0, n is "1" and the columns are
        // wykonawca_prz, ID_WYK1_PRZ and czas_wykonawca1_prz; for i = 1 they are wykonawca2_prz,
        // ID_WYK2_PRZ and czas_wykonawca2_prz.
        bind(i == 0 ? QStringLiteral("wykonawca_prz") : "wykonawca" + n + "_prz", {edWyk[i]});
        bind("ID_WYK" + n + "_PRZ", {edWyk[i]});
        bind("czas_wykonawca" + n + "_prz", {seDO[i], seGO[i], seMO[i]});
        bind("dolicz_czas_wykonawca" + n + "_prz", {ckCzPO[i]});
        bind("KWOTAPRA" + n + "_PRZ", {edKwotaPra[i]});
    }
}

// Builds the tab with the firm, five performers and the inspector. The grid rows are fixed: 0 the
// firm, 1 the headings, 2 to 6 the performers, 7 the inspector, 8 the empty stretch. A sixth
// performer would fall on row 7, so the numbers below the loop have to move with the loop's limit.
QWidget* TfrPrzeglad::buildPerformersTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsWykonawcy"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(3);
    edFirma = NewTextEdit(page, QStringLiteral("edFirma"), 0);
    edFirma->setEnabled(false);
    edFirma->setMinimumWidth(200);
    sbFirmaSerwList = pickButton(page, QStringLiteral("sbFirmaSerwList"),
                                 QStringLiteral("Wybierz firmę serwisującą"));
    grid->addWidget(new QLabel(QStringLiteral("Firma:"), page), 0, 0);
    grid->addWidget(edFirma, 0, 1);
    grid->addWidget(sbFirmaSerwList, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("WYKONAWCY"), page), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("CZAS PRACY (dni, godziny, minuty)"), page), 1, 3, 1,
                    3);
    grid->addWidget(new QLabel(QStringLiteral("Stawka wynagodzenia"), page), 1, 7);
    const QString rows[5] = {QStringLiteral(" I:"), QStringLiteral("II:"), QStringLiteral("III:"),
                             QStringLiteral(" IV:"), QStringLiteral(" V:")};
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        edWyk[i] = NewTextEdit(page, i == 0 ? QStringLiteral("editWykonawca") : "edWyk" + n, 100);
        // The name can't be typed, because the employee's id in PerformerIds has to change along
        // with it; the pick button beside it does both.
        edWyk[i]->setEnabled(false);
        edWyk[i]->setMinimumWidth(200);
        sbWyk[i] = pickButton(page, i == 0 ? QStringLiteral("sbWybPracownik") : "sbWyk" + n,
                              QStringLiteral("Wybierz pracownika"));
        seDO[i] = NewTimeEdit(page, "seDO" + n, 3);
        seGO[i] = NewTimeEdit(page, "seGO" + n, 2);
        seMO[i] = NewTimeEdit(page, "seMO" + n, 2);
        ckCzPO[i] = NewLabourBox(page, n);
        edKwotaPra[i] = amountEdit(page, "edKwotaPra" + n, 12);
        edKwotaPra[i]->setFixedWidth(80);
        // performer(i) collects the pointers of this row, so it may be called only when all the
        // controls of the row have been created.
        LayOutPerformerRow(grid, i + 2, rows[i], performer(i));
        // No performer is chosen yet, so the times, the tick and the amount start locked.
        // LoadInspection sets them anew once the names are in.
        core::SetPerformerTimeEnabled(false, seDO[i], seGO[i], seMO[i], ckCzPO[i], edKwotaPra[i]);
        // i is captured by value, so each button keeps its own row number after the loop has
        // ended.
        core::Connect(sbWyk[i], &QAbstractButton::clicked, this, [this, i] { PerformerPicked(i); });
        core::Connect(ckCzPO[i], &QCheckBox::toggled, this, [this, i] { PerformerBoxClicked(i); });
        for (TXEdit* time : {seDO[i], seGO[i], seMO[i]})
            core::Connect(time, &QLineEdit::textChanged, this, &TfrPrzeglad::TimesChanged);
    }
    edUdt = NewTextEdit(page, QStringLiteral("edUdt"), 0);
    edUdt->setReadOnly(true);
    sbInspektor =
        pickButton(page, QStringLiteral("sbInspektor"), QStringLiteral("Wybierz inspektora UDT"));
    grid->addWidget(new QLabel(QStringLiteral("Inspektor UDT: "), page), 7, 0);
    grid->addWidget(edUdt, 7, 1);
    grid->addWidget(sbInspektor, 7, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(8, 1);
    core::Connect(sbFirmaSerwList, &QAbstractButton::clicked, this,
                  &TfrPrzeglad::sbFirmaSerwListClick);
    core::Connect(sbInspektor, &QAbstractButton::clicked, this, &TfrPrzeglad::sbInspektorClick);
    return page;
}

// Builds the tab with the duration, the downtime and the costs. All boxes are created before the
// connections at the end, since the handlers read several of them at once.
QWidget* TfrPrzeglad::buildCostsTab() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsKoszty"));
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setVerticalSpacing(3);
    int row = 0;
    // The three pointers are passed by reference, so the lambda both creates the boxes and stores
    // them in the members named by the caller. The suffix tells the two sets apart: empty gives
    // "seD", "p" gives "seDp".
    const auto times = [&](const QString& text, TXEdit*& d, TXEdit*& g, TXEdit*& m,
                           const QString& suffix, QWidget* extra) {
        d = NewTimeEdit(page, "seD" + suffix, 3);
        g = NewTimeEdit(page, "seG" + suffix, 2);
        m = NewTimeEdit(page, "seM" + suffix, 2);
        auto* box = new QHBoxLayout;
        box->addWidget(d);
        box->addWidget(g);
        box->addWidget(m);
        box->addWidget(new QLabel(QStringLiteral("(dób, godzin, minut)"), page));
        if (extra)
            box->addWidget(extra);
        box->addStretch(1);
        grid->addWidget(new QLabel(text, page), row, 0);
        grid->addLayout(box, row++, 1, 1, 3);
    };
    times(QStringLiteral("Czas Przeglądu/Remontu:"), seD, seG, seM, QString(), nullptr);
    sbInfoCzasPrzestoju = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStringLiteral("dialog-information")), page);
    sbInfoCzasPrzestoju->setObjectName(QStringLiteral("sbInfoCzasPrzestoju"));
    sbInfoCzasPrzestoju->setToolTip(QStringLiteral("Informacje o czasie przestoju"));
    times(QStringLiteral("Czas Przestoju:"), seDp, seGp, seMp, QStringLiteral("p"),
          sbInfoCzasPrzestoju);
    const auto amount = [&](const QString& text, TXEdit* edit, QWidget* extra) {
        AddAmountRow(grid, row, text, edit, extra);
    };
    edKosztCzesci = amountEdit(page, QStringLiteral("edKosztCzesci"), 12);
    btKosztCzesci = textButton(page, QStringLiteral("btKosztCzesci"), QStringLiteral("Oblicz"),
                               QStringLiteral("Oblicz na podstawie użytych części"));
    amount(QStringLiteral("Koszt Części:"), edKosztCzesci, btKosztCzesci);
    edKosztRobocizny = amountEdit(page, QStringLiteral("edKosztRobocizny"), 12);
    amount(QStringLiteral("Koszt Robocizny:"), edKosztRobocizny, nullptr);
    edWartFak = amountEdit(page, QStringLiteral("edWartFak"), 12);
    amount(QStringLiteral("Wartość faktury zewn.:"), edWartFak, nullptr);
    // Read-only, because the amount is the sum of the media rows that LoadInspection reads. It
    // counts in the total but isn't part of the gathered values.
    edMed = NewTextEdit(page, QStringLiteral("edMed"), 0);
    edMed->setReadOnly(true);
    edMed->setText(core::FormatAmountText(QStringLiteral("0")));
    amount(QStringLiteral("Koszt mediów:"), edMed, nullptr);
    xedKosztPrz = amountEdit(page, QStringLiteral("xedKosztPrz"), 11);
    // The total is treated apart from the other amounts here; if it is empty at saving,
    // SaveInspection hands it to ZeroIfEmpty.
    xedKosztPrz->SetFillIfEmpty(false);
    sbKosztSuma = textButton(page, QStringLiteral("sbKosztSuma"), QStringLiteral("Suma"),
                             QStringLiteral("Sumuj koszty części i robocizny"));
    amount(QStringLiteral("Łączny koszt:"), xedKosztPrz, sbKosztSuma);
    xedKosztWaluta = amountEdit(page, QStringLiteral("xedKosztWaluta"), 11);
    xcbWaluta = AddForeignAmountRow(grid, row, xedKosztWaluta);
    xcbWaluta->setCurrentText(QStringLiteral("EUR"));
    edNrFaktury = NewTextEdit(page, QStringLiteral("edNrFaktury"), 100);
    grid->addWidget(new QLabel(QStringLiteral("Numer Faktury:"), page), row, 0);
    grid->addWidget(edNrFaktury, row++, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(row, 1);
    // Only the duration boxes are connected, not those of the downtime. TimesChanged writes the
    // downtime, so it doesn't set itself off again, and a shorter downtime typed by the user
    // stands until one of the connected boxes changes.
    for (TXEdit* time : {seD, seG, seM})
        core::Connect(time, &QLineEdit::textChanged, this, &TfrPrzeglad::TimesChanged);
    core::Connect(sbInfoCzasPrzestoju, &QAbstractButton::clicked, this,
                  [] { core::ShowDowntimeHint(); });
    core::Connect(btKosztCzesci, &QAbstractButton::clicked, this, &TfrPrzeglad::btKosztCzesciClick);
    core::Connect(sbKosztSuma, &QAbstractButton::clicked, this, &TfrPrzeglad::SumCosts);
    // The same four boxes are listed in the member SumCosts. A new part of the total has to go
    // into both lists, or the total would follow other boxes than it adds up.
    FollowSum(this, xedKosztPrz, {edKosztCzesci, edKosztRobocizny, edMed, edWartFak}, sbKosztSuma,
              [this] { SumCosts(); });
    return page;
}

// Sets the table, its key and both window titles. LoadRecord chooses between the titles and uses
// the one for new records for a copy too.
int TfrPrzeglad::Prepare() {
    TableName = QStringLiteral("PRZEGLADY");
    KeyField = QStringLiteral("ID_PRZ");
    TitleNew = QStringLiteral("Dodaj Przegląd / Remont");
    TitleEdit = QStringLiteral("Szczegóły Przeglądu / Remontu");
    return 1;
}

int TfrPrzeglad::SetControls() {
    // The values live in the controls and members; the data library saves them.
    return 1;
}

// Takes one of three ways: a copy of another inspection, a new one, or a stored one. A copy is
// finished within its own branch. The other two go on to the request note, a machine fixed by the
// caller, the date labels and the lock for line inspections, in an order where later steps use or
// override what earlier ones set.
int TfrPrzeglad::LoadRecord() {
    // What the record's reading sets in the controls is no change.
    const StoredValue::LoadScope load;
    const QString copyFrom = core::PeekMapValue(Params, QStringLiteral("_@KOPIA#"));
    // A copy needs both a new record and a positive source id in the map. With an id such as "0"
    // or none at all, the form opens as an ordinary new inspection.
    m_copy = IsNew && core::IsPositiveId(copyFrom) == 1;
    if (m_copy) {
        // A copy keeps every loaded value, the request and the performers included.
        RecordId = copyFrom;
        LoadInspection();
        // RecordId names the source only while LoadInspection reads it. Back at "0", it makes
        // SaveInspection insert a new row; left as it was, saving would overwrite the source.
        RecordId = QStringLiteral("0");
        setWindowTitle(TitleNew);
        // Runs after RecordId is "0" again, so the source itself isn't left out of the search for
        // the previous inspection. The map's ID_ZGL and ID_MAS play no part in a copy.
        ReminderChanged();
        m_columns->opened(true);
        return 1;
    }
    RecordId = IsNew ? QStringLiteral("0") : Id;
    const QString request = core::PeekMapValue(Params, QStringLiteral("ID_ZGL")).trimmed();
    // The request of the map matters for a new record. For a stored one LoadInspection replaces
    // RequestId with the row's own ID_ZGL_PRZ.
    if (Params)
        RequestId = request.isEmpty() ? QStringLiteral("0") : request;
    // A machine id given by the caller fixes the machine: further down it is shown and the button
    // for choosing another is hidden.
    m_fixedMachineId = core::PeekMapValue(Params, QStringLiteral("ID_MAS")).trimmed();
    if (IsNew) {
        setWindowTitle(TitleNew);
        ClearFields();
        // Has to follow ClearFields, which sets LastDoneDate to today.
        LastDoneDate = readDate(LastDoneDateBefore(m_fixedMachineId, QString()));
        core::TStringMap type;
        core::SelectToMap(&type, QStringLiteral(" select * from typprzegladu where id_tprz = ") +
                                     TypeId + QStringLiteral("  "));
        edTypPrzegladu->setText(core::PeekMapValue(&type, QStringLiteral("NAZWA_TPRZ")));
        // Sets the machine from the request. A machine fixed by the caller is read further down
        // and so wins over it.
        if (RequestId != QLatin1String("0"))
            FillFromRequest(RequestId);
    } else {
        setWindowTitle(TitleEdit);
        // The row as stored, read before the editor's own reads: what the save compares with.
        OpenedRow.clear();
        core::SelectToMap(&OpenedRow,
                          QStringLiteral(" select * from przeglady where id_prz = ") + RecordId);
        m_columns->remember(QStringLiteral("przeglady"), QStringLiteral("id_prz"), RecordId,
                            OpenedRow);
        LoadInspection();
        ShowSeriesSource(RecordId);
        core::ShowLastChange(paZmiany, &OpenedRow);
    }

    // By now RequestId comes from the map for a new record and from the row for a stored one.
    // Empty text isn't "0" but fails the positive-id test, so it hides the note as well.
    if (RequestId == QLatin1String("0") || core::IsPositiveId(RequestId) != 1) {
        laZgl->hide();
    } else if (core::SelectToMap(
                   &RequestRow,
                   QStringLiteral(" select * from ZGLOSZENIE where ID_ZGL = ") + RequestId) == 1) {
        // The request already names the machine, so another one can't be picked.
        sbSzukajMaszyny->hide();
        laZgl->setText(QStringLiteral(" Na podstawie zgłoszenia nr ") +
                       core::PeekMapValue(&RequestRow, QStringLiteral("NR_ZGLOSZENIA_ZGL")));
        laZgl->show();
    } else {
        // The id looked right but no such request was read. Put back to "0", it isn't saved as a
        // link to a request.
        RequestId = QStringLiteral("0");
        laZgl->hide();
    }

    if (core::IsPositiveId(m_fixedMachineId) == 1) {
        const QStringList machine = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_mas, nazwa_mas, opis_mas FROM maszyny WHERE id_mas = ") +
            m_fixedMachineId);
        if (machine.value(machine.size() - 1) == QLatin1String("1")) {
            MachineRow = {machine.value(0), machine.value(1), machine.value(2),
                          QStringLiteral("1")};
            edMaszyna->setText(machine.value(1));
            sbSzukajMaszyny->hide();
        }
        // Only a new record takes its counter reading from the machine, and only when REJCZAS_MAS
        // is true; SUMA_REJ is then the starting value. A stored inspection keeps the reading from
        // its own row.
        if (IsNew) {
            core::TStringMap registered;
            if (core::SelectToMap(
                    &registered,
                    QStringLiteral(" SELECT REJCZAS_MAS FROM MASZYNY WHERE ID_MAS = ") +
                        m_fixedMachineId) == 1 &&
                readsTrue(core::PeekMapValue(&registered, QStringLiteral("REJCZAS_MAS")))) {
                core::TStringMap sum;
                if (core::SelectToMap(&sum, QStringLiteral(" SELECT SUMA_REJ FROM qMasMaszyny "
                                                           "WHERE ID_MAS = ") +
                                                m_fixedMachineId) == 1)
                    edStanLicznika->ShowStoredValue(
                        core::PeekMapValue(&sum, QStringLiteral("SUMA_REJ")));
            }
        }
    }
    // Uses the machine, RecordId and the planned date, so it waits until all the branches above
    // have settled them.
    ShowInspectionDates();
    // Has to come after LoadInspection, for two reasons: LineInspectionId is read there, and
    // ckWykClick may enable the done date there, which this call must be able to disable again.
    LockLineInspection();
    // From here on, what a control is given is a change of its column.
    m_columns->opened(IsNew);
    return 1;
}

// Empties what a new inspection starts without. LoadInspection also calls it when the row can't be
// read, so that no half-known record stays on the form.
void TfrPrzeglad::ClearFields() {
    const QDate today = platform::clock::Today();
    LastDoneDate = today;
    dtpNastepnyPrzeglad->setPickerDate(today);
    dtpZatrzymanie->setPickerDate(today);
    for (QLineEdit* edit :
         {static_cast<QLineEdit*>(edWyk[0]), static_cast<QLineEdit*>(edMaszyna),
          static_cast<QLineEdit*>(edFirma), static_cast<QLineEdit*>(edTypPrzegladu)})
        edit->clear();
    for (QPlainTextEdit* text : {meZakres, mePrace, memoUwagi, meNaprawy})
        text->clear();
    ckDopuszczenie->setChecked(false);
    // Qt refuses to uncheck the checked button of an exclusive set. Exclusivity is therefore
    // switched off for the moment, or a warranty choice could never be cleared back to neither.
    for (QRadioButton* button : {rbGwarancyjny, rbPogwarancyjny}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

// Reads the row named by RecordId into the controls and members; LoadRecord uses it for a stored
// inspection and for the source of a copy. A firm, type or machine that can't be found ends the
// reading at that point with a message and false. Code added below such a lookup doesn't run for
// those rows.
bool TfrPrzeglad::LoadInspection() {
    // What the record's reading sets in the controls is no change.
    const StoredValue::LoadScope load;
    const QString id = RecordId;
    core::TStringMap row;
    // The id is joined into the SQL text, so it is tested before the query is built. A bad id and
    // a row not found end in the same warning.
    if (core::IsPositiveId(id) != 1 ||
        core::SelectToMap(&row, QStringLiteral(" select * from przeglady where id_prz = ") + id +
                                    QStringLiteral(" ")) != 1) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Nie mogę odczytać danych o przeglądzie z bazy!"));
        ClearFields();
        return false;
    }
    // Replaces the whole map, including the receiver that the constructor put in as default.
    // GatherValues takes the receiver from here.
    RowMap = row;
    const auto value = [&row](const char* key) {
        // The keys are put into upper case for the lookup, so the calls below may write column
        // names either way.
        return core::PeekMapValue(&row, QString::fromLatin1(key).toUpper());
    };
    core::SetDatePickerValue(dtpNastepnyPrzeglad, value("data_nastepnego_prz"));
    edWyk[0]->setText(value("wykonawca_prz"));
    // uwagi_prz is the text under the tab "Zlecenia", and GatherValues passes it on as Orders.
    memoUwagi->setPlainText(value("uwagi_prz"));
    meZakres->setPlainText(value("zakres_prz"));
    mePrace->setPlainText(value("wykonane_prace_prz"));
    // This column holds a word, not a yes/no value: "TAK" in either case ticks the box, anything
    // else leaves it clear. readsTrue wouldn't recognise that word.
    ckDopuszczenie->setChecked(value("dopuszczenie_prz").toUpper() == QLatin1String("TAK"));
    ckZatwierdzono->setChecked(readsTrue(value("zatwierdzono_prz")));
    meNaprawy->setPlainText(value("wymagane_naprawy_prz"));
    rbGwarancyjny->setChecked(value("gwarancja_prz") == kGwarancyjny);
    rbPogwarancyjny->setChecked(value("gwarancja_prz") == kPogwarancyjny);
    LastDoneDate = readDate(
        LastDoneDateBefore(value("id_mas_prz"), displayDate(value("data_nastepnego_prz"))));

    // An id that is missing or not positive is asked for as 0, which keeps the SQL complete;
    // unless a row 0 exists, this leads to the message below. The type and the machine are looked
    // up in the same way.
    const QStringList firm = core::DMMaszyny->DoSelect(
        QStringLiteral("select id_knt, nazwa_knt, opis_knt from kontrahenci where id_knt = ") +
        (core::IsPositiveId(value("fk_knt")) == 1 ? value("fk_knt") : QStringLiteral("0")) +
        QStringLiteral(" "));
    if (firm.value(firm.size() - 1) != QLatin1String("1")) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie mogę odnaleźć firmy wykonujacej przeglad!"));
        return false;
    }
    FirmRow = {firm.value(0), firm.value(1), firm.value(2), QStringLiteral("OK")};
    edFirma->setText(firm.value(1));
    // Writing these boxes sets off TimesChanged, which may raise the downtime to the duration. The
    // stored downtime is written a few lines further down, over that value.
    core::MinutesToEdits(seD, seG, seM, value("czas_prz"));
    // The amounts are saved as read until the clerk changes them.
    for (const auto& [box, key] :
         {std::pair{xedKosztPrz, "koszt_prz"}, std::pair{xedKosztWaluta, "koszt_waluta_prz"},
          std::pair{edKosztCzesci, "koszt_czesci_prz"},
          std::pair{edKosztRobocizny, "koszt_rob_prz"}})
        box->ShowStoredValue(value(key), core::FormatAmountText(value(key)));
    edNrFaktury->setText(value("nr_faktury_prz"));
    xcbWaluta->setCurrentText(value("waluta_prz"));
    core::MinutesToEdits(seDp, seGp, seMp, value("czas_pos_prz"));
    edWyk[1]->setText(value("wykonawca2_prz"));
    edWyk[2]->setText(value("wykonawca3_prz"));
    edWyk[3]->setText(value("wykonawca4_prz"));
    edWyk[4]->setText(value("wykonawca5_prz"));
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        core::MinutesToEdits(seDO[i], seGO[i], seMO[i],
                             core::PeekMapValue(&row, "CZAS_WYKONAWCA" + n + "_PRZ"));
    }
    // Setting the ticks runs PerformerBoxClicked, which would pass the labour cost box to
    // PerformerTicked and could alter the cost just read. The flag holds that back until all five
    // rows are in place, and has to be cleared again or the user's own ticks would do nothing.
    Loading = true;
    for (int i = 0; i < 5; ++i) {
        const QString n = QString::number(i + 1);
        ckCzPO[i]->setChecked(core::PeekMapValue(&row, "DOLICZ_CZAS_WYKONAWCA" + n + "_PRZ") ==
                              QLatin1String("1"));
    }
    // Works from the names and ticks of the rows, so both have to be set before it.
    for (int i = 0; i < 5; ++i)
        core::EnablePerformerTime(edWyk[i], seDO[i], seGO[i], seMO[i], ckCzPO[i], edKwotaPra[i]);
    Loading = false;

    const QStringList type = core::DMMaszyny->DoSelect(
        QStringLiteral(
            " SELECT id_tprz, nazwa_tprz, opis_tprz FROM typprzegladu WHERE id_tprz = ") +
        (core::IsPositiveId(value("id_tprz_prz")) == 1 ? value("id_tprz_prz")
                                                       : QStringLiteral("0")) +
        QStringLiteral(" "));
    if (type.value(type.size() - 1) != QLatin1String("1")) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę odnaleźć typu przeglądu!"));
        return false;
    }
    edTypPrzegladu->setText(type.value(1));
    TypeId = type.value(0);

    const QStringList machine = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT id_mas, nazwa_mas, opis_mas FROM maszyny WHERE id_mas = ") +
        (core::IsPositiveId(value("id_mas_prz")) == 1 ? value("id_mas_prz") : QStringLiteral("0")) +
        QStringLiteral(" "));
    if (machine.value(machine.size() - 1) != QLatin1String("1")) {
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę odnaleźć maszyny!"));
        return false;
    }
    edMaszyna->setText(machine.value(1));
    MachineRow = {machine.value(0), machine.value(1), machine.value(2), QStringLiteral("1")};

    // A reminder is made only for a new inspection.
    for (QWidget* w : {static_cast<QWidget*>(laPrzypomnij), static_cast<QWidget*>(spDni),
                       static_cast<QWidget*>(laDniWczesniej)}) {
        w->setEnabled(false);
        w->hide();
    }

    for (int i = 0; i < 5; ++i) {
        const QString performer =
            core::PeekMapValue(&row, "ID_WYK" + QString::number(i + 1) + "_PRZ");
        PerformerIds[i] = performer;
    }
    const QString doneDate = value("DATA_WYK_PRZ");
    core::SetDatePickerValue(dtpDataWyk, doneDate);
    // The stored date decides the tick, whatever happened before. An approved row has already
    // ticked ckWyk through ckZatwierdzonoClick, and without a done date that tick is taken off
    // again here.
    if (doneDate.trimmed().isEmpty()) {
        ckWyk->setChecked(false);
    } else {
        ckWyk->setChecked(true);
        // Called directly because setChecked sends no signal when the box is already ticked, as it
        // is for an approved row.
        ckWykClick();
        // Without the right "H" an inspection that is done can be neither undone nor moved to
        // another date.
        if (!HasRight(QStringLiteral("H"))) {
            ckWyk->setEnabled(false);
            dtpDataWyk->setEnabled(false);
        }
    }
    InspectorId = value("ID_UDTKNT_PRZ");
    edUdt->setText(core::SelectField(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"),
                                     InspectorId, QStringLiteral("NAZWA_KNT")));
    RequestId = value("ID_ZGL_PRZ");
    edWartFak->ShowStoredValue(value("KOSZT_FAK_PRZ"),
                               core::FormatAmountText(value("KOSZT_FAK_PRZ")));
    // SUM over no rows gives Null in SQL; the iif turns it into 0, so an inspection without media
    // shows a zero amount and not a blank.
    core::TStringMap media;
    if (core::SelectToMap(&media, QStringLiteral("select iif ( sum ( WARTOSC_MED ) IS NULL, 0, "
                                                 "sum ( WARTOSC_MED ) ) AS WARTOSC from media "
                                                 "where id_prz_med = ") +
                                      id + QStringLiteral(" ")) > 0)
        edMed->setText(
            core::FormatAmountText(core::PeekMapValue(&media, QStringLiteral("WARTOSC"))));
    // A positive id marks a line inspection. It makes LockLineInspection lock the fields and stops
    // TimesChanged from raising the downtime.
    LineInspectionId = value("ID_PGR_PRZ");
    (readsTrue(value("REMONT_PRZ")) ? rbRemont : rbPrzeglad)->setChecked(true);
    core::SetDatePickerValue(dtpZatrzymanie, value("DATA_ZATRZYMANIA_PRZ"));
    edOdebral->setText(core::SelectField(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"),
                                         value("ID_PRAODB_PRZ"), kEmployeeName));
    edStanLicznika->ShowStoredValue(value("STAN_LICZNIKA_PRZ"));
    for (int i = 0; i < 5; ++i)
        edKwotaPra[i]->ShowStoredValue(
            core::PeekMapValue(&row, "KWOTAPRA" + QString::number(i + 1) + "_PRZ"));
    return true;
}

// Takes one snapshot of the form for both insert and update and checks nothing itself;
// SaveInspection tests the number boxes before it calls this. The ids come from the members, since
// the boxes beside them hold only names.
InspectionValues TfrPrzeglad::GatherValues() const {
    InspectionValues v;
    v.MachineId = MachineRow.value(0);
    v.MachineName = edMaszyna->text();
    v.LastDoneDate = LastDoneDate;
    v.PlannedDate = dtpNastepnyPrzeglad->pickerDate();
    // Only the reminder's date is handed on, counted back from the planned date; the number of
    // days itself isn't part of the values.
    v.ReminderDate = core::DaysBefore(v.PlannedDate, spDni->value());
    v.Done = ckWyk->isChecked();
    // The picker holds a date even while it is hidden, so this one means something only together
    // with Done.
    v.DoneDate = dtpDataWyk->pickerDate();
    v.StopDate = dtpZatrzymanie->pickerDate();
    v.TypeId = TypeId;
    v.Overhaul = rbRemont->isChecked();
    for (int i = 0; i < 5; ++i) {
        v.PerformerNames[i] = edWyk[i]->text();
        v.PerformerIds[i] = PerformerIds[i];
        v.PerformerMinutes[i] = core::ToMinutes(seDO[i]->text(), seGO[i]->text(), seMO[i]->text());
        v.PerformerCounted[i] = ckCzPO[i]->isChecked();
        v.PerformerAmounts[i] = EditedText(edKwotaPra[i]);
    }
    v.Orders = memoUwagi->toPlainText();
    v.Scope = meZakres->toPlainText();
    v.WorkDone = mePrace->toPlainText();
    v.RequiredRepairs = meNaprawy->toPlainText();
    v.Admitted = ckDopuszczenie->isChecked();
    // At most one of the two buttons is checked. With neither, the word for "none" is saved
    // instead of empty text.
    v.Warranty = rbGwarancyjny->isChecked()     ? kGwarancyjny
                 : rbPogwarancyjny->isChecked() ? kPogwarancyjny
                                                : kBrak;
    v.DurationMinutes = core::ToMinutes(seD->text(), seG->text(), seM->text());
    v.DowntimeMinutes = core::ToMinutes(seDp->text(), seGp->text(), seMp->text());
    v.TotalCost = EditedText(xedKosztPrz);
    v.InvoiceNumber = edNrFaktury->text();
    v.ForeignCost = EditedText(xedKosztWaluta);
    v.Currency = xcbWaluta->currentText();
    v.FirmId = FirmRow.value(0);
    v.PartsCost = EditedText(edKosztCzesci);
    v.LabourCost = EditedText(edKosztRobocizny);
    v.InvoiceCost = EditedText(edWartFak);
    v.InspectorId = InspectorId;
    v.RequestId = RequestId;
    // No control holds the receiver's id, only the name is shown; the id is the one kept by the
    // constructor, LoadInspection or btOdebralClick.
    v.ReceiverId = core::PeekMapValue(&RowMap, QStringLiteral("ID_PRAODB_PRZ"));
    v.Approved = ckZatwierdzono->isChecked();
    v.CounterReading = EditedText(edStanLicznika);
    v.LineInspectionId = LineInspectionId;
    v.Login = core::UserSession().Login;
    return v;
}

// Returns 1 when the row was saved, 0 when the user declined to save changes and -1 when a number
// box fails its check; any other result of the insert or update is passed on. Both callers keep
// the form open on a negative value.
int TfrPrzeglad::SaveInspection() {
    if (!core::CheckNumberBoxes(this))
        return -1;
    core::ZeroIfEmpty(xedKosztPrz);
    core::ZeroIfEmpty(xedKosztWaluta);
    // New records and copies both have "0" here. They are inserted without the question that is
    // asked before a stored row is changed.
    if (RecordId.trimmed().isEmpty() || RecordId == QLatin1String("0")) {
        QString newId;
        const int result = InsertInspection(GatherValues(), newId);
        if (result != 1)
            return result;
        // RecordId stays "0" after an insert, so the new id is found only in ResultId.
        ResultId = newId.toInt();
        return 1;
    }
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) !=
        core::AlertYes) {
        // Declining isn't a failure: the 0 lets the form close, and ResultId 0 names no saved
        // record.
        ResultId = 0;
        return 0;
    }
    const int result = UpdateInspection(GatherValues(), RecordId, OpenedRow, &m_columns->changes());
    if (result != 1)
        return result;
    ResultId = RecordId.toInt();
    return 1;
}

// Closes on 0 as well as on 1, so answering no to the question leaves the dialog without saving. A
// negative result keeps the entries on the form for correction.
void TfrPrzeglad::OkClicked() {
    if (SaveInspection() >= 0)
        done(QDialog::Accepted);
}

// Saves first, because the series is built on a row with an id. If the user declines to save, no
// series is offered, but the form closes all the same.
void TfrPrzeglad::sbCyklicznieClick() {
    const bool isNew = RecordId.trimmed().isEmpty() || RecordId == QLatin1String("0");
    const int saved = SaveInspection();
    if (saved < 0)
        return;
    if (saved == 1) {
        TfrPrzegladCyklEdc series(this);
        series.ReminderDays = spDni->value();
        // After an insert the id comes from ResultId, since RecordId still says "0"; for a stored
        // inspection it is RecordId itself.
        series.Execute(isNew ? QString::number(ResultId) : RecordId);
    }
    done(QDialog::Accepted);
}

void TfrPrzeglad::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; Esc and Enter in a control do nothing here.
    if (!core::HandleOkCancelKeys(
            event, [this] { Confirm(); }, [this] { btAnulujClick(); }, this))
        event->ignore();
}

// Links and follow-ups.

void TfrPrzeglad::ShowInspectionDates() {
    // Without a machine there is nothing to look up; both labels are emptied, so the dates of a
    // machine shown earlier don't stay behind.
    const QString machine =
        MachineRow.value(0).trimmed().isEmpty() ? QStringLiteral("0") : MachineRow.value(0);
    if (core::IsPositiveId(machine) != 1) {
        laDataOst->clear();
        laDataPoprz->clear();
        return;
    }
    const QDate planned = dtpNastepnyPrzeglad->pickerDate();
    // Read again after a pick or a changed date: a date not read (told) says so, never a blank
    // taken for "no inspection yet"; the first failure ends the reads.
    const core::DatabaseFailureMark failures;
    core::TStringMap last;
    core::SelectToMap(&last, QStringLiteral(" select max( data_wyk_prz ) as DATAO from przeglady "
                                            "where id_mas_prz = ") +
                                 machine + QStringLiteral(" "));
    if (failures.failed()) {
        laDataOst->setText(core::NotReadText);
        laDataPoprz->setText(core::NotReadText);
        return;
    }
    laDataOst->setText(displayDate(core::PeekMapValue(&last, QStringLiteral("DATAO"))));
    // The previous date leaves out this inspection and any done after the planned date. With
    // inspections done on days 10, 40 and 70 and the plan on day 50, the label above shows day 70
    // and this one day 40. A record not saved yet is compared with id 0.
    QString sql = QStringLiteral(
                      " select max( data_wyk_prz ) as DATAP from przeglady where "
                      "id_mas_prz = ") +
                  machine + QStringLiteral(" and data_wyk_prz is not null and id_prz <> ") +
                  (core::IsPositiveId(RecordId) == 1 ? RecordId : QStringLiteral("0")) +
                  QStringLiteral("  ");
    // The iif keeps CDATE away from Null, which it can't convert; the "is not null" condition
    // alone gives no promise that it is evaluated first. An invalid planned date leaves out the
    // upper limit.
    if (planned.isValid())
        sql += QStringLiteral(
                   " and iif ( data_wyk_prz is null , false  , CDATE ( data_wyk_prz ) "
                   "<= CDATE( ") +
               core::DateLiteral(planned) + QStringLiteral(" ) ) ");
    core::TStringMap previous;
    core::SelectToMap(&previous, sql);
    if (failures.failed()) {
        laDataPoprz->setText(core::NotReadText);
        return;
    }
    // If no earlier inspection exists, the maximum is empty and the label stays blank, which
    // differs from the text shown for a failed read.
    laDataPoprz->setText(displayDate(core::PeekMapValue(&previous, QStringLiteral("DATAP"))));
}

// Copies the machine, up to three performers and the outside firm from a request into a new
// inspection. Returns 0 without touching the form when the request can't be read.
int TfrPrzeglad::FillFromRequest(const QString& requestId) {
    core::TStringMap request;
    if (core::IsPositiveId(requestId) != 1 ||
        core::SelectToMap(&request, QStringLiteral("select * from zgloszenie where id_zgl = ") +
                                        requestId + QStringLiteral(" ")) != 1)
        return 0;
    const QString machine = core::PeekMapValue(&request, QStringLiteral("ID_MAS_ZGL"));
    // Has the four places of MachineRow; the last field name is left empty, so no column is asked
    // for there. MachineRow is replaced only when the row was found.
    QStringList picked{QString(), QString(), QString(), QString()};
    if (core::RecordToPickList(picked,
                               {QStringLiteral("ID_MAS"), QStringLiteral("NAZWA_MAS"),
                                QStringLiteral("OPIS_MAS"), QString()},
                               QStringLiteral("MASZYNY"), machine, QStringLiteral("ID_MAS")) == 1)
        MachineRow = picked;
    edMaszyna->setText(core::SelectField(QStringLiteral("MASZYNY"), QStringLiteral("ID_MAS"),
                                         machine, QStringLiteral("NAZWA_MAS")));
    // The request holds performers as plain names in WYKONUJACY1_ZGL to WYKONUJACY3_ZGL, while an
    // inspection needs employee ids. Rows four and five have no counterpart and stay as they are.
    for (int i = 0; i < 3; ++i) {
        const QString name =
            core::PeekMapValue(&request, "WYKONUJACY" + QString::number(i + 1) + "_ZGL");
        const QString employee = employees::FindEmployeeIdByName(name);
        PerformerIds[i] = employee.isEmpty() ? QStringLiteral("0") : employee;
        // The box gets the name from the employee's row and not the text of the request, so the
        // name shown belongs to the id that is saved.
        edWyk[i]->setText(core::SelectField(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"),
                                            PerformerIds[i], kEmployeeName));
    }
    const QString firm = core::GetContractorIdByName(
        core::PeekMapValue(&request, QStringLiteral("FIRMA_ZEWNETRZNA_ZGL")));
    // For contractor 1 the firm already set is left alone; any other id replaces it if its row is
    // found.
    if (firm != QLatin1String("1")) {
        QStringList row{QString(), QString(), QString(), QString()};
        if (core::RecordToPickList(row,
                                   {QStringLiteral("ID_KNT"), QStringLiteral("NAZWA_KNT"),
                                    QStringLiteral("OPIS_KNT"), QString()},
                                   QStringLiteral("KONTRAHENCI"), firm,
                                   QStringLiteral("ID_KNT")) == 1) {
            FirmRow = row;
            edFirma->setText(core::SelectField(QStringLiteral("KONTRAHENCI"),
                                               QStringLiteral("ID_KNT"), firm,
                                               QStringLiteral("NAZWA_KNT")));
        }
    }
    return 1;
}

void TfrPrzeglad::ShowSeriesSource(const QString& id) {
    core::TStringMap row;
    if (core::IsPositiveId(id) != 1 ||
        core::SelectToMap(&row, QStringLiteral(" select * from przeglady where id_prz = ") + id +
                                    QStringLiteral(" ")) != 1)
        return;
    // ID_PRZ_PRZ points back into the same table, to the inspection from which this one was
    // generated. Empty or 0 means it has no source, and the note stays hidden.
    const QString source = core::PeekMapValue(&row, QStringLiteral("ID_PRZ_PRZ"));
    if (core::IsPositiveId(source) != 1)
        return;
    laCykl->setText(QStringLiteral(" Wygenerowany na podstawie przeglądu nr ") + source +
                    QStringLiteral(" "));
    laCykl->show();
}

bool TfrPrzeglad::IsLineInspection() const {
    return core::IsPositiveId(LineInspectionId) == 1;
}

// Disables the type, machine, planned date, done tick and date, and downtime of a line inspection.
// The controls keep their values, so these are still gathered at saving. Other inspections pass
// through unchanged.
void TfrPrzeglad::LockLineInspection() {
    if (!IsLineInspection())
        return;
    for (QWidget* w :
         {static_cast<QWidget*>(sbSzukajTypuPrzegladu), static_cast<QWidget*>(sbSzukajMaszyny),
          static_cast<QWidget*>(dtpNastepnyPrzeglad), static_cast<QWidget*>(ckWyk),
          static_cast<QWidget*>(dtpDataWyk), static_cast<QWidget*>(seDp),
          static_cast<QWidget*>(seGp), static_cast<QWidget*>(seMp)})
        w->setEnabled(false);
    sbCyklicznie->hide();
}

// Serves the planned date, the stop date and the reminder days, and is called by LoadRecord after
// a copy is read.
void TfrPrzeglad::ReminderChanged() {
    ShowInspectionDates();
}

void TfrPrzeglad::sbSzukajMaszynyClick() {
    const QStringList answer = core::CallModuleService(
        core::ModuleServices().machines.MachinePicker, QStringList(), static_cast<QWidget*>(this));
    // The answer is id, name, description and "OK". A cancelled choice, or a shorter list, has no
    // "OK" in the fourth place, and the machine stays as it was.
    if (answer.value(3) != QLatin1String("OK"))
        return;
    edMaszyna->setText(answer.value(1));
    MachineRow = answer;
    // The date labels belong to the machine, so they are read again for the new one.
    ShowInspectionDates();
}

void TfrPrzeglad::sbSzukajTypuPrzegladuClick() {
    core::TStringMap map;
    // Without a choice both the id and the name are left as they were.
    if (PickInspectionType(&map, this) <= 0)
        return;
    TypeId = core::PeekMapValue(&map, QStringLiteral("ID_TPRZ"));
    edTypPrzegladu->setText(core::PeekMapValue(&map, QStringLiteral("NAZWA_TPRZ")));
}

void TfrPrzeglad::sbFirmaSerwListClick() {
    core::TStringMap map;
    if (PickContractor(&map, this) <= 0)
        return;
    // Rebuilt in the shape the constructor uses, with the id first, because GatherValues takes the
    // firm's id by its place.
    FirmRow = {core::PeekMapValue(&map, QStringLiteral("ID_KNT")),
               core::PeekMapValue(&map, QStringLiteral("NAZWA_KNT")),
               core::PeekMapValue(&map, QStringLiteral("OPIS_KNT")), QStringLiteral("OK")};
    edFirma->setText(FirmRow.value(1));
}

void TfrPrzeglad::sbInspektorClick() {
    // The map carries the filter into the picker and brings the choice back. Inspectors are
    // contractors too, so the id is an ID_KNT, and LoadInspection finds the name in KONTRAHENCI.
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("U")}};
    if (PickContractor(&map, this) <= 0)
        return;
    edUdt->setText(core::PeekMapValue(&map, QStringLiteral("NAZWA_KNT")));
    InspectorId = core::PeekMapValue(&map, QStringLiteral("ID_KNT"));
}

void TfrPrzeglad::btOdebralClick() {
    core::TStringMap map{
        {QStringLiteral("_@TITLE#"), QStringLiteral(" Wybierz pracownika ")},
        {QStringLiteral("_@LOCATE#"), core::PeekMapValue(&RowMap, QStringLiteral("ID_PRAODB_PRZ"))},
        {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
    if (core::CallModuleService(core::ModuleServices().employees.EmployeeList, 0, &map,
                                static_cast<QWidget*>(this)) <= 0)
        return;
    // The map given to the list is also its answer. The id is tested here, before it is used to
    // read the name.
    const QString id = core::PeekMapValue(&map, QStringLiteral("ID_PRA"));
    if (core::IsPositiveId(id) != 1)
        return;
    // A name not read (told): the receiver stays as it was rather than a blank box.
    const core::DatabaseFailureMark failures;
    const QString name = core::SelectField(QStringLiteral("PRACOWNICY"), QStringLiteral("ID_PRA"),
                                           id, kEmployeeName);
    if (failures.failed())
        return;
    // Id and name change together, and only after the name was read; the id in RowMap is the one
    // that gets saved.
    RowMap[QStringLiteral("ID_PRAODB_PRZ")] = id;
    edOdebral->setText(name);
}

void TfrPrzeglad::btKosztCzesciClick() {
    const auto& cost = WarehouseServices().GetIssuedPartsCost;
    // A cost not read (told) is no cost of 0: the box keeps what it showed.
    const core::DatabaseFailureMark failures;
    // The warehouse function may be unset. The cost is then taken as 0, which the box shows as a
    // formatted amount.
    const QString value = cost ? cost(RecordId, QStringLiteral("P")) : QStringLiteral("0");
    if (failures.tellIfFailed())
        return;
    edKosztCzesci->setText(core::FormatAmountText(value));
}

// The done date is visible only with the tick, and only the right "H" allows changing it. Hiding
// the picker doesn't reset it, so ticking again brings back the same date.
void TfrPrzeglad::ckWykClick() {
    if (!ckWyk->isChecked()) {
        dtpDataWyk->hide();
        return;
    }
    dtpDataWyk->show();
    dtpDataWyk->setEnabled(HasRight(QStringLiteral("H")));
}

// Approval implies that the work was done, hence the tick, which in turn shows the done date.
// Taking approval back leaves the done tick alone.
void TfrPrzeglad::ckZatwierdzonoClick() {
    if (ckZatwierdzono->isChecked())
        ckWyk->setChecked(true);
}

// Hands over the id together with the boxes of the row, since a name saved with another person's
// id would be wrong.
void TfrPrzeglad::PerformerPicked(int row) {
    core::PickPerformer(edWyk[row], seDO[row], seGO[row], seMO[row], ckCzPO[row], PerformerIds[row],
                        edKwotaPra[row]);
}

void TfrPrzeglad::PerformerBoxClicked(int row) {
    // Ticks set while a row is being read don't count as the user's, so the stored labour cost
    // isn't touched.
    if (!Loading)
        PerformerTicked(performer(row), edKosztRobocizny);
}

// Bundles the controls of one row for the shared helpers. The values are matched to the fields of
// PerformerRow by position, so their order has to follow that type.
PerformerRow TfrPrzeglad::performer(int row) const {
    return {edWyk[row], sbWyk[row], seDO[row], seGO[row], seMO[row], ckCzPO[row], edKwotaPra[row]};
}

// The leading :: calls the free function of this name outside the namespaces; the bare name would
// find this method and call itself. The media cost is counted in although it isn't saved.
void TfrPrzeglad::SumCosts() {
    ::SumCosts(xedKosztPrz, {edKosztCzesci, edKosztRobocizny, edMed, edWartFak});
}

// Keeps the downtime from being shorter than the work itself. In minutes, a duration of 90 with a
// downtime of 60 sets the downtime to 90, while a downtime of 120 stays. For a line inspection the
// downtime is locked and isn't raised.
void TfrPrzeglad::TimesChanged() {
    const qint32 duration = core::ToMinutes(seD->text(), seG->text(), seM->text());
    const qint32 downtime = core::ToMinutes(seDp->text(), seGp->text(), seMp->text());
    if (downtime < duration && !IsLineInspection())
        core::MinutesToEdits(seDp, seGp, seMp, QString::number(duration));
}

// Operations other modules call.

int EditInspection(const QString& id, core::TStringMap* params, QWidget* owner) {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("R")))
        return 0;
    // Negative results come out as 0, the same answer as for a missing right, so a caller has to
    // tell only positive from 0.
    return std::max(0, Interface::EdcSimple<TfrPrzeglad>(id, params, owner));
}

// Opens a new inspection filled from an existing one; nothing is written until the user confirms.
// With source 17 the map says "17" and the id is "0": LoadRecord reads row 17, sets RecordId back
// to "0", and saving adds a new row.
int CloneInspection(int sourceId, QWidget* owner) {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("R")))
        return 0;
    core::TStringMap params{{QStringLiteral("_@KOPIA#"), QString::number(sourceId)}};
    return std::max(0, Interface::EdcSimple<TfrPrzeglad>(QStringLiteral("0"), &params, owner));
}

}  // namespace inspections
