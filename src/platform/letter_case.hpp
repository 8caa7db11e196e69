#pragma once

#include <string>
#include <string_view>

// Letter case of UTF-8 text beyond ASCII ("Ä" and "ä", "Ł" and "ł").
namespace pelto {

std::string lowerCaseUtf8(std::string_view text);
// The text with its first character a capital ("rasch" as "Rasch").
std::string capitalisedUtf8(std::string_view text);
// Whether the first character is a capital letter.
bool startsWithCapital(std::string_view text);

}  // namespace pelto
