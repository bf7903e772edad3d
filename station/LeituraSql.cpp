/*
 * Database reads behind a label reading: they find the entry lot, its quarter and slaughter
 * record, what the order's destinations demand, and the order items that may take the piece. Each
 * function sends a single SQL statement through aberta, and linha and valor cut the result down to
 * one row or one value. Nothing is kept between calls; a key found by one read, such as
 * ID_LOTE_ENTRADA from loteEntrada, is what later ones take as argument. An absent row is reported
 * through the return value, so the caller decides whether it blocks the piece. desmontarPallet
 * differs in that it is called for its effect on the server, not for a result.
 */
#include "station/LeituraSql.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace desossa::station::sql {

namespace {

using Parametros = std::initializer_list<std::pair<const char*, db::Value>>;

// Binds by name, so a parameter that occurs several times in the text, like ID_LOTE_ENTRADA in
// registroAbate, is given once in the list. The names in the list must match those after the
// colons in the SQL.
db::Query aberta(const char* texto, Parametros parametros)
{
    // The text is taken as UTF-8 because a statement may carry accented literals that reach the
    // screen, such as 'Matéria-Prima' in materiasPrimasAtivas; the parameter names are plain
    // ASCII.
    db::Query q(QString::fromUtf8(texto));
    for (const auto& [nome, valor] : parametros)
        q.bind(QString::fromLatin1(nome), valor);
    q.open();
    return q;
}

// Takes only the row the query stands on after opening. Where several rows could match, the choice
// therefore has to be made in the SQL, by ORDER BY and LIMIT 1.
Registro linha(const char* texto, Parametros parametros)
{
    return Registro::daLinhaAtual(aberta(texto, parametros));
}

// A missing row and a null column both come back as null. The existence checks below select the
// constant 1 for that reason: with it, null can only mean that no row matched.
db::Value valor(const char* texto, Parametros parametros)
{
    const db::Query q = aberta(texto, parametros);
    return q.eof() ? db::Value() : q.field(0);
}

// A key that may arrive as a decimal (numeric columns, real fields) bound as a whole number.
db::Value inteiro(const db::Value& v)
{
    // Null must stay null: in SQL an equality with null matches no row, whereas a converted 0
    // would be searched for as a real key.
    if (v.isNull())
        return v;
    // Rounds instead of truncating, so a key that a floating-point step turned into 1233.9999 is
    // still bound as 1234.
    return db::Value(qint64(std::llround(v.asFloat())));
}

} // namespace

// For keys held as double, which have no null state: 0 is bound as the key 0, not as null. Use
// inteiro when the key may be absent.
db::Value chave(double id)
{
    return db::Value(qint64(std::llround(id)));
}

// Finds where the box number sits inside a barcode of the given length. The layout is usable only
// if a NUMERO_CAIXA item exists; the factory digits are an optional extra.
LayoutCodigoBarras layoutCodigoBarras(int tamanho, bool imprimeEmpresa)
{
    const db::Query q = aberta(R"(
SELECT I.COLUNA_RELACIONADA, I.POSICAO, I.QTD_DIGITOS
  FROM KORVO_PCP.PARAMETRO_CODIGO_BARRAS P
  JOIN KORVO_PCP.ITEM_PARAMETRO_CODIGO_BARRAS I ON I.ID_PARAMETRO_CODIGO_BARRAS = P.ID_PARAMETRO_CODIGO_BARRAS
 WHERE P.CAMPO_CHAVE = :TAMANHO
   AND I.COLUNA_RELACIONADA IN ('NUMERO_CAIXA', 'CODIGO_FABRICA')
 ORDER BY I.ID_ITEM_PARAMETRO_CODIGO_BARRAS)",
                               {{"TAMANHO", tamanho}});
    LayoutCodigoBarras layout;
    // These flags make the first item of each column win, in order of item id. With two
    // NUMERO_CAIXA items at positions 3 and 8, the one with the lower id sets the layout and the
    // other is skipped.
    bool numero = false;
    bool fabrica = false;
    for (int r = 0; r < q.rowCount(); ++r) {
        // Trimmed and upper-cased before the comparison, so padding from a fixed-width column does
        // not hide a match.
        const QString coluna = q.value(r, 0).asString().trimmed().toUpper();
        if (coluna == QLatin1String("NUMERO_CAIXA") && !numero) {
            numero = true;
            layout.posicao = int(q.value(r, 1).asInteger());
            layout.digitos = int(q.value(r, 2).asInteger());
        } else if (coluna == QLatin1String("CODIGO_FABRICA") && !fabrica) {
            // Marked as seen even when the company is not printed; in that case digitosFabrica
            // just keeps its default.
            fabrica = true;
            if (imprimeEmpresa)
                layout.digitosFabrica = int(q.value(r, 2).asInteger());
        }
    }
    // Drops what was gathered so far: a CODIGO_FABRICA item alone may already have filled
    // digitosFabrica, and a layout with factory digits but no box number must not reach the
    // caller.
    if (!numero)
        return {};
    return layout;
}

