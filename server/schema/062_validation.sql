-- Label reading and validation at the station: barcode layouts, the stock data of entry lots
-- (warehouse, validity, blocks, quarters, pallets, hook racks, receptions, traces), the
-- slaughter data of tracked quarters (slaughter records and lots, ages, chamber pH history,
-- anomalies) and the slaughter destinations with their rules.

CREATE SCHEMA IF NOT EXISTS korvo_pcp_pkg_regra_quarteio_automatico;
CREATE SCHEMA IF NOT EXISTS korvo_pcp_pkg_pallet;

-- Barcode layouts: per code length (campo_chave), the slices of the code and the column each feeds.
CREATE TABLE IF NOT EXISTS korvo_pcp.parametro_codigo_barras (
    id_parametro_codigo_barras integer PRIMARY KEY,
    campo_chave                integer NOT NULL,
    descricao                  varchar(60)
);
CREATE INDEX IF NOT EXISTS parametro_codigo_barras_chave ON korvo_pcp.parametro_codigo_barras (campo_chave);
CREATE TABLE IF NOT EXISTS korvo_pcp.item_parametro_codigo_barras (
    id_item_parametro_codigo_barras integer PRIMARY KEY,
    id_parametro_codigo_barras      integer NOT NULL,
    coluna_relacionada              varchar(30) NOT NULL,
    posicao                         integer NOT NULL,
    qtd_digitos                     integer NOT NULL
);
CREATE INDEX IF NOT EXISTS item_parametro_codigo_barras_param
    ON korvo_pcp.item_parametro_codigo_barras (id_parametro_codigo_barras, coluna_relacionada);

-- Warehouses and the sales parameters naming the return warehouse.
CREATE TABLE IF NOT EXISTS korvo_mat.almoxarifado (
    codigo_almoxarifado integer PRIMARY KEY,
    codigo_empresa      integer NOT NULL,
    descricao           varchar(60) NOT NULL
);
ALTER TABLE korvo_mat.almoxarifado ADD COLUMN IF NOT EXISTS devolucao integer DEFAULT 0;
CREATE TABLE IF NOT EXISTS korvo_ven.parametros (
    codigo_empresa integer PRIMARY KEY
);
ALTER TABLE korvo_ven.parametros ADD COLUMN IF NOT EXISTS almoxarifado_devolucao integer;

-- Settings read by the checks.
ALTER TABLE korvo.config_korvo ADD COLUMN IF NOT EXISTS gerar_estoque_abate varchar(1);
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS utiliza_quebra_frio_desossa integer DEFAULT 0;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS data_abate_mercado_destino integer DEFAULT 0;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS utiliza_controle_producao integer DEFAULT 0;
CREATE TABLE IF NOT EXISTS korvo_pec.parametros (
    codigo_empresa integer PRIMARY KEY
);
ALTER TABLE korvo_pec.parametros ADD COLUMN IF NOT EXISTS habilitado_ue integer DEFAULT 0;
ALTER TABLE korvo_pcp.linha_producao ADD COLUMN IF NOT EXISTS ativar_validacao_procedencia integer DEFAULT 0;

-- Products: how they move in production.
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS movimentacao_producao varchar(1);

-- Lot parameters: leftover of production.
ALTER TABLE korvo_pcp.parametro_lote ADD COLUMN IF NOT EXISTS sobra_producao integer DEFAULT 0;

-- Order items: what the raw material must match.
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS sif varchar(20);
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS ignora_leitura_etiqueta integer DEFAULT 0;
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS ignora_pesagem_conferencia integer DEFAULT 0;
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS sobra integer DEFAULT 0;
CREATE INDEX IF NOT EXISTS ordem_producao_produto_data ON korvo_pcp.ordem_producao (sequencial_produto, data);

