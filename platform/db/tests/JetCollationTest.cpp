#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>

#include "platform/db/JetCollation.h"

using platform::db::jetLike;
using platform::db::polishCompare;

TEST(JetCollation, PolishOrderIgnoresLetterCase) {
    QStringList names = {
        QStringLiteral("Żuraw"),  QStringLiteral("zbiornik"),  QStringLiteral("Łopata"),
        QStringLiteral("lampa"),  QStringLiteral("ćwiartka"),  QStringLiteral("Cysterna"),
        QStringLiteral("źródło"), QStringLiteral("Ściernica"), QStringLiteral("sprężarka")};
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return polishCompare(a, b) < 0; });
    const QStringList expected = {
        QStringLiteral("Cysterna"), QStringLiteral("ćwiartka"),  QStringLiteral("lampa"),
        QStringLiteral("Łopata"),   QStringLiteral("sprężarka"), QStringLiteral("Ściernica"),
        QStringLiteral("zbiornik"), QStringLiteral("źródło"),    QStringLiteral("Żuraw")};
    EXPECT_EQ(names, expected);
    EXPECT_EQ(polishCompare(QStringLiteral("ŁÓDŹ"), QStringLiteral("łódź")), 0);
    EXPECT_NE(polishCompare(QStringLiteral("las"), QStringLiteral("łas")), 0);
}

TEST(JetCollation, LikeFollowsJet) {
    struct Case {
        const char* value;
        const char* pattern;
        bool expected;
    };
    const Case cases[] = {
        {"TOKARKA", "%kark%", true}, {"łopata", "Ł%", true},  {"ŻURAW", "_uraw", true},
        {"Żuraw", "żura", false},    {"a_b", "a[_]b", true},  {"axb", "a[_]b", false},
        {"50%", "50[%]", true},      {"505", "50[%]", false}, {"b12", "[a-c]%", true},
        {"d12", "[a-c]%", false},    {"x", "[!a-c]", true},   {"b", "[!a-c]", false},
        {"[x]", "[[]x]", true},      {"", "%", true},         {"abc", "", false},
        {"Ąb", "ą%", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(jetLike(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), c.expected)
            << c.value << " LIKE " << c.pattern;
    }
    EXPECT_TRUE(jetLike(QStringLiteral("10%"), QStringLiteral("10!%"), QLatin1Char('!')));
    EXPECT_FALSE(jetLike(QStringLiteral("105"), QStringLiteral("10!%"), QLatin1Char('!')));
}
