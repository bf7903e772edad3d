-- Raw-material returns: material that goes back from the deboning line to stock becomes a new
-- box (entry lot) linked to the box that was taken in. Recording and reversal are functions of
-- the module's schema; the plant role calls them and writes nothing else here.

-- Materials: the label layout of their boxes.
CREATE TABLE IF NOT EXISTS korvo_mat.material (
    codigo_material integer PRIMARY KEY,
    descricao       varchar(100)
);
ALTER TABLE korvo_mat.material ADD COLUMN IF NOT EXISTS id_layout_exp integer;

ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS imprimir_etiqueta_producao integer DEFAULT 1;
ALTER TABLE korvo_rh.funcionario ADD COLUMN IF NOT EXISTS permite_impressao_2_via integer DEFAULT 0;
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS id_idioma integer;

-- The box columns a return copies or sets are added by 063_confirmation.sql.

-- One return: the box read (taken in), the new box and what went back.
CREATE SEQUENCE IF NOT EXISTS korvo_pec.sq_entrada_desossa_retorno;
CREATE TABLE IF NOT EXISTS korvo_pec.entrada_desossa_retorno (
    id_entrada_desossa_retorno integer PRIMARY KEY,
    id_ordem_producao          integer NOT NULL,
    id_lote_entrada_lido       integer NOT NULL,
    peso_retorno               numeric(15,3) NOT NULL,
    qtde_pecas_retorno         integer,
    id_lote_entrada_retorno    integer NOT NULL,
    id_item_recepcao_produto   integer
);
CREATE INDEX IF NOT EXISTS entrada_desossa_retorno_ordem ON korvo_pec.entrada_desossa_retorno (id_ordem_producao);
CREATE INDEX IF NOT EXISTS entrada_desossa_retorno_lido ON korvo_pec.entrada_desossa_retorno (id_lote_entrada_lido);
CREATE INDEX IF NOT EXISTS entrada_desossa_retorno_lote ON korvo_pec.entrada_desossa_retorno (id_lote_entrada_retorno);

-- Records a return in the caller's transaction: the new box (its id and label number drawn by
-- the caller) with the read box's data, and the return record. Returns the record's id.
CREATE OR REPLACE FUNCTION korvo_desossa.gravar_retorno_materia_prima(
    p_id_lote_entrada numeric, p_numero_caixa varchar, p_id_lote_entrada_lido numeric,
    p_id_ordem_producao numeric, p_peso numeric, p_quantidade numeric, p_tara_total numeric,
    p_tipo_movimento numeric, p_especie_movimento varchar, p_codigo_almoxarifado numeric,
    p_id_endereco_almoxarifado numeric, p_nome_terminal varchar, p_id_tabela_pcp numeric,
    p_id_item_recepcao_produto numeric)
RETURNS numeric
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_id numeric;
BEGIN
    IF coalesce(p_peso, 0) <= 0 THEN
        RAISE EXCEPTION 'Peso Inválido!';
    END IF;
    IF coalesce(btrim(p_numero_caixa), '') = '' THEN
        RAISE EXCEPTION 'Número da caixa não gerado!';
    END IF;
    INSERT INTO korvo_pcp.lote_entrada (
        id_lote_entrada, numero_caixa, data_producao, sequencial_produto, data_validade, tipo_embalagem,
        codigo_sif, origem, id_item_recepcao_produto, data_impressa, peso, tipo_movimento, especie_movimento,
        quantidade, tara_total, tara_embalagem, tara_caixa, codigo_almoxarifado, id_endereco_almoxarifado,
        nome_terminal, id_tabela_pcp, reimpressao, producao, reprocessamento, quarteio, desossa, data_etiqueta)
    SELECT p_id_lote_entrada, p_numero_caixa, l.data_producao, l.sequencial_produto, date_trunc('day', l.data_validade),
           l.tipo_embalagem, l.codigo_sif, l.origem, p_id_item_recepcao_produto, l.data_impressa, p_peso,
           p_tipo_movimento, p_especie_movimento, p_quantidade, p_tara_total, 0, 0, p_codigo_almoxarifado,
           p_id_endereco_almoxarifado, p_nome_terminal, p_id_tabela_pcp, 0, 1, 0, 1, 1, localtimestamp(0)
      FROM korvo_pcp.lote_entrada l
     WHERE l.id_lote_entrada = p_id_lote_entrada_lido;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Etiqueta lida não encontrada (%).', p_id_lote_entrada_lido;
    END IF;
    v_id := nextval('korvo_pec.sq_entrada_desossa_retorno');
    INSERT INTO korvo_pec.entrada_desossa_retorno (
        id_entrada_desossa_retorno, id_ordem_producao, id_lote_entrada_lido, peso_retorno, qtde_pecas_retorno,
        id_lote_entrada_retorno, id_item_recepcao_produto)
    VALUES (v_id, p_id_ordem_producao, p_id_lote_entrada_lido, p_peso, p_quantidade, p_id_lote_entrada,
            p_id_item_recepcao_produto);
    RETURN v_id;
