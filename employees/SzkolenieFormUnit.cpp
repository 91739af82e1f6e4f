/*
 * Adds or changes one training through a modal dialog and passes the saved row on to the calendar.
 * Execute stores the id, fills the fields and only then starts tracking changes; an id that counts
 * as new leads to an insert at confirmation, another to an update. Both saves pass through
 * validate and isUnique before they write, then set the saved id and sync the event. An insert
 * writes all five columns, an update just those changed since loading. Every way of closing runs
 * through done, which settles a document lent by the opener.
 */
#include "employees/SzkolenieFormUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <exception>

#include "calendar/uKalendarzSync.h"
#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "employees/PracownicyGui.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace employees {

namespace {

const QString kDuplicate =
    QStringLiteral("Dane szkolenie już istnieje w bazie!\nNie można dodać szkolenia!");
// Shared by validate and the rule on the stored row, so the clerk reads the same text whichever
// check refuses the period.
const QString kPeriodText = QStringLiteral(
    "Data zakończenia szkolenia nie może być wcześniejsza niż data rozpoczęcia szkolenia!");

}  // namespace

TSzkolenieForm::TSzkolenieForm(QWidget* owner) : QDialog(owner) {
    setWindowTitle(QStringLiteral("Szkolenie"));
    const EditDialogFrame frame = NewEditDialogFrame(this, QStringLiteral("TSzkolenieForm"),
                                                     QStringLiteral("Dodaj Szkolenie"));
    lblHeader = frame.header;
    QGridLayout* grid = frame.grid;
    grid->addWidget(NewBoldLabel(QStringLiteral(" Rodzaj/Nazwa:"), this), 0, 0);
    editNazwa = new TXEdit(this);
    editNazwa->setObjectName(QStringLiteral("editNazwa"));
    editNazwa->SetLengthLimit(255);
    grid->addWidget(editNazwa, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Data Rozpoczęcia Szkolenia:"), this), 1, 0);
    dtpSzkolenia = new TXDateTimePicker(this);
    dtpSzkolenia->setObjectName(QStringLiteral("dtpSzkolenia"));
    grid->addWidget(dtpSzkolenia, 1, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral(" Data Zakończenia Szkolenia:"), this), 2, 0);
    dtpKoniecSzkolenia = new TXDateTimePicker(this);
    dtpKoniecSzkolenia->setObjectName(QStringLiteral("dtpKoniecSzkolenia"));
    grid->addWidget(dtpKoniecSzkolenia, 2, 1, Qt::AlignLeft);
    // Both dates are shown without a check box, so the editor offers no "no date" state; load puts
    // today where the stored date is missing.
    for (TXDateTimePicker* picker : {dtpSzkolenia, dtpKoniecSzkolenia}) {
        picker->setShowCheckBox(false);
        picker->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    grid->addWidget(NewBoldLabel(QStringLiteral(" Prowadzący Szkolenie:"), this), 3, 0);
    editProwadzacy = new TXEdit(this);
    editProwadzacy->setObjectName(QStringLiteral("editProwadzacy"));
    editProwadzacy->SetLengthLimit(255);
    grid->addWidget(editProwadzacy, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Opis:"), this), 4, 0, Qt::AlignTop);
    memoOpis = NewDialogMemo(this, QStringLiteral("memoOpis"), 70);
    grid->addWidget(memoOpis, 4, 1);
    grid->setColumnStretch(1, 1);
    setTabOrder(editNazwa, dtpSzkolenia);
    setTabOrder(dtpSzkolenia, dtpKoniecSzkolenia);
    setTabOrder(dtpKoniecSzkolenia, editProwadzacy);
    setTabOrder(editProwadzacy, memoOpis);

    AddConfirmBar(
        this, frame.layout, &sbOK, &sbAnuluj, [this] { sbOKClick(); }, [this] { sbAnulujClick(); });

    // FilterKey sees typed characters one at a time and may replace them, while textChanged
    // reports the resulting text.
    for (TXEdit* edit : {editNazwa, editProwadzacy}) {
        core::Connect(edit, &TXEdit::OnKeyPress, this,
                      [](QChar& key) { key = core::FilterKey(key); });
        core::Connect(edit, &QLineEdit::textChanged, this, &TSzkolenieForm::Zmiany);
    }
    core::Connect(memoOpis, &QPlainTextEdit::textChanged, this, &TSzkolenieForm::Zmiany);
    for (TXDateTimePicker* picker : {dtpSzkolenia, dtpKoniecSzkolenia})
        core::Connect(picker, &platform::ui::TCheckDatePicker::dateChanged, this,
                      &TSzkolenieForm::Zmiany);
    // Ties each column to the field that shows it. The names have to match those that start the
    // entries of assignments(), since an update picks its columns by them.
    m_columns = new core::CardColumns(this);
    m_columns->bind(QStringLiteral("data_szk"), dtpSzkolenia);
    m_columns->bind(QStringLiteral("data_koniec_szk"), dtpKoniecSzkolenia);
    m_columns->bind(QStringLiteral("nazwa_szk"), editNazwa);
    m_columns->bind(QStringLiteral("prowadzacy_szk"), editProwadzacy);
    m_columns->bind(QStringLiteral("opis_szk"), memoOpis);
    // The period is checked again on the row as the save stores it.
    m_columns->check().addRule(core::PeriodRule(QStringLiteral("data_szk"),
                                                QStringLiteral("data_koniec_szk"), kPeriodText));
    resize(460, 280);
}

// The form can be executed again for another training, so the id, the lent document and the column
// tracking are set anew before the fields are filled.
int TSzkolenieForm::Execute(const QString& trainingId, int accessLevel,
                            core::DocumentSession* lent) {
    m_trainingId = trainingId;
    m_accessLevel = accessLevel;
    // Only a copy's opener lends a session: its writes are made at "&Zatwierdź" alone.
    m_document.begin(lent, false);
    m_columns->closed();
    const bool adding = IsNewId(trainingId);
    return RunEditDialog(
        this, lblHeader,
        adding ? QStringLiteral("Dodaj Szkolenie") : QStringLiteral("Szczegóły Szkolenia"),
        [this, adding] {
            if (adding)
                clearFields();
            else
                load();
            // Comes after the filling, so that the values put in by load or clearFields are the
            // starting state and not the clerk's changes.
            m_columns->opened(adding);
        });
}

// The closed dialog still holds its fields, so the name is read after Execute. It is the text as
// typed: the stored name is trimmed and in capitals, this one need not be.
QString TSzkolenieForm::EditAndGetName(const QString& trainingId, int accessLevel,
                                       core::DocumentSession* lent) {
    return Execute(trainingId, accessLevel, lent) == 1 ? editNazwa->text() : QString();
}

void TSzkolenieForm::clearFields() {
    dtpSzkolenia->setPickerDate(platform::clock::Today());
    dtpKoniecSzkolenia->setPickerDate(platform::clock::Today());
    editNazwa->clear();
    editProwadzacy->clear();
    memoOpis->clear();
}

// Fills the fields from the row with m_trainingId. When it cannot be read, the clerk is warned and
// the dialog goes on with empty texts and today's dates.
void TSzkolenieForm::load() {
    m_columns->remember(QStringLiteral("szkolenia"), QStringLiteral("id_szk"), m_trainingId);
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT data_szk, prowadzacy_szk, nazwa_szk, opis_szk, data_koniec_szk "
                       " FROM szkolenia WHERE id_szk = ") +
        NumberOr(m_trainingId, QStringLiteral("0")) + QStringLiteral(" "));
    // DoSelect answers the cells in one flat list with the row count last. One training gives 5
    // cells and "1", so 6 entries; any other size or count means the row was not read as expected.
    if (row.size() != 6 || row.last() != QLatin1String("1")) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Nie mogę odczytać danych o szkoleniu z bazy!"));
        clearFields();
        return;
    }
    // A stored training without a date shows today.
    const auto toDate = [](const QString& text) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        return date.isValid() ? date : platform::clock::Today();
    };
    // The indexes follow the order of the SELECT list, in which the end date comes last, not next
    // to the start.
    dtpSzkolenia->setPickerDate(toDate(row[0]));
    editProwadzacy->setText(row[1]);
    editNazwa->setText(row[2]);
    memoOpis->setPlainText(row[3]);
    dtpKoniecSzkolenia->setPickerDate(toDate(row[4]));
}

