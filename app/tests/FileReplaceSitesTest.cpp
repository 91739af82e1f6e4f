// Every site of the program that replaces a file (a copy over a file of the same name, a file
// written again) writes the new bytes beside it and renames them over it once they are whole:
// a copy or a write that fails part way (a full disk) leaves the file there as it was, and no
// new file beside it. A path relative to the program folder is that folder's, in every step,
// wherever the program was started from. Each site is tried through the program's own routine;
// what was compiled is held to the table, so that a new site that replaces a file, or removes,
// copies or renames one, needs its case or its stated reason.
#include <sys/resource.h>

#include <QChart>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QSet>
#include <QTemporaryDir>
#include <csignal>
#include <functional>

#include "analyses/uProfilAnalizy.h"
#include "analyses/uxfmAnlWkr.h"
#include "app/tests/CompiledProgram.h"
#include "calendar/ufrEmlEdc.h"
#include "core/uLogApp.h"
#include "documents/ufmDeklaracjaZgodnosci.h"
#include "documents/ufrDok.h"
#include "framework/uInterface.h"
#include "machines/ufrDodajDokMas.h"
#include "maintenance/ufrImport.h"
#include "platform/controls/XEdit.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"

namespace {

// While one lives, a write that makes a file larger than a few bytes fails, as on a full disk
// (the process's limit of a file's size, its signal ignored): a copy or a write of the new
// bytes then fails part way.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_before;
        limit.rlim_cur = 16;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_signal);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit m_before{};
    void (*m_signal)(int) = SIG_DFL;
};

// A chart with one series, whose data export writes a file.
class OneSeriesChart : public analyses::TxfmAnlWkr {
public:
    explicit OneSeriesChart(analyses::TProfilAnalizy* profile)
        : TxfmAnlWkr(profile, nullptr, QStringLiteral("Wykres"), 8) {
        auto* line = new QLineSeries;
        for (int i = 1; i <= 20; ++i)
            line->append(i, i * 3);
        Chart->addSeries(line);
        ReadSettings();
        ShowSeries(0);
    }
};

class FileReplaceSitesTest : public shelltest::ShellTest {
public:
    using ShellTest::answers;
    using ShellTest::db;
    using ShellTest::dialogs;
    using ShellTest::home;

