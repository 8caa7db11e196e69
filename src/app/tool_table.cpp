/*
 * Converts the table of external tools to and from its file of fixed-size records, and builds the
 * shell command that starts a tool. Reading and writing both go through plain byte strings, so
 * parseToolTable and toolTableBytes hold the format and need no file. They must agree on the field
 * order title, path, arguments.
 */
#include "app/tool_table.hpp"

#include <algorithm>
#include <vector>

#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/paths.hpp"

namespace pelto {

namespace {

constexpr std::string_view placeholder = "$EDITOR";

// Three records in a row belong to one tool: record 7 is table[2], since 7 / 3 = 2, and its path,
// since 7 % 3 = 1. The caller keeps record below 3 * toolCount.
std::string* fieldOf(ToolTable& table, size_t record) {
    ToolEntry& tool = table[record / 3];
    switch (record % 3) {
        case 0:
            return &tool.title;
        case 1:
            return &tool.path;
        default:
            return &tool.arguments;
    }
}

// Nothing can be escaped inside single quotes, so a quote in the text closes the word, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shellQuoted(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

}  // namespace

void parseToolTable(std::string_view bytes, ToolTable& table) {
    // Counts whole records only, and at most 18. With 200 bytes that is 200 / 81 = 2, so just the
    // first tool's title and path are set.
    const size_t records = std::min(bytes.size() / toolRecordSize, toolFileSize / toolRecordSize);
    for (size_t r = 0; r < records; ++r) {
        std::string_view record = bytes.substr(r * toolRecordSize, toolRecordSize);
        // A length byte past the field (a damaged file) takes the whole field.
        size_t length = std::min<size_t>(static_cast<unsigned char>(record[0]), toolFieldLength);
        *fieldOf(table, r) = std::string(record.substr(1, length));
    }
}

std::string toolTableBytes(const ToolTable& table) {
    std::string bytes;
    bytes.reserve(toolFileSize);
    for (const ToolEntry& tool : table) {
        for (const std::string* field : {&tool.title, &tool.path, &tool.arguments}) {
            // The cut to 80 keeps the length within its byte and the padding count below from
            // wrapping under zero.
            std::string text = field->substr(0, toolFieldLength);
            bytes += static_cast<char>(text.size());
            bytes += text;
            bytes.append(toolFieldLength - text.size(), '\0');
        }
    }
    return bytes;
}

void readToolTable(std::string_view path, ToolTable& table) {
    FileReader file;
    if (file.open(path) != FileStatus::ok) return;
    // Whatever follows the last record is of no interest.
    std::vector<char> bytes(static_cast<size_t>(
        std::clamp<int64_t>(file.size(), 0, static_cast<int64_t>(toolFileSize))));
    if (!file.read(bytes.data(), bytes.size())) return;
    parseToolTable({bytes.data(), bytes.size()}, table);
}

bool writeToolTable(std::string_view path, const ToolTable& table) {
    const std::string bytes = toolTableBytes(table);
    FileWriter file;
    file.leaveSameFile();
    // The chain stops at the first failure, so commit is reached only after a complete write.
    return file.open(path) == FileStatus::ok && file.write(bytes.data(), bytes.size()) &&
           file.commit();
}

size_t findEditorPlaceholder(std::string_view arguments) {
    // Only the arguments' side is raised to upper case, so placeholder itself has to stay in
    // capitals.
    auto it =
        std::search(arguments.begin(), arguments.end(), placeholder.begin(), placeholder.end(),
                    [](char a, char b) { return cp437::upperCase(static_cast<uint8_t>(a)) == b; });
    return it == arguments.end() ? std::string_view::npos
                                 : static_cast<size_t>(it - arguments.begin());
}

// With path "vi", arguments "-n $editor +1" and a file whose system path is /tmp/a b, at is 3, the
// tail starts at 3 + 7 = 10, and the result is vi -n '/tmp/a b' +1. The name skips the CP437
// conversion that the typed parts go through.
std::string toolCommandLine(const ToolEntry& tool, std::string_view fileName) {
    const std::string& arguments = tool.arguments;
    const size_t at = findEditorPlaceholder(arguments);
    if (at == std::string::npos) return cp437::fileNameToUtf8(tool.path + " " + arguments);
    // The file system's own bytes of the name: a name shown with "?" is not the file's.
    return cp437::fileNameToUtf8(tool.path + " " + arguments.substr(0, at)) +
           shellQuoted(systemPath(fileName)) +
           cp437::fileNameToUtf8(arguments.substr(at + placeholder.size()));
}

}  // namespace pelto
