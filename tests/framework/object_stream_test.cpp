/*
 * Checks the bytes that the object streams write and read, in memory and through real files, and
 * the status each failure leaves behind. Most tests write values, compare the bytes with a literal
 * and read them back; Point is the registered sample type for whole objects. The fixture installs
 * an error handler that appends to a list, so a test can tell how often a failure was reported as
 * well as which one. It also makes a scratch directory, and TearDown undoes both.
 */
#include "framework/object_stream.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "support/file_contents.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

constexpr uint16_t pointTypeId = 4711;

struct Point : Streamable {
    uint16_t x = 0;
    uint32_t y = 0;
    std::string name;
    uint16_t typeId() const override { return pointTypeId; }
    void write(OStream& out) const override {
        out.write16(x);
        out.write32(y);
        out.writePString(name);
    }
    // Must take the fields in the order and widths that write puts them out, since nothing in the
    // bytes marks where a field starts.
    static std::unique_ptr<Streamable> read(IStream& in) {
        auto p = std::make_unique<Point>();
        p->x = in.read16();
        p->y = in.read32();
        p->name = in.readPString();
        return p;
    }
};

// Collects the statuses the error handler is told about while a test runs.
class ObjectStreamTest : public ::testing::Test {
  protected:
    void SetUp() override {
        registerType(pointTypeId, &Point::read);
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        previous_ = setStreamErrorHandler([this](Stream& s) { reported.push_back(s.status()); });
        // The process id keeps test processes running side by side out of each other's files.
        dir = fs::path(::testing::TempDir()) / ("pelto_streams_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        setStreamErrorHandler(previous_);
        fs::remove_all(dir);
    }
    std::string path(const char* name) const { return (dir / name).string(); }

    std::vector<int> reported;
    fs::path dir;

  private:
    StreamErrorHandler previous_;
};

TEST_F(ObjectStreamTest, IntegersAndStringsAreStoredLittleEndian) {
    MemoryOStream out;
    out.write8(0xAB);
    out.write16(1000);
    out.write32(0x12345678);
    out.writePString("Gr\x81n");
    out.writeFixedString("ab", 6);
    // The explicit length keeps the zero padding, at which a plain literal would end: 1 + 2 + 4
    // bytes of integers, 1 + 4 of counted string and a field of 6 make 18. The literal is split
    // before "ab" because \x would take those letters as further hex digits.
    EXPECT_EQ(out.bytes(), std::string("\xAB\xE8\x03\x78\x56\x34\x12"
                                       "\x04Gr\x81n"
                                       "\x02"
                                       "ab\0\0\0",
                                       18));

    MemoryIStream in(out.bytes());
    EXPECT_EQ(in.read8(), 0xAB);
    EXPECT_EQ(in.read16(), 1000);
    EXPECT_EQ(in.read32(), 0x12345678u);
    EXPECT_EQ(in.readPString(), "Gr\x81n");
    EXPECT_EQ(in.readFixedString(6), "ab");
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.position(), in.size());
}

TEST_F(ObjectStreamTest, OverlongStringsAreCutToTheirField) {
    const std::string longText(300, 'x');
    MemoryOStream out;
    out.writePString(longText);
    out.writeFixedString(longText, 256);
    out.writeFixedString("abcdef", 4);
    ASSERT_EQ(out.bytes().size(), 1u + 255 + 256 + 4);
    // The first string fills bytes 0 to 255, a length byte and 255 characters, so byte 256 is the
    // length of the second.
    EXPECT_EQ(static_cast<uint8_t>(out.bytes()[256]), 255);
    EXPECT_EQ(out.bytes().substr(512),
              "\x03"
              "abc");

    MemoryIStream in(out.bytes());
    EXPECT_EQ(in.readPString(), longText.substr(0, 255));
    EXPECT_EQ(in.readFixedString(256), longText.substr(0, 255));
    EXPECT_EQ(in.readFixedString(4), "abc");

    // A stored length larger than its field yields no more than the field holds.
    MemoryIStream damaged(std::string("\x09xyz", 4));
    // The length byte claims 9, but a field of 4 has room for 3 characters after it. The cut
    // doesn't count as a stream error.
    EXPECT_EQ(damaged.readFixedString(4), "xyz");
    EXPECT_TRUE(damaged.ok());
}

TEST_F(ObjectStreamTest, ObjectsCarryTheirTypeIdAndNullIsZero) {
    Point p;
    p.x = 7;
    p.y = 70000;
    p.name = "P";
    MemoryOStream out;
    out.writeObject(&p);
    out.writeObject(nullptr);
    // 4711 is 0x1267, stored as 67 12; x is 07 00; 70000 is 0x00011170, stored as 70 11 01 00; the
    // name is 01 and P. The null object adds only the two zero bytes of its type id.
    EXPECT_EQ(out.bytes(), std::string("\x67\x12\x07\x00\x70\x11\x01\x00\x01P\x00\x00", 12));

    registerType(pointTypeId, &Point::read);  // a second registration changes nothing
    MemoryIStream in(out.bytes());
    auto back = readObjectAs<Point>(in);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->x, 7);
    EXPECT_EQ(back->y, 70000u);
    EXPECT_EQ(back->name, "P");
    // A stored null and a failed read both give nullptr; only the status tells them apart.
    EXPECT_EQ(in.readObject(), nullptr);
    EXPECT_TRUE(in.ok());
    EXPECT_TRUE(reported.empty());
}

