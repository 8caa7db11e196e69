/*
 * Runs FileEditor against real files in a temporary directory and checks the bytes on disk, the
 * state of the editor and the questions it asks. A test opens an editor through the fixture,
 * changes its text at given marks, then saves or closes it. The questions leave through the global
 * editorQuery, which the fixture points at recordingQuery while a test runs; that function notes
 * them in the fixture's log and takes its answers from there. The tests on permissions lock a file
 * or directory, save with the permission bits in force, and unlock before the directory is cleared
 * away.
 */
#include "editor/file_editor.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editor/editor_query.hpp"
#include "support/file_contents.hpp"
#include "support/file_permissions_apply.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

namespace fs = std::filesystem;

// The queries the editor asked, with the name it gave (a message's text), and the answers it
// gets.
struct QueryLog {
    std::vector<std::pair<uint16_t, std::string>> asked;
    // Returned for every code but qrySaveAs, whose answer follows from saveAsName.
    uint16_t answer = cmdCancel;
    std::string saveAsName;  // what the "save as" dialog puts in, empty: cancelled
};
// recordingQuery has no state of its own and finds the log of the running test here. It is set
// only while a fixture lives, and the function uses it unchecked.
QueryLog* queryLog = nullptr;

// The code decides what info points to: a MessageQuery for qryMessage, otherwise a std::string
// with the file name, or null, which is logged as an empty name.
uint16_t recordingQuery(uint16_t code, void* info) {
    if (code == qryMessage) {
        queryLog->asked.emplace_back(code, std::string(static_cast<MessageQuery*>(info)->text));
        return queryLog->answer;
    }
    auto* name = static_cast<std::string*>(info);
    // Logged before qrySaveAs overwrites the string, so the entry holds the name the editor passed
    // in and not the one it gets back.
    queryLog->asked.emplace_back(code, name ? *name : std::string());
    if (code == qrySaveAs) {
        if (queryLog->saveAsName.empty()) return cmdCancel;
        *name = queryLog->saveAsName;
        return cmdOK;
    }
    return queryLog->answer;
}

using test::readFile;

// The stream is a temporary: it is flushed and closed at the end of the statement, so the bytes
// are on disk when the function returns. Binary mode keeps line breaks as given.
void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct FileEditorTest : ::testing::Test {
    test::TempDirectory dir;
    QueryLog log;
    // Initialised before the constructor body replaces the global, so it holds the query to put
    // back.
    EditorQuery previousQuery = editorQuery;

    FileEditorTest() {
        queryLog = &log;
        editorQuery = recordingQuery;
    }
    // Members are destroyed after this body, so the global pointer is cleared while the log still
    // exists.
    ~FileEditorTest() override {
        editorQuery = previousQuery;
        queryLog = nullptr;
    }

    // A bare name ends up in the temporary directory, as the checks on fileName show; an empty one
    // gives an untitled text.
    std::unique_ptr<FileEditor> open(const std::string& name) {
        auto editor =
            std::make_unique<FileEditor>(Rect(0, 0, 60, 10), nullptr, nullptr, nullptr, name);
        editor->initFile();
        return editor;
    }
    // Two equal marks select nothing, so the text is inserted at that position and replaces
    // nothing. The length goes through uint16_t, so one call can take at most 65535 bytes.
    static void type(FileEditor& editor, TextPos at, const std::string& text) {
        editor.setMarks(at, at, false);
        editor.insertText(text.data(), static_cast<uint16_t>(text.size()), false);
    }
    static std::string text(const FileEditor& editor) {
        std::string out(static_cast<size_t>(editor.textLength), '\0');
        // The last position is inclusive, hence the minus one; an empty text gives the range 0 to
        // -1.
        editor.copyOut(out.data(), 0, editor.textLength - 1);
        return out;
    }
    // Names in the directory besides the given ones: left-over new files.
    std::vector<std::string> strayFiles(const std::vector<std::string>& expected) const {
        std::vector<std::string> stray;
        // The iterator does not descend: a subdirectory counts as one name and its contents are
        // not listed.
        for (const auto& entry : fs::directory_iterator(dir.dir())) {
            const std::string name = entry.path().filename().string();
            if (std::find(expected.begin(), expected.end(), name) == expected.end())
                stray.push_back(name);
        }
        return stray;
    }
};

