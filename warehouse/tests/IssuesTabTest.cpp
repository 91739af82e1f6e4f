// The issues tab of the warehouse module and the receipts/issues tab: only the newest issue
// document is deleted, with everything it did, in one transaction; the list print's sums;
// the receipts/issues rows open the document of their kind.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QTabWidget>
#include <vector>

#include "core/MainFormServices.h"
#include "core/MainFormUnit.h"
#include "core/uLogAppCtl.h"
#include "framework/TxDataSet.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/uLogMagPz.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrMagPZ.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrMagWzPoz.h"

namespace warehouseguitest {
namespace {

using warehouse::TfmMag;

// Each test starts with part K and one lot of 10 pieces of it in warehouse 1. Documents are mostly
// written straight to the database with issue(), then the tab's buttons or delete methods are run,
// and the outcome is read back with SQL rather than from the screen alone.
class IssuesTabTest : public WarehouseGuiTest {
protected:
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        // The tab's edit and delete buttons depend on this text. AddEditRightsAndTheListPrintSums
        // shortens it to G1 and gets both refused, so a test that clicks them needs the longer
        // form.
        form->RightsText = QStringLiteral("GYI1");
        thePart = part(QStringLiteral("K"));
        // These 10 pieces are the base of the stock sums below: an issue of 4 must leave 6, and
        // its delete must bring back 10.
        lot = receive(QStringLiteral("1"), thePart, 10);
    }
    // Loads the module and turns to the given page: 1 is orders, 2 receipts, 3 issues and 7
    // receipts/issues. The result is null when another module came up, so callers assert on it
    // before using it.
    TfmMag* openTab(int index) {
        form->WczytajModul(1400);
        auto* frame = qobject_cast<TfmMag*>(form->CurrentModule);
        EXPECT_NE(frame, nullptr);
        // EXPECT_NE records a failure but does not stop the function, so the pointer still has to
        // be tested before it is used.
        if (frame)
            frame->pcMag->setCurrentIndex(index);
        return frame;
    }
    // An issue document of the kind in the warehouse, drawing quantity of the part.
    QString issue(double quantity, const QString& kind = QStringLiteral("RW"),
                  const QString& from = QStringLiteral("1"), const QString& to = QString()) {
        // The header is created as an RW whatever kind was asked for; the update that follows
        // gives it its real kind.
        const QString document = QString::number(warehouse::CreateRwDocument(from));
        // Without a target the document points back at its own warehouse. For an MM- the caller
        // passes the target, which CreateTransferReceipt needs later to place the goods: issue(4,
        // "MM-", "1", target) ends with 4 pieces in target.
        exec(QStringLiteral("update WZ set typ_wz = '%1', id_mgzdoc_wz = %2 where id_wz = %3")
                 .arg(kind, to.isEmpty() ? from : to, document));
        // The keys are the column names of the item. Machine and reservation ids are zero, so this
        // is a plain draw of the part, not tied to a reservation.
        core::TStringMap line{{QStringLiteral("SZTUK_PWZ"), QString::number(quantity)},
                              {QStringLiteral("ID_CZE_PWZ"), thePart},
                              {QStringLiteral("ID_MAS_PWZ"), QStringLiteral("0")},
                              {QStringLiteral("ID_NAPPRZ_PWZ"), QStringLiteral("0")},
                              {QStringLiteral("CZE_KOD_PWZ"), QStringLiteral("K")},
                              {QStringLiteral("CZE_NAZWA_PWZ"), QStringLiteral("Część K")}};
        // One means the item was written. Adding it also draws the quantity from the part's lots,
        // which issued() and stock() then show.
        EXPECT_EQ(warehouse::AddIssueItem(document, line), 1);
        return document;
    }
    // The quantity drawn so far from one lot. It comes back as text, so callers convert it before
    // comparing and do not depend on how the database writes a zero.
    QString issued(const QString& lotId) {
        return one(QStringLiteral("select wydano_ppz from POZYCJE_PZ where id_ppz = ") + lotId);
    }
    // Adds up the part's stock rows in one warehouse. The coalesce turns the null sum of no rows
    // into 0, which matters for a warehouse that holds nothing of the part.
    double stock(const QString& warehouseId) {
        return one(QStringLiteral("select coalesce(sum(stan), 0) from qMagazyn where id_cze = ") +
                   thePart + QStringLiteral(" and ID_MGZ = ") + warehouseId)
            .toDouble();
    }
    // Builds kind, space and number, the form in which the refusal to delete names the newest
    // document. It must be read while the document still exists.
    QString numberOf(const QString& document) {
        return one(QStringLiteral("select typ_wz || ' ' || numer_wz from WZ where id_wz = ") +
                   document);
    }

