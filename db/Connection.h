#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn;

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
class Connection {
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
    bool owned() const { return owned_; }
    bool isOpen() const;

    // Explicit transactions; outside them every statement commits by itself.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return inTransaction_; }

    // Runs a statement without parameters or results (used for SET, BEGIN and the like).
    void execute(const QString& sql);

    // Tells the layer that a statement ended the transaction on the server.
    void noteTransactionEnded() { inTransaction_ = false; }

private:
    Connection(PGconn* conn, bool owned) : conn_(conn), owned_(owned) {}

    PGconn* conn_ = nullptr;
    bool owned_ = false;
    bool inTransaction_ = false;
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
