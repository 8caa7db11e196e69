#!/usr/bin/env bash
# Whole-program spelling figures with the German word list (/usr/share/dict/ngerman, 356,010
# words) and the German system dictionary (de_DE), printed and never judged:
# - learning the whole list, the memory of the loaded list, F4 over 100 MB, and how soon the
#   corrections for 100 misspelt words are ready (pelto_bench, see spelling_bench.cpp);
# - `pelto --list-unknown` on German prose that no one here wrote (Debian's book on package
#   management, rich in words, and the German manual pages, each stripped of markup, about 1 MB)
#   against `hunspell -d de_DE -l`, in words per second, with the list learned and with no learned
#   word, and the words pelto lists that hunspell does not;
# - the memory the system dictionary adds, beside what hunspell needs for it;
# - start-up to the first screen with the list as the options' dictionary, side by side with nano
#   on the same 1 KB message, with and without the system dictionary, and how long F4 then takes
#   to answer (at once, and once both dictionaries are loaded).
#
#   bench/spelling.sh [BUILD_DIR] [BENCH_BUILD_DIR]     (defaults: build, build-bench)
# PELTO_SPELLING_BENCH narrows the pelto_bench part to the benchmarks it matches (for instance
# Spelling_learn, which the rest needs, to leave out the minutes of the suggestion figures).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
bench=${2:-$root/build-bench}
[ -x "$build/pelto" ] || { echo "missing $build/pelto: run scripts/build $build" >&2; exit 1; }
[ -x "$bench/bench/pelto_bench" ] ||
  { echo "missing $bench/bench/pelto_bench: run scripts/build $bench -DPELTO_BENCH=ON" >&2; exit 1; }