// Picks the lot that a box number stands for now. The same number can occur on several lots, so
// cancelled, shipped and order-bound ones are left out and the highest id wins: of lots 10 and 12,
// with 12 cancelled, lot 10 is returned. A blocked lot is still returned, with BLOQUEADO set, so
// the caller has to test it. The store join limits the search to the company; a null flag counts
// as 0.
Registro loteEntrada(const QString& numeroCaixa, const db::Value& codigoEmpresa)
{
    return linha(R"(
SELECT LE.ID_LOTE_ENTRADA, LE.NUMERO_CAIXA, LE.SEQUENCIAL_PRODUTO, LE.QUANTIDADE, LE.PESO, LE.DATA_VALIDADE,
       LE.DATA_ABATE, coalesce(LE.BLOQUEADO, 0) BLOQUEADO, LE.CODIGO_ALMOXARIFADO, LE.ID_ENDERECO_ALMOXARIFADO,
       LE.CODIGO_SIF, LE.ESPECIE_MOVIMENTO, LE.TIPO_MOVIMENTO, LE.LIBERADO, coalesce(LE.ID_RASTREIO_ORIGEM, 0) ID_RASTREIO_ORIGEM,
       LE.ID_ITEM_TABELA_PCP, LE.ID_ITEM_RECEPCAO_PRODUTO, IRP.ID_RECEPCAO_PRODUTO, LE.ID_PALLET, LE.ID_GANCHEIRA,
       LE.ID_PARAMETRO_LOTE, LE.ID_QUARTEIO, P.CODIGO_PRODUTO, P.DESCRICAO DESC_PRODUTO, P.FORMA_MOVIMENTACAO,
       P.MOVIMENTACAO_PRODUCAO, P.TIPO_CLASSIFICACAO, coalesce(P.APURACAO_QUANTIDADE_EXPEDIDA, 0) APURACAO_QUANTIDADE_EXPEDIDA,
       coalesce(PA.DESMONTAR_AUTOMATICO, 0) DESMONTAR_AUTOMATICO,
       CASE WHEN IRP.SEQUENCIAL_PRODUTO_ORIGEM IS NOT NULL THEN 1 ELSE 0 END PRODUTO_COMPOSTO
  FROM KORVO_PCP.LOTE_ENTRADA LE
  JOIN KORVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
  LEFT JOIN KORVO_PCP.PALLET PA ON PA.ID_PALLET = LE.ID_PALLET
  LEFT JOIN KORVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO
 WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA
   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND coalesce(LE.CANCELADO, 0) = 0
   AND coalesce(LE.EXPEDIDO, 0) = 0
   AND LE.ID_ITEM_PEDIDO_LOTE IS NULL
 ORDER BY LE.ID_LOTE_ENTRADA DESC
 LIMIT 1)",
                 {{"NUMERO_CAIXA", numeroCaixa}, {"CODIGO_EMPRESA", inteiro(codigoEmpresa)}});
}

// Searches more widely than loteEntrada: company, cancellation and shipment are not tested, so a
// label whose lot has already left stock still leads to its GANCHEIRA. Lots without one are
// skipped, even when they are newer.
db::Value gancheiraDaEtiqueta(const QString& numeroCaixa)
{
    return valor(R"(
SELECT LE.ID_GANCHEIRA FROM KORVO_PCP.LOTE_ENTRADA LE
 WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA AND LE.ID_GANCHEIRA IS NOT NULL
 ORDER BY LE.ID_LOTE_ENTRADA DESC LIMIT 1)",
                 {{"NUMERO_CAIXA", numeroCaixa}});
}

// Null SIF, unknown order and an order without its TABELA_PCP row are not told apart here; the
// join is an inner one.
QString sifDaOrdem(const db::Value& idOrdemProducao)
{
    return valor(R"(
SELECT OP.SIF FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
 WHERE OP.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO)",
                 {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}})
        .asString();
}

// A lot can be blocked several times; the latest block gives the messages, and the history id
// settles two blocks with the same date.
Registro historicoBloqueio(const db::Value& idLoteEntrada)
{
    return linha(R"(
SELECT H.MENSAGEM_ERRO, H.MENSAGEM_ERRO_PALLET FROM KORVO_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA H
 WHERE H.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
 ORDER BY H.DATA_BLOQUEIO DESC, H.ID_HISTORICO_BLOQUEIO DESC LIMIT 1)",
                 {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}});
}

// The lot id is the sole condition, so a single weighing row is enough to count the lot as used. A
// null id matches nothing and gives false.
bool loteConsumido(const db::Value& idLoteEntrada)
{
    return !valor("SELECT 1 FROM KORVO_PEC.PESAGEM_DESOSSA WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA LIMIT 1",
                  {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}})
                .isNull();
}

// The check covers one order item only; the same label under another order is not found. Both the
// code as given and the label are compared, because either form may be the one stored.
bool etiquetaRastreadaConsumida(const db::Value& idOrdemProducao, const QString& codigo, const QString& etiqueta)
{
    return !valor(R"(
SELECT 1 FROM KORVO_PEC.PESAGEM_DESOSSA
 WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO AND ETIQUETA_RASTREABILIDADE IN (:CODIGO, :ETIQUETA)
 LIMIT 1)",
                  {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}, {"CODIGO", codigo}, {"ETIQUETA", etiqueta}})
                .isNull();
}

