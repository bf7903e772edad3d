-- Record rights of the session (NO_INSERT / NO_UPDATE / NO_DELETE): 1 when the right is
-- missing. Kept as custom settings of the session; unset means the right is granted.
CREATE SCHEMA IF NOT EXISTS korvo_pkg_korvo;

CREATE OR REPLACE FUNCTION korvo_pkg_korvo.get_no_insert() RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('korvo_pkg_korvo.no_insert', true), '')::integer
$$;

CREATE OR REPLACE FUNCTION korvo_pkg_korvo.get_no_update() RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('korvo_pkg_korvo.no_update', true), '')::integer
$$;

CREATE OR REPLACE FUNCTION korvo_pkg_korvo.get_no_delete() RETURNS integer
LANGUAGE sql STABLE AS $$
    SELECT nullif(current_setting('korvo_pkg_korvo.no_delete', true), '')::integer
$$;