TEST_F(FileEditorTest, FilesLoadAndSaveByteForByte) {
    // The length is given because the text holds NUL bytes, one of them at the end; without it the
    // string would stop after "a".
    const std::string binary("a\0b\r\n\x01\xff\x1a\0", 9);
    const std::string cases[] = {"", "no line break", "two\r\nlines\r\n", binary,
                                 std::string(100000, 'x') + "\r\nend"};
    for (const std::string& bytes : cases) {
        writeFile(dir.dir() + "m.txt", bytes);
        auto editor = open("m.txt");
        ASSERT_TRUE(editor->valid(cmdValid));
        EXPECT_EQ(text(*editor), bytes);
        EXPECT_FALSE(editor->modified);
        EXPECT_EQ(editor->cursor, 0);
        // With the file gone, equal bytes below can only come from saveFile, which therefore has
        // to write an unmodified text too.
        fs::remove(dir.dir() + "m.txt");
        ASSERT_TRUE(editor->saveFile());
        EXPECT_EQ(readFile(dir.dir() + "m.txt"), bytes);
    }
    EXPECT_TRUE(log.asked.empty());
}

// The reader counts the lines of a UTF-8 file with LF while it reads, a lone CR ending one too;
// in a file kept byte for byte (mixed line ends) only CRs end lines.
TEST_F(FileEditorTest, ALoadedTextKnowsItsLines) {
    // The bytes of the file and the expected lineCount. The first has three line ends and so four
    // lines, the last of them empty; in the third only the CR counts, which gives two.
    const std::pair<std::string, int32_t> cases[] = {
        {"eins\rzwei\ndrei\n", 4},
        {"Gr\xC3\xBC\xC3\x9F", 1},
        {"a\r\nb\n", 2},
    };
    for (const auto& [bytes, lines] : cases) {
        writeFile(dir.dir() + "m.txt", bytes);
        auto editor = open("m.txt");
        EXPECT_EQ(editor->lineCount, lines) << bytes;
    }
}

TEST_F(FileEditorTest, BothSidesOfTheGapAreWritten) {
    writeFile(dir.dir() + "m.txt", "Hallo Welt\r\n");
    auto editor = open("m.txt");
    // Position 6 lies between "Hallo " and "Welt", so the save has text to collect before and
    // behind the gap.
    type(*editor, 6, "schöne ");
    ASSERT_TRUE(editor->modified);
    ASSERT_TRUE(editor->saveFile());
    EXPECT_FALSE(editor->modified);
    EXPECT_EQ(readFile(dir.dir() + "m.txt"), "Hallo schöne Welt\r\n");
}

TEST_F(FileEditorTest, MissingFileIsAnEmptyNewTextAndSavingCreatesIt) {
    auto editor = open("neu.txt");
    EXPECT_TRUE(editor->valid(cmdValid));
    EXPECT_EQ(editor->textLength, 0);
    EXPECT_FALSE(editor->modified);
    // Opening alone must not create the file.
    EXPECT_FALSE(fs::exists(dir.dir() + "neu.txt"));
    type(*editor, 0, "x");
    ASSERT_TRUE(editor->saveFile());
    EXPECT_EQ(readFile(dir.dir() + "neu.txt"), "x");
    EXPECT_TRUE(log.asked.empty());
}

// Needs a file system that tells letter case apart. A folded name would load "klein" or write over
// the wrong file.
TEST_F(FileEditorTest, TheNameKeepsItsLetterCase) {
    writeFile(dir.dir() + "Brief.TXT", "gross");
    writeFile(dir.dir() + "brief.txt", "klein");
    auto editor = open("Brief.TXT");
    EXPECT_EQ(editor->fileName, dir.dir() + "Brief.TXT");
    EXPECT_EQ(text(*editor), "gross");
    type(*editor, 0, "!");
    ASSERT_TRUE(editor->saveFile());
    EXPECT_EQ(readFile(dir.dir() + "Brief.TXT"), "!gross");
    EXPECT_EQ(readFile(dir.dir() + "brief.txt"), "klein");
}

TEST_F(FileEditorTest, StoreGrowsAndShrinksInSteps) {
    writeFile(dir.dir() + "m.txt", std::string(4096, 'a'));
    auto editor = open("m.txt");
    // 4096 bytes fill the store exactly and leave no gap, so a single typed byte forces the next
    // step, 8192. An empty text still gets one step of 4096.
    EXPECT_EQ(editor->storeSize, 4096);
    EXPECT_EQ(editor->gapSize, 0);
    type(*editor, 10, "b");
    EXPECT_EQ(editor->storeSize, 8192);
    EXPECT_EQ(open("leer.txt")->storeSize, 4096);
}

