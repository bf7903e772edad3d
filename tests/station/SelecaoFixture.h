/*
 * Seeds one small production scenario in the test database and reads it back into the station
 * structures that tests work on. The same script runs in the set-up and in the reset between table
 * cases, and each run is followed by a load of one order item. The load fills the shared context
 * and data members, which then keep what was read: a test that changes rows afterwards has to load
 * again to see them there. The station state member is touched by neither the load nor the reset.
 */
#pragma once

#include "db/Query.h"
#include "station/estacao/EstadoEstacao.h"
#include "station/estacao/Registro.h"
#include "tests/support/DbFixture.h"

#include <QString>

namespace selecaotest {

// Some rows are there to be missed by a lookup. Product 200 has material 12, while family 1 is
// linked only to material 11; lot 2 has no row in familia_lote; lot 3 repeats the number L001
// under company 2, so a search by number alone finds two lots. The ids are fixed because the
// fixture and its tests name them directly, as in carregar(1001).
const char* const kBase = R"(
INSERT INTO korvo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO TESTE'), (2, 'OUTRA');
INSERT INTO korvo.config_korvo (versao_controle_estoque, utiliza_rendimento) VALUES (1, 0);
INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, limite_peso_minimo) VALUES (1, 1, 10);
INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa)
VALUES (10, 1, 'DESOSSA', 'D', 1), (20, 1, 'DESOSSA 2', 'D', 1);
INSERT INTO korvo_pcp.familia (id_familia, descricao) VALUES (1, 'BOVINOS');
INSERT INTO korvo_pcp.familia_materia_prima (id_familia, codigo_material) VALUES (1, 11);
INSERT INTO korvo_pcp.procedencia (id_procedencia, descricao) VALUES (1, 'FAZENDA');
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao, forma_movimentacao, codigo_material,
                               peso_bruto, tara_carretilha, tara_gancheira, tara_balancim, tara_vara,
                               utiliza_recipiente_industrial, tipo_classificacao)
VALUES (100, '100', 'PICANHA', 'P', 11, 20, 2.0, 1.5, 0.75, NULL, 0, 'CSO'),
       (200, '200', 'ALCATRA', 'P', 12, 2.5, NULL, NULL, NULL, NULL, 0, 'CSO'),
       (300, '300', 'COSTELA', 'P', 11, 30, NULL, NULL, NULL, 0.35, 1, 'CCO'),
       (400, '400', 'MIUDOS', 'L', 13, NULL, NULL, NULL, NULL, NULL, 0, 'CSO');
INSERT INTO korvo_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso)
VALUES (1, 'C01', 'CARRINHO', 12), (2, 'C02', 'CAIXA', 5);
INSERT INTO korvo_pcp.parametro_lote (id_parametro_lote, numero_lote, descricao, codigo_empresa)
VALUES (1, 'L001', 'LOTE PADRAO', 1), (2, 'L002', 'LOTE FORA DA FAMILIA', 1), (3, 'L001', 'LOTE DA OUTRA', 2);
INSERT INTO korvo_pcp.familia_lote (id_familia, id_parametro_lote) VALUES (1, 1);
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, origem, id_familia)
VALUES (500, 1, 10, current_date, 'OP DESOSSA', 'I', 'C', 'N', 1);
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, quantidade, codigo_unidade_medida, sequencial_produto,
                                      id_parametro_lote)
VALUES (1001, 500, 1, 1, current_date, 'P', 100, 'KG', 100, 1),
       (1002, 500, 1, 1, current_date, 'P', 10, 'UN', 200, NULL);
)";

