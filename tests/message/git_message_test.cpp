/*
 * Checks how a message file from git is recognised, which marker starts its comments, and which
 * parts of it reformatting must leave alone. The marker comes from the file name, the repository's
 * configuration or the text itself; gitCommentLines turns it into comment lines and the start of
 * an untouched tail. A buffer that returns this from commentLines passes it on to
 * reformatParagraphs. The configuration test runs the real git program, so git must be installed.
 */
#include "message/git_message.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "editor/editor_fixture.hpp"
#include "editor/paragraph_format.hpp"
#include "support/temp_directory.hpp"

namespace pelto {
namespace {

// The last part of the path decides: a bare "SQUASH_MSG" counts, and the directory .git is not
// needed. A longer name such as COMMIT_EDITMSG.txt does not match, while the send-email file is
// known by its beginning, as its ending varies.
TEST(GitMessage, IsKnownByTheFileName) {
    const std::pair<const char*, bool> cases[] = {
        {"/repo/.git/COMMIT_EDITMSG", true},
        {"/repo/.git/worktrees/x/TAG_EDITMSG", true},
        {".git/MERGE_MSG", true},
        {"SQUASH_MSG", true},
        {"/repo/.git/.gitsendemail.msg.Xa81kq", true},
        {"/repo/COMMIT_EDITMSG.txt", false},
        {"/tmp/mutt-host-1000-123", false},
        {"/tmp/0001-Fix.patch", false},
    };
    for (const auto& [path, isGit] : cases) EXPECT_EQ(isGitMessageFile(path), isGit) << path;
}

// A buffer holding a git message whose comments start with marker.
class GitBuffer : public test::FixedBuffer {
  public:
    explicit GitBuffer(std::string marker) : FixedBuffer(1 << 12), marker_(std::move(marker)) {}
    // Worked out anew from the current text at each call, so the positions stay right while
    // reformatting changes the text.
    CommentLines commentLines() const override { return gitCommentLines(*this, marker_); }

  private:
    std::string marker_;
};

const char* const scissors = " ------------------------ >8 ------------------------\r\n";

TEST(GitMessage, CommentsAndAllFromTheScissorsLineOnAreLeftAsTheyAre) {
    struct Case {
        const char* name;
        std::string marker;
        std::string before;
        std::string after;
    };
    // Brackets show the marked range and "|" the cursor afterwards. Under the marker ";" the line
    // "# zwei" is ordinary text and joins with "drei". In the first case the diff lines carry no
    // marker; just their place behind the scissors line keeps them from being joined.
    const Case cases[] = {
        {"commit -v", "#",
         "[Kurz gefasst\r\n\r\nLanger Text\r\nder umbricht\r\n# Bitte eine Nachricht\r\n"
         "# eingeben.\r\n#" +
             std::string(scissors) +
             "# Nicht entfernen.\r\ndiff --git a/x b/x\r\n"
             "+neue Zeile\r\n+noch eine\r\n]",
         "Kurz gefasst\r\n\r\nLanger Text der umbricht\r\n# Bitte eine Nachricht\r\n"
         "# eingeben.\r\n#" +
             std::string(scissors) +
             "# Nicht entfernen.\r\ndiff --git a/x b/x\r\n"
             "+neue Zeile\r\n+noch eine|\r\n"},
        {"core.commentChar", ";", "[eins\r\n; Kommentar\r\n; noch einer\r\n# zwei\r\ndrei\r\n]",
         "eins\r\n; Kommentar\r\n; noch einer\r\n# zwei drei|\r\n"},
        {"send-email compose file", "GIT:",
         "[Hallo,\r\nanbei\r\nGIT: Lines beginning in \"GIT:\" will be removed.\r\nGIT:\r\n]",
         "Hallo, anbei\r\nGIT: Lines beginning in \"GIT:\" will be removed.\r\nGIT:|\r\n"},
        {"no marker: a plain text", "", "[eins\r\n# zwei\r\n]", "eins # zwei|\r\n"},
    };
    for (const Case& c : cases) {
        GitBuffer b(c.marker);
        b.wrapColumn = 70;
        test::loadMarked(b, c.before);
        reformatParagraphs(b, [] { return uint64_t{0}; });
        EXPECT_EQ(test::markedText(b), c.after) << c.name;
    }
}

TEST(GitMessage, TheScissorsLineIsTheMarkerAndTheCutLineAlone) {
    const std::string line = std::string(scissors).substr(0, std::string(scissors).size() - 2);
    // In "a\r\n#" the marker is at position 3, which is where the tail starts; -1 means there is
    // none. The line may end with the text, but a space before the marker or behind the cut line
    // spoils it.
    const std::pair<std::string, TextPos> cases[] = {
        {"a\r\n#" + line + "\r\nb", 3},   {"a\r\n#" + line, 3},
        {"a\r\n;" + line + "\r\nb", -1},  {"a\r\n#" + line + " \r\nb", -1},
        {"a\r\n #" + line + "\r\nb", -1},
    };
    for (const auto& [text, start] : cases) {
        test::FixedBuffer b(1 << 10);
        b.load(text);
        EXPECT_EQ(gitCommentLines(b, "#").tailStart, start) << text;
    }
}

// git itself is asked, in the repository the file belongs to.
TEST(GitMessage, TheCommentMarkerComesFromGitsConfiguration) {
    const test::TempDirectory dir;
    test::FixedBuffer text(1 << 10);
    text.load("Nachricht\r\n# ein Kommentar\r\n");
    // Used as a path alone: git init creates the .git directory but not this file, and the message
    // text comes from the buffer.
    const std::string commitFile = dir.dir() + "repo/.git/COMMIT_EDITMSG";
    EXPECT_EQ(gitCommentMarker(dir.dir() + "COMMIT_EDITMSG", text), "#") << "no repository";
    ASSERT_EQ(std::system(("git init -q " + dir.dir() + "repo").c_str()), 0);
    EXPECT_EQ(gitCommentMarker(commitFile, text), "#") << "nothing set";
    const std::string config = "git -C " + dir.dir() + "repo config ";
    // The quotes keep the shell from taking the semicolon as the end of the command.
    ASSERT_EQ(std::system((config + "core.commentChar ';'").c_str()), 0);
    EXPECT_EQ(gitCommentMarker(commitFile, text), ";");
    ASSERT_EQ(std::system((config + "core.commentChar auto").c_str()), 0);
    // With "auto" the configuration names no character, so the text has to tell. Its first line
    // starts with "#" but is message text; the comments at its end show ";".
    text.load("# kein Kommentar\r\n; Bitte eine Nachricht eingeben\r\n;\r\n");
    EXPECT_EQ(gitCommentMarker(commitFile, text), ";") << "auto";
    // The file name outranks both the configuration, still "auto", and the text, which would give
    // ";".
    EXPECT_EQ(gitCommentMarker(dir.dir() + "repo/.git/.gitsendemail.msg.abc", text), "GIT:");
}

}  // namespace
}  // namespace pelto
