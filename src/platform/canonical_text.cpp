/*
 * Uses utf8proc to compose text, to find a character's base and to tell beforehand whether
 * composing could change anything. Text goes to the library as UTF-8 and comes back as code
 * points. Where the library reports an error, the input is returned unchanged.
 */
#include "platform/canonical_text.hpp"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

#include "platform/utf8.hpp"

namespace pelto::canonical {

std::u32string composed(std::u32string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char32_t code : text) utf8::append(bytes, code);
    utf8proc_uint8_t* result = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(bytes.data()),
                     static_cast<utf8proc_ssize_t>(bytes.size()), &result,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    if (length < 0) return std::u32string(text);
    // utf8proc_map allocates the result with malloc, so free releases it, even if building codes
    // throws.
    const std::unique_ptr<utf8proc_uint8_t, decltype(&std::free)> owned(result, &std::free);
    const std::string_view out(reinterpret_cast<const char*>(result), static_cast<size_t>(length));
    std::u32string codes;
    codes.reserve(out.size());
    for (size_t pos = 0; pos < out.size();) codes += utf8::next(out, pos);
    return codes;
}

char32_t baseOf(char32_t code) {
    // Eight places suffice, as a canonical decomposition has at most four parts: U+01D6 gives u,
    // U+0308, U+0304, hence u.
    utf8proc_int32_t parts[8];
    int boundclass = 0;
    const utf8proc_ssize_t n = utf8proc_decompose_char(static_cast<utf8proc_int32_t>(code), parts,
                                                       8, UTF8PROC_DECOMPOSE, &boundclass);
    return n > 0 ? static_cast<char32_t>(parts[0]) : code;
}

bool affectsComposition(char32_t code) {
    // Nothing below U+00C0 combines or decomposes canonically, so ASCII skips the table lookup.
    if (code < 0xC0) return false;
    if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(code))) return false;
    const utf8proc_property_t* p = utf8proc_get_property(static_cast<utf8proc_int32_t>(code));
    // comb_index marks a code that composes with the one before it from 0x8000 on.
    const bool composesAsSecond = p->comb_index != UINT16_MAX && p->comb_index >= 0x8000;
    const bool hangulJoiner =
        (code >= 0x1161 && code <= 0x1175) || (code >= 0x11A8 && code <= 0x11C2);
    // A canonical decomposition may not come back composed (U+2126 OHM SIGN becomes U+03A9).
    const bool decomposes = p->decomp_type == 0 && p->decomp_seqindex != UINT16_MAX;
    // A nonzero class counts even without composing, because adjacent marks are sorted by class:
    // U+0308 (230) followed by U+0323 (220) changes places.
    return p->combining_class != 0 || composesAsSecond || hangulJoiner || decomposes;
}

}  // namespace pelto::canonical
