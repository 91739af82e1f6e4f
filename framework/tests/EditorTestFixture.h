/*
 * Sets up a small SQLite database on disk and a running data module, then supplies editors and
 * lists that work on it. The fixture writes the schema through a connection of its own, closes it
 * and points the global core::DMMaszyny at a new module, so this must come before a list or editor
 * is built. Each editor creates its controls in the constructor, names its table in Prepare, ties
 * columns to controls in SetControls and checks them in Validate. Lists open editors with a
 * parameter map, whose keys carry presets and the link between a document and its lines.
 */
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "core/DMMaszynyUnit.h"
#include "core/MessageHooks.h"
#include "core/uLogAppCtl.h"
#include "framework/uInterface.h"
#include "framework/uxfmLst.h"
#include "framework/uxfrEdc.h"
#include "platform/controls/XCheckBox.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XDateTimePicker.h"
#include "platform/controls/XEdit.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/FormStyle.h"
#include "platform/ui/GradientPanel.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/ProgramTables.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestHome.h"

// A small database, an editor with a field of every kind, a pre-inserting editor with a
// detail tab, and the list frames they pick from.
namespace edctest {

// The tables of the editors and lists under test, after the program's own
// (zelmtest::kProgramTables).
inline const char* const kSchema = R"(
CREATE TABLE MASZYNY (
    ID_MAS INTEGER PRIMARY KEY AUTOINCREMENT
);
CREATE TABLE JEDNOSTKI (
    ID_JM INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_JM TEXT(20) COLLATE POLISH_NOCASE
);
CREATE TABLE KONTRAHENCI (
    ID_KNT INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_KNT TEXT(100) COLLATE POLISH_NOCASE,
    MIASTO_KNT TEXT(50) COLLATE POLISH_NOCASE
);
CREATE TABLE TOWARY (
    ID_TOW INTEGER PRIMARY KEY AUTOINCREMENT,
    NAZWA_TOW TEXT(100) COLLATE POLISH_NOCASE,
    ILOSC_TOW REAL,
    CENA_TOW REAL,
    SZTUK_TOW INTEGER,
    DATA_TOW DATETIME,
    DATA2_TOW DATETIME,
    AKTYWNY_TOW BOOLEAN NOT NULL DEFAULT 0,
    ID_JM_TOW INTEGER,
    RODZAJ_TOW TEXT(20) COLLATE POLISH_NOCASE,
    UWAGI_TOW TEXT COLLATE POLISH_NOCASE,
    KOD_TOW TEXT(20) COLLATE POLISH_NOCASE,
    ID_KNT_TOW INTEGER,
    ZRODLO_TOW TEXT(20) COLLATE POLISH_NOCASE
);
CREATE TABLE DOKUMENTY (
    ID_DOK INTEGER PRIMARY KEY AUTOINCREMENT,
    NUMER_DOK TEXT(20) COLLATE POLISH_NOCASE,
    ID_KNT_DOK INTEGER
);
CREATE TABLE POZYCJE_DOK (
    ID_POZ INTEGER PRIMARY KEY AUTOINCREMENT,
    ID_DOK_POZ INTEGER,
    OPIS_POZ TEXT(100) COLLATE POLISH_NOCASE
);
CREATE TABLE LOG_ZAPISOW (
    ID INTEGER PRIMARY KEY AUTOINCREMENT,
    OPIS TEXT(100) COLLATE POLISH_NOCASE
);
INSERT INTO JEDNOSTKI (ID_JM, NAZWA_JM) VALUES (1, '(brak)'), (2, 'szt'), (3, 'kg');
INSERT INTO KONTRAHENCI (ID_KNT, NAZWA_KNT, MIASTO_KNT) VALUES
    (1, '(brak)', ''), (5, 'Hurtownia Kowalski', 'Łódź'), (7, 'Stal-Pol', 'Radom');
)";

struct Alert {
    int kind;
    QString text;
    QString details;
};

// Caption label of the editors' forms.
inline QLabel* captionLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // A QLabel doesn't fill its own background by default; this has Qt paint it before the text is
    // drawn.
    label->setAutoFillBackground(true);
    platform::ui::setBackground(label, platform::ui::winColor(14731962));
    // The font is changed on a copy, so the bold flag has no effect until setFont hands the copy
    // back.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setContentsMargins(4, 2, 4, 2);
    return label;
}

