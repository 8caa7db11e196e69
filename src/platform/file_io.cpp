#include "platform/file_io.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/cp437.hpp"
#include "platform/paths.hpp"

namespace pelto {

namespace {

FileStatus statusOf(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return FileStatus::missing;
        case EACCES:
        case EPERM:
        case EROFS:
            return FileStatus::accessDenied;
        case EISDIR:
            return FileStatus::notAFile;
        default:
            return FileStatus::failed;
    }
}

// One handler for the whole process; while it is null, a device error fails at once.
CriticalErrorHandler criticalErrorHandler = nullptr;

// "/a/b" gives "/a"; "/a" and a name without a slash give "/", so climbing from parent to parent
// always ends.
std::string parentOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? "/" : path.substr(0, slash);
}

// The directory the file's device is mounted on: on Linux the name of a drive.
std::string mountPointOf(std::string path) {
    if (path.empty() || path[0] != '/') {
        char cwd[PATH_MAX];
        if (getcwd(cwd, sizeof cwd) == nullptr) return "/";
        path = std::string(cwd) + "/" + path;
    }
    // The file itself may not exist yet, so the search starts at its nearest ancestor that does.
    struct stat st {};
    while (path != "/" && stat(path.c_str(), &st) != 0) path = parentOf(path);
    // Climbs while the parent is on the same device. For /mnt/usb/a.txt on a stick mounted at
    // /mnt/usb, the step to /mnt changes st_dev and /mnt/usb is the result.
    for (struct stat up{}; path != "/"; path = parentOf(path))
        if (stat(parentOf(path).c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
    return path;
}

// Asks the handler about a failed device; true when the operation is to be tried again.
bool retryAfter(int error, const std::string& path) {
    // Code 0 means no device failure; the handler is not asked then.
    const int code = criticalErrorCode(error);
    return code != 0 && criticalErrorHandler != nullptr &&
           criticalErrorHandler(code, cp437::fileNameFromUtf8(mountPointOf(path))) == criticalRetry;
}

int openRetrying(const std::string& path, int flags, mode_t mode = 0) {
    for (;;) {
        const int fd = ::open(path.c_str(), flags, mode);
        if (fd >= 0) return fd;
        // Kept because the handler may change errno, while the callers pass it to statusOf after
        // the failure.
        const int error = errno;
        if (!retryAfter(error, path)) {
            errno = error;
            return -1;
        }
    }
}

// A symbolic link is followed, so that saving replaces the file it points to, not the link.
std::string resolvedTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

// The new file takes the old one's permission bits and owner; false when the system refuses
// (giving a file away is allowed only to the privileged, a group only to its members).
bool takeOver(int fd, const struct stat& old) {
    struct stat now {};
    if (fchmod(fd, old.st_mode & 07777) != 0 || fstat(fd, &now) != 0) return false;
    if (now.st_uid == old.st_uid && now.st_gid == old.st_gid) return true;
    return fchown(fd, old.st_uid, old.st_gid) == 0;
}

// Calls transfer(done) for the bytes from done on until all size bytes went through.
template <class Transfer>
bool transferWhole(size_t size, Transfer transfer) {
    for (size_t done = 0; done < size;) {
        const ssize_t moved = transfer(done);
        if (moved < 0 && errno == EINTR) continue;
        if (moved <= 0) return false;
        done += static_cast<size_t>(moved);
    }
    return true;
}

bool readWhole(int fd, std::string& bytes) {
    struct stat st {};
    if (fstat(fd, &st) != 0) return false;
    bytes.resize(static_cast<size_t>(st.st_size));
    return transferWhole(bytes.size(), [&](size_t done) {
        return pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    });
}

bool writeWhole(int fd, std::string_view bytes) {
    return transferWhole(bytes.size(), [&](size_t done) {
        return pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    });
}

// A rename reaches the disk only with its directory.
bool syncDirectoryOf(const std::string& path) {
    const int fd = ::open(parentOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return synced;
}

mode_t defaultFileMode() {
    // The mask can be read only by setting it, so the second call puts it back. A mask of 022
    // gives 0644.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

void setCriticalErrorHandler(CriticalErrorHandler handler) {
    criticalErrorHandler = handler;
}

// The numbers are what the handler receives; 0 marks an error that is not offered for another try.
int criticalErrorCode(int error) {
    switch (error) {
        case ENOMEDIUM:
            return 2;
        case EIO:
            return 11;
        case ENXIO:
        case ENODEV:
            return 14;
        default:
            return 0;
    }
}

// --- reading

FileReader::~FileReader() {
    if (fd_ >= 0) close(fd_);
}

FileStatus FileReader::open(std::string_view path) {
    path_ = systemPath(path);
    // Without O_NONBLOCK, opening a pipe waits for a writer; a regular file ignores the flag.
    fd_ = openRetrying(path_, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd_ < 0) return statusOf(errno);
    struct stat st {};
    if (fstat(fd_, &st) != 0) return statusOf(errno);
    if (!S_ISREG(st.st_mode)) return FileStatus::notAFile;
    size_ = st.st_size;
    return FileStatus::ok;
}

// Calls readCall until n bytes are there, since one call may deliver fewer. It gets the place to
// fill, the bytes left and the bytes done so far.
template <class ReadCall>
bool FileReader::readRetrying(void* dest, size_t n, ReadCall readCall) {
    auto* p = static_cast<char*>(dest);
    size_t done = 0;
    while (done < n) {
        const ssize_t got = readCall(p + done, n - done, done);
        if (got < 0 && (errno == EINTR || retryAfter(errno, path_))) continue;
        // 0 is the end of the file: a file too short counts as a failure, and dest may then be
        // partly filled.
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool FileReader::read(void* dest, size_t n) {
    return readRetrying(dest, n,
                        [this](char* p, size_t left, size_t) { return ::read(fd_, p, left); });
}

bool FileReader::readAt(void* dest, size_t n, int64_t offset) {
    return readRetrying(dest, n, [this, offset](char* p, size_t left, size_t done) {
        // pread leaves the file position alone, so each call adds the bytes done to the offset.
        return ::pread(fd_, p, left, static_cast<off_t>(offset + static_cast<int64_t>(done)));
    });
}

void FileReader::willReadAll() {
    // Only a hint to start reading ahead; length 0 means up to the end of the file.
    posix_fadvise(fd_, 0, 0, POSIX_FADV_WILLNEED);
}

bool fileReadable(std::string_view path) {
    // Opens directly, without openRetrying, so that a mere question never brings up the handler.
    const int fd = ::open(systemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    close(fd);
    return true;
}

namespace {
bool isSystemDirectory(const std::string& systemPath) {
    struct stat st {};
    return stat(systemPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

bool isDirectory(std::string_view path) {
    return isSystemDirectory(systemPath(path));
}

std::optional<std::time_t> lastWritten(std::string_view path) {
    struct stat st {};
    if (stat(systemPath(path).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return st.st_mtime;
}

std::optional<std::vector<DirectoryEntry>> directoryEntries(std::string_view dir) {
    std::string systemDir = systemPath(dir);
    std::unique_ptr<DIR, int (*)(DIR*)> handle(opendir(systemDir.c_str()), closedir);
    if (!handle) return std::nullopt;
    // The slash joins the directory to each entry's name for the stat below.
    if (!systemDir.ends_with('/')) systemDir += '/';
    std::vector<DirectoryEntry> entries;
    while (dirent* d = readdir(handle.get())) {
        const std::string_view raw = d->d_name;
        if (raw == "." || raw == "..") continue;
        // stat follows links, so a link to a directory counts as one. The entries keep the order
        // readdir gives them.
        entries.push_back({pathFromSystem(raw), isSystemDirectory(systemDir + d->d_name)});
    }
    return entries;
}

std::string freeFileName(std::string_view path) {
    std::string name(path);
    struct stat st {};
    // lstat also sees a link that leads nowhere, so its name counts as taken. Each try starts from
    // path again, so that suffixes do not pile up. The name is only free at this moment; openNew
    // fails if another process takes it first.
    for (int n = 1; lstat(systemPath(name).c_str(), &st) == 0; ++n)
        name = pathWithSuffix(path, "." + std::to_string(n));
    return name;
}

mode_t permissionsOf(std::string_view path, mode_t missing) {
    struct stat st {};
    // Only the permission bits; set-id and sticky bits are left out.
    return stat(systemPath(path).c_str(), &st) == 0 ? st.st_mode & 0777 : missing;
}

bool renameFile(std::string_view from, std::string_view to) {
    // Replaces an existing target in one step, but works only within one file system.
    return rename(systemPath(from).c_str(), systemPath(to).c_str()) == 0;
}

// --- writing

FileWriter::~FileWriter() {
    discard();
}

void FileWriter::discard() {
    // What was written over the old bytes gives way to them again.
    if (fd_ >= 0 && inPlace_ && !created_ && written_ > 0 && writeWhole(fd_, oldBytes_))
        if (ftruncate(fd_, static_cast<off_t>(oldBytes_.size())) == 0) fsync(fd_);
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    inPlace_ = false;
    oldBytes_ = std::string();
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
    if (created_) unlink(target_.c_str());
    created_ = false;
}

FileStatus FileWriter::openInPlace(bool exists) {
    fd_ = openRetrying(target_, O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) return statusOf(errno);
    inPlace_ = true;
    created_ = !exists;
    int error = 0;
    try {
        if (readWhole(fd_, oldBytes_)) return FileStatus::ok;
        error = errno;
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    // Without its old bytes the file would have no copy left while it is written: refused.
    close(fd_);
    fd_ = -1;
    inPlace_ = false;
    return statusOf(error);
}

FileStatus FileWriter::open(std::string_view path) {
    discard();
    written_ = 0;
    handedToDisk_ = 0;
    createProgramDirFor(path);
    target_ = resolvedTarget(systemPath(path));
    struct stat old {};
    const bool exists = stat(target_.c_str(), &old) == 0;
    oldSize_ = exists ? static_cast<int64_t>(old.st_size) : -1;
    if (exists) {
        if (!S_ISREG(old.st_mode)) return FileStatus::notAFile;
        // A write-protected file stays protected, whatever the directory allows.
        const int probe = openRetrying(target_, O_WRONLY | O_CLOEXEC);
        if (probe < 0) return statusOf(errno);
        close(probe);
    }
    const size_t slash = target_.rfind('/');
    const std::string dir =
        slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
    std::string pattern = dir + "." + name + ".XXXXXX";
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ >= 0) {
        temporary_ = pattern;
        if (exists ? takeOver(fd_, old) : fchmod(fd_, defaultFileMode()) == 0)
            return FileStatus::ok;
        // A new file would change who may read the text: the file itself is written over.
        discard();
    }
    // The directory takes no new file, or not one like the old: in place.
    return openInPlace(exists);
}

FileStatus FileWriter::openNew(std::string_view path, mode_t mode) {
    discard();
    written_ = 0;
    handedToDisk_ = 0;
    createProgramDirFor(path);
    // Links are not resolved here, as O_EXCL refuses one anyway.
    target_ = systemPath(path);
    // The mask may take bits away at creation; the file gets its bits before the first byte.
    fd_ = openRetrying(target_, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd_ < 0) return statusOf(errno);
    // Only after the open succeeded: discard must not delete a file that was there before.
    created_ = true;
    // Where this fails the file keeps the bits of its creation, which are never more.
    fchmod(fd_, mode);
    return FileStatus::ok;
}

// On false, part of the data may already be in the file; the caller should not commit then.
bool FileWriter::write(const void* data, size_t n) {
    const auto* p = static_cast<const char*>(data);
    while (n > 0) {
        // In pieces of 1 MB: one write of a whole 100 MB message measured a fifth of a second
        // slower in the kernel than the same bytes in pieces.
        const ssize_t put = ::write(fd_, p, std::min<size_t>(n, 1 << 20));
        if (put < 0 && (errno == EINTR || retryAfter(errno, target_))) continue;
        if (put <= 0) return false;
        p += put;
        n -= static_cast<size_t>(put);
        written_ += put;
    }
    // The disk starts on what is written while the rest is prepared, so that the sync on
    // committing waits for the last part only.
    if (written_ - handedToDisk_ >= writebackStep) {
        // Starts the writing without waiting for it and promises nothing about its success, so
        // commit still needs its fsync.
        sync_file_range(fd_, handedToDisk_, written_ - handedToDisk_, SYNC_FILE_RANGE_WRITE);
        handedToDisk_ = written_;
    }
    return true;
}

bool FileWriter::writeAt(int64_t offset, const void* data, size_t n) {
    if (offset < 0 || offset + static_cast<int64_t>(n) > written_) return false;
    const auto* p = static_cast<const char*>(data);
    return transferWhole(n, [&](size_t done) {
        return pwrite(fd_, p + done, n - done,
                      static_cast<off_t>(offset) + static_cast<off_t>(done));
    });
}

namespace {

// Settings files are small: only these are compared.
constexpr int64_t largestComparedFile = 1 << 20;

// Whether the file at path holds exactly the bytes of the file open as fd.
bool holdsSameBytes(int fd, const std::string& path) {
    std::string written, old;
    if (!readWhole(fd, written)) return false;
    const int other = openRetrying(path, O_RDONLY | O_CLOEXEC);
    if (other < 0) return false;
    const bool read = readWhole(other, old);
    close(other);
    return read && old == written;
}

}  // namespace

bool FileWriter::commit() {
    if (leaveSame_ && !temporary_.empty() && written_ == oldSize_ &&
        written_ <= largestComparedFile && holdsSameBytes(fd_, target_)) {
        discard();
        return true;
    }
    if (inPlace_ && ftruncate(fd_, static_cast<off_t>(written_)) != 0) return false;
    const bool flushed = fsync(fd_) == 0 || errno == EINVAL;
    if (!flushed) return false;
    inPlace_ = false;
    const bool closed = close(fd_) == 0;
    fd_ = -1;
    if (!closed) return false;
    created_ = false;
    if (temporary_.empty()) return true;
    if (rename(temporary_.c_str(), target_.c_str()) != 0) return false;
    temporary_.clear();
    return syncDirectoryOf(target_);
}

}  // namespace pelto
