#!/usr/bin/env bash
# Times two velmora11 programs on the same benchmark corpus, alternately, so
# that both see the same machine (the speed of a shared machine changes from
# minute to minute):
#
#   bench/converter-compare.sh OLD NEW [N] [ROUNDS]     (default: N 2000, 3 rounds)
#
# OLD and NEW are velmora11 programs, for instance an earlier build's and
# build/converter/app/velmora11. The corpus of N typical layouts (plus one
# subreport layout) is made once by converter_corpus (VELMORA_CORPUS_MAKER,
# default the one next to NEW's build, bench/converter_corpus) and converted
# by OLD, then NEW, ROUNDS times, in console mode against the example
# database. Each run prints its elapsed seconds, reports per second,
# processor time (user + system) and peak memory; the last lines give each
# program's median. The two programs' outputs (.rpt files and log) must be
# equal, byte for byte. Nothing is built; everything is made under
# VELMORA_BENCH_DIR (default /tmp/velmora-converter-compare).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -ge 2 ] || { echo "usage: $0 OLD NEW [N] [ROUNDS]" >&2; exit 2; }
old="$(realpath "$1")"
new="$(realpath "$2")"
n="${3:-2000}"
rounds="${4:-3}"
maker="${VELMORA_CORPUS_MAKER:-$(dirname "$new")/../../bench/converter_corpus}"
base="${VELMORA_BENCH_DIR:-/tmp/velmora-converter-compare}"
command -v /usr/bin/time >/dev/null || { echo "needs /usr/bin/time" >&2; exit 1; }

source "$here/scripts/lib/example-data-source.sh"
rm -rf "$base"
mkdir -p "$base"
make_example_data_source "$base/db"
make_settings_keeping_inputs "$base/config"
export VELMORA_UI=console

corpus="$base/corpus"
mkdir -p "$corpus"
"$maker" "$corpus" "$n" "$here/examples/logo.bmp" >/dev/null

# run LABEL PROGRAM ROUND: converts the corpus, prints one row, keeps the
# outputs in $base/out-LABEL.
run() {
  local label="$1" program="$2" round="$3" stats="$base/time.txt"
  rm -f "$corpus"/*.rpt "$corpus/ReportConversion.txt"
  sync
  (cd "$corpus" && /usr/bin/time -f '%e %M %U %S' -o "$stats" "$program" reports.txt >/dev/null 2>"$base/stderr-$label.txt")
  read -r seconds peak_kb user_s sys_s < "$stats"
  awk -v l="$label" -v r="$round" -v n="$n" -v s="$seconds" -v kb="$peak_kb" -v u="$user_s" -v y="$sys_s" 'BEGIN {
    printf "%-4s %6s %10.2f %12.1f %10.2f %10.1f\n", l, r, s, (n + 1) / s, u + y, kb / 1024 }'
  rm -rf "$base/out-$label"
  mkdir -p "$base/out-$label"
  cp "$corpus"/*.rpt "$corpus/ReportConversion.txt" "$base/out-$label/"
}

printf '%-4s %6s %10s %12s %10s %10s\n' prog round seconds reports/s cpu_s peakMB
rows="$base/rows.txt"
: > "$rows"
for round in $(seq "$rounds"); do
  run old "$old" "$round" | tee -a "$rows"
  run new "$new" "$round" | tee -a "$rows"
  diff -rq "$base/out-old" "$base/out-new" >/dev/null ||
    { echo "the outputs of OLD and NEW differ (round $round): diff -r $base/out-old $base/out-new" >&2; exit 1; }
done
for label in old new; do
  grep "^$label " "$rows" | sort -k3,3g | awk -v m=$(( (rounds + 1) / 2 )) 'NR == m { $2 = "median"; print }' |
    awk '{ printf "%-4s %6s %10.2f %12.1f %10.2f %10.1f\n", $1, $2, $3, $4, $5, $6 }'
done
