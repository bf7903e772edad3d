-- Weighing devices: scale models, the workstation's scale parameters and its scale items.

-- One row per company and workstation name. The scale settings here are the defaults of
-- the station's items (an item column that is not null wins).

CREATE UNIQUE INDEX IF NOT EXISTS parametro_balanca_estacao ON korvo_pcp.parametro_balanca (codigo_empresa, estacao);

CREATE INDEX IF NOT EXISTS parametro_balanca_item_pai ON korvo_pcp.parametro_balanca_item (id_parametro_balanca);

CREATE SCHEMA IF NOT EXISTS korvo_pcp_pkg_parametro_balanca_item;

-- Stores the serial port found by the workstation's port search for a scale item.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_parametro_balanca_item.setar_porta_serial_balanca(
    p_id_parametro_balanca_item numeric, p_porta text) RETURNS void
LANGUAGE plpgsql AS $$
BEGIN
    UPDATE korvo_pcp.parametro_balanca_item
       SET porta = p_porta
     WHERE id_parametro_balanca_item = p_id_parametro_balanca_item;
END $$;

-- Rights of the scale configuration: read, except the port a port search stores.
GRANT USAGE ON SCHEMA korvo_pcp_pkg_parametro_balanca_item TO korvo_user;
GRANT SELECT ON korvo_pcp.parametro_balanca, korvo_pcp.parametro_balanca_item, korvo_pcp.balanca TO korvo_user;
GRANT UPDATE (porta) ON korvo_pcp.parametro_balanca_item TO korvo_user;
