// The lower half of the inspections module (reserved and used parts, media, the RW issue)
// and its prints: the list with its totals and the card of one inspection.
#include "contractors/uLogKontrahenci.h"
#include "core/DataEvents.h"
#include "core/MainFormServices.h"
#include "core/uLogAppGrid.h"
#include "inspections/tests/InspectionsGuiTest.h"
#include "inspections/ufmPrzeglady.h"
#include "inspections/ufrPrzegladPrint.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"
#include "warehouse/uLogMag.h"

namespace inspectionsgui {
namespace {

using inspections::TfmPrzeglady;

// Fixture for tests that replace the services the module calls, for the warehouse and for
// printing, with lambdas that record what they were given. The database behind them is real, so a
// replaced service can write rows that the module's tabs then have to show.
class PartsAndPrintsTest : public InspectionsGuiTest {
protected:
    // The base set-up comes first because the insert needs its database. The id of the new
    // warehouse is kept in store, which reserve() puts into each row.
    void SetUp() override {
        InspectionsGuiTest::SetUp();
        // The warehouse and contractors lend inspections their services, as the program does.
        warehouse::RegisterDataServices();
        contractors::RegisterDataServices();
        store = insert(
            QStringLiteral("insert into magazyny (nazwa_mgz, aktywny_mgz) values ('Główny', 1)"));
    }
    // The print slots are global, and a test's lambdas capture its local variables by reference.
    // Emptying the slots keeps a later test from calling a lambda whose variables are gone.
    void TearDown() override {
        core::PrintServices() = core::PrintServiceSlots();
        InspectionsGuiTest::TearDown();
    }
    // Gives null when the module did not load; the check is left to the caller.
    TfmPrzeglady* openModule() {
        form->resize(1280, 800);
        form->WczytajModul(1100);
        return form->findChild<TfmPrzeglady*>();
    }
    // The code serves as the name too, since arg() replaces both occurrences of %1.
    qint64 part(const QString& code) {
        return insert(QStringLiteral("insert into czesci (kod_cze, nazwa_cze) values ('%1', '%1')")
                          .arg(code));
    }
    // Adds 2 pieces at a price of 10. The arg() calls follow the numbering of the markers and not
    // the order of the parameters: owner comes last in the signature but fills %2. The issued
    // text, TAK or NIE, decides whether the part belongs to the used or the reserved tab.
    qint64 reserve(qint64 partId, const char* kind, const char* issued, qint64 owner) {
        return insert(
            QStringLiteral("insert into rezerwacje (typ_rez, id_napprz_rez, id_cze_rez, "
                           "id_mgz_rez, sztuk_rez, cena_jed_rez, wydane_rez) values ('%1', %2, "
                           "%3, %4, 2, 10, '%5')")
                .arg(QLatin1String(kind))
                .arg(owner)
                .arg(partId)
                .arg(store)
                .arg(QLatin1String(issued)));
    }
    // Makes the inspection current (the list is newest first).
    static void select(TfmPrzeglady* frame, int id) {
        // Without the wait, RecordCount() could be read before the list is filled and the search
        // would miss the row.
        zelmtest::WaitForLists();
        // Record numbers start at 1. On a match the method returns at once, which leaves the
        // cursor on the wanted row. If nothing matches, the failure is recorded but the test goes
        // on from the last row.
        for (int recNo = 1; recNo <= frame->dbgPrzeglady->RecordCount(); ++recNo) {
            frame->dbgPrzeglady->SetRecNo(recNo);
            if (frame->dbgPrzeglady->FieldText(QStringLiteral("id_prz")) == QString::number(id))
                return;
        }
        ADD_FAILURE() << "no inspection " << id;
    }
    // Joins the texts of the pages into one list, so a test need not know on which page a text was
    // printed.
    static QStringList texts(const platform::report::Document& document) {
        QStringList all;
        for (int page = 0; page < document.pageCount(); ++page)
            all << document.pageTexts(page);
        return all;
    }
    qint64 store = 0;
};

// The first inspection gets a waiting part, an issued part, a part of kind "N" and a media entry,
// and the second gets nothing. Moving between them shows that the tabs follow the current row, and
// the RW must then move the waiting part to the used ones.
TEST_F(PartsAndPrintsTest, TabsFollowTheCurrentInspectionAndTheRwMovesItsPartsToUsed) {
    login(QStringLiteral("RC"));
    const int first = inspection(QStringLiteral("'2030-01-01'"));
    const int second = inspection(QStringLiteral("'2030-02-01'"));
    reserve(part(QStringLiteral("WAITING")), "P", "NIE", first);
    reserve(part(QStringLiteral("ISSUED")), "P", "TAK", first);
    reserve(part(QStringLiteral("REPAIR")), "N", "NIE", first);
    insert(QStringLiteral("insert into media (id_prz_med, wartosc_med) values (%1, 5)").arg(first));
    QStringList rwCalls;
    // Replaces the choice of a warehouse: the id goes back through the parameter map, and 1
    // reports that a choice was made.
    core::ModuleServices().warehouse.WarehouseList = [&](core::TStringMap* params, QWidget*) {
        EXPECT_EQ(core::PeekMapValue(params, QStringLiteral("_@TITLE#")),
                  QStringLiteral("Wybierz magazyn"));
        (*params)[QStringLiteral("ID_MGZ")] = QString::number(store);
        return 1;
    };
    // Records its arguments as id/kind/warehouse and marks the parts as issued, limited to kind
    // "P", so the part of kind "N" stays as it was.
    core::ModuleServices().warehouse.GenerateRwFromReservations =
        [&](const QString& id, const QString& kind, const QString& warehouseId, QWidget*) {
            rwCalls << id + QLatin1Char('/') + kind + QLatin1Char('/') + warehouseId;
            db().execute(QStringLiteral("update rezerwacje set wydane_rez = 'TAK' where "
                                        "typ_rez = 'P' and id_napprz_rez = ") +
                         id);
            // As the generator does when it commits.
            emit core::DataEvents().partsIssued(id, kind);
            return 1;
        };
    TfmPrzeglady* frame = openModule();
    ASSERT_NE(frame, nullptr);

    // Gives reserved/used/media as one text. The lambda captures the frame variable by reference,
    // so after the second login it reads the new frame without being defined again. It waits first
    // because the tabs load after the row changes.
    const auto counts = [&] {
        zelmtest::WaitForLists();
        return QStringLiteral("%1/%2/%3")
            .arg(frame->Rez.grid->RecordCount())
            .arg(frame->Wyd.grid->RecordCount())
            .arg(frame->Med.grid->RecordCount());
    };
    select(frame, second);
    EXPECT_EQ(counts(), QStringLiteral("0/0/0"));
    select(frame, first);
    // The part of kind "N" carries the same owner id but is not listed, otherwise the first number
    // would be 2.
    EXPECT_EQ(counts(), QStringLiteral("1/1/1"));
    EXPECT_EQ(frame->Rez.grid->FieldText(QStringLiteral("kod_cze")), QStringLiteral("WAITING"));
    frame->resize(1280, 760);
    shoot(frame, QStringLiteral("inspections-module-parts"));

    // The RW asks right "G" first; without it nothing is issued.
    frame->sbRez->click();
    EXPECT_TRUE(rwCalls.isEmpty());
    EXPECT_TRUE(alertTexts().last().contains(QStringLiteral("Wymagane są uprawnienia")));

    // The old frame goes with the form, so the pointer is set again before select() uses it.
    form.reset();
    login(QStringLiteral("RG"), QStringLiteral("ewa"));
    frame = openModule();
    select(frame, first);
    frame->sbRez->click();
    EXPECT_EQ(rwCalls, QStringList{QStringLiteral("%1/P/%2").arg(first).arg(store)});
    // WAITING has joined ISSUED, so the reserved tab falls from 1 to 0 and the used one rises from
    // 1 to 2, while media stays at 1.
    EXPECT_EQ(counts(), QStringLiteral("0/2/1"));
}

// Both add buttons go through the same warehouse service and differ only in the presets they send.
// The replaced service stores a part according to those presets, so the tab on which it appears
// shows whether the right ones were sent.
TEST_F(PartsAndPrintsTest, ReservationsAreAddedThroughTheWarehouseEditorAndDeletedMarked) {
    login(QStringLiteral("R"));
    const int id = inspection(QStringLiteral("'2030-01-01'"));
    const qint64 bolt = part(QStringLiteral("BOLT"));
    core::TStringMap presets;
    core::ModuleServices().warehouse.EditReservation = [&](const QString& reservation,
                                                           core::TStringMap* params, QWidget*) {
        EXPECT_EQ(reservation, QStringLiteral("0"));
        // Copied because the assertions run after the click, when the caller's map may no longer
        // exist.
        presets = *params;
        // The temporary byte array behind constData() lives until the whole expression ends, so
        // the pointer stays valid during reserve(). The new row's id is returned as the result of
        // the editor.
        return static_cast<int>(reserve(
            bolt, "P",
            core::PeekMapValue(params, QStringLiteral("_@VAL#WYDANE_REZ")).toLatin1().constData(),
            id));
    };
    TfmPrzeglady* frame = openModule();
    ASSERT_NE(frame, nullptr);

    frame->sbDodajRez->click();
    // Comparing the whole map also rules out extra presets: the reserved button sends the owner,
    // the kind and "NIE", and nothing more.
    EXPECT_EQ(presets,
              (core::TStringMap{{QStringLiteral("_@VAL#ID_NAPPRZ_REZ"), QString::number(id)},
                                {QStringLiteral("_@VAL#TYP_REZ"), QStringLiteral("P")},
                                {QStringLiteral("_@VAL#WYDANE_REZ"), QStringLiteral("NIE")}}));
    frame->SpeedButton1->click();
    // The other button adds a source and a title of its own.
    EXPECT_EQ(core::PeekMapValue(&presets, QStringLiteral("_@VAL#ZRODLO_REZ")),
              QStringLiteral("1"));
    EXPECT_EQ(core::PeekMapValue(&presets, QStringLiteral("_@TITLE#")),
              QStringLiteral("NOWA CZĘŚĆ"));
    // A second reserved part, so that the deletion below has more than one marked row. The state
    // is now 2 reserved and 1 used.
    frame->sbDodajRez->click();
    zelmtest::WaitForLists();
    ASSERT_EQ(frame->Rez.grid->RecordCount(), 2);
    ASSERT_EQ(frame->Wyd.grid->RecordCount(), 1);

    // Both reserved rows marked: both go, the used one stays.
    core::GridSelectAll(frame->Rez.grid);
    frame->sbUsunRez->click();
    EXPECT_TRUE(
        alertTexts().contains(QStringLiteral(" Czy na pewno chcesz usunąć wybraną pozycję?")));
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->Rez.grid->RecordCount(), 0);
    // A single TAK means that one row is left and that it is the used part. Had a reserved one
    // survived, NIE would be in the joined text.
    EXPECT_EQ(one(QStringLiteral("select group_concat(wydane_rez) from rezerwacje")),
              QStringLiteral("TAK"));

