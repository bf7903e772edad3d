-- Production entries: lines, production orders and their items, procedences, deboning
-- weighings, the weighing log, production stops and the order history routines.

CREATE SCHEMA IF NOT EXISTS korvo_pcp_pkg_historico_horas_tabela_pcp;
CREATE SCHEMA IF NOT EXISTS korvo_pcp_pkg_linha_producao;
CREATE SCHEMA IF NOT EXISTS korvo_pcp_entrada_producao;

-- Tables of other areas read here (columns this area needs).

CREATE TABLE IF NOT EXISTS korvo_mat.tipo_movimentacao (
    codigo_tipo_movimentacao integer PRIMARY KEY,
    especie_relacionada      varchar(10)
);
ALTER TABLE korvo_mat.tipo_movimentacao ADD COLUMN IF NOT EXISTS especie_relacionada varchar(10);

CREATE TABLE IF NOT EXISTS korvo_pec.especie_gado (
    id_especie_gado integer PRIMARY KEY,
    descricao       varchar(60)
);
CREATE TABLE IF NOT EXISTS korvo_pec.qualidade_carcaca (
    id_qualidade_carcaca integer PRIMARY KEY,
    descricao            varchar(60)
);

-- Plant parameters per company.
CREATE TABLE IF NOT EXISTS korvo_pcp.parametros (
    id_parametros                  integer PRIMARY KEY,
    codigo_empresa                 integer NOT NULL UNIQUE
);
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS controla_producao_terminal integer DEFAULT 0;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS reclas_produtos_entr_desossa integer DEFAULT 0;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS localiza_materia_prima_desossa integer DEFAULT 0;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS utiliza_controle_paradas integer DEFAULT 0;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS producao_por_local integer DEFAULT 0;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS tempo_ocioso_ctrl_paradas integer;

CREATE TABLE IF NOT EXISTS korvo_pcp.local_producao (
    id_local_producao integer PRIMARY KEY,
    descricao         varchar(60) NOT NULL
);

CREATE TABLE IF NOT EXISTS korvo_pcp.local_producao_usuario (
    id_parametros     integer NOT NULL,
    usuario           varchar(30) NOT NULL,
    id_local_producao integer NOT NULL,
    PRIMARY KEY (id_parametros, usuario)
);

CREATE TABLE IF NOT EXISTS korvo_pcp.usuario_linha_producao (
    usuario           varchar(30) NOT NULL,
    id_linha_producao integer NOT NULL,
    PRIMARY KEY (usuario, id_linha_producao)
);

-- Optional shifts of a line: orders are visible only while a shift of their line runs.
CREATE TABLE IF NOT EXISTS korvo_pcp.turno_linha_producao (
    id_linha_producao integer NOT NULL,
    hora_inicio       time NOT NULL,
    hora_fim          time NOT NULL
);

CREATE TABLE IF NOT EXISTS korvo_pcp.processo (
    id_processo integer PRIMARY KEY,
    descricao   varchar(60) NOT NULL
);

CREATE TABLE IF NOT EXISTS korvo_pcp.linha_producao_processo (
    id_linha_producao_processo integer PRIMARY KEY,
    id_linha_producao          integer NOT NULL,
    id_processo                integer NOT NULL,
    sequencia                  integer NOT NULL,
    pesagem_entrada            varchar(1),
    pesagem_saida              varchar(1),
    agrupar                    integer DEFAULT 0,
    imprimir_etiqueta          integer DEFAULT 0
);

CREATE TABLE IF NOT EXISTS korvo_pcp.familia (
    id_familia integer PRIMARY KEY,
    descricao  varchar(60) NOT NULL
);

CREATE TABLE IF NOT EXISTS korvo_pcp.procedencia (
    id_procedencia integer PRIMARY KEY,
    descricao      varchar(60) NOT NULL
);

