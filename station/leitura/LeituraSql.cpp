/*
 * Holds the SQL behind the reading of a label and answers from a per-reading memory before going
 * to the database. A statement is identified by its name plus its bound values, so an answer
 * fetched early in a combined query is found later by the small function that asks for it alone.
 * leituraEtiqueta and leituraRegrasDestino run the combined queries, split the result into groups
 * and file each under the key of the equivalent single statement. They should therefore run before
 * the single functions; if they did not, or the memory is inactive, those functions query for
 * themselves. Names, value order and integer conversion must agree on both sides.
 */
#include "station/leitura/LeituraSql.h"
#include "station/leitura/LeituraSqlComum.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

namespace desossa::station::sql {

namespace {

// The memory's key of a statement and its values.
QString chaveMemoria(const char* nome, const Parametros& parametros)
{
    // The key is the name followed by the values in list order; the parameter names are left out.
    // pecaJaLida with CHAVE A1 and record 42 gives the name, A1 and 42, parted by the 0x1f
    // character. Swapping two parameters in one place makes a different key, and the early answer
    // is no longer found. The extra 0x1e mark keeps a null apart from a text that reads "null".
    QString chave;
    chave.reserve(64);
    chave += QLatin1String(nome);
    for (const auto& [parametro, valor] : parametros) {
        chave += QLatin1Char('\x1f');
        if (valor.isNull())
            chave += QLatin1String("\x1enull");
        else
            chave += valor.asString();
    }
    return chave;
}

QString chaveDe(const Sentenca& s)
{
    // Form and SQL text take no part in the key, so two statements that share a name must also
    // share both.
    return chaveMemoria(s.nome, s.parametros);
}

// What the memory keeps of an open query: its first row (empty when none), the first column of
// its first row, or all its rows.
Linhas resposta(db::Query& q, Sentenca::Forma forma)
{
    // Linha and Valor give a list of exactly one record even when the query found nothing, which
    // is what lets callers take front() unchecked. Linhas may give an empty list.
    switch (forma) {
    case Sentenca::Forma::Linha:
        return {Registro::daLinhaAtual(q)};
    case Sentenca::Forma::Valor: {
        Registro r;
        // No row and a null first column both end up as a null value, so a caller of a Valor
        // statement cannot tell them apart.
        r.definir(kValor, q.eof() ? db::Value() : q.field(0));
        return {r};
    }
    case Sentenca::Forma::Linhas:
        break;
    }
    Linhas linhas;
    for (q.first(); !q.eof(); q.next())
        linhas.push_back(Registro::daLinhaAtual(q));
    return linhas;
}

// The answer of a statement, from the reading's memory when it was read in this reading.
Linhas ler(MemoriaLeitura* memoria, const Sentenca& s)
{
    // With no memory, or an inactive one, the statement runs on each call and nothing is kept. The
    // key is then not even built.
    const bool lembra = memoria && memoria->ativa;
    const QString chave = lembra ? chaveDe(s) : QString();
    // A remembered answer counts even when it holds no rows: the test is on the pointer, not on
    // the content, so a label that was not found is not searched again.
    if (lembra)
        if (const Linhas* lembradas = memoria->lembrarLinhas(chave))
            return *lembradas;
    db::Query q = aberta(s.texto, s.parametros);
    Linhas linhas = resposta(q, s.forma);
    if (lembra)
        memoria->guardarLinhas(chave, linhas);
    return linhas;
}

Registro linha(MemoriaLeitura* memoria, const Sentenca& s)
{
    // Only for statements of form Linha or Valor, whose answer has one element; with Linhas an
    // empty answer would leave front() with nothing to refer to.
    return ler(memoria, s).front();
}

// The row of a statement, from the reading's memory when it was read in this reading.
Registro linha(MemoriaLeitura* memoria, const char* nome, const char* texto, const Parametros& parametros)
{
    return linha(memoria, {nome, texto, parametros, Sentenca::Forma::Linha});
}

// The first column of a statement's first row, from the reading's memory likewise.
db::Value valor(MemoriaLeitura* memoria, const char* nome, const char* texto, const Parametros& parametros)
{
    return ler(memoria, {nome, texto, parametros, Sentenca::Forma::Valor}).front().campo(kValor);
}

// Statements that run alone and, embedded, in a label's first read (leituraEtiqueta).

const char* const kLoteEntrada = R"(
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
 LIMIT 1)";

// Looser than kLoteEntrada: no test of company, cancellation or dispatch. A label whose lot that
// statement rejects can still give its hook rack here, taken from the newest lot that has one.
const char* const kGancheiraDaEtiqueta = R"(
SELECT LE.ID_GANCHEIRA FROM KORVO_PCP.LOTE_ENTRADA LE
 WHERE LE.NUMERO_CAIXA = :NUMERO_CAIXA AND LE.ID_GANCHEIRA IS NOT NULL
 ORDER BY LE.ID_LOTE_ENTRADA DESC LIMIT 1)";

// The join drops an order whose ID_TABELA_PCP has no matching table row, and the answer is then
// null.
const char* const kSifDaOrdem = R"(
SELECT OP.SIF FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
 WHERE OP.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO)";

// Existence probe: 1 when some weighing used the lot, no row otherwise, so loteConsumido needs
// only a null test.
const char* const kLoteConsumido = R"(SELECT 1 FROM KORVO_PEC.PESAGEM_DESOSSA WHERE ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA LIMIT 1)";

// Two probes of the (order item, label) index: with an IN list the session's generic plan
// walks every weighing of the order item instead.
const char* const kEtiquetaRastreadaConsumida = R"(
SELECT 1
 WHERE EXISTS (SELECT 1 FROM KORVO_PEC.PESAGEM_DESOSSA
                WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO AND ETIQUETA_RASTREABILIDADE = :CODIGO)
    OR EXISTS (SELECT 1 FROM KORVO_PEC.PESAGEM_DESOSSA
                WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO AND ETIQUETA_RASTREABILIDADE = :ETIQUETA))";

// The left joins keep the row for a lot without quarter or lot parameter. The carcass weighing
// then comes as 0 and BANDA as null, while an empty record means that the lot itself does not
// exist.
const char* const kEtiquetaQuarteio = R"(
SELECT LE.ID_LOTE_ENTRADA, coalesce(Q.ID_CARCACA_PESAGEM, 0) ID_CARCACA_PESAGEM, Q.BANDA,
       coalesce(PL.SOBRA_PRODUCAO, 0) SOBRA_PRODUCAO
  FROM KORVO_PCP.LOTE_ENTRADA LE
  LEFT JOIN KORVO_PEC.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO
  LEFT JOIN KORVO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = LE.ID_PARAMETRO_LOTE
 WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA)";

