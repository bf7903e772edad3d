/*
 * Reads what a weighing confirmation has to check, and writes its log row, through parameterised
 * PostgreSQL statements. Small helpers turn a statement text and its name/value pairs into a
 * query, open it and, for single answers, reduce it to the first field of the first row; the
 * yes/no checks take a non-null answer as yes. The large read is split into building and decoding,
 * so that a caller can run it together with other reads, and consulta joins both halves for a
 * caller that runs it alone. Nothing is kept between calls: every value comes from the arguments.
 */
#include "station/confirmacao/ConfirmacaoSql.h"

#include "db/Query.h"
#include "entries/PesagemDesossaLog.h"
#include "station/estacao/EstadoEstacao.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace desossa::station::confirmacao::sql {

namespace {

using Parametros = std::initializer_list<std::pair<const char*, db::Value>>;

// Returns the query bound but not opened, which is what lets sqlConsulta hand its statement to a
// caller that runs it later. Each pair's name must equal a :NAME marker in the text; a marker used
// several times is bound once.
db::Query comValores(const char* texto, Parametros parametros) {
    db::Query q(QString::fromUtf8(texto));
    for (const auto& [nome, valor] : parametros)
        q.bind(QString::fromLatin1(nome), valor);
    return q;
}

db::Query aberta(const char* texto, Parametros parametros) {
    db::Query q = comValores(texto, parametros);
    q.open();
    return q;
}

// No row and a null first field give the same null, so a statement used as an existence check must
// select something that cannot be null, such as the constant 1 or a column matched by its join.
db::Value valor(const char* texto, Parametros parametros) {
    const db::Query q = aberta(texto, parametros);
    return q.eof() ? db::Value() : q.field(0);
}

// Ids and codes held as double reach the server as whole numbers. llround rounds halves away from
// zero, so 41.9999 becomes 42 and 2.5 becomes 3.
db::Value inteiro(double v) {
    return db::Value(qint64(std::llround(v)));
}

// Null has to stay null: sqlConsulta reads a null ID_FAMILIA or ID_LOTE_ENTRADA as "no
// restriction", and a 0 in its place would search for a family or lot numbered 0.
db::Value inteiro(const db::Value& v) {
    return v.isNull() ? v : inteiro(v.asFloat());
}

} // namespace

