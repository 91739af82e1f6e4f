/*
 * Lays out and previews production orders as rows of caption and value. The constructor describes
 * the page once and names the columns it wants; LoadById then fills qMain with the rows of the
 * requested orders, and ShowReport from the base class comes last. PrintProductionOrders runs the
 * three steps in that order, so the ids have to be loaded before the report is shown.
 */
#include "production/ufrZlcPrn.h"

#include <QStringList>

#include "core/uLogApp.h"

namespace production {

using namespace platform::report;

namespace {

// Arial of a height in pixels, as points.
QFont arial(double pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    // An inch has 96 pixels and 72 points, so 13 pixels become 9.75 points and 18 become 13.5.
    font.setPointSizeF(pixels * 72.0 / 96.0);
    font.setBold(bold);
    return font;
}

// The function keeps the two pointers, not copies of the names, so both must outlive the report,
// as string literals do. Two empty columns give an empty text instead of a lone blank.
TextFunction joined(const char* first, const char* second) {
    return [first, second](const BandContext& c) {
        const QString a = c.text(QLatin1String(first));
        const QString b = c.text(QLatin1String(second));
        return (a + QLatin1Char(' ') + b).trimmed().isEmpty() ? QString()
                                                              : a + QLatin1Char(' ') + b;
    };
}

}  // namespace

TfrZlcPrn::TfrZlcPrn(QWidget* owner, core::TStringMap* params) : TfrBazowyPrn(owner, params) {
    setObjectName(QStringLiteral("TfrZlcPrn"));
    repMain.setJobTitle(QStringLiteral("Zlecenie produkcyjne"))
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(15);
    repMain.setFont(arial(13));
    // Every order on a page of its own.
    repMain.addGroup(QStringLiteral("ID")).setNewPage(true);

    Band& detail = repMain.detail();
    detail.text(QStringLiteral("ZLECENIE PRODUKCYJNE"), 0, 0, 180).font(arial(18, true));
    const double captionWidth = 64;
    const double valueLeft = 66;
    const double valueWidth = 114;
    // Moves on by 9 with each row: the six rows start at 16 to 61, which leaves 70 for the remarks
    // caption and 77 for their box.
    double top = 16;
    // Values that can be long wrap and push the rows below them down.
    const auto row = [&](const QString& caption, auto value) {
        detail.text(caption, 0, top, captionWidth).bold().wrap().stretch();
        value(valueLeft, top).wrap().stretch();
        top += 9;
    };
    // Returns a function that row calls with the position, so that row alone decides where a value
    // is placed.
    const auto field = [&](const char* name) {
        return [&detail, name, valueWidth](double left, double y) {
            return detail.field(QLatin1String(name), left, y, valueWidth);
        };
    };
    const auto both = [&](const char* first, const char* second) {
        return [&detail, first, second, valueWidth](double left, double y) {
            return detail.function(joined(first, second), left, y, valueWidth);
        };
    };
    row(QStringLiteral("Kod zamówienia:"), field("KOD_ZAMOWIENIA"));
    row(QStringLiteral("Kod produktu:"), field("KOD"));
    row(QStringLiteral("Nazwa produktu:"), field("NAZWA"));
    row(QStringLiteral("Ilość:"), both("ILOSC", "KOD_JM"));
    row(QStringLiteral("Maszyna:"), both("KOD_MAS", "NAZWA_MAS"));
    row(QStringLiteral("Planowana data rozpoczęcia:"), field("DATA_ROZPOCZECIA"));
    detail.text(QStringLiteral("Uwagi:"), 0, top, captionWidth).bold();
    detail.field(QStringLiteral("OPIS"), 0, top + 7, 180, 30).wrap().stretch().frame(Frame::all());
}

void TfrZlcPrn::LoadById(const QString& ids) {
    QStringList numbers;
    for (const QString& id : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // From "12,abc,,7" only 12 and 7 get into the statement.
        const QString number = core::SqlId(id);
        if (!number.isEmpty())
            numbers << number;
    }
    // An empty list would leave "in ( )", which is not valid SQL, so id 0 is asked for instead.
    if (numbers.isEmpty())
        numbers << QStringLiteral("0");
    core::DoSel(QStringLiteral("select * from qZlecenia where id in (  ") +
                    numbers.join(QLatin1Char(',')) + QStringLiteral(" ) "),
                &qMain);
}

int PrintProductionOrders(QWidget* owner, core::TStringMap* params) {
    TfrZlcPrn print(owner, params);
    print.LoadById(core::PeekMapValue(params, QStringLiteral("ID")));
    print.ShowReport();
    return 0;
}

}  // namespace production