    // An order needs right "Q": a notice, no order.
    frame->sbZam->click();
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Brak uprawnień do edycji dokumentów zamówień!"));
}

TEST_F(PartsAndPrintsTest, ListPrintPutsTheTotalsOfTheListedOrMarkedRowsUnderTheTitle) {
    login(QStringLiteral("R"));
    const int a = inspection(QStringLiteral("'2030-01-01'"));
    const int b = inspection(QStringLiteral("'2030-02-01'"));
    // Both inspections get equal amounts, so a total over two rows is twice the value set here.
    // The update does not touch the parts and labour costs, which stay as inspection() stored
    // them.
    db().execute(QStringLiteral("update przeglady set koszt_prz = 100, czas_prz = 45, czas_pos_prz "
                                "= 1500 where id_prz in (%1, %2)")
                     .arg(a)
                     .arg(b));
    insert(QStringLiteral("insert into media (id_prz_med, wartosc_med) values (%1, 7.5)").arg(a));
    bool selectedOnly = false;
    // Returning true lets the print go on. The flag is captured by reference, so changing the
    // variable later changes the answer for the next print.
    core::PrintServices().AskReportOptions = [&](core::ReportOptionsDialogData& data, QWidget*) {
        EXPECT_EQ(data.title, QStringLiteral("Przeglądy"));
        data.selectedOnly = selectedOnly;
        return true;
    };
    QStringList totals;
    // Keeps the text meant for under the title and returns an empty document, since only the
    // totals matter here. The const_cast is there because PeekMapValue() takes a pointer to a
    // non-const map.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest& request) {
        EXPECT_EQ(request.kind, 5);
        totals << core::PeekMapValue(const_cast<core::TStringMap*>(request.options),
                                     QStringLiteral("ADD_PRINT_TEXT"));
        return platform::report::Document();
    };
    // An empty preview keeps the print from opening a window.
    core::PrintServices().Preview = [](const platform::report::Document&, QWidget*) {};
    TfmPrzeglady* frame = openModule();
    ASSERT_NE(frame, nullptr);

