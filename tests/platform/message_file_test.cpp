#include "platform/message_file.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/file_io.hpp"
#include "support/file_contents.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

using test::readFile;

// Replaces whatever the path held. The unnamed stream dies at the end of the statement, which
// flushes and closes the file before a test opens it for reading.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sets the locale the program finds in the environment while it lives.
class ScopedLocale {
  public:
    // The old value is copied into a string first, because setenv may invalidate the pointer
    // getenv returned.
    explicit ScopedLocale(const char* name) {
        if (const char* old = std::getenv("LC_ALL")) previous_ = old;
        setenv("LC_ALL", name, 1);
    }
    ~ScopedLocale() { setenv("LC_ALL", previous_.c_str(), 1); }

  private:
    // Stands in when LC_ALL was not set; the destructor then leaves "C" behind instead of
    // unsetting the variable.
    std::string previous_ = "C";
};

// With lfLineEnds false the text keeps the file's line ends byte for byte; with it true each LF of
// the file is a CR LF in the text and turns back into LF on writing. A file gets false when it
// holds a CR LF pair, or lone CRs and no LF at all.
constexpr MessageForm cp437Bytes{.lfLineEnds = false, .utf8 = false};
constexpr MessageForm cp437Lf{.lfLineEnds = true, .utf8 = false};
constexpr MessageForm utf8Lf{.lfLineEnds = true, .utf8 = true};
constexpr MessageForm utf8Crlf{.lfLineEnds = false, .utf8 = true};

// One row: the bytes on disk and what reading them must give. Writing the result back must give
// the same bytes again.
struct FileCase {
    const char* what;
    std::string file;
    std::string text;  // CP437
    // Positions count bytes of the text, not of the file, and the text holds the placeholder 0xFE
    // there. In the first row the euro sign starts at file byte 10 but stands at text position 9:
    // two umlauts shrink by one byte each and the LF grows by one.
    std::vector<ForeignChar> foreign;
    MessageForm form;
};

const std::vector<FileCase> fileCases = {
    {"UTF-8 with LF",
     "Gr\xC3\xBC\xC3\x9F"
     "e\n5 \xE2\x82\xAC\n",
     "Gr\x81\xE1"
     "e\r\n5 \xFE\r\n",
     {{9, U'€'}},
     utf8Lf},
    {"UTF-8 with CR LF", "\xC3\xA4\r\n", "\x84\r\n", {}, utf8Crlf},
    {"CP437 with CR LF", "a\x84\r\nb", "a\x84\r\nb", {}, cp437Bytes},
    {"mixed line ends", "a\r\nb\nc", "a\r\nb\nc", {}, cp437Bytes},
    {"lone CRs only", "a\rb\r", "a\rb\r", {}, cp437Bytes},
    {"LF with a lone CR", "a\rb\nc", "a\rb\r\nc", {}, cp437Lf},
    {"no line end", "abc", "abc", {}, cp437Lf},
    {"empty", "", "", {}, cp437Lf},
    {"ISO-8859-1 umlauts",
     "Gr\xFC\xDF"
     "e\n",
     "Gr\x81\xE1"
     "e\r\n",
     {},
     {.lfLineEnds = true, .eightBit = EightBitSet::latin1}},
    {"overlong two bytes", "\xC0\xAF\n", "\xC0\xAF\r\n", {}, cp437Lf},
    {"overlong three bytes", "\xE0\x80\xAF", "\xE0\x80\xAF", {}, cp437Lf},
    {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80", {}, cp437Lf},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80", {}, cp437Lf},
    {"sequence cut at the end", "ok \xE2\x82", "ok \xE2\x82", {}, cp437Lf},
    {"byte-order mark",
     "\xEF\xBB\xBFHallo\n",
     "Hallo\r\n",
     {},
     {.lfLineEnds = true, .utf8 = true, .byteOrderMark = true}},
    {"NUL bytes", std::string("a\0b\n\xC3\xA4", 6), std::string("a\0b\r\n\x84", 6), {}, utf8Lf},
    {"emoji and CJK",
     "\xF0\x9F\x98\x8A\xE4\xB8\xAD",
     "\xFE\xFE",
     {{0, 0x1F60A}, {1, 0x4E2D}},
     utf8Lf},
    // "■" is the placeholder's own byte; beta only looks like the sharp s.
    {"real block and beta", "\xE2\x96\xA0 \xCE\xB2\n", "\xFE \xFE\r\n", {{2, U'β'}}, utf8Lf},
    {"control glyphs stay foreign", "\xE2\x98\xBA\x01", "\xFE\x01", {{0, U'☺'}}, utf8Lf},
};

