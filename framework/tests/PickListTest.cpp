// The pick-list dialog and the opening templates of Interface.
#include <QApplication>
#include <QKeyEvent>
#include <QTabWidget>

#include "framework/tests/EditorTestFixture.h"
#include "framework/uxfrListaWyboru.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"

namespace edctest {
namespace {

using core::TStringMap;

// Drives the modal pick list and the list, frame and editor templates of Interface against the
// fixture's database, with the user's part played by scripted handlers. A handler goes to
// dialogs.next before the call that opens its dialog, because that call answers only once the
// dialog has closed. Inside the handler the test inspects the open dialog, moves the cursor and
// clicks. Afterwards it checks the return value, the map and, for editors, the stored rows. The
// map carries options in under "_@" keys and brings the chosen row back, so many checks compare
// the whole map.
class PickListTest : public EditorFixture {
protected:
    // Document 1 gets two lines and document 2 gets one, so a detail list's record count (2 or 1)
    // shows which document it follows. The ID_KNT rows used by the pick lists are not inserted
    // here and must already exist after the base SetUp.
    void SetUp() override {
        EditorFixture::SetUp();
        exec(
            QStringLiteral("insert into DOKUMENTY (ID_DOK, NUMER_DOK) values (1, 'FV/1'), "
                           "(2, 'FV/2')"));
        exec(
            QStringLiteral("insert into POZYCJE_DOK (ID_DOK_POZ, OPIS_POZ) values (1, 'a'), "
                           "(1, 'b'), (2, 'c')"));
    }

