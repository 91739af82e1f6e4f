/*
 * Shows a dialog that adds or edits one row of powiadomienia together with its links to employees
 * and machines. EditNotification checks the user's right, presets a new card and runs Execute,
 * which fills the controls and shows the dialog modally. While it is open, the control handlers
 * keep the count, its unit and the dates consistent and note changes in m_changed and m_columns.
 * sbOKClick leads to SaveNew or SaveExisting, which validate, turn the chosen names into keys,
 * hand the list rows over through ShowLinks and then write the row, links and history in one
 * transaction. The lists of ids run parallel to the rows of the two trees, so both must change
 * together.
 */
#include "calendar/PokazPowiadomienieFormUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "calendar/PowiadomieniaGui.h"
#include "calendar/ufrPowPrn.h"
#include "core/CardColumns.h"
#include "core/ColumnChanges.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/ModuleServices.h"
#include "core/UserSession.h"
#include "core/WriteTransaction.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/StoredValue.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/DbError.h"
#include "platform/db/JetValue.h"
#include "platform/db/Query.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace calendar {

namespace {

// The unit name that stands for no repetition. It must match an entry of
// czestotliwoscpowiadomienia, because readKeys looks up its id by this text and the handlers
// search the combo for it.
const QString kNever = QStringLiteral("NIGDY");
constexpr int kEmployees = 1;
constexpr int kMachines = 2;

// A stored date: the ISO form read directly, any other as the data layer reads dates.
QDate readDate(const QString& text) {
    // The first ten characters are enough for a date stored with a time: "2024-03-05 00:00:00" is
    // cut to "2024-03-05" and read as that day.
    const QDate iso = QDate::fromString(text.left(10), Qt::ISODate);
    if (iso.isValid())
        return iso;
    const auto parsed = platform::db::parseJetDateTime(text.trimmed());
    // Text that neither way can read gives an invalid date, which fieldsText leaves out of its
    // comparison.
    return parsed ? parsed->date() : QDate();
}

// The checks that compare two of a notification's fields: the message of the first it
// breaks, else an empty text.
QString fieldsText(bool never, const QDate& event, const QDate& reminder, qlonglong count,
                   bool unitChosen) {
    // The event may fall on the day of the first reminder but not before it: an event on
    // 2024-05-10 with a reminder on 2024-05-12 is refused, while two equal dates pass. A
    // never-ending event, or a date that is not valid, skips the comparison.
    if (!never && event.isValid() && reminder.isValid() && event < reminder)
        return QStringLiteral("Data Zdarzenia nie może być wcześniejsza niż data Przypomnienia");
    // A never-ending event has no closing date, so its reminders have to come from a repeat count;
    // a count of 0 is refused here.
    if (never && count == 0)
        return QStringLiteral(
            "Jeśli zdarzenie nigdy się nie kończy, należy ustawić "
            "częstotliwość przypominania o zdarzeniu!");
    // A count without a unit says nothing: 3 with no unit chosen is refused, while a count of 0
    // needs no unit and passes.
    if (count > 0 && !unitChosen)
        return QStringLiteral("Należy wskazać co jaki okres czasu ma pokazywać się powiadomienie!");
    return QString();
}

// The same of the stored row: a unit is chosen when the row names one other than "NIGDY".
QString storedFieldsText(const core::TStringMap& row) {
    const auto value = [&row](const char* key) {
        return core::PeekMapValue(&row, QString::fromLatin1(key)).trimmed();
    };
    // A count that is missing or is not a whole number is treated as 0, so for a never-ending
    // event it brings the message about the missing frequency.
    bool whole = false;
    const qlonglong count = value("CZESTOTLIWOSC_POW").toLongLong(&whole);
    bool unitChosen = false;
    // The stored row holds the key of the unit, so its name has to be read before it can be
    // compared. With no key the query is left out and the unit counts as not chosen.
    const QString unit = core::SqlId(value("ID_CPO_POW"));
    if (!unit.isEmpty()) {
        const platform::db::ResultSet name = core::DMMaszyny->ADOConnection.select(
            QStringLiteral(" SELECT nazwa_cpo FROM czestotliwoscpowiadomienia WHERE id_cpo = ") +
            unit);
        // A key without a matching row counts as no unit, and so does "NIGDY" in any letter case.
        // A stored count of 3 with "NIGDY" therefore gets the same message as a count of 3 with
        // nothing chosen.
        unitChosen = !name.rows.empty() &&
                     name.rows[0].at(0).toString().compare(kNever, Qt::CaseInsensitive) != 0;
    }
    return fieldsText(value("ZAWSZE_POW") == QLatin1String("1"),
                      readDate(value("DATA_ZDARZENIA_POW")), readDate(value("DATA_START_POW")),
                      whole ? count : 0, unitChosen);
}

// The widths go to the columns by position. Sorting is not switched on, and it has to stay off,
// since the card finds the id of a row by the row's index.
QTreeWidget* newList(const QStringList& titles, const QList<int>& widths, QWidget* parent) {
    auto* list = new QTreeWidget(parent);
    list->setRootIsDecorated(false);
    list->setHeaderLabels(titles);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
    return list;
}

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // The font is copied, changed and set back, because a change to the copy alone would not reach
    // the label.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

}  // namespace

