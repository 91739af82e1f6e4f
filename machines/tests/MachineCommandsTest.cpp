// The machines module's commands over the list and the chosen machines: what each one hands
// to the other modules, the full register report with its per-machine lists, the bar-code
// labels as they print, and the permissions tab through the employees module's dialog.
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>
#include <algorithm>
#include <map>

#include "core/MainFormServices.h"
#include "core/ModuleServices.h"
#include "framework/TxDataSet.h"
#include "machines/MachineForms.h"
#include "machines/MaszynyFrameUnit.h"
#include "machines/tests/MachinesGuiFixture.h"
#include "machines/ufrMasKodKresPrn.h"
#include "machines/ufrMasPrn.h"
#include "platform/grid/XDBGrid.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/ListReads.h"

namespace {

using platform::report::Document;
using platform::report::Element;

// Clicks the commands of the machines list and checks what leaves the module. SetUp replaces the
// services of the print, inspections and calendar modules with functions that record their
// arguments, so no foreign dialog opens and a test compares plain lists. The recorders are shared
// by all steps of a test and have to be emptied between cases. Commands over machines take the
// marked rows, or the current row when none is marked, so the tests set both before clicking.
class MachineCommandsTest : public machinestest::GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // Keeps a copy of each document in the order of the clicks, in place of showing it.
        core::PrintServices().Preview = [this](const Document& d, QWidget*) {
            previews.push_back(d);
        };
        auto& inspections = core::ModuleServices().inspections;
        inspections.MachineControlCard = [this](core::TStringMap* params, QWidget*) {
            calls << QStringLiteral("MachineControlCard");
            // The map belongs to the caller and is passed by pointer, so its contents are copied
            // before the call returns.
            maps.push_back(*params);
            return 1;
        };
        inspections.DailyInspectionCard = [this](core::TStringMap* params, QWidget*) {
            calls << QStringLiteral("DailyInspectionCard");
            maps.push_back(*params);
            return 1;
        };
        core::ModuleServices().calendar.QuickNotification = [this](const QString& key,
                                                                   const QString& ownerId,
                                                                   int ownerKind, QWidget*) {
            // The key and the owner id are filled in by one call, so a percent sign in either is
            // not taken for a placeholder. A call for machine 7 on the repairs tab reads
            // "QuickNotification NAPRAWY 7 200".
            calls << QStringLiteral("QuickNotification %1 %2 %3").arg(key, ownerId).arg(ownerKind);
            // Read at the time of the call, so a test can turn success into failure halfway by
            // setting the member.
            return notificationResult;
        };
    }

    // Makes the marked rows exactly those with the given ids, dropping earlier marks. Grid rows
    // count from 1 to RecordCount inclusive. An empty list leaves nothing marked, and the current
    // row is not moved.
    static void mark(TMaszynyFrame* f, const QStringList& ids) {
        platform::grid::TXDBGrid* grid = f->dbgMaszyny;
        grid->ClearSelectedRecords();
        for (int r = 1; r <= grid->RecordCount(); ++r) {
            if (ids.contains(grid->FieldText(r, QStringLiteral("id_mas"))))
                grid->SelectRecord(r);
        }
    }

    std::vector<Document> previews;
    QStringList calls;
    std::vector<core::TStringMap> maps;
    int notificationResult = 1;
};

