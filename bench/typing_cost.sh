#!/usr/bin/env bash
# The cost of one typed character and of one redraw of the editor view in a 100 MB text, against
# the same in a 1 KB text, as instructions counted by callgrind: once for a CP437 text, once for a
# UTF-8 message with one "€" per 1,000 lines (typing "ä" and "€"), once for a UTF-8 message with a
# wide character on every 100-byte line, a million in all (typing "x" and "日"), and once for lines
# of 40 CJK characters, each kept beside the text (typing "x" and "日"). Prints the
# figures and their ratios (the aim is at most 1.2); it never fails on them. Typing is also
# measured with undo recording off, and the cost of recording printed as the ratio of the two (the
# aim is at most 1.1).
#
#   bench/typing_cost.sh [BUILD_DIR]      (default: build-bench, configured with -DPELTO_BENCH=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
. "$root/bench/callgrind_program.sh"
callgrind_program "$build" typing_cost

# Must match `typed` and `redraws` in typing_cost.cpp.
typed=20
redraws=10
small=1024
large=$((100 * 1024 * 1024))

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions of one dump ("typing" or "redraw") of a run.
count() { callgrind_count "$out/$1" "$2"; }

# run NAME BYTES [utf8]
run() {
  local name=$1
  shift
  callgrind_run "$out/$name" "$@"
}

# report FORM DUMP COUNT: the small and the large run of one text form.
report() {
  local form=$1 name=$2 per=$3 a b
  a=$(count "$form-small" "$name")
  b=$(count "$form-large" "$name")
  awk -v f="$form" -v n="$name" -v a="$a" -v b="$b" -v per="$per" 'BEGIN {
    printf "%-5s %-7s 1 KB: %12.0f  100 MB: %12.0f  instructions each   ratio %.3f (aim <= 1.2)\n",
      f, n, a / per, b / per, b / a }'
}

for form in cp437 utf8 wide cjk; do
  extra=()
  [ "$form" != cp437 ] && extra=("$form")
  run "$form-small" $small "${extra[@]}"
  run "$form-large" $large "${extra[@]}"
  report "$form" typing $typed
  report "$form" redraw $redraws
  run "$form-unrecorded" $large "${extra[@]}" unrecorded
  a=$(count "$form-unrecorded" typing)
  b=$(count "$form-large" typing)
  awk -v f="$form" -v a="$a" -v b="$b" -v per="$typed" 'BEGIN {
    printf "%-5s typing  100 MB without undo: %12.0f  with: %12.0f  ratio %.3f (aim <= 1.1)\n",
      f, a / per, b / per, b / a }'
done