// Inner joins all the way from the lot's traced origin to its reception: if a link is absent there
// is no row, and the type is null.
const char* const kTipoRecepcao = R"(
SELECT RP.TIPO_RECEPCAO
  FROM KORVO_PCP.LOTE_ENTRADA LE
  JOIN KORVO_VEN.RECEPCAO_ITEM_RASTREADO RIR ON RIR.ID_RECEPCAO_ITEM_RASTREADO = LE.ID_RASTREIO_ORIGEM
  JOIN KORVO_VEN.ITEM_RECEPCAO_PRODUTO IRP ON IRP.ID_ITEM_RECEPCAO_PRODUTO = RIR.ID_ITEM_RECEPCAO_PRODUTO
  JOIN KORVO_VEN.RECEPCAO_PRODUTO RP ON RP.ID_RECEPCAO_PRODUTO = IRP.ID_RECEPCAO_PRODUTO
 WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA)";

// Looks for the slaughter record in two ways and prefers the lot's quarter (priority 1) to the
// carcass weighing (priority 2). With a null lot only the second can match. The provenance is the
// first one filled in: the lot's own, the final one of the side (a separate column for band B),
// the slaughter lot's, then the reception's. LOTE_ETIQUETA pads the sequence with zeros, so 37
// becomes 0037.
const char* const kRegistroAbate = R"(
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
 LIMIT 1)";

// A blank or null classification is returned as AA, so callers do not see an empty one on a record
// that exists. Ages are 0 when the record has no age range.
const char* const kRegistroAbatePorId = R"(
SELECT RA.ID_REGISTRO_ABATE, RA.ID_CARCACA_PESAGEM, RA.ID_ENDERECO_ALMOXARIFADO, RA.DATA_ABATE, RA.ID_ESPECIE,
       RA.ID_TIPIFICACAO, RA.ID_QUALIDADE, coalesce(nullif(trim(RA.RESULTADO_CLASSIFICACAO), ''), 'AA') RESULTADO_CLASSIFICACAO,
       coalesce(I.IDADE_MINIMA, 0) IDADE_MINIMA, coalesce(I.IDADE_MAXIMA, 0) IDADE_MAXIMA
  FROM KORVO_PEC.REGISTRO_ABATE RA
  LEFT JOIN KORVO_PEC.IDADE I ON I.ID_IDADE = RA.ID_IDADE
 WHERE RA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)";

// Gives a row only when the lot has a quarter and that quarter a slaughter record. The quarter's
// carcass weighing wins over the record's, which fills in when the quarter has none.
const char* const kRegistroDoQuarteio = R"(
SELECT Q.ID_REGISTRO_ABATE, coalesce(Q.ID_CARCACA_PESAGEM, RA.ID_CARCACA_PESAGEM) ID_CARCACA_PESAGEM
  FROM KORVO_PCP.LOTE_ENTRADA LE
  JOIN KORVO_PEC.QUARTEIO Q ON Q.ID_QUARTEIO = LE.ID_QUARTEIO
  JOIN KORVO_PEC.REGISTRO_ABATE RA ON RA.ID_REGISTRO_ABATE = Q.ID_REGISTRO_ABATE
 WHERE LE.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA)";

// The left join keeps the slaughter date available for a record that belongs to no slaughter lot;
// NUMERO_LOTE and SEQUENCIA are null then.
const char* const kLoteAbateDoRegistro = R"(
SELECT RA.DATA_ABATE, RA.ID_LOTE_ABATE, LA.NUMERO_LOTE, LA.SEQUENCIA
  FROM KORVO_PEC.REGISTRO_ABATE RA
  LEFT JOIN KORVO_PEC.LOTE_ABATE LA ON LA.ID_LOTE_ABATE = RA.ID_LOTE_ABATE
 WHERE RA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)";

// The key chooses one of six columns of the record: B2 reads column B2. A key outside the six
// matches no branch and gives null, the same answer as a record that does not exist.
const char* const kPecaJaLida = R"(
SELECT CASE CAST(:CHAVE AS varchar) WHEN 'A1' THEN A1 WHEN 'A2' THEN A2 WHEN 'A3' THEN A3
                                    WHEN 'B1' THEN B1 WHEN 'B2' THEN B2 WHEN 'B3' THEN B3 END
  FROM KORVO_PEC.REGISTRO_ABATE WHERE ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE)";

const char* const kVerificaDestino = R"(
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
       coalesce(max(LE.ATIVO), 0) ATIVO, coalesce(max(O.ORDEM_EXPORTACAO), 0) ORDEM_EXPORTACAO
  FROM korvo_desossa.destinos_ordem_producao(:ID_ORDEM_PRODUCAO) O
  JOIN KORVO_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE
  LEFT JOIN KORVO_VEN.LAYOUT_EXP LE ON LE.ID_LAYOUT_EXP = D.LAYOUT)";

// Several destinations may qualify; the lowest id decides. Null means that none does, whereas a
// destination with an empty DATA_ABATE gives 0.
const char* const kDataAbateDestinoDomestico = R"(
SELECT coalesce(D.DATA_ABATE, 0) FROM KORVO_PEC.DESTINO_ABATE D
 WHERE D.MERCADO_INTERNO = 1 AND D.TIPO_DESTINO = 'D'
 ORDER BY D.ID_DESTINO_ABATE LIMIT 1)";

// The decision lies in a database function. It takes the slaughter lot as well as the order, which
// is why callers leave it out when the lot is null.
const char* const kDesclassificacaoLote = R"(SELECT korvo_pec.desclassifica_destino_abate(:ID_LOTE_ABATE, :ID_ORDEM_PRODUCAO) DESCLASSIFICA_LOTE)";

// One row for each pairing of an order's destination with a rule on the given provenance. A
// destination without such a rule gives no row, so an empty list means that no rule was found, not
// that the provenance is refused.
const char* const kProcedenciasDestino = R"(
SELECT DP.PERMITIR, DP.EXIGE_CLASSIFICACAO_CHILE, DP.CLASSIFICACOES_PERMITIDAS,
       PR.SIGLA SIGLA_PROCEDENCIA, PR.DESCRICAO DESCRICAO_PROCEDENCIA,
       DE.SIGLA SIGLA_DESTINO, DE.DESCRICAO DESCRICAO_DESTINO
  FROM korvo_desossa.destinos_ordem_producao(:ID_ORDEM_PRODUCAO) O
  JOIN KORVO_PEC.DESTINO_ABATE_PROCEDENCIA DP ON DP.ID_DESTINO_ABATE = O.ID_DESTINO_ABATE
  JOIN KORVO_PEC.DESTINO_ABATE DE ON DE.ID_DESTINO_ABATE = DP.ID_DESTINO_ABATE
  JOIN KORVO_PEC.DESTINO_ABATE PR ON PR.ID_DESTINO_ABATE = DP.ID_DESTINO_PROCEDENCIA
 WHERE DP.ID_DESTINO_PROCEDENCIA = :ID_DESTINO_PROCEDENCIA
 ORDER BY DP.ID_DESTINO_ABATE)";

