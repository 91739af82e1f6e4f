/*
 * Drives the declarations frame as a user would, by clicking its buttons and answering its
 * dialogs, and checks the saved RTF files, the previews, the alerts and the stored options. The
 * fixture lays out templates and company data in a test home, and its helpers replace the machine
 * and employee pickers and queue answers to the save dialog. An answer must be queued before the
 * click that opens the dialog. Saved files are read back as bytes or as converted text, and
 * previews are rendered to PDF and read with pdftotext.
 */
#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>

#include "core/MainFormServices.h"
#include "core/uConst.h"
#include "documents/ufmDeklaracjaZgodnosci.h"
#include "documents/ufrPodgladDeklaracji.h"
#include "framework/uxfmLst.h"
#include "inspections/InspectionsRegistration.h"
#include "platform/files/RtfReader.h"
#include "platform/report/ReportOutput.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace documents {
namespace {

using zelmtest::child;

class DeclarationTest : public shelltest::ShellTest {
protected:
    // The base set-up comes first because home is used right after it. The files must be in place
    // before a test constructs the frame, which reads the specimens and texts at once.
    void SetUp() override {
        ShellTest::SetUp();
        // The shipped templates, specimens and texts.
        for (const QString name :
             {"tpl/dok1_tpl.rtf", "tpl/dok2_tpl.rtf", "tpl/dok3_tpl.rtf", "tpl/dok1.rtf",
              "tpl/dok2.rtf", "tpl/dok3.rtf", "tekst01.html", "tekst02.html"}) {
            // QFile::copy creates no directories, so the target's folder is made first.
            QDir().mkpath(QFileInfo(home.file("data/" + name)).absolutePath());
            ASSERT_TRUE(QFile::copy(QStringLiteral(ZELM_SOURCE_DIR "/data/") + name,
                                    home.file("data/" + name)));
        }
        QFile ini(home.file("data/zelm.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The braces in the company name are control characters in RTF and the Polish letters lie
        // outside ASCII, so each saved document tests both kinds of escaping. The file is flushed
        // when ini goes out of scope at the end of the set-up.
        ini.write("[Firma]\nnazwa={Zakład} Łódź\nulica=Polna 1\nmiasto=Łódź\nkod=90-001\n");
    }

    // A machine with a type and a contractor, or without a type.
    QString addMachine(const QString& name, const QString& code, bool typed = true) {
        // Each lastInsertId is read straight after its own insert, before the next one changes it.
        // The type row is added even when typed is false; the machine then just holds NULL instead
        // of its id. Name and code are pasted between apostrophes, so they must not contain one.
        db().execute("INSERT INTO TYPMASZYNY (NAZWA_TMA) VALUES ('Tokarka')");
        const QString type = QString::number(db().lastInsertId());
        db().execute("INSERT INTO KONTRAHENCI (NAZWA_KNT) VALUES ('Dostawca')");
        const QString contractor = QString::number(db().lastInsertId());
        db().execute(
            "INSERT INTO MASZYNY (NAZWA_MAS, KOD_MAS, NR_FABRYCZNY_MAS, "
            "ROK_PRODUKCJI_MAS, ID_TMA_MAS, FK_KNT) VALUES ('" +
            name + "', '" + code + "', 'NF1', '2020', " + (typed ? type : "NULL") + ", " +
            contractor + ")");
        return QString::number(db().lastInsertId());
    }
    // Stands in for the picker window: the id comes first and "OK" last, with the fields between
    // left empty. The id is captured by value because the callback runs later, at the click, and
    // it stays in force until another pick replaces it.
    void pickMachine(const QString& id) {
        core::ModuleServices().machines.MachinePicker = [id](QWidget*) {
            return QStringList{id, "", "", "OK"};
        };
    }
    // Adds the employee and makes the picker return that row's id. This answer has six fields
    // where the machine's has four, again with "OK" at the end.
    void pickEmployee(const QString& surname, const QString& name) {
        db().execute("INSERT INTO PRACOWNICY (NAZWISKO_PRA, IMIE_PRA) VALUES ('" + surname +
                     "', '" + name + "')");
        const QString id = QString::number(db().lastInsertId());
        core::ModuleServices().employees.EmployeePicker = [id](QWidget*) {
            return QStringList{id, "", "", "", "", "OK"};
        };
    }
    // Answers the save dialog with path, keeping the file name it proposed.
    void saveTo(const QString& path, QString* proposed = nullptr) {
        dialogs.next([path, proposed](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle(), "Zapisz Dokument");
            if (proposed)
                *proposed = child<QLineEdit>(d, "fileNameEdit")->text();
            files->setDirectory(QFileInfo(path).absolutePath());
            child<QLineEdit>(d, "fileNameEdit")->setText(QFileInfo(path).fileName());
            d->accept();
        });
    }
    // A saved document's bytes; with ZELM_LOOK_DIR set, the file is also kept there.
    QByteArray read(const QString& path) {
        const QString look = qEnvironmentVariable("ZELM_LOOK_DIR");
        if (!look.isEmpty()) {
            QDir().mkpath(look);
            // QFile::copy refuses to overwrite, so a copy kept from an earlier run is removed
            // first.
            QFile::remove(look + "/" + QFileInfo(path).fileName());
            QFile::copy(path, look + "/" + QFileInfo(path).fileName());
        }
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // A file that could not be opened gives an empty array rather than an error, so a save
        // that wrote nothing shows up as missing content.
        return file.readAll();
    }
    // The text of a laid-out report as pdftotext reads it. With ZELM_LOOK_DIR set, the PDF
    // is also kept there under name, to be looked at.
    QString pdfText(const platform::report::Document& document, const QString& name = {}) {
        const QString pdf = home.file("podglad.pdf");
        platform::report::SavePdf(document, pdf);
        const QString look = qEnvironmentVariable("ZELM_LOOK_DIR");
        if (!look.isEmpty() && !name.isEmpty()) {
            QDir().mkpath(look);
            QFile::remove(look + "/" + name + ".pdf");
            QFile::copy(pdf, look + "/" + name + ".pdf");
        }
        QProcess process;
        process.start("pdftotext", {"-layout", pdf, "-"});
        process.waitForFinished();
        return QString::fromUtf8(process.readAllStandardOutput());
    }
    // Adds rows directly, without the dialogs behind the buttons. The order given need not be the
    // order printed: the tests below expect the documents to list the items sorted.
    static void addItems(QTreeWidget* list, const QStringList& items) {
        for (const QString& item : items)
            TfmDeklaracjaZgodnosci::AddListItem(list, item);
    }
};

TEST_F(DeclarationTest, OpensWithSpecimensAndTexts) {
    TfmDeklaracjaZgodnosci frame(nullptr);
    EXPECT_TRUE(alerts.empty()) << alertTexts().join('|').toStdString();
    EXPECT_TRUE(frame.rePZ->toPlainText().contains("Poświadczenie Zgodności"));
    EXPECT_TRUE(frame.rePOT->toPlainText().contains("Protokół"));
    EXPECT_TRUE(frame.reDZ->toPlainText().contains("DEKLARACJA ZGODNOŚCI WE"));
    EXPECT_TRUE(frame.cwbDyrMa->toPlainText().contains("2006/42/WE"));
    EXPECT_EQ(frame.edMaszynaPZ->text(), "");
    // The second frame is built with one text missing. Comparing the whole alert list proves that
    // exactly one message came, and that it names the full path.
    QFile::remove(home.file("data/tekst02.html"));
    TfmDeklaracjaZgodnosci without(nullptr);
    EXPECT_EQ(alertTexts(),
              QStringList({"Nie można znaleźć pliku " + home.file("data/tekst02.html") + "!"}));
}

TEST_F(DeclarationTest, MachineAndPersonServeEveryTab) {
    TfmDeklaracjaZgodnosci frame(nullptr);
    pickMachine(addMachine("Tokarka TUR", "T/1:2"));
    frame.sbSzukajMaszynyPZ->click();
    pickEmployee("Nowak", "Anna");
    frame.sbSzukajPracownikaPZ->click();
    EXPECT_EQ(frame.edMaszynaPZ->text(), "Tokarka TUR");
    EXPECT_EQ(frame.edPracownikPZ->text(), "Nowak");
    // The machine and person were picked on the first tab and nothing is picked here, so filled
    // fields show that the choice is shared. This tab shows surname and first name where the first
    // shows the surname alone.
    frame.pcDeklaracja->setCurrentWidget(frame.tsProducenci);
    EXPECT_EQ(frame.edMaszynaDZ->text(), "Tokarka TUR");
    EXPECT_EQ(frame.edOsobaDZ->text(), "Nowak Anna");
    // A machine without a type row cannot be chosen; the previous one stays.
    pickMachine(addMachine("Bez typu", "B", false));
    frame.sbSzukajMaszynyDZ->click();
    EXPECT_EQ(frame.slDaneMaszyny.value(1), "Tokarka TUR");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Nie mogę znaleźć maszyny");
    EXPECT_EQ(alerts[0].details, "[DEK0004] Nie mogę znaleźć maszyny.");
}

// The minimum follows the stored number as well as the value, so the box cannot be turned back to
// a number below it. No row and unreadable text both start from 1.
TEST_F(DeclarationTest, ProtocolNumberStartsFromTheStoredOne) {
    const struct {
        const char* stored;  // nullptr: no row
        int shown;
    } cases[] = {{nullptr, 1}, {"abc", 1}, {"17", 17}};
    for (const auto& c : cases) {
        // Clears the row left by the previous case, so that the case without a stored value really
        // finds none.
        db().execute("DELETE FROM OPCJE WHERE NAZWA_OPCJI = 'nr_pot'");
        if (c.stored)
            db().execute(QString("INSERT INTO OPCJE (NAZWA_OPCJI, WARTOSC_OPCJI) VALUES "
                                 "('nr_pot', '%1')")
                             .arg(c.stored));
        TfmDeklaracjaZgodnosci frame(nullptr);
        frame.pcUzytkownicyMaszyn->setCurrentWidget(frame.tsOdbiorTechniczny);
        EXPECT_EQ(frame.cseNrProtokolu->value(), c.shown);
        EXPECT_EQ(frame.cseNrProtokolu->minimum(), c.shown);
    }
}

TEST_F(DeclarationTest, SavedDocumentsHoldTheDataAsRtf) {
    TfmDeklaracjaZgodnosci frame(nullptr);
    pickMachine(addMachine("Tokarka TUR", "T/1:2"));
    frame.sbSzukajMaszynyPZ->click();
    pickEmployee("Żółć", "Łucja");
    frame.sbSzukajPracownikaPZ->click();
    // Given out of order and with a backslash, which RTF also treats as control. The saved text
    // must read "1. A\b", "2. B", and the fixed point Art.215 must continue as number 3.
    addItems(frame.lvPozycjePZ, {"B", "A\\b"});
    QString proposed;
    saveTo(home.file("pz.rtf"), &proposed);
    frame.sbZapiszPZ->click();
    // The proposed name comes from the machine's code: the slash and the colon of T/1:2 become
    // underscores.
    EXPECT_EQ(proposed, "pz_T_1_2.rtf");
    const QByteArray rtf = read(home.file("pz.rtf"));
    ASSERT_FALSE(rtf.isEmpty());
    // RTF is expected as pure 7-bit text, with the accented letters written as escapes. The cast
    // matters because a signed char holds bytes from 0x80 up as negative numbers, which would pass
    // the comparison.
    for (const char c : rtf)
        ASSERT_LT(static_cast<unsigned char>(c), 0x80);
    // Even a brace escaped with a backslash would leave "{Zak" in the bytes, so this demands that
    // the brace be written as a code. The conversion below then checks that it still reads as a
    // brace.
    EXPECT_FALSE(rtf.contains("{Zak"));
    const QString text = platform::files::RtfToHtml(rtf);
    for (const char* expected :
         {"{Zakład} Łódź", "Tokarka TUR", "Łucja Żółć", "1. A\\b", "2. B", "3. Art.215"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // The EC declaration: the same machine and person, the typed notified body.
    frame.pcDeklaracja->setCurrentWidget(frame.tsProducenci);
    frame.edNazwaJedn->setText("Urząd {Dozoru}");
    frame.meDodatkowyTekst->setPlainText("Pierwsza linia\nDruga linia");
    saveTo(home.file("dz.rtf"), &proposed);
    frame.sbZapiszDZ->click();
    EXPECT_EQ(proposed, "dz_T_1_2.rtf");
    const QString dz = platform::files::RtfToHtml(read(home.file("dz.rtf")));
    for (const char* expected : {"{Zakład} Łódź", "Tokarka TUR", "Łucja Żółć", "Urząd {Dozoru}"})
        EXPECT_TRUE(dz.contains(QString::fromUtf8(expected))) << expected;
    // The typed lines stay lines.
    EXPECT_TRUE(dz.contains(QRegularExpression("Pierwsza linia<br ?/?>Druga linia")))
        << dz.toStdString();
    // A missing template says so and saves nothing.
    QFile::remove(home.file("data/tpl/dok2_tpl.rtf"));
    // No dialog answer is queued for this click, since the missing template is reported before a
    // file name is needed. The list holding just this alert also shows that the two saves above
    // raised none.
    frame.sbZapiszDZ->click();
    EXPECT_EQ(alertTexts(),
              QStringList({"Nie mogę odnaleźć pliku:\n" + home.file("data/tpl/dok2_tpl.rtf")}));
}

TEST_F(DeclarationTest, EveryProtocolSaveTakesTheNextNumber) {
    setOption("nr_pot", "5");
    TfmDeklaracjaZgodnosci frame(nullptr);
    frame.pcUzytkownicyMaszyn->setCurrentWidget(frame.tsOdbiorTechniczny);
    addItems(frame.lvZespolPOT, {"Nowak Anna", "Kowalski Jan"});
    addItems(frame.lvPozycjePOT, {"Ząb"});
    saveTo(home.file("pot.rtf"));
    frame.sbZapiszPOT->click();
    // Two saves are cancelled in the dialog and still use up a number each: 5 for the saved file,
    // then 6 and 7, which leaves 8 stored.
    for (int i = 0; i < 2; ++i) {
        dialogs.answer(QDialog::Rejected);
        frame.sbZapiszPOT->click();
    }
    EXPECT_EQ(option("nr_pot"), "8");
    const QByteArray rtf = read(home.file("pot.rtf"));
    // The team was entered as Nowak, Kowalski and is numbered in sorted order, each name on a line
    // of its own.
    EXPECT_TRUE(rtf.contains("\\tab 1. Kowalski Jan\\line\\tab 2. Nowak Anna\\line"));
    // The point's first letter is put in lower case, and ą is written as the escape b9, its code
    // in Windows-1250.
    EXPECT_TRUE(rtf.contains("\\tab 1. z\\'b9b\\line"));
    EXPECT_TRUE(rtf.contains("nr 5"));
    EXPECT_TRUE(rtf.contains("nie jest"));
}

// A stored number past the box's range is shown as its end but numbers the protocol whole, and
// the next number is one more: never lower, never repeated.
TEST_F(DeclarationTest, AProtocolNumberPastTheBoxGoesOnFromTheStoredOne) {
    setOption("nr_pot", "200000");
    TfmDeklaracjaZgodnosci frame(nullptr);
    frame.pcUzytkownicyMaszyn->setCurrentWidget(frame.tsOdbiorTechniczny);
    // The box stops at its maximum of 100000, so its value alone cannot tell the number to print.
    EXPECT_EQ(frame.cseNrProtokolu->value(), 100000);
    addItems(frame.lvZespolPOT, {"Nowak Anna"});
    // Both saves use the same frame, so the second number shows that it moves on after a save
    // without being reopened. The two numbers leave 200002 stored.
    for (const QString number : {"200000", "200001"}) {
        const QString file = home.file("pot" + number + ".rtf");
        saveTo(file);
        frame.sbZapiszPOT->click();
        EXPECT_TRUE(read(file).contains("nr " + number.toLatin1())) << number.toStdString();
    }
    EXPECT_EQ(option("nr_pot"), "200002");
}

// A stored number in another numeric form than a whole number's digits numbers the protocol
// as that number and the next is one more.
TEST_F(DeclarationTest, AProtocolNumberStoredInAnyNumericFormGoesOnFromIt) {
    const struct {
        const char* stored;
        int shown;
        const char* number;
        const char* next;
    } cases[] = {{"150000.0", 100000, "150000", "150001"},
                 {" 150000", 100000, "150000", "150001"},
                 {"150000,0", 100000, "150000", "150001"},
                 {"1e5", 100000, "100000", "100001"},
                 {"17.0", 17, "17", "18"}};
    int saved = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        setOption("nr_pot", c.stored);
        TfmDeklaracjaZgodnosci frame(nullptr);
        frame.pcUzytkownicyMaszyn->setCurrentWidget(frame.tsOdbiorTechniczny);
        EXPECT_EQ(frame.cseNrProtokolu->value(), c.shown);
        addItems(frame.lvZespolPOT, {"Nowak Anna"});
        // A file of its own per case: an existing one would ask whether to overwrite it.
        const QString file = home.file(QStringLiteral("pot-%1.rtf").arg(++saved));
        saveTo(file);
        frame.sbZapiszPOT->click();
        EXPECT_TRUE(read(file).contains(QByteArray("nr ") + c.number));
        EXPECT_EQ(option("nr_pot"), c.next);
    }
}

TEST_F(DeclarationTest, PreviewsShowTheirTexts) {
    TfmDeklaracjaZgodnosci frame(nullptr);
    std::vector<platform::report::Document> shown;
    // The preview window is replaced by a collector, so each click leaves a laid-out document that
    // can be rendered after both previews are made.
    core::PrintServices().Preview = [&](const platform::report::Document& document, QWidget*) {
        shown.push_back(document);
    };
    frame.sbPokazPodgladPZ->click();
    // The option is set after the frame was built and still appears in the preview, because the
    // number is read when the protocol tab is opened.
    setOption("nr_pot", "9");
    frame.pcUzytkownicyMaszyn->setCurrentWidget(frame.tsOdbiorTechniczny);
    addItems(frame.lvZespolPOT, {"C", "A", "B"});
    frame.sbPodgladPOT->click();
    ASSERT_EQ(shown.size(), 2u);
    // With no points entered the fixed ones start at 1, whereas two entered points would push
    // Art.215 to 3.
    const QString pz = pdfText(shown[0], "TfrPodgladPZ-pusty");
    EXPECT_TRUE(pz.contains("1. Art.215")) << pz.toStdString();
    EXPECT_TRUE(pz.contains("3. Rozporządzenie Ministra Pracy"));
    const QString pot = pdfText(shown[1], "TfrPodgladPOT-trzech");
    EXPECT_TRUE(pot.contains("nr: 9"));
    EXPECT_TRUE(pot.contains("Podpisy członków zespołu:"));
    EXPECT_TRUE(pot.contains("nie jest sprawne technicznie."));
    // Whole trimmed lines are compared because a bare "1." would be found inside "1. A" as well.
    // The numbered names are the team and the bare numbers are the places for their signatures.
    QStringList lines;
    for (const QString& line : pot.split('\n'))
        lines << line.trimmed();
    for (const char* line : {"1. A", "2. B", "3. C", "1.", "2.", "3."})
        EXPECT_TRUE(lines.contains(QString::fromUtf8(line))) << line << pot.toStdString();
    // A preview uses up no number, unlike a save.
    EXPECT_EQ(frame.cseNrProtokolu->value(), 9);
}

TEST_F(DeclarationTest, LongTextsInPreviewsShowTheirEnds) {
    // Each text is 150 times 6 characters plus the closing word, 906 in all, enough to wrap over
    // many lines. Counting the closing word shows whether a text was cut short. The declaration
    // prints 16 ends from 14 texts, so some of them appear more than once.
    const QString longText = QString("słowo ").repeated(150) + "KONIEC";
    const QStringList texts(14, longText);
    const struct {
        const char* name;
        platform::report::Document document;
        int ends;  // the texts that print, each ending in KONIEC
    } cases[] = {
        {"TfrPodgladPZ", TfrPodgladPZ::Build(texts, longText), 10},
        {"TfrPodgladDZ", TfrPodgladDZ::Build(texts), 16},
        {"TfrPodgladPOT", TfrPodgladPOT::Build(texts), 14},
    };
    for (const auto& c : cases) {
        const QString text = pdfText(c.document, c.name);
        EXPECT_EQ(text.count("KONIEC"), c.ends) << c.name << text.toStdString();
    }
}

TEST_F(DeclarationTest, ListRowsShowTheAccentsOverCapitals) {
    TfmDeklaracjaZgodnosci frame(nullptr);
    frame.resize(900, 700);
    frame.show();
    addItems(frame.lvPozycjePZ, {"ŹRÓDŁO ŻURAWIA", "ŻÓŁW Ź"});
    QTreeWidget* list = frame.lvPozycjePZ;
    // Selection and current row are cleared so that a highlight's dark background is not taken for
    // ink.
    list->clearSelection();
    list->setCurrentItem(nullptr);
    QCoreApplication::processEvents();
    const QImage shot = list->viewport()->grab().toImage();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    for (int i = 0; i < 2; ++i) {
        // The item's rectangle is in viewport coordinates, the same as those of the grabbed image,
        // so its rows can be used directly as pixel rows.
        const QRect row = list->visualItemRect(list->topLevelItem(i));
        ASSERT_FALSE(row.isEmpty());
        // The topmost ink of the row (the accents) stands below the row's top edge.
        int first = -1;
        for (int y = row.top(); y <= row.bottom() && first < 0; ++y)
            for (int x = row.left(); x < qMin(row.right(), 150); ++x)
                if (qGray(shot.pixel(x, y)) < 100) {
                    first = y - row.top();
                    break;
                }
        EXPECT_GT(first, 0) << list->topLevelItem(i)->text(0).toStdString();
    }
}

TEST_F(DeclarationTest, PointListsRefuseTheThirtyFirst) {
    TfmDeklaracjaZgodnosci frame(nullptr);
    // Thirty rows are exactly the limit and go in without complaint. The button must then answer
    // with the alert instead of opening its dialog.
    for (int i = 0; i < 30; ++i)
        TfmDeklaracjaZgodnosci::AddListItem(frame.lvPozycjePZ, QString::number(i));
    frame.sbPunkty->click();
    EXPECT_EQ(alertTexts(), QStringList({"Lista pozycji na liście nie może być większa niż 30."}));
}

TEST_F(DeclarationTest, ChecklistPagesClearOnlyTheMachineChecklists) {
    // The checklist frames come from the inspections module, so it is registered before the
    // declarations frame asks for them.
    inspections::RegisterInspections();
    db().execute("UPDATE LISTY_KONTROLNE SET ODPOWIEDZ = 'TAK'");
    // A row of kind 4 that the pages must leave alone. Its answer is the one that remains in the
    // counts below.
    db().execute(
        "INSERT INTO LISTY_KONTROLNE (ID, LP, RODZAJ, PYTANIE, ODPOWIEDZ) VALUES "
        "(90001, 1, 4, 'Karta', 'TAK')");
    TfmDeklaracjaZgodnosci frame(nullptr);
    frame.pcDeklaracja->setCurrentWidget(frame.tsKontrola);
    ASSERT_NE(frame.ChecklistFrame(0), nullptr);
    EXPECT_EQ(one("SELECT COUNT(*) FROM LISTY_KONTROLNE WHERE ODPOWIEDZ = 'TAK'"), "1");
    // Answers are put back for kind 2 so that opening the second page has something to clear. The
    // count then tests for non-empty answers, which treats an empty text and NULL alike as
    // cleared.
    db().execute("UPDATE LISTY_KONTROLNE SET ODPOWIEDZ = 'NIE' WHERE RODZAJ = 2");
    frame.pcKontrola->setCurrentIndex(1);
    ASSERT_NE(frame.ChecklistFrame(1), nullptr);
    EXPECT_EQ(one("SELECT COUNT(*) FROM LISTY_KONTROLNE WHERE ODPOWIEDZ <> ''"), "1");
    EXPECT_EQ(one("SELECT ODPOWIEDZ FROM LISTY_KONTROLNE WHERE ID = 90001"), "TAK");
}

}  // namespace
}  // namespace documents
