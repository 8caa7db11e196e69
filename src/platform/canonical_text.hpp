#pragma once

#include <string>
#include <string_view>

// Canonical equivalence: "ü" and "u" followed by U+0308 are the same text. Comparisons that a
// user sees (search, whole words, spelling) compare the composed form (NFC); the text itself is
// never rewritten.
namespace pelto::canonical {

// The composed form of text.
std::u32string composed(std::u32string_view text);

// The first character of code's canonical decomposition ("u" for "ü"), or code itself.
char32_t baseOf(char32_t code);

// Whether code can make a text's composed form differ from the text: a mark or jamo that joins the
// character before it, or a character whose composed form is another. A text without one is its
// own composed form, which spares the conversion.
bool affectsComposition(char32_t code);

}  // namespace pelto::canonical
