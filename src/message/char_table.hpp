#pragma once

#include <memory>

#include "editor/editor.hpp"
#include "framework/dialog.hpp"

namespace pelto {

// The characters 32 to 255 as an editor text of 7 rows by 32 columns, over which the cursor
// moves; Enter or a double click inserts the character under it into `target`. PgDn turns to a
// second page of characters that CP437 lacks and a German writer reaches for, PgUp back.
class CharTableEditor : public Editor {
  public:
    CharTableEditor(const Rect& bounds, Editor* target);
    void handleEvent(Event& event) override;
    // The table enables no editing commands of its own.
    void refreshCommands() override {}

    // Inserts the character under the cursor into the target as if typed there.
    void insertIntoTarget();

    Editor* target;

  private:
    bool moveByCommand(uint16_t command);
    void moveTo(TextPos pos);
    // 0: the CP437 table, 1: the characters it lacks.
    void showPage(int page);
};

// The dialog "Zeichen einfügen" for a target editor, placed beside the target's cursor.
std::unique_ptr<Dialog> makeCharTableDialog(Editor& target, Point desktopSize);

// Runs the dialog modally for the target until it is closed.
void runCharTable(Editor& target);

}  // namespace pelto
