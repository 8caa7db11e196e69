#include "framework/file_dialog.hpp"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/file_list.hpp"
#include "framework/history_block.hpp"
#include "framework/history_view.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "framework/message_box_layout.hpp"
#include "framework/scroll_bar.hpp"
#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/paths.hpp"

namespace pelto {

// The directory and wildcard being listed, on one row below the list.
class FileInfoPane : public View {
  public:
    using View::View;

    // Info text.
    Palette getPalette() const override { return "\x1E"; }

    void draw() override {
        std::string_view shown = text;
        // A long path keeps its end, where the names are.
        if (static_cast<int>(shown.size()) > size.x - 2)
            shown = shown.substr(shown.size() - static_cast<size_t>(std::max(size.x - 2, 0)));
        DrawBuffer b(size.x);
        b.moveChar(0, ' ', getColor(1), size.x);
        b.moveStr(1, shown, getColor(1));
        writeLine(0, 0, size.x, size.y, b);
    }

    // Setting this does not redraw; loadDirectory calls drawView itself.
    std::string text;
};

namespace {

constexpr std::string_view invalidFileName = "Ungültiger Dateiname."_cp;
constexpr std::string_view invalidDirectory = "Ungültiges Laufwerk oder Verzeichnis."_cp;
constexpr std::string_view tooManyFiles = "Zu viele Dateien."_cp;
// The name line's history list always offers this as its newest entry.
constexpr std::string_view historyDefault = "*.txt";

// Looks at each part between slashes on its own, because a part that isShownName accepts does not
// count even if it contains "*" or "?". With no slash left the end of the text is used, and the
// next start lies past it, which ends the loop.
bool hasWildcard(std::string_view text) {
    for (size_t start = 0; start <= text.size();) {
        const size_t slash = std::min(text.find('/', start), text.size());
        const std::string_view name = text.substr(start, slash - start);
        if (name.find_first_of("*?") != std::string_view::npos && !isShownName(name)) return true;
        start = slash + 1;
    }
    return false;
}

// Names are appended straight to directory_, so a directory must carry its slash.
std::string withSlash(std::string path) {
    if (!path.ends_with('/')) path += '/';
    return path;
}

// A name the file system can take: no control characters, at most 255 bytes on disk.
bool isValidName(std::string_view name) {
    if (name.empty()) return false;
    // The cast keeps characters from 0x80 up, such as umlauts, from counting as negative and so as
    // control characters.
    if (std::any_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < 0x20; }))
        return false;
    return systemPath(name).size() <= 255;
}

}  // namespace

FileDialog::FileDialog(std::string_view aWildcard, std::string_view aTitle,
                       std::string_view inputLabel, uint16_t buttonFlags, uint8_t historyId,
                       uint16_t aHelpCtx)
    : Dialog(Rect(0, 0, 49, 19), aTitle) {
    options |= ofCentered;
    helpCtx = aHelpCtx;
    // Done before the history view is created for the same id.
    historyBlock().add(historyId, historyDefault);

    fileName = add(std::make_unique<InputLine>(Rect(3, 3, 31, 4), fileNameMax));
    // A name may hold any character: the file system gets it as typed.
    fileName->setKeepsForeign(true);
    fileName->setText(aWildcard);
    add(std::make_unique<Label>(Rect(2, 2, 3 + cstrLength(inputLabel), 3), inputLabel, fileName));
    add(std::make_unique<HistoryView>(Rect(31, 3, 34, 4), fileName, historyId));

    auto bar = std::make_unique<ScrollBar>(Rect(31, 6, 32, 16));
    // The list needs the bar's address before the move below empties the pointer. The order of
    // insertion is also the tab order.
    fileList = add(std::make_unique<FileList>(Rect(3, 6, 31, 16), bar.get()));
    insert(std::move(bar));
    add(std::make_unique<Label>(Rect(2, 5, 11, 6), "~D~ateien", fileList));
    infoPane_ = add(std::make_unique<FileInfoPane>(Rect(3, 17, 46, 18)));

    addButtons(buttonFlags);
    fileName->select();

    // The listing comes last because loadDirectory writes to the list and the info pane. An
    // unknown or unreadable current directory falls back to the root.
    std::string cwd = currentDirectory();
    if (!loadDirectory(withSlash(cwd.empty() ? "/" : cwd), std::string(aWildcard)))
        loadDirectory("/", std::string(aWildcard));
}