    // Ids are kept as text because they are pasted into SQL and passed on to the warehouse
    // functions as strings.
    QString thePart, lot;
};

// "Pokaż Wszystko" reads a document list again also when its search is empty: what another
// workstation wrote since appears; the search goes back to its first column.
TEST_F(IssuesTabTest, ShowAllReadsTheListAgainWithAnEmptySearch) {
    TfmMag* frame = openTab(1);
    ASSERT_NE(frame, nullptr);
    // One row per document list, so the same steps run on three tabs. The insert is the row that
    // the other workstation adds, and it has to fall within what the list shows.
    struct Case {
        const char* what;
        int tab;
        TfmMag::TabList* list;
        platform::ui::TFlatButton* showAll;
        QString otherInsert;
    };
    // Built only after the tab is open, since the rows hold pointers to the frame's own lists and
    // buttons.
    const std::vector<Case> cases = {
        {"orders", 1, &frame->Zam, frame->sbZamWszystko,
         QStringLiteral("insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM) values "
                        "('2024-05-01', 'ZAM 9/2024', 9, 2)")},
        {"receipts", 2, &frame->Pz, frame->sbWszystkoPz,
         QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz, numer_pz) values "
                        "('2024-05-01', 'PZ', 1, 'PZ 9/5/2024')")},
        {"issues", 3, &frame->Wz, frame->sbWzWszystko,
         QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz, numer_wz) values "
                        "('2024-05-01', 'RW', 1, 'RW 9/5/2024')")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame->pcMag->setCurrentIndex(c.tab);
        // Moves the search off its first column, otherwise the check for index 0 at the end would
        // pass without any reset.
        c.list->combo->setCurrentIndex(1);
        zelmtest::WaitForLists();
        // Counted after the wait, so that a read still under way cannot make the later comparison
        // with before + 1 wrong.
        const int before = c.list->grid->RecordCount();
        // A second connection to the same file plays the other workstation. The tab's own
        // connection takes no part in the insert, so only a new read can bring the row in.
        platform::db::Connection other;
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.execute(c.otherInsert);
        // The search text is empty at this point, and the button must read the list again all the
        // same.
        c.showAll->click();
        zelmtest::WaitForLists();
        EXPECT_EQ(c.list->grid->RecordCount(), before + 1);
        EXPECT_EQ(c.list->combo->currentIndex(), 0);
        EXPECT_TRUE(c.list->edit->text().isEmpty());
    }
}

