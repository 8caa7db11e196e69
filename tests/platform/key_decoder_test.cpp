/*
 * Feeds terminal bytes to a KeyDecoder and checks the key, mouse and paste events that come out.
 * Bytes enter through feed, in pieces of any size, and next hands out finished events in order. An
 * unfinished sequence stays inside, reported by waiting, until more bytes or timeoutPassed settle
 * it; that call stands for a silence on the line. Characters CP437 lacks travel as code points
 * beside the key code or the pasted text, and bytes that are no character raise a flag read by
 * takeRejected.
 */
#include "platform/key_decoder.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keys.hpp"

namespace pelto {
namespace {

using Kind = TerminalEvent::Kind;

// Takes only what is finished; the start of a sequence stays in the decoder for the next feed.
std::vector<TerminalEvent> decodeAll(KeyDecoder& decoder) {
    std::vector<TerminalEvent> events;
    TerminalEvent e;
    while (decoder.next(e)) events.push_back(e);
    return events;
}

// Decodes the bytes as complete input: the silence at the end turns a trailing ESC into the Esc
// key. Tests about splitting or waiting drive a decoder themselves.
std::vector<TerminalEvent> decode(std::string_view bytes) {
    KeyDecoder decoder;
    decoder.feed(bytes);
    decoder.timeoutPassed();
    return decodeAll(decoder);
}

// One sequence and the single key it must give. In a character's code the low byte is the CP437
// character and the high byte the scan code, so a is 0x1E61; ä has no scan code and is 0x0084.
// Modifiers are also reported apart from the code, since Shift+Up keeps the code of Up.
struct KeyCase {
    const char* bytes;
    uint16_t code;
    uint8_t shiftState;
};

// xterm sends the modifiers as 1 plus Shift 1, Alt 2 and Ctrl 4. The 6 in ESC [1;6C is 1 + 1 + 4,
// which makes S | C, and there the key code is the one for Ctrl.
constexpr uint8_t S = kb::shift, C = kb::ctrlShift, A = kb::altShift;

// What xterm (and tmux, screen, the Linux console) send for the keys the program uses.
const KeyCase keyCases[] = {
    {"\x1b[A", kb::up, 0},
    {"\x1bOA", kb::up, 0},
    {"\x1b[B", kb::down, 0},
    {"\x1b[C", kb::right, 0},
    {"\x1b[D", kb::left, 0},
    {"\x1b[H", kb::home, 0},
    {"\x1b[F", kb::end, 0},
    {"\x1bOH", kb::home, 0},
    {"\x1b[1~", kb::home, 0},
    {"\x1b[4~", kb::end, 0},
    {"\x1b[7~", kb::home, 0},
    {"\x1b[8~", kb::end, 0},
    {"\x1b[2~", kb::ins, 0},
    {"\x1b[3~", kb::del, 0},
    {"\x1b[5~", kb::pgUp, 0},
    {"\x1b[6~", kb::pgDn, 0},
    {"\x1bOP", kb::f1, 0},
    {"\x1bOS", kb::f4, 0},
    {"\x1b[11~", kb::f1, 0},
    {"\x1b[15~", kb::f5, 0},
    {"\x1b[17~", kb::f6, 0},
    {"\x1b[21~", kb::f10, 0},
    {"\x1b[23~", kb::f11, 0},
    {"\x1b[24~", kb::f12, 0},
    {"\x1b[[A", kb::f1, 0},
    {"\x1b[[E", kb::f5, 0},
    {"\x1b[1;2P", kb::shiftF1, S},
    {"\x1b[15;2~", kb::shiftF5, S},
    {"\x1b[21;2~", kb::shiftF10, S},
    {"\x1b[15;5~", kb::ctrlF5, C},
    {"\x1b[17;5~", kb::ctrlF6, C},
    {"\x1b[1;3P", kb::altF1, A},
    {"\x1b[1;3R", kb::altF3, A},
    {"\x1b\x1bOP", kb::altF1, A},
    {"\x1b[1;6C", kb::ctrlRight, S | C},
    {"\x1b[1;5C", kb::ctrlRight, C},
    {"\x1b[1;5D", kb::ctrlLeft, C},
    {"\x1b[5;5~", kb::ctrlPgUp, C},
    {"\x1b[6;5~", kb::ctrlPgDn, C},
    {"\x1b[1;5H", kb::ctrlHome, C},
    {"\x1b[1;5F", kb::ctrlEnd, C},
    {"\x1b[2;2~", kb::shiftIns, S},
    {"\x1b[3;2~", kb::shiftDel, S},
    {"\x1b[2;5~", kb::ctrlIns, C},
    {"\x1b[3;5~", kb::ctrlDel, C},
    {"\x1b[1;2A", kb::up, S},
    {"\x1b[1;2H", kb::home, S},
    {"\x1b[1;3A", kb::up, A},
    {"\x1b\x1b[A", kb::up, A},
    {"\x1b[Z", kb::shiftTab, S},
    {"\x1bx", kb::altX, A},
    {"\x1bX", kb::altX, A},
    {"\x1b"
     "1",
     kb::alt1, A},
    {"\x1b"
     "9",
     kb::alt9, A},
    {"\r", kb::enter, 0},
    {"\n", kb::enter, 0},
    {"\t", kb::tab, 0},
    {"\x7f", kb::back, 0},
    {"\x08", kb::back, 0},
    {"\x01", kb::ctrlA, C},
    {"\x03", kb::ctrlC, C},
    {"\x11", kb::ctrlQ, C},
    {"\x13", kb::ctrlS, C},
    {"\x19", kb::ctrlY, C},
    {"a", 0x1E61, 0},
    {"A", 0x1E41, 0},
    {" ", kb::space, 0},
    {"\xc3\xa4", 0x0084, 0},
    {"\xc3\x9f", 0x00E1, 0},
    {"\x1b", kb::esc, 0},
    {"\x1bOM", kb::enter, 0},
};

TEST(KeyDecoder, TranslatesTerminalSequencesToKeyCodes) {
    for (const auto& c : keyCases) {
        auto events = decode(c.bytes);
        // A sequence read in part would leave its tail as extra keys, so the count matters as much
        // as the code.
        ASSERT_EQ(events.size(), 1u) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(events[0].kind, Kind::key);
        EXPECT_EQ(events[0].keyCode, c.code) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(events[0].shiftState, c.shiftState)
            << testing::PrintToString(std::string(c.bytes));
    }
}

TEST(KeyDecoder, IgnoresWhatItCannotMap) {
    EXPECT_TRUE(decode("\x1b[?1;2c").empty());  // a terminal's answer, not a key
    // An unknown number must be consumed with its whole sequence, or 99~ would arrive as typed
    // text.
    EXPECT_TRUE(decode("\x1b[99~").empty());
    auto events = decode(
        "\xff"
        "b");  // a broken byte does not swallow the next key
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyCode, 0x3062);
}

// A foreign key has key code 0 and its code point in foreign; a key with a code has foreign 0.
// Callers must look at both fields, or such a key seems empty.
TEST(KeyDecoder, CharactersCP437LacksArriveAsForeignKeys) {
    // "5 € „Test“": nothing typed may disappear.
    const auto events = decode("5 \xe2\x82\xac \xe2\x80\x9eT\xe2\x80\x9c\xf0\x9f\x98\x80\xc3\xa4");
    const struct {
        uint16_t code;
        char32_t foreign;
    } expected[] = {{0x0635, 0}, {kb::space, 0}, {0, U'€'}, {kb::space, 0}, {0, U'„'},
                    {0x1454, 0}, {0, U'“'},      {0, U'😀'}, {0x0084, 0}};
    ASSERT_EQ(events.size(), std::size(expected));
    for (size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, Kind::key) << i;
        EXPECT_EQ(events[i].keyCode, expected[i].code) << i;
        EXPECT_EQ(events[i].foreign, expected[i].foreign) << i;
    }
    // A C1 control and a broken sequence are no characters.
    EXPECT_TRUE(decode("\xc2\x85").empty());
    // These three bytes would encode the surrogate U+D800, which UTF-8 forbids. All three are
    // dropped, not just the first.
    EXPECT_TRUE(decode("\xed\xa0\x80").empty());
}

