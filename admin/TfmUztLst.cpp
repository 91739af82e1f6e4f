/*
 * Lists the users, opens the user editor for adding and editing, and guards deletion. After a
 * saved edit the user's row is read again, and if it belongs to the logged-in user the main window
 * gets the new rights. A delete passes a chain of checks on a freshly read row before the record
 * is touched. Rows are shown from the view quzytkownicy, while those later reads and the delete
 * use the table uzytkownicy.
 */
#include "admin/TfmUztLst.h"

#include <QLabel>

#include "admin/TfrUztEdc.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/UserSession.h"
#include "framework/uInterface.h"
#include "platform/ui/FlatButton.h"

TfmUztLst::TfmUztLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TFMUZTLST"));
    TableName = QStringLiteral("QUZYTKOWNICY");
    KeyField = QStringLiteral("ID_UZY");
    SetView(QStringLiteral("quzytkownicy"), QStringLiteral("id_uzy"));
    AddColumn(QStringLiteral("login_uzy"), QStringLiteral("Login"), 150);
    AddColumn(QStringLiteral("haslo_uzy"), QStringLiteral("Hasło"), 90);
    AddColumn(QStringLiteral("ADMIN_TXT"), QStringLiteral("Administrator"), 90);
    AddColumn(QStringLiteral("ostatnie_logowanie_uzy"), QStringLiteral("Ostatnie logowanie"), 150);
    AddColumn(QStringLiteral("pracownik"), QStringLiteral("Powiązany pracownik"), 220);
    AddColumn(QStringLiteral("TYLKO_MASZYNY_TXT"), QStringLiteral("Tylko wybrane maszyny"), 140);
    SetSortField(QStringLiteral("login_uzy"));
    EditOnDoubleClick();
    for (QWidget* w : {static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbDrukujMaszyny),
                       static_cast<QWidget*>(sbDrukujMaszynaRep), static_cast<QWidget*>(sbExcel),
                       static_cast<QWidget*>(sbKolumny)})
        w->hide();
    paTitle->setText(QStringLiteral("UŻYTKOWNICY"));
}

// Extra condition for the list's query: system accounts stay out of the grid, so they cannot be
// picked there for editing or deletion.
void TfmUztLst::FillAddConditions(int, QStringList& addConditions) {
    addConditions << QStringLiteral("systemowy = false");
}

// The key "0" opens the editor for a user who does not exist yet.
int TfmUztLst::AddItem() {
    core::TStringMap map;
    return Interface::EdcSimple<TfrUztEdc>(QStringLiteral("0"), &map, this);
}

int TfmUztLst::EditItem(int id) {
    core::TStringMap map;
    const int result = Interface::EdcSimple<TfrUztEdc>(QString::number(id), &map, this);
    // Only a positive editor result leads to a new read of the rights; otherwise the main window
    // keeps what it has.
    if (result > 0 && core::MainForm) {
        core::TStringMap row;
        // The logged-in user's own rights not read again (told by SelectToMap): none until he
        // logs in again, rather than those the edit may have taken away.
        if (core::SelectToMap(&row, QStringLiteral(" select * from uzytkownicy where id_uzy = ") +
                                        QString::number(id) + QStringLiteral(" ")) < 0) {
            // The failed read gives no login to compare, so the edited user is recognised by the
            // session's id instead.
            if (QString::number(id) == core::UserSession().UserId.trimmed()) {
                core::MainForm->RightsText.clear();
                core::MainForm->RightsText2.clear();
                core::MainForm->ApplyRights();
                core::ShowAlert(core::AlertWarning, OwnRightsNotReadText);
            }
            return result;
        }
        if (core::PeekMapValue(&row, QStringLiteral("LOGIN_UZY")).trimmed() ==
            core::MainForm->UserLogin.trimmed()) {
            // Both texts are replaced before ApplyRights runs, so the main window does not apply a
            // mix of old and new rights.
            core::MainForm->RightsText = core::PeekMapValue(&row, QStringLiteral("MODULY_UZY"));
            core::MainForm->RightsText2 = core::PeekMapValue(&row, QStringLiteral("MODULY_UZY2"));
            core::MainForm->ApplyRights();
        }
    }
    return result;
}

namespace {
// Reads a flag that may arrive as a word or as a number: "TRUE", " 1 " and "-1" are true; "0", an
// empty text and "abc" are false, the last because the conversion fails.
bool isTrue(const QString& value) {
    const QString v = value.trimmed();
    if (v.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0)
        return true;
    bool ok = false;
    return v.toLongLong(&ok) != 0 && ok;
}
}  // namespace

// Every refusal returns 0 and leaves the data alone; only the last statement deletes. The flags
// are read from the table at this moment, not taken from the grid, which may be older.
int TfmUztLst::DeleteItem(int id) {
    core::TStringMap row;
    const QString key = QString::number(id);
    if (core::SelectToMap(&row, QStringLiteral(" select * from uzytkownicy where id_uzy = ") + key +
                                    QStringLiteral(" ")) != 1)
        return 0;
    // Refused without a message: the list does not offer system accounts, so this guards calls
    // that arrive with such an id anyway.
    if (isTrue(core::PeekMapValue(&row, QStringLiteral("SYSTEMOWY"))))
        return 0;
    // Deleting oneself or the last administrator would leave nobody who can manage users.
    if (core::UserSession().UserId.trimmed() == key) {
        core::ShowAlert(core::AlertWarning,
                        QStringLiteral("Nie można usunąć zalogowanego użytkownika!"));
        return 0;
    }
    const bool admin = isTrue(core::PeekMapValue(&row, QStringLiteral("ADMIN")));
    if (admin) {
        core::TStringMap others;
        // Counts the administrators other than this one. With administrators 1 and 5, deleting 5
        // gives 1 and goes on; with 5 alone it gives 0 and is refused. A count that cannot be read
        // also refuses the delete.
        if (core::SelectToMap(&others, QStringLiteral(" select count(*) as ILE from uzytkownicy "
                                                      "where admin = true and id_uzy <> ") +
                                           key + QStringLiteral(" ")) != 1)
            return 0;
        if (core::PeekMapValue(&others, QStringLiteral("ILE")).toInt() < 1) {
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral("Nie można usunąć ostatniego administratora! "
                                           "Nikt nie mógłby wtedy zarządzać użytkownikami."));
            return 0;
        }
    }
    // An administrator gets this far only when another one remains. Any answer except yes keeps
    // the user.
    if (admin &&
        core::ShowAlert(core::AlertQuestion,
                        QStringLiteral("Uwaga! Po usunięciu ostatniego administratora z bazy nie "
                                       "będzie możliwe zarządzanie użytkownikami! Czy "
                                       "kontunuować?")) != core::AlertYes)
        return 0;
    return core::DeleteRecord(QStringLiteral("UZYTKOWNICY"), QStringLiteral("ID_UZY"), key, true);
}
