#pragma once

#include <string>
#include <string_view>

#include "editor/comment_lines.hpp"
#include "editor/text_buffer.hpp"

namespace pelto {

// Whether the file (a path, any form) is one that git hands to an editor for a message:
// COMMIT_EDITMSG, TAG_EDITMSG, MERGE_MSG, SQUASH_MSG, or the compose file of git send-email.
bool isGitMessageFile(std::string_view path);

// What starts a comment line in that file: "GIT:" in the send-email compose file; otherwise
// git's core.commentChar (or core.commentString) as git itself reports it for the file's
// repository, "#" when none is set or git cannot be asked. "auto" is resolved on the text, as git
// chose a character that no line of the message starts with.
std::string gitCommentMarker(std::string_view systemPath, const TextBuffer& text);

// The comment lines of a git message whose comments start with marker: every line starting
// with it, and every line from the scissors line ("# ------------------------ >8 -----...") on.
CommentLines gitCommentLines(const TextBuffer& text, std::string_view marker);

}  // namespace pelto