-- Production orders. SITUACAO: 'P' programada, 'I' iniciada, 'E' encerrada, 'C' cancelada.
CREATE TABLE IF NOT EXISTS korvo_pcp.tabela_pcp (
    id_tabela_pcp       integer PRIMARY KEY,
    codigo_empresa      integer NOT NULL,
    id_linha_producao   integer NOT NULL,
    data_programacao    date NOT NULL,
    descricao           varchar(100),
    situacao            varchar(1) NOT NULL DEFAULT 'P'
);
ALTER TABLE korvo_pcp.tabela_pcp ADD COLUMN IF NOT EXISTS operacao varchar(1);
ALTER TABLE korvo_pcp.tabela_pcp ADD COLUMN IF NOT EXISTS origem varchar(1);
ALTER TABLE korvo_pcp.tabela_pcp ADD COLUMN IF NOT EXISTS lote_abate_etiqueta integer;
ALTER TABLE korvo_pcp.tabela_pcp ADD COLUMN IF NOT EXISTS prioridade integer;
ALTER TABLE korvo_pcp.tabela_pcp ADD COLUMN IF NOT EXISTS id_familia integer;
ALTER TABLE korvo_pcp.tabela_pcp ADD COLUMN IF NOT EXISTS data_encerramento timestamp(0);
CREATE INDEX IF NOT EXISTS tabela_pcp_linha_data ON korvo_pcp.tabela_pcp (id_linha_producao, data_programacao);

CREATE INDEX IF NOT EXISTS item_tabela_pcp_tabela ON korvo_pcp.item_tabela_pcp (id_tabela_pcp);

-- Order items. SITUACAO: 'P' in production, 'A' closed.
CREATE TABLE IF NOT EXISTS korvo_pcp.ordem_producao (
    id_ordem_producao integer PRIMARY KEY,
    id_tabela_pcp     integer NOT NULL,
    id_procedencia    integer,
    codigo_empresa    integer NOT NULL,
    data              date NOT NULL,
    situacao          varchar(1) NOT NULL DEFAULT 'P'
);
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS data_abate date;
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS quantidade numeric(15,3);
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS placa varchar(10);
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS codigo_unidade_medida varchar(6);
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS observacao varchar(2000);
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS sequencial_produto integer;
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS id_parametro_lote integer;
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS id_processo integer;
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS numero_certificado varchar(30);
CREATE INDEX IF NOT EXISTS ordem_producao_tabela ON korvo_pcp.ordem_producao (id_tabela_pcp);

CREATE TABLE IF NOT EXISTS korvo_pcp.ordem_producao_terminal (
    id_ordem_producao    integer NOT NULL,
    id_parametro_balanca integer NOT NULL,
    PRIMARY KEY (id_ordem_producao, id_parametro_balanca)
);

-- Deboning weighings (the station adds the columns it writes).
CREATE SEQUENCE IF NOT EXISTS korvo_pec.sq_pesagem_desossa;
CREATE INDEX IF NOT EXISTS pesagem_desossa_ordem ON korvo_pec.pesagem_desossa (id_ordem_producao);
CREATE INDEX IF NOT EXISTS pesagem_desossa_terminal ON korvo_pec.pesagem_desossa (nome_terminal, data_movimento);

-- Weighing log: manual closings and refused weighings.
CREATE SEQUENCE IF NOT EXISTS korvo_pec.sq_pesagem_desossa_log;
CREATE TABLE IF NOT EXISTS korvo_pec.pesagem_desossa_log (
    id_pesagem_desossa_log integer PRIMARY KEY,
    id_pesagem_desossa     integer NOT NULL,
    data                   timestamp(0) NOT NULL,
    username               varchar(30) NOT NULL,
    descricao              varchar(4000),
    liberacao              integer NOT NULL,
    id_ordem_producao      integer NOT NULL
);