    static TxfrListaWyboru* pickList(QDialog* dialog) {
        // EXPECT_NE rather than ASSERT_NE, because the ASSERT macros return without a value and do
        // not compile in a function that returns one.
        auto* list = qobject_cast<TxfrListaWyboru*>(dialog);
        EXPECT_NE(list, nullptr);
        return list;
    }
    // How many frames of class T lie in the widget.
    template <class T>
    static int countOf(QWidget* widget) {
        int n = 0;
        // findChildren searches the whole subtree but leaves out the widget itself, so a list
        // passed in is not counted. The dynamic_cast tells T apart even if T has no Q_OBJECT of
        // its own.
        for (TxfmLst* frame : widget->findChildren<TxfmLst*>())
            n += dynamic_cast<T*>(frame) ? 1 : 0;
        return n;
    }
    // The key column of the current row of the list shown in the dialog.
    static QString currentKey(TxfrListaWyboru* dialog) {
        return dialog->List->qMain->FieldText(QStringLiteral("ID_KNT"));
    }
};

TEST_F(PickListTest, ChosenRowReplacesTheCallersMap) {
    // Key 7 is the last of 1, 5, 7, so a list that ignored _@LOCATE# and stayed on its first row
    // would fail the check in the handler.
    TStringMap map{{QStringLiteral("_@TITLE#"), QStringLiteral("Dostawcy")},
                   {QStringLiteral("_@LOCATE#"), QStringLiteral("7")}};
    dialogs.next([&](QDialog* dialog) {
        TxfrListaWyboru* list = pickList(dialog);
        EXPECT_EQ(list->windowTitle(), QStringLiteral("ZELM"));
        EXPECT_EQ(list->List->paTitle->text(), QStringLiteral("Dostawcy"));
        EXPECT_EQ(currentKey(list), QStringLiteral("7"));  // opened on the current choice
        EXPECT_TRUE(list->sbOK->isVisible());
        EXPECT_FALSE(list->sbZamknij->isVisible());
        list->sbOK->click();
    });
    EXPECT_TRUE(Interface::LstSimple<TfmKntLst>(&map, nullptr));
    // Comparing the whole map also proves that the _@TITLE# and _@LOCATE# entries are gone,
    // leaving just the fields of the row.
    EXPECT_EQ(map, (TStringMap{{QStringLiteral("ID_KNT"), QStringLiteral("7")},
                               {QStringLiteral("NAZWA_KNT"), QStringLiteral("Stal-Pol")},
                               {QStringLiteral("MIASTO_KNT"), QStringLiteral("Radom")}}));
}

TEST_F(PickListTest, EmptyListChoosesNothing) {
    // The condition 1 = 0 holds for no row, which gives an empty list without deleting data.
    TStringMap map{{QStringLiteral("_@WARUNEK#1"), QStringLiteral("1 = 0")}};
    dialogs.next([&](QDialog* dialog) {
        TxfrListaWyboru* list = pickList(dialog);
        list->sbOK->click();
        // With no row to choose, OK leaves the dialog open, so the handler has to cancel it or the
        // call below would not return.
        EXPECT_TRUE(list->isVisible());
        list->sbAnuluj->click();
    });
    EXPECT_FALSE(Interface::LstSimple<TfmKntLst>(&map, nullptr));
    // On a refusal the caller's options stay in the map.
    EXPECT_EQ(map.count(QStringLiteral("_@WARUNEK#1")), 1u);
    // Without a map the answer is still given; the row goes with the template's own map.
    dialogs.next([&](QDialog* dialog) { pickList(dialog)->sbOK->click(); });
    EXPECT_TRUE(Interface::LstSimple<TfmKntLst>(nullptr, nullptr));
}

TEST_F(PickListTest, DoubleClickChoosesUnlessBrowseOnly) {
    // Choosing: a double click in the grid is "&Wybierz".
    TStringMap map;
    dialogs.next([&](QDialog* dialog) {
        TxfrListaWyboru* list = pickList(dialog);
        list->List->qMain->Locate(QStringLiteral("ID_KNT"), QStringLiteral("5"));
        // Emitting the signal runs directly connected slots before the next statement, so the
        // dialog's state can be checked at once.
        emit list->List->dbMain->OnDblClick();
        EXPECT_FALSE(list->isVisible());
    });
    EXPECT_TRUE(Interface::LstSimple<TfmKntLst>(&map, nullptr));
    EXPECT_EQ(map[QStringLiteral("NAZWA_KNT")], QStringLiteral("Hurtownia Kowalski"));

    // So is Enter, where a list frame would edit the row.
    map.clear();
    dialogs.next([&](QDialog* dialog) {
        TxfrListaWyboru* list = pickList(dialog);
        list->List->qMain->Locate(QStringLiteral("ID_KNT"), QStringLiteral("7"));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // sendEvent delivers synchronously and takes no ownership, which is why the event may live
        // on the stack.
        QApplication::sendEvent(list->List->dbMain, &enter);
        EXPECT_FALSE(list->isVisible());
    });
    EXPECT_TRUE(Interface::LstSimple<TfmKntLst>(&map, nullptr));
    EXPECT_EQ(map[QStringLiteral("ID_KNT")], QStringLiteral("7"));

    // Browse only: "&Zamknij", the map untouched, the double click left to the frame.
    map = {{QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")}};
    dialogs.next([&](QDialog* dialog) {
        TxfrListaWyboru* list = pickList(dialog);
        EXPECT_FALSE(list->sbOK->isVisible());
        EXPECT_TRUE(list->sbZamknij->isVisible());
        emit list->List->dbMain->OnDblClick();
        EXPECT_TRUE(list->isVisible());
        list->sbZamknij->click();
    });
    // Closing a browse-only list answers true as well, so the return value does not show that a
    // row was chosen; here the unchanged map shows that none was.
    EXPECT_TRUE(Interface::LstSimple<TfmKntLst>(&map, nullptr));
    EXPECT_EQ(map, (TStringMap{{QStringLiteral("_@ZAMKNIJ#"), QStringLiteral("1")}}));
}

TEST_F(PickListTest, RowAsTextAndFullScreen) {
    struct Case {
        QString key;
        QString text;
    };
    // The blank town of row 1 is left out.
    const std::vector<Case> cases = {
        {QStringLiteral("5"),
         QStringLiteral("Id +: 5\r\nNazwa: Hurtownia Kowalski\r\nMiasto: Łódź\r\n")},
        {QStringLiteral("1"), QStringLiteral("Id +: 1\r\nNazwa: (brak)\r\n")},
    };
    for (const Case& c : cases) {
        TStringMap map{{QStringLiteral("_@ZWROTGRID#"), QStringLiteral("1")},
                       {QStringLiteral("_@FULLSCREEN#"), QStringLiteral("1")},
                       {QStringLiteral("_@LOCATE#"), c.key}};
        dialogs.next([&](QDialog* dialog) {
            TxfrListaWyboru* list = pickList(dialog);
            EXPECT_TRUE(list->ReturnRowText);
            EXPECT_TRUE(list->windowState() & Qt::WindowMaximized);
            list->sbOK->click();
        });
        EXPECT_TRUE(Interface::LstSimple<TfmKntLst>(&map, nullptr));
        // The text arrives as a single entry under "1". That is not the row's own key, since the
        // case for row 5 uses "1" too.
        EXPECT_EQ(map, (TStringMap{{QStringLiteral("1"), c.text}}));
    }
}

TEST_F(PickListTest, IdAndMultiSelectTemplates) {
    TStringMap map{{QStringLiteral("_@LOCATE#"), QStringLiteral("5")}};
    dialogs.next([&](QDialog* dialog) { pickList(dialog)->sbOK->click(); });
    EXPECT_EQ(Interface::LstIdSimple<TfmKntLst>(&map, nullptr), 5);
    dialogs.next([&](QDialog* dialog) { pickList(dialog)->sbAnuluj->click(); });
    // Cancelling answers 0, and a null map is accepted.
    EXPECT_EQ(Interface::LstIdSimple<TfmKntLst>(nullptr, nullptr), 0);

    struct Case {
        bool choose;
        int result;
    };
    for (const Case& c : {Case{true, 7}, Case{false, 0}}) {
        // The map is rebuilt on each pass, so an _@ID_LIST# left by the first case cannot satisfy
        // the check in the second.
        map = {{QStringLiteral("_@MULTISELECT#"), QStringLiteral("ID_KNT")}};
        dialogs.next([&](QDialog* dialog) {
            TxfrListaWyboru* list = pickList(dialog);
            platform::grid::TXDBGrid* grid = list->List->dbMain;
            EXPECT_TRUE(grid->MultiSelect());
            // Record numbers start at 1, so 2 and 3 select keys 5 and 7. SetRecNo(3) then makes 7
            // the current row, and that is the number returned on OK, while the list holds both
            // keys.
            grid->SelectRecord(2);  // rows in key order: 1, 5, 7
            grid->SelectRecord(3);
            grid->SetRecNo(3);
            (c.choose ? list->sbOK : list->sbAnuluj)->click();
        });
        // A cancel is recognised by the result 0, not by a missing _@ID_LIST#, which is filled in
        // either case.
        EXPECT_EQ(Interface::LstMultiSimple<TfmKntLst>(&map, nullptr), c.result);
        // Written whatever the outcome.
        EXPECT_EQ(map[QStringLiteral("_@ID_LIST#")], QStringLiteral("5,7")) << c.choose;
    }
}

TEST_F(PickListTest, FrameSimpleAnswersAnInitialisedFrame) {
    QWidget owner;
    // Of the keys 1, 5 and 7 this condition leaves two, the count expected below.
    TStringMap map{{QStringLiteral("_@WARUNEK#1"), QStringLiteral("ID_KNT > 1")}};
    TfmKntLst* frame = Interface::FrameSimple<TfmKntLst>(&map, &owner);
    EXPECT_EQ(frame->parent(), &owner);
    ASSERT_TRUE(frame->qMain->Active());
    EXPECT_EQ(frame->qMain->RecordCount(), 2);
    map.clear();  // the frame read it during Init only
    // Were the condition read again from the emptied map, this refresh would bring back all three
    // rows.
    frame->RefreshList(0);
    EXPECT_EQ(frame->qMain->RecordCount(), 2);
}

TEST_F(PickListTest, DetailListOfAModuleFormFollowsItsMaster) {
    // Declared before the sheet so that it is destroyed after it: the detail frames are children
    // of the sheet and one of them keeps a pointer to this data set.
    TxDataSet master;
    master.SetSql(QStringLiteral("select * from DOKUMENTY order by ID_DOK"));
    master.Open();
    QWidget sheet;

    // _@FK_VALUE names a field of the master here, so the detail is linked to the master's current
    // row.
    TStringMap byField{{QStringLiteral("_@FK_FIELD"), QStringLiteral("ID_DOK_POZ")},
                       {QStringLiteral("_@FK_VALUE"), QStringLiteral("ID_DOK")}};
    ItemList* detail = Interface::DetListSimple<ItemList>(&byField, &sheet, &master);
    EXPECT_EQ(detail->parent(), &sheet);
    EXPECT_EQ(detail->qMain->MasterSource(), &master);
    EXPECT_EQ(detail->qMain->RecordCount(), 2);
    // Rows count from 0 here, so this is document 2 with its single line; the detail follows
    // without being refreshed by the test.
    master.SetCurrentRow(1);
    EXPECT_EQ(detail->qMain->RecordCount(), 1);
    EXPECT_EQ(detail->MasterId(), 2);

    // Now _@FK_VALUE is an id instead of a field name. The frame gets no MasterSource although a
    // master is passed, and it shows the two lines of document 1 while the master stands on
    // document 2.
    TStringMap byId{{QStringLiteral("_@FK_FIELD"), QStringLiteral("ID_DOK_POZ")},
                    {QStringLiteral("_@FK_VALUE"), QStringLiteral("1")}};
    ItemList* fixed = Interface::DetListSimple<ItemList>(&byId, &sheet, &master);
    EXPECT_EQ(fixed->qMain->MasterSource(), nullptr);
    EXPECT_EQ(fixed->qMain->RecordCount(), 2);
    // Checked before the next call so that the messages compared below can come from that call
    // alone.
    EXPECT_TRUE(messages.isEmpty());

    // A null map counts as one with both keys missing; each is reported, the field first.
    Interface::DetListSimple<ItemList>(nullptr, &sheet, &master);
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("Interface::DetListSimple - brak _@FK_FIELD"),
                           QStringLiteral("Interface::DetListSimple - brak _@FK_VALUE")}));
}

TEST_F(PickListTest, DetailTabsOfAListAreCreatedOnceAndFollowTheRow) {
    QWidget owner;
    DocumentList* list = Interface::FrameSimple<DocumentList>(nullptr, &owner);
    // QTabWidget signals only a change of index, so the frame of tab 0 is requested by a direct
    // call.
    list->TabChanged(0);
    auto* first = qobject_cast<TxfmLst*>(list->Details[0].data());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->MasterFrame.data(), list);
    EXPECT_EQ(first->qMain->MasterSource(), list->dsMain);
    EXPECT_EQ(first->qMain->RecordCount(), 2);
    list->qMain->Locate(QStringLiteral("ID_DOK"), QStringLiteral("2"));
    EXPECT_EQ(first->qMain->RecordCount(), 1);

