/*
 * Drives the windows of the documents module the way a user does and checks the tree files,
 * messages and opened files that result. Dialogs are modal, so a test first queues an answer with
 * dialogs.next and then makes the click that opens the dialog; the answer runs while that click is
 * still in progress. DocumentsGuiTest holds the helpers for files and tree frames.
 * DocumentsModuleTest adds the templates for the frame with tabs, and FillInWindowTest adds an
 * employee and a runner for the fill-in window.
 */
#include <QAbstractButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

#include "core/TextLines.h"
#include "core/uConst.h"
#include "documents/DocumentsRegistration.h"
#include "documents/DokumentyFrameUnit.h"
#include "documents/ufmMojeDokumenty.h"
#include "documents/ufrDok.h"
#include "machines/ufrDodajDokMas.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace documents {
namespace {

using zelmtest::child;

// Helpers for tests that work on a tree frame and its file. They build on the temporary program
// folder, the queue of dialog answers and the recorded alerts that come with the base fixture.
class DocumentsGuiTest : public shelltest::ShellTest {
protected:
    // Writes a file of the program folder, creating its folder.
    QString write(const QString& relative, const QByteArray& content = "x") {
        const QString path = home.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // Non-fatal, because a function that returns a value cannot use ASSERT. A path comes back
        // even if the file could not be opened.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    QStringList lines(const QString& relative) { return core::ReadTextLines(home.file(relative)); }
    // Joins with LF and ends the last line too, in UTF-8. An empty list would still give one empty
    // line.
    void writeLines(const QString& relative, const QStringList& text) {
        write(relative, (text.join('\n') + '\n').toUtf8());
    }

    // Only queues the answer, so it has to be called before the click that asks for the title.
    void answerTitle(const QString& title) {
        // The title is captured by value because the handler runs after this function has
        // returned.
        dialogs.next([title](QDialog* d) {
            child<QLineEdit>(d, "edTytul")->setText(title);
            child<QAbstractButton>(d, "sbOK")->click();
        });
    }
    // Queues an answer for a file dialog. Adding a document asks for the file first and the title
    // second, so tests call this before answerTitle.
    void answerFile(const QString& path) {
        dialogs.next([path](QDialog* d) {
            // Works with the dialog drawn by Qt itself, since the name is typed into that dialog's
            // inner line edit. A system dialog has no such child to find.
            auto* files = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            // The folder is set before the name, so that the bare file name is resolved in the
            // right place.
            files->setDirectory(QFileInfo(path).absolutePath());
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QFileInfo(path).fileName());
            d->accept();
        });
    }

    // A tree frame over file on a sheet named as the documents module names it.
    TfmMojeDokumenty* treeFrame(const QString& sheetName, const QString& file) {
        // Replacing the sheet destroys the previous one together with its child widgets. Pointers
        // from an earlier treeFrame call must not be used after a new one.
        sheet = std::make_unique<QWidget>();
        // The name is not just a label: with the same file, deleting under "tsRaporty" removes
        // report files from disk and under "tsMojeDok" does not.
        sheet->setObjectName(sheetName);
        // The sheet gets its layout before the frame is created on it, and the layout belongs to
        // the sheet from then on.
        new QVBoxLayout(sheet.get());
        return CreateTreeFrame(sheet.get(), file, false);
    }

    // Follows titles from the root level down, one level for each title, taking the first match. A
    // title that is not found ends the search with null, and so does an empty list. For instance
    // {"A", "x"} finds x under A but not an x at the root.
    static QTreeWidgetItem* item(QTreeWidget* tree, const QStringList& titles) {
        QTreeWidgetItem* found = nullptr;
        for (const QString& title : titles) {
            QTreeWidgetItem* next = nullptr;
            const int count = found ? found->childCount() : tree->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* candidate = found ? found->child(i) : tree->topLevelItem(i);
                if (candidate->text(0) == title)
                    next = candidate;
            }
            if (!next)
                return nullptr;
            found = next;
        }
        return found;
    }
    static QStringList titles(QTreeWidget* tree) {
        QStringList out;
        // A std::function rather than auto, because the lambda has to call itself by name.
        std::function<void(QTreeWidgetItem*, QString)> walk = [&](QTreeWidgetItem* i,
                                                                  QString prefix) {
            // Two blanks for each level make nesting visible in a flat list, so "  T" stands for a
            // T inside the folder above it.
            out << prefix + i->text(0);
            for (int c = 0; c < i->childCount(); ++c)
                walk(i->child(c), prefix + "  ");
        };
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            walk(tree->topLevelItem(i), "");
        return out;
    }

    std::unique_ptr<QWidget> sheet;
};

