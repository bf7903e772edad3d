-- Labels and printing: label layouts with their records, fields and templates, the field
-- format routines the generated label statements call, second copies, label-number
-- parameters and printer graphics packages.

CREATE SCHEMA IF NOT EXISTS korvo_ven_pkg_layout_exp;
CREATE SCHEMA IF NOT EXISTS korvo_pcp_etiqueta;

-- Label layouts.

-- One print line of a field layout. FIXO = 1: every field padded or cut to its size.
CREATE TABLE IF NOT EXISTS korvo_ven.layout_exp_registro (
    id_layout_exp_registro integer PRIMARY KEY,
    id_layout_exp          integer NOT NULL,
    ordem                  numeric NOT NULL,
    fixo                   integer
);
CREATE INDEX IF NOT EXISTS layout_exp_registro_layout ON korvo_ven.layout_exp_registro (id_layout_exp);

-- One field of a record. TIPO: 'V' column value, 'U' column of UTF-16 hex text, other: constant.
CREATE TABLE IF NOT EXISTS korvo_ven.layout_exp_campo (
    id_layout_exp_campo    integer PRIMARY KEY,
    id_layout_exp_registro integer NOT NULL,
    ordem                  numeric NOT NULL,
    tipo                   varchar(1),
    conteudo               varchar(4000),
    formato                varchar(100),
    tamanho                numeric,
    elimina_espaco_vazio   integer,
    nome                   varchar(60)
);
CREATE INDEX IF NOT EXISTS layout_exp_campo_registro ON korvo_ven.layout_exp_campo (id_layout_exp_registro);

CREATE OR REPLACE FUNCTION korvo_ven_pkg_layout_exp.setar_data_utilizacao(p_id_layout_exp numeric) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE korvo_ven.layout_exp SET data_utilizacao = localtimestamp(0) WHERE id_layout_exp = p_id_layout_exp;
END $$;

