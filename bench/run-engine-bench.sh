#!/usr/bin/env bash
# Runs the report engine's benchmark (bench/engine_bench.cpp) for a few
# database sizes: records per second against the floor, and peak memory,
# which stays flat as the number of records grows; the largest size again
# with a display format on every field (BENCH_FORMATS). Then formula evaluation
# alone (bench/engine_formula_bench.cpp): time per evaluation.
#   bench/run-engine-bench.sh [ORDERS ...]     (default: 2000 10000 50000)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
cmake -S . -B build >/dev/null
cmake --build build -j2 --target engine_bench engine_formula_bench >/dev/null
sizes=("$@")
[ ${#sizes[@]} -eq 0 ] && sizes=(2000 10000 50000)
for n in "${sizes[@]}"; do
  echo "== $n orders, $((n * 5)) order lines"
  nice -n 19 ./build/bench/engine_bench "$n" 3
done
echo "== with a display format on every field: ${sizes[-1]} orders"
BENCH_FORMATS=1 nice -n 19 ./build/bench/engine_bench "${sizes[-1]}" 3
echo "== formula evaluation"
nice -n 19 ./build/bench/engine_formula_bench 2000000 3
