// Every list of every module read in keyset pages of two rows gives the rows it gives read
// in one piece, on a small database where records repeat in the views that show them more
// than once (a part in two warehouses, reservations, costs of a person); and every statement
// its read runs (pages of its order, or of its row keys and its rows by their keys) gives its
// rows without sorting any run of them first. The database's tables are small, so the planner plans
// as the program does before it has taken statistics (core::RefreshStatistics leaves tables under
// a thousand rows to the planner's own assumptions).
#include <cxxabi.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <numeric>
#include <tuple>
#include <typeinfo>

#include "admin/TfmHstLst.h"
#include "admin/TfmUztLst.h"
#include "analyses/ufmAnalizy.h"
#include "analyses/ufmKntKosztyLst.h"
#include "analyses/ufmMasZestLst.h"
#include "analyses/ufmPraKosztyLst.h"
#include "app/tests/ModuleRegistration.h"
#include "app/tests/SchemaRows.h"
#include "app/tests/SourceClasses.h"
#include "calendar/uPowiadomienia.h"
#include "calendar/ufmTpzLst.h"
#include "contractors/uLogKontrahenci.h"
#include "contractors/ufmKntLst.h"
#include "contractors/ufmWypLst.h"
#include "contractors/ufrWdkEdc.h"
#include "core/MainFormUnit.h"
#include "core/RowsOnFile.h"
#include "core/UserSession.h"
#include "documents/DocumentsRegistration.h"
#include "employees/ListaPracownikowFormUnit.h"
#include "employees/ListaSzkolenFormUnit.h"
#include "employees/ufmBdnLst.h"
#include "employees/ufmPraLst.h"
#include "employees/ufmWpsLst.h"
#include "framework/ListaElementowFormUnit.h"
#include "framework/SlownikiLst.h"
#include "framework/TfmLogUztLst.h"
#include "framework/TfmNapPrzLst.h"
#include "framework/TxDataSet.h"
#include "framework/TxRefreshData.h"
#include "framework/uInterface.h"
#include "framework/uxfmLstBaz.h"
#include "inspections/ufmKartaCodziennegoPrzegladuMas.h"
#include "inspections/ufmLKMas.h"
#include "inspections/ufmLKOcenaMas.h"
#include "inspections/ufmTprLst.h"
#include "machines/ListaMaszynFormUnit.h"
#include "machines/ufmMasLst.h"
#include "machines/ufrListaGrupaMaszyny.h"
#include "maintenance/ufmDwlLst.h"
#include "platform/clock/ProgramClock.h"
#include "platform/controls/XComboBox.h"
#include "platform/controls/XEdit.h"
#include "platform/db/ColumnsRead.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/TxGridView.h"
#include "platform/grid/XDBGrid.h"
#include "platform/ui/ModalSeam.h"
#include "production/ufmLprNapLst.h"
#include "production/ufmLprPrzLst.h"
#include "production/ufmNgrLst.h"
#include "production/ufmNgrNapLst.h"
#include "production/ufmPgrLst.h"
#include "production/ufmPgrPrzLst.h"
#include "production/ufmPowLst.h"
#include "production/ufmPrdLst.h"
#include "production/ufmProdLst.h"
#include "production/ufmPrzezLst.h"
#include "production/ufmWczLprLst.h"
#include "repairs/ufmZgl2Lst.h"
#include "repairs/ufmZglLst.h"
#include "repairs/ufrZgloszenieNP.h"
#include "tests/support/CountedTime.h"
#include "tests/support/QueryPlan.h"
#include "tests/support/ShellTestFixture.h"
#include "tests/support/StatementWork.h"
#include "warehouse/uLogMag.h"
#include "warehouse/ufmCzeMagLst.h"
#include "warehouse/ufmInwLst.h"
#include "warehouse/ufmIwpLst.h"
#include "warehouse/ufmLklLst.h"
#include "warehouse/ufmM2pLst.h"
#include "warehouse/ufmMag.h"
#include "warehouse/ufmMgzLst.h"
#include "warehouse/ufmWarLst.h"
#include "warehouse/ufmZstLst.h"
#include "warehouse/ufrListaCzesci.h"
#include "warehouse/ufrListaRez.h"
#include "warehouse/ufrMagGenRW.h"
#include "warehouse/ufrZamEdc.h"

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

    // Three rows of each list that fill() leaves shorter: production lines with their group
    // repairs and inspections, notifications and parts issued to a line, leases, messages to
    // the user, order statuses of the first field, reservations of a third repair.
    void fillMore() {
        const QString line =
            one(QStringLiteral("select id_mas from MASZYNY where kod_mas = 'L-1'"));
        const QString machine = one(QStringLiteral("select min(id_mas) from MASZYNY"));
        for (const char* row : {"('L-2', 'Linia B', 2)", "('L-3', 'Linia C', 2)"})
            insert(QStringLiteral("insert into MASZYNY (KOD_MAS, NAZWA_MAS, RODZAJ_MAS) values ") +
                   QString::fromUtf8(row));
        for (int i = 1; i <= 3; ++i) {
            const qint64 repairs = insert(
                QStringLiteral("insert into NAPRAWY_GRUPY (ID_MID_NGR, DATA_NAPRAWY_NGR) values "
                               "(%1, '2024-05-0%2')")
                    .arg(line)
                    .arg(i));
            insert(QStringLiteral("insert into NAPRAWY (id_mas_nap, id_ngr_nap, data_naprawy_nap) "
                                  "values (%1, %2, '2024-06-0%3')")
                       .arg(machine)
                       .arg(repairs)
                       .arg(i));
            const qint64 inspections = insert(
                QStringLiteral("insert into PRZEGLADY_GRUPY (ID_MID_PGR, DATA_PLAN_PGR) values "
                               "(%1, '2024-05-0%2')")
                    .arg(line)
                    .arg(i));
            insert(QStringLiteral("insert into PRZEGLADY (id_mas_prz, id_pgr_prz, "
                                  "data_nastepnego_prz) values (%1, %2, '2024-07-0%3')")
                       .arg(machine)
                       .arg(inspections)
                       .arg(i));
            insert(QStringLiteral("insert into MAS2POW (ID_MAS_M2P, ID_POW_M2P) values (%1, %2)")
                       .arg(line)
                       .arg(i));
            insert(QStringLiteral("insert into LEASINGI (ID_MID_LSN, NUMER_UMOWY_LSN) values "
                                  "(%1, 'U/%2')")
                       .arg(machine)
                       .arg(i));
            insert(QStringLiteral("insert into WIADOMOSCI (TYTUL, FK_UZT_NAD, FK_UZT_ODB) values "
                                  "('Temat %1', 1, 1)")
                       .arg(i));
            insert(QStringLiteral("insert into ZAMOWIENIA_STATUSY (NUMER_ZST, KOD_ZST) values "
                                  "(1, 'S%1')")
                       .arg(i));
        }
        // Three rentals not returned for each employee and each contractor.
        for (int i = 0; i < 3; ++i) {
            insert(QStringLiteral("insert into WYPOZYCZENIA (TYP_WYP, ID_MAS_WYP, ID_PRA_WYP, "
                                  "DATA_WYD_WYP) select 'W', %1, id_pra, '2024-05-0%2' from "
                                  "PRACOWNICY")
                       .arg(machine)
                       .arg(i + 4));
            insert(QStringLiteral("insert into WYPOZYCZENIA (TYP_WYP, ID_MAS_WYP, ID_KNT_WYP, "
                                  "DATA_WYD_WYP) select 'W', %1, id_knt, '2024-05-0%2' from "
                                  "KONTRAHENCI")
                       .arg(machine)
                       .arg(i + 4));
        }
        const qint64 issue = insert(
            QStringLiteral("insert into WZ (data_wz, typ_wz, numer, numer_wz, id_mgz_wz) values "
                           "('2024-03-04', 'RW', 1, 'RW 1/3/2024', 1)"));
        for (int i = 1; i <= 3; ++i)
            insert(QStringLiteral("insert into POZYCJE_WZ (id_wz_pwz, id_cze_pwz, sztuk_pwz, "
                                  "id_mas_pwz) select %1, id_cze, %2, %3 from CZESCI where "
                                  "kod_cze = 'A-1'")
                       .arg(issue)
                       .arg(i)
                       .arg(line));
        // Three machines in the hours register; three questions of the periodic assessment.
        db().execute(QStringLiteral("update MASZYNY set rejczas_mas = -1 where rodzaj_mas = 0"));
        for (int i = 1; i <= 3; ++i)
            insert(QStringLiteral("insert into LISTY_KONTROLNE (ID, LP, RODZAJ, PYTANIE) values "
                                  "(%1, %2, 4, 'Pytanie %2')")
                       .arg(900 + i)
                       .arg(i));
        insert(
            QStringLiteral("insert into REZERWACJE (TYP_REZ, ID_NAPPRZ_REZ, ID_CZE_REZ, "
                           "ID_MGZ_REZ, SZTUK_REZ, CENA_JED_REZ, WYDANE_REZ) select 'N', "
                           "max(id_nap), min(id_cze), 1, 1, 1, 'NIE' from NAPRAWY, CZESCI"));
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
            // The machines of the charts, chosen as the clerk chooses them: every one.
            if (auto* analyses = qobject_cast<analyses::TfmAnalizy*>(frame)) {
                analyses->dbgMaszynySrc->SetMultiSelect(true);
                analyses->dbgMaszynySrc->SelectAllRecords();
                analyses->AddSelectedMachines();
                visitOpenLists();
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

    // ---- A search as the clerk types it. ----
    // Types into the list's search box a text that finds a row at least (the first letter of a
    // row's value in a column its search chooser offers): when the typing returns, the list is
    // still read (its opening read has taken one row at most), and the rest comes from the event
    // loop, the window answering between its slices; the search then lists the rows of its
    // statement. The search box is emptied after, as the clerk empties it. False where no such
    // text was found.
    bool searchInPages(TxRefreshData* rd) {
        TxDataSet* query = rd->MainQuery();
        QLineEdit* edit = rd->MainEdit();
        QComboBox* combo = rd->MainCombo();
        waitForRead(query);
        if (!edit->isEnabled() || !combo->isEnabled())
            return false;
        const std::shared_ptr<const ResultSet> shown = query->Result();
        // A window fills its search chooser with its grid's columns as it is shown; the
        // windows here are not shown.
        auto* chooser = qobject_cast<TXComboBox*>(combo);
        if (combo->count() == 0 && chooser && rd->MainGrid()) {
            const QSignalBlocker blockCombo(combo);
            chooser->FillFromGrid(rd->MainGrid(), true);
        }
        const int chosenBefore = combo->currentIndex();
        QString text;
        int chosen = -1;
        std::size_t found = 0;
        {
            const QSignalBlocker blockCombo(combo);
            const QSignalBlocker blockEdit(edit);
            for (int c = 0; c < combo->count() && chosen < 0; ++c) {
                const QString field = combo->itemData(c).toString();
                const QString name = field.mid(field.lastIndexOf(QLatin1Char('.')) + 1);
                const auto at = std::find_if(
                    shown->names.begin(), shown->names.end(),
                    [&](const QString& n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
                if (name.isEmpty() || at == shown->names.end())
                    continue;
                combo->setCurrentIndex(c);
                QSet<QString> tried;
                for (const auto& row : shown->rows) {
                    const QString value =
                        row[static_cast<std::size_t>(at - shown->names.begin())].toString();
                    if (value.isEmpty() || !value.front().isLetterOrNumber() ||
                        tried.contains(value.left(1)))
                        continue;
                    tried << value.left(1);
                    edit->setText(value.left(1));
                    try {
                        found = db().select(rd->MainStatement(), query->BoundParams()).rows.size();
                    } catch (const platform::db::DbError&) {
                        found = 0;
                    }
                    if (found >= 1) {
                        text = value.left(1);
                        chosen = c;
                        break;
                    }
                }
            }
            edit->clear();
            combo->setCurrentIndex(chosen >= 0 ? chosen : chosenBefore);
        }
        if (chosen < 0)
            return false;
        SCOPED_TRACE(("searched for " + text + " in " + combo->currentText()).toStdString());
        edit->setText(text);
        EXPECT_TRUE(query->Fetching()) << "the search read its rows at once";
        waitForRead(query);
        EXPECT_EQ(query->RecordCount(), static_cast<int>(found));
        EXPECT_EQ(query->Sql(), rd->MainStatement());
        edit->clear();
        waitForRead(query);
        {
            const QSignalBlocker blockCombo(combo);
            combo->setCurrentIndex(chosenBefore);
        }
        return true;
    }
    // ---- (end of the search) ----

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
    const QString due = calendar::DueNotificationsSql(platform::clock::Today());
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

// The classes of a list's window: the dynamic class of every widget from the list's grid up to
// its window, without namespaces.
QStringList windowClasses(QWidget* grid) {
    QStringList classes;
    for (QWidget* widget = grid; widget; widget = widget->parentWidget()) {
        const char* mangled = typeid(*widget).name();
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> demangled(
            abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
        QString name = QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
        classes << name.mid(name.lastIndexOf(QStringLiteral("::")) + 1).remove(QLatin1Char(':'));
    }
    return classes;
}

// The window classes of the source that show a list its list component reads: a list frame
// (a class derived from TxfmLst) and every window whose code makes a list component, directly
// or through the framework's builders of a module's list, a pick list or a detail list.
std::set<std::string> listWindowsOfTheSource() {
    static const QRegularExpression makesList(QStringLiteral(
        R"(\bnew\s+(?:TADORefreshData|TxRefreshData)\b|\bNewPickList\(|\bNewDetailList\(|)"
        R"(\bModuleListSpec\b)"));
    const std::map<QString, QString> files = sourceFiles(QStringLiteral(ZELM_SOURCE_DIR));
    const SourceClasses classes(files);
    const std::set<QString> windows = {QStringLiteral("QDialog"), QStringLiteral("QWidget"),
                                       QStringLiteral("QFrame")};
    std::set<std::string> found;
    for (const auto& [name, path] : classes.declaredIn) {
        if (classes.derives(name, {QStringLiteral("TxfmLst")})) {
            found.insert(name);
            continue;
        }
        if (!classes.derives(name, windows))
            continue;
        for (const QString& file : classes.unit(name)) {
            const auto text = files.find(file);
            if (text != files.end() && makesList.match(text->second).hasMatch()) {
                found.insert(name);
                break;
            }
        }
    }
    return found;
}

// The first table a view reads (the table itself for a list of a table), empty for none.
QString baseTable(const QString& view) {
    static const QRegularExpression from(QStringLiteral(R"(\bFROM\s+\(?\s*([A-Za-z_]\w*))"),
                                         QRegularExpression::CaseInsensitiveOption);
    platform::db::Query schema(&core::DMMaszyny->ADOConnection);
    schema.setSql(
        QStringLiteral("select type, sql from sqlite_master where name = :N collate "
                       "nocase"));
    schema.setParam(QStringLiteral(":N"), view.trimmed());
    schema.open();
    if (schema.isEmpty())
        return QString();
    if (schema.text(0) == QLatin1String("table"))
        return view.trimmed();
    const QRegularExpressionMatch match = from.match(schema.text(1));
    if (!match.hasMatch())
        return QString();
    // A view on another view: its first table.
    const QString first = match.captured(1);
    return first.compare(view.trimmed(), Qt::CaseInsensitive) == 0 ? QString() : baseTable(first);
}

// The button the clerk clicks for a command of a list ("Edytuj", "Usuń"), by its text or hint:
// the one shown and enabled nearest to its grid, on the grid's page, and not beside another
// list (on the page of another grid); null for none.
QAbstractButton* commandButton(QWidget* grid, const QString& command) {
    const auto besideAnotherList = [grid](QWidget* button, QWidget* area) {
        for (QWidget* part = button->parentWidget(); part && part != area;
             part = part->parentWidget()) {
            for (auto* other : part->findChildren<platform::grid::TGridBase*>()) {
                if (other != grid && other->isVisibleTo(grid->window()))
                    return true;
            }
        }
        return false;
    };
    for (QWidget* area = grid->parentWidget(); area && !qobject_cast<QStackedWidget*>(area);
         area = area->parentWidget()) {
        for (QAbstractButton* button : area->findChildren<QAbstractButton*>()) {
            const QString text = button->text().remove(QLatin1Char('&')).trimmed();
            const QString hint = button->toolTip().remove(QLatin1Char('&')).trimmed();
            if ((text == command || hint == command) && button->isVisibleTo(grid->window()) &&
                button->isEnabled() && !besideAnotherList(button, area))
                return button;
        }
        if (area->isWindow())
            break;
    }
    return nullptr;
}

// ---- What the clerk types into an editor opened from a list before "Zatwierdź". ----
// Whether a text box is one the clerk types into: shown, enabled, writable, not a part of a
// combo, a spin box or a date picker.
bool typedInto(QLineEdit* line, QWidget* dialog) {
    return line->isVisibleTo(dialog) && line->isEnabled() && !line->isReadOnly() &&
           !qobject_cast<QComboBox*>(line->parentWidget()) &&
           !qobject_cast<QAbstractSpinBox*>(line->parentWidget());
}

// Whether a save reads the box as a number.
bool numberBox(const QLineEdit* line) {
    const auto* edit = qobject_cast<const TXEdit*>(line);
    return edit && (edit->NumbersOnly() || edit->ReadAsNumber());
}

// An edit: the first text (not a number) the clerk may change gets another last letter.
bool changeAText(QWidget* dialog) {
    for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
        if (!typedInto(line, dialog) || numberBox(line) || line->text().trimmed().isEmpty())
            continue;
        QString text = line->text();
        if (text.size() < line->maxLength())
            text += QLatin1Char('2');
        else
            text.back() = text.back() == QLatin1Char('2') ? QLatin1Char('3') : QLatin1Char('2');
        line->setText(text);
        return true;
    }
    return false;
}

// A new record: every empty box the clerk may type into gets a text ("1" in a number box).
void fillEmptyBoxes(QWidget* dialog) {
    for (QLineEdit* line : dialog->findChildren<QLineEdit*>()) {
        if (typedInto(line, dialog) && line->text().trimmed().isEmpty())
            line->setText(numberBox(line) ? QStringLiteral("1")
                                          : QStringLiteral("Nowy").left(line->maxLength()));
    }
}

// The editor's "Zatwierdź".
QAbstractButton* confirmButton(QWidget* dialog) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text().remove(QLatin1Char('&')).trimmed() == QStringLiteral("Zatwierdź") &&
            button->isVisibleTo(dialog) && button->isEnabled())
            return button;
    }
    return nullptr;
}
// ---- (end of what the clerk types) ----

// The table a list's rows come from, to make rows of: the table keyed by the list's key, else
// the first table of its view; the one of them that has the columns the list's condition binds
// to its master's record (a column = :PARAMETER), else the table that has them. master gets
// those columns with the master's values, as SQL literals.
QString tableOfRows(TxRefreshData* rd, std::map<QString, QString>& master) {
    static const QRegularExpression bound(QStringLiteral(R"((\w+)\s*=\s*:(\w+))"));
    platform::db::Connection& db = core::DMMaszyny->ADOConnection;
    const platform::db::Params params = rd->MainQuery()->BoundParams();
    const auto paged = rd->PagedStatement();
    for (auto it = bound.globalMatch(paged ? paged->where : QString()); it.hasNext();) {
        const auto match = it.next();
        // Parameters are named without regard to letter case.
        QVariant value;
        for (auto param = params.begin(); param != params.end(); ++param) {
            if (param.key().compare(QLatin1Char(':') + match.captured(2), Qt::CaseInsensitive) == 0)
                value = param.value();
        }
        if (!value.isValid() || value.isNull())
            continue;
        bool number = false;
        value.toString().toDouble(&number);
        master[match.captured(1).toLower()] =
            number ? value.toString()
                   : QLatin1Char('\'') +
                         value.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
                         QLatin1Char('\'');
    }
    // A table has the master's columns itself or in a table it refers to.
    const auto hasMaster = [&](const QString& table) {
        std::set<QString> columns = TableColumns(db, table);
        for (const auto& [column, referred] : TableReferences(db, table, true)) {
            const std::set<QString> more = TableColumns(db, referred);
            columns.insert(more.begin(), more.end());
        }
        return std::all_of(master.begin(), master.end(),
                           [&](const auto& column) { return columns.count(column.first); });
    };
    const std::map<QString, QString> byKey = TablesByKey(db);
    const QString key = rd->PrimaryKey().mid(rd->PrimaryKey().lastIndexOf(QLatin1Char('.')) + 1);
    QStringList candidates;
    if (byKey.count(key.toLower()) && !byKey.at(key.toLower()).isEmpty())
        candidates << byKey.at(key.toLower());
    candidates << baseTable(rd->ViewName());
    for (const auto& [column, table] : byKey)
        candidates << table;
    for (const QString& table : candidates) {
        if (!table.isEmpty() && hasMaster(table))
            return table;
    }
    return QString();
}

template <class T>
std::function<QWidget*(QWidget*)> frameOf(core::TStringMap params = {}) {
    return [params](QWidget* owner) mutable -> QWidget* {
        return Interface::FrameSimple<T>(&params, owner);
    };
}

// The list frames, each on its own as a dictionary window or a detail list shows it.
std::vector<std::pair<const char*, std::function<QWidget*(QWidget*)>>> listFrames() {
    return {
        {"TfmBdnLst", frameOf<employees::TfmBdnLst>()},
        {"TfmCksLst", frameOf<TfmCksLst>()},
        {"TfmCztLst", frameOf<TfmCztLst>()},
        {"TfmDwlLst", frameOf<maintenance::TfmDwlLst>()},
        {"TfmHstLst", frameOf<TfmHstLst>()},
        {"TfmInwLst", frameOf<warehouse::TfmInwLst>()},
        {"TfmIwpLst", frameOf<warehouse::TfmIwpLst>()},
        {"TfmJmLst", frameOf<TfmJmLst>()},
        {"TfmKntKosztyLst", frameOf<analyses::TfmKntKosztyLst>()},
        {"TfmKntLst", frameOf<contractors::TfmKntLst>()},
        {"TfmLKMas", frameOf<inspections::TfmLKMas>()},
        {"TfmLklLst", frameOf<warehouse::TfmLklLst>()},
        {"TfmLogUztLst", frameOf<TfmLogUztLst>()},
        {"TfmLprNapLst", frameOf<production::TfmLprNapLst>()},
        {"TfmLprPrzLst", frameOf<production::TfmLprPrzLst>()},
        {"TfmM2pLst", frameOf<warehouse::TfmM2pLst>()},
        {"TfmMasLst", frameOf<TfmMasLst>()},
        {"TfmMasZestLst", frameOf<analyses::TfmMasZestLst>()},
        {"TfmMgzLst", frameOf<warehouse::TfmMgzLst>()},
        {"TfmMieLst", frameOf<TfmMieLst>()},
        {"TfmNapLst", frameOf<TfmNapLst>()},
        {"TfmNgrLst", frameOf<production::TfmNgrLst>()},
        {"TfmNgrNapLst", frameOf<production::TfmNgrNapLst>()},
        {"TfmPgrLst", frameOf<production::TfmPgrLst>()},
        {"TfmPgrPrzLst", frameOf<production::TfmPgrPrzLst>()},
        {"TfmPowLst", frameOf<production::TfmPowLst>()},
        {"TfmPraKosztyLst", frameOf<analyses::TfmPraKosztyLst>()},
        {"TfmPraLst", frameOf<employees::TfmPraLst>()},
        {"TfmPrdLst", frameOf<production::TfmPrdLst>()},
        {"TfmProdLst", frameOf<production::TfmProdLst>()},
        {"TfmPrzLst", frameOf<TfmPrzLst>()},
        {"TfmPrzezLst", frameOf<production::TfmPrzezLst>()},
        {"TfmRmLst", frameOf<TfmRmLst>()},
        {"TfmRztLst", frameOf<TfmRztLst>()},
        {"TfmSmsLst", frameOf<TfmSmsLst>()},
        {"TfmTprLst", frameOf<inspections::TfmTprLst>()},
        {"TfmTpzLst", frameOf<calendar::TfmTpzLst>()},
        {"TfmUrdLst", frameOf<TfmUrdLst>()},
        {"TfmUztLst", frameOf<TfmUztLst>()},
        {"TfmWarLst", frameOf<warehouse::TfmWarLst>()},
        {"TfmWczLprLst", frameOf<production::TfmWczLprLst>()},
        {"TfmWpsLst", frameOf<employees::TfmWpsLst>()},
        {"TfmWypLst", frameOf<contractors::TfmWypLst>()},
        {"TfmZgl2Lst", frameOf<repairs::TfmZgl2Lst>()},
        {"TfmZglLst", frameOf<repairs::TfmZglLst>()},
        {"TfmZstLst",
         frameOf<warehouse::TfmZstLst>({{QStringLiteral("NUMER_ZST"), QStringLiteral("1")}})},
        // A machine's daily inspection card and its assessment against its checklist.
        {"TfmKartaCodziennegoPrzegladuMas",
         frameOf<inspections::TfmKartaCodziennegoPrzegladuMas>(
             {{QStringLiteral("ID"), QStringLiteral("ID_MAS IN (1, 2, 3)")}})},
        {"TfmLKOcenaMas",
         frameOf<inspections::TfmLKOcenaMas>({{QStringLiteral("MAS_ID"), QStringLiteral("1")}})},
    };
}

// Opens every list frame in a window of its own, its first reads done (in time's counted
// slices), and hands it to use with its name.
void eachListFrame(zelmtest::CountedTime& time,
                   const std::function<void(const QString& name, QWidget* frame)>& use) {
    for (const auto& [name, open] : listFrames()) {
        QWidget window;
        QWidget* frame = open(&window);
        ASSERT_NE(frame, nullptr) << name;
        ASSERT_TRUE(zelmtest::RunQueuedWork(time));
        use(QLatin1String(name), frame);
    }
}

// The pick lists and the editors with a document's lines, as the program opens them.
std::vector<std::pair<const char*, std::function<void(QWidget*)>>> listDialogs() {
    platform::db::Connection& db = core::DMMaszyny->ADOConnection;
    const auto insert = [&db](const QString& sql) {
        db.execute(sql);
        return QString::number(db.lastInsertId());
    };
    return {
        {"TListaPracownikowForm", [](QWidget*) { employees::TListaPracownikowForm().Execute(); }},
        {"TListaSzkolenForm", [](QWidget*) { employees::TListaSzkolenForm().Execute(); }},
        {"TfrListaCzesci", [](QWidget*) { warehouse::TfrListaCzesci().Execute(); }},
        {"TfrListaGrupaMaszyny", [](QWidget*) { TfrListaGrupaMaszyny().Execute(); }},
        {"TfrListaRez",
         [](QWidget* owner) {
             warehouse::TfrListaRez list(owner);
             platform::ui::ShowModal(&list);
         }},
        {"TListaElementowForm",
         [](QWidget*) {
             TListaElementowForm().Execute(QStringLiteral("id_tma"), QStringLiteral("nazwa_tma"),
                                           QStringLiteral("opis_tma"), QStringLiteral("typmaszyny"),
                                           QString(), QStringLiteral("Typ"), QStringLiteral("Opis"),
                                           QStringLiteral("Typy Maszyn"), true);
         }},
        // An order of three lines, a rental document of three rentals, a request with three
        // parts, the internal issue of a repair's three reserved parts.
        {"TfrZamEdc",
         [insert](QWidget* owner) {
             const QString order = insert(QStringLiteral(
                 "insert into ZAMOWIENIA (DATA_ZAM, NUMER_ZAM, NUMER, FK_ZTP_ZAM, WYSTAWIL_ZAM) "
                 "values ('2024-05-01', 'ZAM 1/2024', 1, 2, 'Kowal')"));
             insert(QStringLiteral("insert into POZYCJE_ZAM (id_zam_poz, id_cze_poz, sztuk_poz, "
                                   "cena_netto_poz, cze_nazwa_poz) select %1, id_cze, 1, 10, "
                                   "nazwa_cze from CZESCI")
                        .arg(order));
             Interface::EdcSimple<warehouse::TfrZamEdc>(order, nullptr, owner);
         }},
        {"TfrWdkEdc",
         [insert, &db](QWidget* owner) {
             const QString document = SchemaRow(db, QStringLiteral("WYP_DOK"));
             insert(QStringLiteral("insert into WYP_DOK_POZ (id_wdk_wdp, id_wyp_wdp) select %1, "
                                   "id_wyp from WYPOZYCZENIA where typ_wyp = 'W'")
                        .arg(document));
             Interface::EdcSimple<contractors::TfrWdkEdc>(document, nullptr, owner);
         }},
        {"TfrZgloszenieNP",
         [insert](QWidget*) {
             const QString request = insert(QStringLiteral(
                 "insert into zgloszenie (id_mas_zgl, nazwa_mas_zgl, kod_mas_zgl, "
                 "nr_zgloszenia_zgl) select min(id_mas), 'Tokarka', 'M-1', 3 from MASZYNY"));
             insert(QStringLiteral("insert into CZE2ZGL (id_zgl_c2z, id_cze_c2z, ilosc_c2z) "
                                   "select %1, id_cze, 1 from CZESCI")
                        .arg(request));
             repairs::EditMachineRequest(request, QStringLiteral("1"), QStringLiteral("Tokarka"),
                                         QStringLiteral("M-1"));
         }},
        {"TfrMagGenRW",
         [](QWidget* owner) {
             warehouse::GenerateRwFromReservations(QStringLiteral("1"), QStringLiteral("N"),
                                                   QStringLiteral("1"), owner);
         }},
    };
}

// The window classes with lists that the test does not open, and why.
const std::map<std::string, const char*>& listWindowsNotReached() {
    static const std::map<std::string, const char*> exceptions = {
        {"TDodajElementForm",
         "a dictionary item's editor: it shares its unit with the pick list and shows no list"},
        {"TxfmAnlWkr",
         "the charts' base: its members are written beside the analyses module's lists; a chart "
         "shows no list"},
    };
    return exceptions;
}

// The lists of a window whose Part says a title click reads them again without keeping the
// position, by the window's class and the list's view.
bool titleClickReadsFromTheFirstRow(const QStringList& classes, const QString& view) {
    static const std::map<std::pair<std::string, std::string>, const char*> lists = {
        {{"TPracownicyFrame", "qWypPraKnt"}, "an employee's rentals: read without relocation"},
    };
    for (const QString& name : classes) {
        if (lists.count({name.toStdString(), view.trimmed().toStdString()}))
            return true;
    }
    return false;
}

// The windows whose Part says a title click reads the list again without keeping the position.
const std::map<std::string, const char*>& titleClickNotKeeping() {
    static const std::map<std::string, const char*> exceptions = {
        {"TListaMaszynForm", "the machine picker"},
        {"TfrListaGrupaMaszyny", "the group picker: every requery of the picker keeps no position"},
        {"TfrListaCzesci", "the part picker: its refresh keeps no position"},
        {"TListaElementowForm", "a dictionary's pick list: the refresh of its search"},
        {"TfmPrzeglady", "the inspections module: its filter refreshes without the position"},
    };
    return exceptions;
}

// The commands whose Part reads their list again from its first row after them, whatever
// the clerk answered, by the list's window class and view.
bool readFromItsFirstRow(const QStringList& classes, const QString& view, const char* command) {
    static const std::map<std::tuple<std::string, std::string, std::string>, const char*> lists = {
        {{"TMaszynyFrame", "dokumenty", "Edytuj"},
         "a machine's documents, after the document's dialog"},
        {{"TMaszynyFrame", "qMasWypadki", "Usuń"},
         "a machine's accidents, after the question for each one marked"},
    };
    for (const QString& name : classes) {
        if (lists.count({name.toStdString(), view.trimmed().toStdString(), command}))
            return true;
    }
    return false;
}

// The windows whose every list is read in one piece (a document's own lines, a sum per person
// or contractor): no read in pages to act during.
const std::map<std::string, const char*>& readInOnePiece() {
    static const std::map<std::string, const char*> lists = {
        {"TfrZamEdc", "an order's lines"},
        {"TfrWdkEdc", "a rental document's rentals"},
        {"TfrMagGenRW", "a repair's reservations and the issue's lines"},
        {"CostListFrame", "the costs summed per contractor or employee"},
        {"TfmKntKosztyLst", "the costs summed per contractor"},
        {"TfmPraKosztyLst", "the costs summed per employee"},
        {"TfmPrzestojeMain", "the downtimes summed per machine"},
    };
    return lists;
}

// ---- The searches not read in pages, each by its stated reason. ----
// The lists whose search reads every row it finds at once on the window's thread, by their
// window's class and view, each with why. (Not their grids: neither the grid's nor the list's
// read of every row runs in their search.)
bool searchReadWhole(const QStringList& classes, const QString& view) {
    static const std::map<std::pair<std::string, std::string>, const char*> lists = {
        {{"TListaPracownikowForm", "qListaPracownikow"},
         "the employee picker: its search reads again from the first row, keeping "
         "none, in an order that needs no sorting; the test programs hold no such "
         "read, so its first page (here every row found) comes within the typing"},
        {{"TListaSzkolenForm", "qListaSzkolen"},
         "the training picker: its search reads again from the first row, keeping "
         "none, in an order that needs no sorting; the test programs hold no such "
         "read, so its first page (here every row found) comes within the typing"},
        {{"TfrListaRez", "qListaRez"},
         "the reservation picker: its search reads again from the first row, keeping "
         "none, in an order that needs no sorting; the test programs hold no such "
         "read, so its first page (here every row found) comes within the typing"},
    };
    for (const QString& name : classes) {
        if (lists.count({name.toStdString(), view.trimmed().toStdString()}))
            return true;
    }
    return false;
}
// ---- (end of the searches not read in pages) ----

// ---- The lists whose "Dodaj" leaves the new record not current, each by its stated reason. ----
bool newRecordNotMadeCurrent(const QStringList& classes, const QString& view) {
    static const std::map<std::pair<std::string, std::string>, const char*> lists = {};
    for (const QString& name : classes) {
        if (lists.count({name.toStdString(), view.trimmed().toStdString()}))
            return true;
    }
    return false;
}
// ---- (end of the lists whose new record is not current) ----

// ---- The lists read in one piece, each by its stated reason. ----
// The lists of a window read in one piece, by the window's class and the list's view, each with
// why.
const std::map<std::pair<std::string, std::string>, const char*>& listsReadInOnePiece() {
    static const std::map<std::pair<std::string, std::string>, const char*> lists = {};
    return lists;
}

// Whether a list read in one piece is read so by a stated reason: every list of its window
// (readInOnePiece) or this one (listsReadInOnePiece).
bool readInOnePieceByReason(const QStringList& classes, const QString& view) {
    for (const QString& name : classes) {
        if (readInOnePiece().count(name.toStdString()) ||
            listsReadInOnePiece().count({name.toStdString(), view.toStdString()}))
            return true;
    }
    return false;
}
// ---- (end of the lists read in one piece) ----

// Every list read in pages keeps its current row (a row other than the first) at each title
// click on each of its columns, ascending and then descending, at once and once it is read;
// and when the clerk acts on the list while its new order is being read (Enter, a double click,
// Delete, its "Edytuj" and "Usuń": an editor or a question), the action takes the row shown
// current, which is the clerk's row, and that row is current after it. The lists are those of
// every window class of the source that shows one: the modules and their detail tabs, the
// stock list "Stany magazynowe", the dictionary windows and pick lists, and the editors' detail
// lists; each one read in pages is checked with three rows at least (a detail list's made for
// its master's record), but for a stated exception.
TEST_F(PagedListsTest, EveryListKeepsItsCurrentRowAtATitleClick) {
    fillMore();
    // A short list is read in several slices, so that the clerk can act while it is read.
    TxDataSet::SetOpeningRead(1, 0);
    struct Restore {
        ~Restore() { TxDataSet::SetOpeningRead(200, 20); }
    } restore;
    int clicks = 0;
    int actedDuringRead = 0;
    int buttonsClicked = 0;
    // The lists read in one piece (where and view: their window's classes and view), and the
    // lists with a search box, each with whether a search found a row in it.
    std::map<QString, std::pair<QStringList, QString>> unpagedLists;
    std::map<QString, bool> searchedLists;
    // The saves from a list's "Edytuj" and "Dodaj" that the editor took.
    int savesFromLists = 0;
    QStringList savedLists;
    // Each list read in pages, and whether it had rows enough to be checked.
    std::map<QString, bool> pagedLists;
    QStringList lists;
    // The window classes whose lists were opened, and those with a list checked.
    std::set<std::string> visited;
    std::set<std::string> reached;
    const auto clickEveryTitle = [&](const QString& where, TxRefreshData* rd) {
        TxDataSet* query = rd->MainQuery();
        // The grid the list shows its rows in: the older one, or a list frame's newer one.
        platform::grid::TGridBase* grid = rd->MainGrid();
        if (!grid || !query->Grids().contains(grid))
            grid = query->Grids().isEmpty() ? nullptr : query->Grids().front();
        if (!grid)
            return;
        const QStringList classes = windowClasses(grid);
        for (const QString& name : classes)
            visited.insert(name.toStdString());
        // A list read in one piece has no read in pages to act during; it is read so by a
        // stated reason (unpagedLists).
        if (!rd->PagedStatement()) {
            // (A list the clerk has not ordered, and the program orders by no column, has no
            // order to read in pages: its rows come in its statement's order.)
            const bool noOrder = rd->PagedRead() && rd->MainGrid() &&
                                 rd->MainGrid()->FieldName().trimmed().isEmpty();
            if (!rd->ViewName().trimmed().isEmpty() && !noOrder)
                unpagedLists.emplace(where + QLatin1Char(' ') + rd->ViewName().trimmed(),
                                     std::make_pair(classes, rd->ViewName().trimmed()));
            return;
        }
        for (const QString& name : classes) {
            if (titleClickNotKeeping().count(name.toStdString()))
                return;
        }
        if (titleClickReadsFromTheFirstRow(classes, rd->ViewName()))
            return;
        const QString list = where + QLatin1Char(' ') + rd->ViewName().trimmed();
        pagedLists.emplace(list, false);
        // A list of fewer rows gets rows made from the schema (rowsOf): a detail list's with
        // its master's record.
        std::map<QString, QString> master;
        const QString base = tableOfRows(rd, master);
        try {
            for (int more = 0; query->RecordCount() < 3 && !base.isEmpty() && more < 3; ++more) {
                SchemaRow(db(), base, 0, master, true);
                rd->Refresh(true);
                waitForRead(query);
            }
        } catch (const platform::db::DbError&) {
            // A row the schema alone cannot make: the list stays short.
        }
        if (query->RecordCount() < 3)
            return;
        SCOPED_TRACE((where + QLatin1Char(' ') + rd->ViewName()).toStdString());
        lists << where;
        pagedLists[list] = true;
        for (const QString& name : classes)
            reached.insert(name.toStdString());
        // ---- The list's search box: a search read in pages from the event loop. ----
        // (A list frame showing the newer grid hides the box: the grid's filter row searches.)
        if (rd->MainEdit() && rd->MainCombo() &&
            rd->MainEdit()->isVisibleTo(rd->MainEdit()->window()) &&
            !searchReadWhole(classes, rd->ViewName()))
            searchedLists.emplace(list, searchInPages(rd));
        // ---- (end of the search) ----
        const auto titleClick = [grid](int column) {
            if (auto* older = qobject_cast<platform::grid::TXDBGrid*>(grid))
                older->TitleClick(column);
            else if (auto* newer = qobject_cast<platform::grid::TxGridView*>(grid))
                newer->TitleClick(column);
        };
        const QStringList key =
            rd->RowKey().isEmpty() ? QStringList{rd->PrimaryKey()} : rd->RowKey();
        const auto current = [&] {
            QStringList texts;
            for (const QString& column : key)
                texts << query->FieldText(column.mid(column.lastIndexOf(QLatin1Char('.')) + 1));
            return texts;
        };
        // The row before the last in the order shown, its title clicked.
        const auto clickTitle = [&](int column) {
            waitForRead(query);
            grid->SetRecNo(query->RecordCount() - 1);
            const QStringList before = current();
            titleClick(column);
            return before;
        };
        int sortable = -1;
        for (int column = 0; column < grid->ColumnCount(); ++column) {
            if (grid->ColumnFieldName(column).isEmpty() || !grid->ColumnVisible(column))
                continue;
            sortable = sortable < 0 ? column : sortable;
            for (int direction = 0; direction < 2; ++direction) {
                const QStringList before = clickTitle(column);
                EXPECT_EQ(current(), before) << "at once: " << qPrintable(grid->ColumnTitle(column))
                                             << (direction ? " -" : " +");
                waitForRead(query);
                EXPECT_EQ(current(), before)
                    << qPrintable(grid->ColumnTitle(column)) << (direction ? " -" : " +");
                ++clicks;
            }
        }
        if (sortable < 0)
            return;
        // The clerk's actions on the row shown current, the list still read: whatever they
        // open finds that row current, and the list is read on meanwhile.
        struct Action {
            const char* name;
            // The list's command the action runs.
            const char* command;
            std::function<void()> act;
        };
        const Action actions[] = {
            {"Enter", "Edytuj", [&] { QTest::keyClick(grid, Qt::Key_Return); }},
            {"a double click", "Edytuj",
             [&] {
                 if (auto* older = qobject_cast<platform::grid::TXDBGrid*>(grid))
                     emit older->OnDblClick();
                 else if (auto* newer = qobject_cast<platform::grid::TxGridView*>(grid))
                     emit newer->OnDblClick();
             }},
            {"Delete", "Usuń", [&] { QTest::keyClick(grid, Qt::Key_Delete); }},
            {"Edytuj", "Edytuj",
             [&] {
                 if (QAbstractButton* button = commandButton(grid, QStringLiteral("Edytuj"))) {
                     ++buttonsClicked;
                     button->click();
                 }
             }},
            {"Usuń", "Usuń",
             [&] {
                 if (QAbstractButton* button = commandButton(grid, QStringLiteral("Usuń"))) {
                     ++buttonsClicked;
                     button->click();
                 }
             }},
        };
        for (const auto& [name, command, act] : actions) {
            SCOPED_TRACE(name);
            const QStringList before = clickTitle(sortable);
            const bool reading = query->Fetching();
            QStringList taken;
            bool acted = false;
            dialogs.next([&](QDialog* dialog) {
                acted = true;
                taken = current();
                waitForRead(query);
                dialog->reject();
            });
            core::SetAlertHook([&](int kind, const QString&, const QString&) {
                acted = true;
                taken = current();
                waitForRead(query);
                return kind == core::AlertQuestion ? int(core::AlertNo) : int(core::AlertOk);
            });
            act();
            recordMessages();
            if (platform::ui::pendingModalHandlers() > 0)
                platform::ui::clearModalHandlers();
            if (acted) {
                EXPECT_EQ(taken, before) << "the action took another row";
                actedDuringRead += reading ? 1 : 0;
            }
            waitForRead(query);
            // (Where the Part reads the list from its first row after the command, that row is
            // current, or the clerk's where the key runs no command in that list.)
            if (readFromItsFirstRow(classes, rd->ViewName(), command))
                EXPECT_TRUE(grid->RecNo() == 1 || current() == before)
                    << "after the action, read from its first row";
            else
                EXPECT_EQ(current(), before) << "after the action";
        }
        // ---- Saves from the list: the clerk's row, or the new one, current after. ----
        // "Edytuj", a change and "Zatwierdź" on a row other than the first; "Dodaj" and
        // "Zatwierdź". Where the editor saved, the row it saved is current after the list is
        // read again: the clerk's row, or the new one where the list shows it. (An editor that
        // refuses the record, or asks, is cancelled.)
        // (A master list adds no record here: the lists of its record are checked after it.)
        const QList<TxDataSet*> inWindow = grid->window()->findChildren<TxDataSet*>();
        const bool isMaster = std::any_of(inWindow.begin(), inWindow.end(), [query](TxDataSet* l) {
            return l->MasterSource() == query;
        });
        for (const bool adding : {false, true}) {
            const char* command = adding ? "Dodaj" : "Edytuj";
            SCOPED_TRACE(command);
            if (adding && isMaster)
                continue;
            QAbstractButton* button = commandButton(grid, QLatin1String(command));
            if (!button)
                continue;
            waitForRead(query);
            grid->SetRecNo(query->RecordCount() - 1);
            const QStringList before = current();
            const QStringList keysBefore = keyTexts(*query->Result(), key);
            bool saved = false;
            dialogs.next([&](QDialog* dialog) {
                const bool typed = adding ? (fillEmptyBoxes(dialog), true) : changeAText(dialog);
                if (QAbstractButton* ok = typed ? confirmButton(dialog) : nullptr)
                    ok->click();
                saved = typed && !dialog->isVisible() && dialog->result() == QDialog::Accepted;
                if (dialog->isVisible())
                    dialog->reject();
            });
            core::SetAlertHook([&](int kind, const QString&, const QString&) {
                return kind == core::AlertQuestion ? int(core::AlertNo) : int(core::AlertOk);
            });
            button->click();
            recordMessages();
            if (platform::ui::pendingModalHandlers() > 0)
                platform::ui::clearModalHandlers();
            waitForRead(query);
            if (!saved)
                continue;
            ++savesFromLists;
            savedLists << list + QLatin1Char(' ') + QLatin1String(command);
            if (readFromItsFirstRow(classes, rd->ViewName(), command)) {
                EXPECT_TRUE(grid->RecNo() == 1 || current() == before)
                    << "after the save, read from its first row";
            } else if (!adding) {
                EXPECT_EQ(current(), before) << "after a saved edit";
            } else {
                const QStringList keysAfter = keyTexts(*query->Result(), key);
                const bool shown =
                    std::any_of(keysAfter.begin(), keysAfter.end(),
                                [&](const QString& k) { return !keysBefore.contains(k); });
                if (shown && !newRecordNotMadeCurrent(classes, rd->ViewName()))
                    EXPECT_FALSE(
                        keysBefore.contains(current().join(QLatin1Char('|')) + QLatin1Char('|')))
                        << "after a saved new record: " << qPrintable(current().join(' '));
                // The clerk's row current again, for the lists of its record that follow.
                for (int recNo = 1; recNo <= query->RecordCount() && current() != before; ++recNo)
                    grid->SetRecNo(recNo);
                waitForRead(query);
                EXPECT_EQ(current(), before) << "the clerk's row not found again";
            }
        }
        // ---- (end of the saves) ----
    };
    eachModuleList(clickEveryTitle);
    QWidget owner;
    auto* stock = Interface::FrameSimple<warehouse::TfmCzeMagLst>(nullptr, &owner);
    ASSERT_NE(stock, nullptr);
    clickEveryTitle(QStringLiteral("Stany magazynowe"), stock->rdMain);
    // Every list of a window: the list frames on their own (a dictionary window, a detail list
    // with every master's rows), the pick lists and the editors' lists of a document's lines.
    const auto everyList = [&](const QString& where, QWidget* window) {
        for (TxRefreshData* rd : window->findChildren<TxRefreshData*>()) {
            if (!rd->MainQuery())
                continue;
            if (!rd->MainQuery()->Active())
                rd->Refresh(false);
            clickEveryTitle(where + QLatin1Char(' ') + rd->objectName(), rd);
        }
    };
    eachListFrame(time, [&](const QString& name, QWidget* frame) { everyList(name, frame); });
    if (HasFatalFailure())
        return;
    for (const auto& [name, open] : listDialogs()) {
        bool opened = false;
        dialogs.next([&, name = name](QDialog* dialog) {
            opened = true;
            everyList(QLatin1String(name), dialog);
            dialog->reject();
        });
        open(form.get());
        EXPECT_TRUE(opened) << name;
    }
    EXPECT_TRUE(lists.contains(QStringLiteral("1400 rdMag")))
        << lists.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lists.contains(QStringLiteral("Stany magazynowe")));
    EXPECT_GT(clicks, 200);
    EXPECT_GT(actedDuringRead, 20);
    EXPECT_GT(buttonsClicked, 100);
    QStringList unchecked;
    for (const auto& [list, checked] : pagedLists) {
        if (!checked)
            unchecked << list;
    }
    EXPECT_TRUE(unchecked.isEmpty()) << "lists read in pages left with fewer than three rows: "
                                     << unchecked.join(QStringLiteral(", ")).toStdString();
    // ---- Every list is read in pages, but for a stated reason; every search box searched. ----
    QStringList unpaged;
    for (const auto& [list, classesAndView] : unpagedLists) {
        if (!readInOnePieceByReason(classesAndView.first, classesAndView.second))
            unpaged << list;
    }
    EXPECT_TRUE(unpaged.isEmpty()) << "lists read in one piece without a stated reason: "
                                   << unpaged.join(QStringLiteral(", ")).toStdString();
    QStringList notSearched;
    for (const auto& [list, searched] : searchedLists) {
        if (!searched)
            notSearched << list;
    }
    EXPECT_GT(searchedLists.size(), 10u);
    EXPECT_TRUE(notSearched.isEmpty()) << "lists whose search found no row: "
                                       << notSearched.join(QStringLiteral(", ")).toStdString();
    // ---- (end of the lists read in pages and searched) ----
    // ---- The saves from the lists. ----
    EXPECT_GT(savesFromLists, 20) << savedLists.join(QLatin1Char('\n')).toStdString();
    // ---- (end of the saves from the lists) ----
    // Every window class of the source that shows a list is opened, and one of its lists read
    // in pages checked, but for its stated reason.
    // A class counts as opened (checked) with a class derived from it.
    const SourceClasses source(sourceFiles(QStringLiteral(ZELM_SOURCE_DIR)));
    const auto withBases = [&](const std::set<std::string>& names) {
        std::set<std::string> all = names;
        for (const auto& [name, path] : source.declaredIn) {
            for (const std::string& derived : names) {
                if (source.derives(derived, {QString::fromStdString(name)}))
                    all.insert(name);
            }
        }
        return all;
    };
    visited = withBases(visited);
    reached = withBases(reached);
    QStringList notOpened, notChecked;
    for (const std::string& name : listWindowsOfTheSource()) {
        if (listWindowsNotReached().count(name) || titleClickNotKeeping().count(name))
            continue;
        if (!visited.count(name))
            notOpened << QString::fromStdString(name);
        else if (!reached.count(name) && !readInOnePiece().count(name))
            notChecked << QString::fromStdString(name);
    }
    EXPECT_TRUE(notOpened.isEmpty())
        << "lists not opened: " << notOpened.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(notChecked.isEmpty())
        << "lists not checked: " << notChecked.join(QStringLiteral(", ")).toStdString();
}