// Builds the controls, fills the two combos, then connects the signals and binds the columns. The
// signals are connected after the filling, so the index changes that filling causes reach none of
// the handlers. The two row helpers name the link table, its key, its notification column and the
// linked id, with a condition that limits them to people and machines still on file.
TPokazPowiadomienieForm::TPokazPowiadomienieForm(QWidget* owner)
    : QDialog(owner),
      // The card lists the employees and machines on file only.
      m_employeeRows(QStringLiteral("pra2pow"), QStringLiteral("id_p2p"),
                     QStringLiteral("id_pow_p2p"), {QStringLiteral("id_pra_p2p")}, 1,
                     QStringLiteral("id_pra_p2p IN ( SELECT id_pra FROM pracownicy )")),
      m_machineRows(QStringLiteral("mas2pow"), QStringLiteral("id_m2p"),
                    QStringLiteral("id_pow_m2p"), {QStringLiteral("id_mas_m2p")}, 1,
                    QStringLiteral("id_mas_m2p IN ( SELECT id_mas FROM maszyny )")) {
    setObjectName(QStringLiteral("TPokazPowiadomienieForm"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    platform::ui::setBackground(this, DialogColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = new platform::ui::THeaderLabel(QString(), HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* columns = new QHBoxLayout;
    columns->setContentsMargins(10, 8, 10, 8);
    auto* left = new QGridLayout;
    // Counts the grid lines: a label that shares its line uses the number as it is, and the last
    // widget of the line moves it on with row++.
    int row = 0;
    left->addWidget(boldLabel(QStringLiteral(" Data Zdarzenia:"), this), row, 0);
    dtpZdarzenie = new TXDateTimePicker(this);
    dtpZdarzenie->setObjectName(QStringLiteral("dtpZdarzenie"));
    dtpZdarzenie->setShowCheckBox(false);
    dtpZdarzenie->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    left->addWidget(dtpZdarzenie, row++, 1, 1, 2);
    left->addWidget(boldLabel(QStringLiteral(" Opis Powiadomienia: "), this), row++, 0, 1, 3);
    memoOpis = new LimitedMemo(255, this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setFixedHeight(80);
    InstallKeyFilter(memoOpis);
    left->addWidget(memoOpis, row++, 0, 1, 3);
    cbNieKonczy = new QCheckBox(QStringLiteral("Zdarzenie nigdy się nie kończy"), this);
    cbNieKonczy->setObjectName(QStringLiteral("cbNieKonczy"));
    left->addWidget(cbNieKonczy, row++, 0, 1, 3);
    left->addWidget(boldLabel(QStringLiteral(" Przypominaj co:"), this), row, 0);
    cseCzestotliwosc = new StoredSpinBox(this);
    cseCzestotliwosc->setObjectName(QStringLiteral("cseCzestotliwosc"));
    // The lower end of 0 means no repetition: cseCzestotliwoscChange then selects "NIGDY" and
    // locks the unit and the first reminder date.
    cseCzestotliwosc->setRange(0, 9999);
    left->addWidget(cseCzestotliwosc, row, 1);
    cbCzestotliwosc = new QComboBox(this);
    cbCzestotliwosc->setObjectName(QStringLiteral("cbCzestotliwosc"));
    left->addWidget(cbCzestotliwosc, row++, 2);
    laPrzypomnij = boldLabel(QStringLiteral(" Przypomnij mi o zdarzeniu po raz pierwszy:"), this);
    // Disabled to match the starting count of 0; cseCzestotliwoscChange enables this label and its
    // date once the count is above 0.
    laPrzypomnij->setEnabled(false);
    left->addWidget(laPrzypomnij, row++, 0, 1, 3);
    dtpPrzypomnij = new TXDateTimePicker(this);
    dtpPrzypomnij->setObjectName(QStringLiteral("dtpPrzypomnij"));
    dtpPrzypomnij->setShowCheckBox(false);
    dtpPrzypomnij->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpPrzypomnij->setEnabled(false);
    left->addWidget(dtpPrzypomnij, row++, 1, 1, 2);
    left->addWidget(boldLabel(QStringLiteral(" Typ Powiadomienia:"), this), row, 0);
    cbTyp = new QComboBox(this);
    cbTyp->setObjectName(QStringLiteral("cbTyp"));
    cbTyp->setMaxVisibleItems(16);
    left->addWidget(cbTyp, row++, 1, 1, 2);
    rgStatus = new QGroupBox(QStringLiteral("Status Powiadomienia:"), this);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    auto* statusLayout = new QHBoxLayout(rgStatus);
    rbNowe = new QRadioButton(QStringLiteral("NOWE"), rgStatus);
    rbWykonane = new QRadioButton(QStringLiteral("WYKONANE"), rgStatus);
    statusLayout->addWidget(rbNowe);
    statusLayout->addWidget(rbWykonane);
    // A new notification starts as "NOWE". ClearFields does not touch the status, so this is where
    // the default comes from.
    rbNowe->setChecked(true);
    left->addWidget(rgStatus, row++, 0, 1, 3);
    // The empty row under the last field takes the spare height and keeps the fields together at
    // the top.
    left->setRowStretch(row, 1);
    left->setColumnStretch(2, 1);
    columns->addLayout(left, 1);

    auto* right = new QGridLayout;
    right->addWidget(boldLabel(QStringLiteral(" Maszyny:"), this), 0, 0);
    sbSzukajMaszyny = new platform::ui::TFlatButton(
        QStringLiteral("Szukaj"), platform::ui::Icon(QStyle::SP_FileDialogContentsView), this);
    sbSzukajMaszyny->setObjectName(QStringLiteral("sbSzukajMaszyny"));
    right->addWidget(sbSzukajMaszyny, 0, 1, Qt::AlignRight);
    lvMaszyny = newList({QStringLiteral("Nazwa"), QStringLiteral("Opis")}, {120, 150}, this);
    lvMaszyny->setObjectName(QStringLiteral("lvMaszyny"));
    right->addWidget(lvMaszyny, 1, 0, 1, 2);
    right->addWidget(boldLabel(QStringLiteral(" Pracownicy:"), this), 2, 0);
    sbSzukajPracownika = new platform::ui::TFlatButton(
        QStringLiteral("Szukaj"), platform::ui::Icon(QStyle::SP_FileDialogContentsView), this);
    sbSzukajPracownika->setObjectName(QStringLiteral("sbSzukajPracownika"));
    right->addWidget(sbSzukajPracownika, 2, 1, Qt::AlignRight);
    lvPracownicy =
        newList({QStringLiteral("Nazwisko"), QStringLiteral("Imię"), QStringLiteral("Stanowisko")},
                {100, 80, 90}, this);
    lvPracownicy->setObjectName(QStringLiteral("lvPracownicy"));
    right->addWidget(lvPracownicy, 3, 0, 1, 2);
    columns->addLayout(right, 1);
    layout->addLayout(columns, 1);

    paZmiany = new QLabel(this);
    paZmiany->setObjectName(QStringLiteral("paZmiany"));
    paZmiany->setContentsMargins(10, 0, 10, 0);
    layout->addWidget(paZmiany);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    sbDrukuj = new platform::ui::TFlatButton(
        QString(), platform::ui::Icon(QStyle::SP_FileDialogDetailedView), bar);
    sbDrukuj->setObjectName(QStringLiteral("sbDrukuj"));
    sbDrukuj->setToolTip(QStringLiteral("Drukuj"));
    sbDrukuj->setFixedSize(30, 30);
    bar->addLeftWidget(sbDrukuj);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);

    // The lists of units and types.
    m_madeRead = core::ReadWhole([this] {
        // Units are listed in the order of their keys and types by name. Later code looks entries
        // up by text, so the position of an entry in either combo carries no meaning.
        core::DoFillCombo(cbCzestotliwosc,
                          QStringLiteral(" SELECT nazwa_cpo AS wynik FROM "
                                         "czestotliwoscpowiadomienia ORDER BY id_cpo "));
        core::DoFillCombo(cbTyp, QStringLiteral(" SELECT nazwa_tpo AS wynik FROM typpowiadomienia "
                                                "ORDER BY nazwa_tpo "));
    });
    cbCzestotliwosc->setCurrentIndex(cbCzestotliwosc->count() > 0 ? 0 : -1);
    cbTyp->setCurrentIndex(cbTyp->count() > 0 ? 0 : -1);
    // There is no row yet, so null is passed; LoadRecord calls this again with the row it has
    // read.
    core::ShowLastChange(paZmiany, nullptr);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TPokazPowiadomienieForm::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this,
                  &TPokazPowiadomienieForm::sbAnulujClick);
    core::Connect(sbDrukuj, &QAbstractButton::clicked, this,
                  &TPokazPowiadomienieForm::sbDrukujSzczegolyPowiadomieniaClick);
    core::Connect(sbSzukajMaszyny, &QAbstractButton::clicked, this,
                  &TPokazPowiadomienieForm::sbSzukajMaszynyClick);
    core::Connect(sbSzukajPracownika, &QAbstractButton::clicked, this,
                  &TPokazPowiadomienieForm::sbSzukajPracownikaClick);
    core::Connect(cbNieKonczy, &QCheckBox::toggled, this,
                  &TPokazPowiadomienieForm::cbNieKonczyClick);
    core::Connect(cseCzestotliwosc, qOverload<int>(&QSpinBox::valueChanged), this,
                  &TPokazPowiadomienieForm::cseCzestotliwoscChange);
    // The signal activated comes from a choice made by the user and not from setCurrentIndex. With
    // currentIndexChanged, the "NIGDY" that cseCzestotliwoscChange selects for a count of 0 would
    // be cleared again at once by cbCzestotliwoscSelect.
    core::Connect(cbCzestotliwosc, qOverload<int>(&QComboBox::activated), this,
                  &TPokazPowiadomienieForm::cbCzestotliwoscSelect);
    core::Connect(dtpZdarzenie, &TXDateTimePicker::dateChanged, this,
                  &TPokazPowiadomienieForm::Zmiany);
    core::Connect(dtpPrzypomnij, &TXDateTimePicker::dateChanged, this,
                  &TPokazPowiadomienieForm::Zmiany);
    core::Connect(memoOpis, &QPlainTextEdit::textChanged, this, &TPokazPowiadomienieForm::Zmiany);
    core::Connect(cbCzestotliwosc, qOverload<int>(&QComboBox::currentIndexChanged), this,
                  &TPokazPowiadomienieForm::Zmiany);
    core::Connect(cbTyp, qOverload<int>(&QComboBox::currentIndexChanged), this,
                  &TPokazPowiadomienieForm::Zmiany);
    // The signal clicked is not sent by setChecked, so LoadRecord can set the stored status
    // without marking the card as changed.
    core::Connect(rbNowe, &QRadioButton::clicked, this, &TPokazPowiadomienieForm::Zmiany);
    core::Connect(rbWykonane, &QRadioButton::clicked, this, &TPokazPowiadomienieForm::Zmiany);
    // itemChanged comes for any change of an item's data, not just for its tick: storing the link
    // keys in a listed row sends it too. The handlers therefore test the loading flags and the
    // tick before they ask anything.
    core::Connect(lvMaszyny, &QTreeWidget::itemChanged, this,
                  [this](QTreeWidgetItem* item) { lvMaszynyChange(item); });
    core::Connect(lvPracownicy, &QTreeWidget::itemChanged, this,
                  [this](QTreeWidgetItem* item) { lvPracownicyChange(item); });

    // Ties each column to the control that edits it. The names must match those in
    // existingColumns, because SaveExisting asks for each of them whether it has changed; a new
    // field needs an entry in both places.
    m_columns = new core::CardColumns(this);
    m_columns->bind(QStringLiteral("opis_pow"), memoOpis);
    m_columns->bind(QStringLiteral("data_zdarzenia_pow"), dtpZdarzenie);
    m_columns->bind(QStringLiteral("data_start_pow"), dtpPrzypomnij);
    m_columns->bind(QStringLiteral("id_tpo_pow"), cbTyp);
    m_columns->bind(QStringLiteral("id_spo_pow"), rbNowe);
    m_columns->bind(QStringLiteral("id_spo_pow"), rbWykonane);
    m_columns->bind(QStringLiteral("zawsze_pow"), cbNieKonczy);
    // The count and its unit are written at every save by their own rule; the count's
    // handler sets the unit.
    m_columns->bind({QStringLiteral("czestotliwosc_pow"), QStringLiteral("id_cpo_pow")},
                    cseCzestotliwosc);
    m_columns->bind(QStringLiteral("id_cpo_pow"), cbCzestotliwosc);
    // The dates, the never-ending tick, the count and its unit are checked again on the row
    // as the save stores it, another workstation's change of one of them included.
    m_columns->check().addRule(storedFieldsText, core::AlertError);
    // The lists ("pra2pow", "mas2pow") are changed by their buttons and their ticks: a row
    // added or removed. A tick answered "Nie" changes nothing.
    resize(760, 470);
}

// A card has no stored row while its id is empty or "0"; Execute puts "0" in place of an empty id.
// Loading, marking of changes, saving and printing all branch on this.
bool TPokazPowiadomienieForm::IsNew() const {
    return m_id.isEmpty() || m_id == QLatin1String("0");
}

// Fills the card for the given id and returns the result of the modal dialog, or Rejected without
// showing it when a read fails. The id has to be set first, because IsNew and the queries of the
// loading methods use it. The filling is done between closed() and opened() of the column
// tracking, so that the tracking starts from the finished card.
int TPokazPowiadomienieForm::Execute(const QString& id, int accessLevel) {
    // The card opens only on what it read: the first read the database refuses ends the
    // opening (its cause told once) and leaves it closed rather than open on blanks that a
    // save would write over the notification.
    if (!m_madeRead)
        return QDialog::Rejected;
    m_id = NumberText(id);
    if (m_id.isEmpty())
        m_id = QStringLiteral("0");
    m_accessLevel = accessLevel;
    m_columns->closed();
    if (IsNew()) {
        lblHeader->setText(QStringLiteral("Dodaj Powiadomienie"));
        ClearFields();
        // ClearFields leaves the unit without a choice, and a count that was 0 already sends no
        // signal to lock the combo. Locked here, the unit is read by readKeys as "NIGDY" instead
        // of as an empty name.
        cbCzestotliwosc->setEnabled(false);
        if (core::IsPositiveId(PresetMachineId))
            AddMachine(PresetMachineId);
        if (!PresetType.isEmpty()) {
            // The preset type is matched without regard to letter case. A name that is not in the
            // list leaves the combo empty, and Validate then asks for a type.
            const int found = cbTyp->findText(PresetType, Qt::MatchFixedString);
            if (found >= 0)
                cbTyp->setCurrentIndex(found);
        }
        // A new notification has no stored row to print.
        sbDrukuj->setVisible(false);
    } else {
        lblHeader->setText(QStringLiteral("Szczegóły Powiadomienia"));
        const bool read = core::ReadWhole([this] {
            // The row and lists the save compares with, read before the card's own reads.
            m_columns->remember(QStringLiteral("powiadomienia"), QStringLiteral("id_pow"), m_id);
            m_columns->rememberList(m_employeeRows, m_id);
            m_columns->rememberList(m_machineRows, m_id);
            LoadRecord();
            // The loading flag keeps lvPracownicyChange from reacting to the item changes that the
            // filling itself causes; the machines have a flag of their own.
            m_loadingEmployees = true;
            LoadEmployees();
            m_loadingEmployees = false;
            m_loadingMachines = true;
            LoadMachines();
        });
        // Both flags are cleared outside the reading function, so they are also cleared when a
        // refused read ends it halfway. A flag left on would make the tick handler ignore the
        // user.
        m_loadingEmployees = false;
        m_loadingMachines = false;
        if (!read)
            return QDialog::Rejected;
        sbDrukuj->setVisible(true);
    }
    // The card shows the notification: a save of a stored one writes only what changed.
    m_columns->opened(IsNew());
    setWindowTitle(lblHeader->text());
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

// Sets the card to blank values with both dates on today. The count goes before the unit: a count
// that changes to 0 makes its handler select "NIGDY", and the later setCurrentIndex(-1) would
// otherwise be overridden.
void TPokazPowiadomienieForm::ClearFields() {
    memoOpis->clear();
    dtpZdarzenie->setDate(platform::clock::Today());
    dtpPrzypomnij->setDate(platform::clock::Today());
    cbNieKonczy->setChecked(false);
    cseCzestotliwosc->setValue(0);
    cseCzestotliwosc->releaseStoredValue();
    cbCzestotliwosc->setCurrentIndex(-1);
    cbTyp->setCurrentIndex(-1);
}

void TPokazPowiadomienieForm::LoadRecord() {
    // What the record's reading sets in the controls is no change.
    const StoredValue::LoadScope load;
    core::TStringMap row;
    const int found =
        core::SelectToMap(&row, QStringLiteral(" select * from powiadomienia where id_pow = ") +
                                    m_id + QStringLiteral(" "));
    if (found != 1) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie mogę znaleźć informacji o powiadomieniu!"));
        ClearFields();
        return;
    }
    const auto value = [&row](const char* key) {
        return core::PeekMapValue(&row, QString::fromLatin1(key));
    };
    memoOpis->setPlainText(value("OPIS_POW"));
    dtpZdarzenie->setDate(readDate(value("DATA_ZDARZENIA_POW")));
    dtpPrzypomnij->setDate(readDate(value("DATA_START_POW")));
    // The count first, so that its handler runs before the unit is chosen.
    // A count past the box's range is shown as its end and kept as read; a count of 0 or less
    // means "never": shown 0 with "NIGDY" and saved so.
    const QString count = value("CZESTOTLIWOSC_POW");
    bool whole = false;
    const qlonglong countNumber = count.trimmed().toLongLong(&whole);
    // A stored "-5" or "0" is shown as 0. Text that is not a whole number goes the other way, to
    // showStoredValue, together with the positive counts.
    if (whole && countNumber <= 0) {
        cseCzestotliwosc->setValue(0);
        cseCzestotliwosc->releaseStoredValue();
    } else {
        cseCzestotliwosc->showStoredValue(count);
    }
    // Called directly because the box sends no signal when the new value equals the one it shows,
    // for example a stored 0 in a fresh box. The call brings the unit and the reminder date into
    // the state that fits the count.
    cseCzestotliwoscChange();
    if (value("ZAWSZE_POW") == QLatin1String("1")) {
        cbNieKonczy->setChecked(true);
        // A never-ending event has its date locked, as in cbNieKonczyClick; fieldsText does not
        // compare the dates of such an event.
        dtpZdarzenie->setEnabled(false);
    }
    const QString unitId = NumberText(value("ID_CPO_POW"));
    const QString unit =
        unitId.isEmpty()
            ? QString()
            : LookupName(QStringLiteral("nazwa_cpo"), QStringLiteral(" id_cpo = ") + unitId,
                         QStringLiteral("czestotliwoscpowiadomienia"));
    // For a count above 0 the handler has just cleared the unit, so the stored one is put in after
    // it. A name missing from the list gives -1, and Validate then refuses the card until a unit
    // is chosen.
    cbCzestotliwosc->setCurrentIndex(cbCzestotliwosc->findText(unit, Qt::MatchFixedString));
    if (cbCzestotliwosc->currentText() == kNever || cseCzestotliwosc->value() == 0)
        cbCzestotliwosc->setEnabled(false);
    // No count: never repeated, whatever unit is stored.
    if (cseCzestotliwosc->value() == 0)
        cbCzestotliwosc->setCurrentIndex(cbCzestotliwosc->findText(kNever));
    const QString typeId = NumberText(value("ID_TPO_POW"));
    const QString type = typeId.isEmpty() ? QString()
                                          : LookupName(QStringLiteral("nazwa_tpo"),
                                                       QStringLiteral(" id_tpo = ") + typeId,
                                                       QStringLiteral("typpowiadomienia"));
    cbTyp->setCurrentIndex(cbTyp->findText(type, Qt::MatchFixedString));
    const QString status = value("ID_SPO_POW");
    // In an exclusive group, setChecked(false) cannot take the mark from the checked button. The
    // rule is lifted for a moment so that a status other than 1 or 2 can leave both buttons empty,
    // in place of the default "NOWE"; readKeys then returns "0" for it.
    rbNowe->setAutoExclusive(false);
    rbWykonane->setAutoExclusive(false);
    rbNowe->setChecked(status == QLatin1String("1"));
    rbWykonane->setChecked(status == QLatin1String("2"));
    rbNowe->setAutoExclusive(true);
    rbWykonane->setAutoExclusive(true);
    core::ShowLastChange(paZmiany, &row);
}

// Returns the one value a query finds, or an empty text without any message. A single hit comes
// from DoSelect as two entries, the value and a closing "1"; no hit or several hits do not pass
// this test.
QString TPokazPowiadomienieForm::LookupName(const QString& column, const QString& condition,
                                            const QString& table) {
    const QStringList rows = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT ") + column + QStringLiteral(" FROM ") + table +
        QStringLiteral(" WHERE ") + condition + QStringLiteral(" "));
    return rows.size() == 2 && rows.last() == QLatin1String("1") ? rows.first() : QString();
}

// Applies the same single-hit test as LookupName but shows the given message when it fails,
// because a save cannot go on without the key.
QString TPokazPowiadomienieForm::LookupSingleId(const QString& sql, const QString& errorText) {
    const QStringList rows = core::DMMaszyny->DoSelect(sql);
    if (rows.size() == 2 && rows.last() == QLatin1String("1"))
        return rows.first();
    core::ShowAlert(core::AlertError, errorText);
    return QString();
}

// The tick is set before the item joins the list, so the list sends no itemChanged for it. A
// ticked row means a linked one, and clearing the tick is how the user removes it. The list owns
// the item from then on; the returned pointer serves to attach the link keys.
QTreeWidgetItem* TPokazPowiadomienieForm::addRow(QTreeWidget* list, const QStringList& texts) {
    auto* item = new QTreeWidgetItem(texts);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    list->addTopLevelItem(item);
    return item;
}

void TPokazPowiadomienieForm::LoadEmployees() {
    lvPracownicy->clear();
    m_employeeIds.clear();
    // The position is joined from the left: an employee without one is listed too and
    // keeps his link when the notification is saved.
    // One line per employee, with the keys of his links.
    const auto q = core::OpenNewQuery(
        QStringLiteral(" SELECT pra.id_pra, pra.nazwisko_pra, pra.imie_pra, sta.nazwa_sta, "
                       "p2p.id_p2p FROM pracownicy pra INNER JOIN pra2pow p2p ON pra.id_pra = "
                       "p2p.id_pra_p2p  LEFT JOIN stanowiska sta ON sta.id_sta = pra.id_sta_pra  "
                       "WHERE p2p.id_pow_p2p = ") +
        m_id + QStringLiteral("  ORDER BY pra.nazwisko_pra, p2p.id_p2p "));
    // Without a query the loop does not start and the list stays empty.
    for (; q && !q->eof(); q->next()) {
        // The row index and the index in m_employeeIds are the same number, which is why an id can
        // be used to find its line. If links 11 and 15 both point to employee 7, the first adds a
        // line and the second finds it again.
        const int line = m_employeeIds.indexOf(q->text(0));
        QTreeWidgetItem* item = line >= 0
                                    ? lvPracownicy->topLevelItem(line)
                                    : addRow(lvPracownicy, {q->text(1), q->text(2), q->text(3)});
        if (line < 0)
            m_employeeIds << q->text(0);
        // Adds the key of this link to those the line already holds. In the example of employee 7
        // the line ends up with the keys 11 and 15, which ShowLinks later passes on as one line.
        item->setData(0, core::DetailRows::KeysRole,
                      item->data(0, core::DetailRows::KeysRole).toStringList() << q->text(4));
    }
}

void TPokazPowiadomienieForm::LoadMachines() {
    lvMaszyny->clear();
    m_machineIds.clear();
    // One line per machine, with the keys of its links.
    const auto q = core::OpenNewQuery(
        QStringLiteral(" SELECT mas.id_mas, mas.nazwa_mas, mas.opis_mas, mas.kod_mas, m2p.id_m2p  "
                       "FROM maszyny mas, mas2pow m2p  WHERE mas.id_mas = m2p.id_mas_m2p  AND "
                       "m2p.id_pow_m2p = ") +
        m_id + QStringLiteral("  ORDER BY mas.nazwa_mas, m2p.id_m2p "));
    // Columns are read by position: 0 is the machine id, 1 its name, 2 its description, 3 its code
    // and 4 the key of the link. A change to the SELECT list has to be carried over here.
    for (; q && !q->eof(); q->next()) {
        const int line = m_machineIds.indexOf(q->text(0));
        QTreeWidgetItem* item = line >= 0
                                    ? lvMaszyny->topLevelItem(line)
                                    : addRow(lvMaszyny, {QStringLiteral("(") + q->text(3) +
                                                             QStringLiteral(") ") + q->text(1),
                                                         q->text(2)});
        if (line < 0)
            m_machineIds << q->text(0);
        item->setData(0, core::DetailRows::KeysRole,
                      item->data(0, core::DetailRows::KeysRole).toStringList() << q->text(4));
    }
}

// Reads one machine and adds a ticked line for it, or warns when it is already listed. It serves
// both the preset machine of a new card and the machines picked in the search.
void TPokazPowiadomienieForm::AddMachine(const QString& machineId) {
    const QString id = NumberText(machineId);
    if (id.isEmpty())
        return;
    core::TStringMap row;
    // Not read (told): no row of blanks is listed for it.
    if (core::SelectToMap(&row, QStringLiteral(" select * from maszyny where id_mas = ") + id +
                                    QStringLiteral(" ")) < 0)
        return;
    // The earlier value is restored at the end instead of a plain false, so a call made during a
    // load does not switch the flag off too soon.
    const bool loading = m_loadingMachines;
    m_loadingMachines = true;
    const QString text = QStringLiteral("(") + core::PeekMapValue(&row, QStringLiteral("KOD_MAS")) +
                         QStringLiteral(")") +
                         core::PeekMapValue(&row, QStringLiteral("NAZWA_MAS"));
    if (m_machineIds.contains(id)) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Maszyna ") + text +
                                                QStringLiteral(" jest już wpisana na listę!"));
    } else {
        // The new line gets no link keys, so ShowLinks hands it over with an empty key list,
        // unlike a line read from the database.
        addRow(lvMaszyny, {text, core::PeekMapValue(&row, QStringLiteral("OPIS_MAS"))});
        m_machineIds << id;
        // The list has no bound control, so its change is reported by hand, under the same name
        // that SaveLinks asks for.
        m_columns->markChanged(QStringLiteral("mas2pow"));
    }
    m_loadingMachines = loading;
}

