// The register tab of the operating-hours module: the grid over the chosen machines and
// periods, its settings per login, its paged print, and the blank hours card.
#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTreeWidget>

#include "analyses/AnalysesRegistration.h"
#include "analyses/ufmCzas.h"
#include "analyses/ufrCzasKartaWybor.h"
#include "analyses/ufrCzasRejestr.h"
#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/ModuleServices.h"
#include "core/tests/ShellTestFixture.h"
#include "core/uConst.h"
#include "core/uLogAppGrid.h"
#include "core/uLogAppText.h"
#include "core/ufrPobierzWartosc.h"
#include "framework/TxDataSet.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/files/IniFile.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DatabaseFaults.h"

namespace {

using analyses::TfmCzas;

// Runs the register tab inside the real main form and collects the printed documents instead of
// showing them.
class RegisterGridTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        analyses::RegisterAnalyses();
        // The hook stands in for the preview window, so a print ends up in previews, where its
        // pages can be read, and no window waits for the user.
        core::PrintServices().Preview = [this](const platform::report::Document& d, QWidget*) {
            previews.push_back(d);
        };
    }
    void TearDown() override {
        // The module is taken out again before the base class tears down, so that the next SetUp
        // can register it anew.
        core::UnregisterModule(1300);
        ShellTest::TearDown();
    }
    // This also creates the user, so it is called once per name; a test in which somebody comes
    // back calls loginAs directly.
    void login(const QString& name) {
        addUser(name, QStringLiteral("Jan-1"), QStringLiteral("J"));
        ASSERT_TRUE(loginAs(name, QStringLiteral("Jan-1")));
    }
    QString machine(const QString& code, bool inRegister = true) {
        db().execute(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rejczas_mas) values "
                                    "('%1', 'Maszyna %1', %2)")
                         .arg(code, inRegister ? QStringLiteral("-1") : QStringLiteral("0")));
        return QString::number(db().lastInsertId());
    }
    // The machine's one activity: an oil change after 100 Rh, not periodic.
    void oilChange(const QString& id) {
        db().execute(QStringLiteral("insert into dzialania (id_mas_dzi, nazwa_dzi, okresowe_dzi, "
                                    "przeg_po_dzi, jednostka_dzi, przyp_od_dzi, przyp_do_dzi) "
                                    "values (%1, 'Olej', 0, 100, 'Rh', 10, 120)")
                         .arg(id));
    }
    // Every row is booked on employee 1. The grid adds up a machine's units whoever worked them,
    // so the employee does not matter there.
    void units(const QString& id, const QString& day, double amount) {
        db().execute(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, "
                                    "ilosc_rej) values (%1, 1, '%2', %3)")
                         .arg(id, day)
                         .arg(amount));
    }
    TfmCzas* openModule() {
        form->resize(1280, 760);
        form->WczytajModul(1300);
        auto* frame = form->findChild<TfmCzas*>();
        // A gtest ASSERT cannot be used in a function that returns a value, so the callers check
        // the pointer themselves before using it.
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    static QString cell(const TfmCzas* frame, int row, int column) {
        const QTableWidgetItem* item = frame->sgCzas->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    static void shoot(QWidget* widget, const QString& name) {
        const QString dir = QDir::temp().filePath(QStringLiteral("zelm-shots"));
        QDir().mkpath(dir);
        EXPECT_TRUE(widget->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // Sets the grid's choices and computes it.
    static void compute(TfmCzas* frame, int kind, const QDate& date, const QString& count) {
        // Kind, date and count are all set before the click, because the grid is computed from the
        // three together.
        frame->cbbPrzedzial->setCurrentIndex(kind);
        frame->dtpCzas->setPickerDate(date);
        frame->xedLiczJedn->setText(count);
        frame->sbFiltruj->click();
    }
    std::vector<platform::report::Document> previews;
};

// A register whose figures cannot all be read (another workstation's lock, a damaged page of
// the activities) shows the notice in place of all of them, never a total without its
// activities or the grid of an earlier read, and tells the cause once; the next "Filtruj"
// draws it whole.
TEST_F(RegisterGridTest, ARegisterNotReadShowsTheNoticeInPlaceOfItsFigures) {
    login(QStringLiteral("jan"));
    const QString a = machine(QStringLiteral("A-1"));
    oilChange(a);
    units(a, QStringLiteral("2024-02-01"), 20);
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->pgcCzas->setCurrentIndex(1);
    compute(frame, analyses::PeriodDay, QDate(2024, 2, 10), QStringLiteral("1"));
    // This is the healthy grid, a label column and one machine. It has to be drawn first, or the
    // test could not show that a failed read replaces an earlier result.
    ASSERT_EQ(frame->sgCzas->columnCount(), 2);
    platform::db::Connection other;
    // The faults concern the activities table, while the units themselves may well be readable.
    // The grid must withhold them all the same.
    for (const zelmtest::DatabaseFault& fault : zelmtest::LockedAndDamagedFaults(
             db(), other, home.file(QStringLiteral("db/maszyny.mdb")), "DZIALANIA")) {
        SCOPED_TRACE(fault.what);
        platform::db::forgetBusyWait();
        fault.fault();
        alerts.clear();
        messages.clear();
        compute(frame, analyses::PeriodDay, QDate(2024, 2, 10), QStringLiteral("1"));
        // The cure comes before the checks, since a failing ASSERT leaves the test at once and
        // would leave the database locked or damaged.
        fault.cure();
        // One cell is all that remains: the notice takes the place of the headings as well as the
        // figures.
        EXPECT_EQ(frame->sgCzas->columnCount(), 1);
        EXPECT_EQ(frame->sgCzas->rowCount(), 1);
        EXPECT_EQ(cell(frame, 0, 0), TxDataSet::NotReadNotice());
        // Several reads go into one grid, but the user is told the cause once. The size is
        // asserted because the next line takes the first text.
        ASSERT_EQ(alertTexts().size(), 1) << alertTexts().join('|').toStdString();
        EXPECT_TRUE(alertTexts()[0].contains(fault.phrase)) << alertTexts()[0].toStdString();
        EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();

        platform::db::forgetBusyWait();
        alerts.clear();
        // The choices are the same as before, so the difference comes only from the cured
        // database.
        compute(frame, analyses::PeriodDay, QDate(2024, 2, 10), QStringLiteral("1"));
        EXPECT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
        ASSERT_EQ(frame->sgCzas->columnCount(), 2);
        EXPECT_EQ(cell(frame, 0, 1), QStringLiteral("A-1"));
        // The activities stand in the last row, whatever the number of periods.
        EXPECT_TRUE(cell(frame, frame->sgCzas->rowCount() - 1, 1).contains(QStringLiteral("Olej")))
            << cell(frame, frame->sgCzas->rowCount() - 1, 1).toStdString();
    }
}

TEST_F(RegisterGridTest, TheGridShowsPeriodsSumsTotalsAndActivitiesOfTheMachines) {
    login(QStringLiteral("jan"));
    const QString a = machine(QStringLiteral("A-1"));
    const QString b = machine(QStringLiteral("B-1"));
    oilChange(a);
    units(a, QStringLiteral("2024-02-01"), 2.5);
    units(a, QStringLiteral("2024-02-29"), 4);
    units(a, QStringLiteral("2023-05-05"), 10);  // outside the span, inside the total
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->pgcCzas->setCurrentIndex(1);
    ASSERT_EQ(frame->pgcCzas->currentIndex(), 1);
    compute(frame, analyses::PeriodDay, QDate(2024, 2, 10), QStringLiteral("2"));
    // Two months from February 2024 have 29 + 31 = 60 days. With two heading rows above and the
    // sum, total and activities rows below, that makes 65. The day chosen, the 10th, does not
    // matter: the span starts on the 1st.
    ASSERT_EQ(frame->sgCzas->rowCount(), 65);
    ASSERT_EQ(frame->sgCzas->columnCount(), 3);
    // The test does not depend on the order of the machines. They fill columns 1 and 2, so the
    // other one is always 3 less the first.
    const int colA = cell(frame, 0, 1) == QStringLiteral("A-1") ? 1 : 2;
    const int colB = 3 - colA;
    EXPECT_EQ(cell(frame, 0, 0), QStringLiteral("Kod Maszyny:"));
    EXPECT_EQ(cell(frame, 1, colA), QStringLiteral("Maszyna A-1"));
    EXPECT_EQ(cell(frame, 2, 0), QStringLiteral("2024-02-01"));
    EXPECT_EQ(cell(frame, 2, colA), QStringLiteral("2,5"));
    EXPECT_EQ(cell(frame, 3, colA), QString());
    // 1 February is row 2, so 29 February is row 2 + 28 = 30.
    EXPECT_EQ(cell(frame, 30, colA), QStringLiteral("4"));
    EXPECT_EQ(cell(frame, 62, 0), QStringLiteral("Suma w okresie:"));
    EXPECT_EQ(cell(frame, 62, colA), QStringLiteral("6,5"));
    // The total covers all time, 6.5 + 10 = 16.5, while the sum above it covers only the span
    // shown. Its unit comes from the machine's activity, so machine B, which has none, shows "0 "
    // without a unit.
    EXPECT_EQ(cell(frame, 63, colA), QStringLiteral("16,5 Rh"));
    // 100 - 16.5 leaves 83.5, which is shown as the whole number 84.
    EXPECT_EQ(cell(frame, 64, colA), QStringLiteral("Olej  Pozostało: 84 Rh "));
    EXPECT_EQ(cell(frame, 62, colB), QStringLiteral("0"));
    EXPECT_EQ(cell(frame, 63, colB), QStringLiteral("0 "));
    EXPECT_EQ(cell(frame, 64, colB), QString());
    EXPECT_EQ(frame->sgCzas->rowHeight(1), 32);
    EXPECT_EQ(frame->sgCzas->rowHeight(64), 64);
    EXPECT_TRUE(frame->sgCzas->item(63, 1)->font().bold());
    EXPECT_FALSE(frame->sgCzas->item(10, 1)->font().bold());

    // Month kind: the span starts in January whatever the month chosen.
    compute(frame, analyses::PeriodMonth, QDate(2024, 7, 1), QStringLiteral("1"));
    EXPECT_EQ(frame->laData->text(), QStringLiteral("Od Roku:"));
    // Twelve months and the same five extra rows give 17; the periods fill rows 2 to 13.
    EXPECT_EQ(frame->sgCzas->rowCount(), 17);
    EXPECT_EQ(cell(frame, 2, 0), QStringLiteral("2024-01"));
    EXPECT_EQ(cell(frame, 13, 0), QStringLiteral("2024-12"));
    // Row 3 is February, where the two days of 2.5 and 4 fall together.
    EXPECT_EQ(cell(frame, 3, colA), QStringLiteral("6,5"));

    // Bad numbers of periods: the warnings, the last result kept.
    for (const char* bad : {"", "0"}) {
        alerts.clear();
        frame->xedLiczJedn->setText(QString::fromLatin1(bad));
        frame->sbFiltruj->click();
        // An empty text and a zero have messages of their own; the condition is true for "0", as
        // its first character is not the end of the string.
        EXPECT_EQ(alertTexts(),
                  QStringList{*bad ? QStringLiteral("Liczba okresów musi być większa od 0!")
                                   : QStringLiteral("Proszę wpisać liczbę okresów!")});
        EXPECT_EQ(frame->sgCzas->rowCount(), 17);
    }
    frame->resize(1280, 700);
    shoot(frame, QStringLiteral("hours-register-grid"));

    // A double click on a period cell opens that machine's card on the period's start.
    compute(frame, analyses::PeriodMonth, QDate(2024, 7, 1), QStringLiteral("1"));
    // The handler is set before the double click, because the card is modal and the call below
    // does not return until it is closed.
    dialogs.next([&](QDialog* d) {
        auto* card = qobject_cast<analyses::TfrCzasRejestr*>(d);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->edMas->text(), QStringLiteral("A-1"));
        // Row 3 is the second month, so the card opens on 1 February and not on the day chosen
        // above the grid.
        EXPECT_EQ(card->dtpData->pickerDate(), QDate(2024, 2, 1));
        // The days start at row 0, so row 28 is 29 February with its 4 units.
        EXPECT_EQ(card->sgRob->item(28, 1)->text(), QStringLiteral("4,00"));
        card->sbAnuluj->click();
    });
    frame->sgCzasDblClick(3, colA);
}

TEST_F(RegisterGridTest, TheTabNeedsMachinesAndOnlyMarkedWithoutAMarkShowsTheLast) {
    login(QStringLiteral("jan"));
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->pgcCzas->setCurrentIndex(1);
    // Without machines the change of tab is taken back and the first tab stays.
    EXPECT_EQ(frame->pgcCzas->currentIndex(), 0);
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak maszyn w rejestrze!")});

    machine(QStringLiteral("A-1"));
    machine(QStringLiteral("B-1"));
    machine(QStringLiteral("C-1"));
    // Opening another module in between makes the hours module load again and read the three new
    // machines. The old frame pointer must not be used after this, so it is fetched anew.
    form->WczytajModul(100);
    frame = openModule();
    frame->rbZaznaczone->setChecked(true);
    // With no mark set, "only marked" still gives one machine, the last record. Records count from
    // 1, so that is number 3.
    EXPECT_EQ(frame->CollectRegisterMachines(), 1);
    EXPECT_EQ(frame->MachineCodes,
              QStringList{frame->dbgCzasMaszyny->FieldText(3, QStringLiteral("kod_mas"))});
    frame->dbgCzasMaszyny->SelectRecord(1, true);
    frame->dbgCzasMaszyny->SelectRecord(2, true);
    EXPECT_EQ(frame->CollectRegisterMachines(), 2);
    frame->rbWszystkie->setChecked(true);
    // "All" ignores the two marks, which are still set.
    EXPECT_EQ(frame->CollectRegisterMachines(), 3);
}

TEST_F(RegisterGridTest, EachLoginKeepsItsOwnChoices) {
    machine(QStringLiteral("A-1"));
    login(QStringLiteral("jan"));
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->pgcCzas->setCurrentIndex(1);
    // A first visit: day kind, one period, this month.
    EXPECT_EQ(frame->cbbPrzedzial->currentIndex(), 0);
    EXPECT_EQ(frame->xedLiczJedn->text(), QStringLiteral("1"));
    EXPECT_EQ(frame->dtpCzas->pickerDate(), platform::clock::Today());
    compute(frame, analyses::PeriodQuarter, QDate(2023, 3, 3), QStringLiteral("2"));
    EXPECT_EQ(cell(frame, 2, 0), QStringLiteral("2023 kwartał:1"));
    // Jan goes back to the first tab before his form is destroyed, while Ewa's form below goes
    // with the register tab still open. The choices are expected to be kept either way.
    frame->pgcCzas->setCurrentIndex(0);

    form.reset();
    login(QStringLiteral("ewa"));
    frame = openModule();
    frame->pgcCzas->setCurrentIndex(1);
    compute(frame, analyses::PeriodWeek, QDate(2025, 6, 1), QStringLiteral("1"));
    // June 2025 begins on a Sunday, so its first week starts on 26 May and is week 22.
    EXPECT_EQ(cell(frame, 2, 0), QStringLiteral("2025-05-26 - 2025-06-01 (22)"));
    // June 2025 touches six weeks, 22 to 27, since the 30th is a Monday; with the five extra rows
    // that makes 11.
    EXPECT_EQ(frame->sgCzas->rowCount(), 11);
    form.reset();

    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Jan-1")));
    frame = openModule();
    frame->pgcCzas->setCurrentIndex(1);
    EXPECT_EQ(frame->cbbPrzedzial->currentIndex(), analyses::PeriodQuarter);
    EXPECT_EQ(frame->xedLiczJedn->text(), QStringLiteral("2"));
    EXPECT_EQ(frame->dtpCzas->pickerDate(), QDate(2023, 3, 3));
    // The file has one section per login, named after it, so Ewa's visit cannot overwrite what Jan
    // left.
    const platform::files::TIniFile ini(core::ProgramPath(QStringLiteral("data/rejczas.ini")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("ewa"), QStringLiteral("dokladnosc"), QString()),
              QStringLiteral("1"));
}

TEST_F(RegisterGridTest, TheGridPrintsInPagesOfTheChosenNumberOfMachines) {
    login(QStringLiteral("jan"));
    QStringList codes;
    for (int i = 0; i < 23; ++i) {
        // The numbers are padded to two digits so that no code is part of another. The count per
        // page below looks for substrings, and M-1 would also be found in M-10.
        codes << QStringLiteral("M-%1").arg(i, 2, 10, QLatin1Char('0'));
        machine(codes.last());
    }
    TfmCzas* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->pgcCzas->setCurrentIndex(1);
    ASSERT_EQ(frame->sgCzas->columnCount(), 24);
    // Neither zero nor an empty text is a usable page size, and neither may lead to a print.
    for (const char* size : {"0", ""}) {
        dialogs.next([&](QDialog* d) {
            auto* ask = qobject_cast<core::TfrPobierzWartosc*>(d);
            ASSERT_NE(ask, nullptr);
            ask->edNazwa->setText(QString::fromLatin1(size));
            ask->sbOK->click();
        });
        frame->sbDrukujRob->click();
    }
    // A decimal is no count of machines: the prompt says so, without "nothing saved", and stays.
    dialogs.next([&](QDialog* d) {
        auto* ask = qobject_cast<core::TfrPobierzWartosc*>(d);
        ASSERT_NE(ask, nullptr);
        ask->edNazwa->setText(QStringLiteral("1,5"));
        // Cleared here so that the comparison sees only the message for this entry.
        alerts.clear();
        ask->sbOK->click();
        EXPECT_TRUE(ask->isVisible());
        EXPECT_EQ(alertTexts(),
                  QStringList{core::NoNumberText(
                      QStringLiteral("Proszę podać ile maszyn ma znaleźć się na jednej stronie "
                                     "wydruku"),
                      QStringLiteral("1,5"), true, false)});
        // The refused prompt stays open, so it has to be cancelled; otherwise the click that
        // opened it would not return.
        ask->sbAnuluj->click();
    });
    frame->sbDrukujRob->click();
    EXPECT_TRUE(previews.empty());
    dialogs.next([&](QDialog* d) {
        auto* ask = qobject_cast<core::TfrPobierzWartosc*>(d);
        ASSERT_NE(ask, nullptr);
        // The prompt offers 10 again, so none of the refused entries was remembered.
        EXPECT_EQ(ask->edNazwa->text(), QStringLiteral("10"));
        ask->sbOK->click();
    });
    frame->sbDrukujRob->click();
    // 23 machines at 10 a page give 10, 10 and 3. Each page arrives as a document of its own,
    // which is why page 0 is read from every one.
    ASSERT_EQ(previews.size(), 3u);
    const int expected[] = {10, 10, 3};
    for (int page = 0; page < 3; ++page) {
        const QString text =
            previews[static_cast<size_t>(page)].pageTexts(0).join(QLatin1Char('\n'));
        int shown = 0;
        for (const QString& code : codes)
            shown += text.contains(code) ? 1 : 0;
        EXPECT_EQ(shown, expected[page]) << page;
        // The label column is repeated on each page, so a page can be read without the one before.
        EXPECT_TRUE(text.contains(QStringLiteral("Kod Maszyny:")));
    }
}

TEST_F(RegisterGridTest, TheBlankCardTakesAnEmployeeAndUpToNineMachines) {
    login(QStringLiteral("jan"));
    QStringList ids;
    // These machines are not in the register; the blank card can be made for them all the same.
    for (int i = 1; i <= 10; ++i)
        ids << machine(QStringLiteral("KOD-%1").arg(i), false);
    // The long name goes to KOD-2. Its last word is looked for in the print below, so a name cut
    // off in its column would be noticed.
    db().execute(QStringLiteral("update maszyny set nazwa_mas = 'Koparka gąsienicowa z długim "
                                "ramieniem i łyżką skarpową', nr_inwentarzowy_mas = 'INW-77' "
                                "where id_mas = ") +
                 ids[1]);
    db().execute(
        QStringLiteral("insert into pracownicy (imie_pra, nazwisko_pra, kod_pra) values "
                       "('Anna', 'Wiśniewska', 'P-9')"));
    const QString employee = QString::number(db().lastInsertId());
    QStringList picks;
    // The picker answers with the next id from picks, or with "CANCEL" once the list is empty. It
    // holds picks by reference, so the test decides the coming clicks by refilling the list.
    core::ModuleServices().machines.MachinePicker = [&](QWidget*) {
        return picks.isEmpty()
                   ? QStringList{QString(), QStringLiteral("CANCEL")}
                   : QStringList{picks.takeFirst(), QString(), QString(), QStringLiteral("OK")};
    };
    core::ModuleServices().employees.EmployeePicker = [&](QWidget*) {
        return QStringList{
            employee,  QStringLiteral("Wiśniewska"), QStringLiteral("Anna"), QString(),
            QString(), QStringLiteral("OK")};
    };

    analyses::TfrCzasKartaWybor dialog(nullptr);
    // With both choices missing, the machines are asked for first; the employee is asked for only
    // when there is a machine.
    dialog.sbOK->click();
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Nie wybrano żadnej maszyny!"));
    // The second machine is picked first: the list keeps the order of picking and does not sort by
    // code.
    picks = {ids[1], ids[0]};
    dialog.sbDodajMas->click();
    dialog.sbDodajMas->click();
    ASSERT_EQ(dialog.lvMaszyny->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.lvMaszyny->topLevelItem(0)->text(1), QStringLiteral("KOD-2"));
    dialog.sbOK->click();
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Proszę wybrać pracownika!"));
    // KOD-1 is already listed, so picking it again must be refused with a message.
    picks = {ids[0]};
    dialog.sbDodajMas->click();
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Wybrana maszyna jest już na liście!"));
    dialog.sbWybierzPrac->click();
    EXPECT_EQ(dialog.xedPracownik->text(), QStringLiteral("Wiśniewska"));
    shoot(&dialog, QStringLiteral("hours-card-choice"));

    dialog.sbOK->click();
    ASSERT_EQ(previews.size(), 1u);
    const platform::report::Document& card = previews.front();
    // The texts of all pages are joined, because the card may take more than one page and the test
    // does not fix which entry stands where.
    QStringList texts;
    for (int page = 0; page < card.pageCount(); ++page)
        texts << card.pageTexts(page);
    const QString all = texts.join(QLatin1Char('\n'));
    for (const char* expected : {"Pracownik: Wiśniewska Anna", "Kod: P-9", "KOD-1", "KOD-2",
                                 "INW-77", "skarpową", "Nazwa maszyny", "31", "Suma"})
        EXPECT_TRUE(all.contains(QString::fromUtf8(expected))) << expected;
    // The directory already exists at this point: shoot() made it for the dialog's picture above.
    const QString pdf = QDir::temp().filePath(QStringLiteral("zelm-shots/hours-card.pdf"));
    platform::report::SavePdf(card, pdf);
    card.pageImage(0).save(QDir::temp().filePath(QStringLiteral("zelm-shots/hours-card-page.png")));

    // Ten machines: the tenth is refused.
    analyses::TfrCzasKartaWybor full(nullptr);
    // A new dialog starts with an empty list. Ten different machines are offered, so the refusal
    // comes from the limit of nine and not from a repeated choice.
    picks = ids;
    for (int i = 0; i < 10; ++i)
        full.sbDodajMas->click();
    EXPECT_EQ(full.MachineIds.size(), 9);
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Nie można dodać więcej maszyn!"));
}

}  // namespace
