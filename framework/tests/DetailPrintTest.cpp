// A print with datasets linked to its master rows, laid out as the machine register prints:
// one page per machine, its certificates, locations and measurements under their own
// headers, and its photo.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include "core/DatabaseBusy.h"
#include "core/uLogApp.h"
#include "framework/ufrBazowyPrn.h"
#include "platform/db/BusyFailures.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "tests/support/ShellTestFixture.h"

namespace {

using platform::report::Column;
using platform::report::DetailSection;

// The master of machines, three linked details and the photo of the machine.
class MachinesTestPrint : public TfrBazowyPrn {
public:
    // The whole layout is set up here, before any row is read. Each linked query names its
    // parameter after the master's id_mas column, spelled :ID_MAS or :id_mas; the tests expect
    // rows from both spellings, so the link must not depend on case.
    MachinesTestPrint() : TfrBazowyPrn(nullptr, nullptr) {
        const double width = repMain.printableSize().width();
        // A new id_mas value starts a new page. This relies on the rows of one machine standing
        // together, which the order by in LoadById ensures.
        repMain.addGroup(QStringLiteral("id_mas")).setNewPage(true);
        auto& master = repMain.detail();
        master.text(QStringLiteral("REJESTR MASZYNY"), 0, 0, 80).bold().size(12);
        master.text(QStringLiteral("Kod maszyny:"), 0, 8, 30).right();
        master.field(QStringLiteral("kod_mas"), 32, 8, 60);
        master.text(QStringLiteral("Nazwa:"), 0, 13, 30).right();
        master.field(QStringLiteral("nazwa_mas"), 32, 13, 60);
        // The photo lives in another table, so it cannot be a field of the master row. It is found
        // through the dataset's name, which is registered only below, so the rows can be looked up
        // no earlier than printing.
        master.imageFunction(DetailImage(QStringLiteral("fdbImage"), QStringLiteral("FOTO")), 100,
                             8, 100, 50);
        // The photo's box starts at 8 and is 50 high, so it ends at 58; a height of 62 keeps the
        // first section clear of it.
        master.setHeight(62);
        // Only the image function needs these rows, so they are added as a plain query, without a
        // printed section of their own.
        AddDetailQuery(QStringLiteral("fdbImage"),
                       QStringLiteral("SELECT * FROM maszyny_foto where id_mfo = :ID_MAS"));

        // Sections print in the order they are added, and the page test looks for them in that
        // order.
        section(QStringLiteral("fdbCertyfikaty"),
                QStringLiteral("SELECT * FROM qMasCertyfikaty WHERE id_mas_cer = :id_mas"),
                QStringLiteral("CERTYFIKATY"),
                {{QStringLiteral("Numer"), QStringLiteral("numer_cer"), 30},
                 {QStringLiteral("Nazwa"), QStringLiteral("nazwa_cer"), 70}},
                width);
        section(QStringLiteral("fdbLokalizacje"),
                QStringLiteral("select * from qMasLokalizacje where id_mas_lok = :ID_MAS "
                               "order by data_od_lok"),
                QStringLiteral("LOKALIZACJE"),
                {{QStringLiteral("Stała"), QStringLiteral("stala_lok"), 10},
                 {QStringLiteral("Miejsce"), QStringLiteral("miejsce_lok"), 50},
                 {QStringLiteral("Od"), QStringLiteral("data_od_lok"), 20},
                 {QStringLiteral("Do"), QStringLiteral("data_do_lok"), 20}},
                width);
        // Machine 102 has no measurements, so this is the section that shows a header is left out
        // along with its missing rows.
        section(QStringLiteral("fdbPomiary"),
                QStringLiteral("select * from pomiary where id_mas_pom = :ID_MAS "),
                QStringLiteral("POMIARY"),
                {{QStringLiteral("Data pomiaru"), QStringLiteral("data_pom"), 25},
                 {QStringLiteral("Numer protokołu"), QStringLiteral("nr_protokolu_pom"), 25},
                 {QStringLiteral("Uwagi"), QStringLiteral("uwagi_pom"), 50}},
                width);
    }

