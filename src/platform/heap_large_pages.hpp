#pragma once

#include <cstddef>

namespace pelto {

// Grows the heap of the main thread by at least `bytes` at once and asks for it to be backed by
// large pages where the kernel has them. For a program that is about to build a table of
// megabytes out of small allocations and then read it at random (a spelling dictionary), which
// otherwise spends a good part of its time walking page tables. Only a hint: where the kernel or
// the allocator refuses, nothing changes.
void growHeapInLargePages(size_t bytes);

}  // namespace pelto
