/*
 * Breaks database sessions on purpose and checks what the connection layer does next. Idle
 * sessions are replaced silently, while a session lost in mid-statement or mid-transaction
 * surfaces as a DbError. Faults come from ending the backend, stopping the server or dropping
 * answers in a TCP proxy, and a statement observer, called before a statement goes out, places
 * them at an exact moment. Results are then read over separate connections, so they show what the
 * server really committed. Observer and reconnect policy are global to the layer, so the fixture
 * resets them after each test.
 */
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/support/DbFixture.h"
#include "tests/support/ProxyTcp.h"

#include <QThread>

#include <libpq-fe.h>

#include <functional>
#include <optional>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using db::DbError;
using db::execSql;
using db::selectValue;

namespace {

class ReconnectTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // The base fixture must be up first, since the statements below need its database and
        // sessions.
        DbTest::SetUp();
        db::setReconnectPolicy({2, 50, 5});
        // A killed server keeps what it acknowledged only with synchronous commits.
        sql(QStringLiteral("alter database %1 set synchronous_commit = on").arg(dbName));
        // A database-wide setting reaches only sessions started later, so those already open set
        // it for themselves. The primary key lets a test provoke a failing insert by repeating an
        // id.
        sql(QStringLiteral("set synchronous_commit = on; create table tt (id int primary key);"
                           "grant select, insert, update, delete on tt to korvo_user"));
        sessionSql(QStringLiteral("set synchronous_commit = on"));
    }
    void TearDown() override
    {
        // Observers capture the test object or its locals, so none may outlive the test, even when
        // an ASSERT left it early.
        db::setStatementObserver(nullptr);
        db::setReconnectPolicy({});
        DbTest::TearDown();
    }

    // Ends the shared connection's server session, as an administrator or a dying backend would.
    void terminateShared()
    {
        // The pid is asked of the shared connection itself, so this must run while its session is
        // alive. The kill then waits up to 5000 ms for the backend to end, so the caller's next
        // statement meets a dead session.
        const db::Value pid = selectValue(QStringLiteral("select pg_backend_pid()"));
        sql(QStringLiteral("select pg_terminate_backend(:p, 5000)"), {{"p", pid}});
    }
    // Read on a connection of its own: the fixture's may have died with the server.
    QString ids() const
    {
        // string_agg over no rows gives null, which coalesce turns into an empty text; the
        // ordering makes the list comparable, as in "1,3,5".
        db::Query q(testsupport::PgCluster::instance().connect(dbName),
                    QStringLiteral("select coalesce(string_agg(id::text, ',' order by id), '') from tt"));
        q.open();
        return q.field(0).asString();
    }
    // The error a statement raises (empty when it ran).
    static std::optional<DbError> errorOf(const std::function<void()>& work)
    {
        // The error is returned as a copy, so it can be examined after the failing scope has
        // closed. Exceptions of other types pass through and fail the test.
        try {
            work();
        } catch (const DbError& e) {
            return e;
        }
        return std::nullopt;
    }
};

// A session that ended while the station was idle is replaced before the next statement goes out,
// so the first weighing after it works.
TEST_F(ReconnectTest, SessionLostWhileIdleIsReplacedBeforeTheNextStatementWithTheSameLoginAndSetup)
{
    auto shared = db::registry::get();
    // The setup is kept with the connection and has to run again on each replacing session; the 7
    // read below comes from a backend that did not exist when this line ran.
    shared->setSessionSetup([](db::Connection& c) { c.execute(QStringLiteral("select korvo_pkg_korvo.set_empresa(7)")); });
    const qint64 before = selectValue(QStringLiteral("select pg_backend_pid()")).asInteger();
    terminateShared();

    EXPECT_EQ(selectValue(QStringLiteral("select korvo_pkg_korvo.get_empresa()")).asInteger(), 7);
    EXPECT_NE(selectValue(QStringLiteral("select pg_backend_pid()")).asInteger(), before);
    EXPECT_EQ(selectValue(QStringLiteral("select session_user")).asString(), QStringLiteral("postgres"));
    // The Connection object is the same, but the session it now holds was opened by the layer, so
    // the layer owns it.
    EXPECT_TRUE(shared->owned());
    // The host's handle is the host's: still there (closed by its owner, the fixture), only broken.
    EXPECT_EQ(PQstatus(hostConn->handle()), CONNECTION_BAD);
}

