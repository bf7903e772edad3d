#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlParams.h"
#include "tests/db/Outcome.h"
#include "tests/support/DbFixture.h"
#include "tests/support/IdasEVoltas.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

using db::Query;
using db::Value;

namespace {

using dbtest::Outcome;
using dbtest::outcomeOf;
using dbtest::Params;

class PreparedTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn = db::registry::get();
        sql("create table tk (id serial primary key, v text, n numeric(10,2), d date);"
            "grant select, insert, update, delete on tk to korvo_user; grant usage on sequence tk_id_seq to korvo_user;"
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
    sql("create table ts (id int, v text); grant select, insert, update, delete on ts to korvo_user; insert into ts values (1, 'a')");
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

namespace {

using Queries = std::vector<std::unique_ptr<Query>>;

Queries queriesOf(const std::shared_ptr<db::Connection>& conn, const std::vector<std::pair<QString, Params>>& list)
{
    Queries queries;
    for (const auto& [sql, params] : list)
        queries.push_back(std::make_unique<Query>(dbtest::queryOf(conn, sql, params)));
    return queries;
}

std::vector<Query*> pointers(const Queries& queries)
{
    std::vector<Query*> out;
    for (const auto& q : queries)
        out.push_back(q.get());
    return out;
}

// Each query's outcome after openAll; its error in place of the first closed one's.
std::vector<Outcome> openAllOutcomes(const Queries& queries)
{
    std::optional<db::DbError> error;
    try {
        db::openAll(pointers(queries));
    } catch (const db::DbError& e) {
        error = e;
    }
    std::vector<Outcome> out;
    for (const auto& q : queries) {
        out.push_back(outcomeOf(*q));
        if (q->isOpen()) {
            EXPECT_EQ(q->row(), 0) << q->sql().toStdString();
            EXPECT_EQ(q->eof(), q->rowCount() == 0) << q->sql().toStdString();
        } else if (error) {
            out.back() = dbtest::errorOutcome(*error);
            error.reset();
        }
    }
    EXPECT_FALSE(error) << "an error and no closed query";
    return out;
}

} // namespace

// Several statements in one round trip, each query afterwards as its own open() leaves it: first
// runs prepared in the round trip, statements the session has prepared run by name, a mix of the
// two, and a connection that prepares nothing (DESOSSA_DB_PREPARE=0).
TEST_F(PreparedTest, OpenAllRunsTheStatementsInOneRoundTripWithTheRowsOfSeparateOpens)
{
    const std::vector<std::pair<QString, Params>> list = {
        {"select id, v, n, d from tk where id <= :id order by id", {{"id", 3}}},
        {"select v from tk where id = :id", {{"id", 99}}},
        {"insert into tk (v, n) values (:v, :n) returning v, n", {{"v", "novo"}, {"n", Value::numeric("7.25")}}},
        {"show application_name", {}},
        {"select count(*) c, :t::text t from generate_series(1, :n) g", {{"n", 5}, {"t", "ação"}}},
        {"select v from tk where id = :id", {{"id", 1}}},
    };
    std::vector<Outcome> separate;
    conn->setPreparing(false);
    for (const auto& [sql, params] : list)
        separate.push_back(outcomeOf(conn, sql, params));
    auto together = [&](const std::shared_ptr<db::Connection>& c) {
        const Queries queries = queriesOf(c, list);
        std::vector<Outcome> outcomes;
        EXPECT_EQ(testsupport::idasEVoltas(*c, [&] { outcomes = openAllOutcomes(queries); }), 1);
        EXPECT_EQ(outcomes, separate);
    };

    qputenv("DESOSSA_DB_PREPARE", "0");
    const auto unpreparing = db::Connection::open(params(QStringLiteral("postgres"), QStringLiteral("postgres")));
    qunsetenv("DESOSSA_DB_PREPARE");
    together(unpreparing);
    together(unpreparing);
    Query held(unpreparing, QStringLiteral("select count(*) from pg_prepared_statements"));
    held.open();
    EXPECT_EQ(held.field(0).asInteger(), 0);

    conn->setPreparing(true);
    // Two of them prepared beforehand: the rest are prepared in the round trip.
    outcomeOf(conn, list[1].first, list[1].second);
    outcomeOf(conn, list[4].first, list[4].second);
    together(conn); // a mix
    together(conn); // all by name
    for (const auto& [sql, params] : list)
        EXPECT_EQ(preparedCount(sql), sql.startsWith(QLatin1String("show")) ? 0 : 1) << sql.toStdString();
}

// The first statement that fails raises what its own open() raises; those before it keep their
// rows, those after stay closed. Outside a transaction the round trip commits as one, so the
// failure undoes the insert before it; inside one the transaction is aborted, as by open().
TEST_F(PreparedTest, OpenAllStopsAtTheFirstFailingStatement)
{
    const struct Case {
        const char* name;
        QString sql;
        Params params;
        bool preparedBefore;
    } cases[] = {
        {"error while running, prepared before", "select 10 / :z", {{"z", 0}}, true},
        {"error while running, first run", "select 20 / :z", {{"z", 0}}, false},
        {"bad parameter value", "select :n::int + 1", {{"n", "abc"}}, false},
        {"syntax error", "select * from tk where", {}, false},
        {"unknown table", "select * from nao_existe where id = :id", {{"id", 1}}, false},
        {"not plannable", "show nao.existe", {}, false},
    };
    for (const bool inTransaction : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inTransaction ? ", in a transaction" : ""));
            conn->setPreparing(c.preparedBefore);
            const Outcome alone = outcomeOf(conn, c.sql, c.params);
            ASSERT_TRUE(alone.lines.value(0).startsWith(QStringLiteral("error "))) << alone;
            conn->setPreparing(true);
            const Queries queries = queriesOf(conn, {{"insert into tk (v) values ('lote') returning v", {}},
                                                     {"select 1 as um", {}},
                                                     {c.sql, c.params},
                                                     {"select 2 as dois", {}}});
            std::optional<db::Transaction> t;
            if (inTransaction)
                t.emplace(*conn);
            const std::vector<Outcome> outcomes = openAllOutcomes(queries);
            ASSERT_EQ(outcomes.size(), 4u);
            EXPECT_EQ(outcomes[0].lines.value(2), QStringLiteral("4:lote"));
            EXPECT_EQ(outcomes[1].lines.value(2), QStringLiteral("1:1"));
            EXPECT_EQ(outcomes[2], alone);
            EXPECT_EQ(outcomes[3], Outcome{{QStringLiteral("closed")}});
            if (inTransaction) {
                const Outcome aborted = outcomeOf(conn, QStringLiteral("select 3"));
                EXPECT_TRUE(aborted.lines.value(0).startsWith(QStringLiteral("error 25P02"))) << aborted;
            }
            t.reset();
            EXPECT_EQ(adminValue(QStringLiteral("select count(*) from tk where v = 'lote'")).asInteger(), 0);
            EXPECT_EQ(outcomeOf(conn, QStringLiteral("select 4")).lines.value(2), QStringLiteral("1:4"));
        }
    }
}

