#include "db/PreparedStatements.h"

#include <QtGlobal>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

namespace db {

namespace {

bool isWordChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// First words of a statement, upper case, after whitespace, comments and opening parentheses.
QByteArrayList leadingWords(const QByteArray& text, int count)
{
    QByteArrayList words;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && words.size() < count) {
        const char c = text[i];
        if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            const qsizetype end = text.indexOf('\n', i);
            i = end < 0 ? n : end + 1;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const qsizetype end = text.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '(') {
            ++i;
        } else if (isWordChar(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(text[j]))
                ++j;
            words.append(text.mid(i, j - i).toUpper());
            i = j;
        } else {
            break;
        }
    }
    return words;
}

// DISCARD ALL and DEALLOCATE drop prepared statements of the session.
bool dropsPrepared(const QByteArray& text)
{
    const QByteArrayList words = leadingWords(text, 2);
    return words.value(0) == "DEALLOCATE" || (words.value(0) == "DISCARD" && words.value(1) == "ALL");
}

// Unique in the process, so that connections sharing a borrowed handle never clash.
QByteArray newName()
{
    static std::atomic<quint64> counter{0};
    return "desossa_" + QByteArray::number(++counter);
}

PGresult* execUnnamed(PGconn* conn, const QByteArray& text, const BoundValues& b)
{
    return PQexecParams(conn, text.constData(), b.count, b.types, b.values, b.lengths, b.formats, 0);
}

} // namespace

bool isPlannable(const QByteArray& text)
{
    static const QByteArrayList plannable = {"SELECT", "WITH",   "INSERT", "UPDATE",
                                             "DELETE", "VALUES", "TABLE",  "MERGE"};
    return plannable.contains(leadingWords(text, 1).value(0));
}

PreparedStatements::PreparedStatements() : enabled_(qEnvironmentVariable("DESOSSA_DB_PREPARE") != QLatin1String("0"))
{
}

void PreparedStatements::forget()
{
    names_.clear();
    stale_.clear();
}

void PreparedStatements::followSession(PGconn* conn)
{
    // A replaced or reset session knows none of the names.
    if (conn != session_ || PQbackendPID(conn) != backendPid_) {
        forget();
        session_ = conn;
        backendPid_ = PQbackendPID(conn);
    }
}

void PreparedStatements::noteStatement(const QByteArray& text)
{
    if (dropsPrepared(text))
        forget();
}

PGresult* PreparedStatements::run(PGconn* conn, const QByteArray& text, const BoundValues& bound)
{
    followSession(conn);
    if (!enabled_ || !isPlannable(text)) {
        PGresult* res = execUnnamed(conn, text, bound);
        noteStatement(text);
        return res;
    }
    QByteArray key = text;
    key.append('\0').append(reinterpret_cast<const char*>(bound.types), qsizetype(sizeof(Oid)) * bound.count);
    auto it = names_.find(key);
    if (it == names_.end())
        return prepareAndRun(conn, key, text, bound);

    it->lastUse = ++uses_;
    PGresult* res =
        PQexecPrepared(conn, it->name.constData(), bound.count, bound.values, bound.lengths, bound.formats, 0);
    // A schema change altered the result's columns (0A000), or the name was dropped behind the
    // layer's back (26000): the statement is prepared again.
    const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
    const bool resultChanged = qstrcmp(state, "0A000") == 0;
    if (!resultChanged && qstrcmp(state, "26000") != 0)
        return res;
    if (resultChanged) {
        stale_.append(it->name);
        names_.erase(it);
    } else {
        forget();
    }
    // Inside a transaction the error stands: the transaction is aborted already.
    if (PQtransactionStatus(conn) != PQTRANS_IDLE)
        return res;
    PQclear(res);
    return prepareAndRun(conn, key, text, bound);
}

PGresult* PreparedStatements::prepareAndRun(PGconn* conn, const QByteArray& key, const QByteArray& text,
                                            const BoundValues& b)
{
    deallocateStale(conn);
    if (PQenterPipelineMode(conn) != 1)
        return execUnnamed(conn, text, b);
    // Prepare and first run in one round trip: a failed prepare skips the run, as a failed
    // parse of an unnamed statement would.
    const QByteArray name = newName();
    const bool sent = PQsendPrepare(conn, name.constData(), text.constData(), b.count, b.types) == 1 &&
                      PQsendQueryPrepared(conn, name.constData(), b.count, b.values, b.lengths, b.formats, 0) == 1;
    PGresult* prepared = nullptr;
    PGresult* result = nullptr;
    if (PQpipelineSync(conn) == 1) {
        // Each step's result is followed by a null; the sync ends the round trip. A lost
        // session ends it early.
        for (int nulls = 0; nulls < 2;) {
            PGresult* r = PQgetResult(conn);
            if (!r) {
                ++nulls;
                continue;
            }
            nulls = 0;
            if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
                PQclear(r);
                break;
            }
            if (!prepared)
                prepared = r;
            else if (!result)
                result = r;
            else
                PQclear(r);
            if (PQstatus(conn) != CONNECTION_OK)
                break;
        }
    }
    PQexitPipelineMode(conn);
    if (!sent || !prepared || PQresultStatus(prepared) != PGRES_COMMAND_OK) {
        PQclear(result);
        if (prepared && PQresultStatus(prepared) != PGRES_COMMAND_OK)
            return prepared; // the server's error, nothing kept
        PQclear(prepared);
        return PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR); // libpq's error (a lost session)
    }
    PQclear(prepared);
    if (names_.size() >= kCapacity)
        evictLeastRecent();
    names_.insert(key, {name, ++uses_});
    return result ? result : PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR);
}

void PreparedStatements::evictLeastRecent()
{
    std::vector<std::pair<quint64, QByteArray>> byUse;
    byUse.reserve(names_.size());
    for (auto it = names_.cbegin(); it != names_.cend(); ++it)
        byUse.emplace_back(it->lastUse, it.key());
    const auto batchEnd = byUse.begin() + std::min<qsizetype>(kEvictBatch, qsizetype(byUse.size()));
    std::nth_element(byUse.begin(), batchEnd - 1, byUse.end());
    for (auto it = byUse.begin(); it != batchEnd; ++it)
        stale_.append(names_.take(it->second).name);
}

void PreparedStatements::deallocateStale(PGconn* conn)
{
    // Only between transactions: a DEALLOCATE that fails must not abort the caller's work.
    if (stale_.isEmpty() || PQtransactionStatus(conn) != PQTRANS_IDLE)
        return;
    QByteArray sql;
    for (const QByteArray& name : std::as_const(stale_))
        sql += "DEALLOCATE " + name + ';';
    stale_.clear();
    // The names are the layer's own; one already gone leaves the rest to the session's end.
    PQclear(PQexec(conn, sql.constData()));
}

} // namespace db
