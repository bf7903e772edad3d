-- Pallets and grouped lots at the station: the sales lines (a Tendal pallet holds products of a
-- line of origin 'T'), the registration of a plain pallet's labels, and the merges that replace
-- several labels of a production order or a reception by the weighed part and a remainder,
-- with the links, allocations and stock movements that go with a label.

CREATE SCHEMA IF NOT EXISTS korvo_pec_pkg_pesagem_desossa;
CREATE SCHEMA IF NOT EXISTS korvo_pcp_pkg_lote_entrada;
CREATE SCHEMA IF NOT EXISTS korvo_ven_pkg_item_recepcao_produto;
CREATE SCHEMA IF NOT EXISTS korvo_ven_pkg_item_pedido_lote;

-- Sales lines of products.
CREATE TABLE IF NOT EXISTS korvo_ven.linha (
    id_linha  integer PRIMARY KEY,
    descricao varchar(60) NOT NULL,
    origem    varchar(1)
);
ALTER TABLE korvo_ven.produto ADD COLUMN IF NOT EXISTS id_linha integer;

-- What a weighing and a consumed label keep of a pallet's registration.
ALTER TABLE korvo_pec.pesagem_desossa ADD COLUMN IF NOT EXISTS id_endereco_almoxarifado integer;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS data_cancelamento date;
ALTER TABLE korvo_pcp.lote_entrada ADD COLUMN IF NOT EXISTS usuario_cancelamento varchar(30);
CREATE INDEX IF NOT EXISTS lote_entrada_tabela_pcp ON korvo_pcp.lote_entrada (id_tabela_pcp);
CREATE INDEX IF NOT EXISTS lote_entrada_item_recepcao ON korvo_pcp.lote_entrada (id_item_recepcao_produto);

-- Receptions: company, items with their weights, box numbers and order allocation.
ALTER TABLE korvo_ven.recepcao_produto ADD COLUMN IF NOT EXISTS codigo_empresa integer;
ALTER TABLE korvo_ven.item_recepcao_produto ADD COLUMN IF NOT EXISTS peso numeric(15,3);
ALTER TABLE korvo_ven.item_recepcao_produto ADD COLUMN IF NOT EXISTS peso_bruto numeric(15,3);
ALTER TABLE korvo_ven.item_recepcao_produto ADD COLUMN IF NOT EXISTS numero_caixa varchar(30);
ALTER TABLE korvo_ven.item_recepcao_produto ADD COLUMN IF NOT EXISTS usuario varchar(30);
CREATE INDEX IF NOT EXISTS item_recepcao_produto_recepcao ON korvo_ven.item_recepcao_produto (id_recepcao_produto);
CREATE SEQUENCE IF NOT EXISTS korvo_ven.sq_item_recepcao_produto START 1000000;