// The columns of the schema that hold the id of a record of table: its key ("id_mas" of
// MASZYNY) and the columns named after it in every table ("id_mas_nap", "id_masdot_wyp",
// "fk_mas_zam", "fk_mgz"), and those the schema's views and triggers compare with the key
// ("id_mid_lsn = m.id_mas"). The schema declares no foreign keys to them.
std::set<platform::db::ColumnRead> idColumnsOf(platform::db::Connection& db, const QString& table) {
    QString key;
    for (const auto& row :
         db.select(
               QStringLiteral("select name from pragma_table_info('%1') where pk = 1").arg(table))
             .rows)
        key = row.front().toString().toLower();
    const QString stem = key.mid(3);
    const QRegularExpression named(QStringLiteral("^(id|fk)_%1[a-z]*(_[a-z0-9]+)?$").arg(stem));
    const QRegularExpression compared(
        QStringLiteral(R"(\b(\w+)\s*=\s*(?:\w+\.)?%1\b|\b%1\s*=\s*(?:\w+\.)?(\w+))").arg(key),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> joined;
    for (const auto& row :
         db.select(QStringLiteral("select sql from sqlite_master where type in ('view', "
                                  "'trigger') and sql is not null"))
             .rows) {
        for (auto m = compared.globalMatch(row.front().toString()); m.hasNext();) {
            const auto found = m.next();
            joined.insert((found.captured(1) + found.captured(2)).toLower());
        }
    }
    std::set<platform::db::ColumnRead> columns;
    for (const auto& t :
         db.select(QStringLiteral("select name from sqlite_master where type = 'table'")).rows) {
        const QString name = t.front().toString();
        for (const auto& c :
             db.select(QStringLiteral("select name from pragma_table_info('%1')").arg(name)).rows) {
            const QString column = c.front().toString().toLower();
            if (named.match(column).hasMatch() || joined.contains(column))
                columns.emplace(name.toLower(), column);
        }
    }
    return columns;
}

// The lists that read machines or warehouses without a restriction of their own, by a class
// of their window and their view (empty: every view of the window), each with why: what the
// clerk is to see there whoever he is.
const std::map<std::pair<std::string, std::string>, const char*>& unrestrictedLists() {
    static const std::map<std::pair<std::string, std::string>, const char*> lists = {
        // Modules whose records of any machine everyone sees.
        {{"TPracownicyFrame", "qprauprawnienia"}, "an employee's permissions, of any machine"},
        {{"TPracownicyFrame", "qpramaszyny"}, "the machines an employee is assigned to"},
        {{"TPracownicyFrame", "qwyppraknt"}, "an employee's rentals, of any machine"},
        {{"TfmKntMain", "qwyppraknt"}, "a contractor's rentals, of any machine"},
        {{"TfmKntMain", "qknt2mas"}, "a contractor's machines"},
        {{"TfmKalendarz", "qzadania"}, "the calendar's events, of every machine"},
        {{"TfmCzas", "maszyny"}, "the operating-hours register, every machine in it"},
        {{"TfmCzas", "dzialania"}, "the activities of the register's machine"},
        {{"TfmZlcMain", "qzlecenia"}, "the production orders, of every machine"},
        {{"TfmPrzezMain", "qprzezbrojenia"}, "the events of every device, whoever reads them"},
        {{"TfmAnalizy", "qmasmaszyny"}, "the analyses choose among every machine"},
        {{"TfmAnalizy", "qmasmaszyny2"}, "the analyses' chosen machines, of every machine"},
        {{"TfmMasZestLst", "qmasmaszyny"}, "the summaries and balances choose among every machine"},
        {{"TfmZgl2Lst", "qzgloszenia"}, "every request, newest first"},
        // The details of one record, which their opener chose (the list frames alone have no
        // master; in their windows they follow it).
        {{"TfmZglLst", "zgloszenie"}, "the requests of one machine or line"},
        {{"TfmPrzezLst", "qprzezbrojenia"}, "the events of one machine or line"},
        {{"TfmPowLst", "qmaspowiadomienia"}, "the notifications of one line"},
        {{"TfmWczLprLst", "qmaswz"}, "the parts issued to one line"},
        {{"TfmLprNapLst", "qnaplpr"}, "the repairs of one line's line repairs"},
        {{"TfmLprPrzLst", "qprzlpr"}, "the inspections of one line's line inspections"},
        {{"TfmNgrLst", "qnaprawy_grupy"}, "the line repairs of one line"},
        {{"TfmPgrLst", "qprzeglady_grupy"}, "the line inspections of one line"},
        {{"TfmNgrNapLst", "qnapnaprawy"}, "the machine repairs of one line repair"},
        {{"TfmPgrPrzLst", "qprzeglady"}, "the machine inspections of one line inspection"},
        {{"TfmM2pLst", "qprc2mgz"}, "the employees of one warehouse"},
        {{"TfmKartaCodziennegoPrzegladuMas", "v_karta_codziennego_przegladu"},
         "the daily card of the machines marked in the machines module"},
        {{"TfrMagGenRW", "qrezerwacje"}, "the reservations of one record in one warehouse"},
        {{"TfrMagGenRW", "pozycje_wz"}, "the items of the issue being generated"},
        {{"TfrWdkEdc", "qwypdokpoz"}, "the rentals of the document being edited"},
        // Pick lists of every record, their opener's condition aside.
        {{"TfmNapLst", "qnapnaprawy"}, "the repairs' pick list: every repair"},
        {{"TfmPrzLst", "qprzeglady"}, "the inspections' pick list: every inspection"},
        {{"TfmWypLst", "qwypozyczenia"}, "the rentals' pick list: every rental and return"},
        {{"TfrListaRez", "qlistarez"}, "every repair or inspection with reservations, or one"},
        // Warehouses whoever the clerk is.
        {{"TfmMag", "qzamowienia"}, "the orders, of any warehouse"},
        {{"TfmMgzLst", "qmagazyny"}, "the warehouses, kept by the administrator"},
        {{"TfmInwLst", "qinwentaryzacje"}, "the stock-takings of every warehouse"},
        {{"TfmCzeMagLst", "qczemgzrezstany"}, "the stock picker: the warehouse its opener asks"},
        {{"TfmWarLst", ""}, "the stock's value on a day in every warehouse, inactive ones too"},
    };
    return lists;
}

// Every list of every window (the modules with each of their tabs, the stock list, the list
// frames on their own, the pick lists and the editors' lists) whose statement reads a column
// that holds a machine's or a warehouse's id (directly or through the views it reads, as
// SQLite prepares it) declares a restriction, reads the record of a master list that does,
// or is a stated exception.
TEST_F(PagedListsTest, EveryListReadingMachinesOrWarehousesIsRestricted) {
    // A machine's id is MASZYNY's key, also registered as MASZYNYID's (the lines' tables refer
    // to it by that name); a warehouse's is MAGAZYNY's.
    std::set<platform::db::ColumnRead> idColumns;
    for (const char* table : {"MASZYNY", "MASZYNYID", "MAGAZYNY"}) {
        const auto columns = idColumnsOf(db(), QLatin1String(table));
        idColumns.insert(columns.begin(), columns.end());
    }
    for (const char* column : {"id_mas_nap", "id_mid_lsn", "id_mas", "id_mgz_wz", "fk_mgz"})
        EXPECT_TRUE(std::any_of(idColumns.begin(), idColumns.end(), [column](const auto& c) {
            return c.second == column;
        })) << column;
    int lists = 0;
    int reading = 0;
    QStringList unrestricted;
    std::set<std::pair<std::string, std::string>> excepted;
    const auto checkList = [&](TxRefreshData* rd) {
        const QString statement = rd->MainStatement();
        if (!rd->MainQuery() || statement.isEmpty())
            return;
        ++lists;
        QStringList read;
        for (const auto& [table, column] : platform::db::columnsRead(db(), statement)) {
            if (idColumns.count({table.toLower(), column.toLower()}))
                read << table + QLatin1Char('.') + column;
        }
        if (read.isEmpty())
            return;
        ++reading;
        // Restricted: by its own restriction, or as the detail of a restricted master's record.
        if (rd->Restricted())
            return;
        for (TxDataSet* query = rd->MainQuery(); query; query = query->MasterSource()) {
            if (query->Restricted())
                return;
        }
        QWidget* widget = nullptr;
        for (QObject* o = rd; o && !widget; o = o->parent())
            widget = qobject_cast<QWidget*>(o);
        const QStringList classes = windowClasses(widget);
        const std::string view = rd->ViewName().trimmed().toLower().toStdString();
        for (const QString& name : classes) {
            for (const std::string& v : {view, std::string()}) {
                if (unrestrictedLists().count({name.toStdString(), v})) {
                    excepted.insert({name.toStdString(), v});
                    return;
                }
            }
        }
        unrestricted << classes.mid(0, 4).join(QLatin1Char('<')) + QStringLiteral(": ") +
                            rd->ViewName().trimmed() + QStringLiteral(" reads ") +
                            read.join(QStringLiteral(", "));
    };
    eachModuleList([&](const QString&, TxRefreshData* rd) { checkList(rd); });
    {
        QWidget owner;
        auto* stock = Interface::FrameSimple<warehouse::TfmCzeMagLst>(nullptr, &owner);
        ASSERT_NE(stock, nullptr);
        checkList(stock->rdMain);
        TListaMaszynForm machines;
        checkList(machines.rdListaMaszyn);
    }
    const auto everyList = [&](QWidget* window) {
        for (TxRefreshData* rd : window->findChildren<TxRefreshData*>())
            checkList(rd);
    };
    eachListFrame(time, [&](const QString&, QWidget* frame) { everyList(frame); });
    if (HasFatalFailure())
        return;
    for (const auto& [name, open] : listDialogs()) {
        dialogs.next([&](QDialog* dialog) {
            everyList(dialog);
            dialog->reject();
        });
        open(form.get());
    }
    EXPECT_TRUE(unrestricted.isEmpty()) << unrestricted.join(QLatin1Char('\n')).toStdString();
    // Every stated exception is met.
    for (const auto& [list, reason] : unrestrictedLists())
        EXPECT_TRUE(excepted.count(list)) << list.first << " " << list.second << ": " << reason;
    EXPECT_GT(lists, 100);
    EXPECT_GT(reading, 30);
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

// The lists whose rows cannot be swapped for a table of probe values, by a class of their window
// and their view (lowercase; empty: the one list of that window that reads no plain view), and
// why: their own statement is not a plain read of one view of the database, or no row of theirs
// can be made from the schema alone to fill the columns the probe leaves.
const std::map<std::pair<std::string, std::string>, const char*>& ordersNotOfOneView() {
    static const std::map<std::pair<std::string, std::string>, const char*> lists = {
        {{"TfmPrzeglady", ""}, "the inspections read named columns of a select of qPrzeglady"},
        // The machine tabs and the contractors' costs whose rows need records the schema
        // alone does not make for the current machine or contractor.
        {{"TMaszynyFrame", "pomiary"}, "a machine's measurements: no row made"},
        {{"TMaszynyFrame", "qmaswz"}, "the parts issued to a machine: no row made"},
        {{"TMaszynyFrame", "qmedia"}, "a machine's media: no row made"},
        {{"TMaszynyFrame", "qubezpieczenia"}, "a machine's insurances: no row made"},
        {{"TMaszynyFrame", "qmasosprzet"}, "a machine's equipment: no row made"},
        {{"TMaszynyFrame", "qmasmas"}, "a machine's linked machines: no row made"},
        {{"TMaszynyFrame", "qmasuprawnienia"}, "a machine's permissions: no row made"},
        {{"TfmKntKosztyLst", "qkosztywykonawcy"}, "a contractor's costs: no row made"},
    };
    return lists;
}

// Every list's own read orders its rows as SQLite orders them: a temporary table named like the
// list's view, which the list's statement then reads in its place (the temporary schema comes
// first in SQLite's search for a name), holds the probe values of one column (ties, NULLs,
// letter case, Polish letters) with the rest of one of the list's own rows; its title clicked in
// either direction, the list reads in pages and in one piece the rows its statement keeps in the
// order of SQLite's ORDER BY on them, the texts in the Polish collation without regard to case
// and the ties by the second order field and the row key.
TEST_F(PagedListsTest, EveryListReadsItsOwnRowsInSQLitesOrderAtATitleClick) {
    fillMore();
    const auto bare = [](const QString& column) {
        QString name = column.trimmed();
        if (name.startsWith(QLatin1Char('[')))
            return name.mid(1, name.size() - 2);
        return name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    };
    const QVariantList texts = {"Łódź", "lódź", "Lodz",     QVariant(), "ala",  "Ala",
                                "ąb",   "ab",   "Żaba",     "zebra",    "źle",  "10",
                                "9",    "Ala",  QVariant(), "ćma",      "Cyrk", ""};
    const QVariantList numbers = {3, 1.5, 2, QVariant(), 2, -1, 0, 3, QVariant(), 10};
    const QVariantList dates = {"2024-05-01", "2024-05-01 10:30:00", QVariant(), "2023-12-31",
                                "2024-05-01", "2024-11-02",          QVariant()};
    const QVariantList truths = {-1, 0, QVariant(), 0, -1, -1};
    const QVariantList mixed = texts + QVariantList{10, 9, 2.5, 10};
    int compared = 0;
    std::set<std::pair<std::string, std::string>> notOfOneView;
    QSet<QString> visitedViews;
    const auto sweep = [&](const QString& where, TxRefreshData* rd) {
        TxDataSet* query = rd->MainQuery();
        platform::grid::TXDBGrid* grid = rd->MainGrid();
        const QString view = rd->ViewName().trimmed();
        // A list its title click does not order (its order fixed) is none of this.
        if (!grid || !query || !query->Grids().contains(grid) || view.isEmpty() ||
            !rd->SortData() || !grid->FormatColumnTitles())
            return;
        const QStringList classes = windowClasses(grid);
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z_]\\w*$"));
        const bool plainView = plain.match(view).hasMatch();
        const auto excepted = [&] {
            for (const QString& name : classes) {
                const std::pair<std::string, std::string> list{
                    name.toStdString(), plainView ? view.toLower().toStdString() : std::string()};
                if (ordersNotOfOneView().count(list)) {
                    notOfOneView.insert(list);
                    return true;
                }
            }
            return false;
        };
        if (visitedViews.contains(where + view))
            return;
        visitedViews << where + view;
        const ResultSet kind = db().select(
            QStringLiteral("select type from sqlite_master where name = '%1' collate nocase")
                .arg(view));
        SCOPED_TRACE((where + QLatin1Char(' ') + view).toStdString());
        if (!plainView || kind.rows.empty()) {
            EXPECT_TRUE(excepted())
                << "not a plain read of one view: " << classes.join(QLatin1Char('<')).toStdString();
            return;
        }
        const platform::db::Params params = query->BoundParams();
        const ResultSet described =
            db().select(QStringLiteral("SELECT * FROM main.[%1] WHERE 0").arg(view));
        // One of the list's own rows, to fill the columns the probe leaves; a list without one
        // gets one made from the schema (a detail list's with its master's record).
        const auto ownRow = [&] {
            return db().select(QStringLiteral("SELECT * FROM main.[%1] ").arg(view) +
                                   rd->WherePart() + QStringLiteral(" LIMIT 1"),
                               params);
        };
        ResultSet own = ownRow();
        std::map<QString, QString> master;
        if (const QString base = tableOfRows(rd, master); own.rows.empty() && !base.isEmpty()) {
            try {
                SchemaRow(db(), base, 0, master, true);
                own = ownRow();
            } catch (const platform::db::DbError&) {
                // A row the schema alone cannot make.
            }
        }
        if (own.rows.empty()) {
            EXPECT_TRUE(excepted())
                << "no row of its own: " << classes.join(QLatin1Char('<')).toStdString();
            return;
        }
        // The collation of each of the view's columns: a compound select orders by that of its
        // first select's column.
        QStringList collations;
        for (const QString& n : described.names) {
            const ResultSet probe = db().select(
                QStringLiteral("SELECT [%1] FROM main.[%2] WHERE 0 UNION ALL SELECT 'B' UNION ALL "
                               "SELECT 'a' ORDER BY 1")
                    .arg(n, view));
            collations << (probe.rows.front().front().toString() == QLatin1String("a")
                               ? QStringLiteral(" COLLATE POLISH_NOCASE")
                               : QString());
        }
        QStringList rowKey;
        for (const QString& column :
             rd->RowKey().isEmpty() ? QStringList{rd->PrimaryKey()} : rd->RowKey())
            rowKey << bare(column);
        QStringList keyColumns;
        for (const QString& column : QStringList{bare(rd->SecondOrderField())} + rowKey) {
            if (!column.isEmpty() && !keyColumns.contains(column, Qt::CaseInsensitive))
                keyColumns << column;
        }
        const auto isKey = [&](const QString& n) {
            return keyColumns.contains(n, Qt::CaseInsensitive);
        };
        // The view's column a field of the grid names ("nazwa_knt", "[KONTRAHENCI.nazwa_knt]",
        // "qLeasingi.id_lsn"): its place, past the end for none.
        const auto columnOf = [&](const QString& field) {
            QString name = field.trimmed();
            if (name.startsWith(QLatin1Char('[')))
                name = name.mid(1, name.size() - 2);
            for (const QString& n : {name, bare(name)}) {
                for (int c = 0; c < described.names.size(); ++c) {
                    if (described.names[c].compare(n, Qt::CaseInsensitive) == 0)
                        return c;
                }
            }
            return static_cast<int>(described.names.size());
        };
        const auto isText = [&](int c) {
            const platform::db::ColumnKind kind = described.kinds[static_cast<size_t>(c)];
            return kind == platform::db::ColumnKind::Text ||
                   kind == platform::db::ColumnKind::Unknown;
        };
        for (int column = 0; column < grid->ColumnCount(); ++column) {
            const int index = columnOf(grid->ColumnFieldName(column));
            if (index >= described.names.size() || !grid->ColumnVisible(column))
                continue;
            const QString name = described.names[index];
            if (isKey(name))
                continue;
            const platform::db::ColumnKind kind = described.kinds[static_cast<size_t>(index)];
            const QVariantList& values = kind == platform::db::ColumnKind::Number    ? numbers
                                         : kind == platform::db::ColumnKind::Date    ? dates
                                         : kind == platform::db::ColumnKind::Boolean ? truths
                                         : kind == platform::db::ColumnKind::Text    ? texts
                                                                                     : mixed;
            SCOPED_TRACE(name.toStdString());
            // The view's columns as it declares them, each in the view's collation, the key's as
            // numbers.
            QStringList definitions;
            QStringList placeholders;
            for (int c = 0; c < described.names.size(); ++c) {
                const QString n = described.names[c];
                definitions << QLatin1Char('[') + n + QStringLiteral("] ") +
                                   (isKey(n) ? QStringLiteral("INTEGER") +
                                                   (keyColumns.size() == 1
                                                        ? QStringLiteral(" PRIMARY KEY")
                                                        : QString())
                                             : described.declaredTypes[c] + collations[c]);
                placeholders << QStringLiteral(":C%1").arg(c);
            }
            db().executeScript(QStringLiteral("DROP TABLE IF EXISTS temp.[%1]; CREATE TEMP TABLE "
                                              "[%1] (")
                                   .arg(view) +
                               definitions.join(QStringLiteral(", ")) + QStringLiteral(");"));
            const int rows = 2 * static_cast<int>(values.size());
            for (int r = 0; r < rows; ++r) {
                const int key = r % 2 == 0 ? rows - r : r;
                platform::db::Params row;
                for (int c = 0; c < described.names.size(); ++c) {
                    const QString n = described.names[c];
                    QVariant value = own.rows.front()[static_cast<size_t>(c)];
                    if (n.compare(name, Qt::CaseInsensitive) == 0)
                        value = values[r % values.size()];
                    else if (isKey(n))
                        value = n.compare(rowKey.last(), Qt::CaseInsensitive) == 0 ? key : key % 3;
                    row[QStringLiteral(":C%1").arg(c)] = value;
                }
                db().execute(QStringLiteral("INSERT INTO temp.[%1] VALUES (").arg(view) +
                                 placeholders.join(QStringLiteral(", ")) + QLatin1Char(')'),
                             row);
            }
            db().invalidateSchema();
            const auto keysOf = [&](const ResultSet& result) {
                QStringList out;
                for (const auto& r : result.rows) {
                    QStringList cells;
                    for (const QString& k : keyColumns) {
                        const auto at = std::find_if(
                            result.names.begin(), result.names.end(), [&](const QString& n) {
                                return n.compare(k, Qt::CaseInsensitive) == 0;
                            });
                        cells << r.at(static_cast<size_t>(at - result.names.begin())).toString();
                    }
                    out << cells.join(QLatin1Char('/'));
                }
                return out;
            };
            // The rows as the grid shows them: as they came from a read in pages, ordered again
            // by the grid from one in one piece.
            const auto listKeys = [&] {
                QStringList out;
                for (const int r : grid->gridModel()->orderedRows()) {
                    QStringList cells;
                    for (const QString& k : keyColumns)
                        cells << query->Value(r, k).toString();
                    out << cells.join(QLatin1Char('/'));
                }
                return out;
            };
            for (const bool paged : {true, false}) {
                const bool wasPaged = rd->PagedRead();
                rd->SetPagedRead(paged && wasPaged);
                for (int click = 0; click < 2; ++click) {
                    // A list frame's grid orders the rows it holds at the click; the next
                    // read (a refresh, a search) reads them in its order.
                    grid->TitleClick(column);
                    waitForRead(query);
                    rd->Refresh(false);
                    waitForRead(query);
                    // The field the list orders by: the column's own, or the one its sort
                    // rule names.
                    const int sorted = columnOf(grid->FieldName());
                    if (sorted >= described.names.size()) {
                        ADD_FAILURE() << "ordered by " << qPrintable(grid->FieldName());
                        continue;
                    }
                    const QString direction =
                        grid->AscendingSort() ? QString() : QStringLiteral(" DESC");
                    QStringList by{
                        QLatin1Char('[') + described.names[sorted] + QLatin1Char(']') +
                        (isText(sorted) ? QStringLiteral(" COLLATE POLISH_NOCASE") : QString()) +
                        direction};
                    for (const QString& k : keyColumns)
                        by << QLatin1Char('[') + k + QLatin1Char(']') + direction;
                    const ResultSet sqlite = db().select(
                        QStringLiteral("SELECT * FROM temp.[%1] ").arg(view) + rd->WherePart() +
                            QStringLiteral(" ORDER BY ") + by.join(QStringLiteral(", ")),
                        query->BoundParams());
                    EXPECT_GT(sqlite.rows.size(), 0u);
                    EXPECT_EQ(listKeys(), keysOf(sqlite))
                        << (paged ? "in pages" : "in one piece") << direction.toStdString() << "\n"
                        << qPrintable(query->Sql());
                    ++compared;
                }
                rd->SetPagedRead(wasPaged);
            }
            db().executeScript(QStringLiteral("DROP TABLE IF EXISTS temp.[%1];").arg(view));
            db().invalidateSchema();
        }
        rd->Refresh(false);
        waitForRead(query);
    };
    eachModuleList(sweep);
    {
        QWidget owner;
        auto* stock = Interface::FrameSimple<warehouse::TfmCzeMagLst>(nullptr, &owner);
        ASSERT_NE(stock, nullptr);
        sweep(QStringLiteral("Stany magazynowe"), stock->rdMain);
    }
    for (const auto& [list, reason] : ordersNotOfOneView())
        EXPECT_TRUE(notOfOneView.count(list)) << list.first << " " << list.second << ": " << reason;
    EXPECT_GT(compared, 400);
}

// ---------------------------------------------------------------------------------------------
// What an action acts on: the rows the clerk chose when he acted, whatever happens to the list
// while he is asked.

// The buttons the clerk clicks for a list: shown and enabled in the list's own part of its window
// (up to its window, its module or its list frame; not on another page), none beside another
// list, neither a tick nor a choice, none that ends its window.
std::vector<QAbstractButton*> buttonsOfList(QWidget* grid, const QWidget* module) {
    static const QSet<QString> ending = {QStringLiteral("Wybierz"), QStringLiteral("Anuluj"),
                                         QStringLiteral("Zamknij"), QStringLiteral("OK"),
                                         QStringLiteral("Zatwierdź")};
    const auto besideAnotherList = [grid](QWidget* button, QWidget* area) {
        for (QWidget* part = button->parentWidget(); part && part != area;
             part = part->parentWidget()) {
            if (qobject_cast<QTabBar*>(part))
                return true;
            for (auto* other : part->findChildren<platform::grid::TGridBase*>()) {
                if (other != grid && other->isVisibleTo(grid->window()))
                    return true;
            }
        }
        return false;
    };
    std::vector<QAbstractButton*> found;
    for (QWidget* area = grid->parentWidget(); area && !qobject_cast<QStackedWidget*>(area);
         area = area->parentWidget()) {
        for (QAbstractButton* button : area->findChildren<QAbstractButton*>()) {
            const QString text = button->text().remove(QLatin1Char('&')).trimmed();
            const QString hint = button->toolTip().remove(QLatin1Char('&')).trimmed();
            if (std::find(found.begin(), found.end(), button) != found.end() ||
                qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button) ||
                !button->isVisibleTo(grid->window()) || !button->isEnabled() ||
                ending.contains(text) || ending.contains(hint) || besideAnotherList(button, area) ||
                grid->isAncestorOf(button))
                continue;
            found.push_back(button);
        }
        if (area->isWindow() || area == module || qobject_cast<TxfmLstBaz*>(area))
            break;
    }
    return found;
}

