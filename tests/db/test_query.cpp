/*
 * Exercises db::Query and its neighbours against a running PostgreSQL server. A Query parses its
 * text for :name parameters, takes values by name, runs through open() or exec(), and hands rows
 * back through a cursor as typed Values; failures arrive as DbError. A Query or helper given no
 * connection uses the one registered as Data_Base, so the tests share that session unless they
 * pass another. The fixture's sql() prepares tables and grants korvo_user its rights before the
 * statement under test runs.
 */
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/support/DbFixture.h"

#include <libpq-fe.h>

#include <limits>

using db::Query;
using db::Value;

class QueryTest : public testsupport::DbTest {};

TEST_F(QueryTest, BindsTypedValuesAndReadsTypedColumns)
{
    // Casts and parameters share the colon, so the parser has to tell them apart: ":f::float8"
    // declares F and no parameter named FLOAT8.
    Query q(QStringLiteral("select :i + 1 as i, :f::float8 * 2 as f, :n::numeric as n, upper(:t) as t, "
                           ":d::date + 1 as d, :dt::timestamp as dt, not :b as b, :nul::text as nul, "
                           "12.50::numeric(10,2) as dec"));
    // Names come back in upper case and in order of appearance, while bind() and field() take
    // either case.
    EXPECT_EQ(q.paramNames(), (QStringList{"I", "F", "N", "T", "D", "DT", "B", "NUL"}));
    // The numeric travels as text, so 1.005 must return digit for digit; 0.3 is a binary double,
    // and its product is compared with a tolerance.
    q.bind("i", 41).bind("F", 0.3).bind("n", Value::numeric("1.005")).bind("t", QStringLiteral("ação"));
    // The last day of the year plus 1 must roll over to 2027-01-01, and the 678 milliseconds must
    // survive the trip both ways.
    q.bind("d", QDate(2026, 12, 31)).bind("dt", QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678)));
    q.bind("b", true).bind("nul", Value());
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field("I").asInteger(), 42);
    EXPECT_EQ(q.columnType(0), db::ColumnType::Integer);
    EXPECT_DOUBLE_EQ(q.field("f").asFloat(), 0.6);
    EXPECT_EQ(q.field("n").asString(), QStringLiteral("1.005"));
    EXPECT_EQ(q.columnType(2), db::ColumnType::Numeric);
    EXPECT_EQ(q.field("t").asString(), QStringLiteral("AÇÃO"));
    EXPECT_EQ(q.field("d").asDate(), QDate(2027, 1, 1));
    EXPECT_EQ(q.columnType(4), db::ColumnType::Date);
    EXPECT_EQ(q.field("dt").asDateTime(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678)));
    EXPECT_FALSE(q.field("b").asBoolean());
    EXPECT_TRUE(q.field("nul").isNull());
    // The scale of numeric(10,2) is kept: 12.50 does not shrink to 12.5.
    EXPECT_EQ(q.field("dec").asString(), QStringLiteral("12.50"));
    EXPECT_EQ(q.columnNames().size(), 9);
    EXPECT_THROW(q.field("missing"), db::DbError);
}

TEST_F(QueryTest, OperatorTextIsBoundNeverPasted)
{
    sql("create table tx (name text); grant select, delete on tx to korvo_user; insert into tx values ('a'), ('b')");
    Query q(QStringLiteral("select count(*) c from tx where name = :name"));
    // Pasted into the text, this would make the condition true for both rows and count 2; bound,
    // it is one odd name that matches no row, so the count is 0.
    q.bind("name", QStringLiteral("x' or '1'='1"));
    q.open();
    EXPECT_EQ(q.field("c").asInteger(), 0);
    Query del(QStringLiteral("delete from tx where name = :name"));
    // The count of 2 at the end shows that the delete matched nothing and that the table still
    // exists.
    del.bind("name", QStringLiteral("a'; drop table tx; --"));
    EXPECT_EQ(del.exec(), 0);
    EXPECT_EQ(db::selectValue(QStringLiteral("select count(*) from tx")).asInteger(), 2);
}

