#pragma once

namespace pelto {

class Dictionary;

// The information box with the dictionary's name, word count and memory.
void showDictionaryInfo(const Dictionary& dictionary);

}  // namespace pelto
