#!/usr/bin/env bash
# The whole program on two 100 MB messages (CP437 with CR LF; German UTF-8 with LF) in a
# pseudo-terminal: open it, Ctrl+PgDn, type one character, F2, Alt+X. Prints the time against
# `dd bs=32k conv=fsync` copying the same file (the median of three rounds each, taking turns;
# also dd writing over an old copy, which like saving frees a 100 MB file first),
# the peak memory against 1.05 x the file size + 5 MB, the start-up time to the first screen,
# and what the first touch of new memory costs on the machine. It prints figures and ratios
# only and never fails on them.
#
#   bench/mail_roundtrip.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/pty_program.sh"
pty_program "${1:-$root/build}"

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

cp "$work/utf8.txt" "$work/utf8.orig"

PELTO_HOME="$work/home" PYTHONPATH="$root/bench" python3 - "$program" "$work" <<'PY'
import mmap, os, resource, statistics, subprocess, sys, time
import pty_program

program, work = sys.argv[1], sys.argv[2]
rounds = 3

def run(args, keys, wait_for):
    """Starts the program in a pty; sends the keys once wait_for shows; returns
    (seconds to the first screen, seconds in all, CPU seconds, peak RSS in KB, exit code)."""
    r = pty_program.run([program] + args, {"TERM": "xterm-256color", "LANG": "C.UTF-8"}, keys,
                        wait_for)
    return r["first_output"], r["total"], r["cpu"], r["rss_kb"], r["code"]

def dd(message, replacing=False):
    """dd with conv=fsync: saving syncs too, so the durable copy is the fair comparison.
    Replacing, dd writes over an earlier copy, whose blocks it frees first, as saving frees
    those of the old message. Returns (wall seconds, CPU seconds)."""
    copy = os.path.join(work, "copy.txt")
    if replacing:
        subprocess.run(["cp", message, copy], check=True)
        os.sync()
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    subprocess.run(["dd", "if=" + message, "of=" + copy, "bs=32k", "conv=fsync", "status=none"],
                   check=True)
    wall = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    os.remove(copy)
    return wall, (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)

def fresh_memory_seconds(size):
    """The time of the first touch of `size` bytes of new memory, in 2 MB pages where the
    kernel has them. On a virtual machine that is far from free, and it varies with what the
    host did with the memory before; dd needs little new memory, a program that holds the file
    as much again as the file."""
    block = mmap.mmap(-1, size, flags=mmap.MAP_PRIVATE | mmap.MAP_ANONYMOUS)
    if hasattr(mmap, "MADV_HUGEPAGE"):
        block.madvise(mmap.MADV_HUGEPAGE)
    start = time.monotonic()
    for offset in range(0, size, 4096):
        block[offset] = 1
    seconds = time.monotonic() - start
    block.close()
    return seconds

# Ctrl+PgDn, one character, F2, Alt+X; "n" answers the special-character question.
ctrl_pgdn, f2, alt_x = b"\x1b[6;5~", b"\x1bOQ", b"\x1bx"
keys = [ctrl_pgdn, b"!", f2, alt_x, b"n"]
empty_first, _, _, _, _ = run([], [alt_x], b"Beenden")
print(f"first screen, empty  {empty_first * 1000:10.0f} ms")
print(f"each figure: the median of {rounds} rounds, dd and the program taking turns")
for name, form in (("cp437.txt", "CP437, CR LF"), ("utf8.txt", "UTF-8, LF")):
    message = os.path.join(work, name)
    size = os.path.getsize(message)
    dd_runs, replacing_runs, pelto_runs, fresh = [], [], [], []
    for _ in range(rounds):
        dd_runs.append(dd(message))
        pelto_runs.append(run([message], keys, b"Beenden"))
        replacing_runs.append(dd(message, replacing=True))
        fresh.append(fresh_memory_seconds(size))
    dd_wall = statistics.median(w for w, _ in dd_runs)
    dd_cpu = statistics.median(c for _, c in dd_runs)
    work_time = statistics.median(r[1] for r in pelto_runs)
    cpu = statistics.median(r[2] for r in pelto_runs)
    rss_kb = max(r[3] for r in pelto_runs)
    first = statistics.median(r[0] for r in pelto_runs)
    code = max(abs(r[4]) for r in pelto_runs)
    budget_kb = (1.05 * size + 5 * 1024 * 1024) / 1024
    print(f"--- {form}, {size / 1048576:.1f} MB")
    print(f"pelto open..quit     {work_time:10.3f} s")
    print(f"dd bs=32k conv=fsync {dd_wall:10.3f} s")
    print(f"time ratio           {work_time / dd_wall:10.2f}")
    replacing_wall = statistics.median(w for w, _ in replacing_runs)
    print(f"dd over an old copy  {replacing_wall:10.3f} s   (freeing the old blocks as saving does)")
    print(f"time ratio to that   {work_time / replacing_wall:10.2f}")
    print(f"pelto CPU            {cpu:10.3f} s   (user + system)")
    print(f"dd CPU               {dd_cpu:10.3f} s")
    print(f"CPU ratio            {cpu / dd_cpu:10.2f}")
    print(f"fresh memory         {statistics.median(fresh):10.3f} s   (first touch of {size / 1048576:.0f} MB of new memory on this machine, after each round)")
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
    same = a.read() + b"!" * rounds == b.read()
print(f"UTF-8 text kept      {'yes' if same else 'NO':>10}   (the old bytes and one typed '!' a round)")
PY
