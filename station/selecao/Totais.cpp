/*
 * Reads the production totals of the current order item and works out the number of its next
 * piece. AtualizaGrids reopens the caller's query with sqlTotal and returns the panel layout;
 * textoTotal and TestaNumeracaoPecas then read columns of that same query, so it must be open, and
 * reopened after a weighing, before they are called. The next piece number and the mark that the
 * order is in production are kept in the EstadoEstacao that the caller passes in.
 */
#include "station/selecao/Totais.h"

#include "db/Query.h"
#include "frame/FormatFloat.h"
#include "station/estacao/Milesimos.h"

namespace desossa::station {
namespace totais {

// The expected weight of a piece of :ID_ORDEM_PRODUCAO: 1 when missing or zero.
#define PESO_MEDIO_ORDEM "coalesce(nullif(korvo_desossa.peso_medio_ordem(:ID_ORDEM_PRODUCAO), 0), 1)"

// The formula lives on the server, so that the recording re-checks a piece-count limit with it.
const char* const sqlTotal = R"(
SELECT * FROM korvo_desossa.total_ordem_producao(CAST(:ID_TABELA_PCP AS integer), CAST(:CODIGO_PRODUTO AS varchar),
    CAST(:CODIGO_PRODUTO_PRINCIPAL AS varchar), CAST(:TIPO_LINHA AS varchar), CAST(:DATA_PRODUCAO AS date),
    )" PESO_MEDIO_ORDEM ")";

// Runs the macro's expression by itself, so the caller gets the very weight that sqlTotal hands to
// the server function.
double pesoMedioOrdem(const db::Value& idOrdemProducao)
{
    return db::selectValue(QStringLiteral("SELECT " PESO_MEDIO_ORDEM),
                           {{QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducao}})
        .asFloat();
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
    // A blank field falls back to the order item's own product, and both product parameters are
    // then equal. The text is bound trimmed, so spaces around a code do not keep it from matching.
    total.bind(QStringLiteral("CODIGO_PRODUTO"),
               codigoProduto.trimmed().isEmpty() ? produtoItem : db::Value(codigoProduto.trimmed()));
    total.bind(QStringLiteral("CODIGO_PRODUTO_PRINCIPAL"), produtoItem);
    total.bind(QStringLiteral("TIPO_LINHA"), origem);
    total.bind(QStringLiteral("DATA_PRODUCAO"), contexto.dataDesossa);
    // This name occurs only inside PESO_MEDIO_ORDEM, which is pasted onto the end of sqlTotal; a
    // rename there must be repeated here.
    total.bind(QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdem);
    total.open();

    PainelTotais painel;
    painel.idTabelaPcp = dados.ordem.campo(QStringLiteral("ID_TABELA_PCP"));
    // PainelTotais starts with everything shown and the unit "KG". "I" switches off both panels
    // and the quantities and takes its unit from the row just opened, "P" keeps the defaults, and
    // other values, an empty one included, lose just the day panel.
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
    // The prefix of the column name decides the format, so a new column must follow this naming.
    // RESTANTES has neither prefix and is shown as a quantity.
    if (nome.startsWith(QLatin1String("UNIDADE_")))
        return valor.asString();
    if (nome.startsWith(QLatin1String("PESO_")))
        return FormatFloat(QStringLiteral("##,###,##0.00"), valor.asFloat());
    return FormatFloat(QStringLiteral("0000"), valor.asFloat());
}

int AtualizaNumeroCarcaca(EstadoEstacao& estado, const DadosEstacao& dados)
{
    // The coalesce gives an order without weighings the number 1. Gaps are not refilled: pieces 1,
    // 2 and 5 give 6.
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
    // Compared in thousandths, so that a tiny floating-point residue counts as nothing left.
    if (emMilesimos(total.field(QStringLiteral("RESTANTES")).asFloat()) == 0)
        return false;
    if (!estado.AtualizouOrdem) {
        db::execSql(QStringLiteral("SELECT korvo_desossa.marcar_ordem_em_producao(:ID_ORDEM_PRODUCAO)"),
                    {{QStringLiteral("ID_ORDEM_PRODUCAO"), idOrdemProducaoGrade}});
        // Set after the statement has run: if that throws, the flag stays false and the next
        // weighing tries again.
        estado.AtualizouOrdem = true;
    }
    return true;
}

} // namespace totais
} // namespace desossa::station
