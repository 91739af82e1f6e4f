/*
 * Asks for one notification in a modal dialog and writes it with its owner link and history row.
 * Execute keeps the caller's module key and owner, resets the dates, fills the unit list and shows
 * the dialog. The OK button runs CheckEntries and then Save, and Save's result closes the dialog
 * and becomes what Execute returns. Save reads the members that Execute set and relies on checks
 * that CheckEntries made, so the order Execute, CheckEntries, Save has to be kept.
 */
#include "calendar/DodajPowiadomienieFormUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "calendar/PowiadomieniaGui.h"
#include "calendar/uPowiadomienia.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uHistoria.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/LimitedMemo.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/db/DbError.h"
#include "platform/ui/ButtonBar.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/HeaderLabel.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace calendar {

namespace {

// The name of the unit row that stands for no repetition. Save looks it up in
// czestotliwoscpowiadomienia, so the text must match the nazwa_cpo stored there.
const QString kNever = QStringLiteral("NIGDY");

// Exactly one row's first value, else empty.
QString singleValue(const QString& sql) {
    // The list is read as the selected values followed by the row count: {"7", "1"} gives "7",
    // while {"0"} for no rows, or a list with more than one value, gives an empty text.
    const QStringList rows = core::DMMaszyny->DoSelect(sql);
    return rows.size() == 2 && rows.last() == QLatin1String("1") ? rows.first() : QString();
}

}  // namespace

