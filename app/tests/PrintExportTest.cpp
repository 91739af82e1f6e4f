// The composition root's print and export services: the Excel exports of a grid through
// the main window's save dialog, read back from the workbook, and the list frames' buttons.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include "app/PrintExportServices.h"
#include "core/DatabaseErrors.h"
#include "core/MainFormServices.h"
#include "framework/TfmLogUztLst.h"
#include "framework/uxfmLst.h"
#include "framework/uxfmLstBaz.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/files/WorkbookReader.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "tests/support/FindChild.h"
#include "tests/support/ListReads.h"
#include "tests/support/ShellTestFixture.h"

namespace {

// Contractors in an older grid, searched by name.
class TfmKntLst : public TxfmLst {
public:
    // The column order matters to the tests that use this list: ID_KNT is column 0 and NAZWA_KNT
    // column 1, so TitleClick(1) hits the name and cells[1][1] of an exported sheet is the name in
    // the first data row. This is the reverse of the order in the fixture's own grid.
    TfmKntLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        SetView(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"));
        AddColumn(QStringLiteral("ID_KNT"), QStringLiteral("Numer"), 40);
        AddColumn(QStringLiteral("NAZWA_KNT"), QStringLiteral("Nazwa"), 200);
        SetSortField(QStringLiteral("NAZWA_KNT"));
    }
};

// Holds a grid over an open query, with the print and export services registered and the main form
// made. The services sit in slots shared by the whole process, so whatever SetUp registers
// TearDown has to take out again.
class PrintExportTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        for (const char* name : {"Serwis Kowalski", "Łożyska"})
            db().execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT, KOD_KNT) VALUES ('") +
                         QString::fromUtf8(name) + QStringLiteral("', 'K1')"));
        // The condition keeps id 1 out, and the direct export test counts on just the two names
        // inserted above remaining, in the order of their ids: one header and two rows, with
        // Łożyska in row 2.
        query = std::make_unique<platform::db::Query>(&db());
        query->setSql(QStringLiteral(
            "select NAZWA_KNT, ID_KNT from KONTRAHENCI where ID_KNT > 1 order by ID_KNT"));
        query->open();
        grid.SetQuery(*query);
        grid.AddColumn(QStringLiteral("NAZWA_KNT"), QStringLiteral("Nazwa"), 200);
        grid.AddColumn(QStringLiteral("ID_KNT"), QStringLiteral("Numer"), 40);
        RegisterPrintAndExport();
        makeForm();
    }
    void TearDown() override {
        // Both sets of slots are assigned freshly constructed ones, so a later test in the same
        // process does not find the services registered here.
        core::PrintServices() = core::PrintServiceSlots();
        ListServices() = ListServiceSlots();
        ShellTest::TearDown();
    }
    // Queues the answer for the next dialog, so it has to be called before the export that opens
    // the save dialog. The path is split: its folder becomes the dialog's directory and only the
    // file name is typed. If the dialog is of another kind, the ASSERT leaves the handler without
    // accepting it.
    void chooseFile(const QString& path) {
        dialogs.next([path](QDialog* d) {
            auto* dialog = qobject_cast<QFileDialog*>(d);
            ASSERT_NE(dialog, nullptr);
            dialog->setDirectory(QFileInfo(path).absolutePath());
            zelmtest::child<QLineEdit>(dialog, "fileNameEdit")->setText(QFileInfo(path).fileName());
            // QFileDialog declares accept() protected while QDialog has it public, so the call
            // goes through the base type; being virtual, it still runs the file dialog's own
            // version.
            static_cast<QDialog*>(dialog)->accept();
        });
    }

    // Declared before the grid, because members are destroyed in reverse order and the grid must
    // go before the query it was given.
    std::unique_ptr<platform::db::Query> query;
    platform::grid::TXDBGrid grid;
};

TEST_F(PrintExportTest, TheDirectExportWritesASheetWithHeadersAndTypedValues) {
    const QString chosen = home.file(QStringLiteral("eksport.xls"));
    chooseFile(chosen);
    form->ExportGridToExcelDirect(&grid, QStringLiteral("Czesci"));
    // The name typed ends in .xls but the file is looked for under .xlsx: the export writes the
    // newer format and changes the extension to match.
    const QString written = home.file(QStringLiteral("eksport.xlsx"));
    ASSERT_TRUE(QFile::exists(written));
    platform::files::WorkbookReader reader(written);
    ASSERT_EQ(reader.sheetNames().size(), 1);
    EXPECT_TRUE(reader.sheetNames()[0].startsWith(QStringLiteral("Czesci_")));
    const QList<QVariantList>& cells = reader.cells(0);
    ASSERT_EQ(cells.size(), 3);
    EXPECT_EQ(cells[0], (QVariantList{QStringLiteral("Nazwa"), QStringLiteral("Numer")}));
    EXPECT_EQ(cells[2][0].toString(), QStringLiteral("Łożyska"));
    // The id has to come back as a number; a string here would mean that the export wrote the
    // value as text.
    EXPECT_EQ(cells[2][1].typeId(), QMetaType::Double);

    // A second export goes into a new workbook beside the existing one.
    chooseFile(chosen);
    form->ExportGridToExcelDirect(&grid, QStringLiteral("Czesci"));
    EXPECT_EQ(QDir(home.file(QString())).entryList({QStringLiteral("eksport*.xlsx")}).size(), 2);

    // Cancelling the save dialog exports nothing.
    dialogs.answer(QDialog::Rejected);
    form->ExportGridToExcelDirect(&grid, QStringLiteral("Czesci"));
    EXPECT_EQ(QDir(home.file(QString())).entryList({QStringLiteral("eksport*.xlsx")}).size(), 2);
}