// The contractors to pick from.
class TfmKntLst : public TxfmLst {
public:
    TfmKntLst(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        TableName = QStringLiteral("KONTRAHENCI");
        KeyField = QStringLiteral("ID_KNT");
        SetView(QStringLiteral("KONTRAHENCI"), QStringLiteral("ID_KNT"));
        AddColumn(QStringLiteral("ID_KNT"), QStringLiteral("Id"), 40);
        AddColumn(QStringLiteral("NAZWA_KNT"), QStringLiteral("Nazwa"), 200);
        AddColumn(QStringLiteral("MIASTO_KNT"), QStringLiteral("Miasto"), 120);
        // Sorting by the key fixes the order of the rows: 1, 5, 7 for the contractors that kSchema
        // inserts.
        SetSortField(QStringLiteral("ID_KNT"));
    }
};

// The editor of a ware: one field of every kind and control, and a linked contractor.
// The public knobs let the tests steer the hooks.
class GoodsEditor : public TxfrEdc {
public:
    // Builds the controls and the contractor link; the columns are tied to the controls later, in
    // SetControls. Object names repeat the member names, so a control can be found by name with
    // findChild as well as through its field.
    GoodsEditor(const QString& id, core::TStringMap* params, QWidget* owner)
        : TxfrEdc(id, params, owner) {
        auto* grid = new QGridLayout(paClient);
        grid->setContentsMargins(8, 8, 8, 8);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(4);
        int row = 0;
        // Puts a caption and its control on the next free row. The control spans columns 1 to 3
        // because the contractor row below splits them between the edit and two buttons. Since row
        // is captured by reference, the eleven calls fill rows 0 to 10 and leave row at 11 for the
        // contractor.
        auto add = [&](const QString& caption, QWidget* control) {
            grid->addWidget(captionLabel(caption, paClient), row, 0);
            grid->addWidget(control, row, 1, 1, 3);
            ++row;
        };
        edNazwa = new TXEdit(paClient);
        edNazwa->setObjectName(QStringLiteral("edNazwa"));
        add(QStringLiteral("Nazwa"), edNazwa);
        edIlosc = new TXEdit(paClient);
        edIlosc->setObjectName(QStringLiteral("edIlosc"));
        edIlosc->SetNumbersOnly(true);
        add(QStringLiteral("Ilość"), edIlosc);
        edCena = new TXEdit(paClient);
        edCena->setObjectName(QStringLiteral("edCena"));
        edCena->SetNumbersOnly(true);
        edCena->SetDigits(2);
        add(QStringLiteral("Cena"), edCena);
        seSztuk = new QSpinBox(paClient);
        seSztuk->setObjectName(QStringLiteral("seSztuk"));
        // A QSpinBox stops at 99 unless told otherwise, and a larger stored number would be cut
        // down to that limit when set.
        seSztuk->setRange(0, 100000);
        add(QStringLiteral("Sztuk w opakowaniu"), seSztuk);
        dtData = new TXDateTimePicker(paClient);
        dtData->setObjectName(QStringLiteral("dtData"));
        // This picker gets a check box and dtData2 doesn't, so one editor covers both forms of a
        // TD_DATA control.
        dtData->setShowCheckBox(true);
        add(QStringLiteral("Data przeglądu"), dtData);
        dtData2 = new TXDateTimePicker(paClient);
        dtData2->setObjectName(QStringLiteral("dtData2"));
        add(QStringLiteral("Data przyjęcia"), dtData2);
        cbAktywny = new TXCheckBox(QStringLiteral("Aktywny"), paClient);
        cbAktywny->setObjectName(QStringLiteral("cbAktywny"));
        add(QStringLiteral("Stan"), cbAktywny);
        cbJm = new TXComboBox(paClient);
        cbJm->setObjectName(QStringLiteral("cbJm"));
        // The query runs while the editor is being built, so JEDNOSTKI must exist and hold its
        // rows by then. Units added afterwards don't come from this call.
        core::FillComboWithIds(cbJm, QStringLiteral("select ID_JM, NAZWA_JM from JEDNOSTKI"), 0,
                               QString());
        add(QStringLiteral("Jednostka"), cbJm);
        cbRodzaj = new TXComboBox(paClient);
        cbRodzaj->setObjectName(QStringLiteral("cbRodzaj"));
        // The empty first entry lets the user choose no kind at all.
        cbRodzaj->addItems({QString(), QStringLiteral("metal"), QStringLiteral("tworzywo")});
        add(QStringLiteral("Rodzaj"), cbRodzaj);
        meUwagi = new QPlainTextEdit(paClient);
        meUwagi->setObjectName(QStringLiteral("meUwagi"));
        meUwagi->setFixedHeight(50);
        add(QStringLiteral("Uwagi"), meUwagi);
        laKod = new QLabel(paClient);
        laKod->setObjectName(QStringLiteral("laKod"));
        add(QStringLiteral("Kod"), laKod);

        grid->addWidget(captionLabel(QStringLiteral("Dostawca"), paClient), row, 0);
        edKontrahent = new TXEdit(paClient);
        edKontrahent->setObjectName(QStringLiteral("edKontrahent"));
        // The edit shows the contractor's name while the key is kept under ID_KNT_TOW in Values.
        // Typing here would let the name drift away from the key, so changes go through the two
        // buttons.
        edKontrahent->setReadOnly(true);
        grid->addWidget(edKontrahent, row, 1);
        sbWybierzKnt = new platform::ui::TFlatButton(
            QStringLiteral("Wybierz"), style()->standardIcon(QStyle::SP_FileDialogContentsView),
            paClient);
        sbWybierzKnt->setObjectName(QStringLiteral("sbWybierzKnt"));
        grid->addWidget(sbWybierzKnt, row, 2);
        sbUsunKnt = new platform::ui::TFlatButton(
            QStringLiteral("Usuń"), style()->standardIcon(QStyle::SP_DialogDiscardButton),
            paClient);
        sbUsunKnt->setObjectName(QStringLiteral("sbUsunKnt"));
        grid->addWidget(sbUsunKnt, row, 3);
        grid->setColumnStretch(1, 1);
        grid->setColumnMinimumWidth(1, 260);

        connect(sbWybierzKnt, &QAbstractButton::clicked, this, [this] {
            // The map is built at each click, so _@LOCATE# carries the key held at that moment: 5
            // for a ware linked to contractor 5, and 7 once Stal-Pol has been picked.
            core::TStringMap map{{QStringLiteral("_@TITLE#"), QStringLiteral("Dostawcy")},
                                 {QStringLiteral("_@LOCATE#"),
                                  core::PeekMapValue(&Values, QStringLiteral("ID_KNT_TOW"))}};
            Interface::EdcChooseSimple<TfmKntLst>(
                this, &map, edKontrahent, &Values, QStringLiteral("ID_KNT_TOW"),
                QStringLiteral("KONTRAHENCI"), QStringLiteral("NAZWA_KNT"),
                QStringLiteral("ID_KNT"));
        });
        connect(sbUsunKnt, &QAbstractButton::clicked, this,
                [this] { ClearLink(edKontrahent, QStringLiteral("ID_KNT_TOW"), true); });
        // Names the same column, table, name column and key column as the pick button's call
        // above. The two lists of arguments describe one link and have to be changed together.
        RegisterControlConnection(edKontrahent, QStringLiteral("ID_KNT_TOW"),
                                  QStringLiteral("KONTRAHENCI"), QStringLiteral("NAZWA_KNT"),
                                  QStringLiteral("ID_KNT"), true);
    }