// Runs the same delete over two marked documents in both list orders. The test for "newest" is
// made when a document's turn comes, not once for the whole selection, so the order decides how
// many are deleted.
TEST_F(IssuesTabTest, OnlyTheNewestIsDeletedEachMarkedOneTestedAtItsTurn) {
    const QString older = issue(2);
    const QString newer = issue(3);
    TfmMag* frame = openTab(3);
    ASSERT_NE(frame, nullptr);
    // Rows are fetched to the end first, so that RecordCount covers the whole list.
    frame->Wz.query->FetchAll();
    ASSERT_EQ(frame->Wz.query->RecordCount(), 2);

    // The older one first in the list: refused, naming the newest; then the newest goes.
    const QString newest = numberOf(newer);
    // Both rows are marked. The older is tried while the newer still exists and is refused; the
    // newer then passes, and the refusal before it does not stop the run.
    frame->Wz.grid->SelectAllRecords();
    frame->sbUsunWz->click();
    // One question serves the whole selection, followed by one refusal. The deleted document adds
    // no box of its own.
    EXPECT_EQ(alertTexts(),
              (QStringList{QStringLiteral(" Czy na pewno chcesz usunąć wybrany(e) dokument(y)?"),
                           QStringLiteral(" Nie można usunąć dokumentu! Możliwe jest usunięcie "
                                          "tylko ostatnio dodanego dokumentu (") +
                               newest + QLatin1Char(')')}));
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("id_wz = ") + older), 1);
    // Five pieces were drawn, 2 by the older and 3 by the newer document. Deleting the newer gives
    // back its 3 and leaves 2.
    EXPECT_EQ(issued(lot).toDouble(), 2.0);

    // The newest first (the list ordered newest first): each is the newest at its turn.
    alerts.clear();
    // Joins the surviving document of 2 pieces, so 6 of the 10 are drawn before the second round.
    issue(4);
    // The sort alone is not enough: the refresh below reads the list in the new order and also
    // brings in the document just added.
    frame->Wz.grid->SetAscendingSort(false);
    frame->RefreshTab(false);
    frame->Wz.query->FetchAll();
    frame->Wz.grid->SelectAllRecords();
    frame->sbUsunWz->click();
    // Only the question is left. Once the newest is gone, the other one has become the newest and
    // is deleted too.
    EXPECT_EQ(alertTexts().size(), 1) << alertTexts().join('|').toStdString();
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 0);
    // The items must go with their headers, and the 6 drawn pieces must return to the lot.
    EXPECT_EQ(count(QStringLiteral("POZYCJE_WZ"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(issued(lot).toDouble(), 0.0);
    EXPECT_EQ(stock(QStringLiteral("1")), 10.0);
    frame->Wz.query->FetchAll();
    EXPECT_EQ(frame->Wz.query->RecordCount(), 0);
}

// An MM- takes goods out of one warehouse and its MM+ receipt brings them into another. The pair
// is tied by id_wzmm_pz, and deleting must start from the MM- side.
TEST_F(IssuesTabTest, AnMmMinusGoesWithItsMmPlusWhichCannotGoAlone) {
    const QString target = warehouse(QStringLiteral("Drugi"));
    const QString transfer = issue(4, QStringLiteral("MM-"), QStringLiteral("1"), target);
    // Makes the MM+ for the transfer and returns its id. Only then does the target hold the 4
    // pieces, while warehouse 1 is down to 6.
    const int receipt = warehouse::CreateTransferReceipt(transfer);
    ASSERT_GT(receipt, 0);
    EXPECT_EQ(stock(QStringLiteral("1")), 6.0);
    EXPECT_EQ(stock(target), 4.0);
    TfmMag* frame = openTab(3);
    ASSERT_NE(frame, nullptr);

    // Deleting the MM+ alone would leave the 4 pieces missing from both warehouses, so it is
    // refused and the receipt stays.
    EXPECT_FALSE(frame->DeleteReceipt(QString::number(receipt)));
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral(" Nie można usunąć dokumentu, ponieważ jest "
                                                       "powiązany z dokumentem MM- ")});
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("id_wzmm_pz = ") + transfer), 1);

    alerts.clear();
    // Called directly, DeleteIssue asks nothing; the question belongs to the button. One is
    // returned for a document that was deleted.
    EXPECT_EQ(frame->DeleteIssue(transfer), 1);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
    // The receipt and item that remain are those made in SetUp; the MM+ and its item are gone.
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("POZYCJE_PZ"), QStringLiteral("1 = 1")), 1);
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(issued(lot).toDouble(), 0.0);
    EXPECT_EQ(stock(QStringLiteral("1")), 10.0);
    EXPECT_EQ(stock(target), 0.0);
}

