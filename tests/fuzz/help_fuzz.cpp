// The help file: any bytes give a valid file or none, every topic lays out inside its lines at
// any width, and a topic read writes into a help file that reads it back the same.
#include "framework/help_file.hpp"
#include "framework/object_stream.hpp"
#include "fuzz/fuzz_check.hpp"

using namespace pelto;

namespace {

// Contexts tried: the low numbers a help file uses, and the highest.
constexpr uint16_t contextsTried = 64;

// A failed check aborts the process, so each later step may rely on the ones before it: once a
// reference's line number has passed, it can index layout.lines.
void checkLayout(const HelpTopic& topic, int width) {
    HelpLayout layout = topic.layout(width);
    fuzz::check(!layout.lines.empty(), "a topic has a line");
    fuzz::check(layout.crossRefs.size() == topic.crossRefs.size(), "every reference is placed");
    for (const HelpRefPlace& place : layout.crossRefs) {
        fuzz::check(place.line >= 0 && static_cast<size_t>(place.line) < layout.lines.size(),
                    "a reference on a line");
        const std::string& line = layout.lines[static_cast<size_t>(place.line)];
        // An end equal to the line's size is allowed: column 3 with length 4 fits a line of 7
        // characters, column 4 with that length does not.
        fuzz::check(place.column >= 0 && place.length >= 0 &&
                        static_cast<size_t>(place.column + place.length) <= line.size(),
                    "a reference inside its line");
    }
}

// The sizes are compared first, so that the loops can index b by the counts of a.
bool sameTopic(const HelpTopic& a, const HelpTopic& b) {
    if (a.paragraphs.size() != b.paragraphs.size() || a.crossRefs.size() != b.crossRefs.size())
        return false;
    for (size_t i = 0; i < a.paragraphs.size(); ++i)
        if (a.paragraphs[i].text != b.paragraphs[i].text ||
            a.paragraphs[i].wrap != b.paragraphs[i].wrap)
            return false;
    for (size_t i = 0; i < a.crossRefs.size(); ++i)
        if (a.crossRefs[i].offset != b.crossRefs[i].offset ||
            a.crossRefs[i].length != b.crossRefs[i].length ||
            a.crossRefs[i].context != b.crossRefs[i].context)
            return false;
    return true;
}

void checkRewritten(const HelpTopic& topic, uint16_t context) {
    MemoryOStream out;
    HelpFileWriter writer(out);
    writer.addTopic(topic, {context});
    // The bytes are taken from out only after finish(), when the writer has completed the file.
    writer.finish();
    fuzz::check(out.ok(), "writing a help file");
    HelpFile again(std::make_unique<MemoryIStream>(out.bytes()));
    fuzz::check(again.isValid(), "a written help file is valid");
    fuzz::check(sameTopic(*again.getTopic(context), topic), "a written topic reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HelpFile file(std::make_unique<MemoryIStream>(std::string(fuzz::bytesOf(data, size))));
    if (!file.isValid()) return 0;
    for (uint32_t c = 0; c <= contextsTried; ++c) {
        auto context = static_cast<uint16_t>(c == contextsTried ? 0xFFFF : c);
        std::unique_ptr<HelpTopic> topic = file.getTopic(context);
        fuzz::check(topic != nullptr, "a topic for every context");
        for (int width : {0, 1, 7, 78}) checkLayout(*topic, width);
        // A topic that opens with noHelpText is laid out but not written back. The empty() test
        // must come first, because paragraphs[0] exists only when it fails; a topic without
        // paragraphs is written back too.
        if (topic->paragraphs.empty() || topic->paragraphs[0].text != noHelpText)
            checkRewritten(*topic, context);
    }
    return 0;
}
