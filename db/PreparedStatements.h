#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>

#include <memory>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;
typedef unsigned int Oid;

namespace db {

// Bound values of one run, as libpq takes them.
struct BoundValues {
    int count = 0;
    const Oid* types = nullptr;
    const char* const* values = nullptr;
    const int* lengths = nullptr;
    const int* formats = nullptr;
};

// One statement of a round trip: its text ($n parameters) and values.
struct Statement {
    QByteArray text;
    BoundValues bound;
    // qHash(text) when the caller keeps it with the text, else 0 (then worked out here).
    size_t textHash = 0;
};

struct ResultDeleter {
    void operator()(PGresult* r) const;
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// A failed result with libpq's own error message (a lost session, a failed send).
Result libpqError(PGconn* conn);
// Whether a statement's result is a success (rows or a command done).
bool succeeded(const PGresult* r);

// The statements one server session keeps parsed and planned, by text and parameter types.
// A plannable statement (SELECT, WITH, INSERT, UPDATE, DELETE, MERGE, VALUES, TABLE) is prepared
// the first time the session runs it, in the same round trip as its first execution, and runs
// by name from then on; anything else is parsed on each run. The most recently used ones are kept.
class PreparedStatements {
public:
    static constexpr int kCapacity = 256;
    // The least recent statements leave in batches, deallocated in one round trip.
    static constexpr int kEvictBatch = 16;

    PreparedStatements();

    // A statement as the session knows it: its text and parameter types.
    struct Key {
        QByteArray text;
        QByteArray types;
        size_t textHash = 0; // qHash(text)
        friend bool operator==(const Key& a, const Key& b)
        {
            return a.textHash == b.textHash && a.types == b.types && a.text == b.text;
        }
        friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.textHash, k.types); }
    };

    // Runs the statements on conn in one round trip (a pipeline with one sync) and returns their
    // results in order, errors included, as PQexecParams would give them. The first statement
    // that fails stops the rest (their results are errors too); outside a transaction the
    // statements commit together, so a failure undoes the ones before it. A statement run by name
    // whose result columns changed (0A000) or whose name is gone (26000) is prepared again, and
    // outside a transaction the round trip runs once more.
    std::vector<Result> runAll(PGconn* conn, const std::vector<Statement>& statements);
    // After a statement ran on conn outside runAll(): one that drops the session's prepared
    // statements (DISCARD ALL, DEALLOCATE) leaves nothing to run by name.
    void noteStatement(const QByteArray& text);
    // The session is new (or gone): nothing of the old one can be run by name.
    void forget();

    // On by default; the environment variable DESOSSA_DB_PREPARE=0 turns it off.
    void setEnabled(bool on) { enabled_ = on; }

private:
    struct Entry {
        QByteArray name;
        quint64 lastUse = 0;
    };

    // How one statement goes out: unnamed (empty name), by a name prepared earlier, or prepared
    // under a new name in the same round trip.
    struct Step {
        Key key;
        QByteArray name;
        bool prepare = false;
    };

    void followSession(PGconn* conn);
    std::vector<Step> plan(const std::vector<Statement>& statements);
    std::vector<Result> send(PGconn* conn, const std::vector<Statement>& statements, const std::vector<Step>& steps);
    bool dropStale(const Step& step, const PGresult* failed);
    void evictLeastRecent();
    void deallocateStale(PGconn* conn);

    bool enabled_;
    PGconn* session_ = nullptr;
    int backendPid_ = 0;
    quint64 uses_ = 0;
    QHash<Key, Entry> names_;
    QByteArrayList stale_;           // names still prepared on the server, no longer used
};

// Whether text is a statement the server can prepare and plan (comments and parentheses
// before its first word are skipped).
bool isPlannable(const QByteArray& text);

} // namespace db
