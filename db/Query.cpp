/*
 * Runs SQL with named parameters and holds the returned rows in memory, looking names up without
 * regard to case. setSql() takes the text in $n form from a process-wide cache, bind() fills one
 * value slot per parameter name, and open() and exec() both go through runAll(), which sends one
 * or more queries in a single round trip. take() then copies the answer into Value cells, so the
 * libpq result can be freed at once. Queries with the same text share the parsed statement and its
 * column descriptions, also across threads. A Record reads one row and lets values set on it hide
 * the columns.
 */
#include "db/Query.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Names.h"
#include "db/PreparedStatements.h"
#include "db/SqlParams.h"

#include <QMutex>

#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <vector>

namespace db {

namespace {

// Server type OIDs (pg_type.h).
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kChar = 18,
    kName = 19,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kText = 25,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kBpchar = 1042,
    kVarchar = 1043,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// Chooses how convert() reads a column. A type without a case here becomes Other, which convert()
// passes on as the server's own text.
ColumnType columnTypeOf(Oid oid)
{
    switch (oid) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid:
        return ColumnType::Integer;
    case kFloat4:
    case kFloat8:
        return ColumnType::Float;
    case kNumeric:
        return ColumnType::Numeric;
    case kText:
    case kVarchar:
    case kBpchar:
    case kName:
    case kChar:
        return ColumnType::Text;
    case kDate:
        return ColumnType::Date;
    case kTimestamp:
    case kTimestampTz:
        return ColumnType::DateTime;
    case kBool:
        return ColumnType::Boolean;
    case kBytea:
        return ColumnType::Bytes;
    default:
        return ColumnType::Other;
    }
}

// Does not check its input, so callers test the length first. "2024" builds up as 2, 20, 202,
// 2024.
int digits(const char* p, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i)
        v = v * 10 + (p[i] - '0');
    return v;
}

QDate parseIsoDate(const char* text, int length)
{
    // A text too short for yyyy-mm-dd gives a null date; this includes the server's "infinity" (8
    // characters) and "-infinity" (9).
    if (length < 10)
        return QDate();
    return QDate(digits(text, 4), digits(text + 5, 2), digits(text + 8, 2));
}

QTime parseIsoTime(const char* text, int length)
{
    // A text that ends before the seconds counts as midnight.
    if (length < 19)
        return QTime(0, 0);
    int ms = 0;
    if (length > 20 && text[19] == '.') {
        int scale = 100;
        // Each further digit weighs a tenth of the one before: ".25" gives 2*100 + 5*10 = 250 ms,
        // and ".123456" stops after three digits at 123. An offset such as "+02" has no '.' at
        // index 19 and leaves 0.
        for (int i = 20; i < length && i < 23 && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            ms += (text[i] - '0') * scale;
    }
    return QTime(digits(text + 11, 2), digits(text + 14, 2), digits(text + 17, 2), ms);
}

// Reads one cell in the server's text format, the format every statement asks for. SQL NULL must
// be handled by the caller, because libpq returns an empty text for it.
Value convert(ColumnType type, const char* text, int length)
{
    switch (type) {
    case ColumnType::Integer: {
        // The server's integer text: an optional minus and digits.
        qint64 v = 0;
        // Unlike a QString conversion this needs no temporary string and ignores the locale; v
        // stays 0 if no number can be read.
        std::from_chars(text, text + length, v);
        return Value(v);
    }
    case ColumnType::Float:
        // fromRawData() only wraps libpq's memory, which is enough because the number is read
        // before the result is freed.
        return Value(QByteArray::fromRawData(text, length).toDouble());
    case ColumnType::Numeric:
        // Handed on as text, since a detour through double would lose digits of long numbers.
        return Value::numeric(QString::fromLatin1(text, length));
    case ColumnType::Date:
        return Value(parseIsoDate(text, length));
    case ColumnType::DateTime:
        // "yyyy-mm-dd hh:mi:ss[.ffffff][+tz]": the module works in wall-clock time, the offset is dropped.
        return Value(parseIsoDate(text, length), parseIsoTime(text, length));
    case ColumnType::Boolean:
        return Value(length > 0 && text[0] == 't');
    case ColumnType::Bytes: {
        size_t n = 0;
        // Undoes the server's bytea escaping and relies on the zero byte libpq puts after each
        // cell. The buffer belongs to libpq, so the bytes are copied before PQfreemem() releases
        // it.
        unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
        QByteArray bytes(reinterpret_cast<const char*>(raw), static_cast<qsizetype>(n));
        PQfreemem(raw);
        return Value(bytes);
    }
    case ColumnType::Text:
    case ColumnType::Other:
        return Value(QString::fromUtf8(text, length));
    }
    return Value();
}

// The types are part of the key of a prepared statement: one text run with a date and later with
// an integer in the same place is prepared twice.
Oid parameterType(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Float:
    case Value::Type::Numeric:
        return kNumeric;
    case Value::Type::Date:
        return kDate;
    case Value::Type::DateTime:
        return kTimestamp;
    case Value::Type::Boolean:
        return kBool;
    case Value::Type::Bytes:
        return kBytea;
    default:
        // Integers and texts go as untyped literals, so the server converts them to
        // whatever the context needs, as an Oracle bind would.
        return 0;
    }
}

} // namespace

