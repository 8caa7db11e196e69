/*
 * Asks for the names of the system dictionaries and repeats the question until
 * systemDictionaryChoice accepts the answer or the user cancels. The caller's name fills the input
 * line and is overwritten only by an accepted choice.
 */
#include "spelling/system_dictionary_dialog.hpp"

#include <memory>
#include <optional>

#include "editor/editor_query.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/commands.hpp"
#include "framework/dialog.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "framework/static_text.hpp"
#include "platform/cp437.hpp"
#include "spelling/system_dictionary_setting.hpp"

namespace pelto {

namespace {

constexpr uint16_t hcSystemDictionary = 50;
// Limits the whole line, commas included, not a single name.
constexpr int maxNameInput = 120;

}  // namespace

bool runSystemDictionaryDialog(std::string& name) {
    Application* app = Application::instance();
    if (app == nullptr) return false;
    for (;;) {
        // Built anew in each round, so after a refused input the line starts from the caller's
        // name again, not from what was typed.
        Dialog dialog(Rect(0, 0, 56, 9), "Systemwörterbuch"_cp);
        dialog.options |= ofCentered;
        dialog.helpCtx = hcSystemDictionary;
        auto input = std::make_unique<InputLine>(Rect(3, 3, 53, 4), maxNameInput);
        // Taken before the line moves into the dialog, because the label, setText and the final
        // read still need it; it is valid as long as the dialog.
        InputLine* line = input.get();
        dialog.insert(std::make_unique<Label>(
            Rect(2, 2, 53, 3), "~N~ame(n), mit Komma getrennt (none = keines):"_cp, line));
        dialog.insert(std::move(input));
        dialog.insert(std::make_unique<Button>(Rect(15, 5, 25, 7), "O~K~", cmdOK, bfDefault));
        dialog.insert(std::make_unique<Button>(Rect(30, 5, 40, 7), "Abbruch", cmdCancel, bfNormal));
        line->setText(name);
        dialog.setCurrent(line, SelectMode::normal);
        // Cancelling leaves name untouched, also after refused attempts.
        if (app->executeDialog(&dialog) == cmdCancel) return false;
        if (const std::optional<std::string> choice = systemDictionaryChoice(line->text())) {
            // Stores the checked form rather than the typed one: " de_DE , en_US" comes back as
            // "de_DE,en_US".
            name = *choice;
            return true;
        }
        showMessage("\x03Kein gültiger Name für ein Wörterbuch"_cp, {}, mfError | mfOKButton);
    }
}

}  // namespace pelto
