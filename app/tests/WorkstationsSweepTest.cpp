// Two workstations on one record, for every editor and card the sweeps open: while this
// workstation's clerk has the record open and changes one of its controls, the other
// workstation saves a change of its own. A change of another column (and of another detail row)
// is kept and asks nothing; a change of the column (or the detail row) this clerk changed asks
// the save's question: "Nie" keeps the other's, "Tak" writes this clerk's. What an editor writes
// at every save by its own rule (a change stamp, a name looked up again) never asks by itself.
// The controls come from the editor's registered fields or the card's bindings, the detail
// lists from the card's save check.
#include <gtest/gtest.h>

#include <QTreeWidget>

#include "app/tests/SweptEditors.h"
#include "core/SaveCheck.h"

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

    static bool isReference(const QString& column) {
        static const QRegularExpression reference(QStringLiteral("^(id|fk)(_|$)"),
                                                  QRegularExpression::CaseInsensitiveOption);
        return reference.match(column).hasMatch();
    }

    // Opens the record, lets the clerk change control (by its name), runs meanwhile (the other
    // workstation's save) and confirms; the save's question is answered answer. Answers
    // whether the editor closed.
    bool changeAndSave(const Swept& swept, const QString& id, const QString& control,
                       const std::function<void(QDialog*)>& meanwhile, int answer) {
        bool closed = false;
        answerTo = {{core::SaveConflictText, answer}};
        dialogs.next([&](QDialog* dialog) {
            if (!control.isEmpty()) {
                QWidget* widget = dialog->findChild<QWidget*>(control);
                showPageOf(widget, dialog);
                changeAsAClerk(widget);
            }
            meanwhile(dialog);
            alerts.clear();
            dialog->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click();
            closed = !dialog->isVisible();
            if (!closed)
                dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
        });
        swept.open(id);
        answerTo.clear();
        return closed;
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

private:
    int m_made = 0;
};

