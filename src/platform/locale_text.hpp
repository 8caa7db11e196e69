#pragma once

#include <memory>
#include <string>
#include <string_view>

// Text for the user's terminal or pipe, in the character set of the user's locale.
namespace pelto {

class EncodingConverter;

// The iconv name of the character set of the user's locale (LC_ALL, LC_CTYPE, LANG): "UTF-8",
// "ISO-8859-1", whatever locale the program switched to. A locale that is not installed still
// names its set ("de_DE.ISO-8859-1"); glibc's "@euro" locales are ISO-8859-15. Where the locale
// names no set a user chose (the plain C locale's ASCII, "de_DE"), fallback: what that means
// differs by caller.
std::string localeCharset(std::string_view fallback);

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
