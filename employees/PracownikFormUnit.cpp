/*
 * Shows one employee's card as a modal dialog, loads it from the database and hands the edited
 * values over to be saved. Execute drives a session: it fills the controls through ClearFields or
 * LoadEmployee and LoadMachines, runs the dialog, and sbOKClick then passes collectValues to
 * InsertEmployee or UpdateEmployee. m_columns ties table columns to controls and notes what
 * changed between closed(), remember() and opened(), so the filling has to stay between those
 * calls. m_filling marks the program's own edits of the machine list, so that they are not taken
 * for the user unticking a line. Dictionary choices are held as names in their boxes, except the
 * employment type, whose id is kept in Values.
 */
#include "employees/PracownikFormUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WaitFormUnit.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "employees/MaszynaPracownikFormUnit.h"
#include "employees/PracownicyGui.h"
#include "employees/PracownikPrintFormUnit.h"
#include "framework/ListaElementowFormUnit.h"
#include "framework/SlownikiLst.h"
#include "framework/uInterface.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XCheckBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Query.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace employees {

namespace {

// A machine line's machine (id_mas); its stored rows (id_p2m) are under DetailRows::KeysRole.
constexpr int kMachineRole = Qt::UserRole + 1;

// Stands in a dictionary box when nothing is chosen. The constructor puts it in three boxes, and
// pickDictionary writes it when the list returns no name.
const QString kNone = QStringLiteral("(brak)");
// Key in Values of the employment type's id. The box edRzt shows the name only, so code that
// changes the type must set both.
const QString kRzt = QStringLiteral("FK_RZT");

// Without a main form there is no one to ask, so the answer is no right.
bool hasRight(const QString& code) {
    return core::MainForm && core::MainForm->HasModuleRight(code);
}

// Only the first ten characters are parsed, so "2020-03-15 00:00:00" gives 2020-03-15. Empty or
// unreadable text gives today, because the pickers filled from it need a valid date.
QDate dateOrToday(const QString& text) {
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? date : platform::clock::Today();
}

// Accepts the word in any letter case or a number other than zero: "true", "1" and "-1" are true,
// while "0", "False" and an empty text are false, the last two because they do not parse as
// numbers.
bool readsAsTrue(const QString& text) {
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    const double number = text.toDouble(&ok);
    return ok && number != 0;
}

QString employmentTypeName(const QString& id) {
    return core::SelectField(QStringLiteral("RODZAJE_ZATRUDNIENIA"), QStringLiteral("ID_RZT"), id,
                             QStringLiteral("NAZWA_RZT"));
}

// The button belongs to parent, so the caller need not delete it. The fixed size is a default that
// a caller may change afterwards, as buildForm does for the print button.
platform::ui::TFlatButton* smallButton(QWidget* parent, const char* name, const QString& hint,
                                       QStyle::StandardPixmap icon) {
    auto* button = new platform::ui::TFlatButton(QString(), platform::ui::Icon(icon), parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(hint);
    button->setFixedSize(24, 24);
    return button;
}

}  // namespace

// The controls must exist before anything else here: the voivodeship list is filled into one of
// them, and the column bindings hold pointers to them. A failed fill does not throw out of the
// dialog's making; it is remembered in m_madeRead, and Execute refuses to open.
TPracownikForm::TPracownikForm(QWidget* owner) : QDialog(owner), m_machines(EmployeeMachineRows()) {
    setObjectName(QStringLiteral("TPracownikForm"));
    buildForm();
    // Signals are held back until the starting selection is set, so filling the list reports no
    // change of index.
    cbWojewodztwo->blockSignals(true);
    m_madeRead = core::ReadWhole([this] {
        core::DoFillCombo(
            cbWojewodztwo,
            QStringLiteral(" SELECT nazwa_woj AS WYNIK FROM wojewodztwa ORDER BY nazwa_woj "));
    });
    // findText gives -1 when the list has no such entry, which leaves the combo with nothing
    // selected.
    cbWojewodztwo->setCurrentIndex(cbWojewodztwo->findText(kNone));
    cbWojewodztwo->blockSignals(false);
    for (TXEdit* box : {editKomorka, editStanowisko, editTypPracownika})
        box->setText(kNone);
    pcPracownik->setCurrentIndex(0);
    // Without right "E" the rate is neither shown nor changed; it is still saved.
    const bool rate = hasRight(QStringLiteral("E"));
    for (QWidget* w : {static_cast<QWidget*>(laStawka), static_cast<QWidget*>(edStawkaRbh),
                       static_cast<QWidget*>(laZlGodz)})
        w->setVisible(rate);

    // Created after buildForm because bind() takes the finished controls. What it collects reaches
    // UpdateEmployee as changes().
    m_columns = new core::CardColumns(this);
    // Each pair joins a column of pracownicy to the control that shows it. A new field on the card
    // needs a line here as well as in LoadEmployee and collectValues, or its edits are not tracked
    // as changes to that column.
    const std::pair<const char*, QWidget*> bound[] = {
        {"kod_pra", editKod},
        {"imie_pra", editImie},
        {"nazwisko_pra", editNazwisko},
        {"nieaktywny", ckNieaktywny},
        {"id_kor_pra", editKomorka},
        {"id_sta_pra", editStanowisko},
        {"id_tpr_pra", editTypPracownika},
        {"FK_RZT", edRzt},
        {"stawka_rbh_pra", edStawkaRbh},
        {"ulica_pra", editUlica},
        {"kod_pocztowy_pra", editKodPocztowy},
        {"miejscowosc_pra", editMiejscowosc},
        {"id_woj_pra", cbWojewodztwo},
        {"telefon_stacjonarny_pra", editTelStac},
        {"telefon_komorkowy_pra", editTelKom},
        {"email_pra", editEmail},
        {"data_zwolnienia", dtDataZwolnienia},
        {"nr_dowodu_pra", editDowod},
        {"pesel_pra", editPesel},
        {"nip_pra", editNip},
        {"data_urodzenia_pra", dtpDataUrodzenia},
        {"opis_pra", memoOpis},
    };
    for (const auto& [column, control] : bound)
        m_columns->bind(QString::fromLatin1(column), control);
    // The employment date is saved in both columns.
    m_columns->bind(
        {QStringLiteral("data_zatrudnienia_pra"), QStringLiteral("data_zwolnienia_pra")},
        dtpDataZatrudnienia);
    // The machine list ("pra2mas") is changed by its buttons and its ticks: a row added,
    // edited or removed (markMachinesChanged). A tick answered "Nie" changes nothing.
}

// The machine list is no bound control, so the methods that alter its lines have to call this
// themselves. LoadMachines does not, since reading the stored lines is no change.
void TPracownikForm::markMachinesChanged() {
    m_columns->markChanged(QStringLiteral("pra2mas"));
}

// Makes the controls, lays them out and connects them last, when the pointers used by the
// connections are set. No member control may be touched before this has run.
void TPracownikForm::buildForm() {
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, DialogColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = new platform::ui::THeaderLabel(QString(), HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    // A maxLength of 0 means that no limit is set. With filtered on, FilterKey gets each typed key
    // and its result replaces the key through the reference, before the box uses it.
    const auto edit = [](QWidget* parent, const char* name, int maxLength, bool filtered) {
        auto* box = new TXEdit(parent);
        box->setObjectName(QLatin1String(name));
        if (maxLength > 0)
            box->SetLengthLimit(maxLength);
        if (filtered)
            core::Connect(box, &TXEdit::OnKeyPress, box,
                          [](QChar& key) { key = core::FilterKey(key); });
        return box;
    };
    const auto label = [](const QString& text, QWidget* parent) {
        auto* l = new QLabel(text, parent);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };

    auto* top = new QGridLayout;
    top->setContentsMargins(10, 6, 10, 6);
    editKod = edit(this, "editKod", 255, true);
    editNazwisko = edit(this, "editNazwisko", 255, true);
    editImie = edit(this, "editImie", 255, true);
    ckNieaktywny = new QCheckBox(QStringLiteral("nieaktywny"), this);
    ckNieaktywny->setObjectName(QStringLiteral("ckNieaktywny"));
    top->addWidget(label(QStringLiteral("Kod Pracownika:"), this), 0, 0);
    top->addWidget(editKod, 0, 1);
    top->addWidget(ckNieaktywny, 0, 2);
    top->addWidget(label(QStringLiteral("Nazwisko:"), this), 1, 0);
    top->addWidget(editNazwisko, 1, 1, 1, 2);
    top->addWidget(label(QStringLiteral("Imię:"), this), 2, 0);
    top->addWidget(editImie, 2, 1, 1, 2);
    top->setColumnStretch(1, 1);
    layout->addLayout(top);

    pcPracownik = NewPageControl(this);
    pcPracownik->setObjectName(QStringLiteral("pcPracownik"));
    layout->addWidget(pcPracownik, 1);

    // "Miejsce Pracy".
    tsStanowisko = new QWidget;
    tsStanowisko->setObjectName(QStringLiteral("tsStanowisko"));
    pcPracownik->addTab(tsStanowisko, QStringLiteral("Miejsce Pracy"));
    auto* place = new QGridLayout(tsStanowisko);
    int row = 0;
    // box and pick are references to the member pointers, so one call both creates the controls
    // and stores them. Passing null for info leaves the fourth column empty. The captured row
    // moves on by one with each call, so the four calls below take rows 0 to 3, the machine list
    // row 4 and the rate row 5.
    const auto dictionaryRow = [&](const QString& caption, TXEdit*& box, const char* boxName,
                                   platform::ui::TFlatButton*& pick, const char* pickName,
                                   platform::ui::TFlatButton** info, const char* infoName,
                                   const QString& infoHint, bool readOnly) {
        box = edit(tsStanowisko, boxName, 0, false);
        box->setReadOnly(readOnly);
        pick = smallButton(tsStanowisko, pickName, QStringLiteral("Wybierz"),
                           QStyle::SP_FileDialogContentsView);
        place->addWidget(label(caption, tsStanowisko), row, 0);
        place->addWidget(box, row, 1);
        place->addWidget(pick, row, 2);
        if (info) {
            *info = smallButton(tsStanowisko, infoName, infoHint, QStyle::SP_MessageBoxInformation);
            place->addWidget(*info, row, 3);
        }
        ++row;
    };
    // The unit and the position are read-only, so their text comes from the dictionary list or the
    // stored record. The save passes on these names, not ids.
    dictionaryRow(QStringLiteral("Komórka Organizacyjna:"), editKomorka, "editKomorka", btKomorka,
                  "btKomorka", &sbInfoKomorka, "sbInfoKomorka",
                  QStringLiteral("Informacje o Komórce Organizacyjnej"), true);
    dictionaryRow(QStringLiteral("Stanowisko:"), editStanowisko, "editStanowisko", btStanowisko,
                  "btStanowisko", &sbInfoStanowisko, "sbInfoStanowisko",
                  QStringLiteral("Informacje o Stanowisku"), true);
    dictionaryRow(QStringLiteral("Typ Pracownika:"), editTypPracownika, "editTypPracownika",
                  btTypPra, "btTypPra", &sbInfoTyp, "sbInfoTyp",
                  QStringLiteral("Informacje o Typie"), false);
    // No info button here. Text in this box is for display: the id under kRzt in Values is what
    // gets saved.
    dictionaryRow(QStringLiteral(" Rodzaj zatrudnienia:"), edRzt, "edRzt", btRzt, "btRzt", nullptr,
                  nullptr, QString(), false);
    place->addWidget(label(QStringLiteral("Obsługiwane Maszyny:"), tsStanowisko), row, 0,
                     Qt::AlignRight | Qt::AlignTop);
    // Cell editing is switched off, so texts change through the machine dialog, while the tick on
    // a line still works because it is an item flag. With sorting off, the lines stay in the order
    // read and new ones go to the end.
    lvMaszyny = new QTreeWidget(tsStanowisko);
    lvMaszyny->setObjectName(QStringLiteral("lvMaszyny"));
    lvMaszyny->setRootIsDecorated(false);
    lvMaszyny->setSortingEnabled(false);
    lvMaszyny->setAllColumnsShowFocus(true);
    lvMaszyny->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMaszyny->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMaszyny->setHeaderLabels({QStringLiteral("Kod Maszyny"), QStringLiteral("Nazwa"),
                                QStringLiteral("Zakres obowiązków")});
    lvMaszyny->setColumnWidth(0, 100);
    lvMaszyny->setColumnWidth(1, 130);
    lvMaszyny->header()->setStretchLastSection(true);
    lvMaszyny->setMinimumHeight(120);
    place->addWidget(lvMaszyny, row, 1);
    auto* machineButtons = new QVBoxLayout;
    sbDodajMaszyne = smallButton(tsStanowisko, "sbDodajMaszyne", QStringLiteral("Dodaj Maszynę"),
                                 QStyle::SP_FileDialogNewFolder);
    sbInfoMaszyna =
        smallButton(tsStanowisko, "sbInfoMaszyna", QStringLiteral("Informacje o Maszynie"),
                    QStyle::SP_MessageBoxInformation);
    machineButtons->addWidget(sbDodajMaszyne);
    machineButtons->addWidget(sbInfoMaszyna);
    machineButtons->addStretch(1);
    // Spans columns 2 and 3, the width taken by the pick and info buttons in the rows above.
    place->addLayout(machineButtons, row, 2, 1, 2);
    place->setRowStretch(row, 1);
    ++row;
    laStawka = label(QStringLiteral("Stawka Za Roboczogodzinę"), tsStanowisko);
    laStawka->setObjectName(QStringLiteral("laStawka"));
    // The only box on the tabs set to numbers only, and ClearFields relies on that to leave it
    // alone. An emptied box is filled with "0", so the rate does not end up blank.
    edStawkaRbh = edit(tsStanowisko, "edStawkaRbh", 12, false);
    edStawkaRbh->SetNumbersOnly(true);
    edStawkaRbh->SetDigits(2);
    edStawkaRbh->SetFillIfEmpty(true);
    edStawkaRbh->SetFillWith(QStringLiteral("0"));
    edStawkaRbh->setText(QStringLiteral("0"));
    laZlGodz = new QLabel(QStringLiteral("zł / godz."), tsStanowisko);
    laZlGodz->setObjectName(QStringLiteral("laZlGodz"));
    auto* rate = new QHBoxLayout;
    rate->addWidget(edStawkaRbh);
    rate->addWidget(laZlGodz);
    rate->addStretch(1);
    place->addWidget(laStawka, row, 0);
    place->addLayout(rate, row, 1, 1, 3);
    place->setColumnStretch(1, 1);

    // "Dane Teleadresowe".
    tsAdresy = new QWidget;
    tsAdresy->setObjectName(QStringLiteral("tsAdresy"));
    pcPracownik->addTab(tsAdresy, QStringLiteral("Dane Teleadresowe"));
    auto* address = new QGridLayout(tsAdresy);
    editUlica = edit(tsAdresy, "editUlica", 150, true);
    editKodPocztowy = edit(tsAdresy, "editKodPocztowy", 10, true);
    editMiejscowosc = edit(tsAdresy, "editMiejscowosc", 150, true);
    cbWojewodztwo = new QComboBox(tsAdresy);
    cbWojewodztwo->setObjectName(QStringLiteral("cbWojewodztwo"));
    editTelStac = edit(tsAdresy, "editTelStac", 50, true);
    editTelKom = edit(tsAdresy, "editTelKom", 50, true);
    editEmail = edit(tsAdresy, "editEmail", 50, true);
    // The captions hold Polish letters in UTF-8, which is why the loop reads them with fromUtf8
    // and not as Latin-1 like the object names. The order here is the order on the page.
    const std::pair<const char*, QWidget*> addressRows[] = {{"Ulica:", editUlica},
                                                            {"Kod Pocztowy:", editKodPocztowy},
                                                            {"Miejscowość:", editMiejscowosc},
                                                            {"Województwo:", cbWojewodztwo},
                                                            {"Telefon Stacjonarny:", editTelStac},
                                                            {"Telefon Komórkowy:", editTelKom},
                                                            {"E-mail:", editEmail}};
    // Each page has its own grid, so the counter starts again.
    row = 0;
    for (const auto& [caption, control] : addressRows) {
        address->addWidget(label(QString::fromUtf8(caption), tsAdresy), row, 0);
        address->addWidget(control, row++, 1);
    }
    address->setRowStretch(row, 1);
    address->setColumnStretch(1, 1);

    // "Inne".
    tsInne = new QWidget;
    tsInne->setObjectName(QStringLiteral("tsInne"));
    pcPracownik->addTab(tsInne, QStringLiteral("Inne"));
    auto* other = new QGridLayout(tsInne);
    // With tick on, the picker gets a check box that can say "no date"; without it the picker
    // always stands for a date. Today is the starting value until a record is loaded.
    const auto picker = [this](const char* name, bool tick) {
        auto* p = new TXDateTimePicker(tsInne);
        p->setObjectName(QLatin1String(name));
        p->setShowCheckBox(tick);
        p->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        p->setPickerDate(platform::clock::Today());
        return p;
    };
    dtpDataZatrudnienia = picker("dtpDataZatrudnienia", false);
    dtDataZwolnienia = picker("dtDataZwolnienia", true);
    editDowod = edit(tsInne, "editDowod", 25, true);
    editPesel = edit(tsInne, "editPesel", 25, true);
    editNip = edit(tsInne, "editNip", 25, true);
    dtpDataUrodzenia = picker("dtpDataUrodzenia", false);
    memoOpis = new LimitedMemo(255, tsInne);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The memo is not a TXEdit, so the key filter that edit() connects to OnKeyPress cannot be
    // used and is installed separately.
    InstallKeyFilter(memoOpis);
    const std::pair<const char*, QWidget*> otherRows[] = {
        {"Data Zatrudnienia:", dtpDataZatrudnienia},
        {"Data Ustania Stosunku Pracy:", dtDataZwolnienia},
        {"Seria i Numer Dowodu Osobistego:", editDowod},
        {"PESEL:", editPesel},
        {"NIP:", editNip},
        {"Data Urodzenia:", dtpDataUrodzenia},
        {"Opis Pracownika:", memoOpis}};
    row = 0;
    for (const auto& [caption, control] : otherRows) {
        // The memo is several lines high, so its caption is aligned to the top; the other captions
        // keep the alignment that label() gave them.
        other->addWidget(label(QString::fromUtf8(caption), tsInne), row, 0,
                         control == memoOpis ? Qt::AlignRight | Qt::AlignTop : Qt::Alignment());
        other->addWidget(control, row++, 1);
    }
    other->setColumnStretch(1, 1);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    sbDrukujPracownika =
        smallButton(bar, "sbDrukujPracownika", QStringLiteral("Drukuj"), QStyle::SP_FileIcon);
    // Larger than the default of smallButton, to match the height of 30 of sbOK beside it on the
    // bar.
    sbDrukujPracownika->setFixedSize(30, 30);
    bar->addLeftWidget(sbDrukujPracownika);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TPracownikForm::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this, &TPracownikForm::sbAnulujClick);
    core::Connect(sbDrukujPracownika, &QAbstractButton::clicked, this,
                  &TPracownikForm::sbDrukujPracownikaClick);
    core::Connect(btKomorka, &QAbstractButton::clicked, this, &TPracownikForm::btKomorkaClick);
    core::Connect(btStanowisko, &QAbstractButton::clicked, this,
                  &TPracownikForm::btStanowiskoClick);
    core::Connect(btTypPra, &QAbstractButton::clicked, this, &TPracownikForm::btTypPraClick);
    core::Connect(btRzt, &QAbstractButton::clicked, this, &TPracownikForm::btRztClick);
    core::Connect(sbInfoKomorka, &QAbstractButton::clicked, this,
                  &TPracownikForm::sbInfoKomorkaClick);
    core::Connect(sbInfoStanowisko, &QAbstractButton::clicked, this,
                  &TPracownikForm::sbInfoStanowiskoClick);
    core::Connect(sbInfoTyp, &QAbstractButton::clicked, this, &TPracownikForm::sbInfoTypClick);
    core::Connect(sbDodajMaszyne, &QAbstractButton::clicked, this,
                  &TPracownikForm::sbDodajMaszyneClick);
    core::Connect(sbInfoMaszyna, &QAbstractButton::clicked, this,
                  &TPracownikForm::sbInfoMaszynaClick);
    // The clicked item and column are dropped because lvMaszynyDblClick works on the current item.
    core::Connect(lvMaszyny, &QTreeWidget::itemDoubleClicked, this,
                  [this](QTreeWidgetItem*, int) { lvMaszynyDblClick(); });
    // itemChanged is also emitted when code sets a text, flag or tick on a line, not just when the
    // user clicks. Code that changes existing lines must therefore hold m_filling at true
    // meanwhile.
    core::Connect(lvMaszyny, &QTreeWidget::itemChanged, this,
                  [this](QTreeWidgetItem* item, int) { lvMaszynyChange(item); });
    resize(560, 560);
}

// An empty id and "0" both mean an employee not yet stored. This decides between insert and
// update, and between an empty card and a loaded one.
bool TPracownikForm::isNew() const {
    return m_recordId.isEmpty() || m_recordId == QLatin1String("0");
}

// Fills the card for id and runs it modally. A failed read gives QDialog::Rejected, which is 0,
// whereas the buttons end the dialog with 1 for "Zatwierdź" and 2 for "Anuluj", so the caller can
// tell the three apart. accessLevel is kept to be passed on to the machine dialog.
int TPracownikForm::Execute(const QString& id, int accessLevel) {
    // The editor opens only on what it read: the machines it lists are written back whole at
    // "Zatwierdź", so the first read the database refuses ends the opening (its cause told
    // once) and leaves it closed.
    if (!m_madeRead)
        return QDialog::Rejected;
    // Shown before the reads and destroyed before the card appears, on the failing path too, so it
    // never stays over the modal dialog.
    auto wait = std::make_unique<core::TWaitForm>(this);
    wait->show();
    m_recordId = id;
    m_accessLevel = accessLevel;
    // Ends the tracking of an earlier opening before the controls are filled. The matching
    // opened() follows once the reads have succeeded.
    m_columns->closed();
    core::SetDatePickerValue(dtDataZwolnienia,
                             platform::clock::Today().toString(QStringLiteral("yyyy-MM-dd")));
    QString caption;
    // The whole filling runs as one read: if any part of it fails, the result is false and the
    // half-filled card is not shown.
    const bool read = core::ReadWhole([&] {
        if (isNew()) {
            sbDrukujPracownika->hide();
            caption = QStringLiteral("Dodaj Pracownika");
            ClearFields();
            // A new employee is not dismissed: the end of employment starts unticked (today's
            // date shown), so it is stored as NULL unless the user ticks it.
            dtDataZwolnienia->setPickerDate(platform::clock::Today());
            dtDataZwolnienia->setChecked(false);
            // The name is shown and the id stored together, so a new employee has employment type
            // 1 even if the user never opens that list.
            edRzt->setText(employmentTypeName(QStringLiteral("1")));
            Values[kRzt] = QStringLiteral("1");
        } else {
            sbDrukujPracownika->show();
            caption = QStringLiteral("Szczegóły Pracownika");
            LoadEmployee();
            // Building the lines sets flags and ticks, which raises itemChanged; the flag makes
            // lvMaszynyChange ignore it.
            m_filling = true;
            LoadMachines();
            m_filling = false;
        }
    });
    // Repeated outside because a read that leaves the lambda early would skip the reset inside it,
    // and unticking a machine would then do nothing.
    m_filling = false;
    lblHeader->setText(caption);
    setWindowTitle(caption);
    wait->hide();
    wait.reset();
    if (!read)
        return QDialog::Rejected;
    // Comes after the filling, so that the loaded values count as the starting point. It also
    // tells m_columns whether the record is new.
    m_columns->opened(isNew());
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

// Serves both a new employee and a record that could not be found. The three boxes above the tabs
// are cleared by name, the rest by walking the tabs and choosing the action by control type. Tick
// boxes are not touched, and setting a date does not decide the picker's tick, so Execute unticks
// the dismissal date itself afterwards.
void TPracownikForm::ClearFields() {
    for (TXEdit* box : {editKod, editNazwisko, editImie})
        box->clear();
    for (QWidget* tab : {tsStanowisko, tsAdresy, tsInne}) {
        // Direct children only: these are the controls put on the tab, not the inner editors that
        // a combo or a date picker is made of.
        for (QWidget* control :
             tab->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (auto* box = qobject_cast<TXEdit*>(control)) {
                // Skips the rate, which keeps its number instead of becoming empty.
                if (!box->NumbersOnly())
                    box->clear();
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
                memo->clear();
            } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
                // A drop-down list keeps its selection.
                if (combo->isEditable())
                    combo->setEditText(QString());
            } else if (auto* list = qobject_cast<QTreeWidget*>(control)) {
                list->clear();
            } else if (auto* date = qobject_cast<TXDateTimePicker*>(control)) {
                date->setPickerDate(platform::clock::Today());
            }
        }
    }
}

// Turns a stored id into the name shown in box. sql must end just where the number belongs, since
// the key is appended to it: with id "7" the unit query ends in "WHERE id_kor = 7". An id that
// finds no row is reported with message and leaves the box empty, but the loading goes on.
void TPracownikForm::lookupName(TXEdit* box, const QString& sql, const QString& id,
                                const QString& message) {
    // A stored row without the id opens with the box empty.
    const QString key = NumberOr(id, QString());
    if (key.isEmpty()) {
        box->clear();
        return;
    }
    const QStringList row = core::DMMaszyny->DoSelect(sql + key);
    // DoSelect returns the selected columns followed by one closing entry, which is "1" for a
    // usable answer. One column therefore makes a list of two.
    if (row.size() == 2 && row.last() == QLatin1String("1")) {
        box->setText(row.first());
    } else {
        core::ShowAlert(core::AlertError, message);
        box->clear();
    }
}

// Reads the stored row and spreads it over the controls by position. The order matters: the
// comparison copies are taken first, then the plain fields are set, then the ids are turned into
// names by further queries.
void TPracownikForm::LoadEmployee() {
    // What the record's reading sets in the controls is no change.
    const StoredValue::LoadScope load;
    // An id that is no number, or is below 1, has no row to read, so the controls are left as they
    // are.
    const QString id = NumberOr(m_recordId, QString());
    if (id.isEmpty() || id.toLongLong() < 1)
        return;
    // The row and machines the save compares with, read before the card's own reads.
    m_columns->remember(QStringLiteral("pracownicy"), QStringLiteral("id_pra"), id);
    // Keeps the machine rows as they are stored now; sbOKClick hands them to UpdateEmployee next
    // to the values from the list.
    m_columns->rememberList(m_machines, id);
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral("SELECT kod_pra, imie_pra, nazwisko_pra, data_urodzenia_pra, ulica_pra, "
                       "kod_pocztowy_pra, miejscowosc_pra, id_woj_pra, nip_pra, pesel_pra, "
                       "nr_dowodu_pra, id_tpr_pra, telefon_stacjonarny_pra, "
                       "telefon_komorkowy_pra, data_zatrudnienia_pra, id_kor_pra, id_sta_pra, "
                       "opis_pra, email_pra, stawka_rbh_pra, nieaktywny, data_zwolnienia, fk_rzt "
                       "FROM pracownicy WHERE id_pra = ") +
        id);
    // The query names 23 columns and DoSelect adds its closing entry, hence 24. Adding a column
    // means raising this number, and putting it anywhere but last shifts the indexes used below.
    if (row.size() != 24 || row.last() != QLatin1String("1")) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie mogę znaleźć informacji o pracowniku!"));
        ClearFields();
        return;
    }
    // Each number is the column's place in the SELECT above, counted from 0: ulica_pra is the
    // fifth column, so 4. The places missing here are dates, ids, the rate, the flag and the
    // description, which are handled one by one.
    const std::pair<TXEdit*, int> texts[] = {
        {editKod, 0},         {editImie, 1},        {editNazwisko, 2}, {editUlica, 4},
        {editKodPocztowy, 5}, {editMiejscowosc, 6}, {editNip, 8},      {editPesel, 9},
        {editDowod, 10},      {editTelStac, 12},    {editTelKom, 13},  {editEmail, 18}};
    for (const auto& [box, index] : texts)
        box->setText(row[index]);
    memoOpis->setPlainText(row[17]);
    // The rate as stored, never cut or rounded to the box's two decimals: it is saved as read
    // until the clerk changes it.
    edStawkaRbh->ShowStoredValue(row[19]);
    dtpDataUrodzenia->setPickerDate(dateOrToday(row[3]));
    dtpDataZatrudnienia->setPickerDate(dateOrToday(row[14]));
    ckNieaktywny->setChecked(readsAsTrue(row[20]));
    // A blank column means still employed. The tick is cleared after the date is set, so the
    // picker ends up unticked whatever setting the date does to it.
    if (row[21].trimmed().isEmpty()) {
        dtDataZwolnienia->setPickerDate(platform::clock::Today());
        dtDataZwolnienia->setChecked(false);
    } else {
        dtDataZwolnienia->setChecked(true);
        dtDataZwolnienia->setPickerDate(dateOrToday(row[21]));
    }

    lookupName(editKomorka,
               QStringLiteral(" SELECT nazwa_kor FROM komorkiorganizacyjne WHERE id_kor = "),
               row[15], QStringLiteral("Nie mogę znaleźć informacji o komórce organizacyjnej!"));
    lookupName(editStanowisko, QStringLiteral(" SELECT nazwa_sta FROM stanowiska WHERE id_sta = "),
               row[16], QStringLiteral("Nie mogę znaleźć informacji o stanowisku!"));
    lookupName(editTypPracownika,
               QStringLiteral(" SELECT nazwa_tpr FROM typpracownika WHERE id_tpr = "), row[11],
               QStringLiteral("Nie mogę znaleźć informacji o typie pracownika!"));
    // A box that is never shown, used so that lookupName can serve the voivodeship as well. Its
    // text is then looked for in the combo.
    TXEdit voivodeship;
    lookupName(&voivodeship, QStringLiteral(" SELECT nazwa_woj FROM wojewodztwa WHERE id_woj = "),
               row[7], QStringLiteral("Nie mogę znaleźć informacji o województwie!"));
    // An index of -1 leaves nothing selected. This happens when the id is blank or unknown, and
    // also when the name found is not in the combo's list.
    cbWojewodztwo->setCurrentIndex(
        voivodeship.text().isEmpty() ? -1 : cbWojewodztwo->findText(voivodeship.text()));

    // The id is kept exactly as read. A blank one shows an empty box without asking the database
    // for a name.
    Values[kRzt] = row[22];
    edRzt->setText(row[22].trimmed().isEmpty() ? QString() : employmentTypeName(row[22]));
}