END $$;

-- Reverses a return: deletes the record and the box it created, in one statement, unless that
-- box has been shipped or cancelled meanwhile (then nothing changes and the reason is raised).
CREATE OR REPLACE FUNCTION korvo_desossa.estornar_retorno_materia_prima(
    p_codigo_empresa numeric, p_id_entrada_desossa_retorno numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_lote integer;
    v_expedido integer;
    v_cancelado integer;
BEGIN
    PERFORM korvo_pkg_korvo.set_empresa(p_codigo_empresa);
    SELECT e.id_lote_entrada_retorno, coalesce(l.expedido, 0), coalesce(l.cancelado, 0)
      INTO v_lote, v_expedido, v_cancelado
      FROM korvo_pec.entrada_desossa_retorno e
      LEFT JOIN korvo_pcp.lote_entrada l ON l.id_lote_entrada = e.id_lote_entrada_retorno
     WHERE e.id_entrada_desossa_retorno = p_id_entrada_desossa_retorno
       FOR UPDATE OF e;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !';
    END IF;
    IF v_expedido = 1 THEN
        RAISE EXCEPTION 'Operação não permitida! Esta Etiqueta já foi baixada no estoque!';
    END IF;
    IF v_cancelado = 1 THEN
        RAISE EXCEPTION 'Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!';
    END IF;
    DELETE FROM korvo_pec.entrada_desossa_retorno WHERE id_entrada_desossa_retorno = p_id_entrada_desossa_retorno;
    DELETE FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = v_lote;
END $$;

-- Rights of the plant role: the return windows read these tables, draw the new box's id and
-- call the two functions; every write goes through them.
REVOKE ALL ON FUNCTION korvo_desossa.gravar_retorno_materia_prima(numeric, varchar, numeric, numeric, numeric,
    numeric, numeric, numeric, varchar, numeric, numeric, varchar, numeric, numeric) FROM PUBLIC;
REVOKE ALL ON FUNCTION korvo_desossa.estornar_retorno_materia_prima(numeric, numeric) FROM PUBLIC;
GRANT USAGE ON SCHEMA korvo_desossa, korvo_pcp, korvo_pec, korvo_ven, korvo_mat, korvo_rh,
    korvo_pcp_pkg_historico_horas_tabela_pcp TO korvo_user;
GRANT SELECT ON korvo_mat.material, korvo_pec.entrada_desossa_retorno, korvo_pcp.lote_entrada,
    korvo_pec.pesagem_desossa, korvo_ven.produto, korvo_pcp.ordem_producao, korvo_pcp.tabela_pcp,
    korvo_pcp.linha_producao, korvo_rh.funcionario, korvo_pcp.parametro_codigo_barras,
    korvo_pcp.item_parametro_codigo_barras, korvo_pcp.historico_horas_tabela_pcp TO korvo_user;
GRANT USAGE ON SEQUENCE korvo_pcp.sq_lote_entrada, korvo_pcp.sq_numero_caixa TO korvo_user;
GRANT EXECUTE ON FUNCTION korvo_desossa.gravar_retorno_materia_prima(numeric, varchar, numeric, numeric, numeric,
    numeric, numeric, numeric, varchar, numeric, numeric, varchar, numeric, numeric),
    korvo_desossa.estornar_retorno_materia_prima(numeric, numeric) TO korvo_user;
