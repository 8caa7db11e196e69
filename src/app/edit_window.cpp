/*
 * Builds the windows that hold a mail editor, and opens, numbers and closes them. The constructor
 * lays scroll bars, indicator and form label on the frame and hands them to the editor, which
 * fills the inside. Numbers 1 to 9 are shared through the application's windowNumberInUse: opening
 * a window takes one, and closing it gives it back. The clipboard is such a window too, but it has
 * number 0 and is hidden rather than closed.
 */
#include "app/edit_window.hpp"

#include <algorithm>

#include "app/commands.hpp"
#include "app/editor_app.hpp"
#include "app/editor_options_dialog.hpp"
#include "app/editor_query_dialogs.hpp"
#include "editor/editor_commands.hpp"
#include "editor/editor_indicator.hpp"
#include "editor/long_scroll_bar.hpp"
#include "editor/message_form_label.hpp"
#include "framework/desktop.hpp"
#include "framework/file_dialog.hpp"
#include "message/mail_editor.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

constexpr int maxTitleLength = 80;
constexpr int lastWindowNumber = 9;
constexpr uint8_t openHistory = 1;
constexpr uint16_t hcOpen = 3;

Rect desktopArea(const EditorApp& app) {
    return Rect(0, 0, app.screenCols, app.screenRows - 2);
}

// Null when there is no application or when it is of another class.
EditorApp* editorApp() {
    return dynamic_cast<EditorApp*>(Application::instance());
}

}  // namespace

// The bars, the label and the indicator are made before the editor because its constructor takes
// pointers to them. All of them start hidden.
EditWindow::EditWindow(const Rect& bounds, std::string_view name, int number)
    : Window(bounds, {}, number) {
    options |= ofTileable;
    const int w = size.x;
    const int h = size.y;
    // The file's form beside the indicator, where the window is wide enough to keep a usable
    // scroll bar.
    constexpr int formLeft = 17;
    // The scroll bar begins where the label ends and stops two columns before the right edge; at
    // least 8 columns must remain for it. The label is therefore shown from a width of 27 columns
    // plus its own.
    const bool showForm = w - 2 - (formLeft + MessageFormLabel::width) >= 8;
    const int scrollLeft = showForm ? formLeft + MessageFormLabel::width : 18;
    auto* hScroll = add(std::make_unique<LongScrollBar>(Rect(scrollLeft, h - 1, w - 2, h)));
    hScroll->hide();
    MessageFormLabel* formLabel = nullptr;
    if (showForm) {
        formLabel = add(std::make_unique<MessageFormLabel>(
            Rect(formLeft, h - 1, formLeft + MessageFormLabel::width, h)));
        formLabel->hide();
    }
    auto* vScroll = add(std::make_unique<LongScrollBar>(Rect(w - 1, 1, w, h - 1)));
    vScroll->hide();
    auto* indicator = add(std::make_unique<EditorIndicator>(Rect(2, h - 1, 16, h)));
    indicator->hide();
    // One cell less on each side keeps the editor off the frame, where the bars and the indicator
    // lie.
    Rect inner = getExtent();
    inner.grow(-1, -1);
    editor = add(std::make_unique<MailEditor>(inner, hScroll, vScroll, indicator, name));
    // Label and editor point at each other, so they can be joined only once both exist. In a
    // narrow window the editor's formLabel is left untouched.
    if (formLabel != nullptr) {
        formLabel->editor = editor;
        editor->formLabel = formLabel;
    }
    editor->applyEditorOptions();
}

Palette EditWindow::getPalette() const {
    switch (scheme) {
        case WindowScheme::blue:
            return "\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x80\x81\x8A";
        case WindowScheme::cyan:
            return "\x10\x11\x12\x13\x14\x15\x16\x17\x80\x81\x8A";
        case WindowScheme::gray:
            return "\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x80\x81\x8A";
    }
    return {};
}

void EditWindow::handleEvent(Event& event) {
    // The base class goes first, so the views inside the window get the event before the window
    // itself looks at it.
    Window::handleEvent(event);
    // The mail editor lets the command pass; the dialog belongs to the application's layer.
    if (event.what == evCommand && event.message.command == cmdEditorOptions) {
        editEditorOptions();
        editor->applyEditorOptions();
        clearEvent(event);
        return;
    }
    if (event.what != evBroadcast) return;
    switch (event.message.command) {
        case cmdUpdateTitle:
            if (frame != nullptr) frame->drawView();
            break;
        // Nothing is done but clearing the event below; the cleared event is the window's answer
        // that an edit window exists.
        case cmdFindEditWindow:
            break;
        default:
            return;
    }
    clearEvent(event);
}

