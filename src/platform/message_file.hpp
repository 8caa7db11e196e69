#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/utf8_validation.hpp"

// The one reader and the one writer of message files. Inside the program a message is CP437
// with CR LF line ends; on disk it may be UTF-8 and may end its lines with LF alone. These
// functions are the only place where the two meet, so that a file written back after loading
// without an edit has exactly its old bytes.
namespace pelto {

class FileWriter;

// A character that CP437 lacks, held beside the text at position `pos` of the CP437 text.
struct ForeignChar {
    int32_t pos;
    char32_t code;
    bool operator==(const ForeignChar&) const = default;
};

// The byte standing in the text where a foreign character is: byte-only code sees a
// non-letter, non-space, non-line-end. Only the list beside the text says whether a position
// really is foreign; a real "■" has the same byte.
inline constexpr uint8_t foreignPlaceholder = 0xFE;

// How the text is written to its file.
struct MessageForm {
    bool lfLineEnds = false;     // each CR LF of the text is a LF in the file
    bool utf8 = false;           // the file is UTF-8, else CP437 byte for byte
    bool byteOrderMark = false;  // the UTF-8 file starts with the byte-order mark
    bool operator==(const MessageForm&) const = default;
};

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) has the UTF-8 codeset, whatever the
// program itself switched its locale to.
bool localeIsUtf8();
// The form of a file that does not exist yet: LF line ends, UTF-8 when the locale is.
MessageForm newMessageForm();

// Finds the form of a file from its bytes, given block by block as they are read.
class MessageFormScanner {
  public:
    // With `blocks`, UTF-8 is checked sixteen bytes at a time (where the processor can), else
    // byte by byte; both find the same.
    explicit MessageFormScanner(bool blocks = Utf8BlockValidator::available());
    void scan(const uint8_t* bytes, size_t n);
    MessageForm form(bool localeUtf8) const;
    // The length of the CP437 text that the file gives in the form.
    int64_t textLength(const MessageForm& form) const;
    // The room beyond the file's bytes that converting them in place needs.
    int64_t growth(const MessageForm& form) const;

  private:
    void step(uint8_t b);
    void lineEnd(uint8_t b);
    void scanBlocks(const uint8_t* bytes, size_t n);
    void countLineEnds(const uint8_t* bytes, size_t n);
    // This scanner after the end of the file: the bytes held back scanned too.
    MessageFormScanner closed() const;

    int64_t size_ = 0;
    uint8_t head_[3]{};      // the first bytes, for the byte-order mark
    bool utf8Valid_ = true;  // no invalid sequence so far
    int64_t sequences_ = 0;  // complete multi-byte sequences
    int64_t shrink_ = 0;     // bytes they lose as one CP437 byte each
    bool sawCRLF_ = false;
    bool sawCR_ = false;
    bool prevCR_ = false;
    int64_t lineFeeds_ = 0;  // LF bytes, counted while no CR LF pair was seen
    // Byte by byte:
    uint8_t need_ = 0;   // continuation bytes still due in the current sequence
    uint8_t lo_ = 0x80;  // the range of the next continuation byte
    uint8_t hi_ = 0xBF;
    uint8_t seqLength_ = 0;  // bytes of the current sequence
    // In blocks: the bytes that do not fill a block yet wait for the next call.
    bool blocks_;
    Utf8BlockValidator validator_;
    uint8_t held_[16]{};
    size_t heldCount_ = 0;
};

// Converts the file's bytes at raw .. raw+rawLength into the CP437 text of the form, in place:
// the text ends at textEnd, which lies at least growth() bytes beyond the raw bytes. Foreign
// characters are appended to `foreign` (positions from the text's start). Returns the start
// of the text.
uint8_t* convertToText(uint8_t* raw, size_t rawLength, uint8_t* textEnd, const MessageForm& form,
                       std::vector<ForeignChar>& foreign);

// Files are read in blocks of this size: few enough system calls (each costs microseconds on a
// virtual machine), and small enough that a block is still in the cache while it is checked and
// converted.
inline constexpr size_t messageReadBlock = 128 * 1024;

enum class MessageReadStatus {
    ok,
    missing,      // no such file: an empty new text in newMessageForm()
    readError,    // the file cannot be opened or read
    outOfMemory,  // too large for the memory or for 32-bit positions
};

// A block that grows keeping its bytes at their offsets: the editor's store, or a string.
class MessageStore {
  public:
    virtual ~MessageStore() = default;
    // A block of at least n bytes, its former bytes kept; null without memory.
    virtual uint8_t* resize(size_t n) = 0;
    virtual size_t size() const = 0;
};

struct LoadedMessage {
    int32_t textLength = 0;  // the text fills the last textLength bytes of the store
    std::vector<ForeignChar> foreign;
    MessageForm form;
};

// Reads a message file into the top of the store, converting while it reads, so that no
// second copy of the file exists. On failure the loaded text is empty.
MessageReadStatus loadMessage(std::string_view path, MessageStore& store, LoadedMessage& loaded);

// A whole message read into memory, for every reader besides the editor's own loading.
struct MessageText {
    std::string text;  // CP437, CR LF line ends
    std::vector<ForeignChar> foreign;
    MessageForm form;
};
MessageReadStatus readMessageFile(std::string_view path, MessageText& message);

// Writes CP437 text in a file's form. The text may come in parts (the two halves of a gap
// buffer); `foreign` holds absolute positions, sorted. A CP437 form writes the bytes as they
// are.
class MessageWriter {
  public:
    MessageWriter(FileWriter& out, const MessageForm& form, std::span<const ForeignChar> foreign);
    bool write(const uint8_t* text, size_t n);
    // Writes what was held back; call it after the last part, before committing the file.
    bool finish();

  private:
    bool flush();
    // Writes the character or line end at e; returns where the text goes on.
    const uint8_t* putEvent(const uint8_t* e, const uint8_t* end, int64_t at);
    void put(uint8_t b) { buffer_[used_++] = static_cast<char>(b); }

    FileWriter& out_;
    MessageForm form_;
    std::span<const ForeignChar> foreign_;
    size_t nextForeign_ = 0;
    int64_t pos_ = 0;         // text position of the next byte given
    bool pendingCR_ = false;  // a CR at the end of a part, whose LF may start the next one
    std::unique_ptr<char[]> buffer_;
    size_t used_ = 0;
};

enum class MessageWriteStatus {
    ok,
    accessDenied,  // the file or the directory may not be written
    createFailed,  // the file cannot be created for another reason
    writeFailed,   // a write failed; the old file is left as it was
};

// Writes a whole text safely (a new file renamed over the old one) in the given form.
MessageWriteStatus writeMessageFile(std::string_view path, std::string_view text,
                                    std::span<const ForeignChar> foreign, const MessageForm& form);

}  // namespace pelto
