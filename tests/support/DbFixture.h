#pragma once

#include "db/Connection.h"
#include "tests/support/PgCluster.h"
#include "tests/support/RecordingSeam.h"

#include <gtest/gtest.h>

namespace testsupport {

// Each test gets a fresh database copied from the schema template, registered as the
// shared connection "Data_Base" in the way the host's handle is adopted.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        recorder().clear();
        dbName = PgCluster::instance().createDatabase();
        hostConn = PgCluster::instance().connect(dbName);
        db::registry::set(QStringLiteral("Data_Base"), db::Connection::adopt(hostConn->handle()));
    }
    void TearDown() override
    {
        db::registry::remove(QStringLiteral("Data_Base"));
        hostConn.reset();
        PgCluster::instance().dropDatabase(dbName);
    }

    // Runs statements (no parameters) on the test database, e.g. to set up rows.
    void sql(const QString& text) { hostConn->execute(text); }
    db::ConnectParams params(const QString& user, const QString& password) const
    {
        return PgCluster::instance().params(dbName, user, password);
    }

    QString dbName;
    std::shared_ptr<db::Connection> hostConn; // owned; stands for the host's session
};

} // namespace testsupport
