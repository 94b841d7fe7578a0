#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds the small program
# in consumer/ against the installed tree twice, through the CMake package
# (find_package(QvMultiColumn)) and through pkg-config, and runs both
# offscreen.
#   install-consumer-test.sh <build dir> [extra compiler and linker flags]
set -euo pipefail
build_dir="$1"
extra_flags="${2:-}"
here="$(cd "$(dirname "$0")" && pwd)"

work="$(mktemp -d "${TMPDIR:-/tmp}/qv-install-test.XXXXXX")"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
export QT_QPA_PLATFORM=offscreen

echo "== cmake --install into $prefix"
cmake --install "$build_dir" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
for f in lib/libQvMultiColumn.so include/QvMultiColumn/QvComboBox.h \
         include/QvMultiColumn/automation/FilePropertyBag.h include/QvMultiColumn/qvmulticolumn_export.h \
         lib/cmake/QvMultiColumn/QvMultiColumnConfig.cmake lib/pkgconfig/QvMultiColumn.pc; do
  [ -e "$prefix/$f" ] || { echo "missing from the installed tree: $f"; exit 1; }
done

# The installed library exports its public API only.
bash "$here/../../controls/tests/exported-symbols-test.sh" "$prefix/lib/libQvMultiColumn.so" \
  "$here/../../controls/public-symbols.txt"

for program in velmora85 velmora9 velmora11 velmora-import velmora-render velmora-migrate; do
  [ -x "$prefix/bin/$program" ] || { echo "missing program: bin/$program"; exit 1; }
  [ -s "$prefix/share/man/man1/$program.1.gz" ] || { echo "missing man page: $program.1.gz"; exit 1; }
done
[ -s "$prefix/share/doc/velmora/README.md" ] || { echo "missing docs in share/doc/velmora"; exit 1; }
if command -v man >/dev/null; then
  # Whole outputs are read before matching: with pipefail, grep -q leaving
  # early would fail the pipeline through the writer's broken pipe.
  page="$(MANPATH="$prefix/share/man" man -P cat velmora11 2>/dev/null || true)"
  grep -q '^NAME' <<<"$page" \
    || { echo "man velmora11 shows no page"; exit 1; }
fi
# The Designer plugin finds the installed library through its RUNPATH.
plugin="$(find "$prefix" -path '*/plugins/designer/libqvmulticolumn_designer.so' | head -n1)"
if [ -n "$plugin" ]; then
  links="$(ldd "$plugin")"
  grep -q "libQvMultiColumn.so.2 => $prefix/lib/" <<<"$links" \
    || { echo "the Designer plugin does not find $prefix/lib/libQvMultiColumn.so.2"; ldd "$plugin"; exit 1; }
fi

echo "== CMake package"
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
CXXFLAGS="$extra_flags" LDFLAGS="$extra_flags" \
  cmake -S "$here/consumer" -B "$work/cmake-build" "${generator[@]}" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release >"$work/configure.log" \
  || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake-build"
"$work/cmake-build/qv_consumer" "$work/cmake.bag"

echo "== pkg-config"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
pkg-config --exact-version=2.0.0 QvMultiColumn
# Qt's headers ask for position-independent code (-fPIC).
# shellcheck disable=SC2046,SC2086
c++ -std=c++17 -fPIC $extra_flags "$here/consumer/main.cpp" -o "$work/qv_consumer_pc" \
  $(pkg-config --cflags --libs QvMultiColumn)
LD_LIBRARY_PATH="$prefix/lib" "$work/qv_consumer_pc" "$work/pkg-config.bag"
echo "== both builds ran"