// The left joins keep the lot's row when it has no quarter or lot parameter. ID_CARCACA_PESAGEM is
// then 0 and BANDA null, which tells a plain box from a quarter label.
Registro etiquetaQuarteio(const db::Value& idLoteEntrada)
{
    return linha(R"(
SELECT LE.ID_LOTE_ENTRADA, coalesce(Q.ID_CARCACA_PESAGEM, 0) ID_CARCACA_PESAGEM, Q.BANDA,
       coalesce(PL.SOBRA_PRODUCAO, 0) SOBRA_PRODUCAO
  FROM KORVO_PCP.LOTE_ENTRADA LE
  LEFT JOIN KORVO_PEC.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO
  LEFT JOIN KORVO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = LE.ID_PARAMETRO_LOTE
 WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA)",
                 {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}});
}

// Follows the lot back to its reception through the tracked item, with inner joins throughout. A
// lot without ID_RASTREIO_ORIGEM therefore gives null rather than a default type.
db::Value tipoRecepcao(const db::Value& idLoteEntrada)
{
    return valor(R"(
SELECT RP.TIPO_RECEPCAO
  FROM KORVO_PCP.LOTE_ENTRADA LE
  JOIN KORVO_VEN.RECEPCAO_ITEM_RASTREADO RIR ON RIR.ID_RECEPCAO_ITEM_RASTREADO = LE.ID_RASTREIO_ORIGEM
  JOIN KORVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = RIR.ID_ITEM_RECEPCAO_PRODUTO
  JOIN KORVO_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = IRP.ID_RECEPCAO_PRODUTO
 WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA)",
                 {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}});
}

// Reaches the slaughter record by two routes and prefers the lot's own quarter over the carcass
// id. If the quarter names record 50 and the carcass id belongs to record 60, record 50 is
// returned. When the lot has no quarter, or its quarter no record, the carcass id decides.
Registro registroAbate(double idCarcacaPesagem, const db::Value& idLoteEntrada, const QString& letraBanda)
{
    // ID_DESTINO_PROCEDENCIA takes the first origin that is not null: the lot's own, then the
    // final one of the side, then the slaughter lot's, then the reception's. Side letter B reads
    // PROCEDENCIA_FINAL_B and other letters read PROCEDENCIA_FINAL. LOTE_ETIQUETA pads the
    // sequence with zeros, so 37 becomes 0037.
    return linha(R"(
WITH ALVO AS (
    SELECT Q.ID_REGISTRO_ABATE, 1 PRIORIDADE
      FROM KORVO_PCP.LOTE_ENTRADA L JOIN KORVO_PEC.QUARTEIO Q ON Q.ID_QUARTEIO = L.ID_QUARTEIO
     WHERE L.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
    UNION ALL
    SELECT R.ID_REGISTRO_ABATE, 2 FROM KORVO_PEC.REGISTRO_ABATE R WHERE R.ID_CARCACA_PESAGEM = :ID_CARCACA_PESAGEM)
SELECT RA.*, lpad(RA.SEQUENCIA_ABATE::text, 4, '0') LOTE_ETIQUETA, LA.DIA, LA.NUMERO_LOTE, LA.SEQUENCIA,
       coalesce(I.IDADE_MINIMA, 0) IDADE_MINIMA, coalesce(I.IDADE_MAXIMA, 0) IDADE_MAXIMA,
       coalesce(LE.PROCEDENCIA,
                CASE WHEN CAST(:BANDA AS varchar) = 'B' THEN RA.PROCEDENCIA_FINAL_B ELSE RA.PROCEDENCIA_FINAL END,
                LA.ID_DESTINO_ABATE, RP.ID_DESTINO_ABATE) ID_DESTINO_PROCEDENCIA
  FROM ALVO
  JOIN KORVO_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = ALVO.ID_REGISTRO_ABATE
  LEFT JOIN KORVO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE
  LEFT JOIN KORVO_PEC.IDADE I ON I.ID_IDADE = RA.ID_IDADE
  LEFT JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
  LEFT JOIN KORVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = LE.ID_ITEM_RECEPCAO_PRODUTO
  LEFT JOIN KORVO_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = IRP.ID_RECEPCAO_PRODUTO
 ORDER BY ALVO.PRIORIDADE
 LIMIT 1)",
                 {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)},
                  {"ID_CARCACA_PESAGEM", chave(idCarcacaPesagem)},
                  {"BANDA", letraBanda}});
}

// A null or blank classification is reported as 'AA', so callers need no separate test for an
// empty one. Both ages are 0 when the record has no age row, which looks the same as a stored 0.
Registro registroAbatePorId(qint64 idRegistroAbate)
{
    return linha(R"(
SELECT RA.ID_REGISTRO_ABATE, RA.ID_CARCACA_PESAGEM, RA.ID_ENDERECO_ALMOXARIFADO, RA.DATA_ABATE, RA.ID_ESPECIE,
       RA.ID_TIPIFICACAO, RA.ID_QUALIDADE, coalesce(nullif(trim(RA.RESULTADO_CLASSIFICACAO), ''), 'AA') RESULTADO_CLASSIFICACAO,
       coalesce(I.IDADE_MINIMA, 0) IDADE_MINIMA, coalesce(I.IDADE_MAXIMA, 0) IDADE_MAXIMA
  FROM KORVO_PEC.REGISTRO_ABATE RA
  LEFT JOIN KORVO_PEC.IDADE I ON I.ID_IDADE = RA.ID_IDADE
 WHERE RA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)",
                 {{"ID_REGISTRO_ABATE", idRegistroAbate}});
}

