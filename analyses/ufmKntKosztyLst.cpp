/*
 * Supplies the shared cost list frame with what it needs to show the costs of outside performers.
 * One CostListKind value names the view, its columns, the amount fields, the captions, the picker
 * and the sums; the constructor hands it to CostListFrame and itself sets only the object name.
 */
#include "analyses/ufmKntKosztyLst.h"

#include "core/uLogApp.h"
#include "framework/uSlowniki.h"

namespace analyses {

namespace {

// Runs while the base class is still waiting for its constructor argument, so it is a free
// function that uses nothing of the frame.
CostListKind contractorsKind() {
    CostListKind kind;
    kind.view = "qKosztyWykonawcy";
    kind.columns = {{"nazwa_knt", "Wykonawca"},
                    {"ID", "Numer Przeglądu/Naprawy"},
                    {"TYP_TXT", "Typ"},
                    {"DATA", "Data Przeglądu/Naprawy"},
                    {"kod_mas", "Kod Maszyny"},
                    {"nazwa_mas", "Nazwa Maszyny"},
                    {"KOSZT_FAKTURA", "Wartość Faktury"},
                    {"KOSZT_ALL", "Łączny Koszt"}};
    // Holds more than the columns show: KOSZT_WALUTA, KOSZT_CZESCI and KOSZT_ROB_ALL are amount
    // fields without a column above.
    kind.amountFields = {QStringLiteral("KOSZT_FAKTURA"), QStringLiteral("KOSZT_WALUTA"),
                         QStringLiteral("KOSZT_CZESCI"), QStringLiteral("KOSZT_ROB_ALL"),
                         QStringLiteral("KOSZT_ALL")};
    kind.personCaption = "Kontrahent ";
    kind.editName = "edKnt";
    kind.pickerHint = "Wybierz kontrahenta";
    kind.printPrefix = "Kontrahent: ";
    kind.personField = "fk_wykonawca";
    // Performer 1 stands for none: its rows are never listed.
    kind.fixedCondition = "FK_WYKONAWCA > 1";
    // Keeps the same limit as the fixed condition: blank, "0" and " 1 " give false, "17" gives
    // true.
    kind.counts = [](const QString& id) {
        const QString trimmed = id.trimmed();
        return !trimmed.isEmpty() && trimmed != QLatin1String("0") && trimmed != QLatin1String("1");
    };
    kind.pick = PickContractor;
    kind.idKey = "ID_KNT";
    kind.personText = [](const core::TStringMap& row) {
        return core::PeekMapValue(&row, QStringLiteral("KOD_KNT"));
    };
    // Each sum has one alias for repairs (NAP) and one for inspections (PRZ), each with its own
    // caption.
    kind.sums = {
        {"koszt_faktura", "SUM_FAKTURA_NAP", "SUM_FAKTURA_PRZ",
         "Wartość faktury wybranego kontrahenta dla napraw: ",
         "Wartość faktury wybranego kontrahenta dla przeglądów: ",
         "Wartość faktury wybranego kontrahenta dla przeglądów: ", false},
        {"koszt_all", "SUM_ALL_NAP", "SUM_ALL_PRZ", "Łączny koszt napraw z udziałem kontrahenta: ",
         "Łączny koszt przeglądów z udziałem kontrahenta: ",
         "Łączny koszt przeglądów z udziałem kontrahenta: ", false}};
    return kind;
}

}  // namespace

TfmKntKosztyLst::TfmKntKosztyLst(core::TStringMap* params, QWidget* owner)
    : CostListFrame(params, owner, contractorsKind()) {
    setObjectName(QStringLiteral("TfmKntKosztyLst"));
}

}  // namespace analyses
