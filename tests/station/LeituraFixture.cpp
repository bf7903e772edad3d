/*
 * Seeds a small deboning plant in the test database and turns its rows into the in-memory records
 * a reading works from. SetUp writes the rows, and carregar then copies the order item, line and
 * parameters into contexto and dados through linha. A test calls novaLeitura to start each reading
 * from fresh state, and may wrap it in emCaso, which runs it in a transaction that is rolled back
 * and compares checksum before and after. The records are snapshots, so a test that changes those
 * rows itself must call carregar again to see the change.
 */
#include "tests/station/LeituraFixture.h"

namespace leituratest {

void LeituraTest::SetUp()
{
    DbTest::SetUp();
    // The rows refer to each other by fixed ids, so a changed id must be followed through the
    // whole script. The last three digits of a tracked label repeat its quarter's slaughter
    // record, banda and tipo_peca: R000000000000223 points to quarter 4, which is record 2, banda
    // 2, tipo 3. Layout 3 places the factory code at positions 9 to 11 although its campo_chave is
    // 9, so a code of that length holds just one of the three digits. Dates are relative to
    // current_date, which keeps the lots unexpired whenever the tests run.
    sql(QStringLiteral(R"(
INSERT INTO korvo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO TESTE'), (2, 'OUTRA');
INSERT INTO korvo.config_korvo (versao_controle_estoque, utiliza_rendimento) VALUES (1, 0);
INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, pecas_maxima_gancheira, data_abate_mercado_destino,
                                  reclas_produtos_entr_desossa, localiza_materia_prima_desossa)
VALUES (1, 1, 5, 0, 0, 0);
INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa,
                                      bloqueia_materia_prima_vencida)
VALUES (10, 1, 'DESOSSA', 'D', 1, 1);
INSERT INTO korvo_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao, devolucao)
VALUES (1, 1, 'CAMARA 1', 0), (2, 2, 'OUTRA EMPRESA', 0), (9, 1, 'DEVOLUCAO', 1);
INSERT INTO korvo_pcp.procedencia (id_procedencia, descricao) VALUES (1, 'FAZENDA');
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao, forma_movimentacao)
VALUES (100, '100', 'DIANTEIRO', 'P'), (200, '200', 'TRASEIRO', 'P');
INSERT INTO korvo_pcp.parametro_lote (id_parametro_lote, numero_lote, descricao, sobra_producao)
VALUES (1, 'L001', 'NORMAL', 0), (2, 'S001', 'SOBRA', 1);
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, origem, lote_abate_etiqueta)
VALUES (500, 1, 10, current_date, 'OP DESOSSA', 'I', 'C', 'N', 0);
INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo) VALUES (500, 'A');
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, quantidade, codigo_unidade_medida, sequencial_produto, data_abate, sif)
VALUES (1001, 500, 1, 1, current_date, 'P', 100, 'KG', 100, current_date - 2, '1234');

INSERT INTO korvo_pec.destino_abate (id_destino_abate, sigla, descricao, tipo_destino, mercado_interno,
                                     modelo_rastreabilidade)
VALUES (1, 'MI', 'MERCADO INTERNO', 'D', 1, 'N'), (2, 'UE', 'UNIAO EUROPEIA', 'E', 0, 'S'),
       (11, 'SP', 'SAO PAULO', 'P', 0, NULL), (12, 'MS', 'MATO GROSSO DO SUL', 'P', 0, NULL);
INSERT INTO korvo_ven.ordem_venda (id_ordem_venda, id_destino_abate) VALUES (7001, 2);

INSERT INTO korvo_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
VALUES (1, 8, 'CAIXA'), (2, 11, 'CAIXA COM FABRICA'), (3, 9, 'CURTO');
INSERT INTO korvo_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras, id_parametro_codigo_barras,
                                                    coluna_relacionada, posicao, qtd_digitos)
VALUES (1, 1, 'NUMERO_CAIXA', 1, 8), (2, 2, 'NUMERO_CAIXA', 1, 8), (3, 2, 'CODIGO_FABRICA', 9, 3),
       (4, 3, 'NUMERO_CAIXA', 1, 8), (5, 3, 'CODIGO_FABRICA', 9, 3);

INSERT INTO korvo_pec.lote_abate (id_lote_abate, numero_lote, sequencia, dia, id_destino_abate)
VALUES (1, 7, 3, current_date - 2, 11);
INSERT INTO korvo_pec.idade (id_idade, idade_minima, idade_maxima) VALUES (1, 12, 24);
INSERT INTO korvo_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, id_lote_abate, data_abate,
                                      sequencia_abate, id_especie, id_tipificacao, id_qualidade, id_idade,
                                      id_endereco_almoxarifado, classificacao_chile_a, classificacao_chile_b)
