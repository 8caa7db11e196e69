#include "platform/locale_text.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace pelto {
namespace {

// The set named by the user's locale, installed or not, and the caller's fallback where it names
// none; the terminal's text falls back to UTF-8.
TEST(LocaleText, TheLocalesCharacterSet) {
    constexpr const char* text = "Gr\u00FC\u00DFe 5 \u20AC";
    const struct {
        const char* locale;
        const char* charset;
        const char* encoded;  // text for the terminal
    } cases[] = {
        {"C.UTF-8", "UTF-8", text},
        {"C", "none", text},
        {"POSIX", "none", text},
        {"xx_XX", "none", text},
        {"de_DE.ISO-8859-1", "ISO-8859-1",
         "Gr\xFC\xDF"
         "e 5 EUR"},
        {"de_DE.ISO-8859-1@euro", "ISO-8859-1",
         "Gr\xFC\xDF"
         "e 5 EUR"},
        {"de_DE@euro", "ISO-8859-15",
         "Gr\xFC\xDF"
         "e 5 \xA4"},
    };
    const std::string saved = std::getenv("LC_ALL");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        setenv("LC_ALL", c.locale, 1);
        EXPECT_EQ(localeCharset("none"), c.charset);
        EXPECT_EQ(LocaleEncoder().encode(text), c.encoded);
    }
    setenv("LC_ALL", saved.c_str(), 1);
}

}  // namespace
}  // namespace pelto
