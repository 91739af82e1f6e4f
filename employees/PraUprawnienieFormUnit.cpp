/*
 * Edits one permission of an employee, with an expiry date or without one, and saves it to the
 * uprawnienia table. Both saves first require a name and then go through prepare, which refuses a
 * duplicate and moves the date picker when there is no expiry. Such a permission is stored as a
 * fixed no-expiry date together with the flag "Tak", so the checkbox and the date picker have to
 * be treated as a pair. m_columns keeps an update to the fields that were changed.
 */
#include "employees/PraUprawnienieFormUnit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DialogKeys.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uConst.h"
#include "core/uLogApp.h"
#include "employees/PracownicyGui.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XCheckBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"

namespace employees {

TPraUprawnienieForm::TPraUprawnienieForm(QWidget* owner) : QDialog(owner) {
    const EditDialogFrame frame = NewEditDialogFrame(this, QStringLiteral("TPraUprawnienieForm"));
    lblHeader = frame.header;
    QGridLayout* grid = frame.grid;
    AddDialogPicture(this, grid, 6);
    lblPracownik = AddEmployeeCaption(this, grid, 2);
    AddNameAndDescription(this, grid, 2, &editNazwa, &memoOpis);
    xcbUprawnienie = new TXCheckBox(QStringLiteral("Uprawnienie bezterminowe"), this);
    xcbUprawnienie->setObjectName(QStringLiteral("xcbUprawnienie"));
    grid->addWidget(xcbUprawnienie, 4, 2);
    grid->addWidget(new QLabel(QStringLiteral("Data Wygaśnięcia:"), this), 5, 1);
    dtpWygasniecie = new TXDateTimePicker(this);
    dtpWygasniecie->setObjectName(QStringLiteral("dtpWygasniecie"));
    dtpWygasniecie->setShowCheckBox(false);
    dtpWygasniecie->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    grid->addWidget(dtpWygasniecie, 5, 2, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);
    // The tab order is a chain of pairs, each starting with the control the previous one ended
    // with; a control added between two others needs both of its neighbouring pairs adjusted.
    setTabOrder(editNazwa, memoOpis);
    setTabOrder(memoOpis, xcbUprawnienie);
    setTabOrder(xcbUprawnienie, dtpWygasniecie);
    AddConfirmBar(
        this, frame.layout, &sbOK, &sbAnuluj, [this] { sbOKClick(); }, [this] { sbAnulujClick(); });

    core::Connect(editNazwa, &QLineEdit::textChanged, this, &TPraUprawnienieForm::Zmiany);
    core::Connect(memoOpis, &QPlainTextEdit::textChanged, this, &TPraUprawnienieForm::Zmiany);
    // The checkbox does not go through Zmiany, and the date picker has no connection here at all.
    // A change in either reaches sbOKClick through m_columns, so their bindings below are needed
    // for the save to notice it.
    core::Connect(xcbUprawnienie, &QCheckBox::toggled, this,
                  &TPraUprawnienieForm::xcbUprawnienieClick);
    m_columns = new core::CardColumns(this);
    m_columns->bind(QStringLiteral("nazwa_upr"), editNazwa);
    m_columns->bind(QStringLiteral("opis_upr"), memoOpis);
    // The expiry date is the picker's, or the no-expiry date when ticked.
    m_columns->bind(
        QStringList{QStringLiteral("data_wygasniecia_upr"), QStringLiteral("bezterminowe_upr")},
        xcbUprawnienie);
    // The date column is bound a second time because either control can change it: the picker
    // directly, the checkbox by switching to the no-expiry date.
    m_columns->bind(QStringLiteral("data_wygasniecia_upr"), dtpWygasniecie);
    resize(460, 300);
}

int TPraUprawnienieForm::Execute(const QString& permissionId, int accessLevel,
                                 const QString& employeeId, const QString& surname,
                                 const QString& firstName) {
    m_permissionId = permissionId;
    m_accessLevel = accessLevel;
    m_employeeId = employeeId;
    lblPracownik->setText(surname + QStringLiteral(" ") + firstName);
    m_columns->closed();
    const bool adding = IsNewId(permissionId);
    return RunEditDialog(
        this, lblHeader,
        adding ? QStringLiteral("Dodaj Uprawnienie") : QStringLiteral("Szczegóły Uprawnienia"),
        [this, adding] {
            if (adding)
                ClearFields();
            else
                LoadPermission();
            // Must follow the filling of the fields, or the values loaded would count as the
            // clerk's changes.
            m_columns->opened(adding);
        });
}

void TPraUprawnienieForm::ClearFields() {
    editNazwa->clear();
    memoOpis->clear();
    dtpWygasniecie->setPickerDate(platform::clock::Today());
    xcbUprawnienie->setChecked(false);
    // Set explicitly, because toggled is emitted only when the state of the box really changes,
    // and unticking a box that is already unticked runs no handler.
    dtpWygasniecie->setEnabled(true);
}

void TPraUprawnienieForm::LoadPermission() {
    m_columns->remember(QStringLiteral("uprawnienia"), QStringLiteral("id_upr"), m_permissionId);
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT nazwa_upr, opis_upr, data_wygasniecia_upr, bezterminowe_upr "
                       " FROM uprawnienia WHERE id_upr = ") +
        NumberOr(m_permissionId, QStringLiteral("0")) + QStringLiteral(" "));
    // Four columns and the closing count make five elements. Otherwise the form falls back to the
    // blank state of a new permission after the warning.
    if (row.size() != 5 || row.last() != QLatin1String("1")) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Nie mogę odczytać danych o uprawnieniu z bazy!"));
        ClearFields();
        return;
    }
    memoOpis->setPlainText(row[1]);
    editNazwa->setText(row[0]);
    // Only the date part is parsed: "2024-05-31 00:00:00" is cut to "2024-05-31". A text that is
    // not an ISO date gives an invalid QDate.
    dtpWygasniecie->setPickerDate(QDate::fromString(row[2].left(10), Qt::ISODate));
    // Compared in capitals, so the "Tak" written by the saves matches, as do "tak" and "TAK"; any
    // other text leaves the box unticked.
    xcbUprawnienie->setChecked(row[3].trimmed().toUpper() == QLatin1String("TAK"));
    // Called directly because setChecked emits nothing when the box already has that state, and
    // the picker has to be enabled or disabled to match in either case.
    xcbUprawnienieClick();
}

