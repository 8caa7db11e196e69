#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/streamable.hpp"
#include "platform/file_io.hpp"

// Object streams: little-endian integers, strings and registered objects over a file or a memory
// buffer. A stream that fails keeps its first error; later reads yield zeros and writes do nothing,
// so a caller may read a whole record and check the status once.
namespace pelto {

constexpr int streamOk = 0;
constexpr int streamAccessError = -1;
constexpr int streamInitError = -2;   // the file cannot be opened or created
constexpr int streamReadError = -3;   // read beyond the end
constexpr int streamWriteError = -4;  // cannot expand: the write failed
constexpr int streamGetError = -5;    // unregistered type read
constexpr int streamPutError = -6;    // unregistered type written

// The longest string a length byte can describe.
constexpr size_t maxPStringLength = 255;

class Stream {
  public:
    virtual ~Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    int status() const { return status_; }
    bool ok() const { return status_ == streamOk; }
    // Records the first error and tells the error handler; later errors change nothing.
    void error(int code);
    // A stream whose failures its owner turns into results of its own (a damaged help file must
    // not end the program) records them without calling the error handler.
    void setErrorsReported(bool reported) { errorsReported_ = reported; }

    uint32_t position() const { return position_; }
    // Moves to an absolute position; a position behind the end is an error.
    void seek(uint32_t pos);
    virtual uint32_t size() const = 0;

  protected:
    Stream() = default;
    virtual bool seekTo(uint32_t pos) = 0;
    uint32_t position_ = 0;

  private:
    int status_ = streamOk;
    bool errorsReported_ = true;
};

// Called whenever a stream records an error, also for streamInitError: the handler decides.
using StreamErrorHandler = std::function<void(Stream&)>;
// Installs the handler and returns the one it replaces (none at the start).
StreamErrorHandler setStreamErrorHandler(StreamErrorHandler handler);
// The English text of an error status; empty for streamOk and streamInitError.
std::string_view streamErrorText(int status);

class IStream : public Stream {
  public:
    uint8_t read8();
    uint16_t read16();
    uint32_t read32();
    // Fills dest completely: with zeros when the stream fails.
    void readBlock(void* dest, size_t count);
    std::string readBytes(size_t count);
    // A length byte and the characters.
    std::string readPString();
    // A string stored in a field of fieldSize bytes (length byte, characters, padding).
    std::string readFixedString(size_t fieldSize);
    // A type id, then the object's fields. Null for id 0, for an unregistered id (streamGetError)
    // and for an object the stream failed to deliver.
    std::unique_ptr<Streamable> readObject();

  protected:
    // Reads up to count bytes and returns how many arrived; an I/O failure records its own error.
    virtual size_t readRaw(void* dest, size_t count) = 0;
};

class OStream : public Stream {
  public:
    void write8(uint8_t value);
    void write16(uint16_t value);
    void write32(uint32_t value);
    void writeBlock(const void* src, size_t count);
    void writeBytes(std::string_view bytes) { writeBlock(bytes.data(), bytes.size()); }
    // Strings longer than maxPStringLength are cut there.
    void writePString(std::string_view text);
    // The whole field of fieldSize bytes: length byte, characters, zeros; a longer text is cut
    // so that it fits.
    void writeFixedString(std::string_view text, size_t fieldSize);
    // The type id (0 for null), then the object's fields; an unregistered type is streamPutError.
    void writeObject(const Streamable* object);

  protected:
    virtual bool writeRaw(const void* src, size_t count) = 0;
    // Bytes written so far, the furthest position reached.
    uint32_t end_ = 0;
};

// Reads a file, named in CP437; a file that cannot be opened gives streamInitError.
class FileIStream : public IStream {
  public:
    explicit FileIStream(std::string_view cp437Name);
    uint32_t size() const override { return size_; }

  protected:
    size_t readRaw(void* dest, size_t count) override;
    bool seekTo(uint32_t pos) override;

  private:
    FileReader file_;
    bool open_ = false;
    uint32_t size_ = 0;
};

// Creates (or replaces) a file, named in CP437. The old file stays as it was until close(),
// which puts the new one in its place only when every byte was written; a failure there is
// streamWriteError. The destructor closes a stream still open.
class FileOStream : public OStream {
  public:
    explicit FileOStream(std::string_view cp437Name);
    ~FileOStream() override;
    uint32_t size() const override { return end_; }
    void close();

  protected:
    bool writeRaw(const void* src, size_t count) override;
    bool seekTo(uint32_t pos) override;

  private:
    FileWriter file_;
    bool open_ = false;  // false also once closed
};

class MemoryIStream : public IStream {
  public:
    explicit MemoryIStream(std::string bytes) : bytes_(std::move(bytes)) {}
    uint32_t size() const override { return static_cast<uint32_t>(bytes_.size()); }

  protected:
    size_t readRaw(void* dest, size_t count) override;
    bool seekTo(uint32_t pos) override;

  private:
    std::string bytes_;
};

class MemoryOStream : public OStream {
  public:
    const std::string& bytes() const { return bytes_; }
    uint32_t size() const override { return static_cast<uint32_t>(bytes_.size()); }

  protected:
    bool writeRaw(const void* src, size_t count) override;
    bool seekTo(uint32_t pos) override;

  private:
    std::string bytes_;
};

// Reads an object and keeps it only when it is a T: null for a null object, another type or a
// failed read.
template <class T>
std::unique_ptr<T> readObjectAs(IStream& in) {
    std::unique_ptr<Streamable> object = in.readObject();
    if (auto* typed = dynamic_cast<T*>(object.get())) {
        object.release();
        return std::unique_ptr<T>(typed);
    }
    return nullptr;
}

}  // namespace pelto
