#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelto {

// Whether a character set's name (as a dictionary, the locale or --charset gives it) names UTF-8,
// in any letter case, with or without "-" and "_".
bool namesUtf8(std::string_view charset);

// Converts text between two character sets by their iconv names. One object is not for two
// threads at once.
class EncodingConverter {
  public:
    EncodingConverter(std::string_view from, std::string_view to);
    ~EncodingConverter();
    EncodingConverter(const EncodingConverter&) = delete;
    EncodingConverter& operator=(const EncodingConverter&) = delete;

    // False when the system knows one of the two character sets not.
    bool usable() const;
    // The text in the other character set; nothing when a character has no place there.
    std::optional<std::string> convert(std::string_view text);

  private:
    void* handle_;  // iconv_t, (iconv_t)-1 when unusable
};

}  // namespace pelto
