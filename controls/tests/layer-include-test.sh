#!/usr/bin/env bash
# Compiles a one-line source that includes one header with the include
# folders a target publishes to its users, and checks the outcome: a header
# of the layer itself (or of one below it) compiles, a header of a layer
# above it or an internal header is not found.
#
#   layer-include-test.sh <compiler> compiles|not-found <header> <include folder>...
set -euo pipefail

compiler=$1
expect=$2
header=$3
shift 3
flags=()
for dir in "$@"; do
  [[ -n $dir ]] && flags+=("-I$dir")
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '#include <%s>\n' "$header" > "$work/probe.cpp"

if "$compiler" -std=c++20 -fPIC -fsyntax-only "${flags[@]}" "$work/probe.cpp" > "$work/out" 2>&1; then
  outcome=compiles
elif grep -q "$header: No such file or directory" "$work/out"; then
  outcome=not-found
else
  outcome=fails
fi

if [[ $outcome != "$expect" ]]; then
  echo "FAIL: #include <$header> $outcome, expected: $expect"
  cat "$work/out"
  exit 1
fi
echo "OK: #include <$header> $outcome"