missing=()
for p in hunspell hunspell-de-de wngerman manpages-de nano time bc; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if ((${#missing[@]})); then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home" "$work/empty" "$work/nosys"
echo none > "$work/nosys/systemwb.txt"

"$root/bench/german_prose.sh" "$work/book.txt"

echo "== Learning the list, memory, the check over 100 MB (pelto_bench)"
PELTO_HOME="$work/home" PELTO_BENCH_DICTIONARY_OUT="$work/deutsch.wob" PELTO_BENCH_PROSE="$work/book.txt" \
  "$bench/bench/pelto_bench" --benchmark_filter="${PELTO_SPELLING_BENCH:-Spelling}" --benchmark_color=no

# The German manual pages as plain text: requests, comments and font escapes dropped.
python3 - "$work/prose.txt" <<'PY'
import glob, gzip, re, sys
out, size = [], 0
for path in sorted(glob.glob("/usr/share/man/de/man*/*.gz")):
    text = gzip.open(path).read().decode("utf-8", "replace")
    for line in text.splitlines():
        if line.startswith((".", "'")):
            line = re.sub(r'^\.(B|I|BR|IR|RB|RI|BI|IB|SH|SS|TP|IP|UR|MT)\b\s*', "", line)
            if line.startswith((".", "'")):
                continue
        line = re.sub(r'\\f(\[[^]]*\]|\(..|.)', "", line).replace("\\-", "-")
        line = re.sub(r'\\\(..|\\\[[^]]*\]|\\[-&e|^]', " ", line).replace('"', "")
        out.append(line + "\n")
        size += len(line.encode("utf-8")) + 1
open(sys.argv[1], "w", encoding="utf-8").write("".join(out))
print(f"{size / 1e6:.1f} MB of German manual pages")
PY

# CPU seconds (user + system) of a command: on a busy machine the wall clock measures the others.
# The least of five runs, to the microsecond, for a command that takes less than a second (a run
# of a tenth of a second is otherwise known only to a tenth of itself); one run of a longer one.
seconds() {
  python3 - "$@" <<'PY'
import os, sys
def cpu():
    pid = os.fork()
    if pid == 0:
        null = os.open(os.devnull, os.O_WRONLY)
        os.dup2(null, 1)
        os.execvp(sys.argv[1], sys.argv[1:])
    _, _, usage = os.wait4(pid, 0)
    return usage.ru_utime + usage.ru_stime
best = cpu()
for _ in range(4 if best < 1 else 0):
    best = min(best, cpu())
print(f"{best:.6f}")
PY
}
# Peak memory of a command in KB.
peak_kb() { /usr/bin/time -f "%M" -o "$work/mem" "$@" >/dev/null 2>&1 || true; cat "$work/mem"; }
# A command, not a shell function, so that `time` can run it.
list=(env PELTO_HOME="$work/home" "$build/pelto" --list-unknown)

# batch_check NAME FILE: the batch check against hunspell on one text.
batch_check() {
  local name=$1 text=$2 words learned_s none_s hun_s accepted
  words=$(wc -w < "$text")
  learned_s=$(seconds "${list[@]}" --dictionary "$work/deutsch.wob" --system-dictionary de_DE "$text")
  none_s=$(seconds env PELTO_HOME="$work/empty" "$build/pelto" --list-unknown --system-dictionary de_DE "$text")
  hun_s=$(seconds hunspell -d de_DE -l "$text")
  echo
  echo "== Unknown words of $name ($words words), CPU time"
  printf 'pelto, list learned       %8.3f s  %12.0f words/s\n' "$learned_s" "$(echo "$words / $learned_s" | bc -l)"
  printf 'pelto, nothing learned    %8.3f s  %12.0f words/s\n' "$none_s" "$(echo "$words / $none_s" | bc -l)"
  printf 'hunspell -d de_DE -l      %8.3f s  %12.0f words/s\n' "$hun_s" "$(echo "$words / $hun_s" | bc -l)"
  printf 'ratio, list learned       %8.1f x   (aim: at least 10)\n' "$(echo "$hun_s / $learned_s" | bc -l)"
  printf 'ratio, nothing learned    %8.1f x   (aim: at least 10)\n' "$(echo "$hun_s / $none_s" | bc -l)"

  "${list[@]}" --dictionary "$work/deutsch.wob" --system-dictionary de_DE "$text" | sort -u > "$work/pelto.words"
  hunspell -d de_DE -l "$text" | sort -u > "$work/hunspell.words"
  # hunspell -l reads "E-Mail-Adresse" or "ACP-Tabelle" as one word; asked about each word pelto
  # lists alone, it must reject it too.
  comm -23 "$work/pelto.words" "$work/hunspell.words" > "$work/pelto-only.words"
  hunspell -d de_DE -l < "$work/pelto-only.words" | sort -u > "$work/rejected.words"
  accepted=$(comm -23 "$work/pelto-only.words" "$work/rejected.words")
  echo "distinct words pelto lists ($(wc -l < "$work/pelto.words")) that hunspell -l does not ($(wc -l < "$work/hunspell.words") listed)"
  echo "not listed by hunspell -l, for its own words:   $(wc -l < "$work/pelto-only.words")"
  echo "of those, accepted by hunspell asked alone:     $(printf '%s' "$accepted" | grep -c . || true)   (aim: none)"
  printf '%s\n' "$accepted" | head -20 | sed 's/^/  /'
}

batch_check "Debian's book on package management" "$work/book.txt"
batch_check "the German manual pages" "$work/prose.txt"

: > "$work/empty.txt"
none_kb=$(peak_kb env PELTO_HOME="$work/empty" "$build/pelto" --list-unknown --system-dictionary none "$work/empty.txt")
de_kb=$(peak_kb env PELTO_HOME="$work/empty" "$build/pelto" --list-unknown --system-dictionary de_DE "$work/empty.txt")
hun_kb=$(peak_kb hunspell -d de_DE -l "$work/empty.txt")
echo
echo "== Memory the system dictionary adds (peak resident set)"
printf 'pelto without / with de_DE   %8d KB / %8d KB: adds %d KB\n' "$none_kb" "$de_kb" "$((de_kb - none_kb))"
printf 'hunspell -d de_DE, whole     %8d KB   (aim: pelto adds no more)\n' "$hun_kb"

echo
echo "== Start-up to the first screen with the list as the dictionary, beside nano"
# Plain ASCII, so both programs draw its first word as it is.
python3 - "$work/prose.txt" "$work/message.txt" <<'PY'
import re, sys, textwrap
words = re.findall(r"\b[A-Za-z]+\b", open(sys.argv[1], encoding="utf-8").read())
body = textwrap.fill(" ".join(words)[:980], 70).replace("\n", "\r\n")
open(sys.argv[2], "wb").write(b"Hallo Erika,\r\n" + body.encode() + b"\r\n")
PY
cp "$work/home/pelto.opt" "$work/nosys/"
python3 - "$build/pelto" "$work/message.txt" "$work/home" "$work/nosys" <<'PY'
import os, pty, select, sys, time

pelto, message, home, nosys = sys.argv[1:5]
first_word = open(message, encoding="utf-8").read().split()[0].encode("utf-8")

def session(argv, home=None, f4_after=None):
    """Seconds to the first screen showing the text; with f4_after (seconds after the first
    screen), also seconds from F4 to its answer."""
    start = time.monotonic()
    pid, fd = pty.fork()
    if pid == 0:
        os.environ.update(TERM="xterm-256color", LANG="C.UTF-8")
        if home:
            os.environ["PELTO_HOME"] = home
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
            if f4_after is None:
                break
            time.sleep(f4_after)
            while select.select([fd], [], [], 0)[0]:
                os.read(fd, 65536)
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
firsts = {"pelto": [], "pelto, no system dict.": [], "nano": []}
f4_now, f4_loaded = [], []
for _ in range(runs):
    p, a = session([pelto, message], home, f4_after=0)
    firsts["pelto"].append(p); f4_now.append(a)
    _, a = session([pelto, message], home, f4_after=1.5)
    f4_loaded.append(a)
    firsts["pelto, no system dict."].append(session([pelto, message], nosys)[0])
    firsts["nano"].append(session(["nano", "--ignorercfiles", message])[0])
med = lambda xs: sorted(x for x in xs if x is not None)[len(xs) // 2]
for name, xs in firsts.items():
    print(f"{name + ', first screen':34} {med(xs) * 1000:8.1f} ms (median of {runs})")
print(f"{'ratio pelto / nano':34} {med(firsts['pelto']) / med(firsts['nano']):8.2f}   (aim: at most 1)")
print(f"{'F4 at once after the first screen':34} {med(f4_now) * 1000:8.1f} ms   (waits for the loads)")
print(f"{'F4 once both dictionaries loaded':34} {med(f4_loaded) * 1000:8.1f} ms   (aim: at most 50)")
PY