TEST_F(DocumentsGuiTest, AddsFoldersAndDocumentsWhereTheSelectionSays) {
    const QString pdf = write("pliki/a.pdf");
    TfmMojeDokumenty* frame = treeFrame("tsMojeDok", "db/docs.txt");
    QTreeWidget* tree = frame->tvMojeDokumenty;
    // The tree file does not exist yet. That counts as an empty tree and not as an error, which
    // the check for no alerts at the end confirms.
    EXPECT_EQ(tree->topLevelItemCount(), 0);

    // The title is cleaned before it is stored: outer blanks go, "###" becomes "##" and "@@@"
    // becomes "@@", giving "F##@@2". Left alone, it would be read back as a title with a path and
    // an image.
    answerTitle("  F###@@@2  ");
    frame->btnDodajFolder->click();
    tree->setCurrentItem(item(tree, {"F##@@2"}));
    answerFile(pdf);
    answerTitle("T");
    frame->btnDodajSubDokument->click();
    // The file is written as soon as the document is added. The tab before T marks it as the child
    // of the selected folder.
    EXPECT_EQ(lines("db/docs.txt"), QStringList({"F##@@2###@@@2", "\tT###" + pdf + "@@@6"}));

    // With the folder selected a new document lands beside it.
    tree->setCurrentItem(item(tree, {"F##@@2"}));
    answerFile(pdf);
    answerTitle("U");
    frame->btnDodajDokument->click();
    EXPECT_EQ(titles(tree), QStringList({"F##@@2", "  T", "U"}));

    // With a document selected "Dodaj subdokument" is disabled and does nothing.
    tree->setCurrentItem(item(tree, {"U"}));
    // Refreshes the button states for the item just selected before they are checked.
    frame->UpdateButtons();
    EXPECT_FALSE(frame->btnDodajSubDokument->isEnabled());
    // Called directly, because a click on a disabled button does nothing and would not show
    // whether the method itself refuses. No dialog answer is queued either.
    frame->AddSubDocument();
    // Still the three lines of the folder, T and U.
    EXPECT_EQ(lines("db/docs.txt").size(), 3);

    // Read back the same by a new frame, as after a restart.
    TfmMojeDokumenty* again = treeFrame("tsMojeDok", "db/docs.txt");
    EXPECT_EQ(titles(again->tvMojeDokumenty), QStringList({"F##@@2", "  T", "U"}));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(DocumentsGuiTest, ShowsFoldersFirstInPolishOrder) {
    // The stored order mixes folders and documents; the frame sorts what it shows. "Zeta" after
    // "ałfa" shows that case is ignored.
    writeLines("db/docs.txt",
               {"b.pdf###/x/b.pdf@@@6", "Zeta###@@@2", "a.pdf###/x/a.pdf@@@6", "ałfa###@@@2"});
    TfmMojeDokumenty* frame = treeFrame("tsMojeDok", "db/docs.txt");
    EXPECT_EQ(titles(frame->tvMojeDokumenty), QStringList({"ałfa", "Zeta", "a.pdf", "b.pdf"}));
}

TEST_F(DocumentsGuiTest, BadTreeFilesAreReportedAndKept) {
    // The first text skips a level and already fails as a tree of lines. The other two parse but
    // cannot be decoded: "x" is no image number, and image 6 needs a path. The two stages report
    // different messages, each followed by the file's full path.
    const struct {
        QStringList text;
        QString message;
    } cases[] = {
        {{"a###@@@2", "\t\tb###/x@@@6"}, "Nie można wczytać pliku "},
        {{"a###@@@x"}, "Nie można zdekodować zawartości."},
        {{"a###@@@6"}, "Nie można zdekodować zawartości."},
    };
    for (const auto& c : cases) {
        // The alerts of the previous round would otherwise be compared again.
        alerts.clear();
        writeLines("db/docs.txt", c.text);
        TfmMojeDokumenty* frame = treeFrame("tsMojeDok", "db/docs.txt");
        EXPECT_EQ(frame->tvMojeDokumenty->topLevelItemCount(), 0);
        ASSERT_EQ(alertTexts(), QStringList({c.message + home.file("db/docs.txt")}));
        // A file that could not be read must not be replaced by the empty tree on display, so
        // adding is switched off and the text stays as it was.
        EXPECT_FALSE(frame->btnDodajFolder->isEnabled());
        frame->AddItem(false, true);  // refused without asking
        EXPECT_EQ(lines("db/docs.txt"), c.text);
    }
}

TEST_F(DocumentsGuiTest, DeletingOnTheReportsTabDeletesOnlyItsOwnReports) {
    // Three reports lie in the reports folder and one file lies elsewhere. The last must survive
    // on either tab although the same tree lists it.
    const QString r1 = write("reports/r1.pdf"), r2 = write("reports/r2.pdf"),
                  r3 = write("reports/r3.pdf"), outside = write("inne/r4.pdf");
    const QStringList text{"Raporty###@@@2", "\tR1###" + r1 + "@@@6", "\tR2###" + r2 + "@@@6",
                           "\tR3###" + r3 + "@@@6", "Obcy###" + outside + "@@@6"};
    // The order of the tabs matters: "tsMojeDok" leaves the files in place, so they are still
    // there for "tsRaporty" to delete. The other way round, the first pass would find them already
    // gone.
    for (const QString& tab : {QStringLiteral("tsMojeDok"), QStringLiteral("tsRaporty")}) {
        writeLines("db/raporty.txt", text);
        TfmMojeDokumenty* frame = treeFrame(tab, "db/raporty.txt");
        QTreeWidget* tree = frame->tvMojeDokumenty;
        tree->setCurrentItem(item(tree, {"Raporty"}));
        // Deleting the folder takes its three children with it, so one confirmation covers the
        // files R1 to R3.
        frame->btnUsun->click();
        tree->setCurrentItem(item(tree, {"Obcy"}));
        frame->btnUsun->click();
        EXPECT_EQ(lines("db/raporty.txt"), QStringList());
        const bool reports = tab == QLatin1String("tsRaporty");
        for (const QString& file : {r1, r2, r3})
            EXPECT_EQ(QFileInfo::exists(file), !reports) << tab.toStdString();
        EXPECT_TRUE(QFileInfo::exists(outside));
    }
    // Two deletions on each of two tabs make four questions, one per click and not one per file.
    EXPECT_EQ(alertTexts().count("Czy na pewno chcesz usunąć wybraną pozycję?"), 4);
}

TEST_F(DocumentsGuiTest, TreeThatCannotBeWrittenSaysSoAndKeepsItsReports) {
    const QString r1 = write("reports/r1.pdf");
    // The same report is listed twice, inside the folder and at the root. That gives the drop a
    // document to move and both deletions a file they must not touch.
    const QStringList text{"Raporty###@@@2", "\tR1###" + r1 + "@@@6", "Inny###" + r1 + "@@@6"};
    const QString file = home.file("db/raporty.txt");
    using Spot = TfmMojeDokumenty::DropSpot;
    // Three ways to change the tree that end in a save. Each is run against a tree file that
    // cannot be written.
    const std::pair<const char*, std::function<void(TfmMojeDokumenty*)>> actions[] = {
        {"delete",
         [](TfmMojeDokumenty* f) {
             f->tvMojeDokumenty->setCurrentItem(item(f->tvMojeDokumenty, {"Raporty"}));
             f->btnUsun->click();
         }},
        {"delete all", [](TfmMojeDokumenty* f) { f->DeleteAll(); }},
        {"drop",
         [](TfmMojeDokumenty* f) {
             QTreeWidget* tree = f->tvMojeDokumenty;
             // Dropping a document on a folder is an allowed move, so false here comes from the
             // failed save.
             EXPECT_FALSE(f->DropNode(item(tree, {"Inny"}), item(tree, {"Raporty"}), Spot::OnItem));
         }},
    };
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        writeLines("db/raporty.txt", text);
        TfmMojeDokumenty* frame = treeFrame("tsRaporty", "db/raporty.txt");
        // The file turned into a folder meanwhile: it cannot be written over.
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QDir().mkpath(file));
        // Leaves in the list just the messages the action itself causes.
        alerts.clear();
        action(frame);
        EXPECT_TRUE(alertTexts().contains("Nie można zapisać pliku " + file))
            << alertTexts().join(" | ").toStdString();
        // A report may be deleted from disk only once the tree without it is saved. Otherwise the
        // tree file would go on listing a document that no longer exists.
        EXPECT_TRUE(QFileInfo::exists(r1));
        // Clears the name again, or the next round could not write its tree file there.
        ASSERT_TRUE(QDir(file).removeRecursively());
    }
}

