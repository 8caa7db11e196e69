/*
 * Shows a message box with the dictionary's name, word count and byte count, all taken from one
 * GetInfo call made when the box opens.
 */
#include "spelling/dictionary_info.hpp"

#include "editor/editor_query.hpp"
#include "platform/cp437.hpp"
#include "spelling/dictionary.hpp"

namespace pelto {

void showDictionaryInfo(const Dictionary& dictionary) {
    const DictionaryInfo info = dictionary.GetInfo();
    showMessage("Name : %s\rZahl der Wörter : %d\rBelegter Speicher : %d Bytes"_cp,
                {info.name, long{info.wordCount}, long{info.byteCount}},
                mfInformation | mfOKButton);
}

}  // namespace pelto
