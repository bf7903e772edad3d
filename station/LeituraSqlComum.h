#pragma once

// What the statements of label reading share: bound values, opening, the first row or value.

#include "db/Query.h"
#include "station/Registro.h"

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

} // namespace desossa::station::sql
