/*
 * Puts the editors' questions to the user as message boxes and dialogs. installEditorQuery stores
 * germanEditorQuery in the editorQuery hook, through which it is then called with a code and an
 * untyped pointer. The code alone tells what the pointer refers to, so each case casts to its own
 * type, and caller and case must agree on it. The result is the command that ended the box or
 * dialog; missing data and unknown codes count as cmdCancel where an answer is needed.
 */
#include "app/editor_query_dialogs.hpp"

#include <vector>

#include "app/charset_dialog.hpp"
#include "app/find_dialogs.hpp"
#include "app/message_box.hpp"
#include "editor/editor_query.hpp"
#include "framework/application.hpp"
#include "framework/file_dialog.hpp"
#include "platform/cp437.hpp"
#include "platform/paths.hpp"

namespace pelto {

namespace {

constexpr uint8_t saveAsHistory = 101;
constexpr uint16_t hcSaveAs = 5;

// info must point to a std::string or be null. The static empty string lets the function return a
// reference in the null case too, so a message without a name still appears.
const std::string& nameOf(void* info) {
    static const std::string none;
    return info != nullptr ? *static_cast<const std::string*>(info) : none;
}

uint16_t fileMessage(std::string_view text, void* info, uint16_t flags) {
    return messageBox(text, {shortFileName(nameOf(info))}, flags);
}

}  // namespace

uint16_t germanEditorQuery(uint16_t code, void* info) {
    switch (code) {
        case qryOutOfMemory:
            return messageBox("\x03Nicht genügend Speicher."_cp, {}, mfError | mfOKButton);
        case qryReadError:
            // The literal is split after \x03 because F is a hex digit: written together, the
            // escape would read on as \x03F and lose the first letter. The texts starting with N,
            // U, S or % need no split.
            return fileMessage(
                "\x03"
                "Fehler beim Lesen der Datei %s.",
                info, mfError | mfOKButton);
        case qryWriteError:
            return fileMessage(
                "\x03"
                "Fehler beim Schreiben der Datei %s.",
                info, mfError | mfOKButton);
        case qryCreateError:
            return fileMessage(
                "\x03"
                "Fehler beim Erzeugen der Datei %s.",
                info, mfError | mfOKButton);
        case qrySaveModified:
            return fileMessage("\x03%s wurde geändert. Speichern?"_cp, info,
                               mfInformation | mfYesButton | mfNoButton | mfCancelButton);
        case qrySaveUntitled:
            return messageBox("\x03Unbenannte Datei speichern?", {},
                              mfInformation | mfYesButton | mfNoButton | mfCancelButton);
        // chooseFile works on the caller's own string, so the chosen name gets back through info
        // and only OK or Cancel through the result.
        case qrySaveAs: {
            if (info == nullptr) return cmdCancel;
            auto& name = *static_cast<std::string*>(info);
            return chooseFile(name, "Speichern unter", fdOKButton, saveAsHistory, hcSaveAs)
                       ? cmdOK
                       : cmdCancel;
        }
        case qryFind:
            return info != nullptr ? runFindDialog(*static_cast<FindRecord*>(info)) : cmdCancel;
        case qrySearchFailed:
            return messageBox("\x03Suchtext wurde nicht gefunden.", {}, mfError | mfOKButton);
        case qryReplace:
            return info != nullptr ? runReplaceDialog(*static_cast<ReplaceRecord*>(info))
                                   : cmdCancel;
        case qryReplacePrompt:
            // Without a cursor position the question is asked as if the cursor stood at the
            // default point.
            return askReplaceOccurrence(info != nullptr ? *static_cast<Point*>(info) : Point{});
        case qryCharset:
            return info != nullptr ? runCharsetDialog(*static_cast<CharsetChoice*>(info))
                                   : cmdCancel;
        case qryMessage: {
            if (info == nullptr) return cmdCancel;
            const auto& query = *static_cast<const MessageQuery*>(info);
            return messageBox(query.text, query.params, query.flags);
        }
        default:
            return cmdCancel;
    }
}

void installEditorQuery() {
    editorQuery = germanEditorQuery;
}

}  // namespace pelto
