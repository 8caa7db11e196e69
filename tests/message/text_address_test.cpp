/*
 * Loads small messages with a marked cursor into an editor buffer and compares the name and
 * address that addressFromText finds there. An address on the cursor's own line wins, also behind
 * a quote mark; a line without one falls back to the first From: line. With neither, the result is
 * empty. Names come back as CP437 bytes, even where the text holds them as an encoded word.
 */
#include "message/text_address.hpp"

#include <gtest/gtest.h>

#include <string>

#include "editor/editor_fixture.hpp"

namespace pelto {
namespace {

TEST(TextAddress, TheCursorsLineFirstThenTheFirstFrom) {
    const struct {
        const char* name;
        std::string text;  // "|" is the cursor
        // Empty where the address stands without a name.
        const char* entryName;
        const char* address;
    } cases[] = {
        {"attribution line",
         "From: Ich <ich@x.de>\r\n\r\n|Am 14.12.2026 schrieb Erika Mustermann "
         "<erika@example.org>:\r\n> Hallo",
         "Erika Mustermann", "erika@example.org"},
        {"attribution with time and particle",
         "On Mon, Dec 14, 2026 at 10:00 AM Hans von Muster <h@x.de> |wrote:", "Hans von Muster",
         "h@x.de"},
        {"attribution with a quoted name", "\"M\x81ller, J\x81rgen\" <j@x.de> schrieb:|",
         "M\x81ller, J\x81rgen", "j@x.de"},
        {"attribution with an encoded name", "* =?UTF-8?Q?J=C3=BCrgen?= Muster <j@x.de> [2026]:|",
         "J\x81rgen Muster", "j@x.de"},
        {"To: line, the recipient under the cursor",
         "From: Ich <ich@x.de>\r\nTo: Anna <anna@x.de>, \"Berg, Bernd\" <b|@y.de>\r\n\r\nText",
         "Berg, Bernd", "b@y.de"},
        {"To: line, cursor in front of the list", "From: Ich <ich@x.de>\r\n|To: anna@x.de, b@y.de",
         "", "anna@x.de"},
        {"quoted Cc: line", "From: Ich <ich@x.de>\r\n> |Cc: Carla <c@z.de>", "Carla", "c@z.de"},
        {"quoted From: line", "From: Ich <ich@x.de>\r\n\r\n> From: |Erika <e@x.de>", "Erika",
         "e@x.de"},
        {"a line without address: the first From:",
         "From: \"Ich Selbst\" <ich@x.de>\r\n\r\n|Hallo <du>", "Ich Selbst", "ich@x.de"},
        {"a bare From: address", "From: hans@example.de\r\n\r\n|Text", "", "hans@example.de"},
    };
    for (const auto& c : cases) {
        test::FixedBuffer b(1 << 12);
        test::loadMarked(b, c.text);
        const std::optional<AddressEntry> entry = addressFromText(b);
        // The checks below dereference the optional, so a missing entry has to end the test here.
        ASSERT_TRUE(entry.has_value()) << c.name;
        EXPECT_EQ(entry->name, c.entryName) << c.name;
        EXPECT_EQ(entry->address, c.address) << c.name;
    }
}

TEST(TextAddress, NoneWithoutAnAddressOnTheLineAndWithoutFrom) {
    test::FixedBuffer b(1 << 10);
    // Both sources are missing: the cursor's line has no address and there is no From: line. The
    // brackets on the line above do not count.
    test::loadMarked(b, "Hallo <Welt>,\r\nwie |geht's?");
    EXPECT_FALSE(addressFromText(b).has_value());
}

}  // namespace
}  // namespace pelto
