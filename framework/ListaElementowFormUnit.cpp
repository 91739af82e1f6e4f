/*
 * Runs a modal pick list over a lookup table the caller names by its columns, and a small dialog
 * that adds or edits one row of it. Execute stores the names, builds the SELECT, opens the dataset
 * and shows the list; the search box, title clicks and edit buttons then work on that open dataset
 * and re-read it through refresh. Add and edit hand the table and column names to a new
 * TDodajElementForm, which checks the name for duplicates and writes the row itself. The choice
 * goes back as four strings in m_result, copied before the dataset closes.
 */
#include "framework/ListaElementowFormUnit.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Connect.h"
#include "core/DMMaszynyUnit.h"
#include "core/DatabaseErrors.h"
#include "core/MessageHooks.h"
#include "core/uLogApp.h"
#include "core/uLogAppCtl.h"
#include "core/uLogAppGrid.h"
#include "framework/FormInput.h"
#include "framework/ModuleFrame.h"
#include "framework/TakenRows.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/DbError.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/FlatButton.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ModalSeam.h"

namespace {

// The lowest byte is red, then green, then blue, the reverse of the usual RRGGBB order. For
// example 12093025 is 0xB88661, which gives red 0x61 = 97, green 0x86 = 134 and blue 0xB8 = 184.
QColor winColor(unsigned c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

// A child widget does not fill its own background by default, so without autoFillBackground the
// Window colour set here would not show on labels and frames.
void paint(QWidget* w, unsigned c) {
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, winColor(c));
    w->setPalette(p);
}

// paint sets the label's palette first, and the palette is then read back before the text colour
// changes, so the background just set is kept. The text stays empty until the caller's caption is
// set in AddItem or Execute.
QLabel* header(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("laHeader"));
    paint(l, 12093025);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    l->setFont(f);
    l->setContentsMargins(8, 6, 8, 6);
    return l;
}

// The list could not be read: the database's cause when it has one, else the list's box.
void showListFailure(const std::exception& e) {
    const QString lead = QStringLiteral("Nie można wyświetlić listy pozycji!");
    if (!core::ShowDatabaseError(e, lead))
        core::ShowAlert(core::AlertError, lead);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// TDodajElementForm

TDodajElementForm::TDodajElementForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TDodajElementForm"));
    // CustomizeWindowHint drops the default title bar buttons, and only the title is asked for
    // again, so the dialog is meant to be left by its two buttons.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    paint(this, 14005919);
    auto* layout = new QVBoxLayout(this);
    laHeader = header(this);
    layout->addWidget(laHeader);
    laNazwa = new QLabel(this);
    editNazwa = new QLineEdit(this);
    editNazwa->setObjectName(QStringLiteral("editNazwa"));
    laOpis = new QLabel(this);
    memoOpis = new QPlainTextEdit(this);
    memoOpis->setObjectName(QStringLiteral("memoOpis"));
    memoOpis->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The shared key filter on both text controls.
    core::InstallKeyFilter(editNazwa);
    core::InstallKeyFilter(memoOpis);
    layout->addWidget(laNazwa);
    layout->addWidget(editNazwa);
    layout->addWidget(laOpis);
    // The stretch of 1 gives the spare height to the description when the dialog is resized; the
    // name field keeps its own height.
    layout->addWidget(memoOpis, 1);
    auto* buttons = new QHBoxLayout;
    btZatwierdz = new QPushButton(QStringLiteral("&Zatwierdź"), this);
    btZatwierdz->setObjectName(QStringLiteral("btZatwierdz"));
    btAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btAnuluj->setObjectName(QStringLiteral("btAnuluj"));
    buttons->addStretch(1);
    buttons->addWidget(btZatwierdz);
    buttons->addWidget(btAnuluj);
    layout->addLayout(buttons);
    core::Connect(btZatwierdz, &QPushButton::clicked, this, &TDodajElementForm::btZatwierdzClick);
    // Closes with 2, a code apart from QDialog's Accepted (1) and Rejected (0) and from
    // SaveFailed, so a caller can tell this button from a save that went wrong.
    core::Connect(btAnuluj, &QPushButton::clicked, this, [this] { done(2); });
    resize(420, 300);
}

