-- Server time of the recording, the totals and the weighings grid.

-- When a weighing made at `p_agora` is booked (see 068_confirmation_perf.sql). Written so that the
-- planner inlines it into the calling statement: stable (to_char is), no settings of its own, and
-- every function and operator named in pg_catalog so the caller's search_path cannot change it.
CREATE OR REPLACE FUNCTION korvo_desossa.data_movimento(p_agora timestamp, p_hora_inicio_dia varchar)
RETURNS timestamp LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN coalesce(p_hora_inicio_dia, '') OPERATOR(pg_catalog.<>) ''
                     AND pg_catalog.to_char(p_agora, 'HH24:MI') OPERATOR(pg_catalog.<) p_hora_inicio_dia
                THEN p_agora OPERATOR(pg_catalog.-) interval '1 day' ELSE p_agora END
$$;

-- Notes a box consumed by the current transaction (see 063_confirmation.sql); as plpgsql its
-- statement keeps its plan for the session.
CREATE OR REPLACE FUNCTION korvo_desossa.anotar_lote_consumido(p_id_lote_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('korvo_desossa.lotes_consumidos',
                       coalesce(current_setting('korvo_desossa.lotes_consumidos', true), '') || ',' ||
                       p_id_lote_entrada::integer::text, true);
END $$;

-- The recording (see 068_confirmation_perf.sql), with the same writes, locks and results: the
-- box's consumption no longer runs in a block of its own (a subtransaction per piece), since an
-- error aborts the transaction or savepoint around the call, which rolls the replication
-- bracket's settings back as the block did.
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
        SELECT coalesce(max(PD.numero), 0) + 1 INTO numero_peca
          FROM korvo_pec.pesagem_desossa PD WHERE PD.id_ordem_producao = p_numerar_ordem::integer;
    END IF;
    IF p_limite_pecas IS NOT NULL THEN
        PERFORM 1 FROM korvo_pcp.ordem_producao WHERE id_ordem_producao = p_id_ordem_producao::integer
           FOR NO KEY UPDATE;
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
        PERFORM korvo_desossa.reservar_lote_entrada(p_id_lote_entrada_composto);
    END IF;
    IF p_id_lote_entrada IS NOT NULL AND NOT (p_insere_quarteio = 1 AND p_id_lote_entrada = v_lote_quarteio) THEN
        PERFORM korvo_desossa.reservar_lote_entrada(p_id_lote_entrada);
    END IF;

    -- 1. Composite product read from a third party's label.
    IF p_produto_composto = 1 THEN
        UPDATE korvo_pcp.lote_entrada SET cancelado = 1 WHERE id_lote_entrada = p_id_lote_entrada_composto::integer;
        PERFORM korvo_desossa.anotar_lote_consumido(p_id_lote_entrada_composto);
        PERFORM korvo_pcp_pkg_lote_entrada.incluir_conta_corrente(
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
        PERFORM korvo_pcp_pkg_quarteio.gerar_quarteio_automatico(p_id_registro_abate, p_banda, p_id_quarteio,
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
    PERFORM korvo_pec_pkg_pesagem_desossa.inserir_registro_capote(id_pesagem);

    -- 4. Consumption of the weighing's box, inside the replication bracket. An error rolls the
    -- bracket's settings back with the transaction (or savepoint) it aborts.
    PERFORM korvo_pkg_rpl.enable_replication_mode();
    PERFORM set_config('korvo_pcp_pkg_lote_entrada.v_setando_expedido_cancelado', '1', false);
    UPDATE korvo_pcp.lote_entrada
       SET data_cancelamento = current_date, usuario_cancelamento = v_usuario, cancelado = 1
     WHERE id_lote_entrada = p_id_lote_entrada::integer;
    IF p_id_lote_entrada IS NOT NULL THEN
        PERFORM korvo_desossa.anotar_lote_consumido(p_id_lote_entrada);
    END IF;
    PERFORM korvo_pkg_rpl.disable_replication_mode();
    PERFORM set_config('korvo_pcp_pkg_lote_entrada.v_setando_expedido_cancelado', '0', false);

    SELECT coalesce(max(PD.numero), 0) + 1 INTO proximo_numero
      FROM korvo_pec.pesagem_desossa PD
     WHERE PD.id_ordem_producao = coalesce(p_numerar_ordem, p_id_ordem_producao)::integer;
    RETURN NEXT;
END $$;

-- Running totals of the weighings of each order item and production location (0: none): how
-- many, their kilograms, the sum of their ids and the highest id ever added (it stays when that
-- weighing is deleted). The triggers below keep them in the writing transaction, so every
-- snapshot sees them equal to the weighings it sees; the station's totals and the weighings
-- grid's state read them instead of every weighing of the item.
CREATE TABLE IF NOT EXISTS korvo_desossa.total_pesagem_ordem (
    id_ordem_producao integer NOT NULL,
    id_local_producao integer NOT NULL,
    pecas             bigint NOT NULL,
    peso              numeric NOT NULL,
    soma_ids          bigint NOT NULL,
    maior_id          integer NOT NULL,
    PRIMARY KEY (id_ordem_producao, id_local_producao)
);

-- The weighings a statement inserted are added and those it deleted taken away (statement
-- triggers, so that a bulk load costs one statement); a weighing whose item, location, weight or
-- id changed moves from its old totals to its new ones (row trigger). Totals are locked in key
-- order, so concurrent writers queue alike. A transition table exists only for its own event,
-- hence one statement per event. It runs with the owner's rights: whoever may write weighings
-- keeps their totals, without rights on the totals themselves.
CREATE OR REPLACE FUNCTION korvo_desossa.atualizar_total_pesagem()
RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF TG_OP = 'INSERT' THEN
        INSERT INTO korvo_desossa.total_pesagem_ordem AS T (id_ordem_producao, id_local_producao, pecas, peso, soma_ids, maior_id)
        SELECT N.id_ordem_producao, coalesce(N.id_local_producao, 0), count(*), sum(N.peso), sum(N.id_pesagem_desossa),
               max(N.id_pesagem_desossa)
          FROM novas N GROUP BY 1, 2 ORDER BY 1, 2
            ON CONFLICT (id_ordem_producao, id_local_producao) DO UPDATE
           SET pecas = T.pecas + excluded.pecas, peso = T.peso + excluded.peso, soma_ids = T.soma_ids + excluded.soma_ids,
               maior_id = greatest(T.maior_id, excluded.maior_id);
    ELSIF TG_OP = 'DELETE' THEN
        INSERT INTO korvo_desossa.total_pesagem_ordem AS T (id_ordem_producao, id_local_producao, pecas, peso, soma_ids, maior_id)
        SELECT A.id_ordem_producao, coalesce(A.id_local_producao, 0), -count(*), -sum(A.peso), -sum(A.id_pesagem_desossa),
               0
          FROM antigas A GROUP BY 1, 2 ORDER BY 1, 2
            ON CONFLICT (id_ordem_producao, id_local_producao) DO UPDATE
           SET pecas = T.pecas + excluded.pecas, peso = T.peso + excluded.peso, soma_ids = T.soma_ids + excluded.soma_ids,
               maior_id = greatest(T.maior_id, excluded.maior_id);
    ELSIF TG_OP = 'UPDATE' THEN
        INSERT INTO korvo_desossa.total_pesagem_ordem AS T (id_ordem_producao, id_local_producao, pecas, peso, soma_ids, maior_id)
        SELECT M.ordem, M.local, sum(M.pecas), sum(M.peso), sum(M.ids), max(M.maior)
          FROM (VALUES (OLD.id_ordem_producao, coalesce(OLD.id_local_producao, 0), -1, -OLD.peso,
                        -OLD.id_pesagem_desossa::bigint, 0),
                       (NEW.id_ordem_producao, coalesce(NEW.id_local_producao, 0), 1, NEW.peso,
                        NEW.id_pesagem_desossa::bigint, NEW.id_pesagem_desossa)) M(ordem, local, pecas, peso, ids, maior)
         GROUP BY 1, 2 ORDER BY 1, 2
            ON CONFLICT (id_ordem_producao, id_local_producao) DO UPDATE
           SET pecas = T.pecas + excluded.pecas, peso = T.peso + excluded.peso, soma_ids = T.soma_ids + excluded.soma_ids,
               maior_id = greatest(T.maior_id, excluded.maior_id);
    ELSE
        DELETE FROM korvo_desossa.total_pesagem_ordem;
    END IF;
    RETURN NULL;
END $$;

-- The totals of the weighings there are, then the triggers, with writers kept out in between.
DO $$
BEGIN
    LOCK TABLE korvo_pec.pesagem_desossa IN SHARE ROW EXCLUSIVE MODE;
    DELETE FROM korvo_desossa.total_pesagem_ordem;
    INSERT INTO korvo_desossa.total_pesagem_ordem (id_ordem_producao, id_local_producao, pecas, peso, soma_ids, maior_id)
    SELECT id_ordem_producao, coalesce(id_local_producao, 0), count(*), sum(peso), sum(id_pesagem_desossa),
           max(id_pesagem_desossa)
      FROM korvo_pec.pesagem_desossa
     GROUP BY 1, 2;
    CREATE OR REPLACE TRIGGER total_pesagem_insercao AFTER INSERT ON korvo_pec.pesagem_desossa
        REFERENCING NEW TABLE AS novas FOR EACH STATEMENT EXECUTE FUNCTION korvo_desossa.atualizar_total_pesagem();
    CREATE OR REPLACE TRIGGER total_pesagem_exclusao AFTER DELETE ON korvo_pec.pesagem_desossa
        REFERENCING OLD TABLE AS antigas FOR EACH STATEMENT EXECUTE FUNCTION korvo_desossa.atualizar_total_pesagem();
    CREATE OR REPLACE TRIGGER total_pesagem_alteracao
        AFTER UPDATE OF id_ordem_producao, id_local_producao, peso, id_pesagem_desossa ON korvo_pec.pesagem_desossa
        FOR EACH ROW
        WHEN (OLD.id_ordem_producao IS DISTINCT FROM NEW.id_ordem_producao
              OR OLD.id_local_producao IS DISTINCT FROM NEW.id_local_producao
              OR OLD.peso IS DISTINCT FROM NEW.peso OR OLD.id_pesagem_desossa IS DISTINCT FROM NEW.id_pesagem_desossa)
        EXECUTE FUNCTION korvo_desossa.atualizar_total_pesagem();
    CREATE OR REPLACE TRIGGER total_pesagem_limpeza AFTER TRUNCATE ON korvo_pec.pesagem_desossa
        FOR EACH STATEMENT EXECUTE FUNCTION korvo_desossa.atualizar_total_pesagem();
END $$;

-- Expected weight of one piece of an order item (see 063_confirmation.sql); as plpgsql its
-- statement keeps its plan for the session.
CREATE OR REPLACE FUNCTION korvo_desossa.peso_medio_ordem(p_id_ordem_producao numeric)
RETURNS numeric LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN (SELECT CASE WHEN OP.id_recepcao_item_rastreado IS NOT NULL
                        THEN (SELECT avg(LE.peso) FROM korvo_pcp.lote_entrada LE
                               WHERE LE.sequencial_produto = OP.sequencial_produto
                                 AND LE.id_rastreio_origem = OP.id_recepcao_item_rastreado)
                        ELSE (SELECT P.peso_bruto FROM korvo_ven.produto P
                               WHERE P.sequencial_produto = OP.sequencial_produto) END
              FROM korvo_pcp.ordem_producao OP
             WHERE OP.id_ordem_producao = p_id_ordem_producao::integer);
END $$;

-- Totals of a production order (see 063_confirmation.sql): the weighings of each item from their
-- running totals, the expected weight of a piece (an expression of the caller's) worked out once.
CREATE OR REPLACE FUNCTION korvo_desossa.total_ordem_producao(
    p_id_tabela_pcp integer, p_codigo_produto varchar, p_codigo_produto_principal varchar, p_tipo_linha varchar,
    p_data_producao date, p_peso_bruto numeric)
RETURNS TABLE (qtde_registrada_op numeric, unidade_registrada_op text, peso_registrado_op numeric,
               qtde_restante_op numeric, peso_restante_op numeric, qtde_registrada_produto numeric,
               unidade_registrada_produto varchar, peso_registrado_produto numeric, qtde_restante_produto numeric,
               peso_restante_produto numeric, qtde_registrada_dia numeric, unidade_registrada_dia text,
               peso_registrado_dia numeric, qtde_restante_dia numeric, peso_restante_dia numeric, restantes numeric)
LANGUAGE sql STABLE AS $$
WITH W AS MATERIALIZED (SELECT coalesce(p_peso_bruto, 1) PESO),
ITENS AS (
SELECT T.ID_TABELA_PCP, T.ORIGEM, T.DATA_PROGRAMACAO, coalesce(L.PERMITIR_SUBST_MP_ENT_PROD, 0) PERMITIR_SUBST,
       PR.CODIGO_PRODUTO, upper(OP.CODIGO_UNIDADE_MEDIDA) UNIDADE, OP.QUANTIDADE,
       round(CASE WHEN coalesce(OP.CODIGO_UNIDADE_MEDIDA, 'UN') = 'KG' THEN OP.QUANTIDADE
                  ELSE OP.QUANTIDADE * W.PESO END, 3) PESO_PRODUZIR,
       round(CASE WHEN coalesce(OP.CODIGO_UNIDADE_MEDIDA, 'UN') = 'KG' THEN OP.QUANTIDADE / W.PESO
                  ELSE OP.QUANTIDADE END, 3) PECAS_PRODUZIR,
       R.PECAS, R.PESO
  FROM KORVO_PCP.ORDEM_PRODUCAO OP
  JOIN KORVO_PCP.TABELA_PCP T ON T.ID_TABELA_PCP = OP.ID_TABELA_PCP
  LEFT JOIN KORVO_PCP.LINHA_PRODUCAO L ON L.ID_LINHA_PRODUCAO = T.ID_LINHA_PRODUCAO
  LEFT JOIN KORVO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = OP.SEQUENCIAL_PRODUTO
 CROSS JOIN W
 CROSS JOIN LATERAL (SELECT coalesce(sum(TP.PECAS), 0) PECAS, coalesce(sum(TP.PESO), 0) PESO
                       FROM KORVO_DESOSSA.TOTAL_PESAGEM_ORDEM TP
                      WHERE TP.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO) R
 WHERE T.ID_TABELA_PCP = p_id_tabela_pcp
    OR (T.ORIGEM = 'P' AND T.DATA_PROGRAMACAO = p_data_producao)
),
PARCIAIS AS (
SELECT sum(I.PECAS) QTDE_REGISTRADA_OP, 'PC' UNIDADE_REGISTRADA_OP, sum(I.PESO) PESO_REGISTRADO_OP,
       sum(I.PECAS_PRODUZIR) - sum(I.PECAS) QTDE_RESTANTE_OP, sum(I.PESO_PRODUZIR) - sum(I.PESO) PESO_RESTANTE_OP,
       NULL::numeric QTDE_REGISTRADA_PRODUTO, NULL::varchar UNIDADE_REGISTRADA_PRODUTO,
       NULL::numeric PESO_REGISTRADO_PRODUTO, NULL::numeric QTDE_RESTANTE_PRODUTO, NULL::numeric PESO_RESTANTE_PRODUTO,
       NULL::numeric QTDE_REGISTRADA_DIA, NULL::varchar UNIDADE_REGISTRADA_DIA, NULL::numeric PESO_REGISTRADO_DIA,
       NULL::numeric QTDE_RESTANTE_DIA, NULL::numeric PESO_RESTANTE_DIA
  FROM ITENS I
 WHERE I.ID_TABELA_PCP = p_id_tabela_pcp
   AND coalesce(I.ORIGEM, ' ') <> 'I'
HAVING sum(I.PECAS_PRODUZIR) > 0
UNION ALL
SELECT NULL, NULL, NULL, NULL, NULL,
       sum(I.PECAS), I.UNIDADE, sum(I.PESO),
       sum(CASE WHEN I.ORIGEM = 'I' THEN 0 ELSE I.PECAS_PRODUZIR END) - sum(I.PECAS),
       sum(CASE WHEN I.ORIGEM = 'I' THEN I.QUANTIDADE ELSE I.PESO_PRODUZIR END) - sum(I.PESO),
       NULL, NULL, NULL, NULL, NULL
  FROM ITENS I
 WHERE I.ID_TABELA_PCP = p_id_tabela_pcp
   AND CASE WHEN I.PERMITIR_SUBST = 1
            THEN coalesce(p_codigo_produto_principal, '0') IN ('0', '')
                 OR I.CODIGO_PRODUTO = p_codigo_produto_principal
            ELSE I.CODIGO_PRODUTO = p_codigo_produto END
 GROUP BY I.UNIDADE
HAVING sum(CASE WHEN I.ORIGEM = 'I' THEN I.QUANTIDADE ELSE I.PESO_PRODUZIR END) > 0
UNION ALL
SELECT NULL, NULL, NULL, NULL, NULL,
       NULL, NULL, NULL, NULL, NULL,
       sum(I.PECAS), 'PC', sum(I.PESO),
       round(sum(I.PECAS_PRODUZIR) + 0.499) - sum(I.PECAS), sum(I.PESO_PRODUZIR) - sum(I.PESO)
  FROM ITENS I
 WHERE I.ORIGEM = 'P'
   AND I.DATA_PROGRAMACAO = p_data_producao
   AND coalesce(p_tipo_linha, ' ') <> 'I'
HAVING sum(I.PESO_PRODUZIR) > 0
)
SELECT coalesce(sum(QTDE_REGISTRADA_OP), 0) QTDE_REGISTRADA_OP, max(UNIDADE_REGISTRADA_OP) UNIDADE_REGISTRADA_OP,
       coalesce(sum(PESO_REGISTRADO_OP), 0) PESO_REGISTRADO_OP, coalesce(sum(QTDE_RESTANTE_OP), 0) QTDE_RESTANTE_OP,
       coalesce(sum(PESO_RESTANTE_OP), 0) PESO_RESTANTE_OP,
       coalesce(sum(QTDE_REGISTRADA_PRODUTO), 0) QTDE_REGISTRADA_PRODUTO,
       max(UNIDADE_REGISTRADA_PRODUTO) UNIDADE_REGISTRADA_PRODUTO,
       coalesce(sum(PESO_REGISTRADO_PRODUTO), 0) PESO_REGISTRADO_PRODUTO,
       coalesce(sum(QTDE_RESTANTE_PRODUTO), 0) QTDE_RESTANTE_PRODUTO,
       coalesce(sum(PESO_RESTANTE_PRODUTO), 0) PESO_RESTANTE_PRODUTO,
       coalesce(sum(QTDE_REGISTRADA_DIA), 0) QTDE_REGISTRADA_DIA, max(UNIDADE_REGISTRADA_DIA) UNIDADE_REGISTRADA_DIA,
       coalesce(sum(PESO_REGISTRADO_DIA), 0) PESO_REGISTRADO_DIA, coalesce(sum(QTDE_RESTANTE_DIA), 0) QTDE_RESTANTE_DIA,
       coalesce(sum(PESO_RESTANTE_DIA), 0) PESO_RESTANTE_DIA,
       coalesce(sum(PESO_RESTANTE_PRODUTO), 0) RESTANTES
  FROM PARCIAIS
$$;

-- The weighings of an order item by id: those the grid has not read yet. In the grid's order read
-- backwards (NUMERO descending with the unnumbered last, then id descending): its first page and
-- the highest piece number. They take the place of the item's index alone and of the one by item
-- and number, so a recording maintains as many indexes as before.
CREATE INDEX IF NOT EXISTS pesagem_desossa_ordem_id ON korvo_pec.pesagem_desossa (id_ordem_producao, id_pesagem_desossa);
CREATE INDEX IF NOT EXISTS pesagem_desossa_ordem_numero_id
    ON korvo_pec.pesagem_desossa (id_ordem_producao, numero NULLS FIRST, id_pesagem_desossa);
DROP INDEX IF EXISTS korvo_pec.pesagem_desossa_ordem;
DROP INDEX IF EXISTS korvo_pec.pesagem_desossa_ordem_numero;

GRANT SELECT ON korvo_desossa.total_pesagem_ordem TO korvo_user;
