#pragma once

#include "db/Query.h"

#include <QString>

namespace desossa::entries {

// The weighing-log insert (KORVO_PEC.PESAGEM_DESOSSA_LOG); the key is drawn from its
// sequence inside the statement.
QString sqlGravaLog();

// Binds one log row to q (a query holding sqlGravaLog(), reused by its window) and writes it.
// data: a date-time for a manual closing, a date for a station log entry.
void gravaLogPesagem(db::Query& q, const db::Value& idPesagemDesossa, const db::Value& data, const QString& username,
                     const QString& descricao, int liberacao, const db::Value& idOrdemProducao);

} // namespace desossa::entries