    // The condition is pasted into the statement as it stands, so it must be a complete SQL
    // condition without an ordering of its own. The details are opened last because their
    // parameters take their values from the master rows just read.
    void LoadById(const QString& condition) override {
        core::DoSel(QStringLiteral("select * from qMasMaszyny where ") + condition +
                        QStringLiteral(" order by id_mas"),
                    &qMain);
        OpenDetails();
    }

private:
    // Title and column heads both go into the section's header, the title at 2 and the heads below
    // it at 7, so they appear or stay away together. The column widths of each section add up to
    // 100, as in 10 + 50 + 20 + 20 for the locations, and are passed on with the printable width.
    void section(const QString& name, const QString& sql, const QString& title,
                 const QList<Column>& columns, double width) {
        DetailSection& section = AddDetail(name, sql);
        section.header().text(title, 0, 2, 60).bold();
        section.addColumns(columns, width, 0, 7);
    }
};

// The 64 by 32 size is what the page test looks for in the PDF's image list; change both together.
QByteArray photo() {
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class DetailPrintTest : public shelltest::ShellTest {
protected:
    // The rows differ on purpose. Machine 101 has one row of each kind and the photo; 102 has two
    // certificates and two locations but no measurement or photo; 103 has a measurement but is
    // never selected, so its row turning up anywhere means a broken link.
    void SetUp() override {
        ShellTest::SetUp();
        auto run = [this](const QString& sql, const platform::db::Params& params = {}) {
            db().execute(sql, params);
        };
        run(
            QStringLiteral("INSERT INTO MASZYNY (id_mas, kod_mas, nazwa_mas) VALUES "
                           "(101, 'TOK-1', 'Tokarka'), (102, 'FRE-2', 'Frezarka'), "
                           "(103, 'PRA-3', 'Prasa')"));
        run(
            QStringLiteral("INSERT INTO CERTYFIKATY (id_mas_cer, numer_cer, nazwa_cer) VALUES "
                           "(101, 'C-11', 'Atest CE tokarki'), "
                           "(102, 'C-21', 'Atest CE frezarki'), "
                           "(102, 'C-22', 'Deklaracja zgodności frezarki')"));
        run(
            QStringLiteral("INSERT INTO LOKALIZACJE (id_mas_lok, stala_lok, miejsce_lok, "
                           "data_od_lok) VALUES (101, 'Tak', 'Hala A', '2023-01-02'), "
                           "(102, 'Nie', 'Hala B', '2023-05-06'), "
                           "(102, 'Tak', 'Magazyn C', '2024-02-03')"));
        run(
            QStringLiteral("INSERT INTO POMIARY (id_mas_pom, data_pom, nr_protokolu_pom, "
                           "uwagi_pom) VALUES (101, '2024-03-01', 'P/101/1', 'Izolacja dobra'), "
                           "(103, '2024-04-01', 'P/103/1', 'Prasa poza wydrukiem')"));
        // The PNG bytes are bound as a parameter, since they cannot stand in the statement's text.
        // ID_MFO holds the machine's own id, which is what the photo query compares with.
        platform::db::Params params;
        params.insert(QStringLiteral(":F"), photo());
        run(QStringLiteral("INSERT INTO MASZYNY_FOTO (ID_MFO, FOTO) VALUES (101, :F)"), params);
    }
};

TEST_F(DetailPrintTest, LinkedRowsAreReadPerMachine) {
    MachinesTestPrint print;
    print.LoadById(QStringLiteral("ID_MAS in (101,102)"));
    ASSERT_EQ(print.qMain.recordCount(), 2);
    // The machine is given by its position among the master rows, not by its id: ordered by
    // id_mas, 0 is machine 101 and 1 is machine 102.
    auto column = [&](const QString& name, int machine, const QString& field) {
        QStringList texts;
        const platform::report::ReportData rows = print.DetailRows(name, machine);
        for (int row = 0; row < rows.rowCount(); ++row)
            texts << rows.text(row, field);
        return texts;
    };
    EXPECT_EQ(column(QStringLiteral("fdbCertyfikaty"), 0, QStringLiteral("numer_cer")),
              QStringList{"C-11"});
    EXPECT_EQ(column(QStringLiteral("fdbCertyfikaty"), 1, QStringLiteral("numer_cer")),
              (QStringList{"C-21", "C-22"}));
    EXPECT_EQ(column(QStringLiteral("fdbLokalizacje"), 1, QStringLiteral("miejsce_lok")),
              (QStringList{"Hala B", "Magazyn C"}));
    EXPECT_EQ(column(QStringLiteral("fdbPomiary"), 0, QStringLiteral("nr_protokolu_pom")),
              QStringList{"P/101/1"});
    EXPECT_TRUE(
        column(QStringLiteral("fdbPomiary"), 1, QStringLiteral("nr_protokolu_pom")).isEmpty());
    EXPECT_EQ(print.DetailRows(QStringLiteral("fdbImage"), 0).rowCount(), 1);
    EXPECT_EQ(print.DetailRows(QStringLiteral("fdbImage"), 1).rowCount(), 0);
    // An unknown dataset name gives an empty result, and the check below confirms that no message
    // was raised for it either.
    EXPECT_EQ(print.DetailRows(QStringLiteral("brak"), 0).rowCount(), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DetailPrintTest, EachMachineGetsAPageWithItsOwnSectionsAndPhoto) {
    MachinesTestPrint print;
    print.LoadById(QStringLiteral("ID_MAS in (101,102)"));
    const QString pdf = home.file(QStringLiteral("maszyny.pdf"));
    print.SavePdf(pdf);
    const QStringList pages = reporttest::pdfPages(pdf);
    // This must stop the test on a wrong count, as the loop below reads pages 0 and 1 without
    // checking.
    ASSERT_EQ(pages.size(), 2);

    // Each page: its machine, then each section's title followed by its column heads and
    // only that machine's rows, in the sections' order.
    struct Expected {
        QString code;
        // Each is searched for after the end of the one before, so a section printed out of order
        // fails.
        QStringList lines;  // in order
        // These are searched for on the whole page, wherever they stand.
        QStringList absent;
    };
    const Expected expected[] = {
        {"TOK-1",
         {"REJESTR MASZYNY", "TOK-1", "CERTYFIKATY", "Numer", "C-11 Atest CE tokarki",
          "LOKALIZACJE", "Stała", "Tak Hala A 2023-01-02", "POMIARY", "Data pomiaru",
          "2024-03-01 P/101/1 Izolacja dobra"},
         {"FRE-2", "C-21", "Hala B", "P/103/1"}},
        {"FRE-2",
         {"REJESTR MASZYNY", "FRE-2", "CERTYFIKATY", "C-21 Atest CE frezarki",
          "C-22 Deklaracja zgodności frezarki", "LOKALIZACJE", "Nie Hala B 2023-05-06",
          "Tak Magazyn C 2024-02-03"},
         // No measurements: no empty section.
         {"TOK-1", "C-11", "Hala A", "POMIARY", "P/101/1"}},
    };
    for (int p = 0; p < 2; ++p) {
        // Line breaks and runs of spaces become single spaces, so a table row spread over columns
        // reads as one string, such as "C-11 Atest CE tokarki".
        const QString text = pages[p].simplified();
        int at = 0;
        for (const QString& line : expected[p].lines) {
            const int found = text.indexOf(line, at);
            EXPECT_GE(found, 0) << "page " << p + 1 << ": " << line.toStdString() << " after "
                                << text.mid(at).toStdString();
            // The position moves only past a line that was found. A title of 15 characters found
            // at 0 makes the next search start at 15; a missing line leaves the position alone, so
            // the lines after it are still checked.
            if (found >= 0)
                at = found + line.size();
        }
        for (const QString& absent : expected[p].absent)
            EXPECT_FALSE(text.contains(absent)) << "page " << p + 1 << ": " << absent.toStdString();
    }

    // The photo of the first machine, and only that one.
    QProcess images;
    // pdfimages is an external program and must be installed; if it cannot be started, the wait
    // below returns false and the test stops there.
    images.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_TRUE(images.waitForFinished(30000));
    const QStringList lines =
        QString::fromUtf8(images.readAllStandardOutput()).split(QLatin1Char('\n'));
    QList<int> imagePages;
    // A listed row begins with page, number, type, width and height. Only the page is captured,
    // and the fixed type and size pass over the heading lines and other kinds of entry.
    static const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+image\\s+64\\s+32"));
    for (const QString& line : lines) {
        const auto match = row.match(line);
        if (match.hasMatch())
            imagePages << match.captured(1).toInt();
    }
    EXPECT_EQ(imagePages, QList<int>{1}) << lines.join(QLatin1Char('\n')).toStdString();
}

// The broken detail is added after the constructor's own, and the print is loaded with two
// machines. One message in all shows that the failure is not repeated for each machine.
TEST_F(DetailPrintTest, AFailingDetailIsReportedOnceAndTheRestPrints) {
    MachinesTestPrint print;
    print.AddDetail(QStringLiteral("fdbBrak"),
                    QStringLiteral("select * from brak_tabeli where id = :ID_MAS"));
    print.LoadById(QStringLiteral("ID_MAS in (101,102)"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("brak_tabeli")));
    EXPECT_EQ(print.DetailRows(QStringLiteral("fdbCertyfikaty"), 1).rowCount(), 2);
    // Prepare lays the pages out without writing a file, which is enough to count one page for
    // each machine.
    const platform::report::Document document = print.Prepare();
    EXPECT_EQ(document.pageCount(), 2);
}

// A print whose rows could not be read (another program holding the database) shows no
// empty preview and writes no file: the read told the cause; read again once the lock is
// gone, it is written.
TEST_F(DetailPrintTest, APrintWhoseReadFailedIsNeitherShownNorWritten) {
    platform::db::Connection other;
    // A second connection to the fixture's database file plays the other program. Its exclusive
    // transaction keeps even readers out until it is closed.
    other.open(home.file(QStringLiteral("db/maszyny.mdb")));
    other.executeScript(QStringLiteral("BEGIN EXCLUSIVE"));
    // A short timeout keeps the test quick, and forgetting any earlier wait makes the read below
    // start as a fresh action.
    db().setBusyTimeout(200);
    platform::db::forgetBusyWait();
    const QString pdf = home.file(QStringLiteral("maszyny.pdf"));
    {
        MachinesTestPrint print;
        print.LoadById(QStringLiteral("ID_MAS in (101,102)"));
        EXPECT_TRUE(print.ReadFailed());
        EXPECT_FALSE(print.SavePdf(pdf));
        print.ShowReport();  // a preview would be an unexpected dialog
    }
    other.close();
    EXPECT_FALSE(QFile::exists(pdf));
    // One sentence for three calls: the load told the cause, while the refused save and preview
    // added nothing of their own.
    EXPECT_EQ(alertTexts(), QStringList{core::DatabaseBusyMessage});

    platform::db::forgetBusyWait();
    // A new print is loaded, since the earlier one was read under the lock and holds no usable
    // rows.
    MachinesTestPrint print;
    print.LoadById(QStringLiteral("ID_MAS in (101,102)"));
    EXPECT_TRUE(print.SavePdf(pdf));
    EXPECT_EQ(reporttest::pdfPages(pdf).size(), 2);
}

}  // namespace
