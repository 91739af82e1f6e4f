// Tab and Shift+Tab move on from every control of every editor, card and dialog of the program,
// as in any desktop program: each page of the window shown in turn, every box, tick, list and
// grid is reached both ways, in the order the window's Parts give where they give one, each
// stop shows that it has the focus, no stop is a container, a memo takes no tab (nor does any
// box), and the Tab round writes and asks nothing: the database file is byte for byte as it was
// after the round, and "Zatwierdź" after it writes and asks what "Zatwierdź" alone does (byte
// for byte where that writes nothing). The windows are held against the source: every dialog
// class it declares is swept here or a stated exception.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTextEdit>
#include <cstdlib>

#include "app/tests/SweptEditors.h"
#include "platform/ui/KeyboardFocus.h"
#include "tests/support/PixelChange.h"

namespace {

// The controls the Parts say the Tab key skips.
const std::map<std::pair<std::string, std::string>, const char*>& skippedByTab() {
    static const std::map<std::pair<std::string, std::string>, const char*> skipped = {
        {{"TfrMagPzPoz", "edSeria"}, "the series of a receipt's line"},
    };
    return skipped;
}

// The orders of Tab the Parts give, by the controls' names.
const std::map<std::string, std::vector<const char*>>& givenOrders() {
    static const std::map<std::string, std::vector<const char*>> orders = {
        {"TSzkolenieForm",
         {"editNazwa", "dtpSzkolenia", "dtpKoniecSzkolenia", "editProwadzacy", "memoOpis"}},
        {"TPraUprawnienieForm", {"editNazwa", "memoOpis", "xcbUprawnienie", "dtpWygasniecie"}},
        {"TMasWypadekForm",
         {"dtpWypadek", "dtpWypadekTime", "memoPrzyczyna", "memoOkolicznosci", "memoUwagi",
          "lvPracownicy"}},
        {"TPokazWypadekForm",
         {"editMaszyna", "dtpWypadek", "dtpWypadekTime", "memoPrzyczyna", "memoOkolicznosci",
          "memoUwagi", "lvPracownicy"}},
    };
    return orders;
}

// Windows whose confirmation does more than store what they show: after the Tab round they are
// cancelled, the round itself held to writing nothing.
const std::map<std::string, const char*>& addsAtConfirmation() {
    static const std::map<std::string, const char*> adds = {
        {"TDodajPowiadomienieForm", "adds the notifications entered"},
        {"TfrPrzegladCyklEdc", "generates the inspections of the series"},
        {"TfrMagGenRW", "makes a new internal issue at its opening, stored at the confirmation"},
        {"TfrNazwaRaportu", "shows the report's export hint, once per settings file"},
    };
    return adds;
}

// The dialog classes of the source that the sweep does not open, and why.
const std::map<std::string, const char*>& notSwept() {
    static const std::map<std::string, const char*> exceptions = {
        {"AccidentForm", "the accident cards' base: its subclasses are swept"},
        {"LineGroupEditor", "the line group editors' base: its subclasses are swept"},
        {"StockDocumentEditor", "the receipt and issue documents' base: its subclasses are swept"},
        {"TxfrEdc", "the record editors' base: its subclasses are swept"},
        {"TxfrDialog", "a print dialog's base: its subclasses are swept or stated"},
        {"TxfrListaWyboru", "the pick lists' base"},
        {"TListaElementowForm", "a pick list: its search box and list choose a row"},
        {"TListaMaszynForm", "a pick list: its search box and list choose a row"},
        {"TListaPracownikowForm", "a pick list: its search box and list choose a row"},
        {"TListaSzkolenForm", "a pick list: its search box and list choose a row"},
        {"TfrListaCzesci", "a pick list: its search box and list choose a row"},
        {"TfrListaGrupaMaszyny", "a pick list: its search box and list choose a row"},
        {"TfrListaRez", "a pick list: its list chooses a row"},
        {"TfrDokMasWybierz", "a document tree to choose a file from"},
        {"TAlertForm", "a message box: its buttons alone"},
        {"TLoginForm", "the login, before any editor: a login and a password"},
        {"TAdminLoginForm", "the administrator's password, asked before the users' list"},
        {"TOProgramieForm", "the about box: links and a button"},
        {"TfrCoNowego", "the release notes, to be read"},
        {"TfrPopup", "a note to be read; its text is no Tab stop by its Part"},
        {"TReportPreview", "a print's preview"},
        {"TfrBackuper", "the backups' list and its buttons"},
        {"TfrImport", "the import: a workbook chosen and read"},
        {"TfrImportPomoc", "the import's help, to be read"},
        {"TFilterDialog", "a grid's filter, built of its conditions"},
        {"TWidokKolumnForm", "a grid's columns to show, ticked"},
        {"TfrPrintDialog", "a list print's title and choice of rows"},
        {"TfrCzasKartaWybor", "the employee and machines of a blank hours card to print"},
        {"TfrDok",
         "the fill-in document: its boxes fill a template of the program folder for a print"},
    };
    return exceptions;
}

// The names a window gives its confirming and its cancelling button.
QAbstractButton* button(QDialog* dialog, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (auto* found = dialog->findChild<QAbstractButton*>(QLatin1String(name)))
            return found;
    }
    return nullptr;
}
QAbstractButton* confirmButton(QDialog* dialog) {
    return button(dialog, {"sbOK", "sbZatwierdz", "btZatwierdz", "bbOk"});
}
void cancel(QDialog* dialog) {
    if (QAbstractButton* cancelButton = button(dialog, {"sbAnuluj", "btAnuluj", "bbAnuluj"}))
        cancelButton->click();
    if (dialog->isVisible())
        dialog->reject();
}

