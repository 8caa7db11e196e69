#!/usr/bin/env bash
# The whole program on 50 MB of CJK and emoji lines in a pseudo-terminal, beside vim on the same
# file: the time to the first screen (the first line's text drawn) and to the first output of
# any kind, and the peak memory against 1.5 x the file size + 5 MB; then the same file opened,
# the end reached, one character typed, saved and quit, with the saved bytes compared. The median
# of three rounds each, the programs taking turns. Prints figures and ratios only and never fails
# on them. Installs vim, the comparison tool, when it is missing.
#
#   bench/wide_text.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/pty_program.sh"
pty_program "${1:-$root/build}"
if ! command -v vim >/dev/null; then
  echo "installing vim" >&2
  apt-get install -y vim >/dev/null || { echo "vim is not installed" >&2; exit 1; }
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"

PELTO_HOME="$work/home" PYTHONPATH="$root/bench" python3 - "$program" "$work" <<'PY'
import os, statistics, sys
from pty_program import run

program, work = sys.argv[1], sys.argv[2]
rounds = 3
message = os.path.join(work, "wide.txt")
# Japanese, Chinese and Korean lines with emoji: single ones, a skin tone, a flag, a family.
lines = ["日本語の文章と絵文字😀🎉を含む行です。東京、大阪、京都に住んでいます👍🏽\n",
         "中文的句子也在这里，包括标点符号和数字123以及表情🇩🇪👨‍👩‍👧。\n",
         "한국어 문장도 있습니다 😊 그리고 조금 더 긴 문장을 씁니다.\n"]
block = "".join(lines[i % 3] for i in range(999)).encode("utf-8")
size = 50 * 1024 * 1024
with open(message, "wb") as f:
    f.write(block * (size // len(block)))
size = os.path.getsize(message)
with open(message, "rb") as f:
    original = f.read()
marker = "日本語の文章".encode("utf-8")
env = {"TERM": "xterm-256color", "LANG": "C.UTF-8"}
alt_x, ctrl_pgdn, f2 = b"\x1bx", b"\x1b[6;5~", b"\x1bOQ"

def vim(keys):
    return run(["/usr/bin/env", "vim", "-u", "NONE", "-i", "NONE", "-n", message], env, keys,
               marker)

def pelto(keys):
    return run([program, message], env, keys, marker)

opened = {"pelto": [], "vim": []}
for _ in range(rounds):
    opened["vim"].append(vim([b":q!\r"]))
    opened["pelto"].append(pelto([alt_x]))

def median(runs, key):
    values = [r[key] for r in runs if r[key] is not None]
    return statistics.median(values) if values else float("nan")

budget_kb = (1.5 * size + 5 * 1024 * 1024) / 1024
print(f"--- {size / 1048576:.1f} MB of CJK and emoji lines, UTF-8, LF; median of {rounds} rounds")
print(f"{'':22}{'pelto':>10}{'vim':>10}{'ratio':>10}")
for key, name, unit, scale in (("first_output", "first output", "ms", 1000),
                               ("first_text", "first screen", "ms", 1000),
                               ("total", "open..quit", "ms", 1000),
                               ("cpu", "CPU", "ms", 1000)):
    p, v = median(opened["pelto"], key), median(opened["vim"], key)
    print(f"{name + ' (' + unit + ')':22}{p * scale:10.0f}{v * scale:10.0f}{p / v:10.2f}")
p_rss = max(r["rss_kb"] for r in opened["pelto"]) / 1024
v_rss = max(r["rss_kb"] for r in opened["vim"]) / 1024
print(f"{'peak RSS (MB)':22}{p_rss:10.1f}{v_rss:10.1f}{p_rss / v_rss:10.2f}")
print(f"{'memory budget (MB)':22}{budget_kb / 1024:10.1f}{'':10}{p_rss * 1024 / budget_kb:10.2f}"
      "   (1.5 x file + 5 MB; the aim for the ratio is at most 1)")
print("aims: first screen at most 0.5 x vim's, never blank for more than 200 ms")

# Open, Ctrl+PgDn, one character, F2, Alt+X.
saved = [pelto([ctrl_pgdn, b"!", f2, alt_x]) for _ in range(rounds)]
print(f"pelto open..type..save..quit {median(saved, 'total') * 1000:8.0f} ms   "
      f"peak RSS {max(r['rss_kb'] for r in saved) / 1024:.1f} MB   "
      f"exit code {max(abs(r['code']) for r in saved)}")
with open(message, "rb") as f:
    same = f.read() == original + b"!" * rounds
print(f"text kept            {'yes' if same else 'NO':>10}   (the old bytes and one typed '!' a round)")
PY