Query::Query(const QString& sql, const QString& databaseName) : databaseName_(databaseName)
{
    setSql(sql);
}

Query::Query(std::shared_ptr<Connection> conn, const QString& sql) : conn_(std::move(conn))
{
    setSql(sql);
}

Query::~Query() = default;
Query::Query(Query&&) noexcept = default;
Query& Query::operator=(Query&&) noexcept = default;

// A statement's text as sent ($n parameters, UTF-8) and its parameter names with their positions.
struct ParsedStatement {
    QByteArray text;
    size_t textHash = 0; // qHash(text), for the session's prepared statements
    QStringList names;
    // Index 0 stands for $1, index 1 for $2; Query::bindings_ and the arrays of Parameters follow
    // the same order.
    QHash<NameKey, qsizetype> positions;
    // Columns of the statement's last result, for the next result with the same ones.
    mutable QMutex columnsMutex;
    // Mutable because the statement is shared as const; touch it only with columnsMutex held.
    mutable std::shared_ptr<const Columns> columns;
};

namespace {

// Statements are few and repeated: parse each text once.
std::shared_ptr<const ParsedStatement> parsedAnyText(const QString& sql)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const ParsedStatement>> cache;
    // Held while parsing too, so two threads never parse the same new text side by side.
    QMutexLocker lock(&mutex);
    auto it = cache.constFind(sql);
    if (it != cache.constEnd())
        return it.value();
    // Emptying the cache does not disturb running queries: each holds its own reference to its
    // parsed statement.
    if (cache.size() > 4096)
        cache.clear();
    ParsedSql parsed = parseNamedParameters(sql);
    auto statement = std::make_shared<ParsedStatement>();
    statement->text = parsed.text.toUtf8();
    statement->textHash = qHash(statement->text);
    statement->names = std::move(parsed.names);
    for (qsizetype i = 0; i < statement->names.size(); ++i)
        statement->positions.insert({statement->names[i]}, i);
    return cache.insert(sql, std::move(statement)).value();
}

// A text its caller keeps (a static or member string) comes back as the same shared data: the
// thread's recent texts find it by address, without hashing a long text. Only allocated data
// counts: while a copy here holds it, it is neither freed nor changed in place.
std::shared_ptr<const ParsedStatement> parsedCached(const QString& sql)
{
    struct Recent {
        QString sql;
        std::shared_ptr<const ParsedStatement> parsed;
    };
    thread_local std::array<Recent, 16> recent;
    thread_local size_t next = 0;
    // Capacity 0 means the string does not own its characters, as with QStringLiteral. A copy
    // would not keep such memory alive, so the address proves nothing and the text is looked up by
    // content.
    if (sql.capacity() == 0)
        return parsedAnyText(sql);
    for (const Recent& r : recent) {
        if (r.sql.constData() == sql.constData() && r.sql.size() == sql.size())
            return r.parsed;
    }
    // Slots are reused in turn: the 17th text recorded by a thread replaces the first.
    Recent& r = recent[next++ % recent.size()];
    r = {sql, parsedAnyText(sql)};
    return r.parsed;
}

} // namespace

void Query::setSql(const QString& sql)
{
    close();
    sql_ = sql;
    std::shared_ptr<const ParsedStatement> parsed = parsedCached(sql);
    // Keep bindings whose names the new text still declares.
    std::vector<std::optional<Value>> bindings(size_t(parsed->names.size()));
    // Values move by name, not by position. Going from names (a, b) to (b, c), the value of b
    // moves from slot 1 to slot 0, a is dropped and c starts unbound. parsed_ must still be the
    // old statement here; in a constructor it is null, but bindings_ is then empty and the loop
    // does not run.
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const qsizetype to = bindings_[i] ? parsed->positions.value({parsed_->names[qsizetype(i)]}, -1) : -1;
        if (to >= 0)
            bindings[size_t(to)] = std::move(bindings_[i]);
    }
    bindings_ = std::move(bindings);
    parsed_ = std::move(parsed);
}