// Joins two sources of pH: the chamber openings of the slaughter record (ORIGEM 1) and the lot's
// traced reception (ORIGEM 2), which come last. HORAS counts whole hours from closing to opening:
// closed at 08:00 and opened the next day at 09:30 is 25.5 hours, returned as 25. Descending order
// in PostgreSQL puts nulls first, so a chamber closed and not yet opened leads the list, with null
// HORAS. Reception rows carry their sanitary maturation as the hours.
const char* const kHistoricoPh = R"(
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
 ORDER BY X.ORIGEM, X.DATA_ABERTURA DESC)";

// An anomaly recorded as AB touches both sides and counts for either band; one recorded for a
// single side counts only for that band. DISTINCT removes the repeats of an anomaly noted more
// than once. The two ids must stay in the select list, since PostgreSQL accepts in the ORDER BY of
// a SELECT DISTINCT only what is selected.
const char* const kMotivosDesclassificacao = R"(
SELECT DISTINCT M.DESCRICAO MOTIVO, D.SIGLA, D.ID_DESTINO_ABATE, M.ID_MOTIVO_DESCLASSIFICACAO
  FROM KORVO_PEC.HISTORICO_ANOMALIA HA
  JOIN KORVO_PEC.DESTINO_ABATE_MOTIVO DM ON DM.MOTIVO_DESCLASSIFICACAO = HA.MOTIVO_DESCLASSIFICACAO
  JOIN korvo_desossa.destinos_ordem_producao(:ID_ORDEM_PRODUCAO) O ON O.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE
  JOIN KORVO_PEC.DESTINO_ABATE D ON D.ID_DESTINO_ABATE = DM.ID_DESTINO_ABATE
  JOIN KORVO_PEC.MOTIVO_DESCLASSIFICACAO M ON M.ID_MOTIVO_DESCLASSIFICACAO = HA.MOTIVO_DESCLASSIFICACAO
 WHERE HA.ID_REGISTRO_ABATE = :ID_REGISTRO_ABATE
   AND HA.BANDA IN ('AB', :BANDA)
   AND DM.DESCLASSIFICA = 1
 ORDER BY D.ID_DESTINO_ABATE, M.ID_MOTIVO_DESCLASSIFICACAO)";

// When the table holds several orders for the product, the lowest order id is taken. The flags are
// never null on a found row, so an empty record can only mean that the product is not in the
// table.
const char* const kItemDoProduto = R"(
SELECT OP.ID_ORDEM_PRODUCAO, coalesce(OP.SOBRA, 0) SOBRA, coalesce(OP.IGNORA_LEITURA_ETIQUETA, 0) IGNORA_LEITURA_ETIQUETA,
       coalesce(OP.IGNORA_PESAGEM_CONFERENCIA, 0) IGNORA_PESAGEM_CONFERENCIA
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_TABELA_PCP = :ID_TABELA_PCP AND P.CODIGO_PRODUTO = :CODIGO_PRODUTO
 ORDER BY OP.ID_ORDEM_PRODUCAO LIMIT 1)";

// The EXISTS turns the whole feature on or off: without a configuration row with
// GERAR_ESTOQUE_ABATE = 'X' the answer is empty, whatever the product.
const char* const kQuarteioAutomatico = R"(
SELECT korvo_pcp_pkg_regra_quarteio_automatico.produto_quarteio_automatico(P.SEQUENCIAL_PRODUTO) QUARTEIO_AUTOMATICO,
       P.SEQUENCIAL_PRODUTO, P.CODIGO_PRODUTO
  FROM KORVO_VEN.PRODUTO P
 WHERE P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
   AND EXISTS (SELECT 1 FROM KORVO.CONFIG_KORVO C WHERE C.GERAR_ESTOQUE_ABATE = 'X'))";

} // namespace

const Registro* MemoriaLeitura::lembrar(const QString& chave) const
{
    // Three outcomes share one pointer: null when the statement was not read in this reading, the
    // shared empty record when it was read and found nothing, and otherwise the first row. Callers
    // must test the pointer before they test vazio().
    static const Registro vazio;
    const Linhas* linhas = lembrarLinhas(chave);
    return !linhas ? nullptr : linhas->empty() ? &vazio : &linhas->front();
}

const Linhas* MemoriaLeitura::lembrarLinhas(const QString& chave) const
{
    // Returns a pointer to the kept rows, not a copy; an empty list is still a non-null answer.
    const auto it = respostas_.find(chave);
    return it == respostas_.end() ? nullptr : &it->second;
}

// Reads several statements ahead of their use and files each answer under its own key. The queries
// in junto and depois belong to the caller, who reads them afterwards; they are opened even when
// no statement is left to run or the memory is inactive.
void antecipar(MemoriaLeitura& memoria, const std::vector<Sentenca>& sentencas, const std::vector<db::Query*>& junto,
               const std::vector<db::Query*>& depois)
{
    std::vector<db::Query*> consultas = junto;
    // A deque, because consultas holds pointers to its elements: push_back on a deque leaves them
    // valid, while a growing vector would move the queries and leave the pointers dangling.
    std::deque<db::Query> lidas;
    std::vector<std::pair<QString, Sentenca::Forma>> chaves;
    for (const Sentenca& s : sentencas) {
        // Answers could not be kept in an inactive memory, so reading ahead would be wasted; the
        // caller's own queries still go on.
        if (!memoria.ativa)
            break;
        QString chave = chaveDe(s);
        const auto repetida = [&](const auto& c) { return c.first == chave; };
        // Skips what is already remembered and what stands earlier in the same list, so a
        // statement passed twice runs once.
        if (memoria.lembrarLinhas(chave) || std::any_of(chaves.begin(), chaves.end(), repetida))
            continue;
        // lidas and chaves grow together here, and the loop after opening relies on lidas[i] being
        // the query of chaves[i].
        lidas.push_back(ligada(s.texto, s.parametros));
        consultas.push_back(&lidas.back());
        chaves.emplace_back(std::move(chave), s.forma);
    }
    consultas.insert(consultas.end(), depois.begin(), depois.end());
    if (consultas.empty())
        return;
    // The queries go out together, the caller's first; this must come before resposta, which reads
    // rows from an open query.
    db::openAll(consultas);
    for (std::size_t i = 0; i < chaves.size(); ++i)
        memoria.guardarLinhas(chaves[i].first, resposta(lidas[i], chaves[i].second));
}

