#pragma once

#include <string>

namespace pelto {

// The dialog "Systemwörterbuch": the name of the system dictionary, "none" for none. Runs until
// the input is a valid name or the user cancels; false on Cancel, else name holds the input.
bool runSystemDictionaryDialog(std::string& name);

}  // namespace pelto
