-- Plant database: schemas, roles and the session services every area relies on.
-- Conventions for every file of this folder (loaded in name order into one database):
--  * Oracle packages are schemas named <owner>_<package>; their routines are functions there.
--  * A table is defined once: in the file of the area that owns it, or in 020_core.sql when
--    several areas read and write it. Later files add columns with ADD COLUMN IF NOT EXISTS.
--  * Routine bodies are plpgsql (bound late), so files do not depend on each other's order.
--  * Rights: the plant's logins are members of korvo_user. Each file ends with the grants that
--    its area's statements (and the server routines they call) need, on its own tables and on
--    the tables of other files that it uses; nothing is granted in bulk. Settings, layouts,
--    permissions and other master data are read-only; logs are insert-only; sequences get
--    USAGE (never UPDATE, which allows setval); a right to change a column is granted for that
--    column only. Rows that belong to one session live in a table of their own and are
--    granted only through the view that shows the current session's rows.

CREATE SCHEMA IF NOT EXISTS korvo;
CREATE SCHEMA IF NOT EXISTS korvo_pcp;
CREATE SCHEMA IF NOT EXISTS korvo_pec;
CREATE SCHEMA IF NOT EXISTS korvo_ven;
CREATE SCHEMA IF NOT EXISTS korvo_fis;
CREATE SCHEMA IF NOT EXISTS korvo_mat;
CREATE SCHEMA IF NOT EXISTS korvo_rh;
CREATE SCHEMA IF NOT EXISTS korvo_pkg_korvo;
CREATE SCHEMA IF NOT EXISTS korvo_pkg_erro;
CREATE SCHEMA IF NOT EXISTS korvo_pkg_rpl;
CREATE SCHEMA IF NOT EXISTS korvo_fis_pkg_inconsistencia_contabil;

DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'korvo_user') THEN
        CREATE ROLE korvo_user NOLOGIN;
    END IF;
END $$;

-- Session company (SET_EMPRESA / Get_Empresa): a custom setting of the session.
CREATE OR REPLACE FUNCTION korvo_pkg_korvo.set_empresa(p_empresa numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('korvo_pkg_korvo.empresa', p_empresa::text, false);
END $$;

CREATE OR REPLACE FUNCTION korvo_pkg_korvo.get_empresa() RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
    RETURN coalesce(nullif(current_setting('korvo_pkg_korvo.empresa', true), ''), '1')::numeric::integer;
END $$;

-- Session language and formats: the module formats its own numbers and dates, so only the
-- date style matters here.
CREATE OR REPLACE FUNCTION korvo.set_nls_parameters() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('DateStyle', 'ISO, DMY', false);
END $$;

-- The current session's key: backend pid plus its start time, so a reused pid never sees a
-- dead session's rows. Runs as its owner because the start time of a session is hidden from
-- a role that SET ROLE made current (the owner must see it: a superuser or a member of
-- pg_read_all_stats); it returns only the caller's own key.
CREATE OR REPLACE FUNCTION korvo.session_key() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT pg_backend_pid()::text || '@' || extract(epoch FROM backend_start)::text
      FROM pg_stat_activity WHERE pid = pg_backend_pid()
$$;

-- Host parameter rows. Each row belongs to the session that wrote it: the view shows and
-- changes only the rows of the current session.

CREATE TABLE IF NOT EXISTS korvo.korvo_session_data (
    session_key text NOT NULL DEFAULT korvo.session_key(),
    name        varchar(200) NOT NULL,
    c_value     varchar(4000),
    n_value     numeric
);
CREATE INDEX IF NOT EXISTS korvo_session_data_key ON korvo.korvo_session_data (session_key);

CREATE OR REPLACE VIEW korvo.korvo_session AS
    SELECT name, c_value, n_value
      FROM korvo.korvo_session_data
     WHERE session_key = (SELECT korvo.session_key());

-- Plant-wide configuration: one row.
CREATE TABLE IF NOT EXISTS korvo.config_korvo (
    versao_controle_estoque integer DEFAULT 1,
    utiliza_rendimento      integer,
    arquivo_balanca_desossa varchar(200)
);

-- Value lists for queries (ApagaClausulaIn / GravaClausulaIn), private to the session that
-- wrote them like the host parameter rows.
CREATE TABLE IF NOT EXISTS korvo.clausula_in_data (
    session_key text NOT NULL DEFAULT korvo.session_key(),
    chave       integer NOT NULL,
    numero      numeric,
    data        timestamp(0),
    caracter    varchar(4000)
);
CREATE INDEX IF NOT EXISTS clausula_in_data_key ON korvo.clausula_in_data (session_key, chave);

CREATE OR REPLACE VIEW korvo.clausula_in AS
    SELECT chave, numero, data, caracter
      FROM korvo.clausula_in_data
     WHERE session_key = (SELECT korvo.session_key());

CREATE TABLE IF NOT EXISTS korvo_fis.empresa (
    codigo_empresa integer PRIMARY KEY,
    razao_social   varchar(100) NOT NULL,
    logotipo       bytea
);

-- Company permission: users listed for a company may see it; a user with no rows at all
-- sees every company. The user is the login, whatever role it has set.
CREATE TABLE IF NOT EXISTS korvo.usuario_empresa (
    usuario        varchar(30) NOT NULL,
    codigo_empresa integer NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
);

CREATE OR REPLACE FUNCTION korvo.permissao_empresa(p_empresa numeric) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM korvo.usuario_empresa WHERE upper(usuario) = upper(session_user)) THEN
        RETURN 1;
    END IF;
    IF EXISTS (SELECT 1 FROM korvo.usuario_empresa
                WHERE upper(usuario) = upper(session_user) AND codigo_empresa = p_empresa) THEN
        RETURN 1;
    END IF;
    RETURN 0;
