// The base record editor: loading, showing and reading every kind of field, the SQL
// literals, insert and update with their failures, presets, linked lookups, the
// pre-inserted record, and the locks an open editor leaves to other workstations. Also
// the field bindings of the older forms.
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QSlider>
#include <chrono>
#include <future>
#include <thread>

#include "core/DatabaseBusy.h"
#include "core/uLogAppText.h"
#include "framework/TxDBControl.h"
#include "framework/tests/EditorTestFixture.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/DbError.h"
#include "platform/db/SystemFormats.h"
#include "tests/support/DatabaseFaults.h"

namespace edctest {
namespace {

using core::TStringMap;

// These tests drive an editor in two ways. Either the test builds it on the stack, calls Execute()
// and clicks its buttons, or it queues a callback with dialogs.next and then calls
// Interface::EdcSimple, which hands the opened dialog to that callback. The callback has to be
// queued before the call, and it must end the dialog with a save or a cancel. The helpers here
// read the database itself, so a test compares what was stored and not what the editor still
// holds.
class EditorTest : public EditorFixture {
protected:
    // The stored form of one column of a ware.
    QString stored(const QString& column, int id) {
        // A NULL comes back as "<NULL>" and an empty text as an empty string, so the two can be
        // told apart, and a ware that is gone reads as "<no row>". The column name goes into the
        // statement as it stands, so pass a plain column of TOWARY.
        return one(QStringLiteral("select ") + column +
                   QStringLiteral(" from TOWARY where ID_TOW = ") + QString::number(id));
    }
    // A whole ware row as text, to compare before and after.
    QString wareRow(int id) {
        // Selecting * brings in the columns that have no control in the editor as well, so a save
        // that touched one of them by accident shows up in the comparison.
        platform::db::Query q(&db());
        q.setSql(QStringLiteral("select * from TOWARY where ID_TOW = ") + QString::number(id));
        q.open();
        QStringList fields;
        // Column names are part of the text, so a failed comparison tells which column differs.
        // NULL gets its own mark, because otherwise a change from NULL to '' would pass unnoticed.
        for (int i = 0; i < q.fieldCount(); ++i)
            fields << q.fieldName(i) + QLatin1Char('=') +
                          (q.field(i).isNull() ? QStringLiteral("<NULL>") : q.text(i));
        return fields.join(QLatin1Char('|'));
    }
};

// A round trip: the stored row is turned into display text, read back from the controls and saved.
// It guards the conversions in both directions, for example the amount shown as "1234567,89" with
// a decimal comma, which must come back as the same stored number.
TEST_F(EditorTest, ShowsEveryKindOfFieldAndSavesItBackUnchanged) {
    // The expected values further down are those of the row addWare() stores when it is given no
    // name, so a change to that default row has to be followed here.
    const int id = addWare();
    // Taken before the editor opens, so that a write made while opening would be noticed as well
    // as one made by the save.
    const QString before = wareRow(id);
    GoodsEditor editor(QString::number(id), nullptr, nullptr);
    ASSERT_EQ(editor.Execute(), 1);
    EXPECT_FALSE(editor.IsNew);
    EXPECT_TRUE(editor.HasRecord);
    EXPECT_EQ(editor.paTitle->caption(), QStringLiteral("EDYCJA TOWARU"));

    // Each control's content is brought to text, so one loop can compare a spin edit, a check box
    // and a date picker alike, with the first member naming the field in a failure.
    struct Shown {
        const char* what;
        QString actual;
        QString expected;
    };
    // The list is filled after Execute() and before the click on OK, so it holds what the loading
    // put into the controls. A picker with its box clear yields "unticked" and not its date, which
    // makes a lost tick fail even when the date behind it is right.
    const std::vector<Shown> shown = {
        {"text", editor.edNazwa->text(), QStringLiteral("Śruba M8")},
        {"quantity", editor.edIlosc->text(), QStringLiteral("2,5")},
        {"amount, two decimals", editor.edCena->text(), QStringLiteral("1234567,89")},
        {"integer in a spin edit", QString::number(editor.seSztuk->value()), QStringLiteral("12")},
        {"date, ticked",
         editor.dtData->isChecked() ? editor.dtData->pickerDate().toString(Qt::ISODate)
                                    : QStringLiteral("unticked"),
         QStringLiteral("2024-03-05")},
        {"date without check box", editor.dtData2->date().toString(Qt::ISODate),
         QStringLiteral("2023-12-31")},
        {"flag", editor.cbAktywny->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear"),
         QStringLiteral("ticked")},
        {"id combo", editor.cbJm->currentText(), QStringLiteral("kg")},
        {"text combo", editor.cbRodzaj->currentText(), QStringLiteral("metal")},
        {"memo", editor.meUwagi->toPlainText(), QStringLiteral("linia 1\nlinia 2")},
        {"label", editor.laKod->text(), QStringLiteral("SR-8")},
        {"linked lookup", editor.edKontrahent->text(), QStringLiteral("Hurtownia Kowalski")},
    };
    for (const Shown& s : shown)
        EXPECT_EQ(s.actual, s.expected) << s.what;

    // The save runs inside the click, so the result, the key and the stored row can be checked on
    // the next lines. ResultId of an edited record is its old key.
    editor.sbOK->click();
    EXPECT_EQ(editor.ResultId, id);
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(wareRow(id), before);
    // Two separate channels are checked: messages collects the simple message boxes and alerts the
    // boxes that have a kind, a text and details. An unchanged save must use neither.
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(alerts.empty());
}

// The id "0" asks for a new record. The callback fills the controls with the awkward input of each
// kind, such as apostrophes, empty numbers, a clear date box and a combo without a choice, and the
// stored columns are then compared with the rule for that kind.
TEST_F(EditorTest, NewRecordWritesEveryKindByItsRule) {
    // Starts at a value other than 0, so that the later check for 0 also proves that the callback
    // ran.
    int shownId = -2;
    dialogs.next([&](QDialog* dialog) {
        auto* editor = static_cast<GoodsEditor*>(dialog);
        shownId = editor->Id.toInt();
        EXPECT_EQ(editor->paTitle->caption(), QStringLiteral("NOWY TOWAR"));
        editor->edNazwa->setText(QStringLiteral("O'Brien's"));
        editor->edIlosc->clear();
        editor->edCena->clear();
        // Zero in a spin edit is a real value and is stored as 0, unlike the two cleared number
        // boxes above, which end as NULL.
        editor->seSztuk->setValue(0);
        editor->dtData->setChecked(false);
        editor->dtData2->setDate(QDate(2024, 1, 2));
        editor->cbAktywny->setChecked(false);
        editor->cbJm->setCurrentIndex(-1);
        editor->cbRodzaj->setCurrentIndex(0);
        editor->meUwagi->setPlainText(QStringLiteral("it's"));
        editor->sbOK->click();
    });
    const int id = Interface::EdcSimple<GoodsEditor>(QStringLiteral("0"), nullptr, nullptr);
    EXPECT_EQ(shownId, 0);
    ASSERT_GT(id, 0);
    // Exactly one row: the save of a new record must insert once and leave no helper row behind.
    EXPECT_EQ(count(QStringLiteral("TOWARY")), 1);

    struct Case {
        const char* column;
        QString expected;
    };
    // What counts as "nothing entered" differs by kind: a number box, an unticked date and an id
    // without a control give NULL, an id combo gives 0 and a text gives ''. Other code that
    // filters on these columns depends on which of the three is stored.
    const std::vector<Case> cases = {
        {"NAZWA_TOW", QStringLiteral("O'Brien's")},   // apostrophes doubled, stored as typed
        {"ILOSC_TOW", QStringLiteral("<NULL>")},      // an empty quantity is '' -> no number
        {"CENA_TOW", QStringLiteral("<NULL>")},       // ditto for an amount
        {"SZTUK_TOW", QStringLiteral("0")},           // the spin edit's value
        {"DATA_TOW", QStringLiteral("<NULL>")},       // unticked date
        {"DATA2_TOW", QStringLiteral("2024-01-02")},  // a picker without check box: its date
        {"AKTYWNY_TOW", QStringLiteral("False")},     // check box 0
        {"ID_JM_TOW", QStringLiteral("0")},           // nothing chosen in an id combo: 0
        {"RODZAJ_TOW", QString()},                    // an empty text: '' not NULL
        {"UWAGI_TOW", QStringLiteral("it's")},
        {"KOD_TOW", QString()},
        {"ID_KNT_TOW", QStringLiteral("<NULL>")},  // an empty id without control: NULL
    };
    for (const Case& c : cases)
        EXPECT_EQ(stored(QString::fromLatin1(c.column), id), c.expected) << c.column;
    // The save opens a transaction of its own; a level other than 0 here would mean that it was
    // left open and could keep other connections from writing.
    EXPECT_EQ(db().transactionLevel(), 0);
}

// BuildSqlValue takes the text in Values, picks the form by the registered kind and puts the
// result into SqlValues. No record is opened, so the rules are tested without a table or a
// control.
TEST_F(EditorTest, SqlLiteralOfEachKind) {
    struct Case {
        core::E_TYP_DANYCH kind;
        QString value;
        QString literal;
    };
    // Quotes are left off just where the text is a plain whole number or the word NULL: "17" stays
    // 17, while "1 or 1=1" becomes the text '1 or 1=1' and cannot extend the statement. Inside
    // quotes an apostrophe is doubled, so O'Brien gives 'O''Brien'. An empty integer or flag turns
    // into NULL, but an empty amount stays ''.
    const std::vector<Case> cases = {
        {core::TD_TEKST, QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
        {core::TD_TEKST, QString(), QStringLiteral("''")},
        {core::TD_TEKST, QStringLiteral("x'); delete from TOWARY; --"),
         QStringLiteral("'x''); delete from TOWARY; --'")},
        {core::TD_KWOTA, QStringLiteral("12,50"), QStringLiteral("'12,50'")},
        {core::TD_KWOTA, QString(), QStringLiteral("''")},
        {core::TD_ILOSC, QStringLiteral("3,5"), QStringLiteral("'3,5'")},
        {core::TD_DATA, QStringLiteral("2024-03-05"), QStringLiteral("'2024-03-05'")},
        {core::TD_DATA, QStringLiteral("NULL"), QStringLiteral("NULL")},
        {core::TD_CALKOWITA, QStringLiteral("17"), QStringLiteral("17")},
        {core::TD_CALKOWITA, QString(), QStringLiteral("NULL")},
        {core::TD_CALKOWITA, QStringLiteral("1 or 1=1"), QStringLiteral("'1 or 1=1'")},
        {core::TD_LOGICZNY, QStringLiteral("-1"), QStringLiteral("-1")},
        {core::TD_LOGICZNY, QString(), QStringLiteral("NULL")},
        {core::TD_ID, QStringLiteral("0"), QStringLiteral("0")},
        {core::TD_ID, QStringLiteral("NULL"), QStringLiteral("NULL")},
        {core::TD_ID, QStringLiteral("5); delete from TOWARY; --"),
         QStringLiteral("'5); delete from TOWARY; --'")},
    };
    TxfrEdc editor(QStringLiteral("0"), nullptr, nullptr);
    for (const Case& c : cases) {
        // The same name is registered again in each pass with another kind, so the expectations
        // also need the latest registration to be the one that counts. With a null control the
        // value comes from Values alone.
        editor.RegisterControl(QStringLiteral("POLE"), QString(), c.kind, nullptr);
        editor.Values[QStringLiteral("POLE")] = c.value;
        editor.BuildSqlValue(QStringLiteral("POLE"));
        EXPECT_EQ(editor.SqlValues[QStringLiteral("POLE")], c.literal)
            << "kind " << c.kind << " value " << c.value.toStdString();
    }
    // A field never registered is written as a date would be.
    editor.Values[QStringLiteral("INNE")] = QStringLiteral("a'b");
    // Unlike the call in the loop this one takes no name and has to go through Values itself,
    // since that is the one place where INNE is known.
    editor.BuildSqlValues();
    EXPECT_EQ(editor.SqlValues[QStringLiteral("INNE")], QStringLiteral("'a''b'"));
}

// Presets travel in the parameter map: "_@VAL#" followed by a column name carries a value and
// "_@TITLE#" the caption. A preset must win over the loaded value and be saved although nobody
// typed anything, also for a column without a control.
TEST_F(EditorTest, PresetsReplaceLoadedValuesAndReachTheDatabase) {
    const int id = addWare();
    struct Case {
        QString title;
        QString caption;
    };
    // Both passes edit the same ware. The first has an empty title, which must fall back to the
    // editor's own caption and not blank it; the second replaces the caption.
    for (const Case& c :
         {Case{QString(), QStringLiteral("EDYCJA TOWARU")},
          Case{QStringLiteral("Towar z importu"), QStringLiteral("Towar z importu")}}) {
        // The editor gets a pointer to this map. It is declared before the editor and so destroyed
        // after it, an order to keep when moving these lines.
        TStringMap params{{QStringLiteral("_@VAL#NAZWA_TOW"), QStringLiteral("Nakrętka M8")},
                          {QStringLiteral("_@VAL#ZRODLO_TOW"), QStringLiteral("import")},
                          {QStringLiteral("_@TITLE#"), c.title}};
        GoodsEditor editor(QString::number(id), &params, nullptr);
        ASSERT_EQ(editor.Execute(), 1);
        EXPECT_EQ(editor.paTitle->caption(), c.caption);
        EXPECT_EQ(editor.edNazwa->text(), QStringLiteral("Nakrętka M8"));
        // SavedValues holds the preset too, not the name read from the row, and the save below
        // must still write it.
        EXPECT_EQ(editor.SavedValues[QStringLiteral("NAZWA_TOW")], QStringLiteral("Nakrętka M8"));
        editor.sbOK->click();
        EXPECT_EQ(editor.ResultId, id);
    }
    EXPECT_EQ(stored(QStringLiteral("NAZWA_TOW"), id), QStringLiteral("Nakrętka M8"));
    // Never registered, still written.
    EXPECT_EQ(stored(QStringLiteral("ZRODLO_TOW"), id), QStringLiteral("import"));
}

// Three saves in one opened editor: without a name, with a name already taken and with a free one.
// Each refusal has to leave the editor in a state from which the next click works as if it were
// the first.
TEST_F(EditorTest, RefusedSaveKeepsTheEditorOpenAndCanBeRepeated) {
    addWare(QStringLiteral("Podkładka"));
    dialogs.next([&](QDialog* dialog) {
        auto* editor = static_cast<GoodsEditor*>(dialog);
        editor->sbOK->click();  // no name
        // A dialog still visible after the click, with ResultId at -1, is how a refused save is
        // recognised from inside the callback.
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->ResultId, -1);
        // The blanks around the name and the capital Ł make sure that the comparison trims and
        // folds letters beyond ASCII; SQLite's built-in case folding covers ASCII letters only.
        editor->edNazwa->setText(QStringLiteral("  podkŁadka "));  // taken, any case
        editor->sbOK->click();
        EXPECT_TRUE(editor->isVisible());
        // The id has to stay "0" after a refusal, otherwise the next click would try to update a
        // row that does not exist instead of inserting one.
        EXPECT_EQ(editor->Id, QStringLiteral("0"));
        editor->edNazwa->setText(QStringLiteral("Podkładka sprężysta"));
        editor->sbOK->click();
    });
    const int id = Interface::EdcSimple<GoodsEditor>(QStringLiteral("0"), nullptr, nullptr);
    EXPECT_GT(id, 0);
    // One message for each refused click, in the order of the clicks, and none for the third,
    // which succeeds.
    EXPECT_EQ(alertTexts(), (QStringList{QStringLiteral("Podaj nazwę towaru!"),
                                         QStringLiteral("Towar o tej nazwie już istnieje!")}));
    EXPECT_EQ(alerts.at(0).kind, core::AlertWarning);
    EXPECT_EQ(count(QStringLiteral("TOWARY")), 2);
}

// A ware's integer and id fields in edit boxes whose own rule lets any number through: the
// pieces in a box that takes any key, the unit's id in a number box of free decimals, the
// supplier's id in a plain edit box on the second tab.
class WholeFieldsEditor : public TxfrEdc {
public:
    // The boxes are created in the constructor because SetControls hands their pointers to
    // RegisterControl. They belong to the panels and pages given as parents, so the class has
    // nothing to delete.
    WholeFieldsEditor(const QString& id, core::TStringMap* params, QWidget* owner)
        : TxfrEdc(id, params, owner) {
        auto* form = new QFormLayout(paClient);
        edSztuk = new TXEdit(paClient);
        form->addRow(QStringLiteral("Sztuk"), edSztuk);
        edJm = new TXEdit(paClient);
        edJm->SetNumbersOnly(true);
        form->addRow(QStringLiteral("Jednostka (id)"), edJm);
        // The empty first page keeps the supplier's page at index 1 and out of sight at the start,
        // so that a refusal which names the supplier has to switch the tab for the test to pass.
        pcDetails->addTab(new QWidget, QStringLiteral("Ogólne"));
        auto* page = new QWidget;
        auto* pageForm = new QFormLayout(page);
        edKnt = new QLineEdit(page);
        pageForm->addRow(QStringLiteral("Dostawca (id)"), edKnt);
        pcDetails->addTab(page, QStringLiteral("Dostawca"));
        pcDetails->show();
        paDetIn->show();
    }
    // Names the table and key that the opening and the save work on. Returning 1 lets the opening
    // go on; with 0 Execute() ends with -1, as the test of failed openings shows.
    int Prepare() override {
        TableName = QStringLiteral("TOWARY");
        KeyField = QStringLiteral("ID_TOW");
        return 1;
    }
    // The second argument is left empty in these registrations. The name in the refusal message,
    // such as "Jednostka (id)", therefore has to come from the label of the box's form row.
    int SetControls() override {
        RegisterControl(QStringLiteral("SZTUK_TOW"), QString(), core::TD_CALKOWITA, edSztuk);
        RegisterControl(QStringLiteral("ID_JM_TOW"), QString(), core::TD_ID, edJm);
        RegisterControl(QStringLiteral("ID_KNT_TOW"), QString(), core::TD_ID, edKnt);
        return 1;
    }
    // Accepts anything, so a refusal in the test below comes from the base editor's own check of
    // the number boxes.
    bool Validate() override { return true; }

