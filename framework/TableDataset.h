#pragma once

#include "db/Value.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace db {
class Connection;
}

namespace desossa {

// The rows of one table edited with cached updates: insert/edit/post/cancel/remove change
// the rows in memory and record the change; applyUpdates writes the recorded changes (in
// the caller's transaction), commitUpdates forgets them, cancelUpdates restores the rows
// as they were after the last commitUpdates (or open).
class TableDataset {
public:
    enum class State { Browse, Insert, Edit };

    // table (schema.name) and keyFields are names of the calling code, checked as plain
    // identifiers; selectSql reads the rows (its columns name the fields).
    TableDataset(const QString& table, const QStringList& keyFields, const QString& selectSql,
                 const QString& databaseName = QStringLiteral("Data_Base"));

    void open(const QHash<QString, db::Value>& params = {});
    std::shared_ptr<db::Connection> connection() const;

    int rowCount() const { return int(rows_.size()); }
    int row() const { return row_; }
    void setRow(int row);
    QStringList fieldNames() const { return fields_; }
    // The current record (the edit buffer while inserting or editing).
    db::Value field(const QString& name) const;
    void setField(const QString& name, const db::Value& value);

    State state() const { return state_; }
    void insert();
    // Edits the current record; on an empty dataset inserts one.
    void edit();
    void post();
    void cancel();
    void remove();

    void applyUpdates();
    void cancelUpdates();
    void commitUpdates();
    bool updatesPending() const { return !changes_.empty(); }
    // The record being inserted or edited differs from what it was.
    bool modified() const { return state_ != State::Browse && buffer_ != original_; }

private:
    using Record = QVector<db::Value>;
    struct Change {
        enum Kind { Insert, Update, Delete } kind;
        Record before, after;
    };

    int fieldIndex(const QString& name) const; // throws when absent
    // The change not yet written that left a row with these values.
    Change* pendingChange(const Record& current);
    void bindKey(QString& where, QHash<QString, db::Value>& params, const Record& rec) const;

    QString table_;
    QStringList keyFields_;
    QString selectSql_;
    QString databaseName_;
    QStringList fields_;
    QVector<Record> rows_, confirmed_;
    int row_ = 0;
    State state_ = State::Browse;
    Record buffer_, original_;
    std::vector<Change> changes_;
};

} // namespace desossa
