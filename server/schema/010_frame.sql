-- Accounting inconsistencies shown when the on-line accounting fails, and the module's own
-- server routines (korvo_desossa: blocks the module sends as one call).

CREATE SCHEMA IF NOT EXISTS korvo_desossa;

-- Both lists belong to the session whose accounting failed: each is a view of the current
-- session's rows of its table.
CREATE TABLE IF NOT EXISTS korvo_fis.inconsistencia_contabilizacao_data (
    session_key    text NOT NULL DEFAULT korvo.session_key(),
    codigo_empresa integer,
    data           timestamp(0),
    chave          varchar(100),
    especie        varchar(30),
    documento      varchar(60),
    descricao_erro varchar(4000)
);
CREATE INDEX IF NOT EXISTS inconsistencia_contabilizacao_key
    ON korvo_fis.inconsistencia_contabilizacao_data (session_key);

CREATE OR REPLACE VIEW korvo_fis.inconsistencia_contabilizacao AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM korvo_fis.inconsistencia_contabilizacao_data
     WHERE session_key = (SELECT korvo.session_key());

-- What the accounting routines found wrong, waiting to be listed for the operator.
CREATE TABLE IF NOT EXISTS korvo_fis.inconsistencia_pendente_data
    (LIKE korvo_fis.inconsistencia_contabilizacao_data INCLUDING DEFAULTS);
CREATE INDEX IF NOT EXISTS inconsistencia_pendente_key ON korvo_fis.inconsistencia_pendente_data (session_key);

CREATE OR REPLACE VIEW korvo_fis.inconsistencia_pendente AS
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM korvo_fis.inconsistencia_pendente_data
     WHERE session_key = (SELECT korvo.session_key());

CREATE OR REPLACE FUNCTION korvo_fis_pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO korvo_fis.inconsistencia_contabilizacao
        (codigo_empresa, data, chave, especie, documento, descricao_erro)
    SELECT codigo_empresa, data, chave, especie, documento, descricao_erro
      FROM korvo_fis.inconsistencia_pendente;
END $$;

CREATE OR REPLACE FUNCTION korvo_fis_pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    DELETE FROM korvo_fis.inconsistencia_pendente;
END $$;

CREATE OR REPLACE FUNCTION korvo_desossa.limpar_inconsistencias() RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM korvo_fis_pkg_inconsistencia_contabil.zera_inconsistencia();
    DELETE FROM korvo_fis.inconsistencia_contabilizacao;
END $$;

-- Rights of the frame's error handling; the accounting routines that fill the pending list
-- run in the operator's session too.
GRANT USAGE ON SCHEMA korvo_desossa TO korvo_user;
GRANT SELECT, INSERT, DELETE ON korvo_fis.inconsistencia_contabilizacao, korvo_fis.inconsistencia_pendente
    TO korvo_user;