void TPraUprawnienieForm::xcbUprawnienieClick() {
    const bool open = !xcbUprawnienie->isChecked();
    // Today's date is put in only when the picker goes from disabled to enabled, as it may hold
    // the no-expiry date by then. A picker that is already enabled keeps its date.
    if (open && !dtpWygasniecie->isEnabled())
        dtpWygasniecie->setPickerDate(platform::clock::Today());
    dtpWygasniecie->setEnabled(open);
}

// Only a stored permission can count as changed; for a new one the flag is not touched.
void TPraUprawnienieForm::Zmiany() {
    if (!IsNewId(m_permissionId))
        m_changed = true;
}

// The last gate before both saves: false means the save must stop and the user has been told why,
// true means flag holds "Tak" or "Nie" for the insert. excludeCondition is added to the end of the
// WHERE clause, so it has to begin with AND or be empty.
bool TPraUprawnienieForm::prepare(const QString& excludeCondition, QString& flag) {
    // An indefinite permission is compared with the no-expiry date it is stored with.
    const QDate expiry = xcbUprawnienie->isChecked()
                             ? QDate::fromString(core::NoExpiryDate, Qt::ISODate)
                             : dtpWygasniecie->pickerDate();
    QStringList found;
    // Created before the select, so that tellIfFailed below can tell a failed read from a
    // duplicate.
    const core::DatabaseFailureMark failures;
    // An exception is turned into an empty list, which the test below refuses. A read that failed
    // therefore never lets a save through.
    try {
        // A duplicate has the same employee, name, description and expiry date; the same name with
        // another date is allowed. The name is compared in capitals because both saves store it
        // through UCASE.
        found = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_upr FROM uprawnienia WHERE id_pra_upr = ") +
            NumberOr(m_employeeId, QStringLiteral("0")) +
            QStringLiteral(" AND nazwa_upr LIKE UCASE(") +
            core::LikeLiteral((editNazwa->text().trimmed())) +
            QStringLiteral(") AND opis_upr LIKE ") +
            core::LikeLiteral((memoOpis->toPlainText().trimmed())) +
            QStringLiteral(" AND data_wygasniecia_upr LIKE CDATE(") + core::DateLiteral(expiry) +
            QStringLiteral(")") + excludeCondition);
    } catch (const std::exception&) {
        found.clear();
    }
    // Only a result ending in "0" means no match: {"0"} passes, while {"8", "1"} is reported as
    // already existing.
    if (found.isEmpty() || found.last() != QLatin1String("0")) {
        // Not read (the cause told) is not "exists".
        if (failures.tellIfFailed())
            return false;
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Podane uprawnienie istnieje już w bazie!"));
        return false;
    }
    flag = QStringLiteral("Nie");
    if (xcbUprawnienie->isChecked()) {
        // InsertPermission takes the date from the picker, so the picker has to hold the no-expiry
        // date before the SQL is built.
        dtpWygasniecie->setPickerDate(QDate::fromString(core::NoExpiryDate, Qt::ISODate));
        flag = QStringLiteral("Tak");
    }
    return true;
}