    TXEdit* edSztuk;
    TXEdit* edJm;
    QLineEdit* edKnt;
};

// An integer or id field's box holds a whole number or nothing when the record is saved: a
// fraction with either separator, a number with letters or with a blank inside refuses the save
// with the box named, its tab in front and the cursor in it, the row as it was; a whole number is
// saved as typed and a blank box as no value.
TEST_F(EditorTest, AnIntegerOrIdFieldSavesOnlyAWholeNumber) {
    // The box is reached through a function and not a pointer, because a new editor, with new
    // boxes, is opened in each pass. The tab is the page expected in front after a refusal; the
    // first two boxes lie outside the pages, so page 0 stays.
    struct Box {
        const char* label;
        const char* column;
        std::function<QLineEdit*(WholeFieldsEditor*)> edit;
        int tab;
    };
    const Box boxes[] = {
        {"Sztuk", "SZTUK_TOW", [](WholeFieldsEditor* e) { return e->edSztuk; }, 0},
        {"Jednostka (id)", "ID_JM_TOW", [](WholeFieldsEditor* e) { return e->edJm; }, 0},
        {"Dostawca (id)", "ID_KNT_TOW", [](WholeFieldsEditor* e) { return e->edKnt; }, 1},
    };
    // A null pointer here means that the save is refused, while the text "<NULL>" means that it
    // succeeds and stores no value. Blanks at the ends are dropped, so " -3 " is stored as -3, but
    // the one inside "1 000" is a refusal.
    struct Typed {
        const char* text;
        const char* stored;  // null: refused
    };
    const Typed typed[] = {
        {"12", "12"},     {" -3 ", "-3"},   {"", "<NULL>"},     {"  ", "<NULL>"},
        {"1.5", nullptr}, {"1,5", nullptr}, {"12abc", nullptr}, {"1 000", nullptr},
    };
    const int id = addWare();
    for (const Box& box : boxes) {
        for (const Typed& t : typed) {
            SCOPED_TRACE(std::string(box.column) + " '" + t.text + "'");
            // Puts known numbers into the three columns before each pass, as the pass before may
            // have saved others. With no NULL among them, a "<NULL>" found afterwards must have
            // been written by the save.
            exec(QStringLiteral("update TOWARY set SZTUK_TOW = 12, ID_JM_TOW = 3, ID_KNT_TOW = 5"));
            const QString before = wareRow(id);
            alerts.clear();
            // Kept outside the callback because the editor is no longer there to ask once
            // EdcSimple has returned. It is read straight after the click on OK.
            bool stayedOpen = false;
            dialogs.next([&](QDialog* dialog) {
                auto* editor = static_cast<WholeFieldsEditor*>(dialog);
                QLineEdit* edit = box.edit(editor);
                edit->setText(QString::fromLatin1(t.text));
                editor->sbOK->click();
                stayedOpen = editor->isVisible();
                // An accepted editor has already closed, so there is nothing to cancel and no box
                // or tab to look at.
                if (!stayedOpen)
                    return;
                EXPECT_EQ(editor->ResultId, -1);
                EXPECT_EQ(editor->pcDetails->currentIndex(), box.tab);
                EXPECT_EQ(editor->focusWidget(), edit);
                // Ends the refused editor so that EdcSimple can return. The row is compared after
                // this, which covers the cancel as well.
                editor->sbAnuluj->click();
            });
            Interface::EdcSimple<WholeFieldsEditor>(QString::number(id), nullptr, nullptr);
            if (!t.stored) {
                EXPECT_TRUE(stayedOpen);
                // Exactly one message is expected, built from the box's label and the text as
                // typed, so a second box from a later step of the save would fail here.
                EXPECT_EQ(alertTexts(),
                          QStringList{core::NoNumberText(QString::fromUtf8(box.label),
                                                         QString::fromLatin1(t.text), true)});
                EXPECT_EQ(wareRow(id), before);
                continue;
            }
            EXPECT_FALSE(stayedOpen);
            EXPECT_TRUE(alerts.empty()) << alertTexts().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(stored(QString::fromLatin1(box.column), id), QString::fromLatin1(t.stored));
        }
    }
}

// Two workstations on the same ware: the other one saves (or deletes) while this editor is
// open. Another value in a column the clerk changed rolls the save back: after the
// rollback it asks, "Nie" keeps the other's values and the editor open with the input,
// "Tak" writes over them; a column the editor does not write is no conflict; a deleted row
// is reported and the editor stays open.
TEST_F(EditorTest, SaveOverAnotherWorkstationsChangeAsksFirst) {
    // The last two members together choose the expected box: asked means the conflict question,
    // neither asked nor saved means the message about the deleted row, and saved without asked
    // means no box at all.
    struct Case {
        const char* what;
        QString otherSql;  // %1: the ware's key
        QList<int> answers;
        QString name;     // NAZWA_TOW afterwards
        QString remarks;  // UWAGI_TOW afterwards
        bool asked;       // the question, else the deleted row's message (when not saved)
        bool saved;
    };
    const std::vector<Case> cases = {
        {"changed, Nie",
         QStringLiteral("update TOWARY set NAZWA_TOW = 'Obca' where ID_TOW = %1"),
         {core::AlertNo},
         QStringLiteral("Obca"),
         QStringLiteral("linia 1\nlinia 2"),
         true,
         false},
        {"changed, Tak",
         QStringLiteral("update TOWARY set NAZWA_TOW = 'Obca' where ID_TOW = %1"),
         {core::AlertYes},
         QStringLiteral("Śruba M10"),
         QStringLiteral("linia 1\nlinia 2"),
         true,
         true},
        // A column the clerk left is not written: the other workstation's change stays.
        {"a column the clerk left",
         QStringLiteral("update TOWARY set UWAGI_TOW = 'obce' where ID_TOW = %1"),
         {},
         QStringLiteral("Śruba M10"),
         QStringLiteral("obce"),
         false,
         true},
        {"column not written",
         QStringLiteral("update TOWARY set ZRODLO_TOW = 'obce' where ID_TOW = %1"),
         {},
         QStringLiteral("Śruba M10"),
         QStringLiteral("linia 1\nlinia 2"),
         false,
         true},
        {"deleted",
         QStringLiteral("delete from TOWARY where ID_TOW = %1"),
         {},
         QStringLiteral("<no row>"),
         QStringLiteral("<no row>"),
         false,
         false},
    };
    for (const Case& c : cases) {
        // The cases change or delete the ware, so each starts with a fresh one and takes its new
        // key for the other workstation's statement.
        exec(QStringLiteral("delete from TOWARY"));
        const int id = addWare();
        alerts.clear();
        // The replies given to question boxes. Where no question may come the list is empty.
        answers = c.answers;
        dialogs.next([&](QDialog* dialog) {
            auto* editor = static_cast<GoodsEditor*>(dialog);
            // The order makes the conflict: the editor has already loaded the row, then the other
            // connection writes, then the clerk saves. The connection is a temporary that goes at
            // the end of this statement, so it holds no lock when OK is clicked.
            otherWorkstation()->execute(c.otherSql.arg(id));
            editor->edNazwa->setText(QStringLiteral("Śruba M10"));
            editor->sbOK->click();
            EXPECT_EQ(editor->isVisible(), !c.saved) << c.what;
            EXPECT_EQ(db().transactionLevel(), 0) << c.what;
            // After "Nie" or a deleted row the typed name must still be in the box, so the clerk
            // loses no input; then the editor is cancelled to let EdcSimple return.
            if (editor->isVisible()) {
                EXPECT_EQ(editor->edNazwa->text(), QStringLiteral("Śruba M10")) << c.what;
                editor->sbAnuluj->click();
            }
        });
        const int result = Interface::EdcSimple<GoodsEditor>(QString::number(id), nullptr, nullptr);
        EXPECT_EQ(result > 0, c.saved) << c.what;
        EXPECT_EQ(stored(QStringLiteral("NAZWA_TOW"), id), c.name) << c.what;
        EXPECT_EQ(stored(QStringLiteral("UWAGI_TOW"), id), c.remarks) << c.what;
        if (c.asked) {
            ASSERT_EQ(alerts.size(), 1u) << c.what;
            EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
            EXPECT_EQ(alerts[0].text, core::SaveConflictText);
            // This is the level noted when the box appeared, not the present one. It proves that
            // the rollback came before the question, so no lock is held while the clerk thinks.
            EXPECT_EQ(alerts[0].transactionLevel, 0) << c.what;
        } else if (!c.saved) {
            EXPECT_EQ(alertTexts(), QStringList{core::SaveRowDeletedText}) << c.what;
        } else {
            EXPECT_TRUE(alerts.empty()) << c.what;
        }
    }
}

// What this workstation wrote into the row in an open document (an editor's own detail
// lines recomputing a column of it) is not taken for another workstation's change.
TEST_F(EditorTest, SaveCheckLeavesOutThisWorkstationsOpenDocument) {
    const int id = addWare();
    core::SaveCheck check;
    // Notes the row as the clerk saw it. It has to come before the writes below, since these are
    // judged against what was remembered here.
    check.remember(QStringLiteral("TOWARY"), QStringLiteral("ID_TOW"), QString::number(id));
    // A save of the columns given, each written a value of this clerk's: whether it may commit.
    const auto verify = [&](const QStringList& columns) {
        // SQL literals with their quotes in place, to be put into the statement unchanged. The
        // keys are in capitals, which is why the loop below converts a column name before it looks
        // it up.
        const std::map<QString, QString> mine = {
            {QStringLiteral("CENA_TOW"), QStringLiteral("7")},
            {QStringLiteral("NAZWA_TOW"), QStringLiteral("'moja'")},
            {QStringLiteral("UWAGI_TOW"), QStringLiteral("'moje'")},
            {QStringLiteral("KOD_TOW"), QStringLiteral("'M'")}};
        // Follows the order of a real save: verify before the updates, while the row still shows
        // what others wrote, and settle after them. The rollback then takes the updates away
        // again, so one call does not influence the next.
        db().beginTransaction();
        bool passed = check.verify(columns);
        for (const QString& column : columns)
            exec(QStringLiteral("update TOWARY set %1 = %2 where ID_TOW = %3")
                     .arg(column, mine.at(column.toUpper()), QString::number(id)));
        // settle() is asked only when verify() has passed, as the right side of && is skipped
        // otherwise.
        passed = passed && check.settle();
        db().rollback();
        return passed;
    };
    // The session is opened before the write to CENA_TOW, so that this write counts as the
    // workstation's own open document and not as a stranger's.
    core::DocumentSession session;
    exec(QStringLiteral("update TOWARY set CENA_TOW = 5 where ID_TOW = ") + QString::number(id));
    // The price differs from the remembered one, yet the check passes because this workstation
    // wrote it. The name in small letters shows that columns are matched without regard to case.
    EXPECT_TRUE(verify({QStringLiteral("cena_tow"), QStringLiteral("NAZWA_TOW")}));
    otherWorkstation()->execute(QStringLiteral("update TOWARY set NAZWA_TOW = 'obcy', "
                                               "KOD_TOW = 'X' where ID_TOW = ") +
                                QString::number(id));
    // The price is still this workstation's own change, so the refusal is due to NAZWA_TOW. The
    // state is read before the next call to verify.
    EXPECT_FALSE(verify({QStringLiteral("CENA_TOW"), QStringLiteral("NAZWA_TOW")}));
    EXPECT_EQ(check.state(), core::SaveCheck::State::Changed);
    // The other workstation's changes to NAZWA_TOW and KOD_TOW are still in the row, but neither
    // is in this save, so nothing conflicts.
    EXPECT_TRUE(verify({QStringLiteral("CENA_TOW"), QStringLiteral("UWAGI_TOW")}));
    EXPECT_FALSE(verify({QStringLiteral("KOD_TOW")}));
    // A save that changed no column only needs its row.
    EXPECT_TRUE(verify({}));
    session.commit();
}

// The first try is stopped by the trigger in the database, past the editor's own checks. The same
// opened editor must then save the corrected quantity, which it can do only if the failed insert
// left neither a key nor a transaction behind.
TEST_F(EditorTest, FailedInsertIsReportedAndTheInputKept) {
    // The database refuses a quantity of 0 (a text that is no number never reaches it: the
    // number boxes' check refuses it first).
    exec(
        QStringLiteral("create trigger TR_TOWARY_ZERO before insert on TOWARY "
                       "when NEW.ILOSC_TOW = 0 begin select raise(abort, 'zero'); end"));
    dialogs.next([&](QDialog* dialog) {
        auto* editor = static_cast<GoodsEditor*>(dialog);
        editor->edNazwa->setText(QStringLiteral("Klucz"));
        editor->edIlosc->setText(QStringLiteral("0"));
        editor->sbOK->click();
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->Id, QStringLiteral("0"));
        EXPECT_EQ(editor->edNazwa->text(), QStringLiteral("Klucz"));
        editor->edIlosc->setText(QStringLiteral("2"));
        editor->sbOK->click();
    });
    const int id = Interface::EdcSimple<GoodsEditor>(QStringLiteral("0"), nullptr, nullptr);
    EXPECT_GT(id, 0);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, core::AlertError);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Nie udało się dodać rekordu!"));
    // The details must not be empty: the text of the box is a fixed sentence and does not tell why
    // the database refused.
    EXPECT_FALSE(alerts[0].details.isEmpty());
    // One row after two tries, so the refused insert left nothing.
    EXPECT_EQ(count(QStringLiteral("TOWARY")), 1);
    EXPECT_EQ(stored(QStringLiteral("ILOSC_TOW"), id), QStringLiteral("2"));
}

