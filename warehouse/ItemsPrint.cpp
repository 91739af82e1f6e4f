/*
 * Lays out the shared parts of the document prints on the report's bands, in millimetres across a
 * line of 190: the A4 width of 210 less two margins of 10. Cells are bound to field names or to
 * functions of the row. LayOutItemColumns takes such a function, for instance one from
 * AmountWithUnit, for the columns that name no field.
 */
#include "warehouse/ItemsPrint.h"

#include "core/uLogAppText.h"
#include "framework/ufrBazowyPrn.h"

using namespace platform::report;

namespace warehouse {

void SetUpDocumentPage(Report& report, const QString& jobTitle) {
    report.setJobTitle(jobTitle)
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(10);
    report.setFont(QFont(QStringLiteral("Arial"), 10));
}

DetailSection& AddItemsSection(TfrBazowyPrn& print, const QString& name, const QString& sql) {
    DetailSection& items = print.AddDetail(name, sql);
    items.setPrintIfEmpty(true);
    items.header().setFont(QFont(QStringLiteral("Arial"), 7));
    items.detail().setFont(QFont(QStringLiteral("Arial"), 7));
    return items;
}

TextFunction AmountWithUnit(const char* field, TextFunction unit) {
    const QString name = QLatin1String(field);
    // The name and the unit function are captured by value, so the result can outlive this call. A
    // field that yields no number prints as zero, still followed by the unit.
    return [name, unit = std::move(unit)](const BandContext& row) {
        double value = 0;
        if (!row.data().number(row.row(), name, value))
            value = 0;
        return core::FormatAmount(value) + QLatin1Char(' ') + unit(row);
    };
}

void LayOutDocumentTitle(Band& band, const QString& caption, const QString& captionName,
                         const QString& numberField, const QString& dateField,
                         double captionWidth) {
    band.text(caption, 0, 0, captionWidth)
        .size(14)
        .bold()
        .right()
        .wrap()
        .stretch()
        .name(captionName);
    // The number takes what the caption leaves and ends at 156 for any captionWidth, 1 mm before
    // the date. At the default 88 it starts at 90 and is 66 wide; captionWidth must stay below
    // 154.
    band.field(numberField, captionWidth + 2, 0, 154 - captionWidth)
        .size(14)
        .bold()
        .wrap()
        .stretch();
    band.field(dateField, 157, 1, 33).right();
}

void LayOutItemColumns(DetailSection& items, const std::vector<ItemPrintColumn>& columns,
                       const TextFunction& quantity) {
    // x is the sum of the widths so far, so the widths should add up to the 190 of the closing
    // line, as those of the three document lists do.
    double x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const ItemPrintColumn& c = columns[i];
        // Only the exact title "Netto" brings the shared heading. For the order's columns it
        // starts at 26 + 43 + 28 + 12 = 109 and spans 15 + 22 + 20 = 57; "Cena jedn. netto" on the
        // issue gets none.
        if (QLatin1String(c.title) == QLatin1String("Netto")) {
            double prices = 0;
            for (size_t k = i; k < columns.size() && k < i + 3; ++k)
                prices += columns[k].width;
            items.header().text(QStringLiteral("Cena jednostkowa"), x, 10, prices).bold().center();
        }
        items.header()
            .text(QString::fromUtf8(c.title), x, 14, c.width)
            .bold()
            .center()
            .wrap()
            .stretch();
        if (c.field) {
            ItemRef cell =
                items.detail().field(QLatin1String(c.field), x, 0, c.width).wrap().stretch();
            if (c.money)
                cell.decimals(2).right();
        } else {
            items.detail().function(quantity, x, 0, c.width).wrap().stretch();
        }
        x += c.width;
    }
    items.header().line(0, 19, 190, 19);
}

void LayOutSignature(Band& band, const QString& caption, const QString& field, double left,
                     double top, double width) {
    band.text(QStringLiteral("....................................."), left, top, width)
        .bold(false)
        .center();
    // Caption and value are joined directly, so a blank between them has to be part of the
    // caption.
    band.function([caption, field](const BandContext& row) { return caption + row.text(field); },
                  left, top + 4.5, width)
        .size(8)
        .bold(false)
        .center()
        .wrap()
        .stretch();
}

}  // namespace warehouse
