#!/usr/bin/env bash
# The whole program on a 100 MB message in a pseudo-terminal: open it, Ctrl+PgDn, type one
# character, F2, Alt+X. Prints the time against `dd bs=32k` copying the same file, the peak
# memory against 1.05 x the file size + 5 MB, and the start-up time to the first screen. It
# prints figures and ratios only and never fails on them.
#
#   bench/mail_roundtrip.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
program=$build/pelto
[ -x "$program" ] || { echo "missing $program: run scripts/build $build" >&2; exit 1; }
command -v python3 >/dev/null || { echo "python3 is needed to drive the pseudo-terminal" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"

# 100 MB of 70-character lines ending in CR LF, plain ASCII so no question comes on quitting.
python3 - "$work/message.txt" <<'PY'
import sys
line = (b"Dies ist eine Zeile eines sehr langen Textes fuer den Lasttest 0123" + b"\r\n")
size = 100 * 1024 * 1024
with open(sys.argv[1], "wb") as f:
    f.write(line * (size // len(line)) + b"x" * (size % len(line)))
PY

dd_start=$(date +%s.%N)
dd if="$work/message.txt" of="$work/copy.txt" bs=32k status=none
sync "$work/copy.txt"
dd_end=$(date +%s.%N)
rm -f "$work/copy.txt"

PELTO_HOME="$work/home" python3 - "$program" "$work" "$dd_start" "$dd_end" <<'PY'
import os, pty, select, sys, time

program, work, dd_start, dd_end = sys.argv[1], sys.argv[2], float(sys.argv[3]), float(sys.argv[4])
message = os.path.join(work, "message.txt")
size = os.path.getsize(message)

def run(args, keys, wait_for):
    """Starts the program in a pty; sends the keys once wait_for shows; returns
    (seconds to the first screen, seconds in all, peak RSS in KB, exit code)."""
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
        os.execv(program, [program] + args)
    seen = b""
    first = None
    keys_sent = False
    while True:
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                data = os.read(fd, 65536)
            except OSError:
                data = b""
            if not data:
                break
            if first is None:
                first = time.monotonic() - start
            seen = (seen + data)[-4096:]
        if not keys_sent and wait_for in seen:
            for k in keys:
                os.write(fd, k)
                time.sleep(0.05)
            keys_sent = True
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done == pid:
            break
    if not done:
        _, status, usage = os.wait4(pid, 0)
    total = time.monotonic() - start
    os.close(fd)
    return first, total, usage.ru_maxrss, os.waitstatus_to_exitcode(status)

ctrl_pgdn, f2, alt_x = b"\x1b[6;5~", b"\x1bOQ", b"\x1bx"
first, total, rss_kb, code = run([message], [ctrl_pgdn, b"!", f2, alt_x], b"Beenden")
empty_first, _, _, _ = run([], [alt_x], b"Beenden")

dd = dd_end - dd_start
budget_kb = (1.05 * size + 5 * 1024 * 1024) / 1024
print(f"file size            {size / 1048576:10.1f} MB")
print(f"pelto open..quit     {total:10.3f} s   (includes 4 x 50 ms between keys)")
print(f"dd bs=32k copy       {dd:10.3f} s")
print(f"time ratio           {total / dd:10.2f}")
print(f"peak RSS             {rss_kb / 1024:10.1f} MB")
print(f"memory budget        {budget_kb / 1024:10.1f} MB   (1.05 x file + 5 MB)")
print(f"RSS / budget         {rss_kb / budget_kb:10.2f}")
print(f"first screen, 100 MB {first * 1000:10.0f} ms")
print(f"first screen, empty  {empty_first * 1000:10.0f} ms")
print(f"exit code            {code:10d}")
with open(message, "rb") as f:
    f.seek(-3, os.SEEK_END)
    print(f"saved end            {f.read()!r:>10}")
PY
