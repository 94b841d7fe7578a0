#!/usr/bin/env bash
# Builds the Debian packages (velmora, libqvmulticolumn2, libqvmulticolumn-dev)
# with CPack into build-package/ (or the folder given), for the prefix /usr.
#   scripts/package.sh [build folder]
# Installs what is missing first (scripts/install-deps.sh). The .deb files
# land in the build folder; their dependencies on shared libraries come from
# the binaries through dpkg-shlibdeps.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
build_dir="${1:-build-package}"

bash scripts/install-deps.sh
generator=()
if command -v ninja >/dev/null; then generator=(-G Ninja); fi
cmake -S . -B "$build_dir" "${generator[@]}" -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_BUILD_TESTS=OFF -DVELMORA_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
cd "$build_dir"
cpack -G DEB
ls -1 "$PWD"/*.deb
