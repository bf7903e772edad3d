-- Accounting inconsistencies shown when the on-line accounting fails, and the module's own
-- server routines (korvo_desossa: blocks the module sends as one call).

CREATE SCHEMA IF NOT EXISTS korvo_desossa;

CREATE TABLE IF NOT EXISTS korvo_fis.inconsistencia_contabilizacao (
    codigo_empresa integer,
    data           timestamp(0),
    chave          varchar(100),
    especie        varchar(30),
    documento      varchar(60),
    descricao_erro varchar(4000)
);

-- What the accounting routines found wrong, waiting to be listed for the operator.
CREATE TABLE IF NOT EXISTS korvo_fis.inconsistencia_pendente
    (LIKE korvo_fis.inconsistencia_contabilizacao);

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
