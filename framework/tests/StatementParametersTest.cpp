#include <gtest/gtest.h>

#include "framework/StatementParameters.h"

namespace {

struct Case {
    const char* sql;
    QStringList asWritten;
    QStringList eachNameOnce;
};

// Both forms of one scan: the names outside the literals, in their order; the bare form
// keeps the first spelling of a name written again in another case.
TEST(StatementParameters, FindsTheNamesOutsideTheLiterals) {
    const Case cases[] = {
        {"select * from pozycje where id_mas = :ID_MAS", {":ID_MAS"}, {"ID_MAS"}},
        {"select * from t where a = :a1 and b=:_b", {":a1", ":_b"}, {"a1", "_b"}},
        // Repeated, in another case too.
        {"where a = :ID_MAS or b = :id_mas or c = :ID_MAS and d = :Nr",
         {":ID_MAS", ":id_mas", ":ID_MAS", ":Nr"},
         {"ID_MAS", "Nr"}},
        // Text literals, either quote, an apostrophe doubled inside.
        {"where a = ':not' and b = \":nor\" and c = 'it''s :no' and d = :yes", {":yes"}, {"yes"}},
        // Date literals, with the colons of their time.
        {"where d > #2024-03-05 12:30:00# and e < #1:x# and f = :Dzien", {":Dzien"}, {"Dzien"}},
        // A colon not followed by a letter or "_", and letters of Polish.
        {"select 'a' & ':' & x, y:: from t where z = :1 or w = :żółw", {":żółw"}, {"żółw"}},
        // A literal never closed hides the rest.
        {"where a = :a and b = 'open :b", {":a"}, {"a"}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        EXPECT_EQ(StatementParameters(sql, ParameterForm::AsWritten), c.asWritten) << c.sql;
        EXPECT_EQ(StatementParameters(sql, ParameterForm::EachNameOnce), c.eachNameOnce) << c.sql;
    }
}

}  // namespace
