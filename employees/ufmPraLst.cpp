/*
 * Sets up a list of employees for picking one: name, position, type and unit as columns, with the
 * buttons for changing, printing and exporting hidden. Its query is narrowed to active employees
 * through FillAddConditions.
 */
#include "employees/ufmPraLst.h"

#include <QLabel>

#include "platform/ui/FlatButton.h"

namespace employees {

TfmPraLst::TfmPraLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmPraLst"));
    KeyField = QStringLiteral("ID_PRA");
    SetView(QStringLiteral("qListaPracownikow"), QStringLiteral("id_pra"));
    AddColumn(QStringLiteral("nazwisko_pra"), QStringLiteral("Nazwisko"), 130);
    AddColumn(QStringLiteral("imie_pra"), QStringLiteral("Imię"), 100);
    AddColumn(QStringLiteral("nazwa_sta"), QStringLiteral("Stanowsiko"), 120);
    AddColumn(QStringLiteral("nazwa_tpr"), QStringLiteral("Typ"), 100);
    AddColumn(QStringLiteral("nazwa_kor"), QStringLiteral("Komórka"), 120);
    // The casts give the braced list a single element type, which the loop could not deduce from
    // different widget classes.
    for (QWidget* hidden :
         {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
          static_cast<QWidget*>(sbKlonuj), static_cast<QWidget*>(sbUsun),
          static_cast<QWidget*>(sbDrukujMaszyny), static_cast<QWidget*>(sbDrukujMaszynaRep),
          static_cast<QWidget*>(sbExcel), static_cast<QWidget*>(sbKolumny),
          static_cast<QWidget*>(lbKlonuj), static_cast<QWidget*>(laFilter)})
        hidden->hide();
}

// Appends to the conditions already collected. The id to locate is ignored, so an inactive
// employee stays out even when he is the row asked for.
void TfmPraLst::FillAddConditions(int, QStringList& addConditions) {
    addConditions << QStringLiteral(" nieaktywny = false ");
}

}  // namespace employees