QString described(const QWidget* widget) {
    if (!widget)
        return QStringLiteral("nothing");
    QString name = widget->objectName();
    for (const QWidget* parent = widget->parentWidget(); name.isEmpty() && parent;
         parent = parent->parentWidget())
        name = parent->objectName().isEmpty() ? QString()
                                              : QStringLiteral("in ") + parent->objectName();
    return name + QLatin1Char(' ') + QString::fromLatin1(widget->metaObject()->className());
}

// The control a widget is part of: a spin box's or a combo box's own text box, a date picker's
// tick and date, a list's or grid's header and buttons go with it.
QWidget* controlOf(QWidget* widget, const QWidget* window) {
    QWidget* control = widget;
    for (QWidget* parent = widget->parentWidget(); parent && parent != window;
         parent = parent->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent) ||
            qobject_cast<platform::ui::TCheckDatePicker*>(parent) ||
            qobject_cast<QAbstractItemView*>(parent))
            control = parent;
    }
    return control;
}

// What shows a stop's focus: a spin box or a combo box for its text box, else the stop.
QWidget* shownBy(QWidget* stop, const QWidget* window) {
    for (QWidget* widget = stop; widget && widget != window; widget = widget->parentWidget()) {
        if (qobject_cast<QAbstractSpinBox*>(widget) || qobject_cast<QComboBox*>(widget))
            return widget;
    }
    return stop;
}

// A row of page tabs: a tab bar, or tabs the program draws itself.
bool isPageTabs(const QWidget* widget) {
    return qobject_cast<const QTabBar*>(widget) ||
           widget->property(platform::ui::kPageTabsProperty).toBool();
}

// Whether a control is seen whole in its window: its area lies inside the window and inside
// each widget it lies in (a scroll area's shown part included), and no widget shown above it or
// above one it lies in (a later child of the same parent) covers any of it.
bool onScreen(const QWidget* control, const QWidget* window) {
    if (control->size().isEmpty())
        return false;
    const QRect area(control->mapTo(window, QPoint(0, 0)), control->size());
    for (const QWidget* w = control; w && w != window; w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        if (!parent || !QRect(parent->mapTo(window, QPoint(0, 0)), parent->size()).contains(area))
            return false;
        const QObjectList& siblings = parent->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(w)) + 1; i < siblings.size();
             ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above && !above->isWindow() && above->isVisibleTo(window) &&
                QRect(above->mapTo(window, QPoint(0, 0)), above->size()).intersects(area))
                return false;
        }
    }
    return true;
}