// Two order sources meet here: the receptions are looked up with the order item in dados.ordem,
// while SITUACAO belongs to the production table of the list row, hence the separate
// ID_TABELA_PCP_LISTA. The product code must match at most one PRODUTO row, because PR is also
// read through scalar subqueries, which fail on a second row.
db::Query sqlConsulta(const EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                      const QString& produto, std::optional<FormaEntrada> forma) {
    // Only the reader modes tie the shipped-quarter test to the lot of the label. In other modes,
    // with no mode selected or with no label row, ID_LOTE_ENTRADA is bound null and any shipped
    // lot of that slaughter record, side and piece type makes EXPEDIDO true.
    const bool leitor = forma == FormaEntrada::Leitor || forma == FormaEntrada::LeitorBalanca;
    // The answer is one row whatever is found: RECEPCOES aggregates without GROUP BY, so it yields
    // a row even for an order item with no reception, and the other columns are scalar expressions
    // over it. A GROUP BY or a plain join added to the outer select would break this, and
    // lerConsulta does not test for an empty result. The left join to PR keeps the receptions
    // listed when the product code is unknown.
    return comValores(
        R"(
WITH PR AS (SELECT P.SEQUENCIAL_PRODUTO, P.CODIGO_MATERIAL, P.PESO_BRUTO
              FROM KORVO_VEN.PRODUTO P WHERE P.CODIGO_PRODUTO = trim(:PRODUTO)),
RECEPCOES AS (
SELECT string_agg(DISTINCT OP.ID_RECEPCAO_PRODUTO::text, ', ') RECEPCOES,
       bool_or(EXISTS (SELECT 1 FROM KORVO_VEN.ITEM_RECEPCAO_MATERIAL IRM
                        WHERE IRM.ID_RECEPCAO_PRODUTO = OP.ID_RECEPCAO_PRODUTO
                          AND IRM.CODIGO_MATERIAL = PR.CODIGO_MATERIAL)
               OR EXISTS (SELECT 1 FROM KORVO_VEN.ITEM_RECEPCAO_PRODUTO IRP
                           WHERE IRP.ID_RECEPCAO_PRODUTO = OP.ID_RECEPCAO_PRODUTO
                             AND IRP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO)) RECEBIDO
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  LEFT JOIN PR ON true
 WHERE OP.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
   AND T.ID_TABELA_PCP = :ID_TABELA_PCP
   AND OP.ID_RECEPCAO_PRODUTO IS NOT NULL)
SELECT R.RECEPCOES, R.RECEBIDO,
       (SELECT T.SITUACAO FROM KORVO_PCP.TABELA_PCP T WHERE T.ID_TABELA_PCP = :ID_TABELA_PCP_LISTA) SITUACAO,
       coalesce((SELECT PR.PESO_BRUTO FROM PR), 0) PESO_BRUTO,
       coalesce((SELECT PR.SEQUENCIAL_PRODUTO FROM PR), 0) SEQUENCIAL_PRODUTO,
       CAST(:ID_FAMILIA AS bigint) IS NULL OR EXISTS (
           SELECT 1 FROM KORVO_VEN.PRODUTO P
            WHERE P.CODIGO_PRODUTO = :CODIGO_PRODUTO
              AND P.CODIGO_MATERIAL IN (SELECT FMP.CODIGO_MATERIAL FROM KORVO_PCP.FAMILIA_MATERIA_PRIMA FMP
                                         WHERE FMP.ID_FAMILIA = :ID_FAMILIA)) PERTENCE_FAMILIA,
       NOT EXISTS (SELECT 1
                     FROM KORVO_PEC.QUARTEIO Q
                     JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_QUARTEIO = Q.ID_QUARTEIO
                    WHERE Q.ID_REGISTRO_ABATE IS NOT NULL AND LE.NUMERO_CAIXA = :NUMERO_CAIXA) SEM_QUARTEIO_ABATE,
       CAST(:ID_REGISTRO_ABATE AS bigint) <> 0 AND EXISTS (
           SELECT 1
             FROM KORVO_PEC.QUARTEIO Q
             JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_QUARTEIO = Q.ID_QUARTEIO
             JOIN KORVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO
            WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.BANDA = :BANDA AND Q.TIPO_PECA = :TIPO_PECA
              AND Q.DATA_ESTORNO IS NULL AND Q.USUARIO_ESTORNO IS NULL
              AND LE.EXPEDIDO = 1 AND coalesce(LE.CANCELADO, 0) = 0 AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
              AND (CAST(:ID_LOTE_ENTRADA AS bigint) IS NULL OR LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA)) EXPEDIDO,
       (SELECT lpad(RA.SEQUENCIA_ABATE::text, 4, '0')
          FROM KORVO_PEC.REGISTRO_ABATE RA WHERE RA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE) LOTE_ETIQUETA,
       (SELECT LA.DIA
          FROM KORVO_PEC.REGISTRO_ABATE RA
          JOIN KORVO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE
         WHERE RA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE) DIA
  FROM RECEPCOES R)",
        {{"PRODUTO", produto},
         {"ID_ORDEM_PRODUCAO", dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"))},
         {"ID_TABELA_PCP", dados.ordem.campo(QStringLiteral("ID_TABELA_PCP"))},
         {"ID_TABELA_PCP_LISTA", lista.item.campo(QStringLiteral("ID_TABELA_PCP"))},
         {"ID_FAMILIA", inteiro(lista.item.campo(QStringLiteral("ID_FAMILIA")))},
         {"CODIGO_PRODUTO", produto.trimmed()},
         {"NUMERO_CAIXA", estado.loteEntrada.campo(QStringLiteral("NUMERO_CAIXA")).asString()},
         {"ID_REGISTRO_ABATE", inteiro(estado.id_registro_abate)},
         {"BANDA", estado.banda},
         {"TIPO_PECA", estado.tipo_peca},
         {"CODIGO_EMPRESA", inteiro(dados.codigoEmpresa)},
         {"ID_LOTE_ENTRADA", inteiro(leitor && !estado.loteEntrada.vazio()
                                         ? estado.loteEntrada.campo(QStringLiteral("ID_LOTE_ENTRADA"))
                                         : db::Value())}});
}