// The two hooks end differently when they refuse. A false from ConfirmSave closes the editor with
// -1, while 0 or less from AfterSave keeps it open, so the later result of 0 comes from the
// cancel.
TEST_F(EditorTest, ConfirmSaveAndAfterSaveDecideCommitOrRollback) {
    struct Case {
        bool confirm;
        int after;
        int result;
        int wares;
        // Number of LOG_ZAPISOW rows expected afterwards.
        int logRows;
    };
    const std::vector<Case> cases = {
        {true, 1, 1, 1, 1},    // accepted: the row and the follow-up statement stay
        {false, 1, -1, 0, 0},  // refused by ConfirmSave: both rolled back
        {true, 0, 0, 0, 0},    // AfterSave 0: rolled back, the editor stays open (then Anuluj)
        {true, -5, 0, 0, 0},   // AfterSave negative: the same
    };
    for (const Case& c : cases) {
        // The counts below are absolute, so the rows of the case before must go first.
        exec(QStringLiteral("delete from TOWARY"));
        exec(QStringLiteral("delete from LOG_ZAPISOW"));
        dialogs.next([&](QDialog* dialog) {
            auto* editor = static_cast<GoodsEditor*>(dialog);
            editor->confirmResult = c.confirm;
            editor->afterSaveResult = c.after;
            // The follow-up runs as part of the save, so its log row must be kept or lost together
            // with the ware.
            editor->followUpSql = QStringLiteral("insert into LOG_ZAPISOW (OPIS) values ('zapis')");
            editor->edNazwa->setText(QStringLiteral("Towar"));
            editor->sbOK->click();
            // A refused follow-up keeps the editor with what was typed.
            EXPECT_EQ(editor->isVisible(), c.after <= 0);
            if (c.after <= 0) {
                EXPECT_EQ(editor->edNazwa->text(), QStringLiteral("Towar"));
                // Counted while the editor is still open, which shows that the refusal itself
                // rolled the insert back and not the cancel that follows.
                EXPECT_EQ(count(QStringLiteral("TOWARY")), 0);
                editor->sbAnuluj->click();
            }
        });
        const int result = Interface::EdcSimple<GoodsEditor>(QStringLiteral("0"), nullptr, nullptr);
        // In the table 1 stands for any new key, since the number the database gives out is not
        // fixed; 0 and -1 are compared exactly.
        if (c.result == 1)
            EXPECT_GT(result, 0);
        else
            EXPECT_EQ(result, c.result);
        EXPECT_EQ(count(QStringLiteral("TOWARY")), c.wares) << c.confirm << c.after;
        EXPECT_EQ(count(QStringLiteral("LOG_ZAPISOW")), c.logRows) << c.confirm << c.after;
        EXPECT_EQ(db().transactionLevel(), 0);
    }
}