db::Value chave(double id)
{
    // Ids that travel as double become whole numbers, so that 42.0 and an integer 42 give the same
    // text in a key. An unknown id stays 0 and does not turn into null.
    return db::Value(qint64(std::llround(id)));
}

Registro loteEntrada(const QString& numeroCaixa, const db::Value& codigoEmpresa, MemoriaLeitura* memoria)
{
    return linha(memoria, sentenca::loteEntrada(numeroCaixa, codigoEmpresa));
}

namespace {

// Stands in for the bound lot id when a statement is embedded: the groups that depend on the lot
// take it from the row the same query has just found.
const char* const kLoteLido = "LEITURA_LOTE.ID_LOTE_ENTRADA";
// A tracked label's groups after its record are read only when the record exists.
const char* const kComRegistro = "REGISTRO_ID.\"#\" IS NOT NULL";
// The record the rules ask about: the one known before them, else the slaughter record read.
const char* const kIdRegistroDasRegras =
    "coalesce(nullif(CAST(:ID_REGISTRO_ABATE AS bigint), 0), REGISTRO.ID_REGISTRO_ABATE)";

// A label's first read: a box label's groups, then a tracked label's (the quarter's record is not
// among them: the rules ask it only for a label read without its record and carcass weighing).
const Embutida kLeituraCaixa[] = {
    {"LEITURA_LOTE", kLoteEntrada},
    {"GANCHEIRA", kGancheiraDaEtiqueta},
    {"SIF", kSifDaOrdem},
    {"AUTOMATICO", kQuarteioAutomatico},
    {"CONSUMIDO", kLoteConsumido, {{"ID_LOTE_ENTRADA", kLoteLido}}},
    {"QUARTEIO", kEtiquetaQuarteio, {{"ID_LOTE_ENTRADA", kLoteLido}}},
    {"RECEPCAO", kTipoRecepcao, {{"ID_LOTE_ENTRADA", kLoteLido}}},
    {"REGISTRO_CAIXA", kRegistroAbate,
     {{"ID_LOTE_ENTRADA", "NULL"}, {"ID_CARCACA_PESAGEM", "QUARTEIO.ID_CARCACA_PESAGEM"}, {"BANDA", "''"}}},
};
// The conditions and expressions refer to REGISTRO_ID, which leads this list, and to LEITURA_LOTE
// from kLeituraCaixa, which gruposLeitura places before it. A missing carcass weighing becomes 0
// in the search for REGISTRO.
const Embutida kLeituraRastreada[] = {
    {"REGISTRO_ID", kRegistroAbatePorId},
    {"DESTINO", kVerificaDestino, {}, kComRegistro},
    {"DOMESTICO", kDataAbateDestinoDomestico, {}, kComRegistro},
    {"PECA", kPecaJaLida, {}, kComRegistro},
    {"RASTREADA_CONSUMIDA", kEtiquetaRastreadaConsumida, {}, kComRegistro},
    {"REGISTRO", kRegistroAbate,
     {{"ID_LOTE_ENTRADA", kLoteLido}, {"ID_CARCACA_PESAGEM", "coalesce(REGISTRO_ID.ID_CARCACA_PESAGEM, 0)"}},
     kComRegistro},
};

// The destination rules' read of what is known before them: the label's lot as bound, the
// requirements, the quarter's record (when asked) and the slaughter record.
const Embutida kLoteDasRegras{"LEITURA_LOTE", "SELECT CAST(:ID_LOTE_ENTRADA AS bigint) ID_LOTE_ENTRADA"};
// Shares the alias DESTINO with the tracked label's read, so that kRegrasDoRegistro and
// guardarRegras work with either combined query.
const Embutida kDestinoDasRegras{"DESTINO", kVerificaDestino};
// Added only when ChavesRegras asks for the quarter's record; textoRegras keeps separate texts
// with and without it.
const Embutida kQuarteioDasRegras{"REGISTRO_QUARTEIO", kRegistroDoQuarteio, {{"ID_LOTE_ENTRADA", kLoteLido}}};
// The lot comes from LEITURA_LOTE, but the carcass weighing and the band remain bound parameters,
// because here the caller already knows them. In kLeituraRastreada the weighing is taken from
// REGISTRO_ID instead.
const Embutida kRegistroDasRegras{"REGISTRO", kRegistroAbate, {{"ID_LOTE_ENTRADA", kLoteLido}}};

// What the rules ask about the slaughter record in REGISTRO under the requirements in DESTINO,
// each read only when the rules will ask it (as groups; see juntarRegras).
const Embutida kRegrasDoRegistro[] = {
    {"DESCLASSIFICACAO", kDesclassificacaoLote, {{"ID_LOTE_ABATE", "REGISTRO.ID_LOTE_ABATE"}},
     "REGISTRO.ID_LOTE_ABATE IS NOT NULL"},
    {"PROCEDENCIAS", kProcedenciasDestino, {{"ID_DESTINO_PROCEDENCIA", "REGISTRO.ID_DESTINO_PROCEDENCIA"}},
     "REGISTRO.\"#\" IS NOT NULL", true},
    {"PH", kHistoricoPh, {{"ID_REGISTRO_ABATE", kIdRegistroDasRegras}, {"ID_LOTE_ENTRADA", kLoteLido}},
     "DESTINO.PH = 1 OR DESTINO.TEMPO_MATURACAO = 1", true},
    {"MOTIVOS", kMotivosDesclassificacao, {{"ID_REGISTRO_ABATE", kIdRegistroDasRegras}},
     "DESTINO.\"#\" IS NOT NULL AND (DESTINO.CLASSIFICADO_ABATE = 1 OR CAST(:HABILITADO_UE AS integer) = 1)", true},
};

template <class Lista> void juntar(std::vector<const Embutida*>& grupos, const Lista& lista)
{
    // Stores addresses, so the loop must go by reference and the list must outlive the groups; the
    // arrays passed here are namespace constants.
    for (const Embutida& e : lista)
        grupos.push_back(&e);
}

// The place of a group; the number of groups when it is not among them.
std::size_t indice(const std::vector<const Embutida*>& grupos, const char* alias)
{
    // Positions matter because lerGrupos returns its results in parallel lists, in the order of
    // the groups. The aliases are plain C strings, hence strcmp in place of ==.
    std::size_t i = 0;
    while (i < grupos.size() && std::strcmp(grupos[i]->alias, alias) != 0)
        ++i;
    return i;
}

// Keeps under `chave` what nothing kept before in this reading.
void guardarNovo(MemoriaLeitura& memoria, const QString& chave, Linhas linhas)
{
    // The first answer of a reading stands: a combined query that happens to read something again
    // does not replace what earlier steps have already worked with.
    if (!memoria.lembrarLinhas(chave))
        memoria.guardarLinhas(chave, std::move(linhas));
}

// Keeps what the groups of kRegrasDoRegistro among `grupos` read, under the values the rules take
// from the record and the requirements, each only when the rules ask it.
void guardarRegras(MemoriaLeitura& memoria, const Grupos& g, const std::vector<const Embutida*>& grupos,
                   const ChavesRegras& k, const Registro& destino, const Registro& registro)
{
    // The tests below repeat in C++ the conditions in the SQL of kRegrasDoRegistro. If they drift
    // apart, a group skipped by the query would be filed as an empty answer, and the rules would
    // take "not read" for "nothing found".
    const auto exige = [&](const char* coluna) { return destino.campo(QLatin1String(coluna)).asInteger() == 1; };
    const auto lido = [&](const char* alias) { return indice(grupos, alias) < grupos.size(); };
    const auto todas = [&](const char* alias) { return g.todas[indice(grupos, alias)]; };
    const db::Value loteAbate = registro.campo(QStringLiteral("ID_LOTE_ABATE"));
    // The group was read only for a non-null slaughter lot. For a null one desclassificacaoLote
    // answers by itself without looking in the memory, so nothing needs filing.
    if (!loteAbate.isNull())
        guardarNovo(memoria, chaveDe(sentenca::desclassificacaoLote(loteAbate, k.idOrdemProducao)),
                    {g.valores[indice(grupos, "DESCLASSIFICACAO")]});
    // An empty list is filed too: it records that no rule exists for this provenance and saves a
    // second query.
    if (!registro.vazio())
        guardarNovo(memoria,
                    chaveDe(sentenca::procedenciasDestino(registro.campo(QStringLiteral("ID_DESTINO_PROCEDENCIA")),
                                                          k.idOrdemProducao)),
                    todas("PROCEDENCIAS"));
    // Same choice as kIdRegistroDasRegras makes in SQL: the id known beforehand, or, when that is
    // 0, the id of the record just read. With 0 known and record 512 read, the answers go under
    // 512.
    const double idRegistro =
        k.idRegistroAbate != 0 ? k.idRegistroAbate : registro.campo(QStringLiteral("ID_REGISTRO_ABATE")).asFloat();
    // lido guards the index: when the pH history went as a single statement its group is absent,
    // indice returns the list size, and todas would read past the end. The anomalies below need
    // the same guard.
    if ((exige("PH") || exige("TEMPO_MATURACAO")) && lido("PH"))
        guardarNovo(memoria, chaveDe(sentenca::historicoPh(idRegistro, k.idLoteEntrada)), todas("PH"));
    if ((exige("CLASSIFICADO_ABATE") || k.habilitadoUE) && lido("MOTIVOS"))
        guardarNovo(memoria, chaveDe(sentenca::motivosDesclassificacao(idRegistro, k.letraBanda, k.idOrdemProducao)),
                    todas("MOTIVOS"));
}

// The groups of kRegrasDoRegistro; those of the pH history and the anomalies only when they depend
// on what the statement reads (else they go beside it as single statements).
void juntarRegras(std::vector<const Embutida*>& grupos, bool ph, bool motivos)
{
    // The disqualification and provenance groups go in on every call, which is why guardarRegras
    // looks those two up without checking that they are present.
    for (const Embutida& e : kRegrasDoRegistro)
        if ((ph || std::strcmp(e.alias, "PH") != 0) && (motivos || std::strcmp(e.alias, "MOTIVOS") != 0))
            grupos.push_back(&e);
}

// Builds the group list of a label's first read. The order is fixed for the life of the program,
// since both the SQL text and the positions of the results come from it.
std::vector<const Embutida*> gruposLeitura(bool rastreada)
{
    std::vector<const Embutida*> grupos;
    juntar(grupos, kLeituraCaixa);
    if (rastreada) {
        juntar(grupos, kLeituraRastreada);
        // The pH history needs the lot that this same query finds, so it is embedded. The
        // anomalies depend on the record id, band and order, all known beforehand, so
        // leituraEtiqueta sends them beside it.
        juntarRegras(grupos, true, false);
    }
    return grupos;
}

// The rules' statement: with the quarter's record or not, with the record known before or not.
struct TextoRegras {
    // Kept next to the text made from it, because the results can be located only with the very
    // list that built the query.
    std::vector<const Embutida*> grupos;
    QString texto;
};

// Picks one of four texts, all built once on the first call and then shared; the reference
// returned stays valid until the program ends.
const TextoRegras& textoRegras(bool quarteio, bool registroConhecido)
{
    static const auto montar = [](bool comQuarteio, bool conhecido) {
        TextoRegras t;
        // LEITURA_LOTE comes first because the later groups take the lot id from it.
        t.grupos = {&kLoteDasRegras, &kDestinoDasRegras};
        if (comQuarteio)
            t.grupos.push_back(&kQuarteioDasRegras);
        t.grupos.push_back(&kRegistroDasRegras);
        // With the record known, the pH history and the anomalies depend on nothing this query
        // reads, so both are left out and leituraRegrasDestino runs them alongside.
        juntarRegras(t.grupos, !conhecido, !conhecido);
        t.texto = textoCombinado(t.grupos);
        return t;
    };
    static const TextoRegras textos[] = {montar(false, false), montar(false, true), montar(true, false),
                                         montar(true, true)};
    // The index follows the order of the montar calls above: with the quarter's record and no
    // known record it is 2 + 0, the third text, montar(true, false). Reordering either side alone
    // would select the wrong query.
    return textos[(quarteio ? 2 : 0) + (registroConhecido ? 1 : 0)];
}

} // namespace

