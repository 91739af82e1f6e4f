// Every editor and card keeps a stored value nobody changed. Every column of its table, as the
// schema declares it, is stored with odd values of its type in turn (an amount 1234.567, 0.005,
// 1e20, 1e-06, none and blank; a whole number 2147483647, none and blank; a column's own values
// past its box's range or a code its combo box does not list; a key, a reference, a text or a
// date keeps a plain value); the editor, opened as the program opens it, saves every column as
// stored when the clerk changes only a text field, and again when he also passes through every
// control with Tab, but the columns whose save is a rule of their own. The list is held against
// what was compiled: every class that saves as a record editor or binds a card's columns is
// swept (its own case or one of a class derived from it); and against the source: a window class
// (whatever its base, declared in a header or in a .cpp) whose code makes a control that writes a
// number (a number box, a spin box, an editable grid) or a combo box is swept here or a stated
// exception; a spin box is always the one that keeps a stored value.
#include "app/tests/CompiledClasses.h"
#include "app/tests/SweptEditors.h"

namespace {

// Editors and cards with number boxes that are not swept, and why.
const std::map<std::string, const char*>& statedExceptions() {
    static const std::map<std::string, const char*> exceptions = {
        // Bases: their subclasses are what the program opens.
        {"StockDocumentEditor", "a base of the receipt and issue documents"},
        {"LineGroupEditor", "a base of the line group editors"},
        {"TxfrEdc", "the record editor's base"},
        // Windows whose controls write no column of a record they show.
        {"TMainForm", "the main window: its boxes search and filter"},
        {"TfmCzas", "the register's list; its hours card is swept (TfrCzasRejestr)"},
        {"TfmWdmMain", "the messages' list: its grid shows, a message's editor writes"},
        {"TfmMag", "the warehouse module: its combo boxes choose what the lists show"},
        {"TfmPrzeglady", "the inspections' list: its combo boxes filter"},
        {"TfmAnalizy", "the analyses: their combo boxes choose a chart"},
        {"TxfmAnlWkr", "a chart's base: its combo boxes choose the periods"},
        {"TxfmLstBaz", "a list's base: its combo box searches"},
        {"TXPanel", "a panel of the platform: a combo box it is given filters"},
        {"TFilterDialog", "a grid's filter: conditions, no column"},
        {"TDodajPowiadomienieForm", "adds new notifications only: shows nothing stored"},
        {"TfrMagGenRW", "makes a new internal issue from reservations: shows nothing stored"},
        {"TfmDeklaracjaZgodnosci",
         "the declarations' pages: the protocol number is an option, kept by its own rule"},
        // Dialogs whose number boxes write no number column.
        {"TfrPobierzWartosc", "asks for one value and answers it; writes nothing"},
        {"TfrKntMail", "a print's page margins, kept in the settings file"},
        {"TfrPrzegladCyklEdc", "makes new inspections from counts typed; shows no stored number"},
        // Bases whose ticks and pickers belong to the windows built on them.
        {"AccidentForm", "the accident cards' base: its subclasses are what the program opens"},
        {"ModuleFrame", "a module's base frame"},
        {"TxfmLst", "a list's base: its controls search and filter"},
        {"TxfrDialog", "a print dialog's base: its tick chooses the rows printed"},
        {"TCheckDatePicker", "a date box of the platform with its tick: a control, not a window"},
        // Lists, module frames and analyses: their ticks, options and dates filter what they
        // show; their writes add or delete the rows they list.
        {"CostConditionsPanel", "the costs' conditions: kinds and a period to sum"},
        {"TfmKoszty", "the costs' analysis: its options and dates choose what is summed"},
        {"TfmMasZestLst", "a summary of machines: its dates choose the period"},
        {"TListaMaszynForm", "a machine picker: its options choose what is listed"},
        {"TMaszynyFrame", "the machines' module: its ticks and dates filter"},
        {"TfmMasLst", "the machines' list: its tick filters"},
        {"TPowiadomieniaFrame", "the notifications' module: its ticks and options filter"},
        {"TfmKalendarz", "the calendar: its tick, options and date choose what is shown"},
        {"TPracownicyFrame", "the employees' module: its tick filters the rentals listed"},
        {"TfmKntMain", "the contractors' module: its tick filters the rentals listed"},
        {"TfmWypMain", "the rentals' module: its tick filters"},
        {"TfmCzeMagLst", "the parts' stock list: its tick filters"},
        {"TfmKntLst", "the contractors' list: its ticks filter by kind"},
        {"TfmWarLst", "the warehouse values' list: its date chooses the day"},
        {"TfmZglLst", "the repair requests' list: its tick filters"},
        // Dialogs whose ticks and pickers write no column of a stored record.
        {"TMaszynaPracownikForm", "picks a machine for an employee and answers it; writes nothing"},
        {"TfrDokMasWybierz", "picks a document's path and answers it; writes nothing"},
        {"TfrDok", "fills a document's template for a print; writes no column"},
        {"TfrNazwaRaportu", "a print's title and date, for that print only"},
        {"TfrOrientacjaPapieru", "a print's page orientation, for that print only"},
        {"TfrPrintDialog", "a print's options, for that print only"},
        {"TfrPopup", "a note: its tick is the clerk's answer whether to show it again"},
        {"TfrCoNowego",
         "the news of a version: shows no stored value; its tick is the clerk's answer whether "
         "to show them again"},
    };
    return exceptions;
}

// The window classes of the source whose code makes a control that writes a number or a pick
// (a number box, a spin box, an editable grid, a combo box), whatever their base and wherever
// they are declared, and every record editor (a class derived from TxfrEdc).
std::set<std::string> editorsOfTheSource() {
    static const QRegularExpression control(
        QStringLiteral(R"(SetNumbersOnly\(true\)|NewNumberEdit\(|amountEdit\(|TD_KWOTA|TD_ILOSC|)"
                       R"(TD_CALKOWITA|\b(?:QSpinBox|QDoubleSpinBox|StoredSpinBox)\(|)"
                       R"(NewSpinEdit\(|\bQTableWidget\(|setItemDelegate\(|)"
                       R"(\b(?:QComboBox|TXComboBox)\(|)"
                       R"(\b(?:QCheckBox|TXCheckBox|QRadioButton)\(|)"
                       R"(\b(?:TXDateTimePicker|TCheckDatePicker|QDateTimeEdit|QDateEdit)\()"));
    const std::map<QString, QString> files = sourceFiles(QStringLiteral(ZELM_SOURCE_DIR));
    const SourceClasses classes(files);
    const std::set<QString> windows = {QStringLiteral("QDialog"), QStringLiteral("QWidget"),
                                       QStringLiteral("QFrame"), QStringLiteral("QMainWindow")};
    std::set<std::string> found;
    for (const auto& [name, path] : classes.declaredIn) {
        if (classes.derives(name, {QStringLiteral("TxfrEdc")})) {
            found.insert(name);
            continue;
        }
        if (!classes.derives(name, windows))
            continue;
        for (const QString& file : classes.unit(name)) {
            const auto text = files.find(file);
            if (text != files.end() && control.match(text->second).hasMatch()) {
                found.insert(name);
                break;
            }
        }
    }
    return found;
}

// A spin box of the program is the one that keeps the value it was given as read.
TEST_F(NumberSweepTest, EverySpinBoxKeepsTheValueItWasGiven) {
    static const QRegularExpression plain(QStringLiteral(R"(new\s+Q(?:Double)?SpinBox\b)"));
    QStringList plainSpinBoxes;
    for (const auto& [path, text] : sourceFiles(QStringLiteral(ZELM_SOURCE_DIR))) {
        if (!path.startsWith(QLatin1String("platform/controls/")) && plain.match(text).hasMatch())
            plainSpinBoxes << path;
    }
    EXPECT_TRUE(plainSpinBoxes.isEmpty()) << plainSpinBoxes.join(QLatin1Char(' ')).toStdString();
}

// The editors and cards with number boxes are all swept or stated exceptions; a record editor
// with no number box at all is one too: it keeps its place by the check below.
TEST_F(NumberSweepTest, EveryEditorAndCardWithNumberBoxesIsSweptOrAStatedException) {
    std::set<std::string> listed;
    for (const Swept& swept : sweptEditors())
        listed.insert(swept.name);
    listed.insert(std::begin(kFromTheRegistry), std::end(kFromTheRegistry));
    for (const auto& entry : statedExceptions())
        listed.insert(entry.first);
    // Swept by a test of its own below.
    listed.insert("TfrCzasRejestr");
    const std::set<std::string> found = editorsOfTheSource();
    ASSERT_GT(found.size(), 40u);
    std::vector<std::string> missing, stale;
    std::set_difference(found.begin(), found.end(), listed.begin(), listed.end(),
                        std::back_inserter(missing));
    // A swept case may have no number box (a card of text boxes): the compiled editors and cards
    // are all swept (EverySweptEditorHasItsCase); a stated exception names a window of these.
    std::set<std::string> excepted;
    for (const auto& entry : statedExceptions())
        excepted.insert(entry.first);
    std::set_difference(excepted.begin(), excepted.end(), found.begin(), found.end(),
                        std::back_inserter(stale));
    EXPECT_TRUE(missing.empty()) << "neither swept nor a stated exception: "
                                 << QStringList([&] {
                                        QStringList names;
                                        for (const auto& n : missing)
                                            names << QString::fromStdString(n);
                                        return names;
                                    }())
                                        .join(QStringLiteral(", "))
                                        .toStdString();
    EXPECT_TRUE(stale.empty()) << "listed but not in the source: " << stale.size();
}

// Every class of the program that saves as a record editor (derived from TxfrEdc) or binds a
// card's columns to its controls (makes a core::CardColumns, binds it), found in what the
// compiler made of the program whatever controls the class has, has its case in the sweeps of
// the editors and cards (the two workstations', every column's and every control's, Tab's): its
// own, or that of a class derived from it that the program opens; and every case is such a
// class.
TEST_F(NumberSweepTest, EverySweptEditorHasItsCase) {
    const QString binds = QStringLiteral("core::CardColumns::bind(");
    const QString makes = QStringLiteral("core::CardColumns::CardColumns(");
    const compiledtest::CompiledClasses compiled =
        compiledtest::ReadCompiledClasses({binds, makes});
    if (!compiled.unread.isEmpty())
        GTEST_SKIP() << compiled.unread.toStdString();
    EXPECT_TRUE(compiled.failures.isEmpty())
        << compiled.failures.join(QLatin1Char('\n')).toStdString();
    const QStringList editorBase = compiled.named(QStringLiteral("TxfrEdc"));
    ASSERT_EQ(editorBase.size(), 1) << editorBase.join(QStringLiteral(", ")).toStdString();
    std::set<QString> sites;
    for (const auto& [name, bases] : compiled.bases) {
        if (compiled.derives(name, editorBase.front()))
            sites.insert(name);
    }
    const size_t editors = sites.size();
    // The functions that bind columns, each a member of its card (or of a lambda in one).
    QStringList outside;
    for (const QString& callee : {binds, makes}) {
        const auto callers = compiled.callers.find(callee);
        ASSERT_NE(callers, compiled.callers.end()) << "no call of " << callee.toStdString();
        for (const QString& function : callers->second) {
            const QString card = compiledtest::ClassOfFunction(function);
            if (card == QLatin1String("core::CardColumns"))
                continue;
            if (compiled.bases.count(card))
                sites.insert(card);
            else
                outside << function;
        }
    }
    EXPECT_TRUE(outside.isEmpty()) << "columns bound outside the member of a card: "
                                   << outside.join(QStringLiteral("; ")).toStdString();
    ASSERT_GT(editors, 40u);
    ASSERT_GT(sites.size(), editors + 15);
    std::set<QString> cases;
    for (const char* name : kSwept)
        cases.insert(QLatin1String(name));
    for (const char* name : kFromTheRegistry)
        cases.insert(QLatin1String(name));
    QStringList missing, stale;
    for (const QString& site : sites) {
        const bool covered = std::any_of(cases.begin(), cases.end(), [&](const QString& name) {
            const QStringList classes = compiled.named(name);
            return std::any_of(classes.begin(), classes.end(), [&](const QString& swept) {
                return swept == site || compiled.derives(swept, site);
            });
        });
        if (!covered)
            missing << site;
    }
    for (const QString& name : cases) {
        const QStringList classes = compiled.named(name);
        const bool site = std::any_of(classes.begin(), classes.end(), [&](const QString& swept) {
            return std::any_of(sites.begin(), sites.end(), [&](const QString& s) {
                return swept == s || compiled.derives(swept, s);
            });
        });
        if (!site)
            stale << name;
    }
    EXPECT_TRUE(missing.isEmpty()) << "saves as an editor or binds a card's columns, and no "
                                      "case of the sweeps opens it: "
                                   << missing.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(stale.isEmpty()) << "a case that is no editor or card compiled: "
                                 << stale.join(QStringLiteral(", ")).toStdString();
}

class EveryColumnSweepTest : public NumberSweepTest,
                             public ::testing::WithParamInterface<const char*> {};

// Every column of the editor's table is stored with odd values of its type in turn; after a
// save of one text field alone, and again after Tab through every control, every column holds
// what was stored, but those whose save is a rule of their own.
TEST_P(EveryColumnSweepTest, EveryColumnStoredIsSavedAsStored) {
    const std::optional<Swept> found = sweptEditor(GetParam());
    ASSERT_TRUE(found);
    const Swept& swept = *found;
    const QString id = swept.make();
    const std::vector<TableColumn> columns = tableColumns(swept);
    size_t rounds = 1;
    for (const TableColumn& column : columns)
        rounds = std::max(rounds, column.values.size());
    for (const bool tab : {false, true}) {
        for (size_t round = 0; round < rounds; ++round) {
            SCOPED_TRACE(std::string(swept.name) + (tab ? " with Tab, round " : ", round ") +
                         std::to_string(round));
            // Every column takes its round's value, the first again when it has fewer.
            QStringList assignments;
            for (const TableColumn& column : columns) {
                if (!column.values.empty())
                    assignments << column.name + QStringLiteral(" = ") +
                                       column.values.at(round % column.values.size());
            }
            // Stored as another program would store them (the sqlite3 shell): a blank stays a
            // blank in a number column, where the program's own statements would store none.
            if (!assignments.isEmpty()) {
                const QByteArray update =
                    QStringLiteral("update %1 set %2 where %3 = %4")
                        .arg(QLatin1String(swept.table), assignments.join(QStringLiteral(", ")),
                             QLatin1String(swept.key), id)
                        .toUtf8();
                ASSERT_EQ(
                    sqlite3_exec(db().handle(), update.constData(), nullptr, nullptr, nullptr),
                    SQLITE_OK)
                    << sqlite3_errmsg(db().handle());
            }
            const std::map<QString, QString> stored = storedRow(swept, columns, id);
            bool opened = false;
            bool closed = false;
            dialogs.next([&](QDialog* dialog) {
                opened = true;
                closed = changeAndConfirm(dialog, swept.other, tab);
            });
            swept.open(id);
            ASSERT_TRUE(opened);
            EXPECT_TRUE(closed) << alertTexts().join(QLatin1Char('\n')).toStdString();
            const std::map<QString, QString> saved = storedRow(swept, columns, id);
            for (const auto& [column, value] : stored) {
                if (typedByTheClerk(value, saved.at(column)))
                    continue;
                EXPECT_EQ(saved.at(column), value) << column.toStdString();
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, EveryColumnSweepTest, ::testing::ValuesIn(kSwept),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(RecordEditors, EveryColumnSweepTest, ::testing::ValuesIn(kFromTheRegistry),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

class EveryControlSweepTest : public NumberSweepTest,
                              public ::testing::WithParamInterface<const char*> {};

// The pass the other way: every field of a record editor whose control a clerk can change,
// found from the fields the editor registered, and every column a card bound to such a control
// (CardColumns), is changed once as a clerk would (a key, an arrow, a pick, a tick, a date) and
// confirmed: its column is stored as changed.
TEST_P(EveryControlSweepTest, EveryControlChangedIsStoredInItsColumn) {
    const std::optional<Swept> found = sweptEditor(GetParam());
    ASSERT_TRUE(found);
    const Swept& swept = *found;
    const QString id = swept.make();
    const std::vector<TableColumn> columns = tableColumns(swept);
    // The record holds the first of its columns' odd values, as the pass one way begins.
    QStringList assignments;
    for (const TableColumn& column : columns) {
        if (!column.values.empty())
            assignments << column.name + QStringLiteral(" = ") + column.values.front();
    }
    // Each control is changed from that same record, so that what one changed (a tick that
    // disables the dates) does not decide what the next can change.
    const auto restore = [&] {
        if (assignments.isEmpty())
            return true;
        const QByteArray update =
            QStringLiteral("update %1 set %2 where %3 = %4")
                .arg(QLatin1String(swept.table), assignments.join(QStringLiteral(", ")),
                     QLatin1String(swept.key), id)
                .toUtf8();
        return sqlite3_exec(db().handle(), update.constData(), nullptr, nullptr, nullptr) ==
               SQLITE_OK;
    };
    ASSERT_TRUE(restore());
    // Each control a clerk can change, with the columns it gives (a card's control may give
    // several: a tick that gives dates their meaning); changed as a clerk would, at least one of
    // them is stored as changed.
    SweptControls controls;
    dialogs.next([&](QDialog* dialog) {
        controls = controlsOf(dialog, swept, id);
        dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
    });
    swept.open(id);
    EXPECT_EQ(controls.className, QLatin1String(swept.name)) << "the case opens another class";
    EXPECT_TRUE(controls.unbound.isEmpty())
        << "controls bound to no column: "
        << controls.unbound.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(controls.stray.isEmpty())
        << "bound to no column of " << swept.table << ": "
        << controls.stray.join(QStringLiteral(", ")).toStdString();
    ASSERT_TRUE(controls.recordEditor || controls.card)
        << "neither a record editor's fields nor a card's bindings";
    if (const char* reason = unsweptControls(swept.name))
        GTEST_SKIP() << reason;
    ASSERT_EQ(controls.edited, id) << "the editor edits another row than the one it was opened on";
    ASSERT_FALSE(controls.fields.empty()) << "no control the clerk can change";
    const auto& fields = controls.fields;
    for (const auto& [name, given] : fields) {
        SCOPED_TRACE(given.join(QStringLiteral(", ")).toStdString() + " by " + name.toStdString());
        ASSERT_TRUE(restore());
        const std::map<QString, QString> before = storedRow(swept, columns, id);
        bool closed = false;
        dialogs.next([&, &name = name](QDialog* dialog) {
            QWidget* control = dialog->findChild<QWidget*>(name);
            showPageOf(control, dialog);
            changeAsAClerk(control);
            alerts.clear();
            dialog->findChild<QAbstractButton*>(QStringLiteral("sbOK"))->click();
            closed = !dialog->isVisible();
            if (!closed)
                dialog->findChild<QAbstractButton*>(QStringLiteral("sbAnuluj"))->click();
        });
        swept.open(id);
        EXPECT_TRUE(closed) << alertTexts().join(QLatin1Char('\n')).toStdString();
        const std::map<QString, QString> after = storedRow(swept, columns, id);
        EXPECT_TRUE(std::any_of(given.begin(), given.end(), [&](const QString& column) {
            return after.at(column) != before.at(column);
        })) << "none of its columns stored as changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Editors, EveryControlSweepTest, ::testing::ValuesIn(kSwept),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });
INSTANTIATE_TEST_SUITE_P(RecordEditors, EveryControlSweepTest,
                         ::testing::ValuesIn(kFromTheRegistry),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// The hours card keeps every stored day nobody typed: odd values, a 0 it shows as an empty
// day, two rows of one employee it shows as their sum, another employee's units; saved with
// nothing typed, after Tab through every cell, and with one day typed, which alone becomes
// one row of what was typed.
TEST_F(NumberSweepTest, TheHoursCardWritesOnlyTheDaysTheClerkTyped) {
    const QString m = machine();
    const QString other = employee();
    const std::pair<const char*, const char*> days[] = {
        {"2024-03-01", "1234.567"}, {"2024-03-02", "0.005"}, {"2024-03-03", "1e-06"},
        {"2024-03-04", "0"},        {"2024-03-05", "3"},     {"2024-03-05", "4"},
        {"2024-03-06", "1e20"},     {"2024-03-09", "2.5"}};
    for (const auto& [day, units] : days)
        insert(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                              "values (%1, 1, '%2', %3)")
                   .arg(m, QLatin1String(day), QLatin1String(units)));
    insert(QStringLiteral("insert into rejestr (id_mas_rej, id_pra_rej, data_rej, ilosc_rej) "
                          "values (%1, %2, '2024-03-02', 7.777)")
               .arg(m, other));
    const QString all = QStringLiteral(
        "select group_concat(id_rej || '|' || id_pra_rej || '|' || data_rej || '|' || "
        "quote(ilosc_rej), ';') from (select * from rejestr order by id_rej)");
    const QString stored = one(all);
    // What the clerk does in the card before "Zatwierdź".
    const std::pair<const char*, std::function<void(analyses::TfrCzasRejestr*)>> passes[] = {
        {"nothing typed", [](analyses::TfrCzasRejestr*) {}},
        {"Tab through every cell",
         [](analyses::TfrCzasRejestr* card) {
             QTableWidget* grid = card->sgRob;
             for (int row = 0; row < grid->rowCount(); ++row) {
                 for (int column = 0; column < grid->columnCount(); ++column) {
                     if (!card->CanEditCell(row, column))
                         continue;
                     grid->setCurrentCell(row, column);
                     grid->edit(grid->currentIndex());
                     QWidget* editor = grid->indexWidget(grid->currentIndex());
                     ASSERT_NE(editor, nullptr) << row << " " << column;
                     QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                     QApplication::sendEvent(editor, &tab);
                 }
             }
             tabThrough(card);
         }},
    };
    for (const auto& [name, pass] : passes) {
        SCOPED_TRACE(name);
        bool closed = false;
        dialogs.next([&, &pass = pass](QDialog* dialog) {
            auto* card = qobject_cast<analyses::TfrCzasRejestr*>(dialog);
            ASSERT_NE(card, nullptr);
            pass(card);
            card->sbOK->click();
            closed = !card->isVisible();
            if (!closed)
                card->sbAnuluj->click();
        });
        analyses::TfrCzasRejestr card(form.get());
        ASSERT_TRUE(card.OpenFor(m, QDate(2024, 3, 15)));
        platform::ui::ShowModal(&card);
        EXPECT_TRUE(closed) << card.laBlad->text().toStdString()
                            << alertTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(one(all), stored);
    }
    // Day 5 typed: one row of the employee holding what was typed; every other day as stored.
    const QString otherDays = QStringLiteral(
        "select group_concat(id_rej || '|' || quote(ilosc_rej), ';') from (select * from rejestr "
        "where data_rej <> '2024-03-05' order by id_rej)");
    const QString othersStored = one(otherDays);
    dialogs.next([](QDialog* dialog) {
        auto* card = qobject_cast<analyses::TfrCzasRejestr*>(dialog);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->CellEdited(4, 1, QStringLiteral("1234,567")));
        card->sbOK->click();
    });
    analyses::TfrCzasRejestr card(form.get());
    ASSERT_TRUE(card.OpenFor(m, QDate(2024, 3, 15)));
    platform::ui::ShowModal(&card);
    EXPECT_EQ(one(QStringLiteral("select group_concat(quote(ilosc_rej)) from rejestr where "
                                 "data_rej = '2024-03-05'")),
              QStringLiteral("1234.567"));
    EXPECT_EQ(one(otherDays), othersStored);
}

}  // namespace
