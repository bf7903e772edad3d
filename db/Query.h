#pragma once

#include "db/Names.h"
#include "db/Value.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

typedef struct pg_result PGresult;
typedef unsigned int Oid;

namespace db {

class Connection;
struct ParsedStatement;

// Column type of a result, from the server's type.
enum class ColumnType { Integer, Float, Numeric, Text, Date, DateTime, Boolean, Bytes, Other };

// Columns of a result: names, types and a lookup by name (without regard to case). Results of one
// statement with the same columns share one, built once.
class Columns {
public:
    int size() const { return int(types_.size()); }
    const QStringList& names() const { return names_; }
    ColumnType type(int column) const { return types_[size_t(column)]; }
    // The first column of that name, or -1.
    int indexOf(QStringView name) const;
    // The last column of that name in [begin, end), or -1.
    int lastIndexOf(QStringView name, int begin, int end) const;

private:
    friend class Query;
    explicit Columns(const PGresult* res);
    // Whether res has these columns, names and server types alike.
    bool matches(const PGresult* res) const;

    QStringList names_;
    std::vector<ColumnType> types_;
    std::vector<QByteArray> sentNames_; // as the server sent them
    std::vector<Oid> oids_;
    std::vector<int> slots_;    // open addressing by name hash: the first column of a name, or -1
    std::vector<int> nextSame_; // the next column of the same name, or -1
};

// Rows of a result with their typed values; a query and the records taken from it share them.
class Rows {
public:
    const Columns& columns() const { return *columns_; }
    int count() const { return count_; }
    const Value& at(int row, int column) const
    {
        return values_[size_t(row) * size_t(columns_->size()) + size_t(column)];
    }

private:
    friend class Query;
    std::shared_ptr<const Columns> columns_;
    int count_ = 0;
    std::vector<Value> values_;
};

// A statement with named parameters and, after open(), its rows with a cursor.
// Parameters are always sent as bound values, never pasted into the text.
class Query {
public:
    // Runs on the named registered connection ("Data_Base" by default).
    explicit Query(const QString& sql = QString(), const QString& databaseName = QStringLiteral("Data_Base"));
    Query(std::shared_ptr<Connection> conn, const QString& sql);
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;

    void setSql(const QString& sql);
    const QString& sql() const { return sql_; }
    // Parameter names the statement declares, upper case, in order of first use.
    QStringList paramNames() const;

    // ParamByName: binds a value (names match without regard to case). Binding a name
    // the statement does not declare throws.
    Query& bind(const QString& name, const Value& value);
    bool isBound(const QString& name) const;
    void clearBindings();

    // Runs a statement that returns rows and puts the cursor on the first one.
    void open();
    // Runs a statement; returns the number of rows it affected.
    int exec();
    void close();
    bool isOpen() const { return open_; }

    // Cursor.
    bool eof() const { return !open_ || row_ >= rowCount_; }
    bool isEmpty() const { return rowCount_ == 0; }
    void next() { ++row_; }
    void first() { row_ = 0; }
    int row() const { return row_; }
    void setRow(int row) { row_ = row; }
    int rowCount() const { return rowCount_; }

    // Columns of the result.
    int columnCount() const { return rows_ ? rows_->columns().size() : 0; }
    QStringList columnNames() const { return rows_ ? rows_->columns().names() : QStringList(); }
    ColumnType columnType(int column) const;
    int columnIndex(const QString& name) const { return rows_ ? rows_->columns().indexOf(name) : -1; }
    // The result's rows, shared (null before open()).
    const std::shared_ptr<const Rows>& rows() const { return rows_; }

    // FieldByName on the current row; throws when the column does not exist.
    Value field(const QString& name) const;
    Value field(int column) const;
    Value value(int row, int column) const;

private:
    friend void openAll(const std::vector<Query*>& queries);
    struct Parameters;

    void run(bool expectRows);
    // Runs the queries in one round trip; each takes its result in turn, up to the first error.
    static void runAll(const std::vector<Query*>& queries, bool expectRows);
    Parameters parameters() const;
    // Position of a declared parameter name (any case), or -1.
    qsizetype paramIndex(const QString& name) const;
    // Takes a successful result: its columns and rows, or the rows affected.
    void take(PGresult* res, bool expectRows);
    // The statement's columns for res: those of its previous result when alike.
    std::shared_ptr<const Columns> columnsOf(const PGresult* res) const;
    std::shared_ptr<Connection> connection() const;

    QString databaseName_;
    std::shared_ptr<Connection> conn_;
    QString sql_;
    std::shared_ptr<const ParsedStatement> parsed_; // shared by every query of the same text
    // Bound values by parameter position ($n = index + 1); unset until bound.
    std::vector<std::optional<Value>> bindings_;
    bool open_ = false;
    int row_ = 0;
    int rowCount_ = 0;
    std::shared_ptr<const Rows> rows_;
};

namespace detail {
// A value set by name on a Record, with the name's hash.
struct NamedValue {
    size_t hash;
    QString name;
    Value value;
};
} // namespace detail

// One row taken from a query, and values set by name: names match without regard to case. A value
// set by name hides the row's columns of that name; among the row's columns of one name the last
// counts. Copies share the row.
class Record {
public:
    Record() = default;
    // The query's current row (nothing when it is closed or at its end): all its columns, or those
    // in [begin, end).
    explicit Record(const Query& query);
    Record(const Query& query, int begin, int end);

    // The value of that name; Null when absent.
    Value value(const QString& name) const;
    bool contains(const QString& name) const;
    void set(const QString& name, const Value& value);
    bool isEmpty() const { return set_.isEmpty() && begin_ >= end_; }

private:
    using Named = detail::NamedValue;

    int column(QStringView name) const { return rows_ ? rows_->columns().lastIndexOf(name, begin_, end_) : -1; }
    // The value set by that name, or null.
    const Value* setValue(QStringView name) const;

    std::shared_ptr<const Rows> rows_;
    int row_ = 0;
    int begin_ = 0;
    int end_ = 0;
    // Values set by name, shared by copies until one sets a value. They are few: a scan of their
    // hashes beats a hash table, whose first insertion allocates room for dozens.
    QList<Named> set_;
};

// Opens sql with the given bindings and returns the first column of the first row (Null when none).
Value selectValue(const QString& sql, const QHash<QString, Value>& params = {},
                  const QString& databaseName = QStringLiteral("Data_Base"));
// Opens the queries in one round trip; each is afterwards as its own open() leaves it. They must
// share a connection. The first that fails raises the error its open() would, and the ones after
// it stay closed; outside a transaction the statements commit together, so a failure also undoes
// the ones before it. Statements prepared in the session run by name, the others are prepared in
// the same round trip (see PreparedStatements).
void openAll(const std::vector<Query*>& queries);
// Runs sql with the given bindings; returns the rows affected.
int execSql(const QString& sql, const QHash<QString, Value>& params = {},
            const QString& databaseName = QStringLiteral("Data_Base"));

} // namespace db

Q_DECLARE_TYPEINFO(db::detail::NamedValue, Q_RELOCATABLE_TYPE);
