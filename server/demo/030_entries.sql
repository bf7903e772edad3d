-- Demo production entries for today: company 1, two lines of the demo user (deboning 'D' and
-- industrialised 'I'), started, programmed and deactivated orders with items in kilograms and
-- in pieces, weighings of the demo workstation, stop categories and reasons. Yield control
-- is left unset (null) so that the situation colours show while "Encerrar Ordem" stays.
INSERT INTO korvo_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORÍFICO DEMONSTRAÇÃO')
ON CONFLICT (codigo_empresa) DO NOTHING;

INSERT INTO korvo.config_korvo (versao_controle_estoque, utiliza_rendimento)
SELECT 1, NULL WHERE NOT EXISTS (SELECT 1 FROM korvo.config_korvo);

INSERT INTO korvo_pcp.parametros (id_parametros, codigo_empresa, controla_producao_terminal,
                                  reclas_produtos_entr_desossa, localiza_materia_prima_desossa,
                                  utiliza_controle_paradas, producao_por_local, tempo_ocioso_ctrl_paradas)
VALUES (1, 1, 0, 0, 0, 1, 0, 10)
ON CONFLICT (id_parametros) DO NOTHING;

INSERT INTO korvo_pcp.linha_producao (id_linha_producao, codigo_empresa, descricao, tipo_processo, ativa,
                                      exibir_qntd_prog_ent_prod, gera_materia_prima_produto)
VALUES (10, 1, 'DESOSSA 1', 'D', 1, 1, 1),
       (20, 1, 'INDUSTRIALIZADOS', 'I', 1, 1, 1)
ON CONFLICT (id_linha_producao) DO NOTHING;

INSERT INTO korvo_pcp.usuario_linha_producao (usuario, id_linha_producao)
SELECT upper(:'demo_user'), l FROM (VALUES (10), (20)) AS v(l)
ON CONFLICT DO NOTHING;

INSERT INTO korvo_pcp.familia (id_familia, descricao) VALUES (1, 'BOVINOS'), (2, 'EMBUTIDOS')
ON CONFLICT (id_familia) DO NOTHING;
INSERT INTO korvo_pcp.procedencia (id_procedencia, descricao)
VALUES (1, 'FAZENDA BOA VISTA'), (2, 'FAZENDA SANTA RITA'), (3, 'ESTOQUE INTERNO')
ON CONFLICT (id_procedencia) DO NOTHING;
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao, forma_movimentacao)
VALUES (1001, '1001', 'PICANHA BOVINA', 'P'), (1002, '1002', 'ALCATRA BOVINA', 'P'),
       (1003, '1003', 'CONTRA FILÉ BOVINO', 'P'), (2001, '2001', 'LINGUIÇA TOSCANA', 'U')
ON CONFLICT (sequencial_produto) DO NOTHING;
INSERT INTO korvo_pcp.parametro_lote (id_parametro_lote, numero_lote, descricao)
VALUES (1, 'L001', 'LOTE PADRÃO') ON CONFLICT (id_parametro_lote) DO NOTHING;
INSERT INTO korvo_pec.especie_gado (id_especie_gado, descricao) VALUES (1, 'BOVINO') ON CONFLICT DO NOTHING;
INSERT INTO korvo_pec.qualidade_carcaca (id_qualidade_carcaca, descricao)
VALUES (1, 'PADRÃO'), (2, 'EXPORTAÇÃO') ON CONFLICT DO NOTHING;

-- Orders: 500 started and running (green), 501 programmed (black), 502 and 503 on the
-- industrialised line, running and deactivated, 504 started on the deboning line after the
-- others (its item has no slaughter date, so the station opens it in "Balança").
INSERT INTO korvo_pcp.tabela_pcp (id_tabela_pcp, codigo_empresa, id_linha_producao, data_programacao, descricao,
                                  situacao, operacao, origem, prioridade, id_familia, lote_abate_etiqueta)
VALUES (500, 1, 10, current_date, 'DESOSSA DIANTEIRO', 'I', 'R', 'N', 1, 1, 0),
       (501, 1, 10, current_date, 'DESOSSA TRASEIRO', 'P', 'R', 'N', 2, 1, 0),
       (502, 1, 20, current_date, 'LINGUIÇA TURNO 1', 'I', 'R', 'N', 1, 2, 0),
       (503, 1, 20, current_date, 'LINGUIÇA TURNO 2', 'I', 'R', 'N', 2, 2, 0),
       (504, 1, 10, current_date, 'DESOSSA PESADA NA BALANÇA', 'I', 'R', 'N', 3, 1, 0)