TEST_F(MachineCommandsTest, ChosenMachineCommandsHandTheirConditionOrMachineToTheOtherModules) {
    // An empty list: the commands over machines do nothing; print and Excel still work.
    TMaszynyFrame* f = openModule();
    ASSERT_EQ(f->dbgMaszyny->RecordCount(), 0);
    for (platform::ui::TFlatButton* b :
         {f->sbDrukujMaszynaRep, f->sbKodKresDrukuj, f->sbStanMaszyny, f->SpeedButton8})
        b->click();
    f->sbDodajPowiadomienie->click();
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char('/')).toStdString();
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('/')).toStdString();

    QStringList printed;
    // Stands for the options dialog confirmed by the user; the true lets the print go on to the
    // grid report below.
    core::PrintServices().AskReportOptions = [&](core::ReportOptionsDialogData& data, QWidget*) {
        printed << data.title;
        return true;
    };
    // Notes the title, kind and grid the report would be built from; an empty document is enough
    // as the answer.
    core::PrintServices().BuildGridReport = [&](const core::GridReportRequest& request) {
        printed << request.reportTitle << QString::number(request.kind)
                << request.grid->objectName();
        return Document();
    };
    f->sbDrukujMaszyny->click();
    // The first entry is the title given to the options dialog, the other three come from the
    // report request, so their order also shows that the options are asked first.
    EXPECT_EQ(printed, QStringList({"Maszyny", "Wydruk: Maszyny", "1", "dbgMaszyny"}));
    QString sheet;
    core::PrintServices().ExportGridDirect = [&](platform::grid::TGridBase&, const QString&,
                                                 const QString& prefix) { sheet = prefix; };
    dialogs.next([&](QDialog* d) {
        auto* chooser = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(chooser, nullptr);
        // done is protected in QFileDialog, hence the call through QDialog. It closes the chooser
        // as accepted without the checks on the file name that accept would make.
        static_cast<QDialog*>(chooser)->done(QDialog::Accepted);
    });
    f->sbExcel->click();
    EXPECT_EQ(sheet, QStringLiteral("Maszyny"));

    const QString a = machine(QStringLiteral("CMD-A"), 0, QStringLiteral("kod_kreskowy_mas"),
                              QStringLiteral("'A-1'"));
    const QString b = machine(QStringLiteral("CMD-B"), 0, QStringLiteral("kod_kreskowy_mas"),
                              QStringLiteral("'B-2'"));
    // Reloads the list with the second machine as the current one, which is why the case with
    // nothing marked expects CMD-B.
    f->RefreshMachineList(b.toInt());
    ASSERT_EQ(f->dbgMaszyny->RecordCount(), 2);

    // None marked: the current machine alone; both marked: both.
    struct Case {
        QStringList marked;
        QString condition;
        QStringList codes;
    };
    // The condition is compared to the last space. With ids 1 and 2, nothing marked gives " ID_MAS
    // in ( 2 ) " and both marked " ID_MAS in ( 1,2 ) ".
    const Case cases[] = {{{}, " ID_MAS in ( " + b + " ) ", {"CMD-B"}},
                          {{a, b}, " ID_MAS in ( " + a + "," + b + " ) ", {"CMD-A", "CMD-B"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.condition.toStdString());
        mark(f, c.marked);
        // Emptied for each case, because the checks below use fixed positions in these lists.
        calls.clear();
        maps.clear();
        previews.clear();
        f->SpeedButton8->click();
        f->sbStanMaszyny->click();
        ASSERT_EQ(calls, QStringList({"DailyInspectionCard", "MachineControlCard"}));
        EXPECT_EQ(maps[0], core::TStringMap({{"_@TITLE#", "Karta codziennego przeglądu maszyn"},
                                             {"_@ZAMKNIJ#", "1"},
                                             {"_@FULLSCREEN#", "1"},
                                             {"ID", c.condition}}));
        // The periodic assessment is for a single machine: it gets the current one, b, in both
        // cases, even when both rows are marked.
        EXPECT_EQ(maps[1], core::TStringMap({{"_@TITLE#", "Okresowa ocena stanu maszyny"},
                                             {"_@ZAMKNIJ#", "1"},
                                             {"_@FULLSCREEN#", "1"},
                                             {"MAS_ID", b}}));

        // The full report: a page per chosen machine; the labels: one label each.
        f->sbDrukujMaszynaRep->click();
        f->sbKodKresDrukuj->click();
        // One preview per click: index 0 is the full report and index 1 the labels, in the order
        // of the two clicks above.
        ASSERT_EQ(previews.size(), 2u);
        ASSERT_EQ(previews[0].pageCount(), c.codes.size());
        for (int page = 0; page < previews[0].pageCount(); ++page) {
            const QStringList texts = previews[0].pageTexts(page);
            // Page and code are matched by position, so the order of the pages is checked as well
            // as their number.
            EXPECT_TRUE(texts.contains(c.codes[page])) << texts.join('|').toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("REJESTR MASZYNY")));
        }
        const QString labels = previews[1].pageTexts(0).join(QLatin1Char(' '));
        // Both codes are looked for in each case, and a label must be present exactly when its
        // machine was chosen. With nothing marked, a label for CMD-A is therefore a failure.
        for (const QString& code : {QStringLiteral("CMD-A"), QStringLiteral("CMD-B")})
            EXPECT_EQ(labels.contains("(" + code + ")  Maszyna"), c.codes.contains(code))
                << labels.toStdString();
    }
    EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('/')).toStdString();
}