// A new training is not marked, because sbOKClick tells ConfirmEdit separately that it is new.
void TSzkolenieForm::Zmiany() {
    if (!IsNewId(m_trainingId))
        m_changed = true;
}

// Stops at the first fault, so the clerk gets one message at a time. Texts of spaces alone count
// as empty.
bool TSzkolenieForm::validate() {
    if (editNazwa->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Nazwa' nie może być puste"));
        return false;
    }
    if (editProwadzacy->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Pole 'Prowadzący Szkolenie' nie może być puste"));
        return false;
    }
    // Equal dates pass: a training from 2024-03-05 to 2024-03-05 lasts one day.
    if (dtpKoniecSzkolenia->pickerDate() < dtpSzkolenia->pickerDate()) {
        core::ShowAlert(core::AlertWarning, kPeriodText);
        return false;
    }
    return true;
}

// Looks for a row that matches in all five values; a different end date alone makes the training a
// new one. The texts are trimmed and capitalised as the saves do it, the description just trimmed,
// so that like is compared with like. An update passes a condition that leaves out its own row,
// which would otherwise be found as its duplicate.
bool TSzkolenieForm::isUnique(const QString& excludeCondition) {
    QStringList found;
    // Set before the query, so that tellIfFailed below can tell a failure of this query from a
    // real match.
    const core::DatabaseFailureMark failures;
    const QString start = core::DateLiteral(dtpSzkolenia->pickerDate());
    try {
        found = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_szk FROM szkolenia WHERE data_szk LIKE CDATE(") + start +
            QStringLiteral(") AND prowadzacy_szk LIKE UCASE(") +
            core::LikeLiteral(UpperLatin(editProwadzacy->text().trimmed())) +
            QStringLiteral(") AND nazwa_szk LIKE UCASE(") +
            core::LikeLiteral(UpperLatin(editNazwa->text().trimmed())) +
            QStringLiteral(") AND opis_szk LIKE ") +
            core::LikeLiteral(memoOpis->toPlainText().trimmed()) +
            QStringLiteral(" AND data_koniec_szk LIKE CDATE(") +
            core::DateLiteral(dtpKoniecSzkolenia->pickerDate()) + QStringLiteral(") ") +
            excludeCondition);
    } catch (const std::exception&) {
        // An empty list has no count, so the check below cannot take a failed query for "no
        // duplicate" and the save is refused.
        found.clear();
    }
    // The last entry is the row count: "0" means unique, while a match with id 17 gives "17", "1".
    if (!found.isEmpty() && found.last() == QLatin1String("0"))
        return true;
    // Not read (the cause told) is not "exists".
    if (!failures.tellIfFailed())
        core::ShowAlert(core::AlertError, kDuplicate);
    return false;
}

