#pragma once

#include "db/Query.h"
#include "db/Value.h"

#include <QString>

#include <utility>

namespace desossa::station {

// One row taken from a query: column name (matched without regard to case) -> value.
// Lets the station's units read the list's current row without the list window.
class Registro {
public:
    Registro() = default;
    // The query's current row; an empty record when the query is closed or at its end.
    static Registro daLinhaAtual(const db::Query& query) { return Registro(db::Record(query)); }
    // The current row's columns from `primeira` up to before `fim`.
    static Registro daLinhaAtual(const db::Query& query, int primeira, int fim)
    {
        return Registro(db::Record(query, primeira, fim));
    }

    // The column's value; Null when the column is absent.
    db::Value campo(const QString& nome) const { return registro_.value(nome); }
    bool contem(const QString& nome) const { return registro_.contains(nome); }
    void definir(const QString& nome, const db::Value& valor) { registro_.set(nome, valor); }
    bool vazio() const { return registro_.isEmpty(); }

private:
    explicit Registro(db::Record registro) : registro_(std::move(registro)) {}

    db::Record registro_;
};

} // namespace desossa::station
