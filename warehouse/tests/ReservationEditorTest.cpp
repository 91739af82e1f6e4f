// The part reservation editor opened by the repairs and inspections modules: its stock
// figures, the person it presets, its checks and what it stores.
#include <QLabel>
#include <QLineEdit>

#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/ufrRezCzeEdc.h"

namespace warehouseguitest {
namespace {

using warehouse::TfrRezCzeEdc;

// A repair of a machine, a warehouse holding 10 of a part (the newest receipt line in
// "kpl"), and the picker of stock parts answering that part.
class ReservationEditorTest : public WarehouseGuiTest {
protected:
    // The rows are built along their links: the person reports the request, the request belongs to
    // the repair, and the repair names the machine. The editor follows this chain to preset the
    // person.
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        store = warehouse(QStringLiteral("Główny"));
        thePart = part(QStringLiteral("K"));
        exec("update CZESCI set CENA_JEDNOSTKOWA = 12.5 where id_cze = " + thePart);
        receive(store, thePart, 4);
        // The two receipts of 4 and 6 make the stock of 10. Only the later one gets the unit
        // 'kpl', so seeing that unit in the editor shows which receipt line it came from.
        const QString newest = receive(store, thePart, 6);
        exec("update POZYCJE_PZ set jednostka_ppz = 'kpl' where id_ppz = " + newest);
        machine =
            id(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('M-1', "
                              "'Frezarka')"));
        person = id(QStringLiteral(
            "insert into PRACOWNICY (IMIE_PRA, NAZWISKO_PRA) values ('Jan', 'Kowalski')"));
        request = id(QStringLiteral("insert into ZGLOSZENIE (ID_PRAC_ZGLASZAJACY_ZGL) values "
                                    "(%1)")
                         .arg(person));
        repair = id(QStringLiteral("insert into NAPRAWY (id_mas_nap, id_zgl_nap) values (%1, %2)")
                        .arg(machine, request));
        // Stands in for the parts picker. The parameters are copied before the answer is written
        // into the same map, so pickerParams keeps what the editor asked for. Returning 1 reports
        // a part as chosen. The lambda captures this test object, so each SetUp installs its own.
        core::ModuleServices().warehouse.StockPartList = [this](core::TStringMap* map, QWidget*) {
            pickerParams = *map;
            (*map)[QStringLiteral("ID_CZE")] = thePart;
            return 1;
        };
    }
    // The arguments go in over three steps because the quantity is a number and the form of arg()
    // with several values takes strings. Each step fills the lowest markers left: %1 to %3, then
    // %4, then %5 and %6.
    QString reservation(double quantity, const QString& issued) {
        return id(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                                 "ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, WYDANE_REZ, ZRODLO_REZ, "
                                 "ID_OS_REZ) values ('N', %1, %2, %3, %4, 0, '%5', 0, %6)")
                      .arg(repair, thePart, store)
                      .arg(quantity)
                      .arg(issued, person));
    }
    // What a caller passes for a new reservation: each key is a prefix followed by the column that
    // is to receive the value.
    core::TStringMap repairPresets() {
        return {{QStringLiteral("_@VAL#ID_NAPPRZ_REZ"), repair},
                {QStringLiteral("_@VAL#TYP_REZ"), QStringLiteral("N")},
                {QStringLiteral("_@VAL#WYDANE_REZ"), QStringLiteral("NIE")}};
    }
    // The order is stock, reserved, available, and the last is the first less the second.
    static QStringList figures(TfrRezCzeEdc& e) {
        return {e.laStan->text(), e.laZarezerwowanych->text(), e.laDostepnych->text()};
    }

    QString store, thePart, machine, person, request, repair;
    core::TStringMap pickerParams;
};

