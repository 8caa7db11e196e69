/*
 * Asks for a port and a range, then sends that part of the text to the printer in blocks. Each
 * block is copied from the editor and converted to the form of the text's file just before it is
 * written. A printer that does not respond at the start can be tried again; once the text is under
 * way, a failure is reported and printing ends.
 */
#include "message/print.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/editor.hpp"
#include "editor/editor_query.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/cluster.hpp"
#include "framework/dialog.hpp"
#include "platform/message_writer.hpp"
#include "platform/printer.hpp"
#include "platform/typed_text.hpp"

namespace pelto {

namespace {

constexpr uint16_t hcPrint = 6;
constexpr int32_t printBlock = 4096;

// The printer gets the text in its file's form: a UTF-8 text as UTF-8, its characters that CP437
// lacks included; an 8-bit text in its set; a CP437 text byte for byte. The line ends stay
// CR LF.
std::string printedBytes(const Editor& editor, std::string_view block, TextPos at) {
    // The positions in this list count from at, not from the start of the text: the loop below
    // compares them with the index in the block.
    const std::vector<ForeignChar> foreign =
        editor.foreignIn(at, at + static_cast<TextPos>(block.size()));
    if (editor.utf8Text()) return utf8OfTyped(block, foreign);
    const EightBitSet set = editor.eightBitSet();
    if (set == EightBitSet::none) return std::string(block);
    // An 8-bit set has one byte for each character, so the size stays the same.
    std::string bytes(block.size(), '\0');
    auto next = foreign.begin();
    for (size_t i = 0; i < block.size(); ++i) {
        char32_t code = 0;
        // The code stays 0 for a character without an entry in the list. The entries must ascend,
        // since next moves on only when its position is met.
        if (next != foreign.end() && next->pos == static_cast<int32_t>(i)) code = (next++)->code;
        bytes[i] = static_cast<char>(eightBitByteOf(set, static_cast<uint8_t>(block[i]), code));
    }
    return bytes;
}

bool writeRange(PrinterOutput& out, const Editor& editor, TextPos from, TextPos to) {
    char block[printBlock];
    // For 0 to 10000 the blocks are 0-4095, 4096-8191 and 8192-9999; copyOut takes the last
    // position inclusively. The text is cut before it is converted, while a character is still one
    // byte, so no UTF-8 sequence is split between blocks. An empty range writes nothing and
    // succeeds.
    for (TextPos p = from; p < to; p += printBlock) {
        const int32_t n = editor.copyOut(block, p, std::min(to, p + printBlock) - 1);
        const std::string bytes = printedBytes(editor, {block, static_cast<size_t>(n)}, p);
        if (!out.write(bytes.data(), bytes.size())) return false;
    }
    return true;
}

bool askPrintRequest(const Editor& editor, PrintRequest& request) {
    Application* app = Application::instance();
    if (app == nullptr) return false;
    Dialog dialog(Rect(0, 0, 34, 10), "Drucken");
    dialog.options |= ofCentered;
    dialog.helpCtx = hcPrint;
    auto* port = dialog.add(std::make_unique<RadioButtons>(
        Rect(3, 2, 31, 3), std::vector<std::string>{"LPT~1~", "LPT~2~"}));
    auto* range = dialog.add(std::make_unique<RadioButtons>(
        Rect(3, 4, 31, 6), std::vector<std::string>{"~M~arkierter Text", "~G~esamtes Dokument"}));
    dialog.insert(std::make_unique<Button>(Rect(5, 7, 15, 9), "O~K~", cmdOK, bfDefault));
    dialog.insert(std::make_unique<Button>(Rect(19, 7, 29, 9), "Abbruch", cmdCancel, bfNormal));
    // The values are the indexes of the choices: 0 is the marked text, 1 the whole document.
    // Without marked text the second is preselected and the first cannot be chosen.
    const uint16_t initialRange = editor.hasMarked() ? 0 : 1;
    range->setData(&initialRange);
    if (!editor.hasMarked()) range->setButtonState(1, false);
    port->select();
    if (app->executeDialog(&dialog) == cmdCancel) return false;
    // The request is filled in after the dialog was confirmed; a cancelled one leaves it as it
    // was.
    port->getData(&request.port);
    range->getData(&request.range);
    return true;
}

}  // namespace

void printText(const Editor& editor, const PrintRequest& request) {
    // Range 0 takes the marks as they are; any other value prints the whole text.
    const bool marked = request.range == 0;
    const TextPos from = marked ? editor.markStart : 0;
    const TextPos to = marked ? editor.markEnd : editor.textLength;
    const PrinterTarget target = printerTarget(request.port);
    while (true) {
        PrinterOutput out;
        // The single CR tests the printer before any text is sent, so trying again prints nothing
        // twice. Each attempt has a PrinterOutput of its own.
        if (!out.open(target) || !out.write("\r", 1)) {
            out.close();
            if (showMessage("\x03"
                            "Drucker ist nicht betriebsbereit.Druckvorgang wiederholen ?",
                            {}, mfError | mfYesButton | mfNoButton) == cmdNo)
                return;
            continue;
        }
        // The LF completes the line end begun by the CR above. The chain stops at the first write
        // that fails.
        bool printed =
            out.write("\n", 1) && writeRange(out, editor, from, to) && out.write("\r\n", 2);
        // close() stands first so that it runs even after a failed write; its own failure counts
        // as a failed print.
        printed = out.close() && printed;
        // Half a letter on the paper must not pass for a printed one.
        if (!printed)
            showMessage(
                "\x03"
                "Fehler beim Schreiben der Datei %s.",
                {target.name}, mfError | mfOKButton);
        // No second attempt from here on: part of the text may already be on paper.
        return;
    }
}

void printCommand(const Editor& editor) {
    PrintRequest request;
    if (askPrintRequest(editor, request)) printText(editor, request);
}

}  // namespace pelto