    // The table, key and titles are set whatever prepareResult says; the knob changes just the
    // answer. A test has to set it before this hook runs.
    int Prepare() override {
        TableName = QStringLiteral("TOWARY");
        KeyField = QStringLiteral("ID_TOW");
        TitleNew = QStringLiteral("NOWY TOWAR");
        TitleEdit = QStringLiteral("EDYCJA TOWARU");
        return prepareResult;
    }

    // Ties each column to its type and control. The "2" given for ID_JM_TOW is the key of 'szt' in
    // the JEDNOSTKI rows of kSchema, and the "-1" for AKTYWNY_TOW is the same value addWare stores
    // for an active ware.
    int SetControls() override {
        RegisterControl(QStringLiteral("NAZWA_TOW"), QString(), core::TD_TEKST, edNazwa);
        RegisterControl(QStringLiteral("ILOSC_TOW"), QString(), core::TD_ILOSC, edIlosc);
        RegisterControl(QStringLiteral("CENA_TOW"), QString(), core::TD_KWOTA, edCena);
        RegisterControl(QStringLiteral("SZTUK_TOW"), QString(), core::TD_CALKOWITA, seSztuk);
        RegisterControl(QStringLiteral("DATA_TOW"), QString(), core::TD_DATA, dtData);
        RegisterControl(QStringLiteral("DATA2_TOW"), QString(), core::TD_DATA, dtData2);
        RegisterControl(QStringLiteral("AKTYWNY_TOW"), QStringLiteral("-1"), core::TD_LOGICZNY,
                        cbAktywny);
        RegisterControl(QStringLiteral("ID_JM_TOW"), QStringLiteral("2"), core::TD_ID, cbJm);
        RegisterControl(QStringLiteral("RODZAJ_TOW"), QString(), core::TD_TEKST, cbRodzaj);
        RegisterControl(QStringLiteral("UWAGI_TOW"), QString(), core::TD_TEKST, meUwagi);
        RegisterControl(QStringLiteral("KOD_TOW"), QString(), core::TD_TEKST, laKod);
        // No control goes with this column, because edKontrahent holds a name and not the key. The
        // value is changed through the pick and clear buttons.
        RegisterControl(QStringLiteral("ID_KNT_TOW"), QString(), core::TD_ID, nullptr);
        return 1;
    }

