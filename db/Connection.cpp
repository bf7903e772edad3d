#include "db/Connection.h"

#include "db/DbError.h"
#include "db/Names.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QStringList>
#include <QThread>

#include <libpq-fe.h>

#include <algorithm>

#include <poll.h>
#include <vector>

namespace db {

namespace {

QString serverError(PGconn* conn)
{
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

// What the statement observer sees for the start of a transaction; the transaction's id comes in
// the same round trip, for a commit whose answer is lost.
constexpr char kBegin[] = "BEGIN; SELECT txid_current()";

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

// Whether libpq may reach a server over TCP: a host name or address rather than a socket folder.
bool reachesTcp(const ConnectParams& p)
{
    if (qEnvironmentVariableIsSet("PGHOSTADDR") ||
        std::any_of(p.options.begin(), p.options.end(), [](const auto& o) { return o.first == "hostaddr"; }))
        return true;
    const QString hosts = p.host.isEmpty() ? qEnvironmentVariable("PGHOST") : p.host;
    const QStringList list = hosts.split(QLatin1Char(','));
    return std::any_of(list.begin(), list.end(), [](const QString& h) {
        return !h.isEmpty() && !h.startsWith(QLatin1Char('/')) && !h.startsWith(QLatin1Char('@'));
    });
}

// A cut network path is noticed in seconds, not minutes: TCP keepalives and a timeout for unanswered
// data, unless the options or libpq's own defaults (a service file) set them.
void addTcpDefaults(const ConnectParams& p, std::vector<std::pair<QByteArray, QByteArray>>& pairs)
{
    if (!reachesTcp(p))
        return;
    static const std::pair<const char*, const char*> defaults[] = {
        {"keepalives", "1"},       {"keepalives_idle", "10"},      {"keepalives_interval", "3"},
        {"keepalives_count", "3"}, {"tcp_user_timeout", "15000"}, // milliseconds
    };
    PQconninfoOption* libpqDefaults = PQconndefaults();
    auto setByLibpq = [libpqDefaults](const char* keyword) {
        for (PQconninfoOption* o = libpqDefaults; o && o->keyword; ++o) {
            if (qstrcmp(o->keyword, keyword) == 0)
                return o->val && *o->val;
        }
        return false;
    };
    for (const auto& [keyword, value] : defaults) {
        const bool given =
            std::any_of(pairs.begin(), pairs.end(), [keyword = keyword](const auto& o) { return o.first == keyword; });
        if (!given && !setByLibpq(keyword))
            pairs.emplace_back(keyword, value);
    }
    PQconninfoFree(libpqDefaults);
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
    addTcpDefaults(p, pairs);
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
    return conn_ && !lost_ && PQstatus(conn_) == CONNECTION_OK;
}

namespace {

QString lostText()
{
    return QCoreApplication::translate("db::Connection",
                                       "A conexão com o servidor de banco de dados foi perdida. Nada foi gravado.");
}

QMutex& settingsMutex()
{
    static QMutex m;
    return m;
}
ReconnectPolicy& policy()
{
    static ReconnectPolicy p;
    return p;
}
std::function<void(Connection&, const QString&)>& observer()
{
    static std::function<void(Connection&, const QString&)> o;
    return o;
}

} // namespace

void setReconnectPolicy(const ReconnectPolicy& p)
{
    QMutexLocker lock(&settingsMutex());
    policy() = p;
}

void setStatementObserver(std::function<void(Connection&, const QString& sql)> o)
{
    QMutexLocker lock(&settingsMutex());
    observer() = std::move(o);
}

// A session that ended while idle (backend terminated, server stopped, network path reset) has
// said so on its socket: an error message, the end of the stream or a reset.
bool Connection::endedWhileIdle()
{
    for (int i = 0; i < 3; ++i) {
        pollfd p{PQsocket(conn_), POLLIN, 0};
        if (p.fd < 0)
            return true;
        if (::poll(&p, 1, 0) <= 0)
            return false;
        if (PQconsumeInput(conn_) == 0 || PQstatus(conn_) != CONNECTION_OK)
            return true;
    }
    return false;
}

bool Connection::prepareStatements(const QStringList& sqls)
{
    const QString& sql = sqls.constFirst();
    if (!conn_)
        throw DbError(QStringLiteral("The database connection is not open."), QString(), sql, true);
    if (!lost_ && PQstatus(conn_) == CONNECTION_OK && endedWhileIdle())
        lost_ = true;
    if (lost_ || PQstatus(conn_) != CONNECTION_OK) {
        // The transaction died with its session: nothing of it may run in a new one.
        if (inTransaction_ && !beginPending_)
            throw DbError(lostText(), QStringLiteral("08006"), sql, true);
        reconnect();
    }
    if (internal_)
        return beginPending_;
    std::function<void(Connection&, const QString&)> o;
    {
        QMutexLocker lock(&settingsMutex());
        o = observer();
    }
    if (o && beginPending_)
        o(*this, QString::fromLatin1(kBegin));
    for (const QString& s : sqls) {
        if (o)
            o(*this, s);
    }
    return beginPending_;
}

void Connection::fail(PGresult* res, const QString& sql)
{
    // The server's own text for the operator, without the "ERROR:" prefix and the CONTEXT lines.
    QString msg = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY));
    if (msg.isEmpty())
        msg = QString::fromUtf8(PQresultErrorMessage(res)).trimmed();
    if (msg.isEmpty())
        msg = serverError(conn_);
    QString state = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE));
    if (sessionEnded(res))
        lost_ = true;
    PQclear(res);
    if (lost_) {
        if (state.isEmpty())
            state = QStringLiteral("08006");
        throw DbError(lostText() + QLatin1Char('\n') + msg, state, sql, true);
    }
    throw DbError(msg, state, sql, false);
}