    // Set before tab 1 is first shown, because its frame is created at that moment; the frame then
    // has no MasterSource.
    list->fixedId = QStringLiteral("2");
    list->pcDetails->setCurrentIndex(1);
    auto* second = qobject_cast<TxfmLst*>(list->Details[1].data());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->qMain->MasterSource(), nullptr);
    EXPECT_FALSE(first->qMain->Active());  // the tab left closed its query

    // Coming back refreshes the frame already there.
    list->pcDetails->setCurrentIndex(0);
    EXPECT_EQ(list->Details[0].data(), first);
    EXPECT_TRUE(first->qMain->Active());
    // Two tabs and three visits still make two frames.
    EXPECT_EQ(countOf<ItemList>(list), 2);
}

TEST_F(PickListTest, EditorDetailTabWorksOnThePreInsertedRecord) {
    dialogs.next([&](QDialog* dialog) {
        auto* editor = static_cast<DocumentEditor*>(dialog);
        auto* lines = dynamic_cast<ItemList*>(editor->Details[0].data());
        ASSERT_NE(lines, nullptr);
        EXPECT_EQ(lines->MasterEditor.data(), editor);
        // The new document already has its Id while the editor is open, which lets lines link to
        // it before OK is pressed.
        EXPECT_EQ(lines->LinkValue, editor->Id);
        EXPECT_EQ(lines->qMain->RecordCount(), 0);
        // A line added from the tab links to the new document.
        dialogs.next([&](QDialog* lineDialog) {
            auto* line = static_cast<ItemEditor*>(lineDialog);
            line->edOpis->setText(QStringLiteral("pozycja nowego"));
            line->sbOK->click();
        });
        // The click returns after the line editor has closed, so its handler had to be queued
        // first and the count below already includes the saved line.
        lines->sbDodaj->click();
        EXPECT_EQ(lines->qMain->RecordCount(), 1);
        editor->pcDetails->setCurrentIndex(1);
        editor->pcDetails->setCurrentIndex(0);
        EXPECT_EQ(editor->Details[0].data(), lines);
        EXPECT_EQ(countOf<ItemList>(editor), 1);
        EXPECT_EQ(editor->tabLog,
                  (QStringList{QStringLiteral("+0"), QStringLiteral("-0"), QStringLiteral("+1"),
                               QStringLiteral("-1"), QStringLiteral("+0")}));
        editor->sbAnuluj->click();
    });
    EXPECT_EQ(Interface::EdcSimple<DocumentEditor>(QStringLiteral("0"), nullptr, nullptr), 0);
    // The cancelled document goes, with the line saved in its tab.
    EXPECT_EQ(count(QStringLiteral("DOKUMENTY")), 2);
    // The three lines left are those from SetUp; the query by text below confirms that the added
    // one is the one that went.
    EXPECT_EQ(count(QStringLiteral("POZYCJE_DOK")), 3);
    EXPECT_EQ(one(QStringLiteral("select count(*) from POZYCJE_DOK where OPIS_POZ = "
                                 "'pozycja nowego'")),
              QStringLiteral("0"));
}