TEST_F(DocumentsGuiTest, DropsMoveNodesAsTheSpotSays) {
    writeLines("db/docs.txt", {"A###@@@2", "\tx###/x/x.pdf@@@6", "B###@@@2", "d###/x/d.pdf@@@6",
                               "e###/x/e.pdf@@@6"});
    TfmMojeDokumenty* frame = treeFrame("tsMojeDok", "db/docs.txt");
    QTreeWidget* tree = frame->tvMojeDokumenty;
    using Spot = TfmMojeDokumenty::DropSpot;
    // A document cannot take children, so a drop onto one is refused.
    EXPECT_FALSE(frame->DropNode(item(tree, {"d"}), item(tree, {"e"}), Spot::OnItem));
    // A folder cannot go below its own child; moving it there would cut the branch off from the
    // tree.
    EXPECT_FALSE(frame->DropNode(item(tree, {"A"}), item(tree, {"A", "x"}), Spot::OnItem));
    EXPECT_TRUE(frame->DropNode(item(tree, {"e"}), item(tree, {"A"}), Spot::OnItem));
    EXPECT_EQ(titles(tree), QStringList({"A", "  e", "  x", "B", "d"}));
    // Nowhere ignores the item under the pointer and puts the node at the end of the root level,
    // so x leaves folder A and comes last, although B is given as the target.
    EXPECT_TRUE(frame->DropNode(item(tree, {"A", "x"}), item(tree, {"B"}), Spot::Nowhere));
    // Indent places d beside B and ahead of it, not inside. The stored root order goes from A, B,
    // d, x to A, d, B, x, while the view still lists folder B before d.
    EXPECT_TRUE(frame->DropNode(item(tree, {"d"}), item(tree, {"B"}), Spot::Indent));
    // The file keeps the order of the move; the view shows it sorted.
    EXPECT_EQ(lines("db/docs.txt"),
              QStringList({"A###@@@2", "\te###/x/e.pdf@@@6", "d###/x/d.pdf@@@6", "B###@@@2",
                           "x###/x/x.pdf@@@6"}));
    EXPECT_EQ(titles(tree), QStringList({"A", "  e", "B", "d", "x"}));
}

