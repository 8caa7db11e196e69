#!/usr/bin/env bash
# Whole-program spelling figures with the German word list (/usr/share/dict/ngerman, 356,010
# words), printed and never judged:
# - learning the whole list and the memory of the loaded list (pelto_bench, see spelling_bench.cpp);
# - `pelto --list-unknown` on a 1 MB German text against `hunspell -d de_DE -l`, in words per second;
# - start-up to the first screen with the list as the options' dictionary, side by side with nano
#   on the same 1 KB message, and how long the first F4 then takes to answer.
#
#   bench/spelling.sh [BUILD_DIR] [BENCH_BUILD_DIR]     (defaults: build, build-bench)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bench=${2:-$root/build-bench}
[ -x "$build/pelto" ] || { echo "missing $build/pelto: run scripts/build $build" >&2; exit 1; }
[ -x "$bench/bench/pelto_bench" ] ||
  { echo "missing $bench/bench/pelto_bench: run scripts/build $bench -DPELTO_BENCH=ON" >&2; exit 1; }

missing=()
for p in hunspell hunspell-de-de wngerman nano time bc; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"

echo "== Learning the list, memory, the check over 100 MB (pelto_bench)"
PELTO_HOME="$work/home" PELTO_BENCH_DICTIONARY_OUT="$work/deutsch.wob" \
  "$bench/bench/pelto_bench" --benchmark_filter=Spelling --benchmark_color=no

# 1 MB of German: words of the list in random order, one in fifty misspelt by a swapped pair.
python3 - "$work/text.txt" <<'PY'
import random, sys
words = open("/usr/share/dict/ngerman", encoding="utf-8").read().split()
random.seed(1)
out, size = [], 0
while size < 1_000_000:
    line = []
    while len(" ".join(line)) < 66:
        w = random.choice(words)
        if random.random() < 0.02 and len(w) > 3:
            i = random.randrange(len(w) - 1)
            w = w[:i] + w[i + 1] + w[i] + w[i + 2:]
        line.append(w)
    text = " ".join(line) + "\n"
    out.append(text)
    size += len(text.encode("utf-8"))
open(sys.argv[1], "w", encoding="utf-8").write("".join(out))
PY
words=$(wc -w < "$work/text.txt")

# CPU seconds (user + system) of a command: on a busy machine the wall clock measures the others.
seconds() { /usr/bin/time -f "%U + %S" -o "$work/time" "$@" >/dev/null; bc -l < "$work/time"; }
pelto_s=$(seconds env PELTO_HOME="$work/home" "$build/pelto" --list-unknown --dictionary "$work/deutsch.wob" "$work/text.txt")
hun_s=$(seconds hunspell -d de_DE -l "$work/text.txt")
echo
echo "== Unknown words of a 1 MB German text ($words words), CPU time"
printf 'pelto --list-unknown      %8.3f s  %12.0f words/s\n' "$pelto_s" "$(echo "$words / $pelto_s" | bc -l)"
printf 'hunspell -d de_DE -l      %8.3f s  %12.0f words/s\n' "$hun_s" "$(echo "$words / $hun_s" | bc -l)"
printf 'ratio pelto / hunspell    %8.1f x   (aim: at least 20)\n' "$(echo "$hun_s / $pelto_s" | bc -l)"

echo
echo "== Start-up to the first screen with the list as the dictionary, beside nano"
# Plain ASCII, so both programs draw its first word as it is.
python3 - "$work/text.txt" "$work/message.txt" <<'PY'
import re, sys, textwrap
words = re.findall(r"\b[A-Za-z]+\b", open(sys.argv[1], encoding="utf-8").read())
body = textwrap.fill(" ".join(words)[:980], 70).replace("\n", "\r\n")
open(sys.argv[2], "wb").write(b"Hallo Erika,\r\n" + body.encode() + b"\r\n")
PY
PELTO_HOME="$work/home" python3 - "$build/pelto" "$work/message.txt" <<'PY'
import os, pty, select, sys, time

pelto, message = sys.argv[1], sys.argv[2]
first_word = open(message, encoding="utf-8").read().split()[0].encode("utf-8")

def session(argv, f4=False):
    """Seconds to the first screen showing the text; with f4, also seconds from F4 to its answer."""
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
        os.execvp(argv[0], argv)
    seen, first, answer = b"", None, None
    while time.monotonic() - start < 10:
        ready, _, _ = select.select([fd], [], [], 0.01)
        if not ready:
            continue
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        seen += data
        if first is None and first_word in seen:
            first = time.monotonic() - start
            # Whatever the program still draws for the first screen arrives before F4 goes out.
            while select.select([fd], [], [], 0.05)[0]:
                os.read(fd, 65536)
            if not f4:
                break
            sent = time.monotonic()
            os.write(fd, b"\x1bOS")
            while select.select([fd], [], [], 2)[0]:
                if os.read(fd, 65536):
                    answer = time.monotonic() - sent
                    break
            break
    os.kill(pid, 9)
    os.waitpid(pid, 0)
    return first, answer

runs = 5
pelto_first, nano_first, f4s = [], [], []
for _ in range(runs):
    p, a = session([pelto, message], f4=True)
    n, _ = session(["nano", "--ignorercfiles", message])
    pelto_first.append(p); nano_first.append(n); f4s.append(a)
med = lambda xs: sorted(x for x in xs if x is not None)[len(xs) // 2]
print(f"pelto, first screen       {med(pelto_first) * 1000:8.1f} ms (median of {runs})")
print(f"nano, first screen        {med(nano_first) * 1000:8.1f} ms")
print(f"ratio pelto / nano        {med(pelto_first) / med(nano_first):8.2f}   (aim: at most 1)")
print(f"first F4 answered after   {med(f4s) * 1000:8.1f} ms   (aim: at most 100)")
PY
