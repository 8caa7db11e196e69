/*
 * Reads a file as message text, brings its lines into the editor's form and inserts them in one
 * step. Characters that CP437 lacks travel beside the text as a list of positions and codes, so
 * each change to the text's length must shift them too. Windows umlauts are converted afterwards,
 * in the inserted range alone.
 */
#include "message/insert_file.hpp"

#include <algorithm>

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "framework/file_dialog.hpp"
#include "message/windows_text.hpp"
#include "platform/cp437.hpp"
#include "platform/message_file.hpp"

namespace pelto {

namespace {

constexpr size_t maxLineLength = 255;
constexpr uint8_t insertFileHistory = 102;
constexpr uint16_t hcInsertFile = 14;

// The file as message text (CP437, CR LF); false when it cannot be read, which has been
// reported then.
bool readInsertedFile(const std::string& path, MessageText& message) {
    // Running out of memory has a message of its own; a missing file and a failed read share the
    // one below.
    switch (readMessageFile(path, message)) {
        case MessageReadStatus::ok:
            return true;
        case MessageReadStatus::outOfMemory:
            editorQuery(qryOutOfMemory, nullptr);
            return false;
        case MessageReadStatus::missing:
        case MessageReadStatus::readError:
            break;
    }
    // The full name: the file may come from any directory.
    showMessage(
        "\x03"
        "Fehler beim Lesen der Datei %s.",
        {path}, mfError | mfOKButton);
    return false;
}

}  // namespace

MessageText insertedLines(const MessageText& file) {
    const std::string_view text = file.text;
    MessageText out;
    out.text.reserve(text.size() + 2);
    // The list must be in ascending order, as this iterator passes through it once alongside the
    // lines. In "a\nX" with X foreign at 2, the LF becomes CR LF and X moves to 3.
    auto foreign = file.foreign.begin();
    size_t pos = 0;
    while (pos < text.size()) {
        // Without a further line end the search gives npos, which min turns into the end of the
        // text.
        const size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        // A line of 300 characters keeps its first 255; the other 45 are dropped, not wrapped.
        const size_t kept = std::min(end - pos, maxLineLength);
        // Characters that CP437 lacks move with their line; those cut off go with the rest.
        for (; foreign != file.foreign.end() && static_cast<size_t>(foreign->pos) < end; ++foreign)
            if (static_cast<size_t>(foreign->pos) < pos + kept)
                out.foreign.push_back(
                    {static_cast<int32_t>(out.text.size() + foreign->pos - pos), foreign->code});
        out.text += text.substr(pos, kept);
        out.text += "\r\n";
        pos = end + 1;
        // CR LF counts as one line end: in "a\r\nb" pos goes from 2 to 3. Otherwise the LF would
        // add an empty line.
        if (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ++pos;
    }
    out.form = file.form;
    return out;
}

void insertFile(Editor& editor, const std::string& path) {
    MessageText message;
    if (!readInsertedFile(path, message) || message.text.empty()) return;
    const MessageText lines = insertedLines(message);
    // Taken before the insertion, which replaces the marked text and moves the cursor; the two
    // then enclose what was inserted.
    const TextPos start = editor.markStart;
    if (!editor.insertMessageText(lines.text.data(), static_cast<int32_t>(lines.text.size()),
                                  lines.foreign, false))
        return;
    // The form is that of the file read, which may differ from that of the text being edited.
    convertWindowsText(editor, start, editor.cursor, message.form);
    editor.drawView();
    editor.followCursor(false);
}

void insertFileCommand(Editor& editor) {
    std::string name;
    if (!chooseFile(name, "Datei einfügen"_cp, fdOpenButton, insertFileHistory, hcInsertFile))
        return;
    insertFile(editor, name);
}

}  // namespace pelto