// Fills the list from pra2mas, joining rows that would look the same. Rows 11 and 14 for one
// machine with equal duties become one ticked line with the keys 11 and 14; if their duties
// differ, they become two lines.
void TPracownikForm::LoadMachines() {
    if (isNew())
        return;
    lvMaszyny->clear();
    // One line for the rows of one machine with the same duties; each line keeps the keys of
    // its rows and its machine, by which the save writes what the clerk changed.
    const auto query = core::OpenNewQuery(
        QStringLiteral("SELECT mas.kod_mas, mas.nazwa_mas, p2m.czynnosci_p2m, p2m.id_p2m, "
                       "p2m.id_mas_p2m FROM maszyny mas, pracownicy pra, pra2mas p2m WHERE "
                       "mas.id_mas = p2m.id_mas_p2m AND pra.id_pra = p2m.id_pra_p2m AND "
                       "p2m.id_pra_p2m = ") +
        NumberOr(m_recordId, QStringLiteral("0")) +
        QStringLiteral(" ORDER BY mas.kod_mas, p2m.id_p2m"));
    // Finds the line already made for a combination of shown texts and machine. It lives only
    // while the rows are read.
    QHash<QString, QTreeWidgetItem*> lines;
    // A query that could not be opened is null, and the list then stays empty.
    for (; query && !query->eof(); query->next()) {
        const QStringList shown{query->text(0), query->text(1), query->text(2)};
        // The separator keeps the parts apart, so "AB" with "C" and "A" with "BC" do not give the
        // same key. The machine's id is included so that two machines with equal code and name
        // still get a line each.
        const QString line = shown.join(QChar(0x1f)) + QChar(0x1f) + query->text(4);
        // A reference into the hash: for a new key it starts as null, and assigning the item below
        // stores it for the following rows.
        QTreeWidgetItem*& item = lines[line];
        if (!item) {
            item = new QTreeWidgetItem(lvMaszyny, shown);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
            item->setData(0, kMachineRole, query->text(4));
        }
        // Adds this row's id to those already on the line. The query sorts by id_p2m within a
        // machine code, so the keys are in rising order.
        item->setData(0, core::DetailRows::KeysRole,
                      item->data(0, core::DetailRows::KeysRole).toStringList() << query->text(3));
    }
}

