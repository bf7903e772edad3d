#pragma once

#include "db/Value.h"
#include "station/estacao/Registro.h"

#include <QString>

namespace desossa::station::caixa {

// Box number of a new stock label from a value of korvo_pcp.sq_numero_caixa and the company's
// label-number row (Q_ParametroNumeroEtiqueta: FORMATO_NUMERO_CAIXA, IMPRIME_EMPRESA): the value
// in the row's picture ("00000000" when it has none), followed by the production line's
// ID_LINHA_PRODUCAO formatted "000" when IMPRIME_EMPRESA is 1.
QString numeroCaixa(qint64 sequencial, const Registro& parametroNumeroEtiqueta, const db::Value& idLinhaProducao);

// Draws the next value of korvo_pcp.sq_numero_caixa on the named connection and formats it.
// Sequence values are never handed out twice, so two stations never get the same number.
QString gerarNumeroCaixa(const Registro& parametroNumeroEtiqueta, const db::Value& idLinhaProducao,
                         const QString& databaseName = QStringLiteral("Data_Base"));

} // namespace desossa::station::caixa
