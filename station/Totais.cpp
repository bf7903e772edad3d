#include "station/Totais.h"

#include "db/Query.h"
#include "frame/FormatFloat.h"
#include "station/Milesimos.h"

namespace desossa::station {
namespace totais {

// Every item of the order and every item of the day's planned orders, with what it has to
// produce (W: the expected weight of a piece) and what its weighings registered.
const char* const sqlTotal = R"(
WITH ITENS AS (
SELECT T.ID_TABELA_PCP, T.ORIGEM, T.DATA_PROGRAMACAO, coalesce(L.PERMITIR_SUBST_MP_ENT_PROD, 0) PERMITIR_SUBST,
       PR.CODIGO_PRODUTO, upper(OP.CODIGO_UNIDADE_MEDIDA) UNIDADE, OP.QUANTIDADE,
       round(CASE WHEN coalesce(OP.CODIGO_UNIDADE_MEDIDA, 'UN') = 'KG' THEN OP.QUANTIDADE
                  ELSE OP.QUANTIDADE * W.PESO END, 3) PESO_PRODUZIR,
       round(CASE WHEN coalesce(OP.CODIGO_UNIDADE_MEDIDA, 'UN') = 'KG' THEN OP.QUANTIDADE / W.PESO
                  ELSE OP.QUANTIDADE END, 3) PECAS_PRODUZIR,
       R.PECAS, R.PESO
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  LEFT JOIN KORVO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
  LEFT JOIN KORVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 CROSS JOIN (SELECT coalesce(CAST(:PESO_BRUTO AS numeric), 1) PESO) W
 CROSS JOIN LATERAL (SELECT count(*) PECAS, coalesce(sum(PD.PESO), 0) PESO
                       FROM KORVO_PEC.PESAGEM_DESOSSA PD
                      WHERE PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO) R
 WHERE T.ID_TABELA_PCP = :ID_TABELA_PCP
    OR (T.ORIGEM = 'P' AND T.DATA_PROGRAMACAO = :DATA_PRODUCAO)
),
PARCIAIS AS (
SELECT sum(I.PECAS) QTDE_REGISTRADA_OP, 'PC' UNIDADE_REGISTRADA_OP, sum(I.PESO) PESO_REGISTRADO_OP,
       sum(I.PECAS_PRODUZIR) - sum(I.PECAS) QTDE_RESTANTE_OP, sum(I.PESO_PRODUZIR) - sum(I.PESO) PESO_RESTANTE_OP,
       NULL::numeric QTDE_REGISTRADA_PRODUTO, NULL::varchar UNIDADE_REGISTRADA_PRODUTO,
       NULL::numeric PESO_REGISTRADO_PRODUTO, NULL::numeric QTDE_RESTANTE_PRODUTO, NULL::numeric PESO_RESTANTE_PRODUTO,
       NULL::numeric QTDE_REGISTRADA_DIA, NULL::varchar UNIDADE_REGISTRADA_DIA, NULL::numeric PESO_REGISTRADO_DIA,
       NULL::numeric QTDE_RESTANTE_DIA, NULL::numeric PESO_RESTANTE_DIA
  FROM ITENS I
 WHERE I.ID_TABELA_PCP = :ID_TABELA_PCP
   AND coalesce(I.ORIGEM, ' ') <> 'I'
HAVING sum(I.PECAS_PRODUZIR) > 0
UNION ALL
SELECT NULL, NULL, NULL, NULL, NULL,
       sum(I.PECAS), I.UNIDADE, sum(I.PESO),
       sum(CASE WHEN I.ORIGEM = 'I' THEN 0 ELSE I.PECAS_PRODUZIR END) - sum(I.PECAS),
       sum(CASE WHEN I.ORIGEM = 'I' THEN I.QUANTIDADE ELSE I.PESO_PRODUZIR END) - sum(I.PESO),
       NULL, NULL, NULL, NULL, NULL
  FROM ITENS I
 WHERE I.ID_TABELA_PCP = :ID_TABELA_PCP
   AND CASE WHEN I.PERMITIR_SUBST = 1
            THEN coalesce(CAST(:CODIGO_PRODUTO_PRINCIPAL AS varchar), '0') IN ('0', '')
                 OR I.CODIGO_PRODUTO = CAST(:CODIGO_PRODUTO_PRINCIPAL AS varchar)
            ELSE I.CODIGO_PRODUTO = CAST(:CODIGO_PRODUTO AS varchar) END
 GROUP BY I.UNIDADE
HAVING sum(CASE WHEN I.ORIGEM = 'I' THEN I.QUANTIDADE ELSE I.PESO_PRODUZIR END) > 0
UNION ALL
SELECT NULL, NULL, NULL, NULL, NULL,
       NULL, NULL, NULL, NULL, NULL,
       sum(I.PECAS), 'PC', sum(I.PESO),
       round(sum(I.PECAS_PRODUZIR) + 0.499) - sum(I.PECAS), sum(I.PESO_PRODUZIR) - sum(I.PESO)
  FROM ITENS I
 WHERE I.ORIGEM = 'P'
   AND I.DATA_PROGRAMACAO = :DATA_PRODUCAO
   AND coalesce(CAST(:TIPO_LINHA AS varchar), ' ') <> 'I'
HAVING sum(I.PESO_PRODUZIR) > 0
)
SELECT coalesce(sum(QTDE_REGISTRADA_OP), 0) QTDE_REGISTRADA_OP, max(UNIDADE_REGISTRADA_OP) UNIDADE_REGISTRADA_OP,
       coalesce(sum(PESO_REGISTRADO_OP), 0) PESO_REGISTRADO_OP, coalesce(sum(QTDE_RESTANTE_OP), 0) QTDE_RESTANTE_OP,
       coalesce(sum(PESO_RESTANTE_OP), 0) PESO_RESTANTE_OP,
       coalesce(sum(QTDE_REGISTRADA_PRODUTO), 0) QTDE_REGISTRADA_PRODUTO,
       max(UNIDADE_REGISTRADA_PRODUTO) UNIDADE_REGISTRADA_PRODUTO,
       coalesce(sum(PESO_REGISTRADO_PRODUTO), 0) PESO_REGISTRADO_PRODUTO,
       coalesce(sum(QTDE_RESTANTE_PRODUTO), 0) QTDE_RESTANTE_PRODUTO,
       coalesce(sum(PESO_RESTANTE_PRODUTO), 0) PESO_RESTANTE_PRODUTO,
       coalesce(sum(QTDE_REGISTRADA_DIA), 0) QTDE_REGISTRADA_DIA, max(UNIDADE_REGISTRADA_DIA) UNIDADE_REGISTRADA_DIA,
       coalesce(sum(PESO_REGISTRADO_DIA), 0) PESO_REGISTRADO_DIA, coalesce(sum(QTDE_RESTANTE_DIA), 0) QTDE_RESTANTE_DIA,
       coalesce(sum(PESO_RESTANTE_DIA), 0) PESO_RESTANTE_DIA,
       coalesce(sum(PESO_RESTANTE_PRODUTO), 0) RESTANTES
  FROM PARCIAIS)";

const char* const sqlPrincipal = R"(
SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO DESCRICAO_PRODUTO, EG.DESCRICAO DESCRICAO_ESPECIE, PD.NUMERO, PD.PESO,
       TG.SIGLA, TG.DESCRICAO DESCRICAO_TIPIFICACAO, QC.DESCRICAO DESCRICAO_QUALIDADE, PD.ID_LOCAL_PRODUCAO,
       PD.ID_PESAGEM_DESOSSA, PD.ID_ORDEM_PRODUCAO, PD.ID_QUALIDADE_CARCACA, PD.ID_TIPIFICACAO_GADO,
       PD.ID_ESPECIE_GADO, PD.USUARIO, PD.SEQUENCIAL_PRODUTO, PD.ID_PARAMETRO_LOTE, PL.NUMERO_LOTE,
       PL.DESCRICAO DESCRICAO_LOTE, PD.DATA_MOVIMENTO, PD.FORMA_ENTRADA,
       CASE coalesce(PD.FORMA_ENTRADA, 'B') WHEN 'B' THEN 'Balança' WHEN 'M' THEN 'Manual' WHEN 'L' THEN 'Leitor'
            WHEN 'A' THEN 'Leitor/Bal' END D_FORMA_ENTRADA,
       PD.ETIQUETA_RASTREABILIDADE, PD.ID_RECIPIENTE_INDUSTRIAL, PD.PESO_RECIPIENTE, PD.QTDE_VARA,
       PD.TARA_TOTAL_VARA, PD.TARA_BALANCIM
  FROM KORVO_PEC.PESAGEM_DESOSSA PD
  LEFT JOIN KORVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = PD.SEQUENCIAL_PRODUTO
  LEFT JOIN KORVO_PEC.ESPECIE_GADO EG ON EG.ID_ESPECIE_GADO = PD.ID_ESPECIE_GADO
  LEFT JOIN KORVO_PEC.TIPIFICACAO_GADO TG ON TG.ID_TIPIFICACAO_GADO = PD.ID_TIPIFICACAO_GADO
  LEFT JOIN KORVO_PEC.QUALIDADE_CARCACA QC ON QC.ID_QUALIDADE_CARCACA = PD.ID_QUALIDADE_CARCACA
  LEFT JOIN KORVO_PCP.PARAMETRO_LOTE PL ON PL.ID_PARAMETRO_LOTE = PD.ID_PARAMETRO_LOTE
 WHERE PD.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO
   AND (CAST(:ID_LOCAL_PRODUCAO AS integer) = 0 OR coalesce(PD.ID_LOCAL_PRODUCAO, 0) = :ID_LOCAL_PRODUCAO)
 ORDER BY PD.NUMERO DESC NULLS LAST, PD.ID_PESAGEM_DESOSSA DESC)";