// A session lost while a statement is on its way: the operator's text, and the next use reconnects.
TEST_F(ReconnectTest, StatementMeetingALostSessionRaisesTheOperatorsText)
{
    db::setStatementObserver([this](db::Connection&, const QString& sql) {
        if (sql == QLatin1String("select 1")) {
            // Cleared first, so the session is ended just once and the later statements run
            // unobserved.
            db::setStatementObserver(nullptr);
            terminateShared();
        }
    });
    const auto lost = errorOf([] { selectValue(QStringLiteral("select 1")); });
    ASSERT_TRUE(lost);
    EXPECT_TRUE(lost->connectionBroken());
    // No commit was under way, so there is no outcome to doubt.
    EXPECT_FALSE(lost->commitOutcomeUnknown());
    EXPECT_TRUE(lost->message().startsWith(QStringLiteral("A conexão com o servidor de banco de dados foi perdida.")))
        << lost->message().toStdString();
    EXPECT_EQ(selectValue(QStringLiteral("select 2")).asInteger(), 2);
}

TEST_F(ReconnectTest, TransactionDiesWithItsSessionAndNothingOfItRunsInTheNextOne)
{
    auto shared = db::registry::get();
    {
        db::Transaction t(*shared);
        execSql(QStringLiteral("insert into tt values (1)"));
        terminateShared();
        // Neither insert may go to a new session: there it would run outside the lost transaction
        // and be committed by itself. The loop shows that the refusal lasts beyond the first
        // error.
        for (int id : {2, 3}) {
            const auto e = errorOf([id] { execSql(QStringLiteral("insert into tt values (%1)").arg(id)); });
            ASSERT_TRUE(e) << id;
            EXPECT_TRUE(e->connectionBroken());
        }
        // The lost session does not end the transaction on the client side; only the guard's
        // rollback does, and after it insert 4 may reconnect.
        EXPECT_TRUE(shared->inTransaction());
    }
    EXPECT_FALSE(shared->inTransaction());
    execSql(QStringLiteral("insert into tt values (4)"));
    EXPECT_EQ(ids(), QStringLiteral("4"));
}

TEST_F(ReconnectTest, TransactionStartsOnANewSessionWhenTheOldOneDiedWhileIdle)
{
    terminateShared();
    // The guard is created after the session died, so nothing of the transaction is lost and a new
    // session can carry all of it.
    db::Transaction t(*db::registry::get());
    execSql(QStringLiteral("insert into tt values (1)"));
    t.commit();
    EXPECT_EQ(ids(), QStringLiteral("1"));
}

// BEGIN goes out with the transaction's first statement. A session lost at that point (nothing of
// the transaction ran) is replaced and the round trip sent once more; lost again, the statement
// raises connectionBroken and the transaction refuses everything until it is rolled back.
TEST_F(ReconnectTest, SessionLostAtBeginIsReplacedOnce)
{
    // Three ways for a transaction's first statement to go out: a single query, a batch and a
    // plain execute(). Each has to send BEGIN and recover in the same manner.
    const struct Case {
        const char* name;
        std::function<void(const QString& sql)> first;
    } firsts[] = {
        {"query", [](const QString& sql) { execSql(sql); }},
        {"openAll",
         [](const QString& sql) {
             db::Query q(sql), other(QStringLiteral("select 1"));
             db::openAll({&q, &other});
         }},
        {"execute", [](const QString& sql) { db::registry::get()->execute(sql); }},
    };
    auto shared = db::registry::get();
    int id = 0;
    for (const Case& c : firsts) {
        for (const int losses : {1, 2}) {
            SCOPED_TRACE(std::string(c.name) + (losses == 1 ? ", lost once" : ", lost twice"));
            const QString insert = QStringLiteral("insert into tt values (%1)").arg(++id);
            const qint64 before = selectValue(QStringLiteral("select pg_backend_pid()")).asInteger();
            int begins = 0;
            // Ends the session at each of the first "losses" BEGIN round trips. The && counts only
            // BEGIN texts. The pid comes from the client handle, because a query on this
            // connection would disturb the statement being sent, and "this->" is needed because
            // the parameter hides the fixture's sql().
            db::setStatementObserver([&](db::Connection& conn, const QString& sql) {
                if (sql == QLatin1String("BEGIN; SELECT txid_current()") && begins++ < losses)
                    this->sql(QStringLiteral("select pg_terminate_backend(:p, 5000)"),
                              {{"p", PQbackendPID(conn.handle())}});
            });
            std::optional<DbError> e;
            {
                db::Transaction t(*shared);
                e = errorOf([&] { c.first(insert); });
                // Removed before the checks below, which send statements of their own.
                db::setStatementObserver(nullptr);
                if (!e) {
                    EXPECT_NE(selectValue(QStringLiteral("select pg_backend_pid()")).asInteger(), before);
                    t.commit();
                } else {
                    EXPECT_TRUE(shared->inTransaction());
                    // Even a harmless select is refused until the guard rolls back.
                    const auto refused = errorOf([] { selectValue(QStringLiteral("select 1")); });
                    ASSERT_TRUE(refused);
                    EXPECT_TRUE(refused->connectionBroken());
                }
            }
            // Two in both cases: after one loss the second BEGIN succeeds; after two, no third is
            // tried.
            EXPECT_EQ(begins, 2);
            EXPECT_EQ(bool(e), losses == 2);
            EXPECT_TRUE(!e || e->connectionBroken());
            EXPECT_EQ(ids().split(QLatin1Char(',')).contains(QString::number(id)), losses == 1);
            // The next piece of work goes through.
            execSql(QStringLiteral("insert into tt values (%1)").arg(100 + id));
        }
    }
    // The ids run from 1 to 6 and the odd ones had a single loss, so 1, 3 and 5 landed; 101 to 106
    // are the follow-up inserts, which work after either outcome.
    EXPECT_EQ(ids(), QStringLiteral("1,3,5,101,102,103,104,105,106"));
}

