-- Demo login: the role named by the psql variable demo_user with the password demo_password
-- (both given by scripts/demo.sh), a member of korvo_user.
SELECT format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE korvo_user', :'demo_user', :'demo_password')
 WHERE NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'demo_user')
\gexec
SELECT format('ALTER ROLE %I PASSWORD %L', :'demo_user', :'demo_password')
\gexec
-- The demo operator is also the supervisor who may close an order item by hand.
SELECT format('GRANT korvo_liberacao TO %I', :'demo_user')
\gexec
