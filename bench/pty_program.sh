# Sourced by the scripts that run the whole program in a pseudo-terminal (through pty_program.py):
# `pty_program BUILD` sets `program` to the pelto of the build tree and makes sure python3 is
# there; it ends the script when either is missing.
pty_program() {
  program=$1/pelto
  [ -x "$program" ] || { echo "missing $program: run scripts/build $1" >&2; exit 1; }
  command -v python3 >/dev/null || { echo "python3 is needed to drive the pseudo-terminal" >&2; exit 1; }
}