// The carcass id written on the quarter has precedence over the one of its slaughter record. The
// inner joins leave no row for a lot without a quarter or a quarter without a record.
Registro registroDoQuarteio(const db::Value& idLoteEntrada)
{
    return linha(R"(
SELECT Q.ID_REGISTRO_ABATE, coalesce(Q.ID_CARCACA_PESAGEM, RA.ID_CARCACA_PESAGEM) ID_CARCACA_PESAGEM
  FROM KORVO_PCP.LOTE_ENTRADA LE
  JOIN KORVO_PEC.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO
  JOIN KORVO_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE
 WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA)",
                 {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}});
}

// A record that has no slaughter lot still gives its DATA_ABATE, with the lot columns null.
// ID_LOTE_ABATE is the key that desclassificacaoLote and ordemDoLoteAbate expect.
Registro loteAbateDoRegistro(qint64 idRegistroAbate)
{
    return linha(R"(
SELECT RA.DATA_ABATE, RA.ID_LOTE_ABATE, LA.NUMERO_LOTE, LA.SEQUENCIA
  FROM KORVO_PEC.REGISTRO_ABATE RA
  LEFT JOIN KORVO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE
 WHERE RA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)",
                 {{"ID_REGISTRO_ABATE", idRegistroAbate}});
}

// The record has one flag column per side and piece type, and a column name cannot be a bound
// parameter, so the CASE picks the column from a key: letter B and type 2 make "B2". A type
// outside 1 to 3, as in "A9", meets no branch and yields null.
bool pecaJaLida(qint64 idRegistroAbate, const QString& letraBanda, int tipoPeca)
{
    return valor(R"(
SELECT CASE CAST(:CHAVE AS varchar) WHEN 'A1' THEN A1 WHEN 'A2' THEN A2 WHEN 'A3' THEN A3
                                    WHEN 'B1' THEN B1 WHEN 'B2' THEN B2 WHEN 'B3' THEN B3 END
  FROM KORVO_PEC.REGISTRO_ABATE WHERE ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)",
                 {{"CHAVE", letraBanda + QString::number(tipoPeca)}, {"ID_REGISTRO_ABATE", idRegistroAbate}})
               .asInteger() == 1;
}

// Unites two ways to the quarter's box: by record, piece type and side, or by the box number
// itself when the quarter has no piece type. The second way does not look at record or side. The
// highest lot id wins across both: with lot 100 from the first and lot 120 from the second, the
// number of lot 120 is returned.
db::Value loteDoQuarteio(const db::Value& idRegistroAbate, int tipoPeca, int banda, const QString& codigo,
                         const db::Value& codigoEmpresa)
{
    return valor(R"(
SELECT X.NUMERO_CAIXA FROM (
    SELECT LE.NUMERO_CAIXA, LE.ID_LOTE_ENTRADA
      FROM KORVO_PEC.QUARTEIO Q
      JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_QUARTEIO = Q.ID_QUARTEIO
      JOIN KORVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO
     WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.TIPO_PECA = :TIPO_PECA AND Q.BANDA = :BANDA
       AND Q.DATA_ESTORNO IS NULL AND coalesce(LE.CANCELADO, 0) = 0 AND coalesce(LE.EXPEDIDO, 0) = 0
       AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
    UNION ALL
    SELECT LE.NUMERO_CAIXA, LE.ID_LOTE_ENTRADA
      FROM KORVO_PCP.LOTE_ENTRADA LE
      JOIN KORVO_PEC.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO
      JOIN KORVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO
     WHERE LE.NUMERO_CAIXA = :CODIGO AND Q.TIPO_PECA IS NULL AND Q.DATA_ESTORNO IS NULL
       AND coalesce(LE.CANCELADO, 0) = 0 AND coalesce(LE.EXPEDIDO, 0) = 0 AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA) X
 ORDER BY X.ID_LOTE_ENTRADA DESC LIMIT 1)",
                 {{"ID_REGISTRO_ABATE", idRegistroAbate},
                  {"TIPO_PECA", tipoPeca},
                  {"BANDA", banda},
                  {"CODIGO", codigo},
                  {"CODIGO_EMPRESA", inteiro(codigoEmpresa)}});
}