// Adds one line from a machine dialog answer, laid out as id, code, name, duties and "OK". A blank
// code adds nothing. A code already listed in any letter case, such as "tok-1" beside "TOK-1", is
// refused with a warning. The new line gets its machine but no stored keys, which sets it apart
// from lines read from pra2mas.
void TPracownikForm::AddMachineRow(const QStringList& answer) {
    // The earlier value is put back at the end instead of false, so the method can be called while
    // a caller is already filling the list.
    const bool filling = m_filling;
    m_filling = true;
    const QString code = answer.value(1).trimmed();
    if (!code.isEmpty()) {
        bool listed = false;
        for (int i = 0; i < lvMaszyny->topLevelItemCount() && !listed; ++i)
            listed = lvMaszyny->topLevelItem(i)->text(0).compare(answer.value(1),
                                                                 Qt::CaseInsensitive) == 0;
        if (listed) {
            core::ShowAlert(core::AlertWarning, QStringLiteral("Dana Maszyna jest już na liście!"));
        } else {
            auto* item =
                new QTreeWidgetItem(lvMaszyny, {answer.value(1), answer.value(2), answer.value(3)});
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, Qt::Checked);
            item->setData(0, kMachineRole, answer.value(0));
            markMachinesChanged();
        }
    }
    m_filling = filling;
}

