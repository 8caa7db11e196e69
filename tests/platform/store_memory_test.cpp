/*
 * Checks that store memory keeps its contents while it is resized and that blocks of 2 MB or more
 * start on a 2 MB boundary. The caller carries the size: resize takes the old and the new one, and
 * free takes the current one. One test walks a single block through many sizes, the other blocks
 * its growth in place.
 */
#include "platform/store_memory.hpp"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace pelto {
namespace {

constexpr size_t MB = 1024 * 1024;

bool onTwoMegabyteBoundary(const uint8_t* block) {
    return reinterpret_cast<uintptr_t>(block) % (2 * MB) == 0;
}

TEST(StoreMemory, KeepsItsBytesAndTheLargePageBoundaryThroughEverySize) {
    // Small and large blocks, growing and shrinking across the 2 MB line both ways.
    const std::vector<size_t> sizes = {0,        1,      100,        MB,   2 * MB,       3 * MB + 5,
                                       100 * MB, 3 * MB, 2 * MB - 1, 4096, 100 * MB + 1, 10};
    size_t size = sizes[0];
    // Even size 0 must give a block that is not null, which resize then accepts.
    uint8_t* block = allocateStoreMemory(size);
    ASSERT_NE(block, nullptr);
    std::map<size_t, uint8_t> marks;  // the first and last byte of each stage, while inside
    for (size_t k = 1; k < sizes.size(); ++k) {
        const size_t next = sizes[k];
        uint8_t* resized = resizeStoreMemory(block, size, next);
        ASSERT_NE(resized, nullptr) << next;
        block = resized;
        size = next;
        // Drops the marks the new size cut off before comparing: shrinking from 100 MB to 3 MB
        // loses the one at the old last byte.
        std::erase_if(marks, [&](const auto& m) { return m.first >= size; });
        for (const auto& [pos, byte] : marks) EXPECT_EQ(block[pos], byte) << pos << " at " << size;
        if (size >= 2 * MB) {
            EXPECT_TRUE(onTwoMegabyteBoundary(block)) << size;
        }
        if (size > 0) {
            // With size 1 both positions are byte 0.
            for (const size_t pos : {size_t{0}, size - 1}) {
                block[pos] = static_cast<uint8_t>(k);
                marks[pos] = static_cast<uint8_t>(k);
            }
        }
    }
    freeStoreMemory(block, size);
}

TEST(StoreMemory, AMappedBlockThatCannotGrowInPlaceMovesToAnotherBoundary) {
    size_t size = 4 * MB;
    uint8_t* block = allocateStoreMemory(size);
    ASSERT_NE(block, nullptr);
    std::memset(block, 'a', size);
    // Someone else's mapping right behind the block.
    void* neighbour = mmap(block + size, 4096, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
    ASSERT_EQ(neighbour, block + size);
    static_cast<uint8_t*>(neighbour)[0] = 'n';

    // The block fills whole pages, so a single extra byte already needs the page that the
    // neighbour holds.
    uint8_t* grown = resizeStoreMemory(block, size, size + 1);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, block);
    EXPECT_TRUE(onTwoMegabyteBoundary(grown));
    for (size_t i = 0; i < size; i += 4096) ASSERT_EQ(grown[i], 'a') << i;
    EXPECT_EQ(grown[size - 1], 'a');
    EXPECT_EQ(static_cast<uint8_t*>(neighbour)[0], 'n');
    // Writes to the added byte to show that the new block really reaches that far.
    grown[size] = 'b';

    freeStoreMemory(grown, size + 1);
    munmap(neighbour, 4096);
}

}  // namespace
}  // namespace pelto
