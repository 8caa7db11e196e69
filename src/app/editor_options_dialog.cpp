/*
 * Shows the dialog for the editor switches and the line length and stores the result in the
 * options unless it is cancelled. editEditorOptions passes a record through executeDialog, which
 * fills the controls from it and the record from the controls; the constructor's order of controls
 * decides which one gets which word.
 */
#include "app/editor_options_dialog.hpp"

#include <cstdint>

#include "editor/options.hpp"
#include "framework/application.hpp"
#include "framework/button.hpp"
#include "framework/cluster.hpp"
#include "framework/label.hpp"
#include "framework/number_input_line.hpp"
#include "framework/range_validator.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

constexpr uint16_t hcEditorOptions = 41;
constexpr int16_t minLineLength = 20;
constexpr int16_t maxLineLength = 200;

// Handed to the dialog as plain memory, so the order and width of the fields must match the
// controls that carry data: the check boxes first, the number line second. Another such control
// needs its field at the same place.
struct EditorOptionsRecord {
    uint16_t editorFlags;
    uint16_t lineLength;
};

}  // namespace

EditorOptionsDialog::EditorOptionsDialog() : Dialog(Rect(0, 0, 40, 12), "Editor Optionen") {
    options |= ofCentered;
    helpCtx = hcEditorOptions;
    auto* switches = add(std::make_unique<CheckBoxes>(
        Rect(2, 2, 38, 6),
        std::vector<std::string>{std::string("~A~utomat. Einrücken"_cp),
                                 std::string("~E~infügemodus"_cp), "~W~indows Text-Konvertierung",
                                 "~T~ime Slices"}));
    // Three characters are enough for the upper limit of 200.
    lineLength = add(std::make_unique<NumberInputLine>(Rect(34, 7, 38, 8), 3));
    lineLength->setValidator(std::make_unique<RangeValidator>(minLineLength, maxLineLength));
    add(std::make_unique<Label>(Rect(2, 7, 34, 8), "~Z~eilenlänge für Textformat. : "_cp,
                                lineLength));
    add(std::make_unique<Button>(Rect(9, 9, 19, 11), "OK", cmdOK, bfDefault));
    add(std::make_unique<Button>(Rect(21, 9, 31, 11), "Abbruch", cmdCancel, bfNormal));
    // Puts the focus on the switches, though the buttons were added after them.
    switches->select();
}

bool editEditorOptions() {
    Options& o = options();
    EditorOptionsRecord record{o.optEditorFlags, o.optLineLength};
    EditorOptionsDialog dialog;
    // The options are untouched until this test is passed, so cancelling needs nothing undone.
    if (Application::instance()->executeDialog(&dialog, &record) == cmdCancel) return false;
    o.optEditorFlags = record.editorFlags;
    o.optLineLength = record.lineLength;
    return true;
}

}  // namespace pelto
