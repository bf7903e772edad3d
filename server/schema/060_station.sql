-- Weighing station: what its opening reads besides the tables of the other areas: operators'
-- weighing rights, storage addresses, the station's production parameters and the materials of
-- a reception.

-- Operators (staff): the weighing rights of a database user.
CREATE TABLE IF NOT EXISTS korvo_rh.funcionario (
    username                       varchar(30) PRIMARY KEY,
    nome                           varchar(100),
    permite_pesagem_desossa_manual integer DEFAULT 0,
    permitir_pesagem_desossa_aut   integer DEFAULT 0,
    pesagem_desossa_manual         integer DEFAULT 0,
    pesagem_desossa_leitor         integer DEFAULT 0
);

-- Storage addresses of a warehouse.
CREATE TABLE IF NOT EXISTS korvo_mat.endereco_almoxarifado (
    id_endereco_almoxarifado integer PRIMARY KEY,
    codigo_almoxarifado      integer NOT NULL,
    busca                    varchar(60) NOT NULL
);
CREATE INDEX IF NOT EXISTS endereco_almoxarifado_almoxarifado
    ON korvo_mat.endereco_almoxarifado (codigo_almoxarifado, busca);

-- Materials received in a reception (a product counts as received when its material is).
CREATE TABLE IF NOT EXISTS korvo_ven.item_recepcao_material (
    id_recepcao_produto integer NOT NULL,
    codigo_material     integer NOT NULL,
    PRIMARY KEY (id_recepcao_produto, codigo_material)
);

-- Settings of the opening.
ALTER TABLE korvo.config_korvo ADD COLUMN IF NOT EXISTS imprimir_etq_quarteio integer;
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS hora_inicio_dia varchar(5);
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS limite_peso_maximo numeric(15,3);
ALTER TABLE korvo_pcp.parametros ADD COLUMN IF NOT EXISTS tipo_mov_quarteio_entrada integer;
CREATE INDEX IF NOT EXISTS ordem_producao_data ON korvo_pcp.ordem_producao (data, id_tabela_pcp);

-- Rights of the plant role: the station reads all of this.
GRANT SELECT ON korvo_rh.funcionario, korvo_mat.endereco_almoxarifado,
    korvo_ven.item_recepcao_material TO korvo_user;