-- Production stops.
CREATE TABLE IF NOT EXISTS korvo_pcp.categoria_parada (
    id_categoria_parada integer PRIMARY KEY,
    descricao           varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS korvo_pcp.categoria_parada_motivo (
    id_categoria_parada_motivo integer PRIMARY KEY,
    id_categoria_parada        integer NOT NULL,
    descricao                  varchar(60) NOT NULL
);
CREATE SEQUENCE IF NOT EXISTS korvo_pcp.sq_controle_parada_producao;
CREATE TABLE IF NOT EXISTS korvo_pcp.controle_parada_producao (
    id_controle_parada_producao integer PRIMARY KEY,
    id_linha_producao           integer NOT NULL,
    id_tabela_pcp               integer NOT NULL,
    estacao_trabalho            varchar(60) NOT NULL,
    data_hora_inicio            timestamp(0) NOT NULL,
    data_hora_final             timestamp(0),
    operador                    varchar(30),
    origem_parada               integer NOT NULL DEFAULT 0,
    id_categoria_parada_motivo  integer
);
CREATE INDEX IF NOT EXISTS controle_parada_aberta ON korvo_pcp.controle_parada_producao (estacao_trabalho)
    WHERE data_hora_final IS NULL;

-- Running periods of a production order. TIPO: 'A' entry active, 'S' output active,
-- 'D' deactivated.
CREATE TABLE IF NOT EXISTS korvo_pcp.historico_horas_tabela_pcp (
    id_historico  bigserial PRIMARY KEY,
    id_tabela_pcp integer NOT NULL,
    data_hora     timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    tipo          varchar(1) NOT NULL,
    motivo        varchar(200)
);
CREATE INDEX IF NOT EXISTS historico_horas_tabela ON korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, id_historico);

CREATE OR REPLACE FUNCTION korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_tabela_pcp(p_id_tabela_pcp numeric)
RETURNS varchar LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_situacao varchar(1);
BEGIN
    SELECT situacao INTO v_situacao FROM korvo_pcp.tabela_pcp WHERE id_tabela_pcp = p_id_tabela_pcp::integer;
    RETURN CASE v_situacao
        WHEN 'P' THEN 'Programada'
        WHEN 'I' THEN 'Iniciada'
        WHEN 'E' THEN 'Encerrada'
        WHEN 'C' THEN 'Cancelada'
    END;
END $$;

-- Letter of the order's latest history row; null when it has none.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_historico_horas_tabela_pcp.situacao_historico(p_id_tabela_pcp numeric)
RETURNS varchar LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_tipo varchar(1);
BEGIN
    SELECT tipo INTO v_tipo FROM korvo_pcp.historico_horas_tabela_pcp
     WHERE id_tabela_pcp = p_id_tabela_pcp::integer
     ORDER BY id_historico DESC LIMIT 1;
    RETURN v_tipo;
END $$;

-- Starts ('A' entry, 'S' output) or ends ('E' entry ended) the order's running period.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_historico_horas_tabela_pcp.ativa_desativa(
    p_id_tabela_pcp numeric, p_motivo_parada varchar, p_tipo varchar)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF p_tipo NOT IN ('A', 'S', 'E') THEN
        RAISE EXCEPTION 'Tipo de ativação inválido: %', p_tipo;
    END IF;
    INSERT INTO korvo_pcp.historico_horas_tabela_pcp (id_tabela_pcp, tipo, motivo)
    VALUES (p_id_tabela_pcp, CASE p_tipo WHEN 'E' THEN 'D' ELSE p_tipo END, p_motivo_parada);
END $$;

-- Arguments are numbers of any scale; keys are compared as integers so their indexes serve.

-- Shift visibility: null when the line has no shifts, 1 while one of its shifts runs, else 0.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_linha_producao.visualizaopturno(
    p_id_tabela_pcp numeric, p_id_linha_producao numeric, p_tipo varchar)
RETURNS integer LANGUAGE plpgsql STABLE AS $$
DECLARE
    v_agora time := localtime(0);