// Shared by both modes: EditItem fills the fields and then calls this for the captions, the names
// and the modal run. The table and column names are stored before ShowModal because
// btZatwierdzClick reads them while the dialog is open. They go into the SQL as they are, so they
// must be valid identifiers.
int TDodajElementForm::AddItem(const QString& caption, const QString& nameCaption,
                               const QString& descCaption, const QString& table,
                               const QString& nameColumn, const QString& descColumn) {
    setWindowTitle(caption);
    laHeader->setText(caption);
    laNazwa->setText(nameCaption);
    laOpis->setText(descCaption);
    // In edit mode the fields already hold the row's values from EditItem, and clearing them here
    // would lose them.
    if (!EditMode) {
        editNazwa->clear();
        memoOpis->clear();
    }
    TableName = table;
    NameColumn = nameColumn;
    DescColumn = descColumn;
    return platform::ui::ShowModal(this);
}

// Sets EditMode before it calls AddItem, which would otherwise clear the fields filled here.
// Nothing in the class sets EditMode back, so one dialog object should not go from an edit to an
// add; the list makes a new one each time. The key is put into the SQL without quotes, so the key
// column has to be numeric.
int TDodajElementForm::EditItem(const QString& caption, const QString& nameCaption,
                                const QString& descCaption, const QString& table,
                                const QString& nameColumn, const QString& descColumn,
                                const QString& keyColumn, const QString& key, const QString& name,
                                const QString& description) {
    EditMode = true;
    KeyColumn = keyColumn;
    Key = key;
    editNazwa->setText(name);
    memoOpis->setPlainText(description);
    return AddItem(caption, nameCaption, descCaption, table, nameColumn, descColumn);
}

// Works in three steps: refuse an empty name, look for the same name in the table, then insert or
// update. An empty name leaves the dialog open for correction; every later outcome closes it
// through done, with Accepted or SaveFailed.
void TDodajElementForm::btZatwierdzClick() {
    // Trimming comes before the empty test, so a name of blanks alone counts as empty. The trimmed
    // text is also what gets compared and stored.
    const QString name = editNazwa->text().trimmed();
    const QString description = memoOpis->toPlainText().trimmed();
    if (name.isEmpty()) {
        core::ShowAlert(core::AlertWarning, QStringLiteral("Pole: ") + laNazwa->text() +
                                                QStringLiteral(" nie może być puste!"));
        return;
    }
    // The name is upper-cased here and again by UCASE in the statement, which keeps the stored
    // names in one letter case.
    const QString nameLiteral = core::TextLiteral(name.toUpper());
    // The name is matched with LIKE, so it goes through LikeLiteral here, while the write below
    // uses TextLiteral. Both start from the same trimmed, upper-cased text; change one and the
    // check no longer tests what is stored.
    QString check = QStringLiteral(" SELECT ") + NameColumn + QStringLiteral(" AS WYNIK FROM ") +
                    TableName + QStringLiteral(" WHERE ") + NameColumn +
                    QStringLiteral(" LIKE UCASE(") + core::LikeLiteral(name.toUpper()) +
                    QStringLiteral(") ");
    // The row being edited is left out of the check. Without this, changing just the description
    // would find the row's own name and be refused as a duplicate.
    if (EditMode)
        check += QStringLiteral(" AND ") + KeyColumn + QStringLiteral(" <> ") + Key +
                 QStringLiteral(" ");
    // The value stays -1 when the select throws, so a check that could not be read ends in
    // SaveFailed below and nothing is written.
    QString count = QStringLiteral("-1");
    // Must exist before the select runs, because tellIfFailed below has to tell a failure of this
    // check from a name that is taken.
    const core::DatabaseFailureMark failures;
    try {
        const QStringList rows = core::DMMaszyny->DoSelect(check);
        if (!rows.isEmpty())
            count = rows.last();
    } catch (const platform::db::DbError&) {
    }
    if (count != QStringLiteral("0")) {
        // Not read (the cause told) is not "exists".
        if (!failures.tellIfFailed())
            core::ShowAlert(core::AlertWarning,
                            QStringLiteral("Dana pozycja już istnieje w bazie"));
        // A refused name closes the dialog as well, so the typed text is gone. EditClick answers
        // this code with a box of its own; AddClick just reads the list again.
        done(SaveFailed);
        return;
    }
    bool ok = false;
    if (!EditMode) {
        // The preset column and its value are added under the same flag, so the two lists of the
        // INSERT stay equally long: two entries without a preset, three with one. The value is
        // written as a text literal.
        const bool preset = !PresetColumn.isEmpty();
        const QString sql =
            QStringLiteral(" INSERT INTO ") + TableName + QStringLiteral(" ( ") + NameColumn +
            QStringLiteral(", ") + DescColumn +
            (preset ? QStringLiteral(", ") + PresetColumn + QStringLiteral(" ") : QString()) +
            QStringLiteral(" ) ") + QStringLiteral(" VALUES ( ") + QStringLiteral(" UCASE(") +
            nameLiteral + QStringLiteral("), ") + QStringLiteral(" ") +
            core::TextLiteral(description) + QStringLiteral(" ") +
            (preset ? QStringLiteral(", ") + core::TextLiteral(PresetValue) + QStringLiteral(" ")
                    : QString()) +
            QStringLiteral(" ) ");
        ok = core::DMMaszyny->DoInsert(sql);
    } else {
        // Changes the name and description of the one row with this key. The preset column is not
        // touched, so an edited row keeps the value it was added with.
        const QString sql = QStringLiteral(" UPDATE ") + TableName + QStringLiteral("  SET   ") +
                            NameColumn + QStringLiteral(" = UCASE(") + nameLiteral +
                            QStringLiteral("),   ") + DescColumn + QStringLiteral(" = ") +
                            core::TextLiteral(description) + QStringLiteral("  WHERE ") +
                            KeyColumn + QStringLiteral(" = ") + Key + QStringLiteral(" ");
        ok = core::DMMaszyny->DoUpdate(sql);
    }
    done(ok ? QDialog::Accepted : SaveFailed);
}

