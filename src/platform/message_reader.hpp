#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foreign_runs.hpp"
#include "platform/message_form.hpp"

// Reading message files into the program's text.
namespace pelto {

class ByteSource;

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
    ForeignRuns foreign;     // keyed by the distance from the text's end (1 for its last byte)
    MessageForm form;
    // The text's CR bytes where they were counted while reading, so that the editor need not
    // count them again in 100 MB; else -1.
    int32_t lineEnds = -1;
};

// Reads a message file into the top of the store, converting while it reads, so that no
// second copy of the file exists. On failure the loaded text is empty. With a charset (a form of
// which its character set counts) the file is read in that set, whatever its bytes suggest.
MessageReadStatus loadMessage(std::string_view path, MessageStore& store, LoadedMessage& loaded,
                              const MessageForm* charset = nullptr);
// The same from bytes already open: a file, or bytes in memory. Tests read in small blocks, so
// that short inputs already cross them.
MessageReadStatus loadMessage(ByteSource& source, MessageStore& store, LoadedMessage& loaded,
                              size_t readBlock = messageReadBlock,
                              const MessageForm* charset = nullptr);

// A whole message read into memory, for every reader besides the editor's own loading.
struct MessageText {
    std::string text;  // CP437, CR LF line ends
    std::vector<ForeignChar> foreign;
    MessageForm form;
};
MessageReadStatus readMessageFile(std::string_view path, MessageText& message,
                                  const MessageForm* charset = nullptr);
MessageReadStatus readMessage(ByteSource& source, MessageText& message,
                              size_t readBlock = messageReadBlock);

}  // namespace pelto