    static QByteArray read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
    }
    void write(const QString& relative, const QByteArray& bytes) {
        const QString path = home.file(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // The next dialog is a file dialog, answered with path (the file dialog's own question
    // whether to write over a file there answered as the clerk answers it, "Tak").
    void chooseFile(const QString& path) {
        dialogs.next([path](QDialog* d) {
            auto* files = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(files, nullptr);
            files->setOption(QFileDialog::DontConfirmOverwrite);
            files->setDirectory(QFileInfo(path).absolutePath());
            zelmtest::child<QLineEdit>(d, "fileNameEdit")->setText(QFileInfo(path).fileName());
            d->accept();
        });
    }
};

// Runs what writes the file: as it is, or on a full disk.
using Guard = std::function<void(const std::function<void()>& write)>;

// One site that replaces a file: the object file that holds it, and the replacement of target
// (a file of the program folder) through the site's own routine, its write run by the guard.
// Answers the bytes target holds once replaced (empty: any others than it held).
struct ReplaceSite {
    const char* name;
    const char* object;
    // The file it replaces, in the program folder.
    const char* target;
    std::function<QByteArray(FileReplaceSitesTest&, const QString& target, const Guard& guard)>
        replace;
};

// New bytes, more than a full disk takes.
const QByteArray kNewBytes = QByteArray("nowa treść pliku, dłuższa niż mieści dysk\n").repeated(8);

std::vector<ReplaceSite> Sites() {
    return {
        // The source named relative to the program folder, as a stored document is.
        {"a machine document copied into the documents folder",
         "libzelm_machines.a(ufrDodajDokMas.cpp.o)", "docmas/plik.txt",
         [](FileReplaceSitesTest& t, const QString& target, const Guard& guard) {
             t.write(QStringLiteral("zrodla/") + QFileInfo(target).fileName(), kNewBytes);
             TfrDodajDokMas dialog(nullptr);
             t.db().execute(
                 QStringLiteral("insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values "
                                "('M-9', 'Prasa', 0)"));
             dialog.MachineId = QString::number(t.db().lastInsertId());
             dialog.meTytul->setPlainText(QStringLiteral("Instrukcja"));
             dialog.edSciezka->setText(QStringLiteral("zrodla/") + QFileInfo(target).fileName());
             dialog.ckSkopiuj->setChecked(true);
             // "Tak" to "Plik o podanej nazwie już istnieje. Czy nadpisać istniejący plik?"
             t.answers = {core::AlertYes};
             guard([&] { dialog.sbOKClick(); });
             return kNewBytes;
         }},
        {"an e-mail's attachment saved", "libzelm_calendar.a(ufrEmlEdc.cpp.o)", "cel/plik.txt",
         [](FileReplaceSitesTest& t, const QString& target, const Guard& guard) {
             t.write(QStringLiteral("zrodla/zalacznik.txt"), kNewBytes);
             core::TStringMap params{
                 {QStringLiteral("ZALACZNIK"), QStringLiteral("zrodla/zalacznik.txt")}};
             t.dialogs.next([&](QDialog* d) {
                 auto* editor = qobject_cast<calendar::TfrEmlEdc*>(d);
                 ASSERT_NE(editor, nullptr);
                 t.chooseFile(target);
                 guard([&] { editor->sbZapiszClick(); });
                 d->reject();
             });
             Interface::EdcSimple<calendar::TfrEmlEdc>(QStringLiteral("0"), &params, nullptr);
             return kNewBytes;
         }},
        {"the import's template saved", "libzelm_maintenance.a(ufrImport.cpp.o)", "cel/plik.txt",
         [](FileReplaceSitesTest& t, const QString& target, const Guard& guard) {
             t.write(QStringLiteral("data/zelm.xls"), kNewBytes);
             maintenance::TfrImport dialog(nullptr);
             guard([&] { dialog.CopyTemplate(target); });
             return kNewBytes;
         }},
        {"a stored attachment written out", "libzelm_core_data.a(uLogApp.cpp.o)", "cel/plik.txt",
         [](FileReplaceSitesTest&, const QString& target, const Guard& guard) {
             guard([&] {
                 core::SaveBlobToFile(QStringLiteral("select ") +
                                          core::TextLiteral(QString::fromUtf8(kNewBytes)) +
                                          QStringLiteral(" as ZALACZNIK"),
                                      QStringLiteral("ZALACZNIK"), target);
             });
             return kNewBytes;
         }},
        {"a chart's data exported", "libzelm_analyses.a(uxfmAnlWkr.cpp.o)", "cel/plik.txt",
         [](FileReplaceSitesTest&, const QString& target, const Guard& guard) {
             analyses::TProfilAnalizy profile;
             OneSeriesChart chart(&profile);
             guard([&] { chart.ExportCsv(target); });
             return QByteArray();
         }},
        {"a filled-in document saved as HTML", "libzelm_documents.a(ufrDok.cpp.o)", "cel/plik.txt",
         [](FileReplaceSitesTest& t, const QString& target, const Guard& guard) {
             t.write(QStringLiteral("data/gendocstpl/t.html"),
                     "<html><body>" + kNewBytes + "</body></html>");
             t.dialogs.next([&](QDialog* d) {
                 auto* window = qobject_cast<documents::TfrDok*>(d);
                 ASSERT_NE(window, nullptr);
                 t.chooseFile(target);
                 guard([&] { window->btn_Zapisz->click(); });
                 window->btnZamknij->click();
             });
             documents::TfrDok window(nullptr);
             window.Execute(QStringLiteral("t.html"), QStringLiteral("-1"));
             return QByteArray();
         }},
        {"a declaration saved as RTF", "libzelm_documents.a(ufmDeklaracjaZgodnosci.cpp.o)",
         "cel/plik.txt",
         [](FileReplaceSitesTest& t, const QString& target, const Guard& guard) {
             for (const char* name : {"tpl/dok1_tpl.rtf", "tekst01.html", "tekst02.html"}) {
                 QFile source(QStringLiteral(ZELM_SOURCE_DIR "/data/") + QLatin1String(name));
                 EXPECT_TRUE(source.open(QIODevice::ReadOnly)) << name;
                 t.write(QStringLiteral("data/") + QLatin1String(name), source.readAll());
             }
             documents::TfmDeklaracjaZgodnosci frame(nullptr);
             t.chooseFile(target);
             guard([&] { frame.sbZapiszPZ->click(); });
             return QByteArray();
         }},
    };
}

// Each site on a full disk leaves the file it replaces as it was, and no new file beside it;
// on a disk with room it replaces it, reading what it names relative to the program folder
// there, though the program was started from another folder.
TEST_F(FileReplaceSitesTest, AFileIsReplacedOnlyByWholeNewBytes) {
    QTemporaryDir elsewhere;
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    const QByteArray old = QByteArrayLiteral("stara treść");
    for (const ReplaceSite& site : Sites()) {
        SCOPED_TRACE(site.name);
        const QString target = home.file(QString::fromLatin1(site.target));
        const QString folder = QFileInfo(target).absolutePath();
        QDir(folder).removeRecursively();
        write(QString::fromLatin1(site.target), old);
        site.replace(*this, target, [](const std::function<void()>& work) {
            const FullDisk full;
            work();
        });
        platform::ui::clearModalHandlers();
        EXPECT_EQ(read(target), old) << "the file replaced by a copy that failed";
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("plik.txt")})
            << "a new file left beside it";

        const QByteArray expected =
            site.replace(*this, target, [](const std::function<void()>& work) { work(); });
        platform::ui::clearModalHandlers();
        const QByteArray replaced = read(target);
        EXPECT_NE(replaced, old);
        if (!expected.isEmpty()) {
            EXPECT_EQ(replaced, expected);
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("plik.txt")});
    }
    QDir::setCurrent(started);
}

