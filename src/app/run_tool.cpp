#include "app/run_tool.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "app/commands.hpp"
#include "app/edit_window.hpp"
#include "app/editor_app.hpp"
#include "app/message_box.hpp"
#include "editor/editor_query.hpp"
#include "framework/desktop.hpp"
#include "message/mail_editor.hpp"
#include "message/windows_text.hpp"
#include "platform/child_process.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

// The editor whose file a tool is given: the front edit window's, never the clipboard's.
MailEditor* frontFileEditor(EditorApp& app) {
    auto* window =
        static_cast<EditWindow*>(message(app.desktop, evBroadcast, cmdFindEditWindow, nullptr));
    if (window == nullptr || window->editor->isClipboardEditor()) return nullptr;
    return window->editor;
}

// The text as the tool left its file: an unchanged file leaves text and history alone, a
// changed one replaces the text as one step that undo takes back, and a file that is gone or
// cannot be read leaves the text, which then no longer matches any file.
void takeToolResult(MailEditor& editor) {
    MessageText file;
    switch (readMessageFile(editor.fileName, file)) {
        case MessageReadStatus::ok:
            break;
        case MessageReadStatus::outOfMemory:
            editorQuery(qryOutOfMemory, nullptr);
            editor.modified = true;
            return;
        case MessageReadStatus::missing:
        case MessageReadStatus::readError:
            editorQuery(qryReadError, &editor.fileName);
            editor.modified = true;
            return;
    }
    std::string text(static_cast<size_t>(editor.textLength), '\0');
    editor.copyOut(text.data(), 0, editor.textLength - 1);
    if (file.form == editor.form && file.text == text &&
        file.foreign == editor.foreignIn(0, editor.textLength))
        return;
    ChangeStep step(editor);
    editor.lockUpdates();
    if (editor.replaceWholeText(file)) {
        convertWindowsText(editor, 0, editor.textLength, file.form);
        editor.modified = false;
        editor.markSaved();
    }
    editor.requestUpdate(updView);
    editor.unlockUpdates();
}

}  // namespace

void runTool(EditorApp& app, int index) {
    const ToolEntry& tool = app.toolTable.at(static_cast<size_t>(index));
    if (tool.path.empty()) return;
    MailEditor* editor = nullptr;
    if (findEditorPlaceholder(tool.arguments) != std::string::npos) {
        editor = frontFileEditor(app);
        // Reloading after a tool whose file was not saved would throw the changes away.
        if (editor != nullptr && !editor->saveFile()) {
            messageBox(
                "\x03"
                "Der Text muss vor dem Start des Tools gespeichert werden.",
                {}, mfError | mfOKButton);
            return;
        }
    }
    runCommand(app.terminal(), toolCommandLine(tool, editor ? editor->fileName : std::string()));
    app.redrawAll();
    if (editor != nullptr) takeToolResult(*editor);
}

}  // namespace pelto
