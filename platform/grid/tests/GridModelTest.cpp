// The grid model: Polish order, numbers and dates in their own order, the filter-row
// patterns, grouping with its expansion, and the footer and group summaries.
#include <gtest/gtest.h>

#include <memory>

#include "platform/db/SystemFormats.h"
#include "platform/grid/GridModel.h"
#include "platform/grid/tests/GridTestData.h"

namespace {

using namespace platform::grid;

// Fixture that gives each test a model already filled with the ten machines, in the order they
// were read and without sort, filter or grouping. A test changes that state through the model's
// setters and reads the outcome back through shown() or the row queries, so nothing carries over
// from one test to the next.
class GridModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The model takes shared ownership of an immutable result. A test that wants other data
        // therefore builds a new result and sets it, instead of editing this one.
        model.setResult(std::make_shared<const platform::db::ResultSet>(gridtest::machines()));
    }

    // The values of a field in the display rows (data rows only).
    QStringList shown(const QString& field) const {
        // The display rows are walked from the top, and each data row is translated to its source
        // row before its text is read. Group rows and footers are skipped because they stand for
        // no single source row. Records inside a collapsed group have no display row and so are
        // missing from the list.
        QStringList values;
        const int f = model.fieldIndex(field);
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.rowKind(row) == RowKind::Data)
                values << model.sourceText(model.sourceRow(row), f);
        }
        return values;
    }

    GridModel model;
};

TEST_F(GridModelTest, ColumnsFollowTheFieldsAndAnswerTheirFieldNames) {
    ASSERT_EQ(model.columnCount(), 6);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, GridModel::FieldNameRole).toString(),
              QStringLiteral("nazwa_mas"));
    // The lookup is by the field name in another case than the result gives it, so callers may
    // pass "NAZWA_MAS" for "nazwa_mas".
    EXPECT_EQ(model.columnOfField(QStringLiteral("NAZWA_MAS")), 1);
    EXPECT_EQ(model.rowCount(), 10);
}

// The column's kind is Unknown, so the alignment has to come from each value: the integer 0 and
// the double 37.5 go right while the text "x" in the same column goes left. A zero is included
// because it must still count as a number.
TEST_F(GridModelTest, NumbersOfAComputedColumnStandAtTheRight) {
    platform::db::ResultSet r;
    r.names = {QStringLiteral("wartosc")};
    r.kinds = {platform::db::ColumnKind::Unknown};
    for (const QVariant& v :
         {QVariant(qlonglong(0)), QVariant(37.5), QVariant(QStringLiteral("x"))})
        r.rows.push_back({v});
    GridModel computed;
    computed.setResult(std::make_shared<const platform::db::ResultSet>(r));
    const auto alignment = [&](int row) {
        // The role's integer also carries vertical flags. The mask leaves the horizontal part,
        // which is all that the comparisons below are about.
        return Qt::Alignment(computed.index(row, 0).data(Qt::TextAlignmentRole).toInt()) &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(0), Qt::AlignRight);
    EXPECT_EQ(alignment(1), Qt::AlignRight);
    EXPECT_EQ(alignment(2), Qt::AlignLeft);
}

TEST_F(GridModelTest, TextsSortInPolishOrderWithoutRegardToCase) {
    // The expected list mixes cases and accented letters on purpose. By character code the
    // capitals would come first and "ćwiartownica", "śruba" and "żuraw" would fall behind
    // "Zbiornik"; in Polish order ą follows a, ł follows l and ż comes after z.
    model.setSortKeys({{QStringLiteral("nazwa_mas"), true}});
    const QStringList ascending = {QStringLiteral("ala"),          QStringLiteral("Ąż"),
                                   QStringLiteral("ćwiartownica"), QStringLiteral("lina"),
                                   QStringLiteral("Ładowarka"),    QStringLiteral("Sprężarka"),
                                   QStringLiteral("śruba"),        QStringLiteral("Tokarka"),
                                   QStringLiteral("Zbiornik"),     QStringLiteral("żuraw")};
    EXPECT_EQ(shown(QStringLiteral("nazwa_mas")), ascending);
    model.setSortKeys({{QStringLiteral("nazwa_mas"), false}});
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(shown(QStringLiteral("nazwa_mas")), descending);
}

