-- Indexes for look-ups that the station's statements make by a column no other index leads
-- with (found in the plans of the station benchmarks on a database of 500,000 entry lots).

-- The items of a reception (the confirmation's check that the product was received).
CREATE INDEX IF NOT EXISTS item_recepcao_produto_recepcao
    ON korvo_ven.item_recepcao_produto (id_recepcao_produto, sequencial_produto);
