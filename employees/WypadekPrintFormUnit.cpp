/*
 * Lays out and fills the printout of one accident. The constructor sets up the page once: a page
 * header, a title band for the machine, a detail band with the date and three text boxes, and a
 * nested section for the employees. LoadById then reads the accident into qMain and opens the
 * nested section. Positions are written in the pixels of the drawing and pass through mm(), so
 * captions, values and columns can be compared directly in those units.
 */
#include "employees/WypadekPrintFormUnit.h"

#include "core/uLogApp.h"
#include "employees/PracownicyGui.h"

namespace employees {

using namespace platform::report;

namespace {

// The layout was drawn in screen pixels over a printable width of 718.
double mm(double pixels) {
    // The 190 is the 210 mm width of A4 less the 10 mm margins on both sides, so 718 pixels fill
    // the printable width. For example, mm(150) is about 39.7. Another margin or paper size needs
    // another factor.
    return pixels * 190.0 / 718.0;
}

// Tahoma of a height in pixels, as points.
QFont tahoma(double pixels, bool bold = false) {
    QFont font(QStringLiteral("Tahoma"));
    // Taken at 96 pixels and 72 points to the inch: 11 pixels become 8.25 points, 13 become 9.75.
    font.setPointSizeF(pixels * 72.0 / 96.0);
    font.setBold(bold);
    return font;
}

// The title band prints before the rows: it shows the field of the first (the only) one.
TextFunction firstRow(const QString& field) {
    // The field name is captured by value because the function is called when the band prints,
    // long after the caller's temporary string is gone.
    return [field](const BandContext& c) {
        return c.data().rowCount() > 0 ? c.data().text(0, field) : QString();
    };
}

}  // namespace

TWypadekPrintForm::TWypadekPrintForm(QWidget* owner) : TfrBazowyPrn(owner, nullptr) {
    setObjectName(QStringLiteral("TWypadekPrintForm"));
    repMain.setJobTitle(QStringLiteral("Wypadek"))
        .setPageSize(QPageSize::A4)
        .setOrientation(QPageLayout::Portrait)
        .setMargins(10);
    repMain.setFont(tahoma(11));

    repMain.pageHeader().setHeight(mm(20));
    repMain.pageHeader().text(QStringLiteral("Wypadek"), 0, 0, mm(150)).font(tahoma(9));

    Band& title = repMain.title();
    title.setHeight(mm(67)).setFrame(Frame::bottomLine());
    // Values grow with their text and move what stands below them.
    title.text(QStringLiteral("Kod Maszyny:"), 0, mm(6), mm(150)).bold().right().stretch();
    title.function(firstRow(QStringLiteral("kod_mas")), mm(155), mm(6), mm(550))
        .font(tahoma(13, true))
        .wrap()
        .stretch();
    title.text(QStringLiteral("Nazwa Maszyny:"), 0, mm(34), mm(150)).bold().right().stretch();
    title.function(firstRow(QStringLiteral("nazwa_mas")), mm(155), mm(34), mm(550))
        .font(tahoma(13, true))
        .wrap()
        .stretch();

    Band& detail = repMain.detail();
    // The boxes end at 171 + 63 = 234, which leaves 14 units of space before the band ends.
    detail.setHeight(mm(248));
    detail.text(QStringLiteral("Data Wypadku:"), 0, mm(8), mm(150)).bold().right();
    detail.field(QStringLiteral("data_wypadku_wyp"), mm(155), mm(8), mm(550), mm(14));
    const struct {
        const char* caption;
        const char* field;
        double top;
        double height;
    } boxes[] = {{"Przyczyna:", "przyczyna_wyp", 32, 61},
                 {"Okoliczności:", "okolicznosci_wyp", 101, 62},
                 {"Uwagi:", "uwagi_wyp", 171, 63}};
    for (const auto& box : boxes) {
        detail.text(QString::fromUtf8(box.caption), 0, mm(box.top), mm(150))
            .bold()
            .right()
            .stretch();
        detail.field(QLatin1String(box.field), mm(155), mm(box.top), mm(550), mm(box.height))
            .wrap()
            .stretch();
    }

    // DISTINCT compares the id, names and note together, so an employee with two different notes
    // prints twice.
    DetailSection& involved = AddDetail(
        QStringLiteral("qPrintWypadekPracownicy"),
        QStringLiteral("SELECT DISTINCT pra.id_pra, pra.nazwisko_pra, pra.imie_pra, w2p.opis_w2p "
                       "FROM wypadki wyp, pracownicy pra, wyp2pra w2p "
                       "WHERE pra.id_pra = w2p.id_pra_w2p AND w2p.id_wyp_w2p = :ID_WYP "
                       "ORDER BY pra.nazwisko_pra"));
    // An accident without employees still prints their heading.
    involved.setPrintIfEmpty(true);
    Band& heading = involved.header();
    heading.setHeight(mm(44)).setFrame(Frame::bottomLine());
    QFont underlined = tahoma(12, true);
    underlined.setUnderline(true);
    heading.text(QStringLiteral("Pracownicy powiązani z wypadkiem:"), 0, mm(4), mm(400))
        .font(underlined);
    heading.text(QStringLiteral("Nazwisko"), 0, mm(26), mm(150)).bold();
    heading.text(QStringLiteral("Imię"), mm(152), mm(26), mm(150)).bold();
    heading.text(QStringLiteral("Uwagi"), mm(304), mm(26), mm(409)).bold();
    Band& row = involved.detail();
    row.setHeight(mm(27)).setFrame(Frame::bottomLine());
    // The columns repeat the offsets of the heading above (0, 152 and 304), so both must be moved
    // together.
    row.field(QStringLiteral("nazwisko_pra"), 0, mm(6), mm(150)).wrap().stretch();
    row.field(QStringLiteral("imie_pra"), mm(152), mm(6), mm(150)).wrap().stretch();
    row.field(QStringLiteral("opis_w2p"), mm(304), mm(6), mm(409)).wrap().stretch();
}

void TWypadekPrintForm::LoadById(const QString& id) {
    // The id is joined into the SQL text, hence NumberOr with "0" as its fallback. The details are
    // opened after the accident they belong to has been read.
    core::DoSel(QStringLiteral("SELECT * FROM qPrintWypadek WHERE id_wyp = ") +
                    NumberOr(id, QStringLiteral("0")),
                &qMain);
    OpenDetails();
}

}  // namespace employees
