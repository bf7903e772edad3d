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

// The next word of a statement from i on, after whitespace, comments and opening parentheses;
// empty at the end or before any other character. i moves past the word.
QByteArrayView nextWord(const QByteArray& text, qsizetype& i)
{
    const qsizetype n = text.size();
    while (i < n) {
        const char c = text[i];
        if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            const qsizetype end = text.indexOf('\n', i);
            i = end < 0 ? n : end + 1;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const qsizetype end = text.indexOf("*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '(') {
            ++i;
        } else {
            break;
        }
    }
    const qsizetype start = i;
    while (i < n && isWordChar(text[i]))
        ++i;
    return QByteArrayView(text).sliced(start, i - start);
}

bool isWord(QByteArrayView word, const char* upper)
{
    return word.compare(upper, Qt::CaseInsensitive) == 0;
}

// DISCARD ALL and DEALLOCATE drop prepared statements of the session.
bool dropsPrepared(const QByteArray& text)
{
    qsizetype i = 0;
    const QByteArrayView first = nextWord(text, i);
    return isWord(first, "DEALLOCATE") || (isWord(first, "DISCARD") && isWord(nextWord(text, i), "ALL"));
}

// Unique in the process, so that connections sharing a borrowed handle never clash.
QByteArray newName()
{
    static std::atomic<quint64> counter{0};
    return "desossa_" + QByteArray::number(++counter);
}

PreparedStatements::Key keyOf(const Statement& s)
{
    const qsizetype typeBytes = qsizetype(sizeof(Oid)) * s.bound.count;
    return {s.text, QByteArray(reinterpret_cast<const char*>(s.bound.types), typeBytes),
            s.textHash ? s.textHash : qHash(s.text)};
}

// Results of `commands` sent in pipeline mode, then the sync; each command's result is followed
// by a null. A lost session ends it early: the commands left get none.
std::vector<Result> readPipeline(PGconn* conn, size_t commands)
{
    std::vector<Result> out(commands);
    size_t next = 0;
    bool inCommand = false;
    for (int nulls = 0; nulls < 2;) {
        PGresult* r = PQgetResult(conn);
        if (!r) {
            ++nulls;
            inCommand = false;
            continue;
        }
        nulls = 0;
        if (PQresultStatus(r) == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        if (!inCommand && next < commands)
            out[next++].reset(r);
        else
            PQclear(r);
        inCommand = true;
        if (PQstatus(conn) != CONNECTION_OK)
            break;
    }
    return out;
}

} // namespace

void ResultDeleter::operator()(PGresult* r) const
{
    PQclear(r);
}

Result libpqError(PGconn* conn)
{
    return Result(PQmakeEmptyPGresult(conn, PGRES_FATAL_ERROR));
}

bool succeeded(const PGresult* r)
{
    const ExecStatusType st = PQresultStatus(r);
    return st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK;
}