TEST(KeyDecoder, WaitsForTheRestOfASplitSequence) {
    KeyDecoder decoder;
    for (char c : std::string("\x1b[15;2~\xc3\xa4")) {
        decoder.feed(std::string_view(&c, 1));
    }
    // Two finished events are still unfetched here, so waiting speaks only of an incomplete
    // sequence, not of the queue.
    EXPECT_FALSE(decoder.waiting());
    auto events = decodeAll(decoder);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyCode, kb::shiftF5);
    EXPECT_EQ(events[1].keyCode, 0x0084);

    decoder.feed("\x1b");
    // A single ESC may be the Esc key or the start of a longer sequence. It is held without an
    // event, and the x that follows makes it Alt+X.
    EXPECT_TRUE(decoder.waiting());
    EXPECT_TRUE(decodeAll(decoder).empty());
    decoder.feed("x");
    events = decodeAll(decoder);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyCode, kb::altX);
}

// A slow link splits reads anywhere, also inside a sequence too long for any real key.
TEST(KeyDecoder, ARunawaySequenceGivesTheSameKeysHoweverItIsSplit) {
    const std::string bytes = "\x1b[" + std::string(63, '1') + "~a\x1b[B";
    // How many keys the overlong sequence gives is left open. What counts is that the decoder
    // finds its way back, so that the last key is Down.
    const auto whole = decode(bytes);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(whole.back().keyCode, kb::down);
    for (size_t piece = 1; piece <= 7; ++piece) {
        KeyDecoder decoder;
        std::vector<TerminalEvent> events;
        for (size_t pos = 0; pos < bytes.size(); pos += piece) {
            // Events are fetched after each piece and no silence is reported, so neither may
            // change the result.
            decoder.feed(std::string_view(bytes).substr(pos, piece));
            for (const auto& e : decodeAll(decoder)) events.push_back(e);
        }
        ASSERT_EQ(events.size(), whole.size()) << piece;
        for (size_t i = 0; i < events.size(); ++i)
            EXPECT_EQ(events[i].keyCode, whole[i].keyCode) << piece << " " << i;
    }
}

