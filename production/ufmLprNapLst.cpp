/*
 * Sets up the read-only list of machine repairs shown in the lines module's component repairs tab.
 * The constructor does the whole work; the link to the line arrives in params, which refreshTab of
 * TfmLprMain fills with ID_MID_NGR and ZALEZNA.
 */
#include "production/ufmLprNapLst.h"

#include "production/LineTabLists.h"

namespace production {

TfmLprNapLst::TfmLprNapLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmLprNapLst"));
    TableName = QStringLiteral("NAPRAWY");
    KeyField = QStringLiteral("id_nap");
    UseNewGrid();
    SetView(QStringLiteral("qNapLpr"), QStringLiteral("id_nap"));
    // ID_NGR_NAP stands beside id_nap so that a repair can be matched to its line repair.
    AddColumns(this, {{"id_nap", "Numer naprawy"},
                      {"ID_NGR_NAP", "Numer naprawy linii"},
                      {"data_naprawy_nap", "Data naprawy"},
                      {"data_uszkodzenia_nap", "Data uszkodzenia"},
                      {"wykonano_nap", "Wykonano"},
                      {"kod_mas", "Kod maszyny"},
                      {"nazwa_mas", "Nazwa maszyny"},
                      {"nazwa_knt", "Nazwa firmy"},
                      {"kod_knt", "Kod firmy"}});
    SetSortField(QStringLiteral("id_nap"));
    ShowAsLineTab(this, false);
}

}  // namespace production