// A growing block for loadMessage, as the editor's store is.
class VectorStore : public MessageStore {
  public:
    uint8_t* resize(size_t n) override {
        bytes_.resize(n);
        return bytes_.data();
    }
    size_t size() const override { return bytes_.size(); }

  private:
    std::vector<uint8_t> bytes_;
};

struct MessageFileTest : ::testing::Test {
    test::TempDirectory dir;
    // Must stay below dir: members are initialized in order of declaration, and this one calls
    // dir.
    std::string path = dir.dir() + "m.txt";

    // The count of line ends the reader hands over with the text of the file at path, which
    // spares the editor a pass over it; -1 when not given.
    int32_t lineEndsHandedOver() {
        VectorStore store;
        LoadedMessage loaded;
        EXPECT_EQ(loadMessage(path, store, loaded), MessageReadStatus::ok);
        return loaded.lineEnds;
    }
    // When given, they are the text's CR bytes.
    void expectLineEndsHandedOver(const std::string& text) {
        const int32_t lineEnds = lineEndsHandedOver();
        if (lineEnds >= 0) {
            EXPECT_EQ(lineEnds, std::count(text.begin(), text.end(), '\r'));
        }
    }

    MessageText read(const std::string& bytes) {
        writeFile(path, bytes);
        MessageText message;
        EXPECT_EQ(readMessageFile(path, message), MessageReadStatus::ok);
        return message;
    }
    std::string written(const MessageText& message) {
        EXPECT_EQ(writeMessageFile(path, message.text, message.foreign, message.form),
                  MessageWriteStatus::ok);
        return readFile(path);
    }
    // The file reads as the case says and is written back byte for byte.
    void expectReadAndWritten(const FileCase& c) {
        SCOPED_TRACE(c.what);
        const MessageText message = read(c.file);
        EXPECT_EQ(message.text, c.text);
        EXPECT_EQ(message.foreign, c.foreign);
        EXPECT_EQ(message.form, c.form);
        if (!c.file.empty()) expectLineEndsHandedOver(c.text);
        EXPECT_EQ(written(message), c.file);
    }
};

TEST_F(MessageFileTest, FormTextAndForeignCharactersAndTheWayBack) {
    for (const FileCase& c : fileCases) expectReadAndWritten(c);
}

// Read as UTF-8 with LF, a text comes with its line ends counted: each LF and each lone CR.
TEST_F(MessageFileTest, LineEndsOfUtf8WithLfAreCountedWhileReading) {
    writeFile(path, "a\rb\n\xC3\xA4\n\r");
    EXPECT_EQ(lineEndsHandedOver(), 4);
}

TEST_F(MessageFileTest, PureAsciiAndNewFilesFollowTheLocale) {
    {
        // The inner block ends the UTF-8 locale before the checks below it, which rely on the
        // surrounding environment again.
        ScopedLocale utf8("C.UTF-8");
        // ASCII bytes are the same in CP437 and UTF-8, so the locale settles the encoding while
        // the bytes still settle the line ends.
        EXPECT_EQ(read("plain\n").form, utf8Lf);
        EXPECT_EQ(read("plain\r\n").form, utf8Crlf);
        EXPECT_EQ(newMessageForm(), utf8Lf);
    }
    EXPECT_EQ(read("plain\n").form, cp437Lf);
    EXPECT_EQ(newMessageForm(), cp437Lf);
    // A locale that is not installed still names its codeset.
    ScopedLocale missing("xx_YY.utf8");
    // The answer has to come from the locale's name, and "utf8" without a hyphen counts as well.
    EXPECT_TRUE(localeIsUtf8());
}