// Reads the lot of a label and, in the same query, what the following checks will ask, filing each
// answer for them. It returns just the lot, empty when none was found. A value in idRegistroAbate
// marks a tracked label and selects the larger query.
Registro leituraEtiqueta(MemoriaLeitura* memoria, const ChavesLeitura& k)
{
    // The extra groups are useful only if they can be remembered, so without an active memory the
    // plain lot statement is enough.
    if (!memoria || !memoria->ativa)
        return loteEntrada(k.numeroCaixa, k.codigoEmpresa);
    // Function statics: group lists and texts are built once and then reused for each label.
    static const std::vector<const Embutida*> gruposCaixa = gruposLeitura(false);
    static const std::vector<const Embutida*> gruposRastreada = gruposLeitura(true);
    static const QString textoCaixa = textoCombinado(gruposCaixa);
    static const QString textoRastreada = textoCombinado(gruposRastreada);
    // Converted the same way as in sentenca::loteEntrada, so that the key built by hand below
    // equals the one made there.
    const db::Value empresa = inteiro(k.codigoEmpresa);
    // The same label was already read in this reading, so its other answers were filed with it or
    // will be fetched singly.
    if (const Registro* lido = memoria->lembrar(
            chaveMemoria("loteEntrada", {{"NUMERO_CAIXA", k.numeroCaixa}, {"CODIGO_EMPRESA", empresa}})))
        return *lido;
    const db::Value ordem = inteiro(k.idOrdemProducao);
    const db::Value sequencial = inteiro(k.sequencialProdutoOrdem);
    const db::Value registro = k.idRegistroAbate ? db::Value(*k.idRegistroAbate) : db::Value();
    // Letter and piece number form the column key of kPecaJaLida: band A with piece 1 gives A1.
    // pecaJaLida builds the same text for its lookup.
    const QString peca = k.letraBanda + QString::number(k.tipoPeca);
    const std::vector<const Embutida*>& grupos = k.idRegistroAbate ? gruposRastreada : gruposCaixa;
    db::Query q(k.idRegistroAbate ? textoRastreada : textoCaixa);
    // One list of values serves both texts; the box label's text names only the first four.
    ligarCombinada(q, {{"NUMERO_CAIXA", k.numeroCaixa},
                       {"CODIGO_EMPRESA", empresa},
                       {"ID_ORDEM_PRODUCAO", ordem},
                       {"SEQUENCIAL_PRODUTO", sequencial},
                       {"ID_REGISTRO_ABATE", registro},
                       {"CHAVE", peca},
                       {"CODIGO", k.codigo},
                       {"ETIQUETA", k.etiqueta},
                       {"BANDA", k.letraBanda},
                       {"HABILITADO_UE", qint64(k.habilitadoUE ? 1 : 0)}});
    // The record's anomalies take only what is known before: they go beside the statement.
    if (k.idRegistroAbate)
        antecipar(*memoria, {sentenca::motivosDesclassificacao(double(*k.idRegistroAbate), k.letraBanda, ordem)}, {&q});
    else
        q.open();
    // Valid only after the query was opened, by antecipar for a tracked label or directly for a
    // box label.
    const Grupos lidos = lerGrupos(q);
    // Ask only for aliases in the chosen list: indice returns the list size for an unknown one,
    // and the access would be out of range. The tracked aliases are therefore used only after the
    // box label has returned.
    const auto linha = [&](const char* alias) -> const Registro& { return lidos.linhas[indice(grupos, alias)]; };
    const auto valorDe = [&](const char* alias) { return lidos.valores[indice(grupos, alias)]; };
    // The names and the order of values passed here must match those in the single functions
    // further down; a mismatch raises no error, it merely causes another query later.
    auto guardar = [&](const char* nome, Parametros parametros, const Registro& r) {
        memoria->guardar(chaveMemoria(nome, parametros), r);
    };

    const Registro& lote = linha("LEITURA_LOTE");
    guardar("loteEntrada", {{"NUMERO_CAIXA", k.numeroCaixa}, {"CODIGO_EMPRESA", empresa}}, lote);
    guardar("gancheiraDaEtiqueta", {{"NUMERO_CAIXA", k.numeroCaixa}}, valorDe("GANCHEIRA"));
    guardar("sifDaOrdem", {{"ID_ORDEM_PRODUCAO", ordem}}, valorDe("SIF"));
    guardar("quarteioAutomatico", {{"SEQUENCIAL_PRODUTO", sequencial}}, linha("AUTOMATICO"));
    const db::Value idLote = inteiro(lote.campo(QStringLiteral("ID_LOTE_ENTRADA")));
    // Without a lot there is no id to build these keys from, so the groups that hang on it are not
    // filed.
    if (!idLote.isNull()) {
        guardar("loteConsumido", {{"ID_LOTE_ENTRADA", idLote}}, valorDe("CONSUMIDO"));
        guardar("etiquetaQuarteio", {{"ID_LOTE_ENTRADA", idLote}}, linha("QUARTEIO"));
        guardar("tipoRecepcao", {{"ID_LOTE_ENTRADA", idLote}}, valorDe("RECEPCAO"));
        // Filed with a null lot, as the embedded statement was run: this is the record found
        // through the quarter's carcass weighing alone. The tracked label's record, filed further
        // down with lot and band, has a different key.
        guardar("registroAbate",
                {{"ID_LOTE_ENTRADA", db::Value()},
                 {"ID_CARCACA_PESAGEM", chave(linha("QUARTEIO").campo(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat())},
                 {"BANDA", QString()}},
                linha("REGISTRO_CAIXA"));
    }
    if (!k.idRegistroAbate)
        return lote;
    const Registro& porId = linha("REGISTRO_ID");
    guardar("registroAbatePorId", {{"ID_REGISTRO_ABATE", registro}}, porId);
    // The tracked groups were read only when the record exists.
    if (porId.vazio())
        return lote;
    guardar("verificaDestino", {{"ID_ORDEM_PRODUCAO", ordem}}, linha("DESTINO"));
    guardar("dataAbateDestinoDomestico", {}, valorDe("DOMESTICO"));
    guardar("pecaJaLida", {{"CHAVE", peca}, {"ID_REGISTRO_ABATE", registro}}, valorDe("PECA"));
    guardar("etiquetaRastreadaConsumida",
            {{"ID_ORDEM_PRODUCAO", ordem}, {"CODIGO", k.codigo}, {"ETIQUETA", k.etiqueta}}, valorDe("RASTREADA_CONSUMIDA"));
    const Registro& rastreado = linha("REGISTRO");
    const double idCarcaca = porId.campo(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
    // The carcass weighing comes from the record read by id, and the lot may be null here; the key
    // must use the same three values that a later registroAbate call passes.
    guardar("registroAbate", {{"ID_LOTE_ENTRADA", idLote}, {"ID_CARCACA_PESAGEM", chave(idCarcaca)}, {"BANDA", k.letraBanda}},
            rastreado);
    // Passes the known record id, so the pH history is filed under it. The anomalies are not among
    // these groups; antecipar has already filed them.
    guardarRegras(*memoria, lidos, grupos,
                  {ordem, idLote, idCarcaca, k.letraBanda, double(*k.idRegistroAbate), false, k.habilitadoUE},
                  linha("DESTINO"), rastreado);
    return lote;
}

// Reads together what the destination rules will ask and leaves it in the memory; there is no
// return value. The caller's queries in junto are opened along with it on either path, so the
// caller can read them afterwards.
void leituraRegrasDestino(MemoriaLeitura& memoria, const ChavesRegras& k, const std::vector<db::Query*>& junto)
{
    const db::Value lote = inteiro(k.idLoteEntrada);
    const Sentenca registro = sentenca::registroAbate(k.idCarcacaPesagem, lote, k.letraBanda);
    // The requirements stay at the front and the quarter's record, when asked, at the back; the
    // filing below relies on these two places.
    std::vector<Sentenca> antes{sentenca::verificaDestino(k.idOrdemProducao)};
    if (k.registroDoQuarteio)
        antes.push_back(sentenca::registroDoQuarteio(lote));
    // Without an active memory, or with the record read before, the statements go one by one.
    if (!memoria.ativa || memoria.lembrarLinhas(chaveDe(registro))) {
        antecipar(memoria, antes, junto);
        return;
    }
    const TextoRegras& regras = textoRegras(k.registroDoQuarteio, k.idRegistroAbate != 0);
    const std::vector<const Embutida*>& grupos = regras.grupos;
    db::Query q(regras.texto);
    // An unknown record goes as 0, which the nullif in kIdRegistroDasRegras turns into null so
    // that the record read by this query takes its place.
    ligarCombinada(q, {{"ID_ORDEM_PRODUCAO", inteiro(k.idOrdemProducao)},
                       {"ID_LOTE_ENTRADA", lote},
                       {"ID_CARCACA_PESAGEM", chave(k.idCarcacaPesagem)},
                       {"BANDA", k.letraBanda},
                       {"ID_REGISTRO_ABATE", chave(k.idRegistroAbate)},
                       {"HABILITADO_UE", qint64(k.habilitadoUE ? 1 : 0)}});
    std::vector<db::Query*> consultas = junto;
    consultas.push_back(&q);
    // With the record known before, its pH history and anomalies go beside the statement.
    std::vector<Sentenca> conhecidas;
    if (k.idRegistroAbate != 0)
        conhecidas = {sentenca::historicoPh(k.idRegistroAbate, lote),
                      sentenca::motivosDesclassificacao(k.idRegistroAbate, k.letraBanda, k.idOrdemProducao)};
    // Needed even when conhecidas is empty: this call is what opens the combined query and those
    // of junto, and lerGrupos must come after it.
    antecipar(memoria, conhecidas, consultas);
    const Grupos lidos = lerGrupos(q);
    const auto linha = [&](const char* alias) -> const Registro& { return lidos.linhas[indice(grupos, alias)]; };
    // Filed under the keys of the single statements, so that verificaDestino and the functions
    // like it find the answers without knowing about the combined query.
    guardarNovo(memoria, chaveDe(antes.front()), {linha("DESTINO")});
    if (k.registroDoQuarteio)
        guardarNovo(memoria, chaveDe(antes.back()), {linha("REGISTRO_QUARTEIO")});
    guardarNovo(memoria, chaveDe(registro), {linha("REGISTRO")});
    // When the record was known, the list has no PH or MOTIVOS group and this skips them;
    // antecipar filed both under the same keys.
    guardarRegras(memoria, lidos, grupos, k, linha("DESTINO"), linha("REGISTRO"));
}

db::Value gancheiraDaEtiqueta(const QString& numeroCaixa, MemoriaLeitura* memoria)
{
    return valor(memoria, "gancheiraDaEtiqueta", kGancheiraDaEtiqueta, {{"NUMERO_CAIXA", numeroCaixa}});
}

QString sifDaOrdem(const db::Value& idOrdemProducao, MemoriaLeitura* memoria)
{
    return valor(memoria, "sifDaOrdem", kSifDaOrdem, {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}}).asString();
}

bool loteConsumido(const db::Value& idLoteEntrada, MemoriaLeitura* memoria)
{
    // The statement selects the constant 1, so a non-null value means that a row exists.
    return !valor(memoria, "loteConsumido", kLoteConsumido, {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}}).isNull();
}

