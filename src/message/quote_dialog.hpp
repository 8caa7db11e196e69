#pragma once

#include <string>

namespace pelto {

// The "Quote Zeichen" dialog on quote (at most 20 characters). False, leaving quote as it was,
// when it was cancelled or no application runs.
bool askQuoteString(std::string& quote);

}  // namespace pelto
