#!/usr/bin/env bash
# "Sonderzeichen ersetzen" over 10 MB of German text, printed beside sed doing the same seven
# replacements: bench/special_chars.sh BUILD_DIR (a build with -DPELTO_BENCH=ON).
set -euo pipefail
build=${1:?build directory with the benchmarks}
exec "$build/bench/pelto_bench" --benchmark_filter='^SpecialChars_'
