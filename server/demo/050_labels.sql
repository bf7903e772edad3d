-- Demo label layouts: field layouts for the production line and the slaughter destinations, a
-- template layout, second-copy reasons and a graphics package.
INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta) VALUES
 (900, 'Caixa desossa', 1, 0,
  'SELECT o.id_ordem_producao, localtimestamp(0) data_impressao, ''DESOSSA'' setor'
  || ' FROM korvo_pcp.ordem_producao o WHERE o.id_ordem_producao = :ID_ORDEM_PRODUCAO', NULL),
 (901, 'Caixa ZPL', 1, 1,
  'SELECT :NUMERO_CAIXA::text numero_caixa, :PESO::numeric(12,3) peso, :DATA_PRODUCAO::date data_producao',
  '^XA^CI28^FO40,40^A0N,40,40^FD<<numero_caixa>>^FS^FO40,100^A0N,30,30^FDPeso: <<peso>> kg^FS^FO40,150^BCN,80^FD<<numero_caixa>>^FS^XZ'),
 (902, 'Caixa por destino', 1, 0,
  'SELECT :LOTE::text lote, :DIA::text dia, :DATA_PRODUCAO::date data_producao, :DATA_ABATE::date data_abate', NULL)
ON CONFLICT (id_layout_exp) DO NOTHING;

INSERT INTO korvo_ven.layout_exp_registro VALUES (900, 900, 1, 1), (901, 900, 2, 0), (902, 902, 1, 1)
ON CONFLICT DO NOTHING;
INSERT INTO korvo_ven.layout_exp_campo (id_layout_exp_campo, id_layout_exp_registro, ordem, tipo, conteudo, formato, tamanho, nome)
VALUES (900, 900, 1, 'C', 'OP ', NULL, 3, 'Rótulo'),
       (901, 900, 2, 'V', 'id_ordem_producao', 'FM00000000', 10, 'Ordem'),
       (902, 901, 1, 'V', 'data_impressao', 'DD/MM/YYYY HH24:MI', NULL, 'Data'),
       (903, 901, 2, 'C', ' - ', NULL, NULL, 'Separador'),
       (904, 901, 3, 'V', 'setor', NULL, NULL, 'Setor'),
       (905, 902, 1, 'C', 'LOTE ', NULL, 5, 'Rótulo'),
       (906, 902, 2, 'V', 'lote', NULL, 6, 'Lote'),
       (907, 902, 3, 'V', 'data_producao', 'DD/MM/YYYY', NULL, 'Produção')
ON CONFLICT DO NOTHING;

INSERT INTO korvo_pcp.motivo_segunda_via VALUES (1, 'Etiqueta danificada'), (2, 'Etiqueta ilegível')
ON CONFLICT DO NOTHING;

INSERT INTO korvo_pcp.pacote_grf VALUES (1, 'Logotipos') ON CONFLICT DO NOTHING;
INSERT INTO korvo_pcp.arquivos_grf VALUES (1, 1, 'LOGO.GRF', '~DGLOGO.GRF,00080,010,' || repeat('FF', 80))
ON CONFLICT DO NOTHING;
INSERT INTO korvo_ven.layout_exp_grf SELECT 901, 1
 WHERE NOT EXISTS (SELECT 1 FROM korvo_ven.layout_exp_grf WHERE id_layout_exp = 901 AND id_pacote_grf = 1);

-- A box in stock for the second-copy dialog.
INSERT INTO korvo_ven.produto (sequencial_produto, codigo_produto, descricao)
VALUES (1001, '1001', 'PICANHA BOVINA') ON CONFLICT (sequencial_produto) DO NOTHING;
INSERT INTO korvo_pcp.parametro_lote (id_parametro_lote, numero_lote, descricao)
VALUES (1, 'L001', 'LOTE PADRÃO') ON CONFLICT (id_parametro_lote) DO NOTHING;
INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, id_parametro_lote, quantidade,
                                    peso, tara_total, usuario_criacao, data_producao, expedido, segunda_via)
VALUES (9001, '00012345001', 1001, 1, 12, 24.350, 1.200, 'OPERADOR', current_date, 0, 0)
ON CONFLICT (id_lote_entrada) DO NOTHING;