// An issue made from reservations is deleted twice: first with a forced failure in the middle,
// which must leave the tables as they were, then for real.
TEST_F(IssuesTabTest, AnRwFromReservationsTakesThemAlongAndAFailureLeavesEverything) {
    // A second lot is needed so that one issue spreads over two lots and the delete has to give
    // back to both.
    const QString second = receive(QStringLiteral("1"), thePart, 5, QStringLiteral("2024-06-01"));
    // Writes an open reservation for the part in warehouse 1 and returns its id, ready for
    // IssueReservationItem.
    const auto reserve = [&](double quantity) {
        return id(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                                 "ID_MGZ_REZ, SZTUK_REZ, WYDANE_REZ) values ('N', 7, %1, 1, %2, "
                                 "'NIE')")
                      .arg(thePart)
                      .arg(quantity));
    };
    // 12 pieces: all of the first lot and 2 of the second.
    const QString document = QString::number(warehouse::CreateRwDocument(QStringLiteral("1")));
    // Zero means success here, unlike AddIssueItem, which returns 1. The 8 pieces come from the
    // first lot; the next 4 take its last 2 and then 2 of the second, giving 10 and 2.
    ASSERT_EQ(warehouse::IssueReservationItem(reserve(8), document, QString()), 0);
    ASSERT_EQ(warehouse::IssueReservationItem(reserve(4), document, QString()), 0);
    ASSERT_EQ(count(QStringLiteral("REZERWACJE"), QStringLiteral("id_wz_rez = ") + document), 2);
    ASSERT_EQ(issued(lot).toDouble(), 10.0);
    ASSERT_EQ(issued(second).toDouble(), 2.0);
    TfmMag* frame = openTab(3);
    ASSERT_NE(frame, nullptr);

    // A failure half-way: the warning after the rollback, nothing deleted.
    const QString before = dumpTables({"WZ", "POZYCJE_WZ", "REZERWACJE", "POZYCJE_PZ", "PZ"});
    // The trigger makes the delete of a reservation fail inside the database, so DeleteIssue
    // breaks off in the middle of its work.
    exec(
        QStringLiteral("create trigger test_keep before delete on REZERWACJE begin select "
                       "raise(abort, 'kept'); end"));
    EXPECT_EQ(frame->DeleteIssue(document), 0);
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(" Nie można usunąć powiazanych rezerwacji!")});
    // The hook notes the transaction level at the moment the box opens. Zero shows that the
    // transaction was closed before the user was made to wait.
    EXPECT_EQ(alerts[0].transactionLevel, 0);
    // Comparing whole dumps also catches a changed quantity in a row that is still there, which a
    // count would miss.
    EXPECT_EQ(dumpTables({"WZ", "POZYCJE_WZ", "REZERWACJE", "POZYCJE_PZ", "PZ"}), before);

    alerts.clear();
    // With the trigger gone the same document is deleted, so the failed attempt left nothing that
    // stands in the way.
    exec(QStringLiteral("drop trigger test_keep"));
    EXPECT_EQ(frame->DeleteIssue(document), 1);
    EXPECT_EQ(count(QStringLiteral("REZERWACJE"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("POZYCJE_WZ"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(issued(lot).toDouble(), 0.0);
    EXPECT_EQ(issued(second).toDouble(), 0.0);
}

TEST_F(IssuesTabTest, AddEditRightsAndTheListPrintSums) {
    const QString first = issue(2);
    const QString second = issue(1);
    // Another warehouse's document, outside the list of warehouse 1 and its sums.
    const QString other = warehouse(QStringLiteral("Drugi"));
    // The other warehouse needs stock of its own before its issue can draw 5 pieces.
    receive(other, thePart, 5);
    issue(5, QStringLiteral("RW"), other);
    TfmMag* frame = openTab(3);
    ASSERT_NE(frame, nullptr);

    // All warehouses chosen: no new document; editing still works.
    core::SelectByComboId(frame->cbMag, QStringLiteral("-1"));
    // Run by hand after the choice is set, so that the tab takes over the chosen warehouse before
    // the next click.
    frame->cbMagSelect();
    // A new document has to belong to one warehouse, so with all of them chosen the button only
    // asks for a choice.
    frame->sbDodajWz->click();
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Proszę wybrać magazyn!")});
    alerts.clear();
    frame->Wz.query->FetchAll();
    ASSERT_TRUE(frame->Wz.query->Locate(QStringLiteral("id_wz"), first));
    // The handler is set up before the click that opens the editor. It checks that the editor came
    // up for the current row, then cancels.
    editor<warehouse::TfrMagWz>([&](warehouse::TfrMagWz& e) {
        EXPECT_EQ(e.Id, first);
        e.sbAnuluj->click();
    });
    frame->sbEdytujWz->click();
    // The document's print preview needs no right.
    editor<platform::report::TReportPreview>(
        [](platform::report::TReportPreview& p) { p.reject(); });
    // Changed while the tab stays open, so the buttons must look at the rights when they are
    // clicked.
    form->RightsText = QStringLiteral("G1");
    frame->sbDrukujWz->click();
    frame->sbEdytujWz->click();
    frame->sbUsunWz->click();
    // Printing adds no message. The delete is refused before its question is asked, so two boxes
    // are expected, not three.
    EXPECT_EQ(alertTexts(),
              (QStringList{QStringLiteral("Brak uprawnień do edycji dokumentów magazynowych!"),
                           QStringLiteral("Brak uprawnień do usuwania dokumentów magazynowych!")}));
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 3);

    // In warehouse 1: a new document saved through the editor is listed.
    alerts.clear();
    core::SelectByComboId(frame->cbMag, QStringLiteral("1"));
    frame->cbMagSelect();
    editor<warehouse::TfrMagWz>([&](warehouse::TfrMagWz& e) {
        e.edOdebral->setText(QStringLiteral("Nowak"));
        e.sbAnuluj->click();
    });
    frame->sbDodajWz->click();
    // Cancelling leaves no header behind: the count is still three, two documents in warehouse 1
    // and one in the other.
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 3);

    // The list print: all rows sum the list of warehouse 1 (20 + 10 net), marked rows only
    // with none marked sum nothing.
    bool selectedOnly = false;
    // The dialog is replaced by a function that accepts at once. It captures selectedOnly by
    // reference, so changing the variable between clicks changes the answer.
    core::PrintServices().AskReportOptions = [&](core::ReportOptionsDialogData& data, QWidget*) {
        EXPECT_EQ(data.title, QStringLiteral("Wykaz dokumentów WZ"));
        data.selectedOnly = selectedOnly;
        return true;
    };
    QStringList totals;
    // Catches the text with the sums on its way to the report and returns an empty document, since
    // the layout is not tested here.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest& request) {
        totals << core::PeekMapValue(const_cast<core::TStringMap*>(request.options),
                                     QStringLiteral("ADD_PRINT_TEXT"));
        return platform::report::Document();
    };
    // Does nothing, so no preview window opens to wait for a user.
    core::PrintServices().Preview = [](const platform::report::Document&, QWidget*) {};
    frame->sbWzPrint->click();
    selectedOnly = true;
    // Marks from earlier steps are cleared, so that "marked rows only" really meets an empty
    // selection.
    frame->Wz.grid->ClearSelectedRecords();
    frame->sbWzPrint->click();
    // One marked row.
    frame->Wz.query->FetchAll();
    // Marks the row of the one-piece document, whose net value is 1 x 10 = 10,00 in the last
    // total.
    frame->Wz.grid->SelectRecord(2);
    frame->sbWzPrint->click();
    ASSERT_EQ(totals.size(), 3) << alertTexts().join('|').toStdString();
    EXPECT_EQ(totals[0], QStringLiteral("Suma wydań netto: 30,00\n\rSuma wydań brutto: 0,00\n\r"));
    EXPECT_EQ(totals[1], QStringLiteral("Suma wydań netto: 0,00\n\rSuma wydań brutto: 0,00\n\r"));
    EXPECT_EQ(totals[2], QStringLiteral("Suma wydań netto: 10,00\n\rSuma wydań brutto: 0,00\n\r"));
    Q_UNUSED(second);
}