    // Stops at the first failed rule, so one message is shown at a time. The empty name is tested
    // first, so a blank field gets the request for a name and never reaches the uniqueness check.
    bool Validate() override {
        if (FieldEmpty(QStringLiteral("NAZWA_TOW"))) {
            ShowFieldError(QStringLiteral("Podaj nazwę towaru!"), edNazwa);
            return false;
        }
        if (!IsFieldUnique(QStringLiteral("NAZWA_TOW"))) {
            ShowFieldError(QStringLiteral("Towar o tej nazwie już istnieje!"), edNazwa);
            return false;
        }
        return true;
    }

    bool ConfirmSave(const core::TStringMap&, const core::TStringMap&) override {
        return confirmResult;
    }

    // The knobs have an order of precedence. If afterSave is set, its result is returned and
    // followUpSql and afterSaveResult are ignored. Otherwise the statement runs first, if there is
    // one, and a result other than 1 gives -1. When it succeeds, afterSaveResult still decides, so
    // setting that to -1 together with a valid statement makes the hook report failure after the
    // statement has already changed the data.
    int AfterSave() override {
        if (afterSave)
            return afterSave();
        if (!followUpSql.isEmpty() && core::RunSql(followUpSql) != 1)
            return -1;
        return afterSaveResult;
    }

    // These plain pointers don't own the controls: the controls are children of paClient, which
    // deletes them, so they must not be deleted here or used after the editor is gone.
    TXEdit* edNazwa;
    TXEdit* edIlosc;
    TXEdit* edCena;
    QSpinBox* seSztuk;
    TXDateTimePicker* dtData;
    TXDateTimePicker* dtData2;
    TXCheckBox* cbAktywny;
    TXComboBox* cbJm;
    TXComboBox* cbRodzaj;
    QPlainTextEdit* meUwagi;
    QLabel* laKod;
    TXEdit* edKontrahent;
    platform::ui::TFlatButton* sbWybierzKnt;
    platform::ui::TFlatButton* sbUsunKnt;

    // Left at these defaults, Prepare and AfterSave return 1, ConfirmSave agrees to the save and
    // no follow-up statement runs.
    int prepareResult = 1;
    bool confirmResult = true;
    int afterSaveResult = 1;
    QString followUpSql;
    // Replaces the follow-up statement when set.
    std::function<int()> afterSave;
};

// The editor of a document line; its link to the document comes as a preset.
class ItemEditor : public TxfrEdc {
public:
    ItemEditor(const QString& id, core::TStringMap* params, QWidget* owner)
        : TxfrEdc(id, params, owner) {
        auto* grid = new QGridLayout(paClient);
        grid->addWidget(captionLabel(QStringLiteral("Opis"), paClient), 0, 0);
        edOpis = new TXEdit(paClient);
        edOpis->setObjectName(QStringLiteral("edOpis"));
        grid->addWidget(edOpis, 0, 1);
    }
    int Prepare() override {
        TableName = QStringLiteral("POZYCJE_DOK");
        KeyField = QStringLiteral("ID_POZ");
        TitleNew = QStringLiteral("NOWA POZYCJA");
        TitleEdit = QStringLiteral("EDYCJA POZYCJI");
        return 1;
    }
    int SetControls() override {
        RegisterControl(QStringLiteral("OPIS_POZ"), QString(), core::TD_TEKST, edOpis);
        // The link has no control on the form. For a new line its value arrives from
        // ItemList::AddItem under the key _@VAL#ID_DOK_POZ.
        RegisterControl(QStringLiteral("ID_DOK_POZ"), QString(), core::TD_CALKOWITA, nullptr);
        return 1;
    }
    // Refuses a line without a document. SQLite's AUTOINCREMENT keys start at 1, so 0 or less
    // can't point to one that the database numbered.
    bool Validate() override { return FieldGreaterThan(QStringLiteral("ID_DOK_POZ"), 0); }