ON CONFLICT (id_tabela_pcp) DO NOTHING;
INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo, motivo)
SELECT t, h, m FROM (VALUES (500, 'A', 'Início'), (502, 'A', 'Início'), (503, 'A', 'Início'),
                            (503, 'D', 'Produção Finalizada')) AS v(t, h, m)
WHERE NOT EXISTS (SELECT 1 FROM korvo_pcp.historico_horas_tabela_pcp WHERE id_tabela_pcp IN (500, 502, 503));
INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo, motivo)
SELECT 504, 'A', 'Início'
WHERE NOT EXISTS (SELECT 1 FROM korvo_pcp.historico_horas_tabela_pcp WHERE id_tabela_pcp = 504);
INSERT INTO korvo_pcp.item_tabela_pcp (id_item_tabela_pcp, id_tabela_pcp, id_ordem_venda)
VALUES (1, 500, 7001) ON CONFLICT DO NOTHING;

INSERT INTO korvo_pcp.ordem_producao (id_ordem_producao, id_tabela_pcp, id_procedencia, codigo_empresa, data,
                                      situacao, data_abate, quantidade, placa, codigo_unidade_medida, observacao,
                                      sequencial_produto, id_parametro_lote, numero_certificado)
VALUES (5001, 500, 1, 1, current_date, 'P', current_date - 2, 1200, 'ABC1D23', 'KG',
        'Separar as peças de exportação.', 1001, 1, 'CERT-1201'),
       (5002, 500, 2, 1, current_date, 'P', current_date - 2, 80, 'XYZ9K87', 'UN', NULL, 1002, 1, 'CERT-1202'),
       (5003, 500, 1, 1, current_date, 'A', current_date - 3, 500, 'ABC1D23', 'KG',
        'Encerrada pelo supervisor.', 1003, 1, 'CERT-1201'),
       (5011, 501, 2, 1, current_date, 'P', current_date - 1, 900, 'QWE4R56', 'KG', NULL, 1001, 1, 'CERT-1301'),
       (5021, 502, 3, 1, current_date, 'P', NULL, 300, NULL, 'KG', NULL, 2001, 1, NULL),
       (5031, 503, 3, 1, current_date, 'P', NULL, 250, NULL, 'KG', NULL, 2001, 1, NULL),
       (5041, 504, 3, 1, current_date, 'P', NULL, 600, NULL, 'KG', NULL, 1003, 1, NULL)
ON CONFLICT (id_ordem_producao) DO NOTHING;

-- Weighings of the demo workstation (desossa.demo_station, 'DEMO' without it).
INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, nome_terminal, data_movimento,
                                       sequencial_produto, id_especie_gado, id_qualidade_carcaca,
                                       tara_gancheira, tara_carretilha, tara_balancim)
SELECT 900000 + n, o, p, upper(coalesce(nullif(current_setting('desossa.demo_station', true), ''), 'DEMO')),
       current_date, s, 1, q, 1.5, 0.8, 0
  FROM (VALUES (1, 5001, 24.350, 1001, 1), (2, 5001, 22.100, 1001, 1), (3, 5001, 25.480, 1001, 2),
               (4, 5002, 18.900, 1002, 1), (5, 5002, 19.250, 1002, 1), (6, 5003, 30.000, 1003, 1),
               (7, 5021, 12.500, 2001, 1)) AS v(n, o, p, s, q)
ON CONFLICT (id_pesagem_desossa) DO NOTHING;

INSERT INTO korvo_pcp.categoria_parada (id_categoria_parada, descricao)
VALUES (1, 'MANUTENÇÃO'), (2, 'FALTA DE MATÉRIA-PRIMA'), (3, 'QUALIDADE'), (4, 'PESSOAL')
ON CONFLICT DO NOTHING;
INSERT INTO korvo_pcp.categoria_parada_motivo (id_categoria_parada_motivo, id_categoria_parada, descricao)
VALUES (11, 1, 'QUEBRA DA SERRA'), (12, 1, 'ESTEIRA PARADA'), (13, 1, 'BALANÇA COM DEFEITO'),
       (21, 2, 'SEM CARCAÇA NA CÂMARA'), (22, 2, 'ATRASO DO ABATE'),
       (31, 3, 'INSPEÇÃO SANITÁRIA'), (41, 4, 'TROCA DE TURNO'), (42, 4, 'INTERVALO')
ON CONFLICT DO NOTHING;
