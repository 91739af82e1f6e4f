// Issuing parts: the RW generator over a record's reservations, the reservation list that
// opens it, and the issue item editor with its stock check.
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSysInfo>

#include "core/DataEvents.h"
#include "core/DocumentSession.h"
#include "framework/TxDataSet.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Query.h"
#include "platform/ui/FlatButton.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/uLogMagPz.h"
#include "warehouse/uMagStan.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufrListaRez.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrMagWz.h"
#include "warehouse/ufrMagWzPoz.h"

namespace warehouseguitest {
namespace {

using warehouse::TfrListaRez;
using warehouse::TfrMagGenRW;
using warehouse::TfrMagWzPoz;

// A repair and an inspection of one machine in a warehouse of their own, and an employee
// who reserves.
class IssueGeneratorTest : public WarehouseGuiTest {
protected:
    // The machine is inserted before the repair and the inspection because both rows store its id.
    // The person is there for the reservations, from which the generator takes its receiver.
    void SetUp() override {
        WarehouseGuiTest::SetUp();
        store = warehouse(QStringLiteral("Narzędziownia"));
        machine =
            id(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas) values ('M-7', "
                              "'Tokarka')"));
        repair = id(QStringLiteral("insert into NAPRAWY (id_mas_nap, koszt_rob_nap) values (%1, "
                                   "0)")
                        .arg(machine));
        inspection =
            id(QStringLiteral("insert into PRZEGLADY (ID_MAS_PRZ) values (%1)").arg(machine));
        person = id(QStringLiteral(
            "insert into PRACOWNICY (IMIE_PRA, NAZWISKO_PRA) values ('Jan', 'Kowalski')"));
    }
    // Kind "N" ties the reservation to the repair and another kind to the inspection; an empty
    // warehouse id means the fixture's own warehouse. reserve(a, 1, "P") thus holds one piece for
    // the inspection in "Narzędziownia". The row starts as not issued ("NIE").
    QString reserve(const QString& partId, double quantity, const QString& kind = "N",
                    const QString& warehouseId = QString()) {
        return id(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                                 "ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, WYDANE_REZ, ZRODLO_REZ, "
                                 "ID_OS_REZ) values ('%1', %2, %3, %4, %5, 0, 'NIE', 0, %6)")
                      .arg(kind, kind == QLatin1String("N") ? repair : inspection, partId,
                           warehouseId.isEmpty() ? store : warehouseId)
                      .arg(quantity)
                      .arg(person));
    }
    // Reservations and repairs are in the snapshot because moving a part flips its reservation's
    // wydane_rez and confirming may write the parts cost of the repair.
    QString dump() {
        return dumpTables({"WZ", "POZYCJE_WZ", "REZERWACJE", "POZYCJE_PZ", "NAPRAWY"});
    }
    // A query that is not open counts as having no rows, so an empty side of the dialog can be
    // checked without asking a closed query for its count.
    static int rows(TxDataSet* query) { return query->Active() ? query->RecordCount() : 0; }

    QString store, machine, repair, inspection, person;
};

