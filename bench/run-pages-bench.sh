#!/usr/bin/env bash
# The page layout benchmark: the example invoice (one order per page, its
# lines as a subreport, "Page n of m") over a generated database of ORDERS
# orders (default 10,000; five lines each), written to PDF, against the floor
# of drawing the same pages with QPdfWriter, in one run. Also renders a fifth
# of the orders to show that peak memory does not grow with the page count.
#
#   bench/run-pages-bench.sh [ORDERS] [REPEATS]
#
# The floor and the render run REPEATS times each (default 3), alternating;
# the best CPU time of each counts (the machine may be busy with other work).
#
# Environment:
#   VELMORA_BUILD          the build folder, relative to the repository or
#                          absolute (default build); pages_bench and velmora11
#                          are built there
#   PAGES_BENCH_BASELINE   the pages_bench of an earlier build, measured in
#                          the same run: each round runs its floor and render
#                          right after this build's, so both see the same load
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
orders="${1:-10000}"
repeats="${2:-3}"
build="${VELMORA_BUILD:-build}"
case "$build" in /*) ;; *) build="$here/$build" ;; esac
baseline="${PAGES_BENCH_BASELINE:-}"

cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j2 --target pages_bench velmora11 >/dev/null

work="$build/bench-pages"
rm -rf "$work"
source scripts/lib/example-data-source.sh
make_example_data_source "$work"
make_settings_keeping_inputs "$work/config"
# The example reports converted against the sample database (the list names
# the layouts relative to examples/; the reports go to the list's folder).
cp examples/reports.txt "$work/reports.txt"
(cd examples && VELMORA_UI=console "$build/converter/app/velmora11" "$work/reports.txt" >/dev/null)

# ORDERS orders over the sample customers, five lines each over the sample products.
fill() {
  sqlite3 "$work/northwind.db" >/dev/null <<SQL
PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;
BEGIN;
DELETE FROM "Order Details"; DELETE FROM Orders;
CREATE TEMP TABLE c AS SELECT CustomerID, ROW_NUMBER() OVER (ORDER BY CustomerID) - 1 AS n FROM Customers;
WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < $1)
INSERT INTO Orders (OrderID, CustomerID, EmployeeID, OrderDate, Freight, ShipCountry)
SELECT 100000 + i, (SELECT CustomerID FROM c WHERE n = i % (SELECT COUNT(*) FROM c)), 1,
       date('1997-01-01', '+' || (i % 365) || ' days'), round((i % 997) * 1.37, 2), 'Germany' FROM s;
WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 4),
     p AS (SELECT ProductID, UnitPrice, ROW_NUMBER() OVER (ORDER BY ProductID) - 1 AS n FROM Products)
INSERT INTO "Order Details" (OrderID, ProductID, UnitPrice, Quantity, Discount)
SELECT o.OrderID, p.ProductID, p.UnitPrice, 1 + (o.OrderID + k.j) % 20, 0
FROM Orders o CROSS JOIN k JOIN p ON p.n = ((o.OrderID * 7 + k.j) % (SELECT COUNT(*) FROM p));
COMMIT;
SQL
}

# run PROGRAM NAME [--floor]
run() { "$1" "$work/rptInvoice.rpt" "$work/$2.pdf" ${3:-}; }

value() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
# The line of $2 and $3 with the smaller CPU time.
best() {
  if [ -z "$1" ]; then echo "$2"; return; fi
  awk -v a="$(value cpu_seconds "$1")" -v b="$(value cpu_seconds "$2")" 'BEGIN { exit !(b < a) }' && echo "$2" || echo "$1"
}
# report LABEL FLOOR_LINE RENDER_LINE SMALL_LINE
report() {
  echo "== $1"
  echo "floor:   $2"
  echo "render:  $3"
  echo "smaller: $4"
  awk -v f="$(value cpu_seconds "$2")" -v r="$(value cpu_seconds "$3")" \
      -v m="$(value peak_mb "$3")" -v s="$(value peak_mb "$4")" \
      'BEGIN { printf "ratio render/floor (CPU time): %.2f (target at most 2)\npeak memory: %.1f MB at %d orders, %.1f MB at a fifth (target under 300, flat)\n", r / f, m, '"$orders"', s }'
}

bench="$build/bench/pages_bench"
small=$((orders / 5))
fill "$small"
small_line="$(run "$bench" small)"
[ -n "$baseline" ] && base_small_line="$(run "$baseline" base-small)"
fill "$orders"
floor_line="" render_line="" base_floor_line="" base_render_line=""
for round in $(seq "$repeats"); do
  line="$(run "$bench" floor --floor)"; floor_line="$(best "$floor_line" "$line")"
  [ -n "$baseline" ] && echo "round $round: this build  $line"
  line="$(run "$bench" render)"; render_line="$(best "$render_line" "$line")"
  [ -n "$baseline" ] && echo "round $round: this build  $line"
  if [ -n "$baseline" ]; then
    line="$(run "$baseline" base-floor --floor)"; base_floor_line="$(best "$base_floor_line" "$line")"
    echo "round $round: baseline    $line"
    line="$(run "$baseline" base-render)"; base_render_line="$(best "$base_render_line" "$line")"
    echo "round $round: baseline    $line"
  fi
done
echo "orders:  $orders (five lines each)"
report "this build ($bench)" "$floor_line" "$render_line" "$small_line"
if [ -n "$baseline" ]; then
  report "baseline ($baseline)" "$base_floor_line" "$base_render_line" "$base_small_line"
  awk -v n="$(value cpu_seconds "$render_line")" -v o="$(value cpu_seconds "$base_render_line")" \
      'BEGIN { printf "render CPU time, this build against the baseline: %.3f s against %.3f s (%+.1f%%)\n", n, o, (n / o - 1) * 100 }'
fi