// Adds a line n times to a case's file and text.
void addLines(FileCase& c, int n, const char* fileLine, const char* textLine) {
    for (int k = 0; k < n; ++k) {
        c.file += fileLine;
        c.text += textLine;
    }
}

// A file that is not clean UTF-8: its German letters decide between CP437 and the 8-bit sets, a
// few broken bytes in UTF-8 keep it UTF-8; each comes back byte for byte.
TEST_F(MessageFileTest, EightBitSetsAndBrokenUtf8AreFoundFromTheirBytes) {
    constexpr MessageForm latin1{.lfLineEnds = true, .eightBit = EightBitSet::latin1};
    const FileCase cases[] = {
        {"ISO-8859-1",
         "Gr\xFC\xDF"
         "e\n",
         "Gr\x81\xE1"
         "e\r\n",
         {},
         latin1},
        {"CP437",
         "Gr\x81\xE1"
         "e\n",
         "Gr\x81\xE1"
         "e\r\n",
         {},
         cp437Lf},
        {"Windows-1252 quotes",
         "\x84sch\xF6n\x93\n",
         "\xFEsch\x94n\xFE\r\n",
         {{0, U'„'}, {6, U'“'}},
         {.lfLineEnds = true, .eightBit = EightBitSet::windows1252}},
        {"ISO-8859-15 euro",
         "5 \xA4 f\xFCr\n",
         "5 \xFE f\x81r\r\n",
         {{2, U'€'}},
         {.lfLineEnds = true, .eightBit = EightBitSet::latin9}},
        // Box lines (C4, "Ä" in the 8-bit sets) vouch for nothing.
        {"CP437 box line",
         "\xC4\xC4\xC4\xC4 Gr\x81\xE1"
         "e\r\n",
         "\xC4\xC4\xC4\xC4 Gr\x81\xE1"
         "e\r\n",
         {},
         cp437Bytes},
        // A few Windows umlauts in a CP437 text are the conversion's job.
        {"CP437 with a Windows umlaut",
         "K\x94ln, M\x81nchen, B\xE4r\n",
         "K\x94ln, M\x81nchen, B\xE4r\r\n",
         {},
         cp437Lf},
        {"ISO-8859-1 control byte",
         "Gr\xFC\xDF"
         "e\x81\n",
         "Gr\x81\xE1"
         "e\xFE\r\n",
         {{5, 0xDC81}},
         latin1},
        {"UTF-8 with a stray byte",
         "Gr\xC3\xBC\xC3\x9F"
         "e \xFF\n",
         "Gr\x81\xE1"
         "e \xFE\r\n",
         {{6, 0xDCFF}},
         utf8Lf},
        {"the highest code points beside a stray byte",
         "\xF4\x8F\xBF\xBF \xF4\x8F\xBF\xBF \xFF\n",
         "\xFE \xFE \xFE\r\n",
         {{0, 0x10FFFF}, {2, 0x10FFFF}, {4, 0xDCFF}},
         utf8Lf},
        {"UTF-8 with a cut sequence",
         "\xE2\x82 \xC3\xA4\xC3\xB6\xC3\xBC\n",
         "\xFE\xFE \x84\x94\x81\r\n",
         {{0, 0xDCE2}, {1, 0xDC82}},
         utf8Lf},
        {"broken UTF-8 with a byte-order mark",
         "\xEF\xBB\xBF\xC3\xA4\xFF\r\n",
         "\x84\xFE\r\n",
         {{1, 0xDCFF}},
         {.lfLineEnds = false, .utf8 = true, .byteOrderMark = true}},
    };
    for (const FileCase& c : cases) expectReadAndWritten(c);
    // Quotes on every line of a longer file: their positions counted across blocks and LFs.
    FileCase lines{"Windows-1252 lines",
                   "",
                   "",
                   {},
                   {.lfLineEnds = true, .eightBit = EightBitSet::windows1252}};
    for (int32_t line = 0; line < 12; ++line) {
        addLines(lines, 1,
                 "\x84Gr\xFC\xDF"
                 "e\x93\n",
                 "\xFEGr\x81\xE1"
                 "e\xFE\r\n");
        lines.foreign.push_back({9 * line, U'„'});
        lines.foreign.push_back({9 * line + 6, U'“'});
    }
    expectReadAndWritten(lines);
    // A euro sign between blocks of letters CP437 has, which go 64 bytes at a time, read and
    // (with CR LF, where the text is its file's bytes mapped) written.
    for (const bool lf : {true, false}) {
        const std::string end = lf ? "\n" : "\r\n";
        FileCase euro{lf ? "ISO-8859-15 blocks" : "ISO-8859-15 blocks with CR LF",
                      "",
                      "",
                      {{142, U'€'}},
                      {.lfLineEnds = lf, .eightBit = EightBitSet::latin9}};
        addLines(euro, 20,
                 ("Gr\xFC\xDF"
                  "e" +
                  end)
                     .c_str(),
                 "Gr\x81\xE1"
                 "e\r\n");
        euro.file += "5 \xA4" + end;
        euro.text += "5 \xFE\r\n";
        addLines(euro, 20,
                 ("Gr\xFC\xDF"
                  "e" +
                  end)
                     .c_str(),
                 "Gr\x81\xE1"
                 "e\r\n");
        expectReadAndWritten(euro);
    }
    // Blocks of 64 with lone CRs beside the CR LFs: only a CR before an LF is a line end.
    FileCase loneCRs{"ISO-8859-1 blocks with lone CRs", "", "", {}, latin1};
    addLines(loneCRs, 30,
             "Gr\xFC\xDF"
             "e\r \n",
             "Gr\x81\xE1"
             "e\r \r\n");
    expectReadAndWritten(loneCRs);
}