// The first part has 5 pieces for a reservation of 2 and can be issued. The second has 1 for a
// reservation of 3 and cannot. Both are tried in one dialog, which is then cancelled with an item
// still on the RW.
TEST_F(IssueGeneratorTest, MovesReservationsBothWaysRenumbersAndCancelsToNothing) {
    const QString plenty = part(QStringLiteral("A"));
    const QString scarce = part(QStringLiteral("B"));
    receive(store, plenty, 5);
    receive(store, scarce, 1);
    const QString first = reserve(plenty, 2);
    const QString second = reserve(scarce, 3);
    // Another kind's reservation of the same number stays out of the dialog.
    reserve(plenty, 1, QStringLiteral("P"));
    const QString before = dump();
    const QDate next = platform::clock::Today().addMonths(1);
    // These steps are queued here and run when GenerateRwFromReservations, further down, opens its
    // dialog.
    dialogs.next([&](QDialog* d) {
        auto* g = qobject_cast<TfrMagGenRW*>(d);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->meUwagi->toPlainText(),
                  QStringLiteral("Na podstawie rezerwacji części dla naprawy nr ") + repair);
        EXPECT_EQ(g->edOdebral->text(), QStringLiteral("Kowalski Jan"));
        EXPECT_EQ(g->laNumer->text(), repair);
        EXPECT_EQ(rows(g->qCzesci), 2);
        // The button moves the current row, so the wanted reservation is located first.
        ASSERT_TRUE(g->qCzesci->Locate(QStringLiteral("id_rez"), first));
        g->sbPrawo->click();
        EXPECT_EQ(rows(g->qRw), 1);
        EXPECT_EQ(rows(g->qCzesci), 1);
        // The reservation is marked as issued at the moment it is moved, before any confirmation.
        // This is why the cancel at the end has to write it back.
        EXPECT_EQ(one("select wydane_rez from REZERWACJE where id_rez = " + first), "TAK");
        ASSERT_TRUE(g->qCzesci->Locate(QStringLiteral("id_rez"), second));
        // 3 pieces are wanted and 1 is in stock, so the move is refused and both lists keep the
        // single row they had.
        g->sbPrawo->click();
        EXPECT_TRUE(alertTexts().contains(QStringLiteral(
            "Stan magazynowy mniejszy niż liczba zarezerwowanych części! Wydanie niemożliwe!")));
        EXPECT_EQ(rows(g->qCzesci), 1);
        EXPECT_EQ(rows(g->qRw), 1);
        g->sbLewo->click();
        EXPECT_EQ(rows(g->qRw), 0);
        EXPECT_EQ(rows(g->qCzesci), 2);
        EXPECT_EQ(one("select wydane_rez from REZERWACJE where id_rez = " + first), "NIE");
        // The part is moved once more so that the renumbering and the cancel both meet an RW that
        // holds an item.
        ASSERT_TRUE(g->qCzesci->Locate(QStringLiteral("id_rez"), first));
        g->sbPrawo->click();
        g->dtpData->setDate(next);
        EXPECT_EQ(g->xedNumer->text(),
                  QStringLiteral("RW 1/%1/%2").arg(next.month()).arg(next.year()));
        alerts.clear();
        // The receiver was filled in from the reservation but the issuer was not, so the issuer is
        // what the confirmation misses. The refusal keeps the dialog open with its item.
        g->sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak osoby wystawiającej!")});
        EXPECT_TRUE(g->isVisible());
        EXPECT_EQ(rows(g->qRw), 1);
        g->sbAnuluj->click();
    });
    // Cancelled, it tells the open screens nothing.
    QStringList issued;
    // No receiver object is given, so nothing ends this connection by itself. It is closed by hand
    // before the list it writes to goes out of scope.
    const QMetaObject::Connection watch = QObject::connect(
        &core::DataEvents(), &core::DataEventHub::partsIssued,
        [&](const QString& id, const QString& kind) { issued << id + QLatin1Char('/') + kind; });
    EXPECT_EQ(warehouse::GenerateRwFromReservations(repair, "N", store, form.get()), 2);
    QObject::disconnect(watch);
    EXPECT_TRUE(issued.isEmpty());
    // The dialog had written a header, an item, a reservation flag and a lot's issued quantity. An
    // equal dump shows that the cancel undid them all.
    EXPECT_EQ(dump(), before);
}

