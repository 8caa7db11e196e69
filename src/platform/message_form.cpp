/*
 * Works out the character set and line ends of a message from its bytes, from a charset name or
 * from the locale. Bytes go through scan() in file order, and its state carries over between
 * calls, so a sequence or CR LF pair split across two calls is still recognised. After the last
 * call form() gives the decision, which textLength() and growth() then take to size the converted
 * text. In block mode these three ask a closed copy, so the scanner itself stays unchanged.
 */
#include "platform/message_form.hpp"

#include <cstring>
#include <string>

#include "platform/encoding_converter.hpp"
#include "platform/locale_text.hpp"
#include "platform/message_bytes.hpp"
#include "platform/utf8.hpp"

namespace pelto {

using namespace messageBytes;

std::string_view MessageForm::charsetName() const {
    if (utf8) return "UTF-8";
    return eightBit == EightBitSet::none ? "CP437" : eightBitSetName(eightBit);
}

// The two sets exclude each other: UTF-8 clears the 8-bit set. A byte-order mark is only ever
// kept, never added, since it tells what the file already has.
MessageForm withCharsetOf(MessageForm form, const MessageForm& charset) {
    form.utf8 = charset.utf8;
    form.eightBit = charset.utf8 ? EightBitSet::none : charset.eightBit;
    form.byteOrderMark = form.byteOrderMark && form.utf8;
    return form;
}

std::optional<MessageForm> charsetNamed(std::string_view name) {
    if (namesUtf8(name)) return MessageForm{.utf8 = true};
    const std::string plain = plainCharsetName(name);
    // CP437 is the default form, so a known name gives a value here and only an unknown one gives
    // nullopt.
    if (plain == "cp437" || plain == "ibm437") return MessageForm{};
    if (const std::optional<EightBitSet> set = eightBitSetNamed(name))
        return MessageForm{.eightBit = *set};
    return std::nullopt;
}

// A locale without a set of its own is neither: such a text is CP437.
bool localeIsUtf8() {
    return namesUtf8(localeCharset(""));
}

EightBitSet localeEightBitSet() {
    return eightBitSetNamed(localeCharset("")).value_or(EightBitSet::none);
}

MessageForm newMessageForm() {
    MessageForm form{.lfLineEnds = true, .utf8 = localeIsUtf8(), .byteOrderMark = false};
    if (!form.utf8) form.eightBit = localeEightBitSet();
    return form;
}

MessageFormScanner::MessageFormScanner(bool blocks) : blocks_(blocks) {}

void MessageFormScanner::scan(const uint8_t* bytes, size_t n) {
    // size_ still holds the count before this call, so the first three bytes are gathered even
    // when they arrive in separate calls.
    for (size_t i = 0; i < n && size_ + static_cast<int64_t>(i) < 3; ++i)
        head_[size_ + i] = bytes[i];
    size_ += static_cast<int64_t>(n);
    if (blocks_) {
        size_t i = 0;
        // Held bytes come before the new ones and must be scanned first. With 5 held and 20 new,
        // 11 fill the block, no whole block remains and 9 are held for the next call.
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
    // Once UTF-8 has failed and a CR LF pair was seen, no later byte can change the form; size_
    // already includes the whole call.
    while (i < n && (utf8Valid_ || !sawCRLF_)) {
        // An open sequence or a preceding CR depends on the very next byte, so step() has to
        // settle it first.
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

// n must be a multiple of laneCount, since whole lanes are loaded.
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
        // A CR ending the previous block may pair with a LF at the start of this one, so such a
        // block goes byte by byte.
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
    // Done even with nothing held: a file of 16 bytes ending in a lead byte fails only through
    // this block of zeros. The padding is not added to size_.
    end.scanBlocks(last, sizeof last);
    end.sequences_ = end.validator_.leadBytes();
    end.shrink_ = end.validator_.continuationBytes();
    // Makes form(), textLength() and growth() answer from the copy directly instead of closing it
    // again.
    end.blocks_ = false;
    end.heldCount_ = 0;
    return end;
}

void MessageFormScanner::step(uint8_t b) {
    if (utf8Valid_) {
        if (need_ > 0) {
            // The lead byte may narrow the range of the second byte; later ones take the full 0x80
            // to 0xBF. E2 82 AC counts as one sequence and adds 2 to shrink_.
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
            const utf8::Lead lead = utf8::leadOf(b);
            utf8Valid_ = lead.length != 0;
            need_ = static_cast<uint8_t>(lead.length - 1);
            seqLength_ = lead.length;
            lo_ = lead.low;
            hi_ = lead.high;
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
    // A file without any line end counts as LF, one with lone CRs only does not; a single CR LF
    // pair outweighs any number of LFs.
    f.lfLineEnds = !sawCRLF_ && (lineFeeds_ > 0 || !sawCR_);
    // A sequence cut off at the end makes the file invalid.
    f.utf8 = utf8Valid_ && need_ == 0 && (sequences_ > 0 || localeUtf8);
    f.byteOrderMark =
        f.utf8 && size_ >= 3 && head_[0] == 0xEF && head_[1] == 0xBB && head_[2] == 0xBF;
    return f;
}

int64_t MessageFormScanner::textLength(const MessageForm& form) const {
    if (blocks_) return closed().textLength(form);
    // C3 A9 0A gives 3 - 1 + 1 = 3 bytes: one character and CR LF. A byte-order mark has 2 bytes
    // in shrink_ and loses its third here, as it leaves no text.
    const int64_t lost = form.utf8 ? shrink_ + (form.byteOrderMark ? 1 : 0) : 0;
    return size_ - lost + growth(form);
}

int64_t MessageFormScanner::growth(const MessageForm& form) const {
    if (blocks_) return closed().growth(form);
    return form.lfLineEnds ? lineFeeds_ : 0;
}

}  // namespace pelto
