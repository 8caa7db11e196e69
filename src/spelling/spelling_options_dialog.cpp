#include "spelling/spelling_options_dialog.hpp"

#include <memory>

#include "editor/options.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/cluster.hpp"
#include "framework/commands.hpp"
#include "framework/dialog.hpp"
#include "framework/static_text.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

// The check box of marks while typing, in the dialog's second word.
constexpr uint16_t marksBox = 0x0002;

}  // namespace

bool runSpellingOptionsDialog(SpellingOptions& options, bool systemDictionary) {
    Application* app = Application::instance();
    if (app == nullptr) return false;
    Dialog dialog(Rect(0, 0, 40, 13), "Rechtschreib-Optionen");
    dialog.options |= ofCentered;
    dialog.helpCtx = 40;
    dialog.insert(std::make_unique<StaticText>(Rect(2, 2, 38, 4), "Sonderzeichen ersetzen"));
    View* first = dialog.insert(std::make_unique<CheckBoxes>(
        Rect(2, 3, 38, 5),
        std::vector<std::string>{"~Q~uotes ausnehmen", "~W~arnung vor Beenden"}));
    dialog.insert(std::make_unique<StaticText>(Rect(2, 6, 38, 7), "Rechtschreibprüfung"_cp));
    dialog.insert(std::make_unique<CheckBoxes>(
        Rect(2, 7, 38, 9),
        std::vector<std::string>{"Q~u~otes ausnehmen",
                                 std::string("Während der Eingabe ~p~rüfen"_cp)}));
    dialog.insert(std::make_unique<Button>(Rect(9, 10, 19, 12), "OK", cmdOK, bfDefault));
    dialog.insert(std::make_unique<Button>(Rect(21, 10, 31, 12), "Abbruch", cmdCancel, bfNormal));
    dialog.setCurrent(first, SelectMode::normal);
    // The dialog's data: the two check-box words in order; the marks' box shows what holds now.
    const bool marks = marksWhileTyping(options.spellFlags, systemDictionary);
    uint16_t record[2] = {
        options.specialCharFlags,
        static_cast<uint16_t>((options.spellFlags & spellSkipQuotes) | (marks ? marksBox : 0))};
    if (app->executeDialog(&dialog, record) == cmdCancel) return false;
    uint16_t spellFlags = (options.spellFlags & ~spellSkipQuotes) | (record[1] & spellSkipQuotes);
    // Only a change is a choice: left alone, the marks keep following the system dictionary.
    if (((record[1] & marksBox) != 0) != marks) {
        spellFlags |= spellMarksChosen;
        spellFlags =
            (record[1] & marksBox) ? spellFlags | spellMarksOn : spellFlags & ~spellMarksOn;
    }
    options = {record[0], spellFlags};
    return true;
}

}  // namespace pelto
