#!/bin/sh
# The missiles' nearest-target scan side by side with a headless Godot 3 scene of the same
# 2,000 missiles and 2,000 targets: prints both figures (ns per missile-target pair) and the
# ratio. Installs Debian's godot3-server when it is missing (never done by scripts/setup).
#   bench/peer/nearest_target.sh [build dir, default build/release]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build/release}
bench="$build/bench/world/bench_missiles"

if ! command -v godot3-server >/dev/null 2>&1; then
  echo "installing godot3-server from Debian's packages" >&2
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get install -y godot3-server >&2
fi
if [ ! -x "$bench" ]; then
  echo "$bench is missing: build it first (cmake --build --preset release --target bench_missiles)" >&2
  exit 1
fi

peer=$(godot3-server --path "$here/nearest_target" 2>/dev/null |
  sed -n 's/^peer nearest_target ns_per_pair \([0-9.]*\).*/\1/p')
[ -n "$peer" ] || { echo "the Godot scene printed no figure" >&2; exit 1; }

# Band 0..100 over the same town as the Godot scene; the grid's figure is per missile.
ours_json=$("$bench" --benchmark_filter='/100$' --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null)
echo "$ours_json" | PEER="$peer" python3 -c '
import json, os, sys
peer = float(os.environ["PEER"])
targets = 2000
runs = {r["run_name"]: r for r in json.load(sys.stdin)["benchmarks"] if r.get("aggregate_name") == "median"}
scan = runs["BM_NearestScanPerPair/100"]["ns_per_item"]
grid = runs["BM_NearestIndexPerMissile/100"]["ns_per_item"] / targets
print(f"Godot 3 scene (GDScript, the rule as written): {peer:.2f} ns per missile-target pair")
print(f"game, the scan as written:                     {scan:.3f} ns per pair, {peer / scan:.0f}x faster")
print(f"game, the target grid:                         {grid:.3f} ns per pair, {peer / grid:.0f}x faster")
'
