#!/usr/bin/env bash
# Find, replace-all, quoting and reformatting over 100 MB of German text, printed beside memmem,
# sed and fmt doing the same job: bench/message_text.sh BUILD_DIR (a build with -DPELTO_BENCH=ON).
set -euo pipefail
build=${1:?build directory with the benchmarks}
missing=()
command -v sed >/dev/null 2>&1 || missing+=(sed)
command -v fmt >/dev/null 2>&1 || missing+=(coreutils)
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update -qq && apt-get install -y -qq "${missing[@]}" >/dev/null
fi
exec "$build/bench/pelto_bench" --benchmark_filter='^(Find|Replace|Quote|Format)_'
