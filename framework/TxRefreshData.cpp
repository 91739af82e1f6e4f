#include "framework/TxRefreshData.h"

#include <QComboBox>
#include <QDebug>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

#include "core/Connect.h"
#include "core/DataEvents.h"
#include "core/DatabaseErrors.h"
#include "core/NoRowCondition.h"
#include "core/UserSession.h"
#include "core/uLogApp.h"
#include "platform/controls/XStatusBar.h"
#include "platform/db/BusyFailures.h"
#include "platform/db/DbError.h"
#include "platform/grid/XDBGrid.h"

namespace {

// A column name as a grid or a search chooser may hold it: a plain name, optionally
// qualified ("t.nazwa"), or one name in brackets. Anything else (it may come from an
// edited layout file) is not written into a statement.
bool isPlainName(const QString& name) {
    if (name.size() > 2 && name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        return !name.mid(1, name.size() - 2).contains(QLatin1Char(']'));
    if (name.isEmpty())
        return false;
    bool partStart = true;
    for (const QChar c : name) {
        if (c == QLatin1Char('.')) {
            if (partStart)
                return false;
            partStart = true;
            continue;
        }
        const bool letter = c.isLetter() || c == QLatin1Char('_');
        if (!letter && !(c.isDigit() && !partStart))
            return false;
        partStart = false;
    }
    return !partStart;
}

// How a column of the list's view is written into its statement. A view named plainly is
// the statement's only source, so a dotted name not qualified by the view is one column
// whose name holds the dot (an alias such as "KONTRAHENCI.nazwa_knt") and goes in brackets.
QString columnReference(const QString& field, const QString& viewName) {
    const int dot = field.indexOf(QLatin1Char('.'));
    if (dot < 0 || field.startsWith(QLatin1Char('[')) || viewName.contains(QLatin1Char('.')) ||
        !isPlainName(viewName))
        return field;
    if (field.left(dot).compare(viewName, Qt::CaseInsensitive) == 0)
        return field;
    return QLatin1Char('[') + field + QLatin1Char(']');
}

}  // namespace

TxRefreshData::TxRefreshData(QObject* parent) : QObject(parent) {}

TxRefreshData::~TxRefreshData() = default;

void TxRefreshData::SetMainQuery(TxDataSet* query) {
    m_mainQuery = query;
    restrictMainQuery();
}

void TxRefreshData::SetRestriction(const QString& site, std::function<QStringList()> restriction) {
    m_restriction = [site, restriction = std::move(restriction)] {
        core::NoteRestrictionSite(site);
        const int asks = core::RestrictionRuleAsks();
        QStringList conditions = restriction();
        if (core::RestrictionRuleAsks() != asks)
            core::NoteRestrictionRuleSite(site);
        return conditions;
    };
    // Nothing until it is read.
    m_restrictionConditions = QStringList{core::NoRowCondition};
    restrictMainQuery();
}

void TxRefreshData::restrictMainQuery() {
    if (!m_mainQuery || !m_restriction)
        return;
    // A dataset that outlives this component is not read at all.
    m_mainQuery->SetRestrictedRead([self = QPointer<TxRefreshData>(this)] {
        if (self)
            self->Requery(-1);
    });
}

void TxRefreshData::Refresh(bool keepPosition) {
    Requery(keepPosition ? 0 : -1);
}

QString TxRefreshData::PluralEnding(int count) {
    const QString s = QString::number(count);
    QString ending = QStringLiteral("ów");
    if (s == QLatin1String("1"))
        ending.clear();
    const QChar last = s.back();
    if (last == QLatin1Char('2') || last == QLatin1Char('3') || last == QLatin1Char('4'))
        ending = QStringLiteral("y");
    if (s.size() >= 2 && s[s.size() - 2] == QLatin1Char('1'))
        ending = QStringLiteral("ów");
    return ending;
}

QString TxRefreshData::CountText(int count) {
    return QStringLiteral(" Znaleziono ") + QString::number(count) + QStringLiteral(" rekord") +
           PluralEnding(count);
}

void TxRefreshData::AppendCondition(QString& where, const QString& condition) {
    where += (where.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) + condition +
             QLatin1Char(')');
}

QString TxRefreshData::ConvertSearchText(const QString& text) const {
    QString result;
    if (m_useSpecialChars) {
        result = text;
    } else {
        result.reserve(text.size() * 2);
        for (const QChar c : text) {
            if (m_specialChars.contains(c)) {
                QString escaped = m_conversionSequence;
                escaped.replace(QLatin1Char('a'), c);
                result += escaped;
            } else if (c != QLatin1Char('\'') && m_charsToDouble.contains(c)) {
                result += c;
                result += c;
            } else {
                result += c;
            }
        }
    }
    if (m_useAmbigiousCharacters) {
        result.replace(QLatin1Char('*'), QLatin1Char('%'));
        result.replace(QLatin1Char('?'), QLatin1Char('_'));
    }
    if (!m_caseSensitive)
        result = result.toUpper();
    // Apostrophes are doubled exactly once, whatever the settings above say, so that the
    // text never leaves its literal.
    return core::EscapeQuotes(result);
}

void TxRefreshData::RunQuery(TxDataSet*, const QString&) {}

QString TxRefreshData::FieldExpression(const QString& field) const {
    return field;
}

QString TxRefreshData::searchField() const {
    if (!m_mainCombo || m_mainCombo->currentIndex() < 0)
        return QString();
    const QString field = m_mainCombo->currentData().toString();
    return isPlainName(field) ? columnReference(field, m_viewName) : QString();
}

QString TxRefreshData::WherePart() const {
    QString where;
    if (!m_useFilters)
        return where;
    if (m_mainCombo && m_mainEdit && !m_mainEdit->text().trimmed().isEmpty()) {
        const QString field = searchField();
        if (!field.isEmpty()) {
            const QString text = ConvertSearchText(m_mainEdit->text());
            if (!m_charBeforeLike.trimmed().isEmpty())
                AppendCondition(where, FieldExpression(field) + QStringLiteral(" LIKE '%") + text +
                                           QStringLiteral("%'"));
            else
                AppendCondition(where, FieldExpression(field) + QStringLiteral(" LIKE '") + text +
                                           QStringLiteral("%'"));
        }
    }
    for (int k = 0; k < 3; ++k) {
        const QComboBox* combo = m_addCombo[k];
        if (!combo || combo->currentText().trimmed().isEmpty())
            continue;
        AppendCondition(where, FieldExpression(m_addCombos.value(k)) + QLatin1Char('=') +
                                   core::TextLiteral(combo->currentText()));
    }
    for (const QString& condition : m_userConditions)
        AppendCondition(where, condition);
    for (const QString& condition : m_addConditions)
        AppendCondition(where, condition);
    for (const QString& condition : m_restrictionConditions)
        AppendCondition(where, condition);
    return where;
}

QString TxRefreshData::MainStatement() const {
    if (m_viewName.isEmpty())
        return QString();
    return QStringLiteral("SELECT * FROM ") + m_viewName + WherePart() + OrderPart();
}

QString TxRefreshData::OrderPart() const {
    QString order;
    if (m_sortData) {
        if (m_mainGrid) {
            const QString field = m_mainGrid->FieldName();
            if (isPlainName(field)) {
                const bool ascending = m_mainGrid->AscendingSort();
                order = QStringLiteral(" ORDER BY ") + columnReference(field, m_viewName);
                if (!ascending)
                    order += QStringLiteral(" DESC");
                if (!m_secondOrderField.isEmpty()) {
                    order += QStringLiteral(", ") + m_secondOrderField;
                    if (!ascending)
                        order += QStringLiteral(" DESC");
                }
            }
        } else if (!m_orderFields.trimmed().isEmpty()) {
            order = QStringLiteral(" ORDER BY ") + m_orderFields + QLatin1Char(' ');
        }
    }
    return order;
}

QString TxRefreshData::resultName(const QString& column) const {
    if (column.startsWith(QLatin1Char('[')))
        return column.mid(1, column.size() - 2);
    const QString view = m_viewName.trimmed();
    if (column.startsWith(view + QLatin1Char('.'), Qt::CaseInsensitive))
        return column.mid(view.size() + 1);
    return column;
}

QStringList TxRefreshData::tieFields() const {
    QStringList fields;
    const QStringList rowKey = m_rowKey.isEmpty() ? QStringList{m_primaryKey} : m_rowKey;
    for (const QString& column : QStringList{m_secondOrderField} + rowKey) {
        if (!isPlainName(column))
            continue;
        const QString name = resultName(column);
        if (!fields.contains(name, Qt::CaseInsensitive))
            fields << name;
    }
    return fields;
}

std::optional<platform::db::PagedSelect> TxRefreshData::PagedStatement() const {
    return m_pagedRead ? OrderedStatement() : std::nullopt;
}

std::optional<platform::db::PagedSelect> TxRefreshData::OrderedStatement() const {
    const QStringList rowKey = m_rowKey.isEmpty() ? QStringList{m_primaryKey} : m_rowKey;
    if (m_viewName.isEmpty() || !m_sortData || !m_mainGrid ||
        !isPlainName(m_mainGrid->FieldName()) ||
        (!m_secondOrderField.isEmpty() && !isPlainName(m_secondOrderField)) ||
        !std::all_of(rowKey.begin(), rowKey.end(), isPlainName))
        return std::nullopt;
    platform::db::PagedSelect select;
    select.select = QStringLiteral("SELECT * FROM ") + m_viewName;
    select.where = WherePart();
    // " WHERE (a) AND (b)" without its keyword.
    if (!select.where.isEmpty())
        select.where = select.where.mid(QStringLiteral(" WHERE ").size());
    const bool ascending = m_mainGrid->AscendingSort();
    // The same keys as OrderPart; the row key's columns follow, which makes the order total.
    select.keys << platform::db::PagedSelect::Key{
        columnReference(m_mainGrid->FieldName(), m_viewName), ascending};
    if (!m_secondOrderField.isEmpty())
        select.keys << platform::db::PagedSelect::Key{m_secondOrderField, ascending};
    for (const QString& column : rowKey)
        select.rowKey << columnReference(column, m_viewName);
    return select;
}

QString TxRefreshData::AggregateStatement() const {
    if (m_viewName.isEmpty() || m_aggregates.isEmpty())
        return QString();
    QString sql = QStringLiteral("SELECT ");
    for (int i = 0; i < m_aggregates.size(); ++i) {
        if (i > 0)
            sql += QLatin1Char(',');
        sql += m_aggregates[i] + QStringLiteral(" AS AG") + QString::number(i);
    }
    QString where = WherePart();
    for (const QString& condition : m_aggsConditions)
        AppendCondition(where, condition);
    return sql + QStringLiteral(" FROM ") + m_viewName + where;
}

bool TxRefreshData::RequeryOrTell(int idToLocate) {
    try {
        Requery(idToLocate);
        return true;
    } catch (const std::exception& e) {
        core::ShowFailure(e);
        return false;
    }
}

void TxRefreshData::notReadShown() {
    if (m_mainGrid)
        m_mainGrid->gridModel()->setResultOrder({});
    disconnect(m_countConnection);
    // No count of a list that was not read.
    if (m_mainQuery && m_mainQuery->NotRead())
        writeStatus(QStringLiteral(" Lista nie została odczytana"));
}

bool TxRefreshData::UnchangedSinceRead() const {
    if (!m_mainQuery || !m_mainQuery->Active() || m_mainQuery->NotRead() ||
        m_mainQuery->ReadCut() || m_mainQuery->KeptEarlierRows())
        return false;
    platform::db::Connection* connection = m_mainQuery->Connection();
    return connection && m_readMark.unchanged(*connection, MainStatement());
}

void TxRefreshData::Requery(int idToLocate) {
    if (!m_activeFlag || m_viewName.isEmpty() || !m_mainQuery)
        return;
    // A timed read that fails keeps the rows shown, and the next one reads again.
    const bool keepRows = TimedRead::Active() && m_mainQuery->Active();
    // The record to be current after the read: the one asked for, or the one current now (a
    // closed list has none; one left not read, the one its failed read was to show).
    const int target = idToLocate != 0         ? idToLocate
                       : m_mainQuery->Active() ? m_mainQuery->FieldAsInteger(m_primaryKey)
                                               : m_currentBeforeFailure;
    // A list that shows a record more than once finds the current row by its whole row key.
    QStringList rowKeyFields;
    QStringList rowKeyTexts;
    // (The current row of the rows read so far: a list still reading is not read to its end.)
    if (idToLocate == 0 && m_rowKey.size() > 1 && m_mainQuery->Active() &&
        m_mainQuery->CurrentRow() >= 0) {
        for (const QString& column : m_rowKey) {
            rowKeyFields << resultName(column);
            rowKeyTexts << m_mainQuery->FieldText(rowKeyFields.back());
        }
    }
    if (m_restriction) {
        try {
            m_restrictionConditions = m_restriction();
        } catch (const platform::db::DbError& e) {
            // Whatever is built from this component meanwhile reads nothing.
            m_restrictionConditions = QStringList{core::NoRowCondition};
            if (keepRows) {
                m_readMark.forget();
                throw;
            }
            m_currentBeforeFailure = target;
            m_mainQuery->FailRead(e);
            notReadShown();
            throw;
        }
    }
    // Before the read (with the restriction just read, which its statement holds), so that a
    // write while it runs makes the next timed refresh read.
    if (platform::db::Connection* connection = m_mainQuery->Connection())
        m_readMark.note(*connection, MainStatement());
    if (m_calculateAggs && !m_aggregates.isEmpty() && m_aggsQuery) {
        RunQuery(m_aggsQuery, AggregateStatement());
        m_aggregateValues.clear();
        for (int i = 0; i < m_aggregates.size(); ++i)
            m_aggregateValues << m_aggsQuery->FieldText(QStringLiteral("AG") + QString::number(i));
        m_aggsQuery->Close();
    }
    // Rows a grid sorts itself that are equal on its keys come as the list's statement puts
    // them: by the second order field and the row key, in the direction of the last key.
    if (m_mainQuery) {
        const QStringList ties = tieFields();
        for (platform::grid::TGridBase* grid : m_mainQuery->Grids())
            grid->gridModel()->setTieFields(ties);
    }
    // The grid takes the rows in the order they come; it sorts them itself only when the
    // user asks for another order.
    if (m_mainGrid && m_sortData && isPlainName(m_mainGrid->FieldName()) &&
        m_mainQuery->Grids().contains(m_mainGrid.data()))
        m_mainGrid->gridModel()->setResultOrder(
            {platform::grid::GridSortKey{m_mainGrid->FieldName(), m_mainGrid->AscendingSort()}});
    // The row current now stays the one the clerk sees and acts on while the list is read
    // again: the rows shown stay until the new ones have it.
    if (idToLocate == 0 && m_mainQuery->Active() && m_mainQuery->CurrentRow() >= 0) {
        if (!rowKeyFields.isEmpty())
            m_mainQuery->KeepRowAtNextOpen(rowKeyFields, rowKeyTexts);
        else if (target > 0)
            m_mainQuery->KeepRowAtNextOpen({resultName(m_primaryKey)},
                                           {m_mainQuery->FieldText(resultName(m_primaryKey))});
    }
    // A detail list read again as its master is read again keeps its row by the list's key.
    QStringList keyFields;
    for (const QString& column : m_rowKey.size() > 1 ? m_rowKey : QStringList{m_primaryKey}) {
        if (!column.trimmed().isEmpty() && isPlainName(column))
            keyFields << resultName(column);
    }
    m_mainQuery->SetRowKey(keyFields);
    try {
        RunQuery(m_mainQuery, MainStatement());
    } catch (...) {
        if (keepRows && m_mainQuery && m_mainQuery->KeptEarlierRows()) {
            m_readMark.forget();
        } else {
            m_currentBeforeFailure = target;
            notReadShown();
        }
        throw;
    }
    m_currentBeforeFailure = -1;
    // The grids keep the condition and order apart, for exports of the same rows.
    if (m_mainQuery)
        m_mainQuery->SetStatementParts({WherePart().trimmed(), OrderPart().trimmed()});
    // The record that was current (a new order or search may put it deep in the list) is
    // found as its rows arrive, the first rows shown meanwhile; a record asked for by its
    // key is found now, reading the rest first when needed.
    if (target != -1 && m_mainQuery) {
        if (!rowKeyFields.isEmpty())
            m_mainQuery->LocateWhenRead(rowKeyFields, rowKeyTexts);
        else if (idToLocate == 0)
            m_mainQuery->LocateWhenRead(m_primaryKey, QString::number(target));
        else
            m_mainQuery->Locate(m_primaryKey, QString::number(target));
    }
    // The count of a list still being read is shown once its last rows are in.
    disconnect(m_countConnection);
    if (m_mainQuery && m_mainQuery->Fetching() && m_statusIlosc) {
        m_countConnection = core::Connect(m_mainQuery, &TxDataSet::RowsFetched, this, [this] {
            if (m_mainQuery && !m_mainQuery->Fetching()) {
                disconnect(m_countConnection);
                writeCount();
            }
        });
        return;
    }
    writeCount();
}

void TxRefreshData::writeCount() {
    if (!m_statusIlosc || !m_mainQuery)
        return;
    // The rows of a read cut short are not all there are.
    writeStatus(CountText(m_mainQuery->RecordCount()) +
                (m_mainQuery->ReadCut() ? QStringLiteral(" (lista niepełna)") : QString()));
}

void TxRefreshData::writeStatus(const QString& text) {
    QStatusBar* bar = m_statusIlosc;
    if (!bar)
        return;
    if (auto* panels = qobject_cast<TXStatusBar*>(bar)) {
        if (panels->SimplePanel())
            panels->SetSimpleText(text);
        else if (m_panelNr >= 0 && m_panelNr < panels->PanelCount())
            panels->SetPanelText(m_panelNr, text);
        return;
    }
    bar->showMessage(text);
}

void TxRefreshData::AddCondition() {
    if (!m_mainCombo || !m_mainEdit || m_mainEdit->text().trimmed().isEmpty())
        return;
    const QString field = searchField();
    if (field.isEmpty())
        return;
    m_userConditions << FieldExpression(field) + QStringLiteral(" LIKE '") +
                            ConvertSearchText(m_mainEdit->text()) + QStringLiteral("%'");
    m_frozenCount = FrozenCount() + 1;
    if (m_conditionsList)
        m_conditionsList->addItem(m_mainCombo->currentText() + QStringLiteral(" zaczyna się od ") +
                                  m_mainEdit->text());
}

int TxRefreshData::FrozenCount() const {
    return qMin(m_frozenCount, static_cast<int>(m_userConditions.size()));
}

void TxRefreshData::DeleteCondition(int index) {
    const int frozen = FrozenCount();
    if (index < 0 || index >= frozen)
        return;
    m_userConditions.removeAt(m_userConditions.size() - frozen + index);
    m_frozenCount = frozen - 1;
    if (m_conditionsList && index < m_conditionsList->count())
        delete m_conditionsList->takeItem(index);
}

void TxRefreshData::ClearConditions() {
    m_userConditions.erase(m_userConditions.end() - FrozenCount(), m_userConditions.end());
    m_frozenCount = 0;
    if (m_conditionsList)
        m_conditionsList->clear();
}

TADORefreshData::TADORefreshData(QObject* parent) : TxRefreshData(parent) {
    m_specialChars = QStringLiteral("[]%-_^");
    m_charsToDouble = QStringLiteral("'");
    m_conversionSequence = QStringLiteral("[a]");
}

void TADORefreshData::RunQuery(TxDataSet* dataSet, const QString& sql) {
    if (!dataSet)
        return;
    // In an action that has given up on another workstation's lock already, the read fails at
    // once: the list is then closed and says that it was not read, never keeping the rows of
    // an earlier read as if they were the new ones (but in a TimedRead). The list's own
    // statement is read in pages (see platform::db::Connection::openPagedCursor) in place of
    // the rows shown, which stay until the new ones come, when these come later.
    if (dataSet == MainQuery() && sql == MainStatement()) {
        const auto paged = PagedStatement();
        // A list read in one piece comes in the order of one read in pages: its text keys in
        // the Polish collation (a view's computed text has none of its own) and rows equal on
        // them by the row key, as the grid takes them without sorting them again.
        if (auto ordered = OrderedStatement(); !paged && ordered && dataSet->Connection()) {
            dataSet->Connection()->markTextColumns(*ordered);
            dataSet->Replace(ordered->statement(), std::nullopt);
            return;
        }
        dataSet->Replace(sql, paged);
        return;
    }
    dataSet->Close();
    // A restricted list opens only the statement written here, with its restriction.
    if (dataSet == MainQuery() && Restricted())
        dataSet->SetRestrictedSql(sql);
    else
        dataSet->SetSql(sql);
    dataSet->Open();
}

QString TADORefreshData::FieldExpression(const QString& field) const {
    return CaseSensitive() ? field : QStringLiteral("UCASE(") + field + QLatin1Char(')');
}

void ReadListsAgain(std::initializer_list<ListReadAgain> reads) {
    // The failure that ended the reads, for the grids of the lists not read.
    std::optional<platform::db::DbError> failure;
    for (const ListReadAgain& list : reads) {
        if (!failure) {
            const int failures = platform::db::failuresOnThisThread();
            try {
                if (core::ReadWhole(list.read))
                    continue;
            } catch (const std::exception& e) {
                core::ShowFailure(e);
            }
            const platform::db::LastFailure last = platform::db::lastFailureOnThisThread();
            failure = platform::db::failuresOnThisThread() > failures
                          ? platform::db::DbError(last.message, QString(), last.code)
                          : platform::db::DbError(core::ReadFailedMessage);
        }
        if (list.list && !list.list->NotRead())
            list.list->LeaveNotRead(*failure);
    }
}

void ReadAgainWhenDocumentsWithdrawn(QObject* owner, std::function<void()> read) {
    core::Connect(&core::DataEvents(), &core::DataEventHub::documentsWithdrawn, owner,
                  [read = std::move(read)] {
                      ReadListsAgain({{nullptr, read}});
                  });
}

void RefreshAndLocate(TxRefreshData* component, const QString& idText) {
    if (!component)
        return;
    bool ok = false;
    int id = idText.toInt(&ok);
    if (!ok)
        id = -1;
    TxDataSet* query = component->MainQuery();
    if (!query || !query->Active() || id == -1) {
        component->Refresh(false);
    } else if (id == 0) {
        component->Refresh(true);
    } else if (id > 0) {
        component->Refresh(false);
        query->Locate(component->PrimaryKey(), idText);
    }
}

void TimedRefresh(TxRefreshData* component, const std::function<void()>& refresh) {
    TxDataSet* list = component ? component->MainQuery() : nullptr;
    platform::db::Connection* connection = list ? list->Connection() : nullptr;
    if (!connection)
        return;
    // From the look at the database on: that too meets another workstation's lock.
    const TimedRead read(*connection);
    // A list still reading reads on; one that cannot have changed reads nothing.
    if (list->Fetching() || component->UnchangedSinceRead())
        return;
    try {
        refresh();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Odświeżenie listy nie powiodło się:" << e.what();
    }
}
