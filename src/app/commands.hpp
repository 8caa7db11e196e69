#pragma once

#include <cstdint>

#include "colours/colour_commands.hpp"
#include "framework/commands.hpp"
#include "message/message_commands.hpp"

// The application's own commands. The framework's (quit, close, zoom, OK, ...) are in
// framework/commands.hpp, the editor's (cut, copy, save, find, cursor movement) in
// editor/editor_commands.hpp, the mail editor's in message/message_commands.hpp.
namespace pelto {

constexpr uint16_t cmdNew = 30;
constexpr uint16_t cmdOpen = 31;
constexpr uint16_t cmdSpellingOptions = 252;
constexpr uint16_t cmdSaveOptions = 253;
constexpr uint16_t cmdShowClipboard = 260;
constexpr uint16_t cmdColours = 1001;
constexpr uint16_t cmdNewDictionary = 1002;
constexpr uint16_t cmdLoadDictionary = 1003;
constexpr uint16_t cmdRemoveWord = 1005;
constexpr uint16_t cmdSaveDictionary = 1006;
constexpr uint16_t cmdSaveDictionaryAs = 1007;
constexpr uint16_t cmdDictionaryInfo = 1008;
constexpr uint16_t cmdHelpIndex = 1009;
constexpr uint16_t cmdHelpPrevious = 1010;
constexpr uint16_t cmdSaveDictionaryAsText = 1011;
constexpr uint16_t cmdTranslate = 1018;
constexpr uint16_t cmdAbout = 1020;
constexpr uint16_t cmdTool1 = 1021;
constexpr uint16_t cmdTool2 = 1022;
constexpr uint16_t cmdTool3 = 1023;
constexpr uint16_t cmdTools = 1024;
constexpr uint16_t cmdToolRun = 1025;
constexpr uint16_t cmdToolChange = 1026;
constexpr uint16_t cmdFindEditWindow = 1027;
constexpr uint16_t cmdTool4 = 1028;
constexpr uint16_t cmdTool5 = 1029;
constexpr uint16_t cmdTool6 = 1030;
constexpr uint16_t cmdSystemDictionary = 1040;

}  // namespace pelto
