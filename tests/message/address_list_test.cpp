/*
 * Checks an address list in memory, its binary form, and how a sender is read out of a message.
 * The list tests insert, replace and remove entries, then look at order, addresses and capacity.
 * The byte tests pass a list through an object stream or feed raw bytes to the reader, where a
 * null result means the file was refused; they need the types registered first, which their
 * fixture does. For the sender, findFromField gets the raw field out of a text buffer and
 * addressFromField splits such a field into name and address.
 */
#include "message/address_list.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/text_buffer.hpp"
#include "framework/object_stream.hpp"
#include "platform/cp437.hpp"

namespace pelto {
namespace {

using namespace std::string_literals;

std::vector<std::string> names(const AddressList& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.at(i).name);
    return out;
}

std::string bytesOf(const AddressList& list) {
    MemoryOStream out;
    out.writeObject(&list);
    return out.bytes();
}

// Gives null when the bytes are refused, which the damage tests rely on; errors are set unreported
// before the read because those tests fail on purpose.
std::unique_ptr<AddressList> parse(const std::string& bytes) {
    MemoryIStream in(bytes);
    in.setErrorsReported(false);
    return readAddressList(in);
}

struct AddressFile : ::testing::Test {
    AddressFile() { registerAddressTypes(); }
};

TEST_F(AddressFile, WritesTheCollectionLayoutAndReadsItBack) {
    AddressList list;
    list.insert(std::make_unique<AddressEntry>("Bob", "b@c"));
    list.insert(std::make_unique<AddressEntry>("Al", ""));
    // Type number, then count 2, capacity 10 and growth step 5 as 16-bit values, low byte first.
    // An entry is its type number and two strings with a length byte in front; a flag byte ends
    // the list. The literals are split because a hex escape swallows following hex digits:
    // "\x03Bob" would take the B. The s suffix keeps the zero bytes, at which a plain C string
    // would end.
    const std::string expected =
        "\xF3\x03"  // 1011
        "\x02\x00\x0A\x00\x05\x00"
        "\xF4\x03\x02"
        "Al\x00"
        "\xF4\x03\x03"
        "Bob\x03"
        "b@c"
        "\x00"s;
    EXPECT_EQ(bytesOf(list), expected);
    auto back = parse(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(names(*back), (std::vector<std::string>{"Al", "Bob"}));
    EXPECT_EQ(back->at(1).address, "b@c");
    EXPECT_EQ(bytesOf(*back), expected);
}

TEST_F(AddressFile, CapacityGrowsInFivesAndIsKeptFromTheFile) {
    AddressList list;
    // The names n100 to n110 are distinct, so no insert is turned down as a duplicate. The
    // eleventh entry exceeds a capacity of 10, which then grows by 5 to 15.
    for (int i = 0; i < 11; ++i)
        list.insert(std::make_unique<AddressEntry>("n" + std::to_string(100 + i), ""));
    EXPECT_EQ(list.capacity(), 15);
    list.remove(0);
    EXPECT_EQ(list.capacity(), 15);
    // An empty list with capacity 0x14 = 20: the stored room must survive reading and writing
    // although nothing fills it.
    const std::string withRoom20 = "\xF3\x03\x00\x00\x14\x00\x05\x00\x00"s;
    auto back = parse(withRoom20);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->capacity(), 20);
    EXPECT_EQ(bytesOf(*back), withRoom20);
}

TEST_F(AddressFile, DamagedFilesAreRefused) {
    // 15 bytes: 8 of header, 6 of entry, 1 flag. It has to be accepted first, or the refusals
    // below would prove nothing about the damage. Cut at 5, the capacity is halved; cut at 11, the
    // name's length byte has no name behind it. The length 0xC8 promises 200 characters where 2
    // follow, and the count 0xFFFF is -1 as a signed value.
    const std::string good = "\xF3\x03\x01\x00\x0A\x00\x05\x00\xF4\x03\x01x\x01y\x00"s;
    ASSERT_TRUE(parse(good));
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"truncated header", good.substr(0, 5)},
        {"truncated entry", good.substr(0, 11)},
        {"no duplicates flag", good.substr(0, good.size() - 1)},
        {"count larger than its entries",
         "\xF3\x03\x02\x00\x0A\x00\x05\x00\xF4\x03\x01x\x01y\x00"s},
        {"negative count", "\xF3\x03\xFF\xFF\x0A\x00\x05\x00\x00"s},
        {"string longer than the file", "\xF3\x03\x01\x00\x0A\x00\x05\x00\xF4\x03\xC8xy"s},
        {"wrong list type", "\xF4\x03\x00\x00\x0A\x00\x05\x00\x00"s},
        {"nested list instead of an entry",
         "\xF3\x03\x01\x00\x0A\x00\x05\x00\xF3\x03\x00\x00\x0A\x00\x05\x00\x00\x00"s},
    };
    for (const auto& c : cases) EXPECT_FALSE(parse(c.bytes)) << c.what;
}