TEST_F(MessageFileTest, AShortOrUndecidedTextFollowsTheLocalesEightBitSet) {
    constexpr MessageForm latin1{.lfLineEnds = true, .eightBit = EightBitSet::latin1};
    EXPECT_EQ(read("\xFC\n").form, cp437Lf);
    ScopedLocale latin("de_DE.ISO-8859-1");
    EXPECT_EQ(localeEightBitSet(), EightBitSet::latin1);
    EXPECT_EQ(read("\xFC\n").form, latin1);
    EXPECT_EQ(read("plain\n").form, latin1);
    EXPECT_EQ(read("plain\r\n").form, (MessageForm{.eightBit = EightBitSet::latin1}));
    EXPECT_EQ(newMessageForm(), latin1);
    // Clear letters win over the locale; two German letters vouch for each other.
    EXPECT_EQ(read("Gr\x81\xE1"
                   "e\n")
                  .form,
              cp437Lf);
    EXPECT_EQ(read(" \x81\xE1 \n").form, cp437Lf);
    ScopedLocale euro("de_DE@euro");
    EXPECT_EQ(localeEightBitSet(), EightBitSet::latin9);
}

TEST_F(MessageFileTest, TextWrittenInAnEightBitSet) {
    // Typed CP437 bytes and characters CP437 lacks, as the set writes them; what the set lacks
    // as its plain stand-in, an unread byte as itself.
    const std::string text = "\x81\xE1\xFE\xFE\xFE\xC4\r\n";
    const std::vector<ForeignChar> foreign = {{2, U'€'}, {3, U'„'}, {4, 0xDC81}};
    const struct {
        EightBitSet set;
        std::string file;
    } cases[] = {
        {EightBitSet::latin1, "\xFC\xDF??\x81-\n"},
        {EightBitSet::latin9, "\xFC\xDF\xA4?\x81-\n"},
        {EightBitSet::windows1252, "\xFC\xDF\x80\x84\x81-\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(eightBitSetName(c.set));
        const MessageForm form{.lfLineEnds = true, .eightBit = c.set};
        ASSERT_EQ(writeMessageFile(path, text, foreign, form), MessageWriteStatus::ok);
        EXPECT_EQ(readFile(path), c.file);
    }
}

TEST_F(MessageFileTest, MissingAndUnreadableFiles) {
    MessageText message;
    EXPECT_EQ(readMessageFile(dir.dir() + "neu.txt", message), MessageReadStatus::missing);
    EXPECT_EQ(message.text, "");
    // A missing file is no plain failure: the message comes back empty with the form a new file
    // would get, here that of a locale without UTF-8.
    EXPECT_EQ(message.form, cp437Lf);
    // A directory exists but has no bytes to read, so it must be told apart from a missing file.
    // The same message object is passed again and has to end up empty here too.
    dir.subdir("ordner");
    EXPECT_EQ(readMessageFile(dir.dir() + "ordner", message), MessageReadStatus::readError);
    EXPECT_EQ(message.text, "");
}

// The file is read in blocks: a sequence or a CR LF split between two of them counts whole.
TEST_F(MessageFileTest, SequencesAndLineEndsAcrossReadBlocks) {
    // Puts C3 at offset 32767 and A4 at 32768, so the pair straddles a block boundary for any
    // power-of-two block size up to 32768.
    const std::string filler(32767, 'a');
    MessageText umlaut = read(filler + "\xC3\xA4\n");
    EXPECT_EQ(umlaut.form, utf8Lf);
    EXPECT_EQ(umlaut.text, filler + "\x84\r\n");
    // The last LF makes a missed pair visible: a CR and an LF counted separately would give
    // cp437Lf, as in the row "LF with a lone CR".
    MessageText crlf = read(filler + "\r\nb\n");
    EXPECT_EQ(crlf.form, cp437Bytes);
    EXPECT_EQ(written(crlf), filler + "\r\nb\n");
}

// Line ends are found in steps of several bytes: a CR LF pair or a lone CR at every position of
// a few steps, and across them, decides the form as it does alone.
TEST_F(MessageFileTest, ALineEndAtEveryPositionOfAStep) {
    constexpr size_t size = 200;
    for (size_t at = 0; at + 3 <= size; ++at) {
        SCOPED_TRACE(at);
        const std::string head(at, 'a');
        const std::string tail(size - at - 3, 'b');
        const std::string mixed = head + "\r\n" + tail + "\n";
        expectReadAndWritten({"mixed line ends", mixed, mixed, {}, cp437Bytes});
        expectReadAndWritten({"LF with a lone CR",
                              head + "\rc" + tail + "\n",
                              head + "\rc" + tail + "\r\n",
                              {},
                              cp437Lf});
    }
}

// UTF-8 is checked in blocks of sixteen or sixty-four bytes: every valid and invalid form at every
// position of a block, the file given in pieces of several sizes, decides as it does byte by byte.
TEST(MessageFormScannerTest, SequencesAtEveryPositionOfABlock) {
    struct Sequence {
        const char* what;
        std::string bytes;
        bool valid;
    };
    const std::vector<Sequence> sequences = {
        {"two bytes", "\xC3\xA4", true},
        {"three bytes", "\xE2\x82\xAC", true},
        {"four bytes", "\xF0\x9F\x98\x8A", true},
        {"highest code point", "\xF4\x8F\xBF\xBF", true},
        {"lowest three-byte form", "\xE0\xA0\x80", true},
        {"stray continuation byte", "\x80", false},
        {"continuation byte too many", "\xC3\xA4\xA4", false},
        {"lead without continuation", "\xC3z", false},
        {"three-byte sequence cut", "\xE2\x82z", false},
        {"overlong two bytes", "\xC1\xBF", false},
        {"overlong three bytes", "\xE0\x9F\xBF", false},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
        {"byte FF", "\xFF", false},
    };
    for (const Sequence& s : sequences) {
        for (size_t at = 0; at <= 70; ++at) {
            // "x" * at, the sequence, then the file's end, more text and a LF, or a whole block
            // of ASCII, in which a sequence left open must fail too.
            for (const std::string& after :
                 {std::string(), std::string("yz\n"), "yz\n" + std::string(80, 'w')}) {
                const std::string file = std::string(at, 'x') + s.bytes + after;
                const MessageForm expected = s.valid ? utf8Lf : cp437Lf;
                const int64_t characters = s.valid ? 1 : static_cast<int64_t>(s.bytes.size());
                const int64_t length = static_cast<int64_t>(at) + characters +
                                       static_cast<int64_t>(after.size()) + (after.empty() ? 0 : 1);
                for (const bool blocks : {false, true}) {
                    for (const size_t piece : {size_t{1}, size_t{5}, size_t{16}, file.size()}) {
                        SCOPED_TRACE(::testing::Message()
                                     << s.what << " at " << at << " before " << after.size()
                                     << " bytes" << (blocks ? " in blocks" : " bytewise")
                                     << " in pieces of " << piece);
                        MessageFormScanner scanner(blocks);
                        const auto* bytes = reinterpret_cast<const uint8_t*>(file.data());
                        for (size_t done = 0; done < file.size(); done += piece)
                            scanner.scan(bytes + done, std::min(piece, file.size() - done));
                        const MessageForm form = scanner.form(false);
                        ASSERT_EQ(form, expected);
                        ASSERT_EQ(scanner.textLength(form), length);
                    }
                }
            }
        }
    }
}

// A CR LF pair makes the file keep its line ends, also where the pair spans two blocks; a lone CR
// at a block's end does not.
TEST(MessageFormScannerTest, LineEndsAtEveryPositionOfABlock) {
    // Runs past four blocks of sixteen bytes, so the pair is also met well behind the first block.
    for (size_t at = 0; at <= 70; ++at) {
        for (const bool blocks : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "at " << at << (blocks ? " in blocks" : " bytewise"));
            const std::string filler(at, 'x');
            // Added lengths: "\r\nb\n" keeps its 4 bytes; "\rb\n" has 3 and its LF gains a CR,
            // giving 4; "\n\r" grows from 2 to 3; a lone "\r" stays 1.
            for (const auto& [file, form, length] :
                 {std::tuple{filler + "\r\nb\n", cp437Bytes, at + 4},
                  std::tuple{filler + "\rb\n", cp437Lf, at + 4},
                  std::tuple{filler + "\n\r", cp437Lf, at + 3},
                  std::tuple{filler + "\r", cp437Bytes, at + 1}}) {
                MessageFormScanner scanner(blocks);
                scanner.scan(reinterpret_cast<const uint8_t*>(file.data()), file.size());
                EXPECT_EQ(scanner.form(false), form) << file;
                EXPECT_EQ(scanner.textLength(form), static_cast<int64_t>(length)) << file;
            }
        }
    }
}

