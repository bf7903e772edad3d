-- After 099_definer_owner.sql, which creates the owner role of the definer functions.
-- A plain pallet registers exactly the labels the station checked (see 091_stock_functions.sql):
-- the list goes with the call, and a label of it that is no longer on the pallet and in stock
-- refuses the whole pallet instead of leaving it out.
DROP FUNCTION IF EXISTS korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(numeric, numeric, numeric, numeric,
    numeric, numeric, varchar, numeric);

CREATE OR REPLACE FUNCTION korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(
    p_id_pallet numeric, p_id_tabela_pcp numeric, p_id_tipificacao_gado numeric, p_id_especie_gado numeric,
    p_id_qualidade_carcaca numeric, p_id_endereco numeric, p_nome_terminal varchar, p_tara numeric,
    p_etiquetas integer[])
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_usuario varchar(30) := upper(btrim(session_user::text));
    v_lotes   integer[];
    v_ordens  integer[];
    v_ordem   integer;
    v_sem_ordem varchar;
    v_feito   text; -- result of a routine called for its effect
BEGIN
    -- Exactly the labels the station checked, each still on the pallet and in stock; one that
    -- another station consumed meanwhile refuses the whole pallet.
    SELECT array_agg(l.id_lote_entrada ORDER BY l.id_lote_entrada) INTO v_lotes
      FROM (SELECT l.id_lote_entrada FROM korvo_pcp.lote_entrada l
             WHERE l.id_lote_entrada = ANY (p_etiquetas) AND l.id_pallet = p_id_pallet::integer
               AND coalesce(l.cancelado, 0) = 0 AND coalesce(l.expedido, 0) = 0
             ORDER BY l.id_lote_entrada
               FOR UPDATE) l
     WHERE NOT EXISTS (SELECT 1 FROM korvo_pec.pesagem_desossa d WHERE d.id_lote_entrada = l.id_lote_entrada);
    IF coalesce(cardinality(p_etiquetas), 0) = 0
       OR coalesce(cardinality(v_lotes), 0) <> (SELECT count(DISTINCT e) FROM unnest(p_etiquetas) e) THEN
        RAISE EXCEPTION 'Etiqueta(s) do Pallet % já consumida(s) ou alterada(s) por outra estação! Leia o Pallet novamente.',
            p_id_pallet::integer;
    END IF;
    SELECT l.numero_caixa INTO v_sem_ordem FROM korvo_pcp.lote_entrada l
     WHERE l.id_lote_entrada = ANY (v_lotes)
       AND NOT EXISTS (SELECT 1 FROM korvo_pcp.ordem_producao o
                        WHERE o.id_tabela_pcp = p_id_tabela_pcp::integer AND o.sequencial_produto = l.sequencial_produto)
     ORDER BY l.id_lote_entrada LIMIT 1;
    IF v_sem_ordem IS NOT NULL THEN
        RAISE EXCEPTION 'O Produto da Etiqueta % não é Matéria-Prima da O.P. %!', v_sem_ordem, p_id_tabela_pcp::integer;
    END IF;
    SELECT array_agg(DISTINCT (SELECT min(o.id_ordem_producao) FROM korvo_pcp.ordem_producao o
                                WHERE o.id_tabela_pcp = p_id_tabela_pcp::integer
                                  AND o.sequencial_produto = l.sequencial_produto))
      INTO v_ordens
      FROM korvo_pcp.lote_entrada l WHERE l.id_lote_entrada = ANY (v_lotes);
    FOREACH v_ordem IN ARRAY v_ordens LOOP
        v_feito := korvo_desossa.travar_ordem_aberta(v_ordem);
    END LOOP;
    INSERT INTO korvo_pec.pesagem_desossa (
        id_pesagem_desossa, id_ordem_producao, peso, numero, data_movimento, sequencial_produto,
        id_tipificacao_gado, id_especie_gado, id_qualidade_carcaca, id_endereco_almoxarifado, nome_terminal,
        tara_carretilha, id_lote_entrada, usuario, forma_entrada, etiqueta_rastreabilidade)
    SELECT nextval('korvo_pec.sq_pesagem_desossa'), n.id_ordem_producao, n.peso,
           n.ultimo + row_number() OVER (PARTITION BY n.id_ordem_producao ORDER BY n.id_lote_entrada), current_date,
           n.sequencial_produto, p_id_tipificacao_gado::integer, p_id_especie_gado::integer,
           p_id_qualidade_carcaca::integer, p_id_endereco::integer, p_nome_terminal, coalesce(p_tara, 0),
           n.id_lote_entrada, v_usuario, 'L', n.numero_caixa
      FROM (SELECT l.id_lote_entrada, l.numero_caixa, l.sequencial_produto, l.peso, o.id_ordem_producao,
                   coalesce((SELECT max(d.numero) FROM korvo_pec.pesagem_desossa d
                              WHERE d.id_ordem_producao = o.id_ordem_producao), 0) ultimo
              FROM korvo_pcp.lote_entrada l
             CROSS JOIN LATERAL (SELECT min(o.id_ordem_producao) id_ordem_producao FROM korvo_pcp.ordem_producao o
                                  WHERE o.id_tabela_pcp = p_id_tabela_pcp::integer
                                    AND o.sequencial_produto = l.sequencial_produto) o
             WHERE l.id_lote_entrada = ANY (v_lotes)) n
     ORDER BY n.id_lote_entrada;
    UPDATE korvo_pcp.lote_entrada l
       SET cancelado = 1, data_cancelamento = current_date, usuario_cancelamento = v_usuario
     WHERE l.id_lote_entrada = ANY (v_lotes);
END $$;

ALTER FUNCTION korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(numeric, numeric, numeric, numeric, numeric,
    numeric, varchar, numeric, integer[]) OWNER TO korvo_desossa_dono;
ALTER FUNCTION korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(numeric, numeric, numeric, numeric, numeric,
    numeric, varchar, numeric, integer[]) SET search_path = pg_catalog, pg_temp;
REVOKE ALL ON FUNCTION korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(numeric, numeric, numeric, numeric,
    numeric, numeric, varchar, numeric, integer[]) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(numeric, numeric, numeric, numeric,
    numeric, numeric, varchar, numeric, integer[]) TO korvo_user;