VALUES (1, 501, 1, current_date - 2, 15, 1, 2, 3, 1, 40, 'V', 'U'),
       (2, 502, 1, current_date - 2, 16, 1, 2, 3, 1, 40, 'V', 'V'),
       (3, 0, 1, current_date - 2, 17, 1, 2, 3, 1, 40, NULL, NULL);
INSERT INTO korvo_pec.quarteio (id_quarteio, id_registro_abate, id_carcaca_pesagem, banda, tipo_peca)
VALUES (1, 1, 501, 1, 1), (2, 1, 501, 1, 2), (3, 1, 501, 2, 1), (4, 2, 502, 2, 3);

-- Entry lots: boxes of quarters (8-digit numbers), a produced box, tracked quarter labels.
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_validade, id_quarteio, codigo_sif, liberado)
VALUES (9001, '00010001', 100, 1, 1, 25.5, 1, current_date + 30, 1, '1234', 1),
       (9002, '00010002', 100, 1, 1, 24.0, 1, current_date + 30, 2, NULL, 1),
       (9003, '00010003', 100, 1, 1, 23.0, 1, current_date + 30, 3, '1234', 1),
       (9101, 'R000000000000111', 100, 1, 1, 20.0, 1, current_date + 30, 1, NULL, 1),
       (9102, 'R000000000000112', 100, 1, 1, 21.0, 1, current_date + 30, 2, NULL, 1),
       (9103, 'R000000000000121', 100, 1, 1, 22.0, 1, current_date + 30, 3, NULL, 1),
       (9104, 'R000000000000223', 100, 1, 1, 19.0, 1, current_date + 30, 4, NULL, 1);
INSERT INTO korvo_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda) VALUES (90, 499, NULL);
INSERT INTO korvo_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto) VALUES (80, 8);
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso,
                                    codigo_almoxarifado, data_validade, id_item_tabela_pcp, id_item_recepcao_produto)
VALUES (9201, '00020001', 100, 1, 30.0, 1, current_date + 30, 90, 80);
)"));
    carregar(1001);
}