// Reading and writing go sixteen bytes at a time: a character or line end at every position of a
// block, next to another one, reads as its CP437 text and writes back as the same bytes.
TEST_F(MessageFileTest, CharactersAndLineEndsAtEveryPositionOfABlock) {
    struct Piece {
        std::string file;
        std::string text;  // CP437
        char32_t foreign;  // 0: none
    };
    // The third piece is the character whose CP437 byte is the placeholder itself: it reads as
    // 0xFE like the euro sign but must not be listed as foreign.
    const std::vector<Piece> pieces = {
        {"\xC3\xA4", "\x84", 0},
        {"\xE2\x94\x80", "\xC4", 0},
        {"\xE2\x96\xA0", "\xFE", 0},
        {"\xE2\x82\xAC", "\xFE", U'€'},
        {"\xF0\x9F\x98\x8A", "\xFE", 0x1F60A},
        {"\n", "\r\n", 0},
    };
    for (const Piece& first : pieces) {
        for (const Piece& second : pieces) {
            // Visits 0 to 12, then 17, 22 and 27, then 32 to 40: dense around the block edges and
            // sparse between them to keep the number of pairs down.
            for (size_t at = 0; at <= 40; at += (at < 12 || at > 30 ? 1 : 5)) {
                const std::string lead(at, 'x');
                // The closing ü makes the file UTF-8 whatever the pieces are; two bare LFs alone
                // would leave the choice to the locale.
                const std::string file = lead + first.file + second.file + "y\xC3\xBC";
                const std::string text = lead + first.text + second.text + "y\x81";
                std::vector<ForeignChar> foreign;
                if (first.foreign != 0)
                    foreign.push_back({static_cast<int32_t>(at), first.foreign});
                // The first piece's length in the text counts, not in the file: with at = 5, an LF
                // before the euro sign takes two bytes there and puts it at 7. Pushing the first
                // piece before the second keeps the list in ascending order.
                if (second.foreign != 0)
                    foreign.push_back(
                        {static_cast<int32_t>(at + first.text.size()), second.foreign});
                SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(file));
                const MessageText message = read(file);
                ASSERT_EQ(message.form, utf8Lf);
                ASSERT_EQ(message.text, text);
                ASSERT_EQ(message.foreign, foreign);
                ASSERT_EQ(written(message), file);
            }
        }
    }
}