// Asks for a machine and adds either it alone or, with the group box ticked, the machines of its
// group. The id found in the answer leads to the group, and the group to its members. The duties
// typed once are given to every line added.
void TPracownikForm::sbDodajMaszyneClick() {
    TMaszynaPracownikForm dialog;
    const QStringList answer =
        dialog.Execute(QStringLiteral("0"), QStringLiteral("0"), m_accessLevel);
    // A usable answer has five entries and ends in "OK"; anything else leaves the list unchanged.
    if (answer.size() < 5 || answer.last() != QLatin1String("OK"))
        return;
    if (!dialog.xcbGrupa->isChecked()) {
        AddMachineRow(answer);
        return;
    }
    // The group and its machines not read (told): nothing is added rather than the one machine
    // in place of its group.
    const core::DatabaseFailureMark failures;
    core::TStringMap machine;
    core::SelectToMap(&machine, QStringLiteral("select * from maszyny where id_mas = ") +
                                    NumberOr(answer[0], QStringLiteral("0")));
    if (failures.failed())
        return;
    // A machine without a numeric group falls back to "0" to keep the next query well formed.
    const QString group =
        NumberOr(core::PeekMapValue(&machine, QStringLiteral("ID_GRU_MAS")), QStringLiteral("0"));
    // The default group (the lowest id) is never expanded.
    const auto members = core::OpenNewQuery(
        QStringLiteral("select * from maszyny where id_gru_mas <> (select min(id_gru) from grupa) "
                       "and id_gru_mas = ") +
        group);
    // The query could not be opened, which is different from a group without rows: here not even
    // the chosen machine is added.
    if (!members)
        return;
    // No rows come back when the machine is in the default group, which the query leaves out. Then
    // the chosen machine is added by itself.
    if (members->eof()) {
        AddMachineRow(answer);
        return;
    }
    // The query selects all columns, so the three needed are found by name and do not depend on
    // the table's column order.
    const int idField = members->fieldIndex(QStringLiteral("id_mas"));
    const int codeField = members->fieldIndex(QStringLiteral("kod_mas"));
    const int nameField = members->fieldIndex(QStringLiteral("nazwa_mas"));
    for (; !members->eof(); members->next()) {
        const QString code = members->text(codeField);
        // Machines already listed are passed over here, because AddMachineRow would show its
        // warning for each of them. In a group of three with one listed, two lines are added and
        // no message appears.
        bool listed = false;
        for (int i = 0; i < lvMaszyny->topLevelItemCount() && !listed; ++i)
            listed = lvMaszyny->topLevelItem(i)->text(0).compare(code, Qt::CaseInsensitive) == 0;
        if (!listed)
            AddMachineRow({members->text(idField), code, members->text(nameField), answer[3],
                           QStringLiteral("OK")});
    }
}

