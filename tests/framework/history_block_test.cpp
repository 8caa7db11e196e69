/*
 * Checks the byte layout, the ordering and the limits of a block that keeps several numbered lists
 * of recent texts in one buffer. The tests add texts, then compare the raw bytes or ask for the
 * entries of one list, counted from the newest. Lists share the space, so adding to one can push
 * out entries of another. The last two tests pass the block through a memory stream and feed it
 * damaged data.
 */
#include "framework/history_block.hpp"

#include <gtest/gtest.h>

#include "framework/object_stream.hpp"

namespace pelto {
namespace {

using namespace std::string_literals;

TEST(HistoryBlock, StoresEntriesNewestFirstAfterALeadingZero) {
    HistoryBlock h;
    // The s suffix keeps zero bytes in the literal; a plain literal would be cut at the first one.
    EXPECT_EQ(h.bytes(), "\0"s);
    h.add(1, "*.txt");
    // The literal is split because a hex escape takes in every hex digit after it, and the letter
    // "e" would count as one.
    h.add(10,
          "Gr\x81\xE1"
          "e");
    // An entry is a zero byte, the list number, the text length and the text. Two texts of five
    // characters give 1 + 8 + 8 = 17 bytes.
    EXPECT_EQ(h.bytes(), "\0"s +
                             "\0\x0A\x05Gr\x81\xE1"
                             "e"s +
                             "\0\x01\x05*.txt"s);
    EXPECT_EQ(h.usedBytes(), 17u);
    EXPECT_EQ(h.count(1), 1);
    EXPECT_EQ(h.count(10), 1);
    EXPECT_EQ(h.count(11), 0);
    EXPECT_EQ(h.entry(10, 0),
              "Gr\x81\xE1"
              "e");
    EXPECT_EQ(h.entry(10, 1), "");
}

TEST(HistoryBlock, RepeatedTextMovesToTheFrontOfItsOwnListOnly) {
    HistoryBlock h;
    h.add(10, "alpha");
    h.add(11, "alpha");
    h.add(10, "beta");
    h.add(10, "alpha");
    EXPECT_EQ(h.count(10), 2);
    EXPECT_EQ(h.entry(10, 0), "alpha");
    EXPECT_EQ(h.entry(10, 1), "beta");
    EXPECT_EQ(h.count(11), 1);
    // The leading zero, "alpha" and "beta" in list 10, and "alpha" in list 11. The repeated text
    // replaced its earlier entry, so it is counted once.
    EXPECT_EQ(h.usedBytes(), 1u + 8 + 7 + 8);
}

TEST(HistoryBlock, EmptyTextIsIgnoredAndLongTextCut) {
    HistoryBlock h;
    h.add(1, "");
    EXPECT_EQ(h.usedBytes(), 1u);
    h.add(1, std::string(300, 'x'));
    // The length is stored in one byte, which limits a text to 255 characters.
    EXPECT_EQ(h.entry(1, 0), std::string(255, 'x'));
    EXPECT_EQ(h.usedBytes(), 1u + 3 + 255);
    h.clear();
    EXPECT_EQ(h.bytes(), "\0"s);
}

TEST(HistoryBlock, OverflowDropsTheOldestEntriesOfAnyList) {
    HistoryBlock h;
    for (char c : {'a', 'b', 'c'}) h.add(static_cast<uint8_t>(c), std::string(255, c));
    // 1 + 3 * 258 = 775 bytes used: an entry of 249 bytes fills the block exactly.
    h.add(4, std::string(246, 'd'));
    EXPECT_EQ(h.usedBytes(), HistoryBlock::capacity);
    EXPECT_EQ(h.count('a'), 1);

    // The full block needs 4 bytes for the new entry and gets them by dropping the oldest, 258
    // bytes long: 1024 - 258 + 4 = 770.
    h.add(5, "e");
    EXPECT_EQ(h.count('a'), 0);
    EXPECT_EQ(h.count('b'), 1);
    EXPECT_EQ(h.entry(5, 0), "e");
    EXPECT_EQ(h.usedBytes(), HistoryBlock::capacity - 258 + 4);

    for (int i = 0; i < 500; ++i) h.add(static_cast<uint8_t>(i % 7), "text " + std::to_string(i));
    EXPECT_LE(h.usedBytes(), HistoryBlock::capacity);
    EXPECT_EQ(h.entry(499 % 7, 0), "text 499");
}

TEST(HistoryBlock, StreamHoldsTheUsedLengthThenTheBlock) {
    HistoryBlock h;
    h.add(102, "a.wob");
    MemoryOStream out;
    h.write(out);
    // The length comes first as two bytes, low byte first: 1 + 3 + 5 = 9. 0x66 is list 102.
    EXPECT_EQ(out.bytes(), "\x09\x00"s +
                               "\0\0\x66\x05"
                               "a.wob"s);

    HistoryBlock back;
    MemoryIStream in(out.bytes());
    EXPECT_TRUE(back.read(in));
    EXPECT_EQ(back.bytes(), h.bytes());
    EXPECT_EQ(back.entry(102, 0), "a.wob");
}

TEST(HistoryBlock, InvalidStoredBlocksLeaveItEmpty) {
    struct Case {
        const char* what;
        std::string bytes;
        int status;
    };
    // The second length is 0x0401 = 1025, one more than the capacity. In the third case the entry
    // announces five characters and the block ends there. Just the last case runs out of stream
    // data, so it alone reports a read error.
    const Case cases[] = {
        {"no bytes in use", "\x00\x00"s, streamOk},
        {"more than the block holds", "\x01\x04"s + std::string(1025, '\0'), streamOk},
        {"entry cut short", "\x04\x00\0\0\x01\x05"s, streamOk},
        {"missing leading zero", "\x01\x00\x07"s, streamOk},
        {"file shorter than its length", "\x09\x00\0\0\x66"s, streamReadError},
    };
    for (const Case& c : cases) {
        HistoryBlock h;
        // An entry is put in first, to show that a failed read empties the block and does not keep
        // the old contents.
        h.add(1, "old");
        MemoryIStream in(c.bytes);
        EXPECT_FALSE(h.read(in)) << c.what;
        EXPECT_EQ(h.bytes(), "\0"s) << c.what;
        EXPECT_EQ(in.status(), c.status) << c.what;
    }
}

}  // namespace
}  // namespace pelto
