/*
 * Recognizes git's message files by name, finds what starts a comment line in them and locates the
 * scissors line. The marker comes from a git process run in the file's directory; the text itself
 * is read for it only when git reports "auto". That marker then goes into gitCommentLines, where
 * an empty one ends the search at once.
 */
#include "message/git_message.hpp"

#include <array>
#include <optional>

#include "platform/child_process.hpp"

namespace pelto {

namespace {

constexpr std::string_view composeFilePrefix = ".gitsendemail.msg.";
constexpr std::string_view composeMarker = "GIT:";
constexpr std::string_view defaultMarker = "#";
constexpr std::string_view scissors = " ------------------------ >8 ------------------------";
// The characters git's "auto" chooses from, in its order.
constexpr std::string_view autoCandidates = "#;@!$%^&|:";

std::string_view baseName(std::string_view path) {
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The line comes without its line break. copyOut takes the last position inclusively, hence end -
// 1; an empty line skips the call, as its range would end before it starts.
std::string lineAt(const TextBuffer& text, TextPos lineStart) {
    const TextPos end = text.endOfLine(lineStart);
    std::string line(static_cast<size_t>(end - lineStart), '\0');
    if (end > lineStart) text.copyOut(line.data(), lineStart, end - 1);
    return line;
}

bool isScissorsLine(std::string_view line, std::string_view marker) {
    // The whole line must match: one more blank behind the dashes and it is an ordinary line.
    return line.size() == marker.size() + scissors.size() && line.starts_with(marker) &&
           line.substr(marker.size()) == scissors;
}

// The character git's "auto" took: the one its scissors line starts with, else the one that
// starts the last line starting with any of them (the template ends with its comments).
std::string autoMarker(const TextBuffer& text) {
    char last = defaultMarker[0];
    for (TextPos p = 0; p < text.textLength; p = text.lineAfter(p)) {
        const std::string line = lineAt(text, p);
        if (line.empty() || autoCandidates.find(line[0]) == std::string_view::npos) continue;
        // The scissors line decides at once, because a diff below it may have lines starting with
        // other candidates, such as "@@".
        if (isScissorsLine(line, line.substr(0, 1))) return line.substr(0, 1);
        // Later lines override earlier ones: with "#12 fixed" in the body and "; Please enter"
        // below it, the result is ';'.
        last = line[0];
        // A last line without a line break ends the loop here, so no position behind the text is
        // asked for.
        if (text.endOfLine(p) == text.textLength) break;
    }
    return std::string(1, last);
}

}  // namespace

bool isGitMessageFile(std::string_view path) {
    static constexpr std::array<std::string_view, 4> names = {"COMMIT_EDITMSG", "TAG_EDITMSG",
                                                              "MERGE_MSG", "SQUASH_MSG"};
    const std::string_view name = baseName(path);
    for (std::string_view known : names)
        if (name == known) return true;
    // The compose file's name goes on behind this prefix, so the start is enough; the four names
    // above must match whole, case included.
    return name.starts_with(composeFilePrefix);
}

std::string gitCommentMarker(std::string_view systemPath, const TextBuffer& text) {
    if (baseName(systemPath).starts_with(composeFilePrefix)) return std::string(composeMarker);
    const size_t slash = systemPath.rfind('/');
    // The slash stays in the directory, so that a file in the root gives "/" and not an empty
    // string.
    const std::string directory = slash == std::string_view::npos
                                      ? std::string(".")
                                      : std::string(systemPath.substr(0, slash + 1));
    // Both names set the same thing; the one set last counts, as in git.
    const std::optional<std::string> output =
        outputOf({"git", "config", "--get-regexp", "^core\\.comment(char|string)$"}, directory);
    if (!output || output->empty()) return std::string(defaultMarker);
    // For "core.commentchar ;\ncore.commentstring //\n" the last line break goes first, or the
    // last line would be empty; "//" results. With a single line rfind finds nothing, and npos + 1
    // wraps to 0, its start.
    std::string_view lines = *output;
    if (lines.ends_with('\n')) lines.remove_suffix(1);
    const std::string_view lastLine = lines.substr(lines.rfind('\n') + 1);
    const size_t blank = lastLine.find(' ');
    if (blank == std::string_view::npos) return std::string(defaultMarker);
    // The split is at the first blank, so a marker may hold blanks itself.
    const std::string_view value = lastLine.substr(blank + 1);
    if (value == "auto") return autoMarker(text);
    return value.empty() ? std::string(defaultMarker) : std::string(value);
}

CommentLines gitCommentLines(const TextBuffer& text, std::string_view marker) {
    // A tailStart of -1 means that no scissors line was found; the first one found sets it.
    CommentLines lines{std::string(marker), -1};
    if (marker.empty()) return lines;
    for (TextPos p = 0; p < text.textLength; p = text.lineAfter(p)) {
        if (lines.holds(text, p) && isScissorsLine(lineAt(text, p), marker)) {
            lines.tailStart = p;
            break;
        }
        if (text.endOfLine(p) == text.textLength) break;
    }
    return lines;
}

}  // namespace pelto