// The query must be open and on its row. Columns are found by name, so their order in the
// statement may change, but an alias renamed there must be renamed here too.
Consulta lerConsulta(const db::Query& q) {
    Consulta c;
    c.recepcoes = q.field(QStringLiteral("RECEPCOES")).asString();
    // One reception is enough: with receptions 10 and 11 and the product only in 11, bool_or gives
    // true.
    c.recebido = q.field(QStringLiteral("RECEBIDO")).asBoolean();
    c.situacao = q.field(QStringLiteral("SITUACAO")).asString();
    c.pertenceFamilia = q.field(QStringLiteral("PERTENCE_FAMILIA")).asBoolean();
    c.pesoBruto = q.field(QStringLiteral("PESO_BRUTO")).asFloat();
    c.sequencialProduto = q.field(QStringLiteral("SEQUENCIAL_PRODUTO"));
    c.semQuarteioAbate = q.field(QStringLiteral("SEM_QUARTEIO_ABATE")).asBoolean();
    c.quarteioExpedido = q.field(QStringLiteral("EXPEDIDO")).asBoolean();
    // The sequence arrives as text padded to four digits, 37 as "0037". Without a matching
    // slaughter record this value and DIA are both null.
    c.loteEtiqueta.definir(QStringLiteral("LOTE_ETIQUETA"), q.field(QStringLiteral("LOTE_ETIQUETA")));
    c.loteEtiqueta.definir(QStringLiteral("DIA"), q.field(QStringLiteral("DIA")));
    return c;
}

Consulta consulta(const EstadoEstacao& estado, const ContextoLista& lista, const DadosEstacao& dados,
                  const QString& produto, std::optional<FormaEntrada> forma) {
    db::Query q = sqlConsulta(estado, lista, dados, produto, forma);
    q.open();
    return lerConsulta(q);
}

void gravarLog(const LogPesagem& log) {
    db::Query q(entries::sqlGravaLog());
    entries::gravaLogPesagem(q, log.idPesagem, log.data, log.usuario, log.descricao, 1, log.idOrdemProducao);
}

// The search goes through box numbers, not through the quarter's own lot: the quarters give a set
// of NUMERO_CAIXA, and any lot carrying one of them qualifies if it is neither shipped nor
// cancelled. A null EXPEDIDO or CANCELADO counts as 0.
Registro registroQuarteio(const db::Value& idRegistroAbate, int tipoPeca, int banda,
                          const QString& numeroCaixa) {
    // The second half of the UNION ignores the slaughter record and side, since a quarter without
    // piece type is matched by its label alone. ORDER BY with LIMIT 1 makes the choice repeatable:
    // of lots 70 and 85, lot 70 is returned.
    return Registro::daLinhaAtual(aberta(R"(
SELECT S.NUMERO_CAIXA CODBARRA, S.ID_LOTE_ENTRADA /*PRG #5107*/
  FROM KORVO_PCP.LOTE_ENTRADA S
 WHERE coalesce(S.EXPEDIDO, 0) = 0 AND coalesce(S.CANCELADO, 0) = 0
   AND S.NUMERO_CAIXA IN (SELECT LE.NUMERO_CAIXA
                            FROM KORVO_PEC.QUARTEIO Q
                            JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_QUARTEIO = Q.ID_QUARTEIO
                           WHERE Q.DATA_ESTORNO IS NULL AND Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
                             AND Q.TIPO_PECA = :TIPO_PECA AND Q.BANDA = :BANDA
                          UNION
                          SELECT LE.NUMERO_CAIXA
                            FROM KORVO_PEC.QUARTEIO Q
                            JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_QUARTEIO = Q.ID_QUARTEIO
                           WHERE Q.DATA_ESTORNO IS NULL AND Q.TIPO_PECA IS NULL AND LE.NUMERO_CAIXA = :NUMERO_CAIXA)
 ORDER BY S.ID_LOTE_ENTRADA
 LIMIT 1)",
                                         {{"ID_REGISTRO_ABATE", inteiro(idRegistroAbate)},
                                          {"TIPO_PECA", tipoPeca},
                                          {"BANDA", banda},
                                          {"NUMERO_CAIXA", numeroCaixa}}));
}