void FileDialog::addButtons(uint16_t buttonFlags) {
    struct ButtonSpec {
        uint16_t flag;
        std::string_view title;
        uint16_t command;
    };
    // The order here is the order on screen. A flag of 0 marks the button that is there whatever
    // the caller asks for.
    const ButtonSpec specs[] = {
        {fdOpenButton, "Ö~f~fnen"_cp, cmdFileOpen},
        {fdOKButton, "O~K~", cmdOK},
        {fdReplaceButton, "~E~rsetzen", cmdFileReplace},
        {fdClearButton, "~C~lear", cmdFileClear},
        {0, "Abbruch", cmdCancel},
        {fdHelpButton, "Hilfe", cmdHelp},
    };
    int count = 0;
    for (const auto& s : specs)
        if (s.flag == 0 || (buttonFlags & s.flag)) ++count;
    // Counted first because the spacing depends on it: five buttons at step 3 start at rows 3 to
    // 15 and end at 17, but a sixth would reach row 20 in a dialog 19 high. At step 2 six end at
    // row 15.
    int step = count <= 5 ? 3 : 2;
    int y = 3;
    bool haveDefault = false;
    for (const auto& s : specs) {
        if (s.flag != 0 && !(buttonFlags & s.flag)) continue;
        // The first confirming button is the one Enter presses.
        bool isDefault = !haveDefault && s.command != cmdCancel && s.command != cmdHelp;
        haveDefault = haveDefault || isDefault;
        add(std::make_unique<Button>(Rect(35, y, 46, y + 2), s.title, s.command,
                                     isDefault ? bfDefault : bfNormal));
        y += step;
    }
}

bool FileDialog::loadDirectory(const std::string& dir, const std::string& pattern) {
    DirectoryListing listing = pelto::readDirectory(dir, pattern, maxEntries);
    // Nothing has been changed yet, so after a failure the old listing stays whole and usable.
    if (!listing.readable) return false;
    directory_ = dir;
    // The pattern may be wildcard_ itself, passed by reference from enterFocusedEntry; assigning a
    // string to itself leaves it as it is.
    wildcard_ = pattern;
    fileList->newList(std::move(listing.entries));
    infoPane_->text = directory_ + wildcard_;
    infoPane_->drawView();
    // Too many files is only a notice: the entries that were read are shown and the call succeeds.
    if (listing.tooMany) errorBox(tooManyFiles);
    return true;
}

// Takes a typed wildcard or directory; false when it is neither.
bool FileDialog::changeTo(std::string_view text) {
    std::string full =
        text.starts_with('/') ? expandPath(text) : expandPath(directory_ + std::string(text));
    std::string dir, pattern;
    // A file whose name holds "*" or "?" is that file, as a name from the history must be.
    if (hasWildcard(text) && !lastWritten(full)) {
        PathParts parts = splitPath(full);
        dir = parts.dir;
        pattern = parts.name + parts.ext;
        if (hasWildcard(dir)) dir.clear();
    } else if (text.ends_with('/') || isDirectory(full)) {
        dir = withSlash(full);
        pattern = wildcard_;
    } else {
        return false;
    }
    if (dir.empty() || !loadDirectory(dir, pattern))
        errorBox(invalidDirectory);
    else
        fileName->setText(wildcard_);
    fileName->select();
    fileName->drawView();
    return true;
}

// The line keeps characters that CP437 lacks apart from its text, so both are needed to rebuild
// the name.
std::string FileDialog::typedPath() const {
    return pathFromTyped(fileName->text(), fileName->foreign());
}

std::string FileDialog::getFileName() const {
    const std::string text = typedPath();
    std::string path =
        text.starts_with('/') ? expandPath(text) : expandPath(directory_ + std::string(text));
    PathParts parts = splitPath(path);
    // A name with its own extension is left alone, as is a path without a name.
    if (parts.name.empty() || !parts.ext.empty()) return path;
    // The wildcard supplies a missing extension: with "*.txt", "notes" becomes "notes.txt". "*.*"
    // leaves a lone dot, which is not added.
    std::string ext = splitPath(wildcard_).ext;
    std::erase_if(ext, [](char c) { return c == '*' || c == '?'; });
    // A lone dot would name another file than the one typed.
    if (ext != ".") path += ext;
    return path;
}

