// The login loop and the session of the logged-in user.
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <memory>
#include <optional>

#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/LoginFormUnit.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "core/PasswordHash.h"
#include "core/TxAccessUtils.h"
#include "core/uLogApp.h"
#include "core/uLogAppText.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/ModalSeam.h"
#include "platform/ui/SideButtonPanel.h"

namespace core {

namespace {

// The retry question after a failed attempt; true when the user wants to try again.
bool askRetry() {
    return ShowAlert(
               AlertQuestion,
               QStringLiteral("Niepoprawny login lub hasło.\nCzy chcesz spróbować ponownie?")) ==
           AlertYes;
}

}  // namespace

bool TMainForm::Login() {
    std::unique_ptr<TLoginForm> ownDialog;
    TLoginForm* dialog = LoginForm;
    if (dialog == nullptr) {
        ownDialog = std::make_unique<TLoginForm>(this);
        dialog = ownDialog.get();
    }
    const bool skipDialog = HasCommandLineSwitch(QStringLiteral("nlp"), m_commandLine);

    bool gaveUp = false;
    bool loggedIn = false;
    while (!gaveUp && !loggedIn) {
        dialog->EnteredLogin = CommandLineValue(QStringLiteral("u"), m_commandLine);
        dialog->editLOGIN->setText(dialog->EnteredLogin);
        dialog->EnteredPassword = CommandLineValue(QStringLiteral("p"), m_commandLine);
        dialog->editHASLO->setText(dialog->EnteredPassword);
        if (!skipDialog && platform::ui::ShowModal(dialog) != QDialog::Accepted) {
            gaveUp = true;
            break;
        }
        const QString login = dialog->EnteredLogin;
        const QString password = dialog->EnteredPassword;
        dialog->EnteredPassword.clear();
        dialog->editHASLO->clear();
        if (login.isEmpty()) {
            gaveUp = !askRetry();
            continue;
        }

        // The login goes into the statement only as a quoted literal; the password never
        // goes into SQL: it is checked against the stored hash.
        QStringList row;
        try {
            if (DMMaszyny == nullptr)
                throw platform::db::DbError(QStringLiteral("Brak połączenia z bazą danych."));
            row = DMMaszyny->DoSelect(
                QStringLiteral("SELECT login_uzy, haslo_uzy, ostatnie_logowanie_uzy, id_prz_uzy, "
                               "moduly_uzy, id_uzy, admin, moduly_uzy2 ") +
                QStringLiteral("FROM uzytkownicy ") + QStringLiteral("WHERE login_uzy = ") +
                TextLiteral(login) + QStringLiteral(" "));
        } catch (const std::exception& e) {
            // A query that fails (busy, damaged, a schema this build cannot read, ...) is no
            // wrong password: the cause is told and the dialog comes back (with the login
            // given on the command line the attempt ends).
            ShowFailure(e, QStringLiteral("Nie można sprawdzić loginu i hasła."));
            gaveUp = skipDialog;
            continue;
        }
        if (row.size() != 9 || row.last() != QLatin1String("1") ||
            !VerifyPassword(row[1], password)) {
            gaveUp = !askRetry();
            continue;
        }

        const QString userId = row[5];

        // A database the program cannot write is said once, before any write is tried; the
        // session is then read-only and the writes of the login are left out.
        const QString readOnly = DatabaseReadOnlyCause(DMMaszyny->ADOConnection);
        if (!readOnly.isEmpty())
            ShowAlert(AlertWarning, readOnly);

        // The user's whole row. When the database refuses it (another program holding the
        // file, damage, ...) the cause follows the box and the login does not go on: the
        // dialog comes back as after a failed password check.
        TStringMap userRow;
        std::optional<platform::db::DbError> rowFault;
        try {
            DMMaszyny->DoSelect(QStringLiteral(" select * from uzytkownicy where id_uzy = ") +
                                userId + QStringLiteral(" "));
            if (DMMaszyny->qDynamicSelect.recordCount() > 0)
                RecordToMap(DMMaszyny->qDynamicSelect, &userRow);
        } catch (const platform::db::DbError& e) {
            rowFault = e;
        }
        if (userRow.empty())
            ShowSimpleMessage(QStringLiteral("Bład pobierania danych o uzytkowniku!"));
        if (rowFault) {
            LogDbError(*rowFault);
            if (!ShowDatabaseError(*rowFault))
                ShowAlert(AlertError, ReadFailedMessage, rowFault->message());
            gaveUp = skipDialog;
            continue;
        }

        UserLogin = row[0];
        LastLogin = row[2];
        UserId = userId;
        RightsText = row[4];
        RightsText2 = row[7];
        IsAdminUser = readBoolean(row[6]);
        UserRow = userRow;
        SetLoginRestriction(userRow);
        const DatabaseFailureMark failures;
        if (readOnly.isEmpty() &&
            !DMMaszyny->DoUpdate(QStringLiteral(" UPDATE uzytkownicy ") +
                                 QStringLiteral(" SET ostatnie_logowanie_uzy = ") +
                                 DateLiteral(platform::clock::Today()) + QStringLiteral(" ") +
                                 QStringLiteral(" WHERE id_uzy = ") + UserId)) {
            ShowAlert(AlertError, QStringLiteral("Błąd zapytania do bazy!"));
            failures.tell();
        }
        loggedIn = true;
    }

    SetLoggedIn(loggedIn);
    if (!loggedIn)
        return false;
    AfterLogin();
    return true;
}

void TMainForm::SetLoggedIn(bool flag, const QString& userId) {
    bool ok = false;
    const int id = (userId.isEmpty() ? UserId : userId).toInt(&ok);
    if (!ok || id < 1)
        return;
    // A read-only database was said at the login; the mark is not written into it.
    if (DMMaszyny == nullptr || !DatabaseReadOnlyCause(DMMaszyny->ADOConnection).isEmpty())
        return;
    TStringMap values{
        {QStringLiteral("ZALOGOWANY"), flag ? QStringLiteral("-1") : QStringLiteral("0")}};
    UpdateMap(values, QStringLiteral("UZYTKOWNICY"),
              QStringLiteral("WHERE ID_UZY = ") + QString::number(id));
}

void TMainForm::AfterLogin() {
    // The administrators' menu items follow IsAdmin (without a message).
    updateServiceItems();
    // The documents that the start withdrew after a crash, or could not.
    const QString recovered = TakeDocumentRecoveryReport();
    if (!recovered.isEmpty())
        ShowAlert(AlertWarning, recovered);
    if (HasModuleRight(QStringLiteral("L")) && CountTodaysRequests() > 1)
        ShowTodaysRequests();
    MessagesButton = bpMenu->button(20);
    UpdateMessagesButton();
}

bool TMainForm::IsDebugMode() {
    return QFileInfo::exists(QDir::current().filePath(QStringLiteral("debug.txt")));
}

UserEmployee TMainForm::GetUserEmployeeId() {
    return UserEmployeeId();
}

int TMainForm::CountTodaysRequests() {
    if (DMMaszyny == nullptr)
        return -1;
    try {
        const platform::db::ResultSet found = DMMaszyny->ADOConnection.select(
            QStringLiteral("select count(*) from zgloszenie where data_biezaca_zgl = CDATE(") +
            DateLiteral(platform::clock::Today()) + QStringLiteral(") "));
        return found.rows.empty() ? 0 : found.rows[0][0].toInt();
    } catch (const platform::db::DbError& e) {
        // Told by its cause alone: a count not read is no count of none.
        ShowFailure(e, QStringLiteral("Nie mogę odczytać zgłoszeń z bazy!"));
        return -1;
    }
}

void TMainForm::ShowTodaysRequests() {
    const QDate day = platform::clock::Today();
    TStringMap params{
        {QStringLiteral("_@TITLE#"),
         QStringLiteral(" ZGŁOSZENIA NA DZIEŃ ") + day.toString(platform::db::shortDateFormat())},
        {QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")},
        {QStringLiteral("_@WARUNEK#1"),
         QStringLiteral(" data_biezaca_zgl = CDATE(") + DateLiteral(day) + QStringLiteral(") ")}};
    runMenuService(ShellServices().RequestsList, params);
}

void TMainForm::UpdateMessagesButton() {
    if (MessagesButton == nullptr)
        return;
    const auto& count = ShellServices().CountUnreadMessages;
    const int n = count ? count() : -1;
    // A count not read is no count of none: the button stays as it was.
    if (n < 0)
        return;
    QFont font = MessagesButton->font();
    font.setBold(n > 0);
    MessagesButton->setFont(font);
    MessagesButton->setText(n > 0 ? QStringLiteral("Wiadomości\n (%1)").arg(n)
                                  : QStringLiteral("Wiadomości"));
}

void TMainForm::miZalogowaniUztClick() {
    TStringMap params{{QStringLiteral("_@WARUNEK#1"), QStringLiteral("zalogowany = true")},
                      {QStringLiteral("_@TITLE#"), QStringLiteral(" ZALOGOWANI UŻYTKOWNICY ")}};
    runMenuService(ShellServices().LoggedInUsersList, params);
}

}  // namespace core
