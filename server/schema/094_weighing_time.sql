-- A weighing keeps its movement time (the server's time, shifted to the production day), not
-- only the day. Idempotent: the column is changed only while it is still a date.
DO $$
BEGIN
    IF (SELECT data_type FROM information_schema.columns
         WHERE table_schema = 'korvo_pec' AND table_name = 'pesagem_desossa'
           AND column_name = 'data_movimento') = 'date' THEN
        ALTER TABLE korvo_pec.pesagem_desossa ALTER COLUMN data_movimento TYPE timestamp(0);
    END IF;
END $$;
