/*
 * Prepares the database and the environment for tests of the weighing list and its windows, on top
 * of the general database fixture. Derived fixtures run this setup first and then add rows that
 * refer to its ids. Two readers turn the outcome into plain lists for comparison: the messages the
 * recorder has seen and the order items the grid displays.
 */
#pragma once

#include "entries/GroupedGrid.h"
#include "entries/U_PesagemDesossa.h"
#include "tests/support/DbFixture.h"

#include <QString>

namespace entriestest {

// A company, its parameters, a deboning line of the test user, one started order of today
// with one item in kilograms (ids: line 10, order 500, item 1001), procedences and products.
class EntriesTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // The environment belongs to the whole process, so this station name stays visible until
        // TearDown removes it. Rows that are to match the station, such as scale parameters and
        // weighings, use the same name.
        qputenv("ClientName", "ESTACAO01");
        sql(QStringLiteral(R"(
INSERT INTO korvo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO TESTE');
INSERT INTO korvo.config_korvo (versao_controle_estoque, utiliza_rendimento) VALUES (1, 0);
INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, controla_producao_terminal, producao_por_local,
                                  utiliza_controle_paradas)
VALUES (1, 1, 0, 0, 0);
INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa,
                                      exibir_qntd_prog_ent_prod)
VALUES (10, 1, 'DESOSSA', 'D', 1, 1);
INSERT INTO korvo_pcp.usuario_linha_producao VALUES ('POSTGRES', 10);
INSERT INTO korvo_pcp.procedencia VALUES (1, 'FAZENDA BOA VISTA'), (2, 'FAZENDA SANTA RITA');
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES
  (100, '100', 'PICANHA'), (200, '20', 'ALCATRA');
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, prioridade)
VALUES (500, 1, 10, current_date, 'OP DESOSSA', 'I', 'R', 1);
INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo) VALUES (500, 'A');
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, quantidade, codigo_unidade_medida, sequencial_produto, observacao)
VALUES (1001, 500, 1, 1, current_date, 'P', 100, 'KG', 100, 'PRIMEIRA OBSERVACAO');
)"));
    }
    void TearDown() override
    {
        qunsetenv("ClientName");
        DbTest::TearDown();
    }

    // Texts of the message boxes shown so far (not of the windows).
    static QStringList mensagens()
    {
        QStringList texts;
        for (const auto& d : testsupport::recorder().dialogs())
            if (d.kind == QLatin1String("message"))
                texts << d.text;
        return texts;
    }

    // Ids of the listed order items, in grid order.
    static QList<qint64> listados(TF_PesagemDesossa& w)
    {
        QList<qint64> ids;
        // A list whose query is not open counts as empty, so the columns are not looked up on it.
        if (!w.Q_PesagemDesossa.isOpen())
            return ids;
        // displayedRows yields query row numbers in the order shown, so the ids follow the grid's
        // arrangement and not the order in which the query returned them.
        for (int row : w.cxGrid->displayedRows())
            ids << w.Q_PesagemDesossa.value(row, w.Q_PesagemDesossa.columnIndex(QStringLiteral("ID_ORDEM_PRODUCAO")))
                       .asInteger();
        return ids;
    }
};

} // namespace entriestest