// The first half matches like loteDoQuarteio, but the second accepts the box number only for a lot
// with no quarter at all, not for one whose quarter lacks a piece type. Keep the two conditions
// apart when changing either function.
Registro buscaProdutoQuarteio(const db::Value& idRegistroAbate, int banda, int tipoPeca, const QString& codigo,
                              const db::Value& codigoEmpresa)
{
    return linha(R"(
SELECT X.CODIGO_PRODUTO, X.ID_LOTE_ENTRADA FROM (
    SELECT P.CODIGO_PRODUTO, LE.ID_LOTE_ENTRADA
      FROM KORVO_PEC.QUARTEIO Q
      JOIN KORVO_PCP.LOTE_ENTRADA LE ON LE.ID_QUARTEIO = Q.ID_QUARTEIO
      JOIN KORVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO
      JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
     WHERE Q.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE AND Q.BANDA = :BANDA AND Q.TIPO_PECA = :TIPO_PECA
       AND Q.DATA_ESTORNO IS NULL AND coalesce(LE.CANCELADO, 0) = 0 AND coalesce(LE.EXPEDIDO, 0) = 0
       AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
    UNION ALL
    SELECT P.CODIGO_PRODUTO, LE.ID_LOTE_ENTRADA
      FROM KORVO_PCP.LOTE_ENTRADA LE
      JOIN KORVO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = LE.CODIGO_ALMOXARIFADO
      JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = LE.SEQUENCIAL_PRODUTO
     WHERE LE.NUMERO_CAIXA = :CODIGO AND LE.ID_QUARTEIO IS NULL AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
       AND coalesce(LE.CANCELADO, 0) = 0 AND coalesce(LE.EXPEDIDO, 0) = 0) X
 LIMIT 1)",
                 {{"ID_REGISTRO_ABATE", idRegistroAbate},
                  {"BANDA", banda},
                  {"TIPO_PECA", tipoPeca},
                  {"CODIGO", codigo},
                  {"CODIGO_EMPRESA", inteiro(codigoEmpresa)}});
}

// Folds the order's destinations into a single row holding their combined demands. As an aggregate
// without GROUP BY it returns a row even for an order without destinations; then the minimums are
// 0, the maximums 99 and plain columns such as ATIVO null.
Registro verificaDestino(const db::Value& idOrdemProducao)
{
    // Lower limits take max and upper limits take min, which leaves the range common to the
    // destinations: pH 5.4 to 5.9 and 5.5 to 6.0 give 5.5 to 5.9. A destination without the demand
    // adds 0 and 99 and so narrows nothing. Ranges that do not overlap end with the minimum above
    // the maximum, for instance months 36 to 30, and no value fits. MODELO_RASTREABILIDADE is
    // ranked S over B over N.
    return linha(R"(
SELECT coalesce(max(D.DATA_ABATE), 0) DATA_ABATE, max(D.PH) PH, max(D.TEMPO_MATURACAO) TEMPO_MATURACAO,
       max(D.CLASSIFICADO_ABATE) CLASSIFICADO_ABATE, max(D.IMPRIME_ETIQUETA) IMPRIME_ETIQUETA,
       max(D.DATA_ABATE_OP) DATA_ABATE_OP, max(D.LAYOUT) LAYOUT, max(D.QTDE_TEMPO_MATURACAO) QTDE_TEMPO_MATURACAO,
       max(CASE D.MODELO_RASTREABILIDADE WHEN 'S' THEN 3 WHEN 'B' THEN 2 WHEN 'N' THEN 1 END) MODELO_RASTREABILIDADE,
       max(D.EXIGENCIA_CRONOLOGIA) EXIGENCIA_CRONOLOGIA,
       coalesce(max(CASE WHEN D.EXIGENCIA_CRONOLOGIA = 1 THEN coalesce(D.MES_MININO_CRONOLOGIA, 0) ELSE 0 END), 0)
           MES_MININO_CRONOLOGIA,
       coalesce(min(CASE WHEN D.EXIGENCIA_CRONOLOGIA = 1 THEN coalesce(D.MES_MAXIMO_CRONOLOGIA, 99) ELSE 99 END), 99)
           MES_MAXIMO_CRONOLOGIA,
       coalesce(max(CASE WHEN D.PH = 1 THEN coalesce(D.MINIMO_PH_MATURADO, 0) ELSE 0 END), 0) MINIMO_PH_MATURADO,
       coalesce(min(CASE WHEN D.PH = 1 THEN coalesce(D.MAXIMO_PH_MATURADO, 99) ELSE 99 END), 99) MAXIMO_PH_MATURADO,
       coalesce(max(CASE WHEN D.PH = 1 THEN coalesce(D.MINIMO_PH, 0) ELSE 0 END), 0) MINIMO_PH,
       coalesce(min(CASE WHEN D.PH = 1 THEN coalesce(D.MAXIMO_PH, 99) ELSE 99 END), 99) MAXIMO_PH,
       max(D.ATIVO) ATIVO, coalesce(max(O.ORDEM_EXPORTACAO), 0) ORDEM_EXPORTACAO
  FROM korvo_desossa.destinos_ordem_producao(:ID_ORDEM_PRODUCAO) O
  JOIN KORVO_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE)",
                 {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}});
}

// Returns 0 when the destination has no DATA_ABATE setting, but null when there is no such
// destination. Among several the lowest id is used.
db::Value dataAbateDestinoDomestico()
{
    return valor(R"(
SELECT coalesce(D.DATA_ABATE, 0) FROM KORVO_PEC.DESTINO_ABATE D
 WHERE D.MERCADO_INTERNO = 1 AND D.TIPO_DESTINO = 'D'
 ORDER BY D.ID_DESTINO_ABATE LIMIT 1)",
                 {});
}

