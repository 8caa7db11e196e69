/*
 * Shows the application's tool table as a list from which a tool can be changed or run.
 * ToolsDialog turns its button commands into runTool or changeTool for the focused line. A change
 * goes through editTool, which moves the three strings into a ToolRecord, lets ToolEditDialog work
 * on it and rebuilds the entry unless the dialog was cancelled. The list shows titles_, a copy of
 * the table's titles that changeTool keeps in step.
 */
#include "app/tools_dialog.hpp"

#include <algorithm>
#include <array>
#include <cstring>

#include "app/commands.hpp"
#include "app/editor_app.hpp"
#include "app/run_tool.hpp"
#include "framework/button.hpp"
#include "framework/input_line.hpp"
#include "framework/label.hpp"
#include "framework/message_box_layout.hpp"
#include "platform/cp437.hpp"

namespace pelto {

namespace {

constexpr uint16_t hcTools = 43;
constexpr uint16_t hcToolEdit = 44;

// ToolEditDialog's data: three string records (a length byte and the characters).
struct ToolRecord {
    // Handed to executeDialog as raw memory, so order and size of the fields must fit the input
    // lines ToolEditDialog adds.
    std::array<unsigned char, toolRecordSize> fields[3]{};

    explicit ToolRecord(const ToolEntry& tool) {
        const std::string* texts[] = {&tool.title, &tool.path, &tool.arguments};
        for (size_t i = 0; i < 3; ++i) {
            // Longer strings are cut to 80 characters, which leaves room for the length byte in
            // the 81 byte field.
            size_t n = std::min(texts[i]->size(), toolFieldLength);
            fields[i][0] = static_cast<unsigned char>(n);
            std::memcpy(fields[i].data() + 1, texts[i]->data(), n);
        }
    }
    std::string field(size_t i) const {
        return {reinterpret_cast<const char*>(fields[i].data() + 1), fields[i][0]};
    }
};

}  // namespace

// Item numbers start at 0: item 0 is shown as tool 1 with F5, item 5 as tool 6 with F10. The whole
// title is fetched first and the finished line is cut to maxLen; a negative maxLen gives an empty
// line.
std::string ToolListBox::getText(int item, int maxLen) const {
    std::string title = ListBox::getText(item, toolFieldLength);
    if (title.empty()) title = "[Frei]";
    return formatMessage("Tool %1d:  %-12s (Umschalt+F%-2d)", {item + 1L, title, item + 5L})
        .substr(0, static_cast<size_t>(std::max(maxLen, 0)));
}

ToolsDialog::ToolsDialog(EditorApp& app) : Dialog(Rect(0, 0, 45, 12), "Tools"), app_(app) {
    options |= ofCentered;
    helpCtx = hcTools;
    for (const ToolEntry& tool : app.toolTable) titles_.push_back(tool.title);
    list = add(std::make_unique<ToolListBox>(Rect(3, 2, 40, 8), nullptr));
    list->newList(&titles_);
    add(std::make_unique<Button>(Rect(4, 9, 14, 11), "Ä~n~dern"_cp, cmdToolChange, bfDefault));
    add(std::make_unique<Button>(Rect(15, 9, 28, 11), "~A~usführen"_cp, cmdToolRun, bfNormal));
    add(std::make_unique<Button>(Rect(29, 9, 40, 11), "Abbruch", cmdCancel, bfNormal));
    list->select();
}

// A handled command is cleared before the event goes on to Dialog, which still gets the others,
// cmdCancel among them.
void ToolsDialog::handleEvent(Event& event) {
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmdToolChange:
                changeTool(list->focused);
                clearEvent(event);
                break;
            case cmdToolRun:
                runTool(app_, list->focused);
                clearEvent(event);
                break;
            default:
                break;
        }
    }
    Dialog::handleEvent(event);
}

void ToolsDialog::changeTool(int index) {
    if (index < 0 || index >= toolCount) return;
    ToolEntry& tool = app_.toolTable[static_cast<size_t>(index)];
    if (!editTool(tool)) return;
    // The list draws from titles_, not from the table, so the new title must be copied before the
    // redraw.
    titles_[static_cast<size_t>(index)] = tool.title;
    list->drawView();
}

ToolEditDialog::ToolEditDialog() : Dialog(Rect(0, 0, 45, 14), "Tool ändern"_cp) {
    options |= ofCentered;
    helpCtx = hcToolEdit;
    const char* labels[] = {"~T~itel : ", "~P~fad : ", "~K~ommandozeilen-Argumente : "};
    for (int i = 0; i < 3; ++i) {
        // Each pair takes three rows: for i = 1 the label is in row 5 and its input line in row 6.
        auto* input =
            add(std::make_unique<InputLine>(Rect(2, 3 + 3 * i, 38, 4 + 3 * i), toolFieldLength));
        add(std::make_unique<Label>(Rect(2, 2 + 3 * i, 38, 3 + 3 * i), labels[i], input));
        if (i == 0) input->select();
    }
    add(std::make_unique<Button>(Rect(7, 11, 17, 13), "Ok", cmdOK, bfDefault));
    add(std::make_unique<Button>(Rect(26, 11, 37, 13), "Abbruch", cmdCancel, bfNormal));
}

bool editTool(ToolEntry& tool) {
    ToolEditDialog dialog;
    ToolRecord record(tool);
    // Cancelling returns before tool is touched; another end of the dialog takes the record over.
    if (Application::instance()->executeDialog(&dialog, &record) == cmdCancel) return false;
    tool = {record.field(0), record.field(1), record.field(2)};
    return true;
}

}  // namespace pelto
