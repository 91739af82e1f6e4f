/*
 * Configures the shared cost list for employees. employeesKind fills a CostListKind with the view,
 * the grid's columns, the amount fields, the person picker and the captions of the sums. The
 * constructor hands that description to CostListFrame and adds no behaviour of its own, so a
 * change to this list is normally a change to the description.
 */
#include "analyses/ufmPraKosztyLst.h"

#include "core/uLogApp.h"
#include "framework/uSlowniki.h"

namespace analyses {

namespace {

CostListKind employeesKind() {
    CostListKind kind;
    kind.view = "qKosztyPracownicy";
    kind.columns = {{"WYK_TXT", "Pracownik"},
                    {"ID", "Numer przeglądu/naprawy"},
                    {"TYP_TXT", "Typ"},
                    {"DATA", "Data przeglądu/naprawy"},
                    {"kod_mas", "Kod maszyny"},
                    {"nazwa_mas", "Nazwa maszyny"},
                    {"KOSZT_SZAC_PRAC", "Koszt robocizny pracownika"},
                    {"KOSZT_ALL", "Koszt całkowity"},
                    {"CZAS", "Czas pracy w minutach"},
                    {"CZAS_TXT", "Czas pracy"}};
    // Wider than the column list: stawka_rbh_pra and KOSZT_ROB_ALL are named here without having a
    // column above.
    kind.amountFields = {QStringLiteral("KOSZT_SZAC_PRAC"), QStringLiteral("KOSZT_ALL"),
                         QStringLiteral("stawka_rbh_pra"), QStringLiteral("KOSZT_ROB_ALL")};
    kind.personCaption = "Pracownik ";
    kind.editName = "edPra";
    kind.pickerHint = "Wybierz pracownika";
    kind.printPrefix = "Pracownik: ";
    kind.personField = "id_wyk";
    kind.fixedCondition = "";
    // Exactly 1 is required; another result of IsNotSystemEmployee means the person does not
    // count.
    kind.counts = [](const QString& id) { return core::IsNotSystemEmployee(id) == 1; };
    kind.pick = PickEmployee;
    kind.idKey = "ID_PRA";
    // Surname, one space, first name, both read from the row the picker works with.
    kind.personText = [](const core::TStringMap& row) {
        return core::PeekMapValue(&row, QStringLiteral("NAZWISKO_PRA")) + QLatin1Char(' ') +
               core::PeekMapValue(&row, QStringLiteral("IMIE_PRA"));
    };
    // Each entry pairs a source field with its repair sum and its inspection sum. The closing flag
    // is true just for the working time, which is in minutes rather than money.
    kind.sums = {
        {"koszt_szac_prac", "SUM_NAP", "SUM_PRZ",
         "Koszt robocizny wybranego pracownika dla napraw: ",
         "Koszt robocizny wybranego pracownika dla przeglądów: ",
         "Koszt robocizny wybranego pracownika dla przeglądów: ", false},
        {"koszt_all", "SUM_ALL_NAP", "SUM_ALL_PRZ",
         "Koszt napraw z udziałem pracownika: ", "Koszt przeglądów z udziałem pracownika: ",
         "Koszt przeglądów z udziałem pracownika: ", false},
        {"czas", "CZAS_NAP_MIN", "CZAS_PRZ_MIN",
         "Czas pracy pracownika przy naprawach: ", "Czas pracy pracownika przy przeglądach: ",
         "Czas pracy pracownika przy przegladach: ", true}};
    return kind;
}

}  // namespace

TfmPraKosztyLst::TfmPraKosztyLst(core::TStringMap* params, QWidget* owner)
    : CostListFrame(params, owner, employeesKind()) {
    setObjectName(QStringLiteral("TfmPraKosztyLst"));
}

}  // namespace analyses
