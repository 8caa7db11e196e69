#include "platform/locale_text.hpp"

#include <langinfo.h>
#include <locale.h>

#include <optional>

#include "platform/canonical_text.hpp"
#include "platform/cp437.hpp"
#include "platform/encoding_converter.hpp"
#include "platform/environment.hpp"

namespace pelto {

namespace {

constexpr const char* asciiCharset = "ANSI_X3.4-1968";

// The set in the name of a locale that is not installed, or fallback.
std::string charsetInLocaleName(std::string_view fallback) {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::optional<std::string> value = environmentVariable(variable);
        if (!value) continue;
        const size_t dot = value->find('.');
        if (dot != std::string::npos)
            return value->substr(dot + 1, value->find('@', dot) - dot - 1);
        return value->ends_with("@euro") ? "ISO-8859-15" : std::string(fallback);
    }
    return std::string(fallback);
}

// One character through the converter; none when the set lacks it (or has only "?" for it).
std::optional<std::string> converted(EncodingConverter& converter, char32_t code) {
    std::string in;
    cp437::appendUtf8(in, code);
    std::optional<std::string> out = converter.convert(in);
    if (!out || out->empty() || (*out == "?" && code != U'?')) return std::nullopt;
    return out;
}

}  // namespace

std::string localeCharset(std::string_view fallback) {
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return charsetInLocaleName(fallback);
    std::string charset = nl_langinfo_l(CODESET, user);
    freelocale(user);
    return charset.empty() || charset == asciiCharset ? std::string(fallback) : charset;
}

LocaleEncoder::LocaleEncoder() {
    // The plain C locale counts as UTF-8: ASCII would lose every umlaut.
    const std::string charset = localeCharset("UTF-8");
    if (namesUtf8(charset)) return;
    converter_ = std::make_unique<EncodingConverter>("UTF-8", charset + "//TRANSLIT");
    if (!converter_->usable()) {
        converter_.reset();
        return;
    }
    locale_ = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
}

LocaleEncoder::~LocaleEncoder() {
    if (locale_ != nullptr) freelocale(static_cast<locale_t>(locale_));
}

std::string LocaleEncoder::encode(std::string_view utf8) {
    if (converter_ == nullptr) return std::string(utf8);
    // The transliteration tables are the locale's: this thread uses the user's for a while.
    const locale_t before = locale_ != nullptr ? uselocale(static_cast<locale_t>(locale_))
                                               : static_cast<locale_t>(nullptr);
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) out += character(cp437::decodeUtf8(utf8, pos));
    if (locale_ != nullptr) uselocale(before);
    return out;
}

std::string LocaleEncoder::character(char32_t code) {
    if (std::optional<std::string> own = converted(*converter_, code)) return *own;
    if (const char32_t base = canonical::baseOf(code); base != code)
        if (std::optional<std::string> plain = converted(*converter_, base)) return *plain;
    return "?";
}

}  // namespace pelto
