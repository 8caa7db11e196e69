#!/usr/bin/env bash
# Writes German prose with a rich vocabulary to FILE (UTF-8, LF): the text of Debian's book on
# package management (debian-paketmanagement-buch, installed when missing), markup and program
# listings dropped, about 1 MB.
#
#   bench/german_prose.sh FILE
set -euo pipefail
out=${1:?output file}
book=/usr/share/doc/debian-paketmanagement-buch/debian-paketmanagement.allinone.html
if [ ! -f "$book" ]; then
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq debian-paketmanagement-buch >/dev/null
fi
python3 - "$book" "$out" <<'PY'
import html, re, sys
text = open(sys.argv[1], encoding="utf-8").read()
text = re.sub(r"(?s)<(script|style|pre)\b.*?</\1>", " ", text)
text = html.unescape(re.sub(r"<[^>]+>", " ", text))
lines = (" ".join(line.split()) for line in text.splitlines())
open(sys.argv[2], "w", encoding="utf-8").write("".join(l + "\n" for l in lines if l))
PY