-- Physical receptions: a reception, its items (the source product of a composite item), and
-- the traced (tracked) items.
CREATE TABLE IF NOT EXISTS korvo_ven.recepcao_produto (
    id_recepcao_produto integer PRIMARY KEY,
    tipo_recepcao       varchar(1),
    id_destino_abate    integer
);
ALTER TABLE korvo_ven.item_recepcao_produto ADD COLUMN IF NOT EXISTS sequencial_produto_origem integer;
CREATE TABLE IF NOT EXISTS korvo_ven.recepcao_item_rastreado (
    id_recepcao_item_rastreado integer PRIMARY KEY,
    id_item_recepcao_produto   integer NOT NULL,
    maturacao_sanitaria        integer,
    valor_ph                   numeric(5,2)
);

-- Pallets and hook racks.
CREATE TABLE IF NOT EXISTS korvo_pcp.pallet (
    id_pallet            integer PRIMARY KEY,
    desmontar_automatico integer DEFAULT 0,
    data_desmontagem     timestamp(0)
);
CREATE TABLE IF NOT EXISTS korvo_pcp.gancheira (
    id_gancheira        integer PRIMARY KEY,
    data_desmontagem    timestamp(0),
    usuario_desmontagem varchar(30)
);

-- Slaughter: lots, ages, records (one per carcass, with the per-piece read flags), quarters.
CREATE TABLE IF NOT EXISTS korvo_pec.lote_abate (
    id_lote_abate    integer PRIMARY KEY,
    numero_lote      integer,
    sequencia        integer,
    dia              date,
    id_destino_abate integer
);
CREATE TABLE IF NOT EXISTS korvo_pec.idade (
    id_idade     integer PRIMARY KEY,
    idade_minima integer,
    idade_maxima integer
);
CREATE TABLE IF NOT EXISTS korvo_pec.registro_abate (
    id_registro_abate       bigint PRIMARY KEY,
    id_carcaca_pesagem      integer,
    id_lote_abate           integer,
    data_abate              date,
    sequencia_abate         integer,
    id_especie              integer,
    id_tipificacao          integer,
    id_qualidade            integer,
    id_idade                integer,
    resultado_classificacao varchar(2),
    id_endereco_almoxarifado integer,
    procedencia_final       integer,
    procedencia_final_b     integer,
    classificacao_chile_a   varchar(10),
    classificacao_chile_b   varchar(10),
    a1 integer DEFAULT 0, a2 integer DEFAULT 0, a3 integer DEFAULT 0,
    b1 integer DEFAULT 0, b2 integer DEFAULT 0, b3 integer DEFAULT 0
);
CREATE INDEX IF NOT EXISTS registro_abate_carcaca ON korvo_pec.registro_abate (id_carcaca_pesagem);
CREATE TABLE IF NOT EXISTS korvo_pec.quarteio (
    id_quarteio        integer PRIMARY KEY,
    id_registro_abate  bigint NOT NULL,
    id_carcaca_pesagem integer,
    banda              integer NOT NULL,
    tipo_peca          integer,
    data_estorno       timestamp(0)
);
CREATE INDEX IF NOT EXISTS quarteio_registro ON korvo_pec.quarteio (id_registro_abate, banda, tipo_peca);

-- Entry lots: what the checks read of a box in stock.
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS codigo_almoxarifado integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS bloqueado integer DEFAULT 0;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS data_validade date;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS data_abate date;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS codigo_sif varchar(20);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS especie_movimento varchar(3);
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS liberado integer DEFAULT 1;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_quarteio integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_pallet integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_gancheira integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS procedencia integer;
CREATE INDEX IF NOT EXISTS lote_entrada_quarteio ON korvo_pcp.lote_entrada (id_quarteio);
CREATE INDEX IF NOT EXISTS lote_entrada_gancheira ON korvo_pcp.lote_entrada (id_gancheira);
CREATE INDEX IF NOT EXISTS lote_entrada_pallet ON korvo_pcp.lote_entrada (id_pallet);

-- Weighings: the tracked label they consumed.
CREATE INDEX IF NOT EXISTS pesagem_desossa_etiqueta
    ON korvo_pec.pesagem_desossa (id_ordem_producao, etiqueta_rastreabilidade);

