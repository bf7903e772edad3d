-- Server time of the reading, the totals and the label statements: functions the planner could
-- only expand into every statement that uses them (or plan again at every call) run as plpgsql,
-- whose statements keep their plans for the session. Same signatures, volatility and results.

-- The slaughter destinations an order item serves (see 062_validation.sql). A reading used to
-- carry its plan once per use; the rows come in no particular order, as before.
CREATE OR REPLACE FUNCTION korvo_desossa.destinos_ordem_producao(p_id_ordem_producao numeric)
RETURNS TABLE (id_destino_abate integer, ordem_exportacao integer) LANGUAGE plpgsql STABLE AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH itens AS (
        SELECT i.id_ordem_venda, ov.id_destino_abate
          FROM korvo_pcp.ordem_producao op
          JOIN korvo_pcp.item_tabela_pcp i ON i.id_tabela_pcp = op.id_tabela_pcp
          LEFT JOIN korvo_ven.ordem_venda ov ON ov.id_ordem_venda = i.id_ordem_venda
         WHERE op.id_ordem_producao = p_id_ordem_producao::integer)
    SELECT DISTINCT itens.id_destino_abate, 1 FROM itens WHERE itens.id_destino_abate IS NOT NULL
    UNION
    SELECT da.id_destino_abate, 0
      FROM korvo_pec.destino_abate da
     WHERE da.tipo_destino = 'D' AND da.mercado_interno = 1
       AND (EXISTS (SELECT 1 FROM itens WHERE itens.id_ordem_venda IS NULL)
            OR NOT EXISTS (SELECT 1 FROM itens WHERE itens.id_destino_abate IS NOT NULL));
END $$;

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
