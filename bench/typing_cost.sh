#!/usr/bin/env bash
# The cost of one typed character and of one redraw of the editor view in a 100 MB text, against
# the same in a 1 KB text, as instructions counted by callgrind. Prints the figures and their
# ratios (the aim is at most 1.2); it never fails on them.
#
#   bench/typing_cost.sh [BUILD_DIR]      (default: build-bench, configured with -DPELTO_BENCH=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
program=$build/bench/typing_cost
if [ ! -x "$program" ]; then
  echo "missing $program: run scripts/build $build -DPELTO_BENCH=ON" >&2
  exit 1
fi
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }

# Must match `typed` and `redraws` in typing_cost.cpp.
typed=20
redraws=10
small=1024
large=$((100 * 1024 * 1024))

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions of one dump ("typing" or "redraw") of a run.
count() {
  local file
  file=$(grep -l "^desc: Trigger: Client Request: $2\$" "$out/$1".* | head -n 1)
  awk '/^(summary|totals):/ { print $2; exit }' "$file"
}

for size in $small $large; do
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$size" \
    "$program" "$size" 2>"$out/$size.log" >/dev/null ||
    { cat "$out/$size.log" >&2; exit 1; }
done

report() {
  local name=$1 per=$2 a b
  a=$(count $small "$name")
  b=$(count $large "$name")
  awk -v n="$name" -v a="$a" -v b="$b" -v per="$per" 'BEGIN {
    printf "%-7s 1 KB: %12.0f  100 MB: %12.0f  instructions each   ratio %.3f (aim <= 1.2)\n",
      n, a / per, b / per, b / a }'
}
report typing $typed
report redraw $redraws