bool Connection::sessionEnded(const PGresult* res) const
{
    // libpq's own errors carry no SQLSTATE (a closed socket may leave the status OK until the
    // next statement); the server's sessions end with class 08 or a shutdown (57P01-57P03).
    const QByteArray state(PQresultErrorField(res, PG_DIAG_SQLSTATE));
    return PQstatus(conn_) != CONNECTION_OK || state.isEmpty() || state.startsWith("08") || state.startsWith("57P0");
}

void Connection::reconnect()
{
    ReconnectPolicy pol;
    {
        QMutexLocker lock(&settingsMutex());
        pol = policy();
    }
    ConnectParams p = params();
    // The password stays where libpq keeps it: in the lost session's handle, then in ours.
    p.password = QString::fromUtf8(conn_ ? PQpass(conn_) : nullptr);
    const auto wipe = qScopeGuard([&p] { p.password.fill(QLatin1Char('\0')); });
    if (std::none_of(p.options.begin(), p.options.end(), [](const auto& o) { return o.first == "connect_timeout"; }))
        p.options.emplace_back("connect_timeout", QByteArray::number(pol.connectTimeoutS));
    QString last;
    for (int attempt = 0; attempt < std::max(1, pol.attempts); ++attempt) {
        if (attempt > 0)
            QThread::msleep(static_cast<unsigned long>(pol.pauseMs) * attempt);
        PGconn* fresh = connect(p);
        if (fresh && PQstatus(fresh) == CONNECTION_OK) {
            if (owned_ && conn_)
                PQfinish(conn_);
            conn_ = fresh;
            statements_.forget();
            owned_ = true;
            lost_ = false;
            xid_.clear();
            // A transaction that has not begun yet begins on the new session, after its setup.
            const bool pending = beginPending_;
            inTransaction_ = beginPending_ = false;
            internal_ = true;
            const auto observed = qScopeGuard([this, pending] {
                internal_ = false;
                inTransaction_ = beginPending_ = pending;
            });
            if (sessionSetup_)
                sessionSetup_(*this);
            return;
        }
        last = fresh ? serverError(fresh) : QString();
        PQfinish(fresh);
    }
    throw DbError(QCoreApplication::translate(
                      "db::Connection", "Sem conexão com o servidor de banco de dados. Verifique a rede e tente novamente.") +
                      QLatin1Char('\n') + last,
                  QStringLiteral("08001"), QString(), true);
}

std::vector<Result> Connection::runStatements(const QStringList& sqls, const std::vector<Statement>& statements)
{
    for (int attempt = 0;; ++attempt) {
        const bool begins = prepareStatements(sqls);
        if (!begins)
            return statements_.runAll(conn_, statements);
        // One statement per message in a pipeline: BEGIN and the id go as two.
        std::vector<Statement> all = {{"BEGIN", {}}, {"SELECT txid_current()", {}}};
        all.insert(all.end(), statements.begin(), statements.end());
        std::vector<Result> results = statements_.runAll(conn_, all);
        if (tookBegin(results, attempt == 0))
            return results;
    }
}

std::vector<Result> Connection::runText(const QByteArray& text)
{
    std::vector<Result> results;
    if (PQsendQuery(conn_, text.constData()) == 1) {
        // As PQexec: a COPY or a lost session ends the statement's results.
        while (PGresult* r = PQgetResult(conn_)) {
            results.emplace_back(r);
            const ExecStatusType st = PQresultStatus(r);
            if (st == PGRES_COPY_IN || st == PGRES_COPY_OUT || st == PGRES_COPY_BOTH ||
                PQstatus(conn_) == CONNECTION_BAD)
                break;
        }
    }
    if (results.empty())
        results.push_back(libpqError(conn_));
    return results;
}

void Connection::execute(const QString& sql)
{
    for (int attempt = 0;; ++attempt) {
        const bool begins = prepareStatements({sql});
        const QByteArray text = sql.toUtf8();
        std::vector<Result> results = runText(begins ? kBegin + QByteArray("; ") + text : text);
        statements_.noteStatement(text);
        if (begins && !tookBegin(results, attempt == 0))
            continue;
        for (Result& r : results) {
            if (!succeeded(r.get()) && PQresultStatus(r.get()) != PGRES_EMPTY_QUERY)
                fail(r.release(), sql);
        }
        return;
    }
}

