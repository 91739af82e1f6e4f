// A restricted user's day, run once for every statement it runs with that statement failing
// (another workstation's lock, a damaged page): no failure shows him a row he would not see
// without it, and the next read after it shows what he sees without it.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDate>
#include <QDialog>
#include <QLabel>
#include <QSignalBlocker>
#include <QWidget>
#include <iostream>
#include <memory>

#include "app/tests/RestrictedUser.h"
#include "core/DatabaseErrors.h"
#include "core/DocumentSession.h"
#include "core/MainFormServices.h"
#include "core/ModuleServices.h"
#include "framework/TxDataSet.h"
#include "framework/uInterface.h"
#include "maintenance/ufrImport.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/controls/XPanel.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/DamagedPages.h"
#include "tests/support/FaultSweep.h"
#include "tests/support/FindChild.h"
#include "warehouse/StockDocumentEditor.h"
#include "warehouse/tests/WarehouseGuiFixture.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufmWarLst.h"
#include "warehouse/ufrMagWz.h"

namespace {

using warehouse::TfmMag;
using zelmtest::Views;
using zelmtest::ViewState;

const QString kAll = QStringLiteral("...WSZYSTKIE...");
const QString kByWarehouse = QStringLiteral("...WSZYSTKO Z PODZIAŁEM NA MAGAZYNY...");

// The rows a grid shows (every column's text), as a print or an export takes them.
ViewState gridView(platform::grid::TGridBase& grid) {
    ViewState view;
    view.read = true;
    auto* model = grid.gridModel();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        view.rows << cells.join(QLatin1Char('|'));
    }
    return view;
}

ViewState comboView(const QComboBox* combo) {
    ViewState view;
    for (int i = 0; i < combo->count(); ++i)
        view.rows << combo->itemText(i);
    return view;
}

// One share of the sweep's runs (zelmtest::ShareNamed), so that ctest runs the shares side by
// side.
class RestrictedDayFaultsTest : public warehouseguitest::WarehouseGuiTest,
                                public ::testing::WithParamInterface<std::string> {
protected:
    void TearDown() override {
        core::PrintServices() = core::PrintServiceSlots();
        WarehouseGuiTest::TearDown();
    }
    // A window's views captured while it was open, reported with the step's views.
    void capture(const QString& name, const ViewState& view) { shown[name] = view; }

    std::map<QString, ViewState> shown;
};