// ---------------------------------------------------------------------------------------
// TListaElementowForm

TListaElementowForm::TListaElementowForm(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TListaElementowForm"));
    // Slots 0 to 2 are key, name and description, and slot 3 is the verdict. All four must exist
    // from the start because later code writes them by index, and CANCEL is what Execute answers
    // when a new form never shows its list.
    m_result << QString() << QString() << QString() << QStringLiteral("CANCEL");
    paint(this, 14005919);
    // The bar at the foot spans the whole dialog; the fields keep their margins.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* layout = new QVBoxLayout;
    outer->addLayout(layout);
    laHeader = header(this);
    layout->addWidget(laHeader);

    // The search controls sit on this frame together with the add, edit and delete buttons, so
    // hiding it in Execute takes the search away too.
    paActions = new QFrame(this);
    paActions->setObjectName(QStringLiteral("paActions"));
    auto* actions = new QHBoxLayout(paActions);
    actions->setContentsMargins(0, 0, 0, 0);
    auto button = [this](const char* name, const QString& hint, const char* icon) {
        return NewToolButton(paActions, QLatin1String(name), hint, icon, 28);
    };
    sbDodaj = button("sbDodaj", QStringLiteral("Dodaj"), "list-add");
    sbEdytuj = button("sbEdytuj", QStringLiteral("Edytuj"), "document-edit");
    sbUsun = button("sbUsun", QStringLiteral("Usuń"), "edit-delete");
    for (QWidget* w : {static_cast<QWidget*>(sbDodaj), static_cast<QWidget*>(sbEdytuj),
                       static_cast<QWidget*>(sbUsun)})
        actions->addWidget(w);
    actions->addSpacing(12);
    const ToolBarSearch search = AddToolBarSearch(paActions, actions, 160, true);
    xcbSzukaj = search.column;
    xeditSzukaj = search.text;
    sbPokazWszystko = button("sbPokazWszystko", QStringLiteral("Pokaż Wszystko"), "view-refresh");
    actions->addWidget(sbPokazWszystko);
    layout->addWidget(paActions);

    grid = new platform::grid::TXDBGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The two columns start without title or field because the names are known only at Execute;
    // OpenList fills them in. Column 0 is the name and column 1 the description.
    grid->AddColumn(QString(), QString(), 200);
    grid->AddColumn(QString(), QString(), 400);
    grid->SetSortData(true);
    // A title click chooses the sort column and direction, marked on the title.
    grid->SetFormatColumnTitles(true);
    grid->SetShowSortDirection(true);
    // The callback uses this form's grid pointer. The grid is a child of the form, so it cannot
    // outlive the form the lambda captures.
    grid->SetOnDrawColumnCell([this](QPainter& painter, const QRect& rect, int recNo, int column,
                                     const platform::grid::TGridDrawState& state) {
        core::PaintGridCell(*grid, painter, rect, recNo, column, state);
    });
    layout->addWidget(grid, 1);

    auto* bar = new QFrame(this);
    paint(bar, 9988927);
    auto* buttons = new QHBoxLayout(bar);
    btWybierz = new QPushButton(QStringLiteral("&Wybierz"), bar);
    btWybierz->setObjectName(QStringLiteral("btWybierz"));
    btAnuluj = new QPushButton(QStringLiteral("&Anuluj"), bar);
    btAnuluj->setObjectName(QStringLiteral("btAnuluj"));
    buttons->addStretch(1);
    buttons->addWidget(btWybierz);
    buttons->addWidget(btAnuluj);
    outer->addWidget(bar);

    qListaElementow = new TxDataSet(this);
    qListaElementow->setObjectName(QStringLiteral("qListaElementow"));
    qListaElementow->AddGrid(grid);
    rd = new TADORefreshData(this);
    rd->setObjectName(QStringLiteral("rd"));
    // The refresher works on this dataset, grid, search column and search text, so they have to be
    // created before this point. The table name, key and conditions follow in OpenList.
    rd->SetMainQuery(qListaElementow);
    rd->SetMainGrid(grid);
    rd->SetMainCombo(xcbSzukaj);
    rd->SetMainEdit(xeditSzukaj);
    rd->SetSortData(true);
    rd->SetUseFilters(true);
    // Cleared before the signals are connected below, so SearchChanged does not run while no list
    // is open.
    xeditSzukaj->clear();
    xcbSzukaj->clear();

    core::Connect(btWybierz, &QPushButton::clicked, this, &TListaElementowForm::ChooseCurrent);
    core::Connect(grid, &platform::grid::TXDBGrid::OnDblClick, this,
                  &TListaElementowForm::ChooseCurrent);
    // The form can be run more than once, so slot 3 may still say OK from an earlier choice and is
    // set back here. The other slots keep their old values, so a caller must look at slot 3 before
    // using them.
    core::Connect(btAnuluj, &QPushButton::clicked, this, [this] {
        m_result[3] = QStringLiteral("CANCEL");
        reject();
    });
    core::Connect(sbDodaj, &QAbstractButton::clicked, this, &TListaElementowForm::AddClick);
    core::Connect(sbEdytuj, &QAbstractButton::clicked, this, &TListaElementowForm::EditClick);
    core::Connect(sbUsun, &QAbstractButton::clicked, this, &TListaElementowForm::DeleteClick);
    core::Connect(sbPokazWszystko, &QAbstractButton::clicked, this,
                  &TListaElementowForm::ShowAllClick);
    // The key arrives by reference, and the filtered character written back replaces the typed
    // one.
    core::Connect(xeditSzukaj, &TXEdit::OnKeyPress, this,
                  [](QChar& key) { key = core::FilterKey(key); });
    core::Connect(xeditSzukaj, &QLineEdit::textChanged, this, &TListaElementowForm::SearchChanged);
    // The sort mark changes the column titles, so the search chooser is filled again from the grid
    // before the rows are re-read in the new order.
    core::Connect(grid, &platform::grid::TXDBGrid::OnTitleClick, this, [this](int) {
        refillSearchColumns();
        refresh();
    });
    resize(720, 480);
}

