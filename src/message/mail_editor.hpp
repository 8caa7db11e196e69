#pragma once

#include <string>
#include <string_view>

#include "editor/file_editor.hpp"
#include "spelling/spell_check.hpp"
#include "spelling/spelling_marks.hpp"

namespace pelto {

// The editor of every edit window: the file editor with the message commands, the Windows
// umlaut conversion on loading, the start behind the header lines and the special-character
// question before the text is closed.
class MailEditor : public FileEditor {
  public:
    // Loads the file (see FileEditor); `valid` tells whether that worked.
    MailEditor(const Rect& bounds, LongScrollBar* hScroll, LongScrollBar* vScroll,
               EditorIndicator* posIndicator, std::string_view name);
    ~MailEditor() override;

    void handleEvent(Event& event) override;
    bool valid(uint16_t command) override;
    void refreshCommands() override;
    bool loadFromFile() override;
    virtual bool isClipboardEditor() const;
    // The header block of the draft; the clipboard holds none.
    TextPos headerBlockEnd() const override;
    // The comment lines when the text is a git message.
    CommentLines commentLines() const override;

    // Takes over the global editor options: indent, insert mode with its cursor, line length.
    void applyEditorOptions();

  private:
    // What the spelling functions leave out of the draft's header block.
    LeftOutHeader spellingHeaderOfDraft() const;
    void skipHeaderLines();
    void spellCheckCommand();
    void replaceSpecialCharsCommand();
    void quoteCommand();
    // Takes the marks found for the lines in sight and asks for those not checked yet.
    void refreshSpellingMarks();

    std::string gitCommentMarker_;   // what starts a comment line of a git message; else empty
    SpellCheckMark spellCheckMark_;  // the word the last spelling check selected
    SpellingMarks spellingMarks_{*this};
};

}  // namespace pelto