int TPraUprawnienieForm::InsertPermission() {
    if (editNazwa->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Nazwa' nie może być puste!"));
        return -7099;
    }
    QString flag;
    // Has to run before the SQL below is put together, since it fills flag and may move the picker
    // that the statement reads.
    if (!prepare(QString(), flag))
        return -1099;
    const QString sql = QStringLiteral(
                            " INSERT INTO uprawnienia ( nazwa_upr, opis_upr, data_wygasniecia_upr, "
                            "bezterminowe_upr , id_pra_upr )   VALUES ( UCASE(") +
                        core::TextLiteral(editNazwa->text().trimmed()) + QStringLiteral("), ") +
                        core::TextLiteral(memoOpis->toPlainText().trimmed()) +
                        QStringLiteral(", ") + core::DateLiteral(dtpWygasniecie->pickerDate()) +
                        QStringLiteral(", ") + core::TextLiteral(flag) + QStringLiteral(", ") +
                        NumberOr(m_employeeId, QStringLiteral("0")) + QStringLiteral(" ) ");
    if (core::DMMaszyny->DoInsert(sql)) {
        // The row this connection just inserted, not the highest id of any workstation.
        const int id = core::LastIdentity(QStringLiteral("UPRAWNIENIA"));
        // Without a usable id the save still counts as done: 1 is returned and m_addedId keeps its
        // former value.
        if (id > 0)
            m_addedId = QString::number(id);
        return 1;
    }
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać danych do bazy!"));
    return -1099;
}

// Gives the full set of column assignments, from which UpdatePermission picks the changed ones.
// The date is worked out from the checkbox and not read from a picker moved earlier, so the result
// does not depend on prepare. UpdatePermission must call it through this->, because its own local
// list of the same name hides the method.
QStringList TPraUprawnienieForm::assignments() const {
    // An indefinite permission is stored with the no-expiry date.
    const bool indefinite = xcbUprawnienie->isChecked();
    const QDate expiry = indefinite ? QDate::fromString(core::NoExpiryDate, Qt::ISODate)
                                    : dtpWygasniecie->pickerDate();
    // The employee of a permission is never changed here: id_pra_upr is not written.
    return {QStringLiteral("nazwa_upr = UCASE(") + core::TextLiteral(editNazwa->text().trimmed()) +
                QLatin1Char(')'),
            QStringLiteral("opis_upr = ") + core::TextLiteral(memoOpis->toPlainText().trimmed()),
            QStringLiteral("data_wygasniecia_upr = ") + core::DateLiteral(expiry),
            QStringLiteral("bezterminowe_upr = ") +
                core::TextLiteral(indefinite ? QStringLiteral("Tak") : QStringLiteral("Nie"))};
}

int TPraUprawnienieForm::UpdatePermission() {
    const QString id = NumberOr(m_permissionId, QStringLiteral("0"));
    // Tested before the duplicate check, so a missing name gives its own message and -7099 without
    // a query.
    if (editNazwa->text().trimmed().isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Nazwa' nie może być puste!"));
        return -7099;
    }
    // What the clerk changed, before prepare moves the picker of an indefinite permission to
    // the no-expiry date: that move is the save's own, no change of the stored date.
    const core::ColumnChanges changes = m_columns->changes();
    QString flag;
    // The row being edited is left out of the duplicate check, for example with " AND id_upr <>
    // 15"; otherwise a permission saved with the same name, description and date would find itself
    // and be refused.
    if (!prepare(QStringLiteral(" AND id_upr <> ") + id, flag))
        return -1099;
    // A column whose field the clerk left alone keeps what is stored (a date with its time,
    // a flag or a name in other letters).
    const QStringList assignments =
        changes.assignmentsOf(this->assignments(), QStringLiteral("id_upr"));
    const QString sql = QStringLiteral(" UPDATE uprawnienia SET ") +
                        assignments.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE id_upr = ") + id + QStringLiteral(" ");
    // Gets the copy taken before prepare, the same one the SET part was built from, and not the
    // live state of m_columns.
    return core::RunCardSave(&changes, QStringLiteral("Nie mogę zapisać danych do bazy!"),
                             [&] { return core::DMMaszyny->DoUpdate(sql); })
               ? 1
               : -1099;
}

// The insert and the update are passed as callbacks, so neither runs unless ConfirmEdit calls it.
void TPraUprawnienieForm::sbOKClick() {
    ConfirmEdit(
        this, IsNewId(m_permissionId), m_changed || m_columns->anyChanged(),
        [this] { return InsertPermission(); }, [this] { return UpdatePermission(); });
}

// Closes without touching the database; the result 2 differs from both QDialog::Accepted (1) and
// QDialog::Rejected (0).
void TPraUprawnienieForm::sbAnulujClick() {
    done(2);
}

void TPraUprawnienieForm::keyPressEvent(QKeyEvent* event) {
    // Only the keys that reach the form itself; its controls keep theirs.
    if (!core::HandleOkCancelKeys(
            event, [this] { sbOKClick(); }, [this] { sbAnulujClick(); }, this))
        event->ignore();
}

}  // namespace employees
