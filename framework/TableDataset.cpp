/*
 * Keeps a table's rows in memory, records edits as a list of changes and later writes them as
 * INSERT, UPDATE and DELETE statements. Edits go into buffer_ and reach rows_ and changes_ through
 * post; remove records deletions directly. The caller runs applyUpdates inside a transaction, then
 * commitUpdates after success or cancelUpdates after failure. confirmed_ holds the rows to return
 * to, and each change keeps the values needed to find its row in the database.
 */
#include "framework/TableDataset.h"

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/SqlParams.h"
#include "framework/QueryTableModel.h"

#include <QCoreApplication>

namespace desossa {

TableDataset::TableDataset(const QString& table, const QStringList& keyFields, const QString& selectSql,
                           const QString& databaseName)
    : table_(table), keyFields_(keyFields), selectSql_(selectSql), databaseName_(databaseName)
{
    // The table name goes into the SQL text without quotes, so it must be a plain identifier; a
    // schema prefix is allowed. Key fields are single columns, hence no dot.
    if (!db::isSafeIdentifier(table))
        throw db::DbError(
            QCoreApplication::translate("desossa::TableDataset", "Nome de tabela inválido: %1").arg(table));
    for (const QString& k : keyFields) {
        if (!db::isSafeIdentifier(k) || k.contains(QLatin1Char('.')))
            throw db::DbError(
                QCoreApplication::translate("desossa::TableDataset", "Nome de campo inválido: %1").arg(k));
    }
}

std::shared_ptr<db::Connection> TableDataset::connection() const
{
    return db::registry::get(databaseName_);
}

// Rows and pending changes are replaced only after the query has opened, so a failing query leaves
// the earlier contents in place. On success, unsaved changes are dropped.
void TableDataset::open(const QHash<QString, db::Value>& params)
{
    db::Query q(selectSql_, databaseName_);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    q.open();
    fields_ = q.columnNames();
    rows_.clear();
    for (int r = 0; r < q.rowCount(); ++r) {
        Record rec;
        for (int c = 0; c < q.columnCount(); ++c)
            rec << q.value(r, c);
        rows_ << rec;
    }
    confirmed_ = rows_;
    changes_.clear();
    state_ = State::Browse;
    row_ = 0;
}

void TableDataset::setRow(int row)
{
    // The buffer belongs to the current row, so it is posted before row_ moves.
    if (state_ != State::Browse)
        post();
    // With 5 rows, 9 becomes 4 and -1 becomes 0. The inner max keeps the upper bound at 0 for an
    // empty dataset, since clamp needs bounds in order.
    row_ = std::clamp(row, 0, std::max(0, rowCount() - 1));
}

int TableDataset::fieldIndex(const QString& name) const
{
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    throw db::DbError(QCoreApplication::translate("desossa::TableDataset", "Campo %1 não encontrado.").arg(name));
}

db::Value TableDataset::field(const QString& name) const
{
    const int i = fieldIndex(name);
    if (state_ != State::Browse)
        return buffer_[i];
    return row_ < rowCount() ? rows_[row_][i] : db::Value();
}

void TableDataset::setField(const QString& name, const db::Value& value)
{
    // The name is resolved before editing starts, so an unknown field throws without changing the
    // state.
    const int i = fieldIndex(name);
    if (state_ == State::Browse)
        edit();
    buffer_[i] = value;
}

void TableDataset::insert()
{
    if (state_ != State::Browse)
        post();
    // Both records start equal, so modified stays false until a field gets a different value. The
    // new row joins rows_ only in post.
    buffer_ = original_ = Record(fields_.size());
    state_ = State::Insert;
}

void TableDataset::edit()
{
    if (state_ != State::Browse)
        return;
    if (rows_.isEmpty()) {
        insert();
        return;
    }
    buffer_ = original_ = rows_[row_];
    state_ = State::Edit;
}

void TableDataset::post()
{
    if (state_ == State::Insert) {
        rows_ << buffer_;
        row_ = rowCount() - 1;
        changes_.push_back({Change::Insert, Record(), buffer_});
    } else if (state_ == State::Edit && buffer_ != original_) {
        rows_[row_] = buffer_;
        // A row inserted or changed earlier keeps one change with its latest values; a row
        // changed back to what it was has nothing left to write.
        if (Change* earlier = pendingChange(original_)) {
            // Changing A to B and then B to C leaves one Update from A to C; going back to A
            // removes it. The before record stays as the database knows the row, which the WHERE
            // clause relies on.
            earlier->after = buffer_;
            if (earlier->kind == Change::Update && earlier->after == earlier->before)
                changes_.erase(changes_.begin() + (earlier - changes_.data()));
        } else {
            changes_.push_back({Change::Update, original_, buffer_});
        }
    }
    state_ = State::Browse;
}

// Finds a change by the row's present values, newest first. The pointer refers into changes_ and
// is valid only until that vector is altered, so callers use it at once.
TableDataset::Change* TableDataset::pendingChange(const Record& current)
{
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        if (it->kind != Change::Delete && it->after == current)
            return &*it;
    }
    return nullptr;
}