TEST_F(GridModelTest, NumbersAndDatesSortByValueWithEmptyValuesFirst) {
    model.setSortKeys({{QStringLiteral("cena_mas"), true}});
    // "lina" has no price, so its empty text leads the ascending order. The next three show that
    // values are compared and not texts: as texts "10" would come before "2,5" and "9". The
    // decimal comma belongs to the shown text alone, since the source holds 2.5.
    const QStringList prices = shown(QStringLiteral("cena_mas"));
    EXPECT_EQ(prices.first(), QString());
    EXPECT_EQ(prices.mid(1, 3),
              (QStringList{QStringLiteral("2,5"), QStringLiteral("9"), QStringLiteral("10")}));
    EXPECT_EQ(prices.last(), QStringLiteral("15000"));

    model.setSortKeys({{QStringLiteral("data_rej"), false}});
    const QStringList dates = shown(QStringLiteral("data_rej"));
    EXPECT_EQ(dates.first(), QStringLiteral("2024-02-29"));
    // The date with a time of day comes after the same day without one.
    EXPECT_LT(dates.indexOf(QStringLiteral("2023-05-01 10:30:00")),
              dates.indexOf(QStringLiteral("2023-05-01")));
    EXPECT_EQ(dates.last(), QStringLiteral("2017-01-01"));
}

TEST_F(GridModelTest, EqualSortValuesKeepTheirOrderAndASecondKeyDecides) {
    // The second key runs the other way from the first, so each key has to apply its own
    // direction. Within "Piły" the ids were read as 3, 5, 7 and must come out as 7, 5, 3.
    model.setSortKeys({{QStringLiteral("grupa_mas"), true}, {QStringLiteral("ID"), false}});
    const QStringList ids = shown(QStringLiteral("ID"));
    // Dźwigi (10, 4, 1), Obrabiarki (9, 8), Piły (7, 5, 3), Zbiorniki (6, 2).
    EXPECT_EQ(ids, (QStringList{"10", "4", "1", "9", "8", "7", "5", "3", "6", "2"}));
}

// Rows equal on the sort key come by the tie field in the key's direction, whatever order
// they were read in: by the tie field, the reverse of it, or neither; in one piece, or in two
// (the second read after the first was shown).
TEST_F(GridModelTest, TiesComeByTheTieFieldInTheKeysDirectionHoweverTheyCame) {
    // Each arrival is a permutation of the ids 1 to 8, so one pair of expected lists serves them
    // all. A sort that merely kept equal rows in reading order would pass for "by the tie field"
    // ascending and fail for "reversed".
    const struct {
        const char* name;
        std::vector<int> ids;
    } arrivals[] = {{"by the tie field", {1, 2, 3, 4, 5, 6, 7, 8}},
                    {"reversed", {8, 7, 6, 5, 4, 3, 2, 1}},
                    {"mixed", {3, 8, 1, 6, 2, 7, 5, 4}},
                    {"runs reversed and mixed", {7, 5, 3, 1, 2, 6, 4, 8}},
                    {"by the tie field, then not", {1, 2, 3, 4, 8, 7, 6, 5}},
                    {"by the tie field within each half", {1, 2, 3, 8, 4, 5, 6, 7}}};
    for (const auto& arrival : arrivals) {
        for (const bool inPieces : {false, true}) {
            auto r = std::make_shared<platform::db::ResultSet>();
            r->names = {QStringLiteral("ID"), QStringLiteral("grupa")};
            r->kinds = {platform::db::ColumnKind::Number, platform::db::ColumnKind::Text};
            // Odd ids in group "a", even ones in "B".
            std::vector<platform::db::Row> rows;
            // The group texts differ in case so that the order of the groups is tested as well: by
            // character code "B" would come before "a", while the expected ascending list starts
            // with the odd ids of group "a".
            for (const int id : arrival.ids)
                rows.push_back({QVariant(qlonglong(id)),
                                QVariant(id % 2 ? QStringLiteral("a") : QStringLiteral("B"))});
            // Eight rows read in pieces are split after the fourth. In one piece the whole list
            // goes in at once and the fetcher stays empty.
            const size_t firstPiece = inPieces ? rows.size() / 2 : rows.size();
            r->rows.assign(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(firstPiece));
            GridModel tied;
            tied.setTieFields({QStringLiteral("ID")});
            GridModel::RowFetcher rest;
            if (inPieces) {
                // The fetcher adds the second half to the very result object the model was given
                // and then tells the model about it; the rows must be there before the notice. It
                // has to run once per model, because a second run would append the half again and
                // the ids would no longer be the eight expected.
                rest = [&tied, r, rows, firstPiece](int) {
                    r->rows.insert(r->rows.end(),
                                   rows.begin() + static_cast<std::ptrdiff_t>(firstPiece),
                                   rows.end());
                    tied.sourceRowsAppended(r.get(), true);
                };
            }
            tied.setResult(r, QString(), rest);
            // Both directions are asked of the same model. The descending pass therefore starts
            // from a model that has already shown all eight rows in ascending order, and must not
            // be influenced by that.
            for (const bool ascending : {true, false}) {
                SCOPED_TRACE(std::string(arrival.name) + (inPieces ? " in pieces" : "") +
                             (ascending ? " +" : " -"));
                tied.setSortKeys({{QStringLiteral("grupa"), ascending}});
                QStringList ids;
                for (int row = 0; row < tied.rowCount(); ++row)
                    ids << tied.sourceText(tied.sourceRow(row), 0);
                // The descending list is the exact reverse of the ascending one, ties included.
                // Group "B" comes first with 8, 6, 4, 2 and then "a" with 7, 5, 3, 1, so the
                // direction of the key also turns the tie field round.
                const QStringList expected =
                    ascending ? QStringList{"1", "3", "5", "7", "2", "4", "6", "8"}
                              : QStringList{"8", "6", "4", "2", "7", "5", "3", "1"};
                EXPECT_EQ(ids, expected);
            }
        }
    }
}