TEST(KeyDecoder, LoneEscapeNeedsTheTimeout) {
    KeyDecoder decoder;
    decoder.feed("\x1b\x1b");
    // Two ESC may still begin a sequence such as ESC ESC [ A, which is Alt+Up, so nothing comes
    // out before the silence.
    EXPECT_TRUE(decodeAll(decoder).empty());
    decoder.timeoutPassed();
    auto events = decodeAll(decoder);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyCode, kb::esc);
    EXPECT_EQ(events[1].keyCode, kb::esc);
    EXPECT_FALSE(decoder.waiting());

    // Typed Esc followed quickly by a cursor key.
    events = decode("\x1b\x1b[B");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].keyCode, kb::down);
    events = decode("\x1b\x1bq");
    // No single key matches all three bytes: the first ESC becomes Esc and the second joins the q
    // as Alt+Q.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyCode, kb::esc);
    EXPECT_EQ(events[1].keyCode, kb::altQ);
}

TEST(KeyDecoder, ReportsSgrMousePressDragAndRelease) {
    // The first number is a sum: the low two bits name the button (0 left, 2 right, 3 none), 16 is
    // Ctrl, 32 motion and 64 the wheel. So 18 is the right button with Ctrl, and 35 is motion with
    // none held. A final M is a press or motion, a small m a release.
    auto events = decode(
        "\x1b[<0;5;3M"     // left press at column 5, row 3 (1-based)
        "\x1b[<32;6;3M"    // drag
        "\x1b[<0;6;3m"     // release
        "\x1b[<35;7;3M"    // motion without a button: not reported
        "\x1b[<66;7;3M"    // the wheel tilted sideways: ignored
        "\x1b[<18;2;2M");  // right press with Ctrl
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, Kind::mouseDown);
    EXPECT_EQ(events[0].where, (Point{4, 2}));
    EXPECT_EQ(events[0].buttons, mbLeftButton);
    EXPECT_EQ(events[1].kind, Kind::mouseMove);
    EXPECT_EQ(events[1].where, (Point{5, 2}));
    EXPECT_EQ(events[1].buttons, mbLeftButton);
    EXPECT_EQ(events[2].kind, Kind::mouseUp);
    // The buttons are those held after the event, so a release of the only one leaves 0.
    EXPECT_EQ(events[2].buttons, 0);
    EXPECT_EQ(events[3].kind, Kind::mouseDown);
    EXPECT_EQ(events[3].buttons, mbRightButton);
    EXPECT_EQ(events[3].shiftState, kb::ctrlShift);
}

TEST(KeyDecoder, ReportsWheelNotchesWithoutButtons) {
    // Up over (6,2), down with Ctrl over (0,0); the X10 form "`" is 96 = 64 + 32.
    auto events = decode("\x1b[<64;7;3M\x1b[<81;1;1M\x1b[M`!!");
    // 81 is 64 + 16 + 1, the wheel downwards with Ctrl. In the X10 form a coordinate is one byte,
    // 32 plus the 1-based position, so ! (33) means column or row 0.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, Kind::mouseWheel);
    EXPECT_EQ(events[0].wheel, -1);
    EXPECT_EQ(events[0].where, (Point{6, 2}));
    EXPECT_EQ(events[0].buttons, 0);
    EXPECT_EQ(events[1].wheel, 1);
    EXPECT_EQ(events[1].shiftState, kb::ctrlShift);
    EXPECT_EQ(events[2].kind, Kind::mouseWheel);
    EXPECT_EQ(events[2].wheel, -1);
    EXPECT_EQ(events[2].where, (Point{0, 0}));
}

