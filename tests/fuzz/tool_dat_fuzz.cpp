// "tool.dat": whatever the file holds, every field ends within its 80 characters, and the table
// written after reading it reads back the same.
#include "app/tool_table.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace pelto;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::scratchDir() + "tool.dat";
    fuzz::writeFile(path, fuzz::bytesOf(data, size));
    ToolTable table;
    readToolTable(path, table);
    for (const ToolEntry& tool : table)
        for (const std::string* field : {&tool.title, &tool.path, &tool.arguments})
            fuzz::check(field->size() <= toolFieldLength, "a field within its length");

    fuzz::check(writeToolTable(path, table), "writing the table");
    fuzz::check(fuzz::readFile(path).size() == toolFileSize, "18 records");
    ToolTable again;
    readToolTable(path, again);
    fuzz::check(again == table, "a written table reads back the same");
    return 0;
}
