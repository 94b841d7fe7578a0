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
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
orders="${1:-10000}"
repeats="${2:-3}"

cmake -S . -B build >/dev/null
cmake --build build -j2 --target pages_bench velmora11 >/dev/null
[ -f build/example/rptInvoice.rpt ] || bash scripts/run-example.sh >/dev/null

work="$here/build/bench-pages"
source scripts/lib/example-data-source.sh
make_example_data_source "$work"
cp build/example/rptInvoice.rpt build/example/rptOrderLines.rpt "$work/"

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

run() { "$here/build/bench/pages_bench" "$work/rptInvoice.rpt" "$work/$1.pdf" ${2:-}; }

value() { sed -n "s/.*$1=\([0-9.]*\).*/\1/p" <<<"$2"; }
# The line of $2 and $3 with the smaller CPU time.
best() {
  if [ -z "$1" ]; then echo "$2"; return; fi
  awk -v a="$(value cpu_seconds "$1")" -v b="$(value cpu_seconds "$2")" 'BEGIN { exit !(b < a) }' && echo "$2" || echo "$1"
}

small=$((orders / 5))
fill "$small"
small_line="$(run small)"
fill "$orders"
floor_line="" render_line=""
for _ in $(seq "$repeats"); do
  floor_line="$(best "$floor_line" "$(run floor --floor)")"
  render_line="$(best "$render_line" "$(run render)")"
done
echo "orders:  $orders (five lines each)"
echo "floor:   $floor_line"
echo "render:  $render_line"
echo "smaller: $small_line"
awk -v f="$(value cpu_seconds "$floor_line")" -v r="$(value cpu_seconds "$render_line")" \
    -v m="$(value peak_mb "$render_line")" -v s="$(value peak_mb "$small_line")" \
    'BEGIN { printf "ratio render/floor (CPU time): %.2f (target at most 2)\npeak memory: %.1f MB at %d orders, %.1f MB at a fifth (target under 300, flat)\n", r / f, m, '"$orders"', s }'