// A control the clerk works with, which Tab stops at: a box, a tick, a choice, a button, a list
// or grid, a row of tabs. Anything else that takes the focus is a container or a decoration.
bool isControl(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || isPageTabs(widget);
}

// Whether two looks of a control differ so that the clerk sees it: a pixel of one stands out of
// the other's by 96 at least, its three colours' differences summed (a list's focus frame by over
// a hundred; the platform's own faint focus outline, a tint of the highlight, by far less).
bool visiblyDifferent(const QImage& a, const QImage& b) {
    return zelmtest::LargestPixelChange(a, b) >= 96;
}

// A control that Tab must reach when it is shown and enabled: every box, tick, choice, list
// and grid (a radio button when it is the checked one of its group, the one Tab stops at), and
// every row of page tabs.
bool mustReach(const QWidget* widget) {
    if (const auto* radio = qobject_cast<const QRadioButton*>(widget))
        return radio->isChecked();
    if (isPageTabs(widget))
        return true;
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QCheckBox*>(widget) ||
           qobject_cast<const platform::ui::TCheckDatePicker*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

// The texts of the window's boxes that no Tab may change: every memo and every text box but a
// number box's (which writes its number in its own form as it is left) and those of spin boxes.
std::map<QWidget*, QString> boxTexts(QWidget* window) {
    std::map<QWidget*, QString> texts;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            texts[memo] = memo->toPlainText();
        } else if (auto* text = qobject_cast<QTextEdit*>(widget)) {
            texts[text] = text->toHtml();
        } else if (auto* line = qobject_cast<QLineEdit*>(widget)) {
            const auto* box = qobject_cast<TXEdit*>(line);
            if (!(box && box->NumbersOnly()) && controlOf(line, window) == line)
                texts[line] = line->text();
        }
    }
    return texts;
}