// A statement of the editor's own save that throws (here its follow-up): a fault of the
// statement keeps the save's box with SQLite's text in the details; a damaged file adds its
// sentence under the same lead. Nothing is written and the editor stays open either way.
TEST_F(EditorTest, AFailedStatementOfTheSaveIsToldByItsCause) {
    // Prepared once and switched on for its own case alone. The table of cases keeps a pointer to
    // it, so it has to be declared before them and outlive the loop.
    const zelmtest::DatabaseFault damaged =
        zelmtest::DamagedTableFault(db(), dbPath(), "LOG_ZAPISOW");
    // An empty phrase or details text leaves that check open, because QString::contains is true
    // for an empty string. Each case thus pins down just the part it is about.
    const struct {
        const char* what;
        const char* table;
        const zelmtest::DatabaseFault* fault;
        QString phrase;   // in the box's text
        QString details;  // in its details
    } cases[] = {
        {"no such table", "BRAK_TABELI", nullptr, QString(), QStringLiteral("BRAK_TABELI")},
        {"damaged", "LOG_ZAPISOW", &damaged, damaged.phrase, QString()},
    };
    for (const auto& c : cases) {
        if (c.fault)
            c.fault->fault();
        alerts.clear();
        dialogs.next([&](QDialog* dialog) {
            auto* editor = static_cast<GoodsEditor*>(dialog);
            editor->edNazwa->setText(QStringLiteral("Towar"));
            // The statement throws, so the return of 1 is not reached. The exception has to be
            // caught by the save and turned into its box and a rollback.
            editor->afterSave = [&] {
                db().execute(QStringLiteral("insert into %1 (OPIS) values ('zapis')")
                                 .arg(QLatin1String(c.table)));
                return 1;
            };
            editor->sbOK->click();
            EXPECT_TRUE(editor->isVisible()) << c.what;
            editor->sbAnuluj->click();
        });
        EXPECT_LE(Interface::EdcSimple<GoodsEditor>(QStringLiteral("0"), nullptr, nullptr), 0);
        // The fault is lifted before the counts below, since one of them reads the damaged table
        // itself.
        if (c.fault)
            c.fault->cure();
        ASSERT_EQ(alerts.size(), 1u) << c.what << alertTexts().join('|').toStdString();
        EXPECT_TRUE(alerts[0].text.startsWith(QStringLiteral("Nie udało się zapisać rekordu!")))
            << c.what;
        EXPECT_TRUE(alerts[0].text.contains(c.phrase)) << c.what << alerts[0].text.toStdString();
        // The English wording of SQLite may appear in the details, but not in the sentence shown
        // to the clerk.
        EXPECT_FALSE(alerts[0].text.contains(QStringLiteral("database"))) << c.what;
        EXPECT_TRUE(alerts[0].details.contains(c.details)) << c.what;
        EXPECT_EQ(count(QStringLiteral("TOWARY")), 0) << c.what;
        EXPECT_EQ(count(QStringLiteral("LOG_ZAPISOW")), 0) << c.what;
        EXPECT_EQ(db().transactionLevel(), 0) << c.what;
    }
}

