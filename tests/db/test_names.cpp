#include "db/Names.h"

#include <gtest/gtest.h>

#include <QHash>

struct NameCase {
    const char* a;
    const char* b;
    bool same;
};

class NamesTest : public ::testing::TestWithParam<NameCase> {};

// Names match as their upper-case forms do, and names that match hash alike (a hash of names
// that disagreed would lose columns and parameters).
TEST_P(NamesTest, MatchAsUpperCaseFormsAndHashAlike)
{
    const NameCase& c = GetParam();
    const QString a = QString::fromUtf8(c.a);
    const QString b = QString::fromUtf8(c.b);
    EXPECT_EQ(db::sameName(a, b), c.same);
    EXPECT_EQ(db::sameName(b, a), c.same);
    EXPECT_EQ(c.same, a.toUpper() == b.toUpper());
    if (c.same) {
        EXPECT_EQ(db::nameHash(a, 7), db::nameHash(b, 7));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamesTest,
    ::testing::Values(NameCase{"id_lote_entrada", "ID_LOTE_ENTRADA", true},
                      NameCase{"Data_Base", "DATA_base", true}, NameCase{"", "", true},
                      NameCase{"id", "ids", false}, NameCase{"a_1", "A_2", false},
                      NameCase{"x@[`{", "X@[`{", true}, NameCase{"@", "`", false}, NameCase{"[", "{", false},
                      // letters beyond ASCII fold as QString::toUpper does, also to ASCII ones
                      NameCase{"ação", "AÇÃO", true}, NameCase{"ação", "acao", false},
                      NameCase{"ı", "I", true}, NameCase{"straße", "STRASSE", true},
                      // names of one, two and more words of four characters, and characters left
                      NameCase{"abcd", "ABCD", true}, NameCase{"abcd", "abce", false},
                      NameCase{"abcdefgh", "ABCDEFGH", true}, NameCase{"abcdefgh", "abcdefgI", false},
                      NameCase{"abcdefghi", "ABCDEFGHI", true}, NameCase{"abcdefghi", "ABCDEFGH", false},
                      NameCase{"azAZ", "AZaz", true}, NameCase{"a`z{", "A`Z{", true},
                      NameCase{"a`z{", "A@Z[", false}, NameCase{"@[`{", "@[`{", true},
                      NameCase{"`{@[", "@[`{", false},
                      NameCase{"ação_lote", "AÇÃO_LOTE", true}, NameCase{"straßenname", "STRASSENNAME", true},
                      NameCase{"çççç_a", "çççç_ab", false}, NameCase{"çççç_a", "ÇÇÇÇ_A", true},
                      NameCase{"ßabc", "SSABC", true}, NameCase{"ſabc", "sAbc", true},
                      NameCase{"\u212a", "k", false}));

TEST(NameKeyTest, HashOfNamesFindsAnyCase)
{
    QHash<db::NameKey, int> columns;
    columns.insert({QStringLiteral("peso_liquido")}, 1);
    columns.insert({QStringLiteral("PESO_LIQUIDO")}, 2); // the same column
    columns.insert({QStringLiteral("numero")}, 3);
    EXPECT_EQ(columns.size(), 2);
    EXPECT_EQ(columns.value({QStringLiteral("Peso_Liquido")}), 2);
    EXPECT_EQ(columns.value({QStringLiteral("NUMERO")}), 3);
    EXPECT_FALSE(columns.contains({QStringLiteral("NUMEROS")}));
}
