/*
 * Checks how options, the extra colour and the input history are loaded from and saved to real
 * files, down to single bytes. Each test works in a directory of its own and passes its prefix to
 * the load and save functions. These work on the global options() and historyBlock(), which tests
 * change in between and reset to prove that a value came from disk. Messages from saving are
 * collected in a list instead of being shown, so failures can be compared by text and flags.
 */
#include "app/options.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "framework/history_block.hpp"
#include "framework/message_box_layout.hpp"
#include "framework/object_stream.hpp"

namespace pelto {

namespace {

struct OptionsFiles : ::testing::Test {
    // Process id and test name keep tests that run at the same time out of each other's files.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("pelto-options-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Ends in a slash, since file names are appended to it directly.
    std::string prefix;
    std::vector<std::pair<std::string, uint16_t>> reports;  // text, message box flags
    // Only the history is emptied here. The global options keep what an earlier test left, so each
    // test loads them or sets the defaults before relying on them.
    OptionsFiles() {
        std::filesystem::create_directories(dir);
        prefix = dir.string() + "/";
        registerOptionsType();
        historyBlock().clear();
    }
    ~OptionsFiles() override { std::filesystem::remove_all(dir); }
    // A missing file reads as an empty string, just like an empty one.
    std::string read(const char* name) {
        std::ifstream in(dir / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The text is copied into the list, as the view need not outlive the call. The callback refers
    // to the fixture and must not be kept beyond it.
    OptionsReport reporter() {
        return [this](std::string_view m, uint16_t flags) { reports.emplace_back(m, flags); };
    }
};

}  // namespace

TEST_F(OptionsFiles, MissingFilesGiveTheDefaults) {
    loadOptions(prefix);
    loadHistory(prefix);
    const Options& o = options();
    EXPECT_EQ(o.optSpecialCharFlags, 2);
    EXPECT_EQ(o.optSpellFlags, 1);
    EXPECT_EQ(o.optEditorFlags, 15);
    EXPECT_EQ(o.optLineLength, 70);
    EXPECT_EQ(o.optPalette.size(), 138u);  // the file's 137 and "Unbekanntes Wort"
    EXPECT_EQ(o.optDictionary, "NONAME.WOB");
    // An empty history still uses one byte.
    EXPECT_EQ(historyBlock().usedBytes(), 1u);
}

// The options file keeps its 137 entries; the colour of unknown words lives in farben.txt.
TEST_F(OptionsFiles, TheColoursBeyondTheOptionsFileHaveAFileOfTheirOwn) {
    loadOptions(prefix);
    // Index 137 is the 138th colour, the first one past those in the options file. The text file
    // numbers it from one and writes the value in hex: "138 1E".
    options().optPalette[137] = '\x1E';
    ASSERT_TRUE(saveOptions(prefix, reporter()));
    EXPECT_EQ(static_cast<uint8_t>(read("pelto.opt")[10]), 137);
    EXPECT_EQ(read("farben.txt"), "138 1E\n");
    options() = Options{};
    loadOptions(prefix);
    EXPECT_EQ(options().optPalette.size(), 138u);
    EXPECT_EQ(options().optPalette[137], '\x1E');
    // A damaged line leaves the default.
    std::ofstream(dir / "farben.txt") << "138 zz\n";
    // The options still hold 1E from the load before, so getting 0C shows that loading returns to
    // the default and does not keep the current colour.
    loadOptions(prefix);
    EXPECT_EQ(options().optPalette[137], '\x0C');
}

TEST_F(OptionsFiles, SavedFileIsTheStoredLayoutAndLoadsBack) {
    loadOptions(prefix);
    options().optLineLength = 72;
    options().optDictionary = "DEUTSCH.WOB";
    historyBlock().add(10, "Suchtext");
    ASSERT_TRUE(saveOptions(prefix, reporter()));
    std::string bytes = read("pelto.opt");
    // The two strings fill the end of the file: 10 + 256 = 266 and 266 + 256 = 522, so each has a
    // length byte and 255 bytes of room.
    ASSERT_EQ(bytes.size(), 522u);
    // The casts matter where char is signed: E8 would otherwise compare as a negative number.
    EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0xE8);
    EXPECT_EQ(static_cast<uint8_t>(bytes[1]), 0x03);
    EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 2);
    EXPECT_EQ(static_cast<uint8_t>(bytes[8]), 72);
    EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 137);  // palette length byte
    EXPECT_EQ(static_cast<uint8_t>(bytes[266]), 11);  // dictionary length byte
    EXPECT_EQ(bytes.substr(267, 11), "DEUTSCH.WOB");
    std::string history = read("history.dat");
    // Two bytes of length come before the history's own bytes.
    EXPECT_EQ(history.size(), 2u + historyBlock().usedBytes());

    // With the globals reset, the values checked below can only come from the files.
    options() = Options{};
    historyBlock().clear();
    loadOptions(prefix);
    loadHistory(prefix);
    EXPECT_EQ(options().optLineLength, 72);
    EXPECT_EQ(options().optDictionary, "DEUTSCH.WOB");
    EXPECT_EQ(historyBlock().entry(10, 0), "Suchtext");
    EXPECT_TRUE(reports.empty());
}

TEST_F(OptionsFiles, OversizedHistoryIsIgnoredAndUncreatableOptionsAreReported) {
    {
        std::ofstream out(dir / "history.dat", std::ios::binary);
        out.put(static_cast<char>(0x01));
        // The low byte comes first: 0x0801 is 2049.
        out.put(static_cast<char>(0x08));  // N = 2049
        out << std::string(2049, '\0');
    }
    loadHistory(prefix);
    EXPECT_EQ(historyBlock().usedBytes(), 1u);

    std::filesystem::create_directory(dir / "pelto.opt");  // cannot be created as a file
    loadOptions(prefix);
    EXPECT_FALSE(saveOptions(prefix, reporter()));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, "\x03Optionen konnten nicht gespeichert werden");
    EXPECT_EQ(reports[0].second, mfInformation | mfOKButton);
    // Two length bytes and the single byte of an empty history. The oversized file of 2051 bytes
    // has been replaced although the options failed.
    EXPECT_EQ(read("history.dat").size(), 3u);  // still written
}

// Files that open but take no byte (a full disk): each is named in an error box.
// A full disk: it takes a single byte; SIGXFSZ ignored turns the excess into a failed write.
TEST_F(OptionsFiles, AFailedWriteIsAnErrorBoxNamingTheFile) {
    setDefaultOptions(options());
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // afterwards.
    const rlimit full{1, before.rlim_max};
    const auto previous = signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &full);
    const bool saved = saveOptions(prefix, reporter());
    // The limit holds for the whole process, so it is lifted before any check can write output.
    // The signal follows second, since its default action would end the process on an excess
    // write.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    // Even an empty history needs three bytes, so both files exceed the limit, and the second is
    // tried although the first failed.
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& [name, report] :
         {std::pair{"pelto.opt", reports[0]}, {"history.dat", reports[1]}}) {
        // The literal is split after the escape because the "F" of "Fehler" would otherwise be
        // read as another hex digit.
        EXPECT_EQ(report.first,
                  "\x03"
                  "Fehler beim Schreiben der Datei " +
                      prefix + name + ".");
        EXPECT_EQ(report.second, mfError | mfOKButton);
    }
}

}  // namespace pelto
