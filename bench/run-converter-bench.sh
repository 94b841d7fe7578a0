#!/usr/bin/env bash
# Conversion throughput benchmark.
#
#   bench/run-converter-bench.sh [N ...]     (default: 100 1000 10000)
#
# For each N: generates a corpus of N typical layouts (plus one subreport
# layout), converts it with velmora11 in console mode against the example
# database, and prints reports per second, time per report, peak memory, and
# the floor: the time to read all inputs and write outputs of the same total
# size, and the processor time (user + system) of the conversion, which a
# busy machine inflates less than the elapsed time. Everything is made under
# build/bench-run/. To time two builds of velmora11 against each other on one
# corpus, see bench/converter-compare.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(100 1000 10000)

bash scripts/install-deps.sh
command -v /usr/bin/time >/dev/null || apt-get install -y -qq time
cmake -S . -B build >/dev/null
cmake --build build -j"$(nproc)" --target velmora11 converter_corpus converter_floor >/dev/null

source scripts/lib/example-data-source.sh
base="$here/build/bench-run"
rm -rf "$base"
# Freeing an earlier run's gigabyte of files goes on in the background (on a
# file system mounted with discard); let it finish before anything is timed.
sync
sleep 5
make_example_data_source "$base/db"
make_settings_keeping_inputs "$base/config"

# Each N is converted and its floor measured back to back, several times
# (VELMORA_BENCH_RUNS, default 3): the speed of a shared machine changes from
# minute to minute, and the two timings of one run see the same machine. The
# run with the median ratio is printed again last, as "median".
runs="${VELMORA_BENCH_RUNS:-3}"
printf '%8s %10s %12s %12s %10s %10s %8s %8s %7s\n' N seconds reports/s ms/report peakMB floor_s ratio cpu_s run
for n in "${counts[@]}"; do
  corpus="$base/corpus-$n"
  mkdir -p "$corpus"
  build/bench/converter_corpus "$corpus" "$n" "$here/examples/logo.bmp"
  rows=()
  for run in $(seq "$runs"); do
    rm -f "$corpus"/*.rpt "$corpus/ReportConversion.txt"
    stats="$base/time-$n.txt"
    # Both timings start with nothing left to write back, so neither pays for
    # the other's (or the corpus's) writes.
    sync
    VELMORA_UI=console /usr/bin/time -f '%e %M %U %S' -o "$stats" \
      build/converter/app/velmora11 "$corpus/reports.txt" >/dev/null
    read -r seconds peak_kb user_s sys_s < "$stats"
    errors=$(grep -c 'error' "$corpus/ReportConversion.txt" || true)
    out_bytes=$(cat "$corpus"/*.rpt | wc -c)
    out_files=$(ls "$corpus"/*.rpt | wc -l)
    scratch="$base/floor-$n"
    rm -rf "$scratch"
    mkdir -p "$scratch"
    sync
    floor=$(build/bench/converter_floor "$corpus" "$out_bytes" "$out_files" "$scratch" 2>/dev/null)
    row=$(awk -v n="$n" -v s="$seconds" -v kb="$peak_kb" -v f="$floor" -v cpu="$(awk -v u="$user_s" -v y="$sys_s" 'BEGIN { print u + y }')" 'BEGIN {
      printf "%8d %10.2f %12.1f %12.3f %10.1f %10.3f %8.1f %8.2f", n, s, (n + 1) / s, 1000 * s / (n + 1),
        kb / 1024, f, (f > 0 ? s / f : 0), cpu }')
    printf '%s %7s\n' "$row" "$run"
    rows+=("$row")
    [ "$errors" -eq 0 ] || echo "  note: the log of N=$n holds $errors error lines"
    rm -rf "$scratch"
  done
  median=$(printf '%s\n' "${rows[@]}" | sort -k7,7g | awk -v m=$(( (runs + 1) / 2 )) 'NR == m')
  printf '%s %7s\n' "$median" median
done
