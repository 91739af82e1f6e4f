#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QStatusBar>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>

#include "core/ReadMark.h"
#include "framework/TxDataSet.h"
#include "platform/grid/XDBGrid.h"

// The list query component: writes the SELECT statement of a list from the view name and
// the search state (the live search of a field chooser and a search text, three optional
// equality filters, the frozen search conditions, the fixed conditions of the owner), the
// ordering of the attached grid, runs it on the list's dataset, finds the record again and
// writes the record count into a status bar. An aggregate statement over the same
// conditions can run beside it.
//
// Every condition goes into the WHERE part in parentheses, so that one containing OR never
// binds with its neighbours. Text typed by the user always stays inside its literal: its
// apostrophes are doubled whatever the conversion settings say. Field names taken from the
// grid (they may come from the stored layout) are used only when they are plain names.
//
// The referenced controls and datasets are not owned; one that is destroyed is forgotten.
class TxRefreshData : public QObject {
    Q_OBJECT
public:
    explicit TxRefreshData(QObject* parent = nullptr);
    ~TxRefreshData() override;

    // Properties.
    TxDataSet* MainQuery() const { return m_mainQuery; }
    // A restricted list's dataset is read only through this component (SetRestriction).
    void SetMainQuery(TxDataSet* query);
    TxDataSet* AggsQuery() const { return m_aggsQuery; }
    void SetAggsQuery(TxDataSet* query) { m_aggsQuery = query; }
    platform::grid::TXDBGrid* MainGrid() const { return m_mainGrid; }
    void SetMainGrid(platform::grid::TXDBGrid* grid) { m_mainGrid = grid; }
    // Search field chooser: each item's data (Qt::UserRole) is the field to search.
    QComboBox* MainCombo() const { return m_mainCombo; }
    void SetMainCombo(QComboBox* combo) { m_mainCombo = combo; }
    QLineEdit* MainEdit() const { return m_mainEdit; }
    void SetMainEdit(QLineEdit* edit) { m_mainEdit = edit; }
    QComboBox* AddCombo1() const { return m_addCombo[0]; }
    void SetAddCombo1(QComboBox* combo) { m_addCombo[0] = combo; }
    QComboBox* AddCombo2() const { return m_addCombo[1]; }
    void SetAddCombo2(QComboBox* combo) { m_addCombo[1] = combo; }
    QComboBox* AddCombo3() const { return m_addCombo[2]; }
    void SetAddCombo3(QComboBox* combo) { m_addCombo[2] = combo; }
    // Field names of the three filters, line k-1 for AddCombo k.
    const QStringList& AddCombos() const { return m_addCombos; }
    void SetAddCombos(const QStringList& lines) { m_addCombos = lines; }
    // Fixed conditions that the owner rewrites before each refresh.
    QStringList& AddConditions() { return m_addConditions; }
    void SetAddConditions(const QStringList& lines) { m_addConditions = lines; }
    // The opener's conditions followed by the frozen search conditions.
    QStringList& UserConditions() { return m_userConditions; }
    void SetUserConditions(const QStringList& lines) { m_userConditions = lines; }
    // One description per frozen condition, in the order of UserConditions.
    QListWidget* ConditionsList() const { return m_conditionsList; }
    void SetConditionsList(QListWidget* list) { m_conditionsList = list; }
    QStringList& AggsConditions() { return m_aggsConditions; }
    void SetAggsConditions(const QStringList& lines) { m_aggsConditions = lines; }
    // One aggregate expression per line ("SUM(koszt_nap)").
    QStringList& Aggregates() { return m_aggregates; }
    void SetAggregates(const QStringList& lines) { m_aggregates = lines; }
    // The text of each aggregate after the last refresh that computed them.
    const QStringList& AggregateValues() const { return m_aggregateValues; }

