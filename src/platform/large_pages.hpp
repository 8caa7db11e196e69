#pragma once

#include <cstddef>

namespace pelto {

// Asks the kernel to back a block of at least 32 MB with 2 MB pages: a 100 MB message then
// costs some fifty page faults instead of 25,000, which on a virtual machine take longer than
// reading the file. Only a hint; nothing changes where it is refused.
void preferLargePages(void* block, size_t size);

}  // namespace pelto
