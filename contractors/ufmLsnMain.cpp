/*
 * Lists the leasing contracts of the machines the user may see and books their instalments. The
 * constructor sets up the list, its columns and the toolbar with the pay button. Adding and
 * editing open TfrLsnEdc, while the delete and the payment are handed to DeleteLease and
 * PayLeaseInstalment, which run their own transactions. After a payment the list is read again,
 * because the remaining amounts and the payment date shown in it have changed.
 */
#include "contractors/ufmLsnMain.h"

#include <QHBoxLayout>
#include <QLabel>

#include "contractors/uLogKontrahenci.h"
#include "contractors/ufrLsnEdc.h"
#include "core/MainFormUnit.h"
#include "core/MessageHooks.h"
#include "framework/ModuleFrame.h"
#include "framework/TakenRows.h"
#include "framework/WorkList.h"
#include "framework/uInterface.h"
#include "platform/controls/XPanel.h"
#include "platform/ui/FlatButton.h"

namespace contractors {

TfmLsnMain::TfmLsnMain(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    RestrictToUserMachines(rdMain, QStringLiteral("Leasing"), QStringLiteral("id_mid_lsn"));
    setObjectName(QStringLiteral("TfmLsnMain"));
    TableName = QStringLiteral("LEASINGI");
    KeyField = QStringLiteral("ID_LSN");
    RightsLetter = QStringLiteral("V");
    SetView(QStringLiteral("qLeasingi"), QStringLiteral("id_lsn"));
    // Two columns carry the name nazwa_knt, one for the leasing firm and one for the producer. The
    // prefixes KONTRAHENCI and qMasMaszyny tell them apart and must match the field names of the
    // view.
    const std::pair<const char*, const char*> columns[] = {
        {"kod_mas", "Kod urządzenia"},
        {"nazwa_mas", "Nazwa urządzenia"},
        {"DATA_POCZ_LSN", "Data początkowa"},
        {"DATA_KON_LSN", "Data końcowa"},
        {"NUMER_UMOWY_LSN", "Numer umowy"},
        {"KWOTA_CALKOWITA_LSN", "Kwota całkowita leasingu"},
        {"KWOTA_MIES_AMORTYZACJI_LSN", "Miesięczna kwota amortyzacji"},
        {"RATA_MIES_LSN", "Miesięczna kwota spłaty raty leasingu"},
        {"ILOSC_RAT_LSN", "Ilość rat"},
        {"okres_splaty_raty", "Okres spłaty raty"},
        {"DATA_SPLATY_RATY_LSN", "Data spłaty raty"},
        {"POZ_KWOTA_AMORTYZACJI_LSN", "Pozostała kwota amortyzacji"},
        {"POZ_KWOTA_SPLATY_LSN", "Pozostała kwota spłaty pozostałego leasingu"},
        {"UWAGI_LSN", "Uwagi"},
        {"KONTRAHENCI.nazwa_knt", "Firma leasingująca"},
        {"qMasMaszyny.nazwa_knt", "Producent"},
        {"nazwa_gru", "Grupa"},
        {"pra_odp_text", "Pracownik odpowiedzialny"},
        {"rodzaj_mas_text", "Rodzaj"},
        {"ostatnia_lok", "Lokalizacja"}};
    for (const auto& [field, title] : columns)
        AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    // Gives the money columns two fixed decimals: 1234.5 is shown with a closing zero, and an
    // amount below one keeps the zero before the decimal sign.
    for (const char* amount : {"KWOTA_CALKOWITA_LSN", "KWOTA_MIES_AMORTYZACJI_LSN", "RATA_MIES_LSN",
                               "POZ_KWOTA_AMORTYZACJI_LSN", "POZ_KWOTA_SPLATY_LSN"})
        SetDisplayFormat(QLatin1String(amount), QStringLiteral("0.00"));
    SetSortField(QStringLiteral("kod_mas"));
    SetMultiSelect(true);
    ShowColumnChoice();
    // Title, "Klonuj" and "Drukuj szczegóły" stay hidden; the frame has no detail lists.
    paTitle->hide();

    ShowMainWindowListPrint(this, QStringLiteral("Leasing"), QStringLiteral("qLeasingi"));
    auto* bar = static_cast<QHBoxLayout*>(paSearch->layout());
    sbZaplacRate =
        NewToolButton(paSearch, "sbZaplacRate", QStringLiteral("Zapłać ratę"), "wallet-open");
    bar->addWidget(sbZaplacRate);
    BindClick(sbZaplacRate, [this] { sbZaplacRateClick(); });
    AddListSendRemarksButton(this, "mail-message");
    AddListFrozenConditionsFilter(this, "paFiltr");
}

int TfmLsnMain::AddItem() {
    core::TStringMap params;
    // The id "0" asks the editor for a new lease, as against the row's own id in EditItem.
    return Interface::EdcSimple<TfrLsnEdc>(QStringLiteral("0"), &params, this);
}

int TfmLsnMain::EditItem(int id) {
    core::TStringMap params;
    return Interface::EdcSimple<TfrLsnEdc>(QString::number(id), &params, this);
}

int TfmLsnMain::DeleteItem(int id) {
    // ConfirmRow stands before the delete because DeleteLease asks nothing itself and takes the
    // reminders of the lease along.
    if (!ConfirmRow(QStringLiteral("Czy usunąć wybrany leasing?"), id))
        return 0;
    // DeleteLease answers -1 on a refusal, after its own message; the caller gets 0 for it, the
    // same as for a declined question.
    return DeleteLease(QString::number(id)) == 1 ? 1 : 0;
}

// A lease deleted meanwhile on another workstation is not paid; the list is read again in
// every case, staying on the row.
void TfmLsnMain::sbZaplacRateClick() {
    const int id = CurrentId();
    // An id below 1 means that there is no current row. The rights are checked before the
    // question, so a user without them is not asked.
    if (id < 1 || !CanModify())
        return;
    if (core::ShowAlert(core::AlertQuestion, QStringLiteral("Czy zaplacić rate?")) !=
        core::AlertYes)
        return;
    // The result is not used, since PayLeaseInstalment itself warns of a missing payment date or
    // period. With 1000 left to repay and an instalment of 250, the list then shows 750; a monthly
    // payment due on 31 January moves to the last day of February.
    if (RowStillOnFile(id))
        PayLeaseInstalment(QString::number(id));
    RefreshList(0);
}

}  // namespace contractors
