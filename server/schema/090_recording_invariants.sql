-- The recording trusts no caller: what protects stock, traceability and identity is checked here,
-- whoever calls. The station's own checks, in their order, stay in the station.

-- Highest weight the server takes for one weighing (kg); null: no limit but the column's.
ALTER TABLE korvo.config_korvo ADD COLUMN IF NOT EXISTS peso_maximo_pesagem numeric(12,3);

-- Boxes consumed by the running transaction, so that a second piece of the same box is not taken
-- for a race. A row lives only until its transaction ends: rolled back with it, or deleted at
-- commit by the deferred trigger below. The plant role has no right on it.
CREATE TABLE IF NOT EXISTS korvo_desossa.lote_consumido_transacao (
    id_lote_entrada integer NOT NULL,
    transacao       xid8 NOT NULL DEFAULT pg_current_xact_id()
);
CREATE INDEX IF NOT EXISTS lote_consumido_transacao_lote ON korvo_desossa.lote_consumido_transacao (id_lote_entrada);

-- Runs at the caller's commit, outside the recording: with the owner's rights.
CREATE OR REPLACE FUNCTION korvo_desossa.esquecer_lote_consumido() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    DELETE FROM korvo_desossa.lote_consumido_transacao
     WHERE id_lote_entrada = NEW.id_lote_entrada AND transacao = NEW.transacao;
    RETURN NULL;
END $$;

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_trigger WHERE tgname = 'lote_consumido_fim_transacao') THEN
        CREATE CONSTRAINT TRIGGER lote_consumido_fim_transacao
            AFTER INSERT ON korvo_desossa.lote_consumido_transacao
            DEFERRABLE INITIALLY DEFERRED FOR EACH ROW
            EXECUTE FUNCTION korvo_desossa.esquecer_lote_consumido();
    END IF;
END $$;

