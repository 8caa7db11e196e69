#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/list_viewer.hpp"
#include "platform/file_io.hpp"

namespace pelto {

// Broadcasts of the file list to its dialog; the info pointer is the list.
constexpr uint16_t cmdFileFocused = 102;
constexpr uint16_t cmdFileDoubleClicked = 103;

using FileEntry = DirectoryEntry;

struct DirectoryListing {
    std::vector<FileEntry> entries;
    bool readable = false;  // false when the directory could not be opened
    bool tooMany = false;   // more entries than the limit; the first ones are kept
};

// Whether a name matches a wildcard of "*" and "?" (letters compare without case). A wildcard
// ending in ".*" also matches names without an extension, so "*.*" matches every name. Names
// starting with "." match only a wildcard that starts with ".".
bool matchesWildcard(std::string_view name, std::string_view wildcard);

// Lists dir (CP437, ending in "/"): its sub-directories, sorted, then "..", then the files
// matching the wildcard, sorted. The root has no "..".
DirectoryListing readDirectory(std::string_view dir, std::string_view wildcard, size_t limit);

// The entries of one directory; a directory's name is shown with a trailing "/". Moving the
// focus tells the dialog (cmdFileFocused), choosing an entry as well (cmdFileDoubleClicked).
class FileList : public ListViewer {
  public:
    FileList(const Rect& bounds, ScrollBar* vScrollBar);

    std::string getText(int item, int maxLen) const override;
    bool selectItem(int item) override;
    void handleEvent(Event& event) override;

    void newList(std::vector<FileEntry> entries);
    const std::vector<FileEntry>& entries() const { return entries_; }
    // The focused entry, or null when the list is empty.
    const FileEntry* focusedEntry() const;

  private:
    std::vector<FileEntry> entries_;
    int generation_ = 0;  // counts newList calls, so a new list is no focus move
};

}  // namespace pelto