// The checks come first, since they show their own messages and nothing is written when one
// refuses. The code -7099 stands for validation alone; a duplicate and a failed insert both give
// -1099.
int TSzkolenieForm::InsertTraining() {
    if (!validate())
        return -7099;
    if (!isUnique(QString()))
        return -1099;
    const QString sql =
        QStringLiteral(
            " INSERT INTO szkolenia ( data_szk, prowadzacy_szk, nazwa_szk, opis_szk, "
            "data_koniec_szk )  VALUES ( ") +
        core::DateLiteral(dtpSzkolenia->pickerDate()) + QStringLiteral(", UCASE(") +
        core::TextLiteral(UpperLatin(editProwadzacy->text().trimmed())) +
        QStringLiteral("), UCASE(") + core::TextLiteral(UpperLatin(editNazwa->text().trimmed())) +
        QStringLiteral("), ") + core::TextLiteral(memoOpis->toPlainText().trimmed()) +
        QStringLiteral(", ") + core::DateLiteral(dtpKoniecSzkolenia->pickerDate()) +
        QStringLiteral(" ) ");
    if (!core::DMMaszyny->DoInsert(sql)) {
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Nie można dodać szkolenia do bazy danych!"));
        return -1099;
    }
    // The row this connection just inserted, not the highest id of any workstation.
    const int id = core::LastIdentity(QStringLiteral("SZKOLENIA"));
    // The calendar is synced by key, so it needs an id above 0. Without one the training still
    // counts as saved, but no event is made here.
    if (id > 0) {
        m_savedId = QString::number(id);
        calendar::SyncTrainingEvent(m_savedId);
    }
    return 1;
}