BEGIN
    IF p_tipo <> 'M' OR NOT EXISTS (SELECT 1 FROM korvo_pcp.turno_linha_producao
                                     WHERE id_linha_producao = p_id_linha_producao::integer) THEN
        RETURN NULL;
    END IF;
    IF EXISTS (SELECT 1 FROM korvo_pcp.turno_linha_producao
                WHERE id_linha_producao = p_id_linha_producao::integer
                  AND CASE WHEN hora_inicio <= hora_fim THEN v_agora BETWEEN hora_inicio AND hora_fim
                           ELSE v_agora >= hora_inicio OR v_agora <= hora_fim END) THEN
        RETURN 1;
    END IF;
    RETURN 0;
END $$;

-- Situation of an order as the entry list shows it, from the server's situation text and
-- history letter: a started order whose entry is not running shows as programmed.
CREATE OR REPLACE FUNCTION korvo_pcp_entrada_producao.situacao_lista(p_situacao varchar, p_historico varchar)
RETURNS varchar LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN p_situacao = 'Iniciada' AND p_historico NOT IN ('A', 'E') THEN 'Programada'
                ELSE p_situacao END
$$;

-- Ends the production entry of an order ("Finalizar") and commits.
CREATE OR REPLACE PROCEDURE korvo_pcp_entrada_producao.finaliza_entrada_producao(
    p_id_tabela_pcp numeric, p_motivo_parada varchar)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM korvo_pcp_pkg_historico_horas_tabela_pcp.ativa_desativa(p_id_tabela_pcp, p_motivo_parada, 'E');
    COMMIT;
END $$;

-- Rights of the production-entry list, the stop control and the reports.
GRANT USAGE ON SCHEMA korvo_pcp_pkg_historico_horas_tabela_pcp, korvo_pcp_pkg_linha_producao,
    korvo_pcp_entrada_producao TO korvo_user;
GRANT SELECT ON korvo_pcp.linha_producao, korvo_mat.tipo_movimentacao, korvo_ven.layout_exp,
    korvo_pcp.usuario_linha_producao, korvo_pcp.parametros, korvo_pcp.linha_producao_processo,
    korvo_pcp.processo, korvo_pcp.parametro_balanca, korvo_pcp.parametro_balanca_item, korvo_pcp.balanca,
    korvo_pcp.tabela_pcp, korvo_pcp.ordem_producao, korvo_pcp.item_tabela_pcp, korvo_pcp.procedencia,
    korvo_pcp.familia, korvo_ven.produto, korvo_pcp.parametro_lote, korvo_pcp.local_producao,
    korvo_pcp.local_producao_usuario, korvo_pcp.ordem_producao_terminal, korvo_pcp.turno_linha_producao,
    korvo_pcp.historico_horas_tabela_pcp, korvo_pec.pesagem_desossa, korvo_pec.especie_gado,
    korvo_pec.qualidade_carcaca, korvo_pcp.categoria_parada, korvo_pcp.categoria_parada_motivo,
    korvo_pcp.controle_parada_producao TO korvo_user;
-- Closing an order item, the weighing log (insert only) and the order's running periods.
GRANT UPDATE (situacao) ON korvo_pcp.ordem_producao TO korvo_user;
GRANT INSERT ON korvo_pec.pesagem_desossa_log, korvo_pcp.historico_horas_tabela_pcp TO korvo_user;
GRANT USAGE ON SEQUENCE korvo_pec.sq_pesagem_desossa_log, korvo_pcp.historico_horas_tabela_pcp_id_historico_seq
    TO korvo_user;
-- Production stops: opened and closed by the workstation.
GRANT INSERT, UPDATE (operador, data_hora_final, id_categoria_parada_motivo)
    ON korvo_pcp.controle_parada_producao TO korvo_user;
GRANT USAGE ON SEQUENCE korvo_pcp.sq_controle_parada_producao TO korvo_user;