    TXEdit* edOpis;
};

// The lines of one document, a detail list.
class ItemList : public TxfmLst {
public:
    // Nothing here limits the list to one document. The owner does that by passing _@FK_FIELD and
    // _@FK_VALUE in params, as DocumentList and DocumentEditor do.
    ItemList(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        TableName = QStringLiteral("POZYCJE_DOK");
        KeyField = QStringLiteral("ID_POZ");
        SetView(QStringLiteral("POZYCJE_DOK"), QStringLiteral("ID_POZ"));
        AddColumn(QStringLiteral("ID_POZ"), QStringLiteral("Id"), 40);
        AddColumn(QStringLiteral("OPIS_POZ"), QStringLiteral("Opis"), 200);
        SetSortField(QStringLiteral("ID_POZ"));
    }
    // Passes "0" in place of a key because the line has no row yet, and presets its link from the
    // master record: under document 7 the map holds _@VAL#ID_DOK_POZ = 7. The master therefore
    // needs a real key before a line can be added, or ItemEditor::Validate turns the line down.
    int AddItem() override {
        core::TStringMap map{{QStringLiteral("_@VAL#ID_DOK_POZ"), QString::number(MasterId())}};
        return Interface::EdcSimple<ItemEditor>(QStringLiteral("0"), &map, this);
    }
    // Needs no preset, since the stored row already has its ID_DOK_POZ and ItemEditor registers
    // that column.
    int EditItem(int id) override {
        return Interface::EdcSimple<ItemEditor>(QString::number(id), nullptr, this);
    }
    int DeleteItem(int id) override {
        return core::DeleteRecord(TableName, KeyField, QString::number(id), false);
    }
};

// The documents, with their lines in a detail tab.
class DocumentList : public TxfmLst {
public:
    DocumentList(core::TStringMap* params, QWidget* owner) : TxfmLst(params, owner) {
        TableName = QStringLiteral("DOKUMENTY");
        KeyField = QStringLiteral("ID_DOK");
        SetView(QStringLiteral("DOKUMENTY"), QStringLiteral("ID_DOK"));
        AddColumn(QStringLiteral("ID_DOK"), QStringLiteral("Id"), 40);
        AddColumn(QStringLiteral("NUMER_DOK"), QStringLiteral("Numer"), 120);
        SetSortField(QStringLiteral("ID_DOK"));
        // The order of these two calls gives the pages their numbers, 0 and 1, which TabChanged
        // uses to tell them apart.
        AddDetailPage(QStringLiteral("Pozycje"));
        AddDetailPage(QStringLiteral("Pozycje (id)"));
    }
    // Tab 0 follows the current row through the master field, tab 1 is linked by a fixed
    // record id.
    void TabChanged(int tab) override {
        // _@FK_VALUE takes two forms here: for tab 0 it is the name of a column, ID_DOK, and for
        // tab 1 it is a literal key such as "1".
        core::TStringMap map{
            {QStringLiteral("_@FK_FIELD"), QStringLiteral("ID_DOK_POZ")},
            {QStringLiteral("_@FK_VALUE"), tab == 0 ? QStringLiteral("ID_DOK") : fixedId},
            {QStringLiteral("ZALEZNA"), QStringLiteral("1")}};
        Interface::LstDetListSimple<ItemList>(&map, this, tab);
    }
    void TabChanging(int tab) override { CloseDetailQuery(tab); }

    // Read each time tab 1 is opened, so a test has to set it before switching to that tab.
    QString fixedId = QStringLiteral("1");
};

