/*
 * Sets up a read-only picking list of rentals over qWypozyczenia: the constructor names table,
 * key, view, columns and sort order, then hides the buttons that change or export rows. Everything
 * else, from reading to searching, is left to TxfmLst.
 */
#include "contractors/ufmWypLst.h"

#include <utility>

#include "framework/TxRefreshData.h"
#include "platform/ui/FlatButton.h"

namespace contractors {

TfmWypLst::TfmWypLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
    setObjectName(QStringLiteral("TfmWypLst"));
    TableName = QStringLiteral("WYPOZYCZENIA");
    KeyField = QStringLiteral("id_wyp");
    SetView(QStringLiteral("qWypozyczenia"), QStringLiteral("id_wyp"));
    const std::pair<const char*, const char*> columns[] = {{"typ_wyp_txt", "Rodzaj"},
                                                           {"DATA_WYD_WYP", "Data Wydania"},
                                                           {"DATA_ZWR_WYP", "Data Zwrotu"},
                                                           {"wypozyczajacy_txt", "Wypożyczający"},
                                                           {"NAZWA_MIE", "Lokalizacja"},
                                                           {"NAZWA_SMS", "Stan Maszyny"},
                                                           {"kod_mas", "Kod Maszyny"},
                                                           {"nazwa_mas", "Nazwa Maszyny"},
                                                           {"kod_mas_dot", "Wydanie Do Maszyny"},
                                                           {"nazwa_mas_dot", "Wydanie Do Maszyny"},
                                                           {"wydajacy_txt", "Wydający"},
                                                           {"OPIS_WYP", "Uwagi"}};
    // Titles go through fromUtf8 because they hold Polish letters: read as Latin-1, the two bytes
    // of "ż" would show as two characters. The field names are plain ASCII, so QLatin1String is
    // enough.
    for (const auto& [field, title] : columns)
        AddColumn(QLatin1String(field), QString::fromUtf8(title), 110);
    SetSortField(QStringLiteral("kod_mas"));
    rdMain->SetSecondOrderField(QStringLiteral("systemowy"));
    // The casts give the braced list one element type, which the loop needs to deduce it. The
    // buttons are hidden and not deleted, so the base class's pointers to them stay valid.
    for (QWidget* hidden : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                            static_cast<QWidget*>(sbUsun), static_cast<QWidget*>(sbExcel),
                            static_cast<QWidget*>(sbKolumny)})
        hidden->hide();
}

}  // namespace contractors