// Reading is more lenient than insert: two entries named "a" both stay. They also keep their order
// from the file, so the one with address "1" comes first.
TEST_F(AddressFile, UnsortedFileIsSortedKeepingEveryEntry) {
    auto list = parse(
        "\xF3\x03\x03\x00\x0A\x00\x05\x00"
        "\xF4\x03\x01z\x00"
        "\xF4\x03\x01"
        "a\x01"
        "1"
        "\xF4\x03\x01"
        "a\x01"
        "2"
        "\x00"s);
    ASSERT_TRUE(list);
    EXPECT_EQ(names(*list), (std::vector<std::string>{"a", "a", "z"}));
    EXPECT_EQ(list->at(0).address, "1");
}

TEST(AddressList, SortsByteWiseAndKeepsOneEntryPerName) {
    AddressList list;
    for (std::string name :
         {"bert"s, "Bert"s, cp437::fromUtf8("Ärger"), ""s, "Be"s, "zora"s, "Anna"s})
        EXPECT_TRUE(list.insert(std::make_unique<AddressEntry>(name, "x")));
    // Order follows the CP437 byte values: "B" (0x42) comes before "b" (0x62), and "Ä" (0x8E)
    // lands behind "z" (0x7A). A prefix sorts before the longer name, and the empty name is a name
    // like the others, so a second one is refused below.
    EXPECT_EQ(names(list), (std::vector<std::string>{"", "Anna", "Be", "Bert", "bert", "zora",
                                                     cp437::fromUtf8("Ärger")}));
    EXPECT_FALSE(list.insert(std::make_unique<AddressEntry>("", "y")));
    EXPECT_FALSE(list.insert(std::make_unique<AddressEntry>("Anna", "y")));
    EXPECT_EQ(list.count(), 7);
    EXPECT_EQ(list.at(1).address, "x");
}

TEST(AddressList, ChangeToAnotherEntrysNameLeavesBothAsTheyWere) {
    AddressList list;
    list.insert(std::make_unique<AddressEntry>("Anna", "a"));
    list.insert(std::make_unique<AddressEntry>("Bert", "b"));
    EXPECT_FALSE(list.replace(1, "Anna", "c"));
    EXPECT_EQ(names(list), (std::vector<std::string>{"Anna", "Bert"}));
    EXPECT_TRUE(list.replace(1, "Carl", "c"));
    // An entry may keep its own name while its address changes; the duplicate check must not count
    // the entry itself.
    EXPECT_TRUE(list.replace(1, "Carl", "d"));
    EXPECT_EQ(names(list), (std::vector<std::string>{"Anna", "Carl"}));
    EXPECT_EQ(list.at(1).address, "d");
}