TEST_F(ReconnectTest, ServerDownGivesTheOperatorsTextAndTheStationWorksOnceItIsBack)
{
    auto& cluster = testsupport::PgCluster::instance();
    cluster.stopServer();
    const auto down = errorOf([] { selectValue(QStringLiteral("select 1")); });
    // Started again before the first ASSERT, which could otherwise leave the test with the server
    // still down for the tests after it.
    cluster.startServer();
    ASSERT_TRUE(down);
    EXPECT_TRUE(down->connectionBroken());
    // 08001 is the standard SQLSTATE for a connection that could not be established. The message
    // differs from the one for a session lost in mid-statement.
    EXPECT_EQ(down->sqlState(), QStringLiteral("08001"));
    EXPECT_TRUE(down->message().startsWith(QStringLiteral("Sem conexão com o servidor de banco de dados.")))
        << down->message().toStdString();

    execSql(QStringLiteral("insert into tt values (1)"));
    EXPECT_EQ(ids(), QStringLiteral("1"));
}

// A transaction that a failed statement aborted answers COMMIT with ROLLBACK: not a success.
TEST_F(ReconnectTest, CommitOfAnAbortedTransactionIsAnError)
{
    db::Transaction t(*db::registry::get());
    execSql(QStringLiteral("insert into tt values (1)"));
    // The repeated key aborts the transaction on the server. The COMMIT that follows raises no
    // server error, so commit() has to notice the ROLLBACK answer, or the caller would believe row
    // 1 was saved.
    EXPECT_THROW(execSql(QStringLiteral("insert into tt values (1)")), DbError);
    const auto e = errorOf([&t] { t.commit(); });
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->connectionBroken());
    EXPECT_EQ(ids(), QString());
}

// A commit whose session is lost: the layer tells apart work that landed from work that did not.
TEST_F(ReconnectTest, CommitWithLostAnswerIsCheckedOnTheServer)
{
    // The proxy listens on TCP and forwards to the server's socket file, so an answer can be
    // dropped after the server has done the work.
    testsupport::ProxyTcp proxy(testsupport::PgCluster::instance().socketDir() + QStringLiteral("/.s.PGSQL.") +
                                testsupport::PgCluster::instance().port());
    // "landed" tells whether the row is on the server, "thrown" whether commit() raised, and
    // "unknown" whether the error admits that the outcome could not be established.
    struct Case {
        const char* name;
        std::function<void()> atCommit;
        bool landed;
        bool thrown;
        bool unknown;
    };
    // In the first case nothing was committed and the error says so with certainty. In the second
    // the row landed, the layer finds that out and commit() returns normally. In the third the row
    // landed too, but the server cannot be asked, so commit() throws with the outcome unknown.
    const std::vector<Case> cases = {
        {"session gone before the commit", [this] { terminateShared(); }, false, true, false},
        {"answer lost after the server committed", [&proxy] { proxy.dropNextAnswer(); }, true, false, false},
        {"answer lost and the server out of reach",
         [&proxy] {
             proxy.dropNextAnswer();
             proxy.refuse(3000);
         },
         true, true, true},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::ConnectParams p = params(QStringLiteral("postgres"), QStringLiteral("postgres"));
        p.host = QStringLiteral("127.0.0.1");
        p.port = QString::number(proxy.port());
        // Each case registers a fresh connection through the proxy, so no broken session carries
        // over from the case before.
        db::registry::set(QStringLiteral("Data_Base"), db::Connection::open(p));
        auto shared = db::registry::get();
        ++id;
        std::optional<DbError> e;
        {
            db::Transaction t(*shared);
            execSql(QStringLiteral("insert into tt values (%1)").arg(id));
            // Reacts to COMMIT alone, so the insert has already run and terminateShared() can send
            // its own query from inside the observer.
            db::setStatementObserver([&c](db::Connection&, const QString& sql) {
                if (sql == QLatin1String("COMMIT"))
                    c.atCommit();
            });
            e = errorOf([&t] { t.commit(); });
            db::setStatementObserver(nullptr);
        }
        EXPECT_EQ(bool(e), c.thrown);
        if (e) {
            EXPECT_TRUE(e->connectionBroken());
            EXPECT_EQ(e->commitOutcomeUnknown(), c.unknown) << e->message().toStdString();
        }
        const bool there = adminValue(QStringLiteral("select count(*) from tt where id = %1").arg(id)).asInteger() == 1;
        EXPECT_EQ(there, c.landed);
        // Waits out the 3000 ms during which the proxy refuses connections; the insert below needs
        // a new session.
        QThread::msleep(c.unknown ? 3000 : 0);
        // The next piece of work goes through.
        execSql(QStringLiteral("insert into tt values (%1)").arg(100 + id));
    }
}