TDodajPowiadomienieForm::TDodajPowiadomienieForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TDodajPowiadomienieForm"));
    // CustomizeWindowHint with just the title hint leaves a title bar without a close button, so
    // the dialog is meant to end through its buttons or their keys.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("Dodaj Powiadomienie"));
    platform::ui::setBackground(this, DialogColor());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader =
        new platform::ui::THeaderLabel(QStringLiteral("Dodaj Powiadomienie"), HeaderColor(), this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    layout->addWidget(lblHeader);

    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 8, 10, 8);
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("Opis Zdarzenia:"), this), row++, 0, 1, 3);
    memoOpis = new LimitedMemo(255, this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoOpis->setFixedHeight(70);
    InstallKeyFilter(memoOpis);
    grid->addWidget(memoOpis, row++, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Data Zdarzenia:"), this), row, 0);
    dtpZdarzenie = new TXDateTimePicker(this);
    dtpZdarzenie->setObjectName(QStringLiteral("dtpZdarzenie"));
    dtpZdarzenie->setShowCheckBox(false);
    dtpZdarzenie->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(dtpZdarzenie, row++, 1, 1, 2);
    cbNieKonczy = new QCheckBox(QStringLiteral("Zdarzenie nigdy się nie kończy"), this);
    cbNieKonczy->setObjectName(QStringLiteral("cbNieKonczy"));
    grid->addWidget(cbNieKonczy, row++, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Przypominaj co:"), this), row, 0);
    cseCzestotliwosc = new StoredSpinBox(this);
    cseCzestotliwosc->setObjectName(QStringLiteral("cseCzestotliwosc"));
    cseCzestotliwosc->setRange(0, 9999);
    grid->addWidget(cseCzestotliwosc, row, 1);
    cbCzestotliwosc = new QComboBox(this);
    cbCzestotliwosc->setObjectName(QStringLiteral("cbCzestotliwosc"));
    // The unit, the label and the first reminder date start disabled to match a repeat count of 0.
    // cseCzestotliwoscChange enables them once the count reaches 1.
    cbCzestotliwosc->setEnabled(false);
    grid->addWidget(cbCzestotliwosc, row++, 2);
    laPrzypomnij = new QLabel(QStringLiteral("Przypomnij mi o zdarzeniu po raz pierwszy:"), this);
    laPrzypomnij->setEnabled(false);
    grid->addWidget(laPrzypomnij, row++, 0, 1, 3);
    dtpPrzypomnij = new TXDateTimePicker(this);
    dtpPrzypomnij->setObjectName(QStringLiteral("dtpPrzypomnij"));
    dtpPrzypomnij->setShowCheckBox(false);
    dtpPrzypomnij->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtpPrzypomnij->setEnabled(false);
    grid->addWidget(dtpPrzypomnij, row++, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    layout->addLayout(grid, 1);

    auto* bar = new platform::ui::TButtonBar(BarColor(), 40, this);
    sbOK = bar->addButton(QStringLiteral("sbOK"), QStringLiteral("&Zatwierdź"),
                          platform::ui::Icon(QStyle::SP_DialogApplyButton), QSize(100, 30));
    sbAnuluj = bar->addButton(QStringLiteral("sbAnuluj"), QStringLiteral("&Anuluj"),
                              platform::ui::Icon(QStyle::SP_DialogCancelButton));
    layout->addWidget(bar);

    core::Connect(sbOK, &QAbstractButton::clicked, this, &TDodajPowiadomienieForm::sbOKClick);
    core::Connect(sbAnuluj, &QAbstractButton::clicked, this,
                  &TDodajPowiadomienieForm::sbAnulujClick);
    core::Connect(cbNieKonczy, &QCheckBox::toggled, this,
                  &TDodajPowiadomienieForm::cbNieKonczyClick);
    core::Connect(cseCzestotliwosc, qOverload<int>(&QSpinBox::valueChanged), this,
                  &TDodajPowiadomienieForm::cseCzestotliwoscChange);
    resize(380, 330);
}

// Returns what Save or the cancel button passed to done(), or QDialog::Rejected without showing
// anything when the units could not be read.
int TDodajPowiadomienieForm::Execute(const QString& moduleKey, const QString& ownerId,
                                     int accessLevel, int ownerKind) {
    m_moduleKey = moduleKey;
    m_ownerId = ownerId;
    m_accessLevel = accessLevel;
    m_ownerKind = ownerKind;
    dtpZdarzenie->setDate(platform::clock::Today());
    dtpPrzypomnij->setDate(platform::clock::Today());
    // Not shown on a list of units that was not read (told once).
    if (!core::ReadWhole([this] {
            core::DoFillCombo(cbCzestotliwosc,
                              QStringLiteral(" SELECT nazwa_cpo AS WYNIK FROM "
                                             "czestotliwoscpowiadomienia ORDER BY id_cpo"));
        }))
        return QDialog::Rejected;
    // Preselects the last unit by id_cpo. With an empty list the index is -1, which means no
    // selection, and CheckEntries then refuses a repeat count above 0 because the unit text is
    // empty.
    cbCzestotliwosc->setCurrentIndex(cbCzestotliwosc->count() - 1);
    platform::ui::centerWindow(this, core::MainForm);
    return platform::ui::ShowModal(this);
}

// Disabling the picker does not clear it: its date is skipped by CheckEntries but still written by
// Save.
void TDodajPowiadomienieForm::cbNieKonczyClick() {
    dtpZdarzenie->setEnabled(!cbNieKonczy->isChecked());
}

void TDodajPowiadomienieForm::cseCzestotliwoscChange() {
    const bool repeats = cseCzestotliwosc->value() >= 1;
    cbCzestotliwosc->setEnabled(repeats);
    laPrzypomnij->setEnabled(repeats);
    dtpPrzypomnij->setEnabled(repeats);
}

// The checks run in order and the first failure wins, so one message is shown at a time. With
// today the 10th, an event on the 11th and a first reminder on the 12th pass both comparisons with
// today and fail on event < first. The reminder date is checked even while its picker is disabled,
// because Save stores it either way.
QString TDodajPowiadomienieForm::CheckEntries() const {
    const QDate today = platform::clock::Today();
    const bool never = cbNieKonczy->isChecked();
    const QDate event = dtpZdarzenie->date();
    const QDate first = dtpPrzypomnij->date();
    if (memoOpis->toPlainText().trimmed().isEmpty())
        return QStringLiteral("Nie wpisano opisu Zdarzenia");
    if (!never && event < today)
        return QStringLiteral("Data Zdarzenia nie może być wcześniejsza niż data bieżąca");
    if (first < today)
        return QStringLiteral("Data Przypomnienia nie może być wcześniejsza niż data bieżąca");
    if (!never && event < first)
        return QStringLiteral("Data Zdarzenia nie może być wcześniejsza niż data Przypomnienia");
    // An event without an end needs a repeat count, since 0 stands for no repetition.
    if (never && cseCzestotliwosc->value() == 0)
        return QStringLiteral(
            "Jeśli zdarzenie nigdy się nie kończy, należy ustawić częstotliwość przypominania o "
            "zdarzeniu!");
    const QString unit = cbCzestotliwosc->currentText().trimmed();
    // A count above 0 needs a real period: 3 with "NIGDY" is refused. A count of 0 passes with
    // whatever unit is selected, because Save replaces it.
    if (cseCzestotliwosc->value() > 0 && (unit.isEmpty() || unit == kNever))
        return QStringLiteral("Należy wskazać co jaki okres czasu ma pokazywać się powiadomienie!");
    return QString();
}

int TDodajPowiadomienieForm::Save() {
    QString unit = cbCzestotliwosc->currentText().trimmed();
    // Without repetition the chosen unit is dropped for "NIGDY", so the stored id_cpo_pow agrees
    // with the count of 0.
    if (cseCzestotliwosc->value() == 0 || unit.isEmpty())
        unit = kNever;
    const QDate today = platform::clock::Today();
    // The caller says that the save failed; only a busy database is told here.
    const bool saved = core::RunWriteTransaction(QString(), [&] {
        // The lambda's result decides the transaction: false at any step undoes the rows written
        // before it. The steps are chained through ok, so after a failure no later insert is
        // tried.
        const QString type = GetNotificationTypeId(m_moduleKey);
        const QString unitId = singleValue(
            QStringLiteral(" SELECT id_cpo FROM czestotliwoscpowiadomienia WHERE nazwa_cpo LIKE ") +
            core::LikeLiteral(unit) + QStringLiteral(" "));
        // Both ids go unquoted into the INSERT, so an empty one would break the statement. An
        // unknown module key or unit name therefore ends the save before anything is written.
        bool ok = !type.isEmpty() && !unitId.isEmpty();
        int key = -1;
        if (ok) {
            // The values are matched to the columns by position, so a change to one list needs the
            // same change in the other. For an endless event the picker's date is still stored,
            // and zawsze_pow = 1 marks the row. The last value is yesterday: TKomunikatyForm
            // writes today's date to data_zaznaczenia_pow when a notification is ticked off, so a
            // row added on the 10th starts with the 9th and does not look ticked off already.
            const QString insert =
                QStringLiteral(
                    " INSERT INTO powiadomienia  (   opis_pow,  data_dodania_pow,  "
                    "data_zdarzenia_pow, data_start_pow, id_tpo_pow, id_spo_pow, "
                    "czestotliwosc_pow, id_cpo_pow, zawsze_pow, data_zaznaczenia_pow "
                    ")  VALUES ( ") +
                QStringList{core::TextLiteral(memoOpis->toPlainText()),
                            core::DateLiteral(today),
                            core::DateLiteral(dtpZdarzenie->date()),
                            core::DateLiteral(dtpPrzypomnij->date()),
                            type,
                            QStringLiteral("'1'"),
                            core::TextLiteral(QString::number(cseCzestotliwosc->value())),
                            unitId,
                            cbNieKonczy->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
                            core::DateLiteral(today.addDays(-1))}
                    .join(QStringLiteral(", ")) +
                QStringLiteral("  ) ");
            // The key of the row this connection inserted.
            key = core::InsertGetMaxId(insert, QStringLiteral("powiadomienia"),
                                       QStringLiteral("id_pow"));
            ok = key > 0;
        }
        // An owner of "0" or an empty text means a notification without a link.
        const QString owner = NumberText(m_ownerId);
        if (ok && owner != QLatin1String("0") && !owner.isEmpty()) {
            // A kind other than employee or machine writes no link row and leaves ok true, so the
            // notification is saved unlinked.
            if (m_ownerKind == kOwnerEmployee)
                ok = core::DMMaszyny->DoInsert(
                    QStringLiteral(" INSERT INTO pra2pow (id_pra_p2p, id_pow_p2p) VALUES ( ") +
                    owner + QStringLiteral(", ") + QString::number(key) + QStringLiteral(" ) "));
            else if (m_ownerKind == kOwnerMachine)
                ok = core::DMMaszyny->DoInsert(
                    QStringLiteral(" INSERT INTO mas2pow (id_mas_m2p, id_pow_m2p) VALUES ( ") +
                    owner + QStringLiteral(", ") + QString::number(key) + QStringLiteral(" ) "));
        }
        // The history row is part of the save: when AddHistory returns no positive key, the
        // notification and its link are rolled back too.
        return ok && core::AddHistory(core::HA_ADDED, core::HM_NOTIFICATION, QString::number(key),
                                      QString::number(key)) > 0;
    });
    return saved ? kSaved : kSaveFailed;
}

// A failed check leaves the dialog open with its entries. A failed save closes it with
// kSaveFailed, and telling the user is then up to the caller.
void TDodajPowiadomienieForm::sbOKClick() {
    const QString failed = CheckEntries();
    if (!failed.isEmpty()) {
        core::ShowAlert(core::AlertError, failed);
        return;
    }
    done(Save());
}

void TDodajPowiadomienieForm::sbAnulujClick() {
    // Uses its own code instead of reject(), so callers can tell a cancelled dialog (2) from one
    // that Execute never showed (0).
    done(kCancelled);
}

// QDialog's own handler is not called, so its built-in Escape, which would end with Rejected, does
// not run. Keys that are not handled here are ignored and go on to the parent.
void TDodajPowiadomienieForm::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

}  // namespace calendar
