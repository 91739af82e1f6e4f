// Every site of the program that takes a next number from a stored one (a running number of a
// document, a request, a protocol, a key the program numbers itself, the count of runs): a
// number stored in another numeric form than a whole number's digits ("150000.0", a fraction
// where the column keeps one) goes on from that number, never back and never as a fraction.
// Each site is tried through the program's own routine; what was compiled is held to the
// table, so that a new reader of a stored counter (core::ReadStoredCounter) without a case of
// its own fails.
#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <functional>
#include <map>

#include "app/tests/CompiledProgram.h"
#include "core/DomainRules.h"
#include "documents/ufmDeklaracjaZgodnosci.h"
#include "inspections/ufmLKOcenaMas.h"
#include "platform/controls/StoredSpinBox.h"
#include "repairs/ZgloszenieRecord.h"
#include "tests/support/FindChild.h"
#include "tests/support/ShellTestFixture.h"
#include "warehouse/uLogMag.h"

namespace {

class CounterSitesTest : public shelltest::ShellTest {
public:
    using ShellTest::dialogs;
    using ShellTest::form;
    using ShellTest::home;
    using ShellTest::makeForm;
    using ShellTest::option;
    using ShellTest::setOption;
    void exec(const QString& sql) { db().execute(sql); }

    // No stored number of any site but the one a case stores.
    void clearCounters() {
        for (const char* table :
             {"ZGLOSZENIE", "PZ", "WZ", "ZAMOWIENIA", "CZESCI", "LISTY_KONTROLNE"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
        setOption("ilosc_uruchomien", "0");
        setOption("nr_pot", "1");
    }
};

// A document numbered in its month: a row of table in March 2024 with the running number.
struct Numbered {
    const char* table;
    const char* number;
    const char* date;
    const char* kind;
    const char* prefix;
};

const QDateTime kMarch(QDate(2024, 3, 5), QTime());

QString NextDocumentNumber(const char* prefix) {
    QString number, sequence;
    warehouse::GetNextDocumentNumber(number, sequence, QString::fromLatin1(prefix), QString(),
                                     kMarch);
    return sequence;
}

// One counter site: the object file that holds it, how the number is stored, and how the
// program takes the next one. whole is what "150000.0" gives; fraction what "150000.5" gives,
// null where the column keeps no fraction (a key: SQLite keeps it whole).
struct CounterSite {
    const char* name;
    const char* object;
    std::function<void(CounterSitesTest&, const QString&)> store;
    std::function<QString(CounterSitesTest&)> next;
    const char* whole;
    const char* fraction;
};

std::vector<CounterSite> Sites() {
    std::vector<CounterSite> sites = {
        {"the count of runs, at the start-up", "libzelm_core.a(MainFormUnit.cpp.o)",
         [](CounterSitesTest& t, const QString& v) { t.setOption("ilosc_uruchomien", v); },
         [](CounterSitesTest& t) {
             t.makeForm();
             t.form->show();
             t.dialogs.next([](QDialog* dialog) {
                 zelmtest::child<QAbstractButton>(dialog, "sbAnuluj")->click();
             });
             t.form->FormShow();
             return t.option("ilosc_uruchomien");
         },
         "150001", "150002"},
        // The option holds the number the next protocol takes.
        {"the protocol of technical acceptance",
         "libzelm_documents.a(ufmDeklaracjaZgodnosci.cpp.o)",
         [](CounterSitesTest& t, const QString& v) {
             t.setOption("nr_pot", v);
             // The shipped templates and texts the window loads.
             for (const QString name : {"tpl/dok1.rtf", "tpl/dok2.rtf", "tpl/dok3.rtf",
                                        "tekst01.html", "tekst02.html"}) {
                 QDir().mkpath(QFileInfo(t.home.file("data/" + name)).absolutePath());
                 QFile::copy(QStringLiteral(ZELM_SOURCE_DIR "/data/") + name,
                             t.home.file("data/" + name));
             }
         },
         [](CounterSitesTest&) {
             documents::TfmDeklaracjaZgodnosci frame(nullptr);
             frame.pcUzytkownicyMaszyn->setCurrentWidget(frame.tsOdbiorTechniczny);
             return frame.cseNrProtokolu->valueToSave();
         },
         "150000", "150001"},
        {"a request's number", "libzelm_repairs_data.a(ZgloszenieRecord.cpp.o)",
         [](CounterSitesTest& t, const QString& v) {
             t.exec("INSERT INTO ZGLOSZENIE (NR_ZGLOSZENIA_ZGL) VALUES ('" + v + "')");
         },
         [](CounterSitesTest&) { return repairs::NextRequestNumber(); }, "150001", "150002"},
        {"a key the program numbers: PZ", "libzelm_core_data.a(DomainRules.cpp.o)",
         [](CounterSitesTest& t, const QString& v) {
             t.exec("INSERT INTO PZ (ID_PZ) VALUES ('" + v + "')");
         },
         [](CounterSitesTest&) { return core::GetNextNumber("id_pz", "PZ"); }, "150001", nullptr},
        {"the largest value plus one: PZ's numbers", "libzelm_warehouse_data.a(uLogMag.cpp.o)",
         [](CounterSitesTest& t, const QString& v) {
             t.exec("INSERT INTO PZ (NUMER) VALUES ('" + v + "')");
         },
         [](CounterSitesTest&) { return warehouse::GetNextFieldValue("PZ", "numer"); }, "150001",
         "150002"},
        {"a part's numeric code", "libzelm_warehouse_data.a(uLogMag.cpp.o)",
         [](CounterSitesTest& t, const QString& v) {
             // A code is text: a number in it is written as the system writes one.
             t.exec("INSERT INTO CZESCI (NAZWA_CZE, KOD_CZE) VALUES ('Tuleja', '" +
                    QString(v).replace(QLatin1Char('.'), QLatin1Char(',')) + "')");
         },
         [](CounterSitesTest&) { return warehouse::GetNextPartCode(); }, "150001", "150001"},
        {"a control card question's key", "libzelm_inspections.a(ufmLKOcenaMas.cpp.o)",
         [](CounterSitesTest& t, const QString& v) {
             t.exec("INSERT INTO LISTY_KONTROLNE (ID, LP, RODZAJ) VALUES ('" + v + "', 1, 4)");
         },
         [](CounterSitesTest&) { return inspections::NextControlCardQuestion().id; }, "150001",
         nullptr},
        {"a control card question's position", "libzelm_inspections.a(ufmLKOcenaMas.cpp.o)",
         [](CounterSitesTest& t, const QString& v) {
             t.exec("INSERT INTO LISTY_KONTROLNE (ID, LP, RODZAJ) VALUES (1, '" + v + "', 4)");
         },
         [](CounterSitesTest&) { return inspections::NextControlCardQuestion().lp; }, "150001",
         "150002"},
    };
    // The running numbers of the warehouse documents, each kind in its month.
    const Numbered numbered[] = {
        {"ZAMOWIENIA", "NUMER", "DATA_ZAM", nullptr, "ZAM"},
        {"PZ", "NUMER", "DATA_PZ", "PZ", "PZ"},
        {"PZ", "NUMER", "DATA_PZ", "MM+", "MM+"},
        {"WZ", "NUMER", "DATA_WZ", "RW", "RW"},
        {"WZ", "NUMER", "DATA_WZ", "WZ", "WZ"},
        {"WZ", "NUMER", "DATA_WZ", "MM-", "MM-"},
    };
    for (const Numbered& n : numbered) {
        sites.push_back(
            {n.prefix, "libzelm_warehouse_data.a(uLogMag.cpp.o)",
             [n](CounterSitesTest& t, const QString& v) {
                 const QString table = QString::fromLatin1(n.table);
                 const QString kind = n.kind ? QStringLiteral(", TYP_") + table : QString();
                 const QString kindValue =
                     n.kind ? QStringLiteral(", '") + QLatin1String(n.kind) + QLatin1Char('\'')
                            : QString();
                 t.exec(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                        QLatin1String(n.number) + QStringLiteral(", ") + QLatin1String(n.date) +
                        kind + QStringLiteral(") VALUES ('") + v +
                        QStringLiteral("', '2024-03-20'") + kindValue + QLatin1Char(')'));
             },
             [n](CounterSitesTest&) { return NextDocumentNumber(n.prefix); }, "150001", "150002"});
    }
    return sites;
}

TEST_F(CounterSitesTest, ANumberStoredInAnyNumericFormGoesOnFromIt) {
    for (const CounterSite& site : Sites()) {
        for (const auto& [stored, expected] :
             {std::pair{"150000.0", site.whole}, std::pair{"150000.5", site.fraction}}) {
            if (!expected)
                continue;
            SCOPED_TRACE(std::string(site.name) + ", stored " + stored);
            clearCounters();
            alerts.clear();
            errorBoxes.clear();
            site.store(*this, QString::fromLatin1(stored));
            EXPECT_EQ(site.next(*this), QString::fromLatin1(expected));
            EXPECT_EQ(alertTexts(), QStringList());
            EXPECT_TRUE(errorBoxes.empty());
        }
    }
}

// The objects of the program that read a stored counter (core::ReadStoredCounter undefined in
// them, nm --undefined-only) are sites of the table above: a new one needs its case. The object
// that defines the reader holds nothing else, so that no reader hides where the call is no
// undefined symbol.
TEST(CounterSitesCompiledTest, EveryReaderOfAStoredCounterIsASiteOfTheTable) {
    if (const QString missing = compiledtest::MissingTool(compiledtest::kNm); !missing.isEmpty())
        GTEST_SKIP() << missing.toStdString();
    static const QString reader = QStringLiteral("core::ReadStoredCounter(");
    struct Callers {
        QString file;
        QString object;
        QStringList found;
        // Where the reader is defined, and every other function defined there.
        QStringList definers;
        std::map<QString, QStringList> definedBeside;
        void end() {}
        QString where() const {
            return file + QLatin1Char('(') + (object.isEmpty() ? file : object) + QLatin1Char(')');
        }
        void line(const QByteArray& text) {
            if (const QString opened = compiledtest::ObjectOpened(text); !opened.isEmpty()) {
                object = opened;
                return;
            }
            const compiledtest::Symbol symbol = compiledtest::ReadSymbol(text);
            if (symbol.name.isEmpty())
                return;
            if (symbol.type == QLatin1Char('U')) {
                if (symbol.name.startsWith(reader))
                    found << where();
            } else if (symbol.name.startsWith(reader)) {
                // Its parts ("[clone .cold]") are the reader too.
                if (!definers.contains(where()))
                    definers << where();
            } else if (symbol.type.toLower() == QLatin1Char('t') &&
                       !compiledtest::IsSanitizerRegistration(symbol.name)) {
                definedBeside[where()] << symbol.name;
            }
        }
    };
    const auto reads = compiledtest::ReadProgramFiles<Callers>(QString::fromUtf8(compiledtest::kNm),
                                                               {QStringLiteral("-C")});
    QSet<QString> callers;
    QStringList definers;
    std::map<QString, QStringList> definedBeside;
    for (const auto& read : reads) {
        EXPECT_TRUE(read.failure.isEmpty())
            << read.file.toStdString() << ": " << read.failure.toStdString();
        // A library that gave no symbol was not read.
        if (read.file.endsWith(QLatin1String(".a"))) {
            EXPECT_GT(read.lines, 0) << read.file.toStdString();
        }
        callers.unite(QSet<QString>(read.reader.found.cbegin(), read.reader.found.cend()));
        definers << read.reader.definers;
        definedBeside.insert(read.reader.definedBeside.cbegin(), read.reader.definedBeside.cend());
    }
    // The reader is defined once, in an object of its own.
    ASSERT_EQ(definers.size(), 1) << definers.join(QLatin1Char('\n')).toStdString();
    const QStringList beside = definedBeside[definers.first()];
    EXPECT_TRUE(beside.isEmpty())
        << definers.first().toStdString()
        << " defines functions beside core::ReadStoredCounter: a reader there calls it unseen: "
        << beside.join(QStringLiteral(", ")).toStdString();
    // The program reads stored counters: a scan that finds none read nothing.
    EXPECT_GE(callers.size(), 4);
    QSet<QString> tried;
    for (const CounterSite& site : Sites())
        tried.insert(QString::fromLatin1(site.object));
    for (const QString& caller : callers)
        EXPECT_TRUE(tried.contains(caller))
            << caller.toStdString() << " reads a stored counter and has no case in the table";
}

}  // namespace