// Opens the current line in the machine dialog and writes the answer back into the same line. The
// stored row keys on the line are not touched, so the save can still tell which rows it stands
// for.
void TPracownikForm::lvMaszynyDblClick() {
    QTreeWidgetItem* item = lvMaszyny->currentItem();
    if (!item)
        return;
    TMaszynaPracownikForm dialog;
    const QStringList answer =
        dialog.ExecuteEntry(item->text(0), item->text(1), item->text(2), m_accessLevel);
    if (answer.size() < 5 || answer.last() != QLatin1String("OK"))
        return;
    const bool filling = m_filling;
    // Setting the texts raises itemChanged for each column, which must not be taken as the user's
    // tick.
    m_filling = true;
    // The answer starts with the machine's id, so columns 0 to 2 come from entries 1 to 3.
    for (int column = 0; column < 3; ++column)
        item->setText(column, answer[column + 1]);
    // Another machine picked: the line's rows go to it.
    if (!answer[0].isEmpty())
        item->setData(0, kMachineRole, answer[0]);
    markMachinesChanged();
    m_filling = filling;
}

// Treats an unticked line as a request to take the machine away. Changes made by code, lines still
// ticked and lines without a code are ignored, so a change of text alone asks nothing.
void TPracownikForm::lvMaszynyChange(QTreeWidgetItem* item) {
    if (m_filling || !item || item->checkState(0) != Qt::Unchecked || item->text(0).isEmpty())
        return;
    // Ticking the line again below raises itemChanged once more; the flag stops this method from
    // being entered a second time.
    m_filling = true;
    const QString question = QStringLiteral("Czy na pewno chesz cofnąć przypisanie do maszyny:\n") +
                             item->text(1) + QStringLiteral("\npracownikowi:\n") +
                             editNazwisko->text() + QStringLiteral(" ") + editImie->text() +
                             QStringLiteral(" ?");
    if (core::ShowAlert(core::AlertQuestion, question) == core::AlertYes) {
        // Deleting the item also takes it out of the tree, so item must not be used after this.
        // The row in the database stays until the card is saved.
        delete item;
        markMachinesChanged();
    } else {
        item->setCheckState(0, Qt::Checked);
    }
    // Plain false is enough, because the method returns at the top when the flag was already set.
    m_filling = false;
}

