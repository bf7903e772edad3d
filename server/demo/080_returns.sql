-- Demo raw-material returns on line 10: the line takes returns, the demo products' material
-- prints the return layout, box 00009101 (30 kg) was taken into order item 5001 and 5 kg of it
-- already went back to stock as box 00009102.
INSERT INTO korvo_ven.layout_exp (id_layout_exp, descricao, ativo, novo_layout, sql, layout_etiqueta) VALUES
 (902, 'Caixa retorno', 1, 1,
  'SELECT l.numero_caixa, l.peso, p.descricao produto, l.data_producao FROM korvo_pcp.lote_entrada l'
  || ' JOIN korvo_ven.produto p ON p.sequencial_produto = l.sequencial_produto'
  || ' WHERE l.id_lote_entrada = :ID_LOTE_ENTRADA',
  '^XA^CI28^FO40,30^A0N,30,30^FDRETORNO <<produto>>^FS^FO40,80^A0N,40,40^FD<<numero_caixa>>^FS'
  || '^FO40,140^A0N,30,30^FDPeso: <<peso>> kg^FS^FO40,190^BCN,80^FD<<numero_caixa>>^FS^XZ')
ON CONFLICT (id_layout_exp) DO NOTHING;

INSERT INTO korvo_mat.material (codigo_material, descricao, id_layout_exp) VALUES (1, 'CORTES BOVINOS', 902)
ON CONFLICT (codigo_material) DO NOTHING;
UPDATE korvo_ven.produto SET codigo_material = 1, imprimir_etiqueta_producao = 1
 WHERE sequencial_produto IN (1001, 1002, 1003) AND codigo_material IS NULL;
UPDATE korvo_pcp.linha_producao SET utiliza_retorno_materia_prima = 1 WHERE id_linha_producao = 10;
UPDATE korvo_rh.funcionario SET permite_impressao_2_via = 1 WHERE username = upper(:'demo_user');

INSERT INTO korvo_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, quantidade, peso, tara_total,
                                    data_producao, data_validade, expedido, cancelado, codigo_sif, data_impressa,
                                    producao, desossa)
VALUES (9101, '00009101', 1001, 1, 30.000, 0, current_date - 2, current_date + 60, 0, 1, '1234', current_date - 2, 1, 1),
       (9102, '00009102', 1001, 1, 5.000, 0, current_date - 2, current_date + 60, 0, 0, '1234', current_date - 2, 1, 1)
ON CONFLICT (id_lote_entrada) DO NOTHING;
INSERT INTO korvo_pec.pesagem_desossa (id_pesagem_desossa, id_ordem_producao, peso, nome_terminal, data_movimento,
                                       sequencial_produto, id_lote_entrada)
VALUES (909101, 5001, 30.000, 'DEMO', current_date, 1001, 9101)
ON CONFLICT (id_pesagem_desossa) DO NOTHING;
INSERT INTO korvo_pec.entrada_desossa_retorno (id_entrada_desossa_retorno, id_ordem_producao, id_lote_entrada_lido,
                                               peso_retorno, qtde_pecas_retorno, id_lote_entrada_retorno)
VALUES (1, 5001, 9101, 5.000, 1, 9102)
ON CONFLICT (id_entrada_desossa_retorno) DO NOTHING;
DO $$
BEGIN
    PERFORM setval('korvo_pec.sq_entrada_desossa_retorno',
                   (SELECT max(id_entrada_desossa_retorno) FROM korvo_pec.entrada_desossa_retorno));
    PERFORM setval('korvo_pcp.sq_lote_entrada',
                   greatest((SELECT max(id_lote_entrada) FROM korvo_pcp.lote_entrada),
                            (SELECT last_value FROM korvo_pcp.sq_lote_entrada)));
END $$;