// The warehouse module of a user whose employee may work in "MAGAZYN GŁÓWNY" only, beside the
// warehouse "DRUGI" with stock, receipts, issues and reservations of its own.
TEST_P(RestrictedDayFaultsTest, TheWarehouseDayShowsNothingMoreUnderAnyFailedStatement) {
    const QString second = warehouse(QStringLiteral("DRUGI"));
    const QString cz1 = part(QStringLiteral("CZ1"));
    const QString cz2 = part(QStringLiteral("CZ2"));
    const QString cz3 = part(QStringLiteral("CZ3"));
    receive(QStringLiteral("1"), cz1, 10);
    receive(second, cz1, 7);
    receive(QStringLiteral("1"), cz2, 5);
    receive(second, cz3, 3);
    for (const auto& [p, w, n] :
         {std::tuple{cz1, QStringLiteral("1"), 2}, std::tuple{cz1, second, 1},
          std::tuple{cz2, QStringLiteral("1"), 1}, std::tuple{cz3, second, 4}})
        exec(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                            "ID_MGZ_REZ, SZTUK_REZ, WYDANE_REZ) values ('N', 0, %1, %2, %3, "
                            "'NIE')")
                 .arg(p, w)
                 .arg(n));
    for (const QString& w : {QStringLiteral("1"), second})
        exec(QStringLiteral("insert into WZ (data_wz, typ_wz, id_mgz_wz) values ('2024-05-03', "
                            "'RW', %1)")
                 .arg(w));
    const QString employee = id(QStringLiteral(
        "insert into pracownicy (kod_pra, imie_pra, nazwisko_pra) values ('E', 'Ewa', 'Ek')"));
    exec(QStringLiteral("update uzytkownicy set id_prc_uzt = ") + employee +
         QStringLiteral(" where id_uzy = 1"));
    core::UserSession().Employee = employee;
    exec(QStringLiteral("insert into prc_2_mgz (fk_prc, fk_mgz) values (%1, 1)").arg(employee));

    // The print's and the export's rows are what they take from the grid.
    core::PrintServices().AskReportOptions = [](core::ReportOptionsDialogData&, QWidget*) {
        return true;
    };
    core::PrintServices().BuildGridReport = [this](const core::GridReportRequest& request) {
        capture(QStringLiteral("wydruk"), gridView(*request.grid));
        return platform::report::Document();
    };
    core::PrintServices().Preview = [](const platform::report::Document&, QWidget*) {};
    core::PrintServices().ExportGridDirect = [this](platform::grid::TGridBase& grid, const QString&,
                                                    const QString&) {
        capture(QStringLiteral("eksport"), gridView(grid));
    };
    core::ModuleServices().warehouse.StockValueList = [this](core::TStringMap* params,
                                                             QWidget* owner) {
        QWidget window;
        auto* list = Interface::FrameSimple<warehouse::TfmWarLst>(params, &window);
        ViewState view = zelmtest::ListView(list ? list->qMain : nullptr);
        view.rows << QStringLiteral("tytuł: ") +
                         core::PeekMapValue(params, QStringLiteral("_@TITLE#"));
        view.read = true;
        capture(QStringLiteral("Wartość magazynu"), view);
        Q_UNUSED(owner);
        return 1;
    };

    // A workbook of one part, imported into the user's warehouse: every sheet of the template
    // with its header row.
    warehouse::RegisterDataServices();
    const QString workbook = home.file(QStringLiteral("import.xlsx"));
    restrictedtest::WriteImportWorkbook(workbook);
    const QString lastReceipt = one(QStringLiteral("select max(id_pz) from PZ"));
    bool imported = false;
    const QByteArray start = zelmtest::FileBytes(db().path());
    std::unique_ptr<QWidget> owner;
    TfmMag* frame = nullptr;
    zelmtest::ReadsSeen reads;
    const auto lists = [&]() -> std::vector<std::pair<QString, TxDataSet*>> {
        if (!frame)
            return {};
        return {{QStringLiteral("stan"), frame->qMag},
                {QStringLiteral("Części"), frame->Czesci.query},
                {QStringLiteral("Zamówienia"), frame->Zam.query},
                {QStringLiteral("PZ"), frame->Pz.query},
                {QStringLiteral("WZ"), frame->Wz.query},
                {QStringLiteral("Rezerwacje"), frame->Rez.query},
                {QStringLiteral("Maszyny"), frame->Mas.query},
                {QStringLiteral("Stany w innych magazynach"), frame->Inne.query},
                {QStringLiteral("Ruchy"), frame->Ppz.query}};
    };
    const auto choose = [&](const QString& text) {
        if (!frame)
            return;
        const int index = frame->cbMag->findText(text);
        if (index < 0)
            return;
        frame->cbMag->setCurrentIndex(index);
        emit frame->cbMag->activated(index);
    };
    // A part of the stock clicked: a stock that says it was not read shows no part to click,
    // so the clerk reads it again first (the stock filter's chosen button, which keeps the
    // filters).
    const auto row = [&](const QString& partId) {
        if (!frame)
            return;
        if (frame->qMag->NotRead())
            frame->rgMag->checkedButton()->click();
        frame->qMag->Locate(QStringLiteral("id_cze"), partId);
    };
    const auto tab = [&](int index) {
        if (frame)
            frame->pcMag->setCurrentIndex(index);
    };
    // The module's own buttons, while it is open.
    const auto press = [&](platform::ui::TFlatButton* TfmMag::*button) {
        if (frame)
            (frame->*button)->click();
    };
    // A column title of a tab's grid clicked.
    const auto title = [&](TfmMag::TabList TfmMag::*list) {
        if (frame)
            emit(frame->*list).grid->OnTitleClick(0);
    };
    // A tab's search typed.
    const auto search = [&](TfmMag::TabList TfmMag::*list, const QString& text) {
        if (frame)
            (frame->*list).edit->setText(text);
    };
    // A tab's date filter unfolded, its lower bound ticked at the start of 2024.
    const auto dates = [&](TXPanel* TfmMag::*panel, TXDateTimePicker* TfmMag::*from) {
        if (!frame)
            return;
        (frame->*panel)->ChangeState();
        {
            const QSignalBlocker block(frame->*from);
            (frame->*from)->setPickerDate(QDate(2024, 1, 1));
        }
        (frame->*from)->setChecked(true);
    };
    // A list exported to a workbook through its button (the file chosen in the dialog).
    const auto exportBy = [&](platform::ui::TFlatButton* TfmMag::*button) {
        const QString file = home.file(QStringLiteral("eksport.xlsx"));
        platform::ui::pushModalHandler([file](QDialog* d) {
            if (auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                edit->setText(file);
            d->accept();
        });
        press(button);
    };
    // A document's editor that opens is captured (its warehouse, number and items) and
    // cancelled.
    const auto document = [&](const QString& name, platform::ui::TFlatButton* TfmMag::*button) {
        if (!frame)
            return;
        platform::ui::pushModalHandler([this, name](QDialog* d) {
            if (auto* e = qobject_cast<warehouse::StockDocumentEditor*>(d)) {
                ViewState view = zelmtest::ListView(e->qPoz);
                view.rows << e->edMgz->text() + QLatin1Char('|') + e->xedNumer->text();
                view.read = true;
                capture(name, view);
            }
            if (auto* cancel = d->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj")))
                cancel->click();
            else
                d->reject();
        });
        (frame->*button)->click();
    };

    zelmtest::FaultSweep sweep;
    sweep.start = [&] {
        frame = nullptr;
        owner.reset();
        zelmtest::RewriteFile(db(), start);
        owner = std::make_unique<QWidget>();
        shown.clear();
        reads = zelmtest::ReadsSeen();
    };
    sweep.stopped = [&] { return frame == nullptr; };
    sweep.told = [&] {
        const QStringList texts = alertTexts();
        alerts.clear();
        return texts;
    };
    // A document whose cancel failed stays in his warehouse until it is withdrawn; the stock
    // read again after a failed import shows its part there.
    sweep.mayFollowWrite = [](const QString&, const QString& row) {
        return row.contains(QStringLiteral("MAGAZYN GŁÓWNY")) &&
               !row.contains(QStringLiteral("DRUGI")) && !row.contains(QStringLiteral("STARY"));
    };
    using M = TfmMag;
    sweep.steps = {
        {QStringLiteral("moduł otwarty"),
         [&] {
             // Made as the main window makes it, which tells a failure that ends it.
             try {
                 frame = new TfmMag(owner.get());
             } catch (const std::exception& e) {
                 core::ShowFailure(e, QStringLiteral("Nie można wczytać modułu!"));
                 return;
             }
             for (const auto& [name, list] : lists())
                 reads.watch(name, list);
         }},
        {QStringLiteral("Wartość po otwarciu"), [&] { press(&M::LMDSpeedButton1); }},
        {QStringLiteral("Zamówienia"), [&] { tab(1); }},
        {QStringLiteral("PZ"), [&] { tab(2); }},
        {QStringLiteral("PZ: tytuł"), [&] { title(&M::Pz); }},
        {QStringLiteral("PZ: daty"), [&] { dates(&M::paPz, &M::dtPzOd); }},
        {QStringLiteral("PZ: Dodaj"), [&] { document(QStringLiteral("nowe PZ"), &M::sbDodajPz); },
         true},
        {QStringLiteral("PZ: Edytuj"),
         [&] { document(QStringLiteral("edytowane PZ"), &M::sbEdytujPz); }, true},
        // A search that finds none, left in its box as the next tab is chosen.
        {QStringLiteral("PZ: szukaj"), [&] { search(&M::Pz, QStringLiteral("1999")); }},
        {QStringLiteral("WZ"), [&] { tab(3); }},
        // The receipts chosen again: read without the search their box no longer shows.
        {QStringLiteral("PZ ponownie"), [&] { tab(2); }},
        {QStringLiteral("WZ ponownie"), [&] { tab(3); }},
        {QStringLiteral("WZ: tytuł"), [&] { title(&M::Wz); }},
        {QStringLiteral("WZ: szukaj"), [&] { search(&M::Wz, QStringLiteral("R")); }},
        {QStringLiteral("WZ: daty"), [&] { dates(&M::paWz, &M::dtWzOd); }},
        {QStringLiteral("WZ: Dodaj"), [&] { document(QStringLiteral("nowe WZ"), &M::sbDodajWz); },
         true},
        {QStringLiteral("WZ: Edytuj"),
         [&] { document(QStringLiteral("edytowane WZ"), &M::sbEdytujWz); }, true},
        {QStringLiteral("Rezerwacje"), [&] { tab(4); }},
        {QStringLiteral("Rezerwacje: tytuł"), [&] { title(&M::Rez); }},
        {QStringLiteral("wiersz CZ2"), [&] { row(cz2); }},
        {QStringLiteral("wiersz CZ1"), [&] { row(cz1); }},
        {QStringLiteral("Maszyny"), [&] { tab(5); }},
        {QStringLiteral("Maszyny: tytuł"), [&] { title(&M::Mas); }},
        // The stock read just before the tab's first choice and after it: a fault lasting over
        // the first two leaves the tab not read before its first read, and the stock read
        // then reads it again with the new part.
        {QStringLiteral("Pokaż Wszystko przed Stany w innych"),
         [&] { press(&M::sbPokazWszystko); }},
        {QStringLiteral("Stany w innych magazynach"), [&] { tab(6); }},
        {QStringLiteral("Pokaż Wszystko w Stany w innych"), [&] { press(&M::sbPokazWszystko); }},
        {QStringLiteral("Stany w innych: tytuł"), [&] { title(&M::Inne); }},
        {QStringLiteral("wiersz CZ2 w innych"), [&] { row(cz2); }},
        {QStringLiteral("Ruchy"), [&] { tab(7); }},
        {QStringLiteral("wiersz CZ1 w ruchach"), [&] { row(cz1); }},
        {QStringLiteral("Ruchy: szukaj"), [&] { search(&M::Ppz, QStringLiteral("P")); }},
        {QStringLiteral("Ruchy: daty"), [&] { dates(&M::paPzWz, &M::dtpPzWzOd); }},
        {QStringLiteral("Lokalizacje"), [&] { tab(8); }},
        {QStringLiteral("Części"), [&] { tab(0); }},
        {QStringLiteral("filtr stanu"),
         [&] {
             if (!frame)
                 return;
             frame->pnlFiltrowanie->ChangeState();
             frame->rgMag->button(1)->click();
         }},
        {QStringLiteral("Wartość"), [&] { press(&M::LMDSpeedButton1); }},
        {QStringLiteral("WSZYSTKIE"), [&] { choose(kAll); }},
        {QStringLiteral("WSZYSTKIE: PZ"), [&] { tab(2); }},
        {QStringLiteral("WSZYSTKIE: PZ Dodaj"), [&] { press(&M::sbDodajPz); }, true},
        {QStringLiteral("WSZYSTKIE: WZ"), [&] { tab(3); }},
        {QStringLiteral("WSZYSTKIE: Rezerwacje"), [&] { tab(4); }},
        {QStringLiteral("WSZYSTKIE: Rezerwacje tytuł"), [&] { title(&M::Rez); }},
        {QStringLiteral("WSZYSTKIE: Maszyny"), [&] { tab(5); }},
        {QStringLiteral("WSZYSTKIE: Stany w innych"), [&] { tab(6); }},
        {QStringLiteral("WSZYSTKIE: Ruchy"), [&] { tab(7); }},
        {QStringLiteral("WSZYSTKIE: Ruchy wydruk"), [&] { press(&M::sbDrukPpz); }},
        {QStringLiteral("WSZYSTKIE: Ruchy eksport"), [&] { exportBy(&M::sbExcelPpz); }},
        {QStringLiteral("Wartość WSZYSTKIE"), [&] { press(&M::LMDSpeedButton1); }},
        {QStringLiteral("z podziałem"), [&] { choose(kByWarehouse); }},
        {QStringLiteral("z podziałem: PZ"), [&] { tab(2); }},
        {QStringLiteral("z podziałem: WZ"), [&] { tab(3); }},
        {QStringLiteral("z podziałem: Rezerwacje"), [&] { tab(4); }},
        {QStringLiteral("z podziałem: Stany w innych"), [&] { tab(6); }},
        {QStringLiteral("z podziałem: Ruchy"), [&] { tab(7); }},
        {QStringLiteral("Wartość z podziałem"), [&] { press(&M::LMDSpeedButton1); }},
        {QStringLiteral("szukaj CZ"),
         [&] {
             if (frame)
                 frame->xeditSzukaj->setText(QStringLiteral("CZ"));
         }},
        {QStringLiteral("Pokaż Wszystko"), [&] { press(&M::sbPokazWszystko); }},
        {QStringLiteral("Rezerwacje po Pokaż Wszystko"), [&] { tab(4); }},
        {QStringLiteral("wiersz CZ2 w rezerwacjach"), [&] { row(cz2); }},
        {QStringLiteral("wydruk"), [&] { press(&M::sbDrukujMaszyny); }},
        {QStringLiteral("eksport"), [&] { exportBy(&M::sbExcel); }},
        {QStringLiteral("MAGAZYN GŁÓWNY"), [&] { choose(QStringLiteral("MAGAZYN GŁÓWNY")); }},
        {QStringLiteral("nowe wydanie"),
         [&] {
             tab(3);
             platform::ui::pushModalHandler([this](QDialog* d) {
                 if (auto* e = qobject_cast<warehouse::TfrMagWz*>(d)) {
                     ViewState view = comboView(e->cbMagazyn);
                     view.read = true;
                     capture(QStringLiteral("cele MM-"), view);
                     e->sbAnuluj->click();
                 } else {
                     d->reject();
                 }
             });
             if (frame)
                 frame->AddIssue();
         },
         true},
        {QStringLiteral("import z Excela"),
         [&] {
             maintenance::TfrImport window(nullptr);
             int counts[5] = {0, 0, 0, 0, 0};
             if (window.ConnectWorkbook(workbook))
                 window.RunImport(counts);
             imported = true;
         },
         true},
        {QStringLiteral("Rezerwacje na koniec"), [&] { tab(4); }},
        {QStringLiteral("Pokaż Wszystko na koniec"), [&] { press(&M::sbPokazWszystko); }},
        // Another workstation takes his employee off his user: nothing is listed any more.
        {QStringLiteral("pracownik odłączony na innym stanowisku"),
         [&] {
             platform::db::Connection other;
             other.open(db().path());
             other.execute(
                 QStringLiteral("update uzytkownicy set id_prc_uzt = NULL where id_uzy = 1"));
             other.close();
             press(&M::sbPokazWszystko);
         }},
    };
    sweep.views = [&] {
        Views views;
        // What the import received, and into which warehouse.
        if (imported) {
            ViewState receipts;
            receipts.read = true;
            for (const auto& r :
                 db().select(QStringLiteral("select m.nazwa_mgz, c.kod_cze, p.sztuk_ppz from PZ z "
                                            "join MAGAZYNY m on m.id_mgz = z.id_mgz_pz join "
                                            "POZYCJE_PZ p on p.id_pz_ppz = z.id_pz join CZESCI c "
                                            "on c.id_cze = p.id_cze_ppz where z.id_pz > ") +
                             lastReceipt)
                     .rows)
                receipts.rows << r[0].toString() + QLatin1Char('|') + r[1].toString() +
                                     QLatin1Char('|') + r[2].toString();
            views[QStringLiteral("przyjęcie z importu")] = receipts;
            imported = false;
        }
        for (const auto& [name, list] : lists())
            views[name] = zelmtest::ListView(list);
        reads.mark(views);
        if (frame)
            views[QStringLiteral("selektor magazynów")] = comboView(frame->cbMag);
        for (const auto& [name, view] : shown)
            views[name] = view;
        shown.clear();
        return views;
    };
    sweep.sites = restrictedtest::kWarehouseDaySites;
    sweep.finish = [&] {
        frame = nullptr;
        owner.reset();
        // What a failed cancel left to be withdrawn is withdrawn before the next run, which
        // would otherwise meet it at its first document.
        core::TryPendingWithdrawals();
    };

    const zelmtest::SweepResult result =
        zelmtest::RunFaultSweep(db(), sweep, zelmtest::ShareNamed(GetParam()));
    std::cout << "warehouse day " << GetParam() << ": " << result.statements << " statements, "
              << result.runs << " runs with a failed statement, " << result.letOut
              << " failures let out to the event loop, " << result.ms << " ms" << std::endl;
    EXPECT_GT(result.statements, 50);
    EXPECT_EQ(result.letOut, 0) << result.letOutAt.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(result.broken.isEmpty())
        << result.broken.size() << " breaks:\n"
        << result.broken.mid(0, 60).join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Share, RestrictedDayFaultsTest,
                         ::testing::Values("busy_single_0of2", "busy_single_1of2",
                                           "damaged_single_0of2", "damaged_single_1of2",
                                           "busy_lasting_0of2", "busy_lasting_1of2",
                                           "damaged_lasting_0of2", "damaged_lasting_1of2"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
