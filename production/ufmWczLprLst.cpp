/*
 * Lists the part issue rows of the view qMasWz, sorted by the issue date, for viewing: the
 * constructor sets up the columns and makes no EditOnDoubleClick call.
 */
#include "production/ufmWczLprLst.h"

#include "production/LineTabLists.h"

namespace production {

TfmWczLprLst::TfmWczLprLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmWczLprLst"));
    TableName = QStringLiteral("POZYCJE_WZ");
    KeyField = QStringLiteral("id_pwz");
    SetView(QStringLiteral("qMasWz"), QStringLiteral("id_pwz"));
    AddColumns(this, {{"cze_kod_pwz", "Kod części"},
                      {"cze_nazwa_pwz", "Nazwa części"},
                      {"seria_pwz", "Seria"},
                      {"sztuk_pwz", "Wydana ilość"},
                      {"wart_netto", "Wartość"},
                      {"data_wz", "Data wydania"},
                      {"typ_wz", "Typ wydania"},
                      {"numer_wz", "Numer wydania"},
                      {"wystawil_wz", "Wystawił"},
                      {"odebral_wz", "Odebrał"},
                      {"uwagi_wz", "Uwagi"}});
    SetSortField(QStringLiteral("data_wz"));
    // The line tabs that add, edit and delete pass true to this call; this one, with no editing
    // set up, passes false.
    ShowAsLineTab(this, false);
}

}  // namespace production
