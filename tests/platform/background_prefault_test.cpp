#include "platform/background_prefault.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/store_memory.hpp"

namespace pelto {
namespace {

// Filling the block while the pages are faulted in from its end must lose no byte, wherever
// the two meet, and the block may be given back at once.
TEST(BackgroundPrefault, TheBytesWrittenWhilePagesAreFaultedInStay) {
    constexpr size_t size = 24 * 1024 * 1024 + 5;
    uint8_t* block = allocateStoreMemory(size);
    ASSERT_NE(block, nullptr);
    {
        BackgroundPrefault prefault(block, size);
        for (size_t i = 0; i < size; i += 4096)
            std::memset(block + i, static_cast<int>(i >> 12), std::min<size_t>(4096, size - i));
    }
    for (size_t i = 0; i < size; i += 4096) ASSERT_EQ(block[i], static_cast<uint8_t>(i >> 12)) << i;
    EXPECT_EQ(block[size - 1], static_cast<uint8_t>((size - 1) >> 12));
    { BackgroundPrefault stoppedAtOnce(block, size); }
    freeStoreMemory(block, size);
}

}  // namespace
}  // namespace pelto