class TabSweepTest : public NumberSweepTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        NumberSweepTest::SetUp();
        // A text box shows its cursor for as long as it has the focus, whatever the time.
        QApplication::setCursorFlashTime(0);
    }

    QByteArray fileBytes() {
        QFile file(home.file(QStringLiteral("db/maszyny.mdb")));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Every row of every table as SQL literals, but the history (historyAdded) and the columns
    // masked (the window's change stamps: who saved, and when).
    QStringList databaseRows(const std::set<QString>& masked) {
        QStringList rows;
        platform::db::Query tables(&db());
        tables.setSql(
            QStringLiteral("select name from sqlite_master where type = 'table' and "
                           "name not like 'sqlite%' and name <> 'HISTORIA' order by "
                           "name"));
        tables.open();
        QStringList names;
        for (; !tables.eof(); tables.next())
            names << tables.text(0);
        for (const QString& table : names) {
            platform::db::Query info(&db());
            info.setSql(QStringLiteral("pragma table_info(%1)").arg(table));
            info.open();
            QStringList columns;
            for (; !info.eof(); info.next()) {
                const QString column = info.fieldByName(QStringLiteral("name")).asString();
                if (!masked.count(column.toLower()))
                    columns << QStringLiteral("quote(%1)").arg(column);
            }
            platform::db::Query row(&db());
            row.setSql(QStringLiteral("select %1 from %2 order by rowid")
                           .arg(columns.join(QStringLiteral(" || '|' || ")), table));
            row.open();
            for (; !row.eof(); row.next())
                rows << table + QLatin1Char(':') + row.text(0);
        }
        return rows;
    }
    // The history rows added after the row after, without their key and moment.
    QStringList historyAdded(const QString& after) {
        QStringList rows;
        platform::db::Query added(&db());
        added.setSql(QStringLiteral("select modul || '|' || akcja || '|' || kod || '|' || fk_uzt "
                                    "|| '|' || rec_id from historia where id > %1 order by id")
                         .arg(after.isEmpty() ? QStringLiteral("0") : after));
        added.open();
        for (; !added.eof(); added.next())
            rows << added.text(0);
        return rows;
    }

    // The pages of the window, each to be shown in turn: every page of every stack of pages (a
    // page control's, the window's own).
    static std::vector<QWidget*> pages(QWidget* window) {
        std::vector<QWidget*> found;
        for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
            for (int i = 0; i < stack->count(); ++i)
                found.push_back(stack->widget(i));
        }
        return found;
    }

    // One round of Tab (forward) or Shift+Tab from the focus where it is, until the focus comes
    // back to a control it stood at: the controls it stood at, in turn. Each stop is checked as
    // the focus leaves it: it showed the focus (it looked otherwise with it than without it),
    // the key moved the focus on, typed nothing into a box and asked nothing.
    std::vector<QWidget*> round(QDialog* window, bool forward, QStringList& faults) {
        std::vector<QWidget*> stops;
        for (int step = 0; step < 400; ++step) {
            QWidget* from = QApplication::focusWidget();
            if (!from || !window->isAncestorOf(from)) {
                faults << QStringLiteral("the focus left the window after ") +
                              (stops.empty() ? QStringLiteral("the start")
                                             : described(stops.back()));
                break;
            }
            if (std::find(stops.begin(), stops.end(), from) != stops.end()) {
                if (from != stops.front())
                    faults << QStringLiteral("Tab never comes back to ") + described(stops.front());
                break;
            }
            stops.push_back(from);
            if (!isControl(from))
                faults << QStringLiteral("a stop on ") + described(from) +
                              QStringLiteral(", which is no control (a container)");
            for (const auto& [skipped, reason] : skippedByTab()) {
                if (QLatin1String(skipped.first.c_str()) == QLatin1String(GetParam()) &&
                    from->objectName() == QLatin1String(skipped.second.c_str()))
                    faults << QStringLiteral("Tab stops at ") + described(from) +
                                  QStringLiteral(", which its Part says it skips: ") +
                                  QLatin1String(reason);
            }
            QWidget* shows = shownBy(from, window);
            const QImage focused = shows->grab().toImage();
            // The focus is seen where the clerk looks: the stop lies inside the window and no
            // other control covers it.
            if (!onScreen(shows, window))
                faults << described(from) +
                              QStringLiteral(
                                  " has the focus out of sight (outside the window or "
                                  "under another control)");
            const std::map<QWidget*, QString> texts = boxTexts(window);
            if (forward)
                QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            else
                QTest::keyClick(window->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
            QWidget* to = QApplication::focusWidget();
            for (const auto& [box, text] : boxTexts(window)) {
                const auto before = texts.find(box);
                if (before != texts.end() && before->second != text)
                    faults << (forward ? QStringLiteral("Tab") : QStringLiteral("Shift+Tab")) +
                                  QStringLiteral(" typed into ") + described(box);
            }
            if (!alerts.empty())
                faults << QStringLiteral("Tab from ") + described(from) +
                              QStringLiteral(" asked: ") + alertTexts().join(QLatin1Char('|'));
            alerts.clear();
            // (A window of one control keeps it.)
            if (to == from) {
                if (stops.size() > 1)
                    faults << QStringLiteral("the focus stays at ") + described(from);
                break;
            }
            if (!visiblyDifferent(shows->grab().toImage(), focused) && !shows->isAncestorOf(to))
                faults << described(from) + QStringLiteral(" does not show its focus plainly (") +
                              QString::number(
                                  zelmtest::LargestPixelChange(shows->grab().toImage(), focused)) +
                              QLatin1Char(')');
        }
        return stops;
    }

    // Every page of the window in turn: the controls Tab must reach on it are reached forward,
    // the round backward is the same in reverse, in the order the Parts give. Answers the
    // faults found.
    QStringList tabThroughEveryPage(QDialog* window) {
        QStringList faults;
        window->activateWindow();
        QApplication::processEvents();
        // As after any Tab: the style shows the focus of a control reached by the keyboard.
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        std::vector<QPointer<QWidget>> shown{nullptr};
        for (QWidget* page : pages(window))
            shown.emplace_back(page);
        int rounds = 0;
        for (const QPointer<QWidget>& page : shown) {
            if (rounds > 0 && !page)
                continue;
            if (page) {
                showPageOf(page, window);
                QApplication::processEvents();
            }
            // The controls Tab must reach on the pages shown now.
            std::vector<QWidget*> reach;
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (!widget->isVisibleTo(window) || !widget->isEnabled() || !mustReach(widget) ||
                    controlOf(widget, window) != widget ||
                    skippedByTab().count({GetParam(), widget->objectName().toStdString()}))
                    continue;
                reach.push_back(widget);
            }
            if (reach.empty())
                continue;
            ++rounds;
            const QString where =
                page ? QStringLiteral(" (page ") + described(page) + QStringLiteral(")")
                     : QString();
            // The rounds start where the window has the focus (as it opened, or as its page
            // was shown), else at the stop the first Tab gives: no control gets it otherwise.
            QStringList found;
            if (!window->isAncestorOf(QApplication::focusWidget()))
                QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
            const std::vector<QWidget*> forward = round(window, true, found);
            const std::vector<QWidget*> backward = round(window, false, found);
            std::set<QWidget*> reached;
            for (QWidget* stop : forward)
                reached.insert(controlOf(stop, window));
            for (QWidget* control : reach) {
                if (!reached.count(control))
                    found << QStringLiteral("Tab does not reach ") + described(control);
            }
            std::vector<QWidget*> expectedBack;
            if (!forward.empty()) {
                expectedBack.push_back(forward.front());
                expectedBack.insert(expectedBack.end(), forward.rbegin(), forward.rend() - 1);
            }
            if (backward != expectedBack)
                found << QStringLiteral("Shift+Tab does not go back the way Tab came");
            // The order the Parts give: their controls come in it, from the first of them.
            const auto given = givenOrders().find(GetParam());
            if (given != givenOrders().end() && !page) {
                QStringList order;
                for (QWidget* stop : forward) {
                    QWidget* control = controlOf(stop, window);
                    for (const char* name : given->second) {
                        if (control->objectName() == QLatin1String(name) &&
                            !order.contains(control->objectName()))
                            order << control->objectName();
                    }
                }
                QStringList expected;
                for (const char* name : given->second)
                    expected << QLatin1String(name);
                const int first = order.indexOf(expected.front());
                if (first > 0)
                    order = order.mid(first) + order.mid(0, first);
                if (order != expected)
                    found << QStringLiteral("Tab goes ") + order.join(QStringLiteral(", ")) +
                                 QStringLiteral(", not ") + expected.join(QStringLiteral(", "));
            }
            for (const QString& fault : found)
                faults << fault + where;
        }
        if (rounds == 0)
            faults << QStringLiteral("no control to reach");
        faults.removeDuplicates();
        return faults;
    }

    // What "Zatwierdź" wrote and asked, with or without the Tab round before it.
    struct Outcome {
        bool opened = false;
        bool unchanged = false;
        QStringList asked;
        QStringList rows;
        QStringList history;
        QStringList faults;
    };
    Outcome confirm(const Swept& window, const QString& id, bool tab) {
        Outcome outcome;
        const bool confirms = !addsAtConfirmation().count(window.name);
        std::set<QString> masked;
        const auto rules = ownRules().find(window.name);
        if (rules != ownRules().end()) {
            for (const OwnRule& rule : rules->second) {
                if (rule.reason == kStamp)
                    masked.insert(QLatin1String(rule.column));
            }
        }
        const QString lastHistory = one(QStringLiteral("select max(id) from historia"));
        const QByteArray before = fileBytes();
        alerts.clear();
        dialogs.next([&](QDialog* dialog) {
            outcome.opened = true;
            if (tab) {
                const std::map<QWidget*, QString> memos = boxTexts(dialog);
                const QByteArray opened = fileBytes();
                outcome.faults = tabThroughEveryPage(dialog);
                for (const auto& [box, text] : boxTexts(dialog)) {
                    const auto was = memos.find(box);
                    if ((qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box)) &&
                        was != memos.end() && was->second != text)
                        outcome.faults << described(box) + QStringLiteral(" changed");
                }
                if (fileBytes() != opened)
                    outcome.faults << QStringLiteral("the Tab rounds wrote to the database");
            }
            alerts.clear();
            QAbstractButton* ok = confirmButton(dialog);
            if (!ok)
                outcome.faults << QStringLiteral("no \"Zatwierdź\"");
            else if (confirms)
                ok->click();
            outcome.asked = alertTexts();
            if (dialog->isVisible())
                cancel(dialog);
        });
        window.open(id);
        outcome.unchanged = fileBytes() == before;
        outcome.rows = databaseRows(masked);
        outcome.history = historyAdded(lastHistory);
        return outcome;
    }
};

