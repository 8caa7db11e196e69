#include "platform/background_prefault.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "platform/helper_thread.hpp"
#include "platform/store_memory.hpp"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23  // Linux 5.14; older kernels answer EINVAL
#endif

namespace pelto {

namespace {
// Below this a second thread gains less than it costs to start.
constexpr size_t worthwhile = 8 * 1024 * 1024;
// One large page: the step between two looks at the stop flag.
constexpr uintptr_t step = largePageSize;
}  // namespace

BackgroundPrefault::BackgroundPrefault(uint8_t* block, size_t size, Filling filling) {
    if (size < worthwhile) return;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto address = reinterpret_cast<uintptr_t>(block);
    const uintptr_t begin = (address + page - 1) / page * page;
    const uintptr_t end = (address + size) / page * page;
    try {
        thread_ = helperThread([this, begin, end, filling] { run(begin, end, filling); });
    } catch (const std::system_error&) {
        // Without a thread the pages are faulted in as they are filled.
    }
}

BackgroundPrefault::~BackgroundPrefault() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
}

void BackgroundPrefault::run(uintptr_t begin, uintptr_t end, Filling filling) {
    const bool fromEnd = filling == Filling::upwards;
    while (end > begin && !stop_) {
        // The next step on large-page boundaries, so that each fault takes a whole large page.
        const uintptr_t from = fromEnd ? std::max(begin, (end - 1) / step * step) : begin;
        const uintptr_t to = fromEnd ? end : std::min(end, (begin / step + 1) * step);
        if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0) return;
        if (fromEnd)
            end = from;
        else
            begin = to;
    }
}

}  // namespace pelto
