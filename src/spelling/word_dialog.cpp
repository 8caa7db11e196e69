/*
 * Builds and runs one small modal dialog in two variants, for learning and for removing a word,
 * which differ in their texts and help context. The word serves as both the preset input and the
 * result, and it is changed only when the dialog ends with something other than Cancel.
 */
#include "spelling/word_dialog.hpp"

#include <memory>

#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/commands.hpp"
#include "framework/dialog.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "platform/cp437.hpp"

namespace pelto {

bool runWordDialog(WordDialog kind, std::string& word) {
    const bool learn = kind == WordDialog::learn;
    Dialog dialog(Rect(0, 0, 40, 8), learn ? "Wort lernen" : "Wort entfernen");
    dialog.options |= ofCentered;
    dialog.helpCtx = learn ? 36 : 37;
    auto input = std::make_unique<InputLine>(Rect(2, 3, 38, 4), static_cast<int>(maxDialogWord));
    // The dialog owns the input line after the move below; this pointer stays for filling,
    // selecting and reading it.
    InputLine* line = input.get();
    dialog.insert(std::make_unique<Label>(
        Rect(2, 2, 38, 3), learn ? "Zu lernendes Wort : " : "Zu entfernendes Wort : ", line));
    dialog.insert(std::move(input));
    dialog.insert(std::make_unique<Button>(Rect(8, 5, 18, 7), "O~K~", cmdOK, bfDefault));
    dialog.insert(std::make_unique<Button>(Rect(22, 5, 32, 7), "Abbruch", cmdCancel, bfNormal));
    // Any character may be typed; the dictionary keeps CP437, so it keeps the stand-ins.
    line->setKeepsForeign(true);
    // Cuts a longer word to the 36 characters of the input line; a shorter or empty one goes in
    // whole.
    line->setText(word.substr(0, maxDialogWord));
    dialog.setCurrent(line, SelectMode::normal);
    Application* app = Application::instance();
    // Without a running application there is nobody to ask, which counts as Cancel.
    if (app == nullptr || app->executeDialog(&dialog) == cmdCancel) return false;
    word = line->textWithStandIns();
    return true;
}

}  // namespace pelto
