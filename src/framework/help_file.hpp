#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/streamable.hpp"

// The help file: a header, the topics as stream objects, then the index object that maps each
// help context to the position of its topic. All text is CP437.
namespace pelto {

class IStream;
class OStream;

struct HelpParagraph {
    std::string text;
    // A wrapped paragraph flows to the viewer's width; any other keeps its lines, which are
    // separated by '\n'.
    bool wrap = true;
};

struct HelpCrossRef {
    uint32_t offset = 0;  // into the topic text: the paragraphs' texts one after the other
    uint16_t length = 0;
    uint16_t context = 0;  // the topic it leads to
};

// Where a cross reference lands on screen; length is cut at the end of its line.
struct HelpRefPlace {
    int line = 0;
    int column = 0;
    int length = 0;
};

// A topic laid out for one width: the lines to show and where each cross reference is.
struct HelpLayout {
    std::vector<std::string> lines;
    std::vector<HelpRefPlace> crossRefs;  // in the order of the topic's crossRefs
};

class HelpTopic : public Streamable {
  public:
    static constexpr uint16_t streamTypeId = 10000;

    std::vector<HelpParagraph> paragraphs;
    std::vector<HelpCrossRef> crossRefs;

    uint16_t typeId() const override { return streamTypeId; }
    void write(OStream& out) const override;
    // Null when the stored references point outside the text.
    static std::unique_ptr<Streamable> read(IStream& in);

    // Wrapped paragraphs break at spaces (never inside a cross reference, unless one is wider
    // than the width); every paragraph takes at least one line. A width below 1 counts as 1.
    HelpLayout layout(int width) const;
};

class HelpIndex : public Streamable {
  public:
    static constexpr uint16_t streamTypeId = 10001;

    std::map<uint16_t, uint32_t> positions;  // context → stream position of its topic

    uint16_t typeId() const override { return streamTypeId; }
    void write(OStream& out) const override;
    static std::unique_ptr<Streamable> read(IStream& in);

    std::optional<uint32_t> position(uint16_t context) const;
};

// Registers the topic and index types; harmless when they are registered already.
void registerHelpTypes();

// The text shown for a context that has no topic.
constexpr std::string_view noHelpText = "No help available in this context.";

// Reads topics from a help file. A damaged file never ends the program: its stream's errors are
// kept to itself and the file counts as not valid, or a damaged topic as missing.
class HelpFile {
  public:
    explicit HelpFile(std::unique_ptr<IStream> stream);
    // Opens the file named in CP437.
    explicit HelpFile(std::string_view cp437Path);
    ~HelpFile();

    // The file could be opened and its header and index read.
    bool isValid() const { return index_ != nullptr; }
    // The topic of the context, or one that says noHelpText.
    std::unique_ptr<HelpTopic> getTopic(uint16_t context);

  private:
    std::unique_ptr<IStream> stream_;
    std::unique_ptr<HelpIndex> index_;
};

// Writes a help file: the header at construction, each topic as it is added, the index by
// finish(). The stream's status tells whether it worked.
class HelpFileWriter {
  public:
    explicit HelpFileWriter(OStream& out);
    // A context added before keeps its first topic.
    void addTopic(const HelpTopic& topic, const std::vector<uint16_t>& contexts);
    void finish();

  private:
    OStream& out_;
    HelpIndex index_;
};

}  // namespace pelto