    frame->sbDrukujPrzeglady->click();
    ASSERT_EQ(totals.size(), 1) << alertTexts().join(QLatin1Char('/')).toStdString();
    // 2 x 100 gives 200,00, and media come from the first inspection alone, 7,50. The times are
    // stored in minutes: 2 x 45 = 90 is 1 hour 30 minutes, and 2 x 1500 = 3000 is 2 days (2880)
    // and 2 hours (120).
    EXPECT_EQ(totals[0], QStringLiteral("Koszt przeglądów: 200,00\n\rKoszt części: 25,00\n\rKoszt "
                                        "robocizny: 600,00\n\rKoszt mediów: 7,50\n\rCzas "
                                        "przeglądów: 1godz 30min \n\rCzas przestojów: 2dni 2godz "
                                        "0min \n\r"));

    // Marked rows only: none marked gives zeros; one marked, its own totals.
    selectedOnly = true;
    frame->sbDrukujPrzeglady->click();
    ASSERT_EQ(totals.size(), 2);
    // With nothing marked the text comes from a fixed zero version, whose units are written out in
    // full, unlike the short ones in a computed total.
    EXPECT_EQ(totals[1], inspections::ZeroInspectionTotalsText());
    EXPECT_TRUE(totals[1].contains(QStringLiteral("Czas przeglądów: 0 dni 0 godzin 0 minut")));
    select(frame, a);
    // The row of a is marked and the cursor then moves to b, so the marked and the current row
    // differ. A total of 100,00 and not 200,00 shows that just one row was summed.
    frame->dbgPrzeglady->SelectRecord(frame->dbgPrzeglady->RecNo());
    select(frame, b);
    frame->sbDrukujPrzeglady->click();
    ASSERT_EQ(totals.size(), 3);
    EXPECT_TRUE(totals[2].startsWith(QStringLiteral("Koszt przeglądów: 100,00")))
        << totals[2].toStdString();
}

