#pragma once

#include <string>

namespace pelto {

// The dialog "Systemwörterbuch": the names of the system dictionaries, "none" for none. Runs
// until the input is a valid choice or the user cancels; false on Cancel, else name holds the
// choice in its one form.
bool runSystemDictionaryDialog(std::string& name);

}  // namespace pelto
