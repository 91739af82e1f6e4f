/*
 * Sets up the list of machine inspections shown in the lines module's component inspections tab.
 * It is built like TfmLprNapLst, with its own view, key and columns; the link to the line comes in
 * params as ID_MID_PGR with ZALEZNA.
 */
#include "production/ufmLprPrzLst.h"

#include "production/LineTabLists.h"

namespace production {

TfmLprPrzLst::TfmLprPrzLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmLprPrzLst"));
    TableName = QStringLiteral("PRZEGLADY");
    KeyField = QStringLiteral("id_prz");
    UseNewGrid();
    SetView(QStringLiteral("qPrzLpr"), QStringLiteral("id_prz"));
    // Planned and actual dates are separate columns, and ID_PGR_PRZ gives the line inspection's
    // number.
    AddColumns(this, {{"id_prz", "Numer przeglądu"},
                      {"ID_PGR_PRZ", "Numer przeglądu linii"},
                      {"data_nastepnego_prz", "Data planowana"},
                      {"data_wyk_prz", "Data wykonania przeglądu"},
                      {"kod_mas", "Kod maszyny"},
                      {"nazwa_mas", "Nazwa maszyny"},
                      {"wykonawca_prz", "Wykonawca"},
                      {"nazwa_knt", "Firma"},
                      {"zakres_prz", "Zakres"},
                      {"uwagi_prz", "Uwagi"}});
    SetSortField(QStringLiteral("id_prz"));
    ShowAsLineTab(this, false);
}

}  // namespace production