// One opened editor serves all the cases: the loop sets the flags and the link's value directly
// and calls SetFieldFromControlConnection again, so no save or reload interferes.
TEST_F(EditorTest, LinkedLookupFillsOrClearsItsEditBox) {
    const int id = addWare();
    struct Case {
        bool optional;
        bool isNew;
        QString value;
        QString text;  // the edit box afterwards (it held "stare")
        bool message;
    };
    // Empty, "0" and "NULL" mean no link: the box is cleared for an optional link, while a
    // required one in an existing record is reported and keeps its text. A key without a row, such
    // as 99, is reported in either case. A value that is no number, "5 or 1=1", must not fetch
    // record 5.
    const std::vector<Case> cases = {
        {true, false, QString(), QString(), false},
        {true, false, QStringLiteral("0"), QString(), false},
        {true, false, QStringLiteral("NULL"), QString(), false},
        {true, false, QStringLiteral("7"), QStringLiteral("Stal-Pol"), false},
        {true, false, QStringLiteral("99"), QStringLiteral("stare"), true},
        {true, false, QStringLiteral("5 or 1=1"), QString(), false},
        {false, false, QString(), QStringLiteral("stare"), true},
        {false, false, QStringLiteral("NULL"), QStringLiteral("stare"), true},
        {false, false, QStringLiteral("5"), QStringLiteral("Hurtownia Kowalski"), false},
        {false, false, QStringLiteral("5 or 1=1"), QStringLiteral("stare"), true},
        // A new record's required link not chosen yet: the save asks for it, not the opening.
        {false, true, QString(), QString(), false},
        {false, true, QStringLiteral("0"), QString(), false},
        {false, true, QStringLiteral("NULL"), QString(), false},
        {false, true, QStringLiteral("5"), QStringLiteral("Hurtownia Kowalski"), false},
        {false, true, QStringLiteral("99"), QStringLiteral("stare"), true},
    };
    GoodsEditor editor(QString::number(id), nullptr, nullptr);
    ASSERT_EQ(editor.Execute(), 1);
    for (const Case& c : cases) {
        messages.clear();
        editor.IsNew = c.isNew;
        editor.Lookups[0].Optional = c.optional;
        editor.Values[QStringLiteral("ID_KNT_TOW")] = c.value;
        // A known old text is put in before each call, so a box that was left alone can be told
        // from one that was cleared.
        editor.edKontrahent->setText(QStringLiteral("stare"));
        // The result is 1 even for a lookup that finds nothing: the message is all that happens
        // and the editor stays usable.
        EXPECT_EQ(editor.SetFieldFromControlConnection(), 1);
        EXPECT_EQ(editor.edKontrahent->text(), c.text)
            << c.optional << c.isNew << c.value.toStdString();
        EXPECT_EQ(messages, c.message ? QStringList{QStringLiteral(
                                            "Nie znaleziono powiązanego rekordu: ID_KNT_TOW")}
                                      : QStringList())
            << c.optional << c.isNew << c.value.toStdString();
    }
}

// The lookups run in the order of registration. The first one loses its edit box here, and the
// second must then stay empty although the ware has a unit that it could have shown.
TEST_F(EditorTest, LookupWithoutEditBoxStopsTheOtherLookups) {
    const int id = addWare();
    GoodsEditor editor(QString::number(id), nullptr, nullptr);
    auto* second = new QLineEdit(editor.paClient);
    // Registered before Execute(), because the opening is what fills the linked boxes. It lands
    // after the editor's own lookup, which is at index 0.
    editor.RegisterControlConnection(second, QStringLiteral("ID_JM_TOW"),
                                     QStringLiteral("JEDNOSTKI"), QStringLiteral("NAZWA_JM"),
                                     QStringLiteral("ID_JM"), false);
    editor.Lookups[0].Edit = nullptr;
    // The opening still succeeds; a lookup without a box costs a message but not the editor.
    ASSERT_EQ(editor.Execute(), 1);
    EXPECT_EQ(messages,
              QStringList{QStringLiteral(
                  "Error TxfrEdc::SetFieldFromControlConnection:SetControlValueID_KNT_TOW")});
    EXPECT_TRUE(second->text().isEmpty());
}

// Clicks the button twice with different replies: 2 keeps the link and 1 removes it. Value and
// shown text must change together, or the clerk would see one supplier and save another.
TEST_F(EditorTest, ClearLinkAsksAndWritesNull) {
    const int id = addWare();
    GoodsEditor editor(QString::number(id), nullptr, nullptr);
    ASSERT_EQ(editor.Execute(), 1);
    answers = {2};
    editor.sbUsunKnt->click();
    EXPECT_EQ(editor.Values[QStringLiteral("ID_KNT_TOW")], QStringLiteral("5"));
    EXPECT_EQ(editor.edKontrahent->text(), QStringLiteral("Hurtownia Kowalski"));
    answers = {1};
    editor.sbUsunKnt->click();
    // The word NULL, not an empty text, is what marks the removed link; for an id it is written
    // into the statement without quotes.
    EXPECT_EQ(editor.Values[QStringLiteral("ID_KNT_TOW")], QStringLiteral("NULL"));
    EXPECT_TRUE(editor.edKontrahent->text().isEmpty());
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].kind, core::AlertQuestion);
    EXPECT_EQ(alerts[0].text, QStringLiteral("Czy napewno usunąć powiązanie?"));
    // The removal is first a change in the editor; this save is what must carry it to the row.
    editor.sbOK->click();
    EXPECT_EQ(stored(QStringLiteral("ID_KNT_TOW"), id), QStringLiteral("<NULL>"));
}

// A QSlider is a control the editor has no way to read. The save has to report it and go on,
// taking the value already in Values for that column instead of dropping it.
TEST_F(EditorTest, UnknownControlIsReportedAndTheSaveGoesOn) {
    const int id = addWare();
    GoodsEditor editor(QString::number(id), nullptr, nullptr);
    ASSERT_EQ(editor.Execute(), 1);
    // Registered after Execute(), so the loading does not meet the slider and the one message
    // expected below comes from the save.
    editor.RegisterControl(QStringLiteral("ZRODLO_TOW"), QString(), core::TD_TEKST,
                           new QSlider(editor.paClient));
    editor.Values[QStringLiteral("ZRODLO_TOW")] = QStringLiteral("ręcznie");
    editor.edNazwa->setText(QStringLiteral("Śruba M12"));
    editor.sbOK->click();
    EXPECT_EQ(messages,
              QStringList{QStringLiteral("Nieznana kontrolka + (QSlider) ( ZRODLO_TOW )")});
    EXPECT_EQ(editor.ResultId, id);
    EXPECT_EQ(stored(QStringLiteral("NAZWA_TOW"), id), QStringLiteral("Śruba M12"));
    EXPECT_EQ(stored(QStringLiteral("ZRODLO_TOW"), id), QStringLiteral("ręcznie"));
}

// An opening can fail by an id that is no key, which is told in a message, or by Prepare returning
// 0, which is silent. Either way Execute() gives -1 and callers must not go on with the editor.
TEST_F(EditorTest, OpeningThatFailsShowsNoEditor) {
    struct Case {
        QString id;
        int prepare;
        QStringList messages;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("abc"), 1, {QStringLiteral("Blad dodania nowego rekordu!")}},
        {QStringLiteral("-3"), 1, {QStringLiteral("Blad dodania nowego rekordu!")}},
        {QStringLiteral("4"), 0, {}},
    };
    for (const Case& c : cases) {
        messages.clear();
        GoodsEditor editor(c.id, nullptr, nullptr);
        editor.prepareResult = c.prepare;
        EXPECT_EQ(editor.Execute(), -1) << c.id.toStdString();
        EXPECT_EQ(messages, c.messages) << c.id.toStdString();
    }
    // Through the template no dialog appears (a shown one would be unexpected).
    messages.clear();
    EXPECT_EQ(Interface::EdcSimple<GoodsEditor>(QStringLiteral("x1"), nullptr, nullptr), -1);

    // A bare editor without table or controls still opens with 1 and merely complains. The list
    // below therefore holds two messages: the one from the "x1" call above, as it was not cleared
    // in between, and this editor's own.
    TxfrEdc bare(QStringLiteral("0"), nullptr, nullptr);
    EXPECT_EQ(bare.Execute(), 1);
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Blad dodania nowego rekordu!"),
                                     QStringLiteral("Nie przypisano kontrolek (SetControls)!")}));
}

// The row being edited is left out by its key, not by its name. That is why "KLIN" is free for the
// ware that already has the name, while "sworzeń" is taken by another one.
TEST_F(EditorTest, UniqueCheckLeavesOutTheEditedRowOnly) {
    const int first = addWare(QStringLiteral("Klin"));
    addWare(QStringLiteral("Sworzeń"));
    struct Case {
        QString id;
        QString name;
        bool unique;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("0"), QStringLiteral(" klin "), false},  // a new record: every row
        {QStringLiteral("0"), QStringLiteral("Kołek"), true},
        {QString::number(first), QStringLiteral("KLIN"), true},  // its own name
        {QString::number(first), QStringLiteral("sworzeń"), false},
    };
    for (const Case& c : cases) {
        GoodsEditor editor(c.id, nullptr, nullptr);
        ASSERT_EQ(editor.Execute(), 1);
        // The name is put straight into Values without touching the edit box, as IsFieldUnique
        // judges what is in Values.
        editor.Values[QStringLiteral("NAZWA_TOW")] = c.name;
        EXPECT_EQ(editor.IsFieldUnique(QStringLiteral("NAZWA_TOW")), c.unique)
            << c.id.toStdString() << " " << c.name.toStdString();
    }
    // A row inserted at opening does not clash with itself.
    exec(QStringLiteral("insert into DOKUMENTY (NUMER_DOK) values ('FV/1')"));
    DocumentEditor editor(QStringLiteral("0"), nullptr, nullptr);
    ASSERT_EQ(editor.Execute(), 1);
    // Puts the number into the editor's own row behind its back, so the table really holds FV/2.
    // It counts as free only when the check uses the key given at opening and not the "0" the
    // editor was created with.
    exec(QStringLiteral("update DOKUMENTY set NUMER_DOK = 'FV/2' where ID_DOK = ") + editor.Id);
    editor.Values[QStringLiteral("NUMER_DOK")] = QStringLiteral("FV/2");
    EXPECT_TRUE(editor.IsFieldUnique(QStringLiteral("NUMER_DOK")));
    // Now the number belongs to the other document, and small letters must not hide the clash.
    editor.Values[QStringLiteral("NUMER_DOK")] = QStringLiteral("fv/1");
    EXPECT_FALSE(editor.IsFieldUnique(QStringLiteral("NUMER_DOK")));
}