TEST(KeyDecoder, APasteArrivesAsOneTextWhateverItsBytes) {
    KeyDecoder decoder;
    // Split anywhere, end marker included; Enter, Ctrl+Y and ESC sequences inside are text.
    const std::string bytes =
        "x\x1b[200~  a\r\n\x19\x7f"
        "b\x1b[A\n\xc3\xa4\xe2\x82\xac\tc\x1b[201~y";
    for (char c : bytes) decoder.feed(std::string_view(&c, 1));
    auto events = decodeAll(decoder);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].keyCode, 0x2D78);
    ASSERT_EQ(events[1].kind, Kind::paste);
    ASSERT_NE(events[1].pasted, nullptr);
    EXPECT_EQ(events[1].pasted->text, "  a\r\nb[A\r\n\x84\xfe\tc");
    EXPECT_EQ(events[1].pasted->foreign, (std::vector<ForeignChar>{{11, U'\u20ac'}}));
    EXPECT_EQ(events[2].keyCode, 0x1579);
}

// A paste whose end marker does not come ends at a silence or at the size cap with what came;
// the bytes after it are keys again, a late end marker does nothing.
TEST(KeyDecoder, APasteWithoutItsEndEndsAtASilenceOrTheCap) {
    // The p's fill the cap exactly, so the ESC x behind them already lies outside the paste and
    // must come out as Alt+X.
    const std::string overCap = std::string(KeyDecoder::maxPasteBytes, 'p') + "\x1bx";
    struct Case {
        std::string beforeSilence, afterSilence;
        size_t pasted;
        std::vector<uint16_t> keys;  // after the paste
    } cases[] = {
        {"\x1b[200~ab", "\x1bOQ\x1bx\x1b[201~", 2, {kb::f2, kb::altX}},
        // The start of an end marker left at the silence: a lone ESC is the Esc key.
        {"\x1b[200~ab\x1b", "", 2, {kb::esc}},
        {"\x1b[200~" + overCap + "\x1b", "", KeyDecoder::maxPasteBytes, {kb::altX, kb::esc}},
        {"\x1b[200~" + overCap + "\x1b[201~\x1b",
         "",
         KeyDecoder::maxPasteBytes,
         {kb::altX, kb::esc}},
    };
    for (const Case& c : cases) {
        KeyDecoder decoder;
        decoder.feed(c.beforeSilence);
        // Something is open in each case: the paste itself, or, once the cap has ended it, the
        // last ESC.
        EXPECT_TRUE(decoder.waiting());
        decoder.timeoutPassed();
        decoder.feed(c.afterSilence);
        decoder.timeoutPassed();
        EXPECT_FALSE(decoder.waiting());
        auto events = decodeAll(decoder);
        // One paste and the listed keys, nothing else: neither a late end marker nor the second
        // silence may add an event.
        ASSERT_EQ(events.size(), c.keys.size() + 1);
        ASSERT_EQ(events[0].kind, Kind::paste);
        EXPECT_EQ(events[0].pasted->text.size(), c.pasted);
        for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(events[i + 1].keyCode, c.keys[i]);
    }
}

TEST(KeyDecoder, ReadsASingleByteCharsetWhenGivenOne) {
    ByteCharset latin1{};
    // Entry i stands for the byte 0x80 + i. In Latin-1 that is also the code point, so 0xE4 finds
    // entry 0x64, which is U+00E4.
    for (size_t i = 0; i < latin1.size(); ++i) latin1[i] = static_cast<char32_t>(0x80 + i);
    KeyDecoder decoder;
    decoder.setByteCharset(latin1);
    // ä, then a C1 control byte: no character, so the bell must sound.
    decoder.feed("\xe4\x85\x1b[200~\xfc\xa4\x1b[201~");
    auto events = decodeAll(decoder);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].keyCode, 0x0084);
    EXPECT_TRUE(decoder.takeRejected());
    // Asking clears the flag, so one rejected byte is reported once.
    EXPECT_FALSE(decoder.takeRejected());
    ASSERT_EQ(events[1].kind, Kind::paste);
    EXPECT_EQ(events[1].pasted->text, "\x81\xfe");  // ü and the currency sign ¤
    EXPECT_EQ(events[1].pasted->foreign, (std::vector<ForeignChar>{{1, U'\u00a4'}}));

    KeyDecoder utf8;
    // Without a charset the input is UTF-8, where 0xFF cannot occur. The flag is set by feed
    // alone, before any event is fetched.
    utf8.feed("\xff");
    EXPECT_TRUE(utf8.takeRejected());
}

TEST(KeyDecoder, ReportsX10MouseFromOlderTerminals) {
    // The button byte also has 32 added: a space is 0, the left button, and # (35) is 3, a
    // release. That form does not say which button was let go.
    auto events = decode("\x1b[M !!\x1b[M#!!");  // left press at (0,0), then release
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Kind::mouseDown);
    EXPECT_EQ(events[0].where, (Point{0, 0}));
    EXPECT_EQ(events[1].kind, Kind::mouseUp);
    EXPECT_EQ(events[1].buttons, 0);
}

}  // namespace
}  // namespace pelto
