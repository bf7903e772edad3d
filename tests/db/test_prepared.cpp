#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlParams.h"
#include "tests/support/DbFixture.h"
#include "tests/support/IdasEVoltas.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using db::Query;
using db::Value;

namespace {

using Params = QHash<QString, Value>;

// What a statement gave: its columns and rows with their types, or its error.
struct Outcome {
    QStringList lines;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << o.lines.join(QStringLiteral(" / ")).toStdString();
}

Outcome outcomeOf(const std::shared_ptr<db::Connection>& conn, const QString& sql, const Params& params = {})
{
    Outcome o;
    try {
        Query q(conn, sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bind(it.key(), it.value());
        q.open();
        o.lines << QStringLiteral("rows %1").arg(q.rowCount());
        for (int c = 0; c < q.columnCount(); ++c)
            o.lines << QStringLiteral("%1 %2").arg(q.columnNames()[c]).arg(int(q.columnType(c)));
        for (int r = 0; r < q.rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < q.columnCount(); ++c)
                row << QStringLiteral("%1:%2").arg(int(q.value(r, c).type())).arg(q.value(r, c).asString());
            o.lines << row.join(QLatin1Char('|'));
        }
    } catch (const db::DbError& e) {
        o.lines << QStringLiteral("error %1 %2 broken=%3").arg(e.sqlState(), e.message()).arg(e.connectionBroken());
    }
    return o;
}

class PreparedTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn = db::registry::get();
        sql("create table tk (id serial primary key, v text, n numeric(10,2), d date);"
            "insert into tk (v, n, d) values ('a', 1.50, '2026-01-10'), ('b', 2.25, '2026-02-20'), (null, null, null)");
    }
    void TearDown() override
    {
        db::setStatementObserver(nullptr);
        conn.reset();
        DbTest::TearDown();
    }

    // How many statements of this text (named parameters or not) the session holds prepared.
    int preparedCount(const QString& text)
    {
        Query q(conn, QStringLiteral("select count(*) from pg_prepared_statements where statement = :t"));
        q.bind(QStringLiteral("t"), db::parseNamedParameters(text).text);
        q.open();
        return int(q.field(0).asInteger());
    }
    qint64 backendPid() { return db::selectValue(QStringLiteral("select pg_backend_pid()")).asInteger(); }

    std::shared_ptr<db::Connection> conn; // the shared connection, as the module uses it
};

TEST_F(PreparedTest, AStatementRunAgainIsPreparedOnceAndEachRunIsOneRoundTrip)
{
    const QString text = QStringLiteral("select :n::int * g as v from generate_series(1, 3) g order by g");
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        Query q(conn, text);
        q.bind(QStringLiteral("n"), n);
        EXPECT_EQ(testsupport::idasEVoltas(*conn, [&q] { q.open(); }), 1);
        ASSERT_EQ(q.rowCount(), 3);
        EXPECT_EQ(q.value(2, 0).asInteger(), 3 * n);
    }
    EXPECT_EQ(preparedCount(text), 1);
    const Value name = db::selectValue(QStringLiteral("select name from pg_prepared_statements where statement = :t"),
                                       {{QStringLiteral("t"), db::parseNamedParameters(text).text}});
    EXPECT_TRUE(name.asString().startsWith(QStringLiteral("desossa_"))) << name.asString().toStdString();
}

