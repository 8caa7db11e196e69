/*
 * Turns an input line into UTF-8 in one pass over its bytes, a foreign character taking the place
 * of the byte at its position.
 */
#include "platform/typed_text.hpp"

#include "platform/cp437.hpp"
#include "platform/foreign_lookup.hpp"
#include "platform/grapheme_clusters.hpp"
#include "platform/utf8.hpp"

namespace pelto {

std::string utf8OfTyped(std::string_view text, std::span<const ForeignChar> foreign) {
    std::string utf8;
    utf8.reserve(text.size());
    const SortedForeign lookup(foreign);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<uint8_t>(text[i]);
        // One foreign code can stand for a whole cluster, so it may append several characters.
        if (const char32_t foreignCode = lookup.foreignAt(static_cast<int64_t>(i))) {
            for (char32_t code : grapheme::codesOf(foreignCode)) utf8::append(utf8, code);
        } else if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
        } else {
            utf8::append(utf8, cp437::glyphOf(byte));
        }
    }
    return utf8;
}

}  // namespace pelto