// Runs one whole session: store the names, build the query, open the list, show it, close the
// dataset. The returned reference is to the form's own m_result, so copy it if it must outlive the
// form or another call.
const QStringList& TListaElementowForm::Execute(const QString& keyColumn, const QString& nameColumn,
                                                const QString& descColumn, const QString& table,
                                                const QString& condition,
                                                const QString& nameCaption,
                                                const QString& descCaption, const QString& caption,
                                                bool showActions) {
    KeyColumn = keyColumn;
    NameColumn = nameColumn;
    DescColumn = descColumn;
    TableName = table;
    Condition = condition;
    NameCaption = nameCaption;
    DescCaption = descCaption;
    Caption = caption;
    setWindowTitle(caption);
    laHeader->setText(caption);
    // Without a key column no valid SELECT can be built and no row identified, so the dialog is
    // not shown.
    if (KeyColumn.isEmpty())
        return m_result;
    Sql = BuildQuery();
    // OpenList has already told the user about a failure, so Execute just returns without showing
    // an empty window.
    if (!OpenList())
        return m_result;
    paActions->setVisible(showActions);
    platform::ui::ShowModal(this);
    // Runs after the dialog has ended, which is why ChooseCurrent copies the field values into
    // m_result instead of leaving them to be read here.
    qListaElementow->Close();
    return m_result;
}

