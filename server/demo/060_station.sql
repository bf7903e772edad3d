-- Demo data of the weighing station: the demo user may weigh by scale, by hand and by reader,
-- with automatic weighing; the lines' production warehouse with its storage addresses; the
-- species, typings and lot permissions of the look-ups; label numbering; the slaughter
-- destinations of the demo orders (the domestic market and an export market with the box
-- layout). Line 10's items have a slaughter date and open in "Leitor"; line 20's item opens
-- in "Balança".
INSERT INTO korvo_rh.funcionario (username, nome, permite_pesagem_desossa_manual, permitir_pesagem_desossa_aut,
                                  pesagem_desossa_manual, pesagem_desossa_leitor)
VALUES (upper(:'demo_user'), 'OPERADOR DE DEMONSTRAÇÃO', 1, 1, 1, 1)
ON CONFLICT (username) DO NOTHING;

UPDATE korvo_fis.empresa SET sif = '1234' WHERE codigo_empresa = 1 AND sif IS NULL;
INSERT INTO korvo_pcp.parametro_numero_etiqueta (codigo_empresa, formato_numero_caixa, imprime_empresa)
VALUES (1, NULL, 0) ON CONFLICT (codigo_empresa) DO NOTHING;

UPDATE korvo_pcp.parametros
   SET hora_inicio_dia = '05:00', limite_peso_minimo = coalesce(limite_peso_minimo, 10),
       limite_peso_maximo = coalesce(limite_peso_maximo, 60),
       pecas_maxima_gancheira = coalesce(pecas_maxima_gancheira, 6)
 WHERE codigo_empresa = 1;

INSERT INTO korvo_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, descricao, devolucao)
VALUES (1, 1, 'CÂMARA DE PRODUÇÃO', 0), (2, 1, 'DEVOLUÇÕES', 1)
ON CONFLICT (codigo_almoxarifado) DO NOTHING;
INSERT INTO korvo_ven.parametros (codigo_empresa, almoxarifado_devolucao) VALUES (1, 2)
ON CONFLICT (codigo_empresa) DO NOTHING;
INSERT INTO korvo_pec.parametros (codigo_empresa, habilitado_ue) VALUES (1, 0) ON CONFLICT (codigo_empresa) DO NOTHING;
INSERT INTO korvo_mat.endereco_almoxarifado (id_endereco_almoxarifado, codigo_almoxarifado, busca)
VALUES (11, 1, 'RUA A - 01'), (12, 1, 'RUA A - 02'), (13, 1, 'RUA B - 01')
ON CONFLICT (id_endereco_almoxarifado) DO NOTHING;
UPDATE korvo_pcp.linha_producao SET codigo_almoxarifado_producao = 1, id_endereco_almoxarifado = 12
 WHERE id_linha_producao IN (10, 20) AND codigo_almoxarifado_producao IS NULL;

INSERT INTO korvo_pec.especie_gado (id_especie_gado, descricao) VALUES (2, 'BUBALINO') ON CONFLICT DO NOTHING;
INSERT INTO korvo_pec.tipificacao_gado (id_tipificacao_gado, sigla, descricao)
VALUES (1, 'B', 'BOI'), (2, 'V', 'VACA'), (3, 'N', 'NOVILHA')
ON CONFLICT (id_tipificacao_gado) DO NOTHING;
UPDATE korvo_pcp.parametro_lote SET codigo_empresa = 1 WHERE id_parametro_lote = 1 AND codigo_empresa IS NULL;
INSERT INTO korvo_pcp.parametro_lote_especie (id_parametro_lote, id_especie_gado)
SELECT 1, e FROM (VALUES (1), (2)) AS v(e)
 WHERE NOT EXISTS (SELECT 1 FROM korvo_pcp.parametro_lote_especie x WHERE x.id_parametro_lote = 1 AND x.id_especie_gado = e);
INSERT INTO korvo_pcp.parametro_lote_usuario (id_parametro_lote, usuario)
SELECT 1, upper(:'demo_user')
 WHERE NOT EXISTS (SELECT 1 FROM korvo_pcp.parametro_lote_usuario x
                    WHERE x.id_parametro_lote = 1 AND upper(x.usuario) = upper(:'demo_user'));

-- Slaughter destinations: the domestic market and the export market of sales order 7001.
INSERT INTO korvo_pec.destino_abate (id_destino_abate, sigla, descricao, tipo_destino, mercado_interno, data_abate,
                                     imprime_etiqueta, layout, modelo_rastreabilidade)
VALUES (1, 'MI', 'MERCADO INTERNO', 'D', 1, 0, 1, 902, 'N'),
       (2, 'UE', 'UNIÃO EUROPEIA', 'E', 0, 1, 1, 902, 'S')
ON CONFLICT (id_destino_abate) DO NOTHING;
-- Demo databases made before the destinations had a layout of their own.
UPDATE korvo_pec.destino_abate SET layout = 902 WHERE id_destino_abate IN (1, 2) AND layout = 900;
INSERT INTO korvo_ven.ordem_venda (id_ordem_venda, id_destino_abate) VALUES (7001, 2)
ON CONFLICT (id_ordem_venda) DO NOTHING;
