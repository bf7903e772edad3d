/*
 * Runs a private PostgreSQL server for the test process and hands out databases copied from a
 * template. The constructor works in a fixed order: find the binaries, make the folder, run
 * initdb, put the access rules in place, start the watchdog and the server, then load the schema.
 * The first instance() call pays for all of that. The server tools run as child processes through
 * run(), which turns a failure into an exception. BenchDatabase adds one connection, kept in a
 * static slot, that benchConnection() and the registry share.
 */
#include "tests/support/PgCluster.h"

#include "db/DbError.h"
#include "dbtool/SchemaChanges.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <libpq-fe.h>

#include <pwd.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

namespace {

// Tries PG_BINDIR first, then pg_config, then the version folders. The environment value is taken
// as given; the other two count only where initdb is present.
QString findBinDir()
{
    const QString env = qEnvironmentVariable("PG_BINDIR");
    if (!env.isEmpty())
        return env;
    QProcess p;
    p.start(QStringLiteral("pg_config"), {QStringLiteral("--bindir")});
    // pg_config can be installed with the client library alone, hence the look for initdb before
    // its folder is accepted.
    if (p.waitForFinished(10000)) {
        const QString dir = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
        if (QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    QDir base(QStringLiteral("/usr/lib/postgresql"));
    // Reversed name order puts a folder "16" ahead of "15", so the later of the two is tried
    // first.
    QStringList versions = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::Reversed);
    for (const QString& v : versions) {
        const QString dir = base.filePath(v + QStringLiteral("/bin"));
        if (QFile::exists(dir + QStringLiteral("/initdb")))
            return dir;
    }
    throw std::runtime_error("PostgreSQL server binaries (initdb) not found");
}

// Runs a program to its end and throws with its output when it fails.
void run(const QString& program, const QStringList& args, bool asPostgres)
{
    QProcess p;
    // Merging stderr into stdout puts the tool's error text into the exception below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    // initdb and pg_ctl refuse to run as root, so a root process goes through runuser. The "--"
    // keeps runuser from reading the program's own options.
    if (asPostgres)
        p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), QStringLiteral("postgres"),
                                                       QStringLiteral("--"), program} + args);
    else
        p.start(program, args);
    // waitForFinished() is also false when the program could not be started, so a missing binary
    // ends here too, with empty output.
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            QStringLiteral("%1 failed: %2").arg(program, QString::fromLocal8Bit(p.readAll())).toStdString());
}

void chownToPostgres(const QString& path)
{
    const passwd* pw = getpwnam("postgres");
    if (!pw)
        throw std::runtime_error("user postgres does not exist");
    if (chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
        throw std::runtime_error("chown failed");
}

} // namespace

// The local static is built on the first call and destroyed at normal process exit. If the
// constructor throws, the next call tries again.
PgCluster& PgCluster::instance()
{
    static PgCluster cluster;
    return cluster;
}

