-- Labels the demo station can read: barcode layouts of 8 positions (the label number), 11
-- (number and factory code) and 13 (a number inside a longer code); boxes in stock of the
-- raw materials of order 500 (one expired, one blocked), tracked quarter labels of a slaughter
-- record with its carcass data, and a hook rack with two boxes.
INSERT INTO korvo_pcp.parametro_codigo_barras (id_parametro_codigo_barras, campo_chave, descricao)
VALUES (1, 8, 'CAIXA'), (2, 11, 'CAIXA COM CÓDIGO DE FÁBRICA'), (3, 13, 'CÓDIGO DO LEITOR')
ON CONFLICT (id_parametro_codigo_barras) DO NOTHING;
INSERT INTO korvo_pcp.item_parametro_codigo_barras (id_item_parametro_codigo_barras, id_parametro_codigo_barras,
                                                    coluna_relacionada, posicao, qtd_digitos)
VALUES (1, 1, 'NUMERO_CAIXA', 1, 8), (2, 2, 'NUMERO_CAIXA', 1, 8), (3, 2, 'CODIGO_FABRICA', 9, 3),
       (4, 3, 'NUMERO_CAIXA', 3, 8)
ON CONFLICT (id_item_parametro_codigo_barras) DO NOTHING;

INSERT INTO korvo_pec.lote_abate (id_lote_abate, numero_lote, sequencia, dia, id_destino_abate)
VALUES (600, 21, 3, current_date - 2, 1) ON CONFLICT (id_lote_abate) DO NOTHING;
INSERT INTO korvo_pec.idade (id_idade, idade_minima, idade_maxima) VALUES (600, 12, 24) ON CONFLICT DO NOTHING;
INSERT INTO korvo_pec.registro_abate (id_registro_abate, id_carcaca_pesagem, id_lote_abate, data_abate,
                                      sequencia_abate, id_especie, id_tipificacao, id_qualidade, id_idade,
                                      id_endereco_almoxarifado)
VALUES (100, 9100, 600, current_date - 2, 15, 1, 1, 1, 600, 11)
ON CONFLICT (id_registro_abate) DO NOTHING;
INSERT INTO korvo_pec.quarteio (id_quarteio, id_registro_abate, id_carcaca_pesagem, banda, tipo_peca)
VALUES (600, 100, 9100, 1, 1), (601, 100, 9100, 1, 2), (602, 100, 9100, 2, 1)
ON CONFLICT (id_quarteio) DO NOTHING;
-- Automatic quarters draw their ids past the demo's own.
SELECT setval('korvo_pcp.sq_quarteio',
              greatest((SELECT max(id_quarteio) FROM korvo_pec.quarteio),
                       (SELECT last_value FROM korvo_pcp.sq_quarteio), 1000));
INSERT INTO korvo_pcp.gancheira (id_gancheira, data_desmontagem, usuario_desmontagem) VALUES (5, NULL, NULL)
ON CONFLICT (id_gancheira) DO NOTHING;
INSERT INTO korvo_pcp.setor_bloqueio (codigo_setor, descricao) VALUES (3, 'QUALIDADE') ON CONFLICT DO NOTHING;
INSERT INTO korvo_pcp.motivo_bloqueio (codigo_motivo, descricao) VALUES (8, 'TEMPERATURA') ON CONFLICT DO NOTHING;

INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, codigo_almoxarifado, data_producao, data_validade, codigo_sif,
                                    id_quarteio, id_gancheira, bloqueado)
VALUES (9601, '00020001', 1001, 1, 1, 24.500, 1, current_date - 2, current_date + 20, '1234', 600, NULL, 0),
       (9602, '00020002', 1001, 1, 1, 23.100, 1, current_date - 2, current_date + 20, '1234', 601, NULL, 0),
       (9603, '00020003', 1002, 1, 1, 18.700, 1, current_date - 2, current_date + 20, '1234', NULL, NULL, 0),
       (9604, '00020004', 1001, 1, 1, 22.000, 1, current_date - 40, current_date - 1, '1234', NULL, NULL, 0),
       (9605, '00020005', 1001, 1, 1, 21.300, 1, current_date - 2, current_date + 20, '1234', NULL, NULL, 1),
       (9606, '91234567', 1001, 1, 1, 25.000, 1, current_date - 2, current_date + 20, '1234', 602, NULL, 0),
       (9607, 'R000000000100111', 1001, 1, 1, 20.400, 1, current_date - 2, current_date + 20, '1234', 600, NULL, 0),
       (9608, 'R000000000100112', 1001, 1, 1, 19.800, 1, current_date - 2, current_date + 20, '1234', 601, NULL, 0),
       (9609, 'R000000000100121', 1001, 1, 1, 21.100, 1, current_date - 2, current_date + 20, '1234', 602, NULL, 0),
       (9610, '00020010', 1001, 1, 1, 15.200, 1, current_date - 2, current_date + 20, '1234', NULL, 5, 0),
       (9611, '00020011', 1001, 1, 1, 16.900, 1, current_date - 2, current_date + 20, '1234', NULL, 5, 0)
ON CONFLICT (id_lote_entrada) DO NOTHING;
INSERT INTO korvo_pcp.historico_bloqueio_lote_entrada (id_historico_bloqueio, id_lote_entrada, codigo_setor,
                                                       codigo_motivo)
VALUES (1, 9605, 3, 8) ON CONFLICT DO NOTHING;
