#include "platform/background_prefault.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/store_memory.hpp"

namespace pelto {
namespace {

uint8_t byteOfPage(size_t i) {
    return static_cast<uint8_t>(i >> 12);
}

// Filling the block while its pages are faulted in from the other end must lose no byte,
// wherever the two meet, and the block may be given back at once.
TEST(BackgroundPrefault, TheBytesWrittenWhilePagesAreFaultedInStay) {
    constexpr size_t size = 24 * 1024 * 1024 + 5;
    constexpr size_t page = 4096;
    for (const Filling filling : {Filling::upwards, Filling::downwards}) {
        uint8_t* block = allocateStoreMemory(size);
        ASSERT_NE(block, nullptr);
        {
            BackgroundPrefault prefault(block, size, filling);
            for (size_t k = 0; k < size; k += page) {
                const size_t i = filling == Filling::upwards ? k : (size - 1 - k) / page * page;
                std::memset(block + i, byteOfPage(i), std::min(page, size - i));
            }
        }
        for (size_t i = 0; i < size; i += page) ASSERT_EQ(block[i], byteOfPage(i)) << i;
        EXPECT_EQ(block[size - 1], byteOfPage(size - 1));
        { BackgroundPrefault stoppedAtOnce(block, size, filling); }
        freeStoreMemory(block, size);
    }
}

}  // namespace
}  // namespace pelto