QString desclassificacaoLote(const db::Value& idLoteAbate, const db::Value& idOrdemProducao)
{
    // Without a slaughter lot there is nothing to disqualify, so the server function is not called
    // and the text is empty.
    if (idLoteAbate.isNull())
        return {};
    return valor("SELECT korvo_pec.desclassifica_destino_abate(:ID_LOTE_ABATE, :ID_ORDEM_PRODUCAO) DESCLASSIFICA_LOTE",
                 {{"ID_LOTE_ABATE", inteiro(idLoteAbate)}, {"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}})
        .asString();
}

// Gives one row for each rule that a destination of the order holds about this origin. A
// destination without a rule does not show up, so an empty result means that no rule exists, not
// that PERMITIR was granted. Origins and destinations live in the same table, hence the two joins
// to DESTINO_ABATE.
db::Query procedenciasDestino(const db::Value& idDestinoProcedencia, const db::Value& idOrdemProducao)
{
    return aberta(R"(
SELECT DP.PERMITIR, DP.EXIGE_CLASSIFICACAO_CHILE, DP.CLASSIFICACOES_PERMITIDAS,
       PR.SIGLA SIGLA_PROCEDENCIA, PR.DESCRICAO DESCRICAO_PROCEDENCIA,
       DE.SIGLA SIGLA_DESTINO, DE.DESCRICAO DESCRICAO_DESTINO
  FROM korvo_desossa.destinos_ordem_producao(:ID_ORDEM_PRODUCAO) O
  JOIN KORVO_PEC.DESTINO_ABATE_PROCEDENCIA DP ON DP.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE
  JOIN KORVO_PEC.DESTINO_ABATE DE ON DE.ID_DESTINO_ABATE = DP.ID_DESTINO_ABATE
  JOIN KORVO_PEC.DESTINO_ABATE PR ON PR.ID_DESTINO_ABATE = DP.ID_DESTINO_PROCEDENCIA
 WHERE DP.ID_DESTINO_PROCEDENCIA = :ID_DESTINO_PROCEDENCIA
 ORDER BY DP.ID_DESTINO_ABATE)",
                  {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)},
                   {"ID_DESTINO_PROCEDENCIA", inteiro(idDestinoProcedencia)}});
}

// Chamber readings (ORIGEM 1) come before the value received with the lot (ORIGEM 2). HORAS counts
// full hours from closing to opening: 19 and a half hours give 19. A chamber not opened yet has
// null HORAS and sorts first within its group, because PostgreSQL puts nulls first in descending
// order. The second SELECT is matched by position, so a new column must go into the same place in
// both.
db::Query historicoPh(double idRegistroAbate, const db::Value& idLoteEntrada)
{
    return aberta(R"(
SELECT X.* FROM (
    SELECT H.DATA_FECHAMENTO, H.DATA_ABERTURA, C.NUMERO || ' - ' || C.DESCRICAO CAMARA, RA.DATA_ABATE,
           I.RESULTADO_CLASSIFICACAO,
           floor(extract(epoch FROM H.DATA_ABERTURA - H.DATA_FECHAMENTO) / 3600)::integer HORAS,
           H.MATURACAO, I.VALOR_PH, 1 ORIGEM
      FROM KORVO_PEC.ITEM_HISTORICO_ABERTURA_CAMARA I
      JOIN KORVO_PEC.HISTORICO_ABERTURA_CAMARA H ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA
      JOIN KORVO_PEC.CAMARA C ON C.ID_CAMARA = H.ID_CAMARA
      JOIN KORVO_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE
     WHERE I.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
    UNION ALL
    SELECT NULL, NULL, NULL, NULL, NULL, RIR.MATURACAO_SANITARIA,
           CASE WHEN RIR.MATURACAO_SANITARIA IS NOT NULL THEN 1 ELSE 0 END, RIR.VALOR_PH, 2
      FROM KORVO_PCP.LOTE_ENTRADA LE
      JOIN KORVO_VEN.RECEPCAO_ITEM_RASTREADO RIR ON RIR.ID_RECEPCAO_ITEM_RASTREADO = LE.ID_RASTREIO_ORIGEM
     WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA) X
 ORDER BY X.ORIGEM, X.DATA_ABERTURA DESC)",
                  {{"ID_REGISTRO_ABATE", chave(idRegistroAbate)}, {"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}});
}

// HA.BANDA 'AB' stands for both sides and so applies whichever side is read. DISTINCT merges
// repeated records of one anomaly, while a reason that hits two destinations still gives two rows.
// The ids are selected as well because PostgreSQL sorts a DISTINCT result only by columns in its
// list.
db::Query motivosDesclassificacao(double idRegistroAbate, const QString& letraBanda, const db::Value& idOrdemProducao)
{
    return aberta(R"(
SELECT DISTINCT M.DESCRICAO MOTIVO, D.SIGLA, D.ID_DESTINO_ABATE, M.ID_MOTIVO_DESCLASSIFICACAO
  FROM KORVO_PEC.HISTORICO_ANOMALIA HA
  JOIN KORVO_PEC.DESTINO_ABATE_MOTIVO DM ON DM.MOTIVO_DESCLASSIFICACAO = HA.MOTIVO_DESCLASSIFICACAO
  JOIN korvo_desossa.destinos_ordem_producao(:ID_ORDEM_PRODUCAO) O ON O.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE
  JOIN KORVO_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE
  JOIN KORVO_PEC.MOTIVO_DESCLASSIFICACAO M ON M.ID_MOTIVO_DESCLASSIFICACAO = HA.MOTIVO_DESCLASSIFICACAO
 WHERE HA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
   AND HA.BANDA IN ('AB', :BANDA)
   AND DM.DESCLASSIFICA = 1
 ORDER BY D.ID_DESTINO_ABATE, M.ID_MOTIVO_DESCLASSIFICACAO)",
                  {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)},
                   {"ID_REGISTRO_ABATE", chave(idRegistroAbate)},
                   {"BANDA", letraBanda}});
}

