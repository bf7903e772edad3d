#pragma once

#include "db/Value.h"
#include "station/Registro.h"

#include <QString>

namespace desossa::station::confirmacao::sql {

// Q_RegistroQuarteio: the first entry lot in stock (CODBARRA, ID_LOTE_ENTRADA) sharing the label
// number of a non-reversed quarter of the slaughter record, side and piece type, or of a quarter
// without piece type numbered numeroCaixa. Empty when none.
Registro registroQuarteio(const db::Value& idRegistroAbate, int tipoPeca, int banda,
                          const QString& numeroCaixa);
// True when no quarter with a slaughter record has an entry lot numbered numeroCaixa.
bool semQuarteioAbate(const QString& numeroCaixa);
// Q_Lote: whether the user may use a lot parameter of the company for the species (and, with
// yield control, the family); idParametroLote 0 means any.
bool lotePermitido(const db::Value& codigoEmpresa, const db::Value& idEspecie, double idParametroLote,
                   const QString& usuario, const db::Value& idFamilia);
// Q_PesoBruto: PESO_BRUTO of a product code (0 when none).
double pesoBruto(const QString& codigoProduto);
// sequencial_produto of a product code; 0 when none.
db::Value sequencialProduto(const QString& codigoProduto);
// Q_ParametroRendimento: a yield family of the piece type (9 counts as 2) holds the product's material.
bool parametroRendimento(int tipoPeca, const QString& codigoProduto);
// Q_Familia: the family holds the product's material.
bool familiaPermite(const db::Value& idFamilia, const QString& codigoProduto);
// A non-reversed quarter of the record, side and piece type whose lot was shipped, is not
// cancelled and lies in a store of the company; restricted to idLoteEntrada unless it is null.
bool quarteioExpedido(double idRegistroAbate, int banda, int tipoPeca, const db::Value& codigoEmpresa,
                      const db::Value& idLoteEntrada);
// The next value of KORVO_PEC.SQ_PESAGEM_DESOSSA.
db::Value novoIdPesagem();
// The slaughter record's lot as the destination label binds it: LOTE_ETIQUETA and DIA.
Registro loteEtiqueta(double idRegistroAbate);

} // namespace desossa::station::confirmacao::sql