QStringList Query::paramNames() const
{
    return parsed_->names;
}

qsizetype Query::paramIndex(const QString& name) const
{
    return parsed_->positions.value({name}, -1);
}

Query& Query::bind(const QString& name, const Value& value)
{
    // ":id" and "id" name the same parameter; one leading colon is taken off.
    const qsizetype i = paramIndex(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name);
    if (i < 0)
        throw DbError(QStringLiteral("Parameter '%1' not found").arg(name), QString(), sql_);
    bindings_[size_t(i)] = value;
    return *this;
}

// A parameter bound to a null Value counts as bound; only one never given a value, or cleared,
// does not.
bool Query::isBound(const QString& name) const
{
    const qsizetype i = paramIndex(name);
    return i >= 0 && bindings_[size_t(i)].has_value();
}

void Query::clearBindings()
{
    // The slots stay, only their contents go: bind() indexes this vector by parameter position.
    // Running the query before binding again raises DbError.
    for (std::optional<Value>& b : bindings_)
        b.reset();
}

// A query made with a database name looks its connection up at each run, so it follows a
// connection registered later under that name.
std::shared_ptr<Connection> Query::connection() const
{
    if (conn_)
        return conn_;
    return registry::get(databaseName_.isEmpty() ? QStringLiteral("Data_Base") : databaseName_);
}

void Query::open()
{
    run(true);
}

// The count is that of affected rows, or of returned rows when the statement gives some, as INSERT
// ... RETURNING does.
int Query::exec()
{
    run(false);
    return rowCount_;
}

// Drops the result only; text and bindings stay, so the query can run again.
void Query::close()
{
    open_ = false;
    row_ = 0;
    rowCount_ = 0;
    rows_.reset();
}

// A query's bound values, owned, in the form libpq takes them.
struct Query::Parameters {
    std::vector<QByteArray> texts;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<Oid> types;

    // Borrows the arrays, so the Parameters must outlive the round trip.
    BoundValues view() const
    {
        return {int(types.size()), types.data(), values.data(), lengths.data(), formats.data()};
    }
};

void Query::run(bool expectRows)
{
    runAll({this}, expectRows);
}

// All queries are closed and their values checked before anything is sent, so a missing value or a
// foreign connection costs no round trip. Results are taken in order: at the first failure the
// error is raised, the queries before it keep what they took and those after it stay closed.
void Query::runAll(const std::vector<Query*>& queries, bool expectRows)
{
    if (queries.empty())
        return;
    const std::shared_ptr<Connection> conn = queries.front()->connection();
    std::vector<Parameters> parameters;
    parameters.reserve(queries.size());
    for (Query* q : queries) {
        q->close();
        // Compares Connection objects, not handles: two objects that adopted the same handle count
        // as different.
        if (q != queries.front() && q->connection() != conn)
            throw DbError(QStringLiteral("Statements run together must share a connection."), QString(), q->sql_);
        parameters.push_back(q->parameters());
    }
    std::vector<Statement> statements;
    statements.reserve(queries.size());
    QStringList sqls;
    sqls.reserve(qsizetype(queries.size()));
    for (size_t i = 0; i < queries.size(); ++i) {
        const ParsedStatement& parsed = *queries[i]->parsed_;
        statements.push_back({parsed.text, parameters[i].view(), parsed.textHash});
        sqls.append(queries[i]->sql_);
    }
    std::vector<Result> results = conn->runStatements(sqls, statements);
    for (size_t i = 0; i < queries.size(); ++i) {
        // release() hands the result over because fail() clears it and does not return.
        if (!succeeded(results[i].get()))
            conn->fail(results[i].release(), queries[i]->sql_);
        queries[i]->take(results[i].get(), expectRows);
    }
}

