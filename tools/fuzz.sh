#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer) and runs each for SECONDS (default 60).
#   tools/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 3 >/dev/null
# Each target's seeds: its corpus folder, and the game's own files of that kind.
game_seeds() {
  case "$1" in
    pointer_script) ls tests/e2e/data/*.txt ;;
    skeleton) find assets -name '*.skeleton.json' ;;
    vehicle) ls assets/vehicles/*/vehicle.json ;;
  esac
}
for t in links_file state_file pointer_script skeleton vehicle parent_links; do
  corpus=$(mktemp -d)
  log=$(mktemp)
  cp fuzz/corpus/${t%_file}/* "$corpus"/ 2>/dev/null || true
  i=0
  for f in $(game_seeds "$t"); do cp "$f" "$corpus/game_$i"; i=$((i + 1)); done
  echo "fuzz: $t for ${seconds}s"
  rc=0
  "build/fuzz/fuzz/fuzz_$t" -max_total_time="$seconds" -max_len=70000 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "$corpus" >"$log" 2>&1 || rc=$?
  grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|==.*ERROR|SUMMARY)" "$log" || true
  rm -rf "$corpus"
  if [ "$rc" -ne 0 ]; then
    tail -n 40 "$log"
    rm -f "$log"
    echo "fuzz: $t found a fault"
    exit 1
  fi
  rm -f "$log"
done
echo "fuzz: no findings"
