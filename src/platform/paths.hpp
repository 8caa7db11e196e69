#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/message_form.hpp"
#include "platform/terminal.hpp"

// Paths inside the program are CP437 strings with "/" separators; letter case is never changed.
namespace pelto {

struct PathParts {
    std::string dir;   // up to and including the last "/"; empty for a bare name
    std::string name;  // without the extension
    std::string ext;   // from the last "." of the name on, dot included; empty when none
};

// The current working directory without a trailing "/" ("/" for the root); empty when unknown.
std::string currentDirectory();
// An absolute path: a relative one is taken from the current directory, "." and ".." are
// resolved, repeated "/" merged. A trailing "/" is kept.
std::string expandPath(std::string_view path);
PathParts splitPath(std::string_view path);
// The display form in messages: name and extension when the path's directory part is the
// current directory, else the path unchanged.
std::string shortFileName(std::string_view path);
// Where the configuration files live, with a trailing "/": PELTO_HOME when it names a
// directory; else the executable's directory when it holds "pelto.hlp" and may be written (a
// build tree or an unpacked copy); else $XDG_CONFIG_HOME/pelto/ (~/.config/pelto/), which
// need not exist yet.
std::string programDir();
// Creates programDir() (with its parents, for the user alone) when path lies in it and it is
// missing; true when it was created. Writers call it when a new file cannot be created.
bool createProgramDirFor(std::string_view path);
// The help file: "pelto.hlp" in programDir(), else the installed one in PREFIX/share/pelto/
// beside the executable's PREFIX/bin/.
std::string helpFilePath();
// A path from the file system (a UTF-8 argument, a directory entry) as the program shows it:
// what CP437 lacks becomes "?", and the original bytes are kept for systemPath. Names that
// would be shown alike are told apart by a number before the extension ("??~2.txt").
std::string pathFromSystem(std::string_view systemBytes);
// The path of a file named after another by appending to its name (".save", ".1"): the
// characters that CP437 lacks stay those of the other file's name on the file system.
std::string pathWithSuffix(std::string_view path, std::string_view suffix);
// Whether a name (one component) is the shown form of a name from the file system: its "?"
// stand for characters, not for a wildcard.
bool isShownName(std::string_view name);
// A typed path holding characters that CP437 lacks (beside it, positions relative to text) as
// the program shows it; the file system gets those characters themselves.
std::string pathFromTyped(std::string_view text, std::span<const ForeignChar> foreign);
// A path as an input line holds it, the inverse of pathFromTyped: the characters of a name shown
// with "?" stand beside the text as themselves, so that the line shows them and its history keeps
// them. A name that is not UTF-8 on the file system stays in its shown form.
PastedText pathAsTyped(std::string_view path);
// A CP437 path as the file system wants it: UTF-8, or the original bytes of a name that came
// through pathFromSystem.
std::string systemPath(std::string_view path);

}  // namespace pelto
