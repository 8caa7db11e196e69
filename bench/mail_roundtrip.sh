#!/usr/bin/env bash
# The whole program on two 100 MB messages (CP437 with CR LF; German UTF-8 with LF) in a
# pseudo-terminal: open it, Ctrl+PgDn, type one character, F2, Alt+X. Prints the time against
# `dd bs=32k conv=fsync` copying the same file, the peak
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

# Two 100 MB messages: 70-character lines ending in CR LF, CP437 (cp437.txt); and a
# German UTF-8 text with LF line ends, umlauts on most lines and one "€" per 1,000 lines
# (utf8.txt), as Linux mail programs hand it over.
python3 - "$work" <<'PY'
import sys, os
size = 100 * 1024 * 1024
# "ü" as CP437 byte 0x81, which is no valid UTF-8, so the file stays CP437 in a UTF-8 locale too.
ascii_line = b"Dies ist eine Zeile eines sehr langen Textes f\x81r den Lasttest 01234" + b"\r\n"
with open(os.path.join(sys.argv[1], "cp437.txt"), "wb") as f:
    f.write(ascii_line * (size // len(ascii_line)) + b"x" * (size % len(ascii_line)))
lines = ["Können wir uns am Donnerstag treffen? Grüße aus Köln, über die Brücke\n",
         "Das Wetter ist schön, wir gehen spazieren und essen danach zu Abend.\n",
         "Die Straße ist lang; dahinter liegt ein großer, grüner Garten mit Äpfeln\n"]
block = "".join(lines[i % 3] for i in range(999)) + "Der Eintritt kostet 5 € pro Person.\n"
data = block.encode("utf-8")
with open(os.path.join(sys.argv[1], "utf8.txt"), "wb") as f:
    f.write(data * (size // len(data)))
PY

# dd with conv=fsync: saving syncs too, so the durable copy is the fair comparison. Prints the
# wall seconds and the CPU seconds (user + system) of the copy.
dd_seconds() {
  python3 - "$1" "$work/copy.txt" <<'PY'
import os, resource, subprocess, sys, time
before = resource.getrusage(resource.RUSAGE_CHILDREN)
start = time.monotonic()
subprocess.run(["dd", "if=" + sys.argv[1], "of=" + sys.argv[2], "bs=32k", "conv=fsync",
                "status=none"], check=True)
wall = time.monotonic() - start
after = resource.getrusage(resource.RUSAGE_CHILDREN)
os.remove(sys.argv[2])
cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
print(f"{wall} {cpu}")
PY
}
dd_cp437=$(dd_seconds "$work/cp437.txt")
dd_utf8=$(dd_seconds "$work/utf8.txt")
cp "$work/utf8.txt" "$work/utf8.orig"

PELTO_HOME="$work/home" python3 - "$program" "$work" "$dd_cp437" "$dd_utf8" <<'PY'
import os, pty, select, sys, time

program, work = sys.argv[1], sys.argv[2]
dd_cp437, dd_utf8 = [tuple(map(float, arg.split())) for arg in sys.argv[3:5]]

def run(args, keys, wait_for):
    """Starts the program in a pty; sends the keys once wait_for shows; returns
    (seconds to the first screen, seconds in all, CPU seconds, peak RSS in KB, exit code)."""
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
            # All at once, as typed ahead: the program takes them one by one, so the time in
            # all is its own, with no pause of the script's in it.
            os.write(fd, b"".join(keys))
            keys_sent = True
        done, status, usage = os.wait4(pid, os.WNOHANG)
        if done == pid:
            break
    if not done:
        _, status, usage = os.wait4(pid, 0)
    total = time.monotonic() - start
    os.close(fd)
    cpu = usage.ru_utime + usage.ru_stime
    return first, total, cpu, usage.ru_maxrss, os.waitstatus_to_exitcode(status)

# Ctrl+PgDn, one character, F2, Alt+X; "n" answers the special-character question.
ctrl_pgdn, f2, alt_x = b"\x1b[6;5~", b"\x1bOQ", b"\x1bx"
keys = [ctrl_pgdn, b"!", f2, alt_x, b"n"]
empty_first, _, _, _, _ = run([], [alt_x], b"Beenden")
print(f"first screen, empty  {empty_first * 1000:10.0f} ms")
for name, dd, form in (("cp437.txt", dd_cp437, "CP437, CR LF"), ("utf8.txt", dd_utf8, "UTF-8, LF")):
    message = os.path.join(work, name)
    size = os.path.getsize(message)
    first, total, cpu, rss_kb, code = run([message], keys, b"Beenden")
    budget_kb = (1.05 * size + 5 * 1024 * 1024) / 1024
    dd_wall, dd_cpu = dd
    work_time = total
    print(f"--- {form}, {size / 1048576:.1f} MB")
    print(f"pelto open..quit     {work_time:10.3f} s")
    print(f"dd bs=32k conv=fsync {dd_wall:10.3f} s")
    print(f"time ratio           {work_time / dd_wall:10.2f}")
    print(f"pelto CPU            {cpu:10.3f} s   (user + system; steadier on a busy machine)")
    print(f"dd CPU               {dd_cpu:10.3f} s")
    print(f"CPU ratio            {cpu / dd_cpu:10.2f}")
    print(f"peak RSS             {rss_kb / 1024:10.1f} MB")
    print(f"memory budget        {budget_kb / 1024:10.1f} MB   (1.05 x file + 5 MB)")
    print(f"RSS / budget         {rss_kb / budget_kb:10.2f}")
    print(f"first screen         {first * 1000:10.0f} ms")
    print(f"exit code            {code:10d}")
    with open(message, "rb") as f:
        f.seek(-4, os.SEEK_END)
        print(f"saved end            {f.read()!r:>10}")
orig = os.path.join(work, "utf8.orig")
with open(orig, "rb") as a, open(os.path.join(work, "utf8.txt"), "rb") as b:
    same = a.read() + b"!" == b.read()
print(f"UTF-8 text kept      {'yes' if same else 'NO':>10}   (the old bytes and the typed '!')")
PY
