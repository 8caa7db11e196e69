#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "framework/message_box_layout.hpp"
#include "platform/message_form.hpp"

namespace pelto {

// The editor engine shows every message and dialog through this hook and acts on the command it
// returns (OK, Yes, No or Cancel). The application installs its own at start-up.
using EditorQuery = uint16_t (*)(uint16_t code, void* info);

// Query codes; `info` is described beside each.
inline constexpr uint16_t qryOutOfMemory = 0;     // none
inline constexpr uint16_t qryReadError = 1;       // file name
inline constexpr uint16_t qryWriteError = 2;      // file name
inline constexpr uint16_t qryCreateError = 3;     // file name
inline constexpr uint16_t qrySaveModified = 4;    // file name
inline constexpr uint16_t qrySaveUntitled = 5;    // none
inline constexpr uint16_t qrySaveAs = 6;          // file name, edited in place
inline constexpr uint16_t qryFind = 7;            // find record, edited in place
inline constexpr uint16_t qrySearchFailed = 8;    // none
inline constexpr uint16_t qryReplace = 9;         // replace record, edited in place
inline constexpr uint16_t qryReplacePrompt = 10;  // cursor position on the screen
inline constexpr uint16_t qryMessage = 11;        // MessageQuery: any other message of the engine
inline constexpr uint16_t qryCharset = 12;        // CharsetChoice, edited in place

// The choice of the "Zeichensatz" dialog: a character set (a form of which only that counts),
// and whether the file is read anew in it or the text is written in it from now on.
struct CharsetChoice {
    MessageForm charset;
    bool readAgain = true;
};

// A message box asked for by the engine: its text (with "%s"/"%d" directives), the values for
// them, and the box kind and buttons (mf... flags).
struct MessageQuery {
    std::string_view text;
    const std::vector<FormatParam>& params;
    uint16_t flags;
};

// Until the application installs its own, the hook shows nothing and answers Cancel (11).
extern EditorQuery editorQuery;

// Shows a message through editorQuery and returns the command it answered.
uint16_t showMessage(std::string_view text, const std::vector<FormatParam>& params, uint16_t flags);

}  // namespace pelto
