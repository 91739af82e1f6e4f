#pragma once

#include <vector>

#include "platform/report/Report.h"

class TfrBazowyPrn;

// The parts the warehouse documents' prints share: the title line, the item table and the
// signature lines.
namespace warehouse {

// The page of a document print titled jobTitle: A4 upright, 10 mm margins, Arial 10.
void SetUpDocumentPage(platform::report::Report& report, const QString& jobTitle);

// The section of a document's items, the print's detail name with its sql: printed also
// without items, in Arial 7.
platform::report::DetailSection& AddItemsSection(TfrBazowyPrn& print, const QString& name,
                                                 const QString& sql);

// An amount of the row with two decimals and a decimal comma, then a blank and the unit.
platform::report::TextFunction AmountWithUnit(const char* field,
                                              platform::report::TextFunction unit);

// The title line of a document print: the caption (a fixed text named for SetMemoText,
// bold, at the right of its width in mm), the document's number beside it and its date at
// the right edge; a caption or number too long for its place wraps.
void LayOutDocumentTitle(platform::report::Band& band, const QString& caption,
                         const QString& captionName, const QString& numberField,
                         const QString& dateField, double captionWidth = 88);

// One column of a document's item table: its title, field and width (mm); money columns
// print two decimals at the right. A column without a field prints the quantity.
struct ItemPrintColumn {
    const char* title;
    const char* field;
    double width;
    bool money;
};

// Lays out the titles of the columns in the section's header ("Cena jednostkowa" over the
// three price columns from "Netto" on, a line under them; a long title wraps and pushes the
// line down) and one line per item in its
// detail band, each text wrapped whole. quantity is needed only by a column without a field.
void LayOutItemColumns(platform::report::DetailSection& items,
                       const std::vector<ItemPrintColumn>& columns,
                       const platform::report::TextFunction& quantity = {});

// A signature line: dots and under them the caption followed by the field's value (the
// person), centred, in small letters; a long name wraps and grows the band.
void LayOutSignature(platform::report::Band& band, const QString& caption, const QString& field,
                     double left, double top, double width);

}  // namespace warehouse