Query::Parameters Query::parameters() const
{
    const size_t n = bindings_.size();
    Parameters p;
    p.texts.resize(n);
    p.values.assign(n, nullptr);
    p.lengths.assign(n, 0);
    p.formats.assign(n, 0);
    p.types.assign(n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (!bindings_[i])
            throw DbError(QStringLiteral("No value for parameter '%1'").arg(parsed_->names[qsizetype(i)]),
                          QString(), sql_);
        const Value& v = *bindings_[i];
        // Set before the null test, so a typed null still tells the server its type.
        p.types[i] = parameterType(v);
        // The value pointer stays null, which is how libpq is told SQL NULL; an empty text has a
        // pointer and length 0.
        if (v.isNull())
            continue;
        p.texts[i] = v.toParameterText();
        // Points into texts, which got its full size above; letting it grow here could move
        // short-lived buffers out of step with these pointers.
        p.values[i] = p.texts[i].constData();
        p.lengths[i] = static_cast<int>(p.texts[i].size());
        // Format 1 sends bytes raw, so they need no escaping and may contain zeros; everything
        // else goes as text.
        p.formats[i] = v.type() == Value::Type::Bytes ? 1 : 0;
    }
    return p;
}

void Query::take(PGresult* res, bool expectRows)
{
    if (PQresultStatus(res) == PGRES_TUPLES_OK) {
        auto rows = std::make_shared<Rows>();
        rows->columns_ = columnsOf(res);
        const Columns& columns = *rows->columns_;
        const int cols = columns.size();
        rows->count_ = PQntuples(res);
        // Cells lie row by row: with 5 columns, row 2, column 3 is cell 2*5 + 3 = 13. The product
        // is worked out in size_t because it could overflow an int.
        rows->values_.reserve(size_t(rows->count_) * size_t(cols));
        for (int r = 0; r < rows->count_; ++r) {
            for (int c = 0; c < cols; ++c) {
                if (PQgetisnull(res, r, c))
                    rows->values_.emplace_back();
                else
                    rows->values_.push_back(convert(columns.type(c), PQgetvalue(res, r, c), PQgetlength(res, r, c)));
            }
        }
        rowCount_ = rows->count_;
        rows_ = std::move(rows);
    } else {
        // The count comes as text: "3" after an UPDATE of three rows, empty after a command such
        // as CREATE TABLE, which toInt() turns into 0.
        rowCount_ = QByteArray(PQcmdTuples(res)).toInt();
    }
    open_ = expectRows;
    row_ = 0;
}

std::shared_ptr<const Columns> Query::columnsOf(const PGresult* res) const
{
    const ParsedStatement& parsed = *parsed_;
    QMutexLocker lock(&parsed.columnsMutex);
    // A differing result, say SELECT * after a column was added, gets a new object instead of
    // changing the old one, which rows read earlier may still use.
    if (!parsed.columns || !parsed.columns->matches(res))
        parsed.columns = std::shared_ptr<const Columns>(new Columns(res));
    return parsed.columns;
}

ColumnType Query::columnType(int column) const
{
    if (column < 0 || column >= columnCount())
        return ColumnType::Other;
    return rows_->columns().type(column);
}

Value Query::field(const QString& name) const
{
    const int c = columnIndex(name);
    if (c < 0)
        throw DbError(QStringLiteral("Field '%1' not found").arg(name), QString(), sql_);
    return field(c);
}

Value Query::field(int column) const
{
    // Tested before eof(), so a wrong index raises an error even when there is no current row,
    // where a valid one gives a null Value.
    if (column < 0 || column >= columnCount())
        throw DbError(QStringLiteral("Field index %1 out of range").arg(column), QString(), sql_);
    if (eof())
        return Value();
    return rows_->at(row_, column);
}

// Reads any cell without moving the current row; unlike field(), it answers an index out of range
// with a null Value.
Value Query::value(int row, int column) const
{
    if (row < 0 || row >= rowCount_ || column < 0 || column >= columnCount())
        return Value();
    return rows_->at(row, column);
}

