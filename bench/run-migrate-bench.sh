#!/usr/bin/env bash
# velmora-migrate's speed: every table of an Access database into SQLite (and
# into PostgreSQL when its server programs are installed), rows per second,
# best of N runs, against the floor measured in the same run: mdb-export
# piped into the target's own bulk load (sqlite3 .import, psql \copy) into
# the same empty tables. Peak memory of each run of the program is printed
# too; it stays flat in the size of a table, since rows are streamed.
#   bench/run-migrate-bench.sh [DATABASE [RUNS]]
#     (default: ../shared/access-db/nwind.mdb, 5 runs)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
source="$(realpath "${1:-$here/../shared/access-db/nwind.mdb}")"
runs="${2:-5}"
[ -f "$source" ] || { echo "no Access database at $source" >&2; exit 2; }
cmake -S . -B build >/dev/null
cmake --build build -j2 --target velmora-migrate >/dev/null
program="$here/build/migrate/velmora-migrate"

work="$(mktemp -d)"
as_server=()
server_bin=""
cleanup() {
  if [ -n "$server_bin" ]; then
    "${as_server[@]}" "$server_bin/pg_ctl" -D "$work/server/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

mapfile -t tables < <(mdb-tables -1 "$source")
rows=0
for t in "${tables[@]}"; do rows=$((rows + $(mdb-count "$source" "$t"))); done
echo "== $(basename "$source"): ${#tables[@]} tables, $rows rows, best of $runs"

now() { date +%s.%N; }
best() { sort -g | head -1; }
report() {  # target, program seconds, floor seconds, peak KB
  awk -v t="$1" -v p="$2" -v f="$3" -v m="$4" -v r="$rows" 'BEGIN {
    printf "%-10s program %.3f s (%.0f rows/s, peak %.1f MB)   floor %.3f s (%.0f rows/s)   program / floor %.2f\n",
           t, p, r / p, m / 1024, f, r / f, p / f }'
}

# ---------------------------------------------------------------- SQLite
program_times=() floor_times=() peak=0
for ((i = 0; i < runs; i++)); do
  rm -f "$work/p.db" "$work/f.db"
  start=$(now)
  /usr/bin/time -f %M -o "$work/mem" "$program" --tables --quiet "$source" "sqlite:$work/p.db" >/dev/null
  program_times+=("$(echo "$(now) - $start" | bc)")
  m=$(cat "$work/mem"); [ "$m" -gt "$peak" ] && peak=$m
  # The floor loads the same rows into the same empty tables.
  "$program" --tables --schema-only --quiet "$source" "sqlite:$work/f.db" >/dev/null
  start=$(now)
  for t in "${tables[@]}"; do
    mdb-export -D '%Y-%m-%d %H:%M:%S' "$source" "$t" |
      sqlite3 "$work/f.db" ".import --csv --skip 1 /dev/stdin \"$t\"" 2>/dev/null
  done
  floor_times+=("$(echo "$(now) - $start" | bc)")
done
loaded=0
for t in "${tables[@]}"; do loaded=$((loaded + $(sqlite3 "$work/f.db" "SELECT count(*) FROM \"$t\""))); done
echo "SQLite floor loaded $loaded of $rows rows"
report SQLite "$(printf '%s\n' "${program_times[@]}" | best)" "$(printf '%s\n' "${floor_times[@]}" | best)" "$peak"

# ---------------------------------------------------------------- PostgreSQL
driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so
for d in /usr/lib/postgresql/*/bin; do [ -x "$d/initdb" ] && server_bin="$d"; done
if [ -z "$server_bin" ] || [ ! -f "$driver" ] || ! command -v psql >/dev/null; then
  echo "PostgreSQL: skipped (server programs, psql or its ODBC driver missing)"
  exit 0
fi
if [ "$(id -u)" -eq 0 ]; then as_server=(runuser -u postgres --); fi
mkdir -p "$work/server"
[ "$(id -u)" -eq 0 ] && chown postgres "$work/server"
chmod 755 "$work"
port=$((20000 + $$ % 20000))
"${as_server[@]}" "$server_bin/initdb" -D "$work/server/data" -U velmora --auth=trust -E UTF8 --no-sync >/dev/null
"${as_server[@]}" "$server_bin/pg_ctl" -D "$work/server/data" -l "$work/server/log" -w -t 60 \
  -o "-p $port -k $work/server -c listen_addresses=127.0.0.1 -c fsync=off" start >/dev/null
printf '[PostgreSQL Unicode]\nDriver=%s\n' "$driver" >"$work/odbcinst.ini"
printf '[Bench]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=%s\nDatabase=%s\nUsername=velmora\n' \
  "$port" bench >"$work/odbc.ini"
psql_() { psql -q -h 127.0.0.1 -p "$port" -U velmora "$@"; }
program_times=() floor_times=() peak=0
for ((i = 0; i < runs; i++)); do
  psql_ -d postgres -c "DROP DATABASE IF EXISTS bench" -c "CREATE DATABASE bench" >/dev/null
  start=$(now)
  ODBCINI="$work/odbc.ini" ODBCSYSINI="$work" /usr/bin/time -f %M -o "$work/mem" \
    "$program" --tables --quiet "$source" --dsn Bench >/dev/null
  program_times+=("$(echo "$(now) - $start" | bc)")
  m=$(cat "$work/mem"); [ "$m" -gt "$peak" ] && peak=$m
  psql_ -d postgres -c "DROP DATABASE bench" -c "CREATE DATABASE bench" >/dev/null
  ODBCINI="$work/odbc.ini" ODBCSYSINI="$work" "$program" --tables --schema-only --quiet "$source" --dsn Bench >/dev/null
  start=$(now)
  for t in "${tables[@]}"; do
    mdb-export -D '%Y-%m-%d %H:%M:%S' "$source" "$t" |
      psql_ -d bench -c "SET session_replication_role = replica" \
        -c "\\copy \"$t\" FROM STDIN WITH (FORMAT csv, HEADER true)" >/dev/null 2>&1 || true
  done
  floor_times+=("$(echo "$(now) - $start" | bc)")
done
loaded=0
for t in "${tables[@]}"; do loaded=$((loaded + $(psql_ -d bench -At -c "SELECT count(*) FROM \"$t\""))); done
echo "PostgreSQL floor loaded $loaded of $rows rows"
report PostgreSQL "$(printf '%s\n' "${program_times[@]}" | best)" "$(printf '%s\n' "${floor_times[@]}" | best)" "$peak"
