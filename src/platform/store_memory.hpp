#pragma once

#include <cstddef>
#include <cstdint>

// Memory for a text store, which may grow to hundreds of megabytes a few bytes at a time.
// Blocks of 2 MB and more are page mappings of their own that start on a 2 MB boundary, are
// backed by 2 MB pages where the kernel has them, and keep that boundary when they grow or
// move. A 100 MB message then takes some fifty page faults instead of 25,000; and a block
// moved to an address with another offset within 2 MB would be split back into 4 KB pages,
// whose first touch on a virtual machine costs more than reading the file. Smaller blocks come
// from malloc.
namespace pelto {

// The size of a large page, and the boundary of every mapped block.
inline constexpr size_t largePageSize = 2 * 1024 * 1024;

// A block of at least n bytes (n may be 0), or null without memory.
uint8_t* allocateStoreMemory(size_t n);
// The block grown or shrunk to at least n bytes, its first min(size, n) bytes kept; it may
// move. Null without memory, the old block then left as it was.
uint8_t* resizeStoreMemory(uint8_t* block, size_t size, size_t n);
// Gives back the first n bytes of a block of size bytes where they are whole large pages of a
// mapping and what stays is one too; the block then starts n bytes later. Returns its start,
// the old one where nothing was given back.
uint8_t* dropStoreFront(uint8_t* block, size_t size, size_t n);
// Gives back a block of the size it was allocated or last resized to.
void freeStoreMemory(uint8_t* block, size_t size);

}  // namespace pelto
