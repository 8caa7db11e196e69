#pragma once

#include <functional>
#include <memory>
#include <string>

namespace pelto {

class Dictionary;
class KnownWords;
class SuggestionWorker;
class SystemDictionary;

// The program's one dictionary. Its start-up load may be deferred until the first screen is up:
// the first use runs it.
Dictionary& dictionary();
void deferDictionaryLoad(std::function<void()> load);
// Whether the program's dictionary holds changes not saved; asking runs no deferred load (a
// dictionary not loaded yet has none), so that quitting early does not load the dictionaries.
bool dictionaryModified();
// Runs a deferred load now, if one is waiting, and starts the system dictionary's.
void finishDictionaryLoad();

// The program's system dictionary: NAME ("none" for none) looked for beside the settings in
// settingsDir and on the usual search path. It is read on a thread of its own, started by
// finishDictionaryLoad (or at once when the first screen is already up).
void chooseSystemDictionary(const std::string& name, const std::string& settingsDir);
// Whether no load of the system dictionary is running.
bool systemDictionaryLoaded();
// Whether both dictionaries are loaded, so that asking them starts no load and waits for none.
bool dictionariesLoaded();
// Null without one; waits for a load still running.
std::shared_ptr<SystemDictionary> systemDictionary();
// Once a load has ended: the file it could not use, handed out once; empty otherwise.
std::string takeSystemDictionaryTrouble();

// Both dictionaries under the one rule for "known".
KnownWords knownWords();

// Computes the corrections for the word the spelling check selected.
SuggestionWorker& suggestionWorker();

// Whether a helper thread still loads the system dictionary or computes corrections; there is no
// waiting for it when the program ends.
bool dictionaryWorkRunning();

}  // namespace pelto