Columns::Columns(const PGresult* res)
{
    const int n = PQnfields(res);
    names_.reserve(n);
    types_.reserve(size_t(n));
    sentNames_.reserve(size_t(n));
    oids_.reserve(size_t(n));
    for (int c = 0; c < n; ++c) {
        // The name's raw bytes and the type OID are kept so that matches() can compare a later
        // result without converting anything.
        sentNames_.emplace_back(PQfname(res, c));
        names_.append(QString::fromUtf8(sentNames_.back()));
        oids_.push_back(PQftype(res, c));
        types_.push_back(columnTypeOf(oids_.back()));
    }
    // At most half full, so that a probe for an absent name ends soon.
    size_t capacity = 8;
    // Stays a power of two, so that "& (capacity - 1)" can wrap the index: 4 columns get 8 slots,
    // 5 get 16.
    while (capacity < size_t(n) * 2)
        capacity *= 2;
    slots_.assign(capacity, -1);
    nextSame_.assign(size_t(n), -1);
    for (int c = 0; c < n; ++c) {
        for (size_t i = nameHash(names_[c]) & (capacity - 1);; i = (i + 1) & (capacity - 1)) {
            int& slot = slots_[i];
            if (slot < 0) {
                slot = c;
                break;
            }
            // Columns of the same name share one slot and are chained in column order. For ID,
            // NAME, id the slot holds 0, nextSame_[0] is 2 and nextSame_[2] is -1.
            if (sameName(names_[slot], names_[c])) {
                int last = slot;
                while (nextSame_[size_t(last)] >= 0)
                    last = nextSame_[size_t(last)];
                nextSame_[size_t(last)] = c;
                break;
            }
        }
    }
}

bool Columns::matches(const PGresult* res) const
{
    const int n = PQnfields(res);
    if (n != size())
        return false;
    for (int c = 0; c < n; ++c) {
        if (PQftype(res, c) != oids_[size_t(c)] || qstrcmp(PQfname(res, c), sentNames_[size_t(c)].constData()) != 0)
            return false;
    }
    return true;
}

int Columns::indexOf(QStringView name) const
{
    if (slots_.empty())
        return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = nameHash(name) & mask;; i = (i + 1) & mask) {
        const int c = slots_[i];
        // An empty slot holds -1, which is also the answer for an absent name. For a repeated name
        // this is the first column.
        if (c < 0 || sameName(names_[c], name))
            return c;
    }
}

// Searches begin up to but not including end. The chain runs in ascending order, so it can stop at
// end: with ID in columns 0 and 2, the range 0 to 3 gives 2, 0 to 2 gives 0 and 1 to 2 gives -1.
int Columns::lastIndexOf(QStringView name, int begin, int end) const
{
    int found = -1;
    for (int c = indexOf(name); c >= 0 && c < end; c = nextSame_[size_t(c)]) {
        if (c >= begin)
            found = c;
    }
    return found;
}

Record::Record(const Query& query) : Record(query, 0, query.columnCount())
{
}

Record::Record(const Query& query, int begin, int end)
{
    // Without a current row the record gets no rows or column range; values can still be set on
    // it.
    if (query.eof())
        return;
    rows_ = query.rows();
    row_ = query.row();
    begin_ = std::max(begin, 0);
    end_ = std::min(end, query.columnCount());
}

// The pointer leads into set_, so use it before the next set(). Comparing hashes first spares most
// name comparisons.
const Value* Record::setValue(QStringView name) const
{
    if (set_.isEmpty())
        return nullptr;
    const size_t hash = nameHash(name);
    for (const Named& n : set_) {
        if (n.hash == hash && sameName(n.name, name))
            return &n.value;
    }
    return nullptr;
}

// A value that was set wins over the column, even a null one. An unknown name gives a null Value,
// where Query::field() raises an error.
Value Record::value(const QString& name) const
{
    if (const Value* v = setValue(name))
        return *v;
    const int c = column(name);
    return c < 0 ? Value() : rows_->at(row_, c);
}

bool Record::contains(const QString& name) const
{
    return setValue(name) || column(name) >= 0;
}

// Setting a name again replaces its value and keeps the first spelling, so set_ holds each name
// once.
void Record::set(const QString& name, const Value& value)
{
    const size_t hash = nameHash(name);
    for (qsizetype i = 0; i < set_.size(); ++i) {
        if (set_.at(i).hash == hash && sameName(set_.at(i).name, name)) {
            set_[i].value = value;
            return;
        }
    }
    set_.append({hash, name, value});
}

// The first column of the first row. No row and an SQL NULL both give a null Value; a key in
// params that the statement does not declare raises DbError.
Value selectValue(const QString& sql, const QHash<QString, Value>& params, const QString& databaseName)
{
    Query q(sql, databaseName);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    if (q.eof() || q.columnCount() == 0)
        return Value();
    return q.field(0);
}

void openAll(const std::vector<Query*>& queries)
{
    Query::runAll(queries, true);
}

int execSql(const QString& sql, const QHash<QString, Value>& params, const QString& databaseName)
{
    Query q(sql, databaseName);
    for (auto it = params.constBegin(); it != params.constEnd(); ++it)
        q.bind(it.key(), it.value());
    return q.exec();
}

} // namespace db
