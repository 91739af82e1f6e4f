/*
 * Runs the modal dialog of one electrical measurement, for entering and for editing. ExecuteNew
 * opens the form for a machine; ExecuteEdit hides the reminder, loads the stored row and shows the
 * form only when the read succeeded. OK collects the fields through shown() and, depending on
 * m_new, adds a measurement with an optional reminder or updates the stored one with the changes
 * that m_columns recorded. When saving does not succeed the dialog stays open with the entered
 * values.
 */
#include "machines/ufrPomiar.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MessageHooks.h"
#include "core/TStringMap.h"
#include "core/uLogApp.h"
#include "machines/MachineForms.h"
#include "machines/MachineMeasurements.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/ModalSeam.h"

namespace {

// Only the first ten characters are parsed, so a time of day after the date is dropped. Empty or
// differently written text gives an invalid date, which loadMeasurement shows as an unticked
// picker.
QDate readDate(const QString& text) {
    return QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace

TfrPomiar::TfrPomiar(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TfrPomiar"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    machines::paintPanel(this, 15391696);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lblHeader = machines::headerLabel(QString(), this);
    layout->addWidget(lblHeader);
    auto* body = new QGridLayout;
    body->setContentsMargins(8, 8, 8, 8);
    const auto picker = [&](int row, const QString& text, TXDateTimePicker*& field,
                            const char* name) {
        auto* label = new QLabel(text, this);
        body->addWidget(label, row, 0);
        field = new TXDateTimePicker(this);
        field->setObjectName(QLatin1String(name));
        field->setShowCheckBox(true);
        field->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        field->setPickerDate(platform::clock::Today());
        // Unticked, the field still holds today's date; sbOKClick relies on that when it reads
        // pickerDate() whether or not the box is ticked.
        field->setChecked(false);
        body->addWidget(field, row, 1, Qt::AlignLeft);
        return label;
    };
    picker(0, QStringLiteral("Data pomiaru:"), dtData, "dtData");
    picker(1, QStringLiteral("Następny pomiar:"), dtNast, "dtNast");
    // This label is kept, unlike the other two, because ExecuteEdit has to hide it together with
    // its picker.
    laPom = picker(2, QStringLiteral("Przypomnij o pomiarze:"), dtpPow, "dtpPow");
    laPom->setObjectName(QStringLiteral("laPom"));
    body->addWidget(new QLabel(QStringLiteral("Numer protokołu:"), this), 3, 0);
    edNumerProt = new TXEdit(this);
    edNumerProt->setObjectName(QStringLiteral("edNumerProt"));
    edNumerProt->SetLengthLimit(100);
    body->addWidget(edNumerProt, 3, 1);
    body->addWidget(new QLabel(QStringLiteral("Uwagi:"), this), 4, 0, Qt::AlignTop);
    meUwagi = new QPlainTextEdit(this);
    meUwagi->setObjectName(QStringLiteral("meUwagi"));
    meUwagi->setFixedHeight(70);
    meUwagi->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    core::Connect(meUwagi, &QPlainTextEdit::textChanged, this, [this] {
        // The column holds 255 characters.
        const QString text = meUwagi->toPlainText();
        if (text.size() > 255) {
            // Setting the text fires textChanged again, but that pass finds 255 characters and
            // stops. With 260 characters typed or pasted, the last 5 are cut. The new text resets
            // the cursor, so it is moved back to the end.
            meUwagi->setPlainText(text.left(255));
            meUwagi->moveCursor(QTextCursor::End);
        }
    });
    body->addWidget(meUwagi, 4, 1);
    layout->addLayout(body);
    layout->addWidget(machines::okCancelBar(this, sbOK, sbAnuluj));
    machines::installKeyFilter(edNumerProt);
    machines::installKeyFilter(meUwagi);
    m_columns = new core::CardColumns(this);
    // The names are columns of pomiary. The reminder picker is left out because its date is not a
    // column of the measurement; it goes only to AddMeasurement.
    m_columns->bind(QStringLiteral("data_pom"), dtData);
    m_columns->bind(QStringLiteral("data_nast_pom"), dtNast);
    m_columns->bind(QStringLiteral("nr_protokolu_pom"), edNumerProt);
    m_columns->bind(QStringLiteral("uwagi_pom"), meUwagi);
    core::Connect(sbOK, &QPushButton::clicked, this, &TfrPomiar::sbOKClick);
    core::Connect(sbAnuluj, &QPushButton::clicked, this, &TfrPomiar::sbAnulujClick);
    resize(380, 260);
}

int TfrPomiar::ExecuteNew(const QString& machineId) {
    m_machineId = machineId;
    m_measurementId = QStringLiteral("0");
    m_new = true;
    return show(QStringLiteral("Nowy pomiar elektryczny"));
}

int TfrPomiar::ExecuteEdit(const QString& measurementId) {
    // An edit goes by the measurement's id; the machine's id is used only when adding.
    m_machineId = QStringLiteral("0");
    m_measurementId = measurementId;
    m_new = false;
    laPom->hide();
    dtpPow->hide();
    // Loading changes the fields just as typing does, so it runs between closed() and opened(),
    // leaving m_columns with only the changes made after the row was shown.
    m_columns->closed();
    // A failed read returns Rejected, which is 0, without showing the dialog; OK gives 1 and
    // Cancel gives 2.
    if (!core::ReadWhole([this] { loadMeasurement(); }))
        return QDialog::Rejected;
    m_columns->opened(false);
    return show(QStringLiteral("Edycja pomiaru elektrycznego"));
}

int TfrPomiar::show(const QString& title) {
    lblHeader->setText(title);
    setWindowTitle(title);
    platform::ui::centerWindow(this, parentWidget());
    return platform::ui::ShowModal(this);
}

void TfrPomiar::loadMeasurement() {
    m_columns->remember(QStringLiteral("pomiary"), QStringLiteral("id_pom"), m_measurementId);
    core::TStringMap row;
    const QString id = core::SqlId(m_measurementId);
    if (id.isEmpty() ||
        core::SelectToMap(&row, QStringLiteral("select * from pomiary where id_pom = ") + id) != 1)
        return;
    for (const auto& [picker, column] : {std::pair{dtData, QStringLiteral("DATA_POM")},
                                         std::pair{dtNast, QStringLiteral("DATA_NAST_POM")}}) {
        const QDate date = readDate(core::PeekMapValue(&row, column));
        // A missing date unticks the picker but still gives it today's date, so that ticking it
        // starts from a sensible day.
        picker->setChecked(date.isValid());
        picker->setPickerDate(date.isValid() ? date : platform::clock::Today());
    }
    edNumerProt->setText(core::PeekMapValue(&row, QStringLiteral("NR_PROTOKOLU_POM")));
    meUwagi->setPlainText(core::PeekMapValue(&row, QStringLiteral("UWAGI_POM")));
}

machines::Measurement TfrPomiar::shown() const {
    machines::Measurement m;
    m.Date = dtData->date();
    m.Next = dtNast->date();
    m.Protocol = edNumerProt->text();
    m.Remarks = meUwagi->toPlainText();
    return m;
}

void TfrPomiar::sbOKClick() {
    const machines::Measurement m = shown();
    if (!m_new) {
        if (machines::UpdateMeasurement(m_measurementId, m, &m_columns->changes()))
            done(1);
        return;
    }
    // The notification's event is the date shown in "Następny pomiar:", ticked or not.
    const QDate reminder = dtpPow->date();
    // A result of 0 or less means that nothing was added, so the dialog stays open and no reminder
    // is announced.
    if (machines::AddMeasurement(m_machineId, m, reminder, dtNast->pickerDate()) <= 0)
        return;
    if (reminder.isValid())
        core::ShowAlert(core::AlertInfo,
                        QStringLiteral("Zostało ustawione powiadomienie o następnym pomiarze."));
    done(1);
}

void TfrPomiar::sbAnulujClick() {
    done(2);
}

void TfrPomiar::keyPressEvent(QKeyEvent* event) {
    // Keys handled here must not reach QDialog as well: its own Escape calls reject(), which would
    // end the dialog with 0 instead of the 2 of sbAnulujClick.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }))
        QDialog::keyPressEvent(event);
}