// The picked list holds the id, surname, first name and position in that order. value() gives an
// empty text for a missing entry, so a list that is too short ends at the surname test and adds
// nothing.
void TPokazPowiadomienieForm::AddEmployee(const QStringList& picked) {
    const QString surname = picked.value(1).trimmed();
    if (surname.isEmpty())
        return;
    const QString id = NumberText(picked.value(0));
    const bool loading = m_loadingEmployees;
    m_loadingEmployees = true;
    if (m_employeeIds.contains(id)) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pracownik ") + picked.value(1) +
                                                QStringLiteral(" ") + picked.value(2) +
                                                QStringLiteral(" jest już wpisany na listę!"));
    } else {
        addRow(lvPracownicy, {picked.value(1), picked.value(2), picked.value(3)});
        m_employeeIds << id;
        m_columns->markChanged(QStringLiteral("pra2pow"));
    }
    m_loadingEmployees = loading;
}

void TPokazPowiadomienieForm::sbSzukajMaszynyClick() {
    // The map carries data both ways: the title and the selection column go in, and the chosen ids
    // come back under "_@ID_LIST#".
    core::TStringMap params{{QStringLiteral("_@TITLE#"), QStringLiteral(" WYBIERZ MASZYNĘ ")},
                            {QStringLiteral("_@MULTISELECT#"), QStringLiteral("id_mas")}};
    const int result = core::CallModuleService(core::ModuleServices().machines.MachineListMulti, 0,
                                               &params, static_cast<QWidget*>(this));
    if (result <= 0)
        return;
    // The ids arrive separated by commas and empty parts are dropped, so "3,7,,9" gives 3, 7 and
    // 9.
    const QStringList ids = core::PeekMapValue(&params, QStringLiteral("_@ID_LIST#"))
                                .split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The first machine not read ends the additions (its cause told once).
    const core::DatabaseFailureMark failures;
    for (const QString& id : ids) {
        AddMachine(id);
        if (failures.failed())
            break;
    }
}

