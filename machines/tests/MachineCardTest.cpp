// The machine card driven as a user: adding, editing only after a change, cloning, the kind
// change question, certificates, the photo, the pickers and the print.
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "core/DatabaseBusy.h"
#include "framework/TxDataSet.h"
#include "machines/MachineForms.h"
#include "machines/MaszynaPrintFormUnit.h"
#include "machines/PokazMaszynyFormUnit.h"
#include "machines/tests/MachinesGuiFixture.h"
#include "machines/ufrCertyfikat.h"
#include "machines/ufrListaGrupaMaszyny.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/Query.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/FlatButton.h"

namespace {

// Drives the real card dialog through its own widgets against a test database, then checks the
// stored rows, the result and the recorded alerts. runCard queues a script, opens the card and
// keeps the script running inside the open dialog, so a script has to end with a save or a cancel
// that closes the card. Dialogs the card opens in turn are answered by further scripts, queued
// before the click that opens them and used up in the same order. Questions take their replies
// from the answers list, and get "Tak" once it has run out.
class MachineCardTest : public machinestest::GuiTest {
protected:
    // Runs the card on id (or as a clone of it) with the script; answers its result.
    int runCard(const QString& id, const std::function<void(TPokazMaszyneForm*)>& script,
                bool clone = false) {
        // Queued before the card is opened, because Execute and Clone return only after the dialog
        // has closed. The script is captured by value, so the queued function owns its copy. If
        // the dialog is some other one, the assertion leaves this function and the script is not
        // run.
        dialogs.next([script](QDialog* d) {
            auto* card = qobject_cast<TPokazMaszyneForm*>(d);
            ASSERT_NE(card, nullptr);
            script(card);
        });
        TPokazMaszyneForm card;
        const int result = clone ? card.Clone(id) : card.Execute(id, 400);
        // Read while the card object still exists; it is destroyed on return. Each run overwrites
        // the value, so a test that needs the id of an earlier run must use it before the next
        // one.
        lastNewId = card.NewMachineId();
        return result;
    }
    QString jpeg(int width, int height) {
        // The size is part of the name, so pictures of different sizes can lie side by side in one
        // test: 801 by 600 gives foto801x600.jpg.
        const QString path = home.file(QStringLiteral("foto%1x%2.jpg").arg(width).arg(height));
        QImage image(width, height, QImage::Format_RGB32);
        // A new QImage of a given size has undefined pixels until it is filled.
        image.fill(Qt::darkCyan);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    // The next file dialog chooses path.
    void nextFile(const QString& path) {
        dialogs.next([path](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            // The dialog's own name box, as a user types the path.
            auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // The name box belongs to Qt's own file dialog. A native system dialog has no such
            // child, and the test would stop here.
            ASSERT_NE(name, nullptr);
            name->setText(path);
            // accept is protected in QFileDialog but public in QDialog, so the call goes through
            // the base class. It is virtual, so the file dialog's own version still runs and takes
            // the path typed above.
            static_cast<QDialog*>(files)->accept();
        });
    }
    QString lastNewId;
};

TEST_F(MachineCardTest, NewMachineThenTheSameCodeInCapitalsIsRefused) {
    // The id "0" opens an empty card for a new machine, which has nothing to print yet, hence the
    // hidden button.
    const int first = runCard(QStringLiteral("0"), [](TPokazMaszyneForm* c) {
        EXPECT_FALSE(c->sbDrukuj->isVisible());
        c->editKod->setText(QStringLiteral("abc"));
        c->editNazwa->setText(QStringLiteral("Tokarka"));
        c->sbOK->click();
    });
    // The card answers 1 after a save and 2 after a cancel; the tests below rely on both.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(one("select kod_mas from maszyny where id_mas = " + lastNewId), "abc");
    // Saving a new machine also writes its first inspection, and no measurement. The id comes from
    // the run above, so this must stand before the second runCard.
    EXPECT_EQ(count("PRZEGLADY where id_mas_prz = " + lastNewId), 1) << "inspection of today";
    EXPECT_EQ(count("POMIARY"), 0);

    bool stayedOpen = false;
    const int second = runCard(QStringLiteral("0"), [&stayedOpen](TPokazMaszyneForm* c) {
        // Differs from the stored "abc" in case alone, so the refusal shows that codes are
        // compared without regard to capitals.
        c->editKod->setText(QStringLiteral("ABC"));
        c->editNazwa->setText(QStringLiteral("Tokarka"));
        c->sbOK->click();
        // Noted before the cancel, which closes the card. Without that cancel the refused card
        // would stay open and runCard would not return.
        stayedOpen = c->isVisible();
        c->sbAnuluj->click();
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(alertTexts().last(), QStringLiteral("Maszyna o podanym kodzie istnieje już w "
                                                  "bazie!\nNależy wpisać unikalny kod maszyny."));
    EXPECT_EQ(count("MASZYNY"), 1);
}

// "Zatwierdź" clicked twice and then Enter on a new machine save it once: the activations
// after the save succeeded do nothing (no second insert refused on its code).
TEST_F(MachineCardTest, ConfirmingANewMachineAgainSavesItOnce) {
    const int result = runCard(QStringLiteral("0"), [](TPokazMaszyneForm* c) {
        c->editKod->setText(QStringLiteral("abc"));
        c->editNazwa->setText(QStringLiteral("Tokarka"));
        c->sbOK->click();
        // The first click has already accepted the dialog, but its modal loop cannot end before
        // this script returns. The second click and the key therefore reach the same card, as a
        // user's quick double click would.
        c->sbOK->click();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers the key to the card at once, whatever has the focus, so it is handled
        // before the script ends.
        QApplication::sendEvent(c, &enter);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(count("MASZYNY"), 1);
    // A second insert would have raised the alert about a code already in use, as in the test
    // above, so an empty list proves that none was tried.
    EXPECT_TRUE(alertTexts().isEmpty()) << alertTexts().join('|').toStdString();
}

TEST_F(MachineCardTest, AnExistingMachineIsSavedOnlyAfterAChangeAndTheUsersYes) {
    const QString id = machine(QStringLiteral("M-1"));
    bool openAfterFirstOk = false;
    const int result = runCard(id, [&](TPokazMaszyneForm* c) {
        EXPECT_EQ(c->editKod->text(), QStringLiteral("M-1"));
        // The inspection date can be given only while the machine is being added.
        EXPECT_FALSE(c->dtpPrzeglad->isEnabled());
        c->sbOK->click();
        // OK on an untouched card neither closes it nor asks anything: the list of alerts checked
        // below holds just the one question from the second click.
        openAfterFirstOk = c->isVisible();
        click(c->editKod);  // a click counts as a change
        c->sbOK->click();
    });
    EXPECT_TRUE(openAfterFirstOk);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(alertTexts(), QStringList({"Czy chcesz zapisać do bazy zmienione dane?"}));
    // A confirmed save leaves one entry in the history for this machine; the first OK, which saved
    // nothing, must not add another.
    EXPECT_EQ(count("HISTORIA where AKCJA = 1 and MODUL = 1 and REC_ID = " + id), 1);

    // "Nie" keeps the card open and writes nothing.
    alerts.clear();
    // The reply 2 is "Nie". It has to be queued before the run, since an empty list would answer
    // "Tak" and the new name would be stored.
    answers.push_back(2);
    runCard(id, [](TPokazMaszyneForm* c) {
        c->editNazwa->setText(QStringLiteral("Inna"));
        c->sbOK->click();
        EXPECT_TRUE(c->isVisible());
        c->sbAnuluj->click();
    });
    // The stored name is still the one the machine was made with, so "Inna" went no further than
    // the card.
    EXPECT_EQ(one("select nazwa_mas from maszyny where id_mas = " + id), "Maszyna M-1");
}

// The description typed after tabbing into it, no click anywhere, is a change: the card asks
// and saves it; the year the card cannot show, left alone, stays as stored.
TEST_F(MachineCardTest, ADescriptionTypedAfterTabIsAskedAndSavedAlone) {
    // The last two arguments are further columns and their values in SQL form, matched by
    // position: 1850 goes to the year and 'stary' to the description.
    const QString id =
        machine(QStringLiteral("M-1"), 0, QStringLiteral("rok_produkcji_mas, opis_mas"),
                QStringLiteral("'1850', 'stary'"));
    const int result = runCard(id, [](TPokazMaszyneForm* c) {
        c->pcDaneMaszyny->setCurrentIndex(3);
        // The page with the description is brought to the front first, because a widget on a
        // hidden page cannot take the focus. The tab reason stands for a user arriving by
        // keyboard, so no mouse click can mark the card as changed.
        c->memoOpis->setFocus(Qt::TabFocusReason);
        // Puts the typed text after the stored one: "stary" followed by " opis" gives the "stary
        // opis" expected below.
        c->memoOpis->moveCursor(QTextCursor::End);
        for (const QChar typed : QStringLiteral(" opis")) {
            // The editor inserts the event's text, not its key code, so an unknown key is enough.
            // Setting the text directly would skip the key handling this test is about.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
            QApplication::sendEvent(c->memoOpis, &key);
        }
        c->sbOK->click();
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(alertTexts(), QStringList({"Czy chcesz zapisać do bazy zmienione dane?"}));
    // The three columns are joined so that one comparison shows the new description together with
    // the year and name that had to stay as they were.
    EXPECT_EQ(one("select opis_mas || '|' || rok_produkcji_mas || '|' || nazwa_mas from maszyny "
                  "where id_mas = " +
                  id),
              QStringLiteral("stary opis|1850|Maszyna M-1"));
}

TEST_F(MachineCardTest, CloneIsRefusedOnTheBarCodeUntilItIsEmptied) {
    const QString source = machine(QStringLiteral("SRC"), 0, QStringLiteral("KOD_KRESKOWY_MAS"),
                                   QStringLiteral("'590123'"));
    const int result = runCard(
        source,
        [](TPokazMaszyneForm* c) {
            EXPECT_EQ(c->windowTitle(), QStringLiteral("Dodaj Maszynę"));
            // A clone starts without a code, as codes must be unique, but it does bring the bar
            // code along, and that collides with the source machine on the first save.
            EXPECT_TRUE(c->editKod->text().isEmpty());
            EXPECT_EQ(c->edKodKreskowy->text(), QStringLiteral("590123"));
            c->editKod->setText(QStringLiteral("KOPIA"));
            c->editNazwa->setText(QStringLiteral("Kopia"));
            c->sbOK->click();
            EXPECT_TRUE(c->isVisible());
            // After the refusal the focus stands in the field to be corrected.
            EXPECT_EQ(c->focusWidget(), c->edKodKreskowy);
            c->edKodKreskowy->clear();
            c->sbOK->click();
        },
        true);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(alertTexts(), QStringList({"Istnieje już urządzenie o takim kodzie kreskowym"}));
    // An emptied bar code is stored as null, not as an empty text. The query looks for KOPIA
    // because the source machine still has its own bar code.
    EXPECT_EQ(one("select KOD_KRESKOWY_MAS is null from maszyny where kod_mas = 'KOPIA'"), "1");
}

TEST_F(MachineCardTest, KindChangeAnsweredNoKeepsTheLinksAndYesDropsThem) {
    const QString carrier = machine(QStringLiteral("NOSNIK"));
    const QString equipment = machine(QStringLiteral("OSP"), 1);
    db().execute("insert into MAS2MAS (id_mas_m2m, id_osp_m2m) values (" + carrier + ", " +
                 equipment + ")");
    // Both replies go to the first OK: the save is agreed to, then the loss of links is refused,
    // which calls off the whole save and leaves the card open. The second OK finds the list empty,
    // so both questions get "Tak".
    answers = {1, 2};  // save: "Tak"; losing the links: "Nie"
    runCard(carrier, [](TPokazMaszyneForm* c) {
        // The button's id in the group is the value stored as rodzaj_mas, so button 1 turns the
        // carrier into equipment.
        c->rgRodzaj->button(1)->click();
        c->sbOK->click();
        EXPECT_TRUE(c->isVisible());
        c->sbOK->click();  // both answered "Tak" now
    });
    // Index 1 is the second question of the first OK; the question about saving comes before it at
    // index 0.
    EXPECT_EQ(alertTexts().at(1), QStringLiteral(" Zmiana rodzaju urządzenia na osprzęt spowoduje "
                                                 "utratę powiązań z osprzętem! Kontynuować? "));
    EXPECT_EQ(count("MAS2MAS"), 0);
    EXPECT_EQ(one("select rodzaj_mas from maszyny where id_mas = " + carrier), "1");
}

TEST_F(MachineCardTest, PhotoTooLargeIsRefusedAndAFittingOneIsSavedWithTheMachine) {
    const QString id = machine(QStringLiteral("FOTO"));
    // One pixel wider than the 800 by 600 limit, while the other picture meets it exactly, so the
    // pair tests both sides of the boundary.
    const QString large = jpeg(801, 600);
    const QString fitting = jpeg(800, 600);
    runCard(id, [&](TPokazMaszyneForm* c) {
        // Both choices are queued ahead and used in order: the first click gets the large picture,
        // the second the fitting one.
        nextFile(large);
        nextFile(fitting);
        c->cxButton1->click();
        EXPECT_TRUE(c->Image2->pixmap().isNull());
        c->cxButton1->click();
        EXPECT_FALSE(c->Image2->pixmap().isNull());
        c->sbOK->click();
    });
    EXPECT_EQ(messages, QStringList({"Wybrane zdjęcie jest za duże. Proszę zmniejszyć zdjęcia i "
                                     "wczytać je ponownie. Maksymalna wielkość zdjęcia to 800 x "
                                     "600 pikseli."}));
    QFile file(fitting);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    platform::db::Query q(&db());
    q.setSql("select FOTO from MASZYNY_FOTO where ID_MFO = " + id);
    q.open();
    ASSERT_FALSE(q.isEmpty());
    // The column holds the very bytes of the chosen file. Encoding the picture again on saving
    // would break this comparison.
    EXPECT_EQ(q.field(0).value().toByteArray(), file.readAll());

    // A removal the database refuses (another program holds it) keeps the photo, stored and
    // shown, and tells the cause.
    platform::db::Connection other;
    // A second connection to the same database file plays the other program.
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    runCard(id, [&](TPokazMaszyneForm* c) {
        c->pcDaneMaszyny->setCurrentIndex(4);
        // The lock is taken only after the card has opened, so it meets the removal and not the
        // loading of the machine.
        other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
        // A short wait, so the refused delete comes back quickly.
        db().setBusyTimeout(200);
        platform::db::forgetBusyWait();
        alerts.clear();
        c->cxButton2->click();
        // Closing the connection ends its transaction and frees the database for the rest of the
        // run.
        other.close();
        EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});
        EXPECT_FALSE(c->Image2->pixmap().isNull());
        c->sbAnuluj->click();
    });
    EXPECT_EQ(count("MASZYNY_FOTO"), 1);
    platform::db::forgetBusyWait();

    // Removing deletes the row at once, also when the card is then cancelled.
    runCard(id, [](TPokazMaszyneForm* c) {
        c->pcDaneMaszyny->setCurrentIndex(4);
        // The photo shown here was read back from the database, as this is a new card.
        EXPECT_FALSE(c->Image2->pixmap().isNull());
        c->cxButton2->click();
        c->sbAnuluj->click();
    });
    EXPECT_EQ(count("MASZYNY_FOTO"), 0);
}

TEST_F(MachineCardTest, CertificatesAreEditedInMemoryAndWrittenWithTheSave) {
    const QString id = machine(QStringLiteral("CERT"));
    db().execute("insert into CERTYFIKATY (nazwa_cer, numer_cer, id_mas_cer) values ('CE', '1', " +
                 id + ")");
    runCard(id, [this](TPokazMaszyneForm* c) {
        // Two certificate dialogs are queued in the order of the clicks below: the first is for
        // adding, the second for editing. Swapping the clicks would fail on the window titles.
        dialogs.next([](QDialog* d) {
            auto* dialog = qobject_cast<TfrCertyfikat*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Dodaj Certyfikat"));
            dialog->sbOK->click();  // empty name: warned, stays open
            EXPECT_TRUE(dialog->isVisible());
            // The spaces around name and number are dropped on the way to the database: "  ISO
            // 9001 " and " 77 " are expected as "ISO 9001|77".
            dialog->edNazwa->setText(QStringLiteral("  ISO 9001 "));
            dialog->edNumer->setText(QStringLiteral(" 77 "));
            dialog->sbOK->click();
        });
        dialogs.next([](QDialog* d) {
            auto* dialog = qobject_cast<TfrCertyfikat*>(d);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Szczegóły Certyfikatu"));
            EXPECT_EQ(dialog->edNazwa->text(), QStringLiteral("CE"));
            dialog->edNumer->setText(QStringLiteral("2"));
            dialog->sbOK->click();
        });
        c->sbDodajCertyfikat->click();
        // Editing works on the current item. Item 0 is the certificate stored before the card was
        // opened; the one just added comes after it.
        c->lvCertyfikaty->setCurrentItem(c->lvCertyfikaty->topLevelItem(0));
        c->sbEdytujCertyfikat->click();
        c->sbOK->click();  // the certificate changes marked the card changed
    });
    EXPECT_EQ(alertTexts(), QStringList({"Pole 'Nazwa' nie może być puste.",
                                         "Czy chcesz zapisać do bazy zmienione dane?"}));
    platform::db::Query q(&db());
    // Ordered by id, so the certificate that was there first leads, now with number 2.
    q.setSql("select nazwa_cer || '|' || numer_cer from CERTYFIKATY where id_mas_cer = " + id +
             " order by id_cer");
    q.open();
    QStringList lines;
    for (; !q.eof(); q.next())
        lines << q.text(0);
    EXPECT_EQ(lines, QStringList({"CE|2", "ISO 9001|77"}));
}

TEST_F(MachineCardTest, GroupPickGivesTheFeatureNamesAndThePrintShowsThem) {
    // Only the first feature gets a name. The second is blank and the third is left out of the
    // insert, and both must fall back to the card's default captions.
    db().execute(
        QStringLiteral("insert into GRUPA (nazwa_gru, cecha1_gru, cecha2_gru) values "
                       "('PRASY', 'Nacisk', '')"));
    runCard(QStringLiteral("0"), [this](TPokazMaszyneForm* c) {
        dialogs.next([](QDialog* d) {
            auto* picker = qobject_cast<TfrListaGrupaMaszyny*>(d);
            ASSERT_NE(picker, nullptr);
            // Puts the picker on the PRASY row, which OK then hands to the card.
            ASSERT_TRUE(picker->qListaGrupaMaszyny->Locate(QStringLiteral("nazwa_gru"), "PRASY"));
            picker->sbOK->click();
        });
        c->sbSzukajNowaGrupa->click();
        EXPECT_EQ(c->editGrupa->text(), QStringLiteral("PRASY"));
        EXPECT_EQ(c->laCecha[0]->text(), QStringLiteral("Nacisk"));
        EXPECT_EQ(c->laCecha[1]->text(), QStringLiteral("Cecha II")) << "blank shows default";
        EXPECT_EQ(c->laCecha[2]->text(), QStringLiteral("Cecha III"));
        c->editKod->setText(QStringLiteral("PR-1"));
        c->editNazwa->setText(QStringLiteral("Prasa"));
        c->xedCecha[0]->setText(QStringLiteral("200 t"));
        // Only when the variable names a folder is a picture of the filled card written there; the
        // checks do not depend on it.
        const QByteArray shots = qgetenv("ZELM_SCREENSHOTS");
        if (!shots.isEmpty())
            c->grab().save(QDir(QString::fromLocal8Bit(shots)).filePath("machine_card.png"));
        c->sbOK->click();
    });
    // Two certificates share the name CE. The text for the print lists each name once, in
    // alphabetical order and each ended by a carriage return, so three rows give "- B" and "- CE".
    db().execute("insert into CERTYFIKATY (nazwa_cer, numer_cer, id_mas_cer) values ('CE', '1', " +
                 lastNewId + "), ('CE', '2', " + lastNewId + "), ('B', '3', " + lastNewId + ")");
    TMaszynaPrintForm print;
    EXPECT_EQ(TMaszynaPrintForm::CertificateText(lastNewId), QStringLiteral("- B\r- CE\r"));
    const platform::report::Document document = print.Layout(lastNewId);
    ASSERT_GE(document.pageCount(), 1);
    const QStringList texts = document.pageTexts(0);
    // contains compares whole texts of the page, not parts of them, so "- CE" has to be printed as
    // a text of its own.
    for (const char* expected : {"PR-1", "PRASY", "Nacisk", "200 t", "Certyfikaty:", "- CE"})
        EXPECT_TRUE(texts.contains(QString::fromUtf8(expected))) << expected;

    // runCard takes the id by reference, here to the very member it overwrites. That works because
    // the member is written after Execute has returned.
    runCard(lastNewId, [this](TPokazMaszyneForm* c) {
        // "Drukuj" on the card previews it.
        dialogs.next([](QDialog* d) {
            EXPECT_NE(qobject_cast<platform::report::TReportPreview*>(d), nullptr);
            // The preview is closed at once so that the click on "Drukuj" can return; the card
            // stays open behind it and is cancelled separately.
            d->reject();
        });
        ASSERT_FALSE(c->sbDrukuj->isHidden());
        c->sbDrukuj->click();
        c->sbAnuluj->click();
    });
}

}  // namespace