// One list shows receipts and issues together. The kind of the current row decides which editor
// opens and which delete runs.
TEST_F(IssuesTabTest, ReceiptsAndIssuesOpenTheDocumentOfTheirKindForTheCurrentPart) {
    const QString other = part(QStringLiteral("L"));
    receive(QStringLiteral("1"), other, 3);
    const QString document = issue(2);
    TfmMag* frame = openTab(7);
    ASSERT_NE(frame, nullptr);
    // The folded list follows the current row of the stock list, so part K is made current first.
    ASSERT_TRUE(frame->qMag->Locate(QStringLiteral("id_cze"), thePart));
    // Returns kind and part code of each row in sorted order, so the checks do not depend on the
    // list's own order. A receipt row has an empty code here, hence "PZ " with a trailing space.
    const auto rows = [&] {
        zelmtest::WaitForLists();
        frame->Ppz.query->FetchAll();
        QStringList types;
        for (int row = 0; row < frame->Ppz.query->RecordCount(); ++row)
            types << frame->Ppz.query->Text(row, QStringLiteral("TYP_DOK")) + QLatin1Char(' ') +
                         frame->Ppz.query->Text(row, QStringLiteral("KOD_CZESCI"));
        types.sort();
        return types;
    };
    // Folded: the current part only, even with "Wszystkie części" ticked.
    frame->ckPowiazane->setChecked(true);
    frame->RefreshTab(false);
    EXPECT_EQ(rows(), (QStringList{QStringLiteral("PZ "), QStringLiteral("RW K")}));
    frame->paPzWz->ChangeState();  // unfold
    // Unfolded, the ticked box takes effect and the receipt of part L joins the two rows of part
    // K.
    EXPECT_EQ(rows().size(), 3);
    frame->paPzWz->ChangeState();  // fold
    EXPECT_EQ(rows().size(), 2);

    // The RW row opens the issue editor, the PZ row the receipt editor.
    zelmtest::WaitForLists();
    // Locate makes the RW row current, and the edit button acts on the current row.
    ASSERT_TRUE(frame->Ppz.query->Locate(QStringLiteral("TYP_DOK"), QStringLiteral("RW")));
    editor<warehouse::TfrMagWz>([&](warehouse::TfrMagWz& e) {
        EXPECT_EQ(e.Id, document);
        e.sbAnuluj->click();
    });
    frame->sbEdWzPz->click();
    zelmtest::WaitForLists();
    ASSERT_TRUE(frame->Ppz.query->Locate(QStringLiteral("TYP_DOK"), QStringLiteral("PZ")));
    editor<warehouse::TfrMagPZ>([&](warehouse::TfrMagPZ& e) { e.sbAnuluj->click(); });
    frame->sbEdWzPz->click();

    // Delete on the RW row deletes the issue document.
    zelmtest::WaitForLists();
    // The step before left the PZ row current, so the RW row has to be found again or the delete
    // would aim at the receipt.
    ASSERT_TRUE(frame->Ppz.query->Locate(QStringLiteral("TYP_DOK"), QStringLiteral("RW")));
    frame->sbUsunWzPz->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(" Czy na pewno chcesz usunąć wybrany dokument?")});
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 0);
    EXPECT_EQ(rows(), QStringList{QStringLiteral("PZ ")});
}

