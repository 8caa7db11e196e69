# Sourced by the scripts that count instructions with callgrind: `callgrind_program BUILD NAME`
# sets `program` to the benchmark program NAME of the build tree and makes sure valgrind is there
# (installing it when missing); it ends the script when either cannot be had.
callgrind_program() {
  program=$1/bench/$2
  if [ ! -x "$program" ]; then
    echo "missing $program: run scripts/build $1 -DPELTO_BENCH=ON" >&2
    exit 1
  fi
  if ! command -v valgrind >/dev/null; then
    echo "installing valgrind" >&2
    apt-get install -y valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
  fi
}
