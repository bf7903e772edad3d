#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>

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

    // Runs text on conn; returns its result (errors included), as PQexecParams would.
    PGresult* run(PGconn* conn, const QByteArray& text, const BoundValues& bound);
    // After a statement ran on conn outside run(): one that drops the session's prepared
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

    void followSession(PGconn* conn);
    PGresult* prepareAndRun(PGconn* conn, const QByteArray& key, const QByteArray& text, const BoundValues& bound);
    void evictLeastRecent();
    void deallocateStale(PGconn* conn);

    bool enabled_;
    PGconn* session_ = nullptr;
    int backendPid_ = 0;
    quint64 uses_ = 0;
    QHash<QByteArray, Entry> names_; // key: text and parameter types
    QByteArrayList stale_;           // names still prepared on the server, no longer used
};

// Whether text is a statement the server can prepare and plan (comments and parentheses
// before its first word are skipped).
bool isPlannable(const QByteArray& text);

} // namespace db
