-- Demo devices of the demo workstation (the setting desossa.demo_station, given by the demo
-- script; 'DEMO' without it), company 1, with their pseudo-terminals in the folder named by the
-- psql variable demo_dir (the demo cluster's folder, where the demo script starts the simulators):
--  * scale "Balança Serial": generic frames on the pseudo-terminal DIR/balanca
--      desossa-scale-sim --pty --link DIR/balanca --format generic
--  * scale "Balança TCP": generic frames from 127.0.0.1:4001
--      desossa-scale-sim --tcp 4001 --format generic
--  * serial barcode reader on DIR/leitor, codes ended by CR LF
--      desossa-reader-sim --link DIR/leitor
SET desossa.demo_dir = :'demo_dir';
DO $$
DECLARE
    v_estacao text := upper(coalesce(nullif(current_setting('desossa.demo_station', true), ''), 'DEMO'));
    v_balanca text := current_setting('desossa.demo_dir') || '/balanca';
    v_leitor text := current_setting('desossa.demo_dir') || '/leitor';
BEGIN
    INSERT INTO korvo_pcp.balanca (id_balanca, nome_modelo_balanca, rotina) VALUES
        (1, 'GENÉRICA', 'G'), (2, 'TOLEDO', 'F'), (3, 'LIDER', 'F'), (4, 'DIGITRON', 'F')
    ON CONFLICT (id_balanca) DO NOTHING;

    INSERT INTO korvo_pcp.parametro_balanca (
        id_parametro_balanca, codigo_empresa, estacao, nome_alias, balanca, porta, sleep,
        caracter_estab, utiliza_estabilizacao_balanca, quantidade_verificacao_peso, tamanho_string,
        numero_decimais, inicio_string, fim_string, posicoes_peso, posicoes_estab,
        bits_segundos, bits_dados, bits_parada, paridade, controle_fluxo,
        porta_leitor, tipo_leitor, string_inicio_leitor, string_fim_leitor,
        bits_segundos_leitor, bits_dados_leitor, bits_parada_leitor, paridade_leitor, controle_fluxo_leitor,
        terminal_sem_porta_serial, resolucao_impressora_zebra)
    VALUES (
        1, 1, v_estacao, 'Estação de demonstração', 'GENÉRICA', v_balanca, 0,
        'E', 1, 2, 7,
        3, 2, 10, 2, 9,
        9600, 8, 1, 'NENHUM', 'NENHUM',
        v_leitor, 'S', '', chr(13) || chr(10),
        9600, 8, 1, 'NENHUM', 'NENHUM',
        0, '1')
    ON CONFLICT (id_parametro_balanca) DO NOTHING;

    INSERT INTO korvo_pcp.parametro_balanca_item (
        id_parametro_balanca_item, id_parametro_balanca, id_balanca, padrao, descricao_balanca,
        comunicacao, porta, ip, ip_porta, detectar_porta_serial)
    VALUES
        (1, 1, 1, 1, 'Balança Serial', 'S', v_balanca, null, null, 0),
        (2, 1, 1, 0, 'Balança TCP', 'I', null, '127.0.0.1', 4001, 0)
    ON CONFLICT (id_parametro_balanca_item) DO NOTHING;
END $$;
