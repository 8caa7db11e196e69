/*
 * Turns help source text into topics with paragraphs and cross references, plus a list of error
 * messages. One Parser makes a single pass: parse tells directives from text, startTopic opens a
 * topic, and addLine converts a line and joins it to the open paragraph. A reference's offset is
 * first relative to its line, then to the paragraph in addLine, and finally to the topic in
 * endParagraph. Errors are collected while parsing goes on, so one run can report several. result
 * must follow parse, because references may lead to topics defined further down, and it moves the
 * output away.
 */
#include "help_source.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>

#include "platform/cp437.hpp"

namespace pelto {

namespace {

constexpr std::string_view topicDirective = ".topic";
constexpr int tabWidth = 8;

// A reference target, kept with its line until result can compare it with all the topics.
struct Reference {
    int line;
    uint16_t context;
};

// One source line converted: CP437 text and its cross references, offsets within the line.
struct ConvertedLine {
    std::string text;
    std::vector<HelpCrossRef> refs;
};

// The whole string must be a decimal number: "12x", "-1" and "" give nullopt. from_chars itself
// rejects what overflows unsigned; the extra limit stops 65536, which the cast would turn into 0.
std::optional<uint16_t> parseContext(std::string_view digits) {
    unsigned value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        value > UINT16_MAX)
        return std::nullopt;
    return static_cast<uint16_t>(value);
}

// Also removes the '\r' of CRLF line ends. A line of blanks becomes empty and so ends a wrapped
// paragraph.
std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

class Parser {
  public:
    explicit Parser(std::string_view fileName) : fileName_(fileName) {}

    void parse(std::string_view source);
    ParsedHelpSource result();

  private:
    void fail(int line, const std::string& message);
    void startTopic(std::string_view args);
    void addLine(std::string_view line, bool wrap);
    void endParagraph();
    void endTopic();
    std::optional<ConvertedLine> convert(std::string_view line);