    bool Active() const { return m_activeFlag; }
    void SetActive(bool on) { m_activeFlag = on; }
    bool SortData() const { return m_sortData; }
    void SetSortData(bool on) { m_sortData = on; }
    // Reads the list's rest in keyset pages (PagedStatement), on unless a list turns it off.
    bool PagedRead() const { return m_pagedRead; }
    void SetPagedRead(bool on) { m_pagedRead = on; }
    // The columns of the view that together tell one of its rows from every other; the
    // primary key when empty. A view that shows a record more than once (a part per
    // warehouse) names more than its primary key here, or its rows are read in one piece.
    const QStringList& RowKey() const { return m_rowKey; }
    void SetRowKey(const QStringList& columns) { m_rowKey = columns; }
    bool CalculateAggs() const { return m_calculateAggs; }
    void SetCalculateAggs(bool on) { m_calculateAggs = on; }
    QString SecondOrderField() const { return m_secondOrderField; }
    void SetSecondOrderField(const QString& field) { m_secondOrderField = field; }
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool on) { m_caseSensitive = on; }
    bool UseFilters() const { return m_useFilters; }
    void SetUseFilters(bool on) { m_useFilters = on; }
    QString ViewName() const { return m_viewName; }
    void SetViewName(const QString& name) { m_viewName = name; }
    // Where the record count is written: a TXStatusBar's simple text in simple mode, else
    // its panel PanelNr when it has one; a plain QStatusBar's message.
    QStatusBar* StatusIlosc() const { return m_statusIlosc; }
    void SetStatusIlosc(QStatusBar* bar) { m_statusIlosc = bar; }
    int PanelNr() const { return m_panelNr; }
    void SetPanelNr(int panel) { m_panelNr = panel; }
    QString PrimaryKey() const { return m_primaryKey; }
    void SetPrimaryKey(const QString& field) { m_primaryKey = field; }
    // True: the search text keeps its wildcards ("%", "_", "[...]") as typed.
    bool UseSpecialChars() const { return m_useSpecialChars; }
    void SetUseSpecialChars(bool on) { m_useSpecialChars = on; }
    // Characters of the search text that are escaped with ConversionSequence.
    QString SpecialChars() const { return m_specialChars; }
    void SetSpecialChars(const QString& chars) { m_specialChars = chars; }
    // Characters of the search text that are doubled. The apostrophe, which every list sets,
    // is left out here: core::EscapeQuotes doubles it once at the end whatever this holds.
    QString CharsToDouble() const { return m_charsToDouble; }
    void SetCharsToDouble(const QString& chars) { m_charsToDouble = chars; }
    // Escape pattern; every letter "a" stands for the escaped character ("[a]").
    QString ConversionSequence() const { return m_conversionSequence; }
    void SetConversionSequence(const QString& sequence) { m_conversionSequence = sequence; }
    // True: "*" and "?" in the search text act as "%" and "_".
    bool UseAmbigiousCharacters() const { return m_useAmbigiousCharacters; }
    void SetUseAmbigiousCharacters(bool on) { m_useAmbigiousCharacters = on; }
    // Not blank: the search matches anywhere in the field, not only at its start.
    QString CharBeforeLike() const { return m_charBeforeLike; }
    void SetCharBeforeLike(const QString& text) { m_charBeforeLike = text; }
    // ORDER BY list used when no grid is attached.
    QString OrderFields() const { return m_orderFields; }
    void SetOrderFields(const QString& fields) { m_orderFields = fields; }

    // Operations.

    // Requery(0) when keepPosition, else Requery(-1).
    void Refresh(bool keepPosition);
    // Builds and runs the statement. idToLocate -1: stay on the first record; 0: find the
    // record that was current again, at once when it is among the first rows read, else as
    // its row arrives (unless the user moves first; the first record stays current when it
    // is gone); any other: find the record with that key now. Database errors reach the
    // caller (the dataset is then closed).
    void Requery(int idToLocate);
    // Whether a Requery now would read what the list holds already: the list is open and its
    // last read did not fail or stop short, the statement is the one that read ran, and
    // neither the database (another workstation's commit, a write of this program) nor the
    // day has changed since it began (core::ReadMark). A timed refresh reads nothing then; a
    // clerk's own refresh reads as ever.
    bool UnchangedSinceRead() const;
    // Requery for a list whose caller goes on without it: a failure is shown (a database
    // fault by its cause) and the list stays empty; false then.
    bool RequeryOrTell(int idToLocate);
    // The list's restriction: the conditions every read of the list carries, whatever reads it
    // (a refresh, a search, a filter, a title click, its master's move, a timer, the refresh
    // after an editor), built by the screen at the start of each read and kept apart from
    // the conditions it rewrites. Its dataset then runs no statement but this component's
    // (TxDataSet::SetRestrictedRead). A DbError it throws leaves the list not read with that
    // cause, restricted to nothing until it is read, and reaches the reader's caller. site
    // names the list: each read marks it (core::NoteRestrictionSite).
    void SetRestriction(const QString& site, std::function<QStringList()> restriction);
    bool Restricted() const { return static_cast<bool>(m_restriction); }
    // The restriction's conditions as last read.
    const QStringList& RestrictionConditions() const { return m_restrictionConditions; }
    // Freezes the current search as a condition (always "starts with").
    void AddCondition();
    // Removes frozen condition index (and its description), counted like the descriptions;
    // an index out of range does nothing. The opener's conditions stay.
    void DeleteCondition(int index);
    // Removes every frozen condition; the opener's conditions stay.
    void ClearConditions();
    // The number of frozen conditions (the last ones of UserConditions).
    int FrozenCount() const;

    // The statements Requery runs with the current state (empty without a view name).
    QString MainStatement() const;
    QString AggregateStatement() const;
    // The WHERE part of the main statement, " WHERE (...) AND (...)" or empty.
    QString WherePart() const;
    // The ORDER part of the main statement, " ORDER BY ..." or empty.
    QString OrderPart() const;
    // The main statement as its pieces, ordered by the grid's column and then the row key;
    // empty when the order is not the grid's or there is no row key (the statement is then
    // read as it stands).
    std::optional<platform::db::PagedSelect> OrderedStatement() const;
    // The same, read in keyset pages; empty also when paging is off (the list is then read
    // in one piece, in the same order).
    std::optional<platform::db::PagedSelect> PagedStatement() const;

    // " Znaleziono 22 rekordy" and the like.
    static QString CountText(int count);
    // The ending of "rekord" for a count: "", "y" or "ów".
    static QString PluralEnding(int count);
    // Joins a condition to a WHERE part: " WHERE (c)", then " AND (c)".
    static void AppendCondition(QString& where, const QString& condition);
    // A typed text prepared for the inside of a LIKE literal.
    QString ConvertSearchText(const QString& text) const;

    // Runs a statement on a dataset; nothing here (a component that only builds).
    virtual void RunQuery(TxDataSet* dataSet, const QString& sql);
    // The expression a search compares; the field unchanged here.
    virtual QString FieldExpression(const QString& field) const;

