/*
 * Wraps an iconv descriptor that is opened by the constructor, reused by each convert call and
 * closed by the destructor. A pair of names iconv does not know leaves the object unusable, and
 * convert then returns nothing.
 */
#include "platform/encoding_converter.hpp"

#include <iconv.h>

#include "platform/eight_bit_sets.hpp"

namespace pelto {

namespace {

const auto noConverter = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

}  // namespace

bool namesUtf8(std::string_view charset) {
    return plainCharsetName(charset) == "utf8";
}

EncodingConverter::EncodingConverter(std::string_view from, std::string_view to)
    : handle_(iconv_open(std::string(to).c_str(), std::string(from).c_str())) {}

EncodingConverter::~EncodingConverter() {
    if (usable()) iconv_close(static_cast<iconv_t>(handle_));
}

bool EncodingConverter::usable() const {
    return handle_ != noConverter;
}

std::optional<std::string> EncodingConverter::convert(std::string_view text) {
    if (!usable()) return std::nullopt;
    auto cd = static_cast<iconv_t>(handle_);
    // Puts the descriptor back into its initial state, since an earlier conversion may have
    // stopped halfway.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // No character set in use needs more than four bytes for one byte of UTF-8.
    std::string out(text.size() * 4 + 4, '\0');
    // A copy, because iconv wants a pointer to non-const input.
    std::string in(text);
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    // The second call writes what a set with shift states needs to end in its initial state.
    // Invalid or incomplete input makes the whole conversion fail; no partial text is returned.
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace pelto
