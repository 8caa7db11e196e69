#!/usr/bin/env bash
# The spelling marks with the German system dictionary (de_DE), printed and never judged:
# - one typed character with the marks on against off, as instructions counted by callgrind on
#   German prose of 1 KB and of 100 MB (the aim is at most 1.1);
# - a screen of 30 lines of prose marked after typing stops (the aim is at most 20 ms), and a page
#   down in 100 MB drawn with its marks (the aim is at most 30 ms), each with no verdict kept.
# Each on a letter of 30 lines with a few typos, and on Debian's book on package management, prose
# rich in words (bench/german_prose.sh).
#
#   bench/spelling_marks.sh [BUILD_DIR]      (default: build-bench, configured with -DPELTO_BENCH=ON)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
. "$root/bench/callgrind_program.sh"
callgrind_program "$build" spelling_marks

# Must match `typed` in spelling_marks.cpp.
typed=20
small=1024
large=$((100 * 1024 * 1024))

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Instructions of the "typing" dump of a run.
count() { callgrind_count "$out/$1" typing; }

# run NAME BYTES on|off
run() {
  local name=$1
  shift
  callgrind_run "$out/$name" typing "$@"
}

"$root/bench/german_prose.sh" "$out/book.txt"

for prose in letter book; do
  if [ $prose = book ]; then export PELTO_BENCH_PROSE="$out/book.txt"; else unset PELTO_BENCH_PROSE; fi
  echo "== prose: $prose"
  for size in small large; do
    bytes=$small
    [ $size = large ] && bytes=$large
    run "$prose-$size-off" "$bytes" off
    run "$prose-$size-on" "$bytes" on
    a=$(count "$prose-$size-off")
    b=$(count "$prose-$size-on")
    awk -v s="$size" -v a="$a" -v b="$b" -v per="$typed" 'BEGIN {
      printf "typing %-5s marks off: %10.0f  on: %10.0f  instructions each   ratio %.3f (aim <= 1.1)\n",
        s, a / per, b / per, b / a }'
  done

  for bytes in $small $large; do
    read -r screen page marked < <("$program" latency "$bytes")
    printf "%9d bytes: screen marked %6.1f ms after typing (aim <= 20), page down drawn with its marks %6.1f ms (aim <= 30), %d marks\n" \
      "$bytes" "$screen" "$page" "$marked"
  done
done
