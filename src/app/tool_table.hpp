#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace pelto {

// One external tool; each field holds at most toolFieldLength CP437 characters.
struct ToolEntry {
    std::string title = "[frei]";
    std::string path;  // empty: the tool is not configured
    std::string arguments;
    friend bool operator==(const ToolEntry&, const ToolEntry&) = default;
};

constexpr int toolCount = 6;
constexpr size_t toolFieldLength = 80;
// "tool.dat" holds one record per field: a length byte and toolFieldLength character bytes.
constexpr size_t toolRecordSize = toolFieldLength + 1;
constexpr size_t toolFileSize = toolRecordSize * 3 * toolCount;

using ToolTable = std::array<ToolEntry, toolCount>;

// Takes the fields from the records of "tool.dat" in the order title, path, arguments of each
// tool. Fields without a whole record keep their values; bytes past the last record are ignored.
void parseToolTable(std::string_view bytes, ToolTable& table);
// The 18 records, the bytes behind each string zero.
std::string toolTableBytes(const ToolTable& table);

// A missing or unreadable file leaves the table as it is.
void readToolTable(std::string_view path, ToolTable& table);
// Replaces the file only when every byte was written; false otherwise.
bool writeToolTable(std::string_view path, const ToolTable& table);

// Where "$EDITOR" (in any letter case) first appears in the arguments; npos when nowhere.
size_t findEditorPlaceholder(std::string_view arguments);
// The shell command line of a tool, in the bytes the shell gets: its path and arguments as
// typed, the first "$EDITOR" replaced by the file system's name of fileName in single quotes, so
// the shell takes the name as one word, whatever its characters.
std::string toolCommandLine(const ToolEntry& tool, std::string_view fileName);

}  // namespace pelto
