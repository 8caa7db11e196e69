#include "editor/file_editor.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "editor/editor_commands.hpp"
#include "editor/editor_query.hpp"
#include "editor/rescue_file.hpp"
#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/memory_source.hpp"
#include "platform/message_file.hpp"
#include "platform/paths.hpp"
#include "platform/store_memory.hpp"

namespace pelto {

namespace {
constexpr int32_t firstStore = 4096;

// A form as the command line's character set, when one is given, makes it.
MessageForm withCommandLineCharset(const MessageForm& form) {
    const auto& given = FileEditor::commandLineCharset;
    return given ? withCharsetOf(form, *given) : form;
}

const MessageForm* commandLineCharsetOrNull() {
    const auto& given = FileEditor::commandLineCharset;
    return given ? &*given : nullptr;
}
}  // namespace

FileEditor::FileEditor(const Rect& bounds, LongScrollBar* hScroll, LongScrollBar* vScroll,
                       EditorIndicator* posIndicator, std::string_view name)
    : Editor(bounds, hScroll, vScroll, posIndicator, 0),
      form(withCommandLineCharset(newMessageForm())) {
    if (!name.empty()) fileName = expandPath(name);
}

void FileEditor::initFile() {
    initStore();
    if (!TextBuffer::valid || fileName.empty()) return;
    const std::string rescue = offeredRescueFile();
    if (rescue.empty()) {
        if (beginningFirst && loadBeginning()) {
            loadPending_ = true;
            return;
        }
        TextBuffer::valid = loadFromFile();
        return;
    }
    // The rescued text under the file's own name: saving it puts it where it belongs.
    const std::string original = std::exchange(fileName, rescue);
    TextBuffer::valid = loadFromFile();
    fileName = original;
    modified = TextBuffer::valid;
    forgetSavedState();
}

std::string FileEditor::offeredRescueFile() {
    std::optional<RescueFile> rescue = newerRescueFile(fileName);
    if (!rescue) return {};
    const uint16_t answer = showMessage(
        "\x03"
        "Es gibt eine Sicherungskopie %s vom %s. Soll sie statt der Datei geöffnet werden?"_cp,
        {shortFileName(rescue->path), rescue->written}, mfConfirmation | mfYesButton | mfNoButton);
    // Anything but Yes opens the file itself, including the Cancel that the default query hook
    // answers.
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

namespace {

// The store as the place a message file is read into. The text is empty while it grows, so
// growing moves no bytes.
class EditorStore : public MessageStore {
  public:
    explicit EditorStore(FileEditor& editor) : editor_(editor) {}
    uint8_t* resize(size_t n) override {
        // Text positions are 32-bit signed, so a larger size is refused before the cast could
        // change it. The store pointer is read only after resizing, as the memory may have moved.
        if (n > static_cast<size_t>(std::numeric_limits<int32_t>::max()) ||
            !editor_.resizeStore(static_cast<int32_t>(n)))
            return nullptr;
        return editor_.store;
    }
    size_t size() const override { return static_cast<size_t>(editor_.storeSize); }

  private:
    FileEditor& editor_;
};

}  // namespace

void FileEditor::takeLoaded(LoadedMessage& loaded) {
    form = withCommandLineCharset(loaded.form);
    setTextLength(loaded.textLength, loaded.lineEnds);
    setForeignCharsFromEnd(std::move(loaded.foreign));
}

bool FileEditor::loadFromFile() {
    setTextLength(0);
    EditorStore into(*this);
    LoadedMessage loaded;
    const MessageReadStatus status =
        loadMessage(fileName, into, loaded, commandLineCharsetOrNull());
    if (status == MessageReadStatus::readError) editorQuery(qryReadError, &fileName);
    if (status == MessageReadStatus::outOfMemory) editorQuery(qryOutOfMemory, nullptr);
    takeLoaded(loaded);
    giveBackRoomBelowText();
    return status == MessageReadStatus::ok || status == MessageReadStatus::missing;
}

void FileEditor::giveBackRoomBelowText() {
    // A file read as UTF-8 was given room for as many bytes of text as it has, and a CJK text
    // takes a third of that: the rest, never touched, would be filled when the gap moves on.
    constexpr auto page = static_cast<int32_t>(largePageSize);
    const int32_t spare = (gapSize - page) / page * page;
    if (cursor != 0 || spare <= 0) return;
    uint8_t* start =
        dropStoreFront(store, static_cast<size_t>(storeSize), static_cast<size_t>(spare));
    if (start == store) return;
    store = start;
    storeSize -= spare;
    gapSize -= spare;
}

// --- character set

void FileEditor::changeCharset() {
    CharsetChoice choice{form, !fileName.empty()};
    if (editorQuery(qryCharset, &choice) != cmdOK) return;
    MessageText text;
    if (choice.readAgain) {
        if (fileName.empty()) return;
        if (modified &&
            showMessage("\x03%s wurde geändert. Änderungen verwerfen und neu lesen?"_cp,
                        {shortFileName(fileName)}, mfWarning | mfYesButton | mfNoButton) != cmdYes)
            return;
        const MessageReadStatus status = readMessageFile(fileName, text, &choice.charset);
        if (status != MessageReadStatus::ok) {
            if (status == MessageReadStatus::outOfMemory)
                editorQuery(qryOutOfMemory, nullptr);
            else
                editorQuery(qryReadError, &fileName);
            return;
        }
    } else {
        text.text.resize(static_cast<size_t>(textLength));
        if (textLength > 0) copyOut(text.text.data(), 0, textLength - 1);
        text.foreign = foreignIn(0, textLength);
        text.form = withCharsetOf(form, choice.charset);
    }
    if (!replaceWholeText(text)) return;
    forgetSteps();
    // Read anew, the text is the file's; written in another set, it differs from it.
    modified = !choice.readAgain;
    if (formLabel != nullptr) formLabel->drawView();
}

bool FileEditor::replaceWholeText(const MessageText& text) {
    const TextPos oldCursor = cursor;
    lockUpdates();
    setMarks(0, textLength, false);
    // The new form decides what the text can hold.
    const MessageForm oldForm = std::exchange(form, text.form);
    const bool replaced = insertMessageText(
        text.text.data(), static_cast<int32_t>(text.text.size()), text.foreign, false);
    if (!replaced) {
        form = oldForm;
    } else {
        moveCursor(std::min(oldCursor, textLength), 0);
    }
    followCursor(false);
    requestUpdate(updView);
    unlockUpdates();
    return replaced;
}

namespace {

// Files from this size on show their beginning first: reading them whole takes long enough
// for a blank screen to be seen.
constexpr int64_t beginningFirstFrom = 4 * 1024 * 1024;
// The beginning: more than a screen of lines, read in one block.
constexpr int64_t beginningBytes = 128 * 1024;

}  // namespace

bool FileEditor::loadBeginning() {
    FileReader file;
    if (file.open(fileName) != FileStatus::ok || file.size() < beginningFirstFrom) return false;
    std::string bytes(static_cast<size_t>(beginningBytes), '\0');
    if (!file.readAt(bytes.data(), bytes.size(), 0)) return false;
    const size_t lineEnd = bytes.rfind('\n');
    if (lineEnd == std::string::npos) return false;
    MemorySource beginning(std::string_view(bytes).substr(0, lineEnd + 1));
    setTextLength(0);
    EditorStore into(*this);
    LoadedMessage loaded;
    if (loadMessage(beginning, into, loaded, messageReadBlock, commandLineCharsetOrNull()) !=
        MessageReadStatus::ok) {
        setTextLength(0);
        return false;
    }
    takeLoaded(loaded);
    return true;
}

void FileEditor::finishLoading() {
    if (!std::exchange(loadPending_, false)) return;
    TextBuffer::valid = loadFromFile();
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
    // The new name stays even when the save below fails, so a later save tries the same file
    // again.
    fileName = chosen;
    message(owner, evBroadcast, cmdUpdateTitle, this);
    const bool result = saveToFile();
    // The clipboard doesn't keep the name, so its next save asks for one again.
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
    // Reached only after the writer has committed. After any failure above, the text still counts
    // as modified and the user will be asked about it again.
    modified = false;
    markSaved();
    requestUpdate(updCursor);
    return true;
}

// Reports only through its result and leaves the modified flag and the saved mark alone, because
// the user's own file has not been written.
bool FileEditor::writeRescueFile(std::string_view path) {
    FileWriter out;
    return out.openNew(path, rescueFileMode(fileName)) == FileStatus::ok && writeText(out);
}

namespace {

// The text's foreign characters looked up as a writer goes, rather than listed: a CJK text
// holds millions.
class TextForeign final : public ForeignLookup {
  public:
    explicit TextForeign(const FileEditor& text) : text_(text) {}
    char32_t foreignAt(int64_t pos) const noexcept override {
        return text_.foreignAt(static_cast<TextPos>(pos), hint_);
    }

  private:
    const FileEditor& text_;
    mutable ForeignStore::Hint hint_;
};

}  // namespace

bool FileEditor::writeText(FileWriter& out) {
    const TextForeign foreign(*this);
    MessageWriter writer(out, form, foreign);
    const Pieces<const uint8_t> text = piecesOf(0, textLength);
    return writer.write(text.beforeGap.data(), text.beforeGap.size()) &&
           writer.write(text.afterGap.data(), text.afterGap.size()) && writer.finish() &&
           out.commit();
}

bool FileEditor::writeRescueFileAfterCrash(const char* systemPath, mode_t mode) const noexcept {
    const Pieces<const uint8_t> text = piecesOf(0, textLength);
    return writeNewFileAfterCrash(systemPath, mode, text.beforeGap, text.afterGap, form,
                                  TextForeign(*this));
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
        case cmdCharset:
            changeCharset();
            break;
        default:
            return;
    }
    clearEvent(event);
}

void FileEditor::setState(uint16_t flag, bool enable) {
    Editor::setState(flag, enable);
    if ((flag & sfActive) && formLabel != nullptr) {
        if (enable)
            formLabel->show();
        else
            formLabel->hide();
    }
}

void FileEditor::refreshCommands() {
    Editor::refreshCommands();
    setCommandState(cmdSave, true);
    setCommandState(cmdSaveAs, true);
    // The clipboard is written nowhere.
    setCommandState(cmdCharset, !isClipboard());
}

bool FileEditor::valid(uint16_t command) {
    // cmdValid asks only whether set-up and loading worked; any other command is treated as a
    // request to leave and may bring up the save question.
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
            // An untitled text is nobody's file: the program that asked for the edit lost nothing.
            if (!fileName.empty()) changesDropped_ = true;
            return resultSoFar;
        default:
            return false;
    }
}

}  // namespace pelto
