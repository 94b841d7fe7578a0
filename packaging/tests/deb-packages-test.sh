#!/usr/bin/env bash
# Checks the Debian packages: the files each one holds (dpkg-deb --contents)
# and the dependencies it declares (dpkg-deb --field).
#   deb-packages-test.sh --build <build dir>   makes them with cpack first, into a temporary folder
#   deb-packages-test.sh <folder>              checks the .deb files of the folder (scripts/package.sh's)
set -euo pipefail

if [ "${1:-}" = "--build" ]; then
  work="$(mktemp -d "${TMPDIR:-/tmp}/velmora-deb-test.XXXXXX")"
  trap 'rm -rf "$work"' EXIT
  cpack --config "$2/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; exit 1; }
  debs="$work"
else
  debs="$1"
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

package_file() {   # the .deb of package $1
  local f
  f="$(ls "$debs"/"$1"_*.deb 2>/dev/null | head -n1)"
  [ -n "$f" ] || { echo "FAIL: no package $1 in $debs"; ls "$debs"; exit 1; }
  echo "$f"
}
contents() { dpkg-deb --contents "$1" | awk '{print $6}'; }

# expect_files <deb> <regex>...: each regex matches a path in the package
expect_files() {
  local deb="$1"; shift
  local list; list="$(contents "$deb")"
  for pattern in "$@"; do
    grep -Eq "^\./usr/$pattern\$" <<<"$list" || fail "$(basename "$deb") lacks usr/$pattern"
  done
}
# refuse_files <deb> <regex>...: no path in the package matches
refuse_files() {
  local deb="$1"; shift
  local list; list="$(contents "$deb")"
  for pattern in "$@"; do
    if grep -Eq "^\./usr/$pattern\$" <<<"$list"; then fail "$(basename "$deb") holds usr/$pattern"; fi
  done
}
# expect_depends <deb> <package>...: each package is in the Depends field
expect_depends() {
  local deb="$1"; shift
  local depends; depends="$(dpkg-deb --field "$deb" Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')"
  for p in "$@"; do
    grep -qx "$p" <<<"$depends" || fail "$(basename "$deb") does not depend on $p (Depends: $(dpkg-deb --field "$deb" Depends))"
  done
}

libdir='lib(/[^/]+)?'

converter="$(package_file velmora)"
expect_files "$converter" \
  bin/velmora85 bin/velmora9 bin/velmora11 bin/velmora-import bin/velmora-render bin/velmora-migrate \
  share/man/man1/velmora85.1.gz share/man/man1/velmora9.1.gz share/man/man1/velmora11.1.gz \
  share/man/man1/velmora-import.1.gz share/man/man1/velmora-render.1.gz share/man/man1/velmora-migrate.1.gz \
  share/doc/velmora/README.md share/doc/velmora/converter-usage.md
refuse_files "$converter" "include/.*" "$libdir/libQvMultiColumn.*"
# Linked libraries (dpkg-shlibdeps), and the ODBC configuration tools and
# SQLite driver the converter loads at run time.
expect_depends "$converter" libc6 libstdc++6 libodbc2 libqt6widgets6 libmdb3 unixodbc libsqliteodbc

runtime="$(package_file libqvmulticolumn2)"
expect_files "$runtime" "$libdir/libQvMultiColumn\.so\.2" "$libdir/libQvMultiColumn\.so\.2\.0\.0"
refuse_files "$runtime" "$libdir/libQvMultiColumn\.so" "include/.*" "bin/.*"
expect_depends "$runtime" libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6sql6
# The packaged library exports its public API only.
unpacked="$(mktemp -d "${TMPDIR:-/tmp}/velmora-deb-runtime.XXXXXX")"
dpkg-deb -x "$runtime" "$unpacked"
here="$(cd "$(dirname "$0")" && pwd)"
if ! bash "$here/../../controls/tests/exported-symbols-test.sh" \
    "$(find "$unpacked" -name 'libQvMultiColumn.so.2.0.0' | head -n1)" "$here/../../controls/public-symbols.txt"; then
  fail "$(basename "$runtime") exports more than the public API"
fi
rm -rf "$unpacked"

dev="$(package_file libqvmulticolumn-dev)"
expect_files "$dev" \
  include/QvMultiColumn/QvComboBox.h include/QvMultiColumn/QvListBox.h \
  include/QvMultiColumn/automation/FilePropertyBag.h include/QvMultiColumn/automation/Registration.h \
  include/QvMultiColumn/automation/QvTypeLibrary.h include/QvMultiColumn/qvmulticolumn_export.h \
  "$libdir/libQvMultiColumn\.so" \
  "$libdir/cmake/QvMultiColumn/QvMultiColumnConfig\.cmake" \
  "$libdir/cmake/QvMultiColumn/QvMultiColumnConfigVersion\.cmake" \
  "$libdir/cmake/QvMultiColumn/QvMultiColumnTargets\.cmake" \
  "$libdir/pkgconfig/QvMultiColumn\.pc" \
  ".*/plugins/designer/libqvmulticolumn_designer\.so"
refuse_files "$dev" "$libdir/libQvMultiColumn\.so\.2.*" "bin/.*" \
  "include/.*_p\.h" "include/.*/(FontText|RegistryFile|ToolboxBitmaps|modCombo|QvRowStore)\.h"
expect_depends "$dev" libqvmulticolumn2 qt6-base-dev libqt6core6

for deb in "$converter" "$runtime" "$dev"; do
  echo "$(dpkg-deb --field "$deb" Package) $(dpkg-deb --field "$deb" Version): $(dpkg-deb --field "$deb" Depends)"
done
[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all packages hold their files and dependencies"
