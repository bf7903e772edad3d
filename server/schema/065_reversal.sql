-- Label reversal: undoing a deboning weighing at the station. The station sends one call of
-- korvo_desossa.estornar_pesagem_desossa per reversed label; it deletes the weighings of the label
-- with their stock movements, re-enters a composite product's input, reverses an automatic
-- quartering and returns the consumed box to stock, in one transaction. The plant role calls it
-- and writes none of these tables itself.

CREATE SCHEMA IF NOT EXISTS korvo_pcp_pkg_quarteio;

-- Weighings: the stock movements (in and out) a weighing generated.
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS sq_conta_corrente_entrada integer;
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS sq_conta_corrente_saida integer;
-- Boxes and materials: the production line and store of a box's stock movement.
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_linha_producao integer;
CREATE TABLE IF NOT EXISTS korvo_mat.material (
    codigo_material integer PRIMARY KEY,
    descricao       varchar(100)
);
ALTER TABLE korvo_mat.material ADD COLUMN IF NOT EXISTS codigo_almoxarifado integer;
-- Hook racks: what the reversal window shows of a rack.
ALTER TABLE korvo_pcp.gancheira ADD COLUMN IF NOT EXISTS sequencial_produto integer;
ALTER TABLE korvo_pcp.gancheira ADD COLUMN IF NOT EXISTS data_criacao timestamp(0);
ALTER TABLE korvo_pcp.gancheira ADD COLUMN IF NOT EXISTS usuario_criacao varchar(30);
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS data_estorno timestamp(0);
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS usuario_estorno varchar(30);