TEST_F(DocumentsGuiTest, OpensDocumentsBySuffix) {
    makeForm();
    // The two names differ in case, which shows that the suffix is compared exactly: "r.qrp" leads
    // to "r.pdf", while "R.QRP" is opened under its own name.
    const QString report = write("reports/r.qrp"), capitals = write("reports/R.QRP");
    writeLines("db/docs.txt", {"r###" + report + "@@@6", "s###" + capitals + "@@@6",
                               "t###" + home.file("brak.pdf") + "@@@6"});
    TfmMojeDokumenty* frame = treeFrame("tsMojeDok", "db/docs.txt");
    QTreeWidget* tree = frame->tvMojeDokumenty;
    for (const char* title : {"r", "s", "t"}) {
        tree->setCurrentItem(item(tree, {title}));
        frame->btnOtworz->click();
    }
    // The path r.pdf is passed on although the test writes no such file. The entry t has no file
    // and gives the one message instead of a third opened path.
    EXPECT_EQ(opened, QStringList({home.file("reports/r.pdf"), capitals}));
    EXPECT_EQ(alertTexts(), QStringList({"Nie znaleziono dokumentu"}));

    // A file that no program opens says so.
    alerts.clear();
    // Makes opening a file fail from here on, so the message is about the program and not about a
    // missing document.
    shellOpens = false;
    tree->setCurrentItem(item(tree, {"s"}));
    frame->btnOtworz->click();
    EXPECT_EQ(alertTexts(), QStringList({"Nie można otworzyć pliku: " + capitals}));
}

// Copies the document templates of the source tree into the temporary program folder. Tests may
// then delete or change one without touching the originals.
class DocumentsModuleTest : public DocumentsGuiTest {
protected:
    void SetUp() override {
        DocumentsGuiTest::SetUp();
        // QFile::copy does not create folders, so the target has to exist first.
        QDir().mkpath(home.file("data/gendocstpl"));
        for (const QString& name :
             QDir(QStringLiteral(ZELM_SOURCE_DIR "/data/gendocstpl")).entryList(QDir::Files))
            QFile::copy(QStringLiteral(ZELM_SOURCE_DIR "/data/gendocstpl/") + name,
                        home.file("data/gendocstpl/" + name));
    }
};

TEST_F(DocumentsModuleTest, ReadyDocumentsOpenFromTheProgramFolder) {
    write("docs/instrukcja.pdf");
    // The backslash in the first path is turned into a slash before opening. The last entry points
    // to a folder that does exist, to show that existing is not enough to be opened.
    writeLines("db/db.txt", {"Instrukcje", "\tObsługa#docs\\instrukcja.pdf", "\tBrak#docs/brak.pdf",
                             "Folder z plikiem#docs"});
    TDokumentyFrame frame(nullptr);
    QTreeWidget* tree = frame.tvDokumenty;
    // Four clicks have two effects. The entry without a path and the one that names a folder do
    // nothing, "Obsługa" opens its file, and "Brak" gives the message.
    for (const QStringList& path :
         {QStringList{"Instrukcje"}, QStringList{"Folder z plikiem"},
          QStringList{"Instrukcje", "Obsługa"}, QStringList{"Instrukcje", "Brak"}}) {
        tree->setCurrentItem(item(tree, path));
        frame.sbWord->click();
    }
    EXPECT_EQ(opened, QStringList({home.file("docs/instrukcja.pdf")}));
    EXPECT_EQ(alertTexts(), QStringList({"Nie mogę odnależć wybranego dokumentu!"}));
}