// A document gets its row when the editor opens, so that its lines have a key to refer to. The
// first half checks that a cancel removes that row and nothing else, the second that a save keeps
// the same row and key.
TEST_F(EditorTest, PreInsertedRowIsCommittedAtOnceAndGoesWithCancel) {
    auto other = otherWorkstation();
    // The preset has to be in the row from the moment it is inserted, as the other connection
    // looks for it before any save.
    TStringMap params{{QStringLiteral("_@VAL#ID_KNT_DOK"), QStringLiteral("5")}};
    dialogs.next([&](QDialog* dialog) {
        auto* editor = static_cast<DocumentEditor*>(dialog);
        EXPECT_TRUE(editor->IsNew);
        EXPECT_TRUE(editor->HasRecord);
        EXPECT_EQ(editor->paTitle->caption(), QStringLiteral("NOWY DOKUMENT"));
        // Visible to another workstation, which can also write meanwhile.
        EXPECT_EQ(one(*other, QStringLiteral("select ID_KNT_DOK from DOKUMENTY where ID_DOK = ") +
                                  editor->Id),
                  QStringLiteral("5"));
        EXPECT_NO_THROW(
            other->execute(QStringLiteral("insert into DOKUMENTY (NUMER_DOK) values ('obcy')")));
        editor->sbAnuluj->click();
    });
    EXPECT_EQ(Interface::EdcSimple<DocumentEditor>(QStringLiteral("0"), &params, nullptr), 0);
    // The statement has no condition, so it relies on one row being left: the other workstation's
    // document, which the cancel must not take with it.
    EXPECT_EQ(one(QStringLiteral("select NUMER_DOK from DOKUMENTY")), QStringLiteral("obcy"));
    EXPECT_EQ(count(QStringLiteral("DOKUMENTY")), 1);

    int preInserted = 0;
    dialogs.next([&](QDialog* dialog) {
        auto* editor = static_cast<DocumentEditor*>(dialog);
        preInserted = editor->Id.toInt();
        editor->edNumer->setText(QStringLiteral("FV/7"));
        editor->sbOK->click();
    });
    const int saved = Interface::EdcSimple<DocumentEditor>(QStringLiteral("0"), &params, nullptr);
    // The save updates the row made at opening; a different key would mean that a second document
    // had been inserted.
    EXPECT_EQ(saved, preInserted);
    EXPECT_EQ(one(QStringLiteral("select NUMER_DOK from DOKUMENTY where ID_DOK = ") +
                  QString::number(saved)),
              QStringLiteral("FV/7"));
    EXPECT_EQ(count(QStringLiteral("DOKUMENTY")), 2);
}

