#include "app/run_tool.hpp"

#include <string>

#include "app/commands.hpp"
#include "app/edit_window.hpp"
#include "app/editor_app.hpp"
#include "app/message_box.hpp"
#include "framework/desktop.hpp"
#include "message/mail_editor.hpp"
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
    if (editor != nullptr) editor->loadFromFile();
}

}  // namespace pelto
