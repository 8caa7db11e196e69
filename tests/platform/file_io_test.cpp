#include "platform/file_io.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/bound_socket.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

TEST(CriticalErrorCode, DeviceFailuresHaveTheirCodesAndOtherErrorsNone) {
    const std::pair<int, int> cases[] = {
        {ENOMEDIUM, 2}, {EIO, 11},   {ENXIO, 14}, {ENODEV, 14},
        {EACCES, 0},    {ENOENT, 0}, {ENOSPC, 0}, {EISDIR, 0},
    };
    for (auto [error, code] : cases) EXPECT_EQ(criticalErrorCode(error), code) << error;
}

struct Asked {
    std::vector<std::pair<int, std::string>> calls;
    int retries = 0;  // answers criticalRetry this often, then criticalFail
};
Asked* asked = nullptr;

int recordingHandler(int code, const std::string& device) {
    asked->calls.emplace_back(code, device);
    return asked->retries-- > 0 ? criticalRetry : criticalFail;
}

// A socket opens with ENXIO, the error of a device that cannot be reached.
TEST(CriticalErrorCode, TheFileLayerAsksTheHandlerAndRetriesWhenToldTo) {
    test::TempDirectory dir;
    test::BoundSocket device(dir.dir() + "geraet");
    Asked log;
    log.retries = 1;
    asked = &log;
    setCriticalErrorHandler(&recordingHandler);
    FileReader reader;
    const FileStatus status = reader.open(dir.dir() + "geraet");
    setCriticalErrorHandler(nullptr);

    EXPECT_EQ(status, FileStatus::failed);
    ASSERT_EQ(log.calls.size(), 2u) << "asked, retried, asked again";
    for (const auto& [code, name] : log.calls) {
        EXPECT_EQ(code, 14);
        EXPECT_EQ(name.front(), '/') << name;
    }
}

// A file of many megabytes is handed to the disk in parts while it is written; the committed
// file holds every byte, in order, in place of the old one.
// A pipe without a writer would hold the open for ever (a dictionary named by a pipe).
TEST(FileReaderTest, APipeOrDeviceIsRefusedWithoutWaiting) {
    test::TempDirectory dir;
    ASSERT_EQ(mkfifo((dir.dir() + "rohr.wob").c_str(), 0600), 0);
    for (const std::string& path : {dir.dir() + "rohr.wob", std::string("/dev/null")}) {
        FileReader reader;
        EXPECT_EQ(reader.open(path), FileStatus::notAFile) << path;
    }
}

TEST(FileWriterTest, AFileOfManyMegabytesIsCommittedWhole) {
    test::TempDirectory dir;
    const std::string path = dir.dir() + "gross.txt";
    std::ofstream(path) << "alt";
    std::string bytes(20'000'000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
    FileWriter out;
    ASSERT_EQ(out.open(path), FileStatus::ok);
    for (size_t done = 0; done < bytes.size(); done += 1'500'000)
        ASSERT_TRUE(
            out.write(bytes.data() + done, std::min<size_t>(1'500'000, bytes.size() - done)));
    ASSERT_TRUE(out.commit());
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(in), {}) == bytes);
}

// A settings file that already holds the bytes is left as it is (the same file, no new one
// beside it); other bytes, or a writer that always writes, as a message's does, replace it.
TEST(FileWriterTest, ASettingsFileWithTheSameBytesIsLeftAsItIs) {
    const struct {
        bool leaveSame;
        std::string bytes;
        bool replaced;
    } cases[] = {
        {true, "Werkzeug 1\n", false},
        {true, "Werkzeug 2\n", true},
        {true, "Werkzeug 1\n\n", true},
        {false, "Werkzeug 1\n", true},
    };
    for (const auto& c : cases) {
        test::TempDirectory dir;
        const std::string path = dir.dir() + "tool.dat";
        std::ofstream(path) << "Werkzeug 1\n";
        struct stat before {};
        ASSERT_EQ(stat(path.c_str(), &before), 0);
        FileWriter out;
        if (c.leaveSame) out.leaveSameFile();
        ASSERT_EQ(out.open(path), FileStatus::ok);
        ASSERT_TRUE(out.write(c.bytes.data(), c.bytes.size()));
        ASSERT_TRUE(out.commit());
        struct stat after {};
        ASSERT_EQ(stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino != before.st_ino, c.replaced) << c.bytes;
        std::ifstream in(path, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.bytes);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.dir()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

}  // namespace
}  // namespace pelto
