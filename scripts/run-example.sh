#!/usr/bin/env bash
# Installs what is missing, builds, and converts the bundled example.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)"
echo "The converter is not built yet."
