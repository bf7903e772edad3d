/*
 * Turns what a statement did into lines of text, so that tests can compare two runs with == and
 * print them when they differ. The outcomeOf that takes a connection builds the query with
 * queryOf, opens it and passes it to the outcomeOf for open queries; a DbError becomes a single
 * error line instead.
 */
#pragma once

#include "db/Connection.h"
#include "db/DbError.h"
#include "db/Query.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <ostream>

namespace dbtest {

using Params = QHash<QString, db::Value>;

// What a statement gave: its columns and rows with their types, or its error.
struct Outcome {
    // The row count comes first, then a line per column, then a line per row: "rows 1", "id 0", "v
    // 3", "1:1|4:a". With two columns the first row is therefore at index 3.
    QStringList lines;
    bool operator==(const Outcome&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Outcome& o)
{
    return out << o.lines.join(QStringLiteral(" / ")).toStdString();
}

inline Outcome errorOutcome(const db::DbError& e)
{
    return {{QStringLiteral("error %1 %2 broken=%3").arg(e.sqlState(), e.message()).arg(e.connectionBroken())}};
}

// An open query's rows as its outcome; a closed one gives "closed".
inline Outcome outcomeOf(const db::Query& q)
{
    Outcome o;
    if (!q.isOpen())
        return {{QStringLiteral("closed")}};
    o.lines << QStringLiteral("rows %1").arg(q.rowCount());
    for (int c = 0; c < q.columnCount(); ++c)
        o.lines << QStringLiteral("%1 %2").arg(q.columnNames()[c]).arg(int(q.columnType(c)));
    for (int r = 0; r < q.rowCount(); ++r) {
        QStringList row;
        // The type number goes with the value, so an integer 1 and a text "1" differ.
        for (int c = 0; c < q.columnCount(); ++c)
            row << QStringLiteral("%1:%2").arg(int(q.value(r, c).type())).arg(q.value(r, c).asString());
        o.lines << row.join(QLatin1Char('|'));
    }
    return o;
}

inline db::Query queryOf(const std::shared_ptr<db::Connection>& conn, const QString& sql, const Params& params)
{
    db::Query q(conn, sql);
    // The hash has no fixed order, which does not matter because bind goes by name.
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bind(it.key(), it.value());
    return q;
}

// Opens sql on conn by itself.
inline Outcome outcomeOf(const std::shared_ptr<db::Connection>& conn, const QString& sql, const Params& params = {})
{
    try {
        db::Query q = queryOf(conn, sql, params);
        q.open();
        return outcomeOf(q);
    } catch (const db::DbError& e) {
        return errorOutcome(e);
    }
}

} // namespace dbtest
