/*
 * Saves modified texts when a signal ends the program or it crashes. The orderly end goes through
 * rescueTextsAndEnd, which can use ordinary code; a crash runs rescueAfterCrash, which must not
 * allocate and so works from crashSlots, filled beforehand by prepareCrashRescue. The slots are a
 * snapshot with raw editor pointers: prepare them again when other texts become modified, and
 * refresh or stop them before an editor is destroyed.
 */
#include "app/rescue.hpp"

#include <array>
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

// Views that are not edit windows are passed over, and so is the clipboard window, even when its
// content has changed.
void forEachModifiedText(EditorApp& app, const std::function<void(FileEditor&)>& action) {
    app.desktop->forEach([&](View* view) {
        auto* window = dynamic_cast<EditWindow*>(view);
        if (window && window != app.clipWindow && window->editor && window->editor->modified)
            action(*window->editor);
    });
}

std::string rescueTarget(const FileEditor& editor) {
    return editor.fileName.empty() ? untitledRescueFile(programDir())
                                   : rescueFileOf(editor.fileName);
}

// Beside the file first; where that directory takes no new file, in the program's directory.
std::string rescue(FileEditor& editor) {
    std::string path = freeFileName(rescueTarget(editor));
    if (editor.writeRescueFile(path)) return path;
    // An untitled text was already tried in the program's directory, so there is no second place
    // for it.
    if (editor.fileName.empty()) return {};
    PathParts parts = splitPath(editor.fileName);
    path = freeFileName(rescueFileOf(programDir() + parts.name + parts.ext));
    return editor.writeRescueFile(path) ? path : std::string();
}

// What the crash handler reads: filled in while the program runs normally.
struct CrashSlot {
    const FileEditor* editor;
    mode_t mode;
    char path[4096];  // file system path of the rescue file, without a number
};
std::array<CrashSlot, 10> crashSlots;
volatile int crashSlotCount = 0;

// Async-signal-safe: tries "PATH", then "PATH.1" … "PATH.9", never replacing a file.
void rescueAfterCrash() {
    for (int i = 0; i < crashSlotCount; ++i) {
        CrashSlot& slot = crashSlots[static_cast<size_t>(i)];
        // Two bytes longer than the slot, for a dot and a digit: the longest stored path has 4095
        // characters and needs 4095 + 2 + 1 = 4098.
        char path[sizeof slot.path + 2];
        size_t length = std::strlen(slot.path);
        std::memcpy(path, slot.path, length + 1);
        // The first round takes the bare path; the later ones write their suffix at the same
        // offset, each replacing the one before.
        for (char n = '0'; n <= '9'; ++n) {
            if (n > '0') {
                path[length] = '.';
                path[length + 1] = n;
                path[length + 2] = '\0';
            }
            if (slot.editor->writeRescueFileAfterCrash(path, slot.mode)) {
                reportAfterCrash("pelto: Änderungen gesichert in ");
                reportAfterCrash(path);
                reportAfterCrash("\n");
                break;
            }
        }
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
    // Zero while the slots are filled and set to the real number last, so that a crash in between
    // does not use a half-written slot.
    crashSlotCount = 0;
    int count = 0;
    forEachModifiedText(app, [&](FileEditor& editor) {
        // Returns from this one call only; the walk goes on, but texts beyond the tenth get no
        // slot.
        if (count == static_cast<int>(crashSlots.size())) return;
        std::string path = systemPath(rescueTarget(editor));
        if (path.size() >= sizeof crashSlots[0].path) return;
        CrashSlot& slot = crashSlots[static_cast<size_t>(count++)];
        slot.editor = &editor;
        // The mode and the system path are worked out now, as the crash handler could not do so
        // itself.
        slot.mode = rescueFileMode(editor.fileName);
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
    });
    crashSlotCount = count;
    setCrashRescue(&rescueAfterCrash);
}

void stopCrashRescue() {
    setCrashRescue(nullptr);
    crashSlotCount = 0;
}

}  // namespace pelto
