/*
 * Sets up a list form over a database view and registers the function that opens it. The
 * constructor fixes the view, key, columns and sort order through inherited calls, while the
 * filter hook appends its condition to the caller's list without clearing it.
 */
#include "framework/TfmLogUztLst.h"

#include "core/MainFormUnit.h"
#include "framework/uInterface.h"
#include "platform/grid/TxGridView.h"

TfmLogUztLst::TfmLogUztLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TFMLOGUZTLST"));
    TableName = QStringLiteral("QUZYTKOWNICY");
    KeyField = QStringLiteral("ID_UZY");
    UseNewGrid();
    SetView(QStringLiteral("quzytkownicy"), QStringLiteral("id_uzy"));
    paSearch->hide();
    AddColumn(QStringLiteral("login_uzy"), QStringLiteral("Login"), 140);
    AddColumn(QStringLiteral("ostatnie_logowanie_uzy"), QStringLiteral("Data ostatniego logowania"),
              170);
    AddColumn(QStringLiteral("pracownik"), QStringLiteral("Powiązany pracownik"), 220);
    tvMain->SetColumnVisible(AddColumn(QStringLiteral("id_uzy"), QStringLiteral("id_uzy")), false);
    SetSortField(QStringLiteral("login_uzy"));
}

// System accounts never appear.
void TfmLogUztLst::FillAddConditions(int, QStringList& addConditions) {
    addConditions << QStringLiteral("systemowy = false");
}

void RegisterLoggedInUsersList() {
    // The stored function captures nothing, so it holds no reference to this call and stays usable
    // after it returns.
    core::ShellServices().LoggedInUsersList = [](core::TStringMap& params, QWidget* owner) {
        Interface::LstSimple<TfmLogUztLst>(&params, owner);
    };
}