TEST_F(DocumentsModuleTest, MissingOrBadReadyDocumentsAreReported) {
    { TDokumentyFrame frame(nullptr); }
    // The frame above found no db.txt at all. This one finds a file in which b stands two levels
    // below a, which gives a different message.
    writeLines("db/db.txt", {"a", "\t\tb#c.pdf"});
    { TDokumentyFrame frame(nullptr); }
    EXPECT_EQ(alertTexts(), QStringList({"Nie mogę znaleźć konfiguracji dokumentów!",
                                         "Nie mogę wczytać dokumentów!"}));
}

TEST_F(DocumentsModuleTest, TreeTabsReadTheirFileOnEveryVisit) {
    // An empty file is a valid empty tree; with no file the frame would report missing
    // configuration.
    write("db/db.txt", "");
    TDokumentyFrame frame(nullptr);
    // The tree of fill-in documents is there although db.txt is empty, so its folders and kinds do
    // not depend on that file.
    EXPECT_EQ(frame.tvGenDok->topLevelItemCount(), 4);
    EXPECT_EQ(frame.FDocumentKinds.size(), 14u);
    frame.pcDokumenty->setCurrentWidget(frame.tsRaporty);
    ASSERT_NE(frame.TreeFrame(), nullptr);
    // Asks isVisibleTo because the frame is not shown on screen: isVisible would be false for a
    // button that is merely waiting for its window. Reports are added by the program, so this tab
    // hides the button that the other tree tab offers.
    EXPECT_FALSE(frame.TreeFrame()->btnDodajDokument->isVisibleTo(frame.TreeFrame()));
    EXPECT_EQ(frame.TreeFrame()->tvMojeDokumenty->topLevelItemCount(), 0);
    frame.pcDokumenty->setCurrentWidget(frame.tsMojeDok);
    EXPECT_TRUE(frame.TreeFrame()->btnDodajDokument->isVisibleTo(frame.TreeFrame()));
    // Written while the other tab is in front. The frame is not told; it shows the entry because
    // returning to the tab reads the file again.
    ASSERT_TRUE(documents::AppendTreeEntry("db/raporty.txt", "Nowy", "reports/n.pdf"));
    frame.pcDokumenty->setCurrentWidget(frame.tsRaporty);
    // The append created the file, which is why the "Raporty" root is there as well.
    EXPECT_EQ(titles(frame.TreeFrame()->tvMojeDokumenty), QStringList({"Raporty", "Nowy"}));
    frame.pcDokumenty->setCurrentWidget(frame.tsDkmWdr);
    // A tab without a tree file has no tree frame, so callers have to allow for null.
    EXPECT_EQ(frame.TreeFrame(), nullptr);
}

TEST_F(DocumentsModuleTest, FillInDocumentsAskForTheirRecord) {
    write("db/db.txt", "");
    TDokumentyFrame frame(nullptr);
    QTreeWidget* tree = frame.tvGenDok;
    // A folder does nothing; a document of no record opens at once with id "-1".
    tree->setCurrentItem(item(tree, {"Wypadki"}));
    frame.sbGnrDkm->click();
    QString caption;
    // The handler may capture locals by reference, as it runs inside the click below, while they
    // are still alive.
    dialogs.next([&](QDialog* d) {
        caption = d->windowTitle();
        auto* window = qobject_cast<TfrDok*>(d);
        ASSERT_NE(window, nullptr);
        // The window gets "-1" as its record, so tags that read a record have none to find.
        EXPECT_EQ(window->FProducer.FRecordId, "-1");
        // Without this click the modal window would stay open and the test would not go on.
        child<QAbstractButton>(d, "btnZamknij")->click();
    });
    tree->setCurrentItem(item(tree, {"Maszyny", "Karta stanowiska pracy"}));
    frame.sbGnrDkm->click();
    EXPECT_EQ(caption, "Dokument: Karta stanowiska pracy.html");
    // A cancelled employee picker opens nothing.
    int asked = 0;
    // Takes the place of the employee picker for this test. The answer is a list whose sixth entry
    // says "CANCEL", and the five before it stay empty.
    core::ModuleServices().employees.EmployeePicker = [&](QWidget*) {
        ++asked;
        return QStringList({"", "", "", "", "", "CANCEL"});
    };
    tree->setCurrentItem(item(tree, {"Wypadki", "Karta wypadku"}));
    frame.sbGnrDkm->click();
    // The picker was asked once and no window followed; no dialog answer is queued for one.
    EXPECT_EQ(asked, 1);
    // A missing template says so.
    QFile::remove(home.file("data/gendocstpl/Karta stanowiska pracy.html"));
    tree->setCurrentItem(item(tree, {"Maszyny", "Karta stanowiska pracy"}));
    frame.sbGnrDkm->click();
    EXPECT_EQ(alertTexts(), QStringList({"Nie można wygenerować dokumentu!"}));
}