-- Field formats of the label statements, with the results the plant's layouts were written
-- for: an empty text is null (so it pads to nothing), RPAD cuts to the size and a size is
-- truncated to whole characters.
CREATE OR REPLACE FUNCTION korvo_ven_pkg_layout_exp.campo_rpad(p_texto text, p_tamanho numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_texto = '' OR p_tamanho IS NULL OR trunc(p_tamanho) < 1 THEN NULL
                ELSE rpad(p_texto, trunc(p_tamanho)::integer) END
$$;

CREATE OR REPLACE FUNCTION korvo_ven_pkg_layout_exp.campo_trim(p_texto text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT nullif(btrim(p_texto, ' '), '')
$$;

-- A number with a format model, decimal comma and group dot for D and G; '.' and ',' in the
-- model stay literal. A value too wide for the model gives '#' over the model's width plus one.
CREATE OR REPLACE FUNCTION korvo_ven_pkg_layout_exp.campo_numero(p_valor numeric, p_formato text) RETURNS text
LANGUAGE plpgsql IMMUTABLE SET lc_numeric TO 'C' AS $$
DECLARE
    v_texto text;
BEGIN
    IF p_valor IS NULL OR p_formato IS NULL OR p_formato = '' THEN
        RETURN NULL;
    END IF;
    v_texto := to_char(p_valor, p_formato);
    IF position('#' IN v_texto) > 0 THEN
        RETURN repeat('#', length(p_formato) + 1);
    END IF;
    IF upper(p_formato) ~ '[DG]' THEN
        v_texto := translate(v_texto, '.,', ',.');
    END IF;
    RETURN v_texto;
END $$;

CREATE OR REPLACE FUNCTION korvo_ven_pkg_layout_exp.campo_data(p_valor timestamp, p_formato text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_formato = '' THEN NULL ELSE nullif(to_char(p_valor, p_formato), '') END
$$;

-- Tables of other areas read or written here (columns this area needs).
ALTER TABLE korvo_fis.empresa ADD COLUMN IF NOT EXISTS sif varchar(20);

-- Boxes in stock (the station creates them; the second copy reads and flags them).
CREATE SEQUENCE IF NOT EXISTS korvo_pcp.sq_lote_entrada;
CREATE TABLE IF NOT EXISTS korvo_pcp.lote_entrada (
    id_lote_entrada integer PRIMARY KEY,
    numero_caixa    varchar(30)
);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS numero_caixa varchar(30);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS sequencial_produto integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_parametro_lote integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_item_tabela_pcp integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS quantidade numeric(15,3);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS peso numeric(15,3);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS tara_total numeric(15,3);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS usuario_criacao varchar(30);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS data_producao date;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS expedido integer DEFAULT 0;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_item_pedido_lote integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS segunda_via integer DEFAULT 0;
CREATE INDEX IF NOT EXISTS lote_entrada_numero_caixa ON korvo_pcp.lote_entrada (numero_caixa);

-- Label numbers: per company, an optional picture for the sequence value and whether the
-- factory code is appended.
CREATE SEQUENCE IF NOT EXISTS korvo_pcp.sq_numero_caixa;
CREATE TABLE IF NOT EXISTS korvo_pcp.parametro_numero_etiqueta (
    codigo_empresa       integer PRIMARY KEY,
    formato_numero_caixa varchar(30),
    imprime_empresa      integer DEFAULT 0
);

-- Second copies.
CREATE TABLE IF NOT EXISTS korvo_pcp.motivo_segunda_via (
    id_motivo_segunda_via integer PRIMARY KEY,
    descricao             varchar(100)
);

CREATE SEQUENCE IF NOT EXISTS korvo_pcp.sq_segunda_via;
CREATE TABLE IF NOT EXISTS korvo_pcp.segunda_via (
    id_segunda_via        integer PRIMARY KEY DEFAULT nextval('korvo_pcp.sq_segunda_via'),
    id_lote_entrada       numeric,
    id_motivo_segunda_via numeric,
    estacao               varchar(100),
    data                  timestamp(0) DEFAULT localtimestamp(0),
    usuario               varchar(30) DEFAULT session_user
);

-- Printer graphics packages.
CREATE TABLE IF NOT EXISTS korvo_pcp.pacote_grf (
    id_pacote_grf integer PRIMARY KEY,
    descricao     varchar(100)
);

CREATE TABLE IF NOT EXISTS korvo_pcp.arquivos_grf (
    id_arquivos_grf integer PRIMARY KEY,
    id_pacote_grf   integer NOT NULL,
    nome_arquivo    varchar(200),
    arquivo         text
);

CREATE TABLE IF NOT EXISTS korvo_ven.layout_exp_grf (
    id_layout_exp integer NOT NULL,
    id_pacote_grf integer NOT NULL
);

CREATE SEQUENCE IF NOT EXISTS korvo_pcp.sq_arquivos_grf_impressao;
CREATE TABLE IF NOT EXISTS korvo_pcp.arquivos_grf_impressao (
    id_arquivos_grf_impressao integer PRIMARY KEY,
    id_arquivos_grf           integer,
    descricao_pacote          varchar(100),
    nome_arquivo              varchar(200),
    data_impressao            timestamp(0),
    usuario_impressao         varchar(30),
    estacao_trabalho          varchar(100),
    porta_impressao           varchar(200)
);

-- Log of one graphics file sent to a printer.
CREATE OR REPLACE FUNCTION korvo_pcp_etiqueta.registrar_impressao_grf(
    p_id_arquivos_grf numeric, p_descricao_pacote text, p_nome_arquivo text, p_estacao text, p_porta text)
RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    INSERT INTO korvo_pcp.arquivos_grf_impressao (id_arquivos_grf_impressao, id_arquivos_grf, descricao_pacote,
                                                  nome_arquivo, data_impressao, usuario_impressao,
                                                  estacao_trabalho, porta_impressao)
    VALUES (nextval('korvo_pcp.sq_arquivos_grf_impressao'), p_id_arquivos_grf, p_descricao_pacote, p_nome_arquivo,
            localtimestamp(0), btrim(session_user), p_estacao, p_porta);
END $$;

-- Rights of the label jobs and windows: layouts, graphics and number settings are read-only;
-- a layout's last use, a box's second-copy flag, the second-copy and graphics-print logs
-- (insert only) and the label number are written.
GRANT USAGE ON SCHEMA korvo_ven_pkg_layout_exp, korvo_pcp_etiqueta TO korvo_user;
GRANT SELECT ON korvo_ven.layout_exp, korvo_ven.layout_exp_registro, korvo_ven.layout_exp_campo,
    korvo_ven.layout_exp_grf, korvo_pcp.pacote_grf, korvo_pcp.arquivos_grf, korvo_pcp.parametro_numero_etiqueta,
    korvo_pcp.motivo_segunda_via, korvo_pcp.lote_entrada, korvo_pcp.linha_producao, korvo_pcp.parametro_balanca,
    korvo_ven.produto, korvo_pcp.parametro_lote, korvo_pcp.item_tabela_pcp, korvo_pec.pesagem_desossa TO korvo_user;
GRANT UPDATE (data_utilizacao) ON korvo_ven.layout_exp TO korvo_user;
GRANT UPDATE (segunda_via) ON korvo_pcp.lote_entrada TO korvo_user;
GRANT INSERT ON korvo_pcp.segunda_via, korvo_pcp.arquivos_grf_impressao TO korvo_user;
GRANT USAGE ON SEQUENCE korvo_pcp.sq_segunda_via, korvo_pcp.sq_numero_caixa, korvo_pcp.sq_arquivos_grf_impressao
    TO korvo_user;