TEST_P(WorkstationsSweepTest, AnotherWorkstationsChangeIsKeptAndOnlyTheSameOneAsks) {
    const std::optional<Swept> found = sweptEditor(GetParam());
    ASSERT_TRUE(found);
    const Swept& swept = *found;
    const QString id = swept.make();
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
                              QLatin1String(swept.key), id));
    SweptControls controls;
    dialogs.next([&](QDialog* dialog) {
        controls = controlsOf(dialog, swept, id);
        dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
    });
    swept.open(id);
    EXPECT_TRUE(controls.stray.isEmpty())
        << "bound to no column of " << swept.table << ": "
        << controls.stray.join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(controls.recordEditor || controls.card)
        << "neither a record editor's fields nor a card's bindings";
    if (const char* reason = unsweptControls(swept.name))
        GTEST_SKIP() << reason;
    ASSERT_EQ(controls.edited, id);
    ASSERT_FALSE(controls.fields.empty()) << "no control the clerk can change";

    const std::map<QString, QString> types = columnTypes(swept);
    const auto typeOf = [&](const QString& column) {
        const auto t = types.find(column);
        return t == types.end() ? QString() : t->second;
    };
    const auto textColumn = [&](const QString& column) {
        const QString type = typeOf(column);
        return type.startsWith(QLatin1String("TEXT")) || type.contains(QLatin1String("CHAR")) ||
               type.contains(QLatin1String("MEMO"));
    };
    // The clerk's control: the first that gives a text column, else the first.
    auto clerk = controls.fields.front();
    for (const auto& field : controls.fields) {
        if (std::any_of(field.second.begin(), field.second.end(), textColumn)) {
            clerk = field;
            break;
        }
    }
    const QString& control = clerk.first;
    const QStringList& mine = clerk.second;
    std::set<QString> own;
    const auto rules = ownRules().find(swept.name);
    if (rules != ownRules().end()) {
        for (const OwnRule& rule : rules->second)
            own.insert(QString::fromLatin1(rule.column));
    }
    // The other workstation's column: one another control gives, else any other that is no
    // key, reference or column of the editor's own rule.
    QString theirs;
    for (const auto& field : controls.fields) {
        for (const QString& column : field.second) {
            if (theirs.isEmpty() && !mine.contains(column) && !own.count(column) &&
                !isReference(column))
                theirs = column;
        }
    }
    for (const auto& [column, type] : types) {
        if (theirs.isEmpty() && !mine.contains(column) && !own.count(column) &&
            !isReference(column) && column != QString::fromLatin1(swept.key).toLower())
            theirs = column;
    }
    SCOPED_TRACE("the clerk's " + control.toStdString() + ", the other's " + theirs.toStdString());
    const std::map<QString, QString> original = snapshot(swept, id);
    const auto nothing = [](QDialog*) {};

    // What the clerk's change alone stores.
    ASSERT_TRUE(changeAndSave(swept, id, control, nothing, core::AlertNo))
        << alertTexts().join(QLatin1Char('\n')).toStdString();
    const std::map<QString, QString> clerks = snapshot(swept, id);
    ASSERT_TRUE(std::any_of(mine.begin(), mine.end(), [&](const QString& column) {
        return clerks.at(column) != original.at(column);
    })) << "the clerk's change was not stored";

    // Another column: both kept, nothing asked.
    if (!theirs.isEmpty()) {
        restoreRow(swept, id, original);
        const QString value = otherValue(typeOf(theirs), original.at(theirs));
        EXPECT_TRUE(changeAndSave(
            swept, id, control,
            [&](QDialog*) {
                otherWrites(QStringLiteral("update %1 set %2 = %3 where %4 = %5")
                                .arg(QLatin1String(swept.table), theirs, value,
                                     QLatin1String(swept.key), id));
            },
            core::AlertNo))
            << alertTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_FALSE(asked()) << "asked over another column";
        const std::map<QString, QString> saved = snapshot(swept, id);
        EXPECT_EQ(saved.at(theirs), one(QStringLiteral("select quote(%1)").arg(value)))
            << "the other workstation's column was not kept";
        for (const QString& column : mine)
            EXPECT_EQ(saved.at(column), clerks.at(column)) << column.toStdString();
    }

    // What the editor writes at every save by its own rule, changed by the other: no question.
    if (!own.empty()) {
        restoreRow(swept, id, original);
        QStringList set;
        for (const QString& column : own) {
            if (types.count(column))
                set << column + QStringLiteral(" = ") +
                           otherValue(typeOf(column), original.at(column));
        }
        changeAndSave(
            swept, id, control,
            [&](QDialog*) {
                otherWrites(QStringLiteral("update %1 set %2 where %3 = %4")
                                .arg(QLatin1String(swept.table), set.join(QStringLiteral(", ")),
                                     QLatin1String(swept.key), id));
            },
            core::AlertNo);
        EXPECT_FALSE(asked()) << "asked over a column written at every save by its own rule";
    }

    // The same column: the question; "Nie" keeps the other's value, "Tak" this clerk's.
    const QString same = mine.front();
    const QString value = otherValue(typeOf(same), original.at(same));
    const auto otherChangesSame = [&](QDialog*) {
        otherWrites(
            QStringLiteral("update %1 set %2 = %3 where %4 = %5")
                .arg(QLatin1String(swept.table), same, value, QLatin1String(swept.key), id));
    };
    for (const int answer : {int(core::AlertNo), int(core::AlertYes)}) {
        SCOPED_TRACE(answer == core::AlertYes ? "Tak" : "Nie");
        restoreRow(swept, id, original);
        changeAndSave(swept, id, control, otherChangesSame, answer);
        EXPECT_TRUE(asked()) << "no question over the same column";
        EXPECT_EQ(snapshot(swept, id).at(same),
                  answer == core::AlertYes ? clerks.at(same)
                                           : one(QStringLiteral("select quote(%1)").arg(value)));
    }

    // The detail lists: the other adds a row and removes another, the clerk removes a third:
    // all kept, nothing asked. Both on the same row (he removes it, the other changes it): the
    // question; "Nie" keeps the other's row, "Tak" removes it.
    for (const core::DetailRows& list : controls.lists) {
        SCOPED_TRACE(list.table().toStdString());
        const std::optional<ListRows> rows = listRows(list);
        ASSERT_TRUE(rows) << "a detail list the sweep has no rows for";
        restoreRow(swept, id, original);
        QStringList keys = seed(list, id, *rows);
        QString added;
        bool removed = false;
        EXPECT_TRUE(changeAndSave(
            swept, id, QString(),
            [&](QDialog* dialog) {
                removed = removeLine(dialog, keys[0]);
                otherWrites(insertRow(list, id, rows->added) +
                            QStringLiteral("; delete from %1 where %2 = %3")
                                .arg(list.table(), list.keyColumn(), keys[2]));
                added = one(
                    QStringLiteral("select max(%1) from %2").arg(list.keyColumn(), list.table()));
            },
            core::AlertNo))
            << alertTexts().join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(removed) << "no line of the card shows the list's row";
        EXPECT_FALSE(asked()) << "asked over another row";
        EXPECT_EQ(storedKeys(list, id), (QStringList{keys[1], added}));

        const QString changed = rows->added.last();
        for (const int answer : {int(core::AlertNo), int(core::AlertYes)}) {
            SCOPED_TRACE(answer == core::AlertYes ? "Tak" : "Nie");
            keys = seed(list, id, *rows);
            changeAndSave(
                swept, id, QString(),
                [&](QDialog* dialog) {
                    removeLine(dialog, keys[0]);
                    otherWrites(QStringLiteral("update %1 set %2 = %3 where %4 = %5")
                                    .arg(list.table(), list.columns().last(), changed,
                                         list.keyColumn(), keys[0]));
                },
                answer);
            EXPECT_TRUE(asked()) << "no question over a row both changed";
            EXPECT_EQ(storedKeys(list, id).contains(keys[0]), answer == core::AlertNo);
        }
    }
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
