/*
 * Shows the two option words as check boxes and writes them back only on confirmation. The values
 * travel through a plain array, whose order ties the inserted boxes to the fields of
 * SpellingOptions.
 */
#include "spelling/spelling_options_dialog.hpp"

#include <memory>

#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/cluster.hpp"
#include "framework/commands.hpp"
#include "framework/dialog.hpp"
#include "framework/static_text.hpp"
#include "platform/cp437.hpp"

namespace pelto {

bool runSpellingOptionsDialog(SpellingOptions& options) {
    Application* app = Application::instance();
    if (app == nullptr) return false;
    Dialog dialog(Rect(0, 0, 40, 12), "Rechtschreib-Optionen");
    dialog.options |= ofCentered;
    dialog.helpCtx = 40;
    dialog.insert(std::make_unique<StaticText>(Rect(2, 2, 38, 4), "Sonderzeichen ersetzen"));
    // This cluster is inserted before the other one and so owns the first word of the record;
    // swapping the two would swap the options.
    View* first = dialog.insert(std::make_unique<CheckBoxes>(
        Rect(2, 3, 38, 5),
        std::vector<std::string>{"~Q~uotes ausnehmen", "~W~arnung vor Beenden"}));
    dialog.insert(std::make_unique<StaticText>(Rect(2, 6, 38, 7), "Rechtschreibprüfung"_cp));
    dialog.insert(std::make_unique<CheckBoxes>(Rect(2, 7, 38, 8),
                                               std::vector<std::string>{"Q~u~otes ausnehmen"}));
    dialog.insert(std::make_unique<Button>(Rect(9, 9, 19, 11), "OK", cmdOK, bfDefault));
    dialog.insert(std::make_unique<Button>(Rect(21, 9, 31, 11), "Abbruch", cmdCancel, bfNormal));
    // Starts the dialog at the first check boxes, though the buttons were inserted last.
    dialog.setCurrent(first, SelectMode::normal);
    // The dialog's data: the two check-box words in order.
    uint16_t record[2] = {options.specialCharFlags, options.spellFlags};
    if (app->executeDialog(&dialog, record) == cmdCancel) return false;
    // Reached only when not cancelled, so Cancel leaves the caller's options untouched even if
    // boxes were changed.
    options = {record[0], record[1]};
    return true;
}

}  // namespace pelto
