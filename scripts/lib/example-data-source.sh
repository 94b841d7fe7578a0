# Sourced by the example and benchmark scripts.
#
# make_example_data_source <folder>
#   Builds the sample database <folder>/northwind.db from examples/northwind.sql
#   and writes <folder>/odbc.ini (from examples/odbc.ini) and <folder>/odbcinst.ini
#   naming it as the ODBC data source "Northwind" through the SQLite ODBC driver. Exports ODBCINI and
#   ODBCSYSINI so that only this run sees the data source.
make_example_data_source() {
  local folder="$1" root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  mkdir -p "$folder"
  rm -f "$folder/northwind.db"
  sqlite3 "$folder/northwind.db" < "$root/examples/northwind.sql"
  local driver
  driver="$(dpkg -L libsqliteodbc | grep -m1 '/libsqlite3odbc\.so$')"
  printf '[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=%s\n' "$driver" > "$folder/odbcinst.ini"
  sed "s#@DATABASE@#$folder/northwind.db#" "$root/examples/odbc.ini" > "$folder/odbc.ini"
  export ODBCINI="$folder/odbc.ini"
  export ODBCSYSINI="$folder"
}

# make_settings_keeping_inputs <folder>
#   Writes <folder>/Calverin.ini with LeaveLyt=yes and points XDG_CONFIG_HOME
#   at <folder>, so the converter keeps its input files.
make_settings_keeping_inputs() {
  mkdir -p "$1"
  printf '[Calverin]\r\nLeaveLyt=yes\r\n' > "$1/Calverin.ini"
  export XDG_CONFIG_HOME="$1"
}