-- Reverses the automatic quartering of a slaughter record's side: the quarters of it that were
-- reversed are no longer marked as made by automatic quartering.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_quarteio.estornar_quarteio_automatico(
    p_id_registro_abate numeric, p_banda numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    UPDATE korvo_pec.quarteio
       SET automatico = 0
     WHERE id_registro_abate IS NOT DISTINCT FROM p_id_registro_abate::bigint
       AND banda IS NOT DISTINCT FROM p_banda::integer
       AND automatico = 1
       AND data_estorno IS NOT NULL;
END $$;

-- Reverses the weighing p_id_pesagem_desossa of the box p_id_lote_entrada (0: a weighing without
-- a box). Every value is read from the rows it locks, so the checks of the station hold:
--  1. composite product (its box's reception item has a source product, the weighing's label does
--     not start with 'R', and the box's last stock movement is an exit): the box is re-entered
--     with an entry movement 'E';
--  2./3. the weighings to remove, i.e. every weighing of the box (the one weighing without a box),
--     lose their stock movements, exits first, then entries;
--  4. those weighings are deleted;
--  5. automatic quartering (product quartered automatically, stock-control version 1, label 'R',
--     composite or deboning box): the box's quarter is marked reversed unless it comes from
--     slaughter, hook rack or pallet (origem 'H', 'A', 'P'), then estornar_quarteio_automatico
--     for the label's slaughter record (positions 2-14) and side (position 15);
--  6. the box returns to stock, unless it is the box of the quarter just reversed.
-- A box that was shipped or committed to an order meanwhile, or a weighing that is gone, raises
-- the window's refusal text and changes nothing.
CREATE OR REPLACE FUNCTION korvo_desossa.estornar_pesagem_desossa(
    p_id_pesagem_desossa numeric, p_id_lote_entrada numeric, p_codigo_empresa numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    c_nao_encontrada CONSTANT varchar := 'Etiqueta não Encontrada !';
    v_usuario        varchar := upper(btrim(session_user));
    v_lote           integer := nullif(p_id_lote_entrada, 0)::integer;
    v_pesagem        korvo_pec.pesagem_desossa%ROWTYPE;
    v_caixa          korvo_pcp.lote_entrada%ROWTYPE;
    v_codigo         varchar;
    v_composto       boolean := false;
    v_pesagens       integer[];
    v_saidas         integer[];
    v_entradas       integer[];
    v_quarteio       integer;
    v_quarteio_estornado boolean := false;
    v_almoxarifado   integer;
BEGIN
    PERFORM korvo_pkg_korvo.set_empresa(p_codigo_empresa);
    SELECT * INTO v_pesagem FROM korvo_pec.pesagem_desossa
     WHERE id_pesagem_desossa = p_id_pesagem_desossa::integer
       FOR UPDATE;
    IF NOT FOUND OR v_pesagem.id_lote_entrada IS DISTINCT FROM v_lote THEN
        RAISE EXCEPTION '%', c_nao_encontrada;
    END IF;
    v_codigo := coalesce(v_pesagem.etiqueta_rastreabilidade, '');

    IF v_lote IS NOT NULL THEN
        SELECT * INTO v_caixa FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = v_lote FOR UPDATE;
        IF NOT FOUND OR coalesce(v_caixa.expedido, 0) = 1 OR v_caixa.id_item_pedido_lote IS NOT NULL THEN
            RAISE EXCEPTION '%', c_nao_encontrada;
        END IF;
        -- Every weighing of the box, locked in one order.
        SELECT array_agg(id_pesagem_desossa ORDER BY id_pesagem_desossa) INTO v_pesagens
          FROM (SELECT id_pesagem_desossa FROM korvo_pec.pesagem_desossa
                 WHERE id_lote_entrada = v_lote ORDER BY id_pesagem_desossa FOR UPDATE) p;

        -- 1. Composite product: its input comes back with an entry movement.
        v_composto := v_codigo NOT LIKE 'R%'
            AND EXISTS (SELECT 1 FROM korvo_ven.item_recepcao_produto IRP
                         WHERE IRP.id_item_recepcao_produto = v_caixa.id_item_recepcao_produto
                           AND IRP.sequencial_produto_origem IS NOT NULL)
            AND (SELECT C.entrada_saida FROM korvo_ven.conta_corrente_produto C
                  WHERE C.id_lote_entrada = v_lote
                  ORDER BY C.id_conta_corrente_produto DESC LIMIT 1) = 'S';
        IF v_composto THEN
            SELECT coalesce(v_caixa.codigo_almoxarifado, M.codigo_almoxarifado) INTO v_almoxarifado
              FROM korvo_ven.produto P
              LEFT JOIN korvo_mat.material M ON M.codigo_material = P.codigo_material
             WHERE P.sequencial_produto = v_caixa.sequencial_produto;
            UPDATE korvo_pcp.lote_entrada SET cancelado = 0 WHERE id_lote_entrada = v_lote;
            PERFORM korvo_pcp_pkg_lote_entrada.incluir_conta_corrente(
                localtimestamp(0), v_caixa.especie_movimento, v_lote, v_caixa.peso, v_caixa.sequencial_produto,
                v_caixa.tipo_movimento, v_caixa.numero_caixa, 0, 0, 0, korvo_pkg_korvo.get_empresa(),
                v_caixa.id_parametro_lote, v_caixa.quantidade, v_caixa.id_linha_producao, v_almoxarifado, 0, 0,
                'E', NULL);
        END IF;
    ELSE
        v_pesagens := ARRAY[v_pesagem.id_pesagem_desossa];
    END IF;

    -- 2./3. The stock movements of the weighings: unlinked, then exits and entries deleted.
    SELECT array_agg(sq_conta_corrente_saida) FILTER (WHERE sq_conta_corrente_saida IS NOT NULL),
           array_agg(sq_conta_corrente_entrada) FILTER (WHERE sq_conta_corrente_entrada IS NOT NULL)
      INTO v_saidas, v_entradas
      FROM korvo_pec.pesagem_desossa
     WHERE id_pesagem_desossa = ANY (v_pesagens);
    UPDATE korvo_pec.pesagem_desossa SET sq_conta_corrente_entrada = NULL, sq_conta_corrente_saida = NULL
     WHERE id_pesagem_desossa = ANY (v_pesagens)
       AND (sq_conta_corrente_entrada IS NOT NULL OR sq_conta_corrente_saida IS NOT NULL);
    DELETE FROM korvo_ven.conta_corrente_produto WHERE id_conta_corrente_produto = ANY (v_saidas);
    DELETE FROM korvo_ven.conta_corrente_produto WHERE id_conta_corrente_produto = ANY (v_entradas);

    -- 4. The weighings.
    DELETE FROM korvo_pec.pesagem_desossa WHERE id_pesagem_desossa = ANY (v_pesagens);

    -- 5. Automatic quartering.
    IF v_lote IS NOT NULL
       AND EXISTS (SELECT 1 FROM korvo.config_korvo C WHERE C.gerar_estoque_abate = 'X')
       AND korvo_pcp_pkg_regra_quarteio_automatico.produto_quarteio_automatico(v_caixa.sequencial_produto) = 1
       AND (SELECT coalesce(max(C.versao_controle_estoque), 1) FROM korvo.config_korvo C) = 1
       AND (v_codigo LIKE 'R%' OR v_composto OR coalesce(v_caixa.desossa, 0) = 1) THEN
        v_quarteio := coalesce(v_caixa.id_quarteio,
                               (SELECT max(Q.id_quarteio) FROM korvo_pec.quarteio Q WHERE Q.id_lote_entrada = v_lote));
        UPDATE korvo_pec.quarteio
           SET data_estorno = localtimestamp(0), usuario_estorno = v_usuario
         WHERE id_quarteio = v_quarteio
           AND data_estorno IS NULL
           AND coalesce(origem, ' ') NOT IN ('H', 'A', 'P');
        v_quarteio_estornado := FOUND;
        PERFORM korvo_pcp_pkg_quarteio.estornar_quarteio_automatico(
            CASE WHEN substr(v_codigo, 2, 13) ~ '^[0-9]{13}$' THEN substr(v_codigo, 2, 13)::numeric END,
            CASE WHEN substr(v_codigo, 15, 1) ~ '^[0-9]$' THEN substr(v_codigo, 15, 1)::numeric END);
    END IF;

    -- 6. The consumed box back in stock; the box of a reversed quarter stays out.
    IF v_lote IS NOT NULL AND NOT v_quarteio_estornado THEN
        UPDATE korvo_pcp.lote_entrada
           SET cancelado = 0, data_cancelamento = NULL, usuario_cancelamento = NULL
         WHERE id_lote_entrada = v_lote;
    END IF;
END $$;

-- Rights of the plant role: the reversal window and F10 read the weighings, boxes, hook racks and
-- quarters and reverse through estornar_pesagem_desossa only.
REVOKE ALL ON FUNCTION korvo_desossa.estornar_pesagem_desossa(numeric, numeric, numeric),
    korvo_pcp_pkg_quarteio.estornar_quarteio_automatico(numeric, numeric) FROM PUBLIC;
GRANT USAGE ON SCHEMA korvo_desossa, korvo_pcp, korvo_pec, korvo_ven, korvo_mat TO korvo_user;
GRANT SELECT ON korvo_pec.pesagem_desossa, korvo_pcp.lote_entrada, korvo_ven.produto, korvo_mat.material,
    korvo_pcp.parametro_lote, korvo_ven.item_recepcao_produto, korvo_pcp.gancheira, korvo_pec.quarteio TO korvo_user;
GRANT EXECUTE ON FUNCTION korvo_desossa.estornar_pesagem_desossa(numeric, numeric, numeric) TO korvo_user;
