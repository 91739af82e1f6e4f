#include "production/ufmPrzestojeMain.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/MainFormUnit.h"
#include "framework/ModuleFrame.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"

namespace production {

TfmPrzestojeMain::TfmPrzestojeMain(core::TStringMap* params, QWidget* owner)
    : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmPrzestojeMain"));
    TableName = QStringLiteral("qPrzestoje");
    KeyField = QStringLiteral("numer");
    UseNewGrid();
    SetView(QStringLiteral("qPrzestoje"), QStringLiteral("numer"));
    const std::pair<const char*, const char*> columns[] = {
        {"numer", "Numer"},
        {"rodzaj", "Rodzaj"},
        {"czas_postoju_txt", "Czas przestoju"},
        {"data", "Data"},
        {"czas_postoju", "Czas przestoju w minutach"},
        {"kod_mas", "Kod maszyny"},
        {"nazwa_mas", "Nazwa maszyny"},
        {"kod_pra", "Pracownik zgłaszajcy"},
        {"pracownik", "Pracownik zgłaszajcy"},
        {"przyczyna_naprawy", "Przyczyna naprawy"},
        {"typ_przegladu", "Typ przegldu"},
        {"RODZAJ_ZDARZENIA", "Rodzaj zdarzenia"},
        {"LPR_KOD", "Kod linii produkcyjnej"}};
    for (const auto& [field, title] : columns) {
        const int column = AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
        if (qstrcmp(field, "czas_postoju") == 0 || qstrcmp(field, "kod_pra") == 0)
            tvMain->SetColumnVisible(column, false);
    }
    SetSortField(QStringLiteral("data"));
    tvMain->SetMultiSelect(true);
    // Read only: no add, edit or delete, and a double click opens nothing.
    paTitle->hide();
    paLeft->hide();
    for (QWidget* hidden : std::initializer_list<QWidget*>{sbDodaj, sbEdytuj, sbUsun, cbFiltr,
                                                           edFiltr, sbPokazWszystko, sbKolumny})
        hidden->hide();
    sbDrukujMaszyny->show();
    BindClick(sbDrukujMaszyny, [this] { sbDrukujMaszynyClick(); });
    sbWyslijUwagi = AddListSendRemarksButton(this, "dialog-question");
}

void TfmPrzestojeMain::FillAddConditions(int, QStringList& addConditions) {
    if (core::MainForm)
        core::MainForm->AddUserMachinesCondition(addConditions, QStringLiteral("ID_MAS"));
}

void TfmPrzestojeMain::sbDrukujMaszynyClick() {
    core::TStringMap options{{QStringLiteral("TYTUL"), QStringLiteral("Przestoje")}};
    PrintList(&options);
}

}  // namespace production
