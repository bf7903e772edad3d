-- Server time of the recording: the routines it calls for their effect run as plpgsql simple
-- expressions (an assignment is evaluated without an executor run of its own, as PERFORM has),
-- and so do the settings those routines write.

CREATE OR REPLACE FUNCTION korvo_pkg_rpl.enable_replication_mode() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_anterior text;
BEGIN
    v_anterior := set_config('korvo_pkg_rpl.replication_mode', '1', false);
END $$;

CREATE OR REPLACE FUNCTION korvo_pkg_rpl.disable_replication_mode() RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    v_anterior text;
BEGIN
    v_anterior := set_config('korvo_pkg_rpl.replication_mode', '0', false);
END $$;

-- Notes a box consumed by the current transaction (see 063_confirmation.sql).
CREATE OR REPLACE FUNCTION korvo_desossa.anotar_lote_consumido(p_id_lote_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_lotes text;
BEGIN
    v_lotes := set_config('korvo_desossa.lotes_consumidos',
                          coalesce(current_setting('korvo_desossa.lotes_consumidos', true), '') || ',' ||
                          p_id_lote_entrada::integer::text, true);
END $$;

-- The recording (see 068_confirmation_perf.sql and 069_server_time.sql), with the same writes,
-- locks, results and errors. The order item locked for numbering is not locked a second time
-- for the piece-count check.
CREATE OR REPLACE FUNCTION korvo_desossa.gravar_pesagem_desossa(
    p_numero numeric DEFAULT NULL, p_peso numeric DEFAULT NULL, p_id_pesagem_desossa numeric DEFAULT NULL,
    p_id_ordem_producao numeric DEFAULT NULL, p_id_qualidade_carcaca numeric DEFAULT NULL,
    p_id_tipificacao_gado numeric DEFAULT NULL, p_id_especie_gado numeric DEFAULT NULL,
    p_usuario varchar DEFAULT NULL, p_sequencial_produto numeric DEFAULT NULL,
    p_id_parametro_lote numeric DEFAULT NULL, p_data_movimento timestamp DEFAULT NULL,
    p_id_local_producao numeric DEFAULT NULL, p_forma_entrada varchar DEFAULT NULL,
    p_id_lote_entrada numeric DEFAULT NULL, p_id_endereco_almoxarifado numeric DEFAULT NULL,
    p_id_registro_abate numeric DEFAULT NULL, p_etiqueta_rastreabilidade varchar DEFAULT NULL,
    p_banda numeric DEFAULT NULL, p_tara_gancheira numeric DEFAULT NULL, p_tara_carretilha numeric DEFAULT NULL,
    p_tara_gancheira_produto numeric DEFAULT NULL, p_tara_carretilha_produto numeric DEFAULT NULL,
    p_nome_terminal varchar DEFAULT NULL, p_id_recipiente_industrial numeric DEFAULT NULL,
    p_peso_recipiente numeric DEFAULT NULL, p_qtde_vara numeric DEFAULT NULL,
    p_tara_total_vara numeric DEFAULT NULL, p_tara_balancim numeric DEFAULT NULL,
    p_id_tabela_pcp_tendal numeric DEFAULT NULL,
    p_produto_composto numeric DEFAULT 0, p_id_lote_entrada_composto numeric DEFAULT NULL,
    p_especie_movimento_composicao varchar DEFAULT NULL, p_peso_composicao numeric DEFAULT NULL,
    p_tipo_movimento_composicao numeric DEFAULT NULL, p_numero_caixa_composicao varchar DEFAULT NULL,
    p_id_parametro_lote_composicao numeric DEFAULT NULL, p_quantidade_composicao numeric DEFAULT NULL,
    p_id_linha_producao_composicao numeric DEFAULT NULL, p_codigo_almoxarifado_composicao numeric DEFAULT NULL,
    p_insere_quarteio numeric DEFAULT 0, p_id_quarteio numeric DEFAULT NULL,
    p_id_lote_entrada_quarteio numeric DEFAULT NULL, p_numero_caixa varchar DEFAULT NULL,
    p_codigo_almoxarifado numeric DEFAULT NULL, p_id_endereco_almoxarifado_abate numeric DEFAULT NULL,
    p_id_carcaca_pesagem numeric DEFAULT NULL, p_tara numeric DEFAULT NULL,
    p_id_linha_producao numeric DEFAULT NULL, p_forma_pesagem varchar DEFAULT NULL,
    p_tipo_peca numeric DEFAULT NULL, p_tipo_movimento numeric DEFAULT NULL,
    p_especie_movimento varchar DEFAULT NULL, p_data_validade timestamp DEFAULT NULL,
    p_quantidade numeric DEFAULT NULL, p_tipo_embalagem varchar DEFAULT NULL, p_tara_total numeric DEFAULT NULL,
    p_tara_embalagem numeric DEFAULT NULL, p_tara_caixa numeric DEFAULT NULL, p_codigo_sif varchar DEFAULT NULL,
    p_atualiza_tara_gancheira numeric DEFAULT 0,
    p_limite_pecas numeric DEFAULT NULL, p_origem varchar DEFAULT NULL, p_data_producao date DEFAULT NULL,
    p_numerar_ordem numeric DEFAULT NULL, p_hora_inicio_dia varchar DEFAULT NULL)
RETURNS TABLE (id_pesagem numeric, numero_peca numeric, proximo_numero numeric, data_movimento_peca timestamp)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_usuario         varchar := upper(btrim(session_user));
    v_lote_quarteio   numeric := coalesce(p_id_lote_entrada_quarteio, p_id_lote_entrada);
    v_endereco        numeric := coalesce(p_id_endereco_almoxarifado_abate, p_id_endereco_almoxarifado);
    v_restante_pecas  numeric;
    v_restante_peso   numeric;
    v_ordem_travada   numeric;
    v_feito           text; -- result of a routine called for its effect
BEGIN
    IF coalesce(p_peso, 0) <= 0 THEN
        RAISE EXCEPTION 'Peso Inválido!';
    END IF;
    id_pesagem := coalesce(p_id_pesagem_desossa, nextval('korvo_pec.sq_pesagem_desossa'));
    data_movimento_peca := coalesce(p_data_movimento,
                                    korvo_desossa.data_movimento(localtimestamp(0), p_hora_inicio_dia));

    -- Locks first (numbered order item, order item, then boxes), so that concurrent stations
    -- queue in one order.
    numero_peca := p_numero;
    IF p_numero IS NULL AND p_numerar_ordem IS NOT NULL THEN
        PERFORM 1 FROM korvo_pcp.ordem_producao WHERE id_ordem_producao = p_numerar_ordem::integer
           FOR NO KEY UPDATE;
        v_ordem_travada := p_numerar_ordem;
        SELECT coalesce(max(PD.numero), 0) + 1 INTO numero_peca
          FROM korvo_pec.pesagem_desossa PD WHERE PD.id_ordem_producao = p_numerar_ordem::integer;
    END IF;
    IF p_limite_pecas IS NOT NULL THEN
        IF v_ordem_travada IS DISTINCT FROM p_id_ordem_producao THEN
            PERFORM 1 FROM korvo_pcp.ordem_producao WHERE id_ordem_producao = p_id_ordem_producao::integer
               FOR NO KEY UPDATE;
        END IF;
        SELECT T.qtde_restante_produto, T.restantes INTO v_restante_pecas, v_restante_peso
          FROM korvo_pcp.ordem_producao OP
          LEFT JOIN korvo_ven.produto PP ON PP.sequencial_produto = OP.sequencial_produto
          LEFT JOIN korvo_ven.produto P ON P.sequencial_produto = p_sequencial_produto::integer
         CROSS JOIN LATERAL korvo_desossa.total_ordem_producao(
                OP.id_tabela_pcp, P.codigo_produto, PP.codigo_produto, p_origem, p_data_producao,
                coalesce(nullif(korvo_desossa.peso_medio_ordem(OP.id_ordem_producao), 0), 1)) T
         WHERE OP.id_ordem_producao = p_id_ordem_producao::integer;
        IF (coalesce(p_origem, ' ') <> 'I' AND p_limite_pecas > coalesce(v_restante_pecas, 0))
           OR (p_origem = 'I' AND coalesce(v_restante_peso, 0) <= 0) THEN
            RAISE EXCEPTION 'Operação não Permitida! Quantidade de peças esgotada! ';
        END IF;
    END IF;
    IF p_produto_composto = 1 THEN
        v_feito := korvo_desossa.reservar_lote_entrada(p_id_lote_entrada_composto);
    END IF;
    IF p_id_lote_entrada IS NOT NULL AND NOT (p_insere_quarteio = 1 AND p_id_lote_entrada = v_lote_quarteio) THEN
        v_feito := korvo_desossa.reservar_lote_entrada(p_id_lote_entrada);
    END IF;

    -- 1. Composite product read from a third party's label.
    IF p_produto_composto = 1 THEN
        UPDATE korvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = p_id_lote_entrada_composto::integer;
        v_feito := korvo_desossa.anotar_lote_consumido(p_id_lote_entrada_composto);
        v_feito := korvo_pcp_pkg_lote_entrada.incluir_conta_corrente(
            localtimestamp(0), p_especie_movimento_composicao, p_id_lote_entrada_composto, p_peso_composicao,
            p_sequencial_produto, p_tipo_movimento_composicao, p_numero_caixa_composicao, 0, 0, 0,
            korvo_pkg_korvo.get_empresa(), p_id_parametro_lote_composicao, p_quantidade_composicao,
            p_id_linha_producao_composicao, p_codigo_almoxarifado_composicao, 0, 0, 'S', NULL);
    END IF;

    -- 2. Automatic quarter and its box, or the hook-rack tare of the box.
    IF p_insere_quarteio = 1 THEN
        INSERT INTO korvo_pec.quarteio (
            id_quarteio, codigo_almoxarifado, id_endereco_almoxarifado, sequencial_produto, id_carcaca_pesagem,
            data_movimentacao, peso, tara, usuario_criacao, id_linha_producao, forma_pesagem, tipo_peca,
            id_registro_abate, banda, origem, nome_terminal, id_tabela_pcp)
        VALUES (p_id_quarteio, p_codigo_almoxarifado, v_endereco, p_sequencial_produto, p_id_carcaca_pesagem,
                localtimestamp(0), p_peso, p_tara, v_usuario, p_id_linha_producao, p_forma_pesagem, p_tipo_peca,
                p_id_registro_abate, p_banda, 'D', p_nome_terminal, p_id_tabela_pcp_tendal);
        INSERT INTO korvo_pcp.lote_entrada (
            id_lote_entrada, numero_caixa, data_producao, sequencial_produto, peso, tipo_movimento,
            especie_movimento, data_validade, quantidade, tipo_embalagem, tara_total, reimpressao, producao,
            reprocessamento, tara_embalagem, tara_caixa, data_impressa, codigo_sif, codigo_almoxarifado,
            id_endereco_almoxarifado, quarteio, desossa, origem, data_etiqueta, nome_terminal, id_tabela_pcp,
            liberado, id_quarteio, usuario_criacao)
        VALUES (v_lote_quarteio, p_numero_caixa, current_date, p_sequencial_produto, p_peso, p_tipo_movimento,
                p_especie_movimento, date_trunc('day', p_data_validade), p_quantidade, p_tipo_embalagem,
                p_tara_total, 0, 1, 0, p_tara_embalagem, p_tara_caixa, current_date, p_codigo_sif,
                p_codigo_almoxarifado, v_endereco, 1, 1, 'QA', localtimestamp(0), p_nome_terminal,
                p_id_tabela_pcp_tendal, 0, p_id_quarteio, v_usuario);
        UPDATE korvo_pec.quarteio SET id_lote_entrada = v_lote_quarteio WHERE id_quarteio = p_id_quarteio::integer;
        v_feito := korvo_pcp_pkg_quarteio.gerar_quarteio_automatico(p_id_registro_abate, p_banda, p_id_quarteio,
                                                                     p_sequencial_produto);
    ELSIF p_atualiza_tara_gancheira = 1 THEN
        UPDATE korvo_pcp.lote_entrada SET tara_total = coalesce(p_tara_gancheira, 0)
         WHERE id_lote_entrada = p_id_lote_entrada::integer;
    END IF;

    -- 3. The weighing.
    INSERT INTO korvo_pec.pesagem_desossa (
        numero, peso, id_pesagem_desossa, id_ordem_producao, id_qualidade_carcaca, id_tipificacao_gado,
        id_especie_gado, usuario, sequencial_produto, id_parametro_lote, data_movimento, id_local_producao,
        forma_entrada, id_lote_entrada, id_endereco_almoxarifado, id_registro_abate, etiqueta_rastreabilidade,
        banda, tara_gancheira, tara_carretilha, tara_gancheira_produto, tara_carretilha_produto, nome_terminal,
        id_recipiente_industrial, peso_recipiente, qtde_vara, tara_total_vara, tara_balancim)
    VALUES (numero_peca, p_peso, id_pesagem, p_id_ordem_producao, p_id_qualidade_carcaca,
            p_id_tipificacao_gado, p_id_especie_gado, p_usuario, p_sequencial_produto, p_id_parametro_lote,
            data_movimento_peca, p_id_local_producao, coalesce(p_forma_entrada, 'B'), p_id_lote_entrada,
            p_id_endereco_almoxarifado, p_id_registro_abate, p_etiqueta_rastreabilidade, p_banda,
            coalesce(p_tara_gancheira, 0), coalesce(p_tara_carretilha, 0), coalesce(p_tara_gancheira_produto, 0),
            coalesce(p_tara_carretilha_produto, 0), p_nome_terminal, p_id_recipiente_industrial, p_peso_recipiente,
            p_qtde_vara, p_tara_total_vara, p_tara_balancim);
    v_feito := korvo_pec_pkg_pesagem_desossa.inserir_registro_capote(id_pesagem);

    -- 4. Consumption of the weighing's box, inside the replication bracket. An error rolls the
    -- bracket's settings back with the transaction (or savepoint) it aborts.
    v_feito := korvo_pkg_rpl.enable_replication_mode();
    v_feito := set_config('korvo_pcp_pkg_lote_entrada.v_setando_expedido_cancelado', '1', false);
    UPDATE korvo_pcp.lote_entrada
       SET data_cancelamento = current_date, usuario_cancelamento = v_usuario, cancelado = 1
     WHERE id_lote_entrada = p_id_lote_entrada::integer;
    IF p_id_lote_entrada IS NOT NULL THEN
        v_feito := korvo_desossa.anotar_lote_consumido(p_id_lote_entrada);
    END IF;
    v_feito := korvo_pkg_rpl.disable_replication_mode();
    v_feito := set_config('korvo_pcp_pkg_lote_entrada.v_setando_expedido_cancelado', '0', false);

    SELECT coalesce(max(PD.numero), 0) + 1 INTO proximo_numero
      FROM korvo_pec.pesagem_desossa PD
     WHERE PD.id_ordem_producao = coalesce(p_numerar_ordem, p_id_ordem_producao)::integer;
    RETURN NEXT;
END $$;

-- Scalar routines that read a table, called from the station's statements. A SQL function whose
-- body reads a table is not inlined, and then its body is planned again at every execution of
-- the calling statement; as plpgsql its statement keeps its plan for the session. Same results.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_regra_quarteio_automatico.produto_quarteio_automatico(
    p_sequencial_produto numeric)
RETURNS integer LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN CASE WHEN EXISTS (SELECT 1 FROM korvo_pcp.regra_quarteio_automatico
                              WHERE sequencial_produto = p_sequencial_produto::integer) THEN 1 ELSE 0 END;
END $$;

CREATE OR REPLACE FUNCTION korvo_ven.peso_bruto_produto(
    p_sequencial_produto numeric, p_peso numeric, p_pecas numeric, p_caixas numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN (SELECT coalesce(p_peso, 0) + coalesce(P.embalagem_individual, 0) * coalesce(p_pecas, 0)
                   + coalesce(P.embalagem_coletiva, 0) * coalesce(p_caixas, 0)
              FROM korvo_ven.produto P
             WHERE P.sequencial_produto = p_sequencial_produto::integer);
END $$;
