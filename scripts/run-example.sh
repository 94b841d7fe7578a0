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
cmake --build build -j"$(nproc)" --target velmora85 velmora9 velmora11

work="$here/build/example"
rm -rf "$work"
mkdir -p "$work/config"
sqlite3 "$work/northwind.db" < examples/northwind.sql

driver="$(dpkg -L libsqliteodbc | grep -m1 '/libsqlite3odbc\.so$')"
cat > "$work/odbcinst.ini" <<INI
[SQLite3]
Description=SQLite3 ODBC Driver
Driver=$driver
INI
cat > "$work/odbc.ini" <<INI
[Northwind]
Description=Velmora example database
Driver=SQLite3
Database=$work/northwind.db
INI
printf '[Calverin]\r\nLeaveLyt=yes\r\n' > "$work/config/Calverin.ini"
cp examples/reports.txt "$work/reports.txt"

# The list names the layouts relative to examples/, where they (and the logo
# picture) are; the log and the reports go to the folder of the list.
cd examples
VELMORA_UI=console XDG_CONFIG_HOME="$work/config" ODBCINI="$work/odbc.ini" ODBCSYSINI="$work" \
  "$here/build/converter/app/velmora11" "$work/reports.txt"

echo
echo "== $work/ReportConversion.txt"
cat "$work/ReportConversion.txt"
echo
echo "== reports written to $work:"
ls -l "$work"/*.rpt
