// The main window's small services and the domain helpers: VAT, amounts, company data,
// mail links, the machine documents, the issue-item patch, current locations and the
// performers' cost.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QUrl>
#include <QUrlQuery>

#include "core/MainFormServices.h"
#include "core/uConst.h"
#include "core/uLogAppDomain.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/SystemFormats.h"
#include "platform/files/IniFile.h"
#include "platform/report/Report.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace {

// Order matters here: the VAT test takes the last entry as the mixed-rates case, and the typing
// test picks index 6, which is "23". A rate added in the middle would shift both.
const QStringList kRates = {"0", "3", "5", "7", "8", "22", "23", QStringLiteral("Różne stawki")};

class MainFormServicesTest : public shelltest::ShellTest {
protected:
    // The override replaces the base version, so ShellTest::SetUp has to be called by hand, and
    // before makeForm. The tests below can then use form at once.
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
    }
    void exec(const QString& sql) { db().execute(sql); }
    // The id is read straight after the insert on the same connection; another insert in between
    // would change what lastInsertId returns.
    int insert(const QString& sql) {
        db().execute(sql);
        return static_cast<int>(db().lastInsertId());
    }
};

// Runs one table of amounts through two calculations, the window's CalculateVat and
// core::RecalcVat, so that a change of rounding in just one of them shows up.
TEST_F(MainFormServicesTest, VatCalculatorOfTheMainWindowAndOfTheEditors) {
    // vat is the text in the VAT box before the calculation, expVat the text after it.
    struct Case {
        QString net, rate, vat, expVat, expGross;
    };
    // For 10,01 at 8% the tax is 0,8008, shown as 0,80, so the gross is 10,81. With mixed rates
    // nothing can be computed from the rate: the typed 50 stays as written and the gross is 200 +
    // 50.
    const QList<Case> cases = {
        {"100", "23", "", "23,00", "123,00"},
        {"10,01", "8", "", "0,80", "10,81"},
        // The gross adds the VAT as shown, rounded to the grosz: 3,105 gives 3,11.
        {"13,50", "23", "", "3,11", "16,61"},
        {"", "23", "", "0,00", "0,00"},
        {"200", QStringLiteral("Różne stawki"), "50", "50", "250,00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.net.toStdString() + " " + c.rate.toStdString());
        TXEdit net, vat, gross;
        TXComboBox rate;
        rate.addItems(kRates);
        // findText gives -1 for a text that is not in the list, which would clear the selection,
        // so a case must spell its rate as kRates does.
        rate.setCurrentIndex(rate.findText(c.rate));
        net.setText(c.net);
        vat.setText(c.vat);
        form->CalculateVat(&net, &rate, &vat, &gross);
        EXPECT_EQ(vat.text(), c.vat.isEmpty() && c.rate == kRates.last() ? "0" : c.expVat);
        EXPECT_EQ(gross.text(), c.expGross);

        // The editors' recalculation gives the same amounts.
        TXEdit net2, vat2, gross2;
        // Fresh edits, so that amounts written by the first calculation cannot feed the second;
        // only the rate box is shared.
        net2.setText(c.net);
        vat2.setText(c.vat);
        // Here the VAT box comes before the rate box, the reverse of CalculateVat.
        core::RecalcVat(&net2, &vat2, &rate, &gross2);
        EXPECT_EQ(vat2.text(), c.expVat);
        EXPECT_EQ(gross2.text(), c.expGross);
    }
    // An empty text gives "0" without decimals. 1,005 must round up to 1,01, although the nearest
    // double lies just below 1.005 and plain rounding of it would give 1,00. Text that is no
    // number throws instead of counting as zero.
    EXPECT_EQ(core::TMainForm::FormatAmountStrict(QString()), QStringLiteral("0"));
    EXPECT_EQ(core::TMainForm::FormatAmountStrict(QStringLiteral("1,005")), QStringLiteral("1,01"));
    EXPECT_THROW(core::TMainForm::FormatAmountStrict(QStringLiteral("abc")), std::invalid_argument);
}

// An amount typed into the VAT box wins over the rate. The box needs the keyboard focus for this,
// hence the shown and active window.
TEST_F(MainFormServicesTest, TypingTheVatSwitchesTheRateToMixedRates) {
    QWidget window;
    auto* net = new TXEdit(&window);
    auto* vat = new TXEdit(&window);
    auto* gross = new TXEdit(&window);
    auto* rate = new TXComboBox(&window);
    rate->addItems(kRates);
    // Index 6 is "23". Computed from it, the VAT of 200 would be 46,00, so the 50 expected below
    // can only be the typed amount.
    rate->setCurrentIndex(6);
    window.show();
    // A widget gets the focus only in an active window, and the activation arrives with the
    // events. Where the platform gives no focus, the test is skipped rather than failed.
    QApplication::setActiveWindow(&window);
    vat->setFocus();
    QApplication::processEvents();
    if (!vat->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    net->setText("200");
    vat->setText("50");
    form->CalculateVat(net, rate, vat, gross);
    EXPECT_EQ(rate->currentText(), QStringLiteral("Różne stawki"));
    EXPECT_EQ(vat->text(), "50");
    EXPECT_EQ(gross->text(), "250,00");
}

TEST_F(MainFormServicesTest, CompanyDataInItsShapes) {
    // With nothing written under "Firma" the header still has its six lines: an empty name, the
    // bare street prefix, the single space between postcode and town, and three labels without
    // values.
    EXPECT_EQ(form->GetCompanyHeader().split('\r'),
              (QStringList{"", "ul. ", " ", "NIP: ", "KRS: ", "REGON: "}));
    // The values are written to the file while the window already exists, and the later calls show
    // each change, so the header is not kept from the first call.
    platform::files::TIniFile ini(home.file(QStringLiteral("data/zelm.ini")));
    ini.WriteString("Firma", "nazwa", "O'Hara Sp. z o.o.");
    ini.WriteString("Firma", "ulica", "Długa 5");
    ini.WriteString("Firma", "kod", "00-001");
    ini.WriteString("Firma", "miasto", "Warszawa");
    ini.WriteString("Firma", "nip", "123");
    ini.WriteString("Firma", "sad_rejonowy", "SR Warszawa");
    EXPECT_EQ(
        form->GetCompanyHeaderCrLf(),
        QStringLiteral("O'Hara Sp. z o.o.\r\nul. Długa 5\r\n00-001 Warszawa\r\nNIP: 123\r\nKRS: "
                       "\r\nREGON: "));
    // A street that has its "ul." already, in any letter case, gets no second one.
    const std::pair<const char*, const char*> streets[] = {{"ul. Długa 5", "ul. Długa 5"},
                                                           {"UL.Długa 5", "UL.Długa 5"},
                                                           {"Ulica Długa 5", "ul. Ulica Długa 5"},
                                                           {"Długa 5", "ul. Długa 5"}};
    for (const auto& [written, shown] : streets) {
        ini.WriteString("Firma", "ulica", QString::fromUtf8(written));
        EXPECT_EQ(form->GetCompanyHeaderCrLf().split("\r\n").value(1), QString::fromUtf8(shown))
            << written;
    }
    // Sets the street again, so that the list below does not depend on which row of the table ran
    // last.
    ini.WriteString("Firma", "ulica", "Długa 5");
    // Unlike the header, the list drops the apostrophe from the name and leaves the street without
    // "ul. ". The last two entries are empty because no value was written for them.
    EXPECT_EQ(form->GetCompanyData(), (QStringList{"OHara Sp. z o.o.", QStringLiteral("Długa 5"),
                                                   "00-001", "Warszawa", "123", "", ""}));
    // The map keeps the apostrophe and has upper-case keys. It holds the court but no NIP,
    // although one was written.
    core::TStringMap map;
    form->GetCompanyMap(&map);
    EXPECT_EQ(map.at("NAZWA"), "O'Hara Sp. z o.o.");
    EXPECT_EQ(map.at("SAD_REJONOWY"), "SR Warszawa");
    EXPECT_EQ(map.count("NIP"), 0u);
}

TEST_F(MainFormServicesTest, MailLinksAreEncoded) {
    // The texts carry the characters that break a link: a bare & would start another query item,
    // and a bare # would begin the fragment and cut the body short.
    form->SendMail("jan@firma.pl", QStringLiteral("Zapytanie & oferta?"), "Linia 1\nŁódź #2");
    ASSERT_EQ(opened.size(), 1);
    const QUrl url(opened[0]);
    EXPECT_EQ(url.scheme(), "mailto");
    EXPECT_EQ(url.path(), "jan@firma.pl");
    const QUrlQuery q(url);
    EXPECT_EQ(q.queryItemValue("subject", QUrl::FullyDecoded),
              QStringLiteral("Zapytanie & oferta?"));
    EXPECT_EQ(q.queryItemValue("body", QUrl::FullyDecoded), QStringLiteral("Linia 1\nŁódź #2"));
    // The space in the subject must be %20, since a plus sign in a mailto link stays a plus sign.
    form->SendRemarks();
    EXPECT_TRUE(
        opened.last().startsWith("mailto:" + core::SupportMailAddress + "?subject=Uwagi%20do"));
}

TEST_F(MainFormServicesTest, SmallHelpers) {
    TXDateTimePicker picker;
    picker.setShowCheckBox(true);
    picker.setDate(QDate(2024, 3, 5));
    picker.setChecked(true);
    // The date comes with its quotes and an unticked picker gives a bare NULL, so the result can
    // go straight into a statement.
    EXPECT_EQ(core::TMainForm::DateToSql(&picker), "'2024-03-05'");
    picker.setChecked(false);
    EXPECT_EQ(core::TMainForm::DateToSql(&picker), "NULL");

    EXPECT_EQ(form->GetTopMargin(), 25);
    form->SetTopMargin(40);
    EXPECT_EQ(form->GetTopMargin(), 40);

    exec("create table NUMERY (nr integer)");
    // Numbering starts at 1 in an empty table and goes on from the stored number: 41 gives 42. The
    // result is text.
    EXPECT_EQ(form->GetNextNumber("nr", "NUMERY"), "1");
    exec("insert into NUMERY values (41)");
    EXPECT_EQ(form->GetNextNumber("nr", "NUMERY"), "42");

    // The popup comes up until its box is ticked once.
    dialogs.answer(2);
    form->ShowInfoOnce("excel_raport", {"a"});
    dialogs.answer(1);
    form->ShowInfoOnce("excel_raport", {"a"});
    form->ShowInfoOnce("excel_raport", {"a"});  // no dialog any more

    // The conditions bring their own spaces, so they can be joined to other SQL. Kind 2 selects
    // the stored value 1, and 0 gives a condition that is true for each row.
    EXPECT_EQ(core::MachineKindCondition(2), " rodzaj_mas = 1 ");
    EXPECT_EQ(core::MachineKindCondition(0), " 1 = 1 ");
}

TEST_F(MainFormServicesTest, AMachineDocumentRowOnlyForAWrittenPdf) {
    platform::report::Report report;
    report.title().text("Lista kontrolna", 0, 0, 0);
    const auto doc = report.layout();
    form->MachineDocumentsPath = home.file("docmas/");
    // The apostrophe in the title has to reach the table unchanged, which the select of tytul_dok
    // checks below.
    const int id = form->SaveReportAsMachineDocument(7, "lista_kontrolna", "O'Brien", doc, "jan");
    ASSERT_GT(id, 0);
    const QString path =
        one(QStringLiteral("select sciezka_dok from dokumenty where id_dok = %1").arg(id));
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(one(QStringLiteral("select tytul_dok from dokumenty where id_dok = %1").arg(id)),
              "O'Brien");

    const QString before = one("select count(*) from dokumenty");
    // No directory can be created under /proc, so the PDF cannot be written. The call then returns
    // -1 and must leave the number of rows as it was.
    form->MachineDocumentsPath = "/proc/nie/ma/";
    EXPECT_EQ(form->SaveReportAsMachineDocument(7, "karta", "T", doc, "jan"), -1);
    EXPECT_EQ(one("select count(*) from dokumenty"), before);
}

TEST_F(MainFormServicesTest, TheIssueItemPatchTakesTheMachineOfTheNamedRepairOrInspection) {
    // Each table numbers its own rows, so the repair and the inspection may share an id. The
    // different machines, 15 and 21, show which table was read.
    const int repair = insert("insert into NAPRAWY (id_mas_nap) values (15)");
    const int inspection = insert("insert into PRZEGLADY (ID_MAS_PRZ) values (21)");
    struct Case {
        QString remark;
        QString machine;
    };
    // The reservation number stands first in the remark and must not be taken for the repair's. A
    // number that cannot be read, or one without a row such as 9999, gives machine "0".
    const QList<Case> cases = {
        {QStringLiteral("Na podstawie rezerwacji 3 dla naprawy nr %1").arg(repair), "15"},
        {QStringLiteral("Na podstawie rezerwacji 4 dla przeglądu nr %1").arg(inspection), "21"},
        {"Na podstawie rezerwacji 5 dla naprawy nr x", "0"},
        {"Na podstawie rezerwacji 6 dla naprawy nr 9999", "0"},
    };
    QList<int> items;
    for (const Case& c : cases) {
        EXPECT_EQ(form->MachineFromIssueRemark(c.remark), c.machine) << c.remark.toStdString();
        // Each remark also gets an issue with one item whose machine is 0, the state that the
        // patch has to fill in.
        const int wz = insert("insert into WZ (UWAGI_WZ) values ('" + c.remark + "')");
        items << insert(QStringLiteral("insert into POZYCJE_WZ (ID_WZ_PWZ, ID_REZ_PWZ, ID_MAS_PWZ) "
                                       "values (%1, 0, 0)")
                            .arg(wz));
    }
    // A repair or an inspection not read (a damaged page) is no remark without a machine: the
    // patch fails, to run again, rather than leave the rows unpatched for good.
    const zelmtest::DatabaseFault damaged = zelmtest::DamagedInPlaceFault(db(), "PRZEGLADY");
    damaged.fault();
    EXPECT_FALSE(form->PatchIssueItemMachines());
    damaged.cure();
    // Item 1 names the inspection that could not be read, so its machine must still be 0 for the
    // next run to find.
    EXPECT_EQ(
        one(QStringLiteral("select ID_MAS_PWZ from POZYCJE_WZ where ID_PWZ = %1").arg(items[1])),
        QStringLiteral("0"));
    // The second run works on the same rows: items 0 and 1 get 15 and 21, the other two keep 0.
    EXPECT_TRUE(form->PatchIssueItemMachines());
    for (int i = 0; i < items.size(); ++i)
        EXPECT_EQ(one(QStringLiteral("select ID_MAS_PWZ from POZYCJE_WZ where ID_PWZ = %1")
                          .arg(items[i])),
                  cases[i].machine);
}

TEST_F(MainFormServicesTest, TheCurrentLocationRule) {
    // The dates are counted from the program's clock, so the rule can be tested on whatever day
    // this runs.
    const QString today = platform::clock::Today().toString("yyyy-MM-dd");
    const QString past = platform::clock::Today().addDays(-10).toString("yyyy-MM-dd");
    const QString future = platform::clock::Today().addDays(10).toString("yyyy-MM-dd");
    const QString ended = platform::clock::Today().addDays(-2).toString("yyyy-MM-dd");
    // An empty date becomes NULL, which means open-ended. The dates bring their own quotes,
    // because NULL has to stand without them.
    auto add = [&](int machine, const QString& place, int placeId, const QString& fixed,
                   const QString& from, const QString& to) {
        exec(QStringLiteral(
                 "insert into LOKALIZACJE (id_mas_lok, miejsce_lok, id_mie_lok, "
                 "stala_lok, data_od_lok, data_do_lok) values (%1, '%2', %3, '%4', %5, %6)")
                 .arg(machine)
                 .arg(place)
                 .arg(placeId)
                 .arg(fixed, from.isEmpty() ? "NULL" : "'" + from + "'",
                      to.isEmpty() ? "NULL" : "'" + to + "'"));
    };
    // Machine 1: permanent, open-ended temporary and dated temporary -> the dated one.
    add(1, "Hala A", 1, "Tak", past, "");
    add(1, "Serwis", 1, "Nie", past, "");
    add(1, "Budowa", 1, "Nie", past, future);
    // Machine 2: permanent and an open-ended temporary one -> the open-ended one.
    add(2, "Hala B", 1, "Tak", past, "");
    add(2, "Magazyn", 1, "Nie", past, "");
    // Machine 3: permanent, an ended and a future temporary one -> the permanent one.
    add(3, "Hala C", 1, "Tak", past, "");
    add(3, "Stara budowa", 1, "Nie", past, ended);
    add(3, "Przyszła", 1, "Nie", future, "");
    // Machine 4: a dated temporary location ending today.
    add(4, "Dziś", 1, "Nie", past, today);
    struct Case {
        QString machine, name;
    };
    // Machine 4 shows that the end day still belongs to the period. A machine without locations,
    // or a text that is not a number, gives an empty name.
    for (const Case& c : QList<Case>{{"1", "Budowa"},
                                     {"2", "Magazyn"},
                                     {"3", "Hala C"},
                                     {"4", QStringLiteral("Dziś")},
                                     {"5", ""},
                                     {"1 or 1=1", ""}}) {
        EXPECT_EQ(core::CurrentLocationName(c.machine), c.name) << c.machine.toStdString();
    }
    // The id behaves differently from the name: a machine without a location gets "1", not an
    // empty text.
    EXPECT_EQ(core::CurrentLocationId("5"), "1");
}

TEST_F(MainFormServicesTest, PerformersCost) {
    exec(
        "insert into PRACOWNICY (IMIE_PRA, NAZWISKO_PRA, STAWKA_RBH_PRA) values ('Jan', "
        "'Kowalski', 30)");
    // answer is the text typed into the dialog that asks about a performer who is not among the
    // employees.
    struct Case {
        QString days, hours, minutes, name, extra, answer;
        double cost;
    };
    // A day counts as 24 hours: 1440 + 120 minutes are 26 hours, 780 at 30 an hour, and 800 with
    // the extra 20. An unknown performer at 45,5 costs 2 x 45,5 + 10 = 101, but without an answer
    // the extra 10 is dropped too. A blank name costs nothing.
    const QList<Case> cases = {
        // 1 day, 2 hours and a bad minutes text: 1560 minutes at 30 an hour, plus 20.
        {"1", "2", "x", "Jan Kowalski", "20", "", 800},
        {"0", "1", "30", "Kowalski Jan", "", "", 45},
        {"0", "0", "0", "Jan Kowalski", "12,5", "", 12.5},
        {"0", "2", "0", "Obcy Wykonawca", "10", "45,5", 101},
        {"0", "2", "0", "Obcy Wykonawca", "10", "", 0},
        {"0", "2", "0", "  ", "10", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " " + c.answer.toStdString());
        if (c.name.startsWith("Obcy")) {
            // The handler is queued before the call, because the modal dialog runs inside
            // PerformersCost. The blank name gets no handler, as it must not raise the dialog.
            dialogs.next([a = c.answer](QDialog* d) {
                zelmtest::child<QLineEdit>(d, "edNazwa")->setText(a);
                zelmtest::child<QAbstractButton>(d, "sbOK")->click();
            });
        }
        // Each list has one entry, so this is a single performer. The costs are doubles and are
        // compared to within a grosz.
        EXPECT_NEAR(core::PerformersCost({c.days}, {c.hours}, {c.minutes}, {c.name}, {c.extra}, 1),
                    c.cost, 0.01);
    }
}

TEST_F(MainFormServicesTest, PerformerRowControls) {
    TXEdit name, days, hours, minutes, cost;
    QCheckBox check;
    check.setChecked(true);
    days.setText("3");
    cost.setText("9");
    // Without a name the row is disabled and its numbers go back to "0", while the tick stays as
    // it was.
    core::EnablePerformerTime(&name, &days, &hours, &minutes, &check, &cost);
    EXPECT_FALSE(days.isEnabled());
    EXPECT_FALSE(check.isEnabled());
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(days.text(), "0");
    EXPECT_EQ(cost.text(), "0");
    name.setText("Jan");
    core::EnablePerformerTime(&name, &days, &hours, &minutes, &check, &cost);
    EXPECT_TRUE(days.isEnabled());
    EXPECT_TRUE(cost.isEnabled());
}

}  // namespace
