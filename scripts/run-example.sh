#!/usr/bin/env bash
# Installs what is missing, builds, and converts the bundled example reports
# (examples/reports.txt) against the sample database, in console mode.
#
# Everything this run needs outside the build is made under build/example/:
# the SQLite database, an odbc.ini naming it as data source "Northwind", and
# a Calverin.ini with LeaveLyt=yes so the example inputs stay in place. The
# user's own ODBC and settings files are not read or changed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"

bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target velmora85 velmora9 velmora11 velmora-import velmora-render

work="$here/build/example"
rm -rf "$work"
source scripts/lib/example-data-source.sh
make_example_data_source "$work"
make_settings_keeping_inputs "$work/config"
cp examples/reports.txt "$work/reports.txt"

# The list names the layouts relative to examples/, where they (and the logo
# picture) are; the log and the reports go to the folder of the list.
cd examples
VELMORA_UI=console "$here/build/converter/app/velmora11" "$work/reports.txt"

echo
echo "== $work/ReportConversion.txt"
cat "$work/ReportConversion.txt"
echo
echo "== reports written to $work:"
ls -l "$work"/*.rpt

# Run each report against the example database; its text listing goes next
# to it. A report that fails or warns stops the script.
echo
echo "== text listings of the runs:"
for report in "$work"/*.rpt; do
  listing="${report%.rpt}.txt"
  if ! "$here/build/render/velmora-render" --text "$report" > "$listing"; then
    echo "velmora-render failed or warned on $report" >&2
    exit 1
  fi
  echo "$listing ($(wc -l < "$listing") lines)"
done

# Each report's pages as PDF next to it (build/example/rptInvoice.pdf, ...).
echo
echo "== pages of the runs:"
for report in "$work"/*.rpt; do
  if ! "$here/build/render/velmora-render" -o "${report%.rpt}.pdf" "$report"; then
    echo "velmora-render could not write the pages of $report" >&2
    exit 1
  fi
done

# The same road from Access's own text export: import the two exports in
# examples/access-export (the order lines and the invoice that embeds them),
# then convert the layouts in the folder they were written to.
access="$work/access"
echo
echo "== importing examples/access-export into $access"
"$here/build/importer/velmora-import" --dsn Northwind --out "$access" "$here/examples/access-export"
cd "$access"
VELMORA_UI=console "$here/build/converter/app/velmora11" reports.txt
echo
echo "== $access/ReportConversion.txt"
cat "$access/ReportConversion.txt"
echo
echo "== reports written to $access:"
ls -l "$access"/*.rpt

# And render the imported reports to PDF, the last step of the road.
for report in "$access"/*.rpt; do
  if ! "$here/build/render/velmora-render" -o "${report%.rpt}.pdf" "$report"; then
    echo "velmora-render could not write the pages of $report" >&2
    exit 1
  fi
done
ls -l "$access"/*.pdf