// Covers two causes of a failed opening: the editor's own refusal to create the row, and a lock
// held by another connection. In both no row and no open transaction may stay behind.
TEST_F(EditorTest, FailedPreInsertShowsNoEditor) {
    DocumentEditor editor(QStringLiteral("0"), nullptr, nullptr);
    editor.failCreate = true;
    EXPECT_EQ(editor.Execute(), -1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Blad dodania nowego rekordu!")});
    EXPECT_EQ(db().transactionLevel(), 0);

    // Another workstation holds the lock: the box of the failed opening, then its cause
    // (once), and nothing written.
    sqlite3_busy_timeout(db().handle(), 200);
    platform::db::forgetBusyWait();
    auto other = otherWorkstation();
    // An exclusive transaction keeps this connection from writing, so the insert at opening runs
    // into its short timeout of 200 ms.
    other->executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    // Remembers how many boxes there were so far, so that the comparison below covers those of the
    // second opening alone.
    const qsizetype before = shown().size();
    DocumentEditor locked(QStringLiteral("0"), nullptr, nullptr);
    EXPECT_EQ(locked.Execute(), -1);
    // Closing the connection drops its lock; the count below is taken after that so it cannot be
    // held up itself.
    other.reset();
    EXPECT_EQ(shown().mid(before), (QStringList{QStringLiteral("Blad dodania nowego rekordu!"),
                                                core::DatabaseBusyMessage}));
    EXPECT_EQ(count(QStringLiteral("DOKUMENTY")), 0);
    EXPECT_EQ(db().transactionLevel(), 0);
}

// An editor left open on one workstation must not make another workstation's save fail.
TEST_F(EditorTest, OpenEditorHoldsNoLockWhileTheUserWorks) {
    const int id = addWare();
    struct Case {
        const char* what;
        std::function<int()> open;
    };
    auto other = otherWorkstation();
    int step = 0;
    // Writes once as a single statement and once in a transaction of its own. Called at several
    // stages of an open editor, it fails at the first one at which this workstation still holds a
    // lock. It changes UWAGI_TOW, a column the clerk leaves alone, so the save has no conflict to
    // ask about.
    auto writeElsewhere = [&] {
        ++step;
        EXPECT_NO_THROW(
            other->execute(QStringLiteral("update TOWARY set UWAGI_TOW = 'krok %1'").arg(step)));
        EXPECT_NO_THROW({
            other->beginTransaction();
            other->execute(QStringLiteral("insert into LOG_ZAPISOW (OPIS) values ('obcy')"));
            other->commit();
        });
    };
    const std::vector<Case> cases = {
        {"existing record",
         [&] { return Interface::EdcSimple<GoodsEditor>(QString::number(id), nullptr, nullptr); }},
        {"new record",
         [&] { return Interface::EdcSimple<GoodsEditor>(QStringLiteral("0"), nullptr, nullptr); }},
        {"pre-inserted record",
         [&] {
             return Interface::EdcSimple<DocumentEditor>(QStringLiteral("0"), nullptr, nullptr);
         }},
    };
    for (const Case& c : cases) {
        dialogs.next([&](QDialog* dialog) {
            writeElsewhere();
            // The document editor gives a null pointer here and skips the pick list, so one
            // callback serves the three cases.
            if (auto* ware = dynamic_cast<GoodsEditor*>(dialog)) {
                ware->edNazwa->setText(QStringLiteral("Towar ") + QString::fromLatin1(c.what));
                // The list of the linked record: a pick list open over the editor.
                dialogs.next([&](QDialog* list) {
                    writeElsewhere();
                    list->reject();
                });
                // The list runs inside this click and is closed by the callback queued just above,
                // so the next line already finds it gone.
                ware->sbWybierzKnt->click();
            }
            writeElsewhere();
            static_cast<TxfrEdc*>(dialog)->sbOK->click();
        });
        EXPECT_GT(c.open(), 0) << c.what;
        // The save is committed: the other workstation sees it and can write again.
        writeElsewhere();
    }
    // Counted through the other connection, which sees only what has been committed: the first
    // ware and the new one.
    EXPECT_EQ(one(*other, QStringLiteral("select count(*) from TOWARY")), QStringLiteral("2"));
    EXPECT_EQ(one(*other, QStringLiteral("select count(*) from DOKUMENTY")), QStringLiteral("1"));
}

// The lock is taken after the editor has opened and before OK is clicked. The first click has to
// fail with one warning and leave the record new; then the lock is released and the same click
// must succeed.
TEST_F(EditorTest, SaveBlockedByAnotherWorkstationIsReportedAndCanBeRepeated) {
    // This workstation, too, gives up on a lock quickly.
    sqlite3_busy_timeout(db().handle(), 300);
    auto other = otherWorkstation();
    struct Case {
        const char* what;
        // Takes the other workstation's lock; the save must fail while it is held.
        std::function<void()> lock;
        QString message;
    };
    const std::vector<Case> cases = {
        {"writing",
         [&] {
             other->beginTransaction();
             other->execute(QStringLiteral("insert into LOG_ZAPISOW (OPIS) values ('obcy')"));
         },
         // The save takes the write lock first, so it stops before writing anything.
         core::DatabaseBusyMessage},
        {"reading",  // a reader lets the insert through but holds up the commit
         [&] {
             // The select below is needed: SQLite takes the read lock of such a transaction at its
             // first read, not when it begins, and keeps it until the commit.
             other->beginTransaction(platform::db::TransactionMode::ReadsOnly);
             one(*other, QStringLiteral("select count(*) from TOWARY"));
         },
         core::DatabaseBusyMessage},
    };
    for (const Case& c : cases) {
        alerts.clear();
        dialogs.next([&](QDialog* dialog) {
            auto* editor = static_cast<GoodsEditor*>(dialog);
            editor->edNazwa->setText(QStringLiteral("Towar ") + QString::fromLatin1(c.what));
            c.lock();
            editor->sbOK->click();
            EXPECT_TRUE(editor->isVisible()) << c.what;
            EXPECT_EQ(editor->Id, QStringLiteral("0")) << c.what;
            EXPECT_EQ(db().transactionLevel(), 0) << c.what;
            // Releases the lock while the editor is still open, so that the second click repeats
            // the save with the same input.
            other->commit();
            editor->sbOK->click();
        });
        EXPECT_GT(Interface::EdcSimple<GoodsEditor>(QStringLiteral("0"), nullptr, nullptr), 0)
            << c.what;
        ASSERT_EQ(alerts.size(), 1u) << c.what;
        EXPECT_EQ(alerts[0].kind, core::AlertWarning);
        EXPECT_EQ(alerts[0].text, c.message);
        EXPECT_EQ(alerts[0].transactionLevel, 0) << c.what;
    }
    // One ware for each case: the two blocked tries left no row and the repeated ones did not
    // insert twice.
    EXPECT_EQ(one(*other, QStringLiteral("select count(*) from TOWARY")), QStringLiteral("2"));
}

// Two users saving at about the same moment: the later save waits for the other
// workstation's write to end instead of failing.
TEST_F(EditorTest, SaveWaitsForAnotherWorkstationsShortWrite) {
    // Written by the other workstation, so that this one has not touched the table yet.
    auto other = otherWorkstation();
    other->execute(QStringLiteral("insert into TOWARY (NAZWA_TOW) values ('Śruba M8')"));
    // lastInsertId belongs to a connection, so it has to be asked of the one that inserted, and
    // before that one is closed.
    const int id = static_cast<int>(other->lastInsertId());
    other.reset();
    // The first pass inserts and the second updates, as both kinds of save have to wait.
    for (const QString& opened : {QStringLiteral("0"), QString::number(id)}) {
        alerts.clear();
        messages.clear();
        dialogs.next([&](QDialog* dialog) {
            auto* editor = static_cast<GoodsEditor*>(dialog);
            editor->edNazwa->setText(QStringLiteral("Zapis ") + opened);
            // Tells this thread that the writer holds its lock. Without it the click could come
            // first, and the test would pass without having waited for anything.
            std::promise<void> locked;
            // The writer opens a connection of its own inside the thread, so it acts as a separate
            // workstation and shares nothing with the connection that saves.
            std::thread writer([&] {
                platform::db::Connection other;
                other.open(dbPath());
                other.beginTransaction();
                other.execute(QStringLiteral("insert into LOG_ZAPISOW (OPIS) values ('obcy')"));
                locked.set_value();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                other.commit();
            });
            locked.get_future().wait();
            // Blocks until the writer commits, at most about 300 ms later, and then has to finish
            // without a message.
            editor->sbOK->click();
            // The thread must be joined before the callback ends: it uses the promise by
            // reference, and destroying a std::thread that is still joinable ends the program.
            writer.join();
            EXPECT_FALSE(editor->isVisible()) << opened.toStdString();
        });
        EXPECT_GT(Interface::EdcSimple<GoodsEditor>(opened, nullptr, nullptr), 0)
            << opened.toStdString();
        EXPECT_TRUE(alerts.empty()) << opened.toStdString();
        EXPECT_TRUE(messages.isEmpty()) << opened.toStdString();
    }
    EXPECT_EQ(count(QStringLiteral("LOG_ZAPISOW")), 2);
    EXPECT_EQ(count(QStringLiteral("TOWARY")), 2);
}

// An existing document whose lines are added, edited and deleted in its detail tab (each
// through an editor of its own, committed at once) while another workstation goes on
// writing: every way of leaving the editor without a save puts the document and its lines
// back as they were; a save keeps them.
TEST_F(EditorTest, DetailTabChangesGoWithACancelledEditorAndStayWithASavedOne) {
    exec(
        QStringLiteral("insert into DOKUMENTY (ID_DOK, NUMER_DOK, ID_KNT_DOK) values (1, 'FV/1', "
                       "5)"));
    exec(
        QStringLiteral("insert into POZYCJE_DOK (ID_POZ, ID_DOK_POZ, OPIS_POZ) values "
                       "(1, 1, 'śruba'), (2, 1, 'nakrętka'), (3, 1, 'klin')"));
    // The document as one text, at first "FV/1|śruba|nakrętka|klin". The lines are ordered by key,
    // so a deleted line that came back under a new key after its neighbours would be noticed.
    const auto document = [&] {
        QString text = one(QStringLiteral("select NUMER_DOK from DOKUMENTY where ID_DOK = 1"));
        for (const auto& row : db().select(QStringLiteral("select OPIS_POZ from POZYCJE_DOK "
                                                          "where ID_DOK_POZ = 1 order by ID_POZ"))
                                   .rows) {
            text += QLatin1Char('|') + row[0].toString();
        }
        return text;
    };
    auto other = otherWorkstation();
    struct Case {
        const char* what;
        std::function<void(DocumentEditor*)> end;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"Anuluj", [](DocumentEditor* editor) { editor->sbAnuluj->click(); }, false},
        {"Esc",
         [](DocumentEditor* editor) {
             QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(editor, &escape);
         },
         false},
        {"closing the window", [](DocumentEditor* editor) { editor->close(); }, false},
        {"a save refused after the update, then Anuluj",
         [](DocumentEditor* editor) {
             // Makes the save fail after its update has run, so the cancel that follows must undo
             // the lines although a rollback has already taken place in between.
             editor->afterSaveResult = 0;
             editor->edNumer->setText(QStringLiteral("FV/1/K"));
             editor->sbOK->click();
             EXPECT_TRUE(editor->isVisible());
             EXPECT_EQ(editor->edNumer->text(), QStringLiteral("FV/1/K"));
             editor->sbAnuluj->click();
         },
         false},
        {"Zatwierdź",
         [](DocumentEditor* editor) {
             editor->edNumer->setText(QStringLiteral("FV/1/K"));
             editor->sbOK->click();
         },
         true},
    };
    // Counts the other workstation's log rows over all passes; undoing the document must not take
    // any of them away.
    int othersWrites = 0;
    for (const Case& c : cases) {
        const QString before = document();
        dialogs.next([&](QDialog* dialog) {
            auto* editor = static_cast<DocumentEditor*>(dialog);
            auto* lines = dynamic_cast<ItemList*>(editor->Details[0].data());
            ASSERT_NE(lines, nullptr);
            dialogs.next([&](QDialog* line) {
                static_cast<ItemEditor*>(line)->edOpis->setText(QStringLiteral("podkładka"));
                static_cast<ItemEditor*>(line)->sbOK->click();
            });
            // Opens the line editor inside the click, where the callback queued above fills and
            // saves it. The same pattern is used for the edit below.
            lines->sbDodaj->click();
            lines->qMain->Locate(QStringLiteral("ID_POZ"), QStringLiteral("1"));
            dialogs.next([&](QDialog* line) {
                static_cast<ItemEditor*>(line)->edOpis->setText(QStringLiteral("śruba M10"));
                static_cast<ItemEditor*>(line)->sbOK->click();
            });
            lines->sbEdytuj->click();
            lines->qMain->Locate(QStringLiteral("ID_POZ"), QStringLiteral("3"));
            lines->sbUsun->click();
            EXPECT_EQ(document(), QStringLiteral("FV/1|śruba M10|nakrętka|podkładka")) << c.what;
            // Nothing is locked: the other workstation saves without waiting.
            EXPECT_NO_THROW({
                other->execute(QStringLiteral("insert into LOG_ZAPISOW (OPIS) values ('obcy')"));
                other->execute(
                    QStringLiteral("update KONTRAHENCI set MIASTO_KNT = 'Kielce' "
                                   "where ID_KNT = 7"));
            }) << c.what;
            ++othersWrites;
            c.end(editor);
            EXPECT_FALSE(editor->isVisible()) << c.what;
        });
        const int result =
            Interface::EdcSimple<DocumentEditor>(QStringLiteral("1"), nullptr, nullptr);
        EXPECT_EQ(result > 0, c.kept) << c.what;
        EXPECT_EQ(document(),
                  c.kept ? QStringLiteral("FV/1/K|śruba M10|nakrętka|podkładka") : before)
            << c.what;
        // The undo must be limited to this editor's own changes: the other connection's new row
        // here and its changed city below both stay.
        EXPECT_EQ(count(QStringLiteral("LOG_ZAPISOW")), othersWrites) << c.what;
        EXPECT_EQ(one(QStringLiteral("select MIASTO_KNT from KONTRAHENCI where ID_KNT = 7")),
                  QStringLiteral("Kielce"));
        EXPECT_TRUE(alerts.empty()) << c.what;
        EXPECT_EQ(db().transactionLevel(), 0) << c.what;
    }
}

// A line that another workstation changed after the editor's tab wrote it cannot be put
// back: the cancel is refused as a whole, says so, and leaves the data as it is.
TEST_F(EditorTest, CancelRefusedWhenAnotherWorkstationChangedTheSameRows) {
    exec(QStringLiteral("insert into DOKUMENTY (ID_DOK, NUMER_DOK) values (1, 'FV/1')"));
    exec(
        QStringLiteral("insert into POZYCJE_DOK (ID_POZ, ID_DOK_POZ, OPIS_POZ) values "
                       "(1, 1, 'śruba'), (2, 1, 'nakrętka')"));
    auto other = otherWorkstation();
    dialogs.next([&](QDialog* dialog) {
        auto* editor = static_cast<DocumentEditor*>(dialog);
        auto* lines = static_cast<ItemList*>(editor->Details[0].data());
        lines->qMain->Locate(QStringLiteral("ID_POZ"), QStringLiteral("2"));
        lines->sbUsun->click();
        lines->qMain->Locate(QStringLiteral("ID_POZ"), QStringLiteral("1"));
        dialogs.next([&](QDialog* line) {
            static_cast<ItemEditor*>(line)->edOpis->setText(QStringLiteral("śruba M10"));
            static_cast<ItemEditor*>(line)->sbOK->click();
        });
        lines->sbEdytuj->click();
        // Comes after the line editor has stored its own text and before the cancel, so the row no
        // longer holds what this editor wrote.
        other->execute(
            QStringLiteral("update POZYCJE_DOK set OPIS_POZ = 'śruba M12' where ID_POZ = 1"));
        editor->sbAnuluj->click();
    });
    EXPECT_EQ(Interface::EdcSimple<DocumentEditor>(QStringLiteral("1"), nullptr, nullptr), 0);
    EXPECT_EQ(alertTexts(), QStringList{core::DocumentUndoRefusedText});
    EXPECT_EQ(one(QStringLiteral("select OPIS_POZ from POZYCJE_DOK where ID_POZ = 1")),
              QStringLiteral("śruba M12"));
    EXPECT_EQ(count(QStringLiteral("POZYCJE_DOK")), 1);
}

