#pragma once

#include <optional>

#include "message/address_list.hpp"

namespace pelto {

class TextBuffer;

// The name and address that "Aus Text" offers: those on the cursor's line when it holds an
// address (an attribution line "Am … schrieb Erika Mustermann <erika@example.org>:", a To:, Cc: or
// From: line, also quoted; of several recipients the one under the cursor), else those of the
// first "From:" of the text. None when neither is there.
std::optional<AddressEntry> addressFromText(const TextBuffer& text);

}  // namespace pelto
