/*
 * Builds the card of each chosen part from three result sets: the part, its stock amounts and its
 * storage places. The constructor runs the queries and sets up the bands, with the last two sets
 * attached as detail sections matched by the part's key. Prepare adds the part rows and lays the
 * pages out. As the data is read in the constructor, calling Prepare again does not run the
 * queries again.
 */
#include "warehouse/ufrCzePrint.h"

#include <QWidget>

#include "core/DMMaszynyUnit.h"
#include "core/MainFormServices.h"
#include "core/uLogApp.h"
#include "platform/db/SystemFormats.h"

using namespace platform::report;

namespace warehouse {

namespace {

// The captions' column and where the values begin; the bar code takes the right edge.
constexpr double kValueLeft = 62;
constexpr double kValueWidth = 90;
// The distance from one line's top to the next, used for both the part's lines and the stock
// amounts.
constexpr double kLine = 5.5;

// A price that is missing or cannot be read as a number is printed as zero, with two decimals and
// the currency.
QString priceText(const BandContext& row) {
    double price = 0;
    if (!row.data().number(row.row(), QStringLiteral("cena_jednostkowa"), price))
        price = 0;
    return platform::db::formatDecimal(price, 2, 2) + QStringLiteral(" zł");
}

}  // namespace

TfrCzePrint::TfrCzePrint(const QStringList& ids, QWidget* owner) : QObject(owner), m_owner(owner) {
    setObjectName(QStringLiteral("TfrCzePrint"));
    if (core::DMMaszyny) {
        for (platform::db::Query* query : {&qCze, &qMag, &qLkl})
            query->setConnection(&core::DMMaszyny->ADOConnection);
    }
    QStringList keys;
    for (const QString& id : ids) {
        // The ids are joined into the SQL text below, so each passes through SqlId, and one that
        // comes back empty is dropped.
        const QString key = core::SqlId(id);
        if (!key.isEmpty())
            keys << key;
    }
    // "IN ()" is not valid SQL, so without a usable id the queries are not opened. Ids 3 and 7
    // give the list "3,7".
    if (!keys.isEmpty()) {
        const QString list = keys.join(QLatin1Char(','));
        // The order matters to the report: it is grouped by id_cze, so the rows of a part have to
        // stand together.
        qCze.setSql(QStringLiteral("SELECT * FROM qListaCzesci WHERE id_cze IN (") + list +
                    QStringLiteral(") order by id_cze"));
        qCze.open();
        qMag.setSql(QStringLiteral("select * from qMagazynGr where id_cze IN (") + list +
                    QStringLiteral(")"));
        qMag.open();
        qLkl.setSql(QStringLiteral("select * from qLokalizacja_Czesci where fk_czn IN (") + list +
                    QStringLiteral(") order by ID_LOK"));
        qLkl.open();
    }

    frCzesci.setJobTitle(QStringLiteral("Karta części"))
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(10);
    frCzesci.setFont(QFont(QStringLiteral("Arial"), 10));
    frCzesci.pageHeader().text(QStringLiteral("Karta części"), 0, 0, 0).size(16).bold().center();
    frCzesci.pageHeader().setHeight(10);
    // Each part on a page of its own.
    frCzesci.addGroup(QStringLiteral("id_cze")).setNewPage(true);

    Band& part = frCzesci.detail();
    struct Line {
        const char* caption;
        const char* field;
        bool bold;
    };
    // The null field marks the price line, which the loop prints through priceText because it
    // needs formatting and a currency.
    const Line lines[] = {{"Nazwa:", "nazwa_cze", true},
                          {"Kod:", "kod_cze", true},
                          {"Typ części:", "NAZWA_CZT", false},
                          {"Numer katalogowy:", "nr_kat_cze", false},
                          {"Minimalny stan magazynowy:", "stan_min_cze", false},
                          {"Jednostka:", "jednostka_cze", false},
                          {"Cena jednostkowa:", nullptr, false},
                          {"Producent:", "nazwa_knt", false},
                          {"Dostawca:", "dost_nazwa", false}};
    double top = 2;
    for (const Line& line : lines) {
        // The caption reaches under the value column, so that a long value above moves it.
        part.text(QString::fromUtf8(line.caption), 0, top, kValueLeft + kValueWidth).bold();
        if (line.field)
            part.field(QLatin1String(line.field), kValueLeft, top, kValueWidth)
                .wrap()
                .stretch()
                .bold(line.bold);
        else
            part.function(priceText, kValueLeft, top, kValueWidth).name(QStringLiteral("cena"));
        top += kLine;
    }
    // Needs the page size, orientation and margins set above. A4 is 210 mm wide, so 10 mm margins
    // leave 190 and the code starts at 156, clear of the values, which end at 62 + 90 = 152.
    const double codeLeft = frCzesci.printableSize().width() - 34;
    // The bars end at 14 and carry no text of their own; the next field prints the code at 15,
    // where it can wrap.
    part.barcodeField(BarcodeType::Code39, QStringLiteral("kod_kreskowy"), codeLeft, 2, 34, 12)
        .showText(false)
        .name(QStringLiteral("BarCode1"));
    part.field(QStringLiteral("kod_kreskowy"), codeLeft, 15, 34).size(8).center().wrap();
    // Nine lines of 5.5 from a start of 2 bring top to 51.5, so the band is 53.5 high.
    part.setHeight(top + 2);

    DetailSection& stock = frCzesci.addDetail(QStringLiteral("dsMag"));
    // The first name is the part's column and the second the detail's; here they are alike, while
    // the places below match on FK_CZN.
    stock.setData(ReportData(qMag.data()), QStringLiteral("id_cze"), QStringLiteral("id_cze"));
    Band& stockRow = stock.detail();
    const std::pair<const char*, const char*> amounts[] = {
        {"Stan:", "stan"}, {"Zarezerwowanych:", "zarezerwowano"}, {"Dostępnych:", "dostepnych"}};
    double at = 1;
    for (const auto& [caption, field] : amounts) {
        stockRow.text(QString::fromUtf8(caption), 0, at, kValueLeft - 2).bold();
        stockRow.field(QLatin1String(field), kValueLeft, at, kValueWidth);
        at += kLine;
    }

    DetailSection& places = frCzesci.addDetail(QStringLiteral("dsLkl"));
    places.setData(ReportData(qLkl.data()), QStringLiteral("id_cze"), QStringLiteral("FK_CZN"));
    // The heading and column titles are printed even for a part that has no storage place.
    places.setPrintIfEmpty(true);
    QFont heading(QStringLiteral("Arial"), 12);
    heading.setBold(true);
    heading.setUnderline(true);
    places.header().text(QStringLiteral("Lokalizacje części:"), 0, 4, 0).font(heading);
    const std::pair<const char*, const char*> columns[] = {
        {"rząd", "RZAD"},
        {"regał", "REGAL"},
        {"półka", "POLKA"},
        {"miejsce na półce", "MIEJSCE_NA_POLCE"}};
    // Four columns of 45 take 180 of the 190 mm. Title and value share the same x and width, so
    // they line up.
    double x = 0;
    for (const auto& [title, field] : columns) {
        places.header().text(QString::fromUtf8(title), x, 11, 45).bold().center().wrap().stretch();
        places.detail().field(QLatin1String(field), x, 0, 45).center().wrap().stretch();
        x += 45;
    }
}

Document TfrCzePrint::Prepare() {
    // Only the part rows are set here; the detail sections got theirs in the constructor.
    frCzesci.setData(ReportData(qCze.data()));
    return frCzesci.layout();
}

void TfrCzePrint::ShowReport() {
    core::ShowPrintPreview(Prepare(), m_owner);
}

}  // namespace warehouse
