/*
 * Shows a modal dialog with two groups of radio buttons and turns the marked buttons back into a
 * CharsetChoice. The first group picks an entry of the charsets table by its index, the second
 * says whether the file is read again or the text is saved in that set. The caller's choice fills
 * both groups beforehand and is written only after the dialog ends with something other than
 * Cancel.
 */
#include "app/charset_dialog.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/cluster.hpp"
#include "framework/dialog.hpp"
#include "framework/label.hpp"
#include "platform/message_form.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

constexpr uint16_t hcCharset = 60;

// The sets in the order the dialog lists them.
const std::array<MessageForm, 5> charsets = {
    MessageForm{.utf8 = true},
    MessageForm{},
    MessageForm{.eightBit = EightBitSet::latin1},
    MessageForm{.eightBit = EightBitSet::latin9},
    MessageForm{.eightBit = EightBitSet::windows1252},
};

// The comparison covers the whole form, so the character set is first put on a default form; other
// properties of the file would otherwise prevent a match. A set outside the table marks entry 0,
// UTF-8.
uint16_t indexOf(const MessageForm& form) {
    const MessageForm set = withCharsetOf(MessageForm{}, form);
    for (size_t i = 0; i < charsets.size(); ++i)
        if (charsets[i] == set) return static_cast<uint16_t>(i);
    return 0;
}

}  // namespace

uint16_t runCharsetDialog(CharsetChoice& choice) {
    Application* app = Application::instance();
    if (app == nullptr) return cmdCancel;
    Dialog dialog(Rect(0, 0, 42, 15), "Zeichensatz");
    dialog.options |= ofCentered;
    dialog.helpCtx = hcCharset;
    // The labels have to stay in the order of the charsets table, because the button's number is
    // used as its index there.
    auto* sets = dialog.add(std::make_unique<RadioButtons>(
        Rect(3, 3, 39, 8), std::vector<std::string>{"~U~TF-8", "~C~P437", "ISO-8859-~1~",
                                                    "ISO-8859-1~5~", "~W~indows-1252"}));
    dialog.insert(std::make_unique<Label>(Rect(2, 2, 16, 3), "~Z~eichensatz", sets));
    auto* use = dialog.add(std::make_unique<RadioButtons>(
        Rect(3, 9, 39, 11),
        std::vector<std::string>{"Datei ~n~eu lesen", "Text darin ~s~peichern"}));
    dialog.insert(std::make_unique<Button>(Rect(7, 12, 17, 14), "O~K~", cmdOK, bfDefault));
    dialog.insert(std::make_unique<Button>(Rect(22, 12, 34, 14), "Abbruch", cmdCancel, bfNormal));
    const uint16_t set = indexOf(choice.charset);
    sets->setData(&set);
    // Button 0 reads the file again and button 1 saves. On entry readAgain also says whether
    // reading is possible at all: false marks button 1 and switches button 0 off.
    const uint16_t readAgain = choice.readAgain ? 0 : 1;
    use->setData(&readAgain);
    // Without a file there is nothing to read.
    if (!choice.readAgain) use->setButtonState(0, false);
    sets->select();
    if (app->executeDialog(&dialog) == cmdCancel) return cmdCancel;
    uint16_t chosen = 0;
    sets->getData(&chosen);
    choice.charset = charsets[chosen];
    uint16_t how = 0;
    use->getData(&how);
    choice.readAgain = how == 0;
    return cmdOK;
}

}  // namespace pelto