std::string repeated(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// Files of many read blocks: read from the end on the guess that they are UTF-8 with LF, which
// a CR LF pair or an invalid byte near their start proves wrong only late.
TEST_F(MessageFileTest, LargeFilesReadBlockByBlock) {
    const std::string block(messageReadBlock, 'a');
    const std::string lines = repeated(
        "Gr\xC3\xBC\xC3\x9F"
        "e\n",
        20000);
    const std::string lineText = repeated(
        "Gr\x81\xE1"
        "e\r\n",
        20000);
    // A UTF-8 file with a broken byte stays UTF-8, the byte kept as it was.
    std::vector<FileCase> cases = {
        {"invalid byte at the start",
         "\xFC\n" + lines,
         "\xFE\r\n" + lineText,
         {{0, 0xDCFC}},
         utf8Lf},
        {"CR LF pair at the start",
         "a\r\n" + lines,
         "a\r\n" + repeated("Gr\x81\xE1"
                            "e\n",
                            20000),
         {},
         utf8Crlf},
        {"sequence cut at the end",
         lines + "\xE2\x82",
         lineText + "\xFE\xFE",
         {{140000, 0xDCE2}, {140001, 0xDC82}},
         utf8Lf},
        {"byte-order mark",
         "\xEF\xBB\xBF" + lines,
         lineText,
         {},
         {.lfLineEnds = true, .utf8 = true, .byteOrderMark = true}},
        {"UTF-8", lines + "\xC3\xA4", lineText + "\x84", {}, utf8Lf},
        // The text outgrows the file, more so than its end promises.
        {"ASCII with LF",
         repeated("\n", 100000) + block,
         repeated("\r\n", 100000) + block,
         {},
         cp437Lf},
    };
    // A sequence across the boundary of two read blocks, the file ending there or going on.
    for (size_t cut = 0; cut <= 4; ++cut) {
        const std::string head(messageReadBlock - cut, 'a');
        for (const std::string& rest : {std::string(), std::string("\nb")}) {
            const std::string restText = rest.empty() ? "" : "\r\nb";
            cases.push_back({"emoji across blocks",
                             head + "\xF0\x9F\x98\x8A" + rest,
                             head + "\xFE" + restText,
                             {{static_cast<int32_t>(head.size()), 0x1F60A}},
                             utf8Lf});
            cases.push_back({"euro across blocks",
                             head + "\xE2\x82\xAC" + rest,
                             head + "\xFE" + restText,
                             {{static_cast<int32_t>(head.size()), U'€'}},
                             utf8Lf});
        }
    }
    for (const FileCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.what << ", " << c.file.size() << " bytes");
        const MessageText message = read(c.file);
        EXPECT_EQ(message.form, c.form);
        EXPECT_TRUE(message.text == c.text);
        EXPECT_EQ(message.foreign, c.foreign);
        expectLineEndsHandedOver(c.text);
        EXPECT_TRUE(written(message) == c.file);
    }
}

