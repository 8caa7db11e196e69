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

# `callgrind_run OUT ARGS...` runs the program under callgrind, its instrumentation started by the
# program itself, into the files OUT.*; its messages go to OUT.log and are shown when it fails.
callgrind_run() {
  local out=$1
  shift
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out" \
    "$program" "$@" 2>"$out.log" >/dev/null ||
    { cat "$out.log" >&2; exit 1; }
}

# `callgrind_count OUT DUMP`: the instructions of the dump DUMP of a run into OUT.
callgrind_count() {
  local file
  file=$(grep -l "^desc: Trigger: Client Request: $2\$" "$1".* | head -n 1)
  awk '/^(summary|totals):/ { print $2; exit }' "$file"
}
