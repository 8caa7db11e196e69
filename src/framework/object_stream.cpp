/*
 * Turns integers, strings and registered objects into bytes and back, over a file or a memory
 * buffer. Every typed read or write ends in readBlock or writeBlock, which call the backend's
 * readRaw or writeRaw and advance the shared position_ only afterwards, so a backend finds the
 * block's start there. The status is shared too: once an error is recorded, transfers and seeks no
 * longer reach the backend.
 */
#include "framework/object_stream.hpp"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace pelto {

namespace {
// A function-local static is built on first use, so a handler can be installed even during static
// initialisation elsewhere.
StreamErrorHandler& errorHandler() {
    static StreamErrorHandler handler;
    return handler;
}
}  // namespace

StreamErrorHandler setStreamErrorHandler(StreamErrorHandler handler) {
    return std::exchange(errorHandler(), std::move(handler));
}

std::string_view streamErrorText(int status) {
    switch (status) {
        case streamAccessError:
            return "Stream access error";
        case streamReadError:
            return "Read beyond end of stream";
        case streamWriteError:
            return "Cannot expand stream";
        case streamGetError:
            return "Unregistered type read from stream";
        case streamPutError:
            return "Unregistered type written to stream";
        default:
            return {};
    }
}

// The status is set before the handler runs, so the handler can read it, and an error raised on
// the same stream from inside the handler returns at once instead of recursing.
void Stream::error(int code) {
    if (status_ != streamOk || code == streamOk) return;
    status_ = code;
    if (errorsReported_ && errorHandler()) errorHandler()(*this);
}

void Stream::seek(uint32_t pos) {
    if (!ok()) return;
    // A position equal to size() is allowed; that is where appending continues.
    if (pos > size() || !seekTo(pos)) {
        error(streamAccessError);
        return;
    }
    position_ = pos;
}

// ---- reading

void IStream::readBlock(void* dest, size_t count) {
    size_t got = ok() ? readRaw(dest, count) : 0;
    position_ += static_cast<uint32_t>(got);
    // If readRaw has recorded its own error, this one changes nothing. A short read also wipes the
    // bytes that did arrive, so no half-filled value gets out.
    if (got < count) {
        error(streamReadError);
        std::memset(dest, 0, count);
    }
}

uint8_t IStream::read8() {
    uint8_t b = 0;
    readBlock(&b, 1);
    return b;
}