// Reservations of 3 and 2 are waiting and one of 7 is issued. Editing the 3 counts just the other
// 2 as reserved, which leaves 8 of 10. Once it is saved as 4, a new reservation sees 4 + 2 = 6
// reserved and 4 available.
TEST_F(ReservationEditorTest, StockFiguresLeaveOutTheEditedReservationWhileItWaits) {
    const QString own = reservation(3, QStringLiteral("NIE"));
    reservation(2, QStringLiteral("NIE"));
    reservation(7, QStringLiteral("TAK"));  // issued: no longer reserved
    // The editor is reached through the service entry that other modules call; the entry is
    // asserted to be set before it is used.
    auto& edit = core::ModuleServices().warehouse.EditReservation;
    ASSERT_TRUE(edit);

    editor<TfrRezCzeEdc>([&](TfrRezCzeEdc& e) {
        EXPECT_EQ(figures(e), (QStringList{"10", "2", "8"}));
        EXPECT_EQ(e.edNazwaCze->text(), QStringLiteral("Część K"));
        EXPECT_EQ(e.laJednostka->text(), QStringLiteral("kpl"));
        // On an existing reservation the part and the warehouse are locked, while the quantity can
        // still be changed.
        EXPECT_FALSE(e.sbCzesc->isEnabled());
        EXPECT_FALSE(e.cbMagazyn->isEnabled());
        e.edIlosc->setText(QStringLiteral("4"));
        e.sbOK->click();
    });
    // A save returns the reservation's id, and a cancel returns 0, as the second call below shows.
    EXPECT_EQ(edit(own, nullptr, form.get()), own.toInt());
    EXPECT_EQ(one("select SZTUK_REZ from REZERWACJE where ID_REZ = " + own), "4");

    core::TStringMap presets = repairPresets();
    editor<TfrRezCzeEdc>([&](TfrRezCzeEdc& e) {
        // The warehouse is chosen before the part, because the picker's condition is built from
        // it.
        core::SelectById(e.cbMagazyn, store.toInt());
        e.sbCzesc->click();
        EXPECT_EQ(figures(e), (QStringList{"10", "6", "4"}));
        EXPECT_EQ(e.edNazwaCze->text(), QStringLiteral("Część K"));
        EXPECT_EQ(e.edCena->text(), QStringLiteral("12,50"));
        e.sbAnuluj->click();
    });
    EXPECT_EQ(edit(QStringLiteral("0"), &presets, form.get()), 0);
    // The parts list was narrowed to the repair's machine and the chosen warehouse.
    EXPECT_EQ(pickerParams[QStringLiteral("ID_MAS")], machine);
    // The condition is compared as exact text, so its surrounding spaces count too.
    EXPECT_EQ(pickerParams[QStringLiteral("_@WARUNEK#1")], " ID_MGZ = " + store + " ");
    // The three reservations made at the start are still the only rows; the cancelled one left
    // nothing.
    EXPECT_EQ(count(QStringLiteral("REZERWACJE"), QStringLiteral("1 = 1")), 3);
}

TEST_F(ReservationEditorTest, NewReservationChecksTheQuantityAndStoresTheCallersPresets) {
    core::TStringMap presets = repairPresets();
    presets[QStringLiteral("_@TITLE#")] = QStringLiteral("NOWA CZĘŚĆ");
    editor<TfrRezCzeEdc>([&](TfrRezCzeEdc& e) {
        // The reporter of the repair's request.
        EXPECT_EQ(e.edPra->text(), QStringLiteral("Jan Kowalski"));
        core::SelectById(e.cbMagazyn, store.toInt());
        e.sbCzesc->click();
        // Zero and an empty field get the same alert, and the dialog stays open both times, so the
        // valid quantity can follow in the same session.
        for (const char* quantity : {"0", ""}) {
            alerts.clear();
            e.edIlosc->setText(QLatin1String(quantity));
            e.sbOK->click();
            EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie określono ilości!")});
            EXPECT_TRUE(e.isVisible());
        }
        e.edIlosc->setText(QStringLiteral("2"));
        e.sbOK->click();
    });
    const int saved =
        core::ModuleServices().warehouse.EditReservation(QStringLiteral("0"), &presets, form.get());
    ASSERT_GT(saved, 0);
    // printf('%g') writes the quantity as "2" whether it is stored as a whole or a real number,
    // and QString::arg leaves %g alone since it replaces only numbered markers. The price 12.5
    // comes from the part, the person from the request, and the type, repair and issued state from
    // the presets.
    EXPECT_EQ(
        one(QStringLiteral(
                "select TYP_REZ || '|' || ID_NAPPRZ_REZ || '|' || ID_CZE_REZ || "
                "'|' || ID_MGZ_REZ || '|' || printf('%g', SZTUK_REZ) || '|' || CENA_JED_REZ || "
                "'|' || WYDANE_REZ || '|' || ID_OS_REZ || '|' || ZRODLO_REZ "
                "from REZERWACJE where ID_REZ = %1")
                .arg(saved)),
        QStringList({"N", repair, thePart, store, "2", "12.5", "NIE", person, "0"}).join('|'));
}

