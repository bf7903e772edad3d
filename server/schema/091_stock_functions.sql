-- Pallets, merges, returns and reversals trust no caller either: each function locks what it
-- reads, draws or checks its keys, and refuses what the station never sends.

-- Registers the labels of a plain pallet (see 064_pallet.sql), without a table of its own: the
-- labels are locked, then their order items (in key order, so that a station recording a piece on
-- one of them waits or is waited for), and only then numbered after each item's last piece.
CREATE OR REPLACE FUNCTION korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(
    p_id_pallet numeric, p_id_tabela_pcp numeric, p_id_tipificacao_gado numeric, p_id_especie_gado numeric,
    p_id_qualidade_carcaca numeric, p_id_endereco numeric, p_nome_terminal varchar, p_tara numeric)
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
    SELECT array_agg(l.id_lote_entrada ORDER BY l.id_lote_entrada) INTO v_lotes
      FROM (SELECT l.id_lote_entrada FROM korvo_pcp.lote_entrada l
             WHERE l.id_pallet = p_id_pallet::integer AND coalesce(l.cancelado, 0) = 0
               AND coalesce(l.expedido, 0) = 0
             ORDER BY l.id_lote_entrada
               FOR UPDATE) l
     WHERE NOT EXISTS (SELECT 1 FROM korvo_pec.pesagem_desossa d WHERE d.id_lote_entrada = l.id_lote_entrada);
    IF v_lotes IS NULL THEN
        RETURN;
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

-- The listed labels of a merge, locked; every one must still be in stock (another station may
-- have consumed or merged one meanwhile), all of one product, line and company, and the weighed
-- part must be whole grams within their total.
CREATE OR REPLACE FUNCTION korvo_desossa.travar_etiquetas_mescla(p_ids integer[], p_novo_peso numeric)
RETURNS numeric
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_encontradas integer;
    v_total numeric;
    v_produtos integer;
    v_linhas integer;
    v_empresas integer;
BEGIN
    SELECT count(*), sum(x.peso), count(DISTINCT x.sequencial_produto),
           count(DISTINCT coalesce(x.id_linha_producao, t.id_linha_producao, -1)),
           count(DISTINCT coalesce(lp.codigo_empresa, r.codigo_empresa, -1))
      INTO v_encontradas, v_total, v_produtos, v_linhas, v_empresas
      FROM (SELECT l.peso, l.sequencial_produto, l.id_linha_producao, l.id_tabela_pcp, l.id_item_recepcao_produto
              FROM korvo_pcp.lote_entrada l
             WHERE l.id_lote_entrada = ANY (p_ids)
               AND coalesce(l.cancelado, 0) = 0 AND coalesce(l.expedido, 0) = 0
               FOR UPDATE OF l) x
      LEFT JOIN korvo_pcp.tabela_pcp t ON t.id_tabela_pcp = x.id_tabela_pcp
      LEFT JOIN korvo_pcp.linha_producao lp ON lp.id_linha_producao = coalesce(x.id_linha_producao, t.id_linha_producao)
      LEFT JOIN korvo_ven.item_recepcao_produto i ON i.id_item_recepcao_produto = x.id_item_recepcao_produto
      LEFT JOIN korvo_ven.recepcao_produto r ON r.id_recepcao_produto = i.id_recepcao_produto;
    IF v_encontradas <> cardinality(p_ids) THEN
        RAISE EXCEPTION 'Etiqueta(s) do lote já consumida(s) ou alterada(s) por outra estação! Leia o código novamente.';
    END IF;
    IF v_produtos > 1 OR v_linhas > 1 OR v_empresas > 1 THEN
        RAISE EXCEPTION 'Operação não permitida! As etiquetas agrupadas não são de um só produto, linha e empresa.';
    END IF;
    IF p_novo_peso IS NULL OR p_novo_peso <= 0 OR p_novo_peso > v_total OR p_novo_peso <> round(p_novo_peso, 3) THEN
        RAISE EXCEPTION 'Peso % fora do total das etiquetas agrupadas (%)!', p_novo_peso, v_total;
    END IF;
    RETURN v_total;