// Searches by name and code together, since one name may belong to several machines. Both texts
// come from the line as shown and pass through LikeLiteral before they enter the SQL.
void TPracownikForm::sbInfoMaszynaClick() {
    QTreeWidgetItem* item = lvMaszyny->currentItem();
    if (lvMaszyny->topLevelItemCount() == 0 || !item)
        return;
    const QString name = item->text(1);
    ShowDescription(name,
                    QStringLiteral(" SELECT opis_mas FROM maszyny WHERE nazwa_mas LIKE ") +
                        core::LikeLiteral(name) + QStringLiteral(" AND kod_mas LIKE ") +
                        core::LikeLiteral(item->text(0)) + QStringLiteral(" "),
                    QStringLiteral("Opis maszyny ") + name + QStringLiteral(":\n"));
}

// Shared by the info buttons. An empty name asks nothing, and an answer other than one value
// closed by "1" shows nothing, so a name that is not in the dictionary gives no message.
void TPracownikForm::ShowDescription(const QString& name, const QString& sql,
                                     const QString& title) {
    if (name.isEmpty())
        return;
    const QStringList row = core::DMMaszyny->DoSelect(sql);
    if (row.size() == 2 && row.last() == QLatin1String("1"))
        core::ShowAlert(core::AlertInfo, title + row.first());
}

