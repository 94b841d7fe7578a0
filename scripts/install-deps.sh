#!/usr/bin/env bash
# Installs the Debian packages the build, the example and the tests need.
# Only packages that are missing are installed; nothing else on the system changes.
set -euo pipefail

packages=(
  cmake g++ make pkg-config help2man ccache
  dpkg-dev file
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libqt6sql6-sqlite libqt6sql6-odbc
  qt6-tools-dev qt6-tools-dev-tools libqt6designer6 libqt6uitools6
  libgl-dev
  unixodbc unixodbc-dev odbcinst libsqliteodbc sqlite3 libsqlite3-dev
  odbc-postgresql postgresql
  mariadb-server odbc-mariadb
  mdbtools mdbtools-dev
  nlohmann-json3-dev rapidjson-dev libstb-dev libjemalloc-dev
  clang-14 libclang-rt-14-dev
  fonts-dejavu-core xdg-utils
  libfontconfig-dev fonts-liberation2 poppler-utils
  fonts-crosextra-carlito fonts-crosextra-caladea fonts-noto-core fonts-noto-cjk
  libxlsxwriter-dev python3-openpyxl xlsx2csv chromium
  python3
  locales
  xvfb openbox x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The report engine's value-formatting tests run under these locales as well as C.UTF-8.
test_locales=(en_US de_DE fr_FR fa_IR)
ensure_locale() {
  local wanted=()
  for l in "${test_locales[@]}"; do
    if ! locale -a 2>/dev/null | grep -qix "${l}\.utf-\?8"; then wanted+=("$l"); fi
  done
  [ ${#wanted[@]} -eq 0 ] && return 0
  for l in "${wanted[@]}"; do
    echo "Generating the locale ${l}.UTF-8"
    $SUDO sed -i "s/^# *\(${l}\.UTF-8 UTF-8\)/\1/" /etc/locale.gen
    grep -q "^${l}\.UTF-8 UTF-8" /etc/locale.gen || echo "${l}.UTF-8 UTF-8" | $SUDO tee -a /etc/locale.gen >/dev/null
  done
  $SUDO locale-gen >/dev/null
}

if [ ${#missing[@]} -eq 0 ]; then
  ensure_locale
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_locale