PgCluster::PgCluster()
{
    asRoot_ = geteuid() == 0;
    binDir_ = findBinDir();
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/desossa-pg-XXXXXX"));
    // tmp is a local object and would delete the folder when the constructor returns; the
    // destructor and the watchdog remove it instead.
    tmp.setAutoRemove(false);
    if (!tmp.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    root_ = tmp.path();
    dataDir_ = root_ + QStringLiteral("/data");
    socketDir_ = root_;
    QFile::setPermissions(root_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                     QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // loadTemplate() connects to the server, so start() has to come first.
    start();
    loadTemplate();
}

void PgCluster::start()
{
    // initdb reads the superuser's password from this file. The inner block closes it, and so
    // flushes it, before initdb runs.
    const QString pwfile = root_ + QStringLiteral("/pwfile");
    {
        QFile f(pwfile);
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the password file");
        // The password equals the login name; connect() relies on that.
        f.write(QByteArray(PgCluster::kAdminUser) + '\n');
    }
    if (asRoot_) {
        // initdb runs as postgres in this case and must create the data folder inside root_ and
        // read the password file.
        chownToPostgres(root_);
        chownToPostgres(pwfile);
    }
    run(binDir_ + QStringLiteral("/initdb"),
        {QStringLiteral("-D"), dataDir_, QStringLiteral("-U"), QString::fromLatin1(kAdminUser),
         QStringLiteral("--pwfile=") + pwfile, QStringLiteral("--auth-local=scram-sha-256"),
         QStringLiteral("--auth-host=scram-sha-256"), QStringLiteral("-E"), QStringLiteral("UTF8"),
         QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")},
        asRoot_);
    // A login let in without a password, as a trust rule of a plant's server would.
    QFile hba(dataDir_ + QStringLiteral("/pg_hba.conf"));
    if (!hba.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read pg_hba.conf");
    const QByteArray rules = hba.readAll();
    hba.close();
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write pg_hba.conf");
    // PostgreSQL applies the first matching line of pg_hba.conf, so this rule goes ahead of
    // initdb's own; after "local all all" it would not be reached. Written before the server
    // starts, it needs no reload.
    hba.write(QByteArray("local all ") + kTrustedUser + " trust\n" + rules);
    hba.close();

    // The watchdog stops the server and removes the folder once this process is gone.
    const QString stop = asRoot_ ? QStringLiteral("runuser -u postgres -- \"$2\" -D \"$3\" stop -m immediate")
                                 : QStringLiteral("\"$2\" -D \"$3\" stop -m immediate");
    // kill -0 sends no signal and just tells whether the process exists, polled twice a second.
    const QString script = QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.5; done; ") + stop +
                           QStringLiteral(" >/dev/null 2>&1; rm -rf \"$4\"");
    // The argument after the script fills $0, so the process id is $1, pg_ctl $2, the data folder
    // $3 and root_ $4. Started ahead of the server, the watchdog also covers a start that fails.
    QProcess::startDetached(QStringLiteral("/bin/sh"),
                            {QStringLiteral("-c"), script, QStringLiteral("pg-watchdog"),
                             QString::number(QCoreApplication::applicationPid()),
                             binDir_ + QStringLiteral("/pg_ctl"), dataDir_, root_});

    startServer();
}

void PgCluster::startServer()
{
    // With no listen address the port merely names the socket file in socketDir_, so clusters in
    // different folders can all use the same number. The settings that are off trade durability in
    // a machine crash for speed.
    const QString options = QStringLiteral("-c listen_addresses='' -c unix_socket_directories='%1' -c port=%2 "
                                           "-c fsync=off -c synchronous_commit=off -c full_page_writes=off "
                                           "-c max_connections=60 -c shared_buffers=32MB")
                                .arg(socketDir_, port_);
    // -w makes pg_ctl wait until the server accepts connections, so a caller can connect as soon
    // as this returns.
    run(binDir_ + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), dataDir_, QStringLiteral("-o"), options, QStringLiteral("-l"),
         root_ + QStringLiteral("/server.log"), QStringLiteral("-w"), QStringLiteral("start")},
        asRoot_);
}

void PgCluster::stopServer()
{
    run(binDir_ + QStringLiteral("/pg_ctl"),
        {QStringLiteral("-D"), dataDir_, QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")},
        asRoot_);
}

// A destructor must not throw, and pg_ctl fails when a test has already stopped the server; the
// folder is removed either way.
PgCluster::~PgCluster()
{
    try {
        run(binDir_ + QStringLiteral("/pg_ctl"),
            {QStringLiteral("-D"), dataDir_, QStringLiteral("stop"), QStringLiteral("-m"), QStringLiteral("immediate")},
            asRoot_);
    } catch (...) {
    }
    QDir(root_).removeRecursively();
}

db::ConnectParams PgCluster::params(const QString& database, const QString& user, const QString& password) const
{
    db::ConnectParams p;
    // libpq takes a host that begins with a slash as the folder of a Unix socket.
    p.host = socketDir_;
    p.port = port_;
    p.database = database;
    p.user = user;
    p.password = password;
    return p;
}

std::shared_ptr<db::Connection> PgCluster::connect(const QString& database) const
{
    const QString admin = QString::fromLatin1(kAdminUser);
    return db::Connection::open(params(database, admin, admin));
}

std::shared_ptr<db::Connection> PgCluster::connectPlant(const QString& database) const
{
    return db::Connection::open(params(database));
}

// PostgreSQL refuses to copy a template that has other sessions, so conn must be gone before
// createDatabase() runs; it is released on return. The plant role comes after the schema because
// korvo_user has to exist by then. Roles belong to the whole cluster, so creating it once serves
// the copies too.
void PgCluster::loadTemplate()
{
    {
        auto admin = connect(QStringLiteral("postgres"));
        admin->execute(QStringLiteral("CREATE DATABASE desossa_template"));
    }
    auto conn = connect(QStringLiteral("desossa_template"));
    conn->execute(QStringLiteral("SET client_min_messages = warning"));
    // Installed as desossa-db installs it. DESOSSA_SERVER_DIR points a run at another copy of the
    // schema (e.g. one commit's).
    const QString server = qEnvironmentVariable("DESOSSA_SERVER_DIR", QStringLiteral(DESOSSA_SERVER_DIR));
    dbtool::install(*conn, dbtool::changesIn(server + QStringLiteral("/schema")));
    conn->execute(
        QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%1' IN ROLE korvo_user").arg(QLatin1String(kPlantUser)));
    // Nothing more is granted: the plant login has exactly the rights the schema gives, and a
    // table that a test creates for itself is granted by that test.
}

// The process id and a counter make the name: process 4711 gets t4711_1, then t4711_2.
QString PgCluster::createDatabase()
{
    const QString name = QStringLiteral("t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter_);
    auto admin = connect(QStringLiteral("postgres"));
    admin->execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE desossa_template").arg(name));
    return name;
}

// FORCE ends sessions still open on the database, which would otherwise make the drop fail.
void PgCluster::dropDatabase(const QString& name)
{
    auto admin = connect(QStringLiteral("postgres"));
    admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

namespace {
std::shared_ptr<db::Connection>& benchConnectionRef()
{
    static std::shared_ptr<db::Connection> conn;
    return conn;
}
} // namespace

// Use one object at a time, since the connection slot is shared. The connection is the
// superuser's, not the plant login's.
BenchDatabase::BenchDatabase()
{
    PgCluster& cluster = PgCluster::instance();
    benchConnectionRef() = cluster.connect(cluster.createDatabase());
    db::registry::set(QStringLiteral("Data_Base"), benchConnectionRef());
}

BenchDatabase::~BenchDatabase()
{
    db::registry::remove(QStringLiteral("Data_Base"));
    benchConnectionRef().reset();
}

// The pointer is null while no BenchDatabase is alive.
const std::shared_ptr<db::Connection>& benchConnection()
{
    return benchConnectionRef();
}

void runSqlFile(db::Connection& conn, const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + file).toStdString());
    try {
        conn.execute(QString::fromUtf8(f.readAll()));
    } catch (const db::DbError& e) {
        // The file name is put in front of the server's message, which does not carry it.
        throw std::runtime_error((file + ": " + e.message()).toStdString());
    }
}

} // namespace testsupport
