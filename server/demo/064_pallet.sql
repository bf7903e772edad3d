-- Pallets and a grouped lot the demo station can feed on order 500 "DESOSSA DIANTEIRO":
-- pallet P60 (two boxes of PICANHA, read in mode "Leitor": consumed at once), Tendal pallet
-- P61 (three boxes of ALCATRA, a product of the Tendal sales line, weighed together in mode
-- "Leitor e Balança") and the grouped code OP00000049900001001 (boxes of 12, 15 and 20 kg of
-- PICANHA produced by yesterday's order 499, weighed in mode "Leitor e Balança").
INSERT INTO korvo_ven.linha (id_linha, descricao, origem) VALUES (1, 'TENDAL', 'T'), (2, 'CORTES', 'N')
ON CONFLICT (id_linha) DO NOTHING;
UPDATE korvo_ven.produto SET id_linha = 2 WHERE sequencial_produto = 1001 AND id_linha IS NULL;
UPDATE korvo_ven.produto SET id_linha = 1 WHERE sequencial_produto = 1002 AND id_linha IS NULL;

INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, origem, prioridade, id_familia, lote_abate_etiqueta)
VALUES (499, 1, 10, current_date - 1, 'DESOSSA DE ONTEM', 'C', 'R', 'N', 1, 1, 0)
ON CONFLICT (id_tabela_pcp) DO NOTHING;

INSERT INTO korvo_pcp.pallet (id_pallet, desmontar_automatico) VALUES (60, 0), (61, 0)
ON CONFLICT (id_pallet) DO NOTHING;
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_producao, data_validade, codigo_sif, id_pallet,
                                    id_tabela_pcp)
VALUES (9660, '00060001', 1001, 1, 1, 24.300, 1, current_date - 2, current_date + 20, '1234', 60, NULL),
       (9661, '00060002', 1001, 1, 1, 22.800, 1, current_date - 2, current_date + 20, '1234', 60, NULL),
       (9670, '00061001', 1002, 1, 1, 10.000, 1, current_date - 2, current_date + 20, '1234', 61, NULL),
       (9671, '00061002', 1002, 1, 1, 20.000, 1, current_date - 2, current_date + 20, '1234', 61, NULL),
       (9672, '00061003', 1002, 1, 1, 30.000, 1, current_date - 2, current_date + 20, '1234', 61, NULL),
       (9680, '00049901', 1001, 1, 1, 12.000, 1, current_date - 1, current_date + 20, '1234', NULL, 499),
       (9681, '00049902', 1001, 1, 1, 15.000, 1, current_date - 1, current_date + 20, '1234', NULL, 499),
       (9682, '00049903', 1001, 1, 1, 20.000, 1, current_date - 1, current_date + 20, '1234', NULL, 499)
ON CONFLICT (id_lote_entrada) DO NOTHING;

-- New labels of a merge draw their ids past every demo label.
SELECT setval('korvo_pcp.sq_lote_entrada',
              greatest((SELECT max(id_lote_entrada) FROM korvo_pcp.lote_entrada),
                       (SELECT last_value FROM korvo_pcp.sq_lote_entrada), 100000));
