-- Server functions that run with more rights than their caller (SECURITY DEFINER) are owned by a
-- role that cannot log in, is not a superuser and holds only what those functions need. Every
-- routine of the module's schemas belongs to it, so they can call each other; a later file that
-- adds a routine runs this file's ownership step again (it is idempotent).
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korvo_desossa_dono') THEN
        CREATE ROLE korvo_desossa_dono NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS;
    END IF;
END $$;
-- korvo.session_key reads the start time of the caller's own session.
GRANT pg_read_all_stats TO korvo_desossa_dono;

GRANT SELECT ON ALL TABLES IN SCHEMA korvo, korvo_pcp, korvo_pec, korvo_ven, korvo_fis, korvo_mat, korvo_rh,
    korvo_desossa TO korvo_desossa_dono;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA korvo, korvo_pcp, korvo_pec, korvo_ven, korvo_fis, korvo_mat,
    korvo_rh, korvo_desossa TO korvo_desossa_dono;
-- What the functions write (a row lock needs UPDATE too).
GRANT INSERT, UPDATE, DELETE ON korvo_pec.pesagem_desossa, korvo_pcp.lote_entrada, korvo_pec.quarteio,
    korvo_ven.conta_corrente_produto, korvo_pec.pesagem_desossa_saida_auto, korvo_ven.item_recepcao_produto,
    korvo_pec.entrada_desossa_retorno, korvo_desossa.total_pesagem_ordem,
    korvo_desossa.lote_consumido_transacao TO korvo_desossa_dono;
GRANT DELETE ON korvo_ven.item_pedido_lote TO korvo_desossa_dono;
GRANT UPDATE ON korvo_ven.item_pedido, korvo_pcp.ordem_producao, korvo_pcp.tabela_pcp TO korvo_desossa_dono;
GRANT INSERT ON korvo_pec.pesagem_desossa_log, korvo_pcp.segunda_via, korvo_pec.pesagem_desossa_estorno
    TO korvo_desossa_dono;

DO $$
DECLARE
    f record;
BEGIN
    FOR f IN SELECT nspname FROM pg_namespace WHERE nspname LIKE 'korvo%' LOOP
        EXECUTE format('GRANT USAGE ON SCHEMA %I TO korvo_desossa_dono', f.nspname);
    END LOOP;
    FOR f IN SELECT p.oid::regprocedure AS rotina, p.prosecdef AS definer
               FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace
              WHERE n.nspname LIKE 'korvo%' LOOP
        EXECUTE format('ALTER ROUTINE %s OWNER TO korvo_desossa_dono', f.rotina);
        -- pg_temp last: a caller's temporary objects never stand in for the module's.
        IF f.definer THEN
            EXECUTE format('ALTER ROUTINE %s SET search_path = pg_catalog, pg_temp', f.rotina);
        END IF;
    END LOOP;
END $$;
