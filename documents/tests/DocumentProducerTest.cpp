/*
 * Checks how a template becomes a document. ProduceDocument finds the tags in the text and puts in
 * place of each what a callback returns; DataTagSql builds the statement for data tags, and
 * TDocumentProducer's FirstPassTag answers tags from the database and the ini file while
 * collecting the fields to be filled in. The scanner tests use plain functions, whereas the
 * DocumentProducerTest fixture adds an employee record and a company name. The last test covers
 * the sort order of document trees.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "core/uConst.h"
#include "documents/uDocTree.h"
#include "documents/uDocumentProducer.h"
#include "platform/clock/ProgramClock.h"
#include "platform/db/SystemFormats.h"
#include "tests/support/FreshDatabaseTest.h"

namespace documents {
namespace {

// Every tag of text with its parameters, as "NAME[a=b|c=d]".
QString scanned(const QString& text) {
    return ProduceDocument(text, [](const QString& name, const TagParams& params) {
        QStringList pairs;
        for (const auto& param : params)
            pairs << param.first + QLatin1Char('=') + param.second;
        return name + QLatin1Char('[') + pairs.join(QLatin1Char('|')) + QLatin1Char(']');
    });
}

TEST(TemplateScanner, SplitsTagsAndCopiesTheRest) {
    // Quotes round a value are removed and let it contain blanks. A line break separates
    // parameters as a blank does. In "<# x" no name follows the mark directly, so the text is
    // copied through unchanged, and so is the lone "<".
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"a<#PRACOWNICY id=id_pra pole=nazwisko_pra>b",
         "aPRACOWNICY[id=id_pra|pole=nazwisko_pra]b"},
        {"<#X pole=\"imie_pra\">", "X[pole=imie_pra]"},
        {"<#ITEMSECTION ControlName=\"Data wypadku\" ControlType=2>",
         "ITEMSECTION[ControlName=Data wypadku|ControlType=2]"},
        {"<#X id=id_pra\r\n  pole=nazwisko_pra>", "X[id=id_pra|pole=nazwisko_pra]"},
        {"<p>1 < 2 <# x</p>", "<p>1 < 2 <# x</p>"},
        {"<#A>-<#B x=1>", "A[]-B[x=1]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(scanned(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(TemplateScanner, DataTagStatements) {
    // Two parameters read one column of the tag's own table: pole is the column, id the key
    // compared with the record.
    const TagParams two{{"id", "id_pra"}, {"pole", "nazwisko_pra"}};
    EXPECT_EQ(DataTagSql(two, "PRACOWNICY", "7"),
              "SELECT nazwisko_pra AS POLE FROM PRACOWNICY WHERE id_pra = 7");
    // Five parameters join a second table. The tag's table MASZYNY is matched through fkid to the
    // column pole3 of the table pole2, and the record number is compared with id in that second
    // table, not in MASZYNY.
    const TagParams five{{"pole", "nazwa_mas"},
                         {"pole2", "ZGLOSZENIE"},
                         {"pole3", "id_mas_zgl"},
                         {"id", "id_zgl"},
                         {"fkid", "id_mas"}};
    EXPECT_EQ(DataTagSql(five, "MASZYNY", "3"),
              "SELECT MASZYNY.nazwa_mas FROM MASZYNY, ZGLOSZENIE WHERE MASZYNY.id_mas = "
              "ZGLOSZENIE.id_mas_zgl AND ZGLOSZENIE.id_zgl = 3");
    // Three parameters, a name that is no identifier, an id that is no integer: nothing.
    EXPECT_EQ(DataTagSql({{"id", "a"}, {"pole", "b"}, {"x", "c"}}, "T", "1"), "");
    EXPECT_EQ(DataTagSql({{"id", "id_pra"}, {"pole", "x FROM pracownicy; DROP TABLE t --"}},
                         "PRACOWNICY", "1"),
              "");
    EXPECT_EQ(DataTagSql(two, "PRACOWNICY", "1 OR 1=1"), "");
    // The table name comes from the tag itself and goes into the statement as text, so it is held
    // to the same identifier rule as the columns.
    EXPECT_EQ(DataTagSql(two, "PRA COWNICY", "1"), "");
}

TEST(TemplateScanner, ParameterNames) {
    const TagParams params{{"Pole", "x"}};
    // ParamValue ignores the case of a name while HasParam does not. Code that asks HasParam
    // before reading a value can therefore miss a parameter that ParamValue would find.
    EXPECT_EQ(TDocumentProducer::ParamValue(params, "pole"), "x");
    EXPECT_FALSE(TDocumentProducer::HasParam(params, "pole"));
    EXPECT_TRUE(TDocumentProducer::HasParam(params, "Pole"));
    // The whole name has to match: "TABLES" starts with a reserved word but is an ordinary tag.
    EXPECT_TRUE(IsReservedTag("table"));
    EXPECT_FALSE(IsReservedTag("TABLES"));
}

TEST(TemplateScanner, OutputDeclaresUtf8) {
    // A charset that is already declared is replaced in place. Without a declaration a meta
    // element is added at the end of the head. The bytes are UTF-8 in both cases, so the old
    // windows-1250 label would garble the "ą".
    EXPECT_EQ(QString::fromUtf8(DocumentBytes(
                  "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                  "charset=windows-1250\"></head>ą</html>")),
              "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
              "charset=utf-8\"></head>ą</html>");
    EXPECT_EQ(QString::fromUtf8(DocumentBytes("<html><head></head></html>")),
              "<html><head><meta charset=\"utf-8\"></head></html>");
}

// Gives the tests a fresh database with one employee, and an ini file with a company name for
// fields that take their default from there.
class DocumentProducerTest : public zelmtest::FreshDatabaseTest {
protected:
    void SetUp() override {
        // Has to run first, as the insert below needs the database it prepares.
        FreshDatabaseTest::SetUp();
        // The surname is markup, so missing escaping would show at once in a produced document.
        employee =
            insert("INSERT INTO PRACOWNICY (nazwisko_pra, imie_pra) VALUES ('<script>', 'Jan')");
        QFile ini(core::ProgramPath("data/zelm.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // The ampersand tells plain text from escaped text: the defaults test expects it back
        // unchanged. The file is closed when ini goes out of scope, before a test reads it.
        ini.write("[Firma]\nnazwa=Zakład Młyn & S-ka\n");
    }

    // Runs the scanner with the producer as its callback. Field definitions pile up in the
    // producer as their tags are met, so one producer stands for one document.
    QString produce(TDocumentProducer& producer, const QString& text) {
        return ProduceDocument(text, [&](const QString& name, const TagParams& params) {
            return producer.FirstPassTag(name, params);
        });
    }

    qint64 employee = 0;
};

TEST_F(DocumentProducerTest, DataTagsReadTheRecordEscaped) {
    TDocumentProducer producer;
    producer.FRecordId = QString::number(employee);
    // TABLE has two parameters like a data tag, but its name is reserved, so it yields nothing
    // instead of a query.
    EXPECT_EQ(produce(producer,
                      "<b><#PRACOWNICY id=id_pra pole=nazwisko_pra></b> "
                      "<#PRACOWNICY id=id_pra pole=\"imie_pra\"> <#TABLE a=1 b=2>"),
              "<b>&lt;script&gt;</b> Jan ");
    // A column that does not exist fails quietly.
    EXPECT_EQ(produce(producer, "<#PRACOWNICY id=id_pra pole=brak_pra>"), "");
    EXPECT_TRUE(alerts.empty());
}

TEST_F(DocumentProducerTest, NoRecordLeavesDataEmptyAndFillsDefaults) {
    TDocumentProducer producer;
    // Seven fields are defined and six accepted. A takes the ini value ahead of its DefaultValue
    // 0, B keeps a text that merely starts like a select, C and D become today's year and date,
    // and E finds no ini section and stays empty. F is dropped because its ControlType is no
    // number, which moves G to sixth place.
    const QString text =
        "<#ITEMSCOUNT ItemsCount=6>"
        "<#PRACOWNICY id=id_pra pole=nazwisko_pra>"
        "<#ITEMSECTION ControlName=A ControlType=1 DefaultValue=0 IniDefaultValue=1 "
        "IniSection=Firma IniValue=nazwa>"
        "<#ITEMSECTION ControlName=B ControlType=1 DefaultValue=SELabc>"
        "<#ITEMSECTION ControlName=C ControlType=1 DefaultValue=ACTUAL_YEAR>"
        "<#ITEMSECTION ControlName=D ControlType=2 DefaultValue=CURRENT_DATE>"
        "<#ITEMSECTION ControlName=E ControlType=1 IniDefaultValue=1 IniSection=Brak "
        "IniValue=nazwa>"
        "<#ITEMSECTION ControlName=F ControlType=x DefaultValue=1>"
        "<#ITEMSECTION ControlName=G ControlType=3 DefaultValue=\"dwa słowa\">";
    EXPECT_EQ(produce(producer, text), "");
    // FItemCount is the number announced by ITEMSCOUNT, FItemsDefined the number of fields
    // accepted. They agree here because the template announces six and leaves F out of the count.
    EXPECT_EQ(producer.FItemCount, 6);
    EXPECT_EQ(producer.FItemsDefined, 6);
    EXPECT_EQ(producer.FItemNames, QStringList({"A", "B", "C", "D", "E", "G"}));
    EXPECT_EQ(producer.FItemTypes, QList<int>({1, 1, 1, 2, 1, 3}));
    EXPECT_EQ(
        producer.FItemValues,
        QStringList(
            {"Zakład Młyn & S-ka", "SELabc", QString::number(platform::clock::Today().year()),
             platform::clock::Today().toString(platform::db::shortDateFormat()), "", "dwa słowa"}));
}

TEST_F(DocumentProducerTest, SelectDefaultsRunOnlyOneReadingStatement) {
    // A new producer for each call keeps the field at index 0 the one just defined; a reused
    // producer would still hold the earlier fields.
    const auto fieldDefault = [&](const QString& select) {
        TDocumentProducer producer;
        producer.FRecordId = QString::number(employee);
        produce(producer,
                "<#ITEMSCOUNT ItemsCount=1><#ITEMSECTION ControlName=A ControlType=1 "
                "DefaultValue=\"" +
                    select + "\" DefaultValueExtra=1>");
        return producer.FItemValues.value(0);
    };
    EXPECT_EQ(fieldDefault("SELECT imie_pra AS pole FROM pracownicy WHERE id_pra"), "Jan");
    // The second statement spoils the whole default: the result is empty, although the first
    // select alone would have found "Jan".
    EXPECT_EQ(fieldDefault("SELECT imie_pra AS pole FROM pracownicy; DELETE FROM pracownicy "
                           "WHERE id_pra"),
              "");
    // Not a "SEL" default at all: the text itself, nothing run.
    EXPECT_EQ(fieldDefault("UPDATE pracownicy SET imie_pra = 'X' WHERE id_pra"),
              "UPDATE pracownicy SET imie_pra = 'X' WHERE id_pra");
    // Read back last, the row proves that neither the DELETE nor the UPDATE above was run.
    EXPECT_EQ(rows("SELECT imie_pra FROM pracownicy WHERE id_pra = " + QString::number(employee)),
              QStringList({"Jan"}));
}

TEST(DocTreeSort, FoldersFirstThenPolishTitlesIgnoringCase) {
    // The nodes get the same path, so just title and image can decide their order.
    const auto node = [](const char* title, int image) {
        return TreeNode<TxTreeDoc>{QString::fromUtf8(title), TxTreeDoc(image, "/x"), {}};
    };
    // Images 1 and 2 sort ahead of 6. Within the folders "ałfa" precedes "Zeta", which a
    // comparison by character code would reverse, since capitals come before small letters there.
    LongDocTree tree{node("b.pdf", 6), node("Zeta", 2), node("a.pdf", 6), node("ałfa", 1)};
    SortDocTree(tree);
    QStringList titles;
    for (const auto& n : tree)
        titles << n.Text;
    EXPECT_EQ(titles, QStringList({"ałfa", "Zeta", "a.pdf", "b.pdf"}));
    // Titles that differ in case alone count as equal and must keep the order they came in, so
    // both orders are tried.
    for (const auto& order : {QStringList{"ABC", "abc"}, QStringList{"abc", "ABC"}}) {
        // The bytes from qPrintable last until the end of this statement, which suffices because
        // node copies them into a QString.
        LongDocTree same{node(qPrintable(order[0]), 6), node(qPrintable(order[1]), 6)};
        SortDocTree(same);
        EXPECT_EQ(same[0].Text, order[0]);
    }
}

}  // namespace
}  // namespace documents
