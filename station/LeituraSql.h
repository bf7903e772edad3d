#pragma once

#include "db/Query.h"
#include "station/CodigoBarra.h"
#include "station/Registro.h"

#include <QString>
#include <QStringList>

// The statements of label reading and validation, each run with bound values on "Data_Base".
// Keys are bound as whole numbers so that the indexes of integer columns serve.
namespace desossa::station::sql {

db::Value chave(double id);

// Barcode layout of a code length: where NUMERO_CAIXA sits, plus the CODIGO_FABRICA digits
// when the company prints the factory code in the number.
LayoutCodigoBarras layoutCodigoBarras(int tamanho, bool imprimeEmpresa);

// Q_LoteEntrada: the newest label in stock (not cancelled, not shipped, not in an order)
// with that number in the company's warehouses; empty when none.
Registro loteEntrada(const QString& numeroCaixa, const db::Value& codigoEmpresa);
// The hook rack of a label with that number; Null when none.
db::Value gancheiraDaEtiqueta(const QString& numeroCaixa);
QString sifDaOrdem(const db::Value& idOrdemProducao);
// The newest block of a label with its two refusal texts.
Registro historicoBloqueio(const db::Value& idLoteEntrada);
// A deboning weighing consumed this entry lot.
bool loteConsumido(const db::Value& idLoteEntrada);
// A weighing of the order item recorded this tracked label (in either written form).
bool etiquetaRastreadaConsumida(const db::Value& idOrdemProducao, const QString& codigo, const QString& etiqueta);
// The label with its quarter's carcass weighing and side and its lot's leftover flag.
Registro etiquetaQuarteio(const db::Value& idLoteEntrada);
// Reception type of the label's physical reception; Null when none.
db::Value tipoRecepcao(const db::Value& idLoteEntrada);
// Q_RegistroAbate: the slaughter record of the entry lot's quarter, else of the carcass weighing.
Registro registroAbate(double idCarcacaPesagem, const db::Value& idLoteEntrada, const QString& letraBanda);
Registro registroAbatePorId(qint64 idRegistroAbate);
// Slaughter record and carcass weighing of the entry lot's quarter.
Registro registroDoQuarteio(const db::Value& idLoteEntrada);
// The slaughter-lot data of a record: DATA_ABATE, ID_LOTE_ABATE, NUMERO_LOTE, SEQUENCIA.
Registro loteAbateDoRegistro(qint64 idRegistroAbate);
// A per-piece flag (A1..B3) of the record says the piece was read.
bool pecaJaLida(qint64 idRegistroAbate, const QString& letraBanda, int tipoPeca);
// Label number of the quarter's entry lot (not reversed, lot in stock), or of the lot
// numbered by the code whose quarter has no piece type; Null when none.
db::Value loteDoQuarteio(const db::Value& idRegistroAbate, int tipoPeca, int banda, const QString& codigo,
                         const db::Value& codigoEmpresa);
// Q_BuscaProdutoQuarteio: CODIGO_PRODUTO and ID_LOTE_ENTRADA.
Registro buscaProdutoQuarteio(const db::Value& idRegistroAbate, int banda, int tipoPeca, const QString& codigo,
                              const db::Value& codigoEmpresa);

// Q_VerificaDestino: the order item's destination requirements, one row.
Registro verificaDestino(const db::Value& idOrdemProducao);
// DATA_ABATE of the first domestic-market destination; Null when none.
db::Value dataAbateDestinoDomestico();
QString desclassificacaoLote(const db::Value& idLoteAbate, const db::Value& idOrdemProducao);
// Rows of the procedência's permissions for each destination of the order item.
db::Query procedenciasDestino(const db::Value& idDestinoProcedencia, const db::Value& idOrdemProducao);
// Q_VerificaPH: the chamber pH history of the record, then the label's tracked reception.
db::Query historicoPh(double idRegistroAbate, const db::Value& idLoteEntrada);
// Reasons of the record's anomalies (side "AB" or the given side) that a destination of
// the order item desclassifies: MOTIVO, SIGLA.
db::Query motivosDesclassificacao(double idRegistroAbate, const QString& letraBanda, const db::Value& idOrdemProducao);

// The order item of the production order with that product code (SOBRA, IGNORA_*).
Registro itemDoProduto(const db::Value& idTabelaPcp, const QString& codigoProduto);
bool materiaPrimaEmOPAtiva(const db::Value& idLinha, const db::Value& data, const QString& codigoProduto,
                           bool controleProducao);

// Q_VerificaQuarteioAutomatico for a product; empty unless GERAR_ESTOQUE_ABATE is "X".
Registro quarteioAutomatico(const db::Value& sequencialProduto);
// The company's newest Tendal order with an open period; Null when none.
db::Value opTendal(const db::Value& codigoEmpresa);
Registro gancheira(qint64 idGancheira);
QStringList etiquetasDaGancheira(qint64 idGancheira);
void desmontarPallet(const db::Value& idPallet);

// Started order items of the line and date whose product is the given one: ID_ORDEM_PRODUCAO,
// SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO.
db::Query materiasPrimasAtivas(const db::Value& idLinha, const db::Value& data, const db::Value& sequencialProduto);
// The order item of the date consuming the slaughter lot with that product (at this
// workstation when production is controlled by terminal); Null when none.
db::Value ordemDoLoteAbate(const db::Value& idLoteAbate, const db::Value& sequencialProduto, const db::Value& data,
                           const QString& estacao, bool controlaTerminal);

bool validacaoProcedenciaAtiva(const db::Value& idLinha);
bool procedenciaPermitida(const db::Value& idOrdemProducao, const db::Value& idDestinoAbate);
QString siglaDestinoAbate(const db::Value& idDestinoAbate);
QString procedenciasPermitidas(const db::Value& idOrdemProducao);

} // namespace desossa::station::sql
