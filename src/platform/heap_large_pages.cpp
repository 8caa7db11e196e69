#include "platform/heap_large_pages.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/store_memory.hpp"

namespace pelto {

namespace {

// Below the allocator's threshold for blocks of their own mapping, so they come from the heap.
constexpr size_t probeSize = 64 * 1024;

uintptr_t heapEnd() {
    return reinterpret_cast<uintptr_t>(sbrk(0));
}

}  // namespace

void growHeapInLargePages(size_t bytes) {
    // The heap then grows by the pad whenever it grows, and keeps it when blocks are freed.
    if (mallopt(M_TOP_PAD, static_cast<int>(bytes)) == 0) return;
    const uintptr_t start = heapEnd();
    // Blocks are taken until the heap has grown: what is free at its top comes first.
    std::vector<void*> probes;
    while (heapEnd() == start && probes.size() * probeSize <= bytes) {
        void* probe = std::malloc(probeSize);
        if (probe == nullptr) break;
        probes.push_back(probe);
    }
    for (void* probe : probes) std::free(probe);
    const uintptr_t from = (start + largePageSize - 1) / largePageSize * largePageSize;
    const uintptr_t to = heapEnd() / largePageSize * largePageSize;
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace pelto
