-- Recording a deboning weighing: the station sends one piece as one call of
-- korvo_desossa.gravar_pesagem_desossa (068_confirmation_perf.sql), which writes the composite product's stock movement, the
-- automatic quarter with its new box, the weighing and the consumption of the box it used, in the
-- caller's transaction. The plant role calls it and writes none of these tables itself.

CREATE SCHEMA IF NOT EXISTS korvo_pcp_pkg_lote_entrada;
CREATE SCHEMA IF NOT EXISTS korvo_pcp_pkg_quarteio;
CREATE SCHEMA IF NOT EXISTS korvo_pec_pkg_pesagem_desossa;

-- Weighings: the columns the recording writes.
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado integer;
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS id_registro_abate bigint;
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS banda integer;
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS tara_gancheira_produto numeric(15,3);
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS tara_carretilha_produto numeric(15,3);
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS registro_capote integer DEFAULT 0;

-- Boxes: what a new quarter box and a consumption write (the return area adds the same columns).
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS tipo_embalagem varchar(10);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS origem varchar(10);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS data_impressa timestamp(0);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS tipo_movimento integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS tara_embalagem numeric(15,3);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS tara_caixa numeric(15,3);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS nome_terminal varchar(60);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS reimpressao integer DEFAULT 0;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS producao integer DEFAULT 0;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS reprocessamento integer DEFAULT 0;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS quarteio integer DEFAULT 0;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS desossa integer DEFAULT 0;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS data_etiqueta timestamp(0);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS data_cancelamento date;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS usuario_cancelamento varchar(30);

-- Yield families by the piece type of a tracked label (1 hindquarter, 2 flank, 3 forequarter).
ALTER TABLE korvo_pcp.familia ADD COLUMN IF NOT EXISTS referencia_rastreabilidade integer;

-- Quarters: an automatic quarter is weighed at the deboning line, without a slaughter record
-- when the box was weighed without a label.
CREATE SEQUENCE IF NOT EXISTS korvo_pcp.sq_quarteio;
ALTER TABLE korvo_pec.quarteio ALTER COLUMN id_registro_abate DROP NOT NULL;
ALTER TABLE korvo_pec.quarteio ALTER COLUMN banda DROP NOT NULL;
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS codigo_almoxarifado integer;
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado integer;
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS sequencial_produto integer;
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS data_movimentacao timestamp(0);
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS peso numeric(15,3);
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS tara numeric(15,3);
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS usuario_criacao varchar(30);
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS id_linha_producao integer;
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS forma_pesagem varchar(1);
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS origem varchar(1);
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS nome_terminal varchar(60);
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS id_tabela_pcp integer;
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS id_lote_entrada integer;
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS automatico integer DEFAULT 0;
ALTER TABLE korvo_pec.quarteio ADD COLUMN IF NOT EXISTS usuario_estorno varchar(30);
CREATE INDEX IF NOT EXISTS quarteio_lote_entrada ON korvo_pec.quarteio (id_lote_entrada);