// In a transaction the statements see its rows, and their writes go with its commit or rollback.
TEST_F(PreparedTest, OpenAllInsideATransactionIsPartOfIt)
{
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        db::Transaction t(*conn);
        db::execSql(QStringLiteral("insert into tk (v) values ('antes')"));
        const Queries queries = queriesOf(conn, {{"select count(*) from tk where v = :v", {{"v", "antes"}}},
                                                 {"insert into tk (v) values (:v)", {{"v", "junto"}}},
                                                 {"select count(*) from tk where v in ('antes', 'junto')", {}}});
        EXPECT_EQ(testsupport::idasEVoltas(*conn, [&] { db::openAll(pointers(queries)); }), 1);
        EXPECT_EQ(queries[0]->field(0).asInteger(), 1);
        EXPECT_EQ(queries[1]->rowCount(), 1);
        EXPECT_EQ(queries[2]->field(0).asInteger(), 2);
        if (commit)
            t.commit();
    }
    EXPECT_EQ(adminValue(QStringLiteral("select string_agg(v, ',' order by id) from tk where id > 3")).asString(),
              QStringLiteral("antes,junto"));
}

// No queries: nothing goes out; queries of two connections, or one missing a value: an error
// before anything goes out. The statement observer sees each statement of a round trip in order.
TEST_F(PreparedTest, OpenAllChecksItsQueriesBeforeSendingAndShowsEachStatement)
{
    QStringList seen;
    db::setStatementObserver([&](db::Connection&, const QString& sent) { seen << sent; });
    EXPECT_EQ(testsupport::idasEVoltas(*conn, [] { db::openAll({}); }), 0);

    Query missing(conn, QStringLiteral("select :a::int"));
    Query elsewhere(adminConn, QStringLiteral("select 1"));
    const Queries fine = queriesOf(conn, {{"select 1", {}}, {"select :b::int", {{"b", 2}}}});
    for (Query* odd : {&missing, &elsewhere}) {
        SCOPED_TRACE(odd->sql().toStdString());
        EXPECT_EQ(testsupport::idasEVoltas(*conn,
                                           [&] {
                                               EXPECT_THROW(db::openAll({fine[0].get(), odd, fine[1].get()}),
                                                            db::DbError);
                                           }),
                  0);
        EXPECT_FALSE(fine[0]->isOpen());
        EXPECT_FALSE(fine[1]->isOpen());
    }
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();

    db::openAll(pointers(fine));
    EXPECT_EQ(seen, (QStringList{"select 1", "select :b::int"}));
    EXPECT_EQ(fine[1]->field(0).asInteger(), 2);
}

