#!/usr/bin/env bash
# Writes new reference images of the example reports' pages
# (pages/tests/reference/), after an intended change of how pages look.
# Review the changed images (git diff --stat, an image viewer) before committing them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
bash scripts/install-deps.sh
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target velmora_pages_example_tests
rm -f pages/tests/reference/*.png
VELMORA_SOURCE_DIR="$here" VELMORA_UPDATE_REFERENCES=1 QT_QPA_PLATFORM=offscreen \
  build/pages/tests/velmora_pages_example_tests
git status --short pages/tests/reference