    std::string fileName_;
    int lineNo_ = 0;
    ParsedHelpSource out_;
    std::map<uint16_t, int> definedAt_;  // context → line of its .topic
    std::vector<Reference> references_;
    // True only once a topic has been appended, so that text always finds out_.topics.back().
    bool inTopic_ = false;
    bool hasContent_ = false;  // a line of text arrived since .topic
    HelpParagraph paragraph_;
    bool paragraphOpen_ = false;
    std::vector<HelpCrossRef> paragraphRefs_;  // offsets relative to the paragraph
};

void Parser::fail(int line, const std::string& message) {
    out_.errors.push_back(fileName_ + ":" + std::to_string(line) + ": " + message);
}

void Parser::parse(std::string_view source) {
    if (source.starts_with("\xEF\xBB\xBF")) source.remove_prefix(3);  // an editor's byte order mark
    while (!source.empty()) {
        size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
        ++lineNo_;
        line = trimRight(line);
        // A space or the end of the line must follow the directive; ".topics" is ordinary text.
        if (line.starts_with(topicDirective) &&
            (line.size() == topicDirective.size() || line[topicDirective.size()] == ' '))
            startTopic(line.substr(topicDirective.size()));
        else if (inTopic_)
            addLine(line, !line.empty() && line[0] != ' ' && line[0] != '\t');
        else if (!line.empty())
            fail(lineNo_, "text before the first .topic");
    }
    endTopic();
}

ParsedHelpSource Parser::result() {
    for (const Reference& r : references_)
        if (!definedAt_.contains(r.context))
            fail(r.line, "unknown reference target " + std::to_string(r.context));
    // Checked only when nothing else failed, since a faulty .topic line may be the reason that
    // context 0 is missing.
    if (out_.errors.empty() && !definedAt_.contains(0))
        out_.errors.push_back(fileName_ + ": no topic for context 0, the overview");
    return std::move(out_);
}

void Parser::startTopic(std::string_view args) {
    // The old topic must be closed before a new one is appended, because endParagraph writes to
    // the last topic in the list.
    endTopic();
    size_t start = args.find_first_not_of(' ');
    args = start == std::string_view::npos ? std::string_view() : args.substr(start);
    std::string_view numbers = args.substr(0, args.find(' '));
    std::string_view title = args.substr(numbers.size());
    title.remove_prefix(std::min(title.find_first_not_of(' '), title.size()));

    // Appended even if the numbers prove bad, so that the text below has a topic and is still
    // checked.
    out_.topics.emplace_back();
    inTopic_ = true;
    hasContent_ = false;
    if (numbers.empty()) fail(lineNo_, "missing context number");
    while (!numbers.empty()) {
        std::string_view digits = numbers.substr(0, numbers.find(','));
        numbers.remove_prefix(std::min(digits.size() + 1, numbers.size()));
        std::optional<uint16_t> context = parseContext(digits);
        if (!context) {
            fail(lineNo_, "bad context number \"" + std::string(digits) + "\"");
        } else if (auto [it, added] = definedAt_.emplace(*context, lineNo_); !added) {
            fail(lineNo_, "duplicate context " + std::to_string(*context) + " (first at line " +
                              std::to_string(it->second) + ")");
        } else {
            out_.topics.back().contexts.push_back(*context);
        }
    }
    if (!title.empty()) {
        // These two calls leave an open unwrapped paragraph "Title\n". Resetting hasContent_ then
        // drops empty source lines that follow, so just one is shown.
        addLine(title, false);
        addLine("", false);
        hasContent_ = false;
    }
}

void Parser::addLine(std::string_view line, bool wrap) {
    if (line.empty() && !hasContent_) return;
    std::optional<ConvertedLine> converted = convert(line);
    if (!converted) return;
    hasContent_ = true;
    // An empty line has wrap false: it closes a wrapped paragraph and opens an unwrapped one,
    // which the next wrapped line closes in turn.
    if (paragraphOpen_ && paragraph_.wrap != wrap) endParagraph();
    if (!paragraphOpen_) {
        paragraph_ = {{}, wrap};
        paragraphOpen_ = true;
    } else {
        paragraph_.text += wrap ? ' ' : '\n';
    }
    // The separator is already in the text and counts. After a first line of 12 characters the
    // text is 13 long, so a reference at 4 in the second line moves to 17.
    for (HelpCrossRef ref : converted->refs) {
        ref.offset += static_cast<uint32_t>(paragraph_.text.size());
        paragraphRefs_.push_back(ref);
    }
    paragraph_.text += converted->text;
}

void Parser::endParagraph() {
    if (!paragraphOpen_) return;
    paragraphOpen_ = false;
    if (paragraph_.text.size() > UINT16_MAX) {
        fail(lineNo_, "paragraph longer than 65535 characters");
        return;
    }
    HelpTopic& topic = out_.topics.back().topic;
    // Topic offsets run through the paragraph texts with no separator between them: after
    // paragraphs of 12 and 30 characters, a reference at 4 becomes 46.
    uint32_t base = 0;
    for (const HelpParagraph& p : topic.paragraphs) base += static_cast<uint32_t>(p.text.size());
    for (HelpCrossRef ref : paragraphRefs_) {
        ref.offset += base;
        topic.crossRefs.push_back(ref);
    }
    paragraphRefs_.clear();
    topic.paragraphs.push_back(std::move(paragraph_));
}

void Parser::endTopic() {
    if (!inTopic_) return;
    // Empty lines at the end of a topic would only lengthen the scroll range.
    if (paragraphOpen_ && !paragraph_.wrap) {
        while (paragraph_.text.ends_with('\n')) paragraph_.text.pop_back();
        paragraphOpen_ = !paragraph_.text.empty();
    }
    endParagraph();
    inTopic_ = false;
}

// Gives nullopt once an error was recorded for the line. After a bad character the scan goes on to
// find more; a malformed reference ends it.
std::optional<ConvertedLine> Parser::convert(std::string_view line) {
    ConvertedLine out;
    bool good = true;
    size_t pos = 0;
    auto appendChar = [&](std::string_view from, size_t& at) {
        char32_t cp = cp437::decodeUtf8(from, at);
        if (cp == U'\t') {
            // Adds at least one space: after 3 characters a tab adds 5, after 8 it adds 8.
            do out.text += ' ';
            while (out.text.size() % tabWidth != 0);
            return;
        }
        int c = cp437::fromUnicode(cp);
        if (c < 0) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(cp));
            fail(lineNo_, std::string("character ") + code + " is not in code page 437");
            good = false;
            return;
        }
        out.text += static_cast<char>(c);
    };
    while (pos < line.size()) {
        if (line[pos] != '{') {
            appendChar(line, pos);
            continue;
        }
        size_t close = line.find('}', pos);
        std::string_view inner = close == std::string_view::npos
                                     ? std::string_view()
                                     : line.substr(pos + 1, close - pos - 1);
        // The last colon separates the number, so {Note: keys:5} shows "Note: keys" and leads to
        // 5.
        size_t colon = inner.rfind(':');
        std::optional<uint16_t> context =
            colon == std::string_view::npos ? std::nullopt : parseContext(inner.substr(colon + 1));
        if (!context || colon == 0) {
            fail(lineNo_, "cross reference must read {Text:number}");
            return std::nullopt;
        }
        HelpCrossRef ref;
        ref.offset = static_cast<uint32_t>(out.text.size());
        std::string_view shown = inner.substr(0, colon);
        // Going through appendChar makes the length count CP437 characters, not UTF-8 bytes.
        for (size_t at = 0; at < shown.size();) appendChar(shown, at);
        ref.length = static_cast<uint16_t>(out.text.size() - ref.offset);
        ref.context = *context;
        out.refs.push_back(ref);
        references_.push_back({lineNo_, *context});
        pos = close + 1;
    }
    if (!good) return std::nullopt;
    return out;
}

}  // namespace

ParsedHelpSource parseHelpSource(std::string_view source, std::string_view fileName) {
    Parser parser(fileName);
    parser.parse(source);
    return parser.result();
}

}  // namespace pelto
