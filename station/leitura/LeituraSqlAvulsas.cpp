// The statements of label reading that run alone, outside the reading's memory.
#include "station/leitura/LeituraSql.h"
#include "station/leitura/LeituraSqlComum.h"

#include <cmath>

namespace desossa::station::sql {

// Prepares a statement without running it: the text is read as UTF-8 because it may carry accented
// literals, and values go in by name. The other helpers build on it: aberta also opens the query,
// linha copies its first row, and valor takes the first column of that row. Nothing here consults
// or fills a MemoriaLeitura, so each call asks the database again.
db::Query ligada(const char* texto, const Parametros& parametros)
{
    db::Query q(QString::fromUtf8(texto));
    // A name is listed once even when the text uses it twice, as :CODIGO_EMPRESA in both halves of
    // loteDoQuarteio.
    for (const auto& [nome, valor] : parametros)
        q.bind(QString::fromLatin1(nome), valor);
    return q;
}

// Returns the query already run, so callers go straight to eof, field or rowCount without opening
// it again.
db::Query aberta(const char* texto, const Parametros& parametros)
{
    db::Query q = ligada(texto, parametros);
    q.open();
    return q;
}

// Only the current row after opening is copied, so a statement that can match several rows must
// settle which comes first with its own ORDER BY.
Registro linha(const char* texto, const Parametros& parametros)
{
    return Registro::daLinhaAtual(aberta(texto, parametros));
}

// Null means either no row or a first column that is NULL. Callers that test existence with isNull
// therefore select the constant 1, which leaves only the first meaning.
db::Value valor(const char* texto, const Parametros& parametros)
{
    const db::Query q = aberta(texto, parametros);
    return q.eof() ? db::Value() : q.field(0);
}

// Keys may arrive as floating values; binding them as whole numbers keeps the comparison on the
// integer column itself. Null stays Null and so matches no row in an equality test. Rounding is to
// the nearest, halves away from zero: 41.9999 gives 42, where a plain cast would give 41. Because
// the value passes through a double, keys are exact only up to 2^53.
db::Value inteiro(const db::Value& v)
{
    if (v.isNull())
        return v;
    return db::Value(qint64(std::llround(v.asFloat())));
}

// Reads the layout rows in id order and keeps the first row of each column. With rows NUMERO_CAIXA
// (position 5, 8 digits), CODIGO_FABRICA (3 digits) and a second NUMERO_CAIXA (position 2, 6
// digits), the result is posicao 5, digitos 8 and, when imprimeEmpresa is set, digitosFabrica 3.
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
    bool numero = false;
    bool fabrica = false;
    for (int r = 0; r < q.rowCount(); ++r) {
        const QString coluna = q.value(r, 0).asString().trimmed().toUpper();
        if (coluna == QLatin1String("NUMERO_CAIXA") && !numero) {
            numero = true;
            layout.posicao = int(q.value(r, 1).asInteger());
            layout.digitos = int(q.value(r, 2).asInteger());
        } else if (coluna == QLatin1String("CODIGO_FABRICA") && !fabrica) {
            // Marked even when the company does not print its code; digitosFabrica then keeps the
            // default of LayoutCodigoBarras.
            fabrica = true;
            if (imprimeEmpresa)
                layout.digitosFabrica = int(q.value(r, 2).asInteger());
        }
    }
    // Without a NUMERO_CAIXA row the number cannot be located, so a default layout is returned and
    // factory digits already read are dropped.
    if (!numero)
        return {};
    return layout;
}

// Blocks with the same date are told apart by the higher history id, so the answer is stable.
Registro historicoBloqueio(const db::Value& idLoteEntrada)
{
    return linha(R"(
SELECT H.MENSAGEM_ERRO, H.MENSAGEM_ERRO_PALLET FROM KORVO_PCP.V_HIST_BLOQUEIO_LOTE_ENTRADA H
 WHERE H.ID_LOTE_ENTRADA = :ID_LOTE_ENTRADA
 ORDER BY H.DATA_BLOQUEIO DESC, H.ID_HISTORICO_BLOQUEIO DESC LIMIT 1)",
                 {{"ID_LOTE_ENTRADA", inteiro(idLoteEntrada)}});
}

