#include "platform/store_memory.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pelto {

namespace {

bool mapped(size_t size) {
    return size >= largePageSize;
}

size_t mappedLength(size_t size) {
    static const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

// A fresh mapping on a 2 MB boundary, or null. A reservation (PROT_NONE) is only a place for
// mremap to move a block to.
uint8_t* mapAligned(size_t length, int protection) {
    void* span =
        mmap(nullptr, length + largePageSize, protection, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (span == MAP_FAILED) return nullptr;
    auto* start = static_cast<uint8_t*>(span);
    const size_t lead =
        (largePageSize - reinterpret_cast<uintptr_t>(start) % largePageSize) % largePageSize;
    if (lead > 0) munmap(start, lead);
    munmap(start + lead + length, largePageSize - lead);
    return start + lead;
}

uint8_t* allocateMapped(size_t size) {
    const size_t length = mappedLength(size);
    uint8_t* block = mapAligned(length, PROT_READ | PROT_WRITE);
    // Only a hint; nothing changes where it is refused.
    if (block != nullptr) madvise(block, length, MADV_HUGEPAGE);
    return block;
}

// Grows a mapping: in place where the addresses after it are free, else moved to a new place
// on a 2 MB boundary, with its page tables and without copying a byte.
uint8_t* growMapped(uint8_t* block, size_t oldLength, size_t length) {
    if (mremap(block, oldLength, length, 0) != MAP_FAILED) return block;
    uint8_t* place = mapAligned(length, PROT_NONE);
    if (place == nullptr) return nullptr;
    if (mremap(block, oldLength, length, MREMAP_MAYMOVE | MREMAP_FIXED, place) == MAP_FAILED) {
        munmap(place, length);
        return nullptr;
    }
    return place;
}

// Moves a block between malloc and a mapping.
uint8_t* copyInto(uint8_t* fresh, uint8_t* block, size_t size, size_t n) {
    if (fresh == nullptr) return nullptr;
    std::memcpy(fresh, block, std::min(size, n));
    freeStoreMemory(block, size);
    return fresh;
}

}  // namespace

uint8_t* allocateStoreMemory(size_t n) {
    if (mapped(n)) return allocateMapped(n);
    // malloc(0) may answer null, which is no shortage.
    return static_cast<uint8_t*>(std::malloc(std::max<size_t>(n, 1)));
}

uint8_t* resizeStoreMemory(uint8_t* block, size_t size, size_t n) {
    if (!mapped(size) && !mapped(n))
        return static_cast<uint8_t*>(std::realloc(block, std::max<size_t>(n, 1)));
    if (mapped(size) != mapped(n)) return copyInto(allocateStoreMemory(n), block, size, n);
    const size_t oldLength = mappedLength(size);
    const size_t length = mappedLength(n);
    if (length < oldLength) munmap(block + length, oldLength - length);
    return length > oldLength ? growMapped(block, oldLength, length) : block;
}

uint8_t* dropStoreFront(uint8_t* block, size_t size, size_t n) {
    if (n == 0 || n % largePageSize != 0 || n >= size || !mapped(size - n)) return block;
    return munmap(block, n) == 0 ? block + n : block;
}

void freeStoreMemory(uint8_t* block, size_t size) {
    if (block == nullptr) return;
    if (mapped(size))
        munmap(block, mappedLength(size));
    else
        std::free(block);
}

}  // namespace pelto