TEST_F(QueryTest, CursorWalksRowsAndExecCountsAffectedRows)
{
    sql("create table tr (id int, v text); grant select, insert, update, delete on tr to korvo_user");
    Query ins(QStringLiteral("insert into tr select g, 'v' || g from generate_series(1, :n) g"));
    ins.bind("N", 3);
    // For an insert, exec() returns the affected rows: generate_series(1, 3) yields three.
    EXPECT_EQ(ins.exec(), 3);
    Query q(QStringLiteral("select id, v from tr order by id"));
    q.open();
    QStringList seen;
    for (; !q.eof(); q.next())
        seen << q.field("v").asString();
    EXPECT_EQ(seen, (QStringList{"v1", "v2", "v3"}));
    EXPECT_TRUE(q.field("v").isNull()); // past the end
    // first() goes back to row one of the result already read, so the query can be walked again
    // without another open().
    q.first();
    EXPECT_EQ(q.field(0).asInteger(), 1);
}

TEST_F(QueryTest, MissingBindingAndUnknownParameterAreErrors)
{
    Query q(QStringLiteral("select :a, :b"));
    q.bind("a", 1);
    // B is declared but has no value, which only shows at open(); a name the text does not declare
    // is refused earlier, by bind() itself.
    EXPECT_THROW(q.open(), db::DbError);
    EXPECT_THROW(q.bind("c", 1), db::DbError);
}

TEST_F(QueryTest, BindingsFollowTheirNamesAcrossTexts)
{
    Query q(QStringLiteral("select :a::int a, :b::int b"));
    // A leading colon and the case of the name make no difference.
    q.bind(":A", 1).bind("b", 2);
    EXPECT_TRUE(q.isBound("a"));
    // Another text keeps the values of the names it still declares, at their new places.
    q.setSql(QStringLiteral("select :c::int c, :B::int b, :a::int a"));
    EXPECT_TRUE(q.isBound("A"));
    EXPECT_TRUE(q.isBound("b"));
    EXPECT_FALSE(q.isBound("c"));
    // Values follow names, not places: kept by place, the 1 bound first would now have landed in
    // C. C has no value yet, so open() must refuse.
    EXPECT_THROW(q.open(), db::DbError);
    q.bind("C", 3);
    q.open();
    EXPECT_EQ(q.field("c").asInteger(), 3);
    EXPECT_EQ(q.field("B").asInteger(), 2);
    EXPECT_EQ(q.field("A").asInteger(), 1);
    q.setSql(QStringLiteral("select :c::int c"));
    // The new text no longer declares A, so its value is gone.
    EXPECT_FALSE(q.isBound("a"));
    q.clearBindings();
    EXPECT_FALSE(q.isBound("c"));
}

TEST_F(QueryTest, ServerErrorCarriesMessageStateAndStatement)
{
    try {
        // Caught by hand because the fields of the error are checked; FAIL() covers a statement
        // that unexpectedly runs.
        Query(QStringLiteral("select 1/0")).open();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        // 22012 is the standard SQLSTATE for division by zero. The session survives such an error,
        // so connectionBroken() must stay false.
        EXPECT_EQ(e.sqlState(), QStringLiteral("22012"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("division by zero")));
        EXPECT_EQ(e.statement(), QStringLiteral("select 1/0"));
        EXPECT_FALSE(e.connectionBroken());
    }
    try {
        Query(QStringLiteral("do $$ begin raise exception 'ORA-20001: Texto do servidor'; end $$")).exec();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        // The operator sees the server's text alone, without the prefix and the CONTEXT lines.
        EXPECT_EQ(e.message(), QStringLiteral("ORA-20001: Texto do servidor"));
    }
}