TEST_F(IssueGeneratorTest, ConfirmedWithYesWritesTheDocumentAndThePartsCost) {
    const QString a = part(QStringLiteral("A"));
    const QString b = part(QStringLiteral("B"));
    receive(store, a, 5);
    receive(store, b, 5);
    reserve(a, 2);
    reserve(b, 1);
    QString document;
    dialogs.next([&](QDialog* d) {
        auto* g = qobject_cast<TfrMagGenRW*>(d);
        ASSERT_NE(g, nullptr);
        // The document has its id before it is confirmed. The id is copied here because the dialog
        // is out of reach once the call returns.
        document = g->DocumentId();
        alerts.clear();
        g->sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak pozycji w WZ")});
        // Two clicks with no search between them: after the first move the remaining reservation
        // becomes the current row, so the second click moves that one.
        g->sbPrawo->click();
        g->sbPrawo->click();
        EXPECT_EQ(rows(g->qRw), 2);
        g->edWystawil->setText(QStringLiteral("Nowak Anna"));
        g->edOdebral->clear();
        alerts.clear();
        g->sbOK->click();
        EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Brak osoby odbierającej!")});
        g->edOdebral->setText(QStringLiteral("O'Brien Tom"));
        alerts.clear();
        // The reply to the cost question is set before the click. The alerts were cleared just
        // above, so the question has to be the single thing said by a successful confirmation.
        answers = {core::AlertYes};
        g->sbOK->click();
        EXPECT_EQ(alertTexts(),
                  QStringList{QStringLiteral("Czy chcesz dodać koszt wydanych części do pola koszt "
                                             "części naprawy nr ") +
                              repair + QStringLiteral(" ?")});
    });
    // Confirmed, it tells the open screens whose reservations were issued.
    QStringList issued;
    const QMetaObject::Connection watch = QObject::connect(
        &core::DataEvents(), &core::DataEventHub::partsIssued,
        [&](const QString& id, const QString& kind) { issued << id + QLatin1Char('/') + kind; });
    EXPECT_EQ(warehouse::GenerateRwFromReservations(repair, "N", store, form.get()), 1);
    QObject::disconnect(watch);
    EXPECT_EQ(issued, QStringList{repair + QStringLiteral("/N")});
    // The last column is the target warehouse, which for an RW is the issuing warehouse itself.
    EXPECT_EQ(one("select typ_wz || '|' || wystawil_wz || '|' || odebral_wz || '|' || "
                  "id_mgzdoc_wz from WZ where id_wz = " +
                  document),
              "RW|Nowak Anna|O'Brien Tom|" + store);
    EXPECT_EQ(
        one("select count(*) from REZERWACJE where wydane_rez = 'TAK' and id_wz_rez = " + document),
        "2");
    // Both lots cost 10 a piece: 2 + 1 pieces.
    EXPECT_DOUBLE_EQ(
        one("select koszt_czesci_nap from NAPRAWY where id_nap = " + repair).toDouble(), 30.0);
}

// While the dialog is open its RW belongs to this workstation: another one (a data module of
// its own) may neither edit nor delete it, nor count it as the newest; either button ends
// the mark.
TEST_F(IssueGeneratorTest, TheGeneratedDocumentIsNobodyElsesUntilConfirmedOrCancelled) {
    warehouse::RegisterDocumentTitles();
    const QString a = part(QStringLiteral("A"));
    receive(store, a, 5);
    // This finished RW is made before the dialog's document and so has the lower id. It is there
    // to show that an older document cannot be deleted while a newer one is open.
    const QString finished =
        id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz, numer_wz) values "
                          "('2024-05-01', 'RW', %1, 'RW 1/5/2024')")
               .arg(store));
    core::TDMMaszyny other;
    other.DataModuleCreate();
    // The data module and the login are switched together, since the open-document mark is judged
    // by whose session asks. Each switch to the other workstation has to be followed by a switch
    // back before the dialog is used again.
    const auto as = [&](core::TDMMaszyny* module, const char* login) {
        core::DMMaszyny = module;
        core::UserSession().Login = QLatin1String(login);
    };
    // The cancelled pass comes first and leaves no document. The confirmed pass comes second, so
    // its RW is still there as the newest one for the final deletion.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        // Each pass needs a reservation of its own. The one from the cancelled pass also goes back
        // to the list, but a single click moves just one row.
        reserve(a, 1);
        QString document;
        dialogs.next([&](QDialog* d) {
            auto* g = qobject_cast<TfrMagGenRW*>(d);
            ASSERT_NE(g, nullptr);
            g->sbPrawo->click();
            document = g->DocumentId();
            // The mark is a row in DOKUMENTY_OTWARTE holding the table, the document's id and the
            // login. It is already there while the generator is open.
            EXPECT_EQ(one("select login_dot from DOKUMENTY_OTWARTE where tabela_dot = 'WZ' and "
                          "id_dot = " +
                          document),
                      QStringLiteral("ADMINISTRATOR"));
            as(&other, "MAGAZYNIER");
            alerts.clear();
            EXPECT_EQ(warehouse::DeleteIssue(document), 0);
            EXPECT_EQ(warehouse::DeleteIssue(finished), 0);
            // No editor steps are queued for this call, because the refusal has to come before an
            // editor is shown.
            warehouse::TfrMagWz::ExecuteEdit(document, nullptr);
            // Each names the open RW, also the delete of the older one that it stops.
            EXPECT_EQ(
                alertTexts(),
                QStringList(3, QStringLiteral("Dokument %1 jest otwarty do edycji na "
                                              "stanowisku %2 (ADMINISTRATOR).")
                                   .arg(one("select numer_wz from WZ where id_wz = " + document),
                                        QSysInfo::machineHostName())));
            as(dm.get(), "ADMINISTRATOR");
            // Both rows must still exist after the refused deletions: the open RW and the finished
            // one.
            EXPECT_EQ(count(QStringLiteral("WZ"),
                            QStringLiteral("id_wz in (%1, %2)").arg(document, finished)),
                      2);
            if (!confirm) {
                g->sbAnuluj->click();
                // This return leaves just the queued steps; the checks after the dialog still run
                // for the cancelled pass.
                return;
            }
            g->edWystawil->setText(QStringLiteral("Nowak Anna"));
            answers = {core::AlertNo};
            g->sbOK->click();
        });
        EXPECT_EQ(warehouse::GenerateRwFromReservations(repair, "N", store, form.get()),
                  confirm ? 1 : 2);
        // Confirmed or cancelled, no mark may stay behind, or the document would remain closed to
        // the other workstation.
        EXPECT_EQ(count(QStringLiteral("DOKUMENTY_OTWARTE"), QStringLiteral("1 = 1")), 0);
        EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("id_wz = ") + document),
                  confirm ? 1 : 0);
    }
    // Confirmed, it is the newest document and the other workstation may delete it.
    as(&other, "MAGAZYNIER");
    alerts.clear();
    const QString newest = one("select max(id_wz) from WZ");
    EXPECT_EQ(warehouse::DeleteIssue(newest), 1);
    EXPECT_TRUE(alerts.empty());
    // The global pointer goes back to the fixture's own module before the local one is destroyed
    // at the end of the test, so what runs afterwards does not use a dead object.
    as(dm.get(), "ADMINISTRATOR");
}