uint16_t IStream::read16() {
    uint8_t b[2];
    readBlock(b, 2);
    // Low byte first: the bytes 0x34 0x12 give 0x1234.
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t IStream::read32() {
    uint8_t b[4];
    readBlock(b, 4);
    return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

std::string IStream::readBytes(size_t count) {
    // A damaged length must not allocate what the stream cannot hold.
    if (count > size() - std::min(position(), size())) {
        error(streamReadError);
        return {};
    }
    std::string bytes(count, '\0');
    readBlock(bytes.data(), count);
    return ok() ? bytes : std::string();
}

std::string IStream::readPString() {
    // A failed read8 yields 0, so the result is then an empty string.
    return readBytes(read8());
}

std::string IStream::readFixedString(size_t fieldSize) {
    std::string field = readBytes(fieldSize);
    if (field.empty()) return {};
    // A damaged length byte is held to the field: with 5 bytes and a length of 200, 4 characters
    // are taken.
    size_t length = std::min<size_t>(static_cast<uint8_t>(field[0]), field.size() - 1);
    return field.substr(1, length);
}

std::unique_ptr<Streamable> IStream::readObject() {
    uint16_t typeId = read16();
    if (!ok() || typeId == 0) return nullptr;
    const StreamableReader* reader = findReader(typeId);
    if (!reader) {
        error(streamGetError);
        return nullptr;
    }
    std::unique_ptr<Streamable> object = (*reader)(*this);
    // An object whose fields ran into an error may hold zeros from failed reads, so it is dropped.
    return ok() ? std::move(object) : nullptr;
}

// ---- writing

void OStream::writeBlock(const void* src, size_t count) {
    if (!ok() || count == 0) return;
    if (!writeRaw(src, count)) {
        error(streamWriteError);
        return;
    }
    position_ += static_cast<uint32_t>(count);
    // Overwriting earlier bytes keeps the end: with end_ 100, 4 bytes written at 10 give position
    // 14 and end 100.
    end_ = std::max(end_, position_);
}

void OStream::write8(uint8_t value) {
    writeBlock(&value, 1);
}

void OStream::write16(uint16_t value) {
    uint8_t b[2] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    writeBlock(b, 2);
}

void OStream::write32(uint32_t value) {
    uint8_t b[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                    static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    writeBlock(b, 4);
}

void OStream::writePString(std::string_view text) {
    // Cut before the length is written, so that it fits its byte: 300 characters become 255.
    text = text.substr(0, maxPStringLength);
    write8(static_cast<uint8_t>(text.size()));
    writeBytes(text);
}

void OStream::writeFixedString(std::string_view text, size_t fieldSize) {
    if (fieldSize == 0) return;
    std::string field(fieldSize, '\0');
    // One byte of the field goes to the length: "abcdef" in a field of 4 is stored as 3, a, b, c.
    size_t length = std::min({text.size(), fieldSize - 1, maxPStringLength});
    field[0] = static_cast<char>(length);
    text.copy(field.data() + 1, length);
    writeBytes(field);
}

void OStream::writeObject(const Streamable* object) {
    if (!object) {
        write16(0);
        return;
    }
    // Checked before the id goes out, so a refused object leaves no bytes of its own behind.
    if (!isTypeRegistered(object->typeId())) {
        error(streamPutError);
        return;
    }
    write16(object->typeId());
    object->write(*this);
}

// ---- files

FileIStream::FileIStream(std::string_view cp437Name) {
    if (file_.open(cp437Name) != FileStatus::ok) {
        error(streamInitError);
        return;
    }
    open_ = true;
    // Positions have 32 bits, so a longer file is readable only up to UINT32_MAX bytes.
    size_ = static_cast<uint32_t>(std::min<int64_t>(file_.size(), UINT32_MAX));
}

size_t FileIStream::readRaw(void* dest, size_t count) {
    if (!open_) return 0;
    const size_t got = std::min<size_t>(count, size_ - std::min(position_, size_));
    if (!file_.readAt(dest, got, position_)) {
        error(streamAccessError);
        return 0;
    }
    return got;
}

// Nothing to move: readRaw passes position_ to the file with each read.
bool FileIStream::seekTo(uint32_t) {
    return open_;
}

FileOStream::FileOStream(std::string_view cp437Name) {
    // Settings, address book: written whenever the program ends, mostly as they were.
    file_.leaveSameFile();
    if (file_.open(cp437Name) != FileStatus::ok) {
        error(streamInitError);
        return;
    }
    open_ = true;
}

// A caller that wants the outcome of the commit must call close() itself and check the status
// before destruction.
FileOStream::~FileOStream() {
    close();
}

void FileOStream::close() {
    if (!open_) return;
    // Cleared first, so a second close(), such as the destructor's, does not commit again.
    open_ = false;
    // A stream that failed leaves the old file as it was.
    if (ok() && !file_.commit()) error(streamWriteError);
}

bool FileOStream::writeRaw(const void* src, size_t count) {
    if (!open_) return false;
    return position_ == end_ ? file_.write(src, count) : file_.writeAt(position_, src, count);
}

bool FileOStream::seekTo(uint32_t) {
    return open_;
}

// ---- memory

size_t MemoryIStream::readRaw(void* dest, size_t count) {
    size_t got = std::min(count, bytes_.size() - std::min<size_t>(position_, bytes_.size()));
    std::memcpy(dest, bytes_.data() + position_, got);
    return got;
}

bool MemoryIStream::seekTo(uint32_t) {
    return true;
}

bool MemoryOStream::writeRaw(const void* src, size_t count) {
    try {
        // The buffer only grows; a write inside it keeps the bytes behind. Running out of memory
        // here becomes streamWriteError in writeBlock.
        if (bytes_.size() < position_ + count) bytes_.resize(position_ + count);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(bytes_.data() + position_, src, count);
    return true;
}

bool MemoryOStream::seekTo(uint32_t) {
    return true;
}

}  // namespace pelto