bool etiquetaRastreadaConsumida(const db::Value& idOrdemProducao, const QString& codigo, const QString& etiqueta,
                                MemoriaLeitura* memoria)
{
    // True when a weighing of this order holds either the code or the label text; the same label
    // weighed under another order does not count.
    return !valor(memoria, "etiquetaRastreadaConsumida", kEtiquetaRastreadaConsumida,
                  {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}, {"CODIGO", codigo}, {"ETIQUETA", etiqueta}})
                .isNull();
}

Registro etiquetaQuarteio(const db::Value& idLoteEntrada, MemoriaLeitura* memoria)
{
    return linha(memoria, "etiquetaQuarteio", kEtiquetaQuarteio, {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}});
}

db::Value tipoRecepcao(const db::Value& idLoteEntrada, MemoriaLeitura* memoria)
{
    return valor(memoria, "tipoRecepcao", kTipoRecepcao, {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}});
}

Registro registroAbatePorId(qint64 idRegistroAbate, MemoriaLeitura* memoria)
{
    return linha(memoria, "registroAbatePorId", kRegistroAbatePorId, {{"ID_REGISTRO_ABATE", idRegistroAbate}});
}

Registro loteAbateDoRegistro(qint64 idRegistroAbate, MemoriaLeitura* memoria)
{
    return linha(memoria, "loteAbateDoRegistro", kLoteAbateDoRegistro, {{"ID_REGISTRO_ABATE", idRegistroAbate}});
}

