/*
 * Sets up the e-mail list on top of the general list form: the constructor names the view, the key
 * and the columns, and the overrides pass adding, editing and deleting on to a shared dialog and a
 * delete routine. Rows are read from the view qEmaile but deleted from the table EMAILE, both by
 * the key ID_EML.
 */
#include "calendar/ufmEmlLst.h"

#include <QLabel>
#include <utility>

#include "calendar/ufrEmlEdc.h"
#include "core/uLogApp.h"
#include "framework/ModuleFrame.h"
#include "framework/uInterface.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"

namespace calendar {

TfmEmlLst::TfmEmlLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmEmlLst"));
    TableName = QStringLiteral("qEmaile");
    KeyField = QStringLiteral("ID_EML");
    // Writing and deleting mail takes the messages' change right.
    RightsLetter = QStringLiteral("7");
    SetView(QStringLiteral("qEmaile"), QStringLiteral("ID_EML"));
    UseNewGrid();
    SetMultiSelect(true);
    const std::pair<const char*, const char*> columns[] = {
        {"DATA_EML", "Data"},        {"ADRES_EML", "Adres"},
        {"TEMAT_EML", "Temat"},      {"TRESC_EML", "Treść"},
        {"STATUS_TXT", "Status"},    {"ZALACZNIK_NAZWA_EML", "Załącznik"},
        {"nazwa_knt", "Kontrahent"}, {"login_uzy", "Użytkownik"}};
    for (const auto& [field, title] : columns) {
        const int place = AddColumn(QLatin1String(field), QString::fromUtf8(title), 140);
        // The message text is added like the other columns and then hidden by the place AddColumn
        // returned, so reordering the table above needs no change here.
        if (qstrcmp(field, "TRESC_EML") == 0)
            tvMain->SetColumnVisible(place, false);
    }
    SetSortField(QStringLiteral("DATA_EML"), false);

    paTitle->hide();
    edFiltr->hide();
    cbFiltr->hide();
    laFilter->hide();
    sbPokazWszystko->hide();
    sbKolumny->hide();
    sbExcel->hide();
    ShowListPrint(this, QStringLiteral("E-maile"));
}

// The key "0" stands for a message not on file yet, where EditItem passes the real one.
int TfmEmlLst::AddItem() {
    core::TStringMap params;
    return Interface::EdcSimple<TfrEmlEdc>(QStringLiteral("0"), &params, this);
}

int TfmEmlLst::EditItem(int id) {
    core::TStringMap params;
    return Interface::EdcSimple<TfrEmlEdc>(QString::number(id), &params, this);
}

int TfmEmlLst::DeleteItem(int id) {
    return core::DeleteRecord(QStringLiteral("EMAILE"), QStringLiteral("ID_EML"),
                              QString::number(id), true);
}

}  // namespace calendar