END $$;

-- Operator texts for server errors: a registered message whose code appears in the error
-- text wins; otherwise the error text itself, without the server's prefixes.
CREATE TABLE IF NOT EXISTS korvo.mensagem_erro (
    codigo   varchar(60) PRIMARY KEY,
    mensagem varchar(2000) NOT NULL
);

CREATE OR REPLACE FUNCTION korvo_pkg_erro.mensagem_erro(p_erro text) RETURNS text
LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_msg text;
BEGIN
    SELECT m.mensagem INTO v_msg
      FROM korvo.mensagem_erro m
     WHERE position(m.codigo IN coalesce(p_erro, '')) > 0
     ORDER BY length(m.codigo) DESC
     LIMIT 1;
    IF v_msg IS NOT NULL THEN
        RETURN v_msg;
    END IF;
    RETURN regexp_replace(coalesce(p_erro, ''), '^(ERROR|ERRO):\s*', '');
END $$;

-- Replication mode brackets (consuming updates): a session setting that triggers may read.
CREATE OR REPLACE FUNCTION korvo_pkg_rpl.enable_replication_mode() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('korvo_pkg_rpl.replication_mode', '1', false);
END $$;

CREATE OR REPLACE FUNCTION korvo_pkg_rpl.disable_replication_mode() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM set_config('korvo_pkg_rpl.replication_mode', '0', false);
END $$;

-- Rights of the frame: session parameters, value lists, the helpers' reads and error texts.
GRANT USAGE ON SCHEMA korvo, korvo_pcp, korvo_pec, korvo_ven, korvo_fis, korvo_mat, korvo_rh, korvo_pkg_korvo,
    korvo_pkg_erro, korvo_pkg_rpl, korvo_fis_pkg_inconsistencia_contabil TO korvo_user;
GRANT SELECT, INSERT, DELETE ON korvo.korvo_session, korvo.clausula_in TO korvo_user;
GRANT SELECT ON korvo.config_korvo, korvo_fis.empresa, korvo.usuario_empresa, korvo.mensagem_erro TO korvo_user;