// One row of the pattern table. The texts are UTF-8 bytes and are converted in the test body,
// which lets the table hold Polish letters as plain literals.
struct PatternCase {
    const char* value;
    const char* pattern;
    bool matches;
};

class FilterPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FilterPatternTest, Matches) {
    const PatternCase& c = GetParam();
    // The pattern is the constructor's argument and the value the argument of matches(). The
    // failure message prints both, since the generated test names carry just an index.
    EXPECT_EQ(FilterPattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.value)),
              c.matches)
        << c.value << " / " << c.pattern;
}

// For "abcabd" with "*ab?" the star first takes nothing and "ab?" fits "abc", but "abd" is left
// over. The match goes back, lets the star take "abc" and then fits "abd". "t?k" fails on
// "Tokarka" for the same kind of remainder, "arka". An empty pattern accepts any value, while "?"
// needs one character and so refuses the empty value.
INSTANTIATE_TEST_SUITE_P(
    Wildcards, FilterPatternTest,
    ::testing::Values(PatternCase{"Tokarka", "tok", true},  // no wildcard: begins with
                      PatternCase{"Tokarka", "kar", false}, PatternCase{"Tokarka", "*KAR*", true},
                      PatternCase{"Tokarka", "t?karka", true},
                      PatternCase{"Tokarka", "t?k", false},  // a wildcard: the whole value
                      PatternCase{"Tokarka", "t?k*", true},
                      PatternCase{"Łódź", "łÓ", true},  // Polish letters in either case
                      PatternCase{"Łódź", "*DŹ", true},
                      PatternCase{"Łódź", "*dz", false},    // ź is not z
                      PatternCase{"abcabd", "*ab?", true},  // backtracks to the last star
                      PatternCase{"abc", "a*b", false}, PatternCase{"", "*", true},
                      PatternCase{"", "?", false}, PatternCase{"anything", "", true}));