// A document editor that needs its key at once: CreateNewId inserts the row (with the
// contractor preset), and its lines are edited in a detail tab meanwhile.
class DocumentEditor : public TxfrEdc {
public:
    DocumentEditor(const QString& id, core::TStringMap* params, QWidget* owner)
        : TxfrEdc(id, params, owner) {
        auto* grid = new QGridLayout(paClient);
        grid->addWidget(captionLabel(QStringLiteral("Numer"), paClient), 0, 0);
        edNumer = new TXEdit(paClient);
        edNumer->setObjectName(QStringLiteral("edNumer"));
        grid->addWidget(edNumer, 0, 1);
        // The first page becomes tab 0, which TabChanged fills with the document's lines. The
        // second, tab 1, stays an empty page to switch to.
        pcDetails->addTab(new QWidget, QStringLiteral("Pozycje"));
        pcDetails->addTab(new QWidget, QStringLiteral("Uwagi"));
        pcDetails->show();
        paDetIn->show();
        resize(460, 380);
    }
    // Inserts the row and returns its key. The counter goes up before failCreate is looked at, so
    // failed attempts count too, and a failed attempt returns -1 without touching the table.
    int CreateNewId() override {
        ++createNewIdCalls;
        if (failCreate)
            return -1;
        // Values in this map are SQL text, not plain strings, so an empty number has to be written
        // as a pair of quotes.
        core::TStringMap row{{QStringLiteral("NUMER_DOK"), QStringLiteral("''")}};
        const QString contractor = PresetValue(QStringLiteral("ID_KNT_DOK"));
        // Without a positive preset the column is left out of the insert and stays NULL. A preset
        // of "7" is turned into a number and back, so what goes into the SQL is plain digits.
        if (core::IsPositiveId(contractor))
            row[QStringLiteral("ID_KNT_DOK")] = QString::number(contractor.toInt());
        return core::InsertMapGetId(row, QStringLiteral("DOKUMENTY"), QStringLiteral("ID_DOK"));
    }
    int Prepare() override {
        TableName = QStringLiteral("DOKUMENTY");
        KeyField = QStringLiteral("ID_DOK");
        TitleNew = QStringLiteral("NOWY DOKUMENT");
        TitleEdit = QStringLiteral("EDYCJA DOKUMENTU");
        return 1;
    }
    // ID_KNT_DOK isn't registered: CreateNewId writes it when the row is inserted, and the form
    // has no field for it.
    int SetControls() override {
        RegisterControl(QStringLiteral("NUMER_DOK"), QString(), core::TD_TEKST, edNumer);
        return 1;
    }
    // Checks uniqueness and has no separate rule for an empty number, unlike the name in
    // GoodsEditor.
    bool Validate() override {
        if (!IsFieldUnique(QStringLiteral("NUMER_DOK"))) {
            ShowFieldError(QStringLiteral("Numer jest już zajęty!"), edNumer);
            return false;
        }
        return true;
    }
    // Logs the call before closing the query. TabChanging(0) followed by TabChanged(1) leaves
    // "-0", "+1" in tabLog, so a test can check both the order and the tab numbers.
    void TabChanging(int tab) override {
        tabLog << QStringLiteral("-%1").arg(tab);
        CloseDetailQuery(tab);
    }
    void TabChanged(int tab) override {
        tabLog << QStringLiteral("+%1").arg(tab);
        // The log entry is made before this test, so a switch to tab 1 is recorded even though no
        // list is opened there.
        if (tab != 0)
            return;
        // Links the lines by the document's own key, not by a column name as tab 0 of DocumentList
        // does. This is why a new document needs its row inserted early: its lines must have a key
        // to point to.
        core::TStringMap map{{QStringLiteral("_@FK_FIELD"), QStringLiteral("ID_DOK_POZ")},
                             {QStringLiteral("_@FK_VALUE"), Id}};
        Interface::EdcDetListSimple<ItemList>(&map, this, 0);
    }

    int AfterSave() override { return afterSaveResult; }

    TXEdit* edNumer;
    int afterSaveResult = 1;
    QStringList tabLog;
    int createNewIdCalls = 0;
    bool failCreate = false;
};

