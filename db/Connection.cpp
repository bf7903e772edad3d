#include "db/Connection.h"

#include "db/DbError.h"

#include <QHash>
#include <QMutex>

#include <libpq-fe.h>

#include <vector>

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

namespace {

// Options that ConnectParams carries in its own fields, or that a copy must not take over: the
// password, and a service entry whose settings are already resolved into the other options.
bool ownField(const char* keyword)
{
    static const char* const own[] = {"host",    "port",     "dbname",
                                      "user",    "password", "service",
                                      "application_name", "fallback_application_name", "client_encoding"};
    for (const char* k : own) {
        if (qstrcmp(k, keyword) == 0)
            return true;
    }
    return false;
}

PGconn* connect(const ConnectParams& p)
{
    // Keyword/value pairs: nothing typed by a user is parsed as a connection string.
    std::vector<std::pair<QByteArray, QByteArray>> pairs;
    auto add = [&](const char* k, const QString& v) {
        if (!v.isEmpty())
            pairs.emplace_back(k, v.toUtf8());
    };
    add("host", p.host);
    add("port", p.port);
    add("dbname", p.database);
    add("user", p.user);
    add("password", p.password);
    add("application_name", p.applicationName);
    pairs.emplace_back("client_encoding", "UTF8");
    for (const auto& o : p.options) {
        if (!ownField(o.first.constData()))
            pairs.push_back(o);
    }
    std::vector<const char*> keys, values;
    for (const auto& [k, v] : pairs) {
        keys.push_back(k.constData());
        values.push_back(v.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 0);
    // The copies of the secrets live no longer than the call.
    for (auto& [k, v] : pairs) {
        if (k == "password" || k == "sslpassword")
            v.fill('\0');
    }
    return conn;
}

} // namespace

std::shared_ptr<Connection> Connection::open(const ConnectParams& p)
{
    PGconn* conn = connect(p);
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
    // The server this session reached (one of a host list), by name or socket folder.
    p.host = QString::fromUtf8(PQhost(conn_));
    p.port = QString::fromUtf8(PQport(conn_));
    p.database = QString::fromUtf8(PQdb(conn_));
    p.user = QString::fromUtf8(PQuser(conn_));
    PQconninfoOption* info = PQconninfo(conn_);
    for (PQconninfoOption* o = info; o && o->keyword; ++o) {
        if (!o->val || !*o->val)
            continue;
        // The address of the server reached, as the host above.
        if (qstrcmp(o->keyword, "hostaddr") == 0)
            p.options.emplace_back("hostaddr", QByteArray(PQhostaddr(conn_)));
        else if (!ownField(o->keyword))
            p.options.emplace_back(o->keyword, o->val);
    }
    PQconninfoFree(info);
    return p;
}

std::shared_ptr<Connection> Connection::openCheckedLogin(const QString& user, const QString& password) const
{
    // libpq would fill an empty value from PGUSER, PGPASSWORD, the password file or a service.
    if (user.trimmed().isEmpty() || password.isEmpty())
        throw DbError(QStringLiteral("A user name and a password are required."), QStringLiteral("28P01"));
    ConnectParams p = params();
    p.user = user;
    p.password = password;
    // With the password given the password file is never read; drop its name all the same.
    std::erase_if(p.options, [](const auto& o) { return o.first == "passfile"; });
    auto conn = open(p);
    if (!PQconnectionUsedPassword(conn->handle()))
        throw DbError(QStringLiteral("The server accepted the login without checking its password."),
                      QStringLiteral("28000"));
    return conn;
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
