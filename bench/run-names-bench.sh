#!/usr/bin/env bash
# Reports with very many objects, where every new name is checked against
# all the others: a layout of 32,000 labels converted by velmora11, and a
# report of 100,000 objects built, saved and loaded (bench/designer_names.cpp).
# Both must take time in proportion to the objects, not their square.
#
#   bench/run-names-bench.sh [labels] [objects]     (default: 32000 100000)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
labels="${1:-32000}"
objects="${2:-100000}"
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target velmora11 designer_names >/dev/null

source scripts/lib/example-data-source.sh
base="$here/build/bench-names"
rm -rf "$base"
make_example_data_source "$base/db"
make_settings_keeping_inputs "$base/config"
mkdir -p "$base/run"
awk -v n="$labels" 'BEGIN {
  printf "Version = 20\r\nBegin Report rptLabels\r\n    RecordSource = \"Customers\"\r\n"
  printf "    DataSource = \"Northwind\"\r\n    Begin Section ReportDetail\r\n        Height = 240\r\n"
  for (i = 1; i <= n; i++)
    printf "        Begin Label lbl%d\r\n            Left = %d\r\n            Caption = \"Label %d\"\r\n        End\r\n", i, i % 10000, i
  printf "    End\r\nEnd\r\n" }' > "$base/run/rptLabels.lyt"
echo "$base/run/rptLabels.lyt" > "$base/run/reports.txt"
VELMORA_UI=console /usr/bin/time -f '%e %M' -o "$base/time.txt" build/converter/app/velmora11 "$base/run/reports.txt" >/dev/null
read -r seconds peak_kb < "$base/time.txt"
size=$(stat -c %s "$base/run/rptLabels.lyt")
echo "layout of $labels labels ($((size / 1024)) KiB): converted in $seconds s, peak $((peak_kb / 1024)) MB," \
  "$(grep -c 'error' "$base/run/ReportConversion.txt" || true) error lines"
build/bench/designer_names "$objects" "$base/run"