// Two repairs lead to the same person: one whose request was reported by the system employee, and
// one that has no request at all.
TEST_F(ReservationEditorTest, SystemEmployeeStaysThePersonWhenTheReporterIsIt) {
    exec("update ZGLOSZENIE set ID_PRAC_ZGLASZAJACY_ZGL = " + core::SystemEmployeeId());
    const QString withoutRequest =
        id(QStringLiteral("insert into NAPRAWY (id_mas_nap) values (%1)").arg(machine));
    for (const QString& record : {repair, withoutRequest}) {
        SCOPED_TRACE(record.toStdString());
        core::TStringMap presets = repairPresets();
        // Replaces the repair from the shared presets with the one under test, leaving the other
        // values as they are.
        presets[QStringLiteral("_@VAL#ID_NAPPRZ_REZ")] = record;
        // The name is read while the dialog is open and compared after the save, so both the
        // person shown and the person stored are checked.
        QString shown;
        editor<TfrRezCzeEdc>([&](TfrRezCzeEdc& e) {
            shown = e.edPra->text();
            core::SelectById(e.cbMagazyn, store.toInt());
            e.sbCzesc->click();
            e.edIlosc->setText(QStringLiteral("1"));
            e.sbOK->click();
        });
        const int saved = core::ModuleServices().warehouse.EditReservation(QStringLiteral("0"),
                                                                           &presets, form.get());
        ASSERT_GT(saved, 0);
        EXPECT_EQ(
            one(QStringLiteral("select ID_OS_REZ from REZERWACJE where ID_REZ = %1").arg(saved)),
            core::SystemEmployeeId());
        EXPECT_EQ(shown, one("select IMIE_PRA || ' ' || NAZWISKO_PRA from PRACOWNICY where "
                             "ID_PRA = " +
                             core::SystemEmployeeId()));
    }
}

// With null presets nothing says which repair the reservation belongs to. The part, warehouse and
// quantity are all filled in, so the missing link is what stops the save.
TEST_F(ReservationEditorTest, AReservationWithoutItsRecordIsRefused) {
    editor<TfrRezCzeEdc>([&](TfrRezCzeEdc& e) {
        core::SelectById(e.cbMagazyn, store.toInt());
        e.sbCzesc->click();
        e.edIlosc->setText(QStringLiteral("1"));
        e.sbOK->click();
        EXPECT_TRUE(
            alertTexts().contains(QStringLiteral("Blad wewnetrzny! Brak powiazania z naprawa!")));
        // The refused save leaves the dialog open, so it has to be cancelled for the call to
        // return, here with 0.
        e.sbAnuluj->click();
    });
    EXPECT_EQ(
        core::ModuleServices().warehouse.EditReservation(QStringLiteral("0"), nullptr, form.get()),
        0);
    EXPECT_EQ(count(QStringLiteral("REZERWACJE"), QStringLiteral("1 = 1")), 0);
}

}  // namespace
}  // namespace warehouseguitest
