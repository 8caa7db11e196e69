// Any bytes as "tool.dat": every field ends within its 80 characters, and what is read is
// written back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/tool_table.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pelto;
    ToolTable table;
    parseToolTable({reinterpret_cast<const char*>(data), size}, table);
    for (const ToolEntry& tool : table)
        if (tool.title.size() > toolFieldLength || tool.path.size() > toolFieldLength ||
            tool.arguments.size() > toolFieldLength)
            std::abort();
    ToolTable again;
    parseToolTable(toolTableBytes(table), again);
    if (again != table) std::abort();
    return 0;
}