// Written again with the same bytes, as the settings are whenever the program ends, a file stays
// the one it was; other bytes replace it.
TEST_F(ObjectStreamTest, AFileWrittenWithTheSameBytesStaysTheSameFile) {
    const auto write = [&](uint16_t value) {
        FileOStream out(path("opt.dat"));
        out.write16(value);
        out.close();
        EXPECT_TRUE(out.ok());
        struct stat st {};
        EXPECT_EQ(stat((dir / "opt.dat").c_str(), &st), 0);
        // The inode number shows whether the path still names the same file, which its contents
        // alone could not.
        return st.st_ino;
    };
    const ino_t first = write(0xBEEF);
    EXPECT_EQ(write(0xBEEF), first);
    EXPECT_NE(write(0xCAFE), first);
    EXPECT_EQ(FileIStream(path("opt.dat")).read16(), 0xCAFE);
}

TEST_F(ObjectStreamTest, FilesRoundTripUnderCp437Names) {
    {
        // 0x81 is ü in code page 437, while the name looked up on disk below is the UTF-8 one.
        FileOStream out(path("Gr\x81n.dat"));
        out.write16(0xBEEF);
        out.writePString("Datei");
        out.close();
        EXPECT_TRUE(out.ok());
    }
    EXPECT_TRUE(fs::exists(dir / "Grün.dat"));
    FileIStream in(path("Gr\x81n.dat"));
    // Two bytes for the integer, one for the string's length and five for its characters.
    EXPECT_EQ(in.size(), 8u);
    EXPECT_EQ(in.read16(), 0xBEEF);
    EXPECT_EQ(in.readPString(), "Datei");
    in.seek(0);
    EXPECT_EQ(in.read8(), 0xEF);
    EXPECT_TRUE(in.ok());
}

TEST_F(ObjectStreamTest, EachFailureRecordsItsStatusOnceAndReadsYieldZeros) {
    // The second file holds type id 0x3039, 12345, which these tests never register. The first has
    // two bytes, too few for read32, and is later the old file that a failed write must leave
    // alone.
    std::ofstream(path("short.dat"), std::ios::binary) << "\x01\x02";
    std::ofstream(path("unknown.dat"), std::ios::binary) << "\x39\x30";
    struct Case {
        const char* what;
        std::function<int()> run;
        int status;
    };
    const Case cases[] = {
        {"missing file", [&] { return FileIStream(path("none.dat")).status(); }, streamInitError},
        {"folder opened as a file", [&] { return FileIStream(dir.string()).status(); },
         streamInitError},
        {"file in a missing folder", [&] { return FileOStream(path("none/x.dat")).status(); },
         streamInitError},
        {"read beyond the end",
         [&] {
             FileIStream in(path("short.dat"));
             // The two bytes present are not returned as a partial value. The next read fails too,
             // yet the handler may be told only once.
             EXPECT_EQ(in.read32(), 0u);
             EXPECT_EQ(in.read8(), 0);
             return in.status();
         },
         streamReadError},
        {"unregistered type read",
         [&] {
             FileIStream in(path("unknown.dat"));
             EXPECT_EQ(in.readObject(), nullptr);
             return in.status();
         },
         streamGetError},
        {"unregistered type written",
         [&] {
             struct Stray : Streamable {
                 uint16_t typeId() const override { return 4712; }
                 void write(OStream& out) const override { out.write8(1); }
             } stray;
             MemoryOStream out;
             out.writeObject(&stray);
             out.write8(1);
             // Neither the type id nor the object's byte gets out, and the write8 after the
             // failure is dropped as well.
             EXPECT_TRUE(out.bytes().empty());
             return out.status();
         },
         streamPutError},
        {"write failure on a full disk, the old file kept",
         [&] {
             // The disk takes 50 bytes; SIGXFSZ ignored turns the excess into a failed write.
             rlimit before{};
             getrlimit(RLIMIT_FSIZE, &before);
             // Only the soft limit is lowered. The hard limit stays, so the process may raise the
             // soft one again afterwards.
             const rlimit full{50, before.rlim_max};
             const auto previous = signal(SIGXFSZ, SIG_IGN);
             setrlimit(RLIMIT_FSIZE, &full);
             FileOStream out(path("short.dat"));
             out.writeBytes(std::string(100, 'x'));
             // Closed while the limit still holds, so that bytes the stream may have kept back
             // meet it too.
             out.close();
             // The limit covers the whole process, so it is lifted before anything else runs, and
             // before SIGXFSZ gets back its old action, which by default ends the process.
             setrlimit(RLIMIT_FSIZE, &before);
             signal(SIGXFSZ, previous);
             EXPECT_EQ(test::readFile(path("short.dat")), "\x01\x02");
             return out.status();
         },
         streamWriteError},
    };
    for (const Case& c : cases) {
        // The cases share one list; without clearing it, the comparison with a single status would
        // fail from the second case on.
        reported.clear();
        EXPECT_EQ(c.run(), c.status) << c.what;
        EXPECT_EQ(reported, std::vector<int>{c.status}) << c.what;
    }
}

TEST(StreamErrorText, NamesEachStatus) {
    const std::pair<int, std::string_view> cases[] = {
        {streamAccessError, "Stream access error"},
        {streamReadError, "Read beyond end of stream"},
        {streamWriteError, "Cannot expand stream"},
        {streamGetError, "Unregistered type read from stream"},
        {streamPutError, "Unregistered type written to stream"},
        {streamInitError, ""},
    };
    for (const auto& [status, text] : cases) EXPECT_EQ(streamErrorText(status), text) << status;
}

}  // namespace
}  // namespace pelto