// A machine document stored relative to the program folder, copied "over itself" with the
// program started from another folder: it stays as it is, and the document keeps it.
TEST_F(FileReplaceSitesTest, ADocumentCopiedOverItselfStays) {
    QTemporaryDir elsewhere;
    const QString started = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    write(QStringLiteral("docmas/instrukcja.txt"), kNewBytes);
    db().execute(QStringLiteral(
        "insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values ('M-9', 'Prasa', 0)"));
    TfrDodajDokMas dialog(nullptr);
    dialog.MachineId = QString::number(db().lastInsertId());
    dialog.meTytul->setPlainText(QStringLiteral("Instrukcja"));
    dialog.edSciezka->setText(QStringLiteral("docmas/instrukcja.txt"));
    dialog.ckSkopiuj->setChecked(true);
    answers = {core::AlertYes};
    dialog.sbOKClick();
    EXPECT_EQ(read(home.file(QStringLiteral("docmas/instrukcja.txt"))), kNewBytes);
    EXPECT_EQ(alertTexts(),
              QStringList{"Plik o podanej nazwie już istnieje.\nCzy nadpisać istniejący plik?"});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(
        QFileInfo(one(QStringLiteral("select sciezka_dok from DOKUMENTY"))).canonicalFilePath(),
        QFileInfo(home.file(QStringLiteral("docmas/instrukcja.txt"))).canonicalFilePath());
    QDir::setCurrent(started);
}

// The files' calls the compiled program and the platform's libraries make (nm
// --undefined-only): the objects that replace a file through core::CopyFileOver or
// core::WriteFileOver are sites of the table above, and those that remove, copy or rename a file
// any other way remove only what is theirs to remove, each for its stated reason.
const std::map<QString, const char*>& FilesRemovedNotReplaced() {
    static const std::map<QString, const char*> objects = {
        {QStringLiteral("libzelm_warehouse.a(ufmMagZam.cpp.o)"),
         "removes the order's print it wrote into the temporary folder for the e-mail"},
        {QStringLiteral("libzelm_maintenance.a(ufrBackuper.cpp.o)"),
         "removes the database's journals before a checked copy is moved over it whole (SQLite "
         "would take them for the copy's), and the backup the clerk deletes"},
        {QStringLiteral("libzelm_core.a(MainFormServices.cpp.o)"),
         "removes the print it has just written when its document's row could not be stored"},
        {QStringLiteral("libzelm_core_data.a(NewDatabase.cpp.o)"),
         "removes the new database it could not make (it never writes over a file)"},
        {QStringLiteral("libzelm_documents.a(ufrDok.cpp.o)"),
         "removes the work file the window made for itself"},
        {QStringLiteral("libzelm_documents.a(ufmMojeDokumenty.cpp.o)"),
         "removes the reports the clerk deletes from the tree, once the tree no longer names "
         "them"},
        {QStringLiteral("MakeUpgradeDatabase.cpp.o"),
         "the build's tool: writes the upgrade database beside it and renames it into place"},
        // The platform's own.
        {QStringLiteral("libzelm_platform_files.a(LockedFiles.cpp.o)"),
         "moves a whole new file over its target (the rename the sites above end with), and "
         "removes the scratch files and folders it made, once no one holds them"},
        {QStringLiteral("libzelm_platform_files.a(WorkbookWriter.cpp.o)"),
         "writes a workbook beside its target and renames it over it once whole; removes only "
         "its own unfinished file"},
        {QStringLiteral("libzelm_platform_db.a(ChangeJournal.cpp.o)"),
         "removes the journal files it wrote for its own undo once they are spent"},
        {QStringLiteral("libzelm_platform_db.a(UntouchedRead.cpp.o)"),
         "removes the copy of the database (and its journals) it made to read untouched"},
    };
    return objects;
}

