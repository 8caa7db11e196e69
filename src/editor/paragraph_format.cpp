#include "editor/paragraph_format.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "editor/editor_query.hpp"
#include "editor/replace_span.hpp"
#include "platform/text_clusters.hpp"

namespace pelto {

namespace {

constexpr uint8_t TAB = 9;
constexpr uint8_t LF = 10;
constexpr uint8_t CR = 13;
constexpr std::string_view lineBreak = "\r\n";
constexpr TextPos prefixArea = 8;

struct Paragraph {
    std::string prefix;
    // What the first line starts with (the prefix and a blank, or all up to a list item's text),
    // and what the following lines start with.
    std::string lead;
    std::string nextLead;
    std::string text;      // the words separated by single spaces
    std::string trailing;  // the blanks the user typed behind the paragraph's last word
    // The characters that CP437 lacks in prefix, lead and text, relative to each.
    std::vector<ForeignChar> prefixForeign;
    std::vector<ForeignChar> leadForeign;
    std::vector<ForeignChar> textForeign;
    bool verbatim = false;  // text is a kept line as it stood, to be put back unchanged
};

// What ends paragraphs and stays as it is, besides the lines themselves.
struct KeptParts {
    TextPos headerEnd;      // the header block a draft starts with
    CommentLines comments;  // the comment lines of a git message
};

// Appends piece, which holds the given characters that CP437 lacks, to out.
void appendWith(std::string& out, std::vector<ForeignChar>& outForeign, std::string_view piece,
                std::span<const ForeignChar> pieceForeign) {
    for (const ForeignChar& c : pieceForeign)
        outForeign.push_back({static_cast<int32_t>(out.size()) + c.pos, c.code});
    out += piece;
}

bool holdsAt(const TextBuffer& b, TextPos from, TextPos end, std::string_view text) {
    if (end - from != static_cast<TextPos>(text.size())) return false;
    for (size_t k = 0; k < text.size(); ++k)
        if (b.charAt(from + static_cast<TextPos>(k)) != static_cast<uint8_t>(text[k])) return false;
    return true;
}

// A line's bounds and the length of its quote prefix, found once for the tests below.
struct LineBounds {
    TextPos start;
    TextPos end;  // its CR, or the text's end
    size_t prefixLength;
};

LineBounds boundsOf(const TextBuffer& b, TextPos pos, size_t prefixLength) {
    return {b.startOfLine(pos), b.endOfLine(pos), prefixLength};
}

// Whether the line is the signature separator "-- ", also quoted ("> -- ").
bool isSignatureSeparator(const TextBuffer& b, const LineBounds& line) {
    const TextPos from = line.start + static_cast<TextPos>(line.prefixLength);
    return holdsAt(b, from, line.end, "-- ") ||
           (line.prefixLength > 0 && holdsAt(b, from, line.end, " -- "));
}

// Lines that end a paragraph and stay as they are: lines of blanks or of a quote prefix alone
// (">", "> >"), the signature separator, the header lines a draft starts with and git's comment
// lines. A mail program sending flowed text would join paragraphs across such a line were it
// rebuilt with a space at its end.
bool isKeptLine(const TextBuffer& b, const LineBounds& line, const KeptParts& kept) {
    if (line.start == line.end || line.start < kept.headerEnd || kept.comments.holds(b, line.start))
        return true;
    TextPos rest = line.start + static_cast<TextPos>(line.prefixLength);
    while (rest < line.end && (b.charAt(rest) == ' ' || b.charAt(rest) == TAB)) ++rest;
    return rest == line.end || isSignatureSeparator(b, line);
}

constexpr uint8_t bulletByte = 7;  // code page 437 draws it as the bullet
constexpr char32_t bullet = 0x2022;

bool isBullet(const TextBuffer& b, TextPos pos) {
    const uint8_t c = b.charAt(pos);
    return c == bulletByte || (c == foreignPlaceholder && b.foreignAt(pos) == bullet);
}

bool isDigit(uint8_t c) {
    return c >= '0' && c <= '9';
}

bool isLetter(uint8_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length of the list item marker at the start of `at` ("- ", "* ", "\u2022 ", "1. ", "2) ",
// "a) " and the blanks behind it); 0 when there is none. charAt(k) reads the k-th byte, and
// isBullet(k) tells whether it is the bullet "\u2022".
template <class CharAt, class IsBullet>
size_t listMarkerLength(CharAt charAt, IsBullet isBullet, size_t available) {
    size_t k = 0;
    const uint8_t first = available > 0 ? charAt(0) : 0;
    if (first == '-' || first == '*' || isBullet(0)) {
        k = 1;
    } else if (isDigit(first)) {
        constexpr size_t mostDigits = 3;
        while (k < available && k < mostDigits && isDigit(charAt(k))) ++k;
        if (k >= available || (charAt(k) != '.' && charAt(k) != ')')) return 0;
        ++k;
    } else if (isLetter(first) && available > 1 && charAt(1) == ')') {
        k = 2;
    } else {
        return 0;
    }
    if (k >= available || charAt(k) != ' ') return 0;
    while (k < available && charAt(k) == ' ') ++k;
    // A marker alone is no item.
    return k < available && charAt(k) != CR ? k : 0;
}

// Where the text of the list item on the line starts, counted from the line start; 0 when the
// line holds no item. The item may stand indented behind the quote prefix.
TextPos listItemTextOffset(const TextBuffer& b, const LineBounds& line) {
    TextPos at = line.start + static_cast<TextPos>(line.prefixLength);
    while (at < line.end && b.charAt(at) == ' ') ++at;
    const auto available = static_cast<size_t>(line.end - at);
    const size_t marker = listMarkerLength(
        [&](size_t k) { return b.charAt(at + static_cast<TextPos>(k)); },
        [&](size_t k) { return isBullet(b, at + static_cast<TextPos>(k)); }, available);
    return marker == 0 ? 0 : at + static_cast<TextPos>(marker) - line.start;
}

// The characters that CP437 lacks in the first n bytes of pos's line.
std::vector<ForeignChar> foreignAtLineStart(const TextBuffer& b, TextPos pos, size_t n) {
    const TextPos start = b.startOfLine(pos);
    return b.foreignIn(start, start + static_cast<TextPos>(n));
}

// The first line of a paragraph: its quote prefix, and where the text of the list item it
// starts begins (0 when it starts none).
struct FirstLine {
    TextPos start;
    std::string prefix;
    std::vector<ForeignChar> prefixForeign;
    TextPos itemTextOffset;
};

FirstLine firstLine(const TextBuffer& b, TextPos p) {
    FirstLine line{b.startOfLine(p), quotePrefix(b, p), {}, 0};
    if (b.holdsForeign()) line.prefixForeign = foreignAtLineStart(b, p, line.prefix.size());
    line.itemTextOffset = listItemTextOffset(b, boundsOf(b, p, line.prefix.size()));
    return line;
}

// Whether the line at q goes on the paragraph that `first` starts: the same quote prefix, and
// for a list item the indentation of the item's text; a list item starts a paragraph of its own.
bool continuesParagraph(const TextBuffer& b, TextPos q, const FirstLine& first,
                        const KeptParts& kept) {
    const std::string prefix = quotePrefix(b, q);
    const LineBounds line = boundsOf(b, q, prefix.size());
    if (prefix != first.prefix || isKeptLine(b, line, kept)) return false;
    // Prefixes that differ only in such characters have the same bytes.
    if (b.holdsForeign() && foreignAtLineStart(b, q, first.prefix.size()) != first.prefixForeign)
        return false;
    if (listItemTextOffset(b, line) != 0) return false;
    if (first.itemTextOffset == 0) return true;
    const TextPos textAt = line.start + first.itemTextOffset;
    for (TextPos k = line.start + static_cast<TextPos>(first.prefix.size()); k < textAt; ++k)
        if (b.charAt(k) != ' ') return false;
    return textAt < line.end && b.charAt(textAt) != ' ';
}

// The CR (or the text's end) that ends the paragraph starting at p.
TextPos paragraphEnd(const TextBuffer& b, const FirstLine& first, TextPos p,
                     const KeptParts& kept) {
    TextPos q = p;
    while (b.endOfLine(q) != b.textLength) {
        const TextPos next = b.lineAfter(q);
        if (!continuesParagraph(b, next, first, kept)) break;
        q = next;
    }
    return b.endOfLine(q);
}

// The words of p .. pe (pe included) without the leads of the lines, joined by single spaces:
// tabs and LF dropped, each line break one space, runs of spaces shrunk to one. The blanks
// behind the last word are kept apart.
Paragraph collect(const TextBuffer& b, const FirstLine& first, TextPos p, TextPos pe) {
    Paragraph para;
    para.prefix = first.prefix;
    para.prefixForeign = first.prefixForeign;
    const auto skip = static_cast<TextPos>(first.prefix.size());
    const bool holdsForeign = b.holdsForeign();
    // The first line's words start behind its prefix, or behind the item's marker.
    const TextPos textAt = first.start + (first.itemTextOffset != 0 ? first.itemTextOffset : skip);
    if (first.itemTextOffset != 0) {
        para.lead.resize(static_cast<size_t>(first.itemTextOffset));
        b.copyOut(para.lead.data(), first.start, textAt - 1);
        if (holdsForeign) para.leadForeign = b.foreignIn(first.start, textAt);
        para.nextLead = first.prefix + std::string(para.lead.size() - first.prefix.size(), ' ');
    } else if (!first.prefix.empty()) {
        para.lead = first.prefix + ' ';
        para.leadForeign = first.prefixForeign;
        para.nextLead = para.lead;
    }
    // A block that starts behind an item's text leaves the item's marker on the line before.
    if (first.itemTextOffset != 0 && p > textAt) {
        para.lead = para.nextLead;
        para.leadForeign = first.prefixForeign;
    }
    para.text.reserve(pe - p + 1);
    TextPos s = std::max(p, textAt);
    std::string line;
    while (s <= pe) {
        const TextPos e = std::min(b.endOfLine(s), pe);
        line.resize(std::max(e - s + 1, 0));
        // Past the text's end the line reads as spaces, as charAt does.
        std::fill(line.begin() + b.copyOut(line.data(), s, e), line.end(), ' ');
        if (e == pe) {
            // A line end, or the text's end, is no typed blank.
            size_t typedEnd = line.size();
            if (typedEnd > 0 && b.endOfLine(e) == e) --typedEnd;
            size_t typedStart = typedEnd;
            while (typedStart > 0 && line[typedStart - 1] == ' ') --typedStart;
            para.trailing.assign(typedEnd - typedStart, ' ');
        }
        for (size_t k = 0; k < line.size(); ++k) {
            const char c = line[k];
            const auto ch = static_cast<uint8_t>(c);
            if (ch == TAB || ch == LF) continue;
            if (holdsForeign && ch == foreignPlaceholder) {
                if (const char32_t code = b.foreignAt(s + static_cast<TextPos>(k)))
                    para.textForeign.push_back({static_cast<int32_t>(para.text.size()), code});
            }
            para.text += ch == CR ? ' ' : c;
            const size_t n = para.text.size();
            if (n > 1 && para.text[n - 1] == ' ' && para.text[n - 2] == ' ') para.text.pop_back();
        }
        if (e == pe) break;
        s = b.startOfLine(b.lineAfter(s)) + skip;
    }
    while (!para.text.empty() && para.text.back() == ' ') para.text.pop_back();
    return para;
}

// The marked part p .. pe (pe included, a CR there left out) of a kept line, unchanged.
Paragraph keepLine(const TextBuffer& b, TextPos p, TextPos pe) {
    Paragraph para;
    para.prefix = quotePrefix(b, p);
    para.verbatim = true;
    if (b.holdsForeign()) para.prefixForeign = foreignAtLineStart(b, p, para.prefix.size());
    const TextPos end = pe == b.endOfLine(p) ? pe : pe + 1;
    para.text.resize(static_cast<size_t>(std::max(end - p, 0)));
    b.copyOut(para.text.data(), p, end - 1);
    para.textForeign = b.foreignIn(p, end);
    return para;
}

// The last byte of a line from `from` that takes at most `cells` screen cells (from itself when
// even it does not fit); a character takes the cells of its grapheme cluster.
class CellCounter {
  public:
    explicit CellCounter(const Paragraph& para) {
        if (para.textForeign.empty()) return;
        // extra_[i]: the cells of the first i bytes minus i. A cluster's cells count at each of
        // its bytes, so no line ends inside it.
        extra_.assign(para.text.size() + 1, 0);
        const std::vector<TextCluster> clusters = clustersOf(para.text, para.textForeign);
        for (size_t k = 0; k < clusters.size(); ++k) {
            const TextCluster& c = clusters[k];
            const auto end = k + 1 < clusters.size() ? clusters[k + 1].pos
                                                     : static_cast<int32_t>(para.text.size());
            for (int32_t i = c.pos; i < end; ++i)
                extra_[static_cast<size_t>(i) + 1] =
                    extra_[static_cast<size_t>(c.pos)] + c.cells - (i + 1 - c.pos);
        }
    }

    TextPos lastFitting(TextPos from, TextPos cells) const {
        if (extra_.empty()) return from + cells - 1;
        // Cells grow with every byte taken: the first byte too many is searched.
        const auto last = static_cast<TextPos>(extra_.size()) - 2;
        TextPos lo = from + 1, hi = last + 1;
        while (lo < hi) {
            const TextPos mid = lo + (hi - lo) / 2;
            if (cellsOf(from, mid) > cells)
                hi = mid;
            else
                lo = mid + 1;
        }
        return std::max(lo - 1, from);
    }

  private:
    // Cells of the bytes from .. to (both included).
    TextPos cellsOf(TextPos from, TextPos to) const {
        return to + 1 - from + extra_[to + 1] - extra_[from];
    }
    std::vector<int32_t> extra_;
};

// Whether a line starting at text[from] would read as a list item.
bool looksLikeListItem(const std::string& text, size_t from) {
    return listMarkerLength([&](size_t k) { return static_cast<uint8_t>(text[from + k]); },
                            [&](size_t k) {
                                const auto c = static_cast<uint8_t>(text[from + k]);
                                return c == bulletByte || c == foreignPlaceholder;
                            },
                            text.size() - from) != 0;
}

// The paragraph as lines of at most width cells, broken only at spaces: every line but the last
// keeps its space at the end, so that a reader of flowed text joins them again; the last one ends
// with its word, or with the blanks typed there. A word longer than the width (a link) stands
// whole on a line of its own.
void emitParagraph(const Paragraph& para, int width, std::string& out,
                   std::vector<ForeignChar>& outForeign) {
    if (para.verbatim) {
        appendWith(out, outForeign, para.text, para.textForeign);
        return;
    }
    const std::string& text = para.text;
    const auto length = static_cast<TextPos>(text.size());
    const CellCounter counter(para);
    size_t nextForeign = 0;  // the first of para.textForeign not emitted yet
    // Appends text[from .. to] (to included).
    auto appendText = [&](TextPos from, TextPos to) {
        const auto at = static_cast<int32_t>(out.size());
        for (; nextForeign < para.textForeign.size() && para.textForeign[nextForeign].pos <= to;
             ++nextForeign) {
            const ForeignChar& f = para.textForeign[nextForeign];
            outForeign.push_back({at + f.pos - from, f.code});
        }
        out.append(text, static_cast<size_t>(from), static_cast<size_t>(to - from + 1));
    };
    TextPos pos = 0;
    while (pos < length && text[pos] == ' ') ++pos;
    bool first = true;
    while (true) {
        const std::string& lead = first ? para.lead : para.nextLead;
        appendWith(out, outForeign, lead, first ? para.leadForeign : para.prefixForeign);
        first = false;
        const auto c = static_cast<TextPos>(lead.size());
        // Every line takes at least one character, whatever the width.
        const TextPos w = std::max<TextPos>(width, c + 1);
        const TextPos fullWidth = pos < length ? counter.lastFitting(pos, w - c) : pos;
        if (fullWidth >= length - 1) break;
        // The space stays at the line's end; no line is made to start like a list item.
        TextPos end = fullWidth;
        while (end > pos && (text[end] != ' ' || looksLikeListItem(text, end + 1))) --end;
        if (end == pos) {
            const size_t space = text.find(' ', static_cast<size_t>(pos));
            if (space == std::string::npos) break;
            end = static_cast<TextPos>(space);
        }
        appendText(pos, end);
        out += lineBreak;
        pos = end + 1;
    }
    if (pos < length) appendText(pos, length - 1);
    out += para.trailing;
}

void reportNoMemory() {
    showMessage("Not enough memory for this operation.", {}, mfError | mfOKButton);
}

}  // namespace

std::string quotePrefix(const TextBuffer& buffer, TextPos pos) {
    const TextPos start = buffer.startOfLine(pos);
    TextPos length = 0;
    for (TextPos k = 0; k < prefixArea && start + k < buffer.textLength; ++k) {
        const uint8_t ch = buffer.charAt(start + k);
        if (ch == CR) break;
        if (ch == '>') length = k + 1;
    }
    std::string prefix(length, '\0');
    buffer.copyOut(prefix.data(), start, start + length - 1);
    return prefix;
}

void reformatParagraphs(TextBuffer& buffer, FreeMemoryProbe freeMemory) {
    TextBuffer& b = buffer;
    const TextPos s = b.markStart;
    TextPos e = b.markEnd;
    // A selection that ends inside a word takes the rest of it: a word is never split.
    const auto inWord = [&b](TextPos pos) {
        const uint8_t ch = b.charAt(pos);
        return ch != ' ' && ch != TAB && ch != CR && ch != LF;
    };
    if (e > s && inWord(e - 1))
        while (e < b.textLength && inWord(e)) ++e;
    TextPos last;
    if (b.startOfLine(e) == e) {
        // Whole lines: the line break after the last one stays.
        e = b.endOfLine(b.lineBefore(e));
        last = e;
    } else {
        last = b.charBefore(e);
    }

    // Everything is collected before the text changes, so a shortage changes nothing.
    std::vector<Paragraph> paragraphs;
    std::string result;
    std::vector<ForeignChar> resultForeign;
    const uint64_t available = freeMemory();
    uint64_t used = 0;
    try {
        const KeptParts keptParts{b.headerBlockEnd(), b.commentLines()};
        TextPos p = s;
        TextPos pe;
        // A signature runs from its separator to the next line of another quote prefix.
        std::optional<std::string> signaturePrefix;
        do {
            const FirstLine first = firstLine(b, p);
            if (signaturePrefix && first.prefix != *signaturePrefix) signaturePrefix.reset();
            const LineBounds line = boundsOf(b, p, first.prefix.size());
            if (!signaturePrefix && isSignatureSeparator(b, line)) signaturePrefix = first.prefix;
            const bool kept = signaturePrefix || isKeptLine(b, line, keptParts);
            pe = std::min(kept ? b.endOfLine(p) : paragraphEnd(b, first, p, keptParts), last);
            used += pe - p + 1;
            if (available != 0 && used > available) {
                reportNoMemory();
                return;
            }
            paragraphs.push_back(kept ? keepLine(b, p, pe) : collect(b, first, p, pe));
            if (pe < last) p = b.startOfLine(b.lineAfter(pe));
        } while (pe < last);

        // The new text is about as long as the old one; growing it step by step copies it often.
        result.reserve(static_cast<size_t>(used + used / 8));
        if (b.startOfLine(s) != s) result += lineBreak;
        for (size_t i = 0; i < paragraphs.size(); ++i) {
            if (i > 0) result += lineBreak;
            emitParagraph(paragraphs[i], b.wrapColumn, result, resultForeign);
        }
        if (b.endOfLine(e) != e) {
            result += lineBreak;
            appendWith(result, resultForeign, paragraphs.back().prefix,
                       paragraphs.back().prefixForeign);
        }
    } catch (const std::bad_alloc&) {
        reportNoMemory();
        return;
    }
    b.lockUpdates();
    if (!replaceSpan(b, s, e, result, resultForeign)) b.reportOutOfMemory();
    b.unlockUpdates();
}

}  // namespace pelto