// A cut network path shows in seconds: a TCP session gets keepalives and a user timeout unless
// its options set them, and a session that replaces it keeps them; a socket folder gets none.
TEST_F(ReconnectTest, TcpSessionsGetKeepalivesUnlessTheOptionsSetThem)
{
    auto& cluster = testsupport::PgCluster::instance();
    testsupport::ProxyTcp proxy(cluster.socketDir() + QStringLiteral("/.s.PGSQL.") + cluster.port());
    auto socketOption = [](const db::Connection& c, int level, int name) {
        // Stays at -1 if getsockopt fails, which matches none of the expected values.
        int value = -1;
        socklen_t size = sizeof value;
        ::getsockopt(PQsocket(c.handle()), level, name, &value, &size);
        return value;
    };
    // Idle time and interval are in seconds, the user timeout in milliseconds. In the second case
    // the caller's 17 and 0 win, while the interval and count it left out still get the layer's 3
    // and 3.
    const struct Case {
        const char* name;
        std::vector<std::pair<QByteArray, QByteArray>> options;
        int idle, interval, count, userTimeoutMs;
    } cases[] = {
        {"defaults", {}, 10, 3, 3, 15000},
        {"options set", {{"keepalives_idle", "17"}, {"tcp_user_timeout", "0"}}, 17, 3, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db::ConnectParams p = params(QStringLiteral("postgres"), QStringLiteral("postgres"));
        p.host = QStringLiteral("127.0.0.1");
        p.port = QString::number(proxy.port());
        p.options = c.options;
        const auto conn = db::Connection::open(p);
        // The first pass checks the session as opened, then reconnect() at its end supplies the
        // one that the second pass checks.
        for (const char* session : {"first", "replacing"}) {
            SCOPED_TRACE(session);
            EXPECT_EQ(socketOption(*conn, SOL_SOCKET, SO_KEEPALIVE), 1);
            EXPECT_EQ(socketOption(*conn, IPPROTO_TCP, TCP_KEEPIDLE), c.idle);
            EXPECT_EQ(socketOption(*conn, IPPROTO_TCP, TCP_KEEPINTVL), c.interval);
            EXPECT_EQ(socketOption(*conn, IPPROTO_TCP, TCP_KEEPCNT), c.count);
            EXPECT_EQ(socketOption(*conn, IPPROTO_TCP, TCP_USER_TIMEOUT), c.userTimeoutMs);
            conn->reconnect();
        }
    }
    const auto local = cluster.connectPlant(dbName);
    // PQconninfo returns a newly allocated array that ends at an entry with a null keyword; it has
    // to be released with PQconninfoFree.
    PQconninfoOption* info = PQconninfo(local->handle());
    for (PQconninfoOption* o = info; o && o->keyword; ++o) {
        // The prefix covers keepalives itself and its idle, interval and count variants; the user
        // timeout has a name of its own.
        const bool tcpOption =
            QByteArray(o->keyword).startsWith("keepalives") || qstrcmp(o->keyword, "tcp_user_timeout") == 0;
        // An option counts as set only if its value is neither null nor empty.
        EXPECT_FALSE(tcpOption && o->val && *o->val) << o->keyword << "=" << o->val;
    }
    PQconninfoFree(info);
}

} // namespace
