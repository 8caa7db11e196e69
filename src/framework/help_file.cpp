/*
 * Stores help topics in a stream, finds them again by context number and wraps their text to a
 * given width. The writer puts down a header, then the topics, then an index of their positions,
 * and finally patches the index position into the header. HelpFile goes the other way: it checks
 * the header, loads the index once and reads each topic when getTopic asks for it. Cross
 * references count their offsets from the start of the topic's joined paragraphs, and layout turns
 * these into lines and columns.
 */
#include "framework/help_file.hpp"

#include <algorithm>

#include "framework/object_stream.hpp"

namespace pelto {

namespace {

constexpr std::string_view signature = "pelto help";
constexpr uint16_t formatVersion = 1;
// Signature, version, position of the index.
constexpr uint32_t headerSize = signature.size() + 2 + 4;
// The signature has 10 characters, so the index position is at byte 12 and the header ends at 16.
constexpr uint32_t indexFieldOffset = signature.size() + 2;

struct LineSpan {
    uint32_t start;  // offset in the topic text
    uint32_t length;
};

// The lines of a wrapped paragraph starting at offset base: break at the last space that fits,
// except inside a cross reference; a word wider than the width is cut.
void wrapParagraph(std::string_view text, uint32_t base, int width,
                   const std::vector<HelpCrossRef>& refs, std::vector<LineSpan>& spans) {
    // i counts within the paragraph, reference offsets within the topic, hence the added base.
    auto breakable = [&](size_t i) {
        if (text[i] != ' ') return false;
        return std::none_of(refs.begin(), refs.end(), [&](const HelpCrossRef& r) {
            return base + i >= r.offset && base + i < r.offset + r.length;
        });
    };
    // The body runs at least once, so an empty paragraph still yields an empty line.
    size_t pos = 0;
    do {
        size_t end = text.size();
        size_t next = end;
        if (end - pos > static_cast<size_t>(width)) {
            // Starts one past the last column, since a space there lets the line fill the width
            // exactly. "one two three" at width 7 breaks at index 7 into "one two" and "three".
            size_t i = pos + width;
            while (i > pos && !breakable(i)) --i;
            // Without a usable space the line is cut at the width, so pos advances in either case.
            end = next = i > pos ? i : pos + width;
        }
        while (end > pos && text[end - 1] == ' ') --end;
        spans.push_back({base + static_cast<uint32_t>(pos), static_cast<uint32_t>(end - pos)});
        pos = next;
        while (pos < text.size() && text[pos] == ' ') ++pos;
    } while (pos < text.size());
}

// Each line break starts a new span and belongs to none, so "a\n" gives "a" and an empty line.
void keepLines(std::string_view text, uint32_t base, std::vector<LineSpan>& spans) {
    size_t pos = 0;
    for (;;) {
        size_t end = std::min(text.find('\n', pos), text.size());
        spans.push_back({base + static_cast<uint32_t>(pos), static_cast<uint32_t>(end - pos)});
        if (end == text.size()) return;
        pos = end + 1;
    }
}

// Stands in for a topic that cannot be found or read, so that getTopic does not return null.
std::unique_ptr<HelpTopic> missingTopic() {
    auto topic = std::make_unique<HelpTopic>();
    topic->paragraphs.push_back({std::string(noHelpText), true});
    return topic;
}

}  // namespace

// ---- topic

void HelpTopic::write(OStream& out) const {
    // read takes the fields in this same order. Counts and text lengths are stored in 16 bits and
    // must fit them.
    out.write16(static_cast<uint16_t>(paragraphs.size()));
    for (const HelpParagraph& p : paragraphs) {
        out.write8(p.wrap ? 1 : 0);
        out.write16(static_cast<uint16_t>(p.text.size()));
        out.writeBytes(p.text);
    }
    out.write16(static_cast<uint16_t>(crossRefs.size()));
    for (const HelpCrossRef& r : crossRefs) {
        out.write32(r.offset);
        out.write16(r.length);
        out.write16(r.context);
    }
}

std::unique_ptr<Streamable> HelpTopic::read(IStream& in) {
    auto topic = std::make_unique<HelpTopic>();
    uint64_t textLength = 0;
    // A stream that fails midway ends the loop, whatever count was read.
    for (uint16_t n = in.read16(); n > 0 && in.ok(); --n) {
        bool wrap = in.read8() != 0;
        std::string text = in.readBytes(in.read16());
        textLength += text.size();
        topic->paragraphs.push_back({std::move(text), wrap});
    }
    for (uint16_t n = in.read16(); n > 0 && in.ok(); --n) {
        HelpCrossRef r;
        r.offset = in.read32();
        r.length = in.read16();
        r.context = in.read16();
        // Added in 64 bits, because an offset near the 32-bit limit plus a length could wrap round
        // and pass the test.
        if (uint64_t{r.offset} + r.length > textLength) return nullptr;
        topic->crossRefs.push_back(r);
    }
    return topic;
}

HelpLayout HelpTopic::layout(int width) const {
    // wrapParagraph needs a width of at least 1 to make progress.
    width = std::max(width, 1);
    std::vector<LineSpan> spans;
    std::string text;
    for (const HelpParagraph& p : paragraphs) {
        auto base = static_cast<uint32_t>(text.size());
        if (p.wrap)
            wrapParagraph(p.text, base, width, crossRefs, spans);
        else
            keepLines(p.text, base, spans);
        text += p.text;
    }
    // The search below steps back one span, so there must be one. The first span starts at 0, so
    // the step never leaves the list.
    if (spans.empty()) spans.push_back({0, 0});
    HelpLayout result;
    for (const LineSpan& s : spans) result.lines.push_back(text.substr(s.start, s.length));
    for (const HelpCrossRef& r : crossRefs) {
        // Finds the last line starting at or before the reference. With lines starting at 0, 8 and
        // 20, offset 12 falls on the second line, column 4.
        auto line =
            std::upper_bound(spans.begin(), spans.end(), r.offset,
                             [](uint32_t offset, const LineSpan& s) { return offset < s.start; }) -
            1;
        HelpRefPlace place;
        place.line = static_cast<int>(line - spans.begin());
        // A damaged file may point past the line, into its break or beyond the text: the
        // reference then stays at the line's end, empty.
        place.column = static_cast<int>(std::min(r.offset - line->start, line->length));
        place.length = std::clamp<int>(static_cast<int>(line->length) - place.column, 0, r.length);
        result.crossRefs.push_back(place);
    }
    return result;
}

// ---- index

void HelpIndex::write(OStream& out) const {
    out.write16(static_cast<uint16_t>(positions.size()));
    for (const auto& [context, pos] : positions) {
        out.write16(context);
        out.write32(pos);
    }
}

std::unique_ptr<Streamable> HelpIndex::read(IStream& in) {
    auto index = std::make_unique<HelpIndex>();
    for (uint16_t n = in.read16(); n > 0 && in.ok(); --n) {
        uint16_t context = in.read16();
        // If a context occurs twice in the stream, the later position wins.
        index->positions[context] = in.read32();
    }
    return index;
}

std::optional<uint32_t> HelpIndex::position(uint16_t context) const {
    auto it = positions.find(context);
    if (it == positions.end()) return std::nullopt;
    return it->second;
}

void registerHelpTypes() {
    registerType(HelpTopic::streamTypeId, &HelpTopic::read);
    registerType(HelpIndex::streamTypeId, &HelpIndex::read);
}

// ---- reading a file

HelpFile::HelpFile(std::unique_ptr<IStream> stream) : stream_(std::move(stream)) {
    // The types have to be registered before readObjectAs can build them from the stream.
    registerHelpTypes();
    stream_->setErrorsReported(false);
    // Each failed check returns with index_ still null, and getTopic then answers with the missing
    // topic.
    if (!stream_->ok() || stream_->size() < headerSize) return;
    if (stream_->readBytes(signature.size()) != signature || stream_->read16() != formatVersion)
        return;
    uint32_t indexPos = stream_->read32();
    // Also turns away a file whose writer never reached finish(), since its index position is
    // still 0.
    if (indexPos < headerSize || indexPos >= stream_->size()) return;
    stream_->seek(indexPos);
    index_ = readObjectAs<HelpIndex>(*stream_);
}

HelpFile::HelpFile(std::string_view cp437Path)
    : HelpFile(std::make_unique<FileIStream>(cp437Path)) {}

HelpFile::~HelpFile() = default;

std::unique_ptr<HelpTopic> HelpFile::getTopic(uint16_t context) {
    std::optional<uint32_t> pos = index_ ? index_->position(context) : std::nullopt;
    if (!pos) return missingTopic();
    stream_->seek(*pos);
    std::unique_ptr<HelpTopic> topic = readObjectAs<HelpTopic>(*stream_);
    return topic ? std::move(topic) : missingTopic();
}

// ---- writing a file

HelpFileWriter::HelpFileWriter(OStream& out) : out_(out) {
    registerHelpTypes();
    out_.writeBytes(signature);
    out_.write16(formatVersion);
    out_.write32(0);  // the index position, known at finish()
}

void HelpFileWriter::addTopic(const HelpTopic& topic, const std::vector<uint16_t>& contexts) {
    uint32_t pos = out_.position();
    // emplace keeps an existing entry, so the first topic added for a context stays.
    for (uint16_t context : contexts) index_.positions.emplace(context, pos);
    out_.writeObject(&topic);
}

// Call it once, after the last addTopic. The index position is noted before the index is written,
// and the stream is left at its end rather than in the header.
void HelpFileWriter::finish() {
    uint32_t indexPos = out_.position();
    out_.writeObject(&index_);
    uint32_t end = out_.position();
    out_.seek(indexFieldOffset);
    out_.write32(indexPos);
    out_.seek(end);
}

}  // namespace pelto