void TPokazPowiadomienieForm::sbSzukajPracownikaClick() {
    const QStringList picked =
        core::CallModuleService(core::ModuleServices().employees.EmployeePicker, QStringList(),
                                static_cast<QWidget*>(this));
    // A pick counts when its last entry is "OK". The test for an empty list must come first, since
    // last() may not be called on an empty list.
    if (!picked.isEmpty() && picked.last() == QLatin1String("OK"))
        AddEmployee(picked);
}

// Reacts to a cleared tick by asking whether to remove the machine. Removal changes just the list
// on the card; the stored link stays until the card is saved.
void TPokazPowiadomienieForm::lvMaszynyChange(QTreeWidgetItem* item) {
    if (m_loadingMachines || !item || item->text(0).isEmpty() || item->checkState(0) == Qt::Checked)
        return;
    const int index = lvMaszyny->indexOfTopLevelItem(item);
    // Held on while the question is open and the list is being changed, so an item change that
    // arrives meanwhile does not open a second question.
    m_loadingMachines = true;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Czy na pewno chesz usunąć wpis maszyny:\n") +
                            item->text(0) + QStringLiteral(" ?")) == core::AlertYes) {
        // The same index removes the id and the row, which keeps the two in step. takeTopLevelItem
        // gives the item back to the caller, hence the delete; the item must not be used after it.
        m_machineIds.removeAt(index);
        delete lvMaszyny->takeTopLevelItem(index);
        m_columns->markChanged(QStringLiteral("mas2pow"));
        if (!IsNew())
            m_changed = true;
    } else {
        item->setCheckState(0, Qt::Checked);
    }
    m_loadingMachines = false;
}

