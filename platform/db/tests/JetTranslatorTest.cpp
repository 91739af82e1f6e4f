#include <gtest/gtest.h>

#include "platform/db/JetTranslator.h"

using platform::db::translateJet;

// The translation itself is checked where it matters, by running statements
// (ConnectionTest); these cases pin what must never change: the inside of literals.
TEST(JetTranslator, LeavesLiteralsAlone) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    const Case cases[] = {
        {"select 'a & b / c Mod TRUE' from t", "select 'a & b / c Mod TRUE' from t"},
        {"select \"it's\" from t", "select 'it''s' from t"},
        {"select [Nazwa pola] from [Moja tabela]", "select \"Nazwa pola\" from \"Moja tabela\""},
        {"select * from t where d = #2024-03-05#", "select * from t where d = '2024-03-05'"},
        {"select * from t where d = #03/05/2024 14:30#",
         "select * from t where d = '2024-03-05 14:30:00'"},
        {"select * from t where k = 'O''Brien [50%]'",
         "select * from t where k = 'O''Brien [50%]'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(translateJet(QString::fromUtf8(c.jet), nullptr), QString::fromUtf8(c.sqlite))
            << c.jet;
    }
}

TEST(JetTranslator, ConcatenationTakesWholeOperands) {
    // & binds looser than arithmetic and tighter than comparison.
    EXPECT_EQ(translateJet(QStringLiteral("select a + 1 & b.c & left(d, 2) as x from t"), nullptr),
              QStringLiteral("select jet_cat(a + 1, b.c, jet_left(d, 2)) as x from t"));
    EXPECT_EQ(
        translateJet(QStringLiteral("select * from t where x & 'a' = 'ba' and y = 1"), nullptr),
        QStringLiteral("select * from t where jet_cat(x, 'a') = 'ba' and y = 1"));
}