-- Products: packages (their weights make the product's tare) and shelf life.
CREATE TABLE IF NOT EXISTS korvo_ven.embalagem (
    id_embalagem integer PRIMARY KEY,
    descricao    varchar(60),
    peso         numeric(15,3)
);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS embalagem_individual numeric(15,3);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS embalagem_coletiva numeric(15,3);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS id_embalagem integer;
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS utiliza_gancheira integer DEFAULT 0;
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS dias_validade integer;

-- Stock movements of boxes.
CREATE SEQUENCE IF NOT EXISTS korvo_ven.sq_conta_corrente_produto;
CREATE TABLE IF NOT EXISTS korvo_ven.conta_corrente_produto (
    id_conta_corrente_produto integer PRIMARY KEY,
    data_movimento            timestamp(0) NOT NULL,
    especie_movimento         varchar(3),
    id_lote_entrada           integer,
    peso                      numeric(15,3),
    sequencial_produto        integer,
    tipo_movimento            integer,
    numero_caixa              varchar(30),
    valor_unitario            numeric(15,4),
    valor_total               numeric(15,2),
    id_documento              integer,
    codigo_empresa            integer,
    id_parametro_lote         integer,
    quantidade                numeric(15,3),
    id_linha_producao         integer,
    codigo_almoxarifado       integer,
    id_pallet                 integer,
    id_gancheira              integer,
    entrada_saida             varchar(1) NOT NULL,
    observacao                varchar(200),
    usuario                   varchar(30)
);
CREATE INDEX IF NOT EXISTS conta_corrente_produto_lote ON korvo_ven.conta_corrente_produto (id_lote_entrada);

-- Lookups of the piece-count limit: the day's planned orders.
CREATE INDEX IF NOT EXISTS tabela_pcp_data_origem ON korvo_pcp.tabela_pcp (data_programacao, origem);

-- Total tare (p_peso = 0) or gross weight of a product: net weight plus its individual package
-- per piece and its collective package per box.
CREATE OR REPLACE FUNCTION korvo_ven.peso_bruto_produto(
    p_sequencial_produto numeric, p_peso numeric, p_pecas numeric, p_caixas numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT coalesce(p_peso, 0) + coalesce(P.embalagem_individual, 0) * coalesce(p_pecas, 0)
           + coalesce(P.embalagem_coletiva, 0) * coalesce(p_caixas, 0)
      FROM korvo_ven.produto P
     WHERE P.sequencial_produto = p_sequencial_produto::integer
$$;

-- Expected weight of one piece of an order item: the average of its tracked reception's boxes,
-- else the product's gross weight (null when neither is known).
CREATE OR REPLACE FUNCTION korvo_desossa.peso_medio_ordem(p_id_ordem_producao numeric)
RETURNS numeric LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN OP.id_recepcao_item_rastreado IS NOT NULL
                THEN (SELECT avg(LE.peso) FROM korvo_pcp.lote_entrada LE
                       WHERE LE.sequencial_produto = OP.sequencial_produto
                         AND LE.id_rastreio_origem = OP.id_recepcao_item_rastreado)
                ELSE (SELECT P.peso_bruto FROM korvo_ven.produto P WHERE P.sequencial_produto = OP.sequencial_produto) END
      FROM korvo_pcp.ordem_producao OP
     WHERE OP.id_ordem_producao = p_id_ordem_producao::integer
$$;

-- Totals of a production order (Q_Total): pieces and kilograms registered and remaining for the
-- order, for the product and for the production day. Every item of the order and every item of
-- the day's planned orders, with what it has to produce (p_peso_bruto: the expected weight of a
-- piece) and what its weighings registered.
CREATE OR REPLACE FUNCTION korvo_desossa.total_ordem_producao(
    p_id_tabela_pcp integer, p_codigo_produto varchar, p_codigo_produto_principal varchar, p_tipo_linha varchar,
    p_data_producao date, p_peso_bruto numeric)
RETURNS TABLE (qtde_registrada_op numeric, unidade_registrada_op text, peso_registrado_op numeric,
               qtde_restante_op numeric, peso_restante_op numeric, qtde_registrada_produto numeric,
               unidade_registrada_produto varchar, peso_registrado_produto numeric, qtde_restante_produto numeric,
               peso_restante_produto numeric, qtde_registrada_dia numeric, unidade_registrada_dia text,
               peso_registrado_dia numeric, qtde_restante_dia numeric, peso_restante_dia numeric, restantes numeric)
LANGUAGE sql STABLE AS $$
WITH ITENS AS (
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
 CROSS JOIN (SELECT coalesce(p_peso_bruto, 1) PESO) W
 CROSS JOIN LATERAL (SELECT count(*) PECAS, coalesce(sum(PD.PESO), 0) PESO
                       FROM KORVO_PEC.PESAGEM_DESOSSA PD
                      WHERE PD.ID_ORDEM_PRODUCAO = OP.ID_ORDEM_PRODUCAO) R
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

-- Records a stock movement of a box (p_entrada_saida 'E' in, 'S' out).
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_lote_entrada.incluir_conta_corrente(
    p_data timestamp, p_especie_movimento varchar, p_id_lote_entrada numeric, p_peso numeric,
    p_sequencial_produto numeric, p_tipo_movimento numeric, p_numero_caixa varchar, p_valor_unitario numeric,
    p_valor_total numeric, p_id_documento numeric, p_codigo_empresa numeric, p_id_parametro_lote numeric,
    p_quantidade numeric, p_id_linha_producao numeric, p_codigo_almoxarifado numeric, p_id_pallet numeric,
    p_id_gancheira numeric, p_entrada_saida varchar, p_observacao varchar)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO korvo_ven.conta_corrente_produto (
        id_conta_corrente_produto, data_movimento, especie_movimento, id_lote_entrada, peso, sequencial_produto,
        tipo_movimento, numero_caixa, valor_unitario, valor_total, id_documento, codigo_empresa, id_parametro_lote,
        quantidade, id_linha_producao, codigo_almoxarifado, id_pallet, id_gancheira, entrada_saida, observacao,
        usuario)
    VALUES (nextval('korvo_ven.sq_conta_corrente_produto'), p_data, p_especie_movimento, p_id_lote_entrada, p_peso,
            p_sequencial_produto, p_tipo_movimento, p_numero_caixa, p_valor_unitario, p_valor_total, p_id_documento,
            p_codigo_empresa, p_id_parametro_lote, p_quantidade, p_id_linha_producao, p_codigo_almoxarifado,
            nullif(p_id_pallet, 0), nullif(p_id_gancheira, 0), p_entrada_saida, p_observacao,
            upper(btrim(session_user)));
END $$;

-- Marks a quarter of a product as made by automatic quartering.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_quarteio.gerar_quarteio_automatico(
    p_id_registro_abate numeric, p_banda numeric, p_id_quarteio numeric, p_sequencial_produto numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    UPDATE korvo_pec.quarteio
       SET automatico = 1
     WHERE id_quarteio = p_id_quarteio::integer
       AND sequencial_produto IS NOT DISTINCT FROM p_sequencial_produto::integer
       AND id_registro_abate IS NOT DISTINCT FROM p_id_registro_abate::bigint
       AND banda IS NOT DISTINCT FROM p_banda::integer;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Quarteio % não encontrado!', p_id_quarteio;
    END IF;
END $$;

-- Completes a recorded weighing; a weighing that was not written is left alone.
CREATE OR REPLACE FUNCTION korvo_pec_pkg_pesagem_desossa.inserir_registro_capote(p_id_pesagem_desossa numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    UPDATE korvo_pec.pesagem_desossa SET registro_capote = 1 WHERE id_pesagem_desossa = p_id_pesagem_desossa::integer;
END $$;

-- Locks a box that a weighing is about to consume, so two stations never consume the same one;
-- the second waits for the first and is then refused.
CREATE OR REPLACE FUNCTION korvo_desossa.reservar_lote_entrada(p_id_lote_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
    v_numero_caixa varchar;
    v_cancelado    integer;
    v_expedido     integer;
BEGIN
    SELECT numero_caixa, coalesce(cancelado, 0), coalesce(expedido, 0)
      INTO v_numero_caixa, v_cancelado, v_expedido
      FROM korvo_pcp.lote_entrada
     WHERE id_lote_entrada = p_id_lote_entrada::integer
       FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Operação não permitida! A etiqueta lida (lote %) não está mais no estoque! Leia outra etiqueta!',
            p_id_lote_entrada;
    END IF;
    IF v_expedido = 1 THEN
        RAISE EXCEPTION 'Operação não permitida! A etiqueta % já foi expedida! Leia outra etiqueta!', v_numero_caixa;
    END IF;
    -- A box consumed earlier in this same transaction (another piece of the same box) is not a race.
    IF v_cancelado = 1 AND NOT p_id_lote_entrada::integer::text = ANY (
           string_to_array(coalesce(current_setting('korvo_desossa.lotes_consumidos', true), ''), ',')) THEN
        RAISE EXCEPTION 'Operação não permitida! A etiqueta % já foi utilizada em outra pesagem! Leia outra etiqueta!',
            v_numero_caixa;
    END IF;
END $$;

-- Notes a box consumed by the current transaction; a rolled-back savepoint forgets it again.
CREATE OR REPLACE FUNCTION korvo_desossa.anotar_lote_consumido(p_id_lote_entrada numeric)
RETURNS void LANGUAGE sql AS $$
    SELECT set_config('korvo_desossa.lotes_consumidos',
                      coalesce(current_setting('korvo_desossa.lotes_consumidos', true), '') || ',' ||
                      p_id_lote_entrada::integer::text, true);
$$;

-- The recording itself, korvo_desossa.gravar_pesagem_desossa, is defined in 068_confirmation_perf.sql.

-- Rights of the plant role: the station draws the ids and box numbers, reads the tares and the
-- totals, and records through gravar_pesagem_desossa only; the routines it calls stay private.
REVOKE ALL ON FUNCTION korvo_desossa.reservar_lote_entrada,
    korvo_desossa.anotar_lote_consumido,
    korvo_pcp_pkg_lote_entrada.incluir_conta_corrente, korvo_pcp_pkg_quarteio.gerar_quarteio_automatico,
    korvo_pec_pkg_pesagem_desossa.inserir_registro_capote FROM PUBLIC;
GRANT USAGE ON SCHEMA korvo_desossa, korvo_pcp, korvo_pec, korvo_ven TO korvo_user;
GRANT SELECT ON korvo_ven.embalagem, korvo_ven.produto, korvo_pec.quarteio, korvo_pcp.lote_entrada,
    korvo_pec.pesagem_desossa, korvo_pcp.ordem_producao, korvo_pcp.tabela_pcp, korvo_pcp.linha_producao TO korvo_user;
GRANT USAGE ON SEQUENCE korvo_pec.sq_pesagem_desossa, korvo_pcp.sq_quarteio, korvo_pcp.sq_lote_entrada,
    korvo_pcp.sq_numero_caixa TO korvo_user;
GRANT EXECUTE ON FUNCTION korvo_ven.peso_bruto_produto,
    korvo_desossa.peso_medio_ordem, korvo_desossa.total_ordem_producao TO korvo_user;
