#pragma once

#include <functional>

namespace pelto {

class Dictionary;

// The program's one dictionary. Its start-up load may be deferred until the first screen is up:
// the first use runs it.
Dictionary& dictionary();
void deferDictionaryLoad(std::function<void()> load);
// Runs a deferred load now, if one is waiting.
void finishDictionaryLoad();

}  // namespace pelto