// For key ID, name N, description D, table T and condition A=1 the result is SELECT ID, N, D FROM
// T WHERE A=1 ORDER BY N, apart from extra blanks. The condition must come without the word WHERE;
// one that is empty or just blanks leaves the clause out.
QString TListaElementowForm::BuildQuery() const {
    QString sql = QStringLiteral(" SELECT ") + KeyColumn + QStringLiteral(", ") + NameColumn +
                  QStringLiteral(",  ") + DescColumn + QStringLiteral(" ") +
                  QStringLiteral(" FROM ") + TableName;
    if (!Condition.trimmed().isEmpty())
        sql += QStringLiteral(" ") + QStringLiteral(" WHERE ") + Condition;
    return sql + QStringLiteral(" ORDER BY ") + NameColumn;
}

// Opens the dataset on the built SQL, then gives the grid and the refresher this table's names,
// and refreshes once. The search chooser is filled last because its entries come from the grid
// titles set here. Any exception on the way is shown and turned into false.
bool TListaElementowForm::OpenList() {
    try {
        qListaElementow->Close();
        qListaElementow->SetSql(Sql);
        qListaElementow->Open();
        grid->SetFieldName(NameColumn);
        rd->SetViewName(TableName);
        rd->SetPrimaryKey(KeyColumn);
        // The refresher outlives a single Execute, so conditions from an earlier run must go
        // before the present one is added, or both would narrow the list.
        rd->AddConditions().clear();
        if (!Condition.trimmed().isEmpty())
            rd->AddConditions() << Condition;
        grid->SetColumnTitle(0, NameCaption);
        grid->SetColumnFieldName(0, NameColumn);
        grid->SetColumnTitle(1, DescCaption);
        grid->SetColumnFieldName(1, DescColumn);
        grid->SetColumnWidth(1, 400);
        // Back to the first column in ascending order, which agrees with the ORDER BY in
        // BuildQuery, whatever title was clicked in an earlier run.
        grid->SetColumnNr(0);
        grid->SetAscendingSort(true);
        rd->Refresh(false);
        // With signals on, clearing old search text would call SearchChanged and read the list
        // again in the middle of this setup.
        xeditSzukaj->blockSignals(true);
        xeditSzukaj->clear();
        xeditSzukaj->blockSignals(false);
        xcbSzukaj->FillFromGrid(grid, true);
        SelectFirstSearchField(xcbSzukaj);
        return true;
    } catch (const std::exception& e) {
        showListFailure(e);
        return false;
    }
}

// Used by the button, search and title handlers, so a failed read ends in a message here and the
// dialog stays open.
void TListaElementowForm::refresh() {
    try {
        rd->Refresh(false);
    } catch (const std::exception& e) {
        showListFailure(e);
    }
}

// Serves both the choose button and a double click on the grid. With no open dataset or no rows
// there is nothing to choose, so it ends as a cancel.
void TListaElementowForm::ChooseCurrent() {
    if (!qListaElementow->Active() || qListaElementow->IsEmpty()) {
        m_result[3] = QStringLiteral("CANCEL");
        reject();
        return;
    }
    // The values are read by field name from the current row, and must be read before accept, as
    // Execute closes the dataset once the dialog ends.
    m_result[0] = qListaElementow->FieldValue(KeyColumn).toString();
    m_result[1] = qListaElementow->FieldValue(NameColumn).toString();
    m_result[2] = qListaElementow->FieldValue(DescColumn).toString();
    m_result[3] = QStringLiteral("OK");
    accept();
}

void TListaElementowForm::SearchChanged() {
    // With no search column chosen the text has nothing to apply to, so typing does not re-read
    // the list.
    if (xcbSzukaj->currentIndex() < 0)
        return;
    refillSearchColumns();
    refresh();
}