TEST_F(GridModelTest, FiltersOfSeveralFieldsMustAllMatchTheTextsShown) {
    // "pi*" leaves the three machines of "Piły". The price pattern then asks for a comma in the
    // shown text: 80,25 and 2,5 have one, and the empty price of "lina" does not, which leaves
    // two.
    model.setFilter(QStringLiteral("grupa_mas"), QStringLiteral("pi*"));
    EXPECT_EQ(model.dataRowCount(), 3);
    model.setFilter(QStringLiteral("CENA_MAS"), QStringLiteral("*,*"));  // decimal comma
    EXPECT_EQ(shown(QStringLiteral("nazwa_mas")),
              (QStringList{QStringLiteral("ćwiartownica"), QStringLiteral("śruba")}));
    // Switching the filter off shows all ten rows but keeps both patterns, so switching it on
    // again needs no new input. This is what sets it apart from clearFilters().
    model.setFilterActive(false);
    EXPECT_EQ(model.dataRowCount(), 10);
    EXPECT_EQ(model.filters().size(), 2);
    model.setFilterActive(true);
    // An empty pattern lifts the condition on the group while the price pattern stays in force.
    model.setFilter(QStringLiteral("grupa_mas"), QString());
    EXPECT_EQ(model.dataRowCount(), 3);  // 1200,5 80,25 2,5
    model.clearFilters();
    EXPECT_EQ(model.dataRowCount(), 10);
}

TEST_F(GridModelTest, GroupsStartCollapsedAndOpenToTheirSortedRows) {
    model.setSortKeys({{QStringLiteral("nazwa_mas"), true}});
    model.setGroupKeys({{QStringLiteral("grupa_mas"), true}});
    // While all groups are closed the display holds one row per group and no data rows. The groups
    // stand in Polish order of their values, and the sort by name does not affect them.
    ASSERT_EQ(model.rowCount(), 4);
    QStringList groups;
    for (int row = 0; row < model.rowCount(); ++row) {
        ASSERT_EQ(model.rowKind(row), RowKind::Group);
        groups << model.groupText(row) + QStringLiteral("/") +
                      QString::number(model.groupRecordCount(row));
    }
    EXPECT_EQ(groups, (QStringList{QStringLiteral("grupa_mas : Dźwigi/3"),
                                   QStringLiteral("grupa_mas : Obrabiarki/2"),
                                   QStringLiteral("grupa_mas : Piły/3"),
                                   QStringLiteral("grupa_mas : Zbiorniki/2")}));
    // Until a column has a title the group text falls back on the field name. The title is looked
    // up when the text is asked for, so setting it later changes the existing group rows.
    model.setColumnTitle(2, QStringLiteral("Grupa"));
    EXPECT_EQ(model.groupText(0), QStringLiteral("Grupa : Dźwigi"));

    // Groups are opened by display row. Row 2 is "Piły" just because the groups above it are
    // closed; an open group further up would shift the number.
    model.setGroupExpanded(2, true);  // Piły
    EXPECT_EQ(shown(QStringLiteral("nazwa_mas")),
              (QStringList{QStringLiteral("ćwiartownica"), QStringLiteral("lina"),
                           QStringLiteral("śruba")}));
    // A new order keeps the open group open.
    model.setSortKeys({{QStringLiteral("nazwa_mas"), false}});
    EXPECT_EQ(shown(QStringLiteral("nazwa_mas")).first(), QStringLiteral("śruba"));
    model.setAllGroupsExpanded(true);
    // Four group rows and ten data rows make 14. With everything open the first source row has a
    // display row again, so its lookup must not be negative.
    EXPECT_EQ(model.rowCount(), 14);
    EXPECT_GE(model.rowOfSource(0), 0);
}

TEST_F(GridModelTest, NestedGroupsAndGroupFootersFollowTheirGroups) {
    model.setGroupKeys(
        {{QStringLiteral("grupa_mas"), true}, {QStringLiteral("aktywna_mas"), true}});
    model.setGroupFooterMode(GroupFooterMode::Always);
    model.setGroupSummaries({{QStringLiteral("cena_mas"), SummaryKind::Sum, 2}});
    // Four collapsed top groups, each with its footer.
    ASSERT_EQ(model.rowCount(), 8);
    EXPECT_EQ(model.rowKind(1), RowKind::GroupFooter);
    EXPECT_EQ(model.index(1, 3).data().toString(), QStringLiteral("Suma=6209,50"));
    EXPECT_EQ(model.index(1, 1).data().toString(), QString());
    // Opening row 0 gives this order: the top group, the active sub-group at row 1 with its footer
    // at row 2, the inactive one at row 3 with its footer at row 4. Their sums are 1200.5 + 5000
    // and 9, which add up to the top group's 6209.5.
    model.setGroupExpanded(0, true);
    // Dźwigi: two sub-groups, the active machines first (true is -1), each collapsed
    // with a footer.
    EXPECT_EQ(model.rowKind(1), RowKind::Group);
    EXPECT_EQ(model.groupLevel(1), 1);
    EXPECT_EQ(model.groupRecordCount(1), 2);
    EXPECT_EQ(model.rowKind(2), RowKind::GroupFooter);
    EXPECT_EQ(model.index(2, 3).data().toString(), QStringLiteral("Suma=6200,50"));
    EXPECT_EQ(model.index(4, 3).data().toString(), QStringLiteral("Suma=9,00"));
    model.setGroupFooterMode(GroupFooterMode::WhenExpanded);
    // The last top group, "Zbiorniki", is closed, so in this mode it loses its footer and the
    // display ends with the group row itself.
    EXPECT_EQ(model.rowKind(model.rowCount() - 1), RowKind::Group);
}