// A pair of brackets counts when both are there, so " (Hans <a@b>" falls through to the angle
// brackets and keeps its "(" in the name. Space between two encoded words is dropped in decoding,
// so the gap in the Jürgen Müller case comes from the "_" inside the first word. An unknown
// character set leaves the word undecoded.
TEST(FromField, NameAndAddressFollowTheBracketRules) {
    const struct {
        const char* field;
        const char* name;
        const char* address;
    } cases[] = {
        {" erika@example.de (Erika Muster)", "Erika Muster", "erika@example.de"},
        {" Erika Muster <erika@example.de>", "Erika Muster", "erika@example.de"},
        {" \"Muster, Erika\" <e@x.de> ", "Muster, Erika", "e@x.de"},
        {" \"Erika \\\"Eri\\\" M.\" <e@x.de>", "Erika \"Eri\" M.", "e@x.de"},
        {" =?UTF-8?Q?J=C3=BCrgen_M=C3=BCller?= <j@x.de>", "J\x81rgen M\x81ller", "j@x.de"},
        {" =?iso-8859-1?q?J=FCrgen_?= =?UTF-8?B?TcO8bGxlcg==?= <j@x.de>", "J\x81rgen M\x81ller",
         "j@x.de"},
        {" j@x.de (=?UTF-8?Q?=E2=82=AC?=)", "EUR", "j@x.de"},
        {" =?x-unknown?Q?abc?= <j@x.de>", "=?x-unknown?Q?abc?=", "j@x.de"},
        // A bare address fills the address.
        {" erika@example.de ", "", "erika@example.de"},
        {" Erika Muster", "", ""},
        {"", "", ""},
        // Parentheses win over angle brackets.
        {" <a@b> ( Hans )", "Hans", "<a@b>"},
        // Closing before opening: nothing is cut out, the trimmed field is the other value.
        {" a) b (c", "", "a) b (c"},
        {" x> y <z", "x> y <z", ""},
        // Unbalanced.
        {" Hans (a@b", "", ""},
        {" Hans <a@b", "", ""},
        {" (Hans <a@b>", "(Hans", "a@b"},
        {"\t<a@b>\t", "", "a@b"},
    };
    for (const auto& c : cases) {
        AddressEntry e = addressFromField(c.field);
        EXPECT_EQ(e.name, c.name) << c.field;
        EXPECT_EQ(e.address, c.address) << c.field;
    }
}

// The entry dialog says when a value is too long for its field: nothing is cut unseen.
TEST(FromField, LongValuesAreTakenWholeAfterDecoding) {
    const std::string longName(60, 'n');
    const std::string longAddress(70, 'a');
    AddressEntry e = addressFromField(longAddress + " (" + longName + ")");
    EXPECT_EQ(e.name, longName);
    EXPECT_EQ(e.address, longAddress);
    // The encoded word is 64 characters long but decodes to 47, so a length limit applied before
    // decoding would hit a name that is short enough.
    const std::string encoded = "=?UTF-8?Q?" + std::string(46, 'n') + "=C3=BC?= <a@b>";
    EXPECT_EQ(addressFromField(encoded).name, std::string(46, 'n') + "\x81");
}

// The search is case-sensitive and not tied to a line start: "X-From: a" matches at its "From:".
// The field ends at CR, LF or the end of the text and holds at most 255 characters, here the space
// and 254 of the 300 x.
TEST(FromField, TheFirstFromAnywhereUpToItsLineEndIsTaken) {
    const struct {
        std::string text;
        bool found;
        std::string field;
    } cases[] = {
        {"\x01X-From: a\r\nFrom: b\r\n", true, " a"},
        {"Subject: hi\r\nFrom: Erika <e@x>\r\nTo: y", true, " Erika <e@x>"},
        {"From: lf\nnext", true, " lf"},
        {"From:", true, ""},
        {"from: lower\r\n", false, ""},
        {"", false, ""},
        {"From: " + std::string(300, 'x'), true, " " + std::string(254, 'x')},
    };
    for (const auto& c : cases) {
        TextBuffer text(1024);
        text.initStore();
        text.replaceMarked(c.text.data(), static_cast<int32_t>(c.text.size()), false);
        std::string field = "unchanged";
        EXPECT_EQ(findFromField(text, field), c.found) << c.text;
        if (c.found) {
            EXPECT_EQ(field, c.field) << c.text;
        }
    }
}

TEST(FromField, ACharacterWithoutStandInBecomesAQuestionMark) {
    TextBuffer text(1024);
    text.initStore();
    const std::string from = "From: \xFE \xFE\r\n";
    // Positions count from the start of the text: "From: " takes 0 to 5, so the two placeholder
    // bytes 0xFE stand at 6 and 8.
    const ForeignChar chars[] = {{6, U'\u65E5'}, {8, U'\u20AC'}};  // 日 €
    text.insertTextWithForeign(from.data(), static_cast<int32_t>(from.size()), chars, false);
    std::string field;
    ASSERT_TRUE(findFromField(text, field));
    EXPECT_EQ(field, " ? EUR");
}

}  // namespace
}  // namespace pelto