// Joins two searches: lots whose quarter matches record, piece and side, and lots numbered
// `codigo` whose quarter has no piece type. No lot can be in both, since the first demands a
// TIPO_PECA value and the second its absence. The higher ID_LOTE_ENTRADA wins whichever half it
// came from: lot 120 from the first and 135 from the second give the number of 135. A Null record
// empties only the first half.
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

// The first half matches like loteDoQuarteio, but the second differs: it wants a lot numbered
// `codigo` with no quarter at all, not one whose quarter lacks a piece type. Both halves leave out
// cancelled and shipped lots and other companies' warehouses.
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

// Newest means the highest ID_TABELA_PCP among the orders of origin T whose history situation is
// A.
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

// There is no filter on dismantling, so a hook rack already dismantled is returned too, and the
// caller must look at the two columns.
Registro gancheira(qint64 idGancheira)
{
    return linha("SELECT DATA_DESMONTAGEM, USUARIO_DESMONTAGEM FROM KORVO_PCP.GANCHEIRA WHERE ID_GANCHEIRA = :ID_GANCHEIRA",
                 {{"ID_GANCHEIRA", idGancheira}});
}

// Lists the labels in order of entry. Cancelled and shipped lots are not filtered out, so each
// number still needs its own check; a rack with no labels gives an empty list.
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

// The SELECT is run for its effect: the database function does the dismantling when the query is
// opened, and its result is not read. No memory is cleared here, so a reading that holds one must
// forget it around this call.
void desmontarPallet(const db::Value& idPallet)
{
    db::Query q(QStringLiteral("SELECT korvo_pcp_pkg_pallet.desmontar_pallet(:ID_PALLET, 1)"));
    q.bind(QStringLiteral("ID_PALLET"), inteiro(idPallet));
    q.open();
}

// Hands back the open query with all matching items, for the caller to walk. A line of process T
// contributes only orders with operation R. The started state is recognised by the text 'Iniciada'
// that situacao_lista returns, so a change to that wording in the database would empty this list.
db::Query materiasPrimasAtivas(const db::Value& idLinha, const db::Value& data, const db::Value& sequencialProduto)
{
    // The coalesce matters because joining a NULL with || makes the whole text NULL; an order 310
    // without description still reads "O.P: 310 - , Matéria-Prima: ...".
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

// When several items consume the lot, the lowest id wins: of 88 and 91, 88 is returned. With
// controlaTerminal, items not assigned to a scale of `estacao` are discarded before that choice,
// so 91 is returned if only it is assigned here. Otherwise `estacao` is bound but has no
// influence.
Registro ordemDoLoteAbate(const db::Value& idLoteAbate, const db::Value& sequencialProduto, const db::Value& data,
                          const QString& estacao, bool controlaTerminal)
{
    return linha(R"(
SELECT OP.ID_ORDEM_PRODUCAO, P.CODIGO_PRODUTO
  FROM KORVO_PCP.ORDEM_PRODUCAO_LOTE OPL
  JOIN KORVO_PCP.ORDEM_PRODUCAO OP ON OP.ID_ORDEM_PRODUCAO = OPL.ID_ORDEM_PRODUCAO
  JOIN KORVO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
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

// Only the value 1 turns the validation on; other numbers count as off.
bool validacaoProcedenciaAtiva(const db::Value& idLinha)
{
    return valor("SELECT ATIVAR_VALIDACAO_PROCEDENCIA FROM KORVO_PCP.LINHA_PRODUCAO WHERE ID_LINHA_PRODUCAO = :ID",
                 {{"ID", inteiro(idLinha)}})
               .asInteger() == 1;
}

// The existence of a row is the permission itself. An order item with no rows therefore permits no
// destination, and a Null on either side answers false.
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

// Builds one text in SIGLA order, separated by commas without spaces, such as "CH,EU". The
// aggregate returns a row even when the item has no permissions, and its value is then NULL.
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
