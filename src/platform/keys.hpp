#pragma once

#include <cstdint>

// Key codes are 16 bits: the low byte is the character, the high byte the keyboard scan code.
// Keys without a character (cursor block, function keys, Alt combinations) have a low byte of 0.
namespace pelto::kb {

// Shift state bits, as reported alongside every key and mouse event.
constexpr uint8_t rightShift = 0x01;
constexpr uint8_t leftShift = 0x02;
constexpr uint8_t shift = rightShift | leftShift;
constexpr uint8_t ctrlShift = 0x04;
constexpr uint8_t altShift = 0x08;

constexpr uint16_t noKey = 0x0000;

constexpr uint16_t esc = 0x011B;
constexpr uint16_t back = 0x0E08;
constexpr uint16_t tab = 0x0F09;
constexpr uint16_t shiftTab = 0x0F00;
constexpr uint16_t enter = 0x1C0D;
constexpr uint16_t ctrlEnter = 0x1C0A;
constexpr uint16_t space = 0x3920;

constexpr uint16_t f1 = 0x3B00, f2 = 0x3C00, f3 = 0x3D00, f4 = 0x3E00, f5 = 0x3F00;
constexpr uint16_t f6 = 0x4000, f7 = 0x4100, f8 = 0x4200, f9 = 0x4300, f10 = 0x4400;
constexpr uint16_t shiftF1 = 0x5400, shiftF2 = 0x5500, shiftF3 = 0x5600, shiftF4 = 0x5700;
constexpr uint16_t shiftF5 = 0x5800, shiftF6 = 0x5900, shiftF7 = 0x5A00, shiftF8 = 0x5B00;
constexpr uint16_t shiftF9 = 0x5C00, shiftF10 = 0x5D00;
constexpr uint16_t ctrlF1 = 0x5E00, ctrlF2 = 0x5F00, ctrlF3 = 0x6000, ctrlF4 = 0x6100;
constexpr uint16_t ctrlF5 = 0x6200, ctrlF6 = 0x6300, ctrlF7 = 0x6400, ctrlF8 = 0x6500;
constexpr uint16_t ctrlF9 = 0x6600, ctrlF10 = 0x6700;
constexpr uint16_t altF1 = 0x6800, altF2 = 0x6900, altF3 = 0x6A00, altF4 = 0x6B00;
constexpr uint16_t altF5 = 0x6C00, altF6 = 0x6D00, altF7 = 0x6E00, altF8 = 0x6F00;
constexpr uint16_t altF9 = 0x7000, altF10 = 0x7100;
constexpr uint16_t f11 = 0x8500, f12 = 0x8600, shiftF11 = 0x8700, shiftF12 = 0x8800;
constexpr uint16_t ctrlF11 = 0x8900, ctrlF12 = 0x8A00, altF11 = 0x8B00, altF12 = 0x8C00;

constexpr uint16_t home = 0x4700, up = 0x4800, pgUp = 0x4900, left = 0x4B00;
constexpr uint16_t right = 0x4D00, end = 0x4F00, down = 0x5000, pgDn = 0x5100;
constexpr uint16_t ins = 0x5200, del = 0x5300;
constexpr uint16_t ctrlLeft = 0x7300, ctrlRight = 0x7400, ctrlEnd = 0x7500, ctrlPgDn = 0x7600;
constexpr uint16_t ctrlHome = 0x7700, ctrlPgUp = 0x8400, ctrlUp = 0x8D00, ctrlDown = 0x9100;
constexpr uint16_t shiftIns = 0x0500, shiftDel = 0x0700, ctrlIns = 0x0400, ctrlDel = 0x0600;

// Alt+letter: scan code of the letter, character 0.
constexpr uint16_t altA = 0x1E00, altB = 0x3000, altC = 0x2E00, altD = 0x2000, altE = 0x1200;
constexpr uint16_t altF = 0x2100, altG = 0x2200, altH = 0x2300, altI = 0x1700, altJ = 0x2400;
constexpr uint16_t altK = 0x2500, altL = 0x2600, altM = 0x3200, altN = 0x3100, altO = 0x1800;
constexpr uint16_t altP = 0x1900, altQ = 0x1000, altR = 0x1300, altS = 0x1F00, altT = 0x1400;
constexpr uint16_t altU = 0x1600, altV = 0x2F00, altW = 0x1100, altX = 0x2D00, altY = 0x1500;
constexpr uint16_t altZ = 0x2C00;
// Alt+1 … Alt+9 and Alt+0.
constexpr uint16_t alt1 = 0x7800, alt9 = 0x8000, alt0 = 0x8100;

// Ctrl+letter: scan code of the letter, character 1 … 26.
constexpr uint16_t ctrlA = 0x1E01, ctrlC = 0x2E03, ctrlK = 0x250B, ctrlQ = 0x1011;
constexpr uint16_t ctrlS = 0x1F13, ctrlY = 0x1519, ctrlZ = 0x2C1A;

// Scan code of a letter key ('A'…'Z' or 'a'…'z'); 0 for anything else.
uint8_t scanCodeOfLetter(char letter);
// Key code of a typed CP437 character: letters, digits and the space carry their scan code.
uint16_t codeOfChar(uint8_t ch);
// Alt code of a letter or digit (the menu hot keys); 0 when there is none.
uint16_t altCodeOf(char c);
// The letter or digit of an Alt key code; 0 when the code is no Alt letter or digit.
char charOfAltCode(uint16_t keyCode);

}  // namespace pelto::kb
