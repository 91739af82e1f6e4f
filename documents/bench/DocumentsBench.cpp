// The documents module on large data: the "Raporty" tree of 20,000 reports in 200 folders
// (showing it; adding a document and a drop, each a rewrite and read-back of the file),
// the request pick list over 200,000 requests (its first rows) and a fill-in template of
// 100 data tags over 100,000 employees.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

#include "bench/support/BenchHome.h"
#include "core/DMMaszynyUnit.h"
#include "documents/uDocumentProducer.h"
#include "documents/ufmMojeDokumenty.h"
#include "framework/ListaElementowFormUnit.h"
#include "platform/db/Connection.h"
#include "platform/ui/ModalSeam.h"

namespace {

// Divided over the folders this gives 20000 / 200 = 100 reports in each, so the benchmarks can
// take a child 0 from a folder without checking for it.
constexpr int kFolders = 200;
constexpr int kReports = 20000;
constexpr int kRequests = 200000;
constexpr int kEmployees = 100000;

// The data set the benchmarks share. home is declared first, so it is constructed before dm and
// destroyed after it, and the data module does not outlive the folder its database lies in.
struct Program {
    bench::BenchHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
    QByteArray reportTree;

    // The rows go in through a connection of their own, whose scope ends before the data module is
    // created. The single transaction spares a commit for each of the 300,000 rows.
    Program() {
        {
            platform::db::Connection db;
            db.open(home.databasePath());
            db.beginTransaction();
            // The text from Series must end in something that defines s with a column n, because
            // the SELECT after it reads both. For n = 14 the date is 1 + 14 % 12 = 3 and 1 + 14 %
            // 28 = 15, so 2020-03-15; the day never passes 28 and so exists in every month.
            db.execute(bench::Series(kRequests) +
                       QStringLiteral("INSERT INTO ZGLOSZENIE (DATA_BIEZACA_ZGL, OPIS_ZGL) SELECT "
                                      "printf('2020-%02d-%02d', 1 + n % 12, 1 + n % 28), "
                                      "'Awaria numer ' || n FROM s"));
            db.execute(bench::Series(kEmployees) +
                       QStringLiteral("INSERT INTO PRACOWNICY (NAZWISKO_PRA, IMIE_PRA) SELECT "
                                      "'Nazwisko' || n, 'Imię' || n FROM s"));
            db.commit();
        }
        dm = std::make_unique<core::TDMMaszyny>();
        // The global pointer is set before DataModuleCreate runs and does not own the module; dm
        // keeps it alive.
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        // Opening a file for writing does not create its directories, so the folder must exist
        // before the adding benchmark creates nowy.pdf there.
        QDir().mkpath(home.filePath(QStringLiteral("reports")));
        // A folder line stands at the margin and its reports follow, indented by a tab. For f = 5
        // and r = 3 the line is titled "Raport 5 3" and its path ends in /reports/r5_3.pdf. The
        // report files themselves are not created here, just their entries.
        for (int f = 0; f < kFolders; ++f) {
            reportTree += QStringLiteral("Folder %1###@@@2\n").arg(f).toUtf8();
            for (int r = 0; r < kReports / kFolders; ++r)
                reportTree += QStringLiteral("\tRaport %1 %2###%3/reports/r%1_%2.pdf@@@6\n")
                                  .arg(f)
                                  .arg(r)
                                  .arg(home.filePath(QString()))
                                  .toUtf8();
        }
    }

