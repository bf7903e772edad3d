#pragma once

#include "db/Names.h"
#include "db/Value.h"

#include <QHash>
#include <QString>

namespace db {
class Query;
}

namespace desossa::station {

// One row copied out of a query: column name (matched without regard to case) -> value.
// Lets the station's units read the list's current row without the list window.
class Registro {
public:
    Registro() = default;
    // The query's current row; an empty record when the query is closed or at its end.
    static Registro daLinhaAtual(const db::Query& query);

    // The column's value; Null when the column is absent.
    db::Value campo(const QString& nome) const { return valores_.value(db::NameKey{nome}); }
    bool contem(const QString& nome) const { return valores_.contains(db::NameKey{nome}); }
    void definir(const QString& nome, const db::Value& valor) { valores_.insert(db::NameKey{nome}, valor); }
    bool vazio() const { return valores_.isEmpty(); }

private:
    QHash<db::NameKey, db::Value> valores_;
};

} // namespace desossa::station
