// Every list of every module read in keyset pages of two rows gives the rows it gives read
// in one piece, on a small database where records repeat in the views that show them more
// than once (a part in two warehouses, reservations, costs of a person); and every statement
// its read runs (pages of its order, or of its row keys and its rows by their keys) gives its
// rows without sorting any run of them first. The database's tables are small, so the planner plans
// as the program does before it has taken statistics (core::RefreshStatistics leaves tables under
// a thousand rows to the planner's own assumptions).
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <numeric>

#include "app/tests/ModuleRegistration.h"
#include "calendar/uPowiadomienia.h"
#include "contractors/uLogKontrahenci.h"
#include "core/MainFormUnit.h"
#include "core/UserSession.h"
#include "documents/DocumentsRegistration.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "employees/ListaSzkolenFormUnit.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "machines/ListaMaszynFormUnit.h"
#include "platform/controls/XComboBox.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/XDBGrid.h"
#include "tests/support/CountedTime.h"
#include "tests/support/QueryPlan.h"
#include "tests/support/ShellTestFixture.h"
#include "tests/support/StatementWork.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufmCzeMagLst.h"
#include "warehouse/ufmMag.h"

namespace {

using platform::db::ResultSet;

class PagedListsTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        makeForm();
        form->PrepareWindow();
        form->RightsText = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        core::UserSession() = {QStringLiteral("ADMINISTRATOR"), QStringLiteral("1"), true};
        apptest::RegisterModuleSubsystems();
        documents::RegisterDocuments();
        fill();
    }

    qint64 insert(const QString& sql) {
        db().execute(sql);
        return db().lastInsertId();
    }

    // Three of each record the lists show, and the records some views show more than once:
    // the parts held in three warehouses, a repair with reservations in two warehouses,
    // repairs whose two performers are the same person.
    void fill() {
        QList<qint64> machines;
        for (const char* row : {"('M-1', 'Tokarka', 0)", "('M-2', 'Frezarka', 0)",
                                "('M-3', 'Prasa', 0)", "('L-1', 'Linia A', 2)"})
            machines << insert(QStringLiteral("insert into MASZYNY (KOD_MAS, NAZWA_MAS, "
                                              "RODZAJ_MAS) values ") +
                               QString::fromUtf8(row));
        for (const char* row :
             {"('K-1', 'Serwis Łódź')", "('K-2', 'Hurtownia')", "('K-3', 'Hurtownia')"})
            insert(QStringLiteral("insert into KONTRAHENCI (KOD_KNT, NAZWA_KNT) values ") +
                   QString::fromUtf8(row));
        QList<qint64> people;
        for (const char* row :
             {"('P1', 'Jan', 'Nowak')", "('P2', 'Ewa', 'Łęcka')", "('P3', 'Jan', 'Nowak')"})
            people << insert(QStringLiteral("insert into PRACOWNICY (KOD_PRA, IMIE_PRA, "
                                            "NAZWISKO_PRA) values ") +
                             QString::fromUtf8(row));
        for (const qint64 machine : machines) {
            insert(QStringLiteral("insert into WYPADKI (ID_MAS_WYP, PRZYCZYNA_WYP, "
                                  "DATA_WYPADKU_WYP) values (%1, 'Poślizg', '2024-05-02')")
                       .arg(machine));
            insert(QStringLiteral("insert into WYPOZYCZENIA (TYP_WYP, ID_MAS_WYP, DATA_WYD_WYP, "
                                  "OPIS_WYP) values ('W', %1, '2024-05-03', 'Na budowę')")
                       .arg(machine));
            insert(
                QStringLiteral("insert into POWIADOMIENIA (OPIS_POW, DATA_DODANIA_POW, "
                               "DATA_ZDARZENIA_POW, DATA_START_POW, ID_TPO_POW) values "
                               "('Przegląd', '2024-05-01', '2024-06-01', '2024-05-20', 1)"));
        }
        QList<qint64> repairs;
        for (int i = 0; i < 3; ++i)
            repairs << insert(QStringLiteral("insert into NAPRAWY (id_mas_nap, "
                                             "data_naprawy_nap, ID_WYK1_NAP, ID_WYK2_NAP, "
                                             "czas_wykonawca1_nap, czas_wykonawca2_nap) values "
                                             "(%1, '2024-05-0%2', %3, %3, 60, 30)")
                                  .arg(machines[i])
                                  .arg(i + 1)
                                  .arg(people[0]));

        QList<qint64> stores{1};
        for (const char* name : {"Magazyn B", "Magazyn C"})
            stores << insert(QStringLiteral("insert into MAGAZYNY (NAZWA_MGZ) values ('") +
                             QString::fromUtf8(name) + QStringLiteral("')"));
        QList<qint64> parts;
        for (const char* row :
             {"('A-1', 'Łożysko', 2)", "('B-2', 'Pasek', 0)", "('C-3', 'Łożysko', 1)"})
            parts << insert(QStringLiteral("insert into CZESCI (KOD_CZE, NAZWA_CZE, "
                                           "STAN_MIN_CZE) values ") +
                            QString::fromUtf8(row));
        for (const qint64 store : stores) {
            const qint64 receipt = insert(
                QStringLiteral("insert into PZ (data_pz, numer_pz, typ_pz, id_mgz_pz) values "
                               "('2024-05-01', 'PZ %1', 'PZ', %1)")
                    .arg(store));
            for (const qint64 part : parts)
                insert(QStringLiteral("insert into POZYCJE_PZ (id_pz_ppz, id_cze_ppz, "
                                      "cze_kod_ppz, sztuk_ppz, cena_netto_ppz, stawka_vat_ppz) "
                                      "values (%1, %2, 'K', 5, 12.75, '23')")
                           .arg(receipt)
                           .arg(part));
        }
        for (const qint64 part : parts) {
            for (int s = 0; s < 2; ++s)
                insert(QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, "
                                      "ID_CZE_REZ, ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, "
                                      "WYDANE_REZ) values ('N', %1, %2, %3, 1, 12.75, 'NIE')")
                           .arg(repairs[0])
                           .arg(part)
                           .arg(stores[s]));
        }
    }

    // A row as one text, to compare results whatever the order of rows with equal keys.
    static QString rowText(const platform::db::Row& row, size_t columns) {
        QStringList cells;
        for (size_t c = 0; c < columns; ++c)
            cells << row[c].toString();
        return cells.join(QLatin1Char('\x1f'));
    }
    static QStringList rowTexts(const ResultSet& result) {
        QStringList out;
        for (const auto& row : result.rows)
            out << rowText(row, static_cast<size_t>(result.names.size()));
        out.sort();
        return out;
    }

    // The values of the given columns of each row, as one text per row.
    static QStringList keyTexts(const ResultSet& result, const QStringList& columns) {
        QList<int> fields;
        for (const QString& column : columns) {
            const QString name = column.mid(column.lastIndexOf(QLatin1Char('.')) + 1);
            for (int i = 0; i < result.names.size(); ++i)
                if (result.names[i].compare(name, Qt::CaseInsensitive) == 0)
                    fields << i;
        }
        QStringList keys;
        for (const auto& row : result.rows) {
            QString key;
            for (const int f : fields)
                key += row[static_cast<size_t>(f)].toString() + QLatin1Char('|');
            keys << key;
        }
        return keys;
    }
    static qsizetype distinct(const QStringList& keys) {
        return QSet<QString>(keys.begin(), keys.end()).size();
    }

    // Checks a list that its query opened: read in pages of two rows it lists the rows of
    // its statement read whole, its row key is unique among them, and it stays paged.
    void check(const QString& where, TxRefreshData* rd) {
        TxDataSet* query = rd->MainQuery();
        const auto paged = rd->PagedStatement();
        if (!paged || rd->ViewName().isEmpty() || query->Sql() != rd->MainStatement())
            return;
        SCOPED_TRACE((where + QLatin1Char(' ') + rd->ViewName()).toStdString());
        const platform::db::Params params = query->BoundParams();
        const ResultSet whole = db().select(rd->MainStatement(), params);
        zelmtest::StatementWork work(db());
        auto cursor = db().openPagedCursor(*paged, params);
        for (int guard = 0; !cursor->atEnd() && guard < 100000; ++guard)
            cursor->fetch(2);
        EXPECT_EQ(rowTexts(*cursor->result()), rowTexts(whole));
        EXPECT_EQ(distinct(keyTexts(whole, paged->rowKey)), whole.rows.size())
            << "the row key repeats";
        ++pagedLists;
        // A list of few rows in an order no index gives, whose row key no index orders under
        // its condition either, is read as one statement.
        if (!sortsOnlyFewRows(*paged)) {
            EXPECT_TRUE(cursor->paged()) << "read in one piece";
            // Every statement the read ran (its pages in its order, or its keys' and its
            // rows' by their keys), as the connection wrote it. A row key of several columns
            // (a part in each warehouse), which is not read by itself, leaves the pages of the
            // order sorting each run of equal leading keys (a part's warehouses), no more.
            const auto sortsMoreThanRuns = [this](const QByteArray& sql) {
                for (const QString& line : zelmtest::SqlitePlan(db().handle(), sql)) {
                    if (line.contains(QLatin1String("TEMP B-TREE")) &&
                        !line.startsWith(QLatin1String("USE TEMP B-TREE FOR RIGHT PART")))
                        return true;
                }
                return false;
            };
            for (const QByteArray& sql : work.texts())
                if (paged->rowKey.size() > 1)
                    EXPECT_FALSE(sortsMoreThanRuns(sql)) << sql.toStdString();
                else
                    EXPECT_FALSE(zelmtest::SortsBeforeFirstRowByCode(db().handle(), sql))
                        << sql.toStdString() << "\n"
                        << qPrintable(
                               zelmtest::SqlitePlan(db().handle(), sql).join(QLatin1Char('\n')));
        }
        if (static_cast<std::size_t>(distinct(keyTexts(whole, {rd->PrimaryKey()}))) <
            whole.rows.size())
            ++repeatedRecordKeys;
    }

    // Lists whose sort, where their plan has one, sorts few rows, read as one statement
    // sorted once: a detail list restricted to its master's record (a parameter the master
    // row fills) or to listed records; the questions of the fixed checklists (a few hundred
    // rows of one kind or two); a user's messages (sent or received: two indexes, no order
    // between them); the leases by machine code (the machine's index cannot drive the join
    // from the leases, a few per machine at most).
    static bool sortsOnlyFewRows(const platform::db::PagedSelect& select) {
        static const QRegularExpression masterOrListed(
            QStringLiteral("=\\s*:[A-Za-z_]|\\bid_\\w+\\s+IN\\s*\\("),
            QRegularExpression::CaseInsensitiveOption);
        if (masterOrListed.match(select.where).hasMatch())
            return true;
        for (const char* view : {"v_listy_kontrolne_druk", "qWiadomosci", "qLeasingi"}) {
            if (select.select.endsWith(QLatin1String(view), Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    // Calls visit for every open list of every module (each statement once), every tab shown in
    // turn, and the stock list of each choice of warehouses: all together, each on its own,
    // all by warehouse.
    void eachModuleList(const std::function<void(const QString&, TxRefreshData*)>& visit) {
        const int modules[] = {100,  110,  120,  200,  300,  400,  500,  1000, 1100, 1200, 1300,
                               1400, 1500, 1600, 1700, 1800, 1900, 2000, 2100, 2200, 2300};
        for (const int module : modules) {
            form->WczytajModul(module);
            QWidget* frame = form->CurrentModule;
            ASSERT_NE(frame, nullptr) << module;
            QSet<QString> visited;
            const auto visitOpenLists = [&] {
                ASSERT_TRUE(zelmtest::RunQueuedWork(time));
                for (TxRefreshData* rd : frame->findChildren<TxRefreshData*>()) {
                    const QString statement = rd->MainStatement();
                    if (!visited.contains(statement) && rd->MainQuery() &&
                        rd->MainQuery()->Active()) {
                        visited << statement;
                        visit(QString::number(module) + QLatin1Char(' ') + rd->objectName(), rd);
                    }
                }
            };
            visitOpenLists();
            QList<QPointer<QTabWidget>> found;
            for (QTabWidget* tabs : frame->findChildren<QTabWidget*>())
                found << tabs;
            for (const QPointer<QTabWidget>& tabs : found) {
                for (int t = 0; tabs && t < tabs->count(); ++t) {
                    tabs->setCurrentIndex(t);
                    visitOpenLists();
                }
            }
            if (auto* mag = qobject_cast<warehouse::TfmMag*>(frame)) {
                mag->pcMag->setCurrentIndex(0);
                for (int i = 0; i < mag->cbMag->count(); ++i) {
                    mag->cbMag->setCurrentIndex(i);
                    mag->cbMagSelect();
                    visitOpenLists();
                }
            }
        }
    }

    // Waits for a list's read and a locate waiting for its rows.
    static void waitForRead(TxDataSet* query) {
        for (int guard = 0; (query->Fetching() || query->LocatePending()) && guard < 100000;
             ++guard)
            QApplication::processEvents();
    }

    // The lists' reads are cut into slices by counted time, whatever the machine's load, and
    // each is read to its end before it is checked.
    zelmtest::CountedTime time;
    int pagedLists = 0;
    // Paged lists in which the record key repeats (their row key is more than it).
    int repeatedRecordKeys = 0;
};

TEST_F(PagedListsTest, EveryModuleListReadInPagesListsTheRowsOfItsStatement) {
    eachModuleList([this](const QString& where, TxRefreshData* rd) { check(where, rd); });
    EXPECT_GT(pagedLists, 30);
    EXPECT_GT(repeatedRecordKeys, 0);
}

// The pickers' lists, and the start-up window "Komunikaty i Powiadomienia", whose list of
// the notifications due today is read whole and comes without a sort. (It scans the
// notifications: nearly all of them are new, so the status's index would only add a look-up
// for each row.)
TEST_F(PagedListsTest, PickersAndTheStartUpWindowReadTheirListsWithoutSortingThem) {
    {
        TListaMaszynForm machines;
        check(QStringLiteral("picker"), machines.rdListaMaszyn);
        employees::TListaPracownikowForm people;
        check(QStringLiteral("picker"), people.rdListaPracownikow);
        employees::TListaSzkolenForm trainings;
        check(QStringLiteral("picker"), trainings.rdListaSzkolen);
    }
    EXPECT_EQ(pagedLists, 3);
    const QString due = calendar::DueNotificationsSql(QDate::currentDate());
    EXPECT_FALSE(zelmtest::SortsBeforeFirstRow(db(), due))
        << qPrintable(zelmtest::QueryPlan(db(), due).join(QLatin1Char('\n')));
}

// A list's grid with its columns, the view it shows and the columns that order its rows after
// the one clicked (the second order field, the row key).
struct OrderedList {
    QString where;
    QString view;
    QStringList fields;
    QStringList ties;
    QString second;
    QStringList rowKey;
};

// Every list of every module, and the stock list "Stany magazynowe", keeps its current row (a
// row other than the first) at each title click on each of its columns, ascending and then
// descending: whether the click reads the list again in the new order or the grid sorts the
// rows it holds.
TEST_F(PagedListsTest, EveryListKeepsItsCurrentRowAtATitleClick) {
    int clicks = 0;
    QStringList lists;
    const auto clickEveryTitle = [&](const QString& where, TxRefreshData* rd) {
        TxDataSet* query = rd->MainQuery();
        platform::grid::TXDBGrid* grid = rd->MainGrid();
        if (!grid || !query->Grids().contains(grid))
            return;
        waitForRead(query);
        if (query->RecordCount() < 3)
            return;
        SCOPED_TRACE((where + QLatin1Char(' ') + rd->ViewName()).toStdString());
        lists << where;
        const QStringList key =
            rd->RowKey().isEmpty() ? QStringList{rd->PrimaryKey()} : rd->RowKey();
        const auto current = [&] {
            QStringList texts;
            for (const QString& column : key)
                texts << query->FieldText(column.mid(column.lastIndexOf(QLatin1Char('.')) + 1));
            return texts;
        };
        for (int column = 0; column < grid->ColumnCount(); ++column) {
            if (grid->ColumnFieldName(column).isEmpty() || !grid->ColumnVisible(column))
                continue;
            for (int direction = 0; direction < 2; ++direction) {
                // The row before the last in the order shown.
                grid->SetRecNo(query->RecordCount() - 1);
                const QStringList before = current();
                grid->TitleClick(column);
                waitForRead(query);
                EXPECT_EQ(current(), before)
                    << qPrintable(grid->ColumnTitle(column)) << (direction ? " -" : " +");
                ++clicks;
            }
        }
    };
    eachModuleList(clickEveryTitle);
    QWidget owner;
    auto* stock = Interface::FrameSimple<warehouse::TfmCzeMagLst>(nullptr, &owner);
    ASSERT_NE(stock, nullptr);
    clickEveryTitle(QStringLiteral("Stany magazynowe"), stock->rdMain);
    EXPECT_TRUE(lists.contains(QStringLiteral("1400 rdMag")))
        << lists.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lists.contains(QStringLiteral("Stany magazynowe")));
    EXPECT_GT(clicks, 200);
}

// Every column of every list (as its grid shows it), ordered in either direction: the rows of
// a table of that column's kind, with ties, NULLs, letter case and Polish letters, come in one
// order from the list's statement as the connection writes it, from the connection's own sort
// in memory (a list no index orders) and from the grid's sort of the rows it holds; the order
// of SQLite's ORDER BY with every text, computed ones included, in the Polish collation
// without regard to case, and the rows equal on the key in the key's direction by the second
// order field and the row key.
TEST_F(PagedListsTest, EveryListOrdersItsRowsAsSQLiteInTheStatementAndInMemory) {
    std::vector<OrderedList> found;
    const auto take = [&](const QString& where, TxRefreshData* rd) {
        platform::grid::TXDBGrid* grid = rd->MainGrid();
        if (!grid || !rd->MainQuery()->Grids().contains(grid) || rd->ViewName().trimmed().isEmpty())
            return;
        OrderedList list{where,
                         rd->ViewName().trimmed(),
                         {},
                         grid->gridModel()->tieFields(),
                         rd->SecondOrderField(),
                         rd->RowKey().isEmpty() ? QStringList{rd->PrimaryKey()} : rd->RowKey()};
        for (int column = 0; column < grid->ColumnCount(); ++column) {
            const QString field = grid->ColumnFieldName(column);
            if (!field.isEmpty() && !list.fields.contains(field, Qt::CaseInsensitive))
                list.fields << field;
        }
        found.push_back(list);
    };
    eachModuleList(take);
    {
        QWidget owner;
        auto* stock = Interface::FrameSimple<warehouse::TfmCzeMagLst>(nullptr, &owner);
        ASSERT_NE(stock, nullptr);
        take(QStringLiteral("Stany magazynowe"), stock->rdMain);
    }
    const auto bare = [](const QString& column) {
        QString name = column.trimmed();
        if (name.startsWith(QLatin1Char('[')))
            return name.mid(1, name.size() - 2);
        return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    };
    // The values of a column of each kind; equal ones more than once.
    const QStringList texts = {"'Łódź'", "'lódź'", "'Lodz'", "NULL",    "'ala'",  "'Ala'",
                               "'ąb'",   "'ab'",   "'Żaba'", "'zebra'", "'źle'",  "'10'",
                               "'9'",    "'Ala'",  "NULL",   "'ćma'",   "'Cyrk'", "''"};
    const QStringList numbers = {"3", "1.5", "2", "NULL", "2", "-1", "0", "3", "NULL", "10"};
    const QStringList dates = {"'2024-05-01'", "'2024-05-01 10:30:00'", "NULL", "'2023-12-31'",
                               "'2024-05-01'", "'2024-11-02'",          "NULL"};
    const QStringList truths = {"-1", "0", "NULL", "0", "-1", "-1"};
    // A computed column may give numbers among its texts.
    const QStringList mixed = texts + QStringList{"10", "9", "2.5", "10"};
    int compared = 0;
    int computed = 0;
    for (const OrderedList& list : found) {
        const ResultSet described =
            db().select(QStringLiteral("SELECT * FROM ") + list.view + QStringLiteral(" WHERE 0"));
        // The columns after the one clicked: the second order field, then the row key's.
        QStringList rowKey;
        for (const QString& column : list.rowKey)
            rowKey << bare(column);
        QStringList keyColumns;
        for (const QString& column : QStringList{bare(list.second)} + rowKey) {
            if (!column.isEmpty() && !keyColumns.contains(column, Qt::CaseInsensitive))
                keyColumns << column;
        }
        for (const QString& field : list.fields) {
            const QString name = bare(field);
            const auto at = std::find_if(
                described.names.begin(), described.names.end(),
                [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
            if (at == described.names.end() || keyColumns.contains(name, Qt::CaseInsensitive))
                continue;
            const int index = static_cast<int>(at - described.names.begin());
            const platform::db::ColumnKind kind = described.kinds[static_cast<size_t>(index)];
            const QString declared = described.declaredTypes[index];
            const bool text =
                kind == platform::db::ColumnKind::Text || kind == platform::db::ColumnKind::Unknown;
            computed += kind == platform::db::ColumnKind::Unknown ? 1 : 0;
            const QStringList& values = kind == platform::db::ColumnKind::Number    ? numbers
                                        : kind == platform::db::ColumnKind::Date    ? dates
                                        : kind == platform::db::ColumnKind::Boolean ? truths
                                        : kind == platform::db::ColumnKind::Text    ? texts
                                                                                    : mixed;
            SCOPED_TRACE((list.where + QLatin1Char(' ') + list.view + QLatin1Char('.') + name +
                          QLatin1Char(' ') + declared)
                             .toStdString());
            // The probe: the column as the view declares it, the second order field and the row
            // key as numbers; a row key of one column is the table's key, of more an index.
            QStringList definitions{QLatin1Char('[') + name + QStringLiteral("] ") + declared};
            for (const QString& column : keyColumns)
                definitions << QLatin1Char('[') + column + QStringLiteral("] INTEGER") +
                                   (keyColumns.size() == 1 ? QStringLiteral(" PRIMARY KEY")
                                                           : QString());
            db().executeScript(QStringLiteral("DROP TABLE IF EXISTS temp.zelm_order; CREATE TEMP "
                                              "TABLE zelm_order (") +
                               definitions.join(QStringLiteral(", ")) + QStringLiteral(");"));
            if (keyColumns.size() > 1)
                db().executeScript(QStringLiteral("CREATE INDEX temp.zelm_order_key ON "
                                                  "zelm_order (") +
                                   rowKey.join(QStringLiteral(", ")) + QStringLiteral(");"));
            // Rows not in the key's order; the key's columns repeat their values but for the last.
            const int rows = 2 * static_cast<int>(values.size());
            for (int r = 0; r < rows; ++r) {
                const int key = r % 2 == 0 ? rows - r : r;
                QStringList row{values[r % values.size()]};
                for (const QString& column : keyColumns)
                    row << QString::number(
                        column.compare(rowKey.last(), Qt::CaseInsensitive) == 0 ? key : key % 3);
                db().executeScript(QStringLiteral("INSERT INTO zelm_order VALUES (") +
                                   row.join(QStringLiteral(", ")) + QStringLiteral(");"));
            }
            const auto keysOf = [&](const ResultSet& result, const std::vector<int>& order) {
                QStringList out;
                for (const int r : order) {
                    QStringList cells;
                    for (const QString& column : keyColumns)
                        cells << result.rows[static_cast<size_t>(r)]
                                     .at(static_cast<size_t>(result.names.indexOf(column)))
                                     .toString();
                    out << cells.join(QLatin1Char('/'));
                }
                return out;
            };
            const auto inOrder = [](const ResultSet& result) {
                std::vector<int> order(result.rows.size());
                std::iota(order.begin(), order.end(), 0);
                return order;
            };
            for (const bool ascending : {true, false}) {
                const QString direction = ascending ? QString() : QStringLiteral(" DESC");
                QStringList by{QLatin1Char('[') + name + QLatin1Char(']') +
                               (text ? QStringLiteral(" COLLATE POLISH_NOCASE") : QString()) +
                               direction};
                for (const QString& column : keyColumns)
                    by << QLatin1Char('[') + column + QLatin1Char(']') + direction;
                const ResultSet sqlite =
                    db().select(QStringLiteral("SELECT * FROM zelm_order ORDER BY ") +
                                by.join(QStringLiteral(", ")));
                const QStringList expected = keysOf(sqlite, inOrder(sqlite));

                platform::db::PagedSelect select;
                select.select = QStringLiteral("SELECT * FROM zelm_order");
                select.keys << platform::db::PagedSelect::Key{name, ascending};
                if (!list.second.isEmpty())
                    select.keys << platform::db::PagedSelect::Key{bare(list.second), ascending};
                select.rowKey = rowKey;
                platform::db::PagedSelect statement = select;
                db().markTextColumns(statement);
                const ResultSet written = db().select(statement.statement());
                EXPECT_EQ(keysOf(written, inOrder(written)), expected)
                    << "the statement" << direction.toStdString() << "\n"
                    << qPrintable(statement.statement());

                auto cursor = db().openPagedCursor(select);
                EXPECT_TRUE(cursor->holdsRowsBack()) << "no sort in memory";
                for (int guard = 0; !cursor->atEnd() && guard < 100000; ++guard)
                    cursor->fetch(-1);
                EXPECT_EQ(keysOf(*cursor->result(), inOrder(*cursor->result())), expected)
                    << "the connection's sort" << direction.toStdString();

                // The grid's sort of the rows as they came (in the probe's order).
                platform::grid::GridModel model;
                auto held = std::make_shared<ResultSet>(
                    db().select(QStringLiteral("SELECT * FROM zelm_order ORDER BY rowid")));
                model.setResult(held);
                model.setTieFields(list.ties);
                model.setSortKeys({platform::grid::GridSortKey{name, ascending}});
                EXPECT_EQ(keysOf(*held, model.orderedRows()), expected)
                    << "the grid's sort" << direction.toStdString();
                ++compared;
            }
        }
    }
    db().executeScript(QStringLiteral("DROP TABLE IF EXISTS temp.zelm_order;"));
    EXPECT_GT(compared, 400);
    EXPECT_GT(computed, 10);
}

}  // namespace