// Goes through the whole life of a transfer by way of the forms: made in the editor with two
// items, opened from the other tab, and deleted again.
TEST_F(IssuesTabTest, AnMmMinusMadeInTheTabMovesStockAndItsDeleteMovesItBack) {
    const QString target = warehouse(QStringLiteral("Drugi"));
    // The second argument is the code typed into the editor later, by which the part is found.
    const QString a = part(QStringLiteral("A"), QStringLiteral("591"));
    const QString b = part(QStringLiteral("B"), QStringLiteral("592"));
    receive(QStringLiteral("1"), a, 10);
    receive(QStringLiteral("1"), b, 10);
    // Like stock(), but for a given part, since this test follows two.
    const auto stockOf = [&](const QString& partId, const QString& warehouseId) {
        return one(QStringLiteral("select coalesce(sum(stan), 0) from qMagazyn where id_cze = ") +
                   partId + QStringLiteral(" and ID_MGZ = ") + warehouseId)
            .toDouble();
    };
    TfmMag* frame = openTab(3);
    ASSERT_NE(frame, nullptr);
    core::SelectByComboId(frame->cbMag, QStringLiteral("1"));
    frame->cbMagSelect();
    // Adds one item as a user would. The handler for the item editor is ready before the code is
    // entered, because entering the code opens that editor.
    const auto item = [&](warehouse::TfrMagWz& e, const QString& quantity, const QString& code) {
        editor<warehouse::TfrMagWzPoz>([quantity](warehouse::TfrMagWzPoz& i) {
            i.xedCzeSztuk->setText(quantity);
            i.sbOK->click();
        });
        e.edKodKres->setText(code);
        // Emits the signal directly, as if Enter had been pressed in the field.
        e.edKodKres->returnPressed();
    };
    editor<warehouse::TfrMagWz>([&](warehouse::TfrMagWz& e) {
        // Picks the transfer kind. The query for 'MM-' after saving confirms that this button
        // stands for it.
        e.rgTypWzButtons->button(2)->click();
        core::SelectByComboId(e.cbMagazyn, target);
        item(e, QStringLiteral("2"), QStringLiteral("591"));
        item(e, QStringLiteral("3"), QStringLiteral("592"));
        e.sbOK->click();
    });
    frame->sbDodajWz->click();
    ASSERT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
    // This is the only MM- in the database, so its kind is enough to find it. The receipt is then
    // found through its link to the transfer.
    const QString transfer = one(QStringLiteral("select id_wz from WZ where typ_wz = 'MM-'"));
    const QString receipt =
        one(QStringLiteral("select id_pz from PZ where id_wzmm_pz = ") + transfer);
    // Of 10 pieces each, 2 of A and 3 of B moved: 8 and 7 stay, 2 and 3 arrive.
    EXPECT_EQ(stockOf(a, QStringLiteral("1")), 8.0);
    EXPECT_EQ(stockOf(a, target), 2.0);
    EXPECT_EQ(stockOf(b, QStringLiteral("1")), 7.0);
    EXPECT_EQ(stockOf(b, target), 3.0);

    // The MM+ opens from the receipts/issues tab (every part, every warehouse).
    core::SelectByComboId(frame->cbMag, QStringLiteral("-1"));
    frame->cbMagSelect();
    frame->pcMag->setCurrentIndex(7);
    frame->paPzWz->ChangeState();
    // Ticking the box is what lets rows of other parts into the unfolded list; the MM+ need not
    // belong to the current part.
    frame->ckPowiazane->click();
    frame->Ppz.query->FetchAll();
    ASSERT_TRUE(frame->Ppz.query->Locate(QStringLiteral("TYP_DOK"), QStringLiteral("MM+")));
    editor<warehouse::TfrMagPZ>([&](warehouse::TfrMagPZ& e) {
        EXPECT_EQ(e.Id, receipt);
        e.sbAnuluj->click();
    });
    frame->sbEdWzPz->click();

    // The MM- deleted in the issues tab: both warehouses' stock back, the MM+ gone.
    frame->pcMag->setCurrentIndex(3);
    frame->Wz.query->FetchAll();
    frame->Wz.grid->SelectAllRecords();
    // The transfer is the only issue document and so also the newest, which lets the delete
    // through.
    frame->sbUsunWz->click();
    EXPECT_EQ(count(QStringLiteral("PZ"), QStringLiteral("id_pz = ") + receipt), 0);
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 0);
    // Both parts are checked, so an item whose stock was not moved back would show up.
    for (const QString& p : {a, b}) {
        EXPECT_EQ(stockOf(p, QStringLiteral("1")), 10.0);
        EXPECT_EQ(stockOf(p, target), 0.0);
    }
}