// Follows the same steps as lvMaszynyChange, with the employees' own flag, id list and link table
// name.
void TPokazPowiadomienieForm::lvPracownicyChange(QTreeWidgetItem* item) {
    if (m_loadingEmployees || !item || item->text(0).isEmpty() ||
        item->checkState(0) == Qt::Checked)
        return;
    const int index = lvPracownicy->indexOfTopLevelItem(item);
    m_loadingEmployees = true;
    if (core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Czy na pewno chesz usunąć wpis pracownika:\n") +
                            item->text(0) + QStringLiteral(" ") + item->text(1) +
                            QStringLiteral(" ?")) == core::AlertYes) {
        m_employeeIds.removeAt(index);
        delete lvPracownicy->takeTopLevelItem(index);
        m_columns->markChanged(QStringLiteral("pra2pow"));
        if (!IsNew())
            m_changed = true;
    } else {
        item->setCheckState(0, Qt::Checked);
    }
    m_loadingEmployees = false;
}

// Keeps the unit and the reminder date in line with the count. At 0 the unit becomes "NIGDY" and
// both are locked; above 0 both are opened. The unit is cleared at each change to a positive
// count, so going from 3 to 4 also asks for it again.
void TPokazPowiadomienieForm::cseCzestotliwoscChange() {
    if (cseCzestotliwosc->value() <= 0) {
        cbCzestotliwosc->setEnabled(false);
        const int never = cbCzestotliwosc->findText(kNever);
        if (cbCzestotliwosc->count() > 0)
            cbCzestotliwosc->setCurrentIndex(never);
        laPrzypomnij->setEnabled(false);
        dtpPrzypomnij->setEnabled(false);
    } else {
        laPrzypomnij->setEnabled(true);
        cbCzestotliwosc->setEnabled(true);
        // The unit must be chosen again.
        cbCzestotliwosc->setCurrentIndex(-1);
        dtpPrzypomnij->setEnabled(true);
    }
    Zmiany();
}