// A document that cannot be made, its header or its number refused, answers -1, shows no
// dialog and leaves nothing.
TEST_F(IssueGeneratorTest, ADocumentThatCannotBeMadeAnswersMinusOne) {
    reserve(part(QStringLiteral("A")), 1);
    // The first trigger stops the header itself; the second lets it in and stops the update that
    // follows, so the row already written has to be removed. Both answer -1, which a caller can
    // tell apart from the 2 of a cancelled dialog.
    for (const char* trigger : {"before insert on WZ", "before update on WZ"}) {
        SCOPED_TRACE(trigger);
        exec(QStringLiteral("create trigger test_refuse %1 begin select raise(abort, 'no'); end")
                 .arg(QLatin1String(trigger)));
        EXPECT_EQ(warehouse::GenerateRwFromReservations(repair, "N", store, form.get()), -1);
        EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 0);
        exec(QStringLiteral("drop trigger test_refuse"));
    }
    // One failure is told by an alert or by a message, depending on where it happens, so the two
    // lists are counted together: two failures, two notices.
    EXPECT_EQ(alertTexts().size() + messages.size(), 2);
}

TEST_F(IssueGeneratorTest, ReservationListChoosesTheRecordAndRefusesAnInactiveWarehouse) {
    const QString a = part(QStringLiteral("A"));
    const QString closed = warehouse(QStringLiteral("Stary"), false);
    reserve(a, 1);
    reserve(a, 1, QStringLiteral("P"));
    // Closed without a choice.
    dialogs.next([&](QDialog* d) {
        auto* list = qobject_cast<TfrListaRez*>(d);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->lblHeader->text(), QStringLiteral("Rezerwacje"));
        EXPECT_EQ(list->qMain->RecordCount(), 2);
        EXPECT_EQ(list->xcbSzukaj->currentText(), QStringLiteral("Kod Maszyny"));
        list->sbAnuluj->click();
    });
    // Record 0 asks for the reservations of all records, so the repair's and the inspection's rows
    // are both listed. Closing the list without a choice answers 1, unlike the refused choice
    // below, which answers 2.
    EXPECT_EQ(warehouse::IssueReservedParts(0, form.get()), 1);
    // One repair: its own rows of kind "N" only.
    exec("update REZERWACJE set id_mgz_rez = " + closed + " where typ_rez = 'N'");
    dialogs.next([&](QDialog* d) {
        auto* list = qobject_cast<TfrListaRez*>(d);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->lblHeader->text(), QStringLiteral("Rezerwacje dla naprawy nr ") + repair);
        ASSERT_EQ(list->qMain->RecordCount(), 1);
        EXPECT_EQ(list->qMain->FieldText(QStringLiteral("typ_rez")), QStringLiteral("N"));
        list->sbOK->click();
    });
    // No second dialog is queued, because the generator must not open for an inactive warehouse.
    // The count of WZ below confirms that no header was written either.
    EXPECT_EQ(warehouse::IssueReservedParts(repair.toInt(), form.get()), 2);
    EXPECT_TRUE(alertTexts().contains(QStringLiteral(
        " Nie można utworzyć dokumentu wydania. Rezerwacja dotyczy nieaktywnego magazynu!")));
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("1 = 1")), 0);
}