// The box holds a name and no id, so the description is found by name. The two methods after this
// one work the same way on their own tables.
void TPracownikForm::sbInfoKomorkaClick() {
    const QString name = editKomorka->text();
    ShowDescription(
        name,
        QStringLiteral(" SELECT opis_kor FROM komorkiorganizacyjne WHERE nazwa_kor LIKE ") +
            core::LikeLiteral(name) + QStringLiteral(" "),
        QStringLiteral("Opis komórki organizacyjnej ") + name + QStringLiteral(":\n"));
}

void TPracownikForm::sbInfoStanowiskoClick() {
    const QString name = editStanowisko->text();
    ShowDescription(name,
                    QStringLiteral(" SELECT opis_sta FROM stanowiska WHERE nazwa_sta LIKE ") +
                        core::LikeLiteral(name) + QStringLiteral(" "),
                    QStringLiteral("Opis stanowiska ") + name + QStringLiteral(":\n"));
}

void TPracownikForm::sbInfoTypClick() {
    const QString name = editTypPracownika->text();
    ShowDescription(name,
                    QStringLiteral(" SELECT opis_tpr FROM typpracownika WHERE nazwa_tpr LIKE ") +
                        core::LikeLiteral(name) + QStringLiteral(" "),
                    QStringLiteral("Opis typu pracownika ") + name + QStringLiteral(":\n"));
}

// Lets the user choose an entry from a dictionary table and puts its name in box. The id is not
// kept, as collectValues passes the names on. A reply without a name writes kNone over whatever
// the box held before.
void TPracownikForm::pickDictionary(TXEdit* box, const QString& table, const QString& idColumn,
                                    const QString& nameColumn, const QString& descColumn,
                                    const QString& nameCaption, const QString& caption) {
    QString name;
    {
        // The inner block destroys the list window before the box is changed.
        TListaElementowForm list;
        // Entry 1 of the reply is the name; value() gives an empty text when the reply is shorter.
        name = list.Execute(idColumn, nameColumn, descColumn, table, QString(), nameCaption,
                            QStringLiteral("Opis"), caption, true)
                   .value(1);
    }
    box->setText(name.isEmpty() ? kNone : name);
}

