-- Benchmark data for the production-entry list: 4 deboning lines over 1000 days, 25,000
-- production orders with 4 items each (100,000 order items) and 10 weighings per item
-- (1,000,000 weighings). Run after the plant schema; the list is read for line 10 and
-- the day given by the psql-style setting bench.dia (default: current_date).
INSERT INTO korvo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'BENCH');
INSERT INTO korvo.config_korvo (versao_controle_estoque, utiliza_rendimento) VALUES (1, 0);
INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, controla_producao_terminal, producao_por_local,
                                  utiliza_controle_paradas)
VALUES (1, 1, 0, 0, 0);
INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa)
SELECT l, 1, 'LINHA ' || l, 'D', 1 FROM generate_series(10, 40, 10) l;
INSERT INTO korvo_pcp.usuario_linha_producao SELECT upper(current_user), l FROM generate_series(10, 40, 10) l;
INSERT INTO korvo_pcp.procedencia SELECT p, 'PROCEDENCIA ' || p FROM generate_series(1, 50) p;
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao)
SELECT p, p::text, 'PRODUTO ' || p FROM generate_series(1, 400) p;

-- Order o: line 10 + 10 * (o % 4), day current_date - (o / 25) % 1000.
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, prioridade)
SELECT o, 1, 10 + 10 * (o % 4), current_date - (o / 25) % 1000, 'OP ' || o, 'I', 'R', o % 3
  FROM generate_series(1, 25000) o;
INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo)
SELECT o, 'A' FROM generate_series(1, 25000) o;
INSERT INTO korvo_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda)
SELECT o, o, CASE WHEN o % 5 = 0 THEN o END FROM generate_series(1, 25000) o;

INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, quantidade, codigo_unidade_medida, sequencial_produto)
SELECT i, (i - 1) / 4 + 1, i % 50 + 1, 1, current_date, 'P', 1000, CASE WHEN i % 2 = 0 THEN 'KG' ELSE 'UN' END,
       i % 400 + 1
  FROM generate_series(1, 100000) i;

INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, nome_terminal, data_movimento,
                                       sequencial_produto)
SELECT w, (w - 1) / 10 + 1, 10 + (w % 200) / 10.0, 'BENCH', current_date, w % 400 + 1
  FROM generate_series(1, 1000000) w;

ANALYZE;