TEST_F(FileEditorTest, AFileThatCannotBeReadIsReportedAndInvalid) {
    dir.subdir("ordner");
    writeFile(dir.dir() + "geheim.txt", "x");
    chmod((dir.dir() + "geheim.txt").c_str(), 0);
    // Root may read a file of mode 0, so the permission bits have to be made to count, here until
    // the end of the test.
    test::FilePermissionsApply asAUser;
    for (const std::string name : {"ordner", "geheim.txt"}) {
        log.asked.clear();
        auto editor = open(name);
        EXPECT_FALSE(editor->valid(cmdValid)) << name;
        EXPECT_EQ(editor->textLength, 0);
        ASSERT_EQ(log.asked.size(), 1u) << name;
        EXPECT_EQ(log.asked[0], std::make_pair(qryReadError, dir.dir() + name));
    }
}

TEST_F(FileEditorTest, SavingKeepsThePermissionBitsAndLeavesNoNewFileBehind) {
    writeFile(dir.dir() + "m.txt", "alt");
    // Under the common umask 022 a new file would get 0644, so finding 0640 after the save shows
    // that the bits were carried over.
    chmod((dir.dir() + "m.txt").c_str(), 0640);
    auto editor = open("m.txt");
    type(*editor, 3, "-neu");
    ASSERT_TRUE(editor->saveFile());
    struct stat st {};
    ASSERT_EQ(stat((dir.dir() + "m.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(readFile(dir.dir() + "m.txt"), "alt-neu");
    EXPECT_TRUE(strayFiles({"m.txt"}).empty());
}

TEST_F(FileEditorTest, SavingThroughALinkReplacesTheFileItPointsTo) {
    writeFile(dir.dir() + "ziel.txt", "alt");
    // The target is relative and is resolved from the directory of the link.
    fs::create_symlink("ziel.txt", dir.dir() + "link.txt");
    auto editor = open("link.txt");
    type(*editor, 0, "neu ");
    ASSERT_TRUE(editor->saveFile());
    // Putting a new file in place of the link itself would turn it into a plain file and leave
    // "alt" in ziel.txt.
    EXPECT_TRUE(fs::is_symlink(dir.dir() + "link.txt"));
    EXPECT_EQ(readFile(dir.dir() + "ziel.txt"), "neu alt");
}

// A full disk: the child may write only a few bytes; SIGXFSZ ignored turns the excess into a
// failed write. Also where the file is written in place, its old bytes come back whole.
TEST_F(FileEditorTest, AFailedWriteLeavesTheOldFileWholeAndTheTextModified) {
    // 3006 bytes, below the child's limit of 4096, so the old text can be written back. With 5000
    // more typed in, the new one has 8006 and must fail on the way.
    const std::string old = std::string(3000, 'o') + "\r\nEnde";
    for (const char* folder : {"", "fest/"}) {
        SCOPED_TRACE(folder);
        log.asked.clear();
        const std::string path = dir.dir() + folder + "m.txt";
        if (*folder != '\0') dir.subdir("fest");
        writeFile(path, old);
        auto editor = open(path);
        type(*editor, 2000, std::string(5000, 'n'));
        // Done after the file is written and opened: from here on the directory takes no new file,
        // which leaves writing in place.
        if (*folder != '\0') chmod((dir.dir() + folder).c_str(), 0555);
        // The size limit and the ignored signal hold for a whole process, so they are kept to a
        // child. It works on copies of the editor and the log and can report only through its exit
        // status.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::FilePermissionsApply asAUser;
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            const bool saved = editor->saveFile();
            const bool reported = log.asked.size() == 1 && log.asked[0].first == qryWriteError &&
                                  log.asked[0].second == path;
            // _exit skips destructors and exit handlers, so the child does not clear away the
            // directory that the parent still has to check.
            _exit(!saved && editor->modified && reported ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        chmod((dir.dir() + folder).c_str(), 0755);
        // A child killed by a signal has no exit status to read.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the save did not fail as reported";
        EXPECT_EQ(readFile(path), old);
        EXPECT_TRUE(strayFiles({"m.txt", "fest"}).empty());
    }
}

// A longer and a shorter text: the file holds the new text and nothing of the old behind it.
TEST_F(FileEditorTest, WhereTheDirectoryTakesNoNewFileTheFileIsWrittenInPlace) {
    // The first text grows from 3 to 6 bytes. The second shrinks from 21 to 3: if the file were
    // not cut, it would read "neue lange alte Zeile".
    const struct {
        const char* old;
        TextPos from, to;  // replaced by "neu"
        const char* saved;
    } cases[] = {
        {"alt", 0, 0, "neualt"},
        {"eine lange alte Zeile", 0, 21, "neu"},
    };
    dir.subdir("fest");
    const std::string path = dir.dir() + "fest/m.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old);
        log.asked.clear();
        writeFile(path, c.old);
        // Without write permission on the directory no file can be created or renamed in it, while
        // m.txt itself stays writable.
        chmod((dir.dir() + "fest").c_str(), 0555);
        auto editor = open(path);
        editor->setMarks(c.from, c.to, false);
        editor->insertText("neu", 3, false);
        bool saved = false;
        {
            test::FilePermissionsApply asAUser;
            saved = editor->saveFile();
        }
        chmod((dir.dir() + "fest").c_str(), 0755);
        EXPECT_TRUE(saved);
        EXPECT_EQ(readFile(path), c.saved);
        EXPECT_TRUE(log.asked.empty());
    }
}

// A new file beside it would belong to the user who saves: the file keeps its group by being
// written over instead. Only the privileged can give a file a group of which they are no member.
TEST_F(FileEditorTest, AFileWhoseGroupANewFileCouldNotHaveIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file a foreign group needs root";
    const std::string path = dir.dir() + "m.txt";
    writeFile(path, "alt");
    constexpr gid_t foreignGroup = 4242;
    // An owner of -1 leaves the owner as it is and changes the group alone.
    ASSERT_EQ(chown(path.c_str(), static_cast<uid_t>(-1), foreignGroup), 0);
    chmod(path.c_str(), 0660);
    auto editor = open(path);
    type(*editor, 0, "neu ");
    bool saved = false;
    {
        test::FilePermissionsApply asAUser(test::FilePermissionsApply::alsoOwners);
        saved = editor->saveFile();
    }
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFile(path), "neu alt");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_gid, foreignGroup);
    EXPECT_EQ(st.st_mode & 07777, 0660u);
    EXPECT_TRUE(strayFiles({"m.txt"}).empty());
}

TEST_F(FileEditorTest, UncreatableFileIsACreateError) {
    // The directory "fehlt" does not exist. Opening treats this like any missing file; the error
    // comes up when the save tries to create it.
    auto editor = open("fehlt/m.txt");
    ASSERT_TRUE(editor->valid(cmdValid));
    type(*editor, 0, "x");
    EXPECT_FALSE(editor->saveFile());
    EXPECT_TRUE(editor->modified);
    ASSERT_EQ(log.asked.size(), 1u);
    EXPECT_EQ(log.asked[0], std::make_pair(qryCreateError, dir.dir() + "fehlt/m.txt"));
}

TEST_F(FileEditorTest, SaveAsTakesTheChosenNameAndCancelKeepsTheOldOne) {
    auto editor = open("");
    type(*editor, 0, "Text");
    // saveAsName is still empty, so recordingQuery answers the "save as" question with cmdCancel.
    EXPECT_FALSE(editor->saveFile()) << "cancelled";
    EXPECT_EQ(editor->fileName, "");
    EXPECT_TRUE(editor->modified);
    log.saveAsName = "Neu.txt";
    ASSERT_TRUE(editor->saveFile());
    EXPECT_EQ(editor->fileName, dir.dir() + "Neu.txt");
    EXPECT_EQ(readFile(dir.dir() + "Neu.txt"), "Text");
    EXPECT_FALSE(editor->modified);
}

TEST_F(FileEditorTest, ClosingAModifiedTextAsksAndFollowsTheAnswer) {
    writeFile(dir.dir() + "m.txt", "alt");
    // modifiedAfter is false for No as well: the changes are given up, though nothing is written.
    // Only a cancelled close keeps the text modified.
    const struct {
        bool named;
        uint16_t answer;
        bool expected;
        bool modifiedAfter;
        uint16_t query;
    } cases[] = {
        {true, cmdYes, true, false, qrySaveModified},
        {true, cmdNo, true, false, qrySaveModified},
        {true, cmdCancel, false, true, qrySaveModified},
        // Yes on an untitled text opens "save as", which is cancelled here.
        {false, cmdYes, false, true, qrySaveUntitled},
        {false, cmdNo, true, false, qrySaveUntitled},
    };
    for (const auto& c : cases) {
        auto editor = open(c.named ? "m.txt" : "");
        EXPECT_TRUE(editor->valid(cmdClose)) << "unmodified: no question";
        type(*editor, 0, "x");
        log.asked.clear();
        log.answer = c.answer;
        EXPECT_EQ(editor->valid(cmdClose), c.expected) << c.answer;
        EXPECT_EQ(editor->modified, c.modifiedAfter) << c.answer;
        // Only the first question is compared, since Yes on an untitled text logs a second one for
        // "save as".
        ASSERT_FALSE(log.asked.empty());
        EXPECT_EQ(log.asked[0].first, c.query);
    }
    // Only the first round saved. Had No or Cancel written the file as well, there would be more
    // than one "x" in front.
    EXPECT_EQ(readFile(dir.dir() + "m.txt"), "xalt");
}

}  // namespace
}  // namespace pelto
