#include "editor/file_editor.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "editor/editor_commands.hpp"
#include "editor/editor_query.hpp"
#include "editor/rescue_file.hpp"
#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/paths.hpp"
#include "platform/system_info.hpp"

namespace pelto {

namespace {
constexpr size_t blockSize = 32768;
constexpr int32_t firstStore = 4096;
}  // namespace

FileEditor::FileEditor(const Rect& bounds, LongScrollBar* hScroll, LongScrollBar* vScroll,
                       EditorIndicator* posIndicator, std::string_view name)
    : Editor(bounds, hScroll, vScroll, posIndicator, 0) {
    if (!name.empty()) fileName = expandPath(name);
}

void FileEditor::initFile() {
    initStore();
    if (!TextBuffer::valid || fileName.empty()) return;
    const std::string rescue = offeredRescueFile();
    if (rescue.empty()) {
        TextBuffer::valid = loadFromFile();
        return;
    }
    // The rescued text under the file's own name: saving it puts it where it belongs.
    const std::string original = std::exchange(fileName, rescue);
    TextBuffer::valid = loadFromFile();
    fileName = original;
    modified = TextBuffer::valid;
}

std::string FileEditor::offeredRescueFile() {
    std::optional<RescueFile> rescue = newerRescueFile(fileName);
    if (!rescue) return {};
    const uint16_t answer = showMessage(
        "\x03"
        "Es gibt eine Sicherungskopie %s vom %s. Soll sie statt der Datei geöffnet werden?"_cp,
        {shortFileName(rescue->path), rescue->written}, mfConfirmation | mfYesButton | mfNoButton);
    return answer == cmdYes ? rescue->path : std::string();
}

bool FileEditor::allocStore() {
    storeSize = firstStore;
    return TextBuffer::allocStore();
}

bool FileEditor::resizeStore(int32_t n) {
    return resizeStoreInSteps(n);
}

// --- loading

bool FileEditor::loadFromFile() {
    FileReader file;
    const FileStatus status = file.open(fileName);
    if (status == FileStatus::missing) {
        setTextLength(0);
        return true;
    }
    bool result = false;
    int32_t n = 0;
    if (status != FileStatus::ok) {
        editorQuery(qryReadError, &fileName);
    } else if (const int64_t size = file.size(); size > std::numeric_limits<int32_t>::max() ||
                                                 static_cast<uint64_t>(size) > freeMemoryBytes() ||
                                                 !resizeStore(static_cast<int32_t>(size))) {
        editorQuery(qryOutOfMemory, nullptr);
    } else {
        uint8_t* top = store + storeSize - size;
        bool ok = true;
        for (int64_t done = 0; ok && done < size; done += blockSize)
            ok = file.read(top + done,
                           static_cast<size_t>(std::min<int64_t>(blockSize, size - done)));
        if (!ok) {
            editorQuery(qryReadError, &fileName);
        } else {
            result = true;
            n = static_cast<int32_t>(size);
        }
    }
    setTextLength(n);
    return result;
}

// --- saving

bool FileEditor::saveFile() {
    return fileName.empty() ? saveFileAs() : saveToFile();
}

bool FileEditor::saveFileAs() {
    // The name becomes the text's only once accepted: the frame redrawn under the question
    // must not show a name the user then refuses.
    std::string chosen = fileName;
    if (editorQuery(qrySaveAs, &chosen) == cmdCancel) return false;
    chosen = expandPath(chosen);
    if (fileReadable(chosen) &&
        showMessage("\x03"
                    "Eine Datei dieses Namens existiert bereits! Überschreiben?"_cp,
                    {}, mfWarning | mfYesButton | mfNoButton) != cmdYes)
        return false;
    fileName = chosen;
    message(owner, evBroadcast, cmdUpdateTitle, this);
    const bool result = saveToFile();
    if (isClipboard()) fileName.clear();
    return result;
}

bool FileEditor::saveToFile() {
    FileWriter out;
    const FileStatus status = out.open(fileName);
    if (status == FileStatus::accessDenied) {
        reportReadOnly();
        return false;
    }
    if (status != FileStatus::ok) {
        editorQuery(qryCreateError, &fileName);
        return false;
    }
    if (!writeText(out)) {
        editorQuery(qryWriteError, &fileName);
        return false;
    }
    modified = false;
    requestUpdate(updCursor);
    return true;
}

bool FileEditor::writeRescueFile(std::string_view path) {
    FileWriter out;
    return out.open(path) == FileStatus::ok && writeText(out);
}

bool FileEditor::writeText(FileWriter& out) {
    return writeBlocks(out, store, cursor) &&
           writeBlocks(out, store + cursor + gapSize, textLength - cursor) && out.commit();
}

bool FileEditor::writeRescueFileAfterCrash(const char* systemPath) const noexcept {
    return writeNewFileAfterCrash(systemPath, store, static_cast<size_t>(cursor),
                                  store + cursor + gapSize,
                                  static_cast<size_t>(textLength - cursor));
}

bool FileEditor::writeBlocks(FileWriter& out, const uint8_t* from, int32_t count) {
    for (int32_t done = 0; done < count; done += static_cast<int32_t>(blockSize))
        if (!out.write(from + done, std::min<size_t>(blockSize, static_cast<size_t>(count - done))))
            return false;
    return true;
}

void FileEditor::reportReadOnly() {
    showMessage(
        "\x03%s kann nicht gespeichert werden. Möglicherweise ist die Datei schreibgeschützt."_cp,
        {fileName}, mfError | mfOKButton);
}

// --- events and checks

void FileEditor::handleEvent(Event& event) {
    Editor::handleEvent(event);
    if (event.what != evCommand) return;
    switch (event.message.command) {
        case cmdSave:
            saveFile();
            break;
        case cmdSaveAs:
            saveFileAs();
            break;
        default:
            return;
    }
    clearEvent(event);
}

void FileEditor::refreshCommands() {
    Editor::refreshCommands();
    setCommandState(cmdSave, true);
    setCommandState(cmdSaveAs, true);
}

bool FileEditor::valid(uint16_t command) {
    return command == cmdValid ? TextBuffer::valid : offerSave(true);
}

bool FileEditor::offerSave(bool resultSoFar) {
    if (!modified) return resultSoFar;
    const uint16_t code = fileName.empty() ? qrySaveUntitled : qrySaveModified;
    switch (editorQuery(code, &fileName)) {
        case cmdYes:
            return saveFile();
        case cmdNo:
            modified = false;
            return resultSoFar;
        default:
            return false;
    }
}

}  // namespace pelto
