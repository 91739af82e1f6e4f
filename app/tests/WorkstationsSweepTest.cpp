// Two workstations on one record, for every editor and card the sweeps open: while this
// workstation's clerk has the record open and changes one of its controls, the other
// workstation saves a change of its own. A change of another column (and of another detail row)
// is kept and asks nothing, and so is one of a column the save writes by its own rule (found by
// what its statements set), but for those it declares it writes at every save; a change of the
// column (or the detail row) this clerk changed asks the save's question: "Nie" keeps the
// other's and the window open, "Tak" writes this clerk's; the same change made on both asks
// nothing. A record deleted before the save, or while its question is open, is told and nothing
// is written; so is a save whose merged row breaks a rule over two of its fields. The controls
// come from the editor's registered fields or the card's bindings, the detail lists and the
// declarations from the card's save check.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "app/tests/SweptEditors.h"
#include "core/SaveCheck.h"
#include "tests/support/FindChild.h"

namespace {

class WorkstationsSweepTest : public NumberSweepTest,
                              public ::testing::WithParamInterface<const char*> {
protected:
    // The other workstation: a connection of its own to the same file.
    void otherWrites(const QString& sql) {
        platform::db::Connection other;
        other.open(home.file(QStringLiteral("db/maszyny.mdb")));
        other.executeScript(sql);
    }

    // The declared type of every column of the swept table.
    std::map<QString, QString> columnTypes(const Swept& swept) {
        std::map<QString, QString> types;
        platform::db::Query info(&db());
        info.setSql(QStringLiteral("pragma table_info(%1)").arg(QLatin1String(swept.table)));
        info.open();
        for (; !info.eof(); info.next())
            types[info.fieldByName(QStringLiteral("name")).asString().toLower()] =
                info.fieldByName(QStringLiteral("type")).asString().toUpper();
        return types;
    }

    // The whole row as SQL literals (quote()), the key left out.
    std::map<QString, QString> snapshot(const Swept& swept, const QString& id) {
        std::map<QString, QString> row;
        for (const auto& [column, type] : columnTypes(swept)) {
            if (column == QString::fromLatin1(swept.key).toLower())
                continue;
            row[column] =
                one(QStringLiteral("select quote(%1) from %2 where %3 = %4")
                        .arg(column, QLatin1String(swept.table), QLatin1String(swept.key), id));
        }
        return row;
    }

    // The same as the program reads it (texts).
    std::map<QString, QString> texts(const Swept& swept, const QString& id) {
        std::map<QString, QString> row;
        platform::db::Query q(&db());
        q.setSql(QStringLiteral("select * from %1 where %2 = %3")
                     .arg(QLatin1String(swept.table), QLatin1String(swept.key), id));
        q.open();
        for (int i = 0; !q.isEmpty() && i < q.fieldCount(); ++i)
            row[q.fieldName(i).toLower()] = q.text(i);
        return row;
    }

    void restoreRow(const Swept& swept, const QString& id, const std::map<QString, QString>& row) {
        QStringList set;
        for (const auto& [column, literal] : row)
            set << column + QStringLiteral(" = ") + literal;
        const QByteArray sql = QStringLiteral("update %1 set %2 where %3 = %4")
                                   .arg(QLatin1String(swept.table), set.join(QStringLiteral(", ")),
                                        QLatin1String(swept.key), id)
                                   .toUtf8();
        ASSERT_EQ(sqlite3_exec(db().handle(), sql.constData(), nullptr, nullptr, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db().handle());
    }

    // A value other than stored (literal) for a column of type: a text with " B" added, a day
    // later, a number one more.
    static QString otherValue(const QString& type, const QString& literal) {
        const bool none = literal == QLatin1String("NULL");
        if (type.startsWith(QLatin1String("DATE"))) {
            const QDate day = QDate::fromString(literal.mid(1, 10), QStringLiteral("yyyy-MM-dd"));
            return QStringLiteral("'%1'").arg(
                (day.isValid() ? day.addDays(1) : QDate(2023, 1, 2)).toString(Qt::ISODate));
        }
        if (type.contains(QLatin1String("INT")) || type.contains(QLatin1String("BOOL")))
            return none ? QStringLiteral("1") : QString::number(literal.toLongLong() + 1);
        if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("FLOA")) ||
            type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("NUM")) ||
            type.contains(QLatin1String("DEC")) || type.contains(QLatin1String("CURR")))
            return none ? QStringLiteral("1.5")
                        : QString::number(literal.toDouble() + 1.5, 'g', 15);
        if (none || !literal.startsWith(QLatin1Char('\'')))
            return QStringLiteral("'B'");
        return literal.chopped(1) + QStringLiteral(" B'");
    }

    // The other's value of column of row id: of a declared reference another row of the table
    // it names (as a workstation could choose it), else otherValue of its type; none when the
    // other workstation cannot change it.
    QString otherValueOf(const Swept& swept, const QString& column, const QString& literal) {
        platform::db::Query keys(&db());
        keys.setSql(QStringLiteral("pragma foreign_key_list(%1)").arg(QLatin1String(swept.table)));
        keys.open();
        for (; !keys.eof(); keys.next()) {
            if (keys.fieldByName(QStringLiteral("from")).asString().toLower() != column)
                continue;
            const QString parent = keys.fieldByName(QStringLiteral("table")).asString();
            QString to = keys.fieldByName(QStringLiteral("to")).asString();
            if (to.isEmpty())
                to = QStringLiteral("rowid");
            const QString other =
                one(QStringLiteral("select quote(min(%1)) from %2 where %1 is not %3")
                        .arg(to, parent, literal));
            if (other != QLatin1String("NULL"))
                return other;
            // No other row to name: one is added, where its table takes a row of a key alone;
            // else the other workstation cannot change it.
            try {
                db().execute(QStringLiteral("insert into %1 (%2) select max(%2) + 1 from %1")
                                 .arg(parent, to));
            } catch (const platform::db::DbError&) {
                return QString();
            }
            return one(QStringLiteral("select max(%1) from %2").arg(to, parent));
        }
        return otherValue(columnTypes(swept)[column], literal);
    }

    static bool isReference(const QString& column) {
        static const QRegularExpression reference(QStringLiteral("^(id|fk)(_|$)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        return reference.match(column).hasMatch();
    }

    bool asked() const { return alertTexts().contains(core::SaveConflictText); }

    QString newMachine(const QString& code) {
        return insert(QStringLiteral("insert into MASZYNY (kod_mas, nazwa_mas, id_tma_mas, "
                                     "id_cma_mas, rodzaj_mas) values ('%1', 'Wiertarka %1', "
                                     "(select min(id_tma) from typmaszyny), (select min(id_cma) "
                                     "from czynnoscimaszyny), 0)")
                          .arg(code));
    }
    QString newEmployee(const QString& surname) {
        return insert(QStringLiteral("insert into pracownicy (imie_pra, nazwisko_pra, "
                                     "stawka_rbh_pra) values ('Ewa', '%1', 40)")
                          .arg(surname));
    }

    // Three rows of a detail list and the row another workstation adds: a literal for each of
    // the list's columns. The rows name machines and employees on file, as the cards list them.
    struct ListRows {
        std::vector<QStringList> rows;
        QStringList added;
    };
    std::optional<ListRows> listRows(const core::DetailRows& list) {
        const QString table = list.table().toLower();
        const auto machines = [&] {
            QStringList ids;
            for (int i = 1; i <= 4; ++i)
                ids << newMachine(QStringLiteral("L-%1-%2").arg(++m_made).arg(i));
            return ids;
        };
        const auto employees = [&] {
            QStringList ids;
            for (int i = 1; i <= 4; ++i)
                ids << newEmployee(QStringLiteral("Lista%1x%2").arg(++m_made).arg(i));
            return ids;
        };
        if (table == QLatin1String("certyfikaty"))
            return ListRows{{{"'CE'", "'1'"}, {"'UDT'", "'2'"}, {"'ISO'", "'3'"}},
                            {"'PZH'", "'4'"}};
        if (table == QLatin1String("pra2mas")) {
            const QStringList m = machines();
            return ListRows{{{m[0], "'smarowanie'"}, {m[1], "'obsługa'"}, {m[2], "'czyszczenie'"}},
                            {m[3], "'ustawianie'"}};
        }
        if (table == QLatin1String("wyp2pra")) {
            const QStringList e = employees();
            return ListRows{{{e[0], "'stłuczenie'"}, {e[1], "'świadek'"}, {e[2], "NULL"}},
                            {e[3], "'uraz'"}};
        }
        if (table == QLatin1String("pra2pow")) {
            const QStringList e = employees();
            return ListRows{{{e[0]}, {e[1]}, {e[2]}}, {e[3]}};
        }
        if (table == QLatin1String("mas2pow")) {
            const QStringList m = machines();
            return ListRows{{{m[0]}, {m[1]}, {m[2]}}, {m[3]}};
        }
        return std::nullopt;
    }

    QString insertRow(const core::DetailRows& list, const QString& parent,
                      const QStringList& values) {
        return QStringLiteral("insert into %1 (%2, %3) values (%4, %5)")
            .arg(list.table(), list.parentColumn(), list.columns().join(QStringLiteral(", ")),
                 parent, values.join(QStringLiteral(", ")));
    }

    // The list's rows of record parent: three, made anew; their keys in order.
    QStringList seed(const core::DetailRows& list, const QString& parent, const ListRows& rows) {
        db().execute(QStringLiteral("delete from %1 where %2 = %3")
                         .arg(list.table(), list.parentColumn(), parent));
        QStringList keys;
        for (const QStringList& row : rows.rows)
            keys << insert(insertRow(list, parent, row));
        return keys;
    }

    QStringList storedKeys(const core::DetailRows& list, const QString& parent) {
        QStringList keys;
        platform::db::Query q(&db());
        q.setSql(QStringLiteral("select %1 from %2 where %3 = %4 order by %1")
                     .arg(list.keyColumn(), list.table(), list.parentColumn(), parent));
        q.open();
        for (; !q.eof(); q.next())
            keys << q.text(0);
        return keys;
    }

    // The clerk removes the line of the list that shows the stored row key, as he would: its
    // tick taken off (and the question answered "Tak"), or the line chosen and its delete
    // button clicked. False when no line of the card shows it.
    static bool removeLine(QDialog* dialog, const QString& key) {
        for (QTreeWidget* view : dialog->findChildren<QTreeWidget*>()) {
            for (int i = 0; i < view->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = view->topLevelItem(i);
                if (!item->data(0, core::DetailRows::KeysRole).toStringList().contains(key))
                    continue;
                showPageOf(view, dialog);
                // A line with a tick (not only one that could take one).
                if (item->data(0, Qt::CheckStateRole).isValid()) {
                    item->setCheckState(0, Qt::Unchecked);
                    return true;
                }
                view->setCurrentItem(item);
                item->setSelected(true);
                for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
                    // The list's own delete button, beside it.
                    if (button->objectName().startsWith(QLatin1String("sbUsun")) &&
                        button->isVisibleTo(dialog) && button->isEnabled() &&
                        button->parentWidget() == view->parentWidget()) {
                        button->click();
                        return true;
                    }
                }
                return false;
            }
        }
        return false;
    }

    // The card's or the editor's check of what its save overwrites.
    static core::SaveCheck* checkOf(QDialog* dialog) {
        if (auto* columns = dialog->findChild<core::CardColumns*>(QStringLiteral("CardColumns")))
            return &columns->check();
        if (auto* editor = qobject_cast<TxfrEdc*>(dialog))
            return &editor->saveCheck;
        return nullptr;
    }

    // From now until writtenColumns(), the columns the program's statements name in the SET of
    // an UPDATE of row id (whatever value they set), noted by temporary triggers of its
    // connection.
    void noteWrites(const Swept& swept, const QString& id) {
        QString script = QStringLiteral(
            "CREATE TEMP TABLE IF NOT EXISTS sweep_set (col TEXT); DELETE FROM temp.sweep_set;");
        for (const auto& [column, type] : columnTypes(swept))
            script += QStringLiteral(
                          " CREATE TEMP TRIGGER sweep_set_%1 AFTER UPDATE OF %1 ON "
                          "main.%2 WHEN OLD.%3 = %4 BEGIN INSERT INTO sweep_set "
                          "VALUES ('%1'); END;")
                          .arg(column, QLatin1String(swept.table), QLatin1String(swept.key), id);
        db().executeScript(script);
    }
    std::set<QString> writtenColumns(const Swept& swept) {
        std::set<QString> written;
        platform::db::Query q(&db());
        q.setSql(QStringLiteral("select distinct col from temp.sweep_set"));
        q.open();
        for (; !q.eof(); q.next())
            written.insert(q.text(0).toLower());
        QString script;
        for (const auto& [column, type] : columnTypes(swept))
            script += QStringLiteral(" DROP TRIGGER IF EXISTS temp.sweep_set_%1;").arg(column);
        db().executeScript(script);
        return written;
    }

    // What one save of the clerk does: he changes control (none: nothing), then does clerk;
    // the other workstation does meanwhile; the clerk confirms. The save's question is answered
    // answer, while the other does whileAsked; after runs on the window once the save is over.
    struct Save {
        QString control;
        std::function<void(QDialog*)> clerk;
        std::function<void(QDialog*)> meanwhile;
        int answer = core::AlertNo;
        std::function<void()> whileAsked;
        std::function<void(QDialog*)> after;
    };
    // Answers whether the window closed.
    bool save(const Swept& swept, const QString& id, const Save& s) {
        bool closed = false;
        answerTo = {{core::SaveConflictText, s.answer}};
        whenShown = [&](const Alert& alert) {
            if (alert.text == core::SaveConflictText && s.whileAsked)
                s.whileAsked();
        };
        dialogs.next([&](QDialog* dialog) {
            if (!s.control.isEmpty()) {
                QWidget* widget = dialog->findChild<QWidget*>(s.control);
                showPageOf(widget, dialog);
                changeAsAClerk(widget);
            }
            if (s.clerk)
                s.clerk(dialog);
            if (s.meanwhile)
                s.meanwhile(dialog);
            alerts.clear();
            dialog->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click();
            closed = !dialog->isVisible();
            if (s.after)
                s.after(dialog);
            if (!closed)
                dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
        });
        swept.open(id);
        answerTo.clear();
        whenShown = nullptr;
        return closed;
    }

    // The clerk picks a day in a date control.
    static void pickDay(QWidget* control, const QDate& day) {
        if (auto* picker = qobject_cast<platform::ui::TCheckDatePicker*>(control)) {
            if (picker->showCheckBox() && !picker->isChecked())
                picker->checkBox()->click();
            picker->setPickerDate(day);
        } else if (auto* edit = qobject_cast<QDateTimeEdit*>(control)) {
            edit->setDate(day);
        } else {
            ADD_FAILURE() << "no date control: " << control->objectName().toStdString();
        }
    }
    // The clerk types text over a number box's.
    static void typeOver(QWidget* control, const QString& text) {
        auto* line = qobject_cast<QLineEdit*>(control);
        ASSERT_NE(line, nullptr);
        line->setFocus();
        line->selectAll();
        QTest::keyClicks(line, text);
    }

    // A rule over two fields of a window's record that another workstation's change breaks
    // once the clerk changes the other field: the row as both leave it (the first assignments,
    // made before the window opens), the other's change, the clerk's, and the window's message.
    struct BrokenRule {
        const char* sane;
        const char* other;
        std::function<void(QDialog*)> clerk;
        const char* message;
    };
    static const std::map<std::string, BrokenRule>& brokenRules() {
        const auto day = [](const char* control, int y, int m, int d) {
            return [=](QDialog* dialog) {
                pickDay(zelmtest::child<QWidget>(dialog, control), QDate(y, m, d));
            };
        };
        const char* const period = "Data końcowa nie może być wcześniejsza niż data początkowa!";
        static const std::map<std::string, BrokenRule> rules = {
            {"TfrCzasDzialanie",
             {"przeg_po_dzi = 500, przyp_od_dzi = 480, przyp_do_dzi = 600", "przyp_do_dzi = 525",
              [](QDialog* dialog) {
                  typeOver(zelmtest::child<QWidget>(dialog, "xedPo"), QStringLiteral("540"));
              },
              "Przypomnienie nie może się konczyć przed planowanym przegladem!"}},
            {"TPokazPowiadomienieForm",
             {"zawsze_pow = 0, data_zdarzenia_pow = '2024-06-01', data_start_pow = '2024-05-20'",
              "data_start_pow = '2024-05-30'", day("dtpZdarzenie", 2024, 5, 25),
              "Data Zdarzenia nie może być wcześniejsza niż data Przypomnienia"}},
            {"TSzkolenieForm",
             {"data_szk = '2024-05-01', data_koniec_szk = '2024-05-03'", "data_szk = '2024-05-10'",
              day("dtpKoniecSzkolenia", 2024, 5, 5),
              "Data zakończenia szkolenia nie może być wcześniejsza niż data rozpoczęcia "
              "szkolenia!"}},
            {"TfrLokalizacja",
             {"stala_lok = 'Nie', data_od_lok = '2024-05-01', data_do_lok = '2024-06-01'",
              "data_od_lok = '2024-05-20'", day("dtDo", 2024, 5, 10),
              "Data 'Od' nie może być późniejsza niż data 'Do'!"}},
            {"TfrMedEdc",
             {"data_od_med = '2024-05-01', data_do_med = '2024-05-31'",
              "data_od_med = '2024-05-20'", day("dtpDataDo", 2024, 5, 10), period}},
            {"TfrLsnEdc",
             {"data_pocz_lsn = '2024-01-01', data_kon_lsn = '2026-12-31'",
              "data_pocz_lsn = '2025-06-01'", day("dtpDataDo", 2025, 1, 1), period}},
            {"TfrPrzezEdc",
             {"data_zatrzymania_przez = '2024-05-01', data_wyk_przez = '2024-05-10'",
              "data_zatrzymania_przez = '2024-05-08'", day("dtpDataWyk", 2024, 5, 5), period}},
            {"TfrNgrEdc",
             {"data_uszkodzenia_ngr = '2024-05-01 08:00:00', data_naprawy_ngr = '2024-05-02 "
              "10:00:00'",
              "data_uszkodzenia_ngr = '2024-05-03 08:00:00'", day("dtpDataNap", 2024, 5, 1),
              period}},
            {"TfrWypEdc",
             {"data_wyd_wyp = '2024-03-01', data_zwr_wyp = '2024-03-10'",
              "data_wyd_wyp = '2024-03-08'", day("dtpDataZwr", 2024, 3, 5),
              "Planowana data zwrotu nie może być wczesniejsza od daty wydania!"}},
            {"TfrRezEdc",
             {"data_wyd_wyp = '2024-03-01', data_zwr_wyp = '2024-03-10'",
              "data_wyd_wyp = '2024-03-08'", day("dtpDataZwr", 2024, 3, 5),
              "Planowana data zwrotu nie może być wczesniejsza od planowanej daty wydania!"}},
        };
        return rules;
    }

    // The windows whose save that wrote nothing closes them, and why.
    static const char* closesWhenNotSaved(const char* window) {
        return QLatin1String(window) == QLatin1String("TfrMagZamPoz")
                   ? "an order's item closes as failed after any save that wrote nothing, but "
                     "for the clerk's \"Nie\""
                   : nullptr;
    }

    // The record of the case made, its odd values stored, and opened once to find what the
    // clerk can change; a failure, or why it is not swept, when there is nothing to sweep.
    struct Record {
        QString id;
        SweptControls controls;
        QString control;   // the clerk's
        QStringList mine;  // the columns it gives
        std::map<QString, QString> types;
        const char* skip = nullptr;  // why its controls are not swept
    };
    Record prepare(const Swept& swept) {
        Record r;
        r.id = swept.make();
        // The record holds the first of its columns' odd values, as the passes over its columns
        // begin (a quantity or an amount the editor requires among them).
        QStringList odd;
        for (const TableColumn& column : tableColumns(swept)) {
            if (!column.values.empty())
                odd << column.name + QStringLiteral(" = ") + column.values.front();
        }
        if (!odd.isEmpty())
            db().execute(QStringLiteral("update %1 set %2 where %3 = %4")
                             .arg(QLatin1String(swept.table), odd.join(QStringLiteral(", ")),
                                  QLatin1String(swept.key), r.id));
        dialogs.next([&](QDialog* dialog) {
            r.controls = controlsOf(dialog, swept, r.id);
            dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
        });
        swept.open(r.id);
        EXPECT_EQ(r.controls.className, QLatin1String(swept.name))
            << "the case opens another class";
        EXPECT_TRUE(r.controls.stray.isEmpty())
            << "bound to no column of " << swept.table << ": "
            << r.controls.stray.join(QStringLiteral(", ")).toStdString();
        if (!r.controls.recordEditor && !r.controls.card) {
            ADD_FAILURE() << "neither a record editor's fields nor a card's bindings";
            return r;
        }
        r.skip = unsweptControls(swept.name);
        if (r.skip)
            return r;
        EXPECT_EQ(r.controls.edited, r.id);
        if (r.controls.fields.empty()) {
            ADD_FAILURE() << "no control the clerk can change";
            return r;
        }
        r.types = columnTypes(swept);
        // The clerk's control: the first that gives a text column, else the first.
        auto clerk = r.controls.fields.front();
        for (const auto& field : r.controls.fields) {
            if (std::any_of(field.second.begin(), field.second.end(), [&](const QString& c) {
                    const QString type = r.types[c];
                    return type.startsWith(QLatin1String("TEXT")) ||
                           type.contains(QLatin1String("CHAR")) ||
                           type.contains(QLatin1String("MEMO"));
                })) {
                clerk = field;
                break;
            }
        }
        r.control = clerk.first;
        r.mine = clerk.second;
        return r;
    }

private:
    int m_made = 0;
};

