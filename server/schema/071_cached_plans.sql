-- Server time of the label statements and the label merges. A function the planner cannot
-- expand into the statement that calls it is planned again at every statement (or transaction)
-- as LANGUAGE sql; as plpgsql its statements keep their plans for the session. Same signatures,
-- volatility and results. (A function the planner expands stays LANGUAGE sql: in a prepared
-- statement its nodes cost no more than a plpgsql call running the same plan.)

-- Field formats of the label statements (see 050_labels.sql). A date field was never expanded
-- (to_char is not immutable), so it was planned again in every label statement; as plpgsql it
-- is one expression evaluated in place.
CREATE OR REPLACE FUNCTION korvo_ven_pkg_layout_exp.campo_data(p_valor timestamp, p_formato text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    RETURN CASE WHEN p_formato = '' THEN NULL ELSE nullif(to_char(p_valor, p_formato), '') END;
END $$;

-- The text is named once, so the planner expands the padding also around a number or date field
-- (a costly argument named twice kept it a call planned in every label statement).
CREATE OR REPLACE FUNCTION korvo_ven_pkg_layout_exp.campo_rpad(p_texto text, p_tamanho numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN trunc(p_tamanho) >= 1 THEN rpad(nullif(p_texto, ''), trunc(p_tamanho)::integer) END
$$;

-- Box numbers and allocations of a label merge (see 064_pallet.sql). Functions with
-- settings of their own are never expanded: each was planned again in every transaction.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_lote_entrada.gera_numero_caixa(p_id_linha_producao numeric)
RETURNS varchar
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    RETURN lpad(nextval('korvo_pcp.sq_numero_caixa')::text, 8, '0')
           || CASE WHEN coalesce((SELECT p.imprime_empresa
                                    FROM korvo_pcp.linha_producao l
                                    JOIN korvo_pcp.parametro_numero_etiqueta p ON p.codigo_empresa = l.codigo_empresa
                                   WHERE l.id_linha_producao = p_id_linha_producao::integer), 0) = 1
                   THEN lpad(p_id_linha_producao::integer::text, 3, '0') ELSE '' END;
END $$;

CREATE OR REPLACE FUNCTION korvo_ven_pkg_item_recepcao_produto.gera_numero_caixa(p_codigo_empresa numeric)
RETURNS varchar
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    RETURN lpad(nextval('korvo_pcp.sq_numero_caixa')::text, 8, '0');
END $$;

CREATE OR REPLACE FUNCTION korvo_ven_pkg_item_pedido_lote.atualiza_item_pedido(p_id_item_pedido numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    UPDATE korvo_ven.item_pedido i
       SET quantidade_alocada = coalesce((SELECT sum(a.quantidade) FROM korvo_ven.item_pedido_lote a
                                           WHERE a.id_item_pedido = i.id_item_pedido), 0)
     WHERE i.id_item_pedido = p_id_item_pedido::integer;
END $$;
