#pragma once

#include "db/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>
#include <vector>

typedef struct pg_result PGresult;

namespace db {

class Connection;
struct ParsedStatement;

// Column type of a result, from the server's type.
enum class ColumnType { Integer, Float, Numeric, Text, Date, DateTime, Boolean, Bytes, Other };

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
    int columnCount() const { return columns_.size(); }
    QStringList columnNames() const { return columns_; }
    ColumnType columnType(int column) const { return types_.value(column, ColumnType::Other); }
    int columnIndex(const QString& name) const; // -1 when absent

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
    QStringList columns_;
    QVector<ColumnType> types_;
    QVector<QVector<Value>> rows_;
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
