#include "message/text_address.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "editor/paragraph_format.hpp"
#include "editor/text_buffer.hpp"
#include "message/display_name.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

namespace {

constexpr uint8_t headerMark = 1;

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

char folded(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

bool startsWithFolded(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i)
        if (folded(text[i]) != folded(start[i])) return false;
    return true;
}

// The value of a To:, Cc: or From: line, with where it starts; none for other lines.
std::optional<size_t> recipientValueStart(std::string_view line) {
    for (std::string_view field : {"From:", "To:", "Cc:"})
        if (startsWithFolded(line, field)) return field.size();
    return std::nullopt;
}

// The part of a recipient list (split at commas outside quotes, brackets and parentheses) that
// holds column, or the first part when column lies outside the list.
std::string_view recipientAt(std::string_view list, size_t column) {
    size_t start = 0;
    bool quoted = false;
    int depth = 0;
    std::string_view first;
    for (size_t i = 0; i <= list.size(); ++i) {
        const char c = i < list.size() ? list[i] : ',';
        if (c == '"' && (i == 0 || list[i - 1] != '\\')) quoted = !quoted;
        if (quoted) continue;
        if (c == '<' || c == '(') ++depth;
        if ((c == '>' || c == ')') && depth > 0) --depth;
        if (c != ',' || (depth > 0 && i < list.size())) continue;
        const std::string_view part = list.substr(start, i - start);
        if (first.empty()) first = part;
        if (column >= start && column <= i) return part;
        start = i + 1;
    }
    return first;
}

bool isParticle(std::string_view word) {
    static constexpr std::array<std::string_view, 9> particles = {"von", "van", "vom", "der", "den",
                                                                  "de",  "zu",  "zum", "zur"};
    for (std::string_view p : particles)
        if (word == p) return true;
    return false;
}

// Whether a word can belong to a person's name in running text: it starts with a capital (or a
// letter beyond ASCII, as umlauts are) or is an encoded word, and holds no digit; "AM" and "PM"
// of a time are none.
bool isNameWord(std::string_view word) {
    if (word.empty() || word == "AM" || word == "PM") return false;
    if (word.starts_with("=?")) return true;
    const auto first = static_cast<uint8_t>(word[0]);
    if (!((first >= 'A' && first <= 'Z') || first >= 0x80 || first == '"')) return false;
    for (char c : word)
        if ((c >= '0' && c <= '9') || c == ',' || c == ':' || c == ';') return false;
    return true;
}

// The name that stands right before the address on an attribution line: a quoted name, or the
// run of capitalised words back to the first that is none ("schrieb", a date, a time).
std::string nameBefore(std::string_view text) {
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    if (text.size() > 1 && text.back() == '"') {
        const size_t open = text.rfind('"', text.size() - 2);
        if (open != std::string_view::npos) return displayName(text.substr(open));
    }
    std::vector<std::string_view> words;
    size_t end = text.size();
    while (end > 0) {
        size_t start = end;
        while (start > 0 && !isBlank(text[start - 1])) --start;
        const std::string_view word = text.substr(start, end - start);
        if (!isNameWord(word) && !(isParticle(word) && !words.empty())) break;
        words.push_back(word);
        end = start;
        while (end > 0 && isBlank(text[end - 1])) --end;
    }
    while (!words.empty() && isParticle(words.back())) words.pop_back();
    std::string name;
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        if (!name.empty()) name += ' ';
        name += *it;
    }
    return displayName(name);
}

// The address on a line (CP437, without its quote prefix), column counted in it.
std::optional<AddressEntry> addressOnLine(std::string_view line, size_t column) {
    if (const std::optional<size_t> valueStart = recipientValueStart(line)) {
        const std::string_view value = line.substr(*valueStart);
        const size_t at = column >= *valueStart ? column - *valueStart : value.size() + 1;
        AddressEntry entry = addressFromField(recipientAt(value, at));
        if (!entry.address.empty()) return entry;
        return std::nullopt;
    }
    const size_t open = line.find('<');
    const size_t close = open == std::string_view::npos ? open : line.find('>', open);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view address = line.substr(open + 1, close - open - 1);
    if (address.find('@') == std::string_view::npos || address.find(' ') != std::string_view::npos)
        return std::nullopt;
    return AddressEntry(nameBefore(line.substr(0, open)), std::string(address));
}

}  // namespace

std::optional<AddressEntry> addressFromText(const TextBuffer& text) {
    const TextPos lineStart = text.startOfLine(text.cursor);
    const TextPos lineEnd = text.endOfLine(text.cursor);
    TextPos from = lineStart + static_cast<TextPos>(quotePrefix(text, lineStart).size());
    if (from < lineEnd && text.charAt(from) == headerMark) ++from;
    while (from < lineEnd && isBlank(static_cast<char>(text.charAt(from)))) ++from;
    std::string raw(static_cast<size_t>(std::max(lineEnd - from, 0)), '\0');
    if (lineEnd > from) text.copyOut(raw.data(), from, lineEnd - 1);
    // The book is CP437: a character it lacks gets its stand-in, never the placeholder byte.
    const std::string line = withStandIns(raw, text.foreignIn(from, lineEnd));
    const size_t column = text.cursor > from ? static_cast<size_t>(text.cursor - from) : 0;
    if (std::optional<AddressEntry> entry = addressOnLine(line, column)) return entry;
    std::string field;
    if (!findFromField(text, field)) return std::nullopt;
    return addressFromField(field);
}

}  // namespace pelto