TEST_P(WorkstationsSweepTest, AnotherWorkstationsChangeIsKeptAndOnlyTheSameOneAsks) {
    const std::optional<Swept> found = sweptEditor(GetParam());
    ASSERT_TRUE(found);
    const Swept& swept = *found;
    const Record r = prepare(swept);
    if (r.skip)
        GTEST_SKIP() << r.skip;
    if (HasFailure())
        return;
    const QString& id = r.id;
    const QStringList& mine = r.mine;
    const auto typeOf = [&](const QString& column) {
        const auto t = r.types.find(column);
        return t == r.types.end() ? QString() : t->second;
    };
    const std::map<QString, QString> original = snapshot(swept, id);

    // What the clerk's change alone stores, and what the save writes besides (by the columns
    // its statements set): the columns it writes by its own rule, and those it declares it
    // writes at every save or derives from the row.
    noteWrites(swept, id);
    QStringList changedByCard;
    QStringList always, derived, computed;
    // The row as the window opened it (an editor that writes its row as it opens it), as the
    // program reads it (a blank blob as no value).
    std::map<QString, QString> opened;
    Save alone{r.control};
    alone.clerk = [&](QDialog* dialog) {
        if (auto* columns = dialog->findChild<core::CardColumns*>(QStringLiteral("CardColumns")))
            changedByCard = columns->changes().columns();
        opened = texts(swept, id);
    };
    alone.after = [&](QDialog* dialog) {
        if (core::SaveCheck* check = checkOf(dialog)) {
            always = check->alwaysWritten();
            derived = check->derivedColumns();
            computed = check->computedColumns();
        }
    };
    ASSERT_TRUE(save(swept, id, alone)) << alertTexts().join(QLatin1Char('\n')).toStdString();
    std::set<QString> own;
    for (const QString& column : writtenColumns(swept)) {
        if (!mine.contains(column) && !changedByCard.contains(column, Qt::CaseInsensitive) &&
            column != QString::fromLatin1(swept.key).toLower())
            own.insert(column);
    }
    SCOPED_TRACE("written by the save's own rule: " +
                 QStringList(own.begin(), own.end()).join(QStringLiteral(", ")).toStdString());
    const std::map<QString, QString> clerks = snapshot(swept, id);
    const std::map<QString, QString> clerksText = texts(swept, id);
    ASSERT_TRUE(std::any_of(mine.begin(), mine.end(), [&](const QString& column) {
        return clerks.at(column) != original.at(column);
    })) << "the clerk's change was not stored";

    // The other workstation's column: one another control gives, else any other that is no
    // key, reference or column the save writes by its own rule; a text first (a date or a
    // number may be one of a rule over two fields, which the merge would break).
    QString theirs;
    const auto isText = [&](const QString& column) {
        const QString type = typeOf(column);
        return type.startsWith(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR")) ||
               type.contains(QLatin1String("MEMO"));
    };
    QStringList candidates;
    for (const auto& field : r.controls.fields)
        candidates << field.second;
    for (const auto& [column, type] : r.types)
        candidates << column;
    for (const bool text : {true, false}) {
        for (const QString& column : candidates) {
            if (theirs.isEmpty() && !mine.contains(column) && !own.count(column) &&
                !isReference(column) && column != QString::fromLatin1(swept.key).toLower() &&
                (!text || isText(column)))
                theirs = column;
        }
    }
    SCOPED_TRACE("the clerk's " + r.control.toStdString() + ", the other's " +
                 theirs.toStdString());
    const auto otherSets = [&](const std::map<QString, QString>& values) {
        return [&swept, &id, values, this](QDialog*) {
            QStringList set;
            for (const auto& [column, value] : values)
                set << column + QStringLiteral(" = ") + value;
            otherWrites(QStringLiteral("update %1 set %2 where %3 = %4")
                            .arg(QLatin1String(swept.table), set.join(QStringLiteral(", ")),
                                 QLatin1String(swept.key), id));
        };
    };
    const auto literal = [this](const QString& value) {
        return one(QStringLiteral("select quote(%1)").arg(value));
    };

    // Another column: both kept, nothing asked.
    if (!theirs.isEmpty()) {
        restoreRow(swept, id, original);
        const QString value = otherValue(typeOf(theirs), original.at(theirs));
        Save s{r.control};
        s.meanwhile = otherSets({{theirs, value}});
        EXPECT_TRUE(save(swept, id, s)) << alertTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(asked()) << "asked over another column";
        const std::map<QString, QString> saved = snapshot(swept, id);
        EXPECT_EQ(saved.at(theirs), literal(value))
            << "the other workstation's column was not kept";
        for (const QString& column : mine)
            EXPECT_EQ(saved.at(column), clerks.at(column)) << column.toStdString();
    }

    // What the save writes by its own rule, changed by the other. A value it wrote again as it
    // read it keeps the other's, unasked; one it writes at every save (a stamp) or computed anew
    // from other rows (a document's totals) is the save's, unasked; one it derives from the row
    // follows the row (checked where it is declared); any other new value of its own asks, as
    // the clerk's change does ("Nie": the other's kept, the window open).
    std::map<QString, QString> kept, asking;
    for (const QString& column : own) {
        QString value = otherValueOf(swept, column, original.at(column));
        if (value.isEmpty() || derived.contains(column, Qt::CaseInsensitive))
            continue;
        // Another value than the save's own too.
        if (literal(value) == clerks.at(column))
            value = otherValue(typeOf(column), literal(value));
        const bool ownValue = clerksText.at(column) != opened.at(column);
        const bool unasked = always.contains(column, Qt::CaseInsensitive) ||
                             computed.contains(column, Qt::CaseInsensitive);
        (ownValue && !unasked ? asking : kept)[column] = value;
    }
    for (const auto* values : {&kept, &asking}) {
        if (values->empty())
            continue;
        const bool asks = values == &asking;
        SCOPED_TRACE(asks ? "a new value of the save's own" : "a value the save writes again");
        restoreRow(swept, id, original);
        Save s{r.control};
        s.meanwhile = otherSets(*values);
        EXPECT_EQ(save(swept, id, s), !asks) << alertTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(asked(), asks) << "the question, over a column written by the save's own rule";
        const std::map<QString, QString> saved = snapshot(swept, id);
        for (const auto& [column, value] : *values) {
            const bool saves = !asks && clerksText.at(column) != opened.at(column);
            EXPECT_EQ(saved.at(column), saves ? clerks.at(column) : literal(value))
                << column.toStdString()
                << (saves ? " is not as the save writes it" : ": the other's value lost");
        }
    }

    // The same column: the question; "Nie" keeps the other's value and the window open with
    // what the clerk typed, "Tak" writes this clerk's.
    const QString same = mine.front();
    const QString value = otherValue(typeOf(same), original.at(same));
    for (const int answer : {int(core::AlertNo), int(core::AlertYes)}) {
        SCOPED_TRACE(answer == core::AlertYes ? "Tak" : "Nie");
        restoreRow(swept, id, original);
        Save s{r.control};
        s.meanwhile = otherSets({{same, value}});
        s.answer = answer;
        const bool closed = save(swept, id, s);
        EXPECT_TRUE(asked()) << "no question over the same column";
        EXPECT_EQ(closed, answer == core::AlertYes);
        EXPECT_EQ(snapshot(swept, id).at(same),
                  answer == core::AlertYes ? clerks.at(same) : literal(value));
    }

    // Both made the same change: nothing to ask, the row as either left it.
    {
        restoreRow(swept, id, original);
        std::map<QString, QString> values;
        for (const QString& column : mine)
            values[column] = clerks.at(column);
        Save s{r.control};
        s.meanwhile = otherSets(values);
        EXPECT_TRUE(save(swept, id, s)) << alertTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(asked()) << "asked over the same change made on both";
        for (const QString& column : mine)
            EXPECT_EQ(snapshot(swept, id).at(column), clerks.at(column)) << column.toStdString();
    }

    // The detail lists: the other adds a row and removes another, the clerk removes a third:
    // all kept, nothing asked. Both remove the same row: nothing asked. Both on the same row (he
    // removes it, the other changes it): the question; "Nie" keeps the other's row, "Tak"
    // removes it.
    for (const core::DetailRows& list : r.controls.lists) {
        SCOPED_TRACE(list.table().toStdString());
        const std::optional<ListRows> rows = listRows(list);
        ASSERT_TRUE(rows) << "a detail list the sweep has no rows for";
        restoreRow(swept, id, original);
        QStringList keys = seed(list, id, *rows);
        QString added;
        bool removed = false;
        Save s;
        s.meanwhile = [&](QDialog* dialog) {
            removed = removeLine(dialog, keys[0]);
            otherWrites(insertRow(list, id, rows->added) +
                        QStringLiteral("; delete from %1 where %2 = %3")
                            .arg(list.table(), list.keyColumn(), keys[2]));
            added =
                one(QStringLiteral("select max(%1) from %2").arg(list.keyColumn(), list.table()));
        };
        EXPECT_TRUE(save(swept, id, s)) << alertTexts().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(removed) << "no line of the card shows the list's row";
        EXPECT_FALSE(asked()) << "asked over another row";
        EXPECT_EQ(storedKeys(list, id), (QStringList{keys[1], added}));

        keys = seed(list, id, *rows);
        s.meanwhile = [&](QDialog* dialog) {
            removeLine(dialog, keys[0]);
            otherWrites(QStringLiteral("delete from %1 where %2 = %3")
                            .arg(list.table(), list.keyColumn(), keys[0]));
        };
        EXPECT_TRUE(save(swept, id, s)) << alertTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(asked()) << "asked over a row both removed";
        EXPECT_EQ(storedKeys(list, id), (QStringList{keys[1], keys[2]}));

        const QString changed = rows->added.last();
        for (const int answer : {int(core::AlertNo), int(core::AlertYes)}) {
            SCOPED_TRACE(answer == core::AlertYes ? "Tak" : "Nie");
            keys = seed(list, id, *rows);
            s.meanwhile = [&](QDialog* dialog) {
                removeLine(dialog, keys[0]);
                otherWrites(QStringLiteral("update %1 set %2 = %3 where %4 = %5")
                                .arg(list.table(), list.columns().last(), changed, list.keyColumn(),
                                     keys[0]));
            };
            s.answer = answer;
            EXPECT_EQ(save(swept, id, s), answer == core::AlertYes);
            EXPECT_TRUE(asked()) << "no question over a row both changed";
            EXPECT_EQ(storedKeys(list, id).contains(keys[0]), answer == core::AlertNo);
        }
    }
}

// A save that can write nothing: the record deleted on the other workstation before the save,
// or while its question is open and the clerk answers "Tak" (told, nothing written, no detail
// row of the record gone written); a rule over two of its fields that the merge of both
// workstations' changes breaks (the window's own message, nothing written). The window stays
// open with what was typed.
TEST_P(WorkstationsSweepTest, ASaveOfARecordGoneOrBrokenByTheOtherWritesNothing) {
    const std::optional<Swept> found = sweptEditor(GetParam());
    ASSERT_TRUE(found);
    const Swept& swept = *found;
    const Record r = prepare(swept);
    if (r.skip)
        GTEST_SKIP() << r.skip;
    if (HasFailure())
        return;
    const QString& id = r.id;
    const std::map<QString, QString> original = snapshot(swept, id);
    // Deleted as another copy of the program deletes it, or cruder: its detail rows, if any,
    // are the other's to keep or not.
    const QString deleteRow =
        QStringLiteral("PRAGMA foreign_keys=OFF; delete from %1 where %2 = %3")
            .arg(QLatin1String(swept.table), QLatin1String(swept.key), id);
    const bool closes = closesWhenNotSaved(swept.name) != nullptr;
    // The rows of the record's detail lists, which nothing may add to or remove from.
    const auto detailRows = [&] {
        QStringList keys;
        for (const core::DetailRows& list : r.controls.lists)
            keys << list.table() + QLatin1Char(':') + storedKeys(list, id).join(QLatin1Char(','));
        return keys;
    };
    const auto seedLists = [&] {
        std::vector<QStringList> keys;
        for (const core::DetailRows& list : r.controls.lists) {
            const std::optional<ListRows> rows = listRows(list);
            keys.push_back(rows ? seed(list, id, *rows) : QStringList());
        }
        return keys;
    };
    const auto recreate = [&] {
        if (one(QStringLiteral("select count(*) from %1 where %2 = %3")
                    .arg(QLatin1String(swept.table), QLatin1String(swept.key), id)) ==
            QLatin1String("0"))
            db().execute(QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(QLatin1String(swept.table), QLatin1String(swept.key), id));
        restoreRow(swept, id, original);
    };

    for (const bool whileAsked : {false, true}) {
        SCOPED_TRACE(whileAsked ? "deleted while the question is open, \"Tak\""
                                : "deleted before the save");
        recreate();
        const std::vector<QStringList> keys = seedLists();
        QStringList left;
        Save s{r.control};
        // The clerk removes a row of each list, so that his save would write one.
        s.clerk = [&](QDialog* dialog) {
            for (const QStringList& k : keys) {
                if (!k.isEmpty())
                    removeLine(dialog, k[0]);
            }
        };
        if (whileAsked) {
            s.meanwhile = [&](QDialog*) {
                otherWrites(
                    QStringLiteral("update %1 set %2 = %3 where %4 = %5")
                        .arg(QLatin1String(swept.table), r.mine.front(),
                             otherValue(r.types.at(r.mine.front()), original.at(r.mine.front())),
                             QLatin1String(swept.key), id));
            };
            s.answer = core::AlertYes;
            s.whileAsked = [&] {
                otherWrites(deleteRow);
                left = detailRows();
            };
        } else {
            s.meanwhile = [&](QDialog*) {
                otherWrites(deleteRow);
                left = detailRows();
            };
        }
        const bool closed = save(swept, id, s);
        if (whileAsked)
            EXPECT_TRUE(asked());
        EXPECT_TRUE(alertTexts().contains(core::SaveRowDeletedText))
            << alertTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(closed, closes) << (closes ? closesWhenNotSaved(swept.name) : "");
        EXPECT_EQ(one(QStringLiteral("select count(*) from %1 where %2 = %3")
                          .arg(QLatin1String(swept.table), QLatin1String(swept.key), id)),
                  QStringLiteral("0"))
            << "the record was written again";
        EXPECT_EQ(detailRows(), left) << "a detail row of the record gone was written";
    }
    recreate();

    // A rule over two fields, broken by the merge.
    core::SaveCheck* check = nullptr;
    int rules = 0;
    dialogs.next([&](QDialog* dialog) {
        check = checkOf(dialog);
        rules = check ? check->ruleCount() : 0;
        dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
    });
    swept.open(id);
    const auto rule = brokenRules().find(swept.name);
    if (rule == brokenRules().end()) {
        EXPECT_EQ(rules, 0) << "a rule of the window's save the sweep breaks no case of";
        return;
    }
    EXPECT_GT(rules, 0) << "no rule of the window's save checks the row the save stores";
    db().execute(QStringLiteral("update %1 set %2 where %3 = %4")
                     .arg(QLatin1String(swept.table), QLatin1String(rule->second.sane),
                          QLatin1String(swept.key), id));
    const QString other = QStringLiteral("update %1 set %2 where %3 = %4")
                              .arg(QLatin1String(swept.table), QLatin1String(rule->second.other),
                                   QLatin1String(swept.key), id);
    std::map<QString, QString> merged;
    Save s;
    s.clerk = rule->second.clerk;
    s.meanwhile = [&](QDialog*) {
        otherWrites(other);
        merged = snapshot(swept, id);
    };
    // Answered "Tak" should the window ask whether to save: the rule refuses all the same.
    alertAnswer = core::AlertYes;
    EXPECT_FALSE(save(swept, id, s)) << "the window closed";
    EXPECT_TRUE(alertTexts().contains(QString::fromUtf8(rule->second.message)))
        << alertTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(snapshot(swept, id), merged) << "written over a broken rule";
}

INSTANTIATE_TEST_SUITE_P(Editors, WorkstationsSweepTest, ::testing::ValuesIn(kSwept),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(RecordEditors, WorkstationsSweepTest,
                         ::testing::ValuesIn(kFromTheRegistry),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

}  // namespace
