#include "editor/paragraph_format.hpp"

#include <algorithm>
#include <new>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "editor/editor_query.hpp"
#include "editor/replace_span.hpp"
#include "platform/foreign_glyph.hpp"

namespace pelto {

namespace {

constexpr uint8_t TAB = 9;
constexpr uint8_t LF = 10;
constexpr uint8_t CR = 13;
constexpr std::string_view lineBreak = "\r\n";
constexpr TextPos prefixArea = 8;

struct Paragraph {
    std::string prefix;
    std::string text;  // the words separated by single spaces, ending with a space
    // The characters that CP437 lacks in prefix and in text, relative to each.
    std::vector<ForeignChar> prefixForeign;
    std::vector<ForeignChar> textForeign;
    bool verbatim = false;  // text is a kept line as it stood, to be put back unchanged
};

// Appends piece, which holds the given characters that CP437 lacks, to out.
void appendWith(std::string& out, std::vector<ForeignChar>& outForeign, std::string_view piece,
                std::span<const ForeignChar> pieceForeign) {
    for (const ForeignChar& c : pieceForeign)
        outForeign.push_back({static_cast<int32_t>(out.size()) + c.pos, c.code});
    out += piece;
}

bool isBreakChar(char c) {
    return std::string_view(" !+,.:;?").find(c) != std::string_view::npos;
}

bool holdsAt(const TextBuffer& b, TextPos from, TextPos end, std::string_view text) {
    if (end - from != static_cast<TextPos>(text.size())) return false;
    for (size_t k = 0; k < text.size(); ++k)
        if (b.charAt(from + static_cast<TextPos>(k)) != static_cast<uint8_t>(text[k])) return false;
    return true;
}

// Whether pos's line is the signature separator "-- ", also quoted ("> -- ").
bool isSignatureSeparator(const TextBuffer& b, TextPos pos, size_t prefixLength) {
    const TextPos from = b.startOfLine(pos) + static_cast<TextPos>(prefixLength);
    const TextPos end = b.endOfLine(pos);
    return holdsAt(b, from, end, "-- ") || (prefixLength > 0 && holdsAt(b, from, end, " -- "));
}

// Lines that end a paragraph and stay as they are: empty lines, lines of a quote prefix alone
// (">", "> >"), the signature separator, and the header lines a draft starts with. A mail
// program sending flowed text would join paragraphs across such a line were it rebuilt with a
// space at its end.
bool isKeptLine(const TextBuffer& b, TextPos pos, TextPos headerEnd) {
    const TextPos start = b.startOfLine(pos);
    const TextPos end = b.endOfLine(pos);
    if (start == end || start < headerEnd) return true;
    const size_t prefixLength = quotePrefix(b, pos).size();
    TextPos rest = start + static_cast<TextPos>(prefixLength);
    while (rest < end && (b.charAt(rest) == ' ' || b.charAt(rest) == TAB)) ++rest;
    return (prefixLength > 0 && rest == end) || isSignatureSeparator(b, pos, prefixLength);
}

// The characters that CP437 lacks in the first n bytes of pos's line.
std::vector<ForeignChar> foreignAtLineStart(const TextBuffer& b, TextPos pos, size_t n) {
    const TextPos start = b.startOfLine(pos);
    return b.foreignIn(start, start + static_cast<TextPos>(n));
}

// The CR (or the text's end) that ends the paragraph starting at p.
TextPos paragraphEnd(const TextBuffer& b, TextPos p, TextPos headerEnd) {
    const std::string want = quotePrefix(b, p);
    // Prefixes that differ only in such characters have the same bytes.
    const bool holdsForeign = b.holdsForeign();
    const std::vector<ForeignChar> wantForeign =
        holdsForeign ? foreignAtLineStart(b, p, want.size()) : std::vector<ForeignChar>{};
    TextPos q = p;
    TextPos s, e;
    bool samePrefix;
    bool kept;
    do {
        q = b.lineAfter(q);
        s = b.startOfLine(q);
        e = b.endOfLine(q);
        kept = isKeptLine(b, q, headerEnd);
        samePrefix = quotePrefix(b, q) == want &&
                     (!holdsForeign || foreignAtLineStart(b, q, want.size()) == wantForeign);
    } while (!kept && samePrefix && e != b.textLength);
    // An empty last line may stay with the paragraph; quoted text of another level and the
    // other kept lines never join it, not even on the last line.
    if (e != b.textLength || (s != e && (kept || !samePrefix))) q = b.lineBefore(q);
    return b.endOfLine(q);
}

// The words of p .. pe (pe included) without the prefixes of the lines, joined by single
// spaces: tabs and LF dropped, each CR one space, runs of spaces shrunk to one.
Paragraph collect(const TextBuffer& b, TextPos p, TextPos pe) {
    Paragraph para{quotePrefix(b, p), {}, {}, {}};
    const auto skip = static_cast<TextPos>(para.prefix.size());
    const bool holdsForeign = b.holdsForeign();
    if (holdsForeign) para.prefixForeign = foreignAtLineStart(b, p, para.prefix.size());
    para.text.reserve(pe - p + 1);
    TextPos s = p;
    if (p - b.startOfLine(p) < skip) s = b.startOfLine(p) + skip;
    if (s >= pe) {
        para.text.push_back(' ');
        return para;
    }
    std::string line;
    while (true) {
        const TextPos e = std::min(b.endOfLine(s), pe);
        line.resize(std::max(e - s + 1, 0));
        // Past the text's end the line reads as spaces, as charAt does.
        std::fill(line.begin() + b.copyOut(line.data(), s, e), line.end(), ' ');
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
    if (para.text.empty()) para.text.push_back(' ');
    return para;
}

// The marked part p .. pe (pe included, a CR there left out) of a kept line, unchanged.
Paragraph keepLine(const TextBuffer& b, TextPos p, TextPos pe) {
    Paragraph para{quotePrefix(b, p), {}, {}, {}, true};
    if (b.holdsForeign()) para.prefixForeign = foreignAtLineStart(b, p, para.prefix.size());
    const TextPos end = pe == b.endOfLine(p) ? pe : pe + 1;
    para.text.resize(static_cast<size_t>(std::max(end - p, 0)));
    b.copyOut(para.text.data(), p, end - 1);
    para.textForeign = b.foreignIn(p, end);
    return para;
}

// The last byte of a line from `from` that takes at most `cells` screen cells (from itself when
// even it does not fit); a wide character takes two, a mark joining the one before it none.
class CellCounter {
  public:
    explicit CellCounter(const Paragraph& para) {
        if (para.textForeign.empty()) return;
        // extra_[i]: the cells of the first i bytes minus i.
        extra_.assign(para.text.size() + 1, 0);
        size_t next = 0;
        for (size_t i = 0; i < para.text.size(); ++i) {
            int32_t add = 0;
            if (next < para.textForeign.size() && para.textForeign[next].pos == int32_t(i))
                add = cellWidth(para.textForeign[next++].code) - 1;
            extra_[i + 1] = extra_[i] + add;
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

// The paragraph as lines of at most width cells, each a break character at its end where one was
// found, a hard break at the full width where none was.
void emitParagraph(const Paragraph& para, int width, std::string& out,
                   std::vector<ForeignChar>& outForeign) {
    if (para.verbatim) {
        appendWith(out, outForeign, para.text, para.textForeign);
        return;
    }
    const std::string& text = para.text;
    const auto length = static_cast<TextPos>(text.size());
    const std::string lead = para.prefix.empty() ? std::string() : para.prefix + ' ';
    const auto c = static_cast<TextPos>(lead.size());
    // Every line takes at least one character, whatever the width.
    const TextPos w = std::max<TextPos>(width, c + 1);
    const CellCounter counter(para);
    size_t nextForeign = 0;  // the first of para.textForeign not emitted yet
    TextPos pos = 0;
    while (pos < length) {
        while (text[pos] == ' ' && pos < length - 1) ++pos;
        const TextPos fullWidth = counter.lastFitting(pos, w - c);
        TextPos end = fullWidth;
        if (end >= length - 1) {
            end = length - 1;
        } else {
            while (!isBreakChar(text[end]) && pos + c < end) --end;
        }
        if (pos + c >= end) end = std::min(fullWidth, length - 1);
        if (!lead.empty()) appendWith(out, outForeign, lead, para.prefixForeign);
        const auto at = static_cast<int32_t>(out.size());
        for (; nextForeign < para.textForeign.size() && para.textForeign[nextForeign].pos <= end;
             ++nextForeign) {
            const ForeignChar& f = para.textForeign[nextForeign];
            outForeign.push_back({at + f.pos - pos, f.code});
        }
        out.append(text, pos, end - pos + 1);
        pos = end + 1;
        if (pos < length) out += lineBreak;
    }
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
        const TextPos headerEnd = b.headerBlockEnd();
        TextPos p = s;
        TextPos pe;
        // A signature runs from its separator to the next line of another quote prefix.
        std::optional<std::string> signaturePrefix;
        do {
            const std::string prefix = quotePrefix(b, p);
            if (signaturePrefix && prefix != *signaturePrefix) signaturePrefix.reset();
            if (!signaturePrefix && isSignatureSeparator(b, p, prefix.size()))
                signaturePrefix = prefix;
            const bool kept = signaturePrefix || isKeptLine(b, p, headerEnd);
            pe = std::min(kept ? b.endOfLine(p) : paragraphEnd(b, p, headerEnd), last);
            used += pe - p + 1;
            if (available != 0 && used > available) {
                reportNoMemory();
                return;
            }
            paragraphs.push_back(kept ? keepLine(b, p, pe) : collect(b, p, pe));
            if (pe < last) p = b.startOfLine(b.lineAfter(pe));
        } while (pe < last);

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
