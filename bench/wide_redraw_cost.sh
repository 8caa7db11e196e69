#!/usr/bin/env bash
# The cost of redrawing a 100x30 editor view full of wide characters and emoji against one of
# ASCII (Wide_redrawWide and Wide_redrawAscii of pelto_bench), as instructions counted by callgrind
# per redraw: a figure that a busy machine does not blur, printed beside the ratio of the two (the
# aim is at most 1.5). It never fails on them.
#
#   bench/wide_redraw_cost.sh [BUILD_DIR]      (default: build-bench, configured with -DPELTO_BENCH=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
. "$root/bench/callgrind_program.sh"
callgrind_program "$build" pelto_bench

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions per redraw: the calls of drawView made by the benchmark's loop, the most costly
# call site of it in the run.
per_redraw() {
  valgrind --tool=callgrind --callgrind-out-file="$out/$1" "$program" \
    --benchmark_filter="^$1\$" --benchmark_min_time=0.05 >/dev/null 2>"$out/$1.log" ||
    { cat "$out/$1.log" >&2; exit 1; }
  callgrind_annotate --inclusive=yes --tree=calling --context=0 "$out/$1" 2>/dev/null |
    grep -F '=> ' | grep -F 'pelto::View::drawView() (' |
    sed -E 's/^ *([0-9,]+).*\(([0-9]+)x\).*/\1 \2/' | tr -d , | sort -n | tail -n 1 |
    awk '{ printf "%.0f", $1 / $2 }'
}

ascii=$(per_redraw Wide_redrawAscii)
wide=$(per_redraw Wide_redrawWide)
awk -v a="$ascii" -v w="$wide" 'BEGIN {
  printf "redraw 100x30  ASCII: %9.0f  wide: %9.0f  instructions each   ratio %.3f (aim <= 1.5)\n",
    a, w, w / a }'
