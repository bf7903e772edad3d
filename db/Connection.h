#pragma once

#include "db/PreparedStatements.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace db {

// Where and as whom a connection of our own logs in.
struct ConnectParams {
    QString host;     // host name or Unix socket folder
    QString port;
    QString database;
    QString user;
    QString password;
    QString applicationName = QStringLiteral("desossa");
    // Further connection options as libpq keywords and values (sslmode, sslrootcert, options, ...).
    std::vector<std::pair<QByteArray, QByteArray>> options;
};

// One database session. Either borrowed from the host (adopted: never closed by us) or
// opened by the module itself (owned: closed when the object goes).
//
// A lost session: the statement that meets it raises DbError with connectionBroken(). Outside a
// transaction the next statement logs in again (a session of our own made with the same options;
// a borrowed handle is left to its owner) and runs the session setup. Inside a transaction every
// statement keeps failing until the caller rolls back, so nothing of the transaction can run in
// a new session. A commit whose answer was lost is resolved by asking the server whether the
// transaction landed (see commit()).
class Connection : public std::enable_shared_from_this<Connection> {
public:
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Takes over a host's open handle without owning it.
    static std::shared_ptr<Connection> adopt(PGconn* handle);
    // Opens a connection of our own; throws DbError when the login fails.
    static std::shared_ptr<Connection> open(const ConnectParams& params);

    // Logs a person in on a new connection made like this one: refuses an empty user or
    // password before connecting, and a login that the server let in without checking the
    // password (trust, peer, certificate rules). Throws DbError when refused.
    std::shared_ptr<Connection> openCheckedLogin(const QString& user, const QString& password) const;
    // How this connection was made: server, database, user and every other connection option
    // (TLS settings included), without the password.
    ConnectParams params() const;

    PGconn* handle() const { return conn_; }
    // Whether the current session is ours (an adopted one becomes ours once it is replaced).
    bool owned() const { return owned_; }
    bool isOpen() const;

    // Explicit transactions; outside them every statement commits by itself. startTransaction()
    // sends nothing: BEGIN goes in the round trip of the transaction's first statement, and a
    // transaction in which nothing ran sends nothing at commit() or rollback().
    void startTransaction();
    // When the connection is lost while the server commits, the outcome is checked on a new
    // session: a transaction that landed returns normally; one that did not raises DbError
    // (connectionBroken, SQLSTATE 08006); when the server cannot be asked, DbError with
    // commitOutcomeUnknown() (SQLSTATE 08007): never run the work again before checking it.
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // Runs a statement without parameters or results (used for SET, BEGIN and the like).
    void execute(const QString& sql);

    // Statements of Query that the server can plan are prepared once per session and run by
    // name (PreparedStatements); on unless DESOSSA_DB_PREPARE=0. Off, each run is parsed anew.
    void setPreparing(bool on) { statements_.setEnabled(on); }

    // Tells the layer that a statement ended the transaction on the server.
    void noteTransactionEnded() { inTransaction_ = beginPending_ = false; }

    // Replaces a lost session with a new one of our own (bounded attempts). Throws DbError
    // (connectionBroken) with the operator's text when the server cannot be reached.
    void reconnect();
    // Statements that make a new session like the lost one (company, role, ...); run after each
    // reconnection, before anything else (shared_from_this() gives the connection to queries).
    void setSessionSetup(std::function<void(Connection&)> setup) { sessionSetup_ = std::move(setup); }

private:
    friend class Query;
    Connection(PGconn* conn, bool owned) : conn_(conn), owned_(owned) {}

    // Before a round trip of statements (at least one): a lost session is replaced outside a
    // transaction or before its BEGIN went out, refused inside one. The observer then sees the
    // pending BEGIN and each statement. Returns whether BEGIN goes first.
    bool prepareStatements(const QStringList& sqls);
    // Runs statements of Query (sqls: their texts as written, for the observer) in one round trip,
    // after a pending BEGIN.
    std::vector<Result> runStatements(const QStringList& sqls, const std::vector<Statement>& statements);
    // Runs a text of one or more statements with the simple protocol; results in order.
    std::vector<Result> runText(const QByteArray& text);
    // The answers to BEGIN and SELECT txid_current() at the front of results: true when the
    // transaction started (they are taken off); false when the session was lost before it did
    // and the round trip may go once more on a new session. Raises any other failure.
    bool tookBegin(std::vector<Result>& results, bool mayRetry);
    // Whether a failed result means the session is gone.
    bool sessionEnded(const PGresult* res) const;
    bool endedWhileIdle();
    // Raises the error of a failed result (cleared here).
    [[noreturn]] void fail(PGresult* res, const QString& sql);
    // A commit whose answer was lost: returns when it landed, raises otherwise.
    void failCommit();
    QString transactionStatus(const QByteArray& xid);

    PGconn* conn_ = nullptr;
    bool owned_ = false;
    bool inTransaction_ = false;
    bool beginPending_ = false; // BEGIN goes with the transaction's first statement
    bool lost_ = false;     // a statement met a closed session
    bool internal_ = false; // the layer's own statements (setup, checks) are not observed
    QByteArray xid_;        // server id of the open transaction, for a commit whose answer was lost
    std::function<void(Connection&)> sessionSetup_;
    PreparedStatements statements_; // of the current session
};

// RAII transaction: rolls back unless commit() was called.
class Transaction {
public:
    explicit Transaction(Connection& conn) : conn_(conn) { conn_.startTransaction(); }
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Connection& conn_;
    bool done_ = false;
};

// How a lost session is replaced: attempts and the pause before each further one.
struct ReconnectPolicy {
    int attempts = 3;
    int pauseMs = 500;
    int connectTimeoutS = 5; // libpq connect_timeout when the options do not set one
};
void setReconnectPolicy(const ReconnectPolicy& policy);

// Called with each statement just before the layer sends it (BEGIN and COMMIT included);
// fault-injection tests count statement boundaries with it. Null to remove.
void setStatementObserver(std::function<void(Connection&, const QString& sql)> observer);

// Connections by name ("Data_Base" is the shared one). Names match without regard to case.
namespace registry {
constexpr const char* kDataBase = "Data_Base";
void set(const QString& name, std::shared_ptr<Connection> conn);
void remove(const QString& name);
// Throws DbError when no such connection is registered.
std::shared_ptr<Connection> get(const QString& name = QString::fromLatin1(kDataBase));
bool has(const QString& name);
// Called by get() for a name that is not registered (the module's own login); the
// connection it returns is registered under that name.
void setOpener(std::function<std::shared_ptr<Connection>(const QString& name)> opener);
} // namespace registry

} // namespace db