// The same card is printed for two kinds of inspection. remont_prz switches the labels between
// overhaul and inspection, and the inspector's line appears only when id_udtknt_prz leads to an
// inspector, as it does for the plain one.
TEST_F(PartsAndPrintsTest, CardNamesAnOverhaulAndLeavesOutAMissingInspector) {
    login(QStringLiteral("R"));
    const int plain = inspection(QStringLiteral("'2030-01-01'"));
    const int overhaul = inspection(QStringLiteral("'2030-02-01'"));
    // The first and third performers are filled in and the second is not. The card puts four
    // spaces after each name, so the expected text also shows that the empty second name leaves no
    // gap of its own.
    db().execute(QStringLiteral("update przeglady set remont_prz = 1, id_udtknt_prz = 1, "
                                "wykonawca_prz = 'Kowalski Jan', wykonawca3_prz = 'Nowak Adam', "
                                "zakres_prz = 'Wymiana łożysk' where id_prz = %1")
                     .arg(overhaul));
    db().execute(QStringLiteral("update przeglady set remont_prz = 0, id_udtknt_prz = %1 where "
                                "id_prz = %2")
                     .arg(inspector)
                     .arg(plain));
    // Only a part that is both issued and of kind "P" belongs on the card. The other two each
    // break one of these conditions.
    reserve(part(QStringLiteral("ISSUED-P")), "P", "TAK", overhaul);
    reserve(part(QStringLiteral("WAITING-P")), "P", "NIE", overhaul);
    reserve(part(QStringLiteral("ISSUED-N")), "N", "TAK", overhaul);

    // Texts are compared whole, so a label must be printed as an item of its own. The plain
    // inspection has no parts, yet the heading of the parts table is expected there too.
    const struct {
        int id;
        QStringList present;
        QStringList absent;
    } cases[] = {
        {overhaul,
         {QStringLiteral("Remont nr:"), QStringLiteral("Typ remontu:"),
          QStringLiteral("Czas remontu:"), QStringLiteral("Koszt remontu:"),
          QStringLiteral("Planowana data remontu:"), QStringLiteral("Numer inwentarzowy:"),
          QStringLiteral("Kowalski Jan    Nowak Adam    "), QStringLiteral("Wymiana łożysk"),
          QStringLiteral("ISSUED-P"), QStringLiteral("Hala B"),
          QStringLiteral("Podpis osoby zatwierdzającej przegląd")},
         {QStringLiteral("Przegląd nr:"), QStringLiteral("Inspektor UDT:"),
          QStringLiteral("WAITING-P"), QStringLiteral("ISSUED-N")}},
        {plain,
         {QStringLiteral("Przegląd nr:"), QStringLiteral("Typ Przeglądu:"),
          QStringLiteral("Inspektor UDT:"), QStringLiteral("UDT Łódź"),
          QStringLiteral("Części użyte:"), QStringLiteral("Kod części")},
         {QStringLiteral("Remont nr:"), QStringLiteral("ISSUED-P")}},
    };
    for (const auto& c : cases) {
        // A new print object for each case, so that no label or part from the previous card is
        // carried over. The inspection is loaded and the location given before Prepare() builds
        // the document.
        inspections::TfrPrzegladPrint print;
        print.LoadInspection(QString::number(c.id));
        print.SetLocation(QStringLiteral("Hala B"));
        const QStringList all = texts(print.Prepare());
        for (const QString& text : c.present)
            EXPECT_TRUE(all.contains(text)) << c.id << " " << text.toStdString() << " in "
                                            << all.join(QLatin1Char('|')).toStdString();
        for (const QString& text : c.absent)
            EXPECT_FALSE(all.contains(text)) << c.id << " " << text.toStdString();
    }
}

}  // namespace
}  // namespace inspectionsgui