TEST_F(DocumentsModuleTest, MachineChooserAnswersTheFullPath) {
    // Has to come before a chooser is built: the chooser belongs to the machines module and gets
    // its TDokumentyFrame through this registration.
    RegisterDocuments();
    const QString pdf = write("docs/a.pdf");
    const QString mine = write("moje/b.pdf");
    // The path in db.txt is relative to the program folder and the one in docs.txt is absolute.
    // The chooser has to answer a full path for both.
    writeLines("db/db.txt", {"A#docs/a.pdf"});
    writeLines("db/docs.txt", {"B###" + mine + "@@@6"});
    QString chosenOnTab0, chosenOnTab2;
    dialogs.next([&](QDialog* d) {
        auto* chooser = qobject_cast<TfrDokMasWybierz*>(d);
        ASSERT_NE(chooser, nullptr);
        auto* frame = qobject_cast<TDokumentyFrame*>(chooser->Frame);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->Label4->text(), "Wybierz dokument");
        // A file gone meanwhile: the message, and the chooser stays open.
        QFile::rename(pdf, pdf + ".old");
        frame->tvDokumenty->setCurrentItem(frame->tvDokumenty->topLevelItem(0));
        frame->sbWord->click();
        // A result of 0 alone would also fit a dialog closed by Cancel, so the next check makes
        // sure that it is still on screen.
        EXPECT_EQ(chooser->result(), 0);
        EXPECT_TRUE(chooser->isVisible());
        QFile::rename(pdf + ".old", pdf);
        // With the file back in place the same click accepts the chooser, which ends ShowModal
        // below.
        frame->sbWord->click();
    });
    {
        TfrDokMasWybierz chooser;
        EXPECT_EQ(platform::ui::ShowModal(&chooser), QDialog::Accepted);
        chosenOnTab0 = chooser.ChosenPath();
    }
    dialogs.next([&](QDialog* d) {
        auto* chooser = qobject_cast<TfrDokMasWybierz*>(d);
        auto* frame = qobject_cast<TDokumentyFrame*>(chooser->Frame);
        frame->pcDokumenty->setCurrentWidget(frame->tsMojeDok);
        QTreeWidget* tree = frame->TreeFrame()->tvMojeDokumenty;
        tree->setCurrentItem(tree->topLevelItem(0));
        // Inside the chooser this button picks the document instead of opening it.
        frame->TreeFrame()->btnOtworz->click();
    });
    {
        TfrDokMasWybierz chooser;
        EXPECT_EQ(platform::ui::ShowModal(&chooser), QDialog::Accepted);
        chosenOnTab2 = chooser.ChosenPath();
    }
    EXPECT_EQ(chosenOnTab0, pdf);
    EXPECT_EQ(chosenOnTab2, mine);
    EXPECT_EQ(alertTexts(), QStringList({"Nie mogę odnależć wybranego dokumentu!"}));
    // Choosing must not start a program: both paths were answered without a file being opened.
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace
}  // namespace documents