// A program folder with the small database, the data module on it, the messages it shows
// recorded and the dialogs scripted.
class EditorFixture : public ::testing::Test, public zelmtest::MessageRecorder {
protected:
    // The order matters. Recording starts first, so messages shown while the module starts are
    // caught. The connection that writes the tables is closed before the module is created, and
    // the global is set before DataModuleCreate runs. If the final assertion fails, GoogleTest
    // skips the test body but still calls TearDown.
    void SetUp() override {
        recordMessages();
        platform::db::Connection setup;
        setup.open(dbPath(), true);
        // The program's tables are created before those of the editors. The script holds Polish
        // letters such as those in 'Łódź', so it has to be read as UTF-8.
        setup.executeScript(QString::fromUtf8(zelmtest::kProgramTables) +
                            QString::fromUtf8(kSchema));
        setup.close();
        dm = std::make_unique<core::TDMMaszyny>();
        core::DMMaszyny = dm.get();
        dm->DataModuleCreate();
        ASSERT_NE(dm->SharedConnection(), nullptr);
    }

    // The global is cleared right after the module is destroyed, so it doesn't dangle into the
    // next test. Recording stops last and still catches messages shown while the module closes.
    void TearDown() override {
        dm.reset();
        core::DMMaszyny = nullptr;
        stopRecording();
    }

    // The file is an SQLite database despite its extension. DataModuleCreate is given no path, so
    // this has to remain the place where the module looks for its data.
    QString dbPath() const { return home.file(QStringLiteral("db/maszyny.mdb")); }
    // Goes through dm, so it can be used from the end of SetUp until TearDown, not before or
    // after.
    platform::db::Connection& db() { return dm->ADOConnection; }
    void exec(const QString& sql) { db().execute(sql); }

    // The text form of the first column of the first row; "<NULL>" for NULL, "<no row>".
    QString one(const QString& sql) { return one(db(), sql); }
    // Takes the connection as an argument so that a test can read through otherWorkstation() as
    // well. Comparing the two answers shows whether a change has been committed or is still
    // visible just to the program's own connection.
    static QString one(platform::db::Connection& connection, const QString& sql) {
        platform::db::Query q(&connection);
        q.setSql(sql);
        q.open();
        if (q.isEmpty())
            return QStringLiteral("<no row>");
        return q.field(0).isNull() ? QStringLiteral("<NULL>") : q.text(0);
    }
    // The text is appended as it stands, so a condition may follow the table name, as in "TOWARY
    // where ID_TOW = 1".
    int count(const QString& table) {
        return one(QStringLiteral("select count(*) from ") + table).toInt();
    }

    // Another workstation on the same file. It gives up waiting for a lock after 300 ms
    // instead of the program's 10 s, so that a lock left behind shows at once.
    std::unique_ptr<platform::db::Connection> otherWorkstation() {
        auto other = std::make_unique<platform::db::Connection>();
        other->open(dbPath());
        // The timeout belongs to the open SQLite handle, so it can be set just after open, and it
        // leaves the program's own connection unchanged.
        sqlite3_busy_timeout(other->handle(), 300);
        return other;
    }

    // A ware row with a value in every field; answers its key.
    int addWare(const QString& name = QStringLiteral("Śruba M8")) {
        // The values are chosen to be told apart: unit 3 is 'kg', not the "2" used in SetControls,
        // contractor 5 is 'Hurtownia Kowalski', and the note has a real line break. ZRODLO_TOW,
        // which GoodsEditor doesn't register, stays NULL. The name is escaped because a quote in
        // it would otherwise end the SQL literal.
        exec(QStringLiteral(
                 "insert into TOWARY (NAZWA_TOW, ILOSC_TOW, CENA_TOW, SZTUK_TOW, DATA_TOW, "
                 "DATA2_TOW, AKTYWNY_TOW, ID_JM_TOW, RODZAJ_TOW, UWAGI_TOW, KOD_TOW, ID_KNT_TOW) "
                 "values ('%1', 2.5, 1234567.89, 12, '2024-03-05', '2023-12-31', -1, 3, "
                 "'metal', 'linia 1\nlinia 2', 'SR-8', 5)")
                 .arg(core::EscapeQuotes(name)));
        // SQLite keeps the last key per connection, so it must be read from db(), which did the
        // insert, and before another insert there replaces it.
        return static_cast<int>(db().lastInsertId());
    }

    // Members are destroyed in reverse order, so being declared first keeps the folder in place
    // until dialogs and dm are gone.
    zelmtest::TestHome home;
    std::unique_ptr<core::TDMMaszyny> dm;
    zelmtest::ScriptedDialogs dialogs;
};

}  // namespace edctest
