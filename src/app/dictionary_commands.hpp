#pragma once

#include <cstdint>

namespace pelto {

// The start-up load of the dictionary named in the options, and of the system dictionary named
// in the settings. It waits until the first screen is shown (the first idle moment or the first
// use of the dictionary, whichever comes first).
void startUpDictionaryLoad();
// Says once which file of the system dictionary could not be used, when its load has ended so.
void reportSystemDictionaryTrouble();
// Whether the command may change what the dictionaries know.
bool changesDictionaries(uint16_t command);
// Runs a dictionary command of the application; false for any other command.
bool handleDictionaryCommand(uint16_t command);
// Part of a quit attempt: asks whether changes of the dictionary are to be saved.
void dictionaryQuitCheck();

}  // namespace pelto
