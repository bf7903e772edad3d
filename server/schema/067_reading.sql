-- Reading: the slaughter lot's desclassification runs on every tracked label. As plpgsql its
-- statements keep their plans for the session, and a lot without any desclassification
-- answers from the primary key alone.
CREATE OR REPLACE FUNCTION korvo_pec.desclassifica_destino_abate(p_id_lote_abate numeric, p_id_ordem_producao numeric)
RETURNS varchar LANGUAGE plpgsql STABLE AS $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM korvo_pec.lote_abate_desclassificado l
                    WHERE l.id_lote_abate = p_id_lote_abate::integer) THEN
        RETURN NULL;
    END IF;
    RETURN (SELECT string_agg(DISTINCT trim(d.sigla), ', ')
              FROM korvo_pec.lote_abate_desclassificado l
              JOIN korvo_pec.destino_abate d ON d.id_destino_abate = l.id_destino_abate
              JOIN korvo_desossa.destinos_ordem_producao(p_id_ordem_producao) o
                ON o.id_destino_abate = l.id_destino_abate
             WHERE l.id_lote_abate = p_id_lote_abate::integer);
END $$;