// Refuses "NIGDY" as a choice by hand: with a count of 2 it is cleared at once, and Validate then
// asks for a unit. To stop the repetition the user sets the count to 0.
void TPokazPowiadomienieForm::cbCzestotliwoscSelect() {
    if (cbCzestotliwosc->currentText() == kNever)
        cbCzestotliwosc->setCurrentIndex(-1);
}

// Locks or opens the event date. The locked date keeps its value, and SaveNew still writes it.
void TPokazPowiadomienieForm::cbNieKonczyClick() {
    dtpZdarzenie->setEnabled(!cbNieKonczy->isChecked());
    Zmiany();
}

// Marks a stored notification as edited, so that sbOKClick asks before saving. A new card needs no
// mark, because it is saved without that question.
void TPokazPowiadomienieForm::Zmiany() {
    if (!IsNew())
        m_changed = true;
}

bool TPokazPowiadomienieForm::RequireText(const QString& value, const QString& title) {
    if (!value.trimmed().isEmpty())
        return true;
    core::ShowAlert(core::AlertWarning,
                    QStringLiteral("Pole '") + title + QStringLiteral("' nie może być puste!"));
    return false;
}

// Checks the description, then the rules that join two fields, then the type, and stops at the
// first failure so that one message is shown at a time. Here any selected entry of the unit combo
// counts as chosen.
bool TPokazPowiadomienieForm::Validate() {
    if (!RequireText(memoOpis->toPlainText().trimmed(), QStringLiteral("Opis Powiadomienia")))
        return false;
    const QString fields =
        fieldsText(cbNieKonczy->isChecked(), dtpZdarzenie->date(), dtpPrzypomnij->date(),
                   cseCzestotliwosc->value(), cbCzestotliwosc->currentIndex() >= 0);
    if (!fields.isEmpty()) {
        core::ShowAlert(core::AlertError, fields);
        return false;
    }
    return RequireText(cbTyp->currentText(), QStringLiteral("Typ Powiadomienia"));
}