// Each statement runs in a transaction that is rolled back, unprepared, then prepared (its first
// run) and by name (its second): the three give the same rows. Only plannable ones are prepared.
TEST_F(PreparedTest, StatementKindsGiveTheSameResultsPreparedOrNot)
{
    const struct Case {
        const char* name;
        QString sql;
        Params params;
        bool prepared;
    } cases[] = {
        {"select with parameters",
         "select id, v, n, d from tk where v = :v or n > :n order by id",
         {{"v", "a"}, {"n", Value::numeric("2")}},
         true},
        {"statement behind a comment",
         "/*PRG #12*/ select count(*) c, sum(a.n) s from tk a join tk b on b.id = a.id where a.d <= :d",
         {{"d", QDate(2026, 1, 31)}},
         true},
        {"insert returning", "insert into tk (v, n, d) values (:v, :n, :d) returning v, n, d, n * 2 dobro",
         {{"v", "ação"}, {"n", Value::numeric("3.5")}, {"d", QDate(2026, 3, 1)}}, true},
        {"update", "update tk set n = n + :inc where v = :v", {{"inc", 1}, {"v", "b"}}, true},
        {"delete", "delete from tk where d < :d", {{"d", QDate(2026, 2, 1)}}, true},
        {"with", "with x as (select v from tk where id = :id) select upper(v) u from x", {{"id", 2}}, true},
        {"values", "values (:a::int, :b), (2, 'dois')", {{"a", 1}, {"b", "um"}}, true},
        {"function call", "select set_config('desossa.teste', :v, true) c", {{"v", "x"}}, true},
        {"in parentheses", "(select :a::int + 1 as r)", {{"a", 41}}, true},
        {"set", "set application_name = 'teste'", {}, false},
        {"show", "show application_name", {}, false},
        {"anonymous block", "do $$ begin perform 1; end $$", {}, false},
        {"table definition", "create temp table tmp_x (i int)", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto once = [&](bool preparing) {
            conn->setPreparing(preparing);
            db::Transaction t(*conn); // rolled back
            return outcomeOf(conn, c.sql, c.params);
        };
        const Outcome unprepared = once(false);
        EXPECT_FALSE(unprepared.lines.value(0).startsWith(QStringLiteral("error"))) << unprepared;
        EXPECT_EQ(once(true), unprepared);
        EXPECT_EQ(once(true), unprepared);
        EXPECT_EQ(preparedCount(c.sql), c.prepared ? 1 : 0);
    }
}

// An error reads as it did unprepared, inside a transaction or not; a statement that the server
// could not prepare is not kept, and the next statement runs.
TEST_F(PreparedTest, ErrorsReadAsBeforeAndTheNextStatementRuns)
{
    const struct Case {
        const char* name;
        QString sql;
        Params params;
        const char* state;
        bool prepared;
    } cases[] = {
        {"syntax error", "select * from tk where", {}, "42601", false},
        {"unknown table", "select * from nao_existe where id = :id", {{"id", 1}}, "42P01", false},
        {"parameter of no type", "select :p is null", {{"p", Value()}}, "42P18", false},
        {"bad parameter value", "select :n::int + 1", {{"n", "abc"}}, "22P02", true},
        {"error while running", "select 10 / :z", {{"z", 0}}, "22012", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto alone = [&](bool preparing) {
            conn->setPreparing(preparing);
            Outcome o = outcomeOf(conn, c.sql, c.params);
            o.lines += outcomeOf(conn, QStringLiteral("select 1")).lines;
            return o;
        };
        auto inTransaction = [&](bool preparing) {
            conn->setPreparing(preparing);
            db::Transaction t(*conn);
            Outcome o = outcomeOf(conn, c.sql, c.params);
            o.lines += outcomeOf(conn, QStringLiteral("select 1")).lines;
            return o;
        };
        const Outcome unprepared = alone(false);
        EXPECT_TRUE(unprepared.lines.value(0).startsWith(QStringLiteral("error ") + c.state)) << unprepared;
        EXPECT_EQ(unprepared.lines.last(), QStringLiteral("1:1"));
        EXPECT_EQ(alone(true), unprepared);
        EXPECT_EQ(alone(true), unprepared);
        const Outcome aborted = inTransaction(false);
        EXPECT_EQ(inTransaction(true), aborted);
        EXPECT_EQ(inTransaction(true), aborted);
        EXPECT_EQ(outcomeOf(conn, QStringLiteral("select 2")).lines.last(), QStringLiteral("1:2"));
        EXPECT_EQ(preparedCount(c.sql), c.prepared ? 1 : 0);
    }
}

// A column added or dropped between runs: outside a transaction the statement is prepared again
// and gives the new columns; inside one the server's error stands and the next run prepares again.
TEST_F(PreparedTest, ASchemaChangeBetweenRunsGivesTheNewColumns)
{
    sql("create table ts (id int, v text); insert into ts values (1, 'a')");
    const QString text = QStringLiteral("select * from ts where id = :id");
    const Params id = {{"id", 1}};
    EXPECT_EQ(outcomeOf(conn, text, id).lines.value(3), QStringLiteral("1:1|4:a"));

    sql("alter table ts add column extra text default 'x'");
    EXPECT_EQ(outcomeOf(conn, text, id).lines.value(4), QStringLiteral("1:1|4:a|4:x"));
    EXPECT_EQ(preparedCount(text), 1);

    sql("alter table ts drop column extra");
    {
        db::Transaction t(*conn);
        const Outcome failed = outcomeOf(conn, text, id);
        EXPECT_TRUE(failed.lines.value(0).startsWith(QStringLiteral("error 0A000"))) << failed;
    }
    const Outcome after = outcomeOf(conn, text, id);
    EXPECT_EQ(after.lines.size(), 4) << after;
    EXPECT_EQ(after.lines.value(3), QStringLiteral("1:1|4:a"));
    EXPECT_EQ(preparedCount(text), 1);
}

// The names belong to one server session: a new session, DISCARD ALL or a DEALLOCATE by another
// user of the same handle leave nothing to run by name, and the statement runs all the same.
TEST_F(PreparedTest, NothingPreparedOutlivesItsSession)
{
    const QString text = QStringLiteral("select v from tk where id = :id");
    const Params id = {{"id", 1}};
    const QString a = QStringLiteral("4:a");
    auto terminate = [this] {
        sql(QStringLiteral("select pg_terminate_backend(:p, 5000)"), {{"p", backendPid()}});
    };
    const struct Case {
        const char* name;
        std::function<void()> between;
        bool inTransaction;
    } cases[] = {
        {"session ended while idle", terminate, false},
        {"session ended while idle, then a transaction", terminate, true},
        {"DISCARD ALL", [this] { conn->execute(QStringLiteral("DISCARD ALL")); }, true},
        {"DEALLOCATE ALL", [this] { outcomeOf(conn, QStringLiteral("deallocate all")); }, true},
        {"DEALLOCATE by another user of the handle",
         [this] { db::Connection::adopt(conn->handle())->execute(QStringLiteral("DEALLOCATE ALL")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(outcomeOf(conn, text, id).lines.value(2), a);
        c.between();
        std::optional<db::Transaction> t;
        if (c.inTransaction)
            t.emplace(*conn);
        EXPECT_EQ(outcomeOf(conn, text, id).lines.value(2), a);
        EXPECT_EQ(outcomeOf(conn, text, id).lines.value(2), a);
        t.reset();
        EXPECT_EQ(preparedCount(text), 1);
    }

    // A session lost just before the statement goes out, prepared already or not yet.
    for (const QString& statement : {text, QStringLiteral("select v from tk where id = :id and true")}) {
        SCOPED_TRACE(statement.toStdString());
        db::setStatementObserver([&](db::Connection&, const QString& sent) {
            if (sent == statement) {
                db::setStatementObserver(nullptr);
                terminate();
            }
        });
        const Outcome lost = outcomeOf(conn, statement, id);
        EXPECT_TRUE(lost.lines.value(0).endsWith(QStringLiteral("broken=1"))) << lost;
        EXPECT_EQ(outcomeOf(conn, statement, id).lines.value(2), a);
        EXPECT_EQ(preparedCount(statement), 1);
    }
}

// Each kind of value binds as it did unprepared; one text with values of other types is one
// statement per list of parameter types (integers, texts and nulls go untyped).
TEST_F(PreparedTest, ParameterTypesBindAsBefore)
{
    const QString text = QStringLiteral("select :v as v, :v::text as t");
    const std::vector<Value> values = {
        Value(QStringLiteral("ação")),
        Value(41),
        Value(),
        Value::numeric(QStringLiteral("1.005")),
        Value(0.25),
        Value(QDate(2026, 12, 31)),
        Value(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 678))),
        Value(true),
        Value(QByteArray("\x00\x01z", 3)),
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.asString().toStdString());
        conn->setPreparing(false);
        const Outcome unprepared = outcomeOf(conn, text, {{"v", v}});
        conn->setPreparing(true);
        EXPECT_EQ(outcomeOf(conn, text, {{"v", v}}), unprepared);
        EXPECT_EQ(outcomeOf(conn, text, {{"v", v}}), unprepared);
    }
    // Untyped; numeric (numeric and float); date; timestamp; boolean; bytea.
    EXPECT_EQ(preparedCount(text), 6);
}

// Texts built with values in them are many: the session keeps the most recent ones only.
TEST_F(PreparedTest, ManyDifferentTextsStayWithinTheCache)
{
    const int n = db::PreparedStatements::kCapacity + 3 * db::PreparedStatements::kEvictBatch;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < n; ++i) {
            const Value v = db::selectValue(QStringLiteral("select %1 + :n").arg(i), {{"n", 1000}});
            ASSERT_EQ(v.asInteger(), 1000 + i) << i;
        }
    }
    const qint64 held =
        db::selectValue(QStringLiteral("select count(*) from pg_prepared_statements where name like 'desossa\\_%'"))
            .asInteger();
    EXPECT_LE(held, db::PreparedStatements::kCapacity + db::PreparedStatements::kEvictBatch);
    EXPECT_GE(held, db::PreparedStatements::kCapacity - db::PreparedStatements::kEvictBatch);
}

} // namespace