TEST_F(PickListTest, ChooseSimpleSetsTheLinkOfAnEditor) {
    // A lambda called on the spot lets the id be const and reads lastInsertId straight after its
    // own insert, before another statement can change it.
    const int id = [&] {
        exec(QStringLiteral("insert into TOWARY (NAZWA_TOW, ID_KNT_TOW) values ('Pręt', 5)"));
        return static_cast<int>(db().lastInsertId());
    }();
    dialogs.next([&](QDialog* dialog) {
        auto* editor = static_cast<GoodsEditor*>(dialog);
        // Cancelled: nothing changes.
        dialogs.next([&](QDialog* list) {
            // The list opens on key 5, the link the editor currently holds.
            EXPECT_EQ(currentKey(pickList(list)), QStringLiteral("5"));
            pickList(list)->sbAnuluj->click();
        });
        editor->sbWybierzKnt->click();
        EXPECT_EQ(editor->Values[QStringLiteral("ID_KNT_TOW")], QStringLiteral("5"));
        EXPECT_EQ(editor->edKontrahent->text(), QStringLiteral("Hurtownia Kowalski"));
        // Chosen: the key into the values, the name into the edit box.
        dialogs.next([&](QDialog* list) {
            TxfrListaWyboru* pick = pickList(list);
            EXPECT_EQ(pick->parentWidget(), editor);
            EXPECT_EQ(pick->List->paTitle->text(), QStringLiteral("Dostawcy"));
            pick->List->qMain->Locate(QStringLiteral("ID_KNT"), QStringLiteral("7"));
            pick->sbOK->click();
        });
        editor->sbWybierzKnt->click();
        // At this point the new link is in the editor's values; the query at the end of the test
        // checks that OK stored it.
        EXPECT_EQ(editor->Values[QStringLiteral("ID_KNT_TOW")], QStringLiteral("7"));
        EXPECT_EQ(editor->edKontrahent->text(), QStringLiteral("Stal-Pol"));
        editor->sbOK->click();
    });
    // The owner outlives the editor call on purpose, so that its children can be searched for a
    // leftover editor before it is deleted.
    QPointer<QWidget> owner = new QWidget;
    EXPECT_EQ(Interface::EdcSimple<GoodsEditor>(QString::number(id), nullptr, owner), id);
    EXPECT_TRUE(owner->findChildren<TxfrEdc*>().isEmpty());  // the editor is gone
    delete owner.data();
    EXPECT_EQ(
        one(QStringLiteral("select ID_KNT_TOW from TOWARY where ID_TOW = ") + QString::number(id)),
        QStringLiteral("7"));
}

}  // namespace
}  // namespace edctest
