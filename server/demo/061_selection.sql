-- Demo data of product, lot and order selection and of the totals: the demo products' materials,
-- average weights and tares (ribs are weighed in an industrial container with rods), the
-- containers, the raw materials of the two families and the lots of each family, and piece
-- numbers for the demo weighings, so that the station shows the real totals of the orders.
UPDATE korvo_ven.produto p
   SET codigo_material = v.material, peso_bruto = v.peso_bruto, tara_carretilha = v.carretilha,
       tara_gancheira = v.gancheira, tara_balancim = v.balancim, tara_vara = v.vara,
       utiliza_recipiente_industrial = v.recipiente, tipo_classificacao = v.classificacao
  FROM (VALUES (1001, 101, 24.0, 2.8, 1.5, 0.6, NULL, 0, 'CSO'),
               (1002, 102, 18.5, 2.8, 0.0, 0.0, NULL, 0, 'CSO'),
               (1003, 103, 30.0, NULL, NULL, NULL, 0.35, 1, 'CCO'),
               (2001, 201, 12.5, NULL, NULL, NULL, NULL, 0, 'CSO'))
       AS v(seq, material, peso_bruto, carretilha, gancheira, balancim, vara, recipiente, classificacao)
 WHERE p.sequencial_produto = v.seq AND p.codigo_material IS NULL;

INSERT INTO korvo_pcp.recipiente_industrial (id_recipiente_industrial, codigo, descricao, peso)
VALUES (1, 'CAR01', 'CARRINHO INOX', 12.0), (2, 'CX60', 'CAIXA PLÁSTICA 60 L', 2.4)
ON CONFLICT (id_recipiente_industrial) DO NOTHING;

INSERT INTO korvo_pcp.familia_materia_prima (id_familia, codigo_material)
VALUES (1, 101), (1, 102), (1, 103), (2, 201)
ON CONFLICT DO NOTHING;

INSERT INTO korvo_pcp.parametro_lote (id_parametro_lote, numero_lote, descricao, codigo_empresa)
VALUES (2, 'L002', 'LOTE EMBUTIDOS', 1)
ON CONFLICT (id_parametro_lote) DO NOTHING;
INSERT INTO korvo_pcp.familia_lote (id_familia, id_parametro_lote)
SELECT f, l FROM (VALUES (1, 1), (2, 2)) AS v(f, l)
 WHERE NOT EXISTS (SELECT 1 FROM korvo_pcp.familia_lote x WHERE x.id_familia = f AND x.id_parametro_lote = l);

-- The trolley tare the station starts with, not fixed.
UPDATE korvo_pcp.parametros SET tara_fixa_desossa = 0, tara_carretilha = 3.3, tara_gancheira = 0
 WHERE codigo_empresa = 1 AND tara_carretilha IS NULL;

-- Piece numbers of the demo weighings, per order item in the order they were made.
UPDATE korvo_pec.pesagem_desossa p
   SET numero = n.numero, forma_entrada = coalesce(p.forma_entrada, 'B'), id_parametro_lote = coalesce(p.id_parametro_lote, 1)
  FROM (SELECT id_pesagem_desossa,
               row_number() OVER (PARTITION BY id_ordem_producao ORDER BY id_pesagem_desossa) numero
          FROM korvo_pec.pesagem_desossa) n
 WHERE n.id_pesagem_desossa = p.id_pesagem_desossa AND p.numero IS NULL;
