#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "tests/db/Outcome.h"
#include "tests/support/DbFixture.h"
#include "tests/support/IdasEVoltas.h"

#include <libpq-fe.h>

#include <functional>

using db::Query;

namespace {

class TransactionTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        conn = db::registry::get();
        sql("create table tt (id int primary key, v text); grant select, insert, update, delete on tt to korvo_user");
        db::setStatementObserver([this](db::Connection& c, const QString& sent) {
            if (&c == conn.get())
                seen << sent;
        });
    }
    void TearDown() override
    {
        db::setStatementObserver(nullptr);
        conn.reset();
        DbTest::TearDown();
    }
    QString ids() const
    {
        return adminValue(QStringLiteral("select coalesce(string_agg(id::text, ',' order by id), '') from tt")).asString();
    }

    std::shared_ptr<db::Connection> conn;
    QStringList seen; // statements sent on conn
};

const QString kBegin = QStringLiteral("BEGIN; SELECT txid_current()");

// The first statement of a transaction in each of the layer's ways of running one.
struct FirstStatement {
    const char* name;
    std::function<void(const std::shared_ptr<db::Connection>&, const QString& sql)> run;
};
const FirstStatement kFirstStatements[] = {
    {"query", [](const auto& c, const QString& sql) { Query(c, sql).exec(); }},
    {"openAll",
     [](const auto& c, const QString& sql) {
         Query q(c, sql), other(c, QStringLiteral("select 1"));
         db::openAll({&q, &other});
     }},
    {"execute", [](const auto& c, const QString& sql) { c->execute(sql); }},
};

// BEGIN goes in the round trip of the transaction's first statement; a transaction in which
// nothing ran costs no round trip. The statement observer still sees BEGIN before the first
// statement, and BEGIN holds past the round trip: a rollback undoes the statement.
TEST_F(TransactionTest, BeginGoesWithTheFirstStatement)
{
    int id = 0;
    for (const FirstStatement& first : kFirstStatements) {
        for (const bool commit : {true, false}) {
            SCOPED_TRACE(std::string(first.name) + (commit ? ", committed" : ", rolled back"));
            seen.clear();
            const QString insert = QStringLiteral("insert into tt values (%1, 'x') returning id").arg(++id);
            const int trips = testsupport::idasEVoltas(*conn, [&] {
                conn->startTransaction();
                EXPECT_TRUE(conn->inTransaction());
                EXPECT_EQ(PQtransactionStatus(conn->handle()), PQTRANS_IDLE);
                first.run(conn, insert);
                EXPECT_EQ(PQtransactionStatus(conn->handle()), PQTRANS_INTRANS);
                EXPECT_EQ(adminValue(QStringLiteral("select count(*) from tt where id = %1").arg(id)).asInteger(), 0);
                commit ? conn->commit() : conn->rollback();
            });
            EXPECT_EQ(trips, 2);
            EXPECT_FALSE(conn->inTransaction());
            EXPECT_EQ(seen.value(0), kBegin);
            EXPECT_EQ(seen.value(1), insert);
            EXPECT_EQ(seen.mid(seen.size() - 1), QStringList{commit ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK")});
            EXPECT_EQ(adminValue(QStringLiteral("select count(*) from tt where id = %1").arg(id)).asInteger(),
                      commit ? 1 : 0);
        }
    }

    seen.clear();
    const int empty = testsupport::idasEVoltas(*conn, [this] {
        conn->startTransaction();
        conn->commit();
        db::Transaction rolledBack(*conn);
    });
    EXPECT_EQ(empty, 0);
    EXPECT_TRUE(seen.isEmpty()) << seen.join(QLatin1Char('|')).toStdString();

    // Later statements and the commit each go by themselves.
    seen.clear();
    const int two = testsupport::idasEVoltas(*conn, [this] {
        db::Transaction t(*conn);
        db::execSql(QStringLiteral("insert into tt values (100)"));
        db::execSql(QStringLiteral("insert into tt values (101)"));
        t.commit();
    });
    EXPECT_EQ(two, 3);
    EXPECT_EQ(seen, (QStringList{kBegin, "insert into tt values (100)", "insert into tt values (101)", "COMMIT"}));
    EXPECT_EQ(ids(), QStringLiteral("1,3,5,100,101"));
}

// A first statement that fails raises its own error and leaves the transaction aborted: later
// statements are refused, and its commit is an error. Nothing of it is kept.
TEST_F(TransactionTest, AnErrorInTheFirstStatementAbortsTheTransaction)
{
    sql("insert into tt values (1)");
    const QString duplicate = QStringLiteral("insert into tt values (1)");
    for (const FirstStatement& first : kFirstStatements) {
        SCOPED_TRACE(first.name);
        db::Transaction t(*conn);
        try {
            first.run(conn, duplicate);
            ADD_FAILURE() << "no error";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
            EXPECT_EQ(e.statement(), duplicate);
            EXPECT_FALSE(e.connectionBroken());
        }
        EXPECT_TRUE(conn->inTransaction());
        const dbtest::Outcome next = dbtest::outcomeOf(conn, QStringLiteral("insert into tt values (2) returning id"));
        EXPECT_TRUE(next.lines.value(0).startsWith(QStringLiteral("error 25P02"))) << next;
        try {
            t.commit();
            ADD_FAILURE() << "the commit of an aborted transaction succeeded";
        } catch (const db::DbError& e) {
            EXPECT_EQ(e.sqlState(), QStringLiteral("25P02"));
        }
        EXPECT_EQ(ids(), QStringLiteral("1"));
    }
}

} // namespace