TEST_F(QueryTest, TransactionsCommitRollBackAndGuardRollsBack)
{
    sql("create table tt (id int); grant select, insert, update, delete on tt to korvo_user");
    auto conn = db::registry::get();
    conn->startTransaction();
    EXPECT_TRUE(conn->inTransaction());
    db::execSql(QStringLiteral("insert into tt values (1)"));
    conn->rollback();
    EXPECT_FALSE(conn->inTransaction());
    {
        // Leaving the block without commit() makes the guard's destructor roll back.
        db::Transaction t(*conn);
        db::execSql(QStringLiteral("insert into tt values (2)"));
    } // not committed: rolled back
    {
        db::Transaction t(*conn);
        db::execSql(QStringLiteral("insert into tt values (3)"));
        t.commit();
    }
    db::execSql(QStringLiteral("insert into tt values (4)")); // autocommit
    // A second session sees only committed rows. Of the four inserts, 1 was rolled back by hand
    // and 2 by the guard, which leaves "3,4".
    auto other = testsupport::PgCluster::instance().connect(dbName);
    Query q(other, QStringLiteral("select string_agg(id::text, ',' order by id) from tt"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("3,4"));
}

TEST_F(QueryTest, AdoptedHandleIsNeverClosedByTheLayer)
{
    {
        // adopt() wraps a handle that belongs to someone else, so destroying the wrapper at the
        // end of this block must leave the handle open.
        auto adopted = db::Connection::adopt(hostConn->handle());
        EXPECT_FALSE(adopted->owned());
    }
    db::registry::remove(QStringLiteral("Data_Base"));
    EXPECT_EQ(PQstatus(hostConn->handle()), CONNECTION_OK);
    // With the registry entry removed, a Query built from a text alone has no connection to run on
    // and throws.
    EXPECT_THROW(Query(QStringLiteral("select 1")).open(), db::DbError);
}

TEST_F(QueryTest, LostConnectionIsReportedAsBroken)
{
    auto own = testsupport::PgCluster::instance().connectPlant(dbName);
    Query pid(own, QStringLiteral("select pg_backend_pid()"));
    pid.open();
    // A session lost while idle is replaced; with the server refusing new ones it cannot be.
    refuseNewSessions();
    // The second argument makes the server wait up to 5000 ms for the backend to end, so the next
    // statement does not race with a session still shutting down.
    sql(QStringLiteral("select pg_terminate_backend(:p, 5000)"), {{"p", pid.field(0)}});
    try {
        Query(own, QStringLiteral("select 1")).open();
        FAIL() << "no error";
    } catch (const db::DbError& e) {
        EXPECT_TRUE(e.connectionBroken());
    }
}

// A text is parsed anew when the same address holds another text: a string changed after a run,
// and a caller's buffer written over between runs.
TEST_F(QueryTest, NewTextAtTheSameAddressIsParsedAnew)
{
    const auto columns = [](const QString& text) {
        Query q(text);
        q.open();
        return q.columnNames().join(QLatin1Char(',')).toStdString();
    };
    QString kept = QString::fromLatin1("select 1 as a");
    EXPECT_EQ(columns(kept), "a");
    // The replacement has the same length, so the string can be edited in place and keep its
    // address as long as nobody else holds a copy of it.
    kept.replace(QLatin1String("as a"), QLatin1String("as b"));
    EXPECT_EQ(columns(kept), "b");

    char16_t buffer[] = u"select 1 as a";
    // The array has 14 elements with its terminator, so n is 13 and buffer[n - 1] is the column
    // alias.
    const qsizetype n = qsizetype(std::size(buffer)) - 1;
    // fromRawData() copies nothing: both calls present the same address and length, and only the
    // last character differs.
    EXPECT_EQ(columns(QString::fromRawData(reinterpret_cast<const QChar*>(buffer), n)), "a");
    buffer[n - 1] = u'c';
    EXPECT_EQ(columns(QString::fromRawData(reinterpret_cast<const QChar*>(buffer), n)), "c");
}

// Integer columns of every size read exactly, their limits included.
TEST_F(QueryTest, IntegerColumnsReadExactly)
{
    // The parentheses matter in SQL, where a cast binds tighter than the minus sign: without them
    // 32768::int2 would overflow before being negated. The oid is unsigned, so its largest value
    // must not turn into -1.
    const struct {
        const char* expression;
        qint64 value;
    } cases[] = {
        {"0::int4", 0},
        {"-1::int2", -1},
        {"(-32768)::int2", -32768},
        {"2147483647::int4", 2147483647},
        {"(-2147483648)::int4", -2147483647 - 1},
        {"9223372036854775807::int8", std::numeric_limits<qint64>::max()},
        {"(-9223372036854775808)::int8", std::numeric_limits<qint64>::min()},
        {"4294967295::oid", 4294967295LL},
    };
    for (const auto& c : cases) {
        Query q(QStringLiteral("select %1 as v").arg(QLatin1String(c.expression)));
        q.open();
        EXPECT_EQ(q.columnType(0), db::ColumnType::Integer) << c.expression;
        EXPECT_EQ(q.field(0).type(), Value::Type::Integer) << c.expression;
        EXPECT_EQ(q.field(0).asInteger(), c.value) << c.expression;
    }
}