// Only the order item follows the argument; the line stays 10 and the company stays 1, whatever
// item is asked for.
void LeituraTest::carregar(int idOrdemProducao)
{
    const QString id = QString::number(idOrdemProducao);
    // The inner join needs the item's order to exist, while the left join keeps an item without a
    // product and leaves its product columns null.
    contexto.item = linha(QStringLiteral(R"(
SELECT OP.ID_ORDEM_PRODUCAO, OP.ID_TABELA_PCP, OP.SITUACAO, OP.DATA, OP.DATA_ABATE, OP.CODIGO_EMPRESA,
       T.OPERACAO, T.ORIGEM, T.LOTE_ABATE_ETIQUETA, PR.CODIGO_PRODUTO, PR.FORMA_MOVIMENTACAO
  FROM korvo_pcp.ordem_producao OP
  JOIN korvo_pcp.tabela_pcp T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  LEFT JOIN korvo_ven.produto PR ON PR.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_ORDEM_PRODUCAO = )") + id);
    contexto.linha = linha(QStringLiteral("SELECT * FROM korvo_pcp.linha_producao WHERE id_linha_producao = 10"));
    contexto.parametros = linha(QStringLiteral("SELECT * FROM korvo_pcp.parametros WHERE codigo_empresa = 1"));
    contexto.dataDesossa = QDate::currentDate();
    contexto.NomeTerminal = QStringLiteral("ESTACAO01");
    dados.ordem = linha(QStringLiteral(R"(
SELECT OP.ID_TABELA_PCP, OP.SEQUENCIAL_PRODUTO, OP.ID_ORDEM_PRODUCAO, PR.CODIGO_PRODUTO, OP.ID_RECEPCAO_PRODUTO,
       OP.ID_RECEPCAO_ITEM_RASTREADO, OP.IGNORA_LEITURA_ETIQUETA
  FROM korvo_pcp.ordem_producao OP
  LEFT JOIN korvo_ven.produto PR ON PR.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 WHERE OP.ID_ORDEM_PRODUCAO = )") + id);
    dados.parametros = contexto.parametros;
    // The scalar subquery inside coalesce yields one row even when the company has no numbering
    // row, as after SetUp's script, and IMPRIME_EMPRESA is then 0. A plain select would return no
    // row there.
    dados.parametroNumeroEtiqueta = linha(QStringLiteral(
        "SELECT coalesce((SELECT imprime_empresa FROM korvo_pcp.parametro_numero_etiqueta WHERE codigo_empresa = 1), 0)"
        " IMPRIME_EMPRESA"));
    // The left join keeps the company's sales parameters when no return warehouse is set or the
    // code matches none; DESCRICAO and DEVOLUCAO are then null.
    dados.parametrosVendas = linha(QStringLiteral(
        "SELECT P.ALMOXARIFADO_DEVOLUCAO, A.DESCRICAO, A.DEVOLUCAO FROM korvo_ven.parametros P "
        "LEFT JOIN korvo_mat.almoxarifado A ON A.CODIGO_ALMOXARIFADO = P.ALMOXARIFADO_DEVOLUCAO "
        "WHERE P.CODIGO_EMPRESA = 1"));
    dados.codigoEmpresa = 1;
}

// Takes the row the query stands on right after opening and reads no further, so callers pass
// selects that identify a single row.
Registro LeituraTest::linha(const QString& select)
{
    db::Query q(select);
    q.open();
    return Registro::daLinhaAtual(q);
}

QString LeituraTest::checksum() const
{
    // Each row becomes text with a table prefix, so equal rows of two tables still differ, and
    // sorting makes the hash independent of physical row order. An update that writes back the
    // same values goes unnoticed, as does a write to a table outside this list. A new table that
    // readings can write has to be added here.
    return adminValue(QStringLiteral(R"(
SELECT md5(string_agg(x, '|' ORDER BY x)) FROM (
    SELECT 'le' || t::text x FROM korvo_pcp.lote_entrada t
    UNION ALL SELECT 'pa' || t::text FROM korvo_pcp.pallet t
    UNION ALL SELECT 'pd' || t::text FROM korvo_pec.pesagem_desossa t
    UNION ALL SELECT 'lg' || t::text FROM korvo_pec.pesagem_desossa_log t
    UNION ALL SELECT 'ga' || t::text FROM korvo_pcp.gancheira t
    UNION ALL SELECT 'qu' || t::text FROM korvo_pec.quarteio t
    UNION ALL SELECT 'ra' || t::text FROM korvo_pec.registro_abate t
    UNION ALL SELECT 'op' || t::text FROM korvo_pcp.ordem_producao t) s)"))
        .asString();
}

// The rollback covers the database only: estado, controles and acoes keep what the body left in
// them, and contexto and dados keep the rows loaded inside the transaction. An exception from the
// preparation or the body is passed on after the cleanup.
bool LeituraTest::emCaso(const QString& preparo, const std::function<void()>& corpo)
{
    const QString dataBase = QStringLiteral("Data_Base");
    sql(QStringLiteral("BEGIN"));
    bool igual = false;
    try {
        // Runs before the role switch, so a case can prepare rows that the plant login may not be
        // allowed to write.
        if (!preparo.isEmpty())
            sql(preparo);
        // Taken after the preparation, so that its own changes do not count as writes of the body.
        const QString antes = checksum();
        sql(QStringLiteral("SET LOCAL ROLE %1").arg(QLatin1String(testsupport::PgCluster::kPlantUser)));
        // The code under test finds its connection by this name. Pointing it at the superuser's
        // session puts the body inside the open transaction, where the uncommitted preparation is
        // visible.
        db::registry::set(dataBase, db::Connection::adopt(adminConn->handle()));
        // Reloads the records now that the name leads to this transaction, so they include what
        // the preparation changed.
        carregar(1001);
        corpo();
        // The second fingerprint must be read with the superuser's rights again, like the first.
        sql(QStringLiteral("RESET ROLE"));
        igual = checksum() == antes;
    } catch (...) {
        // After a server error PostgreSQL refuses further statements until the transaction ends,
        // so the role is not reset separately: the rollback also undoes SET LOCAL ROLE. The name
        // must return to the host connection here too, or later tests would run on the superuser's
        // session.
        sql(QStringLiteral("ROLLBACK"));
        db::registry::set(dataBase, db::Connection::adopt(hostConn->handle()));
        throw;
    }
    sql(QStringLiteral("ROLLBACK"));
    db::registry::set(dataBase, db::Connection::adopt(hostConn->handle()));
    return igual;
}

// Leaves contexto and dados as carregar filled them. The product shown matches item 1001, and the
// code goes into both the state and the label control.
void LeituraTest::novaLeitura(FormaEntrada forma, const QString& codigo)
{
    estado = EstadoEstacao();
    estado.forma = forma;
    estado.versaoControleEstoque = 1;
    estado.ProcessoEtiqueta = true;
    estado.CodBarra = codigo;
    controles = ControlesLeitura();
    controles.produto = QStringLiteral("100");
    controles.descricaoProduto = QStringLiteral("DIANTEIRO");
    controles.etiqueta = codigo;
    acoes.limpar();
    // limpar empties just the recorded decisions and calls, so the label summary is dropped
    // separately. The aoConfirmar and aoSelecionarProduto handlers survive both and stay active
    // for the next reading.
    acoes.resumo.reset();
}

} // namespace leituratest