namespace documents {
namespace {

// Runs the window that fills in a template, with an employee whose surname is markup so that
// escaping can be seen.
class FillInWindowTest : public DocumentsGuiTest {
protected:
    void SetUp() override {
        DocumentsGuiTest::SetUp();
        employee = QString::number(
            insertRow("INSERT INTO PRACOWNICY (nazwisko_pra, imie_pra) VALUES ('<script>', "
                      "'Jan')"));
    }
    qint64 insertRow(const QString& sql) {
        // The id has to be read straight after the insert, before another one replaces it.
        db().execute(sql);
        return db().lastInsertId();
    }
    // Runs the window on template text for the record; work runs while it is shown.
    bool run(const QString& text, const QString& recordId,
             const std::function<void(TfrDok*)>& work) {
        // The template name is the same for each run, so a window opened from within work can use
        // "t.html" too.
        write("data/gendocstpl/t.html", text.toUtf8());
        dialogs.next([&](QDialog* d) {
            auto* window = qobject_cast<TfrDok*>(d);
            ASSERT_NE(window, nullptr);
            // An ASSERT that fails inside work leaves just work. The close button below is still
            // clicked, so a failure does not hang the test in a modal window.
            work(window);
            window->btnZamknij->click();
        });
        TfrDok window(nullptr);
        // Execute returns after the window is closed. By then the handler has run, and the results
        // it stored can be checked.
        return window.Execute("t.html", recordId);
    }
    QString employee;
};

TEST_F(FillInWindowTest, RefreshFillsTypedValuesEscaped) {
    // The brackets show what each tag produced, even when that is nothing. The fields cover the
    // three control types, and D is left untouched to show an empty one.
    const QString text =
        "<#ITEMSCOUNT ItemsCount=4>"
        "[<#ITEMSECTION ControlName=A ControlType=1>]"
        "[<#ITEMSECTION ControlName=B ControlType=2>]"
        "[<#ITEMSECTION ControlName=C ControlType=3>]"
        "[<#ITEMSECTION ControlName=D ControlType=1>]"
        "[<#PRACOWNICY id=id_pra pole=nazwisko_pra>]";
    QString first, refreshed, workFile;
    EXPECT_TRUE(run(text, employee, [&](TfrDok* window) {
        first = window->Document();
        workFile = window->WorkFile();
        ASSERT_EQ(window->Fields().size(), 4u);
        // The casts follow ControlType: 1 gives a line edit, 2 a date picker and 3 a multi-line
        // edit. They are unchecked, so the order of the fields must match the template.
        static_cast<QLineEdit*>(window->Fields()[0]->Control())->setText("<b>");
        // A date that is switched off prints as ten hard blanks, which leaves room to write it in
        // by hand.
        static_cast<TXDateTimePicker*>(window->Fields()[1]->Control())->setChecked(false);
        // The line break counts as one and becomes a single <br>.
        static_cast<QPlainTextEdit*>(window->Fields()[2]->Control())->setPlainText("a\r\nb");
        window->btn1->click();
        refreshed = window->Document();
        EXPECT_TRUE(QFile::exists(workFile));
        // The view shows the surname as text, which means it received the escaped form and not an
        // element.
        EXPECT_TRUE(window->twbWebBrowser->toPlainText().contains("<script>"));
    }));
    EXPECT_EQ(first, "[][][][][&lt;script&gt;]");
    EXPECT_EQ(refreshed,
              "[&lt;b&gt;][" + QString("&nbsp;").repeated(10) + "][a<br>b][][&lt;script&gt;]");
    // The work file exists while the window is open and is gone once run has returned.
    EXPECT_FALSE(QFile::exists(workFile));
    // The work file lies beside the templates.
    EXPECT_TRUE(workFile.startsWith(home.file("data/gendocstpl/")));
}

TEST_F(FillInWindowTest, RefreshedViewIsWhatPreviewAndPrintPrint) {
    // Replaces the ini file before the window opens, since defaults are taken when the template is
    // read.
    write("data/zelm.ini", "[Firma]\nnazwa=Zakład Mechaniczny KONIECFIRMY\n");
    const QString text =
        "<html><body><#ITEMSCOUNT ItemsCount=2>"
        "<p><#ITEMSECTION ControlName=\"Nazwa firmy\" ControlType=1 IniDefaultValue=1 "
        "IniSection=Firma IniValue=nazwa></p>"
        "<p><#ITEMSECTION ControlName=\"Miejsce wypadku\" ControlType=1></p></body></html>";
    QString printed;
    QSize preview;
    EXPECT_TRUE(run(text, "-1", [&](TfrDok* w) {
        ASSERT_EQ(w->Fields().size(), 2u);
        // Just the second field is typed in. The first keeps the company name from the ini file,
        // so both sources must reach the view.
        static_cast<QLineEdit*>(w->Fields()[1]->Control())->setText("Hala KONIECMIEJSCA");
        w->btn1->click();
        // The document the preview and the printer print is the view's.
        printed = w->twbWebBrowser->document()->toPlainText();
        // Queued from inside the running handler, because the preview opens on top of the fill-in
        // window. It is rejected at once, after its size has been noted.
        dialogs.next([&](QDialog* d) {
            preview = d->size();
            d->reject();
        });
        w->btnPodgladWydruku->click();
    }));
    EXPECT_TRUE(printed.contains("Hala KONIECMIEJSCA")) << printed.toStdString();
    EXPECT_TRUE(printed.contains("KONIECFIRMY")) << printed.toStdString();
    // The preview opens readable (as large as a small screen allows) and within a 1366x768
    // screen less its task bar.
    const QSize room = QGuiApplication::primaryScreen()->availableGeometry().size();
    // On a screen 1366 wide nine tenths are 1229, so 800 is required; 800 wide would require 720.
    // For a height of 728 eight tenths are 582, which is less than 600 and becomes the limit.
    EXPECT_GE(preview.width(), qMin(800, room.width() * 9 / 10));
    EXPECT_GE(preview.height(), qMin(600, room.height() * 8 / 10));
    EXPECT_LE(preview.width(), 1366);
    EXPECT_LE(preview.height(), 728);
}

TEST_F(FillInWindowTest, TemplateWithoutFieldsKeepsItsDataOnRefresh) {
    QString refreshed;
    EXPECT_TRUE(run("<p><#PRACOWNICY id=id_pra pole=imie_pra></p>", employee, [&](TfrDok* w) {
        EXPECT_TRUE(w->Fields().empty());
        // With no fields to fill in, the refresh still has to produce the record's data again and
        // not an empty paragraph.
        w->btn1->click();
        refreshed = w->Document();
    }));
    EXPECT_EQ(refreshed, "<p>Jan</p>");
}

TEST_F(FillInWindowTest, LongCaptionsWrapAndPushTheNextFieldDown) {
    // Sixty characters with blanks between the words, so the caption has places to wrap.
    const QString longCaption = QString("Szerokość ").repeated(6);
    const QString text =
        "<#ITEMSCOUNT ItemsCount=3>"
        "<#ITEMSECTION ControlName=Krotki ControlType=1>"
        "<#ITEMSECTION ControlName=\"" +
        longCaption +
        "\" ControlType=1>"
        "<#ITEMSECTION ControlName=Ostatni ControlType=1>";
    EXPECT_TRUE(run(text, "-1", [&](TfrDok* w) {
        const auto& fields = w->Fields();
        ASSERT_EQ(fields.size(), 3u);
        // The wrapped caption is taller and moves what follows. If a control at 10 is 20 high and
        // the next caption is 30 high, the next control stands at 10 + 20 + 3 + 30 + 3 = 66.
        EXPECT_GT(fields[1]->Caption()->height(), fields[0]->Caption()->height());
        // Each field stands below the one before it and its own caption.
        for (int i = 1; i < 3; ++i)
            EXPECT_EQ(fields[i]->GetTop(), fields[i - 1]->GetTop() + fields[i - 1]->GetHeight() +
                                               3 + fields[i]->Caption()->height() + 3);
        // The long caption makes the window's contents taller but must not widen the window.
        EXPECT_EQ(w->width(), 763);
    }));
}

TEST_F(FillInWindowTest, SavesTheLastProducedDocumentAsUtf8) {
    const QString target = home.file("zapis.html");
    EXPECT_TRUE(
        run("<html><head></head><body><#ITEMSCOUNT ItemsCount=1>"
            "<#ITEMSECTION ControlName=A ControlType=1 DefaultValue=\"Łódź\">"
            "</body></html>",
            "-1", [&](TfrDok* w) {
                // Queued here and not before run, because the handler that closes the window has
                // to be the first in line.
                answerFile(target);
                w->btn_Zapisz->click();
            }));
    // Compares the bytes read back, so the declared charset and the actual encoding are both
    // checked. The default "Łódź" is absent because no refresh was made: saving writes the
    // document as last produced and does not collect the fields itself.
    EXPECT_EQ(QString::fromUtf8([&] {
                  QFile f(target);
                  f.open(QIODevice::ReadOnly);
                  return f.readAll();
              }()),
              "<html><head><meta charset=\"utf-8\"></head><body></body></html>");
    // A missing template opens nothing.
    TfrDok window(nullptr);
    EXPECT_FALSE(window.Execute("brak.html", "-1"));
}

TEST_F(FillInWindowTest, TwoWindowsKeepTheirOwnWorkFiles) {
    QString outer, inner;
    EXPECT_TRUE(run("x", "-1", [&](TfrDok* w) {
        outer = w->WorkFile();
        // Queued while the first window is open, for the second one that is about to be shown over
        // it.
        dialogs.next([&](QDialog* d) {
            inner = qobject_cast<TfrDok*>(d)->WorkFile();
            // Both windows come from the same template at the same time, so a work file named
            // after the template alone would be overwritten.
            EXPECT_TRUE(QFile::exists(outer));
            qobject_cast<TfrDok*>(d)->btnZamknij->click();
        });
        TfrDok second(nullptr);
        second.Execute("t.html", "-1");
        // Closing the second window removes its own work file and must leave that of the first,
        // which is still in use.
        EXPECT_TRUE(QFile::exists(outer));
    }));
    EXPECT_NE(outer, inner);
}

}  // namespace
}  // namespace documents