    // Truncating drops what an earlier benchmark added or moved, so each tree benchmark starts
    // from the same 200 + 20,000 lines whatever order they run in.
    void resetReports() {
        QFile file(home.filePath(QStringLiteral("db/raporty.txt")));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(reportTree);
    }
};

// Built on the first call and kept for the rest of the run. The benchmarks call it before their
// timed loop, so filling the database is not measured.
Program& program() {
    static Program p;
    return p;
}

std::unique_ptr<QWidget> reportsSheet() {
    auto sheet = std::make_unique<QWidget>();
    sheet->setObjectName(QStringLiteral("tsRaporty"));
    new QVBoxLayout(sheet.get());
    return sheet;
}

void BM_ShowReportTree(benchmark::State& state) {
    program().resetReports();
    for (auto _ : state) {
        auto sheet = reportsSheet();
        auto* frame =
            documents::CreateTreeFrame(sheet.get(), QStringLiteral("db/raporty.txt"), false);
        // Shown and painted, as the tab shows it.
        sheet->resize(1000, 600);
        sheet->show();
        // repaint draws at once instead of queueing a paint event, which brings the drawing of the
        // visible rows into the measured time.
        frame->tvMojeDokumenty->viewport()->repaint();
        QApplication::processEvents();
        benchmark::DoNotOptimize(frame->tvMojeDokumenty->topLevelItemCount());
    }
}
BENCHMARK(BM_ShowReportTree)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AddDocumentToReportTree(benchmark::State& state) {
    program().resetReports();
    const QString added = program().home.filePath(QStringLiteral("reports/nowy.pdf"));
    // Opening for writing creates the empty file, and the temporary closes it at the end of the
    // statement, so the file dialog has an existing document to pick.
    QFile(added).open(QIODevice::WriteOnly);
    // "My documents" has the add button the reports tab hides; the file is the same size.
    auto sheet = std::make_unique<QWidget>();
    new QVBoxLayout(sheet.get());
    auto* frame = documents::CreateTreeFrame(sheet.get(), QStringLiteral("db/raporty.txt"), false);
    QTreeWidget* tree = frame->tvMojeDokumenty;
    const int before = tree->topLevelItem(5)->childCount();
    platform::ui::setModalScripting(true);
    for (auto _ : state) {
        // The file dialog picks the document, the title dialog is confirmed as a user does.
        platform::ui::pushModalHandler([added](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            files->setDirectory(QFileInfo(added).absolutePath());
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
                ->setText(QFileInfo(added).fileName());
            dialog->accept();
        });
        platform::ui::pushModalHandler([](QDialog* dialog) {
            dialog->findChild<QLineEdit*>(QStringLiteral("edTytul"))
                ->setText(QStringLiteral("Nowy"));
            dialog->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click();
        });
        // The item is looked up afresh instead of being kept in a pointer, since adding reads the
        // file back and may replace the tree's items.
        tree->setCurrentItem(tree->topLevelItem(5)->child(0));
        frame->AddItem(false, false);
    }
    platform::ui::setModalScripting(false);
    // The document was added beside the selected one: one more under the folder.
    state.counters["added"] = tree->topLevelItem(5)->childCount() - before;
    if (tree->topLevelItem(5)->childCount() != before + 1)
        state.SkipWithError("nothing was added");
}
// The single iteration is also what the check relies on: it expects exactly one more child, 101
// after 100, and a second pass would add another.
BENCHMARK(BM_AddDocumentToReportTree)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DropInReportTree(benchmark::State& state) {
    program().resetReports();
    auto sheet = reportsSheet();
    auto* frame = documents::CreateTreeFrame(sheet.get(), QStringLiteral("db/raporty.txt"), false);
    QTreeWidget* tree = frame->tvMojeDokumenty;
    for (auto _ : state) {
        // Moves the first report of folder 1 onto folder 7 itself, not beside it.
        const bool moved = frame->DropNode(tree->topLevelItem(1)->child(0), tree->topLevelItem(7),
                                           documents::TfmMojeDokumenty::DropSpot::OnItem);
        benchmark::DoNotOptimize(moved);
    }
}
BENCHMARK(BM_DropInReportTree)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RequestPickListFirstRows(benchmark::State& state) {
    // Called for its effect alone: the requests must be in the database and the global data module
    // set before the picker runs its query.
    program();
    for (auto _ : state) {
        TListaElementowForm picker;
        picker.KeyColumn = QStringLiteral("id_zgl");
        picker.NameColumn = QStringLiteral("data_biezaca_zgl");
        picker.DescColumn = QStringLiteral("opis_zgl");
        picker.TableName = QStringLiteral("ZGLOSZENIE");
        picker.NameCaption = QStringLiteral("Data zgłoszenia");
        picker.DescCaption = QStringLiteral("Treść zgłoszenia");
        // BuildQuery works from the column and table names, so it comes after they are assigned.
        picker.Sql = picker.BuildQuery();
        benchmark::DoNotOptimize(picker.OpenList());
    }
}
BENCHMARK(BM_RequestPickListFirstRows)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ProduceTemplateOf100DataTags(benchmark::State& state) {
    program();
    QString text = QStringLiteral("<html><body>");
    // Odd i asks for the surname and even i for the first name, 50 tags of each, so neighbouring
    // tags never ask for the same column.
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("<p><#PRACOWNICY id=id_pra pole=%1></p>\n")
                    .arg(i % 2 ? QStringLiteral("nazwisko_pra") : QStringLiteral("imie_pra"));
    text += QStringLiteral("</body></html>");
    for (auto _ : state) {
        // A new producer for each pass keeps anything it remembers from one pass out of the next,
        // while the 100 tags of one pass share it. The record asked for is 100000 / 2 = 50000.
        documents::TDocumentProducer producer;
        producer.FRecordId = QString::number(kEmployees / 2);
        const QString html = documents::ProduceDocument(
            text, [&](const QString& name, const documents::TagParams& params) {
                return producer.FirstPassTag(name, params);
            });
        benchmark::DoNotOptimize(html.size());
    }
}
BENCHMARK(BM_ProduceTemplateOf100DataTags)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    // Qt chooses its platform plugin while QApplication is constructed, so the variable must be
    // set before that. The application in turn must exist before a benchmark creates widgets, and
    // it takes its own arguments out of argv before the benchmark library reads the rest.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