// One entry for each column, each starting with the column name, so that UpdateTraining can drop
// those the clerk left alone. Values are trimmed and capitalised as in InsertTraining; a change to
// one has to be made in the other and in isUnique.
QStringList TSzkolenieForm::assignments() const {
    return {
        QStringLiteral("data_szk = ") + core::DateLiteral(dtpSzkolenia->pickerDate()),
        QStringLiteral("prowadzacy_szk = UCASE(") +
            core::TextLiteral(UpperLatin(editProwadzacy->text().trimmed())) + QLatin1Char(')'),
        QStringLiteral("nazwa_szk = UCASE(") +
            core::TextLiteral(UpperLatin(editNazwa->text().trimmed())) + QLatin1Char(')'),
        QStringLiteral("opis_szk = ") + core::TextLiteral(memoOpis->toPlainText().trimmed()),
        QStringLiteral("data_koniec_szk = ") + core::DateLiteral(dtpKoniecSzkolenia->pickerDate())};
}

int TSzkolenieForm::UpdateTraining() {
    if (!validate())
        return -7099;
    const QString id = NumberOr(m_trainingId, QStringLiteral("0"));
    if (!isUnique(QStringLiteral(" AND id_szk <> ") + id + QStringLiteral(" ")))
        return -1099;
    // A column whose field the clerk left alone keeps what is stored (a date with its time,
    // none, a name in small letters).
    const QStringList assignments =
        m_columns->changes().assignmentsOf(this->assignments(), QStringLiteral("id_szk"));
    // With only the end date changed on training 17, the statement sets data_koniec_szk alone,
    // WHERE id_szk = 17.
    const QString sql = QStringLiteral(" UPDATE szkolenia SET ") +
                        assignments.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE id_szk = ") + id + QStringLiteral(" ");
    // The write runs inside RunCardSave, which also gets the tracked changes and the message for a
    // failure. When it answers false, the method leaves before the saved id is set and the
    // calendar touched.
    if (!core::RunCardSave(&m_columns->changes(),
                           QStringLiteral("Nie można aktualizować danych szkolenia!"),
                           [&] { return core::DMMaszyny->DoUpdate(sql); }))
        return -1099;
    m_savedId = id;
    // The training stays saved whatever its calendar event does: a start kept as stored that
    // is no date (a blank) makes no event.
    try {
        calendar::SyncTrainingEvent(id);
    } catch (const std::exception&) {
    }
    return 1;
}

// The new flag and the changed flag go to ConfirmEdit together with both save methods, so the
// choice between saving and closing is made there and the save methods stay free of it.
void TSzkolenieForm::sbOKClick() {
    ConfirmEdit(
        this, IsNewId(m_trainingId), m_changed || m_columns->anyChanged(),
        [this] { return InsertTraining(); }, [this] { return UpdateTraining(); });
}

// Goes through done below and not straight to QDialog, so a lent copy is undone before the dialog
// closes.
void TSzkolenieForm::sbAnulujClick() {
    done(2);
}

// Qt's own reject, as from the window's close button, arrives here with 0, so it undoes a lent
// document just as result 2 does. QDialog::done is handed over as a step for close to run, which
// lets the dialog stay open when the undo cannot be written.
void TSzkolenieForm::done(int result) {
    m_document.close(result == 1, [this, result] { QDialog::done(result); });
}

// QDialog's own key handling is not called, so Enter and Esc act only through these two handlers.
// A key that is not handled is ignored, which lets Qt offer it to the parent widget.
void TSzkolenieForm::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

}  // namespace employees
