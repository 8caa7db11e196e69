#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/eight_bit_sets.hpp"
#include "platform/utf8_validation.hpp"

// The form of a message file: CP437, UTF-8 or an 8-bit set, CR LF or LF line ends, found from
// its bytes.
namespace pelto {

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
    // Not UTF-8: the 8-bit set the file is in; none for CP437.
    EightBitSet eightBit = EightBitSet::none;
    bool operator==(const MessageForm&) const = default;

    bool cp437() const { return !utf8 && eightBit == EightBitSet::none; }
    // The name the frame and the character-set dialog show: "UTF-8", "CP437", "ISO-8859-1" …
    std::string_view charsetName() const;
};

// The form with the character set of another (UTF-8, CP437 or an 8-bit set), its line ends kept;
// the byte-order mark stays only with UTF-8.
MessageForm withCharsetOf(MessageForm form, const MessageForm& charset);
// The character set a name stands for ("UTF-8", "CP437", "ISO-8859-1", "latin9", "cp1252" …, in
// any letter case), as a form; none for another name.
std::optional<MessageForm> charsetNamed(std::string_view name);

// Whether the user's locale (LC_ALL, LC_CTYPE, LANG) has the UTF-8 codeset, whatever the
// program itself switched its locale to.
bool localeIsUtf8();
// The user's locale's character set when it is one of the 8-bit sets, else none.
EightBitSet localeEightBitSet();
// The form of a file that does not exist yet: LF line ends, the locale's character set when it is
// UTF-8 or an 8-bit set, else CP437.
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

}  // namespace pelto
