-- Benchmark data for the weighing station, loaded after the demo rows (it uses the demo's
-- company 1, warehouse 1, products 1001-1003, lot parameter 1, age range 600, destinations
-- 1 (domestic) and 2 (export, the market of order 500)). Ids start far above the demo's.
--
-- 100,000 slaughter records (200 slaughter days, one slaughter lot per day) of 4 quarters each;
-- 500,000 entry lots: 200,000 tracked quarter labels ("R" codes) of the first 50,000 records,
-- 200,000 boxes of the quarters of the other 50,000, 50,000 produced boxes, 25,000 shipped
-- boxes and 25,000 cancelled earlier copies of quarter-box numbers; 25,000 past production
-- orders with 4 items each and 1,000,000 weighings, which consumed the tracked labels of the
-- first 25,000 records and 100,000 of the quarter boxes. Order item 5001 has 10,000 of those
-- weighings. Record r is slaughtered current_date - 2 - (r % 200), so records with r % 200 = 0
-- belong to the slaughter date of order item 5001.
--
-- Order 500 is a plain deboning order here (operation 'C', the demo's is a reprocessing one,
-- which skips the quarter and destination checks) and its export market requires the slaughter
-- date, pH ("EX"), no desclassification and a chronology of 0 to 30 months, so every check of
-- a reading runs its statement.
UPDATE korvo_pcp.tabela_pcp SET operacao = 'C' WHERE id_tabela_pcp = 500;

-- Slaughter lots and records, pH of the chamber openings, anomalies of one record in 20.
INSERT INTO korvo_pec.lote_abate (id_lote_abate, numero_lote, sequencia, dia, id_destino_abate)
SELECT 10000 + d, d, 1, current_date - 2 - d, 1 FROM generate_series(0, 199) d;

INSERT INTO korvo_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, id_lote_abate, data_abate,
                                      sequencia_abate, id_especie, id_tipificacao, id_qualidade, id_idade,
                                      id_endereco_almoxarifado, classificacao_chile_a, classificacao_chile_b,
                                      a1, a2, b1, b2)
SELECT r, r, 10000 + r % 200, current_date - 2 - r % 200, r % 1000, 1, 1 + r % 3, 1, 600, 11, 'V', 'V',
       c, c, c, c
  FROM (SELECT r, CASE WHEN r <= 1025000 THEN 1 ELSE 0 END c FROM generate_series(1000001, 1100000) r) s;

INSERT INTO korvo_pec.quarteio (id_quarteio, id_registro_abate, id_carcaca_pesagem, banda, tipo_peca)
SELECT 1000001 + (r - 1000001) * 4 + k, r, r, 1 + k / 2, 1 + k % 2
  FROM generate_series(1000001, 1100000) r, generate_series(0, 3) k;

INSERT INTO korvo_pec.camara (id_camara, numero, descricao) VALUES (900, 9, 'CAMARA BANCADA');
INSERT INTO korvo_pec.historico_abertura_camara (id_historico_abertura_camara, id_camara, data_fechamento,
                                                 data_abertura, maturacao)
SELECT 10000 + d, 900, current_date - 2 - d + time '18:00', current_date - d + time '06:00', 1
  FROM generate_series(0, 199) d;
INSERT INTO korvo_pec.item_historico_abertura_camara (id_historico_abertura_camara, id_registro_abate, valor_ph,
                                                      resultado_classificacao)
SELECT 10000 + r % 200, r, 5.6, 'EX' FROM generate_series(1000001, 1100000) r;

INSERT INTO korvo_pec.motivo_desclassificacao (id_motivo_desclassificacao, descricao)
VALUES (900, 'HEMATOMA'), (901, 'CONTUSAO');
INSERT INTO korvo_pec.destino_abate_motivo (id_destino_abate, motivo_desclassificacao, desclassifica)
VALUES (2, 900, 1), (2, 901, 0);
INSERT INTO korvo_pec.historico_anomalia (id_historico_anomalia, id_registro_abate, banda, motivo_desclassificacao)
SELECT r, r, CASE WHEN r % 2 = 0 THEN 'A' ELSE 'AB' END, 900 + r % 2
  FROM generate_series(1000001, 1100000) r WHERE r % 20 = 7;

INSERT INTO korvo_pec.destino_abate_procedencia (id_destino_abate, id_destino_procedencia, permitir)
VALUES (2, 1, 1) ON CONFLICT DO NOTHING;
UPDATE korvo_pec.destino_abate
   SET ph = 1, classificado_abate = 1, exigencia_cronologia = 1, mes_minino_cronologia = 0,
       mes_maximo_cronologia = 30
 WHERE id_destino_abate = 2;

-- Past production orders: 25,000 orders over 1,000 days before today, 4 items each.
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, origem, prioridade, lote_abate_etiqueta)
SELECT 100000 + o, 1, 10 + 10 * (o % 2), current_date - 1 - (o / 25) % 1000, 'OP ' || o, 'E', 'R', 'N', o % 3, 0
  FROM generate_series(1, 25000) o;
INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo)
SELECT 100000 + o, t FROM generate_series(1, 25000) o, (VALUES ('A'), ('D')) v(t);
INSERT INTO korvo_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda)
SELECT 100000 + o, 100000 + o, NULL FROM generate_series(1, 25000) o;
INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, data_abate, quantidade, codigo_unidade_medida, sequencial_produto,
                                      id_parametro_lote)
SELECT 200000 + i, 100000 + (i - 1) / 4 + 1, 1 + i % 3, 1, current_date - 1 - (((i - 1) / 4 + 1) / 25) % 1000, 'A',
       current_date - 3 - (((i - 1) / 4 + 1) / 25) % 1000, 1000, 'KG', 1001 + i % 3, 1
  FROM generate_series(1, 100000) i;