TEST_F(IssueGeneratorTest, RegisteredForTheRepairsAndInspectionsModules) {
    auto& services = core::ModuleServices().warehouse;
    // Other modules reach these functions through the shared table, so the test stops here if an
    // entry is not set, before anything is called through it.
    ASSERT_TRUE(services.IssueReservedParts);
    ASSERT_TRUE(services.GenerateRwFromReservations);
    const QString a = part(QStringLiteral("A"));
    receive(store, a, 2);
    reserve(a, 1, QStringLiteral("P"));
    QString shown;
    dialogs.next([&](QDialog* d) {
        // The class name is copied out and compared after the call, so a dialog that was never
        // shown also fails the test. Qt reports the name with its namespace.
        shown = QString::fromLatin1(d->metaObject()->className());
        auto* g = qobject_cast<TfrMagGenRW*>(d);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->meUwagi->toPlainText(),
                  QStringLiteral("Na podstawie rezerwacji części dla przeglądu nr ") + inspection);
        g->sbAnuluj->click();
    });
    EXPECT_EQ(services.GenerateRwFromReservations(inspection, "P", store, form.get()), 2);
    EXPECT_EQ(shown, QStringLiteral("warehouse::TfrMagGenRW"));
    // The next dialog is answered with 2 without looking inside it. The reservation list turns
    // that into the 1 it gives for no choice.
    dialogs.answer(2);
    EXPECT_EQ(services.IssueReservedParts(0), 1);
    EXPECT_FALSE(alertTexts().contains(QStringLiteral("Nie można wczytać modułu!")));
}

TEST_F(IssueGeneratorTest, TheIssuesTabIssuesAChosenRecordAndShowsTheNewDocument) {
    const QString a = part(QStringLiteral("A"));
    receive(store, a, 3);
    reserve(a, 2);
    form->WczytajModul(1400);
    // The cast both reaches the module's own controls and checks that the expected module was
    // loaded; for a different class it gives null.
    auto* frame = qobject_cast<warehouse::TfmMag*>(form->CurrentModule);
    ASSERT_NE(frame, nullptr);
    frame->pcMag->setCurrentIndex(3);
    // Two dialogs are queued in the order they open, first the reservation list and then the
    // generator. Both run inside the single click on sbRez below.
    dialogs.next([&](QDialog* d) {
        auto* list = qobject_cast<TfrListaRez*>(d);
        ASSERT_NE(list, nullptr);
        list->sbOK->click();
    });
    dialogs.next([&](QDialog* d) {
        auto* g = qobject_cast<TfrMagGenRW*>(d);
        ASSERT_NE(g, nullptr);
        g->sbPrawo->click();
        g->edWystawil->setText(QStringLiteral("Nowak Anna"));
        answers = {core::AlertNo};
        g->sbOK->click();
    });
    frame->sbRez->click();
    EXPECT_EQ(count(QStringLiteral("WZ"), QStringLiteral("typ_wz = 'RW'")), 1);
    // The tab is not refreshed by the test, so the one row shows that the tab reloaded its list
    // after the document was made.
    EXPECT_EQ(frame->Wz.query->RecordCount(), 1);
    // "Nie": the parts cost stays as it was.
    EXPECT_DOUBLE_EQ(
        one("select coalesce(koszt_czesci_nap, 0) from NAPRAWY where id_nap = " + repair)
            .toDouble(),
        0.0);
}