// The lists whose row key is made by their view, not a table's key: how another workstation
// deletes the row of a key (%1).
const std::map<std::string, const char*>& rowsOfMadeKeys() {
    static const std::map<std::string, const char*> made = {
        {"klucz_poz",
         "delete from POZYCJE_PZ where ID_PPZ * 2 = %1; delete from POZYCJE_WZ where ID_PWZ * 2 + "
         "1 = %1"},
    };
    return made;
}

// The actions of a list's window that ask a question and act on none of its rows, by the
// window's class and the button's name, each with what it acts on.
const std::map<std::pair<std::string, std::string>, const char*>& actingOnNoRow() {
    static const std::map<std::pair<std::string, std::string>, const char*> actions = {
        {{"TfmKartaCodziennegoPrzegladuMas", "sbZapisz"},
         "saves the whole card, every machine of it, among the documents"},
        {{"TfmLKOcenaMas", "sbZapisz"}, "saves the machine's whole card among its documents"},
        {{"TfrZamEdc", "btUsunUrzadzenie"}, "clears the order's machine, a field of the order"},
    };
    return actions;
}

// The window classes of the source whose code asks a question and that show a list, with no
// action with a question on a row of a list, each with why.
const std::map<std::string, const char*>& askingOfNoRow() {
    static const std::map<std::string, const char*> windows = {
        {"TfmLKMas", "asks whether to save the machine's whole checklist among its documents"},
        {"TfrMagGenRW", "asks at its confirmation whether to add the issue's cost to the repair"},
        {"TfmKartaCodziennegoPrzegladuMas",
         "asks only at \"Zapisz\", about the whole card of the machines chosen"},
    };
    return windows;
}