-- Receptions of the produced boxes: 500 receptions of 100 items.
INSERT INTO korvo_ven.recepcao_produto (id_recepcao_produto, tipo_recepcao, id_destino_abate)
SELECT 1000 + r, 'N', 1 FROM generate_series(0, 499) r;
INSERT INTO korvo_ven.item_recepcao_produto (id_item_recepcao_produto, id_recepcao_produto, sequencial_produto)
SELECT 100000 + n, 1000 + n % 500, 1001 + n % 3 FROM generate_series(1, 50000) n;

-- Entry lots. Tracked quarter labels: "R", the record in 13 digits, side and piece.
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, id_endereco_almoxarifado, data_producao,
                                    data_validade, data_abate, codigo_sif, id_quarteio, liberado, bloqueado,
                                    expedido, cancelado)
SELECT q, 'R' || lpad(r::text, 13, '0') || (1 + k / 2) || (1 + k % 2), 1001, 1, 1,
       18 + (q % 70) / 10.0, 1, 11, current_date - 2 - r % 200, current_date + 20 - r % 200 / 10,
       current_date - 2 - r % 200, '1234', q, 1, 0, 0, 0
  FROM (SELECT r, k, 1000001 + (r - 1000001) * 4 + k q
          FROM generate_series(1000001, 1050000) r, generate_series(0, 3) k) s;

-- Boxes of quarters: numbers 30000001..30200000; one in a hundred blocked.
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, id_endereco_almoxarifado, data_producao,
                                    data_validade, data_abate, codigo_sif, id_quarteio, liberado, bloqueado,
                                    expedido, cancelado)
SELECT 1200000 + n, (30000000 + n)::text, 1001 + (n % 10 = 9)::int, 1, 1, 20 + (n % 90) / 10.0, 1, 11,
       current_date - 2 - r % 200, current_date + 20 - r % 200 / 10, current_date - 2 - r % 200, '1234', q, 1,
       (n % 100 = 55)::int, 0, 0
  FROM (SELECT r, 1000001 + (r - 1000001) * 4 + k q, (r - 1050001) * 4 + k + 1 n
          FROM generate_series(1050001, 1100000) r, generate_series(0, 3) k) s;

-- Produced boxes (an order's item and a reception item, no quarter): numbers 40000001..40050000.
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, id_endereco_almoxarifado, data_producao,
                                    data_validade, codigo_sif, id_item_tabela_pcp, id_item_recepcao_produto,
                                    liberado, bloqueado, expedido, cancelado)
SELECT 1400000 + n, (40000000 + n)::text, 1001 + n % 3, 1, 1, 15 + (n % 100) / 10.0, 1, 11,
       current_date - n % 300, current_date + 60 - n % 300, '1234', 100000 + 1 + n % 25000, 100000 + n, 1, 0, 0, 0
  FROM generate_series(1, 50000) n;

-- Shipped boxes (numbers 50000001..50025000) and cancelled earlier copies of quarter-box numbers.
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_producao, data_validade, codigo_sif, liberado,
                                    bloqueado, expedido, cancelado)
SELECT CASE WHEN n <= 25000 THEN 1450000 ELSE 900000 END + n,
       CASE WHEN n <= 25000 THEN (50000000 + n)::text ELSE (30000000 + (n - 25000) * 8)::text END,
       1001 + n % 3, 1, 1, 20, 1, current_date - 30, current_date + 30, '1234', 1, 0,
       (n <= 25000)::int, (n > 25000)::int
  FROM generate_series(1, 50000) n;

-- Weighings w = 1..1,000,000 (ids 2,000,000 + w), 10 per past order item; those of items
-- 210001..211000 are 10,000 on item 5001 instead, numbered 100,001..110,000 past the demo's (a
-- piece number is used once per item). The first 100,000 consumed the tracked
-- labels of records 1000001..1025000, the next 100,000 the quarter boxes 30000001..30100000.
INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, nome_terminal, data_movimento,
                                       sequencial_produto, id_especie_gado, id_qualidade_carcaca, id_lote_entrada,
                                       etiqueta_rastreabilidade, numero, usuario, forma_entrada, id_parametro_lote)
SELECT 2000000 + w,
       CASE WHEN w BETWEEN 100001 AND 110000 THEN 5001 ELSE 200000 + (w - 1) / 10 + 1 END,
       10 + (w % 200) / 10.0, 'BANCADA', current_date - 1 - w % 1000, 1001, 1, 1,
       CASE WHEN w <= 100000 THEN 1000000 + w WHEN w <= 200000 THEN 1200000 + (w - 100000) END,
       CASE WHEN w <= 100000
            THEN 'R' || lpad((1000001 + (w - 1) / 4)::text, 13, '0') || (1 + (w - 1) % 4 / 2) || (1 + (w - 1) % 2)
       END,
       CASE WHEN w BETWEEN 100001 AND 110000 THEN w ELSE w % 1000 END, 'OPERADOR',
       CASE WHEN w <= 200000 THEN 'L' ELSE 'B' END, 1
  FROM generate_series(1, 1000000) w;

-- New entry lots, weighings and quarters draw their ids past these.
SELECT setval('korvo_pcp.sq_lote_entrada', (SELECT max(id_lote_entrada) FROM korvo_pcp.lote_entrada));
SELECT setval('korvo_pec.sq_pesagem_desossa', (SELECT max(id_pesagem_desossa) FROM korvo_pec.pesagem_desossa));
SELECT setval('korvo_pcp.sq_quarteio', (SELECT max(id_quarteio) FROM korvo_pec.quarteio));

ANALYZE;