class IssueItemTest : public IssueGeneratorTest {
protected:
    // The base set-up comes first because the stock and the document both need its warehouse. The
    // document is inserted directly, without a number, as these tests are about its items alone.
    void SetUp() override {
        IssueGeneratorTest::SetUp();
        thePart = part(QStringLiteral("FL-1"), QString(), 10);
        exec("update CZESCI set JEDNOSTKA_CZE = 'szt' where id_cze = " + thePart);
        receive(store, thePart, 4);
        document = id(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz) values "
                                     "('2024-05-02', 'RW', %1)")
                          .arg(store));
    }
    QString thePart, document;
};

TEST_F(IssueItemTest, QuantityIsCheckedAgainstTheStockShown) {
    struct Case {
        const char* what;
        QString partId;  // "0": none chosen
        QString quantity;
        int kind;
        QString refusal;  // empty: saved
        bool asksMinimum;
    };
    // The order of the cases matters. The refused ones leave the stock at 4, then the MM- item
    // takes 1, so the last case's 3 is exactly what remains. Equal to the stock is allowed, while
    // 5 out of 4 is refused.
    const std::vector<Case> cases = {
        {"empty", "part", "", 0, "Nie wpisano ilości części!", false},
        {"no part", "0", "1", 0, "Proszę wybrać część", false},
        {"above stock", "part", "5", 0, "W magazynie jest 4 części!", false},
        {"zero", "part", "0", 0, "Ilość części powinna być większa 0!", false},
        {"MM- asks nothing", "part", "1", 2, "", false},
        {"equal to stock", "part", "3", 0, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        // The word "part" in the table stands for the fixture's part, whose id is known only after
        // the set-up; "0" is passed on as it is.
        const QString partId = c.partId == "part" ? thePart : c.partId;
        const int itemsBefore = count("POZYCJE_WZ", "1 = 1");
        editor<TfrMagWzPoz>([&](TfrMagWzPoz& e) {
            if (partId != "0") {
                EXPECT_EQ(e.edCzeKod->text(), QStringLiteral("FL-1"));
                EXPECT_EQ(e.laJednostka->text(), QStringLiteral("szt"));
                EXPECT_FALSE(e.ckDolicz->isEnabled());
                EXPECT_TRUE(e.ckDolicz->isChecked());
            }
            e.xedCzeSztuk->setText(c.quantity);
            e.sbOK->click();
            if (!c.refusal.isEmpty()) {
                EXPECT_TRUE(alertTexts().contains(c.refusal))
                    << alertTexts().join('|').toStdString();
                // A refusal has to leave the editor open with the typed quantity unchanged, so it
                // can be corrected. The test then cancels, which gives the answer 2 below.
                EXPECT_TRUE(e.isVisible());
                EXPECT_EQ(e.xedCzeSztuk->text(), c.quantity);
                e.sbAnuluj->click();
            }
        });
        EXPECT_EQ(TfrMagWzPoz::AddItem(document, partId, c.kind, form.get()),
                  c.refusal.isEmpty() ? 1 : 2);
        EXPECT_EQ(count("POZYCJE_WZ", "1 = 1"), itemsBefore + (c.refusal.isEmpty() ? 1 : 0));
        // Refusals are alerts too, so the kind is looked at to find out whether a question was
        // asked.
        bool asked = false;
        for (const auto& alert : alerts)
            asked = asked || alert.kind == core::AlertQuestion;
        EXPECT_EQ(asked, c.asksMinimum);
    }
    // 1 piece from the MM- case and 3 from the last one make 4, the whole lot. The refused cases
    // added nothing.
    EXPECT_EQ(one("select sum(sztuk_pwz) from POZYCJE_WZ"), "4");
}

TEST_F(IssueItemTest, RepairBringsItsMachineAndAnEditKeepsTheStoredCountFlag) {
    // This replaces the machine list with one that opens no window, fills in the id and code of
    // the fixture's machine and answers 1.
    core::ModuleServices().machines.MachineList = [&](core::TStringMap* params, QWidget*) {
        (*params)[QStringLiteral("ID_MAS")] = machine;
        (*params)[QStringLiteral("KOD_MAS")] = QStringLiteral("M-7");
        return 1;
    };
    editor<TfrMagWzPoz>([&](TfrMagWzPoz& e) {
        e.ShowLink(QStringLiteral("N"), repair);
        EXPECT_EQ(e.edNapPrz->text(), QStringLiteral("Naprawa nr ") + repair + " ");
        // The replaced list gives just an id and a code, so the name shown here has to be looked
        // up by the editor.
        EXPECT_EQ(e.edMas->text(), QStringLiteral("Tokarka"));
        e.xedCzeSztuk->setText("1");
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagWzPoz::AddItem(document, thePart, 0, form.get()), 1);
    EXPECT_EQ(one("select id_mas_pwz || '|' || typ_nap_pwz || '|' || id_napprz_pwz from "
                  "POZYCJE_WZ"),
              machine + "|N|" + repair);
    // An item without a machine (and so without a record to bring one) keeps its stored
    // flag when edited, and is saved with the part's current name.
    const QString item = one("select id_pwz from POZYCJE_WZ");
    // The row is put into a state where the flag is set although no machine is linked. An editor
    // that worked the flag out again from the missing machine would lose it on saving.
    exec(
        "update POZYCJE_WZ set id_mas_pwz = 0, typ_nap_pwz = '', id_napprz_pwz = 0, dolicz = 1 "
        "where id_pwz = " +
        item);
    // The part is renamed after the item was stored, so the old name in the item shows whether the
    // save took the current one.
    exec("update CZESCI set NAZWA_CZE = 'Filtr nowy' where id_cze = " + thePart);
    editor<TfrMagWzPoz>([&](TfrMagWzPoz& e) {
        EXPECT_FALSE(e.ckDolicz->isEnabled());
        // For this edit the quantity is locked and the part cannot be replaced, so confirming
        // changes nothing but what the save itself refreshes.
        EXPECT_FALSE(e.xedCzeSztuk->isEnabled());
        EXPECT_TRUE(e.sbSzukajCze->isHidden());
        e.sbOK->click();
    });
    EXPECT_EQ(TfrMagWzPoz::EditItem(item, 0, form.get()), 1);
    EXPECT_EQ(one("select count(*) from POZYCJE_WZ where dolicz <> 0 and id_pwz = " + item), "1");
    EXPECT_EQ(one("select cze_nazwa_pwz from POZYCJE_WZ where id_pwz = " + item), "Filtr nowy");
}

// Saving an item also updates the part's row in CZESCI, and the trigger refuses just that. The
// item and the lot's issued quantity have to be taken back with it.
TEST_F(IssueItemTest, AFailedStockRefreshWritesNothingEvenWhenConfirmedTwice) {
    exec(
        QStringLiteral("create trigger refuse_stock before update on CZESCI begin "
                       "select raise(abort, 'refused'); end"));
    editor<TfrMagWzPoz>([&](TfrMagWzPoz& e) {
        e.xedCzeSztuk->setText(QStringLiteral("1"));
        e.sbOK->click();
        // The second click checks that the first failure left nothing half done in the editor that
        // a repeated confirmation would then write.
        e.sbOK->click();
        // The count is taken before the cancel, so the failed saves themselves have to leave no
        // item; the cancel cannot hide one.
        EXPECT_EQ(count(QStringLiteral("POZYCJE_WZ"), QStringLiteral("1 = 1")), 0);
        e.sbAnuluj->click();
    });
    EXPECT_EQ(TfrMagWzPoz::AddItem(document, thePart, 0, form.get()), 2);
    EXPECT_EQ(count(QStringLiteral("POZYCJE_WZ"), QStringLiteral("1 = 1")), 0);
    // No lot may show an issued quantity. A null counts as zero, since a lot that was not touched
    // may hold no value.
    EXPECT_EQ(one("select count(*) from POZYCJE_PZ where coalesce(wydano_ppz, 0) <> 0"), "0");
}

}  // namespace
}  // namespace warehouseguitest
