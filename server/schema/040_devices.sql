-- Weighing devices: scale models, the workstation's scale parameters and its scale items.

CREATE TABLE IF NOT EXISTS korvo_pcp.balanca (
    id_balanca numeric PRIMARY KEY
);
ALTER TABLE korvo_pcp.balanca ADD COLUMN IF NOT EXISTS nome_modelo_balanca varchar(60);
ALTER TABLE korvo_pcp.balanca ADD COLUMN IF NOT EXISTS rotina varchar(1);
ALTER TABLE korvo_pcp.balanca ADD COLUMN IF NOT EXISTS forma_envio_peso integer;
ALTER TABLE korvo_pcp.balanca ADD COLUMN IF NOT EXISTS posicao_inicio_seq_pesagem integer;
ALTER TABLE korvo_pcp.balanca ADD COLUMN IF NOT EXISTS tamanho_seq_pesagem integer;

-- One row per company and workstation name. The scale settings here are the defaults of
-- the station's items (an item column that is not null wins).
CREATE TABLE IF NOT EXISTS korvo_pcp.parametro_balanca (
    id_parametro_balanca numeric PRIMARY KEY
);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS codigo_empresa integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS estacao varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS nome_alias varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS balanca varchar(60);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS armazena_buffer integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS porta varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS sleep integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS caracter_estab varchar(10);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS caracter_zerada varchar(10);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS mascara_string_peso varchar(60);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS utiliza_estabilizacao_balanca integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS utiliza_estabilizacao_balancao integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS tamanho_string integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS numero_decimais integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS inicio_string integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS fim_string integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS posicoes_peso integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS posicoes_estab integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS quantidade_verificacao_peso integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS variacao_verificacao_peso numeric;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_segundos integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_dados integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_parada numeric;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS paridade varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS controle_fluxo varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS intervalo_peso integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS porta_leitor varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS tipo_leitor varchar(1);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS string_inicio_leitor varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS string_fim_leitor varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_segundos_leitor integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_dados_leitor integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_parada_leitor numeric;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS paridade_leitor varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS controle_fluxo_leitor varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS enviar_feedback_leitor_serial integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS ativa_leitor_2 integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS porta_leitor_2 varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS tipo_leitor_2 varchar(1);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS string_inicio_leitor_2 varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS string_fim_leitor_2 varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_segundos_leitor_2 integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_dados_leitor_2 integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_parada_leitor_2 numeric;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS paridade_leitor_2 varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS controle_fluxo_leitor_2 varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS env_feedback_leitor_serial_2 integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS porta_leitor_ph varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS tipo_leitor_ph varchar(1);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_segundos_leitor_ph integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_dados_leitor_ph integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS bits_parada_leitor_ph numeric;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS paridade_leitor_ph varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS controle_fluxo_leitor_ph varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS utiliza_leitor_ph integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS string_inicio_leitor_ph varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS string_fim_leitor_ph varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS tamanho_medicao_ph integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS posicao_inicio_medicao_ph integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS numero_decimais_medicao_ph integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS usa_spool_impressao_etiqueta integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS terminal_sem_porta_serial integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS utiliza_rfid integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_confirmacao_auto integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_carc_ini_str varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_carc_fim_str varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_porta varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_bits_segundos integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_bits_dados integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_bits_parada numeric;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_paridade varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_controle_fluxo varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_inicio_toucinho integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_tamanho_toucinho integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_inicio_lombo integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_tamanho_lombo integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_inicio_pcm integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS equip_clas_tamanho_pcm integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS trocar_prod_balanca_zerada integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS porta_impressora_1 varchar(200);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS porta_impressora_2 varchar(200);
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS terminal_dif integer;
ALTER TABLE korvo_pcp.parametro_balanca ADD COLUMN IF NOT EXISTS resolucao_impressora_zebra varchar(1);

CREATE UNIQUE INDEX IF NOT EXISTS parametro_balanca_estacao ON korvo_pcp.parametro_balanca (codigo_empresa, estacao);

CREATE TABLE IF NOT EXISTS korvo_pcp.parametro_balanca_item (
    id_parametro_balanca_item numeric PRIMARY KEY
);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS id_parametro_balanca numeric;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS id_balanca numeric;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS padrao integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS descricao_balanca varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS comunicacao varchar(1);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS porta varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS ip varchar(100);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS ip_porta integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS detectar_porta_serial integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS armazena_buffer integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS sleep integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS caracter_estab varchar(10);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS caracter_zerada varchar(10);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS mascara_string_peso varchar(60);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS utiliza_estabilizacao_balanca integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS tamanho_buffer integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS tamanho_string integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS numero_decimais integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS inicio_string integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS fim_string integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS posicoes_peso integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS posicoes_estab integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS quantidade_verificacao_peso integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS variacao_verificacao_peso numeric;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS bits_segundos integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS bits_dados integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS bits_parada numeric;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS paridade varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS controle_fluxo varchar(20);
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS intervalo_peso integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS forma_envio_peso integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS posicao_inicio_seq_pesagem integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS tamanho_seq_pesagem integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS comando_leitura_balanca integer;
ALTER TABLE korvo_pcp.parametro_balanca_item ADD COLUMN IF NOT EXISTS protocolo_captura_peso integer;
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