// Turns the names shown in the combos into keys for the SQL text. A false result may leave the
// keys partly filled, so the callers stop without using them. A name found twice fails like one
// not found, because LookupSingleId accepts exactly one hit.
bool TPokazPowiadomienieForm::readKeys(Keys& keys) {
    keys.type = LookupSingleId(
        QStringLiteral(" SELECT id_tpo FROM typpowiadomienia WHERE nazwa_tpo LIKE ") +
            core::LikeLiteral(cbTyp->currentText()) + QStringLiteral(" "),
        QStringLiteral("Nie mogę znaleźć informacji o typie powiadomienia!"));
    if (keys.type.isEmpty())
        return false;
    // A locked combo means no repetition whatever it shows, including the empty choice of a new
    // card.
    const QString unit = cbCzestotliwosc->isEnabled() ? cbCzestotliwosc->currentText() : kNever;
    keys.unit = LookupSingleId(
        QStringLiteral(" SELECT id_cpo FROM czestotliwoscpowiadomienia WHERE nazwa_cpo LIKE ") +
            core::LikeLiteral(unit) + QStringLiteral(" "),
        QStringLiteral("Nie mogę znaleźć informacji o częstotliwości powiadomienia!"));
    if (keys.unit.isEmpty())
        return false;
    // "0" is returned when neither button is checked, which LoadRecord can cause with a stored
    // status other than 1 or 2.
    keys.status = rbNowe->isChecked()       ? QStringLiteral("1")
                  : rbWykonane->isChecked() ? QStringLiteral("2")
                                            : QStringLiteral("0");
    keys.never = cbNieKonczy->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return true;
}

// Hands the rows of both lists, with their link keys and ids, to the helpers that write them. Both
// save methods call it before their transaction, so that the check and the write work on what the
// card shows now.
void TPokazPowiadomienieForm::ShowLinks() {
    for (const int kind : {kEmployees, kMachines}) {
        const bool employees = kind == kEmployees;
        QTreeWidget* list = employees ? lvPracownicy : lvMaszyny;
        const QStringList& ids = employees ? m_employeeIds : m_machineIds;
        std::vector<core::DetailRows::Line> lines;
        for (int i = 0; i < list->topLevelItemCount() && i < ids.size(); ++i)
            lines.push_back(
                {list->topLevelItem(i)->data(0, core::DetailRows::KeysRole).toStringList(),
                 {ids[i]}});
        (employees ? m_employeeRows : m_machineRows).setShown(std::move(lines));
    }
}

// Writes one of the two link lists inside the caller's transaction. SaveNew passes null for the
// changes, since a new notification has no earlier state to compare with. A false result ends the
// caller's chain of steps, so no history entry is added after it.
bool TPokazPowiadomienieForm::SaveLinks(int kind, const QString& id,
                                        const core::ColumnChanges* changes) {
    const bool employees = kind == kEmployees;
    // A list the clerk left alone keeps its stored rows (an employee no longer on file, a
    // second link of one machine); one he changed is written by difference from it as read.
    if (!core::Writes(changes, employees ? QStringLiteral("pra2pow") : QStringLiteral("mas2pow")))
        return true;
    core::DetailRows& rows = employees ? m_employeeRows : m_machineRows;
    try {
        rows.write(id, core::Overwriting(changes));
    } catch (const platform::db::DbError&) {
        // Shown once the transaction has ended, after the database's cause.
        core::ShowAlert(core::AlertError,
                        employees ? QStringLiteral("Nie mogę dodać powiązania pracownika z "
                                                   "powiadomieniem do bazy!")
                                  : QStringLiteral("Nie mogę dodać powiązania maszyny z "
                                                   "powiadomieniem do bazy!"));
        return false;
    }
    return true;
}

// Inserts the notification, its links and a history entry in one transaction. Failed checks and a
// failed save give different results, but sbOKClick closes the card for kSaved alone, so after
// either failure the user can correct the fields and try again.
int TPokazPowiadomienieForm::SaveNew() {
    if (!Validate())
        return kChecksFailed;
    Keys keys;
    if (!readKeys(keys))
        return kSaveFailed;
    // Read once, so that the adding date, the change date and the marking day of one save agree
    // even if midnight passes meanwhile.
    const QDate today = platform::clock::Today();
    // The twelve values below must keep the order of the twelve column names. The last one, the
    // marking day, is set to the day before: a save on 2024-05-10 stores 2024-05-09, so the row
    // does not count as marked today.
    const QString insert =
        QStringLiteral(
            " INSERT INTO powiadomienia  (   opis_pow,  data_dodania_pow,  "
            "data_zdarzenia_pow, data_start_pow, id_tpo_pow, id_spo_pow, "
            "czestotliwosc_pow, id_cpo_pow, zawsze_pow, data_zm, login_zm, "
            "data_zaznaczenia_pow )  VALUES ( ") +
        QStringList{core::TextLiteral(memoOpis->toPlainText().trimmed()),
                    core::DateLiteral(today),
                    core::DateLiteral(dtpZdarzenie->date()),
                    core::DateLiteral(dtpPrzypomnij->date()),
                    keys.type,
                    core::TextLiteral(keys.status),
                    core::TextLiteral(QString::number(cseCzestotliwosc->value())),
                    keys.unit,
                    keys.never,
                    core::DateLiteral(today),
                    core::TextLiteral(core::UserSession().Login),
                    core::DateLiteral(today.addDays(-1))}
            .join(QStringLiteral(", ")) +
        QStringLiteral("  ) ");
    // A failure of the database is told by its cause once the transaction has ended; the
    // caller says that the save failed.
    ShowLinks();
    // Kept outside the transaction function because SavedId needs it afterwards.
    int key = 0;
    const bool saved = core::RunWriteTransaction(QString(), [&] {
        // The key of the row this connection inserted: an identical notification saved
        // earlier the same day does not stand in the way.
        key =
            core::InsertGetMaxId(insert, QStringLiteral("powiadomienia"), QStringLiteral("id_pow"));
        if (key <= 0)
            return false;
        const QString id = QString::number(key);
        // The steps run from left to right and stop at the first failure; the history entry comes
        // last, once both lists are written.
        return SaveLinks(kEmployees, id, nullptr) && SaveLinks(kMachines, id, nullptr) &&
               core::AddHistory(core::HA_ADDED, core::HM_NOTIFICATION, id, id) > 0;
    });
    // The key can already be set when a later step fails, so SavedId takes it only after the whole
    // transaction succeeded.
    SavedId = saved ? key : 0;
    return saved ? kSaved : kSaveFailed;
}