// If the product appears in several items of the same TABELA_PCP, the lowest item id is taken, so
// repeated readings go to the same item.
Registro itemDoProduto(const db::Value& idTabelaPcp, const QString& codigoProduto)
{
    return linha(R"(
SELECT OP.ID_ORDEM_PRODUCAO, coalesce(OP.SOBRA, 0) SOBRA, coalesce(OP.IGNORA_LEITURA_ETIQUETA, 0) IGNORA_LEITURA_ETIQUETA,
       coalesce(OP.IGNORA_PESAGEM_CONFERENCIA, 0) IGNORA_PESAGEM_CONFERENCIA
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
 ORDER BY OP.ID_ORDEM_PRODUCAO LIMIT 1)",
                 {{"ID_TABELA_PCP", inteiro(idTabelaPcp)}, {"CODIGO_PRODUTO", codigoProduto.trimmed()}});
}

// Without production control a sheet in situation 'A' or 'I' is enough. With it the sheet must be
// 'I' and its hour history must also stand at 'A' or 'E', so a sheet in situation 'A' counts in
// the first case and not in the second.
bool materiaPrimaEmOPAtiva(const db::Value& idLinha, const db::Value& data, const QString& codigoProduto,
                           bool controleProducao)
{
    return !valor(R"(
SELECT 1
  FROM KORVO_PCP.TABELA_PCP T
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_TABELA_PCP = T.ID_TABELA_PCP
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO AND T.SITUACAO IN ('A', 'I')
   AND OP.DATA = :DATA AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
   AND (CAST(:CONTROLE AS integer) = 0
        OR (T.SITUACAO = 'I'
            AND korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_historico(T.ID_TABELA_PCP) IN ('A', 'E')))
 LIMIT 1)",
                  {{"ID_LINHA_PRODUCAO", inteiro(idLinha)},
                   {"DATA", data},
                   {"CODIGO_PRODUTO", codigoProduto.trimmed()},
                   {"CONTROLE", controleProducao ? 1 : 0}})
                .isNull();
}

// The EXISTS works as a switch for the whole installation: unless CONFIG_KORVO has
// GERAR_ESTOQUE_ABATE = 'X', no row is returned, whatever the product's own rule says.
Registro quarteioAutomatico(const db::Value& sequencialProduto)
{
    return linha(R"(
SELECT korvo_pcp_pkg_regra_quarteio_automatico.produto_quarteio_automatico(P.SEQUENCIAL_PRODUTO) QUARTEIO_AUTOMATICO,
       P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO
  FROM KORVO_VEN.PRODUTO P
 WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND EXISTS (SELECT 1 FROM KORVO.CONFIG_KORVO C WHERE C.GERAR_ESTOQUE_ABATE = 'X'))",
                 {{"SEQUENCIAL_PRODUTO", inteiro(sequencialProduto)}});
}

// ORIGEM 'T' and an hour history at 'A' select the sheet; if the company has several, the newest
// id is used. Null means that none is open.
db::Value opTendal(const db::Value& codigoEmpresa)
{
    return valor(R"(
SELECT T.ID_TABELA_PCP
  FROM KORVO_PCP.TABELA_PCP T
  JOIN KORVO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
 WHERE T.ORIGEM = 'T' AND L.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_historico(T.ID_TABELA_PCP) = 'A'
 ORDER BY T.ID_TABELA_PCP DESC LIMIT 1)",
                 {{"CODIGO_EMPRESA", inteiro(codigoEmpresa)}});
}

Registro gancheira(qint64 idGancheira)
{
    return linha("SELECT DATA_DESMONTAGEM, USUARIO_DESMONTAGEM FROM KORVO_PCP.GANCHEIRA WHERE ID_GANCHEIRA = :ID_GANCHEIRA",
                 {{"ID_GANCHEIRA", idGancheira}});
}

// Lists the numbers in order of lot id. Cancelled and shipped lots are not filtered out, and a
// number carried by two lots appears twice.
QStringList etiquetasDaGancheira(qint64 idGancheira)
{
    const db::Query q = aberta(
        "SELECT NUMERO_CAIXA FROM KORVO_PCP.LOTE_ENTRADA WHERE ID_GANCHEIRA = :ID_GANCHEIRA ORDER BY ID_LOTE_ENTRADA",
        {{"ID_GANCHEIRA", idGancheira}});
    QStringList numeros;
    for (int r = 0; r < q.rowCount(); ++r)
        numeros << q.value(r, 0).asString();
    return numeros;
}

