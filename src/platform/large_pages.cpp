#include "platform/large_pages.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace pelto {

void preferLargePages(void* block, size_t size) {
    // From this size on the C library maps every block on its own, so the hint covers the
    // whole mapping: a hint on part of it would split it, and growing it could no longer
    // remap it in place but would copy it.
    constexpr size_t ownMapping = 32 * 1024 * 1024;
    if (size < ownMapping) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<uintptr_t>(block) & ~(page - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(block) + size + page - 1) & ~(page - 1);
    madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE);
}

}  // namespace pelto
