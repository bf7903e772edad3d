#!/usr/bin/env bash
# Installs what is missing, builds, creates the local demo database on first run, starts the
# scale and reader simulators of the demo workstation and the stand-in host on it; the
# simulators stop with the host. Extra arguments go to the host (see: build/desossa-host --help);
# for a picture of the station weighing on the simulated scale, start the list's fifth line (an
# item without slaughter date, opened in "Balança"), untick automatic weighing and press F1:
#   scripts/demo.sh --start-station 4 --press-key Alt+P --press-key F1 \
#     --screenshot /tmp/station.png --exit-after-ms 3000
#
# Settings (environment):
#   DESOSSA_DEMO_DIR       cluster folder (default: ~/.local/share/desossa/demo; as root
#                          /var/lib/desossa-demo, owned by the postgres user)
#   DESOSSA_DEMO_PORT      socket port number (default 54329)
#   DESOSSA_DEMO_USER      demo login (default operador)
#   DESOSSA_DEMO_PASSWORD  its password (default operador)
#   DESOSSA_DEMO_BOXES     seconds between the boxes the scale simulator puts on the scale
#                          (default 6; 0: the scale stays empty until a weight is typed)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
BUILD_DIR=${BUILD_DIR:-$root/build} "$root/scripts/build.sh"
build=${BUILD_DIR:-$root/build}

bindir=$(pg_config --bindir 2>/dev/null || true)
[ -x "$bindir/initdb" ] || bindir=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
port=${DESOSSA_DEMO_PORT:-54329}
demo_user=${DESOSSA_DEMO_USER:-operador}
demo_password=${DESOSSA_DEMO_PASSWORD:-operador}
as_pg=()
if [ "$(id -u)" -eq 0 ]; then
  # The server refuses to run as root: the cluster belongs to the postgres user.
  dir=${DESOSSA_DEMO_DIR:-/var/lib/desossa-demo}
  as_pg=(runuser -u postgres --)
  su=postgres
else
  dir=${DESOSSA_DEMO_DIR:-${XDG_DATA_HOME:-$HOME/.local/share}/desossa/demo}
  su=$(id -un)
fi
# The device ports live in this folder and are stored in the database: an absolute path.
case $dir in /*) ;; *) dir=$PWD/$dir ;; esac
data=$dir/data

if [ ! -f "$data/PG_VERSION" ]; then
  echo "Creating the demo database in $dir"
  mkdir -p "$dir"
  [ ${#as_pg[@]} -eq 0 ] || chown postgres: "$dir"
  pwfile=$(mktemp)
  head -c 24 /dev/urandom | base64 > "$pwfile"
  [ ${#as_pg[@]} -eq 0 ] || chown postgres: "$pwfile"
  "${as_pg[@]}" "$bindir/initdb" -D "$data" -U "$su" --pwfile="$pwfile" --auth-local=peer \
    --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >/dev/null
  rm -f "$pwfile"
  # Local logins of the demo user need its password; the superuser keeps peer access.
  "${as_pg[@]}" sh -c "printf 'local all $su peer\nlocal all all scram-sha-256\n' > '$data/pg_hba.conf'"
fi
if ! "${as_pg[@]}" "$bindir/pg_ctl" -D "$data" status >/dev/null 2>&1; then
  "${as_pg[@]}" "$bindir/pg_ctl" -D "$data" -l "$dir/server.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories='$dir' -c port=$port" start >/dev/null
fi
psql_su=("${as_pg[@]}" psql -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U "$su")
# The demo database is built again whenever the schema or the demo data changed.
version=$(cat "$root"/server/schema/*.sql "$root"/server/demo/*.sql | sha256sum | cut -c1-16)
loaded=$("${psql_su[@]}" -d postgres -tAc "select shobj_description(oid, 'pg_database') from pg_database where datname = 'desossa'")
if [ "$loaded" != "$version" ]; then
  "${psql_su[@]}" -d postgres -c "DROP DATABASE IF EXISTS desossa WITH (FORCE)" >/dev/null
  echo "Loading the plant schema and the demo data"
  # A load that fails half-way is dropped, so the next run starts it again.
  trap '"${psql_su[@]}" -d postgres -c "DROP DATABASE IF EXISTS desossa" >/dev/null 2>&1 || true' ERR
  "${psql_su[@]}" -d postgres -c "CREATE DATABASE desossa"
  for f in "$root"/server/schema/*.sql; do "${psql_su[@]}" -d desossa -f "$f"; done
  station=$(hostname | cut -c1-15 | tr '[:lower:]' '[:upper:]')
  for f in "$root"/server/demo/*.sql; do
    PGOPTIONS="-c desossa.demo_station=$station" "${psql_su[@]}" -d desossa \
      -v demo_user="$demo_user" -v demo_password="$demo_password" -v demo_dir="$dir" -f "$f"
  done
  "${psql_su[@]}" -d postgres -c "COMMENT ON DATABASE desossa IS '$version'"
  trap - ERR
fi

# The host runs as the workstation the demo devices belong to, even when the machine's name
# changed since the demo data was loaded.
ClientName=$("${psql_su[@]}" -d desossa -tAc "select estacao from korvo_pcp.parametro_balanca where id_parametro_balanca = 1")
export ClientName

# The demo devices: pseudo-terminals at the ports the demo data names, fed by the simulators;
# a line written to balanca.in or leitor.in reaches the scale or the reader simulator.
sims=()
stop_sims() {
  for pid in "${sims[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait
  rm -f "$dir/balanca" "$dir/leitor"
}
trap stop_sims EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP
for f in balanca.in leitor.in; do
  [ -p "$dir/$f" ] || { rm -f "$dir/$f"; mkfifo -m 600 "$dir/$f"; }
done
boxes=${DESOSSA_DEMO_BOXES:-6}
box_args=()
[ "$boxes" = 0 ] || box_args=(--demo-boxes "$boxes")
# Opened for reading and writing, so the simulators never see the end of their input.
"$build/tools/desossa-scale-sim" --pty --link "$dir/balanca" --format generic "${box_args[@]}" \
  <>"$dir/balanca.in" >"$dir/balanca.log" 2>&1 &
sims+=($!)
"$build/tools/desossa-reader-sim" --link "$dir/leitor" <>"$dir/leitor.in" >"$dir/leitor.log" 2>&1 &
sims+=($!)
for _ in $(seq 50); do
  [ -e "$dir/balanca" ] && [ -e "$dir/leitor" ] && break
  sleep 0.1
done
echo "Scale on $dir/balanca (type: echo 'w 12.345' > $dir/balanca.in), reader on $dir/leitor (echo CODE > $dir/leitor.in)"

export PGHOST=$dir PGPORT=$port PGDATABASE=desossa PGUSER=$demo_user PGPASSWORD=$demo_password
rc=0
"$build/desossa-host" "$@" || rc=$?
exit $rc