// Drops only the buffer; changes already posted stay pending.
void TableDataset::cancel()
{
    state_ = State::Browse;
}

void TableDataset::remove()
{
    // Unposted edits are discarded first, so the row is matched by its posted values.
    cancel();
    if (rows_.isEmpty())
        return;
    Change* earlier = pendingChange(rows_[row_]);
    if (!earlier) {
        changes_.push_back({Change::Delete, rows_[row_], Record()});
    } else if (earlier->kind == Change::Insert) {
        // The row was never written, so forgetting its insertion is enough and no DELETE is
        // needed.
        changes_.erase(changes_.begin() + (earlier - changes_.data()));
    } else {
        // The change keeps its before record, because the database still holds the row under those
        // key values.
        earlier->kind = Change::Delete;
        earlier->after.clear();
    }
    rows_.remove(row_);
    row_ = std::clamp(row_, 0, std::max(0, rowCount() - 1));
}

// Keys A and B give WHERE "A" = :K0 AND "B" = :K1. Quoted names are case-sensitive, so the
// spelling comes from the query's columns rather than from keyFields_. The K prefix keeps these
// parameters apart from the V ones for values.
void TableDataset::bindKey(QString& where, QHash<QString, db::Value>& params, const Record& rec) const
{
    QStringList terms;
    for (int k = 0; k < keyFields_.size(); ++k) {
        const QString p = QStringLiteral("K%1").arg(k);
        const int i = fieldIndex(keyFields_[k]);
        terms << quotedIdentifier(fields_[i]) + QStringLiteral(" = :") + p;
        params.insert(p, rec[i]);
    }
    where = QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

// Writes the changes in the order they were recorded and stops at the first failure. The list is
// left as it is, so the caller can retry or cancel after rolling back.
void TableDataset::applyUpdates()
{
    auto conn = connection();
    for (const Change& c : changes_) {
        QString sql;
        QHash<QString, db::Value> params;
        QString where;
        if (c.kind == Change::Insert) {
            QStringList cols, values;
            for (int i = 0; i < fields_.size(); ++i) {
                // Leaving out null fields lets the database fill in column defaults.
                if (c.after[i].isNull())
                    continue;
                cols << quotedIdentifier(fields_[i]);
                values << QStringLiteral(":V%1").arg(i);
                params.insert(QStringLiteral("V%1").arg(i), c.after[i]);
            }
            sql = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table_)
                                 : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(table_, cols.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
        } else if (c.kind == Change::Update) {
            // Only changed columns are set. If NAME, at index 1, changes, the result is SET "NAME"
            // = :V1. The list is not empty, because post keeps no Update whose two records are
            // equal.
            QStringList sets;
            for (int i = 0; i < fields_.size(); ++i) {
                if (c.after[i] == c.before[i])
                    continue;
                sets << quotedIdentifier(fields_[i]) + QStringLiteral(" = :V%1").arg(i);
                params.insert(QStringLiteral("V%1").arg(i), c.after[i]);
            }
            bindKey(where, params, c.before);
            sql = QStringLiteral("UPDATE %1 SET %2").arg(table_, sets.join(QStringLiteral(", "))) + where;
        } else {
            bindKey(where, params, c.before);
            sql = QStringLiteral("DELETE FROM %1").arg(table_) + where;
        }
        db::Query q(conn, sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.bind(it.key(), it.value());
        // No affected row means the key no longer matches, so the whole save is refused.
        if (q.exec() == 0)
            throw db::DbError(
                QCoreApplication::translate("desossa::TableDataset",
                                            "Registro não encontrado: foi alterado ou excluído por outro usuário."),
                QString(), sql);
    }
}

void TableDataset::cancelUpdates()
{
    state_ = State::Browse;
    rows_ = confirmed_;
    changes_.clear();
    row_ = std::clamp(row_, 0, std::max(0, rowCount() - 1));
}

// Makes the present rows the ones cancelUpdates returns to. Call it only once the writes have
// succeeded, because the changes are forgotten here.
void TableDataset::commitUpdates()
{
    confirmed_ = rows_;
    changes_.clear();
}

} // namespace desossa
