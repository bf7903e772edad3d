-- Weighing station: tares of products and industrial containers, product families and
-- their raw materials, lot parameters, compositions and technical sheets (the product list
-- of an order), receptions, and the weighing columns that the totals and the weighings grid
-- read. Tables that other station areas may also define are created with their key only
-- and get their columns with ADD COLUMN IF NOT EXISTS.

-- Products: tares, average weight, classification, material.
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS codigo_material integer;
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS tara_carretilha numeric(15,3);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS tara_gancheira numeric(15,3);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS tara_balancim numeric(15,3);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS tara_vara numeric(15,3);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS utiliza_recipiente_industrial integer DEFAULT 0;
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS peso_bruto numeric(15,3);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS tipo_classificacao varchar(3);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS apuracao_quantidade_expedida integer DEFAULT 0;
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS romaneio_composicao integer DEFAULT 0;
CREATE INDEX IF NOT EXISTS produto_codigo ON korvo_ven.produto (codigo_produto);

-- Industrial containers weighed with the product (their weight is a tare).
CREATE TABLE IF NOT EXISTS korvo_pcp.recipiente_industrial (
    id_recipiente_industrial integer PRIMARY KEY
);
ALTER TABLE korvo_pcp.recipiente_industrial ADD COLUMN IF NOT EXISTS codigo varchar(20);
ALTER TABLE korvo_pcp.recipiente_industrial ADD COLUMN IF NOT EXISTS descricao varchar(60);
ALTER TABLE korvo_pcp.recipiente_industrial ADD COLUMN IF NOT EXISTS peso numeric(15,3) DEFAULT 0;

-- Production parameters: fixed tares, hook-rack pieces, minimum weight, raw-material rule.
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS tara_fixa_desossa integer DEFAULT 0;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS tara_carretilha numeric(15,3);
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS tara_gancheira numeric(15,3);
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS pecas_maxima_gancheira integer;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS limite_peso_minimo numeric(15,3);
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS exige_produto_materia_prima_op integer DEFAULT 0;

-- Lot parameters, with the users and species they are allowed for and the families they
-- belong to.
ALTER TABLE korvo_pcp.parametro_lote ADD COLUMN IF NOT EXISTS codigo_empresa integer;
ALTER TABLE korvo_pcp.parametro_lote ADD COLUMN IF NOT EXISTS origem varchar(1);
ALTER TABLE korvo_pcp.parametro_lote ADD COLUMN IF NOT EXISTS operacao varchar(1);

CREATE TABLE IF NOT EXISTS korvo_pcp.parametro_lote_usuario (
    id_parametro_lote integer NOT NULL,
    usuario           varchar(30) NOT NULL
);
CREATE TABLE IF NOT EXISTS korvo_pcp.parametro_lote_especie (
    id_parametro_lote integer NOT NULL,
    id_especie_gado   integer NOT NULL
);
CREATE TABLE IF NOT EXISTS korvo_pcp.familia_lote (
    id_familia        integer NOT NULL,
    id_parametro_lote integer NOT NULL
);
CREATE INDEX IF NOT EXISTS familia_lote_familia ON korvo_pcp.familia_lote (id_familia);

-- Raw materials (materials) of a product family.
CREATE TABLE IF NOT EXISTS korvo_pcp.familia_materia_prima (
    id_familia      integer NOT NULL,
    codigo_material integer NOT NULL,
    PRIMARY KEY (id_familia, codigo_material)
);

-- Components of a product.
CREATE TABLE IF NOT EXISTS korvo_ven.composicao (
    sequencial_produto             integer NOT NULL,
    sequencial_produto_componente  integer NOT NULL,
    quantidade                     numeric(15,3),
    PRIMARY KEY (sequencial_produto, sequencial_produto_componente)
);

