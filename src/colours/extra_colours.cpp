/*
 * Keeps the palette entries that the options file has no room for in a small text file. Loading
 * first completes the palette from the default scheme and then lets valid lines overwrite single
 * entries, so a missing file or a bad line costs no more than the colours concerned. Entry numbers
 * in the file count from 1, palette indexes from 0.
 */
#include "colours/extra_colours.hpp"

#include <charconv>
#include <cstdio>

#include "colours/palette_presets.hpp"
#include "platform/file_io.hpp"
#include "platform/paths.hpp"

namespace pelto {

namespace {

// A file larger than this is ignored as a whole, which bounds the memory taken for its text.
constexpr int64_t mostFileBytes = 4096;

std::string pathIn(std::string_view dir) {
    return std::string(dir) + std::string(extraColoursFile);
}

// "NUMBER HEX" with an entry beyond the options file's and an attribute byte.
bool parseLine(std::string_view line, int& entry, int& attribute) {
    // Both numbers must fill their part to the end: "138 0C" gives entry 138 and attribute 12,
    // while "138 0Cx" or a trailing space is refused. The outputs may be changed even when the
    // result is false. The range check is what lets the caller use entry - 1 as an index.
    const size_t space = line.find(' ');
    if (space == std::string_view::npos) return false;
    const std::string_view number = line.substr(0, space);
    const std::string_view hex = line.substr(space + 1);
    const auto a = std::from_chars(number.data(), number.data() + number.size(), entry);
    const auto b = std::from_chars(hex.data(), hex.data() + hex.size(), attribute, 16);
    return a.ec == std::errc{} && a.ptr == number.data() + number.size() && b.ec == std::errc{} &&
           b.ptr == hex.data() + hex.size() && entry > optionsFileEntries &&
           entry <= paletteEntries && attribute >= 0 && attribute <= 0xFF;
}

}  // namespace

void loadExtraColours(std::string_view settingsDir, std::string& palette) {
    const std::string_view defaults = presetPalette(ColourPreset::terMail, ScreenKind::colour);
    // Whatever length comes in, the options file's part is cut or filled up to exactly
    // optionsFileEntries before the rest of the scheme is appended; otherwise the later entries
    // would land at wrong indexes.
    palette.resize(std::min<size_t>(palette.size(), optionsFileEntries));
    if (palette.size() < optionsFileEntries)
        palette += defaults.substr(palette.size(), optionsFileEntries - palette.size());
    palette += defaults.substr(optionsFileEntries);
    FileReader in;
    if (in.open(pathIn(settingsDir)) != FileStatus::ok || in.size() > mostFileBytes) return;
    std::string text(static_cast<size_t>(in.size()), '\0');
    if (!in.read(text.data(), text.size())) return;
    // A last line without a newline ends at the text's end. If an entry occurs twice, the later
    // line wins.
    for (size_t from = 0; from < text.size();) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos) end = text.size();
        std::string_view line(text.data() + from, end - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        int entry = 0;
        int attribute = 0;
        if (parseLine(line, entry, attribute))
            palette[static_cast<size_t>(entry - 1)] = static_cast<char>(attribute);
        from = end + 1;
    }
}

bool saveExtraColours(std::string_view settingsDir, std::string_view palette) {
    std::string text;
    for (size_t i = optionsFileEntries; i < palette.size(); ++i) {
        char line[32];
        // The cast keeps a char of 0xF0 from being widened as a negative number, which would print
        // FFFFFFF0 instead of F0.
        std::snprintf(line, sizeof line, "%zu %02X\n", i + 1, static_cast<uint8_t>(palette[i]));
        text += line;
    }
    const std::string path = pathIn(settingsDir);
    createProgramDirFor(path);
    FileWriter out;
    out.leaveSameFile();
    return out.open(path) == FileStatus::ok && out.write(text.data(), text.size()) && out.commit();
}

}  // namespace pelto
