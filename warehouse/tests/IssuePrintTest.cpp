// The issue print, read back from its PDF and from its laid-out lines: the caption by kind,
// the target warehouse of an MM- only, the items with the part's unit and the machine, long
// texts wrapped whole and pushing what follows, the header of a document without a target.
#include "tests/support/PrintCheck.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufrMagWzPrint.h"

namespace warehouseguitest {
namespace {

using warehouse::TfrMagWzPrint;

// Each test inserts its own document row and passes the id to the print, so what the page shows
// can only come from the database. The tests rely on warehouse 1 being there already under the
// name MAGAZYN GŁÓWNY.
class IssuePrintTest : public WarehouseGuiTest {
protected:
    // An issue document of warehouse 1 with the target given (an SQL literal).
    QString document(const QString& kind, const QString& target) {
        // The kind goes in twice, as the prefix of the number and as the SQL literal of the type:
        // RW gives 'RW 3/5/2024' with 'RW', while an empty kind gives 'X 3/5/2024' with NULL. The
        // target is pasted in without quotes, so a caller passes an id or the word NULL.
        return id(QStringLiteral("insert into WZ (numer_wz, data_wz, typ_wz, id_mgz_wz, "
                                 "id_mgzdoc_wz, wystawil_wz, odebral_wz, uwagi_wz) values ('%1 "
                                 "3/5/2024', '2024-05-06', %2, 1, %3, 'Kowalski Adam', 'Nowak "
                                 "Jan', 'Do naprawy prasy')")
                      .arg(kind.isEmpty() ? QStringLiteral("X") : kind,
                           kind.isEmpty() ? QStringLiteral("NULL")
                                          : QLatin1Char('\'') + kind + QLatin1Char('\''),
                           target));
    }
    QString text(const QString& id) { return printedText<TfrMagWzPrint>(id); }
};

TEST_F(IssuePrintTest, TheCaptionFollowsTheKindAndOnlyAnMmMinusNamesItsTarget) {
    // Every kind below gets this same target, so a page without it shows that the print decides by
    // the kind and not by whether the column is filled.
    const QString target = warehouse(QStringLiteral("MAGAZYN ODDZIAŁU"));
    struct Case {
        const char* kind;
        const char* caption;
        bool showsTarget;
    };
    // The last case has NULL as its type: the caption then falls back to "Dokument wydania" with
    // __ in place of the kind, and the number still prints.
    for (const Case& c : {Case{"RW", "Dokument rozchodu wewnętrzny RW nr RW 3/5/2024", false},
                          Case{"WZ", "Dokument rozchodu zewnętrzny WZ nr WZ 3/5/2024", false},
                          Case{"MM-", "Dokument rozchodu MM- nr MM- 3/5/2024", true},
                          Case{"", "Dokument wydania __ nr X 3/5/2024", false}}) {
        SCOPED_TRACE(c.kind);
        const QString page = text(document(QLatin1String(c.kind), target));
        EXPECT_TRUE(page.contains(QString::fromUtf8(c.caption))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Magazyn: MAGAZYN GŁÓWNY"))) << page.toStdString();
        // The label and the name are checked separately, so a target name printed without its
        // label fails as well.
        EXPECT_EQ(page.contains(QStringLiteral("Magazyn docelowy:")), c.showsTarget);
        EXPECT_EQ(page.contains(QStringLiteral("MAGAZYN ODDZIAŁU")), c.showsTarget);
    }
}

TEST_F(IssuePrintTest, ItemsShowTheUnitPriceValueAndMachineAndALongNamePushesTheNextLine) {
    const QString producer = id(QStringLiteral(
        "insert into KONTRAHENCI (NAZWA_KNT, KOD_KNT) values ('Fabryka Łożysk', 'FŁ')"));
    // The part is inserted directly because the page must show its own unit, catalogue number and
    // producer code.
    const QString bearing =
        id(QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, JEDNOSTKA_CZE, NR_KAT_CZE, "
                          "FK_KNT) values ('K1', 'Łożysko', 'kpl', 'NK-77', %1)")
               .arg(producer));
    const QString belt = part(QStringLiteral("K2"));
    // A unit different from the first part's kpl proves that each item prints the unit of its own
    // part.
    exec(QStringLiteral("update CZESCI set JEDNOSTKA_CZE = 'mb' where ID_CZE = ") + belt);
    // The first item takes 2 pieces from this lot, and the page must show the price 10,00 and the
    // value 2 x 10 = 20,00.
    const QString lot = receive(QStringLiteral("1"), bearing, 10);
    const QString machine = id(QStringLiteral(
        "insert into MASZYNY (KOD_MAS, NAZWA_MAS) values ('PR-1', 'Prasa KONIECMAS')"));
    const QString rw = document(QStringLiteral("RW"), QStringLiteral("1"));
    // The marker word occurs nowhere else in the data, so the lines of this name can be found
    // again in the layout.
    const QString longName = zelmtest::LongText(QStringLiteral("KONIECNAZWY"), 250);
    // The first item has both a lot and a machine; the second has NULL for the lot and 0 for the
    // machine, and must still be printed with its quantity and unit.
    exec(
        QStringLiteral("insert into POZYCJE_WZ (id_wz_pwz, id_cze_pwz, cze_kod_pwz, cze_nazwa_pwz, "
                       "sztuk_pwz, id_ppz_pwz, id_mas_pwz) values (%1, %2, 'K1', '%3', 2, %4, %5), "
                       "(%1, %6, 'K2', 'Pasek NASTEPNA', 1.5, NULL, 0)")
            .arg(rw, bearing, longName, lot, machine, belt));

    const QString page = text(rw);
    // Column titles wrap within their columns: their words are read one by one.
    for (const char* expected : {"Pozycje",
                                 "Kod części",
                                 "Producent",
                                 "katalogowy",
                                 "Ilość",
                                 "Jednostka",
                                 "Cena jedn.",
                                 "Wartość",
                                 "FŁ",
                                 "NK-77",
                                 "kpl",
                                 "10,00",
                                 "20,00",
                                 "PR-1",
                                 "KONIECMAS",
                                 "KONIECNAZWY",
                                 "1,5",
                                 "mb",
                                 "NASTEPNA",
                                 "Do naprawy prasy",
                                 "Wystawił: Kowalski Adam",
                                 "Odebrał: Nowak Jan"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << page.toStdString();

    // Positions are needed now, so the document is laid out here without going through the PDF
    // text. The document has to be loaded before Prepare lays it out.
    TfrMagWzPrint print(nullptr, nullptr);
    print.LoadDocument(rw);
    const platform::report::Document laidOut = print.Prepare();
    EXPECT_TRUE(zelmtest::ShowsWhole(
        laidOut,
        {QStringLiteral("KONIECNAZWY"), QStringLiteral("NASTEPNA"), QStringLiteral("Nowak Jan"),
         QStringLiteral("Jednostka"), QStringLiteral("katalogowy")}));
    // The second item starts below the last line of the first item's name.
    double nameEnd = 0;
    // Both positions start at 0 so that a text never found fails one of the two checks after the
    // loop.
    double next = 0;
    // A later hit overwrites an earlier one, which leaves nameEnd at the bottom of the last line
    // that holds the marker.
    for (const zelmtest::PrintedLine& line : zelmtest::PrintedLines(laidOut)) {
        if (line.text.contains(QStringLiteral("KONIECNAZWY")))
            nameEnd = line.rect.bottom();
        if (line.text.contains(QStringLiteral("NASTEPNA")))
            next = line.rect.top();
    }
    // Without this check a missing name would leave nameEnd at 0, and the comparison below would
    // pass for any position of the second item.
    EXPECT_GT(nameEnd, 0);
    EXPECT_GE(next, nameEnd);
}

TEST_F(IssuePrintTest, ADocumentWithoutTargetOrItemsStillPrintsItsHeader) {
    // The target is a real SQL NULL here, and no items are added.
    const QString rw = document(QStringLiteral("RW"), QStringLiteral("NULL"));
    const QString page = text(rw);
    // The heading of the items is expected even though there are none to list under it.
    for (const char* expected :
         {"Dokument rozchodu wewnętrzny RW nr RW 3/5/2024", "Magazyn: MAGAZYN GŁÓWNY", "Pozycje",
          "Uwagi:", "Do naprawy prasy", "Wystawił: Kowalski Adam", "Odebrał: Nowak Jan"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                << page.toStdString();
    EXPECT_FALSE(page.contains(QStringLiteral("Magazyn docelowy:")));
}

}  // namespace
}  // namespace warehouseguitest
