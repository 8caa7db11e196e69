#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "framework/dialog.hpp"

namespace pelto {

class FileList;
class FileInfoPane;
class InputLine;

// Buttons of the file dialog, combinable. "Abbruch" is always there.
constexpr uint16_t fdOKButton = 0x0001;
constexpr uint16_t fdOpenButton = 0x0002;
constexpr uint16_t fdReplaceButton = 0x0004;
constexpr uint16_t fdClearButton = 0x0008;
constexpr uint16_t fdHelpButton = 0x0010;

// What the buttons "Öffnen", "Ersetzen" and "Clear" end the dialog with.
constexpr uint16_t cmdFileOpen = 800;
constexpr uint16_t cmdFileReplace = 801;
constexpr uint16_t cmdFileClear = 802;

// The standard dialog for choosing a file: a name line with its history, the list of the
// current directory and the buttons the caller asks for. A typed wildcard or directory changes
// what the list shows instead of ending the dialog; a focused entry is copied into the name
// line. Its dialog data is the file name as a string record of fileNameMax characters: the text
// of the name line going in, the full path coming out.
class FileDialog : public Dialog {
  public:
    static constexpr int fileNameMax = 79;
    static constexpr size_t maxEntries = 16000;

    FileDialog(std::string_view wildcard, std::string_view title, std::string_view inputLabel,
               uint16_t buttonFlags, uint8_t historyId, uint16_t helpCtx);

    void handleEvent(Event& event) override;
    // A wildcard or a directory changes the list and keeps the dialog open; a name whose
    // directory does not exist, or that cannot name a file, is refused with its message.
    bool valid(uint16_t command) override;

    size_t dataSize() const override;
    void getData(void* record) override;
    void setData(const void* record) override;

    // The name line's text as a full path: taken from the listed directory, "." and ".."
    // resolved, letter case kept, and a name without extension given the wildcard's.
    std::string getFileName() const;

    const std::string& directory() const { return directory_; }
    const std::string& wildcard() const { return wildcard_; }
    InputLine* fileName = nullptr;
    FileList* fileList = nullptr;

  private:
    // The name line's text as the program shows a path, its characters that CP437 lacks kept
    // for the file system.
    std::string typedPath() const;
    // Puts a path into the name line with the characters of its names that CP437 lacks.
    void showName(std::string_view path);
    void addButtons(uint16_t buttonFlags);
    // Lists dir (ending in "/") with the wildcard; false, changing nothing, when it cannot be
    // read.
    bool loadDirectory(const std::string& dir, const std::string& wildcard);
    bool changeTo(std::string_view path);
    void focusedEntryToInput();
    void enterFocusedEntry();
    static void errorBox(std::string_view text);

    std::string directory_;  // CP437, ends in "/"
    std::string wildcard_;
    FileInfoPane* infoPane_ = nullptr;
};

// Runs the standard file dialog starting from name (a wildcard or a file name) and puts the
// chosen full path into name. False, leaving name as it was, when the dialog was cancelled.
bool chooseFile(std::string& name, std::string_view title, uint16_t buttons, uint8_t historyId,
                uint16_t helpCtx, std::string_view wildcard = "*.*");

}  // namespace pelto