void TPracownikForm::btKomorkaClick() {
    pickDictionary(editKomorka, QStringLiteral("komorkiorganizacyjne"), QStringLiteral("id_kor"),
                   QStringLiteral("nazwa_kor"), QStringLiteral("opis_kor"),
                   QStringLiteral("Nazwa Komórki"), QStringLiteral("Komórki Organizacyjne"));
}

void TPracownikForm::btStanowiskoClick() {
    pickDictionary(editStanowisko, QStringLiteral("stanowiska"), QStringLiteral("id_sta"),
                   QStringLiteral("nazwa_sta"), QStringLiteral("opis_sta"),
                   QStringLiteral("Nazwa Stanowiska"), QStringLiteral("Stanowiska"));
}

void TPracownikForm::btTypPraClick() {
    pickDictionary(editTypPracownika, QStringLiteral("typpracownika"), QStringLiteral("id_tpr"),
                   QStringLiteral("nazwa_tpr"), QStringLiteral("opis_tpr"), QStringLiteral("Typ"),
                   QStringLiteral("Typy Pracownika"));
}

// Works by id, unlike the other dictionaries. The current id is passed in under "_@LOCATE#", and a
// result of 0 or less keeps the type already set, where pickDictionary would write kNone.
void TPracownikForm::btRztClick() {
    core::TStringMap map{{QStringLiteral("_@TITLE#"), QStringLiteral(" Rodzaje zatrudnienia ")},
                         {QStringLiteral("_@LOCATE#"), core::PeekMapValue(&Values, kRzt)},
                         {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
    const int id = Interface::LstIdSimple<TfmRztLst>(&map, this);
    if (id <= 0)
        return;
    Values[kRzt] = QString::number(id);
    edRzt->setText(employmentTypeName(QString::number(id)));
}

// Copies the card into one structure for both insert and update, without changing or checking
// anything. The unit, position, employee type and voivodeship go as the names shown.
EmployeeValues TPracownikForm::collectValues() const {
    EmployeeValues v;
    v.Code = editKod->text();
    v.FirstName = editImie->text();
    v.Surname = editNazwisko->text();
    v.BirthDate = dtpDataUrodzenia->pickerDate();
    v.Street = editUlica->text();
    v.PostCode = editKodPocztowy->text();
    v.Town = editMiejscowosc->text();
    v.Voivodeship = cbWojewodztwo->currentText();
    v.EmployeeType = editTypPracownika->text();
    v.Unit = editKomorka->text();
    v.Position = editStanowisko->text();
    v.Nip = editNip->text();
    v.Pesel = editPesel->text();
    v.IdCard = editDowod->text();
    v.Landline = editTelStac->text();
    v.Mobile = editTelKom->text();
    v.EmploymentDate = dtpDataZatrudnienia->pickerDate();
    v.Description = memoOpis->toPlainText();
    v.Email = editEmail->text();
    // The counterpart of ShowStoredValue in LoadEmployee: a rate the user did not touch comes back
    // as it was read, even with more decimals than the box allows.
    v.Rate = edStawkaRbh->TextToSave();
    v.Inactive = ckNieaktywny->isChecked();
    // Taken from Values and not from edRzt, whose text is only the name.
    v.EmploymentTypeId = core::PeekMapValue(&Values, kRzt);
    // The picker holds a date even when unticked, so the tick travels beside it to tell whether
    // the date counts.
    v.Dismissed = dtDataZwolnienia->isChecked();
    v.DismissalDate = dtDataZwolnienia->pickerDate();
    // Follows the order on the screen. A line added in this session has an empty key list, while a
    // line read from the database carries the ids of all the rows it stands for.
    for (int i = 0; i < lvMaszyny->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = lvMaszyny->topLevelItem(i);
        v.Machines.push_back({item->text(0), item->text(1), item->text(2),
                              item->data(0, kMachineRole).toString(),
                              item->data(0, core::DetailRows::KeysRole).toStringList()});
    }
    return v;
}

// Checks the number boxes first and stops there if one is refused. A new employee is inserted
// without a question, an existing one is updated after a confirmation. If the save does not return
// 1, the card stays open with everything the user entered.
void TPracownikForm::sbOKClick() {
    if (!core::CheckNumberBoxes(this))
        return;
    EmployeeValues values = collectValues();
    if (isNew()) {
        QString newId;
        if (InsertEmployee(values, newId) == 1) {
            // Set before closing, so that the form holds the id of the stored employee when
            // Execute returns.
            m_recordId = newId;
            done(1);
        }
        return;
    }
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) !=
        core::AlertYes) {
        // Declining the save still closes the card with 1, the same result as a save, but nothing
        // is written.
        done(1);
        return;
    }
    // Passes the new values along with the changed columns and the machine rows remembered at
    // loading, so the save can compare them with what was read.
    if (UpdateEmployee(values, m_recordId, &m_columns->changes(), &m_machines) == 1)
        done(1);
}

// 2 differs from the 1 of sbOKClick and from the 0 that Execute returns when a read fails. Edits
// are dropped without a question.
void TPracownikForm::sbAnulujClick() {
    done(2);
}

// Prints from the record's id and not from the controls, so edits not yet saved do not appear.
// Execute hides the button for a new employee, who has no record to load.
void TPracownikForm::sbDrukujPracownikaClick() {
    try {
        TPracownikPrintForm print(nullptr);
        print.LoadById(m_recordId);
        // Rows that could not be read (told) are not shown as an empty print.
        if (!print.ReadFailed())
            ShowPrintPreview(print.Prepare(), this);
    } catch (const std::exception& e) {
        const QString lead = QStringLiteral("Wystąpił błąd - nie można pokazać podglądu wydruku!");
        // ShowDatabaseError tells by its result whether it dealt with the exception. For any other
        // kind the general message is shown, so the user gets one message either way.
        if (!core::ShowDatabaseError(e, lead))
            core::ShowAlert(core::AlertError, lead);
    }
}

// The base class is not called, so QDialog's own handling of Enter and Escape does not run and
// closing by keyboard goes through the same two methods as the buttons. Keys not used are ignored,
// which lets them pass on to the parent.
void TPracownikForm::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

}  // namespace employees