// The editor writes the two halves of its gap buffer as two parts.
TEST_F(MessageFileTest, PartsSplitInsideALineEndOrBeforeAForeignCharacter) {
    const std::string text = "a\r\nb\xFE\xFE";
    // Of the two 0xFE bytes, at 4 and 5, just the second stands for a euro sign; the first is a
    // real block character.
    const std::vector<ForeignChar> foreign = {{5, U'€'}};
    // Split 2 parts the CR from its LF, which must still come out as one LF. Split 5 starts the
    // second part at the foreign character, whose position counts from the start of the whole
    // text. Splits 0 and 6 pass an empty part.
    for (size_t split = 0; split <= text.size(); ++split) {
        SCOPED_TRACE(split);
        FileWriter out;
        ASSERT_EQ(out.open(path), FileStatus::ok);
        MessageWriter writer(out, utf8Lf, foreign);
        const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
        ASSERT_TRUE(writer.write(bytes, split));
        ASSERT_TRUE(writer.write(bytes + split, text.size() - split));
        // finish comes before commit, and a failed finish skips the commit.
        ASSERT_TRUE(writer.finish() && out.commit());
        EXPECT_EQ(readFile(path), "a\nb\xE2\x96\xA0\xE2\x82\xAC");
    }
}

// Random UTF-8 texts with LF line ends, every other one German mail: each character one CP437 byte,
// each LF a CR LF, the characters CP437 lacks beside the text in order, and the file back byte for
// byte.
TEST_F(MessageFileTest, RandomUtf8TextsRoundTrip) {
    const std::vector<std::string> inCp437 = {"a",
                                              " ",
                                              "\n",
                                              "\xC3\xA4",
                                              "\xC3\x9F",
                                              "\xE2\x94\x80",
                                              "\xE2\x96\xA0",
                                              "\t",
                                              std::string(1, '\0')};
    // Mail: ASCII and the Latin-1 letters CP437 has, converted many at a time.
    const std::vector<std::string> mailLetters = {"a",        " ",        "\n",      "\xC3\xA4",
                                                  "\xC3\x9F", "\xC3\x89", "\xC2\xA3"};
    const std::vector<std::pair<std::string, char32_t>> lacking = {
        {"\xE2\x82\xAC", U'€'},        {"\xC2\xA9", U'©'},
        {"\xE2\x80\x9E", U'„'},        {"\xE2\x80\x93", U'–'},
        {"\xF0\x9F\x98\x8A", 0x1F60A}, {"\xE4\xB8\xAD", 0x4E2D}};
    // A fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::mt19937 random(9);
    for (int round = 0; round < 40; ++round) {
        std::string file;
        std::vector<char32_t> expectedForeign;
        int64_t characters = 0, lineFeeds = 0;
        // Every fifth round is long; the others have 0 to 299 characters. Rounds 5, 15, 25 and 35
        // are both long and mail.
        const int length = round % 5 == 0 ? 40000 : static_cast<int>(random() % 300);
        const bool mail = round % 2 == 1;
        for (int i = 0; i < length; ++i, ++characters) {
            // One character in 64 on average is foreign in mail, against one in 8 otherwise, which
            // leaves mail long runs without any.
            if (random() % (mail ? 64 : 8) == 0) {
                const auto& [bytes, code] = lacking[random() % lacking.size()];
                file += bytes;
                expectedForeign.push_back(code);
            } else {
                const auto& letters = mail ? mailLetters : inCp437;
                const std::string& bytes = letters[random() % letters.size()];
                file += bytes;
                lineFeeds += bytes == "\n";
            }
        }
        // Without it, a short round might be pure ASCII or empty and take its form from the
        // locale.
        file += "\xC3\xBC";  // at least one multi-byte sequence
        ++characters;
        SCOPED_TRACE(round);
        const MessageText message = read(file);
        ASSERT_EQ(message.form, utf8Lf);
        // One byte for each character, and one more for the CR that each LF gains.
        EXPECT_EQ(static_cast<int64_t>(message.text.size()), characters + lineFeeds);
        std::vector<char32_t> foreignCodes;
        for (const ForeignChar& f : message.foreign) {
            EXPECT_EQ(static_cast<uint8_t>(message.text[static_cast<size_t>(f.pos)]),
                      foreignPlaceholder);
            foreignCodes.push_back(f.code);
        }
        EXPECT_EQ(foreignCodes, expectedForeign);
        EXPECT_EQ(written(message), file);
    }
}

}  // namespace
}  // namespace pelto
