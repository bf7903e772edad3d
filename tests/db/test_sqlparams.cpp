/*
 * Checks how named parameters in SQL text become the numbered ones PostgreSQL takes, and which
 * names pass as plain identifiers. The first part is a table: each row holds an input, the
 * rewritten text and the names found, and one test body runs once per row. The identifier check
 * stands apart and needs no table.
 */
#include "db/SqlParams.h"

#include <gtest/gtest.h>

using db::parseNamedParameters;

struct ParamCase {
    const char* sql;
    const char* text;
    // In upper case, without repeats, in order of first appearance: the name at index 0 belongs to
    // $1, so {"A", "B"} means $1 is A and $2 is B.
    QStringList names;
};

class SqlParamsTest : public ::testing::TestWithParam<ParamCase> {};

TEST_P(SqlParamsTest, ReplacesOnlyRealParameters)
{
    const ParamCase& c = GetParam();
    const db::ParsedSql p = parseNamedParameters(QString::fromUtf8(c.sql));
    EXPECT_EQ(p.text, QString::fromUtf8(c.text));
    EXPECT_EQ(p.names, c.names);
}

// A colon stays as it is inside quotes, comments and dollar-quoted bodies, and in :: and :=.
// Numbers come from the order of first use, so :1 is simply a parameter named "1", and :Id, :ID,
// :id all share $1. An unterminated quote runs to the end of the text, which leaves its :a alone.
INSTANTIATE_TEST_SUITE_P(
    Tricky, SqlParamsTest,
    ::testing::Values(
        ParamCase{"select * from t where a = :A and b = :b", "select * from t where a = $1 and b = $2", {"A", "B"}},
        // the same name in another case is one parameter
        ParamCase{"where x = :Id or y = :ID or z = :id", "where x = $1 or y = $1 or z = $1", {"ID"}},
        ParamCase{"select ':no' , \":nor\" from t where c = :yes", "select ':no' , \":nor\" from t where c = $1", {"YES"}},
        ParamCase{"select 'it''s :no' x, :p", "select 'it''s :no' x, $1", {"P"}},
        ParamCase{"select a::numeric, :v::text", "select a::numeric, $1::text", {"V"}},
        ParamCase{"select 1 -- :not here\n, :here", "select 1 -- :not here\n, $1", {"HERE"}},
        ParamCase{"select /* :x\n :y */ :z", "select /* :x\n :y */ $1", {"Z"}},
        ParamCase{"do $$ begin v := :a; end $$", "do $$ begin v := :a; end $$", {}},
        ParamCase{"select $tag$ :a $tag$, :b", "select $tag$ :a $tag$, $1", {"B"}},
        ParamCase{"select f(:1) from dual", "select f($1) from dual", {"1"}},
        ParamCase{"select to_char(d,'HH24:MI') from t where :d1 < d", "select to_char(d,'HH24:MI') from t where $1 < d", {"D1"}},
        ParamCase{"x := 1", "x := 1", {}},
        ParamCase{"select 'unterminated :a", "select 'unterminated :a", {}},
        ParamCase{"/* ClausulaIN */ select :chave_1, :Chave_1", "/* ClausulaIN */ select $1, $1", {"CHAVE_1"}}));

TEST(SafeIdentifier, AcceptsOnlyPlainNames)
{
    // One dot, between schema and name, is accepted; a second one, as in a.b.c, is not.
    EXPECT_TRUE(db::isSafeIdentifier(QStringLiteral("korvo_pcp.seq_lote")));
    EXPECT_TRUE(db::isSafeIdentifier(QStringLiteral("SEQ_1")));
    EXPECT_FALSE(db::isSafeIdentifier(QStringLiteral("seq; drop table x")));
    EXPECT_FALSE(db::isSafeIdentifier(QStringLiteral("a.b.c")));
    EXPECT_FALSE(db::isSafeIdentifier(QStringLiteral("1abc")));
    EXPECT_FALSE(db::isSafeIdentifier(QStringLiteral("")));
    EXPECT_FALSE(db::isSafeIdentifier(QStringLiteral("\"quoted\"")));
    // A regular expression ending in $ would also match before a final newline, so the check has
    // to cover the very end of the text.
    EXPECT_FALSE(db::isSafeIdentifier(QStringLiteral("seq_lote\n")));
}
