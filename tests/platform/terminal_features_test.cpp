/*
 * Checks two lookups against tables of cases: which input modes a terminal gets from its name and
 * two capability flags, and which ASCII character replaces one it cannot show. A failing case
 * prints its terminal name or its code in hex.
 */
#include "platform/terminal_features.hpp"

#include <gtest/gtest.h>

#include "platform/byte_charset.hpp"

namespace pelto {
namespace {

TEST(TerminalFeatures, MouseAndPasteModesOnlyWhereTheTerminalHasThem) {
    const struct {
        const char* term;
        // Input next to the name. A name such as xterm outweighs these flags, getting both modes
        // with both flags false, while newterm gets just what its flags say.
        bool kmous, be;
        bool mouse, paste;
    } cases[] = {
        {"xterm-256color", true, true, true, true},
        {"tmux-256color", true, true, true, true},
        {"screen-256color", true, false, true, true},  // described without BE, still xterm-like
        {"xterm", false, false, true, true},
        {"linux", true, false, true, false},  // reports the mouse, knows no paste markers
        {"vt100", false, false, false, false},
        {"vt220", false, false, false, false},
        {"dumb", false, false, false, false},
        {"", false, false, false, false},
        {"newterm", false, true, false, true},
    };
    for (const auto& c : cases) {
        const TerminalFeatures f = featuresOf(c.term, c.kmous, c.be);
        EXPECT_EQ(f.mouse, c.mouse) << c.term;
        EXPECT_EQ(f.bracketedPaste, c.paste) << c.term;
    }
}

TEST(ByteCharset, AsciiStandInsForWhatATerminalCannotShow) {
    // One code gives one character, so ß becomes a single s. Codes without a likeness, such as
    // U+20AC, give a question mark.
    const struct {
        char32_t code;
        char standIn;
    } cases[] = {
        {U'a', 'a'},      {U'\u2500', '-'}, {U'\u2550', '='}, {U'\u2502', '|'}, {U'\u2551', '|'},
        {U'\u2554', '+'}, {U'\u253C', '+'}, {U'\u2591', '#'}, {U'\u2588', '#'}, {U'\u25B2', '^'},
        {U'\u25BC', 'v'}, {U'\u2190', '<'}, {U'\u2192', '>'}, {U'\u00E4', 'a'}, {U'\u00DC', 'U'},
        {U'\u00DF', 's'}, {U'\u00E9', 'e'}, {U'\u20AC', '?'}, {U'\u263A', '?'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(asciiStandIn(c.code), c.standIn) << std::hex << static_cast<uint32_t>(c.code);
}

}  // namespace
}  // namespace pelto
