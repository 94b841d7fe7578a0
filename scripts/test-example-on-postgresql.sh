#!/usr/bin/env bash
# Converts the example layouts against the example data on a PostgreSQL
# server: a throw-away server is started in a temporary folder (as the
# designer's PostgreSQL login tests start one), filled with
# scripts/load-example-data.sh, named as the data source "Northwind" through
# the PostgreSQL ODBC driver, and every example report must be saved without
# an error (exit status 0).
#   scripts/test-example-on-postgresql.sh PATH-TO-velmora11
# Exit status 77 (skipped) when the server programs or the driver are missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="$(realpath "$1")"
driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so

bin=""
for d in /usr/lib/postgresql/*/bin; do [ -x "$d/initdb" ] && [ -x "$d/pg_ctl" ] && bin="$d"; done
if [ -z "$bin" ] || [ ! -f "$driver" ] || ! command -v psql >/dev/null; then
  echo "skipped: PostgreSQL server, psql or its ODBC driver missing"
  exit 77
fi

work="$(mktemp -d)"
as_server=()
if [ "$(id -u)" -eq 0 ]; then
  # The server refuses to run as root.
  id postgres >/dev/null 2>&1 || { echo "skipped: running as root without a postgres user"; exit 77; }
  as_server=(runuser -u postgres --)
fi
server="$work/server"
mkdir -p "$server"
[ "$(id -u)" -eq 0 ] && chown postgres "$server"
chmod 755 "$work"
stop() {
  "${as_server[@]}" "$bin/pg_ctl" -D "$server/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT

port=$((20000 + $$ % 20000))
"${as_server[@]}" "$bin/initdb" -D "$server/data" -U velmora --auth=trust -E UTF8 --no-sync >"$work/initdb.log" 2>&1 ||
  { cat "$work/initdb.log"; exit 1; }
"${as_server[@]}" "$bin/pg_ctl" -D "$server/data" -l "$server/postgres.log" -w -t 60 \
  -o "-p $port -k $server -c listen_addresses=127.0.0.1" start >/dev/null ||
  { cat "$server/postgres.log"; exit 1; }

bash "$here/scripts/load-example-data.sh" postgresql -h 127.0.0.1 -p "$port" -U velmora -d postgres

printf '[PostgreSQL Unicode]\nDriver=%s\n' "$driver" >"$work/odbcinst.ini"
# A throw-away server that trusts local connections: the user name goes into
# the data source, no password anywhere.
printf '[Northwind]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%s\nDatabase=postgres\nUsername=velmora\n' \
  "$port" >"$work/odbc.ini"
printf '[Calverin]\nLeaveLyt=yes\n' >"$work/Calverin.ini"
cp "$here/examples/reports.txt" "$work/reports.txt"

status=0
(cd "$here/examples" &&
  ODBCINI="$work/odbc.ini" ODBCSYSINI="$work" XDG_CONFIG_HOME="$work" VELMORA_UI=console \
    "$program" "$work/reports.txt" >"$work/stdout.txt" 2>"$work/stderr.txt") || status=$?
cat "$work/stdout.txt" "$work/ReportConversion.txt" 2>/dev/null || true
cat "$work/stderr.txt"
reports=$(ls "$work"/*.rpt 2>/dev/null | wc -l)
expected=$(grep -c . "$here/examples/reports.txt")
if [ "$status" -ne 0 ] || [ "$reports" -ne "$expected" ] || grep -qi 'error' "$work/ReportConversion.txt"; then
  echo "FAILED: exit status $status, $reports of $expected reports"
  exit 1
fi
# The tables were read from the server: the attached tables name its driver.
grep -q '"Customers"' "$work/rptInvoice.rpt"
echo "all $reports example reports converted on PostgreSQL"
