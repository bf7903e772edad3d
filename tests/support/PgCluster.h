#pragma once

#include "db/Connection.h"

#include <QString>

#include <memory>

namespace testsupport {

// A throwaway PostgreSQL cluster for one test binary: initdb into a temp folder, a server on
// a Unix socket there with password authentication, the plant schema loaded once into a
// template database. A watchdog process stops the server and removes the folder when the
// test process ends, even when it crashes.
//
// Two logins: the superuser kAdminUser, which loads the schema and sets up test rows, and the
// plant login kPlantUser, a plain member of korvo_user with only the plant's rights, as which
// the module's statements run. The plant login is called "postgres" because the rows of the
// tests record the workstation's user as POSTGRES. A role named kTrustedUser, when a test
// creates it, logs in without any password check (a trust rule).
class PgCluster {
public:
    static constexpr const char* kAdminUser = "desossa_admin";
    static constexpr const char* kPlantUser = "postgres";
    static constexpr const char* kTrustedUser = "confiado";

    static PgCluster& instance();
    ~PgCluster();

    // A fresh database copied from the template; returns its name.
    QString createDatabase();
    void dropDatabase(const QString& name);

    // Login parameters; by default those of the plant login.
    db::ConnectParams params(const QString& database, const QString& user = QString::fromLatin1(kPlantUser),
                             const QString& password = QString::fromLatin1(kPlantUser)) const;
    // A new superuser connection to the given database (owned).
    std::shared_ptr<db::Connection> connect(const QString& database) const;
    // A new connection of the plant login to the given database (owned).
    std::shared_ptr<db::Connection> connectPlant(const QString& database) const;

    // The server killed (no shutdown checkpoint, sessions cut) and started again, for tests of a
    // lost server. Committed work survives: fsync is off, but the files outlive the processes.
    void stopServer();
    void startServer();

    const QString& socketDir() const { return socketDir_; }
    const QString& port() const { return port_; }

private:
    PgCluster();
    void start();
    void loadTemplate();

    QString root_;
    QString dataDir_;
    QString socketDir_;
    QString port_ = QStringLiteral("5432");
    QString binDir_;
    bool asRoot_ = false;
    int counter_ = 0;
};

// A benchmark's database: a fresh copy of the template, registered as "Data_Base" while the
// object lives; benchConnection() is its connection.
class BenchDatabase {
public:
    BenchDatabase();
    ~BenchDatabase();
    BenchDatabase(const BenchDatabase&) = delete;
    BenchDatabase& operator=(const BenchDatabase&) = delete;
};
const std::shared_ptr<db::Connection>& benchConnection();

// Runs a .sql file on a connection (simple protocol, so a file may hold many statements and
// function bodies).
void runSqlFile(db::Connection& conn, const QString& file);

} // namespace testsupport
