/*
 * Names the byte sequences a terminal sends for key presses, so that a test can feed them to the
 * program as typed input. Control keys are single bytes; cursor, function and Alt keys are longer
 * sequences that start with Esc.
 */
#pragma once

// What an xterm-like terminal sends for the keys the end-to-end tests press.
namespace pelto::e2e {

inline constexpr const char* enter = "\r";
inline constexpr const char* tab = "\t";
inline constexpr const char* backspace = "\x7f";
inline constexpr const char* ctrlQ = "\x11";
// Also the first byte of each longer sequence here, so only what follows it tells a lone Esc from
// the start of another key.
inline constexpr const char* esc = "\x1b";
inline constexpr const char* ctrlU = "\x15";
inline constexpr const char* up = "\x1b[A";
inline constexpr const char* down = "\x1b[B";
inline constexpr const char* right = "\x1b[C";
inline constexpr const char* home = "\x1b[H";
inline constexpr const char* end = "\x1b[F";
inline constexpr const char* ins = "\x1b[2~";
// The number after the semicolon is one more than the modifier bits: 2 is Shift (1 + 1), 5 is Ctrl
// (1 + 4).
inline constexpr const char* shiftDown = "\x1b[1;2B";
inline constexpr const char* shiftEnd = "\x1b[1;2F";
inline constexpr const char* shiftIns = "\x1b[2;2~";
inline constexpr const char* shiftDel = "\x1b[3;2~";
inline constexpr const char* ctrlPgUp = "\x1b[5;5~";
inline constexpr const char* ctrlPgDn = "\x1b[6;5~";
inline constexpr const char* f1 = "\x1bOP";
inline constexpr const char* f2 = "\x1bOQ";
inline constexpr const char* f3 = "\x1bOR";
inline constexpr const char* f4 = "\x1bOS";
inline constexpr const char* shiftF4 = "\x1b[1;2S";
inline constexpr const char* shiftF5 = "\x1b[15;2~";
inline constexpr const char* f6 = "\x1b[17~";
inline constexpr const char* f7 = "\x1b[18~";
inline constexpr const char* f8 = "\x1b[19~";
inline constexpr const char* ctrlF8 = "\x1b[19;5~";
// Alt+letter: Esc, then the letter.
inline constexpr const char* altA =
    "\x1b"
    "a";
// Two literals, because a hex escape takes in every hex digit after it: "\x1bb" would be the
// single value 0x1bb. The letters from l on are no hex digits and need no split.
inline constexpr const char* altB =
    "\x1b"
    "b";
inline constexpr const char* altD =
    "\x1b"
    "d";
inline constexpr const char* altE =
    "\x1b"
    "e";
inline constexpr const char* altL = "\x1bl";
inline constexpr const char* altN = "\x1bn";
inline constexpr const char* altO = "\x1bo";
inline constexpr const char* altP = "\x1bp";
inline constexpr const char* altT = "\x1bt";
inline constexpr const char* altU = "\x1bu";
inline constexpr const char* altX = "\x1bx";
inline constexpr const char* altZ = "\x1bz";

}  // namespace pelto::e2e
