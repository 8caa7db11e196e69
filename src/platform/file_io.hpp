#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Block reading and writing of whole files. Paths are CP437 strings as everywhere inside the
// program; the functions here convert them for the file system.
namespace pelto {

// Answers of a critical-error handler.
constexpr int criticalRetry = 0;
constexpr int criticalFail = 1;

// Asked when a device fails the file layer, with the code of the failure (2 no medium, 11 read
// fault, 14 device access) and the device, named by the directory it is mounted on (CP437).
using CriticalErrorHandler = int (*)(int code, const std::string& device);
// Without a handler such failures fail at once.
void setCriticalErrorHandler(CriticalErrorHandler handler);
// The code an errno value is reported under; 0 for the errors the handler is not asked about.
int criticalErrorCode(int error);

enum class FileStatus {
    ok,
    missing,       // no such file (or a directory part is missing)
    accessDenied,  // EACCES, EPERM or EROFS
    notAFile,      // a directory or another kind of file
    failed,        // any other error; `error` holds the errno value
};

// Bytes read in blocks: a file, or bytes in memory.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual int64_t size() const = 0;
    // Reads exactly n bytes; false on an error or a file that became shorter.
    virtual bool read(void* dest, size_t n) = 0;
    // The same at a position, leaving the position of read() as it is.
    virtual bool readAt(void* dest, size_t n, int64_t offset) = 0;
    // Asks for all bytes ahead, for reads in another order than forwards.
    virtual void willReadAll() {}
};

// Where bytes are written to: a file, or memory.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes all n bytes; false on an error or a short write (a full disk).
    virtual bool write(const void* data, size_t n) = 0;
};

// A file opened for reading in blocks.
class FileReader : public ByteSource {
  public:
    FileReader() = default;
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    FileStatus open(std::string_view path);
    int64_t size() const override { return size_; }
    bool read(void* dest, size_t n) override;
    bool readAt(void* dest, size_t n, int64_t offset) override;
    // The system fetches the whole file ahead.
    void willReadAll() override;

  private:
    template <class ReadCall>
    bool readRetrying(void* dest, size_t n, ReadCall readCall);

    int fd_ = -1;
    int64_t size_ = 0;
    std::string path_;  // file system path
};

// Writes a file so that the old one survives any failure: the bytes go to a new file beside the
// target, which replaces the target only in commit(), after every byte reached the disk. Where
// the directory takes no new file, or the new file could not have the old one's permission bits
// and owner, the target is written in place instead, its old bytes kept in memory and put back
// when writing fails. A writer destroyed without commit() removes its new file.
class FileWriter : public ByteSink {
  public:
    FileWriter() = default;
    ~FileWriter() override;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // A target that exists but may not be written is refused with accessDenied, even where the
    // directory would let a new file take its place.
    FileStatus open(std::string_view path);
    // A file that must not exist yet, written under its own name; it has the permission bits
    // given from its creation on. Without commit() it is removed again.
    FileStatus openNew(std::string_view path, mode_t mode);
    bool write(const void* data, size_t n) override;
    // Writes over bytes written before, at offset; the next write() goes on at the end.
    bool writeAt(int64_t offset, const void* data, size_t n);
    // Flushes to the disk and puts the new file in place; false when that failed.
    bool commit();
    // For a settings file, rewritten whenever the program ends: when the target already holds
    // exactly the bytes written, commit() leaves it as it is, which spares the disk its syncs.
    // A message is always written, so that its program sees it saved.
    void leaveSameFile() { leaveSame_ = true; }

  private:
    void discard();
    FileStatus openInPlace(bool exists);

    static constexpr int64_t writebackStep = int64_t{8} << 20;

    int fd_ = -1;
    std::string target_;     // file system path
    std::string temporary_;  // the new file, empty when writing in place
    bool created_ = false;   // the target is a file of this writer, not committed yet
    bool inPlace_ = false;   // writing over the target, whose bytes were oldBytes_
    std::string oldBytes_;
    int64_t written_ = 0;
    int64_t handedToDisk_ = 0;  // written bytes before this are on their way to the disk
    bool leaveSame_ = false;
    int64_t oldSize_ = -1;  // of the target when opened, -1 for none
};

// Whether the path names something that can be opened for reading.
bool fileReadable(std::string_view path);
// Whether the path names a directory, or a link to one.
bool isDirectory(std::string_view path);
// When a regular file was last written; none for a missing file or anything else.
std::optional<std::time_t> lastWritten(std::string_view path);

struct DirectoryEntry {
    std::string name;  // as the program shows it, without a directory
    bool directory = false;
};
// The entries of a directory besides "." and "..", unsorted; none when it cannot be read.
std::optional<std::vector<DirectoryEntry>> directoryEntries(std::string_view dir);
// The path itself when nothing has that name, else the first free of "PATH.1", "PATH.2" ….
std::string freeFileName(std::string_view path);
// The permission bits of a file; `missing` when there is none.
mode_t permissionsOf(std::string_view path, mode_t missing);
// Gives a file another name; false when that failed.
bool renameFile(std::string_view from, std::string_view to);

}  // namespace pelto