// A company with its production parameters, a deboning line (10), the family BOVINOS (1)
// with material 11 as raw material, products with tares, two industrial containers and one
// started order of today (500, family 1) with item 1001 (product 100, 100 KG, lot L001) and
// item 1002 (product 200, 10 UN).
class SelecaoTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        // The order matters: the base set-up runs first, then the seed, and carregar comes last
        // because it reads the rows that kBase inserts.
        DbTest::SetUp();
        sql(QString::fromUtf8(kBase));
        carregar(1001);
    }

    // Back to the rows of SetUp, for the next case of a table (the cases change rows that the
    // plant session must see, so they are committed and then wiped).
    void reiniciar()
    {
        // Besides the tables kBase fills, the list has lote_entrada, pesagem_desossa and
        // item_recepcao_produto, so rows a case adds there go too. A case that writes to another
        // table needs it added here, and so does a new table in kBase, or its fixed ids would be
        // inserted twice.
        sql(QStringLiteral(
            "TRUNCATE korvo_fis.empresa, korvo.config_korvo, korvo_pcp.parametros, korvo_pcp.linha_producao, "
            "korvo_pcp.familia, korvo_pcp.familia_materia_prima, korvo_pcp.procedencia, korvo_ven.produto, "
            "korvo_pcp.recipiente_industrial, korvo_pcp.parametro_lote, korvo_pcp.familia_lote, "
            "korvo_pcp.tabela_pcp, korvo_pcp.ordem_producao, korvo_pcp.lote_entrada, "
            "korvo_pec.pesagem_desossa, "
            "korvo_ven.item_recepcao_produto"));
        sql(QString::fromUtf8(kBase));
        // Goes back to item 1001 even if the case had loaded another one. Whatever the case left
        // in estado stays.
        carregar(1001);
    }

    // The list row, line and parameters as the station copies them, for an order item.
    void carregar(int idOrdemProducao)
    {
        const QString id = QString::number(idOrdemProducao);
        // The left joins keep the row of an item that lacks a lot: 1002 has a null
        // ID_PARAMETRO_LOTE, so its lot columns come back null instead of the whole row
        // disappearing.
        contexto.item = linha(QStringLiteral(R"(
SELECT OP.ID_ORDEM_PRODUCAO, OP.ID_TABELA_PCP, OP.SITUACAO, T.ID_FAMILIA, F.DESCRICAO DESC_FAMILIA,
       PL.NUMERO_LOTE, PL.DESCRICAO DESCRICAO_LOTE, PL.ID_PARAMETRO_LOTE, T.OPERACAO, T.ORIGEM,
       PR.CODIGO_PRODUTO, PR.FORMA_MOVIMENTACAO
  FROM korvo_pcp.ordem_producao OP
  JOIN korvo_pcp.tabela_pcp T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  LEFT JOIN korvo_pcp.familia F ON F.ID_FAMILIA = T.ID_FAMILIA
  LEFT JOIN korvo_pcp.parametro_lote PL ON PL.ID_PARAMETRO_LOTE = OP.ID_PARAMETRO_LOTE
  LEFT JOIN korvo_ven.produto PR ON PR.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_ORDEM_PRODUCAO = )") +
                              id);
        contexto.linha = linha(
            QStringLiteral(
                "SELECT L.* FROM korvo_pcp.linha_producao L JOIN korvo_pcp.tabela_pcp T ON "
                "T.ID_LINHA_PRODUCAO = "
                "L.ID_LINHA_PRODUCAO JOIN korvo_pcp.ordem_producao OP ON OP.ID_TABELA_PCP = T.ID_TABELA_PCP "
                "WHERE OP.ID_ORDEM_PRODUCAO = ") +
            id);
        contexto.parametros =
            linha(QStringLiteral("SELECT * FROM korvo_pcp.parametros WHERE codigo_empresa = 1"));
        contexto.dataDesossa = QDate::currentDate();
        // A second reading of the same item with other columns: it adds the product's sequential
        // number and the unit, and leaves out family and lot.
        dados.ordem = linha(QStringLiteral(R"(
SELECT OP.ID_TABELA_PCP, OP.SEQUENCIAL_PRODUTO, OP.ID_ORDEM_PRODUCAO, PR.CODIGO_PRODUTO, OP.CODIGO_UNIDADE_MEDIDA,
       PR.FORMA_MOVIMENTACAO, OP.ID_RECEPCAO_ITEM_RASTREADO
  FROM korvo_pcp.ordem_producao OP
  LEFT JOIN korvo_ven.produto PR ON PR.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_ORDEM_PRODUCAO = )") +
                            id);
        // Has to follow the load of contexto.parametros above, so that both structures hold the
        // same parameters row.
        dados.parametros = contexto.parametros;
        dados.codigoEmpresa = 1;
    }

    // Takes just the row the query stands on after opening, so the select must single out one row,
    // as the filters by item id and by company do here.
    static desossa::station::Registro linha(const QString& select)
    {
        db::Query q(select);
        q.open();
        return desossa::station::Registro::daLinhaAtual(q);
    }

    static qint64 inteiro(const QString& select) { return db::selectValue(select).asInteger(); }

    desossa::station::EstadoEstacao estado;
    desossa::station::ContextoLista contexto;
    desossa::station::DadosEstacao dados;
};

} // namespace selecaotest