// Every action with a question of every list (the Delete and Enter keys in its grid and every
// button beside it that asks before any window opens), in every window of the source that shows
// a list, acts on the rows the clerk chose when he acted. While he is asked, the list is read again
// in another order and another workstation deletes his row: "Tak" then deletes or changes no
// other row (every table as it was) and tells him "Rekord usunięto na innym stanowisku."; with no
// other workstation, a refresh meanwhile (which reads the list from its first row and forgets its
// marks) leaves the row current then as it was, and "Tak" acts on the clerk's row.
TEST_F(PagedListsTest, EveryActionWithAQuestionActsOnTheRowsTheClerkChose) {
    fillMore();
    // Leases with their instalments' term and period, which a payment needs.
    db().execute(
        QStringLiteral("update LEASINGI set DATA_SPLATY_RATY_LSN = '2024-06-01', "
                       "FK_OKRES_SPLATY = 2, POZ_KWOTA_SPLATY_LSN = 1000, "
                       "RATA_MIES_LSN = 100"));
    const QString databasePath = home.file(QStringLiteral("db/maszyny.mdb"));
    // The database as it is, and put back: every list and every action starts from the rows
    // the actions before it deleted.
    const auto copyDatabase = [](sqlite3* to, sqlite3* from) {
        sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
        ASSERT_NE(backup, nullptr) << sqlite3_errmsg(to);
        EXPECT_EQ(sqlite3_backup_step(backup, -1), SQLITE_DONE) << sqlite3_errmsg(to);
        sqlite3_backup_finish(backup);
    };
    const auto keep = [&](const QString& file) {
        QFile::remove(file);
        sqlite3* kept = nullptr;
        ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &kept), SQLITE_OK);
        copyDatabase(kept, db().handle());
        sqlite3_close(kept);
    };
    const auto putBack = [&](const QString& file) {
        sqlite3* kept = nullptr;
        ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &kept, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
        copyDatabase(db().handle(), kept);
        sqlite3_close(kept);
        db().invalidateSchema();
    };
    const QString filled = home.file(QStringLiteral("db/wypelniona.mdb"));
    const QString listed = home.file(QStringLiteral("db/lista.mdb"));
    keep(filled);
    // Every row of every table, to tell that an action touched nothing.
    const auto everyRow = [this] {
        QStringList rows;
        for (const auto& table :
             db().select(QStringLiteral("select name from sqlite_master where type = 'table' "
                                        "and name not like 'sqlite%' order by name"))
                 .rows) {
            const ResultSet result =
                db().select(QStringLiteral("select * from [%1]").arg(table.front().toString()));
            for (const QString& row : rowTexts(result))
                rows << table.front().toString() + QLatin1Char(':') + row;
        }
        return rows;
    };
    const auto bare = [](const QString& column) {
        return column.mid(column.lastIndexOf(QLatin1Char('.')) + 1).trimmed();
    };
    const auto literal = [](const QString& text) {
        bool number = false;
        text.toLongLong(&number);
        return number ? text
                      : QLatin1Char('\'') +
                            QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
                            QLatin1Char('\'');
    };
    std::set<std::string> asking;
    std::set<std::string> reached;
    std::set<std::pair<std::string, std::string>> excepted;
    QStringList checked;
    int acted = 0;
    int told = 0;
    QStringList notDeletedElsewhere;
    QStringList actedOnNoRow;
    const auto checkList = [&](const QString& where, TxRefreshData* rd, const QWidget* module) {
        TxDataSet* query = rd->MainQuery();
        platform::grid::TGridBase* grid = rd->MainGrid();
        if (!grid || !query->Grids().contains(grid))
            grid = query->Grids().isEmpty() ? nullptr : query->Grids().front();
        if (!grid || rd->ViewName().trimmed().isEmpty())
            return;
        // The list's page shown, as the clerk shows it to act on it.
        for (QWidget* widget = grid; widget && widget->parentWidget();
             widget = widget->parentWidget()) {
            auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
            if (!stack)
                continue;
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                tabs->setCurrentWidget(widget);
            else
                stack->setCurrentWidget(widget);
        }
        ASSERT_TRUE(zelmtest::RunQueuedWork(time));
        if (!grid->isVisibleTo(grid->window()))
            return;
        // The next list starts from the rows filled in, whatever this one's actions deleted.
        struct PutBack {
            std::function<void()> putBack;
            ~PutBack() { putBack(); }
        } putBackAfter{[&] {
            putBack(filled);
            rd->Refresh(false);
            waitForRead(query);
        }};
        const QStringList classes = windowClasses(grid);
        QStringList keyColumns;
        for (const QString& column :
             rd->RowKey().isEmpty() ? QStringList{rd->PrimaryKey()} : rd->RowKey())
            keyColumns << bare(column);
        const QString view = rd->ViewName().trimmed();
        const auto current = [&] {
            QStringList texts;
            for (const QString& column : keyColumns)
                texts << query->FieldText(column);
            return texts;
        };
        // The list's row of a key, all its columns, as the view gives it now; empty when gone.
        const auto viewRow = [&](const QStringList& key) {
            QStringList conditions;
            for (int i = 0; i < keyColumns.size(); ++i)
                conditions << keyColumns[i] + QStringLiteral(" = ") + literal(key.value(i));
            return rowTexts(db().select(QStringLiteral("select * from ") + view +
                                        QStringLiteral(" where ") +
                                        conditions.join(QStringLiteral(" and "))))
                .join(QLatin1Char('\n'));
        };
        // The stored record of a row (the columns a view computes from other rows aside): the
        // row of the table its key names, else of the view's first table.
        const auto recordOf = [&](const QStringList& key) {
            const QString primary = bare(rd->PrimaryKey()).toLower();
            const QString value = key.value(keyColumns.indexOf(bare(rd->PrimaryKey())));
            const std::map<QString, QString> tables = TablesByKey(db());
            for (const QString& table :
                 {tables.count(primary) ? tables.at(primary) : QString(), baseTable(view)}) {
                if (!table.isEmpty() && TableColumns(db(), table).count(primary))
                    return rowTexts(db().select(QStringLiteral("select * from %1 where %2 = %3")
                                                    .arg(table, primary, literal(value))))
                        .join(QLatin1Char('\n'));
            }
            return viewRow(key);
        };
        // At least three rows (made from the schema where the list has fewer), one of them,
        // where the schema can make it, a record nothing else refers to, which an action does
        // not refuse for what refers to it.
        const auto enoughRows = [&](bool fresh) {
            std::map<QString, QString> master;
            const QString base = tableOfRows(rd, master);
            // A row whose key names a record of another table (an employee assigned to the
            // machine) names a new record of its own, so that the rows' keys differ.
            const QString primary = bare(rd->PrimaryKey()).toLower();
            const std::map<QString, QString> tables = TablesByKey(db());
            const QString keyTable = tables.count(primary) ? tables.at(primary) : QString();
            const auto newRow = [&] {
                std::map<QString, QString> columns = master;
                if (!keyTable.isEmpty() && keyTable.compare(base, Qt::CaseInsensitive) != 0) {
                    for (const auto& [column, referred] : TableReferences(db(), base, true)) {
                        if (referred.compare(keyTable, Qt::CaseInsensitive) == 0 &&
                            !columns.count(column))
                            columns[column] = SchemaRow(db(), keyTable, 0, {}, true);
                    }
                }
                SchemaRow(db(), base, 0, columns, true);
            };
            rd->Refresh(false);
            waitForRead(query);
            try {
                for (int more = 0; (query->RecordCount() < 3 || (fresh && more == 0)) &&
                                   !base.isEmpty() && more < 4;
                     ++more) {
                    newRow();
                    rd->Refresh(false);
                    waitForRead(query);
                }
            } catch (const platform::db::DbError&) {
                // A row the schema alone cannot make: the list stays short.
            }
            return query->RecordCount() >= 3;
        };
        if (!enoughRows(true))
            return;
        keep(listed);
        int sortable = -1;
        for (int column = 0; column < grid->ColumnCount() && sortable < 0; ++column) {
            if (!grid->ColumnFieldName(column).isEmpty() && grid->ColumnVisible(column))
                sortable = column;
        }
        const auto titleClick = [grid, sortable] {
            if (auto* older = qobject_cast<platform::grid::TXDBGrid*>(grid))
                older->TitleClick(sortable);
            else if (auto* newer = qobject_cast<platform::grid::TxGridView*>(grid))
                newer->TitleClick(sortable);
        };
        // The clerk's row: recNo, marked where the grid marks rows.
        const auto choose = [&](int recNo) {
            waitForRead(query);
            grid->SetRecNo(recNo);
            if (grid->MultiSelect()) {
                grid->ClearSelectedRecords();
                grid->SelectRecord(recNo);
            }
            return current();
        };
        const auto rejectDialogs = [this] {
            for (int i = 0; i < 4; ++i)
                dialogs.next([](QDialog* dialog) { dialog->reject(); });
        };
        const auto settle = [&] {
            platform::ui::clearModalHandlers();
            platform::ui::takeUnexpectedDialogs();
            recordMessages();
            waitForRead(query);
        };
        struct Action {
            QString name;
            std::string button;
            std::function<void()> act;
        };
        std::vector<Action> actions = {
            {QStringLiteral("Delete"), std::string(),
             [grid] { QTest::keyClick(grid, Qt::Key_Delete); }},
            {QStringLiteral("Enter"), std::string(),
             [grid] { QTest::keyClick(grid, Qt::Key_Return); }},
        };
        for (QAbstractButton* button : buttonsOfList(grid, module)) {
            const QString text = button->text().remove(QLatin1Char('&')).trimmed();
            QPointer<QAbstractButton> guarded(button);
            actions.push_back({text.isEmpty() ? button->toolTip() : text,
                               button->objectName().toStdString(), [guarded] {
                                   if (guarded && guarded->isEnabled())
                                       guarded->click();
                               }});
        }
        for (const Action& action : actions) {
            // Whether it asks before any window opens (answered "Nie"), on the second row or
            // the last (an action may ask only of some rows: a part never received).
            bool asked = false;
            bool windowFirst = false;
            for (const int recNo : {2, query->RecordCount()}) {
                if (asked || windowFirst)
                    break;
                choose(recNo);
                core::SetAlertHook([&](int kind, const QString&, const QString&) {
                    asked = asked || kind == core::AlertQuestion;
                    return kind == core::AlertQuestion ? int(core::AlertNo) : int(core::AlertOk);
                });
                for (int i = 0; i < 4; ++i)
                    dialogs.next([&](QDialog* dialog) {
                        windowFirst = windowFirst || !asked;
                        dialog->reject();
                    });
                action.act();
                settle();
            }
            if (!asked || windowFirst)
                continue;
            const QString name = where + QLatin1Char(' ') + view + QLatin1Char(' ') + action.name;
            SCOPED_TRACE(name.toStdString());
            for (const QString& c : classes)
                asking.insert(c.toStdString());
            bool stated = false;
            for (const QString& c : classes) {
                if (!action.button.empty() &&
                    actingOnNoRow().count({c.toStdString(), action.button})) {
                    excepted.insert({c.toStdString(), action.button});
                    stated = true;
                }
            }
            if (stated)
                continue;
            checked << name;
            for (const QString& c : classes)
                reached.insert(c.toStdString());

            // Another workstation deletes the clerk's row while he is asked, and the list is
            // read again in another order.
            putBack(listed);
            if (!enoughRows(false))
                continue;
            const QStringList clerk = choose(query->RecordCount() - 1);
            QString notDeleted;
            QStringList before;
            QStringList shown;
            int questions = 0;
            core::SetAlertHook([&](int kind, const QString& text, const QString&) {
                shown << text;
                if (kind != core::AlertQuestion)
                    return int(core::AlertOk);
                if (questions++ == 0) {
                    // The row goes from the table its key names, else from the table the
                    // list's rows are made of (its view's first table).
                    const QString primary = bare(rd->PrimaryKey()).toLower();
                    const QString key = clerk.value(keyColumns.indexOf(bare(rd->PrimaryKey())));
                    QStringList statements;
                    if (rowsOfMadeKeys().count(primary.toStdString()))
                        statements << QString::fromUtf8(rowsOfMadeKeys().at(primary.toStdString()))
                                          .arg(literal(key));
                    const std::map<QString, QString> tables = TablesByKey(db());
                    std::map<QString, QString> master;
                    for (const QString& table :
                         {tables.count(primary) ? tables.at(primary) : QString(), baseTable(view),
                          tableOfRows(rd, master)}) {
                        if (!table.isEmpty() && TableColumns(db(), table).count(primary))
                            statements << QStringLiteral("delete from %1 where %2 = %3")
                                              .arg(table, primary, literal(key));
                    }
                    try {
                        platform::db::Connection other;
                        other.open(databasePath);
                        for (int i = 0; i < statements.size() && !viewRow(clerk).isEmpty(); ++i)
                            other.executeScript(QStringLiteral("PRAGMA foreign_keys = OFF; ") +
                                                statements[i] + QLatin1Char(';'));
                    } catch (const platform::db::DbError& e) {
                        notDeleted = e.message();
                    }
                    if (!viewRow(clerk).isEmpty())
                        notDeleted += QStringLiteral(" the row stays in its view (") +
                                      statements.join(QStringLiteral("; ")) + QLatin1Char(')');
                    titleClick();
                    waitForRead(query);
                    before = everyRow();
                }
                return int(core::AlertYes);
            });
            rejectDialogs();
            action.act();
            settle();
            if (!notDeleted.isEmpty()) {
                notDeletedElsewhere << name + QStringLiteral(": ") + notDeleted;
            } else if (questions > 0) {
                const QStringList after = everyRow();
                QStringList touched;
                for (const QString& row : before) {
                    if (!after.contains(row))
                        touched << QStringLiteral("- ") + row;
                }
                for (const QString& row : after) {
                    if (!before.contains(row))
                        touched << QStringLiteral("+ ") + row;
                }
                EXPECT_TRUE(touched.isEmpty())
                    << "rows touched after another workstation deleted the clerk's row:\n"
                    << touched.join(QLatin1Char('\n')).toStdString();
                EXPECT_TRUE(shown.contains(core::RowGoneText))
                    << "the clerk not told: " << shown.join(QLatin1Char('|')).toStdString();
                ++told;
            }

            // No other workstation: a refresh while he is asked reads the list from its first
            // row, which is current then; "Tak" acts on the clerk's row and leaves that one.
            bool done = false;
            // A row the action refuses (the newest document alone is deleted, a record of the
            // system's stays) leaves the next one to be tried.
            // Every row but the first is tried in the list's order and then in the opposite one
            // (the newest document may come first).
            for (int tried = 0; tried < 20 && !done; ++tried) {
                putBack(listed);
                if (!enoughRows(false))
                    break;
                const int recNo = query->RecordCount() - tried;
                if (recNo < 1)
                    break;
                const QStringList chosen = choose(recNo);
                const QString chosenRow = viewRow(chosen);
                QStringList other;
                QString otherRow;
                int asks = 0;
                core::SetAlertHook([&](int kind, const QString&, const QString&) {
                    if (kind != core::AlertQuestion)
                        return int(core::AlertOk);
                    if (asks++ == 0) {
                        rd->Refresh(false);
                        waitForRead(query);
                        // Another row current than the clerk's: the first that is not his.
                        for (int r = 1; r <= query->RecordCount() &&
                                        (current() == chosen || grid->RecNo() < 1);
                             ++r)
                            grid->SetRecNo(r);
                        other = current();
                        otherRow = recordOf(other);
                    }
                    return int(core::AlertYes);
                });
                rejectDialogs();
                action.act();
                settle();
                if (asks == 0 || other == chosen || other.join(QString()).isEmpty())
                    continue;
                EXPECT_FALSE(viewRow(other).isEmpty())
                    << "the row current after the question was deleted";
                EXPECT_EQ(recordOf(other), otherRow)
                    << "the row current after the question was changed";
                done = viewRow(chosen) != chosenRow;
            }
            if (done)
                ++acted;
            else
                actedOnNoRow << name + QStringLiteral(" (") + keyColumns.join(QLatin1Char(',')) +
                                    QLatin1Char(')');
        }
    };
    const auto everyList = [&](const QString& where, QWidget* window) {
        for (TxRefreshData* rd : window->findChildren<TxRefreshData*>()) {
            if (!rd->MainQuery())
                continue;
            if (!rd->MainQuery()->Active())
                rd->Refresh(false);
            checkList(where + QLatin1Char(' ') + rd->objectName(), rd, window);
        }
    };
    eachModuleList([&](const QString& where, TxRefreshData* rd) {
        checkList(where, rd, form->CurrentModule);
    });
    {
        QWidget owner;
        auto* stock = Interface::FrameSimple<warehouse::TfmCzeMagLst>(nullptr, &owner);
        ASSERT_NE(stock, nullptr);
        checkList(QStringLiteral("Stany magazynowe"), stock->rdMain, stock);
    }
    eachListFrame(time, [&](const QString& name, QWidget* frame) { everyList(name, frame); });
    if (HasFatalFailure())
        return;
    for (const auto& [name, open] : listDialogs()) {
        dialogs.next([&, name = name](QDialog* dialog) {
            everyList(QLatin1String(name), dialog);
            dialog->reject();
        });
        open(form.get());
        platform::ui::clearModalHandlers();
    }
    EXPECT_TRUE(notDeletedElsewhere.isEmpty())
        << "rows another workstation could not delete:\n"
        << notDeletedElsewhere.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(actedOnNoRow.isEmpty()) << "actions that acted on no row:\n"
                                        << actedOnNoRow.join(QLatin1Char('\n')).toStdString();
    for (const auto& [action, reason] : actingOnNoRow())
        EXPECT_TRUE(excepted.count(action))
            << action.first << " " << action.second << ": " << reason;
    // Every window of the source that shows a list and asks a question in its own code has an
    // action with a question checked, or a stated reason.
    static const QRegularExpression asks(QStringLiteral(
        R"(\bAlertQuestion\b|\bConfirmRow\s*\(|\.Confirm\s*\(|\bDeleteMarkedRows\s*\(|)"
        R"(\bConfirmAndDeleteDetailRow\s*\(|\bConfirmRowOnFile\s*\(|\bDeleteRecord\s*\([^;]*,\s*true\s*\))"));
    const std::map<QString, QString> files = sourceFiles(QStringLiteral(ZELM_SOURCE_DIR));
    const SourceClasses source(files);
    // A class counts as checked with a class derived from it.
    for (const auto& [name, path] : source.declaredIn) {
        for (const std::string& derived : std::set<std::string>(reached)) {
            if (source.derives(derived, {QString::fromStdString(name)}))
                reached.insert(name);
        }
    }
    QStringList unchecked;
    for (const std::string& name : listWindowsOfTheSource()) {
        if (listWindowsNotReached().count(name))
            continue;
        bool asksItself = false;
        for (const QString& file : source.unit(name)) {
            const auto text = files.find(file);
            asksItself = asksItself || (text != files.end() && asks.match(text->second).hasMatch());
        }
        if (asksItself && !reached.count(name) && !askingOfNoRow().count(name))
            unchecked << QString::fromStdString(name);
    }
    EXPECT_TRUE(unchecked.isEmpty()) << "windows whose questions were not checked: "
                                     << unchecked.join(QStringLiteral(", ")).toStdString();
    EXPECT_GT(told, 120) << checked.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(acted, 120);
}

}  // namespace
