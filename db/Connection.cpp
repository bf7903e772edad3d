#include "db/Connection.h"

#include "db/DbError.h"

#include <QHash>
#include <QMutex>

#include <libpq-fe.h>

namespace db {

namespace {

QString serverError(PGconn* conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

} // namespace

Connection::~Connection()
{
    if (owned_ && conn_)
        PQfinish(conn_);
}

std::shared_ptr<Connection> Connection::adopt(PGconn* handle)
{
    if (!handle)
        throw DbError(QStringLiteral("No database handle was given."));
    return std::shared_ptr<Connection>(new Connection(handle, false));
}

std::shared_ptr<Connection> Connection::open(const ConnectParams& p)
{
    const QByteArray host = p.host.toUtf8(), port = p.port.toUtf8(), dbname = p.database.toUtf8(),
                     user = p.user.toUtf8(), password = p.password.toUtf8(), app = p.applicationName.toUtf8();
    // Keyword/value pairs: nothing typed by a user is parsed as a connection string.
    const char* keys[8];
    const char* values[8];
    int n = 0;
    auto add = [&](const char* k, const QByteArray& v) {
        if (!v.isEmpty()) {
            keys[n] = k;
            values[n] = v.constData();
            ++n;
        }
    };
    add("host", host);
    add("port", port);
    add("dbname", dbname);
    add("user", user);
    add("password", password);
    add("application_name", app);
    keys[n] = "client_encoding";
    values[n] = "UTF8";
    ++n;
    keys[n] = nullptr;
    values[n] = nullptr;
    PGconn* conn = PQconnectdbParams(keys, values, 0);
    if (!conn)
        throw DbError(QStringLiteral("Out of memory while connecting."), QString(), QString(), true);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString msg = serverError(conn);
        PQfinish(conn);
        throw DbError(msg, QStringLiteral("08001"), QString(), true);
    }
    return std::shared_ptr<Connection>(new Connection(conn, true));
}

ConnectParams Connection::params() const
{
    ConnectParams p;
    if (!conn_)
        return p;
    // PQhost reports the socket folder for Unix-socket connections, which reconnects the same way.
    p.host = QString::fromUtf8(PQhost(conn_));
    p.port = QString::fromUtf8(PQport(conn_));
    p.database = QString::fromUtf8(PQdb(conn_));
    p.user = QString::fromUtf8(PQuser(conn_));
    return p;
}

std::shared_ptr<Connection> Connection::openAs(const QString& user, const QString& password) const
{
    ConnectParams p = params();
    p.user = user;
    p.password = password;
    return open(p);
}

bool Connection::isOpen() const
{
    return conn_ && PQstatus(conn_) == CONNECTION_OK;
}

void Connection::execute(const QString& sql)
{
    if (!conn_)
        throw DbError(QStringLiteral("The database connection is not open."), QString(), sql, true);
    PGresult* res = PQexec(conn_, sql.toUtf8().constData());
    const ExecStatusType st = PQresultStatus(res);
    if (st != PGRES_COMMAND_OK && st != PGRES_TUPLES_OK && st != PGRES_EMPTY_QUERY) {
        const QString msg = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
        const QString state = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE));
        PQclear(res);
        throw DbError(msg.isEmpty() ? serverError(conn_) : msg, state, sql, PQstatus(conn_) != CONNECTION_OK);
    }
    PQclear(res);
}

void Connection::startTransaction()
{
    if (inTransaction_)
        throw DbError(QStringLiteral("A transaction is already active."));
    execute(QStringLiteral("BEGIN"));
    inTransaction_ = true;
}

void Connection::commit()
{
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    execute(QStringLiteral("COMMIT"));
}

void Connection::rollback()
{
    if (!inTransaction_)
        return;
    inTransaction_ = false;
    if (isOpen())
        execute(QStringLiteral("ROLLBACK"));
}

Transaction::~Transaction()
{
    if (!done_) {
        try {
            conn_.rollback();
        } catch (const DbError&) {
            // The server ends the transaction itself when the connection is lost.
        }
    }
}

void Transaction::commit()
{
    done_ = true;
    conn_.commit();
}

namespace registry {

namespace {
QMutex& mutex()
{
    static QMutex m;
    return m;
}
QHash<QString, std::shared_ptr<Connection>>& table()
{
    static QHash<QString, std::shared_ptr<Connection>> t;
    return t;
}
} // namespace

void set(const QString& name, std::shared_ptr<Connection> conn)
{
    QMutexLocker lock(&mutex());
    table().insert(name.toUpper(), std::move(conn));
}

void remove(const QString& name)
{
    QMutexLocker lock(&mutex());
    table().remove(name.toUpper());
}

static std::function<std::shared_ptr<Connection>(const QString&)>& opener()
{
    static std::function<std::shared_ptr<Connection>(const QString&)> o;
    return o;
}

void setOpener(std::function<std::shared_ptr<Connection>(const QString& name)> o)
{
    QMutexLocker lock(&mutex());
    opener() = std::move(o);
}

std::shared_ptr<Connection> get(const QString& name)
{
    std::function<std::shared_ptr<Connection>(const QString&)> open;
    {
        QMutexLocker lock(&mutex());
        auto it = table().constFind(name.toUpper());
        if (it != table().constEnd() && it.value())
            return it.value();
        open = opener();
    }
    if (open) {
        auto conn = open(name);
        if (conn) {
            set(name, conn);
            return conn;
        }
    }
    throw DbError(QStringLiteral("Database %1 is not connected.").arg(name), QStringLiteral("08003"),
                      QString(), true);
}

bool has(const QString& name)
{
    QMutexLocker lock(&mutex());
    return table().contains(name.toUpper());
}

} // namespace registry

} // namespace db