// The work is done by the server function; open is what makes the SELECT run it, and the returned
// value is not read.
void desmontarPallet(const db::Value& idPallet)
{
    db::Query q(QStringLiteral("SELECT korvo_pcp_pkg_pallet.desmontar_pallet(:ID_PALLET, 1)"));
    q.bind(QStringLiteral("ID_PALLET"), inteiro(idPallet));
    q.open();
}

// Returns the whole query because several orders may hold the material and the caller may have to
// offer a choice. DESCRICAO is ready to show: sheet 45 named Lote A with product Dianteiro reads
// "O.P: 45 - Lote A, Matéria-Prima: Dianteiro". The coalesce matters, since a null sheet
// description would make the entire text null. On a line with TIPO_PROCESSO 'T' only sheets with
// OPERACAO 'R' qualify.
db::Query materiasPrimasAtivas(const db::Value& idLinha, const db::Value& data, const db::Value& sequencialProduto)
{
    return aberta(R"(
SELECT OP.ID_ORDEM_PRODUCAO, OP.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO,
       'O.P: ' || T.ID_TABELA_PCP || ' - ' || coalesce(T.DESCRICAO, '') || ', Matéria-Prima: ' || P.DESCRICAO DESCRICAO
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  JOIN KORVO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE T.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO
   AND (L.TIPO_PROCESSO <> 'T' OR T.OPERACAO = 'R')
   AND OP.DATA = :DATA AND OP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND korvo_pcp_entrada_producao.situacao_lista(
           korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(T.ID_TABELA_PCP),
           korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_historico(T.ID_TABELA_PCP)) = 'Iniciada'
 ORDER BY OP.ID_ORDEM_PRODUCAO)",
                  {{"ID_LINHA_PRODUCAO", inteiro(idLinha)},
                   {"DATA", data},
                   {"SEQUENCIAL_PRODUTO", inteiro(sequencialProduto)}});
}

// With controlaTerminal, an order counts only if it is assigned to a scale whose ESTACAO equals
// the given station; an order assigned to no terminal is then not found. Without it the station
// name has no effect. The lowest order id wins.
db::Value ordemDoLoteAbate(const db::Value& idLoteAbate, const db::Value& sequencialProduto, const db::Value& data,
                           const QString& estacao, bool controlaTerminal)
{
    return valor(R"(
SELECT OP.ID_ORDEM_PRODUCAO
  FROM KORVO_PCP.ORDEM_PRODUCAO_LOTE OPL
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = OPL.ID_ORDEM_PRODUCAO
 WHERE OPL.ID_LOTE_ABATE = :ID_LOTE_ABATE AND OP.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO AND OP.DATA = :DATA
   AND (CAST(:CONTROLA AS integer) = 0
        OR EXISTS (SELECT 1 FROM KORVO_PCP.ORDEM_PRODUCAO_TERMINAL OPT
                     JOIN KORVO_PCP.PARAMETRO_BALANCA PB ON PB.ID_PARAMETRO_BALANCA = OPT.ID_PARAMETRO_BALANCA
                    WHERE OPT.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO AND PB.ESTACAO = :ESTACAO))
 ORDER BY OP.ID_ORDEM_PRODUCAO LIMIT 1)",
                 {{"ID_LOTE_ABATE", inteiro(idLoteAbate)},
                  {"SEQUENCIAL_PRODUTO", inteiro(sequencialProduto)},
                  {"DATA", data},
                  {"CONTROLA", controlaTerminal ? 1 : 0},
                  {"ESTACAO", estacao}});
}

bool validacaoProcedenciaAtiva(const db::Value& idLinha)
{
    return valor("SELECT ATIVAR_VALIDACAO_PROCEDENCIA FROM KORVO_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = :ID",
                 {{"ID", inteiro(idLinha)}})
               .asInteger() == 1;
}

// Permission is the presence of a row: an order with no origins registered permits none here.
// Whether the check applies at all is a question for validacaoProcedenciaAtiva, which reads the
// switch of the line.
bool procedenciaPermitida(const db::Value& idOrdemProducao, const db::Value& idDestinoAbate)
{
    return !valor(R"(
SELECT 1 FROM KORVO_PCP.ORDEM_PRODUCAO_PROCEDENCIA
 WHERE ID_DESTINO_ABATE = :ID_DESTINO_ABATE AND ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO)",
                  {{"ID_DESTINO_ABATE", inteiro(idDestinoAbate)}, {"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}})
                .isNull();
}

QString siglaDestinoAbate(const db::Value& idDestinoAbate)
{
    return valor("SELECT trim(SIGLA) FROM KORVO_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE = :ID",
                 {{"ID", inteiro(idDestinoAbate)}})
        .asString();
}

// Builds one text such as "AA,BB", sorted by code. string_agg yields null, not an empty list, when
// the order has no origins, and it leaves out null codes.
QString procedenciasPermitidas(const db::Value& idOrdemProducao)
{
    return valor(R"(
SELECT string_agg(trim(D.SIGLA), ',' ORDER BY D.SIGLA)
  FROM KORVO_PCP.ORDEM_PRODUCAO_PROCEDENCIA OPP
  JOIN KORVO_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = OPP.ID_DESTINO_ABATE
 WHERE OPP.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO)",
                 {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}})
        .asString();
}

} // namespace desossa::station::sql