// A document editor commits each write at once: after its cancel, as after its save, the
// tab and the stock list are read again, also with what another workstation received
// meanwhile.
TEST_F(IssuesTabTest, ASaveAndACancelReadTheTabAndTheStockAgain) {
    TfmMag* frame = openTab(3);
    ASSERT_NE(frame, nullptr);
    core::SelectByComboId(frame->cbMag, QStringLiteral("1"));
    frame->cbMagSelect();
    // Reads the figure from the tab's own stock list, not from the database, because the point is
    // whether the screen was brought up to date.
    const auto shownStock = [&] {
        zelmtest::WaitForLists();
        EXPECT_TRUE(frame->qMag->Locate(QStringLiteral("id_cze"), thePart));
        return frame->qMag->FieldText(QStringLiteral("stan")).toDouble();
    };
    ASSERT_EQ(shownStock(), 10.0);
    struct Case {
        const char* what;
        bool save;
        double stock;  // 10 here, 5 received elsewhere each time, 1 issued when saved
        int documents;
    };
    // The order matters, as stock carries over. Cancel: 10 + 5 received elsewhere = 15, the issued
    // piece being put back. Save: 15 + 5 - 1 = 19.
    for (const Case& c : {Case{"cancel", false, 15, 0}, Case{"save", true, 19, 1}}) {
        SCOPED_TRACE(c.what);
        editor<warehouse::TfrMagWz>([&](warehouse::TfrMagWz& e) {
            core::TStringMap line{{QStringLiteral("SZTUK_PWZ"), QStringLiteral("1")},
                                  {QStringLiteral("ID_CZE_PWZ"), thePart},
                                  {QStringLiteral("ID_MAS_PWZ"), QStringLiteral("0")},
                                  {QStringLiteral("ID_NAPPRZ_PWZ"), QStringLiteral("0")},
                                  {QStringLiteral("CZE_KOD_PWZ"), QStringLiteral("K")},
                                  {QStringLiteral("CZE_NAZWA_PWZ"), QStringLiteral("Część K")}};
            // Written under the id of the editor's document while the editor is open, so there is
            // a committed draw for the cancel to undo.
            ASSERT_EQ(warehouse::AddIssueItem(e.Id, line), 1);
            // The other workstation can write here only because the open editor holds no lock on
            // the database.
            platform::db::Connection other;
            other.open(home.file(QStringLiteral("db/maszyny.mdb")));
            other.execute(
                QStringLiteral("insert into PZ (data_pz, typ_pz, id_mgz_pz) values "
                               "('2024-05-02', 'PZ', 1)"));
            // lastInsertId ties the item to the receipt header inserted just before on the same
            // connection.
            other.execute(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, "
                                         "sztuk_ppz, cena_netto_ppz, stawka_vat_ppz) values "
                                         "(%1, %2, 5, 10, '23')")
                              .arg(other.lastInsertId())
                              .arg(thePart));
            e.edOdebral->setText(QStringLiteral("Nowak"));
            (c.save ? e.sbOK : e.sbAnuluj)->click();
        });
        frame->sbDodajWz->click();
        EXPECT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
        EXPECT_EQ(shownStock(), c.stock);
        frame->Wz.query->FetchAll();
        // No document is left after the cancel, and one after the save.
        EXPECT_EQ(frame->Wz.query->RecordCount(), c.documents);
    }
}

}  // namespace
}  // namespace warehouseguitest
