#pragma once

#include "db/Connection.h"
#include "db/Query.h"
#include "tests/support/PgCluster.h"
#include "tests/support/RecordingSeam.h"

#include <gtest/gtest.h>

namespace testsupport {

// Each test gets a fresh database copied from the schema template. The host's session is a
// connection of the plant login, registered as the shared connection "Data_Base" in the way
// the host's handle is adopted, so the module's statements run with the plant's rights only.
// Set-up rows are written by the superuser on a connection of its own.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        dbName = PgCluster::instance().createDatabase();
        adminConn = PgCluster::instance().connect(dbName);
        hostConn = PgCluster::instance().connectPlant(dbName);
        db::registry::set(QStringLiteral("Data_Base"), db::Connection::adopt(hostConn->handle()));
    }
    void TearDown() override
    {
        db::registry::remove(QStringLiteral("Data_Base"));
        hostConn.reset();
        adminConn.reset();
        PgCluster::instance().dropDatabase(dbName);
    }

    // Runs statements as the superuser, e.g. to set up rows; with parameters, one statement.
    void sql(const QString& text, const QHash<QString, db::Value>& params = {})
    {
        if (params.isEmpty()) {
            adminConn->execute(text);
            return;
        }
        db::Query q(adminConn, text);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bind(it.key(), it.value());
        q.exec();
    }
    // The test database takes no new sessions from now on, so that a lost session cannot be
    // replaced (the database is dropped at the end all the same).
    void refuseNewSessions()
    {
        PgCluster::instance()
            .connect(QStringLiteral("postgres"))
            ->execute(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS false").arg(dbName));
    }
    // Runs statements in the host's session (as the plant login), e.g. to write rows that only
    // that session sees or to change its settings.
    void sessionSql(const QString& text) { hostConn->execute(text); }
    // First column of the first row, read by the superuser (e.g. from an insert-only log).
    db::Value adminValue(const QString& text) const
    {
        db::Query q(adminConn, text);
        q.open();
        return q.eof() ? db::Value() : q.field(0);
    }
    db::ConnectParams params(const QString& user, const QString& password) const
    {
        return PgCluster::instance().params(dbName, user, password);
    }

    QString dbName;
    std::shared_ptr<db::Connection> adminConn; // owned; superuser
    std::shared_ptr<db::Connection> hostConn;  // owned; stands for the host's session
};

} // namespace testsupport
