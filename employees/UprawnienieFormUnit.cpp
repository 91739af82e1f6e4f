/*
 * Runs a modal dialog that adds or edits one row of uprawnienia for a given machine. Execute
 * stores the ids, blanks the fields and, for an existing row, fills them from the database. OK
 * hands InsertPermission and UpdatePermission to ConfirmEdit; both take the name from checkedName
 * and stop when it comes back empty. m_permissionId tells adding from editing, so it must be set
 * before the fields change or a button is pressed. m_columns tracks the edited columns, so that an
 * update can leave the others out.
 */
#include "employees/UprawnienieFormUnit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <exception>

#include "core/CardColumns.h"
#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/WriteTransaction.h"
#include "core/uLogApp.h"
#include "employees/PracownicyGui.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"

namespace employees {

TUprawnienieForm::TUprawnienieForm(QWidget* owner) : QDialog(owner) {
    const EditDialogFrame frame = NewEditDialogFrame(this, QStringLiteral("TUprawnienieForm"));
    lblHeader = frame.header;
    QGridLayout* grid = frame.grid;
    AddDialogPicture(this, grid, 4);
    grid->addWidget(new QLabel(QStringLiteral(" Nazwa Maszyny:"), this), 0, 1, 1, 2);
    lblNazwaMaszyny = NewBoldLabel(QString(), this);
    lblNazwaMaszyny->setObjectName(QStringLiteral("lblNazwaMaszyny"));
    grid->addWidget(lblNazwaMaszyny, 1, 1, 1, 2);
    // Sets editNazwa and memoOpis through the pointers passed in, so it has to run before the
    // connects and binds below, which use both.
    AddNameAndDescription(this, grid, 2, &editNazwa, &memoOpis);
    grid->setColumnStretch(2, 1);
    AddConfirmBar(
        this, frame.layout, &sbOK, &sbAnuluj, [this] { sbOKClick(); }, [this] { sbAnulujClick(); });

    core::Connect(editNazwa, &QLineEdit::textChanged, this, &TUprawnienieForm::Zmiany);
    core::Connect(memoOpis, &QPlainTextEdit::textChanged, this, &TUprawnienieForm::Zmiany);
    m_columns = new core::CardColumns(this);
    m_columns->bind(QStringLiteral("nazwa_upr"), editNazwa);
    m_columns->bind(QStringLiteral("opis_upr"), memoOpis);
    resize(440, 240);
}

int TUprawnienieForm::Execute(const QString& permissionId, int accessLevel,
                              const QString& machineId, const QString& machineName) {
    // Stored before the fields are touched: filling them sets off Zmiany, which looks at
    // m_permissionId.
    m_permissionId = permissionId;
    m_accessLevel = accessLevel;
    m_machineId = machineId;
    m_machineName = machineName;
    lblNazwaMaszyny->setText(machineName);
    const bool adding = IsNewId(permissionId);
    // Column tracking is closed before the fill and opened after it, so that it starts from the
    // values shown and does not count the program's own writes as edits.
    m_columns->closed();
    return RunEditDialog(
        this, lblHeader,
        adding ? QStringLiteral("Dodaj Uprawnienie") : QStringLiteral("Szczegóły Uprawnienia"),
        [this, adding] {
            // Blanked even when editing, because LoadPermission returns without touching the
            // fields if it does not get its row.
            editNazwa->clear();
            memoOpis->clear();
            if (!adding)
                LoadPermission();
            m_columns->opened(adding);
        });
}

void TUprawnienieForm::LoadPermission() {
    m_columns->remember(QStringLiteral("uprawnienia"), QStringLiteral("id_upr"), m_permissionId);
    const QStringList row = core::DMMaszyny->DoSelect(
        QStringLiteral(" SELECT nazwa_upr, opis_upr FROM uprawnienia WHERE id_upr = ") +
        NumberOr(m_permissionId, QStringLiteral("0")) + QStringLiteral(" "));
    // DoSelect answers with one flat list, the values followed by a row count: two columns of one
    // row make three entries ending in "1". The size test also guards row[0] and row[1].
    if (row.size() != 3 || row.last() != QLatin1String("1"))
        return;
    editNazwa->setText(row[0]);
    memoOpis->setPlainText(row[1]);
}

// Leaves m_changed false while adding; the flag matters for an existing row, where sbOKClick
// passes it to ConfirmEdit.
void TUprawnienieForm::Zmiany() {
    if (!IsNewId(m_permissionId))
        m_changed = true;
}

// Looks for the same name on the same machine. excludeCondition is SQL appended to the WHERE
// clause: empty for an insert, " AND id_upr <> 7" when row 7 is updated, so that a row does not
// count as its own duplicate.
QString TUprawnienieForm::checkedName(const QString& excludeCondition) {
    const QString name = UpperLatin(editNazwa->text().trimmed());
    if (name.isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole 'Nazwa' nie może być puste!"));
        return QString();
    }
    QStringList found;
    const core::DatabaseFailureMark failures;
    try {
        found = core::DMMaszyny->DoSelect(
            QStringLiteral(" SELECT id_upr FROM uprawnienia WHERE id_mas_upr = ") +
            NumberOr(m_machineId, QStringLiteral("0")) +
            QStringLiteral(" AND nazwa_upr LIKE UCASE(") + core::LikeLiteral(name) +
            QStringLiteral(") ") + excludeCondition);
    } catch (const std::exception&) {
        // An empty list sends a thrown error into the branch below, where the failure mark tells
        // it from a real duplicate.
        found.clear();
    }
    if (found.isEmpty() || found.last() != QLatin1String("0")) {
        // Not read (the cause told) is not "exists".
        if (failures.tellIfFailed())
            return QString();
        core::ShowAlert(core::AlertError,
                        QStringLiteral("Podane uprawnienie istnieje już w bazie!"));
        return QString();
    }
    return name;
}

int TUprawnienieForm::InsertPermission() {
    const QString name = checkedName(QString());
    // checkedName has already shown its message, so the refusal is passed on without a second one.
    if (name.isEmpty())
        return -1099;
    if (core::DMMaszyny->DoInsert(
            QStringLiteral(
                " INSERT INTO uprawnienia ( id_mas_upr, nazwa_upr, opis_upr ) VALUES ( ") +
            core::TextLiteral(NumberOr(m_machineId, QStringLiteral("0"))) + QStringLiteral(", ") +
            core::TextLiteral(name) + QStringLiteral(", ") +
            core::TextLiteral(memoOpis->toPlainText().trimmed()) + QStringLiteral(" ) ")))
        return 1;
    core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać uprawnienia do bazy!"));
    return -1099;
}

int TUprawnienieForm::UpdatePermission() {
    const QString id = NumberOr(m_permissionId, QStringLiteral("0"));
    // The check runs even if just the description was edited, since the name goes into the
    // candidate assignments either way.
    const QString name = checkedName(QStringLiteral(" AND id_upr <> ") + id);
    if (name.isEmpty())
        return -1099;
    // A field the clerk left alone keeps what is stored; the machine is the one it was given.
    const QStringList assignments = m_columns->changes().assignmentsOf(
        {QStringLiteral("nazwa_upr = ") + core::TextLiteral(name),
         QStringLiteral("opis_upr = ") + core::TextLiteral(memoOpis->toPlainText().trimmed())},
        QStringLiteral("id_upr"));
    const QString sql = QStringLiteral(" UPDATE uprawnienia SET ") +
                        assignments.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE id_upr = ") + id;
    // RunCardSave's success or failure is turned into the 1 and -1099 that InsertPermission
    // returns too.
    return core::RunCardSave(&m_columns->changes(),
                             QStringLiteral("Nie mogę aktualizować uprawnienia w bazie!"),
                             [&] { return core::DMMaszyny->DoUpdate(sql); })
               ? 1
               : -1099;
}

void TUprawnienieForm::sbOKClick() {
    ConfirmEdit(
        this, IsNewId(m_permissionId), m_changed || m_columns->anyChanged(),
        [this] { return InsertPermission(); }, [this] { return UpdatePermission(); });
}

void TUprawnienieForm::sbAnulujClick() {
    // 2 keeps a cancel apart from 1 and from QDialog::Rejected, which is 0.
    done(2);
}

}  // namespace employees