bool Connection::tookBegin(std::vector<Result>& results, bool mayRetry)
{
    const PGresult* id = results.size() > 1 ? results[1].get() : nullptr;
    if (PQresultStatus(id) == PGRES_TUPLES_OK) {
        xid_ = QByteArray(PQgetvalue(id, 0, 0));
        beginPending_ = false;
        results.erase(results.begin(), results.begin() + 2);
        return true;
    }
    Result failed;
    for (Result& r : results) {
        if (!succeeded(r.get())) {
            failed = std::move(r);
            break;
        }
    }
    if (!failed)
        failed = libpqError(conn_);
    beginPending_ = false;
    // Nothing of the transaction ran: it may start again on a new session.
    if (mayRetry && sessionEnded(failed.get())) {
        lost_ = true;
        beginPending_ = true;
        return false;
    }
    fail(failed.release(), QString::fromLatin1(kBegin));
}

void Connection::startTransaction()
{
    if (inTransaction_)
        throw DbError(QStringLiteral("A transaction is already active."));
    inTransaction_ = beginPending_ = true;
    xid_.clear();
}

void Connection::commit()
{
    if (!inTransaction_)
        return;
    if (beginPending_) {
        inTransaction_ = beginPending_ = false;
        return;
    }
    const QString sql = QStringLiteral("COMMIT");
    try {
        prepareStatements({sql});
    } catch (...) {
        inTransaction_ = false;
        throw;
    }
    inTransaction_ = false;
    PGresult* res = PQexec(conn_, "COMMIT");
    if (PQresultStatus(res) == PGRES_COMMAND_OK) {
        // A transaction that failed earlier answers COMMIT with ROLLBACK.
        const bool rolledBack = qstrcmp(PQcmdStatus(res), "ROLLBACK") == 0;
        PQclear(res);
        if (rolledBack)
            throw DbError(QStringLiteral("The transaction was rolled back by the server."), QStringLiteral("25P02"), sql);
        return;
    }
    const QString state = QString::fromUtf8(PQresultErrorField(res, PG_DIAG_SQLSTATE));
    if (PQstatus(conn_) == CONNECTION_OK && !state.isEmpty() && !state.startsWith(QLatin1String("57P0")))
        fail(res, sql);
    lost_ = true;
    PQclear(res);
    failCommit();
}

QString Connection::transactionStatus(const QByteArray& xid)
{
    internal_ = true;
    const auto observed = qScopeGuard([this] { internal_ = false; });
    const QString sql = QStringLiteral("select txid_status($1::bigint)");
    prepareStatements({sql});
    const char* values[] = {xid.constData()};
    PGresult* res = PQexecParams(conn_, sql.toUtf8().constData(), 1, nullptr, values, nullptr, nullptr, 0);
    if (PQresultStatus(res) != PGRES_TUPLES_OK) {
        // An id beyond the server's next one after a crash: its commit record never reached the log.
        if (PQstatus(conn_) == CONNECTION_OK &&
            qstrcmp(PQresultErrorField(res, PG_DIAG_SQLSTATE), "22023") == 0) {
            PQclear(res);
            return QStringLiteral("aborted");
        }
        fail(res, sql);
    }
    const QString status = QString::fromUtf8(PQgetvalue(res, 0, 0));
    PQclear(res);
    return status;
}

void Connection::failCommit()
{
    const QByteArray xid = std::exchange(xid_, QByteArray());
    QString status;
    try {
        reconnect();
        // The backend that lost the client may still be ending the transaction.
        for (int i = 0; i < 50; ++i) {
            status = transactionStatus(xid);
            if (status != QLatin1String("in progress"))
                break;
            QThread::msleep(100);
        }
    } catch (const DbError&) {
        status.clear();
    }
    if (status == QLatin1String("committed"))
        return;
    if (status == QLatin1String("aborted"))
        throw DbError(lostText(), QStringLiteral("08006"), QStringLiteral("COMMIT"), true);
    throw DbError(QCoreApplication::translate(
                      "db::Connection", "A conexão com o servidor caiu durante a gravação e não foi possível saber se "
                                        "ela foi concluída. Verifique se o registro existe antes de repetir."),
                  QStringLiteral("08007"), QStringLiteral("COMMIT"), true);
}

void Connection::rollback()
{
    if (!inTransaction_)
        return;
    const bool began = !beginPending_;
    inTransaction_ = beginPending_ = false;
    xid_.clear();
    if (began && isOpen())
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
QHash<NameKey, std::shared_ptr<Connection>>& table()
{
    static QHash<NameKey, std::shared_ptr<Connection>> t;
    return t;
}
} // namespace

void set(const QString& name, std::shared_ptr<Connection> conn)
{
    QMutexLocker lock(&mutex());
    table().insert(NameKey{name}, std::move(conn));
}

void remove(const QString& name)
{
    QMutexLocker lock(&mutex());
    table().remove(NameKey{name});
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
        auto it = table().constFind(NameKey{name});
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
    return table().contains(NameKey{name});
}

} // namespace registry

} // namespace db
