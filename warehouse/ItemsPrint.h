#pragma once

#include <vector>

#include "platform/report/Report.h"

// The item table of the warehouse documents' prints.
namespace warehouse {

// One column of a document's item table: its title, field and width (mm); money columns
// print two decimals at the right. A column without a field prints the quantity.
struct TItemPrintColumn {
    const char* title;
    const char* field;
    double width;
    bool money;
};

// Lays out the titles of the columns in the section's header ("Cena jednostkowa" over the
// three price columns from "Netto" on, a line under them) and one line per item in its
// detail band, each text wrapped whole.
void LayOutItemColumns(platform::report::DetailSection& items,
                       const std::vector<TItemPrintColumn>& columns,
                       const platform::report::TextFunction& quantity);

}  // namespace warehouse