TEST_F(GridModelTest, FooterSummariesCoverTheFilteredRows) {
    // The summary runs over a range of data rows given by its first and last index. With no rows
    // left the range becomes 0 to -1, which counts as empty. Decimals of -1 show the value with as
    // many places as it needs, as in "2,5" and "15000".
    const auto text = [&](SummaryKind kind, const char* field, int decimals = -1) {
        return model.summaryText({QString::fromLatin1(field), kind, decimals}, 0,
                                 model.dataRowCount() - 1);
    };
    EXPECT_EQ(text(SummaryKind::Sum, "cena_mas", 2), QStringLiteral("Suma=22552,25"));
    EXPECT_EQ(text(SummaryKind::Count, "cena_mas"), QStringLiteral("Ilość=10"));
    EXPECT_EQ(text(SummaryKind::Min, "cena_mas"), QStringLiteral("Min=2,5"));
    EXPECT_EQ(text(SummaryKind::Max, "cena_mas"), QStringLiteral("Max=15000"));
    // The average leaves the empty price out.
    EXPECT_EQ(text(SummaryKind::Average, "cena_mas", 2), QStringLiteral("Średnia=2505,81"));
    EXPECT_EQ(text(SummaryKind::Min, "nazwa_mas"), QStringLiteral("Min=ala"));
    EXPECT_EQ(text(SummaryKind::Max, "nazwa_mas"), QStringLiteral("Max=żuraw"));
    EXPECT_EQ(text(SummaryKind::Max, "data_rej"), QStringLiteral("Max=2024-02-29"));

    model.setFooterSummaries({{QStringLiteral("CENA_MAS"), SummaryKind::Sum, -1}});
    // The summary was set under another case of the field name and before the filter. The footer
    // must follow both: the two machines of "Obrabiarki" give 15000 + 10.
    model.setFilter(QStringLiteral("grupa_mas"), QStringLiteral("obr*"));
    EXPECT_EQ(model.footerText(3), QStringLiteral("Suma=15010"));
    EXPECT_EQ(model.footerText(1), QString());
    // No group matches "brak". A sum over no rows is 0, whereas a minimum has no value to show and
    // leaves just its label.
    model.setFilter(QStringLiteral("grupa_mas"), QStringLiteral("brak"));
    EXPECT_EQ(model.footerText(3), QStringLiteral("Suma=0"));
    EXPECT_EQ(text(SummaryKind::Min, "cena_mas"), QStringLiteral("Min="));
}

TEST_F(GridModelTest, ANewResultKeepsOrderFilterAndGroupingButNotStaleRanks) {
    model.setSortKeys({{QStringLiteral("nazwa_mas"), true}});
    model.setFilter(QStringLiteral("nazwa_mas"), QStringLiteral("*a"));
    // The changed copy differs in one name: rows[8] is the machine with ID 9, and field 1 is its
    // name. Both names end in "a", so the row passes the filter before and after. An order kept
    // from the first result would leave it at the top, where "ala" stood, instead of at the end.
    auto result = gridtest::machines();
    result.rows[8].set(1, QStringLiteral("zyta"));  // "ala" becomes "zyta"
    model.setResult(std::make_shared<const platform::db::ResultSet>(result));
    const QStringList names = shown(QStringLiteral("nazwa_mas"));
    EXPECT_EQ(names.last(), QStringLiteral("zyta"));
    EXPECT_FALSE(names.contains(QStringLiteral("ala")));
}

}  // namespace
