#!/usr/bin/env bash
# An 8-bit draft against the same draft in CP437: the whole program in a pseudo-terminal opens a
# 50 MB German message (LF line ends, and again with CR LF), goes to its end, types an "ü",
# saves and quits. The same text once in ISO-8859-1 (umlauts at E4 F6 FC DF) and once in CP437
# (84 94 81 E1); the median of five rounds each, taking turns, and the ratio of the two. It
# prints figures only and never fails on them.
#
#   bench/eight_bit_draft.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/pty_program.sh"
pty_program "${1:-$root/build}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"

python3 - "$work" <<'PY'
import os, sys
size = 50 * 1024 * 1024
lines = ["Können wir uns am Donnerstag treffen? Grüße aus Köln, über die Brücke\n",
         "Das Wetter ist schön, wir gehen spazieren und essen danach zu Abend.\n",
         "Die Straße ist lang; dahinter liegt ein großer, grüner Garten mit Äpfeln\n"]
text = "".join(lines[i % 3] for i in range(3000))
text = text * (size // len(text.encode("latin-1")))
for ending, suffix in (("\n", "lf"), ("\r\n", "crlf")):
    body = text.replace("\n", ending)
    for charset in ("latin-1", "cp437"):
        with open(os.path.join(sys.argv[1], f"{charset}-{suffix}.txt"), "wb") as f:
            f.write(body.encode(charset))
PY

PELTO_HOME="$work/home" PYTHONPATH="$root/bench" python3 - "$program" "$work" <<'PY'
import os, statistics, sys
import pty_program

program, work = sys.argv[1], sys.argv[2]
rounds = 5
# Ctrl+PgDn, "ü", F2, Alt+X; "n" answers the special-character question of the CP437 text.
keys = [b"\x1b[6;5~", "ü".encode(), b"\x1bOQ", b"\x1bx", b"n"]
print(f"each figure: the median of {rounds} rounds, the two forms taking turns")
for suffix, ends in (("lf", "LF"), ("crlf", "CR LF")):
    times = {"latin-1": [], "cp437": []}
    for _ in range(rounds):
        for charset in times:
            message = os.path.join(work, f"{charset}-{suffix}.txt")
            r = pty_program.run([program, message], {"TERM": "xterm-256color", "LANG": "C.UTF-8"},
                                keys, b"Beenden")
            times[charset].append(r["total"])
    latin, cp437 = statistics.median(times["latin-1"]), statistics.median(times["cp437"])
    size = os.path.getsize(os.path.join(work, f"cp437-{suffix}.txt"))
    print(f"--- German text, {ends}, {size / 1048576:.1f} MB")
    print(f"ISO-8859-1 open..quit {latin:10.3f} s")
    print(f"CP437 open..quit      {cp437:10.3f} s")
    print(f"ratio 8-bit / CP437   {latin / cp437:10.2f}")
    for charset, typed in (("latin-1", b"\xfc"), ("cp437", b"\x81")):
        with open(os.path.join(work, f"{charset}-{suffix}.txt"), "rb") as f:
            f.seek(-3 * len(ends.replace(" ", "")), os.SEEK_END)
            tail = f.read()
        kept = tail.endswith(typed * rounds)
        print(f"{charset:10} saved end {tail!r:>24}   ({'the typed ü in its set' if kept else 'NOT the typed ü'})")
PY
