#pragma once

#include <algorithm>
#include <vector>

#include "platform/grid/XDBGrid.h"
#include "warehouse/ItemsPrint.h"

// The item columns of the order, receipt and issue documents: one list for each, read by the
// document's editor (its items grid) and by its print, so that a column's field and whether
// it is money are said once.
namespace warehouse {

struct DocumentItemColumn {
    const char* field;
    const char* gridTitle;   // in the editor's grid, in the list's order; nullptr: not there
    int printPlace;          // its place in the print; -1: not printed
    const char* printTitle;  // and its title and width (mm) there
    double printWidth;
    bool money;     // two decimals in the grid, at the right in the print
    bool withUnit;  // printed as the quantity followed by the unit
};

// clang-format off
inline const std::vector<DocumentItemColumn> kOrderItemColumns = {
    {"cze_kod_poz",       "Kod Części",     0,  "Kod części",       26, false, false},
    {"cze_nazwa_poz",     "Nazwa",          1,  "Nazwa",            43, false, false},
    {"sztuk_poz",         "Ilość",          3,  "Ilość",            12, false, true},
    {"cena_netto_poz",    "Netto",          4,  "Netto",            15, true,  false},
    {"cena_brutto_poz",   "Brutto",         6,  "Brutto",           20, true,  false},
    {"pro_kod_poz",       "Kod Producenta", 7,  "Kod producenta",   24, false, false},
    {"pro_nazwa_poz",     "Producent",      -1, nullptr,            0,  false, false},
    {"cze_numer_kat_poz", nullptr,          2,  "Numer katalogowy", 28, false, false},
    {"stawka_vat_poz",    nullptr,          5,  "Stawka VAT",       22, false, false},
};

inline const std::vector<DocumentItemColumn> kReceiptItemColumns = {
    {"cze_kod_ppz",    "Kod Części",     0,  "Kod części",       26, false, false},
    {"cze_nazwa_ppz",  "Nazwa",          1,  "Nazwa",            43, false, false},
    {"sztuk_ppz",      "Ilość",          3,  "Ilość:",           14, false, true},
    {"jednostka_ppz",  "Jednostka",      -1, nullptr,            0,  false, false},
    {"cena_netto_ppz", "Netto",          4,  "Netto",            17, true,  false},
    {"cena_brutto_ppz", "Brutto",        6,  "Brutto",           18, true,  false},
    {"cze_nr_kat_ppz", "Nr Katalogowy",  2,  "Numer katalogowy", 28, false, false},
    {"pro_kod_ppz",    "Kod Producenta", 7,  "Kod producenta",   24, false, false},
    {"stawka_vat_ppz", nullptr,          5,  "Stawka VAT",       20, false, false},
};

inline const std::vector<DocumentItemColumn> kIssueItemColumns = {
    {"cze_kod_pwz",    "Kod Części",       0,  "Kod części",       20, false, false},
    {"cze_nazwa_pwz",  "Nazwa Części",     1,  "Nazwa",            36, false, false},
    {"sztuk_pwz",      "Ilość",            4,  "Ilość",            11, false, false},
    {"jednostka_ppz",  "Jednostka",        -1, nullptr,            0,  false, false},
    {"cena_netto_ppz", "Cena jedn. netto", 6,  "Cena jedn. netto", 16, true,  false},
    {"wart_netto",     "Wartość netto",    7,  "Wartość netto",    16, true,  false},
    {"kod_mas",        "Kod Maszyny",      8,  "Kod maszyny",      15, false, false},
    {"nazwa_mas",      "Nazwa Maszyny",    9,  "Nazwa maszyny",    25, false, false},
    {"kod_knt",        nullptr,            2,  "Producent",        16, false, false},
    {"nr_kat_cze",     nullptr,            3,  "Nr katalogowy",    20, false, false},
    {"jednostka_cze",  nullptr,            5,  "Jednostka",        15, false, false},
};
// clang-format on

// The grid's columns, each at width (the wide field at wideWidth), money with two decimals.
inline void AddItemGridColumns(platform::grid::TXDBGrid* grid,
                               const std::vector<DocumentItemColumn>& columns, int width,
                               const char* wideField = nullptr, int wideWidth = 0) {
    for (const DocumentItemColumn& c : columns)
        if (c.gridTitle)
            grid->AddColumn(QLatin1String(c.field), QString::fromUtf8(c.gridTitle),
                            wideField && qstrcmp(c.field, wideField) == 0 ? wideWidth : width);
    for (const DocumentItemColumn& c : columns)
        if (c.gridTitle && c.money)
            grid->SetDisplayFormat(QLatin1String(c.field), QStringLiteral("0.00"));
}

// The print's columns in their places.
inline std::vector<ItemPrintColumn> ItemPrintColumns(
    const std::vector<DocumentItemColumn>& columns) {
    std::vector<const DocumentItemColumn*> printed;
    for (const DocumentItemColumn& c : columns)
        if (c.printPlace >= 0)
            printed.push_back(&c);
    std::sort(printed.begin(), printed.end(),
              [](const auto* a, const auto* b) { return a->printPlace < b->printPlace; });
    std::vector<ItemPrintColumn> result;
    for (const DocumentItemColumn* c : printed)
        result.push_back(
            {c->printTitle, c->withUnit ? nullptr : c->field, c->printWidth, c->money});
    return result;
}

}  // namespace warehouse
