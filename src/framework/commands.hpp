#pragma once

#include <cstdint>

// Commands the framework itself knows. Numbers below 256 can be disabled; the program's own
// commands are numbered around these.
namespace pelto {

constexpr uint16_t cmdValid = 0;
constexpr uint16_t cmdQuit = 1;
constexpr uint16_t cmdError = 2;
constexpr uint16_t cmdMenu = 3;
constexpr uint16_t cmdClose = 4;
constexpr uint16_t cmdZoom = 5;
constexpr uint16_t cmdResize = 6;
constexpr uint16_t cmdNext = 7;
constexpr uint16_t cmdPrev = 8;
constexpr uint16_t cmdHelp = 9;
constexpr uint16_t cmdOK = 10;
constexpr uint16_t cmdCancel = 11;
constexpr uint16_t cmdYes = 12;
constexpr uint16_t cmdNo = 13;
constexpr uint16_t cmdDefault = 14;
constexpr uint16_t cmdTile = 25;
constexpr uint16_t cmdCascade = 26;
constexpr uint16_t cmdDosShell = 36;

// Broadcasts.
constexpr uint16_t cmdReceivedFocus = 50;
constexpr uint16_t cmdReleasedFocus = 51;
constexpr uint16_t cmdCommandSetChanged = 52;
constexpr uint16_t cmdScrollBarChanged = 53;
constexpr uint16_t cmdScrollBarClicked = 54;
constexpr uint16_t cmdSelectWindowNum = 55;
constexpr uint16_t cmdListItemSelected = 56;
constexpr uint16_t cmdRecordHistory = 60;
// Sent to the views of a dialog before it ends with OK, so inputs can record their history.
constexpr uint16_t cmdGrabDefault = 61;
constexpr uint16_t cmdReleaseDefault = 62;

// No help context of its own: the owner's applies (context 0 is also the overview topic).
constexpr uint16_t hcNoContext = 0;

}  // namespace pelto
