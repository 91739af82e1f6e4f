#include "warehouse/ItemsPrint.h"

using namespace platform::report;

namespace warehouse {

void LayOutItemColumns(DetailSection& items, const std::vector<TItemPrintColumn>& columns,
                       const TextFunction& quantity) {
    double x = 0;
    for (size_t i = 0; i < columns.size(); ++i) {
        const TItemPrintColumn& c = columns[i];
        if (QLatin1String(c.title) == QLatin1String("Netto")) {
            double prices = 0;
            for (size_t k = i; k < columns.size() && k < i + 3; ++k)
                prices += columns[k].width;
            items.header().text(QStringLiteral("Cena jednostkowa"), x, 10, prices).bold().center();
        }
        items.header().text(QString::fromUtf8(c.title), x, 14, c.width).bold().center().wrap();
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

}  // namespace warehouse