-- Technical sheets: the materials a product is made of, and the materials that may stand in
-- for an item changed in production (ALTERACAO_PRODUCAO = 1).
CREATE TABLE IF NOT EXISTS korvo_pcp.ficha_tecnica (
    id_ficha_tecnica   integer PRIMARY KEY,
    sequencial_produto integer NOT NULL
);
CREATE TABLE IF NOT EXISTS korvo_pcp.ficha_tecnica_item (
    id_ficha_tecnica_item integer PRIMARY KEY,
    id_ficha_tecnica      integer NOT NULL,
    codigo_material       integer NOT NULL,
    alteracao_producao    integer DEFAULT 0
);
CREATE TABLE IF NOT EXISTS korvo_pcp.ficha_tecnica_item_sub (
    id_ficha_tecnica_item integer NOT NULL,
    codigo_material       integer NOT NULL,
    PRIMARY KEY (id_ficha_tecnica_item, codigo_material)
);

-- Products planned in an order.
ALTER TABLE korvo_pcp.item_tabela_pcp ADD COLUMN IF NOT EXISTS sequencial_produto integer;

-- Order items received from a reception (tracked raw material).
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS id_recepcao_produto integer;
ALTER TABLE korvo_pcp.ordem_producao ADD COLUMN IF NOT EXISTS id_recepcao_item_rastreado integer;

-- Reception items: the lots of a reception.
CREATE TABLE IF NOT EXISTS korvo_ven.item_recepcao_produto (
    id_item_recepcao_produto integer PRIMARY KEY
);
ALTER TABLE korvo_ven.item_recepcao_produto ADD COLUMN IF NOT EXISTS id_recepcao_produto integer;
ALTER TABLE korvo_ven.item_recepcao_produto ADD COLUMN IF NOT EXISTS sequencial_produto integer;

-- Entry lots: the order or reception item they come from, and the reception item traced.
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_tabela_pcp integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_item_recepcao_produto integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS id_rastreio_origem integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS cancelado integer DEFAULT 0;
CREATE INDEX IF NOT EXISTS lote_entrada_rastreio ON korvo_pcp.lote_entrada (id_rastreio_origem);

-- Weighings: piece number and the columns of the station's weighings grid.
CREATE TABLE IF NOT EXISTS korvo_pec.tipificacao_gado (
    id_tipificacao_gado integer PRIMARY KEY
);
ALTER TABLE korvo_pec.tipificacao_gado ADD COLUMN IF NOT EXISTS sigla varchar(10);
ALTER TABLE korvo_pec.tipificacao_gado ADD COLUMN IF NOT EXISTS descricao varchar(60);

ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS numero integer;
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS id_tipificacao_gado integer;
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS usuario varchar(30);
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS forma_entrada varchar(1);
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS etiqueta_rastreabilidade varchar(30);
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS id_parametro_lote integer;
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS id_recipiente_industrial integer;
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS peso_recipiente numeric(15,3);
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS qtde_vara integer;
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS tara_total_vara numeric(15,3);
CREATE INDEX IF NOT EXISTS pesagem_desossa_lote_entrada ON korvo_pec.pesagem_desossa (id_lote_entrada);

-- Rights of the plant role: the station reads these tables and marks an order item as in
-- production (SITUACAO only).
GRANT USAGE ON SCHEMA korvo_pcp, korvo_pec, korvo_ven TO korvo_user;
GRANT SELECT ON korvo_pcp.recipiente_industrial, korvo_pcp.parametro_lote_usuario, korvo_pcp.parametro_lote_especie,
                korvo_pcp.familia_lote, korvo_pcp.familia_materia_prima, korvo_ven.composicao,
                korvo_pcp.ficha_tecnica, korvo_pcp.ficha_tecnica_item, korvo_pcp.ficha_tecnica_item_sub,
                korvo_ven.item_recepcao_produto, korvo_pec.tipificacao_gado
   TO korvo_user;
GRANT SELECT ON korvo_ven.produto, korvo_pcp.parametros, korvo_pcp.parametro_lote, korvo_pcp.item_tabela_pcp,
                korvo_pcp.ordem_producao, korvo_pcp.tabela_pcp, korvo_pcp.linha_producao, korvo_pcp.lote_entrada,
                korvo_pec.pesagem_desossa, korvo_pec.especie_gado, korvo_pec.qualidade_carcaca
   TO korvo_user;
GRANT UPDATE (situacao) ON korvo_pcp.ordem_producao TO korvo_user;