// Only the smallest width is raised; the other limits stay as Window sets them.
void EditWindow::sizeLimits(Point& min, Point& max) {
    Window::sizeLimits(min, max);
    min.x = std::max(min.x, minWidth);
}

// The clipboard's window has to survive, since its editor goes on holding the cut and copied text;
// it is only hidden. Other windows give their number back, but only after the close has really
// happened.
void EditWindow::close() {
    if (editor->isClipboardEditor()) {
        hide();
        return;
    }
    const int taken = number;
    Window::close();
    // Still owned: the editor refused, and the number stays taken.
    if (owner != nullptr || taken == 0) return;
    if (EditorApp* app = editorApp()) app->windowNumberInUse[static_cast<size_t>(taken)] = false;
}

// Cuts at the end to the smaller of maxLength and 80 bytes, so a long path loses its file name
// first.
std::string EditWindow::getTitle(int maxLength) {
    std::string title;
    if (editor->isClipboardEditor())
        title = "Zwischenablage";
    else if (editor->fileName.empty())
        title = "Unbenannt";
    else
        title = editor->fileName;
    return title.substr(0, static_cast<size_t>(std::min(maxLength, maxTitleLength)));
}

// --- window numbers and opening

void forEachText(EditorApp& app, const std::function<void(MailEditor&)>& action) {
    // Other windows on the desktop are passed over by the cast. The clipboard's editor is visited
    // as well, even while its window is hidden.
    app.desktop->forEach([&](View* view) {
        auto* window = dynamic_cast<EditWindow*>(view);
        if (window != nullptr && window->editor != nullptr) action(*window->editor);
    });
}

// Finds the lowest free number and marks it as taken in the same step; with 1 and 3 in use it
// gives 2. The caller has to free the number if no window comes of it. 0 means that all nine are
// taken, and such a window is opened without a number.
int nextWindowNumber(EditorApp& app) {
    for (int n = 1; n <= lastWindowNumber; ++n) {
        if (!app.windowNumberInUse[static_cast<size_t>(n)]) {
            app.windowNumberInUse[static_cast<size_t>(n)] = true;
            return n;
        }
    }
    return 0;
}

EditWindow* openEditWindow(EditorApp& app, std::string_view name) {
    const int number = nextWindowNumber(app);
    auto window = std::make_unique<EditWindow>(desktopArea(app), name, number);
    auto* inserted = static_cast<EditWindow*>(app.insertWindow(std::move(window)));
    // The number was reserved before the window existed, so a refused window must give it back.
    // Number 0 holds no place in the table.
    if (inserted == nullptr && number != 0)
        app.windowNumberInUse[static_cast<size_t>(number)] = false;
    return inserted;
}

EditWindow* createClipboardWindow(EditorApp& app) {
    // Number 0 keeps the clipboard out of the nine numbers. The window is hidden before it is
    // inserted, so it does not show up at start.
    auto window = std::make_unique<EditWindow>(desktopArea(app), std::string_view{}, 0);
    window->hide();
    auto* clip = static_cast<EditWindow*>(app.desktop->insert(std::move(window)));
    clipboardEditor = clip->editor;
    // The clipboard's contents are replaced by cutting and copying, and no undo steps are kept for
    // that.
    clip->editor->recordUndo = false;
    return clip;
}

// True means that the command was one of these, even if the file dialog was cancelled or no window
// could be opened.
bool handleWindowCommand(EditorApp& app, uint16_t command) {
    switch (command) {
        case cmdNew:
            openEditWindow(app, {});
            return true;
        case cmdOpen: {
            // Goes in as the file pattern and comes back as the chosen path.
            std::string name = "*.*";
            if (chooseFile(name, "Datei öffnen"_cp, fdOpenButton | fdOKButton, openHistory, hcOpen))
                openEditWindow(app, name);
            return true;
        }
        case cmdShowClipboard:
            if (app.clipWindow != nullptr) {
                app.clipWindow->select();
                app.clipWindow->show();
            }
            return true;
        default:
            return false;
    }
}

}  // namespace pelto
