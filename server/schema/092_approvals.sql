-- Approvals are written with the approver's rights, and log rows take their user and time from
-- the server.

-- Supervisors who may close an order item by hand (members of this role, through the release
-- login's own connection).
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korvo_liberacao') THEN
        CREATE ROLE korvo_liberacao NOLOGIN;
    END IF;
END $$;

-- Log rows: the user is the session's, the time the server's (date and time for a closing, the
-- date alone for a station entry); only the closing function writes a closing's row (LIBERACAO 0).
CREATE OR REPLACE FUNCTION korvo_desossa.completar_log_pesagem() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
    NEW.id_pesagem_desossa_log := nextval('korvo_pec.sq_pesagem_desossa_log');
    NEW.username := upper(btrim(session_user));
    IF current_user = 'korvo_desossa_dono' AND NEW.liberacao = 0 THEN
        NEW.data := localtimestamp(0);
    ELSE
        NEW.liberacao := 1;
        NEW.data := current_date;
    END IF;
    RETURN NEW;
END $$;

CREATE OR REPLACE TRIGGER pesagem_desossa_log_servidor BEFORE INSERT ON korvo_pec.pesagem_desossa_log
    FOR EACH ROW EXECUTE FUNCTION korvo_desossa.completar_log_pesagem();

-- Manual closing of an order item, run on the release login's connection: its log row and the
-- new situation together. The caller's description says what the item was before.
CREATE OR REPLACE FUNCTION korvo_desossa.encerrar_ordem_producao(p_id_ordem_producao numeric, p_descricao varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT pg_has_role(session_user, 'korvo_liberacao', 'MEMBER') THEN
        RAISE EXCEPTION 'Usuário % sem permissão de liberação!', session_user;
    END IF;
    PERFORM 1 FROM korvo_pcp.ordem_producao WHERE id_ordem_producao = p_id_ordem_producao::integer FOR NO KEY UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Ordem de produção % não encontrada!', p_id_ordem_producao;
    END IF;
    INSERT INTO korvo_pec.pesagem_desossa_log (id_pesagem_desossa_log, id_pesagem_desossa, data, username, descricao,
                                               liberacao, id_ordem_producao)
    VALUES (0, 0, localtimestamp(0), '', p_descricao, 0, p_id_ordem_producao);
    UPDATE korvo_pcp.ordem_producao SET situacao = 'A' WHERE id_ordem_producao = p_id_ordem_producao::integer;
END $$;

-- The station marks an order item in production ('P') while pieces remain to weigh on it (an item
-- finished automatically opens again); the only other change of situation the plant role can make.
CREATE OR REPLACE FUNCTION korvo_desossa.marcar_ordem_em_producao(p_id_ordem_producao numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    UPDATE korvo_pcp.ordem_producao SET situacao = 'P' WHERE id_ordem_producao = p_id_ordem_producao::integer;
END $$;

-- A second copy, run on the connection of the user who logged in for it: that user must hold the
-- second-copy permission, and the box must still be in stock and not allocated.
CREATE OR REPLACE FUNCTION korvo_desossa.registrar_segunda_via(
    p_id_lote_entrada numeric, p_id_motivo_segunda_via numeric, p_estacao varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM korvo_rh.funcionario F
                    WHERE upper(F.username) = upper(session_user) AND F.permite_impressao_2_via = 1) THEN
        RAISE EXCEPTION 'Usuário sem permissão para emitir segunda via de etiqueta! Verifique as permissões no cadastro de funcionário!';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM korvo_pcp.motivo_segunda_via M
                    WHERE M.id_motivo_segunda_via = p_id_motivo_segunda_via AND coalesce(M.descricao, '') <> '') THEN
        RAISE EXCEPTION 'Motivo Impressão 2ª Via não Localizado!';
    END IF;
    UPDATE korvo_pcp.lote_entrada SET segunda_via = 1
     WHERE id_lote_entrada = p_id_lote_entrada::integer AND coalesce(expedido, 0) = 0 AND id_item_pedido_lote IS NULL;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Número de Etiqueta inexistente ou já expedida!';
    END IF;
    INSERT INTO korvo_pcp.segunda_via (id_lote_entrada, id_motivo_segunda_via, estacao, data, usuario)
    VALUES (p_id_lote_entrada, p_id_motivo_segunda_via, p_estacao, localtimestamp(0), upper(btrim(session_user)));
END $$;

REVOKE UPDATE (situacao) ON korvo_pcp.ordem_producao FROM korvo_user;
REVOKE INSERT ON korvo_pcp.segunda_via FROM korvo_user;
REVOKE USAGE ON SEQUENCE korvo_pcp.sq_segunda_via FROM korvo_user;
REVOKE ALL ON FUNCTION korvo_desossa.completar_log_pesagem(), korvo_desossa.encerrar_ordem_producao(numeric, varchar),
    korvo_desossa.marcar_ordem_em_producao(numeric),
    korvo_desossa.registrar_segunda_via(numeric, numeric, varchar) FROM PUBLIC;
GRANT USAGE ON SCHEMA korvo_desossa TO korvo_liberacao;
GRANT EXECUTE ON FUNCTION korvo_desossa.encerrar_ordem_producao(numeric, varchar) TO korvo_liberacao;
GRANT EXECUTE ON FUNCTION korvo_desossa.marcar_ordem_em_producao(numeric),
    korvo_desossa.registrar_segunda_via(numeric, numeric, varchar) TO korvo_user;