END $$;

-- Records a return (see 080_returns.sql), in the caller's transaction. The read box is locked
-- and must have been consumed by a weighing of the return's order item; what went back from it,
-- this return included, stays within that weighing's weight; the new box's key comes from its
-- sequence and its label number is new.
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
    v_expedido integer;
    v_consumido numeric;
    v_retornado numeric;
    v_feito text; -- result of a routine called for its effect
BEGIN
    v_feito := korvo_desossa.conferir_peso(p_peso);
    IF p_id_lote_entrada IS NULL THEN
        RAISE EXCEPTION 'Operação não permitida! Caixa do retorno sem chave.';
    END IF;
    v_feito := korvo_desossa.conferir_chave_sorteada(p_id_lote_entrada, 'korvo_pcp.sq_lote_entrada');
    v_feito := korvo_desossa.conferir_numero_caixa_novo(p_numero_caixa);
    SELECT coalesce(l.expedido, 0) INTO v_expedido FROM korvo_pcp.lote_entrada l
     WHERE l.id_lote_entrada = p_id_lote_entrada_lido::integer
       FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Etiqueta lida não encontrada (%).', p_id_lote_entrada_lido;
    END IF;
    SELECT pd.peso INTO v_consumido FROM korvo_pec.pesagem_desossa pd
     WHERE pd.id_lote_entrada = p_id_lote_entrada_lido::integer AND pd.id_ordem_producao = p_id_ordem_producao::integer
     ORDER BY pd.id_pesagem_desossa DESC LIMIT 1;
    IF v_consumido IS NULL OR v_expedido = 1 THEN
        RAISE EXCEPTION 'Etiqueta inválida, ou não Efetuada a Entrada na Desossa!';
    END IF;
    SELECT coalesce(sum(e.peso_retorno), 0) INTO v_retornado FROM korvo_pec.entrada_desossa_retorno e
     WHERE e.id_lote_entrada_lido = p_id_lote_entrada_lido::integer;
    IF v_retornado + p_peso > v_consumido THEN
        RAISE EXCEPTION 'Atenção! O Peso da Etiqueta Lida: % é Menor que o Peso de Retorno: % ! ',
            to_char(v_consumido, 'FM999999990.000'), to_char(v_retornado + p_peso, 'FM999999990.000');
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
    v_id := nextval('korvo_pec.sq_entrada_desossa_retorno');
    INSERT INTO korvo_pec.entrada_desossa_retorno (
        id_entrada_desossa_retorno, id_ordem_producao, id_lote_entrada_lido, peso_retorno, qtde_pecas_retorno,
        id_lote_entrada_retorno, id_item_recepcao_produto)
    VALUES (v_id, p_id_ordem_producao, p_id_lote_entrada_lido, p_peso, p_quantidade, p_id_lote_entrada,
            p_id_item_recepcao_produto);
    RETURN v_id;
END $$;