// A column added between runs: the statement is prepared again and the round trip run once more;
// inside a transaction the server's error stands.
TEST_F(PreparedTest, OpenAllPreparesAgainAStatementWhoseColumnsChanged)
{
    sql("create table ts (id int, v text); grant select, insert, update, delete on ts to korvo_user; insert into ts values (1, 'a')");
    const QString text = QStringLiteral("select * from ts where id = :id");
    outcomeOf(conn, text, {{"id", 1}});
    sql("alter table ts add column extra text default 'x'");
    {
        db::Transaction t(*conn);
        const Queries queries = queriesOf(conn, {{"select 1", {}}, {text, {{"id", 1}}}});
        const std::vector<Outcome> outcomes = openAllOutcomes(queries);
        EXPECT_TRUE(outcomes[1].lines.value(0).startsWith(QStringLiteral("error 0A000"))) << outcomes[1];
    }
    sql("alter table ts drop column extra");
    const Queries queries = queriesOf(conn, {{"insert into ts values (2, 'b')", {}}, {text, {{"id", 1}}}});
    const std::vector<Outcome> outcomes = openAllOutcomes(queries);
    EXPECT_EQ(outcomes[1].lines, (QStringList{"rows 1", "id 0", "v 3", "1:1|4:a"}));
    EXPECT_EQ(adminValue(QStringLiteral("select count(*) from ts")).asInteger(), 2);
    EXPECT_EQ(preparedCount(text), 1);
}

// A session that ended while idle is replaced before the round trip; one lost as the round trip
// goes out raises connectionBroken, and the next one runs.
TEST_F(PreparedTest, OpenAllMeetsALostSessionAsOpenDoes)
{
    const std::vector<std::pair<QString, Params>> list = {{"select v from tk where id = :id", {{"id", 1}}},
                                                          {"select v from tk where id = :id and true", {{"id", 2}}}};
    sql(QStringLiteral("select pg_terminate_backend(:p, 5000)"), {{"p", backendPid()}});
    std::vector<Outcome> outcomes = openAllOutcomes(queriesOf(conn, list));
    EXPECT_EQ(outcomes[0].lines.value(2), QStringLiteral("4:a"));
    EXPECT_EQ(outcomes[1].lines.value(2), QStringLiteral("4:b"));

    const qint64 pid = backendPid();
    db::setStatementObserver([&](db::Connection&, const QString& sent) {
        if (sent == list[1].first) {
            db::setStatementObserver(nullptr);
            sql(QStringLiteral("select pg_terminate_backend(:p, 5000)"), {{"p", pid}});
        }
    });
    outcomes = openAllOutcomes(queriesOf(conn, list));
    EXPECT_TRUE(outcomes[0].lines.value(0).endsWith(QStringLiteral("broken=1"))) << outcomes[0];
    EXPECT_EQ(outcomes[1], Outcome{{QStringLiteral("closed")}});
    outcomes = openAllOutcomes(queriesOf(conn, list));
    EXPECT_EQ(outcomes[1].lines.value(2), QStringLiteral("4:b"));
}