// Pairs each editable column with the SQL text of its present value; SaveExisting picks from
// these. A count still shown as stored is assigned to itself, so a stored 12000 is not replaced by
// the 9999 at which the box ends.
std::vector<std::pair<QString, QString>> TPokazPowiadomienieForm::existingColumns(
    const Keys& keys) const {
    return {
        {QStringLiteral("opis_pow"), core::TextLiteral(memoOpis->toPlainText().trimmed())},
        {QStringLiteral("data_zdarzenia_pow"), core::DateLiteral(dtpZdarzenie->date())},
        {QStringLiteral("data_start_pow"), core::DateLiteral(dtpPrzypomnij->date())},
        {QStringLiteral("id_tpo_pow"), core::TextLiteral(keys.type)},
        {QStringLiteral("id_spo_pow"), keys.status},
        {QStringLiteral("id_cpo_pow"), core::TextLiteral(keys.unit)},
        {QStringLiteral("zawsze_pow"), keys.never},
        // A count nobody changed stays as stored.
        {QStringLiteral("czestotliwosc_pow"),
         cseCzestotliwosc->showsStoredValue()
             ? QStringLiteral("czestotliwosc_pow")
             : core::TextLiteral(QString::number(cseCzestotliwosc->value()))},
    };
}

// Gives the columns that are written whatever the user edited. The marking day is again yesterday,
// as in SaveNew.
std::vector<std::pair<QString, QString>> TPokazPowiadomienieForm::stampColumns() {
    const QDate today = platform::clock::Today();
    return {
        {QStringLiteral("data_dodania_pow"), core::DateLiteral(today)},
        {QStringLiteral("login_zm"), core::TextLiteral(core::UserSession().Login)},
        {QStringLiteral("data_zm"), core::DateLiteral(today)},
        {QStringLiteral("data_zaznaczenia_pow"), core::DateLiteral(today.addDays(-1))},
    };
}

// Updates the stored row with the changed columns, then the changed lists, then adds the history
// entry. If only the description was edited, the UPDATE sets seven columns: the description, the
// count, its unit and the four stamps.
int TPokazPowiadomienieForm::SaveExisting() {
    if (!Validate())
        return kSaveFailed;
    Keys keys;
    if (!readKeys(keys))
        return kSaveFailed;
    const core::ColumnChanges& changes = m_columns->changes();
    QStringList assignments;
    for (const auto& [column, literal] : existingColumns(keys)) {
        // A column the clerk left alone keeps what is stored. The count and its unit follow
        // their own rule: a count nobody changed stays as stored, a count of none is saved 0
        // with "NIGDY".
        if (!changes.has(column) && column != QLatin1String("id_cpo_pow") &&
            column != QLatin1String("czestotliwosc_pow"))
            continue;
        assignments << column + QStringLiteral(" = ") + literal;
    }
    // The adding date, the change stamp and the marking day are set at every save, whoever
    // changed them meanwhile.
    for (const auto& [column, literal] : stampColumns()) {
        assignments << column + QStringLiteral(" = ") + literal;
        // The card's check has to know these columns before RunCardSave starts, so they are
        // reported while the statement is being built.
        m_columns->check().writtenAtEverySave({column});
    }
    const QString update = QStringLiteral(" UPDATE powiadomienia SET ") +
                           assignments.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE id_pow = ") + m_id + QStringLiteral(" ");
    // The card's check (the lists' rows as shown included): another workstation's change of
    // what this clerk changed asks first.
    ShowLinks();
    const bool saved = core::RunCardSave(
        &changes, QStringLiteral("Nie mogę aktualizować danych powiadomienia!"), [&] {
            return core::DMMaszyny->DoUpdate(update) && SaveLinks(kEmployees, m_id, &changes) &&
                   SaveLinks(kMachines, m_id, &changes) &&
                   core::AddHistory(core::HA_CHANGED, core::HM_NOTIFICATION, m_id, m_id) > 0;
        });
    SavedId = saved ? m_id.toInt() : 0;
    return saved ? kSaved : kSaveFailed;
}

// Saves a new card without asking. A stored card asks first, and closes with kSaved both when
// nothing was changed and when the user declines; in those two cases nothing is written and
// SavedId is not set here. A save that fails leaves the card open with its contents.
void TPokazPowiadomienieForm::sbOKClick() {
    if (IsNew()) {
        if (SaveNew() == kSaved)
            done(kSaved);
        return;
    }
    if (!m_changed && !m_columns->anyChanged()) {
        done(kSaved);
        return;
    }
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy chcesz zapisać zmiany?")) !=
        core::AlertYes) {
        done(kSaved);
        return;
    }
    if (SaveExisting() == kSaved)
        done(kSaved);
}

void TPokazPowiadomienieForm::sbAnulujClick() {
    done(kCancelled);
}

void TPokazPowiadomienieForm::sbDrukujSzczegolyPowiadomieniaClick() {
    // Passes on just the id of the notification, so edits not yet saved are not handed to the
    // print.
    if (!IsNew())
        PrintNotification(m_id, this);
}

// QDialog's own key handling is not called, so Enter and Escape do not reach its default actions
// from here. A key that the helper does not use is ignored, which lets it go on to the parent.
void TPokazPowiadomienieForm::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

// Returns the key of the saved notification, or 0 when there is no main window, the right is
// missing or the card ends with a result other than kSaved. The preset machine and type are read
// for a new notification only; a positive id leaves them unused.
int EditNotification(const QString& id, core::TStringMap* params, QWidget* owner) {
    if (!core::MainForm || !core::MainForm->CheckModuleRight(QStringLiteral("O")))
        return 0;
    TPokazPowiadomienieForm editor(owner ? owner : core::MainForm);
    if (params && !core::IsPositiveId(id)) {
        editor.PresetMachineId = core::PeekMapValue(params, QStringLiteral("ID_MAS"));
        editor.PresetType = core::PeekMapValue(params, QStringLiteral("TPO"));
    }
    return editor.Execute(id, 400) == kSaved ? editor.SavedId : 0;
}

}  // namespace calendar
