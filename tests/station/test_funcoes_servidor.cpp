// Server functions of the reading, the label statements and the merges, called the way their
// callers call them: rows without an order of their own, nulls and repeated rows.
#include "tests/support/DbFixture.h"

namespace {

using testsupport::DbTest;

// Destinations 1 (domestic market) and 4 (domestic, not the internal market), 2 and 3 (export);
// order item 500 of production order 50; sales orders 71 and 72 to destinations 2 and 3, 73 to
// the domestic market and 74 without a destination.
const char* const kDestinos = R"(
INSERT INTO korvo_pec.destino_abate (id_destino_abate, sigla, descricao, tipo_destino, mercado_interno) VALUES
    (1, 'MI', 'MERCADO INTERNO', 'D', 1), (2, 'UE', 'UNIAO EUROPEIA', 'E', 0), (3, 'CH', 'CHILE', 'E', 0),
    (4, 'DX', 'DOMESTICO', 'D', 0);
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, codigo_empresa, data)
VALUES (500, 50, 1, current_date);
INSERT INTO korvo_ven.ordem_venda (id_ordem_venda, id_destino_abate) VALUES (71, 2), (72, 3), (73, 1), (74, NULL);
)";

// The rows of destinos_ordem_producao(500) as the plant login reads them, sorted here since the
// function gives no order: "destination:export flag" joined by spaces.
QString destinos(const std::shared_ptr<db::Connection>& conn)
{
    db::Query q(conn, QStringLiteral("SELECT string_agg(id_destino_abate || ':' || ordem_exportacao, ' '"
                                     " ORDER BY id_destino_abate, ordem_exportacao)"
                                     " FROM korvo_desossa.destinos_ordem_producao(500)"));
    q.open();
    return q.field(0).asString();
}

TEST_F(DbTest, DestinosDaOrdemDeProducao)
{
    struct Caso {
        const char* nome;
        const char* itens; // sales orders of the items of order 50; -1 is an item without one
        const char* esperado;
    };
    const Caso casos[] = {
        {"no items: the domestic market", "", "1:0"},
        {"one export destination", "71", "2:1"},
        {"a destination named by two items comes once", "71,71", "2:1"},
        {"two export destinations", "71,72", "2:1 3:1"},
        {"an item without a sales order adds the domestic market", "71,-1", "1:0 2:1"},
        {"a sales order without a destination counts as none named", "74", "1:0"},
        {"the domestic market named by a sales order and added for an item without one", "73,-1", "1:0 1:1"},
    };
    sql(QString::fromUtf8(kDestinos));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        sql(QStringLiteral("DELETE FROM korvo_pcp.item_tabela_pcp"));
        int id = 1;
        for (const QString& ov : QString::fromUtf8(c.itens).split(QLatin1Char(','), Qt::SkipEmptyParts))
            sql(QStringLiteral("INSERT INTO korvo_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda)"
                               " VALUES (:id, 50, nullif(:ov, -1))"),
                {{QStringLiteral("id"), id++}, {QStringLiteral("ov"), ov.toInt()}});
        EXPECT_EQ(destinos(hostConn), QString::fromUtf8(c.esperado));
    }
}

// Field formats of the label statements, on values of a materialized row so that they are worked
// out while the statement runs (constants would be folded when it is planned).
TEST_F(DbTest, FormatosDosCamposDeEtiqueta)
{
    struct Caso {
        const char* expressao; // over the columns of `dados`; campo_ names the schema's functions
        const char* esperado;  // "<null>" for null
    };
    const Caso casos[] = {
        {"campo_rpad(texto, 5)", "abc  "},
        {"campo_rpad(texto, 2)", "ab"},
        {"campo_rpad(texto, 2.9)", "ab"},
        {"campo_rpad(texto, 1)", "a"},
        {"campo_rpad(texto, 0.9)", "<null>"},
        {"campo_rpad(texto, 0)", "<null>"},
        {"campo_rpad(texto, -3)", "<null>"},
        {"campo_rpad(texto, NULL)", "<null>"},
        {"campo_rpad(vazio, 4)", "<null>"},
        {"campo_rpad(nulo, 4)", "<null>"},
        {"campo_rpad(campo_data(data, 'YYYY'), 6)", "2024  "},
        {"campo_rpad(campo_data(data, ''), 6)", "<null>"},
        {"campo_rpad(campo_trim(campo_numero(peso, 'FM99990D000')), 8)", "12,500  "},
        {"campo_rpad(campo_numero(peso, '9990D0'), 5)", "   12"},
        {"campo_data(data, 'DD/MM/YYYY HH24:MI')", "05/03/2024 07:08"},
        {"campo_data(data, '')", "<null>"},
        {"campo_data(data, NULL)", "<null>"},
        {"campo_data(NULL, 'YYYY')", "<null>"},
        {"campo_data(data, ' ')", " "},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.expressao);
        db::Query q(hostConn, QStringLiteral("WITH dados AS MATERIALIZED (SELECT 'abc'::text texto, ''::text vazio,"
                                             " NULL::text nulo, timestamp '2024-03-05 07:08:09' data, 12.5 peso)"
                                             " SELECT coalesce(%1, '<null>') FROM dados")
                                  .arg(QString::fromUtf8(c.expressao)
                                           .replace(QStringLiteral("campo_"),
                                                    QStringLiteral("korvo_ven_pkg_layout_exp.campo_"))));
        q.open();
        EXPECT_EQ(q.field(0).asString(), QString::fromUtf8(c.esperado));
    }
}

// Box numbers of merged labels: eight digits of the shared sequence, then the line as three
// digits when the line's company prints it.
TEST_F(DbTest, NumerosDeCaixaDaMescla)
{
    sql(QStringLiteral(
        "INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo)"
        " VALUES (7, 1, 'DESOSSA', 'D'), (8, 2, 'MIUDOS', 'D'), (9, 3, 'TENDAL', 'T');"
        "INSERT INTO korvo_pcp.parametro_numero_etiqueta (codigo_empresa, imprime_empresa) VALUES (1, 1), (2, 0);"
        "SELECT setval('korvo_pcp.sq_numero_caixa', 41);"));
    struct Caso {
        const char* chamada;
        const char* esperado;
    };
    const Caso casos[] = {
        {"korvo_pcp_pkg_lote_entrada.gera_numero_caixa(7)", "00000042007"},
        {"korvo_pcp_pkg_lote_entrada.gera_numero_caixa(8)", "00000043"},
        {"korvo_pcp_pkg_lote_entrada.gera_numero_caixa(9)", "00000044"},
        {"korvo_pcp_pkg_lote_entrada.gera_numero_caixa(99)", "00000045"},
        {"korvo_ven_pkg_item_recepcao_produto.gera_numero_caixa(1)", "00000046"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chamada);
        EXPECT_EQ(adminValue(QStringLiteral("SELECT %1").arg(QString::fromUtf8(c.chamada))).asString(),
                  QString::fromUtf8(c.esperado));
    }
}

} // namespace