TEST_F(PrintExportTest, TheTableExportReadsTheListsOwnConditionAndOrder) {
    // Only the first name begins with "order by". "Where Order By" has the words further in and
    // "Ordery" has no space after "Order", so a search by the start of the name finds one record.
    for (const char* name : {"Order by Sp. z o.o.", "Where Order By", "Ordery"})
        db().execute(QStringLiteral("INSERT INTO KONTRAHENCI (NAZWA_KNT) VALUES ('") +
                     QString::fromUtf8(name) + QStringLiteral("')"));
    core::TStringMap params{{QStringLiteral("_@WARUNEK#1"), QStringLiteral("ID_KNT > 1")}};
    TfmKntLst list(&params, nullptr);
    list.Init();
    // Searched for the words of the clauses; sorted by name, descending.
    list.cbFiltr->setCurrentIndex(1);
    list.edFiltr->setText(QStringLiteral("order by"));
    // The list is already sorted by name, so one click on that column's title turns the order to
    // descending.
    list.dbMain->TitleClick(1);
    zelmtest::WaitForLists();
    ASSERT_EQ(list.dbMain->RecordCount(), 1);

    chooseFile(home.file(QStringLiteral("kontrahenci.xlsx")));
    // The searched value itself contains the words of a SQL clause. An export that looked for
    // "order by" in the text of the list's statement would split it in the wrong place and fail
    // here.
    form->ExportGridToExcel(list.dbMain, QStringLiteral("KONTRAHENCI"));
    platform::files::WorkbookReader reader(home.file(QStringLiteral("kontrahenci.xlsx")));
    const QList<QVariantList>& cells = reader.cells(0);
    ASSERT_EQ(cells.size(), 2);
    EXPECT_EQ(cells[0], (QVariantList{QStringLiteral("Numer"), QStringLiteral("Nazwa")}));
    EXPECT_EQ(cells[1][1].toString(), QStringLiteral("Order by Sp. z o.o."));

    // There is no wait for the list after this change, so the export has to go by the new search
    // text and not by rows read earlier. "o" matches two names, and in descending order "Ordery"
    // comes first, since "y" sorts after the space in "Order by".
    list.edFiltr->setText(QStringLiteral("o"));
    chooseFile(home.file(QStringLiteral("wszyscy.xlsx")));
    form->ExportGridToExcel(list.dbMain, QStringLiteral("KONTRAHENCI"));
    platform::files::WorkbookReader all(home.file(QStringLiteral("wszyscy.xlsx")));
    QStringList names;
    for (int row = 1; row < all.cells(0).size(); ++row)
        names << all.cells(0)[row][1].toString();
    EXPECT_EQ(names, (QStringList{"Ordery", "Order by Sp. z o.o."}));
}

// A table export whose rows cannot be read (no such table) says that the read failed, not
// that the file may be in use, and writes no workbook.
TEST_F(PrintExportTest, AFailedTableReadIsToldAsARead) {
    chooseFile(home.file(QStringLiteral("tabela.xlsx")));
    // The grid's own query is open and valid, so the failure can only come from the table name:
    // this export reads the table itself, unlike the direct one.
    form->ExportGridToExcel(&grid, QStringLiteral("nie_ma_takiej_tabeli"));
    EXPECT_EQ(alertTexts(), QStringList{core::ReadFailedMessage});
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("tabela.xlsx"))));
}

// A workbook that cannot be written (its folder went while the save dialog was open) is
// said, on the direct path as on the table export.
TEST_F(PrintExportTest, AFailedDirectExportWarns) {
    const QString folder = home.file(QStringLiteral("zniknie"));
    QDir().mkpath(folder);
    dialogs.next([folder](QDialog* d) {
        auto* dialog = qobject_cast<QFileDialog*>(d);
        ASSERT_NE(dialog, nullptr);
        dialog->setDirectory(folder);
        zelmtest::child<QLineEdit>(dialog, "fileNameEdit")->setText(QStringLiteral("e.xlsx"));
        static_cast<QDialog*>(dialog)->accept();
        // The folder must exist until accept() has returned, or the dialog would refuse the path.
        // It goes before the export gets to write, which is the failure wanted here.
        QDir(folder).removeRecursively();
    });
    // Queued second, so it answers the warning that follows the save dialog.
    dialogs.answer(QMessageBox::Ok);
    form->ExportGridToExcelDirect(&grid, QStringLiteral("Czesci"));
    EXPECT_TRUE(dialogs.lastTexts().contains(QStringLiteral("Eksport do pliku Excel")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/e.xlsx")));
}

TEST_F(PrintExportTest, TheListFramesPrintAndExportButtonsAreEnabled) {
    addUser(QStringLiteral("jan"), QStringLiteral("Haslo-1"), QStringLiteral("1"));
    ASSERT_TRUE(loginAs(QStringLiteral("jan"), QStringLiteral("Haslo-1")));
    core::TStringMap params;
    TfmLogUztLst list(&params, nullptr);
    list.Init();
    EXPECT_TRUE(list.sbExcel->isEnabled());
    chooseFile(home.file(QStringLiteral("lista.xlsx")));
    list.sbExcel->click();
    platform::files::WorkbookReader reader(home.file(QStringLiteral("lista.xlsx")));
    // A header and at least one data row; the exact number of rows is left open.
    EXPECT_GE(reader.cells(0).size(), 2);
}

}  // namespace
