#include "app/rescue.hpp"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/edit_window.hpp"
#include "app/editor_app.hpp"
#include "editor/rescue_file.hpp"
#include "framework/desktop.hpp"
#include "message/mail_editor.hpp"
#include "platform/file_io.hpp"
#include "platform/paths.hpp"
#include "platform/signals.hpp"

namespace pelto {

namespace {

void forEachModifiedText(EditorApp& app, const std::function<void(FileEditor&)>& action) {
    const MailEditor* clipboard = app.clipWindow != nullptr ? app.clipWindow->editor : nullptr;
    forEachText(app, [&](MailEditor& editor) {
        if (&editor != clipboard && editor.modified) action(editor);
    });
}

std::string rescueTarget(const FileEditor& editor) {
    return editor.fileName.empty() ? untitledRescueFile(programDir())
                                   : rescueFileOf(editor.fileName);
}

// Where a titled text goes when the directory of its file takes no new file.
std::string fallbackRescueTarget(const FileEditor& editor) {
    PathParts parts = splitPath(editor.fileName);
    return rescueFileOf(programDir() + parts.name + parts.ext);
}

// Beside the file first; where that directory takes no new file, in the program's directory.
std::string rescue(FileEditor& editor) {
    std::string path = freeFileName(rescueTarget(editor));
    if (editor.writeRescueFile(path)) return path;
    if (editor.fileName.empty()) return {};
    path = freeFileName(fallbackRescueTarget(editor));
    return editor.writeRescueFile(path) ? path : std::string();
}

// What the crash handler reads: filled in while the program runs normally.
struct CrashSlot {
    const FileEditor* editor;
    mode_t mode;
    // File system paths of the rescue file, without a number: beside the file, and in the
    // program's directory (empty for an untitled text, whose first path is there already).
    std::string path;
    std::string fallback;
};
// Two lists, one of them published to the handler: the other is filled anew on every event, so
// the handler never reads a list that changes.
std::array<std::vector<CrashSlot>, 2> crashSlotLists;
std::atomic<const std::vector<CrashSlot>*> publishedCrashSlots = nullptr;

// Async-signal-safe: base, followed by "." and the number unless it is 0, into out; false when
// that does not fit.
bool numberedPath(const std::string& base, unsigned number, char* out, size_t room) {
    if (base.size() + 12 > room) return false;
    std::memcpy(out, base.c_str(), base.size() + 1);
    if (number == 0) return true;
    char digits[10];
    int count = 0;
    for (; number > 0; number /= 10) digits[count++] = static_cast<char>('0' + number % 10);
    char* p = out + base.size();
    *p++ = '.';
    while (count > 0) *p++ = digits[--count];
    *p = '\0';
    return true;
}

// Async-signal-safe: tries "PATH", then "PATH.1", "PATH.2" …, never replacing a file.
bool rescueAfterCrashTo(const CrashSlot& slot, const std::string& base) {
    char path[4096 + 12];
    for (unsigned n = 0; numberedPath(base, n, path, sizeof path); ++n) {
        if (slot.editor->writeRescueFileAfterCrash(path, slot.mode)) {
            reportAfterCrash("pelto: Änderungen gesichert in ");
            reportAfterCrash(path);
            reportAfterCrash("\n");
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

void rescueAfterCrash() {
    const std::vector<CrashSlot>* slots = publishedCrashSlots.load();
    if (slots == nullptr) return;
    for (const CrashSlot& slot : *slots) {
        if (rescueAfterCrashTo(slot, slot.path)) continue;
        if (!slot.fallback.empty() && rescueAfterCrashTo(slot, slot.fallback)) continue;
        reportAfterCrash("pelto: Änderungen an ");
        reportAfterCrash(slot.path.c_str());
        reportAfterCrash(" konnten nicht gesichert werden\n");
    }
}

}  // namespace

void rescueTextsAndEnd(EditorApp& app, int sig) {
    // Keeps a crash during the rescue from writing the same texts again through the slots.
    stopCrashRescue();
    std::vector<std::string> lines;
    forEachModifiedText(app, [&](FileEditor& editor) {
        std::string path = rescue(editor);
        if (!path.empty())
            lines.push_back("pelto: Änderungen gesichert in " + systemPath(path));
        else
            lines.push_back("pelto: Änderungen an " +
                            (editor.fileName.empty() ? std::string("einem unbenannten Text")
                                                     : systemPath(editor.fileName)) +
                            " konnten nicht gesichert werden");
    });
    // The lines were collected until now because the full-screen display would garble them; they
    // go out once the terminal is given back.
    app.terminal().suspend();
    for (const std::string& line : lines) std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    endBySignal(sig);
}

void prepareCrashRescue(EditorApp& app) {
    if (crashRescueStarted()) return;
    const std::vector<CrashSlot>* published = publishedCrashSlots.load();
    std::vector<CrashSlot>& slots =
        published == &crashSlotLists[0] ? crashSlotLists[1] : crashSlotLists[0];
    slots.clear();
    forEachModifiedText(app, [&](FileEditor& editor) {
        slots.push_back(
            {&editor, rescueFileMode(editor.fileName), systemPath(rescueTarget(editor)),
             editor.fileName.empty() ? std::string() : systemPath(fallbackRescueTarget(editor))});
    });
    publishedCrashSlots = &slots;
    setCrashRescue(&rescueAfterCrash);
}

void stopCrashRescue() {
    setCrashRescue(nullptr);
    publishedCrashSlots = nullptr;
}

}  // namespace pelto