bool isPlannable(const QByteArray& text)
{
    static const char* const plannable[] = {"SELECT", "WITH",   "INSERT", "UPDATE",
                                            "DELETE", "VALUES", "TABLE",  "MERGE"};
    qsizetype i = 0;
    const QByteArrayView first = nextWord(text, i);
    return std::any_of(std::begin(plannable), std::end(plannable),
                       [first](const char* w) { return isWord(first, w); });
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

std::vector<Result> PreparedStatements::runAll(PGconn* conn, const std::vector<Statement>& statements)
{
    followSession(conn);
    deallocateStale(conn);
    for (int attempt = 0;; ++attempt) {
        const std::vector<Step> steps = plan(statements);
        std::vector<Result> results = send(conn, statements, steps);
        const auto failed =
            std::find_if(results.begin(), results.end(), [](const Result& r) { return !succeeded(r.get()); });
        if (failed == results.end())
            return results;
        const Step& step = steps[size_t(failed - results.begin())];
        // Outside a transaction a failure undoes the whole round trip, so it may run again.
        if (!dropStale(step, failed->get()) || attempt > 0 || PQtransactionStatus(conn) != PQTRANS_IDLE)
            return results;
    }
}

std::vector<PreparedStatements::Step> PreparedStatements::plan(const std::vector<Statement>& statements)
{
    std::vector<Step> steps(statements.size());
    for (size_t i = 0; i < statements.size(); ++i) {
        if (!enabled_ || !isPlannable(statements[i].text))
            continue;
        Step& step = steps[i];
        step.key = keyOf(statements[i]);
        auto it = names_.find(step.key);
        if (it != names_.end()) {
            it->lastUse = ++uses_;
            step.name = it->name;
            continue;
        }
        // Kept from now on, so that the same statement later in the round trip runs by name;
        // dropped again when the server refuses to prepare it.
        if (names_.size() >= kCapacity)
            evictLeastRecent();
        step.name = newName();
        step.prepare = true;
        names_.insert(step.key, {step.name, ++uses_});
    }
    return steps;
}

std::vector<Result> PreparedStatements::send(PGconn* conn, const std::vector<Statement>& statements,
                                             const std::vector<Step>& steps)
{
    std::vector<Result> results(statements.size());
    if (PQenterPipelineMode(conn) != 1) {
        for (Result& r : results)
            r = libpqError(conn);
        return results;
    }
    // A prepare and the first run of a statement go together: a failed prepare skips the run,
    // as a failed parse of an unnamed statement would.
    size_t commands = 0;
    bool sent = true;
    for (size_t i = 0; i < statements.size() && sent; ++i) {
        const BoundValues& b = statements[i].bound;
        const char* text = statements[i].text.constData();
        const char* name = steps[i].name.constData();
        if (steps[i].name.isEmpty()) {
            sent = PQsendQueryParams(conn, text, b.count, b.types, b.values, b.lengths, b.formats, 0) == 1;
        } else {
            if (steps[i].prepare) {
                sent = PQsendPrepare(conn, name, text, b.count, b.types) == 1;
                commands += sent ? 1 : 0;
            }
            sent = sent && PQsendQueryPrepared(conn, name, b.count, b.values, b.lengths, b.formats, 0) == 1;
        }
        commands += sent ? 1 : 0;
    }
    std::vector<Result> answers;
    if (PQpipelineSync(conn) == 1)
        answers = readPipeline(conn, commands);
    answers.resize(commands);
    PQexitPipelineMode(conn);

    auto answer = answers.begin();
    for (size_t i = 0; i < statements.size(); ++i) {
        const Step& step = steps[i];
        Result prepared;
        if (step.prepare && answer != answers.end())
            prepared = std::move(*answer++);
        if (answer != answers.end())
            results[i] = std::move(*answer++);
        if (step.prepare && (!prepared || PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)) {
            auto it = names_.find(step.key);
            if (it != names_.end() && it->name == step.name)
                names_.erase(it);
            if (prepared)
                results[i] = std::move(prepared); // the server's error, nothing kept
        }
        if (!results[i])
            results[i] = libpqError(conn);
        if (step.name.isEmpty())
            noteStatement(statements[i].text);
    }
    return results;
}

bool PreparedStatements::dropStale(const Step& step, const PGresult* failed)
{
    if (step.name.isEmpty() || step.prepare)
        return false;
    // A schema change altered the result's columns (0A000), or the name was dropped behind the
    // layer's back (26000): the statement is prepared again.
    const char* state = PQresultErrorField(failed, PG_DIAG_SQLSTATE);
    if (qstrcmp(state, "0A000") == 0) {
        stale_.append(step.name);
        names_.remove(step.key);
    } else if (qstrcmp(state, "26000") == 0) {
        forget();
    } else {
        return false;
    }
    return true;
}

void PreparedStatements::evictLeastRecent()
{
    std::vector<std::pair<quint64, Key>> byUse;
    byUse.reserve(names_.size());
    for (auto it = names_.cbegin(); it != names_.cend(); ++it)
        byUse.emplace_back(it->lastUse, it.key());
    const auto batchEnd = byUse.begin() + std::min<qsizetype>(kEvictBatch, qsizetype(byUse.size()));
    std::nth_element(byUse.begin(), batchEnd - 1, byUse.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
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
