#!/usr/bin/env bash
# The data outputs of velmora-render against the engine's own run: the
# example invoice (orders with their lines as a subreport) and the sales
# report (groups and totals) over the sample database grown to ORDERS orders
# of five lines each (default 10,000: 60,000 records of the invoice, the
# size of the engine benchmark). For each report, REPEATS times each,
# alternating:
#   - floor: --text into /dev/null, the engine's run with its listing;
#   - --csv OUT.csv, --xlsx OUT.xlsx (libxlsxwriter, constant memory).
# Prints the best processor time (user and system) of each, its ratio to
# the floor measured in the same run, the wall time (which on a shared
# machine waits for the others), and the peak memory (from /usr/bin/time),
# which stays flat for any number of records.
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
CREATE TEMP TABLE c AS SELECT row_number() OVER (ORDER BY CustomerID) - 1 AS k, CustomerID FROM Customers;
CREATE TEMP TABLE p AS SELECT row_number() OVER (ORDER BY ProductID) - 1 AS k, ProductID, UnitPrice FROM Products;
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < $orders)
INSERT INTO Orders SELECT 20000 + i, c.CustomerID, 1 + i % 3, date('1997-01-01', '+' || (i % 700) || ' days'), NULL,
  10 + (i % 97) / 4.0, 'Germany' FROM n JOIN c ON c.k = n.i % (SELECT COUNT(*) FROM c);
WITH RECURSIVE l(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM l WHERE j < 5)
INSERT INTO "Order Details" SELECT o.OrderID, p.ProductID, p.UnitPrice, 1 + (o.OrderID + l.j) % 40, (l.j % 3) * 0.05
  FROM Orders o JOIN l JOIN p ON p.k = (o.OrderID + l.j) % (SELECT COUNT(*) FROM p) WHERE o.OrderID >= 20000;
SQL
render="$build/render/velmora-render"
best() {  # best() LABEL ARGS... : the best processor time (s), its run's wall time and the peak memory (KiB) of REPEATS runs
  local label="$1" wall user sys rss t bestT="" bestW="" bestR=0
  shift
  for ((r = 0; r < repeats; r++)); do
    /usr/bin/time -f "%e %U %S %M" -o "$work/time" "$render" "$@" >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
    read -r wall user sys rss < "$work/time"
    t=$(awk "BEGIN{print $user + $sys}")
    if [ -z "$bestT" ] || awk "BEGIN{exit !($t < $bestT)}"; then bestT=$t; bestW=$wall; fi
    [ "$rss" -gt "$bestR" ] && bestR=$rss
  done
  echo "$bestT $bestW $bestR"
}
for report in rptInvoice rptSalesByCategory; do
  rpt="$work/$report.rpt"
  records=$(sqlite3 "$work/northwind.db" "SELECT (SELECT COUNT(*) FROM Orders) + (SELECT COUNT(*) FROM \"Order Details\")")
  [ "$report" = rptSalesByCategory ] && records=$(sqlite3 "$work/northwind.db" "SELECT COUNT(*) FROM \"Order Details\"")
  echo "== $report: $records records"
  read -r floorT floorW floorR < <(best floor --text "$rpt")
  printf '  %-8s %6.2f s processor  %6.2f s wall  %7d KiB peak\n' "floor" "$floorT" "$floorW" "$floorR"
  for output in csv xlsx; do
    read -r t w r < <(best "$output" "--$output" "$work/out.$output" "$rpt")
    printf '  %-8s %6.2f s processor  %6.2f s wall  %7d KiB peak  ratio %.2f\n' "--$output" "$t" "$w" "$r" \
      "$(awk "BEGIN{print $t / $floorT}")"
  done
done
