#!/usr/bin/env bash
# tools/uebers-from-ding on a small Ding list: the CP437 table it writes, byte for byte.
set -euo pipefail
tool=$1
input=$(mktemp)
trap 'rm -f "$input"' EXIT
cat > "$input" <<'DING'
# Version :: test
Haus {n} | Häuser {pl} :: house; home | houses
haus :: dwelling
gehen {vi} (zu Fuß) [ugs.] :: to go {went; gone}; to walk
Ein sehr langer Ausdruck, der nicht eingetippt werden kann :: none
Euro {m} | Ψ :: euro | psi
Straße {f} :: street; € road
Kilometer {pl} pro Stunde /km/h/; Stundenkilometer /km/h/ :: kilometres per hour /km/h/
A/D-Wandler {m} :: A/D converter
kaputt
DING
expected=$(printf '*Haus\r\nhouse\r\nhome\r\ndwelling\r\n*H\x84user\r\nhouses\r\n*gehen\r\nto go\r\nto walk\r\n*Euro\r\neuro\r\n*Stra\xe1e\r\nstreet\r\n? road\r\n*Kilometer pro Stunde\r\nkilometres per hour /km/h/\r\n*Stundenkilometer\r\nkilometres per hour /km/h/\r\n*A/D-Wandler\r\nA/D converter\r\n' | od -An -tx1)
actual=$("$tool" "$input" | od -An -tx1)
if [ "$actual" != "$expected" ]; then
  echo "expected:$expected"
  echo "actual:  $actual"
  exit 1
fi
# Standard input works as well.
[ "$("$tool" < "$input" | od -An -tx1)" = "$expected" ]