// One and the same lot parameter must satisfy all conditions. A user listed under parameter 5 and
// a species listed only under parameter 6 do not add up to a permission.
bool lotePermitido(const db::Value& codigoEmpresa, const db::Value& idEspecie, double idParametroLote,
                   const QString& usuario, const db::Value& idFamilia) {
    // The family counts only when the largest UTILIZA_RENDIMENTO is 1; an empty configuration
    // table or a null gives 0 and skips the test. With yield control on, a null family matches
    // nothing and the answer is no.
    return !valor(R"(
SELECT 1
  FROM KORVO_PCP.PARAMETRO_LOTE PL
 WHERE PL.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND (:ID_PARAMETRO_LOTE = 0 OR PL.ID_PARAMETRO_LOTE = :ID_PARAMETRO_LOTE)
   AND EXISTS (SELECT 1 FROM KORVO_PCP.PARAMETRO_LOTE_USUARIO U
                WHERE U.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND U.USUARIO LIKE :USUARIO)
   AND EXISTS (SELECT 1 FROM KORVO_PCP.PARAMETRO_LOTE_ESPECIE E
                WHERE E.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND E.ID_ESPECIE_GADO = :ID_ESPECIE_GADO)
   AND (coalesce((SELECT max(C.UTILIZA_RENDIMENTO) FROM KORVO.CONFIG_KORVO C), 0) <> 1
        OR EXISTS (SELECT 1 FROM KORVO_PCP.FAMILIA_LOTE F
                    WHERE F.ID_PARAMETRO_LOTE = PL.ID_PARAMETRO_LOTE AND F.ID_FAMILIA = :ID_FAMILIA))
 LIMIT 1)",
                  {{"CODIGO_EMPRESA", inteiro(codigoEmpresa)},
                   {"ID_PARAMETRO_LOTE", inteiro(idParametroLote)},
                   {"USUARIO", usuario},
                   {"ID_ESPECIE_GADO", inteiro(idEspecie)},
                   {"ID_FAMILIA", inteiro(idFamilia)}})
                .isNull();
}

bool parametroRendimento(int tipoPeca, const QString& codigoProduto) {
    // The path runs from product code to material to family. Piece type 9 is looked up as 2, other
    // types as themselves, and the code is trimmed first, so " 1024 " finds 1024.
    return !valor(R"(
SELECT 1
  FROM KORVO_PCP.FAMILIA_MATERIA_PRIMA FMP
  JOIN KORVO_PCP.FAMILIA F ON F.ID_FAMILIA = FMP.ID_FAMILIA
  JOIN KORVO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = FMP.CODIGO_MATERIAL
 WHERE F.REFERENCIA_RASTREABILIDADE = :TIPO_PECA AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
 LIMIT 1)",
                  {{"TIPO_PECA", tipoPeca == 9 ? 2 : tipoPeca}, {"CODIGO_PRODUTO", codigoProduto.trimmed()}})
                .isNull();
}

// A null family matches no row and gives false, the opposite of PERTENCE_FAMILIA in sqlConsulta,
// where no family means the product passes. A caller with an optional family has to decide that
// case before calling.
bool familiaPermite(const db::Value& idFamilia, const QString& codigoProduto) {
    return !valor(R"(
SELECT FMP.CODIGO_MATERIAL
  FROM KORVO_PCP.FAMILIA_MATERIA_PRIMA FMP
  JOIN KORVO_VEN.PRODUTO P ON P.CODIGO_MATERIAL = FMP.CODIGO_MATERIAL
 WHERE FMP.ID_FAMILIA = :ID_FAMILIA AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
 LIMIT 1)",
                  {{"ID_FAMILIA", inteiro(idFamilia)}, {"CODIGO_PRODUTO", codigoProduto.trimmed()}})
                .isNull();
}

// A drawn value is used up even if the transaction is rolled back, so gaps in the ids are normal
// and each call gives a different id.
db::Value novoIdPesagem() {
    return valor("SELECT nextval('korvo_pec.sq_pesagem_desossa')", {});
}

} // namespace desossa::station::confirmacao::sql
