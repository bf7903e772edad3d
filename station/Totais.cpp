/*
 * Works out an order's totals and which panels show them, formats each total as text, numbers the
 * next piece and updates the order's status while pieces remain. AtualizaGrids opens the totals
 * query and leaves it open; textoTotal and TestaNumeracaoPecas read that same row, so they depend
 * on it having run for the current order. The next number and the mark that the status was already
 * written live in the station state.
 */
#include "station/Totais.h"

#include "db/Query.h"
#include "frame/FormatFloat.h"
#include "station/Milesimos.h"

namespace desossa::station {
namespace totais {

// The formula lives on the server, so that the recording re-checks a piece-count limit with it.
const char* const sqlTotal = R"(
SELECT * FROM korvo_desossa.total_ordem_producao(CAST(:ID_TABELA_PCP AS integer), CAST(:CODIGO_PRODUTO AS varchar),
    CAST(:CODIGO_PRODUTO_PRINCIPAL AS varchar), CAST(:TIPO_LINHA AS varchar), CAST(:DATA_PRODUCAO AS date),
    CAST(:PESO_BRUTO AS numeric)))";

// A production place of 0 lifts the place filter; with any other, a weighing without a place
// counts as 0 and drops out. The outer joins keep weighings whose lot, grade or species is not
// set.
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
    const double peso = db::selectValue(QStringLiteral("SELECT korvo_desossa.peso_medio_ordem(:ID_ORDEM_PRODUCAO)"),
                                        {{QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao}})
                            .asFloat();
    // A zero average is passed on as 1, so PESO_BRUTO never reaches the totals function as zero.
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
    // A blank code falls back to the order item's product, making both product parameters equal.
    total.bind(QStringLiteral("CODIGO_PRODUTO"),
               codigoProduto.trimmed().isEmpty() ? produtoItem : db::Value(codigoProduto.trimmed()));
    total.bind(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL"), produtoItem);
    total.bind(QStringLiteral("TIPO_LINHA"), origem);
    total.bind(QStringLiteral("DATA_PRODUCAO"), contexto.dataDesossa);
    total.bind(QStringLiteral("PESO_BRUTO"), pesoMedioOrdem(idOrdem));
    total.open();

    PainelTotais painel;
    painel.idTabelaPcp = dados.ordem.campo(QStringLiteral("ID_TABELA_PCP"));
    // Origin "I" hides both panels and the product quantity, and reads the unit from the row just
    // opened, so this must follow open(). "P" keeps the defaults; any other origin, even an empty
    // one, loses only the day panel.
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

// The column's prefix picks the format, upper-cased first so that case doesn't matter: units stay
// text, weights get two decimals, and the rest are padded to four digits, 7 giving 0007.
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

// Takes the order's highest number plus one, so gaps stay unfilled: 1, 2 and 5 give 6, and an
// order without weighings starts at 1.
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
    // Compared in thousandths so that a tiny floating-point residue still counts as none left; a
    // negative remainder is not zero and goes on.
    if (emMilesimos(total.field(QStringLiteral("RESTANTES")).asFloat()) == 0)
        return false;
    // Keeps the update to one run while the flag stays set. The flag carries no order id, so
    // another order is updated only after it is cleared.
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