-- Sales-order allocations of received items, and the allocated quantity of an order item.
CREATE TABLE IF NOT EXISTS korvo_ven.item_pedido (
    id_item_pedido      integer PRIMARY KEY,
    quantidade_alocada  numeric(15,3) NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS korvo_ven.item_pedido_lote (
    id_item_pedido_lote      integer PRIMARY KEY,
    id_item_pedido           integer NOT NULL,
    id_item_recepcao_produto integer,
    quantidade               numeric(15,3) NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS item_pedido_lote_item_recepcao ON korvo_ven.item_pedido_lote (id_item_recepcao_produto);
CREATE INDEX IF NOT EXISTS item_pedido_lote_item_pedido ON korvo_ven.item_pedido_lote (id_item_pedido);

-- Weighings whose production created a label automatically.
CREATE SEQUENCE IF NOT EXISTS korvo_pec.sq_pesagem_desossa_saida_auto;
CREATE TABLE IF NOT EXISTS korvo_pec.pesagem_desossa_saida_auto (
    id_pesagem_desossa_saida_auto integer PRIMARY KEY,
    id_pesagem_desossa            integer NOT NULL,
    id_lote_entrada               integer NOT NULL
);
CREATE INDEX IF NOT EXISTS pesagem_desossa_saida_auto_lote ON korvo_pec.pesagem_desossa_saida_auto (id_lote_entrada);

-- Stock movements of products (current account), one or more per label.
CREATE SEQUENCE IF NOT EXISTS korvo_ven.sq_conta_corrente_produto;
CREATE TABLE IF NOT EXISTS korvo_ven.conta_corrente_produto (
    id_conta_corrente_produto integer PRIMARY KEY
);
ALTER TABLE korvo_ven.conta_corrente_produto ADD COLUMN IF NOT EXISTS id_lote_entrada integer;
ALTER TABLE korvo_ven.conta_corrente_produto ADD COLUMN IF NOT EXISTS quantidade numeric(15,3);
ALTER TABLE korvo_ven.conta_corrente_produto ADD COLUMN IF NOT EXISTS quantidade2 numeric(15,3);
ALTER TABLE korvo_ven.conta_corrente_produto ADD COLUMN IF NOT EXISTS usuario varchar(30);
ALTER TABLE korvo_ven.conta_corrente_produto ADD COLUMN IF NOT EXISTS historico varchar(100);
ALTER TABLE korvo_ven.conta_corrente_produto ADD COLUMN IF NOT EXISTS peso numeric(15,3);
ALTER TABLE korvo_ven.conta_corrente_produto ADD COLUMN IF NOT EXISTS numero_caixa varchar(30);
CREATE INDEX IF NOT EXISTS conta_corrente_produto_lote ON korvo_ven.conta_corrente_produto (id_lote_entrada);

-- Box number of a new label of a production order's line: the label-number sequence as eight
-- digits, followed by the line as three when the line's company prints it.
CREATE OR REPLACE FUNCTION korvo_pcp_pkg_lote_entrada.gera_numero_caixa(p_id_linha_producao numeric)
RETURNS varchar
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT lpad(nextval('korvo_pcp.sq_numero_caixa')::text, 8, '0')
           || CASE WHEN coalesce((SELECT p.imprime_empresa
                                    FROM korvo_pcp.linha_producao l
                                    JOIN korvo_pcp.parametro_numero_etiqueta p ON p.codigo_empresa = l.codigo_empresa
                                   WHERE l.id_linha_producao = p_id_linha_producao::integer), 0) = 1
                   THEN lpad(p_id_linha_producao::integer::text, 3, '0') ELSE '' END
$$;

-- Box number of a new reception item of a company.
CREATE OR REPLACE FUNCTION korvo_ven_pkg_item_recepcao_produto.gera_numero_caixa(p_codigo_empresa numeric)
RETURNS varchar
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT lpad(nextval('korvo_pcp.sq_numero_caixa')::text, 8, '0')
$$;

-- The allocated quantity of a sales-order item, from its allocations.
CREATE OR REPLACE FUNCTION korvo_ven_pkg_item_pedido_lote.atualiza_item_pedido(p_id_item_pedido numeric)
RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    UPDATE korvo_ven.item_pedido i
       SET quantidade_alocada = coalesce((SELECT sum(a.quantidade) FROM korvo_ven.item_pedido_lote a
                                           WHERE a.id_item_pedido = i.id_item_pedido), 0)
     WHERE i.id_item_pedido = p_id_item_pedido::integer
$$;

-- Registers the labels of a plain pallet: one deboning weighing per label in stock that no
-- weighing consumed yet, for the order item of the production order with the label's product,
-- and the label consumed. The labels are locked first (so two stations never consume one
-- twice) and then written in one statement each, numbered after the order item's last piece.
CREATE OR REPLACE FUNCTION korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(
    p_id_pallet numeric, p_id_tabela_pcp numeric, p_id_tipificacao_gado numeric, p_id_especie_gado numeric,
    p_id_qualidade_carcaca numeric, p_id_endereco numeric, p_nome_terminal varchar, p_tara numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_usuario varchar(30) := upper(btrim(session_user::text));
    v_sem_ordem varchar;
BEGIN
    PERFORM 1 FROM korvo_pcp.lote_entrada l
     WHERE l.id_pallet = p_id_pallet::integer AND coalesce(l.cancelado, 0) = 0 AND coalesce(l.expedido, 0) = 0
     ORDER BY l.id_lote_entrada
       FOR UPDATE;
    CREATE TEMP TABLE IF NOT EXISTS pallet_registro (
        id_lote_entrada integer, numero_caixa varchar(30), sequencial_produto integer, peso numeric,
        id_ordem_producao integer) ON COMMIT DROP;
    TRUNCATE pallet_registro;
    INSERT INTO pallet_registro
    SELECT l.id_lote_entrada, l.numero_caixa, l.sequencial_produto, l.peso,
           (SELECT min(o.id_ordem_producao) FROM korvo_pcp.ordem_producao o
             WHERE o.id_tabela_pcp = p_id_tabela_pcp::integer AND o.sequencial_produto = l.sequencial_produto)
      FROM korvo_pcp.lote_entrada l
     WHERE l.id_pallet = p_id_pallet::integer AND coalesce(l.cancelado, 0) = 0 AND coalesce(l.expedido, 0) = 0
       AND NOT EXISTS (SELECT 1 FROM korvo_pec.pesagem_desossa d WHERE d.id_lote_entrada = l.id_lote_entrada);
    SELECT r.numero_caixa INTO v_sem_ordem FROM pallet_registro r WHERE r.id_ordem_producao IS NULL
     ORDER BY r.id_lote_entrada LIMIT 1;
    IF v_sem_ordem IS NOT NULL THEN
        RAISE EXCEPTION 'O Produto da Etiqueta % não é Matéria-Prima da O.P. %!', v_sem_ordem, p_id_tabela_pcp::integer;
    END IF;
    INSERT INTO korvo_pec.pesagem_desossa (
        id_pesagem_desossa, id_ordem_producao, peso, numero, data_movimento, sequencial_produto,
        id_tipificacao_gado, id_especie_gado, id_qualidade_carcaca, id_endereco_almoxarifado, nome_terminal,
        tara_carretilha, id_lote_entrada, usuario, forma_entrada, etiqueta_rastreabilidade)
    SELECT nextval('korvo_pec.sq_pesagem_desossa'), n.id_ordem_producao, n.peso, n.numero, current_date,
           n.sequencial_produto, p_id_tipificacao_gado::integer, p_id_especie_gado::integer,
           p_id_qualidade_carcaca::integer, p_id_endereco::integer, p_nome_terminal, coalesce(p_tara, 0),
           n.id_lote_entrada, v_usuario, 'L', n.numero_caixa
      FROM (SELECT r.*,
                   u.ultimo + row_number() OVER (PARTITION BY r.id_ordem_producao ORDER BY r.id_lote_entrada) numero
              FROM pallet_registro r
              JOIN (SELECT o.id_ordem_producao,
                           coalesce((SELECT max(d.numero) FROM korvo_pec.pesagem_desossa d
                                      WHERE d.id_ordem_producao = o.id_ordem_producao), 0) ultimo
                      FROM (SELECT DISTINCT id_ordem_producao FROM pallet_registro) o) u
                ON u.id_ordem_producao = r.id_ordem_producao) n
     ORDER BY n.id_lote_entrada;
    UPDATE korvo_pcp.lote_entrada l
       SET cancelado = 1, data_cancelamento = current_date, usuario_cancelamento = v_usuario
      FROM pallet_registro r
     WHERE l.id_lote_entrada = r.id_lote_entrada;
    DROP TABLE pallet_registro;
END $$;

-- The listed labels, locked; every one must still be in stock (another station may have
-- consumed or merged one meanwhile), and the weighed part must lie within their total.
CREATE OR REPLACE FUNCTION korvo_desossa.travar_etiquetas_mescla(p_ids integer[], p_novo_peso numeric)
RETURNS numeric
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_encontradas integer;
    v_total numeric;
BEGIN
    SELECT count(*), sum(x.peso) INTO v_encontradas, v_total
      FROM (SELECT l.peso FROM korvo_pcp.lote_entrada l
             WHERE l.id_lote_entrada = ANY (p_ids)
               AND coalesce(l.cancelado, 0) = 0 AND coalesce(l.expedido, 0) = 0
               FOR UPDATE OF l) x;
    IF v_encontradas <> cardinality(p_ids) THEN
        RAISE EXCEPTION 'Etiqueta(s) do lote já consumida(s) ou alterada(s) por outra estação! Leia o código novamente.';
    END IF;
    IF p_novo_peso IS NULL OR p_novo_peso <= 0 OR p_novo_peso > v_total THEN
        RAISE EXCEPTION 'Peso % fora do total das etiquetas agrupadas (%)!', p_novo_peso, v_total;
    END IF;
    RETURN v_total;
END $$;

-- Copies the current-account row of a label for a new label of that weight and box number.
CREATE OR REPLACE FUNCTION korvo_desossa.copiar_conta_corrente(p_conta korvo_ven.conta_corrente_produto,
    p_id_lote_entrada integer, p_peso numeric, p_numero_caixa varchar)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_conta korvo_ven.conta_corrente_produto := p_conta;
BEGIN
    IF p_conta.id_conta_corrente_produto IS NULL THEN
        RETURN;
    END IF;
    v_conta.id_conta_corrente_produto := nextval('korvo_ven.sq_conta_corrente_produto');
    v_conta.quantidade := p_peso;
    v_conta.peso := p_peso;
    v_conta.quantidade2 := 1;
    v_conta.numero_caixa := p_numero_caixa;
    v_conta.usuario := upper(btrim(session_user::text));
    v_conta.historico := p_numero_caixa;
    v_conta.id_lote_entrada := p_id_lote_entrada;
    INSERT INTO korvo_ven.conta_corrente_produto SELECT (v_conta).*;
END $$;

-- Merge of production-order labels: the listed labels are replaced by a new label of the
-- weighed weight (id p_id_novo) and, when weight remains, a second one with the rest; each new
-- label copies the newest listed one, takes over its weighing links and its current-account row.
CREATE OR REPLACE FUNCTION korvo_desossa.mesclar_lote_entrada(p_ids integer[], p_id_novo numeric, p_novo_peso numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_total numeric;
    v_modelo korvo_pcp.lote_entrada;
    v_novo korvo_pcp.lote_entrada;
    v_linha integer;
    v_conta korvo_ven.conta_corrente_produto;
    v_pesagens integer[];
    v_pesagem integer;
    v_restante numeric;
    v_peso numeric;
    v_n integer := 0;
BEGIN
    IF cardinality(p_ids) IS NULL OR cardinality(p_ids) = 0 THEN
        RETURN;
    END IF;
    v_total := korvo_desossa.travar_etiquetas_mescla(p_ids, p_novo_peso);
    SELECT l.* INTO v_modelo FROM korvo_pcp.lote_entrada l
     WHERE l.id_lote_entrada = ANY (p_ids) ORDER BY l.id_lote_entrada DESC LIMIT 1;
    SELECT t.id_linha_producao INTO v_linha FROM korvo_pcp.tabela_pcp t WHERE t.id_tabela_pcp = v_modelo.id_tabela_pcp;
    SELECT c.* INTO v_conta FROM korvo_ven.conta_corrente_produto c
     WHERE c.id_lote_entrada = v_modelo.id_lote_entrada ORDER BY c.id_conta_corrente_produto LIMIT 1;
    SELECT array_agg(s.id_pesagem_desossa ORDER BY s.id_lote_entrada DESC, s.id_pesagem_desossa_saida_auto)
      INTO v_pesagens FROM korvo_pec.pesagem_desossa_saida_auto s WHERE s.id_lote_entrada = ANY (p_ids);
    DELETE FROM korvo_pec.pesagem_desossa_saida_auto WHERE id_lote_entrada = ANY (p_ids);
    DELETE FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = ANY (p_ids);

    v_restante := v_total;
    WHILE v_restante > 0 LOOP
        v_n := v_n + 1;
        v_peso := CASE WHEN v_n = 1 THEN p_novo_peso ELSE v_restante END;
        v_novo := v_modelo;
        v_novo.id_lote_entrada := CASE WHEN v_n = 1 THEN p_id_novo::integer ELSE nextval('korvo_pcp.sq_lote_entrada') END;
        v_novo.numero_caixa := korvo_pcp_pkg_lote_entrada.gera_numero_caixa(v_linha);
        v_novo.peso := v_peso;
        v_novo.quantidade := 1;
        v_novo.usuario_criacao := upper(btrim(session_user::text));
        INSERT INTO korvo_pcp.lote_entrada SELECT (v_novo).*;
        v_pesagem := coalesce(v_pesagens[v_n], v_pesagens[cardinality(v_pesagens)]);
        IF v_pesagem IS NOT NULL THEN
            INSERT INTO korvo_pec.pesagem_desossa_saida_auto (id_pesagem_desossa_saida_auto, id_pesagem_desossa,
                                                              id_lote_entrada)
            VALUES (nextval('korvo_pec.sq_pesagem_desossa_saida_auto'), v_pesagem, v_novo.id_lote_entrada);
        END IF;
        PERFORM korvo_desossa.copiar_conta_corrente(v_conta, v_novo.id_lote_entrada, v_peso, v_novo.numero_caixa);
        v_restante := v_restante - v_peso;
    END LOOP;
END $$;

-- Merge of reception labels: the same on reception items. The listed labels' items are
-- deleted (an export reception's item first loses its sales-order allocation), new items of the
-- weighed weight (id p_id_novo) and of the rest copy the last item read, and each new item gets
-- its label in stock, a copy of the newest listed label.
CREATE OR REPLACE FUNCTION korvo_desossa.mesclar_item_recepcao(p_ids integer[], p_id_novo numeric, p_novo_peso numeric)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_total numeric;
    v_modelo korvo_pcp.lote_entrada;
    v_novo korvo_pcp.lote_entrada;
    v_conta korvo_ven.conta_corrente_produto;
    v_item korvo_ven.item_recepcao_produto;
    v_novo_item korvo_ven.item_recepcao_produto;
    v_lote record;
    v_alocacao record;
    v_empresa integer;
    v_restante numeric;
    v_peso numeric;
    v_n integer := 0;
BEGIN
    IF cardinality(p_ids) IS NULL OR cardinality(p_ids) = 0 THEN
        RETURN;
    END IF;
    v_total := korvo_desossa.travar_etiquetas_mescla(p_ids, p_novo_peso);
    SELECT l.* INTO v_modelo FROM korvo_pcp.lote_entrada l
     WHERE l.id_lote_entrada = ANY (p_ids) ORDER BY l.id_lote_entrada DESC LIMIT 1;
    SELECT c.* INTO v_conta FROM korvo_ven.conta_corrente_produto c
     WHERE c.id_lote_entrada = v_modelo.id_lote_entrada ORDER BY c.id_conta_corrente_produto LIMIT 1;
    FOR v_lote IN
        SELECT l.id_lote_entrada, l.id_item_recepcao_produto FROM korvo_pcp.lote_entrada l
         WHERE l.id_lote_entrada = ANY (p_ids) ORDER BY l.id_lote_entrada DESC
    LOOP
        SELECT i.* INTO v_item FROM korvo_ven.item_recepcao_produto i
         WHERE i.id_item_recepcao_produto = v_lote.id_item_recepcao_produto FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION 'Item de recepção da etiqueta % não encontrado!', v_lote.id_lote_entrada;
        END IF;
        IF (SELECT r.tipo_recepcao FROM korvo_ven.recepcao_produto r
             WHERE r.id_recepcao_produto = v_item.id_recepcao_produto) = 'X' THEN
            FOR v_alocacao IN
                DELETE FROM korvo_ven.item_pedido_lote a WHERE a.id_item_recepcao_produto = v_item.id_item_recepcao_produto
                RETURNING a.id_item_pedido
            LOOP
                PERFORM korvo_ven_pkg_item_pedido_lote.atualiza_item_pedido(v_alocacao.id_item_pedido);
            END LOOP;
        END IF;
        DELETE FROM korvo_pcp.lote_entrada WHERE id_lote_entrada = v_lote.id_lote_entrada;
        DELETE FROM korvo_ven.item_recepcao_produto WHERE id_item_recepcao_produto = v_item.id_item_recepcao_produto;
    END LOOP;
    SELECT r.codigo_empresa INTO v_empresa FROM korvo_ven.recepcao_produto r
     WHERE r.id_recepcao_produto = v_item.id_recepcao_produto;

    v_restante := v_total;
    WHILE v_restante > 0 LOOP
        v_n := v_n + 1;
        v_peso := CASE WHEN v_n = 1 THEN p_novo_peso ELSE v_restante END;
        v_novo_item := v_item;
        v_novo_item.id_item_recepcao_produto :=
            CASE WHEN v_n = 1 THEN p_id_novo::integer ELSE nextval('korvo_ven.sq_item_recepcao_produto') END;
        v_novo_item.numero_caixa := korvo_ven_pkg_item_recepcao_produto.gera_numero_caixa(v_empresa);
        v_novo_item.peso := v_peso;
        v_novo_item.peso_bruto := v_peso;
        v_novo_item.usuario := upper(btrim(session_user::text));
        INSERT INTO korvo_ven.item_recepcao_produto SELECT (v_novo_item).*;
        -- The new item's label in stock.
        v_novo := v_modelo;
        v_novo.id_lote_entrada := nextval('korvo_pcp.sq_lote_entrada');
        v_novo.id_item_recepcao_produto := v_novo_item.id_item_recepcao_produto;
        v_novo.numero_caixa := v_novo_item.numero_caixa;
        v_novo.peso := v_peso;
        v_novo.quantidade := 1;
        v_novo.usuario_criacao := v_novo_item.usuario;
        INSERT INTO korvo_pcp.lote_entrada SELECT (v_novo).*;
        PERFORM korvo_desossa.copiar_conta_corrente(v_conta, v_novo.id_lote_entrada, v_peso, v_novo.numero_caixa);
        v_restante := v_restante - v_peso;
    END LOOP;
END $$;

-- Rights of the plant role: the station reads the lines, draws the new ids and calls the
-- functions; every write of a pallet or a merge goes through them.
REVOKE ALL ON FUNCTION korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(numeric, numeric, numeric, numeric,
    numeric, numeric, varchar, numeric) FROM PUBLIC;
REVOKE ALL ON FUNCTION korvo_desossa.travar_etiquetas_mescla(integer[], numeric) FROM PUBLIC;
REVOKE ALL ON FUNCTION korvo_desossa.copiar_conta_corrente(korvo_ven.conta_corrente_produto, integer, numeric, varchar)
    FROM PUBLIC;
REVOKE ALL ON FUNCTION korvo_desossa.mesclar_lote_entrada(integer[], numeric, numeric) FROM PUBLIC;
REVOKE ALL ON FUNCTION korvo_desossa.mesclar_item_recepcao(integer[], numeric, numeric) FROM PUBLIC;
REVOKE ALL ON FUNCTION korvo_pcp_pkg_lote_entrada.gera_numero_caixa(numeric) FROM PUBLIC;
REVOKE ALL ON FUNCTION korvo_ven_pkg_item_recepcao_produto.gera_numero_caixa(numeric) FROM PUBLIC;
REVOKE ALL ON FUNCTION korvo_ven_pkg_item_pedido_lote.atualiza_item_pedido(numeric) FROM PUBLIC;
GRANT USAGE ON SCHEMA korvo_desossa, korvo_pec_pkg_pesagem_desossa, korvo_ven TO korvo_user;
GRANT SELECT ON korvo_ven.linha, korvo_ven.item_recepcao_produto TO korvo_user;
GRANT USAGE ON SEQUENCE korvo_pcp.sq_lote_entrada, korvo_ven.sq_item_recepcao_produto TO korvo_user;
GRANT EXECUTE ON FUNCTION korvo_pec_pkg_pesagem_desossa.incluir_registros_pallet(numeric, numeric, numeric, numeric,
    numeric, numeric, varchar, numeric),
    korvo_desossa.mesclar_lote_entrada(integer[], numeric, numeric),
    korvo_desossa.mesclar_item_recepcao(integer[], numeric, numeric) TO korvo_user;
