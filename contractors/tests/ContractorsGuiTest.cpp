/*
 * Drives the contractor windows through their buttons over a test database: the pick list, the
 * module with its machine and rental tabs, the editor and the letter form. SetUp adds one
 * contractor of each type for every test and replaces printing and machine choice with recorders.
 * Modal dialogs are scripted in advance: a test queues a function, then clicks the button that
 * opens the dialog, and the function runs inside that click. Results are checked in the lists
 * shown, the alerts recorded and the tables. Lists read their rows in the background, so codes()
 * and locate() wait for them before they look.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <deque>

#include "contractors/tests/ContractorsShellTest.h"
#include "contractors/ufmKntLst.h"
#include "contractors/ufmKntMain.h"
#include "contractors/ufrKntEdc.h"
#include "contractors/ufrKntMail.h"
#include "core/DatabaseBusy.h"
#include "core/MainFormServices.h"
#include "core/uLogApp.h"
#include "framework/TFrozenConditionsPanel.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "framework/uSlowniki.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/db/BusyFailures.h"
#include "platform/files/IniFile.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/ReportDocument.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/GradientPanel.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/ListReads.h"

namespace contractorsguitest {
namespace {

using contractors::TfmKntLst;
using contractors::TfmKntMain;
using contractors::TfrKntEdc;
using contractors::TfrKntMail;

// The replaced services capture this, so what they record and what they answer are members, new
// for each test because googletest builds a new fixture object every time.
class ContractorsGuiTest : public contractorstest::ContractorsShellTest {
protected:
    void SetUp() override {
        ContractorsShellTest::SetUp();
        setUpShell(QStringLiteral("T1"));
        // The document is copied into previews instead of being shown, so a test can look at its
        // pages after the window that made it is gone.
        core::PrintServices().Preview = [this](const platform::report::Document& d, QWidget*) {
            previews.push_back(d);
        };
        // The machine list answers the queued machine ids, then closes without a choice.
        core::ModuleServices().machines.MachineList = [this](core::TStringMap* map, QWidget*) {
            // The request is noted before the map is cleared for the answer, in the form
            // FILTR|title; linking a machine leaves "M| MASZYNY ".
            machineListAsked << core::PeekMapValue(map, QStringLiteral("FILTR")) +
                                    QLatin1Char('|') +
                                    core::PeekMapValue(map, QStringLiteral("_@TITLE#"));
            if (machineAnswers.empty())
                return 0;
            map->clear();
            (*map)[QStringLiteral("ID_MAS")] = machineAnswers.front();
            machineAnswers.pop_front();
            return 1;
        };
        // Takes from the same queue as MachineList, so one queued id serves whichever of the two
        // is asked first. The answer is a pair: the id and OK, or an empty id and CANCEL when the
        // queue is empty.
        core::ModuleServices().machines.MachinePicker = [this](QWidget*) {
            if (machineAnswers.empty())
                return QStringList{QString(), QStringLiteral("CANCEL")};
            const QString id = machineAnswers.front();
            machineAnswers.pop_front();
            return QStringList{id, QStringLiteral("OK")};
        };
        // One contractor of each type, named after its letter.
        producer = contractor(QStringLiteral("P-1"), QStringLiteral("Producent Sp."), "PRO");
        service = contractor(QStringLiteral("S-1"), QStringLiteral("Serwis Sp."), "SER");
        seller = contractor(QStringLiteral("D-1"), QStringLiteral("Sklep Sp."), "DOS");
        inspector = contractor(QStringLiteral("U-1"), QStringLiteral("UDT Oddział"), "UDT");
        distributor = contractor(QStringLiteral("Y-1"), QStringLiteral("Dystrybucja"), "DYS");
        insurer = contractor(QStringLiteral("B-1"), QStringLiteral("Ubezpieczenia"), "UB");
        leasing = contractor(QStringLiteral("L-1"), QStringLiteral("Leasing SA"), "FRL");
        lathe =
            exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('T-1', "
                                "'Tokarka')"));
    }
    // A contractor with one type flag (the column's middle part) set.
    qint64 contractor(const QString& code, const QString& name, const char* type) {
        // The three-argument arg() fills all places in one pass, and %1 serves both the code and
        // the address: P-1 with PRO gives biuro@P-1.pl and typ_pro_knt = -1, the stored form of a
        // set flag. The column name is built from type, so type must be one the table has.
        return exec(QStringLiteral("insert into kontrahenci (kod_knt, nazwa_knt, email_knt, "
                                   "osoba_knt, typ_%3_knt) values ('%1', '%2', 'biuro@%1.pl', "
                                   "'Jan Nowak', -1)")
                        .arg(code, name, QString::fromLatin1(type).toLower()));
    }
    int count(const QString& table, const QString& where) {
        return one(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") +
                   where)
            .toInt();
    }
    // The codes listed, once every list has read its rows.
    static QStringList codes(const TxfmLst* list) {
        zelmtest::WaitForLists();
        // Record numbers run from 1 to RecordCount() inclusive. The codes are sorted afterwards so
        // that expectations do not hang on the grid's order; the bracket of (brak) sorts before
        // letters.
        QStringList listed;
        for (int recNo = 1; recNo <= list->dbMain->RecordCount(); ++recNo)
            listed << list->dbMain->FieldText(recNo, QStringLiteral("kod_knt"));
        listed.sort();
        return listed;
    }
    TfmKntMain* openModule() {
        form->WczytajModul(1600);
        auto* frame = qobject_cast<TfmKntMain*>(form->CurrentModule);
        // EXPECT is used since a fatal ASSERT cannot stand in a function that returns a value; the
        // callers assert on null themselves.
        EXPECT_NE(frame, nullptr);
        return frame;
    }
    // Makes the contractor current, once his list is read, and waits for his details' lists.
    static void locate(TxfmLst* list, qint64 id) {
        // There are two waits: the row can only be found once the list has been read, and moving
        // to it starts the reading of the detail tabs. The ASSERT leaves only this helper, so the
        // test itself goes on after a failure.
        zelmtest::WaitForLists();
        ASSERT_TRUE(list->qMain->Locate(QStringLiteral("id_knt"), QString::number(id)));
        zelmtest::WaitForLists();
    }
    void editor(const std::function<void(TfrKntEdc&)>& script) {
        // Only queues the script; it runs when the next dialog opens, so editor() must come before
        // the click. The script is copied, but what a test's lambda captures by reference must
        // live until that click returns.
        dialogs.next([script](QDialog* d) {
            auto* e = qobject_cast<TfrKntEdc*>(d);
            ASSERT_NE(e, nullptr);
            script(*e);
        });
    }
    // The next pick list chooses the contractor (its row made current first).
    void choose(qint64 id) {
        // id is captured by value because the function runs after choose() has returned. Nested
        // use works too: the letter test calls this from within a dialog's own script.
        dialogs.next([id](QDialog* d) {
            auto* pick = qobject_cast<TxfrListaWyboru*>(d);
            ASSERT_NE(pick, nullptr);
            ASSERT_TRUE(pick->List->qMain->Locate(QStringLiteral("id_knt"), QString::number(id)));
            pick->sbOK->click();
        });
    }

    std::vector<platform::report::Document> previews;
    std::deque<QString> machineAnswers;
    QStringList machineListAsked;
    qint64 producer = 0, service = 0, seller = 0, inspector = 0, distributor = 0, insurer = 0,
           leasing = 0, lathe = 0;
};

TEST_F(ContractorsGuiTest, PickListTicksTheTypesOfFiltrAndListsTheReservedRow) {
    // One letter stands for each type: B insurer, Y distributor, P producer, U inspector, D
    // seller. A letter with no type, the x, is passed over, and no letters at all means no
    // narrowing.
    const struct {
        const char* filter;
        QStringList expected;
    } cases[] = {
        // The reserved row carries every type.
        {"B", {"(brak)", "B-1"}},
        {"Y", {"(brak)", "Y-1"}},
        {"PU", {"(brak)", "P-1", "U-1"}},
        {"xD", {"(brak)", "D-1"}},
        {"", {"(brak)", "B-1", "D-1", "L-1", "P-1", "S-1", "U-1", "Y-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        core::TStringMap map{{QStringLiteral("FILTR"), QString::fromLatin1(c.filter)}};
        QWidget owner;
        TfmKntLst* list = Interface::FrameSimple<TfmKntLst>(&map, &owner);
        EXPECT_EQ(codes(list), c.expected);
        // None of these filters names leasing, so its box must start clear; L-1 shows up just
        // where nothing narrows the list.
        EXPECT_FALSE(list->ckFrl->isChecked());
    }
    QWidget owner;
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("BP")}};
    TfmKntLst* list = Interface::FrameSimple<TfmKntLst>(&map, &owner);
    // The conditions do not follow the order of the letters: BP yields PRO before UB. A box ticked
    // later joins with OR, so L-1 is added to the rows rather than replacing them.
    EXPECT_EQ(list->TypeCondition(), QStringLiteral("(TYP_PRO_KNT = True OR TYP_UB_KNT = True)"));
    list->ckFrl->click();
    EXPECT_EQ(codes(list), (QStringList{"(brak)", "B-1", "L-1", "P-1"}));
}

TEST_F(ContractorsGuiTest, PickContractorAnswersTheChosenRowNarrowedByFiltr) {
    dialogs.next([this](QDialog* d) {
        auto* pick = qobject_cast<TxfrListaWyboru*>(d);
        ASSERT_NE(pick, nullptr);
        EXPECT_EQ(codes(pick->List), (QStringList{"(brak)", "U-1"}));
        ASSERT_TRUE(
            pick->List->qMain->Locate(QStringLiteral("id_knt"), QString::number(inspector)));
        pick->sbOK->click();
    });
    core::TStringMap map{{QStringLiteral("FILTR"), QStringLiteral("U")}};
    ASSERT_EQ(PickContractor(&map, form.get()), 1);
    // The map that carried FILTR in brings the chosen row out, under column names in capitals.
    EXPECT_EQ(core::PeekMapValue(&map, QStringLiteral("ID_KNT")), QString::number(inspector));
    EXPECT_EQ(core::PeekMapValue(&map, QStringLiteral("NAZWA_KNT")), QStringLiteral("UDT Oddział"));
    EXPECT_EQ(core::PeekMapValue(&map, QStringLiteral("EMAIL_KNT")),
              QStringLiteral("biuro@U-1.pl"));
}

TEST_F(ContractorsGuiTest, ModuleHidesTheReservedRowAndFiltersByType) {
    TfmKntMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(codes(frame), (QStringList{"B-1", "D-1", "L-1", "P-1", "S-1", "U-1", "Y-1"}));
    frame->ckUb->click();
    EXPECT_EQ(codes(frame), QStringList{"B-1"});
    frame->ckFrl->click();
    EXPECT_EQ(codes(frame), (QStringList{"B-1", "L-1"}));
    frame->ckUb->click();
    frame->ckFrl->click();
    // With no box ticked there is no type condition, so all seven return rather than none.
    EXPECT_EQ(codes(frame).size(), 7);

    // Two frozen searches; removing the second leaves the first in force.
    auto freeze = [frame](const QString& field, const QString& text) {
        // The column is found by the item's data, not by the caption shown. Dodaj then freezes the
        // current field and text, so both must be set before it.
        frame->cbFiltr->setCurrentIndex(frame->cbFiltr->findData(field));
        frame->edFiltr->setText(text);
        frame->paMrozenieFiltracji->tbMF_Dodaj->click();
    };
    freeze(QStringLiteral("nazwa_knt"), QStringLiteral("s"));
    // The search matches the start of the text and ignores case: s finds Sklep Sp. and Serwis Sp.,
    // but not Producent Sp. or Leasing SA, which hold an s further on.
    EXPECT_EQ(codes(frame), (QStringList{"D-1", "S-1"}));
    freeze(QStringLiteral("kod_knt"), QStringLiteral("d"));
    // Frozen searches join with AND: of D-1 and S-1 only D-1 has a code starting with d.
    EXPECT_EQ(codes(frame), QStringList{"D-1"});
    QListWidget* frozen = frame->paMrozenieFiltracji->lstMF_Warunki;
    ASSERT_EQ(frozen->count(), 2);
    // Rows count from 0, so 1 is the second search, on the code; the search on the name must
    // survive its removal.
    frozen->setCurrentRow(1);
    frame->paMrozenieFiltracji->tbMF_Usun->click();
    EXPECT_EQ(frozen->count(), 1);
    EXPECT_EQ(codes(frame), (QStringList{"D-1", "S-1"}));
    frame->paMrozenieFiltracji->tbMF_Czysc->click();
    EXPECT_EQ(codes(frame).size(), 7);
}

TEST_F(ContractorsGuiTest, EditorChecksTheCodeAndStoresSevenTypesForANewContractor) {
    exec(QStringLiteral("insert into kontrahenci (kod_knt, nazwa_knt) values ('ABC', 'Abc')"));
    // SQLite's built-in case functions fold only ASCII letters, so a Polish code is needed to show
    // that ŁÓDŹ and łódź count as the same.
    exec(QStringLiteral("insert into kontrahenci (kod_knt, nazwa_knt) values ('ŁÓDŹ', 'Łódź')"));
    TfmKntMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    QStringList refused;
    // This runs inside sbDodaj->click() below. A refused OK leaves the editor open, which lets one
    // script go through four refusals before the save that succeeds.
    editor([&](TfrKntEdc& e) {
        EXPECT_EQ(e.paTitle->caption().trimmed(), QStringLiteral("NOWY KONTRAHENT"));
        for (QCheckBox* box : {e.ckProducent, e.ckSprzedawca, e.ckSerwisant, e.ckUdt, e.ckDys,
                               e.ckUb, e.ckFirmaLeasing})
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        // The shared key filter drops # ' * [ ^ in the edit boxes and in the memo.
        typeText(e.edKod, QStringLiteral("K#1*"));
        EXPECT_EQ(e.edKod->text(), QStringLiteral("K1"));
        typeText(e.memoOpis, QStringLiteral("x'y[^"));
        EXPECT_EQ(e.memoOpis->toPlainText(), QStringLiteral("xy"));
        // In turn: no code, then ABC once trimmed and with case ignored, then ŁÓDŹ with case
        // ignored. Each OK adds one alert.
        for (const QString& code : {QString(), QStringLiteral(" abc "), QStringLiteral("łódź")}) {
            e.edKod->setText(code);
            e.sbOK->click();
        }
        e.edKod->setText(QStringLiteral("NEW"));
        e.sbOK->click();
        refused = alertTexts();
        e.editNazwa->setText(QStringLiteral("Nowa firma"));
        e.editEmail->setText(QStringLiteral("nowa@firma.pl"));
        e.sbOK->click();
    });
    frame->sbDodaj->click();
    EXPECT_EQ(refused, (QStringList{QStringLiteral("Brak kodu kontrahenta!"),
                                    QStringLiteral("Kontrahent o takim kodzie już istnieje!"),
                                    QStringLiteral("Kontrahent o takim kodzie już istnieje!"),
                                    QStringLiteral("Brak nazwy kontrahenta!")}));
    // one() answers the text <no row> when nothing matches, so the comparison below tells whether
    // the row was saved. It is fatal because the id is spliced into the next statement.
    const QString id = one(QStringLiteral("select id_knt from kontrahenci where kod_knt = 'NEW'"));
    ASSERT_NE(id, QStringLiteral("<no row>"));
    EXPECT_EQ(count(QStringLiteral("kontrahenci"),
                    QStringLiteral("id_knt = ") + id +
                        QStringLiteral(" and typ_pro_knt = -1 and typ_ser_knt = -1 and typ_dos_knt "
                                       "= -1 and typ_udt_knt = -1 and typ_dys_knt = -1 and "
                                       "typ_ub_knt = -1 and typ_frl_knt = -1")),
              1);
    // The list found the new contractor.
    EXPECT_EQ(frame->qMain->FieldText(QStringLiteral("id_knt")), id);

    // Editing keeps the own code; the flags shown are the stored ones.
    locate(frame, insurer);
    // Clears the four refusals, so that the empty check below speaks for the edit alone.
    alerts.clear();
    editor([&](TfrKntEdc& e) {
        EXPECT_EQ(e.paTitle->caption().trimmed(), QStringLiteral("EDYCJA KONTRAHENTA"));
        EXPECT_TRUE(e.ckUb->isChecked());
        EXPECT_FALSE(e.ckProducent->isChecked());
        // Trimmed and with case ignored this is B-1, the contractor's own code, which the
        // duplicate check must not count against it.
        e.edKod->setText(QStringLiteral(" b-1"));
        e.editAdres->setText(QStringLiteral("ul. Polna 1"));
        e.sbOK->click();
    });
    // A double click on the row edits it.
    emit frame->dbMain->OnDblClick();
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(one(QStringLiteral("select adres_knt from kontrahenci where id_knt = ") +
                  QString::number(insurer)),
              QStringLiteral("ul. Polna 1"));
}

TEST_F(ContractorsGuiTest, DeleteSparesTheReservedRowAndContractorsInUse) {
    // fk_knt is the reference that blocks the delete of the producer further down.
    exec(QStringLiteral(
             "insert into maszyny (kod_mas, nazwa_mas, fk_knt) values ('M-9', 'Prasa', ") +
         QString::number(producer) + QStringLiteral(")"));
    QWidget owner;
    TfmKntLst* list = Interface::FrameSimple<TfmKntLst>(nullptr, &owner);
    // The reserved row: nothing happens and nothing more is said.
    locate(list, 1);
    list->sbUsun->click();
    // The question is still asked and, with no answer queued, taken as yes; the row stays
    // nevertheless.
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Czy usunąć wybranego kontrahenta?")});
    EXPECT_EQ(count(QStringLiteral("kontrahenci"), QStringLiteral("id_knt = 1")), 1);

    // Named by a machine: the message, the row stays.
    alerts.clear();
    locate(list, producer);
    list->sbUsun->click();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, QStringLiteral("Nie można usunąć kontrahenta. Kontrahent powiązany "
                                             "z innymi rekordami w bazie."));
    EXPECT_EQ(count(QStringLiteral("kontrahenci"),
                    QStringLiteral("id_knt = ") + QString::number(producer)),
              1);
    EXPECT_TRUE(codes(list).contains(QStringLiteral("P-1")));

    // "Nie" keeps it; "Tak" deletes a free one.
    locate(list, seller);
    // The one queued answer, 0 for no, is used up by the first click; the second click finds none
    // and goes ahead as yes.
    answers = {0};
    list->sbUsun->click();
    EXPECT_TRUE(codes(list).contains(QStringLiteral("D-1")));
    list->sbUsun->click();
    EXPECT_FALSE(codes(list).contains(QStringLiteral("D-1")));
    EXPECT_EQ(
        count(QStringLiteral("kontrahenci"), QStringLiteral("id_knt = ") + QString::number(seller)),
        0);

    // Without right "T" nothing is asked.
    form->RightsText = QStringLiteral("1");
    alerts.clear();
    locate(list, service);
    list->sbUsun->click();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].text, QStringLiteral("Czy usunąć wybranego kontrahenta?"));
    EXPECT_EQ(count(QStringLiteral("kontrahenci"),
                    QStringLiteral("id_knt = ") + QString::number(service)),
              1);
}

// A delete refused under another workstation's lock leaves the list saying that it was not
// read; once the lock is gone the list's own ways of reading read it again: Enter in its
// search box, a type box, "Pokaż Wszystko".
TEST_F(ContractorsGuiTest, AListNotReadAfterARefusedDeleteIsReadAgainByItsOwnSearchAndRefresh) {
    TfmKntMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    const int listed = frame->qMain->RecordCount();
    platform::db::Connection other;
    // LockedFault gets other by reference to act as the second workstation, so other has to
    // outlive locked and is declared first.
    const zelmtest::DatabaseFault locked =
        zelmtest::LockedFault(db(), other, home.file(QStringLiteral("db/maszyny.mdb")));
    const std::pair<const char*, std::function<void()>> rereads[] = {
        {"Enter in the search box",
         [frame] {
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(frame->edFiltr, &enter);
         }},
        {"a type box", [frame] { frame->ckFrl->click(); }},
        {"Pokaż Wszystko", [frame] { frame->sbPokazWszystko->click(); }},
    };
    for (const auto& [what, reread] : rereads) {
        SCOPED_TRACE(what);
        // The row is located before the lock is set, for locating needs a list that can be read.
        // The lock is lifted right after the click and before the checks, so a failed ASSERT does
        // not leave it in place.
        locate(frame, seller);
        locked.fault();
        platform::db::forgetBusyWait();
        alerts.clear();
        messages.clear();
        frame->sbUsun->click();
        locked.cure();
        ASSERT_EQ(alertTexts(), QStringList({QStringLiteral("Czy usunąć wybranego kontrahenta?"),
                                             core::DatabaseBusyMessage}));
        // The busy sentence alone tells it: no statement in a box.
        EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
        EXPECT_TRUE(errorBoxes.isEmpty()) << errorBoxes.join(" / ").toStdString();
        ASSERT_TRUE(frame->qMain->NotRead());
        EXPECT_EQ(frame->dbMain->Notice(), TxDataSet::NotReadNotice());

        platform::db::forgetBusyWait();
        reread();
        EXPECT_FALSE(frame->qMain->NotRead());
        EXPECT_TRUE(frame->dbMain->Notice().isEmpty());
        EXPECT_EQ(alerts.size(), 2u);
        // The type box pass leaves leasing ticked, which narrows the list to L-1; it is cleared
        // before the count is compared with the full one.
        if (frame->ckFrl->isChecked())
            frame->ckFrl->click();
        EXPECT_EQ(frame->qMain->RecordCount(), listed);
        EXPECT_TRUE(codes(frame).contains(QStringLiteral("D-1")));
    }
    // Over a list read whole Enter reads nothing again.
    int opens = 0;
    QObject::connect(frame->qMain, &TxDataSet::AfterOpen, frame, [&opens] { ++opens; });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so a reading started directly by it would
    // already be counted below.
    QApplication::sendEvent(frame->edFiltr, &enter);
    EXPECT_EQ(opens, 0);
}

TEST_F(ContractorsGuiTest, MachinesTabLinksAMachineOnceAndUnlinksIt) {
    TfmKntMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    locate(frame, service);
    // The same machine is queued twice, once for each click on sbDodajMas: the first makes the
    // link, the second must meet the duplicate.
    machineAnswers = {QString::number(lathe), QString::number(lathe)};
    frame->sbDodajMas->click();
    EXPECT_EQ(machineListAsked, QStringList{QStringLiteral("M| MASZYNY ")});
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->dbMas->RecordCount(), 1);
    EXPECT_EQ(frame->qMas->FieldText(QStringLiteral("kod_mas")), QStringLiteral("T-1"));
    frame->sbDodajMas->click();
    EXPECT_EQ(alertTexts(),
              QStringList{QStringLiteral(" Powiązanie maszyny z kontrahentem już istnieje !")});
    EXPECT_EQ(
        count(QStringLiteral("knt2mas"), QStringLiteral("id_mas_k2m = ") + QString::number(lathe)),
        1);
    // Another contractor has no links; the tab follows the list.
    locate(frame, producer);
    EXPECT_EQ(frame->dbMas->RecordCount(), 0);
    // An id text that is not a plain number is answered with -2 and makes no link.
    EXPECT_EQ(frame->LinkMachine(QString::number(lathe), QStringLiteral("1 or 1=1")), -2);
    locate(frame, service);
    EXPECT_EQ(frame->dbMas->RecordCount(), 1);

    alerts.clear();
    answers = {0};
    frame->sbUsunMas->click();
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->dbMas->RecordCount(), 1);
    frame->sbUsunMas->click();
    EXPECT_EQ(alertTexts(), (QStringList{QStringLiteral("Czy usunąć wybraną pozycję?"),
                                         QStringLiteral("Czy usunąć wybraną pozycję?")}));
    zelmtest::WaitForLists();
    EXPECT_EQ(frame->dbMas->RecordCount(), 0);
    EXPECT_EQ(count(QStringLiteral("knt2mas"), QStringLiteral("1 = 1")), 0);
}

TEST_F(ContractorsGuiTest, RentalsTabShowsTheContractorsOpenRentalsUntilUnticked) {
    const qint64 drill = exec(
        QStringLiteral("insert into maszyny (kod_mas, nazwa_mas) values ('W-1', 'Wiertarka')"));
    // An issue is a W row with id_wyp_wyp 1; it counts as open until a Z row names its id in
    // id_wyp_wyp.
    auto issue = [&](qint64 machine, qint64 to) {
        return exec(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_knt_wyp, "
                                   "data_wyd_wyp, data_zwr_wyp, id_wyp_wyp) values ('W', %1, %2, "
                                   "'2024-03-01', '2024-03-10', 1)")
                        .arg(machine)
                        .arg(to));
    };
    // The lathe goes to the service and comes back, then goes to the producer, while the drill
    // stays with the service. So the service has one open rental out of two.
    const qint64 returned = issue(lathe, service);
    exec(QStringLiteral("insert into wypozyczenia (typ_wyp, id_mas_wyp, id_knt_wyp, data_zwr_wyp, "
                        "id_wyp_wyp) values ('Z', %1, %2, '2024-03-08', %3)")
             .arg(lathe)
             .arg(service)
             .arg(returned));
    issue(drill, service);
    issue(lathe, producer);
    TfmKntMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    locate(frame, service);
    EXPECT_TRUE(frame->cbNiezwrocone->isChecked());
    ASSERT_EQ(frame->dbWyp->RecordCount(), 1);
    EXPECT_EQ(frame->qWyp->FieldText(QStringLiteral("kod_mas")), QStringLiteral("W-1"));
    frame->cbNiezwrocone->click();
    zelmtest::WaitForLists();
    // Two, though three rows name the service: the Z row closes an issue and is not listed as a
    // rental.
    EXPECT_EQ(frame->dbWyp->RecordCount(), 2);
    locate(frame, producer);
    EXPECT_EQ(frame->dbWyp->RecordCount(), 1);
    locate(frame, insurer);
    EXPECT_EQ(frame->dbWyp->RecordCount(), 0);
}

TEST_F(ContractorsGuiTest, ModulePrintsAndExportsTheList) {
    std::vector<core::GridReportRequest> requests;
    core::PrintServices().AskReportOptions = [](core::ReportOptionsDialogData&, QWidget*) {
        return true;
    };
    // An empty document is enough here: the test only needs to see which grid and kind were asked
    // for, and that the result reaches Preview.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest& request) {
        requests.push_back(request);
        return platform::report::Document();
    };
    QStringList exported;
    core::PrintServices().ExportGridTable = [&](platform::grid::TGridBase& grid,
                                                const QString& file, const QString& name) {
        exported << QFileInfo(file).fileName() + QLatin1Char('|') + name + QLatin1Char('|') +
                        QString::number(grid.RecordCount());
        return std::optional<QStringList>(QStringList());
    };
    TfmKntMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    frame->sbDrukujMaszyny->click();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].grid, frame->dbMain);
    EXPECT_EQ(requests[0].kind, 0);
    EXPECT_EQ(previews.size(), 1u);

    const QString path = home.file(QStringLiteral("kontrahenci.xlsx"));
    dialogs.next([path](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(QFileInfo(path).absolutePath());
        // fileNameEdit is the object name inside Qt's own file dialog; a native dialog has no such
        // child, so this script needs the Qt one.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QFileInfo(path).fileName());
        // accept() is protected in QFileDialog but public in QDialog; the call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    frame->sbExcel->click();
    EXPECT_EQ(exported, QStringList{QStringLiteral("kontrahenci.xlsx|qKontrahenci|7")});

    frame->sbWyslijUwagi->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(opened[0].startsWith(QStringLiteral("mailto:")));
}

TEST_F(ContractorsGuiTest, MachineBlockWritesFilledValuesKindWordsAndFeatures) {
    const qint64 group = exec(QStringLiteral(
        "insert into grupa (nazwa_gru, cecha1_gru, cecha2_gru, cecha3_gru) values ('PRASY', "
        "'Moc', 'Masa', 'Nacisk')"));
    // The group names three features and the line fills just the third, so Moc and Masa must be
    // left out. Kind 2 gives the words linie produkcyjne.
    const qint64 line = exec(QStringLiteral("insert into maszyny (kod_mas, nazwa_mas, rodzaj_mas, "
                                            "id_gru_mas, cecha3_mas, data_odbioru_mas) values "
                                            "('LP-1', 'Linia', 2, %1, '100 t', '2024-02-01')")
                                 .arg(group));
    QStringList lines{QStringLiteral("przed")};
    TfrKntMail::MachineDataLines(lines, QString::number(line));
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("przed"), QStringLiteral("Nazwa maszyny: Linia"),
                           QStringLiteral("Typ maszyny: linie produkcyjne"),
                           QStringLiteral("Kod maszyny: LP-1"),
                           QStringLiteral("Data odbioru: 2024-02-01"),
                           QStringLiteral("Cechy maszyny:"), QStringLiteral("Nacisk:100 t")}));
    const struct {
        const char* kind;
        const char* word;
    } kinds[] = {{"0", "maszyny"}, {"1", "osprzęt"}, {"3", "narzędzia"}, {"7", "maszyny"}};
    for (const auto& k : kinds) {
        db().execute(QStringLiteral("update maszyny set rodzaj_mas = ") + QLatin1String(k.kind) +
                     QStringLiteral(" where id_mas = ") + QString::number(line));
        QStringList block;
        TfrKntMail::MachineDataLines(block, QString::number(line));
        // value(1) gives an empty text for a missing line, where [1] would be out of bounds. Kind
        // 7 has no word of its own and falls back to that of 0.
        EXPECT_EQ(block.value(1), QStringLiteral("Typ maszyny: ") + QString::fromUtf8(k.word));
    }
    // A negative kind drops the line altogether instead of falling back as 7 does.
    db().execute(QStringLiteral("update maszyny set rodzaj_mas = -1 where id_mas = ") +
                 QString::number(line));
    QStringList negative;
    TfrKntMail::MachineDataLines(negative, QString::number(line));
    EXPECT_FALSE(negative.join('|').contains(QStringLiteral("Typ maszyny")));
    QStringList none;
    TfrKntMail::MachineDataLines(none, QStringLiteral("0 or 1=1"));
    EXPECT_TRUE(none.isEmpty());
}

TEST_F(ContractorsGuiTest, LetterSenderIsCutBeforeALineThatDoesNotFit) {
    platform::files::TIniFile ini(home.file(QStringLiteral("data/zelm.ini")));
    // The name has 94 characters and the street 99. With four line breaks, 94 + 99 + 6 + 8 + 15 +
    // 4 = 226 fits within 255. The long town has 50 characters, so the first four lines make 252
    // and the KRS line would bring 268.
    const QString name = QStringLiteral("Zakład Mechaniczny ").repeated(5).trimmed();
    const QString street = QStringLiteral("ul. Długa ").repeated(10).trimmed();
    ini.WriteString("Firma", "nazwa", name);
    ini.WriteString("Firma", "ulica", street);
    ini.WriteString("Firma", "kod", "00-001");
    ini.WriteString("Firma", "miasto", "Warszawa");
    ini.WriteString("Firma", "krs", "0000123456");
    struct Case {
        const char* town;
        QStringList lines;
    };
    const Case cases[] = {
        // All lines fit in 255 characters.
        {"Warszawa", {name, street, "00-001", "Warszawa", "KRS: 0000123456"}},
        // The KRS line would pass 255: it goes whole, the lines before it stay.
        {"Warszawa Śródmieście Północne Wola Żoliborz Bemowo",
         {name, street, "00-001", "Warszawa Śródmieście Północne Wola Żoliborz Bemowo"}},
    };
    for (const Case& c : cases) {
        ini.WriteString("Firma", "miasto", QString::fromUtf8(c.town));
        // The sender is filled in as the form is built, so the town must be written first and each
        // case needs a new form.
        TfrKntMail letter(nullptr);
        const QString sender = letter.meFirma->toPlainText();
        EXPECT_LE(sender.size(), 255);
        EXPECT_EQ(sender.split('\n'), c.lines) << c.town;
    }
}

TEST_F(ContractorsGuiTest, LetterIsComposedMailedAndPrinted) {
    TfmKntMain* frame = openModule();
    ASSERT_NE(frame, nullptr);
    // The whole letter is worked on inside sbEmail->click() below. The pick lists opened from here
    // are nested dialogs, each queued by choose() just before its click.
    dialogs.next([&](QDialog* d) {
        auto* letter = qobject_cast<TfrKntMail*>(d);
        ASSERT_NE(letter, nullptr);
        EXPECT_EQ(letter->edMarginesGorny->text(), QStringLiteral("25"));
        EXPECT_TRUE(letter->meFirma->toPlainText().contains(QStringLiteral("KRS: ")));
        // The addressee: a second choice replaces the first.
        choose(producer);
        letter->sbKnt->click();
        choose(insurer);
        letter->sbKnt->click();
        EXPECT_EQ(letter->meKnt->toPlainText(), QStringLiteral("Ubezpieczenia\nJan Nowak"));
        EXPECT_EQ(letter->edEmail->text(), QStringLiteral("biuro@B-1.pl"));
        // Body blocks append: a machine, a contractor's row text.
        letter->meTresc->setPlainText(QStringLiteral("Dzień dobry,"));
        machineAnswers = {QString::number(lathe)};
        letter->sbDaneMaszyny->click();
        choose(service);
        letter->sbDaneFirmy->click();
        const QStringList body = letter->meTresc->toPlainText().split('\n');
        // The lathe was inserted without a date, so no date line stands between the code and the
        // features heading. Its kind was not given either and reads maszyny.
        EXPECT_EQ(
            body.mid(0, 5),
            (QStringList{QStringLiteral("Dzień dobry,"), QStringLiteral("Nazwa maszyny: Tokarka"),
                         QStringLiteral("Typ maszyny: maszyny"), QStringLiteral("Kod maszyny: T-1"),
                         QStringLiteral("Cechy maszyny:")}));
        EXPECT_TRUE(body.contains(QStringLiteral("Kod Kontrahenta: S-1")))
            << body.join('|').toStdString();
        EXPECT_TRUE(body.contains(QStringLiteral("Typ: Serwisant")));

        // A block whose list is not part of the program says so and adds nothing.
        const QString before = letter->meTresc->toPlainText();
        letter->sbWybierzMag->click();
        EXPECT_EQ(alertTexts().last(), QStringLiteral("Nie można wczytać modułu!"));
        EXPECT_EQ(letter->meTresc->toPlainText(), before);

        // Mailed: every line after a break and one at the end.
        letter->edTemat->setText(QStringLiteral("Oferta"));
        letter->meTresc->setPlainText(QStringLiteral("a\nb"));
        letter->sbOK->click();
        // Printed with the margin emptied: 0 mm, and 0 kept.
        letter->edMarginesGorny->clear();
        letter->sbDrukujMaszyny->click();
        letter->sbAnuluj->click();
    });
    frame->sbEmail->click();
    ASSERT_EQ(opened.size(), 1);
    // %0A is the encoded line break, so the two lines a and b become %0Aa%0Ab%0A.
    EXPECT_EQ(opened[0], QStringLiteral("mailto:biuro@B-1.pl?subject=Oferta&body=%0Aa%0Ab%0A"));
    ASSERT_EQ(previews.size(), 1u);
    const platform::report::Document& letter = previews[0];
    EXPECT_DOUBLE_EQ(letter.pageLayout().margins(QPageLayout::Millimeter).top(), 0.0);
    // Only the emptied top margin becomes 0; the left one is 25 mm.
    EXPECT_DOUBLE_EQ(letter.pageLayout().margins(QPageLayout::Millimeter).left(), 25.0);
    const QStringList texts = letter.pageTexts(0);
    EXPECT_TRUE(texts.contains(QStringLiteral("Ubezpieczenia"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("b")));
    EXPECT_TRUE(texts.contains(platform::clock::Today().toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_TRUE(texts.contains(QStringLiteral("1")));
    // Read from the shell after the letter is closed, so the 0 has outlived the form.
    EXPECT_EQ(form->GetTopMargin(), 0);
}

}  // namespace
}  // namespace contractorsguitest