-- Reverses a return (see 080_returns.sql): the return and its box are both locked before the
-- box's state is read, so a station shipping or consuming the box meanwhile waits or is waited for.
-- The session's company is the caller's again when it ends.
CREATE OR REPLACE FUNCTION korvo_desossa.estornar_retorno_materia_prima(
    p_codigo_empresa numeric, p_id_entrada_desossa_retorno numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_lote integer;
    v_expedido integer;
    v_cancelado integer;
BEGIN
    SELECT e.id_lote_entrada_retorno INTO v_lote
      FROM korvo_pec.entrada_desossa_retorno e
     WHERE e.id_entrada_desossa_retorno = p_id_entrada_desossa_retorno
       FOR UPDATE OF e;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Número de Etiqueta inexistente ou não foi lida na Conferência de Abate !';
    END IF;
    SELECT coalesce(l.expedido, 0), coalesce(l.cancelado, 0) INTO v_expedido, v_cancelado
      FROM korvo_pcp.lote_entrada l WHERE l.id_lote_entrada = v_lote
       FOR UPDATE;
    IF v_expedido = 1 THEN
        RAISE EXCEPTION 'Operação não permitida! Esta Etiqueta já foi baixada no estoque!';
    END IF;
    IF v_cancelado = 1 THEN
        RAISE EXCEPTION 'Operação não permitida! Esta Etiqueta foi Cancelada ou Utilizada na Entada Desossa!';
    END IF;
    DELETE FROM korvo_pec.entrada_desossa_retorno WHERE id_entrada_desossa_retorno = p_id_entrada_desossa_retorno;
    DELETE FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = v_lote;
END $$;

-- Who reversed which weighing, when: one row per weighing a reversal deleted.
CREATE SEQUENCE IF NOT EXISTS korvo_pec.sq_pesagem_desossa_estorno;
CREATE TABLE IF NOT EXISTS korvo_pec.pesagem_desossa_estorno (
    id_pesagem_desossa_estorno integer PRIMARY KEY DEFAULT nextval('korvo_pec.sq_pesagem_desossa_estorno'),
    id_pesagem_desossa         integer NOT NULL,
    id_ordem_producao          integer,
    id_lote_entrada            integer,
    numero                     integer,
    peso                       numeric(15,3),
    sequencial_produto         integer,
    etiqueta_rastreabilidade   varchar(100),
    usuario                    varchar(30) NOT NULL DEFAULT upper(btrim(session_user)),
    data_estorno               timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    nome_terminal              varchar(100)
);

CREATE OR REPLACE FUNCTION korvo_desossa.auditar_estorno_pesagem() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO korvo_pec.pesagem_desossa_estorno (
        id_pesagem_desossa, id_ordem_producao, id_lote_entrada, numero, peso, sequencial_produto,
        etiqueta_rastreabilidade, nome_terminal)
    VALUES (OLD.id_pesagem_desossa, OLD.id_ordem_producao, OLD.id_lote_entrada, OLD.numero, OLD.peso,
            OLD.sequencial_produto, left(OLD.etiqueta_rastreabilidade, 100), OLD.nome_terminal);
    RETURN OLD;
END $$;

CREATE OR REPLACE TRIGGER pesagem_desossa_auditar_estorno AFTER DELETE ON korvo_pec.pesagem_desossa
    FOR EACH ROW EXECUTE FUNCTION korvo_desossa.auditar_estorno_pesagem();

REVOKE ALL ON FUNCTION korvo_desossa.auditar_estorno_pesagem() FROM PUBLIC;
GRANT SELECT ON korvo_pec.pesagem_desossa_estorno TO korvo_user;

-- A reversal (see 065_reversal.sql) books its stock movements under the company it is given, and
-- leaves the session's company as the caller had it.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_proc WHERE proname = 'estornar_pesagem_desossa_empresa'
                      AND pronamespace = 'korvo_desossa'::regnamespace) THEN
        ALTER FUNCTION korvo_desossa.estornar_pesagem_desossa(numeric, numeric, numeric)
            RENAME TO estornar_pesagem_desossa_empresa;
    END IF;
END $$;
REVOKE ALL ON FUNCTION korvo_desossa.estornar_pesagem_desossa_empresa(numeric, numeric, numeric)
    FROM PUBLIC, korvo_user;

CREATE OR REPLACE FUNCTION korvo_desossa.estornar_pesagem_desossa(
    p_id_pesagem_desossa numeric, p_id_lote_entrada numeric, p_codigo_empresa numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_empresa text := current_setting('korvo_pkg_korvo.empresa', true);
    v_feito   text; -- result of a routine called for its effect
BEGIN
    v_feito := korvo_desossa.estornar_pesagem_desossa_empresa(p_id_pesagem_desossa, p_id_lote_entrada,
                                                              p_codigo_empresa);
    v_feito := set_config('korvo_pkg_korvo.empresa', coalesce(v_empresa, ''), false);
END $$;
REVOKE ALL ON FUNCTION korvo_desossa.estornar_pesagem_desossa(numeric, numeric, numeric) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION korvo_desossa.estornar_pesagem_desossa(numeric, numeric, numeric) TO korvo_user;