void TListaElementowForm::refillSearchColumns() {
    // The chosen column stays chosen, found by its field (titles change with the sort mark).
    const QVariant field = xcbSzukaj->currentData();
    xcbSzukaj->FillFromGrid(grid, true);
    // If the field is no longer among the entries, findData gives -1 and no column is chosen;
    // SearchChanged then does nothing until one is picked.
    if (field.isValid())
        xcbSzukaj->setCurrentIndex(xcbSzukaj->findData(field));
}

// The preset has to be set before AddItem, because the insert happens while that call is still
// running. The list is read again whatever the result, so a cancel costs one extra read.
void TListaElementowForm::AddClick() {
    TDodajElementForm dialog(this);
    if (!PresetColumn.isEmpty()) {
        dialog.PresetColumn = PresetColumn;
        dialog.PresetValue = PresetValue;
    }
    dialog.AddItem(QStringLiteral("Dodaj: ") + NameCaption, NameCaption, DescCaption, TableName,
                   NameColumn, DescColumn);
    refresh();
}

void TListaElementowForm::EditClick() {
    if (!qListaElementow->Active() || qListaElementow->IsEmpty())
        return;
    const QString name = qListaElementow->FieldValue(NameColumn).toString();
    // The entry named (BRAK), in any letter case, cannot be edited; the click is ignored without a
    // message.
    if (name.toUpper() == QStringLiteral("(BRAK)"))
        return;
    TDodajElementForm dialog(this);
    // Key, name and description all come from the current row before the dialog opens, so the edit
    // applies to the row that was current at the click.
    const int result = dialog.EditItem(QStringLiteral("Edytuj: ") + NameCaption, NameCaption,
                                       DescCaption, TableName, NameColumn, DescColumn, KeyColumn,
                                       qListaElementow->FieldValue(KeyColumn).toString(), name,
                                       qListaElementow->FieldValue(DescColumn).toString());
    if (result == TDodajElementForm::SaveFailed)
        core::ShowAlert(core::AlertError, QStringLiteral("Nie mogę zapisać danych!"));
    refresh();
}

// Takes the row's name and key first, asks, and then deletes by that key, so the row named in the
// question is the one removed.
void TListaElementowForm::DeleteClick() {
    if (!qListaElementow->Active() || qListaElementow->IsEmpty())
        return;
    TakenRows row = TakenRows::Current(rd, {NameColumn, KeyColumn});
    const QString name = row.value(NameColumn);
    if (!row.Confirm(QStringLiteral("Czy na pewno chcesz usunąć:\n") + name + QStringLiteral("?")))
        return;
    const QString refused = QStringLiteral(
        "Nie mogę usunąć wskazanej pozycji!\nPozycja jest powiązana z innymi wpisami w bazie "
        "danych.");
    // This entry is kept from deletion here without asking the database, and the user sees the
    // same text as for a row that other records use.
    if (name == QStringLiteral("(brak)") || name == QStringLiteral("(BRAK)")) {
        core::ShowAlert(core::AlertError, refused);
        return;
    }
    bool ok = false;
    // The key must read as a whole number: "17" gives WHERE key = 17, while an empty or
    // non-numeric value sets ok to false and no DELETE is sent.
    const qlonglong key = row.value(KeyColumn).toLongLong(&ok);
    // Created before the delete so that it covers it. On failure, tell decides between the
    // database's own cause and the general text about linked entries.
    const core::DatabaseFailureMark failures;
    if (ok && core::DMMaszyny->DoDelete(
                  QStringLiteral(" DELETE FROM ") + TableName + QStringLiteral(" WHERE ") +
                  KeyColumn + QStringLiteral(" = ") + QString::number(key) + QStringLiteral(" ")))
        refresh();
    // A database that refused the delete is told by its cause, not as a link.
    else if (!failures.tell())
        core::ShowAlert(core::AlertError, refused);
}

void TListaElementowForm::ShowAllClick() {
    SelectFirstSearchField(xcbSzukaj);
    // Keeps the clear from starting SearchChanged, so the list is read once, by the refresh at the
    // end, after the conditions are back in place.
    xeditSzukaj->blockSignals(true);
    xeditSzukaj->clear();
    xeditSzukaj->blockSignals(false);
    // The caller's condition stays: a list narrowed by its caller never shows other rows.
    rd->AddConditions().clear();
    if (!Condition.trimmed().isEmpty())
        rd->AddConditions() << Condition;
    refresh();
}