CREATE OR REPLACE FUNCTION korvo_desossa.anotar_lote_consumido(p_id_lote_entrada numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO korvo_desossa.lote_consumido_transacao (id_lote_entrada) VALUES (p_id_lote_entrada::integer);
END $$;

-- Locks a box that a weighing is about to consume, so two stations never consume the same one;
-- the second waits for the first and is then refused. A box consumed earlier in this same
-- transaction (another piece of the same box) is not a race.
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
    IF v_cancelado = 1 AND NOT EXISTS (
           SELECT 1 FROM korvo_desossa.lote_consumido_transacao C
            WHERE C.id_lote_entrada = p_id_lote_entrada::integer AND C.transacao = pg_current_xact_id()) THEN
        RAISE EXCEPTION 'Operação não permitida! A etiqueta % já foi utilizada em outra pesagem! Leia outra etiqueta!',
            v_numero_caixa;
    END IF;
END $$;

-- A weight the server takes: more than zero, whole grams, within the configured maximum.
CREATE OR REPLACE FUNCTION korvo_desossa.conferir_peso(p_peso numeric)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_maximo numeric;
BEGIN
    IF coalesce(p_peso, 0) <= 0 THEN
        RAISE EXCEPTION 'Peso Inválido!';
    END IF;
    IF p_peso <> round(p_peso, 3) THEN
        RAISE EXCEPTION 'Peso Inválido! % kg não é um número inteiro de gramas.', p_peso;
    END IF;
    SELECT max(C.peso_maximo_pesagem) INTO v_maximo FROM korvo.config_korvo C;
    IF p_peso > coalesce(v_maximo, 999999999999.999) THEN
        RAISE EXCEPTION 'Peso Inválido! % kg acima da capacidade configurada (% kg).', p_peso, v_maximo;
    END IF;
END $$;

-- A key that the caller drew from `p_sequencia` beforehand (for a log text or a label): refused
-- when that sequence never gave it, so a caller cannot take a key that another station is about
-- to draw. A key already used is refused by the table's primary key.
CREATE OR REPLACE FUNCTION korvo_desossa.conferir_chave_sorteada(p_chave numeric, p_sequencia regclass)
RETURNS void LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_ultimo bigint;
BEGIN
    IF p_chave IS NULL THEN
        RETURN;
    END IF;
    EXECUTE format('SELECT last_value FROM %s', p_sequencia) INTO v_ultimo;
    IF p_chave <= 0 OR p_chave <> trunc(p_chave) OR p_chave > v_ultimo THEN
        RAISE EXCEPTION 'Operação não permitida! A chave % não foi gerada pela sequência %.', p_chave, p_sequencia;
    END IF;
END $$;

-- A label number that the caller made for a new box: never one that a box already carries.
CREATE OR REPLACE FUNCTION korvo_desossa.conferir_numero_caixa_novo(p_numero_caixa varchar)
RETURNS void LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF coalesce(btrim(p_numero_caixa), '') = '' THEN
        RAISE EXCEPTION 'Número da caixa não gerado!';
    END IF;
    IF EXISTS (SELECT 1 FROM korvo_pcp.lote_entrada L WHERE L.numero_caixa = p_numero_caixa) THEN
        RAISE EXCEPTION 'Operação não permitida! O número de caixa % já existe.', p_numero_caixa;
    END IF;
END $$;

-- The order item a weighing is recorded on, locked (its numbering and limits queue on it): it must
-- exist and be open, its production order not concluded.
CREATE OR REPLACE FUNCTION korvo_desossa.travar_ordem_aberta(p_id_ordem_producao numeric)
RETURNS korvo_pcp.ordem_producao LANGUAGE plpgsql AS $$
DECLARE
    v_ordem korvo_pcp.ordem_producao;
BEGIN
    SELECT OP.* INTO v_ordem FROM korvo_pcp.ordem_producao OP
     WHERE OP.id_ordem_producao = p_id_ordem_producao::integer
       FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Operação não Permitida! Ordem de produção % não encontrada!', p_id_ordem_producao;
    END IF;
    IF v_ordem.situacao = 'A'
       OR EXISTS (SELECT 1 FROM korvo_pcp.tabela_pcp T
                   WHERE T.id_tabela_pcp = v_ordem.id_tabela_pcp AND T.situacao = 'C') THEN
        RAISE EXCEPTION 'Operação não Permitida! Ordem de Produção já conclúida! ';
    END IF;
    RETURN v_ordem;
END $$;

-- Records one piece (see 068_confirmation_perf.sql for the steps and results). Whatever the caller
-- sends, the server keeps to what the station itself does:
--  * the user is the session's, the movement time the server's (the day before when it is earlier
--    than the start of the production day of the line's company, with yield control);
--  * the piece number is drawn here on the weighing's order item, under its lock; the weighing id
--    and the quarter's keys are drawn here, or must be keys their sequences already gave;
--  * the weight is whole grams within the configured maximum; the order item is open;
--  * the box read is of a raw material of the order item's production order and is consumed once; a box created for an
--    automatic quarter is consumed by this same weighing (one box in, the same box out);
--  * the piece-count limit applies whenever the company or the stock control asks for it (at least
--    this piece), checked under a lock of the production order, whose items share it.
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
    v_usuario        varchar := upper(btrim(session_user));
    v_quarteio       boolean := coalesce(p_insere_quarteio, 0) = 1;
    v_lote_quarteio  numeric := coalesce(p_id_lote_entrada_quarteio, p_id_lote_entrada);
    v_endereco       numeric := coalesce(p_id_endereco_almoxarifado_abate, p_id_endereco_almoxarifado);
    v_lote_lido      numeric;
    v_ordem          korvo_pcp.ordem_producao;
    v_empresa        integer;
    v_exige          boolean;
    v_hora_inicio    varchar;
    v_produto_caixa  integer;
    v_restante_pecas numeric;
    v_restante_peso  numeric;
    v_limite         numeric;
    v_feito          text; -- result of a routine called for its effect
BEGIN
    v_feito := korvo_desossa.conferir_peso(p_peso);
    v_feito := korvo_desossa.conferir_chave_sorteada(p_id_pesagem_desossa, 'korvo_pec.sq_pesagem_desossa');
    id_pesagem := coalesce(p_id_pesagem_desossa, nextval('korvo_pec.sq_pesagem_desossa'));
    IF v_quarteio THEN
        IF p_id_quarteio IS NULL OR v_lote_quarteio IS NULL THEN
            RAISE EXCEPTION 'Operação não permitida! Quarteio sem chave ou sem caixa.';
        END IF;
        v_feito := korvo_desossa.conferir_chave_sorteada(p_id_quarteio, 'korvo_pcp.sq_quarteio');
        v_feito := korvo_desossa.conferir_chave_sorteada(v_lote_quarteio, 'korvo_pcp.sq_lote_entrada');
        v_feito := korvo_desossa.conferir_numero_caixa_novo(p_numero_caixa);
    END IF;
    -- The box read: consumed by this weighing, unless it is the quarter's own new box.
    IF p_id_lote_entrada IS NOT NULL AND NOT (v_quarteio AND p_id_lote_entrada = v_lote_quarteio) THEN
        v_lote_lido := p_id_lote_entrada;
    END IF;

    -- Locks first (order item, production order, then boxes), so that concurrent stations
    -- queue in one order.
    v_ordem := korvo_desossa.travar_ordem_aberta(p_id_ordem_producao);
    SELECT L.codigo_empresa INTO v_empresa
      FROM korvo_pcp.tabela_pcp T JOIN korvo_pcp.linha_producao L ON L.id_linha_producao = T.id_linha_producao
     WHERE T.id_tabela_pcp = v_ordem.id_tabela_pcp;
    SELECT coalesce(P.exige_produto_materia_prima_op, 0) = 1
               OR coalesce((SELECT max(C.versao_controle_estoque) FROM korvo.config_korvo C), 1) = 2,
           CASE WHEN (SELECT max(C.utiliza_rendimento) FROM korvo.config_korvo C) = 1 THEN P.hora_inicio_dia END
      INTO v_exige, v_hora_inicio
      FROM (SELECT 1) UM LEFT JOIN korvo_pcp.parametros P ON P.codigo_empresa = v_empresa;
    data_movimento_peca := korvo_desossa.data_movimento(localtimestamp(0), v_hora_inicio);

    SELECT coalesce(max(PD.numero), 0) + 1 INTO numero_peca
      FROM korvo_pec.pesagem_desossa PD WHERE PD.id_ordem_producao = v_ordem.id_ordem_producao;

    IF v_exige THEN
        -- The remaining pieces are those of the whole production order.
        PERFORM 1 FROM korvo_pcp.tabela_pcp T WHERE T.id_tabela_pcp = v_ordem.id_tabela_pcp FOR NO KEY UPDATE;
        v_limite := greatest(coalesce(p_limite_pecas, 1), 1);
        SELECT T.qtde_restante_produto, T.restantes INTO v_restante_pecas, v_restante_peso
          FROM korvo_pcp.ordem_producao OP
          LEFT JOIN korvo_ven.produto PP ON PP.sequencial_produto = OP.sequencial_produto
          LEFT JOIN korvo_ven.produto P ON P.sequencial_produto = p_sequencial_produto::integer
         CROSS JOIN LATERAL korvo_desossa.total_ordem_producao(
                OP.id_tabela_pcp, P.codigo_produto, PP.codigo_produto, p_origem, p_data_producao,
                coalesce(nullif(korvo_desossa.peso_medio_ordem(OP.id_ordem_producao), 0), 1)) T
         WHERE OP.id_ordem_producao = v_ordem.id_ordem_producao;
        IF (coalesce(p_origem, ' ') <> 'I' AND v_limite > coalesce(v_restante_pecas, 0))
           OR (p_origem = 'I' AND coalesce(v_restante_peso, 0) <= 0) THEN
            RAISE EXCEPTION 'Operação não Permitida! Quantidade de peças esgotada! ';
        END IF;
    END IF;
    IF p_produto_composto = 1 THEN
        v_feito := korvo_desossa.reservar_lote_entrada(p_id_lote_entrada_composto);
    END IF;
    IF v_lote_lido IS NOT NULL THEN
        v_feito := korvo_desossa.reservar_lote_entrada(v_lote_lido);
        SELECT L.sequencial_produto INTO v_produto_caixa FROM korvo_pcp.lote_entrada L
         WHERE L.id_lote_entrada = v_lote_lido::integer;
        IF v_ordem.sequencial_produto IS NOT NULL AND p_produto_composto IS DISTINCT FROM 1
           AND NOT EXISTS (SELECT 1 FROM korvo_pcp.ordem_producao OP
                            WHERE OP.id_tabela_pcp = v_ordem.id_tabela_pcp
                              AND OP.sequencial_produto = v_produto_caixa) THEN
            RAISE EXCEPTION 'Operação não permitida! O produto da etiqueta lida não é matéria-prima da O.P. %!',
                v_ordem.id_tabela_pcp;
        END IF;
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
    IF v_quarteio THEN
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
         WHERE id_lote_entrada = v_lote_lido::integer;
    END IF;

    -- 3. The weighing.
    INSERT INTO korvo_pec.pesagem_desossa (
        numero, peso, id_pesagem_desossa, id_ordem_producao, id_qualidade_carcaca, id_tipificacao_gado,
        id_especie_gado, usuario, sequencial_produto, id_parametro_lote, data_movimento, id_local_producao,
        forma_entrada, id_lote_entrada, id_endereco_almoxarifado, id_registro_abate, etiqueta_rastreabilidade,
        banda, tara_gancheira, tara_carretilha, tara_gancheira_produto, tara_carretilha_produto, nome_terminal,
        id_recipiente_industrial, peso_recipiente, qtde_vara, tara_total_vara, tara_balancim)
    VALUES (numero_peca, p_peso, id_pesagem, v_ordem.id_ordem_producao, p_id_qualidade_carcaca,
            p_id_tipificacao_gado, p_id_especie_gado, v_usuario, p_sequencial_produto, p_id_parametro_lote,
            data_movimento_peca, p_id_local_producao, coalesce(p_forma_entrada, 'B'), p_id_lote_entrada,
            p_id_endereco_almoxarifado, p_id_registro_abate, p_etiqueta_rastreabilidade, p_banda,
            coalesce(p_tara_gancheira, 0), coalesce(p_tara_carretilha, 0), coalesce(p_tara_gancheira_produto, 0),
            coalesce(p_tara_carretilha_produto, 0), p_nome_terminal, p_id_recipiente_industrial, p_peso_recipiente,
            p_qtde_vara, p_tara_total_vara, p_tara_balancim);
    v_feito := korvo_pec_pkg_pesagem_desossa.inserir_registro_capote(id_pesagem);

    -- 4. Consumption of the box read and of the quarter's new box, inside the replication bracket.
    v_feito := korvo_pkg_rpl.enable_replication_mode();
    v_feito := set_config('korvo_pcp_pkg_lote_entrada.v_setando_expedido_cancelado', '1', false);
    UPDATE korvo_pcp.lote_entrada
       SET data_cancelamento = current_date, usuario_cancelamento = v_usuario, cancelado = 1
     WHERE id_lote_entrada IN (v_lote_lido::integer, CASE WHEN v_quarteio THEN v_lote_quarteio::integer END);
    IF v_lote_lido IS NOT NULL THEN
        v_feito := korvo_desossa.anotar_lote_consumido(v_lote_lido);
    END IF;
    IF v_quarteio THEN
        v_feito := korvo_desossa.anotar_lote_consumido(v_lote_quarteio);
    END IF;
    v_feito := korvo_pkg_rpl.disable_replication_mode();
    v_feito := set_config('korvo_pcp_pkg_lote_entrada.v_setando_expedido_cancelado', '0', false);

    proximo_numero := numero_peca + 1;
    RETURN NEXT;
END $$;

-- Two weighings of one order item never share a piece number.
CREATE UNIQUE INDEX IF NOT EXISTS pesagem_desossa_ordem_numero_unico
    ON korvo_pec.pesagem_desossa (id_ordem_producao, numero);

REVOKE ALL ON FUNCTION korvo_desossa.esquecer_lote_consumido(), korvo_desossa.conferir_peso(numeric),
    korvo_desossa.conferir_chave_sorteada(numeric, regclass), korvo_desossa.conferir_numero_caixa_novo(varchar),
    korvo_desossa.travar_ordem_aberta(numeric) FROM PUBLIC;
