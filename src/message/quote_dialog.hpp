#pragma once

#include <string>
#include <vector>

#include "platform/message_form.hpp"

namespace pelto {

// The "Quote Zeichen" dialog on quote (at most 20 characters). With keepsForeign the string may
// hold characters that CP437 lacks, returned in foreign (positions relative to quote); else they
// come as their stand-ins. False, leaving both as they were, when it was cancelled or no
// application runs.
bool askQuoteString(std::string& quote, std::vector<ForeignChar>& foreign, bool keepsForeign);

}  // namespace pelto