// Tab and Shift+Tab through every page of the window, and "Zatwierdź" after them.
TEST_P(TabSweepTest, TabMovesOnThroughEveryControlAndWritesNothing) {
    const std::optional<Swept> found = sweptEditor(GetParam());
    ASSERT_TRUE(found);
    const QString id = found->make();
    const bool confirms = !addsAtConfirmation().count(GetParam());
    // "Zatwierdź" alone first, twice: what it writes by the window's own rule is written before
    // the Tab round's is compared with it (a save of a record as saved may still write what the
    // first one did not: a return's calendar event approved, a notification's day).
    if (confirms)
        confirm(*found, id, false);
    const Outcome alone = confirms ? confirm(*found, id, false) : Outcome();
    const Outcome tabbed = confirm(*found, id, true);
    ASSERT_TRUE(tabbed.opened);
    EXPECT_TRUE(tabbed.faults.isEmpty()) << tabbed.faults.join(QLatin1Char('\n')).toStdString();
    if (!confirms)
        return;
    EXPECT_EQ(tabbed.asked, alone.asked);
    EXPECT_EQ(tabbed.history, alone.history);
    // Where "Zatwierdź" alone wrote nothing, the file is as it was byte for byte; elsewhere it
    // holds what "Zatwierdź" alone wrote, but for the moment of the change stamps.
    if (alone.unchanged)
        EXPECT_TRUE(tabbed.unchanged) << "the file changed";
    for (qsizetype i = 0; i < std::max(alone.rows.size(), tabbed.rows.size()); ++i) {
        if (alone.rows.value(i) != tabbed.rows.value(i)) {
            ADD_FAILURE() << "alone:  " << alone.rows.value(i).toStdString()
                          << "\nTabbed: " << tabbed.rows.value(i).toStdString();
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, TabSweepTest, ::testing::ValuesIn(kSwept),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(RecordEditors, TabSweepTest, ::testing::ValuesIn(kFromTheRegistry),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(Dialogs, TabSweepTest, ::testing::ValuesIn(kTabSwept),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Every dialog class of the source is swept above or a stated exception.
TEST(TabSweepListTest, EveryDialogOfTheSourceIsSweptOrAStatedException) {
    const SourceClasses classes(sourceFiles(QStringLiteral(ZELM_SOURCE_DIR)));
    std::set<std::string> dialogs;
    for (const auto& [name, path] : classes.declaredIn) {
        if (classes.derives(name, {QStringLiteral("QDialog")}))
            dialogs.insert(name);
    }
    ASSERT_GT(dialogs.size(), 100u);
    std::set<std::string> listed(std::begin(kSwept), std::end(kSwept));
    listed.insert(std::begin(kFromTheRegistry), std::end(kFromTheRegistry));
    listed.insert(std::begin(kTabSwept), std::end(kTabSwept));
    for (const auto& entry : notSwept())
        listed.insert(entry.first);
    QStringList missing, stale;
    for (const std::string& name : dialogs) {
        if (!listed.count(name))
            missing << QString::fromStdString(name);
    }
    for (const std::string& name : listed) {
        if (!dialogs.count(name))
            stale << QString::fromStdString(name);
    }
    EXPECT_TRUE(missing.isEmpty()) << "neither swept nor a stated exception: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(stale.isEmpty()) << "listed but no dialog of the source: "
                                 << stale.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
