/*
 * Looks up one word in a translation table and shows the result. translateCommand opens the table,
 * gets the word from askWord, searches through lookupWhileWaiting and ends with a list or a
 * message. The one FileReader stays open from before the question until the search is done.
 */
#include "app/translate_command.hpp"

#include <memory>
#include <optional>
#include <string>

#include "app/message_box.hpp"
#include "app/wait_box.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "framework/list_viewer.hpp"
#include "framework/scroll_bar.hpp"
#include "platform/cp437.hpp"
#include "platform/file_io.hpp"
#include "platform/paths.hpp"
#include "spelling/translation.hpp"

namespace pelto {

namespace {

// Returns nullopt on cancel, which the caller must tell apart from an empty word confirmed with
// OK.
std::optional<std::string> askWord(Application& app) {
    Dialog dialog(Rect(0, 0, 45, 7), "Übersetze"_cp);
    dialog.options |= ofCentered;
    auto* input = dialog.add(std::make_unique<InputLine>(Rect(2, 2, 38, 3), 36));
    dialog.insert(std::make_unique<Label>(Rect(2, 1, 38, 2), "Zu übersetzendes Wort : "_cp, input));
    dialog.insert(std::make_unique<Button>(Rect(10, 4, 20, 6), "O~K~", cmdOK, bfDefault));
    dialog.insert(std::make_unique<Button>(Rect(24, 4, 34, 6), "Abbruch", cmdCancel, bfNormal));
    // Any character may be typed; the table is CP437, so it is looked up by the stand-ins.
    input->setKeepsForeign(true);
    input->select();
    if (app.executeDialog(&dialog) == cmdCancel) return std::nullopt;
    return input->textWithStandIns();
}

// The list gets the address of translations, so the vector has to live until the dialog has ended.
void showTranslations(Application& app, const std::string& word,
                      const std::vector<std::string>& translations) {
    Dialog dialog(Rect(0, 0, 45, 15), word);
    dialog.options |= ofCentered;
    auto* bar = dialog.add(std::make_unique<ScrollBar>(Rect(42, 2, 43, 11)));
    auto* list = dialog.add(std::make_unique<ListBox>(Rect(2, 2, 42, 11), bar));
    list->newList(&translations);
    dialog.insert(std::make_unique<Button>(Rect(18, 12, 28, 14), "O~K~", cmdOK, bfDefault));
    list->select();
    app.executeDialog(&dialog);
}

TranslationResult lookupWhileWaiting(Application& app, FileReader& file, const std::string& word) {
    View* box =
        app.insertWindow(std::make_unique<WaitBox>("\x03"
                                                   "Bitte warten..."));
    // The lookup runs in this same call without returning to the event loop, so the box has to be
    // drawn now to be seen while the search lasts.
    app.redrawAll();
    TranslationResult result = lookupTranslation(file, word);
    // insertWindow can yield null; the search then runs without a box and there is nothing to
    // remove.
    if (box != nullptr) box->owner->remove(box);
    return result;
}

}  // namespace

void translateCommand() {
    Application* app = Application::instance();
    if (app == nullptr) return;
    FileReader table;
    // Opened before the question, so nobody types a word for a table that cannot be read.
    if (table.open(programDir() + "uebers.txt") != FileStatus::ok) return;
    const std::optional<std::string> word = askWord(*app);
    if (!word) return;
    const TranslationResult result = lookupWhileWaiting(*app, table, *word);
    if (result.found)
        showTranslations(*app, *word, result.translations);
    else
        messageBox("\x03Kein Übersetzung gefunden"_cp, {}, mfInformation | mfOKButton);
}

}  // namespace pelto
