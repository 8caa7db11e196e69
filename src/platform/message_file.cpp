#include "platform/message_file.hpp"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/background_prefault.hpp"
#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/latin_chunks.hpp"
#include "platform/system_info.hpp"

namespace pelto {

namespace {

constexpr uint8_t CR = 13;
constexpr uint8_t LF = 10;
constexpr int64_t maxTextLength = std::numeric_limits<int32_t>::max();

// Sixteen byte lanes; GCC and Clang turn operations on them into the target's SIMD instructions.
using ByteLanes = uint8_t __attribute__((vector_size(16)));
constexpr size_t laneCount = sizeof(ByteLanes);

ByteLanes load(const uint8_t* p) {
    ByteLanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class Lanes>
bool anyLane(Lanes v) {
    uint64_t words[2];
    std::memcpy(words, &v, sizeof words);
    return (words[0] | words[1]) != 0;
}

// One bit for each lane whose top bit is set, the first lane in the lowest bit.
uint32_t laneBits(ByteLanes v) {
#ifdef __SSE2__
    __m128i x;
    std::memcpy(&x, &v, sizeof x);
    return static_cast<uint32_t>(_mm_movemask_epi8(x));
#else
    uint32_t bits = 0;
    for (size_t k = 0; k < laneCount; ++k) bits |= static_cast<uint32_t>(v[k] >> 7) << k;
    return bits;
#endif
}

// Counts matching lanes into a total; each lane counts in one byte, emptied into the total before
// it can overflow (an add brings at most four matches per lane).
class LaneCounter {
  public:
    explicit LaneCounter(int64_t& total) : total_(total) {}
    ~LaneCounter() { fold(); }
    template <class Matches>
    void add(Matches matches) {
        lanes_ -= reinterpret_cast<ByteLanes>(matches);
        if (++rounds_ == 63) fold();
    }

  private:
    void fold() {
        for (size_t k = 0; k < laneCount; ++k) total_ += lanes_[k];
        lanes_ = ByteLanes{};
        rounds_ = 0;
    }

    int64_t& total_;
    ByteLanes lanes_{};
    int rounds_ = 0;
};

// The bytes a conversion stops at: the line-end byte (when lineMask is 0xFF) and bytes from
// 0x80 on (when highMask is 0x80).
struct EventBytes {
    uint8_t lineByte;
    uint8_t lineMask;
    uint8_t highMask;

    bool is(uint8_t b) const { return (b == lineByte && lineMask != 0) || (b & highMask) != 0; }
    uint32_t bitsIn(ByteLanes v) const {
        const ByteLanes line = reinterpret_cast<ByteLanes>(v == (ByteLanes{} + lineByte));
        return laneBits((line & lineMask) | (v & highMask));
    }
    bool anyIn(ByteLanes v) const { return bitsIn(v) != 0; }
};

EventBytes eventBytes(uint8_t lineByte, bool lines, bool high) {
    return {lineByte, static_cast<uint8_t>(lines ? 0xFF : 0),
            static_cast<uint8_t>(high ? 0x80 : 0)};
}

const uint8_t* lastEvent(const uint8_t* begin, const uint8_t* end, EventBytes events) {
    for (; end - begin >= static_cast<ptrdiff_t>(laneCount); end -= laneCount)
        if (events.anyIn(load(end - laneCount))) break;
    while (end > begin)
        if (events.is(*--end)) return end;
    return nullptr;
}

// A UTF-8 lead byte: the length of its sequence (0 when it cannot lead one) and the range of
// the byte after it, which rules out overlong forms, surrogates and code points past U+10FFFF.
struct Lead {
    uint8_t length;
    uint8_t lo;
    uint8_t hi;
};

constexpr Lead leadOf(uint8_t b) {
    if (b >= 0xC2 && b <= 0xDF) return {2, 0x80, 0xBF};
    if (b == 0xE0) return {3, 0xA0, 0xBF};
    if (b == 0xED) return {3, 0x80, 0x9F};
    if (b >= 0xE1 && b <= 0xEF) return {3, 0x80, 0xBF};
    if (b == 0xF0) return {4, 0x90, 0xBF};
    if (b >= 0xF1 && b <= 0xF3) return {4, 0x80, 0xBF};
    if (b == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

// Code points below this hold every glyph of the upper half of CP437.
constexpr char32_t glyphLimit = 0x2600;

// The upper-half CP437 byte of each glyph, 0 for none. Only the glyphs themselves map, so that
// every character read comes back as the same character when written.
constexpr std::array<uint8_t, glyphLimit> makeUpperHalf() {
    std::array<uint8_t, glyphLimit> table{};
    for (int b = 0x80; b < 256; ++b) table[cp437::detail::glyphTable[b]] = static_cast<uint8_t>(b);
    return table;
}
constexpr std::array<uint8_t, glyphLimit> upperHalf = makeUpperHalf();

// A character read from a file as its CP437 byte, or -1 when CP437 lacks it.
int byteOfChar(char32_t cp) {
    if (cp < 0x80) return static_cast<int>(cp);
    if (cp < glyphLimit && upperHalf[cp] != 0) return upperHalf[cp];
    return -1;
}

// Decodes a sequence already known to be valid.
char32_t decodeValid(const uint8_t* p, size_t length) {
    char32_t cp = p[0] & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) cp = (cp << 6) | (p[k] & 0x3F);
    return cp;
}

bool nameSaysUtf8(const char* name) {
    std::string lower;
    for (const char* p = name; *p != '\0'; ++p)
        if (*p != '-') lower += static_cast<char>(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    return lower.find("utf8") != std::string::npos;
}

class StringStore : public MessageStore {
  public:
    explicit StringStore(std::string& s) : s_(s) {}
    uint8_t* resize(size_t n) override {
        try {
            s_.resize(n);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
        return reinterpret_cast<uint8_t*>(s_.data());
    }
    size_t size() const override { return s_.size(); }

  private:
    std::string& s_;
};

}  // namespace

// --- the locale

bool localeIsUtf8() {
    // A locale object of its own, so that a locale the program set for the screen is no answer.
    if (locale_t user = newlocale(LC_CTYPE_MASK, "", static_cast<locale_t>(nullptr))) {
        const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, user), "UTF-8") == 0;
        freelocale(user);
        return utf8;
    }
    // A locale that is not installed still names its codeset.
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return nameSaysUtf8(value);
    }
    return false;
}

MessageForm newMessageForm() {
    return {.lfLineEnds = true, .utf8 = localeIsUtf8(), .byteOrderMark = false};
}

// --- finding the form

MessageFormScanner::MessageFormScanner(bool blocks) : blocks_(blocks) {}

void MessageFormScanner::scan(const uint8_t* bytes, size_t n) {
    for (size_t i = 0; i < n && size_ + static_cast<int64_t>(i) < 3; ++i)
        head_[size_ + i] = bytes[i];
    size_ += static_cast<int64_t>(n);
    if (blocks_) {
        size_t i = 0;
        if (heldCount_ > 0) {
            i = std::min(n, sizeof held_ - heldCount_);
            std::memcpy(held_ + heldCount_, bytes, i);
            heldCount_ += i;
            if (heldCount_ < sizeof held_) return;
            scanBlocks(held_, sizeof held_);
            heldCount_ = 0;
        }
        const size_t whole = (n - i) / laneCount * laneCount;
        scanBlocks(bytes + i, whole);
        heldCount_ = n - i - whole;
        std::memcpy(held_, bytes + i + whole, heldCount_);
        return;
    }
    // Plain stretches (no byte that changes a decision) are passed over sixteen bytes at a
    // time.
    LaneCounter lineFeeds(lineFeeds_);
    size_t i = 0;
    while (i < n && (utf8Valid_ || !sawCRLF_)) {
        if (n - i >= laneCount && need_ == 0 && !prevCR_) {
            const ByteLanes v = load(bytes + i);
            const bool plain = !utf8Valid_ || !anyLane(v & 0x80);
            if (plain && (sawCRLF_ || !anyLane(v == (ByteLanes{} + CR)))) {
                if (!sawCRLF_) lineFeeds.add(v == (ByteLanes{} + LF));
                i += laneCount;
                continue;
            }
        }
        step(bytes[i++]);
    }
}

void MessageFormScanner::scanBlocks(const uint8_t* bytes, size_t n) {
    if (utf8Valid_) utf8Valid_ = validator_.check(bytes, n);
    if (!sawCRLF_) countLineEnds(bytes, n);
}

void MessageFormScanner::countLineEnds(const uint8_t* bytes, size_t n) {
    const ByteLanes cr = ByteLanes{} + CR;
    const ByteLanes lf = ByteLanes{} + LF;
    LaneCounter lineFeeds(lineFeeds_);
    size_t i = 0;
    while (i < n && !sawCRLF_) {
        // CR is rare: four blocks are tested for it at once.
        if (n - i >= 4 * laneCount && !prevCR_) {
            const ByteLanes a = load(bytes + i), b = load(bytes + i + laneCount),
                            c = load(bytes + i + 2 * laneCount),
                            d = load(bytes + i + 3 * laneCount);
            if (!anyLane((a == cr) | (b == cr) | (c == cr) | (d == cr))) {
                lineFeeds.add((a == lf) + (b == lf) + (c == lf) + (d == lf));
                i += 4 * laneCount;
                continue;
            }
        }
        const ByteLanes v = load(bytes + i);
        if (prevCR_ || anyLane(v == cr)) {
            for (size_t k = 0; k < laneCount; ++k) lineEnd(bytes[i + k]);
        } else {
            lineFeeds.add(v == lf);
        }
        i += laneCount;
    }
}

MessageFormScanner MessageFormScanner::closed() const {
    MessageFormScanner end = *this;
    if (!blocks_) return end;
    // Zeros after the last bytes: a sequence cut off there fails.
    uint8_t last[sizeof held_]{};
    std::memcpy(last, held_, heldCount_);
    end.scanBlocks(last, sizeof last);
    end.sequences_ = end.validator_.leadBytes();
    end.shrink_ = end.validator_.continuationBytes();
    end.blocks_ = false;
    end.heldCount_ = 0;
    return end;
}

void MessageFormScanner::step(uint8_t b) {
    if (utf8Valid_) {
        if (need_ > 0) {
            if (b < lo_ || b > hi_) {
                utf8Valid_ = false;
            } else {
                lo_ = 0x80;
                hi_ = 0xBF;
                if (--need_ == 0) {
                    ++sequences_;
                    shrink_ += seqLength_ - 1;
                }
            }
        } else if (b >= 0x80) {
            const Lead lead = leadOf(b);
            utf8Valid_ = lead.length != 0;
            need_ = static_cast<uint8_t>(lead.length - 1);
            seqLength_ = lead.length;
            lo_ = lead.lo;
            hi_ = lead.hi;
        }
    }
    lineEnd(b);
}

void MessageFormScanner::lineEnd(uint8_t b) {
    if (sawCRLF_) return;
    if (b == LF) {
        if (prevCR_)
            sawCRLF_ = true;
        else
            ++lineFeeds_;
    }
    sawCR_ = sawCR_ || b == CR;
    prevCR_ = b == CR;
}

MessageForm MessageFormScanner::form(bool localeUtf8) const {
    if (blocks_) return closed().form(localeUtf8);
    MessageForm f;
    f.lfLineEnds = !sawCRLF_ && (lineFeeds_ > 0 || !sawCR_);
    // A sequence cut off at the end makes the file invalid.
    f.utf8 = utf8Valid_ && need_ == 0 && (sequences_ > 0 || localeUtf8);
    f.byteOrderMark =
        f.utf8 && size_ >= 3 && head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF;
    return f;
}

int64_t MessageFormScanner::textLength(const MessageForm& form) const {
    if (blocks_) return closed().textLength(form);
    const int64_t lost = form.utf8 ? shrink_ + (form.byteOrderMark ? 1 : 0) : 0;
    return size_ - lost + growth(form);
}

int64_t MessageFormScanner::growth(const MessageForm& form) const {
    if (blocks_) return closed().growth(form);
    return form.lfLineEnds ? lineFeeds_ : 0;
}

// --- converting in place

namespace {

// Converts the bytes begin..r backwards into the text that ends at w; returns the text's new
// start. With LF events each LF becomes CR LF, with high events each UTF-8 sequence (whole and
// valid) its CP437 byte or a foreign character, whose position counts back from `origin`. The
// text is written in place (w never falls below r: it grows by no more than its LFs, for which
// the room beyond the bytes is), or else into another block, above `floor`.
uint8_t* convertBackwards(const uint8_t* begin, const uint8_t* r, uint8_t* w, EventBytes events,
                          const uint8_t* floor, const uint8_t* origin,
                          std::vector<ForeignChar>& foreign) {
    constexpr auto lanes = static_cast<ptrdiff_t>(laneCount);
    constexpr auto chunk = static_cast<ptrdiff_t>(latinChunks::chunkSize);
    const bool inPlace = floor == nullptr;
    const bool lines = events.lineMask != 0;
    const bool utf8 = events.highMask != 0;
    // After a chunk that holds other characters, the steps below take it before chunks are tried
    // again.
    const uint8_t* chunksFrom = latinChunks::available() ? r : begin;
    while (r > begin) {
        if (r <= chunksFrom) {
            const latinChunks::Converted done = latinChunks::fileToText(begin, r, w, lines, utf8);
            r -= done.read;
            w -= done.written;
            chunksFrom = r - begin >= chunk ? r - chunk : begin;
        }
        const uint8_t* e;
        // The sixteen bytes before r are stored whole where that overwrites no byte still to be
        // read (far enough above them, or onto themselves) and stays in the block.
        if (r - begin >= lanes && (inPlace ? w - r >= lanes || w == r : w - floor >= lanes)) {
            const ByteLanes v = load(r - laneCount);
            std::memcpy(w - laneCount, &v, sizeof v);
            const uint32_t bits = events.bitsIn(v);
            if (bits == 0) {
                w -= laneCount;
                r -= laneCount;
                continue;
            }
            e = r - laneCount + (31 - std::countl_zero(bits));
            w -= r - e - 1;
        } else {
            e = lastEvent(begin, r, events);
            const uint8_t* runStart = e != nullptr ? e + 1 : begin;
            const auto run = static_cast<size_t>(r - runStart);
            w -= run;
            std::memmove(w, runStart, run);
            if (e == nullptr) break;
        }
        if (*e == LF) {
            *--w = LF;
            *--w = CR;
            r = e;
            continue;
        }
        // e ends a sequence; two bytes long, as umlauts are, it is decoded directly.
        const uint8_t* lead = e - 1;
        char32_t cp;
        if ((*lead & 0xE0) == 0xC0) {
            cp = static_cast<char32_t>((*lead & 0x1F) << 6 | (*e & 0x3F));
        } else {
            while ((*lead & 0xC0) == 0x80) --lead;
            cp = decodeValid(lead, static_cast<size_t>(e + 1 - lead));
        }
        const int b = byteOfChar(cp);
        *--w = static_cast<uint8_t>(b >= 0 ? b : foreignPlaceholder);
        if (b < 0) foreign.push_back({static_cast<int32_t>(origin - w), cp});
        r = lead;
    }
    return w;
}

// Foreign characters found backwards, their positions counted back from the text's end: in order,
// from the text's start.
void placeForeign(std::vector<ForeignChar>& foreign, size_t first, int32_t textLength) {
    for (size_t k = first; k < foreign.size(); ++k) foreign[k].pos = textLength - foreign[k].pos;
    std::reverse(foreign.begin() + static_cast<ptrdiff_t>(first), foreign.end());
}

}  // namespace

uint8_t* convertToText(uint8_t* raw, size_t rawLength, uint8_t* textEnd, const MessageForm& form,
                       std::vector<ForeignChar>& foreign) {
    const uint8_t* begin = raw + (form.byteOrderMark ? 3 : 0);
    // A CP437 file with CR LF is its own text, already in place.
    if (!form.lfLineEnds && !form.utf8 && textEnd == raw + rawLength) return raw;
    const size_t firstForeign = foreign.size();
    uint8_t* start =
        convertBackwards(begin, raw + rawLength, textEnd,
                         eventBytes(LF, form.lfLineEnds, form.utf8), nullptr, textEnd, foreign);
    placeForeign(foreign, firstForeign, static_cast<int32_t>(textEnd - start));
    return start;
}

// --- reading

namespace {

enum class Guess { held, wrong, readError, outOfMemory };

bool startsWithByteOrderMark(const uint8_t* p, size_t n) {
    return n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
}

// What the line ends of a block say, p[-1] being the byte before it.
struct BlockLineEnds {
    int64_t lineFeeds = 0;
    bool cr = false;
    bool crlf = false;
};

BlockLineEnds lineEndsIn(const uint8_t* p, size_t n) {
    BlockLineEnds ends;
    ByteLanes cr{}, pairs{};
    {
        LaneCounter lineFeeds(ends.lineFeeds);
        for (size_t i = 0; i < n; i += laneCount) {
            const ByteLanes v = load(p + i);
            const auto lf = v == (ByteLanes{} + LF);
            const auto crHere = v == (ByteLanes{} + CR);
            cr |= reinterpret_cast<ByteLanes>(crHere);
            pairs |= reinterpret_cast<ByteLanes>(lf & (load(p + i - 1) == (ByteLanes{} + CR)));
            lineFeeds.add(lf);
        }
    }
    ends.cr = anyLane(cr);
    ends.crlf = anyLane(pairs);
    return ends;
}

// Reads the file on the guess that it is UTF-8 with LF line ends, as Linux programs write it:
// from its end, a block at a time, each block checked and converted while it is in the cache,
// the text growing down from the store's end, where it stays. The guess is wrong at the first
// CR LF pair or invalid sequence, for most other files in their last block.
Guess readGuessingUtf8Lf(FileReader& file, MessageStore& store, LoadedMessage& loaded) {
    // A block comes with the sixteen bytes before it (sequences and CR LF pairs across its start)
    // and the three after it (the end of a sequence that crosses its end).
    constexpr size_t before = laneCount;
    constexpr size_t after = 3;
    if (!Utf8BlockValidator::available()) return Guess::wrong;
    const int64_t size = file.size();
    std::vector<uint8_t> bounce(before + messageReadBlock + laneCount);
    uint8_t* block = store.resize(static_cast<size_t>(size));
    if (block == nullptr) return Guess::outOfMemory;
    std::optional<BackgroundPrefault> prefault;
    prefault.emplace(block, store.size(), Filling::downwards);
    file.willReadAll();
    int64_t textLength = 0;  // at the store's end
    int64_t lineFeeds = 0, leads = 0;
    bool sawCR = false, byteOrderMark = false;
    for (int64_t at = (size - 1) / messageReadBlock * messageReadBlock; at >= 0;
         at -= messageReadBlock) {
        const auto n = static_cast<size_t>(std::min<int64_t>(messageReadBlock, size - at));
        const auto previous = static_cast<size_t>(std::min<int64_t>(before, at));
        const auto next = static_cast<size_t>(std::min<int64_t>(after, size - at - n));
        std::fill_n(bounce.begin(), before - previous, 0);
        if (!file.readAt(bounce.data() + before - previous, previous + n + next, at - previous))
            return Guess::readError;
        uint8_t* bytes = bounce.data() + before;
        // The file's last block is closed with zeros, in which a sequence cut at the end fails.
        size_t checked = n;
        if (at + static_cast<int64_t>(n) == size) {
            checked = (n / laneCount + 1) * laneCount;
            std::fill(bytes + n, bytes + checked, 0);
        }
        Utf8BlockValidator validator(bounce.data());
        if (!validator.check(bytes, checked)) return Guess::wrong;
        const BlockLineEnds ends = lineEndsIn(bytes, checked);
        if (ends.crlf) return Guess::wrong;
        leads += validator.leadBytes();
        lineFeeds += ends.lineFeeds;
        sawCR = sawCR || ends.cr;

        // Room below the text for this block, and for the rest at the rate so far: growing
        // early moves little text.
        const int64_t needed = textLength + static_cast<int64_t>(n + next) + ends.lineFeeds;
        if (needed > maxTextLength) return Guess::outOfMemory;
        const int64_t blockText =
            static_cast<int64_t>(n) + ends.lineFeeds - validator.continuationBytes();
        const int64_t rest = at * (textLength + blockText) / (size - at);
        const size_t oldSize = store.size();
        const auto wanted = static_cast<size_t>(
            std::min(needed + (rest > 0 ? rest + rest / 64 + 65536 : 0), maxTextLength));
        if (needed + rest > static_cast<int64_t>(oldSize) && wanted > oldSize) {
            if (wanted - oldSize > freeMemoryBytes()) return Guess::outOfMemory;
            prefault.reset();
            block = store.resize(wanted);
            if (block == nullptr) return Guess::outOfMemory;
            std::memmove(block + store.size() - textLength, block + oldSize - textLength,
                         static_cast<size_t>(textLength));
        }
        if (needed > static_cast<int64_t>(store.size())) return Guess::outOfMemory;

        // Continuation bytes at the block's start belong to the block before; those after its
        // end to this one.
        const uint8_t* begin = bytes;
        while (begin < bytes + n && (*begin & 0xC0) == 0x80) ++begin;
        if (at == 0) {
            byteOrderMark = startsWithByteOrderMark(bytes, n);
            if (byteOrderMark) begin += 3;
        }
        const uint8_t* end = bytes + n;
        while (end < bytes + n + next && (*end & 0xC0) == 0x80) ++end;
        uint8_t* textEnd = block + store.size();
        const uint8_t* start =
            convertBackwards(begin, end, textEnd - textLength, eventBytes(LF, true, true), block,
                             textEnd, loaded.foreign);
        textLength = textEnd - start;
    }
    if (textLength > maxTextLength) return Guess::outOfMemory;
    // Valid UTF-8 without CR LF: whatever its form, its text is the one converted.
    MessageForm& form = loaded.form;
    form.utf8 = leads > 0 || localeIsUtf8();
    form.lfLineEnds = lineFeeds > 0 || !sawCR;
    form.byteOrderMark = byteOrderMark;  // a sequence: the file is UTF-8
    loaded.textLength = static_cast<int32_t>(textLength);
    placeForeign(loaded.foreign, 0, loaded.textLength);
    return Guess::held;
}

}  // namespace

MessageReadStatus loadMessage(std::string_view path, MessageStore& store, LoadedMessage& loaded) {
    loaded = LoadedMessage{};
    FileReader file;
    const FileStatus status = file.open(path);
    if (status == FileStatus::missing) {
        loaded.form = newMessageForm();
        return MessageReadStatus::missing;
    }
    if (status != FileStatus::ok) return MessageReadStatus::readError;
    const int64_t size = file.size();
    if (size > maxTextLength || static_cast<uint64_t>(size) > freeMemoryBytes())
        return MessageReadStatus::outOfMemory;
    if (size > 0) {
        switch (readGuessingUtf8Lf(file, store, loaded)) {
            case Guess::held:
                return MessageReadStatus::ok;
            case Guess::readError:
                loaded = LoadedMessage{};
                return MessageReadStatus::readError;
            case Guess::outOfMemory:
                loaded = LoadedMessage{};
                return MessageReadStatus::outOfMemory;
            case Guess::wrong:
                loaded = LoadedMessage{};
                break;
        }
    }
    uint8_t* block = store.resize(static_cast<size_t>(size));
    if (block == nullptr) return MessageReadStatus::outOfMemory;
    // The file goes to the top of the block, where the text of an unconverted file stays.
    const size_t top = store.size();
    uint8_t* raw = block + top - size;
    MessageFormScanner scanner;
    {
        const BackgroundPrefault prefault(raw, static_cast<size_t>(size), Filling::upwards);
        for (int64_t done = 0; done < size; done += messageReadBlock) {
            const auto n = static_cast<size_t>(std::min<int64_t>(messageReadBlock, size - done));
            if (!file.read(raw + done, n)) return MessageReadStatus::readError;
            scanner.scan(raw + done, n);
        }
    }
    const MessageForm form = scanner.form(localeIsUtf8());
    const int64_t length = scanner.textLength(form);
    const int64_t growth = scanner.growth(form);
    if (length > maxTextLength) return MessageReadStatus::outOfMemory;
    if (growth > 0) {
        if (static_cast<uint64_t>(growth) > freeMemoryBytes())
            return MessageReadStatus::outOfMemory;
        block = store.resize(top + static_cast<size_t>(growth));
        if (block == nullptr) return MessageReadStatus::outOfMemory;
    }
    convertToText(block + top - size, static_cast<size_t>(size), block + store.size(), form,
                  loaded.foreign);
    loaded.textLength = static_cast<int32_t>(length);
    loaded.form = form;
    return MessageReadStatus::ok;
}

MessageReadStatus readMessageFile(std::string_view path, MessageText& message) {
    message = MessageText{};
    StringStore store(message.text);
    LoadedMessage loaded;
    const MessageReadStatus status = loadMessage(path, store, loaded);
    message.text.erase(0, message.text.size() - static_cast<size_t>(loaded.textLength));
    message.foreign = std::move(loaded.foreign);
    message.form = loaded.form;
    return status;
}

// --- writing

namespace {

// Large: on some machines each write to a file costs as much as copying many kilobytes.
constexpr size_t writeBufferSize = size_t{1} << 20;
// The most a step of the writer fills: a chunk of 32 bytes, each as two.
constexpr size_t writeStepRoom = 2 * latinChunks::chunkSize;
// Chunks with a placeholder are left to the steps, which write the character it stands for.
static_assert(cp437::detail::glyphTable[foreignPlaceholder] > 0xFF);

// The UTF-8 bytes of an upper-half CP437 byte, copied as four bytes of which `length` count.
struct Utf8Form {
    char bytes[3];
    uint8_t length;
};

const std::array<Utf8Form, 128> utf8Forms = [] {
    std::array<Utf8Form, 128> forms{};
    for (int b = 0x80; b < 256; ++b) {
        char bytes[4];
        const size_t length = cp437::encodeUtf8(cp437::glyphOf(static_cast<uint8_t>(b)), bytes);
        Utf8Form& form = forms[static_cast<size_t>(b - 0x80)];
        std::memcpy(form.bytes, bytes, length);
        form.length = static_cast<uint8_t>(length);
    }
    return forms;
}();

// Writes the UTF-8 form of an upper-half byte as four bytes, of which its length count.
size_t copyUtf8Form(uint8_t b, char* out) {
    const Utf8Form& form = utf8Forms[b - 0x80];
    std::memcpy(out, &form, sizeof form);
    return form.length;
}

}  // namespace

MessageWriter::MessageWriter(FileWriter& out, const MessageForm& form,
                             std::span<const ForeignChar> foreign)
    : out_(out),
      form_(form),
      foreign_(foreign),
      buffer_(std::make_unique_for_overwrite<char[]>(writeBufferSize)) {
    if (form_.utf8 && form_.byteOrderMark) {
        for (uint8_t b : {0xEF, 0xBB, 0xBF}) put(b);
    }
}

bool MessageWriter::flush() {
    const bool ok = out_.write(buffer_.get(), used_);
    used_ = 0;
    return ok;
}

bool MessageWriter::write(const uint8_t* text, size_t n) {
    const int64_t base = pos_;
    pos_ += static_cast<int64_t>(n);
    if (!form_.lfLineEnds && !form_.utf8) return out_.write(text, n);
    const uint8_t* p = text;
    const uint8_t* end = text + n;
    if (pendingCR_ && p < end) {
        pendingCR_ = false;
        const bool pair = *p == LF;
        put(pair ? LF : CR);
        if (pair) ++p;
    }
    const EventBytes events = eventBytes(CR, form_.lfLineEnds, form_.utf8);
    constexpr auto chunk = static_cast<ptrdiff_t>(latinChunks::chunkSize);
    // After a chunk that holds other characters, the steps below take it before chunks are tried
    // again.
    const uint8_t* chunksFrom = latinChunks::available() ? p : end;
    while (p < end) {
        if (used_ + writeStepRoom > writeBufferSize && !flush()) return false;
        if (p >= chunksFrom) {
            const latinChunks::Converted done = latinChunks::textToFile(
                p, static_cast<size_t>(end - p), form_.lfLineEnds, form_.utf8,
                reinterpret_cast<uint8_t*>(buffer_.get()) + used_, writeBufferSize - used_);
            p += done.read;
            used_ += done.written;
            if (used_ + writeStepRoom > writeBufferSize) continue;  // to be flushed first
            // A chunk needs the byte after it, which tells whether a CR at its end starts a pair.
            chunksFrom = end - p > chunk ? p + chunk : end;
        }
        const uint8_t* e;
        if (end - p >= static_cast<ptrdiff_t>(laneCount)) {
            // The block is stored whole: the bytes before its first event are the run to copy.
            const ByteLanes v = load(p);
            std::memcpy(buffer_.get() + used_, &v, sizeof v);
            const uint32_t bits = events.bitsIn(v);
            if (bits == 0) {
                used_ += laneCount;
                p += laneCount;
                continue;
            }
            e = p + std::countr_zero(bits);
            used_ += static_cast<size_t>(e - p);
        } else if (events.is(*p)) {
            e = p;
        } else {
            put(*p++);
            continue;
        }
        if (*e >= 0x80 && *e != foreignPlaceholder) {
            // The most frequent event, such as an umlaut, without a call.
            used_ += copyUtf8Form(*e, buffer_.get() + used_);
            p = e + 1;
        } else {
            p = putEvent(e, end, base + (e - text));
        }
    }
    return true;
}

const uint8_t* MessageWriter::putEvent(const uint8_t* e, const uint8_t* end, int64_t at) {
    if (*e == CR) {
        // A CR closing one part may be the first half of a CR LF split by the gap.
        if (e + 1 == end) {
            pendingCR_ = true;
            return end;
        }
        const bool pair = e[1] == LF;
        put(pair ? LF : CR);
        return e + (pair ? 2 : 1);
    }
    if (*e == foreignPlaceholder) {
        while (nextForeign_ < foreign_.size() && foreign_[nextForeign_].pos < at) ++nextForeign_;
        if (nextForeign_ < foreign_.size() && foreign_[nextForeign_].pos == at) {
            used_ += cp437::encodeUtf8(foreign_[nextForeign_].code, buffer_.get() + used_);
            return e + 1;
        }
    }
    used_ += copyUtf8Form(*e, buffer_.get() + used_);
    return e + 1;
}

bool MessageWriter::finish() {
    if (pendingCR_) put(CR);
    pendingCR_ = false;
    return flush();
}

MessageWriteStatus writeMessageFile(std::string_view path, std::string_view text,
                                    std::span<const ForeignChar> foreign, const MessageForm& form) {
    FileWriter out;
    const FileStatus status = out.open(path);
    if (status == FileStatus::accessDenied) return MessageWriteStatus::accessDenied;
    if (status != FileStatus::ok) return MessageWriteStatus::createFailed;
    MessageWriter writer(out, form, foreign);
    const bool written = writer.write(reinterpret_cast<const uint8_t*>(text.data()), text.size()) &&
                         writer.finish() && out.commit();
    return written ? MessageWriteStatus::ok : MessageWriteStatus::writeFailed;
}

}  // namespace pelto