// A follow-up statement that fails inside the save shows its message only after the save's
// transaction has ended, so no other workstation waits while the box is open.
TEST_F(EditorTest, MessagesOfAFailedFollowUpWaitUntilNothingIsLocked) {
    auto other = otherWorkstation();
    // The check sits in the hook because it has to be made at the moment the message appears. The
    // other connection's insert would fail there if the save still held its lock.
    core::SetSimpleMessageHook([&](const QString& text) {
        messages << text;
        EXPECT_EQ(db().transactionLevel(), 0);
        EXPECT_NO_THROW(
            other->execute(QStringLiteral("insert into LOG_ZAPISOW (OPIS) values ('obcy')")));
    });
    dialogs.next([&](QDialog* dialog) {
        auto* editor = static_cast<GoodsEditor*>(dialog);
        editor->edNazwa->setText(QStringLiteral("Towar"));
        editor->afterSave = [] {
            // The values are SQL literals, so the text carries its own quotes. The table does not
            // exist; UpdateMap then returns something other than 0, which is turned into the 0 by
            // which AfterSave refuses the save.
            const TStringMap values{{QStringLiteral("OPIS"), QStringLiteral("'x'")}};
            return core::UpdateMap(values, QStringLiteral("BRAK_TABELI"),
                                   QStringLiteral("where 1 = 1")) == 0
                       ? 1
                       : 0;
        };
        editor->sbOK->click();
        EXPECT_TRUE(editor->isVisible());
        editor->sbAnuluj->click();
    });
    EXPECT_EQ(Interface::EdcSimple<GoodsEditor>(QStringLiteral("0"), nullptr, nullptr), 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral(
                            "Błąd zapytania:\n update BRAK_TABELI set OPIS = 'x' where 1 = 1 ")});
    EXPECT_EQ(count(QStringLiteral("TOWARY")), 0);
    // The single row is the one written from the hook, so the message came once and its write was
    // not undone by the save's rollback.
    EXPECT_EQ(count(QStringLiteral("LOG_ZAPISOW")), 1);
}

// Field bindings of the older forms.

class BindingTest : public EditorFixture {};

// Three states are checked on the same bindings: a loaded row, a condition that finds none, and a
// new record. The last two differ, since a missing row empties the controls while Clear() fills in
// the defaults.
TEST_F(BindingTest, LoadsOneRowIntoEveryKindOfBinding) {
    const int id = [&] {
        exec(
            QStringLiteral("insert into TOWARY (NAZWA_TOW, DATA_TOW, DATA2_TOW, RODZAJ_TOW, "
                           "UWAGI_TOW, KOD_TOW) values ('Wałek', '2024-03-05 14:30:00', "
                           "'2023-01-02', 'tworzywo', 'opis', 'zł')"));
        return static_cast<int>(db().lastInsertId());
    }();
    // The form owns the controls, the bindings point to the controls and the table to the
    // bindings. Declared in this order, they are destroyed in reverse, so none outlives what it
    // points to.
    QWidget form;
    auto* name = new QLineEdit(&form);
    auto* notes = new QPlainTextEdit(&form);
    auto* code = new QLabel(&form);
    auto* date = new platform::ui::TCheckDatePicker(&form);
    auto* plainDate = new QDateTimeEdit(&form);
    // Three combos share the column RODZAJ_TOW to show three ways of taking the value "tworzywo":
    // as free text without a matching item, as an item that differs in case, and as an exact item
    // of a list that cannot be edited.
    auto* kindText = new QComboBox(&form);
    kindText->setEditable(true);
    kindText->addItems({QStringLiteral("metal"), QStringLiteral("23%")});
    auto* kindPick = new QComboBox(&form);
    kindPick->setEditable(true);
    kindPick->addItems({QStringLiteral("metal"), QStringLiteral("Tworzywo")});
    auto* kindList = new QComboBox(&form);
    kindList->addItems({QStringLiteral("metal"), QStringLiteral("tworzywo")});

    TxDBTextControl bName(QStringLiteral("NAZWA_TOW"), name, QStringLiteral("(nowy)"));
    TxDBTextControl bNotes(QStringLiteral("UWAGI_TOW"), notes, QString());
    TxDBCaptionControl bCode(QStringLiteral("KOD_TOW"), code, QStringLiteral("-"));
    TxDBDateControl bDate(QStringLiteral("DATA_TOW"), date);
    TxDBDateControl bPlainDate(QStringLiteral("DATA2_TOW"), plainDate);
    TxDBComboControl bKindText(QStringLiteral("RODZAJ_TOW"), kindText, QStringLiteral("23%"), true);
    TxDBComboControl bKindPick(QStringLiteral("RODZAJ_TOW"), kindPick, QString(), false);
    TxDBComboControl bKindList(QStringLiteral("RODZAJ_TOW"), kindList, QString(), true);
    TxDBControl* bindings[] = {&bName,      &bNotes,    &bCode,     &bDate,
                               &bPlainDate, &bKindText, &bKindPick, &bKindList};
    // The number of bindings is passed beside the array and has to be raised with it when a
    // binding is added.
    TxDBTable table(QStringLiteral("TOWARY"), bindings, 8, &dm->qDynamicSelect,
                    QStringLiteral("ID_TOW"));

    table.LoadById(id);
    EXPECT_EQ(table.LastStatement(),
              QStringLiteral("SELECT * FROM TOWARY WHERE ID_TOW=") + QString::number(id));
    // The query belongs to the data module and is only lent to the table, so it must be closed
    // again after a load.
    EXPECT_FALSE(dm->qDynamicSelect.isActive());
    EXPECT_EQ(name->text(), QStringLiteral("Wałek"));
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("opis"));
    EXPECT_EQ(code->text(), QStringLiteral("zł"));
    EXPECT_TRUE(date->isChecked());
    // The stored value has a time of day as well, 14:30, which the picker drops.
    EXPECT_EQ(date->pickerDate(), QDate(2024, 3, 5));
    EXPECT_EQ(plainDate->date(), QDate(2023, 1, 2));
    EXPECT_EQ(kindText->currentText(), QStringLiteral("tworzywo"));  // as text, no item
    EXPECT_EQ(kindPick->currentText(), QStringLiteral("Tworzywo"));  // the item, any case
    EXPECT_EQ(kindList->currentText(), QStringLiteral("tworzywo"));

    // A condition that matches no row empties the bindings.
    table.Load(QStringLiteral("ID_TOW = -1"));
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(code->text().isEmpty());
    EXPECT_FALSE(date->isChecked());
    // This control has no check box with which to show an empty date, so it falls back to the
    // binding's default date.
    EXPECT_EQ(plainDate->date(), bPlainDate.DefaultDate());
    EXPECT_EQ(kindPick->currentIndex(), -1);
    EXPECT_TRUE(kindPick->currentText().isEmpty());
    EXPECT_EQ(kindList->currentIndex(), -1);

    // A new record takes the defaults.
    EXPECT_EQ(table.Clear(), 8);
    EXPECT_EQ(name->text(), QStringLiteral("(nowy)"));
    EXPECT_EQ(code->text(), QStringLiteral("-"));
    EXPECT_EQ(date->pickerDate(), platform::clock::Today());
    EXPECT_EQ(kindText->currentText(), QStringLiteral("23%"));
}

// The loader must let its errors through as exceptions of distinct types: DbError for a column
// that is not in the result, ConvertError for a text that cannot be read as a date.
TEST_F(BindingTest, LoaderFailuresReachTheCaller) {
    exec(QStringLiteral(
        "insert into TOWARY (ID_TOW, NAZWA_TOW, KOD_TOW) values (3, 'x', 'nie data')"));
    QLineEdit edit;
    TxDBTextControl missing(QStringLiteral("BRAK_KOLUMNY"), &edit, QString());
    TxDBControl* single[] = {&missing};
    TxDBTable table(QStringLiteral("TOWARY"), single, 1, &dm->qDynamicSelect,
                    QStringLiteral("ID_TOW"));
    EXPECT_THROW(table.LoadById(3), platform::db::DbError);
    // Even without a row a missing column is an error.
    EXPECT_THROW(table.LoadById(99), platform::db::DbError);

    platform::ui::TCheckDatePicker picker;
    TxDBDateControl date(QStringLiteral("KOD_TOW"), &picker);
    TxDBTable dates(QStringLiteral("TOWARY"), std::vector<TxDBControl*>{&date}, &dm->qDynamicSelect,
                    QStringLiteral("ID_TOW"));
    // The row exists and so does the column, but it holds "nie data", so the failure lies in
    // converting the value.
    EXPECT_THROW(dates.LoadById(3), core::ConvertError);

    // A table without bindings is allowed: a null array with a count of 0 must not be read, and
    // Clear() reports that it set nothing.
    TxDBTable empty(QStringLiteral("TOWARY"), nullptr, 0, &dm->qDynamicSelect,
                    QStringLiteral("ID_TOW"));
    EXPECT_EQ(empty.Clear(), 0);
}

}  // namespace
}  // namespace edctest
