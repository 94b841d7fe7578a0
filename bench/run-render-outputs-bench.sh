#!/usr/bin/env bash
# The data outputs of velmora-render against the engine's own run: the
# example invoice (orders with their lines as a subreport) and the sales
# report (groups and totals) over the sample database grown to ORDERS orders
# of five lines each (default 10,000: 60,000 records of the invoice, the
# size of the engine benchmark). For each report, REPEATS times each,
# alternating:
#   - floor: --text into /dev/null, the engine's run with its listing;
#   - --csv OUT.csv, --xlsx OUT.xlsx (libxlsxwriter, constant memory).
# Prints the best time of each, the ratio to the floor measured in the same
# run, and the peak memory (from /usr/bin/time), which stays flat for any
# number of records.
#   bench/run-render-outputs-bench.sh [ORDERS [REPEATS]]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
orders="${1:-10000}"
repeats="${2:-3}"
build="${BUILD:-$here/build}"
cmake --build "$build" -j2 --target velmora-render velmora11 >/dev/null
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$here/scripts/lib/example-data-source.sh"
make_example_data_source "$work"
make_settings_keeping_inputs "$work/config"
export VELMORA_UI=console QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
cp "$here"/examples/*.lyt "$here"/examples/logo.bmp "$here/examples/reports.txt" "$work/"
(cd "$work" && "$build/converter/app/velmora11" reports.txt >/dev/null)
# ORDERS more orders (ids from 20000), five lines each, on the sample's customers and products.
sqlite3 "$work/northwind.db" <<SQL
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $orders)
INSERT INTO Orders SELECT 20000 + i, (SELECT CustomerID FROM Customers ORDER BY CustomerID LIMIT 1 OFFSET i % 5),
  1 + i % 3, date('1997-01-01', '+' || (i % 700) || ' days'), NULL, 10 + (i % 97) / 4.0, 'Germany' FROM n;
WITH RECURSIVE l(k) AS (SELECT 1 UNION ALL SELECT k + 1 FROM l WHERE k < 5)
INSERT INTO "Order Details" SELECT o.OrderID, p.ProductID, p.UnitPrice, 1 + (o.OrderID + l.k) % 40, (l.k % 3) * 0.05
  FROM Orders o JOIN l JOIN Products p ON p.ProductID = (SELECT ProductID FROM Products ORDER BY ProductID LIMIT 1 OFFSET (o.OrderID + l.k) % 6)
  WHERE o.OrderID >= 20000;
SQL
render="$build/render/velmora-render"
best() {  # best() LABEL ARGS... : the best wall time (s) and the peak memory (KiB) of REPEATS runs
  local label="$1" t rss bestT="" bestR=0
  shift
  for ((r = 0; r < repeats; r++)); do
    /usr/bin/time -f "%e %M" -o "$work/time" "$render" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    read -r t rss < "$work/time"
    if [ -z "$bestT" ] || awk "BEGIN{exit !($t < $bestT)}"; then bestT=$t; fi
    [ "$rss" -gt "$bestR" ] && bestR=$rss
  done
  echo "$bestT $bestR"
}
for report in rptInvoice rptSalesByCategory; do
  rpt="$work/$report.rpt"
  records=$(sqlite3 "$work/northwind.db" "SELECT (SELECT COUNT(*) FROM Orders) + (SELECT COUNT(*) FROM \"Order Details\")")
  [ "$report" = rptSalesByCategory ] && records=$(sqlite3 "$work/northwind.db" "SELECT COUNT(*) FROM \"Order Details\"")
  echo "== $report: $records records"
  read -r floorT floorR < <(best floor --text "$rpt")
  printf '  %-8s %6.2f s  %7d KiB peak\n' "floor" "$floorT" "$floorR"
  for output in csv xlsx; do
    read -r t r < <(best "$output" "--$output" "$work/out.$output" "$rpt")
    printf '  %-8s %6.2f s  %7d KiB peak  ratio %.2f\n' "--$output" "$t" "$r" "$(awk "BEGIN{print $t / $floorT}")"
  done
done