TEST_F(MachineCommandsTest, NotificationKeyFollowsTheActiveTab) {
    const QString id = machine(QStringLiteral("POW-1"));
    TMaszynyFrame* f = openModule();
    // Each tab with the key its notification is filed under. An empty key marks a tab from which
    // the command must make no call at all.
    const std::pair<const char*, const char*> cases[] = {{"tsLokalizacja", "LOKALIZACJA"},
                                                         {"tsNaprawy", "NAPRAWY"},
                                                         {"tsPrzeglady", "PRZEGLĄDY"},
                                                         {"tsWypadki", "WYPADKI"},
                                                         {"tsSzkolenia", "SZKOLENIA"},
                                                         {"tsDokumenty", "DOKUMENTY"},
                                                         {"tsPomiary", "POMIARY"},
                                                         {"tsPowiadomienia", ""},
                                                         {"tsCzesci", ""},
                                                         {"tsMed", ""},
                                                         {"tsUbz", ""},
                                                         {"tsOsp", ""},
                                                         {"tsMas", ""},
                                                         {"tsPrzezbrojenia", ""}};
    for (const auto& [sheet, key] : cases) {
        SCOPED_TRACE(sheet);
        f->pcMaszyny->setCurrentWidget(f->Sheet(QLatin1String(sheet)));
        calls.clear();
        f->sbDodajPowiadomienie->click();
        // The first character tells the two kinds of tab apart: an empty key ends at once and
        // expects an empty list. The key is read as UTF-8 because of the Polish letter in
        // "PRZEGLĄDY".
        EXPECT_EQ(calls, *key ? QStringList{"QuickNotification " + QString::fromUtf8(key) + " " +
                                            id + " 200"}
                              : QStringList());
    }
    // This tab is missing from the table above; its key is checked by asking the mapping itself.
    EXPECT_EQ(TMaszynyFrame::NotificationKindOfTab(QStringLiteral("tsUprawnienia")),
              QStringLiteral("UPRAWNIENIA"));
    // The events tab's list is production's: without it, said once on the first visit.
    EXPECT_EQ(alertTexts(), QStringList{QStringLiteral("Nie można wczytać modułu!")});
    alerts.clear();

    // A failed save is reported; a user without "O" gets the standard refusal only.
    f->pcMaszyny->setCurrentWidget(f->Sheet(QStringLiteral("tsPomiary")));
    // A negative answer from the calendar stands for a failed save.
    notificationResult = -1099;
    f->sbDodajPowiadomienie->click();
    EXPECT_EQ(alertTexts(), QStringList({" Wystąpił błąd i zdarzenie nie zostało poprawnie "
                                         "zapisane do bazy "}));
    loginRestricted({id});
    // The module is opened again so that it works under the user who has just logged in.
    f = openModule();
    f->pcMaszyny->setCurrentWidget(f->Sheet(QStringLiteral("tsPomiary")));
    // Emptied after the tab has been opened, so the single alert expected below can come only from
    // the click.
    alerts.clear();
    calls.clear();
    f->sbDodajPowiadomienie->click();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(MachineCommandsTest, PermissionsTabOpensTheEmployeesModulesDialogAndDeletesMarkedRows) {
    const QString id = machine(QStringLiteral("UPR-1"));
    QStringList opened;
    // Stands in for the employees module's dialog. It notes its arguments as one line and, for the
    // id "0", adds a permission to the machine as a confirmed dialog would.
    core::ModuleServices().employees.MachinePermissionEditor = [&](const QString& permissionId,
                                                                   int level,
                                                                   const QString& machineId,
                                                                   const QString& machineName,
                                                                   QWidget*) {
        opened << QStringList{permissionId, QString::number(level), machineId, machineName}.join(
            '|');
        // The call has already been noted at this point, so the size is 1 on the first call and 2
        // on the second, giving the names "SEP 1" and "SEP 2".
        if (permissionId == QLatin1String("0"))
            db().execute("insert into UPRAWNIENIA (nazwa_upr, id_mas_upr) values ('SEP " +
                         QString::number(opened.size()) + "', " + machineId + ")");
        // Reports success to the frame; both added rows are then expected in its list.
        return 1;
    };
    TMaszynyFrame* f = openModule();
    QWidget* sheet = f->Sheet(QStringLiteral("tsUprawnienia"));
    f->OpenDetailTab(sheet);
    const TMaszynyFrame::DetailTab& tab = f->Tab(QStringLiteral("tsUprawnienia"));
    f->sbDodajUprawnienie->click();
    f->sbDodajUprawnienie->click();
    // The rows are counted only after the lists have finished reading; before that the count could
    // still be the old one.
    zelmtest::WaitForLists();
    ASSERT_EQ(tab.grid->RecordCount(), 2);
    // Kept now, because after the delete this id tells which of the two rows was left.
    const QString first = tab.grid->FieldText(1, QStringLiteral("id_upr"));
    tab.grid->SetRecNo(1);
    f->sbEdytujUprawnienie->click();
    // Adding passes "0" as the permission and editing the id of the current row; the machine's id
    // and name go along in both cases.
    EXPECT_EQ(opened,
              QStringList({"0|500|" + id + "|Maszyna UPR-1", "0|500|" + id + "|Maszyna UPR-1",
                           first + "|500|" + id + "|Maszyna UPR-1"}));

    // Both marked, "Nie" to the first question: only the second goes.
    tab.grid->SelectRecord(1);
    tab.grid->SelectRecord(2);
    // One question is asked for each marked row, and each reply holds for its own row: "Nie"
    // spares the first and the work goes on to the second.
    answers = {core::AlertNo, core::AlertYes};
    f->sbUsunUprawnienie->click();
    EXPECT_EQ(alertTexts(), QStringList({"Czy na pewno chcesz usunąć wpisy?",
                                         "Czy na pewno chcesz usunąć wpisy?"}));
    EXPECT_EQ(count("UPRAWNIENIA"), 1);
    // The count alone would also fit if the wrong row had gone, so the id of the remaining one is
    // compared.
    EXPECT_EQ(one("select id_upr from UPRAWNIENIA"), first);
}

}  // namespace