double pesoMedioOrdem(const db::Value& idOrdemProducao)
{
    const double peso = db::selectValue(QStringLiteral(R"(
SELECT CASE WHEN OP.ID_RECEPCAO_ITEM_RASTREADO IS NOT NULL
            THEN (SELECT avg(LE.PESO) FROM KORVO_PCP.LOTE_ENTRADA LE
                   WHERE LE.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
                     AND LE.ID_RASTREIO_ORIGEM = OP.ID_RECEPCAO_ITEM_RASTREADO)
            ELSE (SELECT P.PESO_BRUTO FROM KORVO_VEN.PRODUTO P WHERE P.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO) END
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
 WHERE OP.ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO)"),
                                        {{QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao}})
                            .asFloat();
    return peso == 0 ? 1 : peso;
}

PainelTotais AtualizaGrids(db::Query& total, const ContextoLista& contexto, const DadosEstacao& dados,
                           const QString& codigoProduto)
{
    const db::Value idOrdem = dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"));
    const db::Value produtoItem = dados.ordem.campo(QStringLiteral("CODIGO_PRODUTO"));
    const QString origem = contexto.item.campo(QStringLiteral("ORIGEM")).asString();

    total.close();
    total.setSql(QString::fromUtf8(sqlTotal));
    total.bind(QStringLiteral("ID_TABELA_PCP"), dados.ordem.campo(QStringLiteral("ID_TABELA_PCP")));
    total.bind(QStringLiteral("CODIGO_PRODUTO"),
               codigoProduto.trimmed().isEmpty() ? produtoItem : db::Value(codigoProduto.trimmed()));
    total.bind(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL"), produtoItem);
    total.bind(QStringLiteral("TIPO_LINHA"), origem);
    total.bind(QStringLiteral("DATA_PRODUCAO"), contexto.dataDesossa);
    total.bind(QStringLiteral("PESO_BRUTO"), pesoMedioOrdem(idOrdem));
    total.open();

    PainelTotais painel;
    painel.idTabelaPcp = dados.ordem.campo(QStringLiteral("ID_TABELA_PCP"));
    if (origem == QLatin1String("I")) {
        painel.painelOP = false;
        painel.painelDia = false;
        painel.quantidadeProduto = false;
        painel.unidadeProduto = total.field(QStringLiteral("UNIDADE_REGISTRADA_PRODUTO")).asString();
    } else if (origem != QLatin1String("P")) {
        painel.painelDia = false;
    }
    return painel;
}

QString textoTotal(const db::Query& total, const QString& coluna)
{
    const QString nome = coluna.toUpper();
    const db::Value valor = total.field(nome);
    if (nome.startsWith(QLatin1String("UNIDADE_")))
        return valor.asString();
    if (nome.startsWith(QLatin1String("PESO_")))
        return FormatFloat(QStringLiteral("##,###,##0.00"), valor.asFloat());
    return FormatFloat(QStringLiteral("0000"), valor.asFloat());
}

int AtualizaNumeroCarcaca(EstadoEstacao& estado, const DadosEstacao& dados)
{
    estado.numero_carcaca = static_cast<int>(
        db::selectValue(
            QStringLiteral("SELECT coalesce(max(NUMERO), 0) + 1 FROM KORVO_PEC.PESAGEM_DESOSSA "
                           "WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO"),
            {{QStringLiteral("ID_ORDEM_PRODUCAO"), dados.ordem.campo(QStringLiteral("ID_ORDEM_PRODUCAO"))}})
            .asInteger());
    return estado.numero_carcaca;
}

bool TestaNumeracaoPecas(EstadoEstacao& estado, const db::Query& total, const db::Value& idOrdemProducaoGrade)
{
    if (emMilesimos(total.field(QStringLiteral("RESTANTES")).asFloat()) == 0)
        return false;
    if (!estado.AtualizouOrdem) {
        db::execSql(QStringLiteral("UPDATE KORVO_PCP.ORDEM_PRODUCAO SET SITUACAO = 'P' "
                                   "WHERE ID_ORDEM_PRODUCAO = :ID_ORDEM_PRODUCAO"),
                    {{QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducaoGrade}});
        estado.AtualizouOrdem = true;
    }
    return true;
}

} // namespace totais
} // namespace desossa::station