private:
    // The fields that order the rows a grid finds equal on its keys, as the statement orders
    // them: the second order field, then the row key's columns (as the result names them).
    QStringList tieFields() const;
    // A column of the view (plain, in brackets or with the view's name) as the result names it.
    QString resultName(const QString& column) const;
    // The live search's field (the data of the chosen item) as the statement names it, empty
    // without a usable one.
    QString searchField() const;
    // The record count of the main query into the status bar (see StatusIlosc).
    void writeCount();
    void writeStatus(const QString& text);
    // After a read that failed: no order, no count, the status says the list was not read.
    void notReadShown();
    // Gives the main dataset its reader when the list is restricted.
    void restrictMainQuery();

    QPointer<TxDataSet> m_mainQuery;
    QPointer<TxDataSet> m_aggsQuery;
    QPointer<platform::grid::TXDBGrid> m_mainGrid;
    QPointer<QComboBox> m_mainCombo;
    QPointer<QLineEdit> m_mainEdit;
    QPointer<QComboBox> m_addCombo[3];
    QStringList m_addCombos;
    QStringList m_addConditions;
    QStringList m_userConditions;
    int m_frozenCount = 0;
    QPointer<QListWidget> m_conditionsList;
    QStringList m_aggsConditions;
    QStringList m_aggregates;
    QStringList m_aggregateValues;
    bool m_activeFlag = true;
    bool m_sortData = true;
    bool m_pagedRead = true;
    QStringList m_rowKey;
    bool m_calculateAggs = false;
    QString m_secondOrderField;
    bool m_caseSensitive = false;
    bool m_useFilters = true;
    QString m_viewName;
    QPointer<QStatusBar> m_statusIlosc;
    QMetaObject::Connection m_countConnection;
    std::function<QStringList()> m_restriction;
    QStringList m_restrictionConditions;
    // The key of the record a read that failed was to show (-1: the first), found by the next
    // read that keeps the position: a list left not read has no current record.
    int m_currentBeforeFailure = -1;
    // What the last Requery's read depended on, noted as it began.
    core::ReadMark m_readMark;
    int m_panelNr = 0;
    QString m_primaryKey;
    bool m_useSpecialChars = false;
    bool m_useAmbigiousCharacters = false;
    QString m_charBeforeLike;
    QString m_orderFields;

protected:
    QString m_specialChars;
    QString m_charsToDouble;
    QString m_conversionSequence;
};

// The component on the program's datasets: RunQuery closes the dataset, replaces its
// statement and opens it; searches compare UCASE of the field unless CaseSensitive.
// Escapes "[]%-_^" as "[a]" and doubles apostrophes by default.
class TADORefreshData : public TxRefreshData {
    Q_OBJECT
public:
    explicit TADORefreshData(QObject* parent = nullptr);

    void RunQuery(TxDataSet* dataSet, const QString& sql) override;
    QString FieldExpression(const QString& field) const override;
};

// One list read again by ReadListsAgain: the list, and what reads it (its conditions and its
// refresh).
struct ListReadAgain {
    TxDataSet* list;
    std::function<void()> read;
};
// Reads several lists again (after an action), one after another, until a read fails: that
// read ends at its first failure (core::ReadWhole), which is told once, and its list and
// every list after it say so in their grids ("Lista nie została odczytana z bazy danych.")
// without a read of their own, instead of keeping their earlier rows.
void ReadListsAgain(std::initializer_list<ListReadAgain> reads);
// Reads a list again (as ReadListsAgain) whenever documents whose cancel had to wait are
// withdrawn while the program runs (core::DataEventHub::documentsWithdrawn), while owner
// lives: a list that showed one of them no longer does.
void ReadAgainWhenDocumentsWithdrawn(QObject* owner, std::function<void()> read);

// A window's timed refresh of a list (refresh, which reads it): nothing while the list is still
// reading or nothing it shows can have changed (UnchangedSinceRead); else refresh runs as a
// TimedRead: a short try at another workstation's lock, no box, the rows shown kept until the
// new ones are read and kept for good when the read fails (logged), so the next refresh tries
// again.
void TimedRefresh(TxRefreshData* component, const std::function<void()>& refresh);

// Refreshes a list and finds a record again by its id text (an id that is not a number
// counts as -1): a closed list or -1 refreshes onto the first record, 0 keeps the current
// record (as Refresh(true), once its row is read), a positive id refreshes and makes the record
// with that key current; any other negative id does nothing.
void RefreshAndLocate(TxRefreshData* component, const QString& idText);
