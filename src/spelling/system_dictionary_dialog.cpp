/*
 * Asks for the system dictionary's name in a modal dialog and repeats the question until
 * isSystemDictionaryName() accepts the input or the user cancels. Each round builds a new dialog
 * filled from name, so a rejected input comes back for correction after the message. Nothing is
 * stored on disk here.
 */
#include "spelling/system_dictionary_dialog.hpp"

#include <memory>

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
// The same 40 characters that isSystemDictionaryName() allows; the two limits have to change
// together.
constexpr int maxNameInput = 40;

}  // namespace

bool runSystemDictionaryDialog(std::string& name) {
    Application* app = Application::instance();
    if (app == nullptr) return false;
    for (;;) {
        Dialog dialog(Rect(0, 0, 46, 9), "Systemwörterbuch"_cp);
        dialog.options |= ofCentered;
        dialog.helpCtx = hcSystemDictionary;
        auto input = std::make_unique<InputLine>(Rect(3, 3, 43, 4), maxNameInput);
        // Taken before the input line moves into the dialog, because the label, setText() and
        // setCurrent() still need it.
        InputLine* line = input.get();
        dialog.insert(std::make_unique<Label>(Rect(2, 2, 43, 3), "~N~ame (none = keines):", line));
        dialog.insert(std::move(input));
        dialog.insert(std::make_unique<Button>(Rect(10, 5, 20, 7), "O~K~", cmdOK, bfDefault));
        dialog.insert(std::make_unique<Button>(Rect(25, 5, 35, 7), "Abbruch", cmdCancel, bfNormal));
        line->setText(name);
        dialog.setCurrent(line, SelectMode::normal);
        if (app->executeDialog(&dialog) == cmdCancel) return false;
        // Stored before the check so that the next round can show it again; name is therefore a
        // result only after true is returned.
        name = line->text();
        if (isSystemDictionaryName(name)) return true;
        showMessage("\x03Kein gültiger Name für ein Wörterbuch"_cp, {}, mfError | mfOKButton);
    }
}

}  // namespace pelto