TEST(FileReplaceSitesCompiledTest, EveryObjectThatReplacesOrRemovesAFileIsStated) {
    struct Calls {
        QString file;
        QString object;
        QStringList replacing;
        QStringList removing;
        void end() {}
        void line(const QByteArray& text) {
            if (const QString opened = compiledtest::ObjectOpened(text); !opened.isEmpty()) {
                object = opened;
                return;
            }
            const QString site = file.endsWith(QLatin1String(".a"))
                                     ? file + QLatin1Char('(') +
                                           (object.isEmpty() ? file : object) + QLatin1Char(')')
                                     : file;
            const QByteArray symbol = text.trimmed();
            if (!symbol.startsWith("U "))
                return;
            const QByteArray name = symbol.mid(2);
            if (name.startsWith("core::CopyFileOver(") || name.startsWith("core::WriteFileOver("))
                replacing << site;
            else if (name.startsWith("QFile::remove(") || name.startsWith("QFile::copy(") ||
                     name.startsWith("QFile::rename(") || name.startsWith("QDir::remove(") ||
                     name.startsWith("QDir::rename(") || name == "rename" || name == "remove" ||
                     name == "unlink" || name.startsWith("std::filesystem::rename(") ||
                     name.startsWith("std::filesystem::remove(") ||
                     name.startsWith("std::filesystem::copy"))
                removing << site;
        }
    };
    // The program's files and the platform's libraries: a file is replaced in either.
    const auto reads = compiledtest::ReadFiles<Calls>(
        QString::fromUtf8(compiledtest::kNm),
        {QStringLiteral("--undefined-only"), QStringLiteral("-C")},
        compiledtest::ProgramFiles() + compiledtest::PlatformFiles());
    QSet<QString> replacing;
    QSet<QString> removing;
    for (const auto& read : reads) {
        EXPECT_TRUE(read.failure.isEmpty())
            << read.file.toStdString() << ": " << read.failure.toStdString();
        replacing.unite(
            QSet<QString>(read.reader.replacing.cbegin(), read.reader.replacing.cend()));
        removing.unite(QSet<QString>(read.reader.removing.cbegin(), read.reader.removing.cend()));
    }
    QSet<QString> tried;
    for (const ReplaceSite& site : Sites())
        tried.insert(QString::fromLatin1(site.object));
    for (const QString& object : replacing)
        EXPECT_TRUE(tried.contains(object))
            << object.toStdString() << " replaces a file and has no case in the table";
    for (const QString& object : tried)
        EXPECT_TRUE(replacing.contains(object))
            << object.toStdString() << " is a case of the table and replaces no file";
    for (const QString& object : removing) {
        const bool stated =
            std::any_of(FilesRemovedNotReplaced().begin(), FilesRemovedNotReplaced().end(),
                        [&object](const auto& entry) { return object.endsWith(entry.first); });
        EXPECT_TRUE(stated) << object.toStdString()
                            << " removes, copies or renames a file: replace it through "
                               "core::CopyFileOver or core::WriteFileOver, or state why";
    }
    for (const auto& [object, reason] : FilesRemovedNotReplaced())
        EXPECT_TRUE(std::any_of(removing.begin(), removing.end(),
                                [&](const QString& found) { return found.endsWith(object); }))
            << object.toStdString() << ": " << reason;
}

}  // namespace
