#include "platform/environment.hpp"

#include <langinfo.h>
#include <locale.h>

#include <cstdlib>
#include <cstring>

namespace pelto {

namespace {

constexpr const char* asciiCodeset = "ANSI_X3.4-1968";

// A locale that is not installed still names its character set: "de_DE.ISO-8859-1@euro".
std::string charsetInLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::optional<std::string> value = environmentVariable(variable);
        if (!value) continue;
        const size_t dot = value->find('.');
        if (dot == std::string::npos) return "UTF-8";
        return value->substr(dot + 1, value->find('@', dot) - dot - 1);
    }
    return "UTF-8";
}

}  // namespace

std::optional<std::string> environmentVariable(std::string_view name) {
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

std::string localeCharset() {
    // A locale object of its own, so that a locale the program set for the screen is no answer.
    locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr));
    if (user == static_cast<locale_t>(nullptr)) return charsetInLocaleName();
    std::string charset = nl_langinfo_l(CODESET, user);
    freelocale(user);
    return charset.empty() || charset == asciiCodeset ? "UTF-8" : charset;
}

}  // namespace pelto
