#!/usr/bin/env bash
# Runs a libFuzzer target of fuzz/ (see docs/fuzzing.md).
#
#   scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   scripts/fuzz.sh all SECONDS          every target of fuzz/targets.txt in turn
#
# Builds the targets with clang into build-fuzz/ (sanitizers and coverage on),
# gathers the seed corpus (fuzz/corpus/TARGET plus what the examples give),
# and fuzzes for SECONDS with a 5 s timeout per input and a 2 GB memory limit.
# New inputs are kept in build-fuzz/corpus/TARGET for later runs; a crash,
# leak, timeout or out-of-memory input is written to build-fuzz/findings/ and
# the script fails.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
[ $# -ge 2 ] || { sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 2; }
target="$1"
seconds="$2"
shift 2

build="$here/build-fuzz"  # absolute: a target may change its folder
bash scripts/install-deps.sh
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DVELMORA_FUZZ=ON -DVELMORA_BUILD_TESTS=OFF \
    -DVELMORA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" >/dev/null
fi

if [ "$target" = all ]; then
  targets=$(grep -v '^#' fuzz/targets.txt)
else
  grep -qx "$target" fuzz/targets.txt || { echo "unknown fuzz target: $target (see fuzz/targets.txt)" >&2; exit 2; }
  targets="$target"
fi
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" --target $targets

# Seeds kept in the repository, plus those the examples give each target.
gather_seeds() {
  local name="$1" seeds="$build/seeds/$1"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  if [ -d "fuzz/corpus/$name" ]; then cp fuzz/corpus/"$name"/* "$seeds"/ 2>/dev/null || true; fi
  local i=0 line
  case "$name" in
    fuzz_layout) cp examples/*.lyt "$seeds"/ ;;
    fuzz_report_list) cp examples/reports.txt "$seeds"/examples.txt ;;
    fuzz_picture) cp examples/logo.bmp docs/images/status-window.png "$seeds"/ ;;
    fuzz_saveastext)
      cp examples/access-export/*.bas "$seeds"/
      # Access's own exports, read where they are (beside the project).
      if [ -d ../shared/saveastext ]; then cp ../shared/saveastext/*.bas "$seeds"/ 2>/dev/null || true; fi ;;
    fuzz_formula_eval)
      # The formula texts of the engine's table of formula cases.
      sed -n 's/^ *{"\(\([^"\\]\|\\.\)*\)", ".*/\1/p' engine/tests/FormulaTest.cpp |
        sed -e 's/\\"/"/g' -e 's/\\\\/\\/g' | sort -u | while IFS= read -r line; do
        i=$((i + 1))
        printf '%s' "$line" > "$seeds/case-$i"
      done ;;
    fuzz_sql_gate)
      # The examples' SELECT record sources, read as Access SELECT statements
      # (the first byte chooses dialect and kind: 5 is Access, SELECT).
      grep -h '^ *RecordSource *= *"SELECT' examples/*.lyt | sed -e 's/^ *RecordSource *= *"//' -e 's/"\r\{0,1\}$//' |
        sort -u | while IFS= read -r line; do
        i=$((i + 1))
        printf '\005%s' "$line" > "$seeds/example-$i"
      done ;;
    fuzz_query_definitions)
      # Real query exports, read where they are (beside the project), each
      # behind an odd first byte, which makes the target read an export.
      if [ -d ../shared/saveastext-queries ]; then
        for line in ../shared/saveastext-queries/*.bas; do
          { printf '\001'; cat "$line"; } > "$seeds/$(basename "$line")"
        done
      fi ;;
    fuzz_sql_clauses | fuzz_bracketed_names | fuzz_expression)
      local key=RecordSource
      [ "$name" = fuzz_expression ] && key=ControlSource
      grep -h "^ *$key *=" examples/*.lyt | sed -e "s/^ *$key *= *//" -e 's/^"//' -e 's/"\r\{0,1\}$//' \
        -e 's/""/"/g' -e 's/^=//' | sort -u | while IFS= read -r line; do
        i=$((i + 1))
        printf '%s' "$line" > "$seeds/example-$i"
      done ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$here/scripts/lsan.supp}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen
mkdir -p "$build/findings"
failed=0
for name in $targets; do
  gather_seeds "$name"
  mkdir -p "$build/corpus/$name"
  dict=()
  [ -f "fuzz/dict/$name.dict" ] && dict=(-dict="$here/fuzz/dict/$name.dict")
  echo "== $name: $seconds s"
  if ! "$build/fuzz/$name" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name-" "${dict[@]}" "$@" \
      "$build/corpus/$name" "$build/seeds/$name" 2>"$build/$name.log"; then
    failed=1
    echo "!! $name found a fault; see $build/$name.log and $build/findings/" >&2
    tail -40 "$build/$name.log" >&2
  fi
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)|cov: ' "$build/$name.log" | tail -3
done
exit $failed
