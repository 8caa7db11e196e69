#include "platform/message_reader.hpp"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <optional>

#include "platform/background_prefault.hpp"
#include "platform/file_io.hpp"
#include "platform/line_end_count.hpp"
#include "platform/message_bytes.hpp"
#include "platform/message_census.hpp"
#include "platform/message_conversion.hpp"
#include "platform/system_info.hpp"

namespace pelto {

using namespace messageBytes;

namespace {

// Text positions are 32 bits.
constexpr int64_t maxTextLength = std::numeric_limits<int32_t>::max();

// A string as the store, for the readers besides the editor's own loading.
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

// The message loaded by `load` into a string.
template <class Load>
MessageReadStatus readWhole(MessageText& message, Load load) {
    message = MessageText{};
    StringStore store(message.text);
    LoadedMessage loaded;
    const MessageReadStatus status = load(store, loaded);
    message.text.erase(0, message.text.size() - static_cast<size_t>(loaded.textLength));
    message.foreign.reserve(loaded.foreign.size());
    loaded.foreign.visit(1, loaded.textLength + 1, [&](ForeignChar c) {
        message.foreign.push_back({loaded.textLength - c.pos, c.code});
    });
    std::reverse(message.foreign.begin(), message.foreign.end());
    message.form = loaded.form;
    return status;
}

enum class Guess { held, wrong, readError, outOfMemory };

bool startsWithByteOrderMark(const uint8_t* p, size_t n) {
    return n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF;
}

// Reads the file on the guess that it is UTF-8 with LF line ends, as Linux programs write it:
// from its end, a block at a time, each block checked and converted while it is in the cache,
// the text growing down from the store's end, where it stays. The guess is wrong at the first
// CR LF pair or invalid sequence, for most other files in their last block.
Guess readGuessingUtf8Lf(ByteSource& file, size_t readBlock, MessageStore& store,
                         LoadedMessage& loaded) {
    // A block comes with the sixteen bytes before it (sequences and CR LF pairs across its start)
    // and the three after it (the end of a sequence that crosses its end).
    constexpr size_t before = laneCount;
    constexpr size_t after = 3;
    // The bytes read before the text's size is guessed.
    constexpr int64_t prefaultSample = 256 * 1024;
    if (!Utf8BlockValidator::available()) return Guess::wrong;
    const int64_t size = file.size();
    // No bigger than the file: a short mail should not cost a whole block.
    const auto largestBlock = static_cast<size_t>(std::min<int64_t>(readBlock, size));
    std::vector<uint8_t> bounce(before + largestBlock + laneCount);
    uint8_t* block = store.resize(static_cast<size_t>(size));
    if (block == nullptr) return Guess::outOfMemory;
    // Pages are faulted in ahead for the text the file is likely to give, which the first
    // blocks tell: a CJK text takes well under half its file, and the rest of the store is
    // never touched.
    std::optional<BackgroundPrefault> prefault;
    bool prefaultStarted = false;
    file.willReadAll();
    int64_t textLength = 0;  // at the store's end
    int64_t lineFeeds = 0, carriageReturns = 0, leads = 0;
    bool byteOrderMark = false;
    const auto step = static_cast<int64_t>(readBlock);
    for (int64_t at = (size - 1) / step * step; at >= 0; at -= step) {
        const auto n = static_cast<size_t>(std::min(step, size - at));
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
        const LineEndCount ends = countLineEnds(bytes, checked, bytes[-1] == CR);
        if (ends.crlf) return Guess::wrong;
        leads += validator.leadBytes();
        lineFeeds += ends.lineFeeds;
        carriageReturns += ends.carriageReturns;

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
        const uint8_t* start = convertBackwards(begin, end, textEnd - textLength, true,
                                                UpperBytes::utf8, block, textEnd, loaded.foreign);
        textLength = textEnd - start;
        if (!prefaultStarted && (size - at >= prefaultSample || at == 0)) {
            prefaultStarted = true;
            const int64_t likely =
                std::min(static_cast<int64_t>(store.size()),
                         textLength + at * textLength / (size - at) * 17 / 16 + 65536);
            prefault.emplace(block + store.size() - likely, static_cast<size_t>(likely),
                             Filling::downwards);
        }
    }
    if (textLength > maxTextLength) return Guess::outOfMemory;
    // Valid UTF-8 without CR LF: whatever its form, its text is the one converted.
    MessageForm& form = loaded.form;
    form.utf8 = leads > 0 || localeIsUtf8();
    if (!form.utf8) form.eightBit = localeEightBitSet();  // plain ASCII
    form.lfLineEnds = lineFeeds > 0 || carriageReturns == 0;
    form.byteOrderMark = byteOrderMark;  // a sequence: the file is UTF-8
    loaded.textLength = static_cast<int32_t>(textLength);
    // Each LF became CR LF; the lone CRs stay, and no sequence becomes a byte below 0x80.
    loaded.lineEnds = static_cast<int32_t>(lineFeeds + carriageReturns);
    return Guess::held;
}

}  // namespace

MessageReadStatus loadMessage(std::string_view path, MessageStore& store, LoadedMessage& loaded,
                              const MessageForm* charset) {
    loaded = LoadedMessage{};
    FileReader file;
    const FileStatus status = file.open(path);
    if (status == FileStatus::missing) {
        loaded.form = newMessageForm();
        return MessageReadStatus::missing;
    }
    if (status != FileStatus::ok) return MessageReadStatus::readError;
    return loadMessage(file, store, loaded, messageReadBlock, charset);
}

MessageReadStatus loadMessage(ByteSource& file, MessageStore& store, LoadedMessage& loaded,
                              size_t readBlock, const MessageForm* charset) {
    loaded = LoadedMessage{};
    // Blocks are checked in whole lanes.
    readBlock = std::max(laneCount, readBlock / laneCount * laneCount);
    const int64_t size = file.size();
    if (size > maxTextLength || static_cast<uint64_t>(size) > freeMemoryBytes())
        return MessageReadStatus::outOfMemory;
    if (size > 0 && (charset == nullptr || charset->utf8)) {
        switch (readGuessingUtf8Lf(file, readBlock, store, loaded)) {
            case Guess::held:
                if (charset != nullptr) loaded.form = withCharsetOf(loaded.form, *charset);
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
    int64_t lineFeeds = 0, carriageReturns = 0;
    {
        const BackgroundPrefault prefault(raw, static_cast<size_t>(size), Filling::upwards);
        for (int64_t done = 0; done < size; done += static_cast<int64_t>(readBlock)) {
            const auto n = static_cast<size_t>(std::min<int64_t>(readBlock, size - done));
            if (!file.read(raw + done, n)) return MessageReadStatus::readError;
            scanner.scan(raw + done, n);
            const LineEndCount ends = countLineEnds(raw + done, n, done > 0 && raw[done - 1] == CR);
            lineFeeds += ends.lineFeeds;
            carriageReturns += ends.carriageReturns;
        }
    }
    MessageForm form = scanner.form(localeIsUtf8());
    int64_t length = scanner.textLength(form);
    const int64_t growth = scanner.growth(form);
    // Not clean UTF-8: the bytes decide between UTF-8 with a few broken bytes, CP437 and the
    // 8-bit sets, unless the set is given.
    bool broken = false;
    if (charset != nullptr && (form.utf8 || !charset->utf8)) {
        form = withCharsetOf(form, *charset);
        length = form.utf8 ? length : size + growth;
    } else if (!form.utf8) {
        const MessageCensus census = takeCensus(raw, static_cast<size_t>(size));
        form = charset != nullptr ? withCharsetOf(form, *charset)
                                  : decideForm(form, census, localeEightBitSet());
        broken = form.utf8;
        form.byteOrderMark = form.utf8 && startsWithByteOrderMark(raw, static_cast<size_t>(size));
        // The byte-order mark is a sequence whose character is dropped too.
        length = size + growth - (form.utf8 ? census.shrink + (form.byteOrderMark ? 1 : 0) : 0);
    }
    if (length > maxTextLength) return MessageReadStatus::outOfMemory;
    if (growth > 0) {
        if (static_cast<uint64_t>(growth) > freeMemoryBytes())
            return MessageReadStatus::outOfMemory;
        block = store.resize(top + static_cast<size_t>(growth));
        if (block == nullptr) return MessageReadStatus::outOfMemory;
    }
    convertToText(block + top - size, static_cast<size_t>(size), block + store.size(), form,
                  loaded.foreign, broken);
    loaded.textLength = static_cast<int32_t>(length);
    loaded.form = form;
    // No character becomes a CR; an LF file's LFs become CR LF.
    loaded.lineEnds = static_cast<int32_t>(carriageReturns + (form.lfLineEnds ? lineFeeds : 0));
    return MessageReadStatus::ok;
}

MessageReadStatus readMessageFile(std::string_view path, MessageText& message,
                                  const MessageForm* charset) {
    return readWhole(message, [path, charset](MessageStore& store, LoadedMessage& loaded) {
        return loadMessage(path, store, loaded, charset);
    });
}

MessageReadStatus readMessage(ByteSource& source, MessageText& message, size_t readBlock) {
    return readWhole(message, [&source, readBlock](MessageStore& store, LoadedMessage& loaded) {
        return loadMessage(source, store, loaded, readBlock);
    });
}

}  // namespace pelto
