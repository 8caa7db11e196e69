/*
 * Turns the name in a mail header into plain CP437 text and, the other way, joins a name and an
 * address for a header field. displayName decodes the encoded words, trims the result and takes
 * off enclosing quotes. Each encoded word passes from its text form to bytes, from there to UTF-8
 * and then to CP437. A step that cannot read its input returns nullopt, and the word then stays in
 * the text as it was written. mailbox does no encoding; it only quotes and escapes.
 */
#include "message/display_name.hpp"

#include <cstdint>
#include <optional>

#include "platform/cp437.hpp"
#include "platform/encoding_converter.hpp"
#include "platform/transliteration.hpp"

namespace pelto {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// An underscore is a blank and "=E4" is the byte 14 * 16 + 4 = 228. One bad escape rejects the
// whole word instead of giving half a name.
std::optional<std::string> decodeQ(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '_') {
            out += ' ';
        } else if (text[i] == '=') {
            // Both digits must exist before they are read: in "a=4" i is 1, and 1 + 2 reaches the
            // size 3.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Collects six bits per character and puts out a byte as soon as eight are there. For "QUI=" the
// values 16 and 20 make 12 bits, whose top eight are 65, "A"; with 8 added, ten bits are waiting
// and give 66, "B". The two bits left over are dropped.
std::optional<std::string> decodeB(std::string_view text) {
    std::string out;
    uint32_t bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        const int value = base64Value(c);
        if (value < 0) return std::nullopt;
        // Bits already put out remain above the waiting ones; they shift out of the unsigned value
        // in time, and the mask below hides them until then.
        bits = (bits << 6) | static_cast<uint32_t>(value);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out += static_cast<char>((bits >> count) & 0xFF);
        }
    }
    return out;
}

// UTF-8 as CP437, with stand-ins for what CP437 lacks.
std::string cp437WithStandIns(std::string_view utf8) {
    std::string out;
    for (size_t pos = 0; pos < utf8.size();) {
        // decodeUtf8 moves pos forward, as the loop has no step of its own.
        const char32_t code = cp437::decodeUtf8(utf8, pos);
        const int byte = cp437::fromUnicode(code);
        if (byte >= 0)
            out += static_cast<char>(byte);
        else
            out += transliterate(code).value_or("?");
    }
    return out;
}

// The word "=?charset?encoding?text?=" decoded; none when it is no such word or cannot be read.
std::optional<std::string> decodeWord(std::string_view word) {
    if (!word.starts_with("=?") || !word.ends_with("?=") || word.size() < 8) return std::nullopt;
    const std::string_view inner = word.substr(2, word.size() - 4);
    const size_t q1 = inner.find('?');
    // Exactly one character must stand between the two question marks, as the encoding is a single
    // letter.
    if (q1 == std::string_view::npos || q1 + 2 >= inner.size() || inner[q1 + 2] != '?')
        return std::nullopt;
    std::string_view charset = inner.substr(0, q1);
    // A language tag (RFC 2231) does not change the bytes.
    charset = charset.substr(0, charset.find('*'));
    const char encoding = inner[q1 + 1];
    const std::string_view text = inner.substr(q1 + 3);
    const std::optional<std::string> bytes = encoding == 'Q' || encoding == 'q'   ? decodeQ(text)
                                             : encoding == 'B' || encoding == 'b' ? decodeB(text)
                                                                                  : std::nullopt;
    if (!bytes) return std::nullopt;
    EncodingConverter toUtf8(charset, "UTF-8");
    if (!toUtf8.usable()) return std::nullopt;
    const std::optional<std::string> utf8 = toUtf8.convert(*bytes);
    if (!utf8) return std::nullopt;
    return cp437WithStandIns(*utf8);
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The header text with its encoded words decoded; blanks between two of them go.
std::string decodeEncodedWords(std::string_view header) {
    std::string out;
    std::string pendingBlanks;
    bool afterEncoded = false;
    size_t i = 0;
    while (i < header.size()) {
        if (isBlank(header[i])) {
            // Blanks are held back until the next word shows whether they belong to the text.
            pendingBlanks += header[i++];
            continue;
        }
        size_t end = i;
        while (end < header.size() && !isBlank(header[end])) ++end;
        const std::string_view word = header.substr(i, end - i);
        const std::optional<std::string> decoded = decodeWord(word);
        // The blanks go only if the words on both sides were decoded, so a long name split over
        // two encoded words joins up again. Beside a plain or unreadable word they stay.
        if (!(decoded && afterEncoded)) out += pendingBlanks;
        pendingBlanks.clear();
        out += decoded ? *decoded : std::string(word);
        afterEncoded = decoded.has_value();
        i = end;
    }
    return out + pendingBlanks;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// Decoding comes first, so quotes that only appear through it are taken off as well. The size test
// keeps a lone quote from counting as both the opening and the closing one.
std::string displayName(std::string_view header) {
    const std::string decoded = decodeEncodedWords(header);
    const std::string_view name = trimmed(decoded);
    if (name.size() < 2 || name.front() != '"' || name.back() != '"') return std::string(name);
    std::string out;
    for (size_t i = 1; i + 1 < name.size(); ++i) {
        // A backslash gives way to the character behind it. Directly before the closing quote it
        // stands for itself, since skipping it would put that quote into the name.
        if (name[i] == '\\' && i + 2 < name.size()) ++i;
        out += name[i];
    }
    return out;
}

std::string mailbox(std::string_view name, std::string_view address) {
    if (name.empty()) return std::string(address);
    constexpr std::string_view specials = "()<>[]:;@\\,.\"";
    std::string out;
    // A name with one of these characters must be quoted, or a header reader would take it for
    // syntax: A. B becomes "A. B" <a@b>.
    if (name.find_first_of(specials) == std::string_view::npos) {
        out = name;
    } else {
        out = "\"";
        for (char c : name) {
            // The backslash added here is the one displayName removes when it reads the name back.
            if (c == '"' || c == '\\') out += '\\';
            out += c;
        }
        out += '"';
    }
    return out + " <" + std::string(address) + ">";
}

}  // namespace pelto
