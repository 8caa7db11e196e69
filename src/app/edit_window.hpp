#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "framework/window.hpp"

namespace pelto {

class EditorApp;
class MailEditor;

// The window of every text, the clipboard's included: a mail editor with its scroll bars and
// position indicator, titled with the full path of its file.
class EditWindow : public Window {
  public:
    // name: the file; empty for an untitled text. number 0 is none.
    EditWindow(const Rect& bounds, std::string_view name, int number);

    Palette getPalette() const override;
    void handleEvent(Event& event) override;
    void sizeLimits(Point& min, Point& max) override;
    // The clipboard's window only hides. Another window is closed when its editor agrees; its
    // number becomes free then.
    void close() override;
    std::string getTitle(int maxLength) override;

    MailEditor* editor = nullptr;

    static constexpr int minWidth = 23;
};

// The lowest free window number 1 … 9, now taken; 0 (nothing taken) when all are in use.
int nextWindowNumber(EditorApp& app);

// A new window on the whole desktop area with the next free number, inserted in front when its
// editor is valid; otherwise destroyed with its number freed again. Null when refused.
EditWindow* openEditWindow(EditorApp& app, std::string_view name);

// Every text open, the clipboard included.
void forEachText(EditorApp& app, const std::function<void(MailEditor&)>& action);

// The hidden window whose editor is the clipboard.
EditWindow* createClipboardWindow(EditorApp& app);

// cmdNew, cmdOpen and cmdShowClipboard; false for any other command.
bool handleWindowCommand(EditorApp& app, uint16_t command);

}  // namespace pelto