bool pecaJaLida(qint64 idRegistroAbate, const QString& letraBanda, int tipoPeca, MemoriaLeitura* memoria)
{
    // Only a stored 1 counts as read. CHAVE goes before the record id, the order in which
    // leituraEtiqueta files it.
    return valor(memoria, "pecaJaLida", kPecaJaLida,
                 {{"CHAVE", letraBanda + QString::number(tipoPeca)}, {"ID_REGISTRO_ABATE", idRegistroAbate}})
               .asInteger() == 1;
}

db::Value dataAbateDestinoDomestico(MemoriaLeitura* memoria)
{
    // Without parameters the key is the bare name, so one answer serves the entire reading.
    return valor(memoria, "dataAbateDestinoDomestico", kDataAbateDestinoDomestico, {});
}

namespace sentenca {

Sentenca loteEntrada(const QString& numeroCaixa, const db::Value& codigoEmpresa)
{
    // These builders keep name, text, converted values and form in one place, so that the function
    // that asks and the combined read that files cannot build different keys.
    return {"loteEntrada", kLoteEntrada, {{"NUMERO_CAIXA", numeroCaixa}, {"CODIGO_EMPRESA", inteiro(codigoEmpresa)}},
            Sentenca::Forma::Linha};
}

Sentenca verificaDestino(const db::Value& idOrdemProducao)
{
    return {"verificaDestino", kVerificaDestino, {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}},
            Sentenca::Forma::Linha};
}

