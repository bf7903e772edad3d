#pragma once

// What the statements of label reading share: bound values, opening, the first row or value, and
// the combined statements that read several of them in one.

#include "db/Query.h"
#include "station/estacao/Registro.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace desossa::station::sql {

using Parametros = std::vector<std::pair<const char*, db::Value>>;

// The statement with its parameters bound, not yet run.
db::Query ligada(const char* texto, const Parametros& parametros);
db::Query aberta(const char* texto, const Parametros& parametros);
Registro linha(const char* texto, const Parametros& parametros);
// The first column of the first row; Null when none.
db::Value valor(const char* texto, const Parametros& parametros);
// A key that may arrive as a decimal (numeric columns, real fields) bound as a whole number.
db::Value inteiro(const db::Value& v);

// One statement inside a combined statement, as a lateral group named `alias`: its text with some
// parameters replaced by expressions over the groups before it, read only when `condicao` (over
// those groups) holds. A group of `linhas` brings all its rows; any other its first row. The
// groups of `linhas` come after all the others.
struct Embutida {
    const char* alias;
    const char* texto;
    std::initializer_list<std::pair<const char*, const char*>> colunas = {};
    const char* condicao = nullptr;
    bool linhas = false;
};

// The groups joined in one statement. Each group's own parameters are renamed "G<group>_<name>",
// so that the server deduces their types within the statement that uses them, as when it runs alone.
QString textoCombinado(const std::vector<const Embutida*>& grupos);
// Binds every parameter of a combined statement by its name without the "G<group>_" prefix.
void ligarCombinada(db::Query& q, const Parametros& valores);

// What an open combined statement read, per group: its first row (empty when it gave none), its
// first column as a value, and for a group of `linhas` all its rows.
struct Grupos {
    std::vector<Registro> linhas;
    std::vector<Registro> valores;
    std::vector<std::vector<Registro>> todas;
};
Grupos lerGrupos(db::Query& q);

// The first column of a value read under the memory's value name.
extern const QString kValor;

} // namespace desossa::station::sql
