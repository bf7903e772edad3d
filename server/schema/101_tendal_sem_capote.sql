-- The rows of a Tendal pallet take no capote step: the station marks the transaction that records
-- them with the setting korvo_desossa.sem_capote = '1' (local to that transaction); every other
-- weighing is completed as before.
CREATE OR REPLACE FUNCTION korvo_pec_pkg_pesagem_desossa.inserir_registro_capote(p_id_pesagem_desossa numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
    IF coalesce(current_setting('korvo_desossa.sem_capote', true), '') = '1' THEN
        RETURN;
    END IF;
    UPDATE korvo_pec.pesagem_desossa SET registro_capote = 1 WHERE id_pesagem_desossa = p_id_pesagem_desossa::integer;
END $$;

ALTER FUNCTION korvo_pec_pkg_pesagem_desossa.inserir_registro_capote(numeric) OWNER TO korvo_desossa_dono;
REVOKE ALL ON FUNCTION korvo_pec_pkg_pesagem_desossa.inserir_registro_capote(numeric) FROM PUBLIC;
