#include "production/ufmPrzestojeMain.h"

#include <QHBoxLayout>
#include <QLabel>

#include "core/MainFormUnit.h"
#include "framework/ModuleFrame.h"
#include "framework/WorkList.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/grid/TxGridView.h"
#include "platform/ui/FlatButton.h"
#include "production/LineTabLists.h"

namespace production {

TfmPrzestojeMain::TfmPrzestojeMain(core::TStringMap* params, QWidget* owner)
    : TxfmLst(params, owner) {
    RestrictToUserMachines(rdMain, QStringLiteral("Przestoje"), QStringLiteral("ID_MAS"));
    setObjectName(QStringLiteral("TfmPrzestojeMain"));
    TableName = QStringLiteral("qPrzestoje");
    // numer repeats across the kinds the view unites (a repair and an inspection may have the
    // same one), so the list has no one-column key: a row is found by its kind and number.
    UseNewGrid();
    SetView(QStringLiteral("qPrzestoje"), QString());
    AddColumns(this,
               {{"numer", "Numer"},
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
                {"LPR_KOD", "Kod linii produkcyjnej"}},
               {"czas_postoju", "kod_pra"});
    SetSortField(QStringLiteral("data"));
    tvMain->SetMultiSelect(true);
    // Read only: no add, edit or delete, and a double click opens nothing.
    paTitle->hide();
    paLeft->hide();
    for (QWidget* hidden : std::initializer_list<QWidget*>{sbDodaj, sbEdytuj, sbUsun, cbFiltr,
                                                           edFiltr, sbPokazWszystko, sbKolumny})
        hidden->hide();
    ShowListPrint(this, QStringLiteral("Przestoje"));
    AddListSendRemarksButton(this, "dialog-question");
}

void TfmPrzestojeMain::RefreshList(int idToLocate) {
    const bool hadRow = qMain->Active() && !qMain->IsEmpty();
    const QString kind = hadRow ? qMain->FieldText(QStringLiteral("rodzaj")) : QString();
    const QString number = hadRow ? qMain->FieldText(QStringLiteral("numer")) : QString();
    TxfmLst::RefreshList(idToLocate);
    if (hadRow && idToLocate <= 0)
        LocateRow(kind, number);
}

bool TfmPrzestojeMain::LocateRow(const QString& kind, const QString& number) {
    // Rows are read only as far as the one looked for.
    for (int row = 0;; ++row) {
        const QString rowNumber = qMain->Text(row, QStringLiteral("numer"));
        if (row >= qMain->FetchedCount())
            return false;
        if (rowNumber == number && qMain->Text(row, QStringLiteral("rodzaj")) == kind) {
            qMain->SetCurrentRow(row);
            return true;
        }
    }
}

}  // namespace production
