#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.hpp"
#include "platform/file_io.hpp"
#include "platform/message_file.hpp"

namespace pelto {

// An editor bound to a file: reads it whole into the store, writes it back in its own form, asks
// for a name when the text has none and offers to save a modified text before it is closed.
//
// The info of every file query (read, write, create error, save modified, save as) is a pointer
// to the std::string holding the CP437 name; "save as" edits it in place.
class FileEditor : public Editor {
  public:
    // The name is expanded to a full path, whole and in its letter case: a shortened or
    // capitalised name would be another file. An empty name makes an untitled text. Call
    // initFile() next.
    FileEditor(const Rect& bounds, LongScrollBar* hScroll, LongScrollBar* vScroll,
               EditorIndicator* posIndicator, std::string_view name);

    // Obtains the store and loads the file through the most-derived loadFromFile; the
    // most-derived constructor (or the creator of a plain FileEditor) calls it once.
    void initFile();

    void handleEvent(Event& event) override;
    // The form label shows and hides with the other companions of the view.
    void setState(uint16_t flag, bool enable) override;
    // cmdValid: whether the file was loaded. Otherwise a modified text is offered for saving;
    // false keeps the view open.
    bool valid(uint16_t command) override;
    void refreshCommands() override;

    // A missing file is an empty new text; a file that cannot be read is reported, leaves the
    // text empty and answers false.
    virtual bool loadFromFile();
    // While set, initFile reads only the first lines of a large file, so that the screen can
    // show them at once; finishLoading() then reads it whole, before anything else happens.
    static inline bool beginningFirst = false;
    bool loadPending() const { return loadPending_; }
    void finishLoading();
    bool saveFile();
    bool saveFileAs();
    bool saveToFile();
    // Writes the text to a new rescue file, as private as the file, in the form its own file is
    // saved in, telling the user nothing; the text stays modified.
    bool writeRescueFile(std::string_view path);
    // The same with only async-signal-safe calls, for a crash; the mode is rescueFileMode's.
    bool writeRescueFileAfterCrash(const char* systemPath, mode_t mode) const noexcept;

    // Offers the "Zeichensatz" dialog: the file read anew in the set chosen, or the text written
    // in it from now on (what the set lacks becomes its stand-in). The steps before are
    // forgotten: undone in the new form, they would bring back other characters.
    void changeCharset();
    // Replaces the whole text by another in its form (characters the editor's new form cannot
    // hold get their stand-ins), the cursor kept where it can be; one step within a change step.
    // False without memory: text and form stay.
    bool replaceWholeText(const MessageText& text);

    bool utf8Text() const override { return form.utf8; }
    EightBitSet eightBitSet() const override {
        return form.utf8 ? EightBitSet::none : form.eightBit;
    }
    bool allocStore() override;
    bool resizeStore(int32_t n) override;

    std::string fileName;  // CP437 full path; empty for an untitled text and the clipboard
    // How the file is written: what loading found, kept by "save as"; a new text takes the
    // locale's character set and LF line ends.
    MessageForm form;
    View* formLabel = nullptr;  // shows `form` on the window's frame; may be null

    // The character set every file is read in, new ones written in, when the command line names
    // one (--charset); otherwise each file's bytes decide.
    static inline std::optional<MessageForm> commandLineCharset;

    // Whether the changes of a file were dropped at the question before closing, in this run.
    static bool changesDropped() { return changesDropped_; }

  protected:
    // The question before a modified text is closed: Yes gives the outcome of saving, No drops
    // the changes and keeps resultSoFar, Cancel gives false. Unmodified: resultSoFar.
    bool offerSave(bool resultSoFar);

  private:
    bool loadBeginning();
    // The form, length and foreign characters of a text just loaded into the store.
    void takeLoaded(LoadedMessage& loaded);
    void giveBackRoomBelowText();
    bool loadPending_ = false;
    static inline bool changesDropped_ = false;

    // The whole text into an opened writer, committed at the end.
    bool writeText(class FileWriter& out);
    // Asks whether a rescue file newer than the file is opened in its place; its path when so.
    std::string offeredRescueFile();
    void reportReadOnly();
};

}  // namespace pelto
