#pragma once

#include <memory>
#include <string>
#include <string_view>

// Text for the user's terminal or pipe, in the character set of the user's locale.
namespace pelto {

class EncodingConverter;

// The iconv name of the user's locale's character set ("UTF-8", "ISO-8859-1"), whatever locale
// the program switched to. The plain C locale counts as UTF-8: it names no character set a user
// chose, and ASCII would lose every umlaut.
std::string localeCharset();

// Converts UTF-8 into the locale's character set. A character the set lacks becomes what the
// locale transliterates it to ("€" as "EUR"), else its base letter ("ř" as "r"), else "?".
class LocaleEncoder {
  public:
    LocaleEncoder();
    ~LocaleEncoder();
    LocaleEncoder(const LocaleEncoder&) = delete;
    LocaleEncoder& operator=(const LocaleEncoder&) = delete;

    std::string encode(std::string_view utf8);

  private:
    std::string character(char32_t code);

    std::unique_ptr<EncodingConverter> converter_;  // null when the locale is UTF-8
    void* locale_ = nullptr;  // locale_t of the user, whose tables transliterate; may be null
};

}  // namespace pelto