bool FileDialog::valid(uint16_t command) {
    // These commands do not take the typed name as a choice, so it is not checked and Clear works
    // with any text in the line.
    if (command == cmdValid || command == cmdCancel || command == cmdClose ||
        command == cmdFileClear || command == cmdReleasedFocus)
        return Dialog::valid(command);
    if (!Dialog::valid(command)) return false;
    if (fileName->text().empty()) {
        errorBox(invalidFileName);
    } else if (!changeTo(typedPath())) {
        std::string path = getFileName();
        PathParts parts = splitPath(path);
        // Only the directory has to exist; the file itself may be new.
        if (!isDirectory(parts.dir)) {
            errorBox(invalidDirectory);
        } else if (!isValidName(parts.name + parts.ext) ||
                   path.size() > static_cast<size_t>(fileNameMax)) {
            errorBox(invalidFileName);
        } else {
            return true;
        }
    }
    fileName->select();
    return false;
}

void FileDialog::focusedEntryToInput() {
    const FileEntry* entry = fileList->focusedEntry();
    if (entry == nullptr || fileName->getState(sfSelected)) return;
    showName(entry->directory ? entry->name + "/" + wildcard_ : entry->name);
    fileName->drawView();
}

void FileDialog::enterFocusedEntry() {
    const FileEntry* entry = fileList->focusedEntry();
    if (entry == nullptr) return;
    if (entry->directory) {
        if (!loadDirectory(withSlash(expandPath(directory_ + entry->name)), wildcard_))
            errorBox(invalidDirectory);
        fileName->setText(wildcard_);
        fileName->drawView();
        return;
    }
    showName(entry->name);
    message(this, evBroadcast, cmdDefault, nullptr);
}

void FileDialog::handleEvent(Event& event) {
    // The base handles OK and Cancel but does not know the file commands, so those end the run
    // below.
    Dialog::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmdFileOpen:
            case cmdFileReplace:
            case cmdFileClear:
                endModal(event.message.command);
                clearEvent(event);
                break;
            default:
                break;
        }
    } else if (event.what == evBroadcast && event.message.infoPtr == fileList) {
        switch (event.message.command) {
            case cmdFileFocused:
            case cmdReceivedFocus:
                focusedEntryToInput();
                break;
            case cmdFileDoubleClicked:
                enterFocusedEntry();
                break;
            default:
                break;
        }
    }
}

size_t FileDialog::dataSize() const {
    // One length byte followed by room for the longest name.
    return static_cast<size_t>(fileNameMax) + 1;
}

void FileDialog::getData(void* record) {
    std::string path = getFileName().substr(0, static_cast<size_t>(fileNameMax));
    auto* bytes = static_cast<unsigned char*>(record);
    // Clears the whole record, so the bytes behind the name are zero. The caller must provide
    // dataSize() bytes.
    std::memset(bytes, 0, dataSize());
    bytes[0] = static_cast<unsigned char>(path.size());
    std::memcpy(bytes + 1, path.data(), path.size());
}

void FileDialog::setData(const void* record) {
    fileName->setData(record);
    const std::string text = fileName->text();
    if (!hasWildcard(text) || !changeTo(text)) showName(text);
}

void FileDialog::showName(std::string_view path) {
    const PastedText typed = pathAsTyped(path);
    fileName->setText(typed.text, typed.foreign);
}

void FileDialog::errorBox(std::string_view text) {
    Application* app = Application::instance();
    // Without an application no box can be shown, but the callers still reject the input through
    // their return values.
    if (app == nullptr) return;
    auto box = makeMessageBox(text, mfError | mfOKButton);
    app->executeDialog(box.get());
}

// On entry name holds the text to start with; it changes only when the dialog ends with something
// other than Cancel. Which button ended it is not reported.
bool chooseFile(std::string& name, std::string_view title, uint16_t buttons, uint8_t historyId,
                uint16_t helpCtx, std::string_view wildcard) {
    Application* app = Application::instance();
    if (app == nullptr) return false;
    FileDialog dialog(wildcard, title, "~N~ame", buttons, historyId, helpCtx);
    std::vector<unsigned char> record(dialog.dataSize(), 0);
    // Cut to the space behind the length byte, so a long starting name cannot overrun the record.
    const size_t length = std::min(name.size(), record.size() - 1);
    record[0] = static_cast<unsigned char>(length);
    std::copy_n(name.begin(), length, record.begin() + 1);
    dialog.setData(record.data());
    if (app->executeDialog(&dialog) == cmdCancel) return false;
    // Taken from the dialog itself: its data record would cut a long path.
    name = dialog.getFileName();
    return true;
}

}  // namespace pelto
