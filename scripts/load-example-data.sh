#!/usr/bin/env bash
# Loads the example data (examples/northwind.sql) into a database server:
# the same tables, columns and rows, with types the server accepts.
#
#   scripts/load-example-data.sh sqlite FILE.db
#   scripts/load-example-data.sh postgresql [psql connection options...]
#   scripts/load-example-data.sh mariadb [mariadb client options...] DATABASE
#   scripts/load-example-data.sh {sqlite|postgresql|mariadb} --print
#
# The options after the server name go to its client unchanged, e.g.
#   scripts/load-example-data.sh postgresql -h db.example.com -U report northwind
#   scripts/load-example-data.sh mariadb -h db.example.com -u report -p shop
# --print writes the SQL for that server to standard output instead.
#
# PostgreSQL: every table and column name is quoted, so the catalogue keeps
# the names as the layouts write them (Customers, CompanyName) instead of
# folding them to lower case; DATETIME becomes TIMESTAMP.
# MariaDB / MySQL: TEXT becomes VARCHAR(255) (a key cannot be TEXT), NUMERIC
# becomes DECIMAL(19,4) (plain NUMERIC would be DECIMAL(10,0) there and drop
# the cents), and "Order Details" is written `Order Details`.
# The tables are created afresh: existing ones of the same names are dropped.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
script="$here/examples/northwind.sql"
tables=('Order Details' Orders Products Employees Customers Categories)

usage() { sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 3; }
[ $# -ge 1 ] || usage
server="$1"
shift

postgresql_sql() {
  for t in "${tables[@]}"; do printf 'DROP TABLE IF EXISTS "%s";\n' "$t"; done
  # Outside quoted texts and names, every name with a lower-case letter is
  # quoted; the script writes its keywords and types in capitals.
  grep -v -e '^PRAGMA' -e '^--' "$script" | perl -pe '
    s{('"'"'(?:[^'"'"']|'"'"''"'"')*'"'"'|"[^"]*")|\b([A-Z][A-Za-z0-9]*[a-z][A-Za-z0-9]*)\b}
     {defined $1 ? $1 : "\"$2\""}ge;
    s/\bDATETIME\b/TIMESTAMP/g;'
}

mariadb_sql() {
  echo "SET NAMES utf8mb4;"
  for t in "${tables[@]}"; do printf 'DROP TABLE IF EXISTS `%s`;\n' "$t"; done
  grep -v -e '^PRAGMA' -e '^--' "$script" | perl -pe '
    s{('"'"'(?:[^'"'"']|'"'"''"'"')*'"'"')|"([^"]*)"|\bTEXT\b|\bNUMERIC\b}
     {defined $1 ? $1 : defined $2 ? "`$2`" : ($& eq "TEXT" ? "VARCHAR(255)" : "DECIMAL(19,4)")}ge;'
}

case "$server" in
  sqlite)
    [ $# -eq 1 ] || usage
    if [ "$1" = --print ]; then cat "$script"; exit 0; fi
    rm -f "$1"
    sqlite3 "$1" < "$script"
    ;;
  postgresql)
    if [ "${1:-}" = --print ]; then postgresql_sql; exit 0; fi
    postgresql_sql | psql -v ON_ERROR_STOP=1 -q "$@"
    ;;
  mariadb | mysql)
    if [ "${1:-}" = --print ]; then mariadb_sql; exit 0; fi
    client=mariadb
    command -v mariadb >/dev/null || client=mysql
    mariadb_sql | "$client" "$@"
    ;;
  *)
    usage
    ;;
esac