Sentenca registroDoQuarteio(const db::Value& idLoteEntrada)
{
    return {"registroDoQuarteio", kRegistroDoQuarteio, {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}},
            Sentenca::Forma::Linha};
}

Sentenca registroAbate(double idCarcacaPesagem, const db::Value& idLoteEntrada, const QString& letraBanda)
{
    // A carcass weighing of 0 is sent as 0, not null; the lot may be null, in which case only the
    // carcass weighing can find the record.
    return {"registroAbate", kRegistroAbate,
            {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}, {"ID_CARCACA_PESAGEM", chave(idCarcacaPesagem)},
             {"BANDA", letraBanda}},
            Sentenca::Forma::Linha};
}

Sentenca desclassificacaoLote(const db::Value& idLoteAbate, const db::Value& idOrdemProducao)
{
    return {"desclassificacaoLote", kDesclassificacaoLote,
            {{"ID_LOTE_ABATE", inteiro(idLoteAbate)}, {"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}},
            Sentenca::Forma::Valor};
}

Sentenca procedenciasDestino(const db::Value& idDestinoProcedencia, const db::Value& idOrdemProducao)
{
    // The values go in the order of the key, order before provenance, although the function takes
    // them the other way round.
    return {"procedenciasDestino", kProcedenciasDestino,
            {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}, {"ID_DESTINO_PROCEDENCIA", inteiro(idDestinoProcedencia)}},
            Sentenca::Forma::Linhas};
}

Sentenca historicoPh(double idRegistroAbate, const db::Value& idLoteEntrada)
{
    // Form Linhas: the whole history is kept, since the rows may come from several chamber
    // openings and from the reception.
    return {"historicoPh", kHistoricoPh,
            {{"ID_REGISTRO_ABATE", chave(idRegistroAbate)}, {"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}},
            Sentenca::Forma::Linhas};
}

Sentenca motivosDesclassificacao(double idRegistroAbate, const QString& letraBanda, const db::Value& idOrdemProducao)
{
    return {"motivosDesclassificacao", kMotivosDesclassificacao,
            {{"ID_ORDEM_PRODUCAO", inteiro(idOrdemProducao)}, {"ID_REGISTRO_ABATE", chave(idRegistroAbate)},
             {"BANDA", letraBanda}},
            Sentenca::Forma::Linhas};
}

} // namespace sentenca

Registro registroAbate(double idCarcacaPesagem, const db::Value& idLoteEntrada, const QString& letraBanda,
                       MemoriaLeitura* memoria)
{
    return linha(memoria, sentenca::registroAbate(idCarcacaPesagem, idLoteEntrada, letraBanda));
}

// Files a slaughter record that was read with one carcass weighing (lida) a second time under the
// weighing of the lot's quarter. If it was read with 0 and the quarter gives 731, a later
// registroAbate with 731, the same lot and band finds it without a query. The reuse holds because
// kRegistroAbate prefers the quarter's record whatever weighing is passed. It never goes to the
// database.
void registroAbateDoQuarteio(MemoriaLeitura& memoria, const db::Value& idLoteEntrada, const QString& letraBanda,
                             double lida)
{
    const Registro* quarteio = memoria.lembrar(chaveDe(sentenca::registroDoQuarteio(idLoteEntrada)));
    const Linhas* registro = memoria.lembrarLinhas(chaveDe(sentenca::registroAbate(lida, idLoteEntrada, letraBanda)));
    // Does nothing unless both answers were read before and the quarter has a record; a later call
    // then simply queries.
    if (!quarteio || quarteio->vazio() || !registro)
        return;
    const double propria = quarteio->campo(QStringLiteral("ID_CARCACA_PESAGEM")).asFloat();
    memoria.guardarLinhas(chaveDe(sentenca::registroAbate(propria, idLoteEntrada, letraBanda)), *registro);
}

Registro registroDoQuarteio(const db::Value& idLoteEntrada, MemoriaLeitura* memoria)
{
    return linha(memoria, sentenca::registroDoQuarteio(idLoteEntrada));
}

Registro verificaDestino(const db::Value& idOrdemProducao, MemoriaLeitura* memoria)
{
    return linha(memoria, sentenca::verificaDestino(idOrdemProducao));
}

QString desclassificacaoLote(const db::Value& idLoteAbate, const db::Value& idOrdemProducao, MemoriaLeitura* memoria)
{
    // A record without slaughter lot has nothing to evaluate, so the answer is an empty text and
    // the database function is not called.
    if (idLoteAbate.isNull())
        return {};
    return ler(memoria, sentenca::desclassificacaoLote(idLoteAbate, idOrdemProducao)).front().campo(kValor).asString();
}

Linhas procedenciasDestino(const db::Value& idDestinoProcedencia, const db::Value& idOrdemProducao,
                           MemoriaLeitura* memoria)
{
    // The list may be empty, unlike the answers of the single-row functions, so callers must not
    // take front() unchecked.
    return ler(memoria, sentenca::procedenciasDestino(idDestinoProcedencia, idOrdemProducao));
}

Linhas historicoPh(double idRegistroAbate, const db::Value& idLoteEntrada, MemoriaLeitura* memoria)
{
    return ler(memoria, sentenca::historicoPh(idRegistroAbate, idLoteEntrada));
}

Linhas motivosDesclassificacao(double idRegistroAbate, const QString& letraBanda, const db::Value& idOrdemProducao,
                               MemoriaLeitura* memoria)
{
    return ler(memoria, sentenca::motivosDesclassificacao(idRegistroAbate, letraBanda, idOrdemProducao));
}

Registro itemDoProduto(const db::Value& idTabelaPcp, const QString& codigoProduto, MemoriaLeitura* memoria)
{
    // The code is trimmed before it is bound, so a padded and a clean form of it share one key and
    // one query.
    return linha(memoria, "itemDoProduto", kItemDoProduto,
                 {{"ID_TABELA_PCP", inteiro(idTabelaPcp)}, {"CODIGO_PRODUTO", codigoProduto.trimmed()}});
}

Registro quarteioAutomatico(const db::Value& sequencialProduto, MemoriaLeitura* memoria)
{
    // Returns an empty record both for an unknown product and when the configuration does not
    // enable the feature.
    return linha(memoria, "quarteioAutomatico", kQuarteioAutomatico,
                 {{"SEQUENCIAL_PRODUTO", inteiro(sequencialProduto)}});
}

} // namespace desossa::station::sql
