#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// A file opened for reading in blocks.
class FileReader {
  public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    FileStatus open(std::string_view path);
    int64_t size() const { return size_; }
    // Reads exactly n bytes; false on an error or a file that became shorter.
    bool read(void* dest, size_t n);
    // The same at a position, leaving the position of read() as it is.
    bool readAt(void* dest, size_t n, int64_t offset);
    // Asks the system to fetch the whole file ahead, for reads in another order than forwards.
    void willReadAll();

  private:
    template <class ReadCall>
    bool readRetrying(void* dest, size_t n, ReadCall readCall);

    int fd_ = -1;
    int64_t size_ = 0;
    std::string path_;  // file system path
};

// Writes a file so that the old one survives any failure: the bytes go to a new file beside the
// target, which replaces the target only in commit(), after every byte reached the disk. Where
// the directory takes no new file, the target is written in place instead. A writer destroyed
// without commit() removes its new file.
class FileWriter {
  public:
    FileWriter() = default;
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // A target that exists but may not be written is refused with accessDenied, even where the
    // directory would let a new file take its place.
    FileStatus open(std::string_view path);
    // Writes all n bytes; false on an error or a short write (a full disk).
    bool write(const void* data, size_t n);
    // Flushes to the disk and puts the new file in place; false when that failed.
    bool commit();

  private:
    void discard();

    static constexpr int64_t writebackStep = int64_t{8} << 20;

    int fd_ = -1;
    std::string target_;     // file system path
    std::string temporary_;  // the new file, empty when writing in place
    int64_t written_ = 0;
    int64_t handedToDisk_ = 0;  // written bytes before this are on their way to the disk
};

// Whether the path names something that can be opened for reading.
bool fileReadable(std::string_view path);

}  // namespace pelto