-- Blocks of entry lots, with the ready-made refusal texts.
CREATE TABLE IF NOT EXISTS korvo_pcp.setor_bloqueio (
    codigo_setor integer PRIMARY KEY,
    descricao    varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS korvo_pcp.motivo_bloqueio (
    codigo_motivo integer PRIMARY KEY,
    descricao     varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS korvo_pcp.historico_bloqueio_lote_entrada (
    id_historico_bloqueio integer PRIMARY KEY,
    id_lote_entrada       integer NOT NULL,
    codigo_setor          integer NOT NULL,
    codigo_motivo         integer NOT NULL,
    data_bloqueio         timestamp(0) NOT NULL DEFAULT localtimestamp(0)
);
CREATE INDEX IF NOT EXISTS historico_bloqueio_lote ON korvo_pcp.historico_bloqueio_lote_entrada (id_lote_entrada);
CREATE OR REPLACE VIEW korvo_pcp.v_hist_bloqueio_lote_entrada AS
SELECT h.id_historico_bloqueio, h.id_lote_entrada, h.data_bloqueio,
       'Operação não permitida! Esse produto foi bloqueado pelo Setor: ' || s.codigo_setor || '-' || s.descricao
           || '! Pelo motivo: ' || m.codigo_motivo || '-' || m.descricao || '! Verifique!' mensagem_erro,
       'Operação não permitida! Existem etiquetas bloqueadas pelo Setor: ' || s.codigo_setor || '-' || s.descricao
           || '! Pelo motivo: ' || m.codigo_motivo || '-' || m.descricao || ' dentro deste Pallet! Verifique!'
           mensagem_erro_pallet
  FROM korvo_pcp.historico_bloqueio_lote_entrada h
  JOIN korvo_pcp.setor_bloqueio s ON s.codigo_setor = h.codigo_setor
  JOIN korvo_pcp.motivo_bloqueio m ON m.codigo_motivo = h.codigo_motivo;

-- Slaughter destinations (markets) and their rules; a procedência is a destination too.
CREATE TABLE IF NOT EXISTS korvo_pec.destino_abate (
    id_destino_abate integer PRIMARY KEY,
    sigla            varchar(10) NOT NULL,
    descricao        varchar(60) NOT NULL
);
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS tipo_destino varchar(1);
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS mercado_interno integer DEFAULT 0;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS data_abate integer DEFAULT 0;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS ph integer DEFAULT 0;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS tempo_maturacao integer DEFAULT 0;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS qtde_tempo_maturacao integer DEFAULT 0;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS classificado_abate integer DEFAULT 0;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS imprime_etiqueta integer DEFAULT 0;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS layout integer;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS ativo integer DEFAULT 1;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS data_abate_op integer DEFAULT 0;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS modelo_rastreabilidade varchar(1);
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS exigencia_cronologia integer DEFAULT 0;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS mes_minino_cronologia integer;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS mes_maximo_cronologia integer;
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS minimo_ph numeric(5,2);
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS maximo_ph numeric(5,2);
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS minimo_ph_maturado numeric(5,2);
ALTER TABLE korvo_pec.destino_abate ADD COLUMN IF NOT EXISTS maximo_ph_maturado numeric(5,2);
CREATE INDEX IF NOT EXISTS destino_abate_domestico ON korvo_pec.destino_abate (tipo_destino, mercado_interno);

CREATE TABLE IF NOT EXISTS korvo_ven.ordem_venda (
    id_ordem_venda integer PRIMARY KEY
);
ALTER TABLE korvo_ven.ordem_venda ADD COLUMN IF NOT EXISTS id_destino_abate integer;

CREATE TABLE IF NOT EXISTS korvo_pcp.ordem_producao_procedencia (
    id_ordem_producao integer NOT NULL,
    id_destino_abate  integer NOT NULL,
    PRIMARY KEY (id_ordem_producao, id_destino_abate)
);
CREATE TABLE IF NOT EXISTS korvo_pcp.ordem_producao_lote (
    id_ordem_producao integer NOT NULL,
    id_lote_abate     integer NOT NULL,
    PRIMARY KEY (id_ordem_producao, id_lote_abate)
);
CREATE INDEX IF NOT EXISTS ordem_producao_lote_abate ON korvo_pcp.ordem_producao_lote (id_lote_abate);

-- Which procedências a destination accepts, and which Chile classifications (";"-separated).
CREATE TABLE IF NOT EXISTS korvo_pec.destino_abate_procedencia (
    id_destino_abate          integer NOT NULL,
    id_destino_procedencia    integer NOT NULL,
    permitir                  integer NOT NULL DEFAULT 1,
    exige_classificacao_chile integer NOT NULL DEFAULT 0,
    classificacoes_permitidas varchar(200),
    PRIMARY KEY (id_destino_procedencia, id_destino_abate)
);

-- Desclassification: reasons of anomalies, which of them a destination refuses, and the
-- slaughter lots desclassified for a destination.
CREATE TABLE IF NOT EXISTS korvo_pec.motivo_desclassificacao (
    id_motivo_desclassificacao integer PRIMARY KEY,
    descricao                  varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS korvo_pec.destino_abate_motivo (
    id_destino_abate        integer NOT NULL,
    motivo_desclassificacao integer NOT NULL,
    desclassifica           integer NOT NULL DEFAULT 1,
    PRIMARY KEY (id_destino_abate, motivo_desclassificacao)
);
CREATE TABLE IF NOT EXISTS korvo_pec.historico_anomalia (
    id_historico_anomalia   integer PRIMARY KEY,
    id_registro_abate       bigint NOT NULL,
    banda                   varchar(2) NOT NULL,
    motivo_desclassificacao integer NOT NULL
);
CREATE INDEX IF NOT EXISTS historico_anomalia_registro ON korvo_pec.historico_anomalia (id_registro_abate);
CREATE TABLE IF NOT EXISTS korvo_pec.lote_abate_desclassificado (
    id_lote_abate    integer NOT NULL,
    id_destino_abate integer NOT NULL,
    PRIMARY KEY (id_lote_abate, id_destino_abate)
);

-- Chamber opening history: pH and maturation of the carcasses of a chamber load.
CREATE TABLE IF NOT EXISTS korvo_pec.camara (
    id_camara integer PRIMARY KEY,
    numero    integer NOT NULL,
    descricao varchar(60) NOT NULL
);
CREATE TABLE IF NOT EXISTS korvo_pec.historico_abertura_camara (
    id_historico_abertura_camara integer PRIMARY KEY,
    id_camara                    integer NOT NULL,
    data_fechamento              timestamp(0) NOT NULL,
    data_abertura                timestamp(0) NOT NULL,
    maturacao                    integer NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS korvo_pec.item_historico_abertura_camara (
    id_historico_abertura_camara integer NOT NULL,
    id_registro_abate            bigint NOT NULL,
    valor_ph                     numeric(5,2),
    resultado_classificacao      varchar(2),
    PRIMARY KEY (id_registro_abate, id_historico_abertura_camara)
);

-- Products quartered automatically (a rule row per product).
CREATE TABLE IF NOT EXISTS korvo_pcp.regra_quarteio_automatico (
    sequencial_produto integer PRIMARY KEY
);
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_regra_quarteio_automatico.produto_quarteio_automatico(
    p_sequencial_produto numeric)
RETURNS integer LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM korvo_pcp.regra_quarteio_automatico
                              WHERE sequencial_produto = p_sequencial_produto::integer) THEN 1 ELSE 0 END
$$;

-- The slaughter destinations an order item serves: those of the sales orders of its production
-- order's items (ordem_exportacao 1), plus the domestic-market destinations ('D', ordem_exportacao 0)
-- when some item of the order has no sales order or none names a destination.
CREATE OR REPLACE FUNCTION korvo_desossa.destinos_ordem_producao(p_id_ordem_producao numeric)
RETURNS TABLE (id_destino_abate integer, ordem_exportacao integer) LANGUAGE sql STABLE AS $$
    WITH itens AS (
        SELECT i.id_ordem_venda, ov.id_destino_abate
          FROM korvo_pcp.ordem_producao op
          JOIN korvo_pcp.item_tabela_pcp i ON i.id_tabela_pcp = op.id_tabela_pcp
          LEFT JOIN korvo_ven.ordem_venda ov ON ov.id_ordem_venda = i.id_ordem_venda
         WHERE op.id_ordem_producao = p_id_ordem_producao::integer)
    SELECT DISTINCT itens.id_destino_abate, 1 FROM itens WHERE itens.id_destino_abate IS NOT NULL
    UNION
    SELECT da.id_destino_abate, 0
      FROM korvo_pec.destino_abate da
     WHERE da.tipo_destino = 'D' AND da.mercado_interno = 1
       AND (EXISTS (SELECT 1 FROM itens WHERE itens.id_ordem_venda IS NULL)
            OR NOT EXISTS (SELECT 1 FROM itens WHERE itens.id_destino_abate IS NOT NULL))
$$;

-- Siglas of the order item's destinations for which the slaughter lot is desclassified,
-- joined by ", "; null when none.
CREATE OR REPLACE FUNCTION korvo_pec.desclassifica_destino_abate(p_id_lote_abate numeric, p_id_ordem_producao numeric)
RETURNS varchar LANGUAGE sql STABLE AS $$
    SELECT string_agg(DISTINCT trim(d.sigla), ', ')
      FROM korvo_pec.lote_abate_desclassificado l
      JOIN korvo_pec.destino_abate d ON d.id_destino_abate = l.id_destino_abate
      JOIN korvo_desossa.destinos_ordem_producao(p_id_ordem_producao) o ON o.id_destino_abate = l.id_destino_abate
     WHERE l.id_lote_abate = p_id_lote_abate::integer
$$;

-- Dismantles a pallet: its boxes leave it. p_automatico = 1 when the station does it on reading.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_pallet.desmontar_pallet(p_id_pallet numeric, p_automatico numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    UPDATE korvo_pcp.lote_entrada SET id_pallet = NULL WHERE id_pallet = p_id_pallet::integer;
    UPDATE korvo_pcp.pallet SET data_desmontagem = localtimestamp(0) WHERE id_pallet = p_id_pallet::integer;
END $$;

-- Grants: the station reads all of this; only dismantling a pallet on reading writes.
GRANT USAGE ON SCHEMA korvo, korvo_pcp, korvo_pec, korvo_ven, korvo_mat, korvo_desossa,
    korvo_pcp_pkg_regra_quarteio_automatico, korvo_pcp_pkg_pallet TO korvo_user;
GRANT SELECT ON korvo_pcp.parametro_codigo_barras, korvo_pcp.item_parametro_codigo_barras, korvo_mat.almoxarifado,
    korvo_ven.parametros, korvo_pec.parametros, korvo_ven.recepcao_produto,
    korvo_ven.recepcao_item_rastreado, korvo_pcp.pallet, korvo_pcp.gancheira, korvo_pec.lote_abate, korvo_pec.idade,
    korvo_pec.registro_abate, korvo_pec.quarteio, korvo_pcp.setor_bloqueio,
    korvo_pcp.motivo_bloqueio, korvo_pcp.historico_bloqueio_lote_entrada, korvo_pcp.v_hist_bloqueio_lote_entrada,
    korvo_pec.destino_abate, korvo_ven.ordem_venda, korvo_pcp.ordem_producao_procedencia,
    korvo_pcp.ordem_producao_lote, korvo_pec.destino_abate_procedencia, korvo_pec.motivo_desclassificacao,
    korvo_pec.destino_abate_motivo, korvo_pec.historico_anomalia, korvo_pec.lote_abate_desclassificado,
    korvo_pec.camara, korvo_pec.historico_abertura_camara, korvo_pec.item_historico_abertura_camara,
    korvo_pcp.regra_quarteio_automatico TO korvo_user;
GRANT UPDATE (data_desmontagem) ON korvo_pcp.pallet TO korvo_user;
GRANT SELECT, UPDATE (id_pallet) ON korvo_pcp.lote_entrada TO korvo_user;
GRANT EXECUTE ON FUNCTION korvo_desossa.destinos_ordem_producao(numeric),
    korvo_pec.desclassifica_destino_abate(numeric, numeric),
    korvo_pcp_pkg_regra_quarteio_automatico.produto_quarteio_automatico(numeric),
    korvo_pcp_pkg_pallet.desmontar_pallet(numeric, numeric) TO korvo_user;
